#include "program/documents/DocumentWriters.h"

#include "platform/data/Command.h"
#include "platform/data/Connection.h"

#include <optional>

namespace documents {

namespace {

std::optional<QDate> dateOf(const QDate &date)
{
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

// A number the column cannot hold is refused whole: cutting it could store a number
// other than the one that was checked.
bool numberFits(data::Connection &connection, const QString &number)
{
    if (number.trimmed().size() <= NumberSize)
        return true;
    connection.errors().add({QStringLiteral("The number \"%1\" is longer than %2 characters.")
                                 .arg(number.trimmed()).arg(NumberSize),
                             QStringLiteral("Tenmora"), data::InvalidArgument, QString(), 0});
    return false;
}

// An update or mark that reached no row did not happen.
bool oneRow(data::Connection &connection, bool ran, int affected, const QString &what)
{
    if (!ran)
        return false;
    if (affected == 1)
        return true;
    connection.errors().add({QStringLiteral("The %1 to change was not found.").arg(what),
                             QStringLiteral("Tenmora"), data::GenericFailure, QString(), 0});
    return false;
}

bool runUpdate(data::Connection &connection, data::Command &command, const QString &what)
{
    int affected = 0;
    const bool ran = command.execute(nullptr, &affected);
    return oneRow(connection, ran, affected, what);
}

// Takes back the new key and, for a document sent without a number, the number given.
void takeBack(data::Command &command, const QString &idName, qint32 *id, QString *number)
{
    *id = command.parameter(idName)->toInt();
    if (number->trimmed().isEmpty())
        *number = command.parameter(QStringLiteral("Auto"))->toText().trimmed();
}

bool runText(data::Connection &connection, const QString &sql, const QVariantList &values, const QString &what)
{
    int affected = 0;
    const bool ran = connection.execute(sql, values, nullptr, &affected);
    return oneRow(connection, ran, affected, what);
}

NumberUse numberUse(data::Connection &connection, const QString &sql, const QString &number)
{
    const QString trimmed = number.trimmed();
    if (trimmed.isEmpty())
        return NumberUse::Free;
    bool ok = false;
    const data::Recordset rows = connection.query(sql, {trimmed}, &ok);
    if (!ok)
        return NumberUse::Failed;
    return rows.recordCount() > 0 ? NumberUse::Taken : NumberUse::Free;
}

}

bool insertRent(data::Connection &connection, RentRecord &rent, const QString &user)
{
    if (!numberFits(connection, rent.number))
        return false;
    data::Command command(connection);
    command.setProcedure(QStringLiteral("insNewRent"));
    command.appendInteger(QStringLiteral("TID"), rent.tenantId);
    command.appendInteger(QStringLiteral("UID"), rent.unitId);
    command.appendInteger(QStringLiteral("PTID"), rent.paymentTypeId);
    command.appendText(QStringLiteral("RentNum"), rent.number.trimmed(), NumberSize);
    command.appendDate(QStringLiteral("RentDate"), dateOf(rent.rentDate));
    command.appendDate(QStringLiteral("DueDate"), dateOf(rent.dueDate));
    command.appendCurrency(QStringLiteral("Amt"), rent.amount);
    command.appendText(QStringLiteral("Comment"), rent.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), user.left(UserSize), UserSize);
    command.appendOutput(QStringLiteral("RID"), data::DataType::Integer);
    if (!command.execute())
        return false;
    rent.id = command.parameter(QStringLiteral("RID"))->toInt();
    rent.number = rent.number.trimmed();
    return true;
}

bool updateRent(data::Connection &connection, const RentRecord &rent, const QString &user)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("updRent"));
    command.appendInteger(QStringLiteral("PTID"), rent.paymentTypeId);
    command.appendCurrency(QStringLiteral("Amt"), rent.amount);
    command.appendText(QStringLiteral("Comment"), rent.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), user.left(UserSize), UserSize);
    command.appendInteger(QStringLiteral("RID"), rent.id);
    return runUpdate(connection, command, QStringLiteral("rent"));
}

bool insertCharge(data::Connection &connection, ChargeRecord &charge, const QString &user)
{
    if (!numberFits(connection, charge.number))
        return false;
    data::Command command(connection);
    command.setProcedure(QStringLiteral("insNewCharge"));
    command.appendInteger(QStringLiteral("TID"), charge.tenantId);
    command.appendInteger(QStringLiteral("UID"), charge.unitId);
    command.appendInteger(QStringLiteral("CTID"), charge.chargeTypeId);
    command.appendText(QStringLiteral("ChNum"), charge.number.trimmed(), NumberSize);
    command.appendDate(QStringLiteral("ChDate"), dateOf(charge.chargeDate));
    command.appendDate(QStringLiteral("DueDate"), dateOf(charge.dueDate));
    command.appendCurrency(QStringLiteral("Amt"), charge.amount);
    command.appendText(QStringLiteral("Comment"), charge.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), user.left(UserSize), UserSize);
    command.appendOutput(QStringLiteral("CID"), data::DataType::Integer);
    command.appendOutput(QStringLiteral("Auto"), data::DataType::VarChar);
    if (!command.execute())
        return false;
    charge.number = charge.number.trimmed();
    takeBack(command, QStringLiteral("CID"), &charge.id, &charge.number);
    return true;
}

bool updateCharge(data::Connection &connection, const ChargeRecord &charge, const QString &accountingUser)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("updCharge"));
    command.appendInteger(QStringLiteral("CTID"), charge.chargeTypeId);
    command.appendDate(QStringLiteral("ChDate"), dateOf(charge.chargeDate));
    command.appendDate(QStringLiteral("DueDate"), dateOf(charge.dueDate));
    command.appendCurrency(QStringLiteral("Amt"), charge.amount);
    command.appendText(QStringLiteral("Comment"), charge.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), accountingUser.left(UserSize), UserSize);
    command.appendInteger(QStringLiteral("CID"), charge.id);
    return runUpdate(connection, command, QStringLiteral("charge"));
}

bool insertCreditNote(data::Connection &connection, CreditNoteRecord &note, const QString &user)
{
    if (!numberFits(connection, note.number))
        return false;
    data::Command command(connection);
    command.setProcedure(QStringLiteral("insNewCreditNote"));
    command.appendInteger(QStringLiteral("TID"), note.tenantId);
    command.appendInteger(QStringLiteral("UID"), note.unitId);
    command.appendText(QStringLiteral("CNNum"), note.number.trimmed(), NumberSize);
    command.appendDate(QStringLiteral("CNDate"), dateOf(note.date));
    command.appendCurrency(QStringLiteral("Amt"), note.amount);
    command.appendText(QStringLiteral("Comment"), note.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), user.left(UserSize), UserSize);
    command.appendOutput(QStringLiteral("CNID"), data::DataType::Integer);
    command.appendOutput(QStringLiteral("Auto"), data::DataType::VarChar);
    if (!command.execute())
        return false;
    note.number = note.number.trimmed();
    takeBack(command, QStringLiteral("CNID"), &note.id, &note.number);
    return true;
}

bool updateCreditNote(data::Connection &connection, const CreditNoteRecord &note, const QString &user)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("updCreditNote"));
    command.appendDate(QStringLiteral("CNDate"), dateOf(note.date));
    command.appendCurrency(QStringLiteral("Amt"), note.amount);
    command.appendText(QStringLiteral("Comment"), note.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), user.left(UserSize), UserSize);
    command.appendInteger(QStringLiteral("CNID"), note.id);
    return runUpdate(connection, command, QStringLiteral("credit note"));
}

bool insertPayment(data::Connection &connection, PaymentRecord &payment, const QString &user)
{
    if (!numberFits(connection, payment.number))
        return false;
    data::Command command(connection);
    command.setProcedure(QStringLiteral("insNewPayment"));
    command.appendInteger(QStringLiteral("TID"), payment.tenantId);
    command.appendInteger(QStringLiteral("UID"), payment.unitId);
    command.appendSmallInt(QStringLiteral("Trans"), payment.transType);
    command.appendInteger(QStringLiteral("PTID"), payment.paymentTypeId);
    command.appendText(QStringLiteral("PayNum"), payment.number.trimmed(), NumberSize);
    command.appendDate(QStringLiteral("PayDate"), dateOf(payment.payDate));
    command.appendCurrency(QStringLiteral("Amt"), payment.amount);
    command.appendText(QStringLiteral("Payor"), payment.payor.left(PayorSize), PayorSize);
    command.appendText(QStringLiteral("Comment"), payment.comment.left(CommentSize), CommentSize);
    command.appendInteger(QStringLiteral("PPID"), payment.prepaymentId);
    command.appendInteger(QStringLiteral("CNID"), payment.creditNoteId);
    command.appendText(QStringLiteral("User"), user.left(UserSize), UserSize);
    command.appendText(QStringLiteral("BankCode"), payment.bankCode.left(BankCodeSize), BankCodeSize);
    command.appendOutput(QStringLiteral("PID"), data::DataType::Integer);
    command.appendOutput(QStringLiteral("Auto"), data::DataType::VarChar);
    if (!command.execute())
        return false;
    payment.number = payment.number.trimmed();
    takeBack(command, QStringLiteral("PID"), &payment.id, &payment.number);
    return true;
}

bool updatePayment(data::Connection &connection, const PaymentRecord &payment, const QString &accountingUser)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("updPayment"));
    command.appendInteger(QStringLiteral("PTID"), payment.paymentTypeId);
    command.appendDate(QStringLiteral("PayDate"), dateOf(payment.payDate));
    command.appendCurrency(QStringLiteral("Amt"), payment.amount);
    command.appendText(QStringLiteral("Payor"), payment.payor.left(PayorSize), PayorSize);
    command.appendText(QStringLiteral("Comment"), payment.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), accountingUser.left(UserSize), UserSize);
    command.appendInteger(QStringLiteral("PID"), payment.id);
    command.appendText(QStringLiteral("BankCode"), payment.bankCode.left(BankCodeSize), BankCodeSize);
    return runUpdate(connection, command, QStringLiteral("payment"));
}

bool insertPrepayment(data::Connection &connection, PrepaymentRecord &prepayment, const QString &user)
{
    if (!numberFits(connection, prepayment.number))
        return false;
    data::Command command(connection);
    command.setProcedure(QStringLiteral("insNewPrepayment"));
    command.appendInteger(QStringLiteral("TID"), prepayment.tenantId);
    command.appendInteger(QStringLiteral("UID"), prepayment.unitId);
    command.appendInteger(QStringLiteral("PTID"), prepayment.paymentTypeId);
    command.appendText(QStringLiteral("PPNum"), prepayment.number.trimmed(), NumberSize);
    command.appendDate(QStringLiteral("PayDate"), dateOf(prepayment.date));
    command.appendCurrency(QStringLiteral("Amt"), prepayment.amount);
    command.appendText(QStringLiteral("Payor"), prepayment.payor.left(PayorSize), PayorSize);
    command.appendText(QStringLiteral("Comment"), prepayment.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), user.left(UserSize), UserSize);
    command.appendText(QStringLiteral("BankCode"), prepayment.bankCode.left(BankCodeSize), BankCodeSize);
    command.appendOutput(QStringLiteral("PPID"), data::DataType::Integer);
    command.appendOutput(QStringLiteral("Auto"), data::DataType::VarChar);
    if (!command.execute())
        return false;
    prepayment.number = prepayment.number.trimmed();
    takeBack(command, QStringLiteral("PPID"), &prepayment.id, &prepayment.number);
    return true;
}

bool updatePrepayment(data::Connection &connection, const PrepaymentRecord &prepayment, const QString &user)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("updPrepayment"));
    command.appendInteger(QStringLiteral("PTID"), prepayment.paymentTypeId);
    command.appendDate(QStringLiteral("PayDate"), dateOf(prepayment.date));
    command.appendCurrency(QStringLiteral("Amt"), prepayment.amount);
    command.appendText(QStringLiteral("Payor"), prepayment.payor.left(PayorSize), PayorSize);
    command.appendText(QStringLiteral("Comment"), prepayment.comment.left(CommentSize), CommentSize);
    command.appendText(QStringLiteral("User"), user.left(UserSize), UserSize);
    command.appendInteger(QStringLiteral("PPID"), prepayment.id);
    command.appendText(QStringLiteral("BankCode"), prepayment.bankCode.left(BankCodeSize), BankCodeSize);
    return runUpdate(connection, command, QStringLiteral("prepayment"));
}

bool insertPaymentDetail(data::Connection &connection, const PaymentDetailRecord &detail)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("insNewPaymentDetail"));
    command.appendInteger(QStringLiteral("PID"), detail.paymentId);
    command.appendInteger(QStringLiteral("CID"), detail.chargeId);
    command.appendInteger(QStringLiteral("RID"), detail.rentId);
    command.appendInteger(QStringLiteral("PPID"), detail.prepaymentId);
    command.appendInteger(QStringLiteral("CNID"), detail.creditNoteId);
    command.appendCurrency(QStringLiteral("Amount"), detail.amount);
    return command.execute();
}

bool deletePaymentDetails(data::Connection &connection, qint32 paymentId)
{
    return connection.execute(QStringLiteral("DELETE FROM [PaymentDetails] WHERE ([Payments_ID] = ?);"),
                              {paymentId}, nullptr);
}

bool markRentPaid(data::Connection &connection, qint32 rentId)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("updRentPaid"));
    command.appendInteger(QStringLiteral("RID"), rentId);
    return runUpdate(connection, command, QStringLiteral("rent"));
}

bool markChargePaid(data::Connection &connection, qint32 chargeId)
{
    data::Command command(connection);
    command.setProcedure(QStringLiteral("updChargePaid"));
    command.appendInteger(QStringLiteral("CID"), chargeId);
    return runUpdate(connection, command, QStringLiteral("charge"));
}

bool markPrepaymentComplete(data::Connection &connection, qint32 prepaymentId)
{
    return runText(connection, QStringLiteral("UPDATE [Prepayments] SET [Complete] = 1 WHERE ([ID] = ?);"),
                   {prepaymentId}, QStringLiteral("prepayment"));
}

bool markCreditNoteApplied(data::Connection &connection, qint32 creditNoteId)
{
    return runText(connection, QStringLiteral("UPDATE [CreditNotes] SET [Applied] = 1 WHERE ([ID] = ?);"),
                   {creditNoteId}, QStringLiteral("credit note"));
}

bool setPaymentAmount(data::Connection &connection, qint32 paymentId, Currency amount)
{
    return runText(connection, QStringLiteral("UPDATE [Payments] SET [Amount] = ? WHERE ([ID] = ?);"),
                   {amount.raw(), paymentId}, QStringLiteral("payment"));
}

NumberUse rentNumberUse(data::Connection &connection, const QString &number)
{
    return numberUse(connection, QStringLiteral("SELECT [ID], [RentNum] FROM [Rents] WHERE ([RentNum] = ?);"), number);
}

NumberUse chargeNumberUse(data::Connection &connection, const QString &number)
{
    return numberUse(connection, QStringLiteral("SELECT [ID] FROM [Charges] WHERE ([ChargeNum] = ?);"), number);
}

NumberUse creditNumberUse(data::Connection &connection, const QString &number)
{
    return numberUse(connection, QStringLiteral("SELECT [ID] FROM [CreditNotes] WHERE ([CreditNumber] = ?);"), number);
}

NumberUse paymentNumberUse(data::Connection &connection, const QString &number)
{
    return numberUse(connection, QStringLiteral("SELECT [ID] FROM [Payments] WHERE ([PaymentNum] = ?);"), number);
}

NumberUse prepaymentNumberUse(data::Connection &connection, const QString &number)
{
    return numberUse(connection, QStringLiteral("SELECT [ID] FROM [Prepayments] WHERE ([PrePayNumber] = ?);"), number);
}

}
