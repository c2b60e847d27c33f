#pragma once

#include <QtGlobal>

// An exact amount of money: a 64-bit count of ten-thousandths of a currency unit,
// the same scale the database columns store. Amounts never pass through floating point.
class Currency
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 tenThousandths) { return Currency(tenThousandths); }
    constexpr qint64 raw() const { return m_raw; }

    constexpr bool operator==(const Currency &o) const { return m_raw == o.m_raw; }
    constexpr bool operator!=(const Currency &o) const { return m_raw != o.m_raw; }
    constexpr bool operator<(const Currency &o) const { return m_raw < o.m_raw; }
    constexpr bool operator<=(const Currency &o) const { return m_raw <= o.m_raw; }
    constexpr bool operator>(const Currency &o) const { return m_raw > o.m_raw; }
    constexpr bool operator>=(const Currency &o) const { return m_raw >= o.m_raw; }

private:
    constexpr explicit Currency(qint64 raw) : m_raw(raw) {}
    qint64 m_raw = 0;
};
