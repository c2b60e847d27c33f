#pragma once

#include <QList>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <limits>
#include <optional>
#include <stdexcept>

// Thrown by the operators when a result would leave the 64-bit range; the checked
// functions (plus, minus, times, ...) give an empty optional instead.
class CurrencyOverflow : public std::overflow_error
{
public:
    CurrencyOverflow() : std::overflow_error("Overflow") {}
};

// An exact amount of money: a 64-bit count of ten-thousandths of a currency unit,
// the same scale the database columns store. Amounts never pass through floating point.
class Currency
{
public:
    static constexpr qint64 Scale = 10000;
    static constexpr int MaxPlaces = 4;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 tenThousandths) { return Currency(tenThousandths); }
    constexpr qint64 raw() const { return m_raw; }

    // Whole units or cents; empty when the amount does not fit.
    static std::optional<Currency> fromUnits(qint64 units);
    static std::optional<Currency> fromCents(qint64 cents);

    static constexpr Currency max() { return Currency(std::numeric_limits<qint64>::max()); }
    static constexpr Currency min() { return Currency(std::numeric_limits<qint64>::min()); }

    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }

    constexpr bool operator==(const Currency &o) const { return m_raw == o.m_raw; }
    constexpr bool operator!=(const Currency &o) const { return m_raw != o.m_raw; }
    constexpr bool operator<(const Currency &o) const { return m_raw < o.m_raw; }
    constexpr bool operator<=(const Currency &o) const { return m_raw <= o.m_raw; }
    constexpr bool operator>(const Currency &o) const { return m_raw > o.m_raw; }
    constexpr bool operator>=(const Currency &o) const { return m_raw >= o.m_raw; }

    // Checked arithmetic: empty when the result would not fit in 64 bits.
    std::optional<Currency> plus(Currency other) const;
    std::optional<Currency> minus(Currency other) const;
    std::optional<Currency> negated() const;
    std::optional<Currency> times(qint64 count) const;
    // Multiplies by a factor that is not money (a prorated factor, a rate) and rounds the
    // product to `places` decimals, halves away from zero. A factor that is not finite is refused.
    std::optional<Currency> times(double factor, int places) const;
    // Divides by a count, rounding to `places` decimals, halves away from zero.
    std::optional<Currency> dividedBy(qint64 divisor, int places) const;
    // Rounds to 0-4 decimals (0: whole units, 2: cents), halves away from zero.
    std::optional<Currency> rounded(int places) const;
    // Splits the amount into parts proportional to the weights, each a multiple of
    // 10^-places, that add up exactly to the amount rounded to `places`; the remainder
    // goes to the largest fractional shares first. Empty for no weights, a negative
    // weight, weights adding up to zero, or an amount whose rounding overflows.
    std::optional<QList<Currency>> allocate(const QList<qint64> &weights, int places) const;

    // The same, throwing CurrencyOverflow.
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator-() const;
    Currency operator*(qint64 count) const;
    Currency &operator+=(Currency other);
    Currency &operator-=(Currency other);

    // Reads an amount a user typed: the locale's currency sign and group separators,
    // and the "$" and "," that amounts have always been cleaned of, are skipped;
    // "-12", "-$12" and "$-12" are negative, and "(12.00)" too where the locale writes
    // negative amounts in parentheses. More than four decimals round, halves away from
    // zero. Empty text, text that is not an amount and amounts out of range are refused.
    static std::optional<Currency> parse(const QString &text, const QLocale &locale = QLocale());
    // The same, refusing an amount that needs more than `places` decimals (0-4): "0.005" at 2
    // places is refused, where "1.500" is 1.50.
    static std::optional<Currency> parse(const QString &text, int places, const QLocale &locale = QLocale());

    // The locale's currency format with two decimals ("$1,234.50", "-$1,234.50").
    QString toCurrencyString(const QLocale &locale = QLocale()) const;
    // The sum of the amounts in the same format, also where it is beyond what an amount can
    // hold, so that a box can name a total the program refuses.
    static QString totalCurrencyString(const QList<Currency> &amounts, const QLocale &locale = QLocale());
    // The number alone, rounded to `places` decimals, with the locale's separators.
    QString toString(int places, const QLocale &locale = QLocale(), bool grouping = true) const;

    // A fixed "." decimal point and all four decimals, for storage and debugging
    // ("-1234.5000"); fromPlainString reads exactly that form (1-4 decimals, optional).
    QString toPlainString() const;
    static std::optional<Currency> fromPlainString(const QString &text);

    // For ratios and rates only: amounts are never computed in floating point.
    double toDouble() const { return static_cast<double>(m_raw) / Scale; }

private:
    constexpr explicit Currency(qint64 raw) : m_raw(raw) {}
    qint64 m_raw = 0;
};

Q_DECLARE_METATYPE(Currency)

class QDebug;
QDebug operator<<(QDebug debug, const Currency &amount);
