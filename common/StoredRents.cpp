/*
 * Builds rent numbers and reads back which of them a month has already used. StoredMonth::read
 * searches by the very ending that rentNumber writes, so the two must change together.
 * monthDivided works on the tenancies' facts alone, without the database.
 */
#include "common/StoredRents.h"

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

namespace tenancyrent {

QString rentNumber(const QString &tenantNumber, const QDate &month, int place)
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

bool monthDivided(const QHash<quint64, Facts> &tenancies, qint32 tenantId, int year, int month)
{
    int holding = 0;
    // placeInMonth gives 0 to a tenancy that holds no day of the month, so only those holding one
    // are counted.
    for (auto it = tenancies.constBegin(); it != tenancies.constEnd(); ++it)
        if (tenantOfKey(it.key()) == tenantId && placeInMonth(tenancies, tenantId, unitOfKey(it.key()), year, month) > 0)
            ++holding;
    return holding > 1;
}

bool StoredMonth::read(data::Connection &connection, const QDate &month)
{
    numbers.clear();
    wholeMonth.clear();
    bool ok = false;
    // Without a tenant number this is the bare ending, "-0324" for March 2024; the second pattern
    // below finds the numbers with a place after it, such as "-0324-2".
    const QString suffix = rentNumber(QString(), month);
    data::Recordset rows = connection.query(
        QStringLiteral("SELECT [RentNum], [Tenant_ID], [OwnDays] FROM [Rents] WHERE [RentNum] LIKE ? OR [RentNum] LIKE ?;"),
        {QString(QStringLiteral("%") + suffix), QString(QStringLiteral("%") + suffix + QStringLiteral("-%"))}, &ok);
    if (!ok)
        return false;
    const int number = rows.indexOf(QStringLiteral("RentNum")), tenant = rows.indexOf(QStringLiteral("Tenant_ID"));
    const int ownDays = rows.indexOf(QStringLiteral("OwnDays"));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const QString used = rows.field(number).toText().trimmed();
        numbers.insert(used);
        // A number ending in "-0324-2" fails this test, so it never stands for the whole month;
        // nor does an own-number rent flagged OwnDays.
        if (used.endsWith(suffix) && !rows.field(ownDays).toFlag())
            wholeMonth.insert(rows.field(tenant).toInt());
    }
    return true;
}

}
