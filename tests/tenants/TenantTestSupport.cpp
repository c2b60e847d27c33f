#include "tests/tenants/TenantTestSupport.h"

#include "tests/database/DatabaseTestSupport.h"

#include "tests/support/TestDatabase.h"

#include "platform/data/Connection.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace tenanttest {

tenants::TenantContext context(data::Connection &connection, QHash<QString, bool> *commands)
{
    tenants::TenantContext c;
    c.connection = &connection;
    c.login = QStringLiteral("tester");
    c.dateFormat = 4;
    if (commands)
        c.setCommandEnabled = [commands](const QString &name, bool enabled) { commands->insert(name, enabled); };
    return c;
}

Home home(data::Connection &c, const QString &propertyNumber, const QString &unitNumber)
{
    Home h;
    h.propertyId = dbtest::property(c, propertyNumber);
    h.unitId = addUnit(c, h.propertyId, unitNumber);
    return h;
}

int addUnit(data::Connection &c, int propertyId, const QString &unitNumber, int order)
{
    return dbtest::insertRow(c, QStringLiteral("Unit"),
                             {{QStringLiteral("Property_ID"), propertyId}, {QStringLiteral("UnitNumber"), unitNumber},
                              {QStringLiteral("UOrder"), order}, {QStringLiteral("Rent"), qint64(9500000)}});
}

Tenancy addTenancy(data::Connection &c, int unitId, const QString &tenantNumber, const QString &lastName,
                   const QString &firstName, int status, const QVariantMap &more)
{
    Tenancy t;
    t.unitId = unitId;
    t.contactId = dbtest::contact(c, lastName, firstName);
    t.applicantId = dbtest::applicant(c, QStringLiteral("A-") + tenantNumber, t.contactId);
    t.tenantId = dbtest::tenant(c, tenantNumber);
    QVariantMap row = {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), unitId},
                       {QStringLiteral("Applicant_ID"), t.applicantId}, {QStringLiteral("Status"), status}};
    for (auto it = more.begin(); it != more.end(); ++it)
        row.insert(it.key(), it.value());
    dbtest::insertRow(c, QStringLiteral("TenantUnit"), row);
    return t;
}

bool refuseUnitWrites(TestDatabase &db)
{
    // A trigger body holds a ';', which the data layer would split, so it goes in directly.
    bool made = false;
    {
        QSqlDatabase direct = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("refuseUnit"));
        direct.setDatabaseName(QDir(db.folder()).filePath(QStringLiteral("TenmoraDB.db")));
        if (direct.open()) {
            QSqlQuery query(direct);
            made = query.exec(QStringLiteral("CREATE TRIGGER RefuseUnit BEFORE UPDATE ON Unit BEGIN "
                                             "SELECT RAISE(ABORT, 'unit refused'); END"));
            direct.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("refuseUnit"));
    return made;
}

}
