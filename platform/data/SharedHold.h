#pragma once

#include "platform/data/Connection.h"

#include <optional>

namespace data {

// A write that copies rows another write may be rewriting at the same moment (the names a
// document keeps of its tenancy) reads them under a lock that the rewriting takes alone and
// holds to the end of its transaction. On PostgreSQL this takes the same lock shared, in a
// statement of its own before the write, so that the write's statement sees everything the
// rewriting committed; a transaction takes it once, however many rows it writes. Without an
// open transaction one is opened for the write, which commit() ends. Elsewhere nothing is
// taken: SQLite's writers already wait for each other, and the other server's triggers
// copy after each statement. A key of 0 takes nothing either: the write copies nothing.
class SharedHold
{
public:
    SharedHold(Connection &connection, qint64 key);
    SharedHold(const SharedHold &) = delete;
    SharedHold &operator=(const SharedHold &) = delete;

    bool isActive() const { return m_active; }
    bool commit();

private:
    std::optional<Transaction> m_transaction;
    bool m_active = false;
};

}
