// The Detail Info page: the household page, told about the applicant as its owner.
#include "program/applicants/frmApplicant.h"

#include "program/applicants/ApplicantScreenRules.h"
#include "program/household/ui/HouseholdPage.h"
#include "program/rules/ProposedRent.h"

#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "common/OptionLists.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"

#include <QLineEdit>

namespace applicants {

namespace {

using household::DetailRow;
using household::RowKind;

enum OwnerRow { rowLastName, rowFirstName, rowMiddleName, rowSalutation, rowMarital, rowClientType, rowRentCalculation,
                rowGender, rowDOB, rowSIN, rowPreferred, rowSpoken, rowWritten, rowOccupation, rowEmployer, rowEmpPhone,
                rowEmpContact, rowDriversLic, rowVehModel, rowVehColour, rowVehLicence, rowVehProvince };

household::PageDescription applicantHousehold()
{
    using household::CategoryText;
    const int name = household::widths::Name;
    household::PageDescription d;
    d.location = QStringLiteral("frmApplicant");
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
    d.ownerRows = {
        {QStringLiteral("Last Name"), RowKind::Text, -1, 0, true},
        {QStringLiteral("First Name"), RowKind::Text, -1, 0, true},
        {QStringLiteral("Middle Name"), RowKind::Text, -1, 0, true},
        {QStringLiteral("Salutation"), RowKind::Option, optSalutation, 0, true},
        {QStringLiteral("Marital Status"), RowKind::Option, optMaritalStatus, 0, true},
        {QStringLiteral("Client Type"), RowKind::Option, optClientType},
        {QStringLiteral("Rent Calculation"), RowKind::RentCalculation},
        {QStringLiteral("Gender"), RowKind::Gender},
        {QStringLiteral("Date of Birth"), RowKind::Date},
        {QStringLiteral("SIN"), RowKind::SIN},
        {QStringLiteral("Language Preferred"), RowKind::Option, optLanguage},
        {QStringLiteral("Language Spoken"), RowKind::Option, optLanguage},
        {QStringLiteral("Language Written"), RowKind::Option, optLanguage},
        {QStringLiteral("Occupation"), RowKind::Text, -1, name},
        {QStringLiteral("Employer"), RowKind::Text, -1, name},
        {QStringLiteral("Employer Phone"), RowKind::Phone},
        {QStringLiteral("Employer Contact"), RowKind::Text, -1, name},
        {QStringLiteral("Drivers Licence"), RowKind::Text, -1, name},
        {QStringLiteral("Vehicle Make/Model"), RowKind::Text, -1, name},
        {QStringLiteral("Vehicle Colour"), RowKind::Text, -1, name},
        {QStringLiteral("Vehicle Licence"), RowKind::Code, -1, name},
        {QStringLiteral("Vehicle Province"), RowKind::Option, optProvince}};
    d.allCaption = QStringLiteral("All Applicants");
    d.invalidDateTitle = texts::InvalidDateTitle;
    d.invalidDateText = texts::invalidDate();
    d.invalidAmountTitle = texts::InvalidInputTitle;
    d.invalidAmountText = texts::invalidAmount();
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

data::Connection *frmApplicant::connection() const
{
    return m_context.connection;
}

QString frmApplicant::login() const
{
    return m_context.login;
}

int frmApplicant::dateFormat() const
{
    return m_context.dateFormat;
}

QVariant frmApplicant::optionStyle() const
{
    return m_context.gOption;
}

qint32 frmApplicant::ownerId() const
{
    return m_udtApplicant.ID;
}

qint32 frmApplicant::ownerContactId() const
{
    return m_udtApplicant.Contact_ID;
}

QString frmApplicant::ownerName() const
{
    return m_udtApplicant.FirstName + QLatin1Char(' ') + m_udtApplicant.LastName;
}

QDate frmApplicant::wantedMoveIn() const
{
    return m_udtApplicant.WL_MoveIn;
}

QVariant frmApplicant::ownerValue(int row) const
{
    const ApplicantInfo &a = m_udtApplicant;
    switch (row) {
    case rowLastName: return a.LastName;
    case rowFirstName: return a.FirstName;
    case rowMiddleName: return a.MiddleName;
    case rowSalutation: return a.Salutation_ID;
    case rowMarital: return a.MaritalStatus_ID;
    case rowClientType: return a.ClientType_ID;
    case rowRentCalculation: return a.RentCalculation;
    case rowGender: return a.Gender;
    case rowDOB: return a.DOB;
    case rowSIN: return a.SIN;
    case rowPreferred: return a.Pref_Language_ID;
    case rowSpoken: return a.Spok_Language_ID;
    case rowWritten: return a.Writ_Language_ID;
    case rowOccupation: return a.Occupation;
    case rowEmployer: return a.Employer;
    case rowEmpPhone: return a.EmpPhone;
    case rowEmpContact: return a.EmpContact;
    case rowDriversLic: return a.DriversLic;
    case rowVehModel: return a.VehModel;
    case rowVehColour: return a.VehColour;
    case rowVehLicence: return a.VehLicence;
    case rowVehProvince: return a.Veh_Province_ID;
    default: return {};
    }
}

void frmApplicant::setOwnerValue(int row, const QVariant &value)
{
    ApplicantInfo &a = m_udtApplicant;
    switch (row) {
    case rowClientType: a.ClientType_ID = value.toInt(); break;
    case rowRentCalculation: a.RentCalculation = value.toInt(); break;
    case rowGender: a.Gender = value.toInt(); break;
    case rowDOB: {
        a.DOB = value.toDate();
        // The General page shows the same date.
        const bool was = m_bolLoading;
        m_bolLoading = true;
        m_eqeDOB->setText(Display_Date(QVariant(a.DOB), m_context.dateFormat));
        m_bolLoading = was;
        break;
    }
    case rowSIN: {
        a.SIN = value.toString();
        const bool was = m_bolLoading;
        m_bolLoading = true;
        m_mebSIN->setText(a.SIN);
        m_bolLoading = was;
        break;
    }
    case rowPreferred: a.Pref_Language_ID = value.toInt(); break;
    case rowSpoken: a.Spok_Language_ID = value.toInt(); break;
    case rowWritten: a.Writ_Language_ID = value.toInt(); break;
    case rowOccupation: a.Occupation = value.toString(); break;
    case rowEmployer: a.Employer = value.toString(); break;
    case rowEmpPhone: a.EmpPhone = value.toString(); break;
    case rowEmpContact: a.EmpContact = value.toString(); break;
    case rowDriversLic: a.DriversLic = value.toString(); break;
    case rowVehModel: a.VehModel = value.toString(); break;
    case rowVehColour: a.VehColour = value.toString(); break;
    case rowVehLicence: a.VehLicence = value.toString(); break;
    case rowVehProvince: a.Veh_Province_ID = value.toInt(); break;
    default: return;
    }
    markChanged();
}

household::Benefits frmApplicant::ownerBenefits() const
{
    return {m_udtApplicant.ODSP, m_udtApplicant.OW, m_udtApplicant.OWType, m_udtApplicant.Indiv};
}

void frmApplicant::setOwnerBenefits(const household::Benefits &b)
{
    m_udtApplicant.ODSP = b.ODSP;
    m_udtApplicant.OW = b.OW;
    m_udtApplicant.OWType = b.OWType;
    m_udtApplicant.Indiv = b.Indiv;
    if (!m_bolLoading)
        markChanged();
}

bool frmApplicant::saveOwner()
{
    return qvbSave_Click();
}

void frmApplicant::householdChanged(bool pending)
{
    m_bolDetailChanged = pending;
    if (pending)
        m_qvbSave->setEnabled(true);
}

household::IncomeTotalTexts frmApplicant::incomeTotals(bool ownerShown, qint32 contactId)
{
    household::IncomeTotalTexts shown{incomeTotalText(Currency()), incomeTotalText(Currency())};
    if (!m_context.connection || m_udtApplicant.ID == 0)
        return shown;
    Household counted;
    if (!readHousehold(*m_context.connection, m_udtApplicant.ID, m_udtApplicant.Contact_ID, true, &counted)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmApplicant.Calculate_IncomeTotals"));
        return shown;
    }
    int selected = -1;
    if (!ownerShown) {
        // A member who no longer counts towards the household has no total of their own.
        selected = static_cast<int>(counted.members.size());
        for (int i = 0; i < counted.members.size(); ++i) {
            if (counted.members[i].contactId == contactId)
                selected = i;
        }
    }
    IncomeTotalsArgs args;
    args.referenceDate = m_udtApplicant.AppDate;
    args.applicantDeductible = m_context.rentScales.deductibles.contains(m_udtApplicant.MaritalStatus_ID);
    args.hasDependants = !m_household->members().dependants.isEmpty();
    const IncomeTotals totals = ::incomeTotals(counted, selected, args, m_context.rentOptions, QDate::currentDate());
    if (totals.failed) {
        ErrorMessenger(6, QStringLiteral("Overflow"), QStringLiteral("frmApplicant.Calculate_IncomeTotals"));
        return shown;
    }
    return {incomeTotalText(totals.individual), incomeTotalText(totals.all)};
}

qint32 frmApplicant::findContact(QWidget *parent)
{
    return m_context.findContact ? m_context.findContact(parent) : -1;
}

}
