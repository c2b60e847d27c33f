#include "bench/support/BenchNetwork.h"

#include "platform/data/DataSource.h"

#include <QFile>

namespace {

QString g_host = QStringLiteral("127.0.0.1");
int g_serverPort = 0;
int g_benchPort = 0;

}

BenchNetwork::BenchNetwork() : m_oldSysIni(qgetenv("ODBCSYSINI"))
{
    const QString dsn = qEnvironmentVariable("TENMORA_TEST_PG_DSN");
    const auto server = dsn.isEmpty() ? std::nullopt : data::findDataSource(dsn);
    if (!server)
        return;
    if (!server->attribute(QStringLiteral("Servername")).isEmpty())
        g_host = server->attribute(QStringLiteral("Servername"));
    g_serverPort = server->attribute(QStringLiteral("Port")).toInt();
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
    drivers.copy(m_dir.filePath(QStringLiteral("odbcinst.ini")));
    QFile ini(m_dir.filePath(QStringLiteral("odbc.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Text)) {
        m_problem = QStringLiteral("cannot write ") + ini.fileName();
        return;
    }
    QByteArray text = "[" + dsn.toUtf8() + "]\nDriver=" + server->driver.toUtf8() + "\n";
    for (auto it = server->attributes.constBegin(); it != server->attributes.constEnd(); ++it)
        if (it.key() != QLatin1String("port") && it.key() != QLatin1String("driver"))
            text += it.key().toUtf8() + "=" + it.value().toUtf8() + "\n";
    text += "Port=" + QByteArray::number(m_proxy->port()) + "\n";
    ini.write(text);
    ini.close();
    qputenv("ODBCSYSINI", m_dir.path().toLocal8Bit());
    g_benchPort = m_proxy->port();
}

BenchNetwork::~BenchNetwork()
{
    if (m_proxy)
        qputenv("ODBCSYSINI", m_oldSysIni);
}

QString BenchNetwork::describe() const
{
    return m_proxy ? QStringLiteral("%1 ms round trip").arg(2 * m_proxy->delayMs()) : QStringLiteral("direct");
}

QString BenchNetwork::costOf(const ProxyMeter &meter, int actions) const
{
    if (!m_proxy || actions <= 0)
        return {};
    const auto counts = meter.elapsed();
    return QStringLiteral(" (%1 statements, %2 round trips)")
        .arg(double(counts.statements) / actions, 0, 'f', actions > 1 ? 2 : 0)
        .arg(double(counts.roundTrips) / actions, 0, 'f', actions > 1 ? 2 : 0);
}

QString BenchNetwork::serverHost() { return g_host; }
int BenchNetwork::serverPort() { return g_serverPort; }
int BenchNetwork::benchPort() { return g_benchPort; }
