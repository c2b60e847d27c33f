/*
 * Turns off the wait for disk on commits for as long as the object lives: the constructor changes
 * the backend's own setting and keeps the statement that undoes it, which the destructor runs.
 */
#include "platform/data/LazyCommits.h"

#include "platform/data/ConnectionPrivate.h"

namespace data {

LazyCommits::LazyCommits(Connection &connection) : m_connection(connection)
{
    // Inside a transaction SQLite refuses to change this setting, and PostgreSQL would undo the
    // SET on a rollback.
    if (!connection.isOpen() || connection.transactionLevel() > 0)
        return;
    const std::shared_ptr<ConnectionPrivate> d = connection.d_ptr();
    QSqlQuery q(d->db);
    if (connection.backend() == Backend::SQLite) {
        // In write-ahead mode NORMAL syncs at checkpoints only; the setting is the connection's own.
        if (!q.exec(QStringLiteral("PRAGMA synchronous")) || !q.next())
            return;
        const int was = q.value(0).toInt();
        q.finish();
        if (was > 1 && q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
            m_restore = QStringLiteral("PRAGMA synchronous=%1").arg(was);
    } else if (connection.backend() == Backend::PostgreSQL) {
        if (q.exec(QStringLiteral("SET synchronous_commit TO OFF")))
            m_restore = QStringLiteral("RESET synchronous_commit");
    }
}

LazyCommits::~LazyCommits()
{
    if (m_restore.isEmpty() || !m_connection.isOpen())
        return;
    QSqlQuery q(m_connection.d_ptr()->db);
    q.exec(m_restore);
}

}
