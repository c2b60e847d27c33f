/*
 * Runs reports through a DataPipe and checks what reaches the export folder, the preview windows,
 * the printer and the message boxes. The helper runList opens a layout, names the fields, stops on
 * an empty list, adds a row per tenant and calls output, which exports if asked, else previews,
 * else prints. The user's print settings have to be in place before that, through f.settings. An
 * export leaves its outcome in the globals m_blnExported and m_strExportFile, and preview windows
 * outlive the test body, so cleanup clears the windows after each test.
 */
#include "tests/support/TestRegistry.h"
#include "ReportFixture.h"

#include "platform/reportengine/ReportDocument.h"
#include "report/core/Pipeline.h"
#include "report/core/frmViewer.h"
#include "platform/reportengine/ReportView.h"

#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <unistd.h>

using namespace modReport;

namespace {

// A list-style procedure over given tenants, as the report modules run one.
bool runList(ReportFixture &f, const QString &file, const QStringList &tenants, bool preview, bool exportIt,
             const QString &title = QStringLiteral("Tenant List"))
{
    // The calls depend on this order: the layout is opened first, fields are named before rows are
    // added, and output comes last.
    DataPipe pipe(Module::Print, DataPipe::Style::List, QStringLiteral("modPrint.Print_TenantList"));
    if (!pipe.open(file))
        return false;
    pipe.setFields({QStringLiteral("Tenant"), QStringLiteral("Balance")}, {QStringLiteral("Balance")});
    // A true answer ends the run before output, which is why an empty list leaves no file, window
    // or print behind.
    if (pipe.stopOnEmpty(tenants.isEmpty()))
        return false;
    // Balances are passed in ten-thousandths: 1000 cents times 100 is 100000, shown as 10.00. The
    // second tenant gets 2000 cents, or 20.00, so two tenants add up to 30.00.
    qint64 cents = 1000;
    for (const QString &t : tenants) {
        if (!pipe.addRow({{QStringLiteral("Tenant"), QVariant(t)}, {QStringLiteral("Balance"), QVariant(cents * 100)}}))
            return false;
        cents += 1000;
    }
    // True does not prove that a file was written, as a failed export also returns true here.
    // Tests of the export therefore look at m_blnExported as well.
    return pipe.output(preview, exportIt, title, QString());
}

}

// The windows and export results live in the module and not in this class, so what one test leaves
// there is visible to the next unless it is cleared or set anew.
class tst_Pipeline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void exportWritesTheUsersFormat_data();
    void exportWritesTheUsersFormat();
    void exportNameDropsSlashesAndControlCharacters();
    void exportInTheSameMinuteGetsACounter();
    void failedExportKeepsTheEarlierOutcome_data();
    void failedExportKeepsTheEarlierOutcome();
    void exportBeatsPreview();
    void previewOpensAWindowPerReport();
    void emptyListShowsOneBoxAndOutputsNothing();
    void emptyDocumentOutputsTheLayout();
    void everyRowCarriesTheCompanyHeader();
    void valuesByPositionFillTheFieldsInOrder();
    void noSessionOutputsNothing();
    void layoutFailuresGoToThePrintingMessenger_data();
    void layoutFailuresGoToThePrintingMessenger();
    void printerChoice_data();
    void printerChoice();
    void customReportsShareOneViewerAndLeaveTheExportAlone();
    void everyShippedLayoutRunsAsACustomReport_data();
    void everyShippedLayoutRunsAsACustomReport();
};

// Qt Test calls a slot of this name after each test function and each row, failed ones included.
// The test's local fixture is already gone by then, so nothing here may rely on it.
void tst_Pipeline::cleanup()
{
    for (const auto &w : Preview_Windows())
        delete w.data();
    Close_CustomViewer();
    // Objects released with deleteLater wait for an event loop to delete them. Sending those
    // events now frees them before the next test counts its windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The number in prFormat picks both the writer and the extension. These seven, 0 to 6, have to
// work; the failure table further down uses 9 and -1 as numbers outside them.
void tst_Pipeline::exportWritesTheUsersFormat_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("extension");
    QTest::newRow("pdf") << 0 << ".pdf";
    QTest::newRow("html") << 1 << ".htm";
    QTest::newRow("spreadsheet") << 2 << ".xlsx";
    QTest::newRow("word processor") << 3 << ".odt";
    QTest::newRow("rtf") << 4 << ".rtf";
    QTest::newRow("text") << 5 << ".txt";
    QTest::newRow("xml") << 6 << ".xml";
}

void tst_Pipeline::exportWritesTheUsersFormat()
{
    QFETCH(int, format);
    QFETCH(QString, extension);
    ReportFixture f;
    QTemporaryDir out;
    // The folder ends in a slash here and has none in the other tests; both forms have to lead to
    // the same place.
    QVERIFY(f.settings({{QStringLiteral("prFormat"), format}, {QStringLiteral("prExport"), QString(out.path() + QLatin1Char('/'))}}));
    const QString file = f.layout(QStringLiteral("Tenant List.rpt"), ListLayout);
    const QDateTime before = QDateTime::currentDateTime();
    QVERIFY(runList(f, file, {QStringLiteral("Ann Lee"), QStringLiteral("Bo Chan")}, true, true));
    QCOMPARE(f.dialogs.count(), 0);
    QVERIFY(m_blnExported);
    const QFileInfo written(m_strExportFile);
    QCOMPARE(written.absolutePath(), QFileInfo(out.path()).absoluteFilePath());
    QVERIFY(written.fileName().endsWith(QStringLiteral(" - Tenant List") + extension));
    // The name starts with eight digits, a blank and four digits, 13 characters in all. The clock
    // may pass into the next minute during the export, so the time before and the time after are
    // both accepted.
    const QString stamp = written.fileName().left(13);
    QVERIFY2(stamp == before.toString(QStringLiteral("yyyyMMdd HHmm"))
                 || stamp == QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd HHmm")),
             qPrintable(stamp));
    QVERIFY(written.size() > 0);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 1);
    // Preview was asked for along with the export, yet no window may open.
    QVERIFY(Preview_Windows().isEmpty());
    // The PDF's text is read back with the pdftotext program, which has to be installed:
    // waitForFinished returns false if it cannot start. Finding 30.00, the sum of 10.00 and 20.00,
    // shows that both rows were counted.
    if (format == 0) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {m_strExportFile, QStringLiteral("-")});
        QVERIFY(p.waitForFinished());
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains(QLatin1String("Bo Chan")) && text.contains(QLatin1String("30.00")), qPrintable(text));
    }
}

// Slashes become underscores, but control characters vanish without a trace, so a tab between
// "Batch" and "7" leaves "Batch7". The fixed time yields the stamp 20240309 0705, with its parts
// padded by zeros.
void tst_Pipeline::exportNameDropsSlashesAndControlCharacters()
{
    QTemporaryDir out;
    const QDateTime at(QDate(2024, 3, 9), QTime(7, 5));
    QCOMPARE(QFileInfo(Export_FileName(out.path(), QStringLiteral("  Rent Roll 01/2024\\A  "), QStringLiteral(".pdf"), at)).fileName(),
             QStringLiteral("20240309 0705 - Rent Roll 01_2024_A.pdf"));
    QCOMPARE(QFileInfo(Export_FileName(out.path(), QStringLiteral("Batch\t7\n\x01"), QStringLiteral(".txt"), at)).fileName(),
             QStringLiteral("20240309 0705 - Batch7.txt"));
    // "../" cannot climb out of the folder: the slash is gone.
    QCOMPARE(QFileInfo(Export_FileName(out.path(), QStringLiteral("../../etc/x"), QStringLiteral(".xml"), at)).absolutePath(),
             QFileInfo(out.path()).absoluteFilePath());
}

void tst_Pipeline::exportInTheSameMinuteGetsACounter()
{
    QTemporaryDir out;
    const QDateTime at(QDate(2024, 3, 9), QTime(7, 5));
    const QString first = Export_FileName(out.path(), QStringLiteral("Rent Roll"), QStringLiteral(".pdf"), at);
    // The empty file takes the name just proposed, so the next call has to move on. The first name
    // has no counter, the second gets (2) and the third (3).
    QFile(first).open(QIODevice::WriteOnly);
    const QString second = Export_FileName(out.path(), QStringLiteral("Rent Roll"), QStringLiteral(".pdf"), at);
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("20240309 0705 - Rent Roll (2).pdf"));
    QFile(second).open(QIODevice::WriteOnly);
    QCOMPARE(QFileInfo(Export_FileName(out.path(), QStringLiteral("Rent Roll"), QStringLiteral(".pdf"), at)).fileName(),
             QStringLiteral("20240309 0705 - Rent Roll (3).pdf"));
}

// The rows fall into two kinds. A format of 9, -1 or Null fails without a box, while a folder that
// is empty, missing or locked fails with one. The earlier export has to survive in both.
void tst_Pipeline::failedExportKeepsTheEarlierOutcome_data()
{
    QTest::addColumn<QVariant>("format");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("box");
    QTest::newRow("format 9") << QVariant(9) << "ok" << false;
    QTest::newRow("format -1") << QVariant(-1) << "ok" << false;
    QTest::newRow("format Null") << QVariant() << "ok" << false;
    QTest::newRow("empty folder") << QVariant(0) << "" << true;
    QTest::newRow("missing folder") << QVariant(0) << "missing" << true;
    QTest::newRow("read-only folder") << QVariant(0) << "readonly" << true;
}

// Exports once with good settings, then spoils the format or the folder and exports again. Both
// runs share one fixture, because the second is judged by what the first left in the globals and
// in the folder.
void tst_Pipeline::failedExportKeepsTheEarlierOutcome()
{
    QFETCH(QVariant, format);
    QFETCH(QString, folder);
    QFETCH(bool, box);
    ReportFixture f;
    QTemporaryDir out;
    const QString file = f.layout(QStringLiteral("Tenant List.rpt"), ListLayout);
    QVERIFY(f.settings({{QStringLiteral("prFormat"), 5}, {QStringLiteral("prExport"), out.path()}}));
    QVERIFY(runList(f, file, {QStringLiteral("Ann Lee")}, false, true));
    QVERIFY(m_blnExported);
    // Kept for the comparison below: after the failure m_blnExported is false, but m_strExportFile
    // still names this earlier file.
    const QString first = m_strExportFile;

    QString target = out.path();
    if (folder.isEmpty())
        target.clear();
    else if (folder == QLatin1String("missing"))
        target = out.filePath(QStringLiteral("gone"));
    else if (folder == QLatin1String("readonly")) {
        // Root writes any folder of its own; the process table takes no file from anyone.
        target = ::geteuid() == 0 ? QStringLiteral("/proc") : out.filePath(QStringLiteral("locked"));
        QDir().mkdir(target);
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    // The stored settings are changed in place and then loaded again, because the run works with
    // the loaded values and not with the table.
    QVERIFY(f.run(QStringLiteral("UPDATE [UserPrintingInfo] SET [prFormat] = ?, [prExport] = ? WHERE [User_ID] = ?"),
                  {format, target, f.userId}));
    QVERIFY(Load_PrintingInfo(f.userId));
    // The run returns true despite the failed export. The preview asked for at the same time does
    // not step in for it either, so no window opens.
    QVERIFY(runList(f, file, {QStringLiteral("Bo Chan")}, true, true));
    QVERIFY(!m_blnExported);
    QCOMPARE(m_strExportFile, first);
    QCOMPARE(f.dialogs.count(), box ? 1 : 0);
    if (box) {
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Reporting Error"));
        QVERIFY(f.dialogs.last().text.contains(QLatin1String("modPrint.Export_Report")));
    }
    // Nothing half-written is left anywhere.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files).size(), 1);
    // The process table has entries of its own, so only the folder made here can be required to be
    // empty. Hidden files are included to catch a temporary file whose name starts with a dot.
    if (folder == QLatin1String("readonly") && target != QLatin1String("/proc"))
        QVERIFY(QDir(target).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(Preview_Windows().isEmpty());
}

void tst_Pipeline::exportBeatsPreview()
{
    ReportFixture f;
    QTemporaryDir out;
    QVERIFY(f.settings({{QStringLiteral("prFormat"), 6}, {QStringLiteral("prExport"), out.path()}}));
    // Both flags are set, and the export has to be the only output: no window, and no job on the
    // printer.
    QVERIFY(runList(f, f.layout(QStringLiteral("T.rpt"), ListLayout), {QStringLiteral("Ann Lee")}, true, true));
    QVERIFY(m_blnExported);
    QVERIFY(Preview_Windows().isEmpty());
    QVERIFY(f.printers->printed().isEmpty());
}

// Two runs over one layout give two windows in the order they were opened. Each keeps a report of
// its own: the second holds its two rows and does not add to the first one's.
void tst_Pipeline::previewOpensAWindowPerReport()
{
    ReportFixture f;
    QVERIFY(f.settings({{QStringLiteral("prName"), QStringLiteral("No Such Printer")}}));
    // The caption is the report's title, not its layout file's name.
    const QString file = f.layout(QStringLiteral("TL01.rpt"), ListLayout);
    QVERIFY(runList(f, file, {QStringLiteral("Ann Lee")}, true, false));
    QVERIFY(runList(f, file, {QStringLiteral("Bo Chan"), QStringLiteral("Cy Dunn")}, true, false));
    const auto windows = Preview_Windows();
    QCOMPARE(windows.size(), 2);
    QCOMPARE(windows[0]->windowTitle(), QStringLiteral("Tenmora - Tenant List"));
    QVERIFY(windows[0]->isVisible() && windows[1]->isVisible());
    QVERIFY(windows[0]->viewer()->report() != windows[1]->viewer()->report());
    QCOMPARE(windows[1]->viewer()->report()->rowCount(), 2);
    // A preview needs no printer: no notice for the printer that is not there.
    QCOMPARE(f.dialogs.count(), 0);
}

// The settings allow an export and both flags are set, so the missing file, window and print come
// from the empty list and not from the setup. The user sees a single box.
void tst_Pipeline::emptyListShowsOneBoxAndOutputsNothing()
{
    ReportFixture f;
    QTemporaryDir out;
    QVERIFY(f.settings({{QStringLiteral("prFormat"), 0}, {QStringLiteral("prExport"), out.path()}}));
    QVERIFY(!runList(f, f.layout(QStringLiteral("T.rpt"), ListLayout), {}, true, true));
    QCOMPARE(f.dialogs.count(), 1);
    QCOMPARE(f.dialogs.last().title, QStringLiteral("Report Error"));
    QCOMPARE(f.dialogs.last().icon, Dialogs::Icon::Critical);
    QCOMPARE(f.dialogs.last().text, QStringLiteral("No Data can be found for the current report to display.\r\n\n"
                                                    "Please contact Vantrel if this error occurs frequenly."));
    QVERIFY(!m_blnExported);
    QVERIFY(QDir(out.path()).entryList(QDir::Files).isEmpty());
    QVERIFY(Preview_Windows().isEmpty());
    QVERIFY(f.printers->printed().isEmpty());
}

void tst_Pipeline::emptyDocumentOutputsTheLayout()
{
    ReportFixture f;
    QVERIFY(f.settings({}));
    DataPipe pipe(Module::Receipt, DataPipe::Style::Document, QStringLiteral("modReceipt.Print_PaymentReceipt"));
    QVERIFY(pipe.open(f.layout(QStringLiteral("Receipt.rpt"), ListLayout)));
    pipe.setFields({QStringLiteral("Tenant"), QStringLiteral("Balance")}, {QStringLiteral("Balance")});
    // The same call that stops a list lets a document pass: for Style::Document it returns false
    // even when there is nothing to show. The output then prints without a single row, on the
    // default printer as no other was named.
    QVERIFY(!pipe.stopOnEmpty(true));
    QVERIFY(pipe.output(false, false, QString(), QStringLiteral("Tenmora - Payment Receipt")));
    QCOMPARE(f.dialogs.count(), 0);
    QCOMPARE(f.printers->printed(), QStringList{QStringLiteral("System Default")});
}

// The rows from runList hold a tenant and a balance and nothing else, so the program name and the
// company name found here must come from the data pipe's side.
void tst_Pipeline::everyRowCarriesTheCompanyHeader()
{
    ReportFixture f;
    QVERIFY(f.settings({}));
    QVERIFY(runList(f, f.layout(QStringLiteral("T.rpt"), ListLayout), {QStringLiteral("A"), QStringLiteral("B")}, true, false));
    const auto doc = ModuleReport(Module::Print);
    QVERIFY(doc);
    accounting::CompanyProfile profile;
    QVERIFY(f.session->companyProfile(profile));
    // Bands are told apart by address in the loop below, so these must be references into the same
    // document whose flow is walked. A copy of the layout would match no band.
    const auto &detail = doc->layout().main.detail;
    const auto &title = doc->layout().main.title;
    for (const auto &b : doc->flow()) {
        // The element numbers follow the order in ListLayout: in the detail band 0 is the program
        // name, 1 the tenant and 2 the balance. Reordering that layout means changing the numbers
        // here and in the next test.
        if (b.band == &detail)
            QCOMPARE(doc->text(detail.elements[0], b), QStringLiteral("Tenmora"));
        if (b.band == &title)
            QCOMPARE(doc->text(title.elements[1], b), profile.name);
    }
}

// A row given by position fills the report's own fields in their order, as one given by name
// does; more values than fields is refused.
void tst_Pipeline::valuesByPositionFillTheFieldsInOrder()
{
    ReportFixture f;
    QVERIFY(f.settings({}));
    DataPipe pipe(Module::Print, DataPipe::Style::List, QStringLiteral("modPrint.Print_TenantList"));
    QVERIFY(pipe.open(f.layout(QStringLiteral("T.rpt"), ListLayout)));
    pipe.setFields({QStringLiteral("Tenant"), QStringLiteral("Balance")}, {QStringLiteral("Balance")});
    // Raw amounts count ten-thousandths, so 150000 is 15.00 and the 250000 of the next row is
    // 25.00.
    QVERIFY(pipe.addRow({{QStringLiteral("Tenant"), QStringLiteral("A")},
                         {QStringLiteral("Balance"), QVariant::fromValue(Currency::fromRaw(150000))}}));
    QVERIFY(pipe.addValues({QStringLiteral("B"), QVariant::fromValue(Currency::fromRaw(250000))}));
    QVERIFY(f.dialogs.titles().isEmpty());
    // Three values for two fields are refused as a whole, with one box. The row count stays at 2
    // and the pipe remains usable, so the output below still succeeds.
    QVERIFY(!pipe.addValues({QStringLiteral("C"), QVariant(), QStringLiteral("one too many")}));
    QCOMPARE(f.dialogs.titles().size(), 1);
    QCOMPARE(pipe.rowCount(), 2);
    QVERIFY(pipe.output(true, false, QStringLiteral("Tenant List"), QString()));
    const auto doc = ModuleReport(Module::Print);
    QVERIFY(doc);
    const auto &detail = doc->layout().main.detail;
    QStringList tenants, balances;
    for (const auto &b : doc->flow()) {
        if (b.band == &detail) {
            tenants << doc->text(detail.elements[1], b);
            balances << doc->text(detail.elements[2], b);
        }
    }
    QCOMPARE(tenants, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // Checked first because the next check reads both positions.
    QCOMPARE(balances.size(), 2);
    QVERIFY(balances[0].contains(QLatin1String("15.00")) && balances[1].contains(QLatin1String("25.00")));
}

void tst_Pipeline::noSessionOutputsNothing()
{
    ReportFixture f;
    QVERIFY(f.settings({}));
    // Cleared once the settings are in place, so the session is the one thing that is missing. The
    // run has to end in a single box with nothing printed.
    m_objSession = nullptr;
    QVERIFY(!runList(f, f.layout(QStringLiteral("T.rpt"), ListLayout), {QStringLiteral("A")}, false, false));
    QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Printing Error")});
    QVERIFY(f.printers->printed().isEmpty());
}

// An empty xml stands for a file that is never written. That case gets the receipt wording
// although a tenant list is run. The last row is well formed but asks for Unit, a field that
// runList does not supply.
void tst_Pipeline::layoutFailuresGoToThePrintingMessenger_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("title");
    QTest::newRow("missing file") << QByteArray() << "Receipt Report Not Found";
    QTest::newRow("malformed") << QByteArray("<layout><detail>") << "Reporting Error";
    QTest::newRow("unknown field") << QByteArray("<layout><detail><field name=\"Unit\"/></detail></layout>") << "Reporting Error";
}

void tst_Pipeline::layoutFailuresGoToThePrintingMessenger()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, title);
    ReportFixture f;
    QVERIFY(f.settings({}));
    const QString file = xml.isEmpty() ? QDir(f.reports.path()).filePath(QStringLiteral("None.rpt"))
                                       : f.layout(QStringLiteral("Bad.rpt"), xml);
    QVERIFY(!runList(f, file, {QStringLiteral("A")}, true, false));
    QCOMPARE(f.dialogs.titles(), QStringList{title});
    // The sentence looked for belongs to the general box; the text for a missing layout does not
    // contain it.
    if (title == QLatin1String("Reporting Error"))
        QVERIFY(f.dialogs.last().text.contains(QLatin1String("A Printing error has occured.")));
    QVERIFY(Preview_Windows().isEmpty());
}

// A blank or Null name means the default printer and brings no notice. Otherwise part of a
// printer's name is enough, but letter case counts and an asterisk is an ordinary character, so
// "front" and "*Desk" find nothing. The job then goes to the default printer, with a notice.
void tst_Pipeline::printerChoice_data()
{
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QString>("printedOn");
    QTest::addColumn<bool>("notice");
    QTest::newRow("blank") << QVariant(QStringLiteral("   ")) << "System Default" << false;
    QTest::newRow("Null is blank") << QVariant() << "System Default" << false;
    QTest::newRow("inside the second name") << QVariant(QStringLiteral("Front")) << "Brother Front Desk" << false;
    QTest::newRow("other letter case") << QVariant(QStringLiteral("front")) << "System Default" << true;
    QTest::newRow("wildcards are plain") << QVariant(QStringLiteral("*Desk")) << "System Default" << true;
}

void tst_Pipeline::printerChoice()
{
    QFETCH(QVariant, name);
    QFETCH(QString, printedOn);
    QFETCH(bool, notice);
    ReportFixture f;
    QVERIFY(f.settings({{QStringLiteral("prName"), name}}));
    // Standing left of the ||, runList is called in each row; its result only has to be true where
    // no notice is expected.
    QVERIFY(runList(f, f.layout(QStringLiteral("T.rpt"), ListLayout), {QStringLiteral("A")}, false, false) || notice);
    QCOMPARE(f.printers->printed(), QStringList{printedOn});
    QCOMPARE(f.dialogs.count(), notice ? 1 : 0);
    if (notice)
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Printer Not Found"));
}

void tst_Pipeline::customReportsShareOneViewerAndLeaveTheExportAlone()
{
    ReportFixture f;
    QTemporaryDir out;
    QVERIFY(f.settings({{QStringLiteral("prFormat"), 5}, {QStringLiteral("prExport"), out.path()}}));
    const QString file = f.layout(QStringLiteral("Tenant List.rpt"), ListLayout);
    // The export comes first, so that both export globals hold something a custom report could
    // spoil.
    QVERIFY(runList(f, file, {QStringLiteral("Ann Lee")}, false, true));
    const QString exported = m_strExportFile;
    Custom_Reports(file, true, false);
    frmViewer *shared = Custom_Viewer();
    const auto first = shared->viewer()->report();
    Custom_Reports(f.layout(QStringLiteral("Other.rpt"), ListLayout), true, false);
    // The second custom report arrives in the same window with a different report inside, under a
    // fixed title that does not follow the layout's name.
    QCOMPARE(Custom_Viewer(), shared);
    QCOMPARE(shared->windowTitle(), QStringLiteral("Tenmora - Custom Report"));
    QVERIFY(shared->viewer()->report() != first);
    QVERIFY(m_blnExported);
    QCOMPARE(m_strExportFile, exported);
    // A data-pipe preview opens beside it.
    QVERIFY(runList(f, file, {QStringLiteral("Bo Chan")}, true, false));
    // The count is 1 because the shared viewer is not among the preview windows; it stays open
    // next to the new one.
    QCOMPARE(Preview_Windows().size(), 1);
    QVERIFY(shared->isVisible());
    // A custom report whose file is missing gets its own box, with another title and text than the
    // data pipe gives for a missing layout.
    Custom_Reports(QDir(out.path()).filePath(QStringLiteral("gone.rpt")), true, false);
    QCOMPARE(f.dialogs.last().title, QStringLiteral("Report Not Found"));
    QVERIFY(f.dialogs.last().text.startsWith(QLatin1String("The selected Report could not be found.")));
}

// Makes one row per layout file, sorted by name, so a layout added to the folder is tested without
// touching this code.
void tst_Pipeline::everyShippedLayoutRunsAsACustomReport_data()
{
    QTest::addColumn<QString>("path");
    // If the variable is not set, the path is relative and Reports is looked for under the working
    // directory, so it has to name the source tree.
    const QDir shipped(QDir(qEnvironmentVariable("TENMORA_SOURCE_DIR")).filePath(QStringLiteral("Reports")));
    for (const QString &file : shipped.entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(file)) << shipped.filePath(file);
}

// A layout whose group starts pages by a field of its own binds as well (its fields stay empty).
void tst_Pipeline::everyShippedLayoutRunsAsACustomReport()
{
    QFETCH(QString, path);
    ReportFixture f;
    Custom_Reports(path, true, false);
    // Comparing the titles, not the count, makes a failure name the boxes that came up.
    QCOMPARE(f.dialogs.titles(), QStringList());
    QVERIFY(Custom_Viewer());
    QVERIFY(Custom_Viewer()->viewer()->report());
    // Closes the viewer while the fixture is still alive; cleanup would get to it only after f is
    // gone.
    Close_CustomViewer();
}

TENMORA_TEST(tst_Pipeline)
#include "tst_Pipeline.moc"
