/*
 * Holds the rules behind a list of user-defined fields: the choices with their stored codes, what
 * a change of type resets, and the reading and writing of rows. load fills a vector with the rows
 * of one table, the setters and parseOrder prepare values in memory, and write stores one row at a
 * time. The ID decides between insert and update. RowVersion travels from load to write, so that
 * an update can tell that the stored row changed in between. Database errors are reported here, so
 * a caller only has to act on false.
 */
#include "configure/OptionalFieldRules.h"

#include "common/DialogService.h"
#include "configure/TableDialogs.h"
#include "platform/data/Command.h"

#include <limits>

namespace optfields {

// Code 1 must stay equal to YesNoField, which setFieldType tests. The list is built on the first
// call and shared afterwards, so the returned reference stays valid.
const QVector<grid::DropDownItem> &fieldTypes()
{
    static const QVector<grid::DropDownItem> items = {
        {QStringLiteral("Data"), 0}, {QStringLiteral("Yes/No"), 1}, {QStringLiteral("Dual"), 2}};
    return items;
}

// Code 2 must stay equal to ListData, on which setDataType clears the chosen list.
const QVector<grid::DropDownItem> &dataTypes()
{
    static const QVector<grid::DropDownItem> items = {
        {QStringLiteral("Text"), 0}, {QStringLiteral("Date"), 1}, {QStringLiteral("List"), 2},
        {QStringLiteral("Number"), 3}, {QStringLiteral("Decimal"), 4}, {QStringLiteral("Monetary"), 5}};
    return items;
}

// The items do not stand in code order, so a code has to be looked up with textOf and not used as
// a position. Country has code 0, which is why a row without a list holds -1.
const QVector<grid::DropDownItem> &optionLists()
{
    static const QVector<grid::DropDownItem> items = {
        {QStringLiteral("Language"), 13}, {QStringLiteral("Marital Status"), 18},
        {QStringLiteral("Relationships"), 3}, {QStringLiteral("Salutations"), 2},
        {QStringLiteral("Client Type"), 8}, {QStringLiteral("Complex Type"), 10},
        {QStringLiteral("Heating Type"), 17}, {QStringLiteral("Notice Type"), 19},
        {QStringLiteral("Program Type"), 9}, {QStringLiteral("Rental Type"), 11},
        {QStringLiteral("Unit Type"), 4}, {QStringLiteral("Water Supply"), 16},
        {QStringLiteral("Bank"), 12}, {QStringLiteral("Payment Type"), 14},
        {QStringLiteral("Charge Type"), 20}, {QStringLiteral("Area"), 7},
        {QStringLiteral("Municipality"), 6}, {QStringLiteral("Town / City"), 5},
        {QStringLiteral("Province"), 1}, {QStringLiteral("Country"), 0}};
    return items;
}

QString textOf(const QVector<grid::DropDownItem> &items, int code)
{
    // The first match wins; an optList of -1 matches no item and ends in the empty text.
    for (const grid::DropDownItem &item : items) {
        if (item.id == code)
            return item.text;
    }
    return QString();
}

OptionalFieldRow newRow(int table, int order)
{
    OptionalFieldRow row;
    row.TableFrom = table;
    row.optOrder = order;
    return row;
}

void setFieldType(OptionalFieldRow &row, int type)
{
    row.FieldType = type;
    // Data type 0 is also the code of Text, so only FieldType tells a Yes/No field from a text
    // field. The other field types leave data type and list as they were.
    if (type == YesNoField) {
        row.DataType = 0;
        row.optList = -1;
    }
}

void setDataType(OptionalFieldRow &row, int type)
{
    row.DataType = type;
    if (type == ListData)
        row.optList = -1;
}

std::optional<qint32> parseOrder(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // Reading into 64 bits first lets a number beyond 32 bits be refused instead of cut:
    // 2147483647 is accepted, 2147483648 gives nothing.
    const qlonglong value = t.toLongLong(&ok);
    if (!ok || value > std::numeric_limits<qint32>::max() || value < std::numeric_limits<qint32>::min())
        return std::nullopt;
    return static_cast<qint32>(value);
}

bool load(data::Connection &connection, bool all, int table, QVector<OptionalFieldRow> *rows)
{
    rows->clear();
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprOptionalFields"));
    command.appendFlag(QStringLiteral("All"), all);
    command.appendSmallInt(QStringLiteral("Table"), table);
    data::Recordset result;
    if (!command.execute(&result)) {
        tables::reportDatabaseError(connection, QStringLiteral("frmOptFields.Get_OptionalFields"));
        return false;
    }
    for (result.moveFirst(); !result.eof(); result.moveNext()) {
        OptionalFieldRow row;
        row.ID = result[QStringLiteral("ID")].toInt();
        row.Name = result[QStringLiteral("Name")].toText().trimmed();
        row.Active = result[QStringLiteral("Active")].toInt();
        row.Required = result[QStringLiteral("Required")].toInt();
        row.FieldType = result[QStringLiteral("FieldType")].toInt();
        row.DataType = result[QStringLiteral("DataType")].toInt();
        // NULL has to become -1 here, because 0 would show as Country.
        row.optList = result[QStringLiteral("optList")].isNull() ? -1 : result[QStringLiteral("optList")].toInt();
        row.optOrder = result[QStringLiteral("optOrder")].toInt();
        row.TableFrom = result[QStringLiteral("TableFrom")].toInt();
        row.RowVersion = result[QStringLiteral("RowVersion")].toInt();
        rows->append(row);
    }
    return true;
}

bool write(data::Connection &connection, OptionalFieldRow &row)
{
    const QString location = QStringLiteral("frmOptFields.qvbSave_Click");
    if (row.Name.trimmed().isEmpty()) {
        Dialogs::message(QStringLiteral("Please enter a name for the optional field."), Dialogs::Buttons::Ok,
                         Dialogs::Icon::Exclamation, QStringLiteral("Missing Field Name"));
        return false;
    }
    const bool insert = row.ID == 0;
    data::Command command(connection);
    command.setProcedure(insert ? QStringLiteral("insNewOptionalField") : QStringLiteral("updOptionalField"));
    command.appendText(QStringLiteral("Name"), row.Name.trimmed(), NameLength);
    command.appendSmallInt(QStringLiteral("Active"), row.Active);
    command.appendSmallInt(QStringLiteral("Required"), row.Required);
    command.appendSmallInt(QStringLiteral("FieldType"), row.FieldType);
    command.appendSmallInt(QStringLiteral("DataType"), row.DataType);
    command.appendSmallInt(QStringLiteral("optList"), row.optList);
    // The order is sent as a full integer because parseOrder accepts the whole 32-bit range.
    command.appendInteger(QStringLiteral("optOrder"), row.optOrder);
    // TableFrom goes along only with an insert, so an update passes no change of table. RowVersion
    // goes along only with an update, as a new row has no earlier version to compare.
    if (insert) {
        command.appendSmallInt(QStringLiteral("TableFrom"), row.TableFrom);
        command.appendOutput(QStringLiteral("ID"), data::DataType::Integer);
    } else {
        command.appendInteger(QStringLiteral("ID"), row.ID);
        command.appendInteger(QStringLiteral("RowVersion"), row.RowVersion);
    }
    int affected = 0;
    if (!command.execute(nullptr, &affected)) {
        tables::reportDatabaseError(connection, location);
        return false;
    }
    if (insert) {
        row.ID = command.value(QStringLiteral("ID")).toInt();
    } else if (affected != 1) {
        // This puts the stored version into the row when it can be read, so a repeated save can
        // match. It returns false in every case.
        return tables::rowVersionConflict(connection, QStringLiteral("OptionalFields"), row.ID, &row.RowVersion,
                                          QStringLiteral("optional field"), location);
    } else {
        // Keeps the row in memory in step, so it can be saved again without a reload: after a save
        // at version 4 the next one sends 5. This relies on the update raising the stored version
        // by one.
        ++row.RowVersion;
    }
    return true;
}

}
