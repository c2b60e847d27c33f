#include "common/UnitShown.h"

#include "platform/data/Recordset.h"

namespace unitshown {

namespace {
const int Vacant = 0;
const int Occupied = 1;
}

int status(int stored, const QDate &letUntil, const QDate &today)
{
    return stored == Occupied && letUntil.isValid() && letUntil < today ? Vacant : stored;
}

int status(const data::Field &stored, const data::Field &letUntil, const QDate &today)
{
    return status(stored.toInt(), letUntil.isNull() ? QDate() : letUntil.toDate(), today);
}

}
