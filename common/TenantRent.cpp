#include "common/TenantRent.h"

#include "common/DateText.h"
#include "platform/data/Command.h"
#include "common/Messengers.h"
#include "common/CurrentError.h"

#include <algorithm>

Currency currentUnitRent(QList<RentPeriod> periods, const QDate &today)
{
    std::stable_sort(periods.begin(), periods.end(), [](const RentPeriod &a, const RentPeriod &b) {
        // Periods without a start sort first, as the empty date does.
        const QDate sa = DateText::isEmptyDate(a.startDate) ? QDate() : a.startDate;
        const QDate sb = DateText::isEmptyDate(b.startDate) ? QDate() : b.startDate;
        if (!sa.isValid() || !sb.isValid())
            return !sa.isValid() && sb.isValid();
        return sa < sb;
    });
    auto notEnded = [&today](const RentPeriod &p) {
        return DateText::isEmptyDate(p.endDate) || p.endDate >= today;
    };
    auto started = [&today](const RentPeriod &p) {
        return DateText::isEmptyDate(p.startDate) || p.startDate <= today;
    };
    for (auto it = periods.crbegin(); it != periods.crend(); ++it) {
        if (started(*it) && notEnded(*it))
            return it->rent;
    }
    for (const RentPeriod &p : periods) {
        if (notEnded(p))
            return p.rent;
    }
    return Currency();
}

Currency Return_TenantUnitRent(data::Connection &connection, qint32 tenantId, qint32 unitId, const QDate &today,
                               const MessengerStyle &style)
{
    if (tenantId == 0 || unitId == 0)
        return Currency();
    bool ok = false;
    data::Recordset rows = connection.query(
        QStringLiteral("SELECT [Rent],[StartDate],[EndDate] FROM [UnitRent] "
                       "WHERE ([Unit_ID] = ? AND [Tenant_ID] = ?) ORDER BY [StartDate], [ID];"),
        {unitId, tenantId}, &ok);
    if (!ok) {
        ErrorADO(connection, QStringLiteral("modGeneral.Return_TenantUnitRent"), style);
        return Currency();
    }
    QList<RentPeriod> periods;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        periods.append({rows.field(QStringLiteral("Rent")).toCurrency(), rows.field(QStringLiteral("StartDate")).toDate(),
                        rows.field(QStringLiteral("EndDate")).toDate()});
    }
    return currentUnitRent(periods, today);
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
