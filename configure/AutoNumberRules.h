#pragma once

#include <QString>
#include <array>
#include <optional>

namespace data { class Connection; }

// The automatic numbering of the seven kinds of records and documents, one row of
// AutoNumber. Kinds 0-6: applicant, tenant, property, charge, payment, prepayment, credit note.
namespace autonum {

constexpr int KindCount = 7;
constexpr int PrefixLength = 4;
// The digits of the largest next number a 32-bit column holds, 2147483647.
constexpr int NumberDigits = 10;

struct KindNames
{
    const char *flagColumn;
    const char *prefixColumn;
    const char *numberColumn;   // as the read procedure names it
    const char *numberParameter; // as the save procedure names it
    const char *caption;
    const char *word;
};
const KindNames &kind(int index);

struct AutoNumberEntry
{
    qint16 useFlag = 0;
    QString prefix;
    qint32 number = 0;

    bool operator==(const AutoNumberEntry &o) const
    {
        return useFlag == o.useFlag && prefix == o.prefix && number == o.number;
    }
    bool operator!=(const AutoNumberEntry &o) const { return !(*this == o); }
};
using Entries = std::array<AutoNumberEntry, KindCount>;

// A blank, the prefix without outer blanks, the number with at least four digits.
QString preview(const QString &prefix, qint32 number);
// The number box's text as a next number: empty is 0; nothing when it is not a
// number or does not fit 32 bits.
std::optional<qint32> parseNumber(const QString &text);

// The first ticked kind that keeps its prefix (compared without regard to case, as
// saved) and goes below the number read at opening; -1 when none does.
int findConflict(const Entries &working, const Entries &loaded);
QString conflictText(int kindIndex, qint32 loadedNumber);
inline const QString ConflictTitle = QStringLiteral("Auto Number Conflict");

// Reads the row; false with the error reported when it could not be read.
// No row leaves the defaults.
bool load(data::Connection &connection, Entries *entries);
// Writes the kinds changed since opening; the others keep what the row holds now.
// A number handed out meanwhile is never taken back while the prefix stays.
bool save(data::Connection &connection, const Entries &working, const Entries &loaded);

}
