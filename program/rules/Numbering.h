#pragma once

#include <QString>

namespace data { class Connection; }

// Whether a kind of document is numbered automatically: only a flag of exactly 1 is; any
// other value, Null or a missing numbering row means the user types the number. A failure
// is reported under the routine's location and gives false.
bool Check_ChargeAutoNumber(data::Connection &connection);
bool Check_PaymentAutoNumber(data::Connection &connection);
bool Check_CreditAutoNumber(data::Connection &connection);
bool Check_PrePayAutoNumber(data::Connection &connection);
bool Check_TenantAutoNumber(data::Connection &connection);

// The tenant prefix, trimmed, followed by the number with at least four digits ("T0042").
QString formatTenantNumber(const QString &prefix, qint32 number);

// Hands out the next automatic tenant number; the procedure advances the counter under a
// row lock, so two workstations never get the same number. Empty text after a reported failure.
QString Get_NextTenantNumber(data::Connection &connection);

// True when a tenant has this number (trimmed), or when the number is empty or blank,
// which callers refuse as well. A failure is reported and gives false.
bool Valid_TenantNumber(data::Connection &connection, const QString &tenantNumber);
