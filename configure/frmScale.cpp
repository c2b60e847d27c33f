/*
 * Edits one scale, a list of rent and income amounts by number of individuals, in a grid whose row
 * r shows m_list[r]. The value of `which` selects the titles, the rows to read and the scale that
 * write() stores to. Typed amounts are parsed by Remove_Commas into Currency, kept in m_list and
 * shown again as currency text. A changed row is written when it is left, and closing first saves
 * what is pending.
 */
#include "configure/frmScale.h"

#include "common/AmountEntry.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "configure/TableDialogs.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>

using namespace scales;

namespace {
enum Columns { ColIndividuals = 0, ColRent = 1, ColIncome = 2 };
}

frmScale::frmScale(data::Connection &connection, int which, bool xpStyle, QWidget *parent)
    : QDialog(parent), m_enmWhichScale(which), m_connection(connection)
{
    setObjectName(QStringLiteral("frmScale"));
    // Null when `which` names no scale. The dialog then opens with empty titles and no rows, and
    // qvbAdd_Click does nothing, so no entry can be created for it.
    const ScaleNames *scale = names(which);
    auto *layout = new QGridLayout(this);
    lblTable = new QLabel(scale ? scale->title : QString(), this);
    lblTable->setObjectName(QStringLiteral("lblTable"));
    lblTable->setAlignment(Qt::AlignCenter);
    QFont bold = lblTable->font();
    bold.setBold(true);
    lblTable->setFont(bold);
    layout->addWidget(lblTable, 0, 0, 1, 3);

    msfgScale = new FlexGrid(QStringLiteral("msfgScale"), this);
    grid::Column individuals = grid::Column::text(QStringLiteral("Individuals"), 1500, IndividualsLength);
    individuals.alignment = Qt::AlignCenter;
    grid::Column rent = grid::Column::text(QStringLiteral("Base Rent"), 2600, 0, EditBox::EditType::Amount);
    rent.alignment = Qt::AlignRight | Qt::AlignVCenter;
    grid::Column income = grid::Column::text(QStringLiteral("Non-Benifit Income"), 2100, 0, EditBox::EditType::Amount);
    income.alignment = rent.alignment;
    msfgScale->setColumns({individuals, rent, income});
    msfgScale->verticalHeader()->hide();
    msfgScale->setMinimumSize(480, 260);
    layout->addWidget(msfgScale, 1, 0, 1, 3);

    qvbAdd = new CommandButton(QStringLiteral("qvbAdd"), QStringLiteral("&Add"), this);
    qvbSave = new CommandButton(QStringLiteral("qvbSave"), QStringLiteral("&Save"), this);
    qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("&Close"), this);
    layout->addLayout(FormKit::buttonRow({qvbAdd, qvbSave, qvbClose}), 2, 0, 1, 3);
    // Keeps Enter from pressing a button, as QDialog would let it do with auto-default ones.
    for (CommandButton *b : {qvbAdd, qvbSave, qvbClose})
        b->setAutoDefault(false);

    // Amounts are read by the one amount parser; text that is none is refused, naming the
    // column, and kept in the editor for the user to correct.
    msfgScale->setCommitCheck([](int, int column, const QString &text) {
        // Individuals is free text and passes as it is; only the two amount columns have to parse.
        return column == ColIndividuals || Remove_Commas(text).has_value();
    });
    connect(msfgScale, &FlexGrid::entryRefused, this, [this](int, int column) {
        // The column name comes from the grid's own definitions, so the message keeps the wording
        // of the header if that changes.
        Dialogs::message(AmountEntry::invalidText(msfgScale->columnDefinitions().value(column).title),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Invalid Input"), 1, this);
    });
    connect(msfgScale, &FlexGrid::cellCommitted, this, [this](int row, int column, const QString &text) {
        if (row < 0 || row >= m_list.size())
            return;
        ScaleEntry &entry = m_list[row];
        // Any column other than Individuals is an amount. The conditional yields the member
        // itself, so the parsed value lands in Rent or in Income.
        if (column == ColIndividuals)
            entry.Individuals = text.trimmed();
        else
            (column == ColRent ? entry.Rent : entry.Income) = Remove_Commas(text).value_or(Currency());
        // Shows the stored value in place of the typed one, so an amount entered as 1250 turns
        // into currency text.
        showRow(row);
        qvbSave->setEnabled(true);
    });
    // An amount cell opens in the currency format; typing replaces it.
    connect(msfgScale, &QTableWidget::currentCellChanged, this, [this](int, int column) {
        // Individuals is left out, so its text is not selected and can be changed in place.
        if (column != ColIndividuals && msfgScale->editingCell().isValid())
            msfgScale->editBox()->selectAll();
    });
    msfgScale->setSaveHandler([this](int row, bool) { return writeRow(row); });
    connect(msfgScale, &FlexGrid::rowLeft, this, [this](int row) {
        if (msfgScale->isRowChanged(row) && writeRow(row))
            msfgScale->markRowSaved(row);
    });
    connect(qvbAdd, &QPushButton::clicked, this, &frmScale::qvbAdd_Click);
    tables::offerSaveOnTyping(*msfgScale, *qvbSave);
    connect(qvbSave, &QPushButton::clicked, this, &frmScale::qvbSave_Click);
    connect(qvbClose, &QPushButton::clicked, this, &QWidget::close);

    tables::prepareDialog(*this, scale ? scale->caption : QString(), xpStyle);
    qvbSave->setEnabled(false);
    // Without a known scale nothing is read, and the fill below shows an empty grid.
    if (scale)
        Get_Scales(m_connection, which, &m_list);
    Fill_ScaleGrid();
}

void frmScale::Fill_ScaleGrid()
{
    FlexGrid::FillGuard guard(*msfgScale);
    msfgScale->setRows(static_cast<int>(m_list.size()));
    for (int r = 0; r < m_list.size(); ++r)
        showRow(r);
}

void frmScale::showRow(int row)
{
    const ScaleEntry &entry = m_list[row];
    msfgScale->setCellText(row, ColIndividuals, entry.Individuals);
    msfgScale->setCellText(row, ColRent, entry.Rent.toCurrencyString());
    msfgScale->setCellText(row, ColIncome, entry.Income.toCurrencyString());
}

void frmScale::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first cell exists only if the list has entries; otherwise Add is the one useful place to
    // start.
    if (m_list.isEmpty()) {
        qvbAdd->setFocus();
    } else {
        msfgScale->setFocus();
        msfgScale->moveTo(0, ColIndividuals);
    }
}

// An index outside m_list counts as done and returns true. There is no test for untouched rows
// here: the rowLeft handler asks isRowChanged before it calls.
bool frmScale::writeRow(int row)
{
    if (row < 0 || row >= m_list.size())
        return true;
    return write(m_connection, m_enmWhichScale, m_list[row]);
}

void frmScale::qvbAdd_Click()
{
    if (!names(m_enmWhichScale))
        return;
    // A refused entry stops the add, so the text stays in the editor to be corrected before the
    // current cell moves.
    if (!msfgScale->commitEditor())
        return;
    // Appended ahead of the grid row, so that m_list[row] exists for showRow and for handlers that
    // run during addRow. A negative result means no row was added, and the entry is removed to
    // keep list and grid in step.
    m_list.append(ScaleEntry{});
    const int row = msfgScale->addRow();
    if (row < 0) {
        m_list.removeLast();
        return;
    }
    showRow(row);
    // showRow has just printed the default amounts; they are blanked so that the new row looks
    // unfilled. The entry keeps its default values, and the next commit in this row calls showRow,
    // which prints both amounts again.
    msfgScale->setCellText(row, ColRent, QString());
    msfgScale->setCellText(row, ColIncome, QString());
    msfgScale->moveTo(row, ColIndividuals);
}

bool frmScale::qvbSave_Click()
{
    return msfgScale->saveChanges();
}

void frmScale::closeEvent(QCloseEvent *event)
{
    // A write that fails keeps the dialog open with the edits, to try again.
    if (!msfgScale->saveChanges()) {
        event->ignore();
        return;
    }
    event->accept();
    // Ends exec() directly; the base closeEvent would call reject(), which only closes again.
    done(QDialog::Rejected);
}

void frmScale::reject()
{
    // Escape and other rejections take the same path as the Close button, with the save in
    // closeEvent.
    close();
}
