// The result grid of the finder dialog: one query per search, one page read per
// scroll position, and the choice handed back.
#include "finder/own-data/frmVUVorevu.h"
#include "platform/ui/WaitCursor.h"

#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "finder/own-data/FinderRows.h"
#include "finder/own-data/FinderState.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableWidget>

using namespace finder;

QString frmVUVorevu::routineName() const
{
    // Indexed by the kind's value, so the order must follow the kinds from 0 to 16; a new kind
    // needs its entry at the matching place. The name is used only in error reports.
    static const char *const names[] = {"Get_Applicant", "Get_Tenant", "Get_Property", "Get_Property", "Get_Contact",
                                        "Get_OfferProperty", "Get_OfferUnit", "Get_AllMaritalStatus", "Get_Tenant",
                                        "Get_ApplyDoc", "Get_Payments", "Get_Prepayments", "Get_Rents", "Get_Charges",
                                        "Get_CreditNotes", "Get_OptPropFloor", "Get_ChargeTypes"};
    const int kind = m_form.findWhat;
    return QStringLiteral("frmVUVorevu.") + QLatin1String(isKnownKind(kind) ? names[kind] : "Form_Resize");
}

// The search works on a local result and replaces m_result only after the query has opened and its
// first page holds rows. A failed or empty search therefore leaves the previous result and its
// rows as they were.
void frmVUVorevu::runQuery(const Criteria &criteria, bool layoutPass)
{
    LibraryState &s = state();
    if (!s.connection)
        return;
    const Statement statement = buildStatement(m_form.findWhat, m_form, criteria);
    if (!statement.problem.isEmpty()) {
        reportError(13, statement.problem, routineName());
        return;
    }
    WaitCursor wait;
    FinderResult result;
    data::Recordset first;
    if (!result.open(*s.connection, statement) || !result.page(*s.connection, 1, m_lngPageRows + 1, &first)) {
        reportDatabaseError(routineName());
        return;
    }
    if (first.isEmpty()) {
        Dialogs::message(emptyResultText(m_form.findWhat), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         m_info.emptyTitle, 1, this);
        // The rows still shown belong to the previous search: they stay, but cannot be chosen.
        m_gridLive = false;
        qvbSelect->setEnabled(false);
        // Only an empty list of everything the kind offers ends the lookup.
        if (layoutPass && m_info.closesWhenEmpty) {
            // Before activation only the flag is set. Afterwards reject() is queued, so the dialog
            // closes once this call has returned to the event loop and not in the middle of it.
            m_bolNoRows = true;
            if (m_activated)
                QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
        }
        return;
    }
    m_result = result;
    // Every new result starts at its first record.
    m_lngStartPos = 1;
    setScrollRange();
    showRows(first);
    // The first page is up before the rows are counted; the scroll range follows.
    const int generation = ++m_queryGeneration;
    QMetaObject::invokeMethod(this, [this, generation] { countResult(generation); }, Qt::QueuedConnection);
}

// If the count fails, the page already shown stays usable with the scroll range set before it.
void frmVUVorevu::countResult(int generation)
{
    // A newer search has replaced the result meanwhile.
    if (generation != m_queryGeneration || !m_result.isOpen() || !state().connection)
        return;
    WaitCursor wait;
    if (!m_result.count(*state().connection)) {
        reportDatabaseError(routineName());
        return;
    }
    setScrollRange();
}

void frmVUVorevu::setScrollRange()
{
    const qint64 n = m_result.recordCount();
    const qint64 r = m_lngPageRows;
    // The number of steps after the first page, rounded up. With 95 records and 20 page rows this
    // is (95 + 19) / 20 - 1 = 4, so the bar runs from 0 to 80 and its last position starts at
    // record 81. With 20 records or fewer it is 0.
    m_lngPages = n > r && r > 0 ? static_cast<qint32>((n + r - 1) / r - 1) : 0;
    // Moving the bar here would otherwise reach vsbFinder_Change() and read a page again; the flag
    // makes that handler return at once.
    m_settingRange = true;
    vsbFinder->setValue(0);
    // These kinds hide the bar when everything fits on one page. The others keep it visible with
    // the range 0 to 0.
    const bool variantA = m_form.findWhat <= eFindApplyDocuments || m_form.findWhat == eFindChargeType;
    if (variantA) {
        if (m_lngPages > 0) {
            vsbFinder->setRange(0, static_cast<int>(r * m_lngPages));
            vsbFinder->setPageStep(static_cast<int>(r));
            vsbFinder->show();
        } else {
            vsbFinder->hide();
        }
    } else {
        vsbFinder->setRange(0, static_cast<int>(r * m_lngPages));
        vsbFinder->show();
    }
    m_settingRange = false;
}

// The start is a record number counted from 1, not a bar position. On false the grid still shows
// the page it had, since it is rebuilt only after a successful read.
bool frmVUVorevu::fillPage(int start)
{
    LibraryState &s = state();
    if (!s.connection)
        return false;
    data::Recordset rows;
    // A page shows one record more than a step of the bar, so pages overlap by one.
    if (!m_result.page(*s.connection, start, m_lngPageRows + 1, &rows))
        return false;
    showRows(rows);
    return true;
}

void frmVUVorevu::showRows(data::Recordset &rows)
{
    LibraryState &s = state();
    const QList<HeaderColumn> header = parseHeader(m_info.header);
    flgFinder->setUpdatesEnabled(false);
    // This removes the header items too, so titles, widths and hidden columns are set anew for
    // every page.
    flgFinder->clear();
    flgFinder->setColumnCount(static_cast<int>(header.size()));
    flgFinder->setRowCount(rows.recordCount());
    for (int c = 0; c < header.size(); ++c) {
        auto *item = new QTableWidgetItem(header.at(c).title.trimmed());
        item->setTextAlignment(header.at(c).alignment);
        flgFinder->setHorizontalHeaderItem(c, item);
        // The width is measured on the untrimmed title: blanks around a title in the header text
        // widen its column, although the title is shown without them.
        flgFinder->setColumnWidth(c, flgFinder->fontMetrics().horizontalAdvance(header.at(c).title) + 8);
        // Hidden columns are filled like the others, so selectRow() can read a value from them.
        flgFinder->setColumnHidden(c, c < m_info.hiddenColumns);
    }
    int row = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext(), ++row) {
        const GridRow g = gridRow(m_form.findWhat, rows, s.options);
        for (int c = 0; c < g.cells.size() && c < header.size(); ++c) {
            auto *item = new QTableWidgetItem(g.cells.at(c));
            item->setTextAlignment(header.at(c).alignment);
            if (g.checks.contains(c)) {
                // Without the user-checkable flag the box shows its state but cannot be toggled.
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                item->setData(Qt::CheckStateRole, g.checks.value(c) ? Qt::Checked : Qt::Unchecked);
            }
            flgFinder->setItem(row, c, item);
        }
    }
    flgFinder->setUpdatesEnabled(true);
    if (flgFinder->rowCount() > 0)
        flgFinder->setCurrentCell(0, m_info.hiddenColumns < header.size() ? m_info.hiddenColumns : 0);
    flgFinder->scrollToTop();
    // Must be set before enableSelect(), which reads it. If the grid lacks the focus, the Select
    // button stays as it is.
    m_gridLive = true;
    if (flgFinder->hasFocus())
        enableSelect();
}

void frmVUVorevu::vsbFinder_Change(int value)
{
    // The optional-field kind shows its first page only.
    if (m_settingRange || !m_result.isOpen() || m_form.findWhat == eFindOptPropFloor)
        return;
    // The bar counts from 0 and the records from 1. With 20 page rows, position 20 reads records
    // 21 to 41, and record 21 was also the last row of the page at position 0.
    m_lngStartPos = value + 1;
    if (!fillPage(m_lngStartPos)) {
        reportDatabaseError(QStringLiteral("frmVUVorevu.vsbFinder_Change"));
        return;
    }
    // showRows() has just put the widths back to those of the header, so fitting to the contents
    // has to be repeated for each page.
    if (chkSize->isChecked())
        Size_GridColumns();
    if (txtSearch->isVisible() && txtSearch->isEnabled())
        txtSearch->setFocus();
    else if (eqeTo->isVisible() && eqeTo->isEnabled())
        eqeTo->setFocus();
}

void frmVUVorevu::Size_GridColumns()
{
    WaitCursor wait;
    for (int c = 0; c < flgFinder->columnCount(); ++c)
        if (!flgFinder->isColumnHidden(c))
            flgFinder->resizeColumnToContents(c);
}

void frmVUVorevu::enableSelect()
{
    qvbSelect->setEnabled(m_gridLive && flgFinder->rowCount() > 0);
}

void frmVUVorevu::selectRow()
{
    const int row = flgFinder->currentRow();
    // Stale rows of an earlier search, or no row at all, are not a choice.
    if (!m_gridLive || row < 0 || row >= flgFinder->rowCount())
        return;
    // A column of -1 or an empty grid position gives an empty text, which becomes ID 0 below.
    auto cell = [this, row](int column) {
        const QTableWidgetItem *item = column >= 0 ? flgFinder->item(row, column) : nullptr;
        return item ? item->text() : QString();
    };
    const ResultColumns rc = resultColumns(m_form.findWhat);
    LibraryState &s = state();
    s.resultID = cell(rc.id).trimmed().toInt();
    // The second ID and the amount are written only for kinds that have such a column; for the
    // others the library's variables keep their earlier values.
    if (rc.id2 >= 0)
        s.resultID2 = cell(rc.id2).trimmed().toInt();
    s.result1 = cell(rc.text).trimmed();
    if (rc.amount >= 0) {
        // The remaining amount as the grid shows it.
        const std::optional<Currency> amount = Remove_Commas(cell(rc.amount));
        s.resultDbl = amount ? amount->toString(2, QLocale::c(), false).toDouble() : 0.0;
    }
    // Comes last, so the result variables are complete before the dialog closes.
    accept();
}
