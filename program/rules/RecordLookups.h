#pragma once

#include "platform/types/Currency.h"

#include <QString>
#include <QVector>

namespace data { class Connection; }

// One value of one row. No matching row gives the empty text or 0; the first row decides
// when several match. A failure, or a Null in the column read, is reported under
// "modGeneral.<routine>" and gives the same empty result. Texts marked trimmed are
// trimmed before the lookup; the others are compared as given.
QString Return_PropertyNumber(data::Connection &connection, qint32 propertyId);
QString Return_PropertyName(data::Connection &connection, qint32 propertyId);
qint32 Return_PropertyID(data::Connection &connection, const QString &propertyNumber);          // trimmed
QString Return_UnitNumber(data::Connection &connection, qint32 unitId);
qint32 Return_UnitID(data::Connection &connection, const QString &unitNumber, qint32 propertyId); // trimmed
Currency Return_UnitRent(data::Connection &connection, qint32 unitId);
qint32 Return_TenantID(data::Connection &connection, const QString &tenantNumber);
QString Return_RentDetGLAcct(data::Connection &connection, const QString &chargeTypeName);
qint32 Return_AddressID(data::Connection &connection, qint32 propertyId);

// True when a property has this number; blank gives false without a query.
bool Valid_Property(data::Connection &connection, const QString &propertyNumber);

// The Printed flag of a document; false when there is no such row. The table must be one
// of "Rents", "Charges", "CreditNotes", "Payments", "Prepayments"; any other is refused.
bool Check_Printed(data::Connection &connection, qint32 documentId, const QString &table);

// What is still owed on a charge, in cents; 0 when the procedure gives no row.
Currency Return_AmountRemaining(data::Connection &connection, qint32 chargeId, Currency chargeAmount);

// Charge type and the kind of revenue account it posts to: 0 rent, 1 maintenance, 2 bad
// debt, 3 miscellaneous, 4 and 5 the optional accounts; -1 none.
struct RevAccount
{
    qint32 chargeTypeId = 0;
    qint32 revenueClass = -1;
};
extern QVector<RevAccount> g_arrRevAccounts;

// Fills g_arrRevAccounts; an empty result leaves it as it was.
void ChargeRevenueAccounts(data::Connection &connection);
// The document column a revenue class names ("AccRent" ... "AccOther2"); empty outside 0-5.
QString revenueAccountColumn(qint32 revenueClass);
