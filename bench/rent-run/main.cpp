// The month's rent run of a company with 10,000 tenancies: calculation and acceptance
// (plain rents, move-ins prorated, add-ons, and plans paying less than, as much as and more
// than the rent, some not started) beside the same rows written bare: plain prepared inserts
// of a block of rows each, in one transaction on a second connection of the same kind to the
// same database (the same driver and, on PostgreSQL, the same data source), into tables of
// the same shape without the program's triggers, nothing of the program's in between.
// Goal: at most 2x on SQLite, 3x on PostgreSQL. Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_rent_run [tenancies] [sqlite|postgresql] [schedules] [reread]
// With "schedules" one tenancy in three has a rent schedule: an older amount and a raise
// from the month's 1st to the rent it pays. The acceptance is given the calculation, as the
// Rent Charges screen gives it; with "reread" it is not, and reads the month again, as when
// another workstation changed the office between the two.
// PostgreSQL needs the environment of scripts/start-test-postgres.

#include "bench/support/BareTables.h"
#include "bench/support/BenchCompany.h"
#include "bench/support/BenchNetwork.h"
#include "bench/support/MachineLoad.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dialect.h"
#include "program/documents/RentRun.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>
#include <algorithm>
#include <cstdio>

namespace {

using documents::RentCalcRecord;

constexpr int Year = 2025;
constexpr int Month = 4;

bool run(data::Connection &c, const QString &sql, const QVariantList &values = {})
{
    if (c.execute(sql, values, nullptr))
        return true;
    std::fprintf(stderr, "%s\n%s\n", qPrintable(sql),
                 qPrintable(c.errors().isEmpty() ? QString() : c.errors().item(0).description));
    return false;
}

QVariant day(int y, int m, int d) { return QDate(y, m, d); }

bool fill(data::Connection &c, int tenancies)
{
    data::Transaction guard(c);
    if (!run(c, QStringLiteral("INSERT INTO [PaymentType] ([ID], [Code], [Name], [Active]) VALUES (901, 'PAP', 'Pre-authorised', 1), "
                               "(902, 'PDC', 'Post-dated cheque', 1), (903, 'CHQ', 'Cheque', 1), (904, 'PRE', 'Prepayment', 1);"))
        || !run(c, QStringLiteral("UPDATE [Defaults] SET [P_PAPPayment_ID] = 901, [P_PDCPayment_ID] = 902, [P_RentPay] = 903, "
                                  "[P_RentPrepay] = 904, [P_RentDays] = 4, [R_BaBank] = 'TD' WHERE [ID] = 1;"))
        || !run(c, QStringLiteral("UPDATE [ProratedRent] SET [In30Days] = (31.0 - [ID]) / 30.0;")))
        return false;
    const int perProperty = 250;
    for (int p = 1; p <= (tenancies + perProperty - 1) / perProperty; ++p)
        if (!run(c, QStringLiteral("INSERT INTO [Property] ([ID], [Number], [Name]) VALUES (?, ?, ?);"),
                 {p, QStringLiteral("P%1").arg(p, 4, 10, QLatin1Char('0')), QStringLiteral("Court %1").arg(p)}))
            return false;
    for (int i = 1; i <= tenancies; ++i) {
        const QString number = QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0'));
        const qlonglong rent = 7500000 + (i % 97) * 10000;
        // One in ten moved in mid-month.
        const QVariant moveIn = i % 10 == 0 ? day(Year, Month, 1 + i % 29) : day(2020, 1, 1);
        if (!run(c, QStringLiteral("INSERT INTO [Unit] ([ID], [Property_ID], [UnitNumber], [UOrder]) VALUES (?, ?, ?, ?);"),
                 {i, (i - 1) / perProperty + 1, QString::number(100 + (i - 1) % perProperty), (i - 1) % perProperty})
            || !run(c, QStringLiteral("INSERT INTO [Contact] ([ID], [LastName], [FirstName], [Phone1]) VALUES (?, ?, 'Pat', '5195550101');"),
                    {i, QStringLiteral("Tenant %1").arg(i)})
            || !run(c, QStringLiteral("INSERT INTO [Applicant] ([ID], [AppNumber], [Contact_ID]) VALUES (?, ?, ?);"),
                    {i, QStringLiteral("A%1").arg(i), i})
            || !run(c, QStringLiteral("INSERT INTO [Tenant] ([ID], [TenantNumber]) VALUES (?, ?);"), {i, number})
            || !run(c, QStringLiteral("INSERT INTO [TenantUnit] ([Tenant_ID], [Unit_ID], [Applicant_ID], [Status], [Rent], [MoveIn]) "
                                      "VALUES (?, ?, ?, 0, ?, ?);"), {i, i, i, rent, moveIn}))
            return false;
        // One in four has an add-on.
        if (i % 4 == 0 && !run(c, QStringLiteral("INSERT INTO [RentDetail] ([TenantID], [ChargeTypeName], [Amount]) VALUES (?, 'Parking', 400000);"), {i}))
            return false;
        // Plans: R = A, R < A, R > A, and one not yet started; the rest pay by cheque.
        const int kind = i % 8;
        if (kind < 4) {
            const qlonglong amount = kind == 0 ? rent : kind == 1 ? rent + 1500000 : rent - 1000000;
            const QVariant start = kind == 3 ? day(Year, Month, 20) : day(2024, 1, 1);
            if (!run(c, QStringLiteral("INSERT INTO [UnitPayment] ([Tenant_ID], [Unit_ID], [PaymentType_ID], [DueDay], [Amount], "
                                       "[PayDay], [StartDate], [EndDate]) VALUES (?, ?, ?, 1, ?, 5, ?, '1899-12-31 00:00:00');"),
                     {i, i, kind % 2 ? 901 : 902, kind == 3 ? rent : amount, start}))
                return false;
        }
    }
    return guard.commit();
}

bool fillSchedules(data::Connection &c, int tenancies)
{
    data::Transaction guard(c);
    const QString period = QStringLiteral("INSERT INTO [UnitRent] ([Tenant_ID], [Unit_ID], [Rent], [StartDate], [EndDate]) "
                                          "VALUES (?, ?, ?, ?, ?);");
    for (int i = 3; i <= tenancies; i += 3) {
        const qlonglong rent = 7500000 + (i % 97) * 10000;
        if (!run(c, period, {i, i, rent - 500000, day(2020, 1, 1), day(Year, Month - 1, 31)})
            || !run(c, period, {i, i, rent, day(Year, Month, 1), QVariant()}))
            return false;
    }
    return guard.commit();
}

// Puts the company back as it was before the month was accepted.
bool reset(data::Connection &c)
{
    return run(c, QStringLiteral("DELETE FROM [PaymentDetails];")) && run(c, QStringLiteral("DELETE FROM [Payments];"))
        && run(c, QStringLiteral("DELETE FROM [Prepayments];")) && run(c, QStringLiteral("DELETE FROM [Rents];"))
        && run(c, QStringLiteral("UPDATE [RentsDone] SET [April] = 0;"))
        && run(c, QStringLiteral("UPDATE [AutoNumber] SET [PayNumber] = 1, [PrePayNumber] = 1;"));
}

struct Snapshot
{
    QList<QVariantList> rents, payments, details, prepayments;
};

bool snapshot(data::Connection &c, Snapshot *s)
{
    const auto take = [&c](const QString &sql, QList<QVariantList> *rows) {
        bool ok = false;
        data::Recordset r = c.query(sql, {}, &ok);
        for (r.moveFirst(); ok && !r.eof(); r.moveNext()) {
            QVariantList values;
            for (int i = 0; i < r.fieldCount(); ++i)
                values << r.field(i).value();
            rows->append(values);
        }
        return ok;
    };
    return take(QStringLiteral("SELECT [ID], [Tenant_ID], [Unit_ID], [PaymentType_ID], [RentNum], [RentDate], [DueDate], [Amount], "
                               "[Comment], [Paid], [EnteredBy] FROM [Rents];"), &s->rents)
        && take(QStringLiteral("SELECT [ID], [Tenant_ID], [Unit_ID], [TransType], [PaymentType_ID], [PaymentNum], [PayDate], [Amount], "
                               "[Payor], [Comment], [Prepayments_ID], [CreditNotes_ID], [BankCode], [EnteredBy] FROM [Payments];"), &s->payments)
        && take(QStringLiteral("SELECT [Payments_ID], [Rents_ID], [Charges_ID], [Prepayments_ID], [CreditNotes_ID], [AMOUNT] "
                               "FROM [PaymentDetails];"), &s->details)
        && take(QStringLiteral("SELECT [Tenant_ID], [Unit_ID], [PaymentType_ID], [PrePayNumber], [PrePayDate], [Amount], [Payor], "
                               "[Comment], [BankCode], [EnteredBy] FROM [Prepayments];"), &s->prepayments);
}

// A value as the database keeps it: dates as the stored text on SQLite, as timestamps on a server.
QVariant stored(const QVariant &value, bool sqlite)
{
    const int type = value.metaType().id();
    if (type != QMetaType::QDate && type != QMetaType::QDateTime)
        return value;
    const QDateTime when = type == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
    return sqlite ? QVariant(data::dialect::dateTimeText(when)) : QVariant(when);
}

// What the run writes, table by table, as the snapshot holds it.
struct Written
{
    const char *table;
    QStringList columns;
    QList<QVariantList> Snapshot::*rows;
};

const QList<Written> &writtenTables()
{
    static const QList<Written> tables = {
        {"Rents", {"ID", "Tenant_ID", "Unit_ID", "PaymentType_ID", "RentNum", "RentDate", "DueDate", "Amount", "Comment", "Paid",
                   "EnteredBy"}, &Snapshot::rents},
        {"Payments", {"ID", "Tenant_ID", "Unit_ID", "TransType", "PaymentType_ID", "PaymentNum", "PayDate", "Amount", "Payor",
                      "Comment", "Prepayments_ID", "CreditNotes_ID", "BankCode", "EnteredBy"}, &Snapshot::payments},
        {"PaymentDetails", {"Payments_ID", "Rents_ID", "Charges_ID", "Prepayments_ID", "CreditNotes_ID", "AMOUNT"},
         &Snapshot::details},
        {"Prepayments", {"Tenant_ID", "Unit_ID", "PaymentType_ID", "PrePayNumber", "PrePayDate", "Amount", "Payor", "Comment",
                         "BankCode", "EnteredBy"}, &Snapshot::prepayments},
    };
    return tables;
}

// Rows a statement, as the run stores them.
constexpr int BlockRows = 100;

// The same rows written bare, keys given, in one transaction: into tables of the same shape
// without the program's triggers, a block of rows a statement as the run writes them.
bool bareInserts(QSqlDatabase &db, bool sqlite, const Snapshot &s, QString *why)
{
    if (!db.transaction())
        return false;
    bool ok = true;
    for (const Written &written : writtenTables()) {
        QList<QVariantList> rows;
        for (const QVariantList &row : s.*written.rows) {
            QVariantList values;
            for (const QVariant &value : row)
                values << stored(value, sqlite);
            rows << values;
        }
        ok = ok && bare::insertInBlocks(db, bare::tableName(QLatin1String(written.table)), written.columns, rows, BlockRows, why);
    }
    ok = ok && QSqlQuery(db).exec(QStringLiteral("UPDATE \"RentsDone\" SET \"April\" = 1 WHERE \"PMYear\" = '2025'"));
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}

bool makeBareTables(QSqlDatabase &db, bool sqlite, QString *why)
{
    for (const Written &written : writtenTables())
        if (!bare::makeTable(db, sqlite, QLatin1String(written.table), why))
            return false;
    return true;
}

bool emptyBareTables(data::Connection &c)
{
    for (const Written &written : writtenTables())
        if (!run(c, QStringLiteral("DELETE FROM [%1];").arg(bare::tableName(QLatin1String(written.table)))))
            return false;
    return true;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const QString backend = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("sqlite");
    TestEnvironment environment;
    BenchNetwork network;
    TestDatabase fixture(backend);
    if (!fixture.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(fixture.problem()));
        return 1;
    }
    data::Connection &c = fixture.connection();
    network.setDelayed(false);
    const bool schedules = argc > 3 && QLatin1String(argv[3]) == QLatin1String("schedules");
    bool reread = false;
    for (int i = 3; i < argc; ++i)
        reread = reread || QLatin1String(argv[i]) == QLatin1String("reread");
    if (!fill(c, n) || (schedules && !fillSchedules(c, n))) {
        std::fprintf(stderr, "could not fill the company\n");
        return 1;
    }
    run(c, QStringLiteral("ANALYZE;"));
    network.setDelayed(true);
    QString runCost;
    const documents::RentRunDefaults defaults =
        documents::RentRunDefaults::fromDefaults(c.query(QStringLiteral("SELECT * FROM [Defaults] WHERE [ID] = 1;")));

    const bool sqlite = backend == QLatin1String("sqlite");
    // The same driver as the program's, with its connection settings.
    QSqlDatabase bare = openBare(fixture, QStringLiteral("bench-rent-run-bare"), BareDriver::ProgramOdbc);
    // Its kept statements go before the connection does, on every way out.
    const auto forget = qScopeGuard([&bare] { bare::forgetStatements(bare); });
    QString why;
    if (!bare.isOpen() || !makeBareTables(bare, sqlite, &why)) {
        std::fprintf(stderr, "no bare connection: %s\n", qPrintable(why.isEmpty() ? bare.lastError().text() : why));
        return 1;
    }
    QVector<double> calcMs, acceptMs, bareMs, ratios;
    Snapshot last;
    for (int round = 0; round < 3; ++round) {
        if (!reset(c) || !emptyBareTables(c))
            return 1;
        QElapsedTimer t;
        t.start();
        ProxyMeter meter(network.proxy());
        QVector<RentCalcRecord> lines;
        QString failedAt;
        documents::CalculatedMonth calculated;
        if (!documents::calculateRents(c, Year, Month, documents::ByPropertyUnit, defaults, &lines, &failedAt, nullptr, {},
                                       nullptr, &calculated)) {
            std::fprintf(stderr, "calculation failed at %s\n", qPrintable(failedAt));
            return 1;
        }
        const double calc = t.nsecsElapsed() / 1e6;
        t.restart();
        if (documents::acceptRents(c, Year, Month, lines, defaults, QStringLiteral("BENCH"), &failedAt, {}, nullptr,
                                   reread ? nullptr : &calculated)
            != documents::AcceptOutcome::Accepted) {
            std::fprintf(stderr, "acceptance failed at %s: %s\n", qPrintable(failedAt),
                         qPrintable(c.errors().isEmpty() ? QString() : c.errors().item(0).description));
            return 1;
        }
        const double accept = t.nsecsElapsed() / 1e6;
        runCost = network.costOf(meter);
        Snapshot s;
        if (!snapshot(c, &s) || !reset(c))
            return 1;
        t.restart();
        if (!bareInserts(bare, sqlite, s, &why)) {
            std::fprintf(stderr, "bare inserts failed: %s\n", qPrintable(why.isEmpty() ? bare.lastError().text() : why));
            return 1;
        }
        const double bare = t.nsecsElapsed() / 1e6;
        calcMs << calc;
        acceptMs << accept;
        bareMs << bare;
        ratios << (calc + accept) / bare;
        last = s;
    }
    std::printf("backend: %s (%s), tenancies: %d; rents %lld, payments %lld, allocations %lld, prepayments %lld\n",
                qPrintable(backend), qPrintable(network.describe()), n, static_cast<long long>(last.rents.size()), static_cast<long long>(last.payments.size()),
                static_cast<long long>(last.details.size()), static_cast<long long>(last.prepayments.size()));
    if (reread)
        std::printf("the acceptance reads the month again\n");
    std::printf("calculation:             %.1f ms (median of 3)\n", median(calcMs));
    std::printf("acceptance:              %.1f ms\n", median(acceptMs));
    std::printf("calculation + acceptance: %.1f ms%s\n", median(calcMs) + median(acceptMs), qPrintable(runCost));
    std::printf("bare prepared inserts:   %.1f ms (%s)\n", median(bareMs), qPrintable(machineLoad()));
    const double goal = sqlite ? 2.0 : 3.0;
    std::printf("ratio (calc + accept) / bare: %.2fx (goal %.0fx: %s)\n", median(ratios), goal,
                median(ratios) <= goal ? "met" : "missed");
    closeBare(bare);
    return 0;
}
