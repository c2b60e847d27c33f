#pragma once

#include "program/documents/PaymentAllocation.h"
#include "program/documents/UnexportedWrite.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace data { class Connection; }

// One stored financial document as the document details screen shows it, read and
// changed without a window.
namespace documents {

enum class DocumentKind { None, Payment, Prepayment, Rent, Charge, CreditNote };

// The document to show: the first key that is not 0, in the order payment, prepayment,
// rent, charge, credit note.
struct DocumentKeys
{
    qint32 paymentId = 0;
    qint32 prepaymentId = 0;
    qint32 rentId = 0;
    qint32 chargeId = 0;
    qint32 creditNoteId = 0;

    DocumentKind kind() const;
    qint32 id() const;
};

// "Payment Details" ... ; a credit note is shown as "Charge Details".
QString documentCaption(DocumentKind kind);

// A line of the "Applied to" list.
struct AppliedLine
{
    QString number;
    QString type;
    QDate date;
    Currency amount;
};

// One allocation of a receipt as it is stored.
struct StoredAllocation
{
    qint32 rentId = 0;
    qint32 chargeId = 0;
    qint32 creditNoteId = 0;
    QString rentNumber;     // as stored, untrimmed
    Currency applied;
};

struct DocumentView
{
    DocumentKind kind = DocumentKind::None;
    qint32 id = 0;
    qint32 tenantId = 0;
    qint32 unitId = 0;
    bool found = false;     // the document's own row was read

    QString numberCaption = QStringLiteral("Payment Number");
    QString dateCaption = QStringLiteral("Payment Date");
    QString typeCaption = QStringLiteral("Payment Type");
    QString number;
    QDate date;
    QString type;
    qint32 typeId = 0;      // the payment or charge type
    std::optional<Currency> amount;
    QString batch;          // empty while not exported
    QString payor;
    QString comment;
    bool printed = false;

    // The tenancy box: two lines of three columns; empty when the tenancy was not found.
    QVector<QStringList> tenantLines;
    QVector<AppliedLine> lines;

    // A payment: spent an earlier document (Apply Document) or brought in money (receipt);
    // a receipt's stored allocations and the documents it may be re-divided over.
    bool applyDocument = false;
    QVector<StoredAllocation> allocations;
    // Rents and charges the receipt paid: applied is this payment's part, outstanding
    // what the document owes apart from this payment.
    QVector<InvoiceAllocation> invoices;
    // What the receipt applies outside the re-division (charges, the money of credit notes
    // and prepayments spent, below zero): it stays as stored.
    Currency fixedApplied;

    // A rent, charge or credit note: the flags of its own row (none when Null).
    std::optional<bool> paid;
    std::optional<Currency> outstand;
    std::optional<bool> applied;
};

// Reads the document and its tenancy. False after a database failure: the view holds what
// was read before it and failLocation names the loader for the error box.
bool loadDocument(data::Connection &connection, const DocumentKeys &keys, DocumentView *view, QString *failLocation);

// Which commands the shown document offers.
struct DocumentCommands
{
    bool edit = false;
    bool remove = false;    // then standing at Edit's place
    bool print = false;
};
DocumentCommands documentCommands(const DocumentView &view);

// An applied amount typed for a document of the re-division. The limit is what the row
// held plus the money left undistributed; above it, the row takes the smaller of the limit
// and what the document owes; above the document's amount it keeps what it held; above
// what the document owes it takes that.
enum class Reallocation { Accepted, OverLimit, OverOriginal, OverOutstanding, Invalid };
Reallocation reallocate(InvoiceAllocation &entry, Currency undistributed, Currency typed);
// The money of a receipt of that amount not applied to any document.
Currency unappliedOf(const DocumentView &view, Currency amount, const QVector<InvoiceAllocation> &invoices);
// What the Outstanding Amount column shows for an entry.
inline Currency owedAfter(const InvoiceAllocation &entry) { return entry.outstanding - entry.applied; }
QString reallocationText(const QString &documentNumber, Reallocation result);

// What an Update writes.
struct DocumentChange
{
    QDate date;
    Currency amount;
    qint32 typeId = 0;
    QString comment;
};

// Writes the changed header and, for a receipt, every re-divided rent allocation by
// document, with each rent's paid mark recomputed from what the database holds; all in one
// transaction. Allocations to charges and entries that name no stored allocation are not
// written. Each re-divided rent, a changed prepayment and a changed rent or charge are read
// again under a lock: a rent that would be paid beyond its amount, a prepayment lowered below
// what has been spent of it since, or a rent or charge lowered below what payments now apply
// to it (that amount in *applied) refuses the whole Update and names the document in *refused.
// A rent's or charge's Paid follows its new amount. On failure nothing is changed and
// failLocation names the step.
bool updateDocument(data::Connection &connection, const DocumentView &view, const DocumentChange &change,
                    const QVector<InvoiceAllocation> &invoices, const QString &user, QString *failLocation,
                    QString *refused = nullptr, Currency *applied = nullptr);

// The screen's Update: updateDocument written as a change of a document not exported yet
// (changeUnexported), so it waits for an export writing the document and is not made once the
// accounting company holds it (`held` says so). Nothing is shown.
UnexportedChange changeDocument(data::Connection &connection, const DocumentLedger &ledger, const DocumentView &view,
                                const DocumentChange &change, const QVector<InvoiceAllocation> &invoices,
                                const QString &user, QString &held, QString *failLocation, QString *refused = nullptr,
                                Currency *applied = nullptr);

// Box texts of the screen.
inline const QString UnusedUnappliedTitle = QStringLiteral("Unused Unapplied Amount");
QString unusedUnappliedText();
QString typeRequiredText(DocumentKind kind);
// A rent, charge or credit note set to 0.00 or less: the charge screen's refusal; empty for
// an amount that may be kept and for payments and prepayments.
QString detailsAmountRefusal(DocumentKind kind, Currency amount);
// A rent or charge lowered below what payments apply to it.
inline const QString AmountBelowAppliedTitle = QStringLiteral("Amount Already Applied");
QString amountBelowAppliedText(DocumentKind kind, const QString &number, Currency applied);
inline const QString DeleteAbortedTitle = QStringLiteral("Delete Aborted");
// Why a payment (or a prepayment) may not have been deleted, after the program's title.
QString deleteAbortedText(const QString &programTitle, bool payment);

}
