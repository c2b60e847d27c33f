#pragma once

#include "program/documents/UnexportedWrite.h"

#include <QString>

namespace data { class Connection; }

// Deleting a tenancy's documents. Each routine checks everything the deletion depends on
// first and then writes as an UnexportedWrite: in one transaction, the locking one the saves
// take, so a refusal or a failure leaves every row as it was and no save at another workstation
// comes in between; and with the accounting company held first, as the export holds it, so no
// export stands between its read of the document and its write there. A document the
// accounting company holds is not deleted but marked exported with the batch that holds it (or,
// holding other values there, left as it is), and the result says so.
// A refusal gives no box of its own: the caller names the possible causes. A database
// failure is reported under "<screen>.Delete_Rent" and so on.
namespace documents {

// What became of a deletion.
struct Deletion
{
    bool deleted = false;
    // Not deleted because the accounting company holds the document: the box that says where.
    QString held;

    explicit operator bool() const { return deleted; }
};

// Refused when the document is exported (read now, not as loaded) or an allocation pays it.
Deletion deleteRent(data::Connection &connection, const DocumentLedger &ledger, qint32 rentId, const QString &screen);
Deletion deleteCharge(data::Connection &connection, const DocumentLedger &ledger, qint32 chargeId, const QString &screen);
// Refused when it is exported or a payment spent any of it.
Deletion deleteCreditNote(data::Connection &connection, const DocumentLedger &ledger, qint32 creditNoteId,
                          const QString &screen);

// The tenant's unexported payment: its allocations are undone (refused when one pays an
// exported document, or when it has none), the prepayment or credit note it spent is
// re-opened (refused when that one is exported or not the tenant's), then it goes.
Deletion deletePayment(data::Connection &connection, const DocumentLedger &ledger, qint32 tenantId, qint32 paymentId,
                       const QString &screen);

// The tenant's prepayment while it is not exported, not complete and no payment spent any
// of it.
Deletion deletePrepayment(data::Connection &connection, const DocumentLedger &ledger, qint32 tenantId,
                          qint32 prepaymentId, const QString &screen);

}
