#pragma once

#include <QString>
#include <QWidget>

class CommandButton;
class PasswordField;
class QLabel;
class QGroupBox;

// What a change of user found.
enum class UserChange { Changed, NotFound, WrongPassword, Refused, Kept, Failed };

// Gives the signed-on user a new password: first the accounting package's user (checked
// with the old password), then Users, as one step; when either fails both keep the old one.
bool Change_Password(const QString &newPassword);

// Signs `login` on in place of the current user. Only when everything worked are the
// other windows closed, the user swapped and the menus re-applied; otherwise the current
// user stays. A window that stays open (its save question answered Cancel) keeps the
// current user too: Kept. A sign-on the accounting package refuses gets the refusal box; only a company
// that cannot be reached ends the program, after its box.
UserChange Change_User(const QString &login, const QString &password);

// The password window of the main window: 0 changes the password, 1 signs on another user.
class frmPassword : public QWidget
{
    Q_OBJECT
public:
    explicit frmPassword(int pwdType, QWidget *parent = nullptr);
    ~frmPassword() override;

    static frmPassword *instance();
    void Form_Load();
    void qvbOK_Click();
    // The field the window starts in: the login (mode 1) or the old password (mode 0).
    void focusFirstField();

    int m_enmPWDType = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool checkOld();
    void checkNew();
    void checkVerify();
    void enableNewFields(bool enabled);
    void closeWindow();

    QGroupBox *fraLogin;
    QGroupBox *fraPassword;
    PasswordField *txtUser;
    PasswordField *txtPassword;
    QLabel *lblUserName;
    QLabel *lblSecurityID;
    PasswordField *txtOld;
    PasswordField *txtNew;
    PasswordField *txtVerify;
    QList<QWidget *> m_newFields;
    CommandButton *qvbOK;
    CommandButton *qvbCancel;
};
