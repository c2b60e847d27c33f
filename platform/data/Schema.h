#pragma once

#include <QString>

namespace data {

struct ConnectionPrivate;

// Brings the database up to the newest migration compiled in (":/database/schema",
// files "NNNN_<what>.sql", applied in order, each in its own transaction together
// with its row in [SchemaVersion]). Nothing already applied runs again.
bool applySchema(ConnectionPrivate &connection, const QString &folder = QStringLiteral(":/database/schema"));

}
