#pragma once

#include "platform/data/DataSource.h"
#include "tests/support/TestDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QVector>
#include <algorithm>
#include <cstdio>

// What the benchmark programs share: a fresh SQLite company reached a second way, bare, to
// fill it fast and to time the plain reads beside the screens, and the median of the rounds.
namespace bench {

// Opens the fixture's SQLite file under a connection of its own; false (said on stderr) when
// the fixture or the file cannot be opened.
inline bool openBare(const TestDatabase &fixture, const QString &name, QSqlDatabase *bare)
{
    if (!fixture.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(fixture.problem()));
        return false;
    }
    const auto source = data::findDataSource(fixture.dsn());
    *bare = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    bare->setDatabaseName(source->attribute(QStringLiteral("Database")));
    if (!bare->open()) {
        std::fprintf(stderr, "could not open the company: %s\n", qPrintable(bare->lastError().text()));
        return false;
    }
    return true;
}

inline double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

}
