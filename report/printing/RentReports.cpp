/*
 * Turns rents into list reports: the rents and the rent payments of a month, the rent roll of a
 * year, and the rents a rent run proposes. The first three check the connection, open the layout
 * in a DataPipe, declare the fields, run a stored procedure picked by the order, feed its rows to
 * the pipe and output it; a step that fails returns before the output. The fourth takes the
 * caller's record set, sorts it here and releases it once the rows are in the pipe. The connection
 * and the company defaults are shared state of the session, so the connection is checked before
 * either is used.
 */
#include "report/printing/RentReports.h"

#include "common/DisplayHelpers.h"
#include "platform/data/Command.h"
#include "report/core/Pipeline.h"
#include "report/core/PrintProcedures.h"
#include "report/core/modGlobal.h"
#include "report/printing/RentLookups.h"

#include <algorithm>

using namespace modReport;

namespace modPrint {

namespace {

using Values = QList<QPair<QString, QVariant>>;

// The fields the rents of a month carry after the header; the rents before accept share them.
const QStringList RentFields = {
    QStringLiteral("Paid Fully"), QStringLiteral("Rent Month"), QStringLiteral("Rent Date"),
    QStringLiteral("Rent Payment Number"), QStringLiteral("Rent Number"), QStringLiteral("Rent Amount"),
    QStringLiteral("Pay Date"), QStringLiteral("Pay Type"), QStringLiteral("Amount Paid"), QStringLiteral("Printed"),
    QStringLiteral("Tenant Number"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
    QStringLiteral("Phone Number"), QStringLiteral("Unit Number"), QStringLiteral("Property ID"),
    QStringLiteral("Property Name"), QStringLiteral("ACCPAC Batch"), QStringLiteral("Payment Type ID"),
    QStringLiteral("PAP Type ID"), QStringLiteral("PDC Type ID")};

// Declares the fields for both Print_RentReport and Print_RentReportRS, which fill them from
// different sources. Dates and IDs are typed because those two reports hand over values, where
// Print_RentPayReport hands over finished text. The rows name their fields by text, so a field
// renamed in RentFields has to be renamed here and in both row lists as well.
void rentFieldTypes(DataPipe &pipe)
{
    pipe.setFields(RentFields, {QStringLiteral("Rent Amount"), QStringLiteral("Amount Paid")});
    pipe.setFieldType(QStringLiteral("Paid Fully"), QMetaType::fromType<bool>());
    for (const char *date : {"Rent Date", "Pay Date"})
        pipe.setFieldType(QLatin1String(date), QMetaType::fromType<QDate>());
    for (const char *number : {"Printed", "Property ID", "Payment Type ID", "PAP Type ID", "PDC Type ID"})
        pipe.setFieldType(QLatin1String(number), QMetaType::fromType<int>());
}

// The stored procedure of an order: 1 name, 2 amount, 3 date, any other number.
QString byOrder(const QString &stem, qint16 order)
{
    // Stem "rptRentPayments" with order 3 gives "rptRentPaymentsDate"; order 0 or 7 ends in
    // "Number". The sorting is left to the procedure, so a new stem needs a procedure for each of
    // the four endings.
    switch (order) {
    case 1: return stem + QStringLiteral("Name");
    case 2: return stem + QStringLiteral("Amount");
    case 3: return stem + QStringLiteral("Date");
    default: return stem + QStringLiteral("Number");
    }
}

// The command of a month's rents: property, then the year and month of yyyymm as text.
void monthParameters(data::Command &command, qint32 propertyId, qint32 monthKey)
{
    // 200703 is split into "2007" and "03", which keeps the leading zero of the month. The split
    // counts characters, so the key must have six digits: 20073 would give "2007" and "73".
    const QString key = QString::number(monthKey);
    command.appendInteger(QStringLiteral("PID"), propertyId);
    command.appendText(QStringLiteral("Year"), key.left(4), 4);
    command.appendText(QStringLiteral("Month"), key.right(2), 2);
}

bool payNames()
{
    // Decides whether the pay type column shows PayName or PayCode. A default that is Null or 0
    // selects the codes; a number other than 0 selects the names.
    const data::Field option = Default_Value(QStringLiteral("G_Option"));
    return !option.isNull() && option.toInt() != 0;
}

// "<title><month>" and, for one property, a blank and its name, both read from the first row.
QString monthTitle(const QString &title, const QString &month, qint32 propertyId, const QString &propertyName)
{
    // For 200703 and the title "Rents " this gives "Rents March 2007". With property ID 0 the name
    // is left out even though the caller passes one, since the first row then stands for just one
    // of several properties.
    return title + month + (propertyId != 0 ? QStringLiteral(" ") + propertyName : QString());
}

}

// Reads the month's rents through the rptRent procedures and copies them row by row into the pipe.
// The connection check has to come first, as m_cnnDatabase is dereferenced further down without
// another test.
void Print_RentReport(const QString &path, qint32 propertyId, qint32 monthKey, qint16 order, bool preview,
                      bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_RentReport");
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    rentFieldTypes(pipe);
    data::Command command(*m_cnnDatabase);
    command.setProcedure(byOrder(QStringLiteral("rptRent"), order));
    monthParameters(command, propertyId, monthKey);
    data::Recordset rows;
    // The order of the two tests matters: after a failed read, which Open_Source has already
    // reported, stopOnEmpty is not reached and the user gets no second message about an empty
    // result.
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;
    const QString month = Return_RentMonth(monthKey);
    const bool names = payNames();
    // Both IDs are company defaults and the same for the whole report, so they are read once
    // before the loop and repeated in each row beside the row's own payment type ID.
    const QVariant pap = Int_Value(Default_Value(QStringLiteral("P_PAPPayment_ID")));
    const QVariant pdc = Int_Value(Default_Value(QStringLiteral("P_PDCPayment_ID")));
    QString firstProperty;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const QString property = rows.field(QStringLiteral("Name")).toText().trimmed();
        // The title needs a property name, and the loop is the first place where one is read. Once
        // a name is held, later rows leave it alone.
        if (firstProperty.isNull())
            firstProperty = property;
        // Held in a variable because it is tested and then read: Null stays Null in the dataset,
        // and other values go in as untrimmed text.
        const data::Field batch = rows.field(QStringLiteral("BaNumber"));
        // A row the pipe refuses ends the whole run without output, so a report with part of its
        // rows is not shown or printed.
        if (!pipe.addRow({{QStringLiteral("Paid Fully"), Flag_Value(rows.field(QStringLiteral("Paid")))},
                          {QStringLiteral("Rent Month"), month},
                          {QStringLiteral("Rent Date"), Date_Value(rows.field(QStringLiteral("RentDate")))},
                          {QStringLiteral("Rent Number"), Text_Value(rows.field(QStringLiteral("RentNum")))},
                          {QStringLiteral("Rent Amount"), Money_Value(rows.field(QStringLiteral("Amount")))},
                          {QStringLiteral("Pay Date"), Date_Value(rows.field(QStringLiteral("PayDate")))},
                          {QStringLiteral("Pay Type"),
                           Text_Value(rows.field(names ? QStringLiteral("PayName") : QStringLiteral("PayCode")))},
                          {QStringLiteral("Amount Paid"), Money_Value(rows.field(QStringLiteral("PayAmt")))},
                          {QStringLiteral("Printed"), Int_Value(rows.field(QStringLiteral("Printed")))},
                          {QStringLiteral("Tenant Number"), Text_Value(rows.field(QStringLiteral("TenantNumber")))},
                          {QStringLiteral("Last Name"), Text_Value(rows.field(QStringLiteral("LastName")))},
                          {QStringLiteral("First Name"), Text_Value(rows.field(QStringLiteral("FirstName")))},
                          {QStringLiteral("Phone Number"), Phone_Text(rows.field(QStringLiteral("Phone1")).value())},
                          {QStringLiteral("Unit Number"), Text_Value(rows.field(QStringLiteral("UnitNumber")))},
                          {QStringLiteral("Property ID"), Int_Value(rows.field(QStringLiteral("PropID")))},
                          {QStringLiteral("Property Name"), property},
                          {QStringLiteral("ACCPAC Batch"), batch.isNull() ? QVariant() : QVariant(batch.toText())},
                          {QStringLiteral("Payment Type ID"), Int_Value(rows.field(QStringLiteral("PaymentType_ID")))},
                          {QStringLiteral("PAP Type ID"), pap},
                          {QStringLiteral("PDC Type ID"), pdc}}))
            return;
    }
    pipe.printLandscape();
    pipe.output(preview, exportIt, monthTitle(QStringLiteral("Rents "), month, propertyId, firstProperty), QString());
}

// Follows the steps of Print_RentReport with the rptRentPayments procedures, but its dates and
// amounts reach the layout as finished text. That is why it declares its own field list, with no
// date types and no amount fields, and leaves out the three payment type IDs.
void Print_RentPayReport(const QString &path, qint16 paymentTypeId, qint32 propertyId, qint32 monthKey,
                         qint16 order, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_RentPayReport");
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.setFields({QStringLiteral("Paid Fully"), QStringLiteral("Rent Month"), QStringLiteral("Rent Date"),
                    QStringLiteral("Rent Payment Number"), QStringLiteral("Rent Number"), QStringLiteral("Rent Amount"),
                    QStringLiteral("Pay Date"), QStringLiteral("Pay Type"), QStringLiteral("Amount Paid"),
                    QStringLiteral("Printed"), QStringLiteral("Tenant Number"), QStringLiteral("Last Name"),
                    QStringLiteral("First Name"), QStringLiteral("Phone Number"), QStringLiteral("Unit Number"),
                    QStringLiteral("Property ID"), QStringLiteral("Property Name"), QStringLiteral("ACCPAC Batch")});
    pipe.setFieldType(QStringLiteral("Paid Fully"), QMetaType::fromType<bool>());
    pipe.setFieldType(QStringLiteral("Printed"), QMetaType::fromType<int>());
    pipe.setFieldType(QStringLiteral("Property ID"), QMetaType::fromType<int>());
    data::Command command(*m_cnnDatabase);
    command.setProcedure(byOrder(QStringLiteral("rptRentPayments"), order));
    // Adds PID, Year and Month, so the payment type below becomes the fourth parameter of the
    // procedure.
    monthParameters(command, propertyId, monthKey);
    // The payment type chosen narrows the payments; 0 is every type.
    command.appendInteger(QStringLiteral("PTID"), paymentTypeId);
    data::Recordset rows;
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;
    const QString month = Return_RentMonth(monthKey);
    const bool names = payNames();
    const int dateFormat = Default_Value(QStringLiteral("G_DateFormat")).toInt();
    // This helper and the two after it hold the record set by reference and read the row it stands
    // on at the time of the call. They are therefore of use inside the loop, once moveFirst has
    // set a row.
    auto dateText = [&](const char *column) {
        return Display_Date(rows.field(QLatin1String(column)).value(), dateFormat, QLocale(), style());
    };
    // Null gives the empty text instead of a zero amount, so a missing payment can be told from
    // one of 0.00.
    auto amountText = [&](const char *column) {
        const data::Field f = rows.field(QLatin1String(column));
        return f.isNull() ? QString() : Format_Number(QVariant::fromValue(f.toCurrency()), 2).toString();
    };
    // Differs from Text_Value in that it does not trim: the stored text goes through with its
    // blanks, and Null stays Null.
    auto plain = [&](const char *column) {
        const data::Field f = rows.field(QLatin1String(column));
        return f.isNull() ? QVariant() : QVariant(f.toText());
    };
    QString firstProperty;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const QString property = rows.field(QStringLiteral("Name")).toText().trimmed();
        if (firstProperty.isNull())
            firstProperty = property;
        if (!pipe.addRow({{QStringLiteral("Paid Fully"), Flag_Value(rows.field(QStringLiteral("Paid")))},
                          {QStringLiteral("Rent Month"), month},
                          {QStringLiteral("Rent Date"), dateText("RentDate")},
                          {QStringLiteral("Rent Payment Number"), Text_Value(rows.field(QStringLiteral("PaymentNum")))},
                          {QStringLiteral("Rent Number"), Text_Value(rows.field(QStringLiteral("RentNum")))},
                          {QStringLiteral("Rent Amount"), amountText("RentAmt")},
                          {QStringLiteral("Pay Date"), dateText("PayDate")},
                          {QStringLiteral("Pay Type"), plain(names ? "PayName" : "PayCode")},
                          {QStringLiteral("Amount Paid"), amountText("PayAmt")},
                          {QStringLiteral("Printed"), Int_Value(rows.field(QStringLiteral("Printed")))},
                          {QStringLiteral("Tenant Number"), Text_Value(rows.field(QStringLiteral("TenantNumber")))},
                          {QStringLiteral("Last Name"), Text_Value(rows.field(QStringLiteral("LastName")))},
                          {QStringLiteral("First Name"), Text_Value(rows.field(QStringLiteral("FirstName")))},
                          {QStringLiteral("Phone Number"), plain("Phone1")},
                          {QStringLiteral("Unit Number"), Text_Value(rows.field(QStringLiteral("UnitNumber")))},
                          {QStringLiteral("Property ID"), Int_Value(rows.field(QStringLiteral("PropID")))},
                          {QStringLiteral("Property Name"), property},
                          {QStringLiteral("ACCPAC Batch"), plain("BaNumber")}}))
            return;
    }
    pipe.printLandscape();
    pipe.output(preview, exportIt, monthTitle(QStringLiteral("Rent Payments "), month, propertyId, firstProperty),
                QString());
}

// Builds one line per result row with twelve month amounts. Unlike the month reports it hands the
// whole record set to the pipe, together with a function that converts a row when it is read, so
// what that function needs must be settled beforehand.
void Print_RentRollReport(const QString &path, qint32 propertyId, const QString &year, qint16 order, bool preview,
                          bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_RentRollReport");
    if (!Check_Connection(location))
        return;
    static const char *const Months[12][2] = {
        {"January", "Jan"}, {"February", "Feb"}, {"March", "Mar"}, {"April", "Apr"}, {"May", "May"},
        {"June", "Jun"}, {"July", "Jul"}, {"August", "Aug"}, {"September", "Sep"}, {"October", "Oct"},
        {"November", "Nov"}, {"December", "Dec"}};
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    QStringList fields = {QStringLiteral("Year"), QStringLiteral("Property Number"), QStringLiteral("Property Name"),
                          QStringLiteral("Unit Number"), QStringLiteral("Tenant Number"), QStringLiteral("Last Name"),
                          QStringLiteral("First Name"), QStringLiteral("Phone Number")};
    QStringList amounts;
    // The first name of each pair is the report field and the second the result column: "March" is
    // filled from "Mar". The table's order sets the order of the fields, of the column positions
    // and of the values, so the three stay in step.
    for (const auto &m : Months)
        amounts << QLatin1String(m[0]);
    pipe.setFields(fields + amounts, amounts);
    data::Command command(*m_cnnDatabase);
    // Order 1 sorts by name; other numbers fall to the unit order.
    command.setProcedure(order == 1 ? QStringLiteral("rptRentRollName") : QStringLiteral("rptRentRollUnit"));
    command.appendInteger(QStringLiteral("PID"), propertyId);
    command.appendText(QStringLiteral("Year"), year, 4);
    data::Recordset rows;
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;
    // The positions have to be found before the record set is moved into the pipe below, because
    // this helper searches the local one, which must not be relied on after the move.
    auto column = [&](const char *name) { return Column_Index(rows, QLatin1String(name)); };
    const int number = column("Number"), name = column("Name"), singleUnit = column("SingleUnit"),
              unit = column("UnitNumber"), tenant = column("TenantNumber"), lastName = column("LastName"),
              firstName = column("FirstName"), phone = column("Phone1");
    QList<int> month;
    for (int m = 0; m < 12; ++m)
        month.append(column(Months[m][1]));
    // Each row is turned into the report's when the report first reads it: the first page
    // waits for its own rows only.
    const bool added = pipe.addRowsAsRead(std::move(rows), [=](const data::Recordset &rows) {
        // The parameter hides the outer record set of the same name, which has been moved from.
        // The capture is by value, as the function may run after these statements have passed: the
        // year, the column positions and the month list travel with it as copies.
        const data::Field phoneField = rows.field(phone);
        // A property whose SingleUnit is 1 shows an empty unit number, whatever the UnitNumber
        // column holds.
        const bool single = rows.field(singleUnit).toInt() == 1;
        // In the order of the fields set above.
        QList<QVariant> values = {year,
                                  Text_Value(rows.field(number)),
                                  Text_Value(rows.field(name)),
                                  single ? QVariant(QString()) : Text_Value(rows.field(unit)),
                                  Text_Value(rows.field(tenant)),
                                  Text_Value(rows.field(lastName)),
                                  Text_Value(rows.field(firstName)),
                                  phoneField.isNull() ? QVariant() : QVariant(Phone_Text(phoneField.value()))};
        // Appends the twelve amounts after the eight leading values, so January is the ninth. The
        // values carry no field names here: a field added to the list above needs its value at the
        // same place.
        for (const int m : month)
            values.append(Money_Value(rows.field(m)));
        return values;
    });
    if (!added)
        return;
    pipe.printLandscape();
    pipe.output(preview, exportIt, QStringLiteral("Rent Roll ") + year, QString());
}

// Prints rows that exist in the caller's record set, so no procedure is run and the sorting falls
// to this method. The order numbers are not those of byOrder: 3 means the unit number here and the
// date there.
void Print_RentReportRS(const QString &path, qint32 propertyId, qint32 monthKey, qint16 order, data::Recordset &rows,
                        bool preview, bool exportIt)
{
    // The property ID does not narrow the rows: what the caller put into the record set is what
    // gets printed.
    Q_UNUSED(propertyId)
    const QString location = QStringLiteral("modPrint.Print_RentReportRS");
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!Check_Connection(location))
        return;
    if (!pipe.open(path))
        return;
    rentFieldTypes(pipe);
    const QString monthText = QString::number(monthKey);
    // Tests the month before the rows are touched. 200703 passes as the first of March 2007;
    // 200713 has no such day, and the run stops with the error and leaves the caller's rows as
    // they are.
    if (!Return_RentDate(monthText, 0).isValid()) {
        ErrorPrinting(13, QStringLiteral("Type mismatch"), location);
        return;
    }
    // The caller's rows in the order asked for; ties keep their order.
    const QString key = order == 1 ? QStringLiteral("LastName")
        : order == 2 ? QStringLiteral("Amount")
        : order == 3 ? QStringLiteral("UnitNumber") : QStringLiteral("TenantNumber");
    // The record set itself is not rearranged. Its row numbers are sorted instead, and the loop
    // below visits the rows in that sequence.
    QList<int> sequence;
    for (int i = 0; i < rows.recordCount(); ++i)
        sequence << i;
    // Moves the caller's record set to the row and returns a copy of the key, so the first key of
    // a comparison survives the move to the second. The sort leaves the record set on an arbitrary
    // row.
    auto keyAt = [&](int i) { rows.move(i); return rows.field(key).value(); };
    std::stable_sort(sequence.begin(), sequence.end(), [&](int a, int b) {
        const QVariant ka = keyAt(a), kb = keyAt(b);
        // Rows without a key come first. Two of them count as equal, which the sort requires:
        // answering true for both a before b and b before a would break its ordering rule.
        if (ka.isNull() || kb.isNull())
            return ka.isNull() && !kb.isNull();
        // Amounts are compared as numbers, since as text "1000" would come before "900".
        if (order == 2)
            return ka.toLongLong() < kb.toLongLong();
        return QString::compare(ka.toString(), kb.toString(), Qt::CaseInsensitive) < 0;
    });
    // An empty record set is released too, so the caller does not keep it after the empty-result
    // message.
    if (pipe.stopOnEmpty(rows.isEmpty())) {
        rows = data::Recordset();
        return;
    }
    // The lines as the calculation gave them, the lines the Accept will write.
    const QString month = Return_RentMonth(monthKey);
    // A missing default becomes 0 here, while Print_RentReport passes it through Int_Value.
    auto orZero = [](const data::Field &f) { return f.isNull() ? 0 : f.toInt(); };
    const int pap = orZero(Default_Value(QStringLiteral("P_PAPPayment_ID")));
    const int pdc = orZero(Default_Value(QStringLiteral("P_PDCPayment_ID")));
    for (const int i : sequence) {
        // Needed for each line, as the sort moved the record set about and the sequence need not
        // be consecutive.
        rows.move(i);
        const data::Field phone = rows.field(QStringLiteral("Phone1"));
        // These are proposed rents with no payment behind them: paid is false, printed is 0, and
        // payment number and batch are empty. The Pay Date field carries the row's due date.
        if (!pipe.addRow({{QStringLiteral("Paid Fully"), false},
                       {QStringLiteral("Rent Month"), month},
                       {QStringLiteral("Rent Date"), Date_Value(rows.field(QStringLiteral("RentDate")))},
                       {QStringLiteral("Rent Payment Number"), QString()},
                       {QStringLiteral("Rent Number"), Text_Value(rows.field(QStringLiteral("RentNum")))},
                       {QStringLiteral("Rent Amount"), Money_Value(rows.field(QStringLiteral("Amount")))},
                       {QStringLiteral("Pay Date"), Date_Value(rows.field(QStringLiteral("DueDate")))},
                       {QStringLiteral("Printed"), 0},
                       {QStringLiteral("Tenant Number"), Text_Value(rows.field(QStringLiteral("TenantNumber")))},
                       {QStringLiteral("Last Name"), Text_Value(rows.field(QStringLiteral("LastName")))},
                       {QStringLiteral("First Name"), Text_Value(rows.field(QStringLiteral("FirstName")))},
                       {QStringLiteral("Phone Number"), phone.isNull() ? QVariant() : QVariant(phone.toText())},
                       {QStringLiteral("Unit Number"), Text_Value(rows.field(QStringLiteral("UnitNumber")))},
                       {QStringLiteral("Property ID"), Int_Value(rows.field(QStringLiteral("PropID")))},
                       {QStringLiteral("Property Name"), Text_Value(rows.field(QStringLiteral("Name")))},
                       {QStringLiteral("ACCPAC Batch"), QString()},
                       {QStringLiteral("Payment Type ID"), Int_Value(rows.field(QStringLiteral("PaymentType_ID")))},
                       {QStringLiteral("PAP Type ID"), pap},
                       {QStringLiteral("PDC Type ID"), pdc}}))
            return;
    }
    // The report has the rows now: the caller's record set is released.
    rows = data::Recordset();
    pipe.printLandscape();
    pipe.output(preview, exportIt, QString(), QString());
}

namespace {

// The Report class reaches the rent-month reports through the print procedure table.
[[maybe_unused]] const bool RentReportsRegistered = [] {
    // Runs while the program's static objects are set up and stores functions under their names,
    // so a caller needs the name alone and no include of this report. The bool exists to give that
    // code a place to run.
    Print_Procedure(QStringLiteral("Print_RentReport")) = [](PrintCall &call) {
        Print_RentReport(call.reportFile, call.propertyId, call.month, qint16(call.order), call.preview, call.exportIt);
    };
    Print_Procedure(QStringLiteral("Print_RentReportRS")) = [](PrintCall &call) {
        // This report works on the caller's rows through a reference, so a call that brings none
        // does nothing.
        if (call.rows)
            Print_RentReportRS(call.reportFile, call.propertyId, call.month, qint16(call.order), *call.rows,
                               call.preview, call.exportIt);
    };
    return true;
}();

}

}
