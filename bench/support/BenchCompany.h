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
// connection to the same database, then analysed. A bare connection stays open for the bare
// reads the program's figures are set beside: on the program's own driver road (sqlite3, or
// Qt's ODBC driver on the company's data source), so a bare read is the floor of the same
// statement under the same constraints. On PostgreSQL a libpq connection stands beside it,
// for information only. The fill goes to the server direct, while the program and the bare
// reads go the way BenchNetwork says.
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
    // On PostgreSQL the same database on libpq, a road the program does not take; else invalid.
    QSqlDatabase &libpq() { return m_libpq; }

private:
    bool fillPostgres(const std::function<bool(QSqlDatabase &)> &fill);

    TestEnvironment m_environment;
    TestDatabase m_fixture;
    QString m_bareName;
    QSqlDatabase m_bare;
    QSqlDatabase m_libpq;
    QString m_problem;
};

double median(QVector<double> values);

// Which driver a bare PostgreSQL connection speaks: the program's own road (Qt's ODBC driver on
// the company's data source, with the program's options), the floor a bench's figures are set
// beside; or libpq, a road the program does not take, whose figure is shown for information.
// Both reach the server the way BenchNetwork says.
enum class BareDriver { ProgramOdbc, Libpq };

// A bare driver connection to a fixture's company, named `name`: the SQLite file under the
// program's own settings, or PostgreSQL by `driver`. Check isOpen().
QSqlDatabase openBare(const TestDatabase &fixture, const QString &name, BareDriver driver = BareDriver::ProgramOdbc);
// Closes a bare connection and lets go of its name, the statements kept for it first; nothing
// for an invalid one.
void closeBare(QSqlDatabase &db);

// The backend named by a bench's argument, "sqlite" when it is absent.
QString backendArgument(int argc, char *argv[], int index);

// Runs one statement of a benchmark's set-up; false, with the statement and the error on
// stderr, when it failed.
bool runStatement(data::Connection &c, const QString &sql, const QVariantList &values = {});
