#pragma once

#include "setup/CompanySlots.h"

#include <QDialog>

class CommandButton;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QStackedWidget;

// The company setup wizard: adds a company (accounting company proved by its administrator's
// sign-on, paired with an existing data source) to the workstation's list, or removes one.
class frmSetup : public QDialog
{
    Q_OBJECT
public:
    // configured: at least one company is registered; it decides the first page.
    explicit frmSetup(bool configured, QWidget *parent = nullptr);

    // The states, one page each; 14 also shows the failure page when no data source is found.
    enum State { OptionPage = 0, NewCompany = 1, RemovePage = 3, Success = 6, Failure = 7,
                 DatabaseOption = 8, DataSource = 14 };

    bool m_bolConfig = false;
    int state() const { return m_lngState; }
    const CompanySlots &companySlots() const { return m_slots; }
    // The last company added in this wizard and not removed since; empty when none.
    const QString &addedCompany() const { return m_addedCompany; }

    void qvbNext_Click();
    void qvbBack_Click();
    void StartOver();
    bool Check_AccpacLogin(const QString &user, const QString &password, const QString &companyId);
    void Load_DBCombo(QComboBox &list);

    // The library's numbered texts.
    static QString text(int number);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFrame *makePage(const QString &name);
    void buildPages();
    void showPage(QFrame *page);
    void showFailure(const QString &heading, const QString &body);
    void showSuccess(int heading);
    void clearOptions();
    void fillDataSources(int backendIndex);
    void refreshAddOption();

    int m_lngState = OptionPage;
    CompanySlots m_slots;
    QString m_strFailure;
    QString m_addedCompany;
    bool m_exitConfirmed = false;

    // Result texts wrap at about this many characters.
    static constexpr int BodyChars = 52;

    QLabel *Image1;
    QStackedWidget *m_stack;
    QFrame *fraSetup, *fraNewDB, *fraRemove, *fraDWKDBSelect, *fraSQLManual, *fraSuccess, *fraFailure;
    QButtonGroup *m_setupOptions;
    QRadioButton *optAdd, *optRemove, *optXQDB;
    QLineEdit *txtNewDB, *txtNewDBPwd;
    QLabel *lblRemove;
    QComboBox *cboRemoveDB, *cboSQLVersion;
    QListWidget *lstODBC;
    QLabel *lblSuccessHeading, *lblSuccessBody, *lblFailHeading, *lblFailBody;
    CommandButton *qvbBack, *qvbNext, *qvbExit;
};
