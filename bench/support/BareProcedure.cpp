#include "bench/support/BareProcedure.h"

#include "platform/data/Command.h"
#include "platform/data/Procedure.h"
#include "platform/data/SessionSettings.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

namespace bare {

QVariantMap parameterValues(data::Command &command)
{
    QVariantMap values;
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
    QElapsedTimer t;
    t.start();
    const bool inTransaction = reportRead && backend == data::Backend::PostgreSQL;
    if (inTransaction && (!db.transaction() || !QSqlQuery(db).exec(data::reportReadSettings()))) {
        *why = db.lastError().text();
        return -1;
    }
    *rows = 0;
    for (const data::Procedure::Statement &statement : found->statements) {
        // A bench sets such a procedure beside its road by other means.
        if (!statement.assigns.isEmpty() || !statement.onlyWhenBlank.isEmpty()) {
            *why = procedure + QStringLiteral(": a statement the bare road does not run");
            return -1;
        }
        QStringList names;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.prepare(data::dialect::translate(statement.sql, backend, &names))) {
            *why = query.lastError().text();
            return -1;
        }
        for (int i = 0; i < names.size(); ++i)
            query.bindValue(i, data::dialect::bindValue(values.value(names.at(i).toLower()), backend));
        if (!query.exec()) {
            *why = query.lastError().text();
            return -1;
        }
        const int width = query.record().count();
        while (query.next()) {
            for (int c = 0; c < width; ++c)
                query.value(c);
            ++*rows;
        }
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
