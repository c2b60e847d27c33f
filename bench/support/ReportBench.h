#pragma once

#include "bench/support/BareProcedure.h"
#include "bench/support/BareTables.h"
#include "bench/support/BenchCompany.h"
#include "bench/support/BenchNetwork.h"
#include "bench/support/FirstPage.h"
#include "bench/support/MachineLoad.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Command.h"
#include "platform/data/ConnectionPrivate.h"
#include "platform/data/Dialect.h"
#include "platform/data/Procedure.h"
#include "report/core/Pipeline.h"
#include "report/core/frmViewer.h"
#include "report/core/modGlobal.h"
#include "report/printing/RentLookups.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/ScriptedDialogs.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

// A throw-away company for a report benchmark, signed on to a ledger stand-in, with the report
// library pointed at both.
class ReportBench
{
public:
    ReportBench(const QString &bareName, const std::function<bool(QSqlDatabase &)> &fill,
                const QString &backend = QStringLiteral("sqlite"))
        : m_company(bareName, fill, backend)
    {
        if (!m_company.problem().isEmpty() || !m_ledger.isValid()) {
            m_problem = m_company.problem() + QLatin1Char(' ') + m_ledger.error();
            return;
        }
        m_session = m_ledger.signOn();
        modReport::m_cnnDatabase = &m_company.connection();
        modReport::m_objSession = m_session.get();
    }

    // The statements the floor kept on the program's connection go before the connection does.
    ~ReportBench() { bare::forgetStatements(programDriver()); }
    ReportBench(const ReportBench &) = delete;
    ReportBench &operator=(const ReportBench &) = delete;

    // Empty when ready; else what went wrong.
    QString problem() const { return m_problem; }
    data::Connection &connection() { return m_company.connection(); }
    // "sqlite", or "postgresql, direct" and the like.
    QString where() const
    {
        const QString backend = m_company.backend();
        return backend == QLatin1String("sqlite") ? backend : backend + QStringLiteral(", ") + m_network.describe();
    }

    // The shipped layouts, from the source tree the benchmark was built from.
    static QDir reports(const char *sourceDir)
    {
        return QDir(QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR", QString::fromUtf8(sourceDir))).filePath(QStringLiteral("Reports")));
    }

    // The report's own procedure with its parameters: the query its first page is set beside.
    struct Query
    {
        const char *procedure = nullptr;
        std::function<void(data::Command &)> parameters;
    };

    // One run of the procedure alone, read the way the report reads it (its one road for a
    // report's rows): its time in ms.
    double queryOnce(const Query &query)
    {
        data::Recordset rows;
        QElapsedTimer t;
        t.start();
        data::Command command(connection());
        command.setProcedure(QString::fromLatin1(query.procedure));
        query.parameters(command);
        if (!modPrint::Open_Source(command, &rows, QStringLiteral("bench")))
            std::fprintf(stderr, "%s failed\n", query.procedure);
        return t.nsecsElapsed() / 1e6;
    }

    // One run of the procedure's statements straight on the driver under the program's
    // settings, every value read: the floor of the report's read. Its time in ms, or -1. It runs
    // on the program's own driver connection, beside the data layer: a second connection would
    // meet a page cache of its own (SQLite) or a server process of its own (PostgreSQL), warm or
    // cold apart from the program's, and the floor would time another connection, not less work.
    // On libpq, a road the program does not take: shown for information only.
    double bareOnce(const Query &query, BareDriver driver = BareDriver::ProgramOdbc)
    {
        data::Command command(connection());
        query.parameters(command);
        return bareOnce(QString::fromLatin1(query.procedure), bare::parameterValues(command), driver);
    }
    double bareOnce(const QString &procedure, const QVariantMap &values, BareDriver driver = BareDriver::ProgramOdbc)
    {
        const data::Backend backend = m_company.backend() == QLatin1String("sqlite") ? data::Backend::SQLite
                                                                                      : data::Backend::PostgreSQL;
        int rows = 0;
        return bare::runProcedure(driver == BareDriver::Libpq ? m_company.libpq() : programDriver(), backend,
                                  procedure, values, true, &rows);
    }
    // True when the bench has a libpq connection beside its bare one (on PostgreSQL).
    bool hasLibpq() { return m_company.libpq().isOpen(); }

    // What a report run measured: its query alone, bare and through the road, and its first
    // page, medians in ms.
    struct Figures
    {
        double query = 0;       // through the program's road
        double bare = 0;        // the same statements straight on the driver: the floor
        double firstPage = 0;
        double libpq = 0;       // the same statements on libpq, for information (PostgreSQL)
    };

    // A report run: the call with its preview and the first page, then the report as PDF. Beside
    // it the report's own query alone, through the program's road and bare, all legs warmed
    // alike: one unmeasured run of each, then runs in turns (each leg first in its turn), each
    // started after everything the run before left was freed; the median of each, and the first
    // page as a multiple of the bare query, the floor of its read.
    bool measure(const char *name, const std::function<void()> &call, ScriptedDialogs &dialogs, const Query &query,
                 Figures *figures = nullptr, int runs = 5)
    {
        QVector<double> firstPages, queries, bares, libpqs;
        auto firstPage = [&] {
            QElapsedTimer t;
            t.start();
            call();
            const auto &doc = modReport::ModuleReport(modReport::Module::Print);
            if (!doc || dialogs.count() > 0)
                return -1.0;
            paintFirstPage(*doc);
            return t.nsecsElapsed() / 1e6;
        };
        enum Leg { QueryLeg, BareLeg, PageLeg };
        for (int run = 0; run <= runs; ++run) {
            // Each leg goes first in turn.
            QVector<Leg> legs{QueryLeg, BareLeg, PageLeg};
            std::rotate(legs.begin(), legs.begin() + run % 3, legs.end());
            double queryMs = 0, bareMs = 0, pageMs = 0;
            for (const Leg leg : legs) {
                forgetReports();
                if (leg == QueryLeg)
                    queryMs = queryOnce(query);
                else if (leg == BareLeg && (bareMs = bareOnce(query)) < 0)
                    return false;
                else if (leg == PageLeg && (pageMs = firstPage()) < 0) {
                    std::fprintf(stderr, "%s did not open\n", name);
                    return false;
                }
            }
            if (run > 0) {
                firstPages.append(pageMs);
                queries.append(queryMs);
                bares.append(bareMs);
            }
        }
        // The libpq figure after the rounds, apart: what a leg frees changes what the next one
        // pays, and the legs the goal is judged by follow each other as they always have.
        for (int run = 0; hasLibpq() && run <= runs; ++run) {
            forgetReports();
            const double libpqMs = bareOnce(query, BareDriver::Libpq);
            if (libpqMs < 0)
                return false;
            if (run > 0)
                libpqs.append(libpqMs);
        }
        const Figures measured{median(queries), median(bares), median(firstPages), median(libpqs)};
        if (figures)
            *figures = measured;
        std::printf("query %s alone: %.1f ms (median of %d after one unmeasured, in turns with the first page; %.1f-%.1f)\n",
                    query.procedure, measured.query, runs, *std::min_element(queries.begin(), queries.end()),
                    *std::max_element(queries.begin(), queries.end()));
        // The report once more, whole, as PDF.
        forgetReports();
        call();
        const auto &doc = modReport::ModuleReport(modReport::Module::Print);
        if (!doc) {
            std::fprintf(stderr, "%s did not open\n", name);
            return false;
        }
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        reportengine::EngineError error;
        QElapsedTimer t;
        t.start();
        doc->exportTo(reportengine::Format::Pdf, pdf, error);
        const double toPdf = t.nsecsElapsed() / 1e6;
        std::printf("%s: %d rows, %d pages\n", name, doc->rowCount(), doc->pageCount());
        const QString load = machineLoad();
        std::printf("  call to first preview page: %.1f ms (median of %d; goal 500 ms; %s)\n", measured.firstPage, runs,
                    qPrintable(load));
        std::printf("  query alone, bare:          %.1f ms (median of %d, in turns; %s)\n", measured.bare, runs,
                    hasLibpq() ? "Qt's ODBC driver on the program's data source, the program's road"
                               : "the program's driver");
        if (hasLibpq())
            std::printf("  query alone on libpq:       %.1f ms (information only: a road the program does not take)\n",
                        measured.libpq);
        // A floor is never above what it is the floor of.
        if (measured.bare > measured.query)
            std::printf("  the bare query is slower than the program's own read (%.1f ms): no floor\n", measured.query);
        std::printf("  first page / bare query:    %.2fx (goal 1.5x; %s)\n", measured.firstPage / measured.bare,
                    qPrintable(load));
        std::printf("  report to PDF:              %.1f ms, %.4f ms per row (goal 0.3; %s)\n", toPdf,
                    toPdf / qMax(1, doc->rowCount()), qPrintable(machineLoad()));
        forgetReports();
        return true;
    }

    // The previews and the report the last run left, let go.
    static void forgetReports()
    {
        for (const auto &w : modReport::Preview_Windows())
            delete w.data();
        modReport::ModuleReport(modReport::Module::Print).reset();
    }

private:
    QSqlDatabase &programDriver() { return connection().d_ptr()->db; }

    BenchNetwork m_network; // first: it must stand before any database is opened
    BenchCompany m_company;
    AccountingTestCompany m_ledger;
    std::unique_ptr<accounting::xapiSession> m_session;
    QString m_problem;
};
