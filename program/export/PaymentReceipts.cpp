// Payments under accrual accounting: new money applied to the documents it paid, or an earlier
// credit note or prepayment applied to them.
#include "program/export/LedgerIdentity.h"
#include "program/export/ReceiptWriter.h"

#include "platform/accounting/ErrorList.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"

#include <QDate>

namespace ledgerexport {

namespace {

// The starting document date the ledger takes as "every pending document".
const QDate EveryDocument(100, 1, 1);

// Writes one receipt entry for a payment row. Two paths lead there: new money fills a header of
// type 1 and inserts an applied line for each allocation, while an earlier credit note or
// prepayment fills a header of type 4 and marks the documents it pays in the pending view.
// exportRow chooses the path and handles the outcome; writeNewMoney, applyFound and saveEntry are
// the steps NewerPaymentWriter replaces, so a change to the order of calls in exportRow affects
// both classes.
class PaymentWriter : public ReceiptWriter
{
public:
    // The procedure name goes with the failures this writer reports, which is why the derived
    // class passes its own.
    PaymentWriter(const ExportContext &context, ExportList &list,
                  const QString &procedure = QStringLiteral("frmExport.Export_PaymentReceiptsMultiBank"))
        : ReceiptWriter(context, list, procedure)
    {
    }
    void exportRow(int row, BatchState &batch) override;

protected:
    // Leaves the header filled but not inserted; exportRow calls saveEntry once this has returned
    // true. `details` must stand on its first allocation.
    virtual bool writeNewMoney(const data::Recordset &details, const BatchState &batch);
    // Applies the pending document the search stands on.
    virtual bool applyFound(const data::Recordset &detail, const BatchState &batch, int position, qint32 key);
    // The header and then the batch are saved last, after the lines or the applied documents. The
    // chain stops at the first call that fails, so the batch is not updated for a header the
    // ledger refused.
    virtual bool saveEntry() { return m_header->insert() && m_header->update() && m_batch->update(); }

private:
    // `applied` is set to true once an allocation finds its document and is not set back here, so
    // it gathers the answer over all allocations; the caller has to start it at false.
    bool writeApplyDocument(const data::Recordset &details, const BatchState &batch, bool &applied);
    bool applyPending(const data::Recordset &details, const BatchState &batch, int position, bool &applied);
    // Passes no document number, as a payment gets none from the ledger here. `holds` is false
    // when the stamp comes from the failure path in exportRow.
    void stampPayment(int row, BatchState &batch, bool holds = true)
    {
        stamp(row, batch, std::nullopt, text("PaymentNum"), holds);
    }
};

// Fills the header with the whole payment, has the pending view processed for that customer and
// entry, then inserts the applied lines. A false return can leave lines inserted in the view, so
// the caller has to reset the entry through rowFailed before the next row.
bool PaymentWriter::writeNewMoney(const data::Recordset &details, const BatchState &batch)
{
    const data::Recordset &p = m_list.records();
    accounting::xapiView &h = *m_header;
    const Currency amount = p.field(QStringLiteral("Amount")).toCurrency();
    // The entry number is the ledger's: the batch's next, taken inside its write.
    if (!h.clearGenerate() || !h.put(QStringLiteral("IDCUST"), text("TenantNumber").toUpper()) || !h.put(QStringLiteral("RMITTYPE"), 1)
        || !h.put(QStringLiteral("IDRMIT"), text("PaymentNum"))
        || !h.put(QStringLiteral("TEXTRMIT"), QString(text("Name") + QStringLiteral(" - ") + text("UnitNumber")))
        || !h.put(QStringLiteral("DATERMIT"), p.field(QStringLiteral("PayDate")).toDate())
        || !h.put(QStringLiteral("TEXTPAYOR"), QString(text("FirstName") + QLatin1Char(' ') + text("LastName")))
        || !h.putAmount(QStringLiteral("AMTRMIT"), amount) || !h.putAmount(QStringLiteral("AMTRMITTC"), amount))
        return false;
    // The batch, entry and customer are taken from what the header now holds, so this has to come
    // after the header's fields are put. The amount is that of the allocation `details` stands on,
    // not the payment's total.
    accounting::xapiView &d = *m_pending;
    if (!d.clearGenerate() || !d.put(QStringLiteral("CNTBTCH"), batch.number)
        || !d.put(QStringLiteral("CNTITEM"), h.value(QStringLiteral("CNTITEM")))
        || !d.put(QStringLiteral("IDCUST"), h.value(QStringLiteral("IDCUST")))
        || !d.putAmount(QStringLiteral("AMTRMIT"), details.field(QStringLiteral("Amount")).toCurrency())
        || !d.putNoVerify(QStringLiteral("STDOCDTE"), EveryDocument) || !d.putNoVerify(QStringLiteral("PROTYPE"), QStringLiteral("1"))
        || !d.process())
        return false;
    accounting::xapiView &line = *m_applied;
    data::Recordset rows = details;
    // Line numbers count down from -1: three allocations, r = 0 to 2, go in as -1, -2 and -3. The
    // walk moves a copy because `details` is const.
    for (int r = 0; r < rows.recordCount(); ++r) {
        rows.move(r);
        if (!line.clearGenerate() || !line.put(QStringLiteral("IDINVC"), allocationDocument(rows))
            || !line.put(QStringLiteral("CNTPAYM"), QStringLiteral("1")) || !line.put(QStringLiteral("CNTLINE"), -(r + 1))
            || !line.putAmount(QStringLiteral("AMTPAYM"), rows.field(QStringLiteral("Amount")).toCurrency())
            || !line.insert())
            return false;
    }
    return true;
}

// Looks for the allocation's document among the customer's pending documents, keys -1, -2, ...,
// and applies it when found; a document the ledger does not hold is passed over.
bool PaymentWriter::applyPending(const data::Recordset &detail, const BatchState &batch, int position, bool &applied)
{
    // The pending view is filtered by the customer and entry number of the header, so
    // writeApplyDocument fills the header before it calls this.
    accounting::xapiView &d = *m_pending;
    const QString document = allocationDocument(detail);
    const QVariant customer = m_header->value(QStringLiteral("IDCUST"));
    qint32 key = -1;
    if (!d.put(QStringLiteral("PAYMTYPE"), QStringLiteral("CA")) || !d.put(QStringLiteral("CNTBTCH"), batch.number)
        || !d.put(QStringLiteral("CNTITEM"), m_header->value(QStringLiteral("CNTITEM")))
        || !d.put(QStringLiteral("IDCUST"), customer) || !d.process() || !d.order(0)
        || !d.put(QStringLiteral("CNTKEY"), key))
        return false;
    for (;;) {
        // A read that fails has two meanings. With no messages in the session the keys have run
        // out, so the document is passed over and true is returned with `applied` untouched; with
        // messages the read itself failed and the entry is given up. Messages left over from an
        // earlier step would turn a plain end of list into a failure.
        if (!d.read())
            return m_session->errors().count() == 0;
        // Blanks around the numbers are ignored but case is not, so allocationDocument has to give
        // the number in the case the ledger keeps. A rent "r-7" is looked for as "R-7".
        if (d.value(QStringLiteral("IDINVC")).toString().trimmed() == document.trimmed())
            break;
        // The key is lowered before the next read, so a document found on the third read is handed
        // to applyFound with key -3.
        if (!d.put(QStringLiteral("CNTKEY"), --key))
            return false;
    }
    // Set before the document is applied, yet a failure in applyFound is not lost: its false ends
    // the callback in exportRow before `applied` is looked at, and the row goes to rowFailed.
    applied = true;
    return applyFound(detail, batch, position, key);
}

// Processes the pending view again, this time with the starting date and the allocation's
// position, then reads the found document by its key and marks it applied.
bool PaymentWriter::applyFound(const data::Recordset &detail, const BatchState &batch, int position, qint32 key)
{
    accounting::xapiView &d = *m_pending;
    const QVariant customer = m_header->value(QStringLiteral("IDCUST"));
    // The order carries the work: the key is put before read() so that it picks the document, and
    // APPLY is put after it so that the mark lands on the record read. A call that fails keeps
    // update() from running.
    return d.put(QStringLiteral("PAYMTYPE"), QStringLiteral("CA")) && d.put(QStringLiteral("CNTBTCH"), batch.number)
           && d.put(QStringLiteral("CNTITEM"), position) && d.put(QStringLiteral("IDCUST"), customer)
           && d.putNoVerify(QStringLiteral("STDOCDTE"), EveryDocument)
           && d.putNoVerify(QStringLiteral("PROTYPE"), QStringLiteral("1")) && d.process()
           && d.put(QStringLiteral("CNTITEM"), position) && d.putNoVerify(QStringLiteral("CNTKEY"), QString::number(key))
           && d.putAmount(QStringLiteral("AMTRMIT"), detail.field(QStringLiteral("Amount")).toCurrency()) && d.read()
           && d.put(QStringLiteral("APPLY"), QStringLiteral("Y")) && d.update();
}

// The header names the spent credit note or prepayment in DOCNBR and carries the payment's number
// in TEXTRMIT, where new money puts it in IDRMIT. No amount is put on the header; the amounts go
// in with each document applied.
bool PaymentWriter::writeApplyDocument(const data::Recordset &details, const BatchState &batch, bool &applied)
{
    const data::Recordset &p = m_list.records();
    accounting::xapiView &h = *m_header;
    if (!h.clearGenerate() || !h.put(QStringLiteral("IDCUST"), text("TenantNumber").toUpper())
        || !h.put(QStringLiteral("RMITTYPE"), 4) || !h.putNoVerify(QStringLiteral("PROCESSCMD"), QStringLiteral("0"))
        || !h.put(QStringLiteral("DOCNBR"), spentDocument(p)) || !h.put(QStringLiteral("TEXTRMIT"), text("PaymentNum"))
        || !h.put(QStringLiteral("DATERMIT"), p.field(QStringLiteral("PayDate")).toDate()))
        return false;
    data::Recordset rows = details;
    for (int r = 0; r < rows.recordCount(); ++r) {
        rows.move(r);
        // The position counts from 1, so the second allocation is passed as 2. An allocation whose
        // document is not found does not stop the loop, while a failing call does.
        if (!applyPending(rows, batch, r + 1, applied))
            return false;
    }
    return true;
}

// Settles first whatever can turn the row away before an entry is started: its date, its
// allocations and its spent document. The rest goes through writeEntry, whose answer decides
// between leaving the row, failing it and stamping it with the batch that holds the entry.
void PaymentWriter::exportRow(int row, BatchState &batch)
{
    m_context.showStatus(QStringLiteral("Exporting Payment: ") + text("PaymentNum") + QStringLiteral("..."));
    if (!current(row))
        return;
    const data::Recordset &p = m_list.records();
    const QString number = text("PaymentNum");
    // dated has already reported the missing date and failed the row.
    if (!dated(row, "PayDate", number))
        return;
    data::Recordset details = m_current.allocations(m_list.documentId(row));
    // A payment that paid nothing has nothing to apply.
    if (details.isEmpty()) {
        m_list.setStatus(row, RowStatus::Failed);
        return;
    }
    details.moveFirst();
    const LedgerDocument document = ledgerDocumentOf(ExportKind::Payments, p, details, false);
    const bool newMoney = !document.appliedEntry();
    // An Apply Document payment whose spent document has no ledger number gets no entry.
    if (!newMoney && document.spent.isEmpty()) {
        m_list.setStatus(row, RowStatus::Failed);
        return;
    }
    // writeNewMoney reads the first allocation's amount from the current record, so the set is put
    // back on it after ledgerDocumentOf has had it.
    details.moveFirst();
    // An apply-document entry that found none of its documents is not sent.
    bool unapplied = false;
    LedgerCopy copy;
    // The callback returns false both when a ledger call fails and when nothing could be applied;
    // `unapplied` tells the two apart afterwards.
    const DocumentGroup::Written written = writeEntry(row, document, number, [&] {
        bool applied = false;
        if (!(newMoney ? writeNewMoney(details, batch) : writeApplyDocument(details, batch, applied)))
            return false;
        // Reached only when the calls succeeded. Two allocations that both miss give applied =
        // false, so saveEntry is skipped; if one of them is found, the entry is saved with that
        // one applied.
        unapplied = !newMoney && !applied;
        return !unapplied && saveEntry();
    }, copy);
    // writeEntry has already reset the entry for both answers, and failed the row when there was
    // no batch.
    if (written == DocumentGroup::Written::Differs || written == DocumentGroup::Written::NoBatch)
        return;
    // Tested before Written::Not, because rowFailed would find no ledger messages and report that
    // the receipt could not be written.
    if (unapplied) {
        resetEntry();
        m_list.setStatus(row, RowStatus::Failed);
        return;
    }
    if (written == DocumentGroup::Written::Not) {
        // rowFailed runs this only when the failure counts as exported and it finds the batch to
        // stamp.
        rowFailed(row, batch, [&](BatchState &holder) { stampPayment(row, holder, false); });
        return;
    }
    resetEntry();
    // No batch means no stamp. The views may be reset before this, since a payment's stamp takes
    // nothing from them.
    if (BatchState *holding = stampBatch(row, written, copy, batch))
        stampPayment(row, *holding);
}

// The receivables versions that want the payment type given to every view, the header
// initialised against its batch, and the applied amounts set after each line is inserted.
class NewerPaymentWriter : public PaymentWriter
{
public:
    NewerPaymentWriter(const ExportContext &context, ExportList &list)
        : PaymentWriter(context, list, QStringLiteral("frmExport.Export_PaymentReceiptsMultiBank55"))
    {
    }
    bool openViews() override;
    void closeViews() override;

protected:
    bool writeNewMoney(const data::Recordset &details, const BatchState &batch) override;
    bool applyFound(const data::Recordset &detail, const BatchState &batch, int position, qint32 key) override;
    // The header is inserted only: the ledger keeps the batch's counters itself.
    bool saveEntry() override { return m_header->insert(); }

private:
    ViewPtr m_ar0406, m_ar0170;     // composed with the header only
};

// Opens the six shared views and two more, then composes them anew instead of calling the base
// openViews, since the header's, the applied lines' and the batch's partners must be given in
// full. A failure can leave some views open; endEarly closes them.
bool NewerPaymentWriter::openViews()
{
    if (!openReceiptViews())
        return false;
    m_ar0406 = m_session->openView(QStringLiteral("AR0406"), QStringLiteral("AR"));
    m_ar0170 = m_session->openView(QStringLiteral("AR0170"), QStringLiteral("AR"));
    // The two added views are tested before their pointers are used; openReceiptViews has tested
    // the others.
    return m_ar0406 && m_ar0170 && m_batch->compose({m_header.get()})
           && m_header->compose({m_batch.get(), m_misc.get(), m_applied.get(), m_ar0406.get(), m_ar0170.get()})
           && m_applied->compose({m_header.get(), m_extra.get(), m_pending.get()})
           && m_extra->compose({m_applied.get()}) && m_misc->compose({m_header.get()})
           && m_pending->compose({m_batch.get(), m_header.get(), m_misc.get(), m_applied.get(), m_extra.get()})
           && m_ar0406->compose({m_header.get()}) && m_ar0170->compose({m_header.get()});
}

void NewerPaymentWriter::closeViews()
{
    // These two go before the base closes the header they are composed with.
    m_ar0406.reset();
    m_ar0170.reset();
    PaymentWriter::closeViews();
}

// Does the work of the base method for the newer versions, with the batch and header made ready
// first. It starts no line until the header has been processed and its amounts are in.
bool NewerPaymentWriter::writeNewMoney(const data::Recordset &details, const BatchState &batch)
{
    const data::Recordset &p = m_list.records();
    const QString ca = QStringLiteral("CA");
    accounting::xapiView &b = *m_batch;
    accounting::xapiView &h = *m_header;
    accounting::xapiView &d = *m_pending;
    const Currency amount = p.field(QStringLiteral("Amount")).toCurrency();
    // The payment type on every view, then the batch read and processed by its number.
    if (!b.putNoVerify(QStringLiteral("CODEPYMTYP"), ca) || !h.putNoVerify(QStringLiteral("CODEPYMTYP"), ca)
        || !m_misc->putNoVerify(QStringLiteral("CODEPAYM"), ca) || !m_applied->putNoVerify(QStringLiteral("CODEPAYM"), ca)
        || !m_extra->putNoVerify(QStringLiteral("CODEPAYM"), ca) || !d.putNoVerify(QStringLiteral("PAYMTYPE"), ca)
        || !b.putNoVerify(QStringLiteral("CNTBTCH"), batch.number) || !b.read()
        || !b.putNoVerify(QStringLiteral("PROCESSCMD"), QStringLiteral("2")) || !b.process() || !d.reset())
        return false;
    // The header is initialised twice against its batch, as these versions need; the entry
    // number is left to the ledger, which takes the batch's next inside its write.
    if (!h.browse(QString(), true))
        return false;
    // The result is not tested, so a batch with no entry to fetch does not stop the write.
    h.fetch();
    // The header's own fields are put only after the last init(), which starts the record afresh
    // and would drop values put earlier.
    if (!b.read() || !h.init() || !d.reset()
        || !b.browse(QStringLiteral("((CODEPYMTYP = \"CA\") AND ((BATCHSTAT = 1) OR (BATCHSTAT = 7)))"), true)
        || !b.read() || !h.init() || !d.reset())
        return false;
    // The amounts come last, after the header's process() and the pending view's reset.
    if (!h.put(QStringLiteral("IDCUST"), text("TenantNumber").toUpper())
        || !h.put(QStringLiteral("DATERMIT"), p.field(QStringLiteral("PayDate")).toDate())
        || !h.put(QStringLiteral("IDRMIT"), text("PaymentNum")) || !h.put(QStringLiteral("RMITTYPE"), 1)
        || !h.put(QStringLiteral("TEXTRMIT"), QString(text("Name") + QStringLiteral(" - ") + text("UnitNumber")))
        || !h.put(QStringLiteral("DATEBUS"), m_context.today)
        || !h.put(QStringLiteral("TEXTPAYOR"), QString(text("FirstName") + QLatin1Char(' ') + text("LastName")))
        || !h.putNoVerify(QStringLiteral("PROCESSCMD"), QStringLiteral("0")) || !h.process() || !d.reset()
        || !h.putAmount(QStringLiteral("AMTRMIT"), amount) || !h.putAmount(QStringLiteral("AMTRMITTC"), amount))
        return false;
    if (!d.put(QStringLiteral("PAYMTYPE"), ca) || !d.put(QStringLiteral("CNTBTCH"), batch.number)
        || !d.put(QStringLiteral("CNTITEM"), h.value(QStringLiteral("CNTITEM")))
        || !d.put(QStringLiteral("IDCUST"), h.value(QStringLiteral("IDCUST")))
        || !d.putAmount(QStringLiteral("AMTRMIT"), details.field(QStringLiteral("Amount")).toCurrency())
        || !d.putNoVerify(QStringLiteral("STDOCDTE"), EveryDocument)
        || !d.putNoVerify(QStringLiteral("PROTYPE"), QStringLiteral("1")) || !d.process())
        return false;
    accounting::xapiView &line = *m_applied;
    if (!line.reset())
        return false;
    data::Recordset rows = details;
    for (int r = 0; r < rows.recordCount(); ++r) {
        rows.move(r);
        const QString document = allocationDocument(rows);
        // A rent's number goes in as it stands; the others are checked by the ledger.
        const bool rent = rows.field(QStringLiteral("Rents_ID")).toInt() != 0;
        // Line numbers run down from -1 as in the base method. The amount is put on the inserted
        // line, so it needs the update() that follows to be kept.
        if (!line.clearGenerate()
            || !(rent ? line.putNoVerify(QStringLiteral("IDINVC"), document) : line.put(QStringLiteral("IDINVC"), document))
            || !line.put(QStringLiteral("CNTPAYM"), QStringLiteral("1")) || !line.put(QStringLiteral("CNTLINE"), -(r + 1))
            || !line.insert() || !line.putAmount(QStringLiteral("AMTPAYM"), rows.field(QStringLiteral("Amount")).toCurrency())
            || !line.update())
            return false;
    }
    return true;
}

// Follows the base method step by step, and also puts the allocation's amount as AMTDUE before the
// read and as PAYMAMT after the document is marked. A change to the base chain has to be made here
// too.
bool NewerPaymentWriter::applyFound(const data::Recordset &detail, const BatchState &batch, int position, qint32 key)
{
    accounting::xapiView &d = *m_pending;
    const QVariant customer = m_header->value(QStringLiteral("IDCUST"));
    const Currency amount = detail.field(QStringLiteral("Amount")).toCurrency();
    return d.put(QStringLiteral("PAYMTYPE"), QStringLiteral("CA")) && d.put(QStringLiteral("CNTBTCH"), batch.number)
           && d.put(QStringLiteral("CNTITEM"), position) && d.put(QStringLiteral("IDCUST"), customer)
           && d.putNoVerify(QStringLiteral("STDOCDTE"), EveryDocument)
           && d.putNoVerify(QStringLiteral("PROTYPE"), QStringLiteral("1")) && d.process()
           && d.put(QStringLiteral("CNTITEM"), position) && d.putNoVerify(QStringLiteral("CNTKEY"), QString::number(key))
           && d.putAmount(QStringLiteral("AMTRMIT"), amount) && d.putAmount(QStringLiteral("AMTDUE"), amount) && d.read()
           && d.put(QStringLiteral("APPLY"), QStringLiteral("Y")) && d.putAmount(QStringLiteral("PAYMAMT"), amount)
           && d.update();
}

}

// Serves accrual accounting only; Export_Receipts sets `newerLedger` from the receivables version.
// The caller owns the writer.
std::unique_ptr<ReceiptWriter> paymentReceiptWriter(const ExportContext &context, ExportList &list, bool newerLedger)
{
    if (newerLedger)
        return std::make_unique<NewerPaymentWriter>(context, list);
    return std::make_unique<PaymentWriter>(context, list);
}

}
