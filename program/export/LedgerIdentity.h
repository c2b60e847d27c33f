#pragma once

#include "program/export/ExportModel.h"
#include "program/export/HeldDocuments.h"

#include <QString>

namespace data { class Recordset; }

// What tells a company document apart in the ledger: its kind, its number, its customer or
// payer. The export writes by it, looks for copies by it, and a deletion and the posting of
// a batch left open ask the ledger by it.
namespace ledgerexport {

// A family's own table and the columns its documents' numbers and dates are kept in.
struct DocumentColumns
{
    QString table;
    QString number;
    QString date;
};
DocumentColumns documentColumns(ExportKind kind);

// How an invoice entry's description starts for the family: it tells a rent from a charge
// that carries the same number.
QString invoiceDescription(ExportKind kind);

// The ledger number of the credit note or prepayment an Apply Document payment spent, from a
// row with its IDs and ledger numbers; empty when it spent neither.
QString spentDocument(const data::Recordset &row);

// The identity of the document the row stands on: a row holding its tenant's number
// (TenantNumber), the family's number column and, for a payment, its kind (TransType).
// Payments under cash accounting are receipts tied to no customer, known by their payer.
// The values (date, amount, split) are the caller's to fill.
LedgerDocument ledgerIdentity(ExportKind kind, const data::Recordset &row, bool cashMethod);
// The document as it goes out: its identity and the values the ledger's copy must hold, its
// date and amount and, for a payment under accrual accounting, its split over `allocations`
// (the rows of ExportAllocations); an applied entry applies the total of its lines.
LedgerDocument ledgerDocumentOf(ExportKind kind, const data::Recordset &row, const data::Recordset &allocations,
                                bool cashMethod);

// What an entry's header in the ledger tells of the document it carries.
struct LedgerEntry
{
    bool invoice = true;
    int type = 0;               // the invoice's document type or the receipt's transaction type
    QString customer;
    QString number;             // the invoice or receipt number, as the ledger keeps it
    QString text;               // a receipt's description: an applied entry's payment number as typed
    QString payor;
    QString description;        // an invoice's description
    qint32 batch = 0;
};

// Whether the entry carries the document: the same kind, customer or payer, and number (in the
// ledger's capitals; an applied entry's as typed). The amount never decides.
bool identifies(const LedgerDocument &document, const LedgerEntry &entry);

}
