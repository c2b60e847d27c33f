#pragma once

#include "common/Messengers.h"
#include "platform/types/Currency.h"

#include <QDate>

namespace data { class Connection; }

// The rent in force for a tenancy on a day, as the company database defines it once: the
// schedule period that covers the day (the first entered where several do), or the
// tenancy's own rent when it has no schedule. periodId is that period's key, 0 for the
// tenancy's own rent or when nothing is in force.
struct RentInForce
{
    Currency rent;
    qint32 periodId = 0;
};
bool readRentInForce(data::Connection &connection, qint32 tenantId, qint32 unitId, const QDate &day, RentInForce *result);

// The day whose rent in force is a month's monthly rent: the month's 1st, or the next month's
// 1st when the tenancy moves in during the month (its first month is prorated from that rent).
QDate monthRentDay(const QDate &moveIn, int year, int month);

// The tenancy's rent in force on the day; 0 for a tenant or unit ID of 0 (nothing is read)
// and after a failure, reported under "modGeneral.Return_TenantUnitRent".
Currency Return_TenantUnitRent(data::Connection &connection, qint32 tenantId, qint32 unitId,
                               const QDate &day = QDate::currentDate(),
                               const MessengerStyle &style = Messengers::program());

// The total of the tenant's rent add-ons; 0 when there are none or after a reported failure.
Currency Load_RentDetailAmount(data::Connection &connection, qint32 tenantId,
                               const MessengerStyle &style = Messengers::program());
