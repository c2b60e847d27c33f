#pragma once

#include "platform/data/Connection.h"

#include <functional>

namespace data {

// The key of the lock under which the kept copies of tenancies' names are read and rewritten;
// the schema's triggers and the document procedures take the same one.
constexpr qint64 CopiesLock = 7340340;

// The transaction of a write that re-checks what it reads before it writes (what a document
// still owes, whether it is still unspent). On SQLite it takes the database's write lock when
// it starts, so nothing it reads can change before it commits and two such writes never
// deadlock; on a server the reads that matter lock their rows ("{FOR UPDATE}" ending the
// query). Otherwise it behaves as Transaction: it commits only when told to, and inside an
// open transaction it joins that one (whose start then decided the locking).
//
// On PostgreSQL it also takes the copies' lock as it starts, before any row, so that a rename
// (which takes it alone before its rows) and such a write never hold a row each while waiting
// for the other: shared by a write that only reads or copies names, alone by one that renames
// or moves what the copies name (taking it shared first, it would wait for every other holder
// to let go while holding it).
class LockingTransaction
{
public:
    enum class Copies { Read, Rewritten };
    explicit LockingTransaction(Connection &connection, Copies copies = Copies::Read);
    ~LockingTransaction();
    LockingTransaction(const LockingTransaction &) = delete;
    LockingTransaction &operator=(const LockingTransaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();

private:
    Connection &m_connection;
    bool m_active = false;
};

// Every write that touches the kept copies (the names each rent and charge keeps of its
// tenancy), named once here with the way it holds their lock: a write that copies names or
// locks the documents that keep them holds it shared, one that changes what the copies name
// holds it alone. Any new such write is added here.
enum class CopiesWrite {
    RentRun,      // a month's rents calculated or accepted
    Document,     // a rent, charge or credit note saved from its screen
    Payment,      // a payment or prepayment saved, changed or spent on documents
    Rename,       // a tenant's number, a person's names, a property's name, a unit's number
    Move,         // a tenancy moved to another unit
    StatusChange, // a tenancy's status and dates changed on the tenant screen
    OfferAccepted, // an offer accepted: a new tenancy with its first documents
};
LockingTransaction::Copies copiesHeldBy(CopiesWrite write);

// Holds the copies' lock, as `write` needs it, from before a transaction begins until after it
// ends, so that the transaction's first statement already finds it held (a snapshot then reads
// the names as they stand) and no row it locks is held while it waits for the lock. Only on
// PostgreSQL and outside a transaction: inside one, the transaction's start decided.
class CopiesHold
{
public:
    CopiesHold(Connection &connection, CopiesWrite write);
    ~CopiesHold();
    CopiesHold(const CopiesHold &) = delete;
    CopiesHold &operator=(const CopiesHold &) = delete;

    bool isActive() const { return m_active; }

private:
    Connection &m_connection;
    bool m_active = false;
    const char *m_release = nullptr;
};

// Runs `write`, which begins and commits a transaction of its own, under the copies' lock (see
// CopiesHold), again from its start when the server stopped it as a write conflict (see
// isWriteConflict), a few times at most; the errors of a run stopped so are dropped, so none
// reaches a box unless every run was. Inside a transaction already open it runs once: only a
// whole transaction can be run again.
bool runWrite(Connection &connection, CopiesWrite kind, const std::function<bool()> &write);

}
