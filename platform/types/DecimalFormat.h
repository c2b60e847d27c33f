#pragma once

#include <QString>

class QLocale;

namespace decimal {

// A decimal number held as its digits, so that rounding and grouping never meet
// binary floating point: value = digits * 10^(-scale), with the sign apart.
struct Digits
{
    bool negative = false;
    QString digits;   // '0'-'9' only; may be empty for zero
    int scale = 0;    // how many of the digits lie after the decimal point (may exceed the length)
};

// The shortest digits that give back a double at 15 significant digits, the precision
// at which the display of a double has always been read. Not finite: empty digits.
Digits fromDouble(double value, bool *finite = nullptr);

// Rounds to the given places, halves away from zero, and writes the number with the
// locale's decimal point and, when asked, its group separator every three integer digits.
// At least one integer digit is written; a value that rounds to zero has no minus sign.
QString format(const Digits &value, int places, const QLocale &locale, bool grouping);

}
