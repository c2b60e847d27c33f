/*
 * Decides which of the ledger's copies belong to a document when another document's number differs
 * from it only in case, and settles the records of which batches exports wrote documents to.
 * findOwnCopy takes the copies that match by identity, has twinsOf collect the competing documents
 * with their stamps and claims, lets owns drop the copies of others, and compares values on what
 * remains. settleClaims works on the same claims table: it matches each unsettled record with the
 * entries its batch really holds, then keeps or deletes it. Failed reads are reported apart from
 * "nothing found", so that callers do not take one for the other.
 */
#include "program/export/OwnCopy.h"

#include "platform/data/Connection.h"
#include "platform/data/IdList.h"
#include "program/export/LedgerIdentity.h"

#include <QHash>
#include <QMap>
#include <QSet>

namespace ledgerexport {

namespace {

// A document of the same kind and customer or payer whose number differs only in case.
struct Twin
{
    qint32 id = 0;
    QString number;
    bool stamped = false;
    qint32 batch = 0;       // the ledger batch its stamp names
    QSet<qint32> claims;    // the ledger batches an export recorded it written to, stamped or not
};

// The document's twins, and the batches its own copies were recorded in.
struct Twins
{
    QVector<Twin> twins;
    QSet<qint32> ownClaims;
};

// The batches each of `ids` was recorded written to by an export.
bool claimsOf(const ExportContext &context, const QList<qint32> &ids, QHash<qint32, QSet<qint32>> &claims)
{
    claims.clear();
    QString any;
    QVariantList values{int(context.kind)};
    for (qint32 id : ids) {
        if (!any.isEmpty())
            any += QStringLiteral(" OR ");
        // The commas put around both sides make whole IDs match: "15,25" becomes ",15,25,", which
        // contains ",15," but not ",5,".
        any += QStringLiteral("',' || [Documents] || ',' LIKE ?");
        values << QString(QStringLiteral("%,") + QString::number(id) + QStringLiteral(",%"));
    }
    // Only the few records naming one of them are read; which they name is told here.
    const QString sql = QStringLiteral("SELECT [BaNumber], [Documents] FROM [LedgerClaims] WHERE [Family] = ? AND (%1);")
                            .arg(any);
    bool ok = false;
    data::Recordset rows = context.connection->query(sql, values, &ok);
    if (!ok)
        return false;
    for (int r = 0; r < rows.recordCount(); ++r) {
        rows.move(r);
        const qint32 batch = rows.field(QStringLiteral("BaNumber")).toInt();
        for (const QString &named : rows.field(QStringLiteral("Documents")).toText().split(QLatin1Char(','))) {
            const qint32 id = named.toInt();
            // A record found through one ID may name many other documents, and those are passed
            // over.
            if (ids.contains(id))
                claims[id].insert(batch);
        }
    }
    return true;
}

// True for "AB1", false for "ab1" or a number with spaces around it.
bool spelledAsTheLedgerKeepsIt(const QString &number)
{
    return number == number.trimmed().toUpper();
}

// Fills `found` with the documents that would match the same ledger entries as this one. The query
// narrows by customer and number without regard to case, and the loop then compares full
// identities. False means a query failed; finding no twins is a success with an empty list.
bool twinsOf(const ExportContext &context, qint32 id, const LedgerDocument &document, Twins &found)
{
    QVector<Twin> &twins = found.twins;
    twins.clear();
    found.ownClaims.clear();
    const DocumentColumns columns = documentColumns(context.kind);
    const bool payments = context.kind == ExportKind::Payments;
    // The documents of every tenant the ledger knows as the same customer: it keeps tenant
    // numbers in capitals too, so tenants numbered alike but for case share one. Only then
    // those numbered alike.
    const QString sql
        = QStringLiteral("SELECT [d].[ID], [d].[%1], [d].[APBatch_ID], [b].[BaNumber], [t].[TenantNumber]%2 FROM [%3] AS [d] "
                         "INNER JOIN [Tenant] AS [t] ON [t].[ID] = [d].[Tenant_ID] "
                         "LEFT JOIN [APBatch] AS [b] ON [b].[ID] = [d].[APBatch_ID] "
                         "WHERE [d].[Tenant_ID] IN (SELECT [c].[ID] FROM [Tenant] AS [c] WHERE UPPER([c].[TenantNumber]) = "
                         "(SELECT UPPER([ot].[TenantNumber]) FROM [%3] AS [o] INNER JOIN [Tenant] AS [ot] "
                         "ON [ot].[ID] = [o].[Tenant_ID] WHERE [o].[ID] = ?)) "
                         "AND [d].[ID] <> ? AND UPPER([d].[%1]) = ?;")
              .arg(columns.number, payments ? QStringLiteral(", [d].[TransType]") : QString(), columns.table);
    bool ok = false;
    data::Recordset rows = context.connection->query(sql, {id, id, document.number.toUpper()}, &ok);
    if (!ok)
        return false;
    const bool cash = payments && !context.options.accrual;
    for (int r = 0; r < rows.recordCount(); ++r) {
        rows.move(r);
        const LedgerDocument other = ledgerIdentity(context.kind, rows, cash);
        // The query does not look at the kind of payment, so a receipt and an applied entry with
        // one number are separated here. Under cash accounting the payer text is compared as
        // typed, so tenants differing in case are no twins there. A number spelled exactly alike
        // is not a twin either, because spelling could not decide between the two.
        if (other.invoice != document.invoice || other.type != document.type || other.customer != document.customer
            || other.payor != document.payor || other.description != document.description
            || other.number == document.number || other.number.toUpper() != document.number.toUpper())
            continue;
        Twin twin;
        twin.id = rows.field(QStringLiteral("ID")).toInt();
        twin.number = other.number;
        twin.stamped = rows.field(QStringLiteral("APBatch_ID")).toInt() != 0;
        // The register is joined with a LEFT JOIN, so an unstamped document still appears, with no
        // batch number, which reads as 0.
        twin.batch = rows.field(QStringLiteral("BaNumber")).toInt();
        twins.append(twin);
    }
    // Without twins there is nobody to dispute a copy, and the claims are not read.
    if (twins.isEmpty())
        return true;
    // The document's own ID goes in with the twins', so one query brings the claims of both sides.
    QList<qint32> ids{id};
    for (const Twin &twin : std::as_const(twins))
        ids.append(twin.id);
    QHash<qint32, QSet<qint32>> claims;
    if (!claimsOf(context, ids, claims))
        return false;
    found.ownClaims = claims.value(id);
    for (Twin &twin : twins)
        twin.claims = claims.value(twin.id);
    return true;
}

// Decides whether the copy in `batch` is the document's own, from the strongest evidence to the
// weakest: its own claims, then a twin's stamp, waiting stamp or claim on that batch, then
// spelling and age. `waiting` may be empty, and then no twin counts as waiting.
bool owns(qint32 id, const QString &number, const Twins &found, const WaitingStamp &waiting, qint32 batch)
{
    // Recorded as written there, it is its own; recorded elsewhere only, it is not.
    if (!found.ownClaims.isEmpty())
        return found.ownClaims.contains(batch);
    QVector<const Twin *> unclaimed;
    for (const Twin &twin : found.twins) {
        const qint32 waits = waiting ? waiting(twin.id) : 0;
        // Any one tie of a twin to this batch gives the copy to the twin.
        if ((twin.stamped && twin.batch == batch) || waits == batch || twin.claims.contains(batch))
            return false;
        // A twin tied to some other batch has its copy there and does not compete for this one.
        // Only twins with no tie at all remain as rivals.
        if (!twin.stamped && waits == 0 && twin.claims.isEmpty())
            unclaimed.append(&twin);
    }
    // A copy no export recorded (written before they were recorded): the likeliest owner.
    if (spelledAsTheLedgerKeepsIt(number))
        return true;
    for (const Twin *twin : std::as_const(unclaimed)) {
        // With "ab1" as ID 7 and "AB1" as ID 9, the copy goes to 9 for its spelling. With "ab1" as
        // 7 and "Ab1" as 9 neither is in capitals, and the lower ID, 7, takes it. Asked from
        // either side, the rule names the same owner.
        if (spelledAsTheLedgerKeepsIt(twin->number) || twin->id < id)
            return false;
    }
    return true;
}

}

namespace {

QList<qint32> idsIn(const QString &documents)
{
    QList<qint32> ids;
    for (const QString &named : documents.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.append(named.toInt());
    return ids;
}

// The ledger identities of the family's documents `ids` that still exist, by ID.
bool identitiesOf(const ExportContext &context, const QList<qint32> &ids, QHash<qint32, LedgerDocument> &found)
{
    const DocumentColumns columns = documentColumns(context.kind);
    const bool payments = context.kind == ExportKind::Payments;
    // The IDs are asked for in blocks to limit the values bound to one statement: 900 IDs go out
    // as 400, 400 and 100. A document that no longer exists simply gets no entry in `found`.
    for (qsizetype from = 0; from < ids.size(); from += 400) {
        const QList<qint32> block = ids.mid(from, 400);
        bool ok = false;
        data::Recordset rows = context.connection->query(
            QStringLiteral("SELECT [d].[ID], [d].[%1], [t].[TenantNumber]%2 FROM [%3] AS [d] "
                           "INNER JOIN [Tenant] AS [t] ON [t].[ID] = [d].[Tenant_ID] WHERE [d].[ID] IN %4;")
                .arg(columns.number, payments ? QStringLiteral(", [d].[TransType]") : QString(), columns.table,
                     data::placeholderList(int(block.size()))),
            data::idValues(block), &ok);
        if (!ok)
            return false;
        for (int r = 0; r < rows.recordCount(); ++r) {
            rows.move(r);
            found.insert(rows.field(QStringLiteral("ID")).toInt(),
                         ledgerIdentity(context.kind, rows, payments && !context.options.accrual));
        }
    }
    return true;
}

// Takes the first of `entries` that carries one of `documents` out of the list; false when none does.
bool takeCarryingEntry(QVector<LedgerEntry> &entries, const QList<qint32> &documents, const QHash<qint32, LedgerDocument> &identity)
{
    for (qint32 id : documents) {
        const auto document = identity.constFind(id);
        if (document == identity.constEnd())
            continue;
        for (qsizetype e = 0; e < entries.size(); ++e) {
            if (identifies(document.value(), entries.at(e))) {
                entries.remove(e);
                return true;
            }
        }
    }
    return false;
}

}

// Sets Kept on the open records whose batch proves to hold one of their documents, and deletes the
// others. All batches are read before the first write, so a read that fails on the way returns
// false with the table unchanged. True also when there was nothing to settle.
bool settleClaims(const ExportContext &context)
{
    data::Connection &connection = *context.connection;
    bool ok = false;
    data::Recordset open = connection.query(
        QStringLiteral("SELECT [ID], [BaNumber], [Documents] FROM [LedgerClaims] WHERE [Kept] = 0 AND [Family] = ? ORDER BY [ID];"),
        {int(context.kind)}, &ok);
    if (!ok)
        return false;
    if (open.recordCount() == 0)
        return true;
    // Records are grouped by batch so that each batch's entries are read once and shared out among
    // its records, the lowest record ID first.
    QMap<qint32, QVector<QPair<qint32, QList<qint32>>>> byBatch;
    for (int r = 0; r < open.recordCount(); ++r) {
        open.move(r);
        byBatch[open.field(QStringLiteral("BaNumber")).toInt()].append(
            {open.field(QStringLiteral("ID")).toInt(), idsIn(open.field(QStringLiteral("Documents")).toText())});
    }
    const DocumentColumns columns = documentColumns(context.kind);
    const QVariantList side = sideBatchTypes(context.kind);
    HeldDocuments held(context.session);
    QList<qint32> kept, stale;
    for (auto batch = byBatch.cbegin(); batch != byBatch.cend(); ++batch) {
        QVector<LedgerEntry> entries;
        if (!held.entriesOf(batch.key(), isInvoiceFamily(context.kind), entries))
            return false;
        // The documents the batch is known to carry already: stamped with it, or recorded there and kept.
        QVariantList values{batch.key()};
        // The batch types limit the stamps to this side's batches, so a register row of the other
        // side with the same number is not counted.
        values += side;
        data::Recordset stamped = connection.query(
            QStringLiteral("SELECT [d].[ID] FROM [%1] AS [d] INNER JOIN [APBatch] AS [b] ON [b].[ID] = [d].[APBatch_ID] "
                           "WHERE [b].[BaNumber] = ? AND [b].[BaType] IN %2;")
                .arg(columns.table, data::placeholderList(int(side.size()))),
            values, &ok);
        if (!ok)
            return false;
        data::Recordset recorded = connection.query(
            QStringLiteral("SELECT [Documents] FROM [LedgerClaims] WHERE [Kept] = 1 AND [Family] = ? AND [BaNumber] = ?;"),
            {int(context.kind), batch.key()}, &ok);
        if (!ok)
            return false;
        QList<qint32> known;
        for (int r = 0; r < stamped.recordCount(); ++r)
            known.append(stamped.rowValues(r).value(0).toInt());
        for (int r = 0; r < recorded.recordCount(); ++r) {
            for (qint32 id : idsIn(recorded.rowValues(r).value(0).toString())) {
                // A document both stamped and recorded is listed once; listed twice, it could take
                // a second entry that belongs to another document.
                if (!known.contains(id))
                    known.append(id);
            }
        }
        QList<qint32> wanted = known;
        for (const auto &claim : batch.value())
            wanted += claim.second;
        QHash<qint32, LedgerDocument> identity;
        if (!identitiesOf(context, wanted, identity))
            return false;
        // Known documents take their entries first, so an open record can only be confirmed by
        // what is left. If the sole entry for "AB1" belongs to a stamped document, a record naming
        // its twin "ab1" finds nothing and is stale.
        for (qint32 id : std::as_const(known))
            takeCarryingEntry(entries, {id}, identity);
        // One document found is enough to keep the whole record. A record with none found goes to
        // `stale`, as do all the records of a batch read without entries.
        for (const auto &claim : batch.value())
            (takeCarryingEntry(entries, claim.second, identity) ? kept : stale).append(claim.first);
    }
    // Empty lists are skipped because the statement needs at least one placeholder. The deletion
    // runs only after the update succeeded, so a failure there returns false with the update
    // already carried out.
    if (!kept.isEmpty()
        && !connection.execute(QStringLiteral("UPDATE [LedgerClaims] SET [Kept] = 1 WHERE [ID] IN %1;")
                                   .arg(data::placeholderList(int(kept.size()))),
                               data::idValues(kept), nullptr))
        return false;
    return stale.isEmpty()
           || connection.execute(QStringLiteral("DELETE FROM [LedgerClaims] WHERE [ID] IN %1;")
                                     .arg(data::placeholderList(int(stale.size()))),
                                 data::idValues(stale), nullptr);
}

OwnCopy findOwnCopy(const ExportContext &context, HeldDocuments &held, qint32 id, const LedgerDocument &document,
                    const WaitingStamp &waiting)
{
    OwnCopy result;
    QVector<LedgerCopy> copies;
    if (!held.find(document, copies)) {
        result.state = OwnCopy::State::LedgerUnread;
        return result;
    }
    // An applied entry is matched by its number as typed, so a document differing in case cannot
    // have matched its copies and no twins need to be looked up.
    if (!copies.isEmpty() && !document.appliedEntry()) {
        Twins twins;
        if (!twinsOf(context, id, document, twins)) {
            result.state = OwnCopy::State::CompanyUnread;
            return result;
        }
        // Walking from the end keeps the indexes still to be visited valid when a copy is removed.
        for (qsizetype i = copies.size() - 1; !twins.twins.isEmpty() && i >= 0; --i) {
            if (!owns(id, document.number, twins, waiting, copies.at(i).batch))
                copies.remove(i);
        }
    }
    if (copies.isEmpty())
        return result;
    result.state = OwnCopy::State::Differs;
    // The first copy stands for the document unless a later one has the same values. With copies
    // of 90 in batch 12 and 100 in batch 15, a document of 100 that otherwise agrees gives Same
    // with batch 15; a document of 80 gives Differs with batch 12.
    result.copy = copies.first();
    for (const LedgerCopy &copy : std::as_const(copies)) {
        if (sameValues(document, copy)) {
            result.state = OwnCopy::State::Same;
            result.copy = copy;
            break;
        }
    }
    return result;
}

}
