/*
 * Runs the applicant window, where a tree of applicants stands beside tabbed pages that show the
 * one record held in m_udtApplicant. Picking an applicant by tree, jump box or search passes
 * through askToSave and then Get_AplicantInfo, which clears the screen, reads the record with its
 * offers and household, and displays it. Saving writes the applicant first and its dependent rows
 * after it, then afterSaved rebuilds the tree. An ID of 0 means that the record is not stored yet.
 * m_bolLoading is raised while code fills fields, to tell that apart from the user's entries.
 */
#include "program/applicants/frmApplicant.h"

#include "platform/ui/LeaveCheck.h"
#include "program/applicants/ApplicantDelete.h"
#include "program/applicants/ApplicantSave.h"
#include "program/applicants/ApplicantScreenRules.h"
#include "program/applicants/ApplicantStore.h"
#include "program/applicants/ApplicantTreeModel.h"
#include "program/household/HouseholdStore.h"
#include "program/household/ui/HouseholdPage.h"

#include "common/DateText.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/SaveQuestion.h"
#include "common/OptionLists.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormKit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeView>
#include "platform/ui/WaitCursor.h"

namespace applicants {

namespace {

void selectId(QComboBox *combo, qint32 id)
{
    combo->setCurrentIndex(Return_OptListIndex(*combo, id));
}

}

// Base classes are initialised before members, so m_context and m_udtApplicant are not constructed
// yet when they are handed to RecordHost.
frmApplicant::frmApplicant(const ApplicantContext &context, QWidget *parent)
    : QWidget(parent), RecordHost(m_context, m_udtApplicant), m_context(context)
{
    setObjectName(QStringLiteral("frmApplicant"));
    setWindowTitle(QStringLiteral("Applicant"));
    // Qt deletes the window once closeEvent accepts. It must therefore live on the heap, and a
    // pointer to it is not valid after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    connectFields();
    Form_Load();
}

frmApplicant::~frmApplicant() = default;

void frmApplicant::Form_Load()
{
    // Filling a combo box moves its current index and emits signals, so the flag stays up until
    // the lists are loaded.
    m_bolLoading = true;
    Get_TreeviewApplicant(0);
    if (m_context.connection) {
        data::Connection &c = *m_context.connection;
        const QList<std::pair<QComboBox *, qint32>> lists = {
            {m_cboSalutation, optSalutation}, {m_cboMarital, optMaritalStatus}, {m_cboCity, optCity},
            {m_cboProvince, optProvince}, {m_cboCountry, optCountry}, {m_cboBank, optBank}};
        for (const auto &[combo, kind] : lists) {
            Load_Options(*combo, c, kind, true, false, m_context.gOption);
            // Leaves nothing selected, since no applicant is shown yet.
            combo->setCurrentIndex(-1);
        }
    }
    loadStatusList(false);
    loadWaitListOptions();
    for (EditBox *box : {m_eqeAppDate, m_eqeStatusChange, m_eqeDOB})
        box->setEditType(EditBox::dateType(m_context.dateFormat));
    m_bolLoading = false;
    m_sstApplicant->setCurrentIndex(0);
    Enable_ApplicantControls(false);
    m_qvbSave->setEnabled(false);
    m_qvbCancel->setEnabled(false);
    Reset_OpeningGrid(false);
    m_lblApplicant->clear();
}

// Display_ApplicantInfo uses the applicant's status as an index into this list. The order of the
// entries therefore matters, and "Inactive" has to come last so that adding or removing it moves
// no other entry.
void frmApplicant::loadStatusList(bool withInactive)
{
    // The earlier value is kept and put back rather than set to false, because Form_Load calls
    // this with the flag already up and needs it to stay up.
    const bool was = m_bolLoading;
    m_bolLoading = true;
    m_cboStatus->clear();
    m_cboStatus->addItems(statusTexts());
    if (withInactive)
        m_cboStatus->addItem(inactiveText());
    m_cboStatus->setCurrentIndex(-1);
    m_bolLoading = was;
}

// Called before another applicant is loaded or a new one begun. Without it the entry would remain
// in the list for an applicant with offers, as Get_AplicantInfo rebuilds the list only for one
// without.
void frmApplicant::removeInactiveEntry()
{
    const bool was = m_bolLoading;
    m_bolLoading = true;
    const int inactive = m_cboStatus->findText(inactiveText());
    if (inactive >= 0)
        m_cboStatus->removeItem(inactive);
    m_bolLoading = was;
}

// The callbacks in the context are optional; without one the call does nothing.
void frmApplicant::setCommand(const QString &name, bool enabled)
{
    if (m_context.setCommandEnabled)
        m_context.setCommandEnabled(name, enabled);
}

void frmApplicant::showStatus(const QString &text)
{
    if (m_context.statusText)
        m_context.statusText(text);
}

void frmApplicant::showNoApplicantsHint()
{
    showStatus(texts::noApplicants());
    m_qvbNew->setFocus();
}

void frmApplicant::Form_Activate()
{
    if (m_treeModel->nodeCount() == 0) {
        Clear_TreeSelection();
        // qvbNew_Click enables Cancel, and saving or cancelling the new applicant disables it, so
        // the button tells whether one is being entered. The tree is disabled already in that
        // case.
        if (!m_qvbCancel->isEnabled())
            m_tvwApplicant->setEnabled(false);
        showNoApplicantsHint();
    } else {
        // A caption of just a comma has no name on either side and is blanked.
        if (m_lblApplicant->text().trimmed() == QLatin1String(","))
            m_lblApplicant->clear();
        if (m_cboSalutation->isEnabled())
            m_cboSalutation->setFocus();
    }
    // Read again at each activation. After a failed read the household gets an empty set instead
    // of the previous fields.
    if (m_context.connection && !household::Get_IncomeField(*m_context.connection, m_rsIncomeField, true))
        m_rsIncomeField = data::Recordset();
    m_household->setIncomeFields(m_rsIncomeField);
}

// Asks without a Cancel choice and ignores the result, since a deactivation that has happened
// cannot be held back.
void frmApplicant::Form_Deactivate()
{
    if (isChanged())
        askToSave(false);
}

// The save question; a refused or failed save keeps the applicant on the screen.
bool frmApplicant::askToSave(bool withCancel)
{
    // An entry still in a household editor counts as a change; a refused one keeps the
    // applicant, except on the way out, where no entry is checked.
    if (!m_closing && (!m_household->Copy_DetailInfo() || !m_msfgOffer->hideEditors()))
        return false;
    // True lets the caller replace the record on the screen. The save is passed in as a callback,
    // so its own result reaches the question.
    return !isChanged()
           || askToSaveChanges(this, m_context.autoSave, withCancel, texts::saveChanges(), texts::SaveChangesTitle,
                               [this] { return qvbSave_Click(); });
}

void frmApplicant::closeEvent(QCloseEvent *event)
{
    // Must be set before askToSave, which reads it to skip the editor checks. It is lowered again
    // when the window stays open, or later questions would skip those checks too.
    m_closing = true;
    if (isChanged() && !askToSave(true)) {
        m_closing = false;
        event->ignore();
        return;
    }
    // These commands are reached through the context and lie outside this window; they would stay
    // enabled after it has closed.
    setCommand(QStringLiteral("mnuApplicantSub5"), false);
    setCommand(QStringLiteral("mnuApplicantSub7"), false);
    m_offers.clear();
    m_rsIncomeField = data::Recordset();
    event->accept();
}

void frmApplicant::Get_TreeviewApplicant(int showAll)
{
    if (!m_context.connection) {
        m_treeModel->clear();
        return;
    }
    if (!m_treeModel->load(*m_context.connection, showAll == 1))
        ErrorADO(*m_context.connection, QStringLiteral("frmApplicant.Get_TreeviewApplicant"));
}

void frmApplicant::Clear_TreeSelection()
{
    m_tvwApplicant->clearSelection();
    // clearSelection leaves the view's current index in place, so it is reset separately.
    m_tvwApplicant->setCurrentIndex(QModelIndex());
}

void frmApplicant::selectNode(qint32 id)
{
    const int row = m_treeModel->revealNode(id);
    // An ID without a row in the tree, such as the 0 of an unsaved applicant, clears the selection
    // instead of leaving another applicant highlighted.
    if (row < 0) {
        Clear_TreeSelection();
        return;
    }
    const QModelIndex index = m_treeModel->index(row);
    m_tvwApplicant->setCurrentIndex(index);
    m_tvwApplicant->scrollTo(index);
}

// Switched off while a new applicant is entered, so that no other one can be picked over the
// unsaved entry.
void frmApplicant::setBrowsingEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(m_lblJumpTo), static_cast<QWidget *>(m_txtJumpTo),
                       static_cast<QWidget *>(m_qvbSearch), static_cast<QWidget *>(m_chkShowAll),
                       static_cast<QWidget *>(m_tvwApplicant)})
        w->setEnabled(enabled);
}

void frmApplicant::Enable_ApplicantControls(bool enabled)
{
    m_sstApplicant->setCurrentIndex(0);
    m_sstApplicant->setEnabled(enabled);
}

// Mind the sense of the flag: true locks pages 3 to 5. qvbNew_Click locks them, and they open
// again when the new applicant is saved or cancelled.
void frmApplicant::Enable_DetailTabs(bool disable)
{
    for (int page = 3; page <= 5; ++page)
        m_sstApplicant->setTabEnabled(page, !disable);
}

// Empties the widgets only. The callers pair it with Clear_ApplicantInfo, which empties the
// records behind them; one without the other would leave screen and record apart.
void frmApplicant::Clear_Grids()
{
    const bool was = m_bolLoading;
    m_bolLoading = true;
    for (QLineEdit *box : {m_txtCode, static_cast<QLineEdit *>(m_eqeAppDate), static_cast<QLineEdit *>(m_eqeAppTime),
                           m_txtLastName, m_txtFirstName, m_txtMiddleName, static_cast<QLineEdit *>(m_eqeStatusChange),
                           static_cast<QLineEdit *>(m_eqeDOB), m_mebSIN, m_mebPostal, m_mebPhone1, m_mebPhone2,
                           m_txtAddress1, m_txtAddress2, m_txtEmail, m_txtBBranch, m_txtBAccount, m_txtBOwner,
                           static_cast<QLineEdit *>(m_eqeOpenBal), static_cast<QLineEdit *>(m_eqeCustomer)})
        box->clear();
    for (QLabel *label : {m_lblShowCode, m_lblShowDate, m_lblShowTime, m_lblCustDesc})
        label->clear();
    for (QComboBox *combo : {m_cboSalutation, m_cboMarital, m_cboStatus, m_cboCity, m_cboProvince, m_cboCountry, m_cboBank})
        combo->setCurrentIndex(-1);
    for (QCheckBox *box : {m_chkMarketRent, m_chkModified, m_chkSupportive, m_chkAccessible, m_chkPets, m_chkParking, m_chkCitizen})
        box->setChecked(false);
    m_txtNotes->clear();
    Reset_OpeningGrid(false);
    clearWaitList();
    Hide_Floaters();
    m_sstApplicant->setCurrentIndex(0);
    m_bolLoading = was;
}

void frmApplicant::Clear_ApplicantInfo()
{
    // The default record has ID 0, which the save and the display take as not stored.
    m_udtApplicant = ApplicantInfo();
    m_household->clear();
    m_offers.clear();
    m_storedOffers.clear();
    // Drawn after both offer lists are emptied, so the grid comes out empty as well.
    fillOfferGrid();
    m_openingDocs.clear();
}

void frmApplicant::Get_AplicantInfo(qint32 id)
{
    // Clearing comes first, so a record that is not found or cannot be read leaves a blank screen
    // and no record, not the previous applicant.
    Clear_Grids();
    Clear_ApplicantInfo();
    if (!m_context.connection)
        return;
    data::Connection &c = *m_context.connection;
    // Read into a local and assigned only on success; a failed read cannot leave a partly filled
    // record behind.
    ApplicantInfo info;
    switch (readApplicant(c, id, &info)) {
    case LoadResult::NotFound:
        showApplicantNotFound();
        return;
    case LoadResult::Failed:
        ErrorADO(c, QStringLiteral("frmApplicant.Get_AplicantInfo"));
        return;
    case LoadResult::Loaded:
        break;
    }
    m_udtApplicant = info;
    Load_WaitPropertyList();
    // The offers decide whether "Inactive" is in the status list, and Display_ApplicantInfo
    // selects from that list by index. Hence the order: offers, list, display.
    Get_Offers(id);
    // "Inactive" is offered only to an applicant without offers, once, as the last entry.
    if (m_bolHasOffers)
        m_bolHasOffers = false;
    else
        loadStatusList(true);
    setCommand(QStringLiteral("mnuApplicantSub7"), false);
    setCommand(QStringLiteral("mnuApplicantSub5"), deleteAllowedForStatus(m_udtApplicant.Status));
    m_household->loadMembers(id);
    Display_ApplicantInfo();
    // Lowered only after the display has filled the fields, so that loading a record does not
    // count as editing it.
    m_bolChanged = false;
    m_bolDetailChanged = false;
    m_bolOfferChanged = false;
    m_bolFieldChanged = false;
    m_qvbSave->setEnabled(false);
    // The code box is visible only for an applicant not yet stored. Otherwise the salutation takes
    // the focus, unless Display_ApplicantInfo has just put it on a missing date or time.
    if (m_txtCode->isVisible())
        m_txtCode->setFocus();
    else if (!m_eqeAppDate->hasFocus() && !m_eqeAppTime->hasFocus())
        m_cboSalutation->setFocus();
}

// Edit fields and labels show the same values, and one set hides the other. The time has no button
// of its own.
void frmApplicant::showDateTimeFields(bool editable)
{
    m_eqeAppDate->setVisible(editable);
    m_qvbAppDate->setVisible(editable);
    m_eqeAppTime->setVisible(editable);
    m_lblShowDate->setVisible(!editable);
    m_lblShowTime->setVisible(!editable);
}

void frmApplicant::Display_ApplicantInfo()
{
    const bool was = m_bolLoading;
    m_bolLoading = true;
    const ApplicantInfo &a = m_udtApplicant;
    Enable_ApplicantControls(true);
    m_lblApplicant->setText(applicantCaption(a));
    setLabelRed(m_lblAppDate, false);
    setLabelRed(m_lblAppTime, false);

    // Administrators may correct a stored applicant's date and time received when the company allows it.
    const bool gate = m_context.editDateTime && m_context.userLevel == 0;
    const bool stored = a.ID != 0;
    const QString dateText = Display_Date(QVariant(a.AppDate), m_context.dateFormat);
    const QString time = timeText(a.AppTime);
    m_txtCode->setVisible(!stored);
    m_lblShowCode->setVisible(stored);
    if (!stored)
        m_txtCode->setText(a.AppNumber);
    m_lblShowCode->setText(QLatin1Char(' ') + a.AppNumber);
    showDateTimeFields(gate || !stored);
    m_eqeAppDate->setText(dateText);
    m_eqeAppTime->setText(time);
    m_lblShowDate->setText(QLatin1Char(' ') + dateText);
    m_lblShowTime->setText(time.isEmpty() ? QString() : QLatin1Char(' ') + time);

    selectId(m_cboSalutation, a.Salutation_ID);
    m_txtLastName->setText(a.LastName);
    m_txtFirstName->setText(a.FirstName);
    m_txtMiddleName->setText(a.MiddleName);
    // A status beyond the end of the list shows no selection: with 5 entries, status 4 picks the
    // last one and status 5 none.
    m_cboStatus->setCurrentIndex(a.Status < m_cboStatus->count() ? a.Status : -1);
    m_eqeStatusChange->setText(Display_Date(QVariant(a.StatusChange), m_context.dateFormat));
    m_chkMarketRent->setChecked(a.MarketRent != 0);
    m_eqeDOB->setText(Display_Date(QVariant(a.DOB), m_context.dateFormat));
    selectId(m_cboMarital, a.MaritalStatus_ID);
    m_mebSIN->setText(a.SIN.trimmed());
    m_txtAddress1->setText(a.Street1);
    m_txtAddress2->setText(a.Street2);
    selectId(m_cboCity, a.City_ID);
    selectId(m_cboProvince, a.Province_ID);
    selectId(m_cboCountry, a.Country_ID);
    m_mebPostal->setText(a.PostalCode.trimmed());
    m_mebPhone1->setText(a.Phone1.trimmed());
    m_mebPhone2->setText(a.Phone2.trimmed());
    m_txtEmail->setText(a.Email);

    m_txtNotes->setPlainText(a.Notes);
    m_chkModified->setChecked(a.Modified != 0);
    m_chkSupportive->setChecked(a.Supportive != 0);
    m_chkAccessible->setChecked(a.Accessible != 0);
    m_chkPets->setChecked(a.Pets != 0);
    m_chkParking->setChecked(a.Parking != 0);
    m_chkCitizen->setChecked(a.Citizen != 0);
    selectId(m_cboBank, a.Bank_ID);
    m_txtBBranch->setText(a.BkBranch);
    m_txtBAccount->setText(a.BkAccount);
    m_txtBOwner->setText(a.BkAccOwner);

    m_eqeOpenBal->setText(a.OpenBal.toCurrencyString());
    m_eqeCustomer->setText(a.AccpacID.trimmed());
    m_lblCustDesc->setText(a.AccpacID.trimmed().isEmpty() || !m_context.customerName
                               ? QString() : m_context.customerName(a.AccpacID.trimmed()));
    setMappingEnabled(m_context.mapping);
    // Opening documents belong to the customer the applicant is mapped to, so they are shown only
    // when mapping is on and a customer number is stored.
    if (m_context.mapping && !a.AccpacID.trimmed().isEmpty()) {
        Reset_OpeningGrid(true);
        Display_OpeningInvoices();
    } else {
        Reset_OpeningGrid(false);
    }
    displayWaitList();
    Select_WaitListCriteria(false);
    m_bolLoading = was;

    // A stored applicant must have its date and time received.
    const bool dateValid = !dateText.isEmpty();
    const bool timeGiven = !time.isEmpty();
    if (stored && (!dateValid || !timeGiven)) {
        Dialogs::message(texts::incorrectInfo(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         texts::IncorrectInfoTitle, 1, this);
        // With a date of receipt but no time, this opens the time field alone and leaves the date
        // as it is.
        markDateTimeWanting(dateValid, timeGiven);
    }
}

// Opens the date and time received for correction, their captions red.
void frmApplicant::markDateTimeWanting(bool dateValid, bool timeGiven)
{
    // The fields are on the first page, which must be in front before one of them can take the
    // focus. If both are missing, the date gets the focus. With a valid date the time is taken to
    // be the missing one, so a call makes sense only when at least one is wanting.
    m_sstApplicant->setCurrentIndex(0);
    if (!dateValid) {
        setLabelRed(m_lblAppDate, true);
        m_lblShowDate->hide();
        m_eqeAppDate->show();
        m_qvbAppDate->show();
        if (!timeGiven) {
            setLabelRed(m_lblAppTime, true);
            m_lblShowTime->hide();
            m_eqeAppTime->show();
        }
        m_eqeAppDate->setFocus();
        m_eqeAppDate->selectAll();
    } else {
        setLabelRed(m_lblAppTime, true);
        m_lblShowTime->hide();
        m_eqeAppTime->show();
        m_eqeAppTime->setFocus();
        m_eqeAppTime->selectAll();
    }
}

void frmApplicant::tvwApplicant_NodeClick(const QModelIndex &node)
{
    if (!node.isValid())
        return;
    const qint32 id = idFromTreeKey(node.data(ApplicantTreeModel::KeyRole).toString());
    // A second click on the applicant shown must not reload the record, as that would throw away
    // unsaved edits.
    if (id == m_udtApplicant.ID && id != 0)
        return;
    if (!askToSave(false)) {
        // The click has already moved the tree's selection; it goes back to the applicant that
        // stays on the screen.
        selectNode(m_udtApplicant.ID);
        return;
    }
    removeInactiveEntry();
    Get_AplicantInfo(id);
}

void frmApplicant::jumpTo()
{
    m_bolFieldChanged = false;
    const int row = m_treeModel->revealMatch(m_txtJumpTo->text());
    // Text that matches no node leaves the applicant shown as it is.
    if (row < 0)
        return;
    const QModelIndex index = m_treeModel->index(row);
    if (!askToSave(false))
        return;
    m_tvwApplicant->setCurrentIndex(index);
    m_tvwApplicant->scrollTo(index);
    removeInactiveEntry();
    Get_AplicantInfo(m_treeModel->node(row).id);
}

void frmApplicant::qvbSearch_Click()
{
    if (!m_context.findApplicant || !m_qvbSearch->isEnabled())
        return;
    qint32 id = -1;
    {
        // The inner block ends the wait cursor before the save question can appear.
        WaitCursor wait;
        id = m_context.findApplicant(this);
    }
    // An ID of 0 or less means that nothing was chosen. It is tested first, so abandoning the
    // search does not raise the save question.
    if (id <= 0 || !askToSave(false))
        return;
    selectNode(id);
    removeInactiveEntry();
    Get_AplicantInfo(id);
    // Taken from the record just loaded; if loading failed, that record is empty and the box is
    // cleared.
    m_txtJumpTo->setText(m_udtApplicant.AppNumber);
}

void frmApplicant::New_Applicant()
{
    qvbNew_Click();
}

void frmApplicant::qvbNew_Click()
{
    // Unsaved edits of the applicant shown are asked about first, not dropped.
    if (!askToSave(false))
        return;
    Clear_Grids();
    Clear_ApplicantInfo();
    m_bolChanged = false;
    m_bolDetailChanged = false;
    m_bolOfferChanged = false;
    Enable_ApplicantControls(true);
    setBrowsingEnabled(false);
    m_qvbCancel->setEnabled(true);
    Clear_TreeSelection();
    removeInactiveEntry();
    m_sstApplicant->setCurrentIndex(0);
    m_txtCode->show();
    m_lblShowCode->hide();
    showDateTimeFields(true);
    setLabelRed(m_lblAppDate, false);
    setLabelRed(m_lblAppTime, false);
    setMappingEnabled(m_context.mapping);
    Reset_OpeningGrid(false);

    ApplicantInfo &a = m_udtApplicant;
    const QDate today = QDate::currentDate();
    if (m_context.autoDate) {
        a.AppDate = today;
        const QTime now = QTime::currentTime();
        // Keeps hours and minutes only: 14:07:45 is stored as 14:07.
        a.AppTime = QTime(now.hour(), now.minute());
        m_eqeAppDate->setText(Display_Date(QVariant(a.AppDate), m_context.dateFormat));
        m_eqeAppTime->setText(timeText(a.AppTime));
    }
    a.DOB = noDate();
    m_cboStatus->setCurrentIndex(0);
    cboStatus_Click(0);
    a.Province_ID = m_context.provinceId;
    a.Country_ID = m_context.countryId;
    // The defaults are in the record already; the flag covers the combo boxes that are now set to
    // match it.
    m_bolLoading = true;
    selectId(m_cboProvince, a.Province_ID);
    selectId(m_cboCountry, a.Country_ID);
    selectId(m_cboBank, a.Bank_ID);
    selectId(m_cboMarital, a.MaritalStatus_ID);
    m_bolLoading = false;
    a.WL_Priority = 2;
    a.WL_Floor = 0;
    a.WL_MoveIn = today;
    // "0" stands for all, so a new applicant starts with every municipality, property and unit
    // type, any floor, and today as the wanted move-in.
    a.WL_Municipality = QStringLiteral("0");
    a.WL_Property = QStringLiteral("0");
    a.WL_UnitType = QStringLiteral("0");
    m_lblApplicant->setText(texts::newApplicantCaption());
    Enable_DetailTabs(true);
    if (m_context.connection)
        Check_ApplicantAutoNumber(*m_context.connection, &m_automaticNumbers);
    // With automatic numbers a blank label replaces the code box until afterSaved fills in the
    // number, and entry starts at the salutation.
    m_txtCode->setVisible(!m_automaticNumbers);
    m_lblShowCode->setVisible(m_automaticNumbers);
    m_lblShowCode->clear();
    m_household->clear();
    (m_automaticNumbers ? static_cast<QWidget *>(m_cboSalutation) : m_txtCode)->setFocus();
}

void frmApplicant::qvbCancel_Click()
{
    if (Dialogs::message(texts::cancelNew(), Dialogs::Buttons::YesNo, Dialogs::Icon::Information, texts::CancelNewTitle,
                         1, this) != Dialogs::Answer::Yes)
        return;
    Clear_Grids();
    Clear_ApplicantInfo();
    Enable_DetailTabs(false);
    Enable_ApplicantControls(false);
    // With an empty tree there is nothing to browse. The show-all box is still enabled, because
    // the tree may be empty only through its filter.
    if (m_treeModel->nodeCount() > 0) {
        setBrowsingEnabled(true);
        m_lblApplicant->clear();
        m_txtJumpTo->setFocus();
    } else {
        m_chkShowAll->setEnabled(true);
        showNoApplicantsHint();
    }
    m_qvbCancel->setEnabled(false);
    m_qvbSave->setEnabled(false);
    m_bolChanged = false;
    m_bolDetailChanged = false;
    m_bolOfferChanged = false;
}

bool frmApplicant::qvbSave_Click()
{
    // A refused entry ends the save before anything is written.
    if (!LeaveCheck::takeEntry(this))
        return false;
    if (!m_context.connection)
        return false;
    data::Connection &c = *m_context.connection;
    Check_OpenBalanceReady();
    // Must be read before Save_ApplicantInfo, after which a new applicant has its key too and
    // could no longer be told from an existing one.
    const bool existing = m_udtApplicant.ID != 0;
    // Comes before the applicant's row is written, so a refused household entry does not leave a
    // save half done.
    if (!m_household->Copy_DetailInfo())
        return false;
    const SaveOutcome outcome = Save_ApplicantInfo(c, m_udtApplicant, m_context.login);
    // This moves the user to the city but does not stop the save by itself; refused and saved
    // decide that.
    if (outcome.checkAddress) {
        m_sstApplicant->setCurrentIndex(0);
        m_cboCity->setFocus();
    }
    if (outcome.refused) {
        markDateTimeWanting(!DateText::isEmptyDate(m_udtApplicant.AppDate), m_udtApplicant.AppTime.isValid());
        return false;
    }
    if (!outcome.saved)
        return false;
    // Each call below stands to the left of && so that it runs even after an earlier one failed:
    // if the household fails and the other two succeed, all three are tried and the result is
    // false.
    bool ok = true;
    // The household is written once its applicant has a key, also for a new applicant.
    ok = m_household->Save_DetailInfo() && ok;
    // A new applicant has had the later pages locked, so there are no opening documents or offers
    // to write yet.
    if (existing) {
        ok = Save_OpeningInfo() && ok;
        ok = Save_OfferInfo() && ok;
    } else {
        m_household->reloadOwnerIncome();
    }
    m_bolChanged = false;
    afterSaved(outcome.inserted);
    Hide_Floaters();
    // Only m_bolChanged has been lowered here. If another part still counts as changed, for
    // instance after its save failed, Save stays enabled for another try.
    if (!isChanged())
        m_qvbSave->setEnabled(false);
    return ok;
}

// The screen after a successful write of the applicant's rows: an existing applicant's look,
// the tree rebuilt with the applicant selected.
void frmApplicant::afterSaved(bool inserted)
{
    ApplicantInfo &a = m_udtApplicant;
    m_lblShowCode->setText(QLatin1Char(' ') + a.AppNumber);
    m_txtCode->hide();
    m_lblShowCode->show();
    const QString dateText = Display_Date(QVariant(a.AppDate), m_context.dateFormat);
    m_lblShowDate->setText(QLatin1Char(' ') + dateText);
    m_lblShowTime->setText(QLatin1Char(' ') + timeText(a.AppTime));
    const bool gate = m_context.editDateTime && m_context.userLevel == 0;
    showDateTimeFields(gate);
    setLabelRed(m_lblAppDate, false);
    setLabelRed(m_lblAppTime, false);
    // Ends the new-applicant state that qvbNew_Click set up: browsing and the locked pages come
    // back, and Cancel goes off.
    if (inserted) {
        setBrowsingEnabled(true);
        m_qvbCancel->setEnabled(false);
        Enable_DetailTabs(false);
        Get_Offers(a.ID);
        // The text is looked up first because the entry may be in the list already, and it must
        // appear only once.
        if (!m_bolHasOffers && m_cboStatus->findText(inactiveText()) < 0) {
            const bool was = m_bolLoading;
            m_bolLoading = true;
            m_cboStatus->addItem(inactiveText());
            m_bolLoading = was;
        }
        m_bolHasOffers = false;
        setCommand(QStringLiteral("mnuApplicantSub5"), deleteAllowedForStatus(a.Status));
    }
    // Refresh: the caption, the tree rebuilt, the applicant selected again.
    m_lblApplicant->setText(applicantCaption(a));
    Get_TreeviewApplicant(m_chkShowAll->isChecked() ? 1 : 0);
    // The rebuilt tree may lack the applicant just saved, so its presence is checked before
    // selecting it.
    if (m_treeModel->revealNode(a.ID) >= 0) {
        selectNode(a.ID);
        return;
    }
    // Not in the tree as now filtered: the screen is left blank.
    Clear_Grids();
    Clear_ApplicantInfo();
    Enable_ApplicantControls(false);
    m_lblApplicant->clear();
}

void frmApplicant::Delete_ApplicantInfo()
{
    if (!m_context.connection)
        return;
    // Without a callback that decides, only user level 0 may delete.
    const bool permitted = m_context.deletePermitted ? m_context.deletePermitted() : m_context.userLevel == 0;
    // The namespace is needed: inside the class the plain name finds this method, not the free
    // function.
    const DeleteOutcome outcome =
        applicants::Delete_ApplicantInfo(*m_context.connection, m_udtApplicant, m_context.login, permitted);
    if (outcome == DeleteOutcome::NotPermitted) {
        const QString command = QStringLiteral("Delete Applicant");
        Dialogs::message(texts::levelRefused(command), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, command, 1, this);
        return;
    }
    // Any other outcome leaves the applicant on the screen unchanged. Deleted and SetCancelled
    // both blank it.
    if (outcome != DeleteOutcome::Deleted && outcome != DeleteOutcome::SetCancelled)
        return;
    Clear_Grids();
    Clear_ApplicantInfo();
    m_sstApplicant->setCurrentIndex(0);
    Enable_ApplicantControls(false);
    m_bolChanged = false;
    m_bolDetailChanged = false;
    m_bolOfferChanged = false;
    m_qvbSave->setEnabled(false);
    m_lblApplicant->clear();
    Get_TreeviewApplicant(m_chkShowAll->isChecked() ? 1 : 0);
    // The screen is blank now, so no node may look chosen.
    Clear_TreeSelection();
}

// previous is the page being left, while m_currentPage must already hold the page being entered.
void frmApplicant::sstApplicant_Click(int previous)
{
    // Leaving work of the page left.
    if (previous == 0) {
        // The names go into the record here, ahead of any save, because the caption below is built
        // from the record.
        ApplicantInfo &a = m_udtApplicant;
        a.LastName = m_txtLastName->text().trimmed();
        a.FirstName = m_txtFirstName->text().trimmed();
        a.MiddleName = m_txtMiddleName->text().trimmed();
        if (!m_eqeDOB->text().trimmed().isEmpty()) {
            // A birth date that is blank or cannot be read leaves the one in the record as it was.
            if (const auto dob = parseEntryDate(m_eqeDOB->text(), m_context.dateFormat))
                a.DOB = *dob;
        }
        // Requires at least one digit, so a box with nothing but mask characters does not
        // overwrite the stored number.
        if (m_mebSIN->text().contains(QRegularExpression(QStringLiteral("[0-9]"))))
            a.SIN = m_mebSIN->text();
        // The caption is set only for a stored applicant or one being entered; otherwise an empty
        // record would get one.
        if (m_udtApplicant.ID != 0 || m_qvbCancel->isEnabled())
            m_lblApplicant->setText(applicantCaption(a));
    } else if (previous == 2) {
        // The edit is kept in the records; the household rows are written with the applicant.
        m_household->Copy_DetailInfo();
    } else if (previous == 5) {
        m_msfgOffer->hideEditors();
    }
    // The Offers page opens with no offer entered, so nothing acts on one yet.
    if (m_currentPage == 5)
        m_msfgOffer->clearCurrentCell();
    // Done on every page change, not just on entering Offers, so no offer command stays enabled
    // from an earlier visit.
    m_qvbRecalcRent->setEnabled(false);
    m_qvbOfferPrint->setEnabled(false);
    setCommand(QStringLiteral("mnuApplicantSub7"), false);
    Hide_Floaters();
    m_bolFieldChanged = false;
}


}
