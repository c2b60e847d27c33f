/*
 * Converts a double to decimal digits and writes such digits as localized text. fromDouble leaves
 * binary floating point by printing the value once; format then rounds, pads and groups characters
 * only. The finite flag has to be checked between the two, because the empty digits of a value
 * that is not finite would be written as an ordinary zero.
 */
#include "platform/types/DecimalFormat.h"

#include <QLocale>

namespace decimal {

Digits fromDouble(double value, bool *finite)
{
    Digits d;
    const bool ok = qIsFinite(value);
    if (finite)
        *finite = ok;
    if (!ok)
        return d;
    d.negative = value < 0;
    // "d.dddddddddddddde+XX": fifteen significant digits and a decimal exponent.
    const QString text = QString::number(qAbs(value), 'e', 14);
    const int e = text.indexOf(QLatin1Char('e'));
    // 1234.5 prints as 1.23450000000000e+03, so the digits become 123450000000000 and the scale 14
    // - 3 = 11, which puts the point after 1234.
    QString mantissa = text.left(e);
    mantissa.remove(QLatin1Char('.'));
    const int exponent = text.mid(e + 1).toInt();
    d.digits = mantissa;
    d.scale = 14 - exponent;
    return d;
}

namespace {

// Adds one unit in the last place of a digit string; a carry may lengthen it.
QString incremented(QString digits)
{
    int i = digits.size() - 1;
    while (i >= 0) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
            --i;
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
    }
    // Reached when all digits were nines (999 gives 1000) or there were none (gives 1).
    return QLatin1Char('1') + digits;
}

}

QString format(const Digits &value, int places, const QLocale &locale, bool grouping)
{
    places = qMax(0, places);
    QString digits = value.digits;
    int scale = value.scale;

    // Bring the digits to exactly `places` decimals, rounding halves away from zero.
    if (scale > places) {
        const int drop = scale - places;
        bool roundUp = false;
        if (drop <= digits.size()) {
            // The first dropped digit alone decides. 0.005 held as "5" with scale 3 keeps no digit
            // at two places, sees the 5 and carries the empty string to "1", written 0.01.
            const int keep = digits.size() - drop;
            roundUp = digits.at(keep) >= QLatin1Char('5');
            digits.truncate(keep);
        } else {
            digits.clear();
        }
        if (roundUp)
            digits = incremented(digits);
        scale = places;
    }
    if (scale < places)
        digits.append(QString(places - scale, QLatin1Char('0')));
    if (scale < 0)
        digits.append(QString(-scale, QLatin1Char('0')));

    if (digits.size() <= places)
        digits.prepend(QString(places - digits.size() + 1, QLatin1Char('0')));
    QString integer = digits.left(digits.size() - places);
    const QString fraction = digits.right(places);
    while (integer.size() > 1 && integer.at(0) == QLatin1Char('0'))
        integer.remove(0, 1);

    if (grouping) {
        const QString separator = locale.groupSeparator();
        for (int i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, separator);
    }

    // Tested on the rounded digits, so -0.004 at two places is written 0.00.
    bool zero = true;
    for (const QChar c : digits) {
        if (c != QLatin1Char('0')) {
            zero = false;
            break;
        }
    }
    QString text = (value.negative && !zero) ? locale.negativeSign() + integer : integer;
    if (places > 0)
        text += locale.decimalPoint() + fraction;
    return text;
}

}
