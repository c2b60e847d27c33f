#include "report/core/frmViewer.h"

#include "platform/reportengine/ReportDocument.h"
#include "platform/reportengine/ReportView.h"
#include "platform/ui/FormKit.h"
#include "report/core/modGlobal.h"

#include <QFontMetrics>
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
    // Room for a readable part of a page at any font: about 60 by 20 characters at least, and
    // it opens at half again that (it is shown maximized once a report is in it).
    const QFontMetrics metrics(font());
    const QSize least(metrics.averageCharWidth() * 60, metrics.lineSpacing() * 20);
    setMinimumSize(least);
    resize(least * 3 / 2);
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
