#pragma once

#include "platform/types/Currency.h"

#include <QDate>
#include <QString>
#include <QVector>

#include <array>

namespace properties {

// A postal address as the Property and Units screens keep it; ID 0 means "no row yet".
struct AddressFields
{
    QString Street1;
    QString Street2;
    qint32 City_ID = 0;
    qint32 Province_ID = 0;
    QString PostalCode;

    // True when no field holds anything worth a row.
    bool isEmpty() const;
    bool operator==(const AddressFields &other) const;
    bool operator!=(const AddressFields &other) const { return !(*this == other); }
};

// The six G/L revenue accounts of a property or unit, in row order: rent, maintenance,
// bad debt, miscellaneous, other 1, other 2.
constexpr int AccountCount = 6;
using Accounts = std::array<QString, AccountCount>;
// The column of an account row: "AccRent" ... "AccOther2".
QString accountColumn(int row);

struct PropertyInfo
{
    qint32 ID = 0;
    QString Number;
    QString Name;
    qint32 Address_ID = 0;
    AddressFields Address;
    qint32 Active = 0;
    qint32 SingleUnit = 0;          // -1 not chosen yet, 0 multiple units, 1 single unit
    QDate TakeoverDate;             // null or before 1900: none
    qint32 Floors = 0;
    Currency AssessedValue;
    QDate AssessDate;
    QString Notes;
    qint32 RentalType_ID = 0;
    qint32 UnitType_ID = 0;
    qint32 ComplexType_ID = 0;
    qint32 ProgramType_ID = 0;
    qint32 Town_ID = 0;
    qint32 ClientType_ID = 0;
    qint32 Area_ID = 0;
    qint32 Municipality_ID = 0;
    QString Supervisor;
    QString MSPhone1;
    QString MSPhone2;
    QString MSEmail;
    qint32 MSAddress_ID = 0;
    AddressFields Custodian;
    Accounts Acc;
};

struct AssetInfo
{
    qint32 ID = 0;                  // 0 until stored
    qint32 Property_ID = 0;
    QString Asset;
    QString SerialNum;
    Currency Amount;
    QDate DatePurchase;
    QString Comment;

    bool isEmpty() const;
};

// Column widths the writes keep.
namespace widths {
constexpr int Number = 20;
constexpr int Name = 50;
constexpr int Street = 60;
constexpr int PostalCode = 10;
constexpr int Login = 20;
constexpr int Supervisor = 50;
constexpr int Phone = 20;
constexpr int Email = 50;
constexpr int PropertyNotes = 500;
constexpr int Account = 30;
constexpr int UnitNumber = 20;
constexpr int UnitNotes = 400;
constexpr int Asset = 50;
constexpr int SerialNum = 50;
constexpr int AssetComment = 100;
constexpr int OptionalValue = 250;
}

// A date as the database stores it: the empty date for none.
QDate storedDate(const QDate &date);

}
