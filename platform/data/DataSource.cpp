#include "platform/data/DataSource.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <sqlext.h>

namespace data {

static_assert(DataSourceNameLength == SQL_MAX_DSN_LENGTH, "the driver manager's data source names");

namespace {

using Sections = QList<QPair<QString, QHash<QString, QString>>>;

Sections readIni(const QString &path)
{
    Sections sections;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return sections;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sections.append({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0 || sections.isEmpty())
            continue;
        sections.last().second.insert(line.left(eq).trimmed().toLower(), line.mid(eq + 1).trimmed());
    }
    return sections;
}

QString systemFolder()
{
    const QString folder = qEnvironmentVariable("ODBCSYSINI");
    return folder.isEmpty() ? QStringLiteral("/etc") : folder;
}

QString userFile()
{
    const QString file = qEnvironmentVariable("ODBCINI");
    return file.isEmpty() ? QDir::homePath() + QStringLiteral("/.odbc.ini") : file;
}

QStringList dsnFiles()
{
    return {userFile(), systemFolder() + QStringLiteral("/odbc.ini")};
}

Backend backendOf(const QString &driver, const QString &driverFile)
{
    const QString both = (driver + QLatin1Char(' ') + driverFile).toLower();
    if (both.contains(QLatin1String("sqlite")))
        return Backend::SQLite;
    if (both.contains(QLatin1String("postgres")) || both.contains(QLatin1String("psqlodbc")))
        return Backend::PostgreSQL;
    return Backend::Odbc;
}

}

std::optional<ConnectionRequest> parseConnectionString(const QString &text, QString *why)
{
    ConnectionRequest request;
    bool haveDsn = false;
    int pos = 0;
    while (pos < text.size()) {
        int end = text.indexOf(QLatin1Char(';'), pos);
        const int eq = text.indexOf(QLatin1Char('='), pos);
        if (eq < 0 || (end >= 0 && eq > end)) {
            // A trailing ";" or blank part is harmless; anything else is not ours.
            const QString part = text.mid(pos, end < 0 ? -1 : end - pos).trimmed();
            if (!part.isEmpty()) {
                *why = QStringLiteral("The connection string holds an unknown part.");
                return std::nullopt;
            }
            pos = end < 0 ? text.size() : end + 1;
            continue;
        }
        const QString key = text.mid(pos, eq - pos).trimmed().toUpper();
        if (key == QLatin1String("PWD"))
            end = -1;
        const QString value = text.mid(eq + 1, end < 0 ? -1 : end - eq - 1);
        if (key == QLatin1String("DSN")) {
            request.dsn = value;
            haveDsn = true;
        } else if (key == QLatin1String("UID")) {
            request.user = value;
        } else if (key == QLatin1String("PWD")) {
            request.password = value;
        } else {
            *why = QStringLiteral("The connection string holds the unknown key \"%1\".").arg(key);
            return std::nullopt;
        }
        pos = end < 0 ? text.size() : end + 1;
    }
    if (!haveDsn || request.dsn.trimmed().isEmpty()) {
        *why = QStringLiteral("The connection string names no data source.");
        return std::nullopt;
    }
    for (QChar bad : {QLatin1Char(';'), QLatin1Char('{'), QLatin1Char('}')}) {
        if (request.dsn.contains(bad)) {
            *why = QStringLiteral("The data source name may not contain \"%1\".").arg(bad);
            return std::nullopt;
        }
    }
    return request;
}

namespace {

bool isListSection(const QString &section)
{
    return section.compare(QLatin1String("ODBC Data Sources"), Qt::CaseInsensitive) == 0
        || section.compare(QLatin1String("ODBC"), Qt::CaseInsensitive) == 0;
}

DataSource describe(const QString &section, const QHash<QString, QString> &values)
{
    DataSource source;
    source.name = section;
    source.attributes = values;
    source.driver = values.value(QStringLiteral("driver"));
    source.driverFile = source.driver;
    for (const auto &[driverName, driverValues] : readIni(systemFolder() + QStringLiteral("/odbcinst.ini"))) {
        if (driverName.compare(source.driver, Qt::CaseInsensitive) == 0)
            source.driverFile = driverValues.value(QStringLiteral("driver"));
    }
    source.backend = backendOf(source.driver, source.driverFile);
    return source;
}

}

std::optional<DataSource> findDataSource(const QString &name)
{
    const QString wanted = name.trimmed();
    for (const QString &file : dsnFiles()) {
        for (const auto &[section, values] : readIni(file)) {
            if (section.compare(wanted, Qt::CaseInsensitive) == 0 && !isListSection(section))
                return describe(section, values);
        }
    }
    return std::nullopt;
}

QList<DataSource> systemDataSources()
{
    QList<DataSource> sources;
    for (const auto &[section, values] : readIni(dsnFiles().last())) {
        if (!isListSection(section))
            sources.append(describe(section, values));
    }
    return sources;
}

QStringList dataSourceNames()
{
    QStringList names;
    for (const QString &file : dsnFiles()) {
        for (const auto &section : readIni(file)) {
            if (!isListSection(section.first) && !names.contains(section.first, Qt::CaseInsensitive))
                names.append(section.first);
        }
    }
    return names;
}

}
