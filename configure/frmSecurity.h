#pragma once

#include "configure/SecurityRules.h"

#include <QDialog>
#include <QPointer>

class CommandButton;
class FlexGrid;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
namespace data { class Connection; }

// The users who may sign on and their security levels. Only an Administrator may use it:
// construct with the signed-on user's ID and level, then exec().
class frmSecurity : public QDialog
{
    Q_OBJECT
public:
    frmSecurity(data::Connection &connection, qint32 userId, int userLevel, bool xpStyle, QWidget *parent = nullptr);

    int exec() override;

    // Where the description of the levels is read from: Help/Security.txt beside the program.
    static QString descriptionFile();

    bool qvbSave_Click();
    void qvbNew_Click();
    void qvbDelete_Click();
    void qvbSecurity_Click();
    bool isPending() const;
    int selectedRow() const { return m_selected; }
    QPlainTextEdit *descriptionViewer() const { return m_viewer; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void Get_Security();
    void Load_Security();
    void Refresh_Security(qint32 showId);
    void chooseRow(int row);
    void showUser(int row);
    void selectQuietly(int row);
    void setEntryEnabled(bool enabled);
    void clearEntry();
    void setPending(bool pending);
    bool mayLeaveEntry();
    security::UserEntry entry() const;

    data::Connection &m_connection;
    qint32 m_userId;
    bool m_permitted;
    QVector<security::SecurityInfo> m_users;
    int m_selected = -1;
    bool m_newUser = false;
    bool m_loading = false;
    bool m_quiet = false;
    QPointer<QPlainTextEdit> m_viewer;

    FlexGrid *flgSecurity;
    QLineEdit *txtUser, *txtLogin, *txtPwd;
    QComboBox *cboLevel;
    CommandButton *qvbSecurity, *qvbNew, *qvbSave, *qvbDelete, *qvbClose;
};
