#include "tests/export/ExportTestSupport.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/TestRegistry.h"

#include "program/export/frmExport.h"
#include "program/session/frmMDI.h"
#include "program/session/modGlobal.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace ledgerexport;

namespace {

QList<frmExport *> exportScreens(frmMDI &main)
{
    QList<frmExport *> screens;
    for (QMdiSubWindow *sub : main.mdiArea()->subWindowList()) {
        if (auto *screen = qobject_cast<frmExport *>(sub->widget()))
            screens << screen;
    }
    return screens;
}

void addRents(data::Connection &c)
{
    const dbtest::Tenancy t = dbtest::sampleTenancy(c, QStringLiteral("77"));
    dbtest::rent(c, t.tenantId, t.unitId, "R-1", money("100.00").raw());
    dbtest::rent(c, t.tenantId, t.unitId, "R-2", money("50.25").raw());
}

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
        main.runCommand("mnuExportSub0");
        main.runCommand("mnuExportSub0");
        main.runCommand("mnuExportSub2");
        const QList<frmExport *> screens = exportScreens(main);
        QCOMPARE(screens.size(), 3);
        QCOMPARE(screens[0]->windowTitle(), QStringLiteral("Export Rents to Accounting"));
        QCOMPARE(screens[1]->windowTitle(), QStringLiteral("Export Rents to Accounting"));
        QCOMPARE(screens[2]->windowTitle(), QStringLiteral("Export Credit Notes to Accounting"));
        QCOMPARE(screens[2]->findChild<QLabel *>("lblBatch")->text(), QStringLiteral("AR Invoice Batch"));
        QCOMPARE(screens[2]->findChild<QTableWidget *>("flgExport")->columnCount(), 11);
    }

    void aStandardUserNeitherOpensNorExports()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        addRents(f.connection());
        frmMDI &main = f.mainWindow();
        main.runCommand("mnuExportSub0");
        frmExport *screen = exportScreens(main).value(0);
        QVERIFY(screen);
        const qint32 level = g_intUserLevel;
        g_intUserLevel = 2;
        QVERIFY(!Show_ExportScreen(ExportKind::Rents));
        screen->findChild<QCheckBox *>("chkAll")->setChecked(true);
        screen->qvbExport_Click();
        g_intUserLevel = level;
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
        QCOMPARE(screen->findChild<QLabel *>("lblTotal")->text(), money("150.25").toCurrencyString());
        QVERIFY(!exportButton->isEnabled());
        QVERIFY(!printButton->isEnabled());
        QVERIFY(!all->isChecked());

        screen->flgExport_Click(0, 3);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("Don't Export"));
        QVERIFY(!exportButton->isEnabled());
        screen->flgExport_Click(0, 0);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("Ready to Export"));
        QCOMPARE(grid->item(0, 0)->data(Qt::UserRole).toInt(), 1);
        QVERIFY(exportButton->isEnabled());
        QVERIFY(!all->isChecked());
        QCOMPARE(ready->text(), money("100.00").toCurrencyString());
        // Choosing the last row by clicking ticks "Select all items." and changes no other row.
        screen->flgExport_Click(1, 0);
        QVERIFY(all->isChecked());
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("Ready to Export"));
        QCOMPARE(ready->text(), money("150.25").toCurrencyString());
        all->setChecked(false);
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("Don't Export"));
        QVERIFY(!exportButton->isEnabled());
        QCOMPARE(ready->text(), Currency().toCurrencyString());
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
        screen->findChild<QPushButton *>("qvbPrint")->setEnabled(true);
        f.dialogs().clear();
        f.dialogs().answer(Dialogs::Answer::No);
        screen->qvbRefresh_Click();
        QCOMPARE(f.dialogs().count(), 1);
        QCOMPARE(f.dialogs().last().title, QStringLiteral("Confirm Form Refresh"));
        QCOMPARE(f.dialogs().last().defaultButton, 2);
        QCOMPARE(screen->list().status(0), RowStatus::Ready);
        f.dialogs().answer(Dialogs::Answer::Yes);
        screen->qvbRefresh_Click();
        QCOMPARE(screen->list().status(0), RowStatus::DontExport);
        QVERIFY(!screen->findChild<QPushButton *>("qvbPrint")->isEnabled());
    }
};

TENMORA_TEST(TestExportScreen)
#include "tst_ExportScreen.moc"
