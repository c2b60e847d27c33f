#pragma once

#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// Small helpers the schema and procedure tests share: sample rows and procedure calls.
namespace dbtest {

// The connection's errors as one line, for failure messages.
QString errorText(data::Connection &connection);

// Inserts one row into a table with an identity key and gives the new ID (0 on failure).
// Table and column names are the tests' own fixed names.
int insertRow(data::Connection &connection, const QString &table, const QVariantMap &values);

// Runs SQL text with "?" parameters; false on failure.
bool exec(data::Connection &connection, const QString &sql, const QVariantList &parameters = {});

// One value of the first row of a query (invalid QVariant when there is no row).
QVariant scalar(data::Connection &connection, const QString &sql, const QVariantList &parameters = {});

struct Arg
{
    QString name;
    data::DataType type;
    QVariant value;
    int size = 0;
};
inline Arg intArg(const QString &name, qint64 value) { return {name, data::DataType::Integer, value}; }
inline Arg smallArg(const QString &name, qint64 value) { return {name, data::DataType::SmallInt, value}; }
inline Arg textArg(const QString &name, const QString &value, int size) { return {name, data::DataType::VarChar, value, size}; }

// Runs a catalog procedure with its inputs in order; outputs are appended by the caller's
// names in outputs. Rows of its result go to *rows when given.
bool call(data::Connection &connection, const QString &procedure, const QList<Arg> &inputs,
          data::Recordset *rows = nullptr, const QList<Arg> &outputs = {}, QVariantMap *outputValues = nullptr);

// The numbers of the rents and charges whose kept allocation total is not what their
// allocations add up to; a failed query comes back as its own entry, never as none.
QStringList wrongAllocatedTotals(data::Connection &connection);

// The rents and charges whose copies of their tenancy's names (kept for the arrears list's
// orders) are not its names, none without a tenancy row; a failed query comes back as its
// own entry, never as none.
QStringList wrongSortKeys(data::Connection &c);

// Sample rows of the business tables; each gives the new ID.
int contact(data::Connection &c, const QString &lastName, const QString &firstName, int addressId = 0);
int address(data::Connection &c, const QString &street, int cityId = 0, int provinceId = 0, const QString &postalCode = {});
int applicant(data::Connection &c, const QString &appNumber, int contactId);
int property(data::Connection &c, const QString &number, int addressId = 0);
int unit(data::Connection &c, int propertyId, const QString &number, int addressId = 0);
int tenant(data::Connection &c, const QString &number);
int tenancy(data::Connection &c, int tenantId, int unitId, int applicantId);
int optionRow(data::Connection &c, const QString &table, const QString &code, const QString &name, bool active = true);
int payment(data::Connection &c, int tenantId, int unitId, const QString &number, qint64 amountRaw);
int rent(data::Connection &c, int tenantId, int unitId, const QString &number, qint64 amountRaw, int batchId = 0, bool paid = false);
int charge(data::Connection &c, int tenantId, int unitId, const QString &number, qint64 amountRaw, int batchId = 0, bool paid = false);
int creditNote(data::Connection &c, int tenantId, int unitId, const QString &number, qint64 amountRaw, int batchId = 0);
int prepayment(data::Connection &c, int tenantId, int unitId, const QString &number, qint64 amountRaw, int batchId = 0);
// An allocation row: a payment paying part of a rent or a charge (the other ID 0).
int allocation(data::Connection &c, int paymentId, int rentId, int chargeId, qint64 amountRaw);
// Marks a payment as spending a prepayment or a credit note (Apply Document).
bool spends(data::Connection &c, int paymentId, int prepaymentId, int creditNoteId);

// A tenant with a unit, a property and the applicant it came from: the usual context of
// a document.
struct Tenancy
{
    int contactId = 0;
    int applicantId = 0;
    int propertyId = 0;
    int unitId = 0;
    int tenantId = 0;
};
Tenancy sampleTenancy(data::Connection &c, const QString &suffix = QStringLiteral("1"));

}

// Opens a fresh database of the row's backend or fails the test.
#define DBTEST_OPEN(db)                                                   \
    QFETCH(QString, backend);                                             \
    TestDatabase db(backend);                                             \
    if (!db.isValid())                                                    \
        QFAIL(qPrintable(QStringLiteral("no database: ") + db.problem())); \
    data::Connection &conn = db.connection()
