/*
 * Runs the invoice and receipt exports against a company database and an accounting ledger, and
 * compares what arrives on both sides. A typical test seeds tenants and documents, makes an
 * ExportContext, loads an ExportList whose rows are ready, calls Export_Invoices or
 * Export_Receipts, and then reads back row status, ledger views, the APBatch register and the
 * boxes shown. The link between the two sides is the stamp: APBatch_ID in the document's row holds
 * the ID of the register row for its ledger batch, and 0 means not exported. BatchState carries
 * the batch from one call to the next, so whether a test reuses it or starts a fresh one decides
 * whether a run continues a batch. Documents must be seeded before the list is loaded, and changes
 * meant to happen behind the list's back come after it.
 */
#include "tests/export/ExportTestSupport.h"
#include "tests/support/TestRegistry.h"

#include "platform/accounting/LedgerStore.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"
#include "program/export/DocumentStamp.h"
#include "program/export/ReceiptExport.h"

#include <QTest>

using namespace ledgerexport;

namespace {

// Fixed dates keep document and due dates independent of the day the tests run. The payments are
// dated in April, after the March rents they pay.
const QDate March(2026, 3, 1);
const QDate April(2026, 4, 1);

}

// Qt Test runs the slot named like a test with _data at the end first, then the test once for each
// row it added. A test can fetch only columns that its _data slot declared. The test bodies each
// build their own world with EXPORT_WORLD, so no document seeded by one test is counted on by
// another.
class TestInvoiceExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rentsReachOneBatchWithTheirLinesAndAreStamped_data() { TestDatabase::addBackendData(); }
    // Exports two rents in one run and follows them through header, lines, schedule, register and
    // stamp. The first tenant has add-ons and no remark, the second a remark and no add-ons, so
    // the differing expectations below show which seed reaches which ledger field.
    void rentsReachOneBatchWithTheirLinesAndAreStamped()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const dbtest::Tenancy b = w.tenancy("2", "T2");
        // The account given to a charge type is the one its add-on line must carry in IDACCTREV
        // further down.
        w.chargeType("Parking", "4100-100");
        w.chargeType("Cable", "4300-100");
        w.addOn(a, "Parking", "50");
        w.addOn(a, "Cable", "25");
        const int first = w.rent(a, "T1-0326", "700", March);
        const int second = w.rent(b, "T2-0326", "800", March, "Paid by cheque");
        ExportContext context = w.context(ExportKind::Rents);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        QCOMPARE(list.count(), 2);
        BatchState batch;
        // The last argument carries the revenue accounts of charge types. Only
        // chargesTakeTheirTypesAccountAndDueDate fills it; the other tests pass an empty list.
        QVERIFY(Export_Invoices(context, list, batch, {}));
        QCOMPARE(w.dialogs().count(), 0);
        QCOMPARE(list.status(0), RowStatus::Exported);
        QCOMPARE(list.status(1), RowStatus::Exported);
        // Two documents written into a new batch take entries 1 and 2, so the last entry is 2.
        QCOMPARE(batch.lastEntry, 2);
        QCOMPARE(w.batchTypeText, QStringLiteral("Created a new Invoice Batch."));

        const auto headers = w.ledger("AR0032", QStringLiteral("CNTBTCH = %1").arg(batch.number),
                                      {"CNTITEM", "IDCUST", "IDINVC", "TEXTTRX", "IDTRX", "INVCDESC", "DATEINVC",
                                       "SPECINST", "TERMCODE", "CODETAXGRP", "TAXSTTS1"});
        QCOMPARE(headers.size(), 2);
        QCOMPARE(headers[0]["CNTITEM"].toInt(), 1);
        QCOMPARE(headers[0]["IDCUST"].toString(), QStringLiteral("T1"));
        QCOMPARE(headers[0]["IDINVC"].toString(), QStringLiteral("T1-0326"));
        // Rents go out with 1 here and 12 in IDTRX. The credit note test expects 3 and 34 in the
        // same two fields, so the pair is what tells an invoice from a credit in the ledger.
        QCOMPARE(headers[0]["TEXTTRX"].toInt(), 1);
        QCOMPARE(headers[0]["IDTRX"].toInt(), 12);
        QCOMPARE(headers[0]["INVCDESC"].toString(), QStringLiteral("Rent: Maple Court P1 - 101"));
        QCOMPARE(headers[0]["DATEINVC"].toDate(), March);
        // The first rent was seeded without a remark, so this field must stay empty rather than
        // take over the text of another document; the second header has its own remark.
        QCOMPARE(headers[0]["SPECINST"].toString(), QString());
        QCOMPARE(headers[0]["TERMCODE"].toString(), QStringLiteral("NET30"));
        QCOMPARE(headers[0]["CODETAXGRP"].toString(), QStringLiteral("RESIDENT"));
        QCOMPARE(headers[0]["TAXSTTS1"].toInt(), 2);
        QCOMPARE(headers[1]["SPECINST"].toString(), QStringLiteral("Paid by cheque"));

        // 700 with add-ons of 50 and 25: the base line keeps 625, each add-on its own account.
        const auto lines = w.ledger("AR0033", QStringLiteral("CNTBTCH = %1 AND CNTITEM = 1").arg(batch.number),
                                    {"CNTLINE", "AMTEXTN", "IDACCTREV"});
        QStringList shown;
        // Amounts are parsed into Currency and printed again, so that the comparison does not
        // depend on how many decimals the ledger's text has. Text that cannot be parsed becomes
        // Currency::max(), which matches no expected line, where a zero might be misread as a real
        // amount.
        for (const QVariantMap &l : lines)
            shown << Currency::fromPlainString(l["AMTEXTN"].toString()).value_or(Currency::max()).toPlainString() + QLatin1Char(' ')
                         + l["IDACCTREV"].toString();
        // The ledger numbers the lines itself, in the order they came: the base line first.
        QCOMPARE(shown, (QStringList{money("625").toPlainString() + " 4000-100", money("50").toPlainString() + " 4100-100",
                                     money("25").toPlainString() + " 4300-100"}));
        // The second rent has no add-ons, so it is not split and has a single line.
        QCOMPARE(w.ledger("AR0033", QStringLiteral("CNTBTCH = %1 AND CNTITEM = 2").arg(batch.number), {"CNTLINE"}).size(), 1);
        // The terms give a due date, which the schedule carries.
        QCOMPARE(w.ledger("AR0034", QStringLiteral("CNTBTCH = %1").arg(batch.number), {"DATEDUE"}).size(), 2);

        // The batch has two identities: batchId is the ID of its row in APBatch and is what the
        // documents are stamped with, while number is the ledger's CNTBTCH, kept in BaNumber.
        // Mixing them up would read the wrong batch as soon as the two counts differ.
        data::Recordset registerRow = w.connection().query(QStringLiteral("SELECT * FROM [APBatch] WHERE [ID] = ?;"), {batch.batchId});
        QCOMPARE(registerRow.recordCount(), 1);
        QCOMPARE(registerRow["BaType"].toText(), QStringLiteral("Rent Invoice"));
        QCOMPARE(registerRow["BaNumber"].toInt(), batch.number);
        // The register takes the day of the export, not the date of the documents, which is in
        // March 2026.
        QCOMPARE(registerRow["BaDate"].toDateTime().date(), QDate::currentDate());
        // The expected name is 20 characters long and stops at a hyphen, as a longer login does
        // when it is cut to fit.
        QCOMPARE(registerRow["EnteredBy"].toText(), QStringLiteral("a-login-longer-than-"));
        QCOMPARE(registerRow["Posted"].toInt(), 0);
        // Both rents must point to the same register row, since they went out in one batch.
        for (int id : {first, second})
            QCOMPARE(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [Rents] WHERE [ID] = ?;"), {id}).toInt(), batch.batchId);
        QCOMPARE(w.statusTexts.first(), QStringLiteral("Exporting selected Rents to Accounting..."));
        QVERIFY(w.statusTexts.contains(QStringLiteral("Exporting Rent: T1-0326...")));
        QCOMPARE(w.statusTexts.last(), QStringLiteral("Exporting of selected Rents to Accounting complete."));
    }

    // Tenant numbers as stored reach the customer only by its key in capitals; anything else is
    // "not found": the row fails without a box and uses no entry number.
    void customersAreFoundByTheirKeyOnly_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("tenantNumber");
        QTest::addColumn<bool>("exported");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + " lower case")) << backend << "t9" << true;
            QTest::newRow(qPrintable(backend + " blanks")) << backend << "T 9" << false;
            QTest::newRow(qPrintable(backend + " quote")) << backend << "T'9" << false;
            // Read as part of a filter, this number would match T9 and T1, and both customers
            // exist in the test. The row must fail all the same, because the whole text is one key
            // and no customer has it.
            QTest::newRow(qPrintable(backend + " OR")) << backend << "T9 OR IDCUST = T1" << false;
            QTest::newRow(qPrintable(backend + " no customer")) << backend << "T404" << false;
        }
    }
    // Puts a doubtful tenant number in front of an ordinary one. The first row shows whether the
    // customer was found, and the entry number of the second shows whether the first used one up.
    void customersAreFoundByTheirKeyOnly()
    {
        QFETCH(QString, tenantNumber);
        QFETCH(bool, exported);
        EXPORT_WORLD(w);
        w.tenancy("1", "T1");
        // T9 is added to the ledger company apart from the tenancies, so the tenant stored as t9
        // can be exported only if its number is turned into capitals before the lookup.
        w.company().addCustomer(QStringLiteral("T9"), QStringLiteral("Nine"));
        const dbtest::Tenancy odd = w.tenancy("2", tenantNumber, false);
        const dbtest::Tenancy next = w.tenancy("3", "T3");
        w.rent(odd, "R-1", "500", March);
        w.rent(next, "R-2", "600", March);
        ExportContext context = w.context(ExportKind::Rents);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        BatchState batch;
        // The export returns true even when a row fails. The result speaks for the run, and the
        // outcome of each document is read from list.status.
        QVERIFY(Export_Invoices(context, list, batch, {}));
        QCOMPARE(w.dialogs().count(), 0);
        QCOMPARE(list.status(0), exported ? RowStatus::Exported : RowStatus::Failed);
        QCOMPARE(list.status(1), RowStatus::Exported);
        const auto headers = w.ledger("AR0032", QStringLiteral("IDINVC = R-1"), {"IDCUST"});
        QCOMPARE(headers.size(), exported ? 1 : 0);
        if (exported)
            QCOMPARE(headers[0]["IDCUST"].toString(), QStringLiteral("T9"));
        const auto nextRow = w.ledger("AR0032", QStringLiteral("IDINVC = R-2"), {"CNTITEM"});
        QCOMPARE(nextRow.size(), 1);
        // If R-1 was exported it has entry 1 and R-2 gets 2. If R-1 failed before an entry was
        // made, R-2 gets 1 and the batch has no gap.
        QCOMPARE(nextRow[0]["CNTITEM"].toInt(), exported ? 2 : 1);
    }

    void addOnsThatLeaveNothingOfTheRentFailIt_data() { TestDatabase::addBackendData(); }
    // Tests the limit of the split that the first test shows working: add-ons of 400 and 300
    // against a rent of 700 leave 700 - 700 = 0 for the base line. Equal is already too much, as
    // the wording "not less than the rent" says.
    void addOnsThatLeaveNothingOfTheRentFailIt()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        w.chargeType("Parking", "4100-100");
        w.addOn(a, "Parking", "400");
        w.addOn(a, "Parking", "300");
        const int id = w.rent(a, "T1-0326", "700", March);
        ExportContext context = w.context(ExportKind::Rents);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        BatchState batch;
        QVERIFY(Export_Invoices(context, list, batch, {}));
        QCOMPARE(list.status(0), RowStatus::Failed);
        QCOMPARE(w.dialogs().count(), 1);
        QVERIFY(w.dialogs().last().text.contains("not less than the rent"));
        QCOMPARE(batch.lastEntry, 0);
        // An empty filter reads the headers of the whole ledger, so the rent cannot have landed in
        // some other batch unnoticed.
        QCOMPARE(w.ledger("AR0032", QString(), {"IDINVC"}).size(), 0);
        QCOMPARE(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [Rents] WHERE [ID] = ?;"), {id}).toInt(), 0);
    }

    // A stop between the ledger's commit and the stamp (the stamp lost, or refused and taken
    // again later) leaves a document the ledger holds unstamped. The next export finds it there
    // by what the ledger keeps of it, stamps it and writes nothing, whatever I_BaDup says.
    void aStopBetweenLedgerAndStampLeavesOneDocument_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("duplicates");
        QTest::addColumn<bool>("refused");
        // The names are read again by the test, which picks its branch by them, so a change here
        // needs the same change there. "new money" has no branch of its own and falls to the last
        // else, as would a misspelt name. Nine kinds with two duplicate settings and two ways of
        // losing the stamp make 36 rows for each backend.
        const QStringList kinds{"rent",       "charge", "credit note", "new money", "new money, newer ledger",
                                "apply document", "apply document, newer ledger", "cash", "prepayment"};
        for (const QString &backend : TestDatabase::backends()) {
            for (const QString &kind : kinds) {
                for (int duplicates : {0, 1}) {
                    for (bool refused : {false, true}) {
                        QTest::newRow(qPrintable(QStringLiteral("%1 %2, I_BaDup %3, stamp %4")
                                                     .arg(backend, kind)
                                                     .arg(duplicates)
                                                     .arg(refused ? "refused" : "lost")))
                            << backend << kind << duplicates << refused;
                    }
                }
            }
        }
    }
    // Exports one document twice. The first run leaves it in the ledger without a stamp, either
    // because the database refused the stamp or because the test sets it back to 0. The second run
    // must then stamp it with the first run's batch, show no box and leave a single copy in the
    // ledger.
    void aStopBetweenLedgerAndStampLeavesOneDocument()
    {
        QFETCH(QString, kind);
        QFETCH(int, duplicates);
        QFETCH(bool, refused);
        EXPORT_WORLD(w);
        // The newer receivables versions drive the receipt entry their own way.
        const QString newer = QStringLiteral(", newer ledger");
        // The suffix is cut off so that the comparisons below see the plain kind. The version is
        // changed before anything is exported, and the new sign-on makes sure the session in use
        // began under it.
        if (kind.endsWith(newer)) {
            kind.chop(newer.size());
            QVERIFY(w.company().setup().setArVersion(QStringLiteral("60A")));
            QVERIFY(w.signOnAgain());
        }
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        ExportKind family = ExportKind::Payments;
        // Receipts are the default family here. The invoice kinds replace both family and table,
        // and get their own options after the branches.
        ExportOptions options = ExportWorld::receiptOptions();
        QString table = QStringLiteral("Payments");
        int id = 0;
        if (kind == "rent") {
            family = ExportKind::Rents;
            table = QStringLiteral("Rents");
            id = w.rent(a, "DOC-1", "700", March);
        } else if (kind == "charge") {
            family = ExportKind::Charges;
            table = QStringLiteral("Charges");
            id = w.charge(a, "DOC-1", "70", 0, March, March.addDays(10));
        } else if (kind == "credit note") {
            family = ExportKind::CreditNotes;
            table = QStringLiteral("CreditNotes");
            id = w.creditNote(a, "DOC-1", "20", March);
        } else if (kind == "prepayment") {
            family = ExportKind::Prepayments;
            table = QStringLiteral("Prepayments");
            id = w.prepayment(a, "DOC-1", "75", March);
        } else if (kind == "cash") {
            // Without accrual the receipt is written with no applied line, which is why the cash
            // case expects no AR0044 row at the end.
            options.accrual = false;
            id = w.payment(a, "DOC-1", "600.35", April);
        } else {
            // A payment applied to a rent needs that rent in the ledger first, so it is exported
            // and posted before the payment is made. The same goes for the credit note of the
            // "apply document" kinds.
            const int rent = w.rent(a, "R-1", "700", March);
            QVERIFY(w.exportAndPost(ExportKind::Rents));
            int credit = 0;
            if (kind == "apply document") {
                credit = w.creditNote(a, "CN-1", "250.25", March);
                QVERIFY(w.exportAndPost(ExportKind::CreditNotes));
            }
            // With a credit note the payment carries 1 and the note's ID; without one both are 0
            // and it is new money. Either way 250.25 is allocated to the rent of 700, which is
            // paid in part.
            id = w.payment(a, "DOC-1", "250.25", April, credit ? 1 : 0, QVariant(), credit);
            w.allocate(id, "Rents", rent, "250.25");
        }
        // This replaces the whole options object, so it has to come before batchDuplicate is set,
        // or that setting would be lost for the invoice kinds.
        if (isInvoiceFamily(family))
            options = ExportWorld::options();
        options.batchDuplicate = duplicates;
        ExportContext context = w.context(family, options);
        // Loads a fresh list for each run and insists on exactly one document. In the first run
        // this shows that the rent and credit note exported beforehand are no longer offered, and
        // in the second that the unstamped document is offered again. The context is captured by
        // reference, so a session replaced between the runs is used by the second.
        auto exportOnce = [&](ExportList &list, BatchState &batch) {
            QVector<BatchState> batches;
            if (!w.loadReady(list, context) || list.count() != 1)
                return false;
            return isInvoiceFamily(family) ? Export_Invoices(context, list, batch, {})
                                           : Export_Receipts(context, list, batch, batches);
        };
        if (refused) {
            // The refusal must be in place before the first export. The helper returns an error
            // text, empty when it worked, and QVERIFY2 prints it otherwise.
            const QString refusal = w.refuseStamp(table, id);
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        }
        ExportList first;
        BatchState batch;
        QVERIFY(exportOnce(first, batch));
        // The stamp names the batch that holds the document, whichever batch the next run makes.
        const qint32 holding = batch.batchId;
        if (refused) {
            QCOMPARE(first.status(0), RowStatus::Failed);
            const QString allowed = w.allowStamps(table);
            QVERIFY2(allowed.isEmpty(), qPrintable(allowed));
        } else {
            // The stamp is lost, as if the program had stopped after the ledger's commit; the
            // next export runs as in a program started again: a new sign-on and no batch chosen.
            QCOMPARE(first.status(0), RowStatus::Exported);
            QVERIFY(dbtest::exec(w.connection(), QStringLiteral("UPDATE [%1] SET [APBatch_ID] = 0 WHERE [ID] = ?;").arg(table),
                                 {id}));
            QVERIFY(w.signOnAgain());
            // The context still points at the session that signing on again replaced, so it has to
            // be pointed at the new one before the next export.
            context.session = &w.session();
            // The batch is cleared only after its ID was copied to holding, which the final checks
            // compare with. In the refused case the batch is kept, as the screen is still open
            // there.
            batch = BatchState();
        }
        // Counted before the second run, because a refused stamp may already have shown a box in
        // the first.
        const int boxes = w.dialogs().count();

        ExportList again;
        QVERIFY(exportOnce(again, batch));
        // The message is worked out before the check, so it may only name a box that was shown.
        const QString box = w.dialogs().count() > boxes ? w.dialogs().last().text : QString();
        QVERIFY2(w.dialogs().count() == boxes, qPrintable(box));
        QCOMPARE(again.status(0), RowStatus::Exported);
        // A run that only stamps again writes nothing, and makes no batch of its own: it reports
        // none, or the screen's batch of the run before.
        QVERIFY(batch.batchId == 0 || (refused && batch.batchId == holding));
        // The stamp must name the batch of the first run, the one that really holds the document,
        // even when the second run started with an empty BatchState.
        QCOMPARE(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [%1] WHERE [ID] = ?;").arg(table), {id}).toInt(),
                 holding);
        if (isInvoiceFamily(family)) {
            QCOMPARE(w.ledger("AR0032", QStringLiteral("IDINVC = DOC-1"), {"IDINVC"}).size(), 1);
        } else {
            // Receipts are counted over the whole ledger, as the rent and credit note seeded for
            // some kinds are invoices and do not appear in AR0042. One receipt with one applied
            // line is expected, or no applied line for cash.
            const auto receipts = w.ledger("AR0042", QString(), {"RMITTYPE", "AMTRMIT"});
            QCOMPARE(receipts.size(), 1);
            QCOMPARE(w.ledger("AR0044", QString(), {"AMTPAYM"}).size(), kind == "cash" ? 0 : 1);
        }
        // A prepayment also keeps its ledger document number in its own row, so a stamp put on by
        // the second run must not leave that field empty.
        if (family == ExportKind::Prepayments)
            QVERIFY(!w.scalar(QStringLiteral("SELECT [APDocNum] FROM [Prepayments] WHERE [ID] = ?;"), {id}).toString().isEmpty());
        QCOMPARE(w.session().errors().count(), 0);
    }

    // A rent changed after the ledger took it and its stamp was lost is still the document the
    // ledger holds under its number: whatever I_BaDup says, it is neither written again nor
    // stamped, and the box names both amounts.
    void anotherRentUnderANumberTheLedgerHolds_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("duplicates");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + " duplicates accepted")) << backend << 1;
            QTest::newRow(qPrintable(backend + " duplicates refused")) << backend << 0;
        }
    }
    // Exports a rent at 700, raises it to 750 while taking its stamp away, and exports again. The
    // number is the same but the amount is not, so this is the opposite of the case above, where
    // an unchanged document is recognised and stamped.
    void anotherRentUnderANumberTheLedgerHolds()
    {
        QFETCH(int, duplicates);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const int other = w.rent(a, "DOC-1", "700", March);
        ExportOptions options = ExportWorld::options();
        options.batchDuplicate = duplicates;
        ExportContext context = w.context(ExportKind::Rents, options);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        BatchState batch;
        QVERIFY(Export_Invoices(context, list, batch, {}));
        QCOMPARE(list.status(0), RowStatus::Exported);
        // Amount and stamp change in one statement, so the rent is offered again already at its
        // new amount. The column takes the raw integer of the Currency, not its decimal text.
        QVERIFY(dbtest::exec(w.connection(), QStringLiteral("UPDATE [Rents] SET [Amount] = ?, [APBatch_ID] = 0 WHERE [ID] = ?;"),
                             {money("750").raw(), other}));
        ExportList again;
        QVERIFY(w.loadReady(again, context));
        QCOMPARE(again.count(), 1);
        QVERIFY(Export_Invoices(context, again, batch, {}));
        QCOMPARE(again.status(0), RowStatus::Failed);
        QCOMPARE(w.dialogs().count(), 1);
        QVERIFY2(w.dialogs().last().text.contains(QStringLiteral("DOC-1 is in the accounting company at %1, but here at %2")
                                                      .arg(money("700").toCurrencyString(), money("750").toCurrencyString())),
                 qPrintable(w.dialogs().last().text));
        // The box names the procedure of the export that failed; rents use this text, which
        // aDocumentChangedBeforeItsStampIsNotStamped passes to its group by hand.
        QVERIFY(w.dialogs().last().text.contains(QStringLiteral("In Procedure: frmExport.Export_RentInvoices")));
        QCOMPARE(w.ledger("AR0032", QStringLiteral("IDINVC = DOC-1"), {"IDINVC"}).size(), 1);
        // The stamp stays 0, so the rent will go on being offered until the two amounts are
        // brought together.
        QCOMPARE(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [Rents] WHERE [ID] = ?;"), {other}).toInt(), 0);
    }

    // Two screens (a Charges and a Rents screen, each with its own batch state, on two
    // workstations) appending to one open batch in turn: each document takes the ledger's next
    // entry number, so none collides with the other screen's.
    void twoScreensAppendToOneBatchWithoutACollision_data() { TestDatabase::addBackendData(); }
    void twoScreensAppendToOneBatchWithoutACollision()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const dbtest::Tenancy b = w.tenancy("2", "T2");
        // The second workstation is a second sign-on to the same company. The handle has to
        // outlive the exports, because the rents context holds only the plain pointer taken from
        // it.
        const auto second = w.company().signOn();
        QVERIFY(second);
        ExportOptions options = ExportWorld::options();
        // 1 asks for appending to an open batch. None is open at the start, so the first charge
        // makes one and the later exports join it.
        options.batch = 1;
        ExportContext charges = w.context(ExportKind::Charges, options);
        ExportContext rents = w.context(ExportKind::Rents, options);
        rents.session = second.get();
        BatchState chargeScreen, rentScreen;
        // Reports success only if exactly one document was offered and it was exported. The count
        // also shows that a document already stamped is not offered twice: when C-2 is sent, C-1
        // must be gone from the list.
        const auto exportNow = [&](ExportContext &context, BatchState &state) {
            ExportList list;
            return w.loadReady(list, context) && list.count() == 1 && Export_Invoices(context, list, state, {})
                   && list.status(0) == RowStatus::Exported;
        };
        w.charge(a, "C-1", "70", 0, March, March.addDays(10));
        QVERIFY(exportNow(charges, chargeScreen));
        w.rent(b, "R-1", "700", March);
        QVERIFY(exportNow(rents, rentScreen));
        w.charge(b, "C-2", "80", 0, March, March.addDays(10));
        QVERIFY(exportNow(charges, chargeScreen));
        w.rent(a, "R-2", "800", March);
        QVERIFY(exportNow(rents, rentScreen));
        QCOMPARE(w.dialogs().count(), 0);
        QCOMPARE(chargeScreen.number, rentScreen.number);
        const auto headers = w.ledger("AR0032", QStringLiteral("CNTBTCH = %1").arg(chargeScreen.number), {"CNTITEM", "IDINVC"});
        QStringList entries;
        for (const QVariantMap &h : headers)
            entries << QStringLiteral("%1 %2").arg(h["CNTITEM"].toInt()).arg(h["IDINVC"].toString());
        // The screens take turns: the charge screen wrote entry 1 and next writes 3, though it
        // last knew of 1. Counting on from its own lastEntry would give 2, which R-1 already has.
        QCOMPARE(entries, (QStringList{"1 C-1", "2 R-1", "3 C-2", "4 R-2"}));
        // lastEntry is the last entry this screen wrote, not the last in the batch: 3 for the
        // charges while the batch already holds 4.
        QCOMPARE(chargeScreen.lastEntry, 3);
        QCOMPARE(rentScreen.lastEntry, 4);
    }

    // A document changed after the list was loaded goes out as it now stands; one deleted is
    // not written, its row says it could not be exported and the run names it once.
    void documentsAreReadAgainWhenWritten_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("change");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *change : {"rent changed", "rent deleted", "payment changed", "cash payment deleted"})
                QTest::newRow(qPrintable(backend + QLatin1Char(' ') + QLatin1String(change))) << backend << change;
        }
    }
    // Sends two documents after changing or deleting the first behind the loaded list. The second
    // is left alone, to show that the run goes on past the first and still stamps what follows.
    void documentsAreReadAgainWhenWritten()
    {
        QFETCH(QString, change);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        // The row names drive the test: the beginning chooses rents or payments and the end
        // chooses deletion. "cash payment deleted" starts with neither "rent" nor "payment", so it
        // also turns accrual off.
        const bool rents = change.startsWith("rent");
        const bool deleted = change.endsWith("deleted");
        ExportOptions options = rents ? ExportWorld::options() : ExportWorld::receiptOptions();
        int id = 0;
        int kept = 0;
        if (rents) {
            id = w.rent(a, "R-1", "700", March);
            kept = w.rent(a, "R-2", "600", March);
        } else {
            const int rent = w.rent(a, "R-1", "700", March);
            QVERIFY(w.exportAndPost(ExportKind::Rents));
            options.accrual = change.startsWith("payment");
            id = w.payment(a, "P-1", "700", April);
            w.allocate(id, "Rents", rent, "700");
            kept = w.payment(a, "P-2", "50", April);
            w.allocate(kept, "Rents", rent, "50");
        }
        const ExportKind family = rents ? ExportKind::Rents : ExportKind::Payments;
        const QString table = rents ? QStringLiteral("Rents") : QStringLiteral("Payments");
        ExportContext context = w.context(family, options);
        ExportList list;
        // The list must be loaded before the change. Loaded afterwards it would hold the new
        // amounts, or no deleted row at all, and the test would prove nothing.
        QVERIFY(w.loadReady(list, context));
        QCOMPARE(list.count(), 2);
        if (deleted) {
            // The details refer to the payment through Payments_ID, so they are removed before it.
            if (!rents)
                QVERIFY(dbtest::exec(w.connection(), QStringLiteral("DELETE FROM [PaymentDetails] WHERE [Payments_ID] = ?;"), {id}));
            QVERIFY(dbtest::exec(w.connection(), QStringLiteral("DELETE FROM [%1] WHERE [ID] = ?;").arg(table), {id}));
        } else {
            const qint64 now = money(rents ? "800" : "500").raw();
            QVERIFY(dbtest::exec(w.connection(), QStringLiteral("UPDATE [%1] SET [Amount] = ? WHERE [ID] = ?;").arg(table),
                                 {now, id}));
            // Payment and allocation are brought to 500 together, so that the receipt and its
            // applied line still agree with each other.
            if (!rents)
                QVERIFY(dbtest::exec(w.connection(), QStringLiteral("UPDATE [PaymentDetails] SET [AMOUNT] = ? WHERE [Payments_ID] = ?;"),
                                     {now, id}));
        }
        BatchState batch;
        QVector<BatchState> batches;
        QVERIFY(rents ? Export_Invoices(context, list, batch, {}) : Export_Receipts(context, list, batch, batches));
        const QString number = rents ? QStringLiteral("R-1") : QStringLiteral("P-1");
        QCOMPARE(w.dialogs().count(), deleted ? 1 : 0);
        if (deleted)
            QCOMPARE(w.dialogs().last().text,
                     QStringLiteral("%1 was deleted after the list was loaded; it is not exported.").arg(number));
        // Rows are matched by document ID, so the check does not depend on the order in which the
        // list sorts them.
        for (int row = 0; row < 2; ++row) {
            const bool changedRow = list.documentId(row) == id;
            QCOMPARE(list.status(row), changedRow && deleted ? RowStatus::Failed : RowStatus::Exported);
            if (changedRow && deleted)
                QCOMPARE(rowStatusText(list.status(row)), QStringLiteral("Unable to Export"));
        }
        QCOMPARE(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [%1] WHERE [ID] = ?;").arg(table), {kept}).toInt(),
                 batch.batchId);
        if (deleted) {
            QCOMPARE(w.ledger(rents ? "AR0032" : "AR0042", QStringLiteral("%1 = %2").arg(rents ? "IDINVC" : "IDRMIT", number),
                              {"CNTITEM"}).size(), 0);
            return;
        }
        QCOMPARE(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [%1] WHERE [ID] = ?;").arg(table), {id}).toInt(),
                 batch.batchId);
        if (rents) {
            // The line shows 800, the amount in the database at the time of writing, although the
            // list was loaded when the rent was 700.
            QCOMPARE(w.invoiceLines(QStringLiteral("R-1")), QList<Currency>{money("800")});
        } else {
            const auto receipt = w.ledger("AR0042", QStringLiteral("IDRMIT = P-1"), {"AMTRMIT", "CNTBTCH", "CNTITEM"});
            QCOMPARE(receipt.size(), 1);
            QCOMPARE(Currency::fromPlainString(receipt[0]["AMTRMIT"].toString()).value_or(Currency()), money("500"));
            // The applied line is found through the batch and entry number of the receipt, which
            // shows that the two belong together as well as that both have the new amount.
            const auto applied = w.ledger("AR0044", QStringLiteral("CNTBTCH = %1 AND CNTITEM = %2")
                                                        .arg(receipt[0]["CNTBTCH"].toInt()).arg(receipt[0]["CNTITEM"].toInt()),
                                          {"AMTPAYM"});
            QCOMPARE(applied.size(), 1);
            QCOMPARE(Currency::fromPlainString(applied[0]["AMTPAYM"].toString()).value_or(Currency()), money("500"));
        }
    }

    // The stamp goes on only while the document is as it went out: one changed in between is
    // left unstamped and reported, so the next export sends it as it now stands.
    void aDocumentChangedBeforeItsStampIsNotStamped_data() { TestDatabase::addBackendData(); }
    // Uses DocumentGroup directly, because a change must fall between handing over a stamp and
    // writing it, a moment that a complete export offers no place for. Nothing is written to the
    // ledger here; the LedgerDocument only states what would have gone out.
    void aDocumentChangedBeforeItsStampIsNotStamped()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const int id = w.rent(a, "R-1", "700", March);
        ExportContext context = w.context(ExportKind::Rents);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        BatchState batch;
        // An arbitrary ID with no row in the register. It serves to tell a stamp that was put on,
        // which would leave 42, from one held back, which leaves 0.
        batch.batchId = 42;
        HoldingBatches holding;
        LedgerDocument document;
        document.number = QStringLiteral("R-1");
        document.date = March;
        // This is the amount the document went out with. It is later held against the row's
        // current amount: 700 here, 800 in the database by then.
        document.amount = money("700");
        {
            DocumentGroup group(context, list, QStringLiteral("frmExport.Export_RentInvoices"), holding);
            list.moveTo(0);
            // The call only puts the stamp down for later; finish writes it. The update between
            // the two therefore comes in time to be noticed.
            group.stamp(0, batch, std::nullopt, QStringLiteral("R-1"), document);
            QVERIFY(dbtest::exec(w.connection(), QStringLiteral("UPDATE [Rents] SET [Amount] = ? WHERE [ID] = ?;"),
                                 {money("800").raw(), id}));
            group.finish();
        }
        QCOMPARE(list.status(0), RowStatus::Failed);
        // With its one stamp held back the batch does not count as written.
        QCOMPARE(batch.written, false);
        QCOMPARE(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [Rents] WHERE [ID] = ?;"), {id}).toInt(), 0);
        QCOMPARE(w.dialogs().count(), 1);
        QVERIFY2(w.dialogs().last().text.contains(QStringLiteral("R-1 is in the accounting company at %1, but here at %2")
                                                      .arg(money("700").toCurrencyString(), money("800").toCurrencyString())),
                 qPrintable(w.dialogs().last().text));
    }

    // An export without an accounting session says so once and ends: nothing is written and
    // no row changes.
    void anExportWithoutAnAccountingSessionEndsCleanly_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("receipts");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + " rents")) << backend << false;
            QTest::newRow(qPrintable(backend + " prepayments")) << backend << true;
        }
    }
    // Covers both exports, as Export_Invoices and Export_Receipts each have to cope with a missing
    // session. A rent and a prepayment are seeded in either case, and the kind in the context
    // decides which is listed.
    void anExportWithoutAnAccountingSessionEndsCleanly()
    {
        QFETCH(bool, receipts);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        w.rent(a, "R-1", "700", March);
        w.prepayment(a, "PP-1", "75", March);
        ExportContext context = w.context(receipts ? ExportKind::Prepayments : ExportKind::Rents,
                                          receipts ? ExportWorld::receiptOptions() : ExportWorld::options());
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        // The session is taken away only after the list is loaded, so there is a ready row that
        // the export must leave as it is.
        context.session = nullptr;
        BatchState batch;
        QVector<BatchState> batches;
        // A run that cannot start returns false, unlike a run whose rows fail or one with nothing
        // to do, which return true.
        QVERIFY(!(receipts ? Export_Receipts(context, list, batch, batches) : Export_Invoices(context, list, batch, {})));
        QCOMPARE(w.dialogs().count(), 1);
        QCOMPARE(list.status(0), RowStatus::Ready);
        QCOMPARE(batch.batchId, 0);
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [APBatch];")).toInt(), 0);
    }

    // A press with no ready row makes no batch, in the register or in the ledger.
    void anExportWithoutReadyRowsMakesNoBatch_data() { TestDatabase::addBackendData(); }
    void anExportWithoutReadyRowsMakesNoBatch()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        w.rent(a, "R-1", "700", March);
        ExportContext context = w.context(ExportKind::Rents);
        ExportList list;
        // load is called directly because loadReady would make the rows ready. The rent is listed
        // here but not chosen.
        QVERIFY(list.load(ExportKind::Rents, w.connection(), context.options, {}));
        QCOMPARE(list.count(), 1);
        BatchState batch;
        // Nothing to do is not a failure: the run returns true without a box, and the batch number
        // stays 0.
        QVERIFY(Export_Invoices(context, list, batch, {}));
        QCOMPARE(batch.number, 0);
        QCOMPARE(w.dialogs().count(), 0);
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [APBatch];")).toInt(), 0);
        QCOMPARE(w.ledger("AR0031", QString(), {"CNTBTCH"}).size(), 0);
    }

    // The documents go to the ledger a group at a time. A box shown in the middle of a group
    // first commits what came before it, so neither company is held while the user reads it.
    void nothingIsHeldWhileABoxShows_data() { TestDatabase::addBackendData(); }
    // Looks at the ledger from a second sign-on at the very moment the box is up. What that
    // session can read has been committed, and its being able to begin a write shows that the
    // exporting session holds no lock.
    void nothingIsHeldWhileABoxShows()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const dbtest::Tenancy b = w.tenancy("2", "T2");
        w.chargeType("Parking", "4100-100");
        // An add-on of 800 against a rent of 700 makes the third document fail with a box, while
        // the two rents before it are good.
        w.addOn(b, "Parking", "800");
        const QStringList numbers{"T1-0326", "T1-0426", "T2-0326"};
        w.rent(a, numbers[0], "700", March);
        w.rent(a, numbers[1], "700", March.addMonths(1));
        w.rent(b, numbers[2], "700", March);
        ExportContext context = w.context(ExportKind::Rents);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        QCOMPARE(list.count(), 3);
        const auto other = w.company().signOn();
        QVERIFY(other);
        QStringList seenAtTheBox;
        bool otherCouldWrite = false;
        // Starts at -1, so that a callback that never ran is not mistaken for one that found no
        // open transaction.
        int openTransactions = -1;
        w.dialogs().whileShown([&](const Dialogs::Request &) {
            openTransactions = w.connection().transactionLevel();
            // The write transaction is begun only to see whether it can be. It ends with the
            // callback, before the export goes on and needs the ledger again.
            accounting::WriteTransaction hold(other->store());
            otherCouldWrite = hold.begun();
            auto headers = other->openView(QStringLiteral("AR0032"), QStringLiteral("AR"));
            if (headers && headers->browse(QString(), true)) {
                while (headers->fetch())
                    seenAtTheBox << headers->value(QStringLiteral("IDINVC")).toString();
            }
        });
        BatchState batch;
        QVERIFY(Export_Invoices(context, list, batch, {}));
        QCOMPARE(w.dialogs().count(), 1);
        QVERIFY(w.dialogs().last().text.contains("not less than the rent"));
        QVERIFY(otherCouldWrite);
        QCOMPARE(openTransactions, 0);
        QStringList before;
        // The expected numbers are taken from the list up to the refused row, not from the order
        // of seeding, because the list's order decides what was written before the box.
        for (int row = 0; row < 3; ++row) {
            list.moveTo(row);
            const QString number = list.records().field(QStringLiteral("RentNum")).toText();
            const bool refused = number == numbers[2];
            QCOMPARE(list.status(row), refused ? RowStatus::Failed : RowStatus::Exported);
            if (refused)
                break;
            before << number;
        }
        // Without this, two empty lists would compare equal and the test would pass with nothing
        // committed.
        QVERIFY(!before.isEmpty());
        QCOMPARE(seenAtTheBox, before);
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [Rents] WHERE [APBatch_ID] = ?;"), {batch.batchId}).toInt(), 2);
    }

    // More documents than one group holds: each group is committed in turn and every document
    // is stamped once, in entry order.
    void documentsBeyondOneGroupAreAllWrittenAndStamped_data() { TestDatabase::addBackendData(); }
    // Sends 2050 rents in one run. Numbering has to run on from one group to the next, so the last
    // entry equals the number of rents, and a group left unstamped would show in the final count.
    void documentsBeyondOneGroupAreAllWrittenAndStamped()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const int rents = 2050;
        {
            // One commit for the lot: row by row, the setup alone would take most of the test.
            data::Transaction setUp(w.connection());
            // The block closes the setup transaction before the export begins its own. Were it not
            // active, the rents would be saved one by one; were it not committed, the list would
            // come out empty.
            QVERIFY(setUp.isActive());
            // Numbers are padded to four digits, T1-0001 to T1-2050, so that they sort as text in
            // the same order as by value.
            for (int i = 1; i <= rents; ++i)
                w.rent(a, QStringLiteral("T1-%1").arg(i, 4, 10, QLatin1Char('0')), "700", March);
            QVERIFY(setUp.commit());
        }
        ExportContext context = w.context(ExportKind::Rents);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        QCOMPARE(list.count(), rents);
        BatchState batch;
        QVERIFY(Export_Invoices(context, list, batch, {}));
        QCOMPARE(w.dialogs().count(), 0);
        for (int row = 0; row < rents; ++row)
            QCOMPARE(list.status(row), RowStatus::Exported);
        QCOMPARE(batch.lastEntry, rents);
        const auto headers = w.ledger("AR0032", QStringLiteral("CNTBTCH = %1").arg(batch.number), {"CNTITEM"});
        QCOMPARE(headers.size(), rents);
        QCOMPARE(headers.last()["CNTITEM"].toInt(), rents);
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [Rents] WHERE [APBatch_ID] = ?;"), {batch.batchId}).toInt(),
                 rents);
    }

    // A stamp the company database refuses fails its own row only: the documents of the same
    // group are stamped all the same, and the refusal is reported once.
    void aRefusedStampFailsItsRowOnly_data() { TestDatabase::addBackendData(); }
    // The refused stamp belongs to the middle rent, so there is one document before it and one
    // after it in the group, and both must keep their stamps.
    void aRefusedStampFailsItsRowOnly()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const int first = w.rent(a, "T1-0126", "700", March);
        const int refused = w.rent(a, "T1-0226", "700", March);
        const int third = w.rent(a, "T1-0326", "700", March);
        const QString refusal = w.refuseStamp(QStringLiteral("Rents"), refused);
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        ExportContext context = w.context(ExportKind::Rents);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        BatchState batch;
        QVERIFY(Export_Invoices(context, list, batch, {}));
        QCOMPARE(w.dialogs().count(), 1);
        QVERIFY2(w.dialogs().last().text.contains("stamp refused"), qPrintable(w.dialogs().last().text));
        // The refused rent is found by its ID, so the test holds whatever order the list has.
        for (int row = 0; row < 3; ++row) {
            list.moveTo(row);
            QCOMPARE(list.status(row), list.documentId(row) == refused ? RowStatus::Failed : RowStatus::Exported);
        }
        for (int id : {first, third})
            QCOMPARE(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [Rents] WHERE [ID] = ?;"), {id}).toInt(), batch.batchId);
        QCOMPARE(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [Rents] WHERE [ID] = ?;"), {refused}).toInt(), 0);
        // The ledger took the document; the next export meets it by the duplicate rule.
        QCOMPARE(w.ledger("AR0032", QStringLiteral("IDINVC = T1-0226"), {"IDINVC"}).size(), 1);
    }

    // A document the ledger refuses part of leaves nothing of itself there: its header and lines
    // go with the refused schedule, and the next document is written as usual.
    void aRefusedScheduleLeavesNoHalfDocument_data() { TestDatabase::addBackendData(); }
    // The schedule is refused for T1-0326 only. By then its header and line may already be in the
    // ledger, so the counts of lines and schedules show whether they were taken back: one of each,
    // both belonging to T2-0326.
    void aRefusedScheduleLeavesNoHalfDocument()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const dbtest::Tenancy b = w.tenancy("2", "T2");
        const int refused = w.rent(a, "T1-0326", "700", March);
        const int taken = w.rent(b, "T2-0326", "800", March);
        // The refusal is set on the ledger side, where refuseStamp works on the company database.
        // This document therefore never reaches the ledger whole, while one with a refused stamp
        // does.
        const QString refusal = w.refuseDocument(QStringLiteral("AR0034"), QStringLiteral("T1-0326"));
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        ExportContext context = w.context(ExportKind::Rents);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        QCOMPARE(list.count(), 2);
        BatchState batch;
        QVERIFY(Export_Invoices(context, list, batch, {}));
        QCOMPARE(list.status(0), RowStatus::Failed);
        QCOMPARE(list.status(1), RowStatus::Exported);
        QCOMPARE(w.dialogs().count(), 1);
        const QString inBatch = QStringLiteral("CNTBTCH = %1").arg(batch.number);
        const auto headers = w.ledger("AR0032", inBatch, {"CNTITEM", "IDINVC"});
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers[0]["IDINVC"].toString(), QStringLiteral("T2-0326"));
        // The refused document took no entry number with it: the next one has the first.
        QCOMPARE(headers[0]["CNTITEM"].toInt(), 1);
        QCOMPARE(w.ledger("AR0033", inBatch, {"CNTLINE"}).size(), 1);
        QCOMPARE(w.ledger("AR0034", inBatch, {"CNTITEM"}).size(), 1);
        QCOMPARE(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [Rents] WHERE [ID] = ?;"), {refused}).toInt(), 0);
        QCOMPARE(w.scalar(QStringLiteral("SELECT [APBatch_ID] FROM [Rents] WHERE [ID] = ?;"), {taken}).toInt(), batch.batchId);
    }

    void theBatchIsChosenByTheAppendOption_data()
    {
        QTest::addColumn<QString>("backend");
        // A QVariant rather than an int, so that an option stored as Null can have its own row. It
        // has to behave like 0 and make a new batch.
        QTest::addColumn<QVariant>("append");
        QTest::addColumn<bool>("openBatch");
        QTest::addColumn<bool>("registered");
        QTest::addColumn<bool>("appended");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + " append to the open batch")) << backend << QVariant(1) << true << false << true;
            QTest::newRow(qPrintable(backend + " append, its register row kept")) << backend << QVariant(1) << true << true << true;
            QTest::newRow(qPrintable(backend + " append, none open")) << backend << QVariant(1) << false << false << false;
            QTest::newRow(qPrintable(backend + " new batch")) << backend << QVariant(0) << true << false << false;
            QTest::newRow(qPrintable(backend + " option Null")) << backend << QVariant() << true << false << false;
        }
    }
    // Sets up a batch left by an earlier screen, with or without its register row, and then
    // exports with a fresh BatchState. The new rent joins the old batch only when the option is 1
    // and a batch is open; otherwise a new one is made.
    void theBatchIsChosenByTheAppendOption()
    {
        QFETCH(QVariant, append);
        QFETCH(bool, openBatch);
        QFETCH(bool, registered);
        QFETCH(bool, appended);
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        qint64 existing = 0;
        qint32 existingRow = 0;
        if (openBatch) {
            // An earlier screen's batch, still open, with one entry.
            w.rent(a, "T1-0226", "700", March.addMonths(-1));
            // The context says Charges although the list holds a rent. That registers the batch as
            // "Charge Invoice", so the check of BaType at the end can tell a register row that was
            // kept from one made by the rent export.
            ExportContext earlier = w.context(ExportKind::Charges);
            ExportList first;
            QVERIFY(first.load(ExportKind::Rents, w.connection(), earlier.options, {}));
            first.selectAll(true);
            BatchState earlierBatch;
            QVERIFY(Export_Invoices(earlier, first, earlierBatch, {}));
            existing = earlierBatch.number;
            existingRow = earlierBatch.batchId;
            // Only the register row goes; the ledger still has the batch open. The next export
            // must find it there and record it again, this time as "Rent Invoice".
            if (!registered)
                QVERIFY(dbtest::exec(w.connection(), QStringLiteral("DELETE FROM [APBatch];")));
        }
        // Seeded after the earlier export, so that the earlier batch has one entry and this rent
        // is the only one left to list.
        w.rent(a, "T1-0326", "700", March);
        ExportOptions options = ExportWorld::options();
        options.batch = append.isNull() ? std::nullopt : std::optional<int>(append.toInt());
        ExportContext context = w.context(ExportKind::Rents, options);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        BatchState batch;
        QVERIFY(Export_Invoices(context, list, batch, {}));
        QCOMPARE(list.status(0), RowStatus::Exported);
        // With no earlier batch existing stays 0, which the new batch's number does not equal, so
        // the same comparison serves all rows.
        QCOMPARE(batch.number == existing, appended);
        QCOMPARE(w.batchTypeText, appended ? QStringLiteral("Appending to an existing Invoice Batch.")
                                           : QStringLiteral("Created a new Invoice Batch."));
        const auto header = w.ledger("AR0032", QStringLiteral("IDINVC = T1-0326"), {"CNTITEM"});
        // T1-0226 has entry 1 of the old batch, so an appended rent gets 2; in a new batch it gets
        // 1.
        QCOMPARE(header[0]["CNTITEM"].toInt(), appended ? 2 : 1);
        if (registered)
            QCOMPARE(batch.batchId, existingRow);
        // The register row of a batch found open keeps the type of whoever recorded it first.
        if (appended)
            QCOMPARE(w.scalar(QStringLiteral("SELECT [BaType] FROM [APBatch] WHERE [ID] = ?;"), {batch.batchId}).toString(),
                     registered ? QStringLiteral("Charge Invoice") : QStringLiteral("Rent Invoice"));
        // Appending must use the register row that is there, or add one if it is missing, but
        // never leave two for the same number.
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [APBatch] WHERE [BaNumber] = ?;"), {batch.number}).toInt(), 1);
    }

    void postingRunsOnlyWhenTheCompanyAsksAndThisRunWrote_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("append");
        QTest::addColumn<int>("post");
        QTest::addColumn<bool>("listings");
        QTest::addColumn<bool>("anything");
        QTest::addColumn<bool>("posted");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + " post")) << backend << 0 << 1 << false << true << true;
            QTest::newRow(qPrintable(backend + " list, then post")) << backend << 0 << 1 << true << true << true;
            QTest::newRow(qPrintable(backend + " appending never posts")) << backend << 1 << 1 << false << true << false;
            QTest::newRow(qPrintable(backend + " posting off")) << backend << 0 << 0 << false << true << false;
            QTest::newRow(qPrintable(backend + " nothing written")) << backend << 0 << 1 << false << false << false;
        }
    }
    // Posting needs three things together: the option is on, the run made its own batch instead of
    // appending, and it wrote something. The rows switch them off one at a time, and the listing
    // setting is tried in both states.
    void postingRunsOnlyWhenTheCompanyAsksAndThisRunWrote()
    {
        QFETCH(int, append);
        QFETCH(int, post);
        QFETCH(bool, listings);
        QFETCH(bool, anything);
        QFETCH(bool, posted);
        EXPORT_WORLD(w);
        QVERIFY(w.company().setup().setBatchListingRequired(listings));
        // T404 has no customer in the ledger, so its rent fails without a box and the run ends
        // with nothing written.
        const dbtest::Tenancy a = w.tenancy("1", anything ? "T1" : "T404", anything);
        w.rent(a, "T1-0326", "700", March);
        ExportOptions options = ExportWorld::options();
        options.batch = append;
        options.batchPost = post;
        ExportContext context = w.context(ExportKind::Rents, options);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        BatchState batch;
        QVERIFY(Export_Invoices(context, list, batch, {}));
        QCOMPARE(w.dialogs().count(), 0);
        const auto batches = w.ledger("AR0031", QString(), {"CNTBTCH", "BTCHSTTS", "SWPRINTED"});
        // A run that writes nothing makes no batch.
        if (!anything) {
            QCOMPARE(batch.batchId, 0);
            QCOMPARE(batches.size(), 0);
            QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [APBatch];")).toInt(), 0);
            return;
        }
        // Posting sets the batch number back to 0 but leaves batchId, which the checks below need
        // to find the register row.
        QVERIFY(batch.batchId != 0);
        QCOMPARE(batches.size(), 1);
        // The batch status goes from 1 to 3 when it is posted. The register's Posted field must
        // say the same, as the two are kept in different databases.
        QCOMPARE(batches[0]["BTCHSTTS"].toInt(), posted ? 3 : 1);
        // The batch is marked as printed only when the company requires listings and the batch was
        // posted; one that is not posted is not listed either.
        QCOMPARE(batches[0]["SWPRINTED"].toBool(), posted && listings);
        QCOMPARE(w.scalar(QStringLiteral("SELECT [Posted] FROM [APBatch] WHERE [ID] = ?;"), {batch.batchId}).toInt(), posted ? 1 : 0);
        if (posted) {
            const QString number = QString::number(batches[0]["CNTBTCH"].toInt());
            QVERIFY(w.statusTexts.contains(QStringLiteral("Posting Batch  ") + number + QStringLiteral("...")));
            QCOMPARE(w.statusTexts.last(), QStringLiteral("Invoice Batch  ") + number + QStringLiteral(" posted successfully."));
            QCOMPARE(w.scalar(QStringLiteral("SELECT [PostDate] FROM [APBatch] WHERE [ID] = ?;"), {batch.batchId}).toDateTime().date(),
                     QDate::currentDate());
            // A posted batch is let go: the next export of the screen starts a new one.
            QCOMPARE(batch.number, 0);
        }
    }

    void aSecondExportOfOneScreenContinuesItsBatch_data() { TestDatabase::addBackendData(); }
    // Exports twice with the same BatchState, a row at a time. The second run must use the batch
    // it finds there without announcing or registering another.
    void aSecondExportOfOneScreenContinuesItsBatch()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        w.rent(a, "R-1", "700", March);
        w.rent(a, "R-2", "700", March.addMonths(1));
        ExportContext context = w.context(ExportKind::Rents);
        ExportList list;
        QVERIFY(list.load(ExportKind::Rents, w.connection(), context.options, {}));
        QVERIFY(list.toggle(0));
        BatchState batch;
        QVERIFY(Export_Invoices(context, list, batch, {}));
        const qint32 number = batch.number;
        // toggle returns true when the row becomes ready. The row just exported gives false, so
        // the second run has row 1 alone.
        QVERIFY(!list.toggle(0));
        QVERIFY(list.toggle(1));
        // Emptied so that a second announcement would be seen. It stays empty because the batch is
        // neither made nor looked for again.
        w.batchTypeText.clear();
        QVERIFY(Export_Invoices(context, list, batch, {}));
        QCOMPARE(batch.number, number);
        QCOMPARE(w.batchTypeText, QString());
        const auto second = w.ledger("AR0032", QStringLiteral("IDINVC = R-2"), {"CNTBTCH", "CNTITEM"});
        QCOMPARE(second[0]["CNTBTCH"].toInt(), number);
        QCOMPARE(second[0]["CNTITEM"].toInt(), 2);
        QCOMPARE(w.scalar(QStringLiteral("SELECT COUNT(*) FROM [APBatch];")).toInt(), 1);
    }

    void chargesTakeTheirTypesAccountAndDueDate_data() { TestDatabase::addBackendData(); }
    // Compares two charges: one with a type that has its own account and a due date, the other
    // with neither. The account shown in the list must be the one that reaches the ledger line.
    void chargesTakeTheirTypesAccountAndDueDate()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        const int repair = w.chargeType("Repair", "4100-100");
        // The type has -1 in place of an account, and its charge ends up on 4300-100, an account
        // that no type in this test names.
        const int other = w.chargeType("Other", "-1");
        w.charge(a, "C-1", "120", repair, March, March.addDays(14));
        w.charge(a, "C-2", "30", other, March, QDate());
        ExportContext context = w.context(ExportKind::Charges);
        const QVector<RevAccount> accounts = {{repair, 1}, {other, -1}};
        ExportList list;
        QVERIFY(w.loadReady(list, context, accounts));
        QCOMPARE(list.cells(0).at(11), QStringLiteral("4100-100"));
        QCOMPARE(list.cells(1).at(11), QStringLiteral("4300-100"));
        BatchState batch;
        QVERIFY(Export_Invoices(context, list, batch, accounts));
        QCOMPARE(w.dialogs().count(), 0);
        const auto first = w.ledger("AR0032", QStringLiteral("IDINVC = C-1"), {"INVCDESC", "DATEDUE", "SPECINST", "IDTRX"});
        QCOMPARE(first[0]["INVCDESC"].toString(), QStringLiteral("Charge: Maple Court P1 - 101"));
        // 14 days after 1 March is 15 March. The charge's own due date is used in the header, and
        // the schedule must have the same one.
        QCOMPARE(first[0]["DATEDUE"].toDate(), March.addDays(14));
        QCOMPARE(first[0]["SPECINST"].toString(), QString());
        QCOMPARE(first[0]["IDTRX"].toInt(), 12);
        const auto lines = w.ledger("AR0033", QStringLiteral("CNTBTCH = %1").arg(batch.number), {"CNTITEM", "IDACCTREV", "AMTEXTN"});
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0]["IDACCTREV"].toString(), QStringLiteral("4100-100"));
        QCOMPARE(lines[1]["IDACCTREV"].toString(), QStringLiteral("4300-100"));
        const auto schedules = w.ledger("AR0034", QStringLiteral("CNTBTCH = %1 AND CNTITEM = 1").arg(batch.number), {"DATEDUE"});
        QCOMPARE(schedules.size(), 1);
        QCOMPARE(schedules[0]["DATEDUE"].toDate(), March.addDays(14));
        QCOMPARE(w.scalar(QStringLiteral("SELECT [BaType] FROM [APBatch] WHERE [ID] = ?;"), {batch.batchId}).toString(),
                 QStringLiteral("Charge Invoice"));
    }

    void creditNotesAreCreditsWithTheirLedgerNumber_data() { TestDatabase::addBackendData(); }
    // A credit note goes through the same export as the invoices but with its own document type,
    // and it writes the ledger's number back to its row along with the stamp.
    void creditNotesAreCreditsWithTheirLedgerNumber()
    {
        EXPORT_WORLD(w);
        const dbtest::Tenancy a = w.tenancy("1", "T1");
        // The blanks around the number are deliberate: APDocNum must come back as CN-7, without
        // them.
        const int id = w.creditNote(a, " CN-7 ", "45.50", March);
        ExportContext context = w.context(ExportKind::CreditNotes);
        ExportList list;
        QVERIFY(w.loadReady(list, context));
        // The list has 11 cells for a credit note, so index 10 is the last, and it holds the
        // account. Charges have the account at 11.
        QCOMPARE(list.cells(0).size(), 11);
        QCOMPARE(list.cells(0).at(10), QStringLiteral("4000-100"));
        BatchState batch;
        QVERIFY(Export_Invoices(context, list, batch, {}));
        QCOMPARE(w.dialogs().count(), 0);
        QCOMPARE(list.status(0), RowStatus::Exported);
        const auto header = w.ledger("AR0032", QStringLiteral("CNTBTCH = %1").arg(batch.number),
                                     {"TEXTTRX", "IDTRX", "INVCDESC", "SPECINST"});
        QCOMPARE(header.size(), 1);
        QCOMPARE(header[0]["TEXTTRX"].toInt(), 3);
        QCOMPARE(header[0]["IDTRX"].toInt(), 34);
        QCOMPARE(header[0]["INVCDESC"].toString(), QStringLiteral("Credit Note: Maple Court P1 - 101"));
        QCOMPARE(header[0]["SPECINST"].toString(), QStringLiteral("Overcharge"));
        const auto line = w.ledger("AR0033", QStringLiteral("CNTBTCH = %1").arg(batch.number), {"AMTEXTN", "IDACCTREV"});
        QCOMPARE(line[0]["IDACCTREV"].toString(), QStringLiteral("4000-100"));
        data::Recordset row = w.connection().query(QStringLiteral("SELECT * FROM [CreditNotes] WHERE [ID] = ?;"), {id});
        QCOMPARE(row["APBatch_ID"].toInt(), batch.batchId);
        QCOMPARE(row["APDocNum"].toText(), QStringLiteral("CN-7"));
        QCOMPARE(w.scalar(QStringLiteral("SELECT [BaType] FROM [APBatch] WHERE [ID] = ?;"), {batch.batchId}).toString(),
                 QStringLiteral("Credit Note"));
    }

    void aReceiptBatchTheLedgerDoesNotHoldIsNotPosted_data() { TestDatabase::addBackendData(); }
    // Asks for batch 12, which was never made. Posting must return false, tell the user in the
    // status line and in a box, and not bring the batch into being by opening it.
    void aReceiptBatchTheLedgerDoesNotHoldIsNotPosted()
    {
        EXPORT_WORLD(w);
        ExportContext context = w.context(ExportKind::Payments);
        QVERIFY(!Post_ReceiptBatch(context, 12, 0));
        // The complete list is compared, so an extra message between the start and the failure
        // would be noticed too.
        QCOMPARE(w.statusTexts, (QStringList{"Posting Batch  12...", "Payment Batch 12 not posted."}));
        QCOMPARE(w.dialogs().count(), 1);
        QCOMPARE(w.dialogs().last().title, QStringLiteral("Posting Failure"));
        QCOMPARE(w.dialogs().last().text,
                 QStringLiteral("The Posting of Batch 12 has failed.\r\nThe Batch will need to be posted from Accounting."));
        QCOMPARE(w.ledger("AR0041", QStringLiteral("CNTBTCH = 12"), {"CNTBTCH"}).size(), 0);
    }

    void aReceiptBatchIsListedPostedAndMarkedByItsRow_data() { TestDatabase::addBackendData(); }
    // Takes a receipt batch through its stages by direct calls, without a payment: create it in
    // the ledger, record it in the register, then finish it, which lists and posts it.
    void aReceiptBatchIsListedPostedAndMarkedByItsRow()
    {
        EXPORT_WORLD(w);
        QVERIFY(w.company().setup().setBatchListingRequired(true));
        ExportOptions options = ExportWorld::options();
        // 0 asks for a new batch and 1 for posting, as with the invoice options. The bank has to
        // be set before Create_RecBatch, as the ledger's batch must show it in IDBANK.
        options.receiptBatch = 0;
        options.receiptPost = 1;
        options.receiptBank = QStringLiteral("OPER");
        ExportContext context = w.context(ExportKind::Payments, options);
        BatchState batch;
        QVERIFY(Create_RecBatch(context, batch, QString()));
        QCOMPARE(w.batchTypeText, QStringLiteral("Created a new Receipt Batch."));
        QVERIFY(recordBatch(context, batch));
        // An invoice batch register row of the same number stays unposted.
        const int other = dbtest::insertRow(w.connection(), "APBatch",
                                            {{"BaType", "Rent Invoice"}, {"BaNumber", batch.number}, {"Posted", 0}});
        // Set by hand because no receipt was exported here; an export marks the batch once it has
        // written something, and posting depends on that.
        batch.written = true;
        // Copied first, because Finish_ReceiptBatch sets the number back to 0 once the batch is
        // posted.
        const qint32 number = batch.number;
        Finish_ReceiptBatch(context, batch);
        QCOMPARE(batch.number, 0);
        QCOMPARE(w.dialogs().count(), 0);
        const auto batches = w.ledger("AR0041", QStringLiteral("CNTBTCH = %1").arg(number), {"BATCHSTAT", "SWPRINTED", "IDBANK"});
        QCOMPARE(batches.size(), 1);
        QCOMPARE(batches[0]["BATCHSTAT"].toInt(), 3);
        QCOMPARE(batches[0]["IDBANK"].toString(), QStringLiteral("OPER"));
        QCOMPARE(w.scalar(QStringLiteral("SELECT [Posted] FROM [APBatch] WHERE [BaType] = 'Payment Receipt';")).toInt(), 1);
        QCOMPARE(w.scalar(QStringLiteral("SELECT [Posted] FROM [APBatch] WHERE [ID] = ?;"), {other}).toInt(), 0);
        QVERIFY(w.statusTexts.contains(QStringLiteral("Printing the Batch List report.")));
        QVERIFY(w.statusTexts.last().endsWith(QStringLiteral(" posted successfully.")));
    }
};

// The moc include after this is needed because a class with Q_OBJECT is declared in a .cpp;
// without it the class's meta-object code would be missing when linking.
TENMORA_TEST(TestInvoiceExport)
#include "tst_InvoiceExport.moc"
