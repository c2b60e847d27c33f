#pragma once

#include "platform/types/Currency.h"

// What a user may type as an amount, in any box or grid cell: at most 999,999,999.99 either way
// of zero, the largest figure a report prints whole. Typed amounts then stay so far inside what
// an amount holds that the sums the program makes of them can be held too.
namespace TypedAmount {

constexpr Currency Largest = Currency::fromRaw(Q_INT64_C(9999999999900));

constexpr bool withinLimit(Currency amount)
{
    return amount <= Largest && amount.raw() >= -Largest.raw();
}

}
