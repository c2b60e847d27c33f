/*
 * Calls the database procedures for properties and units by name on every backend and compares the
 * rows they return or leave behind. Each test seeds its rows, passes typed arguments through
 * call(), and reads the result from a recordset, from the output map or, for columns a procedure
 * doesn't return, from a plain SELECT. Units are mostly seeded through newUnit(), so insNewUnit
 * also sets up many of the other tests. Argument names, types and text widths are spelled out here
 * and have to match the procedures' parameters. Money is passed raw, in ten-thousandths.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "common/DateText.h"
#include "program/properties/PropertyStore.h"

#include <QTest>

using namespace dbtest;

namespace {

// The value travels as the number 1 or 0, with the Boolean type stated beside it.
Arg bitArg(const QString &name, bool value) { return {name, data::DataType::Boolean, value ? 1 : 0}; }
Arg tinyArg(const QString &name, int value) { return {name, data::DataType::TinyInt, value}; }
// raw is the amount times 10000, so 850.00 is passed as 8500000.
Arg moneyArg(const QString &name, qint64 raw) { return {name, data::DataType::Currency, raw}; }
Arg dateArg(const QString &name, const QDate &date) { return {name, data::DataType::DateTime, date}; }

// The property insert's inputs; every value differs, so a column written from the wrong
// parameter shows.
QList<Arg> newPropertyArgs(const QString &number, const QString &name, int addressId = 0, int townId = 31)
{
    // Several values are picked to expose damage on the way: apostrophes in the supervisor and the
    // notes, phone numbers padded with spaces to the full 20 characters, and an assessed value too
    // large for 32 bits.
    return {textArg(QStringLiteral("PNum"), number, 20), textArg(QStringLiteral("PName"), name, 50),
            intArg(QStringLiteral("AdID"), addressId), bitArg(QStringLiteral("Active"), true),
            smallArg(QStringLiteral("SingleUnit"), 1), intArg(QStringLiteral("RTID"), 11),
            intArg(QStringLiteral("UTID"), 12), intArg(QStringLiteral("CoTID"), 13), intArg(QStringLiteral("PTID"), 14),
            intArg(QStringLiteral("CID"), 15), intArg(QStringLiteral("ClTID"), 16), intArg(QStringLiteral("ArID"), 17),
            intArg(QStringLiteral("MID"), 18), dateArg(QStringLiteral("Takeover"), QDate(2004, 3, 1)),
            tinyArg(QStringLiteral("Floors"), 4), moneyArg(QStringLiteral("Value"), 1234567891234),
            dateArg(QStringLiteral("Assess"), QDate(2005, 2, 28)),
            textArg(QStringLiteral("Supervisor"), QStringLiteral("Pat O'Hara"), 50),
            textArg(QStringLiteral("MSPhone1"), QStringLiteral("(519) 555-0101 x    "), 20),
            textArg(QStringLiteral("MSPhone2"), QStringLiteral("(519) 555-0102 x12  "), 20),
            textArg(QStringLiteral("MSEmail"), QStringLiteral("pat@example.org"), 50), intArg(QStringLiteral("MSAdID"), 0),
            textArg(QStringLiteral("Notes"), QStringLiteral("Roof done '04"), 500),
            textArg(QStringLiteral("AccRent"), QStringLiteral("4000"), 30), textArg(QStringLiteral("AccMaint"), QStringLiteral("4010"), 30),
            textArg(QStringLiteral("AccBadDebt"), QStringLiteral("4020"), 30), textArg(QStringLiteral("AccMisc"), QStringLiteral("4030"), 30),
            textArg(QStringLiteral("AccOther1"), QStringLiteral("4040"), 30), textArg(QStringLiteral("AccOther2"), QStringLiteral("4050"), 30),
            textArg(QStringLiteral("EnteredBy"), QStringLiteral("ADMIN"), 20), intArg(QStringLiteral("TwID"), townId)};
}

// The insert's two outputs, the new id and the automatic number. The 0 and the empty text only
// give name and type; results come back in the map handed to call().
const QList<Arg> &newPropertyOutputs()
{
    static const QList<Arg> outputs{intArg(QStringLiteral("PID"), 0), textArg(QStringLiteral("Auto"), QString(), 20)};
    return outputs;
}

// The insert and the update of a unit share this list; an update appends UID to say which row it
// changes. Of the six account codes only the first and the last are filled, so codes that slip by
// a position show up.
QList<Arg> unitArgs(const QString &number, int propertyId, int status, qint64 rentRaw)
{
    return {textArg(QStringLiteral("UNum"), number, 20), intArg(QStringLiteral("AdID"), 0),
            moneyArg(QStringLiteral("Rent"), rentRaw), moneyArg(QStringLiteral("PScale"), 5000000),
            moneyArg(QStringLiteral("MScale"), 6000000), tinyArg(QStringLiteral("Floor"), 2),
            intArg(QStringLiteral("PropID"), propertyId), tinyArg(QStringLiteral("Status"), status),
            dateArg(QStringLiteral("DateAvail"), QDate(2005, 6, 1)), intArg(QStringLiteral("UTID"), 7),
            intArg(QStringLiteral("RTID"), 8), textArg(QStringLiteral("Notes"), QStringLiteral("Corner unit"), 400),
            textArg(QStringLiteral("AccRent"), QStringLiteral("4000"), 30), textArg(QStringLiteral("AccMaint"), QString(), 30),
            textArg(QStringLiteral("AccBadDebt"), QString(), 30), textArg(QStringLiteral("AccMisc"), QString(), 30),
            textArg(QStringLiteral("AccOther1"), QString(), 30), textArg(QStringLiteral("AccOther2"), QStringLiteral("4999"), 30),
            textArg(QStringLiteral("User"), QStringLiteral("ADMIN"), 20)};
}

// Adds a unit through insNewUnit and returns its id, or 0 when the call fails, so a caller can
// test for a positive id and print errorText(). The rent is fixed at 850.00.
int newUnit(data::Connection &conn, const QString &number, int propertyId, int status = 0)
{
    QVariantMap out;
    if (!call(conn, QStringLiteral("insNewUnit"), unitArgs(number, propertyId, status, 8500000), nullptr,
              {intArg(QStringLiteral("UID"), 0)}, &out))
        return 0;
    return out.value(QStringLiteral("UID")).toInt();
}

// Collects one column from all rows as text, in the order the procedure returned them. Ids come
// out as text too, so they are compared with QString::number(); no rows gives an empty list.
QStringList column(data::Recordset rows, const QString &name)
{
    QStringList values;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        values << rows[name].toText();
    return values;
}

// Defines an optional field. table says whose field it is, 0 for properties and 1 for units, and
// order decides its position in the lists. Required 1 and FieldType 2 are fixed because a later
// test expects to read them back.
int definition(data::Connection &conn, const QString &name, int table, bool active = true, int order = 0)
{
    return insertRow(conn, QStringLiteral("OptionalFields"),
                     {{QStringLiteral("Name"), name}, {QStringLiteral("Active"), active ? 1 : 0},
                      {QStringLiteral("Required"), 1}, {QStringLiteral("FieldType"), 2}, {QStringLiteral("DataType"), 0},
                      {QStringLiteral("optList"), -1}, {QStringLiteral("optOrder"), order},
                      {QStringLiteral("TableFrom"), table}});
}

}

class TestPropertyProcedures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aNewPropertyIsStoredWholeWithItsTown_data()
    {
        QTest::addColumn<QString>("backend");
        // The numbering setting decides where the property's number comes from: 1 makes the
        // database assign it, while 0 and 2 both keep the typed code.
        QTest::addColumn<int>("numbering");
        QTest::addColumn<QString>("expectedNumber");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(" typed code"))) << backend << 0 << QStringLiteral("1040");
            QTest::newRow(qPrintable(backend + QStringLiteral(" numbering 2 counts as typed"))) << backend << 2 << QStringLiteral("1040");
            // The automatic number is the prefix PR followed by the counter 7 padded to four
            // digits.
            QTest::newRow(qPrintable(backend + QStringLiteral(" automatic"))) << backend << 1 << QStringLiteral("PR0007");
        }
    }
    void aNewPropertyIsStoredWholeWithItsTown()
    {
        DBTEST_OPEN(db);
        QFETCH(int, numbering);
        QFETCH(QString, expectedNumber);
        // The UPDATE has no WHERE and inserts nothing, so it relies on the AutoNumber row being
        // there already. Fixing the prefix and the counter makes the number predictable.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [AutoNumber] SET [ANProperty] = ?, [PropPrefix] = 'PR', [PropNumber] = 7;"), {numbering}));
        // The address has city 3 while the property's own city argument is 15. The difference
        // matters below, where both are read.
        const int addressId = address(conn, QStringLiteral("12 King's Road"), 3, 4, QStringLiteral("N2L 3G1"));
        QVariantMap out;
        // The typed code 1040 is passed in every row, so in the automatic row the assigned number
        // also has to win over it.
        QVERIFY2(call(conn, QStringLiteral("insNewProperty"), newPropertyArgs(QStringLiteral("1040"), QStringLiteral("Maple Court"), addressId),
                      nullptr, newPropertyOutputs(), &out), qPrintable(errorText(conn)));
        const int id = out.value(QStringLiteral("PID")).toInt();
        QVERIFY(id > 0);
        // The output number and the counter are checked only when the database assigns the number.
        // Using 7 must move the counter to 8, or the next property would get the same code.
        if (numbering == 1) {
            QCOMPARE(out.value(QStringLiteral("Auto")).toString(), expectedNumber);
            QCOMPARE(scalar(conn, QStringLiteral("SELECT [PropNumber] FROM [AutoNumber];")).toInt(), 8);
        }

        data::Recordset row;
        QVERIFY2(call(conn, QStringLiteral("sprPropertyOneID"), {intArg(QStringLiteral("PID"), id)}, &row), qPrintable(errorText(conn)));
        // The join to the address must give one row for the property. The fields below are read
        // straight away, as the recordset already stands on its first row.
        QCOMPARE(row.recordCount(), 1);
        QCOMPARE(row[QStringLiteral("Number")].toText(), expectedNumber);
        QCOMPARE(row[QStringLiteral("Name")].toText(), QStringLiteral("Maple Court"));
        QCOMPARE(row[QStringLiteral("Street1")].toText(), QStringLiteral("12 King's Road"));
        // This is the city of the joined address, not the city stored on the property itself.
        QCOMPARE(row[QStringLiteral("City_ID")].toInt(), 3);
        QCOMPARE(row[QStringLiteral("Province_ID")].toInt(), 4);
        QCOMPARE(row[QStringLiteral("PostalCode")].toText(), QStringLiteral("N2L 3G1"));
        QCOMPARE(row[QStringLiteral("Active")].toInt(), 1);
        QCOMPARE(row[QStringLiteral("SingleUnit")].toInt(), 1);
        QCOMPARE(row[QStringLiteral("RentalType_ID")].toInt(), 11);
        QCOMPARE(row[QStringLiteral("UnitType_ID")].toInt(), 12);
        QCOMPARE(row[QStringLiteral("ComplexType_ID")].toInt(), 13);
        QCOMPARE(row[QStringLiteral("ProgramType_ID")].toInt(), 14);
        QCOMPARE(row[QStringLiteral("ClientType_ID")].toInt(), 16);
        QCOMPARE(row[QStringLiteral("Area_ID")].toInt(), 17);
        QCOMPARE(row[QStringLiteral("Municipality_ID")].toInt(), 18);
        QCOMPARE(row[QStringLiteral("Town_ID")].toInt(), 31);
        QCOMPARE(row[QStringLiteral("TakeoverDate")].toDate(), QDate(2004, 3, 1));
        QCOMPARE(row[QStringLiteral("Floors")].toInt(), 4);
        // Read as 64 bits, since 1234567891234, or 123,456,789.1234, doesn't fit an int.
        QCOMPARE(row[QStringLiteral("AssessedValue")].toInt64(), qint64(1234567891234));
        QCOMPARE(row[QStringLiteral("AssessDate")].toDate(), QDate(2005, 2, 28));
        QCOMPARE(row[QStringLiteral("Supervisor")].toText(), QStringLiteral("Pat O'Hara"));
        // The two trailing spaces must survive: the number is stored at its full width, not
        // trimmed.
        QCOMPARE(row[QStringLiteral("MSPhone2")].toText(), QStringLiteral("(519) 555-0102 x12  "));
        QCOMPARE(row[QStringLiteral("MSEmail")].toText(), QStringLiteral("pat@example.org"));
        QCOMPARE(row[QStringLiteral("Notes")].toText(), QStringLiteral("Roof done '04"));
        QCOMPARE(row[QStringLiteral("AccRent")].toText(), QStringLiteral("4000"));
        QCOMPARE(row[QStringLiteral("AccOther2")].toText(), QStringLiteral("4050"));
        // sprPropertyOneID returns the address's city under the name City_ID, so the property's
        // own 15 has to be read directly from the table.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [City_ID] FROM [Property] WHERE [ID] = ?;"), {id}).toInt(), 15);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [EnteredBy] FROM [Property] WHERE [ID] = ?;"), {id}).toString(), QStringLiteral("ADMIN"));
    }

    void aDuplicateCodeIsRefused_data() { TestDatabase::addBackendData(); }
    // The second property has another name but the same code, so it is the code that must be
    // unique. The count of 1 shows that the refused insert left no row behind.
    void aDuplicateCodeIsRefused()
    {
        DBTEST_OPEN(db);
        QVERIFY(call(conn, QStringLiteral("insNewProperty"), newPropertyArgs(QStringLiteral("1040"), QStringLiteral("A")), nullptr,
                     newPropertyOutputs()));
        QVERIFY(!call(conn, QStringLiteral("insNewProperty"), newPropertyArgs(QStringLiteral("1040"), QStringLiteral("B")), nullptr,
                      newPropertyOutputs()));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Property];")).toInt(), 1);
    }

    void anUpdateRewritesThePropertyAndStampsIt_data() { TestDatabase::addBackendData(); }
    void anUpdateRewritesThePropertyAndStampsIt()
    {
        DBTEST_OPEN(db);
        QVariantMap out;
        QVERIFY(call(conn, QStringLiteral("insNewProperty"), newPropertyArgs(QStringLiteral("1040"), QStringLiteral("Maple Court")),
                     nullptr, newPropertyOutputs(), &out));
        const int id = out.value(QStringLiteral("PID")).toInt();
        // The list is written out because updProperty names some parameters differently from the
        // insert, such as TakeoverDate for Takeover and MSAddress_ID for MSAdID. The type ids move
        // from the teens to the twenties, so a column the update forgets would still show its old
        // value. PID picks the row.
        const QList<Arg> update{
            textArg(QStringLiteral("PNum"), QStringLiteral("1041"), 20), textArg(QStringLiteral("PName"), QStringLiteral("Oak Lane"), 50),
            intArg(QStringLiteral("AdID"), 5), bitArg(QStringLiteral("Active"), false), intArg(QStringLiteral("RTID"), 21),
            intArg(QStringLiteral("UTID"), 22), intArg(QStringLiteral("CoTID"), 23), intArg(QStringLiteral("PTID"), 24),
            intArg(QStringLiteral("CID"), 25), intArg(QStringLiteral("ClTID"), 26), intArg(QStringLiteral("ArID"), 27),
            intArg(QStringLiteral("MID"), 28), textArg(QStringLiteral("Supervisor"), QStringLiteral("Sam"), 50),
            textArg(QStringLiteral("MSPhone1"), QStringLiteral("1"), 20), textArg(QStringLiteral("MSPhone2"), QStringLiteral("2"), 20),
            textArg(QStringLiteral("MSEmail"), QString(), 50), intArg(QStringLiteral("MSAddress_ID"), 6),
            textArg(QStringLiteral("Notes"), QStringLiteral("n"), 500), dateArg(QStringLiteral("TakeoverDate"), QDate(1899, 12, 31)),
            tinyArg(QStringLiteral("Floors"), 0), moneyArg(QStringLiteral("AssessedValue"), 120050000),
            dateArg(QStringLiteral("AssessDate"), QDate(2006, 1, 2)), textArg(QStringLiteral("AccRent"), QStringLiteral("5000"), 30),
            textArg(QStringLiteral("AccMaint"), QString(), 30), textArg(QStringLiteral("AccBadDebt"), QString(), 30),
            textArg(QStringLiteral("AccMisc"), QString(), 30), textArg(QStringLiteral("AccOther1"), QString(), 30),
            textArg(QStringLiteral("AccOther2"), QString(), 30), textArg(QStringLiteral("User"), QStringLiteral("CLERK"), 20),
            intArg(QStringLiteral("TwID"), 41), intArg(QStringLiteral("PID"), id)};
        QVERIFY2(call(conn, QStringLiteral("updProperty"), update), qPrintable(errorText(conn)));
        data::Recordset row;
        QVERIFY(call(conn, QStringLiteral("sprPropertyOneID"), {intArg(QStringLiteral("PID"), id)}, &row));
        QCOMPARE(row[QStringLiteral("Number")].toText(), QStringLiteral("1041"));
        QCOMPARE(row[QStringLiteral("Name")].toText(), QStringLiteral("Oak Lane"));
        QCOMPARE(row[QStringLiteral("Active")].toInt(), 0);
        // SingleUnit is not among the update's parameters, so the 1 from the insert must still be
        // there.
        QCOMPARE(row[QStringLiteral("SingleUnit")].toInt(), 1);
        QCOMPARE(row[QStringLiteral("Town_ID")].toInt(), 41);
        QCOMPARE(row[QStringLiteral("MSAddress_ID")].toInt(), 6);
        // A floor count of 0 is a value like any other and replaces the earlier 4.
        QCOMPARE(row[QStringLiteral("Floors")].toInt(), 0);
        QCOMPARE(row[QStringLiteral("AssessedValue")].toInt64(), qint64(120050000));
        // The update passed 31 December 1899, and DateText has to recognise what comes back as no
        // date.
        QVERIFY(DateText::isEmptyDate(row[QStringLiteral("TakeoverDate")].toDate()));
        QCOMPARE(row[QStringLiteral("AccRent")].toText(), QStringLiteral("5000"));
        // The stamp takes its name from the User argument. The time can't be predicted, so the
        // next check only asks that one was set.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [MaintainedBy] FROM [Property] WHERE [ID] = ?;"), {id}).toString(), QStringLiteral("CLERK"));
        QVERIFY(!scalar(conn, QStringLiteral("SELECT [Maintained] FROM [Property] WHERE [ID] = ?;"), {id}).isNull());
    }

    void newUnitsGoLastAndKeepTheirPlaceOnUpdate_data() { TestDatabase::addBackendData(); }
    // A new unit gets the place after the highest one on its own property, and an update leaves
    // the place alone. The units are added in an order that tells this rule apart from counting
    // rows or numbering across properties.
    void newUnitsGoLastAndKeepTheirPlaceOnUpdate()
    {
        DBTEST_OPEN(db);
        const int maple = dbtest::property(conn, QStringLiteral("1040"));
        const int oak = dbtest::property(conn, QStringLiteral("1050"));
        const int first = newUnit(conn, QStringLiteral("101"), maple);
        QVERIFY2(first > 0, qPrintable(errorText(conn)));
        const int second = newUnit(conn, QStringLiteral("102"), maple);
        const int other = newUnit(conn, QStringLiteral("1"), oak);
        // Moving the first unit to 5 opens a gap. Two units are on the property now, so a place
        // taken from the row count would be 2, while one above the highest is 6.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Unit] SET [UOrder] = 5 WHERE [ID] = ?;"), {first}));
        const int third = newUnit(conn, QStringLiteral("103"), maple);
        const QString order = QStringLiteral("SELECT [UOrder] FROM [Unit] WHERE [ID] = ?;");
        QCOMPARE(scalar(conn, order, {second}).toInt(), 1);
        // The first unit of the other property starts at 0 again, although two units were stored
        // before it.
        QCOMPARE(scalar(conn, order, {other}).toInt(), 0);
        QCOMPARE(scalar(conn, order, {third}).toInt(), 6);

        // The number, the status and the rent change while the other arguments stay as inserted.
        // The list has no argument for the place.
        QList<Arg> update = unitArgs(QStringLiteral("102A"), maple, 2, 9000000);
        update << intArg(QStringLiteral("UID"), second);
        QVERIFY2(call(conn, QStringLiteral("updUnit"), update), qPrintable(errorText(conn)));
        QCOMPARE(scalar(conn, order, {second}).toInt(), 1);

        data::Recordset row;
        QVERIFY(call(conn, QStringLiteral("sprUnitOneID"), {intArg(QStringLiteral("UID"), second)}, &row));
        // The unit was stored with address id 0 and must still come back as one row; a missing
        // address may not hide the unit.
        QCOMPARE(row.recordCount(), 1);
        QCOMPARE(row[QStringLiteral("UnitNumber")].toText(), QStringLiteral("102A"));
        QCOMPARE(row[QStringLiteral("Rent")].toInt64(), qint64(9000000));
        QCOMPARE(row[QStringLiteral("PScale")].toInt64(), qint64(5000000));
        QCOMPARE(row[QStringLiteral("Status")].toInt(), 2);
        QCOMPARE(row[QStringLiteral("Floor")].toInt(), 2);
        QCOMPARE(row[QStringLiteral("DateAvail")].toDate(), QDate(2005, 6, 1));
        // These three columns come from the unit's property, so the screen needs no second query
        // to show where the unit belongs.
        QCOMPARE(row[QStringLiteral("PropNum")].toText(), QStringLiteral("1040"));
        QCOMPARE(row[QStringLiteral("Property")].toText(), QStringLiteral("Maple Court 1040"));
        QCOMPARE(row[QStringLiteral("PropFloors")].toInt(), 1);
        QCOMPARE(row[QStringLiteral("Notes")].toText(), QStringLiteral("Corner unit"));
        QCOMPARE(row[QStringLiteral("AccOther2")].toText(), QStringLiteral("4999"));
        // Without an address the street is null, not an empty text.
        QVERIFY(row[QStringLiteral("Street1")].isNull());
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [MaintainedBy] FROM [Unit] WHERE [ID] = ?;"), {second}).toString(), QStringLiteral("ADMIN"));

        data::Recordset none;
        // An unknown id is no error: the call succeeds and returns no rows, so callers have to
        // look at the count.
        QVERIFY(call(conn, QStringLiteral("sprUnitOneID"), {intArg(QStringLiteral("UID"), 999999)}, &none));
        QCOMPARE(none.recordCount(), 0);
    }

    void theTreesListActivePropertiesAndUnitsInOrder_data() { TestDatabase::addBackendData(); }
    // Covers the reads behind the trees: the property lists, the unit lists for the whole tree and
    // for one property, and the search among units. Numbers, statuses and insert order are mixed
    // on purpose so that each sort and filter shows in the result.
    void theTreesListActivePropertiesAndUnitsInOrder()
    {
        DBTEST_OPEN(db);
        // The higher number is stored first, so sorting by number and sorting by insert order give
        // different lists.
        const int oak = dbtest::property(conn, QStringLiteral("2000"));
        const int maple = dbtest::property(conn, QStringLiteral("1040"));
        const int closed = dbtest::property(conn, QStringLiteral("1500"));
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Property] SET [Active] = 0 WHERE [ID] = ?;"), {closed}));
        // The units of Maple get places 0 to 3 in this order: B, A, C, D. Their statuses are 0, 5,
        // 3 and 1, of which 5 and 3 are left out of the active lists.
        const int b = newUnit(conn, QStringLiteral("B"), maple);
        const int a = newUnit(conn, QStringLiteral("A"), maple, 5);
        const int c = newUnit(conn, QStringLiteral("C"), maple, 3);
        const int d = newUnit(conn, QStringLiteral("D"), maple, 1);
        // This unit has an ordinary status but sits on an inactive property, so it must stay out
        // of every unit list below.
        newUnit(conn, QStringLiteral("X"), closed);
        const int o = newUnit(conn, QStringLiteral("O"), oak, 4);
        // Swap the first two places: the tree follows the stored order, not the insert order.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Unit] SET [UOrder] = 1 - [UOrder] WHERE [ID] IN (?, ?);"), {a, b}));

        data::Recordset rows;
        QVERIFY(call(conn, QStringLiteral("sprPropertyTree"), {}, &rows));
        // The full list keeps the inactive 1500 between the other two; the active list below drops
        // it.
        QCOMPARE(column(rows, QStringLiteral("Number")), (QStringList{QStringLiteral("1040"), QStringLiteral("1500"), QStringLiteral("2000")}));
        QVERIFY(call(conn, QStringLiteral("sprPropertyTreeAct"), {}, &rows));
        QCOMPARE(column(rows, QStringLiteral("Number")), (QStringList{QStringLiteral("1040"), QStringLiteral("2000")}));
        QCOMPARE(column(rows, QStringLiteral("ID")), (QStringList{QString::number(maple), QString::number(oak)}));

        QVERIFY(call(conn, QStringLiteral("sprUnitTree"), {}, &rows));
        // Oak's unit leads although Oak has the higher number: the unit rows group their
        // properties in another order than the property list does. Within Maple the stored places
        // decide, so A comes before B after the swap.
        QCOMPARE(column(rows, QStringLiteral("UnitNumber")),
                 (QStringList{QStringLiteral("O"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));
        QVERIFY(call(conn, QStringLiteral("sprUnitTreeAct"), {}, &rows));
        // A with status 5 and C with status 3 are gone. O with status 4 and D with status 1 stay,
        // so active here means more than vacant.
        QCOMPARE(column(rows, QStringLiteral("UnitNumber")), (QStringList{QStringLiteral("O"), QStringLiteral("B"), QStringLiteral("D")}));
        QCOMPARE(column(rows, QStringLiteral("Property_ID")),
                 (QStringList{QString::number(oak), QString::number(maple), QString::number(maple)}));

        // One property's nodes, read when it opens: the same rows and order as the whole tree's.
        const auto units = [&](int propertyId, int all) {
            // A failed call gives the list "failed", which can't be mistaken for a property
            // without units.
            data::Recordset one;
            if (!call(conn, QStringLiteral("sprUnitTreeProperty"), {intArg(QStringLiteral("PID"), propertyId), intArg(QStringLiteral("ListAll"), all)}, &one))
                return QStringList{QStringLiteral("failed")};
            return column(one, QStringLiteral("UnitNumber"));
        };
        // ListAll 1 brings back the units with statuses 3 and 5; ListAll 0, in the next check,
        // leaves them out.
        QCOMPARE(units(maple, 1), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}));
        QCOMPARE(units(maple, 0), (QStringList{QStringLiteral("B"), QStringLiteral("D")}));
        QCOMPARE(units(oak, 0), QStringList{QStringLiteral("O")});
        // An unknown property gives an empty list, not a failure.
        QCOMPARE(units(424242, 1), QStringList());

        // Jump To's search among the unit nodes: the first in the tree's order, case aside,
        // the user's text taken as it stands.
        const int wild = newUnit(conn, QStringLiteral("B_2%"), oak, 0);
        // Runs the search and packs the outcome into one text: number and property id as in B/12,
        // an empty text for no match, and "failed" when the query itself fails.
        const auto find = [&](const QString &text, bool all) {
            properties::TreeRow row;
            bool found = false;
            if (!properties::findUnitInTree(conn, text, all, &row, &found))
                return QStringLiteral("failed");
            return found ? row.number + QLatin1Char('/') + QString::number(row.parentId) : QString();
        };
        // Maple (1040) stands above Oak (2000) in the tree although Oak was stored first.
        QCOMPARE(find(QStringLiteral("b"), false), QStringLiteral("B/%1").arg(maple));
        // A is inactive, so it is found only when all units are searched, as the next check does.
        QCOMPARE(find(QStringLiteral("a"), false), QString());
        QCOMPARE(find(QStringLiteral("a"), true), QStringLiteral("A/%1").arg(maple));
        // As a wildcard the underscore would match any character and stop at A on Maple, the first
        // unit in the tree. Taken literally it occurs only in B_2%, and in the middle, so the
        // search looks inside the number and not just at its start.
        QCOMPARE(find(QStringLiteral("_"), true), QStringLiteral("B_2%/%1").arg(oak));
        QCOMPARE(find(QStringLiteral("2%"), true), QStringLiteral("B_2%/%1").arg(oak));
        // As a wildcard the percent sign would match every unit and return A on Maple; it has to
        // be escaped to reach B_2%.
        QCOMPARE(find(QStringLiteral("%"), true), QStringLiteral("B_2%/%1").arg(oak));
        // X exists, but its property is inactive. Searching all units widens the unit statuses
        // only, not the properties.
        QCOMPARE(find(QStringLiteral("x"), true), QString());
        // Only the rows of these units matter to the test, not their ids; the macro keeps the
        // unused variables from raising warnings.
        Q_UNUSED(wild);
        Q_UNUSED(c);
        Q_UNUSED(d);
        Q_UNUSED(o);
    }

    void optionalValuesAreReadWithTheirDefinitions_data() { TestDatabase::addBackendData(); }
    // Properties and units keep optional values in the same way, so one loop runs the same steps
    // for both: read without values, insert, read, update, read, then read for another record.
    void optionalValuesAreReadWithTheirDefinitions()
    {
        DBTEST_OPEN(db);
        const int maple = dbtest::property(conn, QStringLiteral("1040"));
        const int unitId = newUnit(conn, QStringLiteral("101"), maple);
        // Parking is stored first with order 2 and Roof second with order 1, so the expected list,
        // Roof then Parking, can only come from optOrder. Retired is inactive and must not appear
        // at all.
        const int parking = definition(conn, QStringLiteral("Parking"), 0, true, 2);
        const int roof = definition(conn, QStringLiteral("Roof"), 0, true, 1);
        definition(conn, QStringLiteral("Retired"), 0, false);
        const int balcony = definition(conn, QStringLiteral("Balcony"), 1);

        // The procedure names are put together from this word, for example insPropertyOF and
        // insUnitOF. Both sets must keep the same parameters apart from the key, PID or UID.
        for (const QString &kind : {QStringLiteral("Property"), QStringLiteral("Unit")}) {
            const bool isProperty = kind == QLatin1String("Property");
            const QString key = isProperty ? QStringLiteral("PID") : QStringLiteral("UID");
            const QString recordColumn = isProperty ? QStringLiteral("Property_ID") : QStringLiteral("Unit_ID");
            const int recordId = isProperty ? maple : unitId;
            const int field = isProperty ? parking : balcony;
            data::Recordset rows;
            // Id 0 belongs to no record, yet every active definition still comes back. That is how
            // a record not saved yet gets its list of fields to fill in.
            QVERIFY2(call(conn, QStringLiteral("sprOptionalFields") + kind, {intArg(key, 0)}, &rows), qPrintable(errorText(conn)));
            QCOMPARE(column(rows, QStringLiteral("Name")),
                     isProperty ? (QStringList{QStringLiteral("Roof"), QStringLiteral("Parking")}) : QStringList{QStringLiteral("Balcony")});
            rows.moveFirst();
            // A null OptionalFields_ID marks a definition that has no stored value for this
            // record.
            QVERIFY(rows[QStringLiteral("OptionalFields_ID")].isNull());
            QVERIFY(rows[QStringLiteral("FieldData2")].isNull());

            QVERIFY2(call(conn, QStringLiteral("ins") + kind + QStringLiteral("OF"),
                          {intArg(QStringLiteral("OFID"), field), intArg(key, recordId), bitArg(QStringLiteral("FD1"), true),
                           textArg(QStringLiteral("FD2"), QStringLiteral("Lot 'B'"), 250)}),
                     qPrintable(errorText(conn)));
            QVERIFY(call(conn, QStringLiteral("sprOptionalFields") + kind, {intArg(key, recordId)}, &rows));
            // The field just written is the last row in both passes: Parking follows Roof for the
            // property, and Balcony is the only row for the unit.
            rows.moveLast();
            QCOMPARE(rows[QStringLiteral("ID")].toInt(), field);
            // ID comes from the definition and is there in any case. OptionalFields_ID comes from
            // the stored value, so it matches only once the insert has worked.
            QCOMPARE(rows[QStringLiteral("OptionalFields_ID")].toInt(), field);
            QCOMPARE(rows[recordColumn].toInt(), recordId);
            QCOMPARE(rows[QStringLiteral("FieldData1")].toInt(), 1);
            QCOMPARE(rows[QStringLiteral("FieldData2")].toText(), QStringLiteral("Lot 'B'"));
            QCOMPARE(rows[QStringLiteral("Required")].toInt(), 1);
            QCOMPARE(rows[QStringLiteral("FieldType")].toInt(), 2);

            QVERIFY(call(conn, QStringLiteral("upd") + kind + QStringLiteral("OF"),
                         {intArg(QStringLiteral("OFID"), field), intArg(key, recordId), bitArg(QStringLiteral("FD1"), false),
                          textArg(QStringLiteral("FD2"), QString(), 250)}));
            QVERIFY(call(conn, QStringLiteral("sprOptionalFields") + kind, {intArg(key, recordId)}, &rows));
            rows.moveLast();
            QCOMPARE(rows[QStringLiteral("FieldData1")].toInt(), 0);
            // An empty and a null QString compare equal, so this check doesn't tell an empty text
            // from a null column.
            QCOMPARE(rows[QStringLiteral("FieldData2")].toText(), QString());
            // Another record's value is not this record's.
            QVERIFY(call(conn, QStringLiteral("sprOptionalFields") + kind, {intArg(key, recordId + 1000)}, &rows));
            // The last definition is still listed for an id 1000 higher, but without a value: the
            // record has to be part of the match, not only the field.
            rows.moveLast();
            QVERIFY(rows[QStringLiteral("OptionalFields_ID")].isNull());
        }
        Q_UNUSED(roof);
    }

    void propertyLookupsOfTheUnitsScreen_data() { TestDatabase::addBackendData(); }
    void propertyLookupsOfTheUnitsScreen()
    {
        DBTEST_OPEN(db);
        const int addressId = address(conn, QStringLiteral("1 Elm St"), 3, 4, QStringLiteral("N2L 3G1"));
        const int maple = dbtest::property(conn, QStringLiteral("1040"), addressId);
        // This property is given no address, which is the second case for the address lookup.
        const int bare = dbtest::property(conn, QStringLiteral("1050"));
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Property] SET [Floors] = 3 WHERE [ID] = ?;"), {maple}));

        data::Recordset rows;
        QVERIFY(call(conn, QStringLiteral("sprPropertyAddressID"), {intArg(QStringLiteral("PID"), maple)}, &rows));
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows[QStringLiteral("Street1")].toText(), QStringLiteral("1 Elm St"));
        QCOMPARE(rows[QStringLiteral("City_ID")].toInt(), 3);
        QCOMPARE(rows[QStringLiteral("Province_ID")].toInt(), 4);
        QCOMPARE(rows[QStringLiteral("PostalCode")].toText(), QStringLiteral("N2L 3G1"));
        QVERIFY(call(conn, QStringLiteral("sprPropertyAddressID"), {intArg(QStringLiteral("PID"), bare)}, &rows));
        // No address means no row at all. This differs from sprUnitOneID, which keeps the unit's
        // row and leaves the street null.
        QCOMPARE(rows.recordCount(), 0);

        QVERIFY(call(conn, QStringLiteral("sprPropertyFloors"), {intArg(QStringLiteral("PID"), maple)}, &rows));
        QCOMPARE(rows[QStringLiteral("Floors")].toInt(), 3);
        QVERIFY(call(conn, QStringLiteral("sprPropertyFloors"), {intArg(QStringLiteral("PID"), 999999)}, &rows));
        // An unknown property gives no row, so a missing property can't be confused with one whose
        // floor count is 0.
        QCOMPARE(rows.recordCount(), 0);

        // The property's units with their stored status: whether one is let is the program's.
        const auto statuses = [&](int propertyId) {
            // Returns the statuses of one property's units as text. The shared recordset is
            // reused, so each call replaces what an earlier lookup left in it.
            QStringList out;
            if (!call(conn, QStringLiteral("sprUnitOccupied"), {intArg(QStringLiteral("PID"), propertyId)}, &rows))
                return QStringList{QStringLiteral("failed")};
            for (rows.moveFirst(); !rows.eof(); rows.moveNext())
                out << QString::number(rows[QStringLiteral("Status")].toInt());
            // Sorted because the order of the rows is not part of what is checked here.
            out.sort();
            return out;
        };
        newUnit(conn, QStringLiteral("101"), maple, 0);
        newUnit(conn, QStringLiteral("1"), bare, 4);
        // The unit with status 4 is on the other property, so it must not appear in this list.
        QCOMPARE(statuses(maple), QStringList{QStringLiteral("0")});
        newUnit(conn, QStringLiteral("102"), maple, 1);
        // Both units are returned, with status 0 beside status 1: the procedure doesn't filter to
        // occupied units, whatever its name suggests.
        QCOMPARE(statuses(maple), (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
        QCOMPARE(statuses(bare), QStringList{QStringLiteral("4")});
    }

    void assetsAreListedForTheirPropertyOnly_data() { TestDatabase::addBackendData(); }
    void assetsAreListedForTheirPropertyOnly()
    {
        DBTEST_OPEN(db);
        const int maple = dbtest::property(conn, QStringLiteral("1040"));
        const int oak = dbtest::property(conn, QStringLiteral("1050"));
        // The boiler is the asset filled in most fully, with an amount of 12,005.00 and a comment
        // with an apostrophe; its fields are read back below.
        const int boiler = insertRow(conn, QStringLiteral("PropertyAssets"),
                                     {{QStringLiteral("Property_ID"), maple}, {QStringLiteral("Asset"), QStringLiteral("Boiler")},
                                      {QStringLiteral("SerialNum"), QStringLiteral("B-1")}, {QStringLiteral("Amount"), 120050000},
                                      {QStringLiteral("Comment"), QStringLiteral("Tenant's note")}});
        // The other property's asset is stored between the two of Maple, so a missing filter would
        // put Fence in the middle of the list.
        insertRow(conn, QStringLiteral("PropertyAssets"), {{QStringLiteral("Property_ID"), oak}, {QStringLiteral("Asset"), QStringLiteral("Fence")}});
        insertRow(conn, QStringLiteral("PropertyAssets"), {{QStringLiteral("Property_ID"), maple}, {QStringLiteral("Asset"), QStringLiteral("Roof")}});
        data::Recordset rows;
        QVERIFY(call(conn, QStringLiteral("sprPropertyAssets"), {intArg(QStringLiteral("PID"), maple)}, &rows));
        QCOMPARE(column(rows, QStringLiteral("Asset")), (QStringList{QStringLiteral("Boiler"), QStringLiteral("Roof")}));
        // column() has walked the rows, so the cursor is put back on the boiler before its fields
        // are read.
        rows.moveFirst();
        QCOMPARE(rows[QStringLiteral("ID")].toInt(), boiler);
        QCOMPARE(rows[QStringLiteral("Property_ID")].toInt(), maple);
        QCOMPARE(rows[QStringLiteral("Amount")].toInt64(), qint64(120050000));
        QCOMPARE(rows[QStringLiteral("Comment")].toText(), QStringLiteral("Tenant's note"));
        // No purchase date was given, so only the presence of the column is checked, not its
        // value.
        QVERIFY(rows[QStringLiteral("DatePurchase")].exists());
    }

    void theHistoryListsEveryTenancyOfTheUnit_data() { TestDatabase::addBackendData(); }
    // A unit's history has to hold past and current tenancies, the latest first, and nothing from
    // other units of the same property.
    void theHistoryListsEveryTenancyOfTheUnit()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        // The condition matches every tenancy stored so far, so this has to run before the second
        // one is added; otherwise both would get the same dates and rent.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [MoveIn] = ?, [MoveOut] = ?, [Rent] = ? WHERE [ID] > 0;"),
                     {QDate(2003, 5, 1), QDate(2004, 4, 30), 65000000}));
        const int later = tenant(conn, QStringLiteral("T0099"));
        const int laterTenancy = tenancy(conn, later, t.unitId, t.applicantId);
        // The second tenancy gets a later move-in and no move-out date here, and must be listed
        // all the same.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [MoveIn] = ?, [Rent] = ? WHERE [ID] = ?;"),
                     {QDate(2004, 6, 1), 70000000, laterTenancy}));
        // This unit is on the same property but was never let. It shows that the history is
        // filtered by unit, not by property.
        const int otherUnit = newUnit(conn, QStringLiteral("999"), t.propertyId);

        data::Recordset rows;
        QVERIFY2(call(conn, QStringLiteral("sprUnitHistory"), {intArg(QStringLiteral("UID"), t.unitId)}, &rows), qPrintable(errorText(conn)));
        QCOMPARE(rows.recordCount(), 2);
        // The tenancy that began on 1 June 2004 comes before the one from 1 May 2003, and it is
        // read without moving the cursor first.
        QCOMPARE(rows[QStringLiteral("TenantNumber")].toText(), QStringLiteral("T0099"));
        QCOMPARE(rows[QStringLiteral("Rent")].toInt64(), qint64(70000000));
        rows.moveNext();
        QCOMPARE(rows[QStringLiteral("MoveIn")].toDate(), QDate(2003, 5, 1));
        QCOMPARE(rows[QStringLiteral("MoveOut")].toDate(), QDate(2004, 4, 30));
        // The tenant's name has to come along with the tenancy, since the history grid shows it
        // next to the number.
        QVERIFY(!rows[QStringLiteral("LastName")].toText().isEmpty());
        QVERIFY(rows[QStringLiteral("FirstName")].exists());
        QVERIFY(call(conn, QStringLiteral("sprUnitHistory"), {intArg(QStringLiteral("UID"), otherUnit)}, &rows));
        // A unit without tenancies gives a successful call and no rows.
        QCOMPARE(rows.recordCount(), 0);
    }
};

TENMORA_TEST(TestPropertyProcedures)
#include "tst_PropertyProcedures.moc"
