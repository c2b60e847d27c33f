// Times the Applicant screen over a large company: 100,000 applicants. The screen's open (the
// tree, read a page at a time as it scrolls, and the first applicant shown) should take under
// 0.5 s; showing the next applicant under 50 ms, beside a bare read of the same applicant.
// Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_applicants [applicants] [sqlite|postgresql]

#include "bench/support/BenchCompany.h"
#include "bench/support/BenchNetwork.h"
#include "bench/support/MachineLoad.h"
#include "program/applicants/ApplicantStore.h"
#include "program/applicants/ApplicantTreeModel.h"
#include "program/applicants/frmApplicant.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTreeView>
#include <cstdio>

namespace {

// Fills a fresh company with applicants, then measures the Applicant screen and two plain store
// reads against it in the same process. Each round builds a new screen, shows the first node,
// moves to the second, then reads the tree rows and that second applicant without the screen. Each
// round adds one time to each of four lists, and the medians are printed at the end. A step whose
// result fails its check ends the run with exit code 1 before any median is printed. With 7 rounds
// the median is the fourth smallest time, so one slow round can't move it far.
const int Rounds = 7;

// Both statements are prepared once and rebound for each row, inside one transaction, so SQLite
// doesn't commit every insert separately.
bool fill(QSqlDatabase &db, int applicants)
{
    if (!db.transaction())
        return false;
    QSqlQuery contact(db), applicant(db);
    contact.prepare(QStringLiteral("INSERT INTO \"Contact\" (\"ID\", \"LastName\", \"FirstName\", \"MiddleName\") VALUES (?, ?, ?, '')"));
    applicant.prepare(QStringLiteral("INSERT INTO \"Applicant\" (\"ID\", \"AppNumber\", \"Contact_ID\", \"AppDate\", \"AppTime\", "
                                     "\"Status\", \"StatusChange\", \"WL_Municipality\", \"WL_Property\", \"WL_UnitType\", "
                                     "\"WL_Priority\") VALUES (?, ?, ?, '2026-03-02 00:00:00', '1899-12-30 10:30:00', ?, "
                                     "'2026-03-02 00:00:00', '0', '0', '0', 2)"));
    static const char *const lastNames[] = {"Smith", "Nguyen", "Tremblay", "O'Neil", "Martin", "Roy", "Wilson", "Lee"};
    // IDs start at 1 because main takes a record ID of 0 or less to mean that no applicant was
    // shown.
    for (int i = 1; i <= applicants; ++i) {
        contact.bindValue(0, i);
        contact.bindValue(1, QString::fromLatin1(lastNames[i % 8]));
        contact.bindValue(2, QStringLiteral("Person %1").arg(i));
        applicant.bindValue(0, i);
        // Padded to six digits, so 42 becomes A000042 and the numbers sort as text in ID order up
        // to 999999.
        applicant.bindValue(1, QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')));
        applicant.bindValue(2, i);
        // Every tenth applicant gets status 1, the rest 0; the row check in main allows for that
        // tenth being left out.
        applicant.bindValue(3, i % 10 == 0 ? 1 : 0);
        // The contact goes in first because the applicant's Contact_ID names it; if it fails, the
        // applicant insert is not tried.
        if (!contact.exec() || !applicant.exec()) {
            std::fprintf(stderr, "%s %s\n", qPrintable(contact.lastError().text()), qPrintable(applicant.lastError().text()));
            return false;
        }
    }
    return db.commit();
}

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Text that is not a number gives 0, and the rounds need at least two nodes in the tree.
    const int applicants = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    BenchNetwork network;
    BenchCompany company(QStringLiteral("bench-applicants-bare"),
                         [=](QSqlDatabase &db) { return fill(db, applicants); }, backendArgument(argc, argv, 2));
    if (!company.problem().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(company.problem()));
        return 1;
    }
    data::Connection &c = company.connection();
    ScriptedDialogs dialogs;
    applicants::ApplicantContext context;
    context.connection = &c;
    context.login = QStringLiteral("BENCH");
    std::printf("%d applicants on %s, %s\n", applicants, qPrintable(company.backend()), qPrintable(network.describe()));
    QString openCost, nextCost;

    QVector<double> open, next, bareRead, treeRead;
    for (int round = 0; round < Rounds; ++round) {
        // The clock starts before the screen is constructed, so building it counts towards the
        // open.
        QElapsedTimer timer;
        timer.start();
        ProxyMeter meter(network.proxy());
        auto *screen = new applicants::frmApplicant(context);
        screen->show();
        screen->Form_Activate();
        applicants::ApplicantTreeModel *tree = screen->treeModel();
        screen->tvwApplicant_NodeClick(tree->index(0));
        // Runs the events already queued, such as painting, so their cost falls inside the
        // measured time.
        QApplication::processEvents();
        open.append(timer.nsecsElapsed() / 1e6);
        openCost = network.costOf(meter);
        // The second node must exist too, since the next step reads node 1.
        if (screen->record().ID <= 0 || tree->nodeCount() < 2) {
            std::fprintf(stderr, "the first applicant was not shown\n");
            return 1;
        }

        // Kept before the click as the ID the screen must then show, and used again for the bare
        // read.
        const qint32 second = tree->node(1).id;
        timer.restart();
        meter.restart();
        screen->tvwApplicant_NodeClick(tree->index(1));
        QApplication::processEvents();
        next.append(timer.nsecsElapsed() / 1e6);
        nextCost = network.costOf(meter);
        if (screen->record().ID != second) {
            std::fprintf(stderr, "the next applicant was not shown\n");
            return 1;
        }

        timer.restart();
        QVector<applicants::TreeRow> rows;
        applicants::readApplicantTree(c, false, &rows);
        treeRead.append(timer.nsecsElapsed() / 1e6);
        // With 100,000 applicants at least 90,000 rows must come back.
        if (rows.size() < applicants * 9 / 10) {
            std::fprintf(stderr, "the active applicants were not all read\n");
            return 1;
        }

        timer.restart();
        applicants::ApplicantInfo info;
        applicants::readApplicant(c, second, &info);
        bareRead.append(timer.nsecsElapsed() / 1e6);
        // Deleted after the last reading, so closing the screen is in none of the times.
        delete screen;
    }
    // The times are medians, but openCost and nextCost hold the last round's text, as each round
    // overwrites them.
    std::printf("open (tree and first applicant): median %.1f ms (goal 500 ms; %s)%s\n", median(open), qPrintable(machineLoad()), qPrintable(openCost));
    std::printf("next applicant:                  median %.1f ms (goal 50 ms; %s)%s\n", median(next), qPrintable(machineLoad()), qPrintable(nextCost));
    std::printf("bare read of that applicant:     median %.2f ms\n", median(bareRead));
    std::printf("reading every tree row at once:  median %.1f ms (done only to find a node not read yet)\n", median(treeRead));
    return 0;
}
