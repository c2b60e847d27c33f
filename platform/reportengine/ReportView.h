#pragma once

#include <QScrollArea>
#include <memory>

namespace reportengine {

class ReportDocument;

// Shows a report's pages one under the other; a page is drawn only when it comes into view,
// so a long report opens at its first page at once.
class ReportView : public QScrollArea
{
    Q_OBJECT
public:
    explicit ReportView(QWidget *parent = nullptr);
    void setReport(std::shared_ptr<const ReportDocument> report);
    const std::shared_ptr<const ReportDocument> &report() const { return m_report; }
    // In percent of the page's real size.
    void setZoom(int percent);
    int zoom() const { return m_zoom; }
    // Pages drawn so far, for callers that want to know how lazy the view was.
    int pagesPainted() const;

private:
    class Pages;
    Pages *m_pages;
    std::shared_ptr<const ReportDocument> m_report;
    int m_zoom = 100;
};

}
