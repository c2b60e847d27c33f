#pragma once

#include "platform/data/Recordset.h"

#include <QHash>
#include <QStringList>

namespace finder {

// The company options the grids follow.
struct CompanyOptions
{
    int dateFormat = 0;     // G_DateFormat
    int option = 0;         // G_Option: 0 shows codes, anything else names
};

// One grid row: the cell texts, and the cells that show a ticked or empty box.
struct GridRow
{
    QStringList cells;
    QHash<int, bool> checks;
};

// The row of the record set's current record in the kind's grid.
GridRow gridRow(int kind, const data::Recordset &record, const CompanyOptions &options);

// Which cells a choice hands back: column indexes, -1 for a result the kind leaves alone.
struct ResultColumns
{
    int id = 0;
    int id2 = -1;
    int text = 2;
    int amount = -1;
};
ResultColumns resultColumns(int kind);

}
