#include "platform/data/LockingTransaction.h"

#include "platform/data/ConnectionPrivate.h"
#include "platform/data/ErrorKinds.h"

#include <QThread>

namespace data {

LockingTransaction::LockingTransaction(Connection &connection, Copies copies) : m_connection(connection)
{
    const std::shared_ptr<ConnectionPrivate> d = m_connection.d_ptr();
    m_active = d->begin(true);
    if (!m_active || d->transactionDepth != 1 || d->backend != Backend::PostgreSQL)
        return;
    const QString take = copies == Copies::Rewritten ? QStringLiteral("SELECT pg_advisory_xact_lock(%1);")
                                                     : QStringLiteral("SELECT pg_advisory_xact_lock_shared(%1);");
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
    m_active = false;
    return m_connection.commitTransaction();
}

bool runWrite(Connection &connection, const std::function<bool()> &write)
{
    constexpr int Tries = 5;
    const std::shared_ptr<ConnectionPrivate> d = connection.d_ptr();
    for (int run = 1;; ++run) {
        if (write())
            return true;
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
