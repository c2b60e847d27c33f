#include "bench/support/BenchCompany.h"

#include "bench/support/BareTables.h"
#include "bench/support/BenchNetwork.h"
#include "platform/data/DataSource.h"
#include "platform/data/SessionSettings.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <libpq-events.h>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// A failed fill's own error. The fill's queries are its own and gone when it returns, and the
// connection's lastError only covers opening and transactions. On PostgreSQL the error is
// caught as the server answers: once one statement fails, every later one, down to the
// queries' own clean-up, fails only because the transaction is aborted. SQLite's handle keeps
// the last statement's error.
int keepFirstError(PGEventId event, void *info, void *firstError)
{
    if (event == PGEVT_RESULTCREATE) {
        const PGresult *result = static_cast<PGEventResultCreate *>(info)->result;
        auto *text = static_cast<QString *>(firstError);
        if (text->isEmpty() && PQresultStatus(result) == PGRES_FATAL_ERROR)
            *text = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    }
    return 1;
}

// The driver's handle when it is of the given type (by its struct's name: PGconn is pg_conn).
QVariant driverHandle(const QSqlDatabase &db, const char *type)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    return handle.isValid() && qstrcmp(handle.typeName(), type) == 0 ? handle : QVariant();
}

void catchFillErrors(const QSqlDatabase &db, QString *firstError)
{
    QVariant handle = driverHandle(db, "pg_conn*");
    if (!handle.isValid())
        handle = driverHandle(db, "PGconn*");
    if (auto *conn = handle.isValid() ? *static_cast<PGconn *const *>(handle.constData()) : nullptr)
        PQregisterEventProc(conn, keepFirstError, "bench fill errors", firstError);
}

QString fillError(const QSqlDatabase &db, const QString &caught)
{
    QString text = caught;
    const QVariant handle = driverHandle(db, "sqlite3*");
    if (auto *conn = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
        text.isEmpty() && conn && sqlite3_errcode(conn) != SQLITE_OK)
        text = QString::fromUtf8(sqlite3_errmsg(conn));
    if (text.isEmpty())
        text = db.lastError().text();
    return text.isEmpty() ? QStringLiteral("the fill stopped without an error from the database") : text;
}

}

BenchCompany::BenchCompany(const QString &bareName, const std::function<bool(QSqlDatabase &)> &fill, const QString &backend)
    : m_fixture(backend), m_bareName(bareName)
{
    if (!m_fixture.isValid()) {
        m_problem = m_fixture.problem();
        return;
    }
    if (m_fixture.backend() == QLatin1String("postgresql")) {
        fillPostgres(fill);
        return;
    }
    const auto source = data::findDataSource(m_fixture.dsn());
    m_bare = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), bareName);
    m_bare.setDatabaseName(source->attribute(QStringLiteral("Database")));
    if (!m_bare.open()) {
        m_problem = QStringLiteral("could not open the company: ") + m_bare.lastError().text();
        return;
    }
    if (!fill(m_bare)) {
        m_problem = QStringLiteral("could not fill the company: ") + fillError(m_bare, QString());
        return;
    }
    QSqlQuery(m_bare).exec(QStringLiteral("ANALYZE"));
    // Set after the fill, which writes in its own order: the bare leg then reads under the
    // program's own settings (its temporary store in memory sorts a long list in memory).
    for (const QString &pragma : data::sqliteSessionSettings())
        QSqlQuery(m_bare).exec(pragma);
}

namespace {

QSqlDatabase openPostgres(const QString &name, const QString &database, int port)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(BenchNetwork::serverHost());
    db.setPort(port);
    db.setDatabaseName(database);
    db.setUserName(qEnvironmentVariable("TENMORA_TEST_PG_UID"));
    db.setPassword(qEnvironmentVariable("TENMORA_TEST_PG_PWD"));
    db.open();
    return db;
}

// The program's own road to the server: Qt's ODBC driver on the company's data source, with
// the options and the login the program's connection gives it (across the relay when there
// is one, as the program's connection goes).
QSqlDatabase openProgramRoad(const QString &name, const QString &dsn)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
    data::setOdbcRoad(db, dsn, data::Backend::PostgreSQL);
    db.setUserName(qEnvironmentVariable("TENMORA_TEST_PG_UID"));
    db.setPassword(qEnvironmentVariable("TENMORA_TEST_PG_PWD"));
    db.open();
    return db;
}

}

bool BenchCompany::fillPostgres(const std::function<bool(QSqlDatabase &)> &fill)
{
    const auto source = data::findDataSource(m_fixture.dsn());
    const QString database = source ? source->attribute(QStringLiteral("Database")) : QString();
    {
        QSqlDatabase direct = openPostgres(m_bareName + QStringLiteral("-fill"), database, BenchNetwork::serverPort());
        bool filled = direct.isOpen();
        if (!filled)
            m_problem = QStringLiteral("could not open the company: ") + direct.lastError().text();
        QString firstError;
        if (filled)
            catchFillErrors(direct, &firstError);
        if (filled && !(filled = fill(direct)))
            m_problem = QStringLiteral("could not fill the company: ") + fillError(direct, firstError);
        // Rows were written with their keys: identity columns go on after the highest.
        QSqlQuery identities(direct);
        filled = filled
                 && identities.exec(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                                                   "WHERE is_identity = 'YES' AND table_schema = 'public'"));
        while (filled && identities.next()) {
            const QString table = identities.value(0).toString(), column = identities.value(1).toString();
            QSqlQuery(direct).exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('\"%1\"', '%2'), "
                                                  "COALESCE(MAX(\"%2\"), 0) + 1, false) FROM \"%1\"")
                                       .arg(table, column));
        }
        // The catalogs it may not analyse would each raise a warning. A company in use has been
        // vacuumed as it went: the fill's allocations left the rents they updated behind.
        if (filled && QSqlQuery(direct).exec(QStringLiteral("SET client_min_messages = error")))
            QSqlQuery(direct).exec(QStringLiteral("VACUUM ANALYZE"));
        direct.close();
    }
    QSqlDatabase::removeDatabase(m_bareName + QStringLiteral("-fill"));
    if (!m_problem.isEmpty())
        return false;
    m_bare = openProgramRoad(m_bareName, m_fixture.dsn());
    m_libpq = openPostgres(m_bareName + QStringLiteral("-libpq"), database, BenchNetwork::benchPort());
    if (!m_bare.isOpen())
        m_problem = QStringLiteral("no bare connection: ") + m_bare.lastError().text();
    else if (!m_libpq.isOpen())
        m_problem = QStringLiteral("no libpq connection: ") + m_libpq.lastError().text();
    return m_problem.isEmpty();
}

QSqlDatabase openBare(const TestDatabase &fixture, const QString &name, BareDriver driver)
{
    const auto source = data::findDataSource(fixture.dsn());
    const QString database = source ? source->attribute(QStringLiteral("Database")) : QString();
    if (fixture.backend() != QLatin1String("sqlite"))
        return driver == BareDriver::Libpq ? openPostgres(name, database, BenchNetwork::benchPort())
                                           : openProgramRoad(name, fixture.dsn());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(database);
    if (db.open())
        for (const QString &pragma : data::sqliteSessionSettings())
            QSqlQuery(db).exec(pragma);
    return db;
}

void closeBare(QSqlDatabase &db)
{
    if (!db.isValid())
        return;
    const QString name = db.connectionName();
    bare::forgetStatements(db);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

QString backendArgument(int argc, char *argv[], int index)
{
    return argc > index ? QString::fromLocal8Bit(argv[index]) : QStringLiteral("sqlite");
}

BenchCompany::~BenchCompany()
{
    closeBare(m_bare);
    closeBare(m_libpq);
}

double median(QVector<double> values)
{
    if (values.isEmpty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

bool runStatement(data::Connection &c, const QString &sql, const QVariantList &values)
{
    if (c.execute(sql, values, nullptr))
        return true;
    std::fprintf(stderr, "%s\n%s\n", qPrintable(sql),
                 qPrintable(c.errors().isEmpty() ? QString() : c.errors().item(0).description));
    return false;
}
