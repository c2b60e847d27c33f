/*
 * Decides what rent a tenancy owes on a day or for a month, and reads the facts this rests on. The
 * calculations work on Facts held in memory: stays are clipped to the month as spans, spans are
 * cut where the rent can change, each piece is priced by rentOnDay, and share turns the pieces
 * into amounts. The readers fill a hash by tenancyKey, tenancies first, then periods and earlier
 * stays attached to them. Book holds every tenancy and the prorating table together and must be
 * read before it is asked.
 */
#include "common/TenantRent.h"

#include "common/AmountEntry.h"
#include "common/CurrentError.h"
#include "common/DateText.h"
#include "common/Messengers.h"
#include "common/ProratedRent.h"
#include "platform/data/Command.h"
#include "platform/data/Recordset.h"

#include <QVarLengthArray>

#include <algorithm>

namespace tenancyrent {

namespace {

// Null and the empty date both mean that no end was set.
bool isOpenEnd(const QDate &end)
{
    return !end.isValid() || DateText::isEmptyDate(end);
}

// Both ends belong to the period. A Null start covers no day at all, while an empty-date start
// reaches back without limit, which is why periodOf keeps the two apart.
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

// Whether a date stands for a day: Null and the empty date do not.
bool isDay(const QDate &date)
{
    return !isEmptyMoveDate(date);
}

// One stay's days: from its move-in to its move-out; a Past one without a move-out until the
// day before it was made Past, a Cancelled one none. False when it holds no day at all.
bool stayDays(const QDate &moveIn, const QDate &moveOut, int status, const QDate &madePast, QDate *from, QDate *to)
{
    constexpr int Past = 1, Cancelled = 4;
    *from = isDay(moveIn) ? moveIn : QDate();
    if (status == Cancelled)
        return false;
    if (isDay(moveOut))
        *to = moveOut;
    else if (status == Past)
        *to = isDay(madePast) ? madePast.addDays(-1) : QDate();
    else
        *to = QDate();
    // A null *to is a good answer for a stay still running, but a Past stay whose end cannot be
    // told holds no day.
    return status != Past || to->isValid();
}

// The stretches of first..last the tenancy holds its unit, in day order.
struct Span
{
    QDate from;
    QDate to;
};
// Held in place: a run asks for every tenancy's spans, nearly always one or two.
using Spans = QVarLengthArray<Span, 4>;
Spans heldSpans(const Facts &facts, const QDate &first, const QDate &last)
{
    Spans spans;
    const auto add = [&](const QDate &moveIn, const QDate &moveOut, int status, const QDate &madePast) {
        QDate in, out;
        if (!stayDays(moveIn, moveOut, status, madePast, &in, &out))
            return;
        // Clips the stay to the window: for March, a stay from 10 March without an end becomes 10
        // to 31 March.
        const QDate from = in.isValid() && in > first ? in : first;
        const QDate to = out.isValid() && out < last ? out : last;
        // A stay wholly outside the window ends up with from after to and is dropped.
        if (from <= to)
            spans.append({from, to});
    };
    constexpr int Past = 1;
    // Earlier stays are over by definition, so they go through the Past rule: without a move-out
    // they end the day before they were made Past.
    for (const Stay &s : facts.earlier)
        add(s.moveIn, s.moveOut, Past, s.madePast);
    add(facts.moveIn, facts.moveOut, facts.status, facts.madePast);
    // The merge below compares each span with the last one only, which needs them in order of
    // their first day.
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.from < b.from; });
    // A day is held once, however the stays were recorded.
    Spans merged;
    for (const Span &sp : spans) {
        // Adjoining spans are joined as well as overlapping ones: 1 to 10 and 11 to 31 become 1 to
        // 31, so the month is charged whole and not as two prorated parts. The larger end is kept
        // because a later stay may lie inside an earlier one.
        if (!merged.isEmpty() && sp.from <= merged.last().to.addDays(1))
            merged.last().to = std::max(merged.last().to, sp.to);
        else
            merged.append(sp);
    }
    return merged;
}

// Prices one stretch of the month first..last. The order of the tests matters, as each later one
// relies on the earlier ones having failed.
Currency share(const Stretch &s, const QDate &first, const QDate &last, const ProratedTable &table)
{
    const DayRent &r = s.rent;
    // The period's rent is already the prorated amount for its first month, so it is taken as it
    // is; prorating it again would charge too little.
    if (r.firstMonthFrom.isValid() && s.from == r.firstMonthFrom && s.to == last)
        return r.rent;
    if (s.from == first && s.to == last)
        return r.monthly;
    // Held from the first but not to the last day: the move-out factor of the day it ends.
    if (s.from == first)
        return proratedAmount(table, s.to, false, r.monthly);
    // Begun after the first and held to the last day: the move-in factor of the day it begins.
    if (s.to == last)
        return proratedAmount(table, s.from, true, r.monthly);
    // Neither end touches the month's ends, so the start goes in as second date and the length
    // counts: 10 to 14 March looks up day 5 in the move-out column.
    return proratedAmount(table, s.to, false, r.monthly, s.from);
}

}

// Gives the rent terms for a day without asking whether the unit is held then; owesOn answers
// that. The result carries the rent to charge, the full monthly rent used for prorating, and
// whether both are in force.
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
    // Where periods overlap, the one with the lowest id wins, whatever order the rows came in.
    const Period *found = nullptr;
    for (const Period &p : facts.periods)
        if (covers(p, day) && (!found || p.id < found->id))
            found = &p;
    // Once a tenancy has any period, a day outside all of them does not fall back on its own rent.
    if (!found)
        return result;
    result.periodId = found->id;
    result.rent = found->rent;
    // ProratedFrom holds the full monthly rent behind a prorated first month; without it the
    // period's rent is itself the monthly one.
    result.monthly = found->proratedFrom.value_or(found->rent);
    // Marks the day from which share may take the period's rent unprorated.
    if (found->proratedFrom)
        result.firstMonthFrom = found->start;
    // A market-rent period that is open or ends today or later follows the unit's present market
    // rent, and a prorated first month is worked out anew from it. One that ended before today
    // keeps the rent stored with it.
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
    // A window of a single day: any span left in it means the day is held.
    return !heldSpans(facts, day, day).isEmpty();
}

namespace {

// The first day of the month the tenancy holds its unit; null when it holds none.
QDate firstHeldDay(const Facts &facts, int year, int month)
{
    const QDate first(year, month, 1);
    const Spans spans = heldSpans(facts, first, lastOfMonth(first));
    // Spans come back in day order, so the first one starts on the first day held.
    return spans.isEmpty() ? QDate() : spans.first().from;
}

// A tenant's tenancies, each with its facts; nearly always one.
using Tenancies = QVarLengthArray<std::pair<quint64, const Facts *>, 4>;

// Ranks the tenancy among the tenant's others by first day held in the month, counting from 1; 0
// means it holds none. With unit 3 held 1 to 14 March and unit 8 from 15 March, unit 3 is first
// and unit 8 second, which gives unit 8 the "-2" rent number.
int placeAmong(const Tenancies &tenancies, quint64 self, int year, int month)
{
    QDate own;
    for (const auto &t : tenancies)
        if (t.first == self)
            own = firstHeldDay(*t.second, year, month);
    if (!own.isValid())
        return 0;
    // Two tenancies first held on one day (a day each stay records) go by their units.
    int place = 1;
    for (const auto &t : tenancies) {
        if (t.first == self)
            continue;
        const QDate other = firstHeldDay(*t.second, year, month);
        // Days are clipped to the month, so two tenancies both running since before it tie on the
        // 1st; the keys then share the tenant half and the unit decides.
        if (other.isValid() && (other < own || (other == own && t.first < self)))
            ++place;
    }
    return place;
}

}

qint32 unitHeldOn(const QHash<quint64, Facts> &tenancies, qint32 tenantId, const QDate &day)
{
    qint32 unit = 0;
    const Facts *held = nullptr;
    for (auto it = tenancies.constBegin(); it != tenancies.constEnd(); ++it) {
        if (static_cast<qint32>(it.key() >> 32) != tenantId || !owesOn(*it, day))
            continue;
        const qint32 unitId = static_cast<qint32>(it.key() & 0xffffffffu);
        // The latest move-in wins when several units are held that day, then the higher unit id.
        // The full tie-break is needed because a hash is walked in no fixed order.
        if (!held || it->moveIn > held->moveIn || (it->moveIn == held->moveIn && unitId > unit)) {
            held = &*it;
            unit = unitId;
        }
    }
    return unit;
}

// Walks the whole hash for the tenant's tenancies at every call; Book::placeInMonth keeps an index
// for repeated use.
int placeInMonth(const QHash<quint64, Facts> &tenancies, qint32 tenantId, qint32 unitId, int year, int month)
{
    Tenancies own;
    for (auto it = tenancies.constBegin(); it != tenancies.constEnd(); ++it)
        if (static_cast<qint32>(it.key() >> 32) == tenantId)
            own.append({it.key(), &it.value()});
    return placeAmong(own, tenancyKey(tenantId, unitId), year, month);
}

DayRent rentOwedOnDay(const Facts &facts, const QDate &day, const QDate &today, const ProratedTable &table)
{
    // A day the unit is not held gives the default DayRent, even when a period covers it.
    return owesOn(facts, day) ? rentOnDay(facts, day, today, table) : DayRent();
}

Currency shownRent(const Facts &facts, const QDate &day, const QDate &today, const ProratedTable &table)
{
    // Before its move-in a tenancy shows what its first day held will be charged.
    const DayRent r = rentOnDay(facts, isDay(facts.moveIn) && day < facts.moveIn ? facts.moveIn : day, today, table);
    // With no rent in force the unit's market rent is shown, so the screen value alone does not
    // prove that a rent was agreed.
    return r.inForce ? r.rent : facts.unitMarketRent;
}

// Adds up the month's rent over the days held. Returns early with the default state when none is
// held, and with NoRentInForce and the day concerned when any held stretch has no rent; no partial
// amount is given then.
MonthRent rentForMonth(const Facts &facts, int year, int month, const QDate &today, const ProratedTable &table)
{
    MonthRent result;
    const QDate first(year, month, 1);
    const QDate last = lastOfMonth(first);
    const Spans spans = heldSpans(facts, first, last);
    if (spans.isEmpty())
        return result;
    QVarLengthArray<Stretch, 4> stretches;
    for (const Span &span : spans) {
        const QDate from = span.from, to = span.to;
        // The rent in force changes only where a period starts or ends.
        QVarLengthArray<QDate, 4> changes{from};
        for (const Period &p : facts.periods) {
            if (p.start.isValid() && p.start > from && p.start <= to)
                changes.append(p.start);
            // The day after an end opens a new piece. Requiring the end to lie before the span's
            // last day keeps that day inside the span.
            if (!isOpenEnd(p.end) && p.end >= from && p.end < to)
                changes.append(p.end.addDays(1));
        }
        std::sort(changes.begin(), changes.end());
        // A period ending on the 14th and one starting on the 15th both add the 15th. Left in
        // twice, it would make a piece that ends the day before it starts.
        changes.erase(std::unique(changes.begin(), changes.end()), changes.end());
        bool spanStart = true;
        for (int i = 0; i < changes.size(); ++i) {
            const QDate day = changes[i];
            const DayRent r = rentOnDay(facts, day, today, table);
            if (!r.inForce) {
                result.state = MonthRent::NoRentInForce;
                result.missingDay = day;
                return result;
            }
            // A piece runs to the day before the next change, the last one to the end of the span.
            const QDate until = i + 1 < changes.size() ? changes[i + 1].addDays(-1) : to;
            // A change may belong to an overlapping period that does not win, leaving the rent as
            // it was. Such pieces are rejoined, since prorating them apart could give another sum
            // than the whole. Pieces are not joined across spans, where days not held lie between.
            if (!spanStart && stretches.last().rent.periodId == r.periodId && stretches.last().rent.rent == r.rent)
                stretches.last().to = until;
            else
                stretches.append({day, until, r});
            spanStart = false;
        }
    }
    result.state = MonthRent::Owed;
    result.firstDay = spans.first().from;
    result.lastDay = spans.last().to;
    // Pieces are priced one by one: with a change on the 15th, the first takes the move-out factor
    // of day 14 and the second the move-in factor of day 15, each rounded before the sum.
    for (const Stretch &s : stretches)
        result.amount += share(s, first, last, table);
    return result;
}

QString noRentInForceText(const QString &tenant, const QString &date)
{
    return QStringLiteral("No rent in force for %1 on %2").arg(tenant, date);
}

// Puts the tenant in the upper 32 bits and the unit in the lower: tenant 5 and unit 7 give
// 21474836487. Unit ids pass through quint32 so that a negative one cannot spill its sign into the
// tenant half. Code that takes a key apart shifts by the same 32 bits.
quint64 tenancyKey(qint32 tenantId, qint32 unitId)
{
    return (static_cast<quint64>(static_cast<quint32>(tenantId)) << 32) | static_cast<quint32>(unitId);
}

// Shared by the procedures that take a tenant and a unit. Failures are left on the connection for
// the caller to report.
bool readTenancyRows(data::Connection &connection, const QString &procedure, qint32 tenantId, qint32 unitId,
                     data::Recordset *rows)
{
    data::Command command(connection);
    command.setProcedure(procedure);
    command.appendInteger(QStringLiteral("TID"), tenantId);
    command.appendInteger(QStringLiteral("UID"), unitId);
    return command.execute(rows);
}

namespace {

// Where a set's period columns stand; -1 for a set without them.
struct PeriodColumns
{
    explicit PeriodColumns(const data::Recordset &rows)
        : id(rows.indexOf(QStringLiteral("Period_ID"))), rent(rows.indexOf(QStringLiteral("PeriodRent"))),
          start(rows.indexOf(QStringLiteral("StartDate"))), end(rows.indexOf(QStringLiteral("EndDate"))),
          proratedFrom(rows.indexOf(QStringLiteral("ProratedFrom")))
    {
    }
    int id, rent, start, end, proratedFrom;
};

// The period on the current row.
Period periodOf(const data::Recordset &rows, const PeriodColumns &c)
{
    // The data layer reads the empty date as no date; a start must keep the difference.
    const data::Field from = rows.field(c.start);
    const QDate fromDate = from.isNull() ? QDate() : from.toDate();
    const data::Field monthly = rows.field(c.proratedFrom);
    // A start that is not Null yet reads as no valid date is the empty date, and is stored as such
    // so that covers treats it as unlimited. The end needs no such care, as both forms count as
    // open.
    return {rows.field(c.id).toInt(), rows.field(c.rent).toCurrency(),
            from.isNull() || fromDate.isValid() ? fromDate : DateText::emptyDate(), rows.field(c.end).toDate(),
            monthly.isNull() ? std::nullopt : std::optional<Currency>(monthly.toCurrency())};
}

// The rows of sprRentPeriods, a tenancy's row with one of its periods each, and of
// sprRentTenanciesAll, a tenancy's row alone.
void addRows(data::Recordset &rows, QHash<quint64, Facts> *facts)
{
    const int tenant = rows.indexOf(QStringLiteral("Tenant_ID")), unit = rows.indexOf(QStringLiteral("Unit_ID"));
    const int own = rows.indexOf(QStringLiteral("TenancyRent")), moveIn = rows.indexOf(QStringLiteral("MoveIn"));
    const int moveOut = rows.indexOf(QStringLiteral("MoveOut")), market = rows.indexOf(QStringLiteral("IsMarketRent"));
    const int unitRent = rows.indexOf(QStringLiteral("MarketRent"));
    const int status = rows.indexOf(QStringLiteral("Status")), madePast = rows.indexOf(QStringLiteral("StatusChange"));
    const PeriodColumns period(rows);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const quint64 key = tenancyKey(rows.field(tenant).toInt(), rows.field(unit).toInt());
        auto it = facts->find(key);
        // A tenancy repeats its own columns on each of its period rows, so they are taken from the
        // first row and later rows only add a period.
        if (it == facts->end()) {
            Facts f;
            f.ownRent = rows.field(own).toCurrency();
            f.moveIn = rows.field(moveIn).toDate();
            f.moveOut = rows.field(moveOut).toDate();
            f.marketRent = rows.field(market).toInt() != 0;
            f.unitMarketRent = rows.field(unitRent).toCurrency();
            f.status = rows.field(status).toInt();
            f.madePast = rows.field(madePast).toDate();
            it = facts->insert(key, f);
        }
        // A tenancy without a schedule has no period columns or a Null id. Adding an empty period
        // for it would stop rentOnDay from using the tenancy's own rent.
        if (period.id >= 0 && !rows.field(period.id).isNull())
            it->periods.append(periodOf(rows, period));
    }
}

// The rows of sprRentPeriodsAll: each period of the tenancies read, in their order.
void addPeriods(data::Recordset &rows, QHash<quint64, Facts> *facts)
{
    const int tenant = rows.indexOf(QStringLiteral("Tenant_ID")), unit = rows.indexOf(QStringLiteral("Unit_ID"));
    const PeriodColumns period(rows);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const auto it = facts->find(tenancyKey(rows.field(tenant).toInt(), rows.field(unit).toInt()));
        // Only tenancies already in the hash receive periods, so addRows must have run first.
        if (it != facts->end())
            it->periods.append(periodOf(rows, period));
    }
}

// The earlier stays of the tenancies read: one tenancy, a tenant's (unit 0) or all (tenant 0).
bool addStays(data::Connection &connection, qint32 tenantId, qint32 unitId, QHash<quint64, Facts> *facts)
{
    data::Recordset rows;
    if (!readTenancyRows(connection, QStringLiteral("sprTenancyStays"), tenantId, unitId, &rows))
        return false;
    const int tenant = rows.indexOf(QStringLiteral("Tenant_ID")), unit = rows.indexOf(QStringLiteral("Unit_ID"));
    const int moveIn = rows.indexOf(QStringLiteral("MoveIn")), moveOut = rows.indexOf(QStringLiteral("MoveOut"));
    const int madePast = rows.indexOf(QStringLiteral("StatusChange"));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const auto it = facts->find(tenancyKey(rows.field(tenant).toInt(), rows.field(unit).toInt()));
        // Stays are attached to tenancies already read and never create one.
        if (it != facts->end())
            it->earlier.append({rows.field(moveIn).toDate(), rows.field(moveOut).toDate(), rows.field(madePast).toDate()});
    }
    return true;
}

// The facts of one tenancy, or of every tenancy of a tenant (unit 0).
bool readTenancies(data::Connection &connection, qint32 tenantId, qint32 unitId, QHash<quint64, Facts> *facts)
{
    facts->clear();
    data::Recordset rows;
    if (!readTenancyRows(connection, QStringLiteral("sprRentPeriods"), tenantId, unitId, &rows))
        return false;
    addRows(rows, facts);
    return addStays(connection, tenantId, unitId, facts);
}

}

bool readTenantFacts(data::Connection &connection, qint32 tenantId, QHash<quint64, Facts> *facts)
{
    return readTenancies(connection, tenantId, 0, facts);
}

// False means the read failed. A tenancy that does not exist gives true with default facts, and
// only *found tells it from a real one.
bool readFacts(data::Connection &connection, qint32 tenantId, qint32 unitId, Facts *facts, bool *found)
{
    *facts = Facts();
    if (found)
        *found = false;
    QHash<quint64, Facts> all;
    if (!readTenancies(connection, tenantId, unitId, &all))
        return false;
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
    // The tenancies and their periods apart: most tenancies have no schedule, and a row each
    // with empty period columns costs more to read than a second statement.
    data::Command tenancies(connection);
    tenancies.setProcedure(QStringLiteral("sprRentTenanciesAll"));
    data::Recordset rows;
    if (!tenancies.execute(&rows))
        return false;
    // Makes room for all tenancies at once, so the hash need not grow while rows are added.
    facts->reserve(rows.recordCount());
    addRows(rows, facts);
    data::Command periods(connection);
    periods.setProcedure(QStringLiteral("sprRentPeriodsAll"));
    // The record set is reused, which is possible only because addRows has finished with the
    // tenancies. A failure here or below leaves the tenancies in *facts without all their periods
    // or stays, so the result must not be used.
    if (!periods.execute(&rows))
        return false;
    addPeriods(rows, facts);
    return addStays(connection, 0, 0, facts);
}

bool Book::read(data::Connection &connection)
{
    // The index lists keys of the facts about to be replaced; kept, it would lead placeInMonth to
    // tenancies no longer there.
    m_tenanciesOf.clear();
    return readAllFacts(connection, &facts) && table.load(connection);
}

// Gives the terms for the day whether or not the unit is held; owedOnDay adds that test. Both
// answer an unknown tenancy with the default DayRent.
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

int Book::placeInMonth(qint32 tenantId, qint32 unitId, int year, int month) const
{
    // The index from tenant to keys is built at the first call after a read, sparing each later
    // call a walk through all tenancies.
    if (m_tenanciesOf.isEmpty())
        for (auto it = facts.constBegin(); it != facts.constEnd(); ++it)
            m_tenanciesOf[static_cast<qint32>(it.key() >> 32)].append(it.key());
    Tenancies own;
    const auto keys = m_tenanciesOf.constFind(tenantId);
    if (keys != m_tenanciesOf.constEnd())
        for (const quint64 key : *keys)
            own.append({key, &facts.constFind(key).value()});
    return placeAmong(own, tenancyKey(tenantId, unitId), year, month);
}

}

Currency Return_TenantUnitRent(data::Connection &connection, qint32 tenantId, qint32 unitId, const QDate &day,
                               const MessengerStyle &style)
{
    // The readers take unit 0 as every tenancy of the tenant, so an id of 0 must not reach them.
    if (tenantId == 0 || unitId == 0)
        return Currency();
    tenancyrent::Facts facts;
    ProratedTable table;
    // rentOnDay prorates only for market-rent tenancies, so the table is loaded for those alone.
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
    // No row counts as a sum of 0, not as a failure, and nothing is reported.
    if (rows.isEmpty())
        return Currency();
    rows.moveFirst();
    return rows.field(QStringLiteral("RentDetSum")).toCurrency();
}
