#pragma once

#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

// A throw-away company for a benchmark: private settings, a fresh SQLite company database
// filled through a bare connection to the same file, then analysed. The bare connection
// stays open for the bare reads the program's figures are set beside.
class BenchCompany
{
public:
    BenchCompany(const QString &bareName, const std::function<bool(QSqlDatabase &)> &fill);
    ~BenchCompany();
    BenchCompany(const BenchCompany &) = delete;
    BenchCompany &operator=(const BenchCompany &) = delete;

    // Empty when the company is ready; else what went wrong.
    QString problem() const { return m_problem; }
    data::Connection &connection() { return m_fixture.connection(); }
    QSqlDatabase &bare() { return m_bare; }

private:
    TestEnvironment m_environment;
    TestDatabase m_fixture;
    QString m_bareName;
    QSqlDatabase m_bare;
    QString m_problem;
};

double median(QVector<double> values);

// Runs one statement of a benchmark's set-up; false, with the statement and the error on
// stderr, when it failed.
bool runStatement(data::Connection &c, const QString &sql, const QVariantList &values = {});
