/*
 * Edits a fixed table of rent factors, with one grid row pairing a move-out day on the left with a
 * move-in day on the right. Both halves live in m_table, and factor() maps a grid cell to its
 * number there for filling and committing alike. Rows are neither added nor removed; saveRow takes
 * a grid row number and the table when a changed row is left or the grid saves.
 */
#include "configure/frmProrated.h"

#include "common/DialogService.h"
#include "configure/TableDialogs.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>

using namespace prorated;

frmProrated::frmProrated(data::Connection &connection, bool xpStyle, QWidget *parent)
    : QDialog(parent), m_connection(connection)
{
    setObjectName(QStringLiteral("frmProrated"));
    auto *layout = new QGridLayout(this);
    msfgProRated = new FlexGrid(QStringLiteral("msfgProRated"), this);
    // The position of a title is its column number elsewhere: Fill_ProratedGrid writes the days
    // into columns 0 and 5 and walks all ten. Moving or inserting a title means changing those
    // numbers too.
    const QStringList titles = {QStringLiteral("Move-Out Day"), QStringLiteral("28 Days"), QStringLiteral("29 Days"),
                                QStringLiteral("30 Days"), QStringLiteral("31Days"), QStringLiteral("Move-In Day"),
                                QStringLiteral("28 Days"), QStringLiteral("29 Days"), QStringLiteral("30 Days"),
                                QStringLiteral("31Days")};
    QVector<grid::Column> columns;
    for (int c = 0; c < titles.size(); ++c) {
        grid::Column column = isFactorColumn(c) ? grid::Column::text(titles[c], 1000, 0, EditBox::EditType::Number)
                                                : grid::Column::fixed(titles[c], 1400);
        column.decimals = 5;
        columns.append(column);
    }
    msfgProRated->setColumns(columns);
    // A half whose day has no row in the table cannot be edited.
    msfgProRated->setCellRule([this, columns](int row, int column) {
        grid::Column rule = columns.value(column);
        // An ID of 0 marks a day without a stored row. The halves are judged apart: if only the
        // move-out slot of a row has ID 0, its left factors are locked and its right ones stay
        // open. m_table is read at each call, so the rule may be set before load() runs.
        if (isFactorColumn(column) && row >= 0 && row < Days
            && m_table[isMoveInColumn(column) ? inSlot(row) : outSlot(row)].ID == 0)
            rule.readOnly = true;
        return rule;
    });
    grid::KeyRules keys;
    // The factor is taken at every key, as typed.
    keys.commitWhileTyping = true;
    msfgProRated->setKeyRules(keys);
    msfgProRated->verticalHeader()->hide();
    msfgProRated->setMinimumSize(760, 420);
    layout->addWidget(msfgProRated, 0, 0, 1, 3);

    qvbSave = new CommandButton(QStringLiteral("qvbSave"), QStringLiteral("&Save"), this);
    qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("&Close"), this);
    // Push buttons in a QDialog are auto-default, so Enter could press one of them while the user
    // works in the grid.
    qvbSave->setAutoDefault(false);
    qvbClose->setAutoDefault(false);
    layout->addLayout(FormKit::buttonRow({qvbSave, qvbClose}), 1, 0, 1, 3);

    msfgProRated->setCommitCheck([](int, int, const QString &text) { return parse(text).has_value(); });
    connect(msfgProRated, &FlexGrid::cellCommitted, this, [this](int row, int column, const QString &text) {
        if (row < 0 || row >= Days || !isFactorColumn(column))
            return;
        // factor() returns a reference, so this assignment changes m_table itself. The cell is
        // then rebuilt from the stored number and not from the typed text.
        factor(row, column) = parse(text).value_or(0.0);
        msfgProRated->setCellText(row, column, display(factor(row, column)));
    });
    msfgProRated->setSaveHandler([this](int row, bool) { return saveRow(m_connection, m_table, row); });
    // Only one row is ever pending: entering another row writes it.
    connect(msfgProRated, &FlexGrid::rowLeft, this, [this](int row) {
        if (msfgProRated->isRowChanged(row) && saveRow(m_connection, m_table, row))
            msfgProRated->markRowSaved(row);
    });
    // The editor opens holding the cell's text, which may read "Full Rate": typing replaces it.
    connect(msfgProRated, &QTableWidget::currentCellChanged, this, [this] {
        // Not every cell that becomes current has an editor open, so the editing cell is checked
        // before the edit box is used.
        if (msfgProRated->editingCell().isValid())
            msfgProRated->editBox()->selectAll();
    });
    // The signal's value goes straight to the button, so Save can be switched off as well as on
    // without a handler.
    connect(msfgProRated, &FlexGrid::pendingChanged, qvbSave, &QWidget::setEnabled);
    connect(qvbSave, &QPushButton::clicked, this, &frmProrated::qvbSave_Click);
    connect(qvbClose, &QPushButton::clicked, this, &QWidget::close);

    tables::prepareDialog(*this, QStringLiteral("Prorated Rent/Housing Charge Table"), xpStyle);
    qvbSave->setEnabled(false);
    load(m_connection, &m_table);
    Fill_ProratedGrid();
}

// Finds the slot by half and row, then the factor by month length: a left-half column in row 0
// leads to outSlot(0) and its Out array, a right-half one to inSlot(0) and In. Nothing is checked
// here, so callers must pass a row from 0 to Days - 1 and a column that isFactorColumn accepts.
double &frmProrated::factor(int row, int column)
{
    ProratedRentRow &slot = m_table[isMoveInColumn(column) ? inSlot(row) : outSlot(row)];
    return (isMoveInColumn(column) ? slot.In : slot.Out)[lengthIndex(column)];
}

void frmProrated::Fill_ProratedGrid()
{
    FlexGrid::FillGuard guard(*msfgProRated);
    msfgProRated->setRows(Days);
    for (int r = 0; r < Days; ++r) {
        msfgProRated->setCellText(r, 0, m_table[outSlot(r)].MoveDay);
        msfgProRated->setCellText(r, 5, m_table[inSlot(r)].MoveDay);
        for (int c = 0; c < 10; ++c) {
            if (isFactorColumn(c))
                msfgProRated->setCellText(r, c, display(factor(r, c)));
        }
    }
    // The grid now shows just what m_table holds, so there is nothing to save yet.
    qvbSave->setEnabled(false);
}

void frmProrated::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    msfgProRated->setFocus();
    msfgProRated->moveTo(0, 0);
}

bool frmProrated::qvbSave_Click()
{
    return msfgProRated->saveChanges();
}

void frmProrated::closeEvent(QCloseEvent *event)
{
    // A write that fails keeps the dialog open with the edits, to try again.
    if (!msfgProRated->saveChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    done(QDialog::Rejected);
}

void frmProrated::reject()
{
    // Goes through close() so that Escape also saves in closeEvent, and a failed write can keep
    // the dialog open.
    close();
}
