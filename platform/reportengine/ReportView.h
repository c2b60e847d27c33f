#pragma once

#include <QScrollArea>

class QTimer;
#include <memory>

namespace reportengine {

class ReportDocument;

// Shows a report's pages one under the other; a page is drawn only when it comes into view,
// so a long report opens at its first page at once. The rest of the report is laid out in
// short turns of the event loop, the pages joining the view as they are laid out, so the
// window answers meanwhile. Pages are turned and the zoom set here; the window around it
// gives the buttons and keys.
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

    // Pages counted from 0: the one at the top of the view, and turning to one (a page not yet
    // laid out is laid out first).
    int currentPage() const { return m_page; }
    // The number of pages: the rest of the report is laid out first where it is not yet.
    int pageCount();
    // The number of pages once the whole report is laid out; -1 while they are still counted.
    int countedPages() const;
    // The pages the view holds so far.
    int pagesShown() const;
    void showPage(int page);

    // Pages drawn so far, for callers that want to know how lazy the view was.
    int pagesPainted() const;

Q_SIGNALS:
    // The current page or the number of pages changed (page counted from 0; pages -1 while
    // they are still counted).
    void pageChanged(int page, int pages);
    void zoomChanged(int percent);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Pages;
    void applyZoom(int percent);
    int fitZoom() const;
    void scrolled(int value);
    // Lays out the next part of the report, then lets the view catch up.
    void layOutMore();
    // Sizes the view to the pages laid out and tells when their count becomes known.
    void catchUp();
    Pages *m_pages;
    QTimer *m_layOut;
    int m_sizedFor = 0;         // the pages the view is sized for
    bool m_counted = false;     // whether the view shows the report's page count
    std::shared_ptr<const ReportDocument> m_report;
    int m_zoom = 100;
    Fit m_fit = Fit::None;
    int m_page = 0;
    int m_scrollForPage = -1;   // the position showPage went to, so it keeps its page there
};

}
