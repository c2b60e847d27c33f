#include "common/TenantRent.h"

#include "common/DateText.h"
#include "platform/data/Command.h"
#include "common/Messengers.h"
#include "common/CurrentError.h"


bool readRentInForce(data::Connection &connection, qint32 tenantId, qint32 unitId, const QDate &day, RentInForce *result)
{
    *result = RentInForce();
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprRentInForce"));
    command.appendInteger(QStringLiteral("TID"), tenantId);
    command.appendInteger(QStringLiteral("UID"), unitId);
    command.appendDate(QStringLiteral("OnDate"), day);
    data::Recordset rows;
    if (!command.execute(&rows))
        return false;
    if (rows.isEmpty())
        return true;
    rows.moveFirst();
    result->rent = rows.field(QStringLiteral("Rent")).toCurrency();
    result->periodId = rows.field(QStringLiteral("UnitRent_ID")).toInt();
    return true;
}

QDate monthRentDay(const QDate &moveIn, int year, int month)
{
    const QDate first(year, month, 1);
    if (moveIn.isValid() && !DateText::isEmptyDate(moveIn) && moveIn.year() == year && moveIn.month() == month)
        return first.addMonths(1);
    return first;
}

Currency Return_TenantUnitRent(data::Connection &connection, qint32 tenantId, qint32 unitId, const QDate &day,
                               const MessengerStyle &style)
{
    if (tenantId == 0 || unitId == 0)
        return Currency();
    RentInForce inForce;
    if (!readRentInForce(connection, tenantId, unitId, day, &inForce)) {
        ErrorADO(connection, QStringLiteral("modGeneral.Return_TenantUnitRent"), style);
        return Currency();
    }
    return inForce.rent;
}

Currency Load_RentDetailAmount(data::Connection &connection, qint32 tenantId, const MessengerStyle &style)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprRentDetSumAmtTenID"));
    command.appendInteger(QStringLiteral("TENID"), tenantId);
    data::Recordset rows;
    if (!command.execute(&rows)) {
        ErrorADO(connection, QStringLiteral("modGeneral.Load_RentDetailAmount"), style);
        return Currency();
    }
    if (rows.isEmpty())
        return Currency();
    rows.moveFirst();
    return rows.field(QStringLiteral("RentDetSum")).toCurrency();
}
