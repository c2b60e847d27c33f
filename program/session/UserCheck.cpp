/*
 * Signs a user on against the program's user table and the accounting package, and leaves the
 * session, login, password, user ID and level in the shared globals. Check_Connection is the usual
 * road: it runs Check_UserInfo and turns the result into messages, focus and a count of failed
 * attempts. Check_FirstUseLogin is the road for a company without users: it signs on to accounting
 * first and then adds the user as administrator. AccountingPasswordChange keeps a changed password
 * in step on both sides by undoing the accounting change unless it is told to keep it.
 */
#include "program/session/UserCheck.h"

#include "common/DialogService.h"
#include "common/Messengers.h"
#include "platform/data/Command.h"
#include "platform/security/PasswordHash.h"
#include "platform/settings/MachineRegistry.h"
#include "platform/settings/UserSettings.h"
#include "program/rules/modAccpac.h"
#include "program/session/frmChangePWD.h"
#include "program/session/modGlobal.h"

#include <QDate>

#include <future>

namespace {

const QString Section = QStringLiteral("ConnectInfo");
const QString AccpacTitle = QStringLiteral("Accounting Connection Error");

// Kept inside a function so that it is constructed on first use, whichever source file asks first.
// While it is empty, Check_UserInfo uses the program's own password dialog.
PasswordChangePrompt &changePrompt()
{
    static PasswordChangePrompt prompt;
    return prompt;
}

void showError(const QString &text, const QString &title)
{
    Dialogs::message(text, Dialogs::Buttons::Ok, Dialogs::Icon::Critical, title);
}

QString accpacFailure(const QString &closing)
{
    return QStringLiteral("Tenmora has failed to make a valid connection to Accounting.\r\n\n"
                          "Please make sure that your User Name and Password are correct and\r\n"
                          "that the session date is a valid date for you computer.\r\n\n"
                          "Please make sure that there is an available IAP user for Tenmora.\r\n\n")
           + closing;
}

QString attemptsReached(const QString &closing)
{
    return QStringLiteral("Your Maximun number of Login attempts has been reached\r\n"
                          "Please try again at a later time. The program will now terminate.\r\n\n")
           + closing;
}

qint32 firstErrorNumber(const data::Errors &errors)
{
    return errors.isEmpty() ? data::GenericFailure : errors.item(0).number;
}

void reportDatabase(const QString &location)
{
    data::Errors &errors = g_cnnDatabase->errors();
    ErrorADO(firstErrorNumber(errors), errors.isEmpty() ? QString() : errors.item(0).description, location, &errors);
}

}

QString Generic_Password()
{
    return GetRegString(HKEY_LOCAL_MACHINE, QString::fromLatin1(MachineRegistry::ProgramKey),
                        QStringLiteral("GenericPassword"), QStringLiteral("QTX"));
}

void setPasswordChangePrompt(PasswordChangePrompt prompt)
{
    changePrompt() = std::move(prompt);
}

// True only when the FirstUser field is present, not null and 0, and the Users table is empty.
// Each doubtful case, such as no database or a failed query, gives false and so leads to the
// ordinary sign-on.
bool Check_FirstUse()
{
    const QString location = QStringLiteral("frmLogin.Check_FirstUse");
    if (!g_cnnDatabase)
        return false;
    bool ok = false;
    data::Recordset defaults = g_cnnDatabase->query(QStringLiteral("SELECT [FirstUser] FROM [Defaults];"), {}, &ok);
    if (!ok) {
        reportDatabase(location);
        return false;
    }
    if (defaults.isEmpty() || defaults.field(QStringLiteral("FirstUser")).isNull()
        || defaults.field(QStringLiteral("FirstUser")).toInt() != 0)
        return false;
    // A company that already has users never hands out Administrator to whoever signs on.
    data::Recordset users = g_cnnDatabase->query(QStringLiteral("SELECT COUNT(*) AS [Users] FROM [Users];"), {}, &ok);
    if (!ok) {
        reportDatabase(location);
        return false;
    }
    return !users.isEmpty() && users.field(QStringLiteral("Users")).toInt() == 0;
}

// The new session is built aside and becomes the shared one only after accounting accepts it. A
// refusal drops the shared session but leaves g_strLogin and g_strPassword as they were.
// AddNew_DBUser reads those two, so this call has to come first.
bool Check_AccpacLogin(const LoginForm &form)
{
    const QString password = PasswordHash::userPassword(form.password);
    auto session = std::make_unique<accounting::xapiSession>();
    if (!Accpac_SignOn(*session, form.login.trimmed(), password, form.company.trimmed())) {
        g_objSession.reset();
        return false;
    }
    g_objSession = std::move(session);
    g_strLogin = form.login.trimmed();
    g_strPassword = password;
    return true;
}

bool AddNew_DBUser(const LoginForm &form)
{
    const QString location = QStringLiteral("frmLogin.AddNew_DBUser");
    // A missing database also gives an empty hash, so the one test below covers both cases and the
    // connection can be dereferenced after it.
    const QString hash = g_cnnDatabase ? PasswordHash::hashUser(g_strPassword) : QString();
    if (hash.isEmpty()) {
        ErrorMessenger(data::GenericFailure, QStringLiteral("The password could not be stored."), location);
        return false;
    }
    data::Connection &connection = *g_cnnDatabase;
    data::Transaction transaction(connection);
    data::Command insert(connection);
    insert.setText(QStringLiteral("INSERT INTO [Users] ([UserName],[Login],[Password],[UserLevel],[LastLogin]) "
                                  "Values (?,?,?,?,?);SELECT @@IDENTITY AS [ID];"));
    insert.appendText(QStringLiteral("UserName"), form.userName.trimmed(), 50);
    insert.appendText(QStringLiteral("Login"), g_strLogin.trimmed(), 50);
    insert.appendText(QStringLiteral("Password"), hash);
    insert.appendTinyInt(QStringLiteral("UserLevel"), 0);
    insert.appendDate(QStringLiteral("LastLogin"), QDate::currentDate());
    data::Recordset created;
    int changed = 0;
    // The user and the FirstUser flag are written together or not at all. An update that touches
    // no row succeeds as SQL, so changed must be exactly 1; otherwise the new user is rolled back
    // as well.
    if (!insert.execute(&created)
        || !connection.execute(QStringLiteral("UPDATE [Defaults] SET [FirstUser]=1 WHERE ([ID]=1);"), &changed)
        || changed != 1 || created.isEmpty() || !transaction.commit()) {
        transaction.rollback();
        reportDatabase(location);
        return false;
    }
    // The report library files the user's settings under this ID.
    g_lngUserID = created.field(QStringLiteral("ID")).toInt();
    g_intUserLevel = 0;
    return true;
}

// Returns one of the UserCheck results and shows a message itself only for UserCheckError; the
// other failures are put into words by Check_Connection. The order is: look up the user, verify
// the password, offer a change of a generic password, sign on to accounting, then write the last
// login and the changed password.
int Check_UserInfo(LoginForm &form)
{
    const QString location = QStringLiteral("frmLogin.Check_UserInfo");
    const QString login = form.login.trimmed();
    const QString typed = PasswordHash::userPassword(form.password);
    if (!g_cnnDatabase) {
        ErrorMessenger(data::InvalidArgument, QStringLiteral("No company has been chosen."), location);
        return UserCheckError;
    }
    data::Command lookup(*g_cnnDatabase);
    lookup.setProcedure(QStringLiteral("sprUserLoginOne"));
    lookup.appendText(QStringLiteral("Login"), login, 50);
    data::Recordset user;
    if (!lookup.execute(&user)) {
        const qint32 number = firstErrorNumber(g_cnnDatabase->errors());
        // A lookup that fails with nothing more specific than GenericFailure is treated as a
        // refusal by accounting, which counts as an attempt. Its errors are cleared because they
        // are not reported here.
        if (number == data::GenericFailure) {
            g_cnnDatabase->errors().clear();
            return UserAccpacRefused;
        }
        reportDatabase(location);
        return UserCheckError;
    }
    if (user.isEmpty())
        return UserUnknown;
    // The user's check and the accounting package's sign-on each cost a full password hash:
    // they run at once, the user's aside, and the sign-on counts only once the user's passed.
    // A generic password may be changed first, so its sign-on waits for the new one.
    const bool generic = typed == PasswordHash::userPassword(Generic_Password());
    std::future<bool> userCheck = PasswordHash::verifyUserAside(user.field(QStringLiteral("Password")).toText(), typed);
    std::unique_ptr<accounting::xapiSession> session;
    bool ledgerAccepted = false;
    if (!generic) {
        session = std::make_unique<accounting::xapiSession>();
        ledgerAccepted = Accpac_SignOn(*session, login, typed, form.company.trimmed());
    }
    // Waits for the check running aside. When it fails, the local session is dropped on return
    // even if accounting accepted it, and the shared globals have not been touched yet.
    if (!userCheck.get())
        return UserWrongPassword;

    g_intUserLevel = user.field(QStringLiteral("UserLevel")).toInt();
    g_strPassword = typed;
    g_lngUserID = user.field(QStringLiteral("ID")).toInt();

    bool passwordChanged = false;
    std::unique_ptr<AccountingPasswordChange> change;
    if (generic) {
        const Dialogs::Answer answer = Dialogs::message(
            QStringLiteral("You are signed in on a Generic password.\r\nDo you wish to change your password?"),
            Dialogs::Buttons::YesNo, Dialogs::Icon::Information, QStringLiteral("Warning: Generic Password"));
        if (answer == Dialogs::Answer::Yes) {
            // The prompt hands its result back through g_strPassword. The old value shows whether
            // anything changed and is what the sign-on returns to when accounting refuses the new
            // one.
            const QString before = g_strPassword;
            if (changePrompt())
                changePrompt()();
            else
                frmChangePWD::ask();
            // Brought into the same form as the typed password, so that the comparison with the
            // old value is of like with like.
            g_strPassword = PasswordHash::userPassword(g_strPassword);
            if (g_strPassword != before) {
                // The accounting package's user gets the new password first; a change it
                // refuses leaves the user signing on with the old one.
                change = std::make_unique<AccountingPasswordChange>(login, form.company.trimmed(), before, g_strPassword);
                passwordChanged = change->apply(location);
                if (!passwordChanged) {
                    change.reset();
                    g_strPassword = before;
                }
            }
            if (passwordChanged)
                form.password = g_strPassword;
        }
    }

    // Signed on with the password the user has from now on: after a change this checks it.
    if (generic) {
        session = std::make_unique<accounting::xapiSession>();
        ledgerAccepted = Accpac_SignOn(*session, login, g_strPassword, form.company.trimmed());
    }
    if (!ledgerAccepted) {
        g_objSession.reset();
        return UserAccpacRefused;
    }
    g_objSession = std::move(session);
    if (form.companyListVisible)
        UserSettings::setValue(Section, QStringLiteral("APcompany"), form.company.trimmed());

    // From here on a failure must undo both sides. The last login and the password hash share one
    // transaction, and returning without keep() destroys the pending change, which sets the
    // accounting password back to the old one.
    data::Transaction transaction(*g_cnnDatabase);
    data::Command stamp(*g_cnnDatabase);
    stamp.setProcedure(QStringLiteral("updUserLastLogin"));
    stamp.appendInteger(QStringLiteral("UID"), g_lngUserID);
    stamp.appendDate(QStringLiteral("LastLogin"), QDate::currentDate());
    bool written = stamp.execute();
    if (written && passwordChanged) {
        const QString hash = PasswordHash::hashUser(g_strPassword);
        data::Command store(*g_cnnDatabase);
        store.setProcedure(QStringLiteral("updUserPassword"));
        store.appendInteger(QStringLiteral("UID"), g_lngUserID);
        store.appendText(QStringLiteral("Password"), hash);
        // An empty hash means that hashing failed; it is never stored, and the whole sign-on is
        // rolled back instead.
        written = !hash.isEmpty() && store.execute();
    }
    if (!written || !transaction.commit()) {
        transaction.rollback();
        reportDatabase(location);
        return UserCheckError;
    }
    // Only after the commit, when the database holds the new password too, may the accounting
    // change become final.
    if (change)
        change->keep();
    return UserSignedOn;
}

void Warn_AccpacRefused()
{
    showError(accpacFailure(QStringLiteral("Contact Vantrel if the problem persists.")), AccpacTitle);
}

LoginOutcome Check_Connection(LoginForm &form)
{
    LoginOutcome outcome;
    // An empty box is no attempt: nothing is checked, counted or shown.
    if (form.password.trimmed().isEmpty() || form.login.trimmed().isEmpty())
        return outcome;
    const QString contact = QStringLiteral("Contact Vantrel if the problem persists.");
    // Starting from 0, three failures raise the count to 1, 2 and 3; the third shows its own
    // message and then the limit message, and ends the program. If the count is already 3, a
    // further failure shows only the limit message.
    const bool counting = form.failedAttempts < 3;
    switch (Check_UserInfo(form)) {
    case UserSignedOn:
        g_strLogin = form.login.trimmed();
        UserSettings::setValue(Section, QStringLiteral("User"), g_strLogin);
        outcome.signedOn = true;
        return outcome;
    case UserUnknown:
        if (counting) {
            ++form.failedAttempts;
            showError(QStringLiteral("Invalid User Name, Please try again."), QStringLiteral("Invalid Entry"));
            outcome.fields = LoginFields::ClearPasswordFocusLogin;
        }
        break;
    case UserWrongPassword:
        if (counting) {
            ++form.failedAttempts;
            showError(QStringLiteral("Invalid Password, Please try again."), QStringLiteral("Invalid Entry"));
            outcome.fields = LoginFields::FocusPassword;
        }
        break;
    case UserAccpacRefused:
        if (counting) {
            ++form.failedAttempts;
            Warn_AccpacRefused();
            outcome.fields = LoginFields::ClearPasswordFocusLogin;
        }
        break;
    default:
        // The error box has been shown; an attempt that never reached the check does not count.
        return outcome;
    }
    if (form.failedAttempts > 2) {
        showError(attemptsReached(contact), AccpacTitle);
        outcome.endProgram = true;
    }
    return outcome;
}

LoginOutcome Check_FirstUseLogin(LoginForm &form)
{
    LoginOutcome outcome;
    const QString contact = QStringLiteral("Please contact Vantrel if this error occurs frequently.");
    if (Check_AccpacLogin(form)) {
        UserSettings::setValue(Section, QStringLiteral("User"), form.login.trimmed());
        // When storing the user fails, AddNew_DBUser has already shown the error, and the attempt
        // is not counted.
        outcome.signedOn = AddNew_DBUser(form);
        return outcome;
    }
    // Tested before counting, unlike in Check_Connection: from 0, three refusals each show the
    // connection message, and the fourth ends the program.
    if (form.failedAttempts >= 3) {
        showError(attemptsReached(contact), AccpacTitle);
        outcome.endProgram = true;
        return outcome;
    }
    ++form.failedAttempts;
    showError(accpacFailure(contact), AccpacTitle);
    outcome.fields = LoginFields::ClearPasswordFocusLogin;
    return outcome;
}

AccountingPasswordChange::AccountingPasswordChange(const QString &login, const QString &company,
                                                   const QString &oldPassword, const QString &newPassword)
    : m_login(login.trimmed()), m_company(company.trimmed()), m_old(PasswordHash::userPassword(oldPassword)),
      m_new(PasswordHash::userPassword(newPassword))
{
}

// Sets the old password back when the change was applied but never kept, so an early return undoes
// it without further code. It uses the session that apply signed on, which therefore lives as long
// as this object.
AccountingPasswordChange::~AccountingPasswordChange()
{
    if (m_applied && !m_kept)
        m_session.changePassword(m_new, m_old);
}

bool AccountingPasswordChange::apply(const QString &location)
{
    // Signs on with the old password in a session of its own, apart from g_objSession; the change
    // is tried only when that succeeds. On failure m_applied stays false, so the destructor has
    // nothing to undo.
    if (!Accpac_SignOn(m_session, m_login, m_old, m_company) || !m_session.changePassword(m_old, m_new)) {
        ErrorACCPAC(m_session.lastError().number, m_session.lastError().description, location, &m_session.errors());
        return false;
    }
    m_applied = true;
    return true;
}
