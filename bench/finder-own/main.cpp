// Times the own-data finder over a large company: 100,000 tenancies (tenants,
// applicants, contacts, units) and their lists' first and last pages, against the bare
// SQL query that returns the same page. The finder's figure includes counting the
// result (the scroll range needs it) and turning the rows into grid cells; the goal is
// at most 1.5 times the bare query and under 50 ms. Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_finder_own [rows] [page rows]

#include "finder/own-data/FinderKinds.h"
#include "finder/own-data/FinderQuery.h"
#include "finder/own-data/FinderRows.h"
#include "finder/own-data/FinderState.h"
#include "finder/own-data/frmVUVorevu.h"
#include "bench/support/BenchCompany.h"
#include "bench/support/MachineLoad.h"
#include "platform/data/Dialect.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <functional>

using namespace finder;

namespace {

// Rounds per measurement; the fastest one is kept.
const int Rounds = 7;

// Year first and fixed width, so dates held as text sort in date order.
QString iso(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd 00:00:00")); }

// Reports the failure here, so fill only has to pass false upwards.
bool exec(QSqlQuery &q)
{
    if (q.exec())
        return true;
    std::fprintf(stderr, "insert failed: %s\n", qPrintable(q.lastError().text()));
    return false;
}

// One transaction, one prepared statement per table.
bool fill(QSqlDatabase &db, int rows)
{
    // Every failed insert in the loops returns before the commit at the end, so a half-filled
    // company is never committed.
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    // The address statement below names city 1 outright, so this row goes in first.
    q.exec(QStringLiteral("INSERT INTO \"City\" (\"ID\", \"Code\", \"Name\") VALUES (1, 'TOR', 'Toronto')"));
    // One property for each 500 rows: 100,000 rows give 200. The minimum of one keeps small runs
    // from dividing by zero where units are dealt out to properties.
    const int properties = qMax(1, rows / 500);
    q.prepare(QStringLiteral("INSERT INTO \"Property\" (\"ID\", \"Number\", \"Name\", \"Active\") VALUES (?, ?, ?, 1)"));
    for (int p = 1; p <= properties; ++p) {
        q.bindValue(0, p);
        q.bindValue(1, QStringLiteral("P%1").arg(p, 4, 10, QLatin1Char('0')));
        q.bindValue(2, QStringLiteral("Court %1").arg(p));
        if (!exec(q))
            return false;
    }
    // Six names with suffixes 0 to 96 give 582 different last names, repeating in that cycle.
    // Smith1 falls on i = 486, 1068 and so on, which is 171 contacts in 100,000.
    const QStringList last{QStringLiteral("Smith"), QStringLiteral("Nguyen"), QStringLiteral("Okafor"),
                           QStringLiteral("Garcia"), QStringLiteral("O'Neil"), QStringLiteral("Tremblay")};
    // One query object for each table, so every statement stays prepared through the whole loop.
    QSqlQuery address(db), contact(db), applicant(db), unit(db), tenant(db), tenancy(db);
    address.prepare(QStringLiteral("INSERT INTO \"Address\" (\"ID\", \"Street1\", \"City_ID\") VALUES (?, ?, 1)"));
    contact.prepare(QStringLiteral("INSERT INTO \"Contact\" (\"ID\", \"LastName\", \"FirstName\", \"Phone1\", \"Address_ID\") "
                                   "VALUES (?, ?, ?, ?, ?)"));
    applicant.prepare(QStringLiteral("INSERT INTO \"Applicant\" (\"ID\", \"AppNumber\", \"Contact_ID\", \"Status\", \"AppDate\") "
                                     "VALUES (?, ?, ?, ?, ?)"));
    unit.prepare(QStringLiteral("INSERT INTO \"Unit\" (\"ID\", \"Property_ID\", \"UnitNumber\", \"Status\") VALUES (?, ?, ?, 1)"));
    tenant.prepare(QStringLiteral("INSERT INTO \"Tenant\" (\"ID\", \"TenantNumber\") VALUES (?, ?)"));
    tenancy.prepare(QStringLiteral("INSERT INTO \"TenantUnit\" (\"ID\", \"Tenant_ID\", \"Unit_ID\", \"Applicant_ID\", \"Status\", "
                                   "\"TenDate\") VALUES (?, ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= rows; ++i) {
        // Numbers are not in insertion order, so the lists really are sorted.
        const int key = (i * 7919) % rows + 1;
        address.bindValue(0, i);
        address.bindValue(1, QStringLiteral("%1 MAIN ST").arg(i));
        contact.bindValue(0, i);
        contact.bindValue(1, QString(last.at(i % last.size()) + QString::number(i % 97)));
        contact.bindValue(2, QStringLiteral("First%1").arg(i));
        contact.bindValue(3, QStringLiteral("555%1").arg(i, 7, 10, QLatin1Char('0')));
        contact.bindValue(4, i);
        applicant.bindValue(0, i);
        // With 100,000 rows, i = 1 gets number 7920 and i = 2 gets 15839. Since 7919 is prime,
        // each number comes up exactly once unless rows is a multiple of 7919.
        applicant.bindValue(1, QStringLiteral("A%1").arg(key, 7, 10, QLatin1Char('0')));
        applicant.bindValue(2, i);
        applicant.bindValue(3, i % 5);
        applicant.bindValue(4, iso(QDate(2020, 1, 1).addDays(i % 2000)));
        unit.bindValue(0, i);
        // Deals the units out in turn: with 200 properties, unit 200 goes to property 200 and unit
        // 201 to property 1 again.
        unit.bindValue(1, (i - 1) % properties + 1);
        unit.bindValue(2, QStringLiteral("U%1").arg(i));
        tenant.bindValue(0, i);
        tenant.bindValue(1, QStringLiteral("T%1").arg(key, 7, 10, QLatin1Char('0')));
        tenancy.bindValue(0, i);
        tenancy.bindValue(1, i);
        tenancy.bindValue(2, i);
        tenancy.bindValue(3, i);
        // Every twentieth tenancy gets status 1. The count that main expects of the tenant dialog
        // rests on this share, so change both together.
        tenancy.bindValue(4, i % 20 == 0 ? 1 : 0);
        tenancy.bindValue(5, iso(QDate(2021, 1, 1).addDays(i % 1500)));
        // The order matters where foreign keys are enforced: an address precedes its contact, a
        // contact its applicant, and the tenancy comes last because it refers to the unit, tenant
        // and applicant.
        for (QSqlQuery *q2 : {&address, &contact, &applicant, &unit, &tenant, &tenancy})
            if (!exec(*q2))
                return false;
    }
    return db.commit();
}

// Takes the fastest round rather than the mean, so a disturbance in one round does not count. One
// failed round gives -1 for the whole measurement, which callers must test before using the
// figure.
qint64 best(const std::function<bool()> &step)
{
    qint64 fastest = -1;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        if (!step())
            return -1;
        const qint64 t = timer.nsecsElapsed();
        fastest = fastest < 0 ? t : qMin(fastest, t);
    }
    return fastest;
}

// The finder's road to the first page: the statement, the page, its cells. The count
// for the scroll range follows once the page is shown.
bool finderFirstPage(data::Connection &c, int kind, const Criteria &criteria, int pageRows, FinderResult *result)
{
    // The opened statement stays in the caller's result, and main later takes the page SQL and the
    // row count from it.
    FormVariables form;
    form.findWhat = kind;
    data::Recordset rows;
    if (!result->open(c, buildStatement(kind, form, criteria)) || !result->page(c, 1, pageRows + 1, &rows))
        return false;
    // Adding up the cells gives the conversion a result to check: a page with no rows yields 0 and
    // counts as a failure.
    int cells = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        cells += static_cast<int>(gridRow(kind, rows, CompanyOptions()).cells.size());
    return cells > 0;
}

// Moving the scroll bar to its end: the last page of a counted result and its cells.
bool finderLastPage(data::Connection &c, int kind, const FinderResult &result, int pageRows)
{
    // The caller must have run count on the result, since the last page is worked out from this
    // number.
    const int n = result.recordCount();
    // Full pages before the last one. For 95,000 rows at 20 a page this is 4749, so reading starts
    // at row 94,981. An exact multiple still leaves a full last page: 40 rows give 1 and a start
    // at row 21.
    const int pages = n > pageRows ? (n + pageRows - 1) / pageRows - 1 : 0;
    data::Recordset rows;
    if (!result.page(c, pageRows * pages + 1, pageRows + 1, &rows))
        return false;
    int cells = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        cells += static_cast<int>(gridRow(kind, rows, CompanyOptions()).cells.size());
    return cells > 0;
}

// A page statement on the bare driver connection, every value read.
bool barePage(QSqlDatabase &db, data::Backend backend, const QString &sql, const QVariantList &params)
{
    QSqlQuery q(db);
    // Rows are read once from front to back, so the driver need not keep those already passed.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return false;
    // Values are bound by position, so params must follow the order of the placeholders in the
    // statement.
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, data::dialect::bindValue(params.at(i), backend));
    if (!q.exec())
        return false;
    // Every value is read, as a page shown needs them.
    int rows = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int i = 0; i < columns; ++i)
            q.value(i);
        ++rows;
    }
    // An empty page counts as a failure, as it does on the finder's side.
    return rows > 0;
}

// Both times come in nanoseconds. A bare time of zero or below prints a ratio of 0.00 instead of
// dividing by it.
void report(const char *what, qint64 finder, qint64 bare)
{
    std::printf("%-44s finder %7.2f ms (goal 50 ms)   bare %7.2f ms   ratio %.2f (goal 1.5; %s)\n", what, finder / 1e6,
                bare / 1e6, bare > 0 ? double(finder) / double(bare) : 0.0, qPrintable(machineLoad()));
}

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int pageRows = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20;
    // The fill runs through this callback, and problem() is tested before either connection is
    // used.
    BenchCompany company(QStringLiteral("bench-finder-bare"), [rows](QSqlDatabase &db) { return fill(db, rows); });
    if (!company.problem().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(company.problem()));
        return 1;
    }
    QSqlDatabase &bare = company.bare();
    data::Connection &c = company.connection();
    std::printf("%d tenancies, tenants, applicants and contacts; %d rows a page\n", rows, pageRows);

    // The tenancies left with status 0: 100,000 less 5,000 gives 95,000. The dialog check at the
    // end compares against it.
    const int current = rows - rows / 20;
    const Criteria all;
    Criteria smith;
    smith.userSearch = true;
    smith.item = 1;
    smith.text = QStringLiteral("Smith1");

    struct Case
    {
        const char *name;
        int kind;
        Criteria criteria;
    };
    const QList<Case> cases{
        {"tenants", eFindTenant, all},
        {"tenants, last name \"Smith1\"", eFindTenant, smith},
        {"applicants", eFindApplicant, all},
    };
    // Any backend name other than sqlite is treated as PostgreSQL.
    const data::Backend backend = company.backend() == QLatin1String("sqlite") ? data::Backend::SQLite
                                                                                : data::Backend::PostgreSQL;
    for (const Case &k : cases) {
        // Shared by the steps of one case: the first-page rounds open it, then its SQL is read,
        // then it is counted, and only then can the last page be found.
        FinderResult result;
        FormVariables form;
        form.findWhat = k.kind;
        // Built again only for its parameters; the SQL that runs on the bare connection comes from
        // the result.
        const Statement statement = buildStatement(k.kind, form, k.criteria);
        QVariantList filterParams = statement.fromParams;
        // Parameters of the FROM part come first, then the conditions, then the order. Each bare
        // call below appends its row limit and offset after these.
        filterParams << statement.params << statement.orderParams;
        const qint64 first = best([&] { return finderFirstPage(c, k.kind, k.criteria, pageRows, &result); });
        // The bare leg runs the finder's own page statements as the server gets them, so it is
        // the floor of the same search and order, whatever either becomes.
        const QString asc = data::dialect::translate(result.pageSql(false), backend);
        const QString desc = data::dialect::translate(result.pageSql(true), backend);
        const qint64 bareFirst = best([&] { return barePage(bare, backend, asc, QVariantList(filterParams) << pageRows + 1 << 0); });
        // Each round counts a fresh copy, so no round can profit from a number the one before it
        // left in the result.
        const qint64 counting = best([&] { FinderResult r = result; return r.count(c); });
        result.count(c);
        const int n = result.recordCount();
        // The same sum as in finderLastPage but counted from 0, as an offset is: 95,000 rows at 20
        // a page give 94,980.
        const int lastStart = n > pageRows ? pageRows * ((n + pageRows - 1) / pageRows - 1) : 0;
        const qint64 last = best([&] { return finderLastPage(c, k.kind, result, pageRows); });
        // Reads the last page from the far end of the reversed order, so nothing is skipped:
        // 95,000 - 94,980 asks for 20 rows at offset 0.
        const qint64 bareLast = best([&] { return barePage(bare, backend, desc, QVariantList(filterParams) << n - lastStart << 0); });
        // The same page in forward order, where the server has to pass over all the rows before
        // it.
        const qint64 bareOffset = best([&] { return barePage(bare, backend, asc, QVariantList(filterParams) << pageRows + 1 << lastStart); });
        std::printf("%s: %d rows\n", k.name, n);
        // These two are the divisors of the ratios reported next, so the run stops without them.
        if (bareFirst < 0 || bareLast < 0) {
            std::fprintf(stderr, "the bare statement of %s failed\n", k.name);
            return 1;
        }
        report("  first page shown", first, bareFirst);
        report("  paging to the last page", last, bareLast);
        std::printf("  %-42s %7.2f ms\n", "counting for the scroll range", counting / 1e6);
        std::printf("  %-42s %7.2f ms\n", "bare last page by OFFSET, for comparison", bareOffset / 1e6);
    }

    // The whole dialog: load, lay out, count, first page into the grid.
    state().connection = &c;
    // Each round builds a new dialog, so construction is part of every timing.
    qint64 dialog = -1;
    for (int round = 0; round < Rounds; ++round) {
        FormVariables form;
        form.findWhat = eFindTenant;
        QElapsedTimer timer;
        timer.start();
        frmVUVorevu finder(form);
        finder.show();
        // Handles the events that show() left waiting, so their work falls inside the measured
        // time.
        QCoreApplication::processEvents();
        const qint64 t = timer.nsecsElapsed();
        // A dialog listing the wrong number of tenants ends the run, so its time is never
        // reported.
        if (finder.recordCount() != current)
            return 1;
        dialog = dialog < 0 ? t : qMin(dialog, t);
        // Closing saves the remembered choices; that is not part of showing.
        finder.reject();
    }
    std::printf("%-44s %7.2f ms\n", "tenant dialog: built, first page, scroll range", dialog / 1e6);
    return 0;
}
