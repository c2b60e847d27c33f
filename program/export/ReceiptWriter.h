#pragma once

#include "program/export/DocumentStamp.h"
#include "program/export/HeldDocuments.h"
#include "program/export/ReceiptExport.h"
#include "program/export/RowsByKey.h"

#include <functional>
#include <memory>

namespace accounting { class xapiView; }

namespace ledgerexport {

// Writes the ready rows of one receipt family into the batch the runner made current; what the
// families share (the run's views, the row-failure decision, the stamp) lives here.
class ReceiptWriter
{
public:
    ReceiptWriter(const ExportContext &context, ExportList &list, const QString &procedure);
    virtual ~ReceiptWriter();
    ReceiptWriter(const ReceiptWriter &) = delete;
    ReceiptWriter &operator=(const ReceiptWriter &) = delete;

    const QString &procedure() const { return m_procedure; }
    // Opens and composes the run's views; false when the ledger refused.
    virtual bool openViews();
    virtual void closeViews();
    accounting::xapiView &batchView() { return *m_batch; }
    // The group the rows' documents and stamps are written in, while the runner writes rows.
    void setGroup(DocumentGroup *group) { m_group = group; }
    // Reads the documents of the first ready rows again before any batch is chosen; a failed
    // read fails every ready row.
    void readCurrent() { m_current.start(); }
    // Writes the row's entry into `batch` and marks the row.
    virtual void exportRow(int row, BatchState &batch) = 0;

protected:
    using ViewPtr = std::unique_ptr<accounting::xapiView>;

    QString text(const char *column) const;
    // Opens the six receipt views; false when the ledger refused one.
    bool openReceiptViews();
    // A document without its date cannot be sent: reported, the row failed.
    bool dated(int row, const char *dateColumn, const QString &number);
    // The views of the entry in progress are let go, so the next row starts clean.
    virtual void resetEntry();
    // Brings the row's record up to date with its document, read again inside the group's hold
    // of the ledger, before it is written; false when the row is not to be written (deleted or
    // exported meanwhile, or the read or the hold failed).
    bool current(int row) { return m_group->current(m_current, row) == CurrentDocuments::State::Current; }
    // Runs the entry's ledger calls as one document of the group, unless the ledger holds the
    // document already (`Before`, `copy` says where) or holds it with other values (`Differs`,
    // the row failed and reported); `Not` when a call or the hold failed, which rowFailed then
    // reports; `NoBatch` (the row failed, the runner reports) when no batch could be made for
    // it. The document is kept for the row's stamp.
    DocumentGroup::Written writeEntry(int row, const LedgerDocument &document, const QString &shownNumber,
                                      const std::function<bool()> &calls, LedgerCopy &copy);
    // The batch a written or found entry is stamped with; null when the row failed.
    BatchState *stampBatch(int row, DocumentGroup::Written written, const LedgerCopy &copy, BatchState &current);
    // A row the ledger refused: one decision by its messages, at most one box; the entry's views
    // are reset. A document counted as exported under the duplicate rule is stamped (`stamp`)
    // with the batch of the entry the rule met.
    void rowFailed(int row, BatchState &current, const std::function<void(BatchState &)> &stamp);
    // A failure that left no ledger message: the general box, the row failed.
    void rowFailedPlain(int row, const QString &description);
    // The document's stamp and its row's mark, once the ledger holds the entry (see DocumentGroup).
    void stamp(int row, BatchState &batch, const std::optional<QString> &documentNumber, const QString &shownNumber,
               bool holds = true);

    const ExportContext &m_context;
    ExportList &m_list;
    QString m_procedure;
    accounting::xapiSession *m_session;
    ViewPtr m_batch, m_header, m_applied, m_extra, m_misc, m_pending;
    QString m_holdFailure;  // why the last entry's hold of the company failed, if it did
    DocumentGroup *m_group = nullptr;
    HeldDocuments m_held;
    LedgerDocument m_document;      // the row's document as it goes out
    CurrentDocuments m_current;
};

// `newerLedger`: the receivables version wants its newer receipt entry.
std::unique_ptr<ReceiptWriter> paymentReceiptWriter(const ExportContext &context, ExportList &list, bool newerLedger);
std::unique_ptr<ReceiptWriter> prepaymentReceiptWriter(const ExportContext &context, ExportList &list);
std::unique_ptr<ReceiptWriter> cashReceiptWriter(const ExportContext &context, ExportList &list);

}
