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

// Version number → resource path, from the file names' leading digits.
std::map<int, QString> migrations(const QString &folder)
{
    std::map<int, QString> found;
    const QDir dir(folder);
    for (const QString &file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        bool ok = false;
        const int version = file.section(QLatin1Char('_'), 0, 0).toInt(&ok);
        if (ok && version > 0)
            found.emplace(version, dir.filePath(file));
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

bool applyOne(ConnectionPrivate &c, int version, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        c.fail(ErrorsInCommand, QStringLiteral("The schema step %1 cannot be read.").arg(path));
        return false;
    }
    const QStringList statements = dialect::splitStatements(QString::fromUtf8(file.readAll()));
    if (!c.begin())
        return false;
    for (const QString &statement : statements) {
        if (!exec(c, statement)) {
            const Errors kept = c.errors;
            c.rollback();
            c.errors = kept;
            c.errors.add({QStringLiteral("The schema step %1 failed and was not applied.").arg(QFileInfo(path).fileName()),
                          c.source(), ErrorsInCommand, QString(), 0});
            return false;
        }
    }
    // The key on [Version] makes a second workstation upgrading at the same time fail
    // here and roll back instead of applying a step twice.
    PreparedStatement record;
    record.sql = dialect::translate(
        QStringLiteral("INSERT INTO [SchemaVersion] ([Version], [Name], [Applied]) VALUES (?, ?, ?)"), c.backend);
    if (!c.run(record, {version, QFileInfo(path).fileName(), QDateTime::currentDateTime()}, nullptr, nullptr)) {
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
    for (const auto &[number, path] : migrations(folder)) {
        if (number <= version)
            continue;
        if (!applyOne(c, number, path)) {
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
