/*
 * Turns a layout and a set of rows into pages of placed texts and paints them with a QPainter.
 * Creation binds field names to column numbers; the rest is done on demand: flowStep appends bands
 * to m_flow, placeBands deals them onto pages, and pageBoxes works out the texts and places that
 * paintPage draws. The flow depends on the rows and not on the paper, so a change of paper or
 * orientation discards the pages and keeps the flow. Const methods move this mutable state forward
 * too, so a mere question such as pageCount can read rows and lay out the whole report.
 */
#include "platform/reportengine/ReportDocument.h"

#include "platform/reportengine/Printers.h"
#include "platform/types/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>

namespace reportengine {

namespace {

std::function<QString(const QDate &)> &dateStyle()
{
    static std::function<QString(const QDate &)> style;
    return style;
}

// A null value gives an empty text before the format is looked at, so a missing amount prints as
// nothing rather than as zero. Currency and Amount take the raw integer that Currency::fromRaw
// expects, not a decimal number.
QString formatValue(const QVariant &v, const ValueFormat &f)
{
    if (!v.isValid() || v.isNull())
        return QString();
    const QLocale locale;
    switch (f.kind) {
    case ValueFormat::Text:
        return v.toString();
    case ValueFormat::Currency:
        return Currency::fromRaw(v.toLongLong()).toCurrencyString(locale);
    case ValueFormat::Amount:
        return Currency::fromRaw(v.toLongLong()).toString(2, locale, true);
    case ValueFormat::Number:
        return locale.toString(v.toDouble(), 'f', f.places);
    case ValueFormat::Integer:
        return locale.toString(v.toLongLong());
    case ValueFormat::Date: {
        QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        // A text with a time after its date may not convert as it stands, so its first ten
        // characters are tried alone: "2024-03-05 10:15" is read as "2024-03-05".
        if (!d.isValid() && v.typeId() == QMetaType::QString)
            d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        // The system's empty date and anything before 1900 show nothing.
        if (!d.isValid() || d < QDate(1900, 1, 1))
            return QString();
        return f.pattern.isEmpty() ? dateText(d) : d.toString(f.pattern);
    }
    }
    return v.toString();
}

// What measuring a font's text takes, made once for each font: its metrics and the advance
// of each Latin-1 character, so that most texts are known to fit by adding advances up, and
// the widths of the texts shaped so far, as a report's amounts repeat row after row.
class FontMeasure
{
public:
    explicit FontMeasure(const QFont &font) : m_metrics(font), m_kerning(0.1 * m_metrics.height())
    {
        for (int c = 0; c < 256; ++c)
            m_advance[c] = m_metrics.horizontalAdvance(QString(QChar(c)));
    }
    double space() const { return m_advance[' ']; }
    double lineHeight() const { return m_metrics.height(); }
    double width(const QString &text) const
    {
        auto it = m_widths.constFind(text);
        if (it != m_widths.constEnd())
            return *it;
        // The whole store is dropped at 4096 texts rather than pruned: that bounds the memory
        // where texts seldom repeat, and a dropped text is simply measured again.
        if (m_widths.size() >= 4096)
            m_widths.clear();
        return *m_widths.insert(text, m_metrics.horizontalAdvance(text));
    }
    // Whether the text fits the width: surely where its characters' advances, with room for
    // kerning to draw each pair apart, fit it; else as shaped.
    bool fits(const QString &text, double width) const
    {
        // Starting one kerning step below zero leaves room between the letters only. With a line
        // height of 12 the step is 1.2, so three letters of 6 come to 18 + 2.4 = 20.4: a box of 21
        // passes at once, while one of 19 still has the text shaped before it is refused.
        double sum = -m_kerning;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            // The table has no advance for characters past Latin-1, and control characters and the
            // soft hyphen may not draw as their entries say, so such a text is shaped at once.
            if (u > 255 || u == 0xAD || u < 32)
                return this->width(text) <= width;
            sum += m_advance[u] + m_kerning;
        }
        return sum <= width || this->width(text) <= width;
    }

private:
    QFontMetricsF m_metrics;
    double m_kerning;   // far more than a kerning pair moves its letters apart
    double m_advance[256];
    mutable QHash<QString, double> m_widths;
};

// Each thread has its own measures, so the width store that const calls write to needs no lock.
// The entries are held by pointer because the hash may move its contents when it grows, and
// keepNeighboursApart still uses one font's measure after asking for another's.
const FontMeasure &measureOf(const QFont &font)
{
    // Kept to the end: fonts must not be let go after the application that made them.
    thread_local auto *measures = new QHash<QFont, std::shared_ptr<const FontMeasure>>;
    auto it = measures->constFind(font);
    if (it == measures->constEnd())
        it = measures->insert(font, std::make_shared<const FontMeasure>(font));
    return **it;
}

// Each box keeps free, at a side where a box on its line lies closer than the width of a
// space, its half of what is missing: the texts of neighbours never run together, however
// full their boxes.
void keepNeighboursApart(Band &band)
{
    QList<Element> &elements = band.elements;
    for (int i = 0; i < elements.size(); ++i) {
        for (int j = i + 1; j < elements.size(); ++j) {
            Element *left = &elements[i], *right = &elements[j];
            if (left->kind == Element::Line || right->kind == Element::Line || left->rich || right->rich)
                continue;
            const FontMeasure &a = measureOf(left->font), &b = measureOf(right->font);
            // On one line: their texts, each centred in its box's height, share some height.
            if (qAbs(left->rect.center().y() - right->rect.center().y()) >= (a.lineHeight() + b.lineHeight()) / 2)
                continue;
            // Elements may stand in the layout in any order, so a pair found the wrong way round
            // is swapped. Boxes that overlap by up to half a point still count as side by side.
            if (right->rect.right() <= left->rect.left() + 0.5)
                std::swap(left, right);
            else if (left->rect.right() > right->rect.left() + 0.5)
                continue;   // boxes over each other are never shown together
            // With spaces 3 points wide and boxes 1 point apart, 2 are missing and each side gives
            // 1. The gap is taken from rect, not textRect, so room already given does not count;
            // qMax below keeps the largest need where a box has several neighbours on a side.
            const double missing = qMax(a.space(), b.space()) - (right->rect.left() - left->rect.right());
            if (missing <= 0)
                continue;
            left->padRight = qMax(left->padRight, missing / 2);
            right->padLeft = qMax(right->padLeft, missing / 2);
        }
    }
}

// Two nulls count as the same group, while a null beside a value, even an empty text or zero,
// begins a new one.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

}

// The style is shared by all documents and applies to dates without a pattern of their own. An
// empty function brings back the fallback in dateText.
void setDateText(std::function<QString(const QDate &)> text)
{
    dateStyle() = std::move(text);
}

QString dateText(const QDate &date)
{
    const auto &style = dateStyle();
    return style ? style(date) : date.toString(QStringLiteral("MM/dd/yyyy"));
}

// Decides whether a text that overflows is shrunk or cut. "($1,234.50)", "-5%" and "01/31/2024"
// pass; "12-B" and "2024-01-31" do not, as a dash is accepted only ahead of the digits.
bool readsAsNumber(const QString &text)
{
    // Digits with their group and decimal marks, a sign, brackets or a currency sign about them.
    static const QRegularExpression number(
        QStringLiteral("^\\(?[-+]?\\p{Sc}?[-+]?\\d[\\d.,'/\\s\\x{00A0}\\x{202F}]*\\p{Sc}?\\)?%?$"));
    const QString t = text.trimmed();
    return !t.isEmpty() && number.match(t).hasMatch();
}

// The factor that brings the text down to the width: an advance of 120 in a width of 90 gives
// 0.75. A text that fits is never enlarged, and a negative width gives 0.
double fitScale(const QString &text, const QFont &font, double width)
{
    const FontMeasure &measure = measureOf(font);
    if (measure.fits(text, width))
        return 1.0;
    const double advance = measure.width(text);
    return advance > width && advance > 0 ? qMax(0.0, width) / advance : 1.0;
}

QString fittedText(const QString &text, const QFont &font, double width)
{
    if (measureOf(font).fits(text, width))
        return text;
    const QFontMetricsF metrics(font);
    // The longest start of the text that fits with the ellipsis after it.
    const QString ellipsis(QChar(0x2026));
    // The search keeps two bounds: fits is a length known to fit, or 0, and over one taken not to,
    // at first the full text that was just refused. Where 6 of 10 characters fit, it tries 5, 7
    // and 6, then stops with the bounds one apart.
    int fits = 0, over = int(text.size());
    while (over - fits > 1) {
        const int mid = (fits + over) / 2;
        if (metrics.horizontalAdvance(text.left(mid).trimmed() + ellipsis) <= width)
            fits = mid;
        else
            over = mid;
    }
    // Not one character fits beside the ellipsis, so the ellipsis stands alone, or nothing at all
    // where even that is too wide.
    if (fits == 0)
        return metrics.horizontalAdvance(ellipsis) <= width ? ellipsis : QString();
    return text.left(fits).trimmed() + ellipsis;
}

// Cuts the head and keeps the tail from the last keepAfter on. With " - " as the mark, "Maple
// Court - Unit 12" may become "Maple… - Unit 12". A mark that is absent or opens the text leaves
// no head to give up, so the plain cut applies.
QString fittedText(const QString &text, const QFont &font, double width, const QString &keepAfter)
{
    const int at = keepAfter.isEmpty() ? -1 : int(text.lastIndexOf(keepAfter));
    if (at <= 0)
        return fittedText(text, font, width);
    if (measureOf(font).fits(text, width))
        return text;
    const QFontMetricsF metrics(font);
    const QString tail = text.mid(at);
    const double room = width - metrics.horizontalAdvance(tail);
    const QString head = room > 0 ? fittedText(text.left(at), font, room) : QString();
    // A head reduced to its ellipsis tells nothing, so it is dropped with the mark, and the whole
    // width goes to what follows: "Unit 12". That part is itself cut if it is still too long.
    if (head.isEmpty() || head == QString(QChar(0x2026)))
        return fittedText(text.mid(at + keepAfter.size()).trimmed(), font, width);
    return head + tail;
}

std::shared_ptr<ReportDocument> ReportDocument::open(const QString &layoutPath, const data::Recordset &data,
                                                     EngineError &error)
{
    auto layout = Layout::load(layoutPath, error);
    if (!layout)
        return nullptr;
    return create(std::move(layout), data, error);
}

// The row maker counts its own calls and so yields the rows strictly in order, one a call.
// makeRows relies on this: a row can be neither skipped nor asked for twice.
std::shared_ptr<ReportDocument> ReportDocument::create(std::shared_ptr<Layout> layout, const data::Recordset &data,
                                                       EngineError &error, FixedValues fixed)
{
    // The rows are shared with the caller's set, not copied: each is handed over when read.
    RowMaker next = [data, row = 0]() mutable { return data.rowValues(row++); };
    return create(std::move(layout), data.fieldNames(), data.recordCount(), std::move(next), error, std::move(fixed));
}

// The order matters: bind needs the fields and the fixed values, and resetPages needs the paper,
// the orientation and the bound layout. A failed bind gives null with the error filled in, so a
// caller never holds a half-bound document.
std::shared_ptr<ReportDocument> ReportDocument::create(std::shared_ptr<Layout> layout, const QStringList &fields,
                                                       int rows, RowMaker next, EngineError &error, FixedValues fixed)
{
    std::shared_ptr<ReportDocument> doc(new ReportDocument);
    doc->m_layout = std::move(layout);
    doc->m_landscape = doc->m_layout->landscape;
    // The paper of the printer current when the report is made; printing sets its own.
    doc->m_paper = Printers::paper();
    doc->m_fields = fields;
    doc->m_rows = qMax(0, rows);
    doc->m_next = doc->m_rows > 0 ? std::move(next) : RowMaker();
    doc->m_made.reserve(doc->m_rows);
    doc->m_fixed = std::move(fixed);
    if (!doc->bind(error))
        return nullptr;
    doc->resetPages();
    return doc;
}

bool ReportDocument::bind(EngineError &error)
{
    // Resolve every field name once, so a row costs no lookups by name.
    const int own = int(m_fields.size());
    // Fixed values are numbered on from the dataset's columns: with 5 fields, the second fixed
    // value is column 6, which cell turns back into index 1. They are asked only after the
    // dataset, so a field of the same name hides a fixed value.
    const auto fixedColumn = [&](const QString &field) {
        for (int i = 0; i < m_fixed.size(); ++i)
            if (m_fixed.at(i).first.compare(field, Qt::CaseInsensitive) == 0)
                return own + i;
        return -1;
    };
    const auto columnOf = [&](const QString &field) {
        int column = -1;
        // The loop runs to the end on purpose of its result: where several names differ only in
        // case or not at all, the last one wins.
        for (int i = 0; i < own; ++i)
            if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
                column = i;
        return column < 0 ? fixedColumn(field) : column;
    };
    auto condition = [&](Condition &c) {
        if (!c.present())
            return true;
        c.column = columnOf(c.field);
        if (c.column < 0)
            return error.set(FieldNotInData,
                             QStringLiteral("The report layout shows a part by the field \"%1\", which the data does not hold.")
                                 .arg(c.field));
        return true;
    };
    auto resolve = [&](Band &band) {
        if (!condition(band.showWhen))
            return false;
        keepNeighboursApart(band);
        for (Element &e : band.elements) {
            if (!condition(e.showWhen))
                return false;
            if (e.field.isEmpty())
                continue;
            // An element first takes the field spelled exactly like its name, the first of them if
            // there are several, and only then goes by columnOf, which ignores case and also knows
            // the fixed values.
            e.column = int(m_fields.indexOf(e.field, 0));
            if (e.column < 0)
                e.column = columnOf(e.field);
            if (e.column < 0)
                return error.set(FieldNotInData,
                                 QStringLiteral("The report layout names the field \"%1\", which the data does not hold.")
                                     .arg(e.field));
        }
        return true;
    };
    auto resolveSection = [&](Section &s) {
        if (!resolve(s.title) || !resolve(s.detail) || !resolve(s.summary))
            return false;
        for (Group &g : s.groups) {
            g.column = columnOf(g.field);
            if (g.column < 0)
                return error.set(FieldNotInData,
                                 QStringLiteral("The report layout groups by the field \"%1\", which the data does not hold.")
                                     .arg(g.field));
            g.newPageColumn = g.newPageField.isEmpty() ? -1 : columnOf(g.newPageField);
            if (!g.newPageField.isEmpty() && g.newPageColumn < 0)
                return error.set(FieldNotInData,
                                 QStringLiteral("The report layout breaks pages on the field \"%1\", which the data does not hold.")
                                     .arg(g.newPageField));
            if (!resolve(g.header) || !resolve(g.footer))
                return false;
        }
        return true;
    };
    // The layout is the document's own copy: binding writes column numbers into it.
    m_layout = std::make_shared<Layout>(*m_layout);
    // Bands are bound whether present or not, so an unknown field name fails here, at creation,
    // and not on some later page. Band instances in m_flow point into this copy of the layout, so
    // it must not be replaced once the flow has begun.
    if (!resolve(m_layout->pageHeader) || !resolve(m_layout->pageFooter) || !resolveSection(m_layout->main))
        return false;
    for (Section &s : m_layout->subreports)
        if (!resolveSection(s))
            return false;
    return true;
}

// Bands of an empty dataset carry row -1 and get an invalid value here, for fixed values as well,
// so their fields print as nothing. Asking for a row makes all rows up to it, since they can only
// be made in order.
QVariant ReportDocument::cell(int row, int column) const
{
    if (row < 0 || row >= m_rows || column < 0)
        return QVariant();
    if (row >= m_made.size())
        makeRows(row + 1);
    const int own = int(m_fields.size());
    return column < own ? m_made.at(row).value(column) : m_fixed.value(column - own).second;
}

// Builds the full set once, which makes every row still outstanding. It holds the dataset's own
// fields without the fixed values.
const data::Recordset &ReportDocument::rows() const
{
    if (!m_whole) {
        makeRows(m_rows);
        m_whole = std::make_unique<data::Recordset>(m_fields, QList<QMetaType>(), m_made);
    }
    return *m_whole;
}

void ReportDocument::makeRows(int count) const
{
    count = qMin(count, m_rows);
    // Once all rows are made this loop no longer runs, so the maker emptied below is not called
    // again.
    while (m_made.size() < count)
        m_made.append(m_next());
    // What made the rows (a whole result set, perhaps) is let go with the last of them.
    if (m_made.size() == m_rows)
        m_next = RowMaker();
}

// Compares as text and exactly, case included. A null or missing cell reads as empty text: with no
// rows, "Status=Open" hides its part and "Status!=Open" shows it.
bool ReportDocument::holds(const Condition &condition, int row) const
{
    if (!condition.present())
        return true;
    return (cell(row, condition.column).toString() == condition.value) != condition.negate;
}

bool ReportDocument::shows(const Element &element, const BandInstance &instance) const
{
    return holds(element.showWhen, instance.row);
}

// Index 0 is the main report and index k the subreport k - 1. The index is not checked here;
// flowStep sets done once it has passed the last subreport.
const Section &ReportDocument::section(int index) const
{
    return index == 0 ? m_layout->main : m_layout->subreports[index - 1];
}

// Does one step of a section: the title at step 0, one row at each of steps 1 to n, then the
// closing footers and the summary. With one group and rows A, A, B the bands come as title, header
// A, detail, detail, footer A, header B, detail, footer B, summary. Footer A covers rows 0 up to
// but not including 2.
void ReportDocument::flowStep() const
{
    FlowState &at = m_flowAt;
    if (at.done)
        return;
    const int s = at.section;
    const Section &section = this->section(s);
    const int n = m_rows;
    const int levels = section.groups.size();
    // A band left out adds nothing, yet the index of the last band is still returned, so a caller
    // who needs the index must check that m_flow grew. A pending page break is used up only by a
    // band that is added; otherwise it waits for the next one.
    auto add = [&](const Band &band, int row, int first, int last) {
        if (band.present && holds(band.showWhen, row)) {
            m_flow.append({&band, s, row, first, last, at.breakNext});
            at.breakNext = false;
        }
        return m_flow.size() - 1;
    };
    // The groups from the level on end before the row: their headers learn their last row.
    auto close = [&](int level, int end) {
        // Inner groups end before the groups around them, so the footers go from the innermost
        // level outwards. Each footer shows the last row of its group, end - 1.
        for (int l = levels - 1; l >= level; --l) {
            if (at.headers[l] >= 0)
                m_flow[at.headers[l]].last = end;
            at.headers[l] = -1;
            add(section.groups[l].footer, end - 1, at.starts[l], end);
        }
    };
    if (at.step == 0) {
        at.starts = QVector<int>(levels, 0);
        at.headers = QVector<int>(levels, -1);
        at.breakNext = false;
        add(section.title, n > 0 ? 0 : -1, 0, n);
    } else if (at.step <= n) {
        const int r = at.step - 1;
        // The outermost level whose value changed; levels means none did. That level and all
        // inside it start anew, even where an inner value stays the same: unit 1 of the next
        // building is another group. Row 0 opens every level.
        int changed = r == 0 ? 0 : levels;
        for (int l = 0; r > 0 && l < levels; ++l) {
            if (!sameValue(cell(r, section.groups[l].column), cell(r - 1, section.groups[l].column))) {
                changed = l;
                break;
            }
        }
        if (r > 0 && changed < levels)
            close(changed, r);
        for (int l = changed; l < levels; ++l) {
            const Group &g = section.groups[l];
            if (r > 0 && g.newPageColumn >= 0 && cell(r, g.newPageColumn).toString() == g.newPageValue)
                at.breakNext = true;
            at.starts[l] = r;
            // A header left out is noted as -1, so that close does not write its last row into
            // some other band. The end given to a shown header is provisionally n, until close
            // sets the true one.
            const int before = m_flow.size();
            const int added = add(section.groups[l].header, r, r, n);
            at.headers[l] = m_flow.size() > before ? added : -1;
        }
        add(section.detail, r, r, r + 1);
    } else {
        if (n > 0)
            close(0, n);
        add(section.summary, n > 0 ? n - 1 : -1, 0, n);
        // The step of -1 becomes 0 with the increment below, so the next call opens the next
        // section with its title. Starts and headers are sized anew there, as each section has its
        // own groups.
        at = FlowState{s + 1, -1, {}, {}, false, s + 1 > m_layout->subreports.size()};
    }
    ++at.step;
}

const QVector<BandInstance> &ReportDocument::flow() const
{
    while (!m_flowAt.done)
        flowStep();
    return m_flow;
}

void ReportDocument::setLandscape(bool landscape)
{
    m_landscape = landscape;
    resetPages();
}

QPageSize ReportDocument::paper() const
{
    if (!m_paper.isValid())
        m_paper = Printers::paper();
    return m_paper;
}

// An equivalent size leaves the pages alone, as laying them out again would give the same breaks.
// An invalid size becomes Letter.
void ReportDocument::setPaper(const QPageSize &paper) const
{
    const QPageSize size = paper.isValid() ? paper : QPageSize(QPageSize::Letter);
    if (m_paper.isValid() && size.isEquivalentTo(m_paper))
        return;
    m_paper = size;
    resetPages();
}

QSizeF ReportDocument::pageSize() const
{
    const QSizeF size = paper().size(QPageSize::Point);
    return m_landscape ? size.transposed() : size;
}

// The width is that of Letter whatever the paper, since element positions are fixed in the layout:
// 612 - 2 * 36 = 540 points upright with the default margin.
double ReportDocument::printWidth() const
{
    const QSizeF letter = QPageSize(QPageSize::Letter).size(QPageSize::Point);
    return (m_landscape ? letter.height() : letter.width()) - 2 * m_layout->margin;
}

// Centres the Letter-wide content on the actual paper. On Letter this equals the margin; on a
// paper 595 points wide it is (595 - 540) / 2 = 27.5.
double ReportDocument::leftEdge() const
{
    return (pageSize().width() - printWidth()) / 2;
}

void ReportDocument::resetPages() const
{
    m_pageAt = PageState();
    // The height left for bands on each page: Letter upright with margins of 36, a header of 40
    // and a footer of 20 leaves 792 - 72 - 60 = 660. The first page exists from the start, even
    // for an empty flow.
    m_pageAt.body = pageSize().height() - 2 * m_layout->margin
        - (m_layout->pageHeader.present ? m_layout->pageHeader.height : 0)
        - (m_layout->pageFooter.present ? m_layout->pageFooter.height : 0);
    m_pageStarts = {0};
    m_pageRepeats = {{}};
}

// Takes up the bands added since the last call and fills pages in order. A group's bands are
// recognised by their address in the layout, and open holds for each level the flow index of the
// header whose group is running, or -1.
void ReportDocument::placeBands() const
{
    PageState &at = m_pageAt;
    auto levelOf = [&](const BandInstance &b, bool *header) {
        const Section &s = section(b.section);
        for (int l = 0; l < s.groups.size(); ++l) {
            if (b.band == &s.groups[l].header || b.band == &s.groups[l].footer) {
                *header = b.band == &s.groups[l].header;
                return l;
            }
        }
        return -1;
    };
    for (; at.placed < m_flow.size(); ++at.placed) {
        const int i = at.placed;
        const BandInstance &b = m_flow[i];
        if (b.section != at.section) {
            at.section = b.section;
            at.open = QVector<int>(section(at.section).groups.size(), -1);
        }
        bool header = false;
        const int level = levelOf(b, &header);
        if (header) {
            at.open[level] = i;
            for (int l = level + 1; l < at.open.size(); ++l)
                at.open[l] = -1;
        }
        const double h = b.height();
        // With 660 points of body and 650 used, a band of 20 begins a new page. A page with
        // nothing on it takes any band, so one taller than the body still gets placed, and a break
        // asked for at the very start makes no blank page.
        if (at.used > 0 && (at.used + h > at.body || b.newPage)) {
            m_pageStarts.append(i);
            at.used = 0;
            // Captions of the groups the page continues come first on it.
            QVector<int> repeats;
            // The band that opens the page is passed over, as it would otherwise be drawn twice.
            // The repeated headers use up body height like any other band.
            for (int l = 0; l < at.open.size(); ++l)
                if (at.open[l] >= 0 && at.open[l] != i && m_flow[at.open[l]].band->repeat) {
                    repeats.append(at.open[l]);
                    at.used += m_flow[at.open[l]].height();
                }
            m_pageRepeats.append(repeats);
        }
        at.used += h;
        // The footer ends its group only after it has been placed: if it falls onto a new page
        // itself, the header is still repeated above it.
        if (level >= 0 && !header)
            at.open[level] = -1;
    }
}

void ReportDocument::layOutStep() const
{
    flowStep();
    placeBands();
}

// Both halves must be finished: after resetPages the flow may be complete while its bands still
// wait to be placed.
bool ReportDocument::laidOut() const
{
    return m_flowAt.done && m_pageAt.placed == m_flow.size();
}

bool ReportDocument::pageFinal(int page) const
{
    if (page < 0 || page >= m_pageStarts.size())
        return false;
    if (laidOut())
        return true;
    // A page is done when the next one has begun and no total on it still waits for rows:
    // the header of a group that is still open shows its sums only once the group ends.
    if (page + 1 >= m_pageStarts.size())
        return false;
    const int from = m_pageStarts[page], to = m_pageStarts[page + 1];
    // A header matters if it stands on this page or is repeated on it. Totals in the title need no
    // such wait: their range is all rows from the start, and aggregate fetches the rows it lacks.
    for (const int header : m_flowAt.headers) {
        if (header < 0 || ((header < from || header >= to) && !m_pageRepeats[page].contains(header)))
            continue;
        for (const Element &e : m_flow[header].band->elements)
            if (e.kind == Element::Sum || e.kind == Element::Count)
                return false;
    }
    return true;
}

int ReportDocument::pagesLaidOut() const
{
    if (laidOut())
        return m_pageStarts.size();
    int pages = 0;
    while (pageFinal(pages))
        ++pages;
    return pages;
}

// A page past the end lays out the whole report and then stops, so the caller must still check
// that the page exists.
void ReportDocument::layOutThrough(int page) const
{
    if (page < 0)
        return;
    while (!laidOut() && !pageFinal(page))
        layOutStep();
}

// Work resumes where the last call left off, so it can be called again and again until it returns
// true. Even a time of 0 does one batch.
bool ReportDocument::layOutFor(int milliseconds) const
{
    QElapsedTimer clock;
    clock.start();
    // Some rows each turn, however short; the clock is read every few rows, as reading it costs
    // more than a row does.
    do {
        for (int i = 0; i < 32 && !laidOut(); ++i)
            layOutStep();
    } while (!laidOut() && clock.nsecsElapsed() < qint64(milliseconds) * 1000000);
    return laidOut();
}

int ReportDocument::pageCount() const
{
    while (!laidOut())
        layOutStep();
    return m_pageStarts.size();
}

QVariant ReportDocument::aggregate(const Element &element, const BandInstance &instance) const
{
    if (element.kind == Element::Count)
        return qMax(0, instance.last - instance.first);
    // The key is the row range and column, so a group's header and footer share one sum. A header
    // summed while its group was open has another range and gets its own entry.
    const QString full = QStringLiteral("%1:%2:%3").arg(instance.first).arg(instance.last).arg(element.column);
    auto it = m_sums.constFind(full);
    if (it != m_sums.constEnd())
        return *it;
    qint64 whole = 0;
    double real = 0;
    bool isReal = false;
    for (int r = instance.first; r < instance.last; ++r) {
        const QVariant v = cell(r, element.column);
        if (v.isNull())
            continue;
        const int t = v.typeId();
        // Texts are summed by their numeric value along with floating-point cells. Integers are
        // kept apart in whole, so large raw amounts do not lose digits in a double.
        if (t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::QString) {
            isReal = true;
            real += v.toDouble();
        } else
            whole += v.toLongLong();
    }
    // Currency and Amount go back to an integer because formatValue reads them as raw values.
    // Other formats keep the fraction if some cell had one to give.
    QVariant result = isReal && element.format.kind != ValueFormat::Currency
            && element.format.kind != ValueFormat::Amount
        ? QVariant(real + double(whole)) : QVariant(whole + qint64(real));
    m_sums.insert(full, result);
    return result;
}

QVariant ReportDocument::value(const Element &element, const BandInstance &instance) const
{
    switch (element.kind) {
    case Element::Field:
        return cell(instance.row, element.column);
    case Element::Sum:
    case Element::Count:
        return aggregate(element, instance);
    default:
        return QVariant();
    }
}

QString ReportDocument::text(const Element &element, const BandInstance &instance, int page) const
{
    return textOf(element, instance, page, false);
}

// With counting set, a page total that is not yet known reads as an ellipsis. Without it, any
// PageNumber element has the whole report laid out, even if its text holds no "%2". Drawing sets
// it, so m_flow does not grow while band instances in it are being read.
QString ReportDocument::textOf(const Element &element, const BandInstance &instance, int page, bool counting) const
{
    switch (element.kind) {
    case Element::Label:
        return element.text;
    case Element::Field:
    case Element::Sum:
        return formatValue(value(element, instance), element.format);
    case Element::Count:
        return QLocale().toString(aggregate(element, instance).toLongLong());
    case Element::PageNumber:
        return QString(element.text).replace(QLatin1String("%1"), QString::number(page + 1))
            .replace(QLatin1String("%2"), counting && !laidOut() ? QString(QChar(0x2026)) : QString::number(pageCount()));
    case Element::PrintDate:
        return element.format.pattern.isEmpty() ? dateText(QDate::currentDate())
                                                : QDate::currentDate().toString(element.format.pattern);
    case Element::Line:
        break;
    }
    return QString();
}

QString ReportDocument::shownText(const Element &element, const BandInstance &instance, int page) const
{
    return shownTextOf(element, instance, page, false);
}

// A number comes back uncut, with whole set, and the caller must shrink it: "1,234,567" cut to
// "1,234…" would read as another amount. Rich text is returned as it is, because cutting could
// split its markup.
QString ReportDocument::shownTextOf(const Element &element, const BandInstance &instance, int page, bool counting,
                                    bool *whole) const
{
    if (whole)
        *whole = false;
    if (element.kind == Element::Line || !shows(element, instance))
        return QString();
    const QString full = textOf(element, instance, page, counting);
    if (element.rich)
        return full;
    if (showsNumber(element, full)) {
        if (whole)
            *whole = true;
        return full;
    }
    return fittedText(full, element.font, element.textRect().width(), element.keepAfter);
}

// Sums, counts and fields with a number format count as numbers without a look at the text.
// Labels, plain text and dates are judged by how they read.
bool ReportDocument::showsNumber(const Element &element, const QString &text) const
{
    switch (element.kind) {
    case Element::Sum:
    case Element::Count:
        return true;
    case Element::Field:
        if (element.format.kind != ValueFormat::Text && element.format.kind != ValueFormat::Date)
            return true;
        break;
    default:
        break;
    }
    return readsAsNumber(text);
}

// Moves each element from its band's coordinates to the page's. The boxes hold pointers to
// elements of the layout, so they must not outlive the document.
void ReportDocument::boxesOf(const BandInstance &instance, double top, int page, QList<DrawnBox> *boxes) const
{
    const double left = leftEdge();
    for (const Element &e : instance.band->elements) {
        if (!shows(e, instance))
            continue;
        if (e.kind == Element::Line) {
            boxes->append({&e, e.rect.translated(left, top), QString(), 1});
            continue;
        }
        const QRectF r = e.textRect().translated(left, top);
        bool whole = false;
        const QString shown = shownTextOf(e, instance, page, true, &whole);
        if (shown.isEmpty())
            continue;
        // Free text is cut to its box already: only a number may need its font shrunk.
        boxes->append({&e, r, shown, whole ? fitScale(shown, e.font, r.width()) : 1.0});
    }
}

QList<DrawnBox> ReportDocument::pageBoxes(int page) const
{
    QList<DrawnBox> boxes;
    layOutThrough(page);
    if (page < 0 || !pageFinal(page))
        return boxes;
    const int from = m_pageStarts[page];
    const int to = page + 1 < m_pageStarts.size() ? m_pageStarts[page + 1] : m_flow.size();
    const int firstRow = from < m_flow.size() ? m_flow[from].row : -1;
    double y = m_layout->margin;
    // The report's title opens the first page, above the page header.
    int i = from;
    // placeBands has already counted the title in the body, and the header's height is set aside
    // on every page, so swapping the two does not change what fits.
    if (page == 0 && i < to && m_flow[i].band == &m_layout->main.title) {
        boxesOf(m_flow[i], y, page, &boxes);
        y += m_flow[i].height();
        ++i;
    }
    if (m_layout->pageHeader.present) {
        // The header takes its fields from the first band on the page and the footer from the
        // last, but the range is all rows, so a sum in either totals the whole dataset and not the
        // page.
        boxesOf({&m_layout->pageHeader, 0, firstRow, 0, m_rows}, y, page, &boxes);
        y += m_layout->pageHeader.height;
    }
    for (int repeated : m_pageRepeats.value(page)) {
        boxesOf(m_flow[repeated], y, page, &boxes);
        y += m_flow[repeated].height();
    }
    for (; i < to; ++i) {
        boxesOf(m_flow[i], y, page, &boxes);
        y += m_flow[i].height();
    }
    if (m_layout->pageFooter.present) {
        // The footer hangs from the bottom margin rather than following the last band, so it stays
        // in place on a short page.
        const double at = pageSize().height() - m_layout->margin - m_layout->pageFooter.height;
        const int lastRow = to > from ? m_flow[to - 1].row : firstRow;
        boxesOf({&m_layout->pageFooter, 0, lastRow, 0, m_rows}, at, page, &boxes);
    }
    return boxes;
}

// Expects a painter whose unit is the point and whose origin is the paper's corner, as print sets
// it up. A page that does not exist yields no boxes and paints nothing.
void ReportDocument::paintPage(QPainter &painter, int page) const
{
    for (const DrawnBox &box : pageBoxes(page)) {
        const Element &e = *box.element;
        const QRectF &r = box.rect;
        if (e.kind == Element::Line) {
            painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
            continue;
        }
        if (painter.font() != e.font)
            painter.setFont(e.font);
        if (e.rich) {
            QTextDocument doc;
            doc.setDefaultFont(e.font);
            doc.setDocumentMargin(0);
            doc.setTextWidth(r.width());
            doc.setHtml(box.text);
            // Saving and restoring keeps the shift to this box from carrying over to the next one.
            painter.save();
            painter.translate(r.topLeft());
            doc.drawContents(&painter, QRectF(QPointF(0, 0), r.size()));
            painter.restore();
        } else if (box.scale < 1) {
            // A number wider than its box: the whole of it in a smaller font, centred on the
            // box's line as the box's own font would be.
            painter.save();
            painter.translate(r.topLeft());
            painter.scale(box.scale, box.scale);
            // The box is divided by the scale so that it has its true size once scaled: 90 wide at
            // 0.75 becomes 120 here, just the text's own advance, and alignment still works
            // against the real edges.
            painter.drawText(QRectF(0, 0, r.width() / box.scale, r.height() / box.scale),
                             e.align | Qt::TextSingleLine, box.text);
            painter.restore();
        } else
            painter.drawText(r, e.align | Qt::TextSingleLine, box.text);
    }
}

bool ReportDocument::print(QPrinter &printer, EngineError &error) const
{
    // The margins are part of the layout, so coordinates must start at the paper's edge and not at
    // the printable area. Paper and orientation are set before the painter begins, and before
    // pageCount, as the page breaks depend on them.
    printer.setFullPage(true);
    // The printer's own paper; Letter only where it names none.
    setPaper(printer.pageLayout().pageSize());
    printer.setPageSize(paper());
    printer.setPageOrientation(m_landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!m_layout->name.isEmpty())
        printer.setDocName(m_layout->name);
    QPainter painter;
    if (!painter.begin(&printer))
        return error.set(OutputFailed, QStringLiteral("The printer could not be started."));
    // Layout units are points, 72 to the inch: at 600 dots an inch each point becomes 8.33 dots.
    const double scale = printer.resolution() / 72.0;
    painter.scale(scale, scale);
    // The pages the printer dialog asked for, or all of them.
    int first = 0, last = pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        // The dialog counts from 1, the pages here from 0. Of 10 pages, 3 to 5 gives indexes 2 to
        // 4; a start of 12 is held to the last page, and an end before the start prints the start
        // page alone.
        first = qMin(printer.fromPage() - 1, last);
        last = qMin(qMax(printer.toPage(), printer.fromPage()) - 1, last);
    }
    for (int p = first; p <= last; ++p) {
        // The first page is already open once the painter has begun, so a new one is asked for
        // only between pages.
        if (p > first && !printer.newPage())
            return error.set(OutputFailed, QStringLiteral("The printer refused a new page."));
        paintPage(painter, p);
    }
    if (!painter.end())
        return error.set(OutputFailed, QStringLiteral("The printer did not finish the report."));
    return true;
}

}
