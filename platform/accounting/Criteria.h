#pragma once

#include "platform/accounting/ViewDefinitions.h"

#include <QVariant>
#include <QVariantList>

namespace accounting {

enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Like };

struct Criterion
{
    QString field;
    Op op = Op::Equal;
    QVariant value;
};

// Conditions that all must hold. Values are data: they are bound, never read as filter text,
// and an empty value selects nothing rather than every record.
class Criteria
{
public:
    Criteria() = default;
    Criteria(const QString &field, Op op, const QVariant &value) { where(field, op, value); }
    Criteria &where(const QString &field, Op op, const QVariant &value)
    {
        m_items.append({field, op, value});
        return *this;
    }
    const QList<Criterion> &items() const { return m_items; }
    bool isEmpty() const { return m_items.isEmpty(); }

private:
    QList<Criterion> m_items;
};

// A filter as a tree: a comparison, or an AND / OR of filters.
struct FilterNode
{
    enum Kind { Empty, Compare, And, Or } kind = Empty;
    Criterion compare;
    bool fromText = false;          // an empty value in filter text matches empty fields only
    QList<FilterNode> children;
};

// Reads the filter texts the system writes: field, "=", "<", "<=", ">", ">=", "<>", "LIKE",
// values quoted with double quotes or bare up to the next " AND ", " OR " or ")".
bool parseFilter(const QString &text, FilterNode &filter, QString &error);
FilterNode fromCriteria(const Criteria &criteria);

// SQL condition over the view's own columns, with every value bound.
bool buildCondition(const ViewDef &view, const FilterNode &filter, QString &sql, QVariantList &binds,
                    QString &error);

}
