#pragma once

#include "program/tenants/TenancyRules.h"
#include "program/tenants/TenantRecord.h"

#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

class ProratedTable;
namespace data { class Connection; }

// Reads and writes of the tenancy's schedule, plan, notices and status changes; no widgets.
// Each routine leaves a failure's errors on the connection and gives false.
namespace tenants {

bool readRentSchedule(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<RentRow> *rows);
// The statements writeSchedule writes with; row->ID gets the key of a new period.
bool insertRentRow(data::Connection &connection, qint32 tenantId, qint32 unitId, RentRow *row);
bool updateRentRow(data::Connection &connection, const RentRow &row);
bool deleteRentRow(data::Connection &connection, qint32 id);

// What became of a write of a tenancy's schedule.
enum class ScheduleWrite {
    Written,
    Kept,       // a period being entered stays on the screen: nothing was written
    Changed,    // the schedule is no longer what the writer read: nothing was written
    Failed      // the connection or the current error holds why
};
// The one road of every write of a tenancy's schedule. In one transaction it holds the
// tenancy's row, reads the schedule as stored and refuses when any of the periods its writer
// read (`read`) was changed, taken away or added since: a writer that read none (a new tenancy)
// passes none, and anything stored is then refused. `change` turns the stored periods
// into the wanted ones (a period without a key is added, one left out is deleted; false fails
// the write); an open period then ends the day before a later period's start, by what is
// stored and wanted, never by a screen's copy, and what differs is written. *stored gets the
// schedule as it stands afterwards, after a refusal as it is stored. Inside an open
// transaction it joins it.
using ScheduleChange = std::function<bool(QVector<RentRow> *periods)>;
ScheduleWrite writeSchedule(data::Connection &connection, qint32 tenantId, qint32 unitId, const QVector<RentRow> &read,
                            const ScheduleChange &change, QVector<RentRow> *stored);

// A period typed on a grid whose rows are the stored periods as last read, then the periods
// being entered. A period being entered stays in *rows until it is complete and is then added;
// a stored one is written at once; both through writeSchedule with the grid's stored periods
// as the ones read. Afterwards *rows holds the schedule as stored followed by the periods still
// being entered; after a refusal (Changed) only the schedule as stored; after a failure it is
// as it was.
ScheduleWrite storeTypedPeriod(data::Connection &connection, qint32 tenantId, qint32 unitId, int row,
                               const RentRow &period, QVector<RentRow> *rows);
// Removes the period of a grid row the same way: a period being entered only from *rows.
ScheduleWrite removePeriod(data::Connection &connection, qint32 tenantId, qint32 unitId, int row, QVector<RentRow> *rows);

bool readPaymentPlan(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<PaymentRow> *rows);
bool insertPaymentRow(data::Connection &connection, qint32 tenantId, qint32 unitId, PaymentRow *row);
bool updatePaymentRow(data::Connection &connection, const PaymentRow &row);
bool deletePaymentRow(data::Connection &connection, qint32 id);

bool readNotices(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<NoticeInfo> *notices);
// Inserts a notice without a key, updates one with a key; notice->ID gets a new key.
bool storeNotice(data::Connection &connection, NoticeInfo *notice);

// The tenancy's first and last month's rent.
bool storeFirstRent(data::Connection &connection, qint32 tenantId, qint32 unitId, Currency rent);
bool storeLastRent(data::Connection &connection, qint32 tenantId, qint32 unitId, Currency rent);

// The unit's rent scales; *found false when the unit has no row.
bool readUnitScales(data::Connection &connection, qint32 unitId, Currency *pScale, Currency *mScale, bool *found);

// The tenancy that holds a unit on a day or later: Current, Future, or on Notice until its
// move-out (one without a move-out holds it), or Past with a move-out still to come (a move
// entered ahead).
struct UnitHolder
{
    qint32 tenantId = 0;
    QString tenantNumber;
    QString firstName;
    QString lastName;
};
// Takes the unit's row lock first, so that two workstations letting one unit wait for each
// other, then looks for a tenancy other than exceptTenantId's that holds it on day or later.
bool unitHolder(data::Connection &connection, qint32 unitId, const QDate &day, qint32 exceptTenantId,
                std::optional<UnitHolder> *holder);

// What became of a write of the tenant and tenancy rows.
enum class TenancyWrite {
    Written,
    Changed,    // a column the screen changed was changed elsewhere too: nothing was written
    Held,       // the tenancy would hold its unit while another tenancy holds it
    ScheduleChanged, // the schedule written with the tenancy was changed elsewhere: nothing was written
    MoveInTooEarly, // a move's move-in typed before the tenancy left's own: nothing was written
    Failed      // the connection or the current error holds why
};
struct TenancyWritten
{
    TenancyWrite write = TenancyWrite::Failed;
    TenantInfo stored;                  // Written, Changed: the tenancy as it is stored now
    std::optional<UnitHolder> heldBy;   // Held: the tenancy that holds the unit
    QVector<RentRow> schedule;          // Written, ScheduleChanged: the schedule as stored, when one was written
    bool moveChanged = false;           // Written: the move joining this tenancy to another changed with it
    QDate moveInAfter;                  // MoveInTooEarly: the tenancy left's move-in
};
// The tenant and tenancy rows of a screen that read the tenancy as `read` and wants `info`,
// inside the caller's transaction: the tenancy's row is held and its columns merged with what
// is stored (mergeTenancyColumns). A tenancy that comes to hold its unit by the write (becomes
// Current, or goes on Notice from a status that held none) lets it, unless another tenancy
// holds it on today or later.
TenancyWritten writeTenancy(data::Connection &connection, const TenantInfo &read, const TenantInfo &info,
                            const QString &login, const QDate &today);

// A confirmed status change of the record (already holding the new status and date), all in
// one transaction: the tenant and tenancy rows (writeTenancy, against `read`), the unit, the
// applicant and its offer, or, for a tenancy becoming current, its schedule from today and its
// first month's rent while no other tenancy holds the unit (the save that stores the status
// lets it). *schedule gets the schedule as written and *firstRent the first month's rent where
// it follows the change: a tenancy that keeps its move-in (a notice withdrawn) keeps its first
// month. Nothing is written when any step fails, nor when another tenancy holds the unit
// (tenancy.write Held) or the tenancy was changed elsewhere (Changed); the result is then false.
// The schedule is started over the periods the screen read (`scheduleRead`): one changed
// elsewhere since refuses the change (scheduleChanged).
struct TransitionResult
{
    QVector<RentRow> schedule;
    std::optional<Currency> firstRent;
    TenancyWritten tenancy;             // the write of the tenant and tenancy rows, or why the change was refused
    bool scheduleChanged = false;
};
bool applyStatusChange(data::Connection &connection, const TenantInfo &read, const TenantInfo &info, StatusAction action,
                       const QVector<RentRow> &scheduleRead, const QString &login, const ProratedTable &table,
                       const QDate &today, TransitionResult *result);

}
