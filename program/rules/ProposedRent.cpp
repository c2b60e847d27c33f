/*
 * Computes a household's income-geared rent and the monthly income totals shown for it. The
 * database part fills a Household with income sums per person and type, and the calculations then
 * work on that structure without further reads. Both calculations go through readPerson, which
 * turns one person's rows into monthly income and keeps earned income apart for the deduction
 * test. Amounts out of range travel as CurrencyOverflow up to the calculation, which catches it
 * and sets the failed flag. The wrappers that take a connection do the reading, report failures
 * and supply the current date.
 */
#include "program/rules/ProposedRent.h"
#include "program/rules/IncomeMembers.h"

#include "common/DateText.h"
#include "common/DialogService.h"
#include "platform/data/Command.h"
#include "platform/data/Recordset.h"
#include "common/Messengers.h"
#include "common/CurrentError.h"

namespace {

// The household income is kept in cents after every income row.
Currency cents(Currency amount)
{
    // An amount that cannot be rounded is kept as it is instead of raising an overflow.
    return amount.rounded(2).value_or(amount);
}

// Multiplies before dividing so that no places are lost early: 30 percent of 1234.50 is 37035 /
// 100 = 370.35. The intermediate product must fit as well, so a very large amount can overflow
// although its share would not.
Currency percentOf(Currency amount, qint64 percent)
{
    const std::optional<Currency> product = amount.times(percent);
    if (!product)
        throw CurrencyOverflow();
    const std::optional<Currency> share = product->dividedBy(100, Currency::MaxPlaces);
    if (!share)
        throw CurrencyOverflow();
    return *share;
}

// A month of interest at the imputed yearly rate.
Currency monthlyInterest(Currency amount, double imputedRate)
{
    // The rate is a yearly percentage, so 12000 at 5 gives 12000 * 0.05 / 12 = 50 a month. The
    // places are kept here; readPerson rounds after adding.
    const std::optional<Currency> interest = amount.times(imputedRate / 100.0 / 12.0, Currency::MaxPlaces);
    if (!interest)
        throw CurrencyOverflow();
    return *interest;
}

// The two fields cover different ranges: income continues from the start value handed to
// readPerson, while earned begins at zero and holds this person's earnings alone. Deductions are
// tested against earned, so the income of earlier persons cannot trigger them.
struct PersonTotals
{
    Currency income;
    Currency earned;
};

// Adds one person's rows to a running total. Applicants count rows of 0 or less;
// members skip them. An empty reference date amortises nothing. The rent holds a fully
// amortised asset at nothing; the income totals let it lower the income.
PersonTotals readPerson(const PersonIncome &person, Currency start, bool countNonPositive,
                        const RentOptions &options, const QDate &referenceDate, const QDate &today,
                        bool floorAmortised = true)
{
    // Counts calendar years, not full ones: from 31 December 2021 to 1 January 2022 is one year.
    const int years = DateText::isEmptyDate(referenceDate) ? 0 : today.year() - referenceDate.year();
    PersonTotals totals{start, Currency()};
    for (const IncomeTotal &row : person.rows) {
        Currency amount = cents(row.total);
        if (countNonPositive || amount > Currency()) {
            switch (row.type) {
            case incomeEarned:
                totals.income += amount;
                totals.earned += amount;
                break;
            case incomeAllowance:
                totals.income += amount;
                break;
            case incomeAssets:
                totals.income += monthlyInterest(amount, options.imputedRate);
                break;
            case incomeOtherAssets: {
                // With 1000 a year over 3 years, 10000 becomes 7000 and adds 29.17 a month at 5
                // percent. An asset of 2000 becomes -1000, which the rent holds at 0 while the
                // income totals count it as -4.17.
                amount -= options.amortize * years;
                if (floorAmortised && amount < Currency())
                    amount = Currency();
                totals.income += monthlyInterest(amount, options.imputedRate);
                break;
            }
            default:
                break;
            }
        }
        // Rounding the running total after each row, not once at the end, is part of the result:
        // several rows with fractions of a cent can end a cent away from a single final rounding.
        totals.income = cents(totals.income);
    }
    return totals;
}

// The scale part; nullopt when the scale needed has no rows.
std::optional<Currency> scalePart(const RentScale &scale, const QString &individuals, Currency income)
{
    // An empty scale and a scale without the household's size are different cases. The first gives
    // nullopt and leads to the market rent; the second falls out of the loop and gives a scale
    // part of 0.
    if (scale.isEmpty())
        return std::nullopt;
    for (const ScaleEntry &entry : scale) {
        // The first matching row decides. An income equal to the row's limit still gets the fixed
        // rent; with a limit of 1000, an income of 1000.01 pays 30 percent, which is 300.003
        // before the final rounding.
        if (entry.Individuals == individuals)
            return income > entry.Income ? percentOf(income, 30) : entry.Rent;
    }
    return Currency();
}

}

RentOptions RentOptions::fromDefaults(const data::Recordset &defaults)
{
    RentOptions options;
    // Reads the row the recordset stands on and does not move it. Without a current row the
    // options stay at zero, so assets bring no interest and deductions take nothing off.
    if (defaults.isEmpty() || defaults.eof() || defaults.bof())
        return options;
    options.imputedRate = defaults.field(QStringLiteral("G_Imputed")).toDouble();
    options.amortize = defaults.field(QStringLiteral("G_Ammortize")).toCurrency();
    options.deducSingle = defaults.field(QStringLiteral("G_DeducSingle")).toCurrency();
    options.deducOther = defaults.field(QStringLiteral("G_DeducOther")).toCurrency();
    return options;
}

RentScales RentScales::loaded()
{
    // The order must match the fields of RentScales. Three of the values are scales of the same
    // type, so the compiler would not notice two of them being swapped.
    return RentScales{g_arrODSPScale, g_arrOWSingleScale, g_arrOWOtherScale, g_rsDeductibles};
}

// Works out the income first, then the scale part, then the final rent. The applicant and the
// included members share one running income; separate-rent members are charged 30 percent of their
// own income, and other-family members are pooled for a contribution. The market rent is set at
// the start, so the early exits return it.
ProposedRent computeProposedRent(const ProposedRentArgs &args, const Household &household,
                                 const RentScales &scales, const RentOptions &options, const QDate &today)
{
    ProposedRent result;
    result.rent = args.marketRent;
    if (args.marketRentFlag)
        return result;
    try {
        Currency income;
        if (args.applicantRentCalculation == rcIncluded && household.applicant.hasRows()) {
            const PersonTotals applicant =
                readPerson(household.applicant, income, true, options, args.referenceDate, today);
            // Assigned, not added, because readPerson already started from the running income.
            income = applicant.income;
            if (applicant.earned > options.deducOther) {
                const bool listed = scales.deductibles.contains(args.applicantMaritalStatus);
                // The smaller case is narrow: deducSingle applies when the marital status is
                // listed and there are no dependants. Otherwise deducOther comes off. The
                // threshold is deducOther in both cases.
                income -= listed && !args.hasDependants ? options.deducSingle : options.deducOther;
            }
        }

        // Each member's deduction depends on that member's own earnings; the other-family
        // contribution is taken once, from the members' combined income.
        Currency separateRents;
        Currency otherFamily;
        for (const HouseholdMember &member : household.members) {
            if (!member.income.hasRows())
                continue;
            const bool listed = scales.deductibles.contains(member.maritalStatusId);
            switch (member.rentCalculation) {
            case rcIncluded: {
                const PersonTotals totals =
                    readPerson(member.income, income, false, options, args.referenceDate, today);
                income = totals.income;
                // Unlike the applicant, a member whose marital status is not listed gets no
                // deduction at all.
                if (totals.earned > options.deducOther && listed)
                    income -= options.deducOther;
                break;
            }
            case rcSeparateRent: {
                PersonTotals totals = readPerson(member.income, Currency(), false, options, args.referenceDate, today);
                if (totals.earned > options.deducOther && listed)
                    totals.income -= options.deducOther;
                // Starts from zero and stays out of the shared income, so this part is added to
                // the rent directly and does not move the household along the scale.
                separateRents += cents(percentOf(totals.income, 30));
                break;
            }
            case rcOtherFamily:
                // Carries the pooled amount from one member to the next; no deduction is taken
                // here.
                otherFamily = readPerson(member.income, otherFamily, false, options, args.referenceDate, today).income;
                break;
            default:
                break;
            }
        }
        const Currency thousand = *Currency::fromUnits(1000);
        // The two bands meet at 1000, where 15 percent is 150. A pooled income of 1500 adds 150 +
        // 30 percent of 500 = 300 to the household's income, not to its rent.
        if (otherFamily > thousand)
            income += *Currency::fromUnits(150) + percentOf(otherFamily - thousand, 30);
        else
            income += percentOf(otherFamily, 15);

        Currency scaleRent;
        std::optional<Currency> fromScale;
        // ODSP is tested first, so it decides when both flags are 1. With neither, the rent is 30
        // percent of the income and no scale is needed.
        if (args.odsp == 1)
            fromScale = scalePart(scales.odsp, args.individuals, income);
        else if (args.ow == 1)
            fromScale = scalePart(args.owType == 0 ? scales.owSingle : scales.owOther, args.individuals, income);
        else
            fromScale = percentOf(income, 30);
        if (!fromScale) {
            result.scaleEmpty = true;
            return result;
        }
        scaleRent = *fromScale;

        Currency rent = scaleRent + args.pScale - args.mScale + separateRents;
        // Rounding comes before the limits: 612.40 becomes 612, and the cap and the floor then
        // work on the whole amount.
        rent = rent.rounded(0).value_or(rent);
        if (rent > args.marketRent)
            rent = args.marketRent;
        if (rent < Currency())
            rent = Currency();
        result.rent = rent;
    } catch (const CurrencyOverflow &) {
        result.failed = true;
        result.rent = args.marketRent;
    }
    return result;
}

namespace {

bool readIncome(data::Connection &connection, qint32 contactId, PersonIncome *person)
{
    person->rows.clear();
    bool ok = false;
    // Grouping gives at most one row per income type. A contact without income yields no rows,
    // which is a success and not a failure.
    const data::Recordset rows = connection.query(
        QStringLiteral("SELECT SUM([Income].[IncomeData]) AS [Total],[IncomeField].[Type] FROM [Income] "
                       "INNER JOIN [IncomeField] ON [Income].[IncomeField_ID] = [IncomeField].[ID] "
                       "WHERE ([Income].[Contact_ID] = ?) GROUP BY [IncomeField].[Type] "
                       "HAVING ([IncomeField].[Type] > 0) ORDER BY [IncomeField].[Type];"),
        {contactId}, &ok);
    if (!ok)
        return false;
    data::Recordset set = rows;
    for (set.moveFirst(); !set.eof(); set.moveNext())
        person->rows.append({set.field(QStringLiteral("Type")).toInt(), set.field(QStringLiteral("Total")).toCurrency()});
    return true;
}

}

bool readHousehold(data::Connection &connection, qint32 applicantId, qint32 applicantContactId, bool readApplicant,
                   Household *household, const QString &membersProcedure, const QDate &today)
{
    *household = Household();
    // The applicant's rows stay empty when not asked for, and the calculation then passes over the
    // applicant. On a later failure the household is left partly filled, so it must not be used
    // after false.
    if (readApplicant && !readIncome(connection, applicantContactId, &household->applicant))
        return false;
    data::Command command(connection);
    command.setProcedure(membersProcedure);
    command.appendInteger(QStringLiteral("AID"), applicantId);
    // The default date is invalid and sends no TODAY; a procedure that expects it needs a valid
    // date from the caller.
    if (today.isValid())
        command.appendDate(QStringLiteral("TODAY"), today);
    data::Recordset members;
    if (!command.execute(&members))
        return false;
    for (members.moveFirst(); !members.eof(); members.moveNext()) {
        HouseholdMember member;
        member.contactId = members.field(QStringLiteral("Contact_ID")).toInt();
        // An unset code counts as included, the household records' default.
        member.rentCalculation = members.field(QStringLiteral("RentCalculation")).toInt();
        member.maritalStatusId = members.field(QStringLiteral("MaritalStatus_ID")).toInt();
        if (!readIncome(connection, member.contactId, &member.income))
            return false;
        household->members.append(member);
    }
    return true;
}

Currency Return_ProposedRent(data::Connection &connection, const ProposedRentArgs &args, qint32 applicantId,
                             qint32 applicantContactId, const RentOptions &options)
{
    if (args.marketRentFlag)
        return args.marketRent;
    const QString location = QStringLiteral("modGeneral.Return_ProposedRent");
    Household household;
    // The applicant's income is read just when computeProposedRent would use it, under the same
    // condition.
    if (!readHousehold(connection, applicantId, applicantContactId, args.applicantRentCalculation == rcIncluded,
                       &household)) {
        ErrorADO(connection, location);
        return args.marketRent;
    }
    const ProposedRent result =
        computeProposedRent(args, household, RentScales::loaded(), options, QDate::currentDate());
    reportProposedRent(result, location);
    return result.rent;
}

void reportProposedRent(const ProposedRent &result, const QString &location)
{
    if (result.failed)
        ErrorMessenger(6, QStringLiteral("Overflow"), location);
    else if (result.scaleEmpty)
        Dialogs::message(QStringLiteral("The rent scale this household needs has no rows, so the market rent "
                                        "is proposed.\nPlease fill in the rent scale in the configuration."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Rent Scale Empty"));
}

// Differs from the rent in three ways: rentCalculation is ignored, rows of 0 or less count for
// members too, and an asset amortised below zero lowers the income. After an overflow the totals
// may be partly summed, so failed must be checked first.
IncomeTotals incomeTotals(const Household &household, int selected, const IncomeTotalsArgs &args,
                          const RentOptions &options, const QDate &today)
{
    IncomeTotals totals;
    try {
        PersonTotals applicant = readPerson(household.applicant, Currency(), true, options, args.referenceDate, today, false);
        if (applicant.earned > options.deducOther)
            applicant.income -= args.applicantDeductible && !args.hasDependants ? options.deducSingle : options.deducOther;
        totals.all = applicant.income;
        if (selected < 0)
            totals.individual = applicant.income;
        // Every member's own deduction comes off the household's total, whoever is selected.
        for (int i = 0; i < household.members.size(); ++i) {
            PersonTotals member =
                readPerson(household.members[i].income, Currency(), true, options, args.referenceDate, today, false);
            if (member.earned > options.deducOther)
                member.income -= options.deducOther;
            totals.all += member.income;
            if (i == selected)
                totals.individual = member.income;
        }
    } catch (const CurrencyOverflow &) {
        totals.failed = true;
    }
    return totals;
}

QString incomeTotalText(Currency total)
{
    // The limit itself is not shown: 75.00 gives the zero amount, 75.01 is shown as it is.
    const Currency shown = total > *Currency::fromUnits(75) ? total : Currency();
    return shown.toString(2);
}

std::pair<QString, QString> shownIncomeTotals(data::Connection &connection, qint32 applicantId,
                                              qint32 applicantContactId, bool ownerShown, qint32 contactId,
                                              const IncomeTotalsArgs &args, const RentOptions &options,
                                              const QString &location)
{
    const std::pair<QString, QString> none{incomeTotalText(Currency()), incomeTotalText(Currency())};
    if (applicantId == 0)
        return none;
    // One date serves both the choice of members and the amortisation, so the two cannot disagree
    // around midnight.
    const QDate today = QDate::currentDate();
    Household counted;
    if (!readHousehold(connection, applicantId, applicantContactId, true, &counted, householdMembersCounted(), today)) {
        ErrorADO(connection, location);
        return none;
    }
    int selected = -1;
    if (!ownerShown) {
        // A member who no longer counts towards the household has no total of their own.
        selected = static_cast<int>(counted.members.size());
        for (int i = 0; i < counted.members.size(); ++i) {
            if (counted.members[i].contactId == contactId)
                selected = i;
        }
    }
    const IncomeTotals totals = incomeTotals(counted, selected, args, options, today);
    if (totals.failed) {
        ErrorMessenger(6, QStringLiteral("Overflow"), location);
        return none;
    }
    return {incomeTotalText(totals.individual), incomeTotalText(totals.all)};
}
