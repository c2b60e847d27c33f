#pragma once

#include <QString>
#include <QList>
#include <QPair>
#include <QVariant>

// The applicant reports the report selector runs, built as the tenant reports are.
namespace modPrint {

// The applicants of one status (0 all, else the status code plus one).
void Print_ApplicantList(const QString &path, qint16 status, bool preview, bool exportIt);

// The offers made to one applicant.
void Print_Offers(const QString &path, qint32 applicantId, bool preview, bool exportIt);
// The sheet of one offer (market rent and social assistance; rent geared to income). The two
// differ only in the name they report failures under.
void Print_OfferSheetMRSA(const QString &path, qint32 offerId, bool preview, bool exportIt);
void Print_OfferSheetRGI(const QString &path, qint32 offerId, bool preview, bool exportIt);

// The wait list: one line per waiting applicant and wished property, of one property (0 all)
// and one priority (0 all, else the priority code plus one).
void Print_WaitList(const QString &path, qint32 propertyId, qint16 priority, bool preview, bool exportIt);
// The wished properties of a wait-list entry as IDs: "0" or Null the chosen property, or every
// active one when none is chosen; else the listed IDs, empty entries skipped. False when an
// entry is no number.
bool WaitList_Properties(const QVariant &wished, qint32 propertyId, QList<qint32> *ids);
// A property's name; empty when there is none.
QString Return_PropertyName(qint32 propertyId);
// Unit types of a wait-list entry: "0" "All Units"; else each type's code or name, all but the
// last by their first word ("1, 2, 3 Bedroom").
QString Return_UnitType(const QVariant &idList);
// The sort number (1-4) and word of a wait-list priority; both Null for an unknown priority.
QPair<QVariant, QVariant> WaitList_Priority(const QVariant &priority, const QVariant &marketRent);

// The word of an offer status code 0-5; empty for Null and any other code.
QString Offer_Status(const QVariant &status);

// The word of an applicant status code 0-6; empty for Null and any other code.
QString Applicant_Status(const QVariant &status);
// The time of day of an application as "hh:mm AM/PM"; empty for no time (DateText::storedTime).
QString Applicant_Time(const QVariant &time);

}
