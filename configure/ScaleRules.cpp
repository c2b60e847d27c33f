/*
 * Reads and writes three scale tables of the same shape through one set of functions. The scale's
 * number picks an entry in names, which supplies the table, the reading procedure and the window
 * texts, and both Get_Scales and write refuse a number outside the list. An entry's ID of 0 marks
 * it as new and makes write insert it.
 */
#include "configure/ScaleRules.h"

#include "configure/TableDialogs.h"
#include "platform/data/Command.h"

namespace scales {

const ScaleNames *names(int which)
{
    static const ScaleNames all[] = {
        {QStringLiteral("ODSPScale"), QStringLiteral("sprODSPScale"), QStringLiteral("ODSP Scales"),
         QStringLiteral("ODSP - Table 5")},
        {QStringLiteral("OWSingleScale"), QStringLiteral("sprOWSingleScale"), QStringLiteral("OW Single + Dep Scales"),
         QStringLiteral("OW - Table 3")},
        {QStringLiteral("OWOtherScale"), QStringLiteral("sprOWOtherScale"), QStringLiteral("OW Other Scales"),
         QStringLiteral("OW - Table 4")},
    };
    // The upper bound 2 and the order of the entries must follow WhichScale; a new scale needs a
    // change in all three places.
    return which >= 0 && which <= 2 ? &all[which] : nullptr;
}

bool Get_Scales(data::Connection &connection, int which, QVector<ScaleEntry> *list)
{
    const ScaleNames *scale = names(which);
    if (!scale)
        return false;
    data::Command command(connection);
    command.setProcedure(scale->procedure);
    data::Recordset rows;
    if (!command.execute(&rows)) {
        tables::reportDatabaseError(connection, QStringLiteral("modGeneral.Get_Scales"));
        return false;
    }
    // Cleared only after the procedure has run, so a failed read leaves the caller's list as it
    // was.
    list->clear();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        ScaleEntry entry;
        entry.ID = rows[QStringLiteral("ID")].toInt();
        entry.Individuals = rows[QStringLiteral("Individuals")].toText();
        entry.Rent = rows[QStringLiteral("Rent")].toCurrency();
        entry.Income = rows[QStringLiteral("Income")].toCurrency();
        list->append(entry);
    }
    return true;
}

// The test for an empty Individuals applies to new entries only; an entry that already has an ID
// is updated even when that text is empty.
bool write(data::Connection &connection, int which, ScaleEntry &entry)
{
    const ScaleNames *scale = names(which);
    if (!scale)
        return false;
    // A new row is only stored once it says which household size it is for.
    if (entry.ID == 0 && entry.Individuals.trimmed().isEmpty())
        return true;
    const bool insert = entry.ID == 0;
    const QString location = insert ? QStringLiteral("frmScale.Insert_Scale") : QStringLiteral("frmScale.Update_TheScale");
    data::Command command(connection);
    // The table name comes from the fixed list above, never from input.
    if (insert) {
        // The second statement returns the new ID as a row, which is why execute is given a
        // recordset.
        command.setText(QStringLiteral("INSERT INTO [%1] ([Individuals],[Rent],[Income]) Values (?,?,?);"
                                       "SELECT @@IDENTITY AS [ID];").arg(scale->table));
    } else {
        command.setText(QStringLiteral("UPDATE [%1] SET [Individuals]=?,[Rent]=?,[Income]=? WHERE ([ID]=?);").arg(scale->table));
    }
    command.appendText(QStringLiteral("Individuals"), entry.Individuals.trimmed(), IndividualsLength);
    command.appendCurrency(QStringLiteral("Rent"), entry.Rent);
    command.appendCurrency(QStringLiteral("Income"), entry.Income);
    // The ID fills the last question mark of the UPDATE, so it has to be appended after the three
    // values; the INSERT has no place for it.
    if (!insert)
        command.appendInteger(QStringLiteral("ID"), entry.ID);
    data::Recordset rows;
    int affected = 0;
    if (!command.execute(&rows, &affected)) {
        tables::reportDatabaseError(connection, location);
        return false;
    }
    if (insert) {
        entry.ID = rows.isEmpty() ? 0 : rows.field(QStringLiteral("ID")).toInt();
        return entry.ID != 0;
    }
    // An update that matched no row is not a database error, so it needs its own message.
    if (affected != 1) {
        tables::reportError(QStringLiteral("The scale row was not found; it may have been removed."), location);
        return false;
    }
    return true;
}

}
