#pragma once

#include "common/DialogService.h"
#include "platform/accounting/LedgerStore.h"
#include "platform/data/LazyCommits.h"
#include "program/export/HeldDocuments.h"
#include "program/export/LedgerBatches.h"
#include "program/export/LedgerIdentity.h"
#include "program/export/RowsByKey.h"

#include <QElapsedTimer>
#include <QSet>
#include <QVector>
#include <functional>
#include <optional>

namespace ledgerexport {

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

    // The batch the group's new documents go to. While none is chosen (number 0), `make` makes
    // one as the first document is written, inside that document's commit of the ledger: a
    // document the ledger refuses takes its new batch with it, so a run that writes nothing
    // leaves no batch behind. A batch found posted or no longer open when the group takes hold
    // of the ledger is let go, and the next document starts another.
    void setBatch(BatchState &batch, std::function<bool()> make);

    // Takes hold of the ledger for the group, unless it holds it already, and brings row `row`
    // (the list standing on it) up to date with its document, read again inside this hold: a
    // deletion waits for the same hold, so a document deleted since it was first read is not
    // written, and one changed goes as it now stands. A hold not had fails the row, reported.
    CurrentDocuments::State current(CurrentDocuments &documents, int row);

    enum class Written { Now, Before, Differs, Not, NoBatch };
    // Looks for the document's own copy in the ledger, and runs its ledger calls, as one part of
    // the group, only when the ledger holds none: `Before` when it holds one with the company's
    // values (`copy` says where), `Differs` when it holds one with other values (the row is
    // failed and the box names both). The row must have been brought up to date by current()
    // inside the same hold, so no other user can delete or write the document in between. `Not`
    // when a call, a read or the commit failed, or the row was not read in this hold; why lands
    // in `why`. `NoBatch` when no batch could be made for it: the ledger's messages stay in its list.
    Written write(HeldDocuments &held, const LedgerDocument &document, int row, const QString &shownNumber,
                  const std::function<bool()> &calls, QString &why, LedgerCopy &copy);
    // Whether a batch could not be made: the caller reports it once and writes no more.
    bool batchRefused() const { return m_batchRefused; }
    // The batch a document found in the ledger is stamped with: the one holding it. Null (the
    // row failed, reported) when the ledger's batch could not be read.
    BatchState *holdingBatch(int row, const LedgerCopy &copy, BatchState &current, bool receipts);
    // The batch of the entry the ledger's duplicate rule met, which a document counted as
    // exported under that rule is stamped with; null (the row failed, reported) when the ledger
    // shows none.
    BatchState *duplicateBatch(HeldDocuments &held, const LedgerDocument &document, int row, BatchState &current,
                               bool receipts);
    // The stamp of a document the ledger holds or takes with this group: its batch register row
    // (recorded with the stamps when the batch has none yet), and the ledger's document number
    // when one is given, written by the document's ID only while it is not marked yet and still
    // holds what went out (`document`); then the row is marked and, when the batch `holds` the
    // document, the batch counts as written. A stamp not written fails its row with a box that
    // names what the ledger and the company hold; a document marked exported by another
    // workstation meanwhile is counted for the run's one message instead.
    void stamp(int row, BatchState &batch, const std::optional<QString> &documentNumber, const QString &shownNumber,
               const LedgerDocument &document, bool holds = true);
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
        bool holds;
        bool writtenHere;   // this run wrote it into the ledger
    };

private:
    void keepOnlyAnOpenBatch();
    void registerBatches(QVector<Stamp> &stamps);
    void writeStamps(QVector<Stamp> stamps);

    const ExportContext &m_context;
    ExportList &m_list;
    QString m_procedure;
    DocumentColumns m_columns;
    HoldingBatches &m_holding;
    data::LazyCommits m_lazy;
    std::optional<accounting::DurableCommits> m_durable;   // the ledger's, while the stamps are lazy
    std::optional<accounting::WriteTransaction> m_hold;
    qint64 m_holdNumber = 0;        // which hold it is, told apart from every other
    int m_readRow = -1;             // the row current() read last, and in which hold
    qint64 m_readInHold = 0;
    QVector<Stamp> m_stamps;
    int m_documents = 0;
    QElapsedTimer m_held;
    bool m_writing = false;
    BatchState *m_batch = nullptr;
    std::function<bool()> m_makeBatch;
    bool m_madeInHold = false;      // the batch was made inside the hold not committed yet
    bool m_batchRefused = false;
    QSet<int> m_writtenRows;
    Dialogs::ReleaseBeforeWaiting m_release;
};

// The box of a document whose ledger copy holds other values than the company's.
void reportDiffering(const QString &shownNumber, const QString &ledger, const QString &company,
                     const QString &procedure);
// After a run: one quiet message when documents of the list were exported at another
// workstation meanwhile.
void tellExportedElsewhere(ExportList &list);
// After a run: one message naming, a line each, the documents deleted since the list was loaded,
// which were not exported.
void tellDeletedMeanwhile(ExportList &list);

}
