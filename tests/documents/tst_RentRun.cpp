/*
 * Tests the monthly rent run: working out a month's lines, accepting them and reading the month
 * back. The usual path fills a RentRunCompany, adds tenancies and plans, calls calculate or
 * calculateRents for April 2024 and hands the lines to acceptRents. That call writes Rents,
 * Payments, PaymentDetails and Prepayments, marks the month as done and puts the new keys into the
 * same lines. Tests with a refused insert, a killed process or a second workstation check that an
 * acceptance is stored whole or not at all. The plain date and text rules are tested without a
 * database.
 */
#include "tests/documents/RentRunCompany.h"
#include "tests/support/ChildWorkstation.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "common/AmountEntry.h"
#include "program/documents/DocumentWriters.h"
#include "program/documents/RentRun.h"
#include "program/tenants/TenancyStore.h"

#include <QProcess>
#include <QTest>

using namespace dbtest;
using namespace documents;

namespace {

// First day of the month that calculate() takes by default, and the date of a rent with neither a
// later due day nor a later move-in.
const QDate April1(2024, 4, 1);

// The result is dereferenced without a test, so the text must be one that parses.
Currency money(const char *text) { return *Currency::fromPlainString(QString::fromLatin1(text)); }

// Works out the month in tenant number order. A failure prints a warning and still returns
// whatever the lines hold, so a test checks the number of lines before it indexes into them. Tests
// that need the return value, the missing rents or the CalculatedMonth call calculateRents
// directly.
QVector<RentCalcRecord> calculate(RentRunCompany &co, int year = 2024, int month = 4)
{
    QVector<RentCalcRecord> lines;
    QString failedAt;
    if (!calculateRents(co.c, year, month, ByTenantNumber, co.defaults, &lines, &failedAt))
        qWarning("calculation failed at %s: %s", qPrintable(failedAt), qPrintable(errorText(co.c)));
    return lines;
}

}

// A slot ending in _data runs first and lists the cases; the slot of the same name without the
// ending then runs once for each row. The database tests have the backend as their first column,
// so the same case is tried on each backend that TestDatabase::backends() lists. addBackendData
// serves where the backend is all that varies.
class TestRentRun : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theMonthRunsFromItsFirstToItsLastDay_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QDate>("last");
        QTest::newRow("December") << 2007 << 12 << QDate(2007, 12, 31);
        // 2008 divides by 4 and has a February 29th; 2007 in the next row does not.
        QTest::newRow("February of a leap year") << 2008 << 2 << QDate(2008, 2, 29);
        QTest::newRow("February") << 2007 << 2 << QDate(2007, 2, 28);
        QTest::newRow("April") << 2024 << 4 << QDate(2024, 4, 30);
    }
    void theMonthRunsFromItsFirstToItsLastDay()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QDate, last);
        QCOMPARE(monthFrom(year, month), QDate(year, month, 1));
        // monthTo is the last day itself and not the first day of the next month, so a range built
        // from the two bounds has to include both.
        QCOMPARE(monthTo(year, month), last);
    }

    // A due day beyond the month's end falls on its last day, never in the next month.
    void aDueDayFallsWithinTheMonth_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("dueDay");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("dayAfter");
        // The last column is what the day variable holds after the call. 0 and -1 are replaced by
        // 1, but 31 in April stays 31 although the date is April 30th, so the same variable would
        // still give the 31st in a longer month.
        QTest::newRow("empty day is the 1st") << 2024 << 4 << 0 << QDate(2024, 4, 1) << 1;
        QTest::newRow("negative day is the 1st") << 2024 << 4 << -1 << QDate(2024, 4, 1) << 1;
        QTest::newRow("31 in April") << 2024 << 4 << 31 << QDate(2024, 4, 30) << 31;
        QTest::newRow("29 in February 2008") << 2008 << 2 << 29 << QDate(2008, 2, 29) << 29;
        QTest::newRow("29 in February 2007") << 2007 << 2 << 29 << QDate(2007, 2, 28) << 29;
        QTest::newRow("15 in December") << 2007 << 12 << 15 << QDate(2007, 12, 15) << 15;
    }
    void aDueDayFallsWithinTheMonth()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, dueDay);
        QFETCH(QDate, date);
        QFETCH(int, dayAfter);
        // Return_RentDate may rewrite the day it is given, so it gets a variable of its own, which
        // is compared after the call.
        qint32 day = dueDay;
        QCOMPARE(Return_RentDate(year, month, day), date);
        QCOMPARE(day, dayAfter);
    }

    void aStoredOrderOutsideTheListReadsAsPropertyAndUnit_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("order");
        // The order is stored as text. 0 and 1 come back as their own numbers, while nothing
        // stored, a number outside the list such as 7 or -1, and text that is no number all come
        // back as 2, property and unit.
        QTest::newRow("tenant number") << "0" << 0;
        QTest::newRow("last name") << "1" << 1;
        QTest::newRow("nothing stored") << "" << 2;
        QTest::newRow("seven") << "7" << 2;
        QTest::newRow("negative") << "-1" << 2;
        QTest::newRow("text") << "abc" << 2;
    }
    void aStoredOrderOutsideTheListReadsAsPropertyAndUnit()
    {
        QFETCH(QString, stored);
        QFETCH(int, order);
        QCOMPARE(validRentOrder(stored), order);
    }

    void monthColumnsAreEnglishByIndex()
    {
        // Months count from 1, and 13 gives an empty string instead of wrapping round to January.
        // These names have to be English whatever the locale is, unlike the month's name in a
        // rent's comment, which follows QLocale.
        QCOMPARE(monthColumn(1), QStringLiteral("January"));
        QCOMPARE(monthColumn(12), QStringLiteral("December"));
        QCOMPARE(monthColumn(13), QString());
    }

    // April 2024 has 30 days; monthly rent 800.00, add-ons 50.00 unless said.
    void prorationByMoveDates_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QDate>("moveIn");
        QTest::addColumn<QDate>("moveOut");
        QTest::addColumn<QDate>("rentDate");
        QTest::addColumn<QString>("amount");
        // 1899-12-31 is how an empty date is stored. A move date with this value has to count as
        // no date, just as an invalid QDate does.
        const QDate empty(1899, 12, 31);
        for (const QString &b : TestDatabase::backends()) {
            // Puts the backend into both the row's name and its first column, so that the names
            // stay distinct across backends. The caller streams the remaining columns.
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(b + QLatin1Char(' ') + QLatin1String(name))) << b; };
            row("no move dates") << QDate() << QDate() << April1 << "850.00";
            row("empty dates count as none") << empty << empty << April1 << "850.00";
            // A move-in before the month prorates nothing, so the charge is 800 + 50 = 850.
            row("moved in earlier") << QDate(2023, 1, 1) << QDate() << April1 << "850.00";
            // 400 prorated plus 50 of add-ons, never prorated.
            row("move-in mid-month") << QDate(2024, 4, 16) << QDate() << QDate(2024, 4, 16) << "450.00";
            row("move-in on the 1st") << April1 << QDate() << April1 << "850.00";
            // The move-in day itself is charged. April 30th alone is 1 day of 30, 800 / 30 =
            // 26.67, expected as a whole 27, and 27 + 50 = 77.
            row("move-in on the last day") << QDate(2024, 4, 30) << QDate() << QDate(2024, 4, 30) << "77.00";
            // The move-out day is charged as well: the 1st to the 15th is 15 days of 30, so 400 +
            // 50 = 450, and the rent is still dated the 1st.
            row("move-out mid-month") << QDate(2023, 1, 1) << QDate(2024, 4, 15) << April1 << "450.00";
            row("move-out on the last day") << QDate(2023, 1, 1) << QDate(2024, 4, 30) << April1 << "850.00";
            // A move-out after the month's end leaves this month whole; the part month falls to
            // May.
            row("move-out next month") << QDate(2023, 1, 1) << QDate(2024, 5, 3) << April1 << "850.00";
            // A stay of the 10th to the 20th: eleven days, by the move-out factors.
            row("in and out in the month") << QDate(2024, 4, 10) << QDate(2024, 4, 20) << QDate(2024, 4, 10) << "343.00";
        }
    }
    void prorationByMoveDates()
    {
        // The macro opens the database of the row's backend and brings conn into scope, which is
        // why neither is fetched or declared here.
        DBTEST_OPEN(db);
        QFETCH(QDate, moveIn);
        QFETCH(QDate, moveOut);
        QFETCH(QDate, rentDate);
        QFETCH(QString, amount);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        const auto t = co.tenancy(QStringLiteral("T1"), co.raw("800"), moveIn, moveOut);
        // The two add-ons are summed to 50 and go on the rent's own line, so a tenancy with
        // add-ons still gives a single line.
        co.addOn(t, QStringLiteral("Parking"), co.raw("40"));
        co.addOn(t, QStringLiteral("Storage"), co.raw("10"));
        const QVector<RentCalcRecord> lines = calculate(co);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].RentDate, rentDate);
        // For the stay from the 10th to the 20th both ends count: 20 - 10 + 1 = 11 days, 800 * 11
        // / 30 = 293.33, expected as 293, and 293 + 50 = 343.
        QCOMPARE(lines[0].Amount, *Currency::fromPlainString(amount));
        // The due date follows the rent's date and not the month's first day, and it may leave the
        // month: a rent dated April 30th is due on May 4th.
        QCOMPARE(lines[0].DueDate, rentDate.addDays(4));
        // The rent's number is the tenant number, a dash, and two digits each for month and year,
        // so April 2024 ends in 0424.
        QCOMPARE(lines[0].RentNum, QStringLiteral("T1-0424"));
    }

    // The run charges the rent in force, not the rent the tenancy was accepted at: each day of
    // the month at the period covering it (the first entered where periods overlap), a part of
    // the month its prorated share. A period starting next month never prices this one; a
    // schedule's prorated first month is charged as it stands. With no rent in force on a day
    // owed ("none") the tenancy gets no line.
    void theRunChargesTheRentInForce_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QDate>("moveIn");
        QTest::addColumn<QStringList>("periods");   // "rent start end", "-" for none, "null" for a Null start
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("amount");
        for (const QString &b : TestDatabase::backends()) {
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(b + QLatin1Char(' ') + QLatin1String(name))) << b;
            };
            // Without a schedule the tenancy's own rent of 800 is used. A schedule that exists but
            // has no period in force is another matter and gives no line, as the ended one below
            // shows.
            row("no schedule: the tenancy's rent") << QDate(2023, 1, 1) << QStringList{} << 4 << "800.00";
            // The period from January covers the whole of April, so 650 is charged although the
            // tenancy was accepted at 800.
            row("a raise from January") << QDate(2023, 1, 1)
                                        << QStringList{"800 2023-01-01 2023-12-31", "650 2024-01-01 -"} << 4 << "650.00";
            row("a raise from April 1st") << QDate(2023, 1, 1)
                                          << QStringList{"800 2023-01-01 2024-03-31", "900 2024-04-01 -"} << 4 << "900.00";
            // 15 days at 800 and 15 at 900.
            row("a raise from April 16th: each part its share") << QDate(2023, 1, 1)
                                                                << QStringList{"800 2023-01-01 2024-04-15", "900 2024-04-16 -"}
                                                                << 4 << "850.00";
            // Both periods cover April and 700 wins as the first one inserted. The test inserts
            // the periods in the order of this list, so the order matters here.
            row("two open periods: the first entered") << QDate(2023, 1, 1)
                                                        << QStringList{"700 2023-01-01 -", "900 2024-01-01 -"} << 4 << "700.00";
            // As a start, 1899-12-31 is read as a date long past, so the 610 covers April. A Null
            // start, in the next row, never begins.
            row("the empty start has begun") << QDate(2023, 1, 1) << QStringList{"610 1899-12-31 -"} << 4 << "610.00";
            row("a Null start is never in force") << QDate(2023, 1, 1) << QStringList{"610 null -"} << 4 << "none";
            // The only period ended in February. The tenancy's 800 does not step in for it: once
            // there is a schedule, a day owed without a rent in force means no line.
            row("schedule ended") << QDate(2023, 1, 1) << QStringList{"610 2023-01-01 2024-02-29"} << 4 << "none";
            // 16 April at half: the schedule's own first month, prorated from 800, holds 400 already.
            row("move-in mid-month") << QDate(2024, 4, 16) << QStringList{"400 2024-04-16 2024-04-30 800", "800 2024-05-01 -"}
                                     << 4 << "400.00";
            // No fourth figure, so 800 is a monthly rate: April 16th to 30th is 15 days of 30,
            // which gives 400.
            row("move-in mid-month, one open period") << QDate(2024, 4, 16) << QStringList{"800 2024-04-16 -"} << 4
                                                      << "400.00";
            // Accepted on the 16th at 420 for the rest of April, 800 from May.
            row("the move-in month is its own period's") << QDate(2024, 4, 16)
                                                         << QStringList{"420 2024-04-16 2024-04-30 800", "800 2024-05-01 -"} << 4
                                                         << "420.00";
            // The same dates entered as a rate of 420 a month: half of it.
            row("a rate to the month's end is no first month") << QDate(2024, 4, 16)
                                                               << QStringList{"420 2024-04-16 2024-04-30", "800 2024-05-01 -"} << 4
                                                               << "210.00";
            // The rate comes from the period that covers the move-in: 300 * 15 / 30 = 150. The 800
            // from May plays no part in April.
            row("the move-in month at its own rate") << QDate(2024, 4, 16)
                                                     << QStringList{"300 2024-04-16 -", "800 2024-05-01 -"} << 4 << "150.00";
            // The one case in another month. The new rate starts on December 1st and so covers all
            // 31 days, and nothing is prorated.
            row("a raise from December 1st") << QDate(2023, 1, 1)
                                             << QStringList{"800 2023-01-01 2024-11-30", "880 2024-12-01 -"} << 12
                                             << "880.00";
        }
    }
    void theRunChargesTheRentInForce()
    {
        DBTEST_OPEN(db);
        QFETCH(QDate, moveIn);
        QFETCH(QStringList, periods);
        QFETCH(int, month);
        QFETCH(QString, amount);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        const auto t = co.tenancy(QStringLiteral("T1"), co.raw("800"), moveIn);
        for (const QString &p : periods) {
            // The first three parts are indexed without a check, so a period's text must hold a
            // rent, a start and an end; only the fourth part is optional.
            const QStringList parts = p.split(QLatin1Char(' '));
            const auto date = [](const QString &text) {
                // Both marks become a Null in the row, but they mean different things: a Null end
                // leaves the period open, while a Null start keeps it from ever being in force.
                return text == QLatin1String("-") || text == QLatin1String("null")
                           ? QVariant() : RentRunCompany::at(QDate::fromString(text, Qt::ISODate));
            };
            // A fourth figure: the monthly rent a first month was prorated from.
            QVERIFY(insertRow(conn, QStringLiteral("UnitRent"),
                              {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                               {QStringLiteral("Rent"), Currency::fromPlainString(parts[0])->raw()},
                               {QStringLiteral("StartDate"), date(parts[1])}, {QStringLiteral("EndDate"), date(parts[2])},
                               {QStringLiteral("ProratedFrom"),
                                parts.size() > 3 ? QVariant(Currency::fromPlainString(parts[3])->raw()) : QVariant()}}));
        }
        QVector<RentCalcRecord> lines;
        QVector<MissingRent> missing;
        QString failedAt;
        // The missing list receives the tenancies that owe a day without a rent in force. They do
        // not make the run fail: the call still returns true, so a caller has to look at the list
        // to learn of them.
        QVERIFY(calculateRents(conn, 2024, month, ByTenantNumber, co.defaults, &lines, &failedAt, nullptr, {}, &missing));
        if (amount == QLatin1String("none")) {
            QVERIFY(lines.isEmpty());
            QCOMPARE(missing.size(), 1);
            QCOMPARE(missing[0].tenant, QStringLiteral("T1 Ada Okafor"));
            // There is no line in this case, so the test ends before the checks below would index
            // into an empty vector.
            return;
        }
        QVERIFY(missing.isEmpty());
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].Amount, *Currency::fromPlainString(amount));
    }

    // The plan decides the payment type unless it has none or ended before the month's end.
    void paymentTypeDueDayAndPayDayFromThePlan_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("plan");      // "none", or the plan's type
        QTest::addColumn<QDate>("planEnd");
        QTest::addColumn<int>("dueDay");
        QTest::addColumn<QVariant>("payDay");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("payAmount");
        QTest::addColumn<int>("payDayAfter");
        QTest::addColumn<QDate>("rentDate");
        // A plan stored with this end date runs on without an end.
        const QDate noEnd(1899, 12, 31);
        for (const QString &b : TestDatabase::backends()) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(b + QLatin1Char(' ') + QLatin1String(name))) << b; };
            // With no plan the type falls back to CHQ, the pay day to 0 and the rent's date to the
            // 1st, and there is no amount to collect automatically.
            row("no plan") << "none" << noEnd << 0 << QVariant() << "CHQ" << "0.00" << 0 << April1;
            // Type id 0 means that the plan names none, so CHQ is used. The plan's days still
            // count: due day 5 dates the rent April 5th and pay day 3 is kept.
            row("plan without type") << "0" << noEnd << 5 << QVariant(3) << "CHQ" << "0.00" << 3 << QDate(2024, 4, 5);
            // A plan must last through April 30th to decide the type. Ending on the 29th it no
            // longer does, yet its pay day of 1 is still taken over.
            row("plan ended a day early") << "PAP" << QDate(2024, 4, 29) << 1 << QVariant(1) << "CHQ" << "0.00" << 1 << April1;
            row("plan ends with the month") << "PAP" << QDate(2024, 4, 30) << 1 << QVariant(1) << "PAP" << "700.00" << 1 << April1;
            row("plan without end") << "PDC" << noEnd << 3 << QVariant(2) << "PDC" << "700.00" << 2 << QDate(2024, 4, 3);
            // CHQ is the type used without a plan. A plan of this same type gives no automatic
            // amount, so PayAmount is 0.00 although the plan holds 700.
            row("plan of the default type") << "CHQ" << noEnd << 1 << QVariant(1) << "CHQ" << "0.00" << 1 << April1;
            // A pay day of -1 and a Null one both come out as 0, while the plan's type and amount
            // stay in force.
            row("pay day -1") << "PAP" << noEnd << 1 << QVariant(-1) << "PAP" << "700.00" << 0 << April1;
            row("pay day null") << "PAP" << noEnd << 1 << QVariant() << "PAP" << "700.00" << 0 << April1;
            // Due day 31 is pulled back to April 30th, and the empty due day in the next row gives
            // the 1st.
            row("due day 31 in April") << "PAP" << noEnd << 31 << QVariant(1) << "PAP" << "700.00" << 1 << QDate(2024, 4, 30);
            row("due day empty") << "PAP" << noEnd << 0 << QVariant(1) << "PAP" << "700.00" << 1 << April1;
        }
    }
    void paymentTypeDueDayAndPayDayFromThePlan()
    {
        DBTEST_OPEN(db);
        QFETCH(QString, plan);
        QFETCH(QDate, planEnd);
        QFETCH(int, dueDay);
        QFETCH(QVariant, payDay);
        QFETCH(QString, type);
        QFETCH(QString, payAmount);
        QFETCH(int, payDayAfter);
        QFETCH(QDate, rentDate);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        const auto t = co.tenancy(QStringLiteral("T1"), co.raw("800"));
        // Used in both directions: it turns the plan's type into the id to store and the expected
        // type into the id looked for on the line. The key 0 serves the plan without a type.
        const QHash<QString, int> types{{QStringLiteral("PAP"), co.pap}, {QStringLiteral("PDC"), co.pdc},
                                        {QStringLiteral("CHQ"), co.cheque}, {QStringLiteral("0"), 0}};
        if (plan != QLatin1String("none"))
            co.plan(t, types.value(plan), co.raw("700"), dueDay, payDay, QDate(2023, 1, 1), planEnd);
        const QVector<RentCalcRecord> lines = calculate(co);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].PaymentType_ID, types.value(type));
        QCOMPARE(lines[0].PayType, type);
        QCOMPARE(lines[0].PayAmount, *Currency::fromPlainString(payAmount));
        QCOMPARE(lines[0].PayDay, payDayAfter);
        QCOMPARE(lines[0].RentDate, rentDate);
        // The month's name depends on the default locale, so the expected text is built from
        // QLocale too and not written out in English.
        QCOMPARE(lines[0].Comment, QLocale().monthName(rentDate.month()) + QStringLiteral(" 2024 rent."));
        // Here no plan supplies a due day, and the line must carry 1 rather than 0.
        if (plan == QLatin1String("none"))
            QCOMPARE(lines[0].DueDay, 1);
    }

    void aTenancyWithItsRentAlreadyStoredGetsNoLine_data() { TestDatabase::addBackendData(); }
    void aTenancyWithItsRentAlreadyStoredGetsNoLine()
    {
        DBTEST_OPEN(db);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        const auto t1 = co.tenancy(QStringLiteral("T1"), co.raw("800"));
        // The apostrophe would end a text literal if the number were pasted into SQL, so this
        // tenancy also tests how the number travels through the calculation.
        co.tenancy(QStringLiteral("O'Brien"), co.raw("900"));
        // Stored before the calculation, so T1 already has its April rent and the other tenancy is
        // the one left to charge.
        rent(conn, t1.tenantId, t1.unitId, QStringLiteral("T1-0424"), co.raw("800"));
        QVector<RentCalcRecord> lines = calculate(co);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].RentNum, QStringLiteral("O'Brien-0424"));
        rent(conn, lines[0].Tenant_ID, lines[0].Unit_ID, QStringLiteral("O'Brien-0424"), co.raw("900"));
        QString failedAt;
        // Every tenancy charged: no line, and still a successful run.
        QVERIFY(calculateRents(conn, 2024, 4, ByTenantNumber, co.defaults, &lines, &failedAt));
        // The vector still held a line from the first calculation, so the call also has to empty
        // what it is given.
        QVERIFY(lines.isEmpty());
    }

    // R is the rent, A the plan's amount; the plan started 2024-01-01 unless said.
    void automaticPaymentsByRentAgainstPlan_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("planAmount");
        QTest::addColumn<QDate>("planStart");
        QTest::addColumn<QString>("payment");        // empty: no payment
        QTest::addColumn<bool>("paid");
        QTest::addColumn<QString>("prepayment");     // empty: none
        QTest::addColumn<QString>("rentType");
        const QDate started(2024, 1, 1);
        for (const QString &b : TestDatabase::backends()) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(b + QLatin1Char(' ') + QLatin1String(name))) << b; };
            row("R equals A") << "PDC" << "500.00" << started << "500.00" << true << "" << "PDC";
            // The payment is no larger than the rent. It takes 500 and settles the rent, and the
            // rest, 650 - 500 = 150, is stored as a prepayment.
            row("R below A") << "PDC" << "650.00" << started << "500.00" << true << "150.00" << "PDC";
            // The plan covers 400 of the 500, so a payment of 400 is stored and the rent stays
            // unpaid.
            row("R above A") << "PAP" << "400.00" << started << "400.00" << false << "" << "PAP";
            // A plan of 0.00 or less pays nothing: no payment, and the acceptance names it.
            row("plan of nothing") << "PDC" << "0.00" << started << "" << false << "" << "PDC";
            // Unlike a plan that has not started yet, one that pays nothing leaves its own payment
            // type on the rent.
            row("plan below nothing") << "PAP" << "-100.00" << started << "" << false << "" << "PAP";
            // The pay day is April 5th. A plan that starts on the 20th is not running by then, so
            // no payment is made and the rent falls back to CHQ. Starting on the 5th itself, as in
            // the next row, is early enough.
            row("plan starts after the pay day") << "PAP" << "500.00" << QDate(2024, 4, 20) << "" << false << "" << "CHQ";
            row("plan starts on the pay day") << "PAP" << "500.00" << QDate(2024, 4, 5) << "500.00" << true << "" << "PAP";
        }
    }
    void automaticPaymentsByRentAgainstPlan()
    {
        DBTEST_OPEN(db);
        QFETCH(QString, plan);
        QFETCH(QString, planAmount);
        QFETCH(QDate, planStart);
        QFETCH(QString, payment);
        QFETCH(bool, paid);
        QFETCH(QString, prepayment);
        QFETCH(QString, rentType);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        // Sets the prefixes, so that the first numbers can be expected as AP0001 and PP0001.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [AutoNumber] SET [ANPrepay] = 0, [PayPrefix] = 'AP', [PrepayPrefix] = 'PP';")));
        const auto t = co.tenancy(QStringLiteral("T100"), co.raw("500"), QDate(), QDate(), QStringLiteral("Okafor"), QStringLiteral("Ada"));
        const int type = plan == QLatin1String("PAP") ? co.pap : co.pdc;
        // Due day 1 and pay day 5: the payment is dated by the pay day, hence the April 5th
        // expected below.
        co.plan(t, type, Currency::fromPlainString(planAmount)->raw(), 1, 5, planStart);
        QVector<RentCalcRecord> lines = calculate(co);
        QCOMPARE(lines.size(), 1);
        QString failedAt;
        QVector<UnpaidPlan> unpaid;
        QCOMPARE(acceptRents(conn, 2024, 4, lines, co.defaults, QStringLiteral("ADMIN"), &failedAt, {}, &unpaid),
                 AcceptOutcome::Accepted);
        // The acceptance writes back into the lines it was given. The key and the Paid flag are
        // read from there, and the stored row has to agree with them.
        QVERIFY(lines[0].ID > 0);
        QCOMPARE(lines[0].Paid, paid);
        // Worked out from the plan's amount and not from the absence of a payment: a plan that has
        // not started makes no payment either, yet it is not reported as unpaid.
        const bool paysNothing = !AmountEntry::aboveZero(*Currency::fromPlainString(planAmount));
        QCOMPARE(unpaid.size(), paysNothing ? 1 : 0);
        if (paysNothing)
            QCOMPARE(unpaidPlanText(unpaid[0]), QStringLiteral("No automatic payment for T100-0424 of T100 Ada Okafor: "
                                                               "the payment plan's Amount is %1")
                                                    .arg(Currency::fromPlainString(planAmount)->toCurrencyString()));

        data::Recordset r = conn.query(QStringLiteral("SELECT * FROM [Rents];"));
        QCOMPARE(r[QStringLiteral("Paid")].toFlag(), paid);
        const QHash<QString, int> types{{QStringLiteral("PAP"), co.pap}, {QStringLiteral("PDC"), co.pdc}, {QStringLiteral("CHQ"), co.cheque}};
        QCOMPARE(r[QStringLiteral("PaymentType_ID")].toInt(), types.value(rentType));
        QCOMPARE(lines[0].PaymentType_ID, types.value(rentType));

        QCOMPARE(co.count(QStringLiteral("Payments")), payment.isEmpty() ? 0 : 1);
        if (!payment.isEmpty()) {
            data::Recordset p = conn.query(QStringLiteral("SELECT * FROM [Payments];"));
            QCOMPARE(p[QStringLiteral("Amount")].toCurrency(), money(qPrintable(payment)));
            QCOMPARE(p[QStringLiteral("PayDate")].toDate(), QDate(2024, 4, 5));
            QCOMPARE(p[QStringLiteral("PaymentNum")].toText(), QStringLiteral("AP0001"));
            QCOMPARE(p[QStringLiteral("Comment")].toText(), QStringLiteral("Auto payment for Rent T100-0424."));
            QCOMPARE(p[QStringLiteral("BankCode")].toText(), QStringLiteral("TD"));
            QCOMPARE(p[QStringLiteral("PaymentType_ID")].toInt(), type);
            // This row ties the payment to the rent by both keys. Its amount is what went to the
            // rent, 500 and not the plan's 650, since the excess is kept in the prepayment.
            data::Recordset d = conn.query(QStringLiteral("SELECT * FROM [PaymentDetails];"));
            QCOMPARE(d.recordCount(), 1);
            QCOMPARE(d[QStringLiteral("Rents_ID")].toInt(), lines[0].ID);
            QCOMPARE(d[QStringLiteral("Payments_ID")].toInt(), p[QStringLiteral("ID")].toInt());
            QCOMPARE(d[QStringLiteral("AMOUNT")].toCurrency(), money(qPrintable(payment)));
        }
        QCOMPARE(co.count(QStringLiteral("Prepayments")), prepayment.isEmpty() ? 0 : 1);
        if (!prepayment.isEmpty()) {
            data::Recordset pp = conn.query(QStringLiteral("SELECT * FROM [Prepayments];"));
            QCOMPARE(pp[QStringLiteral("Amount")].toCurrency(), money(qPrintable(prepayment)));
            // The prepayment is stored under a payment type of its own, not under the plan's.
            QCOMPARE(pp[QStringLiteral("PaymentType_ID")].toInt(), co.prepay);
            // Numbered by the database even with prepayment numbering off, so it cannot clash.
            QCOMPARE(pp[QStringLiteral("PrePayNumber")].toText(), QStringLiteral("PP0001"));
            QCOMPARE(pp[QStringLiteral("Payor")].toText(), QStringLiteral("Ada Okafor"));
            QCOMPARE(pp[QStringLiteral("Comment")].toText(), QStringLiteral("Undistributed amount from Rent number T100-0424."));
        }
        // The counters stand at the next free number, as the documents' own inserts leave them.
        data::Recordset counters = conn.query(QStringLiteral("SELECT [PayNumber], [PrePayNumber] FROM [AutoNumber];"));
        // A counter goes up by one for a document stored: 2 after AP0001, and still 1 if there was
        // no payment.
        QCOMPARE(counters[QStringLiteral("PayNumber")].toInt(), payment.isEmpty() ? 1 : 2);
        QCOMPARE(counters[QStringLiteral("PrePayNumber")].toInt(), prepayment.isEmpty() ? 1 : 2);
        // The month is done in the unpaid cases as well: the state says that the rents were
        // stored, not that they were settled.
        QCOMPARE(rentsDone(conn, 2024, 4), MonthState::Done);
    }

    // The automatic payments of one run are numbered in the run's order, one after the other,
    // and a payment entered afterwards takes the next number.
    void automaticPaymentsNumberedInTurn_data() { TestDatabase::addBackendData(); }
    void automaticPaymentsNumberedInTurn()
    {
        DBTEST_OPEN(db);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        // Starting at 7 shows that the numbers are taken from the counter and do not simply begin
        // at 1.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [AutoNumber] SET [PayPrefix] = 'AP', [PayNumber] = 7;")));
        for (const char *number : {"T100", "T101", "T102"}) {
            const auto t = co.tenancy(QLatin1String(number), co.raw("500"), QDate(), QDate(), QStringLiteral("Okafor"),
                                      QStringLiteral("Ada"));
            // Rent and plan are both 500, so each tenancy gives exactly one payment and no
            // prepayment.
            co.plan(t, co.pap, co.raw("500"), 1, 5, QDate(2024, 1, 1));
        }
        QVector<RentCalcRecord> lines = calculate(co);
        QCOMPARE(lines.size(), 3);
        QString failedAt;
        QCOMPARE(acceptRents(conn, 2024, 4, lines, co.defaults, QStringLiteral("ADMIN"), &failedAt), AcceptOutcome::Accepted);
        // Ordered by key, the list shows the sequence in which the payments were stored. The
        // comment is read along with the number to prove which rent it belongs to.
        data::Recordset p = conn.query(QStringLiteral("SELECT [PaymentNum], [Comment] FROM [Payments] ORDER BY [ID];"));
        QStringList numbers;
        for (p.moveFirst(); !p.eof(); p.moveNext())
            numbers << p[QStringLiteral("PaymentNum")].toText() + QLatin1Char(' ') + p[QStringLiteral("Comment")].toText();
        QCOMPARE(numbers, (QStringList{"AP0007 Auto payment for Rent T100-0424.", "AP0008 Auto payment for Rent T101-0424.",
                                       "AP0009 Auto payment for Rent T102-0424."}));
        // A payment entered by itself, after the run took 7, 8 and 9, draws on the same counter
        // and must get 10.
        PaymentRecord later;
        later.tenantId = lines[0].Tenant_ID;
        later.unitId = lines[0].Unit_ID;
        later.transType = Receipt;
        later.paymentTypeId = co.cheque;
        later.payDate = QDate(2024, 4, 20);
        later.amount = money("10.00");
        QVERIFY(insertPayment(conn, later, QStringLiteral("ADMIN")));
        // insertPayment has put the new key into the record, and the row is found again by that
        // key.
        data::Recordset last = conn.query(QStringLiteral("SELECT [PaymentNum] FROM [Payments] WHERE [ID] = ?;"), QVariantList{later.id});
        QCOMPARE(last[QStringLiteral("PaymentNum")].toText(), QStringLiteral("AP0010"));
    }

    // A failure at any line leaves nothing: no rent, payment or prepayment, the month open.
    void aFailureAtLineKLeavesNothing_data()
    {
        QTest::addColumn<QString>("backend");
        // The refused line is the first, the middle or the last of three. At 0 no rent has been
        // stored yet; at 2 two whole rents with their payments have to be undone.
        QTest::addColumn<int>("k");
        for (const QString &b : TestDatabase::backends())
            for (int k : {0, 1, 2})
                QTest::newRow(qPrintable(b + QStringLiteral(" line %1").arg(k))) << b << k;
    }
    void aFailureAtLineKLeavesNothing()
    {
        DBTEST_OPEN(db);
        QFETCH(int, k);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        for (int i = 0; i < 3; ++i) {
            const auto t = co.tenancy(QStringLiteral("T%1").arg(i), co.raw("500"));
            // With 650 against a rent of 500, a line accepted before the refusal also makes a
            // payment, its detail row and a prepayment of 150, so there is something to undo in
            // all four tables.
            co.plan(t, co.pdc, co.raw("650"), 1, 1, QDate(2024, 1, 1));
        }
        QVector<RentCalcRecord> lines = calculate(co);
        QCOMPARE(lines.size(), 3);
        // The database refuses the rent of line k.
        const QString refused = QStringLiteral("T%1-0424").arg(k);
        // Both ways refuse one rent number and let the other two through: SQLite gets a trigger
        // that aborts the insert, another backend a CHECK constraint on the table.
        if (conn.backend() == data::Backend::SQLite)
            QVERIFY(exec(conn, QStringLiteral("CREATE TRIGGER [RefuseRent] BEFORE INSERT ON [Rents] WHEN NEW.[RentNum] = '%1' "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END;").arg(refused)));
        else
            QVERIFY(exec(conn, QStringLiteral("ALTER TABLE [Rents] ADD CONSTRAINT [RefuseRent] CHECK ([RentNum] <> '%1');")
                                   .arg(refused)));
        // A copy is kept because acceptRents writes into the lines it is given.
        const QVector<RentCalcRecord> before = lines;
        QString failedAt;
        QCOMPARE(acceptRents(conn, 2024, 4, lines, co.defaults, QStringLiteral("ADMIN"), &failedAt), AcceptOutcome::Failed);
        // failedAt names the step that failed, while the reason given by the database is found in
        // the connection's errors.
        QCOMPARE(failedAt, QStringLiteral("frmRent.AddNew_Rent"));
        QVERIFY(!conn.errors().isEmpty());
        conn.errors().clear();
        for (const QString &table : {QStringLiteral("Rents"), QStringLiteral("Payments"), QStringLiteral("PaymentDetails"),
                                     QStringLiteral("Prepayments")})
            QCOMPARE(co.count(table), 0);
        QCOMPARE(rentsDone(conn, 2024, 4), MonthState::NotDone);
        // The keys of rows that were rolled back must not stay in the lines, or they would pass
        // for stored rents.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(lines[i].ID, 0);
        QCOMPARE(lines[1].PayDay, before[1].PayDay);
    }

    // Add-ons stored before typed amounts were limited can add up, with the rent, to more than an
    // amount holds: the calculation and the acceptance stop, name the tenancy, and write nothing,
    // for it or for anyone else.
    void addOnsBeyondWhatAnAmountHoldsStopTheRun_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QList<qint64>>("addOns");
        // This amount can still be held by itself, but with the tenancy's rent of 800 it comes to
        // 922337203685800.00, which is expected to be too much. The two halves can each be held as
        // well, and together make 1000000000000000.00.
        const qint64 nearlyAll = RentRunCompany::raw("922337203685000.00");
        const qint64 half = RentRunCompany::raw("500000000000000.00");
        for (const QString &b : TestDatabase::backends()) {
            QTest::newRow(qPrintable(b + QStringLiteral(", one add-on and the rent"))) << b << QList<qint64>{nearlyAll};
            QTest::newRow(qPrintable(b + QStringLiteral(", two add-ons"))) << b << QList<qint64>{half, half};
        }
    }
    void addOnsBeyondWhatAnAmountHoldsStopTheRun()
    {
        DBTEST_OPEN(db);
        QFETCH(QList<qint64>, addOns);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        const auto held = co.tenancy(QStringLiteral("T1"), co.raw("500"));
        // T1 has nothing wrong with it: its rent and plan would give a payment and a prepayment.
        // Empty tables at the end therefore show that T2 stopped T1's rent too.
        co.plan(held, co.pdc, co.raw("650"), 1, 1, QDate(2024, 1, 1));
        const auto unheld = co.tenancy(QStringLiteral("T2"), co.raw("800"));
        QVector<RentCalcRecord> shown = calculate(co);
        QCOMPARE(shown.size(), 2);
        CalculatedMonth calculated;
        QString failedAt;
        // Calculated once more while the add-ons are still missing, this time to fill calculated,
        // which goes with these lines into the late acceptance below.
        QVERIFY(calculateRents(conn, 2024, 4, ByTenantNumber, co.defaults, &shown, &failedAt, nullptr, {}, nullptr,
                               &calculated));
        for (const qint64 amount : addOns)
            co.addOn(unheld, QStringLiteral("Parking"), amount);

        QVector<RentCalcRecord> lines;
        QStringList named;
        // Unlike a rent that is missing, a sum that cannot be held makes the call return false.
        // The lines come back empty and named holds the one tenancy, its number first.
        QVERIFY(!calculateRents(conn, 2024, 4, ByTenantNumber, co.defaults, &lines, &failedAt, nullptr, {}, nullptr,
                                nullptr, &named));
        QVERIFY(lines.isEmpty());
        QCOMPARE(named.size(), 1);
        QVERIFY2(named.first().startsWith(QStringLiteral("T2 ")), qPrintable(named.first()));
        QVERIFY(unheldRentsText(named).contains(named.first()));

        // Accepted from the lines shown before the add-ons were stored: the month is read again.
        named.clear();
        // named was cleared just before, so the entry checked next comes from this call. Going by
        // the shown lines alone, the acceptance would have stored both tenancies at their old
        // figures.
        QCOMPARE(acceptRents(conn, 2024, 4, shown, co.defaults, QStringLiteral("ADMIN"), &failedAt, {}, nullptr,
                             &calculated, nullptr, &named),
                 AcceptOutcome::Failed);
        QCOMPARE(named.size(), 1);
        QVERIFY2(named.first().startsWith(QStringLiteral("T2 ")), qPrintable(named.first()));
        for (const QString &table : {QStringLiteral("Rents"), QStringLiteral("Payments"), QStringLiteral("PaymentDetails"),
                                     QStringLiteral("Prepayments")})
            QCOMPARE(co.count(table), 0);
        QCOMPARE(rentsDone(conn, 2024, 4), MonthState::NotDone);
    }

    // A workstation killed in the middle of the acceptance leaves no row and the month open.
    void aWorkstationKilledMidRunLeavesNothing_data() { TestDatabase::addBackendData(); }
    void aWorkstationKilledMidRunLeavesNothing()
    {
        DBTEST_OPEN(db);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        for (int i = 0; i < 5; ++i) {
            const auto t = co.tenancy(QStringLiteral("T%1").arg(i), co.raw("500"));
            // Each of the five tenancies has a payment and a prepayment to come, so a run stopped
            // part way would leave rows behind if its work were not one transaction.
            co.plan(t, co.pap, co.raw("650"), 1, 1, QDate(2024, 1, 1));
        }
        QString why;
        // The child is a process of its own and gets this database's connection string. Being
        // killed, it cannot roll anything back itself, so the database has to discard the
        // unfinished work.
        QVERIFY2(killWhereItStops(QStringLiteral(RENTRUN_CHILD), {db.connectionString()}, why), qPrintable(why));
        for (const QString &table : {QStringLiteral("Rents"), QStringLiteral("Payments"), QStringLiteral("PaymentDetails"),
                                     QStringLiteral("Prepayments")})
            QCOMPARE(co.count(table), 0);
        QCOMPARE(rentsDone(conn, 2024, 4), MonthState::NotDone);
        // The month can then be accepted whole.
        QVector<RentCalcRecord> lines = calculate(co);
        QString failedAt;
        QCOMPARE(acceptRents(conn, 2024, 4, lines, co.defaults, QStringLiteral("ADMIN"), &failedAt), AcceptOutcome::Accepted);
        // All five are stored, so the killed process left neither a lock nor a rent that would
        // make the run skip a tenancy.
        QCOMPARE(co.count(QStringLiteral("Rents")), 5);
    }

    // The second workstation's calculation was made before the first accepted.
    void twoWorkstationsAcceptingOneMonthExactlyOneWins_data() { TestDatabase::addBackendData(); }
    void twoWorkstationsAcceptingOneMonthExactlyOneWins()
    {
        DBTEST_OPEN(db);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        co.tenancy(QStringLiteral("T1"), co.raw("500"));
        co.tenancy(QStringLiteral("T2"), co.raw("600"));
        // A connection of its own is needed, since the two workstations must not share a
        // transaction.
        data::Connection other;
        QVERIFY(db.openAnother(other));
        RentRunCompany second(other);
        // This company is not filled again, as its rows are in the database already. The defaults
        // live in the object, so they have to be copied across.
        second.defaults = co.defaults;
        QVector<RentCalcRecord> first = calculate(co);
        // Both sides calculate before either accepts, so these two lines were right when they were
        // made and are out of date by the time they are used.
        QVector<RentCalcRecord> late = calculate(second);
        QCOMPARE(late.size(), 2);
        QString failedAt;
        QCOMPARE(acceptRents(conn, 2024, 4, first, co.defaults, QStringLiteral("ONE"), &failedAt), AcceptOutcome::Accepted);
        // A month already accepted has an outcome of its own and does not count as a failure. The
        // names ONE and TWO go into EnteredBy, which lets the check below tell whose rents were
        // stored.
        QCOMPARE(acceptRents(other, 2024, 4, late, co.defaults, QStringLiteral("TWO"), &failedAt), AcceptOutcome::AlreadyDone);
        QCOMPARE(co.count(QStringLiteral("Rents")), 2);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Rents] WHERE [EnteredBy] = 'TWO';")).toInt(), 0);
        QCOMPARE(late[0].ID, 0);
    }

    // Two workstations accepting the month at the same time, the first of the year: the second
    // waits for the first, however long its acceptance holds the database, and then learns
    // that the month is done. Nothing of its own is stored.
    void aSecondAcceptanceWaitingForTheFirstFindsTheMonthDone_data() { TestDatabase::addBackendData(); }
    void aSecondAcceptanceWaitingForTheFirstFindsTheMonthDone()
    {
        DBTEST_OPEN(db);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        // Without a row for 2024 there is no month mark that either acceptance could find or lock
        // at the start, so they have to be kept apart in some other way.
        QVERIFY(exec(conn, QStringLiteral("DELETE FROM [RentsDone] WHERE [PMYear] = '2024';")));
        co.tenancy(QStringLiteral("T1"), co.raw("500"));
        co.tenancy(QStringLiteral("T2"), co.raw("600"));
        QVector<RentCalcRecord> mine = calculate(co);
        QCOMPARE(mine.size(), 2);
        // Longer than a SQLite workstation's busy wait.
        const QString holdMs = conn.backend() == data::Backend::SQLite ? QStringLiteral("6500") : QStringLiteral("1500");
        QProcess child;
        QString why;
        // Returns once the child has said holding, so the child is known to have reached that
        // point before this side begins.
        QVERIFY2(startUntilItSays(child, QStringLiteral(RENTRUN_CHILD),
                                  {db.connectionString(), QStringLiteral("hold"), holdMs}, QStringLiteral("holding"), why),
                 qPrintable(why));
        child.write("go\n");
        // QProcess only queues what is written, and the acceptance below blocks this thread
        // without an event loop. Unless the line is pushed out here, the child might never be told
        // to go on while this side waits for it.
        QVERIFY(child.waitForBytesWritten(10000));
        QString failedAt;
        // The outcome is kept and checked only after the child has ended, because a failing check
        // would leave the test while the child is still at work.
        const AcceptOutcome outcome = acceptRents(conn, 2024, 4, mine, co.defaults, QStringLiteral("TWO"), &failedAt);
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        QVERIFY2(outcome == AcceptOutcome::AlreadyDone, qPrintable(failedAt + QLatin1Char(' ') + errorText(conn)));
        QCOMPARE(co.count(QStringLiteral("Rents")), 2);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Rents] WHERE [EnteredBy] = 'TWO';")).toInt(), 0);
        QCOMPARE(rentsDone(conn, 2024, 4), MonthState::Done);
        QCOMPARE(mine[0].ID, 0);
    }

    // A rent another screen stored after the calculation is skipped; the rest is stored.
    void aRentStoredElsewhereBeforeAcceptanceIsSkipped_data() { TestDatabase::addBackendData(); }
    void aRentStoredElsewhereBeforeAcceptanceIsSkipped()
    {
        DBTEST_OPEN(db);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        const auto t1 = co.tenancy(QStringLiteral("T1"), co.raw("500"));
        co.tenancy(QStringLiteral("T2"), co.raw("600"));
        QVector<RentCalcRecord> lines = calculate(co);
        QCOMPARE(lines.size(), 2);
        // Stored under the number that the calculated line for T1 also carries, but at 123 instead
        // of 500. The amount read back below then shows that the acceptance did not overwrite it.
        const int elsewhere = rent(conn, t1.tenantId, t1.unitId, QStringLiteral("T1-0424"), co.raw("123"));
        QString failedAt;
        QVector<ChangedRent> changed;
        // A rent found already stored does not spoil the outcome. It is reported through the
        // changed list alone, so a caller that passes no list would see merely a shorter set of
        // lines.
        QCOMPARE(acceptRents(conn, 2024, 4, lines, co.defaults, QStringLiteral("ADMIN"), &failedAt, {}, nullptr, nullptr,
                             &changed),
                 AcceptOutcome::Accepted);
        QCOMPARE(co.count(QStringLiteral("Rents")), 2);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Amount] FROM [Rents] WHERE [ID] = ?;"), {elsewhere}).toLongLong(), co.raw("123"));
        // The lines are what this acceptance stored; T1's went, and is named.
        QCOMPARE(lines.size(), 1);
        // T2 was at index 1 before the acceptance and is at 0 now that T1's line is gone, so an
        // index kept from before must not be used afterwards.
        QCOMPARE(lines[0].RentNum, QStringLiteral("T2-0424"));
        QVERIFY(lines[0].ID > 0);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changedRentText(changed[0]),
                 QStringLiteral("T1-0424 of T1 Ada Okafor: calculated at %1, not stored").arg(money("500").toCurrencyString()));
    }

    // The acceptance stores the month as the rent rule gives it then: the calculation's lines
    // while nothing changed since, otherwise the month read again, whichever workstation changed
    // it; a changed line is named.
    void theAcceptanceStoresTheMonthAsItStandsThen_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("raisedBy");      // empty: nobody
        for (const QString &b : TestDatabase::backends()) {
            QTest::newRow(qPrintable(b + QStringLiteral(" nothing changed"))) << b << "";
            QTest::newRow(qPrintable(b + QStringLiteral(" raised at the same workstation"))) << b << "same";
            QTest::newRow(qPrintable(b + QStringLiteral(" raised at another workstation"))) << b << "other";
            QTest::newRow(qPrintable(b + QStringLiteral(" the plan's amount changed at another workstation"))) << b << "plan";
        }
    }
    void theAcceptanceStoresTheMonthAsItStandsThen()
    {
        DBTEST_OPEN(db);
        QFETCH(QString, raisedBy);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        const auto t1 = co.tenancy(QStringLiteral("T1"), co.raw("800"));
        co.tenancy(QStringLiteral("T2"), co.raw("600"));
        // An open period at the same 800 as the tenancy's own rent. It gives the later raise a
        // schedule to work on without altering the first calculation.
        QVERIFY(insertRow(conn, QStringLiteral("UnitRent"),
                          {{QStringLiteral("Tenant_ID"), t1.tenantId}, {QStringLiteral("Unit_ID"), t1.unitId},
                           {QStringLiteral("Rent"), co.raw("800")}, {QStringLiteral("StartDate"), RentRunCompany::at(QDate(2020, 1, 1))},
                           {QStringLiteral("EndDate"), RentRunCompany::at(QDate(1899, 12, 31))}}));
        const bool plan = raisedBy == QLatin1String("plan");
        if (plan)
            co.plan(t1, co.pap, co.raw("650"), 1, 1, QDate(2024, 1, 1));
        QVector<RentCalcRecord> lines;
        QString failedAt;
        CalculatedMonth calculated;
        // calculated describes the month as this calculation found it. It goes to acceptRents
        // together with these lines, so the two must come from the same call.
        QVERIFY(calculateRents(conn, 2024, 4, ByTenantNumber, co.defaults, &lines, &failedAt, nullptr, {}, nullptr, &calculated));
        QCOMPARE(lines.size(), 2);
        data::Connection other;
        QVERIFY(db.openAnother(other));
        if (plan) {
            QVector<tenants::PaymentRow> rows;
            QVERIFY(tenants::readPaymentPlan(other, t1.tenantId, t1.unitId, &rows));
            QCOMPARE(rows.size(), 1);
            // The plan's amount moves from 650 to 700 and the rent stays at 800, so the change
            // named at the end has to be the plan's amount and not the rent.
            rows[0].Amount = money("700");
            QVERIFY(tenants::updatePaymentRow(other, rows[0]));
        } else if (!raisedBy.isEmpty()) {
            // The raise is written through the chosen connection, so the acceptance has to notice
            // a change made on its own connection as well as one made elsewhere.
            data::Connection &at = raisedBy == QLatin1String("same") ? conn : other;
            QVector<tenants::RentRow> schedule, stored;
            QVERIFY(tenants::readRentSchedule(at, t1.tenantId, t1.unitId, &schedule));
            // Only the 900 period is appended and the 800 one is left alone. With both open in
            // April, the first entered would win and 800 would be charged, so the 900 expected
            // below depends on what writeSchedule does with the earlier period.
            const auto raise = [](QVector<tenants::RentRow> *periods) {
                tenants::RentRow row;
                row.Rent = money("900");
                row.StartDate = April1;
                row.EndDate = QDate(1899, 12, 31);
                periods->append(row);
                return true;
            };
            QCOMPARE(tenants::writeSchedule(at, t1.tenantId, t1.unitId, schedule, raise, &stored),
                     tenants::ScheduleWrite::Written);
        }
        QVector<ChangedRent> changed;
        QCOMPARE(acceptRents(conn, 2024, 4, lines, co.defaults, QStringLiteral("ADMIN"), &failedAt, {}, nullptr, &calculated,
                             &changed),
                 AcceptOutcome::Accepted);
        // A changed plan leaves the rent at 800; only the raised schedule brings 900.
        const char *t1Rent = raisedBy.isEmpty() || plan ? "800" : "900";
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Amount] FROM [Rents] WHERE [RentNum] = 'T1-0424';")).toLongLong(),
                 co.raw(t1Rent));
        QCOMPARE(co.count(QStringLiteral("Rents")), 2);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].Amount, money(t1Rent));
        // Where the month was read again, the lines handed back are the new ones, and they carry
        // the keys of the stored rents just as unchanged lines do.
        QVERIFY(lines[0].ID > 0 && lines[1].ID > 0);
        QStringList named;
        for (const ChangedRent &c : changed)
            named << changedRentText(c);
        // What changed is named: the rent, or the plan's amount alone.
        QCOMPARE(named, raisedBy.isEmpty() ? QStringList()
                        : plan ? QStringList{QStringLiteral("T1-0424 of T1 Ada Okafor: the payment plan's Amount calculated at %1, stored at %2")
                                                 .arg(money("650").toCurrencyString(), money("700").toCurrencyString())}
                               : QStringList{QStringLiteral("T1-0424 of T1 Ada Okafor: calculated at %1, stored at %2")
                                                 .arg(money("800").toCurrencyString(), money("900").toCurrencyString())});
    }

    // The year's row is added by the acceptance when the year has none.
    void aYearWithoutItsRowIsNotDoneUntilAccepted_data() { TestDatabase::addBackendData(); }
    void aYearWithoutItsRowIsNotDoneUntilAccepted()
    {
        DBTEST_OPEN(db);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        QVERIFY(exec(conn, QStringLiteral("DELETE FROM [RentsDone] WHERE [PMYear] = '2024';")));
        // A year without a row reads as a month not done and is no error.
        QCOMPARE(rentsDone(conn, 2024, 4), MonthState::NotDone);
        QVector<RentCalcRecord> none;
        QString failedAt;
        // Accept is offered even with no line: the month is marked done all the same.
        QCOMPARE(acceptRents(conn, 2024, 4, none, co.defaults, QStringLiteral("ADMIN"), &failedAt), AcceptOutcome::Accepted);
        QCOMPARE(rentsDone(conn, 2024, 4), MonthState::Done);
        // The added row marks April alone; the other months of the year can still be run.
        QCOMPARE(rentsDone(conn, 2024, 5), MonthState::NotDone);
    }

    // The tenancies in the three orders: tenant number, last name, property and unit.
    void theCalculationKeepsTheChosenOrder_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("numbers");
        for (const QString &b : TestDatabase::backends()) {
            // T1 to T3 are Lee, Moreau and Dunn, so by last name Dunn comes first: T3 T1 T2. Their
            // units get the order 3, 1 and 2, which gives T2 T3 T1. The three results differ, so
            // one order cannot pass for another.
            QTest::newRow(qPrintable(b + QStringLiteral(" tenant number"))) << b << int(ByTenantNumber) << "T1 T2 T3";
            QTest::newRow(qPrintable(b + QStringLiteral(" last name"))) << b << int(ByLastName) << "T3 T1 T2";
            QTest::newRow(qPrintable(b + QStringLiteral(" property and unit"))) << b << int(ByPropertyUnit) << "T2 T3 T1";
        }
    }
    void theCalculationKeepsTheChosenOrder()
    {
        DBTEST_OPEN(db);
        QFETCH(int, order);
        QFETCH(QString, numbers);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        const auto t1 = co.tenancy(QStringLiteral("T1"), co.raw("500"), QDate(), QDate(), QStringLiteral("Lee"));
        const auto t2 = co.tenancy(QStringLiteral("T2"), co.raw("500"), QDate(), QDate(), QStringLiteral("Moreau"));
        const auto t3 = co.tenancy(QStringLiteral("T3"), co.raw("500"), QDate(), QDate(), QStringLiteral("Dunn"));
        exec(conn, QStringLiteral("UPDATE [Unit] SET [UOrder] = ? WHERE [ID] = ?;"), {3, t1.unitId});
        exec(conn, QStringLiteral("UPDATE [Unit] SET [UOrder] = ? WHERE [ID] = ?;"), {1, t2.unitId});
        exec(conn, QStringLiteral("UPDATE [Unit] SET [UOrder] = ? WHERE [ID] = ?;"), {2, t3.unitId});
        QVector<RentCalcRecord> lines;
        QString failedAt;
        // The order is passed as a plain int, and calculate() is not used because it fixes the
        // order to the tenant number.
        QVERIFY(calculateRents(conn, 2024, 4, order, co.defaults, &lines, &failedAt));
        QStringList got;
        for (const RentCalcRecord &line : lines)
            got << line.TenantNumber;
        QCOMPARE(got.join(QLatin1Char(' ')), numbers);
    }

    // One tenancy's plan: the latest started of those in force; an ended or later plan is not.
    void thePlanOfOneTenancyIsTheOneInForce_data() { TestDatabase::addBackendData(); }
    void thePlanOfOneTenancyIsTheOneInForce()
    {
        DBTEST_OPEN(db);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        const auto t = co.tenancy(QStringLiteral("T1"), co.raw("500"));
        const auto other = co.tenancy(QStringLiteral("T2"), co.raw("500"));
        // Seen from April 1st, the plan of 100 ended the day before, 200 has run since 2023, 300
        // does not start until May, and 400 has just started but belongs to T2. That leaves 200
        // for T1.
        co.plan(t, co.pdc, co.raw("100"), 1, 1, QDate(2022, 1, 1), QDate(2024, 3, 31));
        co.plan(t, co.pap, co.raw("200"), 1, 1, QDate(2023, 1, 1));
        co.plan(t, co.pdc, co.raw("300"), 1, 1, QDate(2024, 5, 1));
        co.plan(other, co.pdc, co.raw("400"), 1, 1, QDate(2024, 4, 1));
        data::Recordset rows;
        // The procedure is called directly, without a calculation, for one tenant and unit and the
        // first day of the month.
        QVERIFY(call(conn, QStringLiteral("sprRentsOneMonthCalcPayment"),
                     {intArg(QStringLiteral("TID"), t.tenantId), intArg(QStringLiteral("UID"), t.unitId),
                      {QStringLiteral("From"), data::DataType::DateTime, April1}}, &rows));
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows[QStringLiteral("Amount")].toCurrency(), money("200"));
        QCOMPARE(rows[QStringLiteral("Code")].toText(), QStringLiteral("PAP"));
        // A plan entered without an end reads back with an invalid date here, so a reader tests
        // isValid() to know that it runs on.
        QVERIFY(!rows[QStringLiteral("PayEnd")].toDate().isValid());
    }

    // The invoice batch holds the month's stored rents and no other month's.
    void theInvoiceBatchHoldsTheMonthsRents_data() { TestDatabase::addBackendData(); }
    void theInvoiceBatchHoldsTheMonthsRents()
    {
        DBTEST_OPEN(db);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        // T1 moves in on the 16th, so its April rent is dated later than the 1st. The batch has to
        // cover the whole month and not just its first day.
        const auto t1 = co.tenancy(QStringLiteral("T1"), co.raw("500"), QDate(2024, 4, 16));
        co.tenancy(QStringLiteral("T2"), co.raw("600"));
        const int march = rent(conn, t1.tenantId, t1.unitId, QStringLiteral("T1-0324"), co.raw("500"));
        // The helper that stored this rent was given no date, so the row is moved to March 1st by
        // hand. March then neither blocks T1's April line nor belongs in the April batch.
        exec(conn, QStringLiteral("UPDATE [Rents] SET [RentDate] = ? WHERE [ID] = ?;"), {QDate(2024, 3, 1), march});
        QVector<RentCalcRecord> lines = calculate(co);
        QString failedAt;
        QCOMPARE(acceptRents(conn, 2024, 4, lines, co.defaults, QStringLiteral("ADMIN"), &failedAt), AcceptOutcome::Accepted);
        data::Recordset rows;
        QVERIFY2(rentInvoiceBatch(conn, 2024, 4, &rows), qPrintable(errorText(conn)));
        QStringList numbers;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            numbers << rows[QStringLiteral("InvNum")].toText();
        // T1-0324 is left out although it belongs to the same tenancy, and the two April rents
        // come in the order of their numbers.
        QCOMPARE(numbers, (QStringList{QStringLiteral("T1-0424"), QStringLiteral("T2-0424")}));
        // The year comes first and the month is padded to two digits, so 4 becomes 04.
        QCOMPARE(monthText(2024, 4), QStringLiteral("202404"));
        QCOMPARE(monthText(2007, 12), QStringLiteral("200712"));
    }

    // Loading shows the stored rents and, for a tenancy without one, its rent and due day.
    void theMonthLoadsStoredRentsAndTenanciesWithout_data() { TestDatabase::addBackendData(); }
    void theMonthLoadsStoredRentsAndTenanciesWithout()
    {
        DBTEST_OPEN(db);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        const auto t1 = co.tenancy(QStringLiteral("T1"), co.raw("500"));
        // Rent and plan are both 500, so the accepted rent is paid in full. Due day 31 does not
        // exist in April and shows up below as April 30th.
        co.plan(t1, co.pap, co.raw("500"), 31, 1, QDate(2024, 1, 1));
        QVector<RentCalcRecord> lines = calculate(co);
        QString failedAt;
        QCOMPARE(acceptRents(conn, 2024, 4, lines, co.defaults, QStringLiteral("ADMIN"), &failedAt), AcceptOutcome::Accepted);
        // Added after the acceptance, so April is done and this tenancy still has no rent stored
        // for it.
        co.tenancy(QStringLiteral("T2"), co.raw("600"));
        // The vector still holds the accepted line; the two lines expected afterwards mean that
        // loading replaces the old contents and does not add to them.
        QVERIFY2(loadMonthRents(conn, 2024, 4, co.defaults, &lines), qPrintable(errorText(conn)));
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].ID > 0);
        QCOMPARE(lines[0].RentNum, QStringLiteral("T1-0424"));
        QVERIFY(lines[0].Paid);
        QCOMPARE(lines[0].PayType, QStringLiteral("PAP"));
        QCOMPARE(lines[0].RentDate, QDate(2024, 4, 30));
        // A key of 0 and no rent number mark a line that is not stored. Its figures come from the
        // tenancy: 600 without proration, dated the 1st for want of a plan, and due four days
        // later on the 5th.
        QCOMPARE(lines[1].ID, 0);
        QCOMPARE(lines[1].RentNum, QString());
        QCOMPARE(lines[1].Amount, money("600.00"));
        QCOMPARE(lines[1].RentDate, April1);
        QCOMPARE(lines[1].DueDate, QDate(2024, 4, 5));
        QVERIFY(!lines[1].Paid);
    }
};

// The generated moc code included after this line needs the full class definition, so the include
// has to stay below the class.
TENMORA_TEST(TestRentRun)
#include "tst_RentRun.moc"
