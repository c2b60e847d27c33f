#include "platform/data/LockingTransaction.h"

#include "platform/data/ConnectionPrivate.h"

namespace data {

LockingTransaction::LockingTransaction(Connection &connection) : m_connection(connection)
{
    m_active = m_connection.d_ptr()->begin(true);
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

}
