/*
 * Builds trigger-free twins of tables, fills tables in multi-row inserts, and keeps prepared
 * queries for reuse. On PostgreSQL a twin comes from CREATE TABLE LIKE with the foreign keys added
 * after; on SQLite the stored schema text is rewritten and run again. References are turned to
 * twins that exist at that moment, so the order of making tables matters. The kept queries sit in
 * one store for the whole process, keyed by connection name and SQL, and must be forgotten before
 * their connection closes.
 */
#include "bench/support/BareTables.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <map>

namespace bare {

namespace {

// Quoting keeps the case of a name, which PostgreSQL would otherwise fold to lower case. A double
// quote inside the name is not doubled, so names must have none.
QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

bool run(QSqlDatabase &db, const QString &sql, QString *why)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    *why = sql + QStringLiteral(": ") + query.lastError().text();
    return false;
}

// Each statement is prepared once and kept for the next round, as the program's
// connection keeps the statements it ran: a statement of many rows takes long to prepare.
// A map keeps each where it is while others are added, so a caller may hold several.
std::map<QString, QSqlQuery> &keptStatements()
{
    static std::map<QString, QSqlQuery> statements;
    return statements;
}

}

QSqlQuery *keptStatement(QSqlDatabase &db, const QString &sql, QString *why)
{
    // The same SQL on two connections makes two entries, since a prepared query belongs to its
    // connection.
    const QString key = db.connectionName() + QLatin1Char('\n') + sql;
    auto query = keptStatements().find(key);
    if (query == keptStatements().end()) {
        QSqlQuery fresh(db);
        // Set before the prepare: rows are read once from first to last, so the driver need not
        // cache them for going back.
        fresh.setForwardOnly(true);
        if (!fresh.prepare(sql)) {
            *why = fresh.lastError().text();
            return nullptr;
        }
        query = keptStatements().emplace(key, fresh).first;
    }
    // The address stays good until forgetStatements erases the entry; callers must not delete it.
    return &query->second;
}

void forgetStatements(const QSqlDatabase &db)
{
    // The line break ends the name, so forgetting "bench" leaves the statements of "bench2" alone.
    const QString prefix = db.connectionName() + QLatin1Char('\n');
    for (auto it = keptStatements().begin(); it != keptStatements().end();)
        it = it->first.startsWith(prefix) ? keptStatements().erase(it) : std::next(it);
}

QString tableName(const QString &table) { return QStringLiteral("Bare") + table; }

namespace {

// A reference to a table whose copy exists goes to the copy: the bare leg writes related rows
// into the copies alone, and each must check against the rows it wrote.
QString referToCopies(QSqlDatabase &db, bool sqlite, QString sql)
{
    // Matches the name plain, in double quotes or in brackets, and captures it without them.
    static const QRegularExpression reference(QStringLiteral("REFERENCES\\s+[\\[\"]?(\\w+)[\\]\"]?"),
                                              QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype from = 0;
    // Copies the text between matches unchanged and swaps only the reference: REFERENCES
    // "Tenants"("Id") becomes REFERENCES "BareTenants"("Id") once that copy exists, and the column
    // list stays as it was.
    for (auto it = reference.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString copy = tableName(m.captured(1));
        QSqlQuery exists(db);
        exists.prepare(sqlite ? QStringLiteral("SELECT 1 FROM \"sqlite_master\" WHERE \"type\" = 'table' AND \"name\" = ?")
                              : QStringLiteral("SELECT 1 WHERE to_regclass(?) IS NOT NULL"));
        // to_regclass reads its text as an identifier and so needs the quotes; sqlite_master holds
        // the plain name.
        exists.addBindValue(sqlite ? copy : quoted(copy));
        out += sql.mid(from, m.capturedStart() - from);
        // A lookup that fails counts as no copy, and the original reference stays.
        out += exists.exec() && exists.next() ? QStringLiteral("REFERENCES ") + quoted(copy) : m.captured(0);
        from = m.capturedEnd();
    }
    return out + sql.mid(from);
}

}

namespace {

// PostgreSQL's LIKE copies no foreign keys: the copy checks the same references as the table,
// or its leg would be no floor for what the program's writes must check.
bool copyForeignKeys(QSqlDatabase &db, const QString &table, const QString &copy, QString *why)
{
    QSqlQuery keys(db);
    keys.prepare(QStringLiteral("SELECT \"conname\", pg_get_constraintdef(\"oid\") FROM \"pg_constraint\" "
                                "WHERE \"conrelid\" = to_regclass(?) AND \"contype\" = 'f' ORDER BY \"conname\""));
    keys.addBindValue(quoted(table));
    if (!keys.exec()) {
        *why = keys.lastError().text();
        return false;
    }
    QStringList statements;
    // The copy is already created when this runs, so a table's reference to itself finds the copy
    // too. The constraint's name gets the same prefix as the table's.
    while (keys.next())
        statements << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 %3")
                          .arg(quoted(copy), quoted(QStringLiteral("Bare") + keys.value(0).toString()),
                               referToCopies(db, false, keys.value(1).toString()));
    for (const QString &sql : statements)
        if (!run(db, sql, why))
            return false;
    return true;
}

}

bool makeTable(QSqlDatabase &db, bool sqlite, const QString &table, QString *why)
{
    const QString copy = tableName(table);
    // A copy from an earlier run goes first, with its rows and indexes, so the names are free
    // again.
    if (!run(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted(copy)), why))
        return false;
    if (!sqlite)
        return run(db,
                   QStringLiteral("CREATE TABLE %1 (LIKE %2 INCLUDING DEFAULTS INCLUDING IDENTITY INCLUDING CONSTRAINTS "
                                  "INCLUDING INDEXES)")
                       .arg(quoted(copy), quoted(table)),
                   why)
               && copyForeignKeys(db, table, copy, why);
    // SQLite keeps each table's and index's statement as it stands after every change.
    QSqlQuery schema(db);
    // Descending order puts 'table' before 'index', as an index needs its table. Indexes SQLite
    // makes for a key or UNIQUE constraint have null sql and come back with the table's own
    // statement. Triggers are left out by the type filter.
    schema.prepare(QStringLiteral("SELECT \"type\", \"sql\" FROM \"sqlite_master\" WHERE \"tbl_name\" = ? "
                                  "AND \"type\" IN ('table', 'index') AND \"sql\" IS NOT NULL ORDER BY \"type\" DESC"));
    schema.addBindValue(table);
    if (!schema.exec()) {
        *why = schema.lastError().text();
        return false;
    }
    QStringList statements;
    // The table's name goes into both patterns as it is, so it must hold no characters special to
    // a regular expression.
    const QRegularExpression tableHead(QStringLiteral("^CREATE\\s+TABLE\\s+\"?%1\"?").arg(table),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression indexHead(QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?INDEX\\s+\"?(\\w+)\"?\\s+ON\\s+\"?%1\"?").arg(table),
                                       QRegularExpression::CaseInsensitiveOption);
    while (schema.next()) {
        QString sql = schema.value(1).toString();
        if (schema.value(0).toString() == QLatin1String("table")) {
            sql.replace(tableHead, QStringLiteral("CREATE TABLE ") + quoted(copy));
            sql = referToCopies(db, true, sql);
        } else {
            // Index names are shared across a SQLite database, so the copy's needs its own: CREATE
            // UNIQUE INDEX "IX_No" ON "Rents" ("No") becomes CREATE UNIQUE INDEX "BareIX_No" ON
            // "BareRents" ("No"). The first group holds UNIQUE with its space, or nothing.
            sql.replace(indexHead, QStringLiteral("CREATE \\1INDEX \"Bare\\2\" ON ") + quoted(copy));
        }
        statements << sql;
    }
    // Run only after the schema query has been read to its end, since these statements change the
    // schema it reads.
    for (const QString &sql : statements)
        if (!run(db, sql, why))
            return false;
    // No statement found means the table is unknown: the comma expression sets *why and yields
    // false.
    return !statements.isEmpty() || (*why = QStringLiteral("no table %1").arg(table), false);
}

// Writes to the table exactly as named, so a caller who means the copy passes tableName(table). No
// transaction is opened here: when a block fails, keeping or undoing the earlier ones is up to the
// caller's transaction.
bool insertInBlocks(QSqlDatabase &db, const QString &table, const QStringList &columns, const QList<QVariantList> &rows,
                    int block, QString *why)
{
    QStringList names;
    for (const QString &column : columns)
        names << quoted(column);
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(quoted(table), names.join(QStringLiteral(", ")));
    const QString row = QLatin1Char('(') + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    // With block 1000, 2500 rows go as 1000, 1000 and 500: two SQL texts, so two kept statements.
    // block must be positive, or from would not advance.
    for (int from = 0; from < rows.size(); from += block) {
        const int count = int(std::min<qsizetype>(block, rows.size() - from));
        const QString sql = head + QStringList(count, row).join(QStringLiteral(", "));
        QSqlQuery *query = keptStatement(db, sql, why);
        if (!query)
            return false;
        // n runs on across the rows of a block: with three columns the second row binds positions
        // 3 to 5. Each row must therefore hold exactly one value per column, or the later ones
        // shift.
        int n = 0;
        for (int r = from; r < from + count; ++r)
            for (const QVariant &value : rows.at(r))
                query->bindValue(n++, value);
        if (!query->exec()) {
            *why = query->lastError().text();
            return false;
        }
    }
    return true;
}

}
