#pragma once

#include "platform/ui/GridRules.h"

#include <QString>
#include <QVector>
#include <optional>

namespace data { class Connection; }

// The user-defined optional fields of properties and units (table OptionalFields).
namespace optfields {

// The configuration library's choice of table.
enum WhichFields { eOFProperty = 0, eOFUnit = 1 };
constexpr int NameLength = 50;
constexpr int YesNoField = 1;
constexpr int ListData = 2;

// The Field Type, Data Type and List columns' choices; each item carries its stored code.
const QVector<grid::DropDownItem> &fieldTypes();
const QVector<grid::DropDownItem> &dataTypes();
const QVector<grid::DropDownItem> &optionLists();
// The text of a code in one of the lists above; empty when none matches.
QString textOf(const QVector<grid::DropDownItem> &items, int code);

struct OptionalFieldRow
{
    qint32 ID = 0; // 0 until inserted
    QString Name;
    qint32 Active = 1;
    qint32 Required = 0;
    qint32 FieldType = 0;
    qint32 DataType = 0;
    qint32 optList = -1;
    qint32 optOrder = 0;
    qint32 TableFrom = 0;
    qint32 RowVersion = 0; // as read; an update carries it
    bool touched = false; // a row added and never changed is not written
};

// A new definition for the table, with the given order.
OptionalFieldRow newRow(int table, int order);
// Field type chosen: a Yes/No field has no data type and no list.
void setFieldType(OptionalFieldRow &row, int type);
// Data type chosen: a List value needs its list chosen again.
void setDataType(OptionalFieldRow &row, int type);
// The Order cell's text: empty is 0; nothing when it is not a whole number that fits.
std::optional<qint32> parseOrder(const QString &text);

// The table's definitions, inactive ones too when all is set; false after reporting an error.
bool load(data::Connection &connection, bool all, int table, QVector<OptionalFieldRow> *rows);
// Inserts a row without ID (its new ID lands in it), else updates exactly that row while it
// still has the version it was read with; a row changed elsewhere meanwhile is reported and
// nothing is written.
// A row without a name is refused with a box; false then, and nothing is written.
bool write(data::Connection &connection, OptionalFieldRow &row);

}
