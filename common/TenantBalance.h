#pragma once

#include "common/Messengers.h"
#include "platform/types/Currency.h"

#include <QString>

#include <optional>

namespace data { class Connection; }

// The account of one tenancy in four totals, as the tenant screen and the receipts show it.
namespace tenantbalance {

struct Totals
{
    Currency rents;        // what its rents still owe
    Currency charges;      // what its charges still owe
    Currency credits;      // what its credit notes still have to spend
    Currency prepayments;  // what its prepayments still have to spend

    // What the tenancy owes: rents and charges less credit notes and prepayments; empty
    // when the sum leaves the currency range.
    std::optional<Currency> balance() const;
};

// Each total is the "Balance" of the first row its procedure gives for (tenant, unit): 0
// without a row, and 0 after a failure (a Null included), reported under
// "<locationPrefix>.Return_RentBalance" and so on.
Currency Return_RentBalance(data::Connection &connection, qint32 tenantId, qint32 unitId,
                            const QString &locationPrefix, const MessengerStyle &style = Messengers::program());
Currency Return_ChargeBalance(data::Connection &connection, qint32 tenantId, qint32 unitId,
                              const QString &locationPrefix, const MessengerStyle &style = Messengers::program());
Currency Return_CreditBalance(data::Connection &connection, qint32 tenantId, qint32 unitId,
                              const QString &locationPrefix, const MessengerStyle &style = Messengers::program());
Currency Return_PrepaymentBalance(data::Connection &connection, qint32 tenantId, qint32 unitId,
                                  const QString &locationPrefix, const MessengerStyle &style = Messengers::program());

}
