#pragma once

#include "program/tenants/TenancyRules.h"
#include "program/tenants/TenantRecord.h"

#include <QVector>

class ProratedTable;
namespace data { class Connection; }

// Reads and writes of the tenancy's schedule, plan, notices and status changes; no widgets.
// Each routine leaves a failure's errors on the connection and gives false.
namespace tenants {

bool readRentSchedule(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<RentRow> *rows);
// A new period of the tenancy; row->ID gets its key.
bool insertRentRow(data::Connection &connection, qint32 tenantId, qint32 unitId, RentRow *row);
bool updateRentRow(data::Connection &connection, const RentRow &row);
bool deleteRentRow(data::Connection &connection, qint32 id);
// Writes a changed period and ends an open period that a later one now follows, together;
// *rows (the schedule as stored) takes both, and stays as it was after a failure.
bool storeRentPeriod(data::Connection &connection, const RentRow &row, QVector<RentRow> *rows);
// Ends each open period that a later period follows the day before that start, as stored;
// *rows (the schedule as read) follows.
bool keepOneOpenPeriod(data::Connection &connection, QVector<RentRow> *rows);

bool readPaymentPlan(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<PaymentRow> *rows);
bool insertPaymentRow(data::Connection &connection, qint32 tenantId, qint32 unitId, PaymentRow *row);
bool updatePaymentRow(data::Connection &connection, const PaymentRow &row);
bool deletePaymentRow(data::Connection &connection, qint32 id);

bool readNotices(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<NoticeInfo> *notices);
// Inserts a notice without a key, updates one with a key; notice->ID gets a new key.
bool storeNotice(data::Connection &connection, NoticeInfo *notice);

// The tenancy's first and last month's rent.
bool storeFirstRent(data::Connection &connection, qint32 tenantId, qint32 unitId, Currency rent);
bool storeLastRent(data::Connection &connection, qint32 tenantId, qint32 unitId, Currency rent);

// The unit's rent scales; *found false when the unit has no row.
bool readUnitScales(data::Connection &connection, qint32 unitId, Currency *pScale, Currency *mScale, bool *found);

// A confirmed status change of the record (already holding the new status and date), all in
// one transaction: the tenant and tenancy rows, the unit, the applicant and its offer, or, for
// a tenancy becoming current, its schedule from today and its first month's rent. *schedule
// gets the schedule as written and *firstRent the first month's rent for a tenancy becoming
// current. Nothing is written when any step fails.
struct TransitionResult
{
    QVector<RentRow> schedule;
    std::optional<Currency> firstRent;
};
bool applyStatusChange(data::Connection &connection, const TenantInfo &info, StatusAction action, const QString &login,
                       const ProratedTable &table, const QDate &today, TransitionResult *result);

}
