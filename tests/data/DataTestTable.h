#pragma once

#include "platform/data/Connection.h"

// A table of every column kind the layer binds, created beside the real schema so
// these tests do not depend on the business tables.
inline bool createTestTable(data::Connection &connection)
{
    return connection.execute(QStringLiteral(
        "CREATE TABLE [TstItem] ([ID] {IDENTITY}, [Name] VARCHAR(20) UNIQUE, [Amount] BIGINT, "
        "[Qty] INTEGER, [Small] SMALLINT, [Flag] SMALLINT, [Rate] DOUBLE PRECISION, [Stamp] TIMESTAMP, "
        "[Notes] TEXT)"));
}
