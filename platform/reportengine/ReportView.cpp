/*
 * Draws a report's pages in one tall widget inside a scroll area and keeps zoom, scroll position
 * and current page in step. setReport lays out the first page and, if more remain, starts a
 * zero-interval timer; each tick lays out a little more and catchUp grows the widget until the
 * page count is known. Page turns and zoom changes end in showPage, while the user's own scrolling
 * comes in through scrolled. Painting, turning and scrolling share one step, the page height plus
 * the gap.
 */
#include "platform/reportengine/ReportView.h"

#include "platform/reportengine/ReportDocument.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace reportengine {

namespace {
constexpr int Gap = 12;
// How long one turn of laying out may hold the event loop, in milliseconds.
constexpr int LayOutTurn = 20;
}

// Holds the view by pointer rather than through its parent, as setWidget moves this widget into
// the scroll area's viewport.
class ReportView::Pages : public QWidget
{
public:
    explicit Pages(ReportView *view) : QWidget(view), m_view(view) {}
    int painted = 0;

    double pixelsPerPoint() const { return logicalDpiX() / 72.0; }
    double scale() const { return pixelsPerPoint() * m_view->zoom() / 100.0; }
    QSize pagePixels() const
    {
        const auto &r = m_view->report();
        if (!r)
            return {};
        return (r->pageSize() * scale()).toSize();
    }
    int step() const { return pagePixels().height() + Gap; }
    // The scroll position that shows the gap above a page: with pages 792 pixels high a step is
    // 804, so page 2 gives 1608 and its paper starts at 1620.
    int pageTop(int page) const { return page * step(); }
    // Sized for the pages shown; redraw false where only pages were added below the others,
    // which are drawn as they come into view.
    void relayout(bool redraw = true)
    {
        const QSize page = pagePixels();
        const int count = m_view->pagesShown();
        resize(page.width() + 2 * Gap, count * (page.height() + Gap) + Gap);
        if (redraw)
            update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        const auto &r = m_view->report();
        if (!r)
            return;
        const QSize page = pagePixels();
        const int step = page.height() + Gap;
        // With a step of 804, a strip from 900 to 1700 gives pages 1 to 2: (900 - 12) / 804 = 1
        // and 1700 / 804 = 2.
        const int first = qMax(0, (event->rect().top() - Gap) / step);
        const int last = qMin(m_view->pagesShown() - 1, event->rect().bottom() / step);
        for (int p = first; p <= last; ++p) {
            const QRect area(Gap, Gap + p * step, page.width(), page.height());
            painter.fillRect(area, Qt::white);
            painter.save();
            painter.translate(area.topLeft());
            painter.scale(scale(), scale());
            painter.setPen(Qt::black);
            r->paintPage(painter, p);
            painter.restore();
            ++painted;
        }
    }

private:
    ReportView *m_view;
};

ReportView::ReportView(QWidget *parent)
    : QScrollArea(parent), m_pages(new Pages(this)), m_layOut(new QTimer(this))
{
    connect(m_layOut, &QTimer::timeout, this, &ReportView::layOutMore);
    setObjectName(QStringLiteral("caxrViewer"));
    setWidget(m_pages);
    setAlignment(Qt::AlignHCenter);
    setBackgroundRole(QPalette::Dark);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ReportView::scrolled);
}

void ReportView::setReport(std::shared_ptr<const ReportDocument> report)
{
    m_report = std::move(report);
    // The first page at once; the rest while the window is shown.
    if (m_report)
        m_report->layOutThrough(0);
    m_counted = m_report && m_report->laidOut();
    if (m_report && !m_counted)
        m_layOut->start(0);
    else
        m_layOut->stop();
    if (m_fit != Fit::None)
        m_zoom = fitZoom();
    m_sizedFor = pagesShown();
    m_pages->relayout();
    // -1 differs from every page, so showPage(0) emits pageChanged even when page 0 was current
    // before.
    m_page = -1;
    showPage(0);
}

int ReportView::pageCount()
{
    if (!m_report)
        return 0;
    const int pages = m_report->pageCount();
    catchUp();
    return pages;
}

int ReportView::countedPages() const
{
    return m_report && m_report->laidOut() ? m_report->pageCount() : -1;
}

int ReportView::pagesShown() const
{
    if (!m_report)
        return 0;
    // Asks laidOut first, because pageCount would lay out the whole report.
    return m_report->laidOut() ? m_report->pageCount() : qMax(1, m_report->pagesLaidOut());
}

void ReportView::layOutMore()
{
    if (m_report)
        m_report->layOutFor(LayOutTurn);
    catchUp();
}

void ReportView::catchUp()
{
    const bool done = !m_report || m_report->laidOut();
    if (done)
        m_layOut->stop();
    const int shown = pagesShown();
    if (shown != m_sizedFor) {
        m_sizedFor = shown;
        m_pages->relayout(false);
    }
    // m_counted is set before the signal, so a slot that calls pageCount does not set off the
    // announcement again.
    if (done && !m_counted && m_report) {
        m_counted = true;
        // The pages drawn while they were counted show their numbers in full now.
        m_pages->update();
        Q_EMIT pageChanged(m_page, countedPages());
    }
}

void ReportView::setZoom(int percent)
{
    m_fit = Fit::None;
    applyZoom(percent);
}

void ReportView::setFit(Fit fit)
{
    m_fit = fit;
    if (fit != Fit::None)
        applyZoom(fitZoom());
}

// The zoom at which a page fills the view's width, or its width and height.
int ReportView::fitZoom() const
{
    if (!m_report || m_fit == Fit::None)
        return m_zoom;
    const QSizeF page = m_report->pageSize() * m_pages->pixelsPerPoint();
    // Room is kept for the scroll bar whether or not it shows, so its coming and going does not
    // change the fit.
    const QSize room = maximumViewportSize() - QSize(2 * Gap + verticalScrollBar()->sizeHint().width(), 2 * Gap);
    if (page.isEmpty() || room.width() <= 0 || room.height() <= 0)
        return m_zoom;
    double percent = room.width() / page.width() * 100.0;
    if (m_fit == Fit::Page)
        percent = qMin(percent, room.height() / page.height() * 100.0);
    // Letter at 96 dpi is 816 pixels wide, so 1000 pixels of room give 122.5, cut to 122 so that
    // the page stays within the room.
    return qBound(MinimumZoom, int(percent), MaximumZoom);
}

void ReportView::applyZoom(int percent)
{
    percent = qBound(MinimumZoom, percent, MaximumZoom);
    // Read before relayout, whose resize can move the scroll bar and so change m_page through
    // scrolled.
    const int page = qMax(0, m_page);
    const bool changed = percent != m_zoom;
    m_zoom = percent;
    m_pages->relayout();
    // The page read before the zoom stays the one in view.
    m_page = -1;
    showPage(page);
    if (changed)
        Q_EMIT zoomChanged(m_zoom);
}

void ReportView::showPage(int page)
{
    if (m_report && page >= pagesShown() && !m_report->laidOut()) {
        m_report->layOutThrough(page);
        catchUp();
    }
    const int count = pagesShown();
    page = count > 0 ? qBound(0, page, count - 1) : 0;
    QScrollBar *bar = verticalScrollBar();
    // The last pages may not reach the top: with three pages of 792 pixels in a view 924 high, the
    // bar ends at 1500, short of page 2's 1608. Stored before setValue, whose signal runs scrolled
    // at once; from 1500 scrolled would work out page 1.
    m_scrollForPage = qMin(m_pages->pageTop(page), bar->maximum());
    const bool moved = m_page != page;
    m_page = page;
    bar->setValue(m_scrollForPage);
    if (moved)
        Q_EMIT pageChanged(m_page, countedPages());
}

void ReportView::scrolled(int value)
{
    if (value == m_scrollForPage || !m_report)
        return;
    m_scrollForPage = -1;
    const int step = qMax(1, m_pages->step());
    // A page becomes current 12 pixels before its top: with a step of 804, position 1595 gives
    // page 1 and 1596 gives page 2.
    const int page = qBound(0, (value + Gap) / step, qMax(0, pagesShown() - 1));
    if (page != m_page) {
        m_page = page;
        Q_EMIT pageChanged(m_page, countedPages());
    }
}

void ReportView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (m_fit != Fit::None)
        applyZoom(fitZoom());
}

int ReportView::pagesPainted() const
{
    return m_pages->painted;
}

}
