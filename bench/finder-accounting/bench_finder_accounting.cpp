// Pages through a customer view of 100,000 customers the way the lookup dialog does and
// prints what a batch costs at the start and at the end of the view. Paging goes by key, so
// the two should be the same. Goal: the finder started at a number near the end within 1.5x
// of the same batch read bare from the view.
#include "bench/support/BenchCompany.h"
#include "bench/support/MachineLoad.h"
#include "finder/accounting/Finder.h"
#include "platform/accounting/AccountingCompanySetup.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using accounting::Criteria;
using accounting::Op;

namespace {

// Numbers run from C000001 to C100000, so a start at C099000 leaves 1,001 customers to read.
constexpr int Customers = 100000;
constexpr int Steps = 200;

// Gives the mean time of one call: 200 calls that take 400 ms together give 2 ms. The calls run
// back to back, so a step that moves the finder starts where the call before it stopped.
double millis(const std::function<void()> &step, int times = 1)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < times; ++i)
        step();
    return t.nsecsElapsed() / 1e6 / times;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    // Set before the first accounting call, so code that reads the variable finds the temporary
    // folder from the start.
    qputenv("TENMORA_ACCOUNTING_DIR", folder.path().toLocal8Bit());
    QString error;
    if (!accounting::AccountingCompanySetup::createSample("BENCH", "BENCH", "Bench-Ledger-1", error)) {
        std::fprintf(stderr, "company: %s\n", qPrintable(error));
        return 1;
    }
    accounting::AccountingCompanySetup setup;
    setup.open("BENCH");
    QList<accounting::CustomerInfo> customers;
    for (int n = 1; n <= Customers; ++n) {
        accounting::CustomerInfo c;
        // Padding to six digits makes text order the same as numeric order. Unpadded, C99 would
        // sort after C100000, and a start at C099000 would not be a place near the end.
        c.number = QStringLiteral("C%1").arg(n, 6, 10, QLatin1Char('0'));
        c.name = QStringLiteral("Customer %1").arg(n);
        c.group = "RES";
        c.accountSet = "TENANT";
        c.terms = "NET30";
        c.taxGroup = "RESIDENT";
        customers.append(c);
    }
    // The clock starts once the list is built, so the printed time covers the addCustomers call
    // alone.
    QElapsedTimer load;
    load.start();
    if (!setup.addCustomers(customers)) {
        std::fprintf(stderr, "customers: %s\n", qPrintable(setup.error()));
        return 1;
    }
    std::printf("created %d customers in %.1f s\n", Customers, load.elapsed() / 1000.0);

    accounting::xapiSession session;
    if (!session.signOn("BENCH", "Bench-Ledger-1", "BENCH", QDate::currentDate())) {
        std::fprintf(stderr, "sign-on refused\n");
        return 1;
    }
    // The finder and the bare batch work on this one view. The finder gets a plain pointer to it
    // and, being declared later, is destroyed first.
    auto view = session.openView("AR0024", "AR");
    Finder finder;
    finder.SetFinderView(&session, view.get(), "ZZZZZZZZZZZZ", 0);
    const char *fields[] = {"IDCUST", "TEXTSNAM", "IDGRP", "NAMECUST", "SWHOLD", "NAMECTAC", "TEXTSTRE1",
                            "TEXTSTRE2", "TEXTSTRE3", "TEXTSTRE4", "NAMECITY", "CODECTRY", "TEXTPHON1"};
    // The bound must equal the number of entries in fields: a larger one reads past the array, a
    // smaller one gives the finder fewer columns than the bare batch reads.
    for (int c = 0; c < 13; ++c)
        finder.AddFinderCol(fields[c], c, c == 0 ? 1500 : 2000, 1);
    finder.FinderPrepare = Criteria("SWACTV", Op::Equal, 1);
    finder.ResultField1 = "0";
    finder.ResultField2 = "3";

    // The floor: the same batch read straight from the view, each field's value taken, with
    // no finder and no grid. A batch through the finder is judged against it.
    auto bareBatch = [&](const QString &from) {
        // The condition has to stay the same as FinderPrepare, or the two batches would read
        // different customers and the ratio would mean nothing.
        accounting::Criteria filter = Criteria("SWACTV", Op::Equal, 1);
        // An empty start adds no lower bound, so the batch begins at the first active customer.
        if (!from.isEmpty())
            filter.where("IDCUST", Op::GreaterOrEqual, from);
        view->init();
        view->order(0);
        view->browse(filter, true);
        // The row count is tested before fetch, so a full batch does not pay for one more row. A
        // view that runs out ends the loop early.
        for (int row = 0; row < finder.batchRows() && view->fetch(); ++row)
            for (const char *field : fields)
                view->value(QString::fromLatin1(field));
    };
    // One untimed run of each keeps first-use costs out of the medians below.
    finder.PrepareFinder(QString(), 0);
    bareBatch(QString());
    const double bare = median({millis([&] { bareBatch(QString()); }), millis([&] { bareBatch(QString()); }),
                                millis([&] { bareBatch(QString()); })});
    const double first = median({millis([&] { finder.PrepareFinder(QString(), 0); }),
                                 millis([&] { finder.PrepareFinder(QString(), 0); }),
                                 millis([&] { finder.PrepareFinder(QString(), 0); })});
    const double bareNearEnd = median({millis([&] { bareBatch(QStringLiteral("C099000")); }),
                                       millis([&] { bareBatch(QStringLiteral("C099000")); }),
                                       millis([&] { bareBatch(QStringLiteral("C099000")); })});
    std::printf("bare batch from the view:    %8.3f ms (warm, median of 3)\n", bare);
    std::printf("first batch:                 %8.3f ms (warm, median of 3), %.2fx the bare batch (%s)\n", first,
                first / bare, qPrintable(machineLoad()));
    // These calls walk 200 batches forward, and the line steps that follow carry on from there.
    std::printf("next batch at the start:     %8.3f ms\n", millis([&] { finder.NEXTBATCH(); }, Steps));
    std::printf("next line at the start:      %8.3f ms\n", millis([&] { finder.NEXTLINE(); }, Steps));
    // Timed once, because it also puts the finder at the end for the two backward measurements.
    std::printf("last batch:                  %8.3f ms\n", millis([&] { finder.GOTOBOT(); }));
    std::printf("previous batch at the end:   %8.3f ms\n", millis([&] { finder.PREVBATCH(); }, Steps));
    std::printf("previous line at the end:    %8.3f ms\n", millis([&] { finder.PREVLINE(); }, Steps));
    std::printf("first batch again:           %8.3f ms\n", millis([&] { finder.GOTOTOP(); }));
    // Warm as the bare batch is: the first start at a number prepares its statements.
    finder.PrepareFinder(QStringLiteral("C099000"), 0);
    const double nearEnd = median({millis([&] { finder.PrepareFinder(QStringLiteral("C099000"), 0); }),
                                   millis([&] { finder.PrepareFinder(QStringLiteral("C099000"), 0); }),
                                   millis([&] { finder.PrepareFinder(QStringLiteral("C099000"), 0); })});
    std::printf("bare batch near the end:     %8.3f ms (warm, median of 3)\n", bareNearEnd);
    std::printf("start at a number near end:  %8.3f ms (warm, median of 3), %.2fx the bare batch (goal <= 1.5x; %s)\n",
                nearEnd, nearEnd / bareNearEnd, qPrintable(machineLoad()));
    // Only 20 calls here: 200 batches of more than five rows would run past the 1,001 customers
    // left.
    std::printf("next batch near the end:     %8.3f ms\n", millis([&] { finder.NEXTBATCH(); }, Steps / 10));
    std::printf("batch of %d rows; last row shown %s\n", finder.batchRows(),
                qPrintable(finder.grid().text(finder.grid().count() - 1, 0)));
    // A missed goal is only printed. The exit code reports failed setup, not slow figures.
    return 0;
}
