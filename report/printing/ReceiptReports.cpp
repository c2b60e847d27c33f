/*
 * Builds the rows of a payment receipt or a prepayment receipt and hands them to the output step.
 * Both print procedures take the same path: check the connection, open a pipe, declare its fields,
 * read the source rows, work out the net balance, add a row per source row, then append the
 * tenant's outstanding documents if the kind asks for a statement. Totals are read before the
 * first row is added, so a failed read leaves early and nothing is output. The connection and
 * session are the shared ones in modReport. During static initialisation both procedures are
 * entered by name in the print procedure table, which unpacks a PrintCall into their arguments.
 */
#include "report/printing/ReceiptReports.h"

#include "common/TenantBalance.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "report/core/PrintProcedures.h"
#include "report/core/modGlobal.h"
#include "report/core/pmrWhichReport.h"
#include "report/printing/DocumentSteps.h"
#include "report/printing/RentLookups.h"

using namespace modReport;

namespace modPrint {

namespace {

// Passed to setFields beside the full field list of the payment receipt. Each name must be spelled
// as it is there and in the row keys, so a rename touches all three places.
const QStringList ReceiptAmounts = {QStringLiteral("Total Amount Remitted"), QStringLiteral("Total Amount Applied"),
                                    QStringLiteral("Applied Amount"), QStringLiteral("Net Balance")};
// The prepayment receipt has an amount field of its own for what is outstanding; the payment
// receipt carries that figure as text in another field instead.
const QStringList PrepaymentAmounts = {QStringLiteral("Amount Remitted"), QStringLiteral("Net Balance"),
                                       QStringLiteral("Invoice Amount"), QStringLiteral("Outstanding")};

// The payor as entered; the tenant's name when there is none.
QString payorName(const data::Field &payor, const QString &tenantName)
{
    // Blanks count as no payor, but a payor that is there keeps its own spacing: "  " gives the
    // tenant's name, " Ann " is returned untrimmed.
    return payor.toText().trimmed().isEmpty() ? tenantName : payor.toText();
}

// An amount as the currency format shows it, read back: rounded to cents.
QVariant shownAmount(const data::Field &amount)
{
    // Null stays a null variant, so a missing amount can still be told from an amount of zero.
    if (amount.isNull())
        return QVariant();
    // Rounding can fail to give a value, and that ends as a null variant too. For example, 12.3449
    // becomes 12.34.
    const auto cents = amount.toCurrency().rounded(2);
    return cents ? QVariant::fromValue(*cents) : QVariant();
}

// The statement's rows: the tenant's outstanding rents and charges.
struct StatementLine
{
    // These are ready to go into the pipe as they are. statementLine fills the struct by position,
    // so the order of the members here must match its initialiser list.
    QVariant number, description, date, due, kind;
    // Kept as fields because the two receipts show the outstanding amount differently: one as
    // currency text, the other as a rounded amount.
    const data::Field amount, outstanding;
};

// Callers stop the whole receipt when this gives false. They make no test for an empty result: a
// tenant who owes nothing adds no lines, and the receipt still goes out.
bool statement(qint32 tenantId, const QString &location, data::Recordset *rows)
{
    return Document_Source(QStringLiteral("rptReceiptArrears"), QStringLiteral("TID"), tenantId, rows, location);
}

StatementLine statementLine(const data::Recordset &rows)
{
    auto f = [&](const char *c) { return rows.field(QLatin1String(c)); };
    // Null is tested before the conversion and counts as not above zero, so a row without the id
    // falls through to the next choice.
    auto above = [&](const char *c) { return !f(c).isNull() && f(c).toInt() > 0; };
    // A row without a due date is shown as due on its invoice date.
    const QString due = Date_Text(f("DueDate"));
    // The values follow the member order of StatementLine. Rent is tested before charge: Rent 0
    // and Charge 12 give "Charge", both above zero give "Rent", and neither gives an empty kind.
    return {f("Invoice").toText().trimmed(),
            f("Comment").toText(),
            Date_Text(f("InvDate")),
            due.isEmpty() ? Date_Text(f("InvDate")) : due,
            above("Rent") ? QStringLiteral("Rent") : above("Charge") ? QStringLiteral("Charge") : QString(),
            f("Amount"),
            f("AmtOutstanding")};
}

QString accountingUser()
{
    // Without a session the receipt still prints, with an empty user.
    return m_objSession ? m_objSession->userId() : QString();
}

}

// Zero and failure are different results here. Callers test whether a value is present, so a
// payment that applied nothing still gets its receipt, while a failed read stops it.
std::optional<Currency> Return_AppliedAmount(qint32 paymentId)
{
    const QString location = QStringLiteral("modReceipt.Return_AppliedAmount");
    data::Command command(*m_cnnDatabase);
    command.setProcedure(QStringLiteral("rptReceiptAppliedAmount"));
    command.appendInteger(QStringLiteral("PID"), paymentId);
    data::Recordset rows;
    if (!command.execute(&rows)) {
        // This is a reference to the connection's own list, so the number and description have to
        // be taken before the list is cleared. An empty list is reported with the generic number
        // and a fixed text.
        data::Errors &errors = m_cnnDatabase->errors();
        ErrorADO(errors.isEmpty() ? data::GenericFailure : errors.item(0).number,
                 errors.isEmpty() ? QStringLiteral("The applied amount cannot be read.") : errors.item(0).description,
                 location);
        errors.clear();
        return std::nullopt;
    }
    rows.moveFirst();
    // The end of the rows is tested before the field is read. No row and a Null sum both mean zero
    // applied.
    if (rows.eof() || rows.field(QStringLiteral("Applied")).isNull())
        return Currency();
    return rows.field(QStringLiteral("Applied")).toCurrency();
}

std::optional<Currency> Return_NetBalance(qint32 tenantId, qint32 unitId, const QString &location)
{
    using namespace tenantbalance;
    // The balance reads get this prefix for their own reporting; the caller's location is used
    // here just for an overflow.
    const QString prefix = QStringLiteral("modReceipt");
    Totals totals;
    // Read in the order rent, credit note, prepayment, charge. A balance that could not be
    // read (reported already) would print a wrong statement: the receipt stops there.
    bool read = false;
    totals.rents = Return_RentBalance(*m_cnnDatabase, tenantId, unitId, prefix, style(), &read);
    // Each balance is read only if the one before it succeeded. After a failure the flag stays
    // false down to the final test, so the later reads are skipped.
    if (read)
        totals.credits = Return_CreditBalance(*m_cnnDatabase, tenantId, unitId, prefix, style(), &read);
    if (read)
        totals.prepayments = Return_PrepaymentBalance(*m_cnnDatabase, tenantId, unitId, prefix, style(), &read);
    if (read)
        totals.charges = Return_ChargeBalance(*m_cnnDatabase, tenantId, unitId, prefix, style(), &read);
    if (!read)
        return std::nullopt;
    // With rents 900, charges 50, credit notes 100 and prepayments 200 the balance is 950 less
    // 300, which is 650. A sum that cannot be held gives no value; it is reported as error 6, and
    // the caller then stops just as it does for a failed read.
    const std::optional<Currency> net = totals.balance();
    if (!net)
        ErrorPrinting(6, QStringLiteral("Overflow"), location);
    return net;
}

// Any kind other than eRptPaymentRecState gives the receipt alone. Each early return leaves before
// Document_Output, so a receipt that could not be completed is neither output nor marked as
// printed.
void Print_PaymentReceipt(qint32 paymentId, const QString &path, int kind, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modPrinting.Print_PaymentReceipt");
    // Comes first because the reads further down dereference the shared connection without testing
    // it.
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Receipt, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    pipe.setFields({QStringLiteral("Receipt Number"), QStringLiteral("Receipt Date"),
                    QStringLiteral("Total Amount Remitted"), QStringLiteral("Total Amount Applied"),
                    QStringLiteral("Payment Type"), QStringLiteral("Tenant Number"), QStringLiteral("Tenant Name"),
                    QStringLiteral("Tenant Address1"), QStringLiteral("Tenant Address2"), QStringLiteral("Tenant City"),
                    QStringLiteral("Tenant State"), QStringLiteral("Tenant Postal"), QStringLiteral("Tenant Unit"),
                    QStringLiteral("Payor Name"), QStringLiteral("Comment"), QStringLiteral("Document Number"),
                    QStringLiteral("Document Description"), QStringLiteral("Document Date"),
                    QStringLiteral("Applied Amount"), QStringLiteral("Net Balance"), QStringLiteral("User ID"),
                    QStringLiteral("Statement")},
                   ReceiptAmounts);
    data::Recordset rows;
    // The order of the two tests matters: the rows are looked at for emptiness only after the read
    // succeeded.
    if (!Document_Source(QStringLiteral("rptReceiptPayment"), QStringLiteral("PID"), paymentId, &rows, location)
        || Document_Empty(pipe, rows.isEmpty()))
        return;
    rows.moveFirst();
    // Tenant and unit are taken from the first row and serve for the whole receipt, including the
    // balance and the statement.
    const qint32 tenantId = rows.field(QStringLiteral("Tenant_ID")).toInt();
    const qint32 unitId = rows.field(QStringLiteral("Unit_ID")).toInt();
    if (Document_MissingAmount(rows.field(QStringLiteral("Amount")), QStringLiteral("payment amount"), location))
        return;
    // Copied now because the statement rows need it after the loop has moved the source past its
    // last row. The tenant number below is copied for the same reason, for use in the output
    // title.
    const Currency remitted = rows.field(QStringLiteral("Amount")).toCurrency();
    // Worked out once, before the loop, so that all rows show the same balance and a failure comes
    // before any row is added.
    const auto net = Return_NetBalance(tenantId, unitId, location);
    if (!net)
        return;
    const auto applied = Return_AppliedAmount(paymentId);
    if (!applied)
        return;
    const QString tenantNumber = rows.field(QStringLiteral("TenantNumber")).toText();
    // One pipe row per source row: the payment's own details repeat, while the document fields and
    // the applied amount are read afresh from each row.
    for (; !rows.eof(); rows.moveNext()) {
        auto f = [&](const char *c) { return rows.field(QLatin1String(c)); };
        const QString name = Person_Name(f("FirstName"), f("LastName"));
        // The document is a rent, else a charge, else the prepayment the payment made.
        const char *const *doc = nullptr;
        // The three arrays keep the same order: number, comment, date. The row below picks the
        // columns by index, so an array in another order would put values in the wrong fields.
        static const char *const rent[3] = {"RentNum", "RentComm", "RentDate"};
        static const char *const charge[3] = {"ChargeNum", "ChargeComm", "ChargeDate"};
        static const char *const prepay[3] = {"PrePayNumber", "PrePayComm", "PrePayDate"};
        // Rents_ID 0 with Charges_ID 7 selects the charge columns, so the document number comes
        // from ChargeNum. With neither id above zero the prepayment columns are used.
        doc = f("Rents_ID").toInt() > 0 ? rent : f("Charges_ID").toInt() > 0 ? charge : prepay;
        // "Applied Amount" is what went to this row's document; "Total Amount Applied" is the
        // payment's total and is the same on every row. The "Statement" value "AAA" marks receipt
        // rows and sorts before the "ZZZ" of the statement rows.
        DocumentRow values = {{QStringLiteral("Receipt Number"), Plain_Text(f("PaymentNum"))},
                              {QStringLiteral("Receipt Date"), Date_Text(f("PayDate"))},
                              {QStringLiteral("Total Amount Remitted"), Money_Value(f("Amount"))},
                              {QStringLiteral("Total Amount Applied"), QVariant::fromValue(*applied)},
                              {QStringLiteral("Payment Type"), Plain_Text(f("Code"))},
                              {QStringLiteral("Tenant Number"), Plain_Text(f("TenantNumber"))},
                              {QStringLiteral("Tenant Name"), name},
                              {QStringLiteral("Tenant Unit"), Unit_Text(f("Name"), f("UnitNumber"))},
                              {QStringLiteral("Payor Name"), payorName(f("Payor"), name)},
                              {QStringLiteral("Comment"), f("Comment").toText()},
                              {QStringLiteral("Document Number"), Plain_Text(f(doc[0]))},
                              {QStringLiteral("Document Description"), Plain_Text(f(doc[1]))},
                              {QStringLiteral("Document Date"), Date_Text(f(doc[2]))},
                              {QStringLiteral("Applied Amount"), Money_Value(f("Applied"))},
                              {QStringLiteral("Net Balance"), QVariant::fromValue(*net)},
                              {QStringLiteral("User ID"), accountingUser()},
                              {QStringLiteral("Statement"), QStringLiteral("AAA")}};
        static const char *const address[5] = {"Street1", "Street2", "City", "Province", "PostalCode"};
        // Must run before the row is added, since it completes the values with the tenant's
        // address fields, which the list above leaves out.
        Address_Fields(rows, true, address, address, &values);
        if (!pipe.addRow(values))
            return;
    }
    // The statement rows follow the receipt rows in the same pipe and share its field list.
    if (kind == eRptPaymentRecState) {
        data::Recordset owed;
        if (!statement(tenantId, location, &owed))
            return;
        for (owed.moveFirst(); !owed.eof(); owed.moveNext()) {
            const StatementLine line = statementLine(owed);
            // These rows borrow receipt fields for other contents: "Payor Name" holds the
            // outstanding amount as currency text, "Comment" the kind and "User ID" the due date.
            // A change to one of those fields affects both groups of rows.
            if (!pipe.addRow({{QStringLiteral("Total Amount Remitted"), QVariant::fromValue(remitted)},
                              {QStringLiteral("Payor Name"), line.outstanding.isNull()
                                   ? QString() : line.outstanding.toCurrency().toCurrencyString()},
                              {QStringLiteral("Comment"), line.kind},
                              {QStringLiteral("Document Number"), line.number},
                              {QStringLiteral("Document Description"), line.description},
                              {QStringLiteral("Document Date"), line.date},
                              {QStringLiteral("Applied Amount"), shownAmount(line.amount)},
                              {QStringLiteral("Net Balance"), QVariant::fromValue(*net)},
                              {QStringLiteral("User ID"), line.due},
                              {QStringLiteral("Statement"), QStringLiteral("ZZZ")}}))
                return;
        }
    }
    // Reached only when the pipe accepted every row. The update procedure and the payment id go
    // along so that the document can be marked as printed.
    Document_Output(pipe, preview, exportIt, tenantNumber + QStringLiteral(" - Payment Receipt"),
                    QStringLiteral("Tenmora - Payment Receipt"), QStringLiteral("updPaymentRecPrint"),
                    QStringLiteral("PID"), paymentId, location);
}

// Follows the same steps as the payment receipt, but needs no applied total, and its statement
// rows have fields of their own.
void Print_PrepaymentReceipt(qint32 prepaymentId, const QString &path, int kind, bool preview, bool exportIt)
{
    const QString location = QStringLiteral("modReceipt.Print_PrepaymentReceipt");
    if (!Check_Connection(location))
        return;
    DataPipe pipe(Module::Receipt, DataPipe::Style::List, location);
    if (!pipe.open(path))
        return;
    // Document type, due date, invoice amount and outstanding are declared separately here, so
    // statement rows need not reuse the payor, comment or user fields.
    pipe.setFields({QStringLiteral("Prepayment Number"), QStringLiteral("Prepayment Date"),
                    QStringLiteral("Amount Remitted"), QStringLiteral("Payment Type"), QStringLiteral("Payor Name"),
                    QStringLiteral("Comment"), QStringLiteral("Tenant Number"), QStringLiteral("Tenant Name"),
                    QStringLiteral("Tenant Address1"), QStringLiteral("Tenant Address2"), QStringLiteral("Tenant City"),
                    QStringLiteral("Tenant State"), QStringLiteral("Tenant Postal"), QStringLiteral("Tenant Unit"),
                    QStringLiteral("Net Balance"), QStringLiteral("User ID"), QStringLiteral("Document Number"),
                    QStringLiteral("Document Description"), QStringLiteral("Document Date"),
                    QStringLiteral("Document Type"), QStringLiteral("Due Date"), QStringLiteral("Invoice Amount"),
                    QStringLiteral("Outstanding"), QStringLiteral("Statement")},
                   PrepaymentAmounts);
    data::Recordset rows;
    if (!Document_Source(QStringLiteral("rptReceiptPrepayment"), QStringLiteral("PPID"), prepaymentId, &rows,
                         location)
        || Document_Empty(pipe, rows.isEmpty()))
        return;
    rows.moveFirst();
    const qint32 tenantId = rows.field(QStringLiteral("Tenant_ID")).toInt();
    const qint32 unitId = rows.field(QStringLiteral("Unit_ID")).toInt();
    // Guards the first row before its amount is converted just below.
    if (Document_MissingAmount(rows.field(QStringLiteral("Amount")), QStringLiteral("prepayment amount"), location))
        return;
    // Kept for the statement rows, which are written after the source has run past its last row.
    const Currency remitted = rows.field(QStringLiteral("Amount")).toCurrency();
    const auto net = Return_NetBalance(tenantId, unitId, location);
    if (!net)
        return;
    const QString tenantNumber = rows.field(QStringLiteral("TenantNumber")).toText();
    for (; !rows.eof(); rows.moveNext()) {
        auto f = [&](const char *c) { return rows.field(QLatin1String(c)); };
        // The check before the loop saw just the first row. Money_Value would let a Null through
        // as a null variant, so each row is tested again before it is added.
        if (Document_MissingAmount(f("Amount"), QStringLiteral("prepayment amount"), location))
            return;
        const QString name = Person_Name(f("FirstName"), f("LastName"));
        // Document fields and "Statement" are left unset on receipt rows; here the statement rows
        // alone carry a marker, "ZZZ".
        DocumentRow values = {{QStringLiteral("Prepayment Number"), Plain_Text(f("PrePayNumber"))},
                              {QStringLiteral("Prepayment Date"), Date_Text(f("PrePayDate"))},
                              {QStringLiteral("Amount Remitted"), Money_Value(f("Amount"))},
                              {QStringLiteral("Payment Type"), Plain_Text(f("Code"))},
                              {QStringLiteral("Payor Name"), payorName(f("Payor"), name)},
                              {QStringLiteral("Comment"), f("Comment").toText()},
                              {QStringLiteral("Tenant Number"), Plain_Text(f("TenantNumber"))},
                              {QStringLiteral("Tenant Name"), name},
                              {QStringLiteral("Tenant Unit"), Unit_Text(f("Name"), f("UnitNumber"))},
                              {QStringLiteral("Net Balance"), QVariant::fromValue(*net)},
                              {QStringLiteral("User ID"), accountingUser()}};
        static const char *const address[5] = {"Street1", "Street2", "City", "Province", "PostalCode"};
        Address_Fields(rows, true, address, address, &values);
        if (!pipe.addRow(values))
            return;
    }
    if (kind == eRptPrepayRecState) {
        data::Recordset owed;
        if (!statement(tenantId, location, &owed))
            return;
        for (owed.moveFirst(); !owed.eof(); owed.moveNext()) {
            const StatementLine line = statementLine(owed);
            // Both amounts are rounded to cents and stay amounts, unlike the payment receipt,
            // where the outstanding figure becomes text.
            if (!pipe.addRow({{QStringLiteral("Amount Remitted"), QVariant::fromValue(remitted)},
                              {QStringLiteral("Net Balance"), QVariant::fromValue(*net)},
                              {QStringLiteral("Document Number"), line.number},
                              {QStringLiteral("Document Description"), line.description},
                              {QStringLiteral("Document Date"), line.date},
                              {QStringLiteral("Document Type"), line.kind},
                              {QStringLiteral("Due Date"), line.due},
                              {QStringLiteral("Invoice Amount"), shownAmount(line.amount)},
                              {QStringLiteral("Outstanding"), shownAmount(line.outstanding)},
                              {QStringLiteral("Statement"), QStringLiteral("ZZZ")}}))
                return;
        }
    }
    // The id goes with the parameter name PPID, the same one the source was read with; the payment
    // receipt uses PID.
    Document_Output(pipe, preview, exportIt, tenantNumber + QStringLiteral(" - Prepayment Receipt"),
                    QStringLiteral("Tenmora - Prepayment Receipt"), QStringLiteral("updPrepaymentRecPrint"),
                    QStringLiteral("PPID"), prepaymentId, location);
}

namespace {

// The Report class and the selector reach the receipts through the print procedure table.
[[maybe_unused]] const bool ReceiptReportsRegistered = [] {
    // The constant exists for the sake of its initialiser, and its value is never read. The key
    // must match the name callers look up, and the lambda passes the fields of the PrintCall in
    // the order the procedure takes them.
    Print_Procedure(QStringLiteral("Print_PaymentReceipt")) = [](PrintCall &c) {
        Print_PaymentReceipt(c.id, c.reportFile, c.kind, c.preview, c.exportIt);
    };
    Print_Procedure(QStringLiteral("Print_PrepaymentReceipt")) = [](PrintCall &c) {
        Print_PrepaymentReceipt(c.id, c.reportFile, c.kind, c.preview, c.exportIt);
    };
    return true;
}();

}

}
