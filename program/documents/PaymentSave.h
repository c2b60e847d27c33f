#pragma once

#include "program/documents/ChargeRules.h"
#include "program/documents/DocumentRecords.h"
#include "program/documents/PaymentAllocation.h"

#include <QString>
#include <QVector>

namespace data { class Connection; }

// Saving payments and prepayments, without a window. A save is one transaction: it is
// stored whole, or nothing of it is.
namespace documents {

// The refusals of a payment save, in the order they are checked; each comes before
// anything is written.
enum class PaymentRefusal { None, Undistributed, TypeMissing, NoInvoices, NumberRequired };
PaymentRefusal paymentRefusal(const PaymentRecord &payment, const PaymentAllocation &allocation, bool numberAutomatic);
// The refusal of a prepayment save: its type, then its number.
enum class PrepaymentRefusal { None, TypeMissing, NumberRequired };
PrepaymentRefusal prepaymentRefusal(const PrepaymentRecord &prepayment, bool numberAutomatic);

// A document an Apply Document payment can spend: a prepayment or a credit note of the
// tenant with money left.
struct SpendableDocument
{
    qint32 prepaymentId = 0;
    qint32 creditNoteId = 0;
    QString number;
    Currency remaining;
};
// By its number, among the tenant's own documents.
Lookup findApplyDocument(data::Connection &connection, qint32 tenantId, const QString &number, SpendableDocument *document);

// The tenancy's open rents and charges, as the allocation grid lists them.
bool loadOpenDocuments(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<InvoiceAllocation> *rows);

// What went wrong in a save that wrote nothing: the routine whose write failed, for the
// error box, or a refusal found inside the transaction.
struct SaveFailure
{
    enum class Kind { None, Database, DocumentSpent } kind = Kind::None;
    QString location;
};

// The prepayment made from the rest of a payment.
struct RestPrepayment
{
    qint32 paymentTypeId = 0;   // the company's prepayment type
    QString number;             // empty: numbered by the insert
    QString bankCode;           // the bank code box as it stands
};

// Stores a new payment, an allocation row and the marks of every ticked row, the marks of
// the document an Apply Document payment spends, and the prepayment of the rest (the
// payment then lowered by it). An Apply Document payment carries what it applied as its
// amount. On failure the payment keeps no ID and no new number, and nothing is written.
// restNumber receives the number of the prepayment of the rest, when one was made.
bool saveNewPayment(data::Connection &connection, PaymentRecord &payment, PaymentAllocation &allocation,
                    Currency documentRemaining, const RestPrepayment &rest, const QString &user,
                    QString *restNumber, SaveFailure *failure);

// Stores a new or changed prepayment. A change that would leave it below what has been spent
// of it meanwhile is refused (DocumentSpent, naming it) and writes nothing.
bool savePrepayment(data::Connection &connection, PrepaymentRecord &prepayment, const QString &user,
                    SaveFailure *failure);

// The comment of the prepayment made from the rest of a payment, cut to its column.
QString restPrepaymentComment(const QString &paymentNumber);

// Who is told after a save: the tenant screen (6) and a transaction list (8) take 7.
constexpr qint32 RefreshPaymentSaved = 7;
bool paymentRefreshesOpener(int callerCode);

// Box texts of the saving.
inline const QString UndistributedTitle = QStringLiteral("Undistributed Amount Remaining");
QString undistributedText();
QString noInvoicesText();
QString missingPaymentInfo(bool prepayment);
QString numberRequiredTitle(bool prepayment);
QString numberRequiredText(bool prepayment);
QString prepaymentNumberTakenText();
QString prepaymentNumberTooLongText();
QString paymentDuplicateNumberText(bool prepayment);
inline const QString DocumentSpentTitle = QStringLiteral("Document Already Applied");
QString documentSpentText(const QString &number);
QString invalidDocumentText();

}
