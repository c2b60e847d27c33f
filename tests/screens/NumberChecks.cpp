#include "LayoutChecks.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>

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

QString pdfText(const ReportDocument &doc, QString *problem)
{
    QTemporaryFile file;
    EngineError error;
    if (!file.open() || !doc.exportTo(Format::Pdf, file, error)) {
        *problem = QStringLiteral("the PDF could not be written: ") + error.description;
        return QString();
    }
    file.close();
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {file.fileName(), QStringLiteral("-")});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        *problem = QStringLiteral("the PDF could not be read back: ") + QString::fromUtf8(reader.readAllStandardError());
        return QString();
    }
    return QString::fromUtf8(reader.readAllStandardOutput());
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
    for (const int page : looked) {
        const QString where = QStringLiteral("page %1: ").arg(page + 1);
        const QList<DrawnBox> boxes = doc->pageBoxes(page);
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
    // The PDF of a short report: every number whole in its text.
    if (rows == 1) {
        QString problem;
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
