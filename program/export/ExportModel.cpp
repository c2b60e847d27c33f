/*
 * Turns the rows of an export procedure into the list a user picks documents from, and keeps that
 * list in step as documents go out. ExportOptions::fromDefaults reads the settings that choose the
 * procedure, its parameters and the revenue account columns; ExportList::load then runs it and
 * builds display cells, amounts and statuses that share one row index with the recordset. Ticking
 * moves rows between Don't Export and Ready, and the mark functions record what became of a
 * document. A batch ID other than zero locks a row against ticking. The free functions supply
 * captions, numbers, column layouts and account lookups that depend on the kind of document.
 */
#include "program/export/ExportModel.h"

#include "program/export/ExportedHere.h"

#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Errors.h"

namespace ledgerexport {

namespace {

// A missing column and a null both come back as no value, which keeps a stored 0 distinct from a
// setting that was never made.
std::optional<int> optionalInt(const data::Recordset &defaults, const char *name)
{
    const data::Field f = defaults.field(QLatin1String(name));
    if (!f.exists() || f.isNull())
        return std::nullopt;
    return f.toInt();
}

// Addresses the row by number, where field() reads the row the recordset stands on. A column that
// is not there gives a null QVariant, which the integer readers below turn into 0.
QVariant valueAt(const data::Recordset &rows, int row, const QString &name)
{
    const int column = rows.indexOf(name);
    return column < 0 ? QVariant() : rows.rowValues(row).value(column);
}

// The separator goes in even when a part is empty: an empty name with unit 12 and " - " gives " -
// 12".
QString joined(const QString &a, const QString &separator, const QString &b)
{
    return a + separator + b;
}

}

QString windowCaption(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Rents: return QStringLiteral("Export Rents to Accounting");
    case ExportKind::Charges: return QStringLiteral("Export Charges to Accounting");
    case ExportKind::Payments: return QStringLiteral("Export Payments to Accounting");
    case ExportKind::Prepayments: return QStringLiteral("Export Prepayments to Accounting");
    case ExportKind::CreditNotes: return QStringLiteral("Export Credit Notes to Accounting");
    }
    return QString();
}

// Splits the kinds in two: these three go out as invoices, while payments and prepayments are
// receipts. batchCaption follows this split.
bool isInvoiceFamily(ExportKind kind)
{
    return kind == ExportKind::Rents || kind == ExportKind::Charges || kind == ExportKind::CreditNotes;
}

QString batchCaption(ExportKind kind)
{
    return isInvoiceFamily(kind) ? QStringLiteral("AR Invoice Batch") : QStringLiteral("AR Receipt Batch");
}

// Takes a plain number, so the range is checked before the array is indexed: 2 gives "Payment
// Receipt", while -1 or 5 gives an empty string. A name added to the array needs the upper bound
// raised with it.
QString batchType(int kind)
{
    static const char *const types[] = {"Rent Invoice", "Charge Invoice", "Payment Receipt", "Prepayment Receipt",
                                        "Credit Note"};
    return kind >= 0 && kind <= 4 ? QString::fromLatin1(types[kind]) : QString();
}

// The numbers do not follow the order of the kinds, so each is spelled out; 0 is returned for a
// value that matches no kind.
int reportKind(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Rents: return 21;
    case ExportKind::Charges: return 20;
    case ExportKind::Payments: return 22;
    case ExportKind::Prepayments: return 23;
    case ExportKind::CreditNotes: return 33;
    }
    return 0;
}

// allSelected compares against picture 2 to find rows that are not going out, so renumbering the
// pictures here changes its answer too.
int rowPicture(RowStatus status)
{
    switch (status) {
    case RowStatus::Ready: return 1;
    case RowStatus::Exported: return 6;
    case RowStatus::DontExport:
    case RowStatus::Failed: return 2;
    }
    return 2;
}

QString rowStatusText(RowStatus status)
{
    switch (status) {
    case RowStatus::DontExport: return QStringLiteral("Don't Export");
    case RowStatus::Ready: return QStringLiteral("Ready to Export");
    case RowStatus::Failed: return QStringLiteral("Unable to Export");
    case RowStatus::Exported: return QStringLiteral("Exported");
    }
    return QString();
}

ExportOptions ExportOptions::fromDefaults(const data::Recordset &defaults)
{
    ExportOptions o;
    // Without a current row there is nothing to read, so the options keep the values they are
    // constructed with.
    if (defaults.isEmpty() || defaults.eof() || defaults.bof())
        return o;
    o.batch = optionalInt(defaults, "I_Batch");
    o.batchPost = optionalInt(defaults, "I_BaPost");
    o.batchDuplicate = optionalInt(defaults, "I_BaDup");
    o.batchDescription = defaults.field(QStringLiteral("I_BaDesc")).toText();
    o.receiptBatch = optionalInt(defaults, "R_Batch");
    o.receiptPost = optionalInt(defaults, "R_BaPost");
    o.receiptDescription = defaults.field(QStringLiteral("R_BaDesc")).toText();
    o.receiptBank = defaults.field(QStringLiteral("R_BaBank")).toText();
    o.receiptMulti = optionalInt(defaults, "R_BaMulti");
    // True only when the setting is present and 0. An empty optional never equals 0, so a missing
    // or null setting means cash basis, which changes the payment procedure and the columns read
    // from it.
    o.accrual = optionalInt(defaults, "G_AccMethod") == 0;
    o.printExport = defaults.field(QStringLiteral("G_PrintExport")).toFlag();
    o.usePropertyAccounts = defaults.field(QStringLiteral("B_UsePropGL")).toFlag();
    o.rentRevenueClass = optionalInt(defaults, "P_RentRevAcct");
    o.chargeRevenueClass = optionalInt(defaults, "C_RevAccount");
    o.creditRevenueClass = optionalInt(defaults, "C_CreditRevAcct");
    // Unlike the settings read through optionalInt, these two keep no "not set" state; load passes
    // them straight to the rents and charges procedures as their type parameter.
    o.rentOpeningType = defaults.field(QStringLiteral("P_OpenBal")).toInt();
    o.chargeOpeningType = defaults.field(QStringLiteral("C_OpenBal")).toInt();
    o.dateFormat = defaults.field(QStringLiteral("G_DateFormat")).toInt();
    return o;
}

// Reads the row the recordset stands on, so the caller must have moved there first. No class, or a
// class that has no column, gives an empty account.
QString accountOf(const data::Recordset &row, std::optional<int> revenueClass)
{
    if (!revenueClass)
        return QString();
    const QString column = revenueAccountColumn(*revenueClass);
    return column.isEmpty() ? QString() : row.field(column).toText();
}

// Finds the account in two steps: the entries for the row's charge type first, then the default
// class when they yield nothing but blanks. Like accountOf, it works on the recordset's current
// row.
QString chargeAccount(const data::Recordset &row, const QVector<RevAccount> &revAccounts,
                      std::optional<int> defaultClass)
{
    const qint32 type = row.field(QStringLiteral("ChargeType_ID")).toInt();
    QString account;
    for (const RevAccount &entry : revAccounts) {
        if (entry.chargeTypeId != type)
            continue;
        const QString column = revenueAccountColumn(entry.revenueClass);
        // The loop runs on after a match, so the last entry with a column wins: entries giving
        // 4000 and then 4100 yield 4100. If the later one's column is blank, the earlier account
        // is lost and the default class decides.
        if (!column.isEmpty())
            account = row.field(column).toText();
    }
    // Trimming serves the test alone; an account with spaces around it is returned as stored.
    if (account.trimmed().isEmpty())
        account = accountOf(row, defaultClass);
    return account;
}

// The order must match the cells load builds for the same kind, since they are paired by position.
// The first five columns are common to every kind, so the document number is at index 5, where
// markDeleted looks for it. Rents, for example, have 5 + 7 = 12 columns, and load appends seven
// cells to its first five.
QVector<ColumnSpec> listColumns(ExportKind kind, bool accrual)
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    QVector<ColumnSpec> c = {{QStringLiteral("Export"), Qt::AlignCenter, 7},
                             {QStringLiteral("Status"), left, 24},
                             {QStringLiteral("Tenant"), left, 11},
                             {QStringLiteral("Name"), left, 40},
                             {QStringLiteral("Phone"), left, 26}};
    switch (kind) {
    case ExportKind::Rents:
        c += {{QStringLiteral("Rent Number"), left, 16}, {QStringLiteral("Rent"), right, 15},
              {QStringLiteral("Payment Type"), left, 14}, {QStringLiteral("Date Due"), left, 17},
              {QStringLiteral("Comment \\ Description"), left, 61}, {QStringLiteral("Unit"), left, 43},
              {QStringLiteral("Revenue Account"), left, 18}};
        break;
    case ExportKind::Charges:
        c += {{QStringLiteral("Charge Number"), left, 15}, {QStringLiteral("Amount"), right, 16},
              {QStringLiteral("Charge Type"), left, 13}, {QStringLiteral("Charge Date"), left, 15},
              {QStringLiteral("Date Due"), left, 17}, {QStringLiteral("Unit"), left, 43},
              {QStringLiteral("Revenue Account"), left, 18}};
        break;
    case ExportKind::CreditNotes:
        c += {{QStringLiteral("Credit Number"), left, 14}, {QStringLiteral("Amount"), right, 16},
              {QStringLiteral("Date Issued"), left, 16}, {QStringLiteral("Comment \\ Description"), left, 61},
              {QStringLiteral("Unit"), left, 43}, {QStringLiteral("Revenue Account"), left, 21}};
        break;
    case ExportKind::Payments:
        c += {{QStringLiteral("Payment Number"), left, 20}, {QStringLiteral("Amount"), right, 17},
              {QStringLiteral("Payment Type"), left, 14},
              {accrual ? QStringLiteral("Date Due") : QStringLiteral("Payment Date"), left, 17},
              {QStringLiteral("Payor"), left, 46}, {QStringLiteral("Comment \\ Description"), left, 61},
              {QStringLiteral("Unit"), left, 43}};
        break;
    case ExportKind::Prepayments:
        c += {{QStringLiteral("Payment Number"), left, 15}, {QStringLiteral("Amount"), right, 16},
              {QStringLiteral("Payment Type"), left, 14}, {QStringLiteral("Date Due"), left, 17},
              {QStringLiteral("Comment / Description"), left, 44}, {QStringLiteral("Unit"), left, 43}};
        break;
    }
    return c;
}

// Names the procedure for receipts only; for the invoice kinds it returns an empty string, and
// load picks theirs itself. The suffixes are added in a fixed order: cash basis, no property
// accounts and payment type 3 give "sprExportCashPaymentsUGLPTID". Prepayments disregard the
// options and the type.
QString loaderProcedure(ExportKind kind, const ExportOptions &options, qint32 paymentType)
{
    if (kind == ExportKind::Prepayments)
        return QStringLiteral("sprExportPrepayments");
    if (kind != ExportKind::Payments)
        return QString();
    QString name = options.accrual ? QStringLiteral("sprExportPayments") : QStringLiteral("sprExportCashPayments");
    if (!options.usePropertyAccounts)
        name += QStringLiteral("UGL");
    if (paymentType != 0)
        name += QStringLiteral("PTID");
    return name;
}

// The kind is left as it was; load sets it right after calling this.
void ExportList::clear()
{
    m_rows = data::Recordset();
    m_status.clear();
    m_cells.clear();
    m_amounts.clear();
    m_total = Currency();
    m_elsewhere = {};
    m_deleted.clear();
}

// Replaces the list with the documents of one kind. It returns false, with a box already shown,
// when the procedure fails or the amounts add up to more than Currency holds; the list is then
// empty, never half filled.
bool ExportList::load(ExportKind kind, data::Connection &connection, const ExportOptions &options,
                      const QVector<RevAccount> &revAccounts, qint32 paymentType,
                      const std::function<void(const QString &)> &progress)
{
    clear();
    m_kind = kind;
    data::Command command(connection);
    QString location;
    switch (kind) {
    case ExportKind::Rents:
        location = QStringLiteral("frmExport.Get_RentInfo");
        command.setProcedure(options.usePropertyAccounts ? QStringLiteral("sprExportRents")
                                                         : QStringLiteral("sprExportRentsUGL"));
        command.appendInteger(QStringLiteral("PTID"), options.rentOpeningType);
        break;
    case ExportKind::Charges:
        location = QStringLiteral("frmExport.Get_ChargeInfo");
        command.setProcedure(options.usePropertyAccounts ? QStringLiteral("sprExportCharges")
                                                         : QStringLiteral("sprExportChargesUGL"));
        command.appendInteger(QStringLiteral("CTID"), options.chargeOpeningType);
        break;
    case ExportKind::CreditNotes:
        location = QStringLiteral("frmExport.Get_CreditInfo");
        command.setProcedure(options.usePropertyAccounts ? QStringLiteral("sprExportCreditNotes")
                                                         : QStringLiteral("sprExportCreditNotesUGL"));
        break;
    case ExportKind::Payments:
        location = options.accrual ? QStringLiteral("frmExport.Get_PaymentInfo")
                                   : QStringLiteral("frmExport.Get_CashPaymentInfo");
        command.setProcedure(loaderProcedure(kind, options, paymentType));
        // The same test adds "PTID" to the name in loaderProcedure. The two must agree, or the
        // procedure would be called with a parameter too many or too few.
        if (paymentType != 0)
            command.appendInteger(QStringLiteral("PTID"), paymentType);
        break;
    case ExportKind::Prepayments:
        location = QStringLiteral("frmExport.Get_PrepaymentInfo");
        command.setProcedure(loaderProcedure(kind, options, 0));
        break;
    }
    data::Recordset rows;
    if (!command.execute(&rows)) {
        ErrorADO(connection, location);
        return false;
    }
    m_rows = rows;
    const int dateFormat = options.dateFormat;
    // This and `date` read the row m_rows stands on, so they give the right values only after the
    // move at the top of the loop.
    auto text = [this](const char *name) { return m_rows.field(QLatin1String(name)).toText(); };
    auto date = [&](const char *name) { return Display_Date(m_rows.field(QLatin1String(name)).value(), dateFormat); };
    // The amounts above and below zero are added apart: when both sums fit, so does the total
    // of any choice of rows.
    Currency above, below;
    for (int r = 0; r < m_rows.recordCount(); ++r) {
        m_rows.move(r);
        const data::Field amountField = m_rows.field(QStringLiteral("Amount"));
        // A null amount counts as zero in the sums but is shown as a blank cell, so the user can
        // tell it from a real zero.
        const Currency amount = amountField.isNull() ? Currency() : amountField.toCurrency();
        const QString amountText = amountField.isNull() ? QString() : amount.toCurrencyString();
        QStringList cells = {QString(), rowStatusText(RowStatus::DontExport), text("TenantNumber"),
                             joined(text("FirstName"), QStringLiteral(" "), text("LastName")), text("Phone1")};
        const QString unit = joined(text("Name"), QStringLiteral(" - "), text("UnitNumber"));
        // The callback may be empty, hence the test before each call. Only rents and payments
        // report their progress.
        if (progress && kind == ExportKind::Rents)
            progress(QStringLiteral("Fetching Rent: ") + text("RentNum") + QStringLiteral("..."));
        else if (progress && kind == ExportKind::Payments)
            progress(QStringLiteral("Fetching Payment: ") + text(options.accrual ? "PaymentNum" : "Invoice")
                     + QStringLiteral("..."));
        switch (kind) {
        case ExportKind::Rents:
            cells << text("RentNum") << amountText << text("Code") << date("RentDate") << text("Comment") << unit
                  << accountOf(m_rows, options.rentRevenueClass);
            break;
        case ExportKind::Charges:
            cells << text("ChargeNum") << amountText << text("Code") << date("ChargeDate") << date("DueDate") << unit
                  << chargeAccount(m_rows, revAccounts, options.chargeRevenueClass);
            break;
        case ExportKind::Payments:
            if (options.accrual)
                cells << text("PaymentNum") << amountText << text("Code") << date("PayDate");
            else
                cells << text("Invoice") << amountText << text("PayType") << date("InvDate");
            cells << text("Payor") << text("Comment") << unit;
            break;
        case ExportKind::Prepayments:
            cells << text("PrePayNumber") << amountText << text("Code") << date("PrePayDate") << text("Comment") << unit;
            break;
        // Credit notes are the one kind left for this branch.
        default:
            cells << text("CreditNumber") << amountText << date("CreditDate") << text("Comment") << unit
                  << accountOf(m_rows, options.creditRevenueClass);
            break;
        }
        // Zero falls on the upper side. Amounts of 100, -30 and 50 leave 150 above and -30 below,
        // so the total of any selection lies between -30 and 150.
        const bool credit = amount < Currency();
        const std::optional<Currency> sum = credit ? below.plus(amount) : above.plus(amount);
        if (!sum) {
            // The box names the total that cannot be held, of every listed amount on that side
            // of zero, not the amount that happened to be added last.
            QList<Currency> side;
            // Starts again from the first row because the outer loop has only come as far as r,
            // and the message needs the rows after it as well.
            for (int s = 0; s < m_rows.recordCount(); ++s) {
                m_rows.move(s);
                const Currency listed = m_rows.field(QStringLiteral("Amount")).toCurrency();
                if ((listed < Currency()) == credit)
                    side.append(listed);
            }
            // Comes after the amounts are gathered, since it drops the rows they are read from.
            clear();
            ErrorMessenger(data::GenericFailure,
                           QStringLiteral("The listed amounts %1 zero add up to %2, more than the program can hold. "
                                          "Correct the amounts before exporting.")
                               .arg(credit ? QStringLiteral("below") : QStringLiteral("above"),
                                    Currency::totalCurrencyString(side)),
                           location);
            return false;
        }
        (credit ? below : above) = *sum;
        m_cells.append(cells);
        m_amounts.append(amount);
        m_status.append(RowStatus::DontExport);
    }
    // One sum is zero or more and the other zero or less, so adding them cannot go out of range.
    m_total = above + below;
    // The loop leaves the recordset on its last row; readers that start from the current row
    // expect the first. An empty recordset has no row to move to.
    if (!m_rows.isEmpty())
        m_rows.moveFirst();
    return true;
}

QVariant ExportList::value(int row, const QString &column) const
{
    return valueAt(m_rows, row, column);
}

qint32 ExportList::documentId(int row) const
{
    return valueAt(m_rows, row, QStringLiteral("ID")).toInt();
}

// 0 stands for no batch, and also results from a null or a missing column. toggle and selectAll
// leave rows with any other value alone.
qint32 ExportList::batchId(int row) const
{
    return valueAt(m_rows, row, QStringLiteral("APBatch_ID")).toInt();
}

// The one place where a status changes after loading, so the status and its text in column 1
// cannot drift apart. The row must exist, as neither access checks its range.
void ExportList::setStatus(int row, RowStatus status)
{
    m_status[row] = status;
    m_cells[row][1] = rowStatusText(status);
}

// setValue acts on the current row, so the recordset is moved there and then put back; a caller in
// the middle of reading another row keeps its place. Storing the batch ID as well as the status
// keeps the row from being ticked again.
void ExportList::markExported(int row, qint32 batchId)
{
    const int position = m_rows.position();
    m_rows.move(row);
    m_rows.setValue(QStringLiteral("APBatch_ID"), batchId);
    m_rows.move(position);
    setStatus(row, RowStatus::Exported);
}

// The row ends up like any exported one; in addition, exactly one of two counters goes up,
// depending on whether wasExportedHere recognises the document.
void ExportList::markExportedElsewhere(int row, qint32 batchId, const data::Connection &connection)
{
    markExported(row, batchId);
    ++(wasExportedHere(connection, m_kind, documentId(row)) ? m_elsewhere.here : m_elsewhere.away);
}

// Keeps the document's number for a later message, taken from the cell the user saw, since the
// document itself is gone.
void ExportList::markDeleted(int row)
{
    setStatus(row, RowStatus::Failed);
    // The number column follows the five the families share.
    m_deleted.append(m_cells.at(row).value(5).trimmed());
}

// Returns false when nothing changed: the row is out of range, has a batch or is exported. A
// Failed row becomes Ready, so it can be tried again.
bool ExportList::toggle(int row)
{
    if (row < 0 || row >= count() || batchId(row) != 0 || m_status.at(row) == RowStatus::Exported)
        return false;
    setStatus(row, m_status.at(row) == RowStatus::Ready ? RowStatus::DontExport : RowStatus::Ready);
    return true;
}

// Passes over the same locked rows as toggle. Turning everything off also resets Failed rows to
// Don't Export, which removes their failure text.
void ExportList::selectAll(bool on)
{
    for (int r = 0; r < count(); ++r) {
        if (batchId(r) == 0 && m_status.at(r) != RowStatus::Exported)
            setStatus(r, on ? RowStatus::Ready : RowStatus::DontExport);
    }
}

bool ExportList::anyReady() const
{
    return m_status.contains(RowStatus::Ready);
}

// Exported rows count as selected, because their picture is not 2: Exported with Ready gives true,
// and one Failed row makes it false. An empty list gives true.
bool ExportList::allSelected() const
{
    for (RowStatus s : m_status) {
        if (rowPicture(s) == 2)
            return false;
    }
    return true;
}

// The additions need no overflow check, because load refuses a list whose amounts above or below
// zero do not fit, and a selection can never exceed those sums.
Currency ExportList::readyTotal() const
{
    Currency total;
    for (int r = 0; r < count(); ++r) {
        if (m_status.at(r) == RowStatus::Ready)
            total += m_amounts.at(r);
    }
    return total;
}

// The default stands in for a null or a missing column. An empty text that is not null is kept as
// the row's own code.
QString bankCodeOf(const data::Recordset &rows, int row, const QString &defaultBank)
{
    const QVariant value = valueAt(rows, row, QStringLiteral("BankCode"));
    return value.isNull() ? defaultBank : value.toString();
}

// Gives each code once, in the order first met. With default "OP" and rows holding null, "CHK" and
// null, the result is "OP", "CHK". Codes that differ only in case stay separate.
QStringList totalBankCodes(const data::Recordset &rows, const QString &defaultBank)
{
    QStringList codes;
    for (int r = 0; r < rows.recordCount(); ++r) {
        const QString code = bankCodeOf(rows, r, defaultBank);
        if (!codes.contains(code, Qt::CaseSensitive))
            codes.append(code);
    }
    return codes;
}

// False has two meanings: the call failed, which has been reported, or no row came back, which is
// silent. Either way both output IDs keep what the caller put in them. When several rows come
// back, the first is used.
bool tenantAndUnitOfPayment(data::Connection &connection, qint32 paymentId, qint32 &tenantId, qint32 &unitId)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprTenantIDUnitIDbyPayID"));
    command.appendInteger(QStringLiteral("PID"), paymentId);
    data::Recordset rows;
    if (!command.execute(&rows)) {
        ErrorADO(connection, QStringLiteral("frmExport.Get_TenantIDAndUnitID"));
        return false;
    }
    if (rows.isEmpty())
        return false;
    rows.moveFirst();
    tenantId = rows.field(QStringLiteral("Tenant_ID")).toInt();
    unitId = rows.field(QStringLiteral("Unit_ID")).toInt();
    return true;
}

}
