/*
 * Looks up single values of properties, units, tenants and charges, and keeps the program-wide
 * list of revenue accounts. Most lookups pass their statement, column and routine name to textOf
 * or idOf, which rest on firstValue for the query, the reporting and the Null check. Database
 * errors are reported here under the routine's name, and the caller gets an empty, zero or false
 * value. That value also stands for a missing row, so callers cannot tell the two apart by the
 * result.
 */
#include "program/rules/RecordLookups.h"

#include "common/CurrentError.h"
#include "platform/data/Command.h"
#include "common/Messengers.h"
#include "common/CurrentError.h"

// Filled by ChargeRevenueAccounts and empty until that has run with at least one row.
QVector<RevAccount> g_arrRevAccounts;

namespace {

// Runs the statement and hands back the named column of its first row. False when there
// is no row or after a reported failure (the column Null included).
bool firstValue(data::Connection &connection, const QString &sql, const QVariantList &parameters,
                const QString &column, const char *routine, data::Field *value)
{
    const QString location = QStringLiteral("modGeneral.") + QLatin1String(routine);
    bool ok = false;
    data::Recordset rows = connection.query(sql, parameters, &ok);
    if (!ok) {
        ErrorADO(connection, location);
        return false;
    }
    // A missing row is an ordinary answer and stays silent, while a Null in a row that exists is
    // reported below as an error.
    if (rows.isEmpty())
        return false;
    rows.moveFirst();
    *value = rows.field(column);
    if (value->isNull()) {
        ErrorADO(ErrorNumbers::InvalidUseOfNull, QStringLiteral("Invalid use of Null"), location, &connection.errors());
        return false;
    }
    return true;
}

// Gives an empty string for a missing row, a failure and a column that is itself empty.
QString textOf(data::Connection &connection, const QString &sql, const QVariantList &parameters,
               const QString &column, const char *routine)
{
    data::Field value;
    return firstValue(connection, sql, parameters, column, routine, &value) ? value.toText() : QString();
}

// Gives 0 when there is no value, so 0 must not be used as a real ID by callers.
qint32 idOf(data::Connection &connection, const QString &sql, const QVariantList &parameters,
            const QString &column, const char *routine)
{
    data::Field value;
    return firstValue(connection, sql, parameters, column, routine, &value) ? value.toInt() : 0;
}

}

QString Return_PropertyNumber(data::Connection &connection, qint32 propertyId)
{
    return textOf(connection, QStringLiteral("SELECT [ID],[Number] FROM [Property] WHERE ([ID] = ?);"),
                  {propertyId}, QStringLiteral("Number"), "Return_PropertyNumber");
}

QString Return_PropertyName(data::Connection &connection, qint32 propertyId)
{
    return textOf(connection, QStringLiteral("SELECT [ID],[Name] FROM [Property] WHERE ([ID] = ?);"),
                  {propertyId}, QStringLiteral("Name"), "Return_PropertyName");
}

// Blanks around the number are dropped before the search. Should several properties carry the
// number, the ordering makes the lowest ID win each time.
qint32 Return_PropertyID(data::Connection &connection, const QString &propertyNumber)
{
    return idOf(connection, QStringLiteral("SELECT [ID],[Number] FROM [Property] WHERE ([Number] = ?) ORDER BY [ID];"),
                {propertyNumber.trimmed()}, QStringLiteral("ID"), "Return_PropertyID");
}

QString Return_UnitNumber(data::Connection &connection, qint32 unitId)
{
    return textOf(connection, QStringLiteral("SELECT [ID],[UnitNumber] FROM [Unit] WHERE ([ID] = ?);"),
                  {unitId}, QStringLiteral("UnitNumber"), "Return_UnitNumber");
}

// Needs the property as well as the number, so that an equal unit number in another property is
// not found.
qint32 Return_UnitID(data::Connection &connection, const QString &unitNumber, qint32 propertyId)
{
    return idOf(connection,
                QStringLiteral("SELECT [ID],[UnitNumber] FROM [Unit] WHERE ([UnitNumber] = ?) AND ([Property_ID] = ?) "
                               "ORDER BY [ID];"),
                {unitNumber.trimmed(), propertyId}, QStringLiteral("ID"), "Return_UnitID");
}

// A rent of 0 may mean a free unit, an unknown unit or a reported failure.
Currency Return_UnitRent(data::Connection &connection, qint32 unitId)
{
    data::Field value;
    return firstValue(connection, QStringLiteral("SELECT [ID],[Rent] FROM [Unit] WHERE ([ID] = ?);"), {unitId},
                      QStringLiteral("Rent"), "Return_UnitRent", &value)
        ? value.toCurrency()
        : Currency();
}

qint32 Return_TenantID(data::Connection &connection, const QString &tenantNumber)
{
    return idOf(connection, QStringLiteral("SELECT [ID] FROM [Tenant] WHERE ([TenantNumber] = ?) ORDER BY [ID];"),
                {tenantNumber}, QStringLiteral("ID"), "Return_TenantID");
}

// Searches by the charge type's name, not its ID, so renaming a charge type changes what is found.
// Among equal names the lowest ID decides.
QString Return_RentDetGLAcct(data::Connection &connection, const QString &chargeTypeName)
{
    return textOf(connection, QStringLiteral("SELECT [GLAccount] FROM [ChargeType] WHERE ([Name] = ?) ORDER BY [ID];"),
                  {chargeTypeName}, QStringLiteral("GLAccount"), "Return_RentDetGLAcct");
}

qint32 Return_AddressID(data::Connection &connection, qint32 propertyId)
{
    return idOf(connection, QStringLiteral("SELECT [Address_ID] FROM [Property] WHERE ([ID] = ?);"), {propertyId},
                QStringLiteral("Address_ID"), "Return_AddressID");
}

bool Valid_Property(data::Connection &connection, const QString &propertyNumber)
{
    // A blank number is turned down without asking the database.
    if (propertyNumber.trimmed().isEmpty())
        return false;
    bool ok = false;
    const data::Recordset rows = connection.query(
        QStringLiteral("SELECT [Number],[ID] FROM [Property] WHERE ([Number] = ?);"), {propertyNumber}, &ok);
    if (!ok) {
        ErrorADO(connection, QStringLiteral("modGeneral.Valid_Property"));
        return false;
    }
    return !rows.isEmpty();
}

bool Check_Printed(data::Connection &connection, qint32 documentId, const QString &table)
{
    static const QStringList Documents{QStringLiteral("Rents"), QStringLiteral("Charges"),
                                       QStringLiteral("CreditNotes"), QStringLiteral("Payments"),
                                       QStringLiteral("Prepayments")};
    // A table name cannot be bound as a parameter, so it has to be put into the statement text. It
    // is taken from the fixed list, and a name outside the list is reported before a statement is
    // built. The comparison respects case: " Rents " is found, "rents" is not.
    const int index = Documents.indexOf(table.trimmed(), 0);
    if (index < 0) {
        ErrorADO(ErrorNumbers::InvalidCall, QStringLiteral("\"%1\" is not a document table.").arg(table.trimmed()),
                 QStringLiteral("modGeneral.Check_Printed"), &connection.errors());
        return false;
    }
    data::Field value;
    // A document that does not exist comes back as not printed, the same as after a failure.
    if (!firstValue(connection,
                    QStringLiteral("SELECT [ID],[Printed] FROM [%1] WHERE ([ID] = ?);").arg(Documents.at(index)),
                    {documentId}, QStringLiteral("Printed"), "Check_Printed", &value))
        return false;
    return value.toFlag();
}

// Subtracts what the procedure reports as paid from the amount the caller passes in; the charge's
// own amount is not read here. For 500.00 with 120.25 paid the result is 379.75, and an overpaid
// charge gives a negative amount.
Currency Return_AmountRemaining(data::Connection &connection, qint32 chargeId, Currency chargeAmount)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprChargeOutstanding"));
    command.appendInteger(QStringLiteral("CID"), chargeId);
    data::Recordset rows;
    if (!command.execute(&rows)) {
        ErrorADO(connection, QStringLiteral("modGeneral.Return_AmountRemaining"));
        return Currency();
    }
    // No row means nothing is left to pay, not that the full amount is open.
    if (rows.isEmpty())
        return Currency();
    rows.moveFirst();
    const std::optional<Currency> left = chargeAmount.minus(rows.field(QStringLiteral("AmtPaid")).toCurrency());
    if (!left) {
        ErrorADO(6, QStringLiteral("Overflow"), QStringLiteral("modGeneral.Return_AmountRemaining"), &connection.errors());
        return Currency();
    }
    return left->rounded(2).value_or(Currency());
}

void ChargeRevenueAccounts(data::Connection &connection)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprChargeRevAcct"));
    data::Recordset rows;
    if (!command.execute(&rows)) {
        ErrorADO(connection, QStringLiteral("modGeneral.ChargeRevenueAccounts"));
        return;
    }
    if (rows.isEmpty())
        return;
    // The list is built aside and assigned once complete. A failed read or an empty result returns
    // earlier, so the accounts loaded before stay in use.
    QVector<RevAccount> accounts;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const data::Field revenue = rows.field(QStringLiteral("RevAccount"));
        // Null becomes -1 because 0 is a class of its own; revenueAccountColumn answers -1 with an
        // empty string.
        accounts.append({rows.field(QStringLiteral("ID")).toInt(), revenue.isNull() ? -1 : revenue.toInt()});
    }
    g_arrRevAccounts = accounts;
}

QString revenueAccountColumn(qint32 revenueClass)
{
    static const char *const Columns[] = {"AccRent", "AccMaint", "AccBadDebt", "AccMisc", "AccOther1", "AccOther2"};
    // The bounds must follow the length of the array above. Class 2 gives AccBadDebt; -1 or 6
    // gives an empty string, which callers have to check before using it as a column name.
    return revenueClass >= 0 && revenueClass <= 5 ? QLatin1String(Columns[revenueClass]) : QString();
}
