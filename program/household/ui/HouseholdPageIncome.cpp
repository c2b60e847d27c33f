// The Income category: one person's amounts, social-assistance settings and monthly totals.
#include "program/household/ui/HouseholdPage.h"

#include "program/household/HouseholdStore.h"

#include "platform/ui/FormLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace household {

// Fills m_incomes for one person. Both the rows and the changed-row set are cleared first, since
// the set holds indexes into the old rows and would point at another person's amounts.
void HouseholdPage::Get_Income(qint32 contactId, qint32 ownerId)
{
    m_incomes.clear();
    m_incomeRowsChanged.clear();
    data::Connection *c = m_host.connection();
    if (!c)
        return;
    if (contactId == 0) {
        // A person not stored yet: the fields, no amounts.
        data::Recordset walk = m_incomeFields;
        for (walk.moveFirst(); !walk.eof(); walk.moveNext()) {
            IncomeInfo e;
            // Contact_ID is not set here; saveIncomeRow supplies it for the owner once there is
            // one.
            e.Applicant_ID = ownerId;
            e.IncomeField_ID = walk[QStringLiteral("ID")].toInt();
            e.FieldName = walk[QStringLiteral("FieldName")].toText();
            m_incomes.append(e);
        }
        return;
    }
    // The namespace is needed: inside the class the plain name finds this method, which hides the
    // free function.
    household::Get_Income(*c, m_incomeFields, contactId, ownerId, m_incomes);
}

qint32 HouseholdPage::incomeContact() const
{
    if (incomeOwnerShown())
        return m_host.ownerContactId();
    // Row 0 is the owner, so row 2 is coApplicants[1]. A row past the list gives 0, the same as a
    // person not stored.
    return m_personRow - 1 < m_members.coApplicants.size() ? m_members.coApplicants[m_personRow - 1].Contact_ID : 0;
}

// The host works out the totals, so saveIncomeRow calls this after its write.
void HouseholdPage::Calculate_IncomeTotals()
{
    const IncomeTotalTexts totals = m_host.incomeTotals(incomeOwnerShown(), incomeContact());
    m_lblDMIncome->setText(totals.individual);
    m_lblDTIncome->setText(totals.all);
}

Benefits HouseholdPage::shownBenefits() const
{
    if (incomeOwnerShown())
        return m_host.ownerBenefits();
    const int index = m_personRow - 1;
    return index < m_members.coApplicants.size() ? benefitsOf(m_members.coApplicants[index]) : Benefits();
}

// A co-applicant's settings are written with their person (the next save of the page);
// the owner's go with the screen's own save.
void HouseholdPage::setShownBenefits(const Benefits &benefits)
{
    if (incomeOwnerShown()) {
        m_host.setOwnerBenefits(benefits);
        return;
    }
    const int index = m_personRow - 1;
    if (index >= m_members.coApplicants.size())
        return;
    setBenefits(m_members.coApplicants[index], benefits);
    // The index is kept, not the person, so it holds only as long as the list keeps its order.
    m_benefitsPending.insert(index);
    m_host.householdChanged(true);
}

void HouseholdPage::showBenefits(const Benefits &b)
{
    // The former value is put back at the end, so a caller that is already loading stays so.
    const bool was = m_loading;
    m_loading = true;
    m_chkODSP->setEnabled(m_assistanceAllowed);
    m_chkOW->setEnabled(m_assistanceAllowed);
    m_lblIndiv->setEnabled(m_assistanceAllowed);
    m_chkODSP->setChecked(b.ODSP == 1);
    m_chkOW->setChecked(b.OW == 1);
    // The individual amount applies with either setting; with both off the field is closed and
    // blank whatever the record holds.
    const bool indiv = b.ODSP == 1 || b.OW == 1;
    m_txtIndiv->setEnabled(indiv);
    m_txtIndiv->setText(indiv ? b.Indiv : QString());
    m_cboOW->setEnabled(b.OW == 1);
    // An index of -1 leaves the list without a choice.
    m_cboOW->setCurrentIndex(b.OW == 1 ? b.OWType : -1);
    // Filling the field is not an entry by the user, so it must not be taken up by
    // txtIndiv_LostFocus.
    m_indivChanged = false;
    m_loading = was;
}

void HouseholdPage::chkODSP_Click(bool on)
{
    if (m_loading)
        return;
    Hide_Floaters();
    Benefits b = shownBenefits();
    b.ODSP = on ? 1 : 0;
    if (on) {
        // The two settings exclude each other: turning this one on turns OW off and resets its
        // type. chkOW_Click does the reverse.
        b.OW = 0;
        b.OWType = 0;
        b.Indiv = QStringLiteral("1");
    } else if (b.OW != 1) {
        b.Indiv = QStringLiteral("0");
    }
    setShownBenefits(b);
    showBenefits(b);
    if (on) {
        m_txtIndiv->setText(QStringLiteral("1"));
        m_txtIndiv->setFocus();
    }
}

void HouseholdPage::chkOW_Click(bool on)
{
    if (m_loading)
        return;
    Hide_Floaters();
    Benefits b = shownBenefits();
    b.OW = on ? 1 : 0;
    if (on) {
        b.ODSP = 0;
        // No type is chosen yet; cboOW_Click stores one when the user picks it.
        b.OWType = -1;
    }
    setShownBenefits(b);
    showBenefits(b);
    if (on) {
        m_txtIndiv->clear();
        m_cboOW->setFocus();
    }
}

void HouseholdPage::cboOW_Click(int index)
{
    if (m_loading)
        return;
    Benefits b = shownBenefits();
    b.OWType = index;
    // Only the owner's amount restarts at 1 when a type is picked; a co-applicant keeps the amount
    // already recorded.
    if (incomeOwnerShown()) {
        b.Indiv = b.OW == 1 ? QStringLiteral("1") : QString();
        m_txtIndiv->setText(b.Indiv);
        if (b.OW == 1)
            m_txtIndiv->setFocus();
    }
    setShownBenefits(b);
}

void HouseholdPage::txtIndiv_LostFocus()
{
    if (!m_indivChanged || m_loading)
        return;
    // Cleared before storing, so the same text is taken once even when both the lost focus and
    // Copy_DetailInfo call this.
    m_indivChanged = false;
    Benefits b = shownBenefits();
    b.Indiv = m_txtIndiv->text().trimmed();
    setShownBenefits(b);
}

}

namespace household {

void HouseholdPage::setSocialAssistanceAllowed(bool allowed)
{
    // Set first, because showBenefits reads it to open or close the boxes.
    m_assistanceAllowed = allowed;
    if (!allowed) {
        Benefits b = m_host.ownerBenefits();
        // Settings that are already off are not handed to the host again.
        if (b.ODSP != 0 || b.OW != 0) {
            b.ODSP = 0;
            b.OW = 0;
            b.Indiv = QStringLiteral("0");
            m_host.setOwnerBenefits(b);
        }
    }
    if (m_category == catIncome)
        showBenefits(shownBenefits());
}

}
