/*
 * Works out rent schedules, payment plans and tenancy status changes on rows held in memory, and
 * supplies the texts that explain a refusal. Callers pass the rows with a day and the prorating
 * table, and get back changed rows, rows to add or the reason an entry is refused. Two kinds of
 * blank date are kept apart: an invalid QDate is a cell not entered yet, while the empty date is a
 * blank that can be stored. An ID of 0 marks a row not stored yet. ProratedFrom marks a recorded
 * first month and holds the full monthly rent behind its reduced amount.
 */
#include "program/tenants/TenancyRules.h"

#include "program/properties/PropertyRules.h"

#include "common/AmountEntry.h"
#include "common/DateText.h"
#include "common/DisplayHelpers.h"
#include "common/ProratedRent.h"

namespace tenants {

bool isNoDate(const QDate &date)
{
    return DateText::isEmptyDate(date);
}

QDate storedDate(const QDate &date)
{
    return date.isValid() ? date : DateText::emptyDate();
}

int rowOfPeriod(const QVector<RentRow> &rows, qint32 periodId)
{
    // Rows still being entered share the ID 0, so it cannot identify one of them.
    if (periodId <= 0)
        return -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].ID == periodId)
            return i;
    return -1;
}

namespace {

std::optional<double> factorOf(const ProratedTable &table, const QDate &date, bool movingIn, const QDate &second)
{
    // A table without a factor for the day gives nullopt, so callers cannot mistake it for a
    // factor of zero.
    const ProrationFactor f = proratedFactor(table, date, movingIn, second);
    if (f.nullFactor)
        return std::nullopt;
    return f.factor;
}

}

std::optional<Currency> firstMonthRent(const ProratedTable &table, const QDate &start, Currency monthly)
{
    // The factor is asked for only to learn whether there is one. The amount comes from
    // proratedAmount, as in firstMonthPeriod, so a quoted first month and a recorded one agree.
    if (!factorOf(table, start, true, QDate()))
        return std::nullopt;
    return proratedAmount(table, start, true, monthly);
}

std::optional<Currency> firstMonthRentOf(const RentRow &first, Currency monthly, const ProratedTable &table)
{
    // A recorded first month answers with its own rent, even when monthly differs from the rent it
    // was prorated from.
    if (first.ProratedFrom)
        return first.Rent;
    return firstMonthRent(table, first.StartDate, monthly);
}

std::optional<Currency> lastMonthRent(const ProratedTable &table, const QDate &end, const QDate &start, Currency monthly)
{
    // A tenancy without an end has a last month's rent of zero, which differs from nullopt, the
    // answer when the table has no factor.
    if (isNoDate(end))
        return Currency();
    const std::optional<double> factor = factorOf(table, end, false, isNoDate(start) ? QDate() : start);
    if (!factor)
        return std::nullopt;
    // The product is taken at Currency::MaxPlaces, not in whole units as a first month's rent is.
    return monthly.times(*factor, Currency::MaxPlaces);
}

QVector<tenancyrent::Period> periodsOf(const QVector<RentRow> &rows)
{
    QVector<tenancyrent::Period> periods;
    periods.reserve(rows.size());
    for (const RentRow &r : rows)
        periods.append({r.ID, r.Rent, r.StartDate, r.EndDate, r.ProratedFrom});
    return periods;
}

namespace {

// A stored blank start counts as having begun before any date; a start not entered yet never
// counts.
bool startedBefore(const RentRow &r, const QDate &date)
{
    return r.StartDate.isValid() && (isNoDate(r.StartDate) || r.StartDate < date);
}

// The day before the first period (other than row skip) that starts after date; the empty
// date when none does.
QDate endBeforeNext(const QVector<RentRow> &rows, const QDate &date, int skip = -1)
{
    QDate next;
    // Keeps the earliest start strictly after date. With date 1 March and starts on 1 June and 1
    // September the result is 31 May; a period starting on 1 March itself is passed over.
    for (int i = 0; i < rows.size(); ++i)
        if (const RentRow &r = rows[i]; i != skip && r.StartDate.isValid() && !isNoDate(r.StartDate) && r.StartDate > date && (!next.isValid() || r.StartDate < next))
            next = r.StartDate;
    return next.isValid() ? next.addDays(-1) : DateText::emptyDate();
}

// The Rent of a recorded first month covers part of a month, so the full monthly rent is read from
// ProratedFrom where that is set.
Currency monthlyOf(const RentRow &r)
{
    return r.ProratedFrom.value_or(r.Rent);
}

}

// Closes each open period on the day before the next start: open periods from 1 January and 1 July
// become one ending 30 June and one still open. The last period has no later start and keeps its
// blank end.
void endOpenPeriods(QVector<RentRow> *rows)
{
    const QVector<RentRow> given = *rows;
    for (int i = 0; i < rows->size(); ++i) {
        RentRow &r = (*rows)[i];
        if (!r.StartDate.isValid() || !isNoDate(r.EndDate))
            continue;
        if (const QDate end = endBeforeNext(given, r.StartDate, i); !isNoDate(end))
            r.EndDate = end;
    }
}

// Rows are compared position by position, so the same periods in another order count as a changed
// schedule. Both lists must come in the same order.
bool sameSchedule(const QVector<RentRow> &read, const QVector<RentRow> &stored)
{
    if (read.size() != stored.size())
        return false;
    for (int i = 0; i < read.size(); ++i) {
        const RentRow &a = read[i];
        const RentRow &b = stored[i];
        if (a.ID != b.ID || a.Rent != b.Rent || a.StartDate != b.StartDate || a.EndDate != b.EndDate
            || a.ProratedFrom != b.ProratedFrom)
            return false;
    }
    return true;
}

bool beingEntered(const RentRow &row)
{
    return row.ID == 0;
}

bool startAndAmount(const QDate &start, Currency amount)
{
    return start.isValid() && !isNoDate(start) && AmountEntry::aboveZero(amount);
}

bool periodComplete(const RentRow &row)
{
    return startAndAmount(row.StartDate, row.Rent);
}

QVector<RentRow> storedPeriods(const QVector<RentRow> &rows)
{
    QVector<RentRow> stored;
    for (const RentRow &r : rows)
        if (!beingEntered(r))
            stored.append(r);
    return stored;
}

// Puts the rows still being entered behind the freshly stored ones, in their old order. skip is a
// position in rows, not in stored; a negative value leaves nothing out.
QVector<RentRow> storedThenEntered(const QVector<RentRow> &stored, const QVector<RentRow> &rows, int skip)
{
    QVector<RentRow> shown = stored;
    for (int i = 0; i < rows.size(); ++i)
        if (i != skip && beingEntered(rows[i]))
            shown.append(rows[i]);
    return shown;
}

RentRow withTypedCell(RentRow row, int cell, const QString &text, int dateFormat)
{
    if (cell == AmountCell) {
        // Text that gives no amount above zero leaves the previous rent in place.
        row.Rent = periodAmount(text).value_or(row.Rent);
        return row;
    }
    QDate date = typedDate(text, dateFormat).value_or(DateText::emptyDate());
    // In a row being entered, a blank or unreadable date goes back to invalid. As the empty date
    // it would count as filled in, and periodWithoutRent would no longer see an untouched row as
    // blank.
    if (beingEntered(row) && isNoDate(date))
        date = QDate();
    (cell == StartCell ? row.StartDate : row.EndDate) = date;
    return row;
}

// Divides a schedule between the unit left and the unit moved to. An open period from 1 January at
// 1000 with a move-in on 15 June stays until 14 June, and a new row at 1000 runs from 15 June
// without an end.
MoveSplit splitAtMoveIn(const QVector<RentRow> &rows, const QDate &moveIn)
{
    MoveSplit split;
    for (const RentRow &r : rows) {
        // Periods without an entered start and periods that ended before the move-in stay whole.
        // One that ends on the move-in day is still divided, and its last day moves.
        if (!r.StartDate.isValid() || (!isNoDate(r.EndDate) && r.EndDate < moveIn)) {
            split.staying.append(r);
            continue;
        }
        RentRow going = r;
        // The moving copy becomes a new row at the full monthly rent; the reduced first month
        // belongs to the old row.
        going.ID = 0;
        going.Rent = monthlyOf(r);
        going.ProratedFrom.reset();
        if (isNoDate(r.StartDate) || r.StartDate < moveIn) {
            RentRow kept = r;
            kept.EndDate = moveIn.addDays(-1);
            split.staying.append(kept);
            going.StartDate = moveIn;
        } else if (r.ProratedFrom) {
            split.staying.append(r);
        }
        split.moving.append(going);
    }
    return split;
}

// Sorts the plan rows into three lists: cut holds stored rows shortened to the day before the
// move-in, gone the IDs of rows that start on or after it, and moving the new copies of both. Rows
// that ended earlier appear in none of them, so they need no write.
PlanSplit splitPlanAtMoveIn(const QVector<PaymentRow> &rows, const QDate &moveIn)
{
    PlanSplit split;
    for (const PaymentRow &r : rows) {
        if (!isNoDate(r.EndDate) && r.EndDate < moveIn)
            continue;
        PaymentRow going = r;
        going.ID = 0;
        if (isNoDate(r.StartDate) || r.StartDate < moveIn) {
            PaymentRow kept = r;
            kept.EndDate = moveIn.addDays(-1);
            split.cut.append(kept);
            going.StartDate = moveIn;
        } else {
            split.gone.append(r.ID);
        }
        split.moving.append(going);
    }
    return split;
}

RentRow firstMonthPeriod(RentRow row, Currency monthly, const ProratedTable &table)
{
    const QDate start = row.StartDate;
    // Prorating needs a start after the 1st and an end on the last day of that same month. 16 to
    // 30 April is prorated; 1 to 30 April or 16 April to 31 May carries the full rent and loses
    // any first month mark.
    if (start.isValid() && !isNoDate(start) && start.day() > 1
        && row.EndDate == QDate(start.year(), start.month(), start.daysInMonth())) {
        row.Rent = proratedAmount(table, start, true, monthly);
        // The monthly rent is kept beside the reduced amount so that the month can be prorated
        // again when its start or the rent changes.
        row.ProratedFrom = monthly;
    } else {
        row.Rent = monthly;
        row.ProratedFrom.reset();
    }
    return row;
}

RentRow withMonthlyRent(RentRow row, Currency monthly, const ProratedTable &table)
{
    // Only a period already recorded as a first month is prorated again; another period takes the
    // monthly rent as it is, whatever day it starts.
    if (row.ProratedFrom)
        return firstMonthPeriod(row, monthly, table);
    row.Rent = monthly;
    return row;
}

// Tries four cases in order: a period that covers date, a schedule with nothing started before it,
// a schedule that ran earlier but has lapsed, and no schedule at all. Each case returns, so a
// later one relies on the earlier ones having failed.
TenancyStart tenancyStart(const QVector<RentRow> &given, const QDate &date, Currency rent, const ProratedTable &table)
{
    TenancyStart start;
    start.monthly = rent;
    QVector<RentRow> rows = given;
    // Open periods are closed first, on a copy, so that an older open period does not overlap a
    // later one when the rent of a day is looked up.
    endOpenPeriods(&rows);
    bool history = false;
    for (const RentRow &r : rows)
        history = history || startedBefore(r, date);
    tenancyrent::Facts facts;
    facts.periods = periodsOf(rows);
    const tenancyrent::DayRent covering = tenancyrent::rentOnDay(facts, date, date, table);
    if (!rows.isEmpty() && covering.periodId != 0) {
        // A period already covers the day: the schedule goes on as it is.
        start.continued = history;
        start.monthly = covering.monthly;
        return start;
    }
    if (!rows.isEmpty() && !history) {
        // Not started yet: the schedule starts on date.
        start.updateFirst = true;
        start.first = rows.first();
        start.first.StartDate = date;
        // The first row is left out of the search because its old start would otherwise limit it.
        // With starts on 1 July and 1 October and date 1 June it runs to 30 September, not to 30
        // June.
        start.first.EndDate = endBeforeNext(rows, date, 0);
        // The start and end have just changed, so a recorded first month is prorated again from
        // its monthly rent, or loses the mark if it no longer fits one month.
        if (start.first.ProratedFrom)
            start.first = firstMonthPeriod(start.first, *start.first.ProratedFrom, table);
        return start;
    }
    if (history) {
        // Current again: the schedule goes on at the amount in force the day before, or the
        // latest amount; an older amount never comes back.
        start.continued = true;
        const tenancyrent::DayRent before = tenancyrent::rentOnDay(facts, date.addDays(-1), date, table);
        const RentRow *latest = nullptr;
        // Equal starts are settled by the higher ID. history is true here, so at least one row
        // passes startedBefore and latest is set before it is read.
        for (const RentRow &r : rows)
            if (startedBefore(r, date)
                && (!latest || r.StartDate > latest->StartDate || (r.StartDate == latest->StartDate && r.ID > latest->ID)))
                latest = &r;
        start.monthly = before.inForce ? before.monthly : monthlyOf(*latest);
        // The new period stops before the next one already scheduled, and stays open if there is
        // none. The rent passed in plays no part in this case.
        start.added.append(RentRow{0, start.monthly, date, endBeforeNext(rows, date)});
        return start;
    }
    if (date.day() == 1) {
        start.added.append(RentRow{0, rent, date, DateText::emptyDate()});
        return start;
    }
    // The first month in whole units, as the first month's rent and an accepted offer's first
    // month are: one first month wherever it shows.
    const QDate next = date.addMonths(1);
    // addMonths shortens a day the next month lacks, so 31 January still leads to 1 February. A
    // start on 16 April gives a first month to 30 April and an open period from 1 May.
    const QDate firstOfNext(next.year(), next.month(), 1);
    start.added.append(firstMonthPeriod(RentRow{0, rent, date, firstOfNext.addDays(-1)}, rent, table));
    start.added.append(RentRow{0, rent, firstOfNext, DateText::emptyDate()});
    return start;
}

// Walks from the last row back, changing open periods and the first dated one that has not ended,
// then stops. With rows ending 31 December 2023, ending 31 December 2024 and open, on 1 June 2024
// it changes the third and then the second. The rows must be in date order.
QVector<Repriced> marketRentWalk(const QVector<RentRow> &rows, Currency marketRent, const ProratedTable &table,
                                 const QDate &today)
{
    QVector<Repriced> changes;
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0; --i) {
        const QDate end = rows[i].EndDate;
        if (!isNoDate(end) && end < today)
            continue;
        changes.append({i, withMonthlyRent(rows[i], marketRent, table)});
        if (!isNoDate(end))
            break;
    }
    return changes;
}

QVector<RentRow> repricedSchedule(const QVector<RentRow> &stored, const Repricing &repricing, const ProratedTable &table,
                                  const QDate &today, std::optional<Currency> *latest)
{
    QVector<RentRow> rows = stored;
    std::optional<Currency> written;
    if (repricing.kind == Repricing::MarketRent) {
        for (const Repriced &r : marketRentWalk(rows, repricing.rent, table, today)) {
            rows[r.row] = r.period;
            // The walk runs backwards, so the amount that remains is that of the lowest row
            // changed, the prorated one if that row is a first month.
            written = r.period.Rent;
        }
    } else if (rows.isEmpty()) {
        rows.append(RentRow{0, repricing.rent, today, DateText::emptyDate()});
        written = repricing.rent;
    } else {
        tenancyrent::Facts facts;
        facts.periods = periodsOf(rows);
        // Outside the market rent only the period covering today changes. If no stored period
        // covers it, the rows come back unchanged and latest receives nullopt.
        if (const int row = rowOfPeriod(rows, tenancyrent::rentOnDay(facts, today, today, table).periodId); row >= 0) {
            rows[row] = withMonthlyRent(rows[row], repricing.rent, table);
            written = rows[row].Rent;
        }
    }
    if (latest)
        *latest = written;
    return rows;
}

// The first rent follows only while the start lies ahead; from the start day on it is left alone.
bool firstRentFollowsRecalculation(const RentRow &first, const QDate &today)
{
    return first.StartDate.isValid() && !isNoDate(first.StartDate) && today < first.StartDate;
}

bool lastRentFollowsRecalculation(const RentRow &last, const QDate &today)
{
    if (isNoDate(last.EndDate) || !(today < last.EndDate))
        return false;
    // Counting months as year times 12 plus month makes the comparison work across years: December
    // 2024 is 24300 and January 2025 is 24301. An end on 31 January 2025 therefore still follows
    // on 31 December 2024, but no longer on 1 January.
    return today.year() * 12 + today.month() < last.EndDate.year() * 12 + last.EndDate.month();
}

std::optional<Currency> typedAmount(const QString &text)
{
    return Remove_Commas(text);
}

std::optional<QDate> typedDate(const QString &text, int dateFormat)
{
    return properties::parseEntryDate(text, dateFormat);
}

// Zero and negative amounts can be read but are turned away here. A caller that must tell an
// unreadable entry from one that is too small asks typedAmount as well.
std::optional<Currency> periodAmount(const QString &text)
{
    const std::optional<Currency> amount = typedAmount(text);
    if (!amount || !AmountEntry::aboveZero(*amount))
        return std::nullopt;
    return amount;
}

int periodWithoutRent(const QVector<RentRow> &rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        const RentRow &r = rows[i];
        // A row with nothing entered is not reported. Its dates must be invalid, so a stored row
        // with empty dates and no rent is still reported.
        const bool blank = r.Rent.isZero() && !r.StartDate.isValid() && !r.EndDate.isValid();
        if (!blank && !AmountEntry::aboveZero(r.Rent))
            return i;
    }
    return -1;
}

int periodWithoutStart(const QVector<RentRow> &rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        const RentRow &r = rows[i];
        // Only a start not entered yet is missing; a stored blank start passes.
        if (!r.StartDate.isValid() && (!r.Rent.isZero() || r.EndDate.isValid()))
            return i;
    }
    return -1;
}

DatesRefusal typedDatesRefusal(const QVector<RentRow> &rows, int row, int cell, const QDate &typed, RentRow *firstMonth)
{
    if (row < 0 || row >= rows.size() || cell == AmountCell || !typed.isValid() || isNoDate(typed))
        return DatesRefusal::None;
    const RentRow &r = rows[row];
    const QDate other = cell == StartCell ? r.EndDate : r.StartDate;
    // The comparison is strict, so a period may start and end on the same day.
    if (other.isValid() && !isNoDate(other) && (cell == StartCell ? other < typed : typed < other))
        return DatesRefusal::EndBeforeStart;
    if (cell != StartCell)
        return DatesRefusal::None;
    for (int i = 0; i < rows.size(); ++i) {
        const RentRow &f = rows[i];
        // The first month's own start day is allowed, its later days are not: with a first month
        // of 16 to 30 April, typing 20 or 30 April is refused while 16 April and 1 May pass.
        if (i == row || !f.ProratedFrom || !f.StartDate.isValid() || isNoDate(f.EndDate) || typed <= f.StartDate
            || typed > f.EndDate)
            continue;
        if (firstMonth)
            *firstMonth = f;
        return DatesRefusal::InsideFirstMonth;
    }
    return DatesRefusal::None;
}

UnfinishedPeriod unfinishedPeriod(const QVector<RentRow> &rows)
{
    const int withoutRent = periodWithoutRent(rows);
    const int withoutStart = periodWithoutStart(rows);
    // The upper row is reported first, and in a row lacking both the amount comes before the
    // start. When nothing is missing the result has row -1, so callers must test the row before
    // using the cell.
    if (withoutRent >= 0 && (withoutStart < 0 || withoutRent <= withoutStart))
        return {withoutRent, AmountCell};
    return {withoutStart, StartCell};
}

PaymentRow withPaymentType(PaymentRow row, qint32 paymentTypeId, const AutomaticTypes &types)
{
    row.PaymentType_ID = paymentTypeId;
    // An amount, pay day and dates apply to automatic types only, so changing to another type
    // clears them instead of leaving old values in the row.
    if (!types.isAutomatic(paymentTypeId)) {
        row.Amount = Currency();
        row.PayDay = 0;
        row.StartDate = DateText::emptyDate();
        row.EndDate = DateText::emptyDate();
    }
    return row;
}

bool beingEntered(const PaymentRow &row)
{
    return row.ID == 0;
}

bool planRowComplete(const PaymentRow &row, const AutomaticTypes &types)
{
    if (row.PaymentType_ID == 0)
        return false;
    // A type that is not automatic is complete by itself; an automatic one also needs a start and
    // an amount above zero.
    return !types.isAutomatic(row.PaymentType_ID) || startAndAmount(row.StartDate, row.Amount);
}

UnfinishedPlanRow unfinishedPlanRow(const QVector<PaymentRow> &rows, const AutomaticTypes &types)
{
    for (int i = 0; i < rows.size(); ++i) {
        const PaymentRow &p = rows[i];
        const bool amount = AmountEntry::aboveZero(p.Amount);
        // A row added and left without a type is not a plan row yet.
        const bool unfinished = beingEntered(p) ? p.PaymentType_ID != 0 && !planRowComplete(p, types)
                                                : types.isAutomatic(p.PaymentType_ID) && !amount;
        // The second value is true when the amount is missing; false leaves the start as the
        // missing part.
        if (unfinished)
            return {i, !amount};
    }
    return {};
}

NoticeInfo newNotice(qint32 tenantId, qint32 unitId, const QDate &today)
{
    NoticeInfo n;
    n.Tenant_ID = tenantId;
    n.Unit_ID = unitId;
    n.DateGiven = today;
    n.DateInEffect = DateText::emptyDate();
    return n;
}

bool noticeStorable(const NoticeInfo &notice)
{
    return notice.NoticeType_ID != 0 && notice.Unit_ID != 0;
}

namespace {

bool sameDay(const QDate &a, const QDate &b)
{
    // Two blank dates count as equal, and a blank one never equals a real date.
    return isNoDate(a) ? isNoDate(b) : a == b;
}

// One tenancy column: whether two records hold the same value in it, and its copy.
struct TenancyColumn
{
    bool (*same)(const TenantInfo &, const TenantInfo &);
    void (*copy)(TenantInfo &, const TenantInfo &);
};

// The field is a template argument, so the lambdas capture nothing and convert to the plain
// function pointers of TenancyColumn.
template <QDate TenantInfo::*field>
constexpr TenancyColumn dateColumn()
{
    return {[](const TenantInfo &a, const TenantInfo &b) { return sameDay(a.*field, b.*field); },
            [](TenantInfo &to, const TenantInfo &from) { to.*field = from.*field; }};
}

template <qint32 TenantInfo::*field>
constexpr TenancyColumn numberColumn()
{
    return {[](const TenantInfo &a, const TenantInfo &b) { return a.*field == b.*field; },
            [](TenantInfo &to, const TenantInfo &from) { to.*field = from.*field; }};
}

// Both the merge and withTenancyColumns go through this table, so a column added here takes part
// in both. The market rent flag is compared as zero or not zero, and the move-out detail without
// its outer spaces, so such differences are not taken for edits.
const TenancyColumn tenancyColumns[] = {
    dateColumn<&TenantInfo::TenDate>(),
    numberColumn<&TenantInfo::Status>(),
    dateColumn<&TenantInfo::StatusChange>(),
    {[](const TenantInfo &a, const TenantInfo &b) { return (a.IsMarketRent != 0) == (b.IsMarketRent != 0); },
     [](TenantInfo &to, const TenantInfo &from) { to.IsMarketRent = from.IsMarketRent; }},
    dateColumn<&TenantInfo::MoveIn>(),
    dateColumn<&TenantInfo::MoveOut>(),
    numberColumn<&TenantInfo::MOReason>(),
    {[](const TenantInfo &a, const TenantInfo &b) { return a.MODetail.trimmed() == b.MODetail.trimmed(); },
     [](TenantInfo &to, const TenantInfo &from) { to.MODetail = from.MODetail; }},
};

}

// Merges column by column against the values first read. For a column read as 1, wanted 1 and
// stored 2 gives 2, wanted 3 and stored 1 gives 3, and wanted 3 with stored 2 is refused. On a
// refusal merged is not written. Fields outside the table come from wanted.
bool mergeTenancyColumns(const TenantInfo &read, const TenantInfo &wanted, const TenantInfo &stored, TenantInfo *merged)
{
    TenantInfo result = wanted;
    for (const TenancyColumn &column : tenancyColumns) {
        if (column.same(wanted, read))
            column.copy(result, stored);
        else if (!column.same(stored, read) && !column.same(stored, wanted))
            return false;
    }
    *merged = result;
    return true;
}

TenantInfo withTenancyColumns(TenantInfo info, const TenantInfo &from)
{
    for (const TenancyColumn &column : tenancyColumns)
        column.copy(info, from);
    return info;
}

TransitionWrites transitionWrites(StatusAction action)
{
    TransitionWrites w;
    switch (action) {
    case StatusAction::ToCurrent:
        w.startSchedule = true;
        w.unitMustBeFree = true;
        break;
    case StatusAction::ToPast:
        w.tenantRows = true;
        w.vacateUnit = true;
        break;
    case StatusAction::ToFuture:
        w.tenantRows = true;
        break;
    case StatusAction::ToCancelled:
        w.tenantRows = true;
        w.vacateUnit = true;
        w.returnApplicant = true;
        break;
    // Actions without a case, ToNotice among them, set no flag here.
    default:
        break;
    }
    return w;
}

bool comesToHoldUnit(int from, int to)
{
    if (from == to)
        return false;
    // Going from Current to Notice does not count, because the tenant holds the unit already;
    // going to Notice from a future tenancy does.
    return to == Current || (to == Notice && from != Current);
}

qint32 returnedApplicantStatus(qint32 offersMade)
{
    return offersMade == 3 ? 3 : 0;
}

namespace texts {

const QString ConfirmDeleteTitle = QStringLiteral("Confirm Delete");
const QString InvalidInputTitle = QStringLiteral("Invalid Input");
const QString PastPeriodTitle = QStringLiteral("Market Rent");

QString confirmDelete(const QString &kind)
{
    return QStringLiteral("Are you sure that you want to delete\nthe selected %1 record?").arg(kind);
}

QString planAmountRefused()
{
    return AmountEntry::notAboveZeroText(QStringLiteral("payment plan's Amount"));
}

namespace {

// The owner is passed with its possessive ending, so plans and rent periods share one sentence.
QString startMissing(const QString &owner)
{
    return QStringLiteral("The %1 Start Date must be entered.\r\nPlease enter the date.").arg(owner);
}

}

QString planStartMissing()
{
    return startMissing(QStringLiteral("payment plan's"));
}


QString pastPeriodNotStored()
{
    return QStringLiteral("The tenancy pays the market rent: the amount of a period that has ended is not "
                          "changed.\nThe stored amount is shown again.");
}

QString periodAmountRefused()
{
    return AmountEntry::notAboveZeroText(QStringLiteral("rent period's Amount"));
}

QString endBeforeStart()
{
    return QStringLiteral("The Responsibility Date must be on or after the Start Date.");
}

const QString FirstMonthTitle = QStringLiteral("First Month");

QString firstMonthProratedAgain(const QString &start, const QString &monthly, const QString &rent, const QString &typed)
{
    return QStringLiteral("The first month from %1 is prorated again from the monthly rent of %2: %3 replaces the %4 "
                          "entered.\r\nType the first month's amount again to change it.")
        .arg(start, monthly, rent, typed);
}

QString firstMonthInWholeUnits()
{
    return QStringLiteral("The first month's rent is kept in whole units.\r\nPlease re-enter the amount.");
}

QString startInsideFirstMonth(const QString &from, const QString &to, const QString &next)
{
    return QStringLiteral("The first month's rent pays every day from %1 to %2.\r\nA new rent can start on %3 at the earliest.")
        .arg(from, to, next);
}

QString recalculatedRentRefused(Currency proposed)
{
    return QStringLiteral("The recalculated rent is %1.\r\nA rent of 0.00 or less is not put into the rent schedule.")
        .arg(proposed.toCurrencyString());
}

QString periodStartMissing()
{
    return startMissing(QStringLiteral("rent period's"));
}

QString unitHeld(const QString &tenantNumber, const QString &firstName, const QString &lastName, int wanted)
{
    // One arg call fills the four places in a single pass, so a percent sign and digit inside a
    // name are not taken for a place. A wanted status other than Notice reads as becoming current.
    return QStringLiteral("The unit is let to %1 %2 %3 meanwhile.\r\nThis tenancy cannot %4.")
        .arg(tenantNumber, firstName, lastName,
             wanted == Notice ? QStringLiteral("be put on notice") : QStringLiteral("become current"));
}

const QString ScheduleChangedTitle = QStringLiteral("Rent Schedule Changed");

QString scheduleChanged()
{
    return QStringLiteral("The rent schedule was changed at another workstation");
}

const QString TenancyChangedTitle = QStringLiteral("Tenancy Changed");

QString tenancyChanged()
{
    return QStringLiteral("The tenancy was changed at another workstation.\r\nIt is shown as stored; the other "
                          "changes on this screen are kept for the next save.");
}

QString unitNotFound()
{
    return QStringLiteral("The unit of this tenancy could not be found. The rent was not recalculated.");
}

// The title is written on each path, so it must not be null. An empty return value means the
// action has no question to ask.
QString statusQuestion(StatusAction action, QString *title)
{
    const QString change = QStringLiteral("Are you sure that you want to change this Tenant\nto a %1 Tenant?");
    switch (action) {
    case StatusAction::ToCurrent:
        *title = QStringLiteral("Change to Current");
        return change.arg(QStringLiteral("current"));
    case StatusAction::ToPast:
        *title = QStringLiteral("Change to Past");
        return change.arg(QStringLiteral("past"));
    case StatusAction::ToNotice:
        *title = QStringLiteral("Change to Notice");
        return change.arg(QStringLiteral("notice"));
    case StatusAction::ToFuture:
        *title = QStringLiteral("Change to Future");
        return change.arg(QStringLiteral("future"));
    case StatusAction::ToCancelled:
        *title = QStringLiteral("Cancel Tenant");
        return QStringLiteral("Are you sure that you want to cancel this Tenant\nand return them to an Applicant?");
    default:
        title->clear();
        return QString();
    }
}

}

}
