/*
 * Turns a report document into the bytes of an export format and writes them to the caller's
 * device. PDF paints the document's pages straight into the device. The other formats start from
 * flatRows(), one row per band; apart from XML, they then place the elements in columns from
 * columnsOf(), so the bands of a report share one grid. These formats are built completely aside
 * and reach the device in a single writeAll() at the end. exportTo() picks the exporter, and
 * failures are reported through the EngineError.
 */
#include "platform/reportengine/ReportDocument.h"

#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

namespace reportengine {

namespace {

// The flat formats write rows of cells: the title, the page header once, then every band in
// report order. Cells fall into columns by their left edge across all bands.
struct FlatRow
{
    const Band *band;
    BandInstance instance;
    // Becomes the class of an HTML row and the name of an XML element, so it has to be a valid XML
    // name, without blanks.
    QString kind;
};

// Recognises a band by its address within the layout, so the instance must point into this same
// Layout object; a copied band would end up as "PageHeader". Section 0 is the main report and
// section 2 is subreports[1].
QString bandKind(const Layout &layout, const BandInstance &inst)
{
    const Section &s = inst.section == 0 ? layout.main : layout.subreports[inst.section - 1];
    if (inst.band == &s.title)
        return QStringLiteral("Title");
    if (inst.band == &s.detail)
        return QStringLiteral("Detail");
    if (inst.band == &s.summary)
        return QStringLiteral("Summary");
    for (const Group &g : s.groups) {
        if (inst.band == &g.header)
            return QStringLiteral("GroupHeader");
        if (inst.band == &g.footer)
            return QStringLiteral("GroupFooter");
    }
    return QStringLiteral("PageHeader");
}

// Puts a title that opens the flow first, then one page header, then the rest of the flow in its
// own order. A flow of title, detail and summary with a page header present gives Title,
// PageHeader, Detail, Summary.
QVector<FlatRow> flatRows(const ReportDocument &doc)
{
    QVector<FlatRow> rows;
    const Layout &layout = doc.layout();
    const auto &flow = doc.flow();
    int i = 0;
    if (!flow.isEmpty() && flow[0].band == &layout.main.title) {
        rows.append({flow[0].band, flow[0], QStringLiteral("Title")});
        i = 1;
    }
    if (layout.pageHeader.present) {
        // An instance made up for the export: it takes row 0, or -1 when the document has no rows.
        const BandInstance head{&layout.pageHeader, 0, doc.rowCount() > 0 ? 0 : -1, 0, doc.rowCount()};
        rows.append({head.band, head, QStringLiteral("PageHeader")});
    }
    for (; i < flow.size(); ++i)
        rows.append({flow[i].band, flow[i], bandKind(layout, flow[i])});
    return rows;
}

// Maps rounded left edges to column numbers from left to right. Edges 0, 119.8, 120.4 and 300 give
// the sorted keys 0, 120 and 300, hence columns 0, 1 and 2. Conditions are not looked at, so a
// hidden element still keeps its column.
QMap<int, int> columnsOf(const QVector<FlatRow> &rows)
{
    QMap<int, int> columns;
    for (const FlatRow &row : rows)
        for (const Element &e : row.band->elements)
            if (e.kind != Element::Line)
                columns.insert(qRound(e.rect.x()), 0);
    int n = 0;
    for (auto it = columns.begin(); it != columns.end(); ++it)
        it.value() = n++;
    return columns;
}

// The cells of one row by column; elements sharing a column are joined by a blank.
QVector<QString> cellsOf(const ReportDocument &doc, const FlatRow &row, const QMap<int, int> &columns)
{
    QVector<QString> cells(columns.size());
    for (const Element &e : row.band->elements) {
        if (e.kind == Element::Line || !doc.shows(e, row.instance))
            continue;
        QString t = doc.text(e, row.instance);
        if (e.rich) {
            QTextDocument plain;
            plain.setHtml(t);
            t = plain.toPlainText();
        }
        // The key must be rounded exactly as in columnsOf(): value() returns 0 for a key it does
        // not find, which would put the text in the first column.
        QString &cell = cells[columns.value(qRound(e.rect.x()))];
        cell = cell.isEmpty() ? t : cell + QLatin1Char(' ') + t;
    }
    return cells;
}

// Expects a device already open for writing. A short write counts as a failure just like a result
// of -1.
bool writeAll(QIODevice &device, const QByteArray &bytes, EngineError &error)
{
    if (device.write(bytes) != bytes.size())
        return error.set(OutputFailed, QStringLiteral("The export file could not be written: ") + device.errorString());
    return true;
}

bool exportPdf(const ReportDocument &doc, QIODevice &device, EngineError &error)
{
    QPdfWriter writer(&device);
    writer.setPageSize(doc.paper());
    writer.setPageOrientation(doc.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // With no margins the painter's origin is the corner of the sheet, and at 72 dots per inch one
    // unit is one point. The page setup has to be made before begin() opens the first page.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    writer.setTitle(doc.title());
    writer.setCreator(QStringLiteral("Tenmora"));
    QPainter painter;
    if (!painter.begin(&writer))
        return error.set(OutputFailed, QStringLiteral("The PDF file could not be started."));
    const int pages = doc.pageCount();
    for (int p = 0; p < pages; ++p) {
        // begin() has already opened the first page, so three pages need two calls.
        if (p > 0)
            writer.newPage();
        doc.paintPage(painter, p);
    }
    painter.end();
    return true;
}

// Empty cells get their td too, otherwise later cells would slide to the left. Texts are escaped,
// so "A < B" is shown as written.
bool exportHtml(const ReportDocument &doc, QIODevice &device, EngineError &error)
{
    const auto rows = flatRows(doc);
    const auto columns = columnsOf(rows);
    QString html;
    html.reserve(rows.size() * 120);
    html += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>")
        + doc.title().toHtmlEscaped() + QStringLiteral("</title></head>\n<body>\n<table>\n");
    for (const FlatRow &row : rows) {
        html += QStringLiteral("<tr class=\"") + row.kind + QStringLiteral("\">");
        for (const QString &cell : cellsOf(doc, row, columns))
            html += QStringLiteral("<td>") + cell.toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body></html>\n");
    return writeAll(device, html.toUtf8(), error);
}

bool exportText(const ReportDocument &doc, QIODevice &device, EngineError &error)
{
    const auto rows = flatRows(doc);
    const auto columns = columnsOf(rows);
    // A character is about six points wide in the layouts' small type.
    QVector<int> starts;
    for (auto it = columns.begin(); it != columns.end(); ++it)
        starts.append(it.key() / 6);
    QString out;
    for (const FlatRow &row : rows) {
        const auto cells = cellsOf(doc, row, columns);
        QString line;
        for (int c = 0; c < cells.size(); ++c) {
            if (cells[c].isEmpty())
                continue;
            // Text that runs past the next column's start pushes that cell on: with 23 characters
            // written and a start at 20, one blank follows and the cell begins after 24
            // characters.
            if (line.size() < starts[c])
                line += QString(starts[c] - line.size(), QLatin1Char(' '));
            else if (!line.isEmpty())
                line += QLatin1Char(' ');
            line += cells[c];
        }
        out += line + QLatin1Char('\n');
    }
    return writeAll(device, out.toUtf8(), error);
}

// Works on elements rather than columns, so fields that share a left edge stay apart under their
// own names. Counts, page numbers, dates and labels become Text.
bool exportXml(const ReportDocument &doc, QIODevice &device, EngineError &error)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Report"));
    xml.writeAttribute(QStringLiteral("name"), doc.title());
    for (const FlatRow &row : flatRows(doc)) {
        xml.writeStartElement(row.kind);
        for (const Element &e : row.band->elements) {
            if (e.kind == Element::Line || !doc.shows(e, row.instance))
                continue;
            const QString t = doc.text(e, row.instance);
            if (e.kind == Element::Field || e.kind == Element::Sum) {
                xml.writeStartElement(e.kind == Element::Sum ? QStringLiteral("Sum") : QStringLiteral("Field"));
                xml.writeAttribute(QStringLiteral("name"), e.field);
                xml.writeCharacters(t);
                xml.writeEndElement();
            } else if (!t.isEmpty())
                xml.writeTextElement(QStringLiteral("Text"), t);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return writeAll(device, bytes, error);
}

QByteArray rtfEscaped(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20) {
            out += ' ';
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

bool exportRtf(const ReportDocument &doc, QIODevice &device, EngineError &error)
{
    const auto rows = flatRows(doc);
    const auto columns = columnsOf(rows);
    QByteArray tabs;
    // RTF measures in twips, 20 to a point, so an edge at 120 gives \tx2400. An edge at 0 needs no
    // stop, as the paragraph starts there.
    for (auto it = columns.begin(); it != columns.end(); ++it)
        if (it.key() > 0)
            tabs += "\\tx" + QByteArray::number(it.key() * 20);
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}\n";
    if (doc.landscape())
        out += "\\landscape\\paperw15840\\paperh12240\n";
    for (const FlatRow &row : rows) {
        // \pard clears the tab stops, so they are set again for each row. The final blank ends the
        // control word and is not printed.
        out += "\\pard" + tabs + "\\f0\\fs18 ";
        const auto cells = cellsOf(doc, row, columns);
        for (int c = 0; c < cells.size(); ++c) {
            if (c > 0)
                out += "\\tab ";
            out += rtfEscaped(cells[c]);
        }
        out += "\\par\n";
    }
    out += "}\n";
    return writeAll(device, out, error);
}

bool exportOdt(const ReportDocument &doc, QIODevice &device, EngineError &error)
{
    const auto rows = flatRows(doc);
    const auto columns = columnsOf(rows);
    QTextDocument text;
    QTextCursor cursor(&text);
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellPadding(2);
    // A table needs at least one row and one column, so an empty report yields a single blank
    // cell.
    QTextTable *table = cursor.insertTable(qMax<int>(1, rows.size()), qMax<int>(1, columns.size()), format);
    for (int r = 0; r < rows.size(); ++r) {
        const auto cells = cellsOf(doc, rows[r], columns);
        for (int c = 0; c < cells.size(); ++c)
            if (!cells[c].isEmpty())
                table->cellAt(r, c).firstCursorPosition().insertText(cells[c]);
    }
    // The writer closes the device it is given: it writes into memory first.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(&text))
        return error.set(OutputFailed, QStringLiteral("The word-processor file could not be written."));
    return writeAll(device, buffer.data(), error);
}

// Numbers are stored as numbers, so the sheet can calculate with them. The temporary folder is
// removed on return, after the file object declared later has closed its file.
bool exportXlsx(const ReportDocument &doc, QIODevice &device, EngineError &error)
{
    // The spreadsheet library writes to a named file: build it aside, then copy it over.
    QTemporaryDir aside;
    if (!aside.isValid())
        return error.set(OutputFailed, QStringLiteral("No temporary folder for the spreadsheet."));
    const QByteArray path = QFile::encodeName(aside.filePath(QStringLiteral("report.xlsx")));
    lxw_workbook *book = workbook_new(path.constData());
    if (!book)
        return error.set(OutputFailed, QStringLiteral("The spreadsheet could not be started."));
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);

    const auto rows = flatRows(doc);
    const auto columns = columnsOf(rows);
    for (int r = 0; r < rows.size(); ++r) {
        // Texts are gathered per column first, because a second write to a cell replaces the
        // first.
        QMap<int, QString> joined;
        for (const Element &e : rows[r].band->elements) {
            if (e.kind == Element::Line || !doc.shows(e, rows[r].instance))
                continue;
            const int c = columns.value(qRound(e.rect.x()));
            const QVariant v = doc.value(e, rows[r].instance);
            const auto kind = e.format.kind;
            // A count is a number whatever its format; fields and sums are, unless formatted as
            // text or date. A null value takes the text path instead of becoming 0.
            const bool numeric = (e.kind == Element::Field || e.kind == Element::Sum || e.kind == Element::Count)
                && !v.isNull() && ((kind != ValueFormat::Text && kind != ValueFormat::Date) || e.kind == Element::Count);
            if (numeric) {
                // Currency and amount values are integers in ten-thousandths: 1250000 is written
                // as 125 and shown as 125.00.
                const bool isMoney = kind == ValueFormat::Currency || kind == ValueFormat::Amount;
                const double number = isMoney ? double(v.toLongLong()) / 10000.0 : v.toDouble();
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), number, isMoney ? money : nullptr);
                continue;
            }
            const QString t = doc.text(e, rows[r].instance);
            joined[c] = joined.value(c).isEmpty() ? t : joined.value(c) + QLatin1Char(' ') + t;
        }
        for (auto it = joined.begin(); it != joined.end(); ++it) {
            if (it.value().isEmpty())
                continue;
            const QByteArray utf8 = it.value().toUtf8();
            worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(it.key()), utf8.constData(),
                                   rows[r].kind == QLatin1String("PageHeader") ? bold : nullptr);
        }
    }
    // Closing writes the file and frees the workbook with its sheet and formats, so reading back
    // comes after it and nothing may use them any more.
    if (workbook_close(book) != LXW_NO_ERROR)
        return error.set(OutputFailed, QStringLiteral("The spreadsheet could not be written."));
    QFile built(QFile::decodeName(path));
    if (!built.open(QIODevice::ReadOnly))
        return error.set(OutputFailed, QStringLiteral("The spreadsheet could not be read back."));
    return writeAll(device, built.readAll(), error);
}

}

bool ReportDocument::exportTo(Format format, QIODevice &device, EngineError &error) const
{
    // Without a default case a compiler can warn about a format that is not handled; a value
    // outside the enum falls to the error below.
    switch (format) {
    case Format::Pdf: return exportPdf(*this, device, error);
    case Format::Html: return exportHtml(*this, device, error);
    case Format::Xlsx: return exportXlsx(*this, device, error);
    case Format::Odt: return exportOdt(*this, device, error);
    case Format::Rtf: return exportRtf(*this, device, error);
    case Format::Text: return exportText(*this, device, error);
    case Format::Xml: return exportXml(*this, device, error);
    }
    return error.set(OutputFailed, QStringLiteral("Unknown export format."));
}

}
