#pragma once

#include "platform/data/Dialect.h"
#include "platform/data/Errors.h"
#include "platform/data/Recordset.h"

#include <QString>
#include <QVariantList>
#include <memory>

namespace data {

struct ConnectionPrivate;

// The company database connection. A DSN from unixODBC's odbc.ini decides the road:
// a SQLite driver opens its Database file directly, anything else goes through ODBC.
// A new, empty database receives the schema on the first open; later releases'
// migrations are applied the same way. Failures never throw: they fill errors()
// and the call returns false.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // "DSN=<name>" or "DSN=<name>;UID=<user>;PWD=<password>". A data source that
    // cannot be found or reached, or a refused login, gives data::GenericFailure.
    bool open(const QString &connectionString);
    bool open(const QString &dsn, const QString &user, const QString &password);
    void close();
    bool isOpen() const;

    Backend backend() const;
    QString dataSourceName() const;
    QString defaultDatabase() const;
    int schemaVersion() const;
    // The order in which literal dates in SQL text are read: always year-month-day.
    static QString dateOrder() { return dialect::dateOrder(); }

    Errors &errors();
    const Errors &errors() const;

    // Runs SQL text (several statements allowed) without parameters.
    bool execute(const QString &sql, int *rowsAffected = nullptr);
    // Runs SQL text with "?" parameters; the rows of its last query land in *rows.
    bool execute(const QString &sql, const QVariantList &parameters, Recordset *rows, int *rowsAffected = nullptr);
    // Shorthand for a query; an empty set on failure (see errors()).
    Recordset query(const QString &sql, const QVariantList &parameters = {}, bool *ok = nullptr);

    // Transactions nest: only the outermost begin/commit reach the server. See Transaction.
    bool beginTransaction();
    bool commitTransaction();
    void rollbackTransaction();
    int transactionLevel() const;

    std::shared_ptr<ConnectionPrivate> d_ptr() const { return d; }

private:
    std::shared_ptr<ConnectionPrivate> d;
};

// Commits only when told to; leaving the scope any other way rolls back.
// An inner guard joins the transaction that is already open: its commit only
// releases it, its rollback dooms the outer transaction, whose commit then fails
// and rolls back. So a part that failed can never be committed by its caller.
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

private:
    Connection &m_connection;
    bool m_active = false;
};

}
