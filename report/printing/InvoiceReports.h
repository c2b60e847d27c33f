#pragma once

#include <QDate>
#include <QString>

// The invoice module's documents: rent invoices (one rent, or every rent of a rent date),
// charge invoices and credit notes. Each reads the connection and session the latest Report
// call handed over, exports before it previews and prints when neither is asked. An empty
// source or a missing amount outputs nothing; a single document is marked printed once it
// went out (a preview as soon as its window opens); the batch marks nothing.
namespace modPrint {

void Print_RentInvoice(qint32 rentId, const QString &path, bool preview, bool exportIt);
void Print_RentInvoiceBatch(const QDate &rentDate, const QString &path, bool preview, bool exportIt);
void Print_ChargeInvoice(qint32 chargeId, const QString &path, bool preview, bool exportIt);
void Print_CreditNote(qint32 creditNoteId, const QString &path, bool preview, bool exportIt);

}
