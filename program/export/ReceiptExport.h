#pragma once

#include "program/export/LedgerBatches.h"

#include <QVector>

namespace data { class Recordset; }

namespace ledgerexport {

// Whether the ledger's receivables version takes payments through its newer receipt entry:
// "55A", "56A" and "60A" as written, blanks around them aside.
bool usesNewerReceiptEntry(const QString &version);

// The ledger's number of the document a payment allocation paid: a rent or charge number in
// capitals, else the credit note's or prepayment's ledger number without blanks around it.
QString allocationDocument(const data::Recordset &detail);

// Writes every ready row of the payment or prepayment list into a receipt batch: one batch per
// bank code and run when several banks are allowed, else one batch of the default bank. Each
// row the ledger took is stamped and marked; afterwards every batch written into is listed and
// posted when the company asks for it. `batches` gets each batch made, in order; `state` ends on
// the last. False when the export ended before its rows (views), reported once.
bool Export_Receipts(const ExportContext &context, ExportList &list, BatchState &state,
                     QVector<BatchState> &batches);

}
