#pragma once

// What the tenant screen's account grids share: their columns and how they are prepared.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormKit.h"

#include <functional>

namespace tenants::tenancygrid {

enum RentColumn { colAmount = 0, colStart = 1, colEnd = 2 };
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
