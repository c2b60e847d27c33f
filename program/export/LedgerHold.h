#pragma once

#include "program/export/LedgerBatches.h"

#include <QString>

namespace ledgerexport {

// What the ledger holds of a company document that is about to be deleted or changed.
struct LedgerHold
{
    enum class State {
        Absent,     // the ledger holds no copy: the document may go
        Stamped,    // it holds one with the company's values: the document is now marked with its batch
        Differs,    // it holds one with other values: the document stays as it is
        Failed,     // a read or the stamp failed
    };
    State state = State::Absent;
    qint32 batch = 0;       // the ledger's batch that holds the copy
    QString number;         // the document's number as the company shows it
    QString ledger;         // Differs: the values of each side
    QString company;
    QString failure;        // Failed: why
};

// Looks the document (`id`, of the context's family) up in the ledger by what identifies it,
// as the export does, before it is deleted or changed. A copy with the company's values stamps the document
// with the batch that holds it, as the export's next run would, its register row recorded when
// it has none. The caller holds the ledger for writing, so no export's group stands half
// committed in it, and the document's row, inside the company transaction the stamp joins.
LedgerHold holdWhatTheLedgerHolds(const ExportContext &context, qint32 id);

// The box of a document not deleted or changed because the ledger holds it: it names the batch
// and what was not done to the document (`what`: "deleted", "changed").
QString ledgerHoldText(const LedgerHold &hold, const QString &what);

}
