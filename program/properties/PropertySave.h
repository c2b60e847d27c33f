#pragma once

#include "program/properties/OptionalFieldValues.h"
#include "program/properties/PropertyRecord.h"

#include <QString>
#include <QVector>

namespace data { class Connection; }

namespace properties {

// What the Property screen holds of one property between loading and saving.
struct PropertyEdit
{
    PropertyInfo info;
    // The address rows as loaded, so an unchanged row is not rewritten.
    AddressFields storedAddress;
    AddressFields storedCustodian;
    QVector<AssetInfo> assets;
    OptionalFieldValues optionalFields;
};

enum class PropertySaveStep { None, Begin, PropertyAddress, CustodianAddress, NewProperty, SingleUnit, OptionalFields, Assets, Property, Commit };

// The routine a failed step is reported under ("frmProperty.AddNew_Address", ...).
QString propertySaveLocation(PropertySaveStep step, bool newRow);

// Whether the custodian's fields call for an address row: a street line, a city or a postal
// code (the province alone is the company default).
bool custodianNeedsRow(const AddressFields &custodian);

// The whole Save of a checked property in one transaction: its address, its custodian's
// address, then a new property with its single unit, or the optional fields, the assets
// and the property row. On success edit takes the new IDs and numbers; on failure nothing
// is written, edit is as it was and the step that failed is returned (errors wait on the
// connection).
PropertySaveStep saveProperty(data::Connection &connection, PropertyEdit &edit, const QString &login, bool automaticNumbers);

}
