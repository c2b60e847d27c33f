#include "platform/data/SnapshotTransaction.h"

#include "platform/data/ConnectionPrivate.h"

namespace data {

SnapshotTransaction::SnapshotTransaction(Connection &connection, Kind kind) : m_connection(connection)
{
    const std::shared_ptr<ConnectionPrivate> d = connection.d_ptr();
    if (d->open && d->transactionDepth == 0 && d->backend == Backend::PostgreSQL) {
        // Set for the session before the transaction begins: the driver may start it with a
        // savepoint around the first statement, where its level can no longer be chosen.
        QSqlQuery q(d->db);
        if (!q.exec(QStringLiteral("SET default_transaction_isolation TO 'repeatable read'"))) {
            d->failFrom(q.lastError(), &q);
            return;
        }
        m_restore = true;
    }
    m_active = d->begin(kind == Writing);
    if (!m_active)
        restoreIsolation();
}

SnapshotTransaction::~SnapshotTransaction()
{
    if (m_active) {
        m_active = false;
        m_connection.rollbackTransaction();
    }
    restoreIsolation();
}

bool SnapshotTransaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    const bool committed = m_connection.commitTransaction();
    restoreIsolation();
    return committed;
}

void SnapshotTransaction::restoreIsolation()
{
    if (!m_restore || !m_connection.isOpen())
        return;
    m_restore = false;
    QSqlQuery q(m_connection.d_ptr()->db);
    q.exec(QStringLiteral("RESET default_transaction_isolation"));
}

QString SnapshotTransaction::stateMark()
{
    if (!m_active)
        return QString();
    const std::shared_ptr<ConnectionPrivate> d = m_connection.d_ptr();
    QString sql;
    if (d->backend == Backend::SQLite) {
        // What other connections committed since this one last looked, and this connection's
        // own changes: either moves when the data does.
        sql = QStringLiteral("SELECT (SELECT [data_version] FROM pragma_data_version) || ':' || total_changes()");
    } else if (d->backend == Backend::PostgreSQL) {
        // The transactions the snapshot counts as done: equal only when none ended between.
        sql = QStringLiteral("SELECT CAST(pg_current_snapshot() AS TEXT)");
    } else {
        return QString();
    }
    QSqlQuery q(d->db);
    if (!q.exec(sql) || !q.next())
        return QString();
    return q.value(0).toString();
}

bool isConflict(const Connection &connection)
{
    const bool sqlite = connection.backend() == Backend::SQLite;
    for (const Error &e : connection.errors().items()) {
        if (sqlite) {
            // SQLITE_BUSY and SQLITE_LOCKED, with or without their extended codes.
            if ((e.nativeError & 0xff) == 5 || (e.nativeError & 0xff) == 6 || e.description.contains(QLatin1String("locked")))
                return true;
        } else if (e.sqlState == QLatin1String("40001") || e.sqlState == QLatin1String("40P01")) {
            return true;
        }
    }
    return false;
}

}
