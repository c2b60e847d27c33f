#pragma once

#include "platform/types/Currency.h"

#include <QDate>
#include <QString>
#include <QVector>

// The household of an applicant as the applicant and tenant screens hold it: co-applicants,
// dependants, references, emergency contacts and the incomes of one person. A list without
// rows is an empty vector; ID 0 in an element means its row is not stored yet.
namespace household {

// The system's empty date, which the loaders give for a Null date column.
QDate noDate();

// Declared lengths of the text columns: entry widgets are limited to them and a longer
// text is refused by the writers, never cut.
namespace widths {
constexpr int Name = 50;            // LastName, FirstName, MiddleName, Email, Occupation, ...
constexpr int Phone = 20;           // Phone1, Phone2, Phone, EmpPhone
constexpr int SIN = 15;
constexpr int Indiv = 20;
constexpr int Comment = 50;
constexpr int Login = 20;           // EnteredBy, MaintainedBy
}

struct CoApplicantInfo
{
    qint32 ID = 0;                  // the CoApplicant link row
    qint32 Applicant_ID = 0;
    qint32 Contact_ID = 0;          // the person's Contact row; 0 while not stored
    qint32 Relationship_ID = 0;
    qint32 Salutation_ID = 0;
    qint32 MaritalStatus_ID = 0;
    QString LastName;
    QString FirstName;
    QString Phone1;
    QString Email;
    qint32 Gender = 0;              // 0 not given, 1 male, 2 female
    QDate DOB;
    QString SIN;
    QDate MoveIn;
    QDate MoveOut;                  // the empty date while the member stays
    qint32 Pref_Language_ID = 0;
    QString Occupation;
    QString Employer;
    QString EmpPhone;
    QString EmpContact;
    QString VehModel;
    QString VehColour;
    QString VehLicence;
    qint32 Veh_Province_ID = 0;
    qint32 ODSP = 0;                // flags hold 1 or 0
    qint32 OW = 0;
    qint32 OWType = 0;              // -1 none chosen
    QString Indiv;
    qint32 RentCalculation = 0;
};

struct DependantInfo
{
    qint32 ID = 0;
    qint32 Applicant_ID = 0;
    qint32 Contact_ID = 0;
    qint32 Relationship_ID = 0;
    qint32 Salutation_ID = 0;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString Phone1;
    QString Email;
    qint32 Gender = 0;
    QDate DOB;
    QString SIN;
    qint32 Pref_Language_ID = 0;
    QDate MoveIn;
    QDate MoveOut;
};

struct ReferenceInfo
{
    qint32 ID = 0;
    qint32 Applicant_ID = 0;
    QString Name;
    QString Phone;
    QString Email;
    qint32 Checked = 0;
    QDate DateChecked;
    QString Comment;
};

struct EmergContactInfo
{
    qint32 ID = 0;
    qint32 Applicant_ID = 0;
    QString Name;
    qint32 Relationship_ID = 0;
    QString Phone1;
    QString Phone2;
    QString Comment;
};

struct IncomeInfo
{
    qint32 ID = 0;                  // 0 while the person has no amount stored for the field
    qint32 Contact_ID = 0;
    qint32 Applicant_ID = 0;
    qint32 IncomeField_ID = 0;
    QString FieldName;              // shown, not stored with the amount
    Currency IncomeData;
};

}
