/*
 * Makes a database of its own for each fixture, on SQLite or PostgreSQL, and opens it through a
 * DSN written to a temporary odbc.ini. Setup first creates the database, usually as a copy of a
 * template built once per process, then writes the DSN, and only then can connectionString() be
 * opened. The PostgreSQL work of creating, renaming and dropping goes through one shared admin
 * connection. Failures leave a text in m_problem and the fixture invalid; the destructor still
 * drops the database and restores the environment.
 */
#include "tests/support/TestDatabase.h"

#include "platform/data/ConnectionPrivate.h"
#include "platform/data/DataSource.h"
#include "platform/data/Schema.h"
#include "platform/data/SessionSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {

const char *const AdminConnection = "tenmora-test-admin";

// The list is checked first because a failed open may have recorded nothing to read.
QString firstError(const data::Connection &connection)
{
    return connection.errors().isEmpty() ? QStringLiteral("(no error recorded)") : connection.errors().item(0).description;
}

// One connection to the throw-away server's own database, used to create and drop
// the per-test databases (CREATE DATABASE cannot run inside a transaction).
QSqlDatabase adminDatabase(QString *problem)
{
    if (QSqlDatabase::contains(QLatin1String(AdminConnection))) {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(AdminConnection));
        if (db.isOpen())
            return db;
    }
    // Fetched with false so that Qt does not try to open it before the settings below are renewed.
    // Adding the same name again would replace the registered connection.
    QSqlDatabase db = QSqlDatabase::contains(QLatin1String(AdminConnection))
        ? QSqlDatabase::database(QLatin1String(AdminConnection), false)
        : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QLatin1String(AdminConnection));
    db.setDatabaseName(qEnvironmentVariable("TENMORA_TEST_PG_DSN"));
    db.setUserName(qEnvironmentVariable("TENMORA_TEST_PG_UID"));
    db.setPassword(qEnvironmentVariable("TENMORA_TEST_PG_PWD"));
    // A failed open still returns the handle, closed; callers that need the server test isOpen().
    if (!db.open())
        *problem = QStringLiteral("cannot reach the test PostgreSQL server: ") + db.lastError().text();
    return db;
}

}

// The old ODBC variables are read in the initialiser list, before setup changes them. An early
// return leaves m_valid false, and the destructor still runs, so whatever setup had already done
// is undone.
TestDatabase::TestDatabase(const QString &backend, Start start)
    : m_backend(backend.toLower()), m_oldOdbcIni(qgetenv("ODBCINI")), m_oldOdbcSysIni(qgetenv("ODBCSYSINI"))
{
    // A misspelt backend would otherwise quietly measure or test SQLite.
    if (m_backend != QLatin1String("sqlite") && !isPostgres()) {
        m_problem = QStringLiteral("unknown backend \"%1\": use sqlite, postgresql or postgresql-language").arg(backend);
        return;
    }
    const bool ready = isPostgres() ? setUpPostgres(start) : setUpSqlite(start);
    if (!ready)
        return;
    // This open takes the program's own road, which also applies the schema, so a database started
    // empty is filled here.
    if (!m_connection.open(connectionString())) {
        m_problem = QStringLiteral("open failed: ") + firstError(m_connection);
        return;
    }
    m_valid = true;
}

// Starts from an empty database, since a template would already hold every step. The usual open is
// replaced by buildUpTo(), which stops at lastStep.
TestDatabase::TestDatabase(const QString &backend, int lastStep)
    : m_backend(backend.toLower()), m_oldOdbcIni(qgetenv("ODBCINI")), m_oldOdbcSysIni(qgetenv("ODBCSYSINI"))
{
    if (m_backend != QLatin1String("sqlite") && !isPostgres()) {
        m_problem = QStringLiteral("unknown backend \"%1\": use sqlite, postgresql or postgresql-language").arg(backend);
        return;
    }
    const bool ready = isPostgres() ? setUpPostgres(Start::Empty) : setUpSqlite(Start::Empty);
    m_valid = ready && buildUpTo(lastStep);
}

bool TestDatabase::buildUpTo(int lastStep)
{
    // The steps of that release: the shipped ones numbered up to lastStep.
    const QDir shipped(QStringLiteral(":/database/schema"));
    const QDir steps(m_dir.filePath(QStringLiteral("steps")));
    if (!steps.mkpath(QStringLiteral("."))) {
        m_problem = QStringLiteral("no folder for the schema steps");
        return false;
    }
    for (const QString &file : shipped.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        // The number is the part of the file name before the first underscore: a name beginning
        // "012_" counts as 12, so it is copied for a lastStep of 12 and left out for 11.
        if (file.section(QLatin1Char('_'), 0, 0).toInt() <= lastStep && !QFile::copy(shipped.filePath(file), steps.filePath(file))) {
            m_problem = QStringLiteral("cannot copy the schema step ") + file;
            return false;
        }
    }
    // Reached through the data source as the program reaches it, but without its upgrade.
    const auto source = data::findDataSource(m_dsn);
    if (!source) {
        m_problem = QStringLiteral("the data source %1 is not defined").arg(m_dsn);
        return false;
    }
    static int serial = 0;
    // The state inside m_connection is filled in by hand, so connection() and reopen() work on it
    // as on one opened normally.
    const std::shared_ptr<data::ConnectionPrivate> d = m_connection.d_ptr();
    // Qt keeps connection names for the whole process, so the counter gives each older database a
    // name of its own.
    d->qtName = QStringLiteral("tenmora-test-older-%1").arg(++serial);
    d->backend = source->backend;
    d->dsn = source->name;
    if (source->backend == data::Backend::SQLite) {
        d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->qtName);
        d->db.setDatabaseName(source->attribute(QStringLiteral("Database")));
    } else {
        d->db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), d->qtName);
        data::setOdbcRoad(d->db, source->name, source->backend);
        d->db.setUserName(m_user);
        d->db.setPassword(m_password);
    }
    if (!d->db.open()) {
        m_problem = QStringLiteral("open failed: ") + d->db.lastError().text();
        return false;
    }
    // Set here because m_connection.open(), the usual way in, was passed over.
    d->open = true;
    // Reads the copied folder instead of the shipped one, so the later steps are not applied.
    if (!data::applySchema(*d, steps.path())) {
        m_problem = QStringLiteral("the older schema cannot be applied: ") + firstError(m_connection);
        return false;
    }
    return true;
}

bool TestDatabase::reopen()
{
    // The connection has to be closed first: after buildUpTo() it is still the one that skipped
    // the upgrade, and opening anew is what brings the schema up to date.
    m_connection.close();
    if (!m_connection.open(connectionString())) {
        m_problem = QStringLiteral("open failed: ") + firstError(m_connection);
        return false;
    }
    return true;
}

TestDatabase::~TestDatabase()
{
    // Closed before the database is dropped and the DSN disappears. The temporary folder goes
    // last, when the members are destroyed after this body.
    m_connection.close();
    // Empty for SQLite, and when setup failed before a database was created.
    if (!m_pgDatabase.isEmpty()) {
        QString problem;
        QSqlDatabase db = adminDatabase(&problem);
        QSqlQuery drop(db);
        // FORCE ends sessions still connected, such as one from openAnother(), which would
        // otherwise make the server refuse the drop.
        if (!drop.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(m_pgDatabase)))
            qWarning("could not drop test database %s: %s", qPrintable(m_pgDatabase),
                     qPrintable(drop.lastError().text()));
    }
    for (const auto &[name, old] : {std::pair<const char *, QByteArray>("ODBCINI", m_oldOdbcIni),
                                    std::pair<const char *, QByteArray>("ODBCSYSINI", m_oldOdbcSysIni)}) {
        // Null means the variable was not set before, so it is removed instead of being left
        // behind as an empty one.
        if (old.isNull())
            qunsetenv(name);
        else
            qputenv(name, old);
    }
}

// The language order is not listed even where the server offers it; tests that need it ask
// offersLanguageOrder() and name that backend themselves.
QStringList TestDatabase::backends()
{
    QStringList list{QStringLiteral("sqlite")};
    if (!qEnvironmentVariableIsEmpty("TENMORA_TEST_PG_DSN"))
        list.append(QStringLiteral("postgresql"));
    return list;
}

// Both names share the server and the whole setup, and differ in localeClause() and in the
// template that follows from it.
bool TestDatabase::isPostgres() const
{
    return m_backend == QLatin1String("postgresql") || m_backend == QLatin1String("postgresql-language");
}

// A database made from template0 in the server's language order (en-US by ICU); nothing for
// the server's own order.
QString TestDatabase::localeClause() const
{
    return m_backend == QLatin1String("postgresql-language")
        ? QStringLiteral(" TEMPLATE template0 LOCALE_PROVIDER icu ICU_LOCALE 'en-US'")
        : QString();
}

bool TestDatabase::offersLanguageOrder()
{
    if (qEnvironmentVariableIsEmpty("TENMORA_TEST_PG_DSN"))
        return false;
    QString problem;
    QSqlDatabase admin = adminDatabase(&problem);
    if (!admin.isOpen())
        return false;
    QSqlQuery query(admin);
    // The clause that makes such a database came with release 15.
    return query.exec(QStringLiteral("SELECT 1 FROM pg_collation WHERE collprovider = 'i' AND collname = 'en-US-x-icu' "
                                     "AND current_setting('server_version_num')::int >= 150000"))
        && query.next();
}

void TestDatabase::addBackendData()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

QString TestDatabase::connectionString() const
{
    // SQLite setup leaves the user empty, which gives just "DSN=TenmoraTest"; PostgreSQL adds the
    // sign-on when a user is configured.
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
    // The file is written anew each time, so it defines the latest data source only.
    ini.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    ini.write(QStringLiteral("[%1]\n%2\n").arg(name, lines.join(QLatin1Char('\n'))).toUtf8());
    ini.close();
    m_dsn = name;
    // Set after the file is complete, so whoever follows the variable finds the whole entry.
    qputenv("ODBCINI", ini.fileName().toLocal8Bit());
}

bool TestDatabase::sqliteTemplate(QString *path)
{
    // Static, so the folder and the template in it last until the process ends, beyond the fixture
    // that built them.
    static QTemporaryDir folder;
    static QString ready;
    if (ready.isEmpty()) {
        const QString file = folder.filePath(QStringLiteral("template.db"));
        // This points m_dsn at the template for a while; setUpSqlite() writes the fixture's own
        // DSN afterwards.
        writeDsn(QStringLiteral("TenmoraTemplate"), {QStringLiteral("Driver=SQLite3"), QStringLiteral("Database=") + file});
        data::Connection builder;
        if (!builder.open(connectionString())) {
            m_problem = QStringLiteral("the schema cannot be applied: ") + firstError(builder);
            return false;
        }
        // Closed before the file is copied, so that the copy does not miss anything the connection
        // still holds.
        builder.close();
        // Set only on success, so after a failure the next fixture tries again.
        ready = file;
    }
    *path = ready;
    return true;
}

bool TestDatabase::setUpSqlite(Start start)
{
    if (!m_dir.isValid()) {
        m_problem = QStringLiteral("no temporary folder");
        return false;
    }
    // The system files are ours too, so no data source of the machine can answer.
    qputenv("ODBCSYSINI", m_dir.path().toLocal8Bit());
    const QString file = m_dir.filePath(QStringLiteral("TenmoraDB.db"));
    QString templateFile;
    // An empty start makes no file here: SQLite creates it when the database is first opened.
    if (start == Start::FromTemplate) {
        if (!sqliteTemplate(&templateFile))
            return false;
        if (!QFile::copy(templateFile, file)) {
            m_problem = QStringLiteral("cannot copy the template database");
            return false;
        }
    }
    writeDsn(QStringLiteral("TenmoraTest"), {QStringLiteral("Driver=SQLite3"), QStringLiteral("Database=") + file});
    return true;
}

bool TestDatabase::postgresTemplate(QString *name)
{
    static QHash<QString, QString> readyFor;
    // A reference into the table, so assigning to it below remembers the name for this backend.
    // The two orders need separate templates, because a copy keeps its template's order.
    QString &ready = readyFor[m_backend];
    if (!ready.isEmpty()) {
        *name = ready;
        return true;
    }
    // Named after the schema it holds, so a changed schema never meets an old template.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QDir schema(QStringLiteral(":/database/schema"));
    // Taken in name order, so that the same steps give the same hash on each run. The file name is
    // hashed too, so renumbering a step also leads to a new template.
    for (const QString &file : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(schema.filePath(file));
        if (f.open(QIODevice::ReadOnly))
            hash.addData(QByteArray(file.toUtf8() + f.readAll()));
    }
    // The prefix has 13 characters and the hash 16, together 29, well within PostgreSQL's limit of
    // 63 bytes for a name.
    const QString wanted = (localeClause().isEmpty() ? QStringLiteral("tenmora_tmpl_") : QStringLiteral("tenmora_lang_"))
        + QString::fromLatin1(hash.result().toHex().left(16));
    QSqlDatabase admin = adminDatabase(&m_problem);
    if (!admin.isOpen())
        return false;
    QSqlQuery query(admin);
    query.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    query.addBindValue(wanted);
    // Templates stay on the server after the process ends, so an earlier run may have left this
    // one.
    if (query.exec() && query.next()) {
        ready = wanted;
        *name = ready;
        return true;
    }
    // Built under a name of its own and renamed when complete: a process running at the
    // same time either finds the finished template or loses the rename and drops its own.
    const QString building = QStringLiteral("tenmora_build_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    if (!query.exec(QStringLiteral("CREATE DATABASE \"%1\"%2").arg(building, localeClause()))) {
        m_problem = QStringLiteral("CREATE DATABASE failed: ") + query.lastError().text();
        return false;
    }
    // Names the unfinished database as this fixture's, so that the destructor drops it if a step
    // below fails.
    m_pgDatabase = building;
    pointDsnAt(building);
    {
        // The inner block ends this connection before the rename, which PostgreSQL refuses while
        // anyone is connected to the database.
        data::Connection builder;
        const bool built = builder.open(connectionString());
        if (!built) {
            m_problem = QStringLiteral("the schema cannot be applied: ") + firstError(builder);
            return false; // the destructor drops the half-built database
        }
    }
    // When the rename fails because another process has finished the same template, its copy holds
    // the same schema and serves as well.
    if (!query.exec(QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(building, wanted)))
        query.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(building));
    // The template has to outlive this fixture, so the destructor must no longer know of it.
    m_pgDatabase.clear();
    ready = wanted;
    *name = ready;
    return true;
}

bool TestDatabase::setUpPostgres(Start start)
{
    const QString serverDsn = qEnvironmentVariable("TENMORA_TEST_PG_DSN");
    // Looked up before pointDsnAt() turns ODBCINI to a file that does not have this DSN. The admin
    // connection is opened early for the same reason and then kept.
    const auto server = data::findDataSource(serverDsn);
    if (serverDsn.isEmpty() || !server) {
        m_problem = QStringLiteral("the PostgreSQL test DSN \"%1\" is not defined").arg(serverDsn);
        return false;
    }
    m_serverAttributes.clear();
    for (auto it = server->attributes.constBegin(); it != server->attributes.constEnd(); ++it) {
        // The database entry is left out because pointDsnAt() adds one for each database.
        if (it.key() != QLatin1String("database"))
            m_serverAttributes.append(it.key() + QLatin1Char('=') + it.value());
    }
    m_user = qEnvironmentVariable("TENMORA_TEST_PG_UID");
    m_password = qEnvironmentVariable("TENMORA_TEST_PG_PWD");
    QString templateName;
    // Comes after the attributes, user and password are set, since building a template connects
    // with them.
    if (start == Start::FromTemplate && !postgresTemplate(&templateName))
        return false;
    QSqlDatabase admin = adminDatabase(&m_problem);
    if (!admin.isOpen())
        return false;
    const QString database = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    QSqlQuery create(admin);
    // A copy of a template keeps the template's order.
    const QString from = templateName.isEmpty() ? localeClause() : QStringLiteral(" TEMPLATE \"%1\"").arg(templateName);
    if (!create.exec(QStringLiteral("CREATE DATABASE \"%1\"%2").arg(database, from))) {
        m_problem = QStringLiteral("CREATE DATABASE failed: ") + create.lastError().text();
        return false;
    }
    // Set only once the database exists, so the destructor drops nothing that was not made.
    m_pgDatabase = database;
    pointDsnAt(database);
    return true;
}

void TestDatabase::pointDsnAt(const QString &database)
{
    // unixODBC caches what it read from odbc.ini by data source name, so every
    // database gets a name of its own.
    static int serial = 0;
    // In a fresh process the template is built under TenmoraTestPG1 and the first fixture uses
    // TenmoraTestPG2; one shared name could lead the second open back to the first database.
    writeDsn(QStringLiteral("TenmoraTestPG%1").arg(++serial),
             m_serverAttributes + QStringList{QStringLiteral("Database=") + database});
}
