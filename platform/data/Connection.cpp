#include "platform/data/Connection.h"

#include "platform/data/ConnectionPrivate.h"
#include "platform/data/DataSource.h"
#include "platform/data/Schema.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <sql.h>
#include <sqlext.h>

namespace data {

namespace {

QString uniqueQtName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("tenmora-data-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

// The ODBC diagnostics of a failed statement: SQL state and native code, which
// Qt's error object does not carry.
bool odbcDiagnostics(const QSqlQuery &query, QString *sqlState, qint32 *native)
{
    if (!query.result())
        return false;
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || handle.typeId() != QMetaType::VoidStar)
        return false;
    SQLHANDLE statement = *static_cast<SQLHANDLE const *>(handle.constData());
    if (!statement)
        return false;
    SQLCHAR state[6] = {};
    SQLINTEGER nativeCode = 0;
    SQLCHAR message[512];
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecA(SQL_HANDLE_STMT, statement, 1, state, &nativeCode, message,
                                      sizeof message, &length)))
        return false;
    *sqlState = QString::fromLatin1(reinterpret_cast<const char *>(state));
    *native = nativeCode;
    return true;
}

// True when the driver says the server connection is gone (psqlODBC reports a
// killed session only as a general error).
bool odbcConnectionDead(const QSqlDatabase &db)
{
    if (!db.driver())
        return false;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || handle.typeId() != QMetaType::VoidStar)
        return false;
    SQLHANDLE connection = *static_cast<SQLHANDLE const *>(handle.constData());
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (!connection || !SQL_SUCCEEDED(SQLGetConnectAttr(connection, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)))
        return false;
    return dead == SQL_CD_TRUE;
}

}

ConnectionPrivate::~ConnectionPrivate()
{
    forgetPrepared();
    if (db.isValid())
        db.close();
    db = QSqlDatabase();
    if (!qtName.isEmpty())
        QSqlDatabase::removeDatabase(qtName);
}

QString ConnectionPrivate::source() const
{
    switch (backend) {
    case Backend::SQLite:
        return QStringLiteral("Tenmora data layer (SQLite)");
    case Backend::PostgreSQL:
        return QStringLiteral("Tenmora data layer (PostgreSQL over ODBC)");
    case Backend::Odbc:
        break;
    }
    return QStringLiteral("Tenmora data layer (ODBC)");
}

void ConnectionPrivate::fail(qint32 number, const QString &description, const QString &sqlState, qint32 nativeError)
{
    errors.clear();
    errors.add({description, source(), number, sqlState, nativeError});
}

void ConnectionPrivate::failFrom(const QSqlError &error, const QSqlQuery *query)
{
    QString description = error.databaseText().trimmed();
    if (description.isEmpty())
        description = error.driverText().trimmed();
    qint32 native = error.nativeErrorCode().toInt();
    QString state;
    qint32 number = ErrorsInCommand;
    if (backend == Backend::SQLite) {
        // SQLite's primary code is the low byte of the extended code; 19 is a constraint.
        if ((native & 0xff) == 19 || description.contains(QLatin1String("constraint failed"), Qt::CaseInsensitive)) {
            number = IntegrityViolation;
            state = QStringLiteral("23000");
        } else {
            state = QStringLiteral("HY000");
        }
    } else {
        if (query)
            odbcDiagnostics(*query, &state, &native);
        if (state.startsWith(QLatin1String("23"))) {
            number = IntegrityViolation;
        } else if (state.startsWith(QLatin1String("08")) || !db.isOpen() || odbcConnectionDead(db)) {
            number = GenericFailure; // the server went away
            state = QStringLiteral("08S01");
        }
        // Qt's SQLite driver files every failed step as a connection error, so only
        // the ODBC road can trust that mark.
        if (error.type() == QSqlError::ConnectionError && !state.startsWith(QLatin1String("23"))) {
            number = GenericFailure;
            if (state.isEmpty())
                state = QStringLiteral("08001");
        }
    }
    fail(number, description, state, native);
}

Recordset readRows(QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList names;
    QList<QMetaType> types;
    for (int i = 0; i < record.count(); ++i) {
        names.append(record.fieldName(i));
        types.append(record.field(i).metaType());
    }
    QList<QList<QVariant>> rows;
    while (query.next()) {
        QList<QVariant> row;
        row.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            row.append(query.value(i));
        rows.append(std::move(row));
    }
    return Recordset(names, types, rows);
}

bool ConnectionPrivate::run(PreparedStatement &statement, const QVariantList &values, Recordset *rows, int *affected,
                            bool keepOpen)
{
    if (!open) {
        fail(GenericFailure, QStringLiteral("The connection is closed."), QStringLiteral("08003"));
        return false;
    }
    if (!statement.query) {
        auto prepared = std::make_unique<QSqlQuery>(db);
        prepared->setForwardOnly(true);
        if (!prepared->prepare(statement.sql)) {
            failFrom(prepared->lastError(), prepared.get());
            return false;
        }
        statement.query = std::move(prepared);
    }
    QSqlQuery &query = *statement.query;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, dialect::bindValue(values.at(i), backend));
    if (!query.exec()) {
        failFrom(query.lastError(), &query);
        query.finish();
        return false;
    }
    if (affected)
        *affected = query.isSelect() ? 0 : query.numRowsAffected();
    if (rows && query.isSelect())
        *rows = readRows(query);
    if (!keepOpen)
        query.finish();
    return true;
}

QVariant insertedKey(PreparedStatement &statement, Backend backend)
{
    QVariant key;
    if (!statement.query)
        return key;
    if (backend == Backend::SQLite)
        key = statement.query->lastInsertId();
    else if (statement.query->next())
        key = statement.query->value(0);
    statement.query->finish();
    return key;
}

std::shared_ptr<std::vector<PreparedStatement>> ConnectionPrivate::textStatements(const QString &text)
{
    auto found = texts.constFind(text);
    if (found != texts.constEnd())
        return found.value();
    auto list = std::make_shared<std::vector<PreparedStatement>>();
    for (const QString &statement : dialect::splitStatements(text)) {
        PreparedStatement prepared;
        prepared.sql = dialect::translate(statement, backend);
        prepared.placeholders = dialect::placeholderCount(prepared.sql);
        prepared.isQuery = dialect::isQuery(prepared.sql);
        list->push_back(std::move(prepared));
    }
    texts.insert(text, list);
    return list;
}

namespace {

// The two server queries by which the system learns the order of literal dates.
// No backend here has a language setting, so the layer answers: year-month-day.
bool answerDateOrderQuery(const QString &text, Recordset *rows)
{
    const QString asked = text.simplified().remove(QLatin1Char(';')).toLower();
    if (asked == QLatin1String("sp_configure 'default language'")) {
        if (rows)
            *rows = Recordset({QStringLiteral("name"), QStringLiteral("config_value"), QStringLiteral("run_value")}, {},
                              {{QStringLiteral("default language"), 0, 0}});
        return true;
    }
    if (asked == QLatin1String("sp_helplanguage")) {
        if (rows)
            *rows = Recordset({QStringLiteral("langid"), QStringLiteral("dateformat"), QStringLiteral("name")}, {},
                              {{0, dialect::dateOrder(), QStringLiteral("us_english")}});
        return true;
    }
    return false;
}

}

bool ConnectionPrivate::runText(const QString &text, const QVariantList &values, Recordset *rows, int *affected)
{
    if (values.isEmpty() && open && answerDateOrderQuery(text, rows))
        return true;
    auto statements = textStatements(text);
    int wanted = 0;
    for (const PreparedStatement &statement : *statements)
        wanted += statement.placeholders;
    if (wanted != values.size()) {
        fail(ParameterMismatch, QStringLiteral("The command expects %1 parameters, %2 were given.")
                                    .arg(wanted).arg(values.size()));
        return false;
    }
    if (statements->empty()) {
        fail(ErrorsInCommand, QStringLiteral("The command text holds no statement."));
        return false;
    }
    const bool several = statements->size() > 1;
    if (several && !begin())
        return false;
    int total = 0;
    int next = 0;
    for (PreparedStatement &statement : *statements) {
        int count = 0;
        if (!run(statement, values.mid(next, statement.placeholders), rows, &count)) {
            if (several)
                rollback();
            return false;
        }
        next += statement.placeholders;
        total += count;
    }
    if (several && !commit())
        return false;
    if (affected)
        *affected = total;
    return true;
}

bool ConnectionPrivate::begin()
{
    if (!open) {
        fail(GenericFailure, QStringLiteral("The connection is closed."), QStringLiteral("08003"));
        return false;
    }
    if (transactionDepth == 0) {
        if (!db.transaction()) {
            failFrom(db.lastError(), nullptr);
            return false;
        }
        transactionDoomed = false;
    }
    ++transactionDepth;
    return true;
}

bool ConnectionPrivate::commit()
{
    if (transactionDepth <= 0) {
        fail(ErrorsInCommand, QStringLiteral("There is no open transaction to commit."));
        return false;
    }
    if (--transactionDepth > 0)
        return !transactionDoomed;
    if (transactionDoomed) {
        db.rollback();
        transactionDoomed = false;
        fail(ErrorsInCommand, QStringLiteral("The transaction was rolled back because a part of it failed."));
        return false;
    }
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        db.rollback();
        failFrom(error, nullptr);
        return false;
    }
    return true;
}

void ConnectionPrivate::rollback()
{
    if (transactionDepth <= 0)
        return;
    if (--transactionDepth > 0) {
        transactionDoomed = true;
        return;
    }
    transactionDoomed = false;
    db.rollback();
}

void ConnectionPrivate::forgetPrepared()
{
    texts.clear();
    procedures.clear();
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
        close();
        d->fail(InvalidArgument, why, QStringLiteral("IM002"));
        return false;
    }
    return open(request->dsn, request->user, request->password);
}

bool Connection::open(const QString &dsn, const QString &user, const QString &password)
{
    close();
    for (QChar bad : {QLatin1Char(';'), QLatin1Char('{'), QLatin1Char('}')}) {
        if (dsn.contains(bad) || dsn.trimmed().isEmpty()) {
            d->fail(InvalidArgument, QStringLiteral("The data source name is empty or holds \";\", \"{\" or \"}\"."),
                    QStringLiteral("IM002"));
            return false;
        }
    }
    const auto source = findDataSource(dsn);
    if (!source) {
        d->fail(GenericFailure,
                QStringLiteral("Data source name \"%1\" not found and no default driver specified.").arg(dsn.trimmed()),
                QStringLiteral("IM002"));
        return false;
    }
    d = std::make_shared<ConnectionPrivate>();
    d->qtName = uniqueQtName();
    d->backend = source->backend;
    d->dsn = source->name;
    if (source->backend == Backend::SQLite) {
        const QString file = source->attribute(QStringLiteral("Database"));
        d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->qtName);
        d->db.setDatabaseName(file);
        d->db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        d->defaultDatabase = QFileInfo(file).completeBaseName();
        if (file.isEmpty() || !d->db.open()) {
            d->fail(GenericFailure,
                    QStringLiteral("Unable to open the database file \"%1\": %2").arg(file, d->db.lastError().text()),
                    QStringLiteral("08001"));
            return false;
        }
        QSqlQuery pragma(d->db);
        for (const char *statement : {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON"})
            pragma.exec(QLatin1String(statement));
    } else {
        d->db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), d->qtName);
        // The bare name: Qt's ODBC driver adds "DSN=" itself; the login travels apart.
        d->db.setDatabaseName(source->name);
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
    if (!d->open && d->qtName.isEmpty())
        return;
    const Errors kept = d->errors;
    if (d->transactionDepth > 0)
        d->db.rollback();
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
    return done ? rows : Recordset();
}

bool Connection::beginTransaction() { return d->begin(); }
bool Connection::commitTransaction() { return d->commit(); }
void Connection::rollbackTransaction() { d->rollback(); }
int Connection::transactionLevel() const { return d->transactionDepth; }

Transaction::Transaction(Connection &connection) : m_connection(connection)
{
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
