// Inserts rent rows through a catalog procedure and through a bare prepared INSERT,
// each inside one transaction, and prints both times and their ratio. The bare road writes
// a table of the rents' shape without the program's triggers, a row a statement as the
// procedure does, so the ratio shows what the triggers and the copies they keep cost. The
// procedure road should cost at most 1.5 times the bare one. Run by hand:
//   bench_data_insert [rows]      (PostgreSQL too when TENMORA_TEST_PG_DSN is set)

#include "bench/support/BareTables.h"
#include "bench/support/BenchCompany.h"
#include "bench/support/BenchNetwork.h"
#include "bench/support/MachineLoad.h"
#include "platform/data/Command.h"
#include "platform/data/DataSource.h"
#include "platform/data/Procedure.h"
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
    // Tenant number, month and year as the system writes them, made unique by the row.
    return QStringLiteral("T%1-%2%3-%4").arg(i % 500, 5, 10, QLatin1Char('0')).arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
        .arg(26).arg(i);
}

// The rent insert of the catalog once the company database has one; until then a
// table and procedure of the bench's own with the same shape.
struct Road
{
    bool real = false;
    QString table;
    QString bareTable;
};

bool viaProcedure(Connection &c, const Road &road, int rows)
{
    Transaction transaction(c);
    for (int i = 0; i < rows; ++i) {
        Command insert(c);
        const QDate date(2026, i % 12 + 1, 1);
        if (road.real) {
            insert.setProcedure(QStringLiteral("insNewRent"));
            insert.appendInteger(QStringLiteral("TID"), 1);
            insert.appendInteger(QStringLiteral("UID"), 1);
            insert.appendInteger(QStringLiteral("PTID"), 0);
            insert.appendText(QStringLiteral("RentNum"), rentNumber(i), 30);
            insert.appendDate(QStringLiteral("RentDate"), date);
            insert.appendDate(QStringLiteral("DueDate"), date);
            insert.appendCurrency(QStringLiteral("Amt"), Currency::fromRaw(8500000 + i));
            insert.appendText(QStringLiteral("Comment"), QStringLiteral("Bench rent"), 60);
            insert.appendText(QStringLiteral("User"), QStringLiteral("bench"), 20);
            insert.appendOutput(QStringLiteral("RID"), DataType::Integer);
        } else {
            insert.setProcedure(QStringLiteral("benchInsRent"));
            insert.appendInteger(QStringLiteral("TID"), 1);
            insert.appendInteger(QStringLiteral("UID"), 1);
            insert.appendText(QStringLiteral("RentNum"), rentNumber(i), 30);
            insert.appendCurrency(QStringLiteral("Amount"), Currency::fromRaw(8500000 + i));
            insert.appendDate(QStringLiteral("RentDate"), date);
            insert.appendOutput(QStringLiteral("ID"), DataType::Integer);
        }
        if (!insert.execute() || insert.parameter(insert.count() - 1).toInt() <= 0)
            return false;
    }
    return transaction.commit();
}

bool viaBareInsert(QSqlDatabase &db, const Road &road, bool sqlite, int rows)
{
    if (!db.transaction())
        return false;
    QSqlQuery insert(db);
    const QString sql = road.real
        ? QStringLiteral("INSERT INTO \"%1\" (\"Tenant_ID\", \"Unit_ID\", \"PaymentType_ID\", \"RentNum\", "
                         "\"RentDate\", \"DueDate\", \"Amount\", \"Comment\", \"EnteredBy\") "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(road.bareTable)
        : QStringLiteral("INSERT INTO \"BenchRent\" (\"Tenant_ID\", \"Unit_ID\", \"RentNum\", \"Amount\", "
                         "\"RentDate\") VALUES (?, ?, ?, ?, ?)");
    if (!insert.prepare(sql))
        return false;
    for (int i = 0; i < rows; ++i) {
        // The cheapest form of each value, so the bare road is the best case.
        const QDate day(2026, i % 12 + 1, 1);
        const QVariant date = sqlite
            ? QVariant(dialect::dateTimeText(day, QTime(0, 0)))
            : QVariant(day.startOfDay());
        int n = 0;
        insert.bindValue(n++, 1);
        insert.bindValue(n++, 1);
        if (road.real)
            insert.bindValue(n++, 0);
        insert.bindValue(n++, rentNumber(i));
        if (road.real) {
            insert.bindValue(n++, date);
            insert.bindValue(n++, date);
        }
        insert.bindValue(n++, qlonglong(8500000 + i));
        if (road.real) {
            insert.bindValue(n++, QStringLiteral("Bench rent"));
            insert.bindValue(n++, QStringLiteral("bench"));
        } else {
            insert.bindValue(n++, date);
        }
        if (!insert.exec())
            return false;
    }
    return db.commit();
}

bool prepareRoad(Connection &c, Road *road)
{
    QString why;
    road->real = Procedure::find(QStringLiteral("insNewRent"), &why) != nullptr;
    if (road->real) {
        road->table = QStringLiteral("Rents");
        road->bareTable = bare::tableName(road->table);
        // One tenancy carries every rent, with the names its rents keep a copy of, as every
        // tenancy the program writes rents for has.
        return c.execute(QStringLiteral("INSERT INTO [Property] ([Number], [Name]) VALUES ('B1', 'Birch Row');"
                                        "INSERT INTO [Unit] ([UnitNumber], [Property_ID]) VALUES ('U1', 1);"
                                        "INSERT INTO [Tenant] ([TenantNumber]) VALUES ('T1');"
                                        "INSERT INTO [Contact] ([LastName], [FirstName]) VALUES ('Okafor', 'Ada');"
                                        "INSERT INTO [Applicant] ([AppNumber], [Contact_ID]) VALUES ('A1', 1);"
                                        "INSERT INTO [TenantUnit] ([Tenant_ID], [Unit_ID], [Applicant_ID], [Status]) "
                                        "VALUES (1, 1, 1, 0);"));
    }
    road->table = road->bareTable = QStringLiteral("BenchRent");
    return c.execute(QStringLiteral("CREATE TABLE [BenchRent] ([ID] {IDENTITY}, [Tenant_ID] INTEGER NOT NULL, "
                                    "[Unit_ID] INTEGER NOT NULL, [RentNum] VARCHAR(30) NOT NULL, "
                                    "[Amount] BIGINT NOT NULL DEFAULT 0, [RentDate] TIMESTAMP)"));
}

int run(const QString &backend, int rows, const BenchNetwork &network)
{
    TestDatabase fixture(backend);
    if (!fixture.isValid()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(backend), qPrintable(fixture.problem()));
        return 1;
    }
    Connection &c = fixture.connection();
    Road road;
    if (!prepareRoad(c, &road)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(backend), qPrintable(c.errors().item(0).description));
        return 1;
    }

    // The bare road: a second connection of the same kind on the same database, opened as the
    // program opens its own.
    const bool sqlite = fixture.backend() == QLatin1String("sqlite");
    QSqlDatabase bare = openBare(fixture, QStringLiteral("bench-bare-") + backend);
    QString why;
    if (!bare.isOpen() || (road.real && !bare::makeTable(bare, sqlite, road.table, &why))) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(backend), qPrintable(why.isEmpty() ? bare.lastError().text() : why));
        return 1;
    }

    QString perRow;
    qint64 bestProcedure = -1;
    qint64 bestBare = -1;
    for (int round = 0; round < Rounds * 2; ++round) {
        qint64 procedure = 0;
        qint64 plain = 0;
        // Alternate which road goes first, so neither always finds the warmer file.
        for (int leg = 0; leg < 2; ++leg) {
            QElapsedTimer timer;
            timer.start();
            if ((leg + round) % 2 == 0) {
                ProxyMeter meter(network.proxy());
                if (!viaProcedure(c, road, rows)) {
                    std::fprintf(stderr, "%s: procedure road failed: %s\n", qPrintable(backend),
                                 c.errors().isEmpty() ? "" : qPrintable(c.errors().item(0).description));
                    return 1;
                }
                procedure = timer.nsecsElapsed();
                if (!sqlite)
                    perRow = network.costOf(meter, rows);
            } else {
                if (!viaBareInsert(bare, road, sqlite, rows)) {
                    std::fprintf(stderr, "%s: bare road failed: %s\n", qPrintable(backend),
                                 qPrintable(bare.lastError().text()));
                    return 1;
                }
                plain = timer.nsecsElapsed();
            }
            c.execute(QStringLiteral("DELETE FROM [%1]").arg(road.table));
            c.execute(QStringLiteral("DELETE FROM [%1]").arg(road.bareTable));
        }
        bestProcedure = bestProcedure < 0 ? procedure : qMin(bestProcedure, procedure);
        bestBare = bestBare < 0 ? plain : qMin(bestBare, plain);
    }
    bare.close();
    bare = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench-bare-") + backend);

    std::printf("%-10s %-12s %6d rows  procedure %8.1f ms  bare insert %8.1f ms  ratio %.2f (goal <= 1.5; %s)%s\n",
                qPrintable(backend), road.real ? "insNewRent" : "benchInsRent", rows, bestProcedure / 1e6, bestBare / 1e6,
                double(bestProcedure) / double(bestBare), qPrintable(machineLoad()), qPrintable(perRow));
    return 0;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    BenchNetwork network;
    std::printf("network to PostgreSQL: %s\n", qPrintable(network.describe()));
    int failures = 0;
    for (const QString &backend : TestDatabase::backends())
        failures += run(backend, rows, network);
    return failures == 0 ? 0 : 1;
}
