// What the check of a SQLite company's pages costs when the company is opened: a company of
// 10,000 tenancies with a year of rents, payments and their allocations, opened through the
// data layer as the sign-on opens it, beside the quick check run alone on a bare connection.
// Run by hand:
//   bench_company_open [tenancies]

#include "bench/support/BenchCompany.h"
#include "bench/support/LetHomes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {

double medianOf(int runs, const std::function<double()> &once)
{
    QVector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms << once();
    return median(ms);
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    BenchCompany company(QStringLiteral("bench-company-open"), [=](QSqlDatabase &db) { return fillLetHomes(db, n, true); });
    if (!company.problem().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(company.problem()));
        return 1;
    }
    const QString dsn = company.connection().dataSourceName();
    const QString file = company.bare().databaseName();
    std::printf("tenancies: %d, company file %.1f MB\n", n, double(QFileInfo(file).size()) / (1024 * 1024));

    const double check = medianOf(5, [&] {
        QElapsedTimer clock;
        clock.start();
        QSqlQuery q(company.bare());
        q.exec(QStringLiteral("PRAGMA quick_check(1)"));
        q.next();
        return double(clock.nsecsElapsed()) / 1e6;
    });
    const double open = medianOf(5, [&] {
        QElapsedTimer clock;
        clock.start();
        data::Connection c;
        if (!c.open(dsn, QString(), QString()))
            std::fprintf(stderr, "open failed: %s\n", qPrintable(c.errors().isEmpty() ? QString() : c.errors().item(0).description));
        return double(clock.nsecsElapsed()) / 1e6;
    });
    std::printf("  quick check alone: %.1f ms (median of 5, file in the system's cache)\n", check);
    std::printf("  company opened through the data layer, check included: %.1f ms\n", open);
    return 0;
}
