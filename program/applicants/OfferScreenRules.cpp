/*
 * Lists the wait-list applicants and, for one of them, the matching units with the rent proposed
 * for each, and decides which buttons, picture and offer sheet belong to a row. listUnitOffers
 * runs listUnits, which matches the units, reads the household once and prices row by row through
 * the same helpers proposeRent uses. It then compares the applicant's count of offers with the
 * table, because offerButtons goes by that count. Nothing is remembered between calls, and a
 * database failure comes back as false or MatchOutcome::Failed.
 */
#include "program/applicants/OfferScreenRules.h"

#include "program/applicants/ApplicantScreenRules.h"
#include "program/applicants/OfferRecords.h"

#include "program/household/RowRules.h"

#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"

#include <QLocale>

namespace applicants {

namespace {

const QDate FirstRealDate(1900, 1, 1);

// A Null column leaves *field as it was, so the struct's own default stands: WL_Priority stays 2
// and OWType stays -1.
void readInt(const data::Recordset &r, const char *column, qint32 *field)
{
    const data::Field f = r[QLatin1String(column)];
    if (!f.isNull())
        *field = f.toInt();
}

// The return value only tells whether the query ran; the answer is in *any, which a failure leaves
// untouched.
bool hasDependants(data::Connection &connection, qint32 applicantId, bool *any)
{
    bool ok = false;
    data::Recordset rows = connection.query(
        QStringLiteral("SELECT COUNT(*) AS [N] FROM [CoApplicant] WHERE ([Applicant_ID] = ?) AND ([Dependant] = 1);"),
        {applicantId}, &ok);
    if (!ok)
        return false;
    rows.moveFirst();
    *any = !rows.isEmpty() && rows[QStringLiteral("N")].toInt() > 0;
    return true;
}

}

// Reads one page: pass the last applicant received as `after` to get the next one. Only its ID is
// used, and 0 stands for the start. The list is cleared first, so a failed call leaves it empty.
bool readOfferApplicants(data::Connection &connection, const QDate &today, const OfferApplicant *after, qint32 rows,
                         QVector<OfferApplicant> *applicants)
{
    applicants->clear();
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprOfferApplicants"));
    command.appendInteger(QStringLiteral("AfterID"), after ? after->ID : 0);
    command.appendInteger(QStringLiteral("Rows"), rows);
    data::Recordset r;
    if (!command.execute(&r))
        return false;
    applicants->reserve(r.recordCount());
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        OfferApplicant a;
        readInt(r, "ID", &a.ID);
        a.AccpacID = r[QStringLiteral("AccpacID")].toText();
        a.AppNumber = r[QStringLiteral("AppNumber")].toText();
        // A Null date becomes 31 December 1899, a valid date, which rentHouseholdOf hands on as
        // the reference date of the rent.
        a.AppDate = r[QStringLiteral("AppDate")].isNull() ? QDate(1899, 12, 31) : r[QStringLiteral("AppDate")].toDate();
        a.AppTime = household::readTime(r, QStringLiteral("AppTime"));
        readInt(r, "Contact_ID", &a.Contact_ID);
        readInt(r, "Status", &a.Status);
        readInt(r, "MarketRent", &a.MarketRent);
        // The sign is dropped because rentHouseholdOf and offerSheetKind test for exactly 1: a
        // stored -1 would otherwise count as not set. ODSP and OW get the same treatment below.
        a.MarketRent = qAbs(a.MarketRent);
        readInt(r, "OffersMade", &a.OffersMade);
        a.WL_Municipality = r[QStringLiteral("WL_Municipality")].toText();
        a.WL_Property = r[QStringLiteral("WL_Property")].toText();
        a.WL_UnitType = r[QStringLiteral("WL_UnitType")].toText();
        readInt(r, "WL_Priority", &a.WL_Priority);
        readInt(r, "WL_Floor", &a.WL_Floor);
        a.WL_MoveIn = r[QStringLiteral("WL_MoveIn")].isNull() ? today : r[QStringLiteral("WL_MoveIn")].toDate();
        readInt(r, "ClientType_ID", &a.ClientType_ID);
        a.LastName = r[QStringLiteral("LastName")].toText();
        a.FirstName = r[QStringLiteral("FirstName")].toText();
        readInt(r, "ODSP", &a.ODSP);
        a.ODSP = qAbs(a.ODSP);
        readInt(r, "OW", &a.OW);
        a.OW = qAbs(a.OW);
        readInt(r, "OWType", &a.OWType);
        a.Indiv = r[QStringLiteral("Indiv")].toText();
        readInt(r, "RentCalculation", &a.RentCalculation);
        readInt(r, "MaritalStatus_ID", &a.MaritalStatus_ID);
        applicants->append(a);
    }
    return true;
}

// A Null priority reads "Chronological", since OfferApplicant starts at 2.
QString priorityWord(qint32 priority)
{
    switch (priority) {
    case 0: return QStringLiteral("Special");
    case 1: return QStringLiteral("Transfer");
    case 2: return QStringLiteral("Chronological");
    default: return QString();
    }
}

QString appliedText(const OfferApplicant &applicant)
{
    const QLocale locale;
    QString text = locale.toString(applicant.AppDate, QLocale::ShortFormat);
    if (applicant.AppTime.isValid())
        text += QLatin1Char(' ') + locale.toString(applicant.AppTime, QLocale::LongFormat);
    return text;
}

namespace {

// What the rent of any unit needs of the household, read once.
bool prepareRent(data::Connection &connection, const RentHousehold &rentFor, ProposedRentArgs *args,
                 Household *household)
{
    *args = rentFor.args;
    // For market rent nothing is read and *household stays as passed in; unitRent returns before
    // it would use it.
    if (args->marketRentFlag)
        return true;
    // A value given by the caller wins over the CoApplicant table, which is asked only when there
    // is none. rentHouseholdOf sets none, so its callers get the table's answer.
    if (rentFor.hasDependants)
        args->hasDependants = *rentFor.hasDependants;
    else if (!hasDependants(connection, rentFor.applicantId, &args->hasDependants))
        return false;
    return readHousehold(connection, rentFor.applicantId, rentFor.contactId, args->applicantRentCalculation == rcIncluded,
                         household);
}

// args is reused from unit to unit: the three amounts are overwritten on each call, the rest stays
// as prepareRent filled it, so prepareRent must run first.
ProposedRent unitRent(ProposedRentArgs &args, const Household &household, Currency marketRent, Currency pScale,
                      Currency mScale, const ListingOptions &options)
{
    if (args.marketRentFlag) {
        ProposedRent rent;
        rent.rent = marketRent;
        return rent;
    }
    args.marketRent = marketRent;
    args.pScale = pScale;
    args.mScale = mScale;
    return computeProposedRent(args, household, options.scales, options.rentOptions, options.today);
}

}

MatchOutcome listUnits(data::Connection &connection, const WaitListCriteria &criteria, const RentHousehold &rentFor,
                       const ListingOptions &options, QVector<UnitOffer> *rows, ProposedRent *lastRent)
{
    rows->clear();
    QVector<MatchedUnit> units;
    // criteriaOf leaves `today` unset, so it is taken from the options here; matching and rent
    // calculation then work on the same day.
    WaitListCriteria onDay = criteria;
    onDay.today = options.today;
    const MatchOutcome outcome = matchUnits(connection, onDay, options.codes, &units);
    if (outcome != MatchOutcome::Listed)
        return outcome;

    ProposedRentArgs args;
    Household household;
    if (!prepareRent(connection, rentFor, &args, &household))
        return MatchOutcome::Failed;

    rows->reserve(units.size());
    for (const MatchedUnit &unit : units) {
        UnitOffer row;
        row.unit = unit;
        row.offered = unit.offerStatus == offerOffered;
        // An open offer keeps the rent it was made at: one made at 850 still shows 850 when the
        // household's figures would now give 900.
        if (row.offered) {
            row.proposedRent = unit.offerRent;
        } else {
            const ProposedRent rent = unitRent(args, household, unit.rent, unit.pScale, unit.mScale, options);
            row.proposedRent = rent.rent;
            // Each such result replaces the one before, so the last unit with a problem is
            // reported. Without one *lastRent is not touched, so pass in a fresh object.
            if (lastRent && (rent.failed || rent.scaleEmpty))
                *lastRent = rent;
        }
        rows->append(row);
    }
    return MatchOutcome::Listed;
}

// Gives the same rent as a listUnits row without an open offer. The household is read again on
// each call, unless market rent applies.
bool proposeRent(data::Connection &connection, const RentHousehold &rentFor, Currency marketRent, Currency pScale,
                 Currency mScale, const ListingOptions &options, ProposedRent *rent)
{
    ProposedRentArgs args;
    Household household;
    if (!prepareRent(connection, rentFor, &args, &household))
        return false;
    *rent = unitRent(args, household, marketRent, pScale, mScale, options);
    return true;
}

// Failed can also come after the rows are filled, when the count cannot be read or stored, so
// check the outcome before using them.
MatchOutcome listUnitOffers(data::Connection &connection, OfferApplicant &applicant, const ListingOptions &options,
                            QVector<UnitOffer> *rows, ProposedRent *lastRent)
{
    const MatchOutcome outcome =
        listUnits(connection, criteriaOf(applicant), rentHouseholdOf(applicant), options, rows, lastRent);
    if (outcome != MatchOutcome::Listed)
        return outcome;
    qint32 count = 0;
    if (!countOffers(connection, applicant.ID, &count))
        return MatchOutcome::Failed;
    // The table wins: with OffersMade at 2 and three rows in the table, 3 is stored and
    // offerButtons then withholds Offer. The record changes only after the store succeeded, so a
    // failure leaves the difference to be found at the next listing.
    if (count != applicant.OffersMade) {
        if (!offerRows::storeCount(connection, applicant.ID))
            return MatchOutcome::Failed;
        applicant.OffersMade = count;
    }
    return MatchOutcome::Listed;
}

// A closed offer still counts as the applicant's offer on the unit, so a declined one gets neither
// button. On a vacant unit without an offer, OffersMade 2 allows Offer and 3 does not.
OfferButtons offerButtons(const UnitOffer &row, const OfferApplicant &applicant)
{
    OfferButtons b;
    b.acceptAndPrint = row.unit.hasOffer() && row.unit.offerStatus == offerOffered;
    b.offer = row.unit.unitStatus != unitOffered && !row.unit.hasOffer() && applicant.OffersMade < OfferLimit;
    return b;
}

// Market rent is tested first and wins over assistance: (1, 1, 0) gives 1, (0, 0, 1) gives 2 and
// (0, 0, 0) gives 3.
int offerSheetKind(qint32 marketRent, qint32 odsp, qint32 ow)
{
    if (marketRent == 1)
        return 1;
    return odsp == 1 || ow == 1 ? 2 : 3;
}

int offerSheetKind(const OfferApplicant &applicant)
{
    return offerSheetKind(applicant.MarketRent, applicant.ODSP, applicant.OW);
}

// The applicant's own offer is looked at before the unit's status. The unit of an open offer is
// normally marked Offered too, and testing that first would show the bar for the applicant's own
// offer.
int offerPicture(const UnitOffer &row)
{
    if (row.unit.hasOffer()) {
        if (row.unit.offerStatus == offerOffered)
            return 1;
        return row.unit.offerStatus == offerAccepted ? 2 : 5;
    }
    return row.unit.unitStatus == unitOffered ? 6 : 2;
}

QString offerLimitReached()
{
    return QStringLiteral("This applicant already holds three offers.");
}

QString unitOfferedElsewhere()
{
    return QStringLiteral("This unit is already offered to another applicant.");
}

QString offerChangedElsewhere()
{
    return QStringLiteral("This offer has been changed at another workstation.");
}

QString offerChangedElsewhere(const QString &property, const QString &unit)
{
    return QStringLiteral("The offer of ") + property + QStringLiteral(" - ") + unit
           + QStringLiteral(" has been changed at another workstation.\r\nIt is shown again as it is now stored.");
}

void tellOfferChangedElsewhere(const QString &property, const QString &unit)
{
    Dialogs::message(offerChangedElsewhere(property, unit), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                     texts::InvalidInputTitle);
}

// Empty text, text that is no amount and a negative amount all give none, so the caller cannot
// tell them apart. Zero is accepted.
std::optional<Currency> offerRentEntry(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<Currency> rent = Remove_Commas(text);
    if (!rent || rent->isNegative())
        return std::nullopt;
    return rent;
}

}
