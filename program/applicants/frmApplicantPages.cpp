// What the Offers page supplies to the rest of the screen.
#include "program/applicants/frmApplicant.h"

#include "program/applicants/ApplicantStore.h"

#include "common/Messengers.h"

namespace applicants {

void frmApplicant::Get_Offers(qint32 applicantId)
{
    m_offers.clear();
    m_storedOffers.clear();
    clearNewOffer();
    m_storedOffersChanged = false;
    m_bolOfferChanged = false;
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


}
