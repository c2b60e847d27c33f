#pragma once

#include "common/DialogService.h"
#include "platform/accounting/LedgerStore.h"
#include "platform/data/LazyCommits.h"
#include "program/export/LedgerBatches.h"

#include <QElapsedTimer>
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
    DocumentGroup(const ExportContext &context, ExportList &list, const QString &procedure);
    ~DocumentGroup();
    DocumentGroup(const DocumentGroup &) = delete;
    DocumentGroup &operator=(const DocumentGroup &) = delete;

    enum class Written { Now, Before, Not };
    // Looks for the document in the ledger first and runs its ledger calls, as one part of the
    // group, only when the ledger does not hold it yet: `Before` when it did (`find` answers
    // that, or false when the ledger could not be read). The look-up runs inside the group's
    // hold, so no other user can write the document in between. `Not` when a call or the hold
    // failed; the hold's own failure (the company busy, a refused commit) lands in `why`.
    Written write(const std::function<bool(bool &held)> &find, const std::function<bool()> &calls, QString &why);
    // The stamp of a document the ledger holds or takes with this group: its batch register row,
    // and the ledger's document number when one is given, written by the document's ID only
    // while it is not marked yet and still has the amount and number it went out with; then the
    // row is marked and the batch counts as written. A stamp not written is reported under the
    // group's procedure, naming `shownNumber`, and fails its row.
    void stamp(int row, BatchState &batch, const QString &table, const std::optional<QString> &documentNumber,
               const QString &shownNumber);
    // Commits the ledger's documents, then their stamps; rows whose documents the ledger did not
    // keep are failed, and why is reported once.
    void finish();

private:
    struct Stamp
    {
        int row;
        BatchState *batch;
        QString table;
        std::optional<QString> documentNumber;
        QString shownNumber;
        Currency amount;
    };
    void writeStamps(const QVector<Stamp> &stamps);

    const ExportContext &m_context;
    ExportList &m_list;
    QString m_procedure;
    data::LazyCommits m_lazy;
    std::optional<accounting::DurableCommits> m_durable;   // the ledger's, while the stamps are lazy
    std::optional<accounting::WriteTransaction> m_hold;
    QVector<Stamp> m_stamps;
    int m_documents = 0;
    QElapsedTimer m_held;
    bool m_writing = false;
    Dialogs::ReleaseBeforeWaiting m_release;
};

}
