/*
 * Finds the declared lengths of text columns by scanning the embedded SQL schema scripts with
 * regular expressions. The first lookup reads all the scripts into one hash, and later lookups
 * only consult that hash. The scan goes line by line and remembers which table the current
 * statement concerns.
 */
#include "platform/data/ColumnLengths.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace data {

namespace {

// Lower case on both storing and lookup makes names match whatever their case.
QString key(const QString &table, const QString &column)
{
    return table.toLower() + QLatin1Char('.') + column.toLower();
}

QHash<QString, int> readLengths()
{
    QHash<QString, int> lengths;
    static const QRegularExpression createTable(QStringLiteral(R"(CREATE\s+TABLE\s+\[(\w+)\])"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression alterTable(QStringLiteral(R"(ALTER\s+TABLE\s+\[(\w+)\])"),
                                               QRegularExpression::CaseInsensitiveOption);
    // Only a length in digits matches, so a column declared with MAX adds no entry.
    static const QRegularExpression textColumn(QStringLiteral(R"(\[(\w+)\]\s+(?:N?VARCHAR|N?CHAR)\s*\(\s*(\d+)\s*\))"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QDir folder(QStringLiteral(":/database/schema"));
    // The steps in the order they run: names start with their number.
    for (const QString &name : folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QString table;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (QString line : lines) {
            // Cut before matching, so a declaration that is commented out does not count.
            const int comment = line.indexOf(QStringLiteral("--"));
            if (comment >= 0)
                line.truncate(comment);
            if (const auto m = createTable.match(line); m.hasMatch())
                table = m.captured(1);
            else if (const auto a = alterTable.match(line); a.hasMatch())
                table = a.captured(1);
            if (table.isEmpty())
                continue;
            // One line may declare several columns. ALTER TABLE [Property] ADD [Notes]
            // NVARCHAR(500); stores 500 under "property.notes".
            auto columns = textColumn.globalMatch(line);
            while (columns.hasNext()) {
                const auto c = columns.next();
                lengths.insert(key(table, c.captured(1)), c.captured(2).toInt());
            }
            // Cleared only after the line's columns are read, since the last one may share its
            // line with the semicolon.
            if (line.contains(QLatin1Char(';')))
                table.clear();
        }
    }
    return lengths;
}

}

int columnLength(const QString &table, const QString &column)
{
    static const QHash<QString, int> lengths = readLengths();
    return lengths.value(key(table, column), 0);
}

}
