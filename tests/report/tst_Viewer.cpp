/*
 * Opens preview windows on small made-up reports, works them by toolbar button, key and scroll
 * bar, and checks what the window says and what lands on disk. Rows go through a DataPipe, whose
 * output opens the window that the helpers then find, press and read. The printer and export
 * dialogs are asked through two settable functions outside any one window, so a test puts its own
 * answer there before it presses the button. After each test both are cleared and the windows
 * deleted, so nothing carries over. PDF output is read back with pdftotext, which must be
 * installed.
 */
#include "tests/support/TestRegistry.h"
#include "ReportFixture.h"

#include "platform/reportengine/ReportDocument.h"
#include "platform/reportengine/ReportView.h"
#include "report/core/Pipeline.h"
#include "report/core/frmViewer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

using namespace modReport;

namespace {

// The layout's name matters as much as its bands: the tests expect it in the window's title and as
// the file name offered for an export.
const QByteArray LongList = R"(<layout name="Tenant Balances">
  <title height="24"><text width="300" size="14" bold="true">Tenant Balances</text></title>
  <detail height="14"><field name="Tenant" width="200"/>
    <field name="Balance" x="220" width="90" format="amount" align="right"/></detail>
</layout>)";

// The count in the group header is what makes this layout demanding, since the first caption can't
// be drawn until its whole group has been read. The totals are later picked by position, so the
// order of elements within the header, footer and summary must stay as it is.
const QByteArray GroupedList = R"(<layout name="Balances by Property">
  <title height="24"><text width="300" size="14" bold="true">Balances by Property</text></title>
  <group field="Property">
    <header height="16"><field name="Property" width="200" bold="true"/><count x="220" width="90" align="right"/></header>
    <footer height="16"><text width="150">Property total</text>
      <sum name="Balance" x="220" width="90" format="amount" align="right"/></footer>
  </group>
  <detail height="14"><field name="Tenant" width="200"/>
    <field name="Balance" x="220" width="90" format="amount" align="right"/></detail>
  <summary height="18"><text width="150">Total</text>
    <sum name="Balance" x="220" width="90" format="amount" align="right"/><count x="320" width="60"/></summary>
  <pageFooter height="14"><pageNumber x="0" width="540" align="right"/></pageFooter>
</layout>)";

// Tenant i (from 0) of a grouped list: 400 to a property, owing i and a quarter.
QList<QVariant> groupedRow(int i)
{
    // Integer division puts rows 0 to 399 in Property 1 and row 400 in Property 2, so 2,400 rows
    // make six properties. Amounts are whole ten-thousandths: row 2 gives 2 * 10000 + 2500 =
    // 22500, shown as 2.25.
    return {QStringLiteral("Property %1").arg(i / 400 + 1), QStringLiteral("Tenant %1").arg(i + 1),
            QVariant(qlonglong(i) * 10000 + 2500)};
}

// Draws a page at one pixel a point, so that two reports can be compared pixel by pixel.
QImage pageImage(const reportengine::ReportDocument &doc, int page)
{
    QImage image(doc.pageSize().toSize(), QImage::Format_RGB32);
    // A new QImage holds uninitialised memory. Without the fill, spots the page leaves blank could
    // differ between two equal pages.
    image.fill(Qt::white);
    QPainter painter(&image);
    doc.paintPage(painter, page);
    return image;
}

// A preview of so many tenants, as a list-style procedure opens one.
frmViewer *preview(ReportFixture &f, int tenants)
{
    // Every step that fails from here on gives null, so a test must check the result before it
    // uses the viewer.
    DataPipe pipe(Module::Print, DataPipe::Style::List, QStringLiteral("modPrint.Print_TenantList"));
    if (!pipe.open(f.layout(QStringLiteral("Balances.rpt"), LongList)))
        return nullptr;
    pipe.setFields({QStringLiteral("Tenant"), QStringLiteral("Balance")}, {QStringLiteral("Balance")});
    // Tenants count from 1 and tenant i owes i whole units, so the last row of a preview of three
    // reads "Tenant 3" and 3.00.
    for (int i = 1; i <= tenants; ++i)
        if (!pipe.addRow({{QStringLiteral("Tenant"), QStringLiteral("Tenant %1").arg(i)},
                          {QStringLiteral("Balance"), QVariant(qlonglong(i) * 10000)}}))
            return nullptr;
    if (!pipe.output(true, false, QString(), QString()))
        return nullptr;
    const auto windows = Preview_Windows();
    if (windows.isEmpty())
        return nullptr;
    // The last window in the list is taken as the one just opened. Windows of earlier tests are
    // gone by then, as cleanup() deletes them.
    frmViewer *viewer = windows.last();
    // Shortcuts such as Ctrl+P are matched against the active window, so the tests wait for that
    // and not merely for the window to show.
    if (!QTest::qWaitForWindowActive(viewer))
        return nullptr;
    return viewer;
}

// Presses a toolbar button as a user would.
void click(frmViewer &viewer, const char *command)
{
    QWidget *button = viewer.toolbar()->widgetForAction(viewer.command(QLatin1String(command)));
    // A failed check in a helper returns from the helper alone: the test is marked failed but goes
    // on with its next line. The command's name is the message, so the log tells which button was
    // missing or hidden.
    QVERIFY2(button && button->isVisible(), command);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Finds the label by its object name, which the window must therefore keep.
QString pageText(frmViewer &viewer)
{
    return viewer.findChild<QLabel *>(QStringLiteral("lblPage"))->text();
}

// Gives the text of a PDF, the "-" sending it to standard output. If pdftotext can't be started or
// runs over a minute the result is empty, and the caller's search for its words then fails.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}

// QtTest runs the private slots in the order declared, once for each row of the matching _data
// slot where there is one. The one member outlives the single tests because cleanup() wipes the
// function it was copied from.
class tst_Viewer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, while the function still holds the program's own dialog.
    // Later it would copy null.
    void initTestCase() { m_printerDialog = frmViewer::Printer_Question(); }
    // Runs after each test and each data row, also when a check failed and the test returned
    // early.
    void cleanup()
    {
        // The tests' answers capture their local variables by reference. They are dropped first,
        // so that nothing can call them once those variables are gone.
        frmViewer::Printer_Question() = nullptr;
        frmViewer::Export_Question() = nullptr;
        for (const auto &w : Preview_Windows())
            delete w.data();
        // Carries out deletions still waiting from deleteLater(), which would otherwise be left
        // for an event loop in the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Print and Ctrl+P ask the printer dialog and send the report to the printer chosen there.
    void printGoesThroughThePrinterDialog_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("toolbar") << false;
        QTest::newRow("Ctrl+P") << true;
    }
    void printGoesThroughThePrinterDialog()
    {
        QFETCH(bool, byKey);
        ReportFixture f;
        QVERIFY(f.settings({}));
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("printed.pdf"));
        int asked = 0;
        // Stands in for the dialog: true means accepted, and turning the printer to a PDF file
        // gives output the test can read back.
        frmViewer::Printer_Question() = [&](QWidget *, QPrinter &printer) {
            ++asked;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        };
        frmViewer *viewer = preview(f, 3);
        QVERIFY(viewer);
        // The key goes to the window itself and the click to the toolbar button; both must end in
        // the same single question.
        if (byKey)
            QTest::keyClick(viewer, Qt::Key_P, Qt::ControlModifier);
        else
            click(*viewer, "tlbPrint");
        QCOMPARE(asked, 1);
        const QString text = pdfText(file);
        QVERIFY2(text.contains(QLatin1String("Tenant Balances")) && text.contains(QLatin1String("Tenant 3")),
                 qPrintable(text));
        QCOMPARE(f.dialogs.count(), 0);
        // Printing leaves the preview open.
        QVERIFY(viewer->isVisible());
    }

    // A cancelled printer dialog prints nothing.
    void cancelledPrinterDialogPrintsNothing()
    {
        ReportFixture f;
        QVERIFY(f.settings({}));
        // False is the answer of a dialog that was cancelled.
        frmViewer::Printer_Question() = [](QWidget *, QPrinter &) { return false; };
        frmViewer *viewer = preview(f, 3);
        QVERIFY(viewer);
        click(*viewer, "tlbPrint");
        QVERIFY(f.printers->printed().isEmpty());
        QCOMPARE(f.dialogs.count(), 0);
    }

    // Export writes the report in the format chosen; the user's folder and format are offered.
    void exportWritesTheChosenFormat_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("extension");
        // The format is a plain number here: 0 is PDF, 5 text and 6 XML. The stored setting of 1
        // used below is HTML, as the offered ".htm" shows.
        QTest::newRow("pdf") << 0 << ".pdf";
        QTest::newRow("text") << 5 << ".txt";
        QTest::newRow("xml") << 6 << ".xml";
    }
    void exportWritesTheChosenFormat()
    {
        QFETCH(int, format);
        QFETCH(QString, extension);
        ReportFixture f;
        QTemporaryDir folder;
        QVERIFY(f.settings({{QStringLiteral("prFormat"), 1}, {QStringLiteral("prExport"), folder.path()}}));
        QString offered;
        // Starts at -1, which is no format, so a question that was never asked can't pass for an
        // offer of 0.
        int offeredFormat = -1;
        const QString file = folder.filePath(QStringLiteral("balances") + extension);
        // The int goes both ways: it arrives holding the stored format and leaves holding the
        // chosen one, so it is read before it is overwritten. The returned path is the file to
        // write.
        frmViewer::Export_Question() = [&](QWidget *, const QString &suggested, int *chosen) {
            offered = suggested;
            offeredFormat = *chosen;
            *chosen = format;
            return file;
        };
        frmViewer *viewer = preview(f, 4);
        QVERIFY(viewer);
        click(*viewer, "tlbExport");
        QCOMPARE(offered, QDir(folder.path()).filePath(QStringLiteral("Tenant Balances.htm")));
        QCOMPARE(offeredFormat, 1);
        QVERIFY(QFileInfo::exists(file));
        // A PDF must go through pdftotext; text and XML hold the words as they are and are read
        // straight from the file.
        const QString text = format == 0 ? pdfText(file) : [&] {
            QFile read(file);
            return read.open(QIODevice::ReadOnly) ? QString::fromUtf8(read.readAll()) : QString();
        }();
        QVERIFY2(text.contains(QLatin1String("Tenant 4")), qPrintable(text));
        QCOMPARE(f.dialogs.count(), 0);
        // The preview's export is not the report's own export run.
        QVERIFY(!m_blnExported);
    }

    // An empty path is how the export question says cancelled. The folder is new and belongs to
    // this test alone, so finding it empty shows that nothing was written.
    void cancelledExportWritesNothing()
    {
        ReportFixture f;
        QTemporaryDir folder;
        QVERIFY(f.settings({{QStringLiteral("prExport"), folder.path()}}));
        frmViewer::Export_Question() = [](QWidget *, const QString &, int *) { return QString(); };
        frmViewer *viewer = preview(f, 2);
        QVERIFY(viewer);
        click(*viewer, "tlbExport");
        QVERIFY(QDir(folder.path()).isEmpty());
        QCOMPARE(f.dialogs.count(), 0);
    }

    // The keys and buttons turn pages; the window says which page of how many shows.
    void pagesTurnByKeysAndButtons()
    {
        ReportFixture f;
        QVERIFY(f.settings({}));
        // 200 rows of 14 points come to 2,800 points, which fills more than three Letter sheets of
        // 792 even before margins. Four pages are the least the steps below need.
        frmViewer *viewer = preview(f, 200);
        QVERIFY(viewer);
        const int pages = viewer->viewer()->pageCount();
        QVERIFY(pages >= 4);
        const QString of = QStringLiteral(" of %1").arg(pages);
        QCOMPARE(pageText(*viewer), QStringLiteral("Page 1") + of);
        QVERIFY(!viewer->command(QStringLiteral("tlbPrevious"))->isEnabled());
        // Keys go to the report view and clicks to the toolbar, taken in turn so that both are
        // seen to move the same current page.
        QTest::keyClick(viewer->viewer(), Qt::Key_PageDown);
        QCOMPARE(pageText(*viewer), QStringLiteral("Page 2") + of);
        click(*viewer, "tlbNext");
        QCOMPARE(pageText(*viewer), QStringLiteral("Page 3") + of);
        QTest::keyClick(viewer->viewer(), Qt::Key_PageUp);
        QCOMPARE(pageText(*viewer), QStringLiteral("Page 2") + of);
        QTest::keyClick(viewer->viewer(), Qt::Key_End);
        QCOMPARE(pageText(*viewer), QStringLiteral("Page %1").arg(pages) + of);
        QVERIFY(!viewer->command(QStringLiteral("tlbNext"))->isEnabled());
        QVERIFY(!viewer->command(QStringLiteral("tlbLast"))->isEnabled());
        QTest::keyClick(viewer->viewer(), Qt::Key_Home);
        QCOMPARE(pageText(*viewer), QStringLiteral("Page 1") + of);
        click(*viewer, "tlbLast");
        // currentPage() counts from 0 while the label counts from 1, so the last of 5 pages is 4
        // here.
        QCOMPARE(viewer->viewer()->currentPage(), pages - 1);
        click(*viewer, "tlbFirst");
        QCOMPARE(viewer->viewer()->currentPage(), 0);
        // Scrolling by hand follows the page in view.
        QScrollBar *bar = viewer->viewer()->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        QVERIFY(viewer->viewer()->currentPage() > 0);
        QVERIFY(pageText(*viewer) != QStringLiteral("Page 1") + of);
    }

    // Fit width fills the window's width, fit page shows a whole page, and the steps go in between.
    void zoomFitsAndSteps()
    {
        ReportFixture f;
        QVERIFY(f.settings({}));
        frmViewer *viewer = preview(f, 200);
        QVERIFY(viewer);
        using reportengine::ReportView;
        ReportView *view = viewer->viewer();
        auto *zoom = viewer->findChild<QComboBox *>(QStringLiteral("cboZoom"));
        QCOMPARE(zoom->currentText(), QStringLiteral("100%"));
        // The zoom goes from 100 to 125, then back over 100 to 75, and the box must follow.
        click(*viewer, "tlbZoomIn");
        QCOMPARE(view->zoom(), 125);
        click(*viewer, "tlbZoomOut");
        click(*viewer, "tlbZoomOut");
        QCOMPARE(view->zoom(), 75);
        QCOMPARE(zoom->currentText(), QStringLiteral("75%"));

        // Setting the index in code doesn't emit activated(), which Qt keeps for a choice made by
        // the user. The test therefore emits it itself.
        zoom->setCurrentIndex(zoom->findText(QStringLiteral("Page Width")));
        Q_EMIT zoom->activated(zoom->currentIndex());
        QCOMPARE(view->fit(), ReportView::Fit::Width);
        QWidget *page = view->widget();
        const int room = view->viewport()->width();
        // The page may be narrower than the room but must fill over 80% of it: in a room of 1000
        // pixels, 801 to 1000 pass.
        QVERIFY2(page->width() <= room && page->width() > room * 8 / 10,
                 qPrintable(QStringLiteral("%1 in %2").arg(page->width()).arg(room)));
        QVERIFY(view->horizontalScrollBar()->maximum() == 0);

        zoom->setCurrentIndex(zoom->findText(QStringLiteral("Whole Page")));
        Q_EMIT zoom->activated(zoom->currentIndex());
        QCOMPARE(view->fit(), ReportView::Fit::Page);
        // Points turned to pixels at the present zoom: a page 792 points high at 96 dots an inch
        // and 50% takes 528 pixels.
        const int onePage = qRound(view->report()->pageSize().height() * page->logicalDpiX() / 72.0 * view->zoom() / 100.0);
        QVERIFY2(onePage <= view->viewport()->height() && onePage > view->viewport()->height() * 8 / 10,
                 qPrintable(QStringLiteral("%1 in %2").arg(onePage).arg(view->viewport()->height())));
        // A fit follows the window.
        const int before = view->zoom();
        // The window opens maximized, and must be a normal one before it can be made small.
        viewer->showNormal();
        viewer->resize(viewer->minimumSize());
        QTRY_VERIFY(view->zoom() < before);
        // A step after a fit goes from the zoom the fit gave.
        const int fitted = view->zoom();
        click(*viewer, "tlbZoomIn");
        QVERIFY(view->zoom() > fitted);
        QCOMPARE(view->fit(), ReportView::Fit::None);
    }

    // A long report's preview shows its first page while the rest is still laid out, says the
    // count is still being made, and turns on meanwhile; once laid out, its pages, totals and
    // count are those of the report laid out whole.
    void longReportShowsItsFirstPageBeforeTheRest()
    {
        ReportFixture f;
        QVERIFY(f.settings({}));
        const int rows = 2400;
        const QString layout = f.layout(QStringLiteral("Grouped.rpt"), GroupedList);
        DataPipe pipe(Module::Print, DataPipe::Style::List, QStringLiteral("modPrint.Print_Arrears"));
        QVERIFY(pipe.open(layout));
        pipe.setFields({QStringLiteral("Property"), QStringLiteral("Tenant"), QStringLiteral("Balance")},
                       {QStringLiteral("Balance")});
        int made = 0;
        // Rows aren't handed over but made one by one when the report asks, and `made` counts how
        // many it has asked for so far.
        QVERIFY(pipe.addRowsAsRead(rows, [&made] { return groupedRow(made++); }));
        QCOMPARE(pipe.rowCount(), rows);
        QVERIFY(pipe.output(true, false, QString(), QString()));
        frmViewer *viewer = Preview_Windows().last();
        reportengine::ReportView *view = viewer->viewer();
        const std::shared_ptr<const reportengine::ReportDocument> report = view->report();
        QVERIFY(report);

        // Shown: the first page drawn from the rows it needs (its group's, which its caption counts).
        view->grab();
        QVERIFY(view->pagesPainted() >= 1);
        // The caption's count needs all 400 rows of the first property and one more that shows
        // where it ends. The upper bound of 600 proves that the rest is still unread.
        QVERIFY2(made > 400 && made < rows / 4, qPrintable(QString::number(made)));
        QVERIFY(!report->laidOut());
        QCOMPARE(pageText(*viewer), QStringLiteral("Page 1 of …"));
        QVERIFY(viewer->command(QStringLiteral("tlbNext"))->isEnabled());
        // trigger() runs the command at once, without a wait in between for the layout to finish,
        // so the count must still show as "…".
        viewer->command(QStringLiteral("tlbNext"))->trigger();
        QCOMPARE(pageText(*viewer), QStringLiteral("Page 2 of …"));

        // The rest follows on the event loop.
        QTRY_VERIFY(report->laidOut());
        // Each row was asked for just once.
        QCOMPARE(made, rows);
        const int pages = report->pageCount();
        QCOMPARE(pageText(*viewer), QStringLiteral("Page 2 of %1").arg(pages));
        QCOMPARE(view->pagesShown(), pages);

        // The same report laid out whole before any page is drawn.
        QList<QList<QVariant>> values;
        // groupedRow() depends on the row number alone, so this builds the very rows the preview
        // read one at a time.
        for (int i = 0; i < rows; ++i)
            values.append(groupedRow(i));
        const data::Recordset data({QStringLiteral("Property"), QStringLiteral("Tenant"), QStringLiteral("Balance")},
                                   {QMetaType::fromType<QString>(), QMetaType::fromType<QString>(),
                                    QMetaType::fromType<qlonglong>()},
                                   values);
        reportengine::EngineError error;
        auto whole = reportengine::ReportDocument::open(layout, data, error);
        QVERIFY2(whole, qPrintable(error.description));
        QCOMPARE(whole->pageCount(), pages);
        // The rows alone take 2,400 * 14 = 33,600 points, more than 42 sheets of 792.
        QVERIFY(pages > 40);
        for (int page = 0; page < pages; ++page)
            QVERIFY2(pageImage(*report, page) == pageImage(*whole, page), qPrintable(QString::number(page + 1)));

        // Its totals: the first property's 400 tenants owe 79,900.00; all 2,400 owe 2,879,400.00.
        QStringList totals;
        // Bands are told apart by address, so this must be the layout held by the same report.
        // band.first is the band's first row, and 0 picks the first property.
        const reportengine::Layout &l = report->layout();
        for (const reportengine::BandInstance &band : report->flow()) {
            if (band.first == 0 && band.band == &l.main.groups[0].header)
                totals << report->text(band.band->elements[1], band);
            else if (band.first == 0 && band.band == &l.main.groups[0].footer)
                totals << report->text(band.band->elements[1], band);
            else if (band.band == &l.main.summary)
                totals << report->text(band.band->elements[1], band) << report->text(band.band->elements[2], band);
        }
        // In order: count and sum of the first property, then sum and count of the whole. Rows 0
        // to 399 add up to 79,800 plus 400 quarters, which makes 79,900.00.
        QCOMPARE(totals, QStringList({"400", "79,900.00", "2,879,400.00", "2,400"}));
    }

    // The preview closed while its printer or export dialog is open: the answer given there is
    // carried out on the report the dialog was asked for, and nothing reads the closed window.
    void previewClosedWhileItsDialogIsOpen_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("print") << "tlbPrint" << "printed.pdf";
        QTest::newRow("export") << "tlbExport" << "balances.txt";
    }
    void previewClosedWhileItsDialogIsOpen()
    {
        QFETCH(QString, command);
        QFETCH(QString, fileName);
        ReportFixture f;
        QTemporaryDir folder;
        QVERIFY(f.settings({{QStringLiteral("prExport"), folder.path()}}));
        const QString file = folder.filePath(fileName);
        QPointer<frmViewer> viewer = preview(f, 3);
        QVERIFY(viewer);
        bool closedWhileAsked = false;
        // The window is closed from within the dialog's own event loop, as the dialog runs it.
        const auto closeWhileAsked = [&] {
            // A nested loop like a modal dialog's: it ends when the window is destroyed, or after
            // five seconds so that a window that stays fails the test and doesn't hang it.
            QEventLoop dialog;
            QObject::connect(viewer.data(), &QObject::destroyed, &dialog, &QEventLoop::quit);
            // Posted and not called directly, so that the close happens while the loop below is
            // running.
            QTimer::singleShot(0, viewer.data(), [&] { viewer->close(); });
            QTimer::singleShot(5000, &dialog, &QEventLoop::quit);
            dialog.exec();
            closedWhileAsked = viewer.isNull();
        };
        frmViewer::Printer_Question() = [&](QWidget *, QPrinter &printer) {
            // The window goes first and the answer is given afterwards, so the printer must still
            // be there to be set up.
            closeWhileAsked();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            return true;
        };
        frmViewer::Export_Question() = [&](QWidget *, const QString &, int *format) {
            closeWhileAsked();
            *format = 5;
            return file;
        };
        // The Latin-1 copy is a temporary that lives until click() returns, which covers its use
        // as the failure message.
        click(*viewer, command.toLatin1().constData());
        QVERIFY(closedWhileAsked);
        QVERIFY(!viewer);
        QVERIFY(QFileInfo::exists(file));
        const QString text = command == QLatin1String("tlbPrint") ? pdfText(file) : [&] {
            QFile read(file);
            return read.open(QIODevice::ReadOnly) ? QString::fromUtf8(read.readAll()) : QString();
        }();
        QVERIFY2(text.contains(QLatin1String("Tenant 3")), qPrintable(text));
        QCOMPARE(f.dialogs.count(), 0);
    }

    // The printer dialog itself goes with a preview closed under it, and nothing is printed.
    void printerDialogGoesWithThePreview()
    {
        ReportFixture f;
        QVERIFY(f.settings({}));
        // Puts back the dialog kept by initTestCase(), since cleanup() has cleared the function.
        frmViewer::Printer_Question() = m_printerDialog;
        QPointer<frmViewer> viewer = preview(f, 3);
        QVERIFY(viewer);
        QPointer<QDialog> asked;
        // Looks for the dialog every 20 ms from the event loop, because the test itself may be
        // held inside click() for as long as the dialog is up.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !viewer)
                return;
            asked = dialog;
            // Stopped before the close, so that it can't fire again while the window and dialog
            // are going.
            closer.stop();
            viewer->close();
        });
        closer.start(20);
        click(*viewer, "tlbPrint");
        QTRY_VERIFY(!viewer);
        // The viewer is closed only after the dialog was noted, so a viewer that is gone means
        // there was one, and null here means it was deleted.
        QVERIFY(!asked);
        QVERIFY(f.printers->printed().isEmpty());
        QCOMPARE(f.dialogs.count(), 0);
    }

    // Escape closes the preview; its title is the report's.
    void escapeClosesAndTheTitleIsTheReports()
    {
        ReportFixture f;
        QVERIFY(f.settings({}));
        QPointer<frmViewer> viewer = preview(f, 2);
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Tenmora - Tenant Balances"));
        QVERIFY(viewer->isMaximized());
        QTest::keyClick(viewer->viewer(), Qt::Key_Escape);
        // Closing may hide the window or delete it as well; either will do.
        QTRY_VERIFY(!viewer || !viewer->isVisible());
    }

private:
    frmViewer::PrinterQuestion m_printerDialog;     // the real printer dialog
};

// The class is declared in a source file and not in a header, so its moc output has to be included
// here.
TENMORA_TEST(tst_Viewer)
#include "tst_Viewer.moc"
