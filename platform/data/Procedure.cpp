/*
 * Turns the text of a catalog file into a Procedure and keeps the parsed ones for the rest of the
 * run. find() looks a name up in the shared catalog, reads the resource on first use and hands it
 * to parse(), which reads the header lines, splits the body into statements and checks each
 * against the declared parameters. Mistakes in a file thus show before any of its SQL runs.
 * oneRowInsert() and isLastKey() recognise two statement forms by pattern alone and touch no
 * catalog.
 */
#include "platform/data/Procedure.h"

#include "platform/data/Dialect.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace data {

namespace {

// Reads a type without regard to case. "varchar(50)" gives VarChar and size 50, the other types
// come from the table with size 0. "varchar(0)" is refused, and so is a length too large for an
// int, since toInt() then gives 0.
bool parseType(const QString &text, DataType *type, int *size)
{
    static const QHash<QString, DataType> types = {
        {QStringLiteral("int"), DataType::Integer},       {QStringLiteral("smallint"), DataType::SmallInt},
        {QStringLiteral("tinyint"), DataType::TinyInt},   {QStringLiteral("bit"), DataType::Boolean},
        {QStringLiteral("currency"), DataType::Currency}, {QStringLiteral("double"), DataType::Double},
        {QStringLiteral("single"), DataType::Single},     {QStringLiteral("datetime"), DataType::DateTime},
        {QStringLiteral("text"), DataType::Text},
    };
    static const QRegularExpression varchar(QStringLiteral("^varchar\\((\\d+)\\)$"));
    const QString lower = text.toLower();
    *size = 0;
    if (const auto m = varchar.match(lower); m.hasMatch()) {
        *type = DataType::VarChar;
        *size = m.captured(1).toInt();
        return *size > 0;
    }
    const auto found = types.constFind(lower);
    if (found == types.constEnd())
        return false;
    *type = found.value();
    return true;
}

// The state all callers of find() and catalogNames() share. The mutex guards every member; list()
// does not lock it, so the caller must hold it already.
struct Catalog
{
    QMutex mutex;
    QHash<QString, QString> paths; // lower-case name → resource
    QHash<QString, std::shared_ptr<const Procedure>> parsed;
    bool listed = false;

    void list()
    {
        // Resources are part of the program and do not change while it runs, so one listing is
        // enough.
        if (listed)
            return;
        const QDir dir(QStringLiteral(":/database/procedures"));
        // Chopping four characters removes ".sql": "AddRent.sql" is kept under "addrent", the form
        // find() searches for.
        for (const QString &file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files))
            paths.insert(file.chopped(4).toLower(), dir.filePath(file));
        listed = true;
    }
};

Catalog &catalog()
{
    // Built at the first call, which the language makes safe when several threads arrive together.
    static Catalog instance;
    return instance;
}

}

// Compares without regard to case and gives -1 for an unknown name; parse() relies on this to
// catch undeclared and doubled parameters.
int Procedure::indexOf(const QString &parameter) const
{
    for (int i = 0; i < parameters.size(); ++i) {
        if (parameters.at(i).name.compare(parameter, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Matches the whole statement against two patterns. "INSERT INTO t (a, b) VALUES (:A, :B)" gives
// into "INSERT INTO t (a, b)", columns "(a, b)", values "(:A, :B)" and empty joins, as the first
// pattern has no fourth group.
std::optional<Procedure::OneRowInsert> Procedure::oneRowInsert(const QString &sql)
{
    static const QRegularExpression ofValues(QStringLiteral("^(INSERT\\s+INTO\\s+\\S+\\s*(\\([^()]*\\)))\\s*VALUES\\s*(\\(.*\\))\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption
                                                 | QRegularExpression::DotMatchesEverythingOption);
    // The one-row source is escaped because its brackets and parentheses would otherwise act as
    // pattern signs. Its spaces must stand exactly as oneRowSource() writes them; only case may
    // differ.
    static const QRegularExpression ofLookup(
        QStringLiteral("^(INSERT\\s+INTO\\s+\\S+\\s*(\\([^()]*\\)))\\s*SELECT\\s+(.*)\\s+FROM\\s+%1(\\s.*)?$")
            .arg(QRegularExpression::escape(oneRowSource())),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // An INSERT that selects from a real table fits neither pattern and gives nothing, since it
    // may store any number of rows.
    QRegularExpressionMatch match = ofValues.match(sql);
    const bool looksUp = !match.hasMatch();
    if (looksUp)
        match = ofLookup.match(sql);
    if (!match.hasMatch())
        return std::nullopt;
    return OneRowInsert{match.captured(1), match.captured(2), match.captured(3), match.captured(4), looksUp};
}

// Accepts "@@IDENTITY" and "(@@IDENTITY)"; a longer expression such as "@@IDENTITY + 1" does not
// count, because the pattern is anchored at both ends.
bool Procedure::isLastKey(const QString &expression)
{
    static const QRegularExpression lastKey(QStringLiteral("^\\(?\\s*@@IDENTITY\\s*\\)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return lastKey.match(expression).hasMatch();
}

// Works in three passes: header lines up to the first line of SQL, then the body's lines to place
// the guards, then the split statements. It stops at the first mistake, and why must point to a
// string, as it is written without a check.
std::shared_ptr<const Procedure> Procedure::parse(const QString &text, QString *why)
{
    static const QRegularExpression header(QStringLiteral("^--\\s*procedure:\\s*(\\w+)\\s*$"));
    static const QRegularExpression param(QStringLiteral("^--\\s*param:\\s*(\\w+)\\s+(\\S+)\\s+(in|out)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression assign(QStringLiteral("^SET\\s+:(\\w+)\\s*=\\s*(.+)$"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression guard(QStringLiteral("^--\\s*only when blank:\\s*(\\w+)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lock(QStringLiteral("^--\\s*shared lock:\\s*(\\d+)\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    auto procedure = std::make_shared<Procedure>();
    QHash<int, QString> guards; // statement index → input that must be blank
    const QStringList lines = text.split(QLatin1Char('\n'));
    int line = 0;
    for (; line < lines.size(); ++line) {
        const QString trimmed = lines.at(line).trimmed();
        if (trimmed.isEmpty())
            continue;
        // A second procedure line, or a param line before the name, fails its condition here and
        // ends in the malformed branch further down.
        if (const auto m = header.match(trimmed); m.hasMatch() && procedure->name.isEmpty()) {
            procedure->name = m.captured(1);
        } else if (const auto p = param.match(trimmed); p.hasMatch() && !procedure->name.isEmpty()) {
            Parameter parameter;
            parameter.name = p.captured(1);
            parameter.direction = p.captured(3).compare(QLatin1String("out"), Qt::CaseInsensitive) == 0
                ? Direction::Output : Direction::Input;
            if (!parseType(p.captured(2), &parameter.type, &parameter.size)) {
                *why = QStringLiteral("unknown parameter type \"%1\"").arg(p.captured(2));
                return nullptr;
            }
            // As the search ignores case, "Id" and "ID" count as the same parameter.
            if (procedure->indexOf(parameter.name) >= 0) {
                *why = QStringLiteral("parameter %1 is declared twice").arg(parameter.name);
                return nullptr;
            }
            procedure->parameters.append(parameter);
        } else if (const auto g = guard.match(trimmed); g.hasMatch()) {
            // No statement has been read yet, so a guard among the header lines belongs to the
            // first one, index 0.
            guards.insert(0, g.captured(1));
        } else if (const auto l = lock.match(trimmed); l.hasMatch() && !procedure->name.isEmpty()) {
            procedure->sharedLock = l.captured(1).toLongLong();
        } else if (trimmed.startsWith(QLatin1String("--"))) {
            // Other comments are free text, but one that contains these words is taken for a
            // mistyped declaration; passing over it would lose a parameter silently.
            if (trimmed.contains(QLatin1String("param:")) || trimmed.contains(QLatin1String("procedure:"))) {
                *why = QStringLiteral("malformed header line \"%1\"").arg(trimmed);
                return nullptr;
            }
        } else {
            // The line counter stays on this line, so the body below starts with it.
            break;
        }
    }
    if (procedure->name.isEmpty()) {
        *why = QStringLiteral("the \"-- procedure:\" line is missing");
        return nullptr;
    }
    // The check for an open statement needs the text without comments: a comment after the last
    // ";" would otherwise make a finished statement look unfinished.
    QString body, code; // code: the body without its comment lines
    for (; line < lines.size(); ++line) {
        const QString trimmed = lines.at(line).trimmed();
        if (const auto g = guard.match(trimmed); g.hasMatch()) {
            // It must stand between statements, naming the one that follows.
            if (!code.trimmed().isEmpty() && !code.trimmed().endsWith(QLatin1Char(';'))) {
                *why = QStringLiteral("\"only when blank\" stands inside a statement");
                return nullptr;
            }
            // The number of statements so far is the index of the next: after two complete ones
            // the guard is stored under 2, the third.
            guards.insert(static_cast<int>(dialect::splitStatements(body).size()), g.captured(1));
        }
        body += lines.at(line) + QLatin1Char('\n');
        if (!trimmed.startsWith(QLatin1String("--")))
            code += lines.at(line) + QLatin1Char('\n');
    }
    const QStringList statements = dialect::splitStatements(body);
    for (const QString &sql : statements) {
        Statement statement;
        // The statements appended so far number the current one the same way as the guards were
        // numbered above.
        if (const QString input = guards.value(static_cast<int>(procedure->statements.size())); !input.isEmpty()) {
            const int index = procedure->indexOf(input);
            if (index < 0 || procedure->parameters.at(index).direction != Direction::Input) {
                *why = QStringLiteral("\"only when blank\" names %1, which is not an input parameter").arg(input);
                return nullptr;
            }
            statement.onlyWhenBlank = procedure->parameters.at(index).name;
        }
        // "SET :Total = (SELECT 1)" is stored as assigns "Total" and sql "(SELECT 1)". The name is
        // taken from the declaration, so its spelling is the same everywhere.
        if (const auto m = assign.match(sql); m.hasMatch()) {
            const int target = procedure->indexOf(m.captured(1));
            if (target < 0 || procedure->parameters.at(target).direction != Direction::Output) {
                *why = QStringLiteral("SET assigns %1, which is not an output parameter").arg(m.captured(1));
                return nullptr;
            }
            statement.assigns = procedure->parameters.at(target).name;
            statement.sql = m.captured(2).trimmed();
        } else {
            statement.sql = sql;
            statement.isQuery = dialect::isQuery(sql);
            // Each later query overwrites the index, so the last one supplies the result; it stays
            // -1 when the body has none.
            if (statement.isQuery)
                procedure->resultStatement = static_cast<int>(procedure->statements.size());
        }
        QStringList used;
        // Translated only to collect the parameter names; the SQL it returns is dropped. In an
        // assignment the target is already cut off, so just the expression is searched.
        dialect::translate(statement.sql, Backend::SQLite, &used);
        for (const QString &name : used) {
            if (procedure->indexOf(name) < 0) {
                *why = QStringLiteral("the body uses the undeclared parameter :%1").arg(name);
                return nullptr;
            }
        }
        procedure->statements.append(statement);
    }
    if (procedure->statements.isEmpty()) {
        *why = QStringLiteral("the body holds no statement");
        return nullptr;
    }
    // A guard after the last statement got an index equal to their count, for instance 3 with
    // statements 0 to 2, and would never apply.
    const QList<int> guarded = guards.keys();
    if (!guarded.isEmpty() && *std::max_element(guarded.begin(), guarded.end()) >= procedure->statements.size()) {
        *why = QStringLiteral("\"only when blank\" is followed by no statement");
        return nullptr;
    }
    return procedure;
}

// Holds the mutex through reading and parsing, so two threads that ask for the same name parse it
// once. The result is shared and constant, so callers can use it after the lock is gone.
std::shared_ptr<const Procedure> Procedure::find(const QString &name, QString *why)
{
    Catalog &c = catalog();
    QMutexLocker lock(&c.mutex);
    c.list();
    const QString key = name.trimmed().toLower();
    if (const auto found = c.parsed.constFind(key); found != c.parsed.constEnd())
        return found.value();
    const QString path = c.paths.value(key);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("Could not find stored procedure '%1'.").arg(name);
        return nullptr;
    }
    QString problem;
    auto procedure = parse(QString::fromUtf8(file.readAll()), &problem);
    // The resource name and the declared name must agree apart from case, or a procedure would be
    // reachable under a name it does not carry.
    if (procedure && procedure->name.toLower() != key)
        problem = QStringLiteral("the file declares the procedure %1").arg(procedure->name);
    if (!problem.isEmpty()) {
        *why = QStringLiteral("The stored procedure '%1' is malformed: %2.").arg(name, problem);
        return nullptr;
    }
    // Only sound procedures are kept; a missing or malformed one is looked up again and reported
    // at every call.
    c.parsed.insert(key, procedure);
    return procedure;
}

// The names come in lower case, as the catalog keys them, and in no fixed order.
QStringList Procedure::catalogNames()
{
    Catalog &c = catalog();
    QMutexLocker lock(&c.mutex);
    c.list();
    return c.paths.keys();
}

}
