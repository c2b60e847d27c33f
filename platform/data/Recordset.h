#pragma once

#include "platform/types/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace data {

class Connection;
struct ConnectionPrivate;

// One value of the current row, with the readers the system's screens need.
class Field
{
public:
    Field() = default;
    Field(QString name, QVariant value, bool exists = true)
        : m_name(std::move(name)), m_value(std::move(value)), m_exists(exists) {}

    const QString &name() const { return m_name; }
    const QVariant &value() const { return m_value; }
    bool exists() const { return m_exists; }
    bool isNull() const { return m_value.isNull(); }

    qint32 toInt() const { return static_cast<qint32>(m_value.toLongLong()); }
    qint64 toInt64() const { return m_value.toLongLong(); }
    double toDouble() const { return m_value.toDouble(); }
    Currency toCurrency() const { return Currency::fromRaw(m_value.toLongLong()); }
    QString toText() const { return m_value.isNull() ? QString() : m_value.toString(); }
    // Flags were stored as 1 and as -1 over the years; any non-zero value is set.
    bool toFlag() const;
    // The calendar date stored, read without the local time zone. Null, the empty date
    // 1899-12-31 and anything before 1900 read as a null QDate.
    QDate toDate() const;
    // A stamp with its time of day; valid also in the hour a time-zone change skips.
    QDateTime toDateTime() const;

private:
    QString m_name;
    QVariant m_value;
    bool m_exists = false;
};

// The names and types of a result's columns with their lookup by name (any case; the
// first of two equal names wins). Built once per statement and shared by every set it
// reads, so a read makes no index of its own.
class RecordShape
{
public:
    RecordShape(QStringList names, QList<QMetaType> types);
    // The shape of a set without columns.
    static const RecordShape &none();

    const QStringList &names() const { return m_names; }
    QMetaType type(int index) const { return m_types.value(index); }
    int count() const { return static_cast<int>(m_names.size()); }
    int indexOf(const QString &name) const
    {
        const auto exact = m_exact.constFind(name);
        return exact != m_exact.constEnd() ? exact.value() : m_index.value(name.toLower(), -1);
    }

private:
    QStringList m_names;
    QList<QMetaType> m_types;
    QHash<QString, int> m_index;
    QHash<QString, int> m_exact; // the names as given, found without folding their case
};

// A client-side, disconnected set of rows: fields by name (case-insensitive), a
// cursor that moves both ways, and writes back through INSERT/UPDATE/DELETE on the
// base table's key when a target has been set.
class Recordset
{
public:
    Recordset();
    Recordset(QStringList names, QList<QMetaType> types, QList<QList<QVariant>> rows);
    // Rows of a shape another set may share; each row is cut or padded to the shape.
    Recordset(std::shared_ptr<const RecordShape> shape, QList<QList<QVariant>> rows);

    int recordCount() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool eof() const { return m_rows.isEmpty() || m_position >= m_rows.size(); }
    bool bof() const { return m_rows.isEmpty() || m_position < 0; }
    int position() const { return m_position; }
    void moveFirst() { m_position = 0; }
    void moveLast() { m_position = static_cast<int>(m_rows.size()) - 1; }
    void moveNext();
    // For a reader that goes through the rows once: moves on and lets go of the row it leaves,
    // so a long set is not held twice while it is turned into something else. A row let go
    // reads as Null.
    void moveNextReleasing();
    void movePrevious();
    void move(int row);

    // Keeps the first count rows and drops the rest; the cursor goes back to the first row.
    void truncate(int count);
    // Drops the first count rows; the cursor goes back to the first row.
    void dropFirst(int count);

    int fieldCount() const { return shape().count(); }
    QString fieldName(int index) const { return shape().names().value(index); }
    const QStringList &fieldNames() const { return shape().names(); }
    bool hasField(const QString &name) const { return indexOf(name) >= 0; }
    // The position of a field by its name, in any case (the first of that name); -1 when none.
    int indexOf(const QString &name) const { return shape().indexOf(name); }
    // On the current row; an unknown name gives a field whose exists() is false.
    Field field(const QString &name) const;
    Field field(int index) const;
    Field operator[](const QString &name) const { return field(name); }
    // Every value of a row, in field order (shared, not copied).
    const QList<QVariant> &rowValues(int row) const { return m_rows.at(row).values; }

    // Writes go to this table, rows identified by keyField. Table and key come from
    // the caller's fixed names, never from input.
    void setUpdateTarget(Connection &connection, const QString &table, const QString &keyField = QStringLiteral("ID"));
    void addNew();
    bool setValue(const QString &name, const QVariant &value);
    bool setValue(const QString &name, Currency value) { return setValue(name, QVariant(value.raw())); }
    // Writes the current row: an INSERT for a row from addNew (its new key is read
    // back into the key field), else an UPDATE of the changed fields that must touch
    // exactly one row. Errors go to the connection's errors collection.
    bool update();
    // Deletes the current row from the table and from the set; the cursor then rests
    // on the row that followed it.
    bool deleteCurrent();
    // Forgets unwritten changes of the current row (a new row is dropped).
    void cancelUpdate();

private:
    struct Row
    {
        QList<QVariant> values;
        QList<bool> changed; // empty until the first change
        QList<QVariant> original; // as loaded, kept from the first change on
        bool isNew = false;
    };
    bool currentValid() const { return m_position >= 0 && m_position < m_rows.size(); }
    bool reportNoTarget(const char *what);

    static bool isChanged(const Row &row, int index) { return !row.changed.isEmpty() && row.changed.at(index); }
    // Null in an empty set, also one that was moved from.
    const RecordShape &shape() const { return m_shape ? *m_shape : RecordShape::none(); }

    std::shared_ptr<const RecordShape> m_shape;
    QList<Row> m_rows;
    int m_position = 0;
    std::weak_ptr<ConnectionPrivate> m_connection;
    QString m_table;
    QString m_key;
};

}
