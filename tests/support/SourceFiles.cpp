/*
 * Finds and reads the project's own source text for tests, starting from a folder named in the
 * environment.
 */
#include "tests/support/SourceFiles.h"

#include <QDirIterator>
#include <QFile>

namespace sourcefiles {

QString root()
{
    return qEnvironmentVariable("TENMORA_SOURCE_DIR");
}

QString readText(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty one give the same result.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList programSources(const QString &root)
{
    QStringList paths;
    for (const char *tree : {"program", "finder", "report", "common", "configure", "setup", "platform"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(tree), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << it.next();
    }
    // QDirIterator promises no order, so sorting makes the list the same on each run.
    paths.sort();
    return paths;
}

}
