/*
 * Reads one stored payment, prepayment, rent, charge or credit note into a DocumentView, decides
 * what may be done with it, and writes an edit back. loadDocument picks the loader by the first
 * key that is set, and the loader marks the view found once a row supplies the header. The view
 * then feeds documentCommands, reallocate and unappliedOf while the user edits, and changeDocument
 * takes it back with the new values. The write locks and reads the affected document again where
 * payments could have moved in the meantime, so the loaded figures are compared with the current
 * ones before anything is committed. A false result with an empty failLocation is a refusal; with
 * a location it is a failure.
 */
#include "program/documents/DocumentDetails.h"

#include "common/AmountEntry.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/LockingTransaction.h"
#include "platform/data/Recordset.h"
#include "program/documents/ChargeRules.h"
#include "program/documents/DocumentWriters.h"


#include <algorithm>

namespace documents {

namespace {

using data::Recordset;

QString text(const Recordset &rows, const char *name) { return rows[QLatin1String(name)].toText(); }
qint32 key(const Recordset &rows, const char *name) { return rows[QLatin1String(name)].toInt(); }
QDate dateOf(const Recordset &rows, const char *name) { return rows[QLatin1String(name)].toDate(); }
// Keeps a null apart from 0.00, which money below does not. documentCommands relies on this: an
// amount that is unknown must not pass for one that is zero.
std::optional<Currency> amountOf(const Recordset &rows, const char *name)
{
    const auto field = rows[QLatin1String(name)];
    return field.isNull() ? std::nullopt : std::optional<Currency>(field.toCurrency());
}
Currency money(const Recordset &rows, const char *name) { return rows[QLatin1String(name)].toCurrency(); }
// An empty result means the column was null, so neither state of the flag is known.
std::optional<bool> flagOf(const Recordset &rows, const char *name)
{
    const auto field = rows[QLatin1String(name)];
    return field.isNull() ? std::nullopt : std::optional<bool>(field.toFlag());
}

// The keys are parameter names paired with IDs, appended in the order given. False means the
// procedure failed; a result without rows is still true.
bool run(data::Connection &connection, const QString &procedure, const QVector<std::pair<QString, qint32>> &keys,
         Recordset *rows)
{
    data::Command command(connection);
    command.setProcedure(procedure);
    for (const auto &k : keys)
        command.appendInteger(k.first, k.second);
    return command.execute(rows);
}

// The tenancy box of a payment or prepayment (with the telephone) or of the rest (without).
void takeTenancy(const Recordset &rows, DocumentView *view, bool phone)
{
    // A row without a tenant leaves the lines as they are rather than filling them with a lone
    // blank or dash.
    if (rows[QStringLiteral("TenantNumber")].isNull())
        return;
    // Two rows of three cells: number, full name and telephone, then an empty cell, property with
    // unit, and an empty cell. The cell positions are fixed, so a missing telephone gives an empty
    // cell, not a shorter row.
    view->tenantLines = {
        {text(rows, "TenantNumber"), text(rows, "FirstName").trimmed() + QLatin1Char(' ') + text(rows, "LastName").trimmed(),
         phone ? text(rows, "Phone1").trimmed() : QString()},
        {QString(), text(rows, "Name").trimmed() + QStringLiteral(" - ") + text(rows, "UnitNumber").trimmed(), QString()}};
}

// The document a result row names; null keys count as 0. Credit notes and prepayments
// are the money spent, shown below zero.
std::optional<AppliedLine> appliedLine(const Recordset &rows, bool prepaymentRows)
{
    // The keys are tried in the order rent, charge, credit note, and the first one above 0
    // decides. The rent amount sits in a different column in the prepayment procedure's rows than
    // in the payment procedures'.
    if (key(rows, "Rents_ID") > 0)
        return AppliedLine{text(rows, "RentNum"), QStringLiteral("Rent"), dateOf(rows, "RentDate"),
                           money(rows, prepaymentRows ? "PayDetAmount" : "Applied")};
    if (key(rows, "Charges_ID") > 0)
        return AppliedLine{text(rows, "ChargeNum"), QStringLiteral("Charge"), dateOf(rows, "ChargeDate"), money(rows, "Applied")};
    if (key(rows, "CreditNotes_ID") > 0)
        return AppliedLine{text(rows, "CreditNumber"), QStringLiteral("Credit Note"), dateOf(rows, "CreditDate"),
                           -money(rows, "Applied")};
    // A row without any of the three keys is the prepayment spent, provided it has an ID. Without
    // an ID it carries the header alone and gives no line, and a prepayment's own rows never list
    // a prepayment.
    if (prepaymentRows || rows[QStringLiteral("ID")].isNull())
        return std::nullopt;
    return AppliedLine{text(rows, "PrePayNumber"), QStringLiteral("Prepayment"), dateOf(rows, "PrePayDate"),
                       -money(rows, "Applied")};
}

// Setting found is what stops the loaders from taking the header again on later rows, and what
// tells callers that the document exists.
void takeHeader(const Recordset &rows, DocumentView *view, const char *number, const char *date)
{
    view->found = true;
    view->number = text(rows, number);
    view->date = dateOf(rows, date);
    view->batch = text(rows, "BaNumber");
    view->comment = text(rows, "Comment");
    view->printed = rows[QStringLiteral("Printed")].toInt() != 0;
}

// The documents of the tenancy the receipt paid, matched by number; a stored allocation
// whose document is not listed gets no entry.
bool loadInvoices(data::Connection &connection, DocumentView *view)
{
    // Needs the tenant, the unit and the allocations in the view already, so it runs after the
    // payment rows have been read.
    Recordset rows;
    if (!run(connection, QStringLiteral("sprPaymentInvoicesChanges"),
             {{QStringLiteral("TID"), view->tenantId}, {QStringLiteral("UID"), view->unitId}}, &rows))
        return false;
    view->invoices.clear();
    // Marks the allocations already paired with a listed document. If two allocations carry the
    // same number, the first listed row takes the first and the next row takes the second, so no
    // amount is counted twice.
    QVector<bool> matched(view->allocations.size(), false);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const QString number = text(rows, "Invoice");
        for (int k = 0; k < view->allocations.size(); ++k) {
            const StoredAllocation &a = view->allocations[k];
            // The rent number is null for allocations to charges and credit notes, so those never
            // match here and end up in fixedApplied. Numbers are compared as stored, untrimmed;
            // trimming happens just for display.
            if (matched[k] || a.rentNumber.isNull() || a.rentNumber != number)
                continue;
            matched[k] = true;
            InvoiceAllocation entry;
            entry.chargeId = key(rows, "ChaInv");
            entry.rentId = key(rows, "RentInv");
            entry.documentNumber = number.trimmed();
            entry.amount = money(rows, "Amount");
            // With 200.00 still owed and 300.00 applied by this payment, outstanding becomes
            // 500.00, the most this payment could apply to the document.
            entry.applied = a.applied;
            // What the document owes apart from this payment.
            entry.outstanding = money(rows, "AmtOutstanding") + a.applied;
            entry.dueDate = dateOf(rows, "DueDate");
            entry.comment = text(rows, "Comment").trimmed();
            entry.apply = true;
            view->invoices.append(entry);
            break;
        }
    }
    // What the unmatched allocations hold cannot be edited on the screen but still uses up the
    // payment. With 600.00 on a listed rent and 150.00 on a charge, fixedApplied is 150.00, and
    // unappliedOf takes that off before it distributes the rest.
    view->fixedApplied = Currency();
    for (int k = 0; k < view->allocations.size(); ++k)
        if (!matched[k])
            view->fixedApplied += view->allocations[k].applied;
    return true;
}

// The type is read first because it chooses the detail procedure. failLocation is written just on
// failure, with the name of the step that failed.
bool loadPayment(data::Connection &connection, DocumentView *view, QString *failLocation)
{
    Recordset type;
    if (!run(connection, QStringLiteral("sprPaymentType"), {{QStringLiteral("PID"), view->id}}, &type)) {
        *failLocation = QStringLiteral("frmDocument.Get_Payment");
        return false;
    }
    // No row, a null type or a type other than the two handled here is not an error: the result is
    // true and found stays false.
    if (type.eof() || type[QStringLiteral("TransType")].isNull())
        return true;
    const int transType = type[QStringLiteral("TransType")].toInt();
    if (transType != Receipt && transType != ApplyDocument)
        return true;
    view->applyDocument = transType == ApplyDocument;
    Recordset rows;
    const QString procedure = view->applyDocument ? QStringLiteral("sprPaymentApplyDocDetails") : QStringLiteral("sprPaymentDetails");
    if (!run(connection, procedure, {{QStringLiteral("PID"), view->id}}, &rows)) {
        *failLocation = view->applyDocument ? QStringLiteral("frmDocument.Get_ApplyDocument") : QStringLiteral("frmDocument.Get_Payment");
        return false;
    }
    // The header columns are read from the first row alone; after that, every row can add one line
    // and one allocation.
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (!view->found) {
            takeHeader(rows, view, "PaymentNum", "PayDate");
            view->payor = text(rows, "Payor");
            takeTenancy(rows, view, true);
            // For an applied document the type field shows the number of the prepayment or credit
            // note that was spent, and the amount is what was applied from it. A prepayment key
            // above 0 selects the prepayment, anything else the credit note.
            if (view->applyDocument) {
                view->typeCaption = QStringLiteral("Applied Document");
                const bool prepayment = key(rows, "PPID") > 0;
                view->type = text(rows, prepayment ? "PrePayNumber" : "CreditNumber");
                view->amount = amountOf(rows, prepayment ? "PPApplied" : "CNApplied");
            } else {
                view->type = text(rows, "Code");
                view->typeId = key(rows, "PaymentType_ID");
                view->amount = amountOf(rows, "Amount");
            }
        }
        if (const auto line = appliedLine(rows, false))
            view->lines.append(*line);
        // Stored allocations are kept for receipts alone, since those are what the edit can
        // redistribute. The rent number is left null unless the row pays a rent, which
        // loadInvoices uses to tell them apart.
        if (!view->applyDocument && !rows[QStringLiteral("ID")].isNull())
            view->allocations.append({key(rows, "Rents_ID"), key(rows, "Charges_ID"), key(rows, "CreditNotes_ID"),
                                      key(rows, "Rents_ID") > 0 ? text(rows, "RentNum") : QString(), money(rows, "Applied")});
    }
    // Skipped for applied documents, whose amounts are not redistributed, and when no header row
    // was found.
    if (!view->applyDocument && view->found && !loadInvoices(connection, view)) {
        *failLocation = QStringLiteral("frmDocument.Get_Invoices");
        return false;
    }
    return true;
}

// The captions are set together with the header, so a prepayment that is not there leaves the
// view's default captions. A prepayment without any allocation still gives its header, with no
// lines.
bool loadPrepayment(data::Connection &connection, DocumentView *view, QString *failLocation)
{
    Recordset rows;
    if (!run(connection, QStringLiteral("sprPrepaymentDetails"), {{QStringLiteral("PID"), view->id}}, &rows)) {
        *failLocation = QStringLiteral("frmDocument.Get_Prepayment");
        return false;
    }
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (!view->found) {
            view->numberCaption = QStringLiteral("Prepayment Number");
            view->dateCaption = QStringLiteral("Prepayment Date");
            view->typeCaption = QStringLiteral("Prepayment Type");
            takeHeader(rows, view, "PrePayNumber", "PrePayDate");
            view->type = text(rows, "Code");
            view->typeId = key(rows, "PaymentType_ID");
            view->amount = amountOf(rows, "Amount");
            view->payor = text(rows, "Payor");
            takeTenancy(rows, view, false);
        }
        if (const auto line = appliedLine(rows, true))
            view->lines.append(*line);
    }
    return true;
}

// The names by which one loader serves three kinds: the table, the procedure that lists the
// tenancy's documents, the failure location, the caption word, and the columns of the number and
// the date.
struct TenancyKind
{
    const char *table;
    const char *procedure;
    const char *location;
    const char *word;
    const char *number;
    const char *date;
};

TenancyKind tenancyKind(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Rent:
        return {"Rents", "sprRentsByTent", "frmDocument.Get_Rent", "Rent", "RentNum", "RentDate"};
    case DocumentKind::Charge:
        return {"Charges", "sprChargesByTent", "frmDocument.Get_Charge", "Charge", "ChargeNum", "ChargeDate"};
    // Stands for credit notes. loadDocument sends rents, charges and credit notes here and handles
    // the other kinds itself, so a new kind would need its own case.
    default:
        return {"CreditNotes", "sprCreditNotesByTent", "frmDocument.Get_CreditNote", "Credit Note", "CreditNumber",
                "CreditDate"};
    }
}

// A rent, charge or credit note among its tenancy's documents of that kind.
bool loadTenancyDocument(data::Connection &connection, DocumentView *view, QString *failLocation)
{
    // The location is filled in before anything runs and is not cleared on success, so it has a
    // meaning only when the result is false.
    const TenancyKind k = tenancyKind(view->kind);
    *failLocation = QString::fromLatin1(k.location);
    // The tenancy is the document's own.
    bool ok = false;
    // The procedure below lists by tenant and unit, which the caller's keys do not hold, so they
    // are looked up from the document first. The table name is one of the fixed names above; the
    // ID is bound as a value.
    const Recordset owner = connection.query(
        QStringLiteral("SELECT [Tenant_ID], [Unit_ID] FROM [%1] WHERE [ID] = ?;").arg(QLatin1String(k.table)), {view->id}, &ok);
    if (!ok)
        return false;
    // A document that no longer exists is no failure: the result is true and found stays false.
    if (owner.eof())
        return true;
    view->tenantId = key(owner, "Tenant_ID");
    view->unitId = key(owner, "Unit_ID");
    Recordset rows;
    if (!run(connection, QString::fromLatin1(k.procedure),
             {{QStringLiteral("TID"), view->tenantId}, {QStringLiteral("UID"), view->unitId}}, &rows))
        return false;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // The procedure returns the tenancy's other documents too. If the wanted ID is not among
        // them, the loop ends with found still false.
        if (key(rows, "ID") != view->id)
            continue;
        const QString word = QString::fromLatin1(k.word);
        view->numberCaption = word + QStringLiteral(" Number");
        view->dateCaption = word + QStringLiteral(" Date");
        takeHeader(rows, view, k.number, k.date);
        view->amount = amountOf(rows, "Amount");
        // A credit note has a flag for being applied in place of a type and an outstanding amount,
        // so those fields stay unset for it.
        if (view->kind == DocumentKind::CreditNote) {
            view->applied = flagOf(rows, "Applied");
        } else {
            view->typeCaption = word + QStringLiteral(" Type");
            view->type = text(rows, "Code");
            view->typeId = key(rows, view->kind == DocumentKind::Rent ? "PaymentType_ID" : "ChargeType_ID");
            view->outstand = amountOf(rows, "Outstand");
            if (view->kind == DocumentKind::Rent)
                view->paid = flagOf(rows, "Paid");
        }
        Recordset tenancy;
        // Run only once the document has been found, because its rows carry no tenant names. An
        // empty result leaves the payor and the tenancy lines blank while the document is still
        // shown.
        if (!run(connection, QStringLiteral("sprTenantInfo"),
                 {{QStringLiteral("TID"), view->tenantId}, {QStringLiteral("UID"), view->unitId}}, &tenancy)) {
            *failLocation = QStringLiteral("frmDocument.Display_TenantInfo");
            return false;
        }
        if (!tenancy.eof()) {
            view->payor = text(tenancy, "FirstName").trimmed() + QLatin1Char(' ') + text(tenancy, "LastName").trimmed();
            takeTenancy(tenancy, view, false);
        }
        break;
    }
    return true;
}

// Success means exactly one row changed. The document updates test for an export batch of 0 in
// their WHERE clause, so a document exported since it was loaded matches no row; that is recorded
// as a failure, not passed over as a write that did nothing.
bool oneRow(data::Connection &connection, const QString &sql, const QVariantList &values)
{
    int affected = 0;
    if (!connection.execute(sql, values, nullptr, &affected))
        return false;
    if (affected == 1)
        return true;
    addExportedMeanwhile(connection);
    return false;
}

// What every payment applies to a rent or a charge, as a subquery over the document's own row.
QString appliedSql(const QString &table)
{
    // Without COALESCE the sum over no payments would be null, and a comparison with null is never
    // true: an unpaid rent could then not be changed at all.
    const QString key = table == QLatin1String("Rents") ? QStringLiteral("Rents_ID") : QStringLiteral("Charges_ID");
    return QStringLiteral("COALESCE((SELECT SUM([PaymentDetails].[AMOUNT]) FROM [PaymentDetails] "
                          "WHERE [PaymentDetails].[%1] = [%2].[ID]), 0)")
        .arg(key, table);
}

// Paid follows what every payment now applies to the document.
bool recomputePaid(data::Connection &connection, const QString &table, qint32 id)
{
    // Must run after the amount or the allocations have been written and in the same transaction.
    // An amount of 500.00 with 500.00 applied gives 1; with 499.99 applied it gives 0.
    return oneRow(connection,
                  QStringLiteral("UPDATE [%1] SET [Paid] = CASE WHEN [Amount] - %2 = 0 THEN 1 ELSE 0 END WHERE [ID] = ?;")
                      .arg(table, appliedSql(table)),
                  {id});
}

}

// The first key that is not 0 wins, in the order payment, prepayment, rent, charge, credit note.
DocumentKind DocumentKeys::kind() const
{
    if (paymentId != 0)
        return DocumentKind::Payment;
    if (prepaymentId != 0)
        return DocumentKind::Prepayment;
    if (rentId != 0)
        return DocumentKind::Rent;
    if (chargeId != 0)
        return DocumentKind::Charge;
    if (creditNoteId != 0)
        return DocumentKind::CreditNote;
    return DocumentKind::None;
}

// The order must stay the same as in kind(). With paymentId 7 and rentId 3 both answer for the
// payment; if the orders differed, the ID of one table would be looked up in another.
qint32 DocumentKeys::id() const
{
    for (qint32 k : {paymentId, prepaymentId, rentId, chargeId, creditNoteId})
        if (k != 0)
            return k;
    return 0;
}

// Credit notes share the caption of charges, and None falls through to the general one.
QString documentCaption(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Payment: return QStringLiteral("Payment Details");
    case DocumentKind::Prepayment: return QStringLiteral("Prepayment Details");
    case DocumentKind::Rent: return QStringLiteral("Rent Details");
    case DocumentKind::Charge:
    case DocumentKind::CreditNote: return QStringLiteral("Charge Details");
    case DocumentKind::None: break;
    }
    return QStringLiteral("Document Details");
}

// The view is reset first, so nothing of an earlier document remains. True means the reads worked,
// not that the document exists: callers must look at found as well.
bool loadDocument(data::Connection &connection, const DocumentKeys &keys, DocumentView *view, QString *failLocation)
{
    *view = DocumentView();
    view->kind = keys.kind();
    view->id = keys.id();
    failLocation->clear();
    switch (view->kind) {
    case DocumentKind::None:
        return true;
    case DocumentKind::Payment:
    case DocumentKind::Prepayment: {
        bool ok = false;
        // The tenant and unit are read before the details because loadInvoices needs them to list
        // the tenancy's documents. If the row is missing they keep their defaults.
        const Recordset owner = connection.query(
            view->kind == DocumentKind::Payment ? QStringLiteral("SELECT [Tenant_ID], [Unit_ID] FROM [Payments] WHERE [ID] = ?;")
                                                : QStringLiteral("SELECT [Tenant_ID], [Unit_ID] FROM [Prepayments] WHERE [ID] = ?;"),
            {view->id}, &ok);
        if (!ok) {
            *failLocation = view->kind == DocumentKind::Payment ? QStringLiteral("frmDocument.Get_Payment")
                                                                : QStringLiteral("frmDocument.Get_Prepayment");
            return false;
        }
        if (!owner.eof()) {
            view->tenantId = key(owner, "Tenant_ID");
            view->unitId = key(owner, "Unit_ID");
        }
        return view->kind == DocumentKind::Payment ? loadPayment(connection, view, failLocation)
                                                   : loadPrepayment(connection, view, failLocation);
    }
    default:
        return loadTenancyDocument(connection, view, failLocation);
    }
}

// A view without a document gets the default commands. For the rest, a blank batch number counts
// as not yet exported, and changing or deleting is offered in that state alone.
DocumentCommands documentCommands(const DocumentView &view)
{
    DocumentCommands c;
    if (!view.found)
        return c;
    const bool open = view.batch.trimmed().isEmpty();
    switch (view.kind) {
    case DocumentKind::Payment:
        c.print = true;
        // A receipt can be edited but not removed here, and an applied document the other way
        // round; printing is offered for both, exported or not.
        c.edit = open && !view.applyDocument;
        c.remove = open && view.applyDocument;
        break;
    case DocumentKind::Prepayment:
        // Once any line exists, part of the prepayment has been spent, and neither command is
        // offered.
        c.edit = c.remove = open && view.lines.isEmpty();
        break;
    case DocumentKind::Rent:
        // An empty optional does not equal false, so an unknown paid flag keeps editing off. The
        // outstanding amount is tested for a value before it is read.
        c.edit = open && view.paid == false && view.outstand && view.outstand->isZero();
        break;
    case DocumentKind::Charge:
        c.edit = open && view.outstand && view.outstand->isZero();
        break;
    case DocumentKind::CreditNote:
        c.edit = open && view.applied == false;
        break;
    case DocumentKind::None:
        break;
    }
    return c;
}

// Sets what the payment applies to one document and says how the typed amount was judged. The
// entry is given a usable value even when the typed one is turned down, so the caller shows the
// message and then entry.applied.
Reallocation reallocate(InvoiceAllocation &entry, Currency undistributed, Currency typed)
{
    // What the entry already holds can be given out again. With 300.00 applied and 100.00
    // undistributed, up to 400.00 may be typed.
    const Currency limit = entry.applied + undistributed;
    Reallocation result = Reallocation::Accepted;
    Currency value = typed;
    if (typed.isNegative()) {
        result = Reallocation::Invalid;
        value = entry.applied;
    } else if (typed > limit) {
        // Tested before the document's own limits, so this reason is given when several apply.
        // With a limit of 400.00 and 350.00 outstanding, typing 450.00 leaves 350.00.
        result = Reallocation::OverLimit;
        value = std::min(entry.outstanding, limit);
    } else if (typed > entry.amount) {
        // More than the document's full amount is taken as a typing error, so the earlier value
        // stays.
        result = Reallocation::OverOriginal;
        value = entry.applied;
    } else if (typed > entry.outstanding) {
        // Never more than the document owes.
        result = Reallocation::OverOutstanding;
        value = entry.outstanding;
    }
    // The undistributed amount can be below zero, and with it the limit. With 100.00 applied and
    // -150.00 undistributed the limit is -50.00, and the value is raised to 0.00 so that no
    // negative allocation is kept.
    entry.applied = std::max(value, Currency());
    return result;
}

// For a payment of 1,000.00 with 150.00 fixed, 850.00 is what the listed documents can share.
Currency unappliedOf(const DocumentView &view, Currency amount, const QVector<InvoiceAllocation> &invoices)
{
    return unappliedAmount(amount - view.fixedApplied, invoices);
}

// An accepted amount gives an empty text, so empty means there is nothing to show. A negative
// amount has its own text, which does not name the document.
QString reallocationText(const QString &documentNumber, Reallocation result)
{
    QString what;
    switch (result) {
    case Reallocation::OverLimit: what = QStringLiteral("the undistributed amount of this payment."); break;
    case Reallocation::OverOriginal: what = QStringLiteral("the original amount of this payment."); break;
    case Reallocation::OverOutstanding: what = QStringLiteral("the amount outstanding on it."); break;
    case Reallocation::Invalid: return AmountEntry::invalidText();
    case Reallocation::Accepted: return QString();
    }
    return QStringLiteral("The Amount applied to ") + documentNumber + QStringLiteral(" is greater than") + CrLf + what + CrLf
        + QStringLiteral("Please enter the payment again or accept the default value.");
}

namespace {

// One attempt at the write, which may be run again from the start, so the outputs of an earlier
// attempt are reset first. The exception is applied, written just when a rent or charge is refused
// for falling below its payments.
bool updateDocumentOnce(data::Connection &connection, const DocumentView &view, const DocumentChange &change,
                        const QVector<InvoiceAllocation> &invoices, const QString &user, QString *failLocation,
                        QString *refused, Currency *applied)
{
    *failLocation = QStringLiteral("frmDocument.qvbDelete_Click");
    if (refused)
        refused->clear();
    // An empty failLocation marks a refusal, as opposed to a database failure. The number read
    // under the lock is preferred, and the one on the screen stands in when the lock found none.
    const auto refuse = [&](const LockedDocument &document, const QString &shown) {
        if (refused)
            *refused = document.number.isEmpty() ? shown : document.number;
        failLocation->clear();
        return false;
    };
    // Trimmed before it is cut, so leading blanks do not use up the room the column has.
    const QString comment = change.comment.trimmed().left(CommentSize);
    data::LockingTransaction transaction(connection);
    if (!transaction.isActive())
        return false;
    switch (view.kind) {
    case DocumentKind::Payment:
        // Only rent allocations that the screen listed are rewritten. An allocation to another
        // document, or one without an entry, keeps its stored amount.
        for (const StoredAllocation &a : view.allocations) {
            if (a.rentId <= 0)
                continue;
            const auto entry = std::find_if(invoices.begin(), invoices.end(),
                                            [&](const InvoiceAllocation &i) { return i.rentId == a.rentId; });
            if (entry == invoices.end())
                continue;
            // Other payments may have paid the rent since the screen was loaded.
            LockedDocument rent;
            if (!lockOwedDocument(connection, a.rentId, 0, &rent))
                return false;
            // The rent's remaining amount already counts this payment's stored share, so just the
            // increase has to fit. Going from 300.00 to 450.00 needs 150.00 and is refused when
            // 100.00 is left.
            if (!rent.found || entry->applied - a.applied > rent.left)
                return refuse(rent, entry->documentNumber);
            if (!oneRow(connection, QStringLiteral("UPDATE [PaymentDetails] SET [AMOUNT] = ? WHERE [Payments_ID] = ? AND [Rents_ID] = ?;"),
                        {entry->applied.raw(), view.id, a.rentId}))
                return false;
            // Follows the detail update, since the sum it compares includes the amount just
            // written.
            if (!recomputePaid(connection, QStringLiteral("Rents"), a.rentId))
                return false;
        }
        // Comes after the allocations, but if the payment has been exported no row matches, and
        // the return without a commit takes the allocation changes with it.
        if (!oneRow(connection,
                    QStringLiteral("UPDATE [Payments] SET [PayDate] = ?, [Amount] = ?, [PaymentType_ID] = ?, [Comment] = ?, "
                                   "[Maintained] = CURRENT_TIMESTAMP, [MaintainedBy] = ? WHERE [ID] = ? AND [APBatch_ID] = 0;"),
                    {change.date, change.amount.raw(), change.typeId, comment, user.left(UserSize), view.id}))
            return false;
        break;
    case DocumentKind::Prepayment: {
        // It may have been spent since the screen offered the change.
        LockedDocument prepayment;
        if (!lockSpendableDocument(connection, view.id, 0, &prepayment))
            return false;
        // The amount less what is left is what has been spent. With 500.00 and 200.00 left, 300.00
        // is spent: 250.00 is refused and 300.00 is accepted. If the lock finds no row, the update
        // below decides.
        if (prepayment.found && change.amount < prepayment.amount - prepayment.left)
            return refuse(prepayment, view.number.trimmed());
        if (!oneRow(connection,
                    QStringLiteral("UPDATE [Prepayments] SET [PrePayDate] = ?, [Amount] = ?, [PaymentType_ID] = ?, [Comment] = ?, "
                                   "[Maintained] = CURRENT_TIMESTAMP, [MaintainedBy] = ? WHERE [ID] = ? AND [APBatch_ID] = 0;"),
                    {change.date, change.amount.raw(), change.typeId, comment, user.left(UserSize), view.id}))
            return false;
        break;
    }
    case DocumentKind::Rent:
    case DocumentKind::Charge: {
        const bool rent = view.kind == DocumentKind::Rent;
        const QString table = rent ? QStringLiteral("Rents") : QStringLiteral("Charges");
        // Payments saved at another workstation since the screen was loaded count: the amount
        // may not fall below what they apply.
        LockedDocument owed;
        // The rent and the charge ID are separate arguments, and the one that does not apply is
        // passed as 0.
        if (!lockOwedDocument(connection, rent ? view.id : 0, rent ? 0 : view.id, &owed))
            return false;
        // The total that payments apply is handed back so that the message can name the lowest
        // amount possible; amountBelowAppliedText prints it.
        if (owed.found && change.amount < owed.amount - owed.left) {
            if (applied)
                *applied = owed.amount - owed.left;
            return refuse(owed, view.number.trimmed());
        }
        // The closing condition repeats the check inside the statement, against the allocations as
        // they stand at that moment. This is why the amount is bound a second time, as the last
        // value.
        const QString sql = rent
            ? QStringLiteral("UPDATE [Rents] SET [RentDate] = ?, [Amount] = ?, [PaymentType_ID] = ?, [Comment] = ?, "
                             "[Maintained] = CURRENT_TIMESTAMP, [MaintainedBy] = ? WHERE [ID] = ? AND [APBatch_ID] = 0 AND ? >= %1;")
            : QStringLiteral("UPDATE [Charges] SET [ChargeDate] = ?, [Amount] = ?, [ChargeType_ID] = ?, [Comment] = ?, "
                             "[Maintained] = CURRENT_TIMESTAMP, [MaintainedBy] = ? WHERE [ID] = ? AND [APBatch_ID] = 0 AND ? >= %1;");
        // The values must follow the order of the question marks. Paid is recomputed afterwards
        // because a new amount can settle the document: lowering 500.00 to the 300.00 already
        // applied makes it paid.
        if (!oneRow(connection, sql.arg(appliedSql(table)),
                    {change.date, change.amount.raw(), change.typeId, comment, user.left(UserSize), view.id,
                     change.amount.raw()})
            || !recomputePaid(connection, table, view.id))
            return false;
        break;
    }
    case DocumentKind::CreditNote:
        // The statement has no type column, so change.typeId is ignored and one value fewer is
        // bound.
        if (!oneRow(connection,
                    QStringLiteral("UPDATE [CreditNotes] SET [CreditDate] = ?, [Amount] = ?, [Comment] = ?, "
                                   "[Maintained] = CURRENT_TIMESTAMP, [MaintainedBy] = ? WHERE [ID] = ? AND [APBatch_ID] = 0;"),
                    {change.date, change.amount.raw(), comment, user.left(UserSize), view.id}))
            return false;
        break;
    case DocumentKind::None:
        // Nothing can be written without a kind. failLocation stays set, so this counts as a
        // failure and not as a refusal.
        return false;
    }
    if (!transaction.commit())
        return false;
    // Cleared only after the commit, so a failed commit still reports its location.
    failLocation->clear();
    return true;
}

}

bool updateDocument(data::Connection &connection, const DocumentView &view, const DocumentChange &change,
                    const QVector<InvoiceAllocation> &invoices, const QString &user, QString *failLocation,
                    QString *refused, Currency *applied)
{
    // The lambda can run more than once when the server stops a write as a conflict, so whatever
    // it sets must be rebuilt by each run. The same write kind is used for every document.
    return data::runWrite(connection, data::CopiesWrite::Payment, [&] {
        return updateDocumentOnce(connection, view, change, invoices, user, failLocation, refused, applied);
    });
}

UnexportedChange changeDocument(data::Connection &connection, const DocumentLedger &ledger, const DocumentView &view,
                                const DocumentChange &change, const QVector<InvoiceAllocation> &invoices,
                                const QString &user, QString &held, QString *failLocation, QString *refused,
                                Currency *applied)
{
    // Payments is the starting value and covers None too, for which updateDocumentOnce then
    // refuses to write.
    ledgerexport::ExportKind kind = ledgerexport::ExportKind::Payments;
    switch (view.kind) {
    case DocumentKind::Rent: kind = ledgerexport::ExportKind::Rents; break;
    case DocumentKind::Charge: kind = ledgerexport::ExportKind::Charges; break;
    case DocumentKind::CreditNote: kind = ledgerexport::ExportKind::CreditNotes; break;
    case DocumentKind::Prepayment: kind = ledgerexport::ExportKind::Prepayments; break;
    case DocumentKind::Payment:
    case DocumentKind::None: break;
    }
    // The update runs as a callback within the guarded change. failLocation, refused and applied
    // are filled by that callback, while held comes from the guard, so the caller has to consider
    // both with the result.
    return changeUnexported(
        connection, ledger, kind, view.id,
        [&] { return updateDocument(connection, view, change, invoices, user, failLocation, refused, applied); }, held);
}

QString unusedUnappliedText()
{
    return QStringLiteral("An unapplied amount still exists.") + CrLf + QStringLiteral("\n")
        + QStringLiteral("Please make adjustments to the amount and/or applied amount(s).");
}

QString amountBelowAppliedText(DocumentKind kind, const QString &number, Currency applied)
{
    // Fits the two kinds for which updateDocumentOnce reports an applied total; any kind but a
    // rent is worded as a charge.
    const QString word = kind == DocumentKind::Rent ? QStringLiteral("Rent") : QStringLiteral("Charge");
    const QString amount = applied.toCurrencyString();
    // The three values are filled in together, so a document number that happens to contain a
    // percent sign and a digit is not replaced in turn.
    return QStringLiteral("Payments apply %1 to %2 %3.").arg(amount, word, number) + CrLf
        + QStringLiteral("Its amount cannot be lowered below %1.").arg(amount) + CrLf
        + QStringLiteral("Please enter an amount of at least %1.").arg(amount);
}

QString typeRequiredText(DocumentKind kind)
{
    // Any kind not tested here is worded as a payment. Credit notes have no type to select.
    const QString word = kind == DocumentKind::Charge ? QStringLiteral("Charge")
        : kind == DocumentKind::Rent                 ? QStringLiteral("Rent")
        : kind == DocumentKind::Prepayment           ? QStringLiteral("Prepayment")
                                                     : QStringLiteral("Payment");
    return QStringLiteral("Please select the ") + word + QStringLiteral(" Type") + CrLf
        + QStringLiteral("before the changes are saved.");
}

QString detailsAmountRefusal(DocumentKind kind, Currency amount)
{
    if (kind == DocumentKind::Charge)
        return amountRefusal(ChargeKind::Charge, amount);
    if (kind == DocumentKind::Rent)
        return amountRefusal(ChargeKind::Rent, amount);
    if (kind == DocumentKind::CreditNote)
        return amountRefusal(ChargeKind::CreditNote, amount);
    // An empty text means no objection from this check: the amounts of payments and prepayments
    // are not judged here.
    return QString();
}

// The deletion routines refuse without saying why, so the text lists the possible causes. The flag
// chooses between the payment's causes and the prepayment's, the two kinds it has words for.
QString deleteAbortedText(const QString &programTitle, bool payment)
{
    const QString causes = QStringLiteral("Possible causes for failed deletion:") + CrLf;
    if (payment)
        return programTitle + QStringLiteral(" was unable to delete the payment.") + CrLf + QStringLiteral("\n") + causes
            + QStringLiteral("     - Payment has already been exported to Accounting;") + CrLf
            + QStringLiteral("     - Payment has an associated prepayment;") + CrLf
            + QStringLiteral("     - Payment has an associated Credit Note");
    return programTitle + QStringLiteral(" was unable to delete the prepayment.") + CrLf + QStringLiteral("\n") + causes
        + QStringLiteral("     - Prepayment has already been exported to Accounting;") + CrLf
        + QStringLiteral("     - Prepayment has been partially or completely applied.");
}

}
