#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace data {

enum class DataType { Integer, SmallInt, TinyInt, Boolean, Currency, Double, Single, DateTime, VarChar, Text };
enum class Direction { Input, Output };

// A stored procedure of the company database, run client-side. The catalog lives in
// ":/database/procedures/<name>.sql":
//
//   -- procedure: <name>
//   -- param: <Name> <type> in|out        one line per parameter, in append order
//   <statements, each ending with ";">
//
// Types: int, smallint, tinyint, bit, currency, double, single, datetime,
// varchar(n), text. Statements use ":Name" for parameters (an output may be read
// after it was set); "SET :Out = <expression>;" sets an output from a one-value
// expression or "(subquery)" (Null when it gives no row); "@@IDENTITY" is the key the
// last INSERT created; the rows of the last SELECT are the result. The whole body
// runs in one transaction. LIKE ignores case and reads a backslash as itself on every
// backend. Bracketed names reach the schema's spelling whatever their case.
// A line "-- only when blank: <Name>" before a statement runs it only while that input
// is empty or blank; skipped, an assignment sets Null. It saves the work of statements
// whose own condition already makes them do nothing once the input holds text.
// A header line "-- shared lock: <key>" has every run hold that lock before its statements
// (see SharedHold): what the statements copy is read under the lock its rewriting takes.
// An INSERT of one row that looks up some of its values reads them by outer joins on unique
// keys from the one-row source "(SELECT 1 AS [One]) [One]": "INSERT INTO t (...) SELECT :A,
// [X].[b] FROM (SELECT 1 AS [One]) [One] LEFT OUTER JOIN [X] ON [X].[ID] = :K"; it stores
// one row whatever it finds, and a writer of many rows can store it for each of them.
struct Procedure
{
    struct Parameter
    {
        QString name;
        DataType type = DataType::Integer;
        Direction direction = Direction::Input;
        int size = 0;
    };
    struct Statement
    {
        QString sql;        // for an assignment, the expression alone
        QString assigns;    // output set by "SET :Out = ...", else empty
        bool isQuery = false;
        QString onlyWhenBlank; // input that must be blank for the statement to run
    };

    QString name;
    QList<Parameter> parameters;
    QList<Statement> statements;
    int resultStatement = -1;
    qint64 sharedLock = 0;

    // An INSERT of one row (see above), in its parts.
    struct OneRowInsert
    {
        QString into;      // "INSERT INTO t (a, b)"
        QString columns;   // "(a, b)"
        QString values;    // of values: "(x, y)"; of a lookup: the SELECT's list, "x, [X].[y]"
        QString joins;     // of a lookup: what follows the one-row source
        bool looksUp = false;
    };

    int indexOf(const QString &parameter) const;
    static QString oneRowSource() { return QStringLiteral("(SELECT 1 AS [One]) [One]"); }
    // The parts of an INSERT of one row; nothing for any other statement.
    static std::optional<OneRowInsert> oneRowInsert(const QString &sql);
    // Whether an assigned expression is the key the last INSERT created.
    static bool isLastKey(const QString &expression);

    // Parses a catalog file; nullptr and *why on a malformed one.
    static std::shared_ptr<const Procedure> parse(const QString &text, QString *why);
    // From the compiled-in catalog, parsed once per run; names compare as the
    // original server did, without regard to case.
    static std::shared_ptr<const Procedure> find(const QString &name, QString *why);
    static QStringList catalogNames();
};

}
