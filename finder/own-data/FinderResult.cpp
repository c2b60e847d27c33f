/*
 * Turns a prepared statement into SQL and reads its rows one page at a time. Opening keeps the
 * statement and, for a stored procedure, loads the whole result into memory; counting supplies the
 * total that paging uses to trim a request and to pick the nearer end. The count and page queries
 * share the same WHERE text and base FROM logic, so both describe the same rows. A successful open
 * must come first: without it counting fails and paging returns no rows.
 */
#include "finder/own-data/FinderQuery.h"

#include "platform/data/Command.h"
#include "platform/data/Dialect.h"

#include <algorithm>

namespace finder {

QString FinderResult::whereText() const
{
    return m_statement.conditions.isEmpty() ? QString()
                                            : QStringLiteral(" WHERE ") + m_statement.conditions.join(QStringLiteral(" AND "));
}

// A ready-made FROM text wins and is returned whole, so forCount then has no effect.
QString FinderResult::fromText(bool forCount) const
{
    if (!m_statement.from.isEmpty())
        return m_statement.from;
    QString text = QStringLiteral(" FROM ") + m_statement.base;
    // Counting needs only the joins the conditions refer to.
    const QString where = whereText();
    // The backward pass below adds a needed table before that table's own turn comes, so chains of
    // needs are followed as long as each join names only joins listed before it.
    QStringList wanted;
    for (const Join &j : m_statement.joins)
        if (!forCount || !j.optional || where.contains(QLatin1Char('[') + j.table + QStringLiteral("].")))
            wanted << j.table;
    // A join kept for counting keeps the joins its ON clause refers to.
    for (int i = m_statement.joins.size() - 1; i >= 0; --i)
        if (wanted.contains(m_statement.joins.at(i).table))
            for (const QString &n : m_statement.joins.at(i).needs)
                if (!wanted.contains(n))
                    wanted << n;
    // Emits in list order, not in the order tables were added to wanted, because an ON clause can
    // refer only to tables already joined.
    for (const Join &j : m_statement.joins)
        if (wanted.contains(j.table))
            text += j.sql;
    return text;
}

QString FinderResult::countSql() const
{
    // Wrapping the whole select counts exactly the rows that would be paged, even where the select
    // itself changes their number, as DISTINCT does.
    if (m_statement.countWhole)
        return QStringLiteral("SELECT COUNT(*) AS [N] FROM (") + m_statement.select + fromText(false) + whereText()
               + QStringLiteral(") AS [c]");
    return QStringLiteral("SELECT COUNT(*) AS [N]") + fromText(true) + whereText();
}

// The limit and offset placeholders come last, in that order, and page() must append its values to
// match.
QString FinderResult::pageSql(bool descending) const
{
    QStringList order;
    for (const QString &term : m_statement.order)
        order << (descending ? data::dialect::reversedKey(term) : term);
    return m_statement.select + fromText(false) + whereText() + QStringLiteral(" ORDER BY ") + order.join(QLatin1Char(','))
           + QStringLiteral(" LIMIT ? OFFSET ?");
}

bool FinderResult::open(data::Connection &connection, const Statement &statement)
{
    m_statement = statement;
    m_open = false;
    m_counted = false;
    m_count = 0;
    m_all = data::Recordset();
    if (!statement.procedure.isEmpty()) {
        data::Command command(connection);
        command.setProcedure(statement.procedure);
        if (!statement.procedureArgs.isEmpty())
            command.appendInteger(QStringLiteral("TID"), statement.procedureArgs.first().toInt());
        if (!command.execute(&m_all))
            return false;
        // A procedure's rows are all in memory, so the total is known without a count query.
        m_count = m_all.recordCount();
        m_counted = true;
    }
    m_open = true;
    return true;
}

bool FinderResult::count(data::Connection &connection)
{
    if (!m_open)
        return false;
    if (m_counted)
        return true;
    bool ok = false;
    // Values bind by position: those of the FROM text go before those of the WHERE text.
    QVariantList params = m_statement.fromParams;
    params << m_statement.params;
    data::Recordset rows = connection.query(countSql(), params, &ok);
    if (!ok)
        return false;
    rows.moveFirst();
    m_count = rows.isEmpty() ? 0 : rows.field(0).toInt();
    m_counted = true;
    return true;
}

namespace {

data::Recordset slice(const data::Recordset &source, int first, int count, bool reverse)
{
    // Works on a copy, since move() changes the current record and the source is const.
    data::Recordset rs = source;
    QList<QList<QVariant>> rows;
    QList<QMetaType> types;
    for (int i = 0; i < rs.fieldCount(); ++i)
        types << QMetaType();
    for (int r = first; r < first + count && r < rs.recordCount(); ++r) {
        rs.move(r);
        QList<QVariant> values;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            values << rs.field(i).value();
            // A column takes the type of its first non-null value in the slice; one holding only
            // nulls keeps an invalid type.
            if (!types[i].isValid() && !rs.field(i).isNull())
                types[i] = rs.field(i).value().metaType();
        }
        rows << values;
    }
    if (reverse)
        std::reverse(rows.begin(), rows.end());
    return data::Recordset(rs.fieldNames(), types, rows);
}

}

bool FinderResult::page(data::Connection &connection, int start, int count, data::Recordset *rows) const
{
    // start counts from 1, so 41 gives offset 40; anything below 1 is read as 1.
    const int offset = std::max(start, 1) - 1;
    // With 45 rows, offset 40 and count 10, count becomes 5. The far-end offset below relies on
    // this trimming.
    if (m_counted)
        count = std::max(0, std::min(count, m_count - offset));
    if (!m_open || count <= 0) {
        *rows = data::Recordset();
        // An empty page is a success; only an unopened result is a failure.
        return m_open;
    }
    if (!m_statement.procedure.isEmpty()) {
        *rows = slice(m_all, offset, count, false);
        return true;
    }
    // Pages past the middle are read from the far end, so the last page costs what the first does.
    const bool fromEnd = m_counted && offset > m_count / 2;
    QVariantList params = m_statement.fromParams;
    params << m_statement.params << m_statement.orderParams;
    // Continuing with 45 rows, offset 40 and count 5, the reversed query reads from offset 45 - 40
    // - 5 = 0, and slice() then restores the normal order.
    params << count << (fromEnd ? m_count - offset - count : offset);
    bool ok = false;
    data::Recordset result = connection.query(pageSql(fromEnd), params, &ok);
    if (!ok)
        return false;
    *rows = fromEnd ? slice(result, 0, result.recordCount(), true) : result;
    rows->moveFirst();
    return true;
}

}
