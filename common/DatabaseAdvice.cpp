/*
 * Turns a data source name into advice for the user on why the company database may not open. The
 * data source is looked up first, and its backend then picks the wording: file advice for SQLite,
 * server and login advice for PostgreSQL, a general text for ODBC. Settings missing from the data
 * source change the wording instead of leaving gaps in it.
 */
#include "common/DatabaseAdvice.h"

#include "platform/data/DataSource.h"
#include "platform/data/ErrorKinds.h"

// failure may be null, since each use tests the pointer first; only the SQLite branch reads it.
QString Database_Advice(const QString &dsn, const data::Error *failure)
{
    const QString name = dsn.trimmed();
    const std::optional<data::DataSource> source = data::findDataSource(name);
    if (!source)
        return QStringLiteral("Please ensure that this computer has an ODBC data source\r\n"
                              "named '%1' for the company database.")
            .arg(name);
    const QString database = source->attribute(QStringLiteral("Database")).trimmed();
    switch (source->backend) {
    case data::Backend::SQLite:
        // The data layer has named the file and what is wrong with it.
        if (failure && data::isDamagedFile(*failure))
            return failure->description + QStringLiteral("\r\nPlease restore it from the latest backup.");
        if (failure && data::isReadOnlyFile(*failure))
            return failure->description + QStringLiteral("\r\nPlease ensure that you may write the file and its folder.");
        // Reached only when the error is neither a damaged nor a read-only file, because those
        // descriptions already tell the user more than the setting would.
        if (database.isEmpty())
            return QStringLiteral("Please ensure that the data source '%1' names\r\n"
                                  "the company database file (its Database setting).")
                .arg(source->name);
        return QStringLiteral("Please ensure that the data source '%1' names the company\r\n"
                              "database file %2\r\n"
                              "and that you may read and write the file and its folder.")
            .arg(source->name, database);
    case data::Backend::PostgreSQL: {
        // Servername wins over Server, and localhost stands in when both are blank.
        QString server = source->attribute(QStringLiteral("Servername")).trimmed();
        if (server.isEmpty())
            server = source->attribute(QStringLiteral("Server")).trimmed();
        if (server.isEmpty())
            server = QStringLiteral("localhost");
        // Added after the fallback, so port 5433 without a server name reads "localhost:5433".
        const QString port = source->attribute(QStringLiteral("Port")).trimmed();
        if (!port.isEmpty())
            server += QLatin1Char(':') + port;
        // The three texts go in with one arg call, which replaces all places in a single pass, so
        // a "%2" inside a server name stays as it is.
        return QStringLiteral("Please ensure that the database server %1 is running,\r\n"
                              "that the data source '%2' names the company database%3\r\n"
                              "and that the connection settings hold a login it accepts.")
            .arg(server, source->name, database.isEmpty() ? QString() : QStringLiteral(" '%1'").arg(database));
    }
    case data::Backend::Odbc:
        break;
    }
    return QStringLiteral("Please ensure that the database server of the data source '%1'\r\n"
                          "is running and that the data source names the company database.")
        .arg(source->name);
}
