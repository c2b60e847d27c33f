#pragma once

#include "platform/types/Currency.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace data { class Connection; }

// The financial documents of a tenancy as their writers send them. An ID of 0 is a
// document not yet stored; numbers are kept trimmed.
namespace documents {

// Longest number of any document kind; a longer typed number is refused, never cut.
constexpr int NumberSize = 30;
constexpr int CommentSize = 60;
constexpr int UserSize = 20;
constexpr int PayorSize = 60;
constexpr int BankCodeSize = 10;

struct RentRecord
{
    qint32 id = 0;
    qint32 tenantId = 0;
    qint32 unitId = 0;
    qint32 paymentTypeId = 0;
    QString number;
    QDate rentDate;
    QDate dueDate;
    Currency amount;
    QString comment;
    bool ownDays = false;       // stored for one tenancy of a month a move divides: stands for its days only
};

struct ChargeRecord
{
    qint32 id = 0;
    qint32 tenantId = 0;
    qint32 unitId = 0;
    qint32 chargeTypeId = 0;
    QString number;             // empty: numbered by the insert
    QDate chargeDate;
    QDate dueDate;
    Currency amount;
    QString comment;
};

struct CreditNoteRecord
{
    qint32 id = 0;
    qint32 tenantId = 0;
    qint32 unitId = 0;
    QString number;             // empty: numbered by the insert
    QDate date;
    Currency amount;
    QString comment;
};

// How a payment moves money: new money, or the rest of an earlier prepayment or credit note.
enum PaymentTransType : qint16 { Receipt = 0, ApplyDocument = 1 };

struct PaymentRecord
{
    qint32 id = 0;
    qint32 tenantId = 0;
    qint32 unitId = 0;
    qint16 transType = Receipt;
    qint32 paymentTypeId = 0;
    QString number;             // empty: numbered by the insert
    QDate payDate;
    Currency amount;
    QString payor;
    QString comment;
    qint32 prepaymentId = 0;    // the document an Apply Document payment spends
    qint32 creditNoteId = 0;
    QString bankCode;
};

struct PrepaymentRecord
{
    qint32 id = 0;
    qint32 tenantId = 0;
    qint32 unitId = 0;
    qint32 paymentTypeId = 0;
    QString number;             // empty: numbered by the insert
    QDate date;
    Currency amount;
    QString payor;
    QString comment;
    QString bankCode;
};

// One allocation row: the part of a payment applied to one document.
struct PaymentDetailRecord
{
    qint32 paymentId = 0;
    qint32 chargeId = 0;
    qint32 rentId = 0;
    qint32 prepaymentId = 0;
    qint32 creditNoteId = 0;
    Currency amount;
};

// The number of a tenant's rent for a month: "T100-0507" for T100 in May 2007. In a month the
// tenant moves, the rent of the tenancy moved into (place 2 of the month) is "T100-0507-2", a
// third's "-3".
QString RentNumber(const QString &tenantNumber, const QDate &month, int place = 1);

}
