/*
 * Reads dates typed or stored as text and answers questions about empty dates, times and
 * separators. Parsing goes from the strictest form to the loosest: the stored empty date,
 * year-month-day with dashes, digits in the locale's order, then month names. Text that matches
 * one of the digit patterns is settled there, so an impossible date is refused instead of being
 * tried in a later form.
 */
#include "common/DateText.h"

#include "platform/data/Dialect.h"

#include <QLocale>
#include <QRegularExpression>

namespace DateText {

namespace {

// Two-digit years are read in the window the platform always used: 30-99 as 19xx.
int fullYear(const QString &digits)
{
    // The count of digits decides, not the value: "29" gives 2029 and "30" gives 1930, while
    // "2006" is taken as it stands.
    const int year = digits.toInt();
    if (digits.size() > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// Where day, month and year stand in the locale's short date, as "dmy", "mdy" or "ymd".
QString fieldOrder(const QLocale &locale)
{
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    const int d = pattern.indexOf(QLatin1Char('d'));
    const int m = pattern.indexOf(QLatin1Char('M'));
    const int y = pattern.indexOf(QLatin1Char('y'));
    // A pattern such as "M/d/yy" fails both tests and ends as "mdy", as does one that lacks a
    // field.
    if (y >= 0 && d >= 0 && m >= 0) {
        if (y < m && m < d)
            return QStringLiteral("ymd");
        if (d < m)
            return QStringLiteral("dmy");
    }
    return QStringLiteral("mdy");
}

// An optional time that is matched and then dropped. Its groups do not capture, so the group
// numbers of the patterns it is added to stay the same.
const QString TimePart = QStringLiteral(
    R"((?:[ T]+\d{1,2}:\d{2}(?::\d{2}(?:[.:]\d{1,3})?)?(?: ?[AaPp][Mm])?)?)");

}

bool isEmptyDate(const QDate &date)
{
    // 12/31/1899 and earlier count as empty; 1/1/1900 is the first real date.
    return !date.isValid() || date < QDate(1900, 1, 1);
}

QTime storedTime(const QVariant &value)
{
    // Read as stored: the empty-date cut of a date read would drop a time kept on 12/30/1899.
    const data::dialect::ClockTime clock = data::dialect::readClockTime(value);
    // Midnight means no time only on the empty date; on another valid date it is returned as 0:00.
    if (!clock.date.isValid() || !clock.time.isValid() || (clock.date == emptyDate() && clock.time == QTime(0, 0)))
        return QTime();
    return clock.time;
}

QString dateSeparator(const QLocale &locale)
{
    // A short date that writes the month's name ("d MMM yyyy") has no separator for digits.
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    if (format.contains(QLatin1String("MMM")))
        return QStringLiteral("/");
    for (const QChar c : format) {
        if (!c.isLetter() && c != QLatin1Char('\''))
            return QString(c);
    }
    return QStringLiteral("/");
}

std::optional<QDate> parseDate(const QString &input, const QLocale &locale)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The stored "no date" reads the same whatever the locale's order.
    if (text == QLatin1String("12/31/1899"))
        return emptyDate();

    // Tried before the numeric pattern, which also accepts dashes, so "2006-3-5" is 5 March in
    // every locale.
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2}))") + TimePart
                                        + QStringLiteral("$"));
    if (const auto m = iso.match(text); m.hasMatch()) {
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }

    // The \2 demands the same separator twice: "5/3/2006" matches, "5/3-2006" does not.
    static const QRegularExpression numeric(QStringLiteral(R"(^(\d{1,4})([/.-])(\d{1,2})\2(\d{1,4}))")
                                            + TimePart + QStringLiteral("$"));
    if (const auto m = numeric.match(text); m.hasMatch()) {
        const QString a = m.captured(1);
        const QString b = m.captured(3);
        const QString c = m.captured(4);
        QDate date;
        // More than two leading digits must be the year, whatever the locale, and the last group
        // is then the day.
        if (a.size() > 2) {
            if (c.size() <= 2)
                date = QDate(fullYear(a), b.toInt(), c.toInt());
        } else if (c.size() != 3) {
            // Only here does the locale matter: "5/3/06" is 5 March 2006 under "dmy" and 3 May
            // 2006 under "mdy". A last group of three digits never gets this far and leaves the
            // date invalid.
            const QString order = fieldOrder(locale);
            if (order == QLatin1String("dmy"))
                date = QDate(fullYear(c), b.toInt(), a.toInt());
            else if (order == QLatin1String("ymd"))
                date = QDate(fullYear(a), b.toInt(), c.toInt());
            else
                date = QDate(fullYear(c), a.toInt(), b.toInt());
        }
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }

    // The month names are those of the locale, and the whole text must fit the format, so a time
    // after a written month is refused.
    for (const QString &format : {locale.dateFormat(QLocale::LongFormat), QStringLiteral("d MMMM yyyy"),
                                  QStringLiteral("MMMM d, yyyy"), QStringLiteral("d MMM yyyy"),
                                  QStringLiteral("MMM d, yyyy")}) {
        const QDate date = locale.toDate(text, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

}
