#pragma once

#include "platform/types/Currency.h"

#include <QDate>
#include <array>
#include <optional>

namespace data { class Connection; }

// The company's prorating table: per day of the month (1-31), a factor of the month's rent
// for moving in and for moving out, for each month length from 28 to 31 days.
class ProratedTable
{
public:
    // Reads the whole table once; false leaves the reason on the connection.
    bool load(data::Connection &connection);

    // Sets one factor (tests, and the load); an empty factor stands for Null.
    void setFactor(int day, bool movingIn, int monthLength, std::optional<double> factor);
    bool hasDay(int day) const;
    // The factor; nullopt for a Null factor or a missing row.
    std::optional<double> factor(int day, bool movingIn, int monthLength) const;

private:
    struct Day
    {
        bool present = false;
        std::array<std::optional<double>, 8> factors; // in 28..31, out 28..31
    };
    std::array<Day, 32> m_days;
};

struct ProrationFactor
{
    double factor = 0;
    bool nullFactor = false; // the chosen column is Null: an error for the caller to report
};

// Null, the empty date and anything up to 1/1/1900 are no move date: nothing is prorated or read.
bool isEmptyMoveDate(const QDate &moveDate);

// The factor for a move date. With a second date of the same stay in the same month, the
// day number is the stay's length (both ends counted); otherwise the move date's day.
// An empty move date, a missing row or a day number below 1 give 0. Reads nothing.
ProrationFactor proratedFactor(const ProratedTable &table, const QDate &moveDate, bool movingIn,
                               const QDate &secondDate = QDate());

// The first or last month's rent: factor x monthly rent in whole currency units, halves
// away from zero, never negative. Reads nothing.
Currency proratedAmount(const ProratedTable &table, const QDate &moveDate, bool movingIn,
                        Currency monthlyRent, const QDate &secondDate = QDate());

// The same over the database, reporting failures under the routines' location texts
// ("modGeneral.Return_ProratedRent", "frmRent.Calculate_FirstRent", "frmRent.Calculate_LastRent").
double Return_ProratedRent(data::Connection &connection, const QDate &moveDate, bool movingIn,
                           const QDate &secondDate = QDate());
Currency Calculate_FirstRent(data::Connection &connection, const QDate &moveIn, Currency monthlyRent);
Currency Calculate_LastRent(data::Connection &connection, const QDate &moveOut, Currency monthlyRent);
