/*
 * Builds the rows, dates, amounts and screen actions that tenant tests are written with. The
 * insert helpers chain by key: a property gives its id to a unit, and a unit id with a new
 * contact, applicant and tenant gives a tenancy, which the shown screen and the schedule reader
 * then find by tenant and unit id. The last helpers turn stored schedules and rent runs into text,
 * so a test can compare a whole result in one string. Helpers keep no state between calls; what
 * they share is the database behind the connection passed in.
 */
#include "tests/tenants/TenantTestSupport.h"

#include "tests/database/DatabaseTestSupport.h"

#include "tests/support/TestDatabase.h"

#include "program/documents/RentRun.h"
#include "program/tenants/MoveTenant.h"
#include "program/tenants/TenancyStore.h"

#include "platform/data/Connection.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cmath>

namespace tenanttest {

// The returned context keeps the addresses of the connection and of the commands hash, so both
// must outlive it and any screen built from it. Each report overwrites the earlier one for the
// same name, leaving the latest state in the hash.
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

// Contact, applicant and tenant go in first because the TenantUnit row refers to their ids. The
// returned ids are those created here, even if the extra columns replace one of them in the row.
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
    // Inserting an existing key replaces its value, so this has to run after the defaults are set.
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
        // The inner block destroys the query and the database handle before removeDatabase, which
        // Qt requires for a connection no longer in use.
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

// Without a connection in the given context, the default test context on c is used. The schedule
// is loaded after the window is shown, and the tab is switched last.
ShownTenancy::ShownTenancy(data::Connection &c, const Tenancy &t, tenants::TenantContext context)
    : screen(context.connection ? context : tenanttest::context(c))
{
    screen.show();
    (void)QTest::qWaitForWindowExposed(&screen);
    screen.Get_TenantInfo(t.tenantId, t.unitId);
    tenanttest::child<QTabWidget>(screen, QStringLiteral("sstTenant"))->setCurrentIndex(1);
}

FlexGrid *ShownTenancy::grid(const char *name)
{
    return tenanttest::child<FlexGrid>(screen, QLatin1String(name));
}

bool movedToANewUnit(data::Connection &c, const Tenancy &t, int propertyId, const QDate &moveIn)
{
    tenants::moving::MoveRequest move;
    move.tenantId = t.tenantId;
    move.unitId = addUnit(c, propertyId, QStringLiteral("102"));
    move.propertyId = propertyId;
    move.oldUnitId = t.unitId;
    move.oldPropertyId = propertyId;
    move.moveIn = moveIn;
    move.today = QDate::currentDate();
    move.login = QStringLiteral("other");
    // The request carries the schedule as stored at this moment, not as a screen opened earlier
    // read it.
    move.read = scheduleOf(c, t.tenantId, t.unitId);
    return tenants::moving::moveTenancy(c, move) == tenants::moving::MoveResult::Moved;
}

bool typeInto(FlexGrid *grid, int row, int column, const QString &text)
{
    if (!grid->moveTo(row, column))
        return false;
    grid->editBox()->setText(text);
    return grid->commitEditor();
}

void chooseStatus(tenants::frmTenant &screen, int index)
{
    auto *status = tenanttest::child<QComboBox>(screen, QStringLiteral("cboStatus"));
    status->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is raised by
    // hand, after the index is set.
    Q_EMIT status->activated(index);
}

Currency wholeUnits(qint64 units)
{
    return *Currency::fromUnits(units);
}

// Counting from the first avoids the clamping addMonths does on short months: January 31st plus
// one month would give the end of February.
QDate monthStart(int monthsOn)
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1).addMonths(monthsOn);
}

QDate dayOf(int monthsOn, int day)
{
    return monthStart(monthsOn).addDays(day - 1);
}

// Multiplying as double keeps the fraction until the rounding: 800 for 22 of 31 days is 567.74, so
// 568.
qint64 dayShare(qint64 monthly, int days, int daysInMonth)
{
    return std::llround(double(monthly) * days / daysInMonth);
}

QString dayTyped(const QDate &date)
{
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

// A failed read gives an empty list, the same as a tenancy without periods.
QVector<tenants::RentRow> scheduleOf(data::Connection &c, int tenantId, int unitId)
{
    QVector<tenants::RentRow> rows;
    if (!tenants::readRentSchedule(c, tenantId, unitId, &rows))
        rows.clear();
    return rows;
}

// An open period ends in a bare hyphen, as in "800.0000 2020-01-01-". Keys are assigned by the
// database, so comparisons with fixed text leave them out.
QString periodsText(const QVector<tenants::RentRow> &rows, bool withKeys)
{
    QStringList texts;
    for (const tenants::RentRow &r : rows)
        texts << (withKeys ? QString::number(r.ID) + QLatin1Char(' ') : QString())
                     + QStringLiteral("%1 %2-%3%4")
                           .arg(r.Rent.toPlainString(), r.StartDate.toString(Qt::ISODate),
                                tenants::isNoDate(r.EndDate) ? QString() : r.EndDate.toString(Qt::ISODate),
                                r.ProratedFrom ? QStringLiteral(" of ") + r.ProratedFrom->toPlainString() : QString());
    return texts.join(QStringLiteral(", "));
}

bool evenProratedRows(data::Connection &c)
{
    // The row's ID serves as the day. For n = 31, day 10 gets (32 - 10) / 31 in and 10 / 31 out;
    // the ".0" keeps SQL from dividing as integers.
    for (int n = 28; n <= 31; ++n)
        if (!dbtest::exec(c, QStringLiteral("UPDATE [ProratedRent] SET [In%1Days] = (%2 - [ID]) / %1.0, "
                                            "[Out%1Days] = [ID] / %1.0;").arg(n).arg(n + 1)))
            return false;
    return true;
}

// Calculates the whole month's run, then picks out one tenant number, charged lines before missing
// rents. A failed run returns its error as text, so a comparison shows the cause.
QString runCharge(data::Connection &c, const QString &tenantNumber, int year, int month)
{
    const documents::RentRunDefaults defaults =
        documents::RentRunDefaults::fromDefaults(c.query(QStringLiteral("SELECT * FROM [Defaults] WHERE [ID] = 1;")));
    QVector<documents::RentCalcRecord> lines;
    QVector<documents::MissingRent> missing;
    QString failedAt;
    if (!documents::calculateRents(c, year, month, documents::ByTenantNumber, defaults, &lines, &failedAt, nullptr, {},
                                   &missing))
        return QStringLiteral("failed at ") + failedAt + QLatin1Char(' ') + dbtest::errorText(c);
    for (const documents::RentCalcRecord &line : lines)
        if (line.TenantNumber.trimmed() == tenantNumber)
            return line.Amount.toCurrencyString();
    // The trailing space keeps T0007 from matching a longer number such as T00071.
    for (const documents::MissingRent &m : missing)
        if (m.tenant.startsWith(tenantNumber + QLatin1Char(' ')))
            return documents::missingRentText(m, 4);
    return QString();
}

}
