// Payments under cash accounting: a receipt of its own with one revenue distribution, tied to no
// customer of the ledger.
#include "program/export/LedgerIdentity.h"
#include "program/export/ReceiptWriter.h"

#include "platform/accounting/xapiView.h"

#include <QDate>

namespace ledgerexport {

namespace {

// Being in the unnamed namespace, it can be created from outside only through cashReceiptWriter
// below.
class CashWriter : public ReceiptWriter
{
public:
    CashWriter(const ExportContext &context, ExportList &list)
        : ReceiptWriter(context, list, QStringLiteral("frmExport.Export_CashPaymentReceipts"))
    {
    }
    void exportRow(int row, BatchState &batch) override;

private:
    // Pass holds as false when this run did not get the payment written: such a stamp claims no
    // ledger copy and does not count its batch as written.
    void stampPayment(int row, BatchState &batch, bool holds = true)
    {
        stamp(row, batch, std::nullopt, text("Invoice"), holds);
    }
};

void CashWriter::exportRow(int row, BatchState &batch)
{
    m_context.showStatus(QStringLiteral("Exporting Payment: ") + text("Invoice") + QStringLiteral("..."));
    // Comes before any value is read: the group refuses to write a row that was not read again in
    // the same hold of the ledger.
    if (!current(row))
        return;
    const data::Recordset &p = m_list.records();
    const QString number = text("Invoice");
    if (!dated(row, "InvDate", number))
        return;
    const data::Field payor = p.field(QStringLiteral("Payor"));
    // Only a null Payor falls back to the tenant's name, so tenant 12 gives "12 - Ann Lee"; an
    // empty one is kept as it is.
    const QString payer = text("TenantNumber") + QStringLiteral(" - ")
                          + (payor.isNull() ? text("FirstName") + QLatin1Char(' ') + text("LastName") : payor.toText());
    const Currency amount = p.field(QStringLiteral("Amount")).toCurrency();
    const QString account = accountOf(p, m_context.options.chargeRevenueClass);
    accounting::xapiView &h = *m_header;
    accounting::xapiView &line = *m_misc;
    const LedgerDocument document = ledgerDocumentOf(ExportKind::Payments, p, data::Recordset(), true);
    // The entry number is the ledger's: the batch's next, taken inside its write.
    LedgerCopy copy;
    const DocumentGroup::Written written = writeEntry(row, document, number, [&] {
        // The chain stops at the first call that fails, and the distribution line goes in before
        // its header, the batch update last. Header and line carry the same amount: 500 received
        // is 500 distributed. IDACCT is put only when the chosen revenue class has an account
        // column.
        return h.clearGenerate() && h.put(QStringLiteral("RMITTYPE"), 5) && h.put(QStringLiteral("IDRMIT"), number)
        && h.put(QStringLiteral("TEXTRMIT"), QString(text("Name") + QStringLiteral(" - ") + text("UnitNumber")))
        && h.put(QStringLiteral("DATERMIT"), document.date)
        && h.put(QStringLiteral("TEXTPAYOR"), payer) && h.putAmount(QStringLiteral("AMTRMIT"), amount)
        && h.putAmount(QStringLiteral("AMTRMITTC"), amount) && line.clearGenerate()
        && (!m_context.options.chargeRevenueClass || revenueAccountColumn(*m_context.options.chargeRevenueClass).isEmpty()
            || line.put(QStringLiteral("IDACCT"), account))
        && line.putAmount(QStringLiteral("AMTDIST"), amount) && line.insert() && h.insert() && m_batch->update();
    }, copy);
    // The group has already failed and reported a differing row, so rowFailed must not run for it.
    if (written == DocumentGroup::Written::Differs || written == DocumentGroup::Written::NoBatch)
        return;
    if (written == DocumentGroup::Written::Not) {
        // The batch comes in as a parameter because a payment the ledger already has may sit in
        // another batch than the current one.
        rowFailed(row, batch, [&](BatchState &holder) { stampPayment(row, holder, false); });
        return;
    }
    resetEntry();
    // A copy found from before may lie in batch 41 while 57 is being filled; the stamp then names
    // 41. With no batch returned, the payment stays unstamped.
    if (BatchState *holding = stampBatch(row, written, copy, batch))
        stampPayment(row, *holding);
}

}

std::unique_ptr<ReceiptWriter> cashReceiptWriter(const ExportContext &context, ExportList &list)
{
    return std::make_unique<CashWriter>(context, list);
}

}
