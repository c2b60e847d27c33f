// The rent roll of a company with 10,000 tenancies (a year of rents each) through the report
// library: the time from the call to the first preview page drawn (goal 0.5 s), and the
// report written as PDF per row (goal 0.3 ms), beside the procedure's own query. Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_rent_roll [tenancies [sqlite|postgresql]]

#include "bench/support/ReportBench.h"
#include "bench/support/FirstPage.h"
#include "bench/support/MachineLoad.h"
#include "platform/data/Command.h"
#include "platform/reportengine/ReportDocument.h"
#include "report/core/Pipeline.h"
#include "report/core/frmViewer.h"
#include "report/core/modGlobal.h"
#include "report/printing/RentReports.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {

bool fill(QSqlDatabase &db, int tenancies)
{
    if (!db.transaction())
        return false;
    const int perProperty = 250;
    QSqlQuery property(db), unit(db), person(db), appl(db), tenant(db), tenancy(db), rent(db);
    property.prepare(QStringLiteral("INSERT INTO \"Property\" (\"ID\", \"Number\", \"Name\") VALUES (?, ?, ?)"));
    unit.prepare(QStringLiteral("INSERT INTO \"Unit\" (\"ID\", \"Property_ID\", \"UnitNumber\", \"UOrder\") VALUES (?, ?, ?, ?)"));
    person.prepare(QStringLiteral("INSERT INTO \"Contact\" (\"ID\", \"LastName\", \"FirstName\", \"Phone1\") VALUES (?, ?, ?, ?)"));
    appl.prepare(QStringLiteral("INSERT INTO \"Applicant\" (\"ID\", \"AppNumber\", \"Contact_ID\") VALUES (?, ?, ?)"));
    tenant.prepare(QStringLiteral("INSERT INTO \"Tenant\" (\"ID\", \"TenantNumber\") VALUES (?, ?)"));
    tenancy.prepare(QStringLiteral("INSERT INTO \"TenantUnit\" (\"Tenant_ID\", \"Unit_ID\", \"Applicant_ID\", \"Status\", \"Rent\") "
                                   "VALUES (?, ?, ?, 0, ?)"));
    rent.prepare(QStringLiteral("INSERT INTO \"Rents\" (\"Tenant_ID\", \"Unit_ID\", \"RentNum\", \"RentDate\", \"Amount\") "
                                "VALUES (?, ?, ?, ?, ?)"));
    auto exec = [](QSqlQuery &query, const QVariantList &values) {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (query.exec())
            return true;
        std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        return false;
    };
    for (int p = 1; p <= (tenancies + perProperty - 1) / perProperty; ++p) {
        if (!exec(property, {p, QStringLiteral("P%1").arg(p, 4, 10, QLatin1Char('0')), QStringLiteral("Court %1").arg(p)}))
            return false;
    }
    for (int i = 1; i <= tenancies; ++i) {
        const QString number = QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0'));
        const qlonglong amount = 7500000 + (i % 97) * 10000;
        if (!exec(unit, {i, (i - 1) / perProperty + 1, QString::number(100 + (i - 1) % perProperty), (i - 1) % perProperty})
            || !exec(person, {i, QStringLiteral("Tenant %1").arg(i), QStringLiteral("Pat"), QStringLiteral("(519) 555-0101")})
            || !exec(appl, {i, QStringLiteral("A%1").arg(i), i}) || !exec(tenant, {i, number})
            || !exec(tenancy, {i, i, i, amount}))
            return false;
        for (int m = 1; m <= 12; ++m) {
            const QString rentNumber = number + QStringLiteral("-%1").arg(m, 2, 10, QLatin1Char('0')) + QStringLiteral("25");
            if (!exec(rent, {i, i, rentNumber,
                             QStringLiteral("2025-%1-01 00:00:00").arg(m, 2, 10, QLatin1Char('0')), amount}))
                return false;
        }
    }
    return db.commit();
}

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    ReportBench bench(QStringLiteral("bench-rent-roll"), [=](QSqlDatabase &db) { return fill(db, n); },
                      backendArgument(argc, argv, 2));
    ScriptedDialogs dialogs;
    if (!bench.problem().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(bench.problem()));
        return 1;
    }
    const QString layout = ReportBench::reports(TENMORA_SOURCE).filePath(QStringLiteral("Rent Roll.rpt"));

    std::printf("tenancies: %d on %s\n", n, qPrintable(bench.where()));
    const double queryMs = bench.queryAlone("rptRentRollUnit", [](data::Command &query) {
        query.appendInteger(QStringLiteral("PID"), 0);
        query.appendText(QStringLiteral("Year"), QStringLiteral("2025"), 4);
    });
    if (bench.where() == QLatin1String("sqlite"))
        std::printf("  query alone: %.1f ms (goal 250 ms on SQLite; %s)\n", queryMs, qPrintable(machineLoad()));
    const double bareMs = bench.bareStatement("rptRentRollUnit", {{QStringLiteral("PID"), 0}, {QStringLiteral("Year"), QStringLiteral("2025")}});
    if (bareMs > 0)
        std::printf("  query alone / bare statement: %.2fx (the data layer's road)\n", queryMs / bareMs);
    // The call covers the query, dataset, layout and window, then the first page drawn.
    const bool ok = ReportBench::measure(
        "rent roll", [&] { modPrint::Print_RentRollReport(layout, 0, QStringLiteral("2025"), 0, true, false); }, dialogs,
        queryMs);
    return ok ? 0 : 1;
}
