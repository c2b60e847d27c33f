#include "platform/ui/FlexGrid.h"
#include "platform/ui/LeaveCheck.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>

// How the grid answers keys, clicks and focus changes: each user move goes through
// the key rules and commits the open editor before the current cell changes.

using grid::Cell;
using grid::KeyAction;

void FlexGrid::leaveGrid(bool forward)
{
    if (!commitEditor())
        return;
    // The focus moves on before the current cell is cleared: a grid getting the focus
    // without a current cell enters its first cell.
    setFocus(Qt::OtherFocusReason);
    QWidget::focusNextPrevChild(forward);
    clearCurrentCell();
    Q_EMIT leftGrid(forward);
}

KeyAction FlexGrid::actionFor(const QKeyEvent *event, bool inEditor) const
{
    const Cell current = m_editCell.isValid() ? m_editCell : Cell{currentRow(), currentColumn()};
    const bool finderColumn = current.isValid() && columnFor(current.row, current.column).finder;
    return grid::keyAction(m_keys, event->key(), event->modifiers(), current, rowCount(), columnCount(),
                           finderColumn, inEditor);
}

bool FlexGrid::claimShortcut(QEvent *event, bool inEditor)
{
    // A window shortcut on the same key (F5, Insert, Delete) must not take it from the grid.
    auto *key = static_cast<QKeyEvent *>(event);
    if (actionFor(key, inEditor).kind == KeyAction::None)
        return false;
    key->accept();
    return true;
}

bool FlexGrid::handleKey(QKeyEvent *event, bool inEditor)
{
    const KeyAction action = actionFor(event, inEditor);
    switch (action.kind) {
    case KeyAction::None:
        if (!inEditor && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier
            && m_markedCell.isValid()) {
            Q_EMIT plainCellClicked(m_markedCell.row, m_markedCell.column);
            return true;
        }
        // Enter takes the typed value into the cell without moving.
        if (inEditor && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            commitEditor();
            return true;
        }
        return false;
    case KeyAction::MoveTo:
        moveTo(action.target.row, action.target.column);
        return true;
    case KeyAction::LeaveForward:
    case KeyAction::LeaveBackward:
        leaveGrid(action.kind == KeyAction::LeaveForward);
        return true;
    case KeyAction::RequestFinder:
        Q_EMIT finderRequested(action.target.row, action.target.column);
        return true;
    case KeyAction::AddRow:
        addRow();
        return true;
    case KeyAction::RequestDelete:
        Q_EMIT deleteRequested(action.target.row);
        return true;
    case KeyAction::Stay:
        return true;
    }
    return false;
}

bool FlexGrid::typeIntoCell(QKeyEvent *event)
{
    if (!grid::typesText(event->text(), event->modifiers()))
        return false;
    const Cell current{currentRow(), currentColumn()};
    if (!current.isValid() || m_filling)
        return false;
    QWidget *editor = openEditor();
    if (!editor || editor->isHidden() || m_editCell != current) {
        if (columnFor(current.row, current.column).effectiveEditor() == grid::EditorKind::None)
            return false;
        enterCell(current);
        editor = openEditor();
    }
    if (!editor || editor->isHidden())
        return false;
    editor->setFocus(Qt::OtherFocusReason);
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   static_cast<ushort>(event->count()));
    QCoreApplication::sendEvent(editor, &copy);
    return true;
}

bool FlexGrid::event(QEvent *event)
{
    // Tab must reach the key rules before the focus chain takes it.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event), false))
        return true;
    // The key that opens a cell's editor is the first of the entry, never lost.
    if (event->type() == QEvent::KeyPress && typeIntoCell(static_cast<QKeyEvent *>(event)))
        return true;
    // A key typed where no editor opens is no search of the cells: it changes nothing.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (grid::typesText(key->text(), key->modifiers())) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride && claimShortcut(event, false))
        return true;
    return QTableWidget::event(event);
}

bool FlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Escape in an editor cancels that edit, never the window around the grid.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && watched == openEditor()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                cancelEdit();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched != m_finder) {
        if (watched == m_dropDown && m_dropDown->view()->isVisible())
            return false;
        return handleKey(static_cast<QKeyEvent *>(event), true);
    }
    if (event->type() == QEvent::ShortcutOverride && watched != m_finder && claimShortcut(event, true))
        return true;
    if (event->type() == QEvent::FocusOut && watched == openEditor()) {
        // The user went to another control of the window: the cell is left too.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const QWidget *next = QApplication::focusWidget();
        const bool userMove = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason
            || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
        // A way out (Close, Cancel) leaves the value in the editor, for a save its question starts.
        if (userMove && next && next != this && !isAncestorOf(next) && !LeaveCheck::isWayOut(next))
            commitEditor();
    }
    return QTableWidget::eventFilter(watched, event);
}

void FlexGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex target = indexAt(event->position().toPoint());
    if (target.isValid() && target != currentIndex() && !commitEditor()) {
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
    if (target.isValid() && target == currentIndex() && m_markedCell == Cell{target.row(), target.column()})
        Q_EMIT plainCellClicked(target.row(), target.column());
    // A click on the current cell gives its editor back the focus, or opens it again when hidden.
    if (!target.isValid() || target != currentIndex())
        return;
    if (QWidget *editor = openEditor(); editor && editor->isVisible())
        editor->setFocus(Qt::MouseFocusReason);
    else if (!m_markedCell.isValid())
        enterCell({target.row(), target.column()});
}

void FlexGrid::scrollContentsBy(int dx, int dy)
{
    QTableWidget::scrollContentsBy(dx, dy);
    placeEditors();
}

void FlexGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    placeEditors();
}
