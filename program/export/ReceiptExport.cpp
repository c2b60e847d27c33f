/*
 * Runs a receipt export from start to end and supplies the steps its row writers share.
 * Export_Receipts picks a writer by document kind, accounting basis and ledger version, opens its
 * views, and hands it the ready rows bank by bank under a DocumentGroup. For a row, writeEntry
 * comes first: it keeps the document in m_document, which rowFailed and stamp rely on afterwards.
 * These steps need open views and a group set on the writer. Once the rows are done the views are
 * closed, and then the batches are finished and posted.
 */
#include "program/export/ReceiptWriter.h"

#include "common/Messengers.h"
#include "platform/accounting/Criteria.h"
#include "platform/accounting/ErrorList.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"
#include "platform/data/Errors.h"
#include "program/export/DocumentStamp.h"
#include "program/export/InvoiceExport.h"
#include "program/export/OpenBatches.h"

#include <cstdlib>

namespace ledgerexport {

// Matches whole version names after trimming, so " 56A " counts while any version not listed, or
// an empty one, gets the older way of entry.
bool usesNewerReceiptEntry(const QString &version)
{
    const QString v = version.trimmed();
    return v == QLatin1String("55A") || v == QLatin1String("56A") || v == QLatin1String("60A");
}

// The first id that is not 0 decides, in the order rent, charge, credit note; a detail with none
// of them is taken as a prepayment. Rent and charge numbers are put in capitals, so "c-15" gives
// "C-15", while the other two keep their case and are only trimmed. applyPending compares the
// result with regard to case.
QString allocationDocument(const data::Recordset &detail)
{
    auto id = [&](const char *column) { return detail.field(QLatin1String(column)).toInt(); };
    auto text = [&](const char *column) { return detail.field(QLatin1String(column)).toText(); };
    if (id("Rents_ID") != 0)
        return text("RentNum").toUpper();
    if (id("Charges_ID") != 0)
        return text("ChargeNum").toUpper();
    if (id("CreditNotes_ID") != 0)
        return text("CNDoc").trimmed();
    return text("PPDoc").trimmed();
}

namespace {

// The version of the ledger's receivables application; empty when it is not active.
QString receivablesVersion(accounting::xapiSession &session)
{
    for (const accounting::ActiveApplication &app : session.activeApplications()) {
        if (app.id == QLatin1String("AR"))
            return app.version;
    }
    return QString();
}

}

// Export_Receipts builds the writer before it tests the session for null, so the body must not
// call through it.
ReceiptWriter::ReceiptWriter(const ExportContext &context, ExportList &list, const QString &procedure)
    : m_context(context), m_list(list), m_procedure(procedure), m_session(context.session), m_held(context.session),
      m_current(context, list, procedure)
{
}

ReceiptWriter::~ReceiptWriter()
{
    // In a destructor this runs ReceiptWriter's own closeViews, not an override; views a derived
    // class added have by then gone with its members.
    closeViews();
}

bool ReceiptWriter::openReceiptViews()
{
    const QString ar = QStringLiteral("AR");
    m_batch = m_session->openView(QStringLiteral("AR0041"), ar);
    m_header = m_session->openView(QStringLiteral("AR0042"), ar);
    m_applied = m_session->openView(QStringLiteral("AR0044"), ar);
    m_extra = m_session->openView(QStringLiteral("AR0045"), ar);
    m_misc = m_session->openView(QStringLiteral("AR0043"), ar);
    m_pending = m_session->openView(QStringLiteral("AR0061"), ar);
    // Tested only after all six were tried, so on failure the ones that did open stay so until
    // closeViews.
    return m_batch && m_header && m_applied && m_extra && m_misc && m_pending;
}

// Reports a missing or invalid date and fails the row, so a caller only has to return.
bool ReceiptWriter::dated(int row, const char *dateColumn, const QString &number)
{
    if (m_list.records().field(QLatin1String(dateColumn)).toDate().isValid())
        return true;
    ErrorMessenger(data::GenericFailure, QStringLiteral("%1 has no date.").arg(number), m_procedure);
    m_list.setStatus(row, RowStatus::Failed);
    return false;
}

bool ReceiptWriter::openViews()
{
    return openReceiptViews() && m_batch->compose({m_header.get()})
           && m_header->compose({m_batch.get(), m_misc.get(), m_applied.get()})
           && m_applied->compose({m_header.get(), m_extra.get()}) && m_extra->compose({m_applied.get()})
           && m_misc->compose({m_header.get()})
           && m_pending->compose({m_batch.get(), m_header.get(), m_misc.get(), m_applied.get(), m_extra.get()});
}

void ReceiptWriter::closeViews()
{
    // The batch goes last, after the views composed with it. Resetting each pointer makes a second
    // call harmless, which matters as Export_Receipts and the destructor both call this.
    for (ViewPtr *view : {&m_pending, &m_misc, &m_extra, &m_applied, &m_header, &m_batch}) {
        if (*view)
            (*view)->close();
        view->reset();
    }
}

QString ReceiptWriter::text(const char *column) const
{
    return m_list.records().field(QLatin1String(column)).toText();
}

// The batch view is left alone: it stands on the bank's batch, and the next row writes into it
// without looking it up again.
void ReceiptWriter::resetEntry()
{
    for (ViewPtr *view : {&m_pending, &m_misc, &m_applied, &m_header}) {
        if (*view)
            (*view)->reset();
    }
}

void ReceiptWriter::rowFailedPlain(int row, const QString &description)
{
    // Taken before the list is cleared. The clearing matters too, since rowFailed judges the next
    // row by the number of messages in it.
    const data::Error error = m_session->lastError();
    ErrorMessenger(error.number ? error.number : data::GenericFailure,
                   error.description.isEmpty() ? description : error.description, m_procedure);
    m_session->errors().clear();
    m_list.setStatus(row, RowStatus::Failed);
    resetEntry();
}

DocumentGroup::Written ReceiptWriter::writeEntry(int row, const LedgerDocument &document, const QString &shownNumber,
                                                const std::function<bool()> &calls, LedgerCopy &copy)
{
    // Kept for rowFailed and stamp, which have to be called for this same row before another is
    // written.
    m_document = document;
    const DocumentGroup::Written written = m_group->write(m_held, document, row, shownNumber, calls, m_holdFailure, copy);
    if (written == DocumentGroup::Written::NoBatch)
        m_list.setStatus(row, RowStatus::Failed);
    // Written::Not is left unreset on purpose of order: rowFailed may still have a stamp to make
    // from the views, and resets them itself.
    if (written == DocumentGroup::Written::Differs || written == DocumentGroup::Written::NoBatch)
        resetEntry();
    return written;
}

BatchState *ReceiptWriter::stampBatch(int row, DocumentGroup::Written written, const LedgerCopy &copy,
                                      BatchState &current)
{
    // An entry written now is in the current batch; one the ledger already held is in the batch of
    // its copy. The result can be null, so callers test it.
    if (written == DocumentGroup::Written::Now)
        return &current;
    return m_group->holdingBatch(row, copy, current, true);
}

// Without ledger messages the row simply fails, with the hold failure as text if there is one.
// Otherwise decideFailure settles whether to show the messages and whether the row counts as
// exported after all, in which case it is stamped with the batch found for the duplicate and not
// failed.
void ReceiptWriter::rowFailed(int row, BatchState &current, const std::function<void(BatchState &)> &stamp)
{
    accounting::ErrorList &errors = m_session->errors();
    if (errors.count() == 0) {
        rowFailedPlain(row, m_holdFailure.isEmpty() ? QStringLiteral("The receipt could not be written.") : m_holdFailure);
        return;
    }
    const FailureDecision decision
        = decideFailure(errors, m_list.kind(), m_context.options.batchDuplicate, !m_context.options.accrual);
    if (decision.box)
        showExportingError(m_session, m_procedure);
    // Cleared after the box has shown the messages, and before the group looks for the duplicate.
    errors.clear();
    if (decision.outcome != FailureOutcome::CountedExported)
        m_list.setStatus(row, RowStatus::Failed);
    else if (BatchState *batch = m_group->duplicateBatch(m_held, m_document, row, current, true))
        stamp(*batch);
    resetEntry();
}

void ReceiptWriter::stamp(int row, BatchState &batch, const std::optional<QString> &documentNumber,
                          const QString &shownNumber, bool holds)
{
    m_group->stamp(row, batch, documentNumber, shownNumber, m_document, holds);
}

namespace {

// A failure before the rows: reported once, the views let go, the export ended.
bool endEarly(const ExportContext &context, ReceiptWriter &writer)
{
    // May be null, as this also serves a run that has no session.
    accounting::xapiSession *session = context.session;
    const data::Error error = session ? session->lastError() : data::Error{};
    ErrorACCPAC(error.number ? error.number : data::GenericFailure,
                error.description.isEmpty() ? QStringLiteral("The accounting views could not be opened.")
                                            : error.description,
                writer.procedure(), session ? &session->errors() : nullptr);
    writer.closeViews();
    return false;
}

QString pluralOf(ExportKind kind)
{
    return kind == ExportKind::Prepayments ? QStringLiteral("Prepayments") : QStringLiteral("Payments");
}

}

// Returns false only when there is no session or the views do not open; rows that fail show it in
// their status and the result is still true. `batches` receives the batches written into and
// `state` the last of them.
bool Export_Receipts(const ExportContext &context, ExportList &list, BatchState &state, QVector<BatchState> &batches)
{
    batches.clear();
    std::unique_ptr<ReceiptWriter> writer;
    if (list.kind() == ExportKind::Prepayments)
        writer = prepaymentReceiptWriter(context, list);
    else if (!context.options.accrual)
        writer = cashReceiptWriter(context, list);
    else
        writer = paymentReceiptWriter(context, list,
                                      context.session && usesNewerReceiptEntry(receivablesVersion(*context.session)));
    const QString plural = pluralOf(list.kind());
    context.showStatus(QStringLiteral("Exporting selected ") + plural + QStringLiteral(" to Accounting..."));
    if (!context.session || !writer->openViews())
        return endEarly(context, *writer);
    state = BatchState();
    postStampedBatches(context);
    writer->readCurrent();

    const QString defaultBank = context.options.receiptBank;
    // Both 1 and -1 ask for a batch per bank. Unset or any other value puts every ready row into
    // the default bank's batch.
    const bool perBank = context.options.receiptMulti && std::abs(*context.options.receiptMulti) == 1;
    HoldingBatches holding;
    const QStringList banks = perBank ? totalBankCodes(list.records(), defaultBank) : QStringList{defaultBank};
    for (const QString &bank : banks) {
        QVector<int> rows;
        for (int r = 0; r < list.count(); ++r) {
            if (list.status(r) == RowStatus::Ready && (!perBank || bankCodeOf(list.records(), r, defaultBank) == bank))
                rows.append(r);
        }
        if (rows.isEmpty())
            continue;
        // One batch per bank and run, made as its first document is written; a bank whose batch
        // cannot be had fails its own rows only, reported once.
        BatchState batch;
        accounting::xapiView &view = writer->batchView();
        // Captures the batch by reference, so after Create_RecBatch it looks for the number just
        // made.
        const auto standOn = [&] {
            return view.browse(accounting::Criteria(QStringLiteral("CNTBTCH"), accounting::Op::Equal, batch.number), true)
                   && view.fetch();
        };
        bool current = Fetch_RecBatch(context, batch, bank);
        // Number 0 means there is no batch to stand on yet; the callback given to setBatch makes
        // one when it is needed.
        if (current && batch.number != 0 && !standOn()) {
            if (context.session->errors().count() > 0)
                showExportingError(context.session, writer->procedure());
            else
                ErrorMessenger(data::GenericFailure,
                               QStringLiteral("Receipt batch %1 could not be read back.").arg(batch.number),
                               writer->procedure());
            current = false;
        }
        if (!current) {
            for (int r : rows)
                list.setStatus(r, RowStatus::Failed);
            continue;
        }
        {
            DocumentGroup group(context, list, writer->procedure(), holding);
            group.setBatch(batch, [&] { return Create_RecBatch(context, batch, bank) && standOn(); });
            writer->setGroup(&group);
            for (int r : rows) {
                // Once the batch has been refused, the bank's remaining rows fail without another
                // try, and the message comes once after the loop.
                if (group.batchRefused()) {
                    list.setStatus(r, RowStatus::Failed);
                    continue;
                }
                // The writers read their fields from the list's current record, so it has to be on
                // this row first.
                list.moveTo(r);
                writer->exportRow(r, batch);
            }
            // The group ends with this block, so the writer must not keep its address.
            writer->setGroup(nullptr);
            if (group.batchRefused())
                batchFailure(context, QStringLiteral("frmExport.Create_RecBatch"));
        }
        // The screen prints the batches written into.
        if (batch.batchId != 0) {
            batches.append(batch);
            state = batch;
        }
    }
    if (list.kind() == ExportKind::Prepayments)
        context.showStatus(QStringLiteral("Exporting of selected ") + plural + QStringLiteral(" to Accounting complete."));
    writer->closeViews();
    // The screen shows and prints the batches as made; posting lets go of the copies only.
    QVector<BatchState> posting = batches;
    for (BatchState &batch : posting)
        Finish_ReceiptBatch(context, batch);
    holding.post(context, true);
    tellExportedElsewhere(list);
    tellDeletedMeanwhile(list);
    return true;
}

}
