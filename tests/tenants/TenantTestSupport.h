#pragma once

#include "program/tenants/TenantContext.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantMap>
#include <QWidget>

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

template <class T = QWidget>
T *child(QWidget &screen, const QString &name)
{
    return screen.findChild<T *>(name);
}

}
