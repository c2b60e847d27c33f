// Commands of the ledger: posting, the printed mark, and the documents a receipt can apply to.
#include "platform/accounting/xapiView.h"

#include "platform/accounting/FieldValues.h"
#include "platform/accounting/LedgerRules.h"
#include "platform/accounting/ViewDefinitions.h"
#include "platform/accounting/xapiSession.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <limits>

namespace accounting {

using namespace ledger;

namespace {
// A pending document's values, in the order the search reads them.
enum PendingColumn { DocNumber, DocType, DocDate, DocDue, DocOriginal, DocBalance, PendingColumns };
}

// Collects the customer's documents that still have a balance, for readPending to pick from and
// applyPending to apply. The customer is this view's own or, if that is empty, the one of the
// composed entry. Without either, the list is empty and the call succeeds.
bool xapiView::processPending()
{
    // List and selection are reset together, because an index into the previous list would point
    // at a different document in the new one.
    m_documents.clear();
    m_documentIndex = -1;
    QString customer = m_values.value(QStringLiteral("IDCUST")).toString();
    if (customer.isEmpty()) {
        if (xapiView *header = composed(m_def->parent))
            customer = header->m_values.value(QStringLiteral("IDCUST")).toString();
    }
    if (customer.isEmpty())
        return true;
    // Documents from the starting date on; no date means all of them.
    const QString from = m_values.value(QStringLiteral("STDOCDTE")).toString() + QLatin1String("");
    QString error;
    const auto document = [this](const LedgerRow &q) {
        QVariantList doc;
        doc.reserve(PendingColumns);
        // Columns are copied by position, so the SELECT list below must keep the order of
        // PendingColumn.
        for (int column = 0; column < PendingColumns; ++column)
            doc.append(q.value(column));
        m_documents.append(doc);
        return true;
    };
    // Balances other than zero include negative ones, so credit notes, prepayments and unapplied
    // cash are listed too. Dates are stored as ISO text, which makes the text comparison a
    // comparison by date.
    if (!m_session->store().each(QStringLiteral("SELECT IDINVC, DOCTYPE, DATEINVC, DATEDUE, ORGDOCAMT, PENDNGBAL "
                                                "FROM ARDOCS WHERE IDCUST = ? AND PENDNGBAL <> 0 "
                                                "AND COALESCE(DATEINVC, '') >= ? ORDER BY DATEINVC, IDINVC"),
                                 {customer, from}, error, document))
        return fail(error);
    return true;
}

// Selects a document by its negative key: -1 is the first in the list, -3 the third, at index 2. A
// key of zero or above, or one past the end, is no error but leaves found false.
bool xapiView::readPending(bool &found)
{
    found = false;
    const qint64 k = -m_values.value(QStringLiteral("CNTKEY")).toLongLong();
    if (k < 1 || k > m_documents.size())
        return true;
    m_documentIndex = int(k - 1);
    const QVariantList &doc = m_documents.at(m_documentIndex);
    m_values.insert(QStringLiteral("IDINVC"), doc.at(DocNumber));
    m_values.insert(QStringLiteral("DATEINVC"), doc.at(DocDate));
    m_values.insert(QStringLiteral("DATEDUE"), doc.at(DocDue));
    m_values.insert(QStringLiteral("ORGDOCAMT"), doc.at(DocOriginal));
    m_values.insert(QStringLiteral("PENDNGBAL"), doc.at(DocBalance));
    // The document type goes to the entry's record; the other values stay in this view.
    if (xapiView *header = composed(m_def->parent))
        header->m_values.insert(QStringLiteral("DOCTYPE"), doc.at(DocType));
    found = true;
    return true;
}

// Turns the selected document into a line queued on the entry, which insertHeader numbers and
// writes with the rest. Anything but "Y" in APPLY means there is nothing to do.
bool xapiView::applyPending()
{
    if (m_values.value(QStringLiteral("APPLY")).toString() != QLatin1String("Y"))
        return true;
    if (m_documentIndex < 0 || m_documentIndex >= m_documents.size())
        return fail(QStringLiteral("No document is selected to apply."));
    xapiView *header = composed(m_def->parent);
    if (!header)
        return fail(QStringLiteral("View %1 must be composed with %2 to apply documents.").arg(m_def->id, m_def->parent));
    // insertHeader is what empties the queue into the ledger, so a line added after the entry was
    // stored would not be written by it.
    if (header->m_exists)
        return fail(QStringLiteral("Documents are applied before their entry is inserted."));
    qint64 amount = m_values.value(QStringLiteral("PAYMAMT")).toLongLong();
    // Without an amount of its own in PAYMAMT, the line takes AMTRMIT from this same view.
    if (amount == 0)
        amount = m_values.value(QStringLiteral("AMTRMIT")).toLongLong();
    if (amount == 0)
        return fail(QStringLiteral("The amount to apply cannot be zero."));
    // The applied line starts as a new line record does.
    ViewRecord line(findView(QStringLiteral("AR0044")));
    line.insert(QStringLiteral("IDINVC"), m_documents.at(m_documentIndex).at(DocNumber));
    line.insert(QStringLiteral("AMTPAYM"), qlonglong(amount));
    line.insert(QStringLiteral("IDCUST"), header->m_values.value(QStringLiteral("IDCUST")));
    header->m_pending.append({QStringLiteral("AR0044"), line});
    // The mark is taken back once the line is queued, so a further call does not queue the same
    // document twice.
    m_values.insert(QStringLiteral("APPLY"), QString());
    return true;
}

// Runs the command a view stands for: AR0048 posts invoice batches, AR0049 receipt batches, AR0076
// sets the printed mark. Other views have no command and succeed without doing anything.
bool xapiView::processCommand()
{
    const auto number = [this](const char *name) { return m_values.value(QLatin1String(name)).toLongLong(); };
    if (m_def->id == QLatin1String("AR0048") || m_def->id == QLatin1String("AR0049")) {
        const bool invoices = m_def->id == QLatin1String("AR0048");
        // The two posting views name their switch for all batches differently.
        const bool all = number(invoices ? "SWALLBTCH" : "ALLBTCHSW") != 0;
        // All batches means the range from 1 to the highest number updateBatch can assign.
        // Otherwise both ends come from the caller, and a start below 1 or a range such as 5 to 3
        // is refused.
        const qint64 from = all ? 1 : number("BATCHIDFR");
        const qint64 to = all ? std::numeric_limits<qint32>::max() : number("BATCHIDTO");
        if (from < 1 || to < from)
            return fail(QStringLiteral("The batch range %1 to %2 is not valid.").arg(from).arg(to));
        return postBatches(invoices, from, to);
    }
    if (m_def->id == QLatin1String("AR0076"))
        return markPrinted(int(number("CMNDCODE")), number("CNTBTCHFRM"), number("CNTBTCHTO"));
    return true;
}

// Sets the printed mark on a range of batches, both ends included: command 20 for invoice batches,
// 30 for receipt batches. postBatches looks at the mark when the ledger requires a listing.
bool xapiView::markPrinted(int command, qint64 from, qint64 to)
{
    if (command != 20 && command != 30)
        return fail(QStringLiteral("Command %1 is not known to view %2.").arg(command).arg(m_def->id));
    const BatchKind &k = batchKind(command == 20);
    WriteTransaction tx(m_session->store());
    if (!tx.begun())
        return fail(tx.error());
    QString error;
    int changed = 0;
    // Works on a copy, as the record from batchKind is shared. The replacement needs the exact
    // text used there; if it did not match, one placeholder would be left for two bound values.
    const QString where = QString(k.where).replace(QStringLiteral("CNTBTCH = ?"), QStringLiteral("CNTBTCH BETWEEN ? AND ?"));
    if (!m_session->store().run(QStringLiteral("UPDATE %1 SET SWPRINTED = 1 WHERE %2").arg(k.table, where),
                                {from, to}, error, nullptr, nullptr, &changed))
        return fail(error);
    // A range without batches, including one whose end lies before its start, is reported instead
    // of passing as done.
    if (changed == 0)
        return fail(QStringLiteral("No batch from %1 to %2 exists.").arg(from).arg(to));
    return tx.commit() || fail(tx.error());
}

// Posts the batches of a range that are ready, in ascending order and in a single transaction. If
// one of them fails, the whole call ends without a commit, so the earlier ones in the range are
// not posted either.
bool xapiView::postBatches(bool invoices, qint64 from, qint64 to)
{
    const BatchKind &k = batchKind(invoices);
    WriteTransaction tx(m_session->store());
    if (!tx.begun())
        return fail(tx.error());
    QString error;
    QSqlRecord profile;
    bool any = false;
    if (!m_session->store().run(QStringLiteral("SELECT SWPRTPBTCH FROM GL0005"), {}, error, &profile, &any))
        return fail(error);
    // Without a profile row, no listing is required.
    const bool listingRequired = any && profile.value(0).toLongLong() != 0;
    const QString where = QString(k.where).replace(QStringLiteral("CNTBTCH = ?"), QStringLiteral("CNTBTCH BETWEEN ? AND ?"));
    QList<qint64> batches;
    // A batch asked for by itself must be postable or the caller hears why; within a range,
    // batches that are not ready are passed over.
    const bool single = from == to;
    QString refused;
    const auto take = [&](const LedgerRow &q) {
        const qint64 batch = q.value(0).toLongLong();
        const int status = q.value(1).toInt();
        if (status != StatusReady) {
            if (!single)
                return true;    // posting a range takes the batches that are ready
            refused = status == StatusPosted ? QStringLiteral("Batch %1 has already been posted.").arg(batch)
                                             : QStringLiteral("Batch %1 is not ready to post.").arg(batch);
            return false;
        }
        // Unlike a batch that is not ready, a ready one without its listing refuses the call even
        // within a range.
        if (listingRequired && q.value(2).toLongLong() == 0) {
            refused = QStringLiteral("Batch %1 must be printed before it can be posted.").arg(batch);
            return false;
        }
        batches.append(batch);
        return true;
    };
    // The numbers are gathered first and posted afterwards, so no batch is changed while the query
    // over the batch table is still being read.
    if (!m_session->store().each(QStringLiteral("SELECT CNTBTCH, %1, SWPRINTED FROM %2 WHERE %3 ORDER BY CNTBTCH")
                                     .arg(k.status, k.table, where), {from, to}, error, take))
        return fail(error);
    // Stopping at a refused batch is not a failed statement, so the reason has to be looked at
    // separately.
    if (!refused.isEmpty())
        return fail(refused);
    // Only a single batch is reported as missing. A range with nothing ready commits without
    // posting anything and succeeds.
    if (single && batches.isEmpty())
        return fail(QStringLiteral("Batch %1 does not exist.").arg(from));
    for (qint64 batch : std::as_const(batches)) {
        // The documents are written before the batch is marked as posted. Both methods put their
        // reason in error and leave reporting it to this call.
        if (!(invoices ? postInvoiceBatch(batch, error) : postReceiptBatch(batch, error)))
            return fail(error);
        if (!m_session->store().run(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4")
                                        .arg(k.table, k.status, QString::number(StatusPosted), k.where), {batch}, error))
            return fail(error);
    }
    return tx.commit() || fail(tx.error());
}

namespace {

// Reads a whole result into memory, each row keyed by column name, so callers can run further
// statements while they go through it. Rows are added to what result already holds.
bool rows(LedgerStore &store, const QString &sql, const QVariantList &binds, QString &error,
          QList<QHash<QString, QVariant>> &result)
{
    return store.each(sql, binds, error, [&result](const LedgerRow &q) {
        result.append(q.values());
        return true;
    });
}

// Adds a posted document. The original amount is passed as a positive figure by the posting
// methods, while the pending balance carries the sign: above zero the customer owes it, below zero
// it is credit left to use.
bool addDocument(LedgerStore &store, const QString &customer, const QString &document, int type,
                 const QVariant &date, const QVariant &due, qint64 original, qint64 pending, qint64 batch,
                 qint64 item, QString &error)
{
    bool exists = false;
    if (!store.run(QStringLiteral("SELECT 1 FROM ARDOCS WHERE IDCUST = ? AND IDINVC = ?"), {customer, document}, error,
                   nullptr, &exists))
        return false;
    // insertHeader searched for the number at entry, but documents made from receipts since then
    // may have taken it, so it is checked again here.
    if (exists) {
        error = QStringLiteral("Document \"%1\" of customer \"%2\" already exists.").arg(document, customer);
        return false;
    }
    return store.run(QStringLiteral("INSERT INTO ARDOCS (IDCUST, IDINVC, DOCTYPE, DATEINVC, DATEDUE, ORGDOCAMT, "
                                        "PENDNGBAL, CNTBTCH, CNTITEM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {customer, document, type, date, due, qlonglong(original), qlonglong(pending), batch, item}, error);
}

// Moves an amount off a posted document's pending balance, never past zero.
bool applyTo(LedgerStore &store, const QString &customer, const QString &document, qint64 amount, QString &error)
{
    QSqlRecord row;
    bool found = false;
    if (!store.run(QStringLiteral("SELECT PENDNGBAL FROM ARDOCS WHERE IDCUST = ? AND IDINVC = ?"),
                   {customer, document}, error, &row, &found))
        return false;
    if (!found) {
        error = QStringLiteral("Document \"%1\" of customer \"%2\" does not exist.").arg(document, customer);
        return false;
    }
    const qint64 pending = row.value(0).toLongLong();
    const qint64 after = pending - amount;
    // The balance may only shrink towards zero, whichever side it is on. From 100, applying 30
    // leaves 70, while 130 or -30 is refused; from -100, applying -30 leaves -70, while 30 is
    // refused.
    if ((pending >= 0 && (after < 0 || after > pending)) || (pending < 0 && (after > 0 || after < pending))) {
        error = QStringLiteral("%1 cannot be applied to document \"%2\", whose balance is %3.")
                    .arg(formatAmount(amount), document, formatAmount(pending));
        return false;
    }
    return store.run(QStringLiteral("UPDATE ARDOCS SET PENDNGBAL = ? WHERE IDCUST = ? AND IDINVC = ?"),
                      {qlonglong(after), customer, document}, error);
}

}

// Makes one posted document of each entry in the batch, with the sum of its lines as the amount;
// an entry without lines counts as 0. The due date is the entry's own, else the earliest of its
// payment schedule, else the invoice date.
bool xapiView::postInvoiceBatch(qint64 batch, QString &error)
{
    LedgerStore &store = m_session->store();
    QList<QHash<QString, QVariant>> headers;
    if (!rows(store, QStringLiteral("SELECT h.IDCUST, h.IDINVC, h.TEXTTRX, h.DATEINVC, "
                                      "COALESCE(h.DATEDUE, (SELECT MIN(s.DATEDUE) FROM AR0034 s WHERE s.CNTBTCH = h.CNTBTCH "
                                      "AND s.CNTITEM = h.CNTITEM), h.DATEINVC) AS DUE, h.CNTITEM, "
                                      "(SELECT COALESCE(SUM(d.AMTEXTN), 0) FROM AR0033 d WHERE d.CNTBTCH = h.CNTBTCH "
                                      "AND d.CNTITEM = h.CNTITEM) AS TOTAL FROM AR0032 h WHERE h.CNTBTCH = ? "
                                      "ORDER BY h.CNTITEM"), {batch}, error, headers))
        return false;
    for (const auto &h : std::as_const(headers)) {
        const bool credit = h.value(QStringLiteral("TEXTTRX")).toInt() == 3;
        const qint64 total = h.value(QStringLiteral("TOTAL")).toLongLong();
        // A credit note of 500 is stored with an original amount of 500 and a pending balance of
        // -500; an invoice has 500 in both.
        if (!addDocument(store, h.value(QStringLiteral("IDCUST")).toString(), h.value(QStringLiteral("IDINVC")).toString(),
                         credit ? DocCreditNote : DocInvoice, h.value(QStringLiteral("DATEINVC")),
                         h.value(QStringLiteral("DUE")), total, credit ? -total : total, batch,
                         h.value(QStringLiteral("CNTITEM")).toLongLong(), error))
            return false;
    }
    return true;
}

// Posts receipts in entry order, by type: miscellaneous ones touch no documents, prepayments
// become a document, applied documents pay others, and the rest is money received, whose unused
// part becomes unapplied cash. The order matters, as a later entry sees the balances an earlier
// one left.
bool xapiView::postReceiptBatch(qint64 batch, QString &error)
{
    LedgerStore &store = m_session->store();
    QList<QHash<QString, QVariant>> headers;
    if (!rows(store, QStringLiteral("SELECT CNTITEM, IDCUST, RMITTYPE, IDRMIT, DATERMIT, AMTRMIT, DOCNBR FROM AR0042 "
                                    "WHERE CODEPYMTYP = 'CA' AND CNTBTCH = ? ORDER BY CNTITEM"), {batch}, error, headers))
        return false;
    for (const auto &h : std::as_const(headers)) {
        const qint64 item = h.value(QStringLiteral("CNTITEM")).toLongLong();
        const QString customer = h.value(QStringLiteral("IDCUST")).toString();
        const int type = h.value(QStringLiteral("RMITTYPE")).toInt();
        const qint64 received = h.value(QStringLiteral("AMTRMIT")).toLongLong();
        QList<QHash<QString, QVariant>> lines;
        if (!rows(store, QStringLiteral("SELECT IDINVC, AMTPAYM FROM AR0044 WHERE CODEPAYM = 'CA' AND CNTBTCH = ? "
                                        "AND CNTITEM = ? ORDER BY CNTLINE"), {batch, item}, error, lines))
            return false;
        if (type == ReceiptMisc)
            continue;
        if (type == ReceiptPrepayment) {
            // insertDetail has put the prepayment's number into its line. An entry without lines
            // falls back on the receipt number.
            const QString document = lines.isEmpty() ? h.value(QStringLiteral("IDRMIT")).toString()
                                                     : lines.first().value(QStringLiteral("IDINVC")).toString();
            if (!addDocument(store, customer, document, DocPrepayment, h.value(QStringLiteral("DATERMIT")), {},
                             received, -received, batch, item, error))
                return false;
            continue;
        }
        qint64 applied = 0;
        for (const auto &line : lines) {
            const qint64 amount = line.value(QStringLiteral("AMTPAYM")).toLongLong();
            // Lines for the same document add up, since each one reads the balance the previous
            // one wrote.
            if (!applyTo(store, customer, line.value(QStringLiteral("IDINVC")).toString(), amount, error))
                return false;
            applied += amount;
        }
        if (type == ReceiptApply) {
            // The amount is negated because the document paying for the lines holds a credit
            // balance. With -200 pending and 150 applied it moves to -50; applying 250 would take
            // it past zero and is refused.
            if (!applyTo(store, customer, h.value(QStringLiteral("DOCNBR")).toString(), -applied, error))
                return false;
            continue;
        }
        if (applied > received) {
            error = QStringLiteral("Entry %1 of batch %2 applies more than it received.").arg(item).arg(batch);
            return false;
        }
        // Of 100 received with 70 applied, 30 is left: a document with an original amount of 30
        // and a pending balance of -30. When everything is applied, no document is made.
        if (applied < received) {
            QString document = h.value(QStringLiteral("IDRMIT")).toString();
            // A receipt without a number gets one from its batch and entry: entry 3 of batch 12
            // becomes UC12-3.
            if (document.isEmpty())
                document = QStringLiteral("UC%1-%2").arg(batch).arg(item);
            if (!addDocument(store, customer, document, DocUnappliedCash, h.value(QStringLiteral("DATERMIT")), {},
                             received - applied, applied - received, batch, item, error))
                return false;
        }
    }
    return true;
}

}
