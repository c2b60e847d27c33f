#include "program/export/OwnCopy.h"

#include "platform/data/Connection.h"
#include "program/export/LedgerIdentity.h"

namespace ledgerexport {

namespace {

// A document of the same kind and customer or payer whose number differs only in case.
struct Twin
{
    qint32 id = 0;
    QString number;
    bool stamped = false;
    qint32 batch = 0;       // the ledger batch its stamp names
    qint32 claim = 0;       // the ledger batch an export recorded it written to, stamped or not
};

// The document's twins, and the batch its own copy was recorded in (0: none).
struct Twins
{
    QVector<Twin> twins;
    qint32 ownClaim = 0;
};

bool spelledAsTheLedgerKeepsIt(const QString &number)
{
    return number == number.trimmed().toUpper();
}

bool twinsOf(const ExportContext &context, qint32 id, const LedgerDocument &document, Twins &found)
{
    QVector<Twin> &twins = found.twins;
    twins.clear();
    found.ownClaim = 0;
    const DocumentColumns columns = documentColumns(context.kind);
    const bool payments = context.kind == ExportKind::Payments;
    // The documents of every tenant the ledger knows as the same customer: it keeps tenant
    // numbers in capitals too, so tenants numbered alike but for case share one. Only then
    // those numbered alike.
    const QString sql
        = QStringLiteral("SELECT [d].[ID], [d].[%1], [d].[APBatch_ID], [b].[BaNumber], [k].[BaNumber] AS [Claim], "
                         "[t].[TenantNumber]%2 FROM [%3] AS [d] "
                         "INNER JOIN [Tenant] AS [t] ON [t].[ID] = [d].[Tenant_ID] "
                         "LEFT JOIN [APBatch] AS [b] ON [b].[ID] = [d].[APBatch_ID] "
                         "LEFT JOIN [LedgerClaims] AS [k] ON [k].[Family] = ? AND [k].[Document_ID] = [d].[ID] "
                         "WHERE [d].[Tenant_ID] IN (SELECT [c].[ID] FROM [Tenant] AS [c] WHERE UPPER([c].[TenantNumber]) = "
                         "(SELECT UPPER([ot].[TenantNumber]) FROM [%3] AS [o] INNER JOIN [Tenant] AS [ot] "
                         "ON [ot].[ID] = [o].[Tenant_ID] WHERE [o].[ID] = ?)) "
                         "AND UPPER([d].[%1]) = ?;")
              .arg(columns.number, payments ? QStringLiteral(", [d].[TransType]") : QString(), columns.table);
    bool ok = false;
    data::Recordset rows = context.connection->query(sql, {int(context.kind), id, document.number.toUpper()}, &ok);
    if (!ok)
        return false;
    const bool cash = payments && !context.options.accrual;
    for (int r = 0; r < rows.recordCount(); ++r) {
        rows.move(r);
        if (rows.field(QStringLiteral("ID")).toInt() == id) {
            found.ownClaim = rows.field(QStringLiteral("Claim")).toInt();
            continue;
        }
        const LedgerDocument other = ledgerIdentity(context.kind, rows, cash);
        if (other.invoice != document.invoice || other.type != document.type || other.customer != document.customer
            || other.payor != document.payor || other.description != document.description
            || other.number == document.number || other.number.toUpper() != document.number.toUpper())
            continue;
        Twin twin;
        twin.id = rows.field(QStringLiteral("ID")).toInt();
        twin.number = other.number;
        twin.stamped = rows.field(QStringLiteral("APBatch_ID")).toInt() != 0;
        twin.batch = rows.field(QStringLiteral("BaNumber")).toInt();
        twin.claim = rows.field(QStringLiteral("Claim")).toInt();
        twins.append(twin);
    }
    return true;
}

bool owns(qint32 id, const QString &number, const Twins &found, const WaitingStamp &waiting, qint32 batch)
{
    // Recorded as written there, it is its own; recorded elsewhere, it is not.
    if (found.ownClaim != 0)
        return found.ownClaim == batch;
    QVector<const Twin *> unclaimed;
    for (const Twin &twin : found.twins) {
        const qint32 waits = waiting ? waiting(twin.id) : 0;
        if ((twin.stamped && twin.batch == batch) || waits == batch || twin.claim == batch)
            return false;
        if (!twin.stamped && waits == 0 && twin.claim == 0)
            unclaimed.append(&twin);
    }
    // A copy no export recorded (written before they were recorded): the likeliest owner.
    if (spelledAsTheLedgerKeepsIt(number))
        return true;
    for (const Twin *twin : std::as_const(unclaimed)) {
        if (spelledAsTheLedgerKeepsIt(twin->number) || twin->id < id)
            return false;
    }
    return true;
}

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
    if (!copies.isEmpty() && !document.appliedEntry()) {
        Twins twins;
        if (!twinsOf(context, id, document, twins)) {
            result.state = OwnCopy::State::CompanyUnread;
            return result;
        }
        for (qsizetype i = copies.size() - 1; !twins.twins.isEmpty() && i >= 0; --i) {
            if (!owns(id, document.number, twins, waiting, copies.at(i).batch))
                copies.remove(i);
        }
    }
    if (copies.isEmpty())
        return result;
    result.state = OwnCopy::State::Differs;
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
