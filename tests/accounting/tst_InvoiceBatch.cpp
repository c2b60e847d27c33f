/*
 * Takes invoice batches through their life: creating, writing entries, printing the listing,
 * posting and reading back the customer's open documents. Around that path stand the refusals:
 * taken entry numbers, duplicate documents, unknown codes, and batches that are posted, not ready
 * or not listed. Each test makes its own company, signs on and works through the sets of linked
 * views from the helpers. Results are read through separate views where possible, so that they
 * show what was stored and not what a view still holds.
 */
#include "platform/accounting/xapiReport.h"
#include "tests/accounting/LedgerTestHelpers.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace accounting;

namespace {

// Fixed, so that the due date can be checked; the batch's own date is the current day.
const QDate InvoiceDate(2026, 3, 1);

int countRows(xapiSession &session, const QString &viewId, const QString &filter)
{
    // The first two letters of the view ID are the program it belongs to, so AR0033 opens under
    // AR.
    auto view = session.openView(viewId, viewId.left(2));
    int count = 0;
    // A browse that fails counts as 0 rows.
    if (view->browse(filter, true)) {
        while (view->fetch())
            ++count;
    }
    return count;
}

bool prepareCustomers(AccountingTestCompany &company)
{
    // T-2 gets no payment terms on purpose: its invoices have no due date and so no schedule. T-1
    // comes from the company's short addCustomer call, whose terms give 30 days.
    CustomerInfo noTerms;
    noTerms.number = "T-2";
    noTerms.name = "Bob Stone";
    noTerms.group = "RES";
    noTerms.accountSet = "TENANT";
    return company.addCustomer("T-1", "Ada Lovelace") && company.setup().addCustomer(noTerms);
}

// Prints the listing and records it, as the export does when listings are required.
bool printListing(xapiSession &session, qint64 batch)
{
    xapiReport report;
    auto batches = session.openView("AR0031", "AR");
    auto command = session.openView("AR0076", "AR");
    const QString number = QString::number(batch);
    // The batch is read first because its date limits both the report and the command. One batch
    // and one day serve as both ends of the ranges.
    if (!batches->put("CNTBTCH", batch) || !batches->read())
        return false;
    const QVariant date = batches->value("BTCHDATE");
    // The report takes its dates as text, 20260301 for 1 March 2026, while the command below takes
    // the date value itself.
    const QString day = date.toDate().toString("yyyyMMdd");
    bool ok = report.select(&session, "ARIBTCLZ", "") && report.setParameter("FROMBATCH", number)
              && report.setParameter("TOBATCH", number) && report.setParameter("FROMDATE", day)
              && report.setParameter("TODATE", day) && report.setParameter("INCLPRINTED", "1");
    report.setDestination(1);
    report.setPrinterName(QString());
    // The command that records the listing runs only after the printing succeeded, so a failed
    // print never marks the batch as printed.
    ok = ok && report.printOut(1) && command->init() && command->put("CMNDCODE", "20")
         && command->put("CNTBTCHFRM", number) && command->put("CNTBTCHTO", number) && command->put("DATEFROM", date)
         && command->put("DATETO", date);
    // The batch must fall within the chosen types and statuses to be recorded. The tests call this
    // for a batch in status 1 and for one in status 7, so the switches are set broadly.
    for (const char *name : {"TYPEENTER", "TYPEIMPORT", "TYPEGENRTD", "TYPEEXTERN", "STTSOPEN", "STTSRDYTPT", "STTSPOSTED"})
        ok = ok && command->put(name, "1");
    return ok && command->put("TYPERECURR", "0") && command->process();
}

}

class TestAccountingInvoiceBatch : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fullInvoiceBatchIsWrittenListedPostedAndReadBack()
    {
        AccountingTestCompany company;
        QVERIFY2(prepareCustomers(company), qPrintable(company.setup().error()));
        auto session = company.signOn();
        InvoiceSet set(*session);
        const qint64 batch = set.createBatch("Rents 2026-03-01");
        QCOMPARE(batch, 1);
        QCOMPARE(set.batch->value("BTCHSTTS").toInt(), 1);
        QCOMPARE(set.batch->value("CNTLSTITEM").toInt(), 0);
        QCOMPARE(set.batch->value("BTCHDATE").toDate(), QDate::currentDate());

        // The append form finds the open imported batch.
        QCOMPARE(countRows(*session, "AR0031", "BTCHSTTS = 1 AND BTCHTYPE = 2 AND INVCTYPE = 2"), 1);

        // Selecting the batch makes it the current record, which the entries written next belong
        // to.
        QVERIFY(set.selectBatch(batch));
        // The customer is given in lower case and must be stored as T-1. The two amounts add up to
        // 1000.00, the balance expected after posting.
        QVERIFY2(set.writeDocument(1, "t-1", "R-1001", InvoiceDate, {{"4000-100", "950.00"}, {"4100-100", "50"}}),
                 qPrintable(session->errors().count() ? session->errors().items().last().description : QString()));
        QVERIFY(set.writeDocument(2, "T-2", "R-1002", InvoiceDate, {{"4000-100", "800"}}));
        // The credit note also belongs to T-1, so that customer ends with two open documents of
        // opposite sign.
        QVERIFY(set.writeDocument(3, "T-1", "CN-1", InvoiceDate, {{"4000-100", "100"}}, true));
        QCOMPARE(session->errors().count(), 0);
        QCOMPARE(set.batch->value("CNTLSTITEM").toInt(), 3);

        auto headers = session->openView("AR0032", "AR");
        QVERIFY(headers->browse("IDINVC = R-1001", true));
        QVERIFY(headers->fetch());
        QCOMPARE(headers->value("CNTBTCH").toInt(), 1);
        QCOMPARE(headers->value("IDCUST").toString(), QStringLiteral("T-1"));
        QCOMPARE(headers->value("DATEDUE").toDate(), InvoiceDate.addDays(30));
        QVERIFY(headers->browse("IDINVC = R-1002", true));
        QVERIFY(headers->fetch());
        // T-2 has no terms, so the due date stays null. That is why three documents leave two
        // schedules below.
        QVERIFY(headers->value("DATEDUE").isNull());
        QCOMPARE(countRows(*session, "AR0033", "CNTBTCH = 1 AND CNTITEM = 1"), 2);
        // A schedule that was not set up for a document is not stored.
        QCOMPARE(countRows(*session, "AR0034", "CNTBTCH = 1"), 2);

        QVERIFY(printListing(*session, batch));
        QVERIFY(postBatch(*session, true, batch));
        QCOMPARE(session->errors().count(), 0);
        // postBatch changed the batch through a view of its own, so this view has to read the
        // record again to see status 3.
        QVERIFY(set.batch->put("CNTBTCH", batch));
        QVERIFY(set.batch->read());
        QCOMPARE(set.batch->value("BTCHSTTS").toInt(), 3);
        QCOMPARE(set.batch->value("SWPRINTED").toBool(), true);

        ReceiptSet receipts(*session);
        // Processing the pending view for a customer fills it with that customer's open documents;
        // they are then read by key.
        QVERIFY(receipts.pending->putNoVerify("IDCUST", "T-1"));
        QVERIFY(receipts.pending->process());
        QVERIFY(receipts.pending->order(0));
        QStringList documents;
        for (int k = 1; k < 10; ++k) {
            // The keys are tried as -1, -2 and so on until a read fails. Two documents are
            // expected, so the loop should leave at -3; the limit of 10 just keeps it from running
            // on.
            QVERIFY(receipts.pending->putNoVerify("CNTKEY", QString::number(-k)));
            if (!receipts.pending->read())
                break;
            documents.append(receipts.pending->value("IDINVC").toString() + QLatin1Char(' ')
                             + receipts.pending->value("PENDNGBAL").toString());
        }
        // The credit note counts as a negative balance. R-1002 is missing because it belongs to
        // T-2.
        QCOMPARE(documents, (QStringList{"CN-1 -100.00", "R-1001 1000.00"}));
        QCOMPARE(session->errors().count(), 0);
    }

    // Two sessions start an entry in one batch at once: both records show the same next number,
    // but an entry whose number was not given takes the batch's next inside the write. A number
    // given that another entry holds is still refused.
    void entryNumbersNotGivenAreTakenInsideTheWrite()
    {
        AccountingTestCompany company;
        QVERIFY2(prepareCustomers(company), qPrintable(company.setup().error()));
        auto first = company.signOn();
        auto second = company.signOn();
        InvoiceSet one(*first), two(*second);
        const qint64 batch = one.createBatch();
        QVERIFY(one.selectBatch(batch) && two.selectBatch(batch));
        // Starts a document without putting an entry number, which is what sets it apart from
        // writeDocument. The header is filled and one line inserted, but the header's own insert
        // is left to the caller, so that two entries can be under way together.
        const auto start = [](InvoiceSet &set, const char *customer, const char *document) {
            return set.header->clearGenerate() && set.header->put("IDCUST", customer) && set.header->put("IDINVC", document)
                   && set.header->put("TEXTTRX", 1) && set.header->put("IDTRX", 12) && set.header->put("DATEINVC", InvoiceDate)
                   && set.detail->clearGenerate() && set.detail->put("AMTEXTN", "100")
                   && set.detail->put("IDACCTREV", "4000-100") && set.detail->insert();
        };
        QVERIFY(start(one, "T-1", "R-1") && start(two, "T-2", "R-2"));
        // Neither entry is stored yet, so both sessions work out the same next number.
        QCOMPARE(one.header->value("CNTITEM").toInt(), 1);
        QCOMPARE(two.header->value("CNTITEM").toInt(), 1);
        QVERIFY(one.header->insert());
        QVERIFY2(two.header->insert(), qPrintable(second->errors().count() ? second->errors().items().last().description : QString()));
        QCOMPARE(one.header->value("CNTITEM").toInt(), 1);
        // The first insert took number 1, so the second entry moves to 2 during its own insert.
        QCOMPARE(two.header->value("CNTITEM").toInt(), 2);
        // The line was inserted while its header still showed 1; it must have followed the header
        // to number 2.
        QCOMPARE(countRows(*first, "AR0033", QStringLiteral("CNTBTCH = %1 AND CNTITEM = 2").arg(batch)), 1);

        // Here the number is put explicitly, so the insert may not choose another one and has to
        // refuse.
        QVERIFY(start(one, "T-1", "R-3") && one.header->put("CNTITEM", 2));
        QVERIFY(!one.header->insert());
        QVERIFY(first->errors().count() > 0);
        QCOMPARE(first->errors().items().last().description,
                 QStringLiteral("Entry number 2 is taken in batch %1.").arg(batch));
    }

    void entriesIntoAPostedBatchAreRefusedWholly()
    {
        AccountingTestCompany company;
        QVERIFY(prepareCustomers(company));
        auto session = company.signOn();
        InvoiceSet set(*session);
        const qint64 batch = set.createBatch();
        QVERIFY(set.selectBatch(batch));
        QVERIFY(set.writeDocument(1, "T-1", "R-1", InvoiceDate, {{"4000-100", "10"}}));
        // No listing was printed, and posting still succeeds: this company does not require one.
        QVERIFY(postBatch(*session, true, batch));
        QVERIFY(set.selectBatch(batch));
        QVERIFY(!set.writeDocument(2, "T-1", "R-2", InvoiceDate, {{"4000-100", "10"}}));
        const ErrorEntry last = session->errors().items().last();
        QCOMPARE(last.priority, int(PriorityError));
        QVERIFY(last.description.contains("posted"));
        // The refusal may come late in writeDocument, after lines were inserted, so both headers
        // and lines are checked for leftovers.
        QCOMPARE(countRows(*session, "AR0032", "IDINVC = R-2"), 0);
        QCOMPARE(countRows(*session, "AR0033", "CNTITEM = 2"), 0);
    }

    void duplicateDocumentIsAWarningAndWritesNothing()
    {
        AccountingTestCompany company;
        QVERIFY(prepareCustomers(company));
        auto session = company.signOn();
        InvoiceSet set(*session);
        QVERIFY(set.selectBatch(set.createBatch()));
        QVERIFY(set.writeDocument(1, "T-1", "R-1", InvoiceDate, {{"4000-100", "10"}}));
        // Document numbers are compared without regard to case, so r-1 repeats R-1 for the same
        // customer.
        QVERIFY(!set.writeDocument(2, "T-1", "r-1", InvoiceDate, {{"4000-100", "20"}, {"4100-100", "5"}}));
        QCOMPARE(session->errors().count(), 1);
        // A duplicate is reported as a warning, unlike the error for a posted batch, yet it stops
        // the entry just the same.
        QCOMPARE(session->errors().item(0).priority, int(PriorityWarning));
        QVERIFY(session->errors().item(0).description.contains("already exists"));
        // The one row is the line of the first document; neither of the two refused lines was
        // stored.
        QCOMPARE(countRows(*session, "AR0033", "CNTBTCH = 1"), 1);
        // Another customer may use the same document number.
        QVERIFY(set.writeDocument(2, "T-2", "R-1", InvoiceDate, {{"4000-100", "20"}}));
    }

    void unknownCodesAndCustomersAreRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("unknown customer") << "IDCUST" << "NOPE";
        QTest::newRow("unknown terms") << "TERMCODE" << "NOPE";
        QTest::newRow("unknown revenue account") << "IDACCTREV" << "9999-999";
    }

    void unknownCodesAndCustomersAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        AccountingTestCompany company;
        QVERIFY(prepareCustomers(company));
        auto session = company.signOn();
        InvoiceSet set(*session);
        QVERIFY(set.selectBatch(set.createBatch()));
        // The revenue account is a field of the lines, the other two belong to the header. The put
        // itself has to refuse the code, before any insert.
        xapiView &view = field == QLatin1String("IDACCTREV") ? *set.detail : *set.header;
        QVERIFY(!view.put(field, value));
        QVERIFY(session->errors().item(0).description.contains("does not exist"));
        // Put past the check, the customer is still checked when the entry is inserted.
        if (field == QLatin1String("IDCUST")) {
            QVERIFY(set.header->clearGenerate());
            QVERIFY(set.header->putNoVerify("IDCUST", value));
            QVERIFY(set.header->put("IDINVC", "R-9"));
            QVERIFY(!set.header->insert());
            QCOMPARE(countRows(*session, "AR0032", ""), 0);
        }
    }

    void postingNeedsAReadyAndListedBatch()
    {
        AccountingTestCompany company;
        QVERIFY(prepareCustomers(company));
        // From here on the company posts a batch only after its listing has been printed.
        QVERIFY(company.setup().setBatchListingRequired(true));
        auto session = company.signOn();
        InvoiceSet set(*session);
        const qint64 batch = set.createBatch();
        QVERIFY(set.selectBatch(batch));
        QVERIFY(set.writeDocument(1, "T-1", "R-1", InvoiceDate, {{"4000-100", "10"}}));

        // The command is run directly because postBatch would first set the batch to status 7, and
        // this step needs a batch that is not ready.
        auto command = session->openView("AR0048", "AR");
        QVERIFY(command->putNoVerify("SWALLBTCH", 0));
        QVERIFY(command->putNoVerify("BATCHIDFR", batch));
        QVERIFY(command->putNoVerify("BATCHIDTO", batch));
        QVERIFY(!command->process());
        QVERIFY(session->errors().items().last().description.contains("not ready"));

        // Now the status is set and the missing listing is what stops the posting. The read below
        // shows that the batch stays in status 7 after the refusal.
        QVERIFY(!postBatch(*session, true, batch));
        QVERIFY(session->errors().items().last().description.contains("printed"));
        QVERIFY(set.batch->read());
        QCOMPARE(set.batch->value("BTCHSTTS").toInt(), 7);
        // A batch that is ready to post takes no new entries either.
        QVERIFY(!set.writeDocument(2, "T-1", "R-2", InvoiceDate, {{"4000-100", "10"}}));

        QVERIFY(printListing(*session, batch));
        // The command still holds the batch range put earlier, so it can be run again as it is.
        // The run after it finds the batch posted and must fail.
        QVERIFY(command->process());
        QVERIFY(!command->process());
        QVERIFY(session->errors().items().last().description.contains("already been posted"));
    }

    void listingNamesTheBatchEntries()
    {
        AccountingTestCompany company;
        QVERIFY(prepareCustomers(company));
        auto session = company.signOn();
        InvoiceSet set(*session);
        QVERIFY(set.selectBatch(set.createBatch()));
        QVERIFY(set.writeDocument(1, "T-1", "R-1", InvoiceDate, {{"4000-100", "10.5"}, {"4100-100", "2"}}));
        xapiReport report;
        QVERIFY(report.select(session.get(), "ARIBTCLZ", ""));
        QVERIFY(report.setParameter("FROMBATCH", "1"));
        QVERIFY(report.setParameter("TOBATCH", "1"));
        QVERIFY(report.printOut(1));
        // The listing shows one total for each document: 10.5 and 2 make 12.50.
        QVERIFY(report.listing().join('\n').contains("R-1 12.50"));
        QVERIFY(!report.select(session.get(), "ARXXXXXX", ""));
        // Selecting the report anew means the batch range given earlier no longer applies, so
        // printing has to fail.
        QVERIFY(report.select(session.get(), "ARIBTCLZ", ""));
        QVERIFY(!report.printOut(1));   // no batch range
    }

    void batchNumbersRiseAndInvoiceAndReceiptBatchesCountApart()
    {
        AccountingTestCompany company;
        auto session = company.signOn();
        InvoiceSet invoices(*session);
        ReceiptSet receipts(*session);
        // Numbers rise by one within each kind of batch. Two invoice batches in between do not
        // move the receipt batches' count, which goes from 1 to 2.
        QCOMPARE(invoices.createBatch(), 1);
        QCOMPARE(invoices.createBatch(), 2);
        // The sample company holds receipt batch 1 already.
        QCOMPARE(receipts.createBatch(), 2);
        QCOMPARE(receipts.batch->value("IDBANK").toString(), QStringLiteral("OPER"));
        // The put is accepted and the refusal comes with update(), so the result of update() has
        // to be checked.
        QVERIFY(invoices.batch->put("BTCHSTTS", 3));    // a status only posting gives
        QVERIFY(!invoices.batch->update());
    }
};

TENMORA_TEST(TestAccountingInvoiceBatch)
#include "tst_InvoiceBatch.moc"
