#pragma once

#include <QString>
#include <array>

namespace data { class Recordset; }

// The rent reports the report selector runs. Each reads the connection and session the
// latest Report call handed over (modReport), builds its dataset and previews, prints or
// exports it: export goes before preview, neither means print. Each reports its own
// empty result and errors.
namespace modPrint {

// Rents of one month (yyyymm), one property or all (0), in the order chosen.
void Print_RentReport(const QString &path, qint32 propertyId, qint32 monthKey, qint16 order,
                      bool preview, bool exportIt);
// Rent payments of one month, of one payment type.
void Print_RentPayReport(const QString &path, qint16 paymentTypeId, qint32 propertyId, qint32 monthKey,
                         qint16 order, bool preview, bool exportIt);
// The rent roll of a year given as the selector shows it.
void Print_RentRollReport(const QString &path, qint32 propertyId, const QString &year, qint16 order,
                          bool preview, bool exportIt);
// The pre-rent roll of one tenant or all (0), with up to eight unit optional fields (blank: none).
void Print_PreRentRollReport(const QString &path, qint32 tenantId, const std::array<QString, 8> &optionalFields,
                             bool preview, bool exportIt);
// Pre-authorised payments and post-dated cheques of a month (1-12) of a year given as text.
void Print_PreRentPAPPDCReport(const QString &path, qint16 month, const QString &year, bool preview,
                               bool exportIt);
// Rent details per tenant of one property (its ID; 0 all): all tenants (0) or a range (1); one
// tenant per page (0) or several (1).
void Print_RentDetail(const QString &path, qint16 tenantOption, qint16 reportOption, qint32 propertyId,
                      const QString &fromTenant, const QString &toTenant, bool preview, bool exportIt);
// The rents a rent run proposes for a month, from the rent-run screen's rows (sorted here by
// the order: 1 last name, 2 amount, 3 unit number, else tenant number). The rows are
// released once the report has them, also when they hold none; after a failure they stay.
void Print_RentReportRS(const QString &path, qint32 propertyId, qint32 monthKey, qint16 order,
                        data::Recordset &rows, bool preview, bool exportIt);

}
