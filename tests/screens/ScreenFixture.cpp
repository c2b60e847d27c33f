/*
 * Builds one signed-on workstation for a test and hands its windows to an inspection callback. The
 * constructor works in a fixed order (database, company, user, program connection, accounting
 * sign-on), and the first failure leaves its text in m_problem and skips the rest. The program's
 * connection, session and user number live in globals, which the accessors read directly. Modeless
 * windows are inspected once shown; a modal one blocks its opener, so a timer armed beforehand
 * inspects it from inside its event loop.
 */
#include "tests/screens/ScreenFixture.h"

#include "platform/reportengine/Printers.h"
#include "program/session/frmMDI.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/FilePrinters.h"

#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>

// m_printers takes its path from m_printed, so m_printed must stay declared first in the class:
// members initialise in declaration order, not in the order written here.
ScreenFixture::ScreenFixture(const QString &backend)
    : m_session(std::make_unique<SessionFixture>(backend)), m_printed(std::make_unique<QTemporaryDir>()),
      m_printers(std::make_shared<FilePrinters>(m_printed->path()))
{
    // The printer settings list printers to pick on a machine with none installed too.
    reportengine::Printers::setProvider(m_printers);
    SessionFixture &f = *m_session;
    if (!f.database.isValid()) {
        m_problem = f.database.problem();
        return;
    }
    if (!f.company.isValid()) {
        m_problem = f.company.error();
        return;
    }
    // An accounting method is chosen, so the main window loads without asking for the defaults.
    f.database.connection().execute(QStringLiteral("UPDATE [Defaults] SET [G_AccMethod]=0;"));
    g_lngUserID = f.addUser(userId(), AccountingTestCompany::password(), 0);
    if (!f.connect()) {
        m_problem = QStringLiteral("the program could not connect to the company database");
        return;
    }
    g_objSession = std::make_unique<accounting::xapiSession>();
    if (!Accpac_SignOn(*g_objSession, userId(), AccountingTestCompany::password(), companyId())) {
        m_problem = QStringLiteral("the accounting sign-on was refused");
        return;
    }
    g_strLogin = userId();
    g_strPassword = AccountingTestCompany::password();
    g_intUserLevel = 0;
}

ScreenFixture::~ScreenFixture()
{
    // An unfired watch would go on polling and call an inspection whose test is over.
    delete m_modalWatch.data();
    reportengine::Printers::setProvider(nullptr);
}

data::Connection &ScreenFixture::connection()
{
    // Needs a live program connection: the pointer can be null after the program's end, until
    // startAgain() reconnects.
    return *g_cnnDatabase;
}

QString ScreenFixture::connectionString() const
{
    return m_session->database.connectionString();
}

data::Connection &ScreenFixture::testConnection()
{
    return m_session->database.connection();
}

accounting::xapiSession *ScreenFixture::session()
{
    return g_objSession.get();
}

QString ScreenFixture::companyId() const
{
    return m_session->company.companyId();
}

AccountingTestCompany &ScreenFixture::company()
{
    return m_session->company;
}

QString ScreenFixture::userId() const
{
    return AccountingTestCompany::userId();
}

qint32 ScreenFixture::userNumber() const
{
    return g_lngUserID;
}

int ScreenFixture::programEnds() const
{
    return m_session->programEnds;
}

ScriptedDialogs &ScreenFixture::dialogs()
{
    return m_session->dialogs;
}

frmMDI &ScreenFixture::mainWindow()
{
    // The QPointer clears itself when the window is destroyed, so the next call builds a new one.
    if (!m_main) {
        // As the sign-on window opens it.
        m_main = new frmMDI;
        m_main->MDIForm_Load();
        m_main->showMaximized();
        (void)QTest::qWaitForWindowActive(m_main);
    }
    return *m_main;
}

bool ScreenFixture::startAgain()
{
    // A hidden main window is dropped so that mainWindow() below loads a fresh one; a visible one
    // is kept.
    if (m_main && !m_main->isVisible())
        delete m_main.data();
    if (!g_cnnDatabase && !m_session->connect())
        return false;
    if (!g_objSession) {
        g_objSession = std::make_unique<accounting::xapiSession>();
        if (!Accpac_SignOn(*g_objSession, userId(), AccountingTestCompany::password(), companyId()))
            return false;
    }
    mainWindow();
    return true;
}

namespace {

// Ends a window the inspection left open, so a modal loop always returns.
void endWindow(QWidget *window)
{
    if (!window || !window->isVisible())
        return;
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->done(QDialog::Rejected);
    else
        window->hide();
}

}

void ScreenFixture::inspectNextModal(const Inspect &inspect)
{
    // One watch at a time: arming a new one cancels a predecessor that never fired.
    delete m_modalWatch.data();
    auto *watch = new QTimer;
    m_modalWatch = watch;
    watch->setInterval(5);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, inspect] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped before the wait and the inspection, which can run event loops of their own where
        // another tick would inspect the same window twice.
        watch->stop();
        watch->deleteLater();
        // The inspection may close or destroy the window; endWindow() then gets a null or hidden
        // one and does nothing.
        QPointer<QWidget> window(modal);
        (void)QTest::qWaitForWindowActive(modal);
        inspect({modal, modal});
        endWindow(window);
    });
    watch->start();
}

void ScreenFixture::inspectShown(QWidget *form, const Inspect &inspect)
{
    // With no form the inspection is never called, so a caller must notice for itself that it did
    // not run.
    if (!form)
        return;
    QWidget *window = form;
    // For an MDI child the inspection gets the frame as window and its content as form; for a
    // top-level both are the same widget.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget())) {
        window = sub;
        (void)QTest::qWaitForWindowActive(form->window());
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    } else {
        if (!form->isVisible())
            form->show();
        (void)QTest::qWaitForWindowActive(form);
    }
    QCoreApplication::processEvents();
    inspect({window, form});
}
