#pragma once

#include "common/DialogService.h"
#include "platform/accounting/LedgerStore.h"
#include "platform/data/LazyCommits.h"
#include "program/export/HeldDocuments.h"
#include "program/export/LedgerBatches.h"

#include <QElapsedTimer>
#include <QVector>
#include <functional>
#include <optional>

namespace ledgerexport {

// A family's own table and the columns its documents' numbers and dates are kept in.
struct DocumentColumns
{
    QString table;
    QString number;
    QString date;
};
DocumentColumns documentColumns(ExportKind kind);

// The documents of one export run, written a group at a time: the ledger takes a group in one
// commit, each document a part of it kept or dropped whole, so the ledger never holds half a
// document; the group's stamps follow in one commit of the company database once the ledger's
// commit is on disk. So a document is never stamped before the ledger holds it, and a stop in
// between leaves documents the ledger holds unstamped, which the next export finds there and
// stamps without writing them again. A row whose document waits in a group is marked when the group is done.
// Before any box is shown, or when the group is let go, what it holds is committed, so neither
// company is held while the user reads a box.
class DocumentGroup
{
public:
    // `holding`: the batches of the run that hold documents found in the ledger, kept across groups.
    DocumentGroup(const ExportContext &context, ExportList &list, const QString &procedure, HoldingBatches &holding);
    ~DocumentGroup();
    DocumentGroup(const DocumentGroup &) = delete;
    DocumentGroup &operator=(const DocumentGroup &) = delete;

    enum class Written { Now, Before, Differs, Not };
    // Looks for the document in the ledger by what identifies it, and runs its ledger calls, as
    // one part of the group, only when the ledger holds no copy: `Before` when it holds one with
    // the company's values (`copy` says where), `Differs` when it holds one with other values
    // (the row is failed and the box names both). The look-up runs inside the group's hold, so
    // no other user can write the document in between. `Not` when a call, a read or the hold
    // failed; the hold's own failure (the company busy, a refused commit) lands in `why`.
    Written write(HeldDocuments &held, const LedgerDocument &document, int row, const QString &shownNumber,
                  const std::function<bool()> &calls, QString &why, LedgerCopy &copy);
    // The batch a document found in the ledger is stamped with: the one holding it. Null (the
    // row failed, reported) when its register row could not be had.
    BatchState *holdingBatch(int row, const LedgerCopy &copy, BatchState &current, bool receipts);
    // The stamp of a document the ledger holds or takes with this group: its batch register row,
    // and the ledger's document number when one is given, written by the document's ID only
    // while it is not marked yet and still holds what went out (`document`); then the row is
    // marked and the batch counts as written. A stamp not written fails its row with a box that
    // names what the ledger and the company hold; a document marked exported by another
    // workstation meanwhile is counted for the run's one message instead.
    void stamp(int row, BatchState &batch, const std::optional<QString> &documentNumber, const QString &shownNumber,
               const LedgerDocument &document);
    // Commits the ledger's documents, then their stamps; rows whose documents the ledger did not
    // keep are failed, and why is reported once.
    void finish();

    struct Stamp
    {
        int row;
        qint32 id;
        BatchState *batch;
        std::optional<QString> documentNumber;
        QString shownNumber;
        Currency amount;
        LedgerDocument document;
    };

private:
    bool dropClaimed(int row, const LedgerDocument &document, QVector<LedgerCopy> &copies);
    void writeStamps(const QVector<Stamp> &stamps);

    const ExportContext &m_context;
    ExportList &m_list;
    QString m_procedure;
    DocumentColumns m_columns;
    HoldingBatches &m_holding;
    data::LazyCommits m_lazy;
    std::optional<accounting::DurableCommits> m_durable;   // the ledger's, while the stamps are lazy
    std::optional<accounting::WriteTransaction> m_hold;
    QVector<Stamp> m_stamps;
    int m_documents = 0;
    QElapsedTimer m_held;
    bool m_writing = false;
    Dialogs::ReleaseBeforeWaiting m_release;
};

// The box of a document whose ledger copy holds other values than the company's.
void reportDiffering(const QString &shownNumber, const QString &ledger, const QString &company,
                     const QString &procedure);
// After a run: one quiet message when documents of the list were exported at another
// workstation meanwhile.
void tellExportedElsewhere(ExportList &list);

}
