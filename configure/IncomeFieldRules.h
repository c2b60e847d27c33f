#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace data { class Connection; }

// The kinds of income and assets recorded for each person of a household (table IncomeField).
namespace income {

constexpr int NameLength = 50;

// Type codes 1-4; any other code shows no type.
const QStringList &typeNames();
QString typeName(int type);

struct IncomeFieldRow
{
    qint32 ID = 0;       // 0 until inserted
    QString FieldName;
    qint32 Type = 0;     // 0: not set
    qint32 Active = 1;
    qint32 RowVersion = 0; // as read; an update carries it
    bool touched = false; // a row added and never changed is not written
};

// Active fields only, or all of them; false after reporting an error.
bool load(data::Connection &connection, bool all, QVector<IncomeFieldRow> *rows);
// Inserts a row without ID (its new ID lands in it), else updates exactly that row while it
// still has the version it was read with; a row changed elsewhere meanwhile is reported and
// nothing is written.
bool write(data::Connection &connection, IncomeFieldRow &row);

}
