/*
 * Runs the payment and prepayment receipt printing against a fixture database and checks the
 * result at each stage: the lines handed to the report, the boxes drawn, the PDF or text written
 * and the printed mark in the table. A test fetches its row, builds the fixture with
 * DOCUMENT_FIXTURE(f), prints, then reads back the report kept under Module::Receipt, the preview
 * windows and the dialogs that came up. The macro relies on a local named backend, so that has to
 * be declared first. Report and windows outlive a test function, so cleanup() clears them between
 * rows. Amounts are raw integers in ten-thousandths, so 8505000 is 850.50.
 */
#include "DocumentFixture.h"
#include "tests/support/TestRegistry.h"

#include "common/DisplayHelpers.h"
#include "platform/reportengine/ReportDocument.h"
#include "report/core/Pipeline.h"
#include "report/Report.h"
#include "report/core/ReportDispatch.h"
#include "report/core/frmViewer.h"
#include "report/core/pmrWhichReport.h"
#include "report/printing/ReceiptReports.h"

#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using namespace modReport;

namespace {

// Gives the display text of a raw amount, 4000000 being 400.00. Payment statement lines carry what
// is owed as text, so the expected value has to go through the same formatting.
QString money(qint64 raw)
{
    return Currency::fromRaw(raw).toCurrencyString();
}

// Columns for the probe layout of a payment receipt. Every field that paymentReceiptFieldMapping()
// compares is listed here, so keep the two in step when adding an expectation.
const QStringList PaymentFields = {
    "Program", "Receipt Number", "Receipt Date", "Total Amount Remitted", "Total Amount Applied", "Payment Type",
    "Tenant Number", "Tenant Name", "Tenant Address1", "Tenant Address2", "Tenant City", "Tenant State",
    "Tenant Postal", "Tenant Unit", "Payor Name", "Comment", "Document Number", "Document Description",
    "Document Date", "Applied Amount", "Net Balance", "User ID", "Statement"};
// Here the due date and the outstanding amount have fields of their own, while a payment receipt's
// statement lines put them in "User ID" and "Payor Name".
const QStringList PrepaymentFields = {
    "Program", "Prepayment Number", "Prepayment Date", "Amount Remitted", "Payment Type", "Payor Name", "Comment",
    "Tenant Number", "Tenant Name", "Tenant Address1", "Tenant Address2", "Tenant City", "Tenant State",
    "Tenant Postal", "Tenant Unit", "Net Balance", "User ID", "Document Number", "Document Description",
    "Document Date", "Document Type", "Due Date", "Invoice Amount", "Outstanding", "Statement"};


// Used where the drawn or exported result matters; the field mapping tests pass f.probe() with a
// field list instead.
QString receiptLayout(bool payment)
{
    return RentFixture::shipped(payment ? QStringLiteral("Payment Receipt.rpt") : QStringLiteral("Prepayment Receipt.rpt"));
}

}

// Qt Test runs each private slot once for every row of its _data partner and calls cleanup() after
// each row. backendRows() stands outside the slots section so that it is not run as a test itself.
class tst_Receipts : public QObject
{
    Q_OBJECT

    void backendRows()
    {
        // The column name and type have to match QFETCH(QString, backend) in the tests that use
        // these rows.
        QTest::addColumn<QString>("backend");
        for (const QString &backend : TestDatabase::backends())
            QTest::newRow(qPrintable(backend)) << backend;
    }

private Q_SLOTS:
    // Runs after a failed row too, which matters because QVERIFY and QCOMPARE leave the test
    // early. A window left over would upset later rows that expect exactly one preview, or none.
    void cleanup()
    {
        for (const auto &w : Preview_Windows())
            delete w.data();
        // Objects given to deleteLater() normally wait for the event loop, so their deletion is
        // forced here, before the report itself is dropped.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModuleReport(Module::Receipt).reset();
    }

    // A payment applied to a rent, a charge and a prepayment: three receipt rows, then with
    // the statement the tenant's outstanding invoices, every row with one net balance.
    void paymentReceiptFieldMapping_data()
    {
        // Two rows per backend; the kind travels as an int because that is what QFETCH(int, kind)
        // reads back.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("kind");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s receipt", qPrintable(backend)) << backend << int(eRptPaymentReceipt);
            QTest::addRow("%s with statement", qPrintable(backend)) << backend << int(eRptPaymentRecState);
        }
    }
    // Previews through a probe layout and compares lines by position: 0 to 2 belong to the
    // receipt, 3 and 4 to the statement.
    void paymentReceiptFieldMapping()
    {
        QFETCH(QString, backend);
        QFETCH(int, kind);
        DOCUMENT_FIXTURE(f);
        // The last two arguments are preview and export, in that order; with both false the
        // receipt goes to the printer.
        modPrint::Print_PaymentReceipt(f.payment9, f.probe(PaymentFields), kind, true, false);
        QCOMPARE(f.dialogs.titles(), QStringList());
        const auto lines = DocumentFixture::lines(Module::Receipt);
        // Three applied documents, plus two open invoices with the statement. A wrong size ends
        // the test here, so the indexing below stays in range.
        QCOMPARE(lines.size(), kind == eRptPaymentRecState ? 5 : 3);
        // Values shared by all three receipt lines. The total of 8505000 is the sum of the applied
        // amounts below: 500.00 + 150.00 + 200.50 = 850.50.
        const QVariantMap receipt{{"Program", "Tenmora"}, {"Receipt Number", "PAY-9"}, {"Receipt Date", shown(2024, 4, 6)},
                                  {"Total Amount Remitted", 8505000}, {"Total Amount Applied", 8505000},
                                  {"Payment Type", "CHQ"}, {"Tenant Number", "T001"}, {"Tenant Name", "Ada Okafor"},
                                  {"Tenant Address1", "101 Maple St"}, {"Tenant Address2", ""}, {"Tenant City", "Guelph"},
                                  {"Tenant State", "Ontario"}, {"Tenant Postal", "N1H 1A1"},
                                  {"Tenant Unit", "Maple Court - 101"}, {"Payor Name", "Ada Okafor"}, {"Comment", ""},
                                  {"User ID", f.session->userId()}, {"Statement", "AAA"}};
        // The order counts, since entry i is compared with line i: the rent, then the charge, then
        // the prepayment.
        const QList<QVariantMap> documents = {
            {{"Document Number", "T001-0424"}, {"Document Date", shown(2024, 4, 1)}, {"Applied Amount", 5000000}},
            {{"Document Number", "C-1"}, {"Document Description", "March parking"}, {"Document Date", shown(2024, 3, 10)},
             {"Applied Amount", 1500000}},
            {{"Document Number", "PP-1"}, {"Document Date", shown(2024, 3, 15)}, {"Applied Amount", 2005000}}};
        for (int i = 0; i < 3; ++i) {
            compareLine(lines[i], receipt, i);
            compareLine(lines[i], documents[i], i);
        }
        // Only sameness is checked here, on receipt and statement lines alike; netBalance() checks
        // a worked figure.
        for (const QVariantMap &line : lines)
            QCOMPARE(line.value("Net Balance"), lines.first().value("Net Balance"));
        if (kind != eRptPaymentRecState)
            return;
        // Fields that belong to the receipt are blank on statement lines, but the remitted total
        // is still carried. "ZZZ" marks these lines where receipt lines have "AAA".
        const QVariantMap statement{{"Program", "Tenmora"}, {"Receipt Number", ""}, {"Total Amount Applied", ""},
                                    {"Tenant Number", ""}, {"Total Amount Remitted", 8505000}, {"Statement", "ZZZ"}};
        // Statement lines reuse receipt fields: "Comment" holds the kind of document, "User ID"
        // the due date, "Applied Amount" the invoiced amount and "Payor Name" what is still owed,
        // as text. For T001-0424, 900.00 invoiced less the 500.00 applied above leaves 400.00; C-3
        // is still owed in full.
        const QList<QVariantMap> owed = {
            {{"Document Number", "T001-0424"}, {"Comment", "Rent"}, {"Document Date", shown(2024, 4, 1)},
             {"User ID", shown(2024, 4, 1)}, {"Applied Amount", 9000000}, {"Payor Name", money(4000000)}},
            // No due date: the invoice date stands in.
            {{"Document Number", "C-3"}, {"Comment", "Charge"}, {"Document Description", ""},
             {"Document Date", shown(2024, 4, 5)}, {"User ID", shown(2024, 4, 5)}, {"Applied Amount", 600000},
             {"Payor Name", money(600000)}}};
        // Statement lines start after the three receipt lines, hence the offset of 3.
        for (int i = 0; i < 2; ++i) {
            compareLine(lines[3 + i], statement, 3 + i);
            compareLine(lines[3 + i], owed[i], 3 + i);
        }
    }

    // The shipped receipts: the payor shows on receipt lines only, what is owed on statement
    // lines only, and the statement has its caption; a prepayment receipt has no empty heading.
    void receiptLinesAndStatementShowTheirOwnBoxes_data() { backendRows(); }
    // Walks the document's flow of band instances and tells headers from details by comparing each
    // instance's band pointer with the bands in the document's own layout.
    void receiptLinesAndStatementShowTheirOwnBoxes()
    {
        QFETCH(QString, backend);
        DOCUMENT_FIXTURE(f);
        // Collects the non-empty texts a band shows, leaving out drawn lines. Inside this function
        // the name hides the shown() that formats dates in the other tests.
        auto shown = [](const reportengine::ReportDocument &doc, const reportengine::BandInstance &band) {
            QStringList texts;
            for (const reportengine::Element &e : band.band->elements)
                if (e.kind != reportengine::Element::Line && !doc.shownText(e, band).isEmpty())
                    texts << doc.shownText(e, band);
            return texts;
        };
        modPrint::Print_PaymentReceipt(f.payment9, receiptLayout(true), eRptPaymentRecState, true, false);
        QCOMPARE(f.dialogs.titles(), QStringList());
        auto doc = ModuleReport(Module::Receipt);
        QVERIFY(doc);
        QStringList headings;
        // Joining with a bar lets the checks below match the whole first text: "Payment applied
        // to|" would not match a longer caption that merely starts the same way.
        for (const reportengine::BandInstance &band : doc->flow())
            if (band.band == &doc->layout().main.groups[0].header)
                headings << shown(*doc, band).join(QLatin1Char('|'));
        // One heading for the receipt group and one for the statement group, in flow order. The
        // count also guards the two index accesses that follow.
        QCOMPARE(headings.size(), 2);
        QVERIFY2(headings[0].startsWith(QLatin1String("Payment applied to|")) && headings[0].contains(QLatin1String("Payor"))
                     && !headings[0].contains(QLatin1String("Owing")), qPrintable(headings[0]));
        QVERIFY2(headings[1].startsWith(QLatin1String("Statement of account|")) && headings[1].contains(QLatin1String("Owing"))
                     && !headings[1].contains(QLatin1String("Payor")), qPrintable(headings[1]));
        // Counted over detail bands only, so a caption in a heading cannot add to either number.
        int payor = 0, owing = 0;
        for (const reportengine::BandInstance &band : doc->flow()) {
            if (band.band != &doc->layout().main.detail)
                continue;
            for (const reportengine::Element &e : band.band->elements) {
                // Two boxes are bound to "Payor Name", because that field holds a name on receipt
                // lines and an amount on statement lines. A box that is blank on a given line is
                // not counted.
                if (e.field != QLatin1String("Payor Name") || doc->shownText(e, band).isEmpty())
                    continue;
                // Alignment tells the two boxes apart: the right-aligned one shows the amount
                // owed, the other the payor. Changing the alignment in the layout would change
                // these counts.
                if (e.align & Qt::AlignRight)
                    ++owing;
                else
                    ++payor;
            }
        }
        // Three receipt lines show the payor, two statement lines what they still owe.
        QCOMPARE(payor, 3);
        // The two statement lines are T001-0424 and C-3.
        QCOMPARE(owing, 2);

        modPrint::Print_PrepaymentReceipt(f.prepay4, receiptLayout(false), eRptPrepayRecState, true, false);
        QCOMPARE(f.dialogs.titles(), QStringList());
        // Fetched again, since the second print puts its own report under Module::Receipt and band
        // pointers have to be compared with that report's layout.
        doc = ModuleReport(Module::Receipt);
        QVERIFY(doc);
        // Without a line for the prepayment itself, one statement heading remains, followed by the
        // details for R-4 and C-4.
        int headers = 0, details = 0;
        for (const reportengine::BandInstance &band : doc->flow()) {
            if (band.band == &doc->layout().main.groups[0].header) {
                ++headers;
                QVERIFY(shown(*doc, band).contains(QStringLiteral("Statement of account")));
            } else if (band.band == &doc->layout().main.detail) {
                ++details;
                QVERIFY(!shown(*doc, band).isEmpty());
            }
        }
        QCOMPARE(headers, 1);
        QCOMPARE(details, 2);
    }

    // A statement that runs onto further pages keeps its column captions on each of them.
    void longStatementHasCaptionsOnEveryPage_data()
    {
        // Only the layout varies here; the test fixes the backend itself.
        QTest::addColumn<bool>("payment");
        QTest::newRow("payment receipt") << true;
        QTest::newRow("prepayment receipt") << false;
    }
    // Lengthens the statement with extra charges, exports it to PDF and reads the pages back one
    // at a time.
    void longStatementHasCaptionsOnEveryPage()
    {
        QFETCH(bool, payment);
        // Not fetched from a row, but still needed under this name by DOCUMENT_FIXTURE.
        const QString backend = QStringLiteral("sqlite");
        DOCUMENT_FIXTURE(f);
        data::Connection &c = f.database.connection();
        // The charges, L-0 to L-79 at 10.00 each, go to the tenant and unit of the receipt being
        // printed: t1 in unit101 for payment9, t4 in unit103 for prepay4. On another tenancy they
        // would not lengthen this statement.
        for (int i = 0; i < 80; ++i)
            QVERIFY(dbtest::charge(c, payment ? f.t1 : f.t4, payment ? f.unit101 : f.unit103,
                                   QStringLiteral("L-%1").arg(i), 100000));
        if (payment)
            modPrint::Print_PaymentReceipt(f.payment9, receiptLayout(true), eRptPaymentRecState, true, false);
        else
            modPrint::Print_PrepaymentReceipt(f.prepay4, receiptLayout(false), eRptPrepayRecState, true, false);
        QCOMPARE(f.dialogs.titles(), QStringList());
        const auto doc = ModuleReport(Module::Receipt);
        QVERIFY(doc);
        // With a single page the loop below would not run at all and the test would pass without
        // checking a caption.
        QVERIFY(doc->pageCount() >= 2);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("receipt.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        reportengine::EngineError error;
        QVERIFY(doc->exportTo(reportengine::Format::Pdf, file, error));
        // Closed first so that buffered output is on disk before another process reads the file.
        file.close();
        // Starts at page 2 because continuation pages are the subject here.
        for (int page = 2; page <= doc->pageCount(); ++page) {
            QProcess p;
            // Giving -f and -l the same number limits the output to one page, so a caption on an
            // earlier page cannot satisfy the check. The final "-" sends the text to standard
            // output.
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                  QString::number(page), file.fileName(), QStringLiteral("-")});
            // pdftotext has to be on the path: if it cannot start, waitForFinished() returns false
            // and the row fails.
            QVERIFY(p.waitForFinished(30000));
            const QString text = QString::fromUtf8(p.readAllStandardOutput());
            for (const char *caption : {"Statement of account", "Description", "Due", "Owing"})
                QVERIFY2(text.contains(QLatin1String(caption)), qPrintable(QStringLiteral("page %1 lacks %2:\n%3")
                                                                               .arg(page).arg(QLatin1String(caption), text)));
        }
    }

    // One receipt row per prepayment, then the statement; the tenant's four balances make
    // a net balance of 100.00 + 850.00 - 50.00 - 25.00. Her unit has no address of its own,
    // so the receipt goes to her property's, as every other document of hers.
    void prepaymentReceiptFieldMapping_data() { backendRows(); }
    void prepaymentReceiptFieldMapping()
    {
        QFETCH(QString, backend);
        DOCUMENT_FIXTURE(f);
        modPrint::Print_PrepaymentReceipt(f.prepay4, f.probe(PrepaymentFields), eRptPrepayRecState, true, false);
        QCOMPARE(f.dialogs.titles(), QStringList());
        const auto lines = DocumentFixture::lines(Module::Receipt);
        QCOMPARE(lines.size(), 3);
        // The net balance of 8750000 is the 875.00 worked out above. "Statement" is empty on this
        // line, unlike the "AAA" of a payment receipt.
        compareLine(lines[0], {{"Prepayment Number", "PP-4"}, {"Prepayment Date", shown(2024, 3, 16)},
                               {"Amount Remitted", 250000}, {"Payment Type", "CHQ"}, {"Payor Name", "Dee's bank"},
                               {"Comment", ""}, {"Tenant Number", "T004"}, {"Tenant Name", "Dee Ray"},
                               {"Tenant Address1", "1 Maple Court Way"}, {"Tenant Address2", "Suite 2"},
                               {"Tenant City", "Guelph"}, {"Tenant Unit", "Maple Court - 103"},
                               {"Net Balance", 8750000}, {"User ID", f.session->userId()}, {"Document Number", ""},
                               {"Statement", ""}},
                    0);
        // Both statement lines repeat the remitted amount and the net balance, while the
        // prepayment's number and payor are blank.
        const QVariantMap statement{{"Amount Remitted", 250000}, {"Net Balance", 8750000}, {"Statement", "ZZZ"},
                                    {"Prepayment Number", ""}, {"Payor Name", ""}};
        compareLine(lines[1], statement, 1);
        // R-4 checks the document date and C-4 the due date. Nothing has been paid on either, so
        // invoiced and outstanding amounts are equal.
        compareLine(lines[1], {{"Document Number", "R-4"}, {"Document Type", "Rent"}, {"Document Date", shown(2024, 3, 1)},
                               {"Invoice Amount", 8500000}, {"Outstanding", 8500000}},
                    1);
        compareLine(lines[2], statement, 2);
        compareLine(lines[2], {{"Document Number", "C-4"}, {"Document Type", "Charge"}, {"Due Date", shown(2024, 3, 31)},
                               {"Invoice Amount", 1000000}, {"Outstanding", 1000000}},
                    2);
    }

    // A payor of blanks gives the tenant's name; the plain kind has no statement rows.
    void prepaymentPayorOfBlanksGivesTheTenant_data() { backendRows(); }
    // Uses the plain kind, so a single line comes back and there is no statement to skip over.
    void prepaymentPayorOfBlanksGivesTheTenant()
    {
        QFETCH(QString, backend);
        DOCUMENT_FIXTURE(f);
        modPrint::Print_PrepaymentReceipt(f.prepay1, f.probe(PrepaymentFields), eRptPrepayReceipt, true, false);
        const auto lines = DocumentFixture::lines(Module::Receipt);
        QCOMPARE(lines.size(), 1);
        compareLine(lines[0], {{"Payor Name", "Ada Okafor"}, {"Amount Remitted", 3000000}}, 0);
    }

    // The applied total is exact money, and a payment that applied nothing gives 0.
    void appliedAmountIsExact_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QList<qint64>>("details");
        QTest::addColumn<qint64>("total");
        for (const QString &backend : TestDatabase::backends()) {
            // 5000000000 + 4999999900 = 9999999900, which is 999,999.99. Each detail and the sum
            // are beyond 32 bits, so a narrower integer on the way would show up here.
            QTest::addRow("%s 999,999.99", qPrintable(backend)) << backend << QList<qint64>{5000000000, 4999999900}
                                                                 << qint64(9999999900);
            // 850.00 + 0.50 = 850.50, a sum that loses its cents if the amounts are rounded to
            // whole units.
            QTest::addRow("%s cents", qPrintable(backend)) << backend << QList<qint64>{8500000, 5000} << qint64(8505000);
            QTest::addRow("%s nothing applied", qPrintable(backend)) << backend << QList<qint64>{} << qint64(0);
        }
    }
    void appliedAmountIsExact()
    {
        QFETCH(QString, backend);
        QFETCH(QList<qint64>, details);
        QFETCH(qint64, total);
        DOCUMENT_FIXTURE(f);
        // The payment goes in first because each detail row refers to it by this ID.
        const int id = dbtest::payment(f.database.connection(), f.t2, f.unit102, QStringLiteral("PAY-X"), total);
        // An empty list inserts nothing, which makes the case of a payment with no details.
        for (qint64 amount : details)
            QVERIFY(dbtest::insertRow(f.database.connection(), QStringLiteral("PaymentDetails"),
                                      {{QStringLiteral("Payments_ID"), id}, {QStringLiteral("Rents_ID"), 0},
                                       {QStringLiteral("AMOUNT"), amount}}));
        const auto applied = modPrint::Return_AppliedAmount(id);
        // Checked before it is dereferenced. A payment with no details must still yield a value,
        // one that holds 0, and raise no dialog.
        QVERIFY(applied);
        QCOMPARE(applied->raw(), total);
        QCOMPARE(f.dialogs.count(), 0);
    }

    // The net balance of a tenancy and of none.
    void netBalance_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("known");
        QTest::addColumn<qint64>("net");
        for (const QString &backend : TestDatabase::backends()) {
            // In raw units 1000000 + 8500000 - 500000 - 250000 = 8750000.
            QTest::addRow("%s 100 + 850 - 50 - 25", qPrintable(backend)) << backend << true << qint64(8750000);
            QTest::addRow("%s no tenancy", qPrintable(backend)) << backend << false << qint64(0);
        }
    }
    void netBalance()
    {
        QFETCH(QString, backend);
        QFETCH(bool, known);
        QFETCH(qint64, net);
        DOCUMENT_FIXTURE(f);
        // The row without a tenancy passes 0 for both tenant and unit and expects a balance of 0
        // rather than an empty result.
        const auto balance = modPrint::Return_NetBalance(known ? f.t4 : 0, known ? f.unit103 : 0, QStringLiteral("here"));
        QVERIFY(balance);
        QCOMPARE(balance->raw(), net);
        QCOMPARE(f.dialogs.count(), 0);
    }

    // Each receipt exported through its shipped layout and read back under its title.
    void receiptsExportAndReadBack_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("payment");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("texts");
        // Format 0 is read back as PDF and 5 as text; both have to contain the same strings.
        for (const QString &backend : TestDatabase::backends())
            for (int format : {0, 5}) {
                const QByteArray b = backend.toLatin1();
                const char *kind = format == 0 ? "pdf" : "text";
                // 850.50 is the payment's total, 200.50 the part applied to PP-1 and 400.00 what
                // remains on T001-0424, so both receipt and statement lines have to reach the
                // file.
                QTest::addRow("%s %s payment", b.constData(), kind)
                    << backend << format << true << "T001 - Payment Receipt"
                    << QStringList{"Payment Receipt", "PAY-9", "Ada Okafor", "101 Maple St", "850.50", "T001-0424",
                                   "C-1", "PP-1", "200.50", "C-3", "400.00"};
                // 25.00 is the prepayment and 875.00 the tenant's net balance.
                QTest::addRow("%s %s prepayment", b.constData(), kind)
                    << backend << format << false << "T004 - Prepayment Receipt"
                    << QStringList{"Prepayment Receipt", "PP-4", "Dee's bank", "Dee Ray", "25.00", "875.00", "R-4", "C-4"};
            }
    }
    void receiptsExportAndReadBack()
    {
        QFETCH(QString, backend);
        QFETCH(int, format);
        QFETCH(bool, payment);
        QFETCH(QString, title);
        QFETCH(QStringList, texts);
        DOCUMENT_FIXTURE(f);
        // The export format has to be in the settings before the receipt is printed.
        QVERIFY(f.exportAs(format));
        if (payment)
            modPrint::Print_PaymentReceipt(f.payment9, receiptLayout(true), eRptPaymentRecState, false, true);
        else
            modPrint::Print_PrepaymentReceipt(f.prepay4, receiptLayout(false), eRptPrepayRecState, false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QVERIFY(m_blnExported);
        // The dot after the title makes the title the end of the base name, as in " - T001 -
        // Payment Receipt." followed by the extension.
        QVERIFY2(m_strExportFile.contains(QLatin1String(" - ") + title + QLatin1Char('.')), qPrintable(m_strExportFile));
        const QString text = RentFixture::exported();
        for (const QString &t : texts)
            QVERIFY2(text.contains(t), qPrintable(t + QLatin1String(" not in:\n") + text));
        // An export counts as going out, so the row is marked just as after a print.
        QCOMPARE(payment ? f.printed("Payments", f.payment9) : f.printed("Prepayments", f.prepay4), 1);
    }

    // Marked printed once it went out; not after a failed export or for an unknown ID.
    void receiptMarkedOnlyWhenItWentOut_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("payment");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("marked");
        // Twelve rows per backend. The expected mark comes from the wording: a name with
        // "missing", "unknown" or "cannot" expects 0, the rest 1. The test body branches on the
        // same words, so rewording a case can change what it does.
        for (const QString &backend : TestDatabase::backends())
            for (bool payment : {true, false})
                for (const char *output : {"print", "preview", "export", "export to a missing folder", "unknown ID",
                                           "print with a balance that cannot be read"})
                    QTest::addRow("%s %s %s", qPrintable(backend), payment ? "payment" : "prepayment", output)
                        << backend << payment << QString::fromLatin1(output)
                        << (QByteArray(output).contains("missing") || QByteArray(output).contains("unknown")
                                    || QByteArray(output).contains("cannot")
                                ? 0
                                : 1);
    }
    void receiptMarkedOnlyWhenItWentOut()
    {
        QFETCH(QString, backend);
        QFETCH(bool, payment);
        QFETCH(QString, output);
        QFETCH(int, marked);
        DOCUMENT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // Nothing here creates the folder "gone", so the export has nowhere to write its file.
        if (output.contains(QLatin1String("missing")))
            QVERIFY(f.settings({{QStringLiteral("prExport"), f.out.filePath(QStringLiteral("gone"))}}));
        // Without this view the net balance cannot be read; the receipt then has to stop with a
        // dialog and stay unmarked.
        if (output.contains(QLatin1String("cannot")))
            QVERIFY(dbtest::exec(f.database.connection(), QStringLiteral("DROP VIEW [DocumentsToSpend];")));
        const bool unknown = output == QLatin1String("unknown ID");
        const int id = unknown ? 987654 : payment ? f.payment9 : f.prepay4;
        // The unknown ID is tried as a preview so that the absence of a window can be checked.
        // Rows that neither preview nor export go to the printer.
        const bool preview = output == QLatin1String("preview") || unknown;
        const bool exportIt = output.startsWith(QLatin1String("export"));
        if (payment)
            modPrint::Print_PaymentReceipt(id, receiptLayout(true), eRptPaymentReceipt, preview, exportIt);
        else
            modPrint::Print_PrepaymentReceipt(id, receiptLayout(false), eRptPrepayReceipt, preview, exportIt);
        const char *table = payment ? "Payments" : "Prepayments";
        // Counting over the whole table catches a mark set on some other row; the next check makes
        // sure it is the right one.
        QCOMPARE(dbtest::scalar(f.database.connection(),
                                QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [Printed] <> 0").arg(QLatin1String(table)))
                     .toInt(), marked);
        QCOMPARE(f.printed(table, payment ? f.payment9 : f.prepay4), marked);
        // An exact match, so the print that fails on its balance is not expected to reach the
        // printer.
        if (output == QLatin1String("print"))
            QCOMPARE(f.printers->printed(), QStringList{QStringLiteral("System Default")});
        if (output == QLatin1String("preview"))
            QCOMPARE(Preview_Windows().first()->windowTitle(),
                     payment ? QStringLiteral("Tenmora - Payment Receipt") : QStringLiteral("Tenmora - Prepayment Receipt"));
        // An ID without data gives a single dialog that starts with the NoData text, and no
        // preview opens.
        if (unknown) {
            QCOMPARE(f.dialogs.count(), 1);
            QVERIFY(f.dialogs.last().text.startsWith(NoData));
            QVERIFY(Preview_Windows().isEmpty());
        } else if (!marked) {
            QCOMPARE(f.dialogs.count(), 1);
        } else {
            QCOMPARE(f.dialogs.titles(), QStringList());
        }
    }

    // Report.Print_Receipt on a new settings row: the shipped layouts, the statement when
    // the user's flag asks for it; the selector's road reaches the same procedures.
    void printReceiptUsesTheDefaultLayouts_data()
    {
        // The last column is the number of report lines: 3 applied documents, or 5 with the two
        // open invoices; for a prepayment only the two invoices count.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("statement");
        QTest::addColumn<int>("lines");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s payment", b.constData()) << backend << int(eRptPaymentReceipt) << false << 3;
            QTest::addRow("%s payment, statement", b.constData()) << backend << int(eRptPaymentReceipt) << true << 5;
            // The shipped prepayment receipt prints no empty line for the prepayment itself.
            QTest::addRow("%s prepayment", b.constData()) << backend << int(eRptPrepayReceipt) << false << 0;
            QTest::addRow("%s prepayment, statement", b.constData()) << backend << int(eRptPrepayReceipt) << true << 2;
        }
    }
    // Follows one receipt along three roads: Report.Print_Receipt to the preview, the preview's
    // Print button to a PDF, and the selector's procedure to an export.
    void printReceiptUsesTheDefaultLayouts()
    {
        QFETCH(QString, backend);
        QFETCH(int, kind);
        QFETCH(bool, statement);
        QFETCH(int, lines);
        DOCUMENT_FIXTURE(f);
        // The default layouts are looked up in ReportFolder, so TENMORA_SOURCE_DIR has to name the
        // source tree that holds Reports.
        MachineRegistry::write(QLatin1String(MachineRegistry::ProgramKey), QStringLiteral("ReportFolder"),
                               QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports")));
        // Both statement flags are set alike, so one settings row serves payment and prepayment
        // rows.
        QVERIFY(f.settings({{QStringLiteral("prPreview"), 1},
                            {QStringLiteral("prPaymentRecState"), statement ? 1 : 0},
                            {QStringLiteral("prPrepayRecState"), statement ? 1 : 0}}));
        const bool payment = kind == eRptPaymentReceipt;
        const int id = payment ? f.payment9 : f.prepay4;
        // A separate copy, so that kind keeps the row's value. The selector call at the end uses
        // type and expects the same line count, 5 for a payment with statement, so by then type
        // has to hold the statement kind.
        int type = kind;
        Report().Print_Receipt(f.session.get(), &f.database.connection(), id, type, f.userId);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QCOMPARE(Preview_Windows().size(), 1);
        QCOMPARE(DocumentFixture::lines(Module::Receipt).size(), lines);
        // Opening the preview is enough to mark the receipt, before anything is sent to paper.
        QCOMPARE(f.printed(payment ? "Payments" : "Prepayments", id), 1);
        // With every report previewed, the receipt reaches paper from the preview's Print.
        QTemporaryDir paper;
        const QString printed = paper.filePath(QStringLiteral("receipt.pdf"));
        // Stands in for the question about which printer to use: it directs the output to a PDF
        // file, and returning true lets the print go ahead.
        frmViewer::Printer_Question() = [&](QWidget *, QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return true;
        };
        frmViewer *viewer = Preview_Windows().first();
        // Clicks the real tool button rather than triggering the action, so the button has to be
        // on the toolbar and enabled.
        QTest::mouseClick(viewer->toolbar()->widgetForAction(viewer->command(QStringLiteral("tlbPrint"))), Qt::LeftButton);
        // The lambda refers to locals of this function, so it must not stay installed after they
        // are gone.
        frmViewer::Printer_Question() = nullptr;
        // QFileInfo reports size 0 for a file that does not exist, so this covers both a missing
        // and an empty output.
        QVERIFY(QFileInfo(printed).size() > 0);
        QCOMPARE(f.dialogs.titles(), QStringList());
        // Closes the preview before the second road; viewer must not be used from here on.
        for (const auto &w : Preview_Windows())
            delete w.data();
        QVERIFY(f.exportAs(5));
        // The arguments are in the order of the direct calls: ID, layout, kind, preview off,
        // export on.
        Kind_Procedure(type)({id, receiptLayout(payment), type, false, true});
        QVERIFY(m_blnExported);
        // The export has to replace the previewed report with one of the same length, which shows
        // that both roads lead to the same rows.
        QCOMPARE(DocumentFixture::lines(Module::Receipt).size(), lines);
    }
};

// Makes the class known to the test registry. The .moc include after it is needed because a
// Q_OBJECT class is defined in this source file rather than in a header.
TENMORA_TEST(tst_Receipts)

#include "tst_Receipts.moc"
