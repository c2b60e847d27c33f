#pragma once

// Internal to the data layer: reading an ODBC result a block of rows at a time.

#include "platform/data/Recordset.h"

#include <QList>
#include <QVariant>

class QSqlQuery;

namespace data {

enum class BlockRead {
    Read,          // every row is in *rows
    NotSuitable,   // nothing was fetched: read the result value by value
    Repeat,        // a value did not fit its buffer: run the statement again and read it value by value
    Failed,        // *why says what went wrong
};

// Reads the result of an executed statement through its ODBC handle, each column bound to an
// array of a block of rows: one driver call per block instead of one per value. Each value is
// the one the driver gives a value-by-value read, of the column's type in shape; a null is a
// null of that type. Exact numbers arrive as text and are read as exactNumber reads them.
BlockRead readInBlocks(QSqlQuery &query, const RecordShape &shape, QList<QList<QVariant>> *rows, QString *why);

// The ODBC statement handle under a query of Qt's ODBC driver; null under any other driver.
void *odbcStatement(const QSqlQuery &query);
// Leaves a statement read a block at a time as a value-by-value read expects it: one row a
// fetch, nothing bound.
void unbindBlocks(void *statement);
// The first diagnostic record of an ODBC statement; false when it has none. Any of the
// outputs may be null.
bool odbcDiagnostics(void *statement, QString *sqlState, qint32 *native, QString *message);

// An exact number as the driver writes it: a whole one becomes a 64-bit integer, any other a
// floating value; a whole number beyond 64 bits is refused with *why naming the field.
bool exactNumber(const QString &text, const QString &field, QVariant *value, QString *why);

}
