#include "platform/data/ConnectionPrivate.h"

#include "platform/data/BlockRead.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QVarLengthArray>
#include <sql.h>
#include <sqlext.h>

namespace data {

namespace {

// The ODBC diagnostics of a failed statement: SQL state and native code, which
// Qt's error object does not carry.
bool odbcDiagnostics(const QSqlQuery &query, QString *sqlState, qint32 *native)
{
    return data::odbcDiagnostics(odbcStatement(query), sqlState, native, nullptr);
}

// True when the driver says the server connection is gone (psqlODBC reports a
// killed session only as a general error).
bool odbcConnectionDead(const QSqlDatabase &db)
{
    if (!db.driver())
        return false;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || handle.typeId() != QMetaType::VoidStar)
        return false;
    SQLHANDLE connection = *static_cast<SQLHANDLE const *>(handle.constData());
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (!connection || !SQL_SUCCEEDED(SQLGetConnectAttr(connection, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)))
        return false;
    return dead == SQL_CD_TRUE;
}

}

ConnectionPrivate::~ConnectionPrivate()
{
    forgetPrepared();
    if (db.isValid())
        db.close();
    db = QSqlDatabase();
    if (!qtName.isEmpty())
        QSqlDatabase::removeDatabase(qtName);
}

QString ConnectionPrivate::source() const
{
    switch (backend) {
    case Backend::SQLite:
        return QStringLiteral("Tenmora data layer (SQLite)");
    case Backend::PostgreSQL:
        return QStringLiteral("Tenmora data layer (PostgreSQL over ODBC)");
    case Backend::Odbc:
        break;
    }
    return QStringLiteral("Tenmora data layer (ODBC)");
}

void ConnectionPrivate::fail(qint32 number, const QString &description, const QString &sqlState, qint32 nativeError)
{
    errors.clear();
    errors.add({description, source(), number, sqlState, nativeError});
}

void ConnectionPrivate::failFrom(const QSqlError &error, const QSqlQuery *query)
{
    QString description = error.databaseText().trimmed();
    if (description.isEmpty())
        description = error.driverText().trimmed();
    qint32 native = error.nativeErrorCode().toInt();
    QString state;
    qint32 number = ErrorsInCommand;
    if (backend == Backend::SQLite) {
        // SQLite's primary code is the low byte of the extended code; 19 is a constraint.
        if ((native & 0xff) == 19 || description.contains(QLatin1String("constraint failed"), Qt::CaseInsensitive)) {
            number = IntegrityViolation;
            state = QStringLiteral("23000");
        } else if ((native & 0xff) == 14 || (native & 0xff) == 26) {
            // The file cannot be opened or is no database: as good as no server.
            number = GenericFailure;
            state = QStringLiteral("08001");
        } else {
            state = QStringLiteral("HY000");
        }
    } else {
        if (query)
            odbcDiagnostics(*query, &state, &native);
        if (state.startsWith(QLatin1String("23"))) {
            number = IntegrityViolation;
        } else if (state.startsWith(QLatin1String("08")) || !db.isOpen() || odbcConnectionDead(db)) {
            number = GenericFailure; // the server went away
            state = QStringLiteral("08S01");
        }
        // Qt's SQLite driver files every failed step as a connection error, so only
        // the ODBC road can trust that mark.
        if (error.type() == QSqlError::ConnectionError && !state.startsWith(QLatin1String("23"))) {
            number = GenericFailure;
            if (state.isEmpty())
                state = QStringLiteral("08001");
        }
    }
    fail(number, description, state, native);
}

namespace {

// The shape of the result's columns as the driver described them; a result described as the
// last one was takes its kept shape.
std::shared_ptr<const RecordShape> shapeOf(const QSqlQuery &query, KnownColumns *known)
{
    QSqlRecord record = query.record();
    // A column's type can follow the first row's value, so a kept shape is checked, not trusted.
    if (known && known->shape && known->record == record)
        return known->shape;
    QStringList names;
    QList<QMetaType> types;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        names.append(field.name());
        types.append(field.metaType());
    }
    auto shape = std::make_shared<const RecordShape>(std::move(names), std::move(types));
    if (known)
        *known = {std::move(record), shape};
    return shape;
}

// A query may be run a second time, unless it is a WITH that names a write.
bool mayRunAgain(const PreparedStatement &statement)
{
    static const QRegularExpression writingWith(QStringLiteral("^\\s*WITH\\b.*\\b(INSERT|UPDATE|DELETE|MERGE)\\b"),
                                                QRegularExpression::CaseInsensitiveOption
                                                    | QRegularExpression::DotMatchesEverythingOption);
    return statement.isQuery && !writingWith.match(statement.sql).hasMatch();
}

}

bool readRows(QSqlQuery &query, Recordset *rows, QString *why, KnownColumns *known)
{
    std::shared_ptr<const RecordShape> shape = shapeOf(query, known);
    const int width = shape->count();
    // Exact numbers arrive as text (see the precision policy at open); only their columns are
    // looked at twice.
    QVarLengthArray<bool, 32> exact(width);
    for (int i = 0; i < width; ++i)
        exact[i] = shape->type(i).id() == QMetaType::Double;
    QList<QList<QVariant>> read;
    while (query.next()) {
        QList<QVariant> row;
        row.reserve(width);
        for (int i = 0; i < width; ++i) {
            QVariant value = query.value(i);
            if (exact[i] && value.typeId() == QMetaType::QString
                && !exactNumber(value.toString(), shape->names().at(i), &value, why))
                return false;
            row.append(std::move(value));
        }
        read.append(std::move(row));
    }
    *rows = Recordset(std::move(shape), std::move(read));
    return true;
}

BlockRead readRowsInBlocks(QSqlQuery &query, Recordset *rows, QString *why, KnownColumns *known)
{
    std::shared_ptr<const RecordShape> shape = shapeOf(query, known);
    QList<QList<QVariant>> read;
    const BlockRead outcome = readInBlocks(query, *shape, &read, why);
    if (outcome == BlockRead::Read)
        *rows = Recordset(std::move(shape), std::move(read));
    return outcome;
}

QString textRefusal(const QString &text, int size)
{
    if (size > 0 && text.size() > size)
        return QStringLiteral("the text is %1 characters long; the parameter holds at most %2.").arg(text.size()).arg(size);
    if (text.contains(QChar(0)))
        return QStringLiteral("the text holds a NUL character.");
    return QString();
}

namespace {

// True when the value b binds exactly as a did. Only whole numbers, text and calendar dates
// are compared: a date and time or a floating value can compare equal and still bind
// differently.
bool sameBinding(const QVariant &a, const QVariant &b)
{
    if (a.typeId() != b.typeId() || a.isNull() != b.isNull())
        return false;
    // The values are read in place: a variant's own comparison goes the long way round, and
    // this runs for every value of every statement.
    switch (a.typeId()) {
    case QMetaType::Int:
        return *static_cast<const int *>(a.constData()) == *static_cast<const int *>(b.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(a.constData()) == *static_cast<const qlonglong *>(b.constData());
    case QMetaType::QString: {
        // A null text binds Null, an empty one binds ''; they compare equal as strings.
        const QString &x = *static_cast<const QString *>(a.constData());
        const QString &y = *static_cast<const QString *>(b.constData());
        return x.isNull() == y.isNull() && x == y;
    }
    case QMetaType::QDate:
        return *static_cast<const QDate *>(a.constData()) == *static_cast<const QDate *>(b.constData());
    default:
        return false;
    }
}

// True when the prepared query takes each of names as the placeholder at its place: a value
// bound to the i-th name is the i-th value it sends.
bool bindsByName(QSqlQuery &query, const QStringList &names)
{
    for (int i = 0; i < names.size(); ++i)
        query.bindValue(names.at(i), i);
    const QVariantList values = query.boundValues();
    if (values.size() != names.size())
        return false;
    for (int i = 0; i < names.size(); ++i) {
        if (values.at(i).typeId() != QMetaType::Int || values.at(i).toInt() != i)
            return false;
    }
    return true;
}

}

template <typename Pick>
bool ConnectionPrivate::runPicked(PreparedStatement &statement, qsizetype count, Pick pick, Recordset *rows,
                                  int *affected, bool keepOpen)
{
    if (!open) {
        fail(GenericFailure, QStringLiteral("The connection is closed."), QStringLiteral("08003"));
        return false;
    }
    if (!statement.query) {
        auto prepared = std::make_unique<QSqlQuery>(db);
        prepared->setForwardOnly(true);
        // SQLite's driver takes names as they stand; a query whose names it reads otherwise is
        // prepared again with its values bound by position.
        QStringList names;
        const QString named = backend == Backend::SQLite ? dialect::namedPlaceholders(statement.sql, &names) : QString();
        if (names.isEmpty() || !prepared->prepare(named) || !bindsByName(*prepared, names)) {
            names.clear();
            if (!prepared->prepare(statement.sql)) {
                failFrom(prepared->lastError(), prepared.get());
                return false;
            }
        }
        statement.query = std::move(prepared);
        statement.names = std::move(names);
        statement.mayRunAgain = mayRunAgain(statement);
    }
    QSqlQuery &query = *statement.query;
    for (int i = 0; i < count; ++i) {
        const QVariant &value = pick(i);
        // A value given again as it was last time is bound already.
        if (i < statement.bound.size() && sameBinding(statement.bound.at(i), value))
            continue;
        if (value.typeId() == QMetaType::QString) {
            const QString why = textRefusal(value.toString(), 0);
            if (!why.isEmpty()) {
                fail(InvalidArgument, QStringLiteral("Parameter %1: %2").arg(i + 1).arg(why));
                return false;
            }
        }
        const QVariant binding = dialect::bindValue(value, backend);
        if (statement.names.isEmpty())
            query.bindValue(i, binding);
        else
            query.bindValue(statement.names.at(i), binding);
        if (i >= statement.bound.size())
            statement.bound.resize(i + 1);
        statement.bound[i] = value;
    }
    const auto execute = [&] {
        if (query.exec())
            return true;
        failFrom(query.lastError(), &query);
        query.finish();
        // The server has failed the whole transaction with the statement; its commit
        // would keep nothing, so it must not be reported as done.
        if (backend == Backend::PostgreSQL && transactionDepth > 0)
            transactionDoomed = true;
        return false;
    };
    if (!execute())
        return false;
    if (affected)
        *affected = query.isSelect() ? 0 : query.numRowsAffected();
    if (rows && query.isSelect()) {
        QString why;
        // A query's rows come through ODBC a block at a time; a value too long for its buffer
        // has the query run again and read value by value.
        BlockRead blocks = BlockRead::NotSuitable;
        if (backend != Backend::SQLite && !keepOpen && statement.mayRunAgain)
            blocks = readRowsInBlocks(query, rows, &why, &statement.columns);
        if (blocks == BlockRead::Repeat) {
            query.finish();
            if (!execute())
                return false;
        }
        if (blocks == BlockRead::Failed
            || (blocks != BlockRead::Read && !readRows(query, rows, &why, &statement.columns))) {
            query.finish();
            fail(ErrorsInCommand, why, QStringLiteral("22003"));
            return false;
        }
    }
    if (!keepOpen)
        query.finish();
    return true;
}

bool ConnectionPrivate::run(PreparedStatement &statement, const QVariantList &values, Recordset *rows, int *affected,
                            bool keepOpen)
{
    return runPicked(statement, values.size(), [&](int i) -> const QVariant & { return values.at(i); }, rows,
                     affected, keepOpen);
}

bool ConnectionPrivate::run(PreparedStatement &statement, const QVariantList &values, const QList<int> &picks,
                            Recordset *rows, int *affected, bool keepOpen)
{
    return runPicked(statement, picks.size(), [&](int i) -> const QVariant & { return values.at(picks.at(i)); },
                     rows, affected, keepOpen);
}

bool ConnectionPrivate::run(PreparedStatement &statement, const QVariantList &values, qsizetype first, Recordset *rows,
                            int *affected, bool keepOpen)
{
    return runPicked(statement, statement.placeholders,
                     [&](int i) -> const QVariant & { return values.at(first + i); }, rows, affected, keepOpen);
}

QVariant insertedKey(PreparedStatement &statement, Backend backend)
{
    QVariant key;
    if (!statement.query)
        return key;
    if (backend == Backend::SQLite)
        key = statement.query->lastInsertId();
    else if (statement.query->next())
        key = statement.query->value(0);
    statement.query->finish();
    return key;
}

std::shared_ptr<std::vector<PreparedStatement>> ConnectionPrivate::textStatements(const QString &text)
{
    auto found = texts.constFind(text);
    if (found != texts.constEnd())
        return found.value();
    auto list = std::make_shared<std::vector<PreparedStatement>>();
    for (const QString &statement : dialect::splitStatements(text)) {
        PreparedStatement prepared;
        prepared.sql = dialect::translate(statement, backend);
        prepared.placeholders = dialect::placeholderCount(prepared.sql);
        prepared.isQuery = dialect::isQuery(prepared.sql);
        list->push_back(std::move(prepared));
    }
    texts.insert(text, list);
    return list;
}

namespace {

// The two server queries by which the system learns the order of literal dates.
// No backend here has a language setting, so the layer answers: year-month-day.
bool answerDateOrderQuery(const QString &text, Recordset *rows)
{
    const QString asked = text.simplified().remove(QLatin1Char(';')).toLower();
    if (asked == QLatin1String("sp_configure 'default language'")) {
        if (rows)
            *rows = Recordset({QStringLiteral("name"), QStringLiteral("config_value"), QStringLiteral("run_value")}, {},
                              {{QStringLiteral("default language"), 0, 0}});
        return true;
    }
    if (asked == QLatin1String("sp_helplanguage")) {
        if (rows)
            *rows = Recordset({QStringLiteral("langid"), QStringLiteral("dateformat"), QStringLiteral("name")}, {},
                              {{0, dialect::dateOrder(), QStringLiteral("us_english")}});
        return true;
    }
    return false;
}

}

bool ConnectionPrivate::runText(const QString &text, const QVariantList &values, Recordset *rows, int *affected)
{
    if (values.isEmpty() && open && answerDateOrderQuery(text, rows))
        return true;
    auto statements = textStatements(text);
    int wanted = 0;
    for (const PreparedStatement &statement : *statements)
        wanted += statement.placeholders;
    if (wanted != values.size()) {
        fail(ParameterMismatch, QStringLiteral("The command expects %1 parameters, %2 were given.")
                                    .arg(wanted).arg(values.size()));
        return false;
    }
    if (statements->empty()) {
        fail(ErrorsInCommand, QStringLiteral("The command text holds no statement."));
        return false;
    }
    const bool several = statements->size() > 1;
    if (several && !begin())
        return false;
    int total = 0;
    int next = 0;
    for (PreparedStatement &statement : *statements) {
        int count = 0;
        if (!run(statement, values, next, rows, &count)) {
            if (several)
                rollback();
            return false;
        }
        next += statement.placeholders;
        total += count;
    }
    if (several && !commit())
        return false;
    if (affected)
        *affected = total;
    return true;
}

bool ConnectionPrivate::begin(bool writing)
{
    if (!open) {
        fail(GenericFailure, QStringLiteral("The connection is closed."), QStringLiteral("08003"));
        return false;
    }
    if (transactionDepth == 0) {
        if (writing && backend == Backend::SQLite) {
            // A deferred transaction would read first and could then find the lock taken
            // by another workstation that wrote meanwhile; this one waits for it up front.
            QSqlQuery immediate(db);
            if (!immediate.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                failFrom(immediate.lastError(), &immediate);
                return false;
            }
        } else if (!db.transaction()) {
            failFrom(db.lastError(), nullptr);
            return false;
        }
        transactionDoomed = false;
        ++transactionSerial;
    }
    ++transactionDepth;
    return true;
}

bool ConnectionPrivate::commit()
{
    if (transactionDepth <= 0) {
        fail(ErrorsInCommand, QStringLiteral("There is no open transaction to commit."));
        return false;
    }
    if (--transactionDepth > 0)
        return !transactionDoomed;
    if (transactionDoomed) {
        db.rollback();
        transactionDoomed = false;
        fail(ErrorsInCommand, QStringLiteral("The transaction was rolled back because a part of it failed."));
        return false;
    }
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        db.rollback();
        failFrom(error, nullptr);
        return false;
    }
    return true;
}

void ConnectionPrivate::rollback()
{
    if (transactionDepth <= 0)
        return;
    if (--transactionDepth > 0) {
        transactionDoomed = true;
        return;
    }
    transactionDoomed = false;
    db.rollback();
}

void ConnectionPrivate::forgetPrepared()
{
    texts.clear();
    procedures.clear();
}

}
