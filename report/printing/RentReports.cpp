#include "report/printing/RentReports.h"

// The reports themselves arrive with the rent reports; until then the selector's calls print nothing.
namespace modPrint {

void Print_RentReport(const QString &, qint32, qint32, qint16, bool, bool) {}
void Print_RentPayReport(const QString &, qint16, qint32, qint32, qint16, bool, bool) {}
void Print_RentRollReport(const QString &, qint32, const QString &, qint16, bool, bool) {}
void Print_PreRentRollReport(const QString &, qint32, const std::array<QString, 8> &, bool, bool) {}
void Print_PreRentPAPPDCReport(const QString &, qint16, const QString &, bool, bool) {}
void Print_RentDetail(const QString &, qint16, qint16, const QString &, const QString &, const QString &, bool,
                      bool) {}

}
