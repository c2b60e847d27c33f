/*
 * Shows the documents of one kind that can go to the accounting ledger, lets the user choose rows,
 * and starts their export and batch reports. The list object holds the records, row states and
 * totals; the grid is a painted copy, so handlers change the list first and then redraw from it.
 * Loading fills both, an export updates row states and the current batch, and printing uses the
 * batches that export left behind. Export is offered when a row is ready or when a batch from
 * earlier still waits. Guard flags keep changes made by code to the filter and the select-all box
 * from acting like clicks.
 */
#include "program/export/frmExport.h"

#include "common/DialogService.h"
#include "common/OptionLists.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/ListGridKeys.h"
#include "program/documents/ChargeRules.h"
#include "program/documents/DocumentScreens.h"
#include "program/documents/frmDocument.h"
#include "program/export/InvoiceExport.h"
#include "program/export/OpenBatches.h"
#include "program/export/ReceiptExport.h"
#include "program/rules/RecordLookups.h"
#include "program/rules/modAccpac.h"
#include "program/session/MenuTable.h"
#include "program/session/RecordScreens.h"
#include "program/session/modGlobal.h"
#include "report/Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ledgerexport {

namespace {

// The owner becomes the label's Qt parent, so the label is deleted with the form and no caller has
// to free it.
QLabel *label(const QString &text, const QString &name, QWidget *owner)
{
    auto *l = new QLabel(text, owner);
    l->setObjectName(name);
    return l;
}

// Picture numbers count from 1 while the image list counts from 0, so picture 6 is read at index
// 5. Number 0, a number past the end, or a missing main window gives an empty icon instead of an
// out-of-range read.
QIcon gridPicture(int picture)
{
    if (frmMDI *main = MainWindow(); main && picture >= 1 && picture <= main->imlGridPic.size())
        return main->imlGridPic.at(picture - 1);
    return QIcon();
}

}

// The digit at the end is the position of the kind in the array of mnuExportSub_Click, and the
// whole name is what the permission check asks for. Both places must change together: Payments is
// "mnuExportSub3" here and kinds[3] there. A value outside the enum gives an empty name.
QString exportCommand(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Rents: return QStringLiteral("mnuExportSub0");
    case ExportKind::Charges: return QStringLiteral("mnuExportSub1");
    case ExportKind::CreditNotes: return QStringLiteral("mnuExportSub2");
    case ExportKind::Payments: return QStringLiteral("mnuExportSub3");
    case ExportKind::Prepayments: return QStringLiteral("mnuExportSub4");
    }
    return QString();
}

// Builds the widgets, then connects them, then loads. Form_Load has to come last because it writes
// into the widgets and, for payments, relies on the filter's connection to load the list.
frmExport::frmExport(ExportKind kind, QWidget *parent) : QWidget(parent), m_enmSetup(kind)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Export to Accounting"));
    FormKit::setProgramIcon(*this);

    m_lblBatch = label(batchCaption(kind), QStringLiteral("lblBatch"), this);
    m_lblBatchNum = label(QString(), QStringLiteral("lblBatchNum"), this);
    m_lblBatchNum->setFrameShape(QFrame::Box);
    FormKit::setMinimumChars(m_lblBatchNum, 10);
    m_lblType = label(QString(), QStringLiteral("lblType"), this);
    m_lblFilter = label(QStringLiteral("Filter by Payment Type"), QStringLiteral("lblFilter"), this);
    m_cboFilter = new QComboBox(this);
    m_cboFilter->setObjectName(QStringLiteral("cboFilter"));
    FormKit::setMinimumChars(m_cboFilter, 16);
    auto *lblTotalDesc = label(QStringLiteral("Available to Export:"), QStringLiteral("lblTotalDesc"), this);
    auto *lblExportDesc = label(QStringLiteral("Ready to Export:"), QStringLiteral("lblExportDesc"), this);
    m_lblTotal = label(QString(), QStringLiteral("lblTotal"), this);
    m_lblExport = label(QString(), QStringLiteral("lblExport"), this);
    for (QLabel *l : {lblTotalDesc, lblExportDesc, m_lblTotal, m_lblExport})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *l : {m_lblTotal, m_lblExport}) {
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        FormKit::setMinimumChars(l, 14);
    }

    // The accrual option decides the columns, and it is read here once. The grid keeps this column
    // set for the life of the window, even though later loads read the options again.
    const QVector<ColumnSpec> columns = listColumns(kind, ExportOptions::fromDefaults(g_rsDefaults).accrual);
    m_flgExport = new QTableWidget(0, columns.size(), this);
    grid::keepTypedKeysOut(*m_flgExport);
    m_flgExport->setObjectName(QStringLiteral("flgExport"));
    m_flgExport->setSelectionMode(QAbstractItemView::SingleSelection);
    m_flgExport->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_flgExport->verticalHeader()->hide();
    const QFontMetrics metrics(m_flgExport->font());
    const QFontMetrics captions(m_flgExport->horizontalHeader()->font());
    for (int c = 0; c < columns.size(); ++c) {
        auto *header = new QTableWidgetItem(columns.at(c).caption);
        header->setTextAlignment(columns.at(c).alignment);
        m_flgExport->setHorizontalHeaderItem(c, header);
        // The width is the larger of the specified characters and the caption with three
        // characters of room. With an average of 7 pixels in both fonts, a 10-character column
        // asks for 70; a 60-pixel caption asks for 60 + 21 = 81, so 81 is used.
        m_flgExport->setColumnWidth(c, qMax(metrics.averageCharWidth() * columns.at(c).chars,
                                            captions.horizontalAdvance(columns.at(c).caption) + 3 * captions.averageCharWidth()));
    }
    m_flgExport->setMinimumSize(metrics.averageCharWidth() * 100, metrics.height() * 16);

    m_chkAll = new QCheckBox(QStringLiteral("Select all items."), this);
    m_chkAll->setObjectName(QStringLiteral("chkAll"));
    m_qvbRefresh = new CommandButton(QStringLiteral("qvbRefresh"), QStringLiteral("Refresh"), this);
    m_qvbPrint = new CommandButton(QStringLiteral("qvbPrint"), QStringLiteral("Pr&int"), this);
    m_qvbExport = new CommandButton(QStringLiteral("qvbExport"), QStringLiteral("Export"), this);
    m_qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("C&lose"), this);

    auto *batchBox = new QVBoxLayout;
    batchBox->addWidget(m_lblBatchNum);
    batchBox->addWidget(m_lblType);
    auto *totals = new QGridLayout;
    totals->addWidget(lblTotalDesc, 0, 0);
    totals->addWidget(m_lblTotal, 0, 1);
    totals->addWidget(lblExportDesc, 1, 0);
    totals->addWidget(m_lblExport, 1, 1);
    auto *top = new QHBoxLayout;
    top->addWidget(m_lblBatch, 0, Qt::AlignTop);
    top->addLayout(batchBox);
    top->addSpacing(metrics.averageCharWidth() * 4);
    top->addWidget(m_lblFilter, 0, Qt::AlignTop);
    top->addWidget(m_cboFilter, 0, Qt::AlignTop);
    top->addStretch(1);
    top->addLayout(totals);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_chkAll);
    bottom->addStretch(1);
    for (CommandButton *b : {m_qvbRefresh, m_qvbPrint, m_qvbExport, m_qvbClose})
        bottom->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_flgExport, 1);
    layout->addLayout(bottom);

    setTabOrder(m_cboFilter, m_flgExport);
    setTabOrder(m_flgExport, m_chkAll);
    setTabOrder(m_chkAll, m_qvbRefresh);
    setTabOrder(m_qvbRefresh, m_qvbPrint);
    setTabOrder(m_qvbPrint, m_qvbExport);
    setTabOrder(m_qvbExport, m_qvbClose);

    // The signal also fires when code changes the index. While the options are being filled in,
    // the flag holds it back, so the list is not loaded for a half-filled filter.
    connect(m_cboFilter, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_blnFillingFilter)
            cboFilter_Click();
    });
    connect(m_chkAll, &QCheckBox::toggled, this, [this] { chkAll_Click(); });
    connect(m_flgExport, &QTableWidget::cellClicked, this, [this](int row, int column) { flgExport_Click(row, column); });
    connect(m_flgExport, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int column) { flgExport_DblClick(row, column); });
    connect(m_qvbExport, &QPushButton::clicked, this, [this] { qvbExport_Click(); });
    connect(m_qvbPrint, &QPushButton::clicked, this, [this] { qvbPrint_Click(); });
    connect(m_qvbRefresh, &QPushButton::clicked, this, [this] { qvbRefresh_Click(); });
    connect(m_qvbClose, &QPushButton::clicked, this, [this] { FormKit::closeWindow(*this); });
    FormKit::closeOnEscape(*this);
    Form_Load();
}

// Brings the window to its starting state and loads the first list. Payments load through the
// filter's change handler, the other kinds directly, so each path loads once.
void frmExport::Form_Load()
{
    setAllBox(false);
    m_lblFilter->hide();
    m_cboFilter->hide();
    m_lblTotal->setText(Currency().toCurrencyString());
    m_lblExport->setText(Currency().toCurrencyString());
    setWindowTitle(windowCaption(m_enmSetup));
    m_lblBatch->setText(batchCaption(m_enmSetup));
    if (m_enmSetup == ExportKind::Payments) {
        m_lblFilter->show();
        m_cboFilter->show();
        if (g_cnnDatabase) {
            m_blnFillingFilter = true;
            Load_Options(*m_cboFilter, *g_cnnDatabase, optPaymentType, true, true,
                         g_rsDefaults.isEmpty() ? QVariant() : g_rsDefaults.field(QStringLiteral("G_Option")).value());
            m_blnFillingFilter = false;
        }
        // Filling may already have left the filter on entry 0, and setting the same index again
        // sends no signal. Going to -1 first makes the step to 0 a real change; cboFilter_Click
        // ignores the -1 and loads on the 0.
        m_cboFilter->setCurrentIndex(-1);
        m_cboFilter->setCurrentIndex(0);
    } else {
        loadList();
    }
    m_lblType->clear();
    m_qvbPrint->setEnabled(false);
    enableExport();
}

// Built anew for each use, so a changed user, option or connection is picked up. The session and
// connection pointers are borrowed from the globals that own them, and the batch type callback
// captures this form, so the context must not outlive either.
ExportContext frmExport::context()
{
    ExportContext c;
    c.session = g_objSession.get();
    c.connection = g_cnnDatabase.get();
    c.options = ExportOptions::fromDefaults(g_rsDefaults);
    c.login = g_strLogin;
    c.kind = m_enmSetup;
    c.status = showMainStatus;
    c.batchTypeText = [this](const QString &text) { m_lblType->setText(text); };
    return c;
}

// Empties the grid first, so a missing database or a failed load leaves no old rows on display.
// The callers set the totals to zero beforehand for the same reason: an early return here does not
// touch them.
void frmExport::loadList()
{
    m_flgExport->setRowCount(0);
    m_batchWaiting = false;
    if (!g_cnnDatabase)
        return;
    // Asked before the list is read, because the answer must also stand when the load fails or
    // finds nothing: Export can then still be offered for the waiting batch.
    m_batchWaiting = stampedBatchWaits(context());
    const ExportOptions options = ExportOptions::fromDefaults(g_rsDefaults);
    const bool payments = m_enmSetup == ExportKind::Payments;
    if (m_enmSetup == ExportKind::Rents)
        paintMainStatus(QStringLiteral("Fetching Rents ready to export..."));
    else if (payments)
        paintMainStatus(QStringLiteral("Fetching Payments ready to export..."));
    // Entry 0 of the filter stands for all types and is passed as 0, as is an empty choice. From
    // entry 1 on, the type number stored with the entry is used; kinds other than payments pass 0.
    const qint32 paymentType = payments && m_cboFilter->currentIndex() > 0 ? m_cboFilter->currentData().toInt() : 0;
    {
        WaitCursor wait;
        // The list is read in one go: its progress is painted now and then, so the user sees it move.
        QElapsedTimer painted;
        const auto progress = [&painted](const QString &text) {
            // Texts that arrive within 100 ms of the last painting are set without forcing a
            // paint, which would slow the load. For texts at 0, 40 and 120 ms, the first is
            // painted because the timer is not yet valid, the second is just set, and the third is
            // painted and restarts the timer.
            if (painted.isValid() && painted.elapsed() < 100) {
                showMainStatus(text);
                return;
            }
            paintMainStatus(text);
            painted.start();
        };
        if (!m_list.load(m_enmSetup, *g_cnnDatabase, options, g_arrRevAccounts, paymentType, progress))
            return;
    }
    showRows();
    if (m_list.isEmpty()) {
        // Nothing here switches the box on again; the filter and refresh handlers enable it before
        // they load.
        m_chkAll->setEnabled(false);
        return;
    }
    m_lblTotal->setText(m_list.total().toCurrencyString());
    Calc_ReadyToExport();
    if (m_enmSetup == ExportKind::Rents)
        showMainStatus(QString::number(m_list.count()) + QStringLiteral(" Rents are ready to export."));
    else if (payments)
        showMainStatus(QString::number(m_list.count()) + QStringLiteral(" Payments are ready to export."));
}

void frmExport::showRows()
{
    m_flgExport->setRowCount(m_list.count());
    for (int r = 0; r < m_list.count(); ++r) {
        const QStringList &cells = m_list.cells(r);
        // Starts at 1 because column 0 belongs to the picture that showRow makes. The second bound
        // matters when a row carries more cells than the grid has columns: the extra ones are not
        // shown, and no missing header item is read.
        for (int c = 1; c < cells.size() && c < m_flgExport->columnCount(); ++c) {
            auto *item = new QTableWidgetItem(cells.at(c));
            item->setTextAlignment(Qt::Alignment(m_flgExport->horizontalHeaderItem(c)->textAlignment()));
            m_flgExport->setItem(r, c, item);
        }
        // Has to follow the cells, since it overwrites the text of column 1 with the row's state.
        showRow(r);
    }
}

// Column 0 shows the row's picture, column 1 its state.
void frmExport::showRow(int row)
{
    const RowStatus status = m_list.status(row);
    auto *picture = new QTableWidgetItem;
    // The list's sixth picture is the warning sign; a document that went out shows the success
    // sign instead.
    picture->setIcon(status == RowStatus::Exported ? Icons::themed(QStringLiteral("emblem-default"))
                                                   : gridPicture(rowPicture(status)));
    picture->setTextAlignment(Qt::AlignCenter);
    // Keeps the state's picture number with the cell. For an exported row this is still the number
    // from rowPicture, although the icon shown is a different one.
    picture->setData(Qt::UserRole, rowPicture(status));
    m_flgExport->setItem(row, 0, picture);
    if (QTableWidgetItem *text = m_flgExport->item(row, 1))
        text->setText(rowStatusText(status));
}

void frmExport::Calc_ReadyToExport()
{
    m_lblExport->setText(m_list.readyTotal().toCurrencyString());
}

// setChecked sends its signal before it returns, so the flag covers exactly this change. Without
// it, a box that merely follows the rows would select or clear the whole list through
// chkAll_Click.
void frmExport::setAllBox(bool checked)
{
    m_blnSkipChkAll = true;
    m_chkAll->setChecked(checked);
    m_blnSkipChkAll = false;
}

void frmExport::Form_Activate()
{
    if (!m_blnRefreshOnActivate)
        return;
    // Cleared before the refresh, because the refresh can open a question box; an activation
    // arriving meanwhile then does not start a second refresh.
    m_blnRefreshOnActivate = false;
    qvbRefresh_Click();
}

void frmExport::cboFilter_Click()
{
    if (m_cboFilter->currentIndex() < 0)
        return;
    // Must come before loadList, which disables the box again when the new filter finds no rows.
    m_chkAll->setEnabled(true);
    m_lblTotal->setText(Currency().toCurrencyString());
    m_lblExport->setText(Currency().toCurrencyString());
    loadList();
    m_lblBatchNum->clear();
    m_lblType->clear();
    m_qvbPrint->setEnabled(false);
    enableExport();
}

void frmExport::chkAll_Click()
{
    if (m_blnSkipChkAll)
        return;
    m_list.selectAll(m_chkAll->isChecked());
    for (int r = 0; r < m_list.count(); ++r)
        showRow(r);
    Calc_ReadyToExport();
    // A checked box over exported rows offers no Export.
    enableExport();
}

// A click in column 0 toggles the row's selection; a click elsewhere just makes the row current.
// The list's position is moved along with the grid so that both stand on the same row.
void frmExport::flgExport_Click(int row, int column)
{
    if (!m_list.isEmpty() && row >= 0 && row < m_list.count()) {
        if (column == 0 && m_list.toggle(row))
            showRow(row);
        m_list.moveTo(row);
        Calc_ReadyToExport();
    }
    enableExport();
    // Unselecting one row of a fully selected list clears the box, and selecting the last missing
    // row checks it, in both cases without touching the other rows.
    setAllBox(m_list.allSelected());
    if (row >= 0 && column >= 0)
        m_flgExport->setCurrentCell(row, column);
}

// Opens the payment behind a row. Column 0 is left out because clicks there already toggle the
// selection.
void frmExport::flgExport_DblClick(int row, int column)
{
    if (m_enmSetup != ExportKind::Payments || column == 0 || row < 0 || row >= m_list.count())
        return;
    m_list.moveTo(row);
    const qint32 paymentId = m_list.documentId(row);
    if (g_cnnDatabase)
        tenantAndUnitOfPayment(*g_cnnDatabase, paymentId, m_lngPayTenantID, m_lngPayUnitID);
    // The payment may be changed in the window opened next, so the list is loaded again when this
    // form is next activated.
    m_blnRefreshOnActivate = true;
    openPaymentDetails(paymentId);
}

void frmExport::openPaymentDetails(qint32 paymentId)
{
    // No caller code: a print there must not mark a row in some other screen's list.
    documents::showDocumentDetails(documents::DocumentKind::Payment, paymentId, documents::CallerNone, nullptr);
}

void frmExport::enableExport()
{
    m_qvbExport->setEnabled(m_list.anyReady() || m_batchWaiting);
}

bool frmExport::exportAllowed() const
{
    // A window stays open across a change of user: the level is asked again at every export.
    return Command_Allowed(exportCommand(m_enmSetup), g_intUserLevel);
}

// Runs the export for the window's kind, then redraws the rows from the states the run left in the
// list. The permission, the database and the need for a run are checked here again and not left to
// the button's enabled state.
void frmExport::qvbExport_Click()
{
    // A run without a ready row makes no batch; it only posts one that waits.
    if (!exportAllowed() || !g_cnnDatabase || (!m_list.anyReady() && !m_batchWaiting))
        return;
    {
        WaitCursor wait;
        ExportContext c = context();
        switch (m_enmSetup) {
        case ExportKind::Rents:
        case ExportKind::Charges:
        case ExportKind::CreditNotes:
            Export_Invoices(c, m_list, m_batch, g_arrRevAccounts);
            // Number 0 means the run left no ledger batch number to show, so the label keeps its
            // text.
            if (m_batch.number != 0)
                m_lblBatchNum->setText(QLatin1Char(' ') + QLatin1Char(' ') + QString::number(m_batch.number));
            break;
        case ExportKind::Payments:
        case ExportKind::Prepayments:
            Export_Receipts(c, m_list, m_batch, m_receiptBatches);
            if (m_batch.number != 0)
                m_lblBatchNum->setText(QLatin1Char(' ') + QLatin1Char(' ') + QString::number(m_batch.number));
            break;
        }
        for (int r = 0; r < m_list.count(); ++r)
            showRow(r);
        Calc_ReadyToExport();
        // The run may have posted the waiting batch or left a new one, so this is asked again
        // before the Export button is set.
        m_batchWaiting = stampedBatchWaits(c);
        enableExport();
        if (m_batch.batchId != 0)
            m_qvbPrint->setEnabled(true);
    }
    // The batch report follows every export that recorded a batch, when the company asks for it.
    if (context().options.printExport && m_batch.batchId != 0)
        qvbPrint_Click();
}

void frmExport::qvbPrint_Click()
{
    if (m_batch.batchId == 0)
        return;
    WaitCursor wait;
    // A receipt export prints every batch it made, one per bank.
    QVector<qint32> batchIds;
    for (const BatchState &b : std::as_const(m_receiptBatches))
        batchIds.append(b.batchId);
    // Invoice kinds have one batch, and a receipt run with an empty batch list falls back to the
    // same one. With receipt batches 41 and 42, two reports are printed; a rent export with batch
    // 41 prints one.
    if (isInvoiceFamily(m_enmSetup) || batchIds.isEmpty())
        batchIds = {m_batch.batchId};
    for (qint32 id : std::as_const(batchIds))
        documents::reportLibrary().Print_Export(g_objSession.get(), g_cnnDatabase.get(), id, reportKind(m_enmSetup),
                                               g_lngUserID);
}

// Loads the list afresh. The question appears while Print is enabled, that is, while an exported
// batch can still be printed from here; any answer but Yes leaves the form as it is.
void frmExport::qvbRefresh_Click()
{
    if (m_qvbPrint->isEnabled()
        && Dialogs::message(QStringLiteral("When this form is refreshed you will only be able to\r\n"
                                           "print the Export Batch report from the Reports form.\r\n\n"
                                           "Are you sure you want to refresh this form?"),
                            Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation, QStringLiteral("Confirm Form Refresh"),
                            2, this)
               != Dialogs::Answer::Yes)
        return;
    WaitCursor wait;
    m_list.clear();
    // These batches belong to the export whose rows were just cleared, so a later print must not
    // include them.
    m_receiptBatches.clear();
    m_chkAll->setEnabled(true);
    m_lblTotal->setText(Currency().toCurrencyString());
    m_lblExport->setText(Currency().toCurrencyString());
    if (m_enmSetup == ExportKind::Payments) {
        // The filter goes to no entry and back to "All": its change loads the list and clears
        // the batch number, whichever entry was chosen.
        m_cboFilter->setCurrentIndex(-1);
        m_cboFilter->setCurrentIndex(0);
    } else {
        loadList();
    }
    m_lblType->clear();
    m_qvbPrint->setEnabled(false);
    enableExport();
}

// Opens a new export window for the kind, or returns null when the user's level does not allow the
// command or there is no main window.
frmExport *Show_ExportScreen(ExportKind kind)
{
    if (!Command_Allowed(exportCommand(kind), g_intUserLevel))
        return nullptr;
    frmMDI *main = MainWindow();
    if (!main)
        return nullptr;
    auto *screen = new frmExport(kind);
    QMdiSubWindow *sub = main->showChild(screen, FormKit::ChildSize::Growing, true);
    QMdiArea *area = main->mdiArea();
    // The form is the connection's context object, so Qt drops the connection when the form is
    // destroyed and the captured pointer is not used afterwards. Activations of other windows are
    // filtered out by comparing with this form's own subwindow.
    QObject::connect(area, &QMdiArea::subWindowActivated, screen, [screen, sub](QMdiSubWindow *now) {
        if (now == sub)
            screen->Form_Activate();
    });
    return screen;
}

}

// The end of the running command's name picks the kind: "mnuExportSub3" leaves "3", which gives
// Payments. A name without the prefix, without a number after it, or with a number outside 0 to 4
// opens nothing.
void frmMDI::mnuExportSub_Click()
{
    static const ledgerexport::ExportKind kinds[] = {ledgerexport::ExportKind::Rents, ledgerexport::ExportKind::Charges,
                                                     ledgerexport::ExportKind::CreditNotes, ledgerexport::ExportKind::Payments,
                                                     ledgerexport::ExportKind::Prepayments};
    const QString prefix = QStringLiteral("mnuExportSub");
    bool ok = false;
    const int item = m_running.startsWith(prefix) ? m_running.mid(prefix.size()).toInt(&ok) : -1;
    if (!ok || item < 0 || item > 4)
        return;
    WaitCursor wait;
    ledgerexport::Show_ExportScreen(kinds[item]);
}
