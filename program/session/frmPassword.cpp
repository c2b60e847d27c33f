/*
 * Changes the signed-on user's password or swaps that user for another, through one window whose
 * mode picks the job. The field checks guide the user, and qvbOK_Click then hands the text to
 * Change_User or Change_Password, which work against both the accounting package and the Users
 * table. Those two share the program-wide login, password, session and connection, and assign the
 * new login and password only after the outside steps have succeeded. Form_Load must follow
 * construction, because the constructor builds the fields of both modes and Form_Load hides the
 * group that is not needed.
 */
#include "program/session/frmPassword.h"

#include "common/DialogService.h"
#include "common/Messengers.h"
#include "platform/data/Command.h"
#include "platform/security/PasswordHash.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"
#include "platform/ui/LeaveCheck.h"
#include "program/rules/modAccpac.h"
#include "program/session/PasswordField.h"
#include "program/session/UserCheck.h"
#include "program/session/frmChangePWD.h"
#include "program/session/frmMDI.h"
#include "program/session/modGlobal.h"
#include "program/session/modShutdown.h"
#include "report/Report.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace {

// Change_Password and Change_User both report under this one name, whichever of them failed.
const QString Location = QStringLiteral("frmPassword.qvbOK_Click");
// The window constructed last; Change_User spares it when it closes the other child windows.
frmPassword *openWindow = nullptr;

// Shows the connection's first error, or the generic failure with an empty text when the list is
// empty. The second case covers failures the driver knows nothing of, such as an update that ran
// but matched no row.
void reportDatabase()
{
    data::Errors &errors = g_cnnDatabase->errors();
    ErrorADO(errors.isEmpty() ? data::GenericFailure : errors.item(0).number,
             errors.isEmpty() ? QString() : errors.item(0).description, Location, &errors);
}

// Empty when there is no session, so callers need not test g_objSession first.
QString currentCompany()
{
    return g_objSession ? g_objSession->companyId().trimmed() : QString();
}

// Only tells the user. Ending the program is left to the caller.
void fatalConnection(const QString &company)
{
    Dialogs::message(QStringLiteral("Tenmora has failed to make a valid connection to ") + company
                         + QStringLiteral(".\r\n\nPlease make sure that your connection information is correct and that the\r\n"
                                          "session date is a valid date for you computer.\r\n\n"
                                          "Please make sure that there is an available IAP user for Tenmora.\r\n\n"
                                          "Please contact Vantrel if this error occurs frequently. The program will now be terminated."),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Critical, QStringLiteral("Fatal Connection Error"));
}

}

bool Change_Password(const QString &newPassword)
{
    // Passed through userPassword once, so the accounting package, the hash and g_strPassword all
    // get the same form.
    const QString fresh = PasswordHash::userPassword(newPassword);
    // The accounting package's user first, then Users: if either fails both keep the old one.
    AccountingPasswordChange change(g_strLogin, currentCompany(), g_strPassword, fresh);
    if (!change.apply(Location))
        return false;
    // A trial sign-on proves that the accounting package took the new password before Users is
    // touched. It uses a session of its own, so g_objSession is not disturbed.
    accounting::xapiSession test;
    if (!Accpac_SignOn(test, g_strLogin.trimmed(), fresh, currentCompany())) {
        Dialogs::message(QStringLiteral("Accounting did not accept the new password."), Dialogs::Buttons::Ok,
                         Dialogs::Icon::Exclamation, QStringLiteral("Warning - Invalid Password"));
        return false;
    }
    test.close();
    const QString hash = PasswordHash::hashUser(fresh);
    data::Command update(*g_cnnDatabase);
    // The question marks are filled in the order of the appends: hash first, then login. UPPER on
    // both sides finds the login in any letter case.
    update.setText(QStringLiteral("UPDATE [Users] SET [Password]=? WHERE (UPPER([Login])=UPPER(?));"));
    update.appendText(QStringLiteral("Password"), hash);
    update.appendText(QStringLiteral("Login"), g_strLogin.trimmed(), 50);
    int changed = 0;
    // An empty hash stops the test before the statement runs. The count must be exactly 1, so a
    // login that matches no row is a failure even though the statement itself succeeded.
    if (hash.isEmpty() || !update.execute(nullptr, &changed) || changed != 1) {
        reportDatabase();
        return false;
    }
    // Confirmed only once Users holds the new hash. Every earlier return leaves without this call,
    // which is what lets the accounting user go back to the old password.
    change.keep();
    g_strPassword = fresh;
    return true;
}

// Works in three stages: find the user and verify the password in Users, sign a new session on
// beside the old one, then close the old user's windows and swap the globals. Each stage can
// return before the next begins, and the result tells qvbOK_Click where to put the focus.
UserChange Change_User(const QString &login, const QString &password)
{
    data::Command lookup(*g_cnnDatabase);
    lookup.setProcedure(QStringLiteral("sprUserLoginOne"));
    lookup.appendText(QStringLiteral("User"), login.trimmed(), 50);
    data::Recordset user;
    // A failed call and an empty result are kept apart: the first is a database error, the second
    // an unknown login.
    if (!lookup.execute(&user)) {
        reportDatabase();
        return UserChange::Failed;
    }
    if (user.isEmpty()) {
        Dialogs::message(QStringLiteral("The User name is invalid.\r\nPlease use a valid User name ."), Dialogs::Buttons::Ok,
                         Dialogs::Icon::Exclamation, QStringLiteral("Warning - Invalid User Name"));
        return UserChange::NotFound;
    }
    // Serves three times: against the stored hash, for the accounting sign-on and finally as
    // g_strPassword.
    const QString typed = PasswordHash::userPassword(password);
    if (!PasswordHash::verifyUser(user.field(QStringLiteral("Password")).toText(), typed)) {
        Dialogs::message(QStringLiteral("The Password is invalid.\r\nPlease use a valid Password."), Dialogs::Buttons::Ok,
                         Dialogs::Icon::Exclamation, QStringLiteral("Warning - Invalid Password"));
        return UserChange::WrongPassword;
    }
    // The new session is signed on beside the old one, for the company in use; nothing
    // changes for the current user until it stands.
    const QString company = currentCompany();
    // Taken from the row and not from the argument, which qvbOK_Click has put in upper case, so
    // the spelling stored in Users reaches the accounting package, g_strLogin and the saved
    // setting.
    const QString newLogin = user.field(QStringLiteral("Login")).toText().trimmed();
    auto session = std::make_unique<accounting::xapiSession>();
    if (!Accpac_SignOn(*session, newLogin, typed, company)) {
        // A user the accounting package does not know, or knows with another password, is
        // refused like any sign-on; only a company that cannot be reached is fatal.
        if (session->signOnRefused()) {
            Warn_AccpacRefused();
            return UserChange::Refused;
        }
        fatalConnection(company);
        // With g_objSession already empty, Close_Program skips its own session step.
        g_objSession.reset();
        Close_Program(MainWindow());
        return UserChange::Failed;
    }
    // Every other window goes first, each asking its own question: a screen kept open would
    // hold the leaving user's login and session, so then nothing changes.
    if (frmMDI *main = MainWindow()) {
        // Raised just around the closing and lowered before the result is looked at, so both
        // outcomes leave it false. openWindow is kept because its qvbOK_Click is still waiting for
        // this function's answer.
        g_blnQuietUnload = true;
        const bool closed = Close_ChildWindows(*main->mdiArea(), openWindow);
        g_blnQuietUnload = false;
        if (!closed) {
            // The new session is given up and the old one, not yet touched, goes on. Windows that
            // closed before the one that stayed open are not brought back.
            session->close();
            return UserChange::Kept;
        }
    }
    // The report library lets go of the leaving user's session; its windows ask nothing and go
    // with that user's screens.
    if (g_objReport)
        g_objReport->Release_Session();
    // Every other window of the leaving user goes too, Help among them: only the main window stays.
    if (frmMDI *main = MainWindow())
        Close_TopLevelWindows(main);
    // The last step that can return a failure, so it comes before the globals are assigned: if it
    // fails, the old login, password and session still stand.
    data::Command stamp(*g_cnnDatabase);
    stamp.setProcedure(QStringLiteral("updUserLastLogin"));
    stamp.appendInteger(QStringLiteral("UID"), user.field(QStringLiteral("ID")).toInt());
    stamp.appendDate(QStringLiteral("LastLogin"), QDate::currentDate());
    if (!stamp.execute()) {
        session->close();
        reportDatabase();
        return UserChange::Failed;
    }

    g_strLogin = newLogin;
    g_intUserLevel = user.field(QStringLiteral("UserLevel")).toInt();
    g_strPassword = typed;
    g_lngUserID = user.field(QStringLiteral("ID")).toInt();
    // The report object goes while the old session still exists. The old session is then closed
    // explicitly before the move below destroys it.
    g_objReport.reset();
    if (g_objSession)
        Accpac_Close(g_objSession.get());
    g_objSession = std::move(session);
    UserSettings::setValue(QStringLiteral("ConnectInfo"), QStringLiteral("User"), g_strLogin);
    // Runs last, when the globals already describe the new user.
    if (frmMDI *main = MainWindow())
        main->Set_Security();
    return UserChange::Changed;
}

// Builds the fields of both modes at once. Leaving a password field of the change mode runs its
// check, while typing in txtPassword or txtVerify enables OK.
frmPassword::frmPassword(int pwdType, QWidget *parent)
    : QWidget(parent), m_enmPWDType(pwdType)
{
    setObjectName(QStringLiteral("frmPassword"));
    FormKit::setProgramIcon(*this);
    openWindow = this;
    txtUser = new PasswordField(QStringLiteral("txtUser"), false);
    txtPassword = new PasswordField(QStringLiteral("txtPassword"), true);
    QFormLayout *loginForm = FormKit::newForm();
    FormKit::addRow(*loginForm, QStringLiteral("Login"), txtUser);
    FormKit::addRow(*loginForm, QStringLiteral("Password"), txtPassword);
    fraLogin = FormKit::group(QString(), loginForm, QStringLiteral("fraLogin"), this);

    lblUserName = new QLabel;
    lblUserName->setObjectName(QStringLiteral("lblUserName"));
    lblUserName->setFrameShape(QFrame::Box);
    lblSecurityID = new QLabel;
    lblSecurityID->setObjectName(QStringLiteral("lblSecurityID"));
    lblSecurityID->setFrameShape(QFrame::Box);
    txtOld = new PasswordField(QStringLiteral("txtOld"), true);
    txtNew = new PasswordField(QStringLiteral("txtNew"), true);
    txtVerify = new PasswordField(QStringLiteral("txtVerify"), true);
    QFormLayout *passwordForm = FormKit::newForm();
    FormKit::addRow(*passwordForm, QStringLiteral("Login"), lblUserName);
    FormKit::addRow(*passwordForm, QStringLiteral("Security Level"), lblSecurityID);
    auto *rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    passwordForm->addRow(rule);
    FormKit::addRow(*passwordForm, QStringLiteral("Old Password"), txtOld);
    QLabel *newCaption = FormKit::addRow(*passwordForm, QStringLiteral("New Password"), txtNew);
    QLabel *verifyCaption = FormKit::addRow(*passwordForm, QStringLiteral("Verify Password"), txtVerify);
    fraPassword = FormKit::group(QString(), passwordForm, QStringLiteral("fraPassword"), this);
    // The captions are listed with their fields so that enableNewFields switches both together.
    m_newFields = {newCaption, verifyCaption, txtNew, txtVerify};
    for (QLineEdit *field : {static_cast<QLineEdit *>(txtUser), static_cast<QLineEdit *>(txtPassword),
                             static_cast<QLineEdit *>(txtOld), static_cast<QLineEdit *>(txtNew),
                             static_cast<QLineEdit *>(txtVerify)})
        FormKit::setMinimumChars(field, 16);

    qvbOK = new CommandButton(QStringLiteral("qvbOK"), QStringLiteral("O&K"), this);
    qvbCancel = new CommandButton(QStringLiteral("qvbCancel"), QStringLiteral("Ca&ncel"), this);
    LeaveCheck::markWayOut(qvbCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraLogin);
    layout->addWidget(fraPassword);
    layout->addLayout(FormKit::buttonRow({qvbOK, qvbCancel}));
    // One chain runs through both groups. Qt passes over hidden fields, so each mode uses only its
    // own part of it.
    setTabOrder(txtUser, txtPassword);
    setTabOrder(txtPassword, txtOld);
    setTabOrder(txtOld, txtNew);
    setTabOrder(txtNew, txtVerify);
    setTabOrder(txtVerify, qvbOK);
    setTabOrder(qvbOK, qvbCancel);
    FormKit::closeOnEscape(*this);

    connect(txtOld, &PasswordField::left, this, &frmPassword::checkOld);
    // Whether to move on is read from txtNew itself, because checkOld also answers true for an
    // untouched field, without enabling the new ones.
    connect(txtOld, &PasswordField::enterPressed, this, [this] {
        LeaveCheck::run([this] { checkOld(); });
        if (txtNew->isEnabled())
            txtNew->setFocus();
    });
    // Tab from the old password checks it first, so a right one leads on to the new password.
    txtOld->installEventFilter(this);
    connect(txtNew, &PasswordField::left, this, &frmPassword::checkNew);
    // textEdited comes from the user's typing and not from clear(), so emptying the field in
    // qvbOK_Click does not enable the button again.
    connect(txtVerify, &QLineEdit::textEdited, this, [this] { qvbOK->setEnabled(true); });
    connect(txtVerify, &PasswordField::left, this, &frmPassword::checkVerify);
    connect(txtPassword, &QLineEdit::textEdited, this, [this] { qvbOK->setEnabled(true); });
    // Enter gets here even while the OK button is disabled; qvbOK_Click ignores empty fields by
    // itself.
    connect(txtPassword, &PasswordField::enterPressed, this, &frmPassword::qvbOK_Click);
    connect(qvbOK, &QPushButton::clicked, this, &frmPassword::qvbOK_Click);
    connect(qvbCancel, &QPushButton::clicked, this, &frmPassword::closeWindow);
}

// Catches Tab in txtOld before Qt moves the focus. The new fields, and at first OK as well, are
// disabled until the old password is checked, so Qt would otherwise go past them to Cancel.
// Returning true swallows the key; false lets Qt move on to the newly enabled field.
bool frmPassword::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtOld && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab && txtOld->typed()) {
        bool matched = true;
        LeaveCheck::run([this, &matched] { matched = checkOld(); });
        // A refused password keeps the focus here.
        return !matched;
    }
    return QWidget::eventFilter(watched, event);
}

void frmPassword::focusFirstField()
{
    (m_enmPWDType == 1 ? txtUser : txtOld)->setFocus(Qt::OtherFocusReason);
}

frmPassword::~frmPassword()
{
    // A newer window may have registered itself since, and its entry must not be wiped by an older
    // one going away.
    if (openWindow == this)
        openWindow = nullptr;
}

// Gives the window constructed last, or null once that one is destroyed, so the result needs a
// test before use.
frmPassword *frmPassword::instance()
{
    return openWindow;
}

void frmPassword::Form_Load()
{
    if (m_enmPWDType == 1) {
        setWindowTitle(QStringLiteral("Login User"));
        fraPassword->hide();
        fraLogin->show();
    } else {
        setWindowTitle(QStringLiteral("Change Password"));
        fraLogin->hide();
        fraPassword->show();
        lblUserName->setText(QLatin1Char(' ') + g_strLogin);
        static const QStringList levels = {QStringLiteral(" Administrator"), QStringLiteral(" Power User"),
                                           QStringLiteral(" Standard User")};
        // Levels 0 to 2 index the list, so level 1 shows Power User. A level outside that range
        // gives an empty text instead of reading past the end.
        lblSecurityID->setText(g_intUserLevel >= 0 && g_intUserLevel <= 2 ? levels.at(g_intUserLevel) : QString());
        // The new fields stay shut until checkOld has matched the old password.
        enableNewFields(false);
    }
    Set_Buttons(*this, g_blnXPStyle);
    // In both modes OK waits for the first typing in the password or verify field.
    qvbOK->setEnabled(false);
}

void frmPassword::enableNewFields(bool enabled)
{
    for (QWidget *field : m_newFields)
        field->setEnabled(enabled);
}

// Runs when txtOld is left, on Enter and on Tab. A field not typed in passes without a box, so the
// user can leave it, but only a real match opens the new fields.
bool frmPassword::checkOld()
{
    if (!txtOld->typed())
        return true;
    // Both sides go through userPassword, so a difference that it evens out is not a mismatch.
    if (PasswordHash::userPassword(txtOld->text()) != PasswordHash::userPassword(g_strPassword)) {
        Warn_InvalidPassword(QStringLiteral("The old password you entered does not match\r\n"
                                            "your old password. Please re-enter your old password."));
        txtOld->setFocus();
        HighlightText(txtOld);
        return false;
    }
    enableNewFields(true);
    return true;
}

// Runs when txtNew is left. It is not the last word: qvbOK_Click asks Usable_NewPassword again
// before anything is stored.
void frmPassword::checkNew()
{
    Check_NewPassword(txtNew, QStringLiteral("The password you entered cannot be used.\r\nPlease re-enter your a new password."));
}

void frmPassword::checkVerify()
{
    Check_VerifyPassword(txtVerify, txtNew, qvbOK,
                         QStringLiteral("The Password you entered cannot be verified.\r\nPlease re-enter your a new Password."));
}

// Serves both modes and closes the window itself only after success, so that the user can correct
// the input and try again.
void frmPassword::qvbOK_Click()
{
    if (m_enmPWDType == 1) {
        // Trimming comes before the empty test, so a login of blanks is ignored without a box.
        const QString login = txtUser->text().trimmed().toUpper();
        const QString password = txtPassword->text().trimmed().toUpper();
        if (login.isEmpty() || password.isEmpty())
            return;
        switch (Change_User(login, password)) {
        case UserChange::Changed:
            closeWindow();
            break;
        case UserChange::NotFound:
            txtUser->setFocus();
            HighlightText(txtUser);
            break;
        case UserChange::WrongPassword:
            txtPassword->setFocus();
            HighlightText(txtPassword);
            break;
        // Refused, Kept and Failed were already dealt with inside Change_User, and no single field
        // is to blame, so the focus is not moved.
        default:
            break;
        }
        return;
    }
    // Both entries are compared trimmed and in upper case: " Abc1" and "ABC1 " both become "ABC1"
    // and match.
    const QString fresh = txtNew->text().trimmed().toUpper();
    if (fresh != txtVerify->text().trimmed().toUpper() || !Usable_NewPassword(fresh)) {
        Warn_InvalidPassword(QStringLiteral("The new Password you entered could not be verified\r\n"
                                            "correctly. Please re-enter your new Password."));
        // A mismatch does not tell which entry was mistyped, so both are emptied and OK is shut
        // until the user types in txtVerify again.
        txtNew->clear();
        txtVerify->clear();
        qvbOK->setEnabled(false);
        txtNew->setFocus();
        return;
    }
    if (Change_Password(fresh))
        closeWindow();
}

void frmPassword::closeWindow()
{
    FormKit::closeWindow(*this);
}
