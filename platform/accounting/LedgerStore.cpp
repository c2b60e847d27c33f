#include "platform/accounting/LedgerStore.h"

#include "platform/accounting/ViewDefinitions.h"
#include "platform/accounting/xapiSession.h"
#include "platform/security/OwnerOnly.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QStandardPaths>
#include <QTime>
#include <sqlite3.h>

namespace accounting {

namespace {

const char *const LockedMessage = "another task has locked the database";

QString columnType(FieldType type)
{
    switch (type) {
    case FieldType::Text:
    case FieldType::Code:
    case FieldType::Date:
        return QStringLiteral("TEXT");
    default:
        return QStringLiteral("INTEGER NOT NULL DEFAULT 0");
    }
}

// Every new invoice entry is checked against the customer's documents by number, every new
// receipt against the customer's receipts, and an export looks a document up by its number
// before writing it: the entry keys close each index, so such a look-up reads its rows in key
// order without a sort of its own. A receipt reads its customer's posted documents in date
// order, which the last index gives the same way.
QStringList documentIndexes()
{
    return {QStringLiteral("CREATE INDEX IF NOT EXISTS AR0032_DOCUMENT ON AR0032 (IDCUST, IDINVC, CNTBTCH, CNTITEM)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS AR0042_RECEIPT ON AR0042 "
                           "(IDCUST, IDRMIT, CODEPYMTYP, CNTBTCH, CNTITEM)"),
            // A receipt tied to no customer is found again by its number alone.
            QStringLiteral("CREATE INDEX IF NOT EXISTS AR0042_RECEIPT_NUMBER ON AR0042 "
                           "(IDRMIT, CODEPYMTYP, CNTBTCH, CNTITEM)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS ARDOCS_DATE ON ARDOCS (IDCUST, DATEINVC, IDINVC)")};
}

// Indexes of companies made before the ones above took their place: each only costs writes now.
QStringList replacedIndexes()
{
    return {QStringLiteral("AR0032_DOC"), QStringLiteral("AR0042_RMIT"), QStringLiteral("AR0042_NUMBER")};
}

QStringList schema()
{
    QStringList statements = {
        QStringLiteral("CREATE TABLE COMPANY (ORGID TEXT PRIMARY KEY, CONAME TEXT, ADDR1 TEXT, ADDR2 TEXT, "
                       "CITY TEXT, STATE TEXT, POSTAL TEXT, COUNTRY TEXT, HOMECUR TEXT, "
                       "PHONEFMT INTEGER NOT NULL DEFAULT 0, ARVERSION TEXT)"),
        QStringLiteral("CREATE TABLE USERS (USERID TEXT PRIMARY KEY, PWHASH TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE TXAUTH (AUTHORITY TEXT PRIMARY KEY, DESC TEXT)"),
        // Posted documents of customers: what receipts are applied to.
        QStringLiteral("CREATE TABLE ARDOCS (IDCUST TEXT NOT NULL, IDINVC TEXT NOT NULL, "
                       "DOCTYPE INTEGER NOT NULL, DATEINVC TEXT, DATEDUE TEXT, ORGDOCAMT INTEGER NOT NULL, "
                       "PENDNGBAL INTEGER NOT NULL, CNTBTCH INTEGER, CNTITEM INTEGER, "
                       "PRIMARY KEY (IDCUST, IDINVC))"),
    };
    for (const ViewDef &view : allViews()) {
        if (!view.stored())
            continue;
        QStringList columns;
        for (const FieldDef &f : view.fields)
            columns.append(QLatin1Char('"') + f.name + QStringLiteral("\" ") + columnType(f.type));
        QStringList keys;
        for (const QString &k : view.keys)
            keys.append(QLatin1Char('"') + k + QLatin1Char('"'));
        statements.append(QStringLiteral("CREATE TABLE \"%1\" (%2, PRIMARY KEY (%3))")
                              .arg(view.id, columns.join(QStringLiteral(", ")), keys.join(QStringLiteral(", "))));
    }
    statements.append(QStringLiteral("CREATE UNIQUE INDEX GL0001_FMT ON GL0001 (ACCTFMTTD)"));
    statements.append(documentIndexes());
    return statements;
}

}

LedgerStore::~LedgerStore()
{
    close();
}

QString LedgerStore::dataDirectory()
{
    const QByteArray moved = qgetenv("TENMORA_ACCOUNTING_DIR");
    if (!moved.isEmpty())
        return QString::fromLocal8Bit(moved);
    // The machine's folder when this user may write there (or may create it); asking never creates it.
    const QString machine = QStringLiteral("/var/lib/tenmora/accounting");
    QFileInfo info(machine);
    while (!info.exists() && !info.isRoot())
        info = QFileInfo(info.absolutePath());
    if (info.isDir() && info.isWritable())
        return machine;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/tenmora/accounting");
}

bool LedgerStore::validCompanyId(const QString &companyId)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9]{1,%1}$").arg(CompanyIdLength));
    return pattern.match(companyId.trimmed().toUpper()).hasMatch();
}

QString LedgerStore::companyFile(const QString &companyId)
{
    return QDir(dataDirectory()).filePath(companyId.trimmed().toUpper() + QStringLiteral(".ledger"));
}

bool LedgerStore::companyExists(const QString &companyId)
{
    return validCompanyId(companyId) && QFileInfo::exists(companyFile(companyId));
}

bool LedgerStore::connect(const QString &file, QString &error, bool shared)
{
    static QAtomicInt counter;
    m_connection = QStringLiteral("tenmora-accounting-%1").arg(counter.fetchAndAddRelaxed(1));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(file);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!m_db.open()) {
        error = describe(m_db.lastError());
        close();
        return false;
    }
    const QVariant handle = m_db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3 *const *>(handle.constData());
    if (!shared)
        return true;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // Commits are frequent and each touches a few small pages: copying the log back into the
    // file every thousand pages (the default) cost more than the entries themselves.
    q.exec(QStringLiteral("PRAGMA wal_autocheckpoint=8192"));
    // A company made before an index had it only checked row by row; without it all still works.
    for (const QString &index : documentIndexes())
        q.exec(index);
    for (const QString &index : replacedIndexes())
        q.exec(QStringLiteral("DROP INDEX IF EXISTS ") + index);
    return true;
}

bool LedgerStore::open(const QString &companyId, QString &error)
{
    close();
    m_building.clear();
    if (!companyExists(companyId)) {
        error = QStringLiteral("Company %1 does not exist.").arg(companyId.trimmed());
        return false;
    }
    return connect(companyFile(companyId), error);
}

bool LedgerStore::create(const QString &companyId, QString &error)
{
    return build(companyId, error) && publish(error);
}

bool LedgerStore::build(const QString &companyId, QString &error)
{
    close();
    m_building.clear();
    if (!validCompanyId(companyId)) {
        error = QStringLiteral("The company ID \"%1\" must be 1 to 6 letters or digits.").arg(companyId);
        return false;
    }
    if (companyExists(companyId)) {
        error = QStringLiteral("Company %1 already exists.").arg(companyId.trimmed().toUpper());
        return false;
    }
    if (!OwnerOnly::makeFolder(dataDirectory())) {
        error = QStringLiteral("The folder %1 cannot be created.").arg(dataDirectory());
        return false;
    }
    // The company is built under a temporary name, so a failure or a kill part way leaves
    // no half company behind; a leftover from such a run is built again.
    const QString target = companyFile(companyId);
    const QString building = target + QStringLiteral(".new");
    QFile::remove(building);
    if (!OwnerOnly::createFile(building)) {
        error = QStringLiteral("Company %1 cannot be stored in %2.").arg(companyId, dataDirectory());
        return false;
    }
    // No write-ahead log while building: the one file holds everything when it is renamed.
    if (!connect(building, error, false)) {
        QFile::remove(building);
        return false;
    }
    // A commit writes each page it touched whole to the log, and a commit often holds a single
    // entry: the ledger's rows are small, so small pages keep such a write small.
    QSqlQuery(m_db).exec(QStringLiteral("PRAGMA page_size=1024"));
    WriteTransaction tx(*this);
    if (!tx.begun()) {
        error = tx.error();
        discard();
        return false;
    }
    QSqlQuery q(m_db);
    for (const QString &statement : schema()) {
        if (!exec(q, statement, {}, error)) {
            discard();
            return false;
        }
    }
    if (!tx.commit()) {
        error = tx.error();
        discard();
        return false;
    }
    m_building = target;
    return true;
}

bool LedgerStore::publish(QString &error)
{
    const QString target = m_building;
    if (target.isEmpty()) {
        error = QStringLiteral("No company is being built.");
        return false;
    }
    const QString building = target + QStringLiteral(".new");
    m_building.clear();
    close();
    if (QFileInfo::exists(target) || !QFile::rename(building, target)) {
        QFile::remove(building);
        error = QStringLiteral("Company %1 cannot be stored in %2.")
                    .arg(QFileInfo(target).completeBaseName(), dataDirectory());
        return false;
    }
    return connect(target, error);
}

void LedgerStore::discard()
{
    const QString building = m_connection.isEmpty() ? QString() : m_db.databaseName();
    m_building.clear();
    close();
    if (building.endsWith(QLatin1String(".new"))) {
        for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(building + suffix);
    }
}

void LedgerStore::close()
{
    if (m_connection.isEmpty())
        return;
    forgetPrepared();
    m_handle = nullptr;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
}

bool LedgerStore::exec(QSqlQuery &query, const QString &sql, const QVariantList &binds, QString &error)
{
    query = QSqlQuery(m_db);
    if (!query.prepare(sql)) {
        error = describe(query.lastError());
        return false;
    }
    for (const QVariant &value : binds)
        query.addBindValue(value);
    if (!query.exec()) {
        error = describe(query.lastError());
        return false;
    }
    return true;
}

namespace {

// What the general SQL layer sends for a value, so both roads store the same.
bool nullValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString: return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDate: return !value.toDate().isValid();
    case QMetaType::QDateTime: return !value.toDateTime().isValid();
    case QMetaType::QTime: return !value.toTime().isValid();
    default: return false;
    }
}

int bindText(sqlite3_stmt *statement, int place, const QString &text)
{
    // The company file keeps its text as UTF-8: handing it over so spares the library's slower conversion.
    // Nearly every value is short plain text, which is UTF-8 as it stands and needs no buffer of its own.
    constexpr qsizetype Short = 128;
    const qsizetype size = text.size();
    if (size <= Short) {
        char plain[Short];
        const QChar *c = text.constData();
        qsizetype n = 0;
        while (n < size && c[n].unicode() < 0x80) {
            plain[n] = char(c[n].unicode());
            ++n;
        }
        if (n == size)
            return sqlite3_bind_text(statement, place, plain, int(size), SQLITE_TRANSIENT);
    }
    const QByteArray bytes = text.toUtf8();
    return sqlite3_bind_text(statement, place, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

int bindValue(sqlite3_stmt *statement, int place, const QVariant &value)
{
    if (nullValue(value))
        return sqlite3_bind_null(statement, place);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob(statement, place, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(statement, place, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(statement, place, value.toDouble());
    case QMetaType::QDateTime:
        return bindText(statement, place, value.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return bindText(statement, place, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    case QMetaType::QString:
        return bindText(statement, place, *static_cast<const QString *>(value.constData()));
    default:
        return bindText(statement, place, value.toString());
    }
}

}

int LedgerRow::count() const
{
    return sqlite3_column_count(m_statement);
}

QString LedgerRow::name(int column) const
{
    if (m_names)
        return m_names->at(column);
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

QVariant LedgerRow::value(int column) const
{
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                                   sqlite3_column_bytes(m_statement, column)));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                                          sqlite3_column_bytes(m_statement, column)));
    }
}

QHash<QString, QVariant> LedgerRow::values() const
{
    QHash<QString, QVariant> row;
    for (int i = 0; i < count(); ++i)
        row.insert(name(i), value(i));
    return row;
}

// One run of a statement: taken from the connection's prepared ones (or prepared for this run
// only when too many texts are kept), its values bound; let go of, and its read ended, when done.
class LedgerStore::Statement
{
public:
    Statement(LedgerStore &store, const QString &sql, const QVariantList &binds) : m_store(store)
    {
        sqlite3 *handle = store.m_handle;
        if (!handle) {
            m_error = QStringLiteral("The company data cannot be reached.");
            return;
        }
        // A kept statement still being read (a row-by-row read running the same text again
        // inside) is left alone: this run prepares its own.
        sqlite3_stmt *const kept = store.m_prepared.value(sql);
        m_statement = kept && !sqlite3_stmt_busy(kept) ? kept : nullptr;
        m_kept = m_statement != nullptr;
        if (!m_statement) {
            if (sqlite3_prepare16_v2(handle, sql.utf16(), int(sql.size() * sizeof(QChar)), &m_statement, nullptr)
                != SQLITE_OK) {
                fail(sqlite3_errcode(handle));
                sqlite3_finalize(m_statement);
                m_statement = nullptr;
                return;
            }
            // Texts built from changing field lists could pile up; the ledger's own calls use a few dozen.
            m_kept = !kept && store.m_prepared.size() < 256;
            if (m_kept)
                store.m_prepared.insert(sql, m_statement);
        }
        // Every place is bound again below; only places a shorter list leaves out are cleared.
        if (binds.size() < sqlite3_bind_parameter_count(m_statement))
            sqlite3_clear_bindings(m_statement);
        for (int i = 0; i < binds.size(); ++i) {
            const int rc = bindValue(m_statement, i + 1, binds.at(i));
            if (rc != SQLITE_OK) {
                fail(rc);
                return;
            }
        }
        m_ready = true;
    }
    ~Statement()
    {
        if (!m_statement)
            return;
        if (m_kept)
            sqlite3_reset(m_statement);
        else
            sqlite3_finalize(m_statement);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool ready() const { return m_ready; }
    bool kept() const { return m_kept; }
    sqlite3_stmt *statement() const { return m_statement; }
    const QString &error() const { return m_error; }
    // The next row: SQLITE_ROW, SQLITE_DONE, or false with the reason kept.
    bool step(bool &row)
    {
        const int rc = sqlite3_step(m_statement);
        row = rc == SQLITE_ROW;
        if (rc == SQLITE_ROW || rc == SQLITE_DONE)
            return true;
        fail(rc);
        return false;
    }

private:
    void fail(int rc)
    {
        const int primary = rc & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            m_error = QString::fromLatin1(LockedMessage);
            return;
        }
        const QString text = QString::fromUtf8(sqlite3_errmsg(m_store.m_handle)).trimmed();
        m_error = text.isEmpty() ? QStringLiteral("The company data cannot be reached.") : text;
    }

    LedgerStore &m_store;
    sqlite3_stmt *m_statement = nullptr;
    bool m_kept = false;
    bool m_ready = false;
    QString m_error;
};

void LedgerStore::forgetPrepared()
{
    for (sqlite3_stmt *statement : std::as_const(m_prepared))
        sqlite3_finalize(statement);
    m_prepared.clear();
    m_columnNames.clear();
}

bool LedgerStore::run(const QString &sql, const QVariantList &binds, QString &error, QSqlRecord *row, bool *found,
                      int *changed)
{
    Statement statement(*this, sql, binds);
    bool any = false;
    if (!statement.ready() || !statement.step(any)) {
        error = statement.error();
        return false;
    }
    if (changed)
        *changed = sqlite3_changes(m_handle);
    if (found)
        *found = any;
    if (row && any) {
        const LedgerRow current(statement.statement());
        QSqlRecord record;
        for (int i = 0; i < current.count(); ++i) {
            QSqlField field(current.name(i));
            field.setValue(current.value(i));
            record.append(field);
        }
        *row = record;
    }
    return true;
}

bool LedgerStore::each(const QString &sql, const QVariantList &binds, QString &error,
                       const std::function<bool(const LedgerRow &)> &row)
{
    Statement statement(*this, sql, binds);
    if (!statement.ready()) {
        error = statement.error();
        return false;
    }
    sqlite3_stmt *handle = statement.statement();
    // A copy (it only shares the list): a read run inside this one may grow the hash.
    QStringList names;
    if (statement.kept()) {
        // A statement re-prepared after a change of the tables may bring other columns.
        auto known = m_columnNames.find(handle);
        if (known == m_columnNames.end() || known->size() != sqlite3_column_count(handle)) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(handle); ++i)
                columns.append(QString::fromUtf8(sqlite3_column_name(handle, i)));
            known = m_columnNames.insert(handle, columns);
        }
        names = known.value();
    }
    const LedgerRow current(handle, statement.kept() ? &names : nullptr);
    for (;;) {
        bool any = false;
        if (!statement.step(any)) {
            error = statement.error();
            return false;
        }
        // The rows not read are let go with the statement, so no read stays open.
        if (!any || !row(current))
            return true;
    }
}

QString LedgerStore::describe(const QSqlError &error)
{
    const QString text = error.text();
    if (error.nativeErrorCode() == QLatin1String("5") || error.nativeErrorCode() == QLatin1String("6")
        || text.contains(QLatin1String("locked"), Qt::CaseInsensitive))
        return QString::fromLatin1(LockedMessage);
    return text.trimmed().isEmpty() ? QStringLiteral("The company data cannot be reached.") : text;
}

DurableCommits::DurableCommits(LedgerStore &store) : m_store(store)
{
    QString ignored;
    m_store.run(QStringLiteral("PRAGMA synchronous=FULL"), {}, ignored);
}

DurableCommits::~DurableCommits()
{
    // Back to the shared connection's setting: the log reaches the disk at its next copy.
    QString ignored;
    m_store.run(QStringLiteral("PRAGMA synchronous=NORMAL"), {}, ignored);
}

WriteTransaction::WriteTransaction(LedgerStore &store) : m_store(store)
{
    if (store.m_depth == 0) {
        // Take the write lock at once, so two sessions never deadlock upgrading a read lock.
        m_begun = store.run(QStringLiteral("BEGIN IMMEDIATE"), {}, m_error);
    } else {
        // A guard inside another keeps or drops its own writes: the outer one may go on.
        m_savepoint = QStringLiteral("hold%1").arg(store.m_depth);
        m_begun = store.run(QStringLiteral("SAVEPOINT ") + m_savepoint, {}, m_error);
    }
    if (m_begun)
        ++store.m_depth;
}

WriteTransaction::~WriteTransaction()
{
    if (!m_begun || m_done)
        return;
    --m_store.m_depth;
    QString ignored;
    if (m_savepoint.isEmpty()) {
        m_store.run(QStringLiteral("ROLLBACK"), {}, ignored);
    } else {
        m_store.run(QStringLiteral("ROLLBACK TO ") + m_savepoint, {}, ignored);
        m_store.run(QStringLiteral("RELEASE ") + m_savepoint, {}, ignored);
    }
}

bool WriteTransaction::commit()
{
    if (!m_begun || m_done)
        return false;
    if (!m_store.run((m_savepoint.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_savepoint), {},
                     m_error))
        return false;
    --m_store.m_depth;
    m_done = true;
    return true;
}

}
