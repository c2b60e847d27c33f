// The rent roll of a company with 10,000 tenancies (a year of rents each) through the report
// library: the time from the call to the first preview page drawn (goal 0.5 s; at most 1.5x the
// procedure's own query alone), and the report written as PDF per row (goal 0.3 ms). Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_rent_roll [tenancies [sqlite|postgresql]]

#include "bench/support/ReportBench.h"
#include "bench/support/FirstPage.h"
#include "bench/support/LetHomes.h"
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

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    ReportBench bench(QStringLiteral("bench-rent-roll"), [=](QSqlDatabase &db) { return fillLetHomes(db, n); },
                      backendArgument(argc, argv, 2));
    ScriptedDialogs dialogs;
    if (!bench.problem().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(bench.problem()));
        return 1;
    }
    const QString layout = ReportBench::reports(TENMORA_SOURCE).filePath(QStringLiteral("Rent Roll.rpt"));

    std::printf("tenancies: %d on %s\n", n, qPrintable(bench.where()));
    const ReportBench::Query query{"rptRentRollUnit", [](data::Command &query) {
                                       query.appendInteger(QStringLiteral("PID"), 0);
                                       query.appendText(QStringLiteral("Year"), QStringLiteral("2025"), 4);
                                   }};
    // The call covers the query, dataset, layout and window, then the first page drawn.
    ReportBench::Figures figures;
    const bool ok = bench.measure(
        "rent roll", [&] { modPrint::Print_RentRollReport(layout, 0, QStringLiteral("2025"), 0, true, false); }, dialogs,
        query, &figures);
    if (ok && bench.where() == QLatin1String("sqlite"))
        std::printf("  query alone: %.1f ms (goal 250 ms on SQLite; %s)\n", figures.query, qPrintable(machineLoad()));
    if (ok && figures.bare > 0)
        std::printf("  query alone / bare: %.2fx (the data layer's road)\n", figures.query / figures.bare);
    return ok ? 0 : 1;
}
