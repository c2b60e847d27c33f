/*
 * Reads, shows and saves a table of rent factors by day and month length. load fills 31 slots, and
 * the grid pairs the move-out half of one slot with the move-in half of the mirrored slot, so
 * saveRow has to update two table rows for one grid row. display and parse translate between a
 * stored factor and the cell's text, while the column functions map a grid column to a half and a
 * month length.
 */
#include "configure/ProratedRules.h"

#include "common/NumberEntry.h"
#include "configure/TableDialogs.h"
#include "platform/data/Command.h"

namespace prorated {

namespace {

const char *const InColumns[Lengths] = {"In28Days", "In29Days", "In30Days", "In31Days"};
const char *const OutColumns[Lengths] = {"Out28Days", "Out29Days", "Out30Days", "Out31Days"};

// Sets only the four columns of one half, because the other half of the same slot belongs to a
// different grid row.
bool updateHalf(data::Connection &connection, const ProratedRentRow &slot, bool moveIn)
{
    if (slot.ID == 0)
        return true;
    data::Command command(connection);
    command.setText(moveIn
        ? QStringLiteral("UPDATE [ProratedRent] SET [In28Days]=?,[In29Days]=?,[In30Days]=?,[In31Days]=? WHERE ([ID]=?);")
        : QStringLiteral("UPDATE [ProratedRent] SET [Out28Days]=?,[Out29Days]=?,[Out30Days]=?,[Out31Days]=? WHERE ([ID]=?);"));
    const auto &factors = moveIn ? slot.In : slot.Out;
    // The question marks are filled by position, so the factors must go in from 28 to 31 days,
    // with the ID last.
    for (int i = 0; i < Lengths; ++i)
        command.appendDouble(QString::fromLatin1(moveIn ? InColumns[i] : OutColumns[i]), factors[i]);
    command.appendInteger(QStringLiteral("ID"), slot.ID);
    int affected = 0;
    if (!command.execute(nullptr, &affected)) {
        tables::reportDatabaseError(connection, moveIn ? QStringLiteral("frmProrated.Update_ProratedIn")
                                                       : QStringLiteral("frmProrated.Update_ProratedOut"));
        return false;
    }
    return true;
}

}

bool isFactorColumn(int column)
{
    return (column >= 1 && column <= 4) || (column >= 6 && column <= 9);
}

bool isMoveInColumn(int column)
{
    return column >= 6 && column <= 9;
}

// Valid only for columns that pass isFactorColumn: column 8 gives 2, the 30-day month, but column
// 5 would give 4, one past the last factor.
int lengthIndex(int column)
{
    return isMoveInColumn(column) ? column - 6 : column - 1;
}

QString display(double factor)
{
    if (factor == 0.0)
        return QString();
    if (factor == 1.0)
        return QStringLiteral("Full Rate");
    QString text = QString::number(factor, 'f', 5);
    // Drops trailing zeros but keeps one decimal: 0.50000 becomes 0.5, and 0.96774 stays as it is.
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QStringLiteral(".0")))
        text.chop(1);
    return text;
}

std::optional<double> parse(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    if (t.compare(QStringLiteral("Full Rate"), Qt::CaseInsensitive) == 0)
        return 1.0;
    return NumberEntry::read(t);
}

bool load(data::Connection &connection, Table *table)
{
    *table = Table{};
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprProratedRent"));
    data::Recordset rows;
    if (!command.execute(&rows)) {
        tables::reportDatabaseError(connection, QStringLiteral("frmProrated.Get_Prorated"));
        return false;
    }
    int slot = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext(), ++slot) {
        // A 32nd row would be written past the end of the array, so reading stops with an error.
        if (slot >= Days) {
            tables::reportError(QStringLiteral("The table holds more than 31 rows."), QStringLiteral("frmProrated.Get_Prorated"));
            return false;
        }
        ProratedRentRow &row = (*table)[slot];
        row.ID = rows[QStringLiteral("ID")].toInt();
        row.MoveDay = rows[QStringLiteral("MoveDay")].toText();
        for (int i = 0; i < Lengths; ++i) {
            row.In[i] = rows[QString::fromLatin1(InColumns[i])].toDouble();
            row.Out[i] = rows[QString::fromLatin1(OutColumns[i])].toDouble();
        }
    }
    return true;
}

bool saveRow(data::Connection &connection, const Table &table, int row)
{
    if (row < 0 || row >= Days)
        return true;
    data::Transaction transaction(connection);
    // Grid row 0 saves the move-in half of slot 30 and the move-out half of slot 0. If either
    // update fails, the function returns before the commit.
    if (!updateHalf(connection, table[inSlot(row)], true) || !updateHalf(connection, table[outSlot(row)], false))
        return false;
    if (!transaction.commit()) {
        tables::reportDatabaseError(connection, QStringLiteral("frmProrated.qvbSave_Click"));
        return false;
    }
    return true;
}

}
