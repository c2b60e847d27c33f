/*
 * Loads a tenancy's rents, charges, credit notes, payments and prepayments into rows for display,
 * and supplies the fixed facts and wording each kind's page needs. The five readers share one
 * loop, readLedger, and differ in the stored procedure and in the function that copies a record
 * into a row. The page table in ledgerPage is keyed by document kind; the option helpers turn a
 * screen choice into such a kind, and deleteAborted takes its text from the same table. Receipt
 * helpers choose and recognise report kinds, and the balance helpers turn totals into label and
 * amount pairs. Nothing here writes to the database.
 */
#include "program/tenants/TenantLedgers.h"

#include "program/tenants/TenantStore.h"
#include "program/documents/DocumentRecords.h"
#include "report/core/pmrWhichReport.h"

#include "common/DateText.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

namespace tenants {

namespace {

// Null and any day before 1900 read as no date, which shows empty.
QDate dateOf(const data::Recordset &r, const QString &column)
{
    const data::Field f = r[column];
    // Null is settled before toDate is called, so a missing date never depends on how a null
    // converts.
    if (f.isNull())
        return QDate();
    const QDate d = f.toDate();
    return DateText::isEmptyDate(d) ? QDate() : d;
}

QString textOf(const data::Recordset &r, const QString &column)
{
    return r[column].toText();
}

// Runs one of the tenancy procedures and turns each record into a Row through fill, in the order
// the records arrive. Row needs a default constructor, and fill is called as fill(record, row).
// False means the read failed; a tenancy without documents gives true and no rows.
template <class Row, class Fill>
bool readLedger(data::Connection &connection, const QString &procedure, qint32 tenantId, qint32 unitId,
                QVector<Row> *rows, Fill fill)
{
    // Cleared before the read, so a failure leaves an empty list rather than the rows of the
    // tenancy shown before.
    rows->clear();
    data::Recordset r;
    if (!readTenancyRows(connection, procedure, tenantId, unitId, &r))
        return false;
    rows->reserve(r.recordCount());
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        // A new Row for each record keeps a value from carrying over from the previous one when a
        // fill leaves a field alone.
        Row row;
        fill(r, row);
        rows->append(row);
    }
    return true;
}

// The cause that opens the list for every document kind. It ends in a semicolon because at least
// one more cause follows it in each entry of the page table.
const QString Exported = QStringLiteral("has already been exported to Accounting;");

// Puts the noun in front of each cause, the export first. With "Rent" and "has an associated
// payment" it gives two lines: "     - Rent has already been exported to Accounting;" and "     -
// Rent has an associated payment". Callers bring their own punctuation, so a cause that is not the
// last needs its semicolon in the text passed.
QStringList causes(const QString &noun, const QStringList &more)
{
    QStringList lines{QStringLiteral("     - ") + noun + QLatin1Char(' ') + Exported};
    for (const QString &line : more)
        lines << QStringLiteral("     - ") + noun + QLatin1Char(' ') + line;
    return lines;
}

}

bool readRentLedger(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<RentLedgerRow> *rows)
{
    // Columns are fetched by name, so their order in the procedure's result does not matter, but
    // renaming one there must be matched here.
    return readLedger(connection, QStringLiteral("sprRentsByTent"), tenantId, unitId, rows,
                      [](const data::Recordset &r, RentLedgerRow &row) {
                          row.ID = r[QStringLiteral("ID")].toInt();
                          row.Tenant_ID = r[QStringLiteral("Tenant_ID")].toInt();
                          row.Unit_ID = r[QStringLiteral("Unit_ID")].toInt();
                          row.RentNum = textOf(r, QStringLiteral("RentNum"));
                          row.RentDate = dateOf(r, QStringLiteral("RentDate"));
                          row.Code = textOf(r, QStringLiteral("Code"));
                          row.Amount = r[QStringLiteral("Amount")].toCurrency();
                          row.Outstand = r[QStringLiteral("Outstand")].toCurrency();
                          row.Printed = r[QStringLiteral("Printed")].toFlag();
                          row.Paid = r[QStringLiteral("Paid")].toFlag();
                          row.Comment = textOf(r, QStringLiteral("Comment"));
                          // Trimmed so that a batch number made up of spaces becomes an empty
                          // string; the other ledgers that carry this column do the same.
                          row.BaNumber = textOf(r, QStringLiteral("BaNumber")).trimmed();
                      });
}

bool readChargeLedger(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<ChargeLedgerRow> *rows)
{
    return readLedger(connection, QStringLiteral("sprChargesByTent"), tenantId, unitId, rows,
                      [](const data::Recordset &r, ChargeLedgerRow &row) {
                          row.ID = r[QStringLiteral("ID")].toInt();
                          row.ChargeNum = textOf(r, QStringLiteral("ChargeNum"));
                          row.Tenant_ID = r[QStringLiteral("Tenant_ID")].toInt();
                          row.Unit_ID = r[QStringLiteral("Unit_ID")].toInt();
                          row.Code = textOf(r, QStringLiteral("Code"));
                          row.Paid = r[QStringLiteral("Paid")].toFlag();
                          row.Amount = r[QStringLiteral("Amount")].toCurrency();
                          row.Outstand = r[QStringLiteral("Outstand")].toCurrency();
                          // Issue and due date each pass through dateOf, so either can be empty
                          // without the other.
                          row.ChargeDate = dateOf(r, QStringLiteral("ChargeDate"));
                          row.DueDate = dateOf(r, QStringLiteral("DueDate"));
                          row.Printed = r[QStringLiteral("Printed")].toFlag();
                          row.Comment = textOf(r, QStringLiteral("Comment"));
                          row.BaNumber = textOf(r, QStringLiteral("BaNumber")).trimmed();
                      });
}

bool readCreditNoteLedger(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<CreditNoteLedgerRow> *rows)
{
    return readLedger(connection, QStringLiteral("sprCreditNotesByTent"), tenantId, unitId, rows,
                      [](const data::Recordset &r, CreditNoteLedgerRow &row) {
                          row.ID = r[QStringLiteral("ID")].toInt();
                          row.Tenant_ID = r[QStringLiteral("Tenant_ID")].toInt();
                          row.Unit_ID = r[QStringLiteral("Unit_ID")].toInt();
                          row.CreditNumber = textOf(r, QStringLiteral("CreditNumber"));
                          row.CreditDate = dateOf(r, QStringLiteral("CreditDate"));
                          row.Amount = r[QStringLiteral("Amount")].toCurrency();
                          row.Printed = r[QStringLiteral("Printed")].toFlag();
                          // A credit note carries an Applied flag where rents and charges have an
                          // outstanding amount and a Paid flag.
                          row.Applied = r[QStringLiteral("Applied")].toFlag();
                          row.Comment = textOf(r, QStringLiteral("Comment"));
                          row.BaNumber = textOf(r, QStringLiteral("BaNumber")).trimmed();
                      });
}

// A named function rather than a lambda inside the reader, so one payment record can also be
// turned into a row outside readLedger. The record must have the columns used here, including
// TransType, PPID, PPApplied and CNApplied.
void readPaymentLedgerRow(const data::Recordset &r, PaymentLedgerRow &row)
{
    row.ID = r[QStringLiteral("ID")].toInt();
    row.Tenant_ID = r[QStringLiteral("Tenant_ID")].toInt();
    row.Unit_ID = r[QStringLiteral("Unit_ID")].toInt();
    row.PaymentNum = textOf(r, QStringLiteral("PaymentNum"));
    row.PayDate = dateOf(r, QStringLiteral("PayDate"));
    const data::Field type = r[QStringLiteral("TransType")];
    // Only a payment that spent an earlier document shows what it applied; new money, and a
    // payment whose kind is not recorded, show their payment type and amount.
    if (type.isNull() || type.toInt() != documents::ApplyDocument) {
        row.Code = textOf(r, QStringLiteral("Code"));
        row.Amount = r[QStringLiteral("Amount")].toCurrency();
    } else {
        row.Code = texts::ApplyDocCode;
        // PPID decides which document was spent: above 0 it was a prepayment, otherwise a credit
        // note. With PPID 37, PPApplied 250 and CNApplied 0 the row shows 250; with PPID 0 the
        // amount comes from CNApplied.
        row.Amount = r[r[QStringLiteral("PPID")].toInt() > 0 ? QStringLiteral("PPApplied") : QStringLiteral("CNApplied")]
                         .toCurrency();
    }
    row.Comment = textOf(r, QStringLiteral("Comment"));
    row.Payor = textOf(r, QStringLiteral("Payor"));
    row.Printed = r[QStringLiteral("Printed")].toFlag();
    row.BaNumber = textOf(r, QStringLiteral("BaNumber")).trimmed();
}

bool readPaymentLedger(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<PaymentLedgerRow> *rows)
{
    return readLedger(connection, QStringLiteral("sprPaymentsByTent"), tenantId, unitId, rows, readPaymentLedgerRow);
}

bool readPrepaymentLedger(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<PrepaymentLedgerRow> *rows)
{
    // Prepayments are read without a batch number, and Complete takes the place of a Paid flag.
    return readLedger(connection, QStringLiteral("sprPrepaymentsByTent"), tenantId, unitId, rows,
                      [](const data::Recordset &r, PrepaymentLedgerRow &row) {
                          row.ID = r[QStringLiteral("ID")].toInt();
                          row.Tenant_ID = r[QStringLiteral("Tenant_ID")].toInt();
                          row.Unit_ID = r[QStringLiteral("Unit_ID")].toInt();
                          row.PrePayNumber = textOf(r, QStringLiteral("PrePayNumber"));
                          row.Code = textOf(r, QStringLiteral("Code"));
                          row.Amount = r[QStringLiteral("Amount")].toCurrency();
                          row.PrePayDate = dateOf(r, QStringLiteral("PrePayDate"));
                          row.Complete = r[QStringLiteral("Complete")].toFlag();
                          row.Comment = textOf(r, QStringLiteral("Comment"));
                          row.Payor = textOf(r, QStringLiteral("Payor"));
                          row.Printed = r[QStringLiteral("Printed")].toFlag();
                      });
}

// Finds the page of a document kind, or null when the kind has none, so callers must test the
// result. The pointer refers to a static table and stays valid for the rest of the program; it is
// not the caller's to delete.
const LedgerPage *ledgerPage(int documentKind)
{
    // Built on the first call. In a heading | parts the columns, and <, > and ^ align them left,
    // right and centre. The number after the heading is the zero-based position of the Printed
    // column: in Rents it follows Rent, Date, Payment Type, Paid, Amount and Outstanding, hence 6.
    // Adding or moving a column before Printed must change that number too. The receipt kinds
    // named here are the plain ones; receiptKind chooses the form with a statement.
    static const LedgerPage pages[] = {
        {PaymentDocument,
         QStringLiteral("<Payment      |<Date          |<Payment Type  |>Amount    |^Printed |<Batch    "
                        "|<Payor                           |<Comments \\ Description                                                       "),
         4, eRptPaymentReceipt, QStringLiteral("Payments"), QStringLiteral("Payment"),
         causes(QStringLiteral("Payment"), {QStringLiteral("has an associated prepayment;"),
                                           QStringLiteral("has an associated Credit Note")}),
         QStringLiteral("frmTenant.Get_Payments")},
        {PrepaymentDocument,
         QStringLiteral("<Prepayment  |<Payment Type  |>Amount        |<Date Paid              |^Printed |^Complete "
                        "|<Payor                           |<Comments \\ Description                                                "),
         4, eRptPrepayReceipt, QStringLiteral("Prepayments"), QStringLiteral("Prepayment"),
         causes(QStringLiteral("Prepayment"), {QStringLiteral("has been partially or completely applied.")}),
         QStringLiteral("frmTenant.Get_Prepayments")},
        {RentDocument,
         QStringLiteral("<Rent               |<Date          |<Payment Type  |^Paid |>Amount    |>Outstanding |^Printed "
                        "|<Batch    |<Comments \\ Description                                                       "),
         6, eRptRentInvoice, QStringLiteral("Rents"), QStringLiteral("Rent"),
         causes(QStringLiteral("Rent"), {QStringLiteral("has an associated payment")}), QStringLiteral("frmTenant.Get_Rents")},
        {ChargeDocument,
         QStringLiteral("<Charge             |<Charge Type   |^Paid |>Amount      |>Outstanding |<Date Issued        "
                        "|<Date Due          |^Printed |<Batch    |<Comments \\ Description                                                       "),
         7, eRptChargeInvoice, QStringLiteral("Charges"), QStringLiteral("Charge"),
         causes(QStringLiteral("Charge"), {QStringLiteral("has an associated payment")}),
         QStringLiteral("frmTenant.Get_Charges")},
        {CreditNoteDocument,
         QStringLiteral("<Credit Note        |<Date          |>Amount    |^Applied |^Printed |<Batch    "
                        "|<Comments \\ Description                                                       "),
         4, eRptCreditNote, QStringLiteral("CreditNotes"), QStringLiteral("Credit Note"),
         causes(QStringLiteral("Credit Note"), {QStringLiteral("has an associated payment")}),
         QStringLiteral("frmTenant.Get_CreditNotes")},
    };
    // Matched by kind and not by position, so the order of the entries is free.
    for (const LedgerPage &page : pages) {
        if (page.kind == documentKind)
            return &page;
    }
    return nullptr;
}

int chargePageKind(int option)
{
    // Option 0 is rents and 1 is charges; every other value falls to credit notes, so an
    // unexpected option still gives a kind that has a page.
    return option == 0 ? RentDocument : option == 1 ? ChargeDocument : CreditNoteDocument;
}

int paymentPageKind(int option)
{
    return option == 0 ? PaymentDocument : PrepaymentDocument;
}

QString receiptSettingKey(int documentKind)
{
    // Any kind but a payment gets the prepayment key. receiptKind splits the kinds the same way,
    // so a setting read under this key should go there with the same documentKind.
    return documentKind == PaymentDocument ? QStringLiteral("PaymentRecState") : QStringLiteral("PrepayRecState");
}

bool isReceiptReport(int reportKind)
{
    // The print callback in TenantContext::fromProgram uses this to choose between Print_Receipt
    // and Print_Invoice. A new receipt kind has to be listed here or it would be printed as an
    // invoice.
    return reportKind == eRptPaymentReceipt || reportKind == eRptPaymentRecState || reportKind == eRptPrepayReceipt
           || reportKind == eRptPrepayRecState;
}

// Turns the stored setting into the report kind of a receipt. For a payment, an empty setting or
// "0" gives the plain receipt, "1" or "-1" the one with a statement, and "abc" gives no value,
// which leaves the caller to deal with a setting that is not a number.
std::optional<int> receiptKind(int documentKind, const QString &setting)
{
    bool number = true;
    const double value = setting.trimmed().isEmpty() ? 0 : setting.trimmed().toDouble(&number);
    if (!number)
        return std::nullopt;
    const bool withStatement = value != 0;
    if (documentKind == PaymentDocument)
        return withStatement ? eRptPaymentRecState : eRptPaymentReceipt;
    return withStatement ? eRptPrepayRecState : eRptPrepayReceipt;
}

QVector<std::pair<QString, QString>> balanceRows(const tenantbalance::Totals &totals)
{
    // The balance may have no value. Its row is still listed, with an empty amount, so that it is
    // not mistaken for a balance of zero.
    const std::optional<Currency> balance = totals.balance();
    return {{QStringLiteral("Rents:"), totals.rents.toCurrencyString()},
            {QStringLiteral("Prepayments:"), totals.prepayments.toCurrencyString()},
            {QStringLiteral("Charges:"), totals.charges.toCurrencyString()},
            {QStringLiteral("Credit Notes:"), totals.credits.toCurrencyString()},
            {QStringLiteral("      "), QString(20, QLatin1Char('-'))},
            {QStringLiteral("Balance:"), balance ? balance->toCurrencyString() : QString()}};
}

QVector<std::pair<QString, QString>> owedElsewhereRows(const QVector<tenantbalance::OwedElsewhere> &owed)
{
    QVector<std::pair<QString, QString>> rows;
    // Both names go into one arg call, so a property name that itself contains "%2" is not filled
    // in a second time. Property "Elm" and unit "4B" give "Also owed on Elm/4B:". An empty list
    // gives no rows.
    for (const tenantbalance::OwedElsewhere &o : owed)
        rows.append({QStringLiteral("Also owed on %1/%2:").arg(o.property, o.unit), o.amount.toCurrencyString()});
    return rows;
}

namespace texts {

const QString DeleteAbortedTitle = QStringLiteral("Delete Aborted");
const QString ApplyDocCode = QStringLiteral("Apply Doc");
const QString PaymentGridTip = QStringLiteral("Double-Click to view the Payment details.");

QString deleteAborted(int documentKind)
{
    const LedgerPage *page = ledgerPage(documentKind);
    // An unknown kind gives an empty text instead of a message without a noun or causes.
    if (!page)
        return QString();
    // The noun is lowered only for this sentence, as in "credit note"; the cause lines keep their
    // capitals. They are joined on after arg has run, so their text is not searched for place
    // markers.
    return QStringLiteral("Tenmora was unable to delete the %1.\r\n\nPossible causes for failed deletion:\r\n")
               .arg(page->noun.toLower())
           + page->deleteCauses.join(QStringLiteral("\r\n"));
}

}

}
