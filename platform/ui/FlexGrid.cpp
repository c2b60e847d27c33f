/*
 * Runs the editing cycle of a table whose cells are edited through shared floating widgets. A
 * change of the current cell reaches onCurrentCellChanged, which ends the old edit and calls
 * enterCell; that picks the column's editor, loads it and has placeEditors lay it over the cell.
 * m_editCell and m_editColumn say what is being edited, while m_markedCell stands for a current
 * cell without an editor. commitEditor is the way typed values get back into cells: it compares,
 * checks, writes and then flags the row in m_changes, from which saveChanges later writes.
 * closeEditors throws the typed value away, so code that must keep it commits first. FillGuard
 * silences the cell-change handler while rows are rebuilt.
 */
#include "platform/ui/FlexGrid.h"

#include "platform/ui/FormLayout.h"
#include "platform/ui/LeaveCheck.h"

#include <QComboBox>
#include <QHeaderView>
#include <QToolButton>

#include <algorithm>

using grid::Cell;
using grid::Column;
using grid::EditorKind;

namespace {

// Sets the colour on three palette roles because the widget kinds sharing this function do not all
// draw their background from the same one.
void paintFloater(QWidget &editor)
{
    QPalette palette = editor.palette();
    palette.setColor(QPalette::Base, floaterColour());
    palette.setColor(QPalette::Button, floaterColour());
    palette.setColor(QPalette::Window, floaterColour());
    editor.setPalette(palette);
    editor.setAutoFillBackground(true);
    // Reached by entering a cell, never by Tab from outside the grid.
    editor.setFocusPolicy(Qt::ClickFocus);
    editor.hide();
}

}

FlexGrid::FlexGrid(const QString &objectName, QWidget *parent) : QTableWidget(parent)
{
    setObjectName(objectName);
    // Qt's own in-place editing is off, so it cannot open a second editor beside the floating
    // ones.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->hide();

    // The editors are children of the viewport, so the rectangles visualRect returns can be used
    // as their geometry without conversion.
    m_editBox = new EditBox(QStringLiteral("eqeFloat"), viewport());
    m_editBox->setFrame(false);
    m_dropDown = new QComboBox(viewport());
    m_dropDown->setObjectName(QStringLiteral("cboFloat"));
    m_dropDown->setEditable(false);
    m_masked = new QLineEdit(viewport());
    m_masked->setObjectName(QStringLiteral("mebFloat"));
    m_masked->setFrame(false);
    m_finder = new QToolButton(viewport());
    m_finder->setObjectName(QStringLiteral("picFloat"));
    m_finder->setText(QStringLiteral("..."));
    m_finder->setAutoRaise(true);
    for (QWidget *editor : {static_cast<QWidget *>(m_editBox), static_cast<QWidget *>(m_dropDown),
                            static_cast<QWidget *>(m_masked), static_cast<QWidget *>(m_finder)}) {
        paintFloater(*editor);
        editor->installEventFilter(this);
    }
    // Must come after the loop, since paintFloater sets ClickFocus. Without focus of its own, a
    // click on the button leaves the focus in the open editor.
    m_finder->setFocusPolicy(Qt::NoFocus);
    // A save of the screen takes the value still in the open editor.
    LeaveCheck::setEntryChecks(this, [this](QWidget *) { return commitEditor(); });

    connect(m_finder, &QToolButton::clicked, this, [this] {
        // A cell without an editor can still have a finder; then m_editCell is invalid and the
        // marked cell is the one asked for.
        const Cell cell = m_editCell.isValid() ? m_editCell : m_markedCell;
        if (cell.isValid())
            Q_EMIT finderRequested(cell.row, cell.column);
    });
    // Some grids take the value at every key, so that it is never only in the editor.
    connect(m_editBox, &QLineEdit::textEdited, this, [this] {
        editorTyped();
        if (m_keys.commitWhileTyping && m_editBox->isAcceptable())
            commitEditor();
    });
    // textEdited fires for the user's typing and not for setText, so loading or restoring an
    // editor's text is not reported as an edit.
    connect(m_masked, &QLineEdit::textEdited, this, [this] { editorTyped(); });
    // A choice made in the list is taken at once, as the user sees it.
    connect(m_dropDown, QOverload<int>::of(&QComboBox::activated), this, [this] { commitEditor(); });
    connect(this, &QTableWidget::currentCellChanged, this, &FlexGrid::onCurrentCellChanged);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeEditors(); });
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        for (int row = first; row <= last; ++row)
            m_changes.insert(row, m_insertingNew);
    });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        // Runs from the last row down so that taking one out leaves the numbers of those still to
        // go unchanged: rows 2 to 4 go as 4, 3, 2.
        for (int row = last; row >= first; --row)
            m_changes.remove(row);
    });
}

void FlexGrid::setColumns(const QVector<Column> &columns)
{
    // Drops a value still being typed; a caller that wants it kept commits before changing the
    // columns.
    closeEditors();
    m_columns = columns;
    setColumnCount(static_cast<int>(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        auto *header = new QTableWidgetItem(columns[i].title);
        header->setTextAlignment(columns[i].alignment);
        setHorizontalHeaderItem(i, header);
        // The stored width, widened where the caption would not fit at a larger font.
        setColumnWidth(i, std::max(twipsToPixels(columns[i].widthTwips), horizontalHeader()->sectionSizeHint(i)));
    }
}

// A cell rule, once set, answers for all cells and m_columns is not consulted. Without one, a
// column outside the definitions yields an untitled fixed column of width 0, so callers need no
// range check.
Column FlexGrid::columnFor(int row, int column) const
{
    if (m_cellRule)
        return m_cellRule(row, column);
    if (column >= 0 && column < m_columns.size())
        return m_columns[column];
    return Column::fixed(QString(), 0);
}

void FlexGrid::setRows(int rows)
{
    FillGuard guard(*this);
    closeEditors();
    unmarkCell();
    // Row captions (a transposed grid's field names) belong to the layout, not to the rows' content.
    QStringList captions;
    // Captions are read before the rows go, because removing a row deletes its header item as
    // well.
    for (int row = 0; row < rowCount(); ++row)
        captions << (verticalHeaderItem(row) ? verticalHeaderItem(row)->text() : QString());
    // Going through 0 discards the old items; setting the new count directly would leave old text
    // and IDs in the rows that remain.
    setRowCount(0);
    setRowCount(rows);
    for (int row = 0; row < rows && row < captions.size(); ++row) {
        if (!captions.at(row).isEmpty())
            setVerticalHeaderItem(row, new QTableWidgetItem(captions.at(row)));
    }
    // Comes after the row changes, because the rowsRemoved and rowsInserted handlers have been
    // updating m_changes meanwhile; the reset leaves a clean start for the new count.
    m_changes.reset(rows);
    Q_EMIT pendingChanged(false);
}

// Returns -1 and adds nothing when the open entry is refused. The new row is entered by moveTo
// after the guard has ended, since under the guard the cell change would open no editor.
int FlexGrid::addRow()
{
    if (!commitEditor())
        return -1;
    const int row = rowCount();
    {
        FillGuard guard(*this);
        // Read by the rowsInserted handler, which runs inside insertRow and records the row as
        // new. It is reset before rowAdded, so rows a receiver inserts are not marked new by it.
        m_insertingNew = true;
        insertRow(row);
        m_insertingNew = false;
        Q_EMIT rowAdded(row);
    }
    Q_EMIT pendingChanged(true);
    int first = 0;
    for (int column = 0; column < columnCount(); ++column) {
        if (columnFor(row, column).effectiveEditor() != EditorKind::None) {
            first = column;
            break;
        }
    }
    moveTo(row, first);
    return row;
}

void FlexGrid::removeGridRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // An edit in another row goes to that row before the rows shift; one in the removed row goes with it.
    if (m_editCell.row != row)
        commitEditor();
    closeEditors();
    {
        FillGuard guard(*this);
        // The mark is cleared while its row number still fits; after removeRow the same number
        // could mean another row.
        unmarkCell();
        removeRow(row);
    }
    // The guard swallowed the cell change caused by the removal, so the cell that is now current
    // is entered by hand.
    if (currentRow() >= 0 && currentColumn() >= 0)
        enterCell({currentRow(), currentColumn()});
    Q_EMIT pendingChanged(hasChanges());
}

// Items are created on first write, so a missing item is normal and reads as empty text and ID 0.
// The alignment is taken from the column at creation; later column changes do not touch existing
// items.
QTableWidgetItem *FlexGrid::ensureItem(int row, int column)
{
    QTableWidgetItem *it = item(row, column);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        it->setTextAlignment(columnFor(row, column).alignment);
        setItem(row, column, it);
    }
    return it;
}

QString FlexGrid::cellText(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->text() : QString();
}

void FlexGrid::setCellText(int row, int column, const QString &text)
{
    if (row >= 0 && row < rowCount() && column >= 0 && column < columnCount())
        ensureItem(row, column)->setText(text);
}

qint32 FlexGrid::cellId(int row, int column) const
{
    const QTableWidgetItem *it = item(row, column);
    return it ? it->data(Qt::UserRole).toInt() : 0;
}

void FlexGrid::setCellId(int row, int column, qint32 id)
{
    if (row >= 0 && row < rowCount() && column >= 0 && column < columnCount())
        ensureItem(row, column)->setData(Qt::UserRole, id);
}

void FlexGrid::setRowChanged(int row)
{
    flagRow(row);
}

void FlexGrid::markRowSaved(int row)
{
    m_changes.markSaved(row);
    Q_EMIT pendingChanged(hasChanges());
}

// Announces pending changes on the step from none to some. commitEditor writes the cell before
// calling this, so the value just committed no longer counts as typing and the first flagged row
// is reported.
void FlexGrid::flagRow(int row)
{
    const bool had = hasChanges();
    m_changes.markChanged(row);
    if (!had && hasChanges())
        Q_EMIT pendingChanged(true);
}

// A refused entry stops the save before any row is written. With no save handler set, the flagged
// rows stay flagged and the result is false.
bool FlexGrid::saveChanges()
{
    // A save started by the click that left a refused cell has had its one box.
    if (!LeaveCheck::takeEntry(this) || !commitEditor())
        return false;
    bool allWritten = true;
    for (int row : m_changes.pending()) {
        if (m_save && m_save(row, m_changes.isNew(row)))
            m_changes.markSaved(row);
        else
            allWritten = false;
    }
    Q_EMIT pendingChanged(hasChanges());
    return allWritten;
}

// Chooses by the column being edited and not by visibility, so the widget returned may be hidden;
// callers test that themselves.
QWidget *FlexGrid::openEditor() const
{
    switch (m_editColumn.effectiveEditor()) {
    case EditorKind::EditBox: return m_editBox;
    case EditorKind::DropDown: return m_dropDown;
    case EditorKind::Masked: return m_masked;
    case EditorKind::None: break;
    }
    return nullptr;
}

// A drop-down without a choice counts as unchanged, and text is then left unset. The other editors
// hand back the cell's present ID, so for them the text alone decides.
bool FlexGrid::editorValue(QString *text, qint32 *id) const
{
    const Cell cell = m_editCell;
    const EditorKind kind = m_editColumn.effectiveEditor();
    *id = cellId(cell.row, cell.column);
    if (kind == EditorKind::DropDown) {
        if (m_dropDown->currentIndex() < 0)
            return false;
        *text = m_dropDown->currentText();
        *id = m_dropDown->currentData().toInt();
    } else if (kind == EditorKind::Masked) {
        *text = m_masked->displayText();
        // An untouched mask still displays its fixed characters and blanks; that picture is turned
        // into empty text, or visiting an empty cell would count as an edit.
        if (*text == grid::emptyMaskText(m_editColumn.inputMask))
            text->clear();
    } else {
        *text = grid::committedText(kind, m_editBox->text());
    }
    return *text != cellText(cell.row, cell.column) || *id != cellId(cell.row, cell.column);
}

void FlexGrid::cancelEdit()
{
    QWidget *editor = openEditor();
    // isHidden is true when the editor itself was hidden, not when a parent such as a tab page is,
    // so an edit on a page out of view still counts as open.
    if (!m_editCell.isValid() || !editor || editor->isHidden())
        return;
    QString text;
    qint32 id = 0;
    if (!editorValue(&text, &id)) {
        // Nothing typed: the edit ends and the grid keeps the focus on the cell.
        closeEditors();
        return;
    }
    // The typed value goes; the editor shows the cell's value again.
    const QString kept = cellText(m_editCell.row, m_editCell.column);
    if (editor == m_dropDown) {
        // The choice is restored by the cell's ID; an ID not in the list gives index -1, which
        // shows no choice.
        const QSignalBlocker block(m_dropDown);
        m_dropDown->setCurrentIndex(m_dropDown->findData(cellId(m_editCell.row, m_editCell.column)));
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(kept);
        HighlightText(line);
    }
}

bool FlexGrid::isTyping() const
{
    const QWidget *editor = openEditor();
    if (!m_editCell.isValid() || !editor || editor->isHidden() || m_editCell.row >= rowCount()
        || m_editCell.column >= columnCount())
        return false;
    QString text;
    qint32 id = 0;
    return editorValue(&text, &id);
}

// Emits edited for each keystroke that leaves the value different from the cell. The pending
// change is reported once per cell entry, and not at all when rows are already flagged; enterCell
// clears the marker.
void FlexGrid::editorTyped()
{
    if (!isTyping())
        return;
    Q_EMIT edited(m_editCell.row, m_editCell.column);
    if (!m_changes.any() && !m_typingReported) {
        m_typingReported = true;
        Q_EMIT pendingChanged(true);
    }
}

// True means nothing stands in the way of leaving the cell, including when no editor is open or
// the value is unchanged. m_committing makes a nested call return true while a refusal is being
// announced.
bool FlexGrid::commitEditor()
{
    QWidget *editor = openEditor();
    if (!m_editCell.isValid() || !editor || editor->isHidden() || m_committing)
        return true;
    if (m_editCell.row >= rowCount() || m_editCell.column >= columnCount())
        return true;

    const Cell cell = m_editCell;
    const EditorKind kind = m_editColumn.effectiveEditor();
    QString text;
    qint32 id = 0;
    // A cell left as it was is neither checked nor flagged.
    if (!editorValue(&text, &id))
        return true;
    // One refusal, one box: the entry just refused, the focus on its way back to it, stays refused.
    if (LeaveCheck::refusalPending(editor)
        && (text == m_refusedText || (kind == EditorKind::EditBox && m_editBox->text() == m_refusedText)))
        return false;
    // The box's own test runs on the raw text, before the screen's check sees the converted value.
    // That is why the repeat test above compares m_refusedText with both forms.
    if (kind == EditorKind::EditBox && !m_editBox->isAcceptable()) {
        refuse(m_editBox->text());
        return false;
    }
    if (m_check && !m_check(cell.row, cell.column, text)) {
        refuse(text);
        return false;
    }

    QTableWidgetItem *it = ensureItem(cell.row, cell.column);
    it->setText(text);
    // Other editor kinds leave the stored ID alone; a drop-down replaces text and ID together, so
    // the two keep belonging to the same entry.
    if (kind == EditorKind::DropDown)
        it->setData(Qt::UserRole, id);
    flagRow(cell.row);
    // Sent last, so a receiver reading the grid finds the new text in the cell and the row
    // flagged.
    Q_EMIT cellCommitted(cell.row, cell.column, text, id);
    return true;
}

void FlexGrid::refuse(const QString &text)
{
    // The editor stays on the cell with the refused text, so the user can correct it.
    m_refusedText = text;
    // Receivers of entryRefused may show a message, which takes the focus from the editor. The
    // flag keeps a commit started by that from refusing the same entry again.
    m_committing = true;
    Q_EMIT entryRefused(m_editCell.row, m_editCell.column, text);
    m_committing = false;
    if (QWidget *editor = openEditor()) {
        editor->show();
        editor->setFocus(Qt::OtherFocusReason);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            HighlightText(line);
        LeaveCheck::refuse(editor);
    }
}

bool FlexGrid::hideEditors()
{
    if (!commitEditor())
        return false;
    closeEditors();
    return true;
}

// Ends the edit without committing. Resetting m_editCell afterwards makes later calls to
// commitEditor do nothing until a cell is entered again.
void FlexGrid::closeEditors()
{
    // Hiding a focused editor would pass the focus along the tab chain; the grid keeps it.
    if (QWidget *editor = openEditor(); editor && editor->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_editBox->hide();
    m_dropDown->hide();
    m_masked->hide();
    m_finder->hide();
    m_editCell = Cell{};
    m_editColumn = Column::fixed(QString(), 0);
}

void FlexGrid::unmarkCell()
{
    // The empty QVariant removes the colour set by enterCell, so the cell falls back to the view's
    // normal background. The item may already be gone if its row was removed.
    if (m_markedCell.isValid()) {
        if (QTableWidgetItem *it = item(m_markedCell.row, m_markedCell.column))
            it->setData(Qt::BackgroundRole, QVariant());
        m_finder->hide();
    }
    m_markedCell = Cell{};
}

bool FlexGrid::moveTo(int row, int column)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return false;
    if (!commitEditor())
        return false;
    // Setting the cell that is already current sends no change signal, so a closed editor has to
    // be reopened directly.
    if (currentRow() == row && currentColumn() == column) {
        if (!m_editCell.isValid())
            enterCell({row, column});
        return true;
    }
    closeEditors();
    setCurrentCell(row, column);
    return true;
}

bool FlexGrid::clearCurrentCell()
{
    if (!commitEditor())
        return false;
    closeEditors();
    unmarkCell();
    // Leads to onCurrentCellChanged with row -1, which reports the row left and enters nothing.
    setCurrentCell(-1, -1);
    return true;
}

void FlexGrid::onCurrentCellChanged(int row, int column, int previousRow, int previousColumn)
{
    if (m_filling)
        return;
    // Moves made in code arrive here with the editor still open on the cell left.
    if (m_editCell.isValid() && m_editCell != Cell{row, column}) {
        commitEditor();
        closeEditors();
    }
    unmarkCell();
    if (previousRow >= 0 && previousRow != row && previousRow < rowCount())
        Q_EMIT rowLeft(previousRow);
    // Receivers of rowLeft may move the current cell themselves. That nested move has already
    // entered its own cell, so the outdated target here must not be entered over it.
    if (row >= 0 && column >= 0 && row == currentRow() && column == currentColumn())
        enterCell({row, column});
}

void FlexGrid::enterCell(Cell cell)
{
    m_typingReported = false;
    m_editColumn = columnFor(cell.row, cell.column);
    const EditorKind kind = m_editColumn.effectiveEditor();
    // Stays invalid for a cell without an editor, which is how commitEditor and isTyping know
    // there is nothing to take. m_editColumn is kept regardless, because placeEditors needs its
    // finder setting.
    m_editCell = kind == EditorKind::None ? Cell{} : cell;
    m_finder->hide();

    switch (kind) {
    case EditorKind::None:
        // A cell without an editor is marked in the editors' colour while it is current.
        ensureItem(cell.row, cell.column)->setBackground(floaterColour());
        m_markedCell = cell;
        break;
    case EditorKind::EditBox:
        m_editBox->setEditType(m_editColumn.editType);
        m_editBox->setDecimals(m_editColumn.decimals);
        // The box is shared, so a column without a limit must set one too, or the last cell's
        // would remain; 32767 is QLineEdit's default.
        m_editBox->setMaxLength(m_editColumn.maxLength > 0 ? m_editColumn.maxLength : 32767);
        m_editBox->setAlignment(m_editColumn.alignment);
        Position_EditBox(*this, *m_editBox);
        // Typing replaces the value, whether the cell was entered by key or by click.
        HighlightText(m_editBox);
        break;
    case EditorKind::DropDown: {
        const QSignalBlocker block(m_dropDown);
        m_dropDown->clear();
        for (const grid::DropDownItem &entry : m_editColumn.items)
            m_dropDown->addItem(entry.text, entry.id);
        const QTableWidgetItem *it = item(cell.row, cell.column);
        // The entry with the cell's ID; cells filled with text only are matched by text.
        int index = -1;
        if (it && it->data(Qt::UserRole).isValid())
            index = m_dropDown->findData(it->data(Qt::UserRole).toInt());
        else if (it)
            index = m_dropDown->findText(it->text());
        // Index -1, when no entry matches, shows an empty choice that editorValue treats as
        // unchanged, so the cell keeps its value until the user picks something.
        m_dropDown->setCurrentIndex(index);
        Position_ComboBox(*this, *m_dropDown);
        break;
    }
    case EditorKind::Masked:
        // The old mask goes first so that clear really empties the text; a new mask would
        // otherwise be applied to what the last cell left behind.
        m_masked->setInputMask(QString());
        m_masked->clear();
        m_masked->setInputMask(grid::toInputMask(m_editColumn.inputMask));
        Position_EditBox(*this, *m_masked);
        HighlightText(m_masked);
        break;
    }
    placeEditors();
}

// Runs on entering a cell and again after scrolling, resizing or a column width change, since the
// widgets do not follow their cell by themselves.
void FlexGrid::placeEditors()
{
    const Cell cell = m_editCell.isValid() ? m_editCell : m_markedCell;
    if (!cell.isValid())
        return;
    const QRect rect = visualRect(model()->index(cell.row, cell.column));
    const EditorKind kind = m_editColumn.effectiveEditor();
    const bool finder = m_editColumn.finder && (kind == EditorKind::EditBox || kind == EditorKind::None);
    // The finder button sits inside the cell's right end, as wide as the cell is high.
    const int side = rect.height();
    QWidget *editor = openEditor();
    if (editor && !editor->isHidden())
        editor->setGeometry(finder ? QRect(rect.x(), rect.y(), qMax(0, rect.width() - side), rect.height()) : rect);
    if (!finder)
        return;
    // QRect::right is x + width - 1, hence the + 1. For a cell at x 100, 80 wide and 20 high,
    // right is 179 and the button starts at 160; the editor, cut to 60, ends at 159.
    m_finder->setGeometry(rect.right() - side + 1, rect.y(), side, side);
    m_finder->setToolTip(m_editColumn.finderTip);
    m_finder->raise();
    m_finder->show();
}

// Blank codes and cells outside the grid are ignored. The cell is written directly, whether or not
// it is the one being edited, and its ID stays as it was.
void FlexGrid::applyFinderResult(int row, int column, const QString &code, const QString &description)
{
    const QString value = code.trimmed();
    if (value.isEmpty() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    // An open edit box gets the code too; otherwise its old text would be written over the code
    // when the cell is left.
    if (m_editCell == Cell{row, column} && m_editColumn.effectiveEditor() == EditorKind::EditBox) {
        m_editBox->setText(value);
        m_editBox->setFocus(Qt::OtherFocusReason);
    }
    setCellText(row, column, value);
    const int descriptionColumn = columnFor(row, column).descriptionColumn;
    // A negative number means the column has no description column.
    if (descriptionColumn >= 0)
        setCellText(row, descriptionColumn, description.trimmed());
    flagRow(row);
    Q_EMIT cellCommitted(row, column, value, cellId(row, column));
}
