#pragma once

#include "common/ProratedRent.h"

// A prorating table by the days of the month: moving in on day d of a month of n days pays
// (n - d + 1) / n, moving out on day d pays d / n.
inline ProratedTable evenProratedTable()
{
    ProratedTable t;
    for (int day = 1; day <= 31; ++day) {
        for (int length = 28; length <= 31; ++length) {
            t.setFactor(day, true, length, day <= length ? double(length - day + 1) / length : 0.0);
            t.setFactor(day, false, length, day <= length ? double(day) / length : 0.0);
        }
    }
    return t;
}
