#pragma once

#include "program/export/LedgerBatches.h"

namespace ledgerexport {

// When the company posts its batches at once, an export first posts every batch of the ledger
// still open or ready to post whose entries are all documents of its family stamped with it
// here: an export stopped after its stamps and before its posting leaves such a batch, and no
// later run would post it. The batch is made ready inside one hold of the ledger, so no other
// export appends to it meanwhile. A batch the ledger posted whose register row was never marked
// is marked. One box names the batches posted.
void postStampedBatches(const ExportContext &context);
// Whether such a batch waits for the family's next export to post it.
bool stampedBatchWaits(const ExportContext &context);

}
