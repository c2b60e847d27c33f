#pragma once

#include <QLocale>
#include <QString>
#include <optional>

// Numbers typed into the boxes that take a rate, a factor or a count: one reader, so a box
// refuses what another would refuse.
namespace NumberEntry {

// A number in the user's form or the plain one ("5,5" or "5.5"); nothing for blank text, for
// text that is not a number, and for what is not finite ("nan", "inf"), which no option holds.
std::optional<double> read(const QString &text, const QLocale &locale = QLocale());

// The company's imputed rate in per cent, from the File menu's box and the Defaults dialog
// alike: a trailing "%" is allowed, a rate above 100 becomes 100; nothing for what read()
// refuses or for a negative rate.
std::optional<double> readImputedRate(const QString &text, const QLocale &locale = QLocale());
// The stored rate as the Defaults dialog shows it: the number of per cent in the percent format.
QString showImputedRate(double rate, const QLocale &locale = QLocale());

}
