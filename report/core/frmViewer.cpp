/*
 * Shows one report in a preview window whose toolbar drives the ReportView beneath it. A report
 * comes in through present, which hands it to the view, sets the zoom and refreshes the toolbar.
 * Toolbar actions change the view, and its pageChanged and zoomChanged signals lead back to
 * showPageNumber and showZoom, so the label, zoom box and enabled states follow the view. Printing
 * and exporting hold their own reference to the report and ask through replaceable static
 * questions, since the window may be closed meanwhile.
 */
#include "report/core/frmViewer.h"

#include "platform/reportengine/Printers.h"
#include "platform/reportengine/ReportDocument.h"
#include "platform/reportengine/ReportView.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FrontWindow.h"
#include "report/core/Pipeline.h"
#include "report/core/modGlobal.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The zoom steps offered after the two fits, in percent.
const int zoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
// Positions in the zoom box: the constructor adds the two fits first and the steps after them, so
// these numbers and that order must change together.
constexpr int FitWidthItem = 0;
constexpr int FitPageItem = 1;
constexpr int FirstStepItem = 2;

}

// Returns a reference to one static function object, so assigning to the result replaces the
// question for every later Print_Report.
frmViewer::PrinterQuestion &frmViewer::Printer_Question()
{
    static PrinterQuestion question = [](QWidget *owner, QPrinter &printer) {
        // The preview can go while the dialog is open, and takes the dialog with it.
        QPointer<QPrintDialog> dialog = new QPrintDialog(&printer, owner);
        dialog->setWindowTitle(QStringLiteral("Print Report"));
        // exec runs its own event loop, in which the owner may be deleted together with this
        // dialog. The QPointer is then null, which makes the answer false and the delete below
        // harmless.
        const bool accepted = dialog->exec() == QDialog::Accepted && dialog;
        delete dialog.data();
        return accepted;
    };
    return question;
}

frmViewer::ExportQuestion &frmViewer::Export_Question()
{
    // format is both input and output: it picks the filter selected at first and returns the
    // position of the one left selected, or 0 if that is not found. The order of
    // Export_FormatFilters therefore has to match the format numbers.
    static ExportQuestion question = [](QWidget *owner, const QString &suggested, int *format) {
        const QStringList filters = modReport::Export_FormatFilters();
        QString chosen = filters.value(*format);
        QString file = QFileDialog::getSaveFileName(owner, QStringLiteral("Export Report"), suggested,
                                                    filters.join(QStringLiteral(";;")), &chosen);
        *format = qMax(0, filters.indexOf(chosen));
        // Only a name typed without a suffix gets one, and it follows the format chosen in the
        // dialog, not the one suggested.
        if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
            file += modReport::Export_Extension(*format);
        return file;
    };
    return question;
}

frmViewer::frmViewer(QWidget *parent)
    : QWidget(parent, Qt::Window), m_caxrViewer(new reportengine::ReportView(this)), m_toolbar(new QToolBar(this))
{
    setObjectName(QStringLiteral("frmViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Report Viewer"));
    FormKit::setProgramIcon(*this);
    m_toolbar->setObjectName(QStringLiteral("tlbViewer"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    connect(addCommand(QStringLiteral("tlbPrint"), QStringLiteral("printer"), QStringLiteral("&Print..."),
                       QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, [this] { Print_Report(); });
    connect(addCommand(QStringLiteral("tlbExport"), QStringLiteral("document-save-as"), QStringLiteral("E&xport..."), {}),
            &QAction::triggered, this, [this] { Export_Report(); });
    m_toolbar->addSeparator();
    // The page is passed as a function because it has to be worked out at the click, from where
    // the view is then. The connection keeps a copy, so it outlives this local lambda.
    const auto turn = [this](const QString &name, const QString &icon, const QString &text, Qt::Key key,
                             std::function<int()> page) {
        connect(addCommand(name, icon, text, QKeySequence(key)), &QAction::triggered, this,
                [this, page] { m_caxrViewer->showPage(page()); });
    };
    turn(QStringLiteral("tlbFirst"), QStringLiteral("go-first"), QStringLiteral("First Page"), Qt::Key_Home, [] { return 0; });
    turn(QStringLiteral("tlbPrevious"), QStringLiteral("go-previous"), QStringLiteral("Previous Page"), Qt::Key_PageUp,
         [this] { return m_caxrViewer->currentPage() - 1; });
    m_lblPage = new QLabel(m_toolbar);
    m_lblPage->setObjectName(QStringLiteral("lblPage"));
    m_lblPage->setContentsMargins(6, 0, 6, 0);
    m_toolbar->addWidget(m_lblPage);
    turn(QStringLiteral("tlbNext"), QStringLiteral("go-next"), QStringLiteral("Next Page"), Qt::Key_PageDown,
         [this] { return m_caxrViewer->currentPage() + 1; });
    turn(QStringLiteral("tlbLast"), QStringLiteral("go-last"), QStringLiteral("Last Page"), Qt::Key_End,
         [this] { return m_caxrViewer->pageCount() - 1; });
    // With text beside icons, low priority leaves a button with its icon only.
    for (const char *name : {"tlbFirst", "tlbPrevious", "tlbNext", "tlbLast"})
        command(QLatin1String(name))->setPriority(QAction::LowPriority);
    m_toolbar->addSeparator();
    connect(addCommand(QStringLiteral("tlbZoomOut"), QStringLiteral("zoom-out"), QStringLiteral("Zoom Out"),
                       QKeySequence(QKeySequence::ZoomOut)),
            &QAction::triggered, this, [this] { zoomStep(-1); });
    m_cboZoom = new QComboBox(m_toolbar);
    m_cboZoom->setObjectName(QStringLiteral("cboZoom"));
    m_cboZoom->setToolTip(QStringLiteral("Zoom"));
    m_cboZoom->addItems({QStringLiteral("Page Width"), QStringLiteral("Whole Page")});
    // The step is stored as item data too: showZoom finds the item by that number and zoomChosen
    // reads it back.
    for (int step : zoomSteps)
        m_cboZoom->addItem(QStringLiteral("%1%").arg(step), step);
    m_toolbar->addWidget(m_cboZoom);
    // activated fires only for the user's own choice, not when showZoom sets the index.
    connect(m_cboZoom, qOverload<int>(&QComboBox::activated), this, &frmViewer::zoomChosen);
    connect(addCommand(QStringLiteral("tlbZoomIn"), QStringLiteral("zoom-in"), QStringLiteral("Zoom In"),
                       QKeySequence(QKeySequence::ZoomIn)),
            &QAction::triggered, this, [this] { zoomStep(1); });
    command(QStringLiteral("tlbZoomOut"))->setPriority(QAction::LowPriority);
    command(QStringLiteral("tlbZoomIn"))->setPriority(QAction::LowPriority);
    m_toolbar->addSeparator();
    connect(addCommand(QStringLiteral("tlbClose"), QStringLiteral("window-close"), QStringLiteral("&Close"),
                       QKeySequence(Qt::Key_Escape)),
            &QAction::triggered, this, &QWidget::close);

    connect(m_caxrViewer, &reportengine::ReportView::pageChanged, this, &frmViewer::showPageNumber);
    connect(m_caxrViewer, &reportengine::ReportView::zoomChanged, this, [this] { showZoom(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_caxrViewer, 1);
    // Room for a readable part of a page at any font: about 60 by 20 characters at least, and
    // it opens at half again that (it is shown maximized once a report is in it).
    const QFontMetrics metrics(font());
    // The toolbar's width is a lower bound: with 8-pixel characters and a 600-pixel toolbar the
    // minimum is 600, not 480, and the window opens 900 wide.
    const QSize least(qMax(metrics.averageCharWidth() * 60, m_toolbar->sizeHint().width()),
                      metrics.lineSpacing() * 20 + m_toolbar->sizeHint().height());
    setMinimumSize(least);
    resize(least * 3 / 2);
    // Both calls use the label, the zoom box and the named commands, so they must stay after all
    // of these are created.
    showPageNumber(0, 0);
    showZoom();
}

QAction *frmViewer::addCommand(const QString &name, const QString &icon, const QString &text, const QKeySequence &key)
{
    QAction *action = m_toolbar->addAction(Icons::themed(icon), text);
    action->setObjectName(name);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        // The mnemonic mark and the dots are dropped for the tooltip: "&Print..." with Ctrl+P
        // reads "Print (Ctrl+P)".
        action->setToolTip(QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("...")) + QStringLiteral(" (")
                           + key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    }
    return action;
}

// Finds the action by object name among the toolbar's children, and gives null for an unknown
// name. Callers in this class use the result unchecked, so a name changed in the constructor must
// be changed there too.
QAction *frmViewer::command(const QString &name) const
{
    return m_toolbar->findChild<QAction *>(name);
}

// page counts from 0; pages is the total, negative while still being counted. With page 2 and
// pages 3 the label reads "Page 3 of 3" and Next and Last go off, as 2 + 1 < 3 fails. While
// counting, both stay on.
void frmViewer::showPageNumber(int page, int pages)
{
    // While the rest of a long report is laid out its page count is not known yet.
    const bool counting = pages < 0 && m_caxrViewer->report() != nullptr;
    m_lblPage->setText(counting    ? QStringLiteral("Page %1 of %2").arg(page + 1).arg(QChar(0x2026))
                       : pages > 0 ? QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages)
                                   : QString());
    command(QStringLiteral("tlbFirst"))->setEnabled(page > 0);
    command(QStringLiteral("tlbPrevious"))->setEnabled(page > 0);
    command(QStringLiteral("tlbNext"))->setEnabled(counting || page + 1 < pages);
    command(QStringLiteral("tlbLast"))->setEnabled(counting || page + 1 < pages);
    command(QStringLiteral("tlbPrint"))->setEnabled(m_caxrViewer->report() != nullptr);
    command(QStringLiteral("tlbExport"))->setEnabled(m_caxrViewer->report() != nullptr);
}

void frmViewer::showZoom()
{
    using Fit = reportengine::ReportView::Fit;
    const QSignalBlocker quiet(m_cboZoom);
    switch (m_caxrViewer->fit()) {
    case Fit::Width: m_cboZoom->setCurrentIndex(FitWidthItem); break;
    case Fit::Page: m_cboZoom->setCurrentIndex(FitPageItem); break;
    case Fit::None: {
        const int at = m_cboZoom->findData(m_caxrViewer->zoom());
        if (at >= 0) {
            m_cboZoom->setCurrentIndex(at);
        } else {
            // A zoom outside the list, such as 110, selects no item, and the placeholder then
            // shows "110%" in the box.
            m_cboZoom->setCurrentIndex(-1);
            m_cboZoom->setPlaceholderText(QStringLiteral("%1%").arg(m_caxrViewer->zoom()));
        }
        break;
    }
    }
    command(QStringLiteral("tlbZoomOut"))->setEnabled(m_caxrViewer->zoom() > zoomSteps[0]);
    command(QStringLiteral("tlbZoomIn"))->setEnabled(m_caxrViewer->zoom() < zoomSteps[std::size(zoomSteps) - 1]);
}

// The next step above or below the zoom shown, whatever it is now (a fit's zoom included).
void frmViewer::zoomStep(int direction)
{
    const int now = m_caxrViewer->zoom();
    int next = now;
    if (direction > 0) {
        // Going up, the first larger step is the nearest: 110 gives 125. Going down, the last
        // smaller one wins, so the loop runs through 25, 50 and 75 to 100. Both need zoomSteps in
        // ascending order; beyond either end the zoom stays as it is.
        for (int step : zoomSteps)
            if (step > now) {
                next = step;
                break;
            }
    } else {
        for (int step : zoomSteps)
            if (step < now)
                next = step;
    }
    m_caxrViewer->setZoom(next);
    showZoom();
}

void frmViewer::zoomChosen(int index)
{
    using Fit = reportengine::ReportView::Fit;
    if (index == FitWidthItem)
        m_caxrViewer->setFit(Fit::Width);
    else if (index == FitPageItem)
        m_caxrViewer->setFit(Fit::Page);
    else if (index >= FirstStepItem)
        m_caxrViewer->setZoom(m_cboZoom->itemData(index).toInt());
    showZoom();
    m_caxrViewer->setFocus();
}

// The dialogs below run while the preview can be closed: the report is held here, and nothing of
// the window is used once its dialog has been answered.
bool frmViewer::Print_Report()
{
    const std::shared_ptr<const reportengine::ReportDocument> report = m_caxrViewer->report();
    if (!report)
        return false;
    namespace P = reportengine::Printers;
    QPrinter printer(QPrinter::HighResolution);
    P::provider().prepare(printer, P::current());
    if (!Printer_Question()(this, printer))
        return false;
    reportengine::EngineError error;
    // An invalid printer skips print altogether, so error may hold nothing; the fallbacks below
    // fill in a missing number or text. A cancelled dialog has already returned without a message.
    if (!printer.isValid() || !report->print(printer, error)) {
        modReport::ErrorPrinting(error.number ? error.number : 91,
                                 error.description.isEmpty()
                                     ? QStringLiteral("Object variable or With block variable not set")
                                     : error.description,
                                 QStringLiteral("frmViewer.Print_Report"));
        return false;
    }
    return true;
}

bool frmViewer::Export_Report()
{
    const std::shared_ptr<const reportengine::ReportDocument> report = m_caxrViewer->report();
    if (!report)
        return false;
    // The user's export folder and format are offered first.
    int format = qMax(0, modReport::Export_Format());
    QString folder = modReport::SettingText(QStringLiteral("prExport")).trimmed();
    // A blank setting, or one that is not an existing directory, gives way to the home folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QString title = report->title().trimmed();
    if (title.isEmpty())
        title = QStringLiteral("Report");
    // Slashes in a title would be read as folders: "A/R Aging" is suggested as "A_R Aging" plus
    // the extension of the starting format.
    const QString suggested = QDir(folder).filePath(modReport::Replace_Slashes(title) + modReport::Export_Extension(format));
    const QString file = Export_Question()(this, suggested, &format);
    if (file.isEmpty())
        return false;
    return modReport::Write_ReportFile(*report, format, file, QStringLiteral("frmViewer.Export_Report"));
}

// The common path of both Initialize methods; location only names the caller in the error box. A
// null report is reported as error 91 and the window is neither filled nor brought to the front.
void frmViewer::present(std::shared_ptr<const reportengine::ReportDocument> &report, const QString &caption,
                        const QString &location)
{
    if (!report) {
        modReport::ReportMessenger(91, QStringLiteral("Object variable or With block variable not set"), location);
        return;
    }
    m_caxrViewer->setReport(report);
    m_caxrViewer->setZoom(100);
    // Refreshed directly, so the toolbar fits the new report without depending on a signal from
    // the view; showPageNumber also enables Print and Export.
    showZoom();
    showPageNumber(m_caxrViewer->currentPage(), m_caxrViewer->countedPages());
    setWindowTitle(caption);
    FormKit::showInFront(*this, true);
}

void frmViewer::InitializeTTX(std::shared_ptr<const reportengine::ReportDocument> &report, const QString &caption)
{
    present(report, caption, QStringLiteral("frmViewer.InitializeTTX"));
}

void frmViewer::InitializeCustom(std::shared_ptr<const reportengine::ReportDocument> &report, const QString &caption)
{
    present(report, caption, QStringLiteral("frmViewer.InitializeCustom"));
}
