#pragma once

#include "platform/data/Connection.h"

namespace data {

// A transaction whose statements all read the database in one state, whatever other
// workstations commit while it runs: a result made of several reads never mixes a state
// before a change with one after it. On SQLite a reading one keeps the state its first read
// found (write-ahead mode) and a writing one takes the database's write lock when it starts,
// as LockingTransaction does; on PostgreSQL it is a REPEATABLE READ transaction, where a
// write to a row another workstation changed after its first statement is refused
// (isConflict) and the whole transaction is to be run again. Inside an open transaction it
// joins that one, whose start decided what it sees. Commits only when told to.
class SnapshotTransaction
{
public:
    enum Kind { Reading, Writing };
    SnapshotTransaction(Connection &connection, Kind kind);
    ~SnapshotTransaction();
    SnapshotTransaction(const SnapshotTransaction &) = delete;
    SnapshotTransaction &operator=(const SnapshotTransaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();

    // Names the state of the database the transaction reads: two transactions of one
    // connection given the same text read the same data. Asked as the transaction's first
    // statement. Empty where the backend names none or it could not be read; an empty text
    // matches nothing.
    QString stateMark();

private:
    void restoreIsolation();

    Connection &m_connection;
    bool m_active = false;
    bool m_restore = false;     // the session's isolation is put back when the transaction ends
};

// The last statement was refused because another workstation's transaction changed or held
// what this one reads or writes (a serialization failure, a deadlock, SQLite's lock waited
// for in vain): the whole transaction may be run again.
bool isConflict(const Connection &connection);

}
