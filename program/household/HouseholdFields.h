#pragma once

#include "program/household/HouseholdRecords.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <array>
#include <functional>

// What the household page shows and edits, apart from any widget: the categories, the rows
// of each member's details, reading and writing a row's value and the text a cell shows.
// The applicant and tenant screens describe their own page with a PageDescription.
namespace household {

enum Category : int { catOwner = 0, catCoApplicants = 1, catDependants = 2, catReferences = 3, catIncome = 4,
                      catEmergContacts = 5 };
constexpr int CategoryCount = 6;

// How a detail row is entered and shown.
enum class RowKind {
    None,             // shown only (edited elsewhere)
    Text,             // trimmed text
    Code,             // upper-case code text
    Date,             // a date in the company's date format
    Phone,            // "(###) ###-#### x####"
    SIN,              // "###-###-###"
    Option,           // an option list's active rows; the row's ID is stored
    RentCalculation,  // "Included", "Separate Rent", "Other Family", "Excluded"
    Gender,           // "Male", "Female"
    Checked,          // a ticked or empty box, toggled by a click or Space
    Amount,           // an income amount
};

struct DetailRow
{
    QString caption;
    RowKind kind = RowKind::Text;
    qint32 optionKind = -1;
    int maxLength = 0;
    bool readOnly = false;  // shown here, edited elsewhere on the screen
};

struct CategoryText
{
    QString option;         // "Co-Applicants"
    QString newMember;      // "(New Co-Applicant)"; empty where no member is added
    QString finderTip;      // "Co-Applicant Finder"; empty where no finder is offered
    QString deleteTitle;    // "Delete Co-Applicant"
    QString deleteNoun;     // "Co-Applicant"
};

// The rows of the owner's category (0), the same on every screen; each screen decides
// which of them it edits elsewhere.
enum OwnerRow : int { ownerLastName, ownerFirstName, ownerMiddleName, ownerSalutation, ownerMarital, ownerClientType,
                      ownerRentCalculation, ownerGender, ownerDOB, ownerSIN, ownerPreferred, ownerSpoken, ownerWritten,
                      ownerOccupation, ownerEmployer, ownerEmpPhone, ownerEmpContact, ownerDriversLic, ownerVehModel,
                      ownerVehColour, ownerVehLicence, ownerVehProvince };
// The owner's rows; the rows named in shownOnly are shown and not edited on the page.
QVector<DetailRow> ownerRows(const QVector<int> &shownOnly);

// A row's value of the owner's record (the applicant's or the tenant's, which share the
// person's fields).
template <typename T>
QVariant ownerFieldValue(const T &a, int row)
{
    switch (row) {
    case ownerLastName: return a.LastName;
    case ownerFirstName: return a.FirstName;
    case ownerMiddleName: return a.MiddleName;
    case ownerSalutation: return a.Salutation_ID;
    case ownerMarital: return a.MaritalStatus_ID;
    case ownerClientType: return a.ClientType_ID;
    case ownerRentCalculation: return a.RentCalculation;
    case ownerGender: return a.Gender;
    case ownerDOB: return a.DOB;
    case ownerSIN: return a.SIN;
    case ownerPreferred: return a.Pref_Language_ID;
    case ownerSpoken: return a.Spok_Language_ID;
    case ownerWritten: return a.Writ_Language_ID;
    case ownerOccupation: return a.Occupation;
    case ownerEmployer: return a.Employer;
    case ownerEmpPhone: return a.EmpPhone;
    case ownerEmpContact: return a.EmpContact;
    case ownerDriversLic: return a.DriversLic;
    case ownerVehModel: return a.VehModel;
    case ownerVehColour: return a.VehColour;
    case ownerVehLicence: return a.VehLicence;
    case ownerVehProvince: return a.Veh_Province_ID;
    default: return {};
    }
}

// Writes a row's value into the owner's record; false for the names, which the page never edits.
template <typename T>
bool setOwnerFieldValue(T &a, int row, const QVariant &value)
{
    switch (row) {
    case ownerSalutation: a.Salutation_ID = value.toInt(); break;
    case ownerMarital: a.MaritalStatus_ID = value.toInt(); break;
    case ownerClientType: a.ClientType_ID = value.toInt(); break;
    case ownerRentCalculation: a.RentCalculation = value.toInt(); break;
    case ownerGender: a.Gender = value.toInt(); break;
    case ownerDOB: a.DOB = value.toDate(); break;
    case ownerSIN: a.SIN = value.toString(); break;
    case ownerPreferred: a.Pref_Language_ID = value.toInt(); break;
    case ownerSpoken: a.Spok_Language_ID = value.toInt(); break;
    case ownerWritten: a.Writ_Language_ID = value.toInt(); break;
    case ownerOccupation: a.Occupation = value.toString(); break;
    case ownerEmployer: a.Employer = value.toString(); break;
    case ownerEmpPhone: a.EmpPhone = value.toString(); break;
    case ownerEmpContact: a.EmpContact = value.toString(); break;
    case ownerDriversLic: a.DriversLic = value.toString(); break;
    case ownerVehModel: a.VehModel = value.toString(); break;
    case ownerVehColour: a.VehColour = value.toString(); break;
    case ownerVehLicence: a.VehLicence = value.toString(); break;
    case ownerVehProvince: a.Veh_Province_ID = value.toInt(); break;
    default: return false;
    }
    return true;
}

// A screen's own words and rows for its household page.
struct PageDescription
{
    QString location;                               // "frmApplicant": error locations
    std::array<CategoryText, CategoryCount> categories;
    QVector<DetailRow> ownerRows;                   // the rows of category 0
    QString allCaption;                             // "All Applicants"
    QString invalidDateTitle;
    QString invalidDateText;
    QString invalidAmountTitle;
    QString moveOutTitle;                           // the move-out question's title; empty: never asked
};

// Rows of the member categories (1, 2, 3 and 5), the same on every screen.
const QVector<DetailRow> &memberRows(int category);

// The four member lists of one household.
struct Members
{
    QVector<CoApplicantInfo> coApplicants;
    QVector<DependantInfo> dependants;
    QVector<ReferenceInfo> references;
    QVector<EmergContactInfo> emergContacts;
};

// One person's social-assistance settings.
struct Benefits
{
    qint32 ODSP = 0;
    qint32 OW = 0;
    qint32 OWType = -1;
    QString Indiv;
};

bool isMemberCategory(int category);
// The Move Out row of a co-applicant or dependant; -1 for the other categories.
int moveOutRow(int category);
// The people living in the home: the owner, the members and the dependants marked " (d)".
QStringList occupantNames(const QString &ownerFirst, const QString &ownerLast, const Members &members);
int memberCount(const Members &members, int category);
qint32 memberKey(const Members &members, int category, int index);
// "First Last" for people, the Name of references and emergency contacts.
QString memberName(const Members &members, int category, int index);
// A row's value: qint32 for IDs, codes and flags, QDate for dates, QString for text.
QVariant memberValue(const Members &members, int category, int index, int row);
void setMemberValue(Members &members, int category, int index, int row, const QVariant &value);

// A new member's move-in date: the wanted date, or today when that lies before today.
QDate defaultMoveIn(const QDate &wanted, const QDate &today);
// Appends a new member with its defaults and gives its index; -1 for a category without members.
int appendMember(Members &members, int category, qint32 ownerId, const QDate &moveIn);

// A person's settings: a co-applicant's, or the applicant's or tenant's own.
template <typename T>
Benefits benefitsOf(const T &person)
{
    return {person.ODSP, person.OW, person.OWType, person.Indiv};
}
template <typename T>
void setBenefits(T &person, const Benefits &benefits)
{
    person.ODSP = benefits.ODSP;
    person.OW = benefits.OW;
    person.OWType = benefits.OWType;
    person.Indiv = benefits.Indiv;
}

// The fixed entries of a row that lists them, in order, and the stored code of entry i.
QStringList fixedEntries(RowKind kind);
qint32 codeOfEntry(RowKind kind, int entry);
int entryOfCode(RowKind kind, qint32 code);

// The text a detail cell shows for a value. optionText gives the text of an option row.
QString cellText(const DetailRow &row, const QVariant &value, int dateFormat,
                 const std::function<QString(qint32 kind, qint32 id)> &optionText);

}
