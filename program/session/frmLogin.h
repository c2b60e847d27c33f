#pragma once

#include "program/session/UserCheck.h"

#include <QDialog>
#include <QList>

class CommandButton;
class EditBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QMenuBar;
class frmMDI;

// One registered company slot of the machine settings.
struct DatabaseEntry
{
    QString APDB;
    QString DSN;
    int Number = 0;
};

// The five company slots as registered on this machine, in slot order.
QList<DatabaseEntry> Read_DatabaseSlots();

// The sign-on window: company list, login and password, first use of a company.
class frmLogin : public QWidget
{
    Q_OBJECT
public:
    explicit frmLogin(QWidget *parent = nullptr);
    ~frmLogin() override;

    void Form_Load();
    void Load_DatabaseInfo();
    void Enable_OK();
    void qvbOK_Click();
    void mnuFileSub_Click(int index);

    bool firstUseMode() const { return m_firstUse; }
    int failedAttempts() const { return m_form.failedAttempts; }
    // The main window this sign-on opened, once signed on.
    frmMDI *mainWindow() const { return m_main; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cboDatabase_Click();
    void applyLayout(bool firstUse);
    void setLoginFieldsEnabled(bool enabled);
    void applyFields(LoginFields fields);
    LoginForm formNow();
    void openMainWindow();
    const DatabaseEntry *selectedEntry() const;

    QLabel *lblUser;
    QLineEdit *txtUser;
    QLabel *lblDatabase;
    QComboBox *cboDatabase;
    QLabel *lblAccpac;
    QLabel *lblLogin;
    EditBox *eqeLogin;
    QLabel *lblPassword;
    EditBox *eqePassword;
    CommandButton *qvbOK;
    CommandButton *qvbExit;
    QMenuBar *m_menuBar;
    QFormLayout *m_fields;

    QList<DatabaseEntry> m_entries;
    LoginForm m_form;
    bool m_firstUse = false;
    bool m_companyChange = true;
    bool m_loading = false;
    frmMDI *m_main = nullptr;
};
