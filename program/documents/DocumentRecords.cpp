#include "program/documents/DocumentRecords.h"

namespace documents {

QString RentNumber(const QString &tenantNumber, const QDate &month, int place)
{
    // The month's two digits by hand: a date's own formatting goes through the locale, and a
    // run numbers thousands of rents.
    QString number = tenantNumber.trimmed() + QLatin1Char('-');
    if (month.isValid()) {
        number += QLatin1Char(char('0' + month.month() / 10));
        number += QLatin1Char(char('0' + month.month() % 10));
    }
    number += QString::number(month.year()).right(2);
    return place > 1 ? number + QLatin1Char('-') + QString::number(place) : number;
}

}
