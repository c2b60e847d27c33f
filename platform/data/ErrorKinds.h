#pragma once

#include "platform/data/Errors.h"

namespace data {

// The native error given with ErrorsInCommand for a stored procedure the catalog does not
// hold (the number the original server used).
constexpr qint32 MissingProcedureNative = 2812;

inline bool isMissingProcedure(const Error &error)
{
    return error.number == ErrorsInCommand && error.nativeError == MissingProcedureNative;
}

}
