/*
 * Builds the reports about tenants: the tenant list, the arrears, the ledger, the mailing labels
 * and the account statement. Each checks the connection, opens its layout in a DataPipe, declares
 * the fields, runs its stored procedures and outputs the pipe, returning early when a step fails.
 * The list and the arrears hand their record set to the pipe and convert rows as they are read;
 * the other three add rows in a loop. The statement alone joins several procedures into one
 * dataset. Small functions beside them turn codes and choices into words, names, procedures and
 * dates.
 */
#include "report/printing/TenantReports.h"

#include "common/DisplayHelpers.h"
#include "platform/types/Currency.h"
#include "platform/data/Command.h"
#include "report/core/Pipeline.h"
#include "report/core/PrintProcedures.h"
#include "report/core/modGlobal.h"
#include "report/printing/RentLookups.h"

#include <QHash>

using namespace modReport;

namespace modPrint {

namespace {

// Lets a missing column join a longer text as nothing, so names and addresses can be put together
// without a Null test at each piece.
QString part(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

}

// The code is the position in the word list, so the order of the words is part of the stored
// data's meaning: 0 is "Current" and 2 is "Notice". New words belong at the end.
QString Tenancy_Status(const QVariant &status)
{
    static const QStringList words = {QStringLiteral("Current"), QStringLiteral("Past"), QStringLiteral("Notice"),
                                      QStringLiteral("Future"), QStringLiteral("Cancelled")};
    bool ok = false;
    // For Null the conversion is not run and ok stays false; a text that is no number sets it to
    // false. Both give the empty text, as does a number outside 0 to 4.
    const int code = status.isNull() ? -1 : status.toInt(&ok);
    return ok && code >= 0 && code < words.size() ? words[code] : QString();
}

// Order 1 is the order by name, so the last name leads: "Last, First". The other orders read
// "First Last". Trimming removes the separating blank when the name at that end is missing.
QString TenantList_Name(const QVariant &lastName, const QVariant &firstName, qint16 order)
{
    if (order == 1)
        return QString(part(lastName) + QStringLiteral(", ") + part(firstName)).trimmed();
    return QString(part(firstName) + QStringLiteral(" ") + part(lastName)).trimmed();
}

// Lists the tenants whose tenancies the procedure selects by the status. The order is used twice:
// it picks the procedure that sorts the rows and the form in which TenantList_Name writes the
// name, so the two agree.
void Print_TenantList(const QString &path, qint16 status, qint16 order, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_TenantList");
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.setFields({QStringLiteral("Tenant Number"), QStringLiteral("Tenant Status"), QStringLiteral("Name"),
                    QStringLiteral("Phone"), QStringLiteral("Unit")});
    data::Command command(*m_cnnDatabase);
    command.setProcedure(order == 1   ? QStringLiteral("rptTenantListName")
                         : order == 2 ? QStringLiteral("rptTenantListDate")
                                      : QStringLiteral("rptTenantListNumber"));
    command.appendInteger(QStringLiteral("Status"), status);
    data::Recordset rows;
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;
    auto column = [&](const char *name) { return Column_Index(rows, QLatin1String(name)); };
    // Finds the columns while the local record set still holds the result; the move into the pipe
    // below takes it away. The rows are then read by position without a search by name.
    const int property = column("Property"), unitNumber = column("UnitNumber"), tenantNumber = column("TenantNumber"),
              tenancyStatus = column("Status"), lastName = column("LastName"), firstName = column("FirstName"),
              phone = column("Phone1");
    // Each row is turned into the report's when the report first reads it: the first page
    // waits for its own rows only.
    const bool added = pipe.addRowsAsRead(std::move(rows), [=](const data::Recordset &rows) {
        // Property and unit number share one field. If either is missing, trimming takes off the
        // blank that joined them.
        const QString unit = QString(part(rows.field(property).value()) + QStringLiteral(" ")
                                     + part(rows.field(unitNumber).value())).trimmed();
        // In the order of the fields set above.
        const QList<QVariant> values = {Text_Value(rows.field(tenantNumber)), Tenancy_Status(rows.field(tenancyStatus).value()),
                                        TenantList_Name(rows.field(lastName).value(), rows.field(firstName).value(), order),
                                        Phone_Text(rows.field(phone).value()), unit};
        return values;
    });
    if (!added)
        return;
    pipe.output(preview, exportIt, QStringLiteral("Tenant List"), QString());
}

// Chooses the procedure and the names of its parameters, apart from running it, so the choice can
// be followed without a database. Kind 1 for property 7 gives "rptArrearsRentProp" with PID; kind
// 2 for a tenant gives "rptArrearsChargeTent" with TID; with no ID to narrow by, the bare stem and
// a date remain.
ArrearsSource Arrears_Source(qint16 kind, qint16 tenantChoice, qint32 propertyId, qint32 tenantId)
{
    static const QStringList stems = {QStringLiteral("rptArrearsBoth"), QStringLiteral("rptArrearsRent"),
                                      QStringLiteral("rptArrearsCharge")};
    // Guards the index into the three stems; another kind gives an empty source with no procedure
    // name.
    if (kind < 0 || kind > 2)
        return {};
    const QString stem = stems[kind];
    // An ID of 0 means no narrowing, so this case needs the property choice and a real ID. The
    // date parameter is named DAsOf for kind 0 in this case and AsOf in the others, and the name
    // must match the procedure's.
    if (tenantChoice == 0 && propertyId != 0)
        return {stem + QStringLiteral("Prop"), QStringLiteral("PID"),
                kind == 0 ? QStringLiteral("DAsOf") : QStringLiteral("AsOf")};
    if (tenantChoice != 0 && tenantId != 0)
        return {stem + QStringLiteral("Tent"), QStringLiteral("TID"), QStringLiteral("AsOf")};
    return {stem, QString(), QStringLiteral("AsOf")};
}

// Lists open invoices as of a date. What is read depends on Arrears_Source; the parameters, the
// columns and the conversion of a row are the same for each kind.
void Print_Arrears(const QString &path, qint16 kind, qint16 tenantChoice, qint32 propertyId, qint32 tenantId,
                   const QDate &asOf, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_Arrears");
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.setFields({QStringLiteral("Property Name"), QStringLiteral("Tenant Number"), QStringLiteral("Tenant Name"),
                    QStringLiteral("Tenant Phone"), QStringLiteral("Tenant Unit"), QStringLiteral("Tenant Status"),
                    QStringLiteral("Invoice Number"), QStringLiteral("Invoice Date"), QStringLiteral("Due Date"),
                    QStringLiteral("Invoice Type"), QStringLiteral("Invoice Amount"), QStringLiteral("Amount Outstanding")},
                   {QStringLiteral("Invoice Amount"), QStringLiteral("Amount Outstanding")});
    const ArrearsSource source = Arrears_Source(kind, tenantChoice, propertyId, tenantId);
    data::Command command(*m_cnnDatabase);
    command.setProcedure(source.procedure);
    // The parameter name tells which ID belongs to the procedure. An empty name matches neither
    // test, so the report on everyone sends the date alone.
    if (source.idParameter == QLatin1String("PID"))
        command.appendInteger(source.idParameter, propertyId);
    else if (source.idParameter == QLatin1String("TID"))
        command.appendInteger(source.idParameter, tenantId);
    command.appendDate(source.dateParameter, asOf);
    data::Recordset rows;
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;
    const int dateFormat = Default_Value(QStringLiteral("G_DateFormat")).toInt();
    // Created once and copied into the row function below, which may still be at work after this
    // method's own locals are gone.
    const QLocale locale;
    auto column = [&](const char *name) { return Column_Index(rows, QLatin1String(name)); };
    const int propertyName = column("Name"), tenantNumber = column("TenantNumber"), firstName = column("FirstName"),
              lastName = column("LastName"), phone = column("Phone1"), unit = column("UnitNumber"),
              status = column("Status"), invoice = column("Invoice"), invoiceDate = column("InvDate"),
              dueDate = column("DueDate"), rent = column("Rent"), charge = column("Charge"), amount = column("Amount"),
              outstanding = column("AmtOutstanding");
    // Each row is turned into the report's when the report first reads it: the first page
    // waits for its own rows only.
    // A stored date is read as a date, so showing it needs no parsing of its text. A long
    // report holds few distinct dates: each is formatted once, as the locale is slow to ask.
    auto shownDates = std::make_shared<QHash<QDate, QString>>();
    const bool added = pipe.addRowsAsRead(std::move(rows), [=](const data::Recordset &rows) {
        // Looks the date up in the shared table and formats it on the first meeting only. The
        // table sits behind a shared pointer because the row function captures by value: copies of
        // the function then share one table, and it can be filled although the captured pointer
        // itself is constant.
        auto dateText = [&](const data::Field &f) {
            if (f.isNull())
                return QString();
            const QDate date = f.toDate();
            auto known = shownDates->constFind(date);
            if (known == shownDates->constEnd())
                known = shownDates->insert(date, Display_Date(QVariant(date), dateFormat, locale, style()));
            return *known;
        };
        // Null and 0 both count as no link, so the invoice type below rests on a real ID.
        auto above = [&](int at) {
            const data::Field f = rows.field(at);
            return !f.isNull() && f.toInt() > 0;
        };
        const data::Field first = rows.field(firstName);
        const data::Field last = rows.field(lastName);
        // Both names are required: with one of them Null the whole name is Null, unlike in
        // TenantList_Name, which shows the half it has.
        const QVariant name = first.isNull() || last.isNull()
            ? QVariant()
            : QVariant(first.toText().trimmed() + QLatin1Char(' ') + last.toText().trimmed());
        const data::Field issued = rows.field(invoiceDate);
        const data::Field due = rows.field(dueDate);
        // 12/31/1899 is the stored form of an empty date, so it is treated like Null. The due date
        // shown is then the invoice date instead.
        const bool noDue = due.isNull() || due.value().toDate() == QDate(1899, 12, 31);
        // Rent is asked first, so a row with both numbers above 0 is called "Rent"; a row with
        // neither has an empty type.
        const QString type = above(rent) ? QStringLiteral("Rent") : above(charge) ? QStringLiteral("Charge") : QString();
        // In the order of the fields set above.
        const QList<QVariant> values = {Text_Value(rows.field(propertyName)), Text_Value(rows.field(tenantNumber)), name,
                                        Phone_Text(rows.field(phone).value()), Text_Value(rows.field(unit)),
                                        Tenancy_Status(rows.field(status).value()), Text_Value(rows.field(invoice)),
                                        dateText(issued), dateText(noDue ? issued : due), type,
                                        Money_Value(rows.field(amount)), Money_Value(rows.field(outstanding))};
        return values;
    });
    if (!added)
        return;
    pipe.output(preview, exportIt, QStringLiteral("Arrears"), QString());
}

// Gives the first day of the ledger's range, counted back from the day passed in.
QDate Ledger_From(qint16 range, const QDate &today)
{
    switch (range) {
    // Going back by calendar months keeps the day where the month has it and otherwise takes the
    // month's last: 31 March 2007 less one month is 28 February 2007.
    case 1: return today.addMonths(-1);
    case 2: return today.addMonths(-3);
    case 3: return today.addMonths(-6);
    case 4: return today.addYears(-1);
    default: return today;
    }
}

// Prints one tenant's transactions over a range of time. The dates stay date values in the
// dataset, so the field is typed as a date, and the title takes the tenant number from the rows,
// as the caller passes the ID alone.
void Print_TenantLedgerReport(const QString &path, qint32 tenantId, qint16 range, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrint.Print_TenantLedgerReport");
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.setFields({QStringLiteral("Tenant Number"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                    QStringLiteral("Phone Number"), QStringLiteral("Email"), QStringLiteral("Unit Number"),
                    QStringLiteral("Property Name"), QStringLiteral("Transaction Type"),
                    QStringLiteral("Transaction Number"), QStringLiteral("Transaction Date"), QStringLiteral("Credit"),
                    QStringLiteral("Debit"), QStringLiteral("Comment")},
                   {QStringLiteral("Credit"), QStringLiteral("Debit")});
    pipe.setFieldType(QStringLiteral("Transaction Date"), QMetaType::fromType<QDate>());
    data::Command command(*m_cnnDatabase);
    command.setProcedure(QStringLiteral("rptTenantLedger"));
    command.appendInteger(QStringLiteral("TID"), tenantId);
    // Range 0 asks for the whole ledger through the All flag; its two dates are then both today. A
    // range outside 0 to 4 sends the tenant ID with no dates and no flag.
    if (range >= 0 && range <= 4) {
        // The day is read once and used for both ends, so a run across midnight cannot compute
        // them from different days.
        const QDate today = QDate::currentDate();
        command.appendDate(QStringLiteral("DFrom"), Ledger_From(range, today));
        command.appendDate(QStringLiteral("DTo"), today);
        command.appendFlag(QStringLiteral("All"), range == 0);
    }
    data::Recordset rows;
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;
    // Reads from the row the record set stands on, so it is valid inside the loop after moveFirst.
    auto text = [&](const char *column) { return Text_Value(rows.field(QLatin1String(column))); };
    QString title;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // The title is set on the first row and is not Null after that, so later rows skip this.
        if (title.isNull())
            title = QStringLiteral("Tenant Ledger ") + text("TenantNumber").toString();
        const data::Field email = rows.field(QStringLiteral("Email"));
        if (!pipe.addRow({{QStringLiteral("Tenant Number"), text("TenantNumber")},
                          {QStringLiteral("Last Name"), text("LastName")},
                          {QStringLiteral("First Name"), text("FirstName")},
                          {QStringLiteral("Phone Number"), Phone_Text(rows.field(QStringLiteral("Phone1")).value())},
                          {QStringLiteral("Email"), email.isNull() ? QString() : email.toText().trimmed()},
                          {QStringLiteral("Unit Number"), text("Unit")},
                          {QStringLiteral("Property Name"), text("Property")},
                          {QStringLiteral("Transaction Type"), text("TransType")},
                          {QStringLiteral("Transaction Number"), text("TransNum")},
                          {QStringLiteral("Transaction Date"), Date_Value(rows.field(QStringLiteral("TransDate")))},
                          {QStringLiteral("Credit"), Money_Value(rows.field(QStringLiteral("Credit")))},
                          {QStringLiteral("Debit"), Money_Value(rows.field(QStringLiteral("Debit")))},
                          {QStringLiteral("Comment"), text("Comment")}}))
            return;
    }
    pipe.output(preview, exportIt, title, QString());
}

// Prints one label per tenant, for all tenants or for a range from first to last. The address
// comes as a set either from the unit's columns or from the mailing columns.
void Print_TenantMailLabels(const QString &path, qint16 choice, const QString &first, const QString &last,
                            bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrinting.Print_TenantMailLabels");
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    // Labels carry the tenant's lines only, and need no accounting session.
    pipe.omitHeader();
    pipe.setFields({QStringLiteral("Tenant Name"), QStringLiteral("Tenant Address1"), QStringLiteral("Tenant Address2"),
                    QStringLiteral("Tenant City"), QStringLiteral("Tenant State"), QStringLiteral("Tenant Postal"),
                    QStringLiteral("Tenant Unit")});
    data::Command command(*m_cnnDatabase);
    // Choice 0 takes everyone and ignores the two ends of the range. Other choices send both ends
    // as text of up to 20 characters.
    if (choice == 0) {
        command.setProcedure(QStringLiteral("rptTenantMailLabelsAll"));
    } else {
        command.setProcedure(QStringLiteral("rptTenantMailLabelsRange"));
        command.appendText(QStringLiteral("START"), first, 20);
        command.appendText(QStringLiteral("END"), last, 20);
    }
    data::Recordset rows;
    if (!Open_Source(command, &rows, location) || pipe.stopOnEmpty(rows.isEmpty()))
        return;
    // The three arrays run in parallel: position 2 is the city in each of them. An entry added to
    // one needs its partner in the others, and the loop's bound of 5 has to follow.
    static const char *const unitColumns[] = {"UStreet1", "UStreet2", "UCity", "UProvince", "UPostalCode"};
    static const char *const mailColumns[] = {"Street1", "Street2", "City", "Province", "PostalCode"};
    static const char *const fields[] = {"Tenant Address1", "Tenant Address2", "Tenant City", "Tenant State",
                                         "Tenant Postal"};
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // One column decides for the whole address, so street, city and postal code are not mixed
        // from two sources. The test is for Null: an empty text in UStreet1 still selects the
        // unit's address.
        const bool unitAddress = !rows.field(QStringLiteral("UStreet1")).isNull();
        // The values carry their field names, so the unit may stand here before the address lines
        // although it was declared last.
        QList<QPair<QString, QVariant>> values = {
            {QStringLiteral("Tenant Name"), QString(part(rows.field(QStringLiteral("FirstName")).value()) + QLatin1Char(' ')
                                                    + part(rows.field(QStringLiteral("LastName")).value()))},
            {QStringLiteral("Tenant Unit"), QString(part(rows.field(QStringLiteral("Name")).value()) + QStringLiteral(" - ")
                                                    + part(rows.field(QStringLiteral("UnitNumber")).value()))}};
        for (int i = 0; i < 5; ++i) {
            const data::Field f = rows.field(QLatin1String(unitAddress ? unitColumns[i] : mailColumns[i]));
            values.append({QLatin1String(fields[i]), f.isNull() ? QVariant() : QVariant(f.toText())});
        }
        if (!pipe.addRow(values))
            return;
    }
    const QString title = QStringLiteral("Tenmora - Mailing Labels");
    pipe.output(preview, exportIt, title, title);
}

// Builds a tenant's statement for one month from six procedures: one for the tenant and five for
// the month's rents, charges, credit notes, payments and prepayments. The tenant's fields are held
// and repeated in each line that follows, so a transaction row carries name and address by itself.
void Print_AccountStatement(qint32 tenantId, const QString &path, const QString &monthName, qint16 month, qint16 year,
                            bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrinting.Print_AccountStatement");
    if (!Check_Connection(location))
        return;
    // The month's first and last day as dates; a month or year that makes no date is no month.
    const QDate start(year, month, 1);
    // Month 0 or 13 gives an invalid date. The check stands before the layout is opened, so a bad
    // month costs no more than the message.
    if (!start.isValid() || year < 1900) {
        ErrorPrinting(13, QStringLiteral("Type mismatch: the statement month is no month."), location);
        return;
    }
    // One month on and one day back gives the last day without a table of month lengths: from 1
    // February 2008 to 1 March, and back to 29 February.
    const QDate end = start.addMonths(1).addDays(-1);
    DataPipe pipe(Module::Print, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.setFields({QStringLiteral("Statement Date"), QStringLiteral("Tenant Number"), QStringLiteral("Tenant Name"),
                    QStringLiteral("Tenant Address1"), QStringLiteral("Tenant Address2"), QStringLiteral("Tenant City"),
                    QStringLiteral("Tenant State"), QStringLiteral("Tenant Postal"), QStringLiteral("Tenant Unit"),
                    QStringLiteral("Payment Type"), QStringLiteral("Document Number"), QStringLiteral("Document Date"),
                    QStringLiteral("Due Date"), QStringLiteral("Amount"), QStringLiteral("Comment"),
                    QStringLiteral("Total Amount")},
                   {QStringLiteral("Amount"), QStringLiteral("Total Amount")});
    const QString statementDate = monthName + QLatin1Char(' ') + QString::number(year);
    QList<QPair<QString, QVariant>> held;
    // Runs a procedure for the tenant with a fresh command each time, so parameters of an earlier
    // run do not pile up. The tenant's own procedure takes no dates; the sections add the month's
    // first and last day.
    auto run = [&](const QString &procedure, bool dated, data::Recordset *rows) {
        data::Command command(*m_cnnDatabase);
        command.setProcedure(procedure);
        command.appendInteger(QStringLiteral("TID"), tenantId);
        if (dated) {
            command.appendDate(QStringLiteral("START"), start);
            command.appendDate(QStringLiteral("END"), end);
        }
        return Open_Source(command, rows, location);
    };
    data::Recordset tenant;
    if (!run(QStringLiteral("rptStatementTenant"), false, &tenant))
        return;
    QString tenantNumber;
    // Has to run before the sections, which append the held fields to their rows. If there were
    // several rows, the last one's fields would be held.
    for (tenant.moveFirst(); !tenant.eof(); tenant.moveNext()) {
        auto col = [&](const char *c) { return part(tenant.field(QLatin1String(c)).value()); };
        // Decides where the unit goes. Without a second street line, "Unit 12" takes the second
        // address line; with one, both lines are in use and the unit is put in front of the first
        // as "12 - ".
        const bool oneLine = col("Street2").trimmed().isEmpty();
        tenantNumber = col("TenantNumber");
        held = {{QStringLiteral("Tenant Number"), tenantNumber},
                {QStringLiteral("Tenant Name"), QString(col("FirstName") + QLatin1Char(' ') + col("LastName"))},
                {QStringLiteral("Tenant Address1"),
                 oneLine ? col("Street1") : QString(col("UnitNumber") + QStringLiteral(" - ") + col("Street1"))},
                {QStringLiteral("Tenant Address2"),
                 oneLine ? QString(QStringLiteral("Unit ") + col("UnitNumber")) : col("Street2")},
                {QStringLiteral("Tenant City"), col("City")},
                {QStringLiteral("Tenant State"), col("Province")},
                {QStringLiteral("Tenant Postal"), col("PostalCode")}};
        // Adds a line with the tenant's fields and no transaction, so a tenant without movements
        // in the month still gets a statement.
        if (!pipe.addRow(QList<QPair<QString, QVariant>>{{QStringLiteral("Statement Date"), statementDate}} + held))
            return;
    }
    // Describes how one kind of transaction is read: its procedure, the word shown, the columns of
    // its number and date, whether it has a due date, and whether its amount lowers the balance.
    struct Section
    {
        const char *procedure, *word, *number, *date;
        bool due, negated;
    };
    // Charges are owed like rents: their own word and their amount as stored.
    static const Section sections[] = {{"rptStatementRents", "Rents", "RentNum", "RentDate", true, false},
                                       {"rptStatementCharges", "Charges", "ChargeNum", "ChargeDate", true, false},
                                       {"rptStatementCrNotes", "Credit Notes", "CreditNumber", "CreditDate", false, true},
                                       {"rptStatementPayments", "Payments", "PaymentNum", "PayDate", false, true},
                                       {"rptStatementPrepayments", "Payments", "PrePayNumber", "PrePayDate", false, true}};
    const int dateFormat = Default_Value(QStringLiteral("G_DateFormat")).toInt();
    // The table's order is the order of the lines in the dataset. A failed section ends the run,
    // as a statement lacking one kind of transaction would show a wrong balance.
    for (const Section &section : sections) {
        data::Recordset rows;
        if (!run(QLatin1String(section.procedure), true, &rows))
            return;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            auto date = [&](const char *c) {
                return Display_Date(rows.field(QLatin1String(c)).value(), dateFormat, QLocale(), style());
            };
            QVariant amount = Money_Value(rows.field(QStringLiteral("Amount")));
            // Credit notes and payments are stored as positive amounts and turned here: 50.00
            // becomes -50.00, so adding up the lines gives what is owed. Null is left alone, as it
            // has no currency value to subtract.
            if (section.negated && !amount.isNull())
                amount = QVariant::fromValue(Currency() - amount.value<Currency>());
            QList<QPair<QString, QVariant>> values = {{QStringLiteral("Statement Date"), statementDate}};
            values += held;
            values += {{QStringLiteral("Payment Type"), QLatin1String(section.word)},
                       {QStringLiteral("Document Number"), Text_Value(rows.field(QLatin1String(section.number)))},
                       {QStringLiteral("Document Date"), date(section.date)},
                       {QStringLiteral("Amount"), amount},
                       {QStringLiteral("Comment"), Text_Value(rows.field(QStringLiteral("Comment")))}};
            // Asked for rents and charges only, because the other three sections are marked as
            // having no due date; their lines leave the field out.
            if (section.due)
                values.append({QStringLiteral("Due Date"), date("DueDate")});
            if (!pipe.addRow(values))
                return;
        }
    }
    // Counts the pipe's rows instead of one result's, as the lines come from several procedures.
    // The tenant's own line counts too, so this stops the run when neither the tenant nor a
    // section gave a row.
    if (pipe.stopOnEmpty(pipe.rowCount() == 0))
        return;
    pipe.output(preview, exportIt, tenantNumber + QStringLiteral(" - Statement Of Account"),
                QStringLiteral("Tenmora - Statement Of Account"));
}

namespace {

// The Report class reaches the ledger through the print procedure table, as the selector does.
[[maybe_unused]] const bool TenantReportsRegistered = [] {
    // Stores the ledger under its name during static set-up. The call's general fields are mapped
    // here: id is the tenant's ID, and range is narrowed to the 16 bits the method takes.
    Print_Procedure(QStringLiteral("Print_TenantLedgerReport")) = [](PrintCall &call) {
        Print_TenantLedgerReport(call.reportFile, call.id, qint16(call.range), call.preview, call.exportIt);
    };
    return true;
}();

}

}
