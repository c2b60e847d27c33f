/*
 * Drives the main window's Tenants menu as a user would and checks both the screen and the rows
 * left in the database. Each test seeds its data through the fixture's connection, then connects
 * the program, loads and shows the main window, and opens the tenant screen with a menu command
 * before it touches a widget there. The program's state lives in globals such as g_lngUserID,
 * g_intUserLevel and g_cnnDatabase, so these are ready before the window loads. The fixture
 * collects the dialogs, which lets a step fail on a message nobody expected.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/finder-own/FinderDialogDriver.h"
#include "tests/properties/PropertyTestSupport.h"
#include "tests/session/SessionFixture.h"
#include "tests/tenants/TenantTestSupport.h"

#include "program/rules/modAccpac.h"
#include "program/session/frmMDI.h"
#include "program/tenants/TenantScreenRules.h"
#include "program/household/ui/HouseholdPage.h"
#include "program/tenants/frmTenant.h"
#include "program/documents/frmDocument.h"
#include "platform/ui/FormKit.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

using namespace tenants;
using namespace tenanttest;

// The first scenario repeats for the backends its data function adds and needs an accounting
// session; the second runs on sqlite alone and signs on to no accounting company.
class TestTenantMenu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A new user opens Tenants, finds a tenant, edits and saves it and exports it to Accounting.
    void openFindEditSaveAndExport_data() { TestDatabase::addBackendData(); }
    void openFindEditSaveAndExport()
    {
        QFETCH(QString, backend);
        SessionFixture f(backend);
        // QFAIL returns from the slot, so nothing below runs without a usable database.
        if (!f.database.isValid())
            QFAIL(qPrintable(f.database.problem()));
        data::Connection &db = f.database.connection();
        // Written before the program connects, so that the start-up and the later export both find
        // these settings in place.
        db.execute(QStringLiteral("UPDATE [Defaults] SET [G_AccMethod]=0, [G_DateFormat]=4, [T_APGroupCode]='RES', "
                                  "[T_APAccountSet]='TENANT', [T_APTermsCode]='NET30', [T_APTaxGroup]='RESIDENT';"));
        const Home h = home(db, QStringLiteral("P1"), QStringLiteral("101"));
        const Tenancy t = addTenancy(db, h.unitId, QStringLiteral("T0101"), QStringLiteral("Ruiz"), QStringLiteral("Eva"));
        // The unit's scale proposes 700.00: a rent of 0.00 is never put into a schedule.
        db.execute(QStringLiteral("UPDATE [Unit] SET [PScale]=7000000;"));
        // The program user is created with the accounting company's own login, the same one the
        // sign-on below uses.
        g_lngUserID = f.addUser(AccountingTestCompany::userId(), AccountingTestCompany::password(), 0);
        QVERIFY(f.connect());
        // The session object must exist first, because Accpac_SignOn is handed a reference to it.
        g_objSession = std::make_unique<accounting::xapiSession>();
        QVERIFY(Accpac_SignOn(*g_objSession, AccountingTestCompany::userId(), AccountingTestCompany::password(),
                              f.company.companyId()));
        g_strLogin = AccountingTestCompany::userId();
        g_intUserLevel = 0;
        // From here on the checks read through the program's own connection, which may be
        // dereferenced only once connect() has succeeded.
        data::Connection &conn = *g_cnnDatabase;
        auto *main = new frmMDI;
        main->MDIForm_Load();
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main));
        // With no tenant open there is nothing to export; the command becomes available after the
        // finder has picked one.
        QVERIFY(!main->action(QStringLiteral("mnuTenantSub5"))->isEnabled());

        main->runCommand(QStringLiteral("mnuTenantSub0"));
        auto *screen = main->mdiArea()->findChild<frmTenant *>();
        QVERIFY(screen);
        QCOMPARE(screen->tree()->topLevelItemCount(), 1);

        // The choice is arranged before the command runs, since the checks follow directly after
        // runCommand and expect the tenant to be loaded by then.
        finderdriver::whenOpen([](frmVUVorevu *finder) { finderdriver::choose(finder, 0); });
        main->runCommand(QStringLiteral("mnuTenantSub1"));
        QCOMPARE(screen->record().Tenant_ID, t.tenantId);
        QCOMPARE(child<QLineEdit>(*screen, QStringLiteral("txtJumpTo"))->text(), QStringLiteral("T0101"));
        QVERIFY(main->action(QStringLiteral("mnuTenantSub5"))->isEnabled());

        // Eva becomes Eve, and the result is read back with SQL, so a change that reached only the
        // screen would not pass.
        proptest::type(child(*screen, QStringLiteral("txtFirst")), QStringLiteral("Eve"));
        child<QAbstractButton>(*screen, QStringLiteral("qvbSave"))->click();
        // The message argument may be evaluated even when the condition holds, so count() is
        // tested again before first() is called on a list that can be empty.
        QVERIFY2(f.dialogs.count() == 0, qPrintable(f.dialogs.count() ? f.dialogs.shown().first().text : QString()));
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [FirstName] FROM [Contact] WHERE [ID]=?"), {t.contactId}).toString(),
                 QStringLiteral("Eve"));

        main->runCommand(QStringLiteral("mnuTenantSub5"));
        QVERIFY2(f.dialogs.count() == 0, qPrintable(f.dialogs.count() ? f.dialogs.shown().first().text : QString()));
        // A finished export shows in four places: the stored flag, the number known to accounting,
        // the greyed command and the hidden label.
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [Exported] FROM [Tenant] WHERE [ID]=?"), {t.tenantId}).toInt(), 1);
        QVERIFY(Check_APCustNumber(QStringLiteral("T0101")));
        QVERIFY(!main->action(QStringLiteral("mnuTenantSub5"))->isEnabled());
        QVERIFY(!child<QLabel>(*screen, QStringLiteral("lblExport"))->isVisible());

        // Tenants > "Recalculate Rent" puts the proposed rent into a schedule started today,
        // written with the save.
        QVERIFY(main->action(QStringLiteral("mnuTenantSub3"))->isEnabled());
        main->runCommand(QStringLiteral("mnuTenantSub3"));
        QVERIFY2(f.dialogs.count() == 0, qPrintable(f.dialogs.count() ? f.dialogs.shown().first().text : QString()));
        // The proposed rent is held on the screen only: the table has 0 rows before the save and 1
        // after it.
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [UnitRent] WHERE [Tenant_ID]=?"), {t.tenantId}).toInt(), 0);
        child<QAbstractButton>(*screen, QStringLiteral("qvbSave"))->click();
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [UnitRent] WHERE [Tenant_ID]=?"), {t.tenantId}).toInt(), 1);
        QCOMPARE(screen->rentSchedule().size(), 1);
        QCOMPARE(screen->rentSchedule().first().StartDate, QDate::currentDate());
        // The scale's raw 7000000 has four decimals, which makes 700.00.
        QCOMPARE(screen->rentSchedule().first().Rent, wholeUnits(700));
        // The household's past co-tenants are listed from the menu, and hidden again.
        const int person = dbtest::contact(conn, QStringLiteral("Ruiz"), QStringLiteral("Leo"));
        // The row goes straight into the table after the tenant was loaded, so the screen can
        // learn of it only by reading again.
        dbtest::insertRow(conn, QStringLiteral("CoApplicant"),
                          {{QStringLiteral("Applicant_ID"), t.applicantId}, {QStringLiteral("Contact_ID"), person},
                           {QStringLiteral("Dependant"), 0},
                           {QStringLiteral("MoveOut"), QDate::currentDate().addYears(-1)}});
        QVERIFY(main->action(QStringLiteral("mnuTenantSub7"))->isEnabled());
        QVERIFY(screen->householdPage()->members().coApplicants.isEmpty());
        // The same command works as a toggle: the list goes from 0 to 1 and back to 0, which shows
        // that the past member is filtered out and not merely unread.
        main->runCommand(QStringLiteral("mnuTenantSub7"));
        QCOMPARE(screen->householdPage()->members().coApplicants.size(), 1);
        main->runCommand(QStringLiteral("mnuTenantSub7"));
        QVERIFY(screen->householdPage()->members().coApplicants.isEmpty());
        main->runCommand(QStringLiteral("mnuTenantSub8"));
        // Leo is stored with Dependant 0, so the dependants list must stay empty even with its
        // past members asked for.
        QVERIFY(screen->householdPage()->members().dependants.isEmpty());

        // Closing greys the tenancy commands. The rent proposed for a household without
        // incomes is 0.00, no rent a save may keep: the close question is answered No.
        f.dialogs.answer(Dialogs::Answer::No);
        main->mdiArea()->closeAllSubWindows();
        // Lets work queued by the closing run before the menu states are read.
        QApplication::processEvents();
        QVERIFY(!main->action(QStringLiteral("mnuTenantSub3"))->isEnabled());
        QVERIFY(!main->action(QStringLiteral("mnuTenantSub7"))->isEnabled());
        delete main;
    }

    // A payment double-clicked on the Payments page opens the document details screen for the
    // tenant; closing it rebuilds the page, so a document stored meanwhile shows.
    void aLedgerDocumentDoubleClickedOpensItsDetails()
    {
        SessionFixture f(QStringLiteral("sqlite"));
        if (!f.database.isValid())
            QFAIL(qPrintable(f.database.problem()));
        data::Connection &db = f.database.connection();
        const Home h = home(db, QStringLiteral("P1"), QStringLiteral("101"));
        const Tenancy t = addTenancy(db, h.unitId, QStringLiteral("T0101"), QStringLiteral("Ruiz"), QStringLiteral("Eva"));
        // The payment's id is kept to prove that the details screen opens this very document.
        const int first = dbtest::payment(db, t.tenantId, h.unitId, QStringLiteral("RCP0101"), 10000);
        g_lngUserID = f.addUser(AccountingTestCompany::userId(), AccountingTestCompany::password(), 0);
        QVERIFY(f.connect());
        g_intUserLevel = 0;
        // Declared after the fixture, so the window is destroyed first, while the fixture still
        // exists.
        auto main = std::make_unique<frmMDI>();
        main->MDIForm_Load();
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        main->runCommand(QStringLiteral("mnuTenantSub0"));
        auto *screen = main->mdiArea()->findChild<frmTenant *>();
        QVERIFY(screen);
        // Loads the tenancy directly, without the finder; both ids are needed to name it.
        screen->Get_TenantInfo(t.tenantId, h.unitId);
        child<QTabWidget>(*screen, QStringLiteral("sstTenant"))->setCurrentIndex(5);
        child<QRadioButton>(*screen, QStringLiteral("optPay0"))->click();
        auto *payments = child<QTableWidget>(*screen, QStringLiteral("flgPayment"));
        QCOMPARE(payments->rowCount(), 1);

        // Emitting the signal does not move the current cell as a real double click would, so the
        // cell is set first.
        payments->setCurrentCell(0, 0);
        // A directly connected slot runs inside the emit, so the details window can be looked up
        // on the next line.
        Q_EMIT payments->cellDoubleClicked(0, 0);
        auto *details = main->mdiArea()->findChild<documents::frmDocument *>();
        QVERIFY(details);
        QCOMPARE(details->document().kind, documents::DocumentKind::Payment);
        QCOMPARE(details->document().id, first);
        QCOMPARE(details->callerCode(), int(documents::CallerTenant));

        // Stored while the details screen is still open; the table holds 1 row until the closing
        // rebuilds it with 2.
        dbtest::payment(*g_cnnDatabase, t.tenantId, h.unitId, QStringLiteral("RCP0102"), 5000);
        FormKit::closeWindow(*details);
        QApplication::processEvents();
        QCOMPARE(payments->rowCount(), 2);
        main->mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }
};

// The class has Q_OBJECT inside a .cpp file, so its generated moc source must be included after
// the class definition.
TENMORA_TEST(TestTenantMenu)
#include "tst_TenantMenu.moc"
