#pragma once

#include "common/Messengers.h"

#include <QDate>
#include <QLocale>

#include <functional>

class QAbstractSpinBox;
class QComboBox;
class QLineEdit;

// Fills the month list with the twelve month names (January first, no item data) and the
// year list through loadFiscalYears; selects the current month, and the current year when
// the year list holds it (otherwise the year list keeps the selection the loader left).
void Load_MonthsYears(QComboBox *months, QComboBox *years,
                      const std::function<void(QComboBox *)> &loadFiscalYears,
                      const QDate &today = QDate::currentDate(), const QLocale &locale = QLocale(),
                      const MessengerStyle &style = Messengers::program());

// "1st" to "31st", each with its day number as item data.
void Load_MonthDays(QComboBox *days, const MessengerStyle &style = Messengers::program());

// The index of the first entry whose item data is the day; 0 when none is.
int Return_DayIndex(int day, const QComboBox *days, const MessengerStyle &style = Messengers::program());


