#pragma once

#include "program/export/LedgerBatches.h"

#include <optional>

namespace accounting { class ErrorList; }

namespace ledgerexport {

// What becomes of a document the ledger refused, by the last messages the ledger left.
enum class FailureOutcome {
    Failed,             // "Unable to Export"
    KeptReady,          // left as it was: the rent already in the ledger while duplicates are refused
    CountedExported,    // already in the ledger and duplicates are accepted: stamped as exported
};
struct FailureDecision
{
    FailureOutcome outcome = FailureOutcome::Failed;
    bool box = true;    // the "Exporting Error" box is shown
};
// `cashMethod`: payments sent as cash-method receipts, judged like the other documents.
FailureDecision decideFailure(const accounting::ErrorList &errors, ExportKind kind, std::optional<int> duplicates,
                              bool cashMethod = false);

// Writes every row marked ready into the screen's invoice batch, one invoice (or credit note)
// per document under the tenant's customer, stamps each document the ledger took with the
// batch's register row and marks its row; then lists and posts the batch when the company
// asks for it. A batch kept from an earlier export is used again only while it is still open.
// False when the export ended before its rows (views or batch), reported once.
bool Export_Invoices(const ExportContext &context, ExportList &list, BatchState &state,
                     const QVector<RevAccount> &revAccounts);

}
