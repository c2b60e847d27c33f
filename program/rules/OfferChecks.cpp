/*
 * Answers whether a property or unit may be offered to an applicant by building one SQL query and
 * asking whether it returns a row. Both checks first refuse a blank number, then parse the
 * criteria lists, then add conditions through appendIn and appendFloor, and finish in anyRow. SQL
 * text and values grow side by side: the placeholders are positional, so each condition and its
 * values must be added in the same order.
 */
#include "program/rules/OfferChecks.h"

#include "common/UnitShown.h"
#include "common/CurrentError.h"
#include "platform/data/Connection.h"
#include "common/Messengers.h"
#include "common/CurrentError.h"

#include <QStringList>
#include <QVariantList>

namespace {

// Availability and move-out dates before this day count as not set, which covers empty dates
// stored as a day in 1899.
const QDate FirstRealDate(1900, 1, 1);
// The base date a move-in that was never set compares as.
const QDate BaseDate(1899, 12, 30);

// " AND (<column> IN (?,?,...))", one placeholder per ID; nothing for no filter.
void appendIn(QString *sql, QVariantList *parameters, const QString &column, const QList<qint32> &ids)
{
    if (ids.isEmpty())
        return;
    // The IDs 3 and 7 for [UnitType].[ID] add " AND ([UnitType].[ID] IN (?,?))" to the text, and 3
    // and 7 to the values.
    QStringList marks;
    for (qint32 id : ids) {
        marks << QStringLiteral("?");
        parameters->append(id);
    }
    *sql += QStringLiteral(" AND (%1 IN (%2))").arg(column, marks.join(QLatin1Char(',')));
}

void appendFloor(QString *sql, QVariantList *parameters, qint32 floor)
{
    // Zero and negative criteria add no condition. Criterion 1 asks for floor 0, criterion 3 for
    // floor 2.
    if (floor <= 0)
        return;
    *sql += QStringLiteral(" AND ([Unit].[Floor] = ?)");
    parameters->append(floor - 1);
}

// Returns false so that a caller can report and leave in one statement.
bool refuseList(const QString &list, const QString &location)
{
    ErrorMessenger(ErrorNumbers::TypeMismatch, QStringLiteral("Type mismatch: \"%1\" is not a list of IDs.").arg(list),
                   location);
    return false;
}

bool anyRow(data::Connection &connection, const QString &sql, const QVariantList &parameters,
            const QString &location)
{
    bool ok = false;
    const data::Recordset rows = connection.query(sql, parameters, &ok);
    // False can mean a failed query or no match; only the failure is reported.
    if (!ok) {
        ErrorADO(connection, location);
        return false;
    }
    return !rows.isEmpty();
}

}

std::optional<QList<qint32>> parseCriteriaList(const QString &list)
{
    const QString trimmed = list.trimmed();
    // Only a lone "0" lifts the filter. In "0,5" the zero is an ordinary ID, and the result is 0
    // and 5.
    if (trimmed == QLatin1String("0"))
        return QList<qint32>();
    QList<qint32> ids;
    // "3, ,7" gives 3 and 7, while "3,x" refuses the list as a whole instead of filtering by the
    // part that could be read.
    for (const QString &entry : trimmed.split(QLatin1Char(','))) {
        const QString item = entry.trimmed();
        if (item.isEmpty())
            continue;
        bool ok = false;
        const qint32 id = item.toInt(&ok);
        if (!ok)
            return std::nullopt;
        ids << id;
    }
    // An empty result would mean "no filter", so a list such as "" or "," must be refused here or
    // it would match everything.
    if (ids.isEmpty())
        return std::nullopt;
    return ids;
}

bool Valid_OfferProperty(data::Connection &connection, const QString &propertyNumber, const QDate &moveIn,
                         const QString &propertyList, const QString &municipalityList, const QString &unitTypeList,
                         qint32 floor, const QDate &today)
{
    const QString location = QStringLiteral("modGeneral.Valid_OfferProperty");
    if (propertyNumber.trimmed().isEmpty())
        return false;
    const auto properties = parseCriteriaList(propertyList);
    if (!properties)
        return refuseList(propertyList, location);
    const auto municipalities = parseCriteriaList(municipalityList);
    if (!municipalities)
        return refuseList(municipalityList, location);
    const auto unitTypes = parseCriteriaList(unitTypeList);
    if (!unitTypes)
        return refuseList(unitTypeList, location);

    // With no move-in the date lies before 1900, so only units with an unset availability date
    // pass. With a move-in of May 1, a unit available on May 1 passes and one available on May 2
    // does not.
    const QDate date = moveIn.isValid() ? moveIn : BaseDate;
    // The condition brings its own SQL and values; both must be used, the values at the place
    // where the text is inserted.
    const unitshown::HoldCondition free = unitshown::unitFreeOn(QStringLiteral("[Unit].[Status] IN (0, 2, 4)"), today);
    QString sql = QStringLiteral(
        "SELECT DISTINCT [Property].[ID] FROM [Unit] "
        "INNER JOIN [UnitType] ON [Unit].[UnitType_ID] = [UnitType].[ID] "
        "INNER JOIN [Property] ON [Unit].[Property_ID] = [Property].[ID] "
        "WHERE ([Property].[Number] = ?) AND ")
        + free.sql
        + QStringLiteral(" AND ([Unit].[DateAvail] IS NULL OR [Unit].[DateAvail] < ? OR [Unit].[DateAvail] <= ?) "
                         "AND ([Property].[Active] = 1)");
    // The order follows the text: property number, values of the free condition, the two dates,
    // then the filters.
    QVariantList parameters = QVariantList{propertyNumber} + free.values;
    parameters << FirstRealDate << date;
    appendIn(&sql, &parameters, QStringLiteral("[Property].[Municipality_ID]"), *municipalities);
    appendIn(&sql, &parameters, QStringLiteral("[Property].[ID]"), *properties);
    appendIn(&sql, &parameters, QStringLiteral("[UnitType].[ID]"), *unitTypes);
    appendFloor(&sql, &parameters, floor);
    return anyRow(connection, sql + QStringLiteral(";"), parameters, location);
}

bool Valid_OfferUnit(data::Connection &connection, const QString &unitNumber, qint32 applicantId,
                     const QDate &moveIn, qint32 propertyId, const QString &unitTypeList, qint32 floor,
                     const QDate &today)
{
    Q_UNUSED(applicantId)
    const QString location = QStringLiteral("modGeneral.Valid_OfferUnit");
    if (unitNumber.trimmed().isEmpty())
        return false;
    const auto unitTypes = parseCriteriaList(unitTypeList);
    if (!unitTypes)
        return refuseList(unitTypeList, location);

    const bool hasMoveIn = moveIn.isValid();
    QVariantList parameters{unitNumber, propertyId};
    QString sql = QStringLiteral("SELECT [Unit].[ID] FROM [Unit] "
                                 "INNER JOIN [UnitType] ON [Unit].[UnitType_ID] = [UnitType].[ID] "
                                 "WHERE ([Unit].[UnitNumber] = ?) AND ([Unit].[Property_ID] = ?)");
    // Status 2 is accepted only with a move-in, because only then does the availability date below
    // decide whether the unit is ready in time.
    const unitshown::HoldCondition free = unitshown::unitFreeOn(
        hasMoveIn ? QStringLiteral("[Unit].[Status] IN (0, 2, 4)") : QStringLiteral("[Unit].[Status] IN (0, 4)"), today);
    sql += QStringLiteral(" AND ") + free.sql;
    parameters += free.values;
    if (hasMoveIn) {
        sql += QStringLiteral(" AND ([Unit].[DateAvail] IS NULL OR [Unit].[DateAvail] < ? OR [Unit].[DateAvail] <= ?)");
        parameters << FirstRealDate << moveIn;
    }
    // These filters belong to the first SELECT and must be added before the UNION; the second
    // SELECT needs its own copies, with their values added again.
    appendIn(&sql, &parameters, QStringLiteral("[UnitType].[ID]"), *unitTypes);
    appendFloor(&sql, &parameters, floor);

    // The units whose current tenant has a set move-out by the move-in.
    sql += QStringLiteral(" UNION SELECT [Unit].[ID] FROM [Unit] "
                          "INNER JOIN [UnitType] ON [Unit].[UnitType_ID] = [UnitType].[ID] "
                          "INNER JOIN [TenantUnit] ON [Unit].[ID] = [TenantUnit].[Unit_ID] "
                          "WHERE ([Unit].[UnitNumber] = ?) AND ([TenantUnit].[Status] = 0) "
                          "AND ([Unit].[Property_ID] = ?) "
                          "AND ([TenantUnit].[MoveOut] IS NOT NULL) AND ([TenantUnit].[MoveOut] >= ?)");
    // The lower bound keeps out a move-out stored as an empty 1899 date, which is not Null but is
    // not a set date either.
    parameters << unitNumber << propertyId << FirstRealDate;
    // For a move-in of June 1, a move-out of May 31 or June 1 passes and June 2 does not. Without
    // a move-in, a set move-out is enough and the unit's own status is not tested.
    if (hasMoveIn) {
        sql += QStringLiteral(" AND ([Unit].[Status] = 1) AND ([TenantUnit].[MoveOut] <= ?)");
        parameters << moveIn;
    }
    appendIn(&sql, &parameters, QStringLiteral("[UnitType].[ID]"), *unitTypes);
    appendFloor(&sql, &parameters, floor);
    return anyRow(connection, sql + QStringLiteral(";"), parameters, location);
}
