#pragma once

#include "platform/types/Currency.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace data { class Connection; }

// The units that could be offered to one applicant: vacant, unavailable or offered units free
// on or before the wanted move-in, occupied units no tenancy holds from today on (listed as
// vacant), and occupied units whose current tenancy, or the tenancy a move entered ahead left
// holding it, has a set move-out on or before it, of active properties within the applicant's wait-list municipalities,
// properties, unit types and floor. Each row carries the applicant's own offer on the unit:
// the open one, else the latest.
namespace applicants {

struct WaitListCriteria
{
    qint32 applicantId = 0;
    QString municipalities;     // comma lists of IDs; "0" or blank: all
    QString properties;
    QString unitTypes;
    qint32 floor = 0;           // counted from 1; 0 or less: any floor
    QDate moveIn;               // the empty date or null: only units without an availability date
    QDate today;                // the day the list is made on; null: the workstation's date
};

struct MatchedUnit
{
    qint32 unitId = 0;
    qint32 tenancyStatus = 0;
    QDate moveOut;              // the current tenancy's move-out (occupied units)
    QString unitNumber;
    qint32 unitStatus = 0;
    QString propertyNumber;
    QString propertyName;
    QString municipalityCode;
    QString municipalityName;
    QString unitTypeCode;
    QString unitTypeName;
    qint32 propertyId = 0;
    qint32 municipalityId = 0;
    qint32 unitTypeId = 0;
    qint32 uOrder = 0;
    Currency rent;              // the market rent
    Currency pScale;
    Currency mScale;
    qint32 floor = 0;           // stored 0-based
    QDate dateAvail;
    // The applicant's own offer on the unit: 0 and -1 when there is none.
    qint32 offerId = 0;
    qint32 offerStatus = -1;
    QDate offerDateAvail;
    QDate proMoveIn;
    Currency offerRent;

    bool hasOffer() const { return offerId != 0; }
    // The day the unit is free, as the lists show it: the day after an occupied unit's move-out,
    // an unavailable unit's date, an offered unit's offer date; null otherwise.
    QDate availableDate() const;
};

enum class MatchOutcome { Listed, NoUnits, ListRefused, Failed };

// One query; the lists are bound one placeholder per ID. A list holding something other than
// IDs refuses the search (ListRefused) before anything is run. codes: order by the
// municipality code (G_Option 0), else by its name.
MatchOutcome matchUnits(data::Connection &connection, const WaitListCriteria &criteria, bool codes,
                        QVector<MatchedUnit> *units);

}
