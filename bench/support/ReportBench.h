#pragma once

#include "bench/support/BenchCompany.h"
#include "platform/accounting/xapiSession.h"
#include "report/core/modGlobal.h"
#include "tests/support/AccountingTestCompany.h"

#include <QDir>
#include <memory>

// A throw-away company for a report benchmark, signed on to a ledger stand-in, with the report
// library pointed at both.
class ReportBench
{
public:
    ReportBench(const QString &bareName, const std::function<bool(QSqlDatabase &)> &fill) : m_company(bareName, fill)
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

    // The shipped layouts, from the source tree the benchmark was built from.
    static QDir reports(const char *sourceDir)
    {
        return QDir(QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR", QString::fromUtf8(sourceDir))).filePath(QStringLiteral("Reports")));
    }

private:
    BenchCompany m_company;
    AccountingTestCompany m_ledger;
    std::unique_ptr<accounting::xapiSession> m_session;
    QString m_problem;
};
