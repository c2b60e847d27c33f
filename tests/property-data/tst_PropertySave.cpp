/*
 * Runs property saving, loading and occupancy checks against a database, with test rows supplied
 * per backend. A PropertyEdit is built in memory, passed to saveProperty, then checked twice: in
 * the edit itself, where new IDs and flags land, and in the tables through plain SQL or the read
 * functions. Update tests start from storedProperty, which saves a record and loads it back so
 * that the edit holds the stored baseline. Failures are provoked by renaming a table, reusing a
 * property number or pointing at a row that isn't there, and the tests then check that both the
 * database and the edit are as before.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/properties/PropertySave.h"
#include "program/properties/PropertyStore.h"

#include <QTest>

using namespace dbtest;
using namespace properties;

namespace {

// Passed as the user on nearly all saves; the address test ends with a different login so that the
// MaintainedBy stamp can be traced to that one save.
const QString Login = QStringLiteral("ADMIN");

// The apostrophes in the street and notes check that text reaches SQL as data, since a quote
// spliced into a statement would end the literal early. ID and the custodian address stay at their
// defaults, so the record counts as new and needs one address row.
PropertyInfo newProperty(const QString &number, const QString &name)
{
    PropertyInfo p;
    p.Number = number;
    p.Name = name;
    p.Active = 1;
    p.SingleUnit = 0;
    p.Floors = 2;
    p.Address = {QStringLiteral("12 King's Road"), QString(), 3, 4, QStringLiteral("N2L 3G1")};
    p.Town_ID = 9;
    // Parsing with the C locale keeps the decimal point valid whatever the machine's regional
    // settings. 1200.50 has the raw value 12005000, a scale of 10000.
    p.AssessedValue = *Currency::parse(QStringLiteral("1200.50"), QLocale::c());
    p.TakeoverDate = QDate(2004, 3, 1);
    p.Notes = QStringLiteral("Bought from O'Neil");
    // Slots 0 and 5 are filled because the tests follow them: 4000 reaches the unit's AccRent and
    // 4050 its AccOther2. The blanks between them would show up a shift in the order.
    p.Acc = {QStringLiteral("4000"), QStringLiteral("4010"), QString(), QString(), QString(), QStringLiteral("4050")};
    return p;
}

// The table name is joined into the text because a placeholder can bind a value but not an
// identifier.
int count(data::Connection &conn, const QString &table)
{
    return scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [") + table + QStringLiteral("];")).toInt();
}

// Makes later statements that name the table fail while the rest of the database keeps working:
// Unit becomes UnitGone, for example. The old name can't be counted afterwards either, so callers
// skip that check.
bool renameTable(data::Connection &conn, const QString &table)
{
    return exec(conn, QStringLiteral("ALTER TABLE [") + table + QStringLiteral("] RENAME TO [") + table + QStringLiteral("Gone];"));
}

// A stored property loaded as the screen loads it.
PropertyEdit storedProperty(data::Connection &conn, const QString &number)
{
    PropertyEdit edit;
    edit.info = newProperty(number, QStringLiteral("Maple Court"));
    // A failed save yields a default edit with no ID, so callers can detect it by checking that
    // the ID is above 0.
    if (saveProperty(conn, edit, Login, false) != PropertySaveStep::None)
        return {};
    PropertyEdit loaded;
    bool found = false;
    readProperty(conn, edit.info.ID, &loaded.info, &found);
    // These copies are the baseline for telling whether an address was edited; without them an
    // untouched address would look changed.
    loaded.storedAddress = loaded.info.Address;
    loaded.storedCustodian = loaded.info.Custodian;
    readAssets(conn, loaded.info.ID, &loaded.assets);
    // The rows come from the definitions in OptionalFields, so a test must insert those before
    // calling this function.
    loaded.optionalFields.load(conn, RecordKind::Property, loaded.info.ID);
    return loaded;
}

}

// Qt Test runs the private slots as tests and calls the slot of the same name ending in _data
// first to fill the data table. The two names must therefore be changed together. Row counts in
// the tests rely on the tables they count starting out empty.
class TestPropertySave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aNewSingleUnitPropertyGetsItsOneUnit_data() { TestDatabase::addBackendData(); }
    void aNewSingleUnitPropertyGetsItsOneUnit()
    {
        DBTEST_OPEN(db);
        PropertyEdit edit;
        // The name has 27 characters on purpose: the unit number is cut to the first 20, giving
        // "Maple Court Residenc".
        edit.info = newProperty(QStringLiteral("1040"), QStringLiteral("Maple Court Residences West"));
        edit.info.SingleUnit = 1;
        QCOMPARE(saveProperty(conn, edit, Login, false), PropertySaveStep::None);
        QVERIFY(edit.info.ID > 0);
        QVERIFY(edit.info.Address_ID > 0);
        // The custodian was left blank, so no second address is written and its ID stays 0.
        QCOMPARE(edit.info.MSAddress_ID, 0);

        data::Recordset unit = conn.query(QStringLiteral("SELECT [UnitNumber],[Address_ID],[UOrder],[Status],[AccRent],[AccOther2] "
                                                         "FROM [Unit] WHERE [Property_ID]=?;"), {edit.info.ID});
        QCOMPARE(unit.recordCount(), 1);
        QCOMPARE(unit[QStringLiteral("UnitNumber")].toText(), QStringLiteral("Maple Court Residenc"));
        // The unit points at the property's own address row instead of getting a copy.
        QCOMPARE(unit[QStringLiteral("Address_ID")].toInt(), edit.info.Address_ID);
        QCOMPARE(unit[QStringLiteral("UOrder")].toInt(), 0);
        QCOMPARE(unit[QStringLiteral("Status")].toInt(), 0);
        QCOMPARE(unit[QStringLiteral("AccRent")].toText(), QStringLiteral("4000"));
        QCOMPARE(unit[QStringLiteral("AccOther2")].toText(), QStringLiteral("4050"));

        // Saving it again updates the property and adds no second unit.
        edit.info.Name = QStringLiteral("Maple Court");
        // The first save left the new ID in the edit, so this call goes to the existing row
        // although SingleUnit is still 1.
        QCOMPARE(saveProperty(conn, edit, Login, false), PropertySaveStep::None);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Unit] WHERE [Property_ID]=?;"), {edit.info.ID}).toInt(), 1);
    }

    void addressesAndTownRoundTrip_data() { TestDatabase::addBackendData(); }
    void addressesAndTownRoundTrip()
    {
        DBTEST_OPEN(db);
        PropertyEdit edit;
        edit.info = newProperty(QStringLiteral("1040"), QStringLiteral("Maple Court"));
        edit.info.Custodian = {QStringLiteral("9 O'Connor St"), QStringLiteral("Unit 2"), 5, 4, QStringLiteral("K1A 0B1")};
        edit.info.Supervisor = QStringLiteral("Pat O'Hara");
        QCOMPARE(saveProperty(conn, edit, Login, false), PropertySaveStep::None);
        QVERIFY(edit.info.MSAddress_ID > 0);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Country_ID] FROM [Address] WHERE [ID]=?;"), {edit.info.MSAddress_ID}).toInt(), 0);

        PropertyInfo loaded;
        bool found = false;
        QVERIFY(readProperty(conn, edit.info.ID, &loaded, &found));
        QVERIFY(found);
        QCOMPARE(loaded.Town_ID, 9);
        QVERIFY(loaded.Address == edit.info.Address);
        QVERIFY(loaded.Custodian == edit.info.Custodian);
        QCOMPARE(loaded.Supervisor, QStringLiteral("Pat O'Hara"));
        QCOMPARE(loaded.Notes, QStringLiteral("Bought from O'Neil"));
        QCOMPARE(loaded.AssessedValue.raw(), qint64(12005000));
        QCOMPARE(loaded.TakeoverDate, QDate(2004, 3, 1));
        QCOMPARE(loaded.Acc[5], QStringLiteral("4050"));

        // An unchanged address is not rewritten; a changed one is, and stamped.
        PropertyEdit again;
        again.info = loaded;
        // With the stored copies equal to the current addresses, the save finds no address change
        // to write.
        again.storedAddress = loaded.Address;
        again.storedCustodian = loaded.Custodian;
        again.optionalFields.clear(RecordKind::Property);
        QCOMPARE(saveProperty(conn, again, Login, false), PropertySaveStep::None);
        // Still null, so neither the insert under ADMIN nor this unchanged save stamped the row.
        QVERIFY(scalar(conn, QStringLiteral("SELECT [MaintainedBy] FROM [Address] WHERE [ID]=?;"), {loaded.Address_ID}).isNull());
        // storedAddress keeps the old value, so this one field is enough to make the address
        // differ.
        again.info.Address.Street2 = QStringLiteral("Rear");
        QCOMPARE(saveProperty(conn, again, QStringLiteral("CLERK"), false), PropertySaveStep::None);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Street2] FROM [Address] WHERE [ID]=?;"), {loaded.Address_ID}).toString(), QStringLiteral("Rear"));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [MaintainedBy] FROM [Address] WHERE [ID]=?;"), {loaded.Address_ID}).toString(), QStringLiteral("CLERK"));
    }

    void anAddressWithoutStreetsIsStoredAndACustodianProvinceAloneIsNot_data() { TestDatabase::addBackendData(); }
    void anAddressWithoutStreetsIsStoredAndACustodianProvinceAloneIsNot()
    {
        DBTEST_OPEN(db);
        PropertyEdit edit;
        edit.info = newProperty(QStringLiteral("1040"), QStringLiteral("Maple Court"));
        // Town, postal code and the other address parts remain, and they are enough for the
        // property address to be stored.
        edit.info.Address.Street1.clear();
        // A province with nothing else doesn't count as a custodian address, so the Address table
        // ends with one row, not two.
        edit.info.Custodian.Province_ID = 4;
        QCOMPARE(saveProperty(conn, edit, Login, false), PropertySaveStep::None);
        QVERIFY(edit.info.Address_ID > 0);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [PostalCode] FROM [Address] WHERE [ID]=?;"), {edit.info.Address_ID}).toString(),
                 QStringLiteral("N2L 3G1"));
        QCOMPARE(edit.info.MSAddress_ID, 0);
        QCOMPARE(count(conn, QStringLiteral("Address")), 1);
    }

    void automaticNumbersComeFromTheInsert_data() { TestDatabase::addBackendData(); }
    void automaticNumbersComeFromTheInsert()
    {
        DBTEST_OPEN(db);
        // The prefix P and the number 42 should combine to P0042, the number padded to four
        // digits.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [AutoNumber] SET [ANProperty]=1, [PropPrefix]='P', [PropNumber]=42;")));
        bool automatic = false;
        QVERIFY(propertyNumbersAutomatic(conn, &automatic));
        QVERIFY(automatic);
        PropertyEdit edit;
        // The number is left empty because the save fills it in and hands it back through the
        // edit.
        edit.info = newProperty(QString(), QStringLiteral("Maple Court"));
        QCOMPARE(saveProperty(conn, edit, Login, automatic), PropertySaveStep::None);
        QCOMPARE(edit.info.Number, QStringLiteral("P0042"));
        // A setting of 2 means not automatic, so testing the column for any nonzero value would be
        // wrong.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [AutoNumber] SET [ANProperty]=2;")));
        QVERIFY(propertyNumbersAutomatic(conn, &automatic));
        QVERIFY(!automatic);
    }

    // Every Save is one transaction: a failure at any step leaves nothing of it written and
    // the record as it was.
    void aFailedNewPropertyLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("backend");
        // Holds either the name of a table to rename or the keyword "duplicate", which the test
        // body handles separately.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("step");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(" address refused"))) << backend << QStringLiteral("Address")
                << int(PropertySaveStep::PropertyAddress);
            QTest::newRow(qPrintable(backend + QStringLiteral(" duplicate code"))) << backend << QStringLiteral("duplicate")
                << int(PropertySaveStep::NewProperty);
            // A unit row carries the IDs of its property and address, so this failure comes after
            // those rows were inserted and they have to be rolled back.
            QTest::newRow(qPrintable(backend + QStringLiteral(" single unit refused"))) << backend << QStringLiteral("Unit")
                << int(PropertySaveStep::SingleUnit);
        }
    }
    void aFailedNewPropertyLeavesNothingBehind()
    {
        DBTEST_OPEN(db);
        QFETCH(QString, fault);
        QFETCH(int, step);
        // Provides the number that the duplicate case collides with, and the single Property row
        // expected at the end. It adds no Address row, which lets the address count below be 0.
        QVERIFY(dbtest::property(conn, QStringLiteral("1040")) > 0);
        if (fault != QLatin1String("duplicate"))
            QVERIFY2(renameTable(conn, fault), qPrintable(errorText(conn)));
        PropertyEdit edit;
        // 2000 is unused, so in the other cases the renamed table is the sole cause of failure.
        edit.info = newProperty(fault == QLatin1String("duplicate") ? QStringLiteral("1040") : QStringLiteral("2000"), QStringLiteral("Oak"));
        edit.info.SingleUnit = 1;
        // Gives the save a second address to write, so the rollback has to cover both rows and
        // both IDs.
        edit.info.Custodian.Street1 = QStringLiteral("1 Elm");
        QCOMPARE(int(saveProperty(conn, edit, Login, false)), step);
        // The IDs must return to 0 as well: an ID left over from the rolled-back insert would make
        // a retry update a row that doesn't exist.
        QCOMPARE(edit.info.ID, 0);
        QCOMPARE(edit.info.Address_ID, 0);
        QCOMPARE(edit.info.MSAddress_ID, 0);
        QCOMPARE(count(conn, QStringLiteral("Property")), 1);
        if (fault != QLatin1String("Address"))
            QCOMPARE(count(conn, QStringLiteral("Address")), 0);
    }

    void aFailedUpdateLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("backend");
        // "custodian" and "property" are keywords for faults set up in the data; the other two
        // values are names of tables to rename.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("step");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(" custodian row gone"))) << backend << QStringLiteral("custodian")
                << int(PropertySaveStep::CustodianAddress);
            QTest::newRow(qPrintable(backend + QStringLiteral(" optional values refused"))) << backend
                << QStringLiteral("PropertyOptionalFields") << int(PropertySaveStep::OptionalFields);
            QTest::newRow(qPrintable(backend + QStringLiteral(" assets refused"))) << backend << QStringLiteral("PropertyAssets")
                << int(PropertySaveStep::Assets);
            QTest::newRow(qPrintable(backend + QStringLiteral(" property row gone"))) << backend << QStringLiteral("property")
                << int(PropertySaveStep::Property);
        }
    }
    void aFailedUpdateLeavesNothingBehind()
    {
        DBTEST_OPEN(db);
        QFETCH(QString, fault);
        QFETCH(int, step);
        // The definition must exist before the record is loaded, or there would be no optional row
        // 0 to edit.
        insertRow(conn, QStringLiteral("OptionalFields"), {{QStringLiteral("Name"), QStringLiteral("Parking")}, {QStringLiteral("TableFrom"), 0}});
        PropertyEdit edit = storedProperty(conn, QStringLiteral("1040"));
        QVERIFY(edit.info.ID > 0);
        const int addressId = edit.info.Address_ID;
        // Address, name, assets and optional values are all changed, so whichever step fails,
        // there is other pending work that must not remain written.
        edit.info.Address.Street1 = QStringLiteral("New street");
        edit.info.Name = QStringLiteral("Renamed");
        edit.assets.append(AssetInfo{0, 0, QStringLiteral("Boiler"), QString(), Currency(), QDate(), QString()});
        edit.optionalFields.setValue(0, QStringLiteral("Lot B"));
        if (fault == QLatin1String("custodian")) {
            // No address has this ID, and the new street makes the custodian differ from its
            // stored copy, so the save attempts an update that finds no row.
            edit.info.MSAddress_ID = 999999;
            edit.info.Custodian.Street1 = QStringLiteral("1 Elm");
        } else if (fault == QLatin1String("property")) {
            // Another property takes 1050 first, so changing this one from 1040 to 1050 is refused
            // as a duplicate.
            QVERIFY(dbtest::property(conn, QStringLiteral("1050")) > 0);
            edit.info.Number = QStringLiteral("1050");
        } else
            QVERIFY2(renameTable(conn, fault), qPrintable(errorText(conn)));
        const PropertyEdit before = edit;
        QCOMPARE(int(saveProperty(conn, edit, Login, false)), step);
        // The old street shows that the address update was undone. None of the four faults renames
        // the Address table, so it can be read in each case.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Street1] FROM [Address] WHERE [ID]=?;"), {addressId}).toString(),
                 QStringLiteral("12 King's Road"));
        // An asset still at ID 0 and an optional row still marked changed are what let a retry
        // insert them again.
        QCOMPARE(edit.assets.at(0).ID, 0);
        QVERIFY(!edit.optionalFields.row(0).stored);
        QVERIFY(edit.optionalFields.row(0).changed);
        QCOMPARE(edit.info.Name, before.info.Name);
        // A renamed table can't be counted under its old name.
        if (fault != QLatin1String("PropertyAssets"))
            QCOMPARE(count(conn, QStringLiteral("PropertyAssets")), 0);
        if (fault != QLatin1String("PropertyOptionalFields"))
            QCOMPARE(count(conn, QStringLiteral("PropertyOptionalFields")), 0);
    }

    void assetsAndOptionalValuesAreWrittenWithTheProperty_data() { TestDatabase::addBackendData(); }
    void assetsAndOptionalValuesAreWrittenWithTheProperty()
    {
        DBTEST_OPEN(db);
        insertRow(conn, QStringLiteral("OptionalFields"), {{QStringLiteral("Name"), QStringLiteral("Parking")}, {QStringLiteral("TableFrom"), 0}});
        // FieldType 1 makes this a yes/no field, whose value is kept in FieldData1, while text
        // goes to FieldData2.
        insertRow(conn, QStringLiteral("OptionalFields"), {{QStringLiteral("Name"), QStringLiteral("Pool")}, {QStringLiteral("TableFrom"), 0},
                                                           {QStringLiteral("FieldType"), 1}});
        PropertyEdit edit = storedProperty(conn, QStringLiteral("1040"));
        QCOMPARE(edit.optionalFields.count(), 2);
        // The outer spaces are there to be trimmed; the value reads back as "Lot B".
        edit.optionalFields.setValue(0, QStringLiteral("  Lot B  "));
        edit.optionalFields.toggleYesNo(1);
        // Covers a full asset, a blank one and one with just a comment. The blank one is skipped
        // and keeps ID 0, while a comment alone is enough to store a row, so two rows result.
        edit.assets = {AssetInfo{0, 0, QStringLiteral("Boiler"), QStringLiteral("B-1"), Currency::fromRaw(12005000), QDate(2003, 1, 2), QStringLiteral("Tenant's")},
                       AssetInfo{}, AssetInfo{0, 0, QString(), QString(), Currency(), QDate(), QStringLiteral("note only")}};
        QCOMPARE(saveProperty(conn, edit, Login, false), PropertySaveStep::None);
        QVERIFY(edit.assets.at(0).ID > 0);
        QCOMPARE(edit.assets.at(1).ID, 0);
        QVERIFY(edit.assets.at(2).ID > 0);
        QCOMPARE(count(conn, QStringLiteral("PropertyAssets")), 2);
        QVERIFY(!edit.optionalFields.hasChanges());

        QVector<AssetInfo> assets;
        QVERIFY(readAssets(conn, edit.info.ID, &assets));
        QCOMPARE(assets.size(), 2);
        QCOMPARE(assets.at(0).Amount.raw(), qint64(12005000));
        QCOMPARE(assets.at(0).DatePurchase, QDate(2003, 1, 2));
        QCOMPARE(assets.at(0).Comment, QStringLiteral("Tenant's"));

        OptionalFieldValues fields;
        QVERIFY(fields.load(conn, RecordKind::Property, edit.info.ID));
        QCOMPARE(fields.row(0).FieldData2, QStringLiteral("Lot B"));
        QVERIFY(fields.row(0).stored);
        QVERIFY(fields.row(1).FieldData1);

        // The second save updates the same rows.
        edit.assets[0].Asset = QStringLiteral("Furnace");
        edit.optionalFields.setValue(0, QStringLiteral("Lot C"));
        QCOMPARE(saveProperty(conn, edit, Login, false), PropertySaveStep::None);
        // The counts stay at 2 because the IDs and stored flags set by the first save turn these
        // writes into updates; the blank asset is skipped again.
        QCOMPARE(count(conn, QStringLiteral("PropertyAssets")), 2);
        QCOMPARE(count(conn, QStringLiteral("PropertyOptionalFields")), 2);
        QVERIFY(fields.load(conn, RecordKind::Property, edit.info.ID));
        QCOMPARE(fields.row(0).FieldData2, QStringLiteral("Lot C"));
    }

    void aPendingOptionalRowIsWrittenAloneForItsRecord_data() { TestDatabase::addBackendData(); }
    void aPendingOptionalRowIsWrittenAloneForItsRecord()
    {
        DBTEST_OPEN(db);
        insertRow(conn, QStringLiteral("OptionalFields"), {{QStringLiteral("Name"), QStringLiteral("Parking")}, {QStringLiteral("TableFrom"), 0}});
        insertRow(conn, QStringLiteral("OptionalFields"), {{QStringLiteral("Name"), QStringLiteral("Pool")}, {QStringLiteral("TableFrom"), 0}});
        const int id = dbtest::property(conn, QStringLiteral("1040"));
        OptionalFieldValues fields;
        QVERIFY(fields.load(conn, RecordKind::Property, id));
        fields.setValue(0, QStringLiteral("Lot B"));
        fields.setValue(1, QStringLiteral("Yes"));
        // Writes row 0 without touching row 1, which stays marked as changed, so the table holds
        // one row.
        QVERIFY(fields.writeRow(conn, 0));
        QVERIFY(fields.row(0).stored);
        QVERIFY(!fields.row(0).changed);
        QVERIFY(fields.row(1).changed);
        QCOMPARE(count(conn, QStringLiteral("PropertyOptionalFields")), 1);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [FieldData2] FROM [PropertyOptionalFields] WHERE [Property_ID]=?;"), {id}).toString(),
                 QStringLiteral("Lot B"));

        // A refused write leaves the row pending, to be written again.
        fields.setValue(0, QStringLiteral("Lot C"));
        // Row 0 is already stored, so the refused write here is an update, not a first insert.
        QVERIFY(renameTable(conn, QStringLiteral("PropertyOptionalFields")));
        QVERIFY(!fields.writeRow(conn, 0));
        QVERIFY(fields.row(0).changed);

        // A record not stored yet takes no value row.
        OptionalFieldValues unsaved;
        // Record ID 0 stands for a unit not saved yet. Both calls still return true, so a caller
        // doesn't mistake this case for a database error.
        QVERIFY(unsaved.load(conn, RecordKind::Unit, 0));
        QVERIFY(unsaved.writeRow(conn, 0));
    }

    void occupiedUnitsAreFound_data() { TestDatabase::addBackendData(); }
    void occupiedUnitsAreFound()
    {
        DBTEST_OPEN(db);
        const int maple = dbtest::property(conn, QStringLiteral("1040"));
        const int unitId = unit(conn, maple, QStringLiteral("101"));
        // Starts as true so that the false checked below must have come from the call.
        bool occupied = true;
        QVERIFY(unitsOccupied(conn, maple, &occupied));
        QVERIFY(!occupied);
        // Status 1 makes the unit occupied; one such unit is enough for the whole property to be
        // reported so.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Unit] SET [Status]=1 WHERE [ID]=?;"), {unitId}));
        QVERIFY(unitsOccupied(conn, maple, &occupied));
        QVERIFY(occupied);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included below,
// after the class definition, for its meta-object code to be built.
TENMORA_TEST(TestPropertySave)
#include "tst_PropertySave.moc"
