#pragma once

#include <QScrollArea>
#include <memory>

namespace reportengine {

class ReportDocument;

// Shows a report's pages one under the other; a page is drawn only when it comes into view,
// so a long report opens at its first page at once. Pages are turned and the zoom set here;
// the window around it gives the buttons and keys.
class ReportView : public QScrollArea
{
    Q_OBJECT
public:
    explicit ReportView(QWidget *parent = nullptr);
    void setReport(std::shared_ptr<const ReportDocument> report);
    const std::shared_ptr<const ReportDocument> &report() const { return m_report; }
    // In percent of the page's real size; a zoom set by number ends a fit.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    static constexpr int MinimumZoom = 10;
    static constexpr int MaximumZoom = 400;

    // A fit follows the view's size until another zoom is chosen.
    enum class Fit { None, Width, Page };
    void setFit(Fit fit);
    Fit fit() const { return m_fit; }

    // Pages counted from 0: the one at the top of the view, and turning to one.
    int currentPage() const { return m_page; }
    int pageCount() const;
    void showPage(int page);

    // Pages drawn so far, for callers that want to know how lazy the view was.
    int pagesPainted() const;

Q_SIGNALS:
    // The current page or the number of pages changed (page counted from 0).
    void pageChanged(int page, int pages);
    void zoomChanged(int percent);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Pages;
    void applyZoom(int percent);
    int fitZoom() const;
    void scrolled(int value);
    Pages *m_pages;
    std::shared_ptr<const ReportDocument> m_report;
    int m_zoom = 100;
    Fit m_fit = Fit::None;
    int m_page = 0;
    int m_scrollForPage = -1;   // the position showPage went to, so it keeps its page there
};

}
