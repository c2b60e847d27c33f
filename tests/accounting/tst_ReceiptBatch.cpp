/*
 * Runs customer receipts through the accounting views against a freshly built test company:
 * payments are keyed into a batch, the batch is posted, and the customer's open documents are read
 * back. The helpers carry the common path: postedInvoices gives a customer two documents to pay,
 * newMoney writes one receipt with its applications, and openDocuments reports what is still owed.
 * A batch must be created and selected before a receipt is keyed, and the application lines go in
 * before the header that owns them. Each test has its own company and session, so no state passes
 * from one test to the next.
 */
#include "platform/accounting/xapiReport.h"
#include "tests/accounting/LedgerTestHelpers.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace accounting;

namespace {

// R-1 carries this date and R-2 the day after, so both invoices are older than the payments dated
// PayDate.
const QDate DocDate(2026, 3, 1);
const QDate PayDate(2026, 3, 10);

// A customer with two posted invoices: R-1 of 1000 and R-2 of 500.
bool postedInvoices(AccountingTestCompany &company, xapiSession &session)
{
    if (!company.addCustomer("T-1", "Ada Lovelace"))
        return false;
    InvoiceSet set(session);
    const qint64 batch = set.createBatch();
    // The chain stops at the first failure, so a batch with a missing invoice is never posted. The
    // true given to postBatch goes with an invoice batch; the receipt tests pass false.
    return set.selectBatch(batch) && set.writeDocument(1, "T-1", "R-1", DocDate, {{"4000-100", "1000"}})
           && set.writeDocument(2, "T-1", "R-2", DocDate.addDays(1), {{"4000-100", "500"}})
           && postBatch(session, true, batch);
}

// The customer's open documents as "number balance", in the order the pending view gives them.
QStringList openDocuments(xapiSession &session, const QString &customer)
{
    // A separate ReceiptSet does the listing, so the views the caller is working with are not the
    // ones being moved.
    ReceiptSet set(session);
    QStringList found;
    set.pending->putNoVerify("IDCUST", customer);
    set.pending->process();
    set.pending->order(0);
    // Keys run downwards from -1, and the first one that cannot be read ends the list. At most 19
    // documents are returned, because k stops before 20; a test with more open documents would
    // need a higher limit.
    for (int k = 1; k < 20; ++k) {
        set.pending->putNoVerify("CNTKEY", QString::number(-k));
        if (!set.pending->read())
            break;
        // The balance is compared as text, so expected values need both decimals, as in "R-2
        // 500.00".
        found.append(set.pending->value("IDINVC").toString() + QLatin1Char(' ') + set.pending->value("PENDNGBAL").toString());
    }
    return found;
}

// New money applied to documents, written the way the payment export writes it.
bool newMoney(xapiSession &session, ReceiptSet &set, const QString &customer, const QString &number,
              const QString &amount, const QList<QPair<QString, QString>> &applied)
{
    // The next entry number follows the last one in the batch: in a new batch 0 + 1 gives entry 1.
    // The batch view must therefore already hold the selected batch.
    const int entry = set.batch->value("CNTLASTITM").toInt() + 1;
    bool ok = set.header->clearGenerate() && set.header->put("CNTITEM", entry) && set.header->put("IDCUST", customer)
              && set.header->put("RMITTYPE", 1) && set.header->put("IDRMIT", number)
              && set.header->put("TEXTRMIT", QString("Payment " + number)) && set.header->put("DATERMIT", PayDate)
              && set.header->put("TEXTPAYOR", "Ada Lovelace") && set.header->put("AMTRMIT", amount)
              && set.header->put("AMTRMITTC", amount);
    // The pending view gets the amount of the first application, or the whole receipt when nothing
    // is applied. For a receipt of 1200 with 1000 on R-1 it gets 1000, while the header keeps
    // 1200.
    ok = ok && set.pending->clearGenerate() && set.pending->put("CNTBTCH", set.batch->value("CNTBTCH"))
         && set.pending->put("CNTITEM", entry) && set.pending->put("IDCUST", customer)
         && set.pending->put("AMTRMIT", applied.isEmpty() ? amount : applied.first().second)
         && set.pending->putNoVerify("STDOCDTE", QDate(100, 1, 1)) && set.pending->putNoVerify("PROTYPE", "1")
         && set.pending->process();
    int line = 0;
    for (const auto &[document, paid] : applied) {
        // Lines get the keys -1, -2 and so on. Once ok is false the short circuit skips the
        // remaining puts and inserts, and line is no longer counted down.
        ok = ok && set.applied->clearGenerate() && set.applied->put("IDINVC", document)
             && set.applied->put("CNTPAYM", "1") && set.applied->put("CNTLINE", --line)
             && set.applied->put("AMTPAYM", paid) && set.applied->insert();
    }
    // The header is inserted only after its application lines, and the batch is updated last.
    ok = ok && set.header->insert() && set.header->update() && set.batch->update();
    // The resets also run after a failure, and their answers do not change ok, so the caller still
    // learns whether the receipt itself was written.
    set.pending->reset();
    set.applied->reset();
    set.header->reset();
    Q_UNUSED(session)
    return ok;
}

}

class TestAccountingReceiptBatch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Takes one batch with two receipts the whole way: entry 1 pays an invoice and leaves money
    // over, entry 2 is a cash receipt. The batch is then listed, posted and checked through the
    // customer's open documents.
    void fullReceiptBatchIsWrittenListedPostedAndReadBack()
    {
        AccountingTestCompany company;
        auto session = company.signOn();
        // The message is the session's last error, or the company set-up's error if the session
        // has none. The count is tested first because last() needs at least one item.
        QVERIFY2(postedInvoices(company, *session), qPrintable(session->errors().count()
                                                                   ? session->errors().items().last().description
                                                                   : company.setup().error()));
        ReceiptSet set(*session);
        const qint64 batch = set.createBatch();
        QVERIFY(batch > 0);
        QVERIFY(set.selectBatch(batch));
        // Only 1000 of the 1200 is applied, which leaves the 200 that the last check of this test
        // looks for.
        QVERIFY(newMoney(*session, set, "T-1", "P-1", "1200", {{"R-1", "1000"}}));
        // The cash receipt below takes this value plus one, and the later filter on CNTITEM = 2
        // relies on it.
        QCOMPARE(set.batch->value("CNTLASTITM").toInt(), 1);

        // A cash-method receipt belongs to no customer and carries its own distribution.
        QVERIFY(set.header->clearGenerate());
        QVERIFY(set.header->put("CNTITEM", set.batch->value("CNTLASTITM").toInt() + 1));
        QVERIFY(set.header->put("RMITTYPE", 5));
        QVERIFY(set.header->put("IDRMIT", "INV-77"));
        QVERIFY(set.header->put("DATERMIT", PayDate));
        QVERIFY(set.header->put("AMTRMIT", "50"));
        // The single distribution line carries the same 50 as the header and is inserted before
        // it.
        QVERIFY(set.misc->clearGenerate());
        QVERIFY(set.misc->put("IDACCT", "4300-100"));
        QVERIFY(set.misc->put("AMTDIST", "50"));
        QVERIFY(set.misc->insert());
        QVERIFY(set.header->insert());
        QVERIFY(set.batch->update());
        QCOMPARE(session->errors().count(), 0);

        // A newly opened view reads the line back, so the account comes from what was stored and
        // not from the fields still held in set.misc.
        auto lines = session->openView("AR0043", "AR");
        QVERIFY(lines->browse(QStringLiteral("CNTBTCH = %1 AND CNTITEM = 2").arg(batch), true));
        QVERIFY(lines->fetch());
        QCOMPARE(lines->value("IDACCT").toString(), QStringLiteral("4300-100"));

        xapiReport report;
        QVERIFY(report.select(session.get(), "ARCBTCLZ", ""));
        // The same number at both ends limits the listing to this one batch.
        QVERIFY(report.setParameter("FROMBATCH", QString::number(batch)));
        QVERIFY(report.setParameter("TOBATCH", QString::number(batch)));
        QVERIFY(report.printOut(1));
        // The listing shows the full 1200 received, not the 1000 applied. Joining its lines lets
        // one search cover the whole text.
        QVERIFY(report.listing().join('\n').contains("P-1 1200.00"));
        auto printed = session->openView("AR0076", "AR");
        QVERIFY(printed->init());
        QVERIFY(printed->put("CMNDCODE", "30"));
        QVERIFY(printed->put("CNTBTCHFRM", QString::number(batch)));
        QVERIFY(printed->put("CNTBTCHTO", QString::number(batch)));
        QVERIFY(printed->process());

        // The posting routine's own browse form, with the sign blank of the number.
        QVERIFY(set.batch->browse(QStringLiteral("CNTBTCH =  %1").arg(batch), true));
        QVERIFY(set.batch->fetch());
        QCOMPARE(set.batch->value("BATCHSTAT").toInt(), 1);
        // The status is 1 just before posting and 3 after it, so the listing steps above must
        // leave the batch unposted.
        QVERIFY(postBatch(*session, false, batch));
        QCOMPARE(session->errors().count(), 0);
        // postBatch is not given this set, so the batch record is read again before its new status
        // is checked.
        QVERIFY(set.batch->read());
        QCOMPARE(set.batch->value("BATCHSTAT").toInt(), 3);
        // R-1 is paid; what was not applied stays with the customer as unapplied cash.
        QCOMPARE(openDocuments(*session, "T-1"), (QStringList{"R-2 500.00", "P-1 -200.00"}));
    }

    // Follows one prepayment through two batches: the first records 300 as PP-7 with a negative
    // balance, the second uses it against R-2.
    void prepaymentGetsItsNumberAndIsAppliedLater()
    {
        AccountingTestCompany company;
        auto session = company.signOn();
        QVERIFY(postedInvoices(company, *session));
        ReceiptSet set(*session);
        const qint64 first = set.createBatch();
        QVERIFY(set.selectBatch(first));
        QVERIFY(set.header->clearGenerate());
        QVERIFY(set.header->put("CODEPYMTYP", "CA"));
        QVERIFY(set.header->put("CNTITEM", 1));
        QVERIFY(set.header->put("RMITTYPE", 3));
        QVERIFY(set.header->put("IDCUST", "T-1"));
        QVERIFY(set.header->put("IDRMIT", "PP-7"));
        QVERIFY(set.header->put("DATERMIT", PayDate));
        QVERIFY(set.header->put("AMTRMIT", "300"));
        QVERIFY(set.applied->clearGenerate());
        // No document number is put on this line. The check after the read expects PP-7, the
        // number put on the header, so the header fields have to be filled before the line is
        // inserted.
        QVERIFY(set.applied->putNoVerify("CNTLINE", "0"));
        QVERIFY(set.applied->put("CNTITEM", 1));
        QVERIFY(set.applied->put("CODEPAYM", "CA"));
        QVERIFY(set.applied->put("IDCUST", "T-1"));
        QVERIFY(set.applied->put("TRXTYPE", 2));
        QVERIFY(set.applied->put("AMTPAYM", "300"));
        QVERIFY(set.applied->insert());
        QVERIFY(set.applied->read());
        QCOMPARE(set.applied->value("IDINVC").toString(), QStringLiteral("PP-7"));
        QVERIFY(set.header->insert());
        QVERIFY(set.batch->update());
        QVERIFY(postBatch(*session, false, first));
        // The invoices are untouched at this point; the prepayment stands beside them as a credit
        // of 300.
        QCOMPARE(openDocuments(*session, "T-1"), (QStringList{"R-1 1000.00", "R-2 500.00", "PP-7 -300.00"}));

        // Apply the prepayment to R-2 the way the payment export searches for it.
        const qint64 second = set.createBatch();
        QVERIFY(set.selectBatch(second));
        QVERIFY(set.header->clearGenerate());
        QVERIFY(set.header->put("IDCUST", "T-1"));
        QVERIFY(set.header->put("RMITTYPE", 4));
        QVERIFY(set.header->putNoVerify("PROCESSCMD", "0"));
        QVERIFY(set.header->put("DOCNBR", "PP-7"));
        QVERIFY(set.header->put("TEXTRMIT", "P-8"));
        QVERIFY(set.header->put("DATERMIT", PayDate));
        // The search starts at key -1 and goes down by one, the same key scheme openDocuments
        // uses.
        int k = -1;
        QVERIFY(set.pending->put("PAYMTYPE", "CA"));
        QVERIFY(set.pending->put("CNTBTCH", second));
        QVERIFY(set.pending->put("CNTITEM", set.header->value("CNTITEM")));
        QVERIFY(set.pending->put("IDCUST", set.header->value("IDCUST")));
        QVERIFY(set.pending->process());
        QVERIFY(set.pending->order(0));
        QVERIFY(set.pending->put("CNTKEY", k));
        QVERIFY(set.pending->read());
        // The loop ends at R-2, or the QVERIFY on the read ends the test when the keys run out, so
        // it cannot run forever. If the order is that of the list checked above, R-2 is found at k
        // = -2.
        while (set.pending->value("IDINVC").toString().trimmed() != QLatin1String("R-2")) {
            QVERIFY(set.pending->put("CNTKEY", --k));
            QVERIFY(set.pending->read());
        }
        // DOCTYPE is never put in this test, so the 1 must have been filled in by the view.
        QCOMPARE(set.header->value("DOCTYPE").toInt(), 1);
        QVERIFY(set.pending->put("CNTITEM", 1));
        QVERIFY(set.pending->putNoVerify("CNTKEY", QString::number(k)));
        QVERIFY(set.pending->put("AMTRMIT", "300"));
        // The record is read again at the key that was found, and only then marked with APPLY. The
        // update of the pending view does the applying here; no line is inserted through
        // set.applied for this receipt.
        QVERIFY(set.pending->read());
        QVERIFY(set.pending->put("APPLY", "Y"));
        QVERIFY(set.pending->update());
        QVERIFY(set.header->insert());
        // The entry number was not put for this batch, so the header has to have received 1 by
        // itself.
        QCOMPARE(set.header->value("CNTITEM").toInt(), 1);
        QVERIFY(postBatch(*session, false, second));
        // R-2 falls from 500 to 200, and PP-7 leaves the list because its 300 is used up.
        QCOMPARE(openDocuments(*session, "T-1"), (QStringList{"R-1 1000.00", "R-2 200.00"}));
        QCOMPARE(session->errors().count(), 0);
    }

    // Replays a longer call sequence twice in one batch, paying R-2 in two parts. The order of the
    // puts, inits and resets is what is being tested, so keep it when editing.
    void newerVersionNewMoneyWithItsEightViews()
    {
        AccountingTestCompany company;
        auto session = company.signOn();
        QVERIFY(postedInvoices(company, *session));
        ReceiptSet set(*session);
        // With batch, header, misc, applied, extra and pending from the set, these two make the
        // eight views.
        auto newer1 = session->openView("AR0406", "AR");
        auto newer2 = session->openView("AR0170", "AR");
        QVERIFY(newer1 && newer2);
        // The links go both ways: the header lists the applied view and the applied view lists the
        // header. The raw pointers pass no ownership, so the views stay with set and the two local
        // variables.
        QVERIFY(set.header->compose({set.batch.get(), set.misc.get(), set.applied.get(), newer1.get(), newer2.get()}));
        QVERIFY(set.applied->compose({set.header.get(), set.extra.get(), set.pending.get()}));
        QVERIFY(newer1->compose({set.header.get()}));
        QVERIFY(newer2->compose({set.header.get()}));
        const qint64 batch = set.createBatch();
        QVERIFY(set.selectBatch(batch));
        for (int payment = 1; payment <= 2; ++payment) {
            // The payment-type prelude.
            QVERIFY(set.batch->putNoVerify("CODEPYMTYP", "CA"));
            QVERIFY(set.header->putNoVerify("CODEPYMTYP", "CA"));
            QVERIFY(set.misc->putNoVerify("CODEPAYM", "CA"));
            QVERIFY(set.applied->putNoVerify("CODEPAYM", "CA"));
            QVERIFY(set.extra->putNoVerify("CODEPAYM", "CA"));
            QVERIFY(set.pending->putNoVerify("PAYMTYPE", "CA"));
            QVERIFY(set.batch->putNoVerify("CNTBTCH", batch));
            QVERIFY(set.batch->read());
            QVERIFY(set.batch->putNoVerify("PROCESSCMD", "2"));
            QVERIFY(set.batch->process());
            QVERIFY(set.pending->reset());
            // The header's set-up with its two inits.
            QVERIFY(set.header->putNoVerify("CNTITEM", set.batch->value("CNTLASTITM").toInt() + 1));
            QVERIFY(set.header->browse("", true));
            // The answer is not checked, since on the first pass the batch has no receipt to
            // fetch.
            set.header->fetch();
            QVERIFY(set.batch->read());
            QVERIFY(set.header->init());
            QVERIFY(set.pending->reset());
            QVERIFY(set.batch->browse("((CODEPYMTYP = \"CA\") AND ((BATCHSTAT = 1) OR (BATCHSTAT = 7)))", true));
            // The batch is obtained with read() and not with a fetch from the browse just started.
            QVERIFY(set.batch->read());
            QVERIFY(set.header->init());
            QVERIFY(set.pending->reset());
            QCOMPARE(set.header->value("CNTITEM").toInt(), payment);
            // 400 and 100 add up to the 500 owed on R-2.
            const QString amount = payment == 1 ? "400" : "100";
            QVERIFY(set.header->put("IDCUST", "T-1"));
            QVERIFY(set.header->put("DATERMIT", PayDate));
            QVERIFY(set.header->put("IDRMIT", QString("P-%1").arg(payment)));
            QVERIFY(set.header->put("RMITTYPE", 1));
            QVERIFY(set.header->put("TEXTRMIT", "Harbour View - 12"));
            QVERIFY(set.header->put("DATEBUS", QDate::currentDate()));
            QVERIFY(set.header->put("TEXTPAYOR", "Ada Lovelace"));
            QVERIFY(set.header->putNoVerify("PROCESSCMD", "0"));
            QVERIFY(set.header->process());
            QVERIFY(set.pending->reset());
            QVERIFY(set.header->put("AMTRMIT", amount));
            QVERIFY(set.header->put("AMTRMITTC", amount));
            QVERIFY(set.pending->put("PAYMTYPE", "CA"));
            QVERIFY(set.pending->put("CNTBTCH", batch));
            QVERIFY(set.pending->put("CNTITEM", set.header->value("CNTITEM")));
            QVERIFY(set.pending->put("IDCUST", "T-1"));
            QVERIFY(set.pending->put("AMTRMIT", amount));
            QVERIFY(set.pending->putNoVerify("STDOCDTE", QDate(100, 1, 1)));
            QVERIFY(set.pending->putNoVerify("PROTYPE", "1"));
            QVERIFY(set.pending->process());
            QVERIFY(set.applied->reset());
            QVERIFY(set.applied->clearGenerate());
            QVERIFY(set.applied->putNoVerify("IDINVC", "R-2"));
            QVERIFY(set.applied->put("CNTPAYM", "1"));
            QVERIFY(set.applied->put("CNTLINE", -1));
            // The line is inserted without an amount, which follows in an update. newMoney does it
            // the other way, with the amount put before the insert.
            QVERIFY(set.applied->insert());
            QVERIFY(set.applied->put("AMTPAYM", amount));
            QVERIFY(set.applied->update());
            // Neither the header nor the batch is updated afterwards, as newMoney does, but the
            // next pass still expects to be entry 2.
            QVERIFY(set.header->insert());
            QVERIFY(set.pending->reset());
            QVERIFY(set.applied->reset());
            QVERIFY(set.header->reset());
        }
        QCOMPARE(session->errors().count(), 0);
        QVERIFY(postBatch(*session, false, batch));
        // R-2 is gone after 500 - 400 - 100 = 0, and neither payment appears as a credit because
        // both were applied in full.
        QCOMPARE(openDocuments(*session, "T-1"), QStringList{"R-1 1000.00"});
        newer1->close();
        newer2->close();
    }

    // Shows that too large an application is accepted while keying and refused by posting, which
    // must then leave the balances as they were.
    void overpaymentIsRefusedAtPostingAndNothingChanges()
    {
        AccountingTestCompany company;
        auto session = company.signOn();
        QVERIFY(postedInvoices(company, *session));
        ReceiptSet set(*session);
        const qint64 batch = set.createBatch();
        QVERIFY(set.selectBatch(batch));
        // 900 fits within the 1000 of R-1, but 600 exceeds the 500 of R-2. The total of 1500 stays
        // under the 2000 received, so only the second line can be the cause.
        QVERIFY(newMoney(*session, set, "T-1", "P-1", "2000", {{"R-1", "900"}, {"R-2", "600"}}));
        QVERIFY(!postBatch(*session, false, batch));
        QVERIFY(session->errors().items().last().description.contains("R-2"));
        QVERIFY(set.batch->read());
        // A batch whose posting failed has status 7, not the 3 of a posted one.
        QCOMPARE(set.batch->value("BATCHSTAT").toInt(), 7);
        // The first application was undone with the rest.
        QCOMPARE(openDocuments(*session, "T-1"), (QStringList{"R-1 1000.00", "R-2 500.00"}));
    }

    // This test creates no batch, so the one it finds, number 1 with today's date, has to be there
    // already.
    void openDocumentsNeedAnOpenOrReadyCashBatch()
    {
        AccountingTestCompany company;
        auto session = company.signOn();
        ReceiptSet set(*session);
        // Statuses 1 and 7 pass this filter; 3, the status seen after posting, does not.
        QVERIFY(set.batch->browse("CODEPYMTYP = \"CA\" AND (BATCHSTAT < 3 OR BATCHSTAT >= 6)", true));
        QVERIFY(set.batch->fetch());
        QCOMPARE(set.batch->value("DATEBTCH").toDate(), QDate::currentDate());
        QVERIFY(!set.batch->fetch());
        // The last record fetched stays current after the end.
        QCOMPARE(set.batch->value("CNTBTCH").toInt(), 1);
    }

    // Opens the views directly instead of through ReceiptSet, so nothing is composed and both
    // inserts have to fail.
    void headerWithoutComposedBatchOrLinesWithoutHeaderAreRefused()
    {
        AccountingTestCompany company;
        QVERIFY(company.addCustomer("T-1", "Ada"));
        auto session = company.signOn();
        auto header = session->openView("AR0042", "AR");
        auto lines = session->openView("AR0044", "AR");
        QVERIFY(header->clearGenerate());
        // A valid customer is put first, so that the missing batch is what the insert complains
        // about.
        QVERIFY(header->put("IDCUST", "T-1"));
        QVERIFY(!header->insert());
        QVERIFY(session->errors().items().last().description.contains("batch"));
        QVERIFY(lines->clearGenerate());
        QVERIFY(!lines->insert());
        QVERIFY(session->errors().items().last().description.contains("composed"));
    }
};

// The .moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
TENMORA_TEST(TestAccountingReceiptBatch)
#include "tst_ReceiptBatch.moc"
