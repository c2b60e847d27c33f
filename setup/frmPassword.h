#pragma once

#include <QDialog>
#include <QString>

class CommandButton;
class QLabel;
class QLineEdit;

// The program has a password window of the same name; this one lives in the setup library's namespace.
namespace modDBSetup {

// Changes a password the setup library keeps for a user of a company: the user's accounting
// password (proved by a sign-on) or, with the own-password option, a password of the
// system's own. Entry 0 is the accounting administrator, whose password is the
// company-setup password. Only hashes are kept.
class frmPassword : public QDialog
{
    Q_OBJECT
public:
    // slot: the company slot of companyId, 0 when it has none (then only entry 0 exists).
    frmPassword(const QString &companyId, const QString &userName, int slot, QWidget *parent = nullptr);

    QString m_strDB;
    QString m_strUser;
    int m_intDB = 0;

    static constexpr int EntryCount = 10;
    int currentEntry() const { return m_current; }

    // Run when the focus leaves the old password; true when it was accepted.
    bool Check_OldPassword();
    void qvbOK_Click();
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Entry
    {
        QString user;
        QString passwordHash;
        QString ownPasswordHash;
    };

    void Load_UserInfo();
    QString usersKey() const;
    void setNewEnabled(bool enabled);
    void resetNew();

    Entry m_entries[EntryCount];
    int m_current = 0;
    bool m_ownPasswords = false;
    bool m_oldAccepted = false;
    // Set once the dialog is on its way out: no leave check fires then.
    bool m_leaving = false;

    QLineEdit *txtOld, *txtNew, *txtVerify;
    QLabel *lblNew, *lblVerify;
    CommandButton *qvbOK, *qvbCancel;
};

}

using modDBSetup::frmPassword;
