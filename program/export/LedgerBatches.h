#pragma once

#include "program/export/ExportModel.h"

#include <QDate>
#include <QString>
#include <functional>
#include <map>

namespace accounting { class xapiSession; }
namespace data { class Connection; }

namespace ledgerexport {

// What one export screen runs with: the program's session and connection, the company
// options, the user and the family.
struct ExportContext
{
    accounting::xapiSession *session = nullptr;
    data::Connection *connection = nullptr;
    ExportOptions options;
    QString login;
    ExportKind kind = ExportKind::Rents;
    QDate today = QDate::currentDate();
    std::function<void(const QString &)> status;        // panel 1 of the main window's status bar
    std::function<void(const QString &)> batchTypeText; // the screen's batch state label
    // Runs each time the export is about to take hold of the ledger, the documents it writes
    // next read already; the screens leave it empty, tests act there as another workstation.
    std::function<void()> beforeLedgerHold;
    // Runs when a group's record of its copies is committed and the ledger's commit of them is
    // next; empty on the screens, a test stops a workstation there.
    std::function<void()> beforeLedgerCommit;

    void showStatus(const QString &text) const
    {
        if (status)
            status(text);
    }
};

// The accounting batch an export screen writes into, and its row in the batch register.
struct BatchState
{
    qint32 number = 0;          // the ledger's batch number; 0 until an export chose one
    qint32 lastEntry = 0;       // the last entry number used in it
    qint32 batchId = 0;         // its register row: what the documents are stamped with and Print reports
    QDate date;                 // the ledger's date of the batch, which its register row keeps
    bool written = false;       // this export run wrote a document into it
};

// The batch register. A batch's row is found by number, date and side (invoices or receipts),
// else recorded (type by family, login cut to 20): a batch is recorded only with the first
// stamp that names it, so no run that writes nothing leaves a row behind. Quiet: a failure is
// left in the connection's errors. Runs inside the caller's transaction, which holds the
// register until it commits, so one batch gets one row whoever records it at once. The posted
// mark goes on one row by its ID.
bool recordBatch(const ExportContext &context, BatchState &state);
// The register's batch types of the side of the ledger (invoices or receipts) a family's batches are on.
QVariantList sideBatchTypes(ExportKind kind);
bool Mark_BatchPosted(const ExportContext &context, qint32 batchId);

// The screen's invoice batch when I_Batch is 1: the last open one, if any (reported when the
// ledger could not be read). Otherwise, or when none is open, the batch stays unchosen and
// Create_InvBatch makes one as the first document is written. Create_InvBatch is quiet: the
// ledger's messages stay in the session's list.
bool Fetch_InvBatch(const ExportContext &context, BatchState &state);
bool Create_InvBatch(const ExportContext &context, BatchState &state);
// The same for a cash receipt batch of one bank; a blank bank code means the default bank.
bool Fetch_RecBatch(const ExportContext &context, BatchState &state, const QString &bankCode);
bool Create_RecBatch(const ExportContext &context, BatchState &state, const QString &bankCode);
// A ledger batch's status.
enum LedgerBatchStatus : int { BatchOpen = 1, BatchPosted = 3, BatchReady = 7 };
// A ledger batch's date and status; false when the ledger has no such batch or could not be read.
bool readLedgerBatch(const ExportContext &context, qint32 number, bool receipts, QDate &date, int &status);
// The box of a batch step the ledger refused, with its messages; answers false.
bool batchFailure(const ExportContext &context, const QString &location);

// Whether the ledger wants batch listings printed before posting.
bool Check_ForceBatchPrint(const ExportContext &context);
// Listing (printed mark and ready to post), status change and posting of an invoice batch;
// each reports its own failure and answers whether it worked.
bool Print_InvoiceBatchList(const ExportContext &context, qint32 number);
bool Change_PostingStatus(const ExportContext &context, qint32 number);
bool Post_InvoiceBatch(const ExportContext &context, qint32 number, qint32 batchId);
bool Print_ReceiptBatchList(const ExportContext &context, qint32 number);
bool Post_ReceiptBatch(const ExportContext &context, qint32 number, qint32 batchId);

// After an invoice export: lists and posts the batch when the company posts new batches at
// once and this run wrote into it. A posted batch is let go, so the next export starts a new one.
void Finish_InvoiceBatch(const ExportContext &context, BatchState &state);
void Finish_ReceiptBatch(const ExportContext &context, BatchState &state);

// The ledger batches of a run that hold documents the ledger had already, as a stop before their
// stamps leaves them: such a document is stamped with the batch that holds it, and that batch is
// posted with the run when the company posts its batches at once.
class HoldingBatches
{
public:
    // The batch numbered `number`, its register row recorded with the first stamp that names
    // it; null when the ledger's batch could not be read (reported).
    BatchState *of(const ExportContext &context, qint32 number, bool receipts);
    // Lists and posts, as the run's own batch, each batch a stamp named that is not posted yet.
    void post(const ExportContext &context, bool receipts);

private:
    std::map<qint32, BatchState> m_batches;     // by number; the addresses stay put
};

// The "Exporting Error" box of one accounting message, naming the procedure; the list is cleared.
void showExportingError(accounting::xapiSession *session, const QString &procedure);

}
