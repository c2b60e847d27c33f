#pragma once

#include <QWidget>
#include <memory>

namespace reportengine { class ReportDocument; class ReportView; }

// The preview window: one report at 100 percent, maximised, modeless.
class frmViewer : public QWidget
{
    Q_OBJECT
public:
    explicit frmViewer(QWidget *parent = nullptr);
    // A data-pipe preview in a window of its own.
    void InitializeTTX(std::shared_ptr<const reportengine::ReportDocument> &report, const QString &caption);
    // The shared custom-report viewer.
    void InitializeCustom(std::shared_ptr<const reportengine::ReportDocument> &report, const QString &caption);
    reportengine::ReportView *viewer() const { return m_caxrViewer; }

private:
    void present(std::shared_ptr<const reportengine::ReportDocument> &report, const QString &caption,
              const QString &location);
    reportengine::ReportView *m_caxrViewer;
};
