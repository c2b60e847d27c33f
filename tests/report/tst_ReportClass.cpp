/*
 * Checks which print procedure the print methods of Report reach and what values they hand over. A
 * test usually stores settings for the fixture's user, hooks a Recorder into the table of print
 * procedures, calls a method, then compares the recorded calls and the captured message boxes. The
 * procedure table and the m_objSession and m_cnnDatabase pointers live outside the test objects
 * and outlast a test, so Recorder empties its entries when it goes and the last test resets the
 * two pointers itself.
 */
#include "tests/support/TestRegistry.h"
#include "ReportFixture.h"

#include "report/Report.h"
#include "report/core/Pipeline.h"
#include "report/core/frmViewer.h"
#include "report/core/pmrWhichReport.h"

#include <QtTest>

using namespace modReport;

namespace {

// Records which print procedure a method called, with what.
struct Recorder
{
    // Grows in step with args, since one handler appends to both: entry i of each list belongs to
    // the same call.
    QStringList calls;
    // Copies, so a test can still read the values after the print method has returned.
    QList<PrintCall> args;
    // The hooked names, kept so that the destructor clears the same entries the constructor
    // filled.
    QStringList names;
    // A print procedure missing from this list keeps its own handler, and a call to it goes
    // unrecorded. A new procedure therefore has to be added here before a test can expect it.
    Recorder()
    {
        for (const char *name : {"Print_OfferSheetMRSA", "Print_OfferSheetRGI", "Print_PaymentReceipt",
                                 "Print_PrepaymentReceipt", "Print_RentInvoice", "Print_RentInvoiceBatch",
                                 "Print_ChargeInvoice", "Print_CreditNote", "Print_ExportCharge", "Print_ExportRent",
                                 "Print_PostPaymentReceipt", "ExportPrepayment", "Print_ExportCreditNote",
                                 "Print_RentReport", "Print_RentReportRS", "Print_TenantLedgerReport"}) {
            const QString n = QLatin1String(name);
            names << n;
            // The name is captured by value because n ends with each pass of the loop. The
            // Recorder is captured by address, so it has to stay where it is for as long as the
            // handlers are hooked.
            Print_Procedure(n) = [this, n](PrintCall &c) {
                calls << n;
                args << c;
            };
        }
    }
    // The handlers point at this object, so they have to go before it does, or a later print call
    // would write into a destroyed Recorder. The entries end up empty; what they held before is
    // not put back.
    ~Recorder()
    {
        for (const QString &n : names)
            Print_Procedure(n) = nullptr;
    }
};

}

// QtTest runs the private slots as tests. A slot with the same name plus _data runs first and
// fills a table, and the test then runs once for each of its rows.
class tst_ReportClass : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printMethodsDispatchByKind_data();
    void printMethodsDispatchByKind();
    void missingDefaultReportShowsTheKindsSentence();
    void otherKindsEndSilently_data();
    void otherKindsEndSilently();
    void statementFlagTurnsReceiptKind_data();
    void statementFlagTurnsReceiptKind();
    void rentMonthWithATextMonthPrintsNothing();
    void ledgerRangeMinusOneIsAll();
    void customFlagRunsTheFileUnchanged();
    void rentBeforeAcceptUsesTheFixedFile();
    void userWithoutARowGetsOneCreated();
    void closeReportsBeforeAnyCallDoesNothing();
};

void tst_ReportClass::printMethodsDispatchByKind_data()
{
    // The argument is an offer type for OfferSheet and a report kind for Receipt, Invoice and
    // Export. RentMonth and TenantLedger take neither, so their 0 is ignored by call().
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("argument");
    QTest::addColumn<QString>("pathField");
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<int>("kind");
    // Types 1 and 2 share a procedure and a kind and differ only in the setting that supplies the
    // path. Each row stores its path in one setting only, so reading the wrong one shows up in the
    // reportFile check.
    QTest::newRow("offer MR") << "OfferSheet" << 1 << "prOfferSheetMR" << "Print_OfferSheetMRSA" << int(eRptOfferSheet);
    QTest::newRow("offer SA") << "OfferSheet" << 2 << "prOfferSheetSA" << "Print_OfferSheetMRSA" << int(eRptOfferSheet);
    QTest::newRow("offer RGI") << "OfferSheet" << 3 << "prOfferSheetRGI" << "Print_OfferSheetRGI" << int(eRptOfferSheet);
    QTest::newRow("payment receipt") << "Receipt" << 28 << "prPaymentRec" << "Print_PaymentReceipt" << int(eRptPaymentReceipt);
    // 34 and 35 are passed in directly here and share path setting and procedure with 28 and 29.
    // How 28 turns into 34 is tested in statementFlagTurnsReceiptKind.
    QTest::newRow("payment with statement") << "Receipt" << 34 << "prPaymentRec" << "Print_PaymentReceipt" << int(eRptPaymentRecState);
    QTest::newRow("prepayment receipt") << "Receipt" << 29 << "prPrepayRec" << "Print_PrepaymentReceipt" << int(eRptPrepayReceipt);
    QTest::newRow("prepayment with statement") << "Receipt" << 35 << "prPrepayRec" << "Print_PrepaymentReceipt" << int(eRptPrepayRecState);
    QTest::newRow("rent invoice") << "Invoice" << 30 << "prRentInv" << "Print_RentInvoice" << int(eRptRentInvoice);
    QTest::newRow("charge invoice") << "Invoice" << 31 << "prChargeInv" << "Print_ChargeInvoice" << int(eRptChargeInvoice);
    QTest::newRow("credit note") << "Invoice" << 32 << "prCreditNote" << "Print_CreditNote" << int(eRptCreditNote);
    // The batch reads the same path setting as the single rent invoice, but goes to a procedure of
    // its own.
    QTest::newRow("rent invoice batch") << "Invoice" << 40 << "prRentInv" << "Print_RentInvoiceBatch" << int(eRptRentInvoiceBatch);
    QTest::newRow("export charge") << "Export" << 20 << "prExCharge" << "Print_ExportCharge" << int(eRptExportCharge);
    QTest::newRow("export rent") << "Export" << 21 << "prExRent" << "Print_ExportRent" << int(eRptExportRent);
    QTest::newRow("export payment") << "Export" << 22 << "prExPayment" << "Print_PostPaymentReceipt" << int(eRptExportPayment);
    QTest::newRow("export prepayment") << "Export" << 23 << "prExPrepay" << "ExportPrepayment" << int(eRptExportPrepayment);
    QTest::newRow("export credit") << "Export" << 33 << "prExCredit" << "Print_ExportCreditNote" << int(eRptExportCreditNote);
    QTest::newRow("rent month") << "RentMonth" << 0 << "prRentMonth" << "Print_RentReport" << int(eRptRent);
    QTest::newRow("tenant ledger") << "TenantLedger" << 0 << "prTenantLedger" << "Print_TenantLedgerReport" << int(eRptTenantLedger);
}

// Turns the method name of a data row into a real call, as the methods differ in their parameters.
// A new name needs a branch here: without one nothing is called, and a test that expects silence
// would pass without testing anything. The argument is a by-value copy because Print_Receipt may
// write another kind into it.
void call(Report &r, ReportFixture &f, const QString &method, int argument)
{
    accounting::xapiSession *s = f.session.get();
    data::Connection *c = &f.database.connection();
    if (method == QLatin1String("OfferSheet"))
        r.Print_OfferSheet(s, c, 77, argument, f.userId);
    else if (method == QLatin1String("Receipt"))
        r.Print_Receipt(s, c, 77, argument, f.userId);
    else if (method == QLatin1String("Invoice"))
        r.Print_Invoice(s, c, 77, argument, f.userId, QDate(2024, 5, 1));
    else if (method == QLatin1String("Export"))
        r.Print_Export(s, c, 77, argument, f.userId);
    else if (method == QLatin1String("RentMonth"))
        r.Print_RentMonth(s, c, QStringLiteral("202405"), f.userId);
    else if (method == QLatin1String("TenantLedger"))
        r.Print_TenantLedger(s, c, 77, f.userId);
}

void tst_ReportClass::printMethodsDispatchByKind()
{
    QFETCH(QString, method);
    QFETCH(int, argument);
    QFETCH(QString, pathField);
    QFETCH(QString, procedure);
    QFETCH(int, kind);
    ReportFixture f;
    // The blanks around the path would reveal trimming, and preview 2 would reveal a comparison
    // with 1. Order 3 matters to the rent month row alone, which finds it again in the recorded
    // call.
    QVERIFY(f.settings({{pathField, QStringLiteral("  /reports/Mine.rpt ")}, {QStringLiteral("prPreview"), 2},
                        {QStringLiteral("prRentMonthOrder"), 3}}));
    Recorder rec;
    Report r;
    call(r, f, method, argument);
    QCOMPARE(f.dialogs.count(), 0);
    // Comparing with a list of one also proves that there was no second call. QCOMPARE leaves the
    // test on a mismatch, so args.first() below does not run on an empty list.
    QCOMPARE(rec.calls, QStringList{procedure});
    const PrintCall &c = rec.args.first();
    // The untrimmed path goes on; any non-zero preview flag previews from the print methods.
    QCOMPARE(c.reportFile, QStringLiteral("  /reports/Mine.rpt "));
    QCOMPARE(c.kind, kind);
    QVERIFY(c.preview);
    QVERIFY(!c.exportIt);
    if (method == QLatin1String("Export")) {
        // Print_Export is given one id, so the call has to be marked as a single batch and carry
        // today as its from date.
        QCOMPARE(c.oneBatch, 1);
        QCOMPARE(c.id, 77);
        QCOMPARE(c.from, QDate::currentDate());
    } else if (method == QLatin1String("RentMonth")) {
        // The text "202405" arrives as the number 202405. No property is passed to
        // Print_RentMonth, and the call then carries 0.
        QCOMPARE(c.month, 202405);
        QCOMPARE(c.order, 3);
        QCOMPARE(c.propertyId, 0);
    } else if (argument == 40) {
        // The batch row is recognised by its argument and checked by its date; the 77 passed along
        // with it is not compared.
        QCOMPARE(c.date, QDate(2024, 5, 1));
    } else {
        QCOMPARE(c.id, 77);
    }
}

// A path made of blanks counts as no path: the method shows one box and stops before any print
// procedure. Type 2 reads prOfferSheetSA, so the sentence has to name that kind of offer sheet.
void tst_ReportClass::missingDefaultReportShowsTheKindsSentence()
{
    ReportFixture f;
    QVERIFY(f.settings({{QStringLiteral("prOfferSheetSA"), QStringLiteral("   ")}}));
    Recorder rec;
    Report r;
    r.Print_OfferSheet(f.session.get(), &f.database.connection(), 1, 2, f.userId);
    QCOMPARE(f.dialogs.count(), 1);
    QCOMPARE(f.dialogs.last().title, QStringLiteral("Default Report Missing"));
    QCOMPARE(f.dialogs.last().text, QStringLiteral("There is no default Socail Assistance Offer Sheet report configured.\r\n"
                                                    "Please select a default report and try again."));
    QCOMPARE(f.dialogs.last().icon, Dialogs::Icon::Exclamation);
    QVERIFY(rec.calls.isEmpty());
}

void tst_ReportClass::otherKindsEndSilently_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<int>("argument");
    // 0 and 4 lie on either side of the offer types 1 to 3. 30 and 28 are valid kinds handed to
    // the wrong method, and 24 follows the export kinds 20 to 23.
    QTest::newRow("offer type 0") << "OfferSheet" << 0;
    QTest::newRow("offer type 4") << "OfferSheet" << 4;
    QTest::newRow("receipt kind 30") << "Receipt" << 30;
    QTest::newRow("invoice kind 28") << "Invoice" << 28;
    QTest::newRow("export kind 24") << "Export" << 24;
}

// An argument the method does not handle ends the call without a box, unlike a missing path, which
// is reported.
void tst_ReportClass::otherKindsEndSilently()
{
    QFETCH(QString, method);
    QFETCH(int, argument);
    ReportFixture f;
    Recorder rec;
    Report r;
    call(r, f, method, argument);
    QCOMPARE(f.dialogs.count(), 0);
    QVERIFY(rec.calls.isEmpty());
}

void tst_ReportClass::statementFlagTurnsReceiptKind_data()
{
    QTest::addColumn<int>("kind");
    // A QVariant rather than an int, so that a row can also store Null.
    QTest::addColumn<QVariant>("flag");
    QTest::addColumn<int>("expected");
    // Only a flag of exactly 1 adds the statement: 28 becomes 34 and 29 becomes 35. With 2 or Null
    // the kind stays, and a kind that already includes the statement is not turned back by a flag
    // of 0.
    QTest::newRow("payment, flag 1") << 28 << QVariant(1) << 34;
    QTest::newRow("payment, flag 0") << 28 << QVariant(0) << 28;
    QTest::newRow("payment, flag Null is off") << 28 << QVariant() << 28;
    QTest::newRow("prepayment, flag 1") << 29 << QVariant(1) << 35;
    QTest::newRow("prepayment, flag 2") << 29 << QVariant(2) << 29;
    QTest::newRow("statement kind stays") << 35 << QVariant(0) << 35;
}

void tst_ReportClass::statementFlagTurnsReceiptKind()
{
    QFETCH(int, kind);
    QFETCH(QVariant, flag);
    QFETCH(int, expected);
    ReportFixture f;
    // Kind 35 falls on the prepayment side here, the same as 29.
    const QString field = kind == 28 ? QStringLiteral("prPaymentRecState") : QStringLiteral("prPrepayRecState");
    const QString path = kind == 28 ? QStringLiteral("prPaymentRec") : QStringLiteral("prPrepayRec");
    QVERIFY(f.settings({{path, QStringLiteral("/r/Receipt.rpt")}, {field, flag}}));
    Recorder rec;
    Report r;
    // Print_Receipt writes the new kind back to its caller, so it needs a variable: type goes in
    // as 28 and comes out as 34 when the flag is 1.
    int type = kind;
    r.Print_Receipt(f.session.get(), &f.database.connection(), 5, type, f.userId);
    QCOMPARE(type, expected);
    QCOMPARE(rec.args.size(), 1);
    QCOMPARE(rec.args.first().kind, expected);
}

// "May 24" cannot become a month number like 202405, and the method reports that in a box instead
// of printing. A report path is stored first, so that the box for a missing default report cannot
// come up in its place.
void tst_ReportClass::rentMonthWithATextMonthPrintsNothing()
{
    ReportFixture f;
    QVERIFY(f.settings({{QStringLiteral("prRentMonth"), QStringLiteral("/r/Rent.rpt")}}));
    Recorder rec;
    Report r;
    r.Print_RentMonth(f.session.get(), &f.database.connection(), QStringLiteral("May 24"), f.userId);
    QVERIFY(rec.calls.isEmpty());
    QCOMPARE(f.dialogs.count(), 1);
    QCOMPARE(f.dialogs.last().title, QStringLiteral("Reporting Error"));
    QVERIFY(f.dialogs.last().text.contains(QLatin1String("clsReport.Print_RentMonth")));
}

// A stored -1, which is also what a new settings row holds, reaches the print procedure as range
// 0, while 4 is passed on as it is. The second call adds a second entry to args, hence last() at
// the end.
void tst_ReportClass::ledgerRangeMinusOneIsAll()
{
    ReportFixture f;
    QVERIFY(f.settings({{QStringLiteral("prTenantLedger"), QStringLiteral("/r/L.rpt")}, {QStringLiteral("prTLRange"), -1}}));
    Recorder rec;
    Report r;
    r.Print_TenantLedger(f.session.get(), &f.database.connection(), 9, f.userId);
    QCOMPARE(rec.args.size(), 1);
    QCOMPARE(rec.args.first().range, 0);
    QVERIFY(f.settings({{QStringLiteral("prTLRange"), 4}}));
    r.Print_TenantLedger(f.session.get(), &f.database.connection(), 9, f.userId);
    QCOMPARE(rec.args.last().range, 4);
}

void tst_ReportClass::customFlagRunsTheFileUnchanged()
{
    ReportFixture f;
    // This route needs a real file, unlike the made-up paths in the other tests: with the custom
    // flag set the report is run directly instead of being handed to a print procedure.
    const QString file = f.layout(QStringLiteral("My Invoice.rpt"), ListLayout);
    QVERIFY(f.settings({{QStringLiteral("prChargeInv"), file}, {QStringLiteral("prChargeCustom"), 1}}));
    Recorder rec;
    Report r;
    r.Print_Invoice(f.session.get(), &f.database.connection(), 3, eRptChargeInvoice, f.userId);
    QVERIFY(rec.calls.isEmpty());
    // The printer's own list is the proof here, because a custom report passes the Recorder by.
    QCOMPARE(f.printers->printed(), QStringList{QStringLiteral("System Default")});
    // A default report that has gone: the default wording of the not-found box.
    QFile::remove(file);
    r.Print_Invoice(f.session.get(), &f.database.connection(), 3, eRptChargeInvoice, f.userId);
    // A count of one also shows that the first run, with the file in place, raised no box.
    QCOMPARE(f.dialogs.count(), 1);
    QCOMPARE(f.dialogs.last().title, QStringLiteral("Report Not Found"));
    QVERIFY(f.dialogs.last().text.startsWith(QLatin1String("The Default Report could not be found.")));
}

// The file comes from the reports folder under a fixed name, so no report path is stored here. The
// order is still read from the settings.
void tst_ReportClass::rentBeforeAcceptUsesTheFixedFile()
{
    ReportFixture f;
    QVERIFY(f.settings({{QStringLiteral("prRentMonthOrder"), 2}}));
    Recorder rec;
    Report r;
    data::Recordset rows;
    r.Print_RentMonthRS(f.session.get(), &f.database.connection(), QStringLiteral("202401"), rows, f.userId);
    QCOMPARE(rec.calls, QStringList{QStringLiteral("Print_RentReportRS")});
    QCOMPARE(rec.args.first().reportFile, QDir(f.reports.path()).filePath(QStringLiteral("Rent Before Accept Report.rpt")));
    // The rows are handed on by address, so the caller's recordset has to live until the print
    // procedure is done.
    QCOMPARE(rec.args.first().rows, &rows);
    QCOMPARE(rec.args.first().order, 2);
}

void tst_ReportClass::userWithoutARowGetsOneCreated()
{
    ReportFixture f;
    // Nothing is stored for this user yet, so the values read after the call come from the row
    // that the call created.
    QCOMPARE(f.stored(QStringLiteral("prFormat")), QVariant());
    Recorder rec;
    Report r;
    r.Print_TenantLedger(f.session.get(), &f.database.connection(), 9, f.userId);
    // The new row names the shipped ledger layout, read from this workstation's Reports folder.
    QCOMPARE(f.dialogs.count(), 0);
    QCOMPARE(f.stored(QStringLiteral("prFormat")).toInt(), -1);
    // The row holds a bare file name. It is joined to the Reports folder only on the way to the
    // print procedure, as the reportFile check below shows.
    QCOMPARE(f.stored(QStringLiteral("prTenantLedger")).toString(), QStringLiteral("Tenant Ledger.rpt"));
    QCOMPARE(rec.calls, QStringList{QStringLiteral("Print_TenantLedgerReport")});
    QCOMPARE(rec.args.first().reportFile, QDir(f.reports.path()).filePath(QStringLiteral("Tenant Ledger.rpt")));
    // So do the export batches, the offer sheets, the receipts, the invoices and the credit note.
    for (const char *field : {"prExRent", "prExCharge", "prExCredit", "prExPayment", "prExPrepay", "prOfferSheetMR",
                              "prOfferSheetSA", "prOfferSheetRGI", "prPaymentRec", "prPrepayRec", "prRentInv",
                              "prChargeInv", "prCreditNote"})
        QVERIFY2(QFile::exists(QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR"))
                                   .filePath(QStringLiteral("Reports/") + f.stored(QLatin1String(field)).toString())),
                 field);
    QCOMPARE(f.stored(QStringLiteral("prRentInv")).toString(), QStringLiteral("Rent Invoice.rpt"));
    // A user the company does not have gets no row, and the print method says so.
    f.dialogs.clear();
    r.Print_TenantLedger(f.session.get(), &f.database.connection(), 9, f.userId + 100);
    QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Reporting Error")});
    QVERIFY(f.dialogs.last().text.contains(QLatin1String("clsReport.Print_TenantLedger")));
}

void tst_ReportClass::closeReportsBeforeAnyCallDoesNothing()
{
    ScriptedDialogs dialogs;
    // Both pointers are shared by the whole module and may still be set by an earlier test, so
    // they are cleared to get the state before the first call.
    m_objSession = nullptr;
    m_cnnDatabase = nullptr;
    Report r;
    r.Close_Reports();
    QCOMPARE(dialogs.count(), 0);
    // After a call it signs the session off and closes the connection handed over.
    ReportFixture f;
    r.Print_TenantLedger(f.session.get(), &f.database.connection(), 9, f.userId);
    r.Close_Reports();
    QVERIFY(!f.session->isSignedOn());
    QVERIFY(!f.database.connection().isOpen());
    // Close_Reports also clears the shared pointers, so a later call does not find the closed
    // session and connection.
    QVERIFY(!m_objSession && !m_cnnDatabase);
}

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included here, below
// the full class definition.
TENMORA_TEST(tst_ReportClass)
#include "tst_ReportClass.moc"
