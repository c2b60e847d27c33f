#pragma once

#include <QDialog>

class CommandButton;
class PasswordField;

// The new-password dialog of a sign-on with the generic password. It only collects and
// checks the new password: OK puts it into g_strPassword; Cancel leaves that unchanged.
class frmChangePWD : public QDialog
{
    Q_OBJECT
public:
    explicit frmChangePWD(QWidget *parent = nullptr);

    // Shows the dialog modally over the active window.
    static void ask();

    // The OK button's rule, callable without a key press.
    void qvbOK_Click();

private:
    void checkNew();
    void checkVerify();

    PasswordField *txtNew;
    PasswordField *txtVerify;
    CommandButton *qvbOK;
    CommandButton *qvbCancel;
};

// The warning box every password check of the dialogs shows.
void Warn_InvalidPassword(const QString &text);
