#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace data { class Connection; }

// A wait-list criterion: comma-separated IDs, or "0" for no filter. Empty entries are
// skipped; an entry that is not a whole number refuses the whole list (nullopt), and so
// does a list without any ID. An empty IDs list in the result means "no filter".
std::optional<QList<qint32>> parseCriteriaList(const QString &list);

// Move-in dates: a null QDate is "never set"; 12/31/1899 is the empty date. A unit counts
// as available at the move-in when its availability date is unset or on or before it.
// The floor criterion n selects the units on floor n - 1; 0 means any floor.
// Blank numbers give false without a query; failures are reported under
// "modGeneral.Valid_OfferProperty" / "modGeneral.Valid_OfferUnit" and give false.
// A unit stored Occupied that a tenancy left and no tenancy holds on `today` counts as vacant.

// True when an active property with this number has a vacant, unavailable or offered unit
// available at the move-in, within the criteria.
bool Valid_OfferProperty(data::Connection &connection, const QString &propertyNumber, const QDate &moveIn,
                         const QString &propertyList, const QString &municipalityList, const QString &unitTypeList,
                         qint32 floor, const QDate &today = QDate::currentDate());

// True when this unit of the property can be offered: vacant, unavailable or offered and
// available at the move-in, or occupied by a current tenancy whose set move-out falls on or
// before it. Without a move-in (never set): vacant or offered units, or a current tenancy
// with a set move-out. The applicant does not change the answer.
bool Valid_OfferUnit(data::Connection &connection, const QString &unitNumber, qint32 applicantId,
                     const QDate &moveIn, qint32 propertyId, const QString &unitTypeList, qint32 floor,
                     const QDate &today = QDate::currentDate());
