/*
 * Moves a tenancy from one unit to another on a given day, and keeps the two tenancies of such a
 * move in step when a date of one is changed later. moveTenancy does the whole move in one
 * transaction: the tenancy left ends the day before the move-in, and its rent schedule and payment
 * plan are split there, the later part going to the new unit. shiftJoinedMove finds the partner
 * tenancy by its adjoining date and shifts both sides; it opens no transaction itself, so its
 * writes stand or fall together only inside one of the caller's. The remaining functions serve the
 * entry of a move: lookups, free units, a preview of the rent and message texts.
 */
#include "program/tenants/MoveTenant.h"

#include "program/tenants/TenancyRules.h"
#include "program/tenants/TenancyStore.h"
#include "program/tenants/TenantStore.h"
#include "program/household/RowRules.h"

#include "common/UnitShown.h"
#include "common/CurrentError.h"
#include "common/ProratedRent.h"
#include "common/TenantRent.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/LockingTransaction.h"
#include "platform/data/Recordset.h"

#include <algorithm>

namespace tenants::moving {

// A change at one step closes the steps after it, because what was chosen there depended on it.
// With all three open, enabling UnitStep again gives property and unit open and move-in closed.
// The steps are passed by value, so the caller has to keep the result; an unknown step returns
// them as they came.
MoveSteps enableMoveStep(MoveSteps steps, bool enabled, int step)
{
    switch (step) {
    case PropertyStep:
        steps.property = enabled;
        steps.unit = false;
        steps.moveIn = false;
        break;
    case UnitStep:
        steps.unit = enabled;
        steps.moveIn = false;
        break;
    case MoveInStep:
        steps.moveIn = enabled;
        break;
    default:
        break;
    }
    return steps;
}

// Judges only what has been typed or picked, without a lookup, so an unknown tenant or property
// still passes here. The date must be readable in the given format, be valid and not be the value
// that stands for no date.
bool updateReady(const QString &tenantNumber, const QString &propertyName, bool unitChosen, const QString &moveIn,
                 int dateFormat)
{
    if (tenantNumber.trimmed().isEmpty() || propertyName.trimmed().isEmpty() || !unitChosen)
        return false;
    const std::optional<QDate> date = typedDate(moveIn.trimmed(), dateFormat);
    return date && date->isValid() && !isNoDate(*date);
}

// The pairs with neither label nor text are blank lines between the groups.
QVector<QPair<QString, QString>> summaryRows(const TenantInfo &tenancy, const QString &addressLine)
{
    return {{QStringLiteral("Name:"), tenancy.FirstName + QLatin1Char(' ') + tenancy.LastName},
            {QString(), QString()},
            {QStringLiteral("Property:"), tenancy.Name},
            {QStringLiteral("Address:"), addressLine},
            {QStringLiteral("Unit:"), tenancy.UnitNumber},
            {QString(), QString()}};
}

// Takes the first tenancy that is not Past, in the order the procedure returns them. The return
// value says only whether the query worked: a tenant with nothing to move gives true with *found
// false, and then *tenantId and *unitId are left as they were.
bool findMovableTenancy(data::Connection &connection, const QString &tenantNumber, qint32 *tenantId, qint32 *unitId,
                        bool *found)
{
    *found = false;
    data::Command c(connection);
    c.setProcedure(QStringLiteral("sprTenantInfoNum"));
    c.appendText(QStringLiteral("TNum"), tenantNumber, widths::TenantNumber);
    data::Recordset r;
    if (!c.execute(&r))
        return false;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        if (r[QStringLiteral("Status")].toInt() == Past)
            continue;
        *tenantId = r[QStringLiteral("Tenant_ID")].toInt();
        *unitId = r[QStringLiteral("Unit_ID")].toInt();
        *found = true;
        break;
    }
    return true;
}

namespace {

// A missing row is not a failure: the result is true, *found is false and *status is not written,
// so the caller must set a default first.
bool readStatus(data::Connection &connection, qint32 tenantId, qint32 unitId, qint32 *status, bool *found)
{
    data::Command c(connection);
    c.setText(QStringLiteral("SELECT [Status] FROM [TenantUnit] WHERE ([Tenant_ID]=?) AND ([Unit_ID]=?);"));
    c.appendInteger(QStringLiteral("Tenant_ID"), tenantId);
    c.appendInteger(QStringLiteral("Unit_ID"), unitId);
    data::Recordset r;
    if (!c.execute(&r))
        return false;
    *found = !r.isEmpty();
    if (*found) {
        r.moveFirst();
        *status = r[QStringLiteral("Status")].toInt();
    }
    return true;
}

}

// Reads without holding the row, so the answer can be out of date by the time of the move;
// moveTenancyOnce therefore asks again under its lock. A missing tenancy counts as not movable,
// and *movable is not written when the query fails.
bool tenancyMovable(data::Connection &connection, qint32 tenantId, qint32 unitId, bool *movable)
{
    qint32 status = Past;
    bool found = false;
    if (!readStatus(connection, tenantId, unitId, &status, &found))
        return false;
    *movable = found && status != Past;
    return true;
}

// An unknown name gives true with *found false and leaves *propertyId alone; false means the query
// failed. Should several properties come back, the first one counts.
bool findPropertyByName(data::Connection &connection, const QString &name, qint32 *propertyId, bool *found)
{
    *found = false;
    data::Command c(connection);
    c.setProcedure(QStringLiteral("sprPropertyOneName"));
    c.appendText(QStringLiteral("NAME"), name, 50);
    data::Recordset r;
    if (!c.execute(&r))
        return false;
    if (!r.isEmpty()) {
        r.moveFirst();
        *propertyId = r[QStringLiteral("ID")].toInt();
        *found = true;
    }
    return true;
}

// Builds the list from two queries, the units of sprUnitByPropID first and then the occupied ones
// that can be had again. If the second query fails, *units already holds the first group, so
// callers must go by the return value.
bool readAvailableUnits(data::Connection &connection, qint32 propertyId, qint32 tenantId, qint32 currentUnitId,
                        const QDate &today, QVector<UnitChoice> *units)
{
    units->clear();
    data::Command c(connection);
    c.setProcedure(QStringLiteral("sprUnitByPropID"));
    c.appendInteger(QStringLiteral("PID"), propertyId);
    data::Recordset r;
    if (!c.execute(&r))
        return false;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        const qint32 id = r[QStringLiteral("ID")].toInt();
        // A tenancy never moves into the unit it lives in.
        if (id != currentUnitId)
            units->append({id, r[QStringLiteral("UnitNumber")].toText()});
    }
    // An occupied unit a tenancy left and no other tenant holds from today on: one the tenant's
    // own move left let until a day to come, or one a move entered ahead left once its move-in
    // has come.
    const unitshown::HoldCondition held = unitshown::unitLeftFree(QStringLiteral("[Unit].[ID]"), QStringLiteral("?"), today, {tenantId});
    bool ok = false;
    // The values are bound by position: the two of this statement come first and those of the
    // added condition after them, as its text stands behind theirs. The second sort by COLLATE
    // BINARY gives a fixed order to numbers that differ only in case, such as 1a and 1A.
    data::Recordset own = connection.query(
        QStringLiteral("SELECT [Unit].[ID], [Unit].[UnitNumber] FROM [Unit] "
                       "WHERE [Unit].[Property_ID] = ? AND [Unit].[Status] = 1 AND [Unit].[ID] <> ? AND ")
            + held.sql + QStringLiteral(" ORDER BY [Unit].[UOrder], [Unit].[UnitNumber] COLLATE NOCASE, [Unit].[UnitNumber] COLLATE BINARY, "
                                      "[Unit].[ID];"),
        QVariantList{propertyId, currentUnitId} + held.values, &ok);
    if (!ok)
        return false;
    for (own.moveFirst(); !own.eof(); own.moveNext())
        units->append({own[QStringLiteral("ID")].toInt(), own[QStringLiteral("UnitNumber")].toText()});
    return true;
}

namespace {

// An unknown unit and a unit of another property both give *belongs false; the return value tells
// only whether the query worked.
bool unitOfProperty(data::Connection &connection, qint32 unitId, qint32 propertyId, bool *belongs)
{
    data::Command c(connection);
    c.setText(QStringLiteral("SELECT [ID] FROM [Unit] WHERE ([ID]=?) AND ([Property_ID]=?);"));
    c.appendInteger(QStringLiteral("ID"), unitId);
    c.appendInteger(QStringLiteral("Property_ID"), propertyId);
    data::Recordset r;
    if (!c.execute(&r))
        return false;
    *belongs = !r.isEmpty();
    return true;
}

// The payment plan follows the days as the schedule does: it pays the tenancy left until the
// day before the move-in and the one moved into from then on.
bool movePaymentPlan(data::Connection &connection, const MoveRequest &request)
{
    QVector<PaymentRow> rows;
    if (!readPaymentPlan(connection, request.tenantId, request.oldUnitId, &rows))
        return false;
    // Rows in cut are rewritten under the unit left, rows in gone are deleted, and rows in moving
    // are inserted under the new unit. The first refusal returns at once with the earlier writes
    // done, so this has to run inside the transaction of the move.
    PlanSplit split = splitPlanAtMoveIn(rows, request.moveIn);
    for (const PaymentRow &row : split.cut)
        if (!updatePaymentRow(connection, row))
            return false;
    for (const qint32 id : split.gone)
        if (!deletePaymentRow(connection, id))
            return false;
    for (PaymentRow &row : split.moving)
        if (!insertPaymentRow(connection, request.tenantId, request.unitId, &row))
            return false;
    return true;
}

}

// The move-in must be later than the start of the tenancy left, not equal to it, because that
// tenancy will end the day before. With a start on 10 May, a move on 10 May would end it on 9 May,
// before it began; 11 May leaves it one day. Without a stored start there is no limit.
bool moveInAllowed(const QDate &moveIn, const QDate &tenancyMoveIn)
{
    return !tenancyMoveIn.isValid() || isNoDate(tenancyMoveIn) || moveIn > tenancyMoveIn;
}

namespace {

// One attempt at the move. The commit is the last step, and every earlier return leaves without
// it. *tenancyMoveIn is written only for TooEarly and may be null.
MoveResult moveTenancyOnce(data::Connection &connection, const MoveRequest &request, QDate *tenancyMoveIn)
{
    data::LockingTransaction transaction(connection, data::LockingTransaction::Copies::Rewritten);
    if (!transaction.isActive())
        return MoveResult::Failed;
    // Checked again inside the move, the tenancy's row held: another workstation may have moved
    // or ended the tenancy, or changed its move-in.
    bool target = false;
    bool source = false;
    bool ok = false;
    data::Recordset held = connection.query(
        QStringLiteral("SELECT [Status],[MoveIn] FROM [TenantUnit] WHERE ([Tenant_ID]=?) AND ([Unit_ID]=?) {FOR UPDATE};"),
        {request.tenantId, request.oldUnitId}, &ok);
    // Both units are checked against the properties in the request, since updMoveTenant is handed
    // the property IDs along with the unit IDs.
    if (!ok || !unitOfProperty(connection, request.unitId, request.propertyId, &target)
        || !unitOfProperty(connection, request.oldUnitId, request.oldPropertyId, &source))
        return MoveResult::Failed;
    if (!held.isEmpty())
        held.moveFirst();
    const bool movable = !held.isEmpty() && held[QStringLiteral("Status")].toInt() != Past;
    if (!movable || !target || !source || request.unitId == request.oldUnitId || !request.moveIn.isValid()
        || isNoDate(request.moveIn))
        return MoveResult::NotMovable;
    // A row exists here, as an empty result has already returned NotMovable. A null move-in
    // becomes an invalid date, which moveInAllowed treats as no limit.
    const QDate storedMoveIn = held[QStringLiteral("MoveIn")].isNull() ? QDate() : held[QStringLiteral("MoveIn")].toDate();
    if (!moveInAllowed(request.moveIn, storedMoveIn)) {
        if (tenancyMoveIn)
            *tenancyMoveIn = storedMoveIn;
        return MoveResult::TooEarly;
    }
    // The days before the move-in stay with the unit left, as the schedule stands.
    MoveSplit split;
    QVector<RentRow> stayed;
    // The callback keeps the staying rows for the old unit and leaves the whole split in the outer
    // variable. This write must therefore come before the one for the new unit, which adds
    // split.moving. A schedule changed meanwhile is reported as its own result, not as a failure.
    switch (writeSchedule(connection, request.tenantId, request.oldUnitId, request.read,
                          [&](QVector<RentRow> *rows) {
                              split = splitAtMoveIn(*rows, request.moveIn);
                              *rows = split.staying;
                              return true;
                          },
                          &stayed)) {
    case ScheduleWrite::Written:
        break;
    case ScheduleWrite::Changed:
        return MoveResult::ScheduleChanged;
    default:
        return MoveResult::Failed;
    }
    data::Command c(connection);
    c.setProcedure(QStringLiteral("updMoveTenant"));
    c.appendInteger(QStringLiteral("TID"), request.tenantId);
    c.appendInteger(QStringLiteral("UID"), request.unitId);
    c.appendDate(QStringLiteral("MI"), request.moveIn);
    c.appendDate(QStringLiteral("MAINT"), request.today);
    c.appendText(QStringLiteral("USER"), request.login.trimmed(), 20);
    c.appendInteger(QStringLiteral("UIDOLD"), request.oldUnitId);
    c.appendInteger(QStringLiteral("PID"), request.propertyId);
    c.appendInteger(QStringLiteral("PIDOLD"), request.oldPropertyId);
    // The tenancy left holds its unit, and owes its rent, until the day before the move-in.
    data::Command lastDay(connection);
    lastDay.setText(QStringLiteral("UPDATE [TenantUnit] SET [MoveOut]=? WHERE ([Tenant_ID]=?) AND ([Unit_ID]=?);"));
    // A move-in on 1 June gives a move-out on 31 May, so the two tenancies adjoin with no gap or
    // overlap. shiftJoinedMove later recognises the pair by exactly this.
    lastDay.appendDate(QStringLiteral("MoveOut"), request.moveIn.addDays(-1));
    lastDay.appendInteger(QStringLiteral("Tenant_ID"), request.tenantId);
    lastDay.appendInteger(QStringLiteral("Unit_ID"), request.oldUnitId);
    // The unit moved into keeps what a tenancy once there left, as stored now.
    QVector<RentRow> arrived;
    QVector<RentRow> there;
    // The order matters: lastDay runs after the procedure so that its move-out is the one that
    // stands, and the new unit's schedule is read only then, so the moving rows are added to its
    // current state. Each step runs only if the one before succeeded. Any result but Written
    // counts as Failed here, Changed included, because the schedule was read in this same
    // transaction.
    if (!c.execute() || !lastDay.execute() || !movePaymentPlan(connection, request)
        || !readRentSchedule(connection, request.tenantId, request.unitId, &there)
        || writeSchedule(connection, request.tenantId, request.unitId, there,
                         [&split](QVector<RentRow> *rows) {
                             *rows += split.moving;
                             return true;
                         },
                         &arrived)
               != ScheduleWrite::Written
        || !transaction.commit())
        return MoveResult::Failed;
    return MoveResult::Moved;
}

}

// Only Failed is reported to runWrite as an unsuccessful write; NotMovable, TooEarly and
// ScheduleChanged are final answers. The result lives outside the callback, so it holds the
// outcome of the latest attempt, or Failed if none was made.
MoveResult moveTenancy(data::Connection &connection, const MoveRequest &request, QDate *tenancyMoveIn)
{
    MoveResult result = MoveResult::Failed;
    data::runWrite(connection, data::CopiesWrite::Move, [&] {
        result = moveTenancyOnce(connection, request, tenancyMoveIn);
        return result != MoveResult::Failed;
    });
    return result;
}

namespace {

// The value for no date may be a valid QDate, so both tests are needed before a stored date is
// compared with another.
bool isDay(const QDate &date)
{
    return date.isValid() && !isNoDate(date);
}

// Refits the rows of the unit left when the move-in goes from was to to. With was 1 June and to 20
// May, a row from 1 April to 31 May now ends on 19 May, and a stored row starting on 25 May goes
// altogether. With to 10 June, the row that ended on 31 May runs on to 9 June.
template <typename Row> ShiftedRows<Row> leftRowsAt(const QVector<Row> &rows, const QDate &was, const QDate &to)
{
    ShiftedRows<Row> shifted;
    for (Row r : rows) {
        if (to < was && isDay(r.StartDate) && r.StartDate >= to && r.ID != 0) {
            shifted.gone.append(r.ID);
            continue;
        }
        // Rows without an end stay open. On a move to a later day only a row that ended right
        // before the old move-in is extended; one that ended earlier had its own reason to end and
        // keeps its date.
        if (isDay(r.EndDate) && (r.EndDate == was.addDays(-1) || (to < was && r.EndDate >= to)))
            r.EndDate = to.addDays(-1);
        shifted.kept.append(r);
    }
    return shifted;
}

// The counterpart for the unit moved into. With was 1 June and to 10 June, a stored row from 1 to
// 5 June goes, one from 1 June to 31 August starts on 10 June, and one from 1 July stays as it is.
// With to 20 May, only a row that started on 1 June is changed, and it starts on 20 May.
template <typename Row> ShiftedRows<Row> intoRowsAt(const QVector<Row> &rows, const QDate &was, const QDate &to)
{
    ShiftedRows<Row> shifted;
    for (Row r : rows) {
        // A row of an earlier stay in the unit starts before the move.
        if (isDay(r.StartDate) && r.StartDate >= was) {
            // The end must lie before the new move-in for the row to go: one that ends on that
            // very day is kept and covers the single day.
            if (to > was && isDay(r.EndDate) && r.EndDate < to && r.ID != 0) {
                shifted.gone.append(r.ID);
                continue;
            }
            if (r.StartDate == was || r.StartDate < to)
                r.StartDate = to;
        }
        shifted.kept.append(r);
    }
    return shifted;
}

}

// This and the next three functions only choose the row type and the side, so that rent schedule
// and payment plan follow the same rules and keep to the same days.
ShiftedRows<RentRow> leftScheduleAt(const QVector<RentRow> &rows, const QDate &was, const QDate &to)
{
    return leftRowsAt(rows, was, to);
}

ShiftedRows<RentRow> intoScheduleAt(const QVector<RentRow> &rows, const QDate &was, const QDate &to)
{
    return intoRowsAt(rows, was, to);
}

ShiftedRows<PaymentRow> leftPlanAt(const QVector<PaymentRow> &rows, const QDate &was, const QDate &to)
{
    return leftRowsAt(rows, was, to);
}

ShiftedRows<PaymentRow> intoPlanAt(const QVector<PaymentRow> &rows, const QDate &was, const QDate &to)
{
    return intoRowsAt(rows, was, to);
}

namespace {

// A further tenancy of the same tenant. readOtherTenancies fills it by position, so the order of
// the members must match the order of the values there.
struct JoinedTenancy
{
    qint32 unitId = 0;
    int status = 0;
    QDate moveIn;
    QDate moveOut;
};

// Reads the tenant's tenancies in all other units and asks for their rows to be held, as one of
// them may be rewritten afterwards. The order by ID settles which one is found first when several
// would fit.
bool readOtherTenancies(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<JoinedTenancy> *others)
{
    bool ok = false;
    data::Recordset rows = connection.query(
        QStringLiteral("SELECT [Unit_ID],[Status],[MoveIn],[MoveOut] FROM [TenantUnit] "
                       "WHERE ([Tenant_ID]=?) AND ([Unit_ID]<>?) ORDER BY [ID] {FOR UPDATE};"),
        {tenantId, unitId}, &ok);
    if (!ok)
        return false;
    // Reads from the current row of the recordset. A null date becomes an invalid one, which isDay
    // turns down in the later search.
    const auto day = [&](const char *name) {
        const data::Field f = rows.field(QLatin1String(name));
        return f.isNull() ? QDate() : f.toDate();
    };
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        others->append({rows.field(QStringLiteral("Unit_ID")).toInt(), rows.field(QStringLiteral("Status")).toInt(),
                        day("MoveIn"), day("MoveOut")});
    return true;
}

// Reads the schedule right before writing it, so the comparison is with the present state and not
// with one a user saw earlier. Only the kept rows are handed back; writeSchedule takes the new
// list as a whole, so gone is not needed here as it is in shiftPlan.
ScheduleWrite shiftSchedule(data::Connection &connection, qint32 tenantId, qint32 unitId, bool left, const QDate &was,
                            const QDate &to)
{
    QVector<RentRow> read, stored;
    if (!readRentSchedule(connection, tenantId, unitId, &read))
        return ScheduleWrite::Failed;
    return writeSchedule(connection, tenantId, unitId, read,
                         [&](QVector<RentRow> *rows) {
                             *rows = (left ? leftScheduleAt(*rows, was, to) : intoScheduleAt(*rows, was, to)).kept;
                             return true;
                         },
                         &stored);
}

// Payment rows are written one by one: those that go are deleted, and of the rest only the ones
// whose start or end differs from the row read under the same ID are updated. A shift adds no
// rows.
bool shiftPlan(data::Connection &connection, qint32 tenantId, qint32 unitId, bool left, const QDate &was, const QDate &to)
{
    QVector<PaymentRow> rows;
    if (!readPaymentPlan(connection, tenantId, unitId, &rows))
        return false;
    const ShiftedRows<PaymentRow> shifted = left ? leftPlanAt(rows, was, to) : intoPlanAt(rows, was, to);
    for (const qint32 id : shifted.gone)
        if (!deletePaymentRow(connection, id))
            return false;
    for (const PaymentRow &row : shifted.kept) {
        const auto stored = std::find_if(rows.cbegin(), rows.cend(), [&](const PaymentRow &r) { return r.ID == row.ID; });
        if (stored != rows.cend() && (stored->StartDate != row.StartDate || stored->EndDate != row.EndDate)
            && !updatePaymentRow(connection, row))
            return false;
    }
    return true;
}

}

JoinedMove shiftJoinedMove(data::Connection &connection, const TenantInfo &before, const TenantInfo &after,
                           QDate *tenancyMoveIn)
{
    // A changed move-in makes the edited tenancy the one moved into; otherwise a changed move-out
    // on a tenancy that was and still is Past makes it the one left. If both dates changed, the
    // move-in decides. Clearing a date or entering a first one is no shift.
    const bool moveIn = isDay(before.MoveIn) && isDay(after.MoveIn) && before.MoveIn != after.MoveIn;
    const bool moveOut = before.Status == Past && after.Status == Past && isDay(before.MoveOut) && isDay(after.MoveOut)
        && before.MoveOut != after.MoveOut;
    if (!moveIn && !moveOut)
        return JoinedMove::NotJoined;
    QVector<JoinedTenancy> others;
    if (!readOtherTenancies(connection, after.Tenant_ID, after.Unit_ID, &others))
        return JoinedMove::Failed;
    // The move joins the tenancy left, ending the day before, to the one moved into.
    const QDate was = moveIn ? before.MoveIn : before.MoveOut.addDays(1);
    // Both cases are put in terms of the move-in day. A move-out changed from 31 May to 9 June
    // gives was 1 June and to 10 June, the same as a move-in changed between those two days.
    const QDate to = moveIn ? after.MoveIn : after.MoveOut.addDays(1);
    // The partner must adjoin to the day: for a move-in of 1 June a Past tenancy that ended on 31
    // May, or for a move-out of 31 May a tenancy that began on 1 June. A gap of one day means the
    // two are not joined.
    const auto partner = std::find_if(others.cbegin(), others.cend(), [&](const JoinedTenancy &t) {
        return moveIn ? t.status == Past && isDay(t.moveOut) && t.moveOut == was.addDays(-1)
                      : isDay(t.moveIn) && t.moveIn == was;
    });
    if (partner == others.cend())
        return JoinedMove::NotJoined;
    // From here on the sides are named by their part in the move and no longer by which one was
    // edited, so the steps below serve both cases.
    const qint32 leftUnit = moveIn ? partner->unitId : after.Unit_ID;
    const qint32 intoUnit = moveIn ? after.Unit_ID : partner->unitId;
    const QDate leftMoveIn = moveIn ? partner->moveIn : before.MoveIn;
    // Tested before the first write, so TooEarly leaves the database as it was.
    if (!moveInAllowed(to, leftMoveIn)) {
        if (tenancyMoveIn)
            *tenancyMoveIn = leftMoveIn;
        return JoinedMove::TooEarly;
    }
    // The tenancy not typed into follows: the one left ends the day before the move-in, the one
    // moved into starts on it.
    data::Command follow(connection);
    follow.setText(moveIn ? QStringLiteral("UPDATE [TenantUnit] SET [MoveOut]=? WHERE ([Tenant_ID]=?) AND ([Unit_ID]=?);")
                          : QStringLiteral("UPDATE [TenantUnit] SET [MoveIn]=? WHERE ([Tenant_ID]=?) AND ([Unit_ID]=?);"));
    // The first placeholder is MoveOut or MoveIn depending on the text chosen above. Only the
    // partner's date is written here, not the one typed into the edited tenancy.
    follow.appendDate(QStringLiteral("Day"), moveIn ? to.addDays(-1) : to);
    follow.appendInteger(QStringLiteral("Tenant_ID"), after.Tenant_ID);
    follow.appendInteger(QStringLiteral("Unit_ID"), partner->unitId);
    data::Command started(connection);
    started.setText(QStringLiteral("UPDATE [TenantUnit] SET [StartDate]=? WHERE ([Tenant_ID]=?) AND ([Unit_ID]=?);"));
    started.appendDate(QStringLiteral("StartDate"), to);
    started.appendInteger(QStringLiteral("Tenant_ID"), after.Tenant_ID);
    // The start date always belongs to the tenancy moved into, whether that is the edited one or
    // its partner.
    started.appendInteger(QStringLiteral("Unit_ID"), intoUnit);
    if (!follow.execute() || !started.execute())
        return JoinedMove::Failed;
    // Each side has its schedule and then its plan shifted, the unit left first. A failure on the
    // second side comes after the first has been written, so the caller must not commit unless the
    // result is Shifted.
    for (const auto &[unit, left] : {std::pair{leftUnit, true}, std::pair{intoUnit, false}}) {
        switch (shiftSchedule(connection, after.Tenant_ID, unit, left, was, to)) {
        case ScheduleWrite::Written:
            break;
        case ScheduleWrite::Changed:
            return JoinedMove::ScheduleChanged;
        default:
            return JoinedMove::Failed;
        }
        if (!shiftPlan(connection, after.Tenant_ID, unit, left, was, to))
            return JoinedMove::Failed;
    }
    return JoinedMove::Shifted;
}

namespace {

// A unit that is not found still gives true, with *rent and *number left as they were.
bool readUnit(data::Connection &connection, qint32 unitId, Currency *rent, QString *number)
{
    bool ok = false;
    data::Recordset r = connection.query(QStringLiteral("SELECT [Rent],[UnitNumber] FROM [Unit] WHERE ([ID]=?);"), {unitId}, &ok);
    if (!ok)
        return false;
    if (!r.isEmpty()) {
        r.moveFirst();
        *rent = r[QStringLiteral("Rent")].toCurrency();
        *number = household::readText(r, QStringLiteral("UnitNumber")).trimmed();
    }
    return true;
}

}

// Works out, without writing anything, the rent that will apply on the move-in day. It takes the
// facts of the present tenancy and replaces what the move changes: the market rent of the unit,
// the periods, the move-in and the move-out.
bool rentFromMoveIn(data::Connection &connection, qint32 tenantId, qint32 fromUnitId, qint32 toUnitId,
                    const QDate &moveIn, const QDate &today, MoveInRent *rent)
{
    *rent = MoveInRent();
    tenancyrent::Facts facts;
    QVector<RentRow> from;
    QVector<RentRow> there;
    ProratedTable table;
    // readFacts has to come before readUnit: it fills the facts for the old unit, and readUnit
    // then puts the new unit's rent in their place.
    if (!tenancyrent::readFacts(connection, tenantId, fromUnitId, &facts)
        || !readRentSchedule(connection, tenantId, fromUnitId, &from)
        || !readRentSchedule(connection, tenantId, toUnitId, &there)
        || !readUnit(connection, toUnitId, &facts.unitMarketRent, &rent->unitNumber) || !table.load(connection))
        return false;
    // The schedule as the move will store it in the new unit: the periods that go come after
    // any the tenant had there, in the order entered.
    QVector<RentRow> arriving = there + splitAtMoveIn(from, moveIn).moving;
    endOpenPeriods(&arriving);
    // Periods still without an ID of their own get numbers above all those in both schedules, in
    // list order. With 7 as the highest ID the next two become 8 and 9; with no rows at all
    // counting starts at 1.
    qint32 next = 1;
    for (const QVector<RentRow> *rows : {&from, &there})
        for (const RentRow &r : *rows)
            next = std::max(next, r.ID + 1);
    for (RentRow &r : arriving)
        if (beingEntered(r))
            r.ID = next++;
    facts.periods = periodsOf(arriving);
    facts.moveIn = moveIn;
    // The new tenancy has no end yet, so a move-out stored for the old one must not limit the
    // rent.
    facts.moveOut = QDate();
    const tenancyrent::DayRent day = tenancyrent::rentOnDay(facts, moveIn, today, table);
    rent->inForce = day.inForce;
    rent->monthly = day.monthly;
    rent->marketRent = facts.marketRent;
    return true;
}

// Touches only offers for this unit that still have status 0; offers with another status keep it
// along with their comment and dates.
bool expireUnitOffers(data::Connection &connection, qint32 propertyId, qint32 unitId, const QString &login,
                      const QDate &today)
{
    data::Command c(connection);
    c.setText(QStringLiteral("UPDATE [Offer] SET [Status]=3,[Comment]=?,[StatusChange]=?,[Maintained]=?,[MaintainedBy]=? "
                             "WHERE ([Property_ID]=?) AND ([Unit_ID]=?) AND ([Status]=0);"));
    c.appendText(QStringLiteral("Comment"), QStringLiteral("Unit Occupied"));
    c.appendDate(QStringLiteral("StatusChange"), today);
    // The stamps fill the placeholders for Maintained and MaintainedBy, so this call must stay
    // between StatusChange and Property_ID.
    household::appendStamps(c, false, login);
    c.appendInteger(QStringLiteral("Property_ID"), propertyId);
    c.appendInteger(QStringLiteral("Unit_ID"), unitId);
    return c.execute();
}

namespace texts {

const QString TenantNotFoundTitle = QStringLiteral("Tenant Not Found");
const QString NoUnitsTitle = QStringLiteral("Units For Selected Property Not Found");
const QString MovedTitle = QStringLiteral("Move Successful");

// The text ends in a question, as does the one for the property name, so it has to be shown with a
// way to answer yes or no.
QString tenantNumberUnknown()
{
    return QStringLiteral("The Tenant number that you entered does not exist.\n"
                          "Please re-enter the Tenant number or use the finder.\nDo you want to use the finder now?");
}

QString propertyNameUnknown()
{
    return QStringLiteral("The Property Name that you entered does not exist.\n"
                          "Please re-enter the Property Name or use the finder.\nDo you want to use the finder now?");
}

QString tenantNotFound()
{
    return QStringLiteral("The Tenant that you requested does not exist in the database.\n"
                          "Please select an Tenant from the list or use the Tenant Finder.");
}

QString noUnits()
{
    return QStringLiteral("The Property that you requested does not have any available units.\n"
                          "Please enter a different property or use the Property Finder.");
}

QString moved()
{
    return QStringLiteral("The tenant has been successfully moved.");
}

// Turns the result of the calculation above into one line: a notice when no rent is in force,
// otherwise the amount, with the unit named only when the market rent applies.
QString rentFromMoveIn(const MoveInRent &rent, const QString &moveIn, const QString &tenant)
{
    if (!rent.inForce)
        return tenancyrent::noRentInForceText(tenant, moveIn);
    const QString text = QStringLiteral("Rent from %1: %2").arg(moveIn, rent.monthly.toCurrencyString());
    // The unit number is filled into the added part alone, before the two are joined, so the
    // finished text is not searched for place marks again.
    return rent.marketRent ? text + QStringLiteral(", the market rent of unit %1").arg(rent.unitNumber) : text;
}

// Says "after" because moveInAllowed refuses the start day itself. The date comes in as text
// already formatted for display.
QString moveInTooEarly(const QString &tenancyMoveIn)
{
    return QStringLiteral("The Move In date must be after %1.").arg(tenancyMoveIn);
}

QString notMovable()
{
    return QStringLiteral("The tenancy can no longer be moved to the chosen unit: it has ended or moved meanwhile.\n"
                          "Please enter the Tenant again.");
}

}

}
