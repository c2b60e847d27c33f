#pragma once

#include "common/TenantRent.h"
#include "program/tenants/TenancyStore.h"
#include "program/tenants/TenantRecord.h"

#include <QStringList>
#include <QDate>
#include <QVector>

namespace data { class Connection; class Recordset; }

// Reads and writes of the tenant screen; no widgets. Each routine leaves a failure's
// errors on the connection and gives false.
namespace tenants {

enum class TenantRead { Found, NotFound, Failed };

using tenancyrent::readTenancyRows;

// The tenancy of tenant and unit, with the record's Null rules applied.
TenantRead readTenant(data::Connection &connection, qint32 tenantId, qint32 unitId, TenantInfo *info);

// The tenancy nodes of one unit, in the tree's order; past and cancelled ones only with past.
bool readUnitTenancies(data::Connection &connection, qint32 unitId, bool past, QVector<TenancyNode> *rows);
// The first tenancy node, in the tree's order, whose text holds typed (case aside). Typed as a
// tenant's number, the tenant's tenancy in a unit on today (tenancyrent::unitHeldOn), where one is.
bool findTenancyNode(data::Connection &connection, const QString &typed, bool past, TenancyNode *row, bool *found,
                     const QDate &today = QDate::currentDate());

// The address lines of the tenancy's unit; false with no lines when there is no row.
bool readTenantAddress(data::Connection &connection, qint32 tenantId, qint32 unitId, QStringList *lines, bool *found);

// The person, tenant and tenancy rows of the record, in one transaction: all three are
// written or none. The tenant and tenancy rows go as writeTenancy writes them for a screen that
// read the tenancy as `read`. Each update must change exactly one row.
// A schedule change saved with them (the market-rent switch, a recalculation) goes through
// writeSchedule over the periods the screen read; a schedule changed since refuses the whole
// save (ScheduleChanged).
struct ScheduleSave
{
    QVector<RentRow> read;
    ScheduleChange change;
};
TenancyWritten saveTenant(data::Connection &connection, const TenantInfo &read, const TenantInfo &info,
                          const QString &login, const QDate &today, const std::optional<ScheduleSave> &schedule = {});
// The tenant and tenancy rows alone, as given, inside the caller's transaction.
bool writeTenantRows(data::Connection &connection, const TenantInfo &info, const QString &login);

}
