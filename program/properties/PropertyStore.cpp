/*
 * Moves properties, their addresses, assets and units between the database and the record structs,
 * using stored procedures and SQL texts with ? markers. Reads pick columns by name; where a
 * function has a found flag, the return value says whether the query ran and the flag whether
 * there was a row. Writes that insert a row with a new ID hand that ID back, and the updates
 * succeed only if exactly one row was touched. Nothing here opens a transaction: savePropertyOnce
 * does that around the writes it calls.
 */
#include "program/properties/PropertyStore.h"

#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "common/UnitShown.h"

namespace properties {

namespace {

using column::date;
using column::number;
using column::text;

// Appends the six accounts in array order. insertSingleUnit relies on that order, since its SQL
// text has only ? markers for them.
void appendAccounts(data::Command &command, const Accounts &accounts)
{
    for (int i = 0; i < AccountCount; ++i)
        command.appendText(accountColumn(i), accounts[i].left(widths::Account), widths::Account);
}

void readAccounts(const data::Recordset &rows, Accounts *accounts)
{
    // Uses the same accountColumn names as the write, so an account keeps its array index in both
    // directions.
    for (int i = 0; i < AccountCount; ++i)
        (*accounts)[i] = text(rows, accountColumn(i));
}

// Appends five parameters in the order of the column lists in insertAddress and updateAddress. The
// ? markers there carry no names, so a changed order here would put values into the wrong columns.
void appendAddress(data::Command &command, const AddressFields &address)
{
    command.appendText(QStringLiteral("Street1"), address.Street1.left(widths::Street), widths::Street);
    command.appendText(QStringLiteral("Street2"), address.Street2.left(widths::Street), widths::Street);
    command.appendInteger(QStringLiteral("City_ID"), address.City_ID);
    command.appendInteger(QStringLiteral("Province_ID"), address.Province_ID);
    command.appendText(QStringLiteral("PostalCode"), address.PostalCode.left(widths::PostalCode), widths::PostalCode);
}

// The result set must have these five column names, whether it comes from the property row, the
// Address table or the procedure for a property's address.
void readAddressColumns(const data::Recordset &rows, AddressFields *address)
{
    address->Street1 = text(rows, QStringLiteral("Street1"));
    address->Street2 = text(rows, QStringLiteral("Street2"));
    address->City_ID = number(rows, QStringLiteral("City_ID"));
    address->Province_ID = number(rows, QStringLiteral("Province_ID"));
    address->PostalCode = text(rows, QStringLiteral("PostalCode"));
}

// Fills one list type from two kinds of result. With units true a row gets its parent property and
// unit number and its name stays blank; otherwise it gets number and name and no parent is read.
// The old rows are dropped first, so a failed read leaves an empty list.
bool readTree(data::Connection &connection, const QString &procedure, bool units, QVector<TreeRow> *rows,
              const IntegerParameters &parameters = {})
{
    rows->clear();
    return readEachRow(connection, procedure, parameters, [&](const data::Recordset &set) {
        // Reserves once, at the first row, when the record count is at hand.
        if (rows->isEmpty())
            rows->reserve(set.recordCount());
        TreeRow row;
        row.id = number(set, QStringLiteral("ID"));
        if (units) {
            row.parentId = number(set, QStringLiteral("Property_ID"));
            row.number = text(set, QStringLiteral("UnitNumber"));
        } else {
            row.number = text(set, QStringLiteral("Number"));
            row.name = text(set, QStringLiteral("Name"));
        }
        rows->append(row);
    });
}

// A write that must touch exactly one row.
bool executeOne(data::Command &command)
{
    int affected = 0;
    // No matching row gives affected 0 and therefore false, so an update of a row that has since
    // been deleted is reported as failed.
    return command.execute(nullptr, &affected) && affected == 1;
}

}

// Handles integer parameters only and appends them in list order. Calls that need text, dates or
// outputs build their own Command.
bool runProcedure(data::Connection &connection, const QString &procedure, const IntegerParameters &parameters,
                  data::Recordset *rows)
{
    data::Command command(connection);
    command.setProcedure(procedure);
    for (const auto &[name, value] : parameters)
        command.appendInteger(name, value);
    return command.execute(rows);
}

// Runs the procedure and hands each row to the callback. False comes back before the first
// callback, so a caller never sees part of a result; an empty result is a success with no
// callbacks.
bool readEachRow(data::Connection &connection, const QString &procedure, const IntegerParameters &parameters,
                 const std::function<void(const data::Recordset &)> &read)
{
    data::Recordset rows;
    if (!runProcedure(connection, procedure, parameters, &rows))
        return false;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        read(rows);
    return true;
}

namespace column {
// Narrows 64 bits to 32, so it suits IDs, flags and small counts. Amounts go through money
// instead.
qint32 number(const data::Recordset &rows, const QString &name) { return static_cast<qint32>(rows[name].toInt64()); }
QString text(const data::Recordset &rows, const QString &name) { return rows[name].toText(); }
QDate date(const data::Recordset &rows, const QString &name)
{
    const data::Field field = rows[name];
    // Null becomes a null QDate, which storedDate later turns into the empty date when the record
    // is written.
    return field.isNull() ? QDate() : field.toDate();
}
// Takes the integer as Currency's raw value, with no scaling here.
Currency money(const data::Recordset &rows, const QString &name) { return Currency::fromRaw(rows[name].toInt64()); }
}

QString propertyCaption(const QString &number, const QString &name)
{
    // Number "12" and name "Elm" give "12 (Elm)".
    return number + QStringLiteral(" (") + name + QLatin1Char(')');
}

bool readPropertyTree(data::Connection &connection, bool all, QVector<TreeRow> *rows)
{
    // The choice between all and fewer properties is made by calling another procedure;
    // readPropertyUnits passes a ListAll parameter instead.
    return readTree(connection, all ? QStringLiteral("sprPropertyTree") : QStringLiteral("sprPropertyTreeAct"), false, rows);
}

// Looks up one unit by typed text. True with found false means that the search ran and matched
// nothing, and row is then left alone.
bool findUnitInTree(data::Connection &connection, const QString &typed, bool all, TreeRow *row, bool *found)
{
    QString pattern = typed;
    // Puts "!" before each wildcard so that it is matched as an ordinary character. The "!" itself
    // must come first: "5%" becomes "5!%", but if "!" were handled after "%", the added "!" would
    // be doubled to "5!!%" and no longer escape the "%".
    for (const QChar wildcard : {QLatin1Char('!'), QLatin1Char('%'), QLatin1Char('_'), QLatin1Char('[')})
        pattern.replace(wildcard, QStringLiteral("!") + wildcard);
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprUnitTreeFind"));
    // The outer percent signs are added after the escaping, so they stay wildcards and let the
    // typed text match anywhere.
    command.appendText(QStringLiteral("Pattern"), QLatin1Char('%') + pattern + QLatin1Char('%'), 250);
    command.appendInteger(QStringLiteral("ListAll"), all ? 1 : 0);
    data::Recordset rows;
    *found = false;
    if (!command.execute(&rows))
        return false;
    if (rows.isEmpty())
        return true;
    // Only the first match is returned, even if there are several.
    rows.moveFirst();
    row->id = number(rows, QStringLiteral("ID"));
    row->parentId = number(rows, QStringLiteral("Property_ID"));
    row->number = text(rows, QStringLiteral("UnitNumber"));
    *found = true;
    return true;
}

// The rows carry the property ID as parentId, read from the result and not copied from the
// argument.
bool readPropertyUnits(data::Connection &connection, qint32 propertyId, bool all, QVector<TreeRow> *rows)
{
    return readTree(connection, QStringLiteral("sprUnitTreeProperty"), true, rows,
                    {{QStringLiteral("PID"), propertyId}, {QStringLiteral("ListAll"), all ? 1 : 0}});
}

// Builds the record in a local and copies it to info at the very end, so info stays as it was when
// the property is not found or either query fails.
bool readProperty(data::Connection &connection, qint32 id, PropertyInfo *info, bool *found)
{
    data::Recordset rows;
    *found = false;
    if (!runProcedure(connection, QStringLiteral("sprPropertyOneID"), {{QStringLiteral("PID"), id}}, &rows))
        return false;
    if (rows.isEmpty())
        return true;
    rows.moveFirst();
    PropertyInfo p;
    p.ID = number(rows, QStringLiteral("ID"));
    p.Number = text(rows, QStringLiteral("Number"));
    p.Name = text(rows, QStringLiteral("Name"));
    p.Address_ID = number(rows, QStringLiteral("Address_ID"));
    readAddressColumns(rows, &p.Address);
    // The flag may be stored as -1 or 1; both become 1.
    p.Active = qAbs(number(rows, QStringLiteral("Active")));
    // Kept with its sign, unlike Active, because -1 has its own meaning here: not chosen yet.
    p.SingleUnit = number(rows, QStringLiteral("SingleUnit"));
    p.UnitType_ID = number(rows, QStringLiteral("UnitType_ID"));
    p.RentalType_ID = number(rows, QStringLiteral("RentalType_ID"));
    p.ComplexType_ID = number(rows, QStringLiteral("ComplexType_ID"));
    p.ProgramType_ID = number(rows, QStringLiteral("ProgramType_ID"));
    p.Town_ID = number(rows, QStringLiteral("Town_ID"));
    p.ClientType_ID = number(rows, QStringLiteral("ClientType_ID"));
    p.Area_ID = number(rows, QStringLiteral("Area_ID"));
    p.Municipality_ID = number(rows, QStringLiteral("Municipality_ID"));
    p.TakeoverDate = date(rows, QStringLiteral("TakeoverDate"));
    p.Floors = number(rows, QStringLiteral("Floors"));
    p.AssessedValue = column::money(rows, QStringLiteral("AssessedValue"));
    p.AssessDate = date(rows, QStringLiteral("AssessDate"));
    p.Supervisor = text(rows, QStringLiteral("Supervisor"));
    p.MSPhone1 = text(rows, QStringLiteral("MSPhone1"));
    p.MSPhone2 = text(rows, QStringLiteral("MSPhone2"));
    p.MSEmail = text(rows, QStringLiteral("MSEmail"));
    p.MSAddress_ID = number(rows, QStringLiteral("MSAddress_ID"));
    p.Notes = text(rows, QStringLiteral("Notes"));
    readAccounts(rows, &p.Acc);
    // Reads the custodian's address separately, as the property row brings only its ID. A missing
    // address row is no error and leaves the fields blank; only a failed query fails the whole
    // read.
    if (p.MSAddress_ID > 0) {
        bool custodianFound = false;
        if (!readAddress(connection, p.MSAddress_ID, &p.Custodian, &custodianFound))
            return false;
    }
    *info = p;
    *found = true;
    return true;
}

// Reads an address by its own ID. A failed query also sets found to false, so the return value is
// needed to tell it from a missing row.
bool readAddress(data::Connection &connection, qint32 id, AddressFields *address, bool *found)
{
    bool ok = false;
    const data::Recordset rows = connection.query(
        QStringLiteral("SELECT [Street1],[Street2],[City_ID],[Province_ID],[PostalCode] FROM [Address] WHERE ([ID]=?);"),
        {id}, &ok);
    *found = ok && !rows.isEmpty();
    if (*found)
        readAddressColumns(rows, address);
    return ok;
}

// Finds the address by property ID, for callers that do not have the address ID. Without a row the
// address passed in is not touched.
bool readPropertyAddress(data::Connection &connection, qint32 propertyId, AddressFields *address, bool *found)
{
    data::Recordset rows;
    *found = false;
    if (!runProcedure(connection, QStringLiteral("sprPropertyAddressID"), {{QStringLiteral("PID"), propertyId}}, &rows))
        return false;
    if (!rows.isEmpty()) {
        rows.moveFirst();
        readAddressColumns(rows, address);
        *found = true;
    }
    return true;
}

bool insertAddress(data::Connection &connection, const AddressFields &address, bool custodian, const QString &login,
                   qint32 *id)
{
    data::Command command(connection);
    // Both texts have the same seven markers, so the parameters below fit either; for a custodian
    // Country_ID is the literal 0 and takes no marker. NOCOUNT suppresses the row count of the
    // INSERT, leaving the SELECT with the new ID as the result to read.
    command.setText(custodian
        ? QStringLiteral("SET NOCOUNT ON;INSERT INTO [Address] ([Street1],[Street2],[City_ID],[Province_ID],[PostalCode],"
                         "[Country_ID],[Entered],[EnteredBy]) VALUES (?,?,?,?,?,0,?,?);SELECT @@IDENTITY AS ID;SET NOCOUNT OFF;")
        : QStringLiteral("SET NOCOUNT ON;INSERT INTO [Address] ([Street1],[Street2],[City_ID],[Province_ID],[PostalCode],"
                         "[Entered],[EnteredBy]) VALUES (?,?,?,?,?,?,?);SELECT @@IDENTITY AS ID;SET NOCOUNT OFF;"));
    appendAddress(command, address);
    // Date and login must follow the five address values, as they do in the column list.
    command.appendDate(QStringLiteral("Entered"), QDate::currentDate());
    command.appendText(QStringLiteral("EnteredBy"), login.left(widths::Login), widths::Login);
    data::Recordset rows;
    if (!command.execute(&rows) || rows.isEmpty())
        return false;
    rows.moveFirst();
    *id = number(rows, QStringLiteral("ID"));
    // An ID that is not positive counts as a failed insert, so the caller never links a property
    // to address 0.
    return *id > 0;
}

// Records the change in Maintained and MaintainedBy; the Entered columns of the insert stay as
// they are.
bool updateAddress(data::Connection &connection, qint32 id, const AddressFields &address, const QString &login)
{
    data::Command command(connection);
    command.setText(QStringLiteral("UPDATE [Address] SET [Street1]=?,[Street2]=?,[City_ID]=?,[Province_ID]=?,[PostalCode]=?,"
                                   "[Maintained]=?,[MaintainedBy]=? WHERE ([ID]=?);"));
    appendAddress(command, address);
    command.appendDate(QStringLiteral("Maintained"), QDate::currentDate());
    command.appendText(QStringLiteral("MaintainedBy"), login.left(widths::Login), widths::Login);
    // Goes last because the WHERE marker comes after all the SET markers.
    command.appendInteger(QStringLiteral("ID"), id);
    return executeOne(command);
}

// Automatic is true only for a stored 1. No row, null or another number means that numbers are
// typed by hand, and the function still returns true as long as the query ran.
bool propertyNumbersAutomatic(data::Connection &connection, bool *automatic)
{
    bool ok = false;
    const data::Recordset rows = connection.query(QStringLiteral("SELECT [ANProperty] FROM [AutoNumber];"), {}, &ok);
    *automatic = ok && !rows.isEmpty() && !rows[QStringLiteral("ANProperty")].isNull()
        && rows[QStringLiteral("ANProperty")].toInt64() == 1;
    return ok;
}

namespace {

// Shared by insert and update, so both procedures must accept these parameter names. Any non-zero
// Active is sent as true.
void appendPropertyHead(data::Command &command, const PropertyInfo &p)
{
    command.appendText(QStringLiteral("PNum"), p.Number.left(widths::Number), widths::Number);
    command.appendText(QStringLiteral("PName"), p.Name.left(widths::Name), widths::Name);
    command.appendInteger(QStringLiteral("AdID"), p.Address_ID);
    command.appendFlag(QStringLiteral("Active"), p.Active != 0);
}

void appendPropertyTypes(data::Command &command, const PropertyInfo &p)
{
    command.appendInteger(QStringLiteral("RTID"), p.RentalType_ID);
    command.appendInteger(QStringLiteral("UTID"), p.UnitType_ID);
    command.appendInteger(QStringLiteral("CoTID"), p.ComplexType_ID);
    command.appendInteger(QStringLiteral("PTID"), p.ProgramType_ID);
    // The city comes from the property's address, so the property row follows it at every save.
    // Town_ID is a separate value that both callers append themselves.
    command.appendInteger(QStringLiteral("CID"), p.Address.City_ID);
    command.appendInteger(QStringLiteral("ClTID"), p.ClientType_ID);
    command.appendInteger(QStringLiteral("ArID"), p.Area_ID);
    command.appendInteger(QStringLiteral("MID"), p.Municipality_ID);
}

// The name of the address parameter is passed in because the insert procedure calls it MSAdID and
// the update procedure MSAddress_ID.
void appendCustodian(data::Command &command, const PropertyInfo &p, const QString &addressName)
{
    command.appendText(QStringLiteral("Supervisor"), p.Supervisor.left(widths::Supervisor), widths::Supervisor);
    command.appendText(QStringLiteral("MSPhone1"), p.MSPhone1.left(widths::Phone), widths::Phone);
    command.appendText(QStringLiteral("MSPhone2"), p.MSPhone2.left(widths::Phone), widths::Phone);
    command.appendText(QStringLiteral("MSEmail"), p.MSEmail.left(widths::Email), widths::Email);
    command.appendInteger(addressName, p.MSAddress_ID);
}

}

// Needs Address_ID and MSAddress_ID to be set already, so the address rows have to be inserted
// first. Changes info only once a valid new ID is back.
bool insertProperty(data::Connection &connection, PropertyInfo &info, const QString &login, bool automatic)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("insNewProperty"));
    appendPropertyHead(command, info);
    // Sent only here: updateProperty does not pass the choice between single and multiple units.
    command.appendSmallInt(QStringLiteral("SingleUnit"), info.SingleUnit);
    appendPropertyTypes(command, info);
    // A null date is replaced by the empty date, so no null reaches the procedure.
    command.appendDate(QStringLiteral("Takeover"), storedDate(info.TakeoverDate));
    command.appendTinyInt(QStringLiteral("Floors"), info.Floors);
    command.appendCurrency(QStringLiteral("Value"), info.AssessedValue);
    command.appendDate(QStringLiteral("Assess"), storedDate(info.AssessDate));
    appendCustodian(command, info, QStringLiteral("MSAdID"));
    command.appendText(QStringLiteral("Notes"), info.Notes, widths::PropertyNotes);
    appendAccounts(command, info.Acc);
    command.appendText(QStringLiteral("EnteredBy"), login.left(widths::Login), widths::Login);
    command.appendInteger(QStringLiteral("TwID"), info.Town_ID);
    command.appendOutput(QStringLiteral("PID"), data::DataType::Integer);
    // A text output needs a size to receive its value; this one is as wide as a property number.
    command.appendOutput(QStringLiteral("Auto"), data::DataType::VarChar).size = widths::Number;
    if (!command.execute())
        return false;
    const qint32 id = command.parameter(QStringLiteral("PID"))->toInt();
    // The procedure can run and still return no usable ID, which counts as a failure.
    if (id <= 0)
        return false;
    info.ID = id;
    // Replaces the number in the record with the one the procedure assigned. Without automatic
    // numbers the typed one stays.
    if (automatic)
        info.Number = command.parameter(QStringLiteral("Auto"))->toText();
    return true;
}

bool updateProperty(data::Connection &connection, const PropertyInfo &info, const QString &login)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("updProperty"));
    appendPropertyHead(command, info);
    appendPropertyTypes(command, info);
    appendCustodian(command, info, QStringLiteral("MSAddress_ID"));
    command.appendText(QStringLiteral("Notes"), info.Notes, widths::PropertyNotes);
    command.appendDate(QStringLiteral("TakeoverDate"), storedDate(info.TakeoverDate));
    command.appendTinyInt(QStringLiteral("Floors"), info.Floors);
    command.appendCurrency(QStringLiteral("AssessedValue"), info.AssessedValue);
    command.appendDate(QStringLiteral("AssessDate"), storedDate(info.AssessDate));
    appendAccounts(command, info.Acc);
    command.appendText(QStringLiteral("User"), login.left(widths::Login), widths::Login);
    command.appendInteger(QStringLiteral("TwID"), info.Town_ID);
    command.appendInteger(QStringLiteral("PID"), info.ID);
    // The ID is tested before the command runs, so a property that has never been stored is
    // refused without a database call.
    return info.ID > 0 && executeOne(command);
}

// Creates the one unit of a single-unit property from the property's own data: its name as unit
// number, the same address row, rental type, unit type and accounts. info.ID must already be that
// of the stored property.
bool insertSingleUnit(data::Connection &connection, const PropertyInfo &info, const QString &login)
{
    data::Command command(connection);
    command.setText(QStringLiteral(
        "INSERT INTO [Unit] ([UnitNumber],[Address_ID],[Floor],[Property_ID],[Status],[UOrder],[RentalType_ID],"
        "[UnitType_ID],[AccRent],[AccMaint],[AccBadDebt],[AccMisc],[AccOther1],[AccOther2],[Entered],[EnteredBy]) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);"));
    // Unit numbers are shorter than names: of a 30-character property name only the first 20 are
    // kept.
    command.appendText(QStringLiteral("UnitNumber"), info.Name.left(widths::UnitNumber), widths::UnitNumber);
    command.appendInteger(QStringLiteral("Address_ID"), info.Address_ID);
    command.appendTinyInt(QStringLiteral("Floor"), 0);
    command.appendInteger(QStringLiteral("Property_ID"), info.ID);
    command.appendTinyInt(QStringLiteral("Status"), 0);
    command.appendSmallInt(QStringLiteral("UOrder"), 0);
    command.appendInteger(QStringLiteral("RentalType_ID"), info.RentalType_ID);
    command.appendInteger(QStringLiteral("UnitType_ID"), info.UnitType_ID);
    // Fills markers nine to fourteen, so it must stay between the unit type and the entry date.
    appendAccounts(command, info.Acc);
    command.appendDate(QStringLiteral("Entered"), QDate::currentDate());
    command.appendText(QStringLiteral("EnteredBy"), login.left(widths::Login), widths::Login);
    return executeOne(command);
}

// Works out each unit's status for the given day from its stored status and LetUntil. If the query
// fails, occupied keeps the caller's value, so test the return value first; a property without
// units gives false.
bool unitsOccupied(data::Connection &connection, qint32 propertyId, bool *occupied, const QDate &today)
{
    data::Recordset rows;
    if (!runProcedure(connection, QStringLiteral("sprUnitOccupied"), {{QStringLiteral("PID"), propertyId}}, &rows))
        return false;
    *occupied = false;
    // Stops at the first unit with status 1, since one is enough for the answer.
    for (rows.moveFirst(); !rows.eof() && !*occupied; rows.moveNext())
        *occupied = unitshown::status(rows[QStringLiteral("Status")], rows[QStringLiteral("LetUntil")], today) == 1;
    return true;
}

// Empties the list before reading, so a failed read does not leave the assets of another property
// in it.
bool readAssets(data::Connection &connection, qint32 propertyId, QVector<AssetInfo> *assets)
{
    assets->clear();
    return readEachRow(connection, QStringLiteral("sprPropertyAssets"), {{QStringLiteral("PID"), propertyId}},
                       [assets](const data::Recordset &rows) {
        AssetInfo a;
        a.ID = number(rows, QStringLiteral("ID"));
        a.Property_ID = number(rows, QStringLiteral("Property_ID"));
        a.Asset = text(rows, QStringLiteral("Asset"));
        a.SerialNum = text(rows, QStringLiteral("SerialNum"));
        a.Amount = column::money(rows, QStringLiteral("Amount"));
        // Dates are normalised on reading too, so a null purchase date is held as the empty date,
        // which AssetInfo::isEmpty treats as none.
        a.DatePurchase = storedDate(date(rows, QStringLiteral("DatePurchase")));
        a.Comment = text(rows, QStringLiteral("Comment"));
        assets->append(a);
    });
}

// Inserts or updates depending on whether the asset has an ID. Property_ID must be set beforehand;
// savePropertyOnce fills it in for new lines.
bool writeAsset(data::Connection &connection, AssetInfo &asset)
{
    data::Command command(connection);
    const bool isNew = asset.ID == 0;
    // Both texts begin with the same six values in the same order. The update has a seventh marker
    // for the ID, which is appended only in its own branch.
    command.setText(isNew
        ? QStringLiteral("SET NOCOUNT ON;INSERT INTO [PropertyAssets] ([Property_ID],[Asset],[SerialNum],[Amount],"
                         "[DatePurchase],[Comment]) Values (?,?,?,?,?,?);SELECT @@IDENTITY AS ID;SET NOCOUNT OFF;")
        : QStringLiteral("UPDATE [PropertyAssets] SET [Property_ID]=?,[Asset]=?,[SerialNum]=?,[Amount]=?,[DatePurchase]=?,"
                         "[Comment]=? WHERE ([ID]=?);"));
    command.appendInteger(QStringLiteral("Property_ID"), asset.Property_ID);
    command.appendText(QStringLiteral("Asset"), asset.Asset.left(widths::Asset), widths::Asset);
    command.appendText(QStringLiteral("SerialNum"), asset.SerialNum.left(widths::SerialNum), widths::SerialNum);
    command.appendCurrency(QStringLiteral("Amount"), asset.Amount);
    command.appendDate(QStringLiteral("DatePurchase"), storedDate(asset.DatePurchase));
    command.appendText(QStringLiteral("Comment"), asset.Comment.left(widths::AssetComment), widths::AssetComment);
    if (!isNew) {
        command.appendInteger(QStringLiteral("ID"), asset.ID);
        return executeOne(command);
    }
    data::Recordset rows;
    if (!command.execute(&rows) || rows.isEmpty())
        return false;
    rows.moveFirst();
    const qint32 id = number(rows, QStringLiteral("ID"));
    if (id <= 0)
        return false;
    // Once set, the ID makes the next save of this asset an update instead of a second insert.
    asset.ID = id;
    return true;
}

}
