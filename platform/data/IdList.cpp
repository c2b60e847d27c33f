/*
 * Turns comma-separated text into ids, then into a parenthesised "?" list and the values to bind
 * to it, one per placeholder in the same order.
 */
#include "platform/data/IdList.h"

#include <QStringList>

namespace data {

std::optional<QList<qint32>> parseIdList(const QString &text)
{
    QList<qint32> ids;
    const QStringList entries = text.split(QLatin1Char(','));
    for (const QString &entry : entries) {
        const QString trimmed = entry.trimmed();
        // Blank entries are skipped, so "4,,7," gives 4 and 7, and empty text an empty list, not a
        // failure.
        if (trimmed.isEmpty())
            continue;
        bool ok = false;
        const qint32 id = trimmed.toInt(&ok);
        // One entry that is no 32-bit number rejects the whole list.
        if (!ok)
            return std::nullopt;
        ids.append(id);
    }
    return ids;
}

QString placeholderList(int count)
{
    // "IN ()" is a syntax error on some servers; "IN (NULL)" parses and matches no row, but
    // neither does "NOT IN (NULL)".
    if (count <= 0)
        return QStringLiteral("(NULL)");
    QString list;
    // Exact length: 3 gives "(?,?,?)", 7 characters.
    list.reserve(2 * count + 1);
    list += QLatin1Char('(');
    for (int i = 0; i < count; ++i)
        list += i == 0 ? QLatin1String("?") : QLatin1String(",?");
    list += QLatin1Char(')');
    return list;
}

QVariantList idValues(const QList<qint32> &ids)
{
    QVariantList values;
    values.reserve(ids.size());
    for (qint32 id : ids)
        values.append(id);
    return values;
}

}
