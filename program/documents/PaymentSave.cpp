#include "program/documents/PaymentSave.h"

#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "program/documents/DocumentWriters.h"

namespace documents {

namespace {

QString kindWord(bool prepayment)
{
    return prepayment ? QStringLiteral("Prepayment") : QStringLiteral("Payment");
}

// A save that wrote nothing leaves the entry as it was typed.
void forgetInsert(PaymentRecord &payment, const QString &number)
{
    payment.id = 0;
    payment.number = number;
}

}

PaymentRefusal paymentRefusal(const PaymentRecord &payment, const PaymentAllocation &allocation, bool numberAutomatic)
{
    if (payment.transType == Receipt && allocation.undistributed() > Currency())
        return PaymentRefusal::Undistributed;
    if (payment.paymentTypeId == 0)
        return PaymentRefusal::TypeMissing;
    if (allocation.count() == 0)
        return PaymentRefusal::NoInvoices;
    if (payment.id == 0 && payment.number.trimmed().isEmpty() && !numberAutomatic)
        return PaymentRefusal::NumberRequired;
    return PaymentRefusal::None;
}

PrepaymentRefusal prepaymentRefusal(const PrepaymentRecord &prepayment, bool numberAutomatic)
{
    if (prepayment.paymentTypeId == 0)
        return PrepaymentRefusal::TypeMissing;
    if (prepayment.id == 0 && prepayment.number.trimmed().isEmpty() && !numberAutomatic)
        return PrepaymentRefusal::NumberRequired;
    return PrepaymentRefusal::None;
}

Lookup findApplyDocument(data::Connection &connection, qint32 tenantId, const QString &number, SpendableDocument *document)
{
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
    rows->clear();
    for (result.moveFirst(); !result.eof(); result.moveNext()) {
        InvoiceAllocation row;
        row.chargeId = result[QStringLiteral("ChaInv")].toInt();
        row.rentId = result[QStringLiteral("RentInv")].toInt();
        row.documentNumber = result[QStringLiteral("Invoice")].toText().trimmed();
        row.amount = result[QStringLiteral("Amount")].toCurrency();
        row.outstanding = result[QStringLiteral("AmtOutstanding")].toCurrency();
        row.dueDate = result[QStringLiteral("DueDate")].toDateTime().date();
        row.comment = result[QStringLiteral("Comment")].toText().trimmed();
        rows->append(row);
    }
    return true;
}

bool saveNewPayment(data::Connection &connection, PaymentRecord &payment, PaymentAllocation &allocation,
                    Currency documentRemaining, const RestPrepayment &rest, const QString &user,
                    QString *restNumber, SaveFailure *failure)
{
    *failure = SaveFailure();
    const QString typedNumber = payment.number;
    const Currency typedAmount = payment.amount;
    const bool applyDocument = payment.transType == ApplyDocument;
    const Currency restAmount = applyDocument ? Currency() : allocation.autoPrepayAmount();
    auto fail = [&](const QString &location) {
        forgetInsert(payment, typedNumber);
        payment.amount = typedAmount;
        failure->kind = SaveFailure::Kind::Database;
        failure->location = location;
        return false;
    };

    data::Transaction transaction(connection);
    Currency remaining = documentRemaining;
    if (applyDocument) {
        // The document may have been spent from another workstation since it was chosen.
        SpendableDocument now;
        data::Recordset found;
        const bool prepayment = payment.prepaymentId != 0;
        const QString sql = prepayment
            ? QStringLiteral("SELECT [PrePayNumber] AS [DocNum] FROM [Prepayments] WHERE ([ID] = ?);")
            : QStringLiteral("SELECT [CreditNumber] AS [DocNum] FROM [CreditNotes] WHERE ([ID] = ?);");
        bool ok = false;
        found = connection.query(sql, {prepayment ? payment.prepaymentId : payment.creditNoteId}, &ok);
        if (!ok)
            return fail(QStringLiteral("frmPayment.Valid_ApplDoc"));
        const QString number = found.eof() ? QString() : found[QStringLiteral("DocNum")].toText().trimmed();
        const Lookup lookup = number.isEmpty() ? Lookup::NotFound : findApplyDocument(connection, payment.tenantId, number, &now);
        if (lookup == Lookup::Failed)
            return fail(QStringLiteral("frmPayment.Valid_ApplDoc"));
        if (lookup == Lookup::NotFound || now.prepaymentId != payment.prepaymentId
            || now.creditNoteId != payment.creditNoteId || now.remaining < allocation.appliedTotal()) {
            forgetInsert(payment, typedNumber);
            failure->kind = SaveFailure::Kind::DocumentSpent;
            failure->location = number;
            return false;
        }
        remaining = now.remaining;
        payment.amount = allocation.appliedTotal();
    }

    if (!insertPayment(connection, payment, user))
        return fail(QStringLiteral("frmPayment.AddNew_Payment"));
    for (const InvoiceAllocation &row : allocation.rows()) {
        if (!row.apply)
            continue;
        const PaymentDetailRecord detail{payment.id, row.chargeId, row.rentId, row.prepaymentId, row.creditNoteId,
                                         row.applied};
        if (!insertPaymentDetail(connection, detail))
            return fail(QStringLiteral("frmPayment.AddNew_PaymentDetail"));
        const bool settled = (row.outstanding - row.applied).isZero();
        const bool spent = (row.applied + row.outstanding).isZero();
        bool marked = true;
        switch (row.kind()) {
        case InvoiceAllocation::Kind::Rent:
            marked = !settled || markRentPaid(connection, row.rentId);
            break;
        case InvoiceAllocation::Kind::Charge:
            marked = !settled || markChargePaid(connection, row.chargeId);
            break;
        case InvoiceAllocation::Kind::Prepayment:
            marked = !spent || markPrepaymentComplete(connection, row.prepaymentId);
            break;
        case InvoiceAllocation::Kind::CreditNote:
            marked = !spent || row.creditNoteId == 0 || markCreditNoteApplied(connection, row.creditNoteId);
            break;
        }
        if (!marked)
            return fail(QStringLiteral("frmPayment.Save_Payment"));
    }
    if (applyDocument && allocation.appliedTotal() == remaining) {
        const bool marked = payment.prepaymentId != 0 ? markPrepaymentComplete(connection, payment.prepaymentId)
                                                      : markCreditNoteApplied(connection, payment.creditNoteId);
        if (!marked)
            return fail(QStringLiteral("frmPayment.Save_Payment"));
    }
    QString madeNumber;
    if (restAmount > Currency()) {
        PrepaymentRecord prepayment;
        prepayment.tenantId = payment.tenantId;
        prepayment.unitId = payment.unitId;
        prepayment.paymentTypeId = rest.paymentTypeId;
        prepayment.number = rest.number;
        prepayment.date = payment.payDate;
        prepayment.amount = restAmount;
        prepayment.payor = payment.payor;
        prepayment.comment = restPrepaymentComment(payment.number);
        prepayment.bankCode = rest.bankCode;
        if (!insertPrepayment(connection, prepayment, user))
            return fail(QStringLiteral("frmPayment.AddNew_AutoPrepayment"));
        if (!setPaymentAmount(connection, payment.id, payment.amount - restAmount))
            return fail(QStringLiteral("frmPayment.Save_Payment"));
        payment.amount -= restAmount;
        madeNumber = prepayment.number;
    }
    if (!transaction.commit())
        return fail(QStringLiteral("frmPayment.Save_Payment"));
    if (restNumber)
        *restNumber = madeNumber;
    return true;
}

bool savePrepayment(data::Connection &connection, PrepaymentRecord &prepayment, const QString &user,
                    SaveFailure *failure)
{
    *failure = SaveFailure();
    const bool isNew = prepayment.id == 0;
    const QString typedNumber = prepayment.number;
    const bool ok = isNew ? insertPrepayment(connection, prepayment, user) : updatePrepayment(connection, prepayment, user);
    if (ok)
        return true;
    if (isNew) {
        prepayment.id = 0;
        prepayment.number = typedNumber;
    }
    failure->kind = SaveFailure::Kind::Database;
    failure->location = isNew ? QStringLiteral("frmPayment.AddNew_Prepayment") : QStringLiteral("frmPayment.Update_Prepayment");
    return false;
}

QString restPrepaymentComment(const QString &paymentNumber)
{
    const QString comment = QStringLiteral("Undistributed amount from payment number ") + paymentNumber + QLatin1Char('.');
    return comment.left(CommentSize);
}

bool paymentRefreshesOpener(int callerCode)
{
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
    const QString kind = kindWord(prepayment);
    return QStringLiteral("A ") + kind + QStringLiteral(" Number is required.") + CrLf + QStringLiteral("Please enter a unique ")
        + kind + QStringLiteral(" Number.");
}

QString prepaymentNumberTakenText()
{
    return QStringLiteral("The entered Prepayment Number already exists.") + CrLf
        + QStringLiteral("Please re-enter a unique Prepayment Number.") + CrLf + QStringLiteral("\n")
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
