/*
 * Reads, saves and reorders the units of a property, through stored procedures and a few direct
 * statements. A save runs from saveUnit through data::runWrite to saveUnitOnce, which writes the
 * address, then an existing unit's optional fields, then the unit row, in one transaction. The
 * address goes first because the unit row stores its ID. Reordering has its own transaction in
 * rearrangeUnits, while insertUnit and updateUnit open none and rely on their caller's.
 */
#include "program/properties/UnitStore.h"

#include "program/properties/PropertyStore.h"

#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/LockingTransaction.h"
#include "platform/data/Recordset.h"
#include "common/UnitShown.h"

namespace properties {

namespace {

using column::date;
using column::money;
using column::number;

// Appends the parameters that insNewUnit and updUnit share, so a new column has to be added here
// and in both procedures. The callers append UID afterwards, as an output for the insert and as an
// input for the update. Unit number, accounts and login are cut to their widths first.
void appendUnit(data::Command &command, const UnitInfo &u, const QString &login)
{
    command.appendText(QStringLiteral("UNum"), u.UnitNumber.left(widths::UnitNumber), widths::UnitNumber);
    command.appendInteger(QStringLiteral("AdID"), u.Address_ID);
    command.appendCurrency(QStringLiteral("Rent"), u.Rent);
    command.appendCurrency(QStringLiteral("PScale"), u.PScale);
    command.appendCurrency(QStringLiteral("MScale"), u.MScale);
    command.appendTinyInt(QStringLiteral("Floor"), u.Floor);
    command.appendInteger(QStringLiteral("PropID"), u.Property_ID);
    command.appendTinyInt(QStringLiteral("Status"), u.Status);
    command.appendDate(QStringLiteral("DateAvail"), storedDate(u.DateAvail));
    command.appendInteger(QStringLiteral("UTID"), u.UnitType_ID);
    command.appendInteger(QStringLiteral("RTID"), u.RentalType_ID);
    command.appendText(QStringLiteral("Notes"), u.Notes, widths::UnitNotes);
    for (int i = 0; i < AccountCount; ++i)
        command.appendText(accountColumn(i), u.Acc[i].left(widths::Account), widths::Account);
    command.appendText(QStringLiteral("User"), login.left(widths::Login), widths::Login);
}

}

// A unit that doesn't exist is no failure: the result is true with *found false. *info is assigned
// only after the whole row is read, so it keeps its old content in the other cases.
bool readUnit(data::Connection &connection, qint32 id, const QDate &today, UnitInfo *info, bool *found)
{
    data::Recordset rows;
    *found = false;
    if (!runProcedure(connection, QStringLiteral("sprUnitOneID"), {{QStringLiteral("UID"), id}}, &rows))
        return false;
    if (rows.isEmpty())
        return true;
    rows.moveFirst();
    UnitInfo u;
    u.ID = number(rows, QStringLiteral("ID"));
    u.UnitNumber = rows[QStringLiteral("UnitNumber")].toText();
    u.Rent = money(rows, QStringLiteral("Rent"));
    u.PScale = money(rows, QStringLiteral("PScale"));
    u.MScale = money(rows, QStringLiteral("MScale"));
    u.Floor = number(rows, QStringLiteral("Floor"));
    u.Property_ID = number(rows, QStringLiteral("Property_ID"));
    // The status is worked out from the stored one, LetUntil and the caller's day, so it can
    // differ from the column's value.
    u.Status = unitshown::status(rows[QStringLiteral("Status")], rows[QStringLiteral("LetUntil")], today);
    u.DateAvail = date(rows, QStringLiteral("DateAvail"));
    u.UnitType_ID = number(rows, QStringLiteral("UnitType_ID"));
    u.RentalType_ID = number(rows, QStringLiteral("RentalType_ID"));
    u.Notes = rows[QStringLiteral("Notes")].toText();
    u.PropNum = rows[QStringLiteral("PropNum")].toText();
    u.Property = rows[QStringLiteral("Property")].toText();
    u.PropFloors = number(rows, QStringLiteral("PropFloors"));
    u.Supervisor = rows[QStringLiteral("Supervisor")].toText();
    u.MSPhone1 = rows[QStringLiteral("MSPhone1")].toText();
    u.MSPhone2 = rows[QStringLiteral("MSPhone2")].toText();
    u.Address_ID = number(rows, QStringLiteral("Address_ID"));
    u.Address.Street1 = rows[QStringLiteral("Street1")].toText();
    u.Address.Street2 = rows[QStringLiteral("Street2")].toText();
    u.Address.PostalCode = rows[QStringLiteral("PostalCode")].toText();
    u.Address.City_ID = number(rows, QStringLiteral("City_ID"));
    u.Address.Province_ID = number(rows, QStringLiteral("Province_ID"));
    // accountColumn also names the parameters in appendUnit, so index i means the same account
    // when reading and writing.
    for (int i = 0; i < AccountCount; ++i)
        u.Acc[i] = rows[accountColumn(i)].toText();
    *info = u;
    *found = true;
    return true;
}

// Sets info.ID only on success; a caller can go on treating the unit as new after a failure.
bool insertUnit(data::Connection &connection, UnitInfo &info, const QString &login)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("insNewUnit"));
    appendUnit(command, info, login);
    command.appendOutput(QStringLiteral("UID"), data::DataType::Integer);
    if (!command.execute())
        return false;
    // The procedure can run without error and still hand out no usable ID; 0 or less counts as a
    // failed insert.
    const qint32 id = command.parameter(QStringLiteral("UID"))->toInt();
    if (id <= 0)
        return false;
    info.ID = id;
    return true;
}

// An ID of 0 or less fails before anything is sent. An update that runs but doesn't report exactly
// one row also fails, for instance when the unit has been deleted meanwhile.
bool updateUnit(data::Connection &connection, const UnitInfo &info, const QString &login)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("updUnit"));
    appendUnit(command, info, login);
    command.appendInteger(QStringLiteral("UID"), info.ID);
    int affected = 0;
    return info.ID > 0 && command.execute(nullptr, &affected) && affected == 1;
}

// Only a stored 1 counts as single. A refused query and a missing property both leave *single
// false, so the return value is needed to tell them apart.
bool isSingleUnitProperty(data::Connection &connection, qint32 propertyId, bool *single)
{
    bool ok = false;
    const data::Recordset rows =
        connection.query(QStringLiteral("SELECT [SingleUnit] FROM [Property] WHERE ([ID]=?);"), {propertyId}, &ok);
    *single = ok && !rows.isEmpty() && rows[QStringLiteral("SingleUnit")].toInt64() == 1;
    return ok;
}

// A property without a row counts as having 1 floor, but a null Floors gives 0, for which
// floorItems returns an empty list. On failure *floors is left as it was.
bool propertyFloors(data::Connection &connection, qint32 propertyId, qint32 *floors)
{
    data::Recordset rows;
    if (!runProcedure(connection, QStringLiteral("sprPropertyFloors"), {{QStringLiteral("PID"), propertyId}}, &rows))
        return false;
    *floors = rows.isEmpty() ? 1 : number(rows, QStringLiteral("Floors"));
    return true;
}

// The list is emptied before the read, so a failure can't leave the previous unit's history in it.
bool readHistory(data::Connection &connection, qint32 unitId, QVector<HistoryRow> *rows)
{
    rows->clear();
    return readEachRow(connection, QStringLiteral("sprUnitHistory"), {{QStringLiteral("UID"), unitId}}, [rows](const data::Recordset &set) {
        HistoryRow row;
        row.TenantNumber = set[QStringLiteral("TenantNumber")].toText();
        row.FirstName = set[QStringLiteral("FirstName")].toText();
        row.LastName = set[QStringLiteral("LastName")].toText();
        row.MoveIn = date(set, QStringLiteral("MoveIn"));
        row.MoveOut = date(set, QStringLiteral("MoveOut"));
        row.Rent = money(set, QStringLiteral("Rent"));
        rows->append(row);
    });
}

// Moves a unit to the target's place and shifts the units between by one. With places 1 to 4,
// moving the unit at 4 to 2 turns 2 and 3 into 3 and 4; moving the unit at 1 to 3 turns 2 and 3
// into 1 and 2. A target ID of 0 means the first place.
bool rearrangeUnits(data::Connection &connection, qint32 propertyId, qint32 sourceUnitId, qint32 targetUnitId)
{
    data::Transaction transaction(connection);
    if (!transaction.isActive())
        return false;
    const auto placeOf = [&](const QString &sql, const QVariantList &values, qint32 *place) {
        bool ok = false;
        const data::Recordset rows = connection.query(sql, values, &ok);
        // MIN returns one row holding null when no unit matches, so an empty result and a null
        // field both mean that there is no place.
        if (!ok || rows.isEmpty() || rows.field(0).isNull())
            return false;
        *place = static_cast<qint32>(rows.field(0).toInt64());
        return true;
    };
    qint32 source = 0;
    qint32 target = 0;
    if (!placeOf(QStringLiteral("SELECT [UOrder] FROM [Unit] WHERE ([ID]=?) AND ([Property_ID]=?);"), {sourceUnitId, propertyId}, &source))
        return false;
    // Both forms are limited to the property, so a target unit belonging to another one finds no
    // row and the move fails. The minimum leaves out negative places, which are no real positions.
    const bool placed = targetUnitId != 0
        ? placeOf(QStringLiteral("SELECT [UOrder] FROM [Unit] WHERE ([ID]=?) AND ([Property_ID]=?);"), {targetUnitId, propertyId}, &target)
        : placeOf(QStringLiteral("SELECT MIN([UOrder]) FROM [Unit] WHERE ([Property_ID]=?) AND ([UOrder]>=0);"), {propertyId}, &target);
    if (!placed)
        return false;
    // The unit is already there and nothing has been written, so there is nothing to commit.
    if (source == target)
        return true;
    const auto run = [&](const QString &sql, const QVariantList &values) {
        data::Command command(connection);
        command.setText(sql);
        for (int i = 0; i < values.size(); ++i)
            command.appendInteger(QStringLiteral("P%1").arg(i), values.at(i).toInt());
        return command.execute();
    };
    // Parking the unit at -1 frees its old place before a neighbour is shifted into it, so no two
    // units share a place on the way.
    if (!run(QStringLiteral("UPDATE [Unit] SET [UOrder]=-1 WHERE ([ID]=?);"), {sourceUnitId}))
        return false;
    // Moving towards the front pushes the units from target up to just before source back by one;
    // moving towards the end pulls those after source, up to and including target, forward by one.
    // Either way the target place is left free.
    const bool shifted = target < source
        ? run(QStringLiteral("UPDATE [Unit] SET [UOrder]=[UOrder]+1 WHERE ([Property_ID]=?) AND ([UOrder]>=?) AND ([UOrder]<?);"),
              {propertyId, target, source})
        : run(QStringLiteral("UPDATE [Unit] SET [UOrder]=[UOrder]-1 WHERE ([Property_ID]=?) AND ([UOrder]>?) AND ([UOrder]<=?);"),
              {propertyId, source, target});
    if (!shifted || !run(QStringLiteral("UPDATE [Unit] SET [UOrder]=? WHERE ([ID]=?);"), {target, sourceUnitId}))
        return false;
    return transaction.commit();
}

// Begin, Commit and None have no location of their own and take the default, the Save button's
// handler.
QString unitSaveLocation(UnitSaveStep step, bool newRow)
{
    switch (step) {
    case UnitSaveStep::Address:
        return newRow ? QStringLiteral("frmUnit.AddNew_Address") : QStringLiteral("frmUnit.Update_Address");
    case UnitSaveStep::OptionalFields:
        return QStringLiteral("frmUnit.Save_OptionalFields");
    case UnitSaveStep::Unit:
        return newRow ? QStringLiteral("frmUnit.AddNew_Unit") : QStringLiteral("frmUnit.Update_UnitInfo");
    default:
        return QStringLiteral("frmUnit.qvbSave_Click");
    }
}

namespace {

// Makes one attempt and returns the step that failed, or None. It works on a copy, so IDs set by
// an attempt that fails later never reach the caller's edit, and another attempt starts from the
// same values.
UnitSaveStep saveUnitOnce(data::Connection &connection, UnitEdit &edit, const QString &login)
{
    UnitEdit work = edit;
    UnitInfo &u = work.info;
    data::Transaction transaction(connection);
    if (!transaction.isActive())
        return UnitSaveStep::Begin;
    // An Address_ID of 0 means that the unit has no address row yet. insertAddress then puts the
    // new ID into u, from where the unit write below stores it.
    if (u.Address_ID != 0) {
        // A row shared with the property and its other units is rewritten only when changed.
        if ((!work.addressStored || u.Address != work.storedAddress) && !updateAddress(connection, u.Address_ID, u.Address, login))
            return UnitSaveStep::Address;
    } else if (!insertAddress(connection, u.Address, false, login, &u.Address_ID)) {
        return UnitSaveStep::Address;
    }
    // ID 0 marks a new unit. Optional fields are written only for an existing one, before its row.
    if (u.ID != 0) {
        if (!work.optionalFields.write(connection, true))
            return UnitSaveStep::OptionalFields;
        if (!updateUnit(connection, u, login))
            return UnitSaveStep::Unit;
    } else if (!insertUnit(connection, u, login)) {
        return UnitSaveStep::Unit;
    }
    if (!transaction.commit())
        return UnitSaveStep::Commit;
    // Once committed, the saved address becomes the one to compare with, so the next save skips
    // the address update unless it changes again. Assigning edit also hands new unit and address
    // IDs to the caller, whose next save is then an update.
    work.storedAddress = u.Address;
    work.addressStored = true;
    edit = work;
    return UnitSaveStep::None;
}

}

UnitSaveStep saveUnit(data::Connection &connection, UnitEdit &edit, const QString &login)
{
    // Its number is what documents keep copies of.
    UnitSaveStep step = UnitSaveStep::None;
    data::runWrite(connection, data::CopiesWrite::Rename, [&] {
        // The lambda reports only success or failure to runWrite; step keeps which part failed,
        // and each run overwrites it, so the caller gets the last attempt's result.
        step = saveUnitOnce(connection, edit, login);
        return step == UnitSaveStep::None;
    });
    return step;
}

}
