/*
 * Runs a five-row grid of tax authorities, their customer tax classes and the class descriptions.
 * Load_Authorities fills the authority array and count, and Fill_TaxGrid then shows them, so the
 * load has to come first. A typed or found class passes through the commit check and handler into
 * the array and the program-wide g_intExpTaxClass, which the next fill reads back. The authority
 * count decides which rows can be edited and where Tab or Enter leaves the grid for the
 * neighbouring widgets.
 */
#include "program/tenants/TaxClassGrid.h"

#include "common/Messengers.h"
#include "program/rules/TaxSettings.h"
#include "program/rules/modAccpac.h"
#include "program/tenants/TaxFinders.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormLayout.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace {

// These indexes must follow the order of the columns given to setColumns in the constructor.
constexpr int AuthorityColumn = 0;
constexpr int ClassColumn = 1;
constexpr int DescriptionColumn = 2;
constexpr int CustomerClass = 1;    // class type and class axis of customer tax classes

grid::Column classColumn()
{
    grid::Column c = grid::Column::text(QStringLiteral("Tax Class"), 1275, 0, EditBox::EditType::Code);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.finder = true;
    c.finderTip = QStringLiteral("Tax Class Finder");
    c.descriptionColumn = DescriptionColumn;
    return c;
}

}

TaxClassGrid::TaxClassGrid(FlexGrid &grid, QWidget *after, QWidget *before, QObject *parent)
    : QObject(parent), m_grid(grid), m_after(after), m_before(before)
{
    m_grid.setColumns({grid::Column::fixed(QStringLiteral("Tax Authority"), 1275), classColumn(),
                       grid::Column::fixed(QStringLiteral("Tax Class Description"), 2400)});
    // The header item is there only once setColumns has run, so this has to come after it.
    m_grid.horizontalHeaderItem(ClassColumn)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid::KeyRules keys;
    keys.enterMovesLikeTab = true;
    keys.upDownMoveRows = false;
    m_grid.setKeyRules(keys);
    // Only rows up to the last authority take a class.
    m_grid.setCellRule([this](int row, int column) {
        // The count is read each time the rule is asked, so a new Load_Authorities changes the
        // open rows without setting the rule again. With 2 authorities, rows 0 and 1 keep the
        // class editor and finder, while rows 2 to 4 are fixed.
        const grid::Column c = m_grid.columnDefinitions().value(column);
        return row < m_intAuthorityCount ? c : grid::Column::fixed(c.title, c.widthTwips);
    });
    m_grid.setCommitCheck([this](int row, int column, const QString &text) { return checkTypedClass(row, column, text); });
    m_grid.setRows(5);
    connect(&m_grid, &FlexGrid::cellCommitted, this,
            [this](int row, int column, const QString &text) { classCommitted(row, column, text); });
    connect(&m_grid, &FlexGrid::entryRefused, this, [this](int row, int column) { classRefused(row, column); });
    connect(&m_grid, &FlexGrid::finderRequested, this, [this](int row, int) { Find_TaxClass(row); });
    // A row after the last authority is not marked as current.
    connect(&m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (row >= m_intAuthorityCount && row >= 0 && column >= 0)
            if (QTableWidgetItem *it = m_grid.item(row, column))
                it->setData(Qt::BackgroundRole, QVariant());
    });
    // Keys go to the edit box while a cell is being edited and to the grid otherwise, so both need
    // the filter for Tab and Enter to be caught.
    m_grid.installEventFilter(this);
    m_grid.editBox()->installEventFilter(this);
}

// Changes only the array and the count; the cells keep their old text until Fill_TaxGrid runs.
void TaxClassGrid::Load_Authorities(const QString &taxGroup)
{
    ProgramCodes().Get_TaxAuthorities(taxGroup.trimmed(), m_arrTaxAuthority, m_intAuthorityCount);
}

// Puts every named authority on class 1 and clears the rest, in the array and program-wide. With
// names in the first 3 slots only, g_intExpTaxClass becomes 1, 1, 1, 0, 0, because toInt gives 0
// for an empty string.
void TaxClassGrid::Save_TaxClasses()
{
    for (int n = 0; n < 5; ++n) {
        TaxAuthorityInfo &entry = m_arrTaxAuthority[n];
        entry.TaxClass = entry.Authority.isEmpty() ? QString() : QStringLiteral("1");
        g_intExpTaxClass[n] = entry.TaxClass.toInt();
    }
}

void TaxClassGrid::Fill_TaxGrid(const std::array<QString, 5> &defaultClasses)
{
    FlexGrid::FillGuard filling(m_grid);
    m_grid.clearCurrentCell();
    m_grid.setRows(5);
    AccountingCodes codes = ProgramCodes();
    for (int row = 0; row < 5; ++row) {
        TaxAuthorityInfo &entry = m_arrTaxAuthority[row];
        // Zero program-wide means no class is held, so the caller's default is shown. With 2 held
        // for row 0 and 0 for row 1, row 0 shows "2" and row 1 shows defaultClasses[1].
        entry.TaxClass = g_intExpTaxClass[row] != 0 ? QString::number(g_intExpTaxClass[row]) : defaultClasses[row];
        m_grid.setCellText(row, AuthorityColumn, entry.Authority);
        m_grid.setCellText(row, ClassColumn, entry.TaxClass);
        m_grid.setCellText(row, DescriptionColumn,
                           codes.Return_TaxClassDesc(entry.Authority, CustomerClass, CustomerClass, entry.TaxClass));
    }
}

// Empties only the display. The array, the count and the program-wide classes stay, so
// Fill_TaxGrid can show them again, and rows below the count still reach checkTypedClass with an
// empty cell.
void TaxClassGrid::Clear_TaxGrid()
{
    FlexGrid::FillGuard filling(m_grid);
    m_grid.clearCurrentCell();
    m_grid.setRows(5);
}

bool TaxClassGrid::checkTypedClass(int row, int column, const QString &text)
{
    if (column != ClassColumn || row >= m_intAuthorityCount)
        return true;
    // A cell left empty (its tax group was cleared) takes nothing from the editor.
    if (m_grid.cellText(row, column).trimmed().isEmpty()) {
        // Accepting the text lets the commit go through; the remembered row tells classCommitted
        // to blank the cell instead of storing what was typed.
        m_ignoreRow = row;
        return true;
    }
    TaxAuthorityInfo &entry = m_arrTaxAuthority[row];
    entry.TaxClass = text.trimmed();
    return ProgramCodes().Check_TaxClass(entry.Authority, CustomerClass, CustomerClass, entry.TaxClass);
}

void TaxClassGrid::classCommitted(int row, int column, const QString &text)
{
    // The row is held to the array's five slots here, not to the authority count.
    if (column != ClassColumn || row < 0 || row >= 5)
        return;
    if (m_ignoreRow == row) {
        m_ignoreRow = -1;
        m_grid.setCellText(row, column, QString());
        // An editor still open on this cell would keep the typed text, so it is emptied along with
        // the cell.
        if (m_grid.editingCell() == grid::Cell{row, column})
            m_grid.editBox()->clear();
        return;
    }
    TaxAuthorityInfo &entry = m_arrTaxAuthority[row];
    entry.TaxClass = text.trimmed();
    // A finder choice brings its own description, so only a typed class is looked up.
    if (!m_fromFinder)
        m_grid.setCellText(row, DescriptionColumn,
                           ProgramCodes().Return_TaxClassDesc(entry.Authority, CustomerClass, CustomerClass, entry.TaxClass));
    // Text that is not a number becomes 0, which the next Fill_TaxGrid takes as no class held.
    g_intExpTaxClass[row] = entry.TaxClass.toInt();
}

void TaxClassGrid::classRefused(int row, int column)
{
    // The cell shows class 1 again; the program-wide class keeps what it held.
    if (column != ClassColumn)
        return;
    m_grid.setCellText(row, column, QStringLiteral("1"));
    m_grid.editBox()->setText(QStringLiteral("1"));
}

void TaxClassGrid::Find_TaxClass(int row)
{
    if (row < 0 || row >= m_intAuthorityCount)
        return;
    const FinderChoice choice =
        TaxFinders::FindTaxClass(m_arrTaxAuthority[row].Authority, CustomerClass, CustomerClass);
    if (choice.code.isEmpty())
        return;
    // The flag must be up during applyFinderResult, so that a commit raised inside it skips the
    // description lookup, and down again before the user types.
    m_fromFinder = true;
    m_grid.applyFinderResult(row, ClassColumn, choice.code, choice.description);
    m_fromFinder = false;
}

bool TaxClassGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Return
                     || key->key() == Qt::Key_Enter;
    if (!tab)
        return QObject::eventFilter(watched, event);
    // Shift with Enter goes back just as Shift with Tab does.
    const bool back = key->key() == Qt::Key_Backtab || key->modifiers() == Qt::ShiftModifier;
    const grid::Cell editing = m_grid.editingCell();
    const int row = editing.isValid() ? editing.row : m_grid.currentRow();
    const int column = editing.isValid() ? editing.column : m_grid.currentColumn();
    // Past the last authority the focus goes to OK; before the first row to the customer type.
    QWidget *target = nullptr;
    // With 3 authorities, Tab leaves from the description in row 2 or below; from the class column
    // the key goes on to the grid's own handling.
    if (!back && column == DescriptionColumn && row >= m_intAuthorityCount - 1)
        target = m_after;
    else if (back && column == AuthorityColumn && row <= 0)
        target = m_before;
    if (!target)
        return QObject::eventFilter(watched, event);
    // Focus moves only if the grid gives up its current cell. The key is consumed either way, so
    // the grid does not also act on it.
    if (m_grid.clearCurrentCell())
        target->setFocus(Qt::TabFocusReason);
    return true;
}
