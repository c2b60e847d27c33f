/*
 * Converts the wait-list criteria between their stored text and ticked list entries, reads a typed
 * floor and fetches the properties to choose from. tickStored ends in criteriaList, so the text it
 * returns has the same form as the text built from the user's ticks.
 */
#include "program/applicants/WaitListRules.h"

#include "platform/data/Connection.h"
#include "platform/data/IdList.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace applicants {

QString criteriaList(const QVector<ListEntry> &entries)
{
    QStringList ids;
    for (const ListEntry &e : entries)
        if (e.ticked && e.id != 0)
            ids << QString::number(e.id);
    return ids.isEmpty() ? QStringLiteral("0") : ids.join(QLatin1Char(','));
}

void applyListClick(QVector<ListEntry> &entries, int clicked)
{
    // An entry just unticked excludes nothing, hence the early return; only a tick clears others.
    if (clicked < 0 || clicked >= entries.size() || !entries[clicked].ticked)
        return;
    const bool all = entries[clicked].id == 0;
    for (int i = 0; i < entries.size(); ++i)
        if (i != clicked && (all || entries[i].id == 0))
            entries[i].ticked = false;
}

QString tickStored(QVector<ListEntry> &entries, const QString &stored)
{
    if (stored.trimmed() == QLatin1String("0") || stored.trimmed().isEmpty()) {
        for (ListEntry &e : entries)
            e.ticked = e.id == 0;
        return QStringLiteral("0");
    }
    // Text that is no number becomes 0 and matches no entry below: "5,x,9" ticks 5 and 9. Earlier
    // ticks are not cleared on this path and would end up in the result, so entries should arrive
    // unticked.
    QList<qint32> ids;
    for (const QString &part : stored.split(QLatin1Char(',')))
        ids << part.trimmed().toInt();
    for (ListEntry &e : entries)
        if (e.id != 0 && ids.contains(e.id))
            e.ticked = true;
    return criteriaList(entries);
}

std::optional<qint32> parseFloor(const QString &text)
{
    // Text after the number is ignored: "3rd" gives 3.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?[0-9]*\\.?[0-9]+)"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return 0;
    // Rounding comes before the range check: 2.5 gives 2, 3.5 gives 4, and 255.5 becomes 256 and
    // is refused.
    const double value = std::nearbyint(m.captured(1).toDouble());
    if (value < 0 || value > MaxFloor)
        return std::nullopt;
    return static_cast<qint32>(value);
}

bool readWaitProperties(data::Connection &connection, const QList<qint32> &municipalities,
                        QVector<std::pair<qint32, QString>> *properties)
{
    properties->clear();
    QString sql = QStringLiteral("SELECT [ID],[Name] FROM [Property]");
    // Without municipalities there is neither a condition nor a value to bind.
    if (!municipalities.isEmpty())
        sql += QStringLiteral(" WHERE ([Municipality_ID] IN %1)").arg(data::placeholderList(static_cast<int>(municipalities.size())));
    bool ok = false;
    data::Recordset rows = connection.query(sql + QStringLiteral(" ORDER BY [Name] COLLATE NOCASE, [Name] COLLATE BINARY, [ID];"), data::idValues(municipalities), &ok);
    if (!ok)
        return false;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        properties->append({rows[QStringLiteral("ID")].toInt(), rows[QStringLiteral("Name")].toText()});
    return true;
}

}
