/*
 * Builds the unit list, the details and the history of units as rows of a data pipe, then hands
 * them on for preview, export or printing. Each report follows one order: declare the columns, let
 * Start_Report fill the recordset, add one pipe row per record, and call output last. A false from
 * Start_Report or addRow ends the report before output, so a half-built dataset is not shown. The
 * column names tie the steps together: the keys given to addRow are spelled as they were in
 * setFields.
 */
#include "report/printing/PropertyReports.h"

#include "report/core/Pipeline.h"
#include "report/core/modGlobal.h"
#include "report/printing/RentLookups.h"

using namespace modReport;

namespace modPrint {

namespace {

// Shortens the many column and parameter names below; the text is read as Latin-1, so names passed
// here must stay within that character set.
QString name(const char *text) { return QLatin1String(text); }

// "<unit> - <property>" of a result row, the start of a unit report's export title.
QString unitTitle(const data::Recordset &rows)
{
    // Each part is trimmed before joining, so "12 " and " Elm Court" give "12 - Elm Court".
    return rows.field(name("UnitNumber")).toText().trimmed() + QStringLiteral(" - ")
           + rows.field(name("Property")).toText().trimmed();
}


}

void Print_UnitList(const QString &path, qint32 propertyId, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_UnitList");
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    // The second list repeats the columns that the row loop fills through Money_Value. A new money
    // column belongs in both lists and in the addRow call, under the same spelling.
    pipe.setFields({name("Unit"), name("Property"), name("Status"), name("Unit Type"), name("Rental Type"),
                    name("Rent"), name("PScale"), name("MScale"), name("Floor")},
                   {name("Rent"), name("PScale"), name("MScale")});
    data::Recordset rows;
    // Taken once before the loop, so one day decides the status of every row even when the report
    // runs past midnight.
    const QDate today = QDate::currentDate();
    if (!Start_Report(pipe, path, QStringLiteral("rptUnitList"), {{QStringLiteral("PID"), propertyId}}, rows, location))
        return;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // The property's name comes from the result column Name here, while the details and
        // history reports read it from Property. Status is not copied from a column:
        // Unit_ShownStatus works it out from the whole row and today's date, and Unit_StatusWord
        // turns that into the printed word.
        if (!pipe.addRow({{name("Unit"), Text_Value(rows.field(name("UnitNumber")))},
                          {name("Property"), Text_Value(rows.field(name("Name")))},
                          {name("Status"), Unit_StatusWord(Unit_ShownStatus(rows, today))},
                          {name("Unit Type"), Text_Value(rows.field(name("UnitType")))},
                          {name("Rental Type"), Text_Value(rows.field(name("RentalType")))},
                          {name("Rent"), Money_Value(rows.field(name("Rent")))},
                          {name("PScale"), Money_Value(rows.field(name("PScale")))},
                          {name("MScale"), Money_Value(rows.field(name("MScale")))},
                          {name("Floor"), Floor_Text(rows.field(name("Floor")))}}))
            return;
    }
    pipe.output(preview, exportIt, QStringLiteral("Unit List"), QString());
}

void Print_UnitDetails(const QString &path, qint32 unitId, qint32 propertyId, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_UnitDetails");
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    pipe.setFields({name("Unit"), name("Property"), name("Status"), name("Unit Type"), name("Rental Type"),
                    name("Rent"), name("PScale"), name("MScale"), name("Floor"), name("Address1"), name("Address2"),
                    name("City"), name("Postal Code"), name("Province"), name("Notes"), name("Date Avail"),
                    name("Optional Field Name"), name("Optional Field YesNo"), name("Optional Field Data"),
                    name("Optional Field Type")},
                   {name("Rent"), name("PScale"), name("MScale")});
    // These two columns are filled by Int_Value and so are declared as int; like the field list,
    // the types are set before Start_Report runs.
    pipe.setFieldType(name("Optional Field YesNo"), QMetaType::fromType<int>());
    pipe.setFieldType(name("Optional Field Type"), QMetaType::fromType<int>());
    data::Recordset rows;
    const QDate today = QDate::currentDate();
    if (!Start_Report(pipe, path, QStringLiteral("rptUnitDetails"),
                      {{QStringLiteral("UID"), unitId}, {QStringLiteral("PID"), propertyId}}, rows, location))
        return;
    // The option-code setting the selector was opened with: 0 shows codes, anything else names.
    const bool codes = m_intOptCode == 0;
    QString title;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // Captures the recordset by reference, so it reads whichever row the loop stands on.
        auto text = [&](const char *column) { return Text_Value(rows.field(name(column))); };
        // Builds the source column from a stem and the option setting: "City" reads CityCode when
        // codes is true and CityName otherwise. The stems used below are Unit, Rental, City and
        // Prov, so the query must supply the column of the chosen kind for all four.
        auto option = [&](const char *stem) {
            return Text_Value(rows.field(name(stem) + (codes ? QStringLiteral("Code") : QStringLiteral("Name"))));
        };
        if (!pipe.addRow({{name("Unit"), text("UnitNumber")}, {name("Property"), text("Property")},
                          {name("Status"), Unit_StatusWord(Unit_ShownStatus(rows, today))},
                          {name("Unit Type"), option("Unit")}, {name("Rental Type"), option("Rental")},
                          {name("Rent"), Money_Value(rows.field(name("Rent")))},
                          {name("PScale"), Money_Value(rows.field(name("PScale")))},
                          {name("MScale"), Money_Value(rows.field(name("MScale")))},
                          {name("Floor"), Floor_Text(rows.field(name("Floor")))},
                          {name("Address1"), text("Street1")}, {name("Address2"), text("Street2")},
                          {name("City"), option("City")}, {name("Postal Code"), text("PostalCode")},
                          {name("Province"), option("Prov")}, {name("Notes"), text("Notes")},
                          {name("Date Avail"),
                           Date_Text(rows.field(name("DateAvail")))},
                          {name("Optional Field Name"), text("OptField")},
                          {name("Optional Field YesNo"), Int_Value(rows.field(name("FieldData1")))},
                          {name("Optional Field Data"), OptionalField_Data(rows)},
                          {name("Optional Field Type"), Int_Value(rows.field(name("FieldType")))}}))
            return;
        // Each row overwrites the title, so with several rows the last one names the export. It is
        // read inside the loop because the recordset is past its end afterwards.
        title = unitTitle(rows);
    }
    // A unit 12 in Elm Court gives "12 - Elm Court Details".
    pipe.output(preview, exportIt, title + QStringLiteral(" Details"), QString());
}

void Print_UnitHistory(const QString &path, qint32 unitId, qint32 propertyId, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_UnitHistory");
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    pipe.setFields({name("Unit Name"), name("Property Name"), name("Tenant Number"), name("Tenant Name"),
                    name("Move In Date"), name("Move Out Date"), name("Move Out Reason"), name("Move Out Details"),
                    name("Responsibility Date"), name("Rent"), name("Status")},
                   {name("Rent")});
    data::Recordset rows;
    if (!Start_Report(pipe, path, QStringLiteral("rptUnitHistory"),
                      {{QStringLiteral("UID"), unitId}, {QStringLiteral("PID"), propertyId}}, rows, location))
        return;
    QString title;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // Reads a date column of the current row as text; the three date columns of this report go
        // through it.
        auto date = [&](const char *column) { return Date_Text(rows.field(name(column))); };
        // The two names joined by one blank and trimmed as a whole; blanks inside stay.
        const QString tenant = QString(rows.field(name("FirstName")).toText() + QLatin1Char(' ')
                                       + rows.field(name("LastName")).toText()).trimmed();
        // The move-out reason and the status are passed on as raw values, since their helpers map
        // a stored value to a word. This status is the tenancy's own, so unlike the unit status in
        // the other two reports it does not depend on today's date.
        if (!pipe.addRow({{name("Unit Name"), Text_Value(rows.field(name("UnitNumber")))},
                          {name("Property Name"), Text_Value(rows.field(name("Property")))},
                          {name("Tenant Number"), Text_Value(rows.field(name("TenantNumber")))},
                          {name("Tenant Name"), tenant},
                          {name("Move In Date"), date("MoveIn")},
                          {name("Move Out Date"), date("MoveOut")},
                          {name("Move Out Reason"), MoveOut_Reason(rows.field(name("MOReason")).value())},
                          {name("Move Out Details"), Text_Value(rows.field(name("MODetail")))},
                          {name("Responsibility Date"), date("ResponsibilityDate")},
                          {name("Rent"), Money_Value(rows.field(name("Rent")))},
                          {name("Status"), Tenancy_StatusWord(rows.field(name("Status")).value())}}))
            return;
        // As in the details report, the last row read supplies the title, and it must be taken
        // before the loop leaves that row.
        title = unitTitle(rows);
    }
    pipe.output(preview, exportIt, title + QStringLiteral(" History"), QString());
}

}
