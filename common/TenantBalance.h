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

// The tenant's account over every tenancy it has had: each tenancy's four totals as below,
// added up, so what a tenant who moved still owes on the unit it left stays in its balance.
// Empty when the tenancies cannot be listed (reported under "<locationPrefix>.Calc_Balance")
// or a sum leaves the currency range.
std::optional<Totals> tenantTotals(data::Connection &connection, qint32 tenantId, const QString &locationPrefix,
                                   const MessengerStyle &style = Messengers::program());

// Each total is the "Balance" of the first row its procedure gives for (tenant, unit): 0
// without a row, and 0 after a failure (a Null included), reported under
// "<locationPrefix>.Return_RentBalance" and so on; *ok, when given, tells the two apart.
Currency Return_RentBalance(data::Connection &connection, qint32 tenantId, qint32 unitId,
                            const QString &locationPrefix, const MessengerStyle &style = Messengers::program(), bool *ok = nullptr);
Currency Return_ChargeBalance(data::Connection &connection, qint32 tenantId, qint32 unitId,
                              const QString &locationPrefix, const MessengerStyle &style = Messengers::program(), bool *ok = nullptr);
Currency Return_CreditBalance(data::Connection &connection, qint32 tenantId, qint32 unitId,
                              const QString &locationPrefix, const MessengerStyle &style = Messengers::program(), bool *ok = nullptr);
Currency Return_PrepaymentBalance(data::Connection &connection, qint32 tenantId, qint32 unitId,
                                  const QString &locationPrefix, const MessengerStyle &style = Messengers::program(), bool *ok = nullptr);

}
