/*
 * Tests the report engine without any window of the program around it: layouts are parsed from XML
 * text, bound to rows made in memory, and then laid out, drawn, printed or exported. Most checks
 * read the result in one of three ways: as the flow of bands with their texts, as pixels of a page
 * drawn at one pixel a point, or as a file read back by an outside program. Those programs, among
 * them pdftotext, pdfinfo, odt2txt, unrtf and Python with openpyxl, must be installed. Each test
 * builds its own report, but the printer provider and the date style are global and are reset
 * after use.
 */
#include "tests/support/TestRegistry.h"
#include "platform/reportengine/ReportDocument.h"
#include "platform/reportengine/ReportView.h"
#include "platform/reportengine/Printers.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace reportengine;

namespace {

// Drawn for Letter: margins of 36 leave 612 - 72 = 540 points across and 792 - 72 = 720 down.
// Several tests alter this text by replacing exact pieces of it, such as the group tag or the
// header tag. If such a piece changes here the replacement finds nothing and the test runs on the
// plain layout. Elements are also picked by position, so their order counts too.
const char *const RentLayout = R"(<layout name="Rents by Property" margin="36">
  <title height="30"><text x="0" width="400" size="14" bold="true">Rents by Property</text>
    <field name="Company Name" x="300" width="200"/></title>
  <pageHeader height="16"><text x="0" width="100" bold="true">Tenant</text>
    <text x="200" width="80" align="right" bold="true">Rent</text></pageHeader>
  <group field="Property">
    <header height="16"><field name="Property" x="0" width="300" bold="true"/></header>
    <footer height="16"><text x="0" width="150">Property total</text>
      <sum name="Rent" x="200" width="80" format="amount" align="right"/></footer>
  </group>
  <detail height="14"><field name="Tenant" x="0" width="180"/>
    <field name="Rent" x="200" width="80" format="amount" align="right"/></detail>
  <summary height="18"><text x="0" width="150">Grand total</text>
    <sum name="Rent" x="200" width="80" format="amount" align="right"/>
    <count x="300" width="60"/></summary>
  <pageFooter height="14"><pageNumber x="0" width="540" align="right"/></pageFooter>
</layout>)";

// Makes rows sorted by property, the first half in Maple Court and the rest in Oak Place. With an
// odd number the second gets the extra row: 3 rows give 1 and 2. No rows give a recordset with its
// fields and nothing in them. Company Name must stay the first field, because a later test cuts it
// off by position.
data::Recordset rentData(int rows)
{
    QList<QList<QVariant>> values;
    for (int i = 0; i < rows; ++i) {
        const QString property = i < rows / 2 ? QStringLiteral("Maple Court") : QStringLiteral("Oak Place");
        // Rents of 500.25 + i, held as ten-thousandths.
        values.append({QStringLiteral("Vantrel Housing"), property, QStringLiteral("Tenant %1").arg(i + 1),
                       QVariant(qlonglong(5002500 + i * 10000))});
    }
    return data::Recordset({QStringLiteral("Company Name"), QStringLiteral("Property"), QStringLiteral("Tenant"),
                            QStringLiteral("Rent")},
                           {QMetaType::fromType<QString>(), QMetaType::fromType<QString>(),
                            QMetaType::fromType<QString>(), QMetaType::fromType<qlonglong>()},
                           values);
}

// Parses and binds in one go, giving null if either step fails. The error is copied out only for a
// caller that passes somewhere to put it.
std::shared_ptr<ReportDocument> rentReport(int rows, EngineError *error = nullptr)
{
    EngineError e;
    auto layout = Layout::parse(RentLayout, e);
    auto doc = layout ? ReportDocument::create(layout, rentData(rows), e) : nullptr;
    if (error)
        *error = e;
    return doc;
}

// The top left of a report's first page as drawn, one pixel a point.
QImage firstPage(const ReportDocument &doc, const QSize &size)
{
    // The size is the caller's and may be smaller than the page; what lies outside it is cut off,
    // which keeps the pixel checks to the strip that matters.
    QImage page(size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    doc.paintPage(painter, 0);
    painter.end();
    return page;
}

// Whether anything is drawn between the two columns of pixels.
bool inkIn(const QImage &page, int from, int to)
{
    // Takes columns from `from` up to but not including `to`. Only pixels darker than middle grey
    // count, so the faint rim of smoothed letters isn't taken for ink.
    for (int x = from; x < to; ++x)
        for (int y = 0; y < page.height(); ++y)
            if (qGray(page.pixel(x, y)) < 128)
                return true;
    return false;
}

// Gives the program's output, or a text starting with "<" that names the program and holds its
// error output. Callers need no separate error path: their search for expected words fails, and
// that text is what the log shows.
QString run(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(program, args);
    // Closing the channel tells the program that its input has ended, without which one that reads
    // to the end would wait until the time is up.
    if (!input.isEmpty()) {
        p.write(input);
        p.closeWriteChannel();
    }
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads an exported file back with a reader of its format that is not ours.
QString readBack(Format format, const QString &path)
{
    // The cases name every format the tests use and there is no default, so a compiler that warns
    // of missing cases will point here when a format is added.
    switch (format) {
    case Format::Pdf: return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    case Format::Xlsx:
        // Prints each row of the sheet on a line, leaving out empty cells. Numbers read as floats
        // get two decimals and no thousands separator, so 1503.75 comes out as "1503.75", which
        // the caller must allow for.
        return run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(
            "import sys, openpyxl\n"
            "wb = openpyxl.load_workbook(sys.argv[1])\n"
            "for row in wb.active.iter_rows(values_only=True):\n"
            "    print(' '.join('%.2f' % v if isinstance(v, float) else str(v) for v in row if v is not None))\n"),
            path});
    case Format::Odt: return run(QStringLiteral("odt2txt"), {path});
    case Format::Rtf: return run(QStringLiteral("unrtf"), {QStringLiteral("--text"), path});
    case Format::Html:
    case Format::Text:
    case Format::Xml: {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    }
    return QString();
}

}

// The slots share no members, so a test can run alone or in any order.
class tst_ReportEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void badLayoutsAreRefusedWithTheirCode_data();
    void badLayoutsAreRefusedWithTheirCode();
    void missingLayoutFileGivesNotFound();
    void layoutNamingAMissingFieldIsRefused();
    void groupsAndTotalsFollowTheRows();
    void emptyDataGivesTitleAndTotalsOnly();
    void longReportBreaksIntoPages();
    void exportReadsBackWithRowsAndTotals_data();
    void exportReadsBackWithRowsAndTotals();
    void pdfOpensInAReaderWithItsPagesAndOrientation();
    void printerOutputGoesToTheGivenPrinter();
    void viewerDrawsOnlyThePagesInView();
    void nullValuesShowEmpty();
    void fixedValuesStandForAFieldOfEveryRow_data();
    void fixedValuesStandForAFieldOfEveryRow();
    void groupStartsANewPageWhenItsRowSaysSo_data();
    void groupStartsANewPageWhenItsRowSaysSo();
    void titleStandsAboveThePageHeader();
    void valueTooLongIsCutAtItsBoxEdge();
    void numberIsNeverCut_data();
    void numberIsNeverCut();
    void boxesAndBandsShowOnlyWhereTheRowSaysSo();
    void fieldNamesHoldThePageBreakAndConditionFields();
    void pagesTakeThePrintersOwnPaper_data();
    void pagesTakeThePrintersOwnPaper();
    void datesFollowTheProgramsStyle();
    void pagesAreCentredOnTheirPaper_data();
    void pagesAreCentredOnTheirPaper();
    void groupCaptionsRepeatOnEveryPageOfTheGroup();
    void valueLosesItsHeadBeforeItsKeptPart_data();
    void valueLosesItsHeadBeforeItsKeptPart();
    void neighboursKeepASpaceApart_data();
    void neighboursKeepASpaceApart();
    void pagesAreLaidOutAsTheyAreAskedFor_data();
    void pagesAreLaidOutAsTheyAreAskedFor();
};

void tst_ReportEngine::badLayoutsAreRefusedWithTheirCode_data()
{
    QTest::addColumn<QByteArray>("xml");
    // Each layout breaks one rule: the first isn't well-formed XML, the others are but have a
    // wrong root, band, element, number or format, or lack something required.
    QTest::newRow("not xml") << QByteArray("<layout><detail>");
    QTest::newRow("other root") << QByteArray("<report><detail/></report>");
    QTest::newRow("no detail") << QByteArray("<layout><title/></layout>");
    QTest::newRow("unknown band") << QByteArray("<layout><detail/><script/></layout>");
    QTest::newRow("unknown element") << QByteArray("<layout><detail><connection/></detail></layout>");
    QTest::newRow("bad number") << QByteArray("<layout><detail height=\"abc\"/></layout>");
    QTest::newRow("unknown format") << QByteArray("<layout><detail><field name=\"A\" format=\"weird\"/></detail></layout>");
    QTest::newRow("field without name") << QByteArray("<layout><detail><field/></detail></layout>");
    QTest::newRow("group without field") << QByteArray("<layout><group/><detail/></layout>");
}

void tst_ReportEngine::badLayoutsAreRefusedWithTheirCode()
{
    QFETCH(QByteArray, xml);
    EngineError error;
    // A refused layout gives null, and the error carries both the code and a text for the user.
    QVERIFY(!Layout::parse(xml, error));
    QCOMPARE(error.number, int(LayoutInvalid));
    QVERIFY(!error.description.isEmpty());
}

void tst_ReportEngine::missingLayoutFileGivesNotFound()
{
    QTemporaryDir dir;
    EngineError error;
    // The folder is new, so the file can't be there.
    QVERIFY(!ReportDocument::open(dir.filePath(QStringLiteral("Gone.rpt")), rentData(2), error));
    QCOMPARE(error.number, int(LayoutNotFound));
    // A folder is no layout file either.
    QVERIFY(!ReportDocument::open(dir.path(), rentData(2), error));
    QCOMPARE(error.number, int(LayoutNotFound));
}

void tst_ReportEngine::layoutNamingAMissingFieldIsRefused()
{
    EngineError error;
    auto layout = Layout::parse("<layout><detail><field name=\"Unit Number\"/></detail></layout>", error);
    // Parsing knows nothing of the data, so a field that doesn't exist gets through here and is
    // caught when the layout is bound to the rows.
    QVERIFY(layout);
    QVERIFY(!ReportDocument::create(layout, rentData(3), error));
    QCOMPARE(error.number, int(FieldNotInData));
    // The message must name the field, as the code alone doesn't tell which one is missing.
    QVERIFY(error.description.contains(QLatin1String("Unit Number")));
}

void tst_ReportEngine::groupsAndTotalsFollowTheRows()
{
    auto doc = rentReport(4);
    QVERIFY(doc);
    QStringList kinds;
    QStringList totals;
    const Layout &l = doc->layout();
    // The flow lists the bands in the order they are laid out, each pointing into the document's
    // own layout. That is why comparing addresses is enough to tell a header from a footer.
    for (const BandInstance &b : doc->flow()) {
        if (b.band == &l.main.groups[0].header)
            kinds << QStringLiteral("H:") + doc->text(b.band->elements[0], b);
        else if (b.band == &l.main.groups[0].footer) {
            kinds << QStringLiteral("F");
            // Element 0 of the footer is its caption and element 1 the sum.
            totals << doc->text(b.band->elements[1], b);
        } else if (b.band == &l.main.detail)
            kinds << QStringLiteral("D");
        else if (b.band == &l.main.summary) {
            kinds << QStringLiteral("S");
            totals << doc->text(b.band->elements[1], b) << doc->text(b.band->elements[2], b);
        } else
            kinds << QStringLiteral("T");
    }
    // The flow has one "T", the title. Page headers and footers don't appear in it, as they belong
    // to pages and not to rows.
    QCOMPARE(kinds, QStringList({"T", "H:Maple Court", "D", "D", "F", "H:Oak Place", "D", "D", "F", "S"}));
    // 500.25 + 501.25, 502.25 + 503.25, and all four.
    QCOMPARE(totals, QStringList({"1,001.50", "1,005.50", "2,007.00", "4"}));
}

void tst_ReportEngine::emptyDataGivesTitleAndTotalsOnly()
{
    auto doc = rentReport(0);
    QVERIFY(doc);
    // Just the title and the summary: without rows no group begins, so there is neither header nor
    // footer.
    QCOMPARE(doc->flow().size(), 2);
    QCOMPARE(doc->pageCount(), 1);
    const BandInstance &summary = doc->flow().last();
    // A sum over no rows is a formatted zero and not an empty text.
    QCOMPARE(doc->text(summary.band->elements[1], summary), QStringLiteral("0.00"));
}

void tst_ReportEngine::longReportBreaksIntoPages()
{
    // 500 rows of 14 points are 7,000 points, and 7000 / 720 in whole numbers asks for at least 9
    // pages. Headers and footers only add to that.
    auto doc = rentReport(500);
    QVERIFY(doc);
    // Letter is 792 points high: 720 inside the margins, less header and footer.
    QVERIFY2(doc->pageCount() >= 500 * 14 / 720, qPrintable(QString::number(doc->pageCount())));
    doc->setLandscape(true);
    // Read before the sheet is turned back, since the count follows the orientation. On its side a
    // Letter page has 612 - 72 = 540 points for its bands and so holds fewer rows.
    const int wide = doc->pageCount();
    doc->setLandscape(false);
    QVERIFY(wide > doc->pageCount());
}

void tst_ReportEngine::exportReadsBackWithRowsAndTotals_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("extension");
    QTest::newRow("pdf") << int(Format::Pdf) << "pdf";
    QTest::newRow("html") << int(Format::Html) << "htm";
    QTest::newRow("xlsx") << int(Format::Xlsx) << "xlsx";
    QTest::newRow("odt") << int(Format::Odt) << "odt";
    QTest::newRow("rtf") << int(Format::Rtf) << "rtf";
    QTest::newRow("text") << int(Format::Text) << "txt";
    QTest::newRow("xml") << int(Format::Xml) << "xml";
}

void tst_ReportEngine::exportReadsBackWithRowsAndTotals()
{
    QFETCH(int, format);
    QFETCH(QString, extension);
    auto doc = rentReport(6);
    QVERIFY(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.") + extension);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    EngineError error;
    // The engine writes to a device the caller has opened and will close.
    QVERIFY2(doc->exportTo(Format(format), file, error), qPrintable(error.description));
    // Closing flushes the file, which another program is about to read.
    file.close();
    const QString text = readBack(Format(format), path);
    // A text starting with "<" is how run() reports a failed program. HTML and XML begin that way
    // by nature and are read without a program, so they are let through.
    QVERIFY2(!text.startsWith(QLatin1Char('<')) || format == int(Format::Html) || format == int(Format::Xml),
             qPrintable(text));
    for (int i = 1; i <= 6; ++i)
        QVERIFY2(text.contains(QStringLiteral("Tenant %1").arg(i)), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("Maple Court")) && text.contains(QLatin1String("Oak Place")), qPrintable(text));
    // Group totals 1,503.75 and 1,512.75; grand total 3,016.50 (the spreadsheet keeps numbers).
    const bool numbers = format == int(Format::Xlsx);
    // The spreadsheet's numbers come back without separators, so "1,503.75" is looked for as
    // "1503.75" there and as written in the other formats.
    for (const char *total : {"1,503.75", "1,512.75", "3,016.50"}) {
        QString expected = QLatin1String(total);
        if (numbers)
            expected.remove(QLatin1Char(','));
        QVERIFY2(text.contains(expected), qPrintable(expected + QLatin1String(" missing in:\n") + text));
    }
    if (format == int(Format::Xml)) {
        // Reading the file with a real parser shows that it is well formed and holds one Detail
        // element for each row, which a search for words can't tell.
        QXmlStreamReader xml(text);
        int details = 0;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Detail"))
                ++details;
        // The loop also ends at an error, so this is what tells a finished document from a broken
        // one.
        QVERIFY(!xml.hasError());
        QCOMPARE(details, 6);
    }
}

void tst_ReportEngine::pdfOpensInAReaderWithItsPagesAndOrientation()
{
    auto doc = rentReport(200);
    QVERIFY(doc);
    doc->setLandscape(true);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("r.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    EngineError error;
    QVERIFY(doc->exportTo(Format::Pdf, file, error));
    file.close();
    // pdfinfo reports the page count, the sheet size and the title stored in the file, so one call
    // serves all three checks.
    const QString info = run(QStringLiteral("pdfinfo"), {file.fileName()});
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    QVERIFY2(pages.hasMatch() && pages.captured(1).toInt() == doc->pageCount(), qPrintable(info));
    // Letter is 612 by 792 points; turned, its width comes first as 792.
    QVERIFY2(info.contains(QLatin1String("792 x 612")), qPrintable(info));
    // The PDF's title is the name given in the layout.
    QVERIFY2(info.contains(QLatin1String("Rents by Property")), qPrintable(info));
}

void tst_ReportEngine::printerOutputGoesToTheGivenPrinter()
{
    auto doc = rentReport(3);
    QVERIFY(doc);
    QTemporaryDir dir;
    // A QPrinter set to PDF needs no real printer, and what it got can be read back from the file.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    EngineError error;
    QVERIFY(doc->print(printer, error));
    const QString text = run(QStringLiteral("pdftotext"), {printer.outputFileName(), QStringLiteral("-")});
    // Three rows fit on a page, so the page number in the footer must read "Page 1 of 1".
    QVERIFY2(text.contains(QLatin1String("Tenant 3")) && text.contains(QLatin1String("Page 1 of 1")), qPrintable(text));
}

void tst_ReportEngine::viewerDrawsOnlyThePagesInView()
{
    auto doc = rentReport(3000);
    QVERIFY(doc);
    // 3,000 rows of 14 points take 42,000 points, which is over 58 pages of 720.
    QVERIFY(doc->pageCount() > 40);
    ReportView view;
    view.resize(800, 600);
    view.setReport(doc);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // grab() makes the view paint now, so that the counter is not read before the first drawing.
    view.grab();
    QVERIFY(view.pagesPainted() >= 1);
    // The bound is far below the page count: a view that drew the whole report, only to show a
    // corner of it, would fail.
    QVERIFY2(view.pagesPainted() <= 3, qPrintable(QString::number(view.pagesPainted())));
}

void tst_ReportEngine::nullValuesShowEmpty()
{
    EngineError error;
    auto layout = Layout::parse("<layout><detail><field name=\"When\" format=\"date\"/>"
                                "<field name=\"Rent\" x=\"100\" format=\"currency\"/></detail></layout>", error);
    QVERIFY(layout);
    // The middle row's date, 31 December 1899, is a real value that must still show as empty, the
    // same as a null date. Its amount of 12345000 ten-thousandths is 1,234.50.
    data::Recordset rows({QStringLiteral("When"), QStringLiteral("Rent")},
                         {QMetaType::fromType<QDate>(), QMetaType::fromType<qlonglong>()},
                         {{QVariant(), QVariant()}, {QDate(1899, 12, 31), QVariant(qlonglong(12345000))},
                          {QDate(2024, 3, 1), QVariant()}});
    auto doc = ReportDocument::create(layout, rows, error);
    QVERIFY(doc);
    const auto &flow = doc->flow();
    QCOMPARE(flow.size(), 3);
    const auto &e = doc->layout().main.detail.elements;
    QCOMPARE(doc->text(e[0], flow[0]), QString());
    QCOMPARE(doc->text(e[1], flow[0]), QString());
    QCOMPARE(doc->text(e[0], flow[1]), QString());
    // Looks only for the digits, as the currency format may put a sign around them.
    QVERIFY(doc->text(e[1], flow[1]).contains(QLatin1String("1,234.50")));
    // With no date style set, a date shows as month, day, year.
    QCOMPARE(doc->text(e[0], flow[2]), QStringLiteral("03/01/2024"));
}

// A value the same on every row (the company's name) held once by the report: shown and
// compared as a field of each row, and hidden by a field of the rows that bears its name.
void tst_ReportEngine::fixedValuesStandForAFieldOfEveryRow_data()
{
    QTest::addColumn<bool>("rowsHoldIt");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("pages");
    // The second page comes from the group's page break, which asks for "Fixed Housing". The break
    // therefore shows that the fixed value is compared as well as printed.
    QTest::newRow("held once") << false << 4 << "Fixed Housing" << 2;
    // A fixed value stands for a field of the rows, so without rows there is none to show.
    QTest::newRow("no rows") << false << 0 << "" << 1;
    // The rows' own Company Name wins, so the title shows it, the break's condition fails and all
    // stays on one page.
    QTest::newRow("the rows' own") << true << 4 << "Vantrel Housing" << 1;
}

void tst_ReportEngine::fixedValuesStandForAFieldOfEveryRow()
{
    QFETCH(bool, rowsHoldIt);
    QFETCH(int, rows);
    QFETCH(QString, shown);
    QFETCH(int, pages);
    QByteArray xml(RentLayout);
    // The condition writes the field in small letters while the data and the fixed value have
    // "Company Name", so names must match whatever their case.
    xml.replace("<group field=\"Property\">", "<group field=\"Property\" newPage=\"company name=Fixed Housing\">");
    EngineError error;
    auto layout = Layout::parse(xml, error);
    QVERIFY2(layout, qPrintable(error.description));
    data::Recordset data = rentData(rows);
    if (!rowsHoldIt) {
        // Cuts the first field, Company Name, off the names and off each row alike, leaving the
        // fixed value as its only source. Cutting just one would shift every value under the wrong
        // name.
        QList<QList<QVariant>> values;
        for (int i = 0; i < data.recordCount(); ++i)
            values.append(data.rowValues(i).mid(1));
        data = data::Recordset(data.fieldNames().mid(1), {}, values);
    }
    auto doc = ReportDocument::create(layout, data, error, {{QStringLiteral("Company Name"), QStringLiteral("Fixed Housing")}});
    QVERIFY2(doc, qPrintable(error.description));
    const BandInstance &title = doc->flow().first();
    QCOMPARE(doc->text(title.band->elements[1], title), shown);
    QCOMPARE(doc->pageCount(), pages);
}

void tst_ReportEngine::groupStartsANewPageWhenItsRowSaysSo_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<int>("pages");
    // Both properties meet the condition, yet there are 2 pages and not 3: the first group stays
    // under the title on page 1, and only the second starts a new page.
    QTest::newRow("value held") << "newPage=\"Company Name=Vantrel Housing\"" << 2;
    QTest::newRow("other value") << "newPage=\"Company Name=Elsewhere\"" << 1;
    QTest::newRow("no condition") << "" << 1;
}

void tst_ReportEngine::groupStartsANewPageWhenItsRowSaysSo()
{
    QFETCH(QString, condition);
    QFETCH(int, pages);
    QByteArray xml(RentLayout);
    // An empty condition leaves a blank before the closing bracket, which is still valid XML.
    xml.replace("<group field=\"Property\">", QByteArray(QByteArray("<group field=\"Property\" ") + condition.toUtf8() + ">"));
    EngineError error;
    auto layout = Layout::parse(xml, error);
    QVERIFY2(layout, qPrintable(error.description));
    auto doc = ReportDocument::create(layout, rentData(4), error);
    QVERIFY(doc);
    QCOMPARE(doc->pageCount(), pages);
    // The second property, when it breaks, heads the second page.
    if (pages == 2) {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("r.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(doc->exportTo(Format::Pdf, file, error));
        file.close();
        // "-f 2" prints from the second page on, so any Maple Court in the text would mean the
        // break came in the wrong place.
        const QString second = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"),
                                                                  file.fileName(), QStringLiteral("-")});
        QVERIFY2(second.contains(QLatin1String("Oak Place")) && !second.contains(QLatin1String("Maple Court")),
                 qPrintable(second));
    }
    // A condition that is not "Field=Value", or names a field the data lacks, is refused.
    xml = QByteArray(RentLayout).replace("<group field=\"Property\">", "<group field=\"Property\" newPage=\"Company\">");
    // A condition without "=" is wrong whatever the data holds, so parsing already refuses it.
    QVERIFY(!Layout::parse(xml, error));
    xml = QByteArray(RentLayout).replace("<group field=\"Property\">", "<group field=\"Property\" newPage=\"Option=0\">");
    layout = Layout::parse(xml, error);
    // "Option=0" is well formed and parses. That no such field exists only shows when the rows are
    // bound.
    QVERIFY(layout);
    QVERIFY(!ReportDocument::create(layout, rentData(4), error));
    QCOMPARE(error.number, int(FieldNotInData));
}

void tst_ReportEngine::titleStandsAboveThePageHeader()
{
    auto doc = rentReport(4);
    QVERIFY(doc);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("r.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    EngineError error;
    QVERIFY(doc->exportTo(Format::Pdf, file, error));
    file.close();
    // "-layout" keeps the words in their places on the page, so the order in the text is the order
    // from top to bottom.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")});
    const int title = text.indexOf(QLatin1String("Rents by Property"));
    // The first "Tenant" in the text is the column caption in the page header, as neither the
    // title nor the company's name holds that word.
    const int header = text.indexOf(QLatin1String("Tenant"));
    QVERIFY2(title >= 0 && header > title, qPrintable(text));
}

// A value wider than its box ends in "…" at the box's edge; nothing of it lands on the neighbour.
void tst_ReportEngine::valueTooLongIsCutAtItsBoxEdge()
{
    EngineError error;
    // With no margin, a box's x is also its pixel column on the page, which the ink checks below
    // rely on.
    auto layout = Layout::parse("<layout margin=\"0\"><detail height=\"20\">"
                                "<field name=\"Name\" x=\"0\" width=\"60\" height=\"20\"/>"
                                "<field name=\"Unit\" x=\"100\" width=\"60\" height=\"20\"/></detail></layout>",
                                error);
    QVERIFY(layout);
    const QString longName = QStringLiteral("Oak Terrace Cooperative Homes");
    // The Unit box is left empty on purpose, so that any ink past the first box can only come from
    // the name.
    data::Recordset rows({QStringLiteral("Name"), QStringLiteral("Unit")},
                         {QMetaType::fromType<QString>(), QMetaType::fromType<QString>()}, {{longName, QString()}});
    auto doc = ReportDocument::create(layout, rows, error);
    QVERIFY(doc);
    const Element &name = doc->layout().main.detail.elements[0];
    // shownText() gives what is printed, cut to the box, while text() gives the whole value. Both
    // are checked, because the cut must not reach the value itself.
    const QString shown = doc->shownText(name, doc->flow()[0]);
    QVERIFY2(shown.endsWith(QChar(0x2026)) && shown.size() < longName.size(), qPrintable(shown));
    QVERIFY(QFontMetricsF(name.font).horizontalAdvance(shown) <= 60);
    QCOMPARE(doc->text(name, doc->flow()[0]), longName);
    // Drawn: ink inside the box, none between it and the neighbour.
    const QImage page = firstPage(*doc, QSize(200, 20));
    QVERIFY(inkIn(page, 0, 60));
    // Starts at 61 and not 60, which leaves one pixel for a letter smoothed at the very edge.
    QVERIFY(!inkIn(page, 61, 200));
}

// An amount, count or total, or a text that reads as a number, wider than its box is drawn
// whole in a smaller font inside the box; other text is cut with "…".
void tst_ReportEngine::numberIsNeverCut_data()
{
    // The tag is left open here; the test adds the position, size and closing bracket that all
    // rows share.
    QTest::addColumn<QString>("element");   // the box, at x 0 and 60 wide
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("whole");      // what the drawn text holds whole, or empty where it is cut
    // In ten-thousandths: 9999999999900 / 10000 = 999,999,999.99, too wide for 60 points at the
    // usual size.
    const QVariant largest = qlonglong(9999999999900);
    QTest::newRow("amount") << R"(<field name="Value" format="amount")" << largest << "999,999,999.99";
    QTest::newRow("currency") << R"(<field name="Value" format="currency")" << largest << "999,999,999.99";
    QTest::newRow("amount that fits") << R"(<field name="Value" format="amount")" << QVariant(qlonglong(123400))
                                      << "12.34";
    QTest::newRow("total") << R"(<sum name="Value" format="amount")" << largest << "999,999,999.99";
    // The "number" format takes a plain double and not ten-thousandths, so the value is written
    // out as it is to be shown.
    QTest::newRow("number") << R"(<field name="Value" format="number:2")" << QVariant(999999999.99) << "999,999,999.99";
    QTest::newRow("amount as text") << R"(<field name="Value")" << QVariant(QStringLiteral("296,950,123.00"))
                                    << "296,950,123.00";
    QTest::newRow("negative in brackets") << R"(<field name="Value")" << QVariant(QStringLiteral("(1,234,567.89)"))
                                          << "(1,234,567.89)";
    QTest::newRow("with its sign") << R"(<field name="Value")" << QVariant(QStringLiteral("-$28,730,220.50"))
                                   << "-$28,730,220.50";
    QTest::newRow("name") << R"(<field name="Value")" << QVariant(QStringLiteral("Oak Terrace Cooperative Homes"))
                          << "";
    // Begins with digits but goes on in words, so it must be cut as text and not shrunk like an
    // amount.
    QTest::newRow("number within words") << R"(<field name="Value")"
                                         << QVariant(QStringLiteral("12 Oak Terrace Cooperative")) << "";
}

void tst_ReportEngine::numberIsNeverCut()
{
    QFETCH(QString, element);
    QFETCH(QVariant, value);
    QFETCH(QString, whole);
    EngineError error;
    // A sum belongs in the summary, so for it the box goes there and the detail gets a filler box
    // at x 100, clear of the columns that are checked.
    const bool total = element.startsWith(QLatin1String("<sum"));
    const QString box = element + QStringLiteral(R"( x="0" width="60" height="20" align="right"/>)");
    const QString layoutXml = QStringLiteral(R"(<layout margin="0"><detail height="20">%1</detail>)"
                                             R"(<summary height="20">%2</summary></layout>)")
                                  .arg(total ? QStringLiteral(R"(<field name="Name" x="100" width="60"/>)") : box,
                                       total ? box : QString());
    auto layout = Layout::parse(layoutXml.toUtf8(), error);
    QVERIFY2(layout, qPrintable(error.description));
    data::Recordset rows({QStringLiteral("Value"), QStringLiteral("Name")}, {value.metaType(), QMetaType::fromType<QString>()},
                         {{value, QString()}});
    auto doc = ReportDocument::create(layout, rows, error);
    QVERIFY2(doc, qPrintable(error.description));
    // Fixes the paper, so that the result doesn't hang on the default printer of the machine
    // running the test.
    doc->setPaper(QPageSize(QPageSize::Letter));
    QList<DrawnBox> boxes;
    // Keeps the box under test, which starts at 0, and leaves out the filler at 100.
    for (const DrawnBox &b : doc->pageBoxes(0))
        if (b.rect.left() < 50)
            boxes << b;
    QCOMPARE(boxes.size(), 1);
    const DrawnBox &drawn = boxes.first();
    // The width as drawn: the text's width in its full font times the scale it was shrunk by. The
    // limit has a hundredth of a point to spare for rounding.
    const double drawnWidth = QFontMetricsF(drawn.element->font).horizontalAdvance(drawn.text) * drawn.scale;
    QVERIFY2(drawnWidth <= 60.01, qPrintable(QString::number(drawnWidth)));
    if (whole.isEmpty()) {
        QVERIFY2(drawn.text.endsWith(QChar(0x2026)), qPrintable(drawn.text));
        // Text that is cut keeps its full size. It is never both cut and shrunk.
        QCOMPARE(drawn.scale, 1.0);
    } else {
        // The summary ends the flow and the only detail row begins it, so these are the bands the
        // box belongs to.
        const BandInstance &at = total ? doc->flow().last() : doc->flow().first();
        QVERIFY2(drawn.text.contains(whole), qPrintable(drawn.text));
        QCOMPARE(drawn.text, doc->text(*drawn.element, at));
        QCOMPARE(doc->shownText(*drawn.element, at), drawn.text);
    }
    // Drawn: ink inside the box, none past it.
    const QImage page = firstPage(*doc, QSize(300, 60));
    QVERIFY(inkIn(page, 0, 60));
    // Stops at 100, where the filler box of the sum's layout begins.
    QVERIFY(!inkIn(page, 61, 100));
}

void tst_ReportEngine::boxesAndBandsShowOnlyWhereTheRowSaysSo()
{
    EngineError error;
    // Payor and Owing lie at the same place with opposite conditions, so each row shows exactly
    // one of them. A condition can use "=" or "!=", and can stand on a band as well as on a box.
    auto layout = Layout::parse(
        "<layout><group field=\"Line\"><header height=\"10\" showWhen=\"Line=Statement\">"
        "<text width=\"100\">Statement</text></header></group>"
        "<detail><field name=\"Payor\" x=\"0\" width=\"100\" showWhen=\"Line=Receipt\"/>"
        "<field name=\"Owing\" x=\"0\" width=\"100\" format=\"amount\" showWhen=\"Line!=Receipt\"/></detail></layout>",
        error);
    QVERIFY2(layout, qPrintable(error.description));
    data::Recordset rows({QStringLiteral("Line"), QStringLiteral("Payor"), QStringLiteral("Owing")},
                         {QMetaType::fromType<QString>(), QMetaType::fromType<QString>(), QMetaType::fromType<qlonglong>()},
                         {{QStringLiteral("Receipt"), QStringLiteral("Ann Lee"), qlonglong(1000000)},
                          {QStringLiteral("Statement"), QStringLiteral("Ann Lee"), qlonglong(2500000)}});
    // The first row's group has its header held back by the condition, so the flow is detail,
    // header, detail, and the second row is flow[2].
    auto doc = ReportDocument::create(layout, rows, error);
    QVERIFY(doc);
    // The receipt group has no header; the statement group has its caption.
    QCOMPARE(doc->flow().size(), 3);
    const auto &flow = doc->flow();
    QVERIFY(flow[0].band == &doc->layout().main.detail);
    QVERIFY(flow[1].band == &doc->layout().main.groups[0].header);
    const auto &detail = doc->layout().main.detail.elements;
    QCOMPARE(doc->shownText(detail[0], flow[0]), QStringLiteral("Ann Lee"));
    QCOMPARE(doc->shownText(detail[1], flow[0]), QString());
    QCOMPARE(doc->shownText(detail[0], flow[2]), QString());
    QCOMPARE(doc->shownText(detail[1], flow[2]), QStringLiteral("250.00"));
    // The flat exports leave hidden boxes out as well.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QVERIFY(doc->exportTo(Format::Text, out, error));
    const QString text = QString::fromUtf8(out.data());
    // The receipt's amount, 1000000 ten-thousandths or 100.00, is hidden, and so is the
    // statement's payor. That leaves "Ann Lee" once.
    QVERIFY2(!text.contains(QLatin1String("100.00")) && text.count(QLatin1String("Ann Lee")) == 1, qPrintable(text));
    // A condition on a field the data lacks is refused.
    layout = Layout::parse("<layout><detail><text showWhen=\"Kind=1\">x</text></detail></layout>", error);
    QVERIFY(layout);
    // "Kind=1" is well formed, so only binding finds that the field is missing; "Kind" alone is no
    // condition and already fails in parsing.
    QVERIFY(!ReportDocument::create(layout, rows, error));
    QCOMPARE(error.number, int(FieldNotInData));
    QVERIFY(!Layout::parse("<layout><detail><text showWhen=\"Kind\">x</text></detail></layout>", error));
    QCOMPARE(error.number, int(LayoutInvalid));
}

void tst_ReportEngine::fieldNamesHoldThePageBreakAndConditionFields()
{
    EngineError error;
    // Each name stands in a different kind of place: the group's field, its page break, a band's
    // condition, a box's value and a box's condition. Whoever fetches the data by these names
    // needs them all, or binding refuses it.
    auto layout = Layout::parse("<layout><group field=\"Tenant\" newPage=\"Printed=0\"><header/></group>"
                                "<detail showWhen=\"Kind=1\"><field name=\"Rent\" showWhen=\"Shown=1\"/></detail></layout>",
                                error);
    QVERIFY(layout);
    const QStringList names = layout->fieldNames();
    for (const char *field : {"Tenant", "Printed", "Kind", "Rent", "Shown"})
        QVERIFY2(names.contains(QLatin1String(field)), field);
    // Data made from those names binds.
    data::Recordset empty(names, QList<QMetaType>(names.size(), QMetaType::fromType<QString>()), {});
    QVERIFY(ReportDocument::create(layout, empty, error));
}

namespace {

// Stands in for the system's printers with a single one whose paper the test chooses. An invalid
// QPageSize plays a printer that names no paper.
class PaperPrinters : public PrinterProvider
{
public:
    explicit PaperPrinters(QPageSize paper) : m_paper(std::move(paper)) {}
    QStringList installed() const override { return {QStringLiteral("Front Desk")}; }
    QString defaultPrinter() const override { return QStringLiteral("Front Desk"); }
    // Does nothing, as these tests set up their QPrinter themselves.
    void prepare(QPrinter &, const QString &) const override {}
    QPageSize paper(const QString &) const override { return m_paper; }

private:
    QPageSize m_paper;
};

}

void tst_ReportEngine::pagesTakeThePrintersOwnPaper_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("expected");
    QTest::newRow("A4 printer") << int(QPageSize::A4) << int(QPageSize::A4);
    QTest::newRow("legal printer") << int(QPageSize::Legal) << int(QPageSize::Legal);
    // -1 is turned into an invalid page size below; the report must then fall back on Letter.
    QTest::newRow("printer names none") << -1 << int(QPageSize::Letter);
}

void tst_ReportEngine::pagesTakeThePrintersOwnPaper()
{
    QFETCH(int, paper);
    QFETCH(int, expected);
    // The provider is global, so it is set only while the report is created and is taken away
    // before the first check that could leave the test early.
    Printers::setProvider(std::make_shared<PaperPrinters>(paper < 0 ? QPageSize() : QPageSize(QPageSize::PageSizeId(paper))));
    auto doc = rentReport(3);
    Printers::setProvider(nullptr);
    QVERIFY(doc);
    const QSizeF size = QPageSize(QPageSize::PageSizeId(expected)).size(QPageSize::Point);
    // The provider is already gone here, so the report must have kept the paper it found when it
    // was created.
    QCOMPARE(doc->pageSize(), size);
    // Printing takes the paper the printer is set to.
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("p.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A5));
    EngineError error;
    QVERIFY(doc->print(printer, error));
    // Printing changes the report's own page size and not just the output, so a later pageCount()
    // goes by the printer's paper.
    QCOMPARE(doc->pageSize(), QPageSize(QPageSize::A5).size(QPageSize::Point));
    const QString info = run(QStringLiteral("pdfinfo"), {printer.outputFileName()});
    // A5 is 148 mm wide, or 148 / 25.4 * 72 = 419.5 points, which may be printed with decimals or
    // rounded up.
    QVERIFY2(info.contains(QLatin1String("419.")) || info.contains(QLatin1String("420")), qPrintable(info));
}

void tst_ReportEngine::datesFollowTheProgramsStyle()
{
    EngineError error;
    auto layout = Layout::parse("<layout><detail><field name=\"When\" format=\"date\"/>"
                                "<field name=\"When\" x=\"100\" format=\"date:yyyy-MM-dd\"/>"
                                "<printDate x=\"200\"/></detail></layout>", error);
    QVERIFY(layout);
    data::Recordset rows({QStringLiteral("When")}, {QMetaType::fromType<QDate>()}, {{QDate(2024, 6, 4)}});
    auto doc = ReportDocument::create(layout, rows, error);
    QVERIFY(doc);
    // The date style holds for the whole program. The texts are therefore collected first and the
    // style is taken away before any comparison, since a failed one returns at once.
    setDateText([](const QDate &d) { return d.toString(QStringLiteral("d.M.yyyy")); });
    const auto &e = doc->layout().main.detail.elements;
    const QString styled = doc->text(e[0], doc->flow()[0]);
    const QString patterned = doc->text(e[1], doc->flow()[0]);
    const QString printed = doc->text(e[2], doc->flow()[0]);
    setDateText(nullptr);
    QCOMPARE(styled, QStringLiteral("4.6.2024"));
    // A layout's own pattern holds.
    QCOMPARE(patterned, QStringLiteral("2024-06-04"));
    // The print date is today's, so the expected text is worked out in the same style and not
    // written down.
    QCOMPARE(printed, QDate::currentDate().toString(QStringLiteral("d.M.yyyy")));
}

// A layout drawn for Letter sits with equal margins on any paper; Letter keeps its own.
void tst_ReportEngine::pagesAreCentredOnTheirPaper_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("Letter") << int(QPageSize::Letter) << false;
    QTest::newRow("A4") << int(QPageSize::A4) << false;
    QTest::newRow("Legal") << int(QPageSize::Legal) << false;
    QTest::newRow("A4 landscape") << int(QPageSize::A4) << true;
}

void tst_ReportEngine::pagesAreCentredOnTheirPaper()
{
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    EngineError error;
    // The full width inside margins of 36 on Letter: 612 - 72 = 540 upright and 792 - 72 = 720 on
    // its side.
    const QByteArray width = landscape ? "720" : "540";
    auto layout = Layout::parse("<layout margin=\"36\"><detail height=\"20\"><line width=\"" + width
                                    + "\" height=\"20\"/></detail></layout>",
                                error);
    QVERIFY(layout);
    data::Recordset rows({QStringLiteral("A")}, {QMetaType::fromType<QString>()}, {{QStringLiteral("a")}});
    auto doc = ReportDocument::create(layout, rows, error);
    QVERIFY(doc);
    doc->setLandscape(landscape);
    doc->setPaper(QPageSize(QPageSize::PageSizeId(paper)));
    QCOMPARE(doc->printWidth(), width.toDouble());
    // On A4, 595 points wide, the same 540 points would start near (595 - 540) / 2 = 27.5, so the
    // 36 is checked for Letter alone.
    if (paper == QPageSize::Letter)
        QCOMPARE(doc->leftEdge(), 36.0);
    QImage page(doc->pageSize().toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    doc->paintPage(painter, 0);
    painter.end();
    // Finds the first and last dark pixel across the bar, -1 meaning none yet. Row 46 is the
    // margin of 36 plus half the bar's height of 20.
    int first = -1, last = -1;
    for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, 36 + 10)) < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    QVERIFY(first >= 0);
    // Compares the blank columns on both sides. On Letter the bar covers 36 to 575, leaving 36 on
    // the left and 612 - 1 - 575 = 36 on the right. Two pixels are allowed for rounding.
    QVERIFY2(qAbs(first - (page.width() - 1 - last)) <= 2,
             qPrintable(QStringLiteral("left %1, right %2 of %3").arg(first).arg(page.width() - 1 - last).arg(page.width())));
}

// A group header marked to repeat heads each further page its group runs onto; one that is
// not stays where its group starts.
void tst_ReportEngine::groupCaptionsRepeatOnEveryPageOfTheGroup()
{
    for (const bool repeat : {true, false}) {
        QByteArray xml(RentLayout);
        // Without repeat the tag is replaced by itself, so that both turns take the same path.
        xml.replace("<header height=\"16\">", repeat ? "<header height=\"16\" repeat=\"true\">" : "<header height=\"16\">");
        EngineError error;
        auto layout = Layout::parse(xml, error);
        QVERIFY2(layout, qPrintable(error.description));
        QCOMPARE(layout->main.groups[0].header.repeat, repeat);
        auto doc = ReportDocument::create(layout, rentData(200), error);
        QVERIFY(doc);
        // With two groups and four or more pages, at least two pages only carry a group on, and
        // those are what tells the two settings apart.
        QVERIFY(doc->pageCount() >= 4);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("r.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(doc->exportTo(Format::Pdf, file, error));
        file.close();
        int withCaption = 0;
        for (int page = 1; page <= doc->pageCount(); ++page) {
            // Takes one page at a time, first and last being the same. The property's name is
            // printed nowhere but in the group header, so finding it means the page has a caption.
            const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page),
                                                                  QStringLiteral("-l"), QString::number(page),
                                                                  file.fileName(), QStringLiteral("-")});
            if (text.contains(QLatin1String("Maple Court")) || text.contains(QLatin1String("Oak Place")))
                ++withCaption;
        }
        if (repeat)
            QCOMPARE(withCaption, doc->pageCount());
        else
            QVERIFY(withCaption < doc->pageCount());
        // Every row still comes once.
        int details = 0;
        // The comparison adds 1 for each detail band. Repeated captions must neither push rows out
        // nor double them.
        for (const BandInstance &b : doc->flow())
            details += b.band == &doc->layout().main.detail;
        QCOMPARE(details, 200);
    }
}

// Two boxes side by side on a line, however full, print their texts at least a space apart:
// a number shrinks further, a caption is cut sooner, a short text moves in from the edge.
void tst_ReportEngine::neighboursKeepASpaceApart_data()
{
    QTest::addColumn<QString>("boxes");   // two boxes, the left one first
    QTest::addColumn<QVariant>("value");
    const QVariant largest = qlonglong(9999999999900);
    // The boxes share an edge at 60 with no room between them, so any gap has to come out of the
    // texts.
    QTest::newRow("amounts that touch")
        << R"(<field name="Value" x="0" width="60" format="amount" align="right"/><field name="Value" x="60" width="60" format="amount" align="right"/>)"
        << largest;
    QTest::newRow("amount before a caption")
        << R"(<field name="Value" x="0" width="60" format="amount" align="right"/><text x="62" width="60">Rent Ends</text>)"
        << largest;
    // 12.34 would fit its box at full size, but flush right it would end one point from the
    // caption. It has to move in and not shrink.
    QTest::newRow("short amount before a caption")
        << R"(<field name="Value" x="0" width="60" format="amount" align="right"/><text x="61" width="60">Rent Ends</text>)"
        << QVariant(qlonglong(123400));
    QTest::newRow("caption cut before a caption")
        << R"(<text x="0" width="40">Outstanding balance</text><text x="40" width="60">Priority</text>)" << largest;
    QTest::newRow("smaller font beside a larger")
        << R"(<field name="Value" x="0" width="60" format="amount" align="right" size="7"/><field name="Value" x="60" width="60" format="amount" size="12"/>)"
        << largest;
}

void tst_ReportEngine::neighboursKeepASpaceApart()
{
    QFETCH(QString, boxes);
    QFETCH(QVariant, value);
    EngineError error;
    auto layout = Layout::parse(QStringLiteral(R"(<layout margin="0"><detail height="20">%1</detail></layout>)")
                                    .arg(boxes).toUtf8(),
                                error);
    QVERIFY2(layout, qPrintable(error.description));
    // Layouts made of captions alone still get the one row, as a detail band is printed only for a
    // row.
    data::Recordset rows({QStringLiteral("Value")}, {value.metaType()}, {{value}});
    auto doc = ReportDocument::create(layout, rows, error);
    QVERIFY2(doc, qPrintable(error.description));
    const QList<DrawnBox> drawn = doc->pageBoxes(0);
    QCOMPARE(drawn.size(), 2);
    // Where each text starts and ends on the page, as drawn.
    auto span = [](const DrawnBox &box) {
        // The text is narrower than its box by the scale, and where it starts depends on its
        // alignment: counted back from the right edge, or from the left edge as it is.
        const double width = QFontMetricsF(box.element->font).horizontalAdvance(box.text) * box.scale;
        const double start = box.element->align & Qt::AlignRight ? box.rect.right() - width : box.rect.left();
        return qMakePair(start, start + width);
    };
    // The boxes are sorted by position, so the test doesn't lean on the order in which the page
    // lists them.
    const DrawnBox &left = drawn[0].rect.left() < drawn[1].rect.left() ? drawn[0] : drawn[1];
    const DrawnBox &right = &left == &drawn[0] ? drawn[1] : drawn[0];
    const double gap = span(right).first - span(left).second;
    // The wider of the two fonts' blanks is asked for, so size 7 next to size 12 must keep the gap
    // of the larger.
    const double space = qMax(QFontMetricsF(left.element->font).horizontalAdvance(QLatin1Char(' ')),
                              QFontMetricsF(right.element->font).horizontalAdvance(QLatin1Char(' ')));
    QVERIFY2(gap >= space - 0.01, qPrintable(QStringLiteral("\"%1\" and \"%2\" are %3 apart, a space is %4")
                                                .arg(left.text, right.text).arg(gap).arg(space)));
    // Each stays inside its own box.
    for (const DrawnBox &box : drawn)
        QVERIFY(span(box).first >= box.element->rect.left() - 0.01 && span(box).second <= box.element->rect.right() + 0.01);
}

// A value joined to a part that tells rows apart keeps that part whole and loses its head.
void tst_ReportEngine::valueLosesItsHeadBeforeItsKeptPart_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("keepAfter");
    QTest::addColumn<QString>("kept");
    // The kept part includes its separator, so " - 1208" comes straight after the "…" that stands
    // for the lost head.
    QTest::newRow("property and unit") << "Wm Oak Terrace Cooperative Homes Association W - 1208" << " - " << " - 1208";
    // The value has many blanks and only what follows the last one is kept, so the split is taken
    // from the end.
    QTest::newRow("joined by a blank") << "Wm Oak Terrace Cooperative Homes Association W 1208" << " " << " 1208";
    QTest::newRow("fits whole") << "Elm Cottage - E1" << " - " << "Elm Cottage - E1";
    // With no separator there is nothing to keep, and the value is cut at its end like any other
    // text.
    QTest::newRow("no separator") << "Wm Oak Terrace Cooperative Homes Association W" << " - " << "";
}

void tst_ReportEngine::valueLosesItsHeadBeforeItsKeptPart()
{
    QFETCH(QString, value);
    QFETCH(QString, keepAfter);
    QFETCH(QString, kept);
    EngineError error;
    auto layout = Layout::parse("<layout margin=\"0\"><detail height=\"20\"><field name=\"Unit\" width=\"120\" keepAfter=\""
                                    + keepAfter.toUtf8() + "\"/></detail></layout>",
                                error);
    QVERIFY(layout);
    data::Recordset rows({QStringLiteral("Unit")}, {QMetaType::fromType<QString>()}, {{value}});
    auto doc = ReportDocument::create(layout, rows, error);
    QVERIFY(doc);
    const Element &e = doc->layout().main.detail.elements[0];
    // The blanks around the separator are part of it and must come through the XML attribute
    // unchanged.
    QCOMPARE(e.keepAfter, keepAfter);
    const QString shown = doc->shownText(e, doc->flow()[0]);
    QVERIFY(QFontMetricsF(e.font).horizontalAdvance(shown) <= 120);
    // Three outcomes: a value that fits is shown whole, one without a separator is cut just as
    // fittedText() would, and otherwise the head goes and the kept part ends the text.
    if (kept == value)
        QCOMPARE(shown, value);
    else if (kept.isEmpty())
        QCOMPARE(shown, fittedText(value, e.font, 120));
    else
        QVERIFY2(shown.endsWith(QChar(0x2026) + kept), qPrintable(shown));
}

namespace {

// One pixel a point, filled white first because a new image is uninitialised and the pages are
// later compared pixel by pixel.
QImage pageImage(const ReportDocument &doc, int page)
{
    QImage image(doc.pageSize().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    doc.paintPage(painter, page);
    return image;
}

}

// A long report is laid out as far as its pages are asked for: the first page makes only the
// rows it shows, or, where a group's caption counts its group, that group's rows. Laid out the
// rest of the way in short turns, every page (totals and "Page N of M" on them) and the count
// are those of the report laid out whole before any page is drawn.
void tst_ReportEngine::pagesAreLaidOutAsTheyAreAskedFor_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("turned");
    QTest::addColumn<int>("least");
    QTest::addColumn<int>("most");
    // The same field as in RentLayout's group header, to which the rows below add a count or a
    // repeat.
    const QByteArray caption = "<field name=\"Property\" x=\"0\" width=\"300\" bold=\"true\"/>";
    const QByteArray count = "<count x=\"300\" width=\"60\"/>";
    // 3,000 rows, the first 1,500 in one group; a page holds about 45.
    QTest::newRow("caption") << QByteArray("<header height=\"16\">" + caption + "</header>") << false << 30 << 60;
    // To print the count the engine must read the whole group of 1,500 and the first row of the
    // next, which shows that the group has ended: exactly 1,501.
    QTest::newRow("caption counting its group")
        << QByteArray("<header height=\"16\">" + caption + count + "</header>") << false << 1501 << 1501;
    QTest::newRow("repeated counting caption, turned midway")
        << QByteArray("<header height=\"16\" repeat=\"true\">" + caption + count + "</header>") << true << 1501 << 1501;
}

void tst_ReportEngine::pagesAreLaidOutAsTheyAreAskedFor()
{
    QFETCH(QByteArray, header);
    QFETCH(bool, turned);
    QFETCH(int, least);
    QFETCH(int, most);
    QByteArray xml(RentLayout);
    // Replaces the whole header. The text must match RentLayout to the letter, or the row's own
    // header is silently left out.
    xml.replace("<header height=\"16\"><field name=\"Property\" x=\"0\" width=\"300\" bold=\"true\"/></header>", header);
    EngineError error;
    auto layout = Layout::parse(xml, error);
    QVERIFY2(layout, qPrintable(error.description));
    const data::Recordset data = rentData(3000);
    int made = 0;
    // This form of create() takes the field names, the number of rows and a function that gives
    // the next row. Rows are asked for in order and the function has no way back, so the report
    // must keep what it has read.
    auto doc = ReportDocument::create(layout, data.fieldNames(), data.recordCount(),
                                      [&]() { return data.rowValues(made++); }, error);
    QVERIFY(doc);
    // Creating the report reads no row; it is the drawing of a page that does.
    QCOMPARE(made, 0);
    pageImage(*doc, 0);
    // The first page has 720 - 30 - 16 - 14 = 660 points after title, page header and footer. Less
    // 16 for the caption that is 644, or 46 rows of 14, well within 30 to 60.
    QVERIFY2(made >= least && made <= most, qPrintable(QString::number(made)));
    QVERIFY(!doc->laidOut());
    QVERIFY(doc->pagesLaidOut() >= 1);
    // Turning the sheet midway makes the pages already laid out wrong, so they must be made again
    // from rows already read.
    if (turned)
        doc->setLandscape(true);
    int turns = 0;
    // Asked for no time at all, each call does a short piece of work and gives true once
    // everything is laid out.
    while (!doc->layOutFor(0))
        ++turns;
    // At least one call must come back unfinished, or the work wasn't split into turns.
    QVERIFY(turns > 0);
    // Exactly 3,000, also after the sheet was turned: each row is asked for once and none is made
    // again.
    QCOMPARE(made, 3000);

    auto whole = ReportDocument::create(layout, data, error);
    QVERIFY(whole);
    // Turned before its pages are first asked for, so this report is laid out in one go on the
    // final sheet.
    whole->setLandscape(turned);
    const int pages = whole->pageCount();
    QVERIFY(pages > 40);
    QCOMPARE(doc->pageCount(), pages);
    QCOMPARE(doc->pagesLaidOut(), pages);
    // Equal pixels cover the rows, the captions, the totals and the "Page N of M" at the foot in
    // one comparison; the message counts pages from 1.
    for (int page = 0; page < pages; ++page)
        QVERIFY2(pageImage(*doc, page) == pageImage(*whole, page), qPrintable(QString::number(page + 1)));
}

// As the class is declared in this source file, its moc output must be included below.
TENMORA_TEST(tst_ReportEngine)
#include "tst_ReportEngine.moc"
