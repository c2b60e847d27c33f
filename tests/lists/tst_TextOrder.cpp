#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "finder/own-data/FinderKinds.h"
#include "finder/own-data/FinderQuery.h"
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "program/documents/DocumentRecords.h"
#include "program/documents/TransactionLists.h"
#include "program/properties/PropertyStore.h"
#include "program/tenants/TenantStore.h"
#include "report/core/SelectorData.h"
#include "report/core/modGlobal.h"

#include <QTest>

using namespace dbtest;

// Named, not anonymous: the area's tests are built as one unit.
namespace textorder {

// Six tenancies whose names and numbers differ in case, carry an accent or are empty, each in
// a property of its own and owing one rent:
//   T1 Baker (Cedar), T2 Dunn (birch), T20 adams (Ápple Row), t10 de Vries (aspen),
//   t3 Ávila (Dogwood), T4 without a last name (a property without a name).
// Each property is numbered "P" and its tenant's number, so property numbers differ in case too.
struct Tenancies
{
    bool fill(data::Connection &c)
    {
        const struct
        {
            const char *number;
            const char *last;
            const char *property;
        } rows[] = {{"T1", "Baker", "Cedar"}, {"T2", "Dunn", "birch"}, {"T20", "adams", "Ápple Row"},
                    {"t10", "de Vries", "aspen"}, {"t3", "Ávila", "Dogwood"}, {"T4", nullptr, nullptr}};
        for (const auto &r : rows) {
            const QString number = QString::fromUtf8(r.number);
            const int propertyId = property(c, QStringLiteral("P") + number);
            const int unitId = unit(c, propertyId, QStringLiteral("1"));
            const int contactId = contact(c, QString::fromUtf8(r.last ? r.last : "x"), QStringLiteral("Pat"));
            const int tenantId = tenant(c, number);
            if (!propertyId || !unitId || !contactId || !tenantId
                || !exec(c, QStringLiteral("UPDATE [Property] SET [Name] = ? WHERE [ID] = ?;"),
                         {r.property ? QVariant(QString::fromUtf8(r.property)) : QVariant(QMetaType(QMetaType::QString)), propertyId})
                || (!r.last && !exec(c, QStringLiteral("UPDATE [Contact] SET [LastName] = NULL WHERE [ID] = ?;"), {contactId}))
                || tenancy(c, tenantId, unitId, applicant(c, QStringLiteral("A-") + number, contactId)) <= 0
                || insertRow(c, QStringLiteral("Rents"),
                             {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unitId},
                              {QStringLiteral("RentNum"), QString(QStringLiteral("R-") + number)},
                              {QStringLiteral("RentDate"), QDate(2024, 1, 1)}, {QStringLiteral("Amount"), qint64(8000000)}})
                       <= 0)
                return false;
        }
        return true;
    }
};

// Three tenancies whose tenant numbers, last names, property numbers and names are equal but
// for case, or carry an accent, each in a property of its own and owing one rent:
//   T1 Adams (PT1 Elm Row), t1 adams (Pt1 elm row), T2 Ávila (PT2 Ávila Court).
// Written in that order, so a tie broken by the record's ID comes out as one broken by byte.
struct Twins
{
    bool fill(data::Connection &c)
    {
        const struct
        {
            const char *number;
            const char *last;
            const char *property;
        } rows[] = {{"T1", "Adams", "Elm Row"}, {"t1", "adams", "elm row"}, {"T2", "Ávila", "Ávila Court"}};
        int serial = 0;
        for (const auto &r : rows) {
            const QString number = QString::fromUtf8(r.number);
            const int propertyId = property(c, QStringLiteral("P") + number);
            const int unitId = unit(c, propertyId, QStringLiteral("1"));
            const int contactId = contact(c, QString::fromUtf8(r.last), QStringLiteral("Pat"));
            const int tenantId = tenant(c, number);
            if (!propertyId || !unitId || !contactId || !tenantId
                || !exec(c, QStringLiteral("UPDATE [Property] SET [Name] = ? WHERE [ID] = ?;"),
                         {QString::fromUtf8(r.property), propertyId})
                || tenancy(c, tenantId, unitId, applicant(c, QStringLiteral("A-") + number, contactId)) <= 0
                || insertRow(c, QStringLiteral("Rents"),
                             {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unitId},
                              {QStringLiteral("RentNum"), QString(QStringLiteral("R-%1").arg(++serial))},
                              {QStringLiteral("RentDate"), QDate(2024, 1, 1)}, {QStringLiteral("Amount"), qint64(8000000)}})
                       <= 0)
                return false;
        }
        return true;
    }
};

// Tenants "T1" and "t1", each owing its January and February rents numbered as the rent run
// numbers them ("T1-0124", "t1-0124", ...), and a day's payments and prepayments whose numbers
// were typed in mixed case where automatic numbering is off. Written lower case first, so that a
// tie broken by the record's ID comes out wrong.
struct TypedNumbers
{
    bool fill(data::Connection &c)
    {
        for (const char *number : {"t1", "T1"}) {
            const QString tenantNumber = QString::fromLatin1(number);
            const int propertyId = property(c, QStringLiteral("P") + tenantNumber);
            const int unitId = unit(c, propertyId, QStringLiteral("1"));
            const int tenantId = tenant(c, tenantNumber);
            const int contactId = contact(c, QStringLiteral("Adams"), QStringLiteral("Pat"));
            if (!propertyId || !unitId || !tenantId || !contactId
                || tenancy(c, tenantId, unitId, applicant(c, QStringLiteral("A-") + tenantNumber, contactId)) <= 0)
                return false;
            for (const QDate &month : {QDate(2024, 2, 1), QDate(2024, 1, 1)}) {
                if (insertRow(c, QStringLiteral("Rents"),
                              {{QStringLiteral("Tenant_ID"), tenantId}, {QStringLiteral("Unit_ID"), unitId},
                               {QStringLiteral("RentNum"), documents::RentNumber(tenantNumber, month)},
                               {QStringLiteral("RentDate"), month}, {QStringLiteral("Amount"), qint64(8000000)}})
                    <= 0)
                    return false;
            }
            if (tenantNumber != QLatin1String("T1"))
                continue;
            for (const char *typed : {"pay-10", "Pay-3", "pay-1", "PAY-2", "PAY-1"}) {
                const QString documentNumber = QString::fromLatin1(typed);
                const int paid = payment(c, tenantId, unitId, documentNumber, 100000);
                const int prepaid = prepayment(c, tenantId, unitId, documentNumber, 100000);
                if (paid <= 0 || prepaid <= 0
                    || !exec(c, QStringLiteral("UPDATE [Payments] SET [PayDate] = ? WHERE [ID] = ?;"), {QDate(2024, 1, 5), paid})
                    || !exec(c, QStringLiteral("UPDATE [Prepayments] SET [PrePayDate] = ? WHERE [ID] = ?;"),
                             {QDate(2024, 1, 5), prepaid}))
                    return false;
            }
        }
        return true;
    }
};

enum Reader { ArrearsByNumber, ArrearsByName, ArrearsByProperty, TenantListByNumber, TenantListByName, FinderTenants,
              FinderContacts, RentRollByUnit, RentRollByName, TenantTree, PropertyTree, PreRentRoll, SelectorProperties,
              PropertyList, MailLabels, MailLabelsFromT1ToT20, UnitList, RentDetail, RentDetailFromT1ToT20,
              MonthByNumber, MonthByName, MonthByProperty };

// What a short list is made of: option rows, marital statuses, or one property's units (let
// to a tenancy each where the list shows tenancies).
enum ShortList { Areas, MaritalStatuses, Units, LetUnits };

QStringList column(data::Recordset &rows, const char *field)
{
    QStringList values;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        values << rows.field(QLatin1String(field)).toText();
    return values;
}

QStringList arrears(data::Connection &c, int order)
{
    QVector<documents::ArrearsRow> rows;
    if (!documents::readArrears(c, order, &rows))
        return {QStringLiteral("(unread: %1)").arg(errorText(c))};
    QStringList numbers;
    for (const documents::ArrearsRow &r : rows)
        numbers << r.TenantNumber;
    return numbers;
}

QStringList tenantList(data::Connection &c, const QString &procedure)
{
    data::Command command(c);
    command.setProcedure(procedure);
    command.appendInteger(QStringLiteral("Status"), 0);
    data::Recordset rows;
    if (!command.execute(&rows))
        return {QStringLiteral("(unread: %1)").arg(errorText(c))};
    return column(rows, "TenantNumber");
}

QStringList rentRoll(data::Connection &c, const QString &procedure)
{
    data::Command command(c);
    command.setProcedure(procedure);
    command.appendInteger(QStringLiteral("PID"), 0);
    command.appendText(QStringLiteral("Year"), QStringLiteral("2024"), 4);
    data::Recordset rows;
    if (!command.execute(&rows))
        return {QStringLiteral("(unread: %1)").arg(errorText(c))};
    return column(rows, "TenantNumber");
}

// The finder read a row a page, so that the rows past the middle come from the list's far end.
QStringList finderRows(data::Connection &c, int kind, const char *field)
{
    finder::FormVariables form;
    form.findWhat = kind;
    form.property = form.municipality = form.unitType = QStringLiteral("0");
    finder::FinderResult result;
    if (!result.open(c, finder::buildStatement(kind, form, finder::Criteria())) || !result.count(c))
        return {QStringLiteral("(unread: %1)").arg(errorText(c))};
    QStringList values;
    for (int row = 1; row <= result.recordCount(); ++row) {
        data::Recordset page;
        if (!result.page(c, row, 1, &page))
            return {QStringLiteral("(page %1 unread: %2)").arg(row).arg(errorText(c))};
        values << column(page, field);
    }
    return values;
}

// The tenant tree as it opens, property by property and unit by unit: its tenancies' numbers.
QStringList tenantTree(data::Connection &c)
{
    QVector<properties::TreeRow> properties, units;
    if (!properties::readPropertyTree(c, false, &properties))
        return {QStringLiteral("(unread: %1)").arg(errorText(c))};
    QStringList numbers;
    for (const properties::TreeRow &property : std::as_const(properties)) {
        if (!properties::readPropertyUnits(c, property.id, false, &units))
            return {QStringLiteral("(units unread: %1)").arg(errorText(c))};
        for (const properties::TreeRow &unit : std::as_const(units)) {
            QVector<tenants::TenancyNode> tenancies;
            if (!tenants::readUnitTenancies(c, unit.id, false, &tenancies))
                return {QStringLiteral("(tenancies unread: %1)").arg(errorText(c))};
            for (const tenants::TenancyNode &node : std::as_const(tenancies))
                numbers << node.tenantNumber;
        }
    }
    return numbers;
}

QStringList propertyTree(data::Connection &c)
{
    QVector<properties::TreeRow> rows;
    if (!properties::readPropertyTree(c, false, &rows))
        return {QStringLiteral("(unread: %1)").arg(errorText(c))};
    QStringList numbers;
    for (const properties::TreeRow &row : std::as_const(rows))
        numbers << row.number;
    return numbers;
}

QStringList preRentRoll(data::Connection &c)
{
    data::Command command(c);
    command.setProcedure(QStringLiteral("rptPreRentRoll"));
    command.appendInteger(QStringLiteral("TID"), 0);
    command.appendDate(QStringLiteral("TODAY"), QDate::currentDate());
    data::Recordset rows;
    if (!command.execute(&rows))
        return {QStringLiteral("(unread: %1)").arg(errorText(c))};
    return column(rows, "TenantNumber");
}

QStringList propertyList(data::Connection &c)
{
    data::Command command(c);
    command.setProcedure(QStringLiteral("rptPropertyList"));
    command.appendInteger(QStringLiteral("Active"), 0);
    data::Recordset rows;
    if (!command.execute(&rows))
        return {QStringLiteral("(unread: %1)").arg(errorText(c))};
    return column(rows, "Name");
}

// The report selector's list of properties, read through the report library's connection.
QStringList selectorProperties(data::Connection &c)
{
    modReport::m_cnnDatabase = &c;
    const auto rows = modReport::Property_Rows(QStringLiteral("tst_TextOrder"));
    modReport::m_cnnDatabase = nullptr;
    if (!rows)
        return {QStringLiteral("(unread: %1)").arg(errorText(c))};
    QStringList names;
    for (const modReport::ListRow &row : *rows)
        names << row.text;
    return names;
}

// One column of what a catalog procedure returns, in its order.
QStringList procedureColumn(data::Connection &c, const QString &procedure, const QList<Arg> &inputs, const char *field)
{
    data::Recordset rows;
    if (!call(c, procedure, inputs, &rows))
        return {QStringLiteral("(unread: %1)").arg(errorText(c))};
    return column(rows, field);
}

// Tenant numbers from "t1" to "T20", as a user types them.
QList<Arg> tenantRange()
{
    return {textArg(QStringLiteral("START"), QStringLiteral("t1"), 20), textArg(QStringLiteral("END"), QStringLiteral("T20"), 20)};
}

QList<Arg> rentDetail(bool range)
{
    return {intArg(QStringLiteral("PID"), 0), intArg(QStringLiteral("TenantOpt"), range ? 1 : 0),
            textArg(QStringLiteral("FromTenant"), range ? QStringLiteral("t1") : QString(), 120),
            textArg(QStringLiteral("ToTenant"), range ? QStringLiteral("T20") : QString(), 120),
            {QStringLiteral("TODAY"), data::DataType::DateTime, QDate(2024, 1, 15).startOfDay()}};
}

// The tenancies of a month as the rent run lists them, in the order the user picked.
QList<Arg> monthOrder(int order)
{
    return {{QStringLiteral("DateTo"), data::DataType::DateTime, QDate(2024, 1, 31).startOfDay()},
            {QStringLiteral("ROrder"), data::DataType::TinyInt, order}};
}

QStringList read(data::Connection &c, int reader)
{
    switch (reader) {
    case ArrearsByNumber:
        return arrears(c, 2);
    case ArrearsByName:
        return arrears(c, 3);
    case ArrearsByProperty:
        return arrears(c, 4);
    case TenantListByNumber:
        return tenantList(c, QStringLiteral("rptTenantListNumber"));
    case TenantListByName:
        return tenantList(c, QStringLiteral("rptTenantListName"));
    case FinderTenants:
        return finderRows(c, eFindTenant, "TenantNumber");
    case RentRollByUnit:
        return rentRoll(c, QStringLiteral("rptRentRollUnit"));
    case RentRollByName:
        return rentRoll(c, QStringLiteral("rptRentRollName"));
    case TenantTree:
        return tenantTree(c);
    case PropertyTree:
        return propertyTree(c);
    case PreRentRoll:
        return preRentRoll(c);
    case SelectorProperties:
        return selectorProperties(c);
    case PropertyList:
        return propertyList(c);
    case MailLabels:
        return procedureColumn(c, QStringLiteral("rptTenantMailLabelsAll"), {}, "TenantNumber");
    case MailLabelsFromT1ToT20:
        return procedureColumn(c, QStringLiteral("rptTenantMailLabelsRange"), tenantRange(), "TenantNumber");
    case UnitList:
        return procedureColumn(c, QStringLiteral("rptUnitList"), {intArg(QStringLiteral("PID"), 0)}, "Name");
    case RentDetail:
        return procedureColumn(c, QStringLiteral("rptRentDetail"), rentDetail(false), "TenantNumber");
    case RentDetailFromT1ToT20:
        return procedureColumn(c, QStringLiteral("rptRentDetail"), rentDetail(true), "TenantNumber");
    case MonthByNumber:
    case MonthByName:
    case MonthByProperty:
        return procedureColumn(c, QStringLiteral("sprRentsOneMonthCalc"), monthOrder(reader - MonthByNumber), "TenantNumber");
    default:
        return finderRows(c, eFindContact, "LastName");
    }
}

// Every backend, and a PostgreSQL database whose text sorts by a language where the server can
// make one.
QStringList orderBackends()
{
    QStringList backends = TestDatabase::backends();
    if (backends.contains(QLatin1String("postgresql")))
        backends << QStringLiteral("postgresql-language");
    return backends;
}

}

using namespace textorder;

class TestTextOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Names and numbers in one order on every database: A-Z as a-z, every other character by
    // its code (an accented letter after z), empty first.
    void namesAndNumbersSortWithoutCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("reader");
        QTest::addColumn<QStringList>("expected");
        const QStringList byNumber = {"T1", "t10", "T2", "T20", "t3", "T4"};
        const QStringList byName = {"T4", "T20", "T1", "t10", "T2", "t3"};
        const QStringList byPropertyName = {"", "aspen", "birch", "Cedar", "Dogwood", "Ápple Row"};
        const QList<std::tuple<const char *, int, QStringList>> readers = {
            {"arrears list by tenant number", ArrearsByNumber, byNumber},
            {"arrears list by tenant name", ArrearsByName, byName},
            {"arrears list by property", ArrearsByProperty, {"T4", "t10", "T2", "T1", "t3", "T20"}},
            {"tenant list by number", TenantListByNumber, byNumber},
            {"tenant list by name", TenantListByName, byName},
            {"tenant finder", FinderTenants, byNumber},
            {"rent roll by unit", RentRollByUnit, byNumber},
            {"rent roll by name", RentRollByName, byName},
            {"contact finder", FinderContacts, {"", "adams", "Baker", "de Vries", "Dunn", "Ávila"}},
            // Property by property: their numbers differ in case as the tenants' do.
            {"tenant tree", TenantTree, byNumber},
            {"property tree", PropertyTree, {"PT1", "Pt10", "PT2", "PT20", "Pt3", "PT4"}},
            {"pre rent roll", PreRentRoll, byNumber},
            {"report selector's properties", SelectorProperties, byPropertyName},
            {"property list", PropertyList, byPropertyName},
            {"mail labels", MailLabels, byNumber},
            {"mail labels from t1 to T20", MailLabelsFromT1ToT20, {"T1", "t10", "T2", "T20"}},
            {"unit list", UnitList, byPropertyName},
            {"rent detail", RentDetail, byNumber},
            {"rent detail from t1 to T20", RentDetailFromT1ToT20, {"T1", "t10", "T2", "T20"}},
            {"month's tenancies by number", MonthByNumber, byNumber},
            {"month's tenancies by name", MonthByName, byName},
            {"month's tenancies by property", MonthByProperty, byNumber},
        };
        for (const QString &backend : orderBackends())
            for (const auto &[name, reader, expected] : readers)
                QTest::newRow(qPrintable(backend + QLatin1Char(' ') + QLatin1String(name))) << backend << reader << expected;
    }
    void namesAndNumbersSortWithoutCase()
    {
        QFETCH(int, reader);
        QFETCH(QStringList, expected);
        skipWithoutLanguageOrder();
        DBTEST_OPEN(db);
        Tenancies tenancies;
        QVERIFY2(tenancies.fill(conn), qPrintable(errorText(conn)));
        QCOMPARE(read(conn, reader), expected);
    }

    // Values equal but for case fall in the order of their bytes after the case-blind key ("T1"
    // before "t1", "Elm Row" before "elm row"), on every backend and whatever language the
    // server sorts text in, in every list, tree and report.
    void equalButForCaseSortByByte_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("reader");
        QTest::addColumn<QStringList>("expected");
        const QStringList numbers = {"T1", "t1", "T2"};
        const QStringList names = {"Elm Row", "elm row", "Ávila Court"};
        const QList<std::tuple<const char *, int, QStringList>> readers = {
            {"arrears list by tenant number", ArrearsByNumber, numbers},
            {"arrears list by tenant name", ArrearsByName, numbers},
            {"arrears list by property", ArrearsByProperty, numbers},
            {"tenant list by number", TenantListByNumber, numbers},
            {"tenant list by name", TenantListByName, numbers},
            {"tenant finder", FinderTenants, numbers},
            {"rent roll by unit", RentRollByUnit, numbers},
            {"rent roll by name", RentRollByName, numbers},
            {"contact finder", FinderContacts, {"Adams", "adams", "Ávila"}},
            {"tenant tree", TenantTree, numbers},
            {"property tree", PropertyTree, {"PT1", "Pt1", "PT2"}},
            {"pre rent roll", PreRentRoll, numbers},
            {"report selector's properties", SelectorProperties, names},
            {"property list", PropertyList, names},
            {"mail labels", MailLabels, numbers},
            {"unit list", UnitList, names},
            {"rent detail", RentDetail, numbers},
            {"month's tenancies by number", MonthByNumber, numbers},
            {"month's tenancies by name", MonthByName, numbers},
            {"month's tenancies by property", MonthByProperty, numbers},
        };
        for (const QString &backend : orderBackends())
            for (const auto &[name, reader, expected] : readers)
                QTest::newRow(qPrintable(backend + QLatin1Char(' ') + QLatin1String(name))) << backend << reader << expected;
    }
    void equalButForCaseSortByByte()
    {
        QFETCH(int, reader);
        QFETCH(QStringList, expected);
        skipWithoutLanguageOrder();
        DBTEST_OPEN(db);
        Twins twins;
        QVERIFY2(twins.fill(conn), qPrintable(errorText(conn)));
        QCOMPARE(read(conn, reader), expected);
    }

    // The short lists a screen picks from sort the same way: an option list by its codes, the
    // marital statuses that take the small deduction, the units a tenancy can move into; and
    // so do the reports of one property's units.
    void shortListsSortWithoutCase_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("written");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("field");
        const QList<std::tuple<const char *, ShortList, const char *, QStringList, const char *>> lists = {
            {"areas", Areas, "sprOptArea", {}, "Code"},
            {"marital statuses", MaritalStatuses, "sprDedMaritalStatus", {}, "Code"},
            {"units to move into", Units, "sprUnitByPropID", {"PID"}, "UnitNumber"},
            {"vacant units", Units, "rptPropVacantUnit", {"PID", "TODAY"}, "UnitNumber"},
            {"unit details", Units, "rptUnitDetails", {"UID", "PID"}, "UnitNumber"},
            {"property units and tenants", Units, "rptPropUnitTenant", {"PID", "TODAY"}, "UnitNumber"},
            {"unit history", LetUnits, "rptUnitHistory", {"UID", "PID"}, "UnitNumber"},
        };
        for (const QString &backend : orderBackends())
            for (const auto &[name, written, procedure, inputs, field] : lists)
                QTest::newRow(qPrintable(backend + QLatin1Char(' ') + QLatin1String(name)))
                    << backend << int(written) << QString::fromLatin1(procedure) << inputs << QString::fromLatin1(field);
    }
    void shortListsSortWithoutCase()
    {
        QFETCH(int, written);
        QFETCH(QString, procedure);
        QFETCH(QStringList, inputs);
        QFETCH(QString, field);
        skipWithoutLanguageOrder();
        DBTEST_OPEN(db);
        // Written out of order, the one equal but for case first in lower case, so that a tie
        // broken by the record's ID comes out wrong.
        const int propertyId = dbtest::property(conn, QStringLiteral("P1"));
        for (const QString &value : {"a1", "A1", "b2", "B1", "A2", "a_1", "Ávila"}) {
            int made = 0;
            if (written == Areas) {
                made = optionRow(conn, QStringLiteral("Area"), value, value);
            } else if (written == MaritalStatuses) {
                made = insertRow(conn, QStringLiteral("MaritalStatus"), {{QStringLiteral("Code"), value}, {QStringLiteral("SmallDed"), 1}});
            } else {
                made = dbtest::unit(conn, propertyId, value);
                // The history lists the tenancies of each unit.
                if (made > 0 && written == LetUnits)
                    made = tenancy(conn, tenant(conn, QStringLiteral("T-") + value), made,
                                   applicant(conn, QStringLiteral("A-") + value, contact(conn, value, QStringLiteral("Pat"))));
            }
            QVERIFY2(made > 0, qPrintable(errorText(conn)));
        }
        // The property the units are in, all its units, and a day in the month they are listed.
        QList<Arg> args;
        for (const QString &input : inputs)
            args << (input == QLatin1String("PID") ? intArg(input, propertyId)
                     : input == QLatin1String("UID") ? intArg(input, 0)
                     : Arg{input, data::DataType::DateTime, QDate(2024, 1, 15).startOfDay()});
        QCOMPARE(procedureColumn(conn, procedure, args, qPrintable(field)),
                 (QStringList{"A1", "a1", "A2", "a_1", "B1", "b2", "Ávila"}));
    }

    // Numbers users type and numbers made from them sort as names do: the rents of "T1" before
    // those of "t1", each tenant's by date, and a day's payments "PAY-1, pay-1, pay-10, PAY-2,
    // Pay-3", whatever the server's language.
    void documentNumbersSortWithoutCaseThenByByte_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("expected");
        const QStringList typed = {"PAY-1", "pay-1", "pay-10", "PAY-2", "Pay-3"};
        const QList<std::tuple<const char *, const char *, const char *, QStringList>> lists = {
            {"arrears by tenant number", "sprArrearsNumber", "Invoice", {"T1-0124", "T1-0224", "t1-0124", "t1-0224"}},
            {"arrears by date", "sprArrearsInvoice", "Invoice", {"T1-0124", "t1-0124", "T1-0224", "t1-0224"}},
            {"payments", "sprPaymentsAll", "PaymentNum", typed},
            {"prepayments", "sprPrepaymentsAll", "PrePayNumber", typed},
        };
        for (const QString &backend : orderBackends())
            for (const auto &[name, procedure, field, expected] : lists)
                QTest::newRow(qPrintable(backend + QLatin1Char(' ') + QLatin1String(name)))
                    << backend << QString::fromLatin1(name) << QString::fromLatin1(procedure) << QString::fromLatin1(field)
                    << expected;
    }
    void documentNumbersSortWithoutCaseThenByByte()
    {
        QFETCH(QString, procedure);
        QFETCH(QString, field);
        QFETCH(QStringList, expected);
        skipWithoutLanguageOrder();
        DBTEST_OPEN(db);
        TypedNumbers numbers;
        QVERIFY2(numbers.fill(conn), qPrintable(errorText(conn)));
        const QList<Arg> period = {{QStringLiteral("From"), data::DataType::DateTime, QDate(2024, 1, 1).startOfDay()},
                                   {QStringLiteral("To"), data::DataType::DateTime, QDate(2024, 1, 31).startOfDay()}};
        const bool arrears = procedure.startsWith(QLatin1String("sprArrears"));
        QCOMPARE(procedureColumn(conn, procedure, arrears ? QList<Arg>() : period, qPrintable(field)), expected);
    }

private:
    void skipWithoutLanguageOrder()
    {
        static const bool offered = TestDatabase::offersLanguageOrder();
        if (QByteArray(QTest::currentDataTag()).startsWith("postgresql-language") && !offered)
            QSKIP("the PostgreSQL test server cannot make a database that sorts text by a language (ICU en-US)");
    }
};

TENMORA_TEST(TestTextOrder)
#include "tst_TextOrder.moc"
