#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace accounting {

// The row a statement stands on, read column by column.
class LedgerRow
{
public:
    // names, when given, are the statement's column names, worked out once.
    explicit LedgerRow(sqlite3_stmt *statement, const QStringList *names = nullptr)
        : m_statement(statement), m_names(names)
    {
    }
    int count() const;
    QString name(int column) const;
    QVariant value(int column) const;
    // Every column by its name.
    QHash<QString, QVariant> values() const;

private:
    sqlite3_stmt *m_statement;
    const QStringList *m_names;
};

// One accounting company's file, opened on a connection of its own so that several sessions
// (and several programs) can work on the same company at once.
class LedgerStore
{
public:
    LedgerStore() = default;
    ~LedgerStore();
    LedgerStore(const LedgerStore &) = delete;
    LedgerStore &operator=(const LedgerStore &) = delete;

    // TENMORA_ACCOUNTING_DIR, else the machine's data folder, else the user's data folder.
    static QString dataDirectory();
    static bool validCompanyId(const QString &companyId);
    static QString companyFile(const QString &companyId);
    static bool companyExists(const QString &companyId);

    bool open(const QString &companyId, QString &error);   // refuses a company that does not exist
    bool create(const QString &companyId, QString &error); // a new company file with its tables
    // A new company kept out of sight while it is filled: open for writing, it appears
    // under its name only when published; closed or discarded before, it never does.
    bool build(const QString &companyId, QString &error);
    bool publish(QString &error);
    void discard();
    bool building() const { return !m_building.isEmpty(); }
    void close();
    bool isOpen() const { return m_db.isOpen(); }
    QSqlDatabase &db() { return m_db; }

    // Runs one statement with bound values; the reason lands in error.
    bool exec(QSqlQuery &query, const QString &sql, const QVariantList &binds, QString &error);
    // Runs a statement the ledger runs again and again, prepared once per connection. The first
    // row of a query lands in row (found tells whether there was one), the rows a write changed
    // in changed; the statement is let go before the call returns, so no read stays open.
    bool run(const QString &sql, const QVariantList &binds, QString &error, QSqlRecord *row = nullptr,
             bool *found = nullptr, int *changed = nullptr);
    // The same for a query read row by row: each row is handed to `row` until it answers false.
    // `row` may run other statements, this same text included, while it reads.
    bool each(const QString &sql, const QVariantList &binds, QString &error,
              const std::function<bool(const LedgerRow &)> &row);

    // Text for a failure of the store: a busy company reads as the package's lock message.
    static QString describe(const QSqlError &error);

private:
    class Statement;
    void forgetPrepared();
    bool connect(const QString &file, QString &error, bool shared = true);

    friend class WriteTransaction;
    QSqlDatabase m_db;
    // The ledger's own statements go to the company file directly, prepared once per connection:
    // through the general SQL layer every value bound costs more than the statement itself.
    sqlite3 *m_handle = nullptr;
    QHash<QString, sqlite3_stmt *> m_prepared;
    QHash<sqlite3_stmt *, QStringList> m_columnNames;   // of the prepared queries read row by row
    QString m_connection;
    QString m_building;     // the company file a build becomes when published
    int m_depth = 0;
};

// While it lives, a commit of the company returns only once the change is on disk, not just in
// the log: what another database records about the change afterwards (an export's stamps) may
// then never outlive the change itself in a power cut.
class DurableCommits
{
public:
    explicit DurableCommits(LedgerStore &store);
    ~DurableCommits();
    DurableCommits(const DurableCommits &) = delete;
    DurableCommits &operator=(const DurableCommits &) = delete;

private:
    LedgerStore &m_store;
};

// Holds the company for writing; rolls back unless committed. A guard inside another is a part
// of it: dropped alone, kept only when the outer one commits.
// Nested guards must end before their outer one.
class WriteTransaction
{
public:
    explicit WriteTransaction(LedgerStore &store);
    ~WriteTransaction();
    bool begun() const { return m_begun; }
    const QString &error() const { return m_error; }
    bool commit();

private:
    LedgerStore &m_store;
    bool m_begun = false;
    bool m_done = false;
    QString m_savepoint;    // empty for the outermost guard
    QString m_error;
};

}
