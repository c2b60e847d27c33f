// Proposed and prorated rents once the scales, the prorating table and a household are
// loaded: the offers screen asks for one per available unit, the rent run one per tenancy.
#include "program/rules/ProposedRent.h"
#include "common/ProratedRent.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

// Times two rent calculations on data built in memory, so no query is part of the figures. The
// scales, household and options are set up once before the clock starts; each call then changes
// just the market rent and the two programme flags. The prorating loop follows with its own table
// and a restarted clock. Both loops add their results into a total that is printed, so every
// call's result is used.
Currency units(qint64 value)
{
    return *Currency::fromUnits(value);
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int calls = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200000;

    RentScales scales;
    for (int size = 1; size <= 12; ++size) {
        scales.odsp.append({size, QString::number(size), units(300 + 40 * size), units(1000 + 250 * size)});
        scales.owSingle.append({100 + size, QString::number(size), units(310 + 40 * size), units(1000 + 250 * size)});
        scales.owOther.append({200 + size, QString::number(size), units(320 + 40 * size), units(1000 + 250 * size)});
    }
    scales.deductibles = {1, 3};
    Household household;
    household.applicant.rows = {{1, units(1800)}, {3, units(6000)}, {4, units(3000)}};
    household.members.append({2, 1, 2, PersonIncome{{{2, units(500)}}}});
    household.members.append({3, 2, 3, PersonIncome{{{1, units(1200)}}}});
    RentOptions options{5, units(500), units(100), units(75)};
    ProposedRentArgs args;
    args.referenceDate = QDate(2020, 3, 1);
    args.applicantMaritalStatus = 1;
    args.individuals = QStringLiteral("4");

    QTextStream out(stdout);
    QElapsedTimer timer;
    timer.start();
    qint64 total = 0;
    for (int i = 0; i < calls; ++i) {
        args.marketRent = units(700 + i % 900);
        // The flags take turns and are never both set: i = 0 is odsp, 1 is ow, 2 is neither.
        args.odsp = i % 3 == 0;
        args.ow = i % 3 == 1;
        total += computeProposedRent(args, household, scales, options, QDate(2026, 6, 1)).rent.raw();
    }
    const qint64 proposedNs = timer.nsecsElapsed();
    out << "proposed rent: " << calls << " calls, " << proposedNs / calls << " ns per call (sum " << total << ")\n";

    ProratedTable table;
    for (int day = 1; day <= 31; ++day) {
        for (int length = 28; length <= 31; ++length) {
            // Day 10 of a 30-day month gives 21/30 = 0.7 here and 10/30 = 0.33 below; both count
            // the day itself.
            table.setFactor(day, true, length, double(length - day + 1) / length);
            table.setFactor(day, false, length, double(day) / length);
        }
    }
    timer.restart();
    total = 0;
    const QDate start(2026, 1, 1);
    // The dates run from 2026 through late 2035, so leap and ordinary Februaries both occur.
    for (int i = 0; i < calls; ++i)
        total += proratedAmount(table, start.addDays(i % 3650), i % 2 == 0, units(650 + i % 500)).raw();
    const qint64 proratedNs = timer.nsecsElapsed();
    out << "prorated rent: " << calls << " calls, " << proratedNs / calls << " ns per call (sum " << total << ")\n";
    return 0;
}
