#include "bench/support/BenchCompany.h"

#include "platform/data/DataSource.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

BenchCompany::BenchCompany(const QString &bareName, const std::function<bool(QSqlDatabase &)> &fill) : m_bareName(bareName)
{
    if (!m_fixture.isValid()) {
        m_problem = m_fixture.problem();
        return;
    }
    const auto source = data::findDataSource(m_fixture.dsn());
    m_bare = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), bareName);
    m_bare.setDatabaseName(source->attribute(QStringLiteral("Database")));
    if (!m_bare.open() || !fill(m_bare)) {
        m_problem = QStringLiteral("could not fill the company: ") + m_bare.lastError().text();
        return;
    }
    QSqlQuery(m_bare).exec(QStringLiteral("ANALYZE"));
}

BenchCompany::~BenchCompany()
{
    m_bare.close();
    m_bare = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_bareName);
}

double median(QVector<double> values)
{
    if (values.isEmpty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

bool runStatement(data::Connection &c, const QString &sql, const QVariantList &values)
{
    if (c.execute(sql, values, nullptr))
        return true;
    std::fprintf(stderr, "%s\n%s\n", qPrintable(sql),
                 qPrintable(c.errors().isEmpty() ? QString() : c.errors().item(0).description));
    return false;
}
