#include "platform/reportengine/ReportView.h"

#include "platform/reportengine/ReportDocument.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace reportengine {

namespace {
constexpr int Gap = 12;
}

class ReportView::Pages : public QWidget
{
public:
    explicit Pages(ReportView *view) : QWidget(view), m_view(view) {}
    int painted = 0;

    double scale() const { return logicalDpiX() / 72.0 * m_view->zoom() / 100.0; }
    QSize pagePixels() const
    {
        const auto &r = m_view->report();
        if (!r)
            return {};
        return (r->pageSize() * scale()).toSize();
    }
    void relayout()
    {
        const auto &r = m_view->report();
        const QSize page = pagePixels();
        const int count = r ? r->pageCount() : 0;
        resize(page.width() + 2 * Gap, count * (page.height() + Gap) + Gap);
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
        const int first = qMax(0, (event->rect().top() - Gap) / step);
        const int last = qMin(r->pageCount() - 1, event->rect().bottom() / step);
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

ReportView::ReportView(QWidget *parent) : QScrollArea(parent), m_pages(new Pages(this))
{
    setObjectName(QStringLiteral("caxrViewer"));
    setWidget(m_pages);
    setAlignment(Qt::AlignHCenter);
    setBackgroundRole(QPalette::Dark);
}

void ReportView::setReport(std::shared_ptr<const ReportDocument> report)
{
    m_report = std::move(report);
    m_pages->relayout();
    verticalScrollBar()->setValue(0);
}

void ReportView::setZoom(int percent)
{
    m_zoom = qBound(10, percent, 400);
    m_pages->relayout();
}

int ReportView::pagesPainted() const
{
    return m_pages->painted;
}

}
