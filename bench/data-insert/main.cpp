// Inserts rent rows through a catalog procedure and through a bare prepared INSERT,
// each inside one transaction, and prints both times and their ratio. The procedure
// road should cost at most 1.5 times the bare one. Run by hand:
//   bench_data_insert [rows]      (PostgreSQL too when TENMORA_TEST_PG_DSN is set)

#include "platform/data/Command.h"
#include "platform/data/DataSource.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

using namespace data;

namespace {

const int Rounds = 3;

QString rentNumber(int i)
{
    return QStringLiteral("T%1-%2%3").arg(i % 500, 5, 10, QLatin1Char('0')).arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(26);
}

bool viaProcedure(Connection &c, int rows)
{
    Transaction transaction(c);
    for (int i = 0; i < rows; ++i) {
        Command insert(c);
        insert.setProcedure(QStringLiteral("benchInsRent"));
        insert.appendInteger(QStringLiteral("TID"), i % 500 + 1);
        insert.appendInteger(QStringLiteral("UID"), i % 300 + 1);
        insert.appendText(QStringLiteral("RentNum"), rentNumber(i), 30);
        insert.appendCurrency(QStringLiteral("Amount"), Currency::fromRaw(8500000 + i));
        insert.appendDate(QStringLiteral("RentDate"), QDate(2026, i % 12 + 1, 1));
        insert.appendOutput(QStringLiteral("ID"), DataType::Integer);
        if (!insert.execute() || insert.parameter(5).toInt() <= 0)
            return false;
    }
    return transaction.commit();
}

bool viaBareInsert(QSqlDatabase &db, bool sqlite, int rows)
{
    if (!db.transaction())
        return false;
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO \"BenchRent\" (\"Tenant_ID\", \"Unit_ID\", \"RentNum\", \"Amount\", "
                                       "\"RentDate\") VALUES (?, ?, ?, ?, ?)")))
        return false;
    for (int i = 0; i < rows; ++i) {
        // The cheapest form of each value, so the bare road is the best case.
        const QDate date(2026, i % 12 + 1, 1);
        insert.bindValue(0, i % 500 + 1);
        insert.bindValue(1, i % 300 + 1);
        insert.bindValue(2, rentNumber(i));
        insert.bindValue(3, qlonglong(8500000 + i));
        insert.bindValue(4, sqlite ? QVariant(QString::asprintf("%04d-%02d-%02d 00:00:00", date.year(), date.month(), date.day()))
                                   : QVariant(date.startOfDay()));
        if (!insert.exec())
            return false;
    }
    return db.commit();
}

int run(const QString &backend, int rows)
{
    TestDatabase fixture(backend);
    if (!fixture.isValid()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(backend), qPrintable(fixture.problem()));
        return 1;
    }
    Connection &c = fixture.connection();
    if (!c.execute(QStringLiteral("CREATE TABLE [BenchRent] ([ID] {IDENTITY}, [Tenant_ID] INTEGER NOT NULL, "
                                  "[Unit_ID] INTEGER NOT NULL, [RentNum] VARCHAR(30) NOT NULL, "
                                  "[Amount] BIGINT NOT NULL DEFAULT 0, [RentDate] TIMESTAMP)"))) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(backend), qPrintable(c.errors().item(0).description));
        return 1;
    }

    // The bare road: a second connection of the same kind on the same database.
    const auto source = findDataSource(fixture.dsn());
    const bool sqlite = source->backend == Backend::SQLite;
    QSqlDatabase bare = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC"),
                                                  QStringLiteral("bench-bare-") + backend);
    if (sqlite) {
        bare.setDatabaseName(source->attribute(QStringLiteral("Database")));
    } else {
        bare.setDatabaseName(fixture.dsn());
        bare.setUserName(qEnvironmentVariable("TENMORA_TEST_PG_UID"));
        bare.setPassword(qEnvironmentVariable("TENMORA_TEST_PG_PWD"));
    }
    if (!bare.open()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(backend), qPrintable(bare.lastError().text()));
        return 1;
    }

    qint64 bestProcedure = -1;
    qint64 bestBare = -1;
    for (int round = 0; round < Rounds * 2; ++round) {
        qint64 procedure = 0;
        qint64 plain = 0;
        // Alternate which road goes first, so neither always finds the warmer file.
        for (int road = 0; road < 2; ++road) {
            QElapsedTimer timer;
            timer.start();
            if ((road + round) % 2 == 0) {
                if (!viaProcedure(c, rows)) {
                    std::fprintf(stderr, "%s: procedure road failed: %s\n", qPrintable(backend),
                                 c.errors().isEmpty() ? "" : qPrintable(c.errors().item(0).description));
                    return 1;
                }
                procedure = timer.nsecsElapsed();
            } else {
                if (!viaBareInsert(bare, sqlite, rows)) {
                    std::fprintf(stderr, "%s: bare road failed: %s\n", qPrintable(backend),
                                 qPrintable(bare.lastError().text()));
                    return 1;
                }
                plain = timer.nsecsElapsed();
            }
            c.execute(QStringLiteral("DELETE FROM [BenchRent]"));
        }
        bestProcedure = bestProcedure < 0 ? procedure : qMin(bestProcedure, procedure);
        bestBare = bestBare < 0 ? plain : qMin(bestBare, plain);
    }
    bare.close();
    bare = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-bare-") + backend);

    std::printf("%-10s %6d rows  procedure %8.1f ms  bare insert %8.1f ms  ratio %.2f\n", qPrintable(backend), rows,
                bestProcedure / 1e6, bestBare / 1e6, double(bestProcedure) / double(bestBare));
    return 0;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    int failures = 0;
    for (const QString &backend : TestDatabase::backends())
        failures += run(backend, rows);
    return failures == 0 ? 0 : 1;
}
