#pragma once

#include <QString>
#include <array>
#include <functional>

namespace accounting { class xapiSession; }
namespace data { class Connection; class Recordset; }

// The company's export defaults for new accounting customers (the T_ columns of the company
// defaults row). Null text reads as empty text.
struct CustomerDefaults
{
    QString groupCode;
    QString accountSet;
    QString termsCode;
    QString taxGroup;
    qint32 custType = 0;
    std::array<QString, 5> taxClasses;  // T_TaxClass1 to T_TaxClass5

    static CustomerDefaults fromDefaults(const data::Recordset &defaults);
};

// A phone number as a ledger that keeps bare digits wants it: without "-", " ", "(", ")" and
// a small "x". Empty text when the ledger keeps phone numbers formatted (phoneFormat false).
QString Unformat_Phone(const QString &phone, bool phoneFormat);

// Receives the export's progress texts for the main window's status bar.
using StatusText = std::function<void(const QString &)>;

// Creates the tenant as an accounting customer whose number is the tenant number, from the
// tenant's row ("sprExportTenant") and the company defaults. True only when the customer was
// inserted; the caller then marks the tenant exported (Mark_TenantExported). False with no
// box and no accounting call for an ID without a row; false with a box naming the number
// when that customer exists already; every other failure is reported and gives false. The
// ledger's insert is one step, so a failure leaves no customer behind.
bool Export_ACCPACCustomer(qint32 tenantId, data::Connection &connection, accounting::xapiSession *session,
                           const CustomerDefaults &defaults, const StatusText &status = {});

// Sets the tenant's Exported flag; false (reported) when no row changed.
bool Mark_TenantExported(qint32 tenantId, data::Connection &connection);
