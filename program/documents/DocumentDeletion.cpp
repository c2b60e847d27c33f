#include "program/documents/DocumentDeletion.h"

#include "program/documents/UnexportedWrite.h"

#include "common/Messengers.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/LockingTransaction.h"
#include "platform/data/Recordset.h"
#include "program/rules/PaymentDeletion.h"

#include <functional>
#include <optional>

namespace documents {

namespace {

// One of the tenant's rows of a "…ForDeletion" procedure, found by ID; a row already exported
// counts as missing, since nothing may delete or re-open it.
enum class Lookup { Found, Missing, Failed };

bool run(data::Connection &connection, const QString &procedure, const QString &parameter, qint32 id,
         data::Recordset *rows)
{
    data::Command command(connection);
    command.setProcedure(procedure);
    command.appendInteger(parameter, id);
    return command.execute(rows);
}

// Only a batch of exactly 0 counts as not exported; a Null does not.
bool notExported(const data::Recordset &row)
{
    const data::Field batch = row.field(QStringLiteral("APBatch_ID"));
    return !batch.isNull() && batch.toInt() == 0;
}

Lookup findUnexported(data::Connection &connection, const QString &procedure, qint32 tenantId, qint32 id,
                      data::Recordset *rows)
{
    if (!run(connection, procedure, QStringLiteral("TID"), tenantId, rows))
        return Lookup::Failed;
    for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
        if (rows->field(QStringLiteral("ID")).toInt() == id)
            return notExported(*rows) ? Lookup::Found : Lookup::Missing;
    }
    return Lookup::Missing;
}

// Where a run of a deletion failed. Nothing is shown while it runs: a run the server stops as a
// write conflict is run again from its start, and only a failure that stands reaches a box.
struct Failure
{
    QString location;
    QString ledger;     // the accounting company's own failure; else the connection's errors say

    bool at(const QString &where)
    {
        location = where;
        return false;
    }
    Deletion deletion(const QString &where)
    {
        location = where;
        return {};
    }
    Deletion of(const UnexportedWrite &guarded, const QString &where)
    {
        ledger = guarded.ledgerFailure();
        return deletion(where);
    }
};

// One deletion, a write of the copies: run again when the server stopped it as a conflict; its
// failure shown once it is over.
Deletion runDeletion(data::Connection &connection, ledgerexport::ExportKind kind, const QString &location,
                     const std::function<Deletion(Failure &)> &once)
{
    Deletion result;
    Failure failure;
    bool ran = false;
    data::runWrite(connection, copiesWriteOf(kind), [&] {
        ran = true;
        failure = {};
        result = once(failure);
        return failure.location.isEmpty();
    });
    if (!ran)
        failure.location = location;
    if (!failure.location.isEmpty())
        reportWriteFailure(connection, failure.ledger, failure.location);
    return result;
}

Deletion gone()
{
    Deletion deletion;
    deletion.deleted = true;
    return deletion;
}

bool writeById(data::Connection &connection, const QString &sql, qint32 id)
{
    int affected = 0;
    return connection.execute(sql, {id}, nullptr, &affected) && affected == 1;
}

// What the accounting company's look-up leaves of a deletion: nothing when the document may go.
std::optional<Deletion> keptByLedger(UnexportedWrite &guarded, const QString &location, Failure &failure)
{
    Deletion kept;
    if (!guarded.heldByLedger(QStringLiteral("deleted"), kept.held))
        return std::nullopt;
    if (kept.held.isEmpty())
        return failure.of(guarded, location);
    return kept;
}

struct Invoice
{
    ledgerexport::ExportKind kind;
    QString table;          // the fixed table name
    QString stateProcedure; // gives the document's batch by its ID
    QString useProcedure;   // any row: something pays or spends it
    QString parameter;
    QString routine;
};

// What every deletion does inside its transaction: both companies held, its checks, the
// accounting company asked, its steps, then the row deleted and everything committed. A check or
// step answering false refuses, quietly unless it named a failure.
template <typename Checks, typename Steps>
Deletion deleteGuarded(data::Connection &connection, const DocumentLedger &ledger, ledgerexport::ExportKind kind,
                       const QString &table, qint32 id, const QString &location, Failure &failure, Checks checks,
                       Steps steps)
{
    UnexportedWrite guarded(connection, ledger, kind, id);
    if (!guarded.begun())
        return failure.of(guarded, location);
    if (!checks())
        return {};
    if (const std::optional<Deletion> kept = keptByLedger(guarded, location, failure))
        return *kept;
    if (!steps())
        return {};
    if (!writeById(connection, QStringLiteral("DELETE FROM [%1] WHERE ([ID] = ?);").arg(table), id)
        || !guarded.commit())
        return failure.deletion(location);
    return gone();
}

Deletion deleteInvoice(data::Connection &connection, const DocumentLedger &ledger, const Invoice &invoice, qint32 id,
                       const QString &screen)
{
    if (id <= 0)
        return {};
    const QString location = screen + QLatin1Char('.') + invoice.routine;
    return runDeletion(connection, invoice.kind, location, [&](Failure &failure) {
        const auto unexportedAndUnused = [&] {
            data::Recordset state;
            if (!run(connection, invoice.stateProcedure, invoice.parameter, id, &state))
                return failure.at(location);
            if (state.isEmpty())
                return false;
            state.moveFirst();
            if (!notExported(state))
                return false;
            data::Recordset uses;
            if (!run(connection, invoice.useProcedure, invoice.parameter, id, &uses))
                return failure.at(location);
            return uses.isEmpty();
        };
        return deleteGuarded(connection, ledger, invoice.kind, invoice.table, id, location, failure,
                             unexportedAndUnused, [] { return true; });
    });
}

// Re-opens the prepayment a payment spent: it must be the tenant's and not exported.
bool reopenPrepayment(data::Connection &connection, qint32 tenantId, qint32 prepaymentId, const QString &screen,
                      Failure &failure)
{
    const QString location = screen + QStringLiteral(".Delete_Prepayment");
    data::Recordset rows;
    const Lookup found =
        findUnexported(connection, QStringLiteral("sprPrepaymentsForDeletion"), tenantId, prepaymentId, &rows);
    if (found == Lookup::Failed)
        return failure.at(location);
    if (found == Lookup::Missing)
        return false;
    if (!writeById(connection, QStringLiteral("UPDATE [Prepayments] SET [Complete] = 0 WHERE ([ID] = ?);"), prepaymentId))
        return failure.at(location);
    return true;
}

// Re-opens the credit note a payment spent: it must be the tenant's and not exported.
bool reopenCreditNote(data::Connection &connection, qint32 tenantId, qint32 creditNoteId, const QString &screen,
                      Failure &failure)
{
    const QString location = screen + QStringLiteral(".Delete_CreditNote");
    data::Recordset rows;
    if (!run(connection, QStringLiteral("sprCreditNotesForDeletion"), QStringLiteral("CID"), creditNoteId, &rows))
        return failure.at(location);
    if (rows.isEmpty())
        return false;
    rows.moveFirst();
    if (!notExported(rows) || rows.field(QStringLiteral("Tenant_ID")).toInt() != tenantId)
        return false;
    if (!writeById(connection, QStringLiteral("UPDATE [CreditNotes] SET [Applied] = 0 WHERE ([ID] = ?);"), creditNoteId))
        return failure.at(location);
    return true;
}

// One deletion of a tenant's document in its own transaction: its row is read inside it and
// handed to the checks and steps only when it may still be deleted; the document goes, and
// everything is committed, only when they all worked. A refusal (false from the steps) is quiet;
// a failure of the steps is theirs to name.
template <typename Steps>
Deletion deleteTenantDocument(data::Connection &connection, const DocumentLedger &ledger, ledgerexport::ExportKind kind,
                              const QString &table, const QString &procedure, qint32 tenantId, qint32 id,
                              const QString &location, Steps steps)
{
    if (tenantId <= 0 || id <= 0)
        return {};
    return runDeletion(connection, kind, location, [&](Failure &failure) {
        data::Recordset row;
        const auto found = [&] {
            const Lookup lookup = findUnexported(connection, procedure, tenantId, id, &row);
            return lookup == Lookup::Failed ? failure.at(location) : lookup == Lookup::Found;
        };
        return deleteGuarded(connection, ledger, kind, table, id, location, failure, found,
                             [&] { return steps(row, failure); });
    });
}

}

Deletion deleteRent(data::Connection &connection, const DocumentLedger &ledger, qint32 rentId, const QString &screen)
{
    return deleteInvoice(connection, ledger,
                         {ledgerexport::ExportKind::Rents, QStringLiteral("Rents"), QStringLiteral("sprRentsDelAdj"),
                          QStringLiteral("sprRentInPayDet"), QStringLiteral("RID"), QStringLiteral("Delete_Rent")},
                         rentId, screen);
}

Deletion deleteCharge(data::Connection &connection, const DocumentLedger &ledger, qint32 chargeId, const QString &screen)
{
    return deleteInvoice(connection, ledger,
                         {ledgerexport::ExportKind::Charges, QStringLiteral("Charges"), QStringLiteral("sprChargesDelAdj"),
                          QStringLiteral("sprChargeInPayDet"), QStringLiteral("CID"), QStringLiteral("Delete_Charge")},
                         chargeId, screen);
}

Deletion deleteCreditNote(data::Connection &connection, const DocumentLedger &ledger, qint32 creditNoteId,
                          const QString &screen)
{
    return deleteInvoice(connection, ledger,
                         {ledgerexport::ExportKind::CreditNotes, QStringLiteral("CreditNotes"),
                          QStringLiteral("sprCreditNotesForDeletion"), QStringLiteral("sprCreditNoteInPayments"),
                          QStringLiteral("CID"), QStringLiteral("Delete_CreditNote")},
                         creditNoteId, screen);
}

Deletion deletePayment(data::Connection &connection, const DocumentLedger &ledger, qint32 tenantId, qint32 paymentId,
                       const QString &screen)
{
    return deleteTenantDocument(
        connection, ledger, ledgerexport::ExportKind::Payments, QStringLiteral("Payments"),
        QStringLiteral("sprPaymentsForDeletion"), tenantId, paymentId, screen + QStringLiteral(".Delete_Payment"),
        [&](const data::Recordset &payment, Failure &failure) {
            const qint32 prepaymentId = payment.field(QStringLiteral("Prepayments_ID")).toInt();
            const qint32 creditNoteId = payment.field(QStringLiteral("CreditNotes_ID")).toInt();
            if (prepaymentId < 0 || creditNoteId < 0)
                return false;
            // The allocations are checked and undone first; the transaction keeps that undone
            // when the spent document then cannot be re-opened.
            switch (deletePaymentDetails(connection, paymentId, RefusalBox::Quiet)) {
            case DetailDeletion::Deleted:
                break;
            case DetailDeletion::Failed:
                return failure.at(screen + QStringLiteral(".Delete_PaymentDetails"));
            default:
                return false;
            }
            if (prepaymentId > 0)
                return reopenPrepayment(connection, tenantId, prepaymentId, screen, failure);
            return creditNoteId == 0 || reopenCreditNote(connection, tenantId, creditNoteId, screen, failure);
        });
}

Deletion deletePrepayment(data::Connection &connection, const DocumentLedger &ledger, qint32 tenantId,
                          qint32 prepaymentId, const QString &screen)
{
    return deleteTenantDocument(
        connection, ledger, ledgerexport::ExportKind::Prepayments, QStringLiteral("Prepayments"),
        QStringLiteral("sprPrepaymentsForDeletion"), tenantId, prepaymentId,
        screen + QStringLiteral(".Delete_Prepayment"), [](const data::Recordset &prepayment, Failure &) {
            // A prepayment any payment spent stays, so that payment keeps what it spent.
            const data::Field complete = prepayment.field(QStringLiteral("Complete"));
            return !complete.isNull() && complete.toInt() == 0
                   && prepayment.field(QStringLiteral("SpentBy")).toInt() == 0;
        });
}

}
