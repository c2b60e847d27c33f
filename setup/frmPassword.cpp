/*
 * Replaces one stored password hash after checking the old password. The constructor loads the
 * entries, the administrator's as entry 0 and the company's users from 1 up, and m_current picks
 * the one to change. Check_OldPassword, run when txtOld is left for another box, enables the
 * new-password boxes and sets m_oldAccepted, without which qvbOK_Click does nothing. qvbOK_Click
 * compares the two new entries, tries the accounting package unless a numbered entry uses its own
 * password, and writes the new hash. m_leaving keeps the old password from being checked while the
 * dialog closes.
 */
#include "setup/frmPassword.h"

#include "common/DialogService.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Errors.h"
#include "platform/security/PasswordHash.h"
#include "platform/settings/MachineRegistry.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/LeaveCheck.h"
#include "setup/AccpacSignOn.h"
#include "setup/CompanySlots.h"
#include "setup/modDBSetup.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace modDBSetup {

namespace {

const QString InvalidPassword = QStringLiteral("Warning - Invalid Password");

QString setupKey()
{
    return QString::fromLatin1(MachineRegistry::SetupKey);
}

// A stored flag as the settings hold it: "True", "-1", "1" or "0", "False".
bool readFlag(const QString &text)
{
    const QString flag = text.trimmed();
    if (flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    // toInt gives 0 for text that is no number, so "False", "yes" and an empty value all read as
    // off, while "-1" and "1" read as on.
    return flag.toInt() != 0;
}

bool matches(const QString &storedHash, const QString &password)
{
    // Anything that is not a hash (nothing stored, or an old scrambled value) matches nothing.
    return PasswordHash::isHash(storedHash) && PasswordHash::verify(storedHash, password);
}

}

frmPassword::frmPassword(const QString &companyId, const QString &userName, int slot, QWidget *parent)
    : QDialog(parent), m_strDB(companyId), m_strUser(userName), m_intDB(slot)
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("Tenmora - Change Password"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    FormKit::setProgramIcon(*this);
    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    const auto box = [this](const char *name) {
        auto *b = new QLineEdit(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setEchoMode(QLineEdit::Password);
        b->setMaxLength(accounting::PasswordLength);
        FormKit::setMinimumChars(b, 20);
        new CapitalsWhenTyped(b);
        b->installEventFilter(this);
        return b;
    };
    auto *lblDatabase = label("lblDatabase", m_strDB.trimmed() + QLatin1Char(' '));
    auto *lblUserName = label("lblUserName", m_strUser.trimmed() + QLatin1Char(' '));
    for (QLabel *shown : {lblDatabase, lblUserName}) {
        shown->setFrameShape(QFrame::Panel);
        shown->setFrameShadow(QFrame::Sunken);
    }
    txtOld = box("txtOld");
    txtNew = box("txtNew");
    txtVerify = box("txtVerify");
    qvbOK = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("O&K"), this);
    qvbCancel = new CommandButton(QStringLiteral("qvbCancel"), QStringLiteral("&Cancel"), this);
    for (CommandButton *button : {qvbOK, qvbCancel})
        button->setAutoDefault(false);

    auto *whole = new QVBoxLayout(this);
    QFormLayout *form = FormKit::newForm();
    FormKit::addRow(*form, QStringLiteral("Company ID"), lblDatabase, QStringLiteral("lblDatabase2"));
    FormKit::addRow(*form, QStringLiteral("User Name"), lblUserName, QStringLiteral("lblUserName2"));
    FormKit::addRow(*form, QStringLiteral("Old Password"), txtOld, QStringLiteral("lblOld"));
    lblNew = FormKit::addRow(*form, QStringLiteral("New Password"), txtNew, QStringLiteral("lblNew"));
    lblVerify = FormKit::addRow(*form, QStringLiteral("Verify Password"), txtVerify, QStringLiteral("lblVerify"));
    whole->addLayout(form);
    whole->addLayout(FormKit::buttonRow({qvbOK, qvbCancel}));
    setTabOrder(txtOld, txtNew);
    setTabOrder(txtNew, txtVerify);
    setTabOrder(txtVerify, qvbOK);
    setTabOrder(qvbOK, qvbCancel);
    connect(qvbOK, &QPushButton::clicked, this, [this] { qvbOK_Click(); });
    connect(qvbCancel, &QPushButton::clicked, this, &QDialog::reject);
    LeaveCheck::markWayOut(qvbCancel);

    Set_Buttons(*this);
    // For entries from 1 up this chooses which stored hash is checked and replaced: XQPwd when on,
    // Password when off. The default "0" reads as off.
    m_ownPasswords = readFlag(Registry_GetValue(setupKey(), QStringLiteral("008"), QStringLiteral("0")));
    Load_UserInfo();
    // The new boxes open through Check_OldPassword and OK through a key typed in txtVerify, which
    // leads the user through old, new and verify in that order.
    qvbOK->setEnabled(false);
    setNewEnabled(false);
    FormKit::fixContentSize(*this);
}

QString frmPassword::usersKey() const
{
    return CompanySlots::slotKey(m_intDB) + QStringLiteral("\\Users");
}

// Fills entry 0 from the setup key and the rest from the company's slot: for slot 2, entry 3 comes
// from User3, Password3 and XQPwd3 under "\Database2\Users". Entry 0 needs no third field, as the
// own-password cases leave it out.
void frmPassword::Load_UserInfo()
{
    m_entries[0] = {administratorUserId(),
                    Registry_GetValue(setupKey(), QString::fromLatin1(MachineRegistry::SetupPasswordValue), QString()),
                    QString()};
    // Without a slot of its own the company has no user entries to read.
    if (m_intDB >= 1 && m_intDB <= CompanySlots::SlotCount) {
        for (int i = 1; i < EntryCount; ++i) {
            const QString n = QString::number(i);
            m_entries[i] = {Registry_GetValue(usersKey(), QStringLiteral("User") + n, QString()),
                            Registry_GetValue(usersKey(), QStringLiteral("Password") + n, QString()),
                            Registry_GetValue(usersKey(), QStringLiteral("XQPwd") + n, QString())};
        }
    }
    // Entry 0 stands unless a numbered entry carries the user's name. Names compare trimmed but
    // with regard to case, and the loop runs to the end, so if entries 2 and 5 both match, 5 is
    // taken. The test for a blank name keeps it from matching an unused entry.
    m_current = 0;
    const QString user = m_strUser.trimmed();
    for (int i = 1; i < EntryCount; ++i) {
        if (!user.isEmpty() && m_entries[i].user.trimmed() == user)
            m_current = i;
    }
}

void frmPassword::setNewEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(lblNew), static_cast<QWidget *>(txtNew),
                       static_cast<QWidget *>(lblVerify), static_cast<QWidget *>(txtVerify)})
        w->setEnabled(enabled);
}

// A blank entry fails without a message, so passing through the empty box does not interrupt the
// user.
bool frmPassword::Check_OldPassword()
{
    const QString entry = txtOld->text().trimmed();
    if (entry.isEmpty())
        return false;
    const Entry &current = m_entries[m_current];
    // With own passwords on, entry 3 is checked against XQPwd3; with them off, against Password3.
    // Entry 0 uses the setup password either way.
    const QString &stored = m_ownPasswords && m_current != 0 ? current.ownPasswordHash : current.passwordHash;
    if (!matches(stored, entry)) {
        Dialogs::message(QStringLiteral("The password you entered does not match\r\n"
                                        "your existing password. Please re-enter your password."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, InvalidPassword, 1, this);
        // The focus is still on its way out; bring it back once it has left.
        QTimer::singleShot(0, txtOld, [box = txtOld] {
            box->setFocus();
            box->selectAll();
        });
        return false;
    }
    // Has to happen before the return, since the Tab case in eventFilter moves the focus to txtNew
    // next and a disabled box cannot take it.
    setNewEnabled(true);
    m_oldAccepted = true;
    return true;
}

// Clears only the new password; the old one and its acceptance stand, so the user can go straight
// on in txtNew.
void frmPassword::resetNew()
{
    txtVerify->clear();
    txtNew->clear();
    qvbOK->setEnabled(false);
    txtNew->setFocus();
}

void frmPassword::qvbOK_Click()
{
    if (!qvbOK->isEnabled() || !m_oldAccepted)
        return;
    const QString newPassword = txtNew->text().trimmed();
    // Both entries are compared trimmed, so "ABC " verifies "ABC", and the trimmed text is what
    // gets hashed. Two blank boxes are equal, hence the separate test for empty.
    if (newPassword != txtVerify->text().trimmed() || newPassword.isEmpty()) {
        Dialogs::message(QStringLiteral("The new password you entered could not be verified\r\n"
                                        "correctly. Please re-enter yout new password."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, InvalidPassword, 1, this);
        resetNew();
        return;
    }
    // Right for the numbered entries; entry 0 swaps in the setup key below. A company without a
    // slot has no numbered entries loaded, so m_current is 0 there and the path built here is not
    // used.
    QString key = usersKey();
    QString valueName;
    const QString entry = QString::number(m_current);
    if (m_ownPasswords && m_current != 0) {
        valueName = QStringLiteral("XQPwd") + entry;
    } else {
        // The accepted old password is the stored one; the package must still take it.
        if (!Accpac_SignOnCheck(m_strUser.trimmed(), txtOld->text().trimmed(), m_strDB.trimmed())) {
            Dialogs::message(QStringLiteral("The information you entered cannot create a valid connection.\r\n"
                                            "Please check your values carefully and try again."),
                             Dialogs::Buttons::Ok, Dialogs::Icon::None, QStringLiteral("Warning - Invalid Connection"),
                             1, this);
            resetNew();
            return;
        }
        if (m_current == 0) {
            key = setupKey();
            valueName = QString::fromLatin1(MachineRegistry::SetupPasswordValue);
        } else {
            valueName = QStringLiteral("Password") + entry;
        }
    }
    const QString hash = PasswordHash::hash(newPassword);
    // An empty hash counts as a failure and stops the write, so the old hash stays in force.
    if (hash.isEmpty() || !Registry_SetValue(key, valueName, hash)) {
        ErrorMessenger(data::GenericFailure,
                       QStringLiteral("The new password could not be stored in %1.")
                           .arg(MachineRegistry::filePathFor(key, valueName)),
                       QStringLiteral("frmPassword.qvbOK_Click"));
        resetNew();
        return;
    }
    Dialogs::message(QStringLiteral("Your password has been successfully changed."), Dialogs::Buttons::Ok,
                     Dialogs::Icon::Information, QStringLiteral("Password Changed"), 1, this);
    accept();
}

void frmPassword::closeEvent(QCloseEvent *event)
{
    // Set before the base class closes the dialog, which can take the focus from txtOld;
    // eventFilter could otherwise check a half-typed old password and show a message on the way
    // out.
    m_leaving = true;
    QDialog::closeEvent(event);
}

// Cancel, Escape and a successful change arrive here through reject() or accept() and do not start
// from closeEvent, so the mark is set here as well.
void frmPassword::done(int result)
{
    m_leaving = true;
    QDialog::done(result);
}

bool frmPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtOld && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab
        && !txtOld->text().trimmed().isEmpty()) {
        // Tab checks the old password and, once it is accepted, goes on to the new one.
        if (Check_OldPassword())
            txtNew->setFocus(Qt::TabFocusReason);
        else
            txtOld->selectAll();
        // Swallowed, since Qt would otherwise move the focus itself on top of the move made here.
        // Shift+Tab arrives as a different key and a blank box skips this case, so both move on in
        // the usual way.
        return true;
    }
    if (watched == txtOld && event->type() == QEvent::FocusOut) {
        // Only a move within the dialog checks: not the way out (Cancel, Escape, the close
        // box), nor a box or another window taking the focus.
        if (!m_leaving && LeaveCheck::applies(txtOld, *static_cast<QFocusEvent *>(event)))
            LeaveCheck::run([this] { Check_OldPassword(); });
    } else if (watched == txtVerify && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter submits once OK is enabled. A press that does not submit enables OK before the box
        // has changed its text; whether the two entries agree is settled in qvbOK_Click.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qvbOK->isEnabled()) {
            qvbOK_Click();
            return true;
        }
        qvbOK->setEnabled(true);
    }
    return QDialog::eventFilter(watched, event);
}

}
