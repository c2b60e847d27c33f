// A month's rents of many tenancies (0 to 2 add-ons each) exported into a fresh ledger company,
// beside bare inserts of the same header, line and schedule rows plus the stamps, each in one
// transaction, in the same run: into copies of the ledger's tables with the same keys and
// indexes, each statement prepared once. With "receipts", the rents are exported and posted
// first and a payment of each rent is timed instead: the receipt export beside bare inserts of
// its header and applied-line rows plus the stamps. Goal: at most 3x. On PostgreSQL the export runs once more
// into a fresh ledger across the latency relay (1 ms each way unless TENMORA_BENCH_DELAY_MS says
// otherwise); goal: 10,000 documents in at most 10 s. Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_export [rents] [sqlite|postgresql] [receipts]
// PostgreSQL needs the environment of scripts/start-test-postgres.

#include "bench/support/BenchNetwork.h"
#include "bench/support/MachineLoad.h"
#include "platform/accounting/AccountingCompanySetup.h"
#include "platform/accounting/LedgerStore.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Connection.h"
#include "platform/data/IdList.h"
#include "program/export/InvoiceExport.h"
#include "program/export/ReceiptExport.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

namespace {

using namespace ledgerexport;

bool run(data::Connection &c, const QString &sql, const QVariantList &values = {})
{
    if (c.execute(sql, values, nullptr))
        return true;
    std::fprintf(stderr, "%s\n%s\n", qPrintable(sql),
                 qPrintable(c.errors().isEmpty() ? QString() : c.errors().item(0).description));
    return false;
}

QString tenantNumber(int i) { return QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0')); }

bool fill(data::Connection &c, int rents)
{
    data::Transaction guard(c);
    const QVariant march(QDate(2026, 3, 1));
    if (!run(c, QStringLiteral("INSERT INTO [ChargeType] ([ID], [Code], [Name], [GLAccount], [Active]) VALUES "
                               "(901, 'PARK', 'Parking', '4100-100', 1), (902, 'CABL', 'Cable', '4300-100', 1);"))
        || !run(c, QStringLiteral("INSERT INTO [Property] ([ID], [Number], [Name], [AccRent]) VALUES (1, 'P1', 'Court', '4000-100');")))
        return false;
    for (int i = 1; i <= rents; ++i) {
        if (!run(c, QStringLiteral("INSERT INTO [Unit] ([ID], [Property_ID], [UnitNumber]) VALUES (?, 1, ?);"), {i, QString::number(i)})
            || !run(c, QStringLiteral("INSERT INTO [Contact] ([ID], [LastName], [FirstName]) VALUES (?, 'Tenant', 'Pat');"), {i})
            || !run(c, QStringLiteral("INSERT INTO [Applicant] ([ID], [AppNumber], [Contact_ID]) VALUES (?, ?, ?);"),
                    {i, QStringLiteral("A%1").arg(i), i})
            || !run(c, QStringLiteral("INSERT INTO [Tenant] ([ID], [TenantNumber]) VALUES (?, ?);"), {i, tenantNumber(i)})
            || !run(c, QStringLiteral("INSERT INTO [TenantUnit] ([ID], [Tenant_ID], [Unit_ID], [Applicant_ID]) VALUES (?, ?, ?, ?);"),
                    {i, i, i, i})
            || !run(c, QStringLiteral("INSERT INTO [Rents] ([ID], [Tenant_ID], [Unit_ID], [RentNum], [RentDate], [Amount], [APBatch_ID]) "
                                      "VALUES (?, ?, ?, ?, ?, ?, 0);"),
                    {i, i, i, QString(tenantNumber(i) + QStringLiteral("-0326")), march, qlonglong(7500000 + (i % 97) * 10000)}))
            return false;
        for (int k = 0; k < i % 3; ++k) {
            if (!run(c, QStringLiteral("INSERT INTO [RentDetail] ([TenantID], [ChargeTypeName], [Amount]) VALUES (?, ?, ?);"),
                     {i, k == 0 ? QStringLiteral("Parking") : QStringLiteral("Cable"), qlonglong(250000)}))
                return false;
        }
    }
    return guard.commit();
}

// The stamps of documents 1 to `count` as the export writes them: a statement for each group
// of its size, saying which rows it changed.
bool bareStamps(data::Connection &c, const QString &table, int count, qint32 batchId)
{
    constexpr int PerStatement = 100;
    for (int from = 1; from <= count; from += PerStatement) {
        const int size = qMin(PerStatement, count - from + 1);
        QVariantList values = {batchId};
        for (int id = from; id < from + size; ++id)
            values << id;
        data::Recordset stamped;
        if (!c.execute(QStringLiteral("UPDATE [%1] SET [APBatch_ID] = ? WHERE [ID] IN %2 AND [APBatch_ID] = 0 RETURNING [ID];")
                           .arg(table, data::placeholderList(size)),
                       values, &stamped)
            || stamped.recordCount() != size) {
            std::fprintf(stderr, "the bare stamps of %s did not take\n", qPrintable(table));
            return false;
        }
    }
    return true;
}

// A table of the ledger copied under another name in the same file, with the same columns,
// keys and indexes, and an insert of every column into it: a bare write of a row pays what the
// ledger's own write of it must, and no more.
struct BareTable
{
    QString insert;
    QStringList columns;
    QStringList types;
};

bool copyLedgerTable(accounting::LedgerStore &store, const QString &table, BareTable *bare)
{
    const QString copy = QStringLiteral("BARE") + table;
    // The table's name, and the names of its indexes that begin with it, taken for the copy's.
    const QRegularExpression name(QStringLiteral("\\b") + table);
    QSqlQuery q;
    QString error;
    QStringList statements;
    if (store.exec(q, QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN ('table', 'index') "
                                     "AND sql IS NOT NULL ORDER BY type DESC"), {table}, error))
        while (q.next())
            statements << q.value(0).toString().replace(name, copy);
    bool ok = error.isEmpty() && !statements.isEmpty();
    for (const QString &sql : std::as_const(statements))
        ok = ok && store.exec(q, sql, {}, error);
    ok = ok && store.exec(q, QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {copy}, error);
    while (ok && q.next()) {
        bare->columns << q.value(0).toString();
        bare->types << q.value(1).toString();
    }
    if (!ok || bare->columns.isEmpty()) {
        std::fprintf(stderr, "no copy of %s: %s\n", qPrintable(table), qPrintable(error));
        return false;
    }
    QStringList marks;
    for (qsizetype n = 0; n < bare->columns.size(); ++n)
        marks << QStringLiteral("?");
    bare->insert = QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (%3)")
                       .arg(copy, bare->columns.join(QStringLiteral("\", \"")), marks.join(QStringLiteral(", ")));
    return true;
}

// One row of a copied table: the values given by column name, every other column a plain value
// of its type. Written by the ledger's own road, its statement prepared once.
bool insertBare(accounting::LedgerStore &store, const BareTable &table, const QVariantMap &given)
{
    QVariantList values;
    for (qsizetype n = 0; n < table.columns.size(); ++n) {
        const QString &column = table.columns.at(n);
        values << (given.contains(column) ? given.value(column)
                   : table.types.at(n).startsWith(QLatin1String("INTEGER")) ? QVariant(1)
                                                                           : QVariant(QStringLiteral("value")));
    }
    QString error;
    if (store.run(table.insert, values, error))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

// The copies of the invoice's header, line and schedule tables.
struct InvoiceTables
{
    BareTable headers, lines, schedules;
};

bool copyInvoiceTables(accounting::LedgerStore &store, InvoiceTables *tables)
{
    return copyLedgerTable(store, QStringLiteral("AR0032"), &tables->headers)
           && copyLedgerTable(store, QStringLiteral("AR0033"), &tables->lines)
           && copyLedgerTable(store, QStringLiteral("AR0034"), &tables->schedules);
}

// The rows the export writes, inserted bare into the copies of the ledger's tables, and the stamps.
bool bareInserts(accounting::LedgerStore &store, const InvoiceTables &tables, data::Connection &c, int rents,
                 qint32 batchId)
{
    const auto &[headers, lines, schedules] = tables;
    accounting::WriteTransaction ledger(store);
    data::Transaction guard(c);
    for (int i = 1; i <= rents; ++i) {
        const QVariantMap entry = {{QStringLiteral("CNTBTCH"), 1}, {QStringLiteral("CNTITEM"), i}};
        QVariantMap header = entry;
        header.insert(QStringLiteral("IDCUST"), tenantNumber(i));
        header.insert(QStringLiteral("IDINVC"), QString(tenantNumber(i) + QStringLiteral("-0326")));
        bool ok = insertBare(store, headers, header);
        for (int line = 1; ok && line <= 1 + i % 3; ++line) {
            QVariantMap row = entry;
            row.insert(QStringLiteral("CNTLINE"), line);
            row.insert(QStringLiteral("AMTEXTN"), qlonglong(250000));
            row.insert(QStringLiteral("IDACCTREV"), QStringLiteral("4000-100"));
            ok = insertBare(store, lines, row);
        }
        QVariantMap schedule = entry;
        schedule.insert(QStringLiteral("DATEDUE"), QStringLiteral("2026-03-31"));
        if (!ok || !insertBare(store, schedules, schedule))
            return false;
    }
    return bareStamps(c, QStringLiteral("Rents"), rents, batchId) && ledger.commit() && guard.commit();
}

// One new-money payment of each rent, paying it whole.
bool fillPayments(data::Connection &c, int rents)
{
    data::Transaction guard(c);
    const QVariant april(QDate(2026, 4, 1));
    for (int i = 1; i <= rents; ++i) {
        if (!run(c, QStringLiteral("INSERT INTO [Payments] ([ID], [Tenant_ID], [Unit_ID], [TransType], [PaymentNum], [PayDate], "
                                   "[Amount], [APBatch_ID]) SELECT ?, [Tenant_ID], [Unit_ID], 0, ?, ?, [Amount], 0 FROM [Rents] "
                                   "WHERE [ID] = ?;"),
                 {i, QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')), april, i})
            || !run(c, QStringLiteral("INSERT INTO [PaymentDetails] ([Payments_ID], [Rents_ID], [AMOUNT]) "
                                      "SELECT ?, [ID], [Amount] FROM [Rents] WHERE [ID] = ?;"), {i, i}))
            return false;
    }
    return guard.commit();
}

// The copies of the receipt's header and applied-line tables.
struct ReceiptTables
{
    BareTable headers, applied;
};

bool copyReceiptTables(accounting::LedgerStore &store, ReceiptTables *tables)
{
    return copyLedgerTable(store, QStringLiteral("AR0042"), &tables->headers)
           && copyLedgerTable(store, QStringLiteral("AR0044"), &tables->applied);
}

bool bareReceipts(accounting::LedgerStore &store, const ReceiptTables &tables, data::Connection &c, int payments,
                  qint32 batchId)
{
    const auto &[headers, applied] = tables;
    accounting::WriteTransaction ledger(store);
    data::Transaction guard(c);
    for (int i = 1; i <= payments; ++i) {
        const QVariantMap header = {{QStringLiteral("CODEPYMTYP"), QStringLiteral("CA")}, {QStringLiteral("CNTBTCH"), 2},
                                    {QStringLiteral("CNTITEM"), i}, {QStringLiteral("IDCUST"), tenantNumber(i)},
                                    {QStringLiteral("IDRMIT"), QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'))}};
        const QVariantMap line = {{QStringLiteral("CODEPAYM"), QStringLiteral("CA")}, {QStringLiteral("CNTBTCH"), 2},
                                  {QStringLiteral("CNTITEM"), i}, {QStringLiteral("CNTLINE"), 1},
                                  {QStringLiteral("IDINVC"), QString(tenantNumber(i) + QStringLiteral("-0326"))},
                                  {QStringLiteral("AMTPAYM"), qlonglong(7500000)}, {QStringLiteral("IDCUST"), tenantNumber(i)}};
        if (!insertBare(store, headers, header) || !insertBare(store, applied, line))
            return false;
    }
    return bareStamps(c, QStringLiteral("Payments"), payments, batchId) && ledger.commit() && guard.commit();
}

// One timed export of the context's family into its session's ledger: the milliseconds, or -1
// (said why) when a row did not go. `batchId` gets the register row of the last batch.
qint64 timedExport(const ExportContext &context, data::Connection &c, ScriptedDialogs &dialogs, int rows,
                   BenchNetwork &network, bool delayed, qint32 &batchId, QString &cost)
{
    ExportList list;
    if (!list.load(context.kind, c, context.options, {}))
        return -1;
    list.selectAll(true);
    BatchState batch;
    QVector<BatchState> batches;
    network.setDelayed(delayed);
    ProxyMeter meter(network.proxy());
    QElapsedTimer timer;
    timer.start();
    const bool exported = isInvoiceFamily(context.kind) ? Export_Invoices(context, list, batch, {})
                                                        : Export_Receipts(context, list, batch, batches);
    const qint64 ms = timer.elapsed();
    cost = network.costOf(meter, rows);
    network.setDelayed(false);
    int done = 0;
    for (int r = 0; r < list.count(); ++r)
        done += list.status(r) == RowStatus::Exported ? 1 : 0;
    if (!exported || done != rows || dialogs.count() != 0) {
        std::fprintf(stderr, "export: %d of %d exported, %d boxes%s\n", done, rows, int(dialogs.count()),
                     dialogs.count() ? qPrintable(QStringLiteral(": ") + dialogs.last().text) : "");
        return -1;
    }
    batchId = batch.batchId;
    return ms;
}

// The rents reach the ledger as posted documents, untimed, so payments can be applied to them.
bool postRents(ExportContext context, data::Connection &c, ScriptedDialogs &dialogs, int rents, BenchNetwork &network)
{
    context.kind = ExportKind::Rents;
    context.options.batchPost = 1;
    qint32 batchId = 0;
    QString cost;
    return run(c, QStringLiteral("UPDATE [Rents] SET [APBatch_ID] = 0;"))
           && timedExport(context, c, dialogs, rents, network, false, batchId, cost) >= 0;
}

ExportContext receiptContext(ExportContext context)
{
    context.kind = ExportKind::Payments;
    context.options.accrual = true;
    context.options.receiptBatch = 0;
    context.options.receiptPost = 0;
    context.options.receiptMulti = 0;
    context.options.receiptBank = QStringLiteral("OPER");
    return context;
}

QList<accounting::CustomerInfo> customersOf(int rents)
{
    QList<accounting::CustomerInfo> customers;
    for (int i = 1; i <= rents; ++i) {
        accounting::CustomerInfo info;
        info.number = tenantNumber(i);
        info.name = QStringLiteral("Pat Tenant");
        info.group = QStringLiteral("RES");
        info.accountSet = QStringLiteral("TENANT");
        info.terms = QStringLiteral("NET30");
        info.taxGroup = QStringLiteral("RESIDENT");
        info.taxClasses = {2};
        customers << info;
    }
    return customers;
}

// The same export again into a fresh ledger company, on a second connection to the company
// that crosses the relay's delay: what an office waits for on its network.
int acrossTheNetwork(ExportContext context, data::Connection &remote, ScriptedDialogs &dialogs, int rents,
                     BenchNetwork &network, bool receipts)
{
    if (!network.proxy())
        return 0;
    network.setDelayed(false);
    AccountingTestCompany company(QStringLiteral("BENCHN"));
    if (!remote.isOpen() || !company.isValid() || !company.setup().addCustomers(customersOf(rents))) {
        std::fprintf(stderr, "no second ledger or no connection through the relay: %s\n", qPrintable(company.error()));
        return 1;
    }
    auto session = company.signOn();
    context.session = session.get();
    context.connection = &remote;
    const QString table = receipts ? QStringLiteral("Payments") : QStringLiteral("Rents");
    if ((receipts && !postRents(context, remote, dialogs, rents, network))
        || !run(remote, QStringLiteral("UPDATE [%1] SET [APBatch_ID] = 0;").arg(table)))
        return 1;
    if (receipts)
        context = receiptContext(context);
    qint32 batchId = 0;
    QString cost;
    const qint64 ms = timedExport(context, remote, dialogs, rents, network, true, batchId, cost);
    if (ms < 0)
        return 1;
    std::printf("%d %s across %s: export %lld ms (goal <= %d ms; %s)%s\n", rents, receipts ? "payments" : "rents",
                qPrintable(network.describe()), ms, rents, qPrintable(machineLoad()), qPrintable(cost));
    return 0;
}

// Both files' logs written back before a timed leg, so that neither leg pays for the log the
// other (or the untimed set-up) left behind.
bool settle(data::Connection &c, accounting::LedgerStore &ledger)
{
    QString error;
    const bool company = c.backend() != data::Backend::SQLite || run(c, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
    if (company && ledger.run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {}, error))
        return true;
    std::fprintf(stderr, "no checkpoint: %s\n", qPrintable(error));
    return false;
}

// The export timed beside the bare writes of the same rows (`bare`, given the batch's register
// row), both on the connection that reaches the company direct, then across the network.
int besideBare(const ExportContext &context, data::Connection &c, data::Connection &remote, ScriptedDialogs &dialogs,
               int rows, BenchNetwork &network, const QString &backend, const std::function<bool(qint32)> &bare)
{
    const bool receipts = !isInvoiceFamily(context.kind);
    qint32 batchId = 0;
    QString cost;
    if (!settle(c, context.session->store()))
        return 1;
    const qint64 exportMs = timedExport(context, c, dialogs, rows, network, false, batchId, cost);
    if (exportMs < 0
        || !run(c, QStringLiteral("UPDATE [%1] SET [APBatch_ID] = 0;").arg(receipts ? QStringLiteral("Payments")
                                                                                     : QStringLiteral("Rents")))
        || !settle(c, context.session->store()))
        return 1;
    QElapsedTimer timer;
    timer.start();
    if (!bare(batchId))
        return 1;
    const qint64 bareMs = timer.elapsed();
    std::printf("%d %s on %s (direct): %s %lld ms, bare inserts %lld ms, ratio %.2f (goal <= 3; %s)\n", rows,
                receipts ? "payments" : "rents", qPrintable(backend), receipts ? "receipt export" : "export", exportMs,
                bareMs, bareMs > 0 ? double(exportMs) / double(bareMs) : 0.0, qPrintable(machineLoad()));
    ExportContext rents = context;
    rents.kind = ExportKind::Rents;
    return acrossTheNetwork(rents, remote, dialogs, rows, network, receipts);
}

int receiptBench(ExportContext context, data::Connection &c, data::Connection &remote, accounting::xapiSession &session,
                 ScriptedDialogs &dialogs, int rents, const QString &backend, BenchNetwork &network)
{
    // The bare leg's tables are made before anything is timed.
    ReceiptTables tables;
    if (!postRents(context, c, dialogs, rents, network) || !fillPayments(c, rents)
        || !copyReceiptTables(session.store(), &tables))
        return 1;
    return besideBare(receiptContext(context), c, remote, dialogs, rents, network, backend,
                      [&](qint32 batchId) { return bareReceipts(session.store(), tables, c, rents, batchId); });
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestEnvironment environment;
    const int rents = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const QString backend = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("sqlite");
    // The company is opened before the relay is put in place, so its connection reaches the
    // server direct; the export across the network gets a second connection through the relay.
    TestDatabase db(backend);
    AccountingTestCompany company(QStringLiteral("BENCH"));
    if (!db.isValid() || !company.isValid()) {
        std::fprintf(stderr, "no database or ledger: %s %s\n", qPrintable(db.problem()), qPrintable(company.error()));
        return 1;
    }
    data::Connection &c = db.connection();
    if (!fill(c, rents) || !company.setup().addCustomers(customersOf(rents))) {
        std::fprintf(stderr, "the company could not be filled: %s\n", qPrintable(company.setup().error()));
        return 1;
    }
    // A server is also timed across an office network of 1 ms each way, unless told otherwise.
    if (backend == QLatin1String("postgresql") && !qEnvironmentVariableIsSet("TENMORA_BENCH_DELAY_MS"))
        qputenv("TENMORA_BENCH_DELAY_MS", "1");
    BenchNetwork network;
    network.setDelayed(false);
    if (!network.problem().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(network.problem()));
        return 1;
    }
    data::Connection remote;
    if (network.proxy() && !remote.open(network.relayed(db.connectionString()))) {
        std::fprintf(stderr, "no connection through the relay: %s\n",
                     qPrintable(remote.errors().isEmpty() ? QString() : remote.errors().item(0).description));
        return 1;
    }
    auto session = company.signOn();
    ScriptedDialogs dialogs;
    ExportContext context;
    context.session = session.get();
    context.connection = &c;
    context.options.batch = 0;
    context.options.batchPost = 0;
    context.options.batchDuplicate = 1;
    context.options.usePropertyAccounts = true;
    context.options.rentRevenueClass = 0;
    context.login = QStringLiteral("BENCH");
    context.kind = ExportKind::Rents;
    if (argc > 3 && QString::fromLocal8Bit(argv[3]) == QLatin1String("receipts"))
        return receiptBench(context, c, remote, *session, dialogs, rents, backend, network);

    InvoiceTables tables;
    if (!copyInvoiceTables(session->store(), &tables))
        return 1;
    return besideBare(context, c, remote, dialogs, rents, network, backend,
                      [&](qint32 batchId) { return bareInserts(session->store(), tables, c, rents, batchId); });
}
