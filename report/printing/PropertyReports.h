#pragma once

#include <QString>
#include <QVariant>

namespace data { class Field; class Recordset; }

// The property and unit reports the report selector runs, from the Property and Unit groups.
// Each reads the connection and session the latest Report call handed over (modReport),
// builds its dataset and previews, prints or exports it: export goes before preview,
// neither means print. Each reports its own empty result and errors.
namespace modPrint {

// Properties, active ones only when activeOnly is 1.
void Print_PropertyList(const QString &path, qint16 activeOnly, bool preview, bool exportIt);
// One property in full, repeated beside each of its optional fields.
void Print_PropertyDetails(const QString &path, qint32 propertyId, bool preview, bool exportIt);
// The units of one property or of all (0).
void Print_UnitList(const QString &path, qint32 propertyId, bool preview, bool exportIt);
// One unit (or all of the property: 0) in full, repeated beside each optional field.
void Print_UnitDetails(const QString &path, qint32 unitId, qint32 propertyId, bool preview, bool exportIt);
// The assets of one property or of all (0), of active properties only or of all.
void Print_PropertyAssets(const QString &path, bool activeOnly, qint32 propertyId, bool preview, bool exportIt);
// The tenancies of one unit, or of every unit of the property (unit 0).
void Print_UnitHistory(const QString &path, qint32 unitId, qint32 propertyId, bool preview, bool exportIt);
// A property's units with their tenants (property 0: all).
void Print_PropDetailWithTenantsReport(const QString &path, qint32 propertyId, bool preview, bool exportIt);
// The vacant units of one property or of all (0).
void Print_PropertyVacantUnitReport(const QString &path, qint32 propertyId, bool preview, bool exportIt);

// The accounting description of a G/L account, read by its key: empty for an empty account,
// one the ledger cannot hold or does not have; a ledger failure is reported and gives empty.
QString Return_GLAccountDesc(const QString &account);

// Words for codes.
// A unit status compared as a number: 0, 1, 2, 4, and "Deleted" for anything else or Null.
QString Unit_StatusWord(const QVariant &status);
// A unit status compared as trimmed text with "0" to "4"; anything else, Null too, "N/A".
QString Unit_StatusText(const QVariant &status);
// A move-out reason 0-18; any other value and Null give the empty text.
QString MoveOut_Reason(const QVariant &reason);
// A tenancy status 0-3; anything else, Null too, "Cancelled".
QString Tenancy_StatusWord(const QVariant &status);
// A floor as the unit screen lists it: the stored position plus one; Null stays Null.
QVariant Floor_Text(const data::Field &floor);

// The data of an optional field: a list value as the code or name of its active option row,
// any other type as its stored text, trimmed; Null stays Null.
QVariant OptionalField_Data(const data::Recordset &row);

}
