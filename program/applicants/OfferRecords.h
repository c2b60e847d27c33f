#pragma once

#include "platform/types/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace data { class Connection; }

// The offer rules every writer keeps, from the applicant screen and the Offers screen alike:
// statuses, the unit's status, the count of offers and the limit of three, expiry and stamps.
namespace applicants {

enum OfferStatus : qint32 { offerOffered = 0, offerAccepted = 1, offerDeclined = 2, offerExpired = 3, offerRefused = 4 };
enum UnitStatusCode : qint32 { unitVacant = 0, unitOccupied = 1, unitUnavailable = 2, unitDeleted = 3, unitOffered = 4 };

constexpr int OfferLimit = 3;
constexpr int OfferCommentWidth = 200;

// "Offered" .. "Refused"; empty text outside 0-4.
QString offerStatusText(qint32 status);
// "Vacant", "Occupied", "Unavailable", "Deleted", "Offered"; empty text otherwise.
QString unitStatusWord(qint32 status);

// OfferDate + the company's offer days; nothing when the days are not set.
std::optional<QDate> offerExpiry(const QDate &offerDate, const QVariant &offerDays);

// The wanted move-in an offer proposes: the applicant's wait-list move-in, today when that is empty.
QDate proposedMoveIn(const QDate &wantedMoveIn, const QDate &today);

struct NewOffer
{
    qint32 applicantId = 0;
    qint32 propertyId = 0;
    qint32 unitId = 0;
    Currency rent;
    QDate offerDate;
    std::optional<QDate> expires;
    QDate dateAvail;            // null: not set
    QDate proMoveIn;
    QString comment;
    QDate today;                // status change and entry day; the offer date when not set
};

enum class OfferWrite {
    Written,
    LimitReached,       // the applicant holds three offers already
    NotOpen,            // the offer is no longer Offered (changed at another workstation)
    PropertyInactive,   // the unit's property is inactive
    Failed              // the connection holds why
};

// The units of an inactive property are neither offered nor let: whether the unit's property
// is inactive, and its name.
bool unitPropertyInactive(data::Connection &connection, qint32 unitId, bool *inactive, QString *property);
QString propertyInactive(const QString &property);

// Inserts the offer, marks the unit Offered unless it is let and stores the applicant's
// count of offers, in one transaction that counts the offers and looks at the unit's property
// first. *newId gets the key.
OfferWrite insertOffer(data::Connection &connection, const NewOffer &offer, const QString &login, qint32 *newId);

// The number of offer rows the applicant holds.
bool countOffers(data::Connection &connection, qint32 applicantId, qint32 *count);

// How many open offers, other than exceptOfferId, hold the unit: offering it again is allowed
// but the user is warned.
bool openOffersOnUnit(data::Connection &connection, qint32 unitId, qint32 exceptOfferId, qint32 *count);

// Declined, Expired or Refused, stamped today, for an offer still Offered. Its unit becomes
// Vacant unless it is Occupied or another open offer still holds it.
OfferWrite closeOffer(data::Connection &connection, qint32 offerId, qint32 status, const QString &login);

// Removes an offer still Offered; its unit becomes Vacant when it is still Offered and no other
// open offer holds it; the applicant's count follows the table.
OfferWrite removeOffer(data::Connection &connection, qint32 offerId);

// Single edits of an open offer from the Offers screen.
OfferWrite setOfferMoveIn(data::Connection &connection, qint32 offerId, const QDate &moveIn);
OfferWrite setOfferRent(data::Connection &connection, qint32 offerId, Currency rent);

// An offer as the applicant screen shows it, with its property's and unit's numbers.
struct StoredOffer
{
    qint32 id = 0;
    qint32 propertyId = 0;
    qint32 unitId = 0;
    qint32 status = 0;
    QDate statusChange;
    Currency rent;
    QDate offerDate;
    QDate expires;
    QDate dateAvail;
    QDate proMoveIn;
    QString comment;
    QString propertyNumber;
    QString propertyName;
    QString unitNumber;
    Currency marketRent;
};

// The applicant's offers in the order they were made (First, Second, Third Offer).
bool readStoredOffers(data::Connection &connection, qint32 applicantId, QVector<StoredOffer> *offers);

// What saveOffers left unwritten: the open offers answered or removed at another workstation
// meanwhile, which keep what is stored while the others are written; and, with
// PropertyInactive, the offer moved to a unit of an inactive property, when nothing is written.
struct OffersLeft
{
    QVector<qint32> changedElsewhere;
    qint32 inactive = 0;
};

// Writes the applicant screen's offers back in one transaction: the edited values of every
// open offer (still open in the table), and today's maintained stamp on every offer. An open
// offer moved to another unit marks that unit Offered, on today, unless it is let, and frees
// the one left when no other open offer holds it.
OfferWrite saveOffers(data::Connection &connection, const QVector<StoredOffer> &offers, const QString &login,
                      const QDate &today, OffersLeft *left);

// A property an offer can be made in, as "sprOfferProperty" gives it.
struct OfferProperty
{
    qint32 id = 0;
    QString number;
    QString name;
};
// *found is false when there is no such property.
bool readOfferProperty(data::Connection &connection, qint32 propertyId, OfferProperty *property, bool *found);

// A unit with the move-out of its current tenancy, as "sprOfferPropUnit" gives it.
struct OfferUnit
{
    qint32 id = 0;
    QString unitNumber;
    qint32 status = 0;
    QDate moveOut;              // null: none set
    QDate dateAvail;            // null: none set
    Currency rent;
    Currency pScale;
    Currency mScale;
};
bool readOfferUnit(data::Connection &connection, qint32 unitId, OfferUnit *unit, bool *found);

// The day the unit is available to an offer recorded today; null when the unit is unavailable
// without a date of its own.
QDate availableWhenRecorded(const OfferUnit &unit, const QDate &today);
// The day the unit is available to an offer whose offer date was changed; `current` when the
// unit gives no day.
QDate availableFromOfferDate(const OfferUnit &unit, const QDate &offerDate, const QDate &current);

// Statements shared with the acceptance, run inside the caller's transaction.
namespace offerRows {
// Sets the unit Vacant when it is not Occupied (or, with onlyWhenOffered, when it is Offered)
// and no open offer holds it.
bool freeUnit(data::Connection &connection, qint32 unitId, bool onlyWhenOffered);
// Sets the unit Offered unless it is stored Occupied, or is stored so but a tenancy left it and
// none holds it on today.
bool markOffered(data::Connection &connection, qint32 unitId, const QDate &today);
// Stores the applicant's count of offers as the table holds it.
bool storeCount(data::Connection &connection, qint32 applicantId);
}

}
