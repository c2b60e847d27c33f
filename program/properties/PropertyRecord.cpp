/*
 * Decides what counts as empty, equal or storable for the property records, so that the save code
 * can skip rows not worth writing.
 */
#include "program/properties/PropertyRecord.h"

#include "common/DateText.h"

namespace properties {

bool AddressFields::isEmpty() const
{
    return Street1.trimmed().isEmpty() && Street2.trimmed().isEmpty() && City_ID == 0 && Province_ID == 0
        && PostalCode.trimmed().isEmpty();
}

bool AddressFields::operator==(const AddressFields &other) const
{
    // Compares exactly, without trimming: an added trailing blank makes two addresses differ.
    return Street1 == other.Street1 && Street2 == other.Street2 && City_ID == other.City_ID
        && Province_ID == other.Province_ID && PostalCode == other.PostalCode;
}

bool AssetInfo::isEmpty() const
{
    // A null date and the database's empty date both mean no purchase date.
    return Asset.trimmed().isEmpty() && SerialNum.trimmed().isEmpty() && Amount.raw() == 0
        && (!DatePurchase.isValid() || DateText::isEmptyDate(DatePurchase)) && Comment.trimmed().isEmpty();
}

QString accountColumn(int row)
{
    static const char *const columns[AccountCount] = {"AccRent", "AccMaint", "AccBadDebt", "AccMisc", "AccOther1", "AccOther2"};
    // Rows outside 0 to 5 give an empty name.
    return row >= 0 && row < AccountCount ? QLatin1String(columns[row]) : QString();
}

QDate storedDate(const QDate &date)
{
    return date.isValid() && !DateText::isEmptyDate(date) ? date : DateText::emptyDate();
}

}
