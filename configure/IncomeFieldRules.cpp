/*
 * Reads the income field rows and writes them back one at a time. A row's ID steers the writing: 0
 * inserts and anything else updates, with RowVersion sent along to notice a change made by
 * somebody else. write brings the caller's row up to date after a success, so the same row can be
 * saved again without a reload.
 */
#include "configure/IncomeFieldRules.h"

#include "configure/TableDialogs.h"
#include "platform/data/Command.h"

namespace income {

const QStringList &typeNames()
{
    // The order is the meaning: a type is stored as its position here counted from 1, so new names
    // may only be added at the end.
    static const QStringList names = {QStringLiteral("Income"), QStringLiteral("Allowance"),
                                      QStringLiteral("Income Producing Assets"),
                                      QStringLiteral("Non-Income Producing Assets")};
    return names;
}

QString typeName(int type)
{
    // Type 1 gives "Income" and 4 gives "Non-Income Producing Assets"; 0, 5 or a negative number
    // gives empty text instead of reading outside the list.
    return type >= 1 && type <= typeNames().size() ? typeNames().at(type - 1) : QString();
}

bool load(data::Connection &connection, bool all, QVector<IncomeFieldRow> *rows)
{
    // Emptied before the query, so after a failure the caller holds no rows rather than old ones.
    rows->clear();
    data::Command command(connection);
    command.setProcedure(all ? QStringLiteral("sprIncomeFieldsAll") : QStringLiteral("sprIncomeFieldsAct"));
    data::Recordset result;
    if (!command.execute(&result)) {
        tables::reportDatabaseError(connection, QStringLiteral("modGeneral.Get_IncomeField"));
        return false;
    }
    for (result.moveFirst(); !result.eof(); result.moveNext()) {
        IncomeFieldRow row;
        row.ID = result[QStringLiteral("ID")].toInt();
        row.FieldName = result[QStringLiteral("FieldName")].toText().trimmed();
        row.Type = result[QStringLiteral("Type")].toInt();
        // A NULL in Active counts as not active.
        row.Active = result[QStringLiteral("Active")].isNull() ? 0 : result[QStringLiteral("Active")].toInt();
        row.RowVersion = result[QStringLiteral("RowVersion")].toInt();
        rows->append(row);
    }
    return true;
}

bool write(data::Connection &connection, IncomeFieldRow &row)
{
    const QString location = QStringLiteral("frmIncome.qvbSave_Click");
    // The length is measured without outer blanks, as the name is stored, and a name that is too
    // long is refused, not cut.
    if (row.FieldName.trimmed().size() > NameLength) {
        tables::reportError(QStringLiteral("The income name is longer than %1 characters.").arg(NameLength), location);
        return false;
    }
    data::Command command(connection);
    command.setProcedure(row.ID == 0 ? QStringLiteral("insNewIncomeField") : QStringLiteral("updIncomeField"));
    command.appendText(QStringLiteral("FieldName"), row.FieldName.trimmed(), NameLength);
    // A type below 1 means none was chosen and is sent as NULL, which is why the general append is
    // used here.
    command.append(QStringLiteral("Type"), data::DataType::SmallInt, data::Direction::Input,
                   row.Type >= 1 ? QVariant(row.Type) : QVariant());
    command.appendSmallInt(QStringLiteral("Active"), row.Active);
    // For a new row ID is an output that the procedure fills; for an existing one it is the key to
    // update.
    if (row.ID == 0)
        command.appendOutput(QStringLiteral("ID"), data::DataType::Integer);
    else
        command.appendInteger(QStringLiteral("ID"), row.ID);
    if (row.ID != 0)
        command.appendInteger(QStringLiteral("RowVersion"), row.RowVersion);
    int affected = 0;
    if (!command.execute(nullptr, &affected)) {
        tables::reportDatabaseError(connection, location);
        return false;
    }
    if (row.ID == 0) {
        // Taking over the new ID makes the next write of this row an update; left at 0, it would
        // insert a second one.
        row.ID = command.value(QStringLiteral("ID")).toInt();
    } else if (affected != 1) {
        // The update ran but did not touch exactly one row. The helper gets the address of
        // RowVersion, so it can change the caller's copy, and its answer becomes the result.
        return tables::rowVersionConflict(connection, QStringLiteral("IncomeField"), row.ID, &row.RowVersion,
                                          QStringLiteral("income field"), location);
    } else {
        // Without this step the next update of the same row would send the old version again.
        ++row.RowVersion;
    }
    return true;
}

}
