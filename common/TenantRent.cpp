#include "common/TenantRent.h"

#include "common/AmountEntry.h"
#include "common/CurrentError.h"
#include "common/DateText.h"
#include "common/Messengers.h"
#include "common/ProratedRent.h"
#include "platform/data/Command.h"
#include "platform/data/Recordset.h"

#include <algorithm>

namespace tenancyrent {

namespace {

bool isOpenEnd(const QDate &end)
{
    return !end.isValid() || DateText::isEmptyDate(end);
}

bool covers(const Period &p, const QDate &day)
{
    if (!p.start.isValid())
        return false;
    return (DateText::isEmptyDate(p.start) || p.start <= day) && (isOpenEnd(p.end) || day <= p.end);
}

QDate lastOfMonth(const QDate &day)
{
    return QDate(day.year(), day.month(), day.daysInMonth());
}

// One stretch of days at one rent.
struct Stretch
{
    QDate from;
    QDate to;
    DayRent rent;
};

// The days of first..last the tenancy owes, from its move-in to its move-out; false when it
// owes none of them.
bool owedSpan(const Facts &facts, const QDate &first, const QDate &last, QDate *from, QDate *to)
{
    const bool movesIn = !isEmptyMoveDate(facts.moveIn);
    const bool movesOut = !isEmptyMoveDate(facts.moveOut);
    *from = movesIn && facts.moveIn > first ? facts.moveIn : first;
    *to = movesOut && facts.moveOut < last ? facts.moveOut : last;
    return *from <= *to;
}

Currency share(const Stretch &s, const QDate &first, const QDate &last, const ProratedTable &table)
{
    const DayRent &r = s.rent;
    if (r.firstMonthFrom.isValid() && s.from == r.firstMonthFrom && s.to == last)
        return r.rent;
    if (s.from == first && s.to == last)
        return r.monthly;
    if (s.from == first)
        return proratedAmount(table, s.to, false, r.monthly);
    if (s.to == last)
        return proratedAmount(table, s.from, true, r.monthly);
    return proratedAmount(table, s.to, false, r.monthly, s.from);
}

}

DayRent rentOnDay(const Facts &facts, const QDate &day, const QDate &today, const ProratedTable &table)
{
    DayRent result;
    if (facts.periods.isEmpty()) {
        // A market-rent tenancy without a rent of its own pays the unit's rent.
        result.rent = facts.marketRent && facts.ownRent.isZero() ? facts.unitMarketRent : facts.ownRent;
        result.monthly = result.rent;
        result.inForce = AmountEntry::aboveZero(result.rent);
        return result;
    }
    const Period *found = nullptr;
    for (const Period &p : facts.periods)
        if (covers(p, day) && (!found || p.id < found->id))
            found = &p;
    if (!found)
        return result;
    result.periodId = found->id;
    result.rent = found->rent;
    result.monthly = found->proratedFrom.value_or(found->rent);
    if (found->proratedFrom)
        result.firstMonthFrom = found->start;
    if (facts.marketRent && (isOpenEnd(found->end) || found->end >= today)) {
        result.monthly = facts.unitMarketRent;
        result.rent = found->proratedFrom ? proratedAmount(table, found->start, true, facts.unitMarketRent)
                                          : facts.unitMarketRent;
    }
    result.inForce = AmountEntry::aboveZero(result.rent) && AmountEntry::aboveZero(result.monthly);
    return result;
}

bool owesOn(const Facts &facts, const QDate &day)
{
    QDate from, to;
    return owedSpan(facts, day, day, &from, &to);
}

DayRent rentOwedOnDay(const Facts &facts, const QDate &day, const QDate &today, const ProratedTable &table)
{
    return owesOn(facts, day) ? rentOnDay(facts, day, today, table) : DayRent();
}

Currency shownRent(const Facts &facts, const QDate &day, const QDate &today, const ProratedTable &table)
{
    const DayRent r = rentOnDay(facts, day, today, table);
    return r.inForce ? r.rent : facts.unitMarketRent;
}

MonthRent rentForMonth(const Facts &facts, int year, int month, const QDate &today, const ProratedTable &table)
{
    MonthRent result;
    const QDate first(year, month, 1);
    const QDate last = lastOfMonth(first);
    QDate from, to;
    if (!owedSpan(facts, first, last, &from, &to))
        return result;
    // The rent in force changes only where a period starts or ends.
    QVector<QDate> changes{from};
    for (const Period &p : facts.periods) {
        if (p.start.isValid() && p.start > from && p.start <= to)
            changes.append(p.start);
        if (!isOpenEnd(p.end) && p.end >= from && p.end < to)
            changes.append(p.end.addDays(1));
    }
    std::sort(changes.begin(), changes.end());
    changes.erase(std::unique(changes.begin(), changes.end()), changes.end());
    QVector<Stretch> stretches;
    for (int i = 0; i < changes.size(); ++i) {
        const QDate day = changes[i];
        const DayRent r = rentOnDay(facts, day, today, table);
        if (!r.inForce) {
            result.state = MonthRent::NoRentInForce;
            result.missingDay = day;
            return result;
        }
        const QDate until = i + 1 < changes.size() ? changes[i + 1].addDays(-1) : to;
        if (!stretches.isEmpty() && stretches.last().rent.periodId == r.periodId && stretches.last().rent.rent == r.rent)
            stretches.last().to = until;
        else
            stretches.append({day, until, r});
    }
    result.state = MonthRent::Owed;
    result.firstDay = from;
    result.lastDay = to;
    for (const Stretch &s : stretches)
        result.amount += share(s, first, last, table);
    return result;
}

QString noRentInForceText(const QString &tenant, const QString &date)
{
    return QStringLiteral("No rent in force for %1 on %2").arg(tenant, date);
}

quint64 tenancyKey(qint32 tenantId, qint32 unitId)
{
    return (static_cast<quint64>(static_cast<quint32>(tenantId)) << 32) | static_cast<quint32>(unitId);
}

namespace {

// The rows of sprRentPeriods / sprRentPeriodsAll: a tenancy's row with one of its periods each.
void addRows(data::Recordset &rows, QHash<quint64, Facts> *facts)
{
    const int tenant = rows.indexOf(QStringLiteral("Tenant_ID")), unit = rows.indexOf(QStringLiteral("Unit_ID"));
    const int own = rows.indexOf(QStringLiteral("TenancyRent")), moveIn = rows.indexOf(QStringLiteral("MoveIn"));
    const int moveOut = rows.indexOf(QStringLiteral("MoveOut")), market = rows.indexOf(QStringLiteral("IsMarketRent"));
    const int unitRent = rows.indexOf(QStringLiteral("MarketRent")), id = rows.indexOf(QStringLiteral("Period_ID"));
    const int rent = rows.indexOf(QStringLiteral("PeriodRent")), start = rows.indexOf(QStringLiteral("StartDate"));
    const int end = rows.indexOf(QStringLiteral("EndDate")), proratedFrom = rows.indexOf(QStringLiteral("ProratedFrom"));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const quint64 key = tenancyKey(rows.field(tenant).toInt(), rows.field(unit).toInt());
        auto it = facts->find(key);
        if (it == facts->end()) {
            Facts f;
            f.ownRent = rows.field(own).toCurrency();
            f.moveIn = rows.field(moveIn).toDate();
            f.moveOut = rows.field(moveOut).toDate();
            f.marketRent = rows.field(market).toInt() != 0;
            f.unitMarketRent = rows.field(unitRent).toCurrency();
            it = facts->insert(key, f);
        }
        if (rows.field(id).isNull())
            continue;
        // The data layer reads the empty date as no date; a start must keep the difference.
        const data::Field from = rows.field(start);
        const QDate fromDate = from.isNull() ? QDate() : from.toDate();
        const data::Field monthly = rows.field(proratedFrom);
        it->periods.append({rows.field(id).toInt(), rows.field(rent).toCurrency(),
                            from.isNull() || fromDate.isValid() ? fromDate : DateText::emptyDate(), rows.field(end).toDate(),
                            monthly.isNull() ? std::nullopt : std::optional<Currency>(monthly.toCurrency())});
    }
}

}

bool readFacts(data::Connection &connection, qint32 tenantId, qint32 unitId, Facts *facts, bool *found)
{
    *facts = Facts();
    if (found)
        *found = false;
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprRentPeriods"));
    command.appendInteger(QStringLiteral("TID"), tenantId);
    command.appendInteger(QStringLiteral("UID"), unitId);
    data::Recordset rows;
    if (!command.execute(&rows))
        return false;
    QHash<quint64, Facts> all;
    addRows(rows, &all);
    const auto it = all.constFind(tenancyKey(tenantId, unitId));
    if (it == all.constEnd())
        return true;
    *facts = *it;
    if (found)
        *found = true;
    return true;
}

bool readAllFacts(data::Connection &connection, QHash<quint64, Facts> *facts)
{
    facts->clear();
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprRentPeriodsAll"));
    data::Recordset rows;
    if (!command.execute(&rows))
        return false;
    facts->reserve(rows.recordCount());
    addRows(rows, facts);
    return true;
}

bool Book::read(data::Connection &connection)
{
    return readAllFacts(connection, &facts) && table.load(connection);
}

DayRent Book::onDay(qint32 tenantId, qint32 unitId, const QDate &day) const
{
    const auto it = facts.constFind(tenancyKey(tenantId, unitId));
    return it == facts.constEnd() ? DayRent() : rentOnDay(*it, day, today, table);
}

DayRent Book::owedOnDay(qint32 tenantId, qint32 unitId, const QDate &day) const
{
    const auto it = facts.constFind(tenancyKey(tenantId, unitId));
    return it == facts.constEnd() ? DayRent() : rentOwedOnDay(*it, day, today, table);
}

MonthRent Book::forMonth(qint32 tenantId, qint32 unitId, int year, int month) const
{
    const auto it = facts.constFind(tenancyKey(tenantId, unitId));
    return it == facts.constEnd() ? MonthRent() : rentForMonth(*it, year, month, today, table);
}

}

Currency Return_TenantUnitRent(data::Connection &connection, qint32 tenantId, qint32 unitId, const QDate &day,
                               const MessengerStyle &style)
{
    if (tenantId == 0 || unitId == 0)
        return Currency();
    tenancyrent::Facts facts;
    ProratedTable table;
    if (!tenancyrent::readFacts(connection, tenantId, unitId, &facts) || (facts.marketRent && !table.load(connection))) {
        ErrorADO(connection, QStringLiteral("modGeneral.Return_TenantUnitRent"), style);
        return Currency();
    }
    return tenancyrent::rentOnDay(facts, day, QDate::currentDate(), table).rent;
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
