// The payments list of 50,000 payments and the arrears list of a company with 10,000
// tenancies: time from asking for the list to its first screenful, and to a filled grid (the
// rest read from the event loop), beside the bare procedure query that returns the same rows,
// in the same run. Goals: the first screenful within 0.5 s, the filled grid at most 3x. Run by hand:
//   QT_QPA_PLATFORM=offscreen bench_lists [tenancies] [sqlite|postgresql]
// Each tenancy has five payments in the last thirty days, each paying one of its rents, and
// one rent still owed. PostgreSQL needs the environment of scripts/start-test-postgres.

#include "bench/support/BenchCompany.h"
#include "bench/support/BenchNetwork.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "program/documents/frmArrears.h"
#include "program/documents/frmShow.h"
#include "program/session/modDefaults.h"
#include "program/session/modGlobal.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QTableWidget>
#include <QVector>
#include <cstdio>

namespace {

constexpr int PaymentsPerTenancy = 5;

QVariant day(const QDate &d) { return QDateTime(d, QTime(0, 0)); }

bool fill(data::Connection &c, int tenancies)
{
    data::Transaction guard(c);
    if (!runStatement(c, QStringLiteral("INSERT INTO [PaymentType] ([ID], [Code], [Name], [Active]) VALUES (903, 'CHQ', 'Cheque', 1);")))
        return false;
    const int perProperty = 250;
    for (int p = 1; p <= (tenancies + perProperty - 1) / perProperty; ++p)
        if (!runStatement(c, QStringLiteral("INSERT INTO [Property] ([ID], [Number], [Name]) VALUES (?, ?, ?);"),
                 {p, QStringLiteral("P%1").arg(p, 4, 10, QLatin1Char('0')), QStringLiteral("Court %1").arg(p)}))
            return false;
    const QDate today = QDate::currentDate();
    int rentId = 0, paymentId = 0;
    for (int i = 1; i <= tenancies; ++i) {
        const QString number = QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0'));
        if (!runStatement(c, QStringLiteral("INSERT INTO [Unit] ([ID], [Property_ID], [UnitNumber], [UOrder]) VALUES (?, ?, ?, ?);"),
                 {i, (i - 1) / perProperty + 1, QString::number(100 + (i - 1) % perProperty), (i - 1) % perProperty})
            || !runStatement(c, QStringLiteral("INSERT INTO [Contact] ([ID], [LastName], [FirstName], [Phone1]) VALUES (?, ?, 'Pat', '5195550101');"),
                    {i, QStringLiteral("Tenant %1").arg(i)})
            || !runStatement(c, QStringLiteral("INSERT INTO [Applicant] ([ID], [AppNumber], [Contact_ID]) VALUES (?, ?, ?);"),
                    {i, QStringLiteral("A%1").arg(i), i})
            || !runStatement(c, QStringLiteral("INSERT INTO [Tenant] ([ID], [TenantNumber]) VALUES (?, ?);"), {i, number})
            || !runStatement(c, QStringLiteral("INSERT INTO [TenantUnit] ([Tenant_ID], [Unit_ID], [Applicant_ID], [Status], [Rent]) "
                                      "VALUES (?, ?, ?, 0, 7500000);"), {i, i, i}))
            return false;
        for (int m = 0; m <= PaymentsPerTenancy; ++m) {
            const QDate month = QDate(today.year(), today.month(), 1).addMonths(m - PaymentsPerTenancy);
            if (!runStatement(c, QStringLiteral("INSERT INTO [Rents] ([ID], [Tenant_ID], [Unit_ID], [RentNum], [RentDate], [DueDate], "
                                       "[Amount], [Paid]) VALUES (?, ?, ?, ?, ?, ?, 7500000, ?);"),
                     {++rentId, i, i, QString(number + month.toString(QStringLiteral("-MMyy"))), day(month), day(month.addDays(4)),
                      m < PaymentsPerTenancy ? 1 : 0}))
                return false;
            if (m == PaymentsPerTenancy)
                continue;
            if (!runStatement(c, QStringLiteral("INSERT INTO [Payments] ([ID], [Tenant_ID], [Unit_ID], [PaymentType_ID], [PaymentNum], "
                                       "[PayDate], [Amount], [Payor], [Comment]) VALUES (?, ?, ?, 903, ?, ?, 7500000, 'Pat', 'Rent');"),
                     {++paymentId, i, i, QStringLiteral("PAY%1").arg(paymentId, 7, 10, QLatin1Char('0')),
                      day(today.addDays(-(paymentId % 29)))})
                || !runStatement(c, QStringLiteral("INSERT INTO [PaymentDetails] ([Payments_ID], [Rents_ID], [AMOUNT]) VALUES (?, ?, 7500000);"),
                        {paymentId, rentId}))
                return false;
        }
    }
    return guard.commit();
}

// The procedure alone, its rows read into a record set.
double bare(data::Connection &c, const QString &procedure, bool period, int *rows)
{
    QElapsedTimer t;
    t.start();
    data::Command command(c);
    command.setProcedure(procedure);
    if (period) {
        command.appendDateTime(QStringLiteral("From"), QDateTime(QDate::currentDate().addDays(-30), QTime(0, 0)));
        command.appendDateTime(QStringLiteral("To"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    }
    data::Recordset rs;
    if (!command.execute(&rs))
        return -1;
    *rows = rs.recordCount();
    return t.nsecsElapsed() / 1e6;
}

// Lets the event loop read the rest of a list, as it does while the office looks at the first rows.
template <class Screen>
void waitForFill(const Screen &screen)
{
    QEventLoop loop;
    while (screen.isFilling())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

void report(const char *what, int rows, const QVector<double> &first, const QVector<double> &list,
            const QVector<double> &query, const QString &cost)
{
    const double f = median(first), l = median(list), q = median(query);
    std::printf("%-10s rows %6d  first screenful %8.1f ms  filled grid %8.1f ms  bare query %8.1f ms  ratio %.2f%s\n",
                what, rows, f, l, q, l / q, qPrintable(cost));
}

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The period boxes show month names; they are read back in the office's language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList args = app.arguments();
    const int n = args.size() > 1 ? args[1].toInt() : 10000;
    const QString backend = args.value(2, QStringLiteral("sqlite"));
    TestEnvironment environment;
    BenchNetwork network;
    // A box the lists raise is answered and named, never left waiting on nobody.
    ScriptedDialogs dialogs;
    TestDatabase fixture(backend);
    data::Connection &c = fixture.connection();
    network.setDelayed(false);
    if (!fixture.isValid() || !fill(c, n) || !runStatement(c, QStringLiteral("ANALYZE;"))) {
        std::fprintf(stderr, "no company: %s\n", qPrintable(fixture.problem()));
        return 1;
    }
    g_cnnDatabase = std::make_unique<data::Connection>();
    if (!g_cnnDatabase->open(fixture.connectionString())) {
        std::fprintf(stderr, "the program connection did not open\n");
        return 1;
    }
    Get_Defaults();
    network.setDelayed(true);
    QString paymentsCost, arrearsCost;

    QVector<double> listFirst, listMs, listBare, arrearsFirst, arrearsMs, arrearsBare;
    int paymentRows = 0, arrearsRows = 0, bareRows = 0;
    {
        documents::frmShow payments(documents::ListKind::Payments);
        documents::frmArrears arrears;
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer t;
            t.start();
            ProxyMeter meter(network.proxy());
            payments.reload();
            listFirst << t.nsecsElapsed() / 1e6;
            if (payments.grid()->rowCount() < qMin(documents::ListFirstRows, n)) {
                std::fprintf(stderr, "the payments list showed no first screenful\n");
                return 1;
            }
            waitForFill(payments);
            listMs << t.nsecsElapsed() / 1e6;
            paymentsCost = network.costOf(meter);
            paymentRows = payments.recordCount();
            listBare << bare(*g_cnnDatabase, QStringLiteral("sprPaymentsAll"), true, &bareRows);
            if (bareRows != paymentRows || payments.grid()->rowCount() != paymentRows) {
                std::fprintf(stderr, "the payments list has %d rows, the query %d\n", paymentRows, bareRows);
                return 1;
            }
            t.restart();
            meter.restart();
            arrears.cboOrder_Click();
            arrearsFirst << t.nsecsElapsed() / 1e6;
            if (arrears.grid()->rowCount() < qMin(documents::ListFirstRows, n)) {
                std::fprintf(stderr, "the arrears list showed no first screenful\n");
                return 1;
            }
            waitForFill(arrears);
            arrearsMs << t.nsecsElapsed() / 1e6;
            arrearsCost = network.costOf(meter);
            arrearsRows = arrears.rows().size();
            arrearsBare << bare(*g_cnnDatabase, QStringLiteral("sprArrearsInvoice"), false, &bareRows);
            if (bareRows != arrearsRows || arrears.grid()->rowCount() != arrearsRows) {
                std::fprintf(stderr, "the arrears list has %d rows, the query %d\n", arrearsRows, bareRows);
                return 1;
            }
        }
    }
    if (dialogs.count() > 0) {
        std::fprintf(stderr, "the lists showed %s\n", qPrintable(dialogs.titles().join(QStringLiteral(", "))));
        return 1;
    }
    std::printf("%s (%s), %d tenancies\n", qPrintable(backend), qPrintable(network.describe()), n);
    report("payments", paymentRows, listFirst, listMs, listBare, paymentsCost);
    report("arrears", arrearsRows, arrearsFirst, arrearsMs, arrearsBare, arrearsCost);
    g_cnnDatabase.reset();
    return 0;
}
