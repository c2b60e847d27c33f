#pragma once

#include "platform/accounting/LedgerStore.h"
#include "platform/data/LockingTransaction.h"
#include "program/export/ExportModel.h"

#include <QString>
#include <functional>
#include <optional>

namespace accounting { class xapiSession; }
namespace data { class Connection; }

namespace documents {

// The accounting company a deletion or a change of a company document asks first, and what the
// program knows of it.
struct DocumentLedger
{
    accounting::xapiSession *session = nullptr;
    ledgerexport::ExportOptions options;    // a payment's form there follows the accounting method
    QString login;                          // on a batch register row a stamp records
};

// A deletion or a change of a company document not exported yet, written in the order the
// export takes the two companies: the accounting company held for writing first, then the
// company database's locking transaction and the document's row. An export reads each document
// again inside its hold of the accounting company and keeps that hold until its write there is
// committed, so this write waits for it and never comes between the export's read and its
// write. A document the accounting company holds already (its stamp still to come, or lost) is
// not written: heldByLedger() marks it exported with the batch that holds it, or leaves it as it
// is when that copy holds other values. Nothing is committed unless commit() is called.
class UnexportedWrite
{
public:
    UnexportedWrite(data::Connection &connection, const DocumentLedger &ledger, ledgerexport::ExportKind kind, qint32 id);
    ~UnexportedWrite();
    UnexportedWrite(const UnexportedWrite &) = delete;
    UnexportedWrite &operator=(const UnexportedWrite &) = delete;

    // Both companies held and the document's row read; otherwise report() says why.
    bool begun() const { return m_begun; }
    // The document's row is there and not marked exported, as read under the lock.
    bool unexported() const { return m_unexported; }
    // Whether the accounting company holds the document, not marked exported here: it is then
    // marked so (committed) unless the copy there holds other values, and `held` is the box
    // saying where it is and that it is not `what` ("deleted", "changed"). A look-up that failed
    // answers true with `held` empty; report() says why.
    bool heldByLedger(const QString &what, QString &held);
    bool commit();
    // The failure of a hold, a read or the commit, in the box of its company.
    void report(const QString &location) const;
    // The same failure added to the connection's errors.
    void addFailure() const;
    // The accounting company's own failure of the hold or its read; empty when it was the company
    // database's.
    QString ledgerFailure() const { return m_ledgerFailure; }

private:
    data::Connection &m_connection;
    DocumentLedger m_ledger;
    ledgerexport::ExportKind m_kind;
    qint32 m_id;
    std::optional<accounting::WriteTransaction> m_ledgerHold;
    std::optional<data::LockingTransaction> m_transaction;
    bool m_begun = false;
    bool m_unexported = false;
    QString m_ledgerFailure;    // empty when the company database failed: its errors say why
};

// The box of a failed hold, read or write of a company document: the accounting company's own
// failure when there is one, else the company database's errors.
void reportWriteFailure(data::Connection &connection, const QString &ledgerFailure, const QString &location);

// A change or deletion of a payment or prepayment holds the copies' lock as a payment does; of a
// rent, charge or credit note, as a document save does.
data::CopiesWrite copiesWriteOf(ledgerexport::ExportKind kind);

// What became of a change written by changeUnexported().
enum class UnexportedChange {
    Written,        // written and committed
    Held,           // not written: the accounting company holds the document, as `held` says
    Stopped,        // not written: exported or deleted meanwhile, or a hold or a read failed, as
                    // the connection's errors say
    WriteFailed,    // the write itself answered false: its caller reports it
};

// Changes the document `id` of `kind`, not exported yet, by `write`, inside an UnexportedWrite.
// Nothing is shown: the caller reports a change not written.
UnexportedChange changeUnexported(data::Connection &connection, const DocumentLedger &ledger,
                                  ledgerexport::ExportKind kind, qint32 id, const std::function<bool()> &write,
                                  QString &held);
// The box of a change not written, unless its write failed (the caller's to report): true when
// it was written.
bool changeWritten(UnexportedChange change, const QString &held, data::Connection &connection,
                   const QString &location);

// Added to the connection's errors when the document to change is no longer there unexported.
void addExportedMeanwhile(data::Connection &connection);

}
