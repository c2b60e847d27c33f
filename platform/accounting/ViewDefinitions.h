#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace accounting {

enum class FieldType {
    Text,       // free text, kept as given
    Code,       // codes and document numbers: kept in capitals, compared without case
    Int16,
    Int32,
    Amount,     // exact money, stored as ten-thousandths
    Date,
    Bool,
};

// Presentation kind of a field that shows coded values through a list.
constexpr int PresentationList = 76;

struct PresentationEntry
{
    QString text;
    qint16 value = 0;
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int length = 0;                 // texts and codes only
    QString description;
    QString refView;                // a put with verification checks a non-blank code exists there
    QString refField;
    QList<PresentationEntry> presentation;
    QVariant initial;               // the value init gives; the type's empty value when unset
    QString refLookup{};            // whether a code exists in refView, one placeholder
    QVariant defaultValue() const;
};

enum class ViewKind {
    Data,           // records of its own table
    Batch,          // a batch: update of a new record creates it and assigns its number
    Header,         // a document of a batch; inserting it stores its pending details
    Detail,         // lines of the composed header's document
    Pending,        // the documents a receipt may be applied to
    Command,        // fields plus process; nothing stored
    ComposeOnly,    // opened and composed only
};

struct ViewDef
{
    QString id;
    QString module;
    ViewKind kind = ViewKind::Data;
    QList<FieldDef> fields;
    QStringList keys;               // key order 0, in put order
    QString parent;                 // header of a detail, batch of a header
    QString altOrderField;          // key order 12 on G/L accounts
    QHash<QString, int> fieldIndex{};  // capitalised name to place in fields
    QVariantList blankValues{};     // every field at the value a new record starts with, in field order
    QString insertStatement{};      // stores a record of every field, in field order
    QList<int> keyPlaces{};         // places of the key fields in fields, in key order
    QString keyCondition{};         // every key field equal to a placeholder, in key order
    QString readStatement{};        // every field of the record with those keys
    const FieldDef *field(const QString &name) const;   // case-insensitive
    int indexOf(const QString &name) const;             // place in fields; -1 when there is none
    bool stored() const { return kind == ViewKind::Data || kind == ViewKind::Batch
                                 || kind == ViewKind::Header || kind == ViewKind::Detail; }
};

// The values of one record of a view, in field order: a record is blanked, copied and stored
// as one block, and a field's value found by its place.
class ViewRecord
{
public:
    explicit ViewRecord(const ViewDef *def) : m_def(def), m_values(def->blankValues) {}
    const ViewDef *def() const { return m_def; }
    // Names that are not fields of the view read as nothing and take nothing.
    QVariant value(const QString &name) const
    {
        const int at = m_def->indexOf(name);
        return at < 0 ? QVariant() : m_values.at(at);
    }
    void insert(const QString &name, const QVariant &value)
    {
        const int at = m_def->indexOf(name);
        if (at >= 0)
            m_values[at] = value;
    }
    const QVariant &at(int place) const { return m_values.at(place); }
    void set(int place, const QVariant &value) { m_values[place] = value; }
    const QVariantList &values() const { return m_values; }
    // The key fields' values, in key order.
    QVariantList keyValues() const
    {
        QVariantList keys;
        for (int at : m_def->keyPlaces)
            keys.append(m_values.at(at));
        return keys;
    }
    void blank() { m_values = m_def->blankValues; }

private:
    const ViewDef *m_def;
    QVariantList m_values;
};

// Whether a row of a view holds a value in a field, the value as its one placeholder.
QString lookupStatement(const QString &view, const QString &field);

// Every view the system opens; null for an unknown ID.
const ViewDef *findView(const QString &viewId);
// The length of a text or code field of a view, for the boxes that fill it; 0 otherwise.
int fieldLength(const QString &viewId, const QString &field);
const QList<ViewDef> &allViews();

}
