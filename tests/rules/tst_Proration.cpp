/*
 * Checks how a month's rent is prorated from a table of factors, in two stages: which cell a move
 * date selects, and what the rent becomes once that factor is applied. For the first stage the
 * table is filled with values that name their own cell, so proratedFactor() reveals its choice
 * through the number it returns. For the second, tables with one or two rows are built by hand and
 * proratedAmount() is compared with amounts worked out beforehand. The tables live in memory, so
 * no database is needed.
 */
#include "common/ProratedRent.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

namespace {

// Each factor encodes where it was read: in/out, month length and day, so a test sees
// which cell the date chose.
double code(bool movingIn, int length, int day)
{
    // The three parts cannot run into each other: moving in on day 10 of a 28-day month gives 0.1
    // + 0.028 + 0.0001 = 0.1281.
    return (movingIn ? 0.1 : 0.2) + length / 1000.0 + day / 100000.0;
}

ProratedTable encodedTable()
{
    ProratedTable table;
    // Cells that no calendar date can reach, such as day 31 of a 28-day month, are filled too, so
    // a wrong choice shows up as a wrong code and not as a missing row.
    for (int day = 1; day <= 31; ++day) {
        for (int length = 28; length <= 31; ++length) {
            table.setFactor(day, true, length, code(true, length, day));
            table.setFactor(day, false, length, code(false, length, day));
        }
    }
    return table;
}

Currency money(const char *text)
{
    return *Currency::fromPlainString(QLatin1String(text));
}

}

class TestProration : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void choosesTheRowAndMonthLength_data()
    {
        QTest::addColumn<QDate>("move");
        QTest::addColumn<bool>("movingIn");
        QTest::addColumn<QDate>("second");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("day");
        QTest::newRow("February 2025: 28 days") << QDate(2025, 2, 10) << true << QDate() << 28 << 10;
        QTest::newRow("February 29, 2024") << QDate(2024, 2, 29) << true << QDate() << 29 << 29;
        // 2000 is divisible by 400 and so has a February 29; 2100 is divisible by 100 but not by
        // 400 and has none.
        QTest::newRow("February 2000: a leap century") << QDate(2000, 2, 28) << false << QDate() << 29 << 28;
        QTest::newRow("February 2100: no leap year") << QDate(2100, 2, 28) << true << QDate() << 28 << 28;
        QTest::newRow("April: 30 days, last day") << QDate(2026, 4, 30) << true << QDate() << 30 << 30;
        QTest::newRow("May 31st: 31 days") << QDate(2026, 5, 31) << false << QDate() << 31 << 31;
        // Both ends count: 20 - 5 + 1 = 16, so row 16 is expected. In the next case the second
        // date lies in June, so the span is ignored and the move day, 20, picks the row.
        QTest::newRow("stay from the 5th to the 20th") << QDate(2026, 7, 20) << false << QDate(2026, 7, 5) << 31 << 16;
        QTest::newRow("second date in another month") << QDate(2026, 7, 20) << false << QDate(2026, 6, 5) << 31 << 20;
    }

    void choosesTheRowAndMonthLength()
    {
        QFETCH(QDate, move);
        QFETCH(bool, movingIn);
        QFETCH(QDate, second);
        QFETCH(int, length);
        QFETCH(int, day);
        const ProrationFactor f = proratedFactor(encodedTable(), move, movingIn, second);
        QVERIFY(!f.nullFactor);
        QCOMPARE(f.factor, code(movingIn, length, day));
    }

    void noFactorApplies_data()
    {
        QTest::addColumn<QDate>("move");
        QTest::addColumn<QDate>("second");
        QTest::newRow("empty date") << QDate(1899, 12, 31) << QDate();
        QTest::newRow("January 1, 1900") << QDate(1900, 1, 1) << QDate();
        QTest::newRow("no date") << QDate() << QDate();
        QTest::newRow("the 31st of a 30-day month is no date") << QDate(2026, 4, 31) << QDate();
        QTest::newRow("second date after the move date") << QDate(2026, 7, 5) << QDate(2026, 7, 20);
    }

    void noFactorApplies()
    {
        QFETCH(QDate, move);
        QFETCH(QDate, second);
        // With the whole table filled, a zero below must come from the dates being refused and not
        // from a gap in the table.
        const ProratedTable table = encodedTable();
        QCOMPARE(proratedFactor(table, move, true, second).factor, 0.0);
        QCOMPARE(proratedAmount(table, move, true, money("750"), second), Currency());
    }

    void missingRowGivesZeroAndNullFactorIsAnError()
    {
        ProratedTable table;
        table.setFactor(17, true, 30, 0.4667);
        table.setFactor(18, true, 30, std::nullopt);
        // Day 16 has no row and reads as a plain zero. Day 18 has a row without a value, which
        // nullFactor reports although the amount is zero as well.
        QCOMPARE(proratedFactor(table, QDate(2026, 4, 16), true).factor, 0.0);
        QVERIFY(!proratedFactor(table, QDate(2026, 4, 16), true).nullFactor);
        QVERIFY(proratedFactor(table, QDate(2026, 4, 18), true).nullFactor);
        QCOMPARE(proratedAmount(table, QDate(2026, 4, 18), true, money("750")), Currency());
    }

    void roundsToWholeUnits_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<Currency>("monthly");
        QTest::addColumn<Currency>("expected");
        QTest::newRow("350.025 gives 350") << 0.4667 << money("750") << money("350");
        // A half goes up here; rounding to the even unit would give 500.
        QTest::newRow("500.5 gives 501") << 0.5 << money("1001") << money("501");
        QTest::newRow("the whole month") << 1.0 << money("812.40") << money("812");
        QTest::newRow("a factor of 0") << 0.0 << money("750") << money("0");
        // The product is -200, which is raised to zero.
        QTest::newRow("never negative") << -0.25 << money("800") << money("0");
    }

    void roundsToWholeUnits()
    {
        QFETCH(double, factor);
        QFETCH(Currency, monthly);
        QFETCH(Currency, expected);
        ProratedTable table;
        // September has 30 days, so a move on the 17th reaches these two cells.
        table.setFactor(17, true, 30, factor);
        table.setFactor(17, false, 30, factor);
        QCOMPARE(proratedAmount(table, QDate(2026, 9, 17), true, monthly), expected);
        QCOMPARE(proratedAmount(table, QDate(2026, 9, 17), false, monthly), expected);
    }
};

TENMORA_TEST(TestProration)
#include "tst_Proration.moc"
