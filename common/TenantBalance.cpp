#include "common/TenantBalance.h"

#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

namespace tenantbalance {

namespace {

Currency readTotal(data::Connection &connection, const QString &procedure, qint32 tenantId, qint32 unitId,
                   const QString &location, const MessengerStyle &style)
{
    data::Command command(connection);
    command.setProcedure(procedure);
    command.appendInteger(QStringLiteral("TID"), tenantId);
    command.appendInteger(QStringLiteral("UID"), unitId);
    data::Recordset rows;
    if (!command.execute(&rows)) {
        ErrorADO(connection, location, style);
        return Currency();
    }
    if (rows.isEmpty())
        return Currency();
    rows.moveFirst();
    const data::Field total = rows.field(QStringLiteral("Balance"));
    if (total.isNull()) {
        ErrorADO(94, QStringLiteral("Invalid use of Null"), location, &connection.errors(), style);
        return Currency();
    }
    return total.toCurrency();
}

}

std::optional<Currency> Totals::balance() const
{
    const std::optional<Currency> owed = rents.plus(charges);
    const std::optional<Currency> toSpend = credits.plus(prepayments);
    if (!owed || !toSpend)
        return std::nullopt;
    return owed->minus(*toSpend);
}

Currency Return_RentBalance(data::Connection &connection, qint32 tenantId, qint32 unitId,
                            const QString &locationPrefix, const MessengerStyle &style)
{
    return readTotal(connection, QStringLiteral("sprBalanceRents"), tenantId, unitId,
                     locationPrefix + QStringLiteral(".Return_RentBalance"), style);
}

Currency Return_ChargeBalance(data::Connection &connection, qint32 tenantId, qint32 unitId,
                              const QString &locationPrefix, const MessengerStyle &style)
{
    return readTotal(connection, QStringLiteral("sprBalanceCharges"), tenantId, unitId,
                     locationPrefix + QStringLiteral(".Return_ChargeBalance"), style);
}

Currency Return_CreditBalance(data::Connection &connection, qint32 tenantId, qint32 unitId,
                              const QString &locationPrefix, const MessengerStyle &style)
{
    return readTotal(connection, QStringLiteral("sprBalanceCredits"), tenantId, unitId,
                     locationPrefix + QStringLiteral(".Return_CreditBalance"), style);
}

Currency Return_PrepaymentBalance(data::Connection &connection, qint32 tenantId, qint32 unitId,
                                  const QString &locationPrefix, const MessengerStyle &style)
{
    return readTotal(connection, QStringLiteral("sprBalancePrepayments"), tenantId, unitId,
                     locationPrefix + QStringLiteral(".Return_PrepaymentBalance"), style);
}

}
