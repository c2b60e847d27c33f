// Times the Offers screen over a large company: 100,000 applicants and 100,000 units in 1,000
// properties. Opening the screen (the wait list and the first applicant's units) should take
// under 0.5 s, moving to the next applicant under 50 ms, beside the bare matching query.
// Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_offers [applicants] [units] [sqlite|postgresql]

#include "bench/support/BenchCompany.h"
#include "bench/support/BenchNetwork.h"
#include "bench/support/MachineLoad.h"
#include "program/applicants/OfferScreenRules.h"
#include "program/applicants/frmOffer.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {

// An odd count, so the sorted times of a series have one middle value: the fourth of seven.
const int Rounds = 7;
// Used both to count the properties and to assign units to them, so a unit total that is a
// multiple of this fills every property exactly.
const int UnitsPerProperty = 100;

// Executes a query whose values are already bound and prints the driver's message on failure, so
// fill can simply return false.
bool run(QSqlQuery &query)
{
    if (query.exec())
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
    return false;
}

// Writes all rows in one transaction, and any failed step returns before the commit. IDs are set
// by hand from 1 upwards, which lets later rows compute the IDs they refer to instead of querying
// for them.
bool fill(QSqlDatabase &db, int applicants, int units)
{
    if (!db.transaction())
        return false;
    QSqlQuery option(db);
    // IDs 1 to 10 in both tables match the range of the "% 10 + 1" references below. The second
    // arg fills all three %2 markers, giving for example 3, 'C3' and 'Name 3'.
    for (const char *table : {"Municipality", "UnitType"})
        for (int i = 1; i <= 10; ++i)
            if (!option.exec(QStringLiteral("INSERT INTO \"%1\" (\"ID\", \"Code\", \"Name\", \"Active\") VALUES (%2, 'C%2', 'Name %2', 1)")
                                 .arg(QLatin1String(table)).arg(i)))
                return false;
    // At least one property, even for fewer than 100 units; the applicants' loop takes remainders
    // by this number, so it must not be zero.
    const int properties = qMax(1, units / UnitsPerProperty);
    QSqlQuery property(db), unit(db), contact(db), applicant(db);
    property.prepare(QStringLiteral("INSERT INTO \"Property\" (\"ID\", \"Number\", \"Name\", \"Municipality_ID\", \"Active\") "
                                    "VALUES (?, ?, ?, ?, 1)"));
    unit.prepare(QStringLiteral("INSERT INTO \"Unit\" (\"ID\", \"UnitNumber\", \"Property_ID\", \"Status\", \"UOrder\", "
                                "\"UnitType_ID\", \"Rent\", \"Floor\", \"DateAvail\") VALUES (?, ?, ?, ?, ?, ?, 9000000, ?, NULL)"));
    for (int p = 1; p <= properties; ++p) {
        property.bindValue(0, p);
        property.bindValue(1, QStringLiteral("P%1").arg(p, 5, 10, QLatin1Char('0')));
        property.bindValue(2, QStringLiteral("Property %1").arg(p));
        property.bindValue(3, p % 10 + 1);
        if (!run(property))
            return false;
    }
    for (int u = 1; u <= units; ++u) {
        unit.bindValue(0, u);
        // Numbers run from 100 to 199 and start again in each property: unit 100 gets 199, unit
        // 101 gets 100.
        unit.bindValue(1, QString::number(100 + (u - 1) % UnitsPerProperty));
        // Subtracting 1 first keeps unit 100 in property 1 (99 / 100 + 1), while unit 101 opens
        // property 2.
        unit.bindValue(2, (u - 1) / UnitsPerProperty + 1);
        // Every third unit gets status 1, so of 100,000 units 33,333 have it and the rest have 0.
        unit.bindValue(3, u % 3 == 0 ? 1 : 0);
        unit.bindValue(4, u);
        unit.bindValue(5, u % 10 + 1);
        unit.bindValue(6, u % 4);
        if (!run(unit))
            return false;
    }
    contact.prepare(QStringLiteral("INSERT INTO \"Contact\" (\"ID\", \"LastName\", \"FirstName\", \"MiddleName\") VALUES (?, ?, ?, '')"));
    // All applicants share one date and time, so these columns cannot tell them apart; number,
    // status, wanted properties and priority vary by row.
    applicant.prepare(QStringLiteral("INSERT INTO \"Applicant\" (\"ID\", \"AppNumber\", \"Contact_ID\", \"AppDate\", \"AppTime\", "
                                     "\"Status\", \"MarketRent\", \"WL_Municipality\", \"WL_Property\", \"WL_UnitType\", "
                                     "\"WL_Priority\", \"WL_MoveIn\") VALUES (?, ?, ?, '2026-03-02 00:00:00', "
                                     "'1899-12-30 10:30:00', ?, 1, '0', ?, '0', ?, '2026-09-01 00:00:00')"));
    // With 1,000 properties, applicant 1 wants "2,8": 1 % 1000 + 1 and 7 % 1000 + 1.
    for (int i = 1; i <= applicants; ++i) {
        contact.bindValue(0, i);
        contact.bindValue(1, QStringLiteral("Lee"));
        contact.bindValue(2, QStringLiteral("Person %1").arg(i));
        applicant.bindValue(0, i);
        applicant.bindValue(1, QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')));
        applicant.bindValue(2, i);
        applicant.bindValue(3, i % 10 == 0 ? 1 : 0);
        // Each applicant wants two properties.
        applicant.bindValue(4, QStringLiteral("%1,%2").arg(i % properties + 1).arg((i * 7) % properties + 1));
        applicant.bindValue(5, i % 3);
        // The contact goes in first because the applicant row refers to it; if that insert fails,
        // the applicant's is not attempted.
        if (!run(contact) || !run(applicant))
            return false;
    }
    return db.commit();
}

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Text that is not a number becomes 0 here, not the default.
    const int applicants = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int units = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100000;
    BenchNetwork network;
    BenchCompany company(QStringLiteral("bench-offers-bare"),
                         [=](QSqlDatabase &db) { return fill(db, applicants, units); }, backendArgument(argc, argv, 3));
    if (!company.problem().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(company.problem()));
        return 1;
    }
    data::Connection &c = company.connection();
    ScriptedDialogs dialogs;
    applicants::OfferContext context;
    // The context only points to the connection, so the company must outlive every screen built
    // from it.
    context.connection = &c;
    context.login = QStringLiteral("BENCH");
    context.offerDays = 14;
    std::printf("%d applicants, %d units on %s, %s\n", applicants, units, qPrintable(company.backend()),
                qPrintable(network.describe()));
    // Overwritten each round, so the printed costs belong to the last round while the times are
    // medians over all rounds.
    QString openCost, nextCost;

    QVector<double> open, next, bareQuery, waitList;
    int listed = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        ProxyMeter meter(network.proxy());
        auto *screen = new applicants::frmOffer(context);
        screen->show();
        screen->Form_Activate();
        // Handles pending events before the clock is read, so work the screen has queued counts
        // towards the opening time.
        QApplication::processEvents();
        open.append(timer.nsecsElapsed() / 1e6);
        openCost = network.costOf(meter);
        // An empty list would make the times meaningless, so the run stops instead of reporting
        // them.
        if (screen->applicantRows().isEmpty() || screen->unitRows().isEmpty()) {
            std::fprintf(stderr, "the first applicant's units were not listed\n");
            return 1;
        }

        timer.restart();
        meter.restart();
        // Rows count from 0, so this moves to the second applicant.
        screen->chooseApplicant(1);
        QApplication::processEvents();
        next.append(timer.nsecsElapsed() / 1e6);
        nextCost = network.costOf(meter);
        listed = static_cast<int>(screen->unitRows().size());
        if (screen->chosenApplicant() != 1 || listed == 0) {
            std::fprintf(stderr, "the next applicant's units were not listed\n");
            return 1;
        }

        timer.restart();
        QVector<applicants::OfferApplicant> rows;
        applicants::readOfferApplicants(c, QDate::currentDate(), nullptr, applicants::OfferApplicantModel::PageRows, &rows);
        waitList.append(timer.nsecsElapsed() / 1e6);

        timer.restart();
        QVector<applicants::MatchedUnit> matched;
        // Uses the criteria of the same applicant chosen above, so this time can be set against
        // the screen's time for moving to that applicant.
        applicants::matchUnits(c, applicants::criteriaOf(screen->applicantRows()[1]), true, &matched);
        bareQuery.append(timer.nsecsElapsed() / 1e6);
        // Deleted only after its rows have supplied the criteria, and after the last reading, so
        // teardown is not timed. The next round opens a new screen.
        delete screen;
    }
    std::printf("open (wait list and first applicant's units): median %.1f ms (goal 500 ms; %s)%s\n", median(open), qPrintable(machineLoad()), qPrintable(openCost));
    std::printf("next applicant (%d units listed):            median %.1f ms (goal 50 ms; %s)%s\n", listed, median(next), qPrintable(machineLoad()), qPrintable(nextCost));
    std::printf("bare matching query for that applicant:       median %.2f ms\n", median(bareQuery));
    std::printf("reading its first page alone:                 median %.1f ms\n", median(waitList));
    // The goals are only printed; missing one does not change the exit code.
    return 0;
}
