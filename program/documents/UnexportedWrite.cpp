/*
 * Guards a change to a company document by taking its locks in a fixed order in the constructor
 * and recording in two flags how far it got and what the row said. changeUnexportedOnce() walks
 * steps that depend on one another: begun, unexported, heldByLedger, the caller's write, commit.
 * Accounting failures travel as text in m_ledgerFailure, while those of the company database stay
 * in the connection's own errors. changeUnexported() hands back the outcome without showing
 * anything, and changeWritten() turns it into a box where one is due.
 */
#include "program/documents/UnexportedWrite.h"

#include "common/DialogService.h"
#include "common/Messengers.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Connection.h"
#include "platform/data/Errors.h"
#include "platform/data/LockingTransaction.h"
#include "platform/data/Recordset.h"
#include "program/export/LedgerHold.h"
#include "program/export/LedgerIdentity.h"

namespace documents {

UnexportedWrite::UnexportedWrite(data::Connection &connection, const DocumentLedger &ledger,
                                 ledgerexport::ExportKind kind, qint32 id)
    : m_connection(connection), m_ledger(ledger), m_kind(kind), m_id(id)
{
    // The session is tested before it is dereferenced for its store. Leaving here keeps m_begun
    // false and both optionals empty.
    if (!ledger.session) {
        m_ledgerFailure = QStringLiteral("There is no accounting session.");
        return;
    }
    m_ledgerHold.emplace(ledger.session->store());
    if (!m_ledgerHold->begun()) {
        m_ledgerFailure = m_ledgerHold->error().isEmpty()
                              ? QStringLiteral("The accounting company could not be held for writing.")
                              : m_ledgerHold->error();
        return;
    }
    // Read before it is written, as a save reads: on a server the row stays locked until the end.
    m_transaction.emplace(connection);
    // m_ledgerFailure stays empty here and after a failed query below. That emptiness is how
    // report() and addFailure() know that the connection's errors hold the reason.
    if (!m_transaction->isActive())
        return;
    bool ok = false;
    data::Recordset row = connection.query(QStringLiteral("SELECT [APBatch_ID] FROM [%1] WHERE [ID] = ? {FOR UPDATE};")
                                               .arg(ledgerexport::documentColumns(kind).table),
                                           {id}, &ok);
    if (!ok)
        return;
    // Set before the row is looked at, so a missing document gives begun() true and unexported()
    // false. A failed hold or read gives begun() false, and callers report the two cases
    // differently.
    m_begun = true;
    if (row.isEmpty())
        return;
    row.moveFirst();
    // Only a batch of exactly 0 counts as not exported; a Null does not.
    const data::Field batch = row.field(QStringLiteral("APBatch_ID"));
    m_unexported = !batch.isNull() && batch.toInt() == 0;
}

// Members are destroyed in reverse order of declaration, so the company database's transaction
// ends before the accounting hold is released. Keep m_ledgerHold declared above m_transaction.
UnexportedWrite::~UnexportedWrite() = default;

bool UnexportedWrite::heldByLedger(const QString &what, QString &held)
{
    held.clear();
    // This test also protects the use of m_transaction below: m_begun becomes true only after the
    // transaction was created and found active.
    if (!m_begun || !m_unexported)
        return false;
    ledgerexport::ExportContext context;
    context.session = m_ledger.session;
    context.connection = &m_connection;
    context.options = m_ledger.options;
    context.login = m_ledger.login;
    context.kind = m_kind;
    const ledgerexport::LedgerHold hold = ledgerexport::holdWhatTheLedgerHolds(context, m_id);
    switch (hold.state) {
    case ledgerexport::LedgerHold::State::Absent:
        return false;
    case ledgerexport::LedgerHold::State::Failed:
        m_ledgerFailure = hold.failure;
        return true;
    // When the commit of the stamp fails, the answer is true with both `held` and m_ledgerFailure
    // empty, which sends the caller to the connection's errors.
    case ledgerexport::LedgerHold::State::Stamped:
        // The stamp stands whatever the caller does next.
        if (!m_transaction->commit())
            return true;
        // The transaction is finished once the stamp is committed, so nothing more may be written
        // under this guard. The true answer below is what stops the caller.
        break;
    case ledgerexport::LedgerHold::State::Differs:
        break;
    }
    held = ledgerexport::ledgerHoldText(hold, what);
    return true;
}

bool UnexportedWrite::commit()
{
    return m_begun && m_transaction && m_transaction->commit();
}

void UnexportedWrite::report(const QString &location) const
{
    reportWriteFailure(m_connection, m_ledgerFailure, location);
}

void reportWriteFailure(data::Connection &connection, const QString &ledgerFailure, const QString &location)
{
    if (!ledgerFailure.isEmpty())
        ErrorMessenger(data::GenericFailure, ledgerFailure, location);
    else
        ErrorADO(connection, location);
}

data::CopiesWrite copiesWriteOf(ledgerexport::ExportKind kind)
{
    return kind == ledgerexport::ExportKind::Payments || kind == ledgerexport::ExportKind::Prepayments
               ? data::CopiesWrite::Payment
               : data::CopiesWrite::Document;
}

void UnexportedWrite::addFailure() const
{
    // Adds nothing when the company database failed, since its errors are already on the
    // connection and a second entry would be empty.
    if (!m_ledgerFailure.isEmpty())
        m_connection.errors().add({m_ledgerFailure, QStringLiteral("Tenmora"), data::GenericFailure, QString(), 0});
}

void addExportedMeanwhile(data::Connection &connection)
{
    connection.errors().add({QStringLiteral("The document to change was not found, or it was exported meanwhile."),
                             QStringLiteral("Tenmora"), data::GenericFailure, QString(), 0});
}

namespace {

UnexportedChange changeUnexportedOnce(data::Connection &connection, const DocumentLedger &ledger,
                                      ledgerexport::ExportKind kind, qint32 id, const std::function<bool()> &write,
                                      QString &held)
{
    held.clear();
    UnexportedWrite guarded(connection, ledger, kind, id);
    if (!guarded.begun()) {
        guarded.addFailure();
        return UnexportedChange::Stopped;
    }
    if (!guarded.unexported()) {
        addExportedMeanwhile(connection);
        return UnexportedChange::Stopped;
    }
    if (guarded.heldByLedger(QStringLiteral("changed"), held)) {
        if (!held.isEmpty())
            return UnexportedChange::Held;
        guarded.addFailure();
        return UnexportedChange::Stopped;
    }
    // Leaving here destroys `guarded` without a commit, so what write() did inside the transaction
    // is not committed.
    if (!write())
        return UnexportedChange::WriteFailed;
    if (!guarded.commit())
        return UnexportedChange::Stopped;
    return UnexportedChange::Written;
}

}

UnexportedChange changeUnexported(data::Connection &connection, const DocumentLedger &ledger,
                                  ledgerexport::ExportKind kind, qint32 id, const std::function<bool()> &write,
                                  QString &held)
{
    UnexportedChange changed = UnexportedChange::Stopped;
    // The callback can answer only true or false, so the full outcome leaves through `changed`.
    // Held answers true like Written, because a stamp may have been committed on that path;
    // Stopped and WriteFailed answer false. Starting from Stopped means a callback that never ran
    // is not taken for a written change.
    data::runWrite(connection, copiesWriteOf(kind), [&] {
        changed = changeUnexportedOnce(connection, ledger, kind, id, write, held);
        return changed != UnexportedChange::Stopped && changed != UnexportedChange::WriteFailed;
    });
    return changed;
}

bool changeWritten(UnexportedChange change, const QString &held, data::Connection &connection, const QString &location)
{
    switch (change) {
    case UnexportedChange::Written:
        return true;
    case UnexportedChange::Held:
        Dialogs::message(held, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Change Not Saved"));
        break;
    // Relies on changeUnexportedOnce() having put its own reasons on the connection, through
    // addFailure() or addExportedMeanwhile(), before it answered Stopped.
    case UnexportedChange::Stopped:
        ErrorADO(connection, location);
        break;
    case UnexportedChange::WriteFailed:
        break;
    }
    return false;
}

}
