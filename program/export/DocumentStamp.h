#pragma once

#include "program/export/LedgerBatches.h"

#include <functional>
#include <optional>

namespace accounting { class xapiSession; }

namespace ledgerexport {

// Marks the document of list row `row` exported once the ledger holds it: its batch register row,
// and the ledger's document number when one is given, written by the document's ID and only while
// it is not marked yet, in one statement; then the row is marked and the batch counts as written.
// False (reported under `procedure`, naming `shownNumber`) when the document was not written.
bool stampExported(const ExportContext &context, ExportList &list, int row, BatchState &batch, const QString &table,
                   const std::optional<QString> &documentNumber, const QString &shownNumber,
                   const QString &procedure);

// Runs one document's ledger calls as one hold of the accounting company: what they write is kept
// together or dropped together, so the ledger never holds half a document, and the company is let
// go before the caller shows any box. False when a call or the hold failed; the hold's own failure
// (the company busy, the commit refused) lands in `why`.
bool writeWhole(accounting::xapiSession &session, const std::function<bool()> &calls, QString &why);

}
