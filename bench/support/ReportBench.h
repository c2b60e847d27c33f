#pragma once

#include "bench/support/BenchCompany.h"
#include "bench/support/BenchNetwork.h"
#include "bench/support/FirstPage.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Command.h"
#include "platform/data/Dialect.h"
#include "platform/data/Procedure.h"
#include "report/core/Pipeline.h"
#include "report/core/frmViewer.h"
#include "report/core/modGlobal.h"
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
    // compared against. Timed warm, as the report meets it: once unmeasured, then the median
    // of several runs.
    double queryAlone(const char *procedure, const std::function<void(data::Command &)> &parameters, int runs = 5)
    {
        QVector<double> times;
        for (int run = 0; run <= runs; ++run) {
            QElapsedTimer t;
            t.start();
            data::Command query(connection());
            query.setProcedure(QString::fromLatin1(procedure));
            parameters(query);
            data::Recordset rows;
            if (!query.execute(&rows))
                std::fprintf(stderr, "%s failed\n", procedure);
            if (run > 0)
                times.append(t.nsecsElapsed() / 1e6);
        }
        const double ms = median(times);
        std::printf("query %s alone: %.1f ms (warm, median of %d; %.1f-%.1f)\n", procedure, ms, runs,
                    *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()));
        return ms;
    }

    // The same procedure's result statement through the bare driver connection (libpq on
    // PostgreSQL, sqlite3 on SQLite), every value read, warm, median of several runs: what the
    // data layer's own road to the server costs is the query alone beside this.
    double bareStatement(const char *procedure, const QVariantMap &values, int runs = 5)
    {
        QString why;
        const auto found = data::Procedure::find(QString::fromLatin1(procedure), &why);
        if (!found || found->resultStatement < 0)
            return 0;
        const data::Backend backend = m_company.backend() == QLatin1String("sqlite") ? data::Backend::SQLite
                                                                                      : data::Backend::PostgreSQL;
        QStringList names;
        const QString sql = data::dialect::translate(found->statements.at(found->resultStatement).sql, backend, &names);
        QSqlQuery query(m_company.bare());
        query.setForwardOnly(true);
        query.prepare(sql);
        QVector<double> times;
        for (int run = 0; run <= runs; ++run) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < names.size(); ++i) {
                QVariant value = values.value(names.at(i));
                if (backend == data::Backend::SQLite)
                    value = data::dialect::bindValue(value, backend);
                query.bindValue(i, value);
            }
            if (!query.exec()) {
                std::fprintf(stderr, "bare %s failed: %s\n", procedure, qPrintable(query.lastError().text()));
                return 0;
            }
            const int width = query.record().count();
            while (query.next())
                for (int c = 0; c < width; ++c)
                    query.value(c);
            if (run > 0)
                times.append(t.nsecsElapsed() / 1e6);
        }
        const double ms = median(times);
        std::printf("bare statement of %s: %.1f ms (warm, median of %d)\n", procedure, ms, runs);
        return ms;
    }

    // A report run: the call with its preview and the first page, then the report as PDF.
    // The first page is the median of several runs, each after the one before, as the query
    // beside it; given the query's own time, it is also shown as a multiple of it.
    static bool measure(const char *name, const std::function<void()> &call, ScriptedDialogs &dialogs,
                        double queryMs = 0, int runs = 3)
    {
        QVector<double> firstPages;
        for (int run = 0; run < runs; ++run) {
            if (run > 0) {
                for (const auto &w : modReport::Preview_Windows())
                    delete w.data();
            }
            QElapsedTimer t;
            t.start();
            call();
            const auto &doc = modReport::ModuleReport(modReport::Module::Print);
            if (!doc || dialogs.count() > 0) {
                std::fprintf(stderr, "%s did not open\n", name);
                return false;
            }
            paintFirstPage(*doc);
            firstPages.append(t.nsecsElapsed() / 1e6);
        }
        const double firstPage = median(firstPages);
        const auto &doc = modReport::ModuleReport(modReport::Module::Print);
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        reportengine::EngineError error;
        QElapsedTimer t;
        t.start();
        doc->exportTo(reportengine::Format::Pdf, pdf, error);
        const double toPdf = t.nsecsElapsed() / 1e6;
        std::printf("%s: %d rows, %d pages\n", name, doc->rowCount(), doc->pageCount());
        std::printf("  call to first preview page: %.1f ms (median of %d; goal 500 ms)\n", firstPage, runs);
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
