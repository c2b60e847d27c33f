#pragma once

#include "program/export/HeldDocuments.h"
#include "program/export/LedgerBatches.h"

#include <functional>

// Whether a copy the ledger holds is a company document's own. The ledger keeps most document
// numbers in capitals, so a copy found under "P-1" may as well be that of "p-1", a document of
// the same kind and customer or payer; the export, before it writes a document, and a deletion,
// before it lets one go, decide by this one rule.
namespace ledgerexport {

// The ledger batch number the run's waiting stamp of a document names; 0 when none waits.
using WaitingStamp = std::function<qint32(qint32 id)>;

struct OwnCopy
{
    enum class State {
        None,           // the ledger holds no copy of the document's own
        Same,           // it holds one with the company's values: `copy`
        Differs,        // it holds its own with other values: `copy`, the first of them
        LedgerUnread,   // the ledger could not be read; its messages stay in the session's list
        CompanyUnread,  // the company database could not be read; its errors stay in the connection's
    };
    State state = State::None;
    LedgerCopy copy;
};

// The copy of the document `id` of the context's family, which `document` identifies. Of the
// documents numbered alike but for case, a copy is the one's that an export recorded as
// written to its batch before the ledger kept it, or whose stamp names its batch, on record
// or waiting in this run; only a copy written before exports recorded them falls to the one
// numbered as the ledger keeps it (in capitals), failing that the oldest one. An applied
// entry keeps its number as typed, so it never shares a copy.
OwnCopy findOwnCopy(const ExportContext &context, HeldDocuments &held, qint32 id, const LedgerDocument &document,
                    const WaitingStamp &waiting = {});

// The family's records of copies not yet known kept, looked at while the ledger is held and
// before anything is written to it: a record the ledger's batch bears out (an entry it holds
// carries one of its documents, beyond the entries of the documents stamped with that batch or
// recorded there before) is marked kept; any other was made by an export stopped before the
// ledger's commit, and is taken back, so that it never counts for a copy written later into
// the same batch. False when either company could not be read.
bool settleClaims(const ExportContext &context);

}
