/*
 * Keeps the optional field rows of one property or unit in memory, edits them there and writes
 * them back with one procedure call per row. A successful load sets the kind and record ID that
 * every later write uses; while the ID is 0, write and writeRow return true without calling the
 * database. Edits raise a changed flag on their row, and a successful write or discardChanges
 * lowers it again.
 */
#include "program/properties/OptionalFieldValues.h"

#include "program/properties/PropertyRecord.h"
#include "program/properties/PropertyStore.h"

#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

namespace properties {

namespace {

// The result becomes part of procedure names, such as "sprOptionalFieldsUnit" in load and
// "updPropertyOF" in writeOne, so another text here would call other procedures.
QString kindName(RecordKind kind) { return kind == RecordKind::Property ? QStringLiteral("Property") : QStringLiteral("Unit"); }
QString keyName(RecordKind kind) { return kind == RecordKind::Property ? QStringLiteral("PID") : QStringLiteral("UID"); }

}

bool OptionalFieldValues::load(data::Connection &connection, RecordKind kind, qint32 recordId)
{
    clear(kind);
    const bool ok = readEachRow(connection, QStringLiteral("sprOptionalFields") + kindName(kind), {{keyName(kind), recordId}},
                                [this](const data::Recordset &rows) {
        OptionalFieldRow row;
        row.ID = column::number(rows, QStringLiteral("ID"));
        row.Name = rows[QStringLiteral("Name")].toText().trimmed();
        row.Required = rows[QStringLiteral("Required")].toInt64() != 0;
        row.FieldType = column::number(rows, QStringLiteral("FieldType"));
        row.DataType = column::number(rows, QStringLiteral("DataType"));
        // Null becomes -1, which keeps a definition without a list apart from one whose list ID is
        // 0.
        row.optList = rows[QStringLiteral("optList")].isNull() ? -1 : column::number(rows, QStringLiteral("optList"));
        row.FieldData1 = rows[QStringLiteral("FieldData1")].toInt64() != 0;
        row.FieldData2 = rows[QStringLiteral("FieldData2")].toText();
        // Null here means the definition came back without a value row for this record; writeOne
        // then inserts instead of updating.
        row.stored = !rows[QStringLiteral("OptionalFields_ID")].isNull();
        m_rows.append(row);
    });
    // The ID is set only after a full read. A failed load leaves ID 0 and no rows, so nothing can
    // be written to the wrong record.
    if (ok)
        m_recordId = recordId;
    else
        m_rows.clear();
    return ok;
}

void OptionalFieldValues::clear(RecordKind kind)
{
    m_kind = kind;
    m_recordId = 0;
    m_rows.clear();
}

void OptionalFieldValues::setValue(int index, const QString &value)
{
    OptionalFieldRow &row = m_rows[index];
    // Compares what would be kept, not what was typed: "abc " entered over "abc" is trimmed to the
    // same text and leaves the row unchanged. The index must be valid.
    const QString kept = value.left(widths::OptionalValue).trimmed();
    if (kept != row.FieldData2) {
        row.FieldData2 = kept;
        row.changed = true;
    }
}

void OptionalFieldValues::toggleYesNo(int index)
{
    OptionalFieldRow &row = m_rows[index];
    // A Data field holds only text, so it has no answer to flip.
    if (row.FieldType == ofData)
        return;
    row.FieldData1 = !row.FieldData1;
    row.changed = true;
}

bool OptionalFieldValues::hasChanges() const
{
    for (const OptionalFieldRow &row : m_rows) {
        if (row.changed)
            return true;
    }
    return false;
}

bool OptionalFieldValues::isMissing(const OptionalFieldRow &row)
{
    if (!row.Required)
        return false;
    const bool empty = row.FieldData2.trimmed().isEmpty();
    if (row.FieldType == ofData)
        return empty;
    if (row.FieldType == ofDual)
        return row.FieldData1 && empty;
    // A Yes/No field cannot be missing, since false already counts as an answer.
    return false;
}

int OptionalFieldValues::firstMissing() const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (isMissing(m_rows.at(i)))
            return i;
    }
    return -1;
}

bool OptionalFieldValues::write(data::Connection &connection, bool all)
{
    if (m_recordId <= 0)
        return true;
    for (OptionalFieldRow &row : m_rows) {
        // Rows written before a refusal already have their flags reset. A caller that rolls back
        // needs the old flags, which is why savePropertyOnce calls this on a copy.
        if ((all || row.changed) && !writeOne(connection, row))
            return false;
    }
    return true;
}

bool OptionalFieldValues::writeRow(data::Connection &connection, int index)
{
    if (m_recordId <= 0 || index < 0 || index >= m_rows.size() || !m_rows.at(index).changed)
        return true;
    return writeOne(connection, m_rows[index]);
}

// Lowers the flags only. The edited values stay in the rows until the next load.
void OptionalFieldValues::discardChanges()
{
    for (OptionalFieldRow &row : m_rows)
        row.changed = false;
}

bool OptionalFieldValues::writeOne(data::Connection &connection, OptionalFieldRow &row)
{
    data::Command command(connection);
    command.setProcedure((row.stored ? QStringLiteral("upd") : QStringLiteral("ins")) + kindName(m_kind) + QStringLiteral("OF"));
    command.appendInteger(QStringLiteral("OFID"), row.ID);
    command.appendInteger(keyName(m_kind), m_recordId);
    command.appendFlag(QStringLiteral("FD1"), row.FieldData1);
    command.appendText(QStringLiteral("FD2"), row.FieldData2.left(widths::OptionalValue), widths::OptionalValue);
    int affected = 0;
    // Zero affected rows counts as a failure too, and the flags below then keep their state so
    // that the row can be tried again.
    if (!command.execute(nullptr, &affected) || affected != 1)
        return false;
    row.stored = true;
    row.changed = false;
    return true;
}

}
