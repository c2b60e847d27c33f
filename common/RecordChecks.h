#pragma once

#include "common/CurrentError.h"
#include "common/Messengers.h"
#include "platform/data/Errors.h"

#include <exception>

// What Records_Exist reads of a record set. The default reads isOpen(), isBOF() and
// isEOF(); a record set whose members are named otherwise specialises this.
template <class Set>
struct RecordsetFlags
{
    static bool isOpen(const Set &set) { return set.isOpen(); }
    static bool atBeginning(const Set &set) { return set.isBOF(); }
    static bool atEnd(const Set &set) { return set.isEOF(); }
};

// True when the record set holds rows. No record set gives false without a report; a
// closed one, or one whose position cannot be read, is reported through ErrorADO over
// the connection's errors and gives false.
template <class Set>
bool Records_Exist(const Set *records, data::Errors *connectionErrors,
                   const MessengerStyle &style = Messengers::program())
{
    if (!records)
        return false;
    const QString location = QStringLiteral("modGeneral.Records_Exist");
    try {
        if (!RecordsetFlags<Set>::isOpen(*records))
            throw RaisedError(ErrorNumbers::ObjectClosed, QStringLiteral("The record set is closed."));
        return !(RecordsetFlags<Set>::atBeginning(*records) && RecordsetFlags<Set>::atEnd(*records));
    } catch (const RaisedError &e) {
        ErrorADO(e.number(), e.description(), location, connectionErrors, style);
    } catch (const std::exception &e) {
        ErrorADO(data::GenericFailure, QString::fromLocal8Bit(e.what()), location, connectionErrors, style);
    }
    return false;
}

// True when the array holds elements; callers test it before reading bounds or walking it.
template <class Array>
bool ArrayHasElements(const Array &array)
{
    return !array.empty();
}

template <class Array>
bool ArrayHasElements(const Array *array)
{
    return array && !array->empty();
}
