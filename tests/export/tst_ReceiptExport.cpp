/*
 * Drives the receipt export end to end against a company database and an accounting ledger, and
 * tests a few of its pure decisions on their own. A ledger case builds tenants, rents, charges,
 * credit notes and payments in an ExportWorld, exports and posts the documents to be settled where
 * the case needs them in the ledger, then loads the payments into an ExportList and runs
 * Export_Receipts over it. The outcome is read back from several sides: the row status in the
 * list, the APBatch_ID stamp in the company table, the ledger's views, and the dialogs shown. The
 * order matters: a receipt can be applied only to a document the ledger already holds.
 */
#include "tests/export/ExportTestSupport.h"
#include "tests/support/TestRegistry.h"

#include "platform/accounting/ErrorList.h"
#include "platform/accounting/xapiView.h"
#include "program/export/ReceiptExport.h"

#include <QTest>

using namespace ledgerexport;

namespace {

// Rents mostly fall in March and the payments that settle them in April, so a date read back from
// a receipt header shows that it came from the payment and not from the rent.
const QDate March(2026, 3, 1);
const QDate April(2026, 4, 1);

// Gives the batch a company document was stamped with. A null converts to 0 as well, so a result
// of 0 reads as "not stamped" and does not tell a null from a stored zero.
qint32 stampOf(ExportWorld &w, const char *table, int id)
{
    // An identifier cannot be bound as a parameter, so the table name is put into the text, while
    // the id is bound.
    return w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [%1] WHERE [ID] = ?;").arg(QLatin1String(table)), {id}).toInt();
}

// T1's March rent of 700, exported and posted, and April's payment of it, loaded on the
// receipts list: the receipt the export is about to write.
struct ReadyReceipt
{
    // Stays 0 until loadReadyReceipt has got past the export of the rent.
    int payment = 0;
    // The list is loaded with this context, and the tests hand the two to Export_Receipts
    // together.
    ExportContext context;
    ExportList list;
};

// Stops just short of the export, so that a test can change the database between loading the list
// and writing the receipt. On false the rent did not go out or the list did not load, and the
// members may be only partly filled.
bool loadReadyReceipt(ExportWorld &w, ReadyReceipt *ready)
{
    const dbtest::Tenancy a = w.tenancy("1", "T1");
    const int rent = w.rent(a, "R-1", "700", March);
    // Without this the ledger would have no R-1, and the payment's allocation would find nothing
    // to be applied to.
    if (!w.exportAndPost(ExportKind::Rents))
        return false;
    ready->payment = w.payment(a, "P-1", "700", April);
    w.allocate(ready->payment, "Rents", rent, "700");
    ready->context = w.context(ExportKind::Payments, ExportWorld::receiptOptions());
    return w.loadReady(ready->list, ready->context);
}

// An amount as the ledger's views give it.
Currency ledgerAmount(const QVariant &value)
{
    // A text that does not parse turns into the largest amount, so the comparison fails visibly
    // instead of passing as some small or zero sum.
    return Currency::fromPlainString(value.toString()).value_or(Currency::max());
}

// The customer's documents with a balance, as the ledger's pending-document view walks them.
QMap<QString, QString> pendingDocuments(ExportWorld &w, const QString &customer)
{
    // Maps document number to balance. The map is empty both when nothing is pending and when the
    // view could not be opened or processed, so a test that checks for a missing document should
    // also check one that must be there.
    QMap<QString, QString> documents;
    auto view = w.session().openView(QStringLiteral("AR0061"), QStringLiteral("AR"));
    // The customer has to be set and processed before the first key is read, since the keys count
    // that customer's documents.
    if (!view || !view->put(QStringLiteral("IDCUST"), customer) || !view->process())
        return documents;
    // Keys run -1, -2, -3 and so on, and the first read that fails ends the walk. With two pending
    // documents the reads at -1 and -2 succeed and the one at -3 stops the loop.
    for (int key = -1; view->put(QStringLiteral("CNTKEY"), key) && view->read(); --key)
        documents.insert(view->value(QStringLiteral("IDINVC")).toString(), view->value(QStringLiteral("PENDNGBAL")).toString());
    return documents;
}

// Runs the receipt export of a family over every listed row.
bool exportAll(ExportWorld &w, ExportKind kind, const ExportOptions &options, BatchState &last,
               QVector<BatchState> &batches, ExportList &list)
{
    // The context lives only for this call. A test that has to change the context, or the database
    // after loading, loads the list itself and calls Export_Receipts directly.
    ExportContext context = w.context(kind, options);
    if (!w.loadReady(list, context))
        return false;
    // True does not mean that the rows went out: several cases get true here along with failed
    // rows, so callers must look at list.status() too.
    return Export_Receipts(context, list, last, batches);
}

}

// Qt Test runs a private slot once for each row its partner ending in _data supplies. Every case
// that opens a world gets its backends that way, either from addBackendData() or from a "backend"
// column of its own, so a new ledger case needs one of the two. QFETCH finds a column by its name
// and type, which therefore have to match the addColumn call exactly.
class TestReceiptExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void versionsTakingTheNewerReceiptEntry_data()
    {
        // The rows fence the accepted versions from both sides: 54A lies just under 55A and 61A
        // just over 60A, and both are refused.
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("newer");
        QTest::newRow("55A") << "55A" << true;
        QTest::newRow("56A") << "56A" << true;
        QTest::newRow("60A") << "60A" << true;
        // Blanks around the version are dropped but its case is not folded, so " 56A " is taken
        // while "55a" is not.
        QTest::newRow("blanks around") << " 56A " << true;
        QTest::newRow("54A") << "54A" << false;
        QTest::newRow("61A") << "61A" << false;
        QTest::newRow("small letter") << "55a" << false;
        QTest::newRow("receivables inactive") << "" << false;
    }
    void versionsTakingTheNewerReceiptEntry()
    {
        QFETCH(QString, version);
        QFETCH(bool, newer);
        QCOMPARE(usesNewerReceiptEntry(version), newer);
    }

    void allocationDocumentNumbers_data()
    {
        // The ids decide which number is used, and a zero id means the allocation is not of that
        // kind. Rents come before charges, and a row with none of the three ids falls through to
        // the prepayment's number.
        QTest::addColumn<int>("rent");
        QTest::addColumn<int>("charge");
        QTest::addColumn<int>("creditNote");
        QTest::addColumn<QString>("expected");
        QTest::newRow("rent in capitals") << 4 << 0 << 0 << "AB-0107";
        QTest::newRow("charge in capitals") << 0 << 5 << 0 << "C-15";
        // Rent and charge numbers are turned into capitals, as "ab-0107" into "AB-0107", but a
        // credit note's number only loses its blanks: " cn-7 " stays in small letters as "cn-7".
        QTest::newRow("credit note trimmed, case kept") << 0 << 0 << 6 << "cn-7";
        QTest::newRow("prepayment trimmed") << 0 << 0 << 0 << "PP-9";
        // Both ids are set here, which pins the order in which they are tried.
        QTest::newRow("rent before charge") << 4 << 5 << 0 << "AB-0107";
    }
    void allocationDocumentNumbers()
    {
        QFETCH(int, rent);
        QFETCH(int, charge);
        QFETCH(int, creditNote);
        QFETCH(QString, expected);
        // Whatever the ids say, the row carries a number in each of the four number columns. With
        // charge 5 and the other ids 0, "C-15" can therefore come out only if the id chose the
        // column.
        data::Recordset detail({"Rents_ID", "Charges_ID", "CreditNotes_ID", "RentNum", "ChargeNum", "CNDoc", "PPDoc"},
                               {QMetaType(QMetaType::Int), QMetaType(QMetaType::Int), QMetaType(QMetaType::Int),
                                QMetaType(QMetaType::QString), QMetaType(QMetaType::QString),
                                QMetaType(QMetaType::QString), QMetaType(QMetaType::QString)},
                               {{rent, charge, creditNote, "ab-0107", "c-15", " cn-7 ", " PP-9 "}});
        // Puts the cursor on the single row, from which allocationDocument reads its fields.
        detail.moveFirst();
        QCOMPARE(allocationDocument(detail), expected);
    }

    // One decision per accrual payment by the ledger's last three messages; every other by the last.
    void rowFailureDecision_data()
    {
        // The enums travel through the table as ints and are cast back to their types in the test
        // body.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("messages");      // "<priority>:<text>"
        // The same setting as ExportOptions::batchDuplicate: with 1 a receipt the ledger already
        // holds counts as exported, with 0 it is a failure.
        QTest::addColumn<int>("duplicates");
        QTest::addColumn<int>("outcome");
        // In these rows a box is expected exactly where the outcome is Failed; a duplicate that is
        // accepted passes silently.
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("cash");
        const int payments = int(ExportKind::Payments);
        const int prepayments = int(ExportKind::Prepayments);
        const int failed = int(FailureOutcome::Failed);
        const int counted = int(FailureOutcome::CountedExported);
        // What marks a duplicate is priority 3 together with the words "already exists" in small
        // letters. The same words at priority 2, or written with capitals, are an ordinary
        // failure.
        const QString dup = QStringLiteral("3:Receipt \"P-1\" of customer \"T1\" already exists.");
        QTest::newRow("duplicate accepted") << payments << QStringList{dup} << 1 << counted << false << false;
        QTest::newRow("duplicate refused") << payments << QStringList{dup} << 0 << failed << true << false;
        QTest::newRow("severe duplicate") << payments << QStringList{"2:already exists"} << 1 << failed << true << false;
        // For an accrual payment each of the judged messages has to be a duplicate. One other
        // error spoils the decision whether it comes before the duplicate or after it, which this
        // row and the next one show.
        QTest::newRow("duplicate with another error") << payments << QStringList{"3:Batch is closed.", dup} << 1 << failed << true << false;
        QTest::newRow("duplicate before an error") << payments << QStringList{dup, "3:Batch is closed."} << 1 << failed << true << false;
        QTest::newRow("capitals do not count") << payments << QStringList{"3:Already Exists"} << 1 << failed << true << false;
        // Five messages, of which the last three are judged: "1:Bad" and "1:Worse" fall outside,
        // the three duplicates remain, and the row counts as exported.
        QTest::newRow("only the last three judged")
            << payments << QStringList{"1:Bad", "1:Worse", dup, dup, dup} << 1 << counted << false << false;
        // Pins the edge of the window: with four messages, the one directly before the last three
        // is already ignored.
        QTest::newRow("fourth from last not judged")
            << payments << QStringList{"1:Bad", dup, dup, dup} << 1 << counted << false << false;
        // Cash-method receipts are judged by the last message alone.
        QTest::newRow("cash: last decides")
            << payments << QStringList{"3:Batch is closed.", dup} << 1 << counted << false << true;
        QTest::newRow("cash: an error before the last counts not")
            << payments << QStringList{"1:Bad", dup} << 1 << counted << false << true;
        // The same two messages fail an accrual payment. A prepayment looks at the last one alone,
        // as a cash receipt does, although the cash flag is false here.
        QTest::newRow("prepayment: last decides") << prepayments << QStringList{"3:Batch is closed.", dup} << 1 << counted << false << false;
        QTest::newRow("prepayment: duplicate refused") << prepayments << QStringList{dup} << 0 << failed << true << false;
    }
    void rowFailureDecision()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, messages);
        QFETCH(int, duplicates);
        QFETCH(int, outcome);
        QFETCH(bool, box);
        QFETCH(bool, cash);
        accounting::ErrorList errors;
        // The text before the first colon is the priority and everything after it is the message,
        // so a message with a colon of its own would stay whole. Messages are added in list order,
        // which makes the last one in the row the last one judged.
        for (const QString &m : messages)
            errors.add(m.section(QLatin1Char(':'), 0, 0).toInt(), m.section(QLatin1Char(':'), 1));
        const FailureDecision decision = decideFailure(errors, ExportKind(kind), duplicates, cash);
        QCOMPARE(int(decision.outcome), outcome);
        QCOMPARE(decision.box, box);
    }

    void paymentListsByMethod_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("accrual");
        // Two rows per backend, one for each accounting method; the body compares the same cells
        // for both.
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + " accrual")) << backend << true;
            QTest::newRow(qPrintable(backend + " cash")) << backend << false;
        }
    }
    void paymentListsByMethod()
    {
        QFETCH(bool, accrual);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const int cheque = dbtest::optionRow(w.connection(), QStringLiteral("PaymentType"), QStringLiteral("CHQ"), QStringLiteral("Cheque"));
        // The payor given here differs from the tenant, so cell 9 (the payor) and cell 3 (the
        // tenant) cannot be mistaken for each other.
        const int first = w.payment(a, "P-1", "100", March, 0, QVariant(), 0, 0, "Acme Trust");
        w.payment(a, "P-2", "250.50", April);
        // Only P-1 gets the payment type, which is what leaves a single row when the list is
        // loaded again by type further down.
        dbtest::exec(w.connection(), QStringLiteral("UPDATE [Payments] SET [PaymentType_ID] = ?, [Comment] = 'Rent' WHERE [ID] = ?;"),
                     {cheque, first});
        ExportOptions options = ExportWorld::receiptOptions();
        options.accrual = accrual;
        ExportList list;
        // The plain load, not loadReady, so the rows stay at "Don't Export". Both count in the
        // total, 100 + 250.50 = 350.50, while the ready total stays zero.
        QVERIFY(list.load(ExportKind::Payments, w.connection(), options, {}));
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.total(), money("350.50"));
        QCOMPARE(list.readyTotal(), Currency());
        // Cells 4 and 8 are compared with themselves, so this comparison leaves their text open.
        // Cell 8 must at least not be empty, which the next check sees to.
        QCOMPARE(list.cells(0), (QStringList{QString(), "Don't Export", "T1", "Ada Okafor", list.cells(0).at(4), "P-1",
                                             money("100").toCurrencyString(), "CHQ", list.cells(0).at(8), "Acme Trust",
                                             "Rent", "Maple Court P1 - 101"}));
        QVERIFY(!list.cells(0).at(8).isEmpty());
        const QVector<ColumnSpec> columns = listColumns(ExportKind::Payments, accrual);
        // The method changes the caption of column 8 but not the number of columns, so the cell
        // positions checked above hold for both.
        QCOMPARE(columns.size(), 12);
        QCOMPARE(columns.at(8).caption, accrual ? QStringLiteral("Date Due") : QStringLiteral("Payment Date"));
        QVERIFY(columns.at(6).alignment & Qt::AlignRight);
        // One payment type: only its payments.
        QVERIFY(list.load(ExportKind::Payments, w.connection(), options, {}, cheque));
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.documentId(0), first);
    }

    void loaderProcedures_data()
    {
        // The name is put together from the three settings: "Cash" when not accrual, "UGL" when
        // not by property accounts, and "PTID" when a payment type is given. Accrual, by unit,
        // type 7 thus gives sprExportPaymentsUGLPTID.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("accrual");
        QTest::addColumn<bool>("property");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("procedure");
        const int p = int(ExportKind::Payments);
        QTest::newRow("accrual, property, all") << p << true << true << 0 << "sprExportPayments";
        QTest::newRow("accrual, property, one type") << p << true << true << 7 << "sprExportPaymentsPTID";
        QTest::newRow("accrual, unit, all") << p << true << false << 0 << "sprExportPaymentsUGL";
        QTest::newRow("accrual, unit, one type") << p << true << false << 7 << "sprExportPaymentsUGLPTID";
        QTest::newRow("cash, property, all") << p << false << true << 0 << "sprExportCashPayments";
        QTest::newRow("cash, unit, one type") << p << false << false << 7 << "sprExportCashPaymentsUGLPTID";
        // Prepayments have a single loader: all three settings are turned here to the side that
        // would lengthen a payment's name, and the name stays plain.
        QTest::newRow("prepayments") << int(ExportKind::Prepayments) << false << false << 7 << "sprExportPrepayments";
    }
    void loaderProcedures()
    {
        QFETCH(int, kind);
        QFETCH(bool, accrual);
        QFETCH(bool, property);
        QFETCH(int, type);
        QFETCH(QString, procedure);
        ExportOptions options;
        options.accrual = accrual;
        options.usePropertyAccounts = property;
        QCOMPARE(loaderProcedure(ExportKind(kind), options, type), procedure);
    }

    void prepaymentListKeepsCommentAndUnitApart_data() { TestDatabase::addBackendData(); }
    void prepaymentListKeepsCommentAndUnitApart()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        w.prepayment(a, "PP-1", "75", March, "Deposit");
        ExportList list;
        QVERIFY(list.load(ExportKind::Prepayments, w.connection(), ExportWorld::receiptOptions(), {}));
        QCOMPARE(list.count(), 1);
        // One cell fewer than a payment row has. A payment shows its payor in cell 9, its comment
        // in 10 and the unit in 11; here the comment is in 9 and the unit in 10.
        QCOMPARE(list.cells(0).size(), 11);
        QCOMPARE(list.cells(0).at(5), QStringLiteral("PP-1"));
        QCOMPARE(list.cells(0).at(6), money("75").toCurrencyString());
        QCOMPARE(list.cells(0).at(9), QStringLiteral("Deposit"));
        QCOMPARE(list.cells(0).at(10), QStringLiteral("Maple Court P1 - 101"));
        QCOMPARE(listColumns(ExportKind::Prepayments).at(9).caption, QStringLiteral("Comment / Description"));
    }

    void newMoneyIsAppliedToTheDocumentsItPaid_data() { TestDatabase::addBackendData(); }
    void newMoneyIsAppliedToTheDocumentsItPaid()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        // The numbers are stored in small letters on purpose: the receipt lines checked at the end
        // carry AB-0107 and C-15, so the export has to look them up in capitals.
        const int rent = w.rent(a, "ab-0107", "700", March);
        const int charge = w.charge(a, "c-15", "40", w.chargeType("Parking", "4100-100"), March, April);
        // Both documents must stand posted in the ledger before the payment runs, or its lines
        // would have nothing to be applied to.
        QVERIFY(w.exportAndPost(ExportKind::Rents));
        QVERIFY(w.exportAndPost(ExportKind::Charges));
        const int payment = w.payment(a, "P-1", "740", April, 0, QVariant(), 0, 0, "Someone Else");
        // The allocations add up to the payment, 700 + 40 = 740, and their order here is the order
        // expected of the receipt's lines.
        w.allocate(payment, "Rents", rent, "700");
        w.allocate(payment, "Charges", charge, "40");
        ExportList list;
        BatchState last;
        QVector<BatchState> batches;
        QVERIFY(exportAll(w, ExportKind::Payments, ExportWorld::receiptOptions(), last, batches, list));
        QCOMPARE(w.dialogs().count(), 0);
        QCOMPARE(list.status(0), RowStatus::Exported);
        QCOMPARE(batches.size(), 1);
        // The stamp in the company table must be the id of the batch the run reports. That id is a
        // different thing from last.number, which is the batch's number in the ledger and is used
        // to filter the ledger's views.
        QCOMPARE(stampOf(w, "Payments", payment), last.batchId);
        QCOMPARE(w.scalar(QStringLiteral("SELECT [BaType] FROM [APBatch] WHERE [ID] = ?;"), {last.batchId}).toString(),
                 QStringLiteral("Payment Receipt"));
        const auto headers = w.ledger("AR0042", QStringLiteral("CNTBTCH = %1").arg(last.number),
                                      {"CNTITEM", "IDCUST", "RMITTYPE", "IDRMIT", "TEXTRMIT", "DATERMIT", "TEXTPAYOR",
                                       "AMTRMIT", "AMTRMITTC"});
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers[0]["CNTITEM"].toInt(), 1);
        QCOMPARE(headers[0]["IDCUST"].toString(), QStringLiteral("T1"));
        // The receipt type tells the shapes apart: new money gives 1 here, while the other cases
        // see 3 for a prepayment, 4 for a payment that spends a credit note and 5 for a cash
        // receipt.
        QCOMPARE(headers[0]["RMITTYPE"].toInt(), 1);
        QCOMPARE(headers[0]["IDRMIT"].toString(), QStringLiteral("P-1"));
        QCOMPARE(headers[0]["TEXTRMIT"].toString(), QStringLiteral("Maple Court P1 - 101"));
        QCOMPARE(headers[0]["DATERMIT"].toDate(), April);
        // The payor of the payment is not the ledger's payer: the tenant is.
        QCOMPARE(headers[0]["TEXTPAYOR"].toString(), QStringLiteral("Ada Okafor"));
        QCOMPARE(ledgerAmount(headers[0]["AMTRMIT"]), money("740"));
        // Both header amounts come to 740, which is the payment itself as well as the sum of its
        // two lines.
        QCOMPARE(ledgerAmount(headers[0]["AMTRMITTC"]), money("740"));
        // The ledger numbers the lines itself in the order they came: -1 first, then -2.
        const auto lines = w.ledger("AR0044", QStringLiteral("CNTBTCH = %1 AND CNTITEM = 1").arg(last.number),
                                    {"CNTLINE", "IDINVC", "AMTPAYM"});
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0]["IDINVC"].toString(), QStringLiteral("AB-0107"));
        QCOMPARE(ledgerAmount(lines[0]["AMTPAYM"]), money("700"));
        QCOMPARE(lines[1]["IDINVC"].toString(), QStringLiteral("C-15"));
        // The opening text must be the very first status reported, while the one naming the
        // payment may come anywhere after it.
        QCOMPARE(w.statusTexts.first(), QStringLiteral("Exporting selected Payments to Accounting..."));
        QVERIFY(w.statusTexts.contains(QStringLiteral("Exporting Payment: P-1...")));
    }

    // Keys -1, -2, -3 walk the customer's pending documents; the third is the one applied.
    void applyDocumentSpendsTheCreditNoteOnTheDocumentItFinds_data() { TestDatabase::addBackendData(); }
    void applyDocumentSpendsTheCreditNoteOnTheDocumentItFinds()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        // Three rents in date order, so that the one to be paid sits behind two others and a walk
        // that stopped at the first pending document would apply the money wrongly.
        w.rent(a, "R-1", "700", QDate(2026, 1, 1));
        w.rent(a, "R-2", "700", QDate(2026, 2, 1));
        const int third = w.rent(a, "R-3", "700", March);
        QVERIFY(w.exportAndPost(ExportKind::Rents));
        // Created after the rents went out, and the next export covers credit notes alone, so the
        // ledger never hears of R-9.
        const int never = w.rent(a, "R-9", "700", March);
        const int credit = w.creditNote(a, "cn-7", "50", April);
        QVERIFY(w.exportAndPost(ExportKind::CreditNotes));
        // The credit note's ledger number, as its export stored it.
        QCOMPARE(w.scalar(QStringLiteral("SELECT [APDocNum] FROM [CreditNotes] WHERE [ID] = ?;"), {credit}).toString(),
                 QStringLiteral("cn-7"));
        // Stores a number that differs from the note's own in case and blanks. The header is
        // expected to show "CN-7", which proves that the export takes this column, trimmed, and
        // not the note's document number "cn-7".
        dbtest::exec(w.connection(), QStringLiteral("UPDATE [CreditNotes] SET [APDocNum] = ' CN-7 ' WHERE [ID] = ?;"), {credit});
        // The 1 after the date makes this a payment that spends an existing document instead of
        // new money, and the credit note's id says which one.
        const int payment = w.payment(a, "P-2", "50", April, 1, QVariant(), credit, 0);
        // The split is 20 on R-9 and 30 on R-3, together the note's 50. Only the 30 can be
        // applied, and the row must still count as exported.
        w.allocate(payment, "Rents", never, "20");
        w.allocate(payment, "Rents", third, "30");
        ExportList list;
        BatchState last;
        QVector<BatchState> batches;
        QVERIFY(exportAll(w, ExportKind::Payments, ExportWorld::receiptOptions(), last, batches, list));
        QCOMPARE(w.dialogs().count(), 0);
        QCOMPARE(list.status(0), RowStatus::Exported);
        const auto headers = w.ledger("AR0042", QStringLiteral("CNTBTCH = %1").arg(last.number),
                                      {"CNTITEM", "RMITTYPE", "DOCNBR", "TEXTRMIT", "DATERMIT", "IDCUST"});
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers[0]["RMITTYPE"].toInt(), 4);
        // A receipt that spends a document names it in DOCNBR, and the payment's own number moves
        // to the text. With new money the payment's number is in IDRMIT and the text holds the
        // unit.
        QCOMPARE(headers[0]["DOCNBR"].toString(), QStringLiteral("CN-7"));
        QCOMPARE(headers[0]["TEXTRMIT"].toString(), QStringLiteral("P-2"));
        QCOMPARE(headers[0]["DATERMIT"].toDate(), April);
        // The rent the ledger never got is passed over; the third pending document is applied.
        const auto lines = w.ledger("AR0044", QStringLiteral("CNTBTCH = %1").arg(last.number), {"IDINVC", "AMTPAYM"});
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0]["IDINVC"].toString(), QStringLiteral("R-3"));
        QCOMPARE(ledgerAmount(lines[0]["AMTPAYM"]), money("30"));
        QCOMPARE(stampOf(w, "Payments", payment), last.batchId);
    }

    // Nothing to apply, or nothing found to apply to: no entry, no stamp, no box.
    void paymentsWithNothingToApplyAreNotExported_data()
    {
        // The three shapes fail at different steps: no allocation at all, a credit note that has
        // no ledger number yet, and a rent the ledger does not have.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("shape");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + " no allocation")) << backend << "none";
            QTest::newRow(qPrintable(backend + " spent document has no number")) << backend << "unnumbered";
            QTest::newRow(qPrintable(backend + " applied document never exported")) << backend << "unexported";
        }
    }
    void paymentsWithNothingToApplyAreNotExported()
    {
        QFETCH(QString, shape);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        // Not exported in any of the shapes. In the last one the credit note is known to the
        // ledger, so the missing rent alone is what stops the receipt.
        const int rent = w.rent(a, "R-1", "700", March);
        const int credit = w.creditNote(a, "CN-1", "50", March);
        int payment = 0;
        if (shape == QLatin1String("none")) {
            payment = w.payment(a, "P-1", "700", April);
        } else if (shape == QLatin1String("unnumbered")) {
            payment = w.payment(a, "P-1", "50", April, 1, QVariant(), credit, 0);
            w.allocate(payment, "Rents", rent, "50");
        } else {
            QVERIFY(w.exportAndPost(ExportKind::CreditNotes));
            payment = w.payment(a, "P-1", "50", April, 1, QVariant(), credit, 0);
            w.allocate(payment, "Rents", rent, "50");
        }
        ExportList list;
        BatchState last;
        QVector<BatchState> batches;
        QVERIFY(exportAll(w, ExportKind::Payments, ExportWorld::receiptOptions(), last, batches, list));
        QCOMPARE(w.dialogs().count(), 0);
        // The row ends as failed although no dialog was shown and the export returned true, so the
        // list is where the user can see that the payment stayed behind.
        QCOMPARE(list.status(0), RowStatus::Failed);
        QCOMPARE(stampOf(w, "Payments", payment), 0);
        // Looks for entries and not for the batch, since the point is that no header was written
        // under that number.
        QCOMPARE(w.ledger("AR0042", QStringLiteral("CNTBTCH = %1").arg(last.number), {"CNTITEM"}).size(), 0);
    }

    // Banks in list order, each with one batch of its own, each posted and recorded; a payment
    // without a bank goes with the default bank's.
    void eachBankGetsOneBatchPostedAndRecorded_data() { TestDatabase::addBackendData(); }
    void eachBankGetsOneBatchPostedAndRecorded()
    {
        EXPORT_WORLD(w);
        // The world's default bank is OPER, so with these two there are three banks in play.
        QVERIFY(w.company().setup().addBank("B1", "First"));
        QVERIFY(w.company().setup().addBank("B2", "Second"));
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const int rent = w.rent(a, "R-1", "1000", March);
        QVERIFY(w.exportAndPost(ExportKind::Rents));
        // The list meets the banks in the order B2, B1, B2, none. A batch belongs to the first
        // appearance of its bank, so P-3 joins P-1 in the B2 batch, and the payment without a bank
        // comes last in OPER's.
        const int p1 = w.payment(a, "P-1", "100", April, 0, "B2");
        const int p2 = w.payment(a, "P-2", "100", April, 0, "B1");
        const int p3 = w.payment(a, "P-3", "100", April, 0, "B2");
        const int p4 = w.payment(a, "P-4", "100", April);
        for (int p : {p1, p2, p3, p4})
            w.allocate(p, "Rents", rent, "100");
        ExportOptions options = ExportWorld::receiptOptions();
        // A value of -1 asks for one batch per bank just as the 1 in bankCodesAreTakenAsWritten
        // does; any test of this option has to accept both.
        options.receiptMulti = -1;
        options.receiptPost = 1;
        ExportList list;
        BatchState last;
        QVector<BatchState> batches;
        QVERIFY(exportAll(w, ExportKind::Payments, options, last, batches, list));
        QCOMPARE(w.dialogs().count(), 0);
        QCOMPARE(batches.size(), 3);
        QStringList banks;
        for (const BatchState &b : batches) {
            const auto row = w.ledger("AR0041", QStringLiteral("CNTBTCH = %1").arg(b.number), {"IDBANK", "BATCHSTAT"});
            QCOMPARE(row.size(), 1);
            banks << row[0]["IDBANK"].toString();
            // Posting has to show on both sides: in the status of the ledger's batch and in the
            // Posted field of the company's own batch record.
            QCOMPARE(row[0]["BATCHSTAT"].toInt(), 3);
            QCOMPARE(w.scalar(QStringLiteral("SELECT [Posted] FROM [APBatch] WHERE [ID] = ?;"), {b.batchId}).toInt(), 1);
        }
        // The order of the batches follows the list and not the alphabet, which would have put B1
        // first.
        QCOMPARE(banks, (QStringList{"B2", "B1", "OPER"}));
        QCOMPARE(stampOf(w, "Payments", p1), batches[0].batchId);
        QCOMPARE(stampOf(w, "Payments", p3), batches[0].batchId);
        QCOMPARE(stampOf(w, "Payments", p2), batches[1].batchId);
        QCOMPARE(stampOf(w, "Payments", p4), batches[2].batchId);
        // With several batches, the single state handed back is that of the last one, so a caller
        // that needs them all has to read the vector.
        QCOMPARE(last.batchId, batches.last().batchId);
        QCOMPARE(w.ledger("AR0042", QStringLiteral("CNTBTCH = %1").arg(batches[0].number), {"CNTITEM"}).size(), 2);
        // Posted: the rent's balance took all four payments.
        QCOMPARE(ledgerAmount(pendingDocuments(w, "T1").value("R-1")), money("600"));
    }

    // Single-batch mode: every payment goes into the default bank's batch, whatever its own bank.
    void oneBatchWhenSeveralBanksAreNotAllowed_data() { TestDatabase::addBackendData(); }
    void oneBatchWhenSeveralBanksAreNotAllowed()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const int rent = w.rent(a, "R-1", "1000", March);
        QVERIFY(w.exportAndPost(ExportKind::Rents));
        // Neither code is set up as a bank in this world, and the second could not be exported in
        // the mode with one batch per bank. Both must go through here, because the payment's bank
        // plays no part.
        for (const char *bank : {"b1", "X OR B1"}) {
            // The number is made from the first two characters of the code, which keeps the two
            // payments apart: "P-b1" and "P-X ".
            const int p = w.payment(a, QStringLiteral("P-") + QLatin1String(bank).left(2), "10", April, 0, bank);
            w.allocate(p, "Rents", rent, "10");
        }
        ExportList list;
        BatchState last;
        QVector<BatchState> batches;
        QVERIFY(exportAll(w, ExportKind::Payments, ExportWorld::receiptOptions(), last, batches, list));
        QCOMPARE(batches.size(), 1);
        QCOMPARE(list.status(0), RowStatus::Exported);
        QCOMPARE(list.status(1), RowStatus::Exported);
        QCOMPARE(w.ledger("AR0041", QStringLiteral("CNTBTCH = %1").arg(last.number), {"IDBANK"})[0]["IDBANK"].toString(),
                 QStringLiteral("OPER"));
    }

    // Bank codes are compared exactly: "b1" is a bank of its own, whose batch the ledger keeps
    // under B1, and a blank one is the default bank's; a code the ledger cannot hold fails its
    // own payments, and the other banks still go.
    void bankCodesAreTakenAsWritten_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("bank");
        // Tells whether the payment with the odd code goes out. The second payment, with the plain
        // B1, has to go out in every row.
        QTest::addColumn<bool>("exported");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + " other case")) << backend << "b1" << true;
            QTest::newRow(qPrintable(backend + " filter text")) << backend << "B1 OR X" << false;
            // The code is one blank, not a null as in the test of several banks, and it must lead
            // to the default bank all the same.
            QTest::newRow(qPrintable(backend + " blank: the default bank")) << backend << " " << true;
        }
    }
    void bankCodesAreTakenAsWritten()
    {
        QFETCH(QString, bank);
        QFETCH(bool, exported);
        EXPORT_WORLD(w);
        QVERIFY(w.company().setup().addBank("B1", "First"));
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const int rent = w.rent(a, "R-1", "1000", March);
        QVERIFY(w.exportAndPost(ExportKind::Rents));
        // The odd payment is created first and so comes first in the list: its batch is
        // batches.first() and the good one's is batches.last().
        const int odd = w.payment(a, "P-1", "10", April, 0, bank);
        const int good = w.payment(a, "P-2", "10", April, 0, "B1");
        w.allocate(odd, "Rents", rent, "10");
        w.allocate(good, "Rents", rent, "10");
        ExportOptions options = ExportWorld::receiptOptions();
        options.receiptMulti = 1;
        ExportList list;
        BatchState last;
        QVector<BatchState> batches;
        QVERIFY(exportAll(w, ExportKind::Payments, options, last, batches, list));
        QCOMPARE(list.status(1), RowStatus::Exported);
        QCOMPARE(stampOf(w, "Payments", good), batches.last().batchId);
        if (exported) {
            QCOMPARE(w.dialogs().count(), 0);
            // "b1" and B1 give two batches since the codes are compared exactly, and the blank
            // code gives OPER's and B1's, which makes two again.
            QCOMPARE(batches.size(), 2);
            QCOMPARE(list.status(0), RowStatus::Exported);
            QCOMPARE(stampOf(w, "Payments", odd), batches.first().batchId);
        } else {
            // A refused code costs one dialog and adds no batch, so the only entry in the vector
            // is that of B1.
            QCOMPARE(w.dialogs().count(), 1);
            QCOMPARE(batches.size(), 1);
            QCOMPARE(list.status(0), RowStatus::Failed);
            QCOMPARE(stampOf(w, "Payments", odd), 0);
        }
    }

    // The ledger took the entry, but the company database refused its stamp: the row fails,
    // reported, and the batch counts as not written by this run.
    void aStampThatFailsFailsTheRow_data() { TestDatabase::addBackendData(); }
    void aStampThatFailsFailsTheRow()
    {
        EXPORT_WORLD(w);
        ReadyReceipt ready;
        QVERIFY(loadReadyReceipt(w, &ready));
        const int payment = ready.payment;
        ExportContext &context = ready.context;
        ExportList &list = ready.list;
        // Set up after the list was loaded, so the first thing to meet the refusal is the export's
        // own update. An empty text means the refusal is in place; otherwise the text says why
        // not.
        const QString refusal = w.refuseStamp(QStringLiteral("Payments"), payment);
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        BatchState last;
        QVector<BatchState> batches;
        // The run as a whole still returns true; the lost stamp shows in the row, in the dialog
        // and in the batch's written flag.
        QVERIFY(Export_Receipts(context, list, last, batches));
        QCOMPARE(list.status(0), RowStatus::Failed);
        QCOMPARE(stampOf(w, "Payments", payment), 0);
        QCOMPARE(w.dialogs().count(), 1);
        QVERIFY(w.dialogs().last().text.contains(QStringLiteral("stamp refused")));
        // value(0) gives a default BatchState if the vector is empty, where an index would read
        // out of range.
        QCOMPARE(batches.value(0).written, false);
    }

    // A payment exported by someone else after the list was loaded is not written again: its
    // row shows the batch it went out in.
    void aPaymentExportedMeanwhileIsNotWritten_data() { TestDatabase::addBackendData(); }
    void aPaymentExportedMeanwhileIsNotWritten()
    {
        EXPORT_WORLD(w);
        ReadyReceipt ready;
        QVERIFY(loadReadyReceipt(w, &ready));
        const int payment = ready.payment;
        ExportContext &context = ready.context;
        ExportList &list = ready.list;
        // Stands in for the other workstation. The loaded list still believes the payment is
        // waiting, so the export has to look at the stamp again before it writes.
        dbtest::exec(w.connection(), QStringLiteral("UPDATE [Payments] SET [APBatch_ID] = 99 WHERE [ID] = ?;"), {payment});
        BatchState last;
        QVector<BatchState> batches;
        QVERIFY(Export_Receipts(context, list, last, batches));
        QCOMPARE(list.status(0), RowStatus::Exported);
        // The row takes over the foreign batch id, and the stamp in the table must stay at 99 and
        // not be replaced by a batch of this run.
        QCOMPARE(list.batchId(0), 99);
        QCOMPARE(stampOf(w, "Payments", payment), 99);
        // Said once, quietly.
        QCOMPARE(w.dialogs().count(), 1);
        QCOMPARE(w.dialogs().last().text, QStringLiteral("1 of the selected documents was exported at another workstation "
                                                         "meanwhile; it is marked exported here."));
        // Searches by the receipt's number across the batches, without a batch filter, so a
        // receipt written into any of them would be found.
        QCOMPARE(w.ledger("AR0042", QStringLiteral("IDRMIT = P-1"), {"CNTITEM"}).size(), 0);
    }

    // The export reads what its rows need (a payment's allocations, a tenant's add-ons) once for
    // the run: when that read fails it says so once and sends none of the rows it was for.
    void aFailedRunReadSendsNoneOfItsRows_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("kind");
        // The database view the export reads for its whole run; dropping it is how the test makes
        // that read fail.
        QTest::addColumn<QString>("source");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + " payments")) << backend << int(ExportKind::Payments) << "ExportAllocations";
            QTest::newRow(qPrintable(backend + " rents")) << backend << int(ExportKind::Rents) << "RentAddOns";
        }
    }
    void aFailedRunReadSendsNoneOfItsRows()
    {
        QFETCH(int, kind);
        QFETCH(QString, source);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const dbtest::Tenancy b = w.tenancy("2", "T2");
        // For the rents case these are the rows to be exported. For the payments case they are the
        // documents being paid, so they are exported first and the ids are replaced by those of
        // the payments.
        const int rents[] = {w.rent(a, "R-1", "700", March), w.rent(b, "R-2", "800", March)};
        int ids[] = {rents[0], rents[1]};
        QString table = QStringLiteral("Rents");
        ExportOptions options = ExportWorld::options();
        if (ExportKind(kind) == ExportKind::Payments) {
            QVERIFY(w.exportAndPost(ExportKind::Rents));
            ids[0] = w.payment(a, "P-1", "700", April);
            ids[1] = w.payment(b, "P-2", "800", April);
            w.allocate(ids[0], "Rents", rents[0], "700");
            w.allocate(ids[1], "Rents", rents[1], "800");
            table = QStringLiteral("Payments");
            options = ExportWorld::receiptOptions();
        }
        // The dialogs are counted from here, so that exactly one more is asked for whatever the
        // preparation may have shown.
        const int boxesBefore = w.dialogs().count();
        ExportContext context = w.context(ExportKind(kind), options);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        QCOMPARE(list.count(), 2);
        // Must come after the list has loaded: the point is a failure inside the run, not in
        // loading the rows.
        QVERIFY(dbtest::exec(w.connection(), QStringLiteral("DROP VIEW [%1];").arg(source)));
        BatchState last;
        QVector<BatchState> batches;
        if (ExportKind(kind) == ExportKind::Payments)
            QVERIFY(Export_Receipts(context, list, last, batches));
        else
            QVERIFY(Export_Invoices(context, list, last, {}));
        // Two rows fail for the same reason, yet only one box is added; a message per row would
        // make it two.
        QCOMPARE(w.dialogs().count(), boxesBefore + 1);
        for (int r = 0; r < 2; ++r) {
            QCOMPARE(list.status(r), RowStatus::Failed);
            QCOMPARE(stampOf(w, qPrintable(table), ids[r]), 0);
        }
        QCOMPARE(last.written, false);
        // Export_Receipts must add no batch when it sends no row. Rents go through
        // Export_Invoices, which is not given this vector, so it stays empty there.
        QCOMPARE(batches.size(), 0);
    }

    // A payment changed after the ledger took it and its stamp was lost is still the receipt the
    // ledger holds under its number: whatever I_BaDup says, it is neither written again nor
    // stamped, and the box names both amounts and splits.
    void anotherPaymentUnderANumberTheLedgerHolds_data()
    {
        QTest::addColumn<QString>("backend");
        // Both settings expect the same result, so the body has no branch on it: accepting
        // duplicates must not let a differing payment pass as already exported.
        QTest::addColumn<int>("duplicates");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + " accepted")) << backend << 1;
            QTest::newRow(qPrintable(backend + " refused")) << backend << 0;
        }
    }
    void anotherPaymentUnderANumberTheLedgerHolds()
    {
        QFETCH(int, duplicates);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const int rent = w.rent(a, "R-1", "700", March);
        QVERIFY(w.exportAndPost(ExportKind::Rents));
        const int payment = w.payment(a, "P-1", "100", April);
        w.allocate(payment, "Rents", rent, "100");
        ExportOptions options = ExportWorld::receiptOptions();
        // Used for both runs. The first finds no receipt under P-1 and succeeds with either value.
        options.batchDuplicate = duplicates;
        ExportList list;
        BatchState last;
        QVector<BatchState> batches;
        QVERIFY(exportAll(w, ExportKind::Payments, options, last, batches, list));
        QCOMPARE(list.status(0), RowStatus::Exported);
        // Clears the stamp as if it had been lost and halves the amount. The ledger now holds P-1
        // at 100 while the company has it at 50.
        QVERIFY(dbtest::exec(w.connection(), QStringLiteral("UPDATE [Payments] SET [Amount] = ?, [APBatch_ID] = 0 WHERE [ID] = ?;"),
                             {money("50").raw(), payment}));
        // The allocation has to change along with the payment, since the message checked below
        // quotes the split of each side as well as the amount.
        QVERIFY(dbtest::exec(w.connection(), QStringLiteral("UPDATE [PaymentDetails] SET [AMOUNT] = ? WHERE [Payments_ID] = ?;"),
                             {money("50").raw(), payment}));
        // A new list is needed: the first one has the row as exported, while a fresh load finds
        // the payment with its stamp at 0 and offers it again.
        ExportList again;
        QVERIFY(exportAll(w, ExportKind::Payments, options, last, batches, again));
        QCOMPARE(again.count(), 1);
        QCOMPARE(again.status(0), RowStatus::Failed);
        QCOMPARE(w.dialogs().count(), 1);
        const QString ledger = money("100").toCurrencyString(), company = money("50").toCurrencyString();
        // The two values are filled in together, so each %1 becomes the ledger's 100 and each %2
        // the company's 50.
        QVERIFY2(w.dialogs().last().text.contains(QStringLiteral("P-1 is in the accounting company at %1 applied to R-1 %1, "
                                                                 "but here at %2 applied to R-1 %2").arg(ledger, company)),
                 qPrintable(w.dialogs().last().text));
        QCOMPARE(stampOf(w, "Payments", payment), 0);
        // Still the one receipt from the first run: the second attempt added nothing under that
        // number.
        QCOMPARE(w.ledger("AR0042", QStringLiteral("IDRMIT = P-1"), {"CNTITEM"}).size(), 1);
    }

    // A payment screen and a prepayment screen on another workstation append to one open
    // receipt batch at once: the prepayment goes in after the payment run chose the batch and
    // before it writes. Each receipt takes the ledger's next entry number inside its write, so
    // neither collides with the other.
    void twoScreensAppendToOneReceiptBatchWithoutACollision_data() { TestDatabase::addBackendData(); }
    void twoScreensAppendToOneReceiptBatchWithoutACollision()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const int rent = w.rent(a, "R-1", "700", March);
        QVERIFY(w.exportAndPost(ExportKind::Rents));
        // A second session of its own plays the other workstation. This variable owns it, and the
        // prepayment context below holds only a pointer, so it has to stay alive until that
        // context is done.
        const auto second = w.company().signOn();
        QVERIFY(second);
        ExportOptions options = ExportWorld::receiptOptions();
        // Makes a run append to the open receipt batch where there is one, which is what brings
        // both screens into the same batch.
        options.receiptBatch = 1;
        ExportContext payments = w.context(ExportKind::Payments, options);
        ExportContext prepayments = w.context(ExportKind::Prepayments, options);
        prepayments.session = second.get();
        const int first = w.payment(a, "P-1", "100", April);
        w.allocate(first, "Rents", rent, "100");
        ExportList firstList;
        // Passed to both payment runs, so the second one starts from the batch state the first one
        // left, as a screen that stays open would.
        BatchState paymentScreen;
        QVector<BatchState> batches;
        // Opens the shared batch with P-1 as its first entry.
        QVERIFY(w.loadReady(firstList, payments) && Export_Receipts(payments, firstList, paymentScreen, batches));
        QCOMPARE(firstList.status(0), RowStatus::Exported);

        const int next = w.payment(a, "P-2", "200", April);
        w.allocate(next, "Rents", rent, "200");
        w.prepayment(a, "PP-1", "75", April);
        ExportList prepaymentList;
        BatchState prepaymentScreen;
        QVERIFY(w.loadReady(prepaymentList, prepayments));
        // Keeps the inner run from starting more than once, and afterwards proves that it ran at
        // all; without that check the test could pass with no overlap.
        bool otherRan = false;
        // The status callback is the way into the middle of the run. The text for P-2 arrives
        // after the batch was chosen and before the receipt is written, which is exactly the gap
        // the other screen has to slip into.
        payments.status = [&](const QString &text) {
            if (otherRan || text != QLatin1String("Exporting Payment: P-2..."))
                return;
            otherRan = true;
            QVector<BatchState> other;
            // A failed QVERIFY returns from the function it stands in, here the lambda, so the
            // outer run would carry on. The failure is still recorded, and the row's status is
            // checked again once the run is over.
            QVERIFY(Export_Receipts(prepayments, prepaymentList, prepaymentScreen, other));
        };
        ExportList nextList;
        QVERIFY(w.loadReady(nextList, payments) && Export_Receipts(payments, nextList, paymentScreen, batches));
        QVERIFY(otherRan);
        QCOMPARE(w.dialogs().count(), 0);
        QCOMPARE(prepaymentList.status(0), RowStatus::Exported);
        QCOMPARE(nextList.status(0), RowStatus::Exported);
        QCOMPARE(paymentScreen.number, prepaymentScreen.number);
        const auto headers = w.ledger("AR0042", QStringLiteral("CNTBTCH = %1").arg(paymentScreen.number), {"CNTITEM", "IDRMIT"});
        QStringList entries;
        for (const QVariantMap &h : headers)
            entries << QStringLiteral("%1 %2").arg(h["CNTITEM"].toInt()).arg(h["IDRMIT"].toString());
        // PP-1 took number 2 while P-2 was on its way, so P-2 has to end up as 3. A number fixed
        // when the batch was chosen would have been 2 for both.
        QCOMPARE(entries, (QStringList{"1 P-1", "2 PP-1", "3 P-2"}));
    }

    void prepaymentsTakeTheLedgersDocumentNumber_data() { TestDatabase::addBackendData(); }
    void prepaymentsTakeTheLedgersDocumentNumber()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        // The two descriptions cover both ways to the header text: one has blanks only around it
        // and is trimmed, the other is nothing but blanks and is replaced.
        const int first = w.prepayment(a, "pp-1", "75", March, "  Deposit for May  ");
        const int second = w.prepayment(a, "pp-2", "25", April, "   ");
        ExportOptions options = ExportWorld::receiptOptions();
        options.receiptPost = 1;
        ExportList list;
        BatchState last;
        QVector<BatchState> batches;
        QVERIFY(exportAll(w, ExportKind::Prepayments, options, last, batches, list));
        QCOMPARE(w.dialogs().count(), 0);
        QCOMPARE(list.status(0), RowStatus::Exported);
        QCOMPARE(list.status(1), RowStatus::Exported);
        const auto headers = w.ledger("AR0042", QStringLiteral("CNTBTCH = %1").arg(last.number),
                                      {"CNTITEM", "RMITTYPE", "IDCUST", "IDRMIT", "TEXTRMIT", "TEXTPAYOR", "AMTRMIT"});
        QCOMPARE(headers.size(), 2);
        QCOMPARE(headers[0]["CNTITEM"].toInt(), 1);
        QCOMPARE(headers[1]["CNTITEM"].toInt(), 2);
        QCOMPARE(headers[0]["RMITTYPE"].toInt(), 3);
        QCOMPARE(headers[0]["IDRMIT"].toString(), QStringLiteral("PP-1"));
        QCOMPARE(headers[0]["TEXTRMIT"].toString(), QStringLiteral("Deposit for May"));
        // A description that is blank after trimming gives way to "Prepayment: " and the unit, so
        // the text in the ledger is not left empty.
        QCOMPARE(headers[1]["TEXTRMIT"].toString(), QStringLiteral("Prepayment: Maple Court P1 - 101"));
        QCOMPARE(headers[0]["TEXTPAYOR"].toString(), QStringLiteral("Ada Okafor"));
        const auto lines = w.ledger("AR0044", QStringLiteral("CNTBTCH = %1").arg(last.number), {"IDINVC", "TRXTYPE", "AMTPAYM"});
        // Each prepayment has a line of its own although nothing was allocated; the line carries
        // the document number that the company reads back.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0]["TRXTYPE"].toInt(), 2);
        for (int id : {first, second}) {
            data::Recordset row = w.connection().query(QStringLiteral("SELECT * FROM [Prepayments] WHERE [ID] = ?;"), {id});
            QCOMPARE(row["APBatch_ID"].toInt(), last.batchId);
            QCOMPARE(row["APDocNum"].toText(), lines[id == first ? 0 : 1]["IDINVC"].toString());
        }
        // Posted: each prepayment is a document of the tenant in the ledger.
        QCOMPARE(pendingDocuments(w, "T1").size(), 2);
        QCOMPARE(w.statusTexts.first(), QStringLiteral("Exporting selected Prepayments to Accounting..."));
        QVERIFY(w.statusTexts.contains(QStringLiteral("Exporting of selected Prepayments to Accounting complete.")));
    }

    // A refused prepayment leaves nothing of itself in the ledger, not even the line written
    // before its header, and no entry number: the ledger gives the next one the batch's first.
    void aRefusedPrepaymentLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("backend");
        // Chooses where the refusal happens: false gives a tenant whose customer the ledger does
        // not have, true a known customer whose header the ledger is made to refuse.
        QTest::addColumn<bool>("customerKnown");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + " customer unknown")) << backend << false;
            QTest::newRow(qPrintable(backend + " header refused")) << backend << true;
        }
    }
    void aRefusedPrepaymentLeavesNothingBehind()
    {
        QFETCH(bool, customerKnown);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        // The last argument keeps T404 out of the ledger's customers while the tenant exists in
        // the company.
        const dbtest::Tenancy stranger = w.tenancy("2", "T404", false);
        // The refused prepayment comes first, so that the accepted one after it would show a
        // wasted entry number by arriving as 2.
        const int refused = w.prepayment(customerKnown ? a : stranger, "PP-1", "75", March);
        const int taken = w.prepayment(a, "PP-2", "25", March);
        if (customerKnown) {
            const QString refusal = w.refuseDocument(QStringLiteral("AR0042"), QStringLiteral("PP-1"));
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        }
        ExportList list;
        BatchState last;
        QVector<BatchState> batches;
        QVERIFY(exportAll(w, ExportKind::Prepayments, ExportWorld::receiptOptions(), last, batches, list));
        QCOMPARE(list.status(0), RowStatus::Failed);
        QCOMPARE(list.status(1), RowStatus::Exported);
        QCOMPARE(w.dialogs().count(), 1);
        // The box has to name the prepayment procedure, so the failure is reported as coming from
        // there.
        QVERIFY(w.dialogs().last().text.contains(QStringLiteral("In Procedure: frmExport.Export_PrepaymentReceipts.")));
        QCOMPARE(stampOf(w, "Prepayments", refused), 0);
        QCOMPARE(stampOf(w, "Prepayments", taken), last.batchId);
        const QString inBatch = QStringLiteral("CNTBTCH = %1").arg(last.number);
        // Headers and lines are both counted, because an orphaned line would show only in AR0044.
        // Each view must hold one entry, and it is PP-2 under number 1.
        for (const QString &view : {QStringLiteral("AR0042"), QStringLiteral("AR0044")}) {
            const auto entries = w.ledger(view, inBatch, {"CNTITEM"});
            QCOMPARE(entries.size(), 1);
            QCOMPARE(entries[0]["CNTITEM"].toInt(), 1);
        }
    }

    // The newer receivables versions take the same receipts, driven their way.
    void newerLedgerVersionsTakeTheSameReceipts_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("version");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + " 55A")) << backend << "55A";
            QTest::newRow(qPrintable(backend + " 60A")) << backend << "60A";
        }
    }
    void newerLedgerVersionsTakeTheSameReceipts()
    {
        QFETCH(QString, version);
        EXPORT_WORLD(w);
        QVERIFY(w.company().setup().setArVersion(version));
        // Signing on again gives the world a session that was opened under the new version; the
        // one from before the change must not be used for the export.
        QVERIFY(w.signOnAgain());
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const int rent = w.rent(a, "ab-0107", "700", March);
        const int charge = w.charge(a, "c-15", "40", w.chargeType("Parking", "4100-100"), March, April);
        QVERIFY(w.exportAndPost(ExportKind::Rents));
        QVERIFY(w.exportAndPost(ExportKind::Charges));
        const int credit = w.creditNote(a, "CN-7", "30", April);
        QVERIFY(w.exportAndPost(ExportKind::CreditNotes));
        // New money of 600, split 580 + 20 over the rent and the charge.
        const int fresh = w.payment(a, "P-1", "600", April);
        w.allocate(fresh, "Rents", rent, "580");
        w.allocate(fresh, "Charges", charge, "20");
        // Spends the credit note of 30 in full, 20 + 10, on the same two documents but in the
        // opposite order, so both receipts in the batch draw on the same balances.
        const int spending = w.payment(a, "P-2", "30", April, 1, QVariant(), credit, 0);
        w.allocate(spending, "Charges", charge, "20");
        w.allocate(spending, "Rents", rent, "10");
        // Neither a credit note nor a prepayment spent: nothing to send.
        const int nothing = w.payment(a, "P-3", "5", April, 1);
        w.allocate(nothing, "Rents", rent, "5");
        ExportOptions options = ExportWorld::receiptOptions();
        options.receiptPost = 1;
        ExportList list;
        BatchState last;
        QVector<BatchState> batches;
        QVERIFY(exportAll(w, ExportKind::Payments, options, last, batches, list));
        QCOMPARE(w.dialogs().count(), 0);
        QCOMPARE(list.status(0), RowStatus::Exported);
        QCOMPARE(list.status(1), RowStatus::Exported);
        // The payment that spends nothing fails without a dialog, as the count above shows, and
        // does not hold up the posting of the other two.
        QCOMPARE(list.status(2), RowStatus::Failed);
        QCOMPARE(stampOf(w, "Payments", fresh), last.batchId);
        QCOMPARE(stampOf(w, "Payments", spending), last.batchId);
        QCOMPARE(stampOf(w, "Payments", nothing), 0);
        const auto headers = w.ledger("AR0042", QStringLiteral("CNTBTCH = %1").arg(last.number),
                                      {"CNTITEM", "RMITTYPE", "IDRMIT", "DATERMIT", "DATEBUS", "DOCNBR", "AMTRMIT"});
        QCOMPARE(headers.size(), 2);
        QCOMPARE(headers[0]["RMITTYPE"].toInt(), 1);
        QCOMPARE(headers[0]["DATERMIT"].toDate(), April);
        // The receipt keeps the date of the payment, while the business date is the day on which
        // the export runs.
        QCOMPARE(headers[0]["DATEBUS"].toDate(), QDate::currentDate());
        QCOMPARE(ledgerAmount(headers[0]["AMTRMIT"]), money("600"));
        QCOMPARE(headers[1]["RMITTYPE"].toInt(), 4);
        QCOMPARE(headers[1]["DOCNBR"].toString(), QStringLiteral("CN-7"));
        // The lines are narrowed to the first receipt by its entry number, as the second one
        // applies to the same two documents.
        const auto lines = w.ledger("AR0044", QStringLiteral("CNTBTCH = %1 AND CNTITEM = %2").arg(last.number)
                                                  .arg(headers[0]["CNTITEM"].toInt()),
                                    {"IDINVC", "AMTPAYM"});
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0]["IDINVC"].toString(), QStringLiteral("AB-0107"));
        QCOMPARE(ledgerAmount(lines[0]["AMTPAYM"]), money("580"));
        QCOMPARE(lines[1]["IDINVC"].toString(), QStringLiteral("C-15"));
        // Posted: the rent kept 700 - 580 - 10, the charge nothing, the credit note is spent.
        const QMap<QString, QString> pending = pendingDocuments(w, "T1");
        QCOMPARE(ledgerAmount(pending.value("AB-0107")), money("110"));
        // The charge of 40 took 20 from each receipt and the credit note of 30 went out as 20 +
        // 10. Both are down to nothing, and a document without a balance is not in the pending
        // view.
        QVERIFY(!pending.contains("C-15"));
        QVERIFY(!pending.contains("CN-7"));
        QVERIFY(w.statusTexts.contains(QStringLiteral("Exporting Payment: P-2...")));
    }

    void cashPaymentsAreMiscellaneousReceipts_data()
    {
        QTest::addColumn<QString>("backend");
        // These columns are QVariant so that a row can hand over a missing value, which has to
        // behave differently from 0 or an empty text.
        QTest::addColumn<QVariant>("revenueClass");
        QTest::addColumn<QVariant>("payor");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("payer");
        for (const QString &backend : TestDatabase::backends()) {
            // The class selects the revenue account: 3 leads to 4300-100 and 0 to 4000-100. A
            // class out of range, such as 7, or none at all leaves the account empty, and the
            // receipt is still written.
            QTest::newRow(qPrintable(backend + " misc account, payor")) << backend << QVariant(3) << QVariant("Acme Trust")
                                                                        << "4300-100" << "T1 - Acme Trust";
            QTest::newRow(qPrintable(backend + " no payor")) << backend << QVariant(0) << QVariant() << "4000-100"
                                                             << "T1 - Ada Okafor";
            // An empty payor is not a missing one: null falls back on the tenant's name, while an
            // empty text is kept and leaves "T1 - " with nothing behind it.
            QTest::newRow(qPrintable(backend + " empty payor")) << backend << QVariant(0) << QVariant("") << "4000-100"
                                                                << "T1 - ";
            QTest::newRow(qPrintable(backend + " class out of range")) << backend << QVariant(7) << QVariant("X") << ""
                                                                       << "T1 - X";
            QTest::newRow(qPrintable(backend + " no class")) << backend << QVariant() << QVariant("X") << "" << "T1 - X";
        }
    }
    void cashPaymentsAreMiscellaneousReceipts()
    {
        QFETCH(QVariant, revenueClass);
        QFETCH(QVariant, payor);
        QFETCH(QString, account);
        QFETCH(QString, payer);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        // No rent is posted and nothing is allocated. On the accrual side such a payment would
        // fail; a cash receipt needs no document to be applied to.
        const int payment = w.payment(a, "P-1", "120", April, 0, QVariant(), 0, 0, payor);
        ExportOptions options = ExportWorld::receiptOptions();
        options.accrual = false;
        // A null in the table becomes an unset option, so "no class" reaches the export as
        // something other than class 0.
        options.chargeRevenueClass = revenueClass.isNull() ? std::nullopt : std::optional<int>(revenueClass.toInt());
        ExportList list;
        BatchState last;
        QVector<BatchState> batches;
        QVERIFY(exportAll(w, ExportKind::Payments, options, last, batches, list));
        QCOMPARE(w.dialogs().count(), 0);
        QCOMPARE(list.status(0), RowStatus::Exported);
        QCOMPARE(stampOf(w, "Payments", payment), last.batchId);
        const auto headers = w.ledger("AR0042", QStringLiteral("CNTBTCH = %1").arg(last.number),
                                      {"RMITTYPE", "IDCUST", "IDRMIT", "TEXTRMIT", "TEXTPAYOR", "AMTRMIT"});
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers[0]["RMITTYPE"].toInt(), 5);
        // A miscellaneous receipt belongs to no customer in the ledger, so the tenant's code
        // appears only at the front of the payer text.
        QCOMPARE(headers[0]["IDCUST"].toString(), QString());
        QCOMPARE(headers[0]["IDRMIT"].toString(), QStringLiteral("P-1"));
        QCOMPARE(headers[0]["TEXTPAYOR"].toString(), payer);
        // The amount is distributed to an account in AR0043 and not applied to a document in
        // AR0044, the view the accrual cases read.
        const auto lines = w.ledger("AR0043", QStringLiteral("CNTBTCH = %1").arg(last.number), {"IDACCT", "AMTDIST"});
        QCOMPARE(lines.size(), 1);
        QCOMPARE(ledgerAmount(lines[0]["AMTDIST"]), money("120"));
        // The hyphens are taken out on both sides, so the comparison holds whether or not the view
        // gives the account with its separators.
        QCOMPARE(lines[0]["IDACCT"].toString().remove(QLatin1Char('-')), QString(account).remove(QLatin1Char('-')));
    }
};

// Registers the class with the test runner. Since the class and its Q_OBJECT stand in a source
// file, the moc output has to be included after it, or its meta-object code would not be built.
TENMORA_TEST(TestReceiptExport)
#include "tst_ReceiptExport.moc"
