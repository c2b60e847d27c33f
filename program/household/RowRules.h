#pragma once

#include "platform/data/Recordset.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace data { class Connection; class Command; }

// How a row is read into a record and how a failure is reported, the same for the
// household and applicant routines.
namespace household {

// A Null text gives an empty text, never trimmed.
QString readText(const data::Recordset &rows, const QString &column);
// A Null number leaves the field as it was.
void readNumber(const data::Recordset &rows, const QString &column, qint32 *field);
// A flag becomes 1 or 0 (a stored -1 counts as set); a Null leaves the field.
void readFlag(const data::Recordset &rows, const QString &column, qint32 *field);
// A Null or empty date gives fallback.
QDate readDate(const data::Recordset &rows, const QString &column, const QDate &fallback);
// The time of day of a stored date and time; invalid when Null or without a time of day.
QTime readTime(const data::Recordset &rows, const QString &column);

// A date as written: the date held, the empty date included; a null date binds Null.
void appendDate(data::Command &command, const QString &name, const QDate &date);

// An insert whose "SELECT @@IDENTITY AS ID" gives the new key; false without one.
bool executeInsert(data::Command &command, qint32 *newId);
// A write that must change exactly one row.
bool executeOne(data::Command &command, const QString &what);

// The connection's first error in the general error box under location, then clears the
// connection's errors.
void reportFailure(data::Connection &connection, const QString &location);

}
