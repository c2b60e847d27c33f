#pragma once

#include "platform/types/Currency.h"

#include <QString>
#include <optional>

// The receipt module's documents: the receipt of a payment or of a prepayment, followed by
// the tenant's outstanding invoices when the kind asks for the statement (34, 35). Each
// reads the connection and session the latest Report call handed over, exports before it
// previews and prints when neither is asked, and marks the document printed once it went
// out. An empty source, a missing amount or a balance that cannot be read outputs nothing.
namespace modPrint {

void Print_PaymentReceipt(qint32 paymentId, const QString &path, int kind, bool preview, bool exportIt);
void Print_PrepaymentReceipt(qint32 prepaymentId, const QString &path, int kind, bool preview, bool exportIt);

// What a payment applied to documents in all: 0 when it applied nothing; nothing after a
// reported failure.
std::optional<Currency> Return_AppliedAmount(qint32 paymentId);

// The tenancy's net balance: charges and rents less credit notes and prepayments; nothing
// after a reported failure.
std::optional<Currency> Return_NetBalance(qint32 tenantId, qint32 unitId, const QString &location);

}
