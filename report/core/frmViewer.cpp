#include "report/core/frmViewer.h"

#include "platform/reportengine/ReportDocument.h"
#include "platform/reportengine/ReportView.h"
#include "platform/ui/FormKit.h"
#include "report/core/modGlobal.h"

#include <QVBoxLayout>

frmViewer::frmViewer(QWidget *parent) : QWidget(parent, Qt::Window), m_caxrViewer(new reportengine::ReportView(this))
{
    setObjectName(QStringLiteral("frmViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Report Viewer"));
    FormKit::setProgramIcon(*this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_caxrViewer);
    // Designed 10395 by 6450 twips: the least it is ever shown at.
    setMinimumSize(693 * 2 / 3, 430 * 2 / 3);
    resize(693, 430);
}

void frmViewer::present(std::shared_ptr<const reportengine::ReportDocument> &report, const QString &caption,
                     const QString &location)
{
    if (!report) {
        modReport::ReportMessenger(91, QStringLiteral("Object variable or With block variable not set"), location);
        return;
    }
    m_caxrViewer->setReport(report);
    m_caxrViewer->setZoom(100);
    setWindowTitle(caption);
    showMaximized();
    raise();
}

void frmViewer::InitializeTTX(std::shared_ptr<const reportengine::ReportDocument> &report, const QString &caption)
{
    present(report, caption, QStringLiteral("frmViewer.InitializeTTX"));
}

void frmViewer::InitializeCustom(std::shared_ptr<const reportengine::ReportDocument> &report, const QString &caption)
{
    present(report, caption, QStringLiteral("frmViewer.InitializeCustom"));
}
