#include "tests/database/DatabaseTestSupport.h"

#include "platform/data/ConnectionPrivate.h"
#include "platform/data/Schema.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

namespace dbtest {

QString errorText(data::Connection &connection)
{
    QStringList parts;
    for (const data::Error &e : connection.errors().items())
        parts << QStringLiteral("%1 (%2)").arg(e.description).arg(e.number);
    return parts.join(QStringLiteral("; "));
}

int insertRow(data::Connection &connection, const QString &table, const QVariantMap &values)
{
    QStringList columns;
    QStringList marks;
    QVariantList parameters;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << QLatin1Char('[') + it.key() + QLatin1Char(']');
        marks << QStringLiteral("?");
        parameters << it.value();
    }
    const QString sql = QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3);SELECT @@IDENTITY AS [ID];")
                            .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    bool ok = false;
    data::Recordset rows = connection.query(sql, parameters, &ok);
    if (!ok || rows.isEmpty())
        return 0;
    return rows.field(QStringLiteral("ID")).toInt();
}

bool exec(data::Connection &connection, const QString &sql, const QVariantList &parameters)
{
    return connection.execute(sql, parameters, nullptr);
}

QVariant scalar(data::Connection &connection, const QString &sql, const QVariantList &parameters)
{
    bool ok = false;
    data::Recordset rows = connection.query(sql, parameters, &ok);
    if (!ok || rows.isEmpty())
        return QVariant();
    return rows.field(0).value();
}

QStringList wrongAllocatedTotals(data::Connection &connection)
{
    bool ok = false;
    data::Recordset rows = connection.query(
        QStringLiteral("SELECT [RentNum] AS [Number] FROM [Rents] WHERE [Allocated] <> COALESCE((SELECT SUM([AMOUNT]) "
                       "FROM [PaymentDetails] WHERE [Rents_ID] = [Rents].[ID]), 0) UNION ALL SELECT [ChargeNum] FROM "
                       "[Charges] WHERE [Allocated] <> COALESCE((SELECT SUM([AMOUNT]) FROM [PaymentDetails] WHERE "
                       "[Charges_ID] = [Charges].[ID]), 0)"),
        {}, &ok);
    if (!ok)
        return {QStringLiteral("(the totals could not be read: %1)").arg(errorText(connection))};
    QStringList numbers;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        numbers << rows.field(QStringLiteral("Number")).toText();
    return numbers;
}

bool schemaBefore(data::Connection &connection, int step)
{
    // Everything the connection's opening put in place goes first, then the older steps.
    data::ConnectionPrivate &d = *connection.d_ptr();
    QSqlQuery query(d.db);
    if (connection.backend() == data::Backend::PostgreSQL) {
        if (!query.exec(QStringLiteral("DROP SCHEMA public CASCADE")) || !query.exec(QStringLiteral("CREATE SCHEMA public")))
            return false;
    } else {
        QStringList drops;
        if (!query.exec(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('view', 'table') "
                                       "AND name NOT LIKE 'sqlite_%' ORDER BY type DESC")))
            return false;
        while (query.next())
            drops << QStringLiteral("DROP %1 \"%2\"").arg(query.value(0).toString().toUpper(), query.value(1).toString());
        query.finish();
        if (!query.exec(QStringLiteral("PRAGMA foreign_keys=OFF")))
            return false;
        for (const QString &drop : std::as_const(drops))
            if (!query.exec(drop))
                return false;
        if (!query.exec(QStringLiteral("PRAGMA foreign_keys=ON")))
            return false;
    }
    QTemporaryDir older;
    const QDir steps(QStringLiteral(":/database/schema"));
    for (const QString &file : steps.entryList({QStringLiteral("*.sql")}))
        if (file.section(QLatin1Char('_'), 0, 0).toInt() < step && !QFile::copy(steps.filePath(file), older.filePath(file)))
            return false;
    return data::applySchema(d, older.path());
}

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
    if (outputValues) {
        for (const Arg &arg : outputs)
            outputValues->insert(arg.name, command.value(arg.name));
    }
    return true;
}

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

int tenancy(data::Connection &c, int tenantId, int unitId, int applicantId)
{
    return insertRow(c, QStringLiteral("TenantUnit"),
                     {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unitId},
                      {QStringLiteral("Applicant_ID"), applicantId}, {QStringLiteral("Status"), 0}});
}

int optionRow(data::Connection &c, const QString &table, const QString &code, const QString &name, bool active)
{
    return insertRow(c, table,
                     {{QStringLiteral("Code"), code}, {QStringLiteral("Name"), name},
                      {QStringLiteral("Active"), active ? 1 : 0}});
}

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

int allocation(data::Connection &c, int paymentId, int rentId, int chargeId, qint64 amountRaw)
{
    return insertRow(c, QStringLiteral("PaymentDetails"),
                     {{QStringLiteral("Payments_ID"), paymentId}, {QStringLiteral("Rents_ID"), rentId},
                      {QStringLiteral("Charges_ID"), chargeId}, {QStringLiteral("AMOUNT"), amountRaw}});
}

bool spends(data::Connection &c, int paymentId, int prepaymentId, int creditNoteId)
{
    return exec(c, QStringLiteral("UPDATE [Payments] SET [TransType] = 1, [Prepayments_ID] = ?, [CreditNotes_ID] = ? WHERE [ID] = ?;"),
                {prepaymentId, creditNoteId, paymentId});
}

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

Tenancy sampleTenancy(data::Connection &c, const QString &suffix)
{
    Tenancy t;
    t.contactId = contact(c, QStringLiteral("Okafor"), QStringLiteral("Ada"));
    t.applicantId = applicant(c, QStringLiteral("A") + suffix, t.contactId);
    t.propertyId = property(c, QStringLiteral("P") + suffix);
    t.unitId = unit(c, t.propertyId, QStringLiteral("10") + suffix);
    t.tenantId = tenant(c, QStringLiteral("T") + suffix);
    if (t.tenantId && t.unitId && t.applicantId)
        tenancy(c, t.tenantId, t.unitId, t.applicantId);
    return t;
}

}
