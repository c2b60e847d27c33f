#pragma once

#include "common/Messengers.h"

#include <QString>

namespace data { class Connection; }

// Number of the platform's "Invalid use of Null": a Null read where a value is needed.
constexpr qint32 InvalidUseOfNull = 94;

// Shows the connection's errors under the location (the database box, or the general
// box when the collection is empty).
void reportDatabaseError(data::Connection &connection, const QString &location,
                         const MessengerStyle &style = Messengers::program());
