/*
 * Finds the register's unposted batches, compares each with the ledger, and posts those whose
 * entries are all accounted for by stamped documents. The register rows are first gathered into
 * batches, then standingOf sorts each batch by what the ledger says of it. A waiting batch is
 * checked a second time under a write hold and made ready before the family's finish function
 * posts it. Batches the ledger has already posted only get their register rows marked. A batch
 * that fails a step is passed over and the loop goes on with the next one.
 */
#include "program/export/OpenBatches.h"

#include "common/DialogService.h"
#include "platform/accounting/Criteria.h"
#include "platform/accounting/LedgerStore.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"
#include "platform/data/Connection.h"
#include "platform/data/Dialect.h"
#include "platform/data/IdList.h"
#include "program/export/LedgerIdentity.h"

#include <QDateTime>
#include <map>

namespace ledgerexport {

namespace {

// The register rows of one ledger batch not marked posted.
struct Registered
{
    qint32 number = 0;
    QDate date;
    QList<qint32> rows;
};

// Groups the register rows by ledger number and date, so rows 5 and 9 of batch 12 on one day
// become one batch with both rows. The same number on another date stays a separate batch, since
// standingOf tells by the date whether the ledger's batch is the one registered. The batches come
// out by number, then date, with their rows by ID. A failed query gives an empty list, the same as
// nothing to post.
QVector<Registered> unposted(const ExportContext &context)
{
    const QVariantList types = sideBatchTypes(context.kind);
    bool ok = false;
    const data::Recordset rows = context.connection->query(
        QStringLiteral("SELECT [ID], [BaNumber], [BaDate] FROM [APBatch] WHERE [Posted] = 0 AND [BaType] IN %1 "
                       "ORDER BY [BaNumber], [ID];").arg(data::placeholderList(int(types.size()))),
        types, &ok);
    std::map<std::pair<qint32, qint64>, Registered> batches;
    for (int r = 0; ok && r < rows.recordCount(); ++r) {
        const QList<QVariant> &values = rows.rowValues(r);
        const qint32 number = values.value(1).toInt();
        const QDate date = data::dialect::readDate(values.value(2));
        Registered &batch = batches[{number, date.toJulianDay()}];
        batch.number = number;
        batch.date = date;
        batch.rows.append(values.value(0).toInt());
    }
    QVector<Registered> result;
    for (auto &entry : batches)
        result.append(entry.second);
    return result;
}

// The documents of the export's family stamped with the batch's register rows, as the ledger
// knows them.
QVector<LedgerDocument> stampedDocuments(const ExportContext &context, const Registered &batch, bool &ok)
{
    const DocumentColumns columns = documentColumns(context.kind);
    const bool payments = context.kind == ExportKind::Payments;
    const data::Recordset rows = context.connection->query(
        QStringLiteral("SELECT [d].[%1], [t].[TenantNumber]%2 FROM [%3] AS [d] "
                       "INNER JOIN [Tenant] AS [t] ON [t].[ID] = [d].[Tenant_ID] WHERE [d].[APBatch_ID] IN %4;")
            .arg(columns.number, payments ? QStringLiteral(", [d].[TransType]") : QString(), columns.table,
                 data::placeholderList(int(batch.rows.size()))),
        data::idValues(batch.rows), &ok);
    // ledgerIdentity reads the current row of a recordset, so a copy is moved through the rows.
    // `ok` tells a failed query from a batch with no stamped documents.
    QVector<LedgerDocument> documents;
    data::Recordset each = rows;
    for (int r = 0; ok && r < each.recordCount(); ++r) {
        each.move(r);
        documents.append(ledgerIdentity(context.kind, each, !context.options.accrual));
    }
    return documents;
}

// Whether every entry carries a document of the list, each document counted once.
bool allCarried(const QVector<LedgerEntry> &entries, QVector<LedgerDocument> documents)
{
    for (const LedgerEntry &entry : entries) {
        const auto carried = std::find_if(documents.begin(), documents.end(),
                                          [&](const LedgerDocument &d) { return identifies(d, entry); });
        if (carried == documents.end())
            return false;
        // A matched document is used up: two entries with the same identity need two documents,
        // and with one the second entry fails the batch. Documents left without an entry do not
        // matter. The list is taken by value so that it can be shortened here.
        documents.erase(carried);
    }
    return true;
}

// Whether the batch holds entries and each of them is a document of the family stamped with it.
bool allStamped(const ExportContext &context, const Registered &batch)
{
    HeldDocuments held(context.session);
    QVector<LedgerEntry> entries;
    bool ok = false;
    // A batch without entries is refused, because allCarried would answer true for an empty list.
    if (!held.entriesOf(batch.number, isInvoiceFamily(context.kind), entries) || entries.isEmpty())
        return false;
    const QVector<LedgerDocument> documents = stampedDocuments(context, batch, ok);
    return ok && allCarried(entries, documents);
}

// Where a registered batch stands in the ledger.
enum class Standing {
    Elsewhere,  // the ledger holds no such batch, or one of another accounting company
    Posted,     // the ledger posted it
    Waiting,    // open or ready to post, and every entry a document of the family stamped with it
    Other,      // open or ready to post with other entries, or it could not be read
};

Standing standingOf(const ExportContext &context, const Registered &batch)
{
    QDate date;
    int status = 0;
    Standing standing = Standing::Other;
    // The number alone does not prove it is the same batch, so a different date counts as
    // Elsewhere. The entries are compared last, when the cheaper checks on the batch's header have
    // not settled it.
    if (!readLedgerBatch(context, batch.number, !isInvoiceFamily(context.kind), date, status) || date != batch.date)
        standing = Standing::Elsewhere;
    else if (status == BatchPosted)
        standing = Standing::Posted;
    else if (allStamped(context, batch))
        standing = Standing::Waiting;
    // Errors gathered while looking at a batch that is left alone are dropped, so they do not
    // linger in the session for the work that follows.
    if (standing != Standing::Posted && standing != Standing::Waiting)
        context.session->errors().clear();
    return standing;
}

// False without a session, which lets the public functions use context.session freely once this
// has passed.
bool postsItsBatches(const ExportContext &context)
{
    return context.session
           && (isInvoiceFamily(context.kind) ? context.options.postsInvoiceBatches()
                                             : context.options.postsReceiptBatches());
}

// A waiting batch is asked again inside one hold of the ledger, so no other export appends to
// it in between, and made ready to post, which closes it to them.
bool readyWhenAllStamped(const ExportContext &context, const Registered &batch)
{
    const bool receipts = !isInvoiceFamily(context.kind);
    accounting::WriteTransaction hold(context.session->store());
    QDate date;
    int status = 0;
    // The status and entries read before the hold may have changed, so both are read again under
    // it. A batch posted in between is refused here; a later run sees it as Posted and marks its
    // rows.
    if (!hold.begun() || !readLedgerBatch(context, batch.number, receipts, date, status) || status == BatchPosted
        || !allStamped(context, batch))
        return false;
    // A batch already ready to post needs no update and goes straight to the commit.
    if (status == BatchOpen) {
        auto view = context.session->openView(receipts ? QStringLiteral("AR0041") : QStringLiteral("AR0031"),
                                              QStringLiteral("AR"));
        accounting::Criteria which(QStringLiteral("CNTBTCH"), accounting::Op::Equal, batch.number);
        // A receipt batch is selected by its payment type as well as its number.
        if (receipts)
            which.where(QStringLiteral("CODEPYMTYP"), accounting::Op::Equal, QStringLiteral("CA"));
        if (!view || !view->browse(which, true) || !view->fetch()
            || !view->put(receipts ? QStringLiteral("BATCHSTAT") : QStringLiteral("BTCHSTTS"), int(BatchReady))
            || !view->update())
            return false;
    }
    return hold.commit();
}

// Joins 12, 13 and 15 as "12, 13 and 15". The list must not be empty; the caller returns before
// this when nothing was posted.
QString numbersText(const QStringList &numbers)
{
    if (numbers.size() == 1)
        return numbers.first();
    return QStringList(numbers.mid(0, numbers.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ")
           + numbers.last();
}

}

// Stops at the first waiting batch. The answer is taken without a write hold, so it can be
// outdated by the time of posting, and postStampedBatches checks for itself.
bool stampedBatchWaits(const ExportContext &context)
{
    if (!postsItsBatches(context))
        return false;
    for (const Registered &batch : unposted(context)) {
        if (standingOf(context, batch) == Standing::Waiting)
            return true;
    }
    return false;
}

void postStampedBatches(const ExportContext &context)
{
    if (!postsItsBatches(context))
        return;
    const bool receipts = !isInvoiceFamily(context.kind);
    QStringList posted;
    for (const Registered &batch : unposted(context)) {
        const Standing standing = standingOf(context, batch);
        if (standing == Standing::Posted) {
            // The ledger is already done with this batch, so its rows are only marked, and it is
            // not named in the box.
            for (qint32 row : batch.rows)
                Mark_BatchPosted(context, row);
            continue;
        }
        if (standing != Standing::Waiting || !readyWhenAllStamped(context, batch)) {
            context.session->errors().clear();
            continue;
        }
        BatchState state;
        state.number = batch.number;
        // The state has room for one register row, so the finish gets the first and the others are
        // marked below, after the posting succeeded.
        state.batchId = batch.rows.first();
        state.date = batch.date;
        state.written = true;
        if (receipts)
            Finish_ReceiptBatch(context, state);
        else
            Finish_InvoiceBatch(context, state);
        // Posted: the finish lets go of the batch.
        if (state.number != 0)
            continue;
        for (qint32 row : batch.rows.mid(1))
            Mark_BatchPosted(context, row);
        // Only batches that went through the finish in this run reach the list, so the box does
        // not name one that stayed open.
        posted.append(QString::number(batch.number));
    }
    if (posted.isEmpty())
        return;
    Dialogs::message(posted.size() == 1
                         ? QStringLiteral("Batch %1 of the accounting company held only documents marked exported "
                                          "here and was still open: it is posted now.").arg(posted.first())
                         : QStringLiteral("Batches %1 of the accounting company held only documents marked exported "
                                          "here and were still open: they are posted now.").arg(numbersText(posted)),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Information, QStringLiteral("Export"));
}

}
