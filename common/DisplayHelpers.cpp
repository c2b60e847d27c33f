/*
 * Turns stored values into the text that screens show, and typed text back into values. The
 * functions do not call one another, so each can be changed alone. Input that holds nothing gives
 * empty text, zero or a blank layout without a report, while Display_Date and
 * Return_LocalDateFormat send a real failure to ErrorMessenger. Date parsing, rounding and
 * grouping are left to DateText, Currency and the decimal functions, with the caller's locale
 * handed on to them.
 */
#include "common/DisplayHelpers.h"

#include "common/CurrentError.h"
#include "common/DateText.h"
#include "platform/types/DecimalFormat.h"
#include "platform/types/TypedAmount.h"

#include <QDateTime>
#include <QRegularExpression>

QString Display_Date(const QVariant &value, int dateFormat, const QLocale &locale, const MessengerStyle &style)
{
    if (!value.isValid() || value.isNull())
        return QString();

    QDate date;
    const int type = value.typeId();
    // A real date or date-time is used as it is; other types go through text and the parser, the
    // one path that can report a mismatch.
    if (type == QMetaType::QDate) {
        date = value.toDate();
    } else if (type == QMetaType::QDateTime) {
        date = value.toDateTime().date();
    } else {
        const QString text = value.toString().trimmed();
        if (text.isEmpty() || text == QLatin1String("12:00.00 AM"))
            return QString();
        const auto parsed = DateText::parseDate(text, locale);
        if (!parsed) {
            ErrorMessenger(ErrorNumbers::TypeMismatch, QStringLiteral("Type mismatch"),
                           QStringLiteral("modGlobal.Display_Date"), style);
            return QString();
        }
        date = *parsed;
    }
    // Checked after all three branches, so a stored 12/31/1899 is blank whichever type it came in.
    if (DateText::isEmptyDate(date))
        return QString();

    if (dateFormat == FixedWidthDateFormat) {
        // With "." as separator, 5 March 2024 gives "03.05.2024": the order is fixed, and only the
        // separator follows the locale.
        const QString sep = DateText::dateSeparator(locale);
        return date.toString(QStringLiteral("MM")) + sep + date.toString(QStringLiteral("dd")) + sep
               + date.toString(QStringLiteral("yyyy"));
    }
    return locale.toString(date, QLocale::ShortFormat);
}

QString Format_Decimals(const QVariant &value, int decimals, const QLocale &locale)
{
    if (decimals < 0 || decimals > 5)
        decimals = 5;
    if (!value.isValid() || value.isNull())
        return QString();

    // An amount formats itself, without a detour through double that could change its last
    // decimals.
    if (value.canConvert<Currency>() && value.typeId() == qMetaTypeId<Currency>())
        return value.value<Currency>().toString(decimals, locale, true);

    decimal::Digits digits;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        // Sign and digits are held apart: -1234 becomes negative with the digits "1234".
        digits.negative = value.toLongLong() < 0;
        digits.digits = value.toString();
        digits.digits.remove(QLatin1Char('-'));
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        bool finite = false;
        digits = decimal::fromDouble(value.toDouble(), &finite);
        if (!finite)
            return QString();
        break;
    }
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        // The locale has the first say, so "1,5" is 1.5 where the comma is the decimal sign; plain
        // C notation is tried only for text the locale refuses.
        double number = locale.toDouble(text, &ok);
        if (!ok)
            number = QLocale::c().toDouble(text, &ok);
        bool finite = false;
        if (ok)
            digits = decimal::fromDouble(number, &finite);
        if (!ok || !finite)
            return QString();
        break;
    }
    default:
        return QString();
    }
    return decimal::format(digits, decimals, locale, true);
}

QString Format_PhoneFax(const QString &phone)
{
    const QString digits = phone.trimmed();
    if (digits.isEmpty())
        return QStringLiteral("(   )    -    x    ");
    // Too short for the layout, so it comes back as typed, only trimmed. Nothing here checks that
    // the characters are digits.
    if (digits.size() < 10)
        return digits;
    // Sliced as text, so a number that begins with 0 keeps it.
    const QString layout = QLatin1Char('(') + digits.left(3) + QStringLiteral(") ") + digits.mid(3, 3)
                           + QLatin1Char('-') + digits.mid(6, 4);
    // "0123456789" gives "(012) 345-6789 x" and four blanks; with a further "42" it ends in "x42".
    if (digits.size() == 10)
        return layout + QStringLiteral(" x    ");
    return layout + QStringLiteral(" x") + digits.mid(10);
}

QString Remove_Hyphens(const QString &text)
{
    return text.trimmed().remove(QLatin1Char('-'));
}

QString Remove_DollarSign(const QString &text)
{
    return text.trimmed().remove(QLatin1Char('$'));
}

std::optional<Currency> Remove_Commas(const QString &text, const QLocale &locale)
{
    // Zero and nullopt must stay apart: blank text is a valid 0, while a refused amount returns
    // nothing.
    if (text.trimmed().isEmpty())
        return Currency();
    // A typed amount holds the currency's cents and no more: what is stored, exported and
    // totalled is then what the screens and the documents show. Nor is it larger than a report
    // prints, which keeps every sum of them inside what an amount holds.
    const auto amount = Currency::parse(text, TypedAmountPlaces, locale);
    if (!amount || !TypedAmount::withinLimit(*amount))
        return std::nullopt;
    return amount;
}

// The first and last characters of each part are matched separately, so a single character before
// the @, or as the whole domain name before its last dot, is refused.
bool IsValid_Email(const QString &address)
{
    // \w is ASCII here (no Unicode properties): a letter, a digit or the underscore.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^[a-zA-Z][\w\.-]*[a-zA-Z0-9]@[a-zA-Z0-9][\w\.-]*[a-zA-Z0-9]\.[a-zA-Z][a-zA-Z\.]*[a-zA-Z]$)"));
    return pattern.match(address).hasMatch();
}

QString Return_MonthDays(int day)
{
    if (day < 1 || day > 31)
        return QString();
    const int lastDigit = day % 10;
    const char *suffix = "th";
    // 11, 12 and 13 keep "th" although they end in 1, 2 and 3; 21 gives "21st".
    if (day < 11 || day > 13) {
        if (lastDigit == 1)
            suffix = "st";
        else if (lastDigit == 2)
            suffix = "nd";
        else if (lastDigit == 3)
            suffix = "rd";
    }
    return QString::number(day) + QLatin1String(suffix);
}

QString Return_LocalDateFormat(const QLocale &locale, const MessengerStyle &style)
{
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    if (pattern.isEmpty()) {
        ErrorMessenger(ErrorNumbers::InvalidCall, QStringLiteral("Invalid procedure call or argument"),
                       QStringLiteral("modGeneral.Return_LocalDateFormat"), style);
    }
    return pattern;
}

QString Format_AutoNumber(const QString &prefix, qint32 number)
{
    // Widened to 64 bits first, because the smallest qint32 has no positive counterpart in 32
    // bits. The minus goes between the prefix and the padded digits: "T" with -42 gives "T-0042".
    // Longer numbers are not cut.
    const QString digits = QString::number(qAbs(static_cast<qint64>(number))).rightJustified(4, QLatin1Char('0'));
    return prefix.trimmed() + (number < 0 ? QStringLiteral("-") : QString()) + digits;
}
