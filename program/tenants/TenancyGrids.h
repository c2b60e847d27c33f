#pragma once

// What the tenant screen's account grids share: their columns and how they are prepared.
#include "program/tenants/TenancyRules.h"
#include "program/tenants/TenancyStore.h"
#include "program/household/RowRules.h"

#include "common/AmountEntry.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormKit.h"

#include <functional>

namespace tenants::tenancygrid {

enum RentColumn { colAmount = AmountCell, colStart = StartCell, colEnd = EndCell };
enum PlanColumn { colPayment = 0, colDueDay = 1, colPlanAmount = 2, colPayDay = 3, colPlanStart = 4, colPlanEnd = 5 };
enum NoticeColumn { colType = 0, colGiven = 1, colInEffect = 2, colPrinted = 3, colComment = 4 };

// Marks the widgets whose keys the screen's account handling sees first.
inline const char *AccountProperty = "tenancyAccount";

inline grid::Column amountColumn(const QString &title, int twips)
{
    grid::Column c = grid::Column::text(title, twips, 0, EditBox::EditType::Amount);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

// The rent schedule's three columns, as the tenant screen and the move screen edit them.
inline QVector<grid::Column> rentColumns(int dateFormat)
{
    const EditBox::EditType dates = EditBox::dateType(dateFormat);
    return {amountColumn(QStringLiteral("Amount"), 1800), grid::Column::text(QStringLiteral("Start Date"), 2400, 0, dates),
            grid::Column::text(QStringLiteral("Responsibility Date"), 2400, 0, dates)};
}

// A row just added to a list shown in a grid: the blank row of an empty list takes it, else
// the grid grows; its editor opens on the column.
inline void showAddedRow(FlexGrid *grid, int gridRow, int column, const std::function<void(int)> &fill)
{
    {
        FlexGrid::FillGuard guard(*grid);
        if (gridRow >= grid->rowCount())
            grid->setRowCount(gridRow + 1);
        fill(gridRow);
        grid->setCurrentCell(-1, -1);
    }
    grid->moveTo(gridRow, column);
}

// An amount with cents typed into a recorded first month, which is kept in whole units.
inline bool firstMonthNotWhole(const QVector<RentRow> &rows, int row, const QString &text)
{
    const std::optional<Currency> amount = typedAmount(text);
    return amount && row >= 0 && row < rows.size() && rows[row].ProratedFrom && amount->rounded(0) != amount;
}

// Whether a typed schedule cell is taken: an amount above 0.00, or a date that neither ends the
// period before it starts nor starts it inside a recorded first month.
inline bool periodEntryTaken(const QVector<RentRow> &rows, int row, int column, const QString &text, int dateFormat)
{
    if (column == AmountCell)
        return periodAmount(text).has_value() && !firstMonthNotWhole(rows, row, text);
    const std::optional<QDate> date = typedDate(text, dateFormat);
    return date && typedDatesRefusal(rows, row, column, *date) == DatesRefusal::None;
}

// The box that says why a typed schedule cell was not taken.
inline void refusePeriodEntry(const QVector<RentRow> &rows, int row, int column, const QString &text, int dateFormat,
                              QWidget *parent)
{
    const auto box = [parent](const QString &message, const QString &title) {
        Dialogs::message(message, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, title, 1, parent);
    };
    if (column == AmountCell) {
        if (firstMonthNotWhole(rows, row, text))
            box(texts::firstMonthInWholeUnits(), texts::FirstMonthTitle);
        else if (typedAmount(text))
            box(texts::periodAmountRefused(), AmountEntry::NotAboveZeroTitle);
        else
            box(AmountEntry::invalidText(QStringLiteral("Amount")), texts::InvalidInputTitle);
        return;
    }
    const std::optional<QDate> date = typedDate(text, dateFormat);
    RentRow firstMonth;
    switch (date ? typedDatesRefusal(rows, row, column, *date, &firstMonth) : DatesRefusal::None) {
    case DatesRefusal::EndBeforeStart:
        box(texts::endBeforeStart(), texts::InvalidDateTitle);
        break;
    case DatesRefusal::InsideFirstMonth:
        box(texts::startInsideFirstMonth(Display_Date(firstMonth.StartDate, dateFormat), Display_Date(firstMonth.EndDate, dateFormat),
                                         Display_Date(firstMonth.EndDate.addDays(1), dateFormat)),
            texts::FirstMonthTitle);
        break;
    case DatesRefusal::None:
        box(texts::invalidDate(), texts::InvalidDateTitle);
        break;
    }
}

// A save or a move refuses a schedule with a period entered without a rent or a start: the box
// names what is missing and the period's cell opens. False when every period is complete.
inline bool refuseUnfinishedPeriod(FlexGrid *grid, const QVector<RentRow> &rows, QWidget *parent)
{
    const UnfinishedPeriod unfinished = unfinishedPeriod(rows);
    if (unfinished.row < 0)
        return false;
    if (unfinished.cell == AmountCell)
        Dialogs::message(texts::periodAmountRefused(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         AmountEntry::NotAboveZeroTitle, 1, parent);
    else
        Dialogs::message(texts::periodStartMissing(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         texts::InvalidDateTitle, 1, parent);
    grid->moveTo(unfinished.row, unfinished.cell);
    return true;
}

// What a write of a grid's schedule leaves to its screen: a failure is reported, and a schedule
// changed at another workstation is said so before showStored shows it as stored. True when the
// write went through or the period is still being entered.
inline bool settleScheduleWrite(ScheduleWrite written, data::Connection &connection, const QString &location,
                                QWidget *parent, const std::function<void()> &showStored)
{
    if (written == ScheduleWrite::Failed) {
        household::reportFailure(connection, location);
        return false;
    }
    if (written == ScheduleWrite::Changed) {
        Dialogs::message(texts::scheduleChanged(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         texts::ScheduleChangedTitle, 1, parent);
        showStored();
        return false;
    }
    return true;
}

inline void prepareGrid(FlexGrid *grid, QObject *filter, int lines)
{
    FormKit::setHeightInLines(grid, lines);
    for (QObject *o : {static_cast<QObject *>(grid), static_cast<QObject *>(grid->editBox()),
                       static_cast<QObject *>(grid->dropDown())}) {
        o->setProperty(AccountProperty, true);
        o->installEventFilter(filter);
    }
}

}
