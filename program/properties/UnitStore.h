#pragma once

#include "program/properties/OptionalFieldValues.h"
#include "program/properties/PropertyRecord.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace data { class Connection; }

// The reads and writes of the Units screen. Like the property store they give false with
// the errors waiting on the connection, and report nothing themselves.
namespace properties {

enum UnitStatus { usVacant = 0, usOccupied = 1, usUnavailable = 2, usDeleted = 3, usOffered = 4, usInactive = 5 };

struct UnitInfo
{
    qint32 ID = 0;
    QString UnitNumber;
    qint32 Floor = 0;               // 0-based index of the floor list
    Currency Rent;
    Currency PScale;
    Currency MScale;
    qint32 Property_ID = 0;
    qint32 Status = usVacant;
    QDate DateAvail;
    qint32 UnitType_ID = 0;
    qint32 RentalType_ID = 0;
    QString Notes;
    QString PropNum;
    QString Property;
    qint32 PropFloors = 0;
    QString Supervisor;
    QString MSPhone1;
    QString MSPhone2;
    qint32 Address_ID = 0;
    AddressFields Address;
    Accounts Acc;
};

struct HistoryRow
{
    QString TenantNumber;
    QString FirstName;
    QString LastName;
    QDate MoveIn;
    QDate MoveOut;
    Currency Rent;
};

// The unit with the status it shows on today (unitshown), which is what a save writes back.
bool readUnit(data::Connection &connection, qint32 id, const QDate &today, UnitInfo *info, bool *found);
bool insertUnit(data::Connection &connection, UnitInfo &info, const QString &login);
bool updateUnit(data::Connection &connection, const UnitInfo &info, const QString &login);
bool isSingleUnitProperty(data::Connection &connection, qint32 propertyId, bool *single);
// The property's number of floors; 1 when it has no row.
bool propertyFloors(data::Connection &connection, qint32 propertyId, qint32 *floors);
bool readHistory(data::Connection &connection, qint32 unitId, QVector<HistoryRow> *rows);

// Moves a unit among its property's units by their stored places, in one transaction: to
// the place of targetUnitId, or first when targetUnitId is 0. The units in between move
// by one; every other place stays.
bool rearrangeUnits(data::Connection &connection, qint32 propertyId, qint32 sourceUnitId, qint32 targetUnitId);

// What the Units screen holds of one unit between loading and saving.
struct UnitEdit
{
    UnitInfo info;
    AddressFields storedAddress;    // the address row as loaded
    bool addressStored = false;     // the row holds storedAddress (false for a copy of the property's)
    OptionalFieldValues optionalFields;
};

enum class UnitSaveStep { None, Begin, Address, OptionalFields, Unit, Commit };
QString unitSaveLocation(UnitSaveStep step, bool newRow);
// The unit's address row (rewritten only when changed), then its optional fields and row,
// in one transaction. edit changes only on success.
UnitSaveStep saveUnit(data::Connection &connection, UnitEdit &edit, const QString &login);

}
