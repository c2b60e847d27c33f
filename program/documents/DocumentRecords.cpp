#include "program/documents/DocumentRecords.h"

namespace documents {

QString RentNumber(const QString &tenantNumber, const QDate &month, int place)
{
    const QString number = tenantNumber.trimmed() + QLatin1Char('-') + month.toString(QStringLiteral("MM"))
        + QString::number(month.year()).right(2);
    return place > 1 ? number + QLatin1Char('-') + QString::number(place) : number;
}

}
