/*
 * Finds the units that could be offered to an applicant by composing a single SELECT and turning
 * each row into a MatchedUnit. matchUnits parses the three criteria lists, builds a half for units
 * that are free, adds a UNION half for occupied units with a move-out when a wanted date is given,
 * and sorts the whole. Both halves take columns, joins and filters from the same helpers, which
 * keeps the union aligned. The SQL text and the bound values grow side by side: placeholders are
 * positional, hence each piece of text must be appended in the same order as its values.
 */
#include "program/applicants/UnitMatching.h"

#include "program/applicants/OfferRecords.h"
#include "program/rules/OfferChecks.h"

#include "common/UnitShown.h"
#include "common/CurrentError.h"
#include "platform/data/Connection.h"
#include "platform/data/IdList.h"

namespace applicants {

namespace {

// The border below which a stored date counts as no date. It is used both on rows read and as a
// bound value, where an availability date below it is treated like NULL.
const QDate FirstRealDate(1900, 1, 1);

// Folds a NULL, an invalid date and a date before 1900 into the null QDate, which lets callers
// test isValid() alone: 1899-12-30 comes back null, 1900-01-01 is kept.
QDate realDate(const data::Field &field)
{
    if (field.isNull())
        return QDate();
    const QDate date = field.toDate();
    return date.isValid() && date >= FirstRealDate ? date : QDate();
}

// The columns both halves give, after the unit and tenancy columns, with the unit's status as
// `status` gives it; the applicant's offer on the unit is its open one, else its latest. A
// property saved without a municipality still offers its units, with a blank municipality that
// sorts first on every backend.
QString commonColumns(const QString &status = QStringLiteral("[Unit].[Status]"))
{
    // UNION pairs columns by position and takes their names from the first half, so both halves
    // must use this one list. Only this first literal goes through arg; the rest is appended
    // unchanged.
    return QStringLiteral("[Unit].[UnitNumber] AS [UnitNumber],%1 AS [UStatus],[Property].[Number] AS [Number],").arg(status)
           + QStringLiteral(
               "[Property].[Name] AS [Name],"
               "COALESCE([Municipality].[Code],'') AS [MunCode],COALESCE([Municipality].[Name],'') AS [MunName],"
               "[UnitType].[Code] AS [UTCode],"
               "[UnitType].[Name] AS [UTName],[Unit].[Property_ID] AS [Property_ID],"
               "[Property].[Municipality_ID] AS [Municipality_ID],[Unit].[UOrder] AS [UOrder],[Unit].[Rent] AS [Rent],"
               "[Unit].[PScale],[Unit].[MScale],[Unit].[Floor],[Unit].[DateAvail],[OffTbl].[ID] AS [OfferID],"
               "[OffTbl].[Status] AS [OffStatus],[OffTbl].[DateAvail] AS [ODate],[OffTbl].[ProMoveIn],"
               "[OffTbl].[OfferRent],[Unit].[UnitType_ID] ");
}

QString commonJoins()
{
    // Holds two placeholders, both for the applicant's ID. The COALESCE picks one offer ID per
    // unit, which keeps a unit with several offers from being listed several times: with offer 5
    // open (status 0) and a later offer 9 closed, 5 is joined; with neither open, 9 is.
    return QStringLiteral(
        "INNER JOIN [Property] ON [Unit].[Property_ID] = [Property].[ID] "
        "LEFT OUTER JOIN [Municipality] ON [Property].[Municipality_ID] = [Municipality].[ID] "
        "INNER JOIN [UnitType] ON [Unit].[UnitType_ID] = [UnitType].[ID] "
        "LEFT OUTER JOIN [Offer] [OffTbl] ON [OffTbl].[ID] = COALESCE("
        "(SELECT MAX([O1].[ID]) FROM [Offer] [O1] WHERE [O1].[Applicant_ID] = ? AND [O1].[Unit_ID] = [Unit].[ID] "
        "AND [O1].[Status] = 0),"
        "(SELECT MAX([O2].[ID]) FROM [Offer] [O2] WHERE [O2].[Applicant_ID] = ? AND [O2].[Unit_ID] = [Unit].[ID])) ");
}

// An empty list adds neither text nor values, which leaves that column unrestricted.
void appendIn(QString *sql, QVariantList *values, const QString &column, const QList<qint32> &ids)
{
    if (ids.isEmpty())
        return;
    *sql += QStringLiteral(" AND (%1 IN %2)").arg(column, data::placeholderList(static_cast<int>(ids.size())));
    *values += data::idValues(ids);
}

struct Lists
{
    QList<qint32> municipalities;
    QList<qint32> properties;
    QList<qint32> unitTypes;
};

// Must be called once for each half of the union, since each half has its own WHERE and needs its
// own copy of the values.
void appendFilters(QString *sql, QVariantList *values, const Lists &lists, qint32 floor)
{
    // The units of an inactive property are neither offered nor let.
    *sql += QStringLiteral(" AND ([Property].[Active] = 1)");
    appendIn(sql, values, QStringLiteral("[Property].[Municipality_ID]"), lists.municipalities);
    appendIn(sql, values, QStringLiteral("[Property].[ID]"), lists.properties);
    appendIn(sql, values, QStringLiteral("[UnitType].[ID]"), lists.unitTypes);
    // Criteria count floors from 1 and the Unit table from 0: a wanted floor of 3 binds 2, and 0
    // adds no condition.
    if (floor > 0) {
        *sql += QStringLiteral(" AND ([Unit].[Floor] = ?)");
        *values << floor - 1;
    }
}

// A blank list is no filter, the same as "0".
std::optional<QList<qint32>> listOf(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QList<qint32>();
    return parseCriteriaList(text);
}

// Reads by the aliases given in commonColumns and at the head of the first half; an alias changed
// there must be changed here too.
MatchedUnit readRow(const data::Recordset &r)
{
    MatchedUnit u;
    u.unitId = r[QStringLiteral("UnitID")].toInt();
    u.tenancyStatus = r[QStringLiteral("TStatus")].toInt();
    u.moveOut = realDate(r[QStringLiteral("TMoveOut")]);
    u.unitNumber = r[QStringLiteral("UnitNumber")].toText();
    u.unitStatus = r[QStringLiteral("UStatus")].toInt();
    u.propertyNumber = r[QStringLiteral("Number")].toText();
    u.propertyName = r[QStringLiteral("Name")].toText();
    u.municipalityCode = r[QStringLiteral("MunCode")].toText();
    u.municipalityName = r[QStringLiteral("MunName")].toText();
    u.unitTypeCode = r[QStringLiteral("UTCode")].toText();
    u.unitTypeName = r[QStringLiteral("UTName")].toText();
    u.propertyId = r[QStringLiteral("Property_ID")].toInt();
    u.municipalityId = r[QStringLiteral("Municipality_ID")].toInt();
    u.unitTypeId = r[QStringLiteral("UnitType_ID")].toInt();
    u.uOrder = r[QStringLiteral("UOrder")].toInt();
    u.rent = r[QStringLiteral("Rent")].toCurrency();
    u.pScale = r[QStringLiteral("PScale")].toCurrency();
    u.mScale = r[QStringLiteral("MScale")].toCurrency();
    u.floor = r[QStringLiteral("Floor")].toInt();
    u.dateAvail = realDate(r[QStringLiteral("DateAvail")]);
    // A NULL offer ID means that the outer join found no offer. The defaults then stay (0 and -1),
    // because reading a NULL status as a number could pass for 0, an open offer.
    if (!r[QStringLiteral("OfferID")].isNull()) {
        u.offerId = r[QStringLiteral("OfferID")].toInt();
        u.offerStatus = r[QStringLiteral("OffStatus")].toInt();
        u.offerDateAvail = realDate(r[QStringLiteral("ODate")]);
        u.proMoveIn = realDate(r[QStringLiteral("ProMoveIn")]);
        u.offerRent = r[QStringLiteral("OfferRent")].toCurrency();
    }
    return u;
}

}

// A move-out on 30 June gives 1 July; an occupied unit without a move-out gives the null date.
QDate MatchedUnit::availableDate() const
{
    switch (unitStatus) {
    case unitOccupied: return moveOut.isValid() ? moveOut.addDays(1) : QDate();
    case unitUnavailable: return dateAvail;
    case unitOffered: return offerDateAvail;
    default: return QDate();
    }
}

MatchOutcome matchUnits(data::Connection &connection, const WaitListCriteria &criteria, bool codes,
                        QVector<MatchedUnit> *units)
{
    // Emptied before the first possible return, so a refused or failed search leaves no rows of an
    // earlier one.
    units->clear();
    const auto municipalities = listOf(criteria.municipalities);
    const auto properties = listOf(criteria.properties);
    const auto unitTypes = listOf(criteria.unitTypes);
    if (!municipalities || !properties || !unitTypes)
        return MatchOutcome::ListRefused;
    const Lists lists{*municipalities, *properties, *unitTypes};
    // A null date here drops both the date comparison in the first half and the entire second
    // half.
    const QDate wanted = criteria.moveIn.isValid() && criteria.moveIn >= FirstRealDate ? criteria.moveIn : QDate();

    const QDate today = criteria.today.isValid() ? criteria.today : QDate::currentDate();

    // An occupied unit a tenancy left and no tenancy holds from today on, as one a move entered
    // ahead left once its move-in has come, is free: it is listed as vacant.
    QVariantList values{criteria.applicantId, criteria.applicantId};
    const unitshown::HoldCondition free = unitshown::unitFreeOn(QStringLiteral("[Unit].[Status] IN (0,2,4)"), today);
    // The constant 0 and NULL stand where the second half reads the tenancy's status and move-out.
    // The CASE turns status 1 into 0, which is how an occupied unit that nobody holds any more
    // shows as vacant.
    QString sql = QStringLiteral("SELECT [Unit].[ID] AS [UnitID],0 AS [TStatus],NULL AS [TMoveOut],")
                  + commonColumns(QStringLiteral("CASE WHEN [Unit].[Status] = 1 THEN 0 ELSE [Unit].[Status] END"))
                  + QStringLiteral("FROM [Unit] ") + commonJoins() + QStringLiteral("WHERE ") + free.sql
                  + QStringLiteral(" AND ([Unit].[DateAvail] IS NULL OR [Unit].[DateAvail] < ?");
    // Follows the two applicant IDs already in the list, because the joins stand before WHERE in
    // the text.
    values += free.values;
    values << FirstRealDate;
    if (wanted.isValid()) {
        sql += QStringLiteral(" OR [Unit].[DateAvail] <= ?");
        // With 1 March wanted, a unit available on 15 February is listed and one available on 15
        // March is not.
        values << wanted;
    }
    sql += QLatin1Char(')');
    appendFilters(&sql, &values, lists, criteria.floor);

    // Without a wanted date no occupied unit qualifies. A unit comes free on the day after the
    // move-out of its current tenancy, or of the tenancy a move entered ahead left holding it
    // until the move-in, when no other tenancy holds it.
    if (wanted.isValid()) {
        sql += QStringLiteral(" UNION SELECT [TenantUnit].[Unit_ID] AS [UnitID],[TenantUnit].[Status] AS [TStatus],"
                              "[TenantUnit].[MoveOut] AS [TMoveOut],")
               + commonColumns() + QStringLiteral("FROM [TenantUnit] INNER JOIN [Unit] ON [TenantUnit].[Unit_ID] = [Unit].[ID] ")
               + commonJoins() + QStringLiteral("WHERE (([TenantUnit].[Status] = 0) OR ([TenantUnit].[Status] = 1 AND ");
        // The joins are repeated in this half, so their two placeholders need the applicant's ID
        // again, ahead of the values of the tenancy conditions.
        values << criteria.applicantId << criteria.applicantId;
        const unitshown::HoldCondition leaving = unitshown::holdsUnitFrom(QStringLiteral("[TenantUnit]"), today);
        const unitshown::HoldCondition other =
            unitshown::unitHeldFrom(QStringLiteral("[TenantUnit].[Unit_ID]"), QStringLiteral("[TenantUnit].[Tenant_ID]"), today);
        sql += leaving.sql + QStringLiteral(" AND NOT ") + other.sql;
        values += leaving.values + other.values;
        // Closes the OR group opened above. The unit status and move-out tests therefore apply to
        // both kinds of tenancy, not just to the second.
        sql += QStringLiteral(")) AND ([Unit].[Status] = 1) "
                              "AND ([TenantUnit].[MoveOut] IS NOT NULL) AND ([TenantUnit].[MoveOut] >= ?) "
                              "AND ([TenantUnit].[MoveOut] <= ?)");
        values << FirstRealDate << wanted;
        appendFilters(&sql, &values, lists, criteria.floor);
    }
    // Sorted outside the union: a server takes no expression in a union's own ORDER BY.
    const QString municipality = codes ? QStringLiteral("[MunCode]") : QStringLiteral("[MunName]");
    // The binary key after the case-blind one gives names that differ only in case a fixed order.
    // The arg call belongs to the last literal alone and does not touch the text in sql.
    sql = QStringLiteral("SELECT * FROM (") + sql
        + QStringLiteral(") [Matched] ORDER BY %1 COLLATE NOCASE, %1 COLLATE BINARY, "
                         "[Name] COLLATE NOCASE, [Name] COLLATE BINARY, [UOrder];").arg(municipality);

    bool ok = false;
    data::Recordset rows = connection.query(sql, values, &ok);
    // Checked before the rows are read, so that a failed query is not reported as NoUnits.
    if (!ok)
        return MatchOutcome::Failed;
    units->reserve(rows.recordCount());
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        units->append(readRow(rows));
    return units->isEmpty() ? MatchOutcome::NoUnits : MatchOutcome::Listed;
}

}
