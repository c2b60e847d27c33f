/*
 * Prints rent invoices, charge invoices and credit notes, each as a list of rows with the
 * document's own fields followed by a shared block of tenant fields. A report checks the
 * connection, opens its pipe, declares its fields, runs its query and stops on an empty result or
 * a Null amount. Otherwise it adds the rows and leaves output and marking to Document_Output. The
 * two rent reports differ in their query and in whether an ID is passed for marking, and share
 * rentInvoices for the rest. Four handlers make the reports available by name.
 */
#include "report/printing/InvoiceReports.h"

#include "platform/data/Command.h"
#include "report/core/PrintProcedures.h"
#include "report/core/modGlobal.h"
#include "report/printing/DocumentSteps.h"
#include "report/printing/RentLookups.h"

using namespace modReport;

namespace modPrint {

namespace {

// The three sets list street, second street, city, province and postal code in this order;
// Address_Fields pairs them with the report fields by position.
const char *const UnitAddress[5] = {"UStreet1", "UStreet2", "UCity", "UProvince", "UPostalCode"};
const char *const MailAddress[5] = {"Street1", "Street2", "City", "Province", "PostalCode"};
const char *const PropertyAddress[5] = {"PStreet1", "PStreet2", "PCity", "PProvince", "PPostalCode"};

// The tenant fields every invoice ends with, the address chosen by the document's rule.
void tenantFields(const data::Recordset &rows, bool firstAddress, const char *const firstSet[5],
                  const char *const secondSet[5], DocumentRow *values)
{
    auto f = [&](const char *c) { return rows.field(QLatin1String(c)); };
    // A Null number leaves its field empty, while the name and the unit below become text even
    // when a part is Null.
    values->append({QStringLiteral("Tenant Number"), Plain_Text(f("TenantNumber"))});
    values->append({QStringLiteral("Tenant Name"), Person_Name(f("FirstName"), f("LastName"))});
    values->append({QStringLiteral("Tenant Phone"), Phone_Text(f("Phone1").value())});
    Address_Fields(rows, firstAddress, firstSet, secondSet, values);
    values->append({QStringLiteral("Tenant Unit"), Unit_Text(f("Name"), f("UnitNumber"))});
}

// Has to name exactly the fields that tenantFields fills, including the five that Address_Fields
// adds under its own names.
const QStringList TenantFieldNames = {QStringLiteral("Tenant Number"), QStringLiteral("Tenant Name"),
                                      QStringLiteral("Tenant Phone"), QStringLiteral("Tenant Address1"),
                                      QStringLiteral("Tenant Address2"), QStringLiteral("Tenant City"),
                                      QStringLiteral("Tenant State"), QStringLiteral("Tenant Postal"),
                                      QStringLiteral("Tenant Unit")};

// One rent or every rent of a date: the same fields, the unit's address unless it has no
// first street line.
void rentInvoices(data::Command &source, const QString &path, bool preview, bool exportIt, const QString &location,
                  qint32 markId)
{
    // The caller has checked the connection and prepared the source; running it and reading its
    // rows happen here.
    DataPipe pipe(Module::Invoice, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.setFields(QStringList{QStringLiteral("Rent Number"), QStringLiteral("Payment Type"),
                               QStringLiteral("Rent Amount"), QStringLiteral("Rent Date"), QStringLiteral("Comment")}
                       + TenantFieldNames,
                   {QStringLiteral("Rent Amount")});
    data::Recordset rows;
    if (!Open_Source(source, &rows, location) || Document_Empty(pipe, rows.isEmpty()))
        return;
    QString title;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        auto f = [&](const char *c) { return rows.field(QLatin1String(c)); };
        // One Null amount among the rows of a date stops the whole batch: the rows before it are
        // in the pipe, but output is not reached.
        if (Document_MissingAmount(f("Amount"), QStringLiteral("rent amount"), location))
            return;
        DocumentRow values = {{QStringLiteral("Rent Number"), Plain_Text(f("RentNum"))},
                              {QStringLiteral("Payment Type"), Plain_Text(f("PayType"))},
                              {QStringLiteral("Rent Amount"), Money_Value(f("Amount"))},
                              {QStringLiteral("Rent Date"), Date_Text(f("RentDate"))},
                              {QStringLiteral("Comment"), f("Comment").toText()}};
        // Only Null counts as missing here. A unit street that is present but empty still selects
        // the unit's address, with its own city and postal code.
        tenantFields(rows, !f("UStreet1").isNull(), UnitAddress, MailAddress, &values);
        if (!pipe.addRow(values))
            return;
        // With rents 101 and 102 the title ends up as "102 - Rent Invoice".
        title = f("RentNum").toText();
    }
    // The title names the last rent added.
    Document_Output(pipe, preview, exportIt, title + QStringLiteral(" - Rent Invoice"),
                    QStringLiteral("Tenmora - Rent Invoice"), markId ? QStringLiteral("updRentInvPrint") : QString(),
                    QStringLiteral("RID"), markId, location);
}

}

// Prints one rent invoice and, once it is out, marks the rent through updRentInvPrint.
void Print_RentInvoice(qint32 rentId, const QString &path, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrinting.Print_RentInvoice");
    if (!Check_Connection(location))
        return;
    data::Command source(*m_cnnDatabase);
    source.setProcedure(QStringLiteral("rptInvoiceRent"));
    source.appendInteger(QStringLiteral("RID"), rentId);
    // A rent ID of 0 names no rent: nothing to mark either.
    rentInvoices(source, path, preview, exportIt, location, rentId);
}

// Prints all rents that the procedure returns for one date as a single report, without marking any
// of them.
void Print_RentInvoiceBatch(const QDate &rentDate, const QString &path, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrinting.Print_RentInvoiceBatch");
    if (!Check_Connection(location))
        return;
    // Stops here so that an invalid date never reaches the query as a parameter.
    if (!rentDate.isValid()) {
        ErrorPrinting(13, QStringLiteral("Type mismatch: the rent date is no date."), location);
        return;
    }
    data::Command source(*m_cnnDatabase);
    source.setProcedure(QStringLiteral("rptInvoiceRentBatch"));
    source.appendDate(QStringLiteral("RentDate"), rentDate);
    // With 0 as markId no mark procedure is passed, so Document_Output returns straight after the
    // output.
    rentInvoices(source, path, preview, exportIt, location, 0);
}

// Prints one charge invoice and marks the charge when it went out. It follows the same steps as
// the rent invoice but has a due date and takes the address from the mailing set first.
void Print_ChargeInvoice(qint32 chargeId, const QString &path, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modInvoice.Print_ChargeInvoice");
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Invoice, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.setFields(QStringList{QStringLiteral("Charge Number"), QStringLiteral("Charge Type"),
                               QStringLiteral("Charge Amount"), QStringLiteral("Charge Date"), QStringLiteral("Due Date"),
                               QStringLiteral("Comment")}
                       + TenantFieldNames,
                   {QStringLiteral("Charge Amount")});
    data::Recordset rows;
    // A failed query ends the report before the empty test, so the no-data message is not shown on
    // top of the error.
    if (!Document_Source(QStringLiteral("rptInvoiceCharge"), QStringLiteral("CID"), chargeId, &rows, location)
        || Document_Empty(pipe, rows.isEmpty()))
        return;
    QString title;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        auto f = [&](const char *c) { return rows.field(QLatin1String(c)); };
        // Checked before the row is built, so a Null amount never gets as far as Money_Value.
        if (Document_MissingAmount(f("Amount"), QStringLiteral("charge amount"), location))
            return;
        DocumentRow values = {{QStringLiteral("Charge Number"), Plain_Text(f("ChargeNum"))},
                              {QStringLiteral("Charge Type"), Plain_Text(f("ChType"))},
                              {QStringLiteral("Charge Amount"), Money_Value(f("Amount"))},
                              {QStringLiteral("Charge Date"), Date_Text(f("ChargeDate"))},
                              {QStringLiteral("Due Date"), Date_Text(f("DueDate"))},
                              {QStringLiteral("Comment"), f("Comment").toText()}};
        // The mailing address unless the tenant has none; then the property's.
        tenantFields(rows, !f("Street1").isNull(), MailAddress, PropertyAddress, &values);
        if (!pipe.addRow(values))
            return;
        title = f("ChargeNum").toText();
    }
    // The mark takes the ID the report was called with, not one read from the rows.
    Document_Output(pipe, preview, exportIt, title + QStringLiteral(" - Charge Invoice"),
                    QStringLiteral("Tenmora - Charge Invoice"), QStringLiteral("updChargeInvPrint"), QStringLiteral("CID"),
                    chargeId, location);
}

// Prints one credit note and marks it once it is out; unlike the two kinds of invoice it has no
// type field.
void Print_CreditNote(qint32 creditNoteId, const QString &path, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrinting.Print_CreditNote");
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Invoice, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.setFields(QStringList{QStringLiteral("Credit Note Number"), QStringLiteral("Credit Note Amount"),
                               QStringLiteral("Credit Note Date"), QStringLiteral("Comment")}
                       + TenantFieldNames,
                   {QStringLiteral("Credit Note Amount")});
    data::Recordset rows;
    if (!Document_Source(QStringLiteral("rptCreditNote"), QStringLiteral("CNID"), creditNoteId, &rows, location)
        || Document_Empty(pipe, rows.isEmpty()))
        return;
    QString title;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        auto f = [&](const char *c) { return rows.field(QLatin1String(c)); };
        if (Document_MissingAmount(f("Amount"), QStringLiteral("credit note amount"), location))
            return;
        DocumentRow values = {{QStringLiteral("Credit Note Number"), Plain_Text(f("CreditNumber"))},
                              {QStringLiteral("Credit Note Amount"), Money_Value(f("Amount"))},
                              {QStringLiteral("Credit Note Date"), Date_Text(f("CreditDate"))},
                              {QStringLiteral("Comment"), f("Comment").toText()}};
        // Same choice as for rents: the unit's address, or the mailing address when UStreet1 is
        // Null.
        tenantFields(rows, !f("UStreet1").isNull(), UnitAddress, MailAddress, &values);
        if (!pipe.addRow(values))
            return;
        title = f("CreditNumber").toText();
    }
    // Nothing is marked after a failed output; if the output worked but the update finds no credit
    // note, that is reported as an error.
    Document_Output(pipe, preview, exportIt, title + QStringLiteral(" - Credit Note"),
                    QStringLiteral("Tenmora - Credit Note"), QStringLiteral("updCreditNoteInvPrint"),
                    QStringLiteral("CNID"), creditNoteId, location);
}

namespace {

// The Report class and the selector reach the invoices through the print procedure table.
[[maybe_unused]] const bool InvoiceReportsRegistered = [] {
    // c.id is the rent here, and the charge or the credit note in the handlers below; each handler
    // gives it the meaning of its report.
    Print_Procedure(QStringLiteral("Print_RentInvoice")) = [](PrintCall &c) {
        Print_RentInvoice(c.id, c.reportFile, c.preview, c.exportIt);
    };
    // Takes the date of the call, not its ID, as the batch is chosen by rent date.
    Print_Procedure(QStringLiteral("Print_RentInvoiceBatch")) = [](PrintCall &c) {
        Print_RentInvoiceBatch(c.date, c.reportFile, c.preview, c.exportIt);
    };
    Print_Procedure(QStringLiteral("Print_ChargeInvoice")) = [](PrintCall &c) {
        Print_ChargeInvoice(c.id, c.reportFile, c.preview, c.exportIt);
    };
    Print_Procedure(QStringLiteral("Print_CreditNote")) = [](PrintCall &c) {
        Print_CreditNote(c.id, c.reportFile, c.preview, c.exportIt);
    };
    // The constant exists for its initialiser, which fills the table at program start.
    return true;
}();

}

}
