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
    bool written = false;       // this export run wrote a document into it
};

// The batch register. insNewBatch records a batch (type by family, login cut to 20); the lookup
// finds a batch's row by number and date; the posted mark goes on one row by its ID.
bool AddNew_APBatch(const ExportContext &context, BatchState &state, const QDate &batchDate);
bool Check_BatchExists(const ExportContext &context, qint32 number, const QDate &batchDate, qint32 &batchId);
bool Mark_BatchPosted(const ExportContext &context, qint32 batchId);

// Makes the screen's invoice batch: the last open one when I_Batch is 1 and one is open, else
// a new one; records it in the register. False (reported) when none could be made.
bool Fetch_InvBatch(const ExportContext &context, BatchState &state);
bool Create_InvBatch(const ExportContext &context, BatchState &state);
// The same for a cash receipt batch of one bank; a blank bank code means the default bank.
bool Fetch_RecBatch(const ExportContext &context, BatchState &state, const QString &bankCode);
bool Create_RecBatch(const ExportContext &context, BatchState &state, const QString &bankCode);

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
    // The batch numbered `number` with its register row (recorded when it has none); null when
    // it could not be read or recorded (reported).
    BatchState *of(const ExportContext &context, qint32 number, bool receipts);
    // Lists and posts, as the run's own batch, each batch a stamp named that is not posted yet.
    void post(const ExportContext &context, bool receipts);

private:
    std::map<qint32, BatchState> m_batches;     // by number; the addresses stay put
};

// The "Exporting Error" box of one accounting message, naming the procedure; the list is cleared.
void showExportingError(accounting::xapiSession *session, const QString &procedure);

}
