// Batches and the documents entered into them.
#include "platform/accounting/xapiView.h"

#include "platform/accounting/FieldValues.h"
#include "platform/accounting/LedgerRules.h"
#include "platform/accounting/xapiSession.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <limits>
#include <optional>

namespace accounting {

namespace ledger {

// Hands out one of two shared records: AR0031 with entries in AR0032 for invoices, AR0041 with
// entries in AR0042 for receipts. Both are function-level statics, built on first use, so the
// returned reference stays valid and callers must not expect a copy of their own.
const BatchKind &batchKind(bool invoices)
{
    // The statements of a kind are written once from its own names.
    const auto kind = [](BatchKind k, const QString &entries, const QString &entryWhere) {
        // The column order is a contract with batchRow, which reads status, counter and printed
        // mark by position. For receipts this becomes SELECT BATCHSTAT, CNTENTER, SWPRINTED FROM
        // AR0041 with the batch condition.
        k.readRow = QStringLiteral("SELECT %1, %2, SWPRINTED FROM %3 WHERE %4").arg(k.status, k.counters.first(), k.table, k.where);
        // COALESCE turns the NULL that MAX gives for a batch without entries into 0, so the first
        // entry gets number 1.
        k.lastEntry = QStringLiteral("SELECT COALESCE(MAX(CNTITEM), 0) FROM %1 WHERE %2").arg(entries, entryWhere);
        // CNTITEM comes last, so callers bind the same key values as for lastEntry and then append
        // the entry number.
        k.entryTaken = QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND CNTITEM = ?").arg(entries, entryWhere);
        QStringList sets;
        for (const QString &c : std::as_const(k.counters))
            sets.append(c + QStringLiteral(" = ?"));
        // The counters are bound first, in list order, and the batch number last. For receipts
        // that is CNTENTER, CNTLASTITM, CNTBTCH.
        k.setCounters = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(k.table, sets.join(QStringLiteral(", ")), k.where);
        return k;
    };
    static const BatchKind invoiceBatches = kind({QStringLiteral("AR0031"), QStringLiteral("BTCHSTTS"), QStringLiteral("BTCHDATE"),
                                                  {QStringLiteral("CNTLSTITEM")}, QStringLiteral("CNTBTCH = ?"), {}},
                                                 QStringLiteral("AR0032"), QStringLiteral("CNTBTCH = ?"));
    // The batch condition carries the payment type as a literal and takes only the batch number,
    // while the entry condition binds the type after the number. The text "CNTBTCH = ?" must stay
    // exactly so: posting and the printed mark replace it to get a range.
    static const BatchKind receiptBatches = kind({QStringLiteral("AR0041"), QStringLiteral("BATCHSTAT"), QStringLiteral("DATEBTCH"),
                                                  {QStringLiteral("CNTENTER"), QStringLiteral("CNTLASTITM")},
                                                  QStringLiteral("CODEPYMTYP = 'CA' AND CNTBTCH = ?"), {}},
                                                 QStringLiteral("AR0042"), QStringLiteral("CNTBTCH = ? AND CODEPYMTYP = ?"));
    return invoices ? invoiceBatches : receiptBatches;
}

// Reads one batch's state from the store. A false result means the statement failed; a batch that
// is not there gives true with found false, and then status, last and printed keep what the caller
// put in them.
bool batchRow(LedgerStore &store, bool invoices, qint64 batch, bool &found, int &status, qint64 &last,
              bool &printed, QString &error)
{
    found = false;
    return store.each(batchKind(invoices).readRow, {batch}, error, [&](const LedgerRow &row) {
        found = true;
        status = row.value(0).toInt();
        last = row.value(1).toLongLong();
        printed = row.value(2).toLongLong() != 0;
        return false;
    });
}

}

using namespace ledger;

namespace {
// The one payment type a new receipt batch may have. The receipt statements repeat the value as a
// literal, so both have to change together.
const QString CashType = QStringLiteral("CA");
}

// Copies the key values a new record inherits from the view it is composed with: an entry takes
// them from its batch, a line from its entry. Without a parent the record is left as it is.
void xapiView::fillFromParent()
{
    if (m_def->kind == ViewKind::Header) {
        xapiView *batch = composed(m_def->parent);
        if (!batch)
            return;
        const bool invoices = m_def->id == QLatin1String("AR0032");
        const qint64 number = batch->m_values.value(QStringLiteral("CNTBTCH")).toLongLong();
        m_values.insert(QStringLiteral("CNTBTCH"), qlonglong(number));
        if (!invoices)
            m_values.insert(QStringLiteral("CODEPYMTYP"), batch->m_values.value(QStringLiteral("CODEPYMTYP")));
        // An entry number set by the caller is kept. Otherwise the next one is proposed, and
        // insertHeader chooses again inside its transaction, so the number shown here is not
        // reserved.
        if (!isDirty(QStringLiteral("CNTITEM"))) {
            bool found = false;
            int status = 0;
            qint64 last = 0;
            bool printed = false;
            QString error;
            // The stored counter is preferred because other sessions may have added entries. If it
            // cannot be read, the batch view's own copy serves instead; a counter of 7 proposes
            // entry 8 either way.
            if (!batchRow(m_session->store(), invoices, number, found, status, last, printed, error) || !found)
                last = batch->m_values.value(batchKind(invoices).counters.first()).toLongLong();
            m_values.insert(QStringLiteral("CNTITEM"), qlonglong(last + 1));
        }
    } else if (m_def->kind == ViewKind::Detail) {
        xapiView *header = composed(m_def->parent);
        if (!header)
            return;
        m_values.insert(QStringLiteral("CNTBTCH"), header->m_values.value(QStringLiteral("CNTBTCH")));
        m_values.insert(QStringLiteral("CNTITEM"), header->m_values.value(QStringLiteral("CNTITEM")));
        // The same payment type is called CODEPYMTYP in the entry and CODEPAYM in its lines.
        // Invoice lines have no such field and skip this.
        if (m_def->field(QStringLiteral("CODEPAYM")))
            m_values.insert(QStringLiteral("CODEPAYM"), header->m_values.value(QStringLiteral("CODEPYMTYP")));
        // Remembers which state of the entry this line was set up for. insertDetail and
        // updateDetail compare it with the entry's current generation to tell whether the line
        // still belongs to it.
        m_headerGeneration = header->m_generation;
    }
}

// Derives the due date from the invoice date and the terms' DAYSDUE: an invoice of the 5th with 10
// days is due on the 15th. A due date the caller set wins over the terms.
void xapiView::recomputeDueDate()
{
    if (isDirty(QStringLiteral("DATEDUE")))
        return;
    const QString terms = m_values.value(QStringLiteral("TERMCODE")).toString();
    const QDate invoiced = dateOfStored(m_values.value(QStringLiteral("DATEINVC")).toString());
    // Stays null without terms, without a valid invoice date, or when the terms cannot be found.
    // The null is stored too, so a due date worked out from earlier terms does not linger.
    QVariant due;
    if (!terms.isEmpty() && invoiced.isValid()) {
        QSqlRecord row;
        QString error;
        bool found = false;
        if (m_session->store().run(QStringLiteral("SELECT DAYSDUE FROM AR0016 WHERE CODETERM = ?"), {terms}, error, &row,
                                   &found)
            && found)
            due = storedDate(invoiced.addDays(row.value(0).toLongLong()));
    }
    m_values.insert(QStringLiteral("DATEDUE"), due);
}

// Inserts a new batch or changes an existing one. Numbering, status checks and writing share one
// transaction, and the record in memory is reloaded from the new row only after the commit.
bool xapiView::updateBatch()
{
    const bool invoices = m_def->id == QLatin1String("AR0031");
    const BatchKind &k = batchKind(invoices);
    // The ledger keeps the counters and the printed mark itself.
    for (const QString &own : k.counters + QStringList{QStringLiteral("SWPRINTED"), QStringLiteral("PROCESSCMD")}) {
        // Clearing the dirty bits makes values the caller set in these fields count as no change,
        // so a record where nothing else was touched does not open a transaction. A view without
        // the field is skipped.
        const int at = m_def->indexOf(own);
        if (at >= 0)
            m_dirty.clearBit(at);
    }
    // With nothing to write, as after every entry, only whether the batch is still there is
    // asked, without taking the company's write lock.
    std::optional<WriteTransaction> tx;
    if (!m_exists || anyDirty()) {
        tx.emplace(m_session->store());
        if (!tx->begun())
            return fail(tx->error());
    }
    QString error;
    if (!m_exists) {
        if (!invoices && m_values.value(QStringLiteral("CODEPYMTYP")).toString() != CashType)
            return fail(QStringLiteral("Payment type \"%1\" is not kept by this ledger.")
                            .arg(m_values.value(QStringLiteral("CODEPYMTYP")).toString()));
        // A new batch has to arrive with number 0, since the ledger assigns it. Any other number
        // here names a batch that was asked for but not loaded.
        if (m_values.value(QStringLiteral("CNTBTCH")).toLongLong() != 0)
            return fail(QStringLiteral("Batch %1 does not exist.").arg(m_values.value(QStringLiteral("CNTBTCH")).toString()));
        QSqlRecord top;
        // The highest number is taken over the whole table, without the payment type condition, so
        // numbers are not shared between types. An empty table gives batch 1, a highest number of
        // 41 gives 42.
        if (!m_session->store().run(QStringLiteral("SELECT COALESCE(MAX(CNTBTCH), 0) FROM %1").arg(k.table), {}, error, &top))
            return fail(error);
        const qint64 number = top.value(0).toLongLong() + 1;
        // The same limit is the upper end of the range when processCommand posts all batches; a
        // higher number would fall outside it.
        if (number > std::numeric_limits<qint32>::max())
            return fail(QStringLiteral("No batch numbers are left."));
        // Works on a copy so that a failed insert leaves the caller's record untouched, still with
        // batch number 0.
        ViewRecord row = m_values;
        row.insert(QStringLiteral("CNTBTCH"), qlonglong(number));
        row.insert(k.status, qlonglong(StatusOpen));
        row.insert(k.date, storedDate(m_session->sessionDate()));
        for (const QString &c : k.counters)
            row.insert(c, qlonglong(0));
        row.insert(QStringLiteral("SWPRINTED"), qlonglong(0));
        // An empty error text means the insert went through and the commit failed, so the message
        // then comes from the transaction.
        if (!insertRow(row, error) || !tx->commit())
            return fail(error.isEmpty() ? tx->error() : error);
        load(row);
        return true;
    }
    bool found = false;
    int status = 0;
    qint64 last = 0;
    bool printed = false;
    const qint64 number = loadedKey(QStringLiteral("CNTBTCH")).toLongLong();
    // The status is read again instead of taken from memory, because another user may have posted
    // or removed the batch since it was loaded.
    if (!batchRow(m_session->store(), invoices, number, found, status, last, printed, error))
        return fail(error);
    if (!found)
        return fail(QStringLiteral("Batch %1 no longer exists.").arg(number));
    // This return must stay ahead of the commit below: for an existing batch without changes no
    // transaction was opened and tx is empty.
    if (!anyDirty())
        return true;
    if (status == StatusPosted)
        return fail(QStringLiteral("Batch %1 has been posted and cannot be changed.").arg(number));
    // Callers can move a batch between open and ready only. The posted status is written by
    // postBatches, together with the documents it creates.
    if (isDirty(k.status)) {
        const int wanted = m_values.value(k.status).toInt();
        if (wanted != StatusOpen && wanted != StatusReady)
            return fail(QStringLiteral("Batch status %1 cannot be set; batches are posted by the posting command.")
                            .arg(wanted));
    }
    if (!updateRecord())
        return false;
    return tx->commit() || fail(tx->error());
}

// Tells whether entries and lines of a batch may be written, with the reason in error when not.
// Callers ask after starting their transaction, so the batch cannot be posted between this check
// and their write. The values are passed in because insertStoredLine checks with its entry's
// record, not its own.
bool xapiView::batchOpen(const ViewRecord &values, QString &error)
{
    const bool invoices = m_def->id == QLatin1String("AR0032") || m_def->id == QLatin1String("AR0033")
                          || m_def->id == QLatin1String("AR0034");
    const qint64 number = values.value(QStringLiteral("CNTBTCH")).toLongLong();
    if (number == 0) {
        error = QStringLiteral("No batch is selected for the entry.");
        return false;
    }
    bool found = false;
    int status = 0;
    qint64 last = 0;
    bool printed = false;
    if (!batchRow(m_session->store(), invoices, number, found, status, last, printed, error))
        return false;
    if (!found)
        error = QStringLiteral("Batch %1 does not exist.").arg(number);
    else if (status == StatusPosted)
        error = QStringLiteral("Batch %1 has been posted; entries cannot be added or changed.").arg(number);
    else if (status != StatusOpen)
        error = QStringLiteral("Batch %1 is not open; entries cannot be added or changed.").arg(number);
    // Only an open batch passes. One that is ready to post has to be set back to open through
    // updateBatch before its entries can change.
    return found && status == StatusOpen;
}

// Writes changes to an entry that is already stored; insertHeader also ends up here when its
// record exists.
bool xapiView::updateHeader()
{
    if (!m_exists)
        return fail(QStringLiteral("The entry has not been inserted yet."));
    // As after every insert: nothing to write, so the company is not held for it.
    if (!anyDirty())
        return true;
    WriteTransaction tx(m_session->store());
    if (!tx.begun())
        return fail(tx.error());
    QString error;
    if (!batchOpen(m_values, error))
        return fail(error);
    if (!updateRecord())
        return false;
    return tx.commit() || fail(tx.error());
}

// A line takes one of two ways. If its entry is stored, it is written at once by insertStoredLine;
// otherwise it waits in the entry's m_pending until insertHeader writes entry and lines together.
bool xapiView::insertDetail()
{
    xapiView *header = composed(m_def->parent);
    if (!header)
        return fail(QStringLiteral("View %1 must be composed with %2 before lines are inserted.")
                        .arg(m_def->id, m_def->parent));
    // A schedule that was not set up for this document adds nothing to it.
    if (m_def->id == QLatin1String("AR0034") && m_headerGeneration != header->m_generation)
        return true;
    if (header->m_exists)
        return insertStoredLine(*header);
    ViewRecord line = m_values;
    if (m_def->id == QLatin1String("AR0044")
        && header->m_values.value(QStringLiteral("RMITTYPE")).toInt() == ReceiptPrepayment
        && line.value(QStringLiteral("IDINVC")).toString().isEmpty()) {
        // A prepayment becomes a document of its own: its number is the receipt's, unless taken.
        const QString customer = header->m_values.value(QStringLiteral("IDCUST")).toString();
        QString number = header->m_values.value(QStringLiteral("IDRMIT")).toString();
        QString error;
        // The first attempt tries the receipt's own number, later ones build a number from batch,
        // entry and attempt. Batch 12, entry 3 gives PP12-301, then PP12-302, until one is free
        // for the customer.
        for (int attempt = 0;; ++attempt) {
            if (attempt > 0)
                number = QStringLiteral("PP%1-%2").arg(header->m_values.value(QStringLiteral("CNTBTCH")).toLongLong())
                             .arg(header->m_values.value(QStringLiteral("CNTITEM")).toLongLong() * 100 + attempt);
            // Only the first attempt can be empty, when the receipt has no number. The loop still
            // counts on, so the next attempt builds one.
            if (number.isEmpty())
                continue;
            // Posted documents and stored receipt lines are both searched, so a number held by an
            // entry that is not posted yet counts as taken.
            bool taken = false;
            if (!m_session->store().run(QStringLiteral("SELECT 1 FROM ARDOCS WHERE IDCUST = ? AND IDINVC = ? "
                                                       "UNION ALL SELECT 1 FROM AR0044 WHERE IDCUST = ? AND IDINVC = ?"),
                                        {customer, number, customer, number}, error, nullptr, &taken))
                return fail(error);
            if (!taken)
                break;
        }
        line.insert(QStringLiteral("IDINVC"), number);
        // The number also goes into this view's record, where the caller can read back what the
        // prepayment was called.
        m_values.insert(QStringLiteral("IDINVC"), number);
    }
    header->m_pending.append({m_def->id, line});
    // Position and generation together let updateDetail find this queued line again and replace
    // its values.
    m_pendingIndex = int(header->m_pending.size()) - 1;
    m_headerGeneration = header->m_generation;
    return true;
}

bool xapiView::insertStoredLine(const xapiView &header)
{
    WriteTransaction tx(m_session->store());
    if (!tx.begun())
        return fail(tx.error());
    QString error;
    if (!batchOpen(header.m_values, error))
        return fail(error);
    ViewRecord line = m_values;
    const QString numberField = m_def->id == QLatin1String("AR0034") ? QStringLiteral("CNTPAYM")
                                                                      : QStringLiteral("CNTLINE");
    // The order follows the placeholders in where, and the first two values are used again below
    // as the line's key, so batch and entry must stay in front.
    QVariantList binds{header.m_values.value(QStringLiteral("CNTBTCH")), header.m_values.value(QStringLiteral("CNTITEM"))};
    QString where = QStringLiteral("CNTBTCH = ? AND CNTITEM = ?");
    if (m_def->field(QStringLiteral("CODEPAYM"))) {
        where += QStringLiteral(" AND CODEPAYM = ?");
        binds.append(header.m_values.value(QStringLiteral("CODEPYMTYP")));
        line.insert(QStringLiteral("CODEPAYM"), header.m_values.value(QStringLiteral("CODEPYMTYP")));
    }
    QSqlRecord highest;
    if (!m_session->store().run(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE %3")
                                    .arg(numberField, m_def->id, where), binds, error, &highest))
        return fail(error);
    // Key and line number overwrite whatever the record held, which ties the line to this entry
    // even if the caller set them otherwise.
    line.insert(QStringLiteral("CNTBTCH"), binds.at(0));
    line.insert(QStringLiteral("CNTITEM"), binds.at(1));
    line.insert(numberField, qlonglong(highest.value(0).toLongLong() + 1));
    if (!insertRow(line, error) || !tx.commit())
        return fail(error.isEmpty() ? tx.error() : error);
    load(line);
    return true;
}

bool xapiView::updateDetail()
{
    xapiView *header = composed(m_def->parent);
    // A queued line is changed in memory only, and only while the entry is still in the generation
    // it was queued for. Once insertHeader has emptied the queue the index is out of range, and
    // the stored row is updated instead.
    if (m_pendingIndex >= 0 && header && m_headerGeneration == header->m_generation
        && m_pendingIndex < header->m_pending.size()) {
        header->m_pending[m_pendingIndex].values = m_values;
        return true;
    }
    if (!m_exists)
        return fail(QStringLiteral("There is no line of view %1 to update.").arg(m_def->id));
    WriteTransaction tx(m_session->store());
    if (!tx.begun())
        return fail(tx.error());
    QString error;
    if (!batchOpen(m_values, error))
        return fail(error);
    if (!updateRecord())
        return false;
    return tx.commit() || fail(tx.error());
}

// Stores an entry with its queued lines and moves the batch's counters on, all in one transaction.
// The checks come first: open batch, customer, then the rule of the document or receipt type. If a
// step fails nothing is committed, and record and queue stay as they were for another try.
bool xapiView::insertHeader()
{
    if (m_exists)
        return updateHeader();
    const bool invoices = m_def->id == QLatin1String("AR0032");
    const BatchKind &k = batchKind(invoices);
    ViewRecord header = m_values;
    const qint64 batch = header.value(QStringLiteral("CNTBTCH")).toLongLong();
    const QString customer = header.value(QStringLiteral("IDCUST")).toString();
    const int receiptType = header.value(QStringLiteral("RMITTYPE")).toInt();
    WriteTransaction tx(m_session->store());
    if (!tx.begun())
        return fail(tx.error());
    QString error;
    if (!batchOpen(header, error))
        return fail(error);
    // Miscellaneous receipts are the one kind of entry that may come without a customer.
    if (invoices || receiptType != ReceiptMisc) {
        bool exists = false;
        if (customer.isEmpty())
            return fail(QStringLiteral("The entry needs a customer number."));
        static const QString customerLookup = lookupStatement(QStringLiteral("AR0024"), QStringLiteral("IDCUST"));
        if (!codeExists(customerLookup, customer, exists))
            return false;
        if (!exists)
            return fail(QStringLiteral("Customer Number \"%1\" does not exist.").arg(customer));
    }
    if (invoices) {
        const QString document = header.value(QStringLiteral("IDINVC")).toString();
        if (document.isEmpty())
            return fail(QStringLiteral("The entry needs a document number."));
        // A document number is unique per customer, not across the ledger. Entered and posted
        // documents are both searched.
        bool taken = false;
        if (!m_session->store().run(QStringLiteral("SELECT 1 FROM AR0032 WHERE IDCUST = ? AND IDINVC = ? "
                                                   "UNION ALL SELECT 1 FROM ARDOCS WHERE IDCUST = ? AND IDINVC = ?"),
                                    {customer, document, customer, document}, error, nullptr, &taken))
            return fail(error);
        if (taken)
            return fail(QStringLiteral("Document \"%1\" of customer \"%2\" already exists.").arg(document, customer),
                        PriorityWarning);
    } else if (receiptType == ReceiptNewMoney || receiptType == ReceiptPrepayment) {
        const QString receipt = header.value(QStringLiteral("IDRMIT")).toString();
        // A receipt without a number is accepted; for new money, posting builds one for any
        // unapplied rest. The type is part of the search, so a prepayment may carry the same
        // number as a new money receipt.
        if (!receipt.isEmpty()) {
            bool taken = false;
            if (!m_session->store().run(QStringLiteral("SELECT 1 FROM AR0042 WHERE IDCUST = ? AND IDRMIT = ? "
                                                       "AND RMITTYPE = ?"),
                                        {customer, receipt, receiptType}, error, nullptr, &taken))
                return fail(error);
            if (taken)
                return fail(QStringLiteral("Receipt \"%1\" of customer \"%2\" already exists.").arg(receipt, customer),
                            PriorityWarning);
        }
    } else if (receiptType == ReceiptApply) {
        // The document named here supplies the balance that posting spreads over the lines, so it
        // must already be among the posted ones.
        const QString document = header.value(QStringLiteral("DOCNBR")).toString();
        bool posted = false;
        if (!m_session->store().run(QStringLiteral("SELECT 1 FROM ARDOCS WHERE IDCUST = ? AND IDINVC = ?"),
                                    {customer, document}, error, nullptr, &posted))
            return fail(error);
        if (!posted)
            return fail(QStringLiteral("Document \"%1\" of customer \"%2\" cannot be applied: it is not posted.")
                            .arg(document, customer));
    }
    // An entry number the caller did not give is the batch's next, taken here inside the write:
    // the one the record showed when it was made may have gone to another user meanwhile.
    qint64 item = isDirty(QStringLiteral("CNTITEM")) ? header.value(QStringLiteral("CNTITEM")).toLongLong() : 0;
    // Batch first, then the payment type for receipts, as the entry condition in batchKind
    // expects.
    QVariantList keyBinds{batch};
    if (!invoices)
        keyBinds.append(header.value(QStringLiteral("CODEPYMTYP")));
    QSqlRecord top;
    if (!m_session->store().run(k.lastEntry, keyBinds, error, &top))
        return fail(error);
    const qint64 highest = top.value(0).toLongLong();
    if (item <= 0)
        item = highest + 1;
    // Only a number at or below the batch's highest can be taken already.
    bool itemTaken = false;
    // With a highest entry of 7, number 5 is looked up and number 9 goes through without a query.
    if (item <= highest && !m_session->store().run(k.entryTaken, keyBinds + QVariantList{item}, error, nullptr, &itemTaken))
        return fail(error);
    if (itemTaken)
        return fail(QStringLiteral("Entry number %1 is taken in batch %2.").arg(item).arg(batch));
    header.insert(QStringLiteral("CNTITEM"), qlonglong(item));
    if (!insertRow(header, error))
        return fail(error);
    // Counts lines separately for each view, starting from 0 for a view not met yet. Two AR0033
    // lines and one AR0034 line are numbered 1, 2 and 1.
    QHash<QString, int> lineNumbers;
    for (const PendingLine &pending : std::as_const(m_pending)) {
        ViewRecord line = pending.values;
        // Queued lines still carry the entry number proposed when they were made, which may differ
        // from the one just taken, so the key is set again.
        line.insert(QStringLiteral("CNTBTCH"), qlonglong(batch));
        line.insert(QStringLiteral("CNTITEM"), qlonglong(item));
        if (!invoices)
            line.insert(QStringLiteral("CODEPAYM"), header.value(QStringLiteral("CODEPYMTYP")));
        // The ledger numbers lines itself, in the order they came.
        const QString numberField = pending.viewId == QLatin1String("AR0034") ? QStringLiteral("CNTPAYM")
                                                                               : QStringLiteral("CNTLINE");
        line.insert(numberField, qlonglong(++lineNumbers[pending.viewId]));
        if (pending.viewId == QLatin1String("AR0044") && line.value(QStringLiteral("IDCUST")).toString().isEmpty())
            line.insert(QStringLiteral("IDCUST"), customer);
        if (!insertRow(line, error))
            return fail(error);
    }
    // A number filled in below the highest must not pull the counters back: entry 5 in a batch
    // that has 7 leaves 7, entry 12 raises them to 12.
    const qint64 last = std::max(highest, item);
    QVariantList binds;
    for (int i = 0; i < k.counters.size(); ++i)
        binds.append(qlonglong(last));
    binds.append(batch);
    if (!m_session->store().run(k.setCounters, binds, error) || !tx.commit())
        return fail(error.isEmpty() ? tx.error() : error);
    // The queue is emptied only after the commit; clearing it earlier would lose the lines if the
    // write failed.
    m_pending.clear();
    load(header);
    if (xapiView *batchView = composed(m_def->parent)) {
        // Brings the counters in the composed batch view up to date, but only if it still shows
        // this batch. Writing to m_values directly does not mark them as changes by the caller.
        if (batchView->m_values.value(QStringLiteral("CNTBTCH")).toLongLong() == batch) {
            for (const QString &c : k.counters)
                batchView->m_values.insert(c, qlonglong(last));
        }
    }
    return true;
}

}
