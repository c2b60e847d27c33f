#pragma once

#include "platform/accounting/xapiSession.h"

#include <QString>
#include <functional>

// What the sign-on window holds while a user signs on; the rules below read and change it
// so they can be run without a window.
struct LoginForm
{
    QString userName;          // first use only: the first user's name
    QString login;
    QString password;          // as typed
    QString company;           // the selected accounting company
    bool companyListVisible = true;
    int failedAttempts = 0;    // both roads, every company: never reset while the window lives
};

// What the window does with its fields after a failed attempt.
enum class LoginFields { Unchanged, ClearPasswordFocusLogin, FocusPassword };

struct LoginOutcome
{
    bool signedOn = false;
    bool endProgram = false;   // too many failures: the window closes and the program ends
    LoginFields fields = LoginFields::Unchanged;
};

// Result codes of Check_UserInfo.
enum UserInfoCode { UserSignedOn = 0, UserUnknown = 1, UserWrongPassword = 2, UserAccpacRefused = 3,
                    UserCheckError = -1 };

// The generic password a new user is given; offered a change at sign-on and never
// accepted as a new password. A machine setting, "QTX" unless set.
QString Generic_Password();

// True when the company database has no user yet: FirstUser = 0 and Users empty.
bool Check_FirstUse();

// Signs the accounting session on as the first user; false (nothing shown) when refused.
bool Check_AccpacLogin(const LoginForm &form);

// Records the first user as Administrator with the hash of g_strPassword, sets FirstUser,
// and takes the new user's ID and level 0. All or nothing: false after the error box.
bool AddNew_DBUser(const LoginForm &form);

// Checks login and typed password against Users and signs on to the accounting package.
int Check_UserInfo(LoginForm &form);

// The box of a sign-on the accounting package refused.
void Warn_AccpacRefused();

// OK on the normal road: runs Check_UserInfo and the boxes and counting of failures.
LoginOutcome Check_Connection(LoginForm &form);

// OK on the first-use road: the accounting sign-on, the new user, or the failure boxes.
LoginOutcome Check_FirstUseLogin(LoginForm &form);

// The generic-password change: shows the change dialog; g_strPassword holds the new
// password afterwards, or is unchanged when cancelled. Tests put their own in its place.
using PasswordChangePrompt = std::function<void()>;
void setPasswordChangePrompt(PasswordChangePrompt prompt);

// The accounting half of a change of password. The accounting package's user is changed first,
// on a session of its own signed on with the old password; the caller then writes Users and
// calls keep(). Left any other way, the accounting package gets the old password back, so the
// two never disagree.
class AccountingPasswordChange
{
public:
    AccountingPasswordChange(const QString &login, const QString &company, const QString &oldPassword,
                             const QString &newPassword);
    ~AccountingPasswordChange();
    AccountingPasswordChange(const AccountingPasswordChange &) = delete;
    AccountingPasswordChange &operator=(const AccountingPasswordChange &) = delete;

    // False, after the accounting error box, when the package refused the change.
    bool apply(const QString &location);
    void keep() { m_kept = true; }

private:
    accounting::xapiSession m_session;
    QString m_login;
    QString m_company;
    QString m_old;
    QString m_new;
    bool m_applied = false;
    bool m_kept = false;
};
