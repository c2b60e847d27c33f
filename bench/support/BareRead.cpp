/*
 * Drains an executed query and counts its rows, by one of two roads. With an ODBC statement
 * handle, the columns are described first, a block size is worked out from their widths, arrays
 * are bound, and SQLFetch fills them until no data is left. Without one, Qt's own next and value
 * do the work. The bound arrays must outlive the fetching, and the statement is unbound before
 * they are freed.
 */
#include "bench/support/BareRead.h"

#include "platform/data/BlockRead.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace bare {

namespace {

// A block's buffers, all columns together, and its most rows.
constexpr SQLLEN BlockBytes = 4 * 1024 * 1024;
constexpr SQLULEN MostRowsInBlock = 1024;
// Room for an exact number's text beyond its digits: sign, point, exponent.
constexpr SQLULEN ExactNumberRoom = 64;

// One column's arrays for a whole block: row r has its value at values + r * width and its length
// or null mark at lengths[r]. The driver writes to these addresses, so they must stay put while
// bound.
struct Column
{
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLLEN width = 0;
    std::unique_ptr<char[]> values;
    std::unique_ptr<SQLLEN[]> lengths;
};

// The C type and the bytes a row of a column of that SQL type and size is read into.
void bindingOf(SQLSMALLINT sqlType, SQLULEN size, Column *column)
{
    switch (sqlType) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
        column->cType = SQL_C_SLONG;
        column->width = sizeof(SQLINTEGER);
        return;
    case SQL_BIGINT:
        column->cType = SQL_C_SBIGINT;
        column->width = sizeof(SQLBIGINT);
        return;
    case SQL_TYPE_DATE:
        column->cType = SQL_C_TYPE_DATE;
        column->width = sizeof(SQL_DATE_STRUCT);
        return;
    case SQL_TYPE_TIME:
        column->cType = SQL_C_TYPE_TIME;
        column->width = sizeof(SQL_TIME_STRUCT);
        return;
    case SQL_TYPE_TIMESTAMP:
        column->cType = SQL_C_TYPE_TIMESTAMP;
        column->width = sizeof(SQL_TIMESTAMP_STRUCT);
        return;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        // A character may take two UTF-16 units; the terminator takes one.
        column->cType = SQL_C_WCHAR;
        // With a two-byte SQLWCHAR, size 10 gives (2 * 10 + 1) * 2 = 42 bytes. A size reported as
        // 0 counts as 1 and gives 6 bytes.
        column->width = SQLLEN((2 * std::max<SQLULEN>(size, 1) + 1) * sizeof(SQLWCHAR));
        return;
    default:
        column->cType = SQL_C_CHAR;
        column->width = SQLLEN(size + ExactNumberRoom);
        return;
    }
}

// The statement is left as Qt's driver expects it.
struct Unbind
{
    SQLHSTMT statement;
    ~Unbind() { data::unbindBlocks(statement); }
};

int readInBlocks(SQLHSTMT statement)
{
    SQLSMALLINT width = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement, &width)))
        return -1;
    std::vector<Column> columns(static_cast<size_t>(width));
    // Starts at 1 so that the division below holds even for a result without columns.
    SQLLEN rowBytes = 1;
    for (SQLSMALLINT i = 0; i < width; ++i) {
        SQLSMALLINT sqlType = 0, digits = 0, nullable = 0, nameLength = 0;
        SQLULEN size = 0;
        SQLWCHAR name[128];
        // The name is asked for but not used. One too long for the buffer comes back cut with
        // SQL_SUCCESS_WITH_INFO, which still passes this test.
        if (!SQL_SUCCEEDED(SQLDescribeColW(statement, SQLUSMALLINT(i + 1), name, SQLSMALLINT(std::size(name)),
                                           &nameLength, &sqlType, &size, &digits, &nullable)))
            return -1;
        bindingOf(sqlType, size, &columns[size_t(i)]);
        rowBytes += columns[size_t(i)].width + SQLLEN(sizeof(SQLLEN));
    }
    // A row of 100001 bytes gives 4194304 / 100001 = 41 rows a block. Narrow rows stop at 1024,
    // and a row wider than the whole budget gives 0, raised to 1.
    const SQLULEN blockRows = std::clamp<SQLULEN>(SQLULEN(BlockBytes / rowBytes), 1, MostRowsInBlock);
    // Stands before the first attribute is set, so every return below undoes the binding. Declared
    // after columns, it is destroyed before them, while the arrays still exist.
    Unbind unbind{statement};
    SQLULEN fetched = 0;
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0))
        || !SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(blockRows), 0))
        || !SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0)))
        return -1;
    for (SQLSMALLINT i = 0; i < width; ++i) {
        Column &c = columns[size_t(i)];
        c.values.reset(new char[size_t(c.width) * blockRows]);
        c.lengths.reset(new SQLLEN[blockRows]);
        // c.width is also the step from one row's value to the next, so it must be the width the
        // array was allocated with.
        if (!SQL_SUCCEEDED(SQLBindCol(statement, SQLUSMALLINT(i + 1), c.cType, c.values.get(), c.width, c.lengths.get())))
            return -1;
    }
    int rows = 0;
    for (;;) {
        fetched = 0;
        const SQLRETURN rc = SQLFetch(statement);
        // The end shows as a fetch of its own: 2500 rows in blocks of 1024 come as 1024, 1024 and
        // 452, then SQL_NO_DATA.
        if (rc == SQL_NO_DATA)
            return rows;
        if (!SQL_SUCCEEDED(rc))
            return -1;
        rows += int(fetched);
    }
}

}

int readEveryValue(QSqlQuery &query)
{
    // A null handle means another driver, and the query is read through Qt below.
    if (const SQLHSTMT statement = static_cast<SQLHSTMT>(data::odbcStatement(query)))
        return readInBlocks(statement);
    const int width = query.record().count();
    int rows = 0;
    while (query.next()) {
        for (int c = 0; c < width; ++c)
            query.value(c);
        ++rows;
    }
    return rows;
}

}
