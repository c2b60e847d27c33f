#pragma once

#include "program/rules/RentScales.h"

#include <QDate>
#include <QList>

namespace data { class Connection; class Recordset; }

// IncomeField types that count; other positive types are read and ignored.
enum IncomeFieldType : qint32 { incomeEarned = 1, incomeAllowance = 2, incomeAssets = 3, incomeOtherAssets = 4 };
// How a person's income enters the household's rent.
enum RentCalculation : qint32 { rcIncluded = 0, rcSeparateRent = 1, rcOtherFamily = 2, rcExcluded = 3 };

struct IncomeTotal
{
    qint32 type = 0;
    Currency total;
};

// One person's income totals by type; no rows means the person is passed over.
struct PersonIncome
{
    QList<IncomeTotal> rows;
    bool hasRows() const { return !rows.isEmpty(); }
};

struct HouseholdMember
{
    qint32 contactId = 0;
    qint32 rentCalculation = rcExcluded;
    qint32 maritalStatusId = 0;
    PersonIncome income;
};

// What the calculation reads of the database, loaded once per household so that the
// rent of many units costs no further reads.
struct Household
{
    PersonIncome applicant;
    QList<HouseholdMember> members;
};

// The company options the calculation uses (G_Imputed, G_Ammortize, G_DeducSingle, G_DeducOther).
struct RentOptions
{
    double imputedRate = 0;   // yearly percentage, 5 for 5 percent
    Currency amortize;        // yearly amortisation of non-income-producing assets
    Currency deducSingle;
    Currency deducOther;

    // From the company defaults row; missing or Null columns count as 0.
    static RentOptions fromDefaults(const data::Recordset &defaults);
};

struct RentScales
{
    RentScale odsp;
    RentScale owSingle;
    RentScale owOther;
    QSet<qint32> deductibles;

    // The program-wide scales and deductibles loaded at start.
    static RentScales loaded();
};

// The unit's and the household's entries, as the screens hold them.
struct ProposedRentArgs
{
    Currency marketRent;
    Currency pScale;
    bool marketRentFlag = false;
    QDate referenceDate;           // start of the amortisation count
    qint32 applicantRentCalculation = rcIncluded;
    qint32 applicantMaritalStatus = 0;
    qint32 odsp = 0;               // only 1 means on ODSP
    qint32 ow = 0;                 // only 1 means on OW
    qint32 owType = 0;             // 0 single + dependants, else all others
    QString individuals;           // matched exactly against the scale rows
    Currency mScale;
    bool hasDependants = false;
};

struct ProposedRent
{
    Currency rent;
    bool scaleEmpty = false;   // the scale needed has no rows: the market rent is proposed
    bool failed = false;       // an amount out of range: the market rent is proposed
};

// The income-geared rent: whole currency units, never below 0, never above the market
// rent (which a market-rent household gets unrounded). Reads nothing.
ProposedRent computeProposedRent(const ProposedRentArgs &args, const Household &household,
                                 const RentScales &scales, const RentOptions &options, const QDate &today);

// Reads the incomes of the applicant (when readApplicant) and of the members the household
// procedure lists; false leaves the reason on the connection.
// membersProcedure lists the members who count (by "AID"): by default those who have not
// moved out at all; a tenancy's household counts co-tenants until the day they move out,
// asked with the workstation's day (today, as "TODAY").
bool readHousehold(data::Connection &connection, qint32 applicantId, qint32 applicantContactId, bool readApplicant,
                   Household *household, const QString &membersProcedure = QStringLiteral("sprOfferCoAppl"),
                   const QDate &today = QDate());

// Reads the household, computes with the program-wide scales and warns when the scale is
// empty. Any failure is reported under "modGeneral.Return_ProposedRent" and gives the market rent.
Currency Return_ProposedRent(data::Connection &connection, const ProposedRentArgs &args, qint32 applicantId,
                             qint32 applicantContactId, const RentOptions &options);

// The monthly income of one household member and of all applicants together, as the
// household page shows them: each person's own deduction taken off that person's income.
struct IncomeTotals
{
    Currency individual;
    Currency all;
    bool failed = false;        // an amount out of range
};
struct IncomeTotalsArgs
{
    QDate referenceDate;        // the applicant's date received: start of the amortisation count
    bool applicantDeductible = false;   // the applicant's marital status is a deductible one
    bool hasDependants = false;
};
// selected: -1 the applicant, else the index of the member in household.members.
IncomeTotals incomeTotals(const Household &household, int selected, const IncomeTotalsArgs &args,
                          const RentOptions &options, const QDate &today);
// A total over 75 in two decimals; anything else as the zero amount.
QString incomeTotalText(Currency total);
// The two totals as the household page shows them (the person's, everyone's), read afresh:
// the owner's when ownerShown, else the member's with contactId, over the members counted on
// the workstation's day. A failure is reported under location and shows zero.
std::pair<QString, QString> shownIncomeTotals(data::Connection &connection, qint32 applicantId,
                                              qint32 applicantContactId, bool ownerShown, qint32 contactId,
                                              const IncomeTotalsArgs &args, const RentOptions &options,
                                              const QString &location);

// The box for an overflow or an empty scale; nothing for a plain result.
void reportProposedRent(const ProposedRent &result, const QString &location);
