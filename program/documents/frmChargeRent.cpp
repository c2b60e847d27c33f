// The charge screen's rent mode: the month, the proposed rent and its saving.
#include "program/documents/frmCharge.h"

#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/EntryLists.h"
#include "common/Messengers.h"
#include "common/ProratedRent.h"
#include "common/TenantRent.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "program/documents/DocumentScreens.h"
#include "program/documents/DocumentWriters.h"
#include "program/documents/RentRun.h"
#include "program/rules/modAccpac.h"
#include "program/session/modGlobal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace documents {

namespace {

// Runs the rent side of the charge screen, from choosing a month to storing the rent. The two
// lists become a month window in m_dteFrom and m_dteTo, which is checked against the tenancy's
// dates before a rent is proposed into m_rent and shown. Choosing a tenant and changing a list
// both take that path, and both need setMonthWindow to have succeeded first. m_blnFilling is
// raised while code moves a list, so that the list handler ignores the move. Saving works out the
// proposal again for a new rent, then inserts it, while a rent with an ID is updated.
qint32 companyRentDays()
{
    return g_rsDefaults.isEmpty() ? 0 : g_rsDefaults[QStringLiteral("P_RentDays")].toInt();
}

}

// Fills both lists and sets the window once at the end, since the list handler does nothing while
// m_blnFilling is up. Only the rent run's preset brings a month and year; its indexes count list
// positions, so -1 leaves a list without a choice.
void frmCharge::Load_Months()
{
    m_blnFilling = true;
    Load_MonthsYears(m_cboMonth, m_cboYear, [](QComboBox *years) {
        years->addItems(Load_FiscalYears(QDate::currentDate().year()));
    });
    if (m_preset.callerCode == CallerRentRun) {
        m_cboMonth->setCurrentIndex(m_preset.monthIndex);
        m_cboYear->setCurrentIndex(m_preset.yearIndex);
    }
    setMonthWindow();
    m_blnFilling = false;
}

// The month window from the two lists; false while either has no choice.
bool frmCharge::setMonthWindow()
{
    // A blank or non-numeric year leaves ok false. The month index counts from 0, so March is
    // index 2 and becomes 3, while no choice (-1) becomes 0 and fails the test below. On false the
    // earlier window stays in m_dteFrom and m_dteTo, so callers must test the result before using
    // them.
    bool ok = false;
    const int year = m_cboYear->currentText().trimmed().toInt(&ok);
    const int month = m_cboMonth->currentIndex() + 1;
    if (!ok || year < 1900 || month < 1 || m_cboYear->currentIndex() < 0)
        return false;
    m_dteFrom = documents::monthFrom(year, month);
    m_dteTo = monthTo(year, month);
    return true;
}

// Overwrites the dates and amount in m_rent, including an amount typed before. Callers set the
// month window and the tenancy first. When the proposal fails, m_rent and the boxes keep what they
// had.
void frmCharge::proposeMonthRent()
{
    if (!g_cnnDatabase)
        return;
    RentProposal proposal;
    if (!proposeSingleRent(*g_cnnDatabase, m_tenancy, m_dteFrom.year(), m_dteFrom.month(), companyRentDays(), &proposal)) {
        ErrorADO(*g_cnnDatabase, QStringLiteral("frmCharge.Get_RentTenantInfo"));
        return;
    }
    // The result is not needed here: a month without a rent in force gets its message and is still
    // shown, at 0.00, and Save_Rent refuses it later. With a proposed 900.00 and add-ons of 50.00,
    // a place that carries add-ons gives 950.00 and another place 900.00.
    rentInForce(proposal);
    m_rent.rentDate = proposal.rentDate;
    m_rent.dueDate = proposal.dueDate;
    // The add-ons go with the rent of the month's own number only.
    m_rent.amount = proposal.noRentOn.isValid() ? Currency()
                    : tenancyrent::carriesAddOns(proposal.place)
                        ? proposal.amount + Load_RentDetailAmount(*g_cnnDatabase, m_tenancy.tenantId)
                        : proposal.amount;
    m_lblRent->setText(rentRuleText(proposal, m_tenancy, companyDateFormat()));
    m_eqeAmount->setText(Format_Decimals(QVariant::fromValue(m_rent.amount), 2));
}

bool frmCharge::rentInForce(const RentProposal &proposal)
{
    if (!proposal.noRentOn.isValid())
        return true;
    const QString tenant = m_tenancy.tenantNumber + QLatin1Char(' ') + m_tenancy.firstName + QLatin1Char(' ')
        + m_tenancy.lastName;
    Dialogs::message(tenancyrent::noRentInForceText(tenant, Display_Date(QVariant(proposal.noRentOn), companyDateFormat())),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, InvalidRentMonthTitle, 1, this);
    return false;
}

void frmCharge::cboMonthYear_Click(QComboBox *list)
{
    // Stops while code fills the lists, outside rent mode, until both lists have a choice and
    // until a tenancy is loaded. setMonthWindow comes before the tenancy test, so the window
    // follows the lists even when no tenant is chosen yet.
    if (m_blnFilling || m_blnLoading || m_kind != ChargeKind::Rent || m_cboMonth->currentIndex() < 0
        || m_cboYear->currentIndex() < 0 || !setMonthWindow() || m_tenancy.tenantId == 0)
        return;
    const QString refusal = rentMonthRefusal(m_tenancy.startDate, m_tenancy.responsibilityDate, m_dteFrom, m_dteTo);
    if (!refusal.isEmpty()) {
        Dialogs::message(refusal, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, InvalidRentMonthTitle, 1, this);
        // Back to the month the list had when it was entered; a refused one is left unchosen.
        const int back = list->currentIndex() == m_intListIndex ? -1 : m_intListIndex;
        // Entered at index 2 and changed to a refused 5, the list goes back to 2 and is checked
        // again. If 2 is refused as well, it equals m_intListIndex, so back is -1 and the call
        // ends there. The repeat therefore goes no deeper than one level.
        m_blnFilling = true;
        list->setCurrentIndex(back);
        m_blnFilling = false;
        if (back >= 0)
            cboMonthYear_Click(list);
        return;
    }
    // Another month after a save is another rent; the saved one stays as it was.
    if (m_rent.id != 0) {
        startNewDocument();
        // Set after startNewDocument, so the new month's rent counts as unsaved whatever that call
        // leaves in the flag.
        m_blnChanged = true;
    }
    proposeMonthRent();
}

// Takes the tenancy first, because the month check and the proposal both read m_tenancy. A refused
// month does not refuse the tenant: both lists are emptied, the tenant stays and the method still
// returns true. Save_Rent then asks for a month.
bool frmCharge::Get_RentTenantInfo(qint32 tenantId, qint32 unitId, const QString &tenantNumber)
{
    if (!takeTenancy(tenantId, unitId, tenantNumber, QStringLiteral("frmCharge.Get_RentTenantInfo")))
        return false;
    const TenancyInfo &info = m_tenancy;
    if (setMonthWindow()) {
        const QString refusal = rentMonthRefusal(info.startDate, info.responsibilityDate, m_dteFrom, m_dteTo);
        if (refusal.isEmpty()) {
            proposeMonthRent();
        } else {
            Dialogs::message(refusal, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, InvalidRentMonthTitle, 1, this);
            m_blnFilling = true;
            m_cboMonth->setCurrentIndex(-1);
            m_cboYear->setCurrentIndex(-1);
            m_blnFilling = false;
        }
    }
    // Must come before Set_DefaultpayType, which looks up the list entry by this ID.
    m_rent.paymentTypeId = info.paymentTypeId;
    Set_DefaultpayType();
    showTenancy(info);
    m_blnChanged = true;
    m_qvbSave->setEnabled(true);
    return true;
}

// Selects the tenancy's payment type by the ID stored with each list entry. An ID that is not in
// the list leaves the present choice alone.
void frmCharge::Set_DefaultpayType()
{
    const int index = m_cboType->findData(m_rent.paymentTypeId);
    if (index < 0)
        return;
    m_blnFilling = true;
    m_cboType->setCurrentIndex(index);
    m_blnFilling = false;
}

bool frmCharge::Save_Rent()
{
    if (!g_cnnDatabase)
        return false;
    RentProposal proposal;
    // Month, rent in force and number are checked for a new rent only; a saved one keeps its
    // number and goes straight to the amount check. The rent date is tested too, because a month
    // can be chosen while its proposal failed and left no date.
    if (m_rent.id == 0) {
        // A rent is numbered and dated by its month: none is saved without one.
        if (!setMonthWindow() || !m_rent.rentDate.isValid()) {
            Dialogs::message(noMonthText(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, InvalidRentMonthTitle, 1, this);
            m_cboMonth->setFocus();
            return false;
        }
        // A month without a rent in force is mended in the schedule, not saved at 0.00: the
        // month's number would then keep the run from charging it.
        if (!proposeSingleRent(*g_cnnDatabase, m_tenancy, m_dteFrom.year(), m_dteFrom.month(), companyRentDays(), &proposal)) {
            ErrorADO(*g_cnnDatabase, QStringLiteral("frmCharge.AddNew_Rent"));
            return false;
        }
        // The fresh proposal supplies the place and the divided flag used below. The amount saved
        // is still the one in m_rent, so a typed amount is kept.
        if (!rentInForce(proposal))
            return false;
    }
    if (!amountStorable())
        return false;
    if (m_rent.id == 0) {
        QString number;
        // The number depends on the tenant number, the month and the proposal's place. A failed
        // lookup and a taken number both stop the save, but only the taken one sends the user back
        // to the month list.
        switch (singleRentNumber(*g_cnnDatabase, m_tenancy.tenantNumber, m_dteFrom, proposal.place, &number)) {
        case NumberUse::Failed:
            ErrorADO(*g_cnnDatabase, QStringLiteral("frmCharge.Exists_RentNumber"));
            return false;
        case NumberUse::Taken:
            Dialogs::message(rentExistsText(), Dialogs::Buttons::Ok, Dialogs::Icon::Critical, RentExistsTitle, 1, this);
            m_cboMonth->setFocus();
            return false;
        case NumberUse::Free:
            break;
        }
        // The insert works on a copy, so a failure leaves m_rent without the new number and the
        // next try starts again as a new rent.
        RentRecord rent = m_rent;
        rent.number = number;
        rent.ownDays = proposal.divided;
        if (!insertRent(*g_cnnDatabase, rent, g_strLogin)) {
            ErrorADO(*g_cnnDatabase, QStringLiteral("frmCharge.AddNew_Rent"));
            return false;
        }
        m_rent = rent;
        showNumber(m_rent.number);
    } else if (!updateSavedDocument(ledgerexport::ExportKind::Rents, m_rent.id, QStringLiteral("frmCharge.Update_Rent"),
                                    [this] { return updateRent(*g_cnnDatabase, m_rent, g_strLogin); })) {
        return false;
    }
    saved();
    return true;
}

}
