#pragma once

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QToolBar;
namespace reportengine { class ReportDocument; class ReportView; }

// The preview window: one report, maximised, modeless, with a toolbar to print it, export it,
// turn its pages and zoom it. Escape closes it.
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
    QToolBar *toolbar() const { return m_toolbar; }
    QAction *command(const QString &name) const;

    // The printer dialog, then the report on the printer chosen. False when cancelled or failed.
    bool Print_Report();
    // The export's file and format asked, then the report written there. False when cancelled or failed.
    bool Export_Report();

    // The questions the window asks, replaceable so tests can answer them: the printer dialog
    // (false when cancelled), and the export's file with its format 0-6 (empty when cancelled).
    using PrinterQuestion = std::function<bool(QWidget *owner, QPrinter &printer)>;
    using ExportQuestion = std::function<QString(QWidget *owner, const QString &suggested, int *format)>;
    static PrinterQuestion &Printer_Question();
    static ExportQuestion &Export_Question();

private:
    void present(std::shared_ptr<const reportengine::ReportDocument> &report, const QString &caption,
                 const QString &location);
    QAction *addCommand(const QString &name, const QString &icon, const QString &text, const QKeySequence &key);
    void showPageNumber(int page, int pages);
    void showZoom();
    void zoomStep(int direction);
    void zoomChosen(int index);

    reportengine::ReportView *m_caxrViewer;
    QToolBar *m_toolbar;
    QLabel *m_lblPage;
    QComboBox *m_cboZoom;
};
