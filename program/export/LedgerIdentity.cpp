/*
 * Turns a company row into the identity and values by which the ledger is asked for its copy, and
 * decides whether a ledger entry matches that identity. ledgerIdentity fills the kind, number and
 * customer or payer, ledgerDocumentOf builds on it with date, amount and split, and identifies
 * compares the result with an entry's header. Both sides must keep the same spelling rules, or a
 * document already in the ledger would not be found.
 */
#include "program/export/LedgerIdentity.h"

#include "platform/data/Recordset.h"
#include "program/export/ReceiptExport.h"

namespace ledgerexport {

DocumentColumns documentColumns(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Rents: return {QStringLiteral("Rents"), QStringLiteral("RentNum"), QStringLiteral("RentDate")};
    case ExportKind::Charges: return {QStringLiteral("Charges"), QStringLiteral("ChargeNum"), QStringLiteral("ChargeDate")};
    case ExportKind::CreditNotes:
        return {QStringLiteral("CreditNotes"), QStringLiteral("CreditNumber"), QStringLiteral("CreditDate")};
    case ExportKind::Prepayments:
        return {QStringLiteral("Prepayments"), QStringLiteral("PrePayNumber"), QStringLiteral("PrePayDate")};
    case ExportKind::Payments: break;
    }
    // Payments leave the switch by its break and get their columns here.
    return {QStringLiteral("Payments"), QStringLiteral("PaymentNum"), QStringLiteral("PayDate")};
}

QString invoiceDescription(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Charges: return QStringLiteral("Charge: ");
    case ExportKind::CreditNotes: return QStringLiteral("Credit Note: ");
    default: return QStringLiteral("Rent: ");
    }
}

QString spentDocument(const data::Recordset &row)
{
    // The credit note is tested first, so a row with both IDs gives the credit note's number.
    if (row.field(QStringLiteral("CreditNotes_ID")).toInt() > 0)
        return row.field(QStringLiteral("CNDoc")).toText().trimmed();
    if (row.field(QStringLiteral("Prepayments_ID")).toInt() > 0)
        return row.field(QStringLiteral("PPDoc")).toText().trimmed();
    return QString();
}

LedgerDocument ledgerIdentity(ExportKind kind, const data::Recordset &row, bool cashMethod)
{
    const QString tenant = row.field(QStringLiteral("TenantNumber")).toText();
    LedgerDocument document;
    document.number = row.field(documentColumns(kind).number).toText();
    if (isInvoiceFamily(kind)) {
        document.type = kind == ExportKind::CreditNotes ? 3 : 1;
        document.customer = tenant.toUpper();
        document.description = invoiceDescription(kind);
        return document;
    }
    document.invoice = false;
    if (kind == ExportKind::Prepayments) {
        document.type = 3;
        document.customer = tenant.toUpper();
    } else if (cashMethod) {
        // Tied to no customer, the receipt is known by its payer, whose text starts with the tenant.
        document.type = 5;
        // The separator closes the tenant number: "T1 - " is not the start of a payer text
        // beginning "T10 - ".
        document.payor = tenant + QStringLiteral(" - ");
    } else {
        document.customer = tenant.toUpper();
        // A TransType of 0 gives transaction type 1, any other value gives 4.
        document.type = row.field(QStringLiteral("TransType")).toInt() == 0 ? 1 : 4;
        if (document.appliedEntry())
            document.spent = spentDocument(row);
    }
    return document;
}

LedgerDocument ledgerDocumentOf(ExportKind kind, const data::Recordset &row, const data::Recordset &allocations,
                                bool cashMethod)
{
    LedgerDocument document = ledgerIdentity(kind, row, cashMethod);
    document.date = row.field(documentColumns(kind).date).toDate();
    const data::Field amount = row.field(QStringLiteral("Amount"));
    document.amount = amount.isNull() ? Currency() : amount.toCurrency();
    if (kind != ExportKind::Payments || cashMethod)
        return document;
    // The split of the payment over its documents is part of what the ledger must agree on.
    document.split = true;
    // The rows are walked on a copy because move() changes the current row and `allocations` is
    // const.
    data::Recordset lines = allocations;
    for (int r = 0; r < lines.recordCount(); ++r) {
        lines.move(r);
        document.applied.append({allocationDocument(lines), lines.field(QStringLiteral("Amount")).toCurrency()});
    }
    // The row's own Amount is replaced by the sum of the lines: lines of 40 and 60 give 100, and
    // no lines give zero.
    if (document.appliedEntry()) {
        document.amount = Currency();
        for (const Application &line : std::as_const(document.applied))
            document.amount += line.second;
    }
    return document;
}

bool identifies(const LedgerDocument &document, const LedgerEntry &entry)
{
    if (document.invoice != entry.invoice || document.type != entry.type)
        return false;
    // Without a customer the entry must have none either, and its payer text must begin with the
    // document's.
    if (document.customer.isEmpty()) {
        if (!entry.customer.isEmpty() || !entry.payor.startsWith(document.payor))
            return false;
    } else if (entry.customer != document.customer) {
        return false;
    }
    // Capitals make "ab12" and "AB12" match the same entry, so a match alone does not tell such
    // documents apart. The description start keeps rent 100 from matching charge 100.
    if (document.invoice)
        return entry.number == document.number.toUpper() && entry.description.startsWith(document.description);
    if (document.appliedEntry())
        return entry.text == document.number;
    return entry.number == document.number.toUpper();
}

}
