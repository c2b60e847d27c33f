#pragma once

#include "common/TenantRent.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

namespace data { class Connection; }

// What the rents already stored for a month stand for, read by the rent run, the Rent Charges
// screen and the reports that foresee the run.
namespace tenancyrent {

// A rent's number: "<tenant number>-<MM><YY>", followed by "-2" for the tenant's second
// tenancy holding days of the month, "-3" for a third (place as placeInMonth gives it).
QString rentNumber(const QString &tenantNumber, const QDate &month, int place = 1);

// Whether a move divides the tenant's month: more than one of its tenancies (by tenancyKey)
// holds days of it.
bool monthDivided(const QHash<quint64, Facts> &tenancies, qint32 tenantId, int year, int month);

// A stored rent stands for the days it charged when it was stored. One of the month's own
// number stored while the tenant held the month in one tenancy (an accepted month, a single
// rent) stands for the tenant's whole month: the run charges the tenant nothing more in it,
// whatever move was entered since. One stored for a tenancy of a month a move already divided
// (every "-2" one, and an own-number one stored so) stands for that tenancy's days only.
struct StoredMonth
{
    QSet<QString> numbers;      // the month's rent numbers used
    QSet<qint32> wholeMonth;    // tenants whose stored rent stands for their whole month

    bool read(data::Connection &connection, const QDate &month);
    // Whether a line of the tenant under this number is charged already.
    bool stands(qint32 tenantId, const QString &number) const
    {
        return wholeMonth.contains(tenantId) || numbers.contains(number.trimmed());
    }
};

}
