#pragma once

#include <QDateTime>
#include <QVariant>
#include <QString>

// The tenant reports the report selector runs. Each reads the connection and session the
// latest Report call handed over (modReport), builds its dataset and previews, prints or
// exports it: export goes before preview, neither means print. Each reports its own
// empty result and errors.
namespace modPrint {

// The tenants of one status (0 all, else the tenancy status plus one) in an order: 1 last
// name, 2 tenant date, any other number tenant number.
void Print_TenantList(const QString &path, qint16 status, qint16 order, bool preview, bool exportIt);

// Documents still owed as of a day: kind 0 rents and charges, 1 rents, 2 charges; tenant
// choice 0 all tenants (of the property, 0 every one), else the one tenant (0 every one).
void Print_Arrears(const QString &path, qint16 kind, qint16 tenantChoice, qint32 propertyId, qint32 tenantId,
                   const QDate &asOf, bool preview, bool exportIt);
// The arrears' stored procedure for its criteria, with its ID parameter's name (empty when it
// takes the date alone) and its date parameter's name; empty for a kind outside 0-2.
struct ArrearsSource
{
    QString procedure, idParameter, dateParameter;
};
ArrearsSource Arrears_Source(qint16 kind, qint16 tenantChoice, qint32 propertyId, qint32 tenantId);

// One tenant's transactions: range 0 all, 1-4 the last 1, 3, 6 or 12 months to today.
void Print_TenantLedgerReport(const QString &path, qint32 tenantId, qint16 range, bool preview, bool exportIt);
// The first day of a ledger range 1-4 ending on `today`: calendar months back, a shorter month
// giving its last day; range 0 gives today.
QDate Ledger_From(qint16 range, const QDate &today);

// Mailing labels of the current tenants (choice 0) or of the tenant numbers from `first` to
// `last`: the unit's address when it has a first street line, else the mailing address.
void Print_TenantMailLabels(const QString &path, qint16 choice, const QString &first, const QString &last,
                            bool preview, bool exportIt);

// One tenant's statement of a calendar month: the tenant row, then the month's rents,
// charges, credit notes, payments and prepayments (the last three negated).
void Print_AccountStatement(qint32 tenantId, const QString &path, const QString &monthName, qint16 month, qint16 year,
                            bool preview, bool exportIt);

// The word of a tenancy status code 0-4; empty for Null and any other code.
QString Tenancy_Status(const QVariant &status);
// The tenant list's name: "Last, First" for order 1, else "First Last"; Null parts empty.
QString TenantList_Name(const QVariant &lastName, const QVariant &firstName, qint16 order);

}
