/*
 * Holds a query's rows in memory with a cursor, and writes edits of single rows back to one table.
 * The position runs from -1, before the first row, to the row count, after the last; values can be
 * read and set only between them. setValue() changes the row in memory and marks the field,
 * update() sends the marked fields, and cancelUpdate() puts the loaded values back. Writing needs
 * setUpdateTarget() first and a connection that is still open.
 */
#include "platform/data/Recordset.h"

#include "platform/data/Connection.h"
#include "platform/data/ConnectionPrivate.h"

namespace data {

// The words are tested before the number, because "True" converts to 0 and would read as false.
// Other values are true when not zero, so -1 is true, while Null and text that is no number are
// false.
bool Field::toFlag() const
{
    if (m_value.typeId() == QMetaType::QString) {
        const QString text = m_value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return m_value.toLongLong() != 0;
}

QDateTime Field::toDateTime() const
{
    return dialect::readDateTime(m_value);
}

QDate Field::toDate() const
{
    return dialect::readDate(m_value);
}

RecordShape::RecordShape(QStringList names, QList<QMetaType> types)
    : m_names(std::move(names)), m_types(std::move(types))
{
    // Every name gets a type slot; names beyond the given types have an invalid one.
    m_types.resize(m_names.size());
    for (int i = 0; i < m_names.size(); ++i) {
        // The first of two equal names wins, as a by-name lookup did on the platform.
        const QString folded = m_names.at(i).toLower();
        // The default i means that the name is new. With "ID", "Name", "id" the third finds 0, so
        // both spellings lead to column 0, and column 2 is reached by index only.
        const int first = m_index.value(folded, i);
        if (first == i)
            m_index.insert(folded, i);
        m_exact.insert(m_names.at(i), first);
    }
}

const RecordShape &RecordShape::none()
{
    // One empty shape for the whole run, so the returned reference stays valid.
    static const RecordShape shape({}, {});
    return shape;
}

Recordset::Recordset() = default;

Recordset::Recordset(QStringList names, QList<QMetaType> types, QList<QList<QVariant>> rows)
    : Recordset(std::make_shared<const RecordShape>(std::move(names), std::move(types)), std::move(rows))
{
}

Recordset::Recordset(std::shared_ptr<const RecordShape> shape, QList<QList<QVariant>> rows)
    : m_shape(std::move(shape))
{
    const int width = this->shape().count();
    m_rows.reserve(rows.size());
    // Each row is cut or filled with Nulls to the number of columns, so a valid column index fits
    // every row.
    for (QList<QVariant> &values : rows) {
        values.resize(width);
        m_rows.append(Row{std::move(values), {}, {}, false});
    }
}

void Recordset::moveNext()
{
    // Stops one past the last row; further calls change nothing.
    if (m_position < m_rows.size())
        ++m_position;
}

// Empties the row before leaving it, which frees its values during one pass forward through a
// large result. The row keeps its place in the list, but field() reads only Nulls there
// afterwards.
void Recordset::moveNextReleasing()
{
    if (currentValid())
        m_rows[m_position] = Row();
    moveNext();
}

void Recordset::movePrevious()
{
    if (m_position >= 0)
        --m_position;
}

void Recordset::move(int row)
{
    // With three rows, -5 becomes -1 and 10 becomes 3, both positions without a row.
    m_position = qBound(-1, row, static_cast<int>(m_rows.size()));
}

Field Recordset::field(const QString &name) const
{
    const int index = indexOf(name);
    if (index < 0) {
        // The platform raised an error here; a quiet Null would hide a misspelt name.
        qWarning("Recordset: no field \"%s\" among %s", qPrintable(name), qPrintable(fieldNames().join(QLatin1Char(','))));
        return Field(name, QVariant(), false);
    }
    return field(index);
}

Field Recordset::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        return Field(QString(), QVariant(), false);
    // Off any row a known field still counts as found and reads as Null. value() rather than at()
    // also covers a row already released, which has no values left.
    return Field(shape().names().at(index), currentValid() ? m_rows.at(m_position).values.value(index) : QVariant(), true);
}

// Must come before update() or deleteCurrent(). The connection is not kept alive by it: each write
// locks the pointer anew and fails once the connection is gone.
void Recordset::setUpdateTarget(Connection &connection, const QString &table, const QString &keyField)
{
    m_connection = connection.d_ptr();
    m_table = table;
    m_key = keyField;
}

void Recordset::addNew()
{
    // The row exists in memory only, all Null, until update() inserts it; cancelUpdate() removes
    // it again.
    m_rows.append(Row{QList<QVariant>(fieldCount()), {}, {}, true});
    m_position = static_cast<int>(m_rows.size()) - 1;
}

bool Recordset::setValue(const QString &name, const QVariant &value)
{
    const int index = indexOf(name);
    if (index < 0 || !currentValid()) {
        if (auto c = m_connection.lock())
            c->fail(ItemNotFound, QStringLiteral("Item \"%1\" cannot be found in the collection.").arg(name));
        return false;
    }
    QVariant stored = value;
    // Writes through record sets set flags as "True"/"False".
    const int type = shape().type(index).id();
    // Only whole-number columns turn the words into 1 and 0; a text column keeps "True" as text. A
    // real bool becomes 1 or 0 whatever the column.
    if (value.typeId() == QMetaType::QString
        && (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Short)) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            stored = 1;
        else if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            stored = 0;
    } else if (value.typeId() == QMetaType::Bool) {
        stored = value.toBool() ? 1 : 0;
    }
    Row &row = m_rows[m_position];
    // The copy is taken before the first change only, so it stays the loaded state through later
    // ones. update() finds the row by its key and cancelUpdate() restores from it.
    if (row.original.isEmpty())
        row.original = row.values;
    row.values[index] = stored;
    if (row.changed.isEmpty())
        row.changed = QList<bool>(fieldCount(), false);
    row.changed[index] = true;
    return true;
}

// The result is false in every case, so callers return it directly; the error is recorded only
// while the connection exists.
bool Recordset::reportNoTarget(const char *what)
{
    if (auto c = m_connection.lock()) {
        c->fail(InvalidArgument, QStringLiteral("The record set cannot %1 this row.").arg(QLatin1String(what)));
    }
    return false;
}

// Sends just the changed fields, as an INSERT for a new row and an UPDATE for a loaded one. A
// loaded row without changes succeeds without any SQL.
bool Recordset::update()
{
    auto c = m_connection.lock();
    // Table and column names cannot be bound as values and go into the SQL text, so each is
    // checked first; the values themselves are always bound.
    if (!c || !c->open || !currentValid() || !dialect::isSafeIdentifier(m_table) || !dialect::isSafeIdentifier(m_key))
        return reportNoTarget("write");
    const int keyIndex = indexOf(m_key);
    if (keyIndex < 0)
        return reportNoTarget("find the key of");
    Row &row = m_rows[m_position];
    QStringList columns;
    QVariantList values;
    const QStringList &names = fieldNames();
    for (int i = 0; i < names.size(); ++i) {
        if (!isChanged(row, i))
            continue;
        if (!dialect::isSafeIdentifier(names.at(i)))
            return reportNoTarget("write a field of");
        columns.append(QLatin1Char('[') + names.at(i) + QLatin1Char(']'));
        values.append(row.values.at(i));
    }
    const QString table = QLatin1Char('[') + m_table + QLatin1Char(']');
    const QString key = QLatin1Char('[') + m_key + QLatin1Char(']');
    if (row.isNew) {
        QString sql = columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, columns.join(QLatin1Char(',')),
                       QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        // A key set by the caller is stored as it is; otherwise the database creates it, and the
        // same run reads it back into the row.
        const bool keyGiven = isChanged(row, keyIndex);
        Recordset created;
        // The transaction lets an inserted row be taken back when its key does not arrive.
        if (!c->begin())
            return false;
        if (!c->runText(keyGiven ? sql : sql + QStringLiteral(";SELECT @@IDENTITY AS [ID]"), values,
                        keyGiven ? nullptr : &created, nullptr)) {
            c->rollback();
            return false;
        }
        if (!keyGiven) {
            created.moveFirst();
            const QVariant key = created.field(0).value();
            // A row without its key cannot be written again; callers rely on having it.
            if (key.isNull() || key.toLongLong() == 0) {
                c->rollback();
                c->fail(ErrorsInCommand, QStringLiteral("The new row of %1 did not return its key.").arg(m_table));
                return false;
            }
            row.values[keyIndex] = key;
        }
        if (!c->commit())
            return false;
    } else if (!columns.isEmpty()) {
        // The row is found by the key it was loaded with, even if the key was changed.
        values.append(row.original.isEmpty() ? row.values.at(keyIndex) : row.original.at(keyIndex));
        int affected = 0;
        // Two changed fields give "UPDATE [t] SET [a]=?,[b]=? WHERE [id]=?": the join puts "=?,"
        // between the names and the text adds the last "=?". The key is therefore bound after the
        // values.
        const QString sql = QStringLiteral("UPDATE %1 SET %2=? WHERE %3=?")
                                .arg(table, columns.join(QStringLiteral("=?,")), key);
        if (!c->runText(sql, values, nullptr, &affected))
            return false;
        // A count of 0 means that no row has the loaded key any more, for example because it was
        // deleted meanwhile.
        if (affected != 1) {
            c->fail(ErrorsInCommand, QStringLiteral("The row to update in %1 was not found (%2 rows changed).")
                                         .arg(m_table).arg(affected));
            return false;
        }
    }
    // What was written is now the loaded state: the next change takes a fresh copy, and the next
    // update() is an UPDATE.
    row.isNew = false;
    row.changed.clear();
    row.original.clear();
    return true;
}

bool Recordset::deleteCurrent()
{
    auto c = m_connection.lock();
    if (!c || !c->open || !currentValid() || !dialect::isSafeIdentifier(m_table) || !dialect::isSafeIdentifier(m_key))
        return reportNoTarget("delete");
    const int keyIndex = indexOf(m_key);
    if (keyIndex < 0)
        return reportNoTarget("find the key of");
    // A new row never reached the table, so it is only dropped from memory.
    if (!m_rows.at(m_position).isNew) {
        int affected = 0;
        const QString sql = QStringLiteral("DELETE FROM [%1] WHERE [%2]=?").arg(m_table, m_key);
        const Row &row = m_rows.at(m_position);
        // As in update(), the key as loaded finds the row, even if it was edited since.
        const QVariant key = row.original.isEmpty() ? row.values.at(keyIndex) : row.original.at(keyIndex);
        if (!c->runText(sql, {key}, nullptr, &affected))
            return false;
        if (affected != 1) {
            c->fail(ErrorsInCommand, QStringLiteral("The row to delete from %1 was not found.").arg(m_table));
            return false;
        }
    }
    // The position stays and now names the row that followed, or the end after the last one; a
    // loop that deletes must not also move on.
    m_rows.removeAt(m_position);
    return true;
}

void Recordset::cancelUpdate()
{
    if (!currentValid())
        return;
    // Dropping a new row leaves the cursor after the last row, not on the row it stood on before
    // addNew().
    if (m_rows.at(m_position).isNew) {
        m_rows.removeAt(m_position);
        m_position = static_cast<int>(m_rows.size());
        return;
    }
    Row &row = m_rows[m_position];
    if (!row.original.isEmpty())
        row.values = row.original;
    row.original.clear();
    row.changed.clear();
}

void Recordset::dropFirst(int count)
{
    // The count is held between 0 and the number of rows: 3 of 10 leaves 7, and 20 of 10 leaves
    // none, where position 0 is already the end.
    m_rows.remove(0, qBound(0, count, static_cast<int>(m_rows.size())));
    m_position = 0;
}

void Recordset::truncate(int count)
{
    // A negative count, or one not below the number of rows, removes nothing, yet the cursor still
    // returns to the first row.
    if (count >= 0 && count < m_rows.size())
        m_rows.resize(count);
    m_position = 0;
}

}
