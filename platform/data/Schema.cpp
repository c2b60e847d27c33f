#include "platform/data/Schema.h"

#include "platform/data/ConnectionPrivate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <map>

namespace data {

namespace {

QString backendName(Backend backend)
{
    switch (backend) {
    case Backend::SQLite:
        return QStringLiteral("sqlite");
    case Backend::PostgreSQL:
        return QStringLiteral("postgresql");
    case Backend::Odbc:
        break;
    }
    return QStringLiteral("odbc");
}

const QStringList &backendTags()
{
    static const QStringList tags = {backendName(Backend::SQLite), backendName(Backend::PostgreSQL),
                                     backendName(Backend::Odbc)};
    return tags;
}

// A step's files: "NNNN_<what>.sql" for every backend, and "NNNN_<what>.<backend>.sql" for
// what one backend must be told in its own words (a trigger, say). Both run, the common file
// first, in one transaction.
struct Step
{
    QStringList paths;
    bool ownWords = false;  // some backend has a file of its own
    bool mineToo = false;   // this one among them
};

std::map<int, Step> migrations(const QString &folder, Backend backend)
{
    std::map<int, Step> found;
    const QDir dir(folder);
    for (const QString &file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        bool ok = false;
        const int version = file.section(QLatin1Char('_'), 0, 0).toInt(&ok);
        if (!ok || version <= 0)
            continue;
        const QString tag = file.section(QLatin1Char('.'), -2, -2).toLower();
        Step &step = found[version];
        if (!backendTags().contains(tag)) {
            step.paths.prepend(dir.filePath(file));
            continue;
        }
        step.ownWords = true;
        if (tag == backendName(backend)) {
            step.paths.append(dir.filePath(file));
            step.mineToo = true;
        }
    }
    return found;
}

bool exec(ConnectionPrivate &c, const QString &statement)
{
    QSqlQuery query(c.db);
    if (!query.exec(dialect::translate(statement, c.backend))) {
        c.failFrom(query.lastError(), &query);
        return false;
    }
    return true;
}

int currentVersion(ConnectionPrivate &c, bool *ok)
{
    QSqlQuery query(c.db);
    *ok = query.exec(dialect::translate(QStringLiteral("SELECT MAX([Version]) FROM [SchemaVersion]"), c.backend));
    if (!*ok) {
        c.failFrom(query.lastError(), &query);
        return 0;
    }
    return query.next() ? query.value(0).toInt() : 0;
}

bool applyOne(ConnectionPrivate &c, int version, const Step &step)
{
    const QString name = QFileInfo(step.paths.value(0)).fileName();
    if (step.ownWords && !step.mineToo) {
        // A step that other backends take in their own words would be skipped here in silence.
        c.fail(ErrorsInCommand, QStringLiteral("The schema step %1 has no form for this database.").arg(name));
        return false;
    }
    QStringList statements;
    for (const QString &path : step.paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            c.fail(ErrorsInCommand, QStringLiteral("The schema step %1 cannot be read.").arg(path));
            return false;
        }
        statements += dialect::splitStatements(QString::fromUtf8(file.readAll()));
    }
    if (!c.begin())
        return false;
    for (const QString &statement : statements) {
        if (!exec(c, statement)) {
            const Errors kept = c.errors;
            c.rollback();
            c.errors = kept;
            c.errors.add({QStringLiteral("The schema step %1 failed and was not applied.").arg(name),
                          c.source(), ErrorsInCommand, QString(), 0});
            return false;
        }
    }
    // The key on [Version] makes a second workstation upgrading at the same time fail
    // here and roll back instead of applying a step twice.
    PreparedStatement record;
    record.sql = dialect::translate(
        QStringLiteral("INSERT INTO [SchemaVersion] ([Version], [Name], [Applied]) VALUES (?, ?, ?)"), c.backend);
    if (!c.run(record, {version, name, QDateTime::currentDateTime()}, nullptr, nullptr)) {
        c.rollback();
        return false;
    }
    return c.commit();
}

}

bool applySchema(ConnectionPrivate &c, const QString &folder)
{
    if (!exec(c, QStringLiteral("CREATE TABLE IF NOT EXISTS [SchemaVersion] ([Version] INTEGER NOT NULL PRIMARY KEY, "
                                "[Name] VARCHAR(100), [Applied] TIMESTAMP)")))
        return false;
    bool ok = false;
    int version = currentVersion(c, &ok);
    if (!ok)
        return false;
    for (const auto &[number, step] : migrations(folder, c.backend)) {
        if (number <= version)
            continue;
        if (!applyOne(c, number, step)) {
            // Another workstation may have applied it meanwhile; then carry on.
            const Errors kept = c.errors;
            version = currentVersion(c, &ok);
            if (!ok || version < number) {
                c.errors = kept;
                return false;
            }
            c.errors.clear();
            continue;
        }
        version = number;
    }
    c.schemaVersion = version;
    return true;
}

}
