// Times the Units screen over a large company: 100,000 units under 2,000 properties. The
// screen's open (tree of properties, a property's unit rows read when it expands, and the
// first unit shown) should take under 0.5 s; showing the next unit under 50 ms, beside a
// bare read of the same unit record. Jump To a unit number, which reads every unit row, is
// timed as well. Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_units [units] [units a property] [sqlite|postgresql]

#include "bench/support/BenchCompany.h"
#include "bench/support/BenchNetwork.h"
#include "bench/support/MachineLoad.h"
#include "program/properties/UnitStore.h"
#include "program/properties/frmUnit.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace {

const int Rounds = 7;

// Writes the properties and then the units that name them, all in one transaction that is
// committed only if every insert succeeded. IDs count from 1, so a unit's property follows from
// its number.
bool fill(QSqlDatabase &db, int units, int perProperty)
{
    if (!db.transaction())
        return false;
    QSqlQuery property(db), unit(db);
    property.prepare(QStringLiteral("INSERT INTO \"Property\" (\"ID\", \"Number\", \"Name\", \"Active\", \"Floors\") VALUES (?, ?, ?, 1, 4)"));
    unit.prepare(QStringLiteral("INSERT INTO \"Unit\" (\"ID\", \"Property_ID\", \"UnitNumber\", \"Status\", \"UOrder\", \"Rent\") "
                                "VALUES (?, ?, ?, ?, ?, 8500000)"));
    // Rounded down, but never below one: 120 units at 50 a property make 2 properties, and 30
    // units make 1.
    const int properties = qMax(1, units / perProperty);
    for (int p = 1; p <= properties; ++p) {
        property.bindValue(0, p);
        property.bindValue(1, QStringLiteral("P%1").arg(p, 5, 10, QLatin1Char('0')));
        property.bindValue(2, QStringLiteral("Court %1").arg(p));
        if (!property.exec())
            return false;
    }
    for (int i = 1; i <= units; ++i) {
        const int p = (i - 1) / perProperty + 1;
        unit.bindValue(0, i);
        // The units left over by that rounding go to the last property. With 120 units at 50 each,
        // units 101 to 120 compute property 3, which does not exist, and are put under property 2.
        unit.bindValue(1, qMin(p, properties));
        // Numbers restart in each property: at 50 units they run from A100 to A149. main jumps to
        // A148, the 49th unit, so a property needs at least 49 units for it to exist.
        unit.bindValue(2, QStringLiteral("A%1").arg(100 + (i - 1) % perProperty));
        unit.bindValue(3, i % 10 == 0 ? 5 : 0);
        unit.bindValue(4, (i - 1) % perProperty);
        if (!unit.exec()) {
            std::fprintf(stderr, "%s\n", qPrintable(unit.lastError().text()));
            return false;
        }
    }
    return db.commit();
}

}

// Each round opens a new screen on the first unit, moves to the second, reads that unit's record
// without the screen and then jumps to a unit by number. A step that shows the wrong thing ends
// the run with code 1 before any median is printed.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int units = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int perProperty = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 50;
    BenchNetwork network;
    BenchCompany company(QStringLiteral("bench-units-bare"), [=](QSqlDatabase &db) { return fill(db, units, perProperty); },
                         backendArgument(argc, argv, 3));
    if (!company.problem().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(company.problem()));
        return 1;
    }
    data::Connection &c = company.connection();
    ScriptedDialogs dialogs;
    properties::ScreenContext context;
    context.connection = &c;
    context.login = QStringLiteral("BENCH");
    std::printf("%d units under %d properties on %s, %s\n", units, qMax(1, units / perProperty), qPrintable(company.backend()),
                qPrintable(network.describe()));
    QString openCost, nextCost;

    QVector<double> open, next, bareRead, jumpToUnit;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        ProxyMeter meter(network.proxy());
        auto *screen = new properties::frmUnit(context);
        screen->show();
        QTreeWidgetItem *first = screen->tree()->topLevelItem(0);
        // The property's unit rows are read by this expansion, so its children can be asked for
        // only afterwards.
        first->setExpanded(true);
        screen->nodeClicked(first->child(0));
        QApplication::processEvents();
        open.append(timer.nsecsElapsed() / 1e6);
        openCost = network.costOf(meter);
        if (screen->edit().info.ID <= 0) {
            std::fprintf(stderr, "the first unit was not shown\n");
            return 1;
        }

        // The node's key is one character followed by the unit's ID. It is taken before the timer
        // restarts and used for the bare read, so both figures concern the same unit.
        const int second = first->child(1)->data(0, Qt::UserRole).toString().mid(1).toInt();
        timer.restart();
        // Restarted with the timer, so the network cost leaves out the screen's open.
        meter.restart();
        screen->nodeClicked(first->child(1));
        QApplication::processEvents();
        next.append(timer.nsecsElapsed() / 1e6);
        nextCost = network.costOf(meter);

        timer.restart();
        properties::UnitInfo info;
        bool found = false;
        // The same store and connection as the program uses, but no widgets: the difference from
        // the time above is what the screen adds.
        properties::readUnit(c, second, QDate::currentDate(), &info, &found);
        bareRead.append(timer.nsecsElapsed() / 1e6);

        // Jump To a unit number no property matches reads every unit row once.
        screen->findChild<QLineEdit *>(QStringLiteral("txtJumpTo"))->setText(QStringLiteral("A148"));
        // The text is already in the box, so only the search and the move to the unit are timed.
        timer.restart();
        screen->jumpTo();
        jumpToUnit.append(timer.nsecsElapsed() / 1e6);
        if (!screen->tree()->currentItem() || screen->tree()->currentItem()->text(0) != QStringLiteral("A148")) {
            std::fprintf(stderr, "Jump To found no unit\n");
            return 1;
        }
        delete screen;
    }
    // The times are medians over the rounds, but the network cost at the end of the line is the
    // last round's.
    std::printf("open (tree and first unit): median %.1f ms (goal 500 ms; %s)%s\n", median(open), qPrintable(machineLoad()), qPrintable(openCost));
    std::printf("next unit:                  median %.1f ms (goal 50 ms; %s)%s\n", median(next), qPrintable(machineLoad()), qPrintable(nextCost));
    std::printf("bare read of that unit:     median %.2f ms\n", median(bareRead));
    std::printf("Jump To a unit number:      median %.1f ms\n", median(jumpToUnit));
    return 0;
}
