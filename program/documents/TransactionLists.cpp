/*
 * Loads the rows of the charge, credit note, payment, prepayment and arrears lists and turns each
 * row into the texts of its grid cells. A reader picks a procedure, adds its parameters, runs it
 * through runList and copies the recordset into plain row structs, which the cell builders later
 * format without touching the connection. Column order is shared knowledge: the format strings,
 * the printedColumn values and the cell builders must agree on it. The setup table is built once,
 * on the first listSetup call, and read from then on.
 */
#include "program/documents/TransactionLists.h"

#include "common/DisplayHelpers.h"
#include "common/OptionLists.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "report/core/pmrWhichReport.h"

#include <array>
#include <utility>
#include <vector>

namespace documents {

namespace {

// Thirteen columns, counted from 0 (Tenant Number) to 12 (Unit). chargeCells returns its texts in
// this order and printedColumn 10 points at Printed, so a column added or moved here has to be
// changed in both of those too.
const QString ChargeFormat = QStringLiteral(
    "<Tenant Number |<Name                                     |<Phone                     |<Charge         |<Charge Type               |^Paid  |>Amount       |>Outstanding |<Date Issued         |<Date Due           |^Printed |<Comments \\ Description                                                          |<Unit                                       ");
// Ten columns: Printed is 6 and Applied is 7, the two that creditNoteCells leaves empty.
const QString CreditNoteFormat = QStringLiteral(
    "<Tenant Number |<Name                                     |<Phone                     |<Credit Note Number|<Date              |>Amount        |^Printed |^Applied|<Comments \\ Description                                                  |<Unit                                               ");
const QString PaymentFormat = QStringLiteral(
    "<Tenant Number |<Name                                     |<Phone                     |<Payment Number    |<Payment Type  |<Date Paid             |>Amount        |^Printed |<Payor                      |<Comments \\ Description                                                  |<Unit                                               ");
// Same as the payment columns up to Printed at 7, then an extra Complete at 8 that pushes Payor,
// Comments and Unit one place to the right. paymentCells inserts one more empty text for it.
const QString PrepaymentFormat = QStringLiteral(
    "<Tenant Number |<Name                                     |<Phone                     |<Payment Number    |<Payment Type  |<Date Paid             |>Amount        |^Printed |^Complete|<Payor                      |<Comments \\ Description                                                  |<Unit                                               ");

// Fills the table by position: the index of each entry must equal the value of its ListKind, since
// listSetup indexes with the enum value. A field not assigned here keeps the default from
// ListSetup.
std::array<ListSetup, 4> makeSetups()
{
    std::array<ListSetup, 4> s;
    ListSetup &charges = s[0];
    charges.caption = QStringLiteral("Tenant Charges");
    charges.typeCaption = QStringLiteral("Charge Types");
    charges.optionKind = optChargeType;
    charges.showAllCaption = QStringLiteral("Show Paid Charges");
    charges.newTip = QStringLiteral("Add a new Charge");
    charges.printTip = QStringLiteral("Print a Charge report");
    charges.invoice = true;
    charges.printKind = eRptChargeInvoice;
    charges.printedTable = QStringLiteral("Charges");
    charges.printedColumn = 10;
    charges.refreshCode = 10;
    charges.format = ChargeFormat;
    charges.loadLocation = QStringLiteral("frmShow.Get_TenantCharges");
    charges.fillLocation = QStringLiteral("frmShow.Fill_ChargeGrid");

    // No typeCaption or optionKind is set, so this list has no type filter; readCreditNotes
    // accordingly takes no type id.
    ListSetup &credits = s[1];
    credits.caption = QStringLiteral("Tenant Credit Notes");
    credits.icon = QStringLiteral("x-office-document");
    credits.showAllCaption = QStringLiteral("Show Applied Credit Notes.");
    credits.newTip = QStringLiteral("Add a New Credit Note");
    credits.printTip = QStringLiteral("Print a Credit Note.");
    credits.invoice = true;
    credits.printKind = eRptCreditNote;
    credits.printedTable = QStringLiteral("CreditNotes");
    credits.printedColumn = 6;
    credits.refreshCode = 10;
    credits.format = CreditNoteFormat;
    credits.loadLocation = QStringLiteral("frmShow.Get_TenantCreditNotes");
    credits.fillLocation = QStringLiteral("frmShow.Fill_CreditNoteGrid");

    // showAllCaption stays empty because the payment procedures have no variant that leaves rows
    // out, and invoice stays false, which makes the printout a receipt.
    ListSetup &payments = s[2];
    payments.caption = QStringLiteral("Tenant Payments");
    payments.icon = QStringLiteral("x-office-document");
    payments.typeCaption = QStringLiteral("Payment Types");
    payments.optionKind = optPaymentType;
    payments.newTip = QStringLiteral("Add a New Payment");
    payments.printTip = QStringLiteral("Print a Payment Receipt");
    payments.gridTip = QStringLiteral("Double-Click to view the Payment details.");
    payments.editForAdministrators = true;
    payments.printKind = eRptPaymentReceipt;
    payments.printedTable = QStringLiteral("Payments");
    payments.printedColumn = 7;
    payments.refreshCode = 7;
    payments.format = PaymentFormat;
    payments.loadLocation = QStringLiteral("frmShow.Get_TenantPayments");
    payments.fillLocation = QStringLiteral("frmShow.Fill_PaymentGrid");

    ListSetup &prepayments = s[3];
    // Copies the finished payments entry, so this must come after the last payments assignment.
    // Whatever is not overwritten below is shared: the option kind, the administrator editing,
    // printed column 7 and the refresh code. A new payments field therefore reaches prepayments
    // too, unless it is reset here as icon and gridTip are.
    prepayments = payments;
    prepayments.caption = QStringLiteral("Tenant Prepayments");
    prepayments.icon.clear();
    prepayments.typeCaption = QStringLiteral("Prepayment Types");
    prepayments.newTip = QStringLiteral("Add a New Prepayment");
    prepayments.printTip = QStringLiteral("Print a Prepayment Receipt");
    prepayments.gridTip.clear();
    prepayments.printKind = eRptPrepayReceipt;
    prepayments.printedTable = QStringLiteral("Prepayments");
    prepayments.format = PrepaymentFormat;
    prepayments.loadLocation = QStringLiteral("frmShow.Get_TenantPrepayments");
    prepayments.fillLocation = QStringLiteral("frmShow.Fill_PrepaymentGrid");
    return s;
}

// Adds From and then To, as given. Neither date is checked here, so a caller should ask
// ListPeriod::valid() before it runs a list.
void appendPeriod(data::Command &command, const ListPeriod &period)
{
    command.appendDate(QStringLiteral("From"), period.from);
    command.appendDate(QStringLiteral("To"), period.to);
}

// A list result's fields by name, each name looked up once and not on every row: the readers
// turn tens of thousands of rows at a time. Names are the readers' literals, known by address.
class ListFields
{
public:
    // Keeps a reference to the recordset, not a copy, so the recordset must outlive this object.
    // The readers ensure it by declaring the recordset first in the same function.
    explicit ListFields(const data::Recordset &rs) : m_rs(rs) {}
    data::Field operator()(const char *name) const
    {
        // Compares pointers, not characters. Equal literals at different addresses merely cost a
        // second entry with the same index, but a reused buffer whose text changes would return
        // the column of its earlier text. Pass string literals only.
        for (const auto &[known, index] : m_found)
            if (known == name)
                return m_rs.field(index);
        const int index = m_rs.indexOf(QLatin1String(name));
        m_found.emplace_back(name, index);
        return m_rs.field(index);
    }

private:
    const data::Recordset &m_rs;
    // Mutable so that lookups can fill it through the const reference the helpers below take. A
    // list has about twenty names at most, so a linear scan is enough.
    mutable std::vector<std::pair<const char *, int>> m_found;
};

QString text(const ListFields &fields, const char *name)
{
    return fields(name).toText();
}

qint32 number(const ListFields &fields, const char *name)
{
    return fields(name).toInt();
}

bool flag(const ListFields &fields, const char *name)
{
    // Any non-zero value is true, so a flag stored as -1 reads the same as one stored as 1.
    return fields(name).toInt() != 0;
}

Currency amount(const ListFields &fields, const char *name)
{
    return fields(name).toCurrency();
}

// Null, the stored empty date and anything before 1900 are no date.
QDate date(const ListFields &fields, const char *name)
{
    const data::Field f = fields(name);
    if (f.isNull())
        return {};
    const QDate d = f.toDate();
    // The limit is inclusive: 1899-12-30 gives an invalid QDate, 1900-01-01 is kept. Callers need
    // only test isValid().
    return d.isValid() && d >= QDate(1900, 1, 1) ? d : QDate();
}

QString shownDate(const QDate &d, int dateFormat)
{
    // An invalid date becomes an empty cell and never reaches Display_Date.
    return d.isValid() ? Display_Date(QVariant(d), dateFormat) : QString();
}

}

const ListSetup &listSetup(ListKind kind)
{
    // Built on the first call and kept until the program ends, so the returned reference can be
    // held. The format strings above are copied in at that moment and must already be constructed,
    // so do not call this from another file's static initialiser.
    static const std::array<ListSetup, 4> setups = makeSetups();
    return setups[static_cast<int>(kind)];
}

// Example: ">Amount       |^Printed " gives two columns, the first right-aligned with header
// "Amount" and its trailing blanks kept in widthText, the second centred with header "Printed".
QVector<GridColumnFormat> parseGridFormat(const QString &format)
{
    QVector<GridColumnFormat> columns;
    // Empty sections are kept, so column numbers stay in step with the separators; an empty format
    // gives one blank, left-aligned column.
    for (const QString &section : format.split(QLatin1Char('|'))) {
        GridColumnFormat c;
        QString rest = section;
        if (!rest.isEmpty()) {
            const QChar mark = rest.at(0);
            // Only a leading mark is taken off. A section without one keeps its whole text and the
            // default left alignment.
            if (mark == QLatin1Char('<') || mark == QLatin1Char('^') || mark == QLatin1Char('>')) {
                c.alignment = mark == QLatin1Char('<') ? Qt::AlignLeft : mark == QLatin1Char('^') ? Qt::AlignHCenter : Qt::AlignRight;
                rest = rest.mid(1);
            }
        }
        c.widthText = rest;
        c.header = rest.trimmed();
        columns.append(c);
    }
    return columns;
}

QString chargeProcedure(bool typeChosen, bool showAll)
{
    // The type variants take an extra Type parameter, so the caller must append it exactly when
    // typeChosen is true. For example, a chosen type without showAll gives sprChargeUnPaidType.
    if (typeChosen)
        return showAll ? QStringLiteral("sprChargeAllType") : QStringLiteral("sprChargeUnPaidType");
    return showAll ? QStringLiteral("sprChargeAll") : QStringLiteral("sprChargeUnPaid");
}

QString paymentProcedure(ListKind kind, bool typeChosen)
{
    // Every kind other than Prepayments is treated as payments.
    if (kind == ListKind::Prepayments)
        return typeChosen ? QStringLiteral("sprPrepaymentsAllType") : QStringLiteral("sprPrepaymentsAll");
    return typeChosen ? QStringLiteral("sprPaymentsAllType") : QStringLiteral("sprPaymentsAll");
}

QStringList arrearsOrders()
{
    // An entry's position is the order number passed to arrearsProcedure; the two lists must be
    // kept in the same sequence.
    return {QStringLiteral("Invoice Date"), QStringLiteral("Amount Outstanding"), QStringLiteral("Tenant Number"),
            QStringLiteral("Tenant Name"), QStringLiteral("Property/Unit")};
}

QString arrearsProcedure(int order)
{
    static const QStringList procedures = {QStringLiteral("sprArrearsInvoice"), QStringLiteral("sprArrearsAmount"),
                                           QStringLiteral("sprArrearsNumber"), QStringLiteral("sprArrearsName"),
                                           QStringLiteral("sprArrearsProp")};
    // value() returns an empty string for a negative or too large index, where operator[] would
    // not be allowed. readArrears relies on that to recognise an unknown order.
    return procedures.value(order);
}

namespace {

// Runs a list's procedure, reading only its first rows when firstRows > 0.
bool runList(data::Command &command, data::Recordset *rs, int firstRows, bool *more, int afterRows)
{
    // Both limits have to be set before execute. To load a list in two steps, read with firstRows
    // 60, then with firstRows 0 and afterRows 60 for the remainder.
    command.setRowLimit(firstRows);
    command.setRowOffset(afterRows);
    if (!command.execute(rs))
        return false;
    // Known only once the procedure has run. On failure *more keeps whatever the caller had in it.
    if (more)
        *more = command.moreRows();
    return true;
}

// Fills the part shared by charge, credit note and payment rows through their common base. The
// column names must be the same in all of those results.
void readTenancy(const ListFields &fields, ListTenancy *t)
{
    t->Tenant_ID = number(fields, "Tenant_ID");
    t->Unit_ID = number(fields, "Unit_ID");
    t->TenantNumber = text(fields, "TenantNumber");
    t->LastName = text(fields, "LastName");
    t->FirstName = text(fields, "FirstName");
    t->Phone1 = text(fields, "Phone1");
    t->Name = text(fields, "Name");
    t->UnitNumber = text(fields, "UnitNumber");
}

}

bool readCharges(data::Connection &connection, const ListPeriod &period, qint32 typeId, bool showAll,
                 QVector<ChargeRow> *rows, int firstRows, bool *more, int afterRows)
{
    data::Command command(connection);
    command.setProcedure(chargeProcedure(typeId != 0, showAll));
    appendPeriod(command, period);
    // Must follow the same test as the procedure choice above, as only the type variants are given
    // this parameter.
    if (typeId != 0)
        command.appendInteger(QStringLiteral("Type"), typeId);
    data::Recordset rs;
    if (!runList(command, &rs, firstRows, more, afterRows))
        return false;
    const ListFields fields(rs);
    // Cleared only after the procedure succeeded, so a failed read leaves the caller's rows
    // intact. A later portion replaces the vector's content too; read it into a separate vector
    // and append.
    rows->clear();
    rows->reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ChargeRow r;
        r.ID = number(fields, "ID");
        r.ChargeNum = text(fields, "ChargeNum");
        readTenancy(fields, &r);
        r.ChargeType_ID = number(fields, "ChargeType_ID");
        r.Amount = amount(fields, "Amount");
        // Reduces any non-zero value to 1, so a stored -1 becomes 1 and later code can compare
        // with 1.
        r.Paid = static_cast<qint16>(qAbs(number(fields, "Paid")) != 0 ? 1 : 0);
        r.ChargeDate = date(fields, "ChargeDate");
        r.DueDate = date(fields, "DueDate");
        r.Printed = flag(fields, "Printed");
        r.Comment = text(fields, "Comment");
        rows->append(r);
    }
    return true;
}

bool readCreditNotes(data::Connection &connection, const ListPeriod &period, bool showAll,
                     QVector<CreditNoteRow> *rows, int firstRows, bool *more, int afterRows)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprCreditNoteShow"));
    // One procedure serves both views here: showAll travels as a parameter instead of choosing
    // another procedure name, as it does for charges.
    command.appendFlag(QStringLiteral("All"), showAll);
    appendPeriod(command, period);
    data::Recordset rs;
    if (!runList(command, &rs, firstRows, more, afterRows))
        return false;
    const ListFields fields(rs);
    rows->clear();
    rows->reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        CreditNoteRow r;
        r.ID = number(fields, "ID");
        r.CreditNumber = text(fields, "CreditNumber");
        readTenancy(fields, &r);
        r.Amount = amount(fields, "Amount");
        r.Applied = flag(fields, "Applied");
        r.CreditDate = date(fields, "CreditDate");
        r.Printed = flag(fields, "Printed");
        r.Comment = text(fields, "Comment");
        rows->append(r);
    }
    return true;
}

bool readPayments(data::Connection &connection, ListKind kind, const ListPeriod &period, qint32 typeId,
                  QVector<PaymentRow> *rows, int firstRows, bool *more, int afterRows)
{
    const bool prepayment = kind == ListKind::Prepayments;
    data::Command command(connection);
    command.setProcedure(paymentProcedure(kind, typeId != 0));
    appendPeriod(command, period);
    if (typeId != 0)
        command.appendInteger(QStringLiteral("Type"), typeId);
    data::Recordset rs;
    if (!runList(command, &rs, firstRows, more, afterRows))
        return false;
    const ListFields fields(rs);
    rows->clear();
    rows->reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        PaymentRow r;
        r.ID = number(fields, "ID");
        // The two results name their number and date columns differently; both end up in the same
        // fields, so paymentCells needs no distinction for them.
        r.PaymentNum = text(fields, prepayment ? "PrePayNumber" : "PaymentNum");
        readTenancy(fields, &r);
        r.Code = text(fields, "Code");
        r.Amount = amount(fields, "Amount");
        r.PayDate = date(fields, prepayment ? "PrePayDate" : "PayDate");
        r.Printed = flag(fields, "Printed");
        // Each column is asked for only in the result it belongs to; the other field keeps its
        // default.
        if (prepayment)
            r.Complete = flag(fields, "Complete");
        else
            r.APBatch_ID = number(fields, "APBatch_ID");   // Null counts as not exported
        r.Comment = text(fields, "Comment");
        r.Payor = text(fields, "Payor");
        rows->append(r);
    }
    return true;
}

bool readArrears(data::Connection &connection, int order, QVector<ArrearsRow> *rows, int firstRows, bool *more,
                 int afterRows)
{
    // Set before the early return below, which never gets to runList, so the caller does not go on
    // to fetch further rows.
    if (more)
        *more = false;
    const QString procedure = arrearsProcedure(order);
    // An unknown order runs nothing and counts as success; *rows is left as it was.
    if (procedure.isEmpty())
        return true;
    data::Command command(connection);
    command.setProcedure(procedure);
    data::Recordset rs;
    if (!runList(command, &rs, firstRows, more, afterRows))
        return false;
    const ListFields fields(rs);
    rows->clear();
    rows->reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ArrearsRow r;
        // ArrearsRow does not derive from ListTenancy and its key column is TentID, so the tenancy
        // fields are read here and not through readTenancy.
        r.TentID = number(fields, "TentID");
        r.TenantNumber = text(fields, "TenantNumber");
        r.LastName = text(fields, "LastName");
        r.FirstName = text(fields, "FirstName");
        r.Phone1 = text(fields, "Phone1");
        r.Status = static_cast<qint16>(number(fields, "Status"));
        r.Name = text(fields, "Name");
        r.UnitNumber = text(fields, "UnitNumber");
        r.Invoice = text(fields, "Invoice");
        r.InvDate = date(fields, "InvDate");
        // A missing due date is the date issued.
        r.DueDate = date(fields, "DueDate");
        // Tests the result of date(), so a null and a date before 1900 both fall back. With no
        // issue date either, DueDate stays invalid and its cell is empty.
        if (!r.DueDate.isValid())
            r.DueDate = r.InvDate;
        r.Amount = amount(fields, "Amount");
        r.AmtOutstanding = amount(fields, "AmtOutstanding");
        // Rent is tested first and wins if both are positive; if neither is, Type stays empty.
        if (number(fields, "Rent") > 0)
            r.Type = QStringLiteral("Rent");
        else if (number(fields, "Charge") > 0)
            r.Type = QStringLiteral("Charge");
        rows->append(r);
    }
    return true;
}

QString listName(const QString &firstName, const QString &lastName)
{
    // The separator is added regardless: an empty first name with "Smith" gives " Smith".
    return firstName + QLatin1Char(' ') + lastName;
}

QString listUnit(const QString &property, const QString &unitNumber)
{
    return property + QStringLiteral(" - ") + unitNumber;
}

QStringList chargeCells(const ChargeRow &row, const QString &typeText, Currency outstanding, int dateFormat)
{
    // The type text and the outstanding amount come from the caller, as the row holds only the
    // type's ID and the full amount. The empty texts at 5 and 10 hold the places of Paid and
    // Printed; dropping one would shift every later cell.
    return {row.TenantNumber, listName(row.FirstName, row.LastName), row.Phone1, row.ChargeNum, typeText, QString(),
            row.Amount.toCurrencyString(), outstanding.toCurrencyString(), shownDate(row.ChargeDate, dateFormat),
            shownDate(row.DueDate, dateFormat), QString(), row.Comment, listUnit(row.Name, row.UnitNumber)};
}

QStringList creditNoteCells(const CreditNoteRow &row, int dateFormat)
{
    return {row.TenantNumber, listName(row.FirstName, row.LastName), row.Phone1, row.CreditNumber,
            shownDate(row.CreditDate, dateFormat), row.Amount.toCurrencyString(), QString(), QString(), row.Comment,
            listUnit(row.Name, row.UnitNumber)};
}

QStringList paymentCells(const PaymentRow &row, bool prepayment, int dateFormat)
{
    QStringList cells = {row.TenantNumber, listName(row.FirstName, row.LastName), row.Phone1, row.PaymentNum, row.Code,
                         shownDate(row.PayDate, dateFormat), row.Amount.toCurrencyString(), QString()};
    // Holds the place of Complete at 8. With it the row has twelve cells, without it eleven, so
    // prepayment must match the format string the grid was set up with.
    if (prepayment)
        cells << QString();
    cells << row.Payor << row.Comment << listUnit(row.Name, row.UnitNumber);
    return cells;
}

QStringList arrearsCells(const ArrearsRow &row, int dateFormat)
{
    // Fourteen cells, with 0 and 10 left empty. readArrears does not fill NoticeNumber or
    // NoticeDate, so cells 11 and 12 are empty until a caller sets them on the row.
    return {QString(), row.TenantNumber, listName(row.FirstName, row.LastName), row.Phone1, row.Type, row.Invoice,
            row.Amount.toCurrencyString(), row.AmtOutstanding.toCurrencyString(), shownDate(row.InvDate, dateFormat),
            shownDate(row.DueDate, dateFormat), QString(), row.NoticeNumber, shownDate(row.NoticeDate, dateFormat),
            listUnit(row.Name, row.UnitNumber)};
}

}
