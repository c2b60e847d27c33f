#pragma once

#include <QDate>

namespace data { class Field; }

// What a unit shows as its status, by the days its tenancies hold it rather than by what was
// last written: the unit screen, the lists and the reports read it here.
namespace unitshown {

// The status a unit shows on the workstation's day: one stored Occupied that a tenancy left by a
// move-out is Vacant from the day after the last day any tenancy holds it (letUntil, the view
// UnitLetUntil's column; invalid for a unit no tenancy left); every other status shows as stored.
int status(int stored, const QDate &letUntil, const QDate &today);
// The same over a reader's columns: the stored status and LetUntil (Null: none).
int status(const data::Field &stored, const data::Field &letUntil, const QDate &today);

}
