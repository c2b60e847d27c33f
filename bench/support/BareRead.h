#pragma once

class QSqlQuery;

// How a bench's bare leg reads the rows of a query it ran: the least the driver road it stands
// on can do for every value of the result.
namespace bare {

// Reads every value of every row of the executed query: the number of rows, or -1 when the
// driver failed. Through Qt's ODBC driver the values come a block of rows at a time, each
// column bound to an array in the type a reader of it needs (wide text, whole numbers, dates,
// exact numbers as text), and are left in the buffers: what the program's own read does,
// less the making of its values. Any other driver is read value by value.
int readEveryValue(QSqlQuery &query);

}
