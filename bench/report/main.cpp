// A 10,000-row report with groups and totals, laid out and written as PDF, and the time to its
// first preview page; beside it the same texts drawn straight onto a PDF writer.
#include "bench/support/FirstPage.h"
#include "bench/support/MachineLoad.h"
#include "platform/reportengine/ReportDocument.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextStream>

using namespace reportengine;

namespace {

// Builds a rent roll in memory and times the report engine on it twice: from parsing this layout
// to painting the first page, and from a fresh document to a PDF held in a buffer. The bare
// drawing then takes its texts and rectangles from that second document, so the ratio printed at
// the end compares the same band texts. The names used in the layout are the column names of the
// recordset, so a column renamed in one place must be renamed in the other.
const char *const RentRollLayout = R"(<layout name="Rent Roll" margin="36">
  <title height="30"><text width="400" size="14" bold="true">Rent Roll</text><field name="Company Name" x="300" width="200"/></title>
  <pageHeader height="16"><text width="60" bold="true">Number</text><text x="70" width="200" bold="true">Tenant</text>
    <text x="280" width="80" bold="true">Unit</text><text x="370" width="80" align="right" bold="true">Rent</text>
    <text x="460" width="80" align="right" bold="true">Balance</text></pageHeader>
  <group field="Property">
    <header height="16"><field name="Property" width="300" bold="true"/></header>
    <footer height="16"><text width="150">Property total</text>
      <sum name="Rent" x="370" width="80" format="amount" align="right"/>
      <sum name="Balance" x="460" width="80" format="amount" align="right"/></footer>
  </group>
  <detail height="12"><field name="Number" width="60"/><field name="Tenant" x="70" width="200"/>
    <field name="Unit" x="280" width="80"/><field name="Rent" x="370" width="80" format="amount" align="right"/>
    <field name="Balance" x="460" width="80" format="amount" align="right"/></detail>
  <summary height="18"><text width="150" bold="true">Grand total</text>
    <sum name="Rent" x="370" width="80" format="amount" align="right"/>
    <sum name="Balance" x="460" width="80" format="amount" align="right"/></summary>
  <pageFooter height="14"><pageNumber width="540" align="right"/></pageFooter>
</layout>)";

// Makes n rows already in property order, 250 to a property: i = 250 becomes T000251 in Property
// 002, unit U-1. Rents cycle through 97 values from 7500000 to 8460000, balances through 13 from 0
// to 30000.
data::Recordset rows(int n)
{
    QList<QList<QVariant>> values;
    values.reserve(n);
    for (int i = 0; i < n; ++i)
        values.append({QStringLiteral("Vantrel Housing"), QStringLiteral("Property %1").arg(i / 250 + 1, 3, 10, QLatin1Char('0')),
                       QStringLiteral("T%1").arg(i + 1, 6, 10, QLatin1Char('0')), QStringLiteral("Tenant number %1").arg(i + 1),
                       QStringLiteral("U-%1").arg(i % 250 + 1), QVariant(qlonglong(7500000 + (i % 97) * 10000)),
                       QVariant(qlonglong((i % 13) * 2500))});
    const auto text = QMetaType::fromType<QString>();
    const auto money = QMetaType::fromType<qlonglong>();
    // Names, types and each row's values are matched by position, so a new column goes at the same
    // place in all three.
    return data::Recordset({QStringLiteral("Company Name"), QStringLiteral("Property"), QStringLiteral("Number"),
                            QStringLiteral("Tenant"), QStringLiteral("Unit"), QStringLiteral("Rent"), QStringLiteral("Balance")},
                           {text, text, text, text, text, money, money}, values);
}

// The same texts at the same places, worked out beforehand and drawn without the engine.
double baseline(const ReportDocument &doc)
{
    struct Op { QRectF rect; int align; QString text; bool newPage; };
    QList<Op> ops;
    double y = 36;
    for (const BandInstance &b : doc.flow()) {
        bool page = false;
        // A band ending exactly at 720 still fits: from 36, 57 bands of height 12 reach 720 and
        // the 58th starts a page at 36.
        if (y + b.height() > 720) {
            page = true;
            y = 36;
        }
        for (const Element &e : b.band->elements) {
            const QString s = doc.text(e, b);
            if (!s.isEmpty()) {
                // Element rectangles are relative to their band, so they are moved by the left
                // margin and the band's top. The page flag goes with the band's first text and is
                // then cleared, or each further text would start a page of its own.
                ops.append({e.rect.translated(36, y), e.align, s, page});
                page = false;
            }
        }
        y += b.height();
    }
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // The clock starts once the texts are collected, so it covers the writer's setup and the
    // drawing but not the work of the engine.
    QElapsedTimer t;
    t.start();
    QPdfWriter writer(&out);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 72 dots per inch one unit is one point, so the layout's coordinates and the font size of
    // 9 need no scaling.
    writer.setResolution(72);
    QPainter p(&writer);
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(9);
    p.setFont(font);
    for (const Op &op : ops) {
        if (op.newPage)
            writer.newPage();
        p.drawText(op.rect, op.align | Qt::TextSingleLine, op.text);
    }
    // Ending the painter completes the PDF, so it comes before the clock is read.
    p.end();
    return t.nsecsElapsed() / 1e6;
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTextStream out(stdout);
    const data::Recordset data = rows(n);

    EngineError error;
    QElapsedTimer t;
    t.start();
    auto layout = Layout::parse(RentRollLayout, error);
    // If parsing fails no document is created, and the error reported below is still the parser's.
    auto doc = layout ? ReportDocument::create(layout, data, error) : nullptr;
    if (!doc) {
        out << "layout failed: " << error.description << Qt::endl;
        return 1;
    }
    paintFirstPage(*doc);
    const double firstPage = t.nsecsElapsed() / 1e6;

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    t.restart();
    // A new document keeps work done for the preview out of this figure; the parsed layout is
    // reused, so parsing is not counted here.
    auto again = ReportDocument::create(layout, data, error);
    if (!again->exportTo(Format::Pdf, pdf, error)) {
        out << "export failed: " << error.description << Qt::endl;
        return 1;
    }
    const double engine = t.nsecsElapsed() / 1e6;
    const double bare = baseline(*again);

    out << "rows: " << n << ", pages: " << again->pageCount() << ", PDF bytes: " << pdf.size() << Qt::endl;
    out << "first preview page: " << QString::number(firstPage, 'f', 1) << " ms (goal 500 ms; " << machineLoad() << ")" << Qt::endl;
    // For 10,000 rows the goal of 0.3 ms a row means 3,000 ms in all.
    out << "engine to PDF: " << QString::number(engine, 'f', 1) << " ms, "
        << QString::number(engine / n, 'f', 4) << " ms per row (goal 0.3; " << machineLoad() << ")" << Qt::endl;
    out << "bare QPainter on QPdfWriter: " << QString::number(bare, 'f', 1) << " ms, "
        << QString::number(bare / n, 'f', 4) << " ms per row" << Qt::endl;
    out << "ratio engine / bare: " << QString::number(engine / bare, 'f', 2) << Qt::endl;
    return 0;
}
