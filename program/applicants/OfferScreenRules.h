#pragma once

#include "program/applicants/UnitMatching.h"
#include "program/rules/ProposedRent.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

namespace data { class Connection; }

// What the Offers screen lists and the rules it applies, without widgets.
namespace applicants {

// One applicant of the wait list as "sprOfferApplicants" gives it; Nulls keep the defaults.
struct OfferApplicant
{
    qint32 ID = 0;
    QString AccpacID;
    QString AppNumber;
    QDate AppDate;
    QTime AppTime;
    qint32 Contact_ID = 0;
    qint32 Status = 0;
    qint32 MarketRent = 0;
    qint32 OffersMade = 0;
    QString WL_Municipality;
    QString WL_Property;
    QString WL_UnitType;
    qint32 WL_Priority = 2;
    qint32 WL_Floor = 0;
    QDate WL_MoveIn;            // today when the column is Null
    qint32 ClientType_ID = 0;
    QString LastName;
    QString FirstName;
    qint32 ODSP = 0;
    qint32 OW = 0;
    qint32 OWType = -1;
    QString Indiv;
    qint32 RentCalculation = 0;
    qint32 MaritalStatus_ID = 0;
};

// The wait-list criteria of an applicant record of either screen.
template <class Applicant>
WaitListCriteria criteriaOf(const Applicant &a)
{
    WaitListCriteria c;
    c.applicantId = a.ID;
    c.municipalities = a.WL_Municipality;
    c.properties = a.WL_Property;
    c.unitTypes = a.WL_UnitType;
    c.floor = a.WL_Floor;
    c.moveIn = a.WL_MoveIn;
    return c;
}

// Up to `rows` applicants of the wait list after `after` (null: from the start), in order.
// false leaves the reason on the connection.
bool readOfferApplicants(data::Connection &connection, const QDate &today, const OfferApplicant *after, qint32 rows,
                         QVector<OfferApplicant> *applicants);

// "Special", "Transfer", "Chronological"; empty text otherwise.
QString priorityWord(qint32 priority);
// The date and the time of the application as the grid shows them.
QString appliedText(const OfferApplicant &applicant);

// A listed unit with the rent proposed to the applicant.
struct UnitOffer
{
    MatchedUnit unit;
    Currency proposedRent;
    bool offered = false;       // carries the applicant's open offer
};

struct ListingOptions
{
    RentOptions rentOptions;
    RentScales scales;
    bool codes = true;          // G_Option 0: codes, else names
    QDate today;
};

// The household whose rent is proposed, as either screen holds it.
struct RentHousehold
{
    qint32 applicantId = 0;
    qint32 contactId = 0;
    ProposedRentArgs args;          // the unit's amounts are filled per unit
    std::optional<bool> hasDependants;  // nothing: read from the stored household
};

// The household of an applicant record of either screen.
template <class Applicant>
RentHousehold rentHouseholdOf(const Applicant &a)
{
    RentHousehold h;
    h.applicantId = a.ID;
    h.contactId = a.Contact_ID;
    h.args.marketRentFlag = a.MarketRent == 1;
    h.args.referenceDate = a.AppDate;
    h.args.applicantRentCalculation = a.RentCalculation;
    h.args.applicantMaritalStatus = a.MaritalStatus_ID;
    h.args.odsp = a.ODSP;
    h.args.ow = a.OW;
    h.args.owType = a.OWType;
    h.args.individuals = a.Indiv;
    return h;
}

// Lists the units matching the criteria with the rent proposed for each (the open offer's own
// rent where the applicant holds one). *lastRent gets a result that needs its box.
MatchOutcome listUnits(data::Connection &connection, const WaitListCriteria &criteria, const RentHousehold &household,
                       const ListingOptions &options, QVector<UnitOffer> *rows, ProposedRent *lastRent = nullptr);

// The rent proposed to the household for one unit of these amounts; a result that needs its
// box is left for the caller to report. false leaves the reason on the connection.
bool proposeRent(data::Connection &connection, const RentHousehold &household, Currency marketRent, Currency pScale,
                 Currency mScale, const ListingOptions &options, ProposedRent *rent);

// listUnits for an applicant of the Offers screen, then the applicant's count of offers brought
// in step with the Offer table, stored when it differed.
MatchOutcome listUnitOffers(data::Connection &connection, OfferApplicant &applicant, const ListingOptions &options,
                            QVector<UnitOffer> *rows, ProposedRent *lastRent = nullptr);

struct OfferButtons
{
    bool offer = false;
    bool acceptAndPrint = false;
};

// Offer: a unit not Offered, on which the applicant holds no offer, while the applicant holds
// fewer than three. Accept and Print: the applicant's open offer on the unit.
OfferButtons offerButtons(const UnitOffer &row, const OfferApplicant &applicant);

// 1 market rent, 2 social assistance (ODSP or OW), 3 income-geared.
int offerSheetKind(qint32 marketRent, qint32 odsp, qint32 ow);
int offerSheetKind(const OfferApplicant &applicant);

// The picture of the Offered column: 1 ticked (open offer), 2 empty, 5 crossed (a closed offer
// of the applicant), 6 bar (offered to another applicant); an accepted offer shows empty.
int offerPicture(const UnitOffer &row);

// A proposed rent as typed on either offer screen: an amount that is not negative, or none.
std::optional<Currency> offerRentEntry(const QString &text);

// Texts both offer screens show.
QString offerLimitReached();
QString unitOfferedElsewhere();
QString offerChangedElsewhere();
// The same, naming the offer's property and unit.
QString offerChangedElsewhere(const QString &property, const QString &unit);
// Says so in a box, on either screen, before the offer is shown again as stored.
void tellOfferChangedElsewhere(const QString &property, const QString &unit);

}
