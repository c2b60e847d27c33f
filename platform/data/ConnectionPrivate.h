#pragma once

// Internal to the data layer: shared by Connection, Command and Recordset.

#include "platform/data/Dialect.h"
#include "platform/data/Errors.h"
#include "platform/data/Recordset.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>
#include <memory>
#include <vector>

namespace data {

struct Procedure;

// The columns of a statement's last result as the driver described them, and the shape
// made from them: a result described alike takes the same shape.
struct KnownColumns
{
    QSqlRecord record;
    std::shared_ptr<const RecordShape> shape;
};

// One statement ready for this connection's backend; its prepared query is made
// on first use and kept, so a procedure run many times prepares once.
struct PreparedStatement
{
    QString sql;
    int placeholders = 0;
    bool isQuery = false;
    // Worked out as the query is prepared: whether it may be run again to read its rows.
    bool mayRunAgain = false;
    std::unique_ptr<QSqlQuery> query;
    KnownColumns columns;
    // The value each placeholder was last bound from: Qt keeps a bound value from one run to
    // the next, and making and binding it again costs more than a comparison.
    QVariantList bound;
    // The placeholders' names when the query was prepared with them named (see
    // dialect::namedPlaceholders); empty: bound by position.
    QStringList names;
};

// A catalog procedure translated for one connection: per statement the indexes of
// the parameters its "?" take, and for "SET :Out = ..." the output's index.
struct CompiledProcedure
{
    std::shared_ptr<const Procedure> procedure;
    struct Step
    {
        PreparedStatement statement;
        QList<int> parameters;
        int assigns = -1;
        // An INSERT followed by "SET :Out = @@IDENTITY" hands its new key to that
        // output itself, saving a query per call.
        int identityTo = -1;
        int onlyWhenBlank = -1;
        bool isResult = false;
        // Rows of the result to leave out where the query itself could not skip them.
        int skipRead = 0;
    };
    std::vector<Step> steps;
};

struct ConnectionPrivate
{
    ~ConnectionPrivate();

    QString qtName;
    QSqlDatabase db;
    Backend backend = Backend::SQLite;
    QString dsn;
    QString defaultDatabase;
    Errors errors;
    bool open = false;
    int schemaVersion = 0;
    int transactionDepth = 0;
    bool transactionDoomed = false;
    // Counts the outermost transactions begun, so a lock held to a transaction's end is
    // known to be held by the one now open (see SharedHold).
    quint64 transactionSerial = 0;
    QHash<qint64, quint64> sharedHolds;
    // The copies' lock is held for the session, around the transactions of one write (see CopiesHold).
    bool copiesHeld = false;
    QHash<QString, std::shared_ptr<std::vector<PreparedStatement>>> texts;
    QHash<QString, std::shared_ptr<CompiledProcedure>> procedures;

    QString source() const;
    // Replaces the errors collection's content with this one failure.
    void fail(qint32 number, const QString &description, const QString &sqlState = QString(),
              qint32 nativeError = 0);
    void failFrom(const QSqlError &error, const QSqlQuery *query);

    // Runs one prepared statement with positional values. Rows of a query go to
    // *rows; *affected gets the changed row count. keepOpen leaves the result to be
    // read (see insertedKey).
    bool run(PreparedStatement &statement, const QVariantList &values, Recordset *rows, int *affected,
             bool keepOpen = false);
    // The same with the values picked from values by index, in the order given.
    bool run(PreparedStatement &statement, const QVariantList &values, const QList<int> &picks, Recordset *rows,
             int *affected, bool keepOpen = false);
    // The same with the statement's placeholders taken from values in order, from first on.
    bool run(PreparedStatement &statement, const QVariantList &values, qsizetype first, Recordset *rows,
             int *affected, bool keepOpen = false);
    // Text commands split, translated and kept for reuse.
    std::shared_ptr<std::vector<PreparedStatement>> textStatements(const QString &text);
    // Runs SQL text with "?" values spread over its statements, inside one
    // transaction when there is more than one statement.
    bool runText(const QString &text, const QVariantList &values, Recordset *rows, int *affected);

    // writing: take SQLite's write lock at the start (see LockingTransaction).
    bool begin(bool writing = false);
    bool commit();
    void rollback();
    void forgetPrepared();

private:
    // Binds count values, the i-th being pick(i), and runs the statement.
    template <typename Pick>
    bool runPicked(PreparedStatement &statement, qsizetype count, Pick pick, Recordset *rows, int *affected,
                   bool keepOpen);
};

// The rows of an executed query; false and *why when a value cannot be read exactly.
// A known shape of the same columns is shared instead of built; *known gets the one used.
bool readRows(QSqlQuery &query, Recordset *rows, QString *why, KnownColumns *known = nullptr);
// The same rows read through ODBC a block at a time (see BlockRead.h).
enum class BlockRead;
BlockRead readRowsInBlocks(QSqlQuery &query, Recordset *rows, QString *why, KnownColumns *known = nullptr);

// Why a text cannot be bound as it stands: longer than size (0: no limit), or holding a
// NUL, at which PostgreSQL would cut it. Empty when it can.
QString textRefusal(const QString &text, int size);

// The key the statement's INSERT created: SQLite reports it, a "RETURNING" row holds it.
QVariant insertedKey(PreparedStatement &statement, Backend backend);

}
