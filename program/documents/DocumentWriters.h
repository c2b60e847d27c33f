#pragma once

#include "program/documents/DocumentRecords.h"

#include <QVector>

namespace data { class Connection; }

// The writers of rents, charges, credit notes, payments, prepayments and allocation rows.
// Each runs one procedure on the connection and answers whether it was stored; on failure
// the connection's error collection says why (the caller shows it under its own location)
// and the record keeps no new ID or number. Numbers are sent trimmed; one longer than its
// column is refused before anything is sent. Comments, payors and users are cut to their
// column. Inserts fill in the new ID and, when the number was
// empty, the number the database gave; updates send no number. A rent, charge or credit note
// inserted outside a transaction is a write of its own (data::runWrite): run again when the
// server stopped it as a deadlock.
namespace documents {

bool insertRent(data::Connection &connection, RentRecord &rent, const QString &user);
bool updateRent(data::Connection &connection, const RentRecord &rent, const QString &user);

bool insertCharge(data::Connection &connection, ChargeRecord &charge, const QString &user);
// The user recorded on a changed charge is the accounting session's user ID.
bool updateCharge(data::Connection &connection, const ChargeRecord &charge, const QString &accountingUser);

bool insertCreditNote(data::Connection &connection, CreditNoteRecord &note, const QString &user);
bool updateCreditNote(data::Connection &connection, const CreditNoteRecord &note, const QString &user);

bool insertPayment(data::Connection &connection, PaymentRecord &payment, const QString &user);
// The user recorded on a changed payment is the accounting session's user ID.
bool updatePayment(data::Connection &connection, const PaymentRecord &payment, const QString &accountingUser);

bool insertPrepayment(data::Connection &connection, PrepaymentRecord &prepayment, const QString &user);
bool updatePrepayment(data::Connection &connection, const PrepaymentRecord &prepayment, const QString &user);

bool insertPaymentDetail(data::Connection &connection, const PaymentDetailRecord &detail);

// Many rows of one kind stored at once (the rent run's thousands), each row as its single
// writer would store it; inserts fill in every new ID. A blank number is numbered by the
// single writer, one row at a time.
bool insertRents(data::Connection &connection, QVector<RentRecord> &rents, const QString &user);
bool insertPayments(data::Connection &connection, QVector<PaymentRecord> &payments, const QString &user);
bool insertPrepayments(data::Connection &connection, QVector<PrepaymentRecord> &prepayments, const QString &user);
bool insertPaymentDetails(data::Connection &connection, const QVector<PaymentDetailRecord> &details);
// Removes every allocation row of a payment.
bool deletePaymentDetails(data::Connection &connection, qint32 paymentId);

// The marks a payment sets on what it paid or spent; each must reach exactly one row that
// was not marked yet, so a document is never paid or spent twice.
bool markRentPaid(data::Connection &connection, qint32 rentId);
// Marks many rents paid at once; every key must reach its row.
bool markRentsPaid(data::Connection &connection, const QList<qint32> &rentIds);
bool markChargePaid(data::Connection &connection, qint32 chargeId);
bool markPrepaymentComplete(data::Connection &connection, qint32 prepaymentId);
bool markCreditNoteApplied(data::Connection &connection, qint32 creditNoteId);
// A document a payment pays or spends, as it stands now: read inside a write transaction
// with its row locked until that transaction ends, so two saves cannot both rely on it.
// open: not yet marked paid, complete or applied; left: what a rent or charge still owes,
// or what a prepayment or credit note has left to spend.
struct LockedDocument
{
    bool found = false;
    bool open = false;
    qint32 tenantId = 0;
    QString number;
    Currency amount;
    Currency left;
};
// A rent (rentId) or a charge (chargeId).
bool lockOwedDocument(data::Connection &connection, qint32 rentId, qint32 chargeId, LockedDocument *document);
// A prepayment (prepaymentId) or a credit note (creditNoteId).
bool lockSpendableDocument(data::Connection &connection, qint32 prepaymentId, qint32 creditNoteId,
                           LockedDocument *document);

// Lowers a stored payment's amount (the part that became a prepayment); by key.
bool setPaymentAmount(data::Connection &connection, qint32 paymentId, Currency amount);

// Whether a document of that kind already has the number, compared trimmed. A number
// that is blank is not taken, without a query; Failed leaves the reason in the
// connection's errors.
enum class NumberUse { Free, Taken, Failed };
NumberUse rentNumberUse(data::Connection &connection, const QString &number);
NumberUse chargeNumberUse(data::Connection &connection, const QString &number);
NumberUse creditNumberUse(data::Connection &connection, const QString &number);
NumberUse paymentNumberUse(data::Connection &connection, const QString &number);
NumberUse prepaymentNumberUse(data::Connection &connection, const QString &number);

}
