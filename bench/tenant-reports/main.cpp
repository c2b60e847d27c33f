// The tenant list and the arrears report of a company with 10,000 tenancies (three rents each,
// one of them part paid) through the report library: the time from the call to the first
// preview page drawn (goal 0.5 s; at most 1.5x the report's query alone) and the report written
// as PDF per row (goal 0.3 ms). Given several sizes, one company each, it also shows how the
// arrears report's first page grows from the first to the last (goal: no more than 6x from
// 10,000 to 50,000 tenancies, as its query grows). Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_tenant_reports [tenancies[,tenancies...] [sqlite|postgresql]]

#include "bench/support/ReportBench.h"
#include "bench/support/FirstPage.h"
#include "platform/reportengine/ReportDocument.h"
#include "report/core/Pipeline.h"
#include "report/core/frmViewer.h"
#include "report/core/modGlobal.h"
#include "report/printing/TenantReports.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

namespace {

bool fill(QSqlDatabase &db, int tenancies)
{
    if (!db.transaction())
        return false;
    // Each statement is prepared once: a company of 50,000 tenancies is filled in reasonable time.
    QHash<QString, QSqlQuery> prepared;
    auto run = [&](const QString &sql, const QVariantList &values) {
        auto known = prepared.find(sql);
        if (known == prepared.end()) {
            known = prepared.insert(sql, QSqlQuery(db));
            known->prepare(sql);
        }
        QSqlQuery &q = *known;
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (q.exec())
            return true;
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        return false;
    };
    const int perProperty = 250;
    for (int p = 1; p <= (tenancies + perProperty - 1) / perProperty; ++p)
        if (!run(QStringLiteral("INSERT INTO \"Property\" (\"ID\", \"Number\", \"Name\") VALUES (?, ?, ?)"),
                 {p, QStringLiteral("P%1").arg(p), QStringLiteral("Court %1").arg(p)}))
            return false;
    for (int i = 1; i <= tenancies; ++i) {
        const QString number = QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0'));
        if (!run(QStringLiteral("INSERT INTO \"Unit\" (\"ID\", \"Property_ID\", \"UnitNumber\") VALUES (?, ?, ?)"),
                 {i, (i - 1) / perProperty + 1, QString::number(100 + (i - 1) % perProperty)})
            || !run(QStringLiteral("INSERT INTO \"Contact\" (\"ID\", \"LastName\", \"FirstName\", \"Phone1\") VALUES (?, ?, 'Pat', ?)"),
                    {i, QStringLiteral("Tenant %1").arg(i), QStringLiteral("(519) 555-0101")})
            || !run(QStringLiteral("INSERT INTO \"Applicant\" (\"ID\", \"AppNumber\", \"Contact_ID\") VALUES (?, ?, ?)"),
                    {i, QStringLiteral("A%1").arg(i), i})
            || !run(QStringLiteral("INSERT INTO \"Tenant\" (\"ID\", \"TenantNumber\") VALUES (?, ?)"), {i, number})
            || !run(QStringLiteral("INSERT INTO \"TenantUnit\" (\"Tenant_ID\", \"Unit_ID\", \"Applicant_ID\", \"Status\", "
                                   "\"StartDate\") VALUES (?, ?, ?, ?, '2020-01-01 00:00:00')"),
                    {i, i, i, i % 5}))
            return false;
        for (int m = 1; m <= 3; ++m)
            if (!run(QStringLiteral("INSERT INTO \"Rents\" (\"ID\", \"Tenant_ID\", \"Unit_ID\", \"RentNum\", \"RentDate\", \"Amount\") "
                                    "VALUES (?, ?, ?, ?, ?, 8000000)"),
                     {(i - 1) * 3 + m, i, i, QString(number + QStringLiteral("-0%1").arg(m)),
                      QStringLiteral("2025-0%1-01 00:00:00").arg(m)}))
                return false;
        if (!run(QStringLiteral("INSERT INTO \"Payments\" (\"ID\", \"Tenant_ID\", \"Unit_ID\", \"PaymentNum\", \"PayDate\", \"Amount\") "
                                "VALUES (?, ?, ?, ?, '2025-03-05 00:00:00', 3000000)"),
                 {i, i, i, QString(QStringLiteral("P-") + number)})
            || !run(QStringLiteral("INSERT INTO \"PaymentDetails\" (\"Payments_ID\", \"Rents_ID\", \"AMOUNT\") VALUES (?, ?, 3000000)"),
                    {i, (i - 1) * 3 + 1}))
            return false;
    }
    return db.commit();
}

// The tenant list and the arrears report of one company; the arrears figures are kept.
bool measure(int n, const QString &backend, ReportBench::Figures *arrears)
{
    ReportBench bench(QStringLiteral("bench-tenant-reports"), [=](QSqlDatabase &db) { return fill(db, n); }, backend);
    ScriptedDialogs dialogs;
    if (!bench.problem().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(bench.problem()));
        return false;
    }
    const QDir reports = ReportBench::reports(TENMORA_SOURCE);
    std::printf("tenancies: %d on %s\n", n, qPrintable(bench.where()));
    const QDate asOf(2025, 3, 31);
    const ReportBench::Query list{"rptTenantListName",
                                  [](data::Command &query) { query.appendInteger(QStringLiteral("Status"), 0); }};
    const ReportBench::Query owed{"rptArrearsBoth",
                                  [=](data::Command &query) { query.appendDate(QStringLiteral("AsOf"), asOf); }};
    const bool ok = bench.measure("tenant list by last name",
                                  [&] { modPrint::Print_TenantList(reports.filePath(QStringLiteral("Tenant List.rpt")), 0, 1, true, false); },
                                  dialogs, list)
        && bench.measure("arrears, all tenants, rents and charges",
                         [&] {
                             modPrint::Print_Arrears(reports.filePath(QStringLiteral("Arrears.rpt")), 0, 0, 0, 0, asOf,
                                                     true, false);
                         },
                         dialogs, owed, arrears);
    if (ok && arrears->bare > 0)
        std::printf("  query alone / bare: %.2fx (the data layer's road)\n", arrears->query / arrears->bare);
    return ok;
}

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QList<int> sizes;
    for (const QString &n : QString::fromLocal8Bit(argc > 1 ? argv[1] : "10000").split(QLatin1Char(','), Qt::SkipEmptyParts))
        sizes.append(n.toInt());
    const QString backend = backendArgument(argc, argv, 2);
    QList<ReportBench::Figures> arrears;
    for (const int n : sizes) {
        ReportBench::Figures figures;
        if (!measure(n, backend, &figures))
            return 1;
        arrears.append(figures);
    }
    if (sizes.size() > 1)
        std::printf("arrears report first page growth %d -> %d tenancies: %.2fx (goal <= 6x; its query alone %.2fx; %s)\n",
                    sizes.first(), sizes.last(), arrears.last().firstPage / arrears.first().firstPage,
                    arrears.last().query / arrears.first().query, qPrintable(machineLoad()));
    return 0;
}
