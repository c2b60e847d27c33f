/*
 * Turns a data source name into a working session and hands statements and transaction calls to
 * the ConnectionPrivate behind d. open() starts from a fresh ConnectionPrivate, sets up a Qt
 * database under its own name, checks a SQLite file before use and finishes with the schema step.
 * close() swaps in an empty state, so a Connection can be opened again. Transaction is a scope
 * guard over the nesting count that the same state holds.
 */
#include "platform/data/Connection.h"

#include "platform/data/ConnectionPrivate.h"
#include "platform/data/DataSource.h"
#include "platform/data/ErrorKinds.h"
#include "platform/data/Schema.h"
#include "platform/data/SessionSettings.h"
#include "platform/security/OwnerOnly.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace data {

namespace {

// Why an existing company file cannot be written, in words for the user; empty when it can.
// Its folder must take the journal beside it.
QString readOnlyProblem(const QString &file)
{
    const QFileInfo info(file);
    // A file that does not exist yet is no problem here, since open() creates it; an empty name is
    // refused there.
    if (file.isEmpty() || !info.exists())
        return QString();
    if (!info.isWritable())
        return QStringLiteral("The company database file \"%1\" is read-only.").arg(file);
    if (!QFileInfo(info.absolutePath()).isWritable())
        return QStringLiteral("The folder of the company database file \"%1\" is read-only.").arg(file);
    return QString();
}

// The first problem SQLite's quick check finds, or what kept it from checking; empty when the
// file is sound.
QString damageFound(const QSqlDatabase &db)
{
    QSqlQuery check(db);
    // The argument 1 ends the check at the first problem, so one row is enough; a sound file
    // answers with the single row "ok".
    if (!check.exec(QStringLiteral("PRAGMA quick_check(1)")))
        return check.lastError().databaseText();
    if (!check.next())
        return QStringLiteral("the integrity check gave no answer");
    const QString first = check.value(0).toString();
    return first == QLatin1String("ok") ? QString() : first;
}

QString uniqueQtName()
{
    // Qt registers connections by name for the whole process, and adding a name twice replaces the
    // first connection. The counter starts at 0, so the first name ends in 1.
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("tenmora-data-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

}

Connection::Connection() : d(std::make_shared<ConnectionPrivate>()) {}

Connection::~Connection()
{
    close();
}

bool Connection::open(const QString &connectionString)
{
    QString why;
    const auto request = parseConnectionString(connectionString, &why);
    if (!request) {
        // A string that cannot be parsed still ends the earlier connection, just as a failed open
        // by name does.
        close();
        d->fail(InvalidArgument, why, QStringLiteral("IM002"));
        return false;
    }
    return open(request->dsn, request->user, request->password);
}

bool Connection::open(const QString &dsn, const QString &user, const QString &password)
{
    close();
    // These characters separate and quote attributes in an ODBC connection string, so a name
    // holding them could be read as more than a name.
    if (dsn.trimmed().isEmpty() || dsn.contains(QLatin1Char(';')) || dsn.contains(QLatin1Char('{'))
        || dsn.contains(QLatin1Char('}'))) {
        d->fail(InvalidArgument, QStringLiteral("The data source name is empty or holds \";\", \"{\" or \"}\"."),
                QStringLiteral("IM002"));
        return false;
    }
    const auto source = findDataSource(dsn);
    if (!source) {
        d->fail(GenericFailure,
                QStringLiteral("Data source name \"%1\" not found and no default driver specified.").arg(dsn.trimmed()),
                QStringLiteral("IM002"));
        return false;
    }
    // The fresh state also drops the errors close() carried over, so old failures do not show
    // after a successful open.
    d = std::make_shared<ConnectionPrivate>();
    d->qtName = uniqueQtName();
    d->backend = source->backend;
    d->dsn = source->name;
    if (source->backend == Backend::SQLite) {
        const QString file = source->attribute(QStringLiteral("Database"));
        d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->qtName);
        d->db.setDatabaseName(file);
        // Another workstation's write makes this one wait, up to the DSN's Timeout (ms)
        // as the SQLite ODBC driver names it.
        bool timeoutGiven = false;
        // A Timeout of 250 gives 250 and 0 means no wait; -1 or text that is no number falls back
        // to 5000.
        const int timeout = source->attribute(QStringLiteral("Timeout")).toInt(&timeoutGiven);
        d->db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(timeoutGiven && timeout >= 0 ? timeout : 5000));
        d->defaultDatabase = QFileInfo(file).completeBaseName();
        // SQLite would open such a file for reading and refuse only the first write.
        const QString readOnly = readOnlyProblem(file);
        if (!readOnly.isEmpty()) {
            d->fail(GenericFailure, readOnly, QStringLiteral("08001"), ReadOnlyFileNative);
            return false;
        }
        // A new company database is its owner's alone, as the ledger companies are.
        if (file.isEmpty() || !OwnerOnly::createFile(file) || !d->db.open()) {
            d->fail(GenericFailure,
                    QStringLiteral("Unable to open the database file \"%1\": %2").arg(file, d->db.lastError().text()),
                    QStringLiteral("08001"));
            return false;
        }
        {
            // The block destroys the query before the damage check, whose failure path removes the
            // Qt connection; Qt wants no query left on it by then.
            QSqlQuery pragma(d->db);
            for (const QString &statement : sqliteSessionSettings())
                pragma.exec(statement);
        }
        // A damaged page would otherwise be read and written without a word until a statement
        // meets it. The quick check reads every page but does not match indexes to their tables.
        const QString damage = damageFound(d->db);
        if (!damage.isEmpty()) {
            d->fail(GenericFailure, QStringLiteral("The company database file \"%1\" is damaged: %2").arg(file, damage),
                    QStringLiteral("08001"), DamagedFileNative);
            close();
            return false;
        }
    } else {
        d->db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), d->qtName);
        setOdbcRoad(d->db, source->name, source->backend);
        d->db.setUserName(user);
        d->db.setPassword(password);
        d->defaultDatabase = source->attribute(QStringLiteral("Database"));
        if (!d->db.open()) {
            const QSqlError error = d->db.lastError();
            d->fail(GenericFailure, error.databaseText().isEmpty() ? error.text() : error.databaseText(),
                    QStringLiteral("08001"), error.nativeErrorCode().toInt());
            return false;
        }
    }
    // Must be set before the schema step: ConnectionPrivate refuses to run statements or begin a
    // transaction while it is false.
    d->open = true;
    if (!applySchema(*d)) {
        const Errors kept = d->errors;
        close();
        d->errors = kept;
        return false;
    }
    return true;
}

void Connection::close()
{
    // An open that failed halfway leaves the flag false but a Qt connection registered, so the
    // name is tested too.
    if (!d->open && d->qtName.isEmpty())
        return;
    const Errors kept = d->errors;
    // Nested levels are only counted, so one rollback ends the server's transaction even at depth
    // 3.
    if (d->transactionDepth > 0)
        d->db.rollback();
    // The old state closes its database when its last holder lets go, which may be later if
    // someone still keeps a d_ptr().
    d = std::make_shared<ConnectionPrivate>();
    d->errors = kept;
}

bool Connection::isOpen() const { return d->open && d->db.isOpen(); }
Backend Connection::backend() const { return d->backend; }
QString Connection::dataSourceName() const { return d->dsn; }
QString Connection::defaultDatabase() const { return d->defaultDatabase; }
int Connection::schemaVersion() const { return d->schemaVersion; }
Errors &Connection::errors() { return d->errors; }
const Errors &Connection::errors() const { return d->errors; }

bool Connection::execute(const QString &sql, int *rowsAffected)
{
    // Without values, a text holding a "?" is refused as a parameter mismatch. Several statements
    // run in one transaction and their counts add up: 2 and 3 changed rows give 5. On failure
    // *rowsAffected is left untouched.
    return d->runText(sql, {}, nullptr, rowsAffected);
}

bool Connection::execute(const QString &sql, const QVariantList &parameters, Recordset *rows, int *rowsAffected)
{
    return d->runText(sql, parameters, rows, rowsAffected);
}

Recordset Connection::query(const QString &sql, const QVariantList &parameters, bool *ok)
{
    Recordset rows;
    const bool done = d->runText(sql, parameters, &rows, nullptr);
    if (ok)
        *ok = done;
    // An earlier statement of the text may have filled rows before a later one failed, so they are
    // dropped here.
    return done ? rows : Recordset();
}

bool Connection::beginTransaction() { return d->begin(); }
bool Connection::commitTransaction() { return d->commit(); }
void Connection::rollbackTransaction() { d->rollback(); }
int Connection::transactionLevel() const { return d->transactionDepth; }

Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    // If the begin fails the guard stays inactive: commit() returns false and the destructor
    // leaves the nesting count alone.
    m_active = m_connection.beginTransaction();
}

Transaction::~Transaction()
{
    rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    // Cleared before the call because a commit lowers the depth even when it fails. Otherwise,
    // after an inner commit took it from 2 to 1, the destructor would take it to 0 and roll back
    // the outer transaction.
    m_active = false;
    return m_connection.commitTransaction();
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_connection.rollbackTransaction();
}

}
