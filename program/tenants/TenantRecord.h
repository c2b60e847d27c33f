#pragma once

#include "program/household/HouseholdRecords.h"
#include "platform/types/Currency.h"

#include <QDate>
#include <QString>

namespace tenants {

enum TenantStatus { Current = 0, Past = 1, Notice = 2, Future = 3, Cancelled = 4 };

namespace widths {
using household::widths::Name;
using household::widths::Phone;
using household::widths::SIN;
using household::widths::Indiv;
constexpr int TenantNumber = 20;
constexpr int BkBranch = 20;
constexpr int BkAccount = 50;
constexpr int BkAccOwner = 50;
constexpr int Notes = 200;
constexpr int MODetail = 50;
}

// The shown tenancy: the tenant, the person of the applicant it came from, its unit and
// property. Dates read from a Null column hold the empty date.
struct TenantInfo
{
    qint32 Tenant_ID = 0;
    QString TenantNumber;
    qint32 Applicant_ID = 0;            // the household rows belong to it
    QString AppNumber;
    QString AccpacID;
    qint32 Contact_ID = 0;
    qint32 ClientType_ID = 0;
    qint32 Unit_ID = 0;
    QString UnitNumber;
    qint32 Property_ID = 0;
    QString Number;                     // the property's number
    QString Name;                       // the property's name
    QDate TenDate;
    qint32 Status = Current;
    QDate StatusChange;
    qint32 IsMarketRent = 0;            // 1 or 0
    Currency MarketRent;
    Currency Rent;
    Currency FirstRent;
    Currency LastRent;
    QDate MoveIn;
    QDate MoveOut;
    qint32 MOReason = -1;               // list index of the move-out reason; -1 none
    QString MODetail;
    QString Notes;
    qint32 Bank_ID = 0;
    QString BkBranch;
    QString BkAccount;
    QString BkAccOwner;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    qint32 Salutation_ID = 0;
    qint32 MaritalStatus_ID = 0;
    qint32 Address_ID = 0;
    QString Phone1;
    QString Phone2;
    QString Email;
    QDate DOB;
    qint32 Gender = 0;
    QString SIN;
    qint32 Pref_Language_ID = 0;
    qint32 Spok_Language_ID = 0;
    qint32 Writ_Language_ID = 0;
    QString Occupation;
    QString Employer;
    QString EmpPhone;
    QString EmpContact;
    qint32 ODSP = 0;
    qint32 OW = 0;
    qint32 OWType = -1;                 // list index in "Single + Dependants", "All Others"; -1 none
    QString Indiv;
    qint32 RentCalculation = 0;
    QString DriversLic;
    QString VehModel;
    QString VehColour;
    QString VehLicence;
    qint32 Veh_Province_ID = 0;
    bool Exported = false;
};

// A node of the tenant tree: a property ('P'), a unit ('U') or a tenancy ('T').
struct TenantTreeKey
{
    QChar kind;
    qint32 id = 0;                      // property, unit or tenant ID
    qint32 unitId = 0;                  // tenancies only

    QString text() const;               // "P12", "U7", "T5,U7"
    static TenantTreeKey parse(const QString &key);
    bool isTenancy() const { return kind == QLatin1Char('T'); }
};

// One row of the tenancy nodes.
struct TenancyNode
{
    qint32 tenantId = 0;
    qint32 unitId = 0;
    qint32 propertyId = 0;
    qint32 status = Current;
    QString tenantNumber;
    QString lastName;
    QString firstName;
};

}
