/*
 * Runs SQL text or a named procedure with typed parameters on a connection. A procedure is
 * compiled for the connection's backend into steps that refer to parameters by index, and the
 * result is cached on the connection. Each run checks and converts the parameters into one list of
 * values, which the steps then read and write in turn. Outputs are copied back to the parameters
 * only after everything has been committed. Plain text skips the compiling and goes straight to
 * the connection with its input values.
 */
#include "platform/data/Command.h"

#include "platform/data/ConnectionPrivate.h"
#include "platform/data/ErrorKinds.h"
#include "platform/data/SessionSettings.h"
#include "platform/data/SharedHold.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace data {

namespace {

// A null keeps the type its parameter would bind with: Currency is a 64-bit integer because
// amounts travel as raw units, and types not listed, Boolean among them, fall back to int.
QVariant typedNull(DataType type)
{
    switch (type) {
    case DataType::Currency:
        return QVariant(QMetaType(QMetaType::LongLong));
    case DataType::Double:
    case DataType::Single:
        return QVariant(QMetaType(QMetaType::Double));
    case DataType::DateTime:
        return QVariant(QMetaType(QMetaType::QDateTime));
    case DataType::VarChar:
    case DataType::Text:
        return QVariant(QMetaType(QMetaType::QString));
    default:
        break;
    }
    return QVariant(QMetaType(QMetaType::Int));
}

// TinyInt is unsigned here, 0 to 255, while the other two are signed. Types without a case are not
// limited.
bool fitsInteger(qlonglong value, DataType type)
{
    switch (type) {
    case DataType::TinyInt:
        return value >= 0 && value <= 255;
    case DataType::SmallInt:
        return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
    case DataType::Integer:
        return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
    default:
        return true;
    }
}

// 0 means no limit.
int narrowerSize(int a, int b)
{
    // A missing limit gives way to the other one: 0 and 50 give 50, 80 and 50 give 50, and 0 and 0
    // stay unlimited.
    if (a <= 0)
        return b;
    if (b <= 0)
        return a;
    return std::min(a, b);
}

// The index of the parameter that must be blank for the statement to run, or -1 when the statement
// is unconditional.
int guardOf(const Procedure &procedure, const Procedure::Statement &statement)
{
    return statement.onlyWhenBlank.isEmpty() ? -1 : procedure.indexOf(statement.onlyWhenBlank);
}

// rowLimit > 0: the result statement stops after that many rows; skip > 0: it leaves out that
// many first rows.
std::shared_ptr<CompiledProcedure> compile(const std::shared_ptr<const Procedure> &procedure, Backend backend,
                                           int rowLimit = 0, int skip = 0)
{
    auto compiled = std::make_shared<CompiledProcedure>();
    compiled->procedure = procedure;
    for (int i = 0; i < procedure->statements.size(); ++i) {
        const Procedure::Statement &source = procedure->statements.at(i);
        CompiledProcedure::Step step;
        // The key of an INSERT of one row comes back with it; an INSERT of what another SELECT
        // finds may store no row or many.
        if (!source.assigns.isEmpty() && Procedure::isLastKey(source.sql) && !compiled->steps.empty()
            && compiled->steps.back().identityTo < 0 && compiled->steps.back().assigns < 0
            && Procedure::oneRowInsert(procedure->statements.at(i - 1).sql)
            && !procedure->statements.at(i - 1).sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive)
            && compiled->steps.back().onlyWhenBlank == guardOf(*procedure, source)
            && backend != Backend::Odbc) {
            // The statement that asks for the key is folded into the insert before it, which must
            // have the same guard, or the key could be wanted when no insert ran.
            CompiledProcedure::Step &insert = compiled->steps.back();
            insert.identityTo = procedure->indexOf(source.assigns);
            if (backend == Backend::PostgreSQL)
                insert.statement.sql += QStringLiteral(" RETURNING lastval()");
            // No step is added for the folded statement, so from here on step numbers no longer
            // match statement numbers.
            continue;
        }
        QStringList names;
        const QString sql = dialect::translate(source.sql, backend, &names);
        // An assigning statement is run as a query whose single value is stored in the parameter
        // at step.assigns for later steps to use.
        if (!source.assigns.isEmpty()) {
            step.statement.sql = QStringLiteral("SELECT ") + sql;
            step.statement.isQuery = true;
            step.assigns = procedure->indexOf(source.assigns);
        } else {
            step.statement.sql = sql;
            step.statement.isQuery = source.isQuery;
        }
        // One index for each placeholder, in the order of the placeholders, so the values can be
        // picked from the shared list at run time.
        for (const QString &name : names)
            step.parameters.append(procedure->indexOf(name));
        step.statement.placeholders = static_cast<int>(names.size());
        step.onlyWhenBlank = guardOf(*procedure, source);
        step.isResult = i == procedure->resultStatement;
        if (step.isResult && (rowLimit > 0 || skip > 0)) {
            // When the SQL comes back unchanged, the limit could not be written into it, and the
            // first rows must be dropped after reading instead.
            const QString limited = dialect::limitRows(step.statement.sql, rowLimit, backend, skip);
            if (limited == step.statement.sql)
                step.skipRead = skip;
            step.statement.sql = limited;
        }
        compiled->steps.push_back(std::move(step));
    }
    return compiled;
}

}

// Compiles without running anything and without row limits. The result is not put in a
// connection's cache. An unknown procedure gives an empty list, with the reason from
// Procedure::find in why.
QList<ServerStatement> serverStatements(const QString &procedure, Backend backend, QString *why)
{
    const auto found = Procedure::find(procedure, why);
    if (!found)
        return {};
    const std::shared_ptr<CompiledProcedure> compiled = compile(found, backend);
    QList<ServerStatement> statements;
    for (const CompiledProcedure::Step &step : compiled->steps) {
        ServerStatement statement;
        statement.sql = step.statement.sql;
        for (int index : step.parameters)
            statement.parameters << found->parameters.at(index).name;
        statement.givesKey = step.identityTo >= 0;
        statements << statement;
    }
    return statements;
}

QDateTime Parameter::toDateTime() const
{
    return dialect::readDateTime(value);
}

Command::Command(Connection &connection) : m_connection(connection)
{
    // Most calls carry a handful of parameters; one allocation instead of several.
    m_parameters.reserve(8);
}

void Command::setProcedure(const QString &name)
{
    // The name is kept as given for finding the procedure, while the trimmed lower-case key lets
    // different spellings share one compiled form.
    m_text = name;
    m_procedureKey = name.trimmed().toLower();
    m_isProcedure = true;
}

void Command::setText(const QString &sql)
{
    m_text = sql;
    m_isProcedure = false;
}

// The reference points into the parameter list, so use it before the next append, which may move
// the elements.
Parameter &Command::append(const QString &name, DataType type, Direction direction, const QVariant &value, int size)
{
    m_parameters.append(Parameter{name, type, direction, size, value});
    return m_parameters.last();
}

Parameter &Command::appendInteger(const QString &name, qint32 value) { return append(name, DataType::Integer, Direction::Input, value); }
Parameter &Command::appendSmallInt(const QString &name, qint32 value) { return append(name, DataType::SmallInt, Direction::Input, value); }
Parameter &Command::appendTinyInt(const QString &name, qint32 value) { return append(name, DataType::TinyInt, Direction::Input, value); }
Parameter &Command::appendFlag(const QString &name, bool value) { return append(name, DataType::Boolean, Direction::Input, value ? 1 : 0); }
// The raw units are stored, and bindValues passes them on as a 64-bit integer.
Parameter &Command::appendCurrency(const QString &name, Currency value) { return append(name, DataType::Currency, Direction::Input, QVariant(value.raw())); }
Parameter &Command::appendDouble(const QString &name, double value) { return append(name, DataType::Double, Direction::Input, value); }
// An invalid date is kept as given, so that running the command refuses it.
Parameter &Command::appendDate(const QString &name, const std::optional<QDate> &value)
{
    return append(name, DataType::DateTime, Direction::Input, value ? QVariant(*value) : QVariant());
}
Parameter &Command::appendDateTime(const QString &name, const QDateTime &value)
{
    // A null date and time is sent as a database null.
    return append(name, DataType::DateTime, Direction::Input, value.isNull() ? QVariant() : QVariant(value));
}
Parameter &Command::appendText(const QString &name, const QString &value, int size)
{
    // A size of 0 or less makes the parameter a Text without a limit of its own.
    return append(name, size > 0 ? DataType::VarChar : DataType::Text, Direction::Input, value, size);
}
Parameter &Command::appendOutput(const QString &name, DataType type) { return append(name, type, Direction::Output); }

// Names are compared without regard to case, and the first match wins. Null means there is no such
// parameter.
Parameter *Command::parameter(const QString &name)
{
    for (Parameter &p : m_parameters) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

// An invalid QVariant can mean an unknown name as well as a parameter without a value; parameter()
// tells the two apart.
QVariant Command::value(const QString &name) const
{
    for (const Parameter &p : m_parameters) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.value;
    }
    return QVariant();
}

// Appends exactly one value for each parameter, in order, because compiled steps find values by
// index. With a procedure given, the parameter counts must already match, since declarations are
// taken by the same index. The first refusal records an error and ends the run before any
// statement is sent.
bool Command::bindValues(QVariantList *values, const Procedure *procedure)
{
    auto refuse = [this](const Parameter &p, const QString &why) {
        m_connection.d_ptr()->fail(InvalidArgument, QStringLiteral("Parameter %1: %2").arg(p.name, why));
        return false;
    };
    values->reserve(m_parameters.size());
    for (int i = 0; i < m_parameters.size(); ++i) {
        const Parameter &p = m_parameters.at(i);
        // A procedure's own declaration binds as well as the caller's.
        const Procedure::Parameter *declared = procedure ? &procedure->parameters.at(i) : nullptr;
        // This also covers an output that has no value yet: it still needs its place in the list.
        if (p.value.isNull() || !p.value.isValid()) {
            values->append(typedNull(p.type));
            continue;
        }
        bool ok = true;
        switch (p.type) {
        case DataType::Integer:
        case DataType::SmallInt:
        case DataType::TinyInt: {
            const qlonglong v = p.value.toLongLong(&ok);
            // The caller's type and the declared one must both hold the value: 300 sent as Integer
            // to a TinyInt parameter is refused here rather than cut short by the cast below.
            if (!ok || !fitsInteger(v, p.type) || (declared && !fitsInteger(v, declared->type)))
                return refuse(p, QStringLiteral("the value %1 does not fit the parameter's type.").arg(p.value.toString()));
            values->append(static_cast<int>(v));
            break;
        }
        case DataType::Boolean:
            // Both conversions are tried because they accept different input: the text "true" is 0
            // as a number but true as a bool, and so binds 1.
            values->append(p.value.toLongLong() != 0 || p.value.toBool() ? 1 : 0);
            break;
        case DataType::Currency: {
            const qlonglong raw = p.value.toLongLong(&ok);
            if (!ok)
                return refuse(p, QStringLiteral("not an amount."));
            values->append(raw);
            break;
        }
        case DataType::Double:
        case DataType::Single: {
            const double v = p.value.toDouble(&ok);
            if (!ok)
                return refuse(p, QStringLiteral("not a number."));
            values->append(v);
            break;
        }
        case DataType::DateTime: {
            // A plain date stays one until binding, where SQLite needs no clock at all.
            if (p.value.typeId() == QMetaType::QDate) {
                // A null was dealt with above; a QDate that holds no real day is refused instead
                // of being stored as null.
                if (!p.value.toDate().isValid())
                    return refuse(p, QStringLiteral("not a date."));
                values->append(p.value);
                break;
            }
            // Bound by the date and time it shows: a local value in the hour a time-zone change
            // skips is invalid as a moment, yet a date all the same.
            const dialect::ClockTime clock = dialect::readClockTime(p.value);
            if (!clock.date.isValid() || !clock.time.isValid())
                return refuse(p, QStringLiteral("not a date."));
            // A QDateTime goes on untouched, and anything else readable as a date and time is
            // rebuilt from its parts.
            values->append(p.value.typeId() == QMetaType::QDateTime ? p.value : QVariant(QDateTime(clock.date, clock.time)));
            break;
        }
        case DataType::VarChar:
        case DataType::Text: {
            const QString text = p.value.toString();
            // If the caller allows 50 characters and the procedure declares 20, the limit is 20. A
            // declaration that is not VarChar adds no limit.
            const int size = declared && declared->type == DataType::VarChar ? narrowerSize(p.size, declared->size) : p.size;
            // An output's value is what the last run gave it, not the caller's input.
            const QString why = p.direction == Direction::Input ? textRefusal(text, size) : QString();
            if (!why.isEmpty())
                return refuse(p, why);
            values->append(text);
            break;
        }
        }
    }
    return true;
}

bool Command::execute(Recordset *rows, int *rowsAffected)
{
    if (m_isProcedure)
        return runProcedure(rows, rowsAffected);
    // Values are checked here without a declaration to compare with, so only the caller's own
    // types and sizes apply.
    QVariantList values;
    if (!bindValues(&values))
        return false;
    // SQL text has nowhere to put an output: only inputs fill its placeholders.
    QVariantList inputs;
    for (int i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters.at(i).direction == Direction::Input)
            inputs.append(values.at(i));
    }
    return m_connection.d_ptr()->runText(m_text, inputs, rows, rowsAffected);
}

// Finds or compiles the procedure, binds the values, then runs the steps in order over one shared
// list. An early return leaves the transaction and the hold without their commit.
bool Command::runProcedure(Recordset *rows, int *rowsAffected)
{
    const std::shared_ptr<ConnectionPrivate> d = m_connection.d_ptr();
    // Reset before anything can fail, so an earlier run's answer does not linger.
    m_moreRows = false;
    // One row past the limit tells whether any were left unread.
    const int readLimit = m_rowLimit > 0 ? m_rowLimit + 1 : 0;
    // The limits are written into the compiled SQL, so each combination needs its own entry. A
    // limit of 50 with an offset of 100 adds "#first51#after100" to the name.
    QString key = m_procedureKey;
    if (readLimit > 0)
        key += QStringLiteral("#first") + QString::number(readLimit);
    if (m_rowOffset > 0)
        key += QStringLiteral("#after") + QString::number(m_rowOffset);
    std::shared_ptr<CompiledProcedure> compiled = d->procedures.value(key);
    if (!compiled) {
        QString why;
        const auto procedure = Procedure::find(m_text, &why);
        if (!procedure) {
            d->fail(ErrorsInCommand, why, QStringLiteral("42000"), MissingProcedureNative);
            return false;
        }
        compiled = compile(procedure, d->backend, readLimit, m_rowOffset);
        d->procedures.insert(key, compiled);
    }
    const Procedure &procedure = *compiled->procedure;
    // Parameters are matched by position, not by name, so the count must be exact before
    // bindValues uses the declarations.
    if (m_parameters.size() != procedure.parameters.size()) {
        d->fail(ParameterMismatch, QStringLiteral("Procedure or function '%1' expects %2 parameters, %3 were given.")
                                       .arg(procedure.name).arg(procedure.parameters.size()).arg(m_parameters.size()),
                QStringLiteral("07002"), 8144);
        return false;
    }
    QVariantList values;
    if (!bindValues(&values, &procedure))
        return false;

    // Taken before the transaction begins and committed after it, so the hold spans all the work
    // of the steps.
    SharedHold hold(m_connection, procedure.sharedLock);
    if (!hold.isActive())
        return false;
    // One statement outside any transaction is whole on its own; several are run as one, and
    // inside a caller's transaction a failure must still doom it.
    std::optional<Transaction> transaction;
    // The settings last only as long as a transaction, so a report read on PostgreSQL gets one
    // even for a single step.
    const bool reportSettings = m_reportRead && d->backend == Backend::PostgreSQL;
    if (compiled->steps.size() > 1 || m_connection.transactionLevel() > 0 || reportSettings) {
        transaction.emplace(m_connection);
        if (!transaction->isActive())
            return false;
    }
    // Local to the transaction: they end with it. A sort of a whole company's documents needs
    // more than the server's default of a few megabytes to stay off the disk.
    if (reportSettings
        && !d->runText(reportReadSettings(), {}, nullptr, nullptr))
        return false;
    int total = 0;
    Recordset stepRows;
    for (CompiledProcedure::Step &step : compiled->steps) {
        // The guard is read from the current values, so an earlier step can decide whether this
        // one runs. Spaces alone count as blank.
        if (step.onlyWhenBlank >= 0 && !values.at(step.onlyWhenBlank).toString().trimmed().isEmpty()) {
            // A skipped assignment yields null instead of leaving what the caller passed in, and a
            // skipped result yields an empty recordset instead of old rows.
            if (step.assigns >= 0)
                values[step.assigns] = typedNull(procedure.parameters.at(step.assigns).type);
            else if (step.isResult && rows)
                *rows = Recordset();
            continue;
        }
        int count = 0;
        // Rows are requested only when something will use them; a result the caller did not ask
        // for is still run, but not collected.
        const bool wantRows = step.assigns >= 0 || (step.isResult && rows);
        if (wantRows)
            stepRows = Recordset();
        if (!d->run(step.statement, values, step.parameters, wantRows ? &stepRows : nullptr, &count,
                    step.identityTo >= 0))
            return false;
        total += count;
        if (step.identityTo >= 0) {
            // Stored in the shared list at once, so that following steps can refer to the new row,
            // for example as the parent of its lines.
            const QVariant key = insertedKey(step.statement, d->backend);
            values[step.identityTo] = key.isNull() ? typedNull(procedure.parameters.at(step.identityTo).type) : key;
            // On PostgreSQL the insert answers with its key as a query does, so the stored row is
            // added to the total here.
            total += d->backend == Backend::PostgreSQL && !key.isNull() ? 1 : 0;
        } else if (step.assigns >= 0) {
            // Only the first field of the first row is taken, and no row at all gives null.
            stepRows.moveFirst();
            values[step.assigns] = stepRows.eof() ? typedNull(procedure.parameters.at(step.assigns).type)
                                                  : stepRows.field(0).value();
        } else if (step.isResult && rows) {
            // Skipped rows must go before the limit is checked. With an offset of 100 and a limit
            // of 50, a full read of 180 rows leaves 80, which are cut to 50 with m_moreRows set.
            if (step.skipRead > 0)
                stepRows.dropFirst(step.skipRead);
            if (m_rowLimit > 0 && stepRows.recordCount() > m_rowLimit) {
                stepRows.truncate(m_rowLimit);
                m_moreRows = true;
            }
            *rows = std::move(stepRows);
        }
    }
    // The transaction is committed before the hold, and both before the outputs are copied, so a
    // failed commit leaves the caller's parameters unchanged.
    if (transaction && !transaction->commit())
        return false;
    if (!hold.commit())
        return false;
    // Values and parameters share their order, so the index serves both. Inputs keep what the
    // caller gave, even if a step assigned to their place.
    for (int i = 0; i < m_parameters.size(); ++i) {
        if (m_parameters.at(i).direction == Direction::Output)
            m_parameters[i].value = values.at(i);
    }
    // A procedure without a result statement empties the caller's recordset, so rows from an
    // earlier call are not taken for its answer.
    if (rows && procedure.resultStatement < 0)
        *rows = Recordset();
    // The sum over all the steps that ran, not the count of the last one.
    if (rowsAffected)
        *rowsAffected = total;
    return true;
}

}
