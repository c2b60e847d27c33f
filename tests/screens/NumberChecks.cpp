#include "LayoutChecks.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>

#include <algorithm>
#include <functional>

using namespace reportengine;

namespace LayoutChecks {

namespace {

// A page as drawn: every run of text with the rectangle it takes on the page.
class TextRecorder : public QPaintDevice
{
public:
    struct Run
    {
        QString text;
        QRectF rect;
    };
    QList<Run> runs;

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight: return 2000;
        case PdmWidthMM:
        case PdmHeightMM: return 706;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 72;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(TextRecorder *device) : QPaintEngine(AllFeatures), m_device(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawLines(const QLineF *, int) override {}
        void drawRects(const QRectF *, int) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            const QRectF logical(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            m_device->runs.append({item.text(), painter()->combinedTransform().mapRect(logical)});
        }
        Type type() const override { return User; }

    private:
        TextRecorder *m_device;
    };
    mutable Engine m_engine{this};
};

bool hasCount(const Section &section)
{
    QList<const Band *> bands = {&section.title, &section.detail, &section.summary};
    for (const Group &g : section.groups)
        bands << &g.header << &g.footer;
    for (const Band *band : bands)
        for (const Element &e : band->elements)
            if (e.kind == Element::Count)
                return true;
    return false;
}

// A word of a page as the PDF reader finds it, with its box in points from the page's corner.
struct PrintedWord
{
    QString text;
    QRectF rect;
};

// The text of a PDF file as the PDF reader reads it; with `boxes`, each word with its box.
// Empty, with the problem, when it cannot be read.
QString readPdf(const QString &file, bool boxes, QString *problem)
{
    QProcess reader;
    QStringList arguments{file, QStringLiteral("-")};
    if (boxes)
        arguments.prepend(QStringLiteral("-bbox"));
    reader.start(QStringLiteral("pdftotext"), arguments);
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        *problem = QStringLiteral("the PDF could not be read back: ") + QString::fromUtf8(reader.readAllStandardError());
        return QString();
    }
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// The words of each page of a PDF file, as the PDF reader reads them.
QList<QList<PrintedWord>> printedWords(const QString &file, QString *problem)
{
    QList<QList<PrintedWord>> pages;
    QString failed;
    const QString text = readPdf(file, true, &failed);
    if (!failed.isEmpty()) {
        *problem = failed;
        return pages;
    }
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">(.*)</word>"));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("<page "))) {
            pages.append(QList<PrintedWord>());
            continue;
        }
        const QRegularExpressionMatch m = word.match(line);
        if (!m.hasMatch() || pages.isEmpty())
            continue;
        QString w = m.captured(5);
        w.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&#39;"), QLatin1String("'")).replace(QLatin1String("&amp;"), QLatin1String("&"));
        // Ligatures ("ﬀ") read back as the letters they join.
        for (QChar c = QChar(0xFB00); c <= QChar(0xFB06); c = QChar(c.unicode() + 1))
            w.replace(c, QString(c).normalized(QString::NormalizationForm_KC));
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        pages.last().append({w, QRectF(from, to)});
    }
    return pages;
}

// The pages of a report as they come out on paper: written as a PDF by the export where every
// page is looked at, else printed to a PDF file page range by page range. The words of each
// page looked at, in the order of the pages.
QList<QList<PrintedWord>> printedPages(const ReportDocument &doc, const QList<int> &pages, QString *problem)
{
    QList<QList<PrintedWord>> words;
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("tenmora-printed-XXXXXX.pdf")));
    if (!file.open()) {
        *problem = QStringLiteral("no file for the PDF");
        return words;
    }
    file.close();
    EngineError error;
    if (pages.size() == doc.pageCount()) {
        QFile out(file.fileName());
        if (!out.open(QIODevice::WriteOnly) || !doc.exportTo(Format::Pdf, out, error)) {
            *problem = QStringLiteral("the PDF could not be written: ") + error.description;
            return words;
        }
        out.close();
        return printedWords(file.fileName(), problem);
    }
    // Runs of pages in a row, each printed as the printer dialog's page range would.
    for (int i = 0; i < pages.size();) {
        int j = i;
        while (j + 1 < pages.size() && pages[j + 1] == pages[j] + 1)
            ++j;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file.fileName());
        printer.setPageSize(doc.paper());
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(pages[i] + 1, pages[j] + 1);
        if (!doc.print(printer, error)) {
            *problem = QStringLiteral("the pages could not be printed: ") + error.description;
            return words;
        }
        words += printedWords(file.fileName(), problem);
        i = j + 1;
    }
    return words;
}

// What a page prints, read from its PDF: each word one of the words its box draws (two
// neighbours run together are one word no box draws), two neighbours on a line at least the
// width of a space apart (the wider space of the two boxes' fonts), and no number printed
// below 60 % of its font.
void checkPrinted(const QList<DrawnBox> &boxes, const QList<PrintedWord> &words,
                  const std::function<bool(const Element &)> &isNumber, const std::function<QString(const Element &)> &name,
                  const QString &where, QStringList *faults)
{
    QList<const DrawnBox *> owners;
    for (const PrintedWord &word : words) {
        const DrawnBox *owner = nullptr;
        for (const DrawnBox &box : boxes) {
            if (box.element->kind == Element::Line || box.element->rich)
                continue;
            if (box.rect.adjusted(-1, 0, 1, 0).contains(word.rect.center())
                && box.text.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(word.text))
                owner = &box;
        }
        if (!owner)
            *faults << where + QStringLiteral("\"%1\" is printed at x=%2 where no box prints it: neighbours run together")
                                   .arg(word.text).arg(word.rect.left());
        owners << owner;
    }
    const auto space = [](const Element &e) { return QFontMetricsF(e.font).horizontalAdvance(QLatin1Char(' ')); };
    // Lines: words whose middles are at one height within half a word's height.
    QList<int> order;
    for (int i = 0; i < words.size(); ++i)
        if (owners[i])
            order << i;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return words[a].rect.center().y() < words[b].rect.center().y(); });
    for (int start = 0; start < order.size();) {
        const PrintedWord &first = words[order[start]];
        int end = start + 1;
        while (end < order.size()
               && words[order[end]].rect.center().y() - first.rect.center().y() < first.rect.height() / 2)
            ++end;
        QList<int> line = order.mid(start, end - start);
        std::sort(line.begin(), line.end(), [&](int a, int b) { return words[a].rect.left() < words[b].rect.left(); });
        for (int k = 1; k < line.size(); ++k) {
            const DrawnBox *a = owners[line[k - 1]], *b = owners[line[k]];
            if (a == b)
                continue;
            const double gap = words[line[k]].rect.left() - words[line[k - 1]].rect.right();
            const double needed = qMax(space(*a->element), space(*b->element));
            if (gap < needed - 0.05)
                *faults << where + QStringLiteral("%1 and %2: \"%3\" and \"%4\" are %5 apart, less than a space (%6)")
                                       .arg(name(*a->element), name(*b->element), words[line[k - 1]].text, words[line[k]].text)
                                       .arg(gap, 0, 'f', 2).arg(needed, 0, 'f', 2);
        }
        start = end;
    }
    for (int i = 0; i < words.size(); ++i) {
        if (!owners[i] || !isNumber(*owners[i]->element))
            continue;
        const double full = QFontMetricsF(owners[i]->element->font).horizontalAdvance(words[i].text);
        const double printed = full > 0 ? words[i].rect.width() / full : 1;
        if (printed < 0.6 - 0.005)
            *faults << where + QStringLiteral("%1: \"%2\" is printed at %3 % of its font")
                                   .arg(name(*owners[i]->element), words[i].text).arg(qRound(printed * 100));
    }
}

QString pdfText(const ReportDocument &doc, QString *problem)
{
    QTemporaryFile file;
    EngineError error;
    if (!file.open() || !doc.exportTo(Format::Pdf, file, error)) {
        *problem = QStringLiteral("the PDF could not be written: ") + error.description;
        return QString();
    }
    file.close();
    return readPdf(file.fileName(), false, problem);
}

}

QStringList checkLargestNumbers(const Layout &layout, const QPageSize &paper, const data::Recordset *data)
{
    // Every number stands on the first row; the rows after it hold none, so a total adds up to
    // the largest number and a count counts them all.
    const data::Recordset longest = longestData(layout, data);
    const QStringList fields = longest.fieldNames();
    QList<QVariant> first = longest.rowValues(0), rest = first;
    QSet<QString> numbers;
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant largest = largestNumber(layout, fields[i], data);
        if (!largest.isValid())
            continue;
        numbers.insert(fields[i]);
        first[i] = largest;
        rest[i] = QVariant(largest.metaType());
    }
    bool counts = hasCount(layout.main);
    for (const Section &s : layout.subreports)
        counts = counts || hasCount(s);
    const int rows = counts ? 99999 : 1;
    EngineError error;
    auto doc = ReportDocument::create(std::make_shared<Layout>(layout), fields, rows,
                                      [first, rest, made = 0]() mutable { return made++ == 0 ? first : rest; }, error);
    if (!doc)
        return {QStringLiteral("the layout does not bind: ") + error.description};
    doc->setPaper(paper);

    QStringList faults;
    const QString ellipsis(QChar(0x2026));
    const auto name = [](const Element &e) {
        return e.kind == Element::Label ? QStringLiteral("\"%1\"").arg(e.text)
                                        : e.kind == Element::Count ? QStringLiteral("count") : QStringLiteral("[%1]").arg(e.field);
    };
    const auto isNumber = [&](const Element &e) {
        return e.kind == Element::Sum || e.kind == Element::Count
            || (e.kind == Element::Field
                && (numbers.contains(e.field)
                    || (e.format.kind != ValueFormat::Text && e.format.kind != ValueFormat::Date)));
    };
    // The nines a number's text holds whole: all those of its largest value.
    const auto nines = [&](const Element &e) {
        if (e.kind == Element::Count)
            return int(largestCountText().count(QLatin1Char('9')));
        const QVariant largest = largestNumber(layout, e.field, data);
        if (largest.typeId() == QMetaType::LongLong && largest.toLongLong() > 99999)
            return 11;   // an amount in ten-thousandths
        return largest.isValid() ? int(largest.toString().count(QLatin1Char('9'))) : 11;
    };
    const int pages = doc->pageCount();
    QList<int> looked;
    for (int page = 0; page < pages; ++page)
        if (pages <= 6 || page < 2 || page >= pages - 2)
            looked << page;
    QHash<QString, int> drawnNumbers;   // the numbers the pages draw, by text
    QHash<int, QList<DrawnBox>> drawn;  // the boxes of each page looked at
    for (const int page : looked) {
        const QString where = QStringLiteral("page %1: ").arg(page + 1);
        const QList<DrawnBox> boxes = doc->pageBoxes(page);
        drawn.insert(page, boxes);
        for (const DrawnBox &box : boxes) {
            const Element &e = *box.element;
            if (e.kind == Element::Line || e.rich)
                continue;
            const double width = QFontMetricsF(e.font).horizontalAdvance(box.text) * box.scale;
            if (width > box.rect.width() + 0.5)
                faults << where + QStringLiteral("%1 at x=%2: \"%3\" takes %4 of its box's %5")
                                      .arg(name(e)).arg(e.rect.x()).arg(box.text).arg(width).arg(box.rect.width());
            if (!isNumber(e) || (e.kind == Element::Count && rows == 1))
                continue;
            if (box.text.contains(ellipsis) || box.text.count(QLatin1Char('9')) < nines(e))
                faults << where + QStringLiteral("%1 at x=%2: the number is cut to \"%3\"").arg(name(e)).arg(e.rect.x()).arg(box.text);
            ++drawnNumbers[box.text];
        }
        // What the painter is handed: each run of text inside the box it belongs to.
        TextRecorder recorder;
        QPainter painter(&recorder);
        doc->paintPage(painter, page);
        painter.end();
        for (const TextRecorder::Run &run : recorder.runs) {
            const DrawnBox *owner = nullptr;
            for (const DrawnBox &box : boxes)
                if (box.rect.contains(run.rect.center()) && (box.element->rich || box.text.contains(run.text.trimmed())))
                    owner = &box;
            if (!owner)
                faults << where + QStringLiteral("\"%1\" is drawn at x=%2 outside the box it belongs to").arg(run.text).arg(run.rect.x());
            else if (!owner->element->rich
                     && (run.rect.left() < owner->rect.left() - 0.5 || run.rect.right() > owner->rect.right() + 0.5))
                faults << where + QStringLiteral("%1 at x=%2: \"%3\" is drawn from %4 to %5, past its box")
                                      .arg(name(*owner->element)).arg(owner->element->rect.x()).arg(run.text)
                                      .arg(run.rect.left()).arg(run.rect.right());
        }
    }
    // The pages as printed.
    QString problem;
    const QList<QList<PrintedWord>> printed = printedPages(*doc, looked, &problem);
    if (!problem.isEmpty())
        faults << problem;
    else if (printed.size() != looked.size())
        faults << QStringLiteral("the PDF holds %1 pages of the %2 printed").arg(printed.size()).arg(looked.size());
    else
        for (int k = 0; k < looked.size(); ++k)
            checkPrinted(drawn.value(looked[k]), printed[k], isNumber, name,
                         QStringLiteral("printed page %1: ").arg(looked[k] + 1), &faults);
    // The PDF of a short report: every number whole in its text.
    if (rows == 1) {
        problem.clear();
        const QString text = pdfText(*doc, &problem);
        if (!problem.isEmpty())
            faults << problem;
        for (auto it = drawnNumbers.cbegin(); problem.isEmpty() && it != drawnNumbers.cend(); ++it)
            if (text.count(it.key()) < it.value())
                faults << QStringLiteral("PDF: \"%1\" is printed %2 times of %3").arg(it.key()).arg(text.count(it.key())).arg(it.value());
        if (text.contains(QRegularExpression(QStringLiteral("\\d[.,]?") + ellipsis)))
            faults << QStringLiteral("PDF: a number is cut");
    }
    faults.removeDuplicates();
    return faults;
}

}
