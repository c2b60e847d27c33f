#include "platform/data/Dialect.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace data::dialect {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just past a quoted run that starts at i (quote doubled to escape).
int skipQuoted(const QString &s, int i, QChar close)
{
    ++i;
    while (i < s.size()) {
        if (s.at(i) == close) {
            if (close != QLatin1Char(']') && i + 1 < s.size() && s.at(i + 1) == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

// Index just past a comment starting at i, or i when there is none. Asked at every character
// of a statement, so the two characters are looked at in place.
int skipComment(const QString &s, int i)
{
    if (i + 1 >= s.size())
        return i;
    const QChar first = s.at(i), second = s.at(i + 1);
    if (first == QLatin1Char('-') && second == QLatin1Char('-')) {
        const int end = s.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? s.size() : end;
    }
    if (first == QLatin1Char('/') && second == QLatin1Char('*')) {
        const int end = s.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? s.size() : end + 2;
    }
    return i;
}

bool matchesWord(const QString &s, int i, QLatin1String word)
{
    if (i > 0 && isWordChar(s.at(i - 1)))
        return false;
    if (s.mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const int end = i + word.size();
    return end >= s.size() || !isWordChar(s.at(end));
}

// PostgreSQL reads a backslash in a LIKE pattern as an escape, SQL Server and SQLite
// as itself. When the pattern after LIKE is one placeholder or literal, gives the
// index after it, where " ESCAPE ''" makes PostgreSQL agree; else -1.
int plainPatternEnd(const QString &s, int i, bool namedParameters)
{
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    if (i >= s.size())
        return -1;
    int end = -1;
    if (s.at(i) == QLatin1Char('?')) {
        end = i + 1;
    } else if (s.at(i) == QLatin1Char('\'')) {
        end = skipQuoted(s, i, QLatin1Char('\''));
    } else if (namedParameters && s.at(i) == QLatin1Char(':') && i + 1 < s.size() && s.at(i + 1).isLetter()) {
        end = i + 1;
        while (end < s.size() && isWordChar(s.at(end)))
            ++end;
    }
    if (end < 0)
        return -1;
    int next = end;
    while (next < s.size() && s.at(next).isSpace())
        ++next;
    if (s.mid(next, 2) == QLatin1String("||") || matchesWord(s, next, QLatin1String("ESCAPE")))
        return -1;
    return end;
}

// Index just past "NULLS FIRST" or "NULLS LAST" starting at i, or -1; *first tells which.
int nullsClauseEnd(const QString &s, int i, bool *first)
{
    if (!matchesWord(s, i, QLatin1String("NULLS")))
        return -1;
    int j = i + 5;
    while (j < s.size() && s.at(j).isSpace())
        ++j;
    if (matchesWord(s, j, QLatin1String("FIRST"))) {
        *first = true;
        return j + 5;
    }
    if (matchesWord(s, j, QLatin1String("LAST"))) {
        *first = false;
        return j + 4;
    }
    return -1;
}

// True when the text written so far ends with the word DESC.
bool endsDescending(const QString &out)
{
    int end = out.size();
    while (end > 0 && out.at(end - 1).isSpace())
        --end;
    return end >= 4 && matchesWord(out, end - 4, QLatin1String("DESC"));
}

// Index where the operand ending the text written so far starts: a name, qualified or not, a
// quoted name, a placeholder, or a parenthesised expression with the function it calls.
int operandStart(const QString &out)
{
    int i = out.size();
    while (i > 0 && out.at(i - 1).isSpace())
        --i;
    for (;;) {
        if (i == 0)
            return 0;
        const QChar c = out.at(i - 1);
        if (c == QLatin1Char('"') || c == QLatin1Char(']')) {
            const QChar open = c == QLatin1Char(']') ? QChar(QLatin1Char('[')) : c;
            --i;
            while (i > 0 && out.at(i - 1) != open)
                --i;
            if (i > 0)
                --i;
        } else if (c == QLatin1Char(')')) {
            int depth = 0;
            while (i > 0) {
                const QChar p = out.at(--i);
                if (p == QLatin1Char(')'))
                    ++depth;
                else if (p == QLatin1Char('(') && --depth == 0)
                    break;
            }
            while (i > 0 && isWordChar(out.at(i - 1)))
                --i;
        } else if (isWordChar(c)) {
            while (i > 0 && isWordChar(out.at(i - 1)))
                --i;
        } else if (c == QLatin1Char('?')) {
            --i;
        } else {
            return i;
        }
        if (i == 0 || out.at(i - 1) != QLatin1Char('.'))
            return i;
        --i;
    }
}

// Index just past "COLLATE <collation>" starting at i, or -1.
int collateEnd(const QString &s, int i, QLatin1String collation)
{
    if (!matchesWord(s, i, QLatin1String("COLLATE")))
        return -1;
    int j = i + 7;
    while (j < s.size() && s.at(j).isSpace())
        ++j;
    return matchesWord(s, j, collation) ? j + collation.size() : -1;
}

QString identityType(Backend backend)
{
    switch (backend) {
    case Backend::SQLite:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case Backend::PostgreSQL:
        return QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    case Backend::Odbc:
        break;
    }
    return QStringLiteral("INT IDENTITY(1,1) PRIMARY KEY");
}

QString lastIdentity(Backend backend)
{
    switch (backend) {
    case Backend::SQLite:
        return QStringLiteral("last_insert_rowid()");
    case Backend::PostgreSQL:
        return QStringLiteral("lastval()");
    case Backend::Odbc:
        break;
    }
    return QStringLiteral("@@IDENTITY");
}

// Every bracketed name of the schema, keyed by its lower-case trimmed form.
const QHash<QString, QString> &schemaNames()
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> found;
        static const QRegularExpression bracketed(QStringLiteral("\\[([^\\]]+)\\]"));
        const QDir dir(QStringLiteral(":/database/schema"));
        for (const QString &file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
            QFile f(dir.filePath(file));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (auto it = bracketed.globalMatch(text); it.hasNext();) {
                const QString name = it.next().captured(1).trimmed();
                const auto known = found.constFind(name.toLower());
                // Two spellings of one name (a column the original spelled differently
                // in one table): neither wins, the caller's spelling stands.
                if (known != found.constEnd() && known.value() != name)
                    found.insert(name.toLower(), QString());
                else if (known == found.constEnd())
                    found.insert(name.toLower(), name);
            }
        }
        return found;
    }();
    return names;
}

}

QStringList splitStatements(const QString &sql)
{
    static const QRegularExpression noCount(QStringLiteral("^SET\\s+NOCOUNT\\s+(ON|OFF)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString current;
    auto flush = [&] {
        const QString statement = current.trimmed();
        if (!statement.isEmpty() && !noCount.match(statement).hasMatch())
            statements.append(statement);
        current.clear();
    };
    static const QRegularExpression trigger(QStringLiteral("^\\s*CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    // A trigger's body holds statements of its own, each ended by ";": the trigger ends at
    // the ";" after the END that closes its BEGIN (a CASE closes with END too).
    int depth = 0;
    int i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        const int afterComment = skipComment(sql, i);
        if (afterComment != i) {
            current += QLatin1Char(' ');
            i = afterComment;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const int end = skipQuoted(sql, i, c == QLatin1Char('[') ? QChar(QLatin1Char(']')) : c);
            current += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('$') && sql.mid(i, 2) == QLatin1String("$$")) {
            // A function body quoted between dollar signs is one piece of text.
            const int close = sql.indexOf(QLatin1String("$$"), i + 2);
            const int end = close < 0 ? sql.size() : close + 2;
            current += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c.isLetter() && (i == 0 || !isWordChar(sql.at(i - 1)))) {
            int end = i;
            while (end < sql.size() && isWordChar(sql.at(end)))
                ++end;
            const QStringView word = QStringView(sql).mid(i, end - i);
            if (word.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0
                || word.compare(QLatin1String("CASE"), Qt::CaseInsensitive) == 0)
                ++depth;
            else if (word.compare(QLatin1String("END"), Qt::CaseInsensitive) == 0 && depth > 0)
                --depth;
            current += word;
            i = end;
        } else if (c == QLatin1Char(';')) {
            if (depth > 0 && trigger.match(current).hasMatch()) {
                current += c;
            } else {
                flush();
                depth = 0;
            }
            ++i;
        } else {
            current += c;
            ++i;
        }
    }
    flush();
    return statements;
}

QString translate(const QString &statement, Backend backend, QStringList *names)
{
    static const QLatin1String identityToken("{IDENTITY}");
    static const QLatin1String lastIdToken("@@IDENTITY");
    static const QLatin1String lockToken("{FOR UPDATE}");
    QString out;
    out.reserve(statement.size() + 16);
    int i = 0;
    const int n = statement.size();
    int escapeAt = -1;
    int clauseEnd = -1;
    bool nullsFirst = false;
    while (i < n) {
        if (i == escapeAt) {
            out += QLatin1String(" ESCAPE ''");
            escapeAt = -1;
        }
        const QChar c = statement.at(i);
        const int afterComment = skipComment(statement, i);
        if (afterComment != i) {
            out += QLatin1Char(' ');
            i = afterComment;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = skipQuoted(statement, i, c);
            out += QStringView(statement).mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('[')) {
            const int end = skipQuoted(statement, i, QLatin1Char(']'));
            const QString name = canonicalName(statement.mid(i + 1, end - i - 2));
            if (backend == Backend::Odbc)
                out += QLatin1Char('[') + name + QLatin1Char(']');
            else
                out += QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\""))
                    + QLatin1Char('"');
            i = end;
        } else if (c == QLatin1Char('{')
                   && statement.mid(i, identityToken.size()).compare(identityToken, Qt::CaseInsensitive) == 0) {
            out += identityType(backend);
            i += identityToken.size();
        } else if (c == QLatin1Char('{')
                   && statement.mid(i, lockToken.size()).compare(lockToken, Qt::CaseInsensitive) == 0) {
            // SQLite holds the whole database from a write transaction's start instead.
            if (backend == Backend::PostgreSQL)
                out += QLatin1String("FOR UPDATE");
            i += lockToken.size();
        } else if (c == QLatin1Char('@')
                   && statement.mid(i, lastIdToken.size()).compare(lastIdToken, Qt::CaseInsensitive) == 0) {
            out += lastIdentity(backend);
            i += lastIdToken.size();
        } else if (names && c == QLatin1Char(':') && i + 1 < n
                   && (statement.at(i + 1).isLetter() || statement.at(i + 1) == QLatin1Char('_'))
                   && (i == 0 || statement.at(i - 1) != QLatin1Char(':'))) {
            int end = i + 1;
            while (end < n && isWordChar(statement.at(end)))
                ++end;
            names->append(statement.mid(i + 1, end - i - 1));
            out += QLatin1Char('?');
            i = end;
        } else if (backend != Backend::PostgreSQL && (c == QLatin1Char('N') || c == QLatin1Char('n'))
                   && (clauseEnd = nullsClauseEnd(statement, i, &nullsFirst)) > 0
                   && nullsFirst != endsDescending(out)) {
            // Null is the lowest value on SQLite and SQL Server, so empty values already come
            // first in an ascending order and last in a descending one there; SQL Server takes
            // no NULLS clause at all, SQLite none in an index.
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
            i = clauseEnd;
        } else if (backend != Backend::SQLite && (c == QLatin1Char('C') || c == QLatin1Char('c'))
                   && (clauseEnd = collateEnd(statement, i, QLatin1String("NOCASE"))) > 0) {
            // Text sorts by its bytes with A-Z taken as a-z, whatever the server's language:
            // SQLite's own NOCASE. Any other byte, an accented letter's too, is compared as it is.
            // SQL Server's usual collation already ignores case, and takes no expression in an index.
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
            if (backend == Backend::PostgreSQL) {
                const int start = operandStart(out);
                const QString operand = out.mid(start);
                out.truncate(start);
                out += QStringLiteral("lower(") + operand + QStringLiteral(" COLLATE \"C\")");
            }
            i = clauseEnd;
        } else if (backend != Backend::SQLite && (c == QLatin1Char('C') || c == QLatin1Char('c'))
                   && (clauseEnd = collateEnd(statement, i, QLatin1String("BINARY"))) > 0) {
            // Values equal but for case fall in the order of their bytes, not in the server's
            // language, which may put "t1" before "T1".
            out += backend == Backend::PostgreSQL ? QLatin1String("COLLATE \"C\"")
                                                  : QLatin1String("COLLATE Latin1_General_BIN2");
            i = clauseEnd;
        } else if (backend == Backend::PostgreSQL && (c == QLatin1Char('L') || c == QLatin1Char('l'))
                   && matchesWord(statement, i, QLatin1String("LIKE"))) {
            // SQL Server compared case-insensitively; so do the other backends.
            out += QLatin1String("ILIKE");
            i += 4;
            escapeAt = plainPatternEnd(statement, i, names != nullptr);
        } else {
            out += c;
            ++i;
        }
    }
    if (escapeAt == n)
        out += QLatin1String(" ESCAPE ''");
    return out.trimmed();
}

QString reversedKey(const QString &ascendingKey)
{
    static const QRegularExpression emptyFirst(QStringLiteral("\\s+NULLS\\s+FIRST\\s*$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = emptyFirst.match(ascendingKey);
    if (m.hasMatch())
        return ascendingKey.left(m.capturedStart()) + QStringLiteral(" DESC NULLS LAST");
    return ascendingKey + QStringLiteral(" DESC");
}

namespace {

// Calls at(i) with the index of each "?" placeholder outside quotes and comments, in order.
template <typename At>
void forEachPlaceholder(const QString &statement, At at)
{
    int i = 0;
    while (i < statement.size()) {
        const QChar c = statement.at(i);
        const int afterComment = skipComment(statement, i);
        if (afterComment != i)
            i = afterComment;
        else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('['))
            i = skipQuoted(statement, i, c == QLatin1Char('[') ? QChar(QLatin1Char(']')) : c);
        else {
            if (c == QLatin1Char('?'))
                at(i);
            ++i;
        }
    }
}

}

int placeholderCount(const QString &statement)
{
    int count = 0;
    forEachPlaceholder(statement, [&count](int) { ++count; });
    return count;
}

QString namedPlaceholders(const QString &statement, QStringList *names)
{
    names->clear();
    QString named;
    int from = 0;
    bool runsIntoWord = false;
    forEachPlaceholder(statement, [&](int i) {
        runsIntoWord = runsIntoWord || (i + 1 < statement.size() && isWordChar(statement.at(i + 1)));
        named += QStringView(statement).mid(from, i - from);
        names->append(QStringLiteral(":v") + QString::number(names->size() + 1));
        named += names->last();
        from = i + 1;
    });
    if (runsIntoWord) {
        names->clear();
        return statement;
    }
    named += QStringView(statement).mid(from);
    return named;
}

bool isQuery(const QString &statement)
{
    const QString head = statement.left(8).trimmed().toUpper();
    return head.startsWith(QLatin1String("SELECT")) || head.startsWith(QLatin1String("WITH"))
        || head.startsWith(QLatin1String("VALUES"));
}

QString limitRows(const QString &query, int rows, Backend backend, int skip)
{
    static const QRegularExpression limited(QStringLiteral("\\bLIMIT\\s+\\S+\\s*(OFFSET\\s+\\S+\\s*)?;?\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (backend == Backend::Odbc || (rows <= 0 && skip <= 0) || limited.match(query).hasMatch())
        return query;
    QString out = query.trimmed();
    while (out.endsWith(QLatin1Char(';')))
        out = out.chopped(1).trimmed();
    // SQLite takes an offset only after a limit; -1 is none.
    if (rows > 0 || backend == Backend::SQLite)
        out += QStringLiteral(" LIMIT ") + QString::number(rows > 0 ? rows : -1);
    if (skip > 0)
        out += QStringLiteral(" OFFSET ") + QString::number(skip);
    return out;
}

// Formatted by hand: QDateTime's own formatting asks the time zone on every call,
// and this runs for every date of every statement.
QString dateTimeText(const QDate &date, const QTime &time)
{
    QString text(19, QLatin1Char('0'));
    QChar *out = text.data();
    auto put = [&out](int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            out[i] = QLatin1Char(char('0' + value % 10));
        out += digits;
    };
    const int year = date.year();
    if (year < 0 || year > 9999)
        return date.toString(Qt::ISODate) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
    put(year, 4);
    *out++ = QLatin1Char('-');
    put(date.month(), 2);
    *out++ = QLatin1Char('-');
    put(date.day(), 2);
    *out++ = QLatin1Char(' ');
    put(time.hour(), 2);
    *out++ = QLatin1Char(':');
    put(time.minute(), 2);
    *out++ = QLatin1Char(':');
    put(time.second(), 2);
    return text;
}

QString dateTimeText(const QDateTime &value)
{
    return dateTimeText(value.date(), value.time());
}

QVariant bindValue(const QVariant &value, Backend backend)
{
    const int type = value.typeId();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
        const ClockTime clock = type == QMetaType::QDate ? ClockTime{value.toDate(), QTime(0, 0)} : readClockTime(value);
        if (!clock.date.isValid() || !clock.time.isValid())
            return backend == Backend::SQLite ? QVariant(QMetaType(QMetaType::QString))
                                              : QVariant(QMetaType(QMetaType::QDateTime));
        // Seconds are the finest unit stored, so both backends compare alike.
        const QTime time(clock.time.hour(), clock.time.minute(), clock.time.second());
        if (backend == Backend::SQLite)
            return dateTimeText(clock.date, time);
        // The driver sends the value's own date and time fields. A UTC value has them on every
        // day, where a local one does not exist in the hour a time-zone change skips.
        return QDateTime(clock.date, time, Qt::UTC);
    }
    if (type == QMetaType::Bool)
        return value.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(value.toBool() ? 1 : 0);
    return value;
}

namespace {

// The stored text form "yyyy-MM-dd[( |T)HH:mm:ss[.zzz]]" read directly: the format parser
// costs enough to dominate a read of many dates. Anything else is left to the parser.
bool readStoredParts(const QString &text, QDate *date, QTime *time)
{
    const auto number = [&text](int from, int count, int *out) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            const QChar c = text.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            value = value * 10 + (c.unicode() - '0');
        }
        *out = value;
        return true;
    };
    const int size = static_cast<int>(text.size());
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    if ((size != 10 && size != 19 && size != 23) || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-')
        || !number(0, 4, &y) || !number(5, 2, &mo) || !number(8, 2, &d))
        return false;
    if (size > 10) {
        if ((text.at(10) != QLatin1Char(' ') && text.at(10) != QLatin1Char('T')) || text.at(13) != QLatin1Char(':')
            || text.at(16) != QLatin1Char(':') || !number(11, 2, &h) || !number(14, 2, &mi) || !number(17, 2, &s))
            return false;
        if (size == 23 && (text.at(19) != QLatin1Char('.') || !number(20, 3, &ms)))
            return false;
    }
    *date = QDate(y, mo, d);
    *time = QTime(h, mi, s, ms);
    return date->isValid() && time->isValid();
}

}

ClockTime readClockTime(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        // A local value in the hour a time-zone change skips is invalid, yet keeps its fields.
        const QDateTime dt = value.toDateTime();
        return {dt.date(), dt.time()};
    }
    case QMetaType::QDate:
        return {value.toDate(), QTime(0, 0)};
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    ClockTime clock;
    if (readStoredParts(text, &clock.date, &clock.time))
        return clock;
    // Other lengths of the same form, such as a fraction of a second in more or fewer digits.
    if (text.size() < 10)
        return {};
    clock.date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    clock.time = QTime(0, 0);
    if (text.size() > 10) {
        const QChar separator = text.at(10);
        clock.time = separator == QLatin1Char(' ') || separator == QLatin1Char('T')
            ? QTime::fromString(text.mid(11), Qt::ISODateWithMs)
            : QTime();
    }
    if (!clock.date.isValid() || !clock.time.isValid())
        return {};
    return clock;
}

QDateTime localDateTime(const QDate &date, const QTime &time)
{
    QDateTime dt(date, time);
    if (dt.isValid() || !date.isValid() || !time.isValid())
        return dt;
    // The clock skipped this time: the offset in force the day before names the moment after
    // the change, and the time moves on by the length of the gap.
    const int before = QDateTime(date.addDays(-1), time).offsetFromUtc();
    const QDateTime moved = QDateTime(date, time, Qt::UTC).addSecs(-before).toLocalTime();
    return moved.isValid() ? moved : date.startOfDay();
}

QDateTime readDateTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime && !value.isNull()) {
        const QDateTime dt = value.toDateTime();
        if (dt.isValid())
            return dt.date() < firstRealDate() ? QDateTime() : dt;
    }
    const ClockTime clock = readClockTime(value);
    if (!clock.date.isValid() || clock.date < firstRealDate() || !clock.time.isValid())
        return {};
    return localDateTime(clock.date, clock.time);
}

QDate readDate(const QVariant &value)
{
    // Read without making a local date and time: that asks the system for its time zone once
    // per value, and does not exist on a day whose midnight a time-zone change skips.
    const QDate date = readClockTime(value).date;
    return date.isValid() && date >= firstRealDate() ? date : QDate();
}

QString canonicalName(const QString &name)
{
    const QString trimmed = name.trimmed();
    const QString known = schemaNames().value(trimmed.toLower());
    return known.isEmpty() ? trimmed : known;
}

bool isSafeIdentifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,127}$"));
    return plain.match(name).hasMatch();
}

}
