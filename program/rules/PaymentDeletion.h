#pragma once

#include <QString>

namespace data { class Connection; }

enum class DetailDeletion {
    Deleted,        // every allocated document unmarked, every allocation deleted
    NoAllocations,  // nothing to undo; the payment keeps nothing paid
    Refused,        // an allocated document is exported or cannot be read: nothing changed
    Failed,         // a database failure, reported: nothing changed
};

enum class RefusalBox { Shown, Quiet };

// Undoes a payment's allocations, all or nothing, in one transaction (joining the caller's,
// so that the caller deletes the payment itself in the same one). An ID of 0 reads nothing.
// A refusal names the document in a message box and a failure is reported, unless the caller
// reports both (Quiet: the connection's errors keep a failure).
DetailDeletion deletePaymentDetails(data::Connection &connection, qint32 paymentId,
                                    RefusalBox box = RefusalBox::Shown);

// True only when allocations were deleted; callers delete the payment only then.
bool Delete_PaymentDetails(data::Connection &connection, qint32 paymentId);
