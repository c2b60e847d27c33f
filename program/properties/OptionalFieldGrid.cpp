/*
 * Shows a record's optional fields in a three-column grid and writes edits back row by row.
 * m_values holds the data and the changed flags, and fillRow redraws a grid row from it. A
 * committed cell goes into m_values first and then back through fillRow; changed rows are written
 * when the grid leaves them or before load replaces the values. Grid rows and m_values rows share
 * one index, so handlers test the range before using it. setTabWalk adds a save ahead of the Tabs
 * at the grid's edges.
 */
#include "program/properties/OptionalFieldGrid.h"

#include "common/AmountEntry.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "common/OptionLists.h"
#include "platform/data/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormKit.h"
#include "program/properties/PropertyRules.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace properties {

// The context is kept by reference and read by the handlers set up here, so it must outlive the
// grid.
OptionalFieldGrid::OptionalFieldGrid(const ScreenContext &context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new FlexGrid(QStringLiteral("flgOF"), this);
    m_grid->setColumns({grid::Column::fixed(QStringLiteral("Optional Field"), 3600),
                        grid::Column::fixed(QStringLiteral("Yes/No"), 900),
                        grid::Column::text(QStringLiteral("Value"), 6000, 250)});
    // The editor depends on the row's field and not just on the column. The rule starts from the
    // column's definition and alters it only in column 2, the value.
    m_grid->setCellRule([this](int row, int column) {
        grid::Column c = m_grid->columnDefinitions().value(column);
        if (column != 2 || row < 0 || row >= m_values.count())
            return c;
        const OptionalFieldRow &field = m_values.row(row);
        // A plain Yes/No field has no value to type; its answer is changed by a click in column 1.
        if (field.FieldType == ofYesNo) {
            c.readOnly = true;
            return c;
        }
        switch (field.DataType) {
        case odDate:
            c.editType = EditBox::dateType(m_context.dateFormat);
            break;
        case odNumber:
            c.editType = EditBox::EditType::Number;
            c.decimals = 0;
            break;
        case odDecimal:
            c.editType = EditBox::EditType::Number;
            c.decimals = 7;
            break;
        case odMonetary:
            c.editType = EditBox::EditType::Amount;
            break;
        // The items show a code or a name by the company's option style but carry the option's id,
        // which is what a commit stores. The options are read each time the rule runs for a list
        // field; without a connection the list is empty.
        case odList: {
            c.editor = grid::EditorKind::DropDown;
            QList<OptionRow> rows;
            if (m_context.connection)
                OptionLists::readRows(*m_context.connection, field.optList, true, &rows);
            for (const OptionRow &option : rows)
                c.items.append({OptionLists::showsCode(m_context.gOption) ? option.code : option.name, option.id});
            break;
        }
        default:
            break;
        }
        return c;
    });
    layout->addWidget(m_grid);
    connect(m_grid, &FlexGrid::cellCommitted, this, [this](int row, int column, const QString &text, qint32 id) {
        if (column != 2 || row < 0 || row >= m_values.count())
            return;
        // A list stores the chosen id as text: id 12 becomes "12", and an id of 0 or below,
        // meaning no choice, becomes an empty value. Other types store the text itself.
        const bool list = m_values.row(row).DataType == odList;
        m_values.setValue(row, list ? (id > 0 ? QString::number(id) : QString()) : text);
        // Redrawn from m_values, so the cell shows the value in its display format rather than as
        // typed.
        fillRow(row);
        if (m_values.row(row).changed)
            Q_EMIT changed();
    });
    // A value its field's type does not take (a letter in a date or a number): one box says why.
    connect(m_grid, &FlexGrid::entryRefused, this, [this](int row, int column) {
        if (column != 2 || row < 0 || row >= m_values.count())
            return;
        const OptionalFieldRow &field = m_values.row(row);
        if (field.DataType == odDate)
            Dialogs::message(texts::invalidDate(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, texts::InvalidDateTitle, 1, this);
        else if (field.DataType == odNumber || field.DataType == odDecimal || field.DataType == odMonetary)
            AmountEntry::showInvalid(this, field.Name);
    });
    // A key typed in a value is an edit before the cell is left.
    connect(m_grid, &FlexGrid::edited, this, [this] { Q_EMIT changed(); });
    // Moving to another row writes the row left at once, for the record its fields belong to.
    connect(m_grid, &FlexGrid::rowLeft, this, [this](int row) { writePending(row); });
    // Tab is seen here before the grid walks the cells with it.
    m_grid->installEventFilter(this);
    // An open editor is a widget of its own and receives the keys instead of the grid, so both
    // editors need the filter too.
    m_grid->editBox()->installEventFilter(this);
    m_grid->dropDown()->installEventFilter(this);
    // A click in the Yes/No column flips the answer, except for fields that hold only data and so
    // have none.
    connect(m_grid, &FlexGrid::plainCellClicked, this, [this](int row, int column) {
        if (column != 1 || row < 0 || row >= m_values.count() || m_values.row(row).FieldType == ofData)
            return;
        m_values.toggleYesNo(row);
        fillRow(row);
        Q_EMIT changed();
    });
}

QString OptionalFieldGrid::displayText(const OptionalFieldRow &row) const
{
    switch (row.DataType) {
    case odDate:
        return Display_Date(QVariant(row.FieldData2), m_context.dateFormat);
    // The stored value is the option's id, turned into display text by a lookup. A blank value or
    // a missing connection shows nothing.
    case odList:
        if (!m_context.connection || row.FieldData2.trimmed().isEmpty())
            return QString();
        return Return_OptCode(*m_context.connection, row.FieldData2.trimmed().toInt(), row.optList, m_context.gOption);
    case odMonetary:
        // The blank test keeps an empty value from being shown as an amount. Text that does not
        // parse is shown as it is, so the user can see what is stored.
        if (const auto amount = Currency::parse(row.FieldData2, QLocale()); amount && !row.FieldData2.trimmed().isEmpty())
            return amount->toCurrencyString();
        return row.FieldData2.trimmed();
    default:
        return row.FieldData2.trimmed();
    }
}

void OptionalFieldGrid::fillRow(int row)
{
    FlexGrid::FillGuard guard(*m_grid);
    const OptionalFieldRow &field = m_values.row(row);
    m_grid->setCellText(row, 0, field.Name + (field.Required ? QStringLiteral(" *") : QString()));
    QTableWidgetItem *yesNo = m_grid->item(row, 1);
    // The item is made on the first fill and reused by later ones; setItem hands its ownership to
    // the table.
    if (!yesNo) {
        yesNo = new QTableWidgetItem;
        m_grid->setItem(row, 1, yesNo);
    }
    if (field.FieldType == ofData) {
        yesNo->setIcon(QIcon());
        yesNo->setText(QString());
    } else {
        yesNo->setText(field.FieldData1 ? QStringLiteral("Yes") : QStringLiteral("No"));
        yesNo->setIcon(Icons::themed(field.FieldData1 ? QStringLiteral("emblem-default") : QStringLiteral("process-stop")));
    }
    yesNo->setTextAlignment(Qt::AlignCenter);
    m_grid->setCellText(row, 2, field.FieldType == ofYesNo ? QString() : displayText(field));
}

bool OptionalFieldGrid::isTyping() const
{
    return m_grid->isTyping();
}

// True means no failure, which includes having nothing to write: no connection, a row out of range
// or an unchanged row.
bool OptionalFieldGrid::writePending(int row)
{
    if (!m_context.connection || row < 0 || row >= m_values.count() || !m_values.row(row).changed)
        return true;
    // Read before the write, so that a failure is reported under the operation attempted: an
    // update for a row already stored, an insert for a new one.
    const bool stored = m_values.row(row).stored;
    if (m_values.writeRow(*m_context.connection, row))
        return true;
    const QString form = m_values.kind() == RecordKind::Property ? QStringLiteral("frmProperty.") : QStringLiteral("frmUnit.");
    ErrorADO(*m_context.connection, form + (stored ? QStringLiteral("Update_OptionalField") : QStringLiteral("AddNew_OptionalField")));
    return false;
}

bool OptionalFieldGrid::load(RecordKind kind, qint32 recordId)
{
    // Done while m_values still belongs to the old record, so a rowLeft raised by it writes to
    // that record.
    m_grid->clearCurrentCell();
    // A value still pending goes to the record it was entered for.
    for (int row = 0; row < m_values.count(); ++row)
        writePending(row);
    bool ok = true;
    // Without a connection nothing is read and the result stays true. After a failed read the grid
    // is still rebuilt below, so its rows keep matching m_values.
    if (m_context.connection && !m_values.load(*m_context.connection, kind, recordId)) {
        ErrorADO(*m_context.connection, kind == RecordKind::Property ? QStringLiteral("frmProperty.Get_OptionalFields")
                                                                     : QStringLiteral("frmUnit.Get_OptionalFields"));
        ok = false;
    }
    FlexGrid::FillGuard guard(*m_grid);
    m_grid->setRows(m_values.count());
    for (int i = 0; i < m_values.count(); ++i)
        fillRow(i);
    return ok;
}

// Call this once for a grid, as each call adds another connection. Both target widgets are held as
// bare pointers and must live as long as the grid can send leftGrid.
void OptionalFieldGrid::setTabWalk(QWidget *backTo, QWidget *forwardTo, std::function<bool()> saveFirst)
{
    m_saveBeforeTab = std::move(saveFirst);
    connect(m_grid, &FlexGrid::leftGrid, this, [backTo, forwardTo](bool forward) {
        if (forward)
            forwardTo->setFocus(Qt::TabFocusReason);
        else
            backTo->setFocus(Qt::BacktabFocusReason);
    });
}

bool OptionalFieldGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Until setTabWalk supplies a save, every key goes through untouched.
    if (event->type() != QEvent::KeyPress || !m_saveBeforeTab)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<const QKeyEvent *>(event);
    // The keypad flag is dropped so it does not count as a modifier. Tab with Ctrl or Alt is no
    // walk through the cells and passes on.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool shift = modifiers == Qt::ShiftModifier;
    if ((modifiers != Qt::NoModifier && !shift) || (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab))
        return QWidget::eventFilter(watched, event);
    // Backward arrives either as Backtab or as Tab with Shift, and both count.
    const bool forward = key->key() == Qt::Key_Tab && !shift;
    const grid::Cell editing = m_grid->editingCell();
    // With an editor open, its cell is the starting point; otherwise the current cell is.
    const grid::Cell cell = editing.isValid() ? editing : grid::Cell{m_grid->currentRow(), m_grid->currentColumn()};
    const int rows = m_grid->rowCount();
    if (rows <= 0 || !cell.isValid())
        return QWidget::eventFilter(watched, event);
    // With 5 rows and 3 columns, Tab saves only at row 4, column 2, while a backward Tab saves at
    // column 0 of any row, not just the first.
    const bool backFromFirst = !forward && cell.column == 0;
    const bool pastLast = forward && cell.row == rows - 1 && cell.column == m_grid->columnCount() - 1;
    if (!backFromFirst && !pastLast)
        return QWidget::eventFilter(watched, event);
    // The grid then makes the move itself, from the cell the Save left current.
    if (!m_grid->commitEditor() || !m_saveBeforeTab())
        return true;
    // The commit ran ahead of the save so that the save includes the text of the open editor.
    return QWidget::eventFilter(watched, event);
}

bool OptionalFieldGrid::commitEditor() { return m_grid->commitEditor(); }

void OptionalFieldGrid::hideEditors() { m_grid->hideEditors(); }

}
