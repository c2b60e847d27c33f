/*
 * Finds grid cells that Space ticks by pressing it and comparing what the cell shows before and
 * after. tickIn() lists the candidates of one grid by row and column, then lets tickCell() try
 * them until one changes; that cell stays changed and is described in the Typed returned.
 */
#include "tests/screens/CheckCellWalk.h"

#include "tests/screens/EditorWalk.h"

#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QTest>

namespace walk {

namespace {

// A cell that may hold a tick: no editor, and a check state or a picture to show it by.
bool mayTick(const FlexGrid &grid, int row, int column)
{
    if (grid.columnFor(row, column).effectiveEditor() != grid::EditorKind::None || grid.isColumnHidden(column))
        return false;
    const QTableWidgetItem *item = grid.item(row, column);
    return item && (item->data(Qt::CheckStateRole).isValid() || !item->icon().isNull());
}

}

QString tickShown(const FlexGrid &grid, int row, int column)
{
    const QTableWidgetItem *item = grid.item(row, column);
    if (!item)
        return QStringLiteral("(no cell)");
    // A check state outranks a picture or text, and a partly checked cell counts as unchecked.
    if (const QVariant check = item->data(Qt::CheckStateRole); check.isValid())
        return check.toInt() == Qt::Checked ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (!item->icon().isNull()) {
        const QImage picture = item->icon().pixmap(16, 16).toImage();
        // The hash of the pixels only tells whether two pictures are the same, which is all the
        // comparison in tickCell() needs.
        return QStringLiteral("picture %1").arg(qHashBits(picture.constBits(), size_t(picture.sizeInBytes())), 0, 16);
    }
    return item->text().trimmed().toUpper();
}

bool tickCell(FlexGrid *grid, int row, int column)
{
    // The null test has to come first, as the calls after it use the grid.
    if (!grid || !showPage(grid) || !grid->moveTo(row, column))
        return false;
    const QString before = tickShown(*grid, row, column);
    grid->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClick(grid, Qt::Key_Space);
    QApplication::processEvents();
    return tickShown(*grid, row, column) != before;
}

Typed tickIn(QWidget &form, int nth)
{
    Typed t;
    int grids = 0;
    for (FlexGrid *grid : form.findChildren<FlexGrid *>()) {
        if (!usableGrid(grid))
            continue;
        QList<grid::Cell> cells;
        // A row added and not yet filled in is no record to tick a value of.
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (grid->isNewRow(row))
                continue;
            for (int column = 0; column < grid->columnCount(); ++column) {
                if (mayTick(*grid, row, column))
                    cells << grid::Cell{row, column};
            }
        }
        // Only grids with candidates are counted, since an empty list skips the increment: for nth
        // = 1 the first such grid compares 0 and is passed over, the second compares 1 and is
        // used.
        if (cells.isEmpty() || grids++ != nth)
            continue;
        for (const grid::Cell &cell : cells) {
            // A picture Space does not change is no tick (a paid or printed mark).
            if (!tickCell(grid, cell.row, cell.column))
                continue;
            t.editor = grid;
            t.kind = Kind::CheckCell;
            t.name = grid->objectName();
            t.row = cell.row;
            t.column = cell.column;
            t.text = QStringLiteral("Space");
            t.expected = tickShown(*grid, cell.row, cell.column);
            return t;
        }
        // When no cell of the chosen grid changes, later grids are not tried.
        return t;
    }
    return t;
}

}
