#include "tests/support/TestDatabase.h"

#include "platform/data/DataSource.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {

const char *const AdminConnection = "tenmora-test-admin";

// One connection to the throw-away server's own database, used to create and drop
// the per-test databases (CREATE DATABASE cannot run inside a transaction).
QSqlDatabase adminDatabase(QString *problem)
{
    if (QSqlDatabase::contains(QLatin1String(AdminConnection))) {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(AdminConnection));
        if (db.isOpen())
            return db;
    }
    QSqlDatabase db = QSqlDatabase::contains(QLatin1String(AdminConnection))
        ? QSqlDatabase::database(QLatin1String(AdminConnection), false)
        : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QLatin1String(AdminConnection));
    db.setDatabaseName(qEnvironmentVariable("TENMORA_TEST_PG_DSN"));
    db.setUserName(qEnvironmentVariable("TENMORA_TEST_PG_UID"));
    db.setPassword(qEnvironmentVariable("TENMORA_TEST_PG_PWD"));
    if (!db.open())
        *problem = QStringLiteral("cannot reach the test PostgreSQL server: ") + db.lastError().text();
    return db;
}

}

TestDatabase::TestDatabase(const QString &backend)
    : m_backend(backend.toLower()), m_oldOdbcIni(qgetenv("ODBCINI")), m_oldOdbcSysIni(qgetenv("ODBCSYSINI"))
{
    const bool ready = m_backend == QLatin1String("postgresql") ? setUpPostgres() : setUpSqlite();
    if (!ready)
        return;
    if (!m_connection.open(connectionString())) {
        m_problem = QStringLiteral("open failed: ")
            + (m_connection.errors().isEmpty() ? QString() : m_connection.errors().item(0).description);
        return;
    }
    m_valid = true;
}

TestDatabase::~TestDatabase()
{
    m_connection.close();
    if (!m_pgDatabase.isEmpty()) {
        QString problem;
        QSqlDatabase db = adminDatabase(&problem);
        QSqlQuery drop(db);
        if (!drop.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(m_pgDatabase)))
            qWarning("could not drop test database %s: %s", qPrintable(m_pgDatabase),
                     qPrintable(drop.lastError().text()));
    }
    qputenv("ODBCINI", m_oldOdbcIni);
    if (m_oldOdbcSysIni.isNull())
        qunsetenv("ODBCSYSINI");
    else
        qputenv("ODBCSYSINI", m_oldOdbcSysIni);
}

QStringList TestDatabase::backends()
{
    QStringList list{QStringLiteral("sqlite")};
    if (!qEnvironmentVariableIsEmpty("TENMORA_TEST_PG_DSN"))
        list.append(QStringLiteral("postgresql"));
    return list;
}

void TestDatabase::addBackendData()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

QString TestDatabase::connectionString() const
{
    if (m_user.isEmpty())
        return QStringLiteral("DSN=") + m_dsn;
    return QStringLiteral("DSN=%1;UID=%2;PWD=%3").arg(m_dsn, m_user, m_password);
}

bool TestDatabase::openAnother(data::Connection &other) const
{
    return other.open(connectionString());
}

void TestDatabase::writeDsn(const QString &name, const QStringList &lines)
{
    QFile ini(m_dir.filePath(QStringLiteral("odbc.ini")));
    ini.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    ini.write(QStringLiteral("[%1]\n%2\n").arg(name, lines.join(QLatin1Char('\n'))).toUtf8());
    ini.close();
    m_dsn = name;
    qputenv("ODBCINI", ini.fileName().toLocal8Bit());
}

bool TestDatabase::setUpSqlite()
{
    if (!m_dir.isValid()) {
        m_problem = QStringLiteral("no temporary folder");
        return false;
    }
    // The system files are ours too, so no data source of the machine can answer.
    qputenv("ODBCSYSINI", m_dir.path().toLocal8Bit());
    writeDsn(QStringLiteral("TenmoraTest"),
             {QStringLiteral("Driver=SQLite3"), QStringLiteral("Database=") + m_dir.filePath(QStringLiteral("TenmoraDB.db"))});
    return true;
}

bool TestDatabase::setUpPostgres()
{
    const QString serverDsn = qEnvironmentVariable("TENMORA_TEST_PG_DSN");
    const auto server = data::findDataSource(serverDsn);
    if (serverDsn.isEmpty() || !server) {
        m_problem = QStringLiteral("the PostgreSQL test DSN \"%1\" is not defined").arg(serverDsn);
        return false;
    }
    QSqlDatabase admin = adminDatabase(&m_problem);
    if (!admin.isOpen())
        return false;
    m_pgDatabase = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    QSqlQuery create(admin);
    if (!create.exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(m_pgDatabase))) {
        m_problem = QStringLiteral("CREATE DATABASE failed: ") + create.lastError().text();
        m_pgDatabase.clear();
        return false;
    }
    QStringList lines;
    for (auto it = server->attributes.constBegin(); it != server->attributes.constEnd(); ++it) {
        if (it.key() != QLatin1String("database"))
            lines.append(it.key() + QLatin1Char('=') + it.value());
    }
    lines.append(QStringLiteral("Database=") + m_pgDatabase);
    // unixODBC caches what it read from odbc.ini by data source name, so every
    // fixture gets a name of its own.
    static int serial = 0;
    writeDsn(QStringLiteral("TenmoraTestPG%1").arg(++serial), lines);
    m_user = qEnvironmentVariable("TENMORA_TEST_PG_UID");
    m_password = qEnvironmentVariable("TENMORA_TEST_PG_PWD");
    return true;
}
