#pragma once

#include <QStringList>

namespace data {

// What every SQLite connection of the program runs once it is open: the write-ahead log,
// foreign keys checked, and the room a long write keeps in memory. A bench's bare connection
// runs the same, so its leg is the floor of the program's own road.
QStringList sqliteSessionSettings();

// On PostgreSQL, the statement a report's read runs first, local to its transaction: a plan
// made for the values given, and room for a whole company's sort off the disk.
QString reportReadSettings();

}
