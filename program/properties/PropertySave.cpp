/*
 * Saves one edited property with everything that belongs to it in a single transaction.
 * savePropertyOnce works through the steps in order and returns the one that failed, or None;
 * saveProperty runs it through data::runWrite and passes that step on. Address rows come first
 * because the property row stores their IDs. The caller's edit is replaced only after the commit.
 */
#include "program/properties/PropertySave.h"

#include "program/properties/PropertyStore.h"

#include "platform/data/Connection.h"
#include "platform/data/LockingTransaction.h"

namespace properties {

QString propertySaveLocation(PropertySaveStep step, bool newRow)
{
    switch (step) {
    case PropertySaveStep::PropertyAddress:
        return newRow ? QStringLiteral("frmProperty.AddNew_Address") : QStringLiteral("frmProperty.Update_PropAddress");
    case PropertySaveStep::CustodianAddress:
        return newRow ? QStringLiteral("frmProperty.AddNew_MSAddress") : QStringLiteral("frmProperty.Update_SuperAddress");
    case PropertySaveStep::NewProperty:
        return QStringLiteral("frmProperty.AddNew_Property");
    case PropertySaveStep::SingleUnit:
        return QStringLiteral("frmProperty.AddNew_SingleUnit");
    case PropertySaveStep::OptionalFields:
        return QStringLiteral("frmProperty.Save_OptionalFields");
    case PropertySaveStep::Assets:
        return newRow ? QStringLiteral("frmProperty.AddNew_Asset") : QStringLiteral("frmProperty.Update_DAsset");
    case PropertySaveStep::Property:
        return QStringLiteral("frmProperty.Update_PropertyInfo");
    // Begin and Commit have no routine of their own and are reported under the Save button's
    // handler.
    default:
        return QStringLiteral("frmProperty.qvbSave_Click");
    }
}

bool custodianNeedsRow(const AddressFields &c)
{
    // Unlike AddressFields::isEmpty this ignores the province: with only Province_ID set the
    // result is false and no row is inserted.
    return !c.Street1.trimmed().isEmpty() || !c.Street2.trimmed().isEmpty() || c.City_ID != 0
        || !c.PostalCode.trimmed().isEmpty();
}

namespace {

PropertySaveStep savePropertyOnce(data::Connection &connection, PropertyEdit &edit, const QString &login,
                                  bool automaticNumbers)
{
    // Work on a copy: a rolled-back insert must not leave its ID behind in the record.
    PropertyEdit work = edit;
    // Refers into the copy, so IDs filled in through p reach edit only with the final assignment.
    PropertyInfo &p = work.info;
    data::Transaction transaction(connection);
    if (!transaction.isActive())
        return PropertySaveStep::Begin;

    if (p.Address_ID != 0) {
        // An existing row is written only if it differs from the loaded one. An address that was
        // cleared is updated to blanks, not deleted, and keeps its ID.
        if (p.Address != work.storedAddress && !updateAddress(connection, p.Address_ID, p.Address, login))
            return PropertySaveStep::PropertyAddress;
    } else if (!p.Address.isEmpty()) {
        if (!insertAddress(connection, p.Address, false, login, &p.Address_ID))
            return PropertySaveStep::PropertyAddress;
    }
    if (p.MSAddress_ID != 0) {
        if (p.Custodian != work.storedCustodian && !updateAddress(connection, p.MSAddress_ID, p.Custodian, login))
            return PropertySaveStep::CustodianAddress;
    } else if (custodianNeedsRow(p.Custodian)) {
        if (!insertAddress(connection, p.Custodian, true, login, &p.MSAddress_ID))
            return PropertySaveStep::CustodianAddress;
    }

    if (p.ID == 0) {
        if (!insertProperty(connection, p, login, automaticNumbers))
            return PropertySaveStep::NewProperty;
        // Has to follow insertProperty, which fills in the p.ID that the unit row refers to.
        if (p.SingleUnit == 1 && !insertSingleUnit(connection, p, login))
            return PropertySaveStep::SingleUnit;
    } else {
        // Writes every row, not just the changed ones, so definitions without a value row get one.
        if (!work.optionalFields.write(connection, true))
            return PropertySaveStep::OptionalFields;
        for (AssetInfo &asset : work.assets) {
            // Skips blank new lines only. A stored asset whose fields were cleared is still
            // updated.
            if (asset.ID == 0 && asset.isEmpty())
                continue;
            if (asset.Property_ID == 0)
                asset.Property_ID = p.ID;
            if (!writeAsset(connection, asset))
                return PropertySaveStep::Assets;
        }
        if (!updateProperty(connection, p, login))
            return PropertySaveStep::Property;
    }
    if (!transaction.commit())
        return PropertySaveStep::Commit;
    // The next save compares against these, so they must match what was just committed.
    work.storedAddress = p.Address;
    work.storedCustodian = p.Custodian;
    edit = work;
    return PropertySaveStep::None;
}

}

PropertySaveStep saveProperty(data::Connection &connection, PropertyEdit &edit, const QString &login, bool automaticNumbers)
{
    // Its name is what documents keep copies of.
    PropertySaveStep step = PropertySaveStep::None;
    // The lambda can report only success or failure, so the failed step leaves through the
    // captured variable. A failed run leaves edit untouched, which lets any further run start from
    // the same data.
    data::runWrite(connection, data::CopiesWrite::Rename, [&] {
        step = savePropertyOnce(connection, edit, login, automaticNumbers);
        return step == PropertySaveStep::None;
    });
    return step;
}

}
