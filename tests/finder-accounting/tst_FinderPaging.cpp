/*
 * Checks how the Finder moves through a list by batch, by line and to either end, and when it
 * knows that it has reached the top or the bottom. A Browser sets up company, session, view and
 * Finder, but leaves PrepareFinder to the test, so that filter or grid size can still be changed
 * before the first page is read. After each move the visible keys are compared with the expected
 * run of codes, often together with the selected row and the two end flags. Unless the grid is
 * narrowed, a full page has 12 rows.
 */
#include "tests/finder-accounting/FinderTestHelpers.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include "finder/accounting/Finder.h"
#include "platform/accounting/xapiView.h"

#include <QtTest>

using accounting::Criteria;
using accounting::Op;

namespace {

// A browser over the terms codes starting with "A", filled with its first page.
struct Browser
{
    // The order matters: the codes are added before signing on, the session must exist before it
    // can open the view, and the Finder needs both. Columns and filter are set last, ready for
    // PrepareFinder.
    explicit Browser(int codes)
    {
        QVERIFY2(company.isValid(), qPrintable(company.error()));
        QVERIFY(addTermsCodes(company, codes));
        session = company.signOn();
        QVERIFY(session);
        view = session->openView("AR0016", "AR");
        finder.SetFinderView(session.get(), view.get(), QStringLiteral("ZZZZZZZZZZZZ"), 0);
        finder.AddFinderCol("CODETERM", 0, 1500, 1);
        finder.AddFinderCol("TEXTDESC", 1, 2000, 1);
        finder.FinderPrepare = Criteria("CODETERM", Op::Like, "A%");
        finder.ResultField1 = "0";
        finder.ResultField2 = "1";
    }

    // Grid records start at row 1. An empty list yields one empty string, from the blank row that
    // stays in the grid.
    QStringList keys() const
    {
        QStringList k;
        for (int r = 1; r < finder.grid().count(); ++r)
            k.append(finder.grid().text(r, 0));
        return k;
    }

    // Destruction runs from the bottom up: the Finder goes before the view and session it was
    // given as plain pointers, and those go before the company.
    TestEnvironment env;
    ScriptedDialogs dialogs;
    AccountingTestCompany company;
    std::unique_ptr<accounting::xapiSession> session;
    std::unique_ptr<accounting::xapiView> view;
    Finder finder;
};

QStringList codes(int from, int to)
{
    QStringList k;
    for (int i = from; i <= to; ++i)
        k.append(QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')));
    return k;
}

}

class TestFinderPaging : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void batchesForwardAndBackAcrossTheEnds()
    {
        Browser b(30);
        b.finder.PrepareFinder(QString(), 0);
        QCOMPARE(b.keys(), codes(1, 12));
        QVERIFY(b.finder.atTop());
        QVERIFY(!b.finder.atBot());

        // Batches overlap by one record: the last row, A12, becomes the first row of the next
        // page, so a step moves on by 11.
        b.finder.NEXTBATCH();
        QCOMPARE(b.keys(), codes(12, 23));
        QCOMPARE(b.finder.grid().currentRow, 12);
        // From A23 on just eight records remain, so the page is completed backwards to A19.
        b.finder.NEXTBATCH();   // short last page, filled up from above
        QCOMPARE(b.keys(), codes(19, 30));
        QCOMPARE(b.finder.grid().currentRow, 12);
        QVERIFY(b.finder.atBot());
        QVERIFY(!b.finder.atTop());

        // Going back mirrors this: the first row, A19, becomes the last row of the new page. The
        // next step back would hold just A01 to A08 and is completed up to A12.
        b.finder.PREVBATCH();
        QCOMPARE(b.keys(), codes(8, 19));
        b.finder.PREVBATCH();   // short first page, filled up from below
        QCOMPARE(b.keys(), codes(1, 12));
        QVERIFY(b.finder.atTop());
        QCOMPARE(b.dialogs.count(), 0);
    }

    void endsJumpToFirstAndLastPage()
    {
        Browser b(30);
        b.finder.PrepareFinder(QString(), 0);
        b.finder.GOTOBOT();
        QCOMPARE(b.keys(), codes(19, 30));
        QCOMPARE(b.finder.grid().currentRow, 12);
        QVERIFY(b.finder.atBot());
        b.finder.GOTOTOP();
        QCOMPARE(b.keys(), codes(1, 12));
        QVERIFY(b.finder.atTop());
        QVERIFY(!b.finder.atBot());
    }

    void lineStepsKeepTheSelectedRecord_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("afterDown");
        // Row 5 holds A05. When the list moves on to A02 to A13, that record stands on row 4, and
        // the selection goes with it.
        QTest::newRow("row 5 follows its record") << 5 << 4;
        // A01 leaves the page, so there is no record to follow; the selection stays on row 1,
        // which now holds A02.
        QTest::newRow("row 1 stays") << 1 << 1;
    }

    void lineStepsKeepTheSelectedRecord()
    {
        QFETCH(int, selected);
        QFETCH(int, afterDown);
        Browser b(30);
        b.finder.PrepareFinder(QString(), 0);
        b.finder.setCurrentRow(selected);
        b.finder.NEXTLINE();
        QCOMPARE(b.keys(), codes(2, 13));
        QCOMPARE(b.finder.grid().currentRow, afterDown);
        QVERIFY(!b.finder.atTop());
        // The same case at the other end: A13 on row 12 scrolls out, and the selection stays on
        // row 12 with A12.
        b.finder.setCurrentRow(12);
        b.finder.PREVLINE();
        QCOMPARE(b.keys(), codes(1, 12));
        QCOMPARE(b.finder.grid().currentRow, 12);
        QVERIFY(b.finder.atTop());
    }

    // With 13 records the first page leaves one over. Stepping onto it must set the bottom flag at
    // once, without a further step that finds nothing.
    void lineStepOntoTheLastRecordFindsTheBottom()
    {
        Browser b(13);
        b.finder.PrepareFinder(QString(), 0);
        QVERIFY(!b.finder.atBot());
        b.finder.NEXTLINE();
        QCOMPARE(b.keys(), codes(2, 13));
        QVERIFY(b.finder.atBot());
        b.finder.NEXTLINE();    // nothing follows
        QCOMPARE(b.keys(), codes(2, 13));
    }

    // A full page opened without a start text does not tell whether more records follow. The batch
    // step looks beyond A12, finds nothing, keeps the page and sets the flag.
    void exactlyOnePageLeavesTheBottomOpenUntilPaged()
    {
        Browser b(12);
        b.finder.PrepareFinder(QString(), 0);
        QCOMPARE(b.keys(), codes(1, 12));
        QVERIFY(!b.finder.atBot());
        b.finder.NEXTBATCH();
        QCOMPARE(b.keys(), codes(1, 12));
        QVERIFY(b.finder.atBot());
    }

    void shortAndEmptyListsDoNotPage_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("shown");
        // The pattern matches A01 to A09, nine records on a page of 12, so both ends are known
        // from the start.
        QTest::newRow("short") << "A0%" << codes(1, 9);
        QTest::newRow("empty") << "B%" << QStringList{QString()};
    }

    void shortAndEmptyListsDoNotPage()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, shown);
        Browser b(30);
        b.finder.FinderPrepare = Criteria("CODETERM", Op::Like, pattern);
        b.finder.PrepareFinder(QString(), 0);
        QCOMPARE(b.keys(), shown);
        QVERIFY(b.finder.atTop());
        QVERIFY(b.finder.atBot());
        // All six moves run in a row, and the list must come through them unchanged, whether it
        // has nine records or just the blank row.
        b.finder.NEXTBATCH();
        b.finder.GOTOBOT();
        b.finder.NEXTLINE();
        b.finder.PREVBATCH();
        b.finder.GOTOTOP();
        b.finder.PREVLINE();
        QCOMPARE(b.keys(), shown);
        QVERIFY(b.finder.FinderResult1.isEmpty());
        QCOMPARE(b.dialogs.count(), 0);
    }

    // Keys that sort above the highest key given to the browser are still reached going backwards.
    void backwardsReachesKeysAboveTheHighestKey()
    {
        Browser b(14);
        QVERIFY2(b.company.setup().addTerms("[TOP", "Sorts after every Z", 5), qPrintable(b.company.setup().error()));
        // Removing the filter brings in the company's own codes and "[TOP". The bracket follows Z
        // in character order, so this key lies above the run of Zs given to SetFinderView.
        b.finder.FinderPrepare = Criteria();
        b.finder.PrepareFinder(QString(), 0);
        b.finder.GOTOBOT();
        QCOMPARE(b.keys().last(), QStringLiteral("[TOP"));
        // One line up pushes "[TOP" off the page and leaves NET30, the key before it, on the last
        // row.
        b.finder.PREVLINE();
        QCOMPARE(b.keys().last(), QStringLiteral("NET30"));
    }

    void narrowGridFetchesOneRowLess()
    {
        Browser b(30);
        // The columns are 1500 + 2000 = 3500 wide and do not fit into 3000. The page then has 11
        // rows, and the overlapping batch starts at A11. The size must be set before PrepareFinder
        // reads the first page.
        b.finder.setGridSize(3000, 3300);
        b.finder.PrepareFinder(QString(), 0);
        QCOMPARE(b.finder.batchRows(), 11);
        QVERIFY(b.finder.columnsWiderThanGrid());
        QCOMPARE(b.keys(), codes(1, 11));
        b.finder.NEXTBATCH();
        QCOMPARE(b.keys(), codes(11, 21));
    }
};

TENMORA_TEST(TestFinderPaging)
#include "tst_FinderPaging.moc"
