/*
 * Plays other workstations for the tests, running rounds of writes on a thread and connection of
 * their own and keeping the errors of each failed round.
 */
#include "tests/database/Workstations.h"

namespace dbtest {

namespace {

QString textOf(const data::Errors &errors)
{
    QStringList parts;
    for (const data::Error &e : errors.items())
        parts << QStringLiteral("%1 (%2)").arg(e.description).arg(e.number);
    return parts.join(QStringLiteral("; "));
}

}

Workstation::Workstation(QString connectionString, int rounds, Round round, AfterFailure after)
    : m_connectionString(std::move(connectionString)), m_rounds(rounds), m_round(std::move(round)), m_after(after)
{
}

QString Workstation::failure() const
{
    if (failures.isEmpty())
        return {};
    const Failure &first = failures.first();
    return QStringLiteral("round %1: %2").arg(first.round).arg(textOf(first.errors));
}

void Workstation::run()
{
    data::Connection c;
    if (!c.open(m_connectionString)) {
        // Round -1 marks a connection that never opened, since real rounds count from 0.
        failures.append({-1, c.errors()});
        return;
    }
    for (int i = 0; i < m_rounds; ++i) {
        if (m_round(c, i))
            continue;
        failures.append({i, c.errors()});
        c.errors().clear();
        if (m_after == AfterFailure::Stop)
            return;
    }
}

bool heldWrite(data::Connection &connection, const std::function<bool()> &statements, int waitMs)
{
    data::Transaction guard(connection);
    // The operands run in order: failed statements skip both the wait and the commit, and the
    // comma drops msleep and hands on the commit's result.
    return guard.isActive() && statements() && (QThread::msleep(waitMs), guard.commit());
}

}
