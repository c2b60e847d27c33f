#pragma once

#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/tenants/TenantTestSupport.h"

#include "program/tenants/frmMoveTenant.h"

#include <QDate>
#include <QVariant>
#include <memory>

class EditBox;
class FlexGrid;
class QComboBox;
class QTreeWidget;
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

// The move screen over a database, with finders that answer as told and count their calls.
struct MoveScreen
{
    explicit MoveScreen(data::Connection &c);

    EditBox *box(const char *name) const;
    QWidget *widget(const char *name) const;
    QComboBox *units() const;
    FlexGrid *grid() const;
    QTreeWidget *summary() const;
    bool updateEnabled() const;

    bool enterTenant(const QString &number);
    bool enterProperty(const QString &name);
    void chooseUnit(int index);
    // T0001 moving to unit 201 of Maple Court P2 on the given day.
    void prepareMove(const QString &moveIn);
    // Closes the screen as its close box does; it goes with its edits.
    void close();

    std::unique_ptr<tenants::frmMoveTenant> screen;
    tenants::MoveTenantContext::Choice tenantChoice;
    tenants::MoveTenantContext::Choice propertyChoice;
    int tenantFinds = 0;
    int propertyFinds = 0;
};

QVariant value(data::Connection &c, const QString &sql, const QVariant &id);
// A day of next month.
QDate nextMonth(int day);
QVariant tenancyValue(data::Connection &c, const QString &column, int tenantId, int unitId);

}

#define MOVE_OFFICE_ON(backend)                                   \
    movetest::Office o(backend);                                  \
    if (!o.db.isValid())                                          \
        QFAIL(qPrintable(o.db.problem()));                        \
    data::Connection &conn = o.db.connection();                   \
    ScriptedDialogs &dialogs = o.dialogs;                         \
    Q_UNUSED(dialogs)
