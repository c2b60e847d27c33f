#pragma once

#include "common/Messengers.h"
#include "platform/types/Currency.h"

#include <QString>
#include <QVector>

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

// The four totals of one tenancy, each read as below.
Totals tenancyTotals(data::Connection &connection, qint32 tenantId, qint32 unitId, const QString &locationPrefix,
                     const MessengerStyle &style = Messengers::program());

// What the tenant still owes on one of its tenancies other than the one shown.
struct OwedElsewhere
{
    QString property;   // the property's name
    QString unit;       // the unit's number
    Currency amount;
};
// Every other tenancy of the tenant whose balance is above 0.00, so that a move never hides a
// debt. Empty when the tenancies cannot be listed (reported under "<locationPrefix>.Calc_Balance").
std::optional<QVector<OwedElsewhere>> owedElsewhere(data::Connection &connection, qint32 tenantId, qint32 shownUnitId,
                                                    const QString &locationPrefix,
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
