// The Detail Info page: the household page, told about the applicant as its owner.
#include "program/applicants/frmApplicant.h"

#include "program/applicants/ApplicantScreenRules.h"
#include "program/household/ui/HouseholdPage.h"

#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "common/OptionLists.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"

#include <QLineEdit>

namespace applicants {

namespace {

// Supplies the household page with its captions and owner rows, and joins that page to the
// applicant form that owns the household. buildHouseholdPage hands the form itself to the page,
// and the owner methods read and write m_udtApplicant, the record shared with the other tabs.
// Edits to it end in markChanged, while the page's own pending changes are tracked in
// m_bolDetailChanged. Hide_Floaters and incomeTotals use m_household without a check, so the page
// must be built before either is called.
household::PageDescription applicantHousehold()
{
    using household::CategoryText;
    household::PageDescription d;
    d.location = QStringLiteral("frmApplicant");
    // Applicant and Income carry a title alone, with the other texts empty. References and
    // Emergency Contacts have texts for a new entry and for deletion but leave the finder text
    // empty.
    d.categories = {CategoryText{QStringLiteral("Applicant"), {}, {}, {}, {}},
                    CategoryText{QStringLiteral("Co-Applicants"), QStringLiteral("(New Co-Applicant)"),
                                 QStringLiteral("Co-Applicant Finder"), QStringLiteral("Delete Co-Applicant"),
                                 QStringLiteral("Co-Applicant")},
                    CategoryText{QStringLiteral("Dependants"), QStringLiteral("(New Dependant)"),
                                 QStringLiteral("Dependant Finder"), QStringLiteral("Delete Dependant"),
                                 QStringLiteral("Dependant")},
                    CategoryText{QStringLiteral("References"), QStringLiteral("(New Reference)"), {},
                                 QStringLiteral("Delete Reference"), QStringLiteral("Reference")},
                    CategoryText{QStringLiteral("Income"), {}, {}, {}, {}},
                    CategoryText{QStringLiteral("Emergency Contacts"), QStringLiteral("(New Emergency Contact)"), {},
                                 QStringLiteral("Delete Emergency Contact"), QStringLiteral("Emergency Contact")}};
    // The names, salutation and marital status are edited on the General page.
    d.ownerRows = household::ownerRows({household::ownerLastName, household::ownerFirstName, household::ownerMiddleName,
                                        household::ownerSalutation, household::ownerMarital});
    d.allCaption = QStringLiteral("All Applicants");
    d.invalidDateTitle = texts::InvalidDateTitle;
    d.invalidDateText = texts::invalidDate();
    d.invalidAmountTitle = texts::InvalidInputTitle;
    return d;
}

}

QWidget *frmApplicant::buildHouseholdPage()
{
    m_household = new household::HouseholdPage(applicantHousehold(), *this, m_sstApplicant);
    m_household->setObjectName(QStringLiteral("pgDetailInfo"));
    return m_household;
}

void frmApplicant::Hide_Floaters()
{
    m_household->Hide_Floaters();
}

qint32 frmApplicant::ownerId() const
{
    return m_udtApplicant.ID;
}

QDate frmApplicant::wantedMoveIn() const
{
    return m_udtApplicant.WL_MoveIn;
}

void frmApplicant::setOwnerValue(int row, const QVariant &value)
{
    ApplicantInfo &a = m_udtApplicant;
    // A false result ends the call here, so the form is not marked as changed and the General page
    // is not refreshed.
    if (!household::setOwnerFieldValue(a, row, value))
        return;
    // The General page shows the same date of birth and SIN.
    if (row == household::ownerDOB || row == household::ownerSIN) {
        // The loading flag is raised while the General page box is refilled. Its earlier value is
        // then put back instead of false, so a call that arrives in the middle of a load does not
        // end the loading state early.
        const bool was = m_bolLoading;
        m_bolLoading = true;
        if (row == household::ownerDOB)
            m_eqeDOB->setText(Display_Date(QVariant(a.DOB), m_context.dateFormat));
        else
            m_mebSIN->setText(a.SIN);
        m_bolLoading = was;
    }
    markChanged();
}

void frmApplicant::setOwnerBenefits(const household::Benefits &b)
{
    household::setBenefits(m_udtApplicant, b);
    // The benefits are stored during a load as well, but they count as a user change only outside
    // one.
    if (!m_bolLoading)
        markChanged();
}

bool frmApplicant::saveOwner()
{
    return qvbSave_Click();
}

void frmApplicant::householdChanged(bool pending)
{
    // Passing false clears the flag and leaves the Save button as it is, since that button serves
    // the whole form and not just this page.
    m_bolDetailChanged = pending;
    if (pending)
        m_qvbSave->setEnabled(true);
}

household::IncomeTotalTexts frmApplicant::incomeTotals(bool ownerShown, qint32 contactId)
{
    // Whether there are dependants is taken from the page's current member list, while the
    // application date comes from the applicant record.
    return storedIncomeTotals(m_udtApplicant.AppDate, !m_household->members().dependants.isEmpty(), ownerShown, contactId,
                              QStringLiteral("frmApplicant"));
}

}
