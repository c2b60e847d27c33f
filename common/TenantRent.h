#pragma once

#include "common/Messengers.h"
#include "common/ProratedRent.h"
#include "platform/types/Currency.h"

#include <QDate>
#include <QHash>
#include <QVector>

#include <optional>

namespace data { class Connection; class Recordset; }

// The rent a tenancy owes, defined once over the facts of the tenancy: every screen, run and
// report reads its rent through these functions, the database only fetches the facts.
namespace tenancyrent {

// One period of the rent schedule. A null start is never in force, the empty date has always
// begun; a null or empty end never ends. A period that holds a prorated first month says so
// with the monthly rent it was prorated from: its rent is what the days from its start to that
// month's end cost, and any other day costs its share of the monthly rent. Every other period
// is a monthly rent, whatever its dates.
struct Period
{
    qint32 id = 0;
    Currency rent;
    QDate start;
    QDate end;
    std::optional<Currency> proratedFrom = std::nullopt;
};

// An earlier stay of a tenancy in its unit, before the tenant moved away and back: a Past
// tenancy's days as its row held them.
struct Stay
{
    QDate moveIn;
    QDate moveOut;
    QDate madePast;
};

// What the rent of one tenancy depends on. The tenancy owes rent for the days it holds its
// unit, whatever its status: from its move-in to its move-out. A Past tenancy without a
// move-out held it until the day before it was made Past; a Cancelled one never held it.
struct Facts
{
    QVector<Period> periods;
    Currency ownRent;           // the tenancy row's rent, for a tenancy without a schedule
    QDate moveIn;               // the first day rent is owed; empty: owed from any day
    QDate moveOut;              // the last day; empty: no end
    bool marketRent = false;
    Currency unitMarketRent;    // the unit's rent, which a market-rent tenancy pays
    int status = 0;             // the tenancy's TenantStatus
    QDate madePast;             // the day its status last changed
    QVector<Stay> earlier;      // its stays before the tenant moved away and back
};

// The rent in force on a day: the period covering the day (the first entered where several
// do), or the tenancy's own rent when it has no schedule (the unit's rent for a market-rent
// tenancy without a rent of its own). A market-rent tenancy pays the unit's rent for every
// period that has not ended before today (a first month its prorated share). A rent of 0.00
// or less, a period's or the tenancy's own, is no rent in force.
struct DayRent
{
    bool inForce = false;
    Currency rent;              // the period's rent; for a first month, the month's amount
    Currency monthly;           // the monthly rent the day is priced at
    QDate firstMonthFrom;       // valid: rent is what the days from here to this month's end cost
    qint32 periodId = 0;        // 0: the tenancy's own rent, or nothing in force
};
DayRent rentOnDay(const Facts &facts, const QDate &day, const QDate &today, const ProratedTable &table);

// Whether the tenancy owes rent for the day: a day it holds its unit.
bool owesOn(const Facts &facts, const QDate &day);

// Which of a tenant's tenancies is in a unit on a day: the unit of the one that holds its unit
// that day (owesOn), of two the one moved into later; 0 when none does. `tenancies` are every
// tenancy of the tenant, by tenancyKey. A screen given a tenant's number opens this one.
qint32 unitHeldOn(const QHash<quint64, Facts> &tenancies, qint32 tenantId, const QDate &day);

// Where a tenancy stands among its tenant's tenancies that hold a unit in the month, in the
// order they first hold one: 1 for the first, 2 for the one moved into, and so on; 0 when it
// holds none. `tenancies` are every tenancy of the tenant, by tenancyKey.
int placeInMonth(const QHash<quint64, Facts> &tenancies, qint32 tenantId, qint32 unitId, int year, int month);

// A tenant's add-ons are charged once a month, with the rent of its tenancy holding the month's
// own number (place 1 of placeInMonth), never with a "-2" one.
inline bool carriesAddOns(int placeInMonth) { return placeInMonth <= 1; }

// What a day costs the tenancy: the rent in force on a day it owes, none on any other. What a
// report prints as a tenancy's rent on a day.
DayRent rentOwedOnDay(const Facts &facts, const QDate &day, const QDate &today, const ProratedTable &table);

// What the tenant screen's header shows for a day: the rent in force, on its move-in for a day
// before it, or the unit's rent where none is.
Currency shownRent(const Facts &facts, const QDate &day, const QDate &today, const ProratedTable &table);

// The rent owed for a month: each day owed (from the move-in to the move-out) at the rent in
// force that day. A whole month at one monthly rent is that rent; a part of a month is its
// prorated share; a first month from its period's start is the period's rent. Any owed day
// without a rent in force leaves the month uncharged.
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
inline qint32 tenantOfKey(quint64 key) { return static_cast<qint32>(key >> 32); }
inline qint32 unitOfKey(quint64 key) { return static_cast<qint32>(key & 0xffffffffu); }

// The rows of a procedure of one tenancy, by tenant ("TID") and unit ("UID").
bool readTenancyRows(data::Connection &connection, const QString &procedure, qint32 tenantId, qint32 unitId,
                     data::Recordset *rows);
// The facts of one tenancy; *found false when the tenancy has no row.
bool readFacts(data::Connection &connection, qint32 tenantId, qint32 unitId, Facts *facts, bool *found = nullptr);
// The facts of every tenancy of a tenant, by tenancyKey.
bool readTenantFacts(data::Connection &connection, qint32 tenantId, QHash<quint64, Facts> *facts);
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
    DayRent owedOnDay(qint32 tenantId, qint32 unitId, const QDate &day) const;
    MonthRent forMonth(qint32 tenantId, qint32 unitId, int year, int month) const;
    int placeInMonth(qint32 tenantId, qint32 unitId, int year, int month) const;

private:
    mutable QHash<qint32, QVector<quint64>> m_tenanciesOf;   // built at the first place asked for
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
