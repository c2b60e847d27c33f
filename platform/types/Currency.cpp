/*
 * Does exact money arithmetic on a 64-bit count of ten-thousandths, and reads and writes such
 * amounts as text. Calculations widen to 128 bits, round halves away from zero where rounding is
 * needed, and return through make(), which gives nothing when the result no longer fits. The named
 * methods report failure as an empty optional, while the operators built on them throw
 * CurrencyOverflow. Text for users follows a locale; the plain form is independent of it and can
 * be read back exactly.
 */
#include "platform/types/Currency.h"

#include "platform/types/DecimalFormat.h"

#include <QDebug>

namespace {

using Wide = __int128;

constexpr Wide Pow10[] = {1, 10, 100, 1000, 10000};

Wide pow10(int n)
{
    // n may be at most 38, as 10^39 exceeds 128 bits.
    Wide v = 1;
    while (n-- > 0)
        v *= 10;
    return v;
}

bool fits(Wide v)
{
    return v >= std::numeric_limits<qint64>::min() && v <= std::numeric_limits<qint64>::max();
}

std::optional<Currency> make(Wide v)
{
    if (!fits(v))
        return std::nullopt;
    return Currency::fromRaw(static_cast<qint64>(v));
}

// num / den rounded to the nearest integer, halves away from zero; den > 0.
Wide roundDiv(Wide num, Wide den)
{
    // Division truncates toward zero, so the rounding is done on the magnitude and the sign put
    // back: -25 / 10 gives 2 remainder 5, rounds up to 3 and returns -3.
    const bool negative = num < 0;
    const Wide a = negative ? -num : num;
    Wide q = a / den;
    if ((a % den) * 2 >= den)
        ++q;
    return negative ? -q : q;
}

// Ten-thousandths per step of the given number of decimals.
std::optional<Wide> unitFor(int places)
{
    if (places < 0 || places > Currency::MaxPlaces)
        return std::nullopt;
    // Two places give 100, as a cent is 100 ten-thousandths; four places give 1.
    return Pow10[Currency::MaxPlaces - places];
}

decimal::Digits digitsOf(qint64 raw)
{
    decimal::Digits d;
    d.negative = raw < 0;
    // The lowest qint64 has no positive counterpart; subtracting in unsigned arithmetic still
    // yields its magnitude, 2^63.
    const quint64 magnitude = d.negative ? quint64(0) - quint64(raw) : quint64(raw);
    d.digits = QString::number(magnitude);
    d.scale = Currency::MaxPlaces;
    return d;
}

bool localeUsesParentheses(const QLocale &locale)
{
    return locale.toCurrencyString(-1.0).contains(QLatin1Char('('));
}

// A number already written with the locale's separators, set into the locale's currency
// pattern for its sign.
QString currencyText(bool negative, const QString &number, const QLocale &locale)
{
    QString pattern = locale.toCurrencyString(negative ? -1.0 : 1.0);
    const QString one = locale.toString(1.0, 'f', 2);
    // The sample amount marks where the number belongs: "$1.00" becomes "$1,234.50". Where the
    // locale writes the sample differently, the number is returned with its sign but without the
    // currency symbol.
    const int at = pattern.indexOf(one);
    if (at < 0)
        return (negative ? locale.negativeSign() : QString()) + number;
    return pattern.replace(at, one.size(), number);
}

}

std::optional<Currency> Currency::fromUnits(qint64 units)
{
    return make(Wide(units) * Scale);
}

std::optional<Currency> Currency::fromCents(qint64 cents)
{
    return make(Wide(cents) * 100);
}

std::optional<Currency> Currency::plus(Currency other) const
{
    return make(Wide(m_raw) + other.m_raw);
}

std::optional<Currency> Currency::minus(Currency other) const
{
    return make(Wide(m_raw) - other.m_raw);
}

std::optional<Currency> Currency::negated() const
{
    // Fails for the lowest raw value alone, whose opposite is one past the top of the range.
    return make(-Wide(m_raw));
}

std::optional<Currency> Currency::times(qint64 count) const
{
    return make(Wide(m_raw) * count);
}

// Multiplies by a decimal factor and rounds just once, at the end, to the given places. Gives
// nothing for places out of range, a factor that is not finite or a result that does not fit.
std::optional<Currency> Currency::times(double factor, int places) const
{
    const auto unit = unitFor(places);
    bool finite = false;
    const decimal::Digits f = decimal::fromDouble(factor, &finite);
    if (!unit || !finite)
        return std::nullopt;
    // The factor is taken at the fifteen digits it is shown with, so 0.15 is 0.15 and
    // not the binary value just below it; the product is then exact.
    Wide digits = 0;
    for (const QChar c : f.digits)
        digits = digits * 10 + (c.unicode() - '0');
    if (f.negative)
        digits = -digits;
    if (digits == 0 || m_raw == 0)
        return Currency();
    Wide product = Wide(m_raw) * digits;
    int scale = f.scale;
    // A negative scale stands for zeros after the digits, so the product is scaled up instead of
    // divided.
    if (scale < 0) {
        // Neither operand is zero here, so the result would be at least 10^20 and could not fit 64
        // bits.
        if (-scale > 19)
            return std::nullopt;
        const Wide m = pow10(-scale);
        // Checked before multiplying, because signed overflow is undefined and could not be
        // detected afterwards.
        const Wide limit = std::numeric_limits<Wide>::max() / m;
        if (product > limit || product < -limit)
            return std::nullopt;
        product *= m;
        scale = 0;
    }
    if (scale > 36)
        return Currency();   // far below the smallest step: rounds to nothing
    // 0.10 times 0.15 at two places: 1000 * 15 = 15000, divided by 100 * 100 gives 1.5, rounded to
    // 2 steps, so 0.02.
    const Wide steps = roundDiv(product, pow10(scale) * *unit);
    const Wide limit = std::numeric_limits<Wide>::max() / *unit;
    if (steps > limit || steps < -limit)
        return std::nullopt;
    return make(steps * *unit);
}

std::optional<Currency> Currency::dividedBy(qint64 divisor, int places) const
{
    const auto unit = unitFor(places);
    if (!unit || divisor == 0)
        return std::nullopt;
    Wide num = m_raw;
    Wide den = divisor;
    // roundDiv() needs a positive divisor, so the sign moves to the numerator.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // 10.00 / 3 at two places: 100000 / 300 rounds to 333 steps, so 3.33. Three such parts make
    // 9.99; allocate() is the way to split without a loss.
    return make(roundDiv(num, den * *unit) * *unit);
}

std::optional<Currency> Currency::rounded(int places) const
{
    const auto unit = unitFor(places);
    if (!unit)
        return std::nullopt;
    // 1.005 at two places: 10050 / 100 = 100.5 rounds to 101 steps, so 1.01; -1.005 gives -1.01.
    return make(roundDiv(m_raw, *unit) * *unit);
}

// Splits the amount in proportion to the weights so that the parts add up exactly to the amount
// rounded to the given places. 10.00 over weights 1, 1, 1 at two places is 1000 steps: each part
// gets 333, and the one left over goes to the first, giving 3.34, 3.33 and 3.33. Gives nothing for
// an empty list, a negative weight or weights that are all zero.
std::optional<QList<Currency>> Currency::allocate(const QList<qint64> &weights, int places) const
{
    const auto unit = unitFor(places);
    const auto total = rounded(places);
    if (!unit || !total || weights.isEmpty())
        return std::nullopt;
    Wide sum = 0;
    for (const qint64 w : weights) {
        if (w < 0)
            return std::nullopt;
        sum += w;
    }
    if (sum == 0)
        return std::nullopt;

    const bool negative = total->raw() < 0;
    // Shares are worked out on the magnitude and the sign is put back at the end, so a negative
    // amount splits as its positive counterpart does.
    const Wide steps = (negative ? -Wide(total->raw()) : Wide(total->raw())) / *unit;
    QList<Wide> shares;
    QList<Wide> remainders;
    Wide given = 0;
    for (const qint64 w : weights) {
        // Both factors stay within 2^63, so the product fits 128 bits.
        const Wide exact = steps * w;
        shares.append(exact / sum);
        remainders.append(exact % sum);
        given += exact / sum;
    }
    // Hand out the steps lost to truncation, largest remainder first, earlier on ties.
    for (Wide left = steps - given; left > 0; --left) {
        int best = 0;
        for (int i = 1; i < remainders.size(); ++i) {
            if (remainders.at(i) > remainders.at(best))
                best = i;
        }
        shares[best] += 1;
        // Below any real remainder, so no part gets a second step. Fewer steps are left than there
        // are parts with a remainder, so a part of weight zero stays at zero.
        remainders[best] = -1;
    }
    QList<Currency> parts;
    for (const Wide s : shares) {
        const Wide raw = s * *unit;
        parts.append(Currency::fromRaw(static_cast<qint64>(negative ? -raw : raw)));
    }
    return parts;
}

Currency Currency::operator+(Currency other) const
{
    if (const auto r = plus(other))
        return *r;
    throw CurrencyOverflow();
}

Currency Currency::operator-(Currency other) const
{
    if (const auto r = minus(other))
        return *r;
    throw CurrencyOverflow();
}

Currency Currency::operator-() const
{
    if (const auto r = negated())
        return *r;
    throw CurrencyOverflow();
}

Currency Currency::operator*(qint64 count) const
{
    if (const auto r = times(count))
        return *r;
    throw CurrencyOverflow();
}

Currency &Currency::operator+=(Currency other)
{
    *this = *this + other;
    // An overflow throws before the assignment, leaving the amount as it was.
    return *this;
}

Currency &Currency::operator-=(Currency other)
{
    *this = *this - other;
    return *this;
}

std::optional<Currency> Currency::parse(const QString &input, const QLocale &locale)
{
    return parse(input, -1, locale);
}

// places < 0: any number of decimals, rounded to four.
std::optional<Currency> Currency::parse(const QString &input, int places, const QLocale &locale)
{
    // Reads what a user typed: the sign and the symbol are taken off first, then the separators,
    // and what remains must be digits with at most one decimal point.
    QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;

    bool negative = false;
    if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) {
        // Parentheses mean a negative amount only where the locale itself writes one that way.
        if (!localeUsesParentheses(locale))
            return std::nullopt;
        negative = true;
        text = text.mid(1, text.size() - 2);
    }

    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    // Removed before the sign is looked for, so that "-$5" and "$-5" read alike.
    if (!symbol.isEmpty())
        text.remove(symbol);
    text.remove(QLatin1Char('$'));
    text = text.trimmed();

    const QString minusSign = locale.negativeSign();
    if (text.startsWith(QLatin1Char('-')) || (!minusSign.isEmpty() && text.startsWith(minusSign))) {
        // "(-5)" carries two signs and is refused.
        if (negative)
            return std::nullopt;
        negative = true;
        text = text.mid(text.startsWith(QLatin1Char('-')) ? 1 : minusSign.size()).trimmed();
    }

    const QString decimalPoint = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    if (!group.isEmpty()) {
        text.remove(group);
        // Some locales group with a no-break space, while users type an ordinary one.
        if (group.size() == 1 && group.at(0).isSpace())
            text.remove(QLatin1Char(' '));
    }
    // Where the comma is not the decimal point it can only be grouping.
    if (decimalPoint != QLatin1String(","))
        text.remove(QLatin1Char(','));
    // A locale that groups with dots has lost them above, so "1.234,56" is read as 1234.56 there.
    // In the others a dot also serves as the decimal point.
    const bool dotIsPoint = decimalPoint == QLatin1String(".") || group != QLatin1String(".");

    Wide integer = 0;
    Wide fraction = 0;
    int fractionDigits = 0;
    int decimalsTyped = 0;
    bool roundUp = false;
    bool anyDigit = false;
    bool inFraction = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            anyDigit = true;
            const int digit = c.unicode() - '0';
            if (!inFraction) {
                integer = integer * 10 + digit;
                // Tested at every digit, so a long input is refused before it can overflow 128
                // bits.
                if (integer > std::numeric_limits<qint64>::max())
                    return std::nullopt;
                continue;
            }
            // A digit other than 0 past the places asked for is more than the amount may hold.
            if (++decimalsTyped > places && places >= 0 && digit != 0)
                return std::nullopt;
            // With two places "1.500" passes and "1.505" has been refused above. With any number
            // allowed, the fifth decimal alone decides the rounding, and later ones change
            // nothing.
            if (fractionDigits < MaxPlaces) {
                fraction = fraction * 10 + digit;
                ++fractionDigits;
            } else if (fractionDigits == MaxPlaces) {
                roundUp = digit >= 5;
                ++fractionDigits;
            }
            continue;
        }
        const bool isPoint = text.mid(i, decimalPoint.size()) == decimalPoint
                             || (dotIsPoint && c == QLatin1Char('.'));
        if (isPoint && !inFraction) {
            inFraction = true;
            // A decimal point may be longer than one character; the loop itself steps over the
            // last one.
            if (text.mid(i, decimalPoint.size()) == decimalPoint)
                i += decimalPoint.size() - 1;
            continue;
        }
        return std::nullopt;
    }
    if (!anyDigit)
        return std::nullopt;

    // Pads to ten-thousandths: "1.5" has fraction 5, which becomes 5000.
    for (int i = fractionDigits; i < MaxPlaces; ++i)
        fraction *= 10;
    // A round-up carries over by itself: "1.99995" gives 10000 + 9999 + 1 = 20000, exactly 2.
    Wide raw = integer * Scale + fraction + (roundUp ? 1 : 0);
    return make(negative ? -raw : raw);
}

QString Currency::toCurrencyString(const QLocale &locale) const
{
    const auto shown = rounded(2);
    // Only the very top of the range cannot round to cents; show it unrounded then.
    const qint64 raw = shown ? shown->raw() : m_raw;
    decimal::Digits d = digitsOf(raw);
    // The locale's pattern supplies the sign. It is taken from the rounded value, so -0.001 shows
    // as zero without a minus.
    d.negative = false;
    return currencyText(raw < 0, decimal::format(d, 2, locale, true), locale);
}

QString Currency::totalCurrencyString(const QList<Currency> &amounts, const QLocale &locale)
{
    // Summed in 128 bits, so a total beyond the range of Currency can still be shown. Rounding
    // comes after the sum: 0.004 + 0.004 shows as 0.01, though each alone shows as 0.00.
    Wide sum = 0;
    for (const Currency &amount : amounts)
        sum += amount.raw();
    const Wide cents = roundDiv(sum, Pow10[2]);
    Wide magnitude = cents < 0 ? -cents : cents;
    QString digits;
    // QString::number() takes no 128-bit integer, so the digits are peeled off from the right; the
    // loop runs at least once, so zero gives "0".
    do {
        digits.prepend(QLatin1Char(char('0' + int(magnitude % 10))));
        magnitude /= 10;
    } while (magnitude > 0);
    decimal::Digits d;
    d.digits = digits;
    d.scale = 2;
    return currencyText(cents < 0, decimal::format(d, 2, locale, true), locale);
}

QString Currency::toString(int places, const QLocale &locale, bool grouping) const
{
    return decimal::format(digitsOf(m_raw), places, locale, grouping);
}

QString Currency::toPlainString() const
{
    return decimal::format(digitsOf(m_raw), MaxPlaces, QLocale::c(), false);
}

// Strict counterpart of toPlainString(): an optional minus, digits, and optionally a dot with one
// to MaxPlaces decimals. Blanks, grouping, a plus sign, "5." and ".5" are refused, and nothing is
// rounded.
std::optional<Currency> Currency::fromPlainString(const QString &text)
{
    int i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        ++i;
    Wide integer = 0;
    int integerDigits = 0;
    // isDigit() also accepts digits of other scripts, whose codes would give wrong values here,
    // hence the limit to ASCII.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i, ++integerDigits) {
        integer = integer * 10 + (text.at(i).unicode() - '0');
        if (integer > std::numeric_limits<qint64>::max())
            return std::nullopt;
    }
    if (integerDigits == 0)
        return std::nullopt;
    Wide fraction = 0;
    int fractionDigits = 0;
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        for (++i; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
            if (++fractionDigits > MaxPlaces)
                return std::nullopt;
            fraction = fraction * 10 + (text.at(i).unicode() - '0');
        }
        if (fractionDigits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    for (int k = fractionDigits; k < MaxPlaces; ++k)
        fraction *= 10;
    const Wide raw = integer * Scale + fraction;
    // The sign is applied before the range check, so the lowest amount, whose magnitude alone
    // would not fit, can be read back.
    return make(negative ? -raw : raw);
}

QDebug operator<<(QDebug debug, const Currency &amount)
{
    // Restores the caller's spacing and quoting settings when the function returns.
    QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "Currency(" << amount.toPlainString() << ')';
    return debug;
}
