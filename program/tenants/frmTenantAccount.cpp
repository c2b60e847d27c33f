// The tenancy account on the tenant screen: its grids, status changes, the rent schedule and
// the rent in force, the market-rent switch and the recalculation.
#include "program/tenants/frmTenant.h"

#include "program/tenants/TenancyGrids.h"
#include "program/tenants/TenancyStore.h"
#include "program/tenants/TenantScreenRules.h"
#include "program/documents/frmRentDetail.h"
#include "program/household/RowRules.h"
#include "program/household/ui/HouseholdPage.h"
#include "program/rules/ProposedRent.h"

#include "common/AmountEntry.h"
#include "common/CurrentError.h"
#include "common/DateText.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "common/OptionLists.h"
#include "common/ProratedRent.h"
#include "common/TenantRent.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTabWidget>

namespace tenants {

using namespace tenancygrid;


FlexGrid *frmTenant::buildRentGrid(QWidget *page)
{
    auto *g = new FlexGrid(QStringLiteral("flgRent"), page);
    g->setColumns(rentColumns(m_context.dateFormat));
    grid::KeyRules keys;
    keys.enterMovesLikeTab = true;
    keys.deleteRequestsRowDelete = true;
    g->setKeyRules(keys);
    // A blank row of an empty schedule has no editor until entering it has stored its row.
    g->setCellRule([this, g](int row, int column) {
        grid::Column c = g->columnDefinitions().value(column);
        if (row >= m_rsUnitRent.size())
            c.readOnly = true;
        return c;
    });
    g->setCommitCheck([this](int row, int column, const QString &text) {
        return periodEntryTaken(m_rsUnitRent, row, column, text, m_context.dateFormat);
    });
    prepareGrid(g, this, 3);
    return g;
}

void frmTenant::connectAccount()
{
    connect(m_flgRent, &FlexGrid::cellCommitted, this,
            [this](int row, int column, const QString &text, qint32) { rentCellCommitted(row, column, text); });
    connect(m_flgRent, &FlexGrid::entryRefused, this, [this](int row, int column, const QString &text) {
        refusePeriodEntry(m_rsUnitRent, row, column, text, m_context.dateFormat, this);
    });
    connect(m_flgRent, &FlexGrid::deleteRequested, this, [this](int row) { deleteRentRow(row); });
    // Tab past the schedule's last cell goes on to the move-out date, Shift+Tab before its
    // first cell back to the move-in date.
    connect(m_flgRent, &FlexGrid::leftGrid, this, [this](bool forward) {
        (forward ? m_eqeMoveOut : m_eqeMoveIn)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    });
    connect(m_flgRent->editBox(), &QLineEdit::textEdited, this, [this] { rentAmountTyped(); });
    connect(m_flgRent, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_blnLoading && row >= 0 && m_rsUnitRent.isEmpty() && m_Tenant.Tenant_ID > 0)
            addRentRow();
    });

    connect(m_flgUnPay, &FlexGrid::cellCommitted, this,
            [this](int row, int column, const QString &text, qint32 id) { planCellCommitted(row, column, text, id); });
    connect(m_flgUnPay, &FlexGrid::entryRefused, this, [this](int, int column, const QString &text) { planRefused(column, text); });
    connect(m_flgUnPay, &FlexGrid::deleteRequested, this, [this](int row) { deletePlanRow(row); });
    connect(m_flgUnPay->dropDown(), qOverload<int>(&QComboBox::activated), this, [this] { m_flgUnPay->commitEditor(); });
    connect(m_flgUnPay, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (m_blnLoading || row < 0 || m_Tenant.Tenant_ID <= 0)
            return;
        if (m_rsUnitPayment.isEmpty())
            addPlanRow();
    });

    connect(m_msfgNotice, &FlexGrid::cellCommitted, this,
            [this](int row, int column, const QString &text, qint32 id) { noticeCellCommitted(row, column, text, id); });
    connect(m_msfgNotice, &FlexGrid::entryRefused, this, [this] { rentRefused(colStart, QString()); });
    connect(m_msfgNotice->dropDown(), qOverload<int>(&QComboBox::activated), this, [this] { m_msfgNotice->commitEditor(); });
    connect(m_msfgNotice, &FlexGrid::rowLeft, this, [this](int row) {
        if (m_blnNoticeChanged && storeNoticeRow(row))
            m_blnNoticeChanged = false;
    });
    connect(m_msfgNotice, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_blnLoading && row >= 0 && m_arrNotices.isEmpty() && m_Tenant.Tenant_ID > 0)
            addNotice();
    });

    // A key typed in a cell of the schedule, the plan or the notices is an edit of the tenancy.
    for (FlexGrid *g : {m_flgRent, m_flgUnPay, m_msfgNotice})
        connect(g, &FlexGrid::edited, this, [this] { markChanged(); });

    connect(m_chkMarketRent, &QCheckBox::clicked, this, [this](bool on) { chkMarketRent_Click(on); });
    connect(m_qvbRentDetail, &QPushButton::clicked, this, [this] {
        if (!m_flgRent->clearCurrentCell())
            return;
        Return_CurrentRent();
        m_blnRentDetailOpen = true;
        documents::Show_RentDetail(m_Tenant.Tenant_ID, m_rentDetailBase);
    });
}

// Insert and Delete of the three grids, Shift+Delete in the payment list.
bool frmTenant::accountKey(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || m_Tenant.Tenant_ID <= 0)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const auto owner = [watched](FlexGrid *g) {
        return watched == g || watched == g->editBox() || watched == g->dropDown();
    };
    FlexGrid *g = owner(m_flgRent) ? m_flgRent : owner(m_flgUnPay) ? m_flgUnPay : owner(m_msfgNotice) ? m_msfgNotice : nullptr;
    if (!g)
        return false;
    // The schedule walks backwards only on Shift+Tab; Tab with Ctrl (or Alt) walks forwards.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (g == m_flgRent && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && modifiers != Qt::NoModifier
        && modifiers != Qt::ShiftModifier) {
        QKeyEvent forward(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &forward);
        return true;
    }
    if (key->key() == Qt::Key_Insert) {
        if (g == m_flgRent)
            addRentRow();
        else if (g == m_flgUnPay)
            addPlanRow();
        else
            addNotice();
        return true;
    }
    if (key->key() != Qt::Key_Delete || g == m_msfgNotice || watched == g)
        return false;
    // In the payment list only Shift+Delete deletes; in an edit box Delete asks to delete the row.
    if (watched == g->dropDown() && !(key->modifiers() & Qt::ShiftModifier))
        return false;
    // Answered No, the key goes on to the edit box and deletes the character there.
    const int row = g->currentRow();
    return g == m_flgRent ? deleteRentRow(row) : deletePlanRow(row);
}

bool frmTenant::loadProratedTable(ProratedTable *table, const QString &location)
{
    if (table->load(*m_context.connection))
        return true;
    ErrorADO(*m_context.connection, location);
    return false;
}

// ---- status changes

void frmTenant::showUnitHeld(const UnitHolder &holder, int wanted)
{
    Dialogs::message(texts::unitHeld(holder.tenantNumber.trimmed(), holder.firstName.trimmed(), holder.lastName.trimmed(), wanted),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, texts::NotAllowedTitle, 1, this);
}

void frmTenant::changeStatus(StatusAction action, int chosen)
{
    // A change the unit's holder refuses is refused before it is asked for; the change and the
    // save check again under the unit's lock.
    if (m_context.connection && comesToHoldUnit(m_Tenant.Status, chosen)) {
        std::optional<UnitHolder> holder;
        if (!unitHolder(*m_context.connection, m_Tenant.Unit_ID, QDate::currentDate(), m_Tenant.Tenant_ID, &holder)) {
            household::reportFailure(*m_context.connection, QStringLiteral("frmTenant.cboStatus_Click"));
            restoreStatusList();
            return;
        }
        if (holder) {
            showUnitHeld(*holder, chosen);
            restoreStatusList();
            return;
        }
    }
    QString title;
    const QString question = texts::statusQuestion(action, &title);
    if (Dialogs::message(question, Dialogs::Buttons::YesNo, Dialogs::Icon::Information, title, 1, this)
        != Dialogs::Answer::Yes) {
        restoreStatusList();
        return;
    }
    static const QHash<int, QString> locations = {
        {Current, QStringLiteral("frmTenant.Change_ToCurrent")}, {Past, QStringLiteral("frmTenant.Change_ToPast")},
        {Notice, QStringLiteral("frmTenant.Change_ToNotice")}, {Future, QStringLiteral("frmTenant.Change_ToFuture")},
        {Cancelled, QStringLiteral("frmTenant.Change_ToCancelled")}};
    TenantInfo changed = m_Tenant;
    changed.Status = chosen;
    changed.StatusChange = QDate::currentDate();
    // A withdrawn notice keeps the tenancy's move-in: the tenant never left, and the move-in
    // is the first day rent is owed.
    if (chosen == Current && m_Tenant.Status != Notice)
        changed.MoveIn = changed.StatusChange;
    // A current tenancy is not moving out: the run charges it from its move-in on.
    if (chosen == Current) {
        changed.MoveOut = DateText::emptyDate();
        changed.MOReason = -1;
    }
    // One transaction per change: on a failure nothing is written and the status stays.
    TransitionResult result;
    if (m_context.connection) {
        const QString location = locations.value(chosen);
        ProratedTable table;
        if (transitionWrites(action).startSchedule && !loadProratedTable(&table, location)) {
            restoreStatusList();
            return;
        }
        if (!applyStatusChange(*m_context.connection, m_tenancyRead, changed, action, storedPeriods(m_rsUnitRent),
                               m_context.login, table, QDate::currentDate(), &result)) {
            if (result.scheduleChanged)
                settleScheduleWrite(ScheduleWrite::Changed, *m_context.connection, location, this,
                                    [this] { Get_UnitRent(m_Tenant.Tenant_ID, m_Tenant.Unit_ID); });
            else
                settleTenancyWrite(result.tenancy, location);
            restoreStatusList();
            return;
        }
        // What another workstation changed and this screen did not stands, and is shown.
        if (transitionWrites(action).tenantRows)
            settleTenancyWrite(result.tenancy, location);
    }
    m_Tenant.Status = changed.Status;
    m_Tenant.StatusChange = changed.StatusChange;
    {
        const QScopedValueRollback<bool> loading(m_blnLoading, true);
        showDate(m_eqeStatusChange, m_Tenant.StatusChange);
        if (chosen == Current) {
            m_Tenant.MoveIn = changed.MoveIn;
            m_Tenant.MoveOut = changed.MoveOut;
            m_Tenant.MOReason = changed.MOReason;
            showDate(m_eqeMoveIn, m_Tenant.MoveIn);
            showDate(m_eqeMoveOut, m_Tenant.MoveOut);
            m_cboMOReason->setCurrentIndex(-1);
        }
    }
    if (chosen == Current) {
        Get_UnitRent(m_Tenant.Tenant_ID, m_Tenant.Unit_ID);
        if (result.firstRent) {
            m_Tenant.FirstRent = *result.firstRent;
            m_lblFirstRent->setText(wholeRentText(*result.firstRent));
        }
        Get_TenantAddress(m_Tenant.Tenant_ID, m_Tenant.Unit_ID);
    }
    Update_TreeDisplay();
    markChanged();
}

// ---- rent schedule

void frmTenant::Get_UnitRent(qint32 tenantId, qint32 unitId)
{
    m_rsUnitRent.clear();
    if (m_context.connection && !readRentSchedule(*m_context.connection, tenantId, unitId, &m_rsUnitRent)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmTenant.Get_UnitRent"));
        m_rsUnitRent.clear();
    }
    showRentSchedule();
    m_qvbRentDetail->setEnabled(tenantId > 0);
}

void frmTenant::showRentSchedule()
{
    const QScopedValueRollback<bool> loading(m_blnLoading, true);
    FlexGrid::FillGuard guard(*m_flgRent);
    m_flgRent->setRows(std::max<int>(1, static_cast<int>(m_rsUnitRent.size())));
    fillRentRows();
    // The last two periods are in view.
    m_flgRent->scrollToBottom();
    m_flgRent->setCurrentCell(-1, -1);
}

void frmTenant::fillRentRow(int row)
{
    fillRentRow(row, shownSchedule());
}

// Every row from one working out of the schedule shown: a re-pricing walks the whole schedule.
void frmTenant::fillRentRows()
{
    const QVector<RentRow> shown = shownSchedule();
    for (int row = 0; row < m_rsUnitRent.size(); ++row)
        fillRentRow(row, shown);
}

void frmTenant::fillRentRow(int row, const QVector<RentRow> &shown)
{
    if (row < 0 || row >= m_rsUnitRent.size())
        return;
    const RentRow r = shown.value(row);
    const bool blank = r.Rent.isZero() && (beingEntered(r) || (!r.StartDate.isValid() && !r.EndDate.isValid()));
    m_flgRent->setCellText(row, colAmount, blank ? QString() : r.Rent.toCurrencyString());
    m_flgRent->setCellText(row, colStart, Display_Date(r.StartDate, m_context.dateFormat));
    m_flgRent->setCellText(row, colEnd, Display_Date(r.EndDate, m_context.dateFormat));
}

// An amount or a date of the plan or the notices that is no amount or date.
void frmTenant::rentRefused(int column, const QString &text)
{
    refusePeriodEntry({}, -1, column, text, m_context.dateFormat, this);
}

void frmTenant::rentAmountTyped()
{
    // An amount typed into a running period is no longer the market rent.
    const grid::Cell cell = m_flgRent->editingCell();
    if (m_blnLoading || cell.column != colAmount || cell.row < 0 || cell.row >= m_rsUnitRent.size()
        || !m_chkMarketRent->isChecked())
        return;
    const QDate end = m_rsUnitRent[cell.row].EndDate;
    if (isNoDate(end) || end >= QDate::currentDate()) {
        m_chkMarketRent->setChecked(false);
        chkMarketRent_Click(false);
    }
}

void frmTenant::rentCellCommitted(int row, int column, const QString &text)
{
    if (m_blnLoading || !m_context.connection || row < 0 || row >= m_rsUnitRent.size())
        return;
    data::Connection &c = *m_context.connection;
    const RentRow before = m_rsUnitRent[row];
    if (column == colAmount && m_chkMarketRent->isChecked()) {
        // A period that has ended keeps its market rent: the stored amount comes back, in the
        // cell and in its editor, so that leaving the cell does not offer the amount again.
        fillRentRow(row);
        m_flgRent->cancelEdit();
        Dialogs::message(texts::pastPeriodNotStored(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         texts::PastPeriodTitle, 1, this);
        return;
    }
    RentRow updated = withTypedCell(before, column, text, m_context.dateFormat);
    // A first month whose start moves is prorated again from its monthly rent; an amount typed
    // over the one computed for the old start is replaced, and the box says so.
    std::optional<Currency> typedReplaced;
    if (column == colStart && updated.ProratedFrom && updated.StartDate != before.StartDate) {
        ProratedTable table;
        if (!loadProratedTable(&table, QStringLiteral("frmTenant.flgRent_LeaveCell"))) {
            fillRentRow(row);
            return;
        }
        updated = firstMonthPeriod(updated, *updated.ProratedFrom, table);
        if (before.Rent != firstMonthPeriod(before, *before.ProratedFrom, table).Rent && before.Rent != updated.Rent)
            typedReplaced = before.Rent;
    }
    const bool added = beingEntered(before);
    const ScheduleWrite written = storeTypedPeriod(c, m_Tenant.Tenant_ID, m_Tenant.Unit_ID, row, updated, &m_rsUnitRent);
    if (!settleScheduleWrite(written, c, QStringLiteral("frmTenant.flgRent_LeaveCell"), this, [this] { showStoredSchedule(); })) {
        // After a failure the stored periods stay as they were, and so does the grid.
        fillRentRow(row);
        return;
    }
    if (written == ScheduleWrite::Kept) {
        // A period being entered is the screen's until it is complete: the save question asks.
        fillRentRow(row);
        markChanged();
        return;
    }
    fillRentRows();
    // A date moves the rent in force as much as an amount does.
    m_lblTentRent->setText(currentRentCaption(Return_CurrentRent()));
    if (typedReplaced)
        Dialogs::message(texts::firstMonthProratedAgain(Display_Date(updated.StartDate, m_context.dateFormat),
                                                        updated.ProratedFrom->toCurrencyString(),
                                                        updated.Rent.toCurrencyString(), typedReplaced->toCurrencyString()),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Information, texts::FirstMonthTitle, 1, this);
    const int periods = static_cast<int>(storedPeriods(m_rsUnitRent).size());
    const int at = added ? periods - 1 : rowOfPeriod(m_rsUnitRent, updated.ID);
    if (at < 0)
        return;
    const RentRow period = m_rsUnitRent[at];
    if (column == colAmount || added) {
        m_Tenant.Rent = period.Rent;
        markChanged();
    }
    // The first month's rent is the first period's: one first month wherever it shows.
    if (at == 0)
        Calculate_FirstRent(period);
    if (at == periods - 1 && (column == colEnd || (added && !isNoDate(period.EndDate))))
        Calculate_LastRent(period.EndDate, period.StartDate, period.Rent);
}

void frmTenant::showStoredSchedule()
{
    showRentSchedule();
    showStoredSwitch();
    m_lblTentRent->setText(currentRentCaption(Return_CurrentRent()));
}

// The schedule changed elsewhere may have come with the Market Rent switch: the screen takes the
// stored switch as read, and shows it unless a switch of its own waits for the save, so that the
// next save writes what the box shows.
void frmTenant::showStoredSwitch()
{
    TenantInfo stored;
    switch (readTenant(*m_context.connection, m_Tenant.Tenant_ID, m_Tenant.Unit_ID, &stored)) {
    case TenantRead::Found:
        break;
    case TenantRead::NotFound:
        return;
    case TenantRead::Failed:
        household::reportFailure(*m_context.connection, QStringLiteral("frmTenant.showStoredSwitch"));
        return;
    }
    const bool own = m_Tenant.IsMarketRent != m_tenancyRead.IsMarketRent;
    m_tenancyRead.IsMarketRent = stored.IsMarketRent;
    if (own)
        return;
    m_Tenant.IsMarketRent = stored.IsMarketRent;
    const QScopedValueRollback<bool> loading(m_blnLoading, true);
    m_chkMarketRent->setChecked(m_Tenant.IsMarketRent == 1);
    m_household->setSocialAssistanceAllowed(m_Tenant.IsMarketRent != 1);
}

void frmTenant::addRentRow()
{
    if (!m_context.connection || m_Tenant.Tenant_ID <= 0 || !m_flgRent->commitEditor())
        return;
    // The new period lives on the screen until it has a start and an amount.
    m_rsUnitRent.append(RentRow{});
    showAddedRow(m_flgRent, static_cast<int>(m_rsUnitRent.size()) - 1, colAmount, [this](int r) { fillRentRow(r); });
}

void frmTenant::showAddedRow(FlexGrid *grid, int gridRow, int column, const std::function<void(int)> &fill)
{
    tenancygrid::showAddedRow(grid, gridRow, column, fill);
}

bool frmTenant::deleteRentRow(int row)
{
    // Nothing is selected on the header or below the periods.
    if (!m_context.connection || row < 0 || row >= m_rsUnitRent.size())
        return false;
    if (Dialogs::message(texts::confirmDelete(QStringLiteral("Rent")), Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation,
                         texts::ConfirmDeleteTitle, 2, this)
        != Dialogs::Answer::Yes)
        return false;
    if (settleScheduleWrite(removePeriod(*m_context.connection, m_Tenant.Tenant_ID, m_Tenant.Unit_ID, row, &m_rsUnitRent),
                            *m_context.connection, QStringLiteral("frmTenant.flgRent_KeyPress"), this,
                            [this] { showStoredSchedule(); }))
        showRentSchedule();
    return true;
}

void frmTenant::Calculate_FirstRent(const RentRow &first)
{
    const Currency monthly = m_Tenant.IsMarketRent != 0 ? m_Tenant.MarketRent : first.Rent;
    storeMonthRent(true, [&](const ProratedTable &table) { return firstMonthRentOf(first, monthly, table); });
}

void frmTenant::Calculate_LastRent(const QDate &end, const QDate &start, Currency amount)
{
    storeMonthRent(false, [&](const ProratedTable &table) { return lastMonthRent(table, end, start, amount); });
}

// The first or last month's rent computed, stored and shown; a failure is reported once and
// the stored rent stays.
void frmTenant::storeMonthRent(bool first, const std::function<std::optional<Currency>(const ProratedTable &)> &compute)
{
    const QString location = first ? QStringLiteral("frmTenant.Calculate_FirstRent") : QStringLiteral("frmTenant.Calculate_LastRent");
    ProratedTable table;
    if (!m_context.connection || !loadProratedTable(&table, location))
        return;
    const std::optional<Currency> rent = compute(table);
    if (!rent) {
        ErrorMessenger(ErrorNumbers::InvalidUseOfNull, QStringLiteral("Invalid use of Null"), location);
        return;
    }
    const bool stored = first ? storeFirstRent(*m_context.connection, m_Tenant.Tenant_ID, m_Tenant.Unit_ID, *rent)
                              : storeLastRent(*m_context.connection, m_Tenant.Tenant_ID, m_Tenant.Unit_ID, *rent);
    if (!stored) {
        household::reportFailure(*m_context.connection, location);
        return;
    }
    (first ? m_Tenant.FirstRent : m_Tenant.LastRent) = *rent;
    (first ? m_lblFirstRent : m_lblLastRent)->setText(rent->isNegative() ? QString() : wholeRentText(*rent));
}

Currency frmTenant::Return_CurrentRent()
{
    if (!m_context.connection || m_Tenant.Tenant_ID <= 0)
        return {};
    data::Connection &c = *m_context.connection;
    const QString location = QStringLiteral("frmTenant.Return_CurrentRent");
    const bool market = m_Tenant.IsMarketRent != 0;
    ProratedTable table;
    if (market && !m_rsUnitRent.isEmpty() && !loadProratedTable(&table, location))
        return {};
    const Currency addOns = Load_RentDetailAmount(c, m_Tenant.Tenant_ID);
    tenancyrent::Facts facts;
    if (!tenancyrent::readFacts(c, m_Tenant.Tenant_ID, m_Tenant.Unit_ID, &facts)) {
        ErrorADO(c, location);
        return {};
    }
    // The switch and a recalculation show their effect before the save; nothing stored is
    // changed by showing it.
    facts.marketRent = market;
    if (m_repricing)
        facts.periods = periodsOf(repricedSchedule(storedPeriods(m_rsUnitRent), m_repricing->what, m_repricing->table,
                                                   QDate::currentDate()));
    const QDate today = QDate::currentDate();
    m_rentDetailBase = tenancyrent::shownRent(facts, today, today, table);
    return m_rentDetailBase + addOns;
}

// ---- market rent and recalculation

void frmTenant::chkMarketRent_Click(bool checked)
{
    m_Tenant.IsMarketRent = checked ? 1 : 0;
    markChanged();
    // A household paying market rent takes no social assistance; typing a rent gives it back.
    m_household->setSocialAssistanceAllowed(!checked);
    // Taken off before the save, the switch re-prices nothing.
    if (!checked && m_repricing && m_repricing->what.kind == Repricing::MarketRent)
        m_repricing.reset();
    if (checked && !storedPeriods(m_rsUnitRent).isEmpty())
        stageRepricing(Repricing{Repricing::MarketRent, m_Tenant.MarketRent}, false, QStringLiteral("frmTenant.chkMarketRent_Click"));
    // Only the amounts change: a cell being typed in stays open.
    {
        const QScopedValueRollback<bool> loading(m_blnLoading, true);
        FlexGrid::FillGuard guard(*m_flgRent);
        fillRentRows();
    }
    m_lblTentRent->setText(currentRentCaption(Return_CurrentRent()));
}

void frmTenant::stageRepricing(const Repricing &what, bool recalculate, const QString &location)
{
    PendingRepricing pending{what, recalculate, ProratedTable()};
    if (!loadProratedTable(&pending.table, location))
        return;
    m_repricing = pending;
}

QVector<RentRow> frmTenant::shownSchedule() const
{
    const QVector<RentRow> stored = storedPeriods(m_rsUnitRent);
    // A recalculation starts an empty schedule only when saved; the header shows its rent.
    if (!m_repricing || stored.isEmpty())
        return m_rsUnitRent;
    return storedThenEntered(repricedSchedule(stored, m_repricing->what, m_repricing->table, QDate::currentDate()),
                             m_rsUnitRent);
}

std::optional<ScheduleSave> frmTenant::repricingSave() const
{
    if (!m_repricing)
        return std::nullopt;
    const PendingRepricing pending = *m_repricing;
    return ScheduleSave{storedPeriods(m_rsUnitRent), [pending](QVector<RentRow> *rows) {
                            *rows = repricedSchedule(*rows, pending.what, pending.table, QDate::currentDate());
                            return true;
                        }};
}

void frmTenant::settleRepricing(const QVector<RentRow> &stored)
{
    if (!m_repricing)
        return;
    const PendingRepricing pending = *m_repricing;
    m_repricing.reset();
    std::optional<Currency> latest;
    repricedSchedule(storedPeriods(m_rsUnitRent), pending.what, pending.table, QDate::currentDate(), &latest);
    if (latest && pending.what.kind == Repricing::MarketRent)
        m_Tenant.Rent = *latest;
    m_rsUnitRent = storedThenEntered(stored, m_rsUnitRent);
    showStoredSchedule();
    if (!pending.recalculate || stored.isEmpty())
        return;
    const QDate today = QDate::currentDate();
    if (firstRentFollowsRecalculation(stored.first(), today))
        Calculate_FirstRent(stored.first());
    const RentRow &last = stored.last();
    if (lastRentFollowsRecalculation(last, today))
        Calculate_LastRent(last.EndDate, last.StartDate, last.Rent);
}

// A save refused over a schedule changed elsewhere: the new rent is dropped and the switch and
// schedule are shown as stored; the screen's other edits stay for the next save.
void frmTenant::refuseStaleRepricing()
{
    const bool marketSwitch = m_repricing && m_repricing->what.kind == Repricing::MarketRent;
    m_repricing.reset();
    // The switch dropped, the box shows the one stored.
    if (marketSwitch)
        m_Tenant.IsMarketRent = m_tenancyRead.IsMarketRent;
    settleScheduleWrite(ScheduleWrite::Changed, *m_context.connection, QStringLiteral("frmTenant.qvbSave_Click"), this,
                        [this] { Get_UnitRent(m_Tenant.Tenant_ID, m_Tenant.Unit_ID); });
    showStoredSwitch();
    m_lblTentRent->setText(currentRentCaption(Return_CurrentRent()));
}

void frmTenant::Set_CurrentRent(Currency rent, bool recalculate)
{
    if (!m_context.connection || m_Tenant.Tenant_ID <= 0)
        return;
    // The period in force today takes the rent at Save; a first month is prorated again from it.
    // A tenancy without a schedule starts one today.
    stageRepricing(Repricing{Repricing::Recalculated, rent}, recalculate, QStringLiteral("frmTenant.Set_CurrentRent"));
    showRentSchedule();
    markChanged();
}

void frmTenant::ReCalculate_Rent()
{
    if (!m_context.connection || m_Tenant.Tenant_ID <= 0)
        return;
    if (isChanged() && !qvbSave_Click())
        return;
    data::Connection &c = *m_context.connection;
    const QString location = QStringLiteral("frmTenant.ReCalculate_Rent");
    Currency pScale;
    Currency mScale;
    bool found = false;
    if (!readUnitScales(c, m_Tenant.Unit_ID, &pScale, &mScale, &found)) {
        household::reportFailure(c, location);
        return;
    }
    if (!found) {
        ErrorMessenger(ErrorNumbers::InvalidCall, texts::unitNotFound(), location);
        return;
    }
    ProposedRentArgs args;
    args.marketRent = m_Tenant.MarketRent;
    args.pScale = pScale;
    args.marketRentFlag = m_Tenant.IsMarketRent != 0;
    args.referenceDate = m_Tenant.TenDate;
    args.applicantRentCalculation = m_Tenant.RentCalculation;
    args.applicantMaritalStatus = m_Tenant.MaritalStatus_ID;
    args.odsp = m_Tenant.ODSP;
    args.ow = m_Tenant.OW;
    args.owType = std::max(0, m_Tenant.OWType);
    args.individuals = m_Tenant.Indiv;
    args.mScale = mScale;
    args.hasDependants = !m_household->members().dependants.isEmpty();
    const Currency proposed = Return_ProposedRent(c, args, m_Tenant.Applicant_ID, m_Tenant.Contact_ID, m_context.rentOptions);
    // A rent of 0.00 or less is no rent in force: the schedule never takes one.
    if (!AmountEntry::aboveZero(proposed)) {
        Dialogs::message(texts::recalculatedRentRefused(proposed), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         AmountEntry::NotAboveZeroTitle, 1, this);
        return;
    }
    Set_CurrentRent(proposed, true);
    m_lblTentRent->setText(currentRentCaption(proposed));
    markChanged();
}

}
