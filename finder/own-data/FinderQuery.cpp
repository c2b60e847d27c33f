/*
 * Turns a finder kind, the caller's fixed values and one search into a Statement: text fragments
 * with their bound values held apart. buildStatement picks a builder per kind; a builder fills in
 * select list, tables, conditions and order, and where the kind can be searched, addItem appends
 * the condition of the chosen Find By item. searchItems is the one table of searchable columns,
 * shared by the builders and by searchLength. Placeholders are positional, so whatever adds a "?"
 * to a fragment must append its value to the matching list at the same point. A Statement whose
 * problem is set is incomplete and must not be run.
 */
#include "finder/own-data/FinderQuery.h"

#include "common/DateText.h"
#include "common/UnitShown.h"
#include "finder/own-data/FinderKinds.h"
#include "platform/data/ColumnLengths.h"
#include "platform/data/Command.h"

#include <QRegularExpression>

#include <algorithm>

namespace finder {

namespace {

// Condition 0 anchors the text at the start, so "Mil" becomes "Mil%"; other values give "%Mil%".
// Empty text leaves only wildcards, which match each value but not NULL, so rows without a value
// in the column still drop out.
QString pattern(const Criteria &c, const QString &text)
{
    return c.condition == 0 ? QString(text + QLatin1Char('%')) : QString(QLatin1Char('%') + text + QLatin1Char('%'));
}

// One Find By item: a LIKE over a column, a range over a date column, or a status code.
struct Item
{
    // None is the default, so an Item that was never filled in adds no condition.
    enum Kind { Like, Range, Status, None } kind = None;
    QString column;
    // When set, the typed text is put in capitals before it is bound; the column itself is
    // compared as stored.
    bool upper = false;
    QString table, field;   // where a searched text is stored, for the length of the search box
};

// Appends at most one condition together with its values. Builders call it after their own fixed
// conditions, and the values land in s.params in that same order.
void addItem(Statement &s, const Criteria &c, const Item &item)
{
    if (!c.userSearch)
        return;
    // The column name comes from searchItems and goes into the text; what the user entered goes
    // only into params.
    switch (item.kind) {
    case Item::Like:
        s.conditions << item.column + QStringLiteral(" LIKE ?");
        s.params << pattern(c, item.upper ? c.text.toUpper() : c.text);
        break;
    case Item::Range:
        // Invalid bounds bind Null, which matches nothing.
        s.conditions << item.column + QStringLiteral(" BETWEEN ? AND ?");
        // BETWEEN takes in both bounds, so equal dates find that one day, while a from later than
        // to finds nothing.
        s.params << QVariant(c.from) << QVariant(c.to);
        break;
    case Item::Status:
        s.conditions << item.column + QStringLiteral(" = ?");
        // The code is bound as it stands: with no status chosen, -1 is compared too and the
        // condition is not left out.
        s.params << c.status;
        break;
    case Item::None:
        break;
    }
}

// A LIKE over "[Table].[Column]", or over an expression or a bare column of the kind's own
// table with the stored column named.
Item like(const QString &column, bool upper = false, const QString &table = {}, const QString &field = {})
{
    Item item{Item::Like, column, upper, table, field};
    // Only a plain "[Contact].[LastName]" matches, giving Contact and LastName. An expression or a
    // bare "[Name]" does not, so its caller must pass table and field or the item carries no
    // stored column.
    static const QRegularExpression qualified(QStringLiteral(R"(^\[(\w+)\]\.\[(\w+)\]$)"));
    // A table passed in by the caller wins over the one read from the column text.
    if (const auto m = qualified.match(column); item.table.isEmpty() && m.hasMatch()) {
        item.table = m.captured(1);
        item.field = m.captured(2);
    }
    return item;
}
Item range(const QString &column) { return {Item::Range, column, false, {}, {}}; }
Item status(const QString &column) { return {Item::Status, column, false, {}, {}}; }
// An index of -1 or past the end gives a None item, so a kind without a search list, or a search
// without an item, goes through addItem with no effect.
Item pick(const QList<Item> &items, int index) { return index >= 0 && index < items.size() ? items.at(index) : Item(); }

// The parameters are not in the order of Join's fields: optional comes before needs here, so that
// joins depending only on the base can leave needs out.
Join join(const QString &table, const QString &sql, bool optional, const QStringList &needs = {})
{
    return {table, sql, needs, optional};
}

// An address counts only together with its city, as one optional pair.
const QString PairedStreet = QStringLiteral("CASE WHEN [City].[ID] IS NULL THEN NULL ELSE [Address].[Street1] END");
// The searched column is a CASE expression from which like() cannot read a table, so the stored
// column is named here for searchLength. A street without a city is NULL in that expression and is
// never found by it.
Item likePairedStreet() { return like(PairedStreet, false, QStringLiteral("Address"), QStringLiteral("Street1")); }

// The table, number column and date column in which the five document kinds differ; the names
// carry no brackets, the users add them.
struct DocumentColumns
{
    QString table, number, date;
};

// Whatever is not one of the four cases is taken for a credit note, so call it only for the five
// document kinds. A new document kind needs its own case here.
DocumentColumns documentColumns(int kind)
{
    switch (kind) {
    case eFindPayment:
        return {QStringLiteral("Payments"), QStringLiteral("PaymentNum"), QStringLiteral("PayDate")};
    case eFindPrePay:
        return {QStringLiteral("Prepayments"), QStringLiteral("PrePayNumber"), QStringLiteral("PrePayDate")};
    case eFindRent:
        return {QStringLiteral("Rents"), QStringLiteral("RentNum"), QStringLiteral("RentDate")};
    case eFindCharge:
        return {QStringLiteral("Charges"), QStringLiteral("ChargeNum"), QStringLiteral("ChargeDate")};
    default:
        return {QStringLiteral("CreditNotes"), QStringLiteral("CreditNumber"), QStringLiteral("CreditDate")};
    }
}

// The Find By items of a kind, in the order of its list.
QList<Item> searchItems(int kind)
{
    switch (kind) {
    case eFindApplicant:
        return {like(QStringLiteral("[Applicant].[AppNumber]")), like(QStringLiteral("[Contact].[LastName]")),
                like(QStringLiteral("[Contact].[FirstName]")), status(QStringLiteral("[Applicant].[Status]")),
                range(QStringLiteral("[Applicant].[AppDate]")), like(QStringLiteral("[Contact].[Phone1]")),
                likePairedStreet(), like(QStringLiteral("[City].[Code]"))};
    case eFindTenant:
    case eFindTenantPayment:
        return {like(QStringLiteral("[Tenant].[TenantNumber]")), like(QStringLiteral("[Contact].[LastName]")),
                like(QStringLiteral("[Contact].[FirstName]")), status(QStringLiteral("[TenantUnit].[Status]")),
                range(QStringLiteral("[TenantUnit].[TenDate]")), like(QStringLiteral("[Contact].[Phone1]")),
                like(QStringLiteral("[Property].[Number]")), like(QStringLiteral("[Property].[Name]"))};
    case eFindUnit:
    case eFindProperty:
        return {like(QStringLiteral("[Property].[Number]")), like(QStringLiteral("[Property].[Name]")),
                like(QStringLiteral("[Address].[Street1]"), true), like(QStringLiteral("[City].[Code]"), true),
                like(QStringLiteral("[Area].[Code]")), like(QStringLiteral("[Municipality].[Code]"))};
    case eFindContact:
        return {like(QStringLiteral("[Contact].[LastName]")), like(QStringLiteral("[Contact].[FirstName]")),
                like(QStringLiteral("[Contact].[Phone1]")), likePairedStreet(), like(QStringLiteral("[City].[Code]"))};
    case eFindPayment:
    case eFindPrePay:
    case eFindRent:
    case eFindCharge:
    // The lists differ by kind: the tenant number is item 2 for a rent, but item 3 for a charge,
    // whose due date comes in at item 2. Payor is item 5 and exists for payments and prepayments
    // only.
    case eFindCreditNote: {
        const auto [table, number, date] = documentColumns(kind);
        const QString t = QStringLiteral("[%1].").arg(table);
        QList<Item> items{like(t + QLatin1Char('[') + number + QLatin1Char(']')),
                          range(t + QLatin1Char('[') + date + QLatin1Char(']'))};
        if (kind == eFindCharge)
            items << range(QStringLiteral("[Charges].[DueDate]"));
        items << like(QStringLiteral("[Tenant].[TenantNumber]")) << like(QStringLiteral("[Contact].[LastName]"))
              << like(QStringLiteral("[Contact].[FirstName]"));
        if (kind == eFindPayment || kind == eFindPrePay)
            items << like(t + QStringLiteral("[Payor]"));
        return items;
    }
    case eFindOptPropFloor:
        return {like(QStringLiteral("[Name]"), false, QStringLiteral("OptionalFields"), QStringLiteral("Name"))};
    case eFindChargeType:
        return {like(QStringLiteral("[Name]"), false, QStringLiteral("ChargeType"), QStringLiteral("Name")),
                like(QStringLiteral("[GLAccount]"), false, QStringLiteral("ChargeType"), QStringLiteral("GLAccount"))};
    // Kinds without Find By conditions end here; the empty list makes pick return a None item and
    // searchLength return 0.
    default:
        return {};
    }
}

// City hangs on the address and not on the owner, hence its need for Address: leaving Address out
// while keeping City would break the ON clause. Both are left joins on a key, so an owner without
// an address keeps its single row.
QList<Join> addressPair(const QString &owner)
{
    return {join(QStringLiteral("Address"),
                 QStringLiteral(" LEFT OUTER JOIN [Address] ON [Address].[ID] = [%1].[Address_ID]").arg(owner), true, {owner}),
            join(QStringLiteral("City"), QStringLiteral(" LEFT OUTER JOIN [City] ON [City].[ID] = [Address].[City_ID]"),
                 true, {QStringLiteral("Address")})};
}

// The tenancy with its tenant, unit, property and the applicant's contact; every link
// is a required foreign key.
QList<Join> tenancyJoins()
{
    return {join(QStringLiteral("Tenant"), QStringLiteral(" INNER JOIN [Tenant] ON [TenantUnit].[Tenant_ID] = [Tenant].[ID]"), true),
            join(QStringLiteral("Unit"), QStringLiteral(" INNER JOIN [Unit] ON [TenantUnit].[Unit_ID] = [Unit].[ID]"), true),
            join(QStringLiteral("Property"), QStringLiteral(" INNER JOIN [Property] ON [Unit].[Property_ID] = [Property].[ID]"),
                 true, {QStringLiteral("Unit")}),
            join(QStringLiteral("Applicant"),
                 QStringLiteral(" INNER JOIN [Applicant] ON [TenantUnit].[Applicant_ID] = [Applicant].[ID]"), true),
            join(QStringLiteral("Contact"), QStringLiteral(" INNER JOIN [Contact] ON [Applicant].[Contact_ID] = [Contact].[ID]"),
                 true, {QStringLiteral("Applicant")})};
}

// Street and city are those of the applicant's contact, so the address pair is joined with Contact
// as its owner and after it.
void applicant(Statement &s, const Criteria &c)
{
    s.select = QStringLiteral("SELECT [Applicant].[ID],[Applicant].[AppNumber],[Applicant].[AppDate],[Applicant].[Status],"
                              "[Contact].[LastName],[Contact].[FirstName],%1 AS [Street1],[City].[Code],[Contact].[Phone1] ")
                   .arg(PairedStreet);
    s.base = QStringLiteral("[Applicant]");
    s.joins << join(QStringLiteral("Contact"), QStringLiteral(" INNER JOIN [Contact] ON [Applicant].[Contact_ID] = [Contact].[ID]"), true)
            << addressPair(QStringLiteral("Contact"));
    addItem(s, c, pick(searchItems(eFindApplicant), c.item));
    // Applicants without a number first, in the applicant tree's order and by its index.
    s.order << QStringLiteral("COALESCE([Applicant].[AppNumber], '') COLLATE NOCASE") << QStringLiteral("[Applicant].[ID]");
}

// Serves the tenant and the tenant payment kinds, whose Find By lists are the same. The day is
// asked for twice: in the conditions, to decide which past tenancies still show, and in the order,
// to put the tenancy held that day first.
void tenant(Statement &s, const FormVariables &f, const Criteria &c)
{
    s.select = QStringLiteral("SELECT [Tenant].[ID],[Tenant].[TenantNumber],[TenantUnit].[TenDate],[TenantUnit].[Status],"
                              "[TenantUnit].[Unit_ID],[Contact].[LastName],[Contact].[FirstName],[Contact].[Phone1],"
                              "[Unit].[UnitNumber],[Property].[Number],[Property].[Name] ");
    s.base = QStringLiteral("[TenantUnit]");
    s.joins = tenancyJoins();
    // A tenancy made Past by a move entered ahead is the one the tenant lives in until the
    // move-in: it is no past tenancy yet.
    if (!f.showPast) {
        const unitshown::HoldCondition stillIn = unitshown::holdsUnitFrom(QStringLiteral("[TenantUnit]"), f.today);
        // The outer brackets keep the OR together when the conditions are joined with AND. A
        // status other than 1 passes at once; a status of 1 passes only if the hold condition is
        // met.
        s.conditions << QStringLiteral("([TenantUnit].[Status] <> 1 OR %1)").arg(stillIn.sql);
        s.params << stillIn.values;
    }
    addItem(s, c, pick(searchItems(eFindTenant), c.item));
    // Of a tenant's tenancies, the one in a unit on the day comes first: the row chosen by default.
    const unitshown::HoldCondition in = unitshown::holdsUnitOn(QStringLiteral("[TenantUnit]"), f.today);
    s.order << QStringLiteral("[Tenant].[TenantNumber] COLLATE NOCASE")
            << QStringLiteral("CASE WHEN %1 THEN 0 ELSE 1 END").arg(in.sql) << QStringLiteral("[TenantUnit].[ID]");
    // These values belong to placeholders in the order, not in the conditions. Put into params,
    // they would shift every binding after them.
    s.orderParams << in.values;
}

// Shared by the unit and property kinds. The city is the property's own City_ID and not the one of
// its address, so an address without a city still shows and is searched by its street, unlike for
// contacts and applicants.
void property(Statement &s, const Criteria &c)
{
    s.select = QStringLiteral("SELECT [Property].[ID],[Property].[Number],[Property].[Name],[Property].[Active],[Address].[Street1],"
                              "[City].[Code] AS [City],[Area].[Code] AS [Area],[Municipality].[Code] AS [Municipality] ");
    s.base = QStringLiteral("[Property]");
    // Left joins: a property without an address or codes is still found.
    s.joins << join(QStringLiteral("Address"), QStringLiteral(" LEFT OUTER JOIN [Address] ON [Property].[Address_ID] = [Address].[ID]"), true)
            << join(QStringLiteral("Area"), QStringLiteral(" LEFT OUTER JOIN [Area] ON [Property].[Area_ID] = [Area].[ID]"), true)
            << join(QStringLiteral("City"), QStringLiteral(" LEFT OUTER JOIN [City] ON [Property].[City_ID] = [City].[ID]"), true)
            << join(QStringLiteral("Municipality"),
                    QStringLiteral(" LEFT OUTER JOIN [Municipality] ON [Property].[Municipality_ID] = [Municipality].[ID]"), true);
    // Applies with or without a user search, so inactive properties are never listed.
    s.conditions << QStringLiteral("[Property].[Active] = 1");
    addItem(s, c, pick(searchItems(eFindProperty), c.item));
    s.order << QStringLiteral("[Property].[Number] COLLATE NOCASE") << QStringLiteral("[Property].[ID]");
}

// Contact is the base here, so the address pair is the only join. Names can be shared or empty,
// and the ID as last key keeps the order of such rows fixed from page to page.
void contact(Statement &s, const Criteria &c)
{
    s.select = QStringLiteral("SELECT [Contact].[ID],[Contact].[LastName],[Contact].[FirstName],[Contact].[Phone1],"
                              "%1 AS [Street1],[City].[Code] ")
                   .arg(PairedStreet);
    s.base = QStringLiteral("[Contact]");
    s.joins << addressPair(QStringLiteral("Contact"));
    addItem(s, c, pick(searchItems(eFindContact), c.item));
    s.order << QStringLiteral("[Contact].[LastName] COLLATE NOCASE NULLS FIRST")
            << QStringLiteral("[Contact].[FirstName] COLLATE NOCASE NULLS FIRST")
            << QStringLiteral("[Contact].[ID]");
}

// No wanted move-in has two forms, an invalid date and the empty date; both must be ruled out
// before f.moveIn is bound.
bool hasMoveIn(const FormVariables &f) { return f.moveIn.isValid() && !DateText::isEmptyDate(f.moveIn); }

// " AND (<column> IN (?,?))" for a list that is not "0".
bool addIdList(QString *sql, QVariantList *params, const QString &column, const QString &list, QString *problem)
{
    // Only a lone "0" means no filter. "0,5" is an ordinary list of two IDs, and an empty text is
    // not a list at all and ends as a problem.
    if (list.trimmed() == QLatin1String("0"))
        return true;
    QList<qint32> ids;
    // Parsing comes before anything is appended, so a bad list leaves sql and params as they were.
    if (!parseIdList(list, &ids)) {
        *problem = QStringLiteral("The list \"%1\" is not a list of numbers.").arg(list);
        return false;
    }
    // One placeholder per ID keeps text and values in step: "3, 7" gives "IN (?,?)" with 3 and 7
    // bound.
    QStringList marks;
    for (qint32 id : ids) {
        marks << QStringLiteral("?");
        *params << id;
    }
    *sql += QStringLiteral(" AND (%1 IN (%2))").arg(column, marks.join(QLatin1Char(',')));
    return true;
}

// Starts from the units, since unit type, floor and availability are theirs, and lists each
// property that has at least one fitting unit. The criteria play no part; all filters come from
// the form variables.
void offerProperty(Statement &s, const FormVariables &f)
{
    // DISTINCT folds the rows of several fitting units into one: a property with four free units
    // is listed once.
    s.select = QStringLiteral("SELECT DISTINCT [Property].[ID],[Property].[Number],[Property].[Name],[Property].[Active],"
                              "[Address].[Street1],[City].[Code] AS [City],[Area].[Code] AS [Area],"
                              "[Municipality].[Code] AS [Municipality],"
                              // The order's key, which a distinct list must show to sort on.
                              "[Property].[Number] COLLATE NOCASE AS [NumberKey] ");
    s.from = QStringLiteral(" FROM [Unit] INNER JOIN [UnitType] ON [Unit].[UnitType_ID] = [UnitType].[ID]"
                            " INNER JOIN [Property] ON [Unit].[Property_ID] = [Property].[ID]"
                            " LEFT OUTER JOIN [Municipality] ON [Property].[Municipality_ID] = [Municipality].[ID]"
                            " LEFT OUTER JOIN [City] ON [Property].[City_ID] = [City].[ID]"
                            " LEFT OUTER JOIN [Area] ON [Property].[Area_ID] = [Area].[ID]"
                            " LEFT OUTER JOIN [Address] ON [Property].[Address_ID] = [Address].[ID]");
    // Counting the joined rows would count units, not properties, so the distinct result itself
    // has to be counted.
    s.countWhole = true;
    QString extra;
    // A unit stored Occupied that no tenancy holds on the day is free, as the offer check has it.
    const unitshown::HoldCondition free = unitshown::unitFreeOn(QStringLiteral("[Unit].[Status] IN (0, 2, 4)"), f.today);
    s.conditions << free.sql << QStringLiteral("([Property].[Active] = 1)");
    s.params << free.values;
    if (hasMoveIn(f)) {
        // A unit free before the move-in is free at the move-in, as the offer check has it.
        s.conditions << QStringLiteral("([Unit].[DateAvail] <= ? OR [Unit].[DateAvail] IS NULL OR [Unit].[DateAvail] = ?)");
        s.params << QVariant(f.moveIn) << QVariant(DateText::emptyDate());
    }
    // The lists are added in the order in which their placeholders stand, after the hold and
    // move-in values. The first unreadable list stops the chain and sets problem, leaving the
    // statement without its order.
    if (!addIdList(&extra, &s.params, QStringLiteral("[Property].[Municipality_ID]"), f.municipality, &s.problem)
        || !addIdList(&extra, &s.params, QStringLiteral("[Property].[ID]"), f.property, &s.problem)
        || !addIdList(&extra, &s.params, QStringLiteral("[UnitType].[ID]"), f.unitType, &s.problem))
        return;
    if (!extra.isEmpty())
        s.conditions << extra.mid(5); // drop the leading " AND "
    // The form's floor is one above the stored one, to keep 0 for any floor: 1 looks for stored
    // floor 0, and 3 for stored floor 2.
    if (f.floor > 0) {
        s.conditions << QStringLiteral("([Unit].[Floor] = ?)");
        s.params << f.floor - 1;
    }
    s.order << QStringLiteral("[Property].[Number] COLLATE NOCASE") << QStringLiteral("[Property].[ID]");
}

// Unites two sets of units of one property: those free on the day, and those with a current
// tenancy that has a move-out date. The whole union becomes a subquery, so its values are gathered
// in params in text order and handed over as fromParams.
void offerUnit(Statement &s, const FormVariables &f)
{
    // Both halves of the UNION need the same columns in the same order, so both take them from
    // here; only the status expression differs, and each half adds its own MoveOut.
    const auto columns = [](const QString &status) {
        return QStringLiteral(
                   "SELECT [Unit].[ID] AS [Unit_ID],[Unit].[UOrder],[Unit].[UnitNumber],[Unit].[Rent],[Unit].[PScale],"
                   "[Unit].[MScale],%1 AS [Status],[Unit].[DateAvail],[Unit].[Floor],[Unit].[UnitType_ID],"
                   "[UnitType].[Name] AS [UTName],[UnitType].[Code] AS [UTCode],[OffTbl].[Applicant_ID],"
                   "[OffTbl].[Status] AS [OffStatus],")
            .arg(status);
    };
    // The applicant is tested in the ON clause and not in WHERE, so a unit without an offer to
    // this applicant still shows, with empty offer columns. Each use brings one placeholder ahead
    // of those of its WHERE.
    const QString offers = QStringLiteral(
        " LEFT OUTER JOIN [Offer] AS [OffTbl] ON [Unit].[ID] = [OffTbl].[Unit_ID] AND [OffTbl].[Applicant_ID] = ?");
    // The unit type and floor filter is built once and added to the end of both halves, so its
    // values are appended twice as well.
    QString extra;
    QVariantList extraParams;
    if (!addIdList(&extra, &extraParams, QStringLiteral("[UnitType].[ID]"), f.unitType, &s.problem))
        return;
    if (f.floor > 0) {
        extra += QStringLiteral(" AND ([Unit].[Floor] = ?)");
        extraParams << f.floor - 1;
    }
    const QVariant empty(DateText::emptyDate());
    // A unit stored Occupied that no tenancy holds on the day is free, and listed Vacant, as the
    // offer check and the Wait List have it.
    const unitshown::HoldCondition free = unitshown::unitFreeOn(
        hasMoveIn(f) ? QStringLiteral("[Unit].[Status] IN (0,2,4)") : QStringLiteral("[Unit].[Status] IN (0,4)"), f.today);
    // This half shows a stored status 1 as 0, because its rows have passed the test for being
    // free. Without a wanted move-in, units stored with status 2 are not among the accepted ones,
    // and the date they become available is not tested.
    QString sql = columns(QStringLiteral("CASE WHEN [Unit].[Status] = 1 THEN 0 ELSE [Unit].[Status] END"))
                  + QStringLiteral("NULL AS [MoveOut] FROM [Unit] INNER JOIN [UnitType] ON [Unit].[UnitType_ID] = [UnitType].[ID]")
                  + offers + QStringLiteral(" WHERE ") + free.sql;
    // The applicant comes first because the offer join stands before WHERE; the values of the free
    // condition follow.
    QVariantList params{f.applicantID};
    params << free.values;
    if (hasMoveIn(f)) {
        sql += QStringLiteral(" AND (([Unit].[DateAvail] <= ?) OR ([Unit].[DateAvail] IS NULL)"
                              " OR ([Unit].[DateAvail] = ?)) AND ([Unit].[Property_ID] = ?)");
        params << QVariant(f.moveIn) << empty << f.propertyID;
    } else {
        sql += QStringLiteral(" AND ([Unit].[Property_ID] = ?)");
        params << f.propertyID;
    }
    sql += extra;
    params << extraParams;
    // The second half keeps the stored status, as these units are still lived in. Its test on the
    // tenancy's status also removes the rows that the left join yields for units without a
    // tenancy.
    sql += QStringLiteral(" UNION ") + columns(QStringLiteral("[Unit].[Status]"))
           + QStringLiteral("[TenantUnit].[MoveOut] AS [MoveOut] FROM [Unit] INNER JOIN [UnitType] ON [Unit].[UnitType_ID] = [UnitType].[ID]"
                            " LEFT OUTER JOIN [TenantUnit] ON [Unit].[ID] = [TenantUnit].[Unit_ID]")
           + offers + QStringLiteral(" WHERE ([TenantUnit].[Status] = 0) AND ([Unit].[Property_ID] = ?)");
    params << f.applicantID << f.propertyID;
    // A current tenancy frees its unit only by a set move-out date.
    sql += QStringLiteral(" AND NOT ([TenantUnit].[MoveOut] IS NULL) AND NOT ([TenantUnit].[MoveOut] <= ?)");
    params << empty;
    // The move-out may fall on the wanted day itself: for a move-in on 1 July, a tenancy ending on
    // 30 June or 1 July qualifies, one ending on 2 July does not.
    if (hasMoveIn(f)) {
        sql += QStringLiteral(" AND ([Unit].[Status] = 1) AND ([TenantUnit].[MoveOut] <= ?)");
        params << QVariant(f.moveIn);
    }
    sql += extra;
    params << extraParams;
    s.select = QStringLiteral("SELECT * ");
    s.from = QStringLiteral(" FROM (") + sql + QStringLiteral(") AS [q]");
    // The placeholders stand inside the FROM clause, so they are bound from here; s.params stays
    // empty for this kind.
    s.fromParams = params;
    s.countWhole = true;
    // A unit without an offer, and a vacant unit's row, have no offer status or move-out.
    s.order << QStringLiteral("[q].[UOrder]") << QStringLiteral("[q].[Unit_ID]") << QStringLiteral("[q].[OffStatus] NULLS FIRST")
            << QStringLiteral("[q].[MoveOut] NULLS FIRST");
}

// Payments, prepayments, rents, charges and credit notes: joined to every tenancy of
// their tenant.
void document(Statement &s, int kind, const FormVariables &f, const Criteria &c)
{
    const auto [table, number, date] = documentColumns(kind);
    const QString t = QStringLiteral("[%1].").arg(table);
    // The select list grows by kind, and the tenant and unit columns come last, so a column's
    // position depends on the kind. For a rent it begins "SELECT
    // [Rents].[ID],[Rents].[RentNum],[Rents].[RentDate]".
    QString select = QStringLiteral("SELECT %1[ID],%1[%2],%1[%3],%1[Amount],%1[Comment],").arg(t, number, date);
    if (kind == eFindPayment || kind == eFindPrePay)
        select += t + QStringLiteral("[Payor],[PaymentType].[Code],");
    else if (kind == eFindRent)
        select += QStringLiteral("[PaymentType].[Code],");
    else if (kind == eFindCharge)
        select += QStringLiteral("[Charges].[DueDate],[Charges].[Paid],[Charges].[Printed],[ChargeType].[Code],");
    s.select = select + QStringLiteral("[Tenant].[TenantNumber],[Contact].[FirstName],[Contact].[LastName],"
                                       "[Property].[Name],[Unit].[UnitNumber] ");
    s.base = QStringLiteral("[TenantUnit]");
    s.joins = tenancyJoins();
    // Not optional: this join drops tenants without such a document and repeats a tenancy for each
    // one it finds, so a count without it would be wrong.
    s.joins << join(table, QStringLiteral(" INNER JOIN [%1] ON [Tenant].[ID] = [%1].[Tenant_ID]").arg(table), false,
                    {QStringLiteral("Tenant")});
    // Charges have a charge type, credit notes have neither type, and the other three have a
    // payment type. These inner joins stay in the count too, as a row without a matching type is
    // not listed.
    if (kind == eFindCharge)
        s.joins << join(QStringLiteral("ChargeType"),
                        QStringLiteral(" INNER JOIN [ChargeType] ON [Charges].[ChargeType_ID] = [ChargeType].[ID]"), false);
    else if (kind != eFindCreditNote)
        s.joins << join(QStringLiteral("PaymentType"),
                        QStringLiteral(" INNER JOIN [PaymentType] ON %1[PaymentType_ID] = [PaymentType].[ID]").arg(t), false);
    // With a tenant ID of 0, the documents of all tenants are listed.
    if (f.tenantID > 0) {
        s.conditions << QStringLiteral("(%1[Tenant_ID] = ?)").arg(t);
        s.params << f.tenantID;
    }
    addItem(s, c, pick(searchItems(kind), c.item));
    s.order << QStringLiteral("[Tenant].[TenantNumber] COLLATE NOCASE");
    // Charges and credit notes run by date within a tenant and then by number; the other kinds run
    // by number alone.
    if (kind == eFindCharge || kind == eFindCreditNote)
        s.order << t + QLatin1Char('[') + date + QStringLiteral("] NULLS FIRST");
    // The number can repeat, as the same document shows once per tenancy, so the tenancy's ID
    // separates those rows.
    s.order << t + QLatin1Char('[') + number + QLatin1Char(']') << QStringLiteral("[TenantUnit].[ID]");
}

}

// Looks the item up in the same list that builds the condition, so the box's limit belongs to the
// column that is searched.
int searchLength(int kind, int item)
{
    const Item searched = pick(searchItems(kind), item);
    return searched.kind == Item::Like ? data::columnLength(searched.table, searched.field) : 0;
}

// Blanks around an entry are accepted. On failure ids keeps the entries read before the bad one,
// so "4,x,7" returns false with 4 in the list, and callers must go by the result.
bool parseIdList(const QString &text, QList<qint32> *ids)
{
    ids->clear();
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &part : parts) {
        bool ok = false;
        // A number too large for 32 bits fails here just as a word does.
        const qint32 id = part.trimmed().toInt(&ok);
        if (!ok)
            return false;
        ids->append(id);
    }
    return !ids->isEmpty();
}

// The kind passed in decides, not form.findWhat. Each call starts from an empty Statement, and
// either a procedure, a select or a problem is set.
Statement buildStatement(int kind, const FormVariables &form, const Criteria &criteria)
{
    Statement s;
    switch (kind) {
    case eFindApplicant:
        applicant(s, criteria);
        break;
    case eFindTenant:
    case eFindTenantPayment:
        tenant(s, form, criteria);
        break;
    case eFindUnit:
    case eFindProperty:
        property(s, criteria);
        break;
    case eFindContact:
        contact(s, criteria);
        break;
    case eFindOfferProp:
        offerProperty(s, form);
        break;
    case eFindOfferUnit:
        offerUnit(s, form);
        break;
    case eFindMSDeductible:
        // Procedure kinds set only the name and its arguments; the criteria are not used for them.
        s.procedure = QStringLiteral("sprDedMaritalStatusNot");
        break;
    case eFindApplyDocuments:
        s.procedure = QStringLiteral("sprPaymentApplyDocuments");
        s.procedureArgs << form.tenantID;
        break;
    case eFindPayment:
    case eFindPrePay:
    case eFindRent:
    case eFindCharge:
    case eFindCreditNote:
        document(s, kind, form, criteria);
        break;
    case eFindOptPropFloor:
        s.select = QStringLiteral("SELECT [ID],[Name] ");
        // A single table without joins, so the columns can stand without a table name.
        s.base = QStringLiteral("[OptionalFields]");
        s.conditions << QStringLiteral("([TableFrom] = 0)");
        addItem(s, criteria, pick(searchItems(kind), criteria.item));
        // A field without an order is read as order 0, as the fields' own screen shows it.
        s.order << QStringLiteral("COALESCE([optOrder], 0)") << QStringLiteral("[ID]");
        break;
    case eFindChargeType:
        s.select = QStringLiteral("SELECT [ID],[Code],[Name],[GLAccount] ");
        s.base = QStringLiteral("[ChargeType]");
        // A charge type whose account is NULL is left out along with those set to "-1", since
        // comparing NULL with <> is not true.
        s.conditions << QStringLiteral("[Active] = 1") << QStringLiteral("[GLAccount] <> ?");
        s.params << QStringLiteral("-1");
        addItem(s, criteria, pick(searchItems(kind), criteria.item));
        s.order << QStringLiteral("[Name] COLLATE NOCASE NULLS FIRST") << QStringLiteral("[ID]");
        break;
    default:
        // The kind is a plain int, so a value outside the enum can arrive; it is reported through
        // problem and yields no SQL.
        s.problem = QStringLiteral("Unknown finder kind %1.").arg(kind);
        break;
    }
    return s;
}

}
