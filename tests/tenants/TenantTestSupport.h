#pragma once

#include "program/tenants/TenantContext.h"
#include "program/tenants/frmTenant.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class FlexGrid;
class TestDatabase;
namespace data { class Connection; }

// The tenant screen's context for tests and the tenancies its tests start from.
namespace tenanttest {

// The test database, a login, month/day/year dates, no finder unless given. The record
// commands the screen allows or greys are kept in *commands when given.
tenants::TenantContext context(data::Connection &connection, QHash<QString, bool> *commands = nullptr);

struct Home
{
    int propertyId = 0;
    int unitId = 0;
};

// Property number with one unit of the given number; more units through addUnit.
Home home(data::Connection &c, const QString &propertyNumber, const QString &unitNumber);
int addUnit(data::Connection &c, int propertyId, const QString &unitNumber, int order = 0);

struct Tenancy
{
    int contactId = 0;
    int applicantId = 0;
    int tenantId = 0;
    int unitId = 0;
};

// A tenancy of a new tenant in the unit; `more` overrides TenantUnit columns.
Tenancy addTenancy(data::Connection &c, int unitId, const QString &tenantNumber, const QString &lastName,
                   const QString &firstName, int status = 0, const QVariantMap &more = {});

// Every later update of a unit row is refused by the SQLite test database itself.
bool refuseUnitWrites(TestDatabase &db);

// An amount of whole currency units.
Currency wholeUnits(qint64 units);
// The first of a month from this one (monthsOn 0 is this month), and a day of it.
QDate monthStart(int monthsOn);
QDate dayOf(int monthsOn, int day);
// What some days of a month cost at a monthly rent, in whole units as rents are charged.
qint64 dayShare(qint64 monthly, int days, int daysInMonth);
// A day as the tests' company types it (month/day/year).
QString dayTyped(const QDate &date);
// The tenancy's schedule as stored, and a schedule as text: "key rent start-end of monthly",
// the key left out when not wanted.
QVector<tenants::RentRow> scheduleOf(data::Connection &c, int tenantId, int unitId);
QString periodsText(const QVector<tenants::RentRow> &rows, bool withKeys = true);

// The company's prorating table by the days of the month: moving in on day d of a month of n
// days pays (n - d + 1) / n, moving out on day d pays d / n.
bool evenProratedRows(data::Connection &c);

// What the month's rent run makes of a tenant number: the amount it charges as the screens
// show it, the text it names the tenancy with, or nothing.
QString runCharge(data::Connection &c, const QString &tenantNumber, int year, int month);

template <class T = QWidget>
T *child(QWidget &screen, const QString &name)
{
    return screen.findChild<T *>(name);
}

// A tenant screen of its own showing the tenancy on its Other page.
struct ShownTenancy
{
    ShownTenancy(data::Connection &c, const Tenancy &t, tenants::TenantContext context = {});
    FlexGrid *grid(const char *name);
    tenants::frmTenant screen;
};

// Another workstation's move of the tenancy to a new unit "102" of the property on moveIn.
bool movedToANewUnit(data::Connection &c, const Tenancy &t, int propertyId, const QDate &moveIn);

// Types into a grid cell and leaves it; false when the entry was refused.
bool typeInto(FlexGrid *grid, int row, int column, const QString &text);

// Chooses a status in the screen's status list, as a click does.
void chooseStatus(tenants::frmTenant &screen, int index);

}
