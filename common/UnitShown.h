#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace data { class Field; }

// Who holds a unit on a day, by the days its tenancies hold it rather than by the status last
// written: the unit screen, the lists, the reports, the finders and the offers read it here, in
// C++ over the view UnitLetUntil's column or in SQL over the view UnitHolds.
namespace unitshown {

// The status a unit shows on the workstation's day: one stored Occupied that a tenancy left by a
// move-out is Vacant from the day after the last day any tenancy holds it (letUntil, the view
// UnitLetUntil's column; invalid for a unit no tenancy left); every other status shows as stored.
int status(int stored, const QDate &letUntil, const QDate &today);
// The same over a reader's columns: the stored status and LetUntil (Null: none).
int status(const data::Field &stored, const data::Field &letUntil, const QDate &today);

// The condition that the tenancy row `alias` holds its unit on day or later, as the text of a
// WHERE clause and the values of its placeholders in order: every reader that asks whether a
// unit is let, and the tenancy writers' unitHolder, ask this one condition.
struct HoldCondition
{
    QString sql;
    QVariantList values;
};
HoldCondition holdsUnitFrom(const QString &alias, const QDate &day);
// That the tenancy row `alias` is in its unit on day itself: from its move-in (none: from any
// day) as holdsUnitFrom. Which of a tenant's tenancies a list shows first.
HoldCondition holdsUnitOn(const QString &alias, const QDate &day);
// "EXISTS (...)": a tenancy holds the unit whose ID is the SQL expression `unit` on day or
// later; with `except` (an SQL expression of a tenant ID, its placeholders bound to
// exceptValues) a tenancy of another tenant.
HoldCondition unitHeldFrom(const QString &unit, const QString &except, const QDate &day,
                           const QVariantList &exceptValues = {});
// That unit, left by a tenancy that moved out (a Past tenancy with a move-out), is held by no
// tenancy (of another tenant, with `except`) on day or later: free whatever status it was
// stored with. A unit marked Occupied that no tenancy ever left keeps its status.
HoldCondition unitLeftFree(const QString &unit, const QString &except, const QDate &day,
                           const QVariantList &exceptValues = {});
// The [Unit] row can be offered or let on day: its stored status says so (`storedFree`, a
// condition on that row), or it is stored Occupied and unitLeftFree on day.
HoldCondition unitFreeOn(const QString &storedFree, const QDate &day);

}
