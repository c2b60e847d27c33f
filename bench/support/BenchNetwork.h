#pragma once

#include "bench/support/LatencyProxy.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace data {
struct DataSource;
}

// Where a PostgreSQL bench reaches its server. With TENMORA_BENCH_DELAY_MS set to a one-way
// delay in milliseconds, the server's data source (TENMORA_TEST_PG_DSN) is copied into a
// private odbc.ini whose port is a LatencyProxy in front of the server, so everything the
// bench does through the data layer crosses a slow network; set-up fills go direct. Without
// it, or on SQLite, nothing changes. Construct it first in main, before any database that
// should cross the relay.
class BenchNetwork
{
public:
    BenchNetwork();
    ~BenchNetwork();
    BenchNetwork(const BenchNetwork &) = delete;
    BenchNetwork &operator=(const BenchNetwork &) = delete;

    // Empty when ready; else why the relay could not be put in place.
    QString problem() const { return m_problem; }
    const LatencyProxy *proxy() const { return m_proxy.get(); }
    // For a fill through the program's own connection, which should not pay the delay.
    void setDelayed(bool delayed)
    {
        if (m_proxy)
            m_proxy->setDelayed(delayed);
    }
    // "direct", or "2 ms round trip" and the like, for the bench's first line.
    QString describe() const;
    // The connection string of a company data source opened before the relay was put in place
    // (so reached direct), made to reach the same database through the relay: for a bench that
    // times one connection direct and another across the network. Empty without a relay.
    QString relayed(const QString &connectionString);
    // " (s statements, r round trips)" for what an action cost, or nothing without a relay.
    QString costOf(const ProxyMeter &meter, int actions = 1) const;

    // The server as the original data source names it, for fills that should not pay the delay,
    // and the port the bench's own bare reads use (the relay's, when there is one).
    static QString serverHost();
    static int serverPort();
    static int benchPort();

private:
    QByteArray relaySection(const QByteArray &name, const data::DataSource &source) const;

    std::unique_ptr<LatencyProxy> m_proxy;
    QTemporaryDir m_dir;
    QByteArray m_oldSysIni;
    QString m_problem;
};
