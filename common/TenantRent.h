#pragma once

#include "common/Messengers.h"
#include "platform/types/Currency.h"

#include <QDate>
#include <QList>

namespace data { class Connection; }

// One period of a tenancy's rent schedule; a null end is open-ended.
struct RentPeriod
{
    Currency rent;
    QDate startDate;
    QDate endDate;
};

// The rent in force today: among the periods that have started and have not ended before
// today, the one that started last; when none has started, the first that has not ended
// (in start order). 0 when no period qualifies. Reads nothing.
Currency currentUnitRent(QList<RentPeriod> periods, const QDate &today);

// The tenancy's current monthly rent from its schedule; 0 for a tenant or unit ID of 0
// (nothing is read) and after a failure, reported under "modGeneral.Return_TenantUnitRent".
Currency Return_TenantUnitRent(data::Connection &connection, qint32 tenantId, qint32 unitId,
                               const QDate &today = QDate::currentDate(),
                               const MessengerStyle &style = Messengers::program());

// The total of the tenant's rent add-ons; 0 when there are none or after a reported failure.
Currency Load_RentDetailAmount(data::Connection &connection, qint32 tenantId,
                               const MessengerStyle &style = Messengers::program());
