#pragma once

#include <QtGlobal>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A relay on 127.0.0.1 in front of a PostgreSQL server that holds every chunk for a fixed
// delay in each direction, as an office network would, so a bench shows what a statement
// costs across a LAN. It also counts what the clients ask of the server: statements (simple
// queries and executes of the wire protocol) and round trips (each time a client speaks again
// after the server has answered).
class LatencyProxy
{
public:
    struct Counts
    {
        qint64 statements = 0;
        qint64 roundTrips = 0;
    };

    LatencyProxy(quint16 serverPort, int oneWayDelayMs);
    ~LatencyProxy();
    LatencyProxy(const LatencyProxy &) = delete;
    LatencyProxy &operator=(const LatencyProxy &) = delete;

    // 0 when the relay could not listen.
    quint16 port() const { return m_port; }
    int delayMs() const { return m_delayMs; }
    // Off while a bench fills its company through the program's own connection.
    void setDelayed(bool delayed) { m_delayed = delayed; }
    Counts counts() const { return {m_statements.load(), m_roundTrips.load()}; }

private:
    struct Link;
    void acceptLoop();
    void serve(int client);

    quint16 m_serverPort;
    int m_delayMs;
    quint16 m_port = 0;
    int m_listener = -1;
    std::atomic<bool> m_delayed{true};
    std::atomic<bool> m_stopping{false};
    std::atomic<qint64> m_statements{0};
    std::atomic<qint64> m_roundTrips{0};
    std::thread m_acceptor;
    std::mutex m_linksLock;
    std::vector<std::shared_ptr<Link>> m_links;
};

// The counts an action cost: a snapshot before it, the difference after.
class ProxyMeter
{
public:
    explicit ProxyMeter(const LatencyProxy *proxy) : m_proxy(proxy) { restart(); }
    void restart()
    {
        if (m_proxy)
            m_start = m_proxy->counts();
    }
    LatencyProxy::Counts elapsed() const
    {
        if (!m_proxy)
            return {};
        const auto now = m_proxy->counts();
        return {now.statements - m_start.statements, now.roundTrips - m_start.roundTrips};
    }

private:
    const LatencyProxy *m_proxy;
    LatencyProxy::Counts m_start;
};
