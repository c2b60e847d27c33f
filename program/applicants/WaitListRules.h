#pragma once

#include <QList>
#include <QString>
#include <QVector>
#include <optional>

namespace data { class Connection; }

// The wait-list criteria as the Wait List page edits them: comma lists of IDs in list order,
// "0" for all, a floor and a wanted move-in.
namespace applicants {

constexpr int WaitListWidth = 50;
constexpr int MaxFloor = 255;

// One entry of a criteria list box: the row's ID (0 for "All") and whether it is ticked.
struct ListEntry
{
    qint32 id = 0;
    bool ticked = false;
};

// The ticked IDs in list order joined by ","; "0" when nothing or only "All" is ticked.
QString criteriaList(const QVector<ListEntry> &entries);

// A click on entry `clicked`: "All" and the other entries exclude each other.
void applyListClick(QVector<ListEntry> &entries, int clicked);

// Ticks the entries the stored list names ("All" for "0") and gives the list rebuilt from
// them: IDs without an entry drop out.
QString tickStored(QVector<ListEntry> &entries, const QString &stored);

// The floor typed: the leading number, halves to the even number; 0 for no number. Nothing
// when it is beyond the floors a building has (above 255 or below 0).
std::optional<qint32> parseFloor(const QString &text);

// The properties of the municipalities (all for none) as (ID, name), in the database's order.
bool readWaitProperties(data::Connection &connection, const QList<qint32> &municipalities,
                        QVector<std::pair<qint32, QString>> *properties);

}
