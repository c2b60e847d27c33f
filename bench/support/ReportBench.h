#pragma once

#include "bench/support/BenchCompany.h"
#include "bench/support/BenchNetwork.h"
#include "bench/support/FirstPage.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Command.h"
#include "report/core/Pipeline.h"
#include "report/core/frmViewer.h"
#include "report/core/modGlobal.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/ScriptedDialogs.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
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

    // The report's own procedure alone, as the report runs it: the floor its first page is
    // compared against.
    double queryAlone(const char *procedure, const std::function<void(data::Command &)> &parameters)
    {
        QElapsedTimer t;
        t.start();
        data::Command query(connection());
        query.setProcedure(QString::fromLatin1(procedure));
        parameters(query);
        data::Recordset rows;
        if (!query.execute(&rows))
            std::fprintf(stderr, "%s failed\n", procedure);
        const double ms = t.nsecsElapsed() / 1e6;
        std::printf("query %s alone: %.1f ms\n", procedure, ms);
        return ms;
    }

    // One report run: the call with its preview and the first page, then the report as PDF.
    // Given the query's own time, the first page is also shown as a multiple of it.
    static bool measure(const char *name, const std::function<void()> &call, ScriptedDialogs &dialogs,
                        double queryMs = 0)
    {
        QElapsedTimer t;
        t.start();
        call();
        const auto &doc = modReport::ModuleReport(modReport::Module::Print);
        if (!doc || dialogs.count() > 0) {
            std::fprintf(stderr, "%s did not open\n", name);
            return false;
        }
        paintFirstPage(*doc);
        const double firstPage = t.nsecsElapsed() / 1e6;
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        reportengine::EngineError error;
        t.restart();
        doc->exportTo(reportengine::Format::Pdf, pdf, error);
        const double toPdf = t.nsecsElapsed() / 1e6;
        std::printf("%s: %d rows, %d pages\n", name, doc->rowCount(), doc->pageCount());
        std::printf("  call to first preview page: %.1f ms (goal 500 ms)\n", firstPage);
        if (queryMs > 0)
            std::printf("  first page / query alone:   %.2fx (goal 1.5x)\n", firstPage / queryMs);
        std::printf("  report to PDF:              %.1f ms, %.4f ms per row (goal 0.3)\n", toPdf,
                    toPdf / qMax(1, doc->rowCount()));
        for (const auto &w : modReport::Preview_Windows())
            delete w.data();
        return true;
    }

private:
    BenchNetwork m_network; // first: it must stand before any database is opened
    BenchCompany m_company;
    AccountingTestCompany m_ledger;
    std::unique_ptr<accounting::xapiSession> m_session;
    QString m_problem;
};
