#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

class QLocale;

// Dates as the system shows and reads them. "No date" is stored as 12/31/1899, and any
// date before 1/1/1900 counts as no date as well.
namespace DateText {

inline QDate emptyDate() { return QDate(1899, 12, 31); }

// True for an invalid date, 12/31/1899 and anything earlier than 1/1/1900.
bool isEmptyDate(const QDate &date);

// Reads a typed or stored date: ISO "yyyy-MM-dd" (a time part after it is allowed), the
// locale's short date with day, month and year in the locale's order (one- or two-digit
// day and month, two- or four-digit year, "/", "-" or "." between them, an optional
// time after), and the locale's written-out forms. Anything else is refused.
std::optional<QDate> parseDate(const QString &text, const QLocale &locale);

// The time of day a stored date and time holds; invalid for no time. Only an empty value is
// no time: Null, what is no date and time, and the empty date itself (12/31/1899 at 12:00 AM,
// what is written for no time). 12:00 AM on any other day, the day before included, is a
// time like any other.
QTime storedTime(const QVariant &value);

// The separator of the locale's short date ("/" for M/d/yy, "." for dd.MM.yy); "/" where
// the short date writes the month's name.
QString dateSeparator(const QLocale &locale);

}
