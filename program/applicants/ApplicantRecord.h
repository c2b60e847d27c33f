#pragma once

#include "program/household/HouseholdRecords.h"
#include "platform/types/Currency.h"

#include <QDate>
#include <QString>
#include <QTime>

// The applicant screen's record of the applicant shown: the Applicant row with its person's
// Contact and Address columns. ID, Contact_ID and Address_ID are 0 while not stored.
namespace applicants {

enum ApplicantStatus { Applied = 0, Rented = 1, Cancelled = 2, Rejected = 3, Refusal = 4, Arrears = 5, Inactive = 6 };

// The system's empty date (12/31/1899).
QDate noDate();

// Declared lengths of the text columns; entry widgets are limited to them and a longer text
// is refused by the save, never cut.
namespace widths {
constexpr int AppNumber = 20;
constexpr int AccpacID = 20;
constexpr int Notes = 200;
constexpr int BkBranch = 20;
constexpr int BkAccount = 50;
constexpr int BkAccOwner = 50;
constexpr int WaitList = 50;        // WL_Municipality, WL_Property, WL_UnitType
using household::widths::Name;
using household::widths::Phone;
using household::widths::SIN;
using household::widths::Indiv;
using household::widths::Login;
constexpr int Street = 60;
constexpr int PostalCode = 10;
}

struct ApplicantInfo
{
    qint32 ID = 0;
    QString AppNumber;
    QDate AppDate;                  // null: cleared; noDate(): none
    QTime AppTime;                  // only the time of day counts; invalid: none
    QString AccpacID;
    qint32 Contact_ID = 0;
    qint32 Status = Applied;
    QDate StatusChange;
    qint32 MarketRent = 0;          // flags hold 1 or 0
    qint32 OffersMade = 0;
    QString Notes;
    qint32 Modified = 0;
    qint32 Supportive = 0;
    qint32 Accessible = 0;
    qint32 Pets = 0;
    qint32 Parking = 0;
    qint32 Citizen = 0;
    QString DriversLic;
    QString VehModel;
    QString VehColour;
    QString VehLicence;
    qint32 Veh_Province_ID = 0;
    qint32 Bank_ID = 0;
    QString BkBranch;
    QString BkAccount;
    QString BkAccOwner;
    Currency OpenBal;
    QString WL_Municipality;        // option IDs joined by ","; "0" all
    QString WL_Property;
    QString WL_UnitType;
    qint32 WL_Priority = 0;         // -1 none, 0 Special, 1 Transfer, 2 Chronological
    qint32 WL_Floor = 0;
    QDate WL_MoveIn;
    qint32 ClientType_ID = 0;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    qint32 Salutation_ID = 0;
    qint32 MaritalStatus_ID = 0;
    qint32 Address_ID = 0;
    QString Phone1;
    QString Phone2;
    QString Email;
    QDate DOB;                      // null: cleared (shown empty); noDate(): none
    qint32 Gender = 0;
    QString SIN;
    qint32 Pref_Language_ID = 0;
    qint32 Spok_Language_ID = 0;
    qint32 Writ_Language_ID = 0;
    QString Occupation;
    QString Employer;
    QString EmpPhone;
    QString EmpContact;
    QString Street1;
    QString Street2;
    qint32 City_ID = 0;
    qint32 Province_ID = 0;
    QString PostalCode;
    qint32 Country_ID = 0;
    qint32 ODSP = 0;
    qint32 OW = 0;
    qint32 OWType = 0;              // -1 none
    QString Indiv;
    qint32 RentCalculation = 0;
};

// "LastName, FirstName MiddleName", the caption over the pages.
QString applicantCaption(const ApplicantInfo &info);

}
