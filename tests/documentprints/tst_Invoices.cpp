/*
 * Prints, previews and exports rent invoices, charge invoices and credit notes against a filled
 * test company, and checks what comes out. A test builds a DocumentFixture, calls a modPrint
 * procedure, then reads the result from the module's open report, the export file, the preview
 * windows, the recorded printers and dialogs, or the Printed column. Field tests use a probe
 * layout that shows chosen dataset fields, while the output tests use the shipped layouts. Report,
 * window and export results are shared by the whole module, so cleanup() clears the windows and
 * the invoice report between tests.
 */
#include "DocumentFixture.h"
#include "tests/support/TestRegistry.h"

#include "common/DisplayHelpers.h"
#include "platform/reportengine/Printers.h"
#include "report/Report.h"
#include "report/core/ReportDispatch.h"
#include "report/core/frmViewer.h"
#include "report/core/pmrWhichReport.h"
#include "report/printing/InvoiceReports.h"
#include "report/printing/ReceiptReports.h"

#include <QtTest>

using namespace modReport;

namespace {

// These names do double duty: they are put on the probe layout and they are the keys that tenant()
// fills. A field missing from the layout is missing from the line read back and compares as empty
// text, so an expectation of "" would then pass without having tested anything.
const QStringList InvoiceTenantFields = {"Tenant Number", "Tenant Name", "Tenant Phone", "Tenant Address1",
                                         "Tenant Address2", "Tenant City", "Tenant State", "Tenant Postal",
                                         "Tenant Unit"};

// The tenant part of an invoice line: number, name, address lines and unit.
QVariantMap tenant(const char *number, const char *name, const QStringList &address, const char *unit)
{
    // The phone is left out on purpose of comparison: compareLine looks only at the keys it is
    // given, so a row that cares about the phone adds it itself.
    QVariantMap m{{"Tenant Number", number}, {"Tenant Name", name}, {"Tenant Unit", unit}};
    static const char *const fields[] = {"Tenant Address1", "Tenant Address2", "Tenant City", "Tenant State",
                                         "Tenant Postal"};
    // value(i) gives an empty string past the end of the list. An empty address list therefore
    // expects five blank address fields, which is how the tenant without any address is described.
    for (int i = 0; i < 5; ++i)
        m.insert(QLatin1String(fields[i]), address.value(i));
    return m;
}


// Data rows carry this as an int, since an int column needs no metatype registration, and the
// tests cast it back with Doc(doc).
enum class Doc { Rent, Charge, Credit };

// One call shape for the three kinds, so a test can loop over them. With both flags false the
// document goes to the printer; preview and exportIt choose the other two outputs.
void printDocument(Doc doc, qint32 id, const QString &path, bool preview, bool exportIt)
{
    switch (doc) {
    case Doc::Rent: modPrint::Print_RentInvoice(id, path, preview, exportIt); break;
    case Doc::Charge: modPrint::Print_ChargeInvoice(id, path, preview, exportIt); break;
    case Doc::Credit: modPrint::Print_CreditNote(id, path, preview, exportIt); break;
    }
}

// The names are string literals, so the pointer stays valid for as long as the program runs. They
// serve both in row names and as the table in the SQL that reads Printed.
const char *table(Doc doc)
{
    return doc == Doc::Rent ? "Rents" : doc == Doc::Charge ? "Charges" : "CreditNotes";
}

QString shippedLayout(Doc doc)
{
    return RentFixture::shipped(doc == Doc::Rent     ? QStringLiteral("Rent Invoice.rpt")
                                : doc == Doc::Charge ? QStringLiteral("Charge Invoice.rpt")
                                                     : QStringLiteral("Credit Note.rpt"));
}

}

// Qt Test calls a slot once for each row that its _data twin adds, and cleanup() after each of
// those runs. A fixture is local to a run, so the rows do not see each other's documents.
class tst_Invoices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after failed rows too. Later tests depend on it: some require exactly one preview
    // window, and unknownDocumentOutputsNothing requires no window and no open invoice report at
    // all.
    void cleanup()
    {
        for (const auto &w : Preview_Windows())
            delete w.data();
        // Objects released with deleteLater() go only when their deferred-delete event is handled,
        // so those events are delivered here by hand before the next row starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModuleReport(Module::Invoice).reset();
    }

    // A property name as long as the screen takes is cut before the unit number in every
    // document's Unit box, so tenants of different units still read apart.
    void longPropertyNameKeepsTheUnitNumber_data()
    {
        // Kinds 0 to 2 are printed through printDocument() and leave their report in the invoice
        // module; 3 and 4 are receipts and leave theirs in the receipt module.
        QTest::addColumn<int>("kind");
        QTest::newRow("rent invoice") << 0;
        QTest::newRow("charge invoice") << 1;
        QTest::newRow("credit note") << 2;
        QTest::newRow("payment receipt") << 3;
        QTest::newRow("prepayment receipt") << 4;
    }
    void longPropertyNameKeepsTheUnitNumber()
    {
        QFETCH(int, kind);
        // DOCUMENT_FIXTURE reads a local variable named backend, so one has to exist even where
        // the test has no backend column. The macro also holds checks that return from the test
        // when the fixture cannot be filled.
        const QString backend = QStringLiteral("sqlite");
        DOCUMENT_FIXTURE(f);
        const QString longName = QStringLiteral("Wm Oak Terrace Cooperative Homes Association W");
        // Pins the length, so that a later edit of the name cannot quietly make it short enough to
        // fit the box and leave nothing to cut.
        QCOMPARE(longName.size(), 46);
        // No WHERE: all properties get the long name, so it does not matter which unit the chosen
        // document belongs to.
        QVERIFY(f.run(QStringLiteral("UPDATE [Property] SET [Name] = ?"), {longName}));
        Module module = Module::Invoice;
        switch (kind) {
        case 0: printDocument(Doc::Rent, f.rent0424, shippedLayout(Doc::Rent), true, false); break;
        case 1: printDocument(Doc::Charge, f.charge1, shippedLayout(Doc::Charge), true, false); break;
        case 2: printDocument(Doc::Credit, f.credit1, shippedLayout(Doc::Credit), true, false); break;
        case 3:
            module = Module::Receipt;
            // Payment PAY-9 is spread over a rent, a charge and a prepayment, so its receipt is
            // printed from several detail rows.
            modPrint::Print_PaymentReceipt(f.payment9, RentFixture::shipped(QStringLiteral("Payment Receipt.rpt")),
                                           eRptPaymentReceipt, true, false);
            break;
        case 4:
            module = Module::Receipt;
            modPrint::Print_PrepaymentReceipt(f.prepay1, RentFixture::shipped(QStringLiteral("Prepayment Receipt.rpt")),
                                              eRptPrepayReceipt, true, false);
            break;
        }
        // Checked before the report is touched: a failed print would show up here by its dialog
        // title instead of as a missing report below.
        QCOMPARE(f.dialogs.titles(), QStringList());
        const auto doc = ModuleReport(module);
        QVERIFY(doc);
        int units = 0;
        // Walks the laid-out bands rather than the dataset, because the cut depends on the width
        // and font of the box in the shipped layout.
        for (const reportengine::BandInstance &band : doc->flow()) {
            for (const reportengine::Element &e : band.band->elements) {
                if (e.field != QLatin1String("Tenant Unit"))
                    continue;
                // text() is the whole value and shownText() what fits in the box. For unit 101 the
                // value is the 46-character name followed by " - 101"; mid(46) is that tail, and
                // the shown text must still end with it and hold an ellipsis where the name was
                // cut.
                const QString full = doc->text(e, band);
                QVERIFY2(full.startsWith(longName + QLatin1String(" - ")), qPrintable(full));
                const QString shown = doc->shownText(e, band);
                QVERIFY2(shown.endsWith(full.mid(longName.size())) && shown.contains(QChar(0x2026)),
                         qPrintable(full + QLatin1String(" shows as ") + shown));
                ++units;
            }
        }
        // Without this count, a layout that had no Tenant Unit field would pass, as the loop would
        // have compared nothing.
        QVERIFY(units > 0);
        // cleanup() resets only the invoice module, so the receipt report is released here. For
        // the three invoice kinds this has nothing to do with the report under test.
        ModuleReport(Module::Receipt).reset();
    }

    // The rent invoice takes the unit's address when the unit has one, else the mailing
    // address (the property's, as the tenant screen shows it; never the address the tenant
    // applied from), never a mix; a tenant with neither prints empty address lines.
    void rentInvoiceFieldMapping_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QVariantMap>("expected");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // The fixture also gives Ada Okafor the mailing address "PO Box 7". Expecting "101
            // Maple St" together with its own city and postal code shows that the two were not
            // mixed.
            QVariantMap unitAddress = tenant("T001", "Ada Okafor", {"101 Maple St", "", "Guelph", "Ontario", "N1H 1A1"},
                                             "Maple Court - 101");
            unitAddress.insert({{"Rent Number", "T001-0424"}, {"Payment Type", "Pre-authorised"},
                                {"Rent Amount", 9000000}, {"Rent Date", shown(2024, 4, 1)}, {"Comment", ""},
                                {"Tenant Phone", "(519) 555-0101"}});
            QTest::addRow("%s unit address", b.constData()) << backend << "T001-0424" << unitAddress;
            // Unit 102 is given no address by the fixture and the applicant's own is "22 Elm Rd",
            // so the property's address with its "Suite 2" line must appear. Payment type and
            // comment are not listed and so not compared.
            QVariantMap mailing = tenant("T002", "Ben Lee", {"1 Maple Court Way", "Suite 2", "Guelph", "Ontario", "N1H 0A0"},
                                         "Maple Court - 102");
            mailing.insert({{"Rent Number", "T002-0324"}, {"Rent Amount", 9000000}, {"Rent Date", shown(2024, 3, 1)}});
            QTest::addRow("%s mailing address", b.constData()) << backend << "T002-0324" << mailing;
            // Here the blank address fields are real expectations: a value left over from another
            // tenant or source would fail the row.
            QVariantMap neither = tenant("T003", "Cy Dunn", {}, "Elm Cottage - E1");
            neither.insert({{"Rent Number", "T003-0324"}, {"Rent Amount", 12000000}});
            QTest::addRow("%s neither address", b.constData()) << backend << "T003-0324" << neither;
        }
    }
    void rentInvoiceFieldMapping()
    {
        QFETCH(QString, backend);
        QFETCH(QString, rent);
        QFETCH(QVariantMap, expected);
        DOCUMENT_FIXTURE(f);
        // Rows are built before the database exists, so they name the rent by its number and the
        // id is looked up once the fixture is filled.
        const qint32 id = dbtest::scalar(f.database.connection(),
                                         QStringLiteral("SELECT [ID] FROM [Rents] WHERE [RentNum] = ?"), {rent}).toInt();
        // The probe layout puts the listed fields on the detail line, which tests the dataset
        // apart from the shipped layout's design. It is previewed so that the report stays open
        // for lines() to read.
        modPrint::Print_RentInvoice(id, f.probe(QStringList{"Rent Number", "Payment Type", "Rent Amount", "Rent Date",
                                                            "Comment"} + InvoiceTenantFields),
                                    true, false);
        QCOMPARE(f.dialogs.titles(), QStringList());
        const auto lines = DocumentFixture::lines(Module::Invoice);
        // One document must give one detail line. It also guards first(), which may not be called
        // on an empty list.
        QCOMPARE(lines.size(), 1);
        // compareLine's checks return only from compareLine itself when they fail, so anything
        // placed after this call would still run. Keep it last.
        compareLine(lines.first(), expected, 0);
    }

    // The charge invoice takes the mailing address (the unit's, as the tenant screen shows it,
    // not the address the tenant applied from), and the property's when the unit has none.
    void chargeInvoiceFieldMapping_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("charge");
        QTest::addColumn<QVariantMap>("expected");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // C-1 fills all the charge fields, including both dates and the comment, so it checks
            // the mapping of the whole line as well as the address.
            QVariantMap mailing = tenant("T001", "Ada Okafor", {"101 Maple St", "", "Guelph", "Ontario", "N1H 1A1"},
                                         "Maple Court - 101");
            mailing.insert({{"Charge Number", "C-1"}, {"Charge Type", "Parking"}, {"Charge Amount", 1500000},
                            {"Charge Date", shown(2024, 3, 10)}, {"Due Date", shown(2024, 3, 31)},
                            {"Comment", "March parking"}});
            QTest::addRow("%s mailing address", b.constData()) << backend << "C-1" << mailing;
            // Unit 103 has no address, so the line falls back to the property's. The comment is
            // null in the database and must print as empty text.
            QVariantMap property = tenant("T004", "Dee Ray", {"1 Maple Court Way", "Suite 2", "Guelph", "Ontario",
                                                              "N1H 0A0"}, "Maple Court - 103");
            property.insert({{"Charge Number", "C-4"}, {"Charge Amount", 1000000}, {"Comment", ""}});
            QTest::addRow("%s property address", b.constData()) << backend << "C-4" << property;
            // Built without tenant(), so this row compares only the charge's own fields. A null
            // due date must come out blank, not as some default date.
            QVariantMap noDue{{"Charge Number", "C-3"}, {"Due Date", ""}, {"Comment", ""}, {"Charge Amount", 600000}};
            QTest::addRow("%s no due date", b.constData()) << backend << "C-3" << noDue;
        }
    }
    void chargeInvoiceFieldMapping()
    {
        QFETCH(QString, backend);
        QFETCH(QString, charge);
        QFETCH(QVariantMap, expected);
        DOCUMENT_FIXTURE(f);
        const qint32 id = dbtest::scalar(f.database.connection(),
                                         QStringLiteral("SELECT [ID] FROM [Charges] WHERE [ChargeNum] = ?"), {charge})
                              .toInt();
        modPrint::Print_ChargeInvoice(id, f.probe(QStringList{"Charge Number", "Charge Type", "Charge Amount",
                                                              "Charge Date", "Due Date", "Comment"}
                                                  + InvoiceTenantFields),
                                      true, false);
        QCOMPARE(f.dialogs.titles(), QStringList());
        const auto lines = DocumentFixture::lines(Module::Invoice);
        QCOMPARE(lines.size(), 1);
        compareLine(lines.first(), expected, 0);
    }

    // The credit note keeps the amount's sign and takes the unit's address first.
    void creditNoteFieldMapping_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QVariantMap>("expected");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // The stored amount is -1000000, that is -100.00, and must reach the report with its
            // minus sign.
            QVariantMap unitAddress = tenant("T001", "Ada Okafor", {"101 Maple St", "", "Guelph", "Ontario", "N1H 1A1"},
                                             "Maple Court - 101");
            unitAddress.insert({{"Credit Note Number", "CN-1"}, {"Credit Note Amount", -1000000},
                                {"Credit Note Date", shown(2024, 3, 20)}, {"Comment", "Overcharge"}});
            QTest::addRow("%s negative, unit address", b.constData()) << backend << "CN-1" << unitAddress;
            // The positive counterpart, 25.00, on a unit without an address: the sign is passed
            // through and the address falls back to the property's.
            QVariantMap mailing = tenant("T002", "Ben Lee", {"1 Maple Court Way", "Suite 2", "Guelph", "Ontario", "N1H 0A0"},
                                         "Maple Court - 102");
            mailing.insert({{"Credit Note Number", "CN-2"}, {"Credit Note Amount", 250000}, {"Comment", ""}});
            QTest::addRow("%s mailing address", b.constData()) << backend << "CN-2" << mailing;
        }
    }
    void creditNoteFieldMapping()
    {
        QFETCH(QString, backend);
        QFETCH(QString, credit);
        QFETCH(QVariantMap, expected);
        DOCUMENT_FIXTURE(f);
        const qint32 id = dbtest::scalar(f.database.connection(),
                                         QStringLiteral("SELECT [ID] FROM [CreditNotes] WHERE [CreditNumber] = ?"),
                                         {credit}).toInt();
        modPrint::Print_CreditNote(id, f.probe(QStringList{"Credit Note Number", "Credit Note Amount",
                                                           "Credit Note Date", "Comment"} + InvoiceTenantFields),
                                   true, false);
        QCOMPARE(f.dialogs.titles(), QStringList());
        const auto lines = DocumentFixture::lines(Module::Invoice);
        QCOMPARE(lines.size(), 1);
        compareLine(lines.first(), expected, 0);
    }

    // Each invoice exported through its shipped layout and read back, under its title.
    void invoicesExportAndReadBack_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("doc");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("texts");
        // Format 0 is the PDF export and 5 the text one. With three documents this makes six rows
        // for each backend.
        for (const QString &backend : TestDatabase::backends())
            for (int format : {0, 5}) {
                const QByteArray b = backend.toLatin1();
                const char *kind = format == 0 ? "pdf" : "text";
                QTest::addRow("%s %s rent", b.constData(), kind)
                    << backend << format << int(Doc::Rent) << "T001-0424 - Rent Invoice"
                    << QStringList{"Rent Invoice", "T001-0424", "Ada Okafor", "101 Maple St", "900.00", "Pre-authorised"};
                QTest::addRow("%s %s charge", b.constData(), kind)
                    << backend << format << int(Doc::Charge) << "C-1 - Charge Invoice"
                    << QStringList{"Charge Invoice", "C-1", "Parking", "101 Maple St", "150.00", "March parking"};
                // The text is searched for "100.00" without a sign, so this row holds however the
                // layout writes a negative amount; creditNoteFieldMapping checks the sign itself.
                QTest::addRow("%s %s credit note", b.constData(), kind)
                    << backend << format << int(Doc::Credit) << "CN-1 - Credit Note"
                    << QStringList{"Credit Note", "CN-1", "Overcharge", "101 Maple St", "100.00"};
            }
    }
    void invoicesExportAndReadBack()
    {
        QFETCH(QString, backend);
        QFETCH(int, format);
        QFETCH(int, doc);
        QFETCH(QString, title);
        QFETCH(QStringList, texts);
        DOCUMENT_FIXTURE(f);
        // The format comes from the settings and not from the print call, so it has to be stored
        // before the document is exported.
        QVERIFY(f.exportAs(format));
        const Doc d = Doc(doc);
        const int id = d == Doc::Rent ? f.rent0424 : d == Doc::Charge ? f.charge1 : f.credit1;
        printDocument(d, id, shippedLayout(d), false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QVERIFY(m_blnExported);
        // The title sits between " - " and the dot of the extension, for example " - C-1 - Charge
        // Invoice.", so a title with something added at its end would not match.
        QVERIFY2(m_strExportFile.contains(QLatin1String(" - ") + title + QLatin1Char('.')), qPrintable(m_strExportFile));
        const QString text = RentFixture::exported();
        for (const QString &t : texts)
            QVERIFY2(text.contains(t), qPrintable(t + QLatin1String(" not in:\n") + text));
        // Read back from the database, as an export counts as sending the document out just as
        // printing does.
        QCOMPARE(f.printed(table(d), id), 1);
    }

    // A document is marked printed once it went out: printed, previewed or exported; not
    // after an export that failed.
    void markedOnlyWhenItWentOut_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("doc");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("marked");
        // Four outputs for three documents make twelve rows for each backend. Only the output
        // whose name contains "missing" expects the mark to stay 0.
        for (const QString &backend : TestDatabase::backends())
            for (int doc : {int(Doc::Rent), int(Doc::Charge), int(Doc::Credit)})
                for (const char *output : {"print", "preview", "export", "export to a missing folder"})
                    QTest::addRow("%s %s %s", qPrintable(backend), table(Doc(doc)), output)
                        << backend << doc << QString::fromLatin1(output)
                        << (QByteArray(output).contains("missing") ? 0 : 1);
    }
    void markedOnlyWhenItWentOut()
    {
        QFETCH(QString, backend);
        QFETCH(int, doc);
        QFETCH(QString, output);
        QFETCH(int, marked);
        DOCUMENT_FIXTURE(f);
        QVERIFY(f.exportAs(5));
        // Replaces the export folder with one below the fixture's output folder that the test
        // never creates, so the export has nowhere to write.
        if (output.contains(QLatin1String("missing")))
            QVERIFY(f.settings({{QStringLiteral("prExport"), f.out.filePath(QStringLiteral("gone"))}}));
        const Doc d = Doc(doc);
        const int id = d == Doc::Rent ? f.rent0424 : d == Doc::Charge ? f.charge1 : f.credit1;
        // Both export outputs begin with "export" and so set the last flag. "print" matches
        // neither test and leaves both flags false, which sends the document to the printer.
        printDocument(d, id, shippedLayout(d), output == QLatin1String("preview"), output.startsWith(QLatin1String("export")));
        QCOMPARE(f.printed(table(d), id), marked);
        // Shows that the page really reached a printer, so the mark checked above does not stand
        // for output that never happened.
        if (output == QLatin1String("print"))
            QCOMPARE(f.printers->printed(), QStringList{QStringLiteral("System Default")});
        if (output == QLatin1String("preview")) {
            QCOMPARE(Preview_Windows().size(), 1);
            QVERIFY(Preview_Windows().first()->windowTitle().startsWith(QLatin1String("Tenmora - ")));
        }
        // A failed export must tell the user exactly once; the three outputs that succeed must
        // stay silent.
        if (!marked)
            QCOMPARE(f.dialogs.count(), 1);
        else
            QCOMPARE(f.dialogs.titles(), QStringList());
    }

    // An unknown document outputs nothing and marks nothing: the no-data box alone.
    void unknownDocumentOutputsNothing_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("doc");
        QTest::addColumn<bool>("preview");
        // Print and preview are separate rows because each could leave something different behind:
        // a printed page or an open window.
        for (const QString &backend : TestDatabase::backends())
            for (int doc : {int(Doc::Rent), int(Doc::Charge), int(Doc::Credit)}) {
                QTest::addRow("%s %s print", qPrintable(backend), table(Doc(doc))) << backend << doc << false;
                QTest::addRow("%s %s preview", qPrintable(backend), table(Doc(doc))) << backend << doc << true;
            }
    }
    void unknownDocumentOutputsNothing()
    {
        QFETCH(QString, backend);
        QFETCH(int, doc);
        QFETCH(bool, preview);
        DOCUMENT_FIXTURE(f);
        // The id lies far above those of the fixture's few rows, so the query finds no document.
        printDocument(Doc(doc), 987654, shippedLayout(Doc(doc)), preview, false);
        QCOMPARE(f.dialogs.count(), 1);
        // Only the start is compared, so the box may add more after the sentence.
        QVERIFY(f.dialogs.last().text.startsWith(NoData));
        QVERIFY(!ModuleReport(Module::Invoice));
        QVERIFY(Preview_Windows().isEmpty());
        QVERIFY(f.printers->printed().isEmpty());
        // Counts over the whole table instead of looking at one id, since a wrong update could
        // mark some other document.
        QCOMPARE(dbtest::scalar(f.database.connection(),
                                QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [Printed] <> 0")
                                    .arg(QLatin1String(table(Doc(doc))))).toInt(), 0);
    }

    // The batch prints every rent of the month, one invoice a page, and marks none.
    void rentBatchPrintsEveryRentOfTheMonthAndMarksNone_data()
    {
        QTest::addColumn<QString>("backend");
        for (const QString &backend : TestDatabase::backends())
            QTest::newRow(qPrintable(backend)) << backend;
    }
    void rentBatchPrintsEveryRentOfTheMonthAndMarksNone()
    {
        QFETCH(QString, backend);
        DOCUMENT_FIXTURE(f);
        QVERIFY(f.exportAs(0));
        // March 2024 holds T001-0324, T002-0324, T003-0324 and R-4. The April rent T001-0424 is in
        // the same database and shows that the month is used to choose.
        modPrint::Print_RentInvoiceBatch(QDate(2024, 3, 1), shippedLayout(Doc::Rent), false, true);
        QCOMPARE(f.dialogs.titles(), QStringList());
        QVERIFY(m_blnExported);
        const QString text = RentFixture::exported();
        for (const char *number : {"T001-0324", "T002-0324", "T003-0324", "R-4"})
            QVERIFY2(text.contains(QLatin1String(number)), number);
        QVERIFY(!text.contains(QLatin1String("T001-0424")));
        // The text read back has one form feed for each page, so four of them for four rents mean
        // that no invoice shares a page or runs on to a second.
        QCOMPARE(text.count(QLatin1Char('\f')), 4);
        // The title names the last rent of the batch.
        QVERIFY2(m_strExportFile.endsWith(QLatin1String(" - R-4 - Rent Invoice.pdf")), qPrintable(m_strExportFile));
        // A single invoice would be marked after the same export; the batch must leave the whole
        // table unmarked.
        QCOMPARE(dbtest::scalar(f.database.connection(),
                                QStringLiteral("SELECT COUNT(*) FROM [Rents] WHERE [Printed] <> 0")).toInt(), 0);
    }

    // No printer at all: the user is told so in words, nothing is marked printed.
    void batchWithoutAnyPrinterSaysSo()
    {
        const QString backend = QStringLiteral("sqlite");
        DOCUMENT_FIXTURE(f);
        // A provider that reports no installed printers and no default one. prepare() has to be
        // overridden for the class to be usable but does nothing.
        struct NoPrinters : reportengine::PrinterProvider
        {
            QStringList installed() const override { return {}; }
            QString defaultPrinter() const override { return QString(); }
            void prepare(QPrinter &, const QString &) const override {}
        };
        // The provider is global to the print engine, so the batch finds it without being passed
        // it.
        reportengine::Printers::setProvider(std::make_shared<NoPrinters>());
        modPrint::Print_RentInvoiceBatch(QDate(2024, 3, 1), shippedLayout(Doc::Rent), false, false);
        // Put back before the checks, because a failing check returns from the test at once and
        // would leave the empty provider in place.
        reportengine::Printers::setProvider(f.printers);
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("No Printer")});
        // The title alone would not tell a plain message from one that carries a procedure name,
        // so the text is checked for that wording too.
        QVERIFY(!f.dialogs.last().text.contains(QLatin1String("In Procedure")));
        QCOMPARE(dbtest::scalar(f.database.connection(),
                                QStringLiteral("SELECT COUNT(*) FROM [Rents] WHERE [Printed] <> 0")).toInt(), 0);
    }

    // Report.Print_Invoice on a new settings row prints the shipped layouts its defaults
    // name, the batch included, and the selector's road reaches the same procedures.
    void printInvoiceUsesTheDefaultLayouts_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        // The batch shares its caption with the single rent invoice, so the caption cannot tell
        // them apart; the number of detail lines does that below.
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s rent", b.constData()) << backend << int(eRptRentInvoice) << "Tenmora - Rent Invoice";
            QTest::addRow("%s charge", b.constData()) << backend << int(eRptChargeInvoice) << "Tenmora - Charge Invoice";
            QTest::addRow("%s credit", b.constData()) << backend << int(eRptCreditNote) << "Tenmora - Credit Note";
            QTest::addRow("%s batch", b.constData()) << backend << int(eRptRentInvoiceBatch) << "Tenmora - Rent Invoice";
        }
    }
    void printInvoiceUsesTheDefaultLayouts()
    {
        QFETCH(QString, backend);
        QFETCH(int, kind);
        QFETCH(QString, caption);
        DOCUMENT_FIXTURE(f);
        // The default settings give only the names of the layouts, so the folder to find them in
        // is pointed at the Reports folder of the sources. This takes TENMORA_SOURCE_DIR from the
        // environment.
        MachineRegistry::write(QLatin1String(MachineRegistry::ProgramKey), QStringLiteral("ReportFolder"),
                               QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports")));
        // Print_Invoice is given no preview flag. It follows this setting, and the window it opens
        // is what the checks below look at.
        QVERIFY(f.settings({{QStringLiteral("prPreview"), 1}}));
        // The batch matches neither of the first two kinds and so gets the credit note's id. It is
        // the date that picks its rents, as the four lines counted below show.
        const int id = kind == eRptRentInvoice ? f.rent0424 : kind == eRptChargeInvoice ? f.charge1 : f.credit1;
        Report().Print_Invoice(f.session.get(), &f.database.connection(), id, kind, f.userId, QDate(2024, 3, 1));
        QCOMPARE(f.dialogs.titles(), QStringList());
        QCOMPARE(Preview_Windows().size(), 1);
        QCOMPARE(Preview_Windows().first()->windowTitle(), caption);
        if (kind != eRptRentInvoiceBatch)
            QCOMPARE(f.printed(kind == eRptRentInvoice ? "Rents" : kind == eRptChargeInvoice ? "Charges" : "CreditNotes", id), 1);
        else
            QCOMPARE(DocumentFixture::lines(Module::Invoice).size(), 4);
        // The second half passes one document's id and layout, which does not fit the batch.
        if (kind == eRptRentInvoiceBatch)
            return;
        // The selector: document, report file, preview, export.
        for (const auto &w : Preview_Windows())
            delete w.data();
        QVERIFY(f.exportAs(5));
        // The same document goes out a second time, now through the procedure that Kind_Procedure
        // returns for the kind. Here the layout and the flags are passed by the caller instead of
        // being read from the settings.
        Kind_Procedure(kind)({id, shippedLayout(kind == eRptRentInvoice ? Doc::Rent
                                                : kind == eRptChargeInvoice ? Doc::Charge : Doc::Credit),
                              false, true});
        QVERIFY(m_blnExported);
    }
};

// Registers the class with the test program. The .moc include after it is needed because a
// Q_OBJECT class declared in a .cpp file has its meta-object code compiled in the same unit.
TENMORA_TEST(tst_Invoices)

#include "tst_Invoices.moc"
