#pragma once

#include "program/tenants/TenancyRules.h"
#include "program/tenants/TenantRecord.h"

#include <QDate>
#include <QPair>
#include <QString>
#include <QVector>
#include <optional>

namespace data { class Connection; }

// Moving a tenancy to another unit, apart from its window: which steps of the move screen are
// open, when it may move, and the reads and writes of the move. Each routine leaves a failure's
// errors on the connection (or the current error) and gives false.
namespace tenants::moving {

// The steps after the tenancy: the destination property, its unit, then the move-in date and
// the rent schedule. Setting a step closes every later one.
enum MoveStep { PropertyStep = 1, UnitStep = 2, MoveInStep = 3 };
struct MoveSteps
{
    bool property = false;
    bool unit = false;
    bool moveIn = false;
    bool operator==(const MoveSteps &o) const
    {
        return property == o.property && unit == o.unit && moveIn == o.moveIn;
    }
};
MoveSteps enableMoveStep(MoveSteps steps, bool enabled, int step);

// Update is offered with a tenant number, a property name, a chosen unit and a real move-in
// date (the empty date pattern is no date).
bool updateReady(const QString &tenantNumber, const QString &propertyName, bool unitChosen, const QString &moveIn,
                 int dateFormat);

// The tenancy summary: six rows of caption and value.
QVector<QPair<QString, QString>> summaryRows(const TenantInfo &tenancy, const QString &addressLine);

// The tenancy a tenant number names that can move: the first one the number gives that is not
// Past. *found false when there is none.
bool findMovableTenancy(data::Connection &connection, const QString &tenantNumber, qint32 *tenantId, qint32 *unitId,
                        bool *found);
// A movable tenancy chosen in the finder: false in *movable for a Past one.
bool tenancyMovable(data::Connection &connection, qint32 tenantId, qint32 unitId, bool *movable);

// An active property by name (blanks and case aside).
bool findPropertyByName(data::Connection &connection, const QString &name, qint32 *propertyId, bool *found);

struct UnitChoice
{
    qint32 ID = 0;
    QString UnitNumber;
};
// The property's units a tenancy can move into, in the property's order, without the unit the
// tenancy lives in; after them the occupied units no other tenant holds from today on: a unit
// the tenant's own move left let until a day to come (the tenant moving back before then), or
// one a move entered ahead left once its move-in has come.
bool readAvailableUnits(data::Connection &connection, qint32 propertyId, qint32 tenantId, qint32 currentUnitId,
                        const QDate &today, QVector<UnitChoice> *units);

struct MoveRequest
{
    qint32 tenantId = 0;
    qint32 unitId = 0;         // the destination
    qint32 propertyId = 0;     // the destination's property
    qint32 oldUnitId = 0;
    qint32 oldPropertyId = 0;
    QDate moveIn;
    QDate today;
    QString login;
    // The stored periods of the schedule as the move screen read them.
    QVector<RentRow> read;
};
enum class MoveResult {
    Moved,
    NotMovable,         // the tenancy is Past or gone, or the unit is its own or not of the property
    TooEarly,           // the move-in is not after the tenancy's own move-in: nothing was moved
    ScheduleChanged,    // the schedule is no longer as read: nothing was moved
    Failed              // the connection holds why
};
// A tenancy moves only on a day after its own move-in (an empty move-in allows any day), so
// that it never ends before it began and no day is held by two of the tenant's tenancies.
bool moveInAllowed(const QDate &moveIn, const QDate &tenancyMoveIn);

// The move, in one transaction: the tenancy is checked again and moved by the database; its
// schedule and its payment plan are cut at the move-in (splitAtMoveIn, splitPlanAtMoveIn), the
// days before it staying with the unit left. TooEarly gives the tenancy's move-in as stored in
// *tenancyMoveIn.
MoveResult moveTenancy(data::Connection &connection, const MoveRequest &request, QDate *tenancyMoveIn = nullptr);

// A move's move-in changed from `was` to `to`: the rows of the tenancy left (schedule or plan)
// now end the day before `to` (rows from `to` on go, a row cut at the old move-in follows the
// new one), and those of the tenancy moved into start with `to` (rows that ended before it go,
// a row from the old move-in starts on the new one). Rows of an earlier stay are kept.
template <typename Row> struct ShiftedRows
{
    QVector<Row> kept;          // changed or not, with their keys
    QVector<qint32> gone;       // keys of the rows that go
};
ShiftedRows<RentRow> leftScheduleAt(const QVector<RentRow> &rows, const QDate &was, const QDate &to);
ShiftedRows<RentRow> intoScheduleAt(const QVector<RentRow> &rows, const QDate &was, const QDate &to);
ShiftedRows<PaymentRow> leftPlanAt(const QVector<PaymentRow> &rows, const QDate &was, const QDate &to);
ShiftedRows<PaymentRow> intoPlanAt(const QVector<PaymentRow> &rows, const QDate &was, const QDate &to);

// A Move In or Move Out typed on the tenant screen where a move joins two tenancies of one
// tenant (the one left ends the day before the one moved into begins) changes the move, inside
// the caller's transaction: the tenancy left then ends the day before the new move-in, and the
// schedule and plan of both follow it as the move divided them. `before` is the saved tenancy
// as stored before the save and `after` as written. The move's own check applies: TooEarly
// gives the tenancy left's move-in in *tenancyMoveIn, and the caller writes nothing.
enum class JoinedMove { NotJoined, Shifted, TooEarly, ScheduleChanged, Failed };
JoinedMove shiftJoinedMove(data::Connection &connection, const TenantInfo &before, const TenantInfo &after,
                           QDate *tenancyMoveIn);

// The rent the tenancy owes from the move-in in the new unit, as the rent in force will price
// it there: a market-rent tenancy pays the new unit's rent.
struct MoveInRent
{
    bool inForce = false;
    Currency monthly;
    bool marketRent = false;
    QString unitNumber;     // the new unit's
};
bool rentFromMoveIn(data::Connection &connection, qint32 tenantId, qint32 fromUnitId, qint32 toUnitId,
                    const QDate &moveIn, const QDate &today, MoveInRent *rent);

// The destination's offers still Offered become Expired, "Unit Occupied", in one transaction.
bool expireUnitOffers(data::Connection &connection, qint32 propertyId, qint32 unitId, const QString &login,
                      const QDate &today);

namespace texts {
QString tenantNumberUnknown();
QString propertyNameUnknown();
extern const QString TenantNotFoundTitle;
QString tenantNotFound();
extern const QString NoUnitsTitle;
QString noUnits();
extern const QString MovedTitle;
QString moved();
QString notMovable();
// "The Move In date must be after <date>."
QString moveInTooEarly(const QString &tenancyMoveIn);
QString rentFromMoveIn(const MoveInRent &rent, const QString &moveIn, const QString &tenant);
}

}
