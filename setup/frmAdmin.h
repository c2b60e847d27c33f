#pragma once

#include <QDialog>

class CommandButton;
class QLabel;
class QLineEdit;

// The company-setup sign-in: the stored setup password, or the accounting administrator's
// password for the first registered company (which then becomes the setup password).
// Accepted when the sign-in succeeded; the caller then opens the wizard.
class frmAdmin : public QDialog
{
    Q_OBJECT
public:
    explicit frmAdmin(QWidget *parent = nullptr);

    void qvbOK_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshOK();

    QLabel *lblLogin;
    QLabel *lblUserName;
    QLineEdit *txtPWD;
    CommandButton *qvbOK;
    CommandButton *qvbCancel;
};
