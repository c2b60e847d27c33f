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

// The native errors given with GenericFailure for a SQLite company file that cannot serve,
// SQLite's own codes for each: a file that cannot be written, and a file whose pages are damaged.
constexpr qint32 ReadOnlyFileNative = 8;
constexpr qint32 DamagedFileNative = 11;

inline bool isReadOnlyFile(const Error &error)
{
    return error.number == GenericFailure && error.nativeError == ReadOnlyFileNative;
}

inline bool isDamagedFile(const Error &error)
{
    return error.number == GenericFailure && error.nativeError == DamagedFileNative;
}

// A write the server stopped because it met another workstation's write head on (a deadlock
// or a serialization failure): nothing of it stands, and run again it goes through.
inline bool isWriteConflict(const Error &error)
{
    return error.sqlState == QLatin1String("40P01") || error.sqlState == QLatin1String("40001");
}

}
