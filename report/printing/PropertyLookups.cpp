/*
 * Turns codes stored in property, unit and tenancy rows into the words and values that reports
 * show. Most functions here pass a column through wholeNumber, which gives nothing for Null or
 * unreadable text, and then choose their own fallback. Account descriptions and option-list
 * entries are looked up instead, through the shared session or database connection.
 */
#include "report/printing/PropertyReports.h"

#include "common/AccountingCodes.h"
#include "common/OptionLists.h"
#include "platform/data/Recordset.h"
#include "report/core/modGlobal.h"
#include "report/printing/RentLookups.h"

#include <optional>

using namespace modReport;

namespace modPrint {

namespace {

// A whole number stored in a column; nothing for Null or text that is no number.
std::optional<qint32> wholeNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    // Going through text keeps the test strict: "2.5", an empty string or a number beyond 32 bits
    // fails the conversion and gives nothing, not a rounded or cut value.
    const qint32 n = value.toString().trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(n) : std::nullopt;
}

}

QString Return_GLAccountDesc(const QString &account)
{
    AccountingCodes codes(m_objSession, style(), QStringLiteral("modPrint."));
    return codes.Return_GLAccountDesc(account);
}

// Null, unreadable text and 3 all reach the default, so each reads as Deleted; Unit_StatusText
// answers N/A for the first two.
QString Unit_StatusWord(const QVariant &status)
{
    switch (wholeNumber(status).value_or(-1)) {
    case 0: return QStringLiteral("Vacant");
    case 1: return QStringLiteral("Occupied");
    case 2: return QStringLiteral("Unavailable");
    case 4: return QStringLiteral("Offered");
    default: return QStringLiteral("Deleted");
    }
}

QString Unit_StatusText(const QVariant &status)
{
    static const char *const Words[] = {"Vacant", "Occupied", "Unavailable", "Deleted", "Offered"};
    // Compared as text: " 2 " is 2, but "01" is no status.
    const QString text = status.isNull() ? QString() : status.toString().trimmed();
    for (int i = 0; i < 5; ++i)
        if (text == QString::number(i))
            return QLatin1String(Words[i]);
    return QStringLiteral("N/A");
}

QString MoveOut_Reason(const QVariant &reason)
{
    static const char *const Reasons[] = {
        "Accomodation", "Bought House", "Deceased", "Domestic", "Employment / Education", "Eviction",
        "Health - long term care", "Left Municipality", "Left Without Notice / Abandoned", "Misrepresentation",
        "Moved to other subsidized Housing", "New Property", "None Given", "Notice to Vacate", "Other",
        "Private Rental", "Rent Change", "Signed lease but did not move in", "Transfer"};
    // The bounds match the 19 entries, so a new reason needs a new upper limit: 18 is Transfer,
    // while -1, used when there is no number, gives an empty string.
    const qint32 code = wholeNumber(reason).value_or(-1);
    return code >= 0 && code <= 18 ? QLatin1String(Reasons[code]) : QString();
}

QString Tenancy_StatusWord(const QVariant &status)
{
    switch (wholeNumber(status).value_or(-1)) {
    case 0: return QStringLiteral("Current");
    case 1: return QStringLiteral("Past");
    case 2: return QStringLiteral("Notice");
    case 3: return QStringLiteral("Future");
    default: return QStringLiteral("Cancelled");
    }
}

// The stored position counts from zero, so 0 prints as "1" and 2 as "3"; without a number the
// result is a Null variant, not an empty string.
QVariant Floor_Text(const data::Field &floor)
{
    const std::optional<qint32> position = wholeNumber(floor.value());
    return position ? QVariant(QString::number(*position + 1)) : QVariant();
}

QVariant OptionalField_Data(const data::Recordset &row)
{
    const data::Field data = row.field(QStringLiteral("FieldData2"));
    const data::Field type = row.field(QStringLiteral("DataType"));
    // Only type 2 holds an id into an option list; other types, and a Null type, show FieldData2
    // as text.
    if (type.isNull() || type.toInt() != 2)
        return Text_Value(data);
    // A list value never chosen, or one without its list, has no row to look up.
    const std::optional<qint32> id = wholeNumber(data.value());
    const std::optional<qint32> kind = wholeNumber(row.field(QStringLiteral("optList")).value());
    if (!id || !kind)
        return QString();
    return Return_OptCode(*m_cnnDatabase, *id, *kind, Default_Value(QStringLiteral("G_Option")).value(), style());
}

}
