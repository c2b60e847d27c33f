/*
 * Orders writes that read or rewrite the kept names by one PostgreSQL advisory lock. runWrite
 * takes it for the session through CopiesHold, then calls the write, whose own LockingTransaction
 * takes it again for the transaction; a session never waits for a lock it holds itself. On a write
 * conflict the whole round starts again.
 */
#include "platform/data/LockingTransaction.h"

#include "platform/data/ConnectionPrivate.h"
#include "platform/data/ErrorKinds.h"

#include <QThread>

namespace data {

LockingTransaction::LockingTransaction(Connection &connection, Copies copies) : m_connection(connection)
{
    const std::shared_ptr<ConnectionPrivate> d = m_connection.d_ptr();
    m_active = d->begin(true);
    // Only the outermost transaction on PostgreSQL goes on to take the lock; a joined one has
    // depth 2 or more and stays active without it.
    if (!m_active || d->transactionDepth != 1 || d->backend != Backend::PostgreSQL)
        return;
    const QString take = copies == Copies::Rewritten ? QStringLiteral("SELECT pg_advisory_xact_lock(%1);")
                                                     : QStringLiteral("SELECT pg_advisory_xact_lock_shared(%1);");
    // The server lets go of this lock when the transaction ends, so no unlock statement exists for
    // it. Without the lock the transaction is given up at once.
    if (!d->runText(take.arg(CopiesLock), {}, nullptr, nullptr)) {
        m_connection.rollbackTransaction();
        m_active = false;
        return;
    }
    // A document writer inside it need not take the lock again.
    d->sharedHolds.insert(CopiesLock, d->transactionSerial);
}

LockingTransaction::~LockingTransaction()
{
    if (m_active)
        m_connection.rollbackTransaction();
}

bool LockingTransaction::commit()
{
    if (!m_active)
        return false;
    // Cleared first, so the destructor does not roll back after a commit and a second call returns
    // false.
    m_active = false;
    return m_connection.commitTransaction();
}

LockingTransaction::Copies copiesHeldBy(CopiesWrite write)
{
    switch (write) {
    case CopiesWrite::Rename:
    case CopiesWrite::Move:
    case CopiesWrite::StatusChange:
    case CopiesWrite::OfferAccepted:
        return LockingTransaction::Copies::Rewritten;
    case CopiesWrite::RentRun:
    case CopiesWrite::Document:
    case CopiesWrite::Payment:
        break;
    }
    return LockingTransaction::Copies::Read;
}

CopiesHold::CopiesHold(Connection &connection, CopiesWrite write) : m_connection(connection)
{
    const std::shared_ptr<ConnectionPrivate> d = m_connection.d_ptr();
    // Active here means that the write may go on; m_release stays null, so the destructor leaves
    // an outer holder's lock alone.
    if (d->backend != Backend::PostgreSQL || d->transactionDepth > 0 || d->copiesHeld) {
        m_active = true;
        return;
    }
    const bool alone = copiesHeldBy(write) == LockingTransaction::Copies::Rewritten;
    const QString take = alone ? QStringLiteral("SELECT pg_advisory_lock(%1);")
                               : QStringLiteral("SELECT pg_advisory_lock_shared(%1);");
    if (!d->runText(take.arg(CopiesLock), {}, nullptr, nullptr))
        return;
    // A session lock outlives transactions and must be released by the function of the same mode.
    // A set pointer also marks this object as the one that owns the lock.
    m_release = alone ? "SELECT pg_advisory_unlock(%1);" : "SELECT pg_advisory_unlock_shared(%1);";
    d->copiesHeld = true;
    m_active = true;
}

CopiesHold::~CopiesHold()
{
    if (!m_release)
        return;
    const std::shared_ptr<ConnectionPrivate> d = m_connection.d_ptr();
    d->copiesHeld = false;
    if (!d->open)
        return;
    // What the write left to show stays; a lost connection let go of the lock anyway.
    const Errors left = d->errors;
    d->runText(QString::fromLatin1(m_release).arg(CopiesLock), {}, nullptr, nullptr);
    d->errors = left;
}

bool runWrite(Connection &connection, CopiesWrite kind, const std::function<bool()> &write)
{
    constexpr int Tries = 5;
    const std::shared_ptr<ConnectionPrivate> d = connection.d_ptr();
    for (int run = 1;; ++run) {
        {
            // The inner block ends the hold before the pause below, so the other write can take
            // the lock meanwhile.
            CopiesHold hold(connection, kind);
            if (!hold.isActive())
                return false;
            if (write())
                return true;
        }
        // Runs 1 to 4 may be repeated, after pauses of 5, 10, 15 and 20 ms; the fifth returns with
        // its errors still in place.
        if (run == Tries || d->transactionDepth > 0)
            return false;
        bool conflict = false;
        for (int i = 0; i < d->errors.count() && !conflict; ++i)
            conflict = isWriteConflict(d->errors.item(i));
        if (!conflict)
            return false;
        d->errors.clear();
        // The other write is let through before this one starts again.
        QThread::msleep(5 * run);
    }
}

}
