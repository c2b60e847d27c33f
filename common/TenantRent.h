#pragma once

#include "common/Messengers.h"
#include "common/ProratedRent.h"
#include "platform/types/Currency.h"

#include <QDate>
#include <QHash>
#include <QVector>

namespace data { class Connection; }

// The rent a tenancy owes, defined once over the facts of the tenancy: every screen, run and
// report reads its rent through these functions, the database only fetches the facts.
namespace tenancyrent {

// One period of the rent schedule. A null start is never in force, the empty date has always
// begun; a null or empty end never ends.
struct Period
{
    qint32 id = 0;
    Currency rent;
    QDate start;
    QDate end;
};

// What the rent of one tenancy depends on.
struct Facts
{
    QVector<Period> periods;
    Currency ownRent;           // the tenancy row's rent, for a tenancy without a schedule
    QDate moveIn;               // the first day rent is owed; empty: owed from any day
    QDate moveOut;              // the last day; empty: no end
    bool marketRent = false;
    Currency unitMarketRent;    // the unit's rent, which a market-rent tenancy pays
};

// A period that starts after the 1st and ends on its month's last day holds that month's
// amount from its start (stored prorated), not a monthly rate.
bool holdsFirstMonth(const Period &period);

// The rent in force on a day: the period covering the day (the first entered where several
// do), or the tenancy's own rent when it has no schedule. A market-rent tenancy pays the
// unit's rent for every period that has not ended before today (the first-month period its
// prorated share).
struct DayRent
{
    bool inForce = false;
    Currency rent;
    qint32 periodId = 0;        // 0: the tenancy's own rent, or nothing in force
};
DayRent rentOnDay(const Facts &facts, const QDate &day, const QDate &today, const ProratedTable &table);

// The rent owed for a month: each day owed (from the move-in to the move-out) at the rent in
// force that day. A whole month of one period is its rent; a part of a month is that
// period's prorated share. Any owed day without a rent in force leaves the month uncharged.
struct MonthRent
{
    enum State { Owed, NotOwed, NoRentInForce } state = NotOwed;
    Currency amount;
    QDate firstDay;             // the first day owed in the month
    QDate lastDay;              // the last day owed in the month
    QDate missingDay;           // NoRentInForce: the first owed day without a rent
};
MonthRent rentForMonth(const Facts &facts, int year, int month, const QDate &today, const ProratedTable &table);

// "No rent in force for <tenant> on <date>"
QString noRentInForceText(const QString &tenant, const QString &date);

quint64 tenancyKey(qint32 tenantId, qint32 unitId);

// The facts of one tenancy; *found false when the tenancy has no row.
bool readFacts(data::Connection &connection, qint32 tenantId, qint32 unitId, Facts *facts, bool *found = nullptr);
// The facts of every tenancy, by tenancyKey.
bool readAllFacts(data::Connection &connection, QHash<quint64, Facts> *facts);

// Every tenancy's facts and the prorating table, read once by a run or a report. A tenancy
// without a row has no rent in force.
struct Book
{
    QHash<quint64, Facts> facts;
    ProratedTable table;
    QDate today = QDate::currentDate();

    bool read(data::Connection &connection);
    DayRent onDay(qint32 tenantId, qint32 unitId, const QDate &day) const;
    MonthRent forMonth(qint32 tenantId, qint32 unitId, int year, int month) const;
};

}

// The tenancy's rent in force on the day; 0 for a tenant or unit ID of 0 (nothing is read),
// when none is in force and after a failure, reported under "modGeneral.Return_TenantUnitRent".
Currency Return_TenantUnitRent(data::Connection &connection, qint32 tenantId, qint32 unitId,
                               const QDate &day = QDate::currentDate(),
                               const MessengerStyle &style = Messengers::program());

// The total of the tenant's rent add-ons; 0 when there are none or after a reported failure.
Currency Load_RentDetailAmount(data::Connection &connection, qint32 tenantId,
                               const MessengerStyle &style = Messengers::program());
