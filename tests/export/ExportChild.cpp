// A workstation exporting that stops at a named point, for the tests. argv[1] is the company's
// connection string, argv[2] the accounting company, argv[3] the family ("rents" or "cash
// payments"), argv[4] a progress text at which it pauses a moment, so that the ledger's group
// closes behind it (empty: none), argv[5] the start of the progress text at which it says
// "stopped" and waits to be killed, or "before the ledger commit": once a group's record of its
// copies is committed and the ledger's commit of them is next. The company posts its batches at once.
#include "tests/export/ExportTestSupport.h"

#include "platform/accounting/xapiSession.h"
#include "platform/data/Connection.h"
#include "program/export/ReceiptExport.h"

#include <QApplication>
#include <QThread>
#include <cstdio>

using namespace ledgerexport;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 6)
        return 2;
    const QStringList args = app.arguments();
    data::Connection connection;
    if (!connection.open(args.at(1)))
        return 3;
    accounting::xapiSession session;
    if (!session.signOn(AccountingTestCompany::userId(), AccountingTestCompany::password(), args.at(2),
                        QDate::currentDate(), 0))
        return 4;
    ScriptedDialogs dialogs;
    const bool rents = args.at(3) == QLatin1String("rents");
    ExportContext context;
    context.session = &session;
    context.connection = &connection;
    context.options = rents ? ExportWorld::options() : ExportWorld::receiptOptions();
    context.options.accrual = false;
    context.options.batchPost = 1;
    context.options.receiptPost = 1;
    context.login = QStringLiteral("CHILD");
    context.kind = rents ? ExportKind::Rents : ExportKind::Payments;
    const QString pause = args.at(4);
    const QString stop = args.at(5);
    const auto stopHere = [] {
        std::printf("stopped\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    };
    const bool beforeCommit = stop == QLatin1String("before the ledger commit");
    if (beforeCommit)
        context.beforeLedgerCommit = stopHere;
    context.status = [&](const QString &text) {
        if (!pause.isEmpty() && text == pause)
            QThread::msleep(400);
        if (!beforeCommit && text.startsWith(stop))
            stopHere();
    };
    ExportList list;
    if (!list.load(context.kind, connection, context.options, {}))
        return 5;
    list.selectAll(true);
    BatchState batch;
    QVector<BatchState> batches;
    if (rents)
        Export_Invoices(context, list, batch, {});
    else
        Export_Receipts(context, list, batch, batches);
    // It was to stop before the end.
    return 6;
}
