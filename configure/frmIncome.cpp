/*
 * Runs a modal grid editor for income fields, in which grid row r and m_rows[r] stand for the same
 * record. Committed cells and clicks on the active column change m_rows and mark the record
 * touched, and writeRow hands it to write() when the row is left or the grid saves its changes.
 * load() refills m_rows, so edits have to be saved before it and Fill_IncomeGrid has to follow it.
 */
#include "configure/frmIncome.h"

#include "configure/TableDialogs.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>

using namespace income;

namespace {
enum Columns { ColActive = 0, ColType = 1, ColName = 2 };
}

frmIncome::frmIncome(data::Connection &connection, bool xpStyle, QWidget *parent)
    : QDialog(parent), m_connection(connection)
{
    setObjectName(QStringLiteral("frmIncome"));
    auto *layout = new QGridLayout(this);
    flgIncome = new FlexGrid(QStringLiteral("flgIncome"), this);
    QVector<grid::DropDownItem> types;
    // Type ids count from 1, not 0: with three names the list offers ids 1, 2 and 3, the same
    // numbers that m_rows stores in Type.
    for (int t = 1; t <= typeNames().size(); ++t)
        types.append({typeName(t), t});
    grid::Column active = grid::Column::fixed(QStringLiteral("Active"), 1000);
    active.alignment = Qt::AlignCenter;
    flgIncome->setColumns({active, grid::Column::dropDown(QStringLiteral("Income Type"), 3800, types),
                           grid::Column::text(QStringLiteral("Income Name"), 5200, NameLength)});
    grid::KeyRules keys;
    // The name reaches the row at every key, as typed.
    keys.commitWhileTyping = true;
    flgIncome->setKeyRules(keys);
    flgIncome->verticalHeader()->hide();
    flgIncome->setMinimumSize(700, 300);
    layout->addWidget(flgIncome, 0, 0, 1, 4);

    const tables::ListButtons buttons = tables::addListButtons(*layout, 1, this);
    chkShowInactive = buttons.showInactive;
    qvbAdd = buttons.add;
    qvbSave = buttons.save;
    qvbClose = buttons.close;

    flgIncome->setSaveHandler([this](int row, bool) { return writeRow(row); });
    connect(flgIncome, &FlexGrid::cellCommitted, this, [this](int row, int column, const QString &text, qint32 id) {
        if (row < 0 || row >= m_rows.size())
            return;
        // A drop-down choice arrives as an id and a name as text. The name is stored trimmed, so "
        // Wages " becomes "Wages" in the record.
        if (column == ColType)
            m_rows[row].Type = id;
        else if (column == ColName)
            m_rows[row].FieldName = text.trimmed();
        m_rows[row].touched = true;
        qvbSave->setEnabled(true);
    });
    connect(flgIncome, &FlexGrid::plainCellClicked, this, [this](int row, int column) {
        if (column != ColActive || row < 0 || row >= m_rows.size())
            return;
        // Zero means inactive and any other value active, so a stored 2 would turn to 0 and then
        // to 1 on the next click.
        m_rows[row].Active = m_rows[row].Active == 0 ? 1 : 0;
        m_rows[row].touched = true;
        showActive(row);
        // The click changes the record without a cell commit. Without this mark the rowLeft
        // handler below would find the row unchanged and not write it.
        flgIncome->setRowChanged(row);
        qvbSave->setEnabled(true);
    });
    // The pending changes of a row are written when another row is entered or the grid is left.
    connect(flgIncome, &FlexGrid::rowLeft, this, [this](int row) {
        if (flgIncome->isRowChanged(row) && writeRow(row))
            flgIncome->markRowSaved(row);
    });
    tables::offerSaveOnTyping(*flgIncome, *qvbSave);
    connect(qvbAdd, &QPushButton::clicked, this, &frmIncome::qvbAdd_Click);
    connect(qvbSave, &QPushButton::clicked, this, &frmIncome::qvbSave_Click);
    connect(qvbClose, &QPushButton::clicked, this, &QWidget::close);
    connect(chkShowInactive, &QCheckBox::clicked, this, &frmIncome::chkShowInactive_Click);

    tables::prepareDialog(*this, QStringLiteral("Income Field Selection"), xpStyle);
    qvbSave->setEnabled(false);
    // The second argument is the choice of the inactive box, as in chkShowInactive_Click; the
    // first list is read with it off.
    load(m_connection, false, &m_rows);
    Fill_IncomeGrid();
}

void frmIncome::Fill_IncomeGrid()
{
    FlexGrid::FillGuard guard(*flgIncome);
    flgIncome->setRows(static_cast<int>(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        showActive(r);
        flgIncome->setCellText(r, ColType, typeName(m_rows[r].Type));
        flgIncome->setCellId(r, ColType, m_rows[r].Type);
        flgIncome->setCellText(r, ColName, m_rows[r].FieldName);
    }
}

void frmIncome::showActive(int row)
{
    // The text is set before the item is fetched, because item() gives null for a cell that has no
    // item yet.
    flgIncome->setCellText(row, ColActive, QString());
    if (QTableWidgetItem *it = flgIncome->item(row, ColActive))
        it->setData(Qt::CheckStateRole, m_rows[row].Active == 0 ? Qt::Unchecked : Qt::Checked);
}

void frmIncome::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // An empty list has no cell to enter, so the focus goes to the button that creates the first
    // row.
    if (m_rows.isEmpty()) {
        qvbAdd->setFocus();
    } else {
        flgIncome->setFocus();
        flgIncome->moveTo(0, ColActive);
    }
}

// Returns false only when write() does. Rows with nothing to write count as done, so they hold up
// neither leaving a row nor closing.
bool frmIncome::writeRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return true;
    // A row added and left untouched is not written.
    if (m_rows[row].ID == 0 && !m_rows[row].touched)
        return true;
    return write(m_connection, m_rows[row]);
}

void frmIncome::qvbAdd_Click()
{
    if (!flgIncome->commitEditor())
        return;
    const int current = flgIncome->currentRow();
    if (current >= 0 && flgIncome->isRowChanged(current) && writeRow(current))
        flgIncome->markRowSaved(current);
    // The record goes in before the grid row, so that a handler run by addRow or moveTo already
    // finds m_rows[row]. If the grid gives no row, the record is taken out again to keep both the
    // same length.
    m_rows.append(IncomeFieldRow{});
    const int row = flgIncome->addRow();
    if (row < 0) {
        m_rows.removeLast();
        return;
    }
    showActive(row);
    flgIncome->moveTo(row, ColActive);
    qvbAdd->setFocus();
}

bool frmIncome::qvbSave_Click()
{
    return flgIncome->saveChanges();
}

void frmIncome::chkShowInactive_Click()
{
    if (!flgIncome->saveChanges()) {
        // The box has already flipped when clicked arrives, so a failed save flips it back to
        // match the rows still shown. setChecked does not emit clicked, so this handler is not
        // entered again.
        chkShowInactive->setChecked(!chkShowInactive->isChecked());
        return;
    }
    load(m_connection, chkShowInactive->isChecked(), &m_rows);
    Fill_IncomeGrid();
}

void frmIncome::closeEvent(QCloseEvent *event)
{
    // A write that fails keeps the dialog open with the edits, to try again.
    if (!flgIncome->saveChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    done(QDialog::Rejected);
}

void frmIncome::reject()
{
    // Escape reaches a QDialog as reject(). Sending it through close() makes it save in closeEvent
    // like the Close button; closeEvent then ends with done(), since calling reject() there would
    // lead back here.
    close();
}
