// The tenant screen's payment plan and notices.
#include "program/tenants/frmTenant.h"

#include "program/tenants/TenancyGrids.h"
#include "program/tenants/TenancyStore.h"
#include "program/household/RowRules.h"

#include "common/AmountEntry.h"
#include "common/DateText.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "common/OptionLists.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"

#include <QComboBox>
#include <QTabWidget>
#include <QHeaderView>
#include <QScopedValueRollback>

namespace tenants {

using namespace tenancygrid;

namespace {

// Each item's id is the day number itself, from 1 to 31, so planCellCommitted can put a chosen id
// straight into DueDay or PayDay. There is no item for 0 or for a blank day.
QVector<grid::DropDownItem> dayItems()
{
    QVector<grid::DropDownItem> items;
    for (int day = 1; day <= 31; ++day)
        items.append({Return_MonthDays(day), day});
    return items;
}

// With no connection, or when the read fails, the list comes back empty and the grid is still
// built. Its cells then show no type name, because itemText finds no match.
QVector<grid::DropDownItem> optionItems(data::Connection *connection, qint32 kind, const QVariant &gOption)
{
    QVector<grid::DropDownItem> items;
    QList<OptionRow> rows;
    if (!connection || !OptionLists::readRows(*connection, kind, true, &rows))
        return items;
    // The option setting decides only the visible text, code or name. The id is the option's own
    // either way, so stored rows do not depend on the setting.
    const bool codes = OptionLists::showsCode(gOption);
    for (const OptionRow &o : rows)
        items.append({(codes ? o.code : o.name).trimmed(), o.id});
    return items;
}

// An id that is not in the list gives an empty text, not an error. The fill methods set the cell's
// id separately, so such a row still keeps its type.
QString itemText(const QVector<grid::DropDownItem> &items, qint32 id)
{
    for (const grid::DropDownItem &item : items) {
        if (item.id == id)
            return item.text;
    }
    return QString();
}

}

FlexGrid *frmTenant::buildPlanGrid(QWidget *page)
{
    auto *g = new FlexGrid(QStringLiteral("flgUnPay"), page);
    const EditBox::EditType dates = EditBox::dateType(m_context.dateFormat);
    // The order of these columns must match the colPayment to colPlanEnd constants, because the
    // cell rule, the commit check and fillPlanRow all address cells by them. The type list is read
    // once, here, and fillPlanRow later looks names up in this same column definition.
    g->setColumns({grid::Column::dropDown(QStringLiteral("Payment"), 1800,
                                          optionItems(m_context.connection, optPaymentType, m_context.gOption)),
                   grid::Column::dropDown(QStringLiteral("Due Day"), 900, dayItems()),
                   amountColumn(QStringLiteral("Amount"), 1300),
                   grid::Column::dropDown(QStringLiteral("Pay Day"), 900, dayItems()),
                   grid::Column::text(QStringLiteral("Start Date"), 1600, 0, dates),
                   grid::Column::text(QStringLiteral("End Date"), 1600, 0, dates)});
    grid::KeyRules keys;
    keys.deleteRequestsRowDelete = true;
    g->setKeyRules(keys);
    // Amount, pay day and period belong to the automatic payment types only.
    g->setCellRule([this, g](int row, int column) {
        // This is a copy of the column's definition, so setting readOnly affects the one cell
        // asked about. The type is looked up in m_rsUnitPayment on each call, so changing a row's
        // payment type changes which of its cells can be edited without rebuilding the grid.
        grid::Column c = g->columnDefinitions().value(column);
        if (row >= m_rsUnitPayment.size()
            || (column >= colPlanAmount && !m_context.automaticTypes.isAutomatic(m_rsUnitPayment[row].PaymentType_ID)))
            c.readOnly = true;
        return c;
    });
    g->setCommitCheck([this](int, int column, const QString &text) {
        // This check uses periodAmount, while planRefused uses typedAmount to tell an amount that
        // can be read but is not accepted from text that is no amount at all.
        if (column == colPlanAmount)
            return periodAmount(text).has_value();
        if (column == colPlanStart || column == colPlanEnd)
            return typedDate(text, m_context.dateFormat).has_value();
        return true;
    });
    prepareGrid(g, this, 3);
    return g;
}

FlexGrid *frmTenant::buildNoticeGrid(QWidget *page)
{
    auto *g = new FlexGrid(QStringLiteral("msfgNotice"), page);
    const EditBox::EditType dates = EditBox::dateType(m_context.dateFormat);
    // As in the plan grid, the column order must match the constants, here colType to colComment.
    // Printed is a fixed column, shown as a check mark by fillNoticeRow.
    g->setColumns({grid::Column::dropDown(QStringLiteral("Notice Type"), 1700,
                                          optionItems(m_context.connection, optNoticeType, m_context.gOption)),
                   grid::Column::text(QStringLiteral(" Notice Date"), 1700, 0, dates),
                   grid::Column::text(QStringLiteral("Date In Effect"), 1700, 0, dates),
                   grid::Column::fixed(QStringLiteral("Printed"), 800),
                   grid::Column::text(QStringLiteral(" Comments"), 4500, widths::NoticeComment)});
    g->setKeyRules(grid::KeyRules{});
    // Rows below the last notice open no editor; only Insert adds a notice.
    g->setCellRule([this, g](int row, int column) {
        grid::Column c = g->columnDefinitions().value(column);
        if (row >= m_arrNotices.size())
            c.readOnly = true;
        return c;
    });
    g->setCommitCheck([this](int, int column, const QString &text) {
        // Only the two date columns are tested; a type or a comment passes with any text.
        return (column != colGiven && column != colInEffect) || typedDate(text, m_context.dateFormat).has_value();
    });
    prepareGrid(g, this, 8);
    return g;
}

// ---- payment plan

void frmTenant::Get_UnitPayment(qint32 tenantId, qint32 unitId)
{
    // While this flag is set, planCellCommitted returns at once, so filling cells is not taken for
    // user edits. The rollback restores the earlier value on every way out, and the nested one in
    // showPaymentPlan therefore leaves the flag set until this method ends.
    const QScopedValueRollback<bool> loading(m_blnLoading, true);
    m_rsUnitPayment.clear();
    if (m_context.connection && !readPaymentPlan(*m_context.connection, tenantId, unitId, &m_rsUnitPayment)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmTenant.Get_UnitPayment"));
        // A failed read may have added some rows already; clearing them keeps part of a plan from
        // being shown as the whole.
        m_rsUnitPayment.clear();
    }
    showPaymentPlan();
}

void frmTenant::showPaymentPlan()
{
    const QScopedValueRollback<bool> loading(m_blnLoading, true);
    FlexGrid::FillGuard guard(*m_flgUnPay);
    // The grid keeps at least one row: three payments give three rows, and an empty plan gives one
    // blank row, which the cell rule makes read-only because it has no entry in the list.
    m_flgUnPay->setRows(std::max<int>(1, static_cast<int>(m_rsUnitPayment.size())));
    for (int row = 0; row < m_rsUnitPayment.size(); ++row)
        fillPlanRow(row);
    m_flgUnPay->scrollToBottom();
    m_flgUnPay->setCurrentCell(-1, -1);
}

// Copies one entry of m_rsUnitPayment to the grid, never the other way. It also serves to undo a
// refused edit on the screen, since the list still holds the old values.
void frmTenant::fillPlanRow(int row)
{
    if (row < 0 || row >= m_rsUnitPayment.size())
        return;
    const PaymentRow &p = m_rsUnitPayment[row];
    const bool automatic = m_context.automaticTypes.isAutomatic(p.PaymentType_ID);
    const QVector<grid::Column> &columns = m_flgUnPay->columnDefinitions();
    m_flgUnPay->setCellText(row, colPayment, itemText(columns[colPayment].items, p.PaymentType_ID));
    m_flgUnPay->setCellId(row, colPayment, p.PaymentType_ID);
    m_flgUnPay->setCellText(row, colDueDay, Return_MonthDays(p.DueDay));
    m_flgUnPay->setCellId(row, colDueDay, p.DueDay);
    // The amount is blank for a type that is not automatic, whatever the row holds, and also for
    // an automatic row whose amount is still zero.
    m_flgUnPay->setCellText(row, colPlanAmount, automatic && !p.Amount.isZero() ? p.Amount.toCurrencyString() : QString());
    m_flgUnPay->setCellText(row, colPayDay, Return_MonthDays(p.PayDay));
    m_flgUnPay->setCellId(row, colPayDay, p.PayDay);
    m_flgUnPay->setCellText(row, colPlanStart, Display_Date(p.StartDate, m_context.dateFormat));
    m_flgUnPay->setCellText(row, colPlanEnd, Display_Date(p.EndDate, m_context.dateFormat));
    // Colouring comes after the texts because colourPlanRow passes over cells that have no item.
    colourPlanRow(row);
}

// A plan row that is not paid automatically shows its amount, pay day and dates greyed.
void frmTenant::colourPlanRow(int row)
{
    const bool automatic = row >= 0 && row < m_rsUnitPayment.size()
                           && m_context.automaticTypes.isAutomatic(m_rsUnitPayment[row].PaymentType_ID);
    const QColor colour = palette().color(automatic ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    // The loop relies on amount, pay day, start and end being neighbouring columns, as does the
    // cell rule's test on colPlanAmount.
    for (int column = colPlanAmount; column <= colPlanEnd; ++column) {
        if (QTableWidgetItem *cell = m_flgUnPay->item(row, column))
            cell->setForeground(colour);
    }
}

// Applies one edited cell to a copy of the row, then either keeps the row in the list only,
// inserts it or updates it. Unlike notices, which wait for Save_NoticeInfo, a complete plan row is
// written as soon as the cell is committed.
void frmTenant::planCellCommitted(int row, int column, const QString &text, qint32 id)
{
    if (m_blnLoading || !m_context.connection || row < 0 || row >= m_rsUnitPayment.size())
        return;
    PaymentRow updated = m_rsUnitPayment[row];
    switch (column) {
    case colPayment:
        updated = withPaymentType(updated, id, m_context.automaticTypes);
        break;
    case colDueDay:
        updated.DueDay = id;
        break;
    case colPayDay:
        updated.PayDay = id;
        break;
    case colPlanAmount:
        // Text that cannot be read as an amount leaves the previous amount in place, whereas an
        // unreadable date below becomes the empty date.
        updated.Amount = typedAmount(text).value_or(updated.Amount);
        break;
    // Both date columns arrive here. Any column other than colPlanStart is taken as the end date,
    // so a new editable column needs its own case above.
    default:
        (column == colPlanStart ? updated.StartDate : updated.EndDate)
            = typedDate(text, m_context.dateFormat).value_or(DateText::emptyDate());
        break;
    }
    // A row being entered stays on the screen until it counts; the save question asks for it.
    if (beingEntered(updated) && !planRowComplete(updated, m_context.automaticTypes)) {
        m_rsUnitPayment[row] = updated;
        fillPlanRow(row);
        markChanged();
        return;
    }
    // The insert receives the address of the copy and can fill in the row. Putting that copy into
    // the list afterwards carries such changes over, which matters because beingEntered decides
    // between insert and update at the next edit.
    const bool written = beingEntered(updated)
                             ? insertPaymentRow(*m_context.connection, m_Tenant.Tenant_ID, m_Tenant.Unit_ID, &updated)
                             : updatePaymentRow(*m_context.connection, updated);
    if (!written) {
        household::reportFailure(*m_context.connection, QStringLiteral("frmTenant.flgUnPay_LeaveCell"));
        // The list was not touched, so refilling from it puts the value from before the edit back
        // on the screen.
        fillPlanRow(row);
        return;
    }
    m_rsUnitPayment[row] = updated;
    fillPlanRow(row);
    markChanged();
}

// An amount that can be read but was refused gets the plan's own message. Everything else goes to
// rentRefused, which works with other column constants, so the plan's amount column is passed as
// colAmount and a date column as colStart.
void frmTenant::planRefused(int column, const QString &text)
{
    if (column == colPlanAmount && typedAmount(text))
        Dialogs::message(texts::planAmountRefused(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         AmountEntry::NotAboveZeroTitle, 1, this);
    else
        rentRefused(column == colPlanAmount ? colAmount : colStart, text);
}

// A plan row begun and not complete is never saved in silence: the box names what is missing.
bool frmTenant::planAmountsStorable()
{
    // A negative row means nothing is unfinished. Otherwise one row is reported, with the amount
    // flag telling whether the amount or the start date is missing.
    const UnfinishedPlanRow unfinished = unfinishedPlanRow(m_rsUnitPayment, m_context.automaticTypes);
    if (unfinished.row < 0)
        return true;
    if (unfinished.amount)
        Dialogs::message(texts::planAmountRefused(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         AmountEntry::NotAboveZeroTitle, 1, this);
    else
        Dialogs::message(texts::planStartMissing(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         texts::InvalidDateTitle, 1, this);
    // The tab is brought to the front before the move, so the user lands on a visible cell, the
    // one the message spoke of.
    m_sstTenant->setCurrentIndex(1);
    m_flgUnPay->moveTo(unfinished.row, unfinished.amount ? colPlanAmount : colPlanStart);
    return false;
}

void frmTenant::addPlanRow()
{
    // An open editor is committed before the list grows. If its text is refused, no row is added
    // and the user stays with the cell in question.
    if (!m_context.connection || m_Tenant.Tenant_ID <= 0 || !m_flgUnPay->commitEditor())
        return;
    // The new row lives on the screen until it counts.
    PaymentRow row;
    row.StartDate = DateText::emptyDate();
    row.EndDate = DateText::emptyDate();
    m_rsUnitPayment.append(row);
    // The row must be in the list before it is shown, because fillPlanRow ignores indexes past the
    // end. With two payments present, the new one gets index 2.
    const int gridRow = static_cast<int>(m_rsUnitPayment.size()) - 1;
    showAddedRow(m_flgUnPay, gridRow, colPayment, [this](int r) { fillPlanRow(r); });
}

// The result tells whether the request was carried through, not whether a record is gone: it is
// false for a row outside the list or a declined question, and true even when the database delete
// failed and was reported.
bool frmTenant::deletePlanRow(int row)
{
    if (!m_context.connection || row < 0 || row >= m_rsUnitPayment.size())
        return false;
    if (Dialogs::message(texts::confirmDelete(QStringLiteral("Payment")), Dialogs::Buttons::YesNo,
                         Dialogs::Icon::Exclamation, texts::ConfirmDeleteTitle, 2, this)
        != Dialogs::Answer::Yes)
        return false;
    // A row still being entered has not been inserted, so removing it from the list is enough and
    // the database is not called.
    if (beingEntered(m_rsUnitPayment[row])) {
        m_rsUnitPayment.removeAt(row);
        showPaymentPlan();
        return true;
    }
    if (!deletePaymentRow(*m_context.connection, m_rsUnitPayment[row].ID)) {
        household::reportFailure(*m_context.connection, QStringLiteral("frmTenant.flgUnPay_KeyPress"));
        return true;
    }
    Get_UnitPayment(m_Tenant.Tenant_ID, m_Tenant.Unit_ID);
    return true;
}

// ---- notices

void frmTenant::Get_Notices(qint32 tenantId, qint32 unitId)
{
    // Keeps noticeCellCommitted from treating the fill as edits, which would mark the notices
    // changed and enable Save right after loading.
    const QScopedValueRollback<bool> loading(m_blnLoading, true);
    m_arrNotices.clear();
    if (m_context.connection && !readNotices(*m_context.connection, tenantId, unitId, &m_arrNotices)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmTenant.Get_Notices"));
        m_arrNotices.clear();
    }
    FlexGrid::FillGuard guard(*m_msfgNotice);
    m_msfgNotice->setRows(std::max<int>(1, static_cast<int>(m_arrNotices.size())));
    for (int row = 0; row < m_arrNotices.size(); ++row)
        fillNoticeRow(row);
    m_msfgNotice->setCurrentCell(-1, -1);
}

void frmTenant::fillNoticeRow(int row)
{
    if (row < 0 || row >= m_arrNotices.size())
        return;
    const NoticeInfo &n = m_arrNotices[row];
    const QVector<grid::Column> &columns = m_msfgNotice->columnDefinitions();
    m_msfgNotice->setCellText(row, colType, itemText(columns[colType].items, n.NoticeType_ID));
    m_msfgNotice->setCellId(row, colType, n.NoticeType_ID);
    m_msfgNotice->setCellText(row, colGiven, Display_Date(n.DateGiven, m_context.dateFormat));
    m_msfgNotice->setCellText(row, colInEffect, Display_Date(n.DateInEffect, m_context.dateFormat));
    m_msfgNotice->setCellText(row, colComment, n.Comment);
    // The empty text goes in first because the next line works on the cell's item. The check mark
    // alone shows the state, and any nonzero Printed counts as checked.
    m_msfgNotice->setCellText(row, colPrinted, QString());
    m_msfgNotice->item(row, colPrinted)->setData(Qt::CheckStateRole, n.Printed != 0 ? Qt::Checked : Qt::Unchecked);
}

// Edits go straight into the list entry and nothing is written to the database here;
// Save_NoticeInfo does that later.
void frmTenant::noticeCellCommitted(int row, int column, const QString &text, qint32 id)
{
    if (m_blnLoading || row < 0 || row >= m_arrNotices.size())
        return;
    NoticeInfo &n = m_arrNotices[row];
    switch (column) {
    case colType:
        n.NoticeType_ID = id;
        break;
    case colGiven:
    case colInEffect:
        (column == colGiven ? n.DateGiven : n.DateInEffect)
            = typedDate(text, m_context.dateFormat).value_or(DateText::emptyDate());
        // Refilling shows the date in the configured format instead of as it was typed.
        fillNoticeRow(row);
        break;
    case colComment:
        n.Comment = text.trimmed();
        break;
    default:
        // Other columns, Printed among them, leave before the changed flag is set and Save is
        // enabled.
        return;
    }
    m_blnNoticeChanged = true;
    m_qvbSave->setEnabled(true);
}

void frmTenant::addNotice()
{
    if (m_Tenant.Tenant_ID <= 0 || !m_msfgNotice->commitEditor())
        return;
    // The notice exists only in the list at this point, which is why no connection is asked for.
    // As with plan rows, it is appended before it is shown, so that fillNoticeRow finds it.
    m_arrNotices.append(newNotice(m_Tenant.Tenant_ID, m_Tenant.Unit_ID, QDate::currentDate()));
    showAddedRow(m_msfgNotice, static_cast<int>(m_arrNotices.size()) - 1, colType, [this](int r) { fillNoticeRow(r); });
}

bool frmTenant::storeNoticeRow(int index)
{
    if (!m_context.connection || index < 0 || index >= m_arrNotices.size() || !noticeStorable(m_arrNotices[index]))
        return false;
    // Storing works on a copy that replaces the list entry only after success, so a failed write
    // leaves the entry as it was. An ID of 0 marks a notice not yet in the database and selects
    // the name used in the failure report.
    NoticeInfo stored = m_arrNotices[index];
    if (!storeNotice(*m_context.connection, &stored)) {
        household::reportFailure(*m_context.connection,
                                 stored.ID == 0 ? QStringLiteral("frmTenant.AddNew_Notice") : QStringLiteral("frmTenant.Update_Notice"));
        return false;
    }
    m_arrNotices[index] = stored;
    return true;
}

bool frmTenant::Save_NoticeInfo()
{
    // Text still in an open editor must reach the list first, or the save would miss it. If it is
    // refused, nothing is stored.
    if (!m_msfgNotice->commitEditor())
        return false;
    bool all = true;
    for (int i = 0; i < m_arrNotices.size(); ++i) {
        // One failure does not stop the loop: if the second of three storable notices fails, the
        // first and third are still stored and the result is false. Notices that are not storable
        // are passed over and do not count as failures.
        if (noticeStorable(m_arrNotices[i]) && !storeNoticeRow(i))
            all = false;
    }
    return all;
}

}
