// Times saving a receipt that pays three rents of a tenancy in full: the payment, its three
// allocation rows and the rents' marks, in one transaction. Goal: under 0.3 s at a 1 ms
// one-way delay. Reading the tenancy's open documents, as the allocation grid lists them, is
// timed beside it. Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_payment_save [rounds] [sqlite|postgresql]
// PostgreSQL needs the environment of scripts/start-test-postgres; TENMORA_BENCH_DELAY_MS
// puts a network of that one-way delay between the program and the server.

#include "bench/support/BenchCompany.h"
#include "bench/support/BenchNetwork.h"
#include "bench/support/MachineLoad.h"
#include "program/documents/PaymentSave.h"
#include "tests/database/DatabaseTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace documents;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 15;
    const QString backend = backendArgument(argc, argv, 2);
    TestEnvironment environment;
    BenchNetwork network;
    TestDatabase db(backend);
    if (!db.isValid() || !network.problem().isEmpty()) {
        std::fprintf(stderr, "no company: %s%s\n", qPrintable(db.problem()), qPrintable(network.problem()));
        return 1;
    }
    data::Connection &c = db.connection();
    const qint64 rent = 7500000;
    QVector<double> list, save;
    QString listCost, saveCost;
    for (int round = 1; round <= rounds; ++round) {
        // Each round a tenancy of its own with three rents owed, written without the delay.
        network.setDelayed(false);
        const QString suffix = QString::number(round);
        const dbtest::Tenancy t = dbtest::sampleTenancy(c, suffix);
        for (int month = 1; month <= 3; ++month)
            dbtest::rent(c, t.tenantId, t.unitId, QStringLiteral("T%1-%2").arg(suffix).arg(month), rent);
        network.setDelayed(true);

        QElapsedTimer timer;
        timer.start();
        ProxyMeter meter(network.proxy());
        QVector<InvoiceAllocation> rows;
        if (!loadOpenDocuments(c, t.tenantId, t.unitId, &rows) || rows.size() != 3) {
            std::fprintf(stderr, "the tenancy's three rents were not listed\n");
            return 1;
        }
        list.append(timer.nsecsElapsed() / 1e6);
        listCost = network.costOf(meter);

        PaymentRecord payment;
        payment.tenantId = t.tenantId;
        payment.unitId = t.unitId;
        payment.paymentTypeId = 5;
        payment.number = QStringLiteral("R-%1").arg(round);
        payment.payDate = QDate(2026, 3, 4);
        payment.amount = Currency::fromRaw(3 * rent);
        payment.payor = QStringLiteral("Pat Tenant");
        PaymentAllocation allocation;
        allocation.setRows(rows);
        allocation.setBaseFunds(payment.amount);
        for (int row = 0; row < 3; ++row)
            allocation.toggle(row);
        timer.restart();
        meter.restart();
        SaveFailure failure;
        if (!saveNewPayment(c, payment, allocation, Currency(), {}, QStringLiteral("BENCH"), nullptr, &failure)) {
            std::fprintf(stderr, "the payment was not saved: %s\n", qPrintable(failure.location));
            return 1;
        }
        save.append(timer.nsecsElapsed() / 1e6);
        saveCost = network.costOf(meter);
        network.setDelayed(false);
        const int allocations = dbtest::scalar(c, QStringLiteral("SELECT COUNT(*) FROM [PaymentDetails] WHERE [Payments_ID] = ?;"),
                                               {payment.id}).toInt();
        if (allocations != 3) {
            std::fprintf(stderr, "the payment has %d allocation rows\n", allocations);
            return 1;
        }
    }
    std::printf("%s (%s), %d rounds\n", qPrintable(backend), qPrintable(network.describe()), rounds);
    std::printf("open documents listed:            median %.1f ms%s\n", median(list), qPrintable(listCost));
    std::printf("payment with three allocations:   median %.1f ms (goal 300 ms at 1 ms one-way; %s)%s\n", median(save),
                qPrintable(machineLoad()), qPrintable(saveCost));
    return 0;
}
