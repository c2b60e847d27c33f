/*
 * Answers who holds a unit on a day in two forms: status works on values already read, and the
 * other functions return SQL text with the values to bind. The SQL conditions nest: holdsUnitFrom
 * is the core, holdsUnitOn adds the move-in, unitHeldFrom looks for a tenancy of the unit, and
 * unitLeftFree negates that. Each layer puts its own values in front of the inner ones, because
 * its placeholders stand earlier in the text.
 */
#include "common/UnitShown.h"

#include "platform/data/Recordset.h"

#include <QVariant>

namespace unitshown {

namespace {
const int Vacant = 0;
const int Occupied = 1;
}

int status(int stored, const QDate &letUntil, const QDate &today)
{
    // With letUntil 31 March the unit still shows Occupied on 31 March and turns Vacant on 1
    // April. The isValid test is needed because an invalid QDate sorts before every real one and
    // would make the unit Vacant.
    return stored == Occupied && letUntil.isValid() && letUntil < today ? Vacant : stored;
}

int status(const data::Field &stored, const data::Field &letUntil, const QDate &today)
{
    return status(stored.toInt(), letUntil.isNull() ? QDate() : letUntil.toDate(), today);
}

HoldCondition holdsUnitFrom(const QString &alias, const QDate &day)
{
    // The last day each tenancy holds its unit is the view's, which the reports read too.
    return {QStringLiteral("EXISTS (SELECT 1 FROM [UnitHolds] [Holds] WHERE [Holds].[TenantUnit_ID] = %1.[ID] "
                           "AND [Holds].[HeldUntil] >= ?)")
                .arg(alias),
            {day}};
}

HoldCondition holdsUnitOn(const QString &alias, const QDate &day)
{
    HoldCondition held = holdsUnitFrom(alias, day);
    // The move-in placeholder comes before the one inside the held condition, so day is bound
    // twice and the new value goes first.
    held.sql = QStringLiteral("((%1.[MoveIn] IS NULL OR %1.[MoveIn] <= ?) AND %2)").arg(alias, held.sql);
    held.values.prepend(day);
    return held;
}

HoldCondition unitHeldFrom(const QString &unit, const QString &except, const QDate &day, const QVariantList &exceptValues)
{
    HoldCondition held = holdsUnitFrom(QStringLiteral("[Held]"), day);
    held.sql = QStringLiteral("EXISTS (SELECT 1 FROM [TenantUnit] [Held] WHERE [Held].[Unit_ID] = %1 AND %2%3)")
                   .arg(unit, except.isEmpty() ? QString() : QStringLiteral("[Held].[Tenant_ID] <> %1 AND ").arg(except),
                        held.sql);
    // The text of except stands before the held condition, so its values must precede the day.
    // With an empty except, exceptValues must be empty too, or the bindings shift.
    held.values = exceptValues + held.values;
    return held;
}

HoldCondition unitLeftFree(const QString &unit, const QString &except, const QDate &day, const QVariantList &exceptValues)
{
    HoldCondition free = unitHeldFrom(unit, except, day, exceptValues);
    free.sql = QStringLiteral("(EXISTS (SELECT 1 FROM [TenantUnit] [Left] WHERE [Left].[Unit_ID] = %1 AND [Left].[Status] = 1 "
                              "AND [Left].[MoveOut] IS NOT NULL AND [Left].[MoveOut] >= ?) AND NOT %2)")
                   .arg(unit, free.sql);
    // Binds the move-out test, the first placeholder in the text; a move-out earlier than this
    // date does not count as one.
    free.values.prepend(QDate(1900, 1, 1));
    return free;
}

HoldCondition unitFreeOn(const QString &storedFree, const QDate &day)
{
    // Shown Vacant on the day as every reader shows it (unitshown::status over UnitLetUntil).
    return {QStringLiteral("((%1) OR ([Unit].[Status] = 1 AND EXISTS (SELECT 1 FROM [UnitLetUntil] [Left] "
                           "WHERE [Left].[Unit_ID] = [Unit].[ID] AND [Left].[LetUntil] < ?)))")
                .arg(storedFree),
            {day}};
}

}
