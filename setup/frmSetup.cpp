/*
 * Runs the company setup wizard as a state machine. m_lngState names the step, and qvbNext_Click
 * and qvbBack_Click switch on it to check what was entered, show another page and set the buttons
 * to match. Entered values stay in their widgets between steps, so registering a company at the
 * data source step still reads the ID typed on the new company page. StartOver clears the entries
 * and returns to the option page after a success or a failure. The Exit button, the close box and
 * Escape all end in closeEvent, which may ask before leaving.
 */
#include "setup/frmSetup.h"

#include "common/DialogService.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormKit.h"
#include "setup/AccpacSignOn.h"
#include "setup/modDBSetup.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString Paragraph = QStringLiteral("\r\n\n");

// The wizard's pointer is the hourglass while Next or Back runs.
auto busyPointer()
{
    // Override cursors stack, so each one set needs exactly one restore. The returned guard does
    // that when the caller's scope ends, early returns included. The caller must keep it in a
    // variable, or the hourglass would be gone at once.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
}

}

// The pages are built before the buttons. Their signal handlers use qvbNext, but only when the
// user clicks, and by then it exists. The slots are loaded before the first page is chosen,
// because the add option depends on how many are taken.
frmSetup::frmSetup(bool configured, QWidget *parent) : QDialog(parent), m_bolConfig(configured)
{
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Tenmora - Company Setup"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    FormKit::setProgramIcon(*this);

    buildPages();

    const auto button = [this](const QString &name, const QString &caption, const QStringList &captions) {
        auto *b = new CommandButton(name, caption, this);
        // Without this, Enter in a text box could press one of these buttons through the dialog.
        // The password box gives Enter its own meaning in eventFilter.
        b->setAutoDefault(false);
        // Each button keeps one width through the captions it takes in turn.
        fitCaptions(*b, captions);
        return b;
    };
    qvbBack = button(QStringLiteral("qvbBack"), QStringLiteral("<< Back"), {QStringLiteral("<< Back"), QStringLiteral("Try Again")});
    qvbNext = button(QStringLiteral("qvbNext"), QStringLiteral("Next >>"), {QStringLiteral("Next >>"), QStringLiteral("Do Again")});
    qvbExit = button(QStringLiteral("qvbExit"), QStringLiteral("Exit"), {QStringLiteral("Exit"), QStringLiteral("Finish")});
    qvbExit->setToolTip(QStringLiteral("Exit Company Setup"));
    connect(qvbBack, &QPushButton::clicked, this, [this] { qvbBack_Click(); });
    connect(qvbNext, &QPushButton::clicked, this, [this] { qvbNext_Click(); });
    connect(qvbExit, &QPushButton::clicked, this, &QWidget::close);
    Set_Buttons(*this);

    auto *whole = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addWidget(m_stack, 1);
    whole->addLayout(top, 1);
    // Back keeps its place while hidden, so Next and Exit never move.
    QSizePolicy keepPlace = qvbBack->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    qvbBack->setSizePolicy(keepPlace);
    whole->addLayout(FormKit::buttonRow({qvbBack, qvbNext, qvbExit}));

    m_slots.Load_CompanySlots();
    if (m_bolConfig) {
        m_lngState = OptionPage;
        showPage(fraSetup);
        refreshAddOption();
    } else {
        m_lngState = NewCompany;
        showPage(fraNewDB);
    }
    // Neither first page has a page before it, and Next waits for a choice or a typed password.
    qvbBack->hide();
    qvbNext->setEnabled(false);
    FormKit::fixContentSize(*this);
}

void frmSetup::showPage(QFrame *page)
{
    m_stack->setCurrentWidget(page);
}

// Leaves m_lngState alone, so the caller decides where Back leads from here. With Failure set,
// Back restarts the wizard; when no data source is found the state stays DataSource and Back goes
// one step back. The body is refitted because its minimum height depends on the new text.
void frmSetup::showFailure(const QString &heading, const QString &body)
{
    lblFailHeading->setText(heading);
    lblFailBody->setText(body);
    fitWrappedText(*lblFailBody, BodyChars);
    showPage(fraFailure);
    QApplication::beep();
}

// Sets the state itself, unlike showFailure. In Success, Next restarts the wizard through
// StartOver and closing asks no question.
void frmSetup::showSuccess(int heading)
{
    m_lngState = Success;
    lblSuccessHeading->setText(text(heading));
    lblSuccessBody->setText(text(114) + Paragraph + text(115));
    fitWrappedText(*lblSuccessBody, BodyChars);
    showPage(fraSuccess);
    qvbExit->setText(QStringLiteral("Finish"));
    qvbNext->setText(QStringLiteral("Do Again"));
    qvbNext->setEnabled(true);
    qvbBack->hide();
}

void frmSetup::refreshAddOption()
{
    // With every slot taken there is no place for another company, so adding is not offered.
    optAdd->setEnabled(m_slots.companyCount() < CompanySlots::SlotCount);
}

void frmSetup::clearOptions()
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while both are cleared and then put back.
    m_setupOptions->setExclusive(false);
    optAdd->setChecked(false);
    optRemove->setChecked(false);
    m_setupOptions->setExclusive(true);
}

// Gathers the data sources of each driver name the backend has. The old selection goes with the
// old rows, so Next is disabled until a row is clicked.
void frmSetup::fillDataSources(int backendIndex)
{
    lstODBC->clear();
    for (const QString &driver : driversForBackend(backendIndex))
        List_OdbcDataSources(*lstODBC, driver);
    qvbNext->setEnabled(false);
}

// An accepted sign-on also records the trimmed ID in g_strCompanyID, which the text for missing
// data sources reads later. A refused one leaves that ID as it was and puts the reason in
// m_strFailure for the failure page.
bool frmSetup::Check_AccpacLogin(const QString &user, const QString &password, const QString &companyId)
{
    if (Accpac_SignOnCheck(user.trimmed(), password.trimmed(), companyId.trimmed())) {
        g_strCompanyID = companyId.trimmed();
        return true;
    }
    m_strFailure = QStringLiteral("The Accounting Login information is incorrect. "
                                  "Please check your Company ID and Accounting '%1' password.")
                       .arg(administratorUserId());
    return false;
}

void frmSetup::Load_DBCombo(QComboBox &list)
{
    list.clear();
    // The slot number travels as the item's data, so removal works from the slot and not from the
    // row: row 0 may well stand for slot 3.
    for (const CompanySlots::Company &company : m_slots.companies())
        list.addItem(company.companyId, company.slot);
}

void frmSetup::qvbNext_Click()
{
    if (!qvbNext->isEnabled())
        return;
    const auto pointer = busyPointer();
    switch (m_lngState) {
    case OptionPage:
        if (optAdd->isChecked()) {
            m_lngState = NewCompany;
            showPage(fraNewDB);
        } else if (optRemove->isChecked()) {
            m_lngState = RemovePage;
            Load_DBCombo(*cboRemoveDB);
            cboRemoveDB->setCurrentIndex(-1);
            lblRemove->setText(QStringLiteral("Select the Company to remove."));
            showPage(fraRemove);
        } else {
            // Reached when Next is enabled with neither option checked, as after Back from a
            // failure: StartOver clears the options, then the end of qvbBack_Click enables Next.
            // The page simply stays.
            return;
        }
        qvbBack->show();
        // An earlier return to the option page may have left Back disabled.
        qvbBack->setEnabled(true);
        qvbNext->setEnabled(false);
        break;
    case NewCompany:
        // An ID that already has a slot is refused before a sign-on is tried; 0 means it has none.
        if (CompanySlots::registeredSlot(txtNewDB->text()) != 0) {
            m_lngState = Failure;
            showFailure(text(120), text(124) + QLatin1Char(' ') + CompanySlots::alreadyRegistered(txtNewDB->text())
                                       + Paragraph + text(125));
            qvbBack->setText(QStringLiteral("Try Again"));
            qvbBack->show();
            if (qvbBack->isEnabled())
                qvbBack->setFocus();
            qvbNext->setEnabled(false);
        } else if (Check_AccpacLogin(administratorUserId(), txtNewDBPwd->text(), txtNewDB->text())) {
            m_lngState = DatabaseOption;
            showPage(fraDWKDBSelect);
            qvbNext->setEnabled(false);
            qvbBack->show();
        } else {
            m_lngState = Failure;
            showFailure(text(120), text(124) + QLatin1Char(' ') + m_strFailure + Paragraph + text(125));
            qvbBack->setText(QStringLiteral("Try Again"));
            qvbBack->show();
            if (qvbBack->isEnabled())
                qvbBack->setFocus();
            qvbNext->setEnabled(false);
        }
        break;
    case RemovePage: {
        const int slot = cboRemoveDB->currentIndex() < 0 ? 0 : cboRemoveDB->currentData().toInt();
        // With nothing selected, slot is 0. The bound keeps this lookup within 1 to SlotCount, so
        // 0 would read slot 1, while Remove_Database still receives the plain 0. The ID is read
        // before the removal, while the slot still holds it, and is used only if the removal
        // succeeds.
        const QString removed = m_slots.slot(qBound(1, slot, int(CompanySlots::SlotCount))).companyId;
        if (m_slots.Remove_Database(slot)) {
            if (removed.trimmed().compare(m_addedCompany, Qt::CaseInsensitive) == 0)
                m_addedCompany.clear();
            showSuccess(112);
        } else {
            // The removal's own reason; a sign-on failure of earlier does not belong here.
            m_lngState = Failure;
            showFailure(text(122), text(124) + QLatin1Char(' ') + m_slots.error() + Paragraph + text(125)
                                       + Paragraph + text(126));
            qvbNext->setEnabled(false);
            qvbBack->setText(QStringLiteral("Try Again"));
        }
        break;
    }
    case DatabaseOption:
        m_lngState = DataSource;
        // The list opens on the first backend that has a data source, so a workstation with
        // only a server's data sources is not told there are none.
        for (int backend = 0; backend < cboSQLVersion->count(); ++backend) {
            // Setting the index in code does not emit activated, so the list is filled by an
            // explicit call. If the first backend has no data sources and the second has two, the
            // loop stops at index 1 with two rows.
            cboSQLVersion->setCurrentIndex(backend);
            fillDataSources(backend);
            if (lstODBC->count() > 0)
                break;
        }
        if (lstODBC->count() == 0) {
            cboSQLVersion->setCurrentIndex(0);
            showFailure(text(133), text(134) + g_strCompanyID + text(135) + Paragraph + text(125) + Paragraph
                                       + text(126));
        } else {
            showPage(fraSQLManual);
        }
        qvbNext->setEnabled(false);
        break;
    case DataSource: {
        const QListWidgetItem *chosen = lstODBC->currentItem();
        if (!chosen)
            return;
        const QString dataSource = chosen->text();
        // A data source may have been deleted since the list was filled, so the names are read
        // again and only one still present is registered.
        QStringList stillThere;
        for (const QString &driver : driversForBackend(cboSQLVersion->currentIndex()))
            stillThere += odbcDataSourceNames(driver);
        QString failure;
        if (!stillThere.contains(dataSource))
            failure = QStringLiteral("The ODBC connection '%1' no longer exists.").arg(dataSource);
        else if (m_slots.Register_CompanyKeys(txtNewDB->text(), dataSource)) {
            // From here on the workstation counts as configured, so Back stays visible when
            // returning from the database option to the new company page.
            m_bolConfig = true;
            m_addedCompany = txtNewDB->text().trimmed();
        }
        else
            failure = m_slots.error();
        if (failure.isEmpty()) {
            showSuccess(110);
        } else {
            m_lngState = Failure;
            showFailure(text(120), text(124) + QLatin1Char(' ') + failure + Paragraph + text(125) + Paragraph
                                       + text(126));
            qvbNext->setEnabled(false);
            qvbBack->setText(QStringLiteral("Try Again"));
            qvbBack->show();
        }
        break;
    }
    case Success:
        StartOver();
        break;
    default:
        break;
    }
}

void frmSetup::qvbBack_Click()
{
    if (!qvbBack->isEnabled() || qvbBack->isHidden())
        return;
    const auto pointer = busyPointer();
    switch (m_lngState) {
    case NewCompany:
    case RemovePage:
        if (m_lngState == NewCompany) {
            txtNewDB->clear();
            txtNewDBPwd->clear();
        } else {
            cboRemoveDB->setCurrentIndex(-1);
        }
        m_lngState = OptionPage;
        showPage(fraSetup);
        qvbBack->setEnabled(false);
        break;
    case Failure:
        // StartOver also disables Next; the last line of this method enables it again.
        StartOver();
        m_lngState = OptionPage;
        showPage(fraSetup);
        qvbBack->setEnabled(false);
        break;
    case DatabaseOption:
        optXQDB->setChecked(false);
        if (!m_bolConfig)
            qvbBack->hide();
        m_lngState = NewCompany;
        showPage(fraNewDB);
        qvbBack->setEnabled(true);
        break;
    case DataSource:
        // The rows can go, because Next reads the data sources afresh on entering this step again.
        lstODBC->clear();
        m_lngState = DatabaseOption;
        showPage(fraDWKDBSelect);
        qvbBack->setEnabled(true);
        break;
    default:
        return;
    }
    qvbNext->setEnabled(true);
}

// The removal list needs no reset, since it is refilled whenever its page opens. The add option is
// worked out again because a company may just have been added or removed.
void frmSetup::StartOver()
{
    m_lngState = OptionPage;
    clearOptions();
    qvbExit->setText(QStringLiteral("Exit"));
    qvbNext->setText(QStringLiteral("Next >>"));
    qvbBack->setText(QStringLiteral("<< Back"));
    qvbNext->setEnabled(false);
    qvbBack->hide();
    showPage(fraSetup);
    txtNewDB->clear();
    txtNewDBPwd->clear();
    optXQDB->setChecked(false);
    refreshAddOption();
    if (qvbExit->isEnabled())
        qvbExit->setFocus();
}

// Enter in the password box acts as Next when that is enabled and is consumed either way, so the
// dialog does not act on it too. Other keys go on to the box, and those without text, such as the
// arrows, leave Next as it is.
bool frmSetup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtNewDBPwd && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (qvbNext->isEnabled())
                qvbNext_Click();
            return true;
        }
        // Any typed key counts, Backspace included, so Next may go with an empty password.
        if (!key->text().isEmpty())
            qvbNext->setEnabled(true);
    }
    return QDialog::eventFilter(watched, event);
}

void frmSetup::showEvent(QShowEvent *event)
{
    // Opens at the size its pages need at the font it is shown with, even where that is more
    // than the share of the screen adjustSize allows.
    resize(sizeHint());
    QDialog::showEvent(event);
    QWidget *first = m_bolConfig ? static_cast<QWidget *>(qvbExit) : txtNewDB;
    if (first->isEnabled())
        first->setFocus();
}

void frmSetup::closeEvent(QCloseEvent *event)
{
    // After a success, or once Yes has been given, nothing is asked. An answer other than Yes
    // keeps the wizard open.
    if (m_lngState != Success && !m_exitConfirmed) {
        const Dialogs::Answer answer =
            Dialogs::message(QStringLiteral("Are you sure that you want to exit the Company Setup?"),
                             Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation,
                             QStringLiteral("Exit Company Setup"), 2, this);
        if (answer != Dialogs::Answer::Yes) {
            event->ignore();
            return;
        }
    }
    // Must be set before the base handler, which calls reject() on a visible dialog. With the flag
    // still false, reject() would turn back to close() instead of ending the dialog.
    m_exitConfirmed = true;
    QDialog::closeEvent(event);
}

void frmSetup::reject()
{
    // Escape goes the way of the close box, question included.
    if (!m_exitConfirmed && isVisible()) {
        close();
        return;
    }
    QDialog::reject();
}
