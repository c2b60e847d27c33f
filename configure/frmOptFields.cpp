/*
 * Edits the optional-field definitions of units or of properties in a grid whose row r shows
 * m_rows[r]. A committed cell or a flag click updates the record, marks it touched and redraws the
 * whole row, since one choice can change what other cells show or allow. New rows start in the
 * grid, and its rowAdded signal puts the matching record into m_rows. Get_OptionalFields reloads
 * the list, so it may run after the constructor only once saveChanges has succeeded.
 */
#include "configure/frmOptFields.h"

#include "common/DialogService.h"
#include "configure/TableDialogs.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>

using namespace optfields;

namespace {
enum Columns { ColActive, ColOrder, ColRequired, ColName, ColFieldType, ColDataType, ColList };

// Shows a number as a check mark without text: zero is unchecked, any other value checked, the
// same reading as in the click handler that toggles the flags.
void showFlag(FlexGrid &grid, int row, int column, int value)
{
    grid.setCellText(row, column, QString());
    if (QTableWidgetItem *it = grid.item(row, column))
        it->setData(Qt::CheckStateRole, value == 0 ? Qt::Unchecked : Qt::Checked);
}
}

frmOptFields::frmOptFields(data::Connection &connection, int which, bool xpStyle, QWidget *parent)
    : QDialog(parent), m_enmSetup(which), m_connection(connection)
{
    setObjectName(QStringLiteral("frmOptFields"));
    // Any value but eOFUnit gets the Property wording; m_enmSetup still passes the value unchanged
    // to load() and newRow().
    m_strTable = which == eOFUnit ? QStringLiteral("Unit") : QStringLiteral("Property");
    auto *layout = new QGridLayout(this);
    flgFields = new FlexGrid(QStringLiteral("flgFields"), this);
    grid::Column active = grid::Column::fixed(QStringLiteral("Active"), 800);
    active.alignment = Qt::AlignCenter;
    grid::Column order = grid::Column::text(QStringLiteral("Order"), 900, 0, EditBox::EditType::Number);
    order.decimals = 0;
    order.alignment = Qt::AlignCenter;
    grid::Column required = grid::Column::fixed(QStringLiteral("Required"), 1000);
    required.alignment = Qt::AlignCenter;
    const QVector<grid::Column> columns = {
        active, order, required, grid::Column::text(QStringLiteral("Field Name"), 4200, NameLength),
        grid::Column::dropDown(QStringLiteral("Field Type"), 1600, fieldTypes()),
        grid::Column::dropDown(QStringLiteral("Data Type"), 2000, dataTypes()),
        grid::Column::dropDown(QStringLiteral("List"), 2800, optionLists())};
    flgFields->setColumns(columns);
    // The data type of a Yes/No field, and the list of a value that is no List, cannot be chosen.
    flgFields->setCellRule([this, columns](int row, int column) {
        // The lambda holds its own copy of the columns, because the constructor's local is gone
        // when the grid asks. It reads m_rows at each call, so a cell locks or opens as soon as
        // the record changes. A Yes/No field whose DataType is not ListData has both columns
        // locked.
        grid::Column rule = columns.value(column);
        if (row >= 0 && row < m_rows.size()) {
            if (column == ColDataType && m_rows[row].FieldType == YesNoField)
                rule.readOnly = true;
            if (column == ColList && m_rows[row].DataType != ListData)
                rule.readOnly = true;
        }
        return rule;
    });
    grid::KeyRules keys;
    keys.insertAddsRow = true;
    flgFields->setKeyRules(keys);
    flgFields->verticalHeader()->hide();
    flgFields->setMinimumSize(900, 320);
    layout->addWidget(flgFields, 0, 0, 1, 4);

    const tables::ListButtons buttons = tables::addListButtons(*layout, 1, this);
    chkShowInactive = buttons.showInactive;
    qvbAdd = buttons.add;
    qvbSave = buttons.save;
    qvbClose = buttons.close;

    flgFields->setCommitCheck([](int, int column, const QString &text) {
        return column != ColOrder || parseOrder(text).has_value();
    });
    connect(flgFields, &FlexGrid::entryRefused, this, [this](int, int column) {
        if (column == ColOrder)
            Dialogs::message(QStringLiteral("Please enter a whole number for the order."), Dialogs::Buttons::Ok,
                             Dialogs::Icon::Exclamation, QStringLiteral("Invalid Input"), 1, this);
    });
    connect(flgFields, &FlexGrid::rowAdded, this, [this](int row) {
        // The record is inserted at the reported row, not appended, so that later records move
        // down together with their grid rows. The number passed is the count before the insertion
        // plus one: with four records, newRow gets 5.
        m_rows.insert(row, newRow(m_enmSetup, static_cast<int>(m_rows.size()) + 1));
        showRow(row);
    });
    connect(flgFields, &FlexGrid::cellCommitted, this, [this](int row, int column, const QString &text, qint32 id) {
        if (row < 0 || row >= m_rows.size())
            return;
        OptionalFieldRow &r = m_rows[row];
        // The field type and data type go through functions that take the whole record, as they
        // may touch more than one member. That is why the complete row is shown again afterwards
        // and not just the committed cell.
        switch (column) {
        case ColOrder: r.optOrder = parseOrder(text).value_or(0); break;
        case ColName: r.Name = text.trimmed(); break;
        case ColFieldType: setFieldType(r, id); break;
        case ColDataType: setDataType(r, id); break;
        case ColList: r.optList = id; break;
        default: break;
        }
        r.touched = true;
        showRow(row);
        qvbSave->setEnabled(true);
    });
    connect(flgFields, &FlexGrid::plainCellClicked, this, [this](int row, int column) {
        if (row < 0 || row >= m_rows.size() || (column != ColActive && column != ColRequired))
            return;
        // A reference to the chosen flag lets one toggle serve both columns; the test above has
        // let only these two through.
        qint32 &flag = column == ColActive ? m_rows[row].Active : m_rows[row].Required;
        flag = flag == 0 ? 1 : 0;
        m_rows[row].touched = true;
        showRow(row);
        // No cell commit takes place on a click, so the row is marked here for the rowLeft handler
        // to write.
        flgFields->setRowChanged(row);
        qvbSave->setEnabled(true);
    });
    flgFields->setSaveHandler([this](int row, bool) { return writeRow(row); });
    connect(flgFields, &FlexGrid::rowLeft, this, [this](int row) {
        if (flgFields->isRowChanged(row) && writeRow(row))
            flgFields->markRowSaved(row);
    });
    connect(qvbAdd, &QPushButton::clicked, this, &frmOptFields::qvbAdd_Click);
    tables::offerSaveOnTyping(*flgFields, *qvbSave);
    connect(qvbSave, &QPushButton::clicked, this, &frmOptFields::qvbSave_Click);
    connect(qvbClose, &QPushButton::clicked, this, &QWidget::close);
    connect(chkShowInactive, &QCheckBox::clicked, this, &frmOptFields::chkShowInactive_Click);

    tables::prepareDialog(*this, m_strTable + QStringLiteral(" Optional Fields"), xpStyle);
    qvbSave->setEnabled(false);
    // Has to come after the connections: on an empty list it calls addRow, and the rowAdded
    // handler must be in place to create the record.
    Get_OptionalFields();
}

// Returns whether the load succeeded. The empty-list message depends on that result, so a failed
// read is not reported as a table without definitions.
bool frmOptFields::Get_OptionalFields()
{
    const bool loaded = load(m_connection, chkShowInactive->isChecked(), m_enmSetup, &m_rows);
    {
        // The inner braces end the guard before the message and addRow below, so the starting row
        // is added outside the fill.
        FlexGrid::FillGuard guard(*flgFields);
        flgFields->setRows(static_cast<int>(m_rows.size()));
        for (int r = 0; r < m_rows.size(); ++r)
            showRow(r);
    }
    if (loaded && m_rows.isEmpty()) {
        Dialogs::message(QStringLiteral("There are currently no ") + m_strTable
                             + QStringLiteral(" Optional Fields\r\nentered in the database."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Information, QStringLiteral("No Optional Fields Found"), 1, this);
        // The list starts with one new definition to fill in; it is written once it is changed.
        flgFields->addRow();
    }
    return loaded;
}

void frmOptFields::showRow(int row)
{
    const OptionalFieldRow &r = m_rows[row];
    showFlag(*flgFields, row, ColActive, r.Active);
    flgFields->setCellText(row, ColOrder, QString::number(r.optOrder));
    showFlag(*flgFields, row, ColRequired, r.Required);
    flgFields->setCellText(row, ColName, r.Name);
    flgFields->setCellText(row, ColFieldType, textOf(fieldTypes(), r.FieldType));
    flgFields->setCellId(row, ColFieldType, r.FieldType);
    // A Yes/No field shows blank data type and list cells, but their ids are still set from the
    // record, so the blank is a matter of display only.
    const bool yesNo = r.FieldType == YesNoField;
    flgFields->setCellText(row, ColDataType, yesNo ? QString() : textOf(dataTypes(), r.DataType));
    flgFields->setCellId(row, ColDataType, r.DataType);
    flgFields->setCellText(row, ColList, yesNo ? QString() : textOf(optionLists(), r.optList));
    flgFields->setCellId(row, ColList, r.optList);
}

void frmOptFields::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The grid can have no rows here when the load failed; there is then no cell to move to.
    if (flgFields->rowCount() > 0) {
        flgFields->setFocus();
        flgFields->moveTo(0, ColActive);
    }
}

// True means written or nothing to write, false that write() failed. The starting row of an empty
// list has ID 0 and is untouched, so it does not keep the dialog from closing.
bool frmOptFields::writeRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return true;
    // A definition added and left untouched is not written.
    if (m_rows[row].ID == 0 && !m_rows[row].touched)
        return true;
    return write(m_connection, m_rows[row]);
}

void frmOptFields::qvbAdd_Click()
{
    // With rows present but none current the press does nothing; an empty grid has no current row
    // either, yet may add its first. The record comes from the rowAdded handler, and appending one
    // here as well would leave m_rows longer than the grid.
    if (flgFields->rowCount() > 0 && flgFields->currentRow() < 0)
        return;
    flgFields->addRow();
}

bool frmOptFields::qvbSave_Click()
{
    return flgFields->saveChanges();
}

void frmOptFields::chkShowInactive_Click()
{
    if (!flgFields->saveChanges()) {
        // Puts the box back to the state that matches the rows still shown. Reloading after a
        // failed save would replace m_rows and lose the edits.
        chkShowInactive->setChecked(!chkShowInactive->isChecked());
        return;
    }
    Get_OptionalFields();
}

void frmOptFields::closeEvent(QCloseEvent *event)
{
    // The open editor is taken over first; a refused or failed write keeps the dialog open.
    if (!flgFields->saveChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    // done() hides the dialog and ends exec(). The base closeEvent is not called, as it would call
    // reject(), which closes again.
    done(QDialog::Rejected);
}

void frmOptFields::reject()
{
    // Escape takes this way too, so it saves through closeEvent and does not drop the edits.
    close();
}
