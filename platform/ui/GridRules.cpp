/*
 * Holds the decisions of an editable grid apart from its widgets: how a column is edited, what a
 * key press means, which rows still need saving and what text a cell keeps. The Column factories
 * fill in a description, and keyAction only returns the action wanted, so the caller has to carry
 * it out. RowChanges knows rows by position alone, so every row inserted into or removed from the
 * grid must be reported to it at the same index.
 */
#include "platform/ui/GridRules.h"

namespace grid {

Column Column::text(const QString &title, int widthTwips, int maxLength, EditBox::EditType type)
{
    Column column;
    column.title = title;
    column.widthTwips = widthTwips;
    column.maxLength = maxLength;
    column.editType = type;
    // Numeric columns align right so that their digits line up; other types keep the column's
    // default alignment.
    if (type == EditBox::EditType::Number || type == EditBox::EditType::Amount
        || type == EditBox::EditType::Currency)
        column.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return column;
}

Column Column::dropDown(const QString &title, int widthTwips, const QVector<DropDownItem> &items)
{
    Column column;
    column.title = title;
    column.widthTwips = widthTwips;
    column.editor = EditorKind::DropDown;
    column.items = items;
    return column;
}

Column Column::masked(const QString &title, int widthTwips, const QString &mask)
{
    Column column;
    column.title = title;
    column.widthTwips = widthTwips;
    column.editor = EditorKind::Masked;
    // Stored in the screen description's own notation; toInputMask turns it into the form Qt
    // understands.
    column.inputMask = mask;
    return column;
}

Column Column::fixed(const QString &title, int widthTwips)
{
    Column column;
    column.title = title;
    column.widthTwips = widthTwips;
    column.editor = EditorKind::None;
    column.readOnly = true;
    return column;
}

// Translates a mask into Qt's notation, using the Qt letters for positions that are permitted but
// not required. For example "(###) ###" becomes "(000) 000; ", where the ending makes a space the
// blank character. An empty mask stays empty, since the ending alone would switch masking on.
QString toInputMask(const QString &mask)
{
    if (mask.isEmpty())
        return {};
    QString out;
    for (const QChar c : mask) {
        switch (c.unicode()) {
        // Every position may stay blank, as on the old masked edit: a phone without extension is whole.
        case '#': case '9': out += QLatin1Char('0'); break;
        case '?': out += QLatin1Char('a'); break;
        case 'A': case 'a': out += QLatin1Char('n'); break;
        case '&': case 'C': out += QLatin1Char('x'); break;
        case '>': case '<': out += c; break;
        default:
            // These characters have a meaning of their own in a Qt mask, so as literals they need
            // a backslash: a plain "D" in the mask becomes "\D".
            if (QStringLiteral("AaNnXx90Dd#HhBb![]{}\\;").contains(c))
                out += QLatin1Char('\\');
            out += c;
        }
    }
    return out + QStringLiteral("; ");
}

// The text of a masked field with nothing typed in: "##-##" gives two spaces, a dash and two
// spaces. The case switches > and < take up no position and are dropped. Comparing with this text
// tells an untouched field from a filled one.
QString emptyMaskText(const QString &mask)
{
    QString out;
    for (const QChar c : mask) {
        if (QStringLiteral("#9?Aa&C").contains(c))
            out += QLatin1Char(' ');
        else if (c != QLatin1Char('>') && c != QLatin1Char('<'))
            out += c;
    }
    return out;
}

KeyAction keyAction(const KeyRules &rules, int key, Qt::KeyboardModifiers modifiers, Cell current,
                    int rows, int columns, bool finderColumn, bool inEditor)
{
    // Keys of the numeric keypad carry a modifier of their own; without removing it, the keypad's
    // Enter would be rejected as a modified key.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    const bool shift = mods == Qt::ShiftModifier;
    if (mods != Qt::NoModifier && !shift)
        return {};
    const auto moveTo = [](int row, int column) { return KeyAction{KeyAction::MoveTo, {row, column}}; };

    const bool isEnter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool forwardTab = key == Qt::Key_Tab && !shift;
    // Qt usually reports Shift+Tab as Key_Backtab, but a Tab with Shift held counts as well.
    const bool backTab = key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift);
    if ((rules.tabMovesCells && (forwardTab || backTab)) || (rules.enterMovesLikeTab && isEnter)) {
        const bool forward = isEnter ? !shift : forwardTab;
        // With no cell to move from, the key leaves the grid, so the focus is not trapped in an
        // empty one.
        if (rows <= 0 || columns <= 0 || !current.isValid())
            return {forward ? KeyAction::LeaveForward : KeyAction::LeaveBackward, {}};
        // Moves run along the row and wrap: with 2 rows and 3 columns, forward from 0,2 goes to
        // 1,0, and backward from 1,0 returns to 0,2. Forward from 1,2 or backward from 0,0 leaves
        // the grid.
        if (forward) {
            if (current.column + 1 < columns)
                return moveTo(current.row, current.column + 1);
            if (current.row + 1 < rows)
                return moveTo(current.row + 1, 0);
            return {KeyAction::LeaveForward, {}};
        }
        if (current.column > 0)
            return moveTo(current.row, current.column - 1);
        if (current.row > 0)
            return moveTo(current.row - 1, columns - 1);
        return {KeyAction::LeaveBackward, {}};
    }
    // Shift has a meaning only for the Tab and Enter moves above, so Shift+Delete or Shift with an
    // arrow gets an empty action.
    if (shift)
        return {};

    switch (key) {
    case Qt::Key_F5:
        if (finderColumn)
            return {KeyAction::RequestFinder, current};
        break;
    case Qt::Key_Insert:
        if (rules.insertAddsRow)
            return {KeyAction::AddRow, {}};
        break;
    case Qt::Key_Delete:
        // Inside an open editor Delete belongs to the text, so it must not ask for the whole row
        // to be deleted.
        if (rules.deleteRequestsRowDelete && !inEditor && current.isValid())
            return {KeyAction::RequestDelete, current};
        break;
    case Qt::Key_Right:
        if (rules.arrowsMoveColumns && current.isValid() && current.column + 1 < columns)
            return moveTo(current.row, current.column + 1);
        break;
    case Qt::Key_Left:
        if (rules.arrowsMoveColumns && current.isValid() && current.column > 0)
            return moveTo(current.row, current.column - 1);
        break;
    case Qt::Key_Up:
        // At the first or last row the answer is Stay, not the empty action that Left and Right
        // give at their edges, so the caller can tell the two apart.
        if (rules.upDownMoveRows && current.isValid())
            return current.row > 0 ? moveTo(current.row - 1, current.column) : KeyAction{KeyAction::Stay, current};
        break;
    case Qt::Key_Down:
        if (rules.upDownMoveRows && current.isValid())
            return current.row + 1 < rows ? moveTo(current.row + 1, current.column) : KeyAction{KeyAction::Stay, current};
        break;
    default:
        break;
    }
    return {};
}

bool typesText(const QString &text, Qt::KeyboardModifiers modifiers)
{
    // Only the first character is tested. Shift is allowed because it makes capitals, while Ctrl,
    // Alt and Meta mark commands.
    return !text.isEmpty() && text.at(0).isPrint()
        && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

void RowChanges::reset(int rows)
{
    m_rows = QVector<State>(qMax(0, rows));
}

void RowChanges::insert(int row, bool isNew)
{
    // A row beyond the end is appended and a negative one goes first, whereas the other methods
    // ignore a row out of range.
    row = qBound(0, row, count());
    // A new row is unwritten until its first save, typed into or not.
    m_rows.insert(row, State{isNew, isNew});
}

void RowChanges::remove(int row)
{
    if (row >= 0 && row < count())
        m_rows.remove(row);
}

void RowChanges::markChanged(int row)
{
    if (row >= 0 && row < count())
        m_rows[row].changed = true;
}

void RowChanges::markSaved(int row)
{
    // Clears both marks, so a new row counts as an existing one after its first save.
    if (row >= 0 && row < count())
        m_rows[row] = State{};
}

bool RowChanges::isChanged(int row) const
{
    return row >= 0 && row < count() && m_rows[row].changed;
}

bool RowChanges::isNew(int row) const
{
    return row >= 0 && row < count() && m_rows[row].isNew;
}

bool RowChanges::any() const
{
    for (const State &state : m_rows)
        if (state.changed)
            return true;
    return false;
}

QVector<int> RowChanges::pending() const
{
    // Row numbers come in ascending order and hold only until the next insert or remove, which
    // shifts the rows after it.
    QVector<int> rows;
    for (int i = 0; i < count(); ++i)
        if (m_rows[i].changed)
            rows.append(i);
    return rows;
}

QString committedText(EditorKind kind, const QString &text)
{
    // In masked text the blanks hold positions, so trimming would move the characters after them;
    // other text loses its outer spaces.
    return kind == EditorKind::Masked ? text : text.trimmed();
}

}
