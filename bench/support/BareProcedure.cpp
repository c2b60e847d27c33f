/*
 * Times a catalog procedure on a plain driver connection in two passes: the first translates and
 * prepares its statements, the second binds, runs and drains them under the clock. The queries
 * belong to the store behind keptStatement, so they are finished here and not deleted. A failure
 * travels as -1 with its text in *why, which runProcedure prints. *rows is first written when the
 * preparing and any opening of a transaction have succeeded, so before that it keeps the caller's
 * value.
 */
#include "bench/support/BareProcedure.h"

#include "bench/support/BareRead.h"
#include "bench/support/BareTables.h"
#include "platform/data/Command.h"
#include "platform/data/Procedure.h"
#include "platform/data/SessionSettings.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVector>
#include <cstdio>

namespace bare {

QVariantMap parameterValues(data::Command &command)
{
    QVariantMap values;
    // Names that differ only in case fall on one key, and the later parameter's value wins.
    for (int i = 0; i < command.count(); ++i)
        values.insert(command.parameter(i).name.toLower(), command.parameter(i).value);
    return values;
}

namespace {

double runStatements(QSqlDatabase &db, data::Backend backend, const QString &procedure, const QVariantMap &values,
                     bool reportRead, int *rows, QString *why)
{
    const auto found = data::Procedure::find(procedure, why);
    if (!found)
        return -1;
    // Prepared before the clock starts and kept: the program's connection prepares a
    // statement once and runs it again, and a prepare costs a round trip to the server.
    struct Prepared
    {
        QSqlQuery *query;
        QStringList names;
    };
    QVector<Prepared> prepared;
    for (const data::Procedure::Statement &statement : found->statements) {
        // A bench sets such a procedure beside its road by other means.
        if (!statement.assigns.isEmpty() || !statement.onlyWhenBlank.isEmpty()) {
            *why = procedure + QStringLiteral(": a statement the bare road does not run");
            return -1;
        }
        QStringList names;
        QSqlQuery *query = keptStatement(db, data::dialect::translate(statement.sql, backend, &names), why);
        if (!query)
            return -1;
        prepared.append({query, names});
    }
    QElapsedTimer t;
    t.start();
    // The transaction, its settings and the commit all lie inside the measured time.
    const bool inTransaction = reportRead && backend == data::Backend::PostgreSQL;
    if (inTransaction && (!db.transaction() || !QSqlQuery(db).exec(data::reportReadSettings()))) {
        *why = db.lastError().text();
        return -1;
    }
    *rows = 0;
    for (const Prepared &statement : prepared) {
        QSqlQuery &query = *statement.query;
        // names follows the order of the placeholders, so position i binds names[i]. A name absent
        // from values hands dialect::bindValue an invalid QVariant.
        for (int i = 0; i < statement.names.size(); ++i)
            query.bindValue(i, data::dialect::bindValue(values.value(statement.names.at(i).toLower()), backend));
        if (!query.exec()) {
            *why = query.lastError().text();
            return -1;
        }
        const int read = readEveryValue(query);
        if (read < 0) {
            *why = QStringLiteral("the rows could not be read");
            return -1;
        }
        *rows += read;
        // Ends the result set but keeps the preparation, so the next round can bind and run the
        // same query.
        query.finish();
    }
    if (inTransaction)
        db.commit();
    return t.nsecsElapsed() / 1e6;
}

}

double runProcedure(QSqlDatabase &db, data::Backend backend, const QString &procedure, const QVariantMap &values,
                    bool reportRead, int *rows)
{
    QString why;
    const double ms = runStatements(db, backend, procedure, values, reportRead, rows, &why);
    if (ms < 0)
        std::fprintf(stderr, "bare %s failed: %s\n", qPrintable(procedure), qPrintable(why));
    return ms;
}

}
