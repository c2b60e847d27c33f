#include "platform/data/BlockRead.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlResult>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace data {

namespace {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

// The buffers of one block, all columns together; a wide result takes fewer rows a block.
constexpr qsizetype BlockBytes = 4 * 1024 * 1024;
constexpr qsizetype MostRowsInBlock = 1024;
// Text columns wider than this are read value by value: a buffer per row would be too large.
constexpr SQLULEN WidestBoundText = 65536;
// Room for an exact number's text: sign, point, exponent and its digits.
constexpr SQLULEN ExactNumberRoom = 64;

struct Column
{
    SQLSMALLINT cType = 0;
    SQLLEN width = 0;   // bytes a row
    QVariant null;      // as a value-by-value read gives it
    std::unique_ptr<char[]> values;
    std::unique_ptr<SQLLEN[]> lengths;
    // The last value made, and the driver's bytes it was made from: a column's value often
    // stands again in the next row (a tenant's name on each of its rents), and is then given
    // again instead of being made again.
    QVariant last;
    std::vector<char> lastBytes;
    bool hasLast = false;
};

// True when the driver's bytes at `at` are those the last value was made from. An empty last
// value may have no storage at all, which memcmp must not be given.
bool sameAsLast(const Column &c, const char *at, qsizetype bytes)
{
    return c.hasLast && qsizetype(c.lastBytes.size()) == bytes
        && (bytes == 0 || std::memcmp(c.lastBytes.data(), at, size_t(bytes)) == 0);
}

void keepAsLast(Column &c, const char *at, qsizetype bytes, const QVariant &value)
{
    c.last = value;
    c.lastBytes.assign(at, at + bytes);
    c.hasLast = true;
}

// How a column of that type is bound, from what the driver says of it; false when it is not.
bool describe(SQLHSTMT statement, int index, QMetaType type, Column *column)
{
    SQLSMALLINT sqlType = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    SQLWCHAR name[128];
    SQLSMALLINT nameLength = 0;
    // The driver manager wants somewhere to write the name, though the query has it already.
    const SQLRETURN rc = SQLDescribeColW(statement, SQLUSMALLINT(index + 1), name, SQLSMALLINT(std::size(name)),
                                         &nameLength, &sqlType, &size, &digits, &nullable);
    if (!SQL_SUCCEEDED(rc))
        return false;
    // As a value-by-value read gives them: a small whole number's null is an int's, a text's
    // and an exact number's have no type.
    const auto bind = [column, type](SQLSMALLINT cType, SQLULEN width) {
        column->cType = cType;
        column->width = SQLLEN(width);
        column->null = cType == SQL_C_SSHORT                         ? QVariant(QMetaType::fromType<int>())
                       : cType == SQL_C_CHAR || cType == SQL_C_WCHAR ? QVariant()
                                                                     : QVariant(type);
        return true;
    };
    switch (type.id()) {
    case QMetaType::Short: return bind(SQL_C_SSHORT, sizeof(SQLSMALLINT));
    case QMetaType::Int: return bind(SQL_C_SLONG, sizeof(SQLINTEGER));
    case QMetaType::LongLong: return bind(SQL_C_SBIGINT, sizeof(SQLBIGINT));
    case QMetaType::Double: return size <= WidestBoundText && bind(SQL_C_CHAR, size + ExactNumberRoom);
    // A character may take two UTF-16 units; the terminator takes one.
    case QMetaType::QString:
        return size > 0 && size <= WidestBoundText && bind(SQL_C_WCHAR, (2 * size + 1) * sizeof(SQLWCHAR));
    case QMetaType::QDate: return bind(SQL_C_TYPE_DATE, sizeof(SQL_DATE_STRUCT));
    case QMetaType::QTime: return bind(SQL_C_TYPE_TIME, sizeof(SQL_TIME_STRUCT));
    case QMetaType::QDateTime: return bind(SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT));
    default: return false;
    }
}

struct Unbind
{
    SQLHSTMT statement;
    ~Unbind() { unbindBlocks(statement); }
};

}

void *odbcStatement(const QSqlQuery &query)
{
    if (!query.result())
        return nullptr;
    const QVariant handle = query.result()->handle();
    if (!handle.isValid() || handle.typeId() != QMetaType::VoidStar)
        return nullptr;
    return *static_cast<void *const *>(handle.constData());
}

void unbindBlocks(void *statement)
{
    SQLFreeStmt(statement, SQL_UNBIND);
    SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
}

bool odbcDiagnostics(void *statement, QString *sqlState, qint32 *native, QString *message)
{
    SQLWCHAR state[6] = {};
    SQLINTEGER nativeCode = 0;
    SQLWCHAR text[512] = {};
    SQLSMALLINT length = 0;
    if (!statement
        || !SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_STMT, statement, 1, state, &nativeCode, text,
                                         SQLSMALLINT(std::size(text)), &length)))
        return false;
    if (sqlState)
        *sqlState = QString::fromUtf16(reinterpret_cast<const char16_t *>(state));
    if (native)
        *native = nativeCode;
    if (message)
        *message = QString::fromUtf16(reinterpret_cast<const char16_t *>(text),
                                      std::min<qsizetype>(length, qsizetype(std::size(text)) - 1));
    return true;
}

bool exactNumber(const QString &text, const QString &field, QVariant *value, QString *why)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    bool whole = false;
    const qlonglong integer = text.toLongLong(&whole);
    // One beyond 64 bits would only be rounded as a floating value.
    if (!whole && wholeNumber.match(text).hasMatch()) {
        *why = QStringLiteral("Field %1: the value %2 is beyond the range of a whole number or amount.").arg(field, text);
        return false;
    }
    *value = whole ? QVariant(integer) : QVariant(text.toDouble());
    return true;
}

BlockRead readInBlocks(QSqlQuery &query, const RecordShape &shape, QList<QList<QVariant>> *rows, QString *why)
{
    const SQLHSTMT statement = static_cast<SQLHSTMT>(odbcStatement(query));
    const int width = shape.count();
    if (!statement || width == 0)
        return BlockRead::NotSuitable;
    std::vector<Column> columns(static_cast<size_t>(width));
    qsizetype rowBytes = 0;
    for (int i = 0; i < width; ++i) {
        if (!describe(statement, i, shape.type(i), &columns[size_t(i)]))
            return BlockRead::NotSuitable;
        rowBytes += columns[size_t(i)].width + qsizetype(sizeof(SQLLEN));
    }
    // The driver knows how many rows a query's result holds once it has run; a short result
    // needs no large buffers.
    SQLLEN expected = 0;
    if (!SQL_SUCCEEDED(SQLRowCount(statement, &expected)) || expected <= 0)
        expected = 64;
    const qsizetype blockRows = std::clamp<qsizetype>(std::min<qsizetype>(BlockBytes / rowBytes, expected + 1), 1,
                                                      MostRowsInBlock);
    Unbind unbind{statement};
    SQLULEN fetched = 0;
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0))
        || !SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(blockRows)), 0))
        || !SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0)))
        return BlockRead::NotSuitable;
    for (int i = 0; i < width; ++i) {
        Column &c = columns[size_t(i)];
        c.values.reset(new char[size_t(c.width * blockRows)]);
        c.lengths.reset(new SQLLEN[size_t(blockRows)]);
        if (!SQL_SUCCEEDED(SQLBindCol(statement, SQLUSMALLINT(i + 1), c.cType, c.values.get(), c.width, c.lengths.get())))
            return BlockRead::NotSuitable;
    }

    QList<QList<QVariant>> read;
    if (expected > 64)
        read.reserve(expected);
    for (;;) {
        fetched = 0;
        const SQLRETURN rc = SQLFetch(statement);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc)) {
            if (!odbcDiagnostics(statement, nullptr, nullptr, why))
                *why = QStringLiteral("The rows of the result could not be read.");
            return BlockRead::Failed;
        }
        for (SQLULEN r = 0; r < fetched; ++r) {
            QList<QVariant> row;
            row.reserve(width);
            for (int i = 0; i < width; ++i) {
                Column &c = columns[size_t(i)];
                const SQLLEN length = c.lengths[r];
                if (length == SQL_NULL_DATA) {
                    row.append(c.null);
                    continue;
                }
                const char *at = c.values.get() + c.width * qsizetype(r);
                switch (c.cType) {
                case SQL_C_SSHORT:
                    row.append(QVariant(short(*reinterpret_cast<const SQLSMALLINT *>(at))));
                    break;
                case SQL_C_SLONG:
                    row.append(QVariant(int(*reinterpret_cast<const SQLINTEGER *>(at))));
                    break;
                case SQL_C_SBIGINT:
                    row.append(QVariant(qlonglong(*reinterpret_cast<const SQLBIGINT *>(at))));
                    break;
                case SQL_C_CHAR: {
                    if (length == SQL_NO_TOTAL || length >= c.width)
                        return BlockRead::Repeat;
                    if (sameAsLast(c, at, length)) {
                        row.append(c.last);
                        break;
                    }
                    QVariant value;
                    if (!exactNumber(QString::fromLatin1(at, length), shape.names().at(i), &value, why))
                        return BlockRead::Failed;
                    keepAsLast(c, at, length, value);
                    row.append(std::move(value));
                    break;
                }
                case SQL_C_WCHAR: {
                    if (length == SQL_NO_TOTAL || length > c.width - SQLLEN(sizeof(SQLWCHAR)))
                        return BlockRead::Repeat;
                    // The same text again shares the last one's characters.
                    if (sameAsLast(c, at, length)) {
                        row.append(c.last);
                        break;
                    }
                    const QVariant value(QString::fromUtf16(reinterpret_cast<const char16_t *>(at),
                                                            length / qsizetype(sizeof(SQLWCHAR))));
                    keepAsLast(c, at, length, value);
                    row.append(value);
                    break;
                }
                case SQL_C_TYPE_DATE: {
                    const auto &d = *reinterpret_cast<const SQL_DATE_STRUCT *>(at);
                    row.append(QVariant(QDate(d.year, d.month, d.day)));
                    break;
                }
                case SQL_C_TYPE_TIME: {
                    const auto &t = *reinterpret_cast<const SQL_TIME_STRUCT *>(at);
                    row.append(QVariant(QTime(t.hour, t.minute, t.second)));
                    break;
                }
                case SQL_C_TYPE_TIMESTAMP: {
                    // A date and time in the local zone is slow to make.
                    const qsizetype bytes = sizeof(SQL_TIMESTAMP_STRUCT);
                    if (sameAsLast(c, at, bytes)) {
                        row.append(c.last);
                        break;
                    }
                    const auto &t = *reinterpret_cast<const SQL_TIMESTAMP_STRUCT *>(at);
                    const QVariant value(QDateTime(QDate(t.year, t.month, t.day),
                                                   QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000))));
                    keepAsLast(c, at, bytes, value);
                    row.append(value);
                    break;
                }
                }
            }
            read.append(std::move(row));
        }
    }
    *rows = std::move(read);
    return BlockRead::Read;
}

}
