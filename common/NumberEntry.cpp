/*
 * Turns typed text into a number in two tries, the user's locale first and the plain C form
 * second; the imputed rate goes through the same reader once its percent sign is gone.
 */
#include "common/NumberEntry.h"

#include <algorithm>
#include <cmath>

namespace NumberEntry {

std::optional<double> read(const QString &text, const QLocale &locale)
{
    const QString number = text.trimmed();
    if (number.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = locale.toDouble(number, &ok);
    if (!ok)
        value = QLocale::c().toDouble(number, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> readImputedRate(const QString &text, const QLocale &locale)
{
    QString number = text.trimmed();
    // "120 %" loses its sign here, read() trims the blank left behind, and the 120 is then capped
    // at 100.
    if (number.endsWith(locale.percent()) || number.endsWith(QLatin1Char('%')))
        number.chop(1);
    const std::optional<double> value = read(number, locale);
    if (!value || *value < 0)
        return std::nullopt;
    return std::min(*value, 100.0);
}

QString showImputedRate(double rate, const QLocale &locale)
{
    return locale.toString(rate, 'f', 2) + locale.percent();
}

}
