/*
 * Checks how a tenancy's rent is worked out from its schedule of periods, for a month and for a
 * single day. The data rows write schedules as short strings, which periods() turns into Period
 * values inside a Facts object along with the move dates and the market-rent settings. The same
 * facts go to rentForMonth, rentOnDay, rentOwedOnDay and shownRent together with a fixed today and
 * the even prorating table, so no result depends on the clock. Expected part months are the
 * monthly rent times the days owed over the days in the month, in whole units: 17 of 31 days at
 * 650 are 356.45, expected as 356.00.
 */
#include "tests/support/EvenProratedTable.h"
#include "tests/support/TestRegistry.h"

#include "common/TenantRent.h"

#include <QTest>

using namespace tenancyrent;

namespace {

// The text has to be a valid amount, because the parsed result is dereferenced unchecked. The
// markers "none" and "-" must therefore never get here.
Currency money(const char *text)
{
    return *Currency::fromPlainString(QString::fromLatin1(text));
}


// "rent start end [monthly]" with "-" for no end and "null" for a Null start, and the monthly
// rent a first month was prorated from where the schedule records one; entered in list order.
QVector<Period> periods(const QStringList &texts)
{
    QVector<Period> result;
    // Ids count from 1 in list order, which lets the day tests name the period they expect and
    // keep 0 for no period.
    qint32 id = 0;
    for (const QString &t : texts) {
        const QStringList parts = t.split(QLatin1Char(' '));
        // Both words become a null date, and the position gives the meaning: as an end it leaves
        // the period open, as a start it keeps the period from ever being in force.
        const auto date = [](const QString &s) {
            return s == QLatin1String("-") || s == QLatin1String("null") ? QDate() : QDate::fromString(s, Qt::ISODate);
        };
        // A fourth part is the full monthly rent behind a prorated amount. In "400 2026-04-16
        // 2026-04-30 800" the stored rent is 400 and the monthly one 800; without the fourth part
        // the 400 is itself a monthly rent.
        result.append({++id, *Currency::fromPlainString(parts[0]), date(parts[1]), date(parts[2]),
                       parts.size() > 3 ? Currency::fromPlainString(parts[3]) : std::nullopt});
    }
    return result;
}

}

class TestTenantRent : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The month's rent: each owed day at the rent in force that day. "none" is a month with a
    // day owed and no rent in force; "-" a month not owed. Today is 15 December 2026.
    void theRentOfAMonth_data()
    {
        QTest::addColumn<QStringList>("schedule");
        QTest::addColumn<QDate>("moveIn");
        QTest::addColumn<QDate>("moveOut");
        QTest::addColumn<bool>("market");
        QTest::addColumn<int>("month");     // of 2026
        QTest::addColumn<QString>("amount");
        // For a "none" row this is the first owed day that has no rent; for a "-" row it is not
        // compared.
        QTest::addColumn<QDate>("firstDay");
        const QDate longAgo(2020, 1, 1);
        // The 800.00 is the tenancy's own rent, which the test sets for rows that are not at
        // market rent.
        QTest::newRow("no schedule: the tenancy's rent") << QStringList{} << longAgo << QDate() << false << 4 << "800.00"
                                                         << QDate(2026, 4, 1);
        QTest::newRow("one period all month") << QStringList{"650 2024-01-01 -"} << longAgo << QDate() << false << 4
                                              << "650.00" << QDate(2026, 4, 1);
        // The old period ends the day before April begins, so no April day is priced at 500.
        QTest::newRow("a raise on the 1st") << QStringList{"500 2023-01-01 2026-03-31", "650 2026-04-01 -"} << longAgo
                                            << QDate() << false << 4 << "650.00" << QDate(2026, 4, 1);
        // 15 of 30 days at 600 and 15 at 900.
        QTest::newRow("a raise mid-month: each part its share") << QStringList{"600 2023-01-01 2026-04-15", "900 2026-04-16 -"}
                                                                << longAgo << QDate() << false << 4 << "750.00"
                                                                << QDate(2026, 4, 1);
        QTest::newRow("a raise next month does not price this one")
            << QStringList{"600 2023-01-01 2026-04-30", "900 2026-05-01 -"} << longAgo << QDate() << false << 4 << "600.00"
            << QDate(2026, 4, 1);
        // Both periods cover the whole of April. The order of the list decides, not the later
        // start or the higher rent.
        QTest::newRow("two open periods: the first entered") << QStringList{"700 2023-01-01 -", "900 2024-01-01 -"} << longAgo
                                                             << QDate() << false << 4 << "700.00" << QDate(2026, 4, 1);
        // This start is a real date earlier than April, so the period counts as begun, unlike the
        // null start in the next row.
        QTest::newRow("the empty start has begun") << QStringList{"610 1899-12-31 -"} << longAgo << QDate() << false << 4
                                                   << "610.00" << QDate(2026, 4, 1);
        // The period is passed over on every day, so April's first day is already the one without
        // a rent.
        QTest::newRow("a Null start is never in force") << QStringList{"610 null -"} << longAgo << QDate() << false << 4
                                                        << "none" << QDate(2026, 4, 1);
        QTest::newRow("schedule ended") << QStringList{"610 2023-01-01 2026-02-28"} << longAgo << QDate() << false << 4
                                        << "none" << QDate(2026, 4, 1);
        // The rent is found for the 1st to the 10th and again from the 20th, but one uncovered
        // owed day is enough to leave the whole month without an amount. The day reported is the
        // first in the gap.
        QTest::newRow("a gap in the month") << QStringList{"610 2023-01-01 2026-04-10", "650 2026-04-20 -"} << longAgo
                                            << QDate() << false << 4 << "none" << QDate(2026, 4, 11);
        // Accepted on 16 April at 800: the first period holds April's 15 days already.
        QTest::newRow("the prorated first month as stored") << QStringList{"400 2026-04-16 2026-04-30 800", "800 2026-05-01 -"}
                                                            << QDate(2026, 4, 16) << QDate() << false << 4 << "400.00"
                                                            << QDate(2026, 4, 16);
        // The same dates without the schedule's word for a first month are a monthly rent.
        QTest::newRow("mid-month to the month's end, not a first month")
            << QStringList{"400 2026-04-16 2026-04-30", "800 2026-05-01 -"} << QDate(2026, 4, 16) << QDate() << false << 4
            << "200.00" << QDate(2026, 4, 16);
        // 15 of 31 days at 850 and 16 at 900: a raise entered to the month's end.
        QTest::newRow("a raise entered to the month's end")
            << QStringList{"850 2026-01-01 2026-12-15", "900 2026-12-16 2026-12-31", "950 2027-01-01 -"} << longAgo
            << QDate() << false << 12 << "876.00" << QDate(2026, 12, 1);
        // Made Current again on 15 December: 17 of 31 days at 650.
        QTest::newRow("a period opened mid-month by becoming current")
            << QStringList{"650 2025-01-01 2026-11-30", "650 2026-12-15 2026-12-31", "700 2027-01-01 -"}
            << QDate(2026, 12, 15) << QDate() << false << 12 << "356.00" << QDate(2026, 12, 15);
        // 10 days at 600, 10 at 700 and 10 at 800 of April's 30.
        QTest::newRow("two changes in one month")
            << QStringList{"600 2023-01-01 2026-04-10", "700 2026-04-11 2026-04-20", "800 2026-04-21 -"} << longAgo
            << QDate() << false << 4 << "700.00" << QDate(2026, 4, 1);
        // The period covers the month, yet an amount of zero is handled like a missing one and is
        // not charged as 0.00.
        QTest::newRow("a period of 0.00 is no rent in force") << QStringList{"0 2024-01-01 -"} << longAgo << QDate() << false
                                                              << 4 << "none" << QDate(2026, 4, 1);
        // The 650 holds up to the 15th, so the day reported is the 16th, where the negative amount
        // begins. The good half of the month is not charged by itself.
        QTest::newRow("a negative period is no rent in force")
            << QStringList{"650 2023-01-01 2026-04-15", "-100 2026-04-16 -"} << longAgo << QDate() << false << 4 << "none"
            << QDate(2026, 4, 16);
        // 15 of 30 days at 800 are 400. Here the share comes from the move-in, since the open
        // period holds a full monthly rent.
        QTest::newRow("move-in mid-month, one open period") << QStringList{"800 2026-04-16 -"} << QDate(2026, 4, 16) << QDate()
                                                            << false << 4 << "400.00" << QDate(2026, 4, 16);
        // Accepted for 15 December at 420, with 800 from January: December is 420 based.
        QTest::newRow("December is priced by December's period")
            << QStringList{"420 2026-12-15 2026-12-31 800", "800 2027-01-01 -"} << QDate(2026, 12, 15) << QDate() << false << 12
            << "420.00" << QDate(2026, 12, 15);
        // The stored 400 was for 15 days, but only the 21st to the 30th are owed now. 10 of 30
        // days at 800 are 266.67, expected as 267.00.
        QTest::newRow("the move-in corrected to the 21st") << QStringList{"400 2026-04-16 2026-04-30 800", "800 2026-05-01 -"}
                                                           << QDate(2026, 4, 21) << QDate() << false << 4 << "267.00"
                                                           << QDate(2026, 4, 21);
        // The tenant owes from the 10th, six days before the first period starts, so the 10th is
        // the first day without a rent.
        QTest::newRow("a move-in before the schedule") << QStringList{"800 2026-04-16 -"} << QDate(2026, 4, 10) << QDate()
                                                       << false << 4 << "none" << QDate(2026, 4, 10);
        // No day of April is owed, which is a different answer from a month that is owed but has
        // no rent.
        QTest::newRow("moving in next month") << QStringList{"800 2026-05-01 -"} << QDate(2026, 5, 1) << QDate() << false << 4
                                              << "-" << QDate();
        // The move-out day itself is owed: the 1st to the 15th are 15 of 30 days at 600, which
        // gives 300.
        QTest::newRow("moving out on the 15th") << QStringList{"600 2023-01-01 -"} << longAgo << QDate(2026, 4, 15) << false
                                                << 4 << "300.00" << QDate(2026, 4, 1);
        // The period is still open, but the tenancy ended with March, so the schedule doesn't
        // matter for April.
        QTest::newRow("moved out last month") << QStringList{"600 2023-01-01 -"} << longAgo << QDate(2026, 3, 31) << false << 4
                                              << "-" << QDate();
        // The unit's rent is 1,000.00: a market-rent tenancy pays it for every period not
        // ended before today, whatever is stored.
        QTest::newRow("market rent, stored 950") << QStringList{"950 2024-01-01 -"} << longAgo << QDate() << true << 12
                                                 << "1000.00" << QDate(2026, 12, 1);
        // The period ended on 30 November and today is 15 December, so the stored 950 stands and
        // the unit's 1,000 is not applied.
        QTest::newRow("market rent, a period ended before today") << QStringList{"950 2024-01-01 2026-11-30"} << longAgo
                                                                  << QDate() << true << 11 << "950.00" << QDate(2026, 11, 1);
        // The period has not ended before today, so the unit's rent replaces both stored amounts:
        // 16 of 31 days at 1,000 are 516.13, expected as 516.00, and not the stored 475.
        QTest::newRow("market rent, the first month prorated") << QStringList{"475 2026-12-16 2026-12-31 950", "950 2027-01-01 -"}
                                                               << QDate(2026, 12, 16) << QDate() << true << 12 << "516.00"
                                                               << QDate(2026, 12, 16);
        // Neither a period nor an own rent exists here, which leaves the unit's rent as the only
        // source.
        QTest::newRow("market rent without a schedule or rent") << QStringList{} << longAgo << QDate() << true << 12
                                                                << "1000.00" << QDate(2026, 12, 1);
    }
    void theRentOfAMonth()
    {
        QFETCH(QStringList, schedule);
        QFETCH(QDate, moveIn);
        QFETCH(QDate, moveOut);
        QFETCH(bool, market);
        QFETCH(int, month);
        QFETCH(QString, amount);
        QFETCH(QDate, firstDay);
        Facts facts;
        facts.periods = periods(schedule);
        // Market-rent rows get no rent of their own, so an expected 1,000.00 can only have come
        // from the unit.
        facts.ownRent = market ? Currency() : money("800");
        facts.moveIn = moveIn;
        facts.moveOut = moveOut;
        facts.marketRent = market;
        facts.unitMarketRent = money("1000");
        // Today matters only at market rent, where it separates the periods that keep their amount
        // from those that take the unit's rent.
        const MonthRent owed = rentForMonth(facts, 2026, month, QDate(2026, 12, 15), evenProratedTable());
        // The two markers are tested before the amount is parsed, as money() can't take them.
        if (amount == QLatin1String("-")) {
            QCOMPARE(owed.state, MonthRent::NotOwed);
        } else if (amount == QLatin1String("none")) {
            QCOMPARE(owed.state, MonthRent::NoRentInForce);
            QCOMPARE(owed.missingDay, firstDay);
        } else {
            QCOMPARE(owed.state, MonthRent::Owed);
            QCOMPARE(owed.amount, money(qPrintable(amount)));
            QCOMPARE(owed.firstDay, firstDay);
        }
    }

    // The rent in force on a day, and what the tenant screen's header shows for it: the unit's
    // rent (1,000.00) where none is in force. Showing it changes nothing stored.
    void theRentOnADay_data()
    {
        QTest::addColumn<QStringList>("schedule");
        QTest::addColumn<bool>("market");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("inForce");
        QTest::addColumn<QString>("rent");
        // The period covering the day, or 0 when there is none. A covering period is named even if
        // its amount makes it no rent in force.
        QTest::addColumn<int>("periodId");
        QTest::addColumn<QString>("shown");
        const QStringList raised{"500 2023-01-01 2023-12-31", "650 2024-01-01 -"};
        QTest::newRow("the later period") << raised << false << QDate(2026, 12, 15) << true << "650" << 2 << "650";
        QTest::newRow("the earlier period") << raised << false << QDate(2023, 6, 1) << true << "500" << 1 << "500";
        // No period has begun yet: the rent is zero and no period is named, while the header falls
        // back to the unit's 1,000.
        QTest::newRow("before the schedule") << raised << false << QDate(2022, 12, 31) << false << "0" << 0 << "1000";
        // Period 2 is still open today, so its 650 gives way to the unit's rent, though the period
        // itself is still named.
        QTest::newRow("market: the unit's rent") << raised << true << QDate(2026, 12, 15) << true << "1000" << 2 << "1000";
        QTest::newRow("market: a past period keeps its amount") << raised << true << QDate(2023, 6, 1) << true << "500" << 1
                                                                << "500";
        // 15 December lies after the first period's end and before the second one's start, so
        // neither applies.
        const QStringList gap{"500 2023-01-01 2026-11-30", "700 2027-01-01 -"};
        QTest::newRow("a gap") << gap << false << QDate(2026, 12, 15) << false << "0" << 0 << "1000";
        // Differs from the gap only in the id: period 1 covers the day, but 0.00 is not a rent in
        // force.
        QTest::newRow("a period of 0.00") << QStringList{"0 2024-01-01 -"} << false << QDate(2026, 12, 15) << false << "0"
                                          << 1 << "1000";
        // On a day of the prorated first month the stored 439 is given, neither the monthly 800
        // nor a share for one day.
        const QStringList firstMonth{"439 2026-12-15 2026-12-31 800", "800 2027-01-01 -"};
        QTest::newRow("a first month: its amount") << firstMonth << false << QDate(2026, 12, 20) << true << "439" << 1
                                                   << "439";
    }
    void theRentOnADay()
    {
        QFETCH(QStringList, schedule);
        QFETCH(bool, market);
        QFETCH(QDate, day);
        QFETCH(bool, inForce);
        QFETCH(QString, rent);
        QFETCH(int, periodId);
        QFETCH(QString, shown);
        Facts facts;
        facts.periods = periods(schedule);
        facts.marketRent = market;
        facts.unitMarketRent = money("1000");
        // Copied before the calls, so the last check can tell whether a shown rent was written
        // back. The rows where the unit's rent is shown in place of the stored one are those that
        // would reveal it.
        const Facts before = facts;
        const DayRent r = rentOnDay(facts, day, QDate(2026, 12, 15), evenProratedTable());
        QCOMPARE(r.inForce, inForce);
        QCOMPARE(r.rent, money(qPrintable(rent)));
        QCOMPARE(r.periodId, periodId);
        QCOMPARE(shownRent(facts, day, QDate(2026, 12, 15), evenProratedTable()), money(qPrintable(shown)));
        QCOMPARE(facts.periods.first().rent, before.periods.first().rent);
    }

    // Without a schedule the tenancy's own rent is in force (the unit's rent at market rent
    // when it has none of its own); 0.00 or less is none, so the month is not charged.
    void aTenancysOwnRentOfZeroOrLessIsNoRentInForce_data()
    {
        QTest::addColumn<QString>("own");
        QTest::addColumn<bool>("market");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("month");
        QTest::newRow("800.00") << "800" << false << "1000" << "800.00";
        // One hundredth is enough to count as a rent; the limit lies at zero, which the next row
        // covers.
        QTest::newRow("0.01") << "0.01" << false << "1000" << "0.01";
        QTest::newRow("0.00") << "0" << false << "1000" << "none";
        QTest::newRow("-100.00") << "-100" << false << "1000" << "none";
        // With an own rent of zero, market rent turns to the unit's. The two rows below hold the
        // unit's rent to the same limit: zero or less is none.
        QTest::newRow("market, the unit's 1000.00") << "0" << true << "1000" << "1000.00";
        QTest::newRow("market, the unit's 0.00") << "0" << true << "0" << "none";
        QTest::newRow("market, the unit's -5.00") << "0" << true << "-5" << "none";
    }
    void aTenancysOwnRentOfZeroOrLessIsNoRentInForce()
    {
        QFETCH(QString, own);
        QFETCH(bool, market);
        QFETCH(QString, unit);
        QFETCH(QString, month);
        Facts facts;
        facts.ownRent = money(qPrintable(own));
        facts.marketRent = market;
        facts.unitMarketRent = money(qPrintable(unit));
        // Moved in years before with no move-out, so the whole of December is owed and a missing
        // rent is reported from the 1st.
        facts.moveIn = QDate(2020, 1, 1);
        const QDate today(2026, 12, 15);
        const MonthRent owed = rentForMonth(facts, 2026, 12, today, evenProratedTable());
        const DayRent day = rentOnDay(facts, today, today, evenProratedTable());
        // The month and the day have to agree: wherever the month has no rent in force, the day
        // must have none either.
        QCOMPARE(day.inForce, month != QLatin1String("none"));
        if (month == QLatin1String("none")) {
            QCOMPARE(owed.state, MonthRent::NoRentInForce);
            QCOMPARE(owed.missingDay, QDate(2026, 12, 1));
        } else {
            QCOMPARE(owed.state, MonthRent::Owed);
            QCOMPARE(owed.amount, money(qPrintable(month)));
        }
    }

    // A report's rent of a day: the rent in force, but none before the move-in or after the
    // move-out. The schedule runs at 800.00 from 2020 with no end.
    void theRentOwedOnADay_data()
    {
        QTest::addColumn<QDate>("moveIn");
        QTest::addColumn<QDate>("moveOut");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("rent");
        // 1899-12-31 is a valid date before every day tested. Compared plainly as a move-out it
        // would end the tenancy before it began, so it has to be read as no move-out.
        const QDate longAgo(2020, 1, 1), empty(1899, 12, 31);
        // An empty rent marks a day that is not owed. The move-in and the move-out days are both
        // owed; the day before the one and the day after the other are not.
        QTest::newRow("living there") << longAgo << QDate() << QDate(2026, 12, 15) << "800";
        QTest::newRow("the move-out itself") << longAgo << QDate(2026, 11, 30) << QDate(2026, 11, 30) << "800";
        QTest::newRow("the day after the move-out") << longAgo << QDate(2026, 11, 30) << QDate(2026, 12, 1) << "";
        QTest::newRow("a move-out of no date") << longAgo << empty << QDate(2026, 12, 15) << "800";
        QTest::newRow("the day before the move-in") << QDate(2026, 12, 20) << QDate() << QDate(2026, 12, 19) << "";
        QTest::newRow("the move-in itself") << QDate(2026, 12, 20) << QDate() << QDate(2026, 12, 20) << "800";
    }
    void theRentOwedOnADay()
    {
        QFETCH(QDate, moveIn);
        QFETCH(QDate, moveOut);
        QFETCH(QDate, day);
        QFETCH(QString, rent);
        Facts facts;
        // The single period covers every day tested, so the move dates alone decide the outcome.
        facts.periods = periods({QStringLiteral("800 2020-01-01 -")});
        facts.moveIn = moveIn;
        facts.moveOut = moveOut;
        const DayRent r = rentOwedOnDay(facts, day, QDate(2026, 12, 15), evenProratedTable());
        // owesOn looks at the move dates, and rentOwedOnDay has to follow it: on a day not owed it
        // gives no rent in force and an amount of zero.
        QCOMPARE(owesOn(facts, day), !rent.isEmpty());
        QCOMPARE(r.inForce, !rent.isEmpty());
        QCOMPARE(r.rent, rent.isEmpty() ? Currency() : money(qPrintable(rent)));
        // The rent in force itself is the schedule's, owed or not.
        QVERIFY(rentOnDay(facts, day, QDate(2026, 12, 15), evenProratedTable()).inForce);
    }

    void noRentInForceIsNamed()
    {
        // The tenant and the date are passed as finished text, so the wording takes them as they
        // are and the caller chooses the date's format.
        QCOMPARE(noRentInForceText(QStringLiteral("T0042 Ada Okafor"), QStringLiteral("04/01/2026")),
                 QStringLiteral("No rent in force for T0042 Ada Okafor on 04/01/2026"));
    }
};

TENMORA_TEST(TestTenantRent)
#include "tst_TenantRent.moc"
