/*
 * Reads the automatic-numbering flags and hands out, formats and looks up tenant numbers. The
 * Check_ functions differ only in the column and the routine name they pass to checkFlag, which
 * does the query and the reporting. Get_NextTenantNumber takes prefix and number from a stored
 * procedure and joins them through formatTenantNumber. Nothing is kept between calls, so each
 * answer comes from the database.
 */
#include "program/rules/Numbering.h"

#include "platform/data/Command.h"
#include "common/Messengers.h"
#include "common/CurrentError.h"
#include "common/DisplayHelpers.h"

namespace {

// The flag column comes from this file's fixed names only.
bool checkFlag(data::Connection &connection, const char *column, const char *routine)
{
    bool ok = false;
    // A placeholder can stand for a value but not for a column name, so the name is put into the
    // text itself.
    data::Recordset rows =
        connection.query(QStringLiteral("SELECT [%1] FROM [AutoNumber];").arg(QLatin1String(column)), {}, &ok);
    if (!ok) {
        ErrorADO(connection, QStringLiteral("modGeneral.") + QLatin1String(routine));
        return false;
    }
    if (rows.isEmpty())
        return false;
    rows.moveFirst();
    const data::Field flag = rows.field(0);
    // Null is tested before the value; a flag of 2 or -1 gives false just as 0 does.
    return !flag.isNull() && flag.toInt64() == 1;
}

}

bool Check_ChargeAutoNumber(data::Connection &connection)
{
    return checkFlag(connection, "ANCharge", "Check_ChargeAutoNumber");
}

bool Check_PaymentAutoNumber(data::Connection &connection)
{
    return checkFlag(connection, "ANPayment", "Check_PaymentAutoNumber");
}

bool Check_CreditAutoNumber(data::Connection &connection)
{
    return checkFlag(connection, "ANCredit", "Check_CreditAutoNumber");
}

bool Check_PrePayAutoNumber(data::Connection &connection)
{
    return checkFlag(connection, "ANPrepay", "Check_PrePayAutoNumber");
}

bool Check_TenantAutoNumber(data::Connection &connection)
{
    return checkFlag(connection, "ANTenant", "Check_TenantAutoNumber");
}

QString formatTenantNumber(const QString &prefix, qint32 number)
{
    return Format_AutoNumber(prefix, number);
}

QString Get_NextTenantNumber(data::Connection &connection)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprNextTenantNumber"));
    // A variable-length output needs its size stated before the call; the prefix may take up to
    // four characters.
    command.appendOutput(QStringLiteral("Prefix"), data::DataType::VarChar).size = 4;
    command.appendOutput(QStringLiteral("Number"), data::DataType::Integer);
    if (!command.execute()) {
        ErrorADO(connection, QStringLiteral("modGeneral.Get_NextTenantNumber"));
        return QString();
    }
    const data::Parameter *number = command.parameter(QStringLiteral("Number"));
    // The procedure can succeed and still return no number. That is reported here, before a tenant
    // number is built from a Null.
    if (!number || number->isNull()) {
        ErrorMessenger(ErrorNumbers::InvalidUseOfNull, QStringLiteral("Invalid use of Null"),
                       QStringLiteral("modGeneral.Get_NextTenantNumber"));
        return QString();
    }
    return formatTenantNumber(command.value(QStringLiteral("Prefix")).toString(), number->toInt());
}

bool Valid_TenantNumber(data::Connection &connection, const QString &tenantNumber)
{
    // The trimmed text is what gets searched, so " T0042 " finds tenant "T0042".
    const QString number = tenantNumber.trimmed();
    if (number.isEmpty())
        return true;
    bool ok = false;
    const data::Recordset rows =
        connection.query(QStringLiteral("SELECT [ID] FROM [Tenant] WHERE ([TenantNumber] = ?);"), {number}, &ok);
    if (!ok) {
        ErrorADO(connection, QStringLiteral("modGeneral.Valid_TenantNumber"));
        return false;
    }
    return !rows.isEmpty();
}
