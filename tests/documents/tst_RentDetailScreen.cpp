/*
 * Drives the add-on screen of one tenancy through its grid, buttons and keys, then checks its
 * labels, dialogs and stored RentDetail rows. A test builds a ScreenFixture, then an AddOnTenant
 * on the fixture's connection, and opens the screen with Show_RentDetail. Small helpers type into
 * cells, read labels and find the MDI frame. Grid row 0 holds the base rent, so add-ons start at
 * row 1, with the item in column 1 and the amount in column 2.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/documents/RentRunCompany.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "platform/ui/FlexGrid.h"
#include "program/documents/ChargeRules.h"
#include "program/documents/frmRentDetail.h"
#include "program/session/frmMDI.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace documents;

namespace {

// The parsed value is dereferenced untested, so callers must pass a literal that parses, such as
// 1047.50.
Currency money(const char *text) { return *Currency::fromPlainString(QString::fromLatin1(text)); }

// The label must exist under this object name, as the found pointer is used at once.
QString label(frmRentDetail *screen, const char *name)
{
    return screen->findChild<QLabel *>(QLatin1String(name))->text();
}

// Types into a cell's editor and leaves the cell, as a user does.
void enter(FlexGrid *grid, int row, int column, const QString &text)
{
    QVERIFY(grid->moveTo(row, column));
    // The old text is selected and deleted first, so that typing 30 over 25 replaces it and does
    // not join it.
    grid->editBox()->selectAll();
    QTest::keyClick(grid->editBox(), Qt::Key_Delete);
    QTest::keyClicks(grid->editBox(), text);
    // The totals are recounted when a cell is left, so without this commit the checks that follow
    // would still see the old figures.
    QVERIFY(grid->commitEditor());
}

// Holds tenancy T1 at 600 a month from 2020, without add-ons. A test that wants some stores them
// through co before it opens the screen.
struct AddOnTenant
{
    RentRunCompany co;
    RentRunCompany::Tenancy t;

    explicit AddOnTenant(ScreenFixture &f) : co(f.connection())
    {
        f.mainWindow();
        co.fill();
        t = co.tenancy(QStringLiteral("T1"), co.raw("600"), QDate(2020, 1, 1));
    }
    // Counts the whole table, so the figure is T1's own as long as no other tenancy has add-ons.
    int count() { return co.count(QStringLiteral("RentDetail")); }
};

// Closing goes through the MDI frame around the screen, so the frame is found by the widget it
// holds; nullptr means that no frame holds this screen.
QMdiSubWindow *frameOf(ScreenFixture &f, frmRentDetail *screen)
{
    for (QMdiSubWindow *sub : f.mainWindow().mdiArea()->subWindowList()) {
        if (sub->widget() == screen)
            return sub;
    }
    return nullptr;
}

}

class TestRentDetailScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The base rent, the add-on total and their sum, recounted as each cell is left.
    void theTotalsFollowTheCells()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        AddOnTenant tenant(f);
        tenant.co.addOn(tenant.t, QStringLiteral("Parking"), tenant.co.raw("25"));
        tenant.co.addOn(tenant.t, QStringLiteral("Locker"), tenant.co.raw("40"));
        frmRentDetail *screen = Show_RentDetail(tenant.t.tenantId, money("600"));
        QVERIFY(screen);
        // One row for the rent, then Parking at 25 and Locker at 40, which makes 65 in add-ons and
        // 665 in all.
        QCOMPARE(screen->grid()->rowCount(), 3);
        QCOMPARE(screen->grid()->cellText(0, 1), QStringLiteral("Rent"));
        QCOMPARE(label(screen, "lblRentAmt"), money("600").toCurrencyString());
        QCOMPARE(label(screen, "lblDetAmt"), money("65").toCurrencyString());
        QCOMPARE(label(screen, "lblTotalAmt"), money("665").toCurrencyString());
        QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("qvbSave"))->isEnabled());
        QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("qvbPrint"))->isEnabled());

        enter(screen->grid(), 1, 2, QStringLiteral("30"));
        // Row 1 went from 25 to 30, so the add-ons are 30 + 40 = 70 and the total is 600 + 70 =
        // 670.
        QCOMPARE(label(screen, "lblDetAmt"), money("70").toCurrencyString());
        QCOMPARE(label(screen, "lblTotalAmt"), money("670").toCurrencyString());
        QVERIFY(screen->isChanged());
        // The base rent's row offers no editor.
        screen->grid()->moveTo(0, 2);
        QVERIFY(screen->grid()->editBox()->isHidden());
    }

    void aTenantWithoutAddOnsShowsTheRentAlone()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        AddOnTenant tenant(f);
        frmRentDetail *screen = Show_RentDetail(tenant.t.tenantId, money("600"));
        // The expected text is a bare 0, not the toCurrencyString form that the other amounts
        // have.
        QCOMPARE(label(screen, "lblDetAmt"), QStringLiteral("0"));
        QCOMPARE(label(screen, "lblTotalAmt"), money("600").toCurrencyString());
        // A save with nothing to store still succeeds and writes no row.
        QVERIFY(screen->qvbSave_Click());
        QCOMPARE(tenant.count(), 0);
    }

    // An incomplete row stops the whole save, and closing after it keeps the screen open
    // until the row is completed.
    void anIncompleteRowWritesNothing()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        AddOnTenant tenant(f);
        frmRentDetail *screen = Show_RentDetail(tenant.t.tenantId, money("600"));
        screen->qvbAdd_Click();
        enter(screen->grid(), 1, 1, QStringLiteral("Parking"));
        enter(screen->grid(), 1, 2, QStringLiteral("25"));
        screen->qvbAdd_Click();
        enter(screen->grid(), 2, 1, QStringLiteral("Storage"));
        // Row 1 is complete and row 2 lacks its amount. The count of 0 below shows that the good
        // row is held back too.
        QVERIFY(!screen->qvbSave_Click());
        QCOMPARE(f.dialogs().titles(), QStringList{QStringLiteral("Invalid Entry")});
        QCOMPARE(f.dialogs().last().text, invalidAddOnText());
        QCOMPARE(tenant.count(), 0);

        f.dialogs().clear();
        // The answer is prepared before the close, because the confirmation is asked while close()
        // is still running.
        f.dialogs().answer(Dialogs::Answer::Yes);
        QMdiSubWindow *frame = frameOf(f, screen);
        // Yes starts a save, the save meets the same incomplete row, and so the close is refused.
        // That is why two dialogs are expected, in this order.
        QVERIFY(!frame->close());
        QCOMPARE(f.dialogs().titles(), (QStringList{QStringLiteral("Save Confirmation"), QStringLiteral("Invalid Entry")}));
        QCOMPARE(f.dialogs().shown().at(0).text, saveConfirmationText());
        QVERIFY(screen->saveFailed());

        enter(screen->grid(), 2, 2, QStringLiteral("15"));
        QVERIFY(screen->qvbSave_Click());
        QCOMPARE(tenant.count(), 2);
    }

    // Saved rows keep their keys: a second save changes them, Delete removes a saved row
    // from the database at once and an unsaved one from the grid only.
    void aSecondSaveChangesTheSameRowsAndDeleteReachesTheDatabase()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        AddOnTenant tenant(f);
        frmRentDetail *screen = Show_RentDetail(tenant.t.tenantId, money("600"));
        // Takes the place of the charge type finder, so that picFloat_Click gets Cable without
        // opening a window; it has to be set before that click.
        screen->findChargeType = [] { return QStringLiteral("Cable"); };
        screen->qvbAdd_Click();
        screen->picFloat_Click(1);
        QCOMPARE(screen->grid()->cellText(1, 1), QStringLiteral("Cable"));
        enter(screen->grid(), 1, 2, QStringLiteral("20"));
        screen->qvbAdd_Click();
        enter(screen->grid(), 2, 1, QStringLiteral("Parking"));
        // A typed thousands separator is accepted. With Cable changed to 22 below, the stored sum
        // is 22 + 1025.50 = 1047.50.
        enter(screen->grid(), 2, 2, QStringLiteral("1,025.50"));
        QVERIFY(screen->qvbSave_Click());
        QCOMPARE(tenant.count(), 2);
        QVERIFY(!screen->isChanged());

        enter(screen->grid(), 1, 2, QStringLiteral("22"));
        QVERIFY(screen->qvbSave_Click());
        QCOMPARE(tenant.count(), 2);
        QCOMPARE(dbtest::scalar(tenant.co.c, QStringLiteral("SELECT SUM([Amount]) FROM [RentDetail];")).toLongLong(),
                 money("1047.50").raw());

        screen->qvbAdd_Click();
        // The grid now holds the rent, two saved rows and the new one, so row 3 is the unsaved
        // row.
        screen->deleteRow(3);
        QCOMPARE(screen->grid()->rowCount(), 3);
        QCOMPARE(tenant.count(), 2);
        screen->deleteRow(1);
        QCOMPARE(tenant.count(), 1);
        QCOMPARE(screen->grid()->rowCount(), 2);
        QCOMPARE(label(screen, "lblDetAmt"), money("1025.50").toCurrencyString());
        QCOMPARE(f.dialogs().count(), 0);
    }

    // Tried as a user would, by keys: Insert adds a row, F5 in its item lists the charge types,
    // Enter on the one found takes it, Tab goes on to the amount and Alt+S stores the row.
    void aRowIsAddedThroughTheFinderByKeys_data()
    {
        QTest::addColumn<QString>("backend");
        for (const QString &backend : TestDatabase::backends())
            QTest::newRow(qPrintable(backend)) << backend;
    }
    void aRowIsAddedThroughTheFinderByKeys()
    {
        QFETCH(QString, backend);
        ScreenFixture f(backend);
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        AddOnTenant tenant(f);
        QVERIFY(RentRunCompany(f.connection()).listedChargeType(QStringLiteral("PARK"), QStringLiteral("Parking")) > 0);
        frmRentDetail *screen = Show_RentDetail(tenant.t.tenantId, money("600"));
        FlexGrid *grid = screen->grid();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Insert);
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->editingCell(), (grid::Cell{1, 1}));
        // Stays -1 if no finder opened or it had no list, while 0 means that the search found
        // nothing.
        int found = -1;
        // Registered before F5 is pressed, because that key press does not return until the finder
        // has closed. The result is kept in found and checked afterwards, outside the callback.
        f.inspectNextModal([&](const OpenedScreen &o) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : o.form, Qt::Key_F, Qt::AltModifier);
            auto *list = o.form->findChild<QTableWidget *>(QStringLiteral("flgFinder"));
            found = list ? list->rowCount() : -1;
            if (found > 0) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
                QTest::keyClick(list, Qt::Key_Return);
            }
        });
        QTest::keyClick(grid->editBox(), Qt::Key_F5);
        QCOMPARE(found, 1);
        QCOMPARE(grid->cellText(1, 1), QStringLiteral("Parking"));
        // The finder gone, the main window comes back (a window manager's part) with the
        // keyboard in the item's box.
        f.mainWindow().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen->window()));
        QTRY_COMPARE(QApplication::focusWidget(), grid->editBox());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(grid->editingCell(), (grid::Cell{1, 2}));
        QTest::keyClicks(grid->editBox(), QStringLiteral("25"));
        // Alt+S is pressed while 25 is still in the open editor, so the save has to take the typed
        // text without the cell being left first.
        QTest::keyClick(grid->editBox(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(tenant.count(), 1);
        QCOMPARE(dbtest::scalar(f.connection(), QStringLiteral("SELECT [ChargeTypeName] FROM [RentDetail];")).toString().trimmed(),
                 QStringLiteral("Parking"));
        QCOMPARE(dbtest::scalar(f.connection(), QStringLiteral("SELECT [Amount] FROM [RentDetail];")).toLongLong(),
                 money("25").raw());
        QCOMPARE(f.dialogs().count(), 0);
    }
};

// The moc include after this line is needed because a class with Q_OBJECT is defined in a source
// file and not in a header.
TENMORA_TEST(TestRentDetailScreen)
#include "tst_RentDetailScreen.moc"
