// The Details page: the household page, told about the tenant as its owner. The household
// is read and written under the tenancy's applicant.
#include "program/tenants/frmTenant.h"

#include "program/household/ui/HouseholdPage.h"
#include "program/properties/PropertyRules.h"
#include "program/tenants/TenantHouseholdRules.h"
#include "program/tenants/TenantScreenRules.h"

#include "platform/ui/CommandButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QTabWidget>

namespace tenants {

namespace {

// Hosts the shared household page inside the tenant screen and answers what that page asks about
// its owner. The page's wording and owner rows are set when it is built; after that, members are
// loaded, copied and saved through m_household, with Applicant_ID as the key. Calls also come back
// from the page, because the form hands itself over as the owner: edited owner fields land in
// m_Tenant, and householdChanged keeps m_blnDetailChanged in step. buildHouseholdPage has to run
// first, since loading and saving work directly on m_household.
household::PageDescription tenantHousehold()
{
    using household::CategoryText;
    household::PageDescription d;
    d.location = QStringLiteral("frmTenant");
    d.categories = {CategoryText{QStringLiteral("Tenant"), {}, {}, {}, {}},
                    CategoryText{QStringLiteral("Co-Tenants"), QStringLiteral("(New Co-Tenant)"),
                                 QStringLiteral("Co-Tenant Finder"), QStringLiteral("Delete Co-Tenant"),
                                 QStringLiteral("Co-Tenant")},
                    CategoryText{QStringLiteral("Dependants"), QStringLiteral("(New Dependant)"),
                                 QStringLiteral("Dependant Finder"), QStringLiteral("Delete Dependant"),
                                 QStringLiteral("Dependant")},
                    CategoryText{QStringLiteral("References"), QStringLiteral("(New Reference)"), {},
                                 QStringLiteral("Delete Reference"), QStringLiteral("Reference")},
                    CategoryText{QStringLiteral("Income"), {}, {}, {}, {}},
                    CategoryText{QStringLiteral("Emergency Contacts"), QStringLiteral("(New Emergency Contact)"), {},
                                 QStringLiteral("Delete Emergency Contact"), QStringLiteral("Emergency Contact")}};
    // The names are edited on the General page.
    d.ownerRows =
        household::ownerRows({household::ownerLastName, household::ownerFirstName, household::ownerMiddleName});
    d.allCaption = QStringLiteral("All Tenants");
    d.invalidDateTitle = texts::InvalidDateTitle;
    d.invalidDateText = texts::invalidDate();
    d.invalidAmountTitle = properties::texts::InvalidInputTitle;
    d.moveOutTitle = QStringLiteral("Confirm Move Out");
    return d;
}

}

QWidget *frmTenant::buildHouseholdPage()
{
    // buildWindow creates m_sstTenant before it asks for this page, so the pointer handed over
    // here is already set.
    m_household = new household::HouseholdPage(tenantHousehold(), *this, m_sstTenant);
    m_household->setObjectName(QStringLiteral("pgDetails"));
    return m_household;
}

void frmTenant::loadHousehold()
{
    // Members come first, because Display_Occupants reads them back from the page. Only
    // IsMarketRent 1 turns social assistance off; 0 or any other value leaves it allowed.
    m_household->loadMembers(m_Tenant.Applicant_ID);
    m_household->setSocialAssistanceAllowed(m_Tenant.IsMarketRent != 1);
    Display_Occupants();
}

void frmTenant::clearHousehold()
{
    // Before the page is built there is nothing to clear, and the call does nothing.
    if (m_household)
        m_household->clear();
}

// The people living in the home as loaded with the tenancy; later edits show at the next load.
void frmTenant::Display_Occupants()
{
    // Joins the tenant's own name from m_Tenant with the members held by the page, so both must be
    // loaded by now.
    const QStringList names = household::occupantNames(m_Tenant.FirstName, m_Tenant.LastName, m_household->members());
    m_lvwOccupants->clear();
    m_lvwOccupants->addItems(names);
    m_lblOccupants->setText(occupantsCaption(names));
}

bool frmTenant::copyHousehold()
{
    return m_household->Copy_DetailInfo();
}

bool frmTenant::saveHousehold()
{
    // The page is asked for open changes after the save, whether or not it succeeded, so changes
    // left behind by a failed save keep the flag set.
    const bool ok = m_household->Save_DetailInfo();
    m_blnDetailChanged = m_household->hasChanges();
    return ok;
}

void frmTenant::Show_PreviousCoTenants()
{
    // Works as a toggle: the present state is read and its opposite requested. Without a Tenant_ID
    // above 0 nothing happens.
    if (m_Tenant.Tenant_ID > 0)
        m_household->showPreviousMembers(household::catCoApplicants, !m_household->previousShown(household::catCoApplicants));
}

void frmTenant::Show_PreviousDependants()
{
    if (m_Tenant.Tenant_ID > 0)
        m_household->showPreviousMembers(household::catDependants, !m_household->previousShown(household::catDependants));
}

qint32 frmTenant::ownerId() const
{
    return m_Tenant.Applicant_ID;
}

QDate frmTenant::wantedMoveIn() const
{
    return m_Tenant.MoveIn;
}

void frmTenant::setOwnerValue(int row, const QVariant &value)
{
    // A refused value ends here, so the tenancy is not marked as changed.
    if (!household::setOwnerFieldValue(m_Tenant, row, value))
        return;
    // The General page shows the employer's phone as the Work phone.
    if (row == household::ownerEmpPhone) {
        // m_blnLoading is held only inside this block; markChanged below runs with the earlier
        // value restored.
        const QScopedValueRollback<bool> loading(m_blnLoading, true);
        m_mebPhone[2]->setText(m_Tenant.EmpPhone);
    }
    markChanged();
}

void frmTenant::setOwnerBenefits(const household::Benefits &b)
{
    household::setBenefits(m_Tenant, b);
    markChanged();
}

// A tenancy's household is stored with the tenancy; members wait for nothing else.
bool frmTenant::saveOwner()
{
    return m_Tenant.Applicant_ID != 0;
}

void frmTenant::householdChanged(bool pending)
{
    // Save is only ever switched on here. When nothing is pending the flag drops, but the button
    // stays as it is.
    m_blnDetailChanged = pending;
    if (pending)
        m_qvbSave->setEnabled(true);
}

household::IncomeTotalTexts frmTenant::incomeTotals(bool ownerShown, qint32 contactId)
{
    return storedIncomeTotals(m_Tenant.TenDate, !m_household->members().dependants.isEmpty(), ownerShown, contactId,
                              QStringLiteral("frmTenant"));
}

QString frmTenant::moveOutQuestion(const QString &memberName, const QDate &moveOut) const
{
    // The namespace is needed: this method has the same name and would hide the four-argument
    // function.
    return tenants::moveOutQuestion(memberName, m_Tenant.UnitNumber, m_Tenant.Name, moveOut);
}

}
