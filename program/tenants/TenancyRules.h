#pragma once

#include "program/tenants/TenantScreenRules.h"

#include "common/TenantRent.h"
#include "platform/types/Currency.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

class ProratedTable;

// The money side of a tenancy apart from its widgets: the rent schedule, the first and last
// month's rent, the payment plan, notices and what a status change writes. Reads nothing.
namespace tenants {

// One period of the rent schedule. A null start or end stands for a Null column; the empty
// date (12/31/1899) is "no date". A period holding a prorated first month keeps the monthly
// rent it was prorated from.
struct RentRow
{
    qint32 ID = 0;
    Currency Rent;
    QDate StartDate;
    QDate EndDate;
    std::optional<Currency> ProratedFrom = std::nullopt;
};

// The schedule grids' cells: a period's amount, start and end.
enum RentCell : int { AmountCell = 0, StartCell = 1, EndCell = 2 };

bool isNoDate(const QDate &date);
// The stored form of a date: the empty date for a null one, never Null.
QDate storedDate(const QDate &date);

// The position of the schedule period with the key, -1 when the schedule has none.
int rowOfPeriod(const QVector<RentRow> &rows, qint32 periodId);

// The first month's rent of a schedule starting on start: prorated by the start day and
// rounded to whole units. Nothing when the table's factor is Null.
std::optional<Currency> firstMonthRent(const ProratedTable &table, const QDate &start, Currency monthly);
// The first month's rent of a schedule's first period: a recorded first month is its own
// amount; any other period pays the monthly rent prorated by its start day (whole units).
std::optional<Currency> firstMonthRentOf(const RentRow &first, Currency monthly, const ProratedTable &table);
// The last month's rent of a period ending on end, as computed; 0 without an end date. A
// period within one month counts its own days. Nothing when the table's factor is Null.
std::optional<Currency> lastMonthRent(const ProratedTable &table, const QDate &end, const QDate &start, Currency monthly);

// The schedule as periods of the rent definition.
QVector<tenancyrent::Period> periodsOf(const QVector<RentRow> &rows);

// What every schedule writer does before it writes: an open period that a later period follows
// ends the day before the earliest later start, so a tenancy never has two open periods.
void endOpenPeriods(QVector<RentRow> *rows);

// Whether the stored periods are still the ones read: the same periods, none added or taken
// away, with the same amounts and dates.
bool sameSchedule(const QVector<RentRow> &read, const QVector<RentRow> &stored);

// A period without a key is being entered on a grid: it is not stored and counts for nothing
// until it has a start and an amount above 0.00. A grid shows the stored periods first, then
// those being entered.
bool beingEntered(const RentRow &row);
bool periodComplete(const RentRow &row);
// What makes a period, or a plan row paid automatically, count: a start and an amount above 0.00.
bool startAndAmount(const QDate &start, Currency amount);
QVector<RentRow> storedPeriods(const QVector<RentRow> &rows);
// A grid's rows after a write: the schedule as stored, then the periods of rows still being
// entered (but the row skipped).
QVector<RentRow> storedThenEntered(const QVector<RentRow> &stored, const QVector<RentRow> &rows, int skip = -1);
// The period with a cell typed into it; text that is no amount above 0.00 keeps the amount,
// text that is no date gives the empty date, which a period being entered takes as no start
// or end yet.
RentRow withTypedCell(RentRow row, int cell, const QString &text, int dateFormat);

// The schedule of a tenancy moving to another unit on moveIn: periods that end before it stay,
// periods from it on go, and a period covering it is cut there, its days from the move-in going
// as a monthly rent. A first month recorded for the unit left stays; its days from the move-in
// go as a monthly rent.
struct MoveSplit
{
    QVector<RentRow> staying;   // with their keys, a cut period ending the day before the move-in
    QVector<RentRow> moving;    // without keys, in the order entered
};
MoveSplit splitAtMoveIn(const QVector<RentRow> &rows, const QDate &moveIn);

// A period of a first month, written with the monthly rent it starts from: from a day after
// the 1st to that month's last day it holds the month's prorated share (whole units) and
// keeps the monthly rent; otherwise it is the monthly rent itself.
RentRow firstMonthPeriod(RentRow row, Currency monthly, const ProratedTable &table);
// A period given a new monthly rent: a first month is prorated again from it.
RentRow withMonthlyRent(RentRow row, Currency monthly, const ProratedTable &table);

// How the schedule starts when the tenancy becomes current on date.
struct TenancyStart
{
    bool updateFirst = false;   // the first existing period is moved to start on date
    RentRow first;              // its new dates (updateFirst), with its ID and rent
    QVector<RentRow> added;     // periods to add, in order
    Currency monthly;           // the monthly rent the tenancy goes on at
    bool continued = false;     // the schedule had started: the tenancy goes on from date
};
// Worked out on the schedule with its open periods ended (endOpenPeriods), as its writer
// stores it first. A period that covers date goes on unchanged. A schedule that has not
// started yet starts on date: its first period moves there and ends the day before the next
// one starts (open when none does); a first month moved is prorated again from its monthly
// rent. A schedule that has started, with no period covering date, gets a period from date at
// the monthly amount in force the day before (the latest amount when none was), ending the
// day before a later period: an older amount never comes back. An empty schedule gets one
// open period from the 1st, or a prorated first month to the month's end and an open period
// from the next month.
TenancyStart tenancyStart(const QVector<RentRow> &rows, const QDate &date, Currency rent, const ProratedTable &table);

// The periods the market-rent switch re-prices, from the last up: open periods get the market
// rent; the first that ends today or later gets it too and ends the walk; past periods stay.
// A first month is prorated again from the market rent. Nothing for an empty schedule.
struct Repriced
{
    int row = -1;
    RentRow period;
};
QVector<Repriced> marketRentWalk(const QVector<RentRow> &rows, Currency marketRent, const ProratedTable &table,
                                 const QDate &today);

// A new rent the market-rent switch or the recalculation puts into the schedule. The screen
// shows it at once and writes it with the tenancy at Save, over the schedule as it read it.
struct Repricing
{
    enum Kind { MarketRent, Recalculated } kind = MarketRent;
    Currency rent;
};
// The schedule with the new rent: the market-rent switch re-prices as marketRentWalk does; a
// recalculation gives the period in force today the rent (a first month prorated again from
// it), or starts an empty schedule today. *latest gets the last rent written, if any.
QVector<RentRow> repricedSchedule(const QVector<RentRow> &stored, const Repricing &repricing, const ProratedTable &table,
                                  const QDate &today, std::optional<Currency> *latest = nullptr);

// After a recalculation: the first month's rent follows a schedule that has not started,
// the last month's one whose last period ends in a later month than today's.
bool firstRentFollowsRecalculation(const RentRow &first, const QDate &today);
bool lastRentFollowsRecalculation(const RentRow &last, const QDate &today);

// A typed schedule amount or date: nothing for text that is not one. Group separators and the
// currency sign are allowed; an empty date is no date.
std::optional<Currency> typedAmount(const QString &text);
std::optional<QDate> typedDate(const QString &text, int dateFormat);
// A period's or a payment plan's typed amount: nothing for text that is no amount or an
// amount of 0.00 or less.
std::optional<Currency> periodAmount(const QString &text);
// The first period entered (a start, an end or an amount) whose amount is 0.00 or less; -1
// when every period has a rent. A row just added and left blank is not a period yet.
int periodWithoutRent(const QVector<RentRow> &rows);
// The first period entered (an amount or an end) that has no start; -1 when none.
int periodWithoutStart(const QVector<RentRow> &rows);
// Why a start or end typed into the period of a grid row is not taken: the period would end
// before it starts, or start inside another period's recorded first month, whose amount pays
// every day to that month's end (*firstMonth gets that period).
enum class DatesRefusal { None, EndBeforeStart, InsideFirstMonth };
DatesRefusal typedDatesRefusal(const QVector<RentRow> &rows, int row, int cell, const QDate &typed, RentRow *firstMonth = nullptr);

// What a save refuses first: a period without a rent (its amount cell), else one without a
// start (its start cell); row -1 when every period entered is complete.
struct UnfinishedPeriod
{
    int row = -1;
    int cell = AmountCell;
};
UnfinishedPeriod unfinishedPeriod(const QVector<RentRow> &rows);

// One row of the payment plan.
struct PaymentRow
{
    qint32 ID = 0;
    qint32 PaymentType_ID = 0;
    qint32 DueDay = 0;
    Currency Amount;
    qint32 PayDay = 0;
    QDate StartDate;
    QDate EndDate;
};

// The company's automatic payment types: post-dated cheques and pre-authorised payments.
struct AutomaticTypes
{
    qint32 pdc = 0;
    qint32 pap = 0;
    bool isAutomatic(qint32 paymentTypeId) const
    {
        return paymentTypeId != 0 && (paymentTypeId == pdc || paymentTypeId == pap);
    }
};
// The row with another type: a type that is not automatic carries no amount, pay day or period.
PaymentRow withPaymentType(PaymentRow row, qint32 paymentTypeId, const AutomaticTypes &types);
// A plan row without a key is being entered on the grid: it is not stored and counts for
// nothing until it is complete, and is then added. A row counts once it has a payment type; one
// paid automatically only with a start and an amount above 0.00 as well, as a rent period does
// (the other types carry neither). A stored row is written as it is edited.
bool beingEntered(const PaymentRow &row);
bool planRowComplete(const PaymentRow &row, const AutomaticTypes &types);
// What a save refuses first: a plan row begun (a type chosen) and not complete, or a stored
// one paid automatically without an amount above 0.00; at its amount cell, else at its start
// cell. Row -1 when none.
struct UnfinishedPlanRow
{
    int row = -1;
    bool amount = true;
};
UnfinishedPlanRow unfinishedPlanRow(const QVector<PaymentRow> &rows, const AutomaticTypes &types);

// The payment plan of a tenancy moving to another unit on moveIn, cut as its schedule is: rows
// that end before the move-in keep paying the tenancy left, rows from the move-in on go, and a
// row covering the move-in is cut there, its days from the move-in going. A row without a start
// pays as it always did until the cut.
struct PlanSplit
{
    QVector<PaymentRow> cut;        // stored rows ending now the day before the move-in
    QVector<qint32> gone;           // stored rows that go whole
    QVector<PaymentRow> moving;     // without keys, in the order entered
};
PlanSplit splitPlanAtMoveIn(const QVector<PaymentRow> &rows, const QDate &moveIn);

// One notice served on the tenancy.
struct NoticeInfo
{
    qint32 ID = 0;
    qint32 Tenant_ID = 0;
    qint32 Unit_ID = 0;
    qint32 NoticeType_ID = 0;
    QDate DateGiven;
    QDate DateInEffect;
    qint32 Printed = 0;
    QString Comment;
};
namespace widths {
constexpr int NoticeComment = 250;
}
// A notice added on the screen: given today, not printed, of the shown tenancy.
NoticeInfo newNotice(qint32 tenantId, qint32 unitId, const QDate &today);
// Only a notice with a type and a unit is stored.
bool noticeStorable(const NoticeInfo &notice);

// The tenancy row's own columns a tenant screen writes: its dates, status, market-rent switch and
// move-out reason and detail. A save writes only those the screen changed since it read the
// row (`read`): one it left keeps what is stored, so that another workstation's status change,
// move or switch stands. *merged is `wanted` with those columns; false, with nothing merged,
// when a column was changed both here and elsewhere to different values.
bool mergeTenancyColumns(const TenantInfo &read, const TenantInfo &wanted, const TenantInfo &stored, TenantInfo *merged);
// The record with the tenancy columns of another.
TenantInfo withTenancyColumns(TenantInfo info, const TenantInfo &from);

// What a confirmed status change writes at once.
struct TransitionWrites
{
    bool tenantRows = false;      // the tenant and tenancy rows
    bool vacateUnit = false;
    bool returnApplicant = false; // applicant back on the list, its offer declined
    bool startSchedule = false;   // the schedule starts today and the first month's rent is stored
    // No other tenancy may hold the unit: the save that stores the status lets it.
    bool unitMustBeFree = false;
};
TransitionWrites transitionWrites(StatusAction action);
// Whether a tenancy comes to hold its unit by a change of status: it becomes Current, or goes
// on Notice from a status that held none. Such a change needs the unit free and lets it.
bool comesToHoldUnit(int from, int to);
// The applicant's status after a cancellation: Rejected once three offers were made, else Applied.
qint32 returnedApplicantStatus(qint32 offersMade);

namespace texts {
extern const QString ConfirmDeleteTitle;
QString confirmDelete(const QString &kind);
QString planAmountRefused();
QString planStartMissing();
extern const QString InvalidInputTitle;
extern const QString PastPeriodTitle;
QString pastPeriodNotStored();
QString periodAmountRefused();
QString recalculatedRentRefused(Currency proposed);
QString periodStartMissing();
QString endBeforeStart();
QString firstMonthProratedAgain(const QString &start, const QString &monthly, const QString &rent, const QString &typed);
QString firstMonthInWholeUnits();
QString startInsideFirstMonth(const QString &from, const QString &to, const QString &next);
extern const QString FirstMonthTitle;
// The unit held by another tenancy, for a tenancy that would become Current (or go on Notice).
QString unitHeld(const QString &tenantNumber, const QString &firstName, const QString &lastName, int wanted);
extern const QString ScheduleChangedTitle;
QString scheduleChanged();
extern const QString TenancyChangedTitle;
QString tenancyChanged();
QString unitNotFound();
QString statusQuestion(StatusAction action, QString *title);
}

}
