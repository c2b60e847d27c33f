/*
 * Drives the tenant arrears window inside the main window, over a seeded database, and checks its
 * rows, marks, Print button and staged loading. A test body builds its own ArrearsWorkstation,
 * calls ready() and then opens the list through the menu command; long lists get their rents
 * between those two steps. marked() compares row data with grid pictures while it counts, so a
 * check on the number of marks also proves that both agree. Long lists arrive in two stages,
 * ListFirstRows rows at opening and the remainder later, and several tests depend on exactly when
 * the second stage runs.
 */
#include "tests/lists/ListCompany.h"
#include "tests/lists/StyleDrawing.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/screens/ScreenFont.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "platform/data/Connection.h"

#include "program/documents/ListGrid.h"
#include "program/documents/frmArrears.h"
#include "program/session/frmMDI.h"
#include "program/session/modDefaults.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace documents;

namespace {

// Three documents owed: T1's January rent (no due date) and charge, T2's February rent.
struct ArrearsWorkstation
{
    // backend picks the database the fixture runs on; tests that don't compare backends use
    // sqlite.
    explicit ArrearsWorkstation(const QString &backend = QStringLiteral("sqlite")) : f(backend) {}
    // Declared before co and therefore destroyed after it, since co keeps a reference to this
    // fixture's connection.
    ScreenFixture f;
    // Null until ready() has got past the fixture check, so tests touch it only once ready() has
    // returned true.
    std::unique_ptr<ListCompany> co;

    // Must succeed before any other method is used. With withArrears false the company exists but
    // owes nothing, which is the start for the empty list and for the long ones.
    bool ready(bool withArrears = true)
    {
        // A fixture that couldn't be set up stops here, before its connection is used.
        if (!f.problem().isEmpty())
            return false;
        f.mainWindow();
        co = std::make_unique<ListCompany>(f.connection());
        if (!co->fill())
            return false;
        // Runs after fill(), which updates the Defaults table; defaults read earlier would be the
        // old ones.
        Get_Defaults();
        if (withArrears) {
            // Dated 1 January, 20 January and 1 February, these become rows 0, 1 and 2 in the
            // list's first order. The due dates cover three cases: none, later than the issue date
            // (3 February) and equal to it.
            co->rent(co->t1, QStringLiteral("T1-0124"), QDate(2024, 1, 1), "600");
            co->charge(co->t1, QStringLiteral("CH-7"), QDate(2024, 1, 20), "50", co->damage, false, false, QDate(2024, 2, 3));
            co->rent(co->t2, QStringLiteral("T2-0224"), QDate(2024, 2, 1), "800", QDate(2024, 2, 1));
        }
        return true;
    }

    // A list longer than its first screenful: rents, ... one a day from the first.
    bool manyRents(const dbtest::Tenancy &tenancy, int count, const QDate &first, const char *amount)
    {
        // One transaction spans the whole batch, so the rows are committed together. Padding to
        // three digits makes i = 1 into R-001, dated one day after first, and keeps text order
        // equal to date order up to R-999.
        data::Transaction guard(f.connection());
        for (int i = 0; i < count; ++i)
            co->rent(tenancy, QStringLiteral("R-%1").arg(i, 3, 10, QLatin1Char('0')), first.addDays(i), amount);
        return guard.commit();
    }

    // The list opened over more rents owed than its first rows: the rest is still to come.
    frmArrears *openLongList(int total)
    {
        // The order matters: ready(false) creates co, which manyRents() and co->t2 both need, and
        // && stops before they are reached if it fails. A failure at either step gives null.
        return ready(false) && manyRents(co->t2, total, QDate(2024, 3, 1), "800") ? open() : nullptr;
    }

    // Takes the same route as a user choosing the menu entry, then looks at the active window. The
    // result is null when no window is active or when the active one is another kind of screen.
    frmArrears *open()
    {
        f.mainWindow().runCommand(QStringLiteral("mnuFileArrears"));
        QMdiSubWindow *sub = f.mainWindow().mdiArea()->activeSubWindow();
        return sub ? qobject_cast<frmArrears *>(sub->widget()) : nullptr;
    }
};

// Searches by object name and type, at any depth below the screen; null when no widget matches
// both.
template <class T = QWidget>
T *child(QWidget *screen, const char *name)
{
    return screen->findChild<T *>(QLatin1String(name));
}

QCheckBox *printAll(frmArrears *screen)
{
    return child<QCheckBox>(screen, "chkPrintAll");
}

QPushButton *print(frmArrears *screen)
{
    return child<QPushButton>(screen, "qvbPrint");
}

// Counts the marked rows, or returns -1 at the first row whose Print flag disagrees with the
// picture in column 0. No expected count is negative, so such a mismatch fails whichever
// comparison called this.
int marked(frmArrears *screen)
{
    int n = 0;
    for (int i = 0; i < screen->rows().size(); ++i) {
        if (screen->rows()[i].Print != gridPictureSet(*screen->grid(), i, 0))
            return -1;
        n += screen->rows()[i].Print ? 1 : 0;
    }
    return n;
}

}

// Qt Test runs each private slot as a test and calls the slot with the same name plus _data first
// to supply its rows. The class has no fields, so nothing carries over from one test to the next
// through it.
class TestArrearsList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void oneWindowOpensOnTheFirstOrder()
    {
        ArrearsWorkstation w;
        QVERIFY(w.ready());
        frmArrears *screen = w.open();
        QVERIFY(screen);
        QCOMPARE(w.f.mainWindow().action(QStringLiteral("mnuFileArrears"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+A")));
        QCOMPARE(screen->windowTitle(), QStringLiteral("Tenant Arrears"));
        QCOMPARE(child<QComboBox>(screen, "cboOrder")->currentText(), QStringLiteral("Invoice Date"));
        QCOMPARE(screen->rows().size(), 3);
        QCOMPARE(gridRowCount(*screen->grid()), 3);
        QCOMPARE(screen->grid()->model()->columnCount(), 14);
        // Grid rows count from 1 here, with 0 for the header, so 3 is the last document and not
        // one past the end.
        QCOMPARE(screen->currentGridRow(), 3);
        // With rows listed, Print starts enabled although nothing is marked; it follows the marks
        // only once one has been changed.
        QVERIFY(print(screen)->isEnabled());
        QVERIFY(!printAll(screen)->isChecked());
        QCOMPARE(marked(screen), 0);
        // Running the command again has to return the same window, and the count below shows that
        // no second one was added.
        QCOMPARE(w.open(), screen);
        QCOMPARE(w.f.mainWindow().mdiArea()->findChildren<frmArrears *>().size(), 1);
    }

    void rowsShowTypeDatesAndEmptyNotices()
    {
        ArrearsWorkstation w;
        QVERIFY(w.ready());
        frmArrears *screen = w.open();
        QVERIFY(screen);
        QTableView *grid = screen->grid();
        QCOMPARE(gridText(*grid, 0, 4), QStringLiteral("Rent"));
        QCOMPARE(gridText(*grid, 1, 4), QStringLiteral("Charge"));
        // A missing due date shows the date issued.
        QCOMPARE(gridText(*grid, 0, 9), gridText(*grid, 0, 8));
        // The charge was issued on 20 January and is due on 3 February, so its two date columns
        // must differ.
        QVERIFY(gridText(*grid, 1, 9) != gridText(*grid, 1, 8));
        QCOMPARE(gridText(*grid, 2, 2), QStringLiteral("Kwame Boateng"));
        QCOMPARE(gridText(*grid, 2, 13), QStringLiteral("Maple Court P2 - 102"));
        // The expected text comes from Currency itself, so the check doesn't depend on how amounts
        // are formatted.
        QCOMPARE(gridText(*grid, 2, 7), Currency::fromPlainString(QStringLiteral("800"))->toCurrencyString());
        // None of the documents has had a notice, so column 10 has no picture and columns 11 and
        // 12 stay blank.
        for (int r = 0; r < 3; ++r) {
            QVERIFY(!gridPictureSet(*grid, r, 10));
            QVERIFY(gridText(*grid, r, 11).isEmpty());
            QVERIFY(gridText(*grid, r, 12).isEmpty());
        }
    }

    // Marking row by row: the box ends checked exactly when every row is marked, and Print is
    // enabled exactly while a row is marked.
    void marksFollowClicksAndTheBoxFollowsTheMarks()
    {
        ArrearsWorkstation w;
        QVERIFY(w.ready());
        frmArrears *screen = w.open();
        QVERIFY(screen);
        // The handler takes the grid row counted from 1, so this marks rows()[0].
        screen->msfgArrears_Click(1);
        QCOMPARE(marked(screen), 1);
        QVERIFY(print(screen)->isEnabled());
        QVERIFY(!printAll(screen)->isChecked());
        screen->msfgArrears_Click(2);
        screen->msfgArrears_Click(3);
        QCOMPARE(marked(screen), 3);
        QVERIFY(printAll(screen)->isChecked());
        // A click toggles: the second one on row 2 removes its mark, and a single unmarked row is
        // enough to uncheck the box.
        screen->msfgArrears_Click(2);
        QCOMPARE(marked(screen), 2);
        QVERIFY(!printAll(screen)->isChecked());
        screen->msfgArrears_Click(1);
        screen->msfgArrears_Click(3);
        QCOMPARE(marked(screen), 0);
        QVERIFY(!print(screen)->isEnabled());
        QVERIFY(!printAll(screen)->isChecked());
        // The header row marks nothing.
        screen->msfgArrears_Click(0);
        QCOMPARE(marked(screen), 0);
    }

    // A mouse click on any cell of a row marks it in the grid; a second click clears it.
    void aClickedRowShowsItsMark()
    {
        ArrearsWorkstation w;
        QVERIFY(w.ready());
        frmArrears *screen = w.open();
        QVERIFY(screen);
        QTableView *grid = screen->grid();
        // Model indexes count from 0 without the header, so this is the second document. Column 5
        // is used because it isn't the picture column, which shows that the whole row responds.
        // visualRect() gives viewport coordinates, hence the click goes to the viewport.
        const QPoint cell = grid->visualRect(grid->model()->index(1, 5)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(screen->rows()[1].Print);
        QVERIFY(gridPictureSet(*grid, 1, 0));
        QVERIFY(!gridPictureSet(*grid, 0, 0));
        QVERIFY(print(screen)->isEnabled());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(!gridPictureSet(*grid, 1, 0));
        QVERIFY(!print(screen)->isEnabled());
    }

    void theBoxMarksAndClearsEveryRow()
    {
        ArrearsWorkstation w;
        QVERIFY(w.ready());
        frmArrears *screen = w.open();
        QVERIFY(screen);
        // click() acts like the user and emits clicked, which setChecked() would not.
        printAll(screen)->click();
        QCOMPARE(marked(screen), 3);
        QVERIFY(print(screen)->isEnabled());
        printAll(screen)->click();
        QCOMPARE(marked(screen), 0);
        QVERIFY(!print(screen)->isEnabled());
    }

    void anotherOrderReloadsAndClearsTheMarks()
    {
        ArrearsWorkstation w;
        QVERIFY(w.ready());
        frmArrears *screen = w.open();
        QVERIFY(screen);
        // Every row is marked first, so the zero after the reload proves that marks were really
        // dropped.
        printAll(screen)->click();
        auto *order = child<QComboBox>(screen, "cboOrder");
        // The reload happens inside this call: the rows are compared on the next line without
        // running the event loop.
        order->setCurrentIndex(1);
        QCOMPARE(screen->rows()[0].Invoice, QStringLiteral("T2-0224"));
        QCOMPARE(marked(screen), 0);
        // The box keeps its state until the next mark.
        QVERIFY(printAll(screen)->isChecked());
        order->setCurrentIndex(3);
        QCOMPARE(screen->rows()[0].LastName, QStringLiteral("Boateng"));
    }

    // Regression: Print appeared to act and produced nothing; it now says so and marks nothing.
    void printSaysNoNoticeExistsAndMarksNothing()
    {
        ArrearsWorkstation w;
        QVERIFY(w.ready());
        frmArrears *screen = w.open();
        QVERIFY(screen);
        // One row is marked to give Print something to act on, and the dialog log is emptied so
        // that the count covers this click alone.
        screen->msfgArrears_Click(2);
        w.f.dialogs().clear();
        print(screen)->click();
        QCOMPARE(w.f.dialogs().count(), 1);
        QCOMPARE(w.f.dialogs().last().text, QStringLiteral("Selected Report is not available at this time."));
        // The mark survives the message, while the row's Notice flag and its picture in column 10
        // remain unset.
        QCOMPARE(marked(screen), 1);
        QVERIFY(!screen->rows()[1].Notice);
        QVERIFY(!gridPictureSet(*screen->grid(), 1, 10));
    }

    // A reload that fails leaves neither the rows nor the marks of the list before it.
    void aFailedReloadEmptiesTheListAndItsMarks()
    {
        ArrearsWorkstation w;
        QVERIFY(w.ready());
        frmArrears *screen = w.open();
        QVERIFY(screen);
        printAll(screen)->click();
        QCOMPARE(marked(screen), 3);
        // Removing the view makes the next reload fail while the open list still holds three
        // marked rows that could wrongly survive.
        QVERIFY(w.f.connection().execute(QStringLiteral("DROP VIEW [ArrearsListRows];"), {}, nullptr));
        w.f.dialogs().clear();
        child<QComboBox>(screen, "cboOrder")->setCurrentIndex(1);
        QCOMPARE(w.f.dialogs().count(), 1);
        QCOMPARE(screen->rows().size(), 0);
        QCOMPARE(gridRowCount(*screen->grid()), 0);
        QCOMPARE(marked(screen), 0);
    }

    void noArrearsShowsTheHeaderAlone()
    {
        ArrearsWorkstation w;
        QVERIFY(w.ready(false));
        frmArrears *screen = w.open();
        QVERIFY(screen);
        QCOMPARE(gridRowCount(*screen->grid()), 0);
        // Row 0 is the header, the only row left to be current.
        QCOMPARE(screen->currentGridRow(), 0);
        // Row 1 doesn't exist in an empty list; a click there has to be ignored without touching a
        // row.
        screen->msfgArrears_Click(1);
        QCOMPARE(marked(screen), 0);
        QVERIFY(!print(screen)->isEnabled());
        QCOMPARE(w.f.dialogs().count(), 0);
    }

    // A long arrears list shows its first rows at once and the rest from the event loop; a
    // mark made before the rest arrived counts among every row.
    void aLongListShowsItsFirstRowsThenTheRest_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("markAll");
        // Each backend gets both cases, since marking one row and marking all of them reach the
        // unread rows by different routes.
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(" one row"))) << backend << false;
            QTest::newRow(qPrintable(backend + QStringLiteral(" every row"))) << backend << true;
        }
    }
    void aLongListShowsItsFirstRowsThenTheRest()
    {
        QFETCH(QString, backend);
        QFETCH(bool, markAll);
        ArrearsWorkstation w(backend);
        QVERIFY2(w.ready(false), qPrintable(w.f.problem()));
        // Ten rows more than the first stage holds, so the list is still incomplete when it opens.
        const int total = ListFirstRows + 10;
        QVERIFY(w.manyRents(w.co->t1, total, QDate(2024, 1, 1), "600"));
        frmArrears *screen = w.open();
        QVERIFY(screen);
        QVERIFY(screen->isFilling());
        QCOMPARE(screen->rows().size(), ListFirstRows);
        QCOMPARE(gridText(*screen->grid(), 1, 5), QStringLiteral("R-001"));

        if (markAll) {
            // The click has to read the missing rows before it marks, because the full count is
            // expected at once, with no event loop run in between.
            printAll(screen)->click();
            QCOMPARE(marked(screen), total);
        } else {
            // A single mark completes the list too, as the checks after this branch show. The
            // clicked row, 2, stays current instead of the last one.
            screen->msfgArrears_Click(2);
            QCOMPARE(marked(screen), 1);
            QVERIFY(screen->rows()[1].Print);
            QCOMPARE(screen->currentGridRow(), 2);
            QVERIFY(!printAll(screen)->isChecked());
        }
        QVERIFY(!screen->isFilling());
        QCOMPARE(screen->rows().size(), total);
        QCOMPARE(gridRowCount(*screen->grid()), total);
        // The last row has index total - 1 and was created with that same number, so this shows
        // that the second stage continued in order.
        QCOMPARE(gridText(*screen->grid(), total - 1, 5), QStringLiteral("R-%1").arg(total - 1, 3, 10, QLatin1Char('0')));
        QVERIFY(print(screen)->isEnabled());
        // Nothing read later undoes the marks.
        QTest::qWait(50);
        QCOMPARE(marked(screen), markAll ? total : 1);
    }

    // The rest of a long list is read from the event loop right after the grid drew its first
    // rows: not before they are drawn, not during that paint. So after opening and after
    // another order.
    void theRestFollowsTheFirstRowsDrawn_data()
    {
        QTest::addColumn<bool>("anotherOrder");
        QTest::newRow("opened") << false;
        QTest::newRow("another order") << true;
    }
    void theRestFollowsTheFirstRowsDrawn()
    {
        QFETCH(bool, anotherOrder);
        ArrearsWorkstation w;
        const int total = ListFirstRows + 5;
        frmArrears *screen = w.ready(false) && w.manyRents(w.co->t1, total, QDate(2024, 1, 1), "600") ? w.open() : nullptr;
        QVERIFY(screen);
        if (anotherOrder) {
            // The first load must be over, otherwise the isFilling() check below could pass
            // because of the opening and not the new order.
            QTRY_VERIFY(!screen->isFilling());
            child<QComboBox>(screen, "cboOrder")->setCurrentIndex(1);
        }
        QVERIFY(screen->isFilling());
        QCOMPARE(screen->rows().size(), ListFirstRows);
        // Delivers queued calls only, not paint events. A second stage queued before the first
        // rows were drawn would run here and fail the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QVERIFY(screen->isFilling());
        // repaint() paints within the call, where update() would only post a request. Still
        // filling afterwards means that the read didn't happen inside the paint.
        screen->grid()->viewport()->repaint();
        QVERIFY(screen->isFilling());
        // The paint has queued the read by now, so the same delivery that did nothing before
        // completes the list.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QVERIFY(!screen->isFilling());
        QCOMPARE(screen->rows().size(), total);
        QCOMPARE(gridRowCount(*screen->grid()), total);
    }

    // The grid draws its own cells; they look exactly as the style draws them: a name too long
    // for its column ends in "…", amounts to the right, a marked box, the chosen row's colours
    // and the focused cell, at the desktop's font and at 1.5x.
    void theGridLooksAsTheStyleDrawsIt_data()
    {
        QTest::addColumn<double>("scale");
        // Grid row counted from 1, or 0 for no chosen row.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("focused");
        QTest::newRow("default font") << 1.0 << 0 << false;
        QTest::newRow("default font, a row chosen") << 1.0 << 3 << false;
        QTest::newRow("default font, a row chosen, grid focused") << 1.0 << 3 << true;
        QTest::newRow("1.5x font, a row chosen") << 1.5 << 2 << false;
        QTest::newRow("1.5x font, a row chosen, grid focused") << 1.5 << 2 << true;
    }
    void theGridLooksAsTheStyleDrawsIt()
    {
        QFETCH(double, scale);
        QFETCH(int, chosen);
        QFETCH(bool, focused);
        // Constructed before the workstation so that its windows are built under this font, and
        // destroyed after them.
        ScreenFont font(scale);
        ArrearsWorkstation w;
        QVERIFY(w.ready());
        // Changed before the list opens, because the rows are read at opening.
        QVERIFY(dbtest::exec(w.f.connection(), QStringLiteral("UPDATE [Contact] SET [LastName] = ? WHERE [ID] = ?;"),
                             {QStringLiteral("Featherstonehaugh-Cholmondeley"), w.co->t2.contactId}));
        frmArrears *screen = w.open();
        QVERIFY(screen);
        QTableView *grid = screen->grid();
        const QString name = QStringLiteral("Kwame Featherstonehaugh-Cholmondeley");
        QCOMPARE(gridText(*grid, 2, 2), name);
        // Guards the premise: if the name fitted its column, the shortened text would never be
        // drawn and the comparison would prove less.
        QVERIFY(QFontMetrics(grid->font()).horizontalAdvance(name) > grid->columnWidth(2));
        if (chosen > 0) {
            // chosen counts from 1 and the model from 0, so 3 clicks model row 2. The click marks
            // the row as well, which brings a marked box into the picture.
            const QPoint cell = grid->visualRect(grid->model()->index(chosen - 1, 5)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
            QVERIFY(gridPictureSet(*grid, chosen - 1, 0));
        }
        if (focused) {
            grid->setFocus();
            QVERIFY(grid->hasFocus());
        } else {
            // A mouse click can give the grid focus, so the unfocused cases have to take it away
            // explicitly.
            grid->clearFocus();
        }
        // Comes last because it replaces the grid's delegate and doesn't put the old one back.
        const QString difference = differenceFromTheStyle(grid);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Left alone, the list fills itself with every row, the last one current.
    void aLongListFillsFromTheEventLoop()
    {
        ArrearsWorkstation w;
        const int total = ListFirstRows + 3;
        frmArrears *screen = w.openLongList(total);
        QVERIFY(screen);
        QVERIFY(screen->isFilling());
        // Runs the event loop until the list is complete, or fails on timeout; no click or reorder
        // hurries it along.
        QTRY_VERIFY(!screen->isFilling());
        QCOMPARE(screen->rows().size(), total);
        QCOMPARE(gridRowCount(*screen->grid()), total);
        QCOMPARE(screen->currentGridRow(), total);
        QCOMPARE(marked(screen), 0);
    }

    // The rest of the list and marking every row leave the last row current without moving
    // the view from the rows the user looks at.
    void theViewStaysWhereTheUserLooks_data()
    {
        QTest::addColumn<int>("scrolled");
        QTest::addColumn<bool>("markAll");
        QTest::newRow("at the top") << 0 << false;
        QTest::newRow("scrolled down before the rest") << 10 << false;
        QTest::newRow("every row marked") << 10 << true;
    }
    void theViewStaysWhereTheUserLooks()
    {
        QFETCH(int, scrolled);
        QFETCH(bool, markAll);
        ArrearsWorkstation w;
        const int total = ListFirstRows + 3;
        frmArrears *screen = w.openLongList(total);
        QVERIFY(screen);
        QTableView *grid = screen->grid();
        // A scroll position means something only once the grid is shown and laid out.
        QVERIFY(grid->isVisible());
        QVERIFY(screen->isFilling());
        QCOMPARE(grid->verticalScrollBar()->value(), 0);
        // Scrolled while rows are still missing, so the second stage arrives under a view that the
        // user has already moved.
        grid->verticalScrollBar()->setValue(scrolled);
        QTRY_VERIFY(!screen->isFilling());
        // Marking waits until the list is complete, so this case tests the effect of marking on
        // the view, apart from that of loading.
        if (markAll)
            printAll(screen)->click();
        // Making a row current normally scrolls a Qt view to it. Here the last row must be current
        // while the scroll bar keeps the value set above, for example 10.
        QCOMPARE(screen->currentGridRow(), total);
        QCOMPARE(grid->verticalScrollBar()->value(), scrolled);
        QCOMPARE(marked(screen), markAll ? total : 0);
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its generated code in the same translation unit.
TENMORA_TEST(TestArrearsList)
#include "tst_ArrearsList.moc"
