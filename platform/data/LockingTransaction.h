#pragma once

#include "platform/data/Connection.h"

namespace data {

// The transaction of a write that re-checks what it reads before it writes (what a document
// still owes, whether it is still unspent). On SQLite it takes the database's write lock when
// it starts, so nothing it reads can change before it commits and two such writes never
// deadlock; on a server the reads that matter lock their rows ("{FOR UPDATE}" ending the
// query). Otherwise it behaves as Transaction: it commits only when told to, and inside an
// open transaction it joins that one (whose start then decided the locking).
class LockingTransaction
{
public:
    explicit LockingTransaction(Connection &connection);
    ~LockingTransaction();
    LockingTransaction(const LockingTransaction &) = delete;
    LockingTransaction &operator=(const LockingTransaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();

private:
    Connection &m_connection;
    bool m_active = false;
};

}
