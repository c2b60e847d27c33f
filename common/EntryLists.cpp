/*
 * Fills month, year and day lists and finds a day's entry in such a list. A missing list is
 * reported through ErrorMessenger, and the function then returns early. The day number travels as
 * item data, set while filling and read back when searching, so the ordinal text never has to be
 * parsed.
 */
#include "common/EntryLists.h"

#include "common/CurrentError.h"
#include "common/DisplayHelpers.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

void reportMissing(const QString &location, const MessengerStyle &style)
{
    ErrorMessenger(ErrorNumbers::ObjectNotSet, QStringLiteral("The list does not exist."), location, style);
}

}

void Load_MonthsYears(QComboBox *months, QComboBox *years,
                      const std::function<void(QComboBox *)> &loadFiscalYears, const QDate &today,
                      const QLocale &locale, const MessengerStyle &style)
{
    const QString location = QStringLiteral("modGeneral.Load_MonthsYears");
    if (!months || !years) {
        reportMissing(location, style);
        return;
    }
    months->clear();
    for (int month = 1; month <= 12; ++month)
        months->addItem(locale.monthName(month, QLocale::LongFormat));

    if (loadFiscalYears) {
        try {
            loadFiscalYears(years);
        } catch (const RaisedError &e) {
            // Stops before today's month and year are selected. Only RaisedError is handled here;
            // anything else reaches the caller.
            ErrorMessenger(e.number(), e.description(), location, style);
            return;
        }
    }

    // Entries start at 0, so March, month 3, is index 2.
    months->setCurrentIndex(today.month() - 1);
    const int yearIndex = years->findText(QString::number(today.year()), Qt::MatchExactly);
    if (yearIndex >= 0)
        years->setCurrentIndex(yearIndex);
}

void Load_MonthDays(QComboBox *days, const MessengerStyle &style)
{
    if (!days) {
        reportMissing(QStringLiteral("modGeneral.Load_MonthDays"), style);
        return;
    }
    days->clear();
    for (int day = 1; day <= 31; ++day)
        days->addItem(Return_MonthDays(day), day);
}

int Return_DayIndex(int day, const QComboBox *days, const MessengerStyle &style)
{
    if (!days) {
        reportMissing(QStringLiteral("modGeneral.Return_DayIndex"), style);
        return 0;
    }
    for (int i = 0; i < days->count(); ++i) {
        // Missing item data converts to 0, so the validity check keeps such an entry from matching
        // day 0.
        if (days->itemData(i).toInt() == day && days->itemData(i).isValid())
            return i;
    }
    // Also the index of a match on the first entry; a caller cannot tell the two apart.
    return 0;
}


