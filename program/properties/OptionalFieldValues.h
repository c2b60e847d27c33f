#pragma once

#include <QString>
#include <QVector>

namespace data { class Connection; }

namespace properties {

enum class RecordKind { Property, Unit };

// Field types and data types of an optional field definition.
enum OptionalFieldType { ofData = 0, ofYesNo = 1, ofDual = 2 };
enum OptionalFieldDataType { odText = 0, odDate = 1, odList = 2, odNumber = 3, odDecimal = 4, odMonetary = 5 };

struct OptionalFieldRow
{
    qint32 ID = 0;                  // the definition
    QString Name;
    bool Required = false;
    qint32 FieldType = ofData;
    qint32 DataType = odText;
    qint32 optList = -1;
    bool FieldData1 = false;
    QString FieldData2;
    bool stored = false;            // the record has a value row for this field
    bool changed = false;
};

// The optional fields of one property or unit: every active definition of its kind with the
// record's value. Values change in memory; the screen's Save writes them.
class OptionalFieldValues
{
public:
    bool load(data::Connection &connection, RecordKind kind, qint32 recordId);
    void clear(RecordKind kind);

    RecordKind kind() const { return m_kind; }
    qint32 recordId() const { return m_recordId; }
    int count() const { return static_cast<int>(m_rows.size()); }
    const OptionalFieldRow &row(int index) const { return m_rows.at(index); }

    void setValue(int index, const QString &value);
    void toggleYesNo(int index);
    bool hasChanges() const;

    // A required field whose value is missing: Data without a value, Dual answered Yes
    // without a value. -1 when none is.
    int firstMissing() const;
    static bool isMissing(const OptionalFieldRow &row);

    // Writes every row (all = true) or only the changed ones, for the loaded record; a
    // record that is not stored yet takes none. False at the first refused write.
    bool write(data::Connection &connection, bool all);
    // Writes one changed row for the loaded record; a row that could not be written stays
    // changed. True when nothing was left unwritten.
    bool writeRow(data::Connection &connection, int index);
    // Forgets the edits: nothing is pending any more.
    void discardChanges();

private:
    bool writeOne(data::Connection &connection, OptionalFieldRow &row);

    RecordKind m_kind = RecordKind::Property;
    qint32 m_recordId = 0;
    QVector<OptionalFieldRow> m_rows;
};

}
