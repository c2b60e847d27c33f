/*
 * Works out what a tenancy owes from four stored procedures, one each for rents, charges, credit
 * notes and prepayments. The four public readers differ only in procedure and error location and
 * all go through readTotal. tenancyTotals gathers them for one tenancy, and owedElsewhere repeats
 * that for each other tenancy of the tenant, keeping those with a debt.
 */
#include "common/TenantBalance.h"

#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

namespace tenantbalance {

namespace {

// Runs one balance procedure for the tenancy. A returned 0 may be a real total or a failure
// already reported, and only *ok separates the two.
Currency readTotal(data::Connection &connection, const QString &procedure, qint32 tenantId, qint32 unitId,
                   const QString &location, const MessengerStyle &style, bool *ok)
{
    // Set to false first, so that each failing return below leaves it so and only the two good
    // ones have to change it.
    if (ok)
        *ok = false;
    data::Command command(connection);
    command.setProcedure(procedure);
    command.appendInteger(QStringLiteral("TID"), tenantId);
    command.appendInteger(QStringLiteral("UID"), unitId);
    data::Recordset rows;
    if (!command.execute(&rows)) {
        ErrorADO(connection, location, style);
        return Currency();
    }
    // No row means nothing was recorded under this heading: a good answer of 0, not a failure.
    if (rows.isEmpty()) {
        if (ok)
            *ok = true;
        return Currency();
    }
    rows.moveFirst();
    const data::Field total = rows.field(QStringLiteral("Balance"));
    // The query itself succeeded here, so the connection has no error to show; the Null is
    // reported with its own number and text.
    if (total.isNull()) {
        ErrorADO(94, QStringLiteral("Invalid use of Null"), location, &connection.errors(), style);
        return Currency();
    }
    if (ok)
        *ok = true;
    return total.toCurrency();
}

}

std::optional<Currency> Totals::balance() const
{
    // Each step can leave the currency range and then gives an empty value, so both sums are
    // tested before the subtraction. Rents 900 and charges 50 less credits 100 and prepayments 200
    // give 950 - 300 = 650; a negative result means the tenancy is in credit.
    const std::optional<Currency> owed = rents.plus(charges);
    const std::optional<Currency> toSpend = credits.plus(prepayments);
    if (!owed || !toSpend)
        return std::nullopt;
    return owed->minus(*toSpend);
}

Totals tenancyTotals(data::Connection &connection, qint32 tenantId, qint32 unitId, const QString &locationPrefix,
                     const MessengerStyle &style)
{
    // The order must follow the fields of Totals, since the values are matched by position. A
    // total that fails is reported by its reader and enters here as 0.
    return Totals{Return_RentBalance(connection, tenantId, unitId, locationPrefix, style),
                  Return_ChargeBalance(connection, tenantId, unitId, locationPrefix, style),
                  Return_CreditBalance(connection, tenantId, unitId, locationPrefix, style),
                  Return_PrepaymentBalance(connection, tenantId, unitId, locationPrefix, style)};
}

std::optional<QVector<OwedElsewhere>> owedElsewhere(data::Connection &connection, qint32 tenantId, qint32 shownUnitId,
                                                    const QString &locationPrefix, const MessengerStyle &style)
{
    bool ok = false;
    // The outer joins keep a tenancy whose unit or property row is absent; it is then listed with
    // blank names instead of dropping out with its debt.
    data::Recordset units = connection.query(
        QStringLiteral("SELECT [TenantUnit].[Unit_ID], [Property].[Name], [Unit].[UnitNumber] FROM [TenantUnit] "
                       "LEFT OUTER JOIN [Unit] ON [Unit].[ID] = [TenantUnit].[Unit_ID] "
                       "LEFT OUTER JOIN [Property] ON [Property].[ID] = [Unit].[Property_ID] "
                       "WHERE [TenantUnit].[Tenant_ID] = ? AND [TenantUnit].[Unit_ID] <> ? ORDER BY [TenantUnit].[Unit_ID];"),
        {tenantId, shownUnitId}, &ok);
    if (!ok) {
        ErrorADO(connection, locationPrefix + QStringLiteral(".Calc_Balance"), style);
        return std::nullopt;
    }
    QVector<OwedElsewhere> owed;
    for (units.moveFirst(); !units.eof(); units.moveNext()) {
        // Four procedures run for each tenancy found, so the cost grows with the number of units
        // the tenant has had.
        const std::optional<Currency> balance =
            tenancyTotals(connection, tenantId, units[QStringLiteral("Unit_ID")].toInt(), locationPrefix, style).balance();
        // Each tenancy is judged by itself: a credit of 100 on one unit does not reduce the 300
        // owed on another, and a balance of exactly 0 is not listed.
        if (balance && *balance > Currency())
            owed.append({units[QStringLiteral("Name")].toText().trimmed(), units[QStringLiteral("UnitNumber")].toText().trimmed(),
                         *balance});
    }
    return owed;
}

Currency Return_RentBalance(data::Connection &connection, qint32 tenantId, qint32 unitId,
                            const QString &locationPrefix, const MessengerStyle &style, bool *ok)
{
    return readTotal(connection, QStringLiteral("sprBalanceRents"), tenantId, unitId,
                     locationPrefix + QStringLiteral(".Return_RentBalance"), style, ok);
}

Currency Return_ChargeBalance(data::Connection &connection, qint32 tenantId, qint32 unitId,
                              const QString &locationPrefix, const MessengerStyle &style, bool *ok)
{
    return readTotal(connection, QStringLiteral("sprBalanceCharges"), tenantId, unitId,
                     locationPrefix + QStringLiteral(".Return_ChargeBalance"), style, ok);
}

Currency Return_CreditBalance(data::Connection &connection, qint32 tenantId, qint32 unitId,
                              const QString &locationPrefix, const MessengerStyle &style, bool *ok)
{
    return readTotal(connection, QStringLiteral("sprBalanceCredits"), tenantId, unitId,
                     locationPrefix + QStringLiteral(".Return_CreditBalance"), style, ok);
}

Currency Return_PrepaymentBalance(data::Connection &connection, qint32 tenantId, qint32 unitId,
                                  const QString &locationPrefix, const MessengerStyle &style, bool *ok)
{
    return readTotal(connection, QStringLiteral("sprBalancePrepayments"), tenantId, unitId,
                     locationPrefix + QStringLiteral(".Return_PrepaymentBalance"), style, ok);
}

}
