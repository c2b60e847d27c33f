/*
 * Gives the database tests short helpers to insert sample rows, run SQL and procedures, and look
 * for stored values that disagree with each other. The row builders, from contact to charge, pass
 * their columns to insertRow and return the new row's ID, or 0 when the insert failed. Those IDs
 * are then handed to the next builder, so rows have to be made before the rows that refer to them.
 * The two functions named wrong... return a list that is empty when all agrees, and errorText
 * turns the connection's errors into a message. State is kept only in the database behind the
 * connection passed in.
 */
#include "tests/database/DatabaseTestSupport.h"

#include <QStringList>

namespace dbtest {

// Joins the errors as "description (number)" with semicolons between them, and gives an empty text
// when there are none.
QString errorText(data::Connection &connection)
{
    QStringList parts;
    for (const data::Error &e : connection.errors().items())
        parts << QStringLiteral("%1 (%2)").arg(e.description).arg(e.number);
    return parts.join(QStringLiteral("; "));
}

// Builds an INSERT from the map and reads the new key in the same call. {Code: "A", Active: 1}
// becomes INSERT INTO [T] ([Active],[Code]) VALUES (?,?) with the parameters 1 and "A". Values are
// bound, but the table name and the keys become part of the SQL text, so they must be plain names.
int insertRow(data::Connection &connection, const QString &table, const QVariantMap &values)
{
    QStringList columns;
    QStringList marks;
    QVariantList parameters;
    // QVariantMap goes through its keys in sorted order, whatever order the caller wrote. Filling
    // the three lists in one loop keeps each value at the place of its column.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << QLatin1Char('[') + it.key() + QLatin1Char(']');
        marks << QStringLiteral("?");
        parameters << it.value();
    }
    // The key is asked for in the same batch as the insert, so no other insert on this connection
    // can come between them and change the identity.
    const QString sql = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3);SELECT @@IDENTITY AS [ID];")
                            .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    bool ok = false;
    data::Recordset rows = connection.query(sql, parameters, &ok);
    // 0 stands for a failed insert. The cause stays in the connection's errors, where errorText
    // can pick it up.
    if (!ok || rows.isEmpty())
        return 0;
    return rows.field(QStringLiteral("ID")).toInt();
}

bool exec(data::Connection &connection, const QString &sql, const QVariantList &parameters)
{
    return connection.execute(sql, parameters, nullptr);
}

// Takes the first column of the first row and ignores the rest. A failed query and one without
// rows both give an invalid QVariant, so the value alone does not tell them apart.
QVariant scalar(data::Connection &connection, const QString &sql, const QVariantList &parameters)
{
    bool ok = false;
    data::Recordset rows = connection.query(sql, parameters, &ok);
    if (!ok || rows.isEmpty())
        return QVariant();
    return rows.field(0).value();
}

// Lists the rents and charges whose stored [Allocated] differs from the sum of their payment
// details.
QStringList wrongAllocatedTotals(data::Connection &connection)
{
    bool ok = false;
    // COALESCE turns the missing sum of a row without details into 0: an [Allocated] of 500 is
    // then compared with 0 and listed, where a comparison with NULL would leave it out. UNION ALL
    // keeps a rent and a charge that share a number as two entries. The first SELECT names the
    // column, so charge numbers are read as [Number] too.
    data::Recordset rows = connection.query(
        QStringLiteral("SELECT [RentNum] AS [Number] FROM [Rents] WHERE [Allocated] <> COALESCE((SELECT SUM([AMOUNT]) "
                       "FROM [PaymentDetails] WHERE [Rents_ID] = [Rents].[ID]), 0) UNION ALL SELECT [ChargeNum] FROM "
                       "[Charges] WHERE [Allocated] <> COALESCE((SELECT SUM([AMOUNT]) FROM [PaymentDetails] WHERE "
                       "[Charges_ID] = [Charges].[ID]), 0)"),
        {}, &ok);
    // The failure is returned as an entry, because an empty list would look like a pass to a test
    // that expects no wrong totals.
    if (!ok)
        return {QStringLiteral("(the totals could not be read: %1)").arg(errorText(connection))};
    QStringList numbers;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        numbers << rows.field(QStringLiteral("Number")).toText();
    return numbers;
}

// Runs a stored procedure with the inputs added first and the outputs after them, each in the
// order of its list. When execution fails it returns false and leaves outputValues untouched.
bool call(data::Connection &connection, const QString &procedure, const QList<Arg> &inputs,
          data::Recordset *rows, const QList<Arg> &outputs, QVariantMap *outputValues)
{
    data::Command command(connection);
    command.setProcedure(procedure);
    for (const Arg &arg : inputs)
        command.append(arg.name, arg.type, data::Direction::Input, arg.value, arg.size);
    for (const Arg &arg : outputs)
        command.appendOutput(arg.name, arg.type);
    if (!command.execute(rows))
        return false;
    // Output values are there only after execute, so they are read last and stored under the
    // parameter's own name, replacing an entry of that name. Callers that need none pass null.
    if (outputValues) {
        for (const Arg &arg : outputs)
            outputValues->insert(arg.name, command.value(arg.name));
    }
    return true;
}

// The phone number is the same for every contact, so tests can't use it to tell contacts apart.
int contact(data::Connection &c, const QString &lastName, const QString &firstName, int addressId)
{
    return insertRow(c, QStringLiteral("Contact"),
                     {{QStringLiteral("LastName"), lastName}, {QStringLiteral("FirstName"), firstName},
                      {QStringLiteral("Address_ID"), addressId}, {QStringLiteral("Phone1"), QStringLiteral("(519) 555-0101")}});
}

int address(data::Connection &c, const QString &street, int cityId, int provinceId, const QString &postalCode)
{
    return insertRow(c, QStringLiteral("Address"),
                     {{QStringLiteral("Street1"), street}, {QStringLiteral("City_ID"), cityId},
                      {QStringLiteral("Province_ID"), provinceId}, {QStringLiteral("PostalCode"), postalCode}});
}

int applicant(data::Connection &c, const QString &appNumber, int contactId)
{
    return insertRow(c, QStringLiteral("Applicant"),
                     {{QStringLiteral("AppNumber"), appNumber}, {QStringLiteral("Contact_ID"), contactId}});
}

// The name is made from the number: "P7" gives "Maple Court P7". The outer QString turns the
// joined text into a real QString before it goes into the QVariant.
int property(data::Connection &c, const QString &number, int addressId)
{
    return insertRow(c, QStringLiteral("Property"),
                     {{QStringLiteral("Number"), number}, {QStringLiteral("Name"), QString(QStringLiteral("Maple Court ") + number)},
                      {QStringLiteral("Address_ID"), addressId}});
}

int unit(data::Connection &c, int propertyId, const QString &number, int addressId)
{
    return insertRow(c, QStringLiteral("Unit"),
                     {{QStringLiteral("Property_ID"), propertyId}, {QStringLiteral("UnitNumber"), number},
                      {QStringLiteral("Address_ID"), addressId}});
}

int tenant(data::Connection &c, const QString &number)
{
    return insertRow(c, QStringLiteral("Tenant"), {{QStringLiteral("TenantNumber"), number}});
}

// Ties a tenant, a unit and an applicant together, so all three rows have to exist first. The
// status starts at 0.
int tenancy(data::Connection &c, int tenantId, int unitId, int applicantId)
{
    return insertRow(c, QStringLiteral("TenantUnit"),
                     {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unitId},
                      {QStringLiteral("Applicant_ID"), applicantId}, {QStringLiteral("Status"), 0}});
}

// Works for any table with [Code], [Name] and [Active] columns. The flag is written as 1 or 0, not
// as a bool.
int optionRow(data::Connection &c, const QString &table, const QString &code, const QString &name, bool active)
{
    return insertRow(c, table,
                     {{QStringLiteral("Code"), code}, {QStringLiteral("Name"), name},
                      {QStringLiteral("Active"), active ? 1 : 0}});
}

// amountRaw goes into the column as the integer it is, with no scaling here, and the same holds
// for the other builders that take a raw amount.
int payment(data::Connection &c, int tenantId, int unitId, const QString &number, qint64 amountRaw)
{
    return insertRow(c, QStringLiteral("Payments"),
                     {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unitId},
                      {QStringLiteral("PaymentNum"), number}, {QStringLiteral("Amount"), amountRaw}});
}

int creditNote(data::Connection &c, int tenantId, int unitId, const QString &number, qint64 amountRaw, int batchId)
{
    return insertRow(c, QStringLiteral("CreditNotes"),
                     {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unitId},
                      {QStringLiteral("CreditNumber"), number}, {QStringLiteral("Amount"), amountRaw},
                      {QStringLiteral("APBatch_ID"), batchId}});
}

int prepayment(data::Connection &c, int tenantId, int unitId, const QString &number, qint64 amountRaw, int batchId)
{
    return insertRow(c, QStringLiteral("Prepayments"),
                     {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unitId},
                      {QStringLiteral("PrePayNumber"), number}, {QStringLiteral("Amount"), amountRaw},
                      {QStringLiteral("APBatch_ID"), batchId}});
}

// Adds one of the detail rows that wrongAllocatedTotals sums for each rent and charge: details of
// 300 and 200 for the same rent make it expect 500 in [Allocated].
int allocation(data::Connection &c, int paymentId, int rentId, int chargeId, qint64 amountRaw)
{
    return insertRow(c, QStringLiteral("PaymentDetails"),
                     {{QStringLiteral("Payments_ID"), paymentId}, {QStringLiteral("Rents_ID"), rentId},
                      {QStringLiteral("Charges_ID"), chargeId}, {QStringLiteral("AMOUNT"), amountRaw}});
}

// Turns an existing payment into one that draws on a prepayment or a credit note. Both links are
// overwritten on each call.
bool spends(data::Connection &c, int paymentId, int prepaymentId, int creditNoteId)
{
    // The marks are filled from left to right, so the payment's ID comes last here although it is
    // the first argument.
    return exec(c, QStringLiteral("UPDATE [Payments] SET [TransType] = 1, [Prepayments_ID] = ?, [CreditNotes_ID] = ? WHERE [ID] = ?;"),
                {prepaymentId, creditNoteId, paymentId});
}

// Paid is set as given and not worked out from the amount, so a test can store a paid rent that
// has no payment behind it.
int rent(data::Connection &c, int tenantId, int unitId, const QString &number, qint64 amountRaw, int batchId, bool paid)
{
    return insertRow(c, QStringLiteral("Rents"),
                     {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unitId},
                      {QStringLiteral("RentNum"), number}, {QStringLiteral("Amount"), amountRaw},
                      {QStringLiteral("APBatch_ID"), batchId}, {QStringLiteral("Paid"), paid ? 1 : 0}});
}

int charge(data::Connection &c, int tenantId, int unitId, const QString &number, qint64 amountRaw, int batchId, bool paid)
{
    return insertRow(c, QStringLiteral("Charges"),
                     {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unitId},
                      {QStringLiteral("ChargeNum"), number}, {QStringLiteral("Amount"), amountRaw},
                      {QStringLiteral("APBatch_ID"), batchId}, {QStringLiteral("Paid"), paid ? 1 : 0}});
}

// Builds a whole tenancy in the order the links need: the contact before its applicant, the
// property before its unit. The suffix "7" gives applicant A7, property P7, unit 107 and tenant
// T7, so different suffixes keep several samples in one database apart.
Tenancy sampleTenancy(data::Connection &c, const QString &suffix)
{
    Tenancy t;
    t.contactId = contact(c, QStringLiteral("Okafor"), QStringLiteral("Ada"));
    t.applicantId = applicant(c, QStringLiteral("A") + suffix, t.contactId);
    t.propertyId = property(c, QStringLiteral("P") + suffix);
    t.unitId = unit(c, t.propertyId, QStringLiteral("10") + suffix);
    t.tenantId = tenant(c, QStringLiteral("T") + suffix);
    // A failed insert leaves 0 in its field and the later ones are still tried. Only the linking
    // row is held back, so that it never points to a missing tenant, unit or applicant. Its own ID
    // is not returned, and callers see a failure by the 0.
    if (t.tenantId && t.unitId && t.applicantId)
        tenancy(c, t.tenantId, t.unitId, t.applicantId);
    return t;
}

// Compares the names copied into [DocumentsOwed] for sorting with the names [TenancyPeople] gives
// for the same tenant and unit, and describes each difference.
QStringList wrongSortKeys(data::Connection &c)
{
    bool ok = false;
    // The outer join keeps documents that have no matching tenancy. Their names come back as null,
    // and the copies must then be null as well; an inner join would pass over them.
    data::Recordset rows = c.query(
        QStringLiteral("SELECT [Docs].[Invoice], [Docs].[SortTenantNumber], [Docs].[SortLastName], [Docs].[SortFirstName], "
                       "[Docs].[SortPropName], [Docs].[SortUnitNumber], [People].[TenantNumber], [People].[LastName], "
                       "[People].[FirstName], [People].[PropName], [People].[UnitNumber] "
                       "FROM [DocumentsOwed] [Docs] LEFT OUTER JOIN [TenancyPeople] [People] "
                       "ON [People].[Tenant_ID] = [Docs].[Tenant_ID] AND [People].[Unit_ID] = [Docs].[Unit_ID]"),
        {}, &ok);
    if (!ok)
        return {QStringLiteral("(the names could not be read: %1)").arg(errorText(c))};
    // The two arrays are read in pairs by the same index, so their order must match, and a new
    // pair also needs the loop's limit of 5 raised and both columns in the SELECT.
    const char *const copies[] = {"SortTenantNumber", "SortLastName", "SortFirstName", "SortPropName", "SortUnitNumber"};
    const char *const names[] = {"TenantNumber", "LastName", "FirstName", "PropName", "UnitNumber"};
    QStringList wrong;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        for (int i = 0; i < 5; ++i) {
            const data::Field copy = rows.field(QLatin1String(copies[i]));
            const data::Field name = rows.field(QLatin1String(names[i]));
            // Null is compared on its own because the text alone may not show the difference
            // between a null and an empty name.
            if (copy.isNull() != name.isNull() || copy.toText() != name.toText()) {
                // One entry reads like: R1 SortLastName "Smith" not "Okafor". A name that is null
                // is shown as (none).
                wrong << QStringLiteral("%1 %2 \"%3\" not \"%4\"")
                             .arg(rows.field(QStringLiteral("Invoice")).toText(), QLatin1String(copies[i]), copy.toText(),
                                  name.isNull() ? QStringLiteral("(none)") : name.toText());
            }
        }
    }
    return wrong;
}

}
