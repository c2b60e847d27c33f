#pragma once

#include "common/Messengers.h"
#include "platform/types/Currency.h"

#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>

// The company option G_DateFormat that asks for month/day/year with fixed widths.
constexpr int FixedWidthDateFormat = 4;

// The display text of a date: empty for Null, empty or blank text, 12/31/1899, anything
// before 1/1/1900 and the text "12:00.00 AM"; otherwise "MM/dd/yyyy" with the locale's date
// separator when dateFormat is 4, else the locale's short date. Text that is no date is
// reported (under "modGlobal.Display_Date") and gives the empty text.
QString Display_Date(const QVariant &value, int dateFormat, const QLocale &locale = QLocale(),
                     const MessengerStyle &style = Messengers::program());

// A number (an amount, an integer, a double or numeric text) grouped by thousands with
// exactly `decimals` decimals, halves away from zero; a count outside 0-5 gives five.
// Null or anything that is not a number gives the empty text, without a report.
QString Format_Decimals(const QVariant &value, int decimals, const QLocale &locale = QLocale());

// The phone number kept as digits, in the phone entry field's layout "(###) ###-#### x####".
QString Format_PhoneFax(const QString &phone);

// An automatic number: the prefix trimmed, then the number with at least four digits ("T0042").
QString Format_AutoNumber(const QString &prefix, qint32 number);

// The text trimmed of spaces, without any "-" (account codes) or "$" (typed amounts).
QString Remove_Hyphens(const QString &text);
QString Remove_DollarSign(const QString &text);

// The decimals a typed amount may hold: the currency's cents.
constexpr int TypedAmountPlaces = 2;

// A typed amount, through the one amount parser: "1,200" is 1,200.00 and "$650" is 650.00.
// Empty or blank text is 0, as an amount left blank has always been; text that is not an
// amount, one with more than two decimals ("0.005") or beyond TypedAmount::Largest are refused,
// so the caller can show its "Invalid Input" box and keep the stored value.
std::optional<Currency> Remove_Commas(const QString &text, const QLocale &locale = QLocale());

// Whether the whole address matches the e-mail pattern (case-sensitive, not trimmed).
bool IsValid_Email(const QString &address);

// "1st", "2nd", "3rd", "4th" ... "31st"; empty for a day outside 1-31.
QString Return_MonthDays(int day);

// The locale's short-date pattern, such as "M/d/yy"; a locale without one is reported and
// gives the empty text.
QString Return_LocalDateFormat(const QLocale &locale = QLocale(),
                               const MessengerStyle &style = Messengers::program());
