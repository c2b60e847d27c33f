// The tenancy's documents on the Charges and Payments pages, its balance on the General page,
// and opening, entering, printing and deleting documents from those pages.
#include "program/tenants/frmTenant.h"

#include "program/tenants/TenantLedgers.h"
#include "program/tenants/TenantScreenRules.h"

#include "program/documents/ChargeRules.h"
#include "program/documents/DocumentDeletion.h"
#include "program/documents/DocumentScreens.h"
#include "program/documents/frmCharge.h"
#include "program/documents/frmDocument.h"
#include "program/documents/frmPayment.h"
#include "program/rules/RecordLookups.h"

#include "common/DialogService.h"
#include "common/CurrentError.h"
#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "finder/own-data/FinderKinds.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace tenants {

namespace {

// Insert and Delete in a ledger grid; other keys go on as usual.
class LedgerKeys : public QObject
{
public:
    // The filter becomes a child of the object passed as parent. connectLedgers passes the grid,
    // so the filter and its callback last exactly as long as the grid does.
    LedgerKeys(QObject *parent, std::function<void(int key)> onKey) : QObject(parent), m_onKey(std::move(onKey)) {}

protected:
    // Returning true for the two keys ends their handling, so the grid itself never sees them. All
    // other events go to the base class, which lets them through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            // The cast is valid only because the event type was checked first.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Insert || key == Qt::Key_Delete) {
                m_onKey(key);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int key)> m_onKey;
};

// One cell of a ledger row: a text, or a ticked or empty box.
struct LedgerCell
{
    QString text;
    int picture = -1;   // -1 text, 0 empty box, 1 ticked box
};
// Both results are 0 or above, which is how loadLedgerRows tells a box from a text: a set flag
// gives 1, a cleared one 0, and a text cell keeps -1.
LedgerCell box(bool set)
{
    return {QString(), set ? 1 : 0};
}

QString money(const Currency &amount)
{
    return amount.toCurrencyString();
}

}

// Attaches the signals of both ledger pages. The controls must already have been built, and a
// second call would connect everything twice.
void frmTenant::connectLedgers()
{
    // The clicked signal comes only from the user, not from setChecked, so the option set by
    // showLedgerPage does not start another load.
    for (int i = 0; i < 3; ++i)
        connect(m_optCharge[i], &QRadioButton::clicked, this, [this, i] { optCharge_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(m_optPay[i], &QRadioButton::clicked, this, [this, i] { optPay_Click(i); });
    // The number beside each grid is the code stored in m_intEditGrid, which qvbPrint_Click reads
    // to choose the grid: 3 for charges, 4 for payments.
    const std::pair<QTableWidget *, int> grids[] = {{m_flgCharge, 3}, {m_flgPayment, 4}};
    for (const auto &[grid, editGrid] : grids) {
        // Plain copies are taken because lambdas cannot capture structured bindings before C++20.
        QTableWidget *g = grid;
        const int code = editGrid;
        // A load ends by setting the current cell to -1. Ignoring negative rows keeps the code of
        // the grid that last had a real row.
        connect(g, &QTableWidget::currentCellChanged, this, [this, code](int row) {
            if (row >= 0)
                m_intEditGrid = code;
        });
        connect(g, &QTableWidget::cellClicked, this, [this, g] { m_qvbPrint->setEnabled(g->currentRow() >= 0); });
        connect(g, &QTableWidget::cellDoubleClicked, this, [this, g] { openSelectedDocument(g); });
        // Insert goes by the open tab, as the New button does, while Delete works on the grid that
        // received the key.
        g->installEventFilter(new LedgerKeys(g, [this, g](int key) {
            if (key == Qt::Key_Insert)
                qvbNew_Click();
            else
                deleteSelectedDocument(g);
        }));
    }
    // The Payments list's hint shows in the status bar while the pointer is over it.
    m_flgPayment->setMouseTracking(true);
    // The tooltip is emptied while prepayments are listed, so the status text is left alone then.
    connect(m_flgPayment, &QTableWidget::entered, this, [this] {
        if (!m_flgPayment->toolTip().isEmpty())
            showStatus(m_flgPayment->toolTip());
    });
    connect(m_qvbNew, &QPushButton::clicked, this, [this] { qvbNew_Click(); });
    connect(m_qvbPrint, &QPushButton::clicked, this, [this] { qvbPrint_Click(); });
}

// Turns the checked button into its document kind. If neither of the first two is checked, the
// third is assumed, so there is always a result.
int frmTenant::chargePage() const
{
    return chargePageKind(m_optCharge[0]->isChecked() ? 0 : m_optCharge[1]->isChecked() ? 1 : 2);
}

int frmTenant::paymentPage() const
{
    return paymentPageKind(m_optPay[0]->isChecked() ? 0 : 1);
}

// Payments and prepayments share one grid; every other kind, even an unknown one, gets the charges
// grid. Callers that need a valid kind check ledgerPage as well.
QTableWidget *frmTenant::ledgerGridOf(int documentKind) const
{
    return documentKind == PaymentDocument || documentKind == PrepaymentDocument ? m_flgPayment : m_flgCharge;
}

void frmTenant::optCharge_Click(int index)
{
    // While the screen itself is loading, the click is ignored.
    if (m_blnLoading)
        return;
    showLedgerPage(chargePageKind(index));
    // The load leaves no row selected, so there is nothing to print until a row is clicked again.
    m_qvbPrint->setEnabled(false);
}

void frmTenant::optPay_Click(int index)
{
    if (m_blnLoading)
        return;
    showLedgerPage(paymentPageKind(index));
    m_qvbPrint->setEnabled(false);
}

// The page set up afresh for its kind and read again: option, columns, rows, the New button's
// tooltip and the status text.
void frmTenant::showLedgerPage(int documentKind)
{
    // An unknown kind must stop here, because the arithmetic below would index outside the button
    // arrays.
    if (!ledgerPage(documentKind))
        return;
    const bool payments = ledgerGridOf(documentKind) == m_flgPayment;
    // The button's index is the kind minus the first kind of its page. This holds only while rent,
    // charge and credit note have consecutive values in that order, and payment is followed
    // directly by prepayment.
    QRadioButton *option = payments ? m_optPay[documentKind - PaymentDocument] : m_optCharge[documentKind - RentDocument];
    {
        const QScopedValueRollback<bool> busy(m_blnLoading, true);
        option->setChecked(true);
    }
    // The columns must be in place before the rows are read, because loadLedgerRows drops cells
    // beyond the column count and copies the alignment from the header.
    resetLedgerGrid(ledgerGridOf(documentKind), documentKind);
    loadLedger(documentKind);
    // The local name does not get in the way of texts::PaymentGridTip below: in front of :: only
    // namespaces and types are looked up.
    const LedgerTexts texts = ledgerTexts(documentKind);
    m_qvbNew->setToolTip(texts.newTip);
    showStatus(texts.status);
    if (payments)
        m_flgPayment->setToolTip(documentKind == PaymentDocument ? texts::PaymentGridTip : QString());
    option->setFocus();
}

void frmTenant::resetLedgerGrid(QTableWidget *grid, int documentKind)
{
    // Clearing removes the contents and headers but keeps the number of rows, so that is set to 0
    // separately. An unknown kind leaves an empty grid.
    grid->clear();
    grid->setRowCount(0);
    const LedgerPage *page = ledgerPage(documentKind);
    if (!page)
        return;
    const QList<finder::HeaderColumn> columns = finder::parseHeader(page->format);
    grid->setColumnCount(static_cast<int>(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        // The title is shown trimmed but measured with its padding: ten characters of 7 pixels
        // each give 10 × 7 + 8 = 78 pixels. The alignment set on this item is later passed on to
        // the cells below it.
        auto *item = new QTableWidgetItem(columns.at(c).title.trimmed());
        item->setTextAlignment(columns.at(c).alignment);
        grid->setHorizontalHeaderItem(c, item);
        // The padded caption is the column's starting width.
        grid->setColumnWidth(c, grid->fontMetrics().horizontalAdvance(columns.at(c).title) + 8);
    }
}

// Unlike reloadLedgerPage, this also checks the option of the given kind and moves the focus to
// it.
void frmTenant::rebuildDocumentList(int documentKind)
{
    showLedgerPage(documentKind);
}

// The page's rows read again where it stands, its option and the focus left alone: money
// entered or taken back elsewhere changes what the documents shown still owe.
void frmTenant::reloadLedgerPage(int documentKind)
{
    // The kind should be the one now checked on its page. With another kind the grid would show
    // rows that selectedDocument then looks up in the wrong list.
    resetLedgerGrid(ledgerGridOf(documentKind), documentKind);
    loadLedger(documentKind);
}

// Picks the reader for the kind and passes it both the tenant and the unit of the loaded tenancy.
// An unknown kind reads nothing.
void frmTenant::loadLedger(int documentKind)
{
    const qint32 tenantId = m_Tenant.Tenant_ID;
    const qint32 unitId = m_Tenant.Unit_ID;
    switch (documentKind) {
    case RentDocument:
        Get_Rents(tenantId, unitId);
        break;
    case ChargeDocument:
        Get_Charges(tenantId, unitId);
        break;
    case CreditNoteDocument:
        Get_CreditNotes(tenantId, unitId);
        break;
    case PaymentDocument:
        Get_Payments(tenantId, unitId);
        break;
    case PrepaymentDocument:
        Get_Prepayments(tenantId, unitId);
        break;
    default:
        break;
    }
}

// The common loading path for the five lists. Read fills the list from the database, and cells
// turns one record into its row. Grid row r always shows list entry r; selectedDocument and
// markDocumentPrinted depend on this, so the grid must not be sorted or have rows removed without
// the list following.
template <class Row, class Read, class Cells>
void frmTenant::loadLedgerRows(int documentKind, qint32 tenantId, qint32 unitId, QVector<Row> &list, Read read, Cells cells)
{
    // Emptied before anything can fail, so a missing connection does not leave the previous
    // tenancy's documents in the list.
    list.clear();
    if (!m_context.connection)
        return;
    const LedgerPage *page = ledgerPage(documentKind);
    if (!read(*m_context.connection, tenantId, unitId, &list)) {
        ErrorADO(*m_context.connection, page->location);
        return;
    }
    QTableWidget *grid = ledgerGridOf(documentKind);
    // Filling the grid can send signals; handlers that test m_blnLoading stay quiet until the
    // method returns.
    const QScopedValueRollback<bool> busy(m_blnLoading, true);
    grid->setRowCount(static_cast<int>(list.size()));
    for (int r = 0; r < list.size(); ++r) {
        const QVector<LedgerCell> row = cells(list.at(r));
        // Both limits count: a record with nine cells on a grid of eight columns loses its last
        // cell and goes no further.
        for (int c = 0; c < row.size() && c < grid->columnCount(); ++c) {
            const LedgerCell &cell = row.at(c);
            QTableWidgetItem *item = cell.picture >= 0 ? documents::gridPicture(cell.picture == 1) : new QTableWidgetItem(cell.text);
            if (cell.picture < 0) {
                // Without the editable flag the cell can be selected but not typed into.
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                if (QTableWidgetItem *header = grid->horizontalHeaderItem(c))
                    item->setTextAlignment(Qt::Alignment(header->textAlignment()));
            }
            grid->setItem(r, c, item);
        }
    }
    // No document is selected after a load.
    grid->setCurrentCell(-1, -1);
    grid->clearSelection();
}

// The cells must follow the column order of the page's format. The printed box is cell 6 here,
// counted from 0, and the page's printedColumn has to name the same cell for markDocumentPrinted
// to tick the right one.
void frmTenant::Get_Rents(qint32 tenantId, qint32 unitId)
{
    loadLedgerRows(RentDocument, tenantId, unitId, m_arrRents, readRentLedger, [this](const RentLedgerRow &d) {
        return QVector<LedgerCell>{{d.RentNum}, {Display_Date(d.RentDate, m_context.dateFormat)}, {d.Code}, box(d.Paid),
                                   {money(d.Amount)}, {money(d.Outstand)}, box(d.Printed), {d.BaNumber}, {d.Comment}};
    });
}

// Charges have a due date besides their own date, which puts the printed box in cell 7.
void frmTenant::Get_Charges(qint32 tenantId, qint32 unitId)
{
    loadLedgerRows(ChargeDocument, tenantId, unitId, m_arrCharges, readChargeLedger, [this](const ChargeLedgerRow &d) {
        return QVector<LedgerCell>{{d.ChargeNum}, {d.Code}, box(d.Paid), {money(d.Amount)}, {money(d.Outstand)},
                                   {Display_Date(d.ChargeDate, m_context.dateFormat)},
                                   {Display_Date(d.DueDate, m_context.dateFormat)}, box(d.Printed), {d.BaNumber}, {d.Comment}};
    });
}

// Credit notes show whether they have been applied instead of an outstanding amount; the printed
// box is cell 4.
void frmTenant::Get_CreditNotes(qint32 tenantId, qint32 unitId)
{
    loadLedgerRows(CreditNoteDocument, tenantId, unitId, m_arrCreditNotes, readCreditNoteLedger, [this](const CreditNoteLedgerRow &d) {
        return QVector<LedgerCell>{{d.CreditNumber}, {Display_Date(d.CreditDate, m_context.dateFormat)}, {money(d.Amount)},
                                   box(d.Applied), box(d.Printed), {d.BaNumber}, {d.Comment}};
    });
}

// Payments carry a payor and no paid or outstanding cell; the printed box is cell 4.
void frmTenant::Get_Payments(qint32 tenantId, qint32 unitId)
{
    loadLedgerRows(PaymentDocument, tenantId, unitId, m_arrPayments, readPaymentLedger, [this](const PaymentLedgerRow &d) {
        return QVector<LedgerCell>{{d.PaymentNum}, {Display_Date(d.PayDate, m_context.dateFormat)}, {d.Code},
                                   {money(d.Amount)}, box(d.Printed), {d.BaNumber}, {d.Payor}, {d.Comment}};
    });
}

// The two boxes stand side by side, printed in cell 4 and complete in cell 5, so swapping them
// would go unnoticed by the loader.
void frmTenant::Get_Prepayments(qint32 tenantId, qint32 unitId)
{
    loadLedgerRows(PrepaymentDocument, tenantId, unitId, m_arrPrepayments, readPrepaymentLedger, [this](const PrepaymentLedgerRow &d) {
        return QVector<LedgerCell>{{d.PrePayNumber}, {d.Code}, {money(d.Amount)},
                                   {Display_Date(d.PrePayDate, m_context.dateFormat)}, box(d.Printed), box(d.Complete),
                                   {d.Payor}, {d.Comment}};
    });
}

// The selected row's document on the page shown in the grid; no ID when no document row is selected.
frmTenant::SelectedDocument frmTenant::selectedDocument(QTableWidget *grid) const
{
    SelectedDocument s;
    // The kind is filled in even when no row is selected, so callers have to test the ID and not
    // the kind.
    s.kind = grid == m_flgPayment ? paymentPage() : chargePage();
    const int row = grid->currentRow();
    if (row < 0 || row >= grid->rowCount())
        return s;
    // A generic lambda is used because the five lists hold different record types that share ID
    // and Printed. The size check covers a grid with more rows than its list.
    const auto take = [&s, row](const auto &list) {
        if (row < list.size()) {
            s.id = list.at(row).ID;
            s.printed = list.at(row).Printed;
        }
    };
    switch (s.kind) {
    case RentDocument: take(m_arrRents); break;
    case ChargeDocument: take(m_arrCharges); break;
    case CreditNoteDocument: take(m_arrCreditNotes); break;
    case PaymentDocument: take(m_arrPayments); break;
    case PrepaymentDocument: take(m_arrPrepayments); break;
    default: break;
    }
    return s;
}

void frmTenant::openSelectedDocument(QTableWidget *grid)
{
    const SelectedDocument s = selectedDocument(grid);
    if (s.id == 0)
        return;
    // The document screen's closing sets code 12 again; the page of this kind is then rebuilt.
    m_enmFromForm = RefreshDocument;
    // The kind is kept so that the refresh after closing knows which page to rebuild.
    m_enmWhatDocument = s.kind;
    openDocumentDetails(s.kind, s.id);
}

// The document details screen, told to refresh this screen when it closes.
void frmTenant::openDocumentDetails(int documentKind, qint32 id)
{
    // Translates this screen's document kinds into those of the document screens. An unknown kind
    // returns before anything opens.
    documents::DocumentKind kind = documents::DocumentKind::None;
    switch (documentKind) {
    case PaymentDocument: kind = documents::DocumentKind::Payment; break;
    case PrepaymentDocument: kind = documents::DocumentKind::Prepayment; break;
    case RentDocument: kind = documents::DocumentKind::Rent; break;
    case ChargeDocument: kind = documents::DocumentKind::Charge; break;
    case CreditNoteDocument: kind = documents::DocumentKind::CreditNote; break;
    default: return;
    }
    documents::showDocumentDetails(kind, id, documents::CallerTenant, this);
}

void frmTenant::qvbNew_Click()
{
    if (m_Tenant.Tenant_ID <= 0)
        return;
    // The numbers are the tab positions set in buildWindow: 4 is Charges and 5 is Payments. On the
    // other tabs New does nothing.
    switch (m_sstTenant->currentIndex()) {
    case 4: {
        documents::frmCharge::Preset preset;
        const int kind = chargePage();
        // Anything that is neither rent nor charge becomes a credit note, which matches the three
        // kinds chargePage can give.
        preset.kind = kind == RentDocument ? documents::ChargeKind::Rent
                      : kind == ChargeDocument ? documents::ChargeKind::Charge
                                               : documents::ChargeKind::CreditNote;
        preset.tenantId = m_Tenant.Tenant_ID;
        preset.unitId = m_Tenant.Unit_ID;
        preset.callerCode = documents::CallerTenant;
        preset.opener = this;
        documents::Show_ChargeScreen(preset);
        break;
    }
    case 5: {
        documents::frmPayment::Preset preset;
        preset.mode = paymentPage() == PaymentDocument ? documents::frmPayment::PaymentMode
                                                       : documents::frmPayment::PrepaymentMode;
        preset.tenantId = m_Tenant.Tenant_ID;
        preset.unitId = m_Tenant.Unit_ID;
        preset.callerCode = documents::CallerTenant;
        preset.opener = this;
        documents::Show_PaymentScreen(preset);
        break;
    }
    default:
        break;
    }
}

void frmTenant::qvbPrint_Click()
{
    // The wait cursor lasts until the method returns, so it also covers the check for the printed
    // mark after printing.
    const WaitCursor busy;
    if (!m_context.print)
        return;
    // The General page prints the chosen tenant report, not a document, and only entry 0 with a
    // loaded tenant leads to one.
    if (m_sstTenant->currentIndex() == 0) {
        if (m_cboTentReport->currentIndex() == 0 && m_Tenant.Tenant_ID > 0)
            m_context.print(TenantLedgerReport, m_Tenant.Tenant_ID);
        return;
    }
    // The code is 3 or 4 after a row has become current in the charges or payments grid. With any
    // other value nothing is printed.
    if (m_intEditGrid != 3 && m_intEditGrid != 4)
        return;
    QTableWidget *grid = m_intEditGrid == 3 ? m_flgCharge : m_flgPayment;
    const SelectedDocument s = selectedDocument(grid);
    const LedgerPage *page = ledgerPage(s.kind);
    if (s.id == 0 || !page)
        return;
    const bool receipt = s.kind == PaymentDocument || s.kind == PrepaymentDocument;
    // This starts as the page's own report and is replaced for receipts, whose report depends on
    // the user's printer setting.
    std::optional<int> kind = page->reportKind;
    if (receipt) {
        const QString key = receiptSettingKey(s.kind);
        const QString setting = UserSettings::value(QStringLiteral("Printer"), key);
        kind = receiptKind(s.kind, setting);
        // An empty result means the setting could not be read as a number, so the user is told
        // which setting it is and nothing prints.
        if (!kind) {
            ErrorMessenger(ErrorNumbers::TypeMismatch,
                           QStringLiteral("Type mismatch: the printer setting \"%1\" is not a number.").arg(key),
                           QStringLiteral("frmTenant.qvbPrint_Click"));
            return;
        }
    }
    // Reading the value relies on ledgerPage giving a report for each kind other than payments and
    // prepayments, since only those two are checked above.
    m_context.print(*kind, s.id);
    // The report library marks what it printed; a row already printed at loading needs no look.
    if (!s.printed && m_context.connection && Check_Printed(*m_context.connection, s.id, page->printedTable))
        markDocumentPrinted(s.kind, s.id);
}

// Ticks the printed box of one row without reading the list again, so the selection stays where it
// is.
void frmTenant::markDocumentPrinted(int documentKind, qint32 id)
{
    const LedgerPage *page = ledgerPage(documentKind);
    QTableWidget *grid = ledgerGridOf(documentKind);
    // Kinds share a grid, so the tick is set only if the document's kind is the one now listed;
    // otherwise it would land on a row of another kind.
    const bool shown = grid == m_flgPayment ? paymentPage() == documentKind : chargePage() == documentKind;
    if (!page || !shown)
        return;
    // The value -1 means not found and also ends the search: the loop runs only while no row has
    // been set, so the first match counts.
    int row = -1;
    const auto find = [&row, id](const auto &list) {
        for (int i = 0; i < list.size() && row < 0; ++i) {
            if (list.at(i).ID == id)
                row = i;
        }
    };
    switch (documentKind) {
    case RentDocument: find(m_arrRents); break;
    case ChargeDocument: find(m_arrCharges); break;
    case CreditNoteDocument: find(m_arrCreditNotes); break;
    case PaymentDocument: find(m_arrPayments); break;
    case PrepaymentDocument: find(m_arrPrepayments); break;
    default: break;
    }
    // The position in the list is also the grid row. The grid takes ownership of the new item and
    // deletes the one it replaces.
    if (row >= 0 && row < grid->rowCount())
        grid->setItem(row, page->printedColumn, documents::gridPicture(true));
}

void frmTenant::deleteSelectedDocument(QTableWidget *grid)
{
    const SelectedDocument s = selectedDocument(grid);
    const LedgerPage *page = ledgerPage(s.kind);
    if (s.id == 0 || !page)
        return;
    // Any answer other than Yes, including closing the box, leaves the document untouched.
    if (Dialogs::message(texts::confirmDelete(page->noun), Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation,
                         texts::ConfirmDeleteTitle, 2, this)
        != Dialogs::Answer::Yes)
        return;
    const documents::Deletion deletion = deleteDocument(s.kind, s.id);
    if (!deletion) {
        // A document the accounting company holds stays, marked with the batch the box names.
        const bool held = !deletion.held.isEmpty();
        Dialogs::message(held ? deletion.held : texts::deleteAborted(s.kind), Dialogs::Buttons::Ok,
                         Dialogs::Icon::Exclamation, texts::DeleteAbortedTitle, 1, this);
        if (held)
            reloadLedgerPage(s.kind);
        return;
    }
    reloadLedgerPage(s.kind);
    // A deleted payment's rents and charges owe again; what was deleted no longer counts in
    // the balance.
    if (s.kind == PaymentDocument)
        reloadLedgerPage(chargePage());
    Calc_Balance();
}

// The document's deletion under the account's rules.
documents::Deletion frmTenant::deleteDocument(int documentKind, qint32 id)
{
    if (!m_context.connection)
        return {};
    data::Connection &c = *m_context.connection;
    const documents::DocumentLedger ledger = documents::documentLedger(m_context.session, m_context.login);
    const QString screen = QStringLiteral("frmTenant");
    switch (documentKind) {
    case RentDocument:
        return documents::deleteRent(c, ledger, id, screen);
    case ChargeDocument:
        return documents::deleteCharge(c, ledger, id, screen);
    case CreditNoteDocument:
        return documents::deleteCreditNote(c, ledger, id, screen);
    case PaymentDocument:
        // Payments and prepayments are deleted with the tenant's ID as well; the other kinds need
        // only the document's own ID.
        return documents::deletePayment(c, ledger, m_Tenant.Tenant_ID, id, screen);
    case PrepaymentDocument:
        return documents::deletePrepayment(c, ledger, m_Tenant.Tenant_ID, id, screen);
    default:
        return {};
    }
}

// The shown tenancy's four totals, each read afresh, and what the tenant owes on its others.
void frmTenant::Calc_Balance()
{
    // Emptied first, so that without a connection or a tenant no earlier balance stays on screen.
    m_lvwBalance->clear();
    if (!m_context.connection || m_Tenant.Tenant_ID <= 0)
        return;
    const QString prefix = QStringLiteral("frmTenant");
    QVector<std::pair<QString, QString>> rows = balanceRows(
        tenantbalance::tenancyTotals(*m_context.connection, m_Tenant.Tenant_ID, m_Tenant.Unit_ID, prefix));
    // The lines for other tenancies are added only if the lookup returns something; otherwise the
    // list ends with the totals of this tenancy.
    if (const auto elsewhere = tenantbalance::owedElsewhere(*m_context.connection, m_Tenant.Tenant_ID, m_Tenant.Unit_ID, prefix))
        rows += owedElsewhereRows(*elsewhere);
    for (const auto &[caption, amount] : rows) {
        // Passing the list to the constructor adds the row and makes the list its owner.
        auto *row = new QTreeWidgetItem(m_lvwBalance, {caption, amount});
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    fitBalanceBox();
}

// The box takes the room its lines need, however many there are and at any font: every caption
// and amount shows whole, none behind a scroll bar.
void frmTenant::fitBalanceBox()
{
    // With both scroll bars off, nothing could bring a hidden line into view, so the sizes worked
    // out below have to be large enough.
    m_lvwBalance->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lvwBalance->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The columns are fitted to their contents first, because the width below is taken from them.
    m_lvwBalance->resizeColumnToContents(0);
    m_lvwBalance->resizeColumnToContents(1);
    const int frame = 2 * m_lvwBalance->frameWidth();
    FormKit::setMinimumChars(m_lvwBalance, BalanceChars);
    // The larger width wins: columns of 120 and 80 pixels with a frame of 2 need 202, which
    // replaces a minimum of 180 but not one of 220.
    m_lvwBalance->setMinimumWidth(
        std::max(m_lvwBalance->minimumWidth(), m_lvwBalance->columnWidth(0) + m_lvwBalance->columnWidth(1) + frame));
    const int rows = m_lvwBalance->topLevelItemCount();
    int height = frame;
    // Counts at least BalanceLines lines, so a short list does not shrink the box. If that were 4,
    // with lines of 18 pixels and a frame of 2, two rows would give 2 + 4 × 18 = 74 and six rows 2
    // + 6 × 18 = 110. A row that asks for more than the usual height gets it.
    for (int i = 0; i < std::max(rows, BalanceLines); ++i)
        height += std::max(FormKit::rowHeight(*m_lvwBalance), i < rows ? m_lvwBalance->sizeHintForRow(i) : 0);
    // A fixed height keeps the layout from squeezing the box and cutting off its last lines.
    m_lvwBalance->setFixedHeight(height);
}

}
