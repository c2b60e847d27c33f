/*
 * Shows one tenancy, saves its edits and keeps the screen in step with what other screens change.
 * Get_TenantInfo empties the screen, reads the record, then fills the controls; m_Tenant is the
 * record shown and m_tenancyRead the tenancy as last read or stored. qvbSave_Click checks the
 * input first and passes both versions to saveTenant, and settleTenancyWrite turns the outcome
 * into a refusal or a refreshed display. Form_Activate refreshes according to m_enmFromForm, and
 * leaving or closing with changes goes through askToSave.
 */
#include "program/tenants/frmTenant.h"

#include "platform/ui/LeaveCheck.h"
#include "program/tenants/MoveTenant.h"
#include "program/tenants/TenancyGrids.h"
#include "program/tenants/TenantScreenRules.h"
#include "program/tenants/TenantStore.h"
#include "program/household/HouseholdStore.h"
#include "program/household/ui/HouseholdPage.h"
#include "program/household/RowRules.h"

#include "program/properties/PropertyRules.h"

#include "common/AmountEntry.h"
#include "common/CurrentError.h"
#include "common/DateText.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/SaveQuestion.h"
#include "common/Messengers.h"
#include "common/OptionLists.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridRules.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace tenants {

namespace {

const QString RecalculateRent = QStringLiteral("mnuTenantSub3");
const QString ExportTenant = QStringLiteral("mnuTenantSub5");
const QString PreviousCoTenants = QStringLiteral("mnuTenantSub7");
const QString PreviousDependants = QStringLiteral("mnuTenantSub8");

}

// RecordHost is built before the members, so at that point it can only bind m_context and
// m_Tenant, not read them. Form_Load comes last because it uses the controls that the calls before
// it make and connect.
frmTenant::frmTenant(const TenantContext &context, QWidget *parent)
    : QWidget(parent), RecordHost(m_context, m_Tenant), m_context(context)
{
    setObjectName(QStringLiteral("frmTenant"));
    setWindowTitle(QStringLiteral("Tenants"));
    // Closing deletes the window, so it must be created with new and not be used once its close
    // was accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    connectFields();
    connectAccount();
    connectLedgers();
    Form_Load();
}

frmTenant::~frmTenant() = default;

// Puts the screen in its state without a tenancy: the tree is filled, the choice lists stand on no
// entry, and saving, printing and the tenancy commands are off.
void frmTenant::Form_Load()
{
    m_lblTenant->clear();
    m_lblTentRent->clear();
    Get_TreeviewTenant(0);
    {
        const QScopedValueRollback<bool> loading(m_blnLoading, true);
        m_cboTentReport->addItem(QStringLiteral("Tenant Ledger"));
        // Adding the first entry to an empty list selects it, so the list is set back to no
        // choice.
        m_cboTentReport->setCurrentIndex(-1);
        if (m_context.connection)
            Load_Options(*m_cboBank, *m_context.connection, optBank, true, false, m_context.gOption);
        m_cboBank->setCurrentIndex(-1);
        for (EditBox *box : {m_eqeTenDate, m_eqeStatusChange, m_eqeMoveIn, m_eqeMoveOut})
            box->setEditType(EditBox::dateType(m_context.dateFormat));
    }
    m_sstTenant->setCurrentIndex(0);
    m_qvbNew->setEnabled(false);
    Enable_Controls(false);
    m_qvbSave->setEnabled(false);
    m_qvbExpand->setEnabled(false);
    m_qvbPrint->setEnabled(false);
    for (const QString &command : {RecalculateRent, ExportTenant, PreviousCoTenants, PreviousDependants})
        setCommand(command, false);
}

void frmTenant::setCommand(const QString &name, bool enabled)
{
    if (m_context.setCommandEnabled)
        m_context.setCommandEnabled(name, enabled);
}

void frmTenant::showStatus(const QString &text)
{
    if (m_context.statusText)
        m_context.statusText(text);
}

void frmTenant::setBrowsingEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(m_lblJumpTo), static_cast<QWidget *>(m_txtJumpTo),
                       static_cast<QWidget *>(m_qvbSearch), static_cast<QWidget *>(m_tvwTenant)})
        w->setEnabled(enabled);
}

// Brings the screen up to date when it becomes active again. How much is refreshed depends on
// m_enmFromForm, from a plain look at the tree to the balance and the ledger pages.
void frmTenant::Form_Activate()
{
    if (m_blnRentDetailOpen) {
        m_blnRentDetailOpen = false;
        if (m_Tenant.Tenant_ID > 0)
            m_lblTentRent->setText(currentRentCaption(Return_CurrentRent()));
    }
    switch (refreshAction(m_enmFromForm)) {
    case RefreshAction::Plain:
        if (m_tvwTenant->topLevelItemCount() == 0) {
            setBrowsingEnabled(false);
            showStatus(texts::noTenants());
        } else {
            setBrowsingEnabled(true);
            // A heading made from empty names is a lone comma; it is cleared so that no stray mark
            // stands for a tenant.
            if (m_lblTenant->text().trimmed() == QLatin1String(","))
                m_lblTenant->clear();
            m_txtJumpTo->setFocus();
        }
        // When the read fails an empty recordset takes its place, so the household page does not
        // keep income fields from an earlier read.
        if (m_context.connection && !household::Get_IncomeField(*m_context.connection, m_rsIncomeFields, true))
            m_rsIncomeFields = data::Recordset();
        m_household->setIncomeFields(m_rsIncomeFields);
        m_qvbPrint->setEnabled(false);
        break;
    case RefreshAction::BalanceAndPayments:
        // A payment or prepayment was saved: the balance, what the rents and charges shown still
        // owe, then the page shown on Payments.
        Calc_Balance();
        reloadLedgerPage(chargePage());
        showLedgerPage(paymentPage());
        break;
    case RefreshAction::BalanceAndCharges:
        Calc_Balance();
        showLedgerPage(chargePage());
        break;
    case RefreshAction::RebuildDocumentList:
        m_enmFromForm = RefreshPlain;
        // The document screen's Update and Delete change amounts anywhere in the account: the
        // balance and the pages of both tabs follow, then the document's own page is rebuilt.
        Calc_Balance();
        reloadLedgerPage(chargePage());
        reloadLedgerPage(paymentPage());
        rebuildDocumentList(m_enmWhatDocument);
        m_enmWhatDocument = NoDocument;
        break;
    case RefreshAction::Nothing:
        break;
    }
}

// Resets the refresh request first, then offers to save changes. With the rent detail open nothing
// is asked, and the edits stay in the controls. No Cancel is offered, and the answer does not stop
// the switch to the other window.
void frmTenant::Form_Deactivate()
{
    m_enmFromForm = RefreshPlain;
    if (m_blnRentDetailOpen || !isChanged())
        return;
    askToSave(false);
}

// True means the caller may go on: nothing was changed, or the question was settled. The save
// itself is qvbSave_Click, whose result tells the question whether it succeeded.
bool frmTenant::askToSave(bool withCancel)
{
    return !isChanged()
           || askToSaveChanges(this, m_context.autoSave, withCancel, texts::saveChanges(), texts::SaveChangesTitle,
                               [this] { return qvbSave_Click(); });
}

// Lets pending edits be saved before the tenancy is changed from elsewhere. A tenancy is known by
// tenant and unit together: with tenant 12 in unit 5 shown, a call for tenant 12 in unit 7 returns
// true without asking.
bool frmTenant::settleTenancy(qint32 tenantId, qint32 unitId)
{
    if (m_Tenant.Tenant_ID != tenantId || m_Tenant.Unit_ID != unitId)
        return true;
    return askToSave(false);
}

// The record shown still carries the old unit after a move, so it is loaded again under the new
// one: with tenant 12 in unit 5 shown, a move from 5 to 7 loads 12 in 7. Another tenancy on the
// screen is left alone.
void frmTenant::showMovedTenancy(qint32 tenantId, qint32 fromUnitId, qint32 toUnitId)
{
    if (m_Tenant.Tenant_ID != tenantId || m_Tenant.Unit_ID != fromUnitId)
        return;
    loadNode(TenantTreeKey{QLatin1Char('T'), tenantId, toUnitId});
    Update_TreeDisplay();
}

void frmTenant::closeEvent(QCloseEvent *event)
{
    // Raised before the question, so it is already true while a save runs from there, and lowered
    // again when the close is refused.
    m_closing = true;
    if (isChanged() && !askToSave(true)) {
        m_closing = false;
        event->ignore();
        return;
    }
    m_rsIncomeFields = data::Recordset();
    for (const QString &command : {RecalculateRent, ExportTenant, PreviousCoTenants, PreviousDependants})
        setCommand(command, false);
    m_lngCurTentID = 0;
    event->accept();
}

// Both copies are blanked together, so a later save cannot pair a new record with the former
// tenancy.
void frmTenant::Clear_TheUDT()
{
    m_Tenant = TenantInfo();
    m_tenancyRead = m_Tenant;
    clearHousehold();
}

void frmTenant::Clear_TheForm()
{
    const QScopedValueRollback<bool> loading(m_blnLoading, true);
    m_lblShowCode->clear();
    m_chkMarketRent->setChecked(false);
    m_eqeTenDate->clear();
    m_cboStatus->setCurrentIndex(-1);
    m_eqeStatusChange->clear();
    m_lblTentRent->clear();
    m_lblOccupants->setText(QStringLiteral("Occupants"));
    m_lvwOccupants->clear();
    for (QLineEdit *box : {m_txtLast, m_txtFirst, m_txtMiddle, m_txtEmail, m_txtMODetail, m_txtBBranch, m_txtBAccount,
                           m_txtBOwner})
        box->clear();
    m_lvwProperty->clear();
    m_lvwAddress->clear();
    m_lvwBalance->clear();
    for (QLineEdit *phone : m_mebPhone)
        phone->clear();
    m_cboTentReport->setCurrentIndex(-1);
    for (QLabel *label : {m_lblOUnitDesc, m_lblMktRent, m_lblFirstRent, m_lblLastRent})
        label->clear();
    m_eqeMoveIn->clear();
    m_eqeMoveOut->clear();
    m_cboMOReason->setCurrentIndex(-1);
    m_cboBank->setCurrentIndex(-1);
    // The lists go together with the rows of their grids, so that no grid row stands for an entry
    // that is gone. A pending repricing belongs to the old schedule and goes too.
    m_rsUnitRent.clear();
    m_repricing.reset();
    m_rsUnitPayment.clear();
    m_arrNotices.clear();
    m_flgRent->setRows(1);
    m_flgUnPay->setRows(1);
    m_msfgNotice->setRows(1);
    m_txtNotes->clear();
    m_arrRents.clear();
    m_arrCharges.clear();
    m_arrCreditNotes.clear();
    m_arrPayments.clear();
    m_arrPrepayments.clear();
    resetLedgerGrid(m_flgCharge, RentDocument);
    resetLedgerGrid(m_flgPayment, PaymentDocument);
    m_mvwTent->hide();
    m_sstTenant->setCurrentIndex(0);
    for (const QString &command : {RecalculateRent, ExportTenant, PreviousCoTenants, PreviousDependants})
        setCommand(command, false);
    m_lblExport->hide();
}

void frmTenant::Enable_Controls(bool enabled)
{
    m_sstTenant->setCurrentIndex(0);
    m_sstTenant->setEnabled(enabled);
    m_lblTentRent->setEnabled(enabled);
    for (QLabel *caption : m_generalCaptions)
        caption->setEnabled(enabled);
    // With no tenancy shown the empty phone masks do not show.
    for (QLineEdit *phone : m_mebPhone) {
        QPalette palette = phone->palette();
        palette.setColor(QPalette::Text, enabled ? QPalette().color(QPalette::Text) : QPalette().color(QPalette::Button));
        phone->setPalette(palette);
    }
}

void frmTenant::Get_TenantInfo(qint32 tenantId, qint32 unitId)
{
    // Cleared before the read, so a tenancy that is missing or cannot be read leaves an empty
    // screen and not the former one.
    Clear_TheForm();
    Clear_TheUDT();
    if (!m_context.connection)
        return;
    data::Connection &c = *m_context.connection;
    TenantInfo info;
    switch (readTenant(c, tenantId, unitId, &info)) {
    case TenantRead::NotFound:
        Dialogs::message(texts::tenantNotFound(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, texts::NotFoundTitle, 1, this);
        return;
    case TenantRead::Failed:
        ErrorADO(c, QStringLiteral("frmTenant.Get_TenantInfo"));
        return;
    case TenantRead::Found:
        break;
    }
    // From here the read has succeeded. m_Tenant takes over the edits when they are saved, while
    // m_tenancyRead stays as the base that saveTenant is given beside them.
    m_Tenant = info;
    m_tenancyRead = info;
    m_lngCurTentID = info.Tenant_ID;
    applyExportState();
    Get_UnitRent(m_Tenant.Tenant_ID, m_Tenant.Unit_ID);
    Get_UnitPayment(m_Tenant.Tenant_ID, m_Tenant.Unit_ID);
    Get_Notices(m_Tenant.Tenant_ID, m_Tenant.Unit_ID);
    // Every tenancy opens on its rents and its payments, freshly read.
    showLedgerPage(RentDocument);
    showLedgerPage(PaymentDocument);
    m_qvbPrint->setEnabled(false);
    Display_TenantInfo();
    Get_TenantAddress(m_Tenant.Tenant_ID, m_Tenant.Unit_ID);
    Display_OtherInfo();
    Calc_Balance();
    loadHousehold();
    // The flags are lowered after the controls are filled, so nothing set during the filling
    // counts as the user's change; Save goes off below for the same reason.
    m_blnChanged = false;
    m_blnDetailChanged = false;
    m_blnNoticeChanged = false;
    m_blnTextChanged = false;
    // Clear_TheForm switched these off, so they return once a tenancy is shown; the export command
    // was settled by applyExportState.
    setCommand(RecalculateRent, true);
    setCommand(PreviousCoTenants, true);
    setCommand(PreviousDependants, true);
    m_qvbSave->setEnabled(false);
    m_txtLast->setFocus();
}

// The menu entry and the warning come from one ExportState, worked out from the exported flag, the
// accounting method and the user's level, so the two change together.
void frmTenant::applyExportState()
{
    const ExportState state = exportState(m_Tenant.Exported, m_context.accMethod, m_context.userLevel);
    setCommand(ExportTenant, state.entryEnabled);
    m_lblExport->setText(state.warning);
    m_lblExport->setVisible(state.warningShown);
}

void frmTenant::Display_TenantInfo()
{
    const QScopedValueRollback<bool> loading(m_blnLoading, true);
    Enable_Controls(true);
    const TenantInfo &t = m_Tenant;
    m_lblTenant->setText(headingText());
    m_lblShowCode->setText(QLatin1Char(' ') + t.TenantNumber.trimmed());
    showTenancyColumns();
    m_txtLast->setText(t.LastName);
    m_txtFirst->setText(t.FirstName);
    m_txtMiddle->setText(t.MiddleName);
    const QString phones[3] = {t.Phone1, t.Phone2, t.EmpPhone};
    for (int i = 0; i < 3; ++i) {
        if (!phones[i].trimmed().isEmpty())
            m_mebPhone[i]->setText(phones[i]);
    }
    m_lblOUnitDesc->setText(QLatin1Char(' ') + t.Name + QStringLiteral(", ") + t.UnitNumber);
    m_txtEmail->setText(t.Email);
    m_lblFirstRent->setText(wholeRentText(t.FirstRent));
    m_lblLastRent->setText(wholeRentText(t.LastRent));
    m_lblMktRent->setText(rentText(t.MarketRent));
    m_cboBank->setCurrentIndex(Return_OptListIndex(*m_cboBank, t.Bank_ID));
    m_txtBBranch->setText(t.BkBranch);
    m_txtBAccount->setText(t.BkAccount);
    m_txtBOwner->setText(t.BkAccOwner);
    m_txtNotes->setPlainText(t.Notes);
}

// The tenancy's own columns and the rent the switch among them gives.
void frmTenant::showTenancyColumns()
{
    // When called inside Display_TenantInfo the flag is already true; the rollback restores the
    // value it found, so it stays true until the outer guard ends.
    const QScopedValueRollback<bool> loading(m_blnLoading, true);
    const TenantInfo &t = m_Tenant;
    m_chkMarketRent->setChecked(t.IsMarketRent == 1);
    showDate(m_eqeTenDate, t.TenDate);
    // A status outside 0 to 4 selects nothing: 3 selects the fourth entry, 7 gives -1.
    m_cboStatus->setCurrentIndex(t.Status >= 0 && t.Status <= 4 ? t.Status : -1);
    showDate(m_eqeStatusChange, t.StatusChange);
    m_lblTentRent->setText(currentRentCaption(Return_CurrentRent()));
    showDate(m_eqeMoveIn, t.MoveIn);
    showDate(m_eqeMoveOut, t.MoveOut);
    m_cboMOReason->setCurrentIndex(t.MOReason >= 0 && t.MOReason < m_cboMOReason->count() ? t.MOReason : -1);
    m_txtMODetail->setText(t.MODetail);
}

// Acts on what saveTenant reports. It returns true only for a plain write. The refusals return
// before the two records are updated, and a tenancy changed elsewhere is shown as stored but still
// gives false, so the caller stops.
bool frmTenant::settleTenancyWrite(const TenancyWritten &written, const QString &location)
{
    switch (written.write) {
    case TenancyWrite::Written:
    case TenancyWrite::Changed:
        break;
    case TenancyWrite::Held:
        showUnitHeld(*written.heldBy, m_Tenant.Status);
        return false;
    case TenancyWrite::ScheduleChanged:
        refuseStaleRepricing();
        return false;
    case TenancyWrite::MoveInTooEarly: {
        // The box typed into: the Move In, or else the Move Out of the tenancy left.
        const std::optional<QDate> typedIn = properties::parseEntryDate(m_eqeMoveIn->text().trimmed(), m_context.dateFormat);
        // With 1 March read and 5 March in the box, the Move In was typed and gets the focus; with
        // 1 March still there, or text that is no date, the Move Out gets it.
        EditBox *box = typedIn && *typedIn != m_tenancyRead.MoveIn ? m_eqeMoveIn : m_eqeMoveOut;
        m_sstTenant->setCurrentWidget(box->parentWidget());
        Dialogs::message(moving::texts::moveInTooEarly(Display_Date(written.moveInAfter, m_context.dateFormat)),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, texts::InvalidInputTitle, 1, this);
        box->setFocus();
        return false;
    }
    case TenancyWrite::Failed:
        household::reportFailure(*m_context.connection, location);
        return false;
    }
    // Compared before m_Tenant takes the stored columns; afterwards the two would be equal and the
    // household page would not learn of the switch.
    const bool switched = (m_Tenant.IsMarketRent != 0) != (written.stored.IsMarketRent != 0);
    // Only the tenancy's own columns come from the stored row, so names, phones and notes edited
    // here stay in the record.
    m_tenancyRead = withTenancyColumns(m_tenancyRead, written.stored);
    m_Tenant = withTenancyColumns(m_Tenant, written.stored);
    showTenancyColumns();
    if (switched)
        m_household->setSocialAssistanceAllowed(m_Tenant.IsMarketRent != 1);
    if (written.write == TenancyWrite::Written)
        return true;
    Dialogs::message(texts::tenancyChanged(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, texts::TenancyChangedTitle,
                     1, this);
    return false;
}

void frmTenant::Get_TenantAddress(qint32 tenantId, qint32 unitId)
{
    if (!m_context.connection)
        return;
    QStringList lines;
    bool found = false;
    if (!readTenantAddress(*m_context.connection, tenantId, unitId, &lines, &found)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmTenant.Get_TenantAddress"));
        return;
    }
    if (!found)
        return;
    m_lvwAddress->clear();
    m_lvwAddress->addItems(lines);
}

void frmTenant::Display_OtherInfo()
{
    m_lvwProperty->clear();
    const QList<QStringList> rows = {{QStringLiteral("Property:"), m_Tenant.Name},
                                     {QStringLiteral("Unit:"), m_Tenant.UnitNumber},
                                     {QString(), QString()},
                                     {QStringLiteral("Applicant:"), m_Tenant.AppNumber}};
    for (const QStringList &row : rows)
        m_lvwProperty->addTopLevelItem(new QTreeWidgetItem(row));
    m_lvwProperty->resizeColumnToContents(0);
}

// A date in the box's own pattern, so that what the box shows reads back as the same date.
void frmTenant::showDate(EditBox *box, const QDate &date)
{
    box->setText(DateText::isEmptyDate(date) ? QString() : QLocale().toString(date, EditBox::dateFormat(box->editType())));
}

QString frmTenant::headingText() const
{
    return tenantHeading(m_Tenant.LastName, m_Tenant.FirstName, m_Tenant.MiddleName);
}

// The edited controls into a copy of the record; false, with the "Invalid Date" box and the
// focus in the box, when a date box holds text that is no date.
bool frmTenant::copyControlsToRecord(TenantInfo *info)
{
    const std::pair<EditBox *, QDate TenantInfo::*> dates[] = {
        {m_eqeTenDate, &TenantInfo::TenDate}, {m_eqeStatusChange, &TenantInfo::StatusChange},
        {m_eqeMoveIn, &TenantInfo::MoveIn}, {m_eqeMoveOut, &TenantInfo::MoveOut}};
    for (const auto &[box, field] : dates) {
        const std::optional<QDate> date = properties::parseEntryDate(box->text().trimmed(), m_context.dateFormat);
        // The loop stops at the first bad date, with earlier dates already written to info; the
        // caller therefore passes a copy and drops it on false.
        if (!date) {
            m_sstTenant->setCurrentWidget(box->parentWidget());
            Dialogs::message(texts::invalidDate(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                             texts::InvalidDateTitle, 1, this);
            box->setFocus();
            return false;
        }
        info->*field = *date;
    }
    info->LastName = m_txtLast->text().trimmed();
    info->FirstName = m_txtFirst->text().trimmed();
    info->MiddleName = m_txtMiddle->text().trimmed();
    info->Phone1 = m_mebPhone[0]->text();
    info->Phone2 = m_mebPhone[1]->text();
    info->EmpPhone = m_mebPhone[2]->text();
    info->Email = m_txtEmail->text().trimmed();
    info->MODetail = m_txtMODetail->text().trimmed();
    info->BkBranch = m_txtBBranch->text().trimmed();
    info->BkAccount = m_txtBAccount->text().trimmed();
    info->BkAccOwner = m_txtBOwner->text().trimmed();
    info->Notes = m_txtNotes->toPlainText().trimmed();
    return true;
}

// The checks run before the first write, so a refusal among them leaves the database as it was.
// The result is true when the household was saved too, and askToSave relies on it.
bool frmTenant::qvbSave_Click()
{
    if (!m_context.connection || m_Tenant.Tenant_ID == 0)
        return false;
    if (!LeaveCheck::takeEntry(this) || !copyHousehold())
        return false;
    // The open cell of the schedule, the plan or the notices goes in first.
    if (!m_flgRent->hideEditors() || !m_flgUnPay->hideEditors() || !m_msfgNotice->hideEditors())
        return false;
    // A period without a rent or a start is never saved in silence: it would be no rent in force.
    if (unfinishedPeriod(m_rsUnitRent).row >= 0) {
        m_sstTenant->setCurrentIndex(1);
        tenancygrid::refuseUnfinishedPeriod(m_flgRent, m_rsUnitRent, this);
        return false;
    }
    if (!planAmountsStorable())
        return false;
    // The edits go into a copy, so m_Tenant still holds the former record if a check or the write
    // fails.
    TenantInfo info = m_Tenant;
    if (!copyControlsToRecord(&info))
        return false;
    if (info.Notes.size() > widths::Notes) {
        ErrorMessenger(ErrorNumbers::InvalidCall, QStringLiteral("The notes are longer than 200 characters."),
                       QStringLiteral("frmTenant.qvbSave_Click"));
        return false;
    }
    // The person, tenant and tenancy are written together or not at all; a failure keeps
    // the record, the change flags and the window as they were. A tenancy changed at another
    // workstation is shown as stored, the screen's other changes kept for the next save.
    const TenancyWritten written = saveTenant(*m_context.connection, m_tenancyRead, info, m_context.login,
                                              QDate::currentDate(), repricingSave());
    // After Changed the edits are kept in m_Tenant too; settleTenancyWrite then lays the stored
    // tenancy columns over them and returns false, which leaves the change flags up for the next
    // save.
    if (written.write == TenancyWrite::Written || written.write == TenancyWrite::Changed)
        m_Tenant = info;
    if (!settleTenancyWrite(written, QStringLiteral("frmTenant.qvbSave_Click")))
        return false;
    settleRepricing(written.schedule);
    // The move changed with the date: the schedule and plan are shown as it left them.
    if (written.moveChanged) {
        Get_UnitRent(m_Tenant.Tenant_ID, m_Tenant.Unit_ID);
        Get_UnitPayment(m_Tenant.Tenant_ID, m_Tenant.Unit_ID);
    }
    // The notices are saved after the main write and not with it. If they fail, the tenant's data
    // is already stored, but the flags stay up and the next save tries again.
    if (m_blnNoticeChanged && !Save_NoticeInfo())
        return false;
    m_blnChanged = false;
    m_blnNoticeChanged = false;
    // The result is held back so that the balance is worked out even when the household could not
    // be saved.
    const bool saved = saveHousehold();
    Calc_Balance();
    return saved;
}

// Without a permission callback the user's level decides: a level other than StandardUserLevel may
// export. The tenancy must also match the current tenant number and not be exported yet.
void frmTenant::Export_Tenant()
{
    // Only a shown tenancy is exported, and only by a user whose level allows it.
    const bool permitted = m_context.exportPermitted ? m_context.exportPermitted()
                                                     : m_context.userLevel != StandardUserLevel;
    if (m_lngCurTentID <= 0 || m_Tenant.Tenant_ID != m_lngCurTentID || m_Tenant.Exported || !permitted) {
        Dialogs::message(texts::exportRefused(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         texts::ExportRefusedTitle, 1, this);
        return;
    }
    // An export that is not set up or does not succeed changes nothing here, so it can be tried
    // again.
    if (!m_context.exportTenant || !m_context.exportTenant(m_lngCurTentID))
        return;
    // Marked in the record at once, without reading it again; a second call is then refused by the
    // test above.
    m_Tenant.Exported = true;
    setCommand(ExportTenant, false);
    m_lblExport->hide();
}

}
