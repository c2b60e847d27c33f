/*
 * Takes a PostgreSQL advisory lock in shared mode ahead of a write, once per key and transaction,
 * and opens a transaction to hold it.
 */
#include "platform/data/SharedHold.h"

#include "platform/data/ConnectionPrivate.h"

namespace data {

SharedHold::SharedHold(Connection &connection, qint64 key)
{
    const std::shared_ptr<ConnectionPrivate> d = connection.d_ptr();
    if (key == 0 || d->backend != Backend::PostgreSQL) {
        m_active = true;
        return;
    }
    m_transaction.emplace(connection);
    if (!m_transaction->isActive())
        return;
    const auto held = d->sharedHolds.constFind(key);
    // The lock ends with its transaction, so an entry under another serial no longer counts and
    // the lock is taken again.
    if (held != d->sharedHolds.constEnd() && held.value() == d->transactionSerial) {
        m_active = true;
        return;
    }
    if (!d->runText(QStringLiteral("SELECT pg_advisory_xact_lock_shared(%1);").arg(key), {}, nullptr, nullptr))
        return;
    d->sharedHolds.insert(key, d->transactionSerial);
    m_active = true;
}

bool SharedHold::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    return !m_transaction || m_transaction->commit();
}

}
