#include "platform/accounting/LedgerStore.h"

#include "platform/accounting/ViewDefinitions.h"
#include "platform/security/OwnerOnly.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QStandardPaths>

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
// receipt against the customer's receipts.
QStringList documentIndexes()
{
    return {QStringLiteral("CREATE INDEX IF NOT EXISTS AR0032_DOC ON AR0032 (IDCUST, IDINVC)"),
            QStringLiteral("CREATE INDEX IF NOT EXISTS AR0042_RMIT ON AR0042 (IDCUST, IDRMIT)")};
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
    static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9]{1,6}$"));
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
    if (!shared)
        return true;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // A company made before an index had it only checked row by row; without it all still works.
    for (const QString &index : documentIndexes())
        q.exec(index);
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
    m_prepared.clear();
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

std::shared_ptr<QSqlQuery> LedgerStore::start(const QString &sql, const QVariantList &binds, QString &error)
{
    // Texts built from changing field lists could pile up; the ledger's own calls use a few dozen.
    if (m_prepared.size() >= 256 && !m_prepared.contains(sql))
        m_prepared.clear();
    std::shared_ptr<QSqlQuery> &kept = m_prepared[sql];
    if (!kept) {
        auto query = std::make_shared<QSqlQuery>(m_db);
        query->setForwardOnly(true);
        if (!query->prepare(sql)) {
            error = describe(query->lastError());
            m_prepared.remove(sql);
            return nullptr;
        }
        kept = query;
    }
    // A copy, so the statement outlives the cache being cleared while it runs.
    std::shared_ptr<QSqlQuery> query = kept;
    for (int i = 0; i < binds.size(); ++i)
        query->bindValue(i, binds.at(i));
    if (!query->exec()) {
        error = describe(query->lastError());
        query->finish();
        return nullptr;
    }
    return query;
}

bool LedgerStore::run(const QString &sql, const QVariantList &binds, QString &error, QSqlRecord *row, bool *found,
                      int *changed)
{
    const std::shared_ptr<QSqlQuery> query = start(sql, binds, error);
    if (!query)
        return false;
    if (changed)
        *changed = query->numRowsAffected();
    if (found || row) {
        const bool any = query->next();
        if (found)
            *found = any;
        if (row && any)
            *row = query->record();
    }
    query->finish();
    return true;
}

bool LedgerStore::each(const QString &sql, const QVariantList &binds, QString &error,
                       const std::function<bool(const QSqlQuery &)> &row)
{
    const std::shared_ptr<QSqlQuery> query = start(sql, binds, error);
    if (!query)
        return false;
    while (query->next() && row(*query)) {
    }
    // The rows not read are let go with the statement, so no read stays open.
    query->finish();
    return true;
}

QString LedgerStore::describe(const QSqlError &error)
{
    const QString text = error.text();
    if (error.nativeErrorCode() == QLatin1String("5") || error.nativeErrorCode() == QLatin1String("6")
        || text.contains(QLatin1String("locked"), Qt::CaseInsensitive))
        return QString::fromLatin1(LockedMessage);
    return text.trimmed().isEmpty() ? QStringLiteral("The company data cannot be reached.") : text;
}

WriteTransaction::WriteTransaction(LedgerStore &store) : m_store(store)
{
    if (store.m_depth == 0) {
        // Take the write lock at once, so two sessions never deadlock upgrading a read lock.
        m_begun = store.run(QStringLiteral("BEGIN IMMEDIATE"), {}, m_error);
        m_outer = m_begun;
    } else {
        m_begun = true;
    }
    if (m_begun)
        ++store.m_depth;
}

WriteTransaction::~WriteTransaction()
{
    if (!m_begun || m_done)
        return;
    --m_store.m_depth;
    if (m_outer) {
        QString ignored;
        m_store.run(QStringLiteral("ROLLBACK"), {}, ignored);
    }
}

bool WriteTransaction::commit()
{
    if (!m_begun || m_done)
        return false;
    if (m_outer && !m_store.run(QStringLiteral("COMMIT"), {}, m_error))
        return false;
    --m_store.m_depth;
    m_done = true;
    return true;
}

}
