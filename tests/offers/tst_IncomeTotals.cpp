/*
 * Checks the monthly income that incomeTotals derives from income rows, and the text
 * incomeTotalText makes of it. The table-driven test runs one applicant without members through
 * deductions, imputed asset income and the display threshold, while the second test adds a member
 * to check the household sum. Both start from the same options, and today is passed in as a fixed
 * date, so the amortisation years do not drift with the clock.
 */
#include "program/rules/ProposedRent.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

namespace {

const QDate Today(2026, 4, 10);

// The parse result is dereferenced at once, so the text must be a valid amount.
Currency money(const char *text) { return *Currency::parse(QLatin1String(text)); }

PersonIncome rows(std::initializer_list<std::pair<qint32, const char *>> totals)
{
    PersonIncome person;
    for (const auto &[type, amount] : totals)
        person.rows.append({type, money(amount)});
    return person;
}

RentOptions options()
{
    RentOptions o;
    o.imputedRate = 5;
    o.amortize = money("1000");
    o.deducSingle = money("150");
    o.deducOther = money("200");
    return o;
}

}

// Lets QTest carry a PersonIncome through addColumn and QFETCH. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(PersonIncome)

class TestIncomeTotals : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The expected texts, such as "1,000.00", rely on US separators.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void totals_data()
    {
        QTest::addColumn<PersonIncome>("applicant");
        QTest::addColumn<bool>("dependants");
        QTest::addColumn<double>("imputed");
        QTest::addColumn<QString>("individual");   // the amount
        QTest::addColumn<QString>("shown");
        QTest::newRow("earnings less the single deduction") << rows({{incomeEarned, "1000"}}) << false << 5.0 << "850" << "850.00";
        QTest::newRow("with a dependant the other deduction") << rows({{incomeEarned, "1000"}}) << true << 5.0 << "800" << "800.00";
        // 200 equals deducOther and stays whole, although the single deduction is 150.
        QTest::newRow("earnings of exactly the deduction") << rows({{incomeEarned, "200"}}) << false << 5.0 << "200" << "200.00";
        QTest::newRow("an allowance never deducts") << rows({{incomeAllowance, "1000"}}) << false << 5.0 << "1000" << "1,000.00";
        // 12000 at 5 percent is 600 a year, so 50 a month.
        QTest::newRow("assets at 5 percent") << rows({{incomeAssets, "12000"}}) << false << 5.0 << "50" << "0.00";
        // 2023 to 2026 counts as three years: 10000 - 3 * 1000 = 7000, at 6 percent 420 a year, 35
        // a month.
        QTest::newRow("other assets amortised three years at 6 percent")
            << rows({{incomeOtherAssets, "10000"}}) << false << 6.0 << "35" << "0.00";
        QTest::newRow("75 shows nothing") << rows({{incomeAllowance, "75"}}) << false << 5.0 << "75" << "0.00";
        QTest::newRow("80 shows itself") << rows({{incomeAllowance, "80"}}) << false << 5.0 << "80" << "80.00";
        // 1000 - 3000 = -2000 gives -10 a month, so 80 becomes 70.
        QTest::newRow("amortised past the value lowers the income")
            << rows({{incomeAllowance, "80"}, {incomeOtherAssets, "1000"}}) << false << 6.0 << "70" << "0.00";
    }
    void totals()
    {
        QFETCH(PersonIncome, applicant);
        QFETCH(bool, dependants);
        QFETCH(double, imputed);
        QFETCH(QString, individual);
        QFETCH(QString, shown);
        Household household;
        household.applicant = applicant;
        RentOptions o = options();
        o.imputedRate = imputed;
        const IncomeTotalsArgs args{QDate(2023, 12, 31), true, dependants};
        const IncomeTotals totals = incomeTotals(household, -1, args, o, Today);
        QVERIFY(!totals.failed);
        QCOMPARE(totals.individual, *Currency::parse(individual));
        // With no members, the household total is the applicant's alone.
        QCOMPARE(totals.all, totals.individual);
        QCOMPARE(incomeTotalText(totals.individual), shown);
    }

    // The household's total takes every member's own deduction, whoever is selected.
    void everyMembersOwnDeduction()
    {
        Household household;
        household.applicant = rows({{incomeEarned, "1000"}});
        HouseholdMember member;
        member.income = rows({{incomeEarned, "500"}});
        household.members.append(member);
        const IncomeTotalsArgs args{QDate(2026, 1, 5), true, false};
        const IncomeTotals applicant = incomeTotals(household, -1, args, options(), Today);
        // Index 0 picks the first member, -1 the applicant. The member loses 200, not 150: 500 -
        // 200 = 300, and 850 + 300 = 1150.
        const IncomeTotals partner = incomeTotals(household, 0, args, options(), Today);
        QCOMPARE(applicant.individual, money("850"));
        QCOMPARE(partner.individual, money("300"));
        QCOMPARE(applicant.all, money("1150"));
        QCOMPARE(partner.all, applicant.all);
    }
};

TENMORA_TEST(TestIncomeTotals)
#include "tst_IncomeTotals.moc"
