/*
 * Puts a LatencyProxy between a bench and its PostgreSQL server by way of ODBC's own configuration
 * files. The constructor fills the host and ports kept at file scope, which the static accessors
 * hand out, then writes the private section and points ODBCSYSINI at it; the destructor puts the
 * variable back. A connection string that must cross the relay later goes through relayed, which
 * adds a new section to the user's file instead.
 */
#include "bench/support/BenchNetwork.h"

#include "platform/data/DataSource.h"

#include <QFile>

namespace {

QString g_host = QStringLiteral("127.0.0.1");
int g_serverPort = 0;
int g_benchPort = 0;

}

// The old value is taken before the body replaces it: the drivers file is found through it, and
// the destructor restores it.
BenchNetwork::BenchNetwork() : m_oldSysIni(qgetenv("ODBCSYSINI"))
{
    const QString dsn = qEnvironmentVariable("TENMORA_TEST_PG_DSN");
    const auto server = dsn.isEmpty() ? std::nullopt : data::findDataSource(dsn);
    if (!server)
        return;
    if (!server->attribute(QStringLiteral("Servername")).isEmpty())
        g_host = server->attribute(QStringLiteral("Servername"));
    g_serverPort = server->attribute(QStringLiteral("Port")).toInt();
    // Stands when no delay is asked for; the relay's port replaces it only once the private files
    // are written.
    g_benchPort = g_serverPort;
    const int delay = qEnvironmentVariableIntValue("TENMORA_BENCH_DELAY_MS");
    if (delay <= 0)
        return;
    m_proxy = std::make_unique<LatencyProxy>(quint16(g_serverPort), delay);
    if (m_proxy->port() == 0 || !m_dir.isValid()) {
        m_problem = QStringLiteral("the latency relay could not listen");
        return;
    }
    QFile drivers(QString::fromLocal8Bit(m_oldSysIni) + QStringLiteral("/odbcinst.ini"));
    // ODBCSYSINI moves odbcinst.ini as well as odbc.ini, so the driver definitions must come along
    // or a driver given by name would not be found.
    drivers.copy(m_dir.filePath(QStringLiteral("odbcinst.ini")));
    QFile ini(m_dir.filePath(QStringLiteral("odbc.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Text)) {
        m_problem = QStringLiteral("cannot write ") + ini.fileName();
        return;
    }
    ini.write(relaySection(dsn.toUtf8(), *server));
    ini.close();
    qputenv("ODBCSYSINI", m_dir.path().toLocal8Bit());
    g_benchPort = m_proxy->port();
}

BenchNetwork::~BenchNetwork()
{
    if (m_proxy)
        qputenv("ODBCSYSINI", m_oldSysIni);
}

// An odbc.ini section of that name for the data source, its port the relay's.
QByteArray BenchNetwork::relaySection(const QByteArray &name, const data::DataSource &source) const
{
    QByteArray text = "[" + name + "]\nDriver=" + source.driver.toUtf8() + "\n";
    for (auto it = source.attributes.constBegin(); it != source.attributes.constEnd(); ++it)
        if (it.key() != QLatin1String("port") && it.key() != QLatin1String("driver"))
            text += it.key().toUtf8() + "=" + it.value().toUtf8() + "\n";
    // The source's own port was left out above, so the relay's takes its place. Needs m_proxy,
    // which both callers have made sure of.
    return text + "Port=" + QByteArray::number(m_proxy->port()) + "\n";
}

QString BenchNetwork::describe() const
{
    return m_proxy ? QStringLiteral("%1 ms round trip").arg(2 * m_proxy->delayMs()) : QStringLiteral("direct");
}

QString BenchNetwork::relayed(const QString &connectionString)
{
    if (!m_proxy)
        return {};
    QStringList parts = connectionString.split(QLatin1Char(';'));
    // For DSN=Acme;UID=pat the first part yields Acme; only that part is replaced below, and the
    // rest is passed on as it was.
    const auto dsn = parts.isEmpty() ? std::nullopt : data::findDataSource(parts.first().section(QLatin1Char('='), 1));
    if (!dsn)
        return {};
    // The driver manager keeps the system file's place from its first connection, so the
    // section goes into the user file, under a new name each time: it also keeps what it read
    // of a data source by its name.
    static int serial = 0;
    const QByteArray name = "TenmoraRelayed" + QByteArray::number(++serial);
    QFile ini(qEnvironmentVariable("ODBCINI"));
    if (ini.fileName().isEmpty() || !ini.open(QIODevice::Append | QIODevice::Text))
        return {};
    ini.write("\n" + relaySection(name, *dsn));
    ini.close();
    parts.first() = QStringLiteral("DSN=") + QString::fromUtf8(name);
    return parts.join(QLatin1Char(';'));
}

QString BenchNetwork::costOf(const ProxyMeter &meter, int actions) const
{
    if (!m_proxy || actions <= 0)
        return {};
    const auto counts = meter.elapsed();
    // Seven statements over two actions print as 3.50, over one action as 7.
    return QStringLiteral(" (%1 statements, %2 round trips)")
        .arg(double(counts.statements) / actions, 0, 'f', actions > 1 ? 2 : 0)
        .arg(double(counts.roundTrips) / actions, 0, 'f', actions > 1 ? 2 : 0);
}

QString BenchNetwork::serverHost() { return g_host; }
int BenchNetwork::serverPort() { return g_serverPort; }
int BenchNetwork::benchPort() { return g_benchPort; }
