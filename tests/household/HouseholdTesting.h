#pragma once

#include "tests/database/DatabaseTestSupport.h"

#include "platform/ui/FlexGrid.h"

#include <QLineEdit>
#include <QVector>

namespace hhtest {

// Types text into the floating editor of a detail row, which stays open until the cell is left.
inline void typeInto(FlexGrid &grid, int row, const QString &text)
{
    grid.moveTo(row, 1);
    if (grid.columnFor(row, 1).effectiveEditor() == grid::EditorKind::Masked)
        grid.maskedEdit()->setText(text);
    else
        grid.editBox()->setText(text);
}

// One active income field of each type 1 to 4, "Field 1" to "Field 4", in that order.
inline QVector<int> incomeFieldPerType(data::Connection &c)
{
    QVector<int> fields;
    for (int type = 1; type <= 4; ++type)
        fields.append(dbtest::insertRow(c, QStringLiteral("IncomeField"),
                                        {{QStringLiteral("FieldName"), QStringLiteral("Field %1").arg(type)},
                                         {QStringLiteral("Type"), type}, {QStringLiteral("Active"), 1}}));
    return fields;
}

}
