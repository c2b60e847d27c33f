#pragma once

#include <QString>
#include <array>
#include <optional>

namespace data { class Connection; }

// The share of a month's rent charged for a move-in or move-out on each day of the month,
// for months of 28 to 31 days (table ProratedRent, one row per day 1-31).
namespace prorated {

constexpr int Days = 31;
constexpr int Lengths = 4; // months of 28, 29, 30 and 31 days

struct ProratedRentRow
{
    qint32 ID = 0; // 0: no row came for this slot
    QString MoveDay;
    std::array<double, Lengths> In{};
    std::array<double, Lengths> Out{};
};
using Table = std::array<ProratedRentRow, Days>;

// The grid shows move-out days top down beside move-in days bottom up: grid row r
// (from 0) holds the move-out half of slot r and the move-in half of slot 30 - r.
constexpr int outSlot(int row) { return row; }
constexpr int inSlot(int row) { return Days - 1 - row; }
// Columns 1-4 are move-out factors, 6-9 move-in factors; 0 and 5 the day labels.
bool isFactorColumn(int column);
bool isMoveInColumn(int column);
int lengthIndex(int column);

// Empty for 0, "Full Rate" for 1, else at least one decimal and at most five.
QString display(double factor);
// What a cell or the editor holds as a factor: empty is 0 and "Full Rate" is 1.
std::optional<double> parse(const QString &text);

// Fills the slots in the order the rows come; false after reporting an error.
bool load(data::Connection &connection, Table *table);
// Writes both halves of one grid row in one transaction; halves without a row are skipped.
bool saveRow(data::Connection &connection, const Table &table, int row);

}
