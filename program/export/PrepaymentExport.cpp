// Prepayments: a prepayment receipt with one applied line, whose document number the ledger gives.
#include "program/export/ReceiptWriter.h"

#include "platform/accounting/xapiView.h"

#include <QDate>
#include <limits>

namespace ledgerexport {

namespace {

class PrepaymentWriter : public ReceiptWriter
{
public:
    PrepaymentWriter(const ExportContext &context, ExportList &list)
        : ReceiptWriter(context, list, QStringLiteral("frmExport.Export_PrepaymentReceipts"))
    {
    }
    void exportRow(int row, BatchState &batch) override;

private:
    void stampPrepayment(int row, BatchState &batch)
    {
        stamp(row, batch, QStringLiteral("Prepayments"), m_applied->value(QStringLiteral("IDINVC")).toString(),
                     text("PrePayNumber"));
    }
};

void PrepaymentWriter::exportRow(int row, BatchState &batch)
{
    const data::Recordset &p = m_list.records();
    const QString number = text("PrePayNumber");
    if (!dated(row, "PrePayDate", number))
        return;
    if (batch.lastEntry == std::numeric_limits<qint32>::max()) {
        rowFailedPlain(row, QStringLiteral("Batch %1 cannot take another entry.").arg(batch.number));
        return;
    }
    // The entry number is used up even when the ledger refuses the entry.
    const qint32 entry = ++batch.lastEntry;
    QString remittance = text("Comment").trimmed();
    if (remittance.isEmpty())
        remittance = QStringLiteral("Prepayment: ") + text("Name") + QStringLiteral(" - ") + text("UnitNumber");
    const Currency amount = p.field(QStringLiteral("Amount")).toCurrency();
    const QString customer = text("TenantNumber").toUpper();
    accounting::xapiView &h = *m_header;
    accounting::xapiView &line = *m_applied;
    const bool written = writeEntry([&] {
        return h.clearGenerate() && h.put(QStringLiteral("CODEPYMTYP"), QStringLiteral("CA")) && h.put(QStringLiteral("CNTITEM"), entry)
        && h.put(QStringLiteral("RMITTYPE"), 3) && h.put(QStringLiteral("IDCUST"), customer)
        && h.put(QStringLiteral("IDRMIT"), number) && h.put(QStringLiteral("TEXTRMIT"), remittance)
        && h.put(QStringLiteral("DATERMIT"), p.field(QStringLiteral("PrePayDate")).toDate())
        && h.put(QStringLiteral("TEXTPAYOR"), QString(text("FirstName") + QLatin1Char(' ') + text("LastName")))
        && h.putAmount(QStringLiteral("AMTRMIT"), amount) && line.clearGenerate()
        && line.putNoVerify(QStringLiteral("CNTLINE"), QStringLiteral("0")) && line.put(QStringLiteral("CNTITEM"), entry)
        && line.put(QStringLiteral("CODEPAYM"), QStringLiteral("CA")) && line.put(QStringLiteral("IDCUST"), customer)
        && line.put(QStringLiteral("TRXTYPE"), 2) && line.putAmount(QStringLiteral("AMTPAYM"), amount) && line.insert()
        && line.read() && h.insert() && m_batch->update();
    });
    if (!written) {
        rowFailed(row, [&] { stampPrepayment(row, batch); });
        return;
    }
    stampPrepayment(row, batch);
    resetEntry();
}

}

std::unique_ptr<ReceiptWriter> prepaymentReceiptWriter(const ExportContext &context, ExportList &list)
{
    return std::make_unique<PrepaymentWriter>(context, list);
}

}
