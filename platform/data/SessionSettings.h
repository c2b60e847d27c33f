#pragma once

#include "platform/data/Dialect.h"

#include <QStringList>

class QSqlDatabase;

namespace data {

// What every SQLite connection of the program runs once it is open: the write-ahead log,
// foreign keys checked, and the room a long write keeps in memory. A bench's bare connection
// runs the same, so its leg is the floor of the program's own road.
QStringList sqliteSessionSettings();

// On PostgreSQL, the statement a report's read runs first, local to its transaction: a plan
// made for the values given, and room for a whole company's sort off the disk.
QString reportReadSettings();

// How the program's connection reaches a data source through Qt's ODBC driver: the name with
// the driver options the program gives it, and numbers read exactly. A bench's bare
// connection and a test's second road open it the same way, so they read as the program does.
void setOdbcRoad(QSqlDatabase &db, const QString &dsn, Backend backend);

}
