/*
 * Checks the rules behind entering a single charge, credit note or rent, and the saving of a
 * tenant's rent add-ons. The rules on openers, messages, amounts, months and proration are tested
 * in memory with literal values. The remaining tests open a database, write a tenancy and go
 * through the lookup, proposal or save functions on it. One of them also runs the monthly rent
 * calculation over the same rows, so that the single rent and the rent run cannot drift apart
 * unnoticed.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/documents/RentRunCompany.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "common/ProratedRent.h"
#include "program/documents/ChargeRules.h"

#include <QTest>

using namespace documents;

namespace {

// For literals that are known to parse: the result is dereferenced without a check.
Currency money(const char *text) { return *Currency::fromPlainString(QString::fromLatin1(text)); }
// A fixed locale, so separators, the dollar sign, month names and date order do not depend on the
// machine running the tests.
const QLocale English(QLocale::English, QLocale::UnitedStates);

// Counts the whole table, not one tenant's rows, which is enough while a test gives add-ons to a
// single tenant.
int addOnCount(data::Connection &c)
{
    return dbtest::scalar(c, QStringLiteral("SELECT COUNT(*) FROM [RentDetail];")).toInt();
}

}

// Qt Test pairs a slot with the _data slot of the same name and runs it once for each row added
// there, so the two have to be renamed together. The columns are fetched by name and type.
class TestChargeRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Which opener refreshes whom: the charge kinds tell the tenant screen or the transaction
    // list, a rent the tenant screen or the rent run; the main window's openers nobody.
    void aSaveRefreshesOnlyItsKindsOpeners_data()
    {
        // Openers are plain numbers here: 0 is the main window, 6 the tenant screen, 8 the
        // transaction list and 11 the rent run. The kind travels as an int too, which needs no
        // metatype declaration, and is cast back in the test.
        QTest::addColumn<int>("caller");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("refreshes");
        QTest::newRow("charge from tenant screen") << 6 << int(ChargeKind::Charge) << true;
        QTest::newRow("credit note from transaction list") << 8 << int(ChargeKind::CreditNote) << true;
        QTest::newRow("charge from main window") << 0 << int(ChargeKind::Charge) << false;
        QTest::newRow("rent from rent run") << 11 << int(ChargeKind::Rent) << true;
        QTest::newRow("rent from tenant screen") << 6 << int(ChargeKind::Rent) << true;
        // The mirror of the rows above: opener 8 is refreshed for a credit note but not for a
        // rent, and opener 11 for a rent but not for a charge. Both arguments therefore matter.
        QTest::newRow("rent from transaction list") << 8 << int(ChargeKind::Rent) << false;
        QTest::newRow("charge from rent run") << 11 << int(ChargeKind::Charge) << false;
    }
    void aSaveRefreshesOnlyItsKindsOpeners()
    {
        QFETCH(int, caller);
        QFETCH(int, kind);
        QFETCH(bool, refreshes);
        QCOMPARE(refreshesOpener(caller, static_cast<ChargeKind>(kind)), refreshes);
    }

    void theBoxNamesEveryMissingItem_data()
    {
        QTest::addColumn<bool>("creditNote");
        // True in these two columns means the item is missing, not that it is present. A credit
        // note has no type to select, so its rows leave that column false and the test does not
        // pass it on.
        QTest::addColumn<bool>("number");
        QTest::addColumn<bool>("type");
        QTest::addColumn<QString>("items");
        QTest::newRow("charge, both") << false << true << true
                                      << "\t- enter a valid Charge Number\r\n\t- select a Charge Type\r\n";
        QTest::newRow("charge, type") << false << false << true << "\t- select a Charge Type\r\n";
        QTest::newRow("charge, complete") << false << false << false << QString();
        QTest::newRow("credit note, number") << true << true << false << "\t- enter a valid Credit Note Number\r\n";
        QTest::newRow("credit note, complete") << true << false << false << QString();
    }
    void theBoxNamesEveryMissingItem()
    {
        QFETCH(bool, creditNote);
        QFETCH(bool, number);
        QFETCH(bool, type);
        QFETCH(QString, items);
        const QString text = creditNote ? missingCreditNoteInfo(number) : missingChargeInfo(number, type);
        // With nothing missing the whole message is empty, introduction and closing lines
        // included, so a caller can take empty text as leave to save.
        if (items.isEmpty()) {
            QVERIFY(text.isEmpty());
            return;
        }
        const QString kind = creditNote ? QStringLiteral("Credit Note") : QStringLiteral("Charge");
        // The text is compared to the character, so the tabs and the mixed \r\n and \n line ends
        // are part of what is expected. The missing items stand between the fixed introduction and
        // the fixed closing lines, in the order number, then type.
        QCOMPARE(text, QStringLiteral("Before this %1 can be saved you must complete the following:\r\n\n").arg(kind) + items
                           + QStringLiteral("\r\nWhen the all required information has been entered you can\r\n"
                                            "successfully save the %1. Information that needs to be added\r\n"
                                            "is labeled in red.").arg(kind));
    }

    // Typed amounts: separators and the currency sign are read, anything else refused.
    // A rent, charge or credit note holds an amount above 0.00, what shows as 0.00 included.
    void onlyAnAmountAboveZeroMakesACharge_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("refusal");
        const QString charge = QStringLiteral("The Charge Amount must be greater than 0.00.\r\nPlease re-enter the amount.");
        const QString credit = QStringLiteral("The Credit Note Amount must be greater than 0.00.\r\nPlease re-enter the amount.");
        // The border lies at half a cent: 0.004 shows as 0.00 and is refused, while 0.005 in the
        // next loop rounds up to 0.01 and is accepted. The amount is part of the row name, which
        // keeps the names distinct.
        for (const char *amount : {"0", "-1", "-5", "-0.01", "0.004"}) {
            QTest::addRow("charge %s", amount) << int(ChargeKind::Charge) << amount << charge;
            QTest::addRow("credit note %s", amount) << int(ChargeKind::CreditNote) << amount << credit;
        }
        for (const char *amount : {"0.01", "0.005", "1200.50"}) {
            QTest::addRow("charge %s", amount) << int(ChargeKind::Charge) << amount << QString();
            QTest::addRow("credit note %s", amount) << int(ChargeKind::CreditNote) << amount << QString();
        }
        // A rent follows the same limit, but its message speaks of the Rent Amount.
        const QString rent = QStringLiteral("The Rent Amount must be greater than 0.00.\r\nPlease re-enter the amount.");
        QTest::addRow("rent 0") << int(ChargeKind::Rent) << "0" << rent;
        QTest::addRow("rent -1") << int(ChargeKind::Rent) << "-1" << rent;
        QTest::addRow("rent 650") << int(ChargeKind::Rent) << "650" << QString();
    }
    void onlyAnAmountAboveZeroMakesACharge()
    {
        QFETCH(int, kind);
        QFETCH(QString, amount);
        QFETCH(QString, refusal);
        QCOMPARE(amountRefusal(static_cast<ChargeKind>(kind), money(qPrintable(amount))), refusal);
    }

    void typedAmountsAreReadOrRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("amount");
        // Reading and judging an amount are separate steps. A blank field is read successfully as
        // 0, and it is amountRefusal() that turns a zero down; text such as "abc" yields no value
        // at all.
        QTest::newRow("grouped") << "1,200.50" << true << "1200.50";
        QTest::newRow("currency sign") << "$650" << true << "650";
        QTest::newRow("blank") << "  " << true << "0";
        QTest::newRow("letters") << "abc" << false << QString();
    }
    void typedAmountsAreReadOrRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, read);
        QFETCH(QString, amount);
        const auto value = typedAmount(typed, English);
        // Whether a value came back is checked before it is used. The refused row has no expected
        // amount, so nothing may be parsed or dereferenced for it.
        QCOMPARE(bool(value), read);
        if (read)
            QCOMPARE(*value, *Currency::fromPlainString(amount));
    }

    void aMonthOutsideTheTenancyIsRefused_data()
    {
        // An invalid end stands for a tenancy that is still open. The message then names the first
        // month alone, while an ended tenancy gets the first and the last month, whichever side of
        // the range was missed.
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QString>("text");
        const QDate may(2026, 5, 1), august(2026, 8, 31);
        const QString open = QStringLiteral("The Tenant is not responsible for rent within\r\nthe selected Month and Year. "
                                            "Please select\r\nMay 2026 or any month after that.");
        const QString between = QStringLiteral("The Tenant is not responsible for rent within the\r\nselected Month and Year. "
                                               "Please select a month\r\non or between May 2026 and \r\nAugust 2026.");
        // The first and last months are themselves allowed: May and August 2026 give no text,
        // April and September do.
        QTest::newRow("open, April") << may << QDate() << QDate(2026, 4, 1) << open;
        QTest::newRow("open, May") << may << QDate() << QDate(2026, 5, 1) << QString();
        QTest::newRow("ended, April") << may << august << QDate(2026, 4, 1) << between;
        QTest::newRow("ended, September") << may << august << QDate(2026, 9, 1) << between;
        QTest::newRow("ended, June") << may << august << QDate(2026, 6, 1) << QString();
        QTest::newRow("ended, August") << may << august << QDate(2026, 8, 1) << QString();
    }
    void aMonthOutsideTheTenancyIsRefused()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QDate, month);
        QFETCH(QString, text);
        // The last day of the month, found by stepping a month ahead and a day back: 1 April 2026
        // becomes 1 May and then 30 April. This needs no table of month lengths.
        const QDate to = month.addMonths(1).addDays(-1);
        QCOMPARE(rentMonthRefusal(start, end, month, to, English), text);
    }

    // The single rent of a month: prorated in the first and last month, the due day
    // otherwise (day 1 for none, the month's end for a day beyond it), due P_RentDays later.
    void aSingleRentIsProposedForItsMonth_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<int>("dueDay");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QDate>("rentDate");
        QTest::addColumn<QString>("amount");
        // Far enough back that April 2026 is not the first month of the tenancy, so these rows
        // exercise the full-month and last-month rules.
        const QDate long_ago(2020, 1, 1);
        QTest::newRow("full month, no due day") << long_ago << QDate() << 0 << int(RentProposal::FullMonth)
                                                << QDate(2026, 4, 1) << "600";
        QTest::newRow("full month, due 5th") << long_ago << QDate() << 5 << int(RentProposal::FullMonth)
                                             << QDate(2026, 4, 5) << "600";
        QTest::newRow("due 31st in April") << long_ago << QDate() << 31 << int(RentProposal::FullMonth)
                                           << QDate(2026, 4, 30) << "600";
        // In the first month the move-in date replaces the due day, here the 16th instead of the
        // 5th, and 600 times 0.5 gives 300.
        QTest::newRow("moving in on the 16th") << QDate(2026, 4, 16) << QDate() << 5 << int(RentProposal::FirstMonth)
                                               << QDate(2026, 4, 16) << "300";
        // In the last month the due day still sets the date and only the amount is prorated: 600
        // times 0.5 for moving out on the 15th.
        QTest::newRow("moving out on the 15th") << long_ago << QDate(2026, 4, 15) << 1 << int(RentProposal::LastMonth)
                                                << QDate(2026, 4, 1) << "300";
        // When both ends fall in the same month the first-month rule is reported. The rent is for
        // the 15 days of the stay, 600 times 15/30, or 300.
        QTest::newRow("in and out in the month") << QDate(2026, 4, 16) << QDate(2026, 4, 30) << 1
                                                 << int(RentProposal::FirstMonth) << QDate(2026, 4, 16) << "300";
    }
    void aSingleRentIsProposedForItsMonth()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(int, dueDay);
        QFETCH(int, rule);
        QFETCH(QDate, rentDate);
        QFETCH(QString, amount);
        // The table holds just the two factors the rows need: moving in on the 16th (true) and
        // moving out on the 15th (false) of a 30-day month, each worth half the rent.
        ProratedTable table;
        table.setFactor(16, true, 30, 0.5);
        table.setFactor(15, false, 30, 0.5);
        // A stay of the 16th to the 30th is 15 days.
        TenancyInfo info;
        // The same dates go into two structures: the facts feed the calculation of the amount,
        // while the tenancy info goes to the proposal along with the due day. They have to agree,
        // or date and amount would describe different tenancies.
        info.startDate = start;
        info.responsibilityDate = end;
        info.dueDay = dueDay;
        tenancyrent::Facts facts;
        facts.ownRent = money("600");
        facts.moveIn = start;
        facts.moveOut = end;
        // The first 4 is April and the second the number of days until the rent is due, so a rent
        // dated 1 April is due on 5 April.
        const RentProposal p = proposeRent(tenancyrent::rentForMonth(facts, 2026, 4, QDate(2026, 4, 20), table), info, 2026,
                                           4, 4);
        QCOMPARE(int(p.rule), rule);
        QCOMPARE(p.rentDate, rentDate);
        QCOMPARE(p.dueDate, rentDate.addDays(4));
        QCOMPARE(p.amount, *Currency::fromPlainString(amount));
    }

    void theRentLabelSaysHowTheRentCame()
    {
        TenancyInfo info;
        info.startDate = QDate(2026, 4, 16);
        info.responsibilityDate = QDate(2026, 9, 15);
        // One proposal is reused and nothing but its rule changes, which shows that the dates in
        // the label come from the tenancy info: the start for a first month, the responsibility
        // date for a last one.
        RentProposal p;
        p.rule = RentProposal::FirstMonth;
        QCOMPARE(rentRuleText(p, info, 4, English), QStringLiteral("Rent starting 04/16/2026."));
        p.rule = RentProposal::LastMonth;
        QCOMPARE(rentRuleText(p, info, 4, English), QStringLiteral("Rent until 09/15/2026."));
        p.rule = RentProposal::FullMonth;
        QCOMPARE(rentRuleText(p, info, 4, English), QStringLiteral("Full month's rent."));
    }

    // The single rent of a month is what the rent run charges for it, by either lookup path:
    // the schedule's periods (a market-rent tenancy the unit's 800.00 from today on), each
    // day at its own rate, owed from the move-in; the tenancy's own rent without a schedule.
    void theSingleRentIsWhatTheRunCharges_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("byIds");
        QTest::addColumn<bool>("market");
        QTest::addColumn<bool>("schedule");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("rent");
        for (const QString &backend : TestDatabase::backends()) {
            const auto row = [&backend](const char *tag) -> QTestData & { return QTest::addRow("%s, %s", qPrintable(backend), tag); };
            // The period from March 2020 is open and so reaches today. For a market-rent tenancy
            // the unit's 800 therefore takes the place of the scheduled 650, which the next row
            // gets without the market flag.
            row("ids, market") << backend << true << true << true << 3 << "800";
            row("ids, not market") << backend << true << false << true << 3 << "650";
            // January 2020 lies in a period that ended on 29 February 2020, so its 600 stands even
            // though the tenancy is at market rent.
            row("number, market, a period ended before today") << backend << false << true << true << 1 << "600";
            // Without any schedule rows the 700 on the tenancy itself is charged.
            row("number, no schedule") << backend << false << false << false << 3 << "700";
            row("ids, before the raise") << backend << true << false << true << 1 << "600";
            // The December period already stores the prorated 300, with the full 600 beside it in
            // ProratedFrom. The proposal has to give 300 and must not halve it again to 150.
            row("ids, the move-in month is its own period's") << backend << true << false << true << 12 << "300";
        }
    }
    void theSingleRentIsWhatTheRunCharges()
    {
        QFETCH(bool, byIds);
        QFETCH(bool, market);
        QFETCH(bool, schedule);
        QFETCH(int, month);
        QFETCH(QString, rent);
        DBTEST_OPEN(db);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        const auto t = co.tenancy(QStringLiteral("T9"), co.raw("700"), QDate(2019, 12, 16));
        // Neither this update nor the next has a WHERE clause; they set every row of their table,
        // which suits a test with one tenancy and one unit.
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [IsMarketRent] = ?;"), {market ? 1 : 0}));
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Unit] SET [Rent] = ?;"), {co.raw("800")}));
        // Writes one step of the rent schedule. An invalid end date leaves the step open, and
        // ProratedFrom stays NULL unless a full rent is given.
        const auto period = [&](const char *amount, const QDate &start, const QDate &end, const QVariant &proratedFrom = {}) {
            return dbtest::insertRow(conn, QStringLiteral("UnitRent"),
                                     {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                      {QStringLiteral("Rent"), co.raw(amount)},
                                      {QStringLiteral("StartDate"), RentRunCompany::at(start)},
                                      {QStringLiteral("EndDate"), RentRunCompany::at(end)},
                                      {QStringLiteral("ProratedFrom"), proratedFrom}});
        };
        if (schedule) {
            // Accepted for 16 December at 600: its first month holds 300.
            QVERIFY(period("300", QDate(2019, 12, 16), QDate(2019, 12, 31), co.raw("600")));
            QVERIFY(period("600", QDate(2020, 1, 1), QDate(2020, 2, 29)));
            QVERIFY(period("650", QDate(2020, 3, 1), QDate()));
        }
        TenancyInfo info;
        // Zero keys make the lookup fall back on the tenant number. The blanks around it check
        // that it is trimmed, and the number that comes back must be the bare "T9" on both paths.
        QCOMPARE(lookupTenancy(conn, byIds ? t.tenantId : 0, byIds ? t.unitId : 0, QStringLiteral(" T9 "), &info),
                 Lookup::Found);
        QCOMPARE(info.tenantNumber, QStringLiteral("T9"));
        QCOMPARE(info.startDate, QDate(2019, 12, 16));
        // The rows give just a month: 12 means the move-in month, December 2019, and the others
        // lie in 2020.
        const int year = month == 12 ? 2019 : 2020;
        RentProposal proposal;
        QVERIFY(proposeSingleRent(conn, info, year, month, 4, &proposal));
        QCOMPARE(proposal.amount, *Currency::fromPlainString(rent));
        // Comes last because it passes the same info object again, whose content is not relied on
        // after a failed lookup.
        QCOMPARE(lookupTenancy(conn, 0, 0, QStringLiteral("T404"), &info), Lookup::NotFound);
    }

    // After the move-in is corrected, the single rent and the run agree on the first day and
    // the amount; a tenancy whose schedule has ended is named, not charged.
    void theSingleRentAndTheRunAgree_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QDate>("moveIn");
        QTest::addColumn<QDate>("startDate");       // the tenancy row's start, which no longer counts
        QTest::addColumn<QDate>("periodStart");
        // Text rather than a date, with "-" for a period that has no end and an ISO date
        // otherwise.
        QTest::addColumn<QString>("periodEnd");
        QTest::addColumn<QDate>("rentDate");
        QTest::addColumn<QString>("amount");        // "none": no rent in force
        for (const QString &backend : TestDatabase::backends()) {
            const auto row = [&backend](const char *tag) -> QTestData & { return QTest::addRow("%s, %s", qPrintable(backend), tag); };
            // 16 April at half of 800; the move-in corrected to the 30th is a 30th of it.
            const QDate accepted(2024, 4, 16);
            row("as accepted") << backend << accepted << accepted << accepted << "-" << accepted << "400";
            // Moving in on the 30th leaves one day of April: 800 times the factor 0.0333 is 26.64,
            // which is expected as a whole 27.
            row("move-in corrected") << backend << QDate(2024, 4, 30) << accepted << accepted << "-" << QDate(2024, 4, 30)
                                     << "27";
            // The start date of 20 May lies after the month being charged, yet the rent still runs
            // from the move-in on 16 April: 800 times 0.5 is 400.
            row("made current early") << backend << accepted << QDate(2024, 5, 20) << accepted << "-" << accepted << "400";
            // The schedule stops on 31 March, a day before the month begins. The rentDate column
            // then holds the first day without a rent, 1 April, instead of the date of a charge.
            row("schedule ended") << backend << QDate(2020, 1, 1) << QDate(2020, 1, 1) << QDate(2020, 1, 1) << "2024-03-31"
                                  << QDate(2024, 4, 1) << "none";
        }
    }
    void theSingleRentAndTheRunAgree()
    {
        QFETCH(QDate, moveIn);
        QFETCH(QDate, startDate);
        QFETCH(QDate, periodStart);
        QFETCH(QString, periodEnd);
        QFETCH(QDate, rentDate);
        QFETCH(QString, amount);
        DBTEST_OPEN(db);
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        const auto t = co.tenancy(QStringLiteral("T9"), co.raw("800"), moveIn);
        // tenancy() writes the move-in but no start date, so the start date is set afterwards to
        // let the two differ.
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [StartDate] = ?;"), {RentRunCompany::at(startDate)}));
        QVERIFY(dbtest::insertRow(conn, QStringLiteral("UnitRent"),
                                  {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), t.unitId},
                                   {QStringLiteral("Rent"), co.raw("800")}, {QStringLiteral("StartDate"), RentRunCompany::at(periodStart)},
                                   {QStringLiteral("EndDate"), periodEnd == QLatin1String("-") ? QVariant()
                                        : RentRunCompany::at(QDate::fromString(periodEnd, Qt::ISODate))}}));
        TenancyInfo info;
        QCOMPARE(lookupTenancy(conn, t.tenantId, t.unitId, QString(), &info), Lookup::Found);
        // April has to be an allowed month in every row. This way the "none" case below can come
        // from the ended schedule alone and not from the tenancy's dates.
        QVERIFY(rentMonthRefusal(info.startDate, info.responsibilityDate, QDate(2024, 4, 1), QDate(2024, 4, 30)).isEmpty());
        RentProposal single;
        QVERIFY(proposeSingleRent(conn, info, 2024, 4, 4, &single));
        QVector<RentCalcRecord> lines;
        QVector<MissingRent> missing;
        QString failedAt;
        // A tenancy without a rent does not make the calculation fail: it still returns true and
        // reports the tenancy in the separate list instead of among the lines.
        QVERIFY(calculateRents(conn, 2024, 4, ByTenantNumber, co.defaults, &lines, &failedAt, nullptr, {}, &missing));
        if (amount == QLatin1String("none")) {
            // Both ways must name the same day, the proposal in noRentOn and the run in its
            // missing entry, and the run must not produce a line with a zero amount in its place.
            QCOMPARE(single.noRentOn, rentDate);
            QVERIFY(lines.isEmpty());
            QCOMPARE(missing.size(), 1);
            QCOMPARE(missing[0].day, rentDate);
            QCOMPARE(missingRentText(missing[0], 4), QStringLiteral("No rent in force for T9 Ada Okafor on 04/01/2024"));
            return;
        }
        // A single line is expected, so comparing the first one covers the whole run for this
        // month. The amounts are checked against the row and then against each other.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(single.rentDate, rentDate);
        QCOMPARE(lines[0].RentDate, rentDate);
        QCOMPARE(single.amount, *Currency::fromPlainString(amount));
        QCOMPARE(lines[0].Amount, single.amount);
        QVERIFY(missing.isEmpty());
    }

    // Add-ons are written in one go, new rows take their keys, so a second save changes
    // the same rows; an incomplete row stops the save before anything is written.
    void addOnsAreSavedOnceAndKeepTheirKeys_data() { TestDatabase::addBackendData(); }
    void addOnsAreSavedOnceAndKeepTheirKeys()
    {
        DBTEST_OPEN(db);
        const dbtest::Tenancy t = dbtest::sampleTenancy(conn);
        // An id of 0 marks a row that has not been stored yet. The apostrophe and the grouped
        // "$1,040.00" check that the item text is stored unharmed and the amount is read as typed.
        QVector<RentAddOn> rows{{0, QStringLiteral("Parking"), QStringLiteral("25.00")},
                                {0, QStringLiteral("Tenant's locker"), QStringLiteral("$1,040.00")}};
        QVERIFY2(saveAddOns(conn, t.tenantId, rows, English), qPrintable(dbtest::errorText(conn)));
        // The save writes the new keys back into the caller's rows, in the order of the list. The
        // second save depends on them: with ids still at 0 it would add the rows again and the
        // count would be 4.
        QVERIFY(rows.at(0).id > 0 && rows.at(1).id > rows.at(0).id);
        rows[0].amountText = QStringLiteral("30");
        QVERIFY2(saveAddOns(conn, t.tenantId, rows, English), qPrintable(dbtest::errorText(conn)));
        QCOMPARE(addOnCount(conn), 2);
        QVector<RentAddOn> stored;
        QVERIFY(loadAddOns(conn, t.tenantId, &stored));
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(1).item, QStringLiteral("Tenant's locker"));
        // Read straight from the table by key, to show that the changed amount reached the first
        // row, in raw currency units.
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [Amount] FROM [RentDetail] WHERE [RentDetID] = ?;"),
                                {rows.at(0).id}).toLongLong(), money("30").raw());
        // The total takes the amounts as loadAddOns() returns them: 30 plus 1040 is 1070.
        QCOMPARE(addOnTotal({stored.at(0).amountText, stored.at(1).amountText}), money("1070"));

        rows.append({0, QStringLiteral("Storage"), QString()});
        // The result is a zero-based index, so 2 is the third row, the one without an amount. The
        // same row makes the save below refuse the whole list, leaving the two stored rows as they
        // were.
        QCOMPARE(firstInvalidAddOn(rows, English), 2);
        QVERIFY(!saveAddOns(conn, t.tenantId, rows, English));
        QCOMPARE(addOnCount(conn), 2);

        QVERIFY(deleteAddOn(conn, rows.at(0).id));
        QCOMPARE(addOnCount(conn), 1);
    }

    // A failure part-way leaves no new row behind and gives no keys.
    void aFailedAddOnSaveWritesNothing_data() { TestDatabase::addBackendData(); }
    void aFailedAddOnSaveWritesNothing()
    {
        DBTEST_OPEN(db);
        const dbtest::Tenancy t = dbtest::sampleTenancy(conn);
        // The first row could be inserted by itself, but the second carries a key that is not in
        // the table, so changing it fails. Since the save is all or nothing, the parking row must
        // not remain either.
        QVector<RentAddOn> rows{{0, QStringLiteral("Parking"), QStringLiteral("25")},
                                {987654, QStringLiteral("Gone meanwhile"), QStringLiteral("40")}};
        QVERIFY(!saveAddOns(conn, t.tenantId, rows, English));
        QCOMPARE(addOnCount(conn), 0);
        // The id has to stay 0 after a failed save; a key for a row that was not kept would make
        // the next save try to change it instead of adding it.
        QCOMPARE(rows.at(0).id, 0);
    }

    void theTotalSkipsBlankAmounts()
    {
        // The empty text and the single blank add nothing and do not spoil the sum: 25 plus 40 is
        // 65.
        QCOMPARE(addOnTotal({QStringLiteral("$25.00"), QString(), QStringLiteral(" "), QStringLiteral("40")}, English),
                 money("65"));
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is defined in this source file
// and not in a header.
TENMORA_TEST(TestChargeRules)
#include "tst_ChargeRules.moc"
