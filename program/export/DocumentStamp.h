#pragma once

#include "program/export/LedgerBatches.h"

#include <optional>

namespace ledgerexport {

// Marks one document exported once the ledger holds it: its batch register row, and the ledger's
// document number when one is given, written by the document's ID and only while it is not marked
// yet, in one statement. False (reported under `procedure`, naming `shownNumber`) when the row
// was not written.
bool stampExported(const ExportContext &context, const QString &table, qint32 id, qint32 batchId,
                   const std::optional<QString> &documentNumber, const QString &shownNumber,
                   const QString &procedure);

}
