#include "program/documents/DocumentRecords.h"

namespace documents {

QString RentNumber(const QString &tenantNumber, const QDate &month)
{
    return tenantNumber.trimmed() + QLatin1Char('-') + month.toString(QStringLiteral("MM"))
        + QString::number(month.year()).right(2);
}

}
