/*
 * Works out the share of a month's rent due when a tenant moves in or out. The factors come from a
 * table with one row per day and one column per direction and month length; the date picks the row
 * and column, and the rent is multiplied by the factor found. The routines at the end load the
 * table anew on each call and report a failed load or a Null factor, while the calculation itself
 * shows no boxes.
 */
#include "common/ProratedRent.h"

#include "common/DateText.h"
#include "platform/data/Command.h"
#include "common/Messengers.h"
#include "common/CurrentError.h"

namespace {

// Moving in takes slots 0 to 3 and moving out 4 to 7, by month length: moving out of a 30-day
// month gives 4 + 2 = 6, "Out30Days". The length must have passed validLength().
int slot(bool movingIn, int monthLength)
{
    return (movingIn ? 0 : 4) + (monthLength - 28);
}

bool validLength(int monthLength)
{
    return monthLength >= 28 && monthLength <= 31;
}

// The order must match slot(), because load() stores column i as factor i.
const char *const Columns[8] = {"In28Days", "In29Days", "In30Days", "In31Days",
                                "Out28Days", "Out29Days", "Out30Days", "Out31Days"};

}

bool ProratedTable::load(data::Connection &connection)
{
    // Cleared before the command runs, so a failed load leaves no factors of an earlier one.
    m_days = {};
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprProratedRent"));
    data::Recordset rows;
    if (!command.execute(&rows))
        return false;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const int day = rows.field(QStringLiteral("ID")).toInt();
        if (day < 1 || day > 31)
            continue;
        m_days[day].present = true;
        for (int i = 0; i < 8; ++i) {
            const data::Field value = rows.field(QLatin1String(Columns[i]));
            // Null is kept apart from 0: a Null factor is reported as an error later, while 0 is
            // an ordinary factor.
            m_days[day].factors[i] = value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
        }
    }
    return true;
}

// Marks the day as present even when the factor given is empty, which then counts as a Null factor
// and not as a missing row.
void ProratedTable::setFactor(int day, bool movingIn, int monthLength, std::optional<double> factor)
{
    if (day < 1 || day > 31 || !validLength(monthLength))
        return;
    m_days[day].present = true;
    m_days[day].factors[slot(movingIn, monthLength)] = factor;
}

bool ProratedTable::hasDay(int day) const
{
    return day >= 1 && day <= 31 && m_days[day].present;
}

std::optional<double> ProratedTable::factor(int day, bool movingIn, int monthLength) const
{
    if (!hasDay(day) || !validLength(monthLength))
        return std::nullopt;
    return m_days[day].factors[slot(movingIn, monthLength)];
}

// Dates up to and including 1 January 1900 count as no date, and so does an invalid one.
bool isEmptyMoveDate(const QDate &moveDate)
{
    return !moveDate.isValid() || DateText::isEmptyDate(moveDate) || moveDate <= QDate(1900, 1, 1);
}

ProrationFactor proratedFactor(const ProratedTable &table, const QDate &moveDate, bool movingIn,
                               const QDate &secondDate)
{
    ProrationFactor result;
    if (isEmptyMoveDate(moveDate))
        return result;
    qint64 day = moveDate.day();
    // With a second date in the same month the row is the number of days from it to the move, both
    // included: the 10th to the 25th gives 15 + 1 = 16. A second date in another month is ignored.
    if (secondDate.isValid() && secondDate.year() == moveDate.year() && secondDate.month() == moveDate.month())
        day = secondDate.daysTo(moveDate) + 1;
    // A second date after the move gives a day below 1. That, like a day without a row, returns
    // the default result without marking a Null factor.
    if (day < 1 || day > 31 || !table.hasDay(static_cast<int>(day)))
        return result;
    // QDate follows the Gregorian calendar, century rule included.
    const std::optional<double> factor = table.factor(static_cast<int>(day), movingIn, moveDate.daysInMonth());
    if (!factor) {
        result.nullFactor = true;
        return result;
    }
    result.factor = *factor;
    return result;
}

Currency proratedAmount(const ProratedTable &table, const QDate &moveDate, bool movingIn, Currency monthlyRent,
                        const QDate &secondDate)
{
    const ProrationFactor f = proratedFactor(table, moveDate, movingIn, secondDate);
    // Multiplied at full precision so that rounding happens once, at the end. A product that
    // cannot be formed, or is zero or negative, gives zero.
    const std::optional<Currency> share = monthlyRent.times(f.factor, Currency::MaxPlaces);
    if (!share || *share <= Currency())
        return Currency();
    return share->rounded(0).value_or(Currency());
}

namespace {

bool loadOrReport(data::Connection &connection, ProratedTable *table, const QString &location)
{
    if (table->load(connection))
        return true;
    ErrorADO(connection, location);
    return false;
}

Currency calculate(data::Connection &connection, const QDate &date, bool movingIn, Currency monthlyRent,
                   const QString &location)
{
    ProratedTable table;
    if (!loadOrReport(connection, &table, location))
        return Currency();
    // Checked before the amount is worked out, because proratedAmount() does not look at
    // nullFactor and would return an amount without any error.
    if (proratedFactor(table, date, movingIn).nullFactor) {
        ErrorMessenger(ErrorNumbers::InvalidUseOfNull, QStringLiteral("Invalid use of Null"), location);
        return Currency();
    }
    return proratedAmount(table, date, movingIn, monthlyRent);
}

}

double Return_ProratedRent(data::Connection &connection, const QDate &moveDate, bool movingIn,
                           const QDate &secondDate)
{
    const QString location = QStringLiteral("modGeneral.Return_ProratedRent");
    ProratedTable table;
    if (!loadOrReport(connection, &table, location))
        return 0;
    const ProrationFactor f = proratedFactor(table, moveDate, movingIn, secondDate);
    if (f.nullFactor) {
        ErrorMessenger(ErrorNumbers::InvalidUseOfNull, QStringLiteral("Invalid use of Null"), location);
        return 0;
    }
    return f.factor;
}

Currency Calculate_FirstRent(data::Connection &connection, const QDate &moveIn, Currency monthlyRent)
{
    return calculate(connection, moveIn, true, monthlyRent, QStringLiteral("frmRent.Calculate_FirstRent"));
}

Currency Calculate_LastRent(data::Connection &connection, const QDate &moveOut, Currency monthlyRent)
{
    return calculate(connection, moveOut, false, monthlyRent, QStringLiteral("frmRent.Calculate_LastRent"));
}
