#pragma once

#include "program/tenants/TenantScreenRules.h"

#include "common/TenantRent.h"
#include "platform/types/Currency.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

class ProratedTable;

// The money side of a tenancy apart from its widgets: the rent schedule, the first and last
// month's rent, the payment plan, notices and what a status change writes. Reads nothing.
namespace tenants {

// One period of the rent schedule. A null start or end stands for a Null column; the empty
// date (12/31/1899) is "no date".
struct RentRow
{
    qint32 ID = 0;
    Currency Rent;
    QDate StartDate;
    QDate EndDate;
};

bool isNoDate(const QDate &date);
// The stored form of a date: the empty date for a null one, never Null.
QDate storedDate(const QDate &date);

// The position of the schedule period with the key, -1 when the schedule has none.
int rowOfPeriod(const QVector<RentRow> &rows, qint32 periodId);

// The first month's rent of a schedule starting on start: prorated by the start day and
// rounded to whole units. Nothing when the table's factor is Null.
std::optional<Currency> firstMonthRent(const ProratedTable &table, const QDate &start, Currency monthly);
// The last month's rent of a period ending on end, as computed; 0 without an end date. A
// period within one month counts its own days. Nothing when the table's factor is Null.
std::optional<Currency> lastMonthRent(const ProratedTable &table, const QDate &end, const QDate &start, Currency monthly);

// The schedule as periods of the rent definition.
QVector<tenancyrent::Period> periodsOf(const QVector<RentRow> &rows);

// How the schedule starts when the tenancy becomes current on date.
struct TenancyStart
{
    bool updateFirst = false;   // the first existing period is moved to start on date
    RentRow first;              // its new dates (updateFirst), with its ID and rent
    QVector<RentRow> added;     // periods to add, in order
    Currency monthly;           // the monthly rent the tenancy goes on at
    bool continued = false;     // the schedule had started: the tenancy goes on from date
};
// A schedule that has not started yet starts on date: its first period moves there and ends
// the day before the next one starts (open when none does). A schedule that has started goes
// on unchanged where a period covers date; otherwise a period is added from date at the
// amount in force the day before (the latest amount when none was), ending the day before a
// later period. An older amount never comes back and no second open period is made. An empty
// schedule gets one open period from the 1st, or a prorated period to the month's end and an
// open one from the next month.
TenancyStart tenancyStart(const QVector<RentRow> &rows, const QDate &date, Currency rent, const ProratedTable &table);

// The periods the market-rent switch re-prices, from the last up: open periods get the market
// rent; the first that ends today or later gets it too (prorated by the move-in day when the
// tenancy moved in after the 1st) and ends the walk; past periods stay. Nothing for an empty
// schedule.
struct Repriced
{
    int row = -1;
    Currency rent;
};
QVector<Repriced> marketRentWalk(const QVector<RentRow> &rows, Currency marketRent, const QDate &moveIn,
                                 const ProratedTable &table, const QDate &today);

// After a recalculation: the first month's rent follows a schedule that has not started,
// the last month's one whose last period ends in a later month than today's.
bool firstRentFollowsRecalculation(const RentRow &first, const QDate &today);
bool lastRentFollowsRecalculation(const RentRow &last, const QDate &today);

// A typed schedule amount or date: nothing for text that is not one. Group separators and the
// currency sign are allowed; an empty date is no date.
std::optional<Currency> typedAmount(const QString &text);
std::optional<QDate> typedDate(const QString &text, int dateFormat);

// One row of the payment plan.
struct PaymentRow
{
    qint32 ID = 0;
    qint32 PaymentType_ID = 0;
    qint32 DueDay = 0;
    Currency Amount;
    qint32 PayDay = 0;
    QDate StartDate;
    QDate EndDate;
};

// The company's automatic payment types: post-dated cheques and pre-authorised payments.
struct AutomaticTypes
{
    qint32 pdc = 0;
    qint32 pap = 0;
    bool isAutomatic(qint32 paymentTypeId) const
    {
        return paymentTypeId != 0 && (paymentTypeId == pdc || paymentTypeId == pap);
    }
};
// The row with another type: a type that is not automatic carries no amount, pay day or period.
PaymentRow withPaymentType(PaymentRow row, qint32 paymentTypeId, const AutomaticTypes &types);

// One notice served on the tenancy.
struct NoticeInfo
{
    qint32 ID = 0;
    qint32 Tenant_ID = 0;
    qint32 Unit_ID = 0;
    qint32 NoticeType_ID = 0;
    QDate DateGiven;
    QDate DateInEffect;
    qint32 Printed = 0;
    QString Comment;
};
namespace widths {
constexpr int NoticeComment = 250;
}
// A notice added on the screen: given today, not printed, of the shown tenancy.
NoticeInfo newNotice(qint32 tenantId, qint32 unitId, const QDate &today);
// Only a notice with a type and a unit is stored.
bool noticeStorable(const NoticeInfo &notice);

// What a confirmed status change writes at once.
struct TransitionWrites
{
    bool tenantRows = false;      // the tenant and tenancy rows
    bool vacateUnit = false;
    bool returnApplicant = false; // applicant back on the list, its offer declined
    bool startSchedule = false;   // the schedule starts today and the first month's rent is stored
};
TransitionWrites transitionWrites(StatusAction action);
// The applicant's status after a cancellation: Rejected once three offers were made, else Applied.
qint32 returnedApplicantStatus(qint32 offersMade);

namespace texts {
extern const QString ConfirmDeleteTitle;
QString confirmDelete(const QString &kind);
extern const QString InvalidInputTitle;
extern const QString PastPeriodTitle;
QString pastPeriodNotStored();
QString unitNotFound();
QString statusQuestion(StatusAction action, QString *title);
}

}
