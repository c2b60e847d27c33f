/*
 * Writes a date as text in the day, month and year order that the server expects. The order comes
 * from matching the server's default language against its language list, and the caller passes it
 * on to the formatting. Values arrive as dates, date-times or text, and each is reduced to a valid
 * date before anything is written.
 */
#include "common/DateLiterals.h"

#include "common/DateText.h"

#include <QDateTime>

DateOrder dateOrderFromName(const QString &dateFormat)
{
    if (dateFormat == QLatin1String("dmy"))
        return DateOrder::DayMonthYear;
    if (dateFormat == QLatin1String("mdy"))
        return DateOrder::MonthDayYear;
    if (dateFormat == QLatin1String("ymd"))
        return DateOrder::YearMonthDay;
    return DateOrder::AsWritten;
}

DateOrder serverDateOrder(std::optional<qint32> defaultLanguage, const QList<ServerLanguage> &languages)
{
    // Must come before the search: with no rows the loop would end in Unknown, which writes no
    // date, instead of AsWritten.
    if (languages.isEmpty())
        return DateOrder::AsWritten;
    const qint32 id = defaultLanguage.value_or(0);
    for (const ServerLanguage &language : languages) {
        if (language.id == id)
            return dateOrderFromName(language.dateFormat);
    }
    return DateOrder::Unknown;
}

QString SQLServer_DateFormat(const QVariant &value, bool endOfDay, DateOrder order, const QLocale &locale)
{
    if (!value.isValid() || value.isNull())
        return QString();

    // date decides whether there is a date at all; ownText is used only for AsWritten, where text
    // input passes through exactly as given once it has parsed.
    QDate date;
    QString ownText;
    if (value.typeId() == QMetaType::QDate) {
        date = value.toDate();
        ownText = locale.toString(date, QLocale::ShortFormat);
    } else if (value.typeId() == QMetaType::QDateTime) {
        date = value.toDateTime().date();
        ownText = locale.toString(value.toDateTime(), QLocale::ShortFormat);
    } else {
        ownText = value.toString();
        if (const auto parsed = DateText::parseDate(ownText, locale))
            date = *parsed;
    }
    // Returns before the end-of-day suffix is added, so a value that is not a date never becomes a
    // bare time.
    if (!date.isValid())
        return QString();

    const QString d = QString::number(date.day());
    const QString m = QString::number(date.month());
    const QString y = QString::number(date.year());
    const QChar slash = QLatin1Char('/');
    QString literal;
    switch (order) {
    case DateOrder::DayMonthYear: literal = d + slash + m + slash + y; break;
    case DateOrder::MonthDayYear: literal = m + slash + d + slash + y; break;
    case DateOrder::YearMonthDay: literal = y + slash + m + slash + d; break;
    case DateOrder::AsWritten: literal = ownText; break;
    case DateOrder::Unknown: break;
    }
    if (endOfDay)
        literal += QStringLiteral(" 23:59:59.999");
    return literal;
}
