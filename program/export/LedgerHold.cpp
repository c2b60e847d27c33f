/*
 * Finds out whether the accounting company already has a document the company database does not
 * show as exported, and stamps it when both sides agree. The document is read as an export would
 * send it, outstanding claims are settled, and only then is the ledger searched for its own copy.
 * A matching copy leads to a register row for its batch and a stamp on the document; a differing
 * one changes neither and returns both sides' values. No transaction is opened here, so the
 * caller's must cover the register row and the stamp.
 */
#include "program/export/LedgerHold.h"

#include "platform/accounting/xapiSession.h"
#include "platform/data/Connection.h"
#include "program/export/DocumentStamp.h"
#include "program/export/HeldDocuments.h"
#include "program/export/LedgerIdentity.h"
#include "program/export/OwnCopy.h"

namespace ledgerexport {

namespace {

// Takes the hold by value, so a number or batch already filled in survives into the failed result.
LedgerHold failed(LedgerHold hold, const QString &why)
{
    hold.state = LedgerHold::State::Failed;
    hold.failure = why;
    return hold;
}

QString lastError(data::Connection &connection)
{
    return connection.errors().isEmpty() ? QStringLiteral("The company database could not be read.")
                                         : connection.errors().items().last().description;
}

QString lastError(accounting::xapiSession &session)
{
    const data::Error error = session.lastError();
    return error.description.isEmpty() ? QStringLiteral("The accounting company could not be read.") : error.description;
}

}

LedgerHold holdWhatTheLedgerHolds(const ExportContext &context, qint32 id)
{
    LedgerHold hold;
    if (!context.session || !context.connection)
        return failed(hold, QStringLiteral("There is no accounting session."));
    data::Connection &connection = *context.connection;
    const DocumentColumns columns = documentColumns(context.kind);
    const bool payments = context.kind == ExportKind::Payments;
    // A cash company's payment is compared without allocations, so they are neither read nor
    // missed below.
    const bool cash = payments && !context.options.accrual;
    // The document as the export would send it now, read as the export reads it.
    const QString sql = payments
                            ? QStringLiteral("SELECT [d].*, [t].[TenantNumber] FROM [ExportPaymentDocuments] AS [d] "
                                             "INNER JOIN [Payments] AS [p] ON [p].[ID] = [d].[ID] "
                                             "INNER JOIN [Tenant] AS [t] ON [t].[ID] = [p].[Tenant_ID] WHERE [d].[ID] = ?;")
                            : QStringLiteral("SELECT [d].*, [t].[TenantNumber] FROM [%1] AS [d] "
                                             "INNER JOIN [Tenant] AS [t] ON [t].[ID] = [d].[Tenant_ID] WHERE [d].[ID] = ?;")
                                  .arg(columns.table);
    bool ok = false;
    data::Recordset row = connection.query(sql, {id}, &ok);
    if (!ok)
        return failed(hold, lastError(connection));
    // The inner joins also drop a document without its tenant; that too returns the hold in its
    // initial state, not as a failure.
    if (row.isEmpty())
        return hold;
    row.moveFirst();
    data::Recordset allocations;
    if (payments && !cash) {
        allocations = connection.query(
            QStringLiteral("SELECT * FROM [ExportAllocations] WHERE [Payments_ID] = ? ORDER BY [ID];"), {id}, &ok);
        if (!ok)
            return failed(hold, lastError(connection));
    }
    const LedgerDocument document = ledgerDocumentOf(context.kind, row, allocations, cash);
    hold.number = row.field(columns.number).toText();

    // Settling can fail on either side, so the session's errors are looked at first and the
    // connection's only when it has none.
    if (!settleClaims(context))
        return context.session->errors().count() > 0 ? failed(hold, lastError(*context.session))
                                                     : failed(hold, lastError(connection));
    HeldDocuments held(context.session);
    const OwnCopy own = findOwnCopy(context, held, id, document);
    switch (own.state) {
    case OwnCopy::State::None:
        return hold;
    case OwnCopy::State::LedgerUnread:
        return failed(hold, lastError(*context.session));
    case OwnCopy::State::CompanyUnread:
        return failed(hold, lastError(connection));
    case OwnCopy::State::Differs:
        hold.batch = own.copy.batch;
        hold.state = LedgerHold::State::Differs;
        hold.ledger = ledgerValues(document, own.copy);
        hold.company = companyValues(document, own.copy);
        return hold;
    case OwnCopy::State::Same:
        break;
    }
    const LedgerCopy &copy = own.copy;
    hold.batch = copy.batch;

    // Stamped as the export stamps it: the batch's register row, and the ledger's number of a
    // credit note or prepayment.
    BatchState batch;
    batch.number = copy.batch;
    int status = 0;
    // Must come before recordBatch, which finds the register row by number, date and side; the
    // date is filled in here.
    if (!readLedgerBatch(context, copy.batch, !isInvoiceFamily(context.kind), batch.date, status))
        return failed(hold, lastError(*context.session));
    if (!recordBatch(context, batch))
        return failed(hold, lastError(connection));
    // The values follow the order of the placeholders: a prepayment 42 in register row 7 that the
    // ledger numbered P15 binds 7, P15, 42.
    QVariantList values{batch.batchId};
    QString setNumber;
    if (context.kind == ExportKind::CreditNotes || context.kind == ExportKind::Prepayments) {
        setNumber = QStringLiteral(", [APDocNum] = ?");
        const QString ledgerNumber = context.kind == ExportKind::CreditNotes ? hold.number : copy.made;
        values.append(ledgerNumber.trimmed().left(30));
    }
    values.append(id);
    int changed = 0;
    // The zero test keeps an existing stamp: if another workstation stamped the document
    // meanwhile, no row changes and the result is a failure.
    if (!connection.execute(QStringLiteral("UPDATE [%1] SET [APBatch_ID] = ?%2 WHERE [ID] = ? AND [APBatch_ID] = 0;")
                                .arg(columns.table, setNumber),
                            values, nullptr, &changed)
        || changed != 1)
        return failed(hold, lastError(connection));
    hold.state = LedgerHold::State::Stamped;
    return hold;
}

// Call it only for a Differs or Stamped hold, since every state but Differs gets the
// marked-exported text. The last argument completes "it is not", as in "exported again".
QString ledgerHoldText(const LedgerHold &hold, const QString &what)
{
    if (hold.state == LedgerHold::State::Differs)
        return QStringLiteral("%1 is in batch %2 of the accounting company at %3, but here at %4, so it is not %5. "
                              "It is not marked exported either; correct the one that is wrong.")
            .arg(hold.number.trimmed())
            .arg(hold.batch)
            .arg(hold.ledger, hold.company, what);
    return QStringLiteral("%1 is in batch %2 of the accounting company, so it is not %3: it is now marked exported "
                          "with that batch.")
        .arg(hold.number.trimmed())
        .arg(hold.batch)
        .arg(what);
}

}
