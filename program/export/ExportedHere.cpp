#include "program/export/ExportedHere.h"

#include "platform/data/Connection.h"

#include <QSet>
#include <map>
#include <memory>

namespace ledgerexport {

namespace {

using Opened = std::weak_ptr<data::ConnectionPrivate>;

// Keyed by the connection's open state, not its address: closing it ends the state, so a
// record never outlives the connection it was made on, nor passes to one opened later.
std::map<Opened, QSet<qint64>, std::owner_less<Opened>> &stampedByConnection()
{
    static std::map<Opened, QSet<qint64>, std::owner_less<Opened>> stamped;
    return stamped;
}

qint64 key(ExportKind kind, qint32 documentId) { return (qint64(kind) << 32) | quint32(documentId); }

}

void noteExportedHere(const data::Connection &connection, ExportKind kind, qint32 documentId)
{
    auto &stamped = stampedByConnection();
    for (auto it = stamped.begin(); it != stamped.end();)
        it = it->first.expired() ? stamped.erase(it) : std::next(it);
    stamped[connection.d_ptr()].insert(key(kind, documentId));
}

bool wasExportedHere(const data::Connection &connection, ExportKind kind, qint32 documentId)
{
    const auto &stamped = stampedByConnection();
    const auto found = stamped.find(connection.d_ptr());
    return found != stamped.end() && found->second.contains(key(kind, documentId));
}

}
