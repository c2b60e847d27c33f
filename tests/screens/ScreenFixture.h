#pragma once

#include "tests/screens/ScreenTable.h"

#include <QPointer>
#include <QString>
#include <memory>

class AccountingTestCompany;
class FilePrinters;
class QTemporaryDir;
class QTimer;
class ScriptedDialogs;
class SessionFixture;
class frmMDI;
namespace accounting { class xapiSession; }
namespace data { class Connection; }

// One workstation for a screen: private settings, a company database registered in slot 1 with
// the program connected to it, a signed-on accounting company, one administrator, and boxes
// answered by script. Every window left open goes with it.
class ScreenFixture
{
public:
    // The company database on the backend named ("sqlite" or "postgresql").
    explicit ScreenFixture(const QString &backend = QStringLiteral("sqlite"));
    ~ScreenFixture();
    ScreenFixture(const ScreenFixture &) = delete;
    ScreenFixture &operator=(const ScreenFixture &) = delete;

    // Empty when the workstation is complete.
    QString problem() const { return m_problem; }

    data::Connection &connection();
    // How another workstation connects to the same company database.
    QString connectionString() const;
    // The test's own connection to the company database, open still after the program's ends.
    data::Connection &testConnection();
    accounting::xapiSession *session();
    QString companyId() const;
    AccountingTestCompany &company();     // the signed-on accounting company
    QString userId() const;
    qint32 userNumber() const;    // the signed-on user's ID in the company database
    ScriptedDialogs &dialogs();
    // How often the program's end was reached (the run itself goes on in a test).
    int programEnds() const;

    // The main window, loaded and shown maximised as after a sign-on.
    frmMDI &mainWindow();
    // After the program's end (File > Exit): the program started again and signed on as before,
    // to see what the company database kept.
    bool startAgain();

    // Hands the next modal window to the inspection while it runs, then makes sure it ends;
    // the opener calls what shows it right after.
    void inspectNextModal(const Inspect &inspect);
    // A window the opener has shown, a top-level or the form of an MDI child.
    static void inspectShown(QWidget *form, const Inspect &inspect);

private:
    std::unique_ptr<SessionFixture> m_session;
    QPointer<frmMDI> m_main;
    QPointer<QTimer> m_modalWatch;
    QString m_problem;
    // The workstation's printers are the test's own, the same on every machine.
    std::unique_ptr<QTemporaryDir> m_printed;
    std::shared_ptr<FilePrinters> m_printers;
};
