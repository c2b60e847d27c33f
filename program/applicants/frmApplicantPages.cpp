// What the Detail Info and Offers pages supply to the rest of the screen. Those
// pages come later; until then these keep the screen's state as they will.
#include "program/applicants/frmApplicant.h"

#include "program/applicants/ApplicantStore.h"
#include "program/household/HouseholdStore.h"

#include "common/Messengers.h"

namespace applicants {

void frmApplicant::Hide_Floaters() {}

void frmApplicant::Setup_DetailGrids()
{
    m_intPersonRow = 0;
}

void frmApplicant::Copy_DetailInfo(int) {}

bool frmApplicant::Save_DetailInfo(int, qint32)
{
    m_bolDetailChanged = false;
    return true;
}

bool frmApplicant::Save_OfferInfo()
{
    m_bolOfferChanged = false;
    return true;
}

void frmApplicant::Get_Offers(qint32 applicantId)
{
    m_offers.clear();
    m_storedOffers.clear();
    fillOfferGrid();
    m_bolHasOffers = false;
    if (!m_context.connection || applicantId == 0)
        return;
    if (!readOffers(*m_context.connection, applicantId, &m_offers)
        || !readStoredOffers(*m_context.connection, applicantId, &m_storedOffers)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmApplicant.Get_Offers"));
        return;
    }
    m_bolHasOffers = !m_offers.isEmpty();
    fillOfferGrid();
    // The stored count is raised to the offers the applicant holds, never lowered here.
    if (m_udtApplicant.ID == applicantId && m_udtApplicant.OffersMade < m_offers.size()) {
        if (offerRows::storeCount(*m_context.connection, applicantId))
            m_udtApplicant.OffersMade = static_cast<qint32>(m_offers.size());
        else
            ErrorADO(*m_context.connection, QStringLiteral("frmApplicant.Get_Offers"));
    }
}

void frmApplicant::Get_Income(qint32 contactId)
{
    m_arrIncome.clear();
    if (m_context.connection && contactId != 0 && !m_rsIncomeField.isEmpty())
        household::Get_Income(*m_context.connection, m_rsIncomeField, contactId, m_udtApplicant.ID, m_arrIncome);
}

}
