/*
 * Produces five property reports: the property list, details, assets, units with tenants, and
 * vacant units. Each Print_ function follows the same path: it declares the output fields on a
 * DataPipe, has Start_Report run the named query into a recordset, copies the rows into the pipe
 * as name and value pairs, and finally calls output to preview or export. A failure in
 * Start_Report or addRow ends the function before output, so a partly filled report is not shown.
 * Nothing is kept between calls; the database connection comes from the shared report globals.
 */
#include "report/printing/PropertyReports.h"

#include "report/core/Pipeline.h"
#include "report/core/modGlobal.h"
#include "report/printing/RentLookups.h"
#include "common/TenantRent.h"

#include <cstdlib>

using namespace modReport;

namespace modPrint {

namespace {

using Values = QList<QPair<QString, QVariant>>;

// Reads the text as Latin-1, one byte to a character, so field and column names passed here must
// stay within that set.
QString name(const char *text) { return QLatin1String(text); }

// A unit row's tenant's rent on the day; nothing for a unit without a tenant, a day the
// tenancy does not owe or one without a rent in force.
QVariant rentInForce(const tenancyrent::Book &rents, data::Recordset &rows, const QDate &day)
{
    // Tested before toInt, so that a vacant unit is not looked up under a number made from Null.
    const data::Field tenant = rows.field(name("Tenant_ID"));
    if (tenant.isNull())
        return QVariant();
    // The result carries both a rent and a flag saying whether it applies. The rent is used only
    // with the flag set, which keeps "no rent in force" (Null) apart from a rent that is really
    // zero.
    const tenancyrent::DayRent r = rents.owedOnDay(tenant.toInt(), rows.field(name("Unit_ID")).toInt(), day);
    return r.inForce ? QVariant::fromValue(r.rent) : QVariant();
}

// A flag column as 1 or 0, whatever sign the database stores for true.
QVariant absoluteFlag(const data::Field &field)
{
    // Only the sign is dropped: -1 and 1 both give 1, and 0 stays 0. Null remains Null, so an
    // unset flag does not read as false.
    return field.isNull() ? QVariant() : QVariant(std::abs(field.toInt()));
}

// The fields a property's units share in the units-and-tenants and vacant-units reports.
const QStringList PropertyAddressFields = {
    QStringLiteral("Property Number"), QStringLiteral("Property Name"), QStringLiteral("Property Address 1"),
    QStringLiteral("Property Address 2"), QStringLiteral("Property City"), QStringLiteral("Property Province"),
    QStringLiteral("Property Postal Code")};

// Fills the fields named in PropertyAddressFields from the current row. The names are written out
// in both places, so a field renamed or added in one must be changed in the other. Callers append
// their own unit fields to the list returned here.
Values propertyAddress(const data::Recordset &rows)
{
    return {{name("Property Number"), Text_Value(rows.field(name("PropNumber")))},
            {name("Property Name"), Text_Value(rows.field(name("PropName")))},
            {name("Property Address 1"), Text_Value(rows.field(name("Street1")))},
            {name("Property Address 2"), Text_Value(rows.field(name("Street2")))},
            {name("Property City"), Text_Value(rows.field(name("CityName")))},
            {name("Property Province"), Text_Value(rows.field(name("ProvinceName")))},
            {name("Property Postal Code"), Text_Value(rows.field(name("PostalCode")))}};
}

}

// Lists properties with their city, municipality and area. The activeOnly number is handed to the
// query unchanged as its Active parameter, so the filtering happens there and not in the loop.
void Print_PropertyList(const QString &path, qint16 activeOnly, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_PropertyList");
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    pipe.setFields({name("Property Number"), name("Property Name"), name("City"), name("Municipality"), name("Area")});
    data::Recordset rows;
    if (!Start_Report(pipe, path, QStringLiteral("rptPropertyList"),
                      {{QStringLiteral("Active"), activeOnly}}, rows, location))
        return;
    // With an empty result the body never runs, yet output is still called after the loop.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (!pipe.addRow({{name("Property Number"), Text_Value(rows.field(name("Number")))},
                          {name("Property Name"), Text_Value(rows.field(name("Name")))},
                          {name("City"), Text_Value(rows.field(name("City")))},
                          {name("Municipality"), Text_Value(rows.field(name("Municipality")))},
                          {name("Area"), Text_Value(rows.field(name("Area")))}}))
            return;
    }
    pipe.output(preview, exportIt, QStringLiteral("Property List"), QString());
}

// Prints the full record of one property: address, supervisor, ledger accounts and an optional
// field. The field names are declared first in fixed groups, and each row then builds a value list
// under the same names, partly through the small lambdas in the loop.
void Print_PropertyDetails(const QString &path, qint32 propertyId, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_PropertyDetails");
    static const QStringList Texts = {
        QStringLiteral("Property Name"), QStringLiteral("Address1"), QStringLiteral("Address2"), QStringLiteral("City"),
        QStringLiteral("Postal Code"), QStringLiteral("Province"), QStringLiteral("Notes"), QStringLiteral("Municipality"),
        QStringLiteral("Area"), QStringLiteral("City Town"), QStringLiteral("Complex Type"),
        QStringLiteral("Program Type"), QStringLiteral("Client Type"), QStringLiteral("Takeover Date")};
    // Besides the supervisor's contact details, this group holds the account fields and the
    // optional field. The Desc and Type names must match those the account lambdas build by adding
    // " Desc" and " Type" to the base name, as "Other1 Account" becomes "Other1 Account Type".
    static const QStringList Supervisor = {
        QStringLiteral("Supervisor"), QStringLiteral("Super Address1"), QStringLiteral("Super Address2"),
        QStringLiteral("Super City"), QStringLiteral("Super Postal Code"), QStringLiteral("Super Province"),
        QStringLiteral("Super Phone1"), QStringLiteral("Super Phone2"), QStringLiteral("Super Email"),
        QStringLiteral("Rent Account"), QStringLiteral("Rent Account Desc"), QStringLiteral("Maint Account"),
        QStringLiteral("Maint Account Desc"), QStringLiteral("Bad Debt Account"), QStringLiteral("Bad Debt Account Desc"),
        QStringLiteral("Misc Account"), QStringLiteral("Misc Account Desc"), QStringLiteral("Other1 Account"),
        QStringLiteral("Other1 Account Desc"), QStringLiteral("Other1 Account Type"), QStringLiteral("Other2 Account"),
        QStringLiteral("Other2 Account Desc"), QStringLiteral("Other2 Account Type"),
        QStringLiteral("Optional Field Name"), QStringLiteral("Optional Field YesNo"),
        QStringLiteral("Optional Field Data"), QStringLiteral("Optional Field Type")};
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    // The joined lists set the declared order: number and active flag, the general texts, the two
    // assessment fields, then the supervisor group. Assessed Value is also named in the second
    // list because it carries a Currency, not text.
    pipe.setFields(QStringList{name("Property Number"), name("Active")} + Texts
                       + QStringList{name("Assessed Value"), name("Assess Date")} + Supervisor,
                   {name("Assessed Value")});
    // Gives these three fields an integer type; Active, for one, receives the int that
    // absoluteFlag returns.
    for (const char *small : {"Active", "Optional Field YesNo", "Optional Field Type"})
        pipe.setFieldType(name(small), QMetaType::fromType<int>());
    data::Recordset rows;
    if (!Start_Report(pipe, path, QStringLiteral("rptPropertyDetails"),
                      {{QStringLiteral("PID"), propertyId}}, rows, location))
        return;
    // Declared outside the loop because the report heading is needed only after the last row has
    // been read.
    QString title;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // The lambdas capture the recordset by reference and read whichever row it stands on, so
        // they must be used before moveNext.
        auto text = [&](const char *column) { return Text_Value(rows.field(name(column))); };
        auto date = [&](const char *column) { return Date_Text(rows.field(name(column))); };
        // An account and its description; an empty account is not looked up.
        auto account = [&](const char *field, const char *column, Values &values) {
            const QString number = rows.field(name(column)).toText().trimmed();
            values.append({name(field), text(column)});
            values.append({name(field) + QStringLiteral(" Desc"), Return_GLAccountDesc(number)});
        };
        // An optional revenue account carries the company's name for it only when it is set.
        auto other = [&](const char *field, const char *column, const char *typeName, Values &values) {
            // The trimmed number decides all three values. A column holding only spaces counts as
            // no account, so its description and type come out as empty strings and neither lookup
            // is made.
            const QString number = rows.field(name(column)).toText().trimmed();
            values.append({name(field), number});
            values.append({name(field) + QStringLiteral(" Desc"),
                           number.isEmpty() ? QString() : Return_GLAccountDesc(number)});
            // The type is not in the row: it is a default stored under typeName, B_OA1Name for the
            // first account and B_OA2Name for the second.
            values.append({name(field) + QStringLiteral(" Type"),
                           number.isEmpty() ? QVariant(QString()) : Default_Value(name(typeName)).value()});
        };
        // Kept in a variable because a Null here is replaced by a default Currency, where the
        // assets report leaves the column to Money_Value.
        const data::Field assessed = rows.field(name("AssessedValue"));
        Values values = {
            {name("Property Number"), text("Number")}, {name("Active"), absoluteFlag(rows.field(name("Active")))},
            {name("Property Name"), text("Name")}, {name("Address1"), text("Street1")},
            {name("Address2"), text("Street2")}, {name("City"), text("City")},
            {name("Postal Code"), text("PostalCode")}, {name("Province"), text("Province")},
            {name("Notes"), text("Notes")}, {name("Municipality"), text("Municipality")}, {name("Area"), text("Area")},
            {name("City Town"), text("CityTown")}, {name("Complex Type"), text("ComplexType")},
            {name("Program Type"), text("ProgramType")}, {name("Client Type"), text("ClientType")},
            {name("Takeover Date"), date("TakeoverDate")},
            {name("Assessed Value"), QVariant::fromValue(assessed.isNull() ? Currency() : assessed.toCurrency())},
            {name("Assess Date"), date("AssessDate")}, {name("Supervisor"), text("Supervisor")},
            {name("Super Address1"), text("SuperStreet1")}, {name("Super Address2"), text("SuperStreet2")},
            {name("Super City"), text("SuperCity")}, {name("Super Postal Code"), text("SuperPostal")},
            {name("Super Province"), text("SuperProvince")}, {name("Super Phone1"), text("MSPhone1")},
            {name("Super Phone2"), text("MSPhone2")}, {name("Super Email"), text("MSEmail")}};
        // The helpers append to values in call order, two entries for each of these accounts and
        // three for each of the other two, following the order in which the fields were declared.
        account("Rent Account", "AccRent", values);
        account("Maint Account", "AccMaint", values);
        account("Bad Debt Account", "AccBadDebt", values);
        account("Misc Account", "AccMisc", values);
        other("Other1 Account", "AccOther1", "B_OA1Name", values);
        other("Other2 Account", "AccOther2", "B_OA2Name", values);
        values.append({name("Optional Field Name"), text("OptField")});
        values.append({name("Optional Field YesNo"), Int_Value(rows.field(name("FieldData1")))});
        // Takes the whole row and not one field, since how FieldData2 is shown depends on DataType
        // and, for list values, on optList.
        values.append({name("Optional Field Data"), OptionalField_Data(rows)});
        values.append({name("Optional Field Type"), Int_Value(rows.field(name("FieldType")))});
        if (!pipe.addRow(values))
            return;
        // Overwritten on each row, so the last row's property name is the one in the heading.
        title = rows.field(name("Name")).toText().trimmed();
    }
    // If the query returned no rows, title is still empty and the heading is just " Details".
    pipe.output(preview, exportIt, title + QStringLiteral(" Details"), QString());
}

// Prints one line for each asset row, repeating the property's number, name and assessment on
// every line. Both propertyId and activeOnly go to the query as parameters; the loop itself
// filters nothing.
void Print_PropertyAssets(const QString &path, bool activeOnly, qint32 propertyId, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_PropertyAssets");
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    // The second list names the two money fields again; both are filled through Money_Value below.
    pipe.setFields({name("Property Number"), name("Property Name"), name("Assessed Value"), name("Assess Date"),
                    name("Asset Name"), name("Serial Number"), name("Asset Value"), name("Date Purchased"),
                    name("Comments")},
                   {name("Assessed Value"), name("Asset Value")});
    data::Recordset rows;
    if (!Start_Report(pipe, path, QStringLiteral("rptPropertyAssets"),
                      {{QStringLiteral("PID"), propertyId}, {QStringLiteral("Active"), activeOnly}}, rows, location))
        return;
    QString title;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        auto date = [&](const char *column) { return Date_Text(rows.field(name(column))); };
        if (!pipe.addRow({{name("Property Number"), Text_Value(rows.field(name("Number")))},
                          {name("Property Name"), Text_Value(rows.field(name("Name")))},
                          {name("Assessed Value"), Money_Value(rows.field(name("AssessedValue")))},
                          {name("Assess Date"), date("AssessDate")},
                          {name("Asset Name"), Text_Value(rows.field(name("Asset")))},
                          {name("Serial Number"), Text_Value(rows.field(name("SerialNum")))},
                          {name("Asset Value"), Money_Value(rows.field(name("Amount")))},
                          {name("Date Purchased"), date("DatePurchase")},
                          {name("Comments"), Text_Value(rows.field(name("Comment")))}}))
            return;
        // As in the details report, the heading takes the name from the last row added.
        title = rows.field(name("Name")).toText().trimmed();
    }
    pipe.output(preview, exportIt, title + QStringLiteral(" Assests"), QString());
}

// Prints a property's units with the tenant, rent and move-in date of each. It combines two
// sources: the query supplies the unit and tenant columns, while the rent comes from a
// tenancyrent::Book worked out for today.
void Print_PropDetailWithTenantsReport(const QString &path, qint32 propertyId, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_PropDetailWithTenantsReport");
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    pipe.omitProgram();
    pipe.setFields(PropertyAddressFields
                       + QStringList{name("Property Floors"), name("Property Notes"), name("Property Complex"),
                                     name("Unit Number"), name("Unit Rent"), name("Unit Status"), name("Unit Type Name"),
                                     name("Unit Rental Type"), name("Tenant Number"), name("First Name"),
                                     name("Last Name"), name("Phone Number"), name("Tenant Notes"), name("Rent"),
                                     name("Move In Date"), name("Responsibility Date")},
                   {name("Unit Rent"), name("Rent")});
    // These two are declared as real dates, which is why Move In Date is filled through Date_Value
    // below and not through the Date_Text used by the details and assets reports.
    pipe.setFieldType(name("Move In Date"), QMetaType::fromType<QDate>());
    pipe.setFieldType(name("Responsibility Date"), QMetaType::fromType<QDate>());
    data::Recordset rows;
    // Read once and used for the query, the shown status and the rent, so that all rows describe
    // the same day even if the run passes midnight.
    const QDate today = QDate::currentDate();
    if (!Start_Report(pipe, path, QStringLiteral("rptPropUnitTenant"),
                      {{QStringLiteral("PID"), propertyId}, {QStringLiteral("TODAY"), today}}, rows, location))
        return;
    tenancyrent::Book rents;
    // The book is read once, before the loop, and then asked for each row's rent. If it cannot be
    // read, the error is reported and the report stops, since rows without rents would look like
    // units where none is owed.
    if (!rents.read(*m_cnnDatabase)) {
        ErrorADO(data::GenericFailure, QStringLiteral("The rent schedules cannot be read."), location);
        return;
    }
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        auto text = [&](const char *column) { return Text_Value(rows.field(name(column))); };
        // A Null phone stays Null and is not passed to Phone_Text for formatting.
        const data::Field phone = rows.field(name("Phone1"));
        Values values = propertyAddress(rows);
        // Unit fields follow the shared address fields. The status is not taken straight from a
        // column: Unit_ShownStatus derives it from the row and the day, and Unit_StatusText turns
        // the code into a word.
        values += {{name("Property Floors"), text("Floors")}, {name("Property Notes"), text("PropNotes")},
                   {name("Property Complex"), text("ComplexName")}, {name("Unit Number"), text("UnitNumber")},
                   {name("Unit Rent"), Money_Value(rows.field(name("UnitRent")))},
                   {name("Unit Status"), Unit_StatusText(Unit_ShownStatus(rows, today))},
                   {name("Unit Type Name"), text("UnitTypeName")}, {name("Unit Rental Type"), text("UnitRentalType")},
                   {name("Tenant Number"), text("TenantNumber")}, {name("First Name"), text("FirstName")},
                   {name("Last Name"), text("LastName")},
                   {name("Phone Number"), phone.isNull() ? QVariant() : QVariant(Phone_Text(phone.value()))},
                   {name("Rent"), rentInForce(rents, rows, today)},
                   {name("Move In Date"), Date_Value(rows.field(name("MoveIn")))}};
        if (!pipe.addRow(values))
            return;
    }
    pipe.output(preview, exportIt, QStringLiteral("Pre Rent Roll "), QString());
}

// Prints the vacant units of a property with the same address block as the tenants report, but
// without tenant columns, so no rent book is read. Which units count as vacant is left to the
// query; the loop adds every row it returns.
void Print_PropertyVacantUnitReport(const QString &path, qint32 propertyId, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_PropertyVacantUnitReport");
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    pipe.omitProgram();
    pipe.setFields(PropertyAddressFields
                       + QStringList{name("Unit Number"), name("Unit Rent"), name("Unit Status"),
                                     name("Unit Type Name"), name("Unit Rental Type")},
                   {name("Unit Rent")});
    data::Recordset rows;
    // One date serves both the query and the status shown, so the two cannot fall on different
    // days.
    const QDate today = QDate::currentDate();
    // Unlike the other reports, this one hands Start_Report a text of its own as the last
    // argument.
    if (!Start_Report(pipe, path, QStringLiteral("rptPropVacantUnit"),
                      {{QStringLiteral("PID"), propertyId}, {QStringLiteral("TODAY"), today}}, rows, location,
                      QStringLiteral("Vacant Unit Report Error")))
        return;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        Values values = propertyAddress(rows);
        // Unit Rent is the unit's own UnitRent column, not a tenant's rent in force.
        values += {{name("Unit Number"), Text_Value(rows.field(name("UnitNumber")))},
                   {name("Unit Rent"), Money_Value(rows.field(name("UnitRent")))},
                   {name("Unit Status"), Unit_StatusText(Unit_ShownStatus(rows, today))},
                   {name("Unit Type Name"), Text_Value(rows.field(name("UnitTypeName")))},
                   {name("Unit Rental Type"), Text_Value(rows.field(name("UnitRentalType")))}};
        if (!pipe.addRow(values))
            return;
    }
    pipe.output(preview, exportIt, QStringLiteral("Property Unit Vacancy "), QString());
}

}
