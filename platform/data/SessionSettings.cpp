#include "platform/data/SessionSettings.h"

#include <QSqlDatabase>

namespace data {

QStringList sqliteSessionSettings()
{
    // A statement that writes many rows inside a longer transaction keeps the pages it may
    // have to put back in memory, not in a temporary file (a file write per page), and a page
    // cache of 16 MB holds a month's rent run without spilling it to the log and reading it
    // back before the commit.
    return {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA foreign_keys=ON"),
            QStringLiteral("PRAGMA temp_store=MEMORY"), QStringLiteral("PRAGMA cache_size=-16384")};
}

QString reportReadSettings()
{
    return QStringLiteral("SELECT set_config('plan_cache_mode', 'force_custom_plan', true), "
                          "set_config('work_mem', '64MB', true)");
}

void setOdbcRoad(QSqlDatabase &db, const QString &dsn, Backend backend)
{
    // The bare name: Qt's ODBC driver adds "DSN=" itself; the login travels apart.
    // psqlODBC's default wraps every statement inside a transaction in a savepoint of its
    // own, so that a failed one can be undone alone: a second round trip per statement
    // across the office network. Writers here give up a transaction whose statement
    // failed, so the server's own rule (the transaction fails with it) serves, for free.
    db.setDatabaseName(backend == Backend::PostgreSQL ? dsn + QStringLiteral(";Protocol=7.4-0") : dsn);
    // Sums of 64-bit amounts exceed a double's precision; read numbers exactly.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
}

}
