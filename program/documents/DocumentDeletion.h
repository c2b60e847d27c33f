#pragma once

#include <QString>

namespace data { class Connection; }

// Deleting a tenancy's documents. Each routine checks everything the deletion depends on
// first and then writes in one transaction, the locking one the saves take, so a refusal or a
// failure leaves every row as it was and no save at another workstation comes in between.
// True only when the document is gone (or, for the payment, re-opened what it spent).
// A refusal gives no box of its own: the caller names the possible causes. A database
// failure is reported under "<screen>.Delete_Rent" and so on.
namespace documents {

// Refused when the document is exported (read now, not as loaded) or an allocation pays it.
bool deleteRent(data::Connection &connection, qint32 rentId, const QString &screen);
bool deleteCharge(data::Connection &connection, qint32 chargeId, const QString &screen);
// Refused when it is exported or a payment spent any of it.
bool deleteCreditNote(data::Connection &connection, qint32 creditNoteId, const QString &screen);

// The tenant's unexported payment: its allocations are undone (refused when one pays an
// exported document, or when it has none), the prepayment or credit note it spent is
// re-opened (refused when that one is exported or not the tenant's), then it goes.
bool deletePayment(data::Connection &connection, qint32 tenantId, qint32 paymentId, const QString &screen);

// The tenant's prepayment while it is not exported, not complete and no payment spent any
// of it.
bool deletePrepayment(data::Connection &connection, qint32 tenantId, qint32 prepaymentId, const QString &screen);

}
