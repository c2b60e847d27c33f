// Inserts rent rows through a catalog procedure and through a plain prepared INSERT of the rent
// into a table of the same shape, indexes and foreign keys that keeps no copies and has no
// triggers, each inside one transaction, and prints both times and their ratio: what writing a
// rent through the program costs over writing the rent alone, the copies it keeps included. The
// procedure road should cost at most 1.7 times the plain insert on SQLite and 1.5 times on
// PostgreSQL. Beside it, shown only: the procedure's own statement as the server receives it,
// on a second connection with no data layer, into the program's table with its triggers, so
// what the data layer adds and what the copies and the table's rules add each show. Run by hand:
//   bench_data_insert [rows]      (PostgreSQL too when TENMORA_TEST_PG_DSN is set)

#include "bench/support/BareTables.h"
#include "bench/support/BenchCompany.h"
#include "bench/support/BenchNetwork.h"
#include "bench/support/MachineLoad.h"
#include "platform/data/Command.h"
#include "platform/data/Dialect.h"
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

// One row's values in the cheapest form each takes, so the bare roads are the best case; in
// the order the rent procedure declares its inputs.
const QStringList RowColumns = {QStringLiteral("TID"), QStringLiteral("UID"), QStringLiteral("PTID"),
                                QStringLiteral("RentNum"), QStringLiteral("RentDate"), QStringLiteral("DueDate"),
                                QStringLiteral("Amt"), QStringLiteral("Comment"), QStringLiteral("User")};

QVariantList rowValues(int i, bool sqlite)
{
    const QDate day(2026, i % 12 + 1, 1);
    const QVariant date = sqlite ? QVariant(dialect::dateTimeText(day, QTime(0, 0))) : QVariant(day.startOfDay());
    return {1, 1, 0, rentNumber(i), date, date, qlonglong(8500000 + i), QStringLiteral("Bench rent"),
            QStringLiteral("bench")};
}

// Keeps why a bare leg stopped, for its report.
bool failed(QString *why, const QString &text)
{
    *why = text;
    return false;
}

// Binds row i's values, picked for the statement's placeholders, and runs it.
bool insertRow(QSqlQuery &insert, const QList<int> &picks, int i, bool sqlite)
{
    const QVariantList values = rowValues(i, sqlite);
    for (int n = 0; n < picks.size(); ++n)
        insert.bindValue(n, values.at(picks.at(n)));
    return insert.exec();
}

// The procedure's statement run straight on the driver, shown beside the goal. A failure says
// why in *why.
bool viaSameStatement(QSqlDatabase &db, const ServerStatement &statement, bool sqlite, int rows, QString *why)
{
    QList<int> picks;
    for (const QString &name : statement.parameters) {
        picks << int(RowColumns.indexOf(name, Qt::CaseInsensitive));
        if (picks.last() < 0)
            return failed(why, QStringLiteral("the statement takes %1, which no rent row gives").arg(name));
    }
    // Kept and read forward only, as the program's connection keeps and reads its statements.
    QSqlQuery *insert = bare::keptStatement(db, statement.sql, why);
    if (!insert)
        return false;
    if (!db.transaction())
        return failed(why, db.lastError().text());
    for (int i = 0; i < rows; ++i) {
        if (!insertRow(*insert, picks, i, sqlite))
            return failed(why, insert->lastError().text());
        // The key comes back as the procedure hands it on.
        const QVariant key = sqlite ? insert->lastInsertId() : (insert->next() ? insert->value(0) : QVariant());
        if (statement.givesKey && key.toInt() <= 0)
            return failed(why, QStringLiteral("row %1 gave no key").arg(i));
    }
    return db.commit() || failed(why, db.lastError().text());
}

// The rent alone, with no copies and no triggers, into a table of the same shape, indexes and
// foreign keys: the goal's bare leg. A failure says why in *why.
bool viaPlainInsert(QSqlDatabase &db, const Road &road, bool sqlite, int rows, QString *why)
{
    const QString sql = road.real
        ? QStringLiteral("INSERT INTO \"%1\" (\"Tenant_ID\", \"Unit_ID\", \"PaymentType_ID\", \"RentNum\", "
                         "\"RentDate\", \"DueDate\", \"Amount\", \"Comment\", \"EnteredBy\") "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(road.bareTable)
        : QStringLiteral("INSERT INTO \"BenchRent\" (\"Tenant_ID\", \"Unit_ID\", \"RentNum\", \"Amount\", "
                         "\"RentDate\") VALUES (?, ?, ?, ?, ?)");
    QSqlQuery *insert = bare::keptStatement(db, sql, why);
    if (!insert)
        return false;
    if (!db.transaction())
        return failed(why, db.lastError().text());
    // The bench's own table takes tenant, unit, number, amount and date.
    const QList<int> picks = road.real ? QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} : QList<int>{0, 1, 3, 6, 4};
    for (int i = 0; i < rows; ++i) {
        if (!insertRow(*insert, picks, i, sqlite))
            return failed(why, insert->lastError().text());
    }
    return db.commit() || failed(why, db.lastError().text());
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

    // The bare legs: a second connection of the same kind on the same database, opened as the
    // program opens its own.
    const bool sqlite = fixture.backend() == QLatin1String("sqlite");
    QSqlDatabase bare = openBare(fixture, QStringLiteral("bench-bare-") + backend);
    QString why;
    if (!bare.isOpen() || (road.real && !bare::makeTable(bare, sqlite, road.table, &why))) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(backend), qPrintable(why.isEmpty() ? bare.lastError().text() : why));
        return 1;
    }

    // The procedure's statement without the data layer, on the program's own table.
    QList<ServerStatement> same;
    if (road.real) {
        same = serverStatements(QStringLiteral("insNewRent"), c.backend(), &why);
        if (same.size() != 1) {
            std::fprintf(stderr, "%s: insNewRent is no longer one statement%s\n", qPrintable(backend), qPrintable(why));
            return 1;
        }
    }

    QString perRow;
    const int legs = road.real ? 3 : 2;
    qint64 best[3] = {-1, -1, -1};
    for (int round = 0; round < Rounds * 2; ++round) {
        // Turn which road goes first, so none always finds the warmer file.
        for (int step = 0; step < legs; ++step) {
            const int leg = (step + round) % legs;
            QElapsedTimer timer;
            timer.start();
            bool done = false;
            qint64 elapsed = 0;
            QString failure;
            if (leg == 0) {
                ProxyMeter meter(network.proxy());
                done = viaProcedure(c, road, rows);
                elapsed = timer.nsecsElapsed();
                failure = c.errors().isEmpty() ? QString() : c.errors().item(0).description;
                if (done && !sqlite)
                    perRow = network.costOf(meter, rows);
            } else {
                done = leg == 1 ? viaPlainInsert(bare, road, sqlite, rows, &failure)
                                : viaSameStatement(bare, same.first(), sqlite, rows, &failure);
                elapsed = timer.nsecsElapsed();
            }
            if (!done) {
                static const char *const names[] = {"procedure road", "plain insert without copies", "bare insert"};
                std::fprintf(stderr, "%s: %s failed: %s\n", qPrintable(backend), names[leg], qPrintable(failure));
                return 1;
            }
            best[leg] = best[leg] < 0 ? elapsed : qMin(best[leg], elapsed);
            // Every leg starts on empty tables. PostgreSQL's DELETE leaves the rows it removed
            // in the indexes until a vacuum, and each later leg would check its numbers against
            // more of them than the leg before.
            const QString clear = sqlite ? QStringLiteral("DELETE FROM [%1]") : QStringLiteral("TRUNCATE [%1]");
            if (!c.execute(clear.arg(road.table)) || !c.execute(clear.arg(road.bareTable))) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(backend), qPrintable(c.errors().item(0).description));
                return 1;
            }
        }
    }
    closeBare(bare);

    // The goal is set against the plain insert; the bench's own procedure has no other bare leg.
    const double goal = sqlite ? 1.7 : 1.5;
    std::printf("%-10s %-12s %6d rows  procedure %8.1f ms  plain insert %8.1f ms  ratio %.2f (goal <= %.1f; %s)%s\n",
                qPrintable(backend), road.real ? "insNewRent" : "benchInsRent", rows, best[0] / 1e6, best[1] / 1e6,
                double(best[0]) / double(best[1]), goal, qPrintable(machineLoad()), qPrintable(perRow));
    if (road.real)
        std::printf("%-10s shown, no goal: its own statement bare %.1f ms, %.2fx the plain insert (the copies and "
                    "the table's triggers); the data layer %.2fx that statement\n",
                    "", best[2] / 1e6, double(best[2]) / double(best[1]), double(best[0]) / double(best[2]));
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
