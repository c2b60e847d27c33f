#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

namespace data {

enum class Backend { SQLite, PostgreSQL, Odbc };

// Everything that differs between the backends lives here, so the catalog and the
// callers write one SQL: bracketed names, {IDENTITY}, @@IDENTITY, LIKE, SET NOCOUNT,
// where Null goes in an order, and how dates and flags travel.
namespace dialect {

// Literal dates in SQL text are written year-month-day on every backend.
inline QString dateOrder() { return QStringLiteral("ymd"); }

// The empty date the system stores, and the first date that is not empty.
inline QDate emptyDate() { return QDate(1899, 12, 31); }
inline QDate firstRealDate() { return QDate(1900, 1, 1); }

// Splits on ";" outside quotes, brackets, comments, $$-quoted bodies and a trigger's
// BEGIN ... END; drops comments, blank statements and "SET NOCOUNT ON/OFF", which only
// the original server needed.
QStringList splitStatements(const QString &sql);

// Rewrites one statement for the backend. Named parameters (":Name") become "?"
// and their names are appended to *names in order of appearance, when names is given.
// An order on a value that can be empty says so, "NULLS FIRST" after an ascending key and
// "NULLS LAST" after a descending one, so that empty values come first going up and last
// going down on every backend: PostgreSQL is told, the others put Null there anyway.
// "x COLLATE NOCASE" orders and compares text as SQLite's NOCASE does on every backend: by
// its bytes, A-Z taken as a-z and nothing else folded, so "Ávila" follows "Zeller"; an index
// on the same words serves the order. "x COLLATE BINARY" orders by the bytes alone on every
// backend, whatever the server's language: the tie-break after a case-blind key.
QString translate(const QString &statement, Backend backend, QStringList *names = nullptr);

// The key of an ascending order turned round, for reading a list from its far end: "x" gives
// "x DESC" and "x NULLS FIRST" gives "x DESC NULLS LAST", the same list backwards.
QString reversedKey(const QString &ascendingKey);

// Number of "?" placeholders outside quotes and comments.
int placeholderCount(const QString &statement);

// The statement with each of its "?" placeholders named ":v1", ":v2", ... in order, the names
// in *names. A driver binds a value by name at a fraction of the cost of binding it by
// position. Unchanged, with no names, when a "?" runs straight into a word.
QString namedPlaceholders(const QString &statement, QStringList *names);

// True for a statement that yields rows (SELECT or WITH).
bool isQuery(const QString &statement);

// A translated query that stops after its first rows on the server, so a long result's
// first page crosses the network without the rest. Unchanged where the backend has no such
// clause or the query already limits itself: the reader then cuts the rows instead. skip > 0
// leaves out that many first rows (rows 0: all that follow them).
QString limitRows(const QString &query, int rows, Backend backend, int skip = 0);

// The value as the backend's driver should receive it. A QDate is a calendar date and a
// QDateTime is bound by the date and time its clock shows, so no day of any time zone is
// bound as Null (a local midnight that a time-zone change skips is still that day).
QVariant bindValue(const QVariant &value, Backend backend);

// The one text form of a date-time on SQLite: "YYYY-MM-DD HH:MM:SS".
QString dateTimeText(const QDateTime &value);
QString dateTimeText(const QDate &date, const QTime &time);

// A stored date and time as a clock shows them, read without the local time zone; both
// invalid for Null or what is no date. No cut of the empty date.
struct ClockTime
{
    QDate date;
    QTime time;
};
ClockTime readClockTime(const QVariant &value);

// The local date-time a clock shows at date and time. In the hour a time-zone change skips
// (on some days midnight itself) it is the moment after the change, so it is never invalid.
QDateTime localDateTime(const QDate &date, const QTime &time);

// A stored date-time, or an invalid QDateTime when Null, unreadable or before 1900.
QDateTime readDateTime(const QVariant &value);
// The calendar date stored, read without a time zone; a null QDate when Null, unreadable or
// before 1900.
QDate readDate(const QVariant &value);

// A bracketed name as the schema spells it, so callers' variants in case and
// surrounding blanks reach the same column on a case-sensitive server. Unknown names,
// and names the schema itself spells two ways, come back trimmed as given.
QString canonicalName(const QString &name);

// True for a plain identifier that may be put into SQL text (table and column names
// from fixed lists only; this refuses anything else).
bool isSafeIdentifier(const QString &name);

}
}
