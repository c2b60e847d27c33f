/*
 * Turns filter text, or a list of criteria, into a tree of FilterNode, and that tree into an SQL
 * condition with its bind values. parseFilter reads text by recursive descent and marks its
 * comparisons with fromText; fromCriteria wraps criteria without that mark. buildCondition walks
 * either tree against a ViewDef, and the mark decides what an empty value means there. Column
 * names in the SQL come from the view, while filter values go to the bind list.
 */
#include "platform/accounting/Criteria.h"

#include "platform/accounting/FieldValues.h"

#include <QRegularExpression>

namespace accounting {

namespace {

// All methods share the cursor m_pos. parseOr calls parseAnd, which calls parseFactor, so AND
// binds tighter than OR: A=1 OR B=2 AND C=3 becomes Or(A=1, And(B=2, C=3)). An instance serves one
// parse, since m_pos is not reset.
class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) {}

    // Blank text succeeds with an Empty node, which buildCondition turns into a condition true for
    // every record. Text left after a full expression is an error: in A=1) the value ends at the
    // parenthesis, which nothing then takes up.
    bool parse(FilterNode &out, QString &error)
    {
        skipBlanks();
        if (atEnd()) {
            out = FilterNode{};
            return true;
        }
        if (!parseOr(out))
            return fail(error);
        skipBlanks();
        if (!atEnd()) {
            m_error = QStringLiteral("unexpected text at \"%1\"").arg(m_text.mid(m_pos));
            return fail(error);
        }
        return true;
    }

private:
    bool fail(QString &error)
    {
        error = m_error.isEmpty() ? QStringLiteral("cannot be read") : m_error;
        return false;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }
    void skipBlanks()
    {
        while (!atEnd() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    // Takes a keyword only when a blank, an opening parenthesis or the end of the text follows, so
    // ORDER is not read as OR. On a mismatch only blanks are passed.
    bool word(const QString &w)
    {
        skipBlanks();
        if (m_text.mid(m_pos, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        const int after = m_pos + w.size();
        if (after < m_text.size() && !m_text.at(after).isSpace() && m_text.at(after) != QLatin1Char('('))
            return false;
        m_pos = after;
        return true;
    }

    bool parseOr(FilterNode &out)
    {
        FilterNode first;
        if (!parseAnd(first))
            return false;
        QList<FilterNode> parts{first};
        while (word(QStringLiteral("OR"))) {
            FilterNode next;
            if (!parseAnd(next))
                return false;
            parts.append(next);
        }
        // A single operand is handed up as it is, so a joining node from the parser has at least
        // two children.
        if (parts.size() == 1)
            out = parts.first();
        else
            out = FilterNode{FilterNode::Or, {}, false, parts};
        return true;
    }

    bool parseAnd(FilterNode &out)
    {
        FilterNode first;
        if (!parseFactor(first))
            return false;
        QList<FilterNode> parts{first};
        while (word(QStringLiteral("AND"))) {
            FilterNode next;
            if (!parseFactor(next))
                return false;
            parts.append(next);
        }
        if (parts.size() == 1)
            out = parts.first();
        else
            out = FilterNode{FilterNode::And, {}, false, parts};
        return true;
    }

    bool parseFactor(FilterNode &out)
    {
        skipBlanks();
        if (!atEnd() && m_text.at(m_pos) == QLatin1Char('(')) {
            ++m_pos;
            if (!parseOr(out))
                return false;
            skipBlanks();
            if (atEnd() || m_text.at(m_pos) != QLatin1Char(')')) {
                m_error = QStringLiteral("a parenthesis is not closed");
                return false;
            }
            ++m_pos;
            return true;
        }
        return parseComparison(out);
    }

    bool parseComparison(FilterNode &out)
    {
        // \G ties the match to m_pos; without it the search could skip ahead to a later name.
        static const QRegularExpression name(QStringLiteral("\\G[A-Za-z][A-Za-z0-9_]*"));
        skipBlanks();
        const auto m = name.match(m_text, m_pos);
        if (!m.hasMatch()) {
            m_error = QStringLiteral("a field name is expected at \"%1\"").arg(m_text.mid(m_pos));
            return false;
        }
        m_pos += m.capturedLength();
        Criterion c;
        c.field = m.captured();
        skipBlanks();
        // Two-character operators come first: with < tried before <=, the text A<=5 would give the
        // operator < and the value =5.
        static const QList<QPair<QString, Op>> ops = {
            {"<=", Op::LessOrEqual}, {">=", Op::GreaterOrEqual}, {"<>", Op::NotEqual}, {"!=", Op::NotEqual},
            {"=", Op::Equal}, {"<", Op::Less}, {">", Op::Greater}};
        bool found = false;
        for (const auto &[symbol, op] : ops) {
            if (m_text.mid(m_pos, symbol.size()) == symbol) {
                c.op = op;
                m_pos += symbol.size();
                found = true;
                break;
            }
        }
        if (!found) {
            if (!word(QStringLiteral("LIKE"))) {
                m_error = QStringLiteral("a comparison is expected after %1").arg(c.field);
                return false;
            }
            c.op = Op::Like;
        }
        QString value;
        if (!parseValue(value))
            return false;
        c.value = value;
        out = FilterNode{FilterNode::Compare, c, true, {}};
        return true;
    }

    // Quoted values keep their blanks, bare ones are trimmed. In CITY=New York AND STATE=NY the
    // bare value is New York, and m_pos stays on the blank before AND so that parseAnd finds the
    // keyword.
    bool parseValue(QString &value)
    {
        skipBlanks();
        if (!atEnd() && m_text.at(m_pos) == QLatin1Char('"')) {
            const int close = m_text.indexOf(QLatin1Char('"'), m_pos + 1);
            if (close < 0) {
                m_error = QStringLiteral("a quoted value is not closed");
                return false;
            }
            value = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
            // A quote inside a value ends it early; what follows must then be a join or the end.
            if (!atEnd() && !m_text.at(m_pos).isSpace() && m_text.at(m_pos) != QLatin1Char(')')) {
                m_error = QStringLiteral("a quoted value holds a quote");
                return false;
            }
            return true;
        }
        // The lookahead wants a blank or parenthesis after the keyword, so the bare value Smith
        // Andrew is not cut at And.
        static const QRegularExpression stop(QStringLiteral("\\s+(?:AND|OR)(?=[\\s(])|\\)"),
                                             QRegularExpression::CaseInsensitiveOption);
        const auto m = stop.match(m_text, m_pos);
        const int end = m.hasMatch() ? m.capturedStart() : int(m_text.size());
        value = m_text.mid(m_pos, end - m_pos).trimmed();
        if (value.contains(QLatin1Char('"'))) {
            m_error = QStringLiteral("a value holds a quote");
            return false;
        }
        m_pos = end;
        return true;
    }

    QString m_text;
    int m_pos = 0;
    QString m_error;
};

QString sqlOperator(Op op)
{
    switch (op) {
    case Op::Equal: return QStringLiteral("=");
    case Op::NotEqual: return QStringLiteral("<>");
    case Op::Less: return QStringLiteral("<");
    case Op::LessOrEqual: return QStringLiteral("<=");
    case Op::Greater: return QStringLiteral(">");
    case Op::GreaterOrEqual: return QStringLiteral(">=");
    case Op::Like: return QStringLiteral("LIKE");
    }
    return {};
}

}

bool parseFilter(const QString &text, FilterNode &filter, QString &error)
{
    return Parser(text).parse(filter, error);
}

// No criteria gives the Empty node and so every record, whereas one criterion with an empty value
// makes the whole AND false.
FilterNode fromCriteria(const Criteria &criteria)
{
    if (criteria.isEmpty())
        return {};
    QList<FilterNode> parts;
    for (const Criterion &c : criteria.items())
        parts.append(FilterNode{FilterNode::Compare, c, false, {}});
    if (parts.size() == 1)
        return parts.first();
    return FilterNode{FilterNode::And, {}, false, parts};
}

// Appends to binds in the order the question marks appear in sql, children from left to right.
// After a false return, binds may already hold values of earlier children.
bool buildCondition(const ViewDef &view, const FilterNode &filter, QString &sql, QVariantList &binds,
                    QString &error)
{
    switch (filter.kind) {
    case FilterNode::Empty:
        sql = QStringLiteral("1=1");
        return true;
    case FilterNode::And:
    case FilterNode::Or: {
        QStringList parts;
        for (const FilterNode &child : filter.children) {
            QString part;
            if (!buildCondition(view, child, part, binds, error))
                return false;
            // The parentheses keep the tree's grouping, as SQL ranks AND above OR.
            parts.append(QLatin1Char('(') + part + QLatin1Char(')'));
        }
        sql = parts.join(filter.kind == FilterNode::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
        return true;
    }
    case FilterNode::Compare:
        break;
    }
    const Criterion &c = filter.compare;
    const FieldDef *field = view.field(c.field);
    if (!field) {
        error = QStringLiteral("The field %1 is not in view %2.").arg(c.field, view.id);
        return false;
    }
    const QString column = QLatin1Char('"') + field->name + QLatin1Char('"');
    const bool blank = !c.value.isValid() || c.value.isNull()
                       || (c.value.typeId() == QMetaType::QString && c.value.toString().trimmed().isEmpty());
    // Without fromText an empty value selects nothing whatever the operator, even <>. One from
    // filter text goes on to the branches below.
    if (blank && !filter.fromText) {
        sql = QStringLiteral("1=0");
        return true;
    }
    if (c.op == Op::Like) {
        QString pattern = c.value.toString();
        if (field->type == FieldType::Code)
            pattern = pattern.toUpper();
        // Only % stays a wildcard. Backslashes are doubled before underscores are escaped; the
        // other order would double the backslash just added. On a Code field, a_b% is bound as
        // A\_B%, in capitals because toStored keeps codes that way.
        pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('_'), QLatin1String("\\_"));
        sql = QStringLiteral("CAST(%1 AS TEXT) LIKE ? ESCAPE '\\'").arg(column);
        binds.append(pattern);
        return true;
    }
    QVariant stored;
    QString why;
    FieldDef unlimited = *field;
    unlimited.length = 0;   // a longer value simply matches nothing
    // The value is bound in its stored form: 12.5 on an Amount field becomes the integer 125000.
    if (!toStored(unlimited, c.value, stored, why)) {
        error = QStringLiteral("The filter value \"%1\" for %2 %3.").arg(c.value.toString(), field->name, why);
        return false;
    }
    // Comparing with a bound NULL is never true in SQL, so = asks for missing dates and the other
    // operators that get here ask for present ones.
    if (field->type == FieldType::Date && stored.isNull()) {
        sql = c.op == Op::Equal ? QStringLiteral("%1 IS NULL").arg(column)
                                : QStringLiteral("%1 IS NOT NULL").arg(column);
        return true;
    }
    sql = column + QLatin1Char(' ') + sqlOperator(c.op) + QStringLiteral(" ?");
    binds.append(stored);
    return true;
}

}
