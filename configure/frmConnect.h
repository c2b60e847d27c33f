#pragma once

#include <QDialog>
#include <memory>

class CommandButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
namespace data { class Connection; }

// The connection settings of the company database, per user in "ConnectInfo": tested through a
// connection of the dialog's own and saved only after a successful test. The database login goes
// to the secret store, never to the settings file in clear.
class frmConnect : public QDialog
{
    Q_OBJECT
public:
    explicit frmConnect(QWidget *parent = nullptr);
    ~frmConnect() override;

    // The Test button: opens the typed data source; true when it opened and was saved.
    bool qvbTest_Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void optAuth_Click();
    void optUser_Click();
    void chkAccpacDB_Click();
    bool Save_ConnectInfo();

    QRadioButton *optAuth = nullptr;
    QRadioButton *optUser = nullptr;
    QLabel *lblUser = nullptr;
    QLineEdit *txtUser = nullptr;
    QLabel *lblPwd = nullptr;
    QLineEdit *txtPWD = nullptr;
    QLineEdit *txtDSN = nullptr;
    QLabel *lblSQL = nullptr;
    QLabel *lblTest = nullptr;
    QLabel *lblAPDBID = nullptr;
    QCheckBox *chkAccpacDB = nullptr;
    CommandButton *qvbTest = nullptr;
    CommandButton *qvbOK = nullptr;
    bool m_loading = false;
    std::unique_ptr<data::Connection> m_testConnection;
};
