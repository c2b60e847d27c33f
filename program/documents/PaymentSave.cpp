/*
 * Checks a payment or prepayment before it is saved, reads the documents it can pay or spend, and
 * writes it to the database. The refusal functions only inspect the entry, while the save
 * functions read the stored documents again under locks and report a failure through SaveFailure.
 * One transaction covers a new payment, its detail rows, the marks on finished documents and the
 * prepayment made from the rest, so commit comes last. The record passed in is both input and
 * result: it gets its ID and number from the insert, and is put back as typed if the save fails.
 * The remaining functions build the message texts.
 */
#include "program/documents/PaymentSave.h"

#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/LockingTransaction.h"
#include "platform/data/Recordset.h"
#include "program/documents/DocumentWriters.h"

#include <QHash>
#include <algorithm>
#include <utility>

namespace documents {

namespace {

QString kindWord(bool prepayment)
{
    return prepayment ? QStringLiteral("Prepayment") : QStringLiteral("Payment");
}

// A save that wrote nothing leaves the entry as it was typed.
void forgetInsert(PaymentRecord &payment, const QString &number)
{
    // ID 0 is what marks a record as new, so it has to be restored or the next save would take the
    // entry for a stored one.
    payment.id = 0;
    payment.number = number;
}

}

PaymentRefusal paymentRefusal(const PaymentRecord &payment, const PaymentAllocation &allocation, bool numberAutomatic)
{
    // The order of the tests decides which refusal the user sees first. A receipt whose rest
    // becomes a prepayment passes this one, because undistributed() is then 0.
    if (payment.transType == Receipt && allocation.undistributed() > Currency())
        return PaymentRefusal::Undistributed;
    if (payment.paymentTypeId == 0)
        return PaymentRefusal::TypeMissing;
    if (allocation.count() == 0)
        return PaymentRefusal::NoInvoices;
    // A blank number is refused only for a new payment without automatic numbering; a stored
    // payment is not tested.
    if (payment.id == 0 && payment.number.trimmed().isEmpty() && !numberAutomatic)
        return PaymentRefusal::NumberRequired;
    return PaymentRefusal::None;
}

PrepaymentRefusal prepaymentRefusal(const PrepaymentRecord &prepayment, bool numberAutomatic)
{
    if (prepayment.paymentTypeId == 0)
        return PrepaymentRefusal::TypeMissing;
    // As for payments, only a new entry can lack its number.
    if (prepayment.id == 0 && prepayment.number.trimmed().isEmpty() && !numberAutomatic)
        return PrepaymentRefusal::NumberRequired;
    return PrepaymentRefusal::None;
}

Lookup findApplyDocument(data::Connection &connection, qint32 tenantId, const QString &number, SpendableDocument *document)
{
    // Only the first row found is used. The document is filled in only for Found; on NotFound and
    // Failed it keeps what it held.
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprPaymentApplyDocVerify"));
    command.appendText(QStringLiteral("DocNum"), number.trimmed(), 50);
    command.appendInteger(QStringLiteral("TID"), tenantId);
    data::Recordset rows;
    if (!command.execute(&rows))
        return Lookup::Failed;
    if (rows.eof())
        return Lookup::NotFound;
    document->prepaymentId = rows[QStringLiteral("PPID")].toInt();
    document->creditNoteId = rows[QStringLiteral("CNID")].toInt();
    document->number = rows[QStringLiteral("DocNum")].toText().trimmed();
    document->remaining = rows[QStringLiteral("AmtRemaining")].toCurrency();
    return Lookup::Found;
}

bool loadOpenDocuments(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<InvoiceAllocation> *rows)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("sprPaymentInvoices"));
    command.appendInteger(QStringLiteral("TID"), tenantId);
    command.appendInteger(QStringLiteral("UID"), unitId);
    data::Recordset result;
    if (!command.execute(&result))
        return false;
    // The caller's list is emptied only after the query succeeded, so a failed read leaves the old
    // rows standing.
    rows->clear();
    for (result.moveFirst(); !result.eof(); result.moveNext()) {
        InvoiceAllocation row;
        // Only the rent and charge IDs are read, and InvoiceAllocation::kind() tells the rows
        // apart by them. Ticks and applied amounts start empty; PaymentAllocation::setRows()
        // resets them as well.
        row.chargeId = result[QStringLiteral("ChaInv")].toInt();
        row.rentId = result[QStringLiteral("RentInv")].toInt();
        row.documentNumber = result[QStringLiteral("Invoice")].toText().trimmed();
        row.amount = result[QStringLiteral("Amount")].toCurrency();
        row.outstanding = result[QStringLiteral("AmtOutstanding")].toCurrency();
        row.dueDate = result[QStringLiteral("DueDate")].toDate();
        row.comment = result[QStringLiteral("Comment")].toText().trimmed();
        rows->append(row);
    }
    return true;
}

namespace {

bool saveNewPaymentOnce(data::Connection &connection, PaymentRecord &payment, PaymentAllocation &allocation,
                        Currency documentRemaining, const RestPrepayment &rest, const QString &user,
                        QString *restNumber, SaveFailure *failure)
{
    *failure = SaveFailure();
    // Number and amount are kept because the steps below change both in the caller's record.
    const QString typedNumber = payment.number;
    const Currency typedAmount = payment.amount;
    const bool applyDocument = payment.transType == ApplyDocument;
    // Fixed before anything is written. Spending an existing document never makes a prepayment
    // from the rest.
    const Currency restAmount = applyDocument ? Currency() : allocation.autoPrepayAmount();
    // Used for database errors; the location names the step that failed. Restoring the amount
    // matters for a second attempt: a payment of 100 already lowered to 60 for a rest of 40 would
    // otherwise be lowered again to 20.
    auto fail = [&](const QString &location) {
        forgetInsert(payment, typedNumber);
        payment.amount = typedAmount;
        failure->kind = SaveFailure::Kind::Database;
        failure->location = location;
        return false;
    };

    // Used when a document no longer has the money. Here the location carries the document's
    // number instead of a step, for the message to the user.
    auto refuse = [&](const QString &number) {
        forgetInsert(payment, typedNumber);
        payment.amount = typedAmount;
        failure->kind = SaveFailure::Kind::DocumentSpent;
        failure->location = number;
        return false;
    };

    // Another workstation may have paid or spent a document since this screen listed it:
    // each is read again under a lock and must still hold what is applied here.
    data::LockingTransaction transaction(connection);
    if (!transaction.isActive())
        return fail(QStringLiteral("frmPayment.Save_Payment"));
    Currency remaining = documentRemaining;
    if (applyDocument) {
        LockedDocument spent;
        if (!lockSpendableDocument(connection, payment.prepaymentId, payment.creditNoteId, &spent))
            return fail(QStringLiteral("frmPayment.Valid_ApplDoc"));
        // The document being spent must still exist, be open, belong to this tenant and hold at
        // least what is applied. The last test refuses an empty document even when nothing is
        // applied.
        if (!spent.found || !spent.open || spent.tenantId != payment.tenantId
            || spent.left < allocation.appliedTotal() || !(spent.left > Currency()))
            return refuse(spent.number);
        // The amount read under the lock replaces the one the screen had, so the test for a
        // used-up document further down works with current money.
        remaining = spent.left;
        // The payment is recorded for what is really applied, not for the whole document: a credit
        // note with 80 left and 50 applied gives a payment of 50.
        payment.amount = allocation.appliedTotal();
    }
    // Locks are taken in one order (by kind, then key), so two saves never wait on each other.
    QVector<int> ticked;
    for (int i = 0; i < allocation.count(); ++i) {
        if (allocation.rows().at(i).apply)
            ticked.append(i);
    }
    // The sum stands for the one ID a row normally has, as the others are 0. Rent 7 gives (0, 7)
    // and charge 3 gives (1, 3), so all rents are locked before the charges.
    const auto key = [&](int i) {
        const InvoiceAllocation &row = allocation.rows().at(i);
        return std::make_pair(int(row.kind()), row.rentId + row.chargeId + row.prepaymentId + row.creditNoteId);
    };
    // A sorted copy is used for locking; the detail rows below are still written in grid order.
    QVector<int> lockOrder = ticked;
    std::sort(lockOrder.begin(), lockOrder.end(), [&](int a, int b) { return key(a) < key(b); });
    // Holds what each document had left under its lock, by grid row, for the paid test below.
    QHash<int, Currency> leftNow;
    for (int i : std::as_const(lockOrder)) {
        const InvoiceAllocation &row = allocation.rows().at(i);
        LockedDocument now;
        const bool read = row.isFunds() ? lockSpendableDocument(connection, row.prepaymentId, row.creditNoteId, &now)
                                        : lockOwedDocument(connection, row.rentId, row.chargeId, &now);
        if (!read || !now.found)
            return fail(QStringLiteral("frmPayment.Save_Payment"));
        // A rent or charge must still owe at least what is applied to it. For a funds row only its
        // being open is tested here. The number from the grid stands in when the locked read gave
        // none.
        if (!now.open || (!row.isFunds() && now.left < row.applied))
            return refuse(now.number.isEmpty() ? row.documentNumber : now.number);
        leftNow.insert(i, now.left);
    }

    // The payment goes in first because each detail row below needs its ID.
    if (!insertPayment(connection, payment, user))
        return fail(QStringLiteral("frmPayment.AddNew_Payment"));
    for (int i : std::as_const(ticked)) {
        const InvoiceAllocation &row = allocation.rows().at(i);
        const PaymentDetailRecord detail{payment.id, row.chargeId, row.rentId, row.prepaymentId, row.creditNoteId,
                                         row.applied};
        if (!insertPaymentDetail(connection, detail))
            return fail(QStringLiteral("frmPayment.AddNew_PaymentDetail"));
        // Uses the amount just read, not the one on the screen. If the grid showed 100 owed but
        // another payment left only 60, applying 60 settles the document and it is marked paid.
        const bool settled = (leftNow.value(i) - row.applied).isZero();
        // For funds rows the two amounts have opposite signs: an outstanding -50 and an applied 50
        // add up to 0, which means all of its money is used.
        const bool spent = (row.applied + row.outstanding).isZero();
        bool marked = true;
        switch (row.kind()) {
        case InvoiceAllocation::Kind::Rent:
            // A document that is not finished needs no mark and counts as success; the write runs
            // only when the first test fails.
            marked = !settled || markRentPaid(connection, row.rentId);
            break;
        case InvoiceAllocation::Kind::Charge:
            marked = !settled || markChargePaid(connection, row.chargeId);
            break;
        case InvoiceAllocation::Kind::Prepayment:
            marked = !spent || markPrepaymentComplete(connection, row.prepaymentId);
            break;
        case InvoiceAllocation::Kind::CreditNote:
            // A row without a credit note ID has no document to mark, so it passes.
            marked = !spent || row.creditNoteId == 0 || markCreditNoteApplied(connection, row.creditNoteId);
            break;
        }
        if (!marked)
            return fail(QStringLiteral("frmPayment.Save_Payment"));
    }
    // The document being spent is closed only when its last money goes: with 80 left, applying 80
    // closes it and applying 50 leaves it open. Currency amounts are exact, so equality is enough.
    if (applyDocument && allocation.appliedTotal() == remaining) {
        const bool marked = payment.prepaymentId != 0 ? markPrepaymentComplete(connection, payment.prepaymentId)
                                                      : markCreditNoteApplied(connection, payment.creditNoteId);
        if (!marked)
            return fail(QStringLiteral("frmPayment.Save_Payment"));
    }
    QString madeNumber;
    // Turns the rest into a prepayment within the same transaction, so neither is stored without
    // the other. From a payment of 100 with 60 applied, 40 becomes the prepayment and the stored
    // payment is lowered to 60.
    if (restAmount > Currency()) {
        PrepaymentRecord prepayment;
        prepayment.tenantId = payment.tenantId;
        prepayment.unitId = payment.unitId;
        prepayment.paymentTypeId = rest.paymentTypeId;
        prepayment.number = rest.number;
        prepayment.date = payment.payDate;
        prepayment.amount = restAmount;
        prepayment.payor = payment.payor;
        // Needs the payment's final number, which is known only after insertPayment().
        prepayment.comment = restPrepaymentComment(payment.number);
        prepayment.bankCode = rest.bankCode;
        if (!insertPrepayment(connection, prepayment, user))
            return fail(QStringLiteral("frmPayment.AddNew_AutoPrepayment"));
        if (!setPaymentAmount(connection, payment.id, payment.amount - restAmount))
            return fail(QStringLiteral("frmPayment.Save_Payment"));
        // Keeps the caller's record equal to the stored amount; fail() puts the typed amount back
        // if the commit does not succeed.
        payment.amount -= restAmount;
        madeNumber = prepayment.number;
    }
    if (!transaction.commit())
        return fail(QStringLiteral("frmPayment.Save_Payment"));
    // Handed out only after the commit, so the caller never sees the number of a prepayment that
    // was not stored. It is empty when no prepayment was made, and the pointer may be null.
    if (restNumber)
        *restNumber = madeNumber;
    return true;
}

}

bool saveNewPayment(data::Connection &connection, PaymentRecord &payment, PaymentAllocation &allocation,
                    Currency documentRemaining, const RestPrepayment &rest, const QString &user,
                    QString *restNumber, SaveFailure *failure)
{
    // A save that failed leaves the payment as typed, so it can start again.
    return data::runWrite(connection, data::CopiesWrite::Payment, [&] {
        return saveNewPaymentOnce(connection, payment, allocation, documentRemaining, rest, user, restNumber, failure);
    });
}

namespace {

bool savePrepaymentOnce(data::Connection &connection, PrepaymentRecord &prepayment, const QString &user,
                        SaveFailure *failure)
{
    *failure = SaveFailure();
    // Taken before the insert, which changes the ID; the clean-up after a failure still has to
    // know which case this was.
    const bool isNew = prepayment.id == 0;
    const QString typedNumber = prepayment.number;
    data::LockingTransaction transaction(connection);
    if (!isNew && transaction.isActive()) {
        // Another workstation may have spent some of it since: never below what is spent.
        LockedDocument stored;
        if (!lockSpendableDocument(connection, prepayment.id, 0, &stored)) {
            failure->kind = SaveFailure::Kind::Database;
            failure->location = QStringLiteral("frmPayment.Update_Prepayment");
            return false;
        }
        // What is already spent is the stored amount minus what is left. With 100 stored and 30
        // left, 70 is spent: a new amount of 70 is accepted, 60 is refused.
        if (stored.found && prepayment.amount < stored.amount - stored.left) {
            failure->kind = SaveFailure::Kind::DocumentSpent;
            failure->location = stored.number;
            return false;
        }
    }
    // Each step runs only if the one before it succeeded, so nothing is committed after a failed
    // write. A transaction that did not start ends up here as a database failure too.
    const bool ok = transaction.isActive()
        && (isNew ? insertPrepayment(connection, prepayment, user) : updatePrepayment(connection, prepayment, user))
        && transaction.commit();
    if (ok)
        return true;
    // An edited prepayment keeps its ID and number, since its stored record still exists.
    if (isNew) {
        prepayment.id = 0;
        prepayment.number = typedNumber;
    }
    failure->kind = SaveFailure::Kind::Database;
    failure->location = isNew ? QStringLiteral("frmPayment.AddNew_Prepayment") : QStringLiteral("frmPayment.Update_Prepayment");
    return false;
}

}

bool savePrepayment(data::Connection &connection, PrepaymentRecord &prepayment, const QString &user,
                    SaveFailure *failure)
{
    // Each run clears the failure at its start, so what the caller reads belongs to the last
    // attempt.
    return data::runWrite(connection, data::CopiesWrite::Payment,
                          [&] { return savePrepaymentOnce(connection, prepayment, user, failure); });
}

QString restPrepaymentComment(const QString &paymentNumber)
{
    const QString comment = QStringLiteral("Undistributed amount from payment number ") + paymentNumber + QLatin1Char('.');
    // Cut to the size of the comment field, so a long payment number loses the end of the sentence
    // instead of exceeding it.
    return comment.left(CommentSize);
}

bool paymentRefreshesOpener(int callerCode)
{
    // Callers with any other code get false and are not refreshed.
    return callerCode == CallerTenant || callerCode == CallerTransactions;
}

QString undistributedText()
{
    return QStringLiteral("There is still an undistributed amount to apply.") + CrLf
        + QStringLiteral("Please apply the remaining undistributed amount.") + CrLf + QStringLiteral("\n")
        + QStringLiteral("The Payment cannot be accepted at this time.");
}

QString noInvoicesText()
{
    return QStringLiteral("There are no invoices .") + CrLf + QStringLiteral("Please apply the remaining undistributed amount.")
        + CrLf + QStringLiteral("\n") + QStringLiteral("The Payment cannot be accepted at this time.");
}

QString missingPaymentInfo(bool prepayment)
{
    const QString kind = kindWord(prepayment);
    // The payment type is the only item listed, which matches the TypeMissing refusals above.
    return QStringLiteral("Before this ") + kind + QStringLiteral(" can be accepted you must complete the following:") + CrLf
        + QStringLiteral("\n") + QStringLiteral("\t- select ") + kind + QStringLiteral(" Type") + CrLf + CrLf
        + QStringLiteral("When the all required information has been entered you can") + CrLf
        + QStringLiteral("successfully accept the ") + kind + QStringLiteral(". Information that needs to be added") + CrLf
        + QStringLiteral("is labeled in red.");
}

QString numberRequiredTitle(bool prepayment)
{
    return kindWord(prepayment) + QStringLiteral(" Number Required");
}

QString numberRequiredText(bool prepayment)
{
    // Both values go in with one arg() call: each %1 takes the same word, and a percent sign
    // inside a value is not read as a place marker.
    return QStringLiteral("A %1 Number is required.%2Please enter a unique %1 Number.").arg(kindWord(prepayment), CrLf);
}

QString prepaymentNumberTakenText()
{
    return QStringLiteral("The entered Prepayment Number already exists.") + CrLf
        + QStringLiteral("Please re-enter a unique Prepayment Number.") + CrLf + QStringLiteral("\n")
        + QStringLiteral("The Payment and Prepayment cannot be saved.");
}

QString prepaymentNumberTooLongText()
{
    // The limit in the text comes from NumberSize, so the message follows a change of that
    // constant.
    return QStringLiteral("The entered Prepayment Number is longer than %1 characters.").arg(NumberSize) + CrLf
        + QStringLiteral("Please re-enter a shorter Prepayment Number.") + CrLf + QStringLiteral("\n")
        + QStringLiteral("The Payment and Prepayment cannot be saved.");
}

QString paymentDuplicateNumberText(bool prepayment)
{
    const QString kind = kindWord(prepayment);
    return QStringLiteral("The entered ") + kind + QStringLiteral(" Number already exists.") + CrLf
        + QStringLiteral("Please re-enter a unique ") + kind + QStringLiteral(" Number.");
}

QString documentSpentText(const QString &number)
{
    // The number is the one a DocumentSpent failure carries in its location.
    return QStringLiteral("The document ") + number + QStringLiteral(" no longer has the money applied here.") + CrLf
        + QStringLiteral("Please choose the document again.") + CrLf + QStringLiteral("\n")
        + QStringLiteral("The Payment cannot be accepted at this time.");
}

QString invalidDocumentText()
{
    return QStringLiteral("The entered Document number is not valid.") + CrLf
        + QStringLiteral("Please re-enter the number or use the finder.");
}

}
