#pragma once

#include "program/rules/CustomerExport.h"

#include "common/ProratedRent.h"

#include "platform/types/Currency.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace accounting { class xapiSession; }
namespace data { class Connection; class Recordset; }

// Turning an applicant who accepted an offer into a tenant: one service for the applicant
// screen and the Offers screen. Every database write runs in one transaction; the accounting
// customer is created after the commit.
namespace applicants {

constexpr int TenantNumberWidth = 20;

// The company options acceptance reads (P_RentPay, C_OpenBal, P_OpenBal, G_AccMethod) and
// those the customer export needs.
struct AcceptanceSettings
{
    qint32 rentPaymentType = 0;
    qint32 openBalanceChargeType = 0;
    qint32 openingRentPaymentType = 0;
    qint32 accMethod = 0;           // 0 accrual, 1 cash
    CustomerDefaults customer;

    static AcceptanceSettings fromDefaults(const data::Recordset &defaults);
};

struct AcceptanceContext
{
    data::Connection *connection = nullptr;
    accounting::xapiSession *session = nullptr;
    QString login;
    AcceptanceSettings settings;
    QDate today;
};

// What the screen shows of the offer, for the confirmation.
struct AcceptanceRequest
{
    qint32 offerId = 0;
    QString firstName;
    QString lastName;
    QString accpacId;               // the applicant's mapped customer number
    QString property;               // number (applicant screen) or name (Offers screen)
    QString unit;
    std::optional<Currency> proposedRent;   // the Offers screen adds the proposed rent line
    QString location;               // "frmApplicant.Accept_Offer" or "frmOffer.qvbAccept_Click"
};

enum class AcceptStatus {
    Accepted,
    NotConfirmed,       // No to the confirmation
    NumberRefused,      // "Invalid Input - Offer Cancelled" shown
    Refused,            // a rule refused the acceptance; its box is shown and nothing is written
    Failed              // a write failed; reported, rolled back
};

struct AcceptOutcome
{
    AcceptStatus status = AcceptStatus::Failed;
    qint32 tenantId = 0;
    qint32 unitId = 0;
    QString tenantNumber;
    bool current = false;           // the tenancy starts today or earlier
    bool exported = false;          // the tenant is marked exported
};

// The tenant number: the applicant's mapped customer number, else the automatic number,
// else asked for. Every source is checked: not blank, at most 20 characters, unused. A
// refusal shows "Invalid Input - Offer Cancelled" and gives nothing.
std::optional<QString> chooseTenantNumber(data::Connection &connection, const QString &accpacId);

// The whole acceptance: the confirmation, the tenant number, then acceptOffer.
AcceptOutcome Accept_Offer(AcceptanceContext &context, const AcceptanceRequest &request);

// The writes of the acceptance, without questions: the offer Accepted and the applicant's other
// open offers Declined (their units freed when nothing else holds them), the applicant Rented,
// the unit Occupied, the tenant, its tenancy (Current when the move-in has come, else Future),
// the rent schedule, the opening balance and, under the accrual method, the opening documents
// marked for transfer; one transaction. Afterwards the accounting customer is created unless
// the tenant number is the applicant's mapped customer number (then marked exported at once).
// Refusals show their box.
AcceptOutcome acceptOffer(AcceptanceContext &context, qint32 offerId, const QString &tenantNumber,
                          const QString &location);

// The rent schedule of a new tenancy: one row from a first of the month, else a prorated row
// to the month's end and a full row from the first of the next month.
struct ScheduleRow
{
    Currency rent;
    QDate start;
    QDate end;                      // null: open
    std::optional<Currency> proratedFrom = std::nullopt; // a first month: the monthly rent it comes from
};

// Nothing when the start is no real date or the company has no prorating factor for its day.
std::optional<QVector<ScheduleRow>> rentSchedule(const ProratedTable &table, const QDate &start, Currency rent);

}
