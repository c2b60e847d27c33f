#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

// How the database server reads a date written as text. The data layer answers
// year-month-day; dates that reach SQL as values are bound as typed dates instead,
// so a literal serves only where text cannot be avoided.
enum class DateOrder {
    DayMonthYear,
    MonthDayYear,
    YearMonthDay,
    AsWritten,   // an order not known here, or no language list: the value's own text
    Unknown,     // the server's language is missing from its list: no date at all
};

// One row of the server's language list: its ID and its date order ("dmy", "mdy", "ymd").
struct ServerLanguage
{
    qint32 id = 0;
    QString dateFormat;
};

// "dmy", "mdy" and "ymd" exactly (case counts); anything else is AsWritten.
DateOrder dateOrderFromName(const QString &dateFormat);

// The order of the server's default language: no configured language means ID 0, an
// empty language list means AsWritten, and the first row with the ID decides.
DateOrder serverDateOrder(std::optional<qint32> defaultLanguage, const QList<ServerLanguage> &languages);

// The date as the server reads it, without quotes: day, month and year without leading
// zeros joined by "/" in the server's order ("5/3/2006", "3/5/2006" or "2006/3/5"); a time
// of day is dropped. endOfDay appends " 23:59:59.999", also to an empty or as-written
// literal. A value that is not a date (Null, empty text, "abc") gives the empty text
// whatever endOfDay says.
QString SQLServer_DateFormat(const QVariant &value, bool endOfDay, DateOrder order = DateOrder::YearMonthDay,
                             const QLocale &locale = QLocale());
