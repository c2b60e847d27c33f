#pragma once

#include "common/ProratedRent.h"
#include "common/TenantRent.h"
#include "platform/data/Command.h"
#include "report/core/Pipeline.h"
#include "platform/types/Currency.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace modPrint {

// One of a tenant's rent add-ons.
struct RentDetailInfo
{
    QString ChargeTypeName;
    Currency Amount;   // rounded to cents
};

// "March 2007" for 200703: the month's English name, a blank and the first four digits; a
// month number outside 1-12 gives no name.
QString Return_RentMonth(qint32 month);
// The day numbered offset + 1 of the month given as yyyymm text; invalid when there is none.
QDate Return_RentDate(const QString &month, int offset);
// The phone column of a report row: Null and a mask with no digit give the empty text, and
// an extension left blank leaves no " x".
QString Phone_Text(const QVariant &phone);

// Whether the library holds a connection; without one the printing messenger says so.
bool Check_Connection(const QString &location);
// The connection's first error (the fallback text when it holds none) to the printing
// messenger under the location; the errors are cleared.
void Printing_DatabaseError(const QString &fallback, const QString &location);
// Runs a report's source procedure on the library's connection, as a report read (planned for
// its values); a failure goes to the printing messenger under the location and gives false.
bool Open_Source(data::Command &command, data::Recordset *rows, const QString &location);
// The steps of a list report before its rows: the connection checked, the layout opened, the
// source procedure run with its input parameters in order (a bool goes as a flag, a date as a
// date, anything else as an integer) and, when it has no row, the empty-result box under the title. False
// when the run ends there.
bool Start_Report(modReport::DataPipe &pipe, const QString &path, const QString &procedure,
                  const QList<QPair<QString, QVariant>> &parameters, data::Recordset &rows, const QString &location,
                  const QString &emptyTitle = QStringLiteral("Report Error"));
// A result column as a dataset value: Null stays Null; text trimmed, amounts as currency,
// empty dates (12/31/1899 and before 1900) as Null, flags as true/false, numbers as int.
QVariant Text_Value(const data::Field &field);
// The position of a result column, its name compared without case; -1 when there is none. A
// long report finds its columns once and reads each row by position.
int Column_Index(const data::Recordset &rows, QLatin1String name);
QVariant Money_Value(const data::Field &field);
QVariant Date_Value(const data::Field &field);
QVariant Flag_Value(const data::Field &field);
QVariant Int_Value(const data::Field &field);
// A date column as display text in the company's date format: empty for Null and empty dates.
QString Date_Text(const data::Field &field);
// A unit row's status as the unit shows it on the workstation's day (unitshown), from its
// Status and LetUntil columns; a stored value that stands comes back as stored.
QVariant Unit_ShownStatus(const data::Recordset &rows, const QDate &today);
// A company default (m_rsDefaults), Null when there is no row or no value.
data::Field Default_Value(const QString &field);

// Moves the optional-field rows to the first one named exactly `name` among the data fields
// and the yes/no and dual fields that are ticked; false (past the last row) when none is.
bool Locate_OptionalField(data::Recordset &fields, const QString &name);

// The per-row look-ups of one report run. Each statement is set up once and run again with
// new values for every row; the prorating table is read once.
class RentLookups
{
public:
    explicit RentLookups(data::Connection &connection);

    // The tenancy's rent of the current month (today's), as the rent run charges it before the
    // add-ons; 0 for a month it does not owe or owes without a rent in force. Looked up by both
    // IDs when both are above 0, else by the tenant number.
    Currency Get_RentTenantInfo(qint32 tenantId, qint32 unitId, const QString &tenantNumber,
                                const QDate &today = QDate::currentDate());

    // Where the tenancy stands among its tenant's tenancies in the current month (today's), as
    // the rent run numbers them: 1 for the one with the month's own number, 2 for "-2", 0 for
    // one holding no day of the month. 1 after a reported failure.
    int Get_PlaceInMonth(qint32 tenantId, qint32 unitId, const QDate &today = QDate::currentDate());

    // Replaces the add-on list with the tenant's rows, in their order; false after a
    // reported failure (the list is then empty).
    bool Load_RentDetailInfo(qint32 tenantId);
    const QList<RentDetailInfo> &rentDetails() const { return m_arrRentDetails; }

private:
    data::Connection &m_connection;
    data::Command m_tenantInfo;
    data::Command m_tenantInfoNum;
    data::Command m_rentDetails;
    std::optional<ProratedTable> m_table;
    qint32 m_factsTenant = 0;                               // whose tenancies m_tenantFacts holds
    QHash<quint64, tenancyrent::Facts> m_tenantFacts;
    QList<RentDetailInfo> m_arrRentDetails;
};

}
