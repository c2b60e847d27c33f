/*
 * Checks the tenancy rules on rent schedules, payment plans, notices and changes of status by
 * calling them with values held in memory and comparing what they return. Qt Test runs the private
 * slots; where a slot has a partner ending in _data, that partner fills a table first and the slot
 * runs once per table row, fetching columns by the names given there. Expected schedules are
 * written as literal rows, or as short texts where a failure should read easily. The tests share
 * no changing state, only the small helpers for amounts and the empty date. Prorated amounts come
 * either from a table filled by hand or from evenProratedTable(), with which a first month is its
 * share of days, rounded to whole units.
 */
#include "tests/support/EvenProratedTable.h"
#include "tests/support/TestRegistry.h"

#include "program/tenants/TenancyRules.h"

#include "common/DateText.h"
#include "common/ProratedRent.h"

#include <QTest>

using namespace tenants;

namespace {

// The result is dereferenced without a check, so pass only numbers that Currency can hold.
Currency units(qint64 u)
{
    return *Currency::fromUnits(u);
}

// For amounts with decimals, which units() cannot express. The text must be a plain number without
// sign or separators, such as "2468.8", because a failed parse would be dereferenced here.
Currency amount(const char *text)
{
    return *Currency::fromPlainString(QString::fromLatin1(text));
}

// None is a real, valid date (the move test below prints it as 1899-12-31), while QDate() is null.
// The rows use both for an end that is open, so that the rules are tried with either form.
const QDate None = DateText::emptyDate();

}

// QFETCH and addColumn carry these types through Qt's meta-type system, which has to know them.
// The macro must stand outside any namespace, hence the fully qualified names.
Q_DECLARE_METATYPE(QVector<tenants::RentRow>)
Q_DECLARE_METATYPE(tenants::RentRow)
Q_DECLARE_METATYPE(tenants::PaymentRow)

class TestTenancyRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // First month: rounded to whole units; last month: as computed, own days in one month.
    void firstAndLastMonth()
    {
        // The table starts without rows, so a result below can come only from the factors set
        // here.
        ProratedTable t;
        // The arguments are the day, whether it is a first month, the length of the month and the
        // factor. Half of 2468.8 is 1234.4, which a first month rounds to 1234.
        t.setFactor(15, true, 31, 0.5);
        QCOMPARE(*firstMonthRent(t, QDate(2026, 3, 15), amount("2468.8")), units(1234));
        QCOMPARE(*firstMonthRent(t, QDate(2026, 3, 16), units(1000)), Currency());   // no row for the day
        // The same factor for a last month leaves the decimals alone: half of 1135.4838 is
        // 567.7419. The tenancy began in an earlier month, so the row is looked up by the day it
        // ends, the 20th.
        t.setFactor(20, false, 31, 0.5);
        QCOMPARE(*lastMonthRent(t, QDate(2026, 3, 20), QDate(2026, 1, 1), amount("1135.4838")), amount("567.7419"));
        // A tenancy with no end has no last month, which gives zero and not an error.
        QCOMPARE(*lastMonthRent(t, None, QDate(2026, 1, 1), units(1000)), Currency());
        // The 10th to the 20th counts 11 days: the row of day 11.
        t.setFactor(11, false, 31, 0.25);
        QCOMPARE(*lastMonthRent(t, QDate(2026, 3, 20), QDate(2026, 3, 10), units(1000)), units(250));
        // A row that exists but has no factor gives no result at all, unlike the missing row
        // above, which gives zero. Callers must tell the two apart before they dereference.
        t.setFactor(5, true, 31, std::nullopt);
        QVERIFY(!firstMonthRent(t, QDate(2026, 3, 5), units(1000)));
    }

    void startingTheTenancy_data()
    {
        // The column "expected" holds either the rows to add, with ID 0, or the one stored row to
        // update, with its own ID. An empty list means that nothing is to be written.
        QTest::addColumn<QVector<RentRow>>("rows");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QVector<RentRow>>("expected");
        // This must equal the rent passed to tenancyStart in the test itself. It is 20 a day in a
        // month of 31 days, which keeps the expected shares whole.
        const Currency rent = units(620);
        // 15 to 31 March is 17 days, so 17 x 20 = 340. The prorated row records the 620 it came
        // from, and the open row at the full rent starts on the next 1st.
        QTest::newRow("15 March") << QVector<RentRow>{} << QDate(2026, 3, 15)
                                  << QVector<RentRow>{{0, units(340), QDate(2026, 3, 15), QDate(2026, 3, 31), rent},
                                                      {0, rent, QDate(2026, 4, 1), None}};
        // A start on the 1st covers the whole month, so there is one open row and no recorded
        // first month.
        QTest::newRow("1 March") << QVector<RentRow>{} << QDate(2026, 3, 1)
                                 << QVector<RentRow>{{0, rent, QDate(2026, 3, 1), None}};
        // The shortest first month: it starts and ends on the same day and costs 1 x 20 = 20.
        QTest::newRow("31 January") << QVector<RentRow>{} << QDate(2026, 1, 31)
                                    << QVector<RentRow>{{0, units(20), QDate(2026, 1, 31), QDate(2026, 1, 31), rent},
                                                        {0, rent, QDate(2026, 2, 1), None}};
        // The stored period lies wholly after the date, so its start is moved back to it. With no
        // other period behind it, its end of 30 June is dropped too.
        QTest::newRow("one period: open from the date")
            << QVector<RentRow>{{7, units(500), QDate(2026, 6, 1), QDate(2026, 6, 30)}} << QDate(2026, 3, 15)
            << QVector<RentRow>{{7, units(500), QDate(2026, 3, 15), None}};
        // Made Current early: the prorated month now runs longer, at the monthly rent it records.
        QTest::newRow("a prorated first month made current early")
            << QVector<RentRow>{{7, units(300), QDate(2026, 6, 16), QDate(2026, 6, 30), units(600)},
                                {8, units(600), QDate(2026, 7, 1), None}}
            << QDate(2026, 3, 15) << QVector<RentRow>{{7, units(600), QDate(2026, 3, 15), QDate(2026, 6, 30)}};
        // The same dates without a recorded first month are a monthly rent: nothing is guessed.
        QTest::newRow("a period to the month's end that is no first month")
            << QVector<RentRow>{{7, units(300), QDate(2026, 6, 16), QDate(2026, 6, 30)}, {8, units(600), QDate(2026, 7, 1), None}}
            << QDate(2026, 3, 15) << QVector<RentRow>{{7, units(300), QDate(2026, 3, 15), QDate(2026, 6, 30)}};
        // Moved within its month: 21 of June's 30 days of 600.
        QTest::newRow("a first month moved within its month")
            << QVector<RentRow>{{7, units(300), QDate(2026, 6, 16), QDate(2026, 6, 30), units(600)},
                                {8, units(600), QDate(2026, 7, 1), None}}
            << QDate(2026, 6, 10) << QVector<RentRow>{{7, units(420), QDate(2026, 6, 10), QDate(2026, 6, 30), units(600)}};
        // A notice withdrawn on the move-in day: the first month goes on as accepted.
        QTest::newRow("a first month starting on the day goes on")
            << QVector<RentRow>{{7, units(300), QDate(2026, 6, 16), QDate(2026, 6, 30), units(600)},
                                {8, units(600), QDate(2026, 7, 1), None}}
            << QDate(2026, 6, 16) << QVector<RentRow>{};
        // The first period is stored as open although another follows. Moving its start also gives
        // it an end, 30 June, the day before the next period starts.
        QTest::newRow("first_period_ends_before_the_next")
            << QVector<RentRow>{{7, units(500), QDate(2026, 6, 1), None}, {8, units(550), QDate(2026, 7, 1), None}}
            << QDate(2026, 3, 15) << QVector<RentRow>{{7, units(500), QDate(2026, 3, 15), QDate(2026, 6, 30)}};
    }
    void startingTheTenancy()
    {
        QFETCH(QVector<RentRow>, rows);
        QFETCH(QDate, date);
        QFETCH(QVector<RentRow>, expected);
        // The 620 is used only when the schedule is empty; the rows that already have periods keep
        // their own amounts.
        const TenancyStart s = tenancyStart(rows, date, units(620), evenProratedTable());
        // A start either changes the first stored period or adds new ones. Both are brought into
        // one list so that a single loop can check them.
        const QVector<RentRow> got = s.updateFirst ? QVector<RentRow>{s.first} : s.added;
        // The sizes are compared first because QCOMPARE leaves the function on a mismatch;
        // otherwise the loop could index past the end of expected.
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].ID, expected[i].ID);
            QCOMPARE(got[i].StartDate, expected[i].StartDate);
            QCOMPARE(got[i].EndDate, expected[i].EndDate);
            // The prorated first month is stored in whole units.
            QCOMPARE(got[i].Rent, expected[i].Rent);
            // Compares the optional itself, so a row that should record no monthly rent fails if
            // it records one.
            QCOMPARE(got[i].ProratedFrom, expected[i].ProratedFrom);
        }
    }

    // A tenancy whose schedule has started goes on at the amount in force the day before (the
    // latest amount when none was); no older amount comes back and no second open period is made.
    void becomingCurrentAgainContinuesTheAmount_data()
    {
        // "added" lists the rows to create, and is empty when a stored period already covers the
        // date. "monthly" is the amount the tenancy goes on at.
        QTest::addColumn<QVector<RentRow>>("rows");
        QTest::addColumn<QVector<RentRow>>("added");
        QTest::addColumn<Currency>("monthly");
        // The test passes this same date to tenancyStart. Change both together, or the rows built
        // from it here no longer match.
        const QDate date(2026, 3, 15);
        QTest::newRow("a notice withdrawn: 650 goes on")
            << QVector<RentRow>{{1, units(500), QDate(2023, 1, 1), QDate(2023, 12, 31)}, {2, units(650), QDate(2024, 1, 1), None}}
            << QVector<RentRow>{} << units(650);
        // The open period a later one follows ends first: the later one goes on.
        QTest::newRow("two open periods: the later goes on")
            << QVector<RentRow>{{1, units(500), QDate(2024, 1, 1), QDate(2024, 12, 31)},
                                {2, units(600), QDate(2025, 1, 1), None},
                                {3, units(650), QDate(2025, 6, 1), QDate()}}
            << QVector<RentRow>{} << units(650);
        // The first month cost 400 for 14 of February's 28 days. What goes on is the 800 it was
        // prorated from, since 400 was never a monthly rent.
        QTest::newRow("a first month went before: its monthly rent")
            << QVector<RentRow>{{1, units(400), QDate(2026, 2, 15), QDate(2026, 2, 28), units(800)}}
            << QVector<RentRow>{{0, units(800), date, None}} << units(800);
        // The schedule ended on the 14th, the day before the date, so the new open row follows it
        // without a gap.
        QTest::newRow("moved back after the schedule ended yesterday")
            << QVector<RentRow>{{1, units(500), QDate(2023, 1, 1), QDate(2023, 12, 31)},
                                {2, units(650), QDate(2024, 1, 1), date.addDays(-1)}}
            << QVector<RentRow>{{0, units(650), date, None}} << units(650);
        // The rows are given newest first: the latest amount is found by date, not by position in
        // the list. Taking the last row would bring back 500.
        QTest::newRow("moved back long after: the latest amount")
            << QVector<RentRow>{{2, units(650), QDate(2024, 1, 1), QDate(2024, 12, 31)},
                                {1, units(500), QDate(2023, 1, 1), QDate(2023, 12, 31)}}
            << QVector<RentRow>{{0, units(650), date, None}} << units(650);
        // The 700 has not begun, so 500 goes on. The added row is closed on 31 May, the day before
        // the raise, so that the two do not overlap.
        QTest::newRow("moved back before a raise to come")
            << QVector<RentRow>{{1, units(500), QDate(2023, 1, 1), QDate(2025, 12, 31)},
                                {2, units(700), QDate(2026, 6, 1), None}}
            << QVector<RentRow>{{0, units(500), date, QDate(2026, 5, 31)}} << units(500);
        // A start at the empty date counts as long begun, so the open row of 610 goes on and
        // nothing is added.
        QTest::newRow("a period from the empty date has begun")
            << QVector<RentRow>{{1, units(610), None, None}} << QVector<RentRow>{} << units(610);
    }
    void becomingCurrentAgainContinuesTheAmount()
    {
        QFETCH(QVector<RentRow>, rows);
        QFETCH(QVector<RentRow>, added);
        QFETCH(Currency, monthly);
        // 620 is in none of the rows on purpose: if it turned up in a result, the rent passed in
        // would have been used in place of the schedule's own amount.
        const TenancyStart s = tenancyStart(rows, QDate(2026, 3, 15), units(620), evenProratedTable());
        QVERIFY(!s.updateFirst);
        QVERIFY(s.continued);
        QCOMPARE(s.monthly, monthly);
        // Checked before the loop, which is bounded by the expected list and indexes the returned
        // one.
        QCOMPARE(s.added.size(), added.size());
        for (int i = 0; i < added.size(); ++i) {
            QCOMPARE(s.added[i].Rent, added[i].Rent);
            QCOMPARE(s.added[i].StartDate, added[i].StartDate);
            QCOMPARE(s.added[i].EndDate, added[i].EndDate);
        }
    }

    // Open periods and the first running one take the market rent of 950.00; a first month
    // the schedule records is prorated from it (17 of May's 31 days), any other period is not.
    void theMarketRentWalk_data()
    {
        // "rowsChanged" holds positions in rows, not IDs, in the order the walk returns them;
        // "unitsGiven" holds the new rent at the same positions.
        QTest::addColumn<QVector<RentRow>>("rows");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QList<int>>("rowsChanged");
        QTest::addColumn<QList<qint64>>("unitsGiven");
        // The first row ended on 31 March, before the 10 May used as today, so it keeps its 500
        // and only the open row is repriced.
        const QVector<RentRow> pastAndOpen{{1, units(500), QDate(2026, 1, 1), QDate(2026, 3, 31)},
                                           {2, units(500), QDate(2026, 4, 1), None}};
        QTest::newRow("past and open, May") << pastAndOpen << QDate(2026, 5, 10) << QList<int>{1} << QList<qint64>{950};
        const QVector<RentRow> firstMonth{{1, units(300), QDate(2026, 5, 15), QDate(2026, 5, 31), units(500)},
                                          {2, units(500), QDate(2026, 6, 1), None}};
        // The open row comes first in the walk and the running one second. The first month takes
        // 950 x 17 / 31 = 520.97, rounded to 521.
        QTest::newRow("first month running") << firstMonth << QDate(2026, 5, 20) << QList<int>{1, 0}
                                             << QList<qint64>{950, 521};
        // By 1 July the first month has ended, so it is left as it was charged.
        QTest::newRow("first month over") << firstMonth << QDate(2026, 7, 1) << QList<int>{1} << QList<qint64>{950};
        // The same dates as firstMonth but without the recorded monthly rent. That record alone
        // decides whether a period is prorated, so this one takes the full 950.
        const QVector<RentRow> raisedToMonthEnd{{1, units(500), QDate(2026, 5, 15), QDate(2026, 5, 31)},
                                                {2, units(500), QDate(2026, 6, 1), None}};
        QTest::newRow("a period to the month's end that is no first month")
            << raisedToMonthEnd << QDate(2026, 5, 20) << QList<int>{1, 0} << QList<qint64>{950, 950};
        QTest::newRow("empty schedule") << QVector<RentRow>{} << QDate(2026, 5, 20) << QList<int>{} << QList<qint64>{};
    }
    void theMarketRentWalk()
    {
        QFETCH(QVector<RentRow>, rows);
        QFETCH(QDate, today);
        QFETCH(QList<int>, rowsChanged);
        QFETCH(QList<qint64>, unitsGiven);
        // Each entry of the walk names the row it changes and carries the whole new period, so the
        // rows themselves are still there to compare with.
        const QVector<Repriced> walk = marketRentWalk(rows, units(950), evenProratedTable(), today);
        QCOMPARE(walk.size(), rowsChanged.size());
        for (int i = 0; i < walk.size(); ++i) {
            QCOMPARE(walk[i].row, rowsChanged[i]);
            QCOMPARE(walk[i].period.Rent, units(unitsGiven[i]));
            // A first month keeps the monthly rent it is now prorated from.
            QCOMPARE(walk[i].period.ProratedFrom.has_value(), rows[walk[i].row].ProratedFrom.has_value());
        }
    }

    // A tenancy never has two open periods: an open period that a later one follows ends the
    // day before the earliest later start.
    void oneOpenPeriod_data()
    {
        // "closed" lists only the periods whose end should change, as the ID and the new end date.
        QTest::addColumn<QVector<RentRow>>("rows");
        QTest::addColumn<QStringList>("closed");
        // The second row has a null end and must come out with it unchanged; the test would report
        // it even if it were only replaced by the other form of an open end.
        QTest::newRow("a raise entered under an open row")
            << QVector<RentRow>{{1, units(900), QDate(2007, 1, 1), None}, {2, units(950), QDate(2007, 6, 1), QDate()}}
            << QStringList{"1 2007-05-31"};
        // The later period need not be open itself: any later start ends the open one.
        QTest::newRow("a later period with an end")
            << QVector<RentRow>{{1, units(900), QDate(2007, 1, 1), QDate()}, {2, units(950), QDate(2007, 6, 1), QDate(2007, 12, 31)}}
            << QStringList{"1 2007-05-31"};
        QTest::newRow("the open period is the last")
            << QVector<RentRow>{{1, units(900), QDate(2007, 1, 1), QDate(2007, 5, 31)}, {2, units(950), QDate(2007, 6, 1), None}}
            << QStringList{};
        // The first row ends before June, the nearest later start, and not before September. The
        // third has nothing after it and stays open.
        QTest::newRow("three open periods")
            << QVector<RentRow>{{1, units(900), QDate(2007, 1, 1), None},
                                {2, units(950), QDate(2007, 6, 1), None},
                                {3, units(990), QDate(2007, 9, 1), None}}
            << QStringList{"1 2007-05-31", "2 2007-08-31"};
        // What follows is decided by the start dates, so here the second row in the list is the
        // one to be ended.
        QTest::newRow("entered out of order")
            << QVector<RentRow>{{1, units(950), QDate(2007, 6, 1), None}, {2, units(900), QDate(2007, 1, 1), None}}
            << QStringList{"2 2007-05-31"};
        // The empty date sorts before real starts, so this row is ended like any other open period
        // that is followed.
        QTest::newRow("the empty start has begun")
            << QVector<RentRow>{{1, units(610), None, None}, {2, units(650), QDate(2024, 1, 1), None}}
            << QStringList{"1 2023-12-31"};
        // A null start cannot end anything. If it could, the row being entered would cut the
        // stored period before its date was typed.
        QTest::newRow("a row just added has no start yet")
            << QVector<RentRow>{{1, units(900), QDate(2007, 1, 1), None}, {2, Currency(), QDate(), QDate()}}
            << QStringList{};
    }
    void oneOpenPeriod()
    {
        QFETCH(QVector<RentRow>, rows);
        QFETCH(QStringList, closed);
        // endOpenPeriods changes the list it is given, so it works on a copy. The comparison below
        // goes by position and relies on the order and number of rows staying as they were.
        QVector<RentRow> ended = rows;
        endOpenPeriods(&ended);
        QStringList got;
        for (int i = 0; i < rows.size(); ++i)
            if (ended[i].EndDate != rows[i].EndDate)
                got << QStringLiteral("%1 %2").arg(ended[i].ID).arg(ended[i].EndDate.toString(Qt::ISODate));
        QCOMPARE(got, closed);
    }

    // A period's amount is above 0.00, as typed and as saved; a row just added and left blank
    // is no period yet.
    void aPeriodHasARent()
    {
        QCOMPARE(periodAmount(QStringLiteral("650")), std::optional<Currency>(units(650)));
        QVERIFY(!periodAmount(QStringLiteral("0")));
        // Greater than zero as typed, but 0.00 at two decimals, so it is refused like a plain 0.
        QVERIFY(!periodAmount(QStringLiteral("0.004")));
        QVERIFY(!periodAmount(QStringLiteral("-100")));
        QVERIFY(!periodAmount(QStringLiteral("abc")));
        const QVector<RentRow> blankAdded{{1, units(650), QDate(2026, 1, 1), None}, {2, Currency(), QDate(), QDate()}};
        // -1 means that no period lacks a rent; otherwise the result is a position in the list and
        // not an ID.
        QCOMPARE(periodWithoutRent(blankAdded), -1);
        // The second row has a start and so is no longer blank, which makes its missing amount
        // count.
        QCOMPARE(periodWithoutRent({{1, units(650), QDate(2026, 1, 1), QDate(2026, 5, 31)}, {2, Currency(), QDate(2026, 6, 1), QDate()}}),
                 1);
        // An amount below zero counts as entered, so this row is reported even though it has
        // neither start nor end.
        QCOMPARE(periodWithoutRent({{1, amount("-100"), QDate(), QDate()}}), 0);
    }

    // A tenancy moving on a day: periods over before it stay with the unit left, a period
    // running on it is cut there, a recorded first month never goes (its days after the move-in
    // go as a monthly rent), and the rest goes in the order entered, without keys.
    void theScheduleAtAMove_data()
    {
        // "staying" and "moving" hold the two halves of the split as texts: ID, rent, start, end
        // and, for a recorded first month, "of" with its monthly rent. A "-" is an open end.
        QTest::addColumn<QVector<RentRow>>("rows");
        QTest::addColumn<QDate>("moveIn");
        QTest::addColumn<QStringList>("staying");
        QTest::addColumn<QStringList>("moving");
        // 16 to 31 December is 16 days: 765 x 16 / 31 = 394.84, stored as 395.
        const RentRow december{1, units(395), QDate(2026, 12, 16), QDate(2026, 12, 31), units(765)};
        const RentRow fromJanuary{2, units(765), QDate(2027, 1, 1), None};
        // The move falls exactly on a period's start. That period goes over whole, and no empty
        // remainder of it is left behind.
        QTest::newRow("after a first month, on the 1st")
            << QVector<RentRow>{december, fromJanuary} << QDate(2027, 1, 1)
            << QStringList{"1 395 2026-12-16 2026-12-31 of 765"} << QStringList{"0 765 2027-01-01 -"};
        // The running period is split in two: the old row keeps its ID and ends on the 14th, and a
        // new one with ID 0 starts on the 15th.
        QTest::newRow("after a first month, mid-month")
            << QVector<RentRow>{december, fromJanuary} << QDate(2027, 1, 15)
            << QStringList{"1 395 2026-12-16 2026-12-31 of 765", "2 765 2027-01-01 2027-01-14"} << QStringList{"0 765 2027-01-15 -"};
        // The part that stays is only cut short: it keeps both the 395 and the record of 765. The
        // days from the 20th go over at 765 with no record, so nothing prorates them a second
        // time.
        QTest::newRow("within the first month")
            << QVector<RentRow>{december, fromJanuary} << QDate(2026, 12, 20)
            << QStringList{"1 395 2026-12-16 2026-12-19 of 765"} << QStringList{"0 765 2026-12-20 2026-12-31", "0 765 2027-01-01 -"};
        // The recorded first month stays whole although it starts after the move, and its days
        // also go over at the monthly rent.
        QTest::newRow("before the first month")
            << QVector<RentRow>{december, fromJanuary} << QDate(2026, 12, 1)
            << QStringList{"1 395 2026-12-16 2026-12-31 of 765"} << QStringList{"0 765 2026-12-16 2026-12-31", "0 765 2027-01-01 -"};
        // The blank row has no dates to split by, so it stays with its key. Its expected text ends
        // in two spaces, for the null start and the null end.
        QTest::newRow("ended periods and one without a start stay")
            << QVector<RentRow>{{1, units(600), QDate(2024, 3, 1), QDate(2025, 2, 28)}, {2, units(650), QDate(2025, 3, 1), None},
                                {3, Currency(), QDate(), QDate()}}
            << QDate(2027, 1, 15) << QStringList{"1 600 2024-03-01 2025-02-28", "2 650 2025-03-01 2027-01-14", "3 0  "}
            << QStringList{"0 650 2027-01-15 -"};
        // The start prints as 1899-12-31, the empty date written as a day. The period counts as
        // running and is cut at the move.
        QTest::newRow("the empty start has begun")
            << QVector<RentRow>{{1, units(610), None, None}} << QDate(2027, 1, 1) << QStringList{"1 610 1899-12-31 2026-12-31"}
            << QStringList{"0 610 2027-01-01 -"};
    }
    void theScheduleAtAMove()
    {
        QFETCH(QVector<RentRow>, rows);
        QFETCH(QDate, moveIn);
        QFETCH(QStringList, staying);
        QFETCH(QStringList, moving);
        // Turns periods into texts so that a mismatch shows whole rows. "-" is used only when the
        // start is valid; a row without a start prints its null end as nothing, which keeps a
        // blank row distinct from an open period.
        const auto texts = [](const QVector<RentRow> &periods) {
            QStringList got;
            for (const RentRow &r : periods)
                got << QStringLiteral("%1 %2 %3 %4%5")
                           .arg(r.ID)
                           .arg(r.Rent.toString(0, QLocale::c(), false), r.StartDate.toString(Qt::ISODate),
                                r.StartDate.isValid() && isNoDate(r.EndDate) ? QStringLiteral("-") : r.EndDate.toString(Qt::ISODate),
                                r.ProratedFrom ? QStringLiteral(" of ") + r.ProratedFrom->toString(0, QLocale::c(), false)
                                               : QString());
            return got;
        };
        const MoveSplit split = splitAtMoveIn(rows, moveIn);
        QCOMPARE(texts(split.staying), staying);
        QCOMPARE(texts(split.moving), moving);
    }

    // A screen's schedule is the stored one only when every period is, in the same order.
    void aScheduleReadIsComparedWhole()
    {
        // The second row records a monthly rent equal to its own rent, so that clearing the record
        // further down changes nothing else.
        const QVector<RentRow> read{{1, units(800), QDate(2020, 1, 1), None}, {2, units(900), QDate(2027, 1, 1), None, units(900)}};
        QVERIFY(sameSchedule(read, read));
        // Each case below starts again from an unchanged copy and alters one thing, so a wrong
        // result points at the one field that was not compared.
        QVector<RentRow> stored = read;
        stored[0].Rent = units(850);
        QVERIFY(!sameSchedule(read, stored));
        stored = read;
        stored[0].EndDate = QDate(2026, 12, 31);
        QVERIFY(!sameSchedule(read, stored));
        stored = read;
        stored[1].ProratedFrom.reset();
        QVERIFY(!sameSchedule(read, stored));
        stored = read;
        stored.append({3, units(950), QDate(2028, 1, 1), None});
        QVERIFY(!sameSchedule(read, stored));
        // A shorter stored list differs too, even though the row it has is identical.
        QVERIFY(!sameSchedule(read, {read[0]}));
        QVERIFY(!sameSchedule(read, {read[1], read[0]}));
    }

    // A period being entered takes no empty date and counts once it has a start and an amount
    // above 0.00; a stored period keeps the empty date that is typed.
    void aPeriodBeingEntered()
    {
        // The row has ID 0, so clearing its start leaves a null date. The stored row further down
        // has ID 5, and there the same empty text gives the empty date.
        const RentRow entered = withTypedCell(RentRow{}, StartCell, QString(), 4);
        QVERIFY(!entered.StartDate.isValid());
        QVERIFY(!periodComplete(entered));
        // The changed row is returned, and entered itself stays blank. This check and the next
        // therefore try one typed cell at a time.
        QVERIFY(!periodComplete(withTypedCell(entered, AmountCell, QStringLiteral("700"), 4)));
        QVERIFY(!periodComplete(withTypedCell(entered, StartCell, QStringLiteral("01/01/2027"), 4)));
        const RentRow complete =
            withTypedCell(withTypedCell(entered, AmountCell, QStringLiteral("700"), 4), StartCell, QStringLiteral("01/01/2027"), 4);
        QVERIFY(periodComplete(complete));
        // An amount that is not a valid rent leaves the cell as it was, so the 700 survives.
        QCOMPARE(withTypedCell(complete, AmountCell, QStringLiteral("0"), 4).Rent, units(700));
        const RentRow stored{5, units(650), QDate(2025, 3, 1), None};
        QCOMPARE(withTypedCell(stored, StartCell, QString(), 4).StartDate, None);
        // Only the row with a key is kept. The other is complete but has ID 0, so being complete
        // does not make it stored.
        const QVector<RentRow> kept = storedPeriods({stored, complete});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().ID, 5);
    }

    // A save refuses the first period that has no rent (its amount) or no start (its start); a
    // period just added and left blank stops nothing.
    void whatASaveRefuses_data()
    {
        // "row" is the position of the refused period, or -1 when the save may go ahead; "cell"
        // has no meaning in that case.
        QTest::addColumn<QVector<RentRow>>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("cell");
        const RentRow open{1, units(650), QDate(2025, 3, 1), None};
        QTest::newRow("complete, and a blank row") << QVector<RentRow>{open, {}} << -1 << int(AmountCell);
        QTest::newRow("a start only") << QVector<RentRow>{open, {0, Currency(), QDate(2027, 1, 1), QDate()}} << 1 << int(AmountCell);
        QTest::newRow("an amount only") << QVector<RentRow>{open, {0, units(700), QDate(), QDate()}} << 1 << int(StartCell);
        // Both the amount and the start are missing here, and the amount is the one named. A lone
        // end date is enough to make the row count as begun.
        QTest::newRow("an end only") << QVector<RentRow>{open, {0, Currency(), QDate(), QDate(2027, 6, 30)}} << 1 << int(AmountCell);
        // Both rows are unfinished. The first in the list is reported, whichever cell it lacks.
        QTest::newRow("a stored 0.00 before an amount only")
            << QVector<RentRow>{{1, Currency(), QDate(2025, 3, 1), None}, {0, units(700), QDate(), QDate()}} << 0 << int(AmountCell);
        QTest::newRow("a stored amount without a start")
            << QVector<RentRow>{{1, units(650), QDate(), QDate()}, open} << 0 << int(StartCell);
    }
    void whatASaveRefuses()
    {
        QFETCH(QVector<RentRow>, rows);
        QFETCH(int, row);
        QFETCH(int, cell);
        const UnfinishedPeriod unfinished = unfinishedPeriod(rows);
        QCOMPARE(unfinished.row, row);
        // With no refused row there is no cell to point at, so the filler value in the table is
        // not compared.
        if (row >= 0)
            QCOMPARE(unfinished.cell, cell);
    }

    // A typed start or end of row 1, beside a recorded first month (row 0, 568.00 from December
    // 10th to 31st) and an open period from January.
    void typedDatesAreChecked_data()
    {
        QTest::addColumn<RentRow>("period");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QDate>("typed");
        QTest::addColumn<int>("refusal");
        // The start is still to be typed while the end is already 5 January 2027, so the typed
        // start is checked against that end.
        const RentRow entered{0, units(900), QDate(), QDate(2027, 1, 5)};
        const int none = int(DatesRefusal::None);
        const int before = int(DatesRefusal::EndBeforeStart);
        const int inside = int(DatesRefusal::InsideFirstMonth);
        QTest::newRow("start after the end") << entered << int(StartCell) << QDate(2027, 1, 15) << before;
        // A period may start and end on the same day; only an end earlier than the start is
        // refused.
        QTest::newRow("start on the end") << entered << int(StartCell) << QDate(2027, 1, 5) << none;
        QTest::newRow("end before the start") << RentRow{0, units(900), QDate(2027, 1, 15), QDate()} << int(EndCell)
                                              << QDate(2027, 1, 5) << before;
        QTest::newRow("end on the start") << RentRow{0, units(900), QDate(2027, 1, 15), QDate()} << int(EndCell)
                                          << QDate(2027, 1, 15) << none;
        QTest::newRow("no end yet") << RentRow{0, units(900), QDate(), QDate()} << int(StartCell) << QDate(2027, 1, 15) << none;
        // As a date, None lies before any start used here. It has to be read as no end, or every
        // open period would be refused.
        QTest::newRow("an open end") << RentRow{2, units(900), QDate(2027, 1, 1), None} << int(StartCell) << QDate(2027, 2, 1)
                                     << none;
        QTest::newRow("start inside the first month") << RentRow{0, units(900), QDate(), QDate()} << int(StartCell)
                                                      << QDate(2026, 12, 20) << inside;
        // The last day still belongs to the first month, so a start on it is refused; the next day
        // is the earliest accepted after it.
        QTest::newRow("start on the first month's last day") << RentRow{0, units(900), QDate(), QDate()} << int(StartCell)
                                                             << QDate(2026, 12, 31) << inside;
        // The first day itself is accepted: a period starting there covers the first month from
        // its beginning and does not cut into it.
        QTest::newRow("start on the first month's first day") << RentRow{0, units(900), QDate(), QDate()} << int(StartCell)
                                                              << QDate(2026, 12, 10) << none;
        QTest::newRow("start after the first month") << RentRow{0, units(900), QDate(), QDate()} << int(StartCell)
                                                     << QDate(2027, 1, 1) << none;
        // Only a typed start is held against the first month. This end falls on the same 20
        // December that is refused as a start, and it passes.
        QTest::newRow("an end inside the first month") << RentRow{0, units(900), QDate(2026, 12, 10), QDate()} << int(EndCell)
                                                       << QDate(2026, 12, 20) << none;
    }
    void typedDatesAreChecked()
    {
        QFETCH(RentRow, period);
        QFETCH(int, cell);
        QFETCH(QDate, typed);
        QFETCH(int, refusal);
        // 568 is 800 x 22 / 31 = 567.74, rounded. The period under test is put second, which is
        // why the call passes position 1.
        const QVector<RentRow> rows{{1, units(568), QDate(2026, 12, 10), QDate(2026, 12, 31), units(800)}, period};
        // Filled with the first month that caused the refusal, so it is read only for that
        // outcome.
        RentRow firstMonth;
        QCOMPARE(int(typedDatesRefusal(rows, 1, cell, typed, &firstMonth)), refusal);
        if (refusal == int(DatesRefusal::InsideFirstMonth))
            QCOMPARE(firstMonth.ID, 1);
    }

    // Which changes of status make a tenancy hold its unit again.
    void holdingTheUnit_data()
    {
        // "holds" is about the change and not the new status: it is true only when the tenancy
        // takes the unit up anew.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("holds");
        QTest::newRow("Past to Current") << int(Past) << int(Current) << true;
        QTest::newRow("Past to Notice") << int(Past) << int(Notice) << true;
        // Withdrawing a notice counts as taking the unit again, while the step from Current to
        // Notice does not.
        QTest::newRow("Notice to Current") << int(Notice) << int(Current) << true;
        QTest::newRow("Future to Current") << int(Future) << int(Current) << true;
        QTest::newRow("Cancelled to Current") << int(Cancelled) << int(Current) << true;
        QTest::newRow("Current to Notice") << int(Current) << int(Notice) << false;
        QTest::newRow("Current to Past") << int(Current) << int(Past) << false;
        // A status that does not change brings nothing about, even one in which the unit is held.
        QTest::newRow("Notice kept") << int(Notice) << int(Notice) << false;
        QTest::newRow("Cancelled to Future") << int(Cancelled) << int(Future) << false;
    }
    void holdingTheUnit()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, holds);
        QCOMPARE(comesToHoldUnit(from, to), holds);
    }

    // A plan row being entered counts once complete; a save refuses one begun, at what is missing.
    void aPlanRowBeingEntered_data()
    {
        // The fields of PaymentRow used here run: ID, payment type, due day, amount, pay day,
        // start, end. Types 1 and 2 are the automatic ones in this test.
        QTest::addColumn<PaymentRow>("row");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("refusedAt");     // -1 none, 0 amount, 1 start
        const QDate start(2027, 1, 1);
        // Without a type the row is not complete, but it is not begun either, so a save passes
        // over it.
        QTest::newRow("added, no type") << PaymentRow{0, 0, 0, Currency(), 0, None, None} << false << -1;
        QTest::newRow("automatic, type only") << PaymentRow{0, 2, 1, Currency(), 0, None, None} << false << 0;
        QTest::newRow("automatic, no start") << PaymentRow{0, 2, 1, units(700), 0, None, None} << false << 1;
        QTest::newRow("automatic, no amount") << PaymentRow{0, 2, 1, Currency(), 0, start, None} << false << 0;
        QTest::newRow("automatic, complete") << PaymentRow{0, 2, 1, units(700), 1, start, None} << true << -1;
        // Type 3 is not automatic and needs neither amount nor start, so the type alone completes
        // it.
        QTest::newRow("cash") << PaymentRow{0, 3, 1, Currency(), 0, None, None} << true << -1;
        QTest::newRow("stored automatic without an amount") << PaymentRow{5, 2, 1, Currency(), 0, start, None} << false << 0;
        // The same row with ID 0 is refused above. A stored one still counts as incomplete, but
        // the missing start does not stop the save.
        QTest::newRow("stored automatic without a start") << PaymentRow{5, 2, 1, units(700), 0, None, None} << false << -1;
    }
    void aPlanRowBeingEntered()
    {
        QFETCH(PaymentRow, row);
        QFETCH(bool, complete);
        QFETCH(int, refusedAt);
        const AutomaticTypes types{1, 2};
        QCOMPARE(planRowComplete(row, types), complete);
        const UnfinishedPlanRow unfinished = unfinishedPlanRow({row}, types);
        // Folds the result into the one number of the table: -1 when no row is refused, 0 when the
        // amount is missing, 1 when the start is.
        QCOMPARE(unfinished.row < 0 ? -1 : unfinished.amount ? 0 : 1, refusedAt);
    }

    // The first month's rent of a schedule's first period.
    void theFirstMonthOfASchedule()
    {
        const ProratedTable t = evenProratedTable();
        // The recorded 600 differs on purpose from the 568 that 22 of 31 days of 800 would give.
        // The result shows that a recorded amount is kept and not worked out again.
        const RentRow recorded{1, units(600), QDate(2026, 12, 10), QDate(2026, 12, 31), units(800)};
        QCOMPARE(*firstMonthRentOf(recorded, units(800), t), units(600));
        const RentRow monthly{1, units(800), QDate(2026, 12, 10), None};
        // Nothing is recorded here, so the share is computed: 800 x 22 / 31 = 567.74, rounded to
        // 568.
        QCOMPARE(*firstMonthRentOf(monthly, units(800), t), units(568));
        // Starting on the 1st, the first month is a full one at 800.
        QCOMPARE(*firstMonthRentOf(RentRow{1, units(800), QDate(2026, 12, 1), None}, units(800), t), units(800));
    }

    void recalculationFollowsTheEnds()
    {
        // A day inside the month, so the cases can show that the month counts and not the day: an
        // end on 30 November is later than this and still does not follow.
        const QDate november(2026, 11, 10);
        QVERIFY(lastRentFollowsRecalculation({1, units(1), QDate(2026, 1, 1), QDate(2027, 2, 28)}, november));
        QVERIFY(lastRentFollowsRecalculation({1, units(1), QDate(2026, 1, 1), QDate(2026, 12, 31)}, november));
        QVERIFY(!lastRentFollowsRecalculation({1, units(1), QDate(2026, 1, 1), QDate(2026, 11, 30)}, november));
        // An open period has no last month to recalculate.
        QVERIFY(!lastRentFollowsRecalculation({1, units(1), QDate(2026, 1, 1), None}, november));
        QVERIFY(firstRentFollowsRecalculation({1, units(1), QDate(2026, 12, 1), None}, november));
        // This period began before the given day, so its first month's rent is left alone.
        QVERIFY(!firstRentFollowsRecalculation({1, units(1), QDate(2026, 11, 1), None}, november));
    }

    void typedAmountsAndDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<Currency>("value");
        QTest::newRow("group separator") << "1,200" << true << units(1200);
        QTest::newRow("currency sign") << "$650.50" << true << amount("650.5");
        // Leading digits are not enough: the text is refused as a whole and is not read as 12.
        QTest::newRow("letters after") << "12abc" << false << Currency();
        QTest::newRow("letters") << "abc" << false << Currency();
    }
    void typedAmountsAndDates()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(Currency, value);
        const std::optional<Currency> got = typedAmount(text);
        QCOMPARE(got.has_value(), accepted);
        // A refused text holds no value, so dereferencing the result is allowed only here.
        if (accepted)
            QCOMPARE(*got, value);
        // With 4 the month is read first, so this text has a month 31 and the next asks for 31
        // February. Neither is shifted to a nearby real date; both are refused.
        QVERIFY(!typedDate(QStringLiteral("31/02/2005"), 4));
        QVERIFY(!typedDate(QStringLiteral("02/31/2005"), 4));
        QCOMPARE(*typedDate(QStringLiteral("02/28/2005"), 4), QDate(2005, 2, 28));
        // Empty text is accepted and means the empty date, unlike an impossible date, which gives
        // no result.
        QCOMPARE(*typedDate(QString(), 4), None);
    }

    // Only the automatic payment types carry an amount, a pay day and a period.
    void thePaymentType()
    {
        const AutomaticTypes types{5, 6};
        PaymentRow row{1, 5, 1, units(700), 15, QDate(2026, 1, 1), QDate(2026, 12, 31)};
        // The last check covers a row without a type: 0 must not pass as automatic when no
        // automatic types have been given.
        QVERIFY(types.isAutomatic(5) && types.isAutomatic(6) && !types.isAutomatic(7) && !AutomaticTypes{}.isAutomatic(0));
        // From one automatic type to another, the amount and the pay day are carried over.
        const PaymentRow pap = withPaymentType(row, 6, types);
        QCOMPARE(pap.Amount, units(700));
        QCOMPARE(pap.PayDay, 15);
        // Type 7 is not automatic, so what belongs to automatic payment is cleared, and the dates
        // become the empty date, not null. The due day stays, as it applies to other payments too.
        const PaymentRow cash = withPaymentType(row, 7, types);
        QCOMPARE(cash.PaymentType_ID, 7);
        QCOMPARE(cash.Amount, Currency());
        QCOMPARE(cash.PayDay, 0);
        QCOMPARE(cash.StartDate, None);
        QCOMPARE(cash.EndDate, None);
        QCOMPARE(cash.DueDay, 1);
    }

    void noticesNeedATypeAndAUnit()
    {
        NoticeInfo n = newNotice(3, 4, QDate(2026, 5, 1));
        QCOMPARE(n.DateGiven, QDate(2026, 5, 1));
        QCOMPARE(n.Printed, 0);
        QVERIFY(!noticeStorable(n));
        // The type is set first and the unit is cleared afterwards, so the second refusal is due
        // to the unit alone.
        n.NoticeType_ID = 2;
        QVERIFY(noticeStorable(n));
        n.Unit_ID = 0;
        QVERIFY(!noticeStorable(n));
    }

    void whatAChangeWrites()
    {
        // Becoming Current is the change that starts the rent schedule; the rows of the tenants
        // are not written with it.
        QVERIFY(transitionWrites(StatusAction::ToCurrent).startSchedule);
        QVERIFY(!transitionWrites(StatusAction::ToCurrent).tenantRows);
        QVERIFY(transitionWrites(StatusAction::ToPast).vacateUnit && !transitionWrites(StatusAction::ToPast).returnApplicant);
        // Giving notice asks for none of these extra writes.
        const TransitionWrites none = transitionWrites(StatusAction::ToNotice);
        QVERIFY(!none.tenantRows && !none.vacateUnit && !none.returnApplicant && !none.startSchedule);
        QVERIFY(transitionWrites(StatusAction::ToFuture).tenantRows && !transitionWrites(StatusAction::ToFuture).vacateUnit);
        QVERIFY(transitionWrites(StatusAction::ToCancelled).returnApplicant);
        // Status 3 is kept when the applicant is returned, while 0, 1 and 2 go back to 0.
        QCOMPARE(returnedApplicantStatus(3), 3);
        for (int made : {0, 1, 2})
            QCOMPARE(returnedApplicantStatus(made), 0);
    }

    // A save merges the tenancy's columns with what is stored: what the screen left takes the
    // stored value, what it changed goes in unless changed elsewhere to something else. A Null
    // date and the empty date are one "no date"; names are no tenancy column.
    void aSaveMergesTheTenancyColumns_data()
    {
        QTest::addColumn<int>("readStatus");
        QTest::addColumn<int>("wantedStatus");
        QTest::addColumn<int>("storedStatus");
        QTest::addColumn<QDate>("readMoveOut");  // the screen's box gives the empty date for it
        QTest::addColumn<QDate>("storedMoveOut");
        QTest::addColumn<int>("merged");         // -1: refused
        // The day set as the move-out elsewhere. The screen in these cases leaves the move-out
        // empty, so an accepted merge must take over whatever is stored.
        const QDate moved(2026, 5, 31);
        QTest::newRow("left here, changed elsewhere") << int(Current) << int(Current) << int(Past) << None << moved << int(Past);
        // The read value is null and the screen gives the empty date. If that counted as a change,
        // it would clash with the stored 31 May and the merge would be refused.
        QTest::newRow("read as Null, moved out elsewhere") << int(Current) << int(Current) << int(Past) << QDate() << moved << int(Past);
        QTest::newRow("changed here only") << int(Current) << int(Notice) << int(Current) << None << None << int(Notice);
        // Both sides moved to the same status, so there is no conflict even though neither matches
        // what was read.
        QTest::newRow("changed alike on both") << int(Current) << int(Past) << int(Past) << None << moved << int(Past);
        QTest::newRow("changed apart on both") << int(Current) << int(Notice) << int(Past) << None << moved << -1;
    }
    void aSaveMergesTheTenancyColumns()
    {
        QFETCH(int, readStatus);
        QFETCH(int, wantedStatus);
        QFETCH(int, storedStatus);
        QFETCH(QDate, readMoveOut);
        QFETCH(QDate, storedMoveOut);
        QFETCH(int, merged);
        TenantInfo read;
        read.Status = readStatus;
        read.MoveOut = readMoveOut;
        // The name is different in the read, wanted and stored versions. Were it merged like the
        // tenancy columns, every case would be refused; instead the wanted "Lee" has to come
        // through.
        read.LastName = QStringLiteral("Li");
        TenantInfo wanted = read;
        wanted.Status = wantedStatus;
        wanted.MoveOut = None;
        wanted.LastName = QStringLiteral("Lee");
        TenantInfo stored = read;
        stored.Status = storedStatus;
        stored.MoveOut = storedMoveOut;
        stored.LastName = QStringLiteral("Ng");
        TenantInfo result;
        // A marker that shows whether the merge wrote anything. On a refusal the result must be
        // left exactly as the caller passed it.
        result.LastName = QStringLiteral("untouched");
        QCOMPARE(mergeTenancyColumns(read, wanted, stored, &result), merged >= 0);
        if (merged < 0) {
            QCOMPARE(result.LastName, QStringLiteral("untouched"));
            return;
        }
        QCOMPARE(result.Status, merged);
        QCOMPARE(result.MoveOut, storedMoveOut);
        QCOMPARE(result.LastName, QStringLiteral("Lee"));
    }
};

// The class is declared in a .cpp file and uses Q_OBJECT, so the code generated by moc has to be
// included after it, at the end.
TENMORA_TEST(TestTenancyRules)
#include "tst_TenancyRules.moc"
