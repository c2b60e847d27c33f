#pragma once

#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/tenants/TenantTestSupport.h"

#include <QVariant>

namespace data { class Connection; }

// An office where a tenancy can move: T0001 Li, Ann, Current in unit 101 of Maple Court P1
// (Occupied), with a rent schedule of two periods and a payment plan row; Maple Court P2 has
// unit 201 (Vacant, offered to two applicants, one offer still open), 202 (Occupied) and 203
// (Unavailable).
namespace movetest {

struct Office
{
    explicit Office(const QString &backend);

    TestDatabase db;
    ScriptedDialogs dialogs;
    tenanttest::Home from;
    tenanttest::Tenancy li;
    int toPropertyId = 0;
    int vacantUnit = 0;
    int occupiedUnit = 0;
    int unavailableUnit = 0;
    int openOffer = 0;
    int declinedOffer = 0;
    int firstPeriod = 0;
    int secondPeriod = 0;
};

QVariant value(data::Connection &c, const QString &sql, const QVariant &id);
QVariant tenancyValue(data::Connection &c, const QString &column, int tenantId, int unitId);

}

#define MOVE_OFFICE_ON(backend)                                   \
    movetest::Office o(backend);                                  \
    if (!o.db.isValid())                                          \
        QFAIL(qPrintable(o.db.problem()));                        \
    data::Connection &conn = o.db.connection();                   \
    ScriptedDialogs &dialogs = o.dialogs;                         \
    Q_UNUSED(dialogs)
