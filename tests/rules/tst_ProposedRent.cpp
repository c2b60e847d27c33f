/*
 * Checks the rent that computeProposedRent derives from a household's income, assets, benefit
 * scales and bounds. The helpers build a neutral case, and each data row changes a few inputs and
 * states the rent to expect. Scales, options and today's date are fixed, so the expected figures
 * can be worked out by hand and do not drift with the calendar. A separate test covers a benefit
 * scale without rows, where the market rent is proposed and flagged.
 */
#include "program/rules/ProposedRent.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

// Both structs travel through QVariant in addColumn and QFETCH, which requires them to be known as
// meta types before those uses.
Q_DECLARE_METATYPE(ProposedRentArgs)
Q_DECLARE_METATYPE(Household)

namespace {

const QDate Today(2026, 6, 1);
constexpr qint32 Single = 7;   // a marital status in the deductible list
constexpr qint32 Married = 8;  // one that is not

Currency money(const char *text)
{
    // The text must be a parsable amount, since the result is dereferenced unchecked.
    return *Currency::fromPlainString(QLatin1String(text));
}

// Builds rows of category and amount. In the figures below, 1 is earnings, which may get a
// deduction, and 2 counts in full. 3 and 4 are assets that count with a yearly return spread over
// 12 months; 4 is first reduced by amortisation.
PersonIncome income(std::initializer_list<std::pair<qint32, const char *>> rows)
{
    PersonIncome person;
    for (const auto &row : rows)
        person.rows.append({row.first, money(row.second)});
    return person;
}

HouseholdMember member(qint32 calculation, qint32 marital, PersonIncome person)
{
    HouseholdMember m;
    m.rentCalculation = calculation;
    m.maritalStatusId = marital;
    m.income = std::move(person);
    return m;
}

// The market rent of 10000 is high enough not to cap the computed rents, so a row that tests the
// cap has to lower it.
ProposedRentArgs plain()
{
    ProposedRentArgs args;
    args.marketRent = money("10000");
    args.referenceDate = QDate(2023, 2, 1);
    args.applicantMaritalStatus = Married;
    return args;
}

RentOptions options()
{
    RentOptions o;
    o.imputedRate = 5;
    o.amortize = money("500");
    o.deducSingle = money("100");
    o.deducOther = money("75");
    return o;
}

// Entries hold an id, household size, rent and income limit. For size 2 the rents are 400, 410 and
// 420, so the result shows which table was used.
RentScales scales()
{
    RentScales s;
    s.odsp = {{1, QStringLiteral("1"), money("300"), money("1000")}, {2, QStringLiteral("2"), money("400"), money("1500")}};
    s.owSingle = {{3, QStringLiteral("2"), money("410"), money("1500")}};
    s.owOther = {{4, QStringLiteral("2"), money("420"), money("1500")}};
    s.deductibles = {Single};
    return s;
}

}

class TestProposedRent : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void computesTheRent_data()
    {
        QTest::addColumn<ProposedRentArgs>("args");
        QTest::addColumn<Household>("household");
        QTest::addColumn<Currency>("expected");

        // Applicant single with assets, one separate-rent member: the figures of the worked example.
        ProposedRentArgs example = plain();
        example.marketRent = money("900");
        example.pScale = money("10");
        example.mScale = money("5");
        example.applicantMaritalStatus = Single;
        Household exampleHome;
        exampleHome.applicant = income({{1, "1200"}, {3, "6000"}, {4, "3000"}});
        exampleHome.members << member(rcSeparateRent, Married, income({{2, "500"}}));
        // Earnings 1200 - 100 = 1100; assets 6000 at 5 percent / 12 = 25, and 3000 less three
        // years of 500 gives 6.25. 30 percent of 1131.25 is 339.38. The separate-rent member adds
        // 150, the scales add 10 - 5, and 494.38 rounds to 494.
        QTest::newRow("worked example") << example << exampleHome << money("494");
        ProposedRentArgs onOdsp = example;
        onOdsp.odsp = 1;
        onOdsp.individuals = QStringLiteral("2");
        // The applicant's 1131.25 is within the limit of 1500, so 400 replaces the 30 percent: 400
        // + 150 + 10 - 5. The member's 500 is not counted towards the limit, or it would be
        // exceeded.
        QTest::newRow("worked example on ODSP") << onOdsp << exampleHome << money("555");

        // Scales: the limit itself still takes the scale's rent, a cent more takes 30 percent.
        Household atLimit;
        atLimit.applicant = income({{2, "1500"}});
        ProposedRentArgs odsp2 = plain();
        odsp2.odsp = 1;
        odsp2.individuals = QStringLiteral("2");
        QTest::newRow("ODSP at the income limit") << odsp2 << atLimit << money("400");
        Household aboveLimit;
        aboveLimit.applicant = income({{2, "1500.01"}});
        QTest::newRow("ODSP a cent above the limit") << odsp2 << aboveLimit << money("450");
        // The cases are copied from one another and keep earlier settings, here household size 2.
        // Changing one therefore changes the rows built from it.
        ProposedRentArgs owSingle = odsp2;
        owSingle.odsp = 0;
        owSingle.ow = 1;
        owSingle.owType = 0;
        QTest::newRow("OW single plus dependants") << owSingle << atLimit << money("410");
        ProposedRentArgs owOther = owSingle;
        owOther.owType = 1;
        QTest::newRow("OW all others") << owOther << atLimit << money("420");
        ProposedRentArgs both = owOther;
        both.odsp = 1;
        QTest::newRow("ODSP wins over OW") << both << atLimit << money("400");
        ProposedRentArgs minusOne = odsp2;
        minusOne.odsp = -1;
        QTest::newRow("a flag of -1 is not set") << minusOne << atLimit << money("450");
        ProposedRentArgs unknownSize = odsp2;
        unknownSize.individuals = QStringLiteral(" 2");
        unknownSize.pScale = money("12");
        // The size is matched exactly, so " 2" finds no entry. The scale part is then 0 instead of
        // 30 percent of income, leaving the P scale of 12; the scale itself does not count as
        // empty.
        QTest::newRow("household size not in the scale") << unknownSize << atLimit << money("12");

        // Deductions by marital status and dependants; the test is against the other deduction.
        Household earner;
        earner.applicant = income({{1, "1000"}});
        ProposedRentArgs single = plain();
        single.applicantMaritalStatus = Single;
        QTest::newRow("listed status, no dependants: single deduction") << single << earner << money("270");
        ProposedRentArgs withDependants = single;
        withDependants.hasDependants = true;
        // 1000 - 75 = 925, and 30 percent is 277.50, rounded up to 278. The single deduction of
        // 100 gives 270.
        QTest::newRow("listed status with dependants: other deduction") << withDependants << earner << money("278");
        QTest::newRow("status not listed: other deduction") << plain() << earner << money("278");
        Household atDeduction;
        atDeduction.applicant = income({{1, "75"}, {2, "925"}});
        // Earnings of 75 do not exceed the other deduction of 75, so the full 1000 counts although
        // this applicant's own deduction would be 100.
        QTest::newRow("earnings equal to the deduction: none") << single << atDeduction << money("300");

        // Members: each one's deduction rests on that member's own earnings.
        Household smallEarner;
        smallEarner.applicant = income({{1, "1000"}});
        smallEarner.members << member(rcIncluded, Single, income({{1, "50"}}));
        // (1000 - 75 + 50) at 30 percent is 292.50, rounded to 293.
        QTest::newRow("member earning below the deduction keeps it") << plain() << smallEarner << money("293");
        Household bigEarner;
        bigEarner.applicant = income({{1, "1000"}});
        bigEarner.members << member(rcIncluded, Single, income({{1, "500"}}));
        // A member gets the other deduction even with a listed status: 925 + 425 = 1350, and 30
        // percent is 405.
        QTest::newRow("listed member earning above it") << plain() << bigEarner << money("405");
        Household notIncluded;
        notIncluded.applicant = income({{1, "5000"}});
        notIncluded.members << member(rcIncluded, Married, income({{2, "1000"}}));
        ProposedRentArgs separateApplicant = plain();
        separateApplicant.applicantRentCalculation = rcExcluded;
        QTest::newRow("applicant not included: members only") << separateApplicant << notIncluded << money("300");
        Household negativeRows;
        negativeRows.applicant = income({{2, "1000"}});
        negativeRows.members << member(rcIncluded, Married, income({{2, "-400"}}));
        QTest::newRow("member rows of 0 or less are skipped") << plain() << negativeRows << money("300");

        // Other-family income: one contribution from the combined total.
        Household otherThousand;
        otherThousand.members << member(rcOtherFamily, Married, income({{2, "1000"}}));
        QTest::newRow("other family 1000: 150") << plain() << otherThousand << money("45");
        Household otherTwo;
        otherTwo.members << member(rcOtherFamily, Married, income({{2, "600"}}))
                         << member(rcOtherFamily, Married, income({{1, "600"}}));
        // The members' 1200 is taken together and contributes 210, that is 150 for the first 1000
        // and 30 percent of the remaining 200; 30 percent of 210 is 63. The earnings row gets no
        // deduction.
        QTest::newRow("two other-family members combined") << plain() << otherTwo << money("63");

        // Assets: a fully amortised asset adds nothing; no reference date amortises nothing.
        Household oldAsset;
        oldAsset.applicant = income({{2, "1000"}, {4, "3000"}});
        ProposedRentArgs longAgo = plain();
        longAgo.referenceDate = QDate(2010, 1, 1);
        QTest::newRow("asset amortised below zero") << longAgo << oldAsset << money("300");
        Household asset;
        asset.applicant = income({{4, "12000"}});
        ProposedRentArgs noDate = plain();
        noDate.referenceDate = QDate(1899, 12, 31);
        // 12000 at 5 percent / 12 is 50, and 30 percent is 15. Taken as a real date, 1899 would
        // amortise the asset to nothing.
        QTest::newRow("empty reference date amortises nothing") << noDate << asset << money("15");

        // Bounds: never below 0, never above the market rent; market-rent households pay it as is.
        Household none;
        ProposedRentArgs scalesOnly = plain();
        scalesOnly.pScale = money("20");
        scalesOnly.mScale = money("5");
        QTest::newRow("no income: P scale less M scale") << scalesOnly << none << money("15");
        ProposedRentArgs bigM = plain();
        bigM.mScale = money("50");
        QTest::newRow("M scale above the rest floors at 0") << bigM << none << money("0");
        ProposedRentArgs zeroMarket = plain();
        zeroMarket.marketRent = Currency();
        QTest::newRow("market rent 0 caps the rent") << zeroMarket << earner << money("0");
        ProposedRentArgs market = plain();
        market.marketRentFlag = true;
        market.marketRent = money("912.34");
        // The cents show that the market rent is passed through without rounding to whole amounts.
        QTest::newRow("market-rent household") << market << earner << money("912.34");
        ProposedRentArgs half = plain();
        half.pScale = money("0.5");
        QTest::newRow("halves round away from zero") << half << none << money("1");
    }

    void computesTheRent()
    {
        QFETCH(ProposedRentArgs, args);
        QFETCH(Household, household);
        QFETCH(Currency, expected);
        const ProposedRent result = computeProposedRent(args, household, scales(), options(), Today);
        QCOMPARE(result.rent, expected);
        QVERIFY(!result.scaleEmpty);
        QVERIFY(!result.failed);
    }

    void emptyScaleProposesTheMarketRent()
    {
        ProposedRentArgs args = plain();
        args.marketRent = money("850");
        args.ow = 1;
        args.individuals = QStringLiteral("2");
        RentScales noOw = scales();
        noOw.owSingle.clear();
        Household home;
        home.applicant = income({{2, "1000"}});
        // Only the selected table is empty; the other OW table still has rows but is not used
        // instead. The result is 850, not 30 percent of 1000, and scaleEmpty tells the caller why.
        const ProposedRent result = computeProposedRent(args, home, noOw, options(), Today);
        QCOMPARE(result.rent, money("850"));
        QVERIFY(result.scaleEmpty);
    }
};

TENMORA_TEST(TestProposedRent)
#include "tst_ProposedRent.moc"
