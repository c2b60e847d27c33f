/*
 * Converts field values between the forms callers use and the forms kept in the database. toStored
 * checks a value against its FieldDef and normalises it, for filter values as well; toPublic turns
 * the stored form back. Amounts are kept as whole ten-thousandths, dates as year-first text and
 * booleans as 0 or 1, so the database can compare them directly. The amount and date helpers do
 * the conversions in both directions without floating point.
 */
#include "platform/accounting/FieldValues.h"

#include <QDate>
#include <QDateTime>
#include <limits>

namespace accounting {

namespace {
// Year first and padded with zeros, the text sorts in calendar order, which the < and > conditions
// on date columns depend on.
const QString StoredDateFormat = QStringLiteral("yyyy-MM-dd");
}

// Every record put and read passes its dates through here: the digits are written and read
// directly, and only years outside 1 to 9999 go through the general date format.
QString storedDate(const QDate &date)
{
    const int y = date.year();
    // An invalid date leaves here as an empty string, which is what toString gives for one.
    if (!date.isValid() || y < 1 || y > 9999)
        return date.toString(StoredDateFormat);
    const int m = date.month();
    const int d = date.day();
    const char text[10] = {char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10), '-',
                           char('0' + m / 10), char('0' + m % 10), '-', char('0' + d / 10), char('0' + d % 10)};
    // The length is passed because the array has no terminating zero.
    return QString::fromLatin1(text, 10);
}

QDate dateOfStored(const QString &text)
{
    // Text of the expected shape is read digit by digit; a stray character leaves n below 8, and
    // the year then stays 0 and sends the text to the general parser. An impossible day such as
    // 2024-02-31 gives an invalid QDate.
    if (text.size() == 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-')) {
        int digits[8];
        int n = 0;
        for (int i = 0; i < 10; ++i) {
            if (i == 4 || i == 7)
                continue;
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                break;
            digits[n++] = c - u'0';
        }
        const int year = n == 8 ? digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3] : 0;
        if (year >= 1)
            return QDate(year, digits[4] * 10 + digits[5], digits[6] * 10 + digits[7]);
    }
    return QDate::fromString(text, StoredDateFormat);
}

// Reads a decimal text into ten-thousandths: -12.5 has whole 12 and fraction 5, padded to 5000, so
// raw is -125000. Both .5 and 5. are accepted, empty text is not. A fifth decimal is refused, not
// rounded, and the limit of 14 whole digits keeps the product within 64 bits. On failure raw is
// left unchanged.
bool parseAmount(const QString &text, qint64 &raw)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t = t.mid(1).trimmed();
    }
    const int dot = t.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? t : t.left(dot);
    QString fraction = dot < 0 ? QString() : t.mid(dot + 1);
    if ((whole.isEmpty() && fraction.isEmpty()) || fraction.size() > 4 || whole.size() > 14)
        return false;
    const QString digits = whole + fraction;
    for (const QChar c : digits) {
        // isDigit also accepts digits of other scripts, hence the ASCII limit. A second point or
        // sign fails here too.
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    }
    fraction = fraction.leftJustified(4, QLatin1Char('0'));
    const qint64 value = (whole.isEmpty() ? 0 : whole.toLongLong()) * 10000 + fraction.toLongLong();
    raw = negative ? -value : value;
    return true;
}

// Shows at least two decimals and up to four: 125000 gives 12.50, 12345 gives 1.2345 and 500 gives
// 0.05.
QString formatAmount(qint64 raw)
{
    const bool negative = raw < 0;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart.
    const quint64 magnitude = negative ? quint64(0) - quint64(raw) : quint64(raw);
    QString fraction = QString::number(magnitude % 10000).rightJustified(4, QLatin1Char('0'));
    while (fraction.size() > 2 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10000)
           + QLatin1Char('.') + fraction;
}

bool isCodeText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        // isLetterOrNumber alone would let accented letters through. Blanks, quotes and % are
        // refused, while small letters pass.
        const bool plain = c.unicode() < 128 && (c.isLetterOrNumber() || QStringLiteral("-_./#").contains(c));
        if (!plain)
            return false;
    }
    return true;
}

namespace {

// Blank text counts as 0. Floating-point values fall to the default and are refused, even when
// whole.
bool toInteger(const QVariant &value, qint64 &out)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        out = value.toBool() ? 1 : 0;
        return true;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::UChar:
        out = value.toLongLong();
        return true;
    case QMetaType::QString: {
        const QString t = value.toString().trimmed();
        if (t.isEmpty()) {
            out = 0;
            return true;
        }
        bool ok = false;
        out = t.toLongLong(&ok);
        return ok;
    }
    default:
        return false;
    }
}

}

// Sets stored only on success; otherwise why gets a phrase that completes the caller's sentence,
// such as "is out of range". A null value becomes the type's empty form: empty text, 0, or a null
// QVariant for a date. Nothing is shortened or rounded to fit.
bool toStored(const FieldDef &field, const QVariant &value, QVariant &stored, QString &why)
{
    const bool empty = !value.isValid() || value.isNull();
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Code: {
        if (!empty && value.typeId() != QMetaType::QString && !value.canConvert<QString>()) {
            why = QStringLiteral("is not text");
            return false;
        }
        QString text = empty ? QString() : value.toString();
        if (field.type == FieldType::Code)
            text = text.toUpper();
        // Measured after the change to capitals, which can lengthen a text: ß becomes SS.
        if (field.length > 0 && text.size() > field.length) {
            why = QStringLiteral("is longer than %1 characters").arg(field.length);
            return false;
        }
        // A null QString can be bound as SQL NULL, which an = comparison with empty text would
        // miss.
        stored = text.isNull() ? QString(QLatin1String("")) : text;
        return true;
    }
    case FieldType::Int16:
    case FieldType::Int32: {
        qint64 n = 0;
        if (!empty && !toInteger(value, n)) {
            why = QStringLiteral("is not a whole number");
            return false;
        }
        const qint64 low = field.type == FieldType::Int16 ? std::numeric_limits<qint16>::min()
                                                          : std::numeric_limits<qint32>::min();
        const qint64 high = field.type == FieldType::Int16 ? std::numeric_limits<qint16>::max()
                                                           : std::numeric_limits<qint32>::max();
        if (n < low || n > high) {
            why = QStringLiteral("is out of range");
            return false;
        }
        stored = qlonglong(n);
        return true;
    }
    case FieldType::Amount: {
        qint64 raw = 0;
        if (empty) {
            stored = qlonglong(0);
            return true;
        }
        // A RawAmount is already in ten-thousandths and is not scaled again: raw 125000 equals the
        // text 12.5, while the integer 12 becomes 120000.
        if (value.canConvert<RawAmount>() && value.typeId() == qMetaTypeId<RawAmount>()) {
            raw = value.value<RawAmount>().raw;
        } else if (value.typeId() == QMetaType::QString) {
            if (!parseAmount(value.toString(), raw)) {
                why = QStringLiteral("is not an amount");
                return false;
            }
        } else {
            // Whole numbers only: amounts never pass through floating point.
            qint64 n = 0;
            // The limits are tested before the multiplication below, which would otherwise
            // overflow above 922337203685477.
            if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
                || !toInteger(value, n) || n > std::numeric_limits<qint64>::max() / 10000
                || n < std::numeric_limits<qint64>::min() / 10000) {
                why = QStringLiteral("is not an exact amount");
                return false;
            }
            raw = n * 10000;
        }
        stored = qlonglong(raw);
        return true;
    }
    case FieldType::Date: {
        if (empty || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())) {
            // The null QVariant means no date; buildCondition recognises it and writes IS NULL or
            // IS NOT NULL.
            stored = QVariant();
            return true;
        }
        QDate d;
        if (value.typeId() == QMetaType::QDate)
            d = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed();
            d = QDate::fromString(t, Qt::ISODate);
            if (!d.isValid())
                d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
        }
        if (!d.isValid()) {
            why = QStringLiteral("is not a date");
            return false;
        }
        stored = storedDate(d);
        return true;
    }
    case FieldType::Bool: {
        if (empty) {
            stored = qlonglong(0);
            return true;
        }
        if (value.typeId() == QMetaType::QString) {
            const QString t = value.toString().trimmed().toUpper();
            // Text must be one of the listed words, so 5 as text is refused, while any non-zero
            // integer counts as true further down.
            if (t == QLatin1String("Y") || t == QLatin1String("TRUE") || t == QLatin1String("-1")
                || t == QLatin1String("1")) {
                stored = qlonglong(1);
                return true;
            }
            if (t.isEmpty() || t == QLatin1String("N") || t == QLatin1String("FALSE") || t == QLatin1String("0")) {
                stored = qlonglong(0);
                return true;
            }
            why = QStringLiteral("is not true or false");
            return false;
        }
        qint64 n = 0;
        if (!toInteger(value, n)) {
            why = QStringLiteral("is not true or false");
            return false;
        }
        stored = qlonglong(n != 0 ? 1 : 0);
        return true;
    }
    }
    return false;
}

// Amounts come back as text, not as numbers, so they stay exact: 125000 gives 12.50, which
// toStored reads as 125000 again. A missing date comes back as an invalid QVariant.
QVariant toPublic(const FieldDef &field, const QVariant &stored)
{
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Code:
        return stored.isNull() ? QString(QLatin1String("")) : stored.toString();
    case FieldType::Int16:
    case FieldType::Int32:
        return stored.toInt();
    case FieldType::Amount:
        return formatAmount(stored.toLongLong());
    case FieldType::Date: {
        if (stored.isNull() || stored.toString().isEmpty())
            return QVariant();
        return dateOfStored(stored.toString());
    }
    case FieldType::Bool:
        return stored.toLongLong() != 0;
    }
    return {};
}

}
