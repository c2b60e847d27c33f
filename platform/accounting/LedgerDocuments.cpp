// Batches, their documents, posting and the commands of the receivables ledger.
#include "platform/accounting/xapiView.h"

#include "platform/accounting/FieldValues.h"
#include "platform/accounting/LedgerStore.h"
#include "platform/accounting/xapiSession.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <limits>

namespace accounting {

namespace {

enum BatchStatus : int { StatusOpen = 1, StatusPosted = 3, StatusReady = 7 };
enum DocumentType : int { DocInvoice = 1, DocCreditNote = 3, DocPrepayment = 4, DocUnappliedCash = 5 };
enum ReceiptType : int { ReceiptNewMoney = 1, ReceiptPrepayment = 3, ReceiptApply = 4, ReceiptMisc = 5 };

const QString CashType = QStringLiteral("CA");

struct BatchKind
{
    QString table;
    QString status;
    QString date;
    QStringList counters;
    QString where;      // the batch's key condition, one placeholder for its number
};

BatchKind batchKind(bool invoices)
{
    if (invoices)
        return {QStringLiteral("AR0031"), QStringLiteral("BTCHSTTS"), QStringLiteral("BTCHDATE"),
                {QStringLiteral("CNTLSTITEM")}, QStringLiteral("CNTBTCH = ?")};
    return {QStringLiteral("AR0041"), QStringLiteral("BATCHSTAT"), QStringLiteral("DATEBTCH"),
            {QStringLiteral("CNTENTER"), QStringLiteral("CNTLASTITM")},
            QStringLiteral("CODEPYMTYP = 'CA' AND CNTBTCH = ?")};
}

QString ident(qint64 n)
{
    return QString::number(n);
}

}

// Status and last entry of a stored batch.
static bool batchRow(LedgerStore &store, bool invoices, qint64 batch, bool &found, int &status, qint64 &last,
                     bool &printed, QString &error)
{
    const BatchKind k = batchKind(invoices);
    QSqlQuery q;
    if (!store.exec(q, QStringLiteral("SELECT %1, %2, SWPRINTED FROM %3 WHERE %4")
                           .arg(k.status, k.counters.first(), k.table, k.where), {batch}, error))
        return false;
    found = q.next();
    if (found) {
        status = q.value(0).toInt();
        last = q.value(1).toLongLong();
        printed = q.value(2).toLongLong() != 0;
    }
    return true;
}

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
        if (!m_dirty.contains(QStringLiteral("CNTITEM"))) {
            bool found = false;
            int status = 0;
            qint64 last = 0;
            bool printed = false;
            QString error;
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
        if (m_def->field(QStringLiteral("CODEPAYM")))
            m_values.insert(QStringLiteral("CODEPAYM"), header->m_values.value(QStringLiteral("CODEPYMTYP")));
        m_headerGeneration = header->m_generation;
    }
}

void xapiView::recomputeDueDate()
{
    if (m_dirty.contains(QStringLiteral("DATEDUE")))
        return;
    const QString terms = m_values.value(QStringLiteral("TERMCODE")).toString();
    const QDate invoiced = QDate::fromString(m_values.value(QStringLiteral("DATEINVC")).toString(), Qt::ISODate);
    QVariant due;
    if (!terms.isEmpty() && invoiced.isValid()) {
        QSqlQuery q;
        QString error;
        if (m_session->store().exec(q, QStringLiteral("SELECT DAYSDUE FROM AR0016 WHERE CODETERM = ?"), {terms}, error)
            && q.next())
            due = invoiced.addDays(q.value(0).toLongLong()).toString(QStringLiteral("yyyy-MM-dd"));
    }
    m_values.insert(QStringLiteral("DATEDUE"), due);
}

bool xapiView::updateBatch()
{
    const bool invoices = m_def->id == QLatin1String("AR0031");
    const BatchKind k = batchKind(invoices);
    // The ledger keeps the counters and the printed mark itself.
    for (const QString &own : k.counters + QStringList{QStringLiteral("SWPRINTED"), QStringLiteral("PROCESSCMD")})
        m_dirty.remove(own);
    WriteTransaction tx(m_session->store());
    if (!tx.begun())
        return fail(tx.error());
    QString error;
    if (!m_exists) {
        if (!invoices && m_values.value(QStringLiteral("CODEPYMTYP")).toString() != CashType)
            return fail(QStringLiteral("Payment type \"%1\" is not kept by this ledger.")
                            .arg(m_values.value(QStringLiteral("CODEPYMTYP")).toString()));
        if (m_values.value(QStringLiteral("CNTBTCH")).toLongLong() != 0)
            return fail(QStringLiteral("Batch %1 does not exist.").arg(m_values.value(QStringLiteral("CNTBTCH")).toString()));
        QSqlQuery q;
        if (!m_session->store().exec(q, QStringLiteral("SELECT COALESCE(MAX(CNTBTCH), 0) FROM %1").arg(k.table), {}, error))
            return fail(error);
        q.next();
        const qint64 number = q.value(0).toLongLong() + 1;
        if (number > std::numeric_limits<qint32>::max())
            return fail(QStringLiteral("No batch numbers are left."));
        Values row = m_values;
        row.insert(QStringLiteral("CNTBTCH"), qlonglong(number));
        row.insert(k.status, qlonglong(StatusOpen));
        row.insert(k.date, m_session->sessionDate().toString(QStringLiteral("yyyy-MM-dd")));
        for (const QString &c : k.counters)
            row.insert(c, qlonglong(0));
        row.insert(QStringLiteral("SWPRINTED"), qlonglong(0));
        if (!insertRow(k.table, row, error) || !tx.commit())
            return fail(error.isEmpty() ? tx.error() : error);
        load(row);
        return true;
    }
    bool found = false;
    int status = 0;
    qint64 last = 0;
    bool printed = false;
    const qint64 number = m_loadedKeys.value(QStringLiteral("CNTBTCH")).toLongLong();
    if (!batchRow(m_session->store(), invoices, number, found, status, last, printed, error))
        return fail(error);
    if (!found)
        return fail(QStringLiteral("Batch %1 no longer exists.").arg(number));
    if (m_dirty.isEmpty())
        return true;
    if (status == StatusPosted)
        return fail(QStringLiteral("Batch %1 has been posted and cannot be changed.").arg(number));
    if (m_dirty.contains(k.status)) {
        const int wanted = m_values.value(k.status).toInt();
        if (wanted != StatusOpen && wanted != StatusReady)
            return fail(QStringLiteral("Batch status %1 cannot be set; batches are posted by the posting command.")
                            .arg(wanted));
    }
    if (!updateRecord())
        return false;
    return tx.commit() || fail(tx.error());
}

bool xapiView::batchOpen(const Values &values, QString &error)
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
    return found && status == StatusOpen;
}

bool xapiView::updateHeader()
{
    if (!m_exists)
        return fail(QStringLiteral("The entry has not been inserted yet."));
    WriteTransaction tx(m_session->store());
    if (!tx.begun())
        return fail(tx.error());
    QString error;
    if (!m_dirty.isEmpty() && !batchOpen(m_values, error))
        return fail(error);
    if (!updateRecord())
        return false;
    return tx.commit() || fail(tx.error());
}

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
    Values line = m_values;
    if (m_def->id == QLatin1String("AR0044")
        && header->m_values.value(QStringLiteral("RMITTYPE")).toInt() == ReceiptPrepayment
        && line.value(QStringLiteral("IDINVC")).toString().isEmpty()) {
        // A prepayment becomes a document of its own: its number is the receipt's, unless taken.
        const QString customer = header->m_values.value(QStringLiteral("IDCUST")).toString();
        QString number = header->m_values.value(QStringLiteral("IDRMIT")).toString();
        QSqlQuery q;
        QString error;
        for (int attempt = 0;; ++attempt) {
            if (attempt > 0)
                number = QStringLiteral("PP%1-%2").arg(header->m_values.value(QStringLiteral("CNTBTCH")).toLongLong())
                             .arg(header->m_values.value(QStringLiteral("CNTITEM")).toLongLong() * 100 + attempt);
            if (number.isEmpty())
                continue;
            if (!m_session->store().exec(q, QStringLiteral("SELECT 1 FROM ARDOCS WHERE IDCUST = ? AND IDINVC = ? "
                                                           "UNION SELECT 1 FROM AR0044 WHERE IDCUST = ? AND IDINVC = ?"),
                                         {customer, number, customer, number}, error))
                return fail(error);
            if (!q.next())
                break;
        }
        line.insert(QStringLiteral("IDINVC"), number);
        m_values.insert(QStringLiteral("IDINVC"), number);
    }
    header->m_pending.append({m_def->id, line});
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
    Values line = m_values;
    const QString numberField = m_def->id == QLatin1String("AR0034") ? QStringLiteral("CNTPAYM")
                                                                      : QStringLiteral("CNTLINE");
    QVariantList binds{header.m_values.value(QStringLiteral("CNTBTCH")), header.m_values.value(QStringLiteral("CNTITEM"))};
    QString where = QStringLiteral("CNTBTCH = ? AND CNTITEM = ?");
    if (m_def->field(QStringLiteral("CODEPAYM"))) {
        where += QStringLiteral(" AND CODEPAYM = ?");
        binds.append(header.m_values.value(QStringLiteral("CODEPYMTYP")));
        line.insert(QStringLiteral("CODEPAYM"), header.m_values.value(QStringLiteral("CODEPYMTYP")));
    }
    QSqlQuery q;
    if (!m_session->store().exec(q, QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE %3")
                                        .arg(numberField, m_def->id, where), binds, error))
        return fail(error);
    q.next();
    line.insert(QStringLiteral("CNTBTCH"), binds.at(0));
    line.insert(QStringLiteral("CNTITEM"), binds.at(1));
    line.insert(numberField, qlonglong(q.value(0).toLongLong() + 1));
    if (!insertRow(m_def->id, line, error) || !tx.commit())
        return fail(error.isEmpty() ? tx.error() : error);
    load(line);
    return true;
}

bool xapiView::updateDetail()
{
    xapiView *header = composed(m_def->parent);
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

bool xapiView::insertHeader()
{
    if (m_exists)
        return updateHeader();
    const bool invoices = m_def->id == QLatin1String("AR0032");
    const BatchKind k = batchKind(invoices);
    Values header = m_values;
    const qint64 batch = header.value(QStringLiteral("CNTBTCH")).toLongLong();
    const QString customer = header.value(QStringLiteral("IDCUST")).toString();
    const int receiptType = header.value(QStringLiteral("RMITTYPE")).toInt();
    WriteTransaction tx(m_session->store());
    if (!tx.begun())
        return fail(tx.error());
    QString error;
    if (!batchOpen(header, error))
        return fail(error);
    QSqlQuery q;
    if (invoices || receiptType != ReceiptMisc) {
        bool exists = false;
        if (customer.isEmpty())
            return fail(QStringLiteral("The entry needs a customer number."));
        if (!codeExists(QStringLiteral("AR0024"), QStringLiteral("IDCUST"), customer, exists))
            return false;
        if (!exists)
            return fail(QStringLiteral("Customer Number \"%1\" does not exist.").arg(customer));
    }
    if (invoices) {
        const QString document = header.value(QStringLiteral("IDINVC")).toString();
        if (document.isEmpty())
            return fail(QStringLiteral("The entry needs a document number."));
        if (!m_session->store().exec(q, QStringLiteral("SELECT 1 FROM AR0032 WHERE IDCUST = ? AND IDINVC = ? "
                                                       "UNION SELECT 1 FROM ARDOCS WHERE IDCUST = ? AND IDINVC = ?"),
                                     {customer, document, customer, document}, error))
            return fail(error);
        if (q.next())
            return fail(QStringLiteral("Document \"%1\" of customer \"%2\" already exists.").arg(document, customer),
                        PriorityWarning);
    } else if (receiptType == ReceiptNewMoney || receiptType == ReceiptPrepayment) {
        const QString receipt = header.value(QStringLiteral("IDRMIT")).toString();
        if (!receipt.isEmpty()) {
            if (!m_session->store().exec(q, QStringLiteral("SELECT 1 FROM AR0042 WHERE IDCUST = ? AND IDRMIT = ? "
                                                           "AND RMITTYPE = ?"),
                                         {customer, receipt, receiptType}, error))
                return fail(error);
            if (q.next())
                return fail(QStringLiteral("Receipt \"%1\" of customer \"%2\" already exists.").arg(receipt, customer),
                            PriorityWarning);
        }
    } else if (receiptType == ReceiptApply) {
        const QString document = header.value(QStringLiteral("DOCNBR")).toString();
        if (!m_session->store().exec(q, QStringLiteral("SELECT 1 FROM ARDOCS WHERE IDCUST = ? AND IDINVC = ?"),
                                     {customer, document}, error))
            return fail(error);
        if (!q.next())
            return fail(QStringLiteral("Document \"%1\" of customer \"%2\" cannot be applied: it is not posted.")
                            .arg(document, customer));
    }
    qint64 item = header.value(QStringLiteral("CNTITEM")).toLongLong();
    QVariantList keyBinds{batch};
    QString batchWhere = QStringLiteral("CNTBTCH = ?");
    if (!invoices) {
        batchWhere += QStringLiteral(" AND CODEPYMTYP = ?");
        keyBinds.append(header.value(QStringLiteral("CODEPYMTYP")));
    }
    if (!m_session->store().exec(q, QStringLiteral("SELECT COALESCE(MAX(CNTITEM), 0) FROM %1 WHERE %2")
                                        .arg(m_def->id, batchWhere), keyBinds, error))
        return fail(error);
    q.next();
    const qint64 highest = q.value(0).toLongLong();
    if (item <= 0)
        item = highest + 1;
    if (!m_session->store().exec(q, QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND CNTITEM = ?").arg(m_def->id, batchWhere),
                                 keyBinds + QVariantList{item}, error))
        return fail(error);
    if (q.next())
        return fail(QStringLiteral("Entry number %1 is taken in batch %2.").arg(item).arg(batch));
    header.insert(QStringLiteral("CNTITEM"), qlonglong(item));
    if (!insertRow(m_def->id, header, error))
        return fail(error);
    QHash<QString, int> lineNumbers;
    for (const PendingLine &pending : std::as_const(m_pending)) {
        Values line = pending.values;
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
        if (!insertRow(pending.viewId, line, error))
            return fail(error);
    }
    const qint64 last = std::max(highest, item);
    QStringList sets;
    for (const QString &c : k.counters)
        sets.append(c + QStringLiteral(" = ?"));
    QVariantList binds;
    for (int i = 0; i < k.counters.size(); ++i)
        binds.append(qlonglong(last));
    if (!m_session->store().exec(q, QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                        .arg(k.table, sets.join(QStringLiteral(", ")), k.where), binds + QVariantList{batch},
                                 error)
        || !tx.commit())
        return fail(error.isEmpty() ? tx.error() : error);
    m_pending.clear();
    load(header);
    if (xapiView *batchView = composed(m_def->parent)) {
        if (batchView->m_values.value(QStringLiteral("CNTBTCH")).toLongLong() == batch) {
            for (const QString &c : k.counters)
                batchView->m_values.insert(c, qlonglong(last));
        }
    }
    return true;
}

bool xapiView::processPending()
{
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
    QSqlQuery q;
    QString error;
    if (!m_session->store().exec(q, QStringLiteral("SELECT IDINVC, DOCTYPE, DATEINVC, DATEDUE, ORGDOCAMT, PENDNGBAL "
                                                   "FROM ARDOCS WHERE IDCUST = ? AND PENDNGBAL <> 0 "
                                                   "AND COALESCE(DATEINVC, '') >= ? ORDER BY DATEINVC, IDINVC"),
                                 {customer, from}, error))
        return fail(error);
    while (q.next()) {
        m_documents.append({{QStringLiteral("IDINVC"), q.value(0)}, {QStringLiteral("DOCTYPE"), q.value(1)},
                            {QStringLiteral("DATEINVC"), q.value(2)}, {QStringLiteral("DATEDUE"), q.value(3)},
                            {QStringLiteral("ORGDOCAMT"), q.value(4)}, {QStringLiteral("PENDNGBAL"), q.value(5)}});
    }
    return true;
}

bool xapiView::readPending(bool &found)
{
    found = false;
    const qint64 k = -m_values.value(QStringLiteral("CNTKEY")).toLongLong();
    if (k < 1 || k > m_documents.size())
        return true;
    m_documentIndex = int(k - 1);
    const Values &doc = m_documents.at(m_documentIndex);
    for (const QString &name : {QStringLiteral("IDINVC"), QStringLiteral("DATEINVC"), QStringLiteral("DATEDUE"),
                                QStringLiteral("ORGDOCAMT"), QStringLiteral("PENDNGBAL")})
        m_values.insert(name, doc.value(name));
    if (xapiView *header = composed(m_def->parent))
        header->m_values.insert(QStringLiteral("DOCTYPE"), doc.value(QStringLiteral("DOCTYPE")));
    found = true;
    return true;
}

bool xapiView::applyPending()
{
    if (m_values.value(QStringLiteral("APPLY")).toString() != QLatin1String("Y"))
        return true;
    if (m_documentIndex < 0 || m_documentIndex >= m_documents.size())
        return fail(QStringLiteral("No document is selected to apply."));
    xapiView *header = composed(m_def->parent);
    if (!header)
        return fail(QStringLiteral("View %1 must be composed with %2 to apply documents.").arg(m_def->id, m_def->parent));
    if (header->m_exists)
        return fail(QStringLiteral("Documents are applied before their entry is inserted."));
    qint64 amount = m_values.value(QStringLiteral("PAYMAMT")).toLongLong();
    if (amount == 0)
        amount = m_values.value(QStringLiteral("AMTRMIT")).toLongLong();
    if (amount == 0)
        return fail(QStringLiteral("The amount to apply cannot be zero."));
    const ViewDef *lines = findView(QStringLiteral("AR0044"));
    Values line;
    for (const FieldDef &f : lines->fields) {
        QVariant stored;
        QString why;
        toStored(f, f.defaultValue(), stored, why);
        line.insert(f.name, stored);
    }
    line.insert(QStringLiteral("IDINVC"), m_documents.at(m_documentIndex).value(QStringLiteral("IDINVC")));
    line.insert(QStringLiteral("AMTPAYM"), qlonglong(amount));
    line.insert(QStringLiteral("IDCUST"), header->m_values.value(QStringLiteral("IDCUST")));
    header->m_pending.append({QStringLiteral("AR0044"), line});
    m_values.insert(QStringLiteral("APPLY"), QString());
    return true;
}

bool xapiView::processCommand()
{
    const auto number = [this](const char *name) { return m_values.value(QLatin1String(name)).toLongLong(); };
    if (m_def->id == QLatin1String("AR0048") || m_def->id == QLatin1String("AR0049")) {
        const bool invoices = m_def->id == QLatin1String("AR0048");
        const bool all = number(invoices ? "SWALLBTCH" : "ALLBTCHSW") != 0;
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

bool xapiView::markPrinted(int command, qint64 from, qint64 to)
{
    if (command != 20 && command != 30)
        return fail(QStringLiteral("Command %1 is not known to view %2.").arg(command).arg(m_def->id));
    const BatchKind k = batchKind(command == 20);
    WriteTransaction tx(m_session->store());
    if (!tx.begun())
        return fail(tx.error());
    QSqlQuery q;
    QString error;
    const QString where = QString(k.where).replace(QStringLiteral("CNTBTCH = ?"), QStringLiteral("CNTBTCH BETWEEN ? AND ?"));
    if (!m_session->store().exec(q, QStringLiteral("UPDATE %1 SET SWPRINTED = 1 WHERE %2").arg(k.table, where),
                                 {from, to}, error))
        return fail(error);
    if (q.numRowsAffected() == 0)
        return fail(QStringLiteral("No batch from %1 to %2 exists.").arg(from).arg(to));
    return tx.commit() || fail(tx.error());
}

bool xapiView::postBatches(bool invoices, qint64 from, qint64 to)
{
    const BatchKind k = batchKind(invoices);
    WriteTransaction tx(m_session->store());
    if (!tx.begun())
        return fail(tx.error());
    QSqlQuery q;
    QString error;
    if (!m_session->store().exec(q, QStringLiteral("SELECT SWPRTPBTCH FROM GL0005"), {}, error))
        return fail(error);
    const bool listingRequired = q.next() && q.value(0).toLongLong() != 0;
    const QString where = QString(k.where).replace(QStringLiteral("CNTBTCH = ?"), QStringLiteral("CNTBTCH BETWEEN ? AND ?"));
    if (!m_session->store().exec(q, QStringLiteral("SELECT CNTBTCH, %1, SWPRINTED FROM %2 WHERE %3 ORDER BY CNTBTCH")
                                        .arg(k.status, k.table, where), {from, to}, error))
        return fail(error);
    QList<qint64> batches;
    const bool single = from == to;
    while (q.next()) {
        const qint64 batch = q.value(0).toLongLong();
        const int status = q.value(1).toInt();
        if (status != StatusReady) {
            if (!single)
                continue;   // posting a range takes the batches that are ready
            return fail(status == StatusPosted ? QStringLiteral("Batch %1 has already been posted.").arg(batch)
                                               : QStringLiteral("Batch %1 is not ready to post.").arg(batch));
        }
        if (listingRequired && q.value(2).toLongLong() == 0)
            return fail(QStringLiteral("Batch %1 must be printed before it can be posted.").arg(batch));
        batches.append(batch);
    }
    if (single && batches.isEmpty())
        return fail(QStringLiteral("Batch %1 does not exist.").arg(from));
    for (qint64 batch : std::as_const(batches)) {
        if (!(invoices ? postInvoiceBatch(batch, error) : postReceiptBatch(batch, error)))
            return fail(error);
        if (!m_session->store().exec(q, QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4")
                                            .arg(k.table, k.status, ident(StatusPosted), k.where), {batch}, error))
            return fail(error);
    }
    return tx.commit() || fail(tx.error());
}

namespace {

QList<QHash<QString, QVariant>> rows(QSqlQuery &q)
{
    QList<QHash<QString, QVariant>> result;
    while (q.next()) {
        QHash<QString, QVariant> row;
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            row.insert(rec.fieldName(i), q.value(i));
        result.append(row);
    }
    return result;
}

bool addDocument(LedgerStore &store, const QString &customer, const QString &document, int type,
                 const QVariant &date, const QVariant &due, qint64 original, qint64 pending, qint64 batch,
                 qint64 item, QString &error)
{
    QSqlQuery q;
    if (!store.exec(q, QStringLiteral("SELECT 1 FROM ARDOCS WHERE IDCUST = ? AND IDINVC = ?"), {customer, document}, error))
        return false;
    if (q.next()) {
        error = QStringLiteral("Document \"%1\" of customer \"%2\" already exists.").arg(document, customer);
        return false;
    }
    return store.exec(q, QStringLiteral("INSERT INTO ARDOCS (IDCUST, IDINVC, DOCTYPE, DATEINVC, DATEDUE, ORGDOCAMT, "
                                        "PENDNGBAL, CNTBTCH, CNTITEM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {customer, document, type, date, due, qlonglong(original), qlonglong(pending), batch, item}, error);
}

// Moves an amount off a posted document's pending balance, never past zero.
bool applyTo(LedgerStore &store, const QString &customer, const QString &document, qint64 amount, QString &error)
{
    QSqlQuery q;
    if (!store.exec(q, QStringLiteral("SELECT PENDNGBAL FROM ARDOCS WHERE IDCUST = ? AND IDINVC = ?"),
                    {customer, document}, error))
        return false;
    if (!q.next()) {
        error = QStringLiteral("Document \"%1\" of customer \"%2\" does not exist.").arg(document, customer);
        return false;
    }
    const qint64 pending = q.value(0).toLongLong();
    const qint64 after = pending - amount;
    if ((pending >= 0 && (after < 0 || after > pending)) || (pending < 0 && (after > 0 || after < pending))) {
        error = QStringLiteral("%1 cannot be applied to document \"%2\", whose balance is %3.")
                    .arg(formatAmount(amount), document, formatAmount(pending));
        return false;
    }
    return store.exec(q, QStringLiteral("UPDATE ARDOCS SET PENDNGBAL = ? WHERE IDCUST = ? AND IDINVC = ?"),
                      {qlonglong(after), customer, document}, error);
}

}

bool xapiView::postInvoiceBatch(qint64 batch, QString &error)
{
    LedgerStore &store = m_session->store();
    QSqlQuery q;
    if (!store.exec(q, QStringLiteral("SELECT h.IDCUST, h.IDINVC, h.TEXTTRX, h.DATEINVC, "
                                      "COALESCE(h.DATEDUE, (SELECT MIN(s.DATEDUE) FROM AR0034 s WHERE s.CNTBTCH = h.CNTBTCH "
                                      "AND s.CNTITEM = h.CNTITEM), h.DATEINVC) AS DUE, h.CNTITEM, "
                                      "(SELECT COALESCE(SUM(d.AMTEXTN), 0) FROM AR0033 d WHERE d.CNTBTCH = h.CNTBTCH "
                                      "AND d.CNTITEM = h.CNTITEM) AS TOTAL FROM AR0032 h WHERE h.CNTBTCH = ? "
                                      "ORDER BY h.CNTITEM"), {batch}, error))
        return false;
    for (const auto &h : rows(q)) {
        const bool credit = h.value(QStringLiteral("TEXTTRX")).toInt() == 3;
        const qint64 total = h.value(QStringLiteral("TOTAL")).toLongLong();
        if (!addDocument(store, h.value(QStringLiteral("IDCUST")).toString(), h.value(QStringLiteral("IDINVC")).toString(),
                         credit ? DocCreditNote : DocInvoice, h.value(QStringLiteral("DATEINVC")),
                         h.value(QStringLiteral("DUE")), total, credit ? -total : total, batch,
                         h.value(QStringLiteral("CNTITEM")).toLongLong(), error))
            return false;
    }
    return true;
}

bool xapiView::postReceiptBatch(qint64 batch, QString &error)
{
    LedgerStore &store = m_session->store();
    QSqlQuery q;
    if (!store.exec(q, QStringLiteral("SELECT CNTITEM, IDCUST, RMITTYPE, IDRMIT, DATERMIT, AMTRMIT, DOCNBR FROM AR0042 "
                                      "WHERE CODEPYMTYP = 'CA' AND CNTBTCH = ? ORDER BY CNTITEM"), {batch}, error))
        return false;
    for (const auto &h : rows(q)) {
        const qint64 item = h.value(QStringLiteral("CNTITEM")).toLongLong();
        const QString customer = h.value(QStringLiteral("IDCUST")).toString();
        const int type = h.value(QStringLiteral("RMITTYPE")).toInt();
        const qint64 received = h.value(QStringLiteral("AMTRMIT")).toLongLong();
        QSqlQuery l;
        if (!store.exec(l, QStringLiteral("SELECT IDINVC, AMTPAYM FROM AR0044 WHERE CODEPAYM = 'CA' AND CNTBTCH = ? "
                                          "AND CNTITEM = ? ORDER BY CNTLINE"), {batch, item}, error))
            return false;
        const auto lines = rows(l);
        if (type == ReceiptMisc)
            continue;
        if (type == ReceiptPrepayment) {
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
            if (!applyTo(store, customer, line.value(QStringLiteral("IDINVC")).toString(), amount, error))
                return false;
            applied += amount;
        }
        if (type == ReceiptApply) {
            if (!applyTo(store, customer, h.value(QStringLiteral("DOCNBR")).toString(), -applied, error))
                return false;
            continue;
        }
        if (applied > received) {
            error = QStringLiteral("Entry %1 of batch %2 applies more than it received.").arg(item).arg(batch);
            return false;
        }
        if (applied < received) {
            QString document = h.value(QStringLiteral("IDRMIT")).toString();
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
