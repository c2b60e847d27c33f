#pragma once

#include "platform/data/Recordset.h"
#include "platform/reportengine/Layout.h"

#include <QHash>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <QPageSize>
#include <functional>
#include <memory>

class QIODevice;
class QPainter;
class QPrinter;
class QDate;
class QFont;

namespace reportengine {

// How a date shows where a layout names no pattern (the page's print date included): the
// program's own date style, set once by the report library. Unset: "MM/dd/yyyy".
void setDateText(std::function<QString(const QDate &)> text);
QString dateText(const QDate &date);

// A value's text as a box of the width shows it in the font: whole when it fits, else cut
// at the box's edge with "…".
QString fittedText(const QString &text, const QFont &font, double width);
// The same, where the text from the last keepAfter on must stay whole: the head before it is cut.
QString fittedText(const QString &text, const QFont &font, double width, const QString &keepAfter);

// Whether a value's text is a number (an amount, a count, a date of digits): one that is never
// cut, as a cut number reads as another number.
bool readsAsNumber(const QString &text);
// The factor a box's font is drawn at so that the text fits the width: 1 where it fits.
double fitScale(const QString &text, const QFont &font, double width);

// One box as a page draws it.
struct DrawnBox
{
    const Element *element = nullptr;
    QRectF rect;                  // where its text is drawn on the page, in points (Element::textRect)
    QString text;                 // as drawn: free text cut with "…", a number whole
    double scale = 1;             // a number wider than its box is drawn in its font shrunk by this
};

// The export formats of the engine.
enum class Format { Pdf, Html, Xlsx, Odt, Rtf, Text, Xml };

// One band as it falls in the report: which band, on which row, over which rows.
struct BandInstance
{
    const Band *band = nullptr;
    int section = 0;              // 0 the report, 1.. its subreports
    int row = -1;                 // the dataset row its fields read (-1: none)
    int first = 0, last = 0;      // the rows its sums and counts run over [first, last)
    bool newPage = false;         // starts a page of its own
    double height() const { return band->height; }
};

// A layout filled from one dataset: laid out page by page, drawn with QPainter, printed and
// exported. The dataset is copied in, so the document outlives the caller's record set.
class ReportDocument
{
public:
    // Loads and binds; null with the error set when the layout cannot be read or names a
    // field the dataset lacks.
    static std::shared_ptr<ReportDocument> open(const QString &layoutPath, const data::Recordset &data,
                                                EngineError &error);
    // Fields whose value is the same on every row (a company's header) may come as fixed
    // values, held once instead of on each row; a field of the data hides a fixed one.
    using FixedValues = QList<QPair<QString, QVariant>>;
    static std::shared_ptr<ReportDocument> create(std::shared_ptr<Layout> layout, const data::Recordset &data,
                                                  EngineError &error, FixedValues fixed = {});
    // The next row's values in the order of the fields: called once for each row, in order, when
    // the report first reads that row, so a long report makes only the rows its first page needs
    // before that page is drawn. Let go once the last row is made.
    using RowMaker = std::function<QList<QVariant>()>;
    static std::shared_ptr<ReportDocument> create(std::shared_ptr<Layout> layout, const QStringList &fields,
                                                  int rows, RowMaker next, EngineError &error, FixedValues fixed = {});

    const Layout &layout() const { return *m_layout; }
    QString title() const { return m_layout->name; }
    bool landscape() const { return m_landscape; }
    void setLandscape(bool landscape);
    // The page in points (1/72 inch), turned for landscape: the paper of the current printer,
    // US Letter where it names none; printing takes the paper of the printer it prints on.
    QSizeF pageSize() const;
    QPageSize paper() const;
    void setPaper(const QPageSize &paper) const;
    // The width the layout is drawn for: US Letter's, turned as the report is, less the margins.
    double printWidth() const;
    // Where the layout's left edge falls on the page: centred across the paper, so Letter keeps
    // its margin and wider paper keeps equal margins on both sides.
    double leftEdge() const;

    // The report is laid out page by page as far as it is read: a page once its bands are
    // placed and its totals known, the page count once the last page is. Whatever needs the
    // whole report (the count, printing, exports, the flow) lays out the rest first.
    int pageCount() const;
    // Whether the whole report is laid out, so the page count is known.
    bool laidOut() const;
    // The pages laid out so far: drawn as they stay.
    int pagesLaidOut() const;
    // Lays out up to and including the page (counted from 0), or the whole report if it is shorter.
    void layOutThrough(int page) const;
    // Lays out more for about the given time; true once the whole report is laid out.
    bool layOutFor(int milliseconds) const;
    // Draws one page with the painter's unit being one point, its origin the page's corner. A
    // page drawn before the whole report is laid out shows the page count as "…".
    void paintPage(QPainter &painter, int page) const;

    // The boxes a page draws, in drawing order (rich text and lines included, empty boxes not).
    QList<DrawnBox> pageBoxes(int page) const;

    // Sends every page to an open printer; the printer's page settings are set here.
    bool print(QPrinter &printer, EngineError &error) const;
    // Writes the whole report in a format into the device.
    bool exportTo(Format format, QIODevice &device, EngineError &error) const;

    // The bands in report order, without page headers and footers: what the flat exports write.
    const QVector<BandInstance> &flow() const;
    // The text an element shows in a band instance (page numbers as of the given page).
    QString text(const Element &element, const BandInstance &instance, int page = 0) const;
    // What a box draws: its text cut to the box's width ("…"), empty where the row hides it. A
    // number (an amount, count or total, or a text that reads as one) is never cut: the page
    // draws it whole in a smaller font.
    QString shownText(const Element &element, const BandInstance &instance, int page = 0) const;
    // Whether the row of the instance shows the element.
    bool shows(const Element &element, const BandInstance &instance) const;
    // The value behind an element, for formats that keep numbers as numbers.
    QVariant value(const Element &element, const BandInstance &instance) const;
    int rowCount() const { return m_rows; }
    // The rows the report was made from, every one made first.
    const data::Recordset &rows() const;

private:
    ReportDocument() = default;
    bool bind(EngineError &error);
    const Section &section(int index) const;
    // One step of the flow: a section's title, one of its rows, or its closing totals.
    void flowStep() const;
    // Places the bands the flow holds and no page holds yet.
    void placeBands() const;
    // One step of laying out: the flow one step further and its bands placed.
    void layOutStep() const;
    bool pageFinal(int page) const;
    void resetPages() const;
    QVariant cell(int row, int column) const;
    void makeRows(int count) const;
    bool holds(const Condition &condition, int row) const;
    QVariant aggregate(const Element &element, const BandInstance &instance) const;
    // The text of an element; while the pages are still being counted (counting), the count shows as "…".
    QString textOf(const Element &element, const BandInstance &instance, int page, bool counting) const;
    // whole: set to whether the text is a number, drawn whole rather than cut.
    QString shownTextOf(const Element &element, const BandInstance &instance, int page, bool counting,
                        bool *whole = nullptr) const;
    // Whether the element shows a number: numbers are drawn whole.
    bool showsNumber(const Element &element, const QString &text) const;
    void boxesOf(const BandInstance &instance, double top, int page, QList<DrawnBox> *boxes) const;

    std::shared_ptr<Layout> m_layout;
    QStringList m_fields;
    mutable QList<QList<QVariant>> m_made; // the rows made so far
    mutable RowMaker m_next;
    mutable std::unique_ptr<data::Recordset> m_whole; // the rows as a set, once asked for
    FixedValues m_fixed; // columns past the data's own
    int m_rows = 0;
    bool m_landscape = false;
    mutable QPageSize m_paper;
    mutable QVector<BandInstance> m_flow;
    // Where the flow stands: the section, its step (0 the title, 1..rows a row, then its
    // totals), the first row and open header of each group level.
    struct FlowState
    {
        int section = 0;
        int step = 0;
        QVector<int> starts, headers;
        bool breakNext = false;
        bool done = false;
    };
    mutable FlowState m_flowAt;
    // Where the pages stand: the next band to place, the height used on the page it falls on,
    // the header of each group level open there.
    struct PageState
    {
        int placed = 0;
        double used = 0;
        double body = 0;
        int section = -1;
        QVector<int> open;
    };
    mutable PageState m_pageAt;
    mutable QVector<int> m_pageStarts;   // index into m_flow of each page's first band
    mutable QVector<QVector<int>> m_pageRepeats; // per page: group headers drawn again on it
    mutable QHash<QString, QVariant> m_sums;
};

}
