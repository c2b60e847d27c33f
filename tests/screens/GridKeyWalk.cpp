/*
 * Types keys into the tables of a form and returns a line of text for each unwanted reaction. Both
 * walks work alike: they make a cell current, note what the form shows, send one key, let the
 * events run and compare. The first walk takes any named table view and the cells without an
 * editor; the second takes the drop-down cells in the first and last rows of a FlexGrid. Each
 * returns at the first cell with a fault, and adds to the caller's count without setting it to
 * zero first.
 */
#include "tests/screens/GridKeyWalk.h"

#include "tests/screens/EditorWalk.h"

#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTest>

namespace walk {

namespace {

// A long list shows the fault in its first rows as well as in its last.
constexpr int RowsWalked = 12;

// A grid of the window's own (not a calendar's days) that the user reaches.
bool reached(const QTableView *view)
{
    // Qt names its own inner widgets with "qt_" in front, a calendar's table among them. A view
    // with no name is passed over too; a fault line names its grid by that name.
    return reachable(view) && view->isEnabled() && view->model() && !view->objectName().isEmpty()
        && !view->objectName().startsWith(QLatin1String("qt_"));
}

// A cell of the view with no editor of its own: every cell of a list shown for reading.
bool fixedCell(const QTableView &view, const QModelIndex &index)
{
    // A hidden cell answers false, which the walk takes as "skip", not as "has an editor".
    if (view.isColumnHidden(index.column()) || view.isRowHidden(index.row()))
        return false;
    if (const auto *flex = qobject_cast<const FlexGrid *>(&view))
        return flex->columnFor(index.row(), index.column()).effectiveEditor() == grid::EditorKind::None;
    // Either reason is enough: a view that typing does not put into edit is fixed even where its
    // items are editable.
    return !(view.editTriggers() & QAbstractItemView::AnyKeyPressed) || !(index.flags() & Qt::ItemIsEditable);
}

// The display text of every cell, row by row, not only of the rows walked. A change far from the
// typed cell, or a row added, makes the two lists differ.
QStringList texts(const QAbstractItemModel &model)
{
    QStringList all;
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            all << model.index(row, column).data().toString();
    }
    return all;
}

// The first character of another cell's text: a grid that searches its cells jumps there.
QChar keyFor(const QAbstractItemModel &model, const QModelIndex &at)
{
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const QString text = model.index(row, column).data().toString().trimmed();
            // The cell's own text is left out, as a search that lands where it started would show
            // nothing. With "Adams" and "Baker" in one row, the key is B on the first cell and A
            // on the second.
            if ((row != at.row() || column != at.column()) && !text.isEmpty() && text.at(0).isLetterOrNumber())
                return text.at(0);
        }
    }
    return QLatin1Char('1');
}

// Makes the cell current as the user's click does, the grid holding the focus.
bool makeCurrent(QTableView &view, const QModelIndex &index)
{
    view.scrollTo(index);
    if (auto *flex = qobject_cast<FlexGrid *>(&view)) {
        if (!flex->moveTo(index.row(), index.column()))
            return false;
    } else {
        view.setCurrentIndex(index);
    }
    // editorOpen() takes focus outside the view for an open editor, so the view must hold it
    // before the key is typed.
    view.setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // Entering may itself move the current cell; such a cell is skipped and not counted as a
    // fault.
    return view.currentIndex() == index;
}

// Tells which editor is open, ready for a fault line; empty when none is.
QString editorOpen(const QTableView &view)
{
    if (const auto *flex = qobject_cast<const FlexGrid *>(&view)) {
        for (const QWidget *editor : {static_cast<const QWidget *>(flex->editBox()), static_cast<const QWidget *>(flex->dropDown()),
                                      static_cast<const QWidget *>(flex->maskedEdit())}) {
            if (editor->isVisible())
                return QStringLiteral("its editor %1 opened").arg(editor->objectName());
        }
    }
    // An editor of the view's own takes the focus from it.
    if (const QWidget *focus = QApplication::focusWidget(); focus != &view)
        return QStringLiteral("the focus went to %1").arg(focus ? focus->objectName() + QLatin1Char(' ') + focus->metaObject()->className()
                                                                : QStringLiteral("nothing"));
    return {};
}

QString cellName(const QTableView &view, int row, int column)
{
    return QStringLiteral("%1 (%2, %3)").arg(view.objectName()).arg(row).arg(column);
}

}

// A cell is judged only after it has been entered and found still fixed, with no editor open.
QStringList typeOnFixedCells(QWidget &form, int *cells)
{
    QStringList faults;
    for (QTableView *view : form.findChildren<QTableView *>()) {
        if (!reached(view) || !showPage(view))
            continue;
        QAbstractItemModel &model = *view->model();
        // The row count is read anew on each pass, as entering a cell may add a row.
        for (int row = 0; row < std::min(model.rowCount(), RowsWalked); ++row) {
            for (int column = 0; column < model.columnCount(); ++column) {
                const QModelIndex index = model.index(row, column);
                if (!fixedCell(*view, index) || !makeCurrent(*view, index))
                    continue;
                // Entering a grid may give it a row to fill (the tenant's first notice), whose
                // editor opens on entering: that cell is no longer one without an editor.
                if (!fixedCell(*view, view->currentIndex()) || !editorOpen(*view).isEmpty())
                    continue;
                ++*cells;
                // Taken after the cell is entered, so that what entering changed is not blamed on
                // the key.
                const QStringList before = texts(model);
                const QChar key = keyFor(model, index);
                QTest::keyClick(view, key.toLatin1());
                QApplication::processEvents();
                const QString where = cellName(*view, row, column) + QStringLiteral(", \"%1\" typed: ").arg(key);
                if (view->currentIndex() != index)
                    faults << where + QStringLiteral("moved to (%1, %2)").arg(view->currentIndex().row()).arg(view->currentIndex().column());
                if (const QString open = editorOpen(*view); !open.isEmpty())
                    faults << where + open;
                if (texts(model) != before)
                    faults << where + QStringLiteral("a cell changed");
                // One cell may give up to three lines. The walk ends there, as later cells would
                // be judged in a form already altered.
                if (!faults.isEmpty())
                    return faults;
            }
        }
    }
    return faults;
}

QStringList arrowsAtTheEnds(QWidget &form, int *cells)
{
    QStringList faults;
    for (FlexGrid *grid : form.findChildren<FlexGrid *>()) {
        if (!usableGrid(grid) || !showPage(grid))
            continue;
        // With a single row this is row 0, and both keys are tried on the same cell.
        const int last = grid->rowCount() - 1;
        for (int column = 0; column < grid->columnCount(); ++column) {
            for (const auto &[row, key] : {std::pair{last, Qt::Key_Down}, std::pair{0, Qt::Key_Up}}) {
                const grid::Column c = grid->columnFor(row, column);
                if (row < 0 || c.effectiveEditor() != grid::EditorKind::DropDown || c.items.size() < 2
                    || !grid->moveTo(row, column) || grid->dropDown()->isHidden())
                    continue;
                ++*cells;
                QComboBox *drop = grid->dropDown();
                // A combo box takes Up and Down as a change of choice by itself, so the key must
                // go to the box and not to the grid.
                drop->setFocus(Qt::MouseFocusReason);
                QApplication::processEvents();
                const QString choice = drop->currentText();
                const QString kept = grid->cellText(row, column);
                const bool changedBefore = grid->hasChanges();
                QTest::keyClick(drop, key);
                QApplication::processEvents();
                const QString where = cellName(*grid, row, column) + (key == Qt::Key_Down ? QStringLiteral(", Down on the last row: ")
                                                                                           : QStringLiteral(", Up on the first row: "));
                if (drop->currentText() != choice)
                    faults << where + QStringLiteral("the choice went from \"%1\" to \"%2\"").arg(choice, drop->currentText());
                if (grid->cellText(row, column) != kept)
                    faults << where + QStringLiteral("the cell went from \"%1\" to \"%2\"").arg(kept, grid->cellText(row, column));
                // Compared with the state before the key, since the grid may already hold an edit.
                if (grid->hasChanges() != changedBefore)
                    faults << where + QStringLiteral("the grid has an edit");
                if (grid->currentRow() != row || grid->currentColumn() != column)
                    faults << where + QStringLiteral("moved to (%1, %2)").arg(grid->currentRow()).arg(grid->currentColumn());
                if (!faults.isEmpty())
                    return faults;
            }
        }
    }
    return faults;
}

}
