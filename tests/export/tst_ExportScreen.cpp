/*
 * Drives the export screens through the main window as a user would: it opens them by menu
 * command, chooses rows, exports, refreshes and prints, then checks the widgets, the database and
 * the ledger. ScreenFixture supplies the main window, database, test company and scripted dialogs,
 * and each test makes its own. Tests that change the Defaults table do so before the screen is
 * opened. Documents sent to the ledger need a customer there first, so the exporting tests add one
 * beforehand. Two small helpers watch what is painted on a label and what is handed to the report
 * library.
 */
#include "tests/export/ExportTestSupport.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/ChildWorkstation.h"
#include "tests/support/TestRegistry.h"

#include "platform/accounting/AccountingCompanySetup.h"
#include "platform/accounting/xapiView.h"
#include "platform/ui/FormKit.h"
#include "program/documents/frmCharge.h"
#include "program/documents/frmDocument.h"
#include "program/documents/frmPayment.h"
#include "program/export/frmExport.h"
#include "program/session/frmMDI.h"
#include "program/session/modDefaults.h"
#include "program/session/modGlobal.h"
#include "report/core/PrintProcedures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace ledgerexport;

namespace {

// Gives the open export screens in the order they were created, which is the default order of
// subWindowList, so last() is the newest. Callers use value(0) where there may be none: it then
// gives a null pointer that QVERIFY can catch.
QList<frmExport *> exportScreens(frmMDI &main)
{
    QList<frmExport *> screens;
    for (QMdiSubWindow *sub : main.mdiArea()->subWindowList()) {
        if (auto *screen = qobject_cast<frmExport *>(sub->widget()))
            screens << screen;
    }
    return screens;
}

// Two rents of 100.00 and 50.25 for one tenancy. The tests count on this order, with R-1 in row 0,
// and on the total of 150.25.
void addRents(data::Connection &c)
{
    const dbtest::Tenancy t = dbtest::sampleTenancy(c, QStringLiteral("77"));
    dbtest::rent(c, t.tenantId, t.unitId, "R-1", money("100.00").raw());
    dbtest::rent(c, t.tenantId, t.unitId, "R-2", money("50.25").raw());
}

// The texts a label showed each time it was painted.
struct PaintedTexts : QObject
{
    // The label is only watched, not owned. The filter is removed by QObject when this object is
    // destroyed, so it can live on the stack of a test.
    explicit PaintedTexts(QLabel *label) : m_label(label) { label->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The event arrives here before the label handles it, so the text kept is the one about to
        // be drawn. A text that is set and replaced without a paint in between never gets in.
        if (watched == m_label && event->type() == QEvent::Paint)
            texts << m_label->text();
        // Returning false passes the event on, so the label still paints itself.
        return false;
    }
    QLabel *m_label;
    QStringList texts;
};

// Takes a report library print procedure's place while it lives and keeps what it was handed.
struct PrintedBatches
{
    // The current procedure is copied before the body replaces it. The member order matters here:
    // procedure and kept are initialised as they are declared below.
    explicit PrintedBatches(const QString &name) : procedure(name), kept(modReport::Print_Procedure(name))
    {
        // The replacement captures this object, so the object has to stay where it is while the
        // replacement is installed. Nothing is printed; the call is copied into the list.
        modReport::Print_Procedure(name) = [this](modReport::PrintCall &call) { calls << call; };
    }
    // Puts the former procedure back. Without this the library would keep a function that points
    // to a destroyed object, and later tests would call it.
    ~PrintedBatches() { modReport::Print_Procedure(procedure) = kept; }
    QString procedure;
    modReport::PrintProcedure kept;
    QList<modReport::PrintCall> calls;
};

}

class TestExportScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyPickOpensItsOwnScreenOfTheFamily()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmMDI &main = f.mainWindow();
        // The same command twice must give two screens, not bring the first one to the front
        // again.
        main.runCommand("mnuExportSub0");
        main.runCommand("mnuExportSub0");
        main.runCommand("mnuExportSub2");
        const QList<frmExport *> screens = exportScreens(main);
        QCOMPARE(screens.size(), 3);
        QCOMPARE(screens[0]->windowTitle(), QStringLiteral("Export Rents to Accounting"));
        QCOMPARE(screens[1]->windowTitle(), QStringLiteral("Export Rents to Accounting"));
        QCOMPARE(screens[2]->windowTitle(), QStringLiteral("Export Credit Notes to Accounting"));
        QCOMPARE(screens[2]->findChild<QLabel *>("lblBatch")->text(), QStringLiteral("AR Invoice Batch"));
        // Credit notes have 11 columns, the payment list 12.
        QCOMPARE(screens[2]->findChild<QTableWidget *>("flgExport")->columnCount(), 11);
    }

    void aStandardUserNeitherOpensNorExports()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        addRents(f.connection());
        frmMDI &main = f.mainWindow();
        // The screen is opened before the level is lowered, because both paths are tested: opening
        // a new screen and exporting from one that is already open.
        main.runCommand("mnuExportSub0");
        frmExport *screen = exportScreens(main).value(0);
        QVERIFY(screen);
        // The user level is a global that other tests share, so it is kept here and put back after
        // the calls.
        const qint32 level = g_intUserLevel;
        g_intUserLevel = 2;
        QVERIFY(!Show_ExportScreen(ExportKind::Rents));
        // The rows are made ready first. Otherwise the export would have nothing to send and the
        // test would prove nothing about the user level.
        screen->findChild<QCheckBox *>("chkAll")->setChecked(true);
        screen->qvbExport_Click();
        g_intUserLevel = level;
        // Ready and not Exported or Failed: the press left the row alone. Batch ID 0 shows that no
        // batch was made, and the count of one that no second screen was opened.
        QCOMPARE(screen->list().status(0), RowStatus::Ready);
        QCOMPARE(screen->batch().batchId, 0);
        QCOMPARE(exportScreens(main).size(), 1);
    }

    void clicksOnThePictureColumnChooseRows()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        addRents(f.connection());
        frmMDI &main = f.mainWindow();
        main.runCommand("mnuExportSub0");
        frmExport *screen = exportScreens(main).value(0);
        QVERIFY(screen);
        auto *grid = screen->findChild<QTableWidget *>("flgExport");
        auto *all = screen->findChild<QCheckBox *>("chkAll");
        auto *exportButton = screen->findChild<QPushButton *>("qvbExport");
        auto *printButton = screen->findChild<QPushButton *>("qvbPrint");
        auto *ready = screen->findChild<QLabel *>("lblExport");
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("Don't Export"));
        // The total covers both rents although none is chosen yet: 100.00 + 50.25.
        QCOMPARE(screen->findChild<QLabel *>("lblTotal")->text(), money("150.25").toCurrencyString());
        QVERIFY(!exportButton->isEnabled());
        QVERIFY(!printButton->isEnabled());
        QVERIFY(!all->isChecked());

        // A click in any other column, here column 3, must not change the row's status. Only
        // column 0, which holds the picture, chooses.
        screen->flgExport_Click(0, 3);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("Don't Export"));
        QVERIFY(!exportButton->isEnabled());
        screen->flgExport_Click(0, 0);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("Ready to Export"));
        // The number of the row's picture is kept in the item's user data, where a test can read
        // it without comparing images. Ready is 1.
        QCOMPARE(grid->item(0, 0)->data(Qt::UserRole).toInt(), 1);
        QVERIFY(exportButton->isEnabled());
        QVERIFY(!all->isChecked());
        QCOMPARE(ready->text(), money("100.00").toCurrencyString());
        // Choosing the last row by clicking ticks "Select all items." and changes no other row.
        screen->flgExport_Click(1, 0);
        QVERIFY(all->isChecked());
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("Ready to Export"));
        QCOMPARE(ready->text(), money("150.25").toCurrencyString());
        // Clearing the box by hand does act on the rows: both go back to "Don't Export" and the
        // ready total to zero.
        all->setChecked(false);
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("Don't Export"));
        QVERIFY(!exportButton->isEnabled());
        QCOMPARE(ready->text(), Currency().toCurrencyString());
    }

    // The list is read without a turn of the event loop: its progress must be painted while it
    // is read, not only set, or the user never sees it.
    void theLoadingProgressIsPaintedWhileTheListIsRead()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        addRents(f.connection());
        frmMDI &main = f.mainWindow();
        // Hidden widgets get no paint events, so the window has to be shown and exposed before the
        // list is loaded.
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QLabel *panel = main.panel(1);
        QVERIFY(panel);
        // The watcher is attached before the command runs, because loading happens inside
        // runCommand and the text may be replaced by the time it returns.
        PaintedTexts painted(panel);
        main.runCommand("mnuExportSub0");
        QVERIFY2(painted.texts.contains(QStringLiteral("Fetching Rent: R-1...")), qPrintable(painted.texts.join('|')));
    }

    void aRefreshAsksFirstOnceABatchCanBePrinted()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        addRents(f.connection());
        frmMDI &main = f.mainWindow();
        main.runCommand("mnuExportSub0");
        frmExport *screen = exportScreens(main).value(0);
        QVERIFY(screen);
        screen->flgExport_Click(0, 0);
        // The button is enabled by hand to stand for a batch that can be printed. This saves
        // running a real export, as the question depends on the button alone.
        screen->findChild<QPushButton *>("qvbPrint")->setEnabled(true);
        f.dialogs().clear();
        // The answer has to be queued before the click, since the box is answered while
        // qvbRefresh_Click is still running.
        f.dialogs().answer(Dialogs::Answer::No);
        screen->qvbRefresh_Click();
        QCOMPARE(f.dialogs().count(), 1);
        QCOMPARE(f.dialogs().last().title, QStringLiteral("Confirm Form Refresh"));
        // The second button is the default, so that pressing Enter by mistake does not throw the
        // choice away.
        QCOMPARE(f.dialogs().last().defaultButton, 2);
        // After No the chosen row is still ready. After Yes the list is read again, so the choice
        // is gone and Print is disabled.
        QCOMPARE(screen->list().status(0), RowStatus::Ready);
        f.dialogs().answer(Dialogs::Answer::Yes);
        screen->qvbRefresh_Click();
        QCOMPARE(screen->list().status(0), RowStatus::DontExport);
        QVERIFY(!screen->findChild<QPushButton *>("qvbPrint")->isEnabled());
    }

    // Export is there only while a row is ready: off after a run that sent every row, also
    // with "Select all items." checked, and a press then makes no batch. A row that went out
    // shows the success sign.
    void exportIsOffOnceNoRowIsReady()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        data::Connection &c = f.connection();
        const dbtest::Tenancy t = ledgerTenancy(c, QStringLiteral("88"), QStringLiteral("T-88"));
        // The ledger has to know the customer under the tenant's ledger number T-88, or the rent
        // could not be exported.
        QVERIFY(f.company().addCustomer(QStringLiteral("T-88"), QStringLiteral("Ada Okafor")));
        const int rent = dbtest::rent(c, t.tenantId, t.unitId, "R-88", money("100").raw());
        // Gives the rent a fixed date, so that the export does not depend on the day the test is
        // run.
        dbtest::exec(c, QStringLiteral("UPDATE [Rents] SET [RentDate] = ? WHERE [ID] = ?;"),
                     {QDate(2026, 3, 1), rent});
        frmMDI &main = f.mainWindow();
        main.runCommand("mnuExportSub0");
        frmExport *screen = exportScreens(main).value(0);
        QVERIFY(screen);
        auto *exportButton = screen->findChild<QPushButton *>("qvbExport");
        auto *all = screen->findChild<QCheckBox *>("chkAll");
        QVERIFY(!exportButton->isEnabled());
        all->setChecked(true);
        QVERIFY(exportButton->isEnabled());
        exportButton->click();
        // A run without trouble shows no box at all. Checking this first makes a failed export
        // easier to recognise than a wrong row status would.
        QCOMPARE(f.dialogs().count(), 0);
        QCOMPARE(screen->list().status(0), RowStatus::Exported);
        QVERIFY(!exportButton->isEnabled());
        // QIcon cannot be compared, so both icons are drawn at 16 pixels and the images are
        // compared.
        const QImage shown = screen->findChild<QTableWidget *>("flgExport")->item(0, 0)->icon().pixmap(16).toImage();
        QCOMPARE(shown, Icons::themed(QStringLiteral("emblem-default")).pixmap(16).toImage());
        // A tick on the exported row does not bring Export back.
        screen->flgExport_Click(0, 0);
        QCOMPARE(screen->list().status(0), RowStatus::Exported);
        QVERIFY(!exportButton->isEnabled());
        // setChecked signals only a change of state. Clearing the box and ticking it again makes
        // sure the screen handles a fresh tick while its only row is exported.
        all->setChecked(false);
        all->setChecked(true);
        QVERIFY(!exportButton->isEnabled());
        const int registered = dbtest::scalar(c, QStringLiteral("SELECT COUNT(*) FROM [APBatch];")).toInt();
        QCOMPARE(registered, 1);
        // The slot is called directly, because a click on the disabled button would do nothing and
        // would not test the slot's own check.
        screen->qvbExport_Click();
        QCOMPARE(dbtest::scalar(c, QStringLiteral("SELECT COUNT(*) FROM [APBatch];")).toInt(), registered);
        // The register in the database and the ledger are counted separately: a second batch could
        // appear in the ledger without being registered.
        auto batches = f.session()->openView(QStringLiteral("AR0031"), QStringLiteral("AR"));
        QVERIFY(batches && batches->browse(QString(), true));
        int ledgerBatches = 0;
        while (batches->fetch())
            ++ledgerBatches;
        QCOMPARE(ledgerBatches, 1);
    }

    // With new batches posted at once, a rent export stopped while it posts leaves its batch
    // open with every rent in it marked exported. An export screen opened afterwards has nothing
    // ready, yet offers Export, which posts that batch and says so; then Export is off.
    void aBatchLeftOpenIsPostedFromAScreenWithNothingReady_data() { TestDatabase::addBackendData(); }
    void aBatchLeftOpenIsPostedFromAScreenWithNothingReady()
    {
        QFETCH(QString, backend);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        data::Connection &c = f.connection();
        const dbtest::Tenancy t = ledgerTenancy(c, QStringLiteral("88"), QStringLiteral("T-88"));
        QVERIFY(f.company().addCustomer(QStringLiteral("T-88"), QStringLiteral("Ada Okafor")));
        for (const char *number : {"R-1", "R-2"}) {
            const int rent = dbtest::rent(c, t.tenantId, t.unitId, number, money("100").raw());
            QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [Rents] SET [RentDate] = ? WHERE [ID] = ?;"),
                                 {QDate(2026, 3, 1), rent}));
        }
        // I_Batch = 0 together with I_BaPost = 1 means new batches that are posted at once, which
        // is the only setup in which the export reaches the posting step.
        QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [Defaults] SET [I_Batch] = 0, [I_BaPost] = 1, [B_UsePropGL] = 1, "
                                               "[P_RentRevAcct] = 0;")));
        // Comes after the update, so that the settings are read with the new values in them.
        Get_Defaults();

        QString why;
        // A child process runs the rent export on the same database and test company, and is
        // killed when it reaches "Posting Batch". A real kill leaves what a crash would leave, as
        // no cleanup code of the child gets to run.
        QVERIFY2(killWhereItStops(QStringLiteral(EXPORT_CHILD), {f.connectionString(), f.companyId(), QStringLiteral("rents"),
                                                                QString(), QStringLiteral("Posting Batch")},
                                  why),
                 qPrintable(why));
        // Both rents already carry a batch number, so none of them can be listed on the screen
        // opened below.
        QCOMPARE(dbtest::scalar(c, QStringLiteral("SELECT COUNT(*) FROM [Rents] WHERE [APBatch_ID] = 0;")).toInt(), 0);
        // Opens a new view at each call, so it reads the ledger as it is at that moment. If the
        // view cannot be opened the result is empty, which the size check below catches.
        const auto batchStatus = [&] {
            QList<int> statuses;
            auto batches = f.session()->openView(QStringLiteral("AR0031"), QStringLiteral("AR"));
            if (batches && batches->browse(QStringLiteral("BTCHTYPE = 2"), true)) {
                while (batches->fetch())
                    statuses << batches->value(QStringLiteral("BTCHSTTS")).toInt();
            }
            return statuses;
        };
        QCOMPARE(batchStatus().size(), 1);
        // Status 3 is what the batch has after posting, as the end of the test expects. Here it
        // must still be something else, or the child was stopped too late.
        QVERIFY(batchStatus().first() != 3);

        frmMDI &main = f.mainWindow();
        main.runCommand("mnuExportSub0");
        frmExport *screen = exportScreens(main).value(0);
        QVERIFY(screen);
        QCOMPARE(screen->list().count(), 0);
        auto *exportButton = screen->findChild<QPushButton *>("qvbExport");
        // With no row to choose, the only reason for Export to be enabled is the batch that was
        // left open.
        QVERIFY(exportButton->isEnabled());
        exportButton->click();
        QCOMPARE(f.dialogs().count(), 1);
        QVERIFY2(f.dialogs().last().text.endsWith(QLatin1String("was still open: it is posted now.")),
                 qPrintable(f.dialogs().last().text));
        QCOMPARE(batchStatus(), QList<int>{3});
        // The program's own register has to follow the ledger: no batch may still be recorded
        // there as unposted.
        QCOMPARE(dbtest::scalar(c, QStringLiteral("SELECT COUNT(*) FROM [APBatch] WHERE [Posted] = 0;")).toInt(), 0);
        QVERIFY(!exportButton->isEnabled());
    }

    // Refresh on the payment screen clears the batch number, whatever entry the filter shows.
    void aPaymentRefreshClearsTheBatchNumber_data()
    {
        QTest::addColumn<bool>("typeChosen");
        QTest::newRow("All") << false;
        QTest::newRow("a payment type") << true;
    }
    void aPaymentRefreshClearsTheBatchNumber()
    {
        QFETCH(bool, typeChosen);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        // The returned row ID is the data value of the filter entry, by which the type is found
        // again below.
        const int cheque = dbtest::optionRow(f.connection(), QStringLiteral("PaymentType"), QStringLiteral("CHQ"),
                                             QStringLiteral("Cheque"));
        frmMDI &main = f.mainWindow();
        main.runCommand("mnuExportSub3");
        frmExport *screen = exportScreens(main).value(0);
        QVERIFY(screen);
        auto *filter = screen->findChild<QComboBox *>("cboFilter");
        QCOMPARE(filter->currentIndex(), 0);
        if (typeChosen) {
            filter->setCurrentIndex(filter->findData(cheque));
            // findData gives -1 for an unknown value, and 0 is "All". Only a greater index proves
            // that the payment type was found and chosen.
            QVERIFY(filter->currentIndex() > 0);
        }
        auto *number = screen->findChild<QLabel *>("lblBatchNum");
        // A number is written into the label by hand, as if a batch had just been made, so no
        // export is needed.
        number->setText(QStringLiteral("  7"));
        screen->qvbRefresh_Click();
        QCOMPARE(number->text(), QString());
    }

    // The payment screen lists "All" and the active payment types; a type keeps its payments.
    void thePaymentFilterChoosesThePaymentType()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        data::Connection &c = f.connection();
        const dbtest::Tenancy t = dbtest::sampleTenancy(c, QStringLiteral("77"));
        const int cheque = dbtest::optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("CHQ"), QStringLiteral("Cheque"));
        // The last argument makes this type inactive. Neither its code nor its name may appear in
        // the filter.
        dbtest::optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("OLD"), QStringLiteral("Retired"), false);
        for (const char *number : {"P-1", "P-2"}) {
            // P-1 is a cheque and P-2 has type 0, which is no payment type. P-2 is therefore
            // listed under "All" only.
            dbtest::insertRow(c, QStringLiteral("Payments"),
                              {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                               {QStringLiteral("PaymentNum"), QLatin1String(number)},
                               {QStringLiteral("PaymentType_ID"), QLatin1String(number) == QLatin1String("P-1") ? cheque : 0},
                               {QStringLiteral("Amount"), money("10").raw()}});
        }
        frmMDI &main = f.mainWindow();
        main.runCommand("mnuExportSub3");
        frmExport *screen = exportScreens(main).value(0);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("Export Payments to Accounting"));
        QCOMPARE(screen->findChild<QLabel *>("lblBatch")->text(), QStringLiteral("AR Receipt Batch"));
        auto *filter = screen->findChild<QComboBox *>("cboFilter");
        auto *grid = screen->findChild<QTableWidget *>("flgExport");
        // The main window is not shown in this test, so isVisible would be false in any case.
        // isVisibleTo tells whether the box would appear together with its screen.
        QVERIFY(filter->isVisibleTo(screen));
        QStringList entries;
        for (int k = 0; k < filter->count(); ++k)
            entries << filter->itemText(k);
        QCOMPARE(entries.first(), QStringLiteral("All"));
        QVERIFY(!entries.contains(QStringLiteral("OLD")) && !entries.contains(QStringLiteral("Retired")));
        QCOMPARE(grid->columnCount(), 12);
        // Under "All" both payments are listed, 10 + 10 = 20. Choosing the cheque type reloads the
        // list without a refresh and leaves P-1 with 10.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(screen->findChild<QLabel *>("lblTotal")->text(), money("20").toCurrencyString());
        filter->setCurrentIndex(filter->findData(cheque));
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 5)->text(), QStringLiteral("P-1"));
        QCOMPARE(screen->findChild<QLabel *>("lblTotal")->text(), money("10").toCurrencyString());

        main.runCommand("mnuExportSub4");
        // The payment screen is still open at index 0, so the prepayment screen is the second one.
        frmExport *prepayments = exportScreens(main).value(1);
        QVERIFY(prepayments);
        QCOMPARE(prepayments->windowTitle(), QStringLiteral("Export Prepayments to Accounting"));
        // Prepayments have no type to filter by, so the box is hidden, and the grid has one column
        // less than that of the payments.
        QVERIFY(!prepayments->findChild<QComboBox *>("cboFilter")->isVisibleTo(prepayments));
        QCOMPARE(prepayments->findChild<QTableWidget *>("flgExport")->columnCount(), 11);
    }

    // As a new office would: Export > Rents posts the rent, Export > Payments sends its payment
    // as a receipt applied to it, Export > Prepayments the prepayment.
    void aPostedRentIsPaidThroughThePaymentScreen()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        data::Connection &c = f.connection();
        const dbtest::Tenancy t = dbtest::sampleTenancy(c, QStringLiteral("77"));
        const QDate march(2026, 3, 1);
        // The rent needs a revenue account before it can go out. B_UsePropGL and class 0 below
        // make the export take it from the property's AccRent.
        dbtest::exec(c, QStringLiteral("UPDATE [Property] SET [AccRent] = '4000-100' WHERE [ID] = ?;"), {t.propertyId});
        // Invoice and receipt batches are both set to be posted at once. Receipts go into a single
        // batch for the bank OPER, not one for each bank.
        dbtest::exec(c, QStringLiteral("UPDATE [Defaults] SET [I_Batch] = 0, [I_BaPost] = 1, [R_Batch] = 0, [R_BaPost] = 1, "
                                       "[R_BaMulti] = 0, [R_BaBank] = 'OPER', [B_UsePropGL] = 1, [P_RentRevAcct] = 0 "
                                       "WHERE [ID] = 1;"));
        const int rent = dbtest::rent(c, t.tenantId, t.unitId, "R-77", money("100").raw());
        dbtest::exec(c, QStringLiteral("UPDATE [Rents] SET [RentDate] = ? WHERE [ID] = ?;"), {march, rent});
        const int payment = dbtest::insertRow(c, QStringLiteral("Payments"),
                                              {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                               {QStringLiteral("PaymentNum"), QStringLiteral("RCP-77")},
                                               {QStringLiteral("PayDate"), march}, {QStringLiteral("Amount"), money("100").raw()}});
        // This row ties the payment to the rent. From it the export knows which invoice the
        // receipt has to be applied to.
        dbtest::insertRow(c, QStringLiteral("PaymentDetails"),
                          {{QStringLiteral("Payments_ID"), payment}, {QStringLiteral("Rents_ID"), rent},
                           {QStringLiteral("AMOUNT"), money("100").raw()}});
        const int prepayment = dbtest::insertRow(c, QStringLiteral("Prepayments"),
                                                 {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                                  {QStringLiteral("PrePayNumber"), QStringLiteral("PP-77")},
                                                  {QStringLiteral("PrePayDate"), march}, {QStringLiteral("Amount"), money("50").raw()}});
        // The customer is added straight to the test company, since sampleTenancy prepares the
        // program's database only. Its number is the one the tenant is exported under.
        accounting::AccountingCompanySetup ledger;
        accounting::CustomerInfo customer;
        customer.number = QStringLiteral("T77");
        customer.name = QStringLiteral("Ada Okafor");
        customer.group = QStringLiteral("RES");
        customer.accountSet = QStringLiteral("TENANT");
        customer.terms = QStringLiteral("NET30");
        customer.taxGroup = QStringLiteral("RESIDENT");
        customer.taxClasses = {2};
        QVERIFY2(ledger.open(f.companyId()) && ledger.addCustomer(customer), qPrintable(ledger.error()));

        frmMDI &main = f.mainWindow();
        // The order matters: the rent has to be posted in the ledger before the payment can be
        // applied to it.
        for (const char *command : {"mnuExportSub0", "mnuExportSub3", "mnuExportSub4"}) {
            main.runCommand(command);
            // Each command adds a screen and the earlier ones stay open, so the newest is the
            // last.
            frmExport *screen = exportScreens(main).last();
            QVERIFY(screen);
            QCOMPARE(screen->list().count(), 1);
            screen->findChild<QCheckBox *>("chkAll")->setChecked(true);
            screen->findChild<QPushButton *>("qvbExport")->click();
            QCOMPARE(screen->findChild<QTableWidget *>("flgExport")->item(0, 1)->text(), QStringLiteral("Exported"));
            QVERIFY(screen->findChild<QPushButton *>("qvbPrint")->isEnabled());
        }
        // Checked once for all three runs, as the recorded dialogs are not cleared in between.
        QCOMPARE(f.dialogs().count(), 0);
        // The payment is marked by its batch number and the prepayment by the document number it
        // got from the ledger.
        QVERIFY(dbtest::scalar(c, QStringLiteral("SELECT [APBatch_ID] FROM [Payments] WHERE [ID] = ?;"), {payment}).toInt() != 0);
        QVERIFY(!dbtest::scalar(c, QStringLiteral("SELECT [APDocNum] FROM [Prepayments] WHERE [ID] = ?;"), {prepayment})
                     .toString().isEmpty());
        auto lines = f.session()->openView(QStringLiteral("AR0044"), QStringLiteral("AR"));
        // AR0044 is searched for receipt lines that name invoice R-77. One hit shows that the
        // payment was applied to the rent and not merely received.
        QVERIFY(lines && lines->browse(QStringLiteral("IDINVC = R-77"), true));
        QVERIFY(lines->fetch());
        // Posted at once: the receipt batches are posted like the rent's.
        QCOMPARE(dbtest::scalar(c, QStringLiteral("SELECT COUNT(*) FROM [APBatch] WHERE [Posted] = 1;")).toInt(), 3);
    }

    // Print, and the print that follows an export when the company asks for it, hand the batch's
    // register row and the family's report kind to the report library.
    void printHandsTheBatchToTheReportLibrary_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("automatic");
        // The report kinds match those expected of reportKind: 21 for rents, 20 for charges and 33
        // for credit notes.
        QTest::newRow("rents, Print") << "mnuExportSub0" << "Rents" << "Print_ExportRent" << 21 << false;
        QTest::newRow("rents, after the export") << "mnuExportSub0" << "Rents" << "Print_ExportRent" << 21 << true;
        QTest::newRow("charges, Print") << "mnuExportSub1" << "Charges" << "Print_ExportCharge" << 20 << false;
        QTest::newRow("credit notes, after the export")
            << "mnuExportSub2" << "CreditNotes" << "Print_ExportCreditNote" << 33 << true;
    }
    void printHandsTheBatchToTheReportLibrary()
    {
        QFETCH(QString, command);
        QFETCH(QString, table);
        QFETCH(QString, procedure);
        QFETCH(int, kind);
        QFETCH(bool, automatic);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        data::Connection &c = f.connection();
        const dbtest::Tenancy t = ledgerTenancy(c, QStringLiteral("88"), QStringLiteral("T-88"));
        QVERIFY(f.company().addCustomer(QStringLiteral("T-88"), QStringLiteral("Ada Okafor")));
        const QDate march(2026, 3, 1);
        // The ID of the one document under test, whatever its table. It is used at the end to
        // compare the batch number stored in its row.
        int document = 0;
        if (table == QLatin1String("Rents")) {
            document = dbtest::rent(c, t.tenantId, t.unitId, QStringLiteral("R-88"), money("100.00").raw());
            QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [Rents] SET [RentDate] = ? WHERE [ID] = ?;"), {march, document}));
        } else if (table == QLatin1String("Charges")) {
            document = dbtest::charge(c, t.tenantId, t.unitId, QStringLiteral("C-88"), money("40.00").raw());
            QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [Charges] SET [ChargeDate] = ? WHERE [ID] = ?;"), {march, document}));
        } else {
            document = dbtest::creditNote(c, t.tenantId, t.unitId, QStringLiteral("CN-88"), money("20.00").raw());
            QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [CreditNotes] SET [CreditDate] = ? WHERE [ID] = ?;"),
                                 {march, document}));
        }
        // Batches stay unposted here (I_BaPost = 0), as printing does not depend on posting.
        // G_PrintExport decides whether the print follows the export by itself.
        QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [Defaults] SET [I_Batch] = 0, [I_BaPost] = 0, [I_BaDup] = 1, "
                                               "[B_UsePropGL] = 1, [P_RentRevAcct] = 0, [C_RevAccount] = 0, "
                                               "[C_CreditRevAcct] = 0, [G_PrintExport] = ?;"),
                             {automatic ? 1 : 0}));
        Get_Defaults();
        // Has to be in place before the export, because the automatic print happens while
        // qvbExport_Click is running.
        PrintedBatches printed(procedure);

        frmMDI &main = f.mainWindow();
        main.runCommand(command);
        frmExport *screen = exportScreens(main).value(0);
        QVERIFY(screen);
        QCOMPARE(screen->list().count(), 1);
        screen->findChild<QCheckBox *>("chkAll")->setChecked(true);
        screen->qvbExport_Click();
        QCOMPARE(f.dialogs().titles(), QStringList());
        QCOMPARE(screen->list().status(0), RowStatus::Exported);
        const qint32 batchId = screen->batch().batchId;
        // The batch ID on the screen has to be set before it can be compared. Otherwise two zeros,
        // one here and one in the document row, would pass as equal.
        QVERIFY(batchId != 0);
        QCOMPARE(dbtest::scalar(c, QStringLiteral("SELECT [APBatch_ID] FROM [%1] WHERE [ID] = ?;").arg(table), {document})
                     .toInt(),
                 batchId);
        auto *print = screen->findChild<QPushButton *>("qvbPrint");
        QVERIFY(print->isEnabled());
        // Without the setting nothing may be printed until the button is pressed. With it the
        // export has already printed. Either way exactly one call must have been made.
        if (!automatic) {
            QCOMPARE(printed.calls.size(), 0);
            print->click();
        }
        QCOMPARE(printed.calls.size(), 1);
        // The library gets the ID of the register row, not the batch number in the ledger, and is
        // asked for that single batch.
        QCOMPARE(printed.calls.at(0).id, batchId);
        QCOMPARE(printed.calls.at(0).kind, kind);
        QCOMPARE(printed.calls.at(0).oneBatch, 1);
        QCOMPARE(f.dialogs().titles(), QStringList());
    }

    // A payment double-clicked (not on its picture) opens its details; coming back reloads the list.
    void aPaymentDoubleClickedOpensItsDetails()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        data::Connection &c = f.connection();
        const dbtest::Tenancy t = dbtest::sampleTenancy(c, QStringLiteral("77"));
        const int payment = dbtest::insertRow(c, QStringLiteral("Payments"),
                                              {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                               {QStringLiteral("PaymentNum"), QStringLiteral("P-1")},
                                               {QStringLiteral("Amount"), money("10").raw()}});
        frmMDI &main = f.mainWindow();
        main.runCommand("mnuExportSub3");
        frmExport *screen = exportScreens(main).value(0);
        QVERIFY(screen);
        auto *grid = screen->findChild<QTableWidget *>("flgExport");
        QCOMPARE(grid->rowCount(), 1);
        // The signal is emitted directly, as no mouse is needed to reach the handler. Column 0 is
        // the picture, where a double click must not open anything.
        Q_EMIT grid->cellDoubleClicked(0, 0);
        QVERIFY(!main.mdiArea()->findChild<documents::frmDocument *>());

        Q_EMIT grid->cellDoubleClicked(0, 1);
        auto *details = main.mdiArea()->findChild<documents::frmDocument *>();
        QVERIFY(details);
        QCOMPARE(details->document().kind, documents::DocumentKind::Payment);
        QCOMPARE(details->document().id, payment);
        // The details are opened without a caller code. The reload below therefore cannot rely on
        // one being passed back.
        QCOMPARE(details->callerCode(), int(documents::CallerNone));

        // A second payment is added while the details are open. The grid can show two rows only if
        // the list is read again on return.
        dbtest::insertRow(c, QStringLiteral("Payments"),
                          {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                           {QStringLiteral("PaymentNum"), QStringLiteral("P-2")}, {QStringLiteral("Amount"), money("5").raw()}});
        FormKit::closeWindow(*details);
        // Lets events that were posted by the closing be handled before the rows are counted.
        QApplication::processEvents();
        QCOMPARE(grid->rowCount(), 2);
    }

    // A charge or credit note saved on the charge screen, or a prepayment on the payment
    // screen, stays there, and a second save changed it even after the export had sent it: the
    // company then held another amount than the accounting company. Exported meanwhile, it is no
    // longer changed; the box says so.
    void aDocumentExportedMeanwhileIsNotChangedByItsScreen_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("kind");
        // Gives three rows for each backend, since the check against the exported state has to
        // hold in each database.
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *kind : {"charge", "credit note", "prepayment"})
                QTest::addRow("%s %s", qPrintable(backend), kind) << backend << QString::fromLatin1(kind);
        }
    }
    void aDocumentExportedMeanwhileIsNotChangedByItsScreen()
    {
        QFETCH(QString, backend);
        QFETCH(QString, kind);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        data::Connection &c = f.connection();
        const dbtest::Tenancy t = ledgerTenancy(c, QStringLiteral("88"), QStringLiteral("T-88"));
        QVERIFY(f.company().addCustomer(QStringLiteral("T-88"), QStringLiteral("Ada Okafor")));
        const bool prepayment = kind == QLatin1String("prepayment");
        // The option row for the type box. A credit note gets one as well but does not use it,
        // because its type is not chosen below.
        const int type = prepayment
            ? dbtest::optionRow(c, QStringLiteral("PaymentType"), QStringLiteral("CHQ"), QStringLiteral("Cheque"))
            : dbtest::optionRow(c, QStringLiteral("ChargeType"), QStringLiteral("MAINT"), QStringLiteral("Maintenance"));
        // Batches are left unposted, which shows that being sent to the ledger is enough to lock a
        // document. The revenue classes and the bank give the three kinds what their exports need.
        QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [Defaults] SET [I_Batch] = 0, [I_BaPost] = 0, [B_UsePropGL] = 1, "
                                               "[C_RevAccount] = 3, [C_CreditRevAcct] = 0, [G_AccMethod] = 0, [R_Batch] = 0, "
                                               "[R_BaPost] = 0, [R_BaMulti] = 0, [R_BaBank] = 'OPER';")));
        Get_Defaults();
        frmMDI &main = f.mainWindow();

        QWidget *screen = nullptr;
        // The two screens share no type with these methods, so the calls are wrapped here and the
        // rest of the test is the same for the three kinds. The lambdas hold plain pointers and
        // may be used only while the screen is open.
        std::function<bool()> save;
        std::function<void()> typeChosen;
        if (prepayment) {
            documents::frmPayment::Preset preset;
            preset.mode = documents::frmPayment::PrepaymentMode;
            preset.tenantId = t.tenantId;
            preset.unitId = t.unitId;
            documents::frmPayment *payments = documents::Show_PaymentScreen(preset);
            screen = payments;
            save = [payments] { return payments->qvbSave_Click(); };
            typeChosen = [payments] { payments->cboType_Click(); };
        } else {
            documents::frmCharge::Preset preset;
            preset.kind = kind == QLatin1String("charge") ? documents::ChargeKind::Charge : documents::ChargeKind::CreditNote;
            preset.tenantId = t.tenantId;
            preset.unitId = t.unitId;
            documents::frmCharge *charges = documents::Show_ChargeScreen(preset);
            screen = charges;
            save = [charges] { return charges->qvbSave_Click(); };
            typeChosen = [charges] { charges->cboType_Click(); };
        }
        QVERIFY(screen);
        // Types with real key events. Setting the text from code would not signal an edit by the
        // user, and the screen might not notice the change. The old content is selected and
        // deleted first, so that 75 replaces 70 and is not added to it.
        const auto typeIn = [&](const char *box, const QString &text) {
            auto *line = screen->findChild<QLineEdit *>(QLatin1String(box));
            line->setFocus();
            line->selectAll();
            QTest::keyClick(line, Qt::Key_Delete);
            QTest::keyClicks(line, text);
            // Leaving the box takes what was typed.
            QTest::keyClick(line, Qt::Key_Tab);
        };
        typeIn("txtCode", QStringLiteral("DOC-1"));
        if (kind != QLatin1String("credit note")) {
            auto *types = screen->findChild<QComboBox *>(QStringLiteral("cboType"));
            types->setCurrentIndex(types->findData(type));
            // The entry is chosen from code, so the handler for a user's choice is called by hand.
            typeChosen();
        }
        typeIn("eqeAmount", QStringLiteral("70"));
        QVERIFY(save());
        // The first save must go through without a box. Later checks count on the dialogs being
        // empty up to the refused save.
        QCOMPARE(f.dialogs().texts(), QStringList());

        main.runCommand(prepayment ? "mnuExportSub4" : kind == QLatin1String("charge") ? "mnuExportSub1" : "mnuExportSub2");
        frmExport *exporting = exportScreens(main).value(0);
        QVERIFY(exporting);
        exporting->findChild<QCheckBox *>("chkAll")->setChecked(true);
        exporting->findChild<QPushButton *>("qvbExport")->click();
        QCOMPARE(f.dialogs().texts(), QStringList());
        // Only a document that really went out tests the rule, so the export has to have succeeded
        // before the second save.
        QCOMPARE(exporting->list().status(0), RowStatus::Exported);

        // The document's screen has been open all along and still holds the saved document, so
        // this save would be a change and not a new entry.
        typeIn("eqeAmount", QStringLiteral("75"));
        const bool saved = save();
        const QString table = documentColumns(prepayment ? ExportKind::Prepayments
                                              : kind == QLatin1String("charge") ? ExportKind::Charges
                                                                                 : ExportKind::CreditNotes).table;
        // The table holds a single document, so no condition is needed. The amount must still be
        // the 70 that was sent, compared as a raw value.
        QCOMPARE(dbtest::scalar(c, QStringLiteral("SELECT [Amount] FROM [%1];").arg(table)).toLongLong(), money("70").raw());
        // The screen reports the refusal by its result and by exactly one box, so neither a caller
        // nor the user takes the 75 as saved.
        QVERIFY(!saved);
        QCOMPARE(f.dialogs().count(), 1);
        QVERIFY2(f.dialogs().last().text.contains(QLatin1String("exported meanwhile")), qPrintable(f.dialogs().last().text));
    }
};

TENMORA_TEST(TestExportScreen)
#include "tst_ExportScreen.moc"
