/*
 * Builds the sign-in dialog for the administrator user and decides whether the entered password
 * opens the company setup. OK follows the text of txtPWD through refreshOK, and a click on it or
 * Enter in the box leads to qvbOK_Click. That tries the stored setup password first and a sign-on
 * to the accounting package second. Success of either accepts the dialog; failure of both clears
 * the box for another try.
 */
#include "setup/frmAdmin.h"

#include "common/DialogService.h"
#include "platform/accounting/xapiSession.h"
#include "platform/settings/MachineRegistry.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormKit.h"
#include "setup/AccpacSignOn.h"
#include "setup/CompanySlots.h"
#include "setup/modDBSetup.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

frmAdmin::frmAdmin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAdmin"));
    setWindowTitle(QStringLiteral("Company Setup"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    FormKit::setProgramIcon(*this);
    const QString admin = administratorUserId();

    lblLogin = new QLabel(QStringLiteral("Login into the Company Setup using the Accounting '%1' user.").arg(admin), this);
    lblLogin->setObjectName(QStringLiteral("lblLogin"));
    QFont larger = lblLogin->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.2);
    lblLogin->setFont(larger);
    fitWrappedText(*lblLogin, 36);
    lblUserName = new QLabel(QLatin1Char(' ') + admin, this);
    lblUserName->setObjectName(QStringLiteral("lblUserName"));
    lblUserName->setFrameShape(QFrame::Panel);
    lblUserName->setFrameShadow(QFrame::Sunken);
    txtPWD = new QLineEdit(this);
    txtPWD->setObjectName(QStringLiteral("txtPWD"));
    txtPWD->setEchoMode(QLineEdit::Password);
    txtPWD->setMaxLength(accounting::PasswordLength);
    new CapitalsWhenTyped(txtPWD);
    txtPWD->installEventFilter(this);
    qvbOK = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("O&K"), this);
    qvbCancel = new CommandButton(QStringLiteral("qvbCancel"), QStringLiteral("&Cancel"), this);
    qvbCancel->setToolTip(QStringLiteral("Cancel Company Setup"));
    // Without this Qt could make one of the buttons the dialog's default and press it on Enter;
    // Enter in the box is left to eventFilter.
    for (CommandButton *button : {qvbOK, qvbCancel})
        button->setAutoDefault(false);

    auto *whole = new QVBoxLayout(this);
    whole->addWidget(lblLogin);
    QFormLayout *form = FormKit::newForm();
    FormKit::addRow(*form, QStringLiteral("User"), lblUserName, QStringLiteral("lblUser"));
    FormKit::addRow(*form, QStringLiteral("Password"), txtPWD, QStringLiteral("lblPWD"));
    whole->addLayout(form);
    whole->addLayout(FormKit::buttonRow({qvbOK, qvbCancel}));

    connect(txtPWD, &QLineEdit::textChanged, this, [this] { refreshOK(); });
    connect(qvbOK, &QPushButton::clicked, this, [this] { qvbOK_Click(); });
    connect(qvbCancel, &QPushButton::clicked, this, &QDialog::reject);

    Set_Buttons(*this);
    // Set by hand because the box starts empty and textChanged has not fired yet.
    qvbOK->setEnabled(false);
    FormKit::fixContentSize(*this);
}

void frmAdmin::refreshOK()
{
    qvbOK->setEnabled(!txtPWD->text().trimmed().isEmpty());
}

// Enter submits only while OK is enabled but is swallowed either way, so neither the box nor the
// dialog acts on it as well. Other keys go on as usual.
bool frmAdmin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtPWD && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (qvbOK->isEnabled())
                qvbOK_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAdmin::qvbOK_Click()
{
    // This method is public and can be called without a click, so the state of OK, which stands
    // for a password that is not blank, is checked again.
    if (!qvbOK->isEnabled())
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto pointer = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    const QString entry = txtPWD->text().trimmed();
    // The stored password is tried first, so a match needs no session with the accounting package.
    if (Check_SetupPassword(entry)) {
        accept();
        return;
    }
    const QString admin = administratorUserId();
    // Slot 1 is read from the settings at this moment; its company is the one the password is
    // tried against.
    const QString company = Registry_GetValue(CompanySlots::slotKey(1), QStringLiteral("APDB1"), QString());
    if (Accpac_SignOnCheck(admin, entry, company)) {
        // The administrator's password becomes the setup password; a refused write leaves
        // the old one in force and the wizard opens all the same.
        Store_SetupPassword(entry);
        accept();
        return;
    }
    Dialogs::message(QStringLiteral("The '%1' password that was entered is not correct.\r\n"
                                    "Please check your values carefully and try again.")
                         .arg(admin),
                     Dialogs::Buttons::Ok, Dialogs::Icon::None, QStringLiteral("Warning - Invalid Password"), 1,
                     this);
    // The dialog stays open, with OK off until something other than spaces is typed.
    txtPWD->clear();
    qvbOK->setEnabled(false);
    txtPWD->setFocus();
}
