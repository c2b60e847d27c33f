// Prepayments: a prepayment receipt with one applied line, whose document number the ledger gives.
#include "program/export/LedgerIdentity.h"
#include "program/export/ReceiptWriter.h"

#include "platform/accounting/xapiView.h"

#include <QDate>

namespace ledgerexport {

namespace {

// Writes a prepayment as one header of type 3 with a single applied line. The ledger numbers the
// document, so that number has to be read back from the line and handed to the stamp.
class PrepaymentWriter : public ReceiptWriter
{
public:
    PrepaymentWriter(const ExportContext &context, ExportList &list)
        : ReceiptWriter(context, list, QStringLiteral("frmExport.Export_PrepaymentReceipts"))
    {
    }
    void exportRow(int row, BatchState &batch) override;

private:
    // `document`: the number the ledger gave the prepayment.
    void stampPrepayment(int row, BatchState &batch, const QString &document, bool holds = true)
    {
        stamp(row, batch, document, text("PrePayNumber"), holds);
    }
};

void PrepaymentWriter::exportRow(int row, BatchState &batch)
{
    if (!current(row))
        return;
    const data::Recordset &p = m_list.records();
    const QString number = text("PrePayNumber");
    if (!dated(row, "PrePayDate", number))
        return;
    // A blank comment gives way to a made-up text: name "Oak Court" and unit "12" become
    // "Prepayment: Oak Court - 12".
    QString remittance = text("Comment").trimmed();
    if (remittance.isEmpty())
        remittance = QStringLiteral("Prepayment: ") + text("Name") + QStringLiteral(" - ") + text("UnitNumber");
    const Currency amount = p.field(QStringLiteral("Amount")).toCurrency();
    accounting::xapiView &h = *m_header;
    accounting::xapiView &line = *m_applied;
    // A prepayment has no allocations, hence the empty record set.
    const LedgerDocument document = ledgerDocumentOf(ExportKind::Prepayments, p, data::Recordset(), false);
    const QString customer = document.customer;
    // The entry number is the ledger's: the batch's next, taken inside its write; the line
    // takes its header's.
    LedgerCopy copy;
    // The line is inserted before its header and read back, so that IDINVC can be taken from it
    // once the entry is written. The header follows and the batch is updated last; the first call
    // that fails ends the chain.
    const DocumentGroup::Written written = writeEntry(row, document, number, [&] {
        return h.clearGenerate() && h.put(QStringLiteral("CODEPYMTYP"), QStringLiteral("CA"))
        && h.put(QStringLiteral("RMITTYPE"), 3) && h.put(QStringLiteral("IDCUST"), customer)
        && h.put(QStringLiteral("IDRMIT"), number) && h.put(QStringLiteral("TEXTRMIT"), remittance)
        && h.put(QStringLiteral("DATERMIT"), document.date)
        && h.put(QStringLiteral("TEXTPAYOR"), QString(text("FirstName") + QLatin1Char(' ') + text("LastName")))
        && h.putAmount(QStringLiteral("AMTRMIT"), amount) && line.clearGenerate()
        && line.putNoVerify(QStringLiteral("CNTLINE"), QStringLiteral("0"))
        && line.put(QStringLiteral("CODEPAYM"), QStringLiteral("CA")) && line.put(QStringLiteral("IDCUST"), customer)
        && line.put(QStringLiteral("TRXTYPE"), 2) && line.putAmount(QStringLiteral("AMTPAYM"), amount) && line.insert()
        && line.read() && h.insert() && m_batch->update();
    }, copy);
    if (written == DocumentGroup::Written::Differs || written == DocumentGroup::Written::NoBatch)
        return;
    if (written == DocumentGroup::Written::Not) {
        // The number is read inside the callback because rowFailed runs it before resetting the
        // views; after the reset the line would no longer hold it.
        rowFailed(row, batch, [&](BatchState &holder) {
            stampPrepayment(row, holder, m_applied->value(QStringLiteral("IDINVC")).toString(), false);
        });
        return;
    }
    // An entry the ledger already held brings its number in `copy`; one written just now has it on
    // the applied line, and only then does the batch's last entry move on.
    QString made = copy.made;
    if (written == DocumentGroup::Written::Now) {
        made = m_applied->value(QStringLiteral("IDINVC")).toString();
        batch.lastEntry = h.value(QStringLiteral("CNTITEM")).toInt();
    }
    if (BatchState *holding = stampBatch(row, written, copy, batch))
        stampPrepayment(row, *holding, made);
    // Comes last, since the document and entry numbers above are read from the views this clears.
    resetEntry();
}

}

std::unique_ptr<ReceiptWriter> prepaymentReceiptWriter(const ExportContext &context, ExportList &list)
{
    return std::make_unique<PrepaymentWriter>(context, list);
}

}
