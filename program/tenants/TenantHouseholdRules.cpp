/*
 * Builds wording for the tenant screen from its arguments alone, keeping no state; the move-out
 * date follows the default QLocale while the words around it stay English.
 */
#include "program/tenants/TenantHouseholdRules.h"

#include <QLocale>

namespace tenants {

QString moveOutQuestion(const QString &memberName, const QString &unitNumber, const QString &propertyName,
                        const QDate &moveOut)
{
    return QStringLiteral("Are you sure that ") + memberName + QStringLiteral(" will move or has moved out\r\nof ")
           + unitNumber + QStringLiteral(" - ") + propertyName + QStringLiteral(" on ")
           + QLocale().toString(moveOut, QLocale::LongFormat) + QLatin1Char('.');
}

QString occupantsCaption(const QStringList &occupants)
{
    return QStringLiteral("Occupants (%1)").arg(occupants.size());
}

}
