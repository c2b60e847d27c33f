#pragma once

#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

// A throw-away company for a benchmark: private settings, a fresh company database (SQLite,
// or PostgreSQL with the environment of scripts/start-test-postgres) filled through a bare
// connection to the same database, then analysed. The bare connection stays open for the bare
// reads the program's figures are set beside. On PostgreSQL the fill goes to the server
// direct, while the program and the bare reads go the way BenchNetwork says.
class BenchCompany
{
public:
    BenchCompany(const QString &bareName, const std::function<bool(QSqlDatabase &)> &fill,
                 const QString &backend = QStringLiteral("sqlite"));
    ~BenchCompany();
    BenchCompany(const BenchCompany &) = delete;
    BenchCompany &operator=(const BenchCompany &) = delete;

    // Empty when the company is ready; else what went wrong.
    QString problem() const { return m_problem; }
    data::Connection &connection() { return m_fixture.connection(); }
    QString backend() const { return m_fixture.backend(); }
    QSqlDatabase &bare() { return m_bare; }

private:
    bool fillPostgres(const std::function<bool(QSqlDatabase &)> &fill);

    TestEnvironment m_environment;
    TestDatabase m_fixture;
    QString m_bareName;
    QSqlDatabase m_bare;
    QString m_problem;
};

double median(QVector<double> values);

// Which driver a bare PostgreSQL connection speaks: libpq the way BenchNetwork says, or the
// program's own data source through ODBC, for benches that set the program's driver aside.
enum class BareDriver { Native, ProgramOdbc };

// A bare driver connection to a fixture's company, named `name`: the SQLite file under the
// program's own settings, or PostgreSQL by `driver`. Check isOpen().
QSqlDatabase openBare(const TestDatabase &fixture, const QString &name, BareDriver driver = BareDriver::Native);

// The backend named by a bench's argument, "sqlite" when it is absent.
QString backendArgument(int argc, char *argv[], int index);

// Runs one statement of a benchmark's set-up; false, with the statement and the error on
// stderr, when it failed.
bool runStatement(data::Connection &c, const QString &sql, const QVariantList &values = {});
