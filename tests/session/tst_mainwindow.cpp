/*
 * Tests the main window and the program-wide steps around it: menu rights per user level, the load
 * sequence, the fiscal-year check, the toolbar and status hints, changes of user and password, and
 * the shutdown. A SessionFixture gives a test its own settings, database and accounting company,
 * and the helpers below put a connection, an accounting session and a signed-on user into the
 * program's globals, which the code under test reads. The order matters: the fixture comes first
 * because its constructor empties those globals, then the connection, the sign-on, the login and
 * level, and then the window, whose Set_Security turns the level into visible and enabled
 * commands. Dialogs are scripted, so answers are queued before the call that raises the box, and
 * the titles recorded afterwards show what the user would have seen.
 */
#include "tests/session/SessionFixture.h"
#include "tests/database/DatabaseTestSupport.h"

#include "program/session/FiscalYears.h"
#include "program/session/HelpWindow.h"
#include "program/session/MenuTable.h"
#include "program/session/frmMDI.h"
#include "program/session/frmPassword.h"
#include "program/session/modDefaults.h"
#include "program/applicants/frmApplicant.h"
#include "report/Report.h"
#include "report/core/Pipeline.h"
#include "report/core/frmExport.h"
#include "report/core/frmReport.h"
#include "report/core/frmViewer.h"
#include "report/core/modGlobal.h"
#include "platform/accounting/LedgerStore.h"
#include "platform/settings/MachineRegistry.h"
#include "tests/support/FilePrinters.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusTipEvent>
#include <QToolBar>

namespace {

// Reads the stored fiscal years back in ascending order, so that a test can compare them with a
// plain list; padding around the text is trimmed and plays no part in the comparison.
QStringList years(data::Connection &connection)
{
    QStringList found;
    data::Recordset rows = connection.query(QStringLiteral("SELECT [PMYear] FROM [RentsDone] ORDER BY [PMYear];"));
    // An empty table is at eof straight away and gives an empty list.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        found << rows.field(QStringLiteral("PMYear")).toText().trimmed();
    return found;
}

// A screen whose save question is answered Cancel, for as long as it is told to.
class KeptScreen : public QWidget
{
public:
    // While true, a close request is ignored and Change_User comes back with Kept. A test sets it
    // to false to let the same screen go at the next attempt.
    bool keep = true;

protected:
    // Ignoring the event is how a Qt widget refuses to close; accepting it lets the close go
    // through.
    void closeEvent(QCloseEvent *event) override { keep ? event->ignore() : event->accept(); }
};

// The report library's windows now open: selector, previews, settings dialogs.
QStringList reportWindows()
{
    QStringList open;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Hidden top-level widgets are in Qt's list as well, so visibility is checked before the
        // class.
        if (window->isVisible() && (qobject_cast<frmReport *>(window) || qobject_cast<frmViewer *>(window)
                                    || qobject_cast<frmExport *>(window)))
            open << window->metaObject()->className();
    }
    // Qt promises no order for its top-level widgets, so the names are sorted to compare with a
    // fixed list. A class is named once per open window: two visible previews would give frmViewer
    // twice.
    open.sort();
    return open;
}

// The Unit reports from the main window's menu, their Unit List previewed: false when the
// selector did not open or the preview did not come.
bool previewUnitList(frmMDI &window)
{
    window.runCommand(QStringLiteral("mnuReportSub1"));
    // The selector is a single shared window, so a hidden one left from earlier does not count as
    // opened.
    frmReport *selector = frmReport::instance();
    if (!selector || !selector->isVisible())
        return false;
    // Exact matching keeps out reports whose title merely contains these words; anything but one
    // hit counts as a failure.
    const QList<QListWidgetItem *> items = selector->lstReports->findItems(QStringLiteral("Unit List"), Qt::MatchExactly);
    if (items.size() != 1)
        return false;
    selector->lstReports->setCurrentItem(items.first());
    // Counted before the trigger, because previews from an earlier call may still be open: with
    // one open already, success means two afterwards.
    const qsizetype before = modReport::Preview_Windows().size();
    selector->mnuFilePreview->trigger();
    return modReport::Preview_Windows().size() == before + 1;
}

// Replaces the program's accounting session with a new one signed on as the accounting company's
// own user. It leaves g_strLogin and the level alone, so callers set those themselves. On failure
// it returns false, but the new session object stays in g_objSession.
bool signOnSession()
{
    g_objSession = std::make_unique<accounting::xapiSession>();
    return Accpac_SignOn(*g_objSession, AccountingTestCompany::userId(), AccountingTestCompany::password(),
                         QStringLiteral("TSTLTD"));
}

// The users of a change of user: CLERK, a standard user the accounting company does not
// know, and the accounting company's own user, an Administrator. Their IDs.
std::pair<qint32, qint32> clerkAndTester(SessionFixture &fixture)
{
    // Braces evaluate from left to right, so CLERK's row is inserted first. An ID of 0 means that
    // addUser could not create the row.
    return {fixture.addUser(QStringLiteral("CLERK"), QStringLiteral("CLERK-1"), 2),
            fixture.addUser(AccountingTestCompany::userId(), AccountingTestCompany::password(), 0)};
}

// The program signed on for the standard user CLERK, its main window shown; null when the
// connection or the accounting sign-on failed.
frmMDI *clerkAtMainWindow(SessionFixture &fixture, qint32 clerk)
{
    // The connection is opened first, and a failure there skips the sign-on.
    if (!fixture.connect() || !signOnSession())
        return nullptr;
    // Needs the open connection, and fills g_rsDefaults from the Defaults row. Whatever a test
    // wants in that row has to be written before this helper is called.
    Get_Defaults();
    // The program runs as CLERK while the accounting session belongs to the company's own user,
    // because the accounting company does not know CLERK.
    g_strLogin = QStringLiteral("CLERK");
    g_intUserLevel = 2;
    g_lngUserID = clerk;
    // Created on the heap without a parent: the fixture's destructor deletes the parentless
    // top-level windows that are still there when the test ends.
    auto *window = new frmMDI;
    // Reads the login and level set just above, so it has to come after them.
    window->Set_Security();
    window->show();
    return window;
}

}

// Qt Test runs a slot once for each row of the slot with the same name and "_data". The fixture is
// a local of the test function, so every row starts with a fresh database and empty globals.
class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What each level sees: "S" shown and usable by the level, "H" hidden, "G" greyed.
    void menusPerLevel_data()
    {
        QTest::addColumn<int>("level");
        // One letter for each entry of the name list in menusPerLevel, in the same order. For the
        // Power User, "HSSHHSSSSHGHGHH" reads: mnuConfig hidden, mnuOptions and mnuExport shown,
        // and so on to mnuUnitSub4 in eleventh place, which is greyed.
        QTest::addColumn<QString>("expected");
        // mnuConfig mnuOptions mnuExport Appl4 Appl5 Appl6 Appl7 Tent2 Tent3 Unit3 Unit4 Prop4 Prop5 Rep14 Rep15
        QTest::newRow("Administrator") << 0 << "SSSSSSSSSSSSSSS";
        QTest::newRow("Power User") << 1 << "HSSHHSSSSHGHGHH";
        QTest::newRow("Standard User") << 2 << "HHHHHHHHGHGHGHH";
        // A level outside 0 to 2 gets the same rights as the Standard User, not more.
        QTest::newRow("any other level") << 3 << "HHHHHHHHGHGHGHH";
    }
    void menusPerLevel()
    {
        QFETCH(int, level);
        QFETCH(QString, expected);
        const QStringList names = {"mnuConfig", "mnuOptions", "mnuExport", "mnuApplicantSub4", "mnuApplicantSub5",
                                   "mnuApplicantSub6", "mnuApplicantSub7", "mnuTenantSub2", "mnuTenantSub3",
                                   "mnuUnitSub3", "mnuUnitSub4", "mnuPropertySub4", "mnuPropertySub5",
                                   "mnuReportSub14", "mnuReportSub15"};
        SessionFixture fixture;
        // Set after the fixture is built, since its constructor puts the level back to 0.
        g_intUserLevel = level;
        g_strLogin = QStringLiteral("CLERK");
        frmMDI window;
        window.Set_Security();
        QString seen;
        for (const QString &name : names) {
            QAction *action = window.action(name);
            QVERIFY2(action, qPrintable(name));
            // The expected access comes from the command table's rule, so the window is checked
            // twice: against the table here, and against the written-out letters after the loop. A
            // table and a window that are wrong in the same way still fail the second check.
            const Access access = Access_For(Find_Command(name)->rule, level);
            QVERIFY2(action->isVisible() == (access != Access::Hidden), qPrintable(name));
            // "S" says that the level does not grey the command. It does not say that the action
            // is enabled, because a command that depends on a record can still be waiting for its
            // screen.
            seen += !action->isVisible() ? QLatin1Char('H') : access == Access::Greyed ? QLatin1Char('G') : QLatin1Char('S');
            if (access == Access::Greyed)
                QVERIFY2(!action->isEnabled(), qPrintable(name));
        }
        QCOMPARE(seen, expected);
        QCOMPARE(window.panel(2)->text(), QStringLiteral(" Current user: CLERK "));
        // The right to run a command is asked for separately from what the menu shows: the
        // defaults command is for level 0, while the imputed rate is open to all four levels
        // tested.
        QCOMPARE(Command_Allowed(QStringLiteral("mnuConfigDefault"), level), level == 0);
        QCOMPARE(Command_Allowed(QStringLiteral("mnuFileImputed"), level), true);
    }

    // A lower level's hidden items come back for a higher level: nothing carries over.
    void changeToHigherLevelStartsClean()
    {
        SessionFixture fixture;
        g_intUserLevel = 2;
        frmMDI window;
        window.Set_Security();
        QVERIFY(!window.action(QStringLiteral("mnuExport"))->isVisible());
        g_intUserLevel = 0;
        // The same window goes through Set_Security a second time. The call therefore has to show
        // what the first one hid, not just hide more.
        window.Set_Security();
        for (const char *name : {"mnuExport", "mnuApplicantSub5", "mnuReportSub15", "mnuConfig"})
            QVERIFY2(window.action(QLatin1String(name))->isVisible(), name);
        // A record-dependent command stays greyed until its screen allows it.
        QVERIFY(!window.action(QStringLiteral("mnuApplicantSub5"))->isEnabled());
    }

    // The fixture leaves the level at 0, so this is the Administrator's view with no screen open.
    // These commands need no record from a screen and have to be usable at once, unlike
    // mnuApplicantSub5 in the test before.
    void commandsWithTheirScreenAreEnabled()
    {
        SessionFixture fixture;
        frmMDI window;
        window.Set_Security();
        QVERIFY(window.action(QStringLiteral("mnuExportSub3"))->isEnabled());
        QVERIFY(window.action(QStringLiteral("mnuExportSub4"))->isEnabled());
        QVERIFY(window.action(QStringLiteral("mnuFileArrears"))->isEnabled());
        QVERIFY(window.action(QStringLiteral("mnuFileImputed"))->isEnabled());
        QVERIFY(window.action(QStringLiteral("mnuHelpSub4"))->isEnabled());
    }

    void loadAsksForDefaultsWithoutAccountingMethod_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("asks");
        // -1 stands for a method not chosen yet; 0 and 1 are both valid choices, so 0 must not be
        // taken for "missing".
        QTest::newRow("no method yet") << -1 << true;
        QTest::newRow("accrual") << 0 << false;
        QTest::newRow("cash") << 1 << false;
    }
    void loadAsksForDefaultsWithoutAccountingMethod()
    {
        QFETCH(int, method);
        QFETCH(bool, asks);
        SessionFixture fixture;
        // Written through the fixture's own connection before the program connects, so that the
        // load finds the value already there.
        fixture.database.connection().execute(QStringLiteral("UPDATE [Defaults] SET [G_AccMethod]=?;"), {method}, nullptr);
        QVERIFY(fixture.connect());
        QVERIFY(signOnSession());
        frmMDI window;
        window.MDIForm_Load();
        QCOMPARE(fixture.dialogs.titles().contains(QStringLiteral("Set Program Defaults")), asks);
        // The steps are compared in order. When the defaults dialog is shown, Get_Defaults appears
        // twice: once to find out that the method is missing, and once more after the dialog to
        // pick up what it may have stored.
        QStringList order = {"Set_Security", "Get_Defaults"};
        if (asks)
            order << "Show_Defaults" << "Get_Defaults";
        order << "Get_MSDeductible" << "ChargeRevenueAccounts" << "Get_Scales" << "Check_RentsDoneFiscalYears"
              << "Record commands" << "Export items";
        QCOMPARE(window.loadSteps(), order);
        // Without an accounting method this export item is hidden, while mnuExportSub3 stays
        // visible in all three rows.
        QCOMPARE(window.action(QStringLiteral("mnuExportSub0"))->isVisible(), !asks);
        QVERIFY(window.action(QStringLiteral("mnuExportSub3"))->isVisible());
        // The fallback is -2 because -1 is a real value here; with -1 as the fallback, a missing
        // value would pass for the "no method yet" row.
        QCOMPARE(Defaults_AccMethod().value_or(-2), method);
        QCOMPARE(window.windowTitle(), QStringLiteral("Tenmora"));
    }

    void fiscalYearsAboveTheLatestAreAdded_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("expected");
        // The years follow the current date, so the rows hold in any year the test is run.
        const int year = QDate::currentDate().year();
        const QString last = QString::number(year - 1), now = QString::number(year), next = QString::number(year + 1);
        // With nothing stored, all the active years are added: last, this and next. Once this year
        // is stored, only next year lies above the latest. In the third row last year is missing
        // too, but it lies below the latest and stays missing.
        QTest::newRow("empty table") << QStringList{} << QStringList{last, now, next};
        QTest::newRow("latest is this year") << QStringList{now} << QStringList{now, next};
        QTest::newRow("gap below the latest stays") << QStringList{now, next} << QStringList{now, next};
    }
    void fiscalYearsAboveTheLatestAreAdded()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, expected);
        SessionFixture fixture;
        // An inactive year is never added.
        QVERIFY(fixture.company.setup().addFiscalYear(QDate::currentDate().year() + 2, false));
        // The stored years go in before the check runs; the empty row skips the loop and leaves
        // the table empty.
        for (const QString &year : stored)
            fixture.database.connection().execute(QStringLiteral("INSERT INTO [RentsDone] ([PMYear]) VALUES (?);"), {year}, nullptr);
        QVERIFY(fixture.connect());
        QVERIFY(signOnSession());
        Check_RentsDoneFiscalYears();
        // The inactive year, two years ahead, is in none of the expected lists, so adding it would
        // fail every row.
        QCOMPARE(years(fixture.database.connection()), expected);
        QCOMPARE(fixture.dialogs.count(), 0);
    }

    // A database failure of the fiscal-year check once showed the database box, not the
    // accounting box that all of its failures use.
    void fiscalYearDatabaseFailureShowedTheDatabaseBox()
    {
        SessionFixture fixture;
        QVERIFY(fixture.connect());
        QVERIFY(signOnSession());
        // Dropping the table through the program's own connection makes the check's access to it
        // fail while the connection itself still works.
        QVERIFY(g_cnnDatabase->execute(QStringLiteral("DROP TABLE [RentsDone];"), {}, nullptr));
        Check_RentsDoneFiscalYears();
        // Exactly one box is expected, with the title of the accounting failures, and its text has
        // to name the procedure that failed.
        QCOMPARE(fixture.dialogs.titles(), QStringList{QStringLiteral("Tenmora Error")});
        QVERIFY(fixture.dialogs.last().text.contains(QStringLiteral("frmMDI.Check_RentsDoneFiscalYears")));
        // The reported error must not stay behind in the connection's error list.
        QVERIFY(g_cnnDatabase->errors().isEmpty());
    }

    void fiscalYearsAddedOnceByTwoWorkstations_data() { TestDatabase::addBackendData(); }
    // Two workstations starting together: the second finds the years already there.
    void fiscalYearsAddedOnceByTwoWorkstations()
    {
        // The check works on g_cnnDatabase, so a second workstation is played by swapping another
        // connection into that global. The two runs come one after the other, and a third
        // connection reads the result from outside.
        QFETCH(QString, backend);
        SessionFixture fixture(backend);
        QVERIFY2(fixture.database.isValid(), qPrintable(fixture.database.problem()));
        QVERIFY(fixture.connect());
        QVERIFY(signOnSession());
        data::Connection other;
        QVERIFY(fixture.database.openAnother(other));
        // The first connection is set aside but stays open, as it would on a workstation that
        // started earlier.
        std::unique_ptr<data::Connection> first = std::move(g_cnnDatabase);
        g_cnnDatabase = std::make_unique<data::Connection>();
        QVERIFY(fixture.database.openAnother(*g_cnnDatabase));
        Check_RentsDoneFiscalYears();
        // Putting the first connection back destroys the second. The next run then has to find the
        // years that the other connection wrote.
        g_cnnDatabase = std::move(first);
        Check_RentsDoneFiscalYears();
        // Last, this and next year, once each; a second insertion would give more than three rows.
        QCOMPARE(years(other).size(), 3);
        QCOMPARE(fixture.dialogs.count(), 0);
    }

    void imputedRate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("box");
        // An empty box name means that nothing is shown after the input box. The refused rows
        // expect 3, which is the rate set before the command runs.
        QTest::newRow("plain") << "5.5" << 5.5 << "";
        QTest::newRow("with percent") << "7 %" << 7.0 << "";
        // Too high a rate is cut to 100 without a message, whereas a negative one is refused with
        // a message.
        QTest::newRow("above 100") << "150" << 100.0 << "";
        QTest::newRow("negative") << "-1" << 3.0 << "Invalid Input";
        QTest::newRow("not a number") << "five" << 3.0 << "Invalid Input";
        // Text-to-number conversions commonly accept "nan" and "inf" as numbers, so a failed
        // conversion is not enough to catch them; these rows expect them to be refused like any
        // other wrong text.
        QTest::newRow("nan") << "nan" << 3.0 << "Invalid Input";
        QTest::newRow("inf") << "inf" << 3.0 << "Invalid Input";
        QTest::newRow("nan with percent") << "NaN %" << 3.0 << "Invalid Input";
        // Blank input leaves the rate alone and raises no message.
        QTest::newRow("empty") << "  " << 3.0 << "";
    }
    void imputedRate()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, box);
        SessionFixture fixture;
        fixture.database.connection().execute(QStringLiteral("UPDATE [Defaults] SET [G_Imputed]=3;"));
        QVERIFY(fixture.connect());
        Get_Defaults();
        frmMDI window;
        window.Set_Security();
        // Queued before the command, because the input box takes its text while runCommand is
        // still running.
        fixture.dialogs.type(typed);
        window.runCommand(QStringLiteral("mnuFileImputed"));
        QCOMPARE(fixture.dialogs.shown().first().defaultText, QStringLiteral("3"));
        data::Recordset row = fixture.database.connection().query(QStringLiteral("SELECT [G_Imputed] FROM [Defaults];"));
        QCOMPARE(row.field(QStringLiteral("G_Imputed")).toDouble(), stored);
        // The table and the copy in g_rsDefaults have to agree, or the program would go on with
        // the old rate until the defaults are read again.
        QCOMPARE(g_rsDefaults.field(QStringLiteral("G_Imputed")).toDouble(), stored);
        // The first dialog is the input box itself, so a message exists only when the count is
        // above one. "7 %" gives one dialog and an empty title; "-1" gives two, the last being
        // "Invalid Input".
        QCOMPARE(fixture.dialogs.count() > 1 ? fixture.dialogs.last().title : QString(), box);
    }

    void resetFinderDefaultsWritesEverySetting()
    {
        SessionFixture fixture;
        // Starts from a value other than the default, so that the -1 below proves it was
        // overwritten.
        UserSettings::setValue(QStringLiteral("Finder"), QStringLiteral("PaymDesc"), QStringLiteral("3"));
        frmMDI window;
        window.Set_Security();
        window.runCommand(QStringLiteral("mnufinderReset"));
        QCOMPARE(UserSettings::value(QStringLiteral("Finder"), QStringLiteral("PaymDesc")), QStringLiteral("-1"));
        QCOMPARE(UserSettings::value(QStringLiteral("Finder"), QStringLiteral("TentStat")), QStringLiteral("0"));
        QCOMPARE(UserSettings::value(QStringLiteral("AutoFind"), QStringLiteral("MSAutoSize")), QStringLiteral("0"));
        QCOMPARE(fixture.dialogs.count(), 0);
    }

    void toolbarHint_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<QString>("hint");
        QTest::newRow("first button") << 5 << "Properties";
        QTest::newRow("border: the later button") << 20 << "Units";
        QTest::newRow("separator clears") << 45 << "";
        QTest::newRow("after a zero-width button") << 50 << "Tenants";
        QTest::newRow("beyond the last") << 500 << "";
    }
    void toolbarHint()
    {
        QFETCH(int, x);
        QFETCH(QString, hint);
        // The widths add up from the left: Properties covers 0 to 20, Units 20 to 40, the
        // separator 40 to 46, the zero-width button sits at 46, and Tenants runs from 46 to 66. So
        // 20 touches two buttons and the later one wins, 45 falls on the separator and gives no
        // hint, 50 falls on Tenants, and 500 is past the end.
        const std::vector<HintButton> buttons = {{20, "Properties"}, {20, "Units"}, {6, ""}, {0, "Hidden"}, {20, "Tenants"}};
        QCOMPARE(Toolbar_Hint(buttons, x), hint);
        QCOMPARE(Toolbar_Command(QStringLiteral("Move")), QStringLiteral("mnuTenantSub10"));
        // An unknown button key gives an empty command name, not some default command.
        QVERIFY(Toolbar_Command(QStringLiteral("Nothing")).isEmpty());
    }

    void statusPanelOneShowsHints()
    {
        SessionFixture fixture;
        frmMDI window;
        window.Set_Security();
        window.show();
        // The toolbar buttons get their final places once the window is laid out and shown; the
        // positions used below depend on that.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStatusTipEvent tip(QStringLiteral("Saves the tenant."));
        // sendEvent delivers at once, so the panel can be checked on the next line.
        QApplication::sendEvent(&window, &tip);
        QCOMPARE(window.panel(1)->text(), QStringLiteral("Saves the tenant."));
        QToolBar *toolbar = window.toolbar();
        QWidget *units = toolbar->widgetForAction(toolbar->findChild<QAction *>(QStringLiteral("tlbUnit")));
        window.tlbMDI_MouseMove(units->geometry().center().x());
        QCOMPARE(window.panel(1)->text(), QStringLiteral("Units"));
        // Close to the right edge, past the last button: the "Units" hint from before has to be
        // cleared, not left standing.
        window.tlbMDI_MouseMove(toolbar->width() - 2);
        QCOMPARE(window.panel(1)->text(), QString());
    }

    void changeOfUserSwapsEverythingOrNothing()
    {
        SessionFixture fixture;
        fixture.addUser(QStringLiteral("CLERK"), QStringLiteral("CLERK-1"), 2);
        const qint32 tester = fixture.addUser(AccountingTestCompany::userId(), AccountingTestCompany::password(), 0);
        QVERIFY(fixture.connect());
        QVERIFY(signOnSession());
        g_strLogin = QStringLiteral("CLERK");
        g_intUserLevel = 2;
        auto *window = new frmMDI;
        window->Set_Security();
        auto *other = new QWidget;
        window->mdiArea()->addSubWindow(other)->show();

        // A wrong password has to leave everything as it was, including the open child window.
        QCOMPARE(Change_User(AccountingTestCompany::userId(), QStringLiteral("wrong")), UserChange::WrongPassword);
        QCOMPARE(g_strLogin, QStringLiteral("CLERK"));
        QCOMPARE(window->mdiArea()->subWindowList().size(), 1);

        QCOMPARE(Change_User(AccountingTestCompany::userId(), AccountingTestCompany::password()), UserChange::Changed);
        QCOMPARE(g_strLogin, AccountingTestCompany::userId());
        QCOMPARE(g_lngUserID, tester);
        QCOMPARE(g_intUserLevel, 0);
        QVERIFY(window->action(QStringLiteral("mnuConfig"))->isVisible());
        QCOMPARE(window->panel(2)->text(), QStringLiteral(" Current user: TESTER "));
        // Waits with the event loop running, because closed windows may be deleted later than the
        // call that closes them.
        QTRY_COMPARE(window->mdiArea()->subWindowList().size(), 0);
    }

    // A screen whose save question is answered Cancel stays open, and then the user stays too:
    // the screen keeps working with the session and login it was opened with.
    void changeOfUserCancelledOnAScreenKeepsTheUser_data() { TestDatabase::addBackendData(); }
    // The test goes through one screen twice: first its save question is cancelled and the user,
    // session and window have to stay exactly as they were, then the edit is saved and the same
    // change of user goes through.
    void changeOfUserCancelledOnAScreenKeepsTheUser()
    {
        QFETCH(QString, backend);
        SessionFixture fixture(backend);
        QVERIFY(fixture.database.isValid());
        const auto [clerk, tester] = clerkAndTester(fixture);
        data::Connection &conn = fixture.database.connection();
        // Written before clerkAtMainWindow, which reads the defaults once into the program's copy.
        dbtest::exec(conn, QStringLiteral("UPDATE [Defaults] SET [A_Mapping]=1 WHERE [ID]=1;"));
        const qint32 applicantId = dbtest::applicant(conn, QStringLiteral("A0001"),
                                                     dbtest::contact(conn, QStringLiteral("Smith"), QStringLiteral("Ann")));
        // The date carries no time of day, and the time is stored on the zero day of OLE
        // Automation dates.
        dbtest::exec(conn, QStringLiteral("UPDATE [Applicant] SET [AccpacID]='T-1', [AppDate]=?, [AppTime]=? WHERE [ID]=?;"),
                     {QDateTime(QDate(2026, 3, 2), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(10, 30)), applicantId});
        frmMDI *window = clerkAtMainWindow(fixture, clerk);
        QVERIFY(window);
        // Kept to compare addresses later: after the cancelled change, the very same session
        // object has to be in place, not a new one for the same user.
        accounting::xapiSession *clerkSession = g_objSession.get();
        // The report library was used, so it holds the session of its last call.
        Report &library = *(g_objReport = std::make_unique<Report>());
        library.Open_Reports(g_objSession.get(), g_cnnDatabase.get(), 1, false, 2, 0, clerk);

        // The QPointer turns null when the screen is deleted, which is how the test sees whether
        // it survived.
        QPointer<applicants::frmApplicant> screen = applicants::Show_ApplicantScreen();
        QVERIFY(screen);
        screen->Get_AplicantInfo(applicantId);
        auto *lastName = screen->findChild<QLineEdit *>(QStringLiteral("txtLastName"));
        lastName->setFocus();
        // Typing goes to the end of the loaded name, so "Smith" becomes "SmithSmyth". This unsaved
        // edit is what makes the screen ask its question when it is told to close.
        QTest::keyClicks(lastName, QStringLiteral("Smyth"));

        fixture.dialogs.answer(Dialogs::Answer::Cancel);
        QCOMPARE(Change_User(AccountingTestCompany::userId(), AccountingTestCompany::password()), UserChange::Kept);
        QCOMPARE(fixture.dialogs.titles(), QStringList{QStringLiteral("Save Changes")});
        QVERIFY(screen);
        QCOMPARE(lastName->text(), QStringLiteral("SmithSmyth"));
        QCOMPARE(g_strLogin, QStringLiteral("CLERK"));
        QCOMPARE(g_intUserLevel, 2);
        QCOMPARE(g_lngUserID, clerk);
        QCOMPARE(g_objSession.get(), clerkSession);
        QVERIFY(clerkSession->isSignedOn());
        QVERIFY(!window->action(QStringLiteral("mnuConfig"))->isVisible());
        QCOMPARE(fixture.programEnds, 0);

        // The screen still works with the session it holds, and saves under the user still signed on.
        fixture.dialogs.clear();
        screen->qvbInvoices_Click();
        QCOMPARE(fixture.programEnds, 0);
        // Saving stamps the record with the current login, so MaintainedBy shows that CLERK is
        // still the user after the cancelled change. It also leaves the screen with nothing to ask
        // about next time.
        QVERIFY(screen->qvbSave_Click());
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [MaintainedBy] FROM [Applicant] WHERE [ID]=?;"), {applicantId})
                     .toString().trimmed(),
                 QStringLiteral("CLERK"));

        // Asked again with nothing unsaved, the change goes through and the screen goes.
        fixture.dialogs.clear();
        QCOMPARE(Change_User(AccountingTestCompany::userId(), AccountingTestCompany::password()), UserChange::Changed);
        QTRY_VERIFY(!screen);
        QCOMPARE(g_lngUserID, tester);
        QVERIFY(g_objSession.get() != clerkSession || g_objSession->userId() == AccountingTestCompany::userId());
        // Nothing the report library holds is the session that went.
        QVERIFY(modReport::m_objSession == nullptr || modReport::m_objSession == g_objSession.get());
        QCOMPARE(fixture.programEnds, 0);
    }

    // The report selector stayed open after a change of user with no connection behind it, so
    // every report from it failed, and the leaving user's previews stayed for the next user.
    void reportWindowsGoWithTheUser_data() { TestDatabase::addBackendData(); }
    void reportWindowsGoWithTheUser()
    {
        QFETCH(QString, backend);
        SessionFixture fixture(backend);
        QVERIFY(fixture.database.isValid());
        const auto [clerk, tester] = clerkAndTester(fixture);
        data::Connection &conn = fixture.database.connection();
        // One property with one unit, so that the Unit List has something to show.
        dbtest::unit(conn, dbtest::property(conn, QStringLiteral("P-1")), QStringLiteral("101"));
        // The report layouts are taken from the source tree, whose place comes from the
        // environment of the test run.
        MachineRegistry::write(QLatin1String(MachineRegistry::ProgramKey), QStringLiteral("ReportFolder"),
                               QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports")));
        QTemporaryDir printed;
        // The provider is shared by the whole process, so it is set here for this test and taken
        // back at the end.
        reportengine::Printers::setProvider(std::make_shared<FilePrinters>(printed.path()));
        // Undoes the suppression switched on by the fixture, because this test looks at the report
        // library's own windows.
        LibraryCalls::Suppress_LibraryDialogs(false);
        frmMDI *window = clerkAtMainWindow(fixture, clerk);
        QVERIFY(window);
        accounting::xapiSession *clerkSession = g_objSession.get();

        QVERIFY(previewUnitList(*window));
        window->runCommand(QStringLiteral("mnuReportSub21"));
        // One window of each kind is open before the change, so the checks further down cover the
        // selector, a preview and the settings dialog together.
        QCOMPARE(reportWindows(), (QStringList{"frmExport", "frmReport", "frmViewer"}));
        QCOMPARE(fixture.dialogs.count(), 0);

        // A screen kept open keeps the user, and the report windows work on as before.
        auto *kept = new KeptScreen;
        window->mdiArea()->addSubWindow(kept)->show();
        QCOMPARE(Change_User(AccountingTestCompany::userId(), AccountingTestCompany::password()), UserChange::Kept);
        QCOMPARE(g_lngUserID, clerk);
        QCOMPARE(reportWindows(), (QStringList{"frmExport", "frmReport", "frmViewer"}));
        // A second preview has to open beside the first. That proves the library still has a
        // working session and connection after the refused change.
        QVERIFY(previewUnitList(*window));
        QCOMPARE(modReport::m_objSession, clerkSession);
        QCOMPARE(fixture.dialogs.count(), 0);

        // Once every screen goes, the report windows go with them: only the main window is open.
        kept->keep = false;
        QCOMPARE(Change_User(AccountingTestCompany::userId(), AccountingTestCompany::password()), UserChange::Changed);
        QCOMPARE(g_lngUserID, tester);
        // Checked at once, without waiting: the report windows have to be gone by the time
        // Change_User returns.
        QCOMPARE(reportWindows(), QStringList());
        QVERIFY(!frmReport::instance());
        QVERIFY(modReport::Preview_Windows().isEmpty());
        QTRY_COMPARE(window->mdiArea()->subWindowList().size(), 0);

        // A report chosen afterwards works on the new user's session, connection and settings.
        QVERIFY(previewUnitList(*window));
        QCOMPARE(fixture.dialogs.count(), 0);
        // The library has to have been handed the new user's objects. The session, connection,
        // user ID and level are checked one by one, since a leftover in any of them would mix two
        // users.
        QCOMPARE(modReport::m_objSession, g_objSession.get());
        QVERIFY(g_objSession->isSignedOn());
        QCOMPARE(modReport::m_cnnDatabase, g_cnnDatabase.get());
        QCOMPARE(modReport::m_lngUserID, tester);
        QCOMPARE(modReport::m_intSecurity, 0);
        QCOMPARE(fixture.programEnds, 0);
        reportengine::Printers::setProvider(nullptr);
    }

    // The Help window is the leaving user's too: after a change of user only the main window is
    // open. A change that a screen kept open refuses leaves it as it was.
    void helpGoesWithTheUser()
    {
        SessionFixture fixture;
        const auto [clerk, tester] = clerkAndTester(fixture);
        frmMDI *window = clerkAtMainWindow(fixture, clerk);
        QVERIFY(window);
        // Names the visible top-level windows other than the main one. The screen added later is a
        // child of the MDI area and so does not show up here.
        const auto otherWindows = [window] {
            QStringList open;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w != window && w->isVisible())
                    open << w->objectName();
            return open;
        };
        // With the browser reported as not opened, help comes up in the program's own window,
        // which is what this test needs. The replacement is taken back right after the command.
        HelpPages::setBrowserOpener([](const QUrl &) { return false; });
        window->runCommand(QStringLiteral("mnuHelpSub0"));
        HelpPages::setBrowserOpener(nullptr);
        QCOMPARE(otherWindows(), QStringList{QStringLiteral("frmHelp")});

        auto *kept = new KeptScreen;
        window->mdiArea()->addSubWindow(kept)->show();
        QCOMPARE(Change_User(AccountingTestCompany::userId(), AccountingTestCompany::password()), UserChange::Kept);
        QCOMPARE(otherWindows(), QStringList{QStringLiteral("frmHelp")});

        kept->keep = false;
        QCOMPARE(Change_User(AccountingTestCompany::userId(), AccountingTestCompany::password()), UserChange::Changed);
        QCOMPARE(g_lngUserID, tester);
        QCOMPARE(otherWindows(), QStringList());
        QVERIFY(window->isVisible());
        QCOMPARE(fixture.dialogs.count(), 0);
    }

    // A change sets the accounting package's user, then Users: afterwards both know only the new one.
    void passwordChangeSetsTheLedgerThenUsers()
    {
        SessionFixture fixture;
        fixture.addUser(AccountingTestCompany::userId(), AccountingTestCompany::password(), 0);
        QVERIFY(fixture.connect());
        QVERIFY(signOnSession());
        g_strLogin = AccountingTestCompany::userId();
        // The program keeps the password in upper case, so the test puts it into the global in
        // that form.
        g_strPassword = AccountingTestCompany::password().toUpper();
        // Typed in lower case on purpose: the checks below expect "NEW-PASS-2" in the global, in
        // the Users hash and in the accounting package.
        QVERIFY(Change_Password(QStringLiteral("new-pass-2")));
        QCOMPARE(g_strPassword, QStringLiteral("NEW-PASS-2"));
        QVERIFY(PasswordHash::verifyUser(fixture.userValue(g_strLogin, QStringLiteral("Password")).toString(),
                                         QStringLiteral("NEW-PASS-2")));
        // A separate session object is used, so the trial sign-ons do not disturb the program's
        // own session.
        accounting::xapiSession ledger;
        QVERIFY(!Accpac_SignOn(ledger, g_strLogin, AccountingTestCompany::password(), fixture.company.companyId()));
        QVERIFY(Accpac_SignOn(ledger, g_strLogin, QStringLiteral("NEW-PASS-2"), fixture.company.companyId()));
        QCOMPARE(fixture.dialogs.count(), 0);
    }

    // When Users cannot take the new password, the accounting package gets the old one back.
    void passwordChangeUsersRefusedKeepsTheOldPasswordInBoth()
    {
        SessionFixture fixture;
        QVERIFY(fixture.connect());
        QVERIFY(signOnSession());
        // Another workstation removed this user's row.
        g_strLogin = AccountingTestCompany::userId();
        // No Users row is added for this login, so the second half of the change has nothing to
        // update and the first half has to be undone.
        g_strPassword = AccountingTestCompany::password().toUpper();
        QVERIFY(!Change_Password(QStringLiteral("NEW-PASS-2")));
        QCOMPARE(g_strPassword, AccountingTestCompany::password().toUpper());
        QCOMPARE(fixture.dialogs.count(), 1);
        accounting::xapiSession ledger;
        // Both directions are checked: the new password must not work in the accounting package,
        // and the old one must work again.
        QVERIFY(!Accpac_SignOn(ledger, g_strLogin, QStringLiteral("NEW-PASS-2"), fixture.company.companyId()));
        QVERIFY(Accpac_SignOn(ledger, g_strLogin, AccountingTestCompany::password(), fixture.company.companyId()));
    }

    // A user made in Security whom the accounting company does not know is refused like any
    // sign-on: the box, and the current user stays. The program goes on.
    void changeToUserUnknownToTheLedgerIsRefused()
    {
        SessionFixture fixture;
        fixture.addUser(QStringLiteral("CLERK"), QStringLiteral("CLERK-1"), 2);
        fixture.addUser(AccountingTestCompany::userId(), AccountingTestCompany::password(), 0);
        QVERIFY(fixture.connect());
        QVERIFY(signOnSession());
        g_strLogin = AccountingTestCompany::userId();
        g_intUserLevel = 0;
        auto *window = new frmMDI;
        window->Set_Security();
        window->mdiArea()->addSubWindow(new QWidget)->show();

        // The result tells where the change stopped: a password that did not match Users would
        // give WrongPassword, while Refused comes from the accounting sign-on after that. The
        // password is typed in lower case and still passes the first check.
        QCOMPARE(Change_User(QStringLiteral("CLERK"), QStringLiteral("clerk-1")), UserChange::Refused);
        QCOMPARE(fixture.programEnds, 0);
        QCOMPARE(fixture.dialogs.titles(), QStringList{QStringLiteral("Accounting Connection Error")});
        QCOMPARE(g_strLogin, AccountingTestCompany::userId());
        QCOMPARE(g_intUserLevel, 0);
        // The session of the current user must still be there and signed on after the failed
        // attempt.
        QVERIFY(g_objSession && g_objSession->isSignedOn());
        QCOMPARE(window->mdiArea()->subWindowList().size(), 1);
    }

    // Only an accounting company that cannot be reached any more ends the program.
    void changeOfUserWithTheLedgerGoneIsFatal()
    {
        SessionFixture fixture;
        fixture.addUser(AccountingTestCompany::userId(), AccountingTestCompany::password(), 0);
        QVERIFY(fixture.connect());
        QVERIFY(signOnSession());
        g_strLogin = AccountingTestCompany::userId();
        // Removing the company's file while the program is signed on makes the accounting company
        // unreachable for the next sign-on.
        QVERIFY(QFile::remove(accounting::LedgerStore::companyFile(fixture.company.companyId())));
        QCOMPARE(Change_User(AccountingTestCompany::userId(), AccountingTestCompany::password()), UserChange::Failed);
        QCOMPARE(fixture.dialogs.titles(), QStringList{QStringLiteral("Fatal Connection Error")});
        // The fixture replaces the end of the program with a counter, so the test goes on and can
        // see that the end was asked for once.
        QCOMPARE(fixture.programEnds, 1);
    }

    // The session and the connection are given back before the run ends, and every window closes.
    void shutdownReleasesEverythingThenEnds()
    {
        SessionFixture fixture;
        QVERIFY(fixture.connect());
        QVERIFY(signOnSession());
        auto *window = new frmMDI;
        window->show();
        auto *other = new QWidget;
        other->show();
        bool releasedFirst = false;
        // Replaces the fixture's counter with a look at the state at the very moment the program
        // would end. The flag starts as false, so the test also fails when the end is not reached
        // at all.
        setProgramEnd([&] { releasedFirst = !g_objSession && !g_cnnDatabase && !other->isVisible(); });
        // Closing the main window sets off the whole shutdown, including the closing of the
        // separate window that does not belong to it.
        window->close();
        QVERIFY(releasedFirst);
        QVERIFY(g_blnQuietUnload);
    }
};

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included here, after the class.
TENMORA_TEST(TestMainWindow)
#include "tst_mainwindow.moc"
