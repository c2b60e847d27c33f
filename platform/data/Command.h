#pragma once

#include "platform/data/Connection.h"
#include "platform/data/Procedure.h"
#include "platform/types/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace data {

// One parameter of a command. Values are held the way they are bound: Currency as
// its raw count, flags as 0/1, calendar dates as QDate, stamps as QDateTime.
struct Parameter
{
    QString name;
    DataType type = DataType::Integer;
    Direction direction = Direction::Input;
    int size = 0;
    QVariant value;

    bool isNull() const { return value.isNull(); }
    qint32 toInt() const { return static_cast<qint32>(value.toLongLong()); }
    Currency toCurrency() const { return Currency::fromRaw(value.toLongLong()); }
    QString toText() const { return value.isNull() ? QString() : value.toString(); }
    QDateTime toDateTime() const;
};

// A stored procedure of the catalog or SQL text with "?" placeholders, with typed
// parameters appended in order (the order is the contract: binding is by position).
// Text commands may hold several statements; "SET NOCOUNT ON/OFF" are dropped and
// "SELECT @@IDENTITY AS ID" gives the key the INSERT before it created.
class Command
{
public:
    explicit Command(Connection &connection);

    void setProcedure(const QString &name);
    void setText(const QString &sql);

    Parameter &append(const QString &name, DataType type, Direction direction = Direction::Input,
                      const QVariant &value = QVariant(), int size = 0);
    Parameter &appendInteger(const QString &name, qint32 value);
    Parameter &appendSmallInt(const QString &name, qint32 value);
    Parameter &appendTinyInt(const QString &name, qint32 value);
    Parameter &appendFlag(const QString &name, bool value);
    Parameter &appendCurrency(const QString &name, Currency value);
    Parameter &appendDouble(const QString &name, double value);
    // A calendar date, stored at its midnight without passing through the local time zone:
    // every date without a time is bound so. No date binds Null; the system's empty date is
    // QDate(1899, 12, 31). A date that does not exist (February 30th) is refused when the
    // command runs, never stored as Null.
    Parameter &appendDate(const QString &name, const std::optional<QDate> &value);
    // A stamp with a time of day, stored as the date and time it shows. A null date and time
    // binds Null; one without a real date or time is refused.
    Parameter &appendDateTime(const QString &name, const QDateTime &value);
    // Text longer than size (0: no limit), or holding a NUL, is refused when the command
    // runs: it is never cut.
    Parameter &appendText(const QString &name, const QString &value, int size = 0);
    Parameter &appendOutput(const QString &name, DataType type);

    int count() const { return static_cast<int>(m_parameters.size()); }
    Parameter &parameter(int index) { return m_parameters[index]; }
    // By name, without regard to case; nullptr when there is none.
    Parameter *parameter(const QString &name);
    QVariant value(const QString &name) const;
    void clearParameters() { m_parameters.clear(); }

    // A procedure's result read only up to that many rows (0: all of them), so a long list
    // can show its first page before asking for the rest.
    void setRowLimit(int rows) { m_rowLimit = rows; }
    // After execute with a row limit: true when the result held more rows than were read.
    bool moreRows() const { return m_moreRows; }
    // A procedure's result read from the row after that many (0: from its first), so the rest
    // of a list whose first rows were read is read without them.
    void setRowOffset(int rows) { m_rowOffset = rows; }
    // A report's read over much of the company: on PostgreSQL its statements are planned for the
    // values of this run, never with a plan kept for any value, and sort in memory, in a
    // transaction that ends with the read. Every other statement keeps the server's own settings,
    // so a statement run many times is planned once.
    void setReportRead(bool report) { m_reportRead = report; }

    // Runs the command. The rows of its result go to *rows when given; *rowsAffected
    // gets the rows the text's writes changed. Outputs are set on success only.
    bool execute(Recordset *rows = nullptr, int *rowsAffected = nullptr);

private:
    bool bindValues(QVariantList *values, const Procedure *procedure = nullptr);
    bool runProcedure(Recordset *rows, int *rowsAffected);

    Connection &m_connection;
    QString m_text;
    QString m_procedureKey;
    bool m_isProcedure = false;
    int m_rowLimit = 0;
    int m_rowOffset = 0;
    bool m_moreRows = false;
    bool m_reportRead = false;
    QList<Parameter> m_parameters;
};

// A procedure's statements as this layer sends them to a backend's server, each with the
// names of the parameters its placeholders take, in order. What a measure of this layer
// runs without it; empty, and *why, for a procedure the catalog lacks.
struct ServerStatement
{
    QString sql;
    QStringList parameters;
    // The statement hands back the key it created: as a row on PostgreSQL, as the driver's
    // last key on SQLite.
    bool givesKey = false;
};
QList<ServerStatement> serverStatements(const QString &procedure, Backend backend, QString *why);

}
