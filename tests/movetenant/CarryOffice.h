#pragma once

#include "tests/documents/RentRunCompany.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/tenants/TenantTestSupport.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace accounting { class xapiSession; }
namespace data { class Connection; }

// An office whose tenant carries everything an office gives one: T0001 Li, Ann in unit 101 of
// Maple Court P1 (let at 800.00) pays 650.00 a month through a pre-authorised plan of 650.00,
// has a 50.00 parking add-on and a dependant, Kim Li, in the household. Maple Court P1 has a
// unit 102 never let; Maple Court P2 has units 201 (900.00) and 202 (950.00), both vacant.
namespace carrytest {

enum class Start {
    LongAgo,        // moved in on 2024-03-01, 650.00 since
    MarketRent,     // the same at market rent: the unit's rent
    FirstMonth      // moved in this month, made Current on the tenant screen: a first month recorded
};

// A move of T0001 as typed into the Move A Tenant screen.
struct Move
{
    QString property;   // "P1" or "P2"
    QString unit;
    QDate moveIn;
};

struct Office
{
    Office(const QString &backend, Start start);
    ~Office();

    // Empty when the office is ready.
    QString problem;
    TestDatabase db;
    ScriptedDialogs dialogs;
    AccountingTestCompany company;      // the reports print its name
    std::unique_ptr<accounting::xapiSession> session;
    std::unique_ptr<RentRunCompany> co;
    data::Connection &c() { return db.connection(); }

    int p1 = 0, p2 = 0;
    int unit101 = 0, unit102 = 0, unit201 = 0, unit202 = 0;
    tenanttest::Tenancy li;
    QDate movedIn;          // the first day of the tenancy of 101
    QHash<int, QString> units;

    // The move typed into a Move A Tenant screen of its own and Update pressed: the boxes it
    // showed, as "title: text".
    QStringList move(const Move &m);

    // T0001's move out of 101 into `unitId` of `propertyId` on moveIn, entered on `entered`
    // through the move's own road, as the Move A Tenant screen enters it on its day.
    bool moveEntered(int propertyId, int unitId, const QDate &moveIn, const QDate &entered);

    // A single rent of the month stored as the charge screen stores it for T0001's tenancy of
    // the unit: the rent it proposes with the add-ons, under the number it gives.
    bool singleRent(const QDate &month, int unitId);

    // The month calculated and accepted as the rent-run screen does; the outcome in words.
    QString accept(const QDate &month);

    // A day typed into the Move In ("eqeMoveIn") or Move Out ("eqeMoveOut") box of the tenant
    // screen showing T0001's tenancy of the unit, and Save pressed: whether it saved, then the
    // boxes it showed, as "title: text".
    QStringList typeDate(int unitId, const QString &box, const QDate &day);

};

// What the readers show. Each names T0001's tenancies by their unit.

// The month's lines of T0001 on the Rent Charges screen (after acceptance, the rents stored),
// each as "number amount unit:days held", then "||" and the automatic payments allocated to
// them, each as "amount to number allocated, ...".
QString monthLines(Office &o, const QDate &month);
// The automatic payments part alone.
QString automaticPayments(Office &o, const QDate &month);
// Whether every day of the month is held by exactly one tenancy of T0001: "held once", or the
// first day that is not with its number of holders.
QString daysHeld(Office &o, const QDate &month);
// T0001's rows of Pre Rent PAP PDC printed for the month, each as "unit amount"; "none".
QString papPdc(Office &o, const QDate &month);
// T0001's prepayments dated in the month, each as "unit amount"; "none".
QString prepaid(Office &o, const QDate &month);
// The rent the tenant screen's header shows today, for each tenancy holding a day from today.
QString headers(Office &o);
// Tenant Rent Details printed for T0001: each tenancy's printed rent ("-" for none), then
// every add-on line printed.
QString rentDetails(Office &o);
// Unit 101 on the Units screen and the Vacant Units report of Maple Court P1.
QString oldUnit(Office &o);
// Unit 101 as every reader of a unit's status shows it today, each as "reader: status": the
// applicant's Offer Property and Offer Unit finders and Wait List (for the applicant, no day
// wanted; a unit left out shows "Occupied"), Unit Details, Unit List, Vacant Units, Property
// Units and Tenants and the Units screen.
QStringList unitReaders(Office &o, int applicantId);
// The household each tenancy holding a day from today shows.
QString households(Office &o);
// T0001's stored rows a move writes: tenancies, schedules, plans, units' status.
QString storedMoveRows(Office &o);

// Amount texts as the screens show them.
QString amount(qint64 cents);
// A day as the company shows it.
QString shown(const QDate &day);

}

#define CARRY_OFFICE_ON(backend, start)                               \
    carrytest::Office o(backend, start);                              \
    if (!o.problem.isEmpty())                                         \
        QFAIL(qPrintable(o.problem));                                 \
    data::Connection &conn = o.c();                                   \
    Q_UNUSED(conn)
