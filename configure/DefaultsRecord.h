#pragma once

#include "platform/types/Currency.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace data { class Connection; class Recordset; }

// The rules of the company defaults record that the Defaults dialog applies, kept apart from
// its widgets.
namespace DefaultsRecord {

// The option columns of the Defaults row that the dialog may write.
const QStringList &optionColumns();

enum class SaveResult { Saved, Unchanged, Conflict, Failed };

// Writes the columns of working that differ from loaded in one update of the Defaults row,
// which succeeds only while each of those columns still holds its loaded value. Conflict: the
// row was changed meanwhile (nothing written); Failed: the database refused (see its errors).
SaveResult save(data::Connection &connection, const data::Recordset &loaded, const data::Recordset &working);

// A typed day count: a whole number of days, fractions rounded half to even; nothing for text
// that is not a number, for a negative count or one that does not fit a 16-bit column.
std::optional<qint16> readDayCount(const QString &text, const QLocale &locale = QLocale());

// The longest rate text the box takes: the seven digits a single-precision rate keeps, its
// point, a sign and the percent sign.
constexpr int ImputedRateLength = 10;

// A code or name as the dialog stores it: trimmed and cut to the column's width.
QString storedText(const QString &text, int width);

// The text of a revenue class; the names of the two optional accounts come from the row.
QString revenueClassText(int revenueClass, const QString &other1Name, const QString &other2Name);

}

namespace DefaultsRecord {

// Adds a marital status to, or takes it off, the statuses of the single earnings deduction;
// written at once, whatever the dialog does afterwards.
bool setSmallDeduction(data::Connection &connection, qint32 maritalStatusId, bool qualifies);
// A charge type's revenue class, written at once; the row is created when missing.
bool saveChargeRevenueAccount(data::Connection &connection, qint32 chargeTypeId, qint16 revenueClass);

}
