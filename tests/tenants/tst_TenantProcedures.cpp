/*
 * Checks the tenancy reads and the save of TenantStore directly against a database, with no window
 * involved. Each test opens a connection for the backend of its data row, seeds a property, units
 * and tenancies, calls the function and compares what comes back. readTenant and saveTenant report
 * an outcome, while the list, search and address functions return whether they ran and hand their
 * answer out through pointers. A search without a match therefore still succeeds, and the caller
 * has to look at the found flag as well.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/tenants/TenantTestSupport.h"

#include "program/tenants/TenantStore.h"

#include <QTest>

#include <tuple>

using namespace tenants;
using namespace tenanttest;

// Each test has a data function of the same name with _data added, which Qt Test calls first to
// get the rows; every row names a backend, so a rule is proved on each of them.
class TestTenantProcedures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Null columns read as the empty date, -1 for the lists, 0 and empty text elsewhere.
    void oneTenancyWithItsNullRules_data() { TestDatabase::addBackendData(); }
    void oneTenancyWithItsNullRules()
    {
        // Provides conn, the open connection used below, for the backend of the current row.
        DBTEST_OPEN(db);
        const Home h = home(conn, QStringLiteral("P1"), QStringLiteral("101"));
        // The invalid QVariant puts a Null into MOReason, and the raw 12345600 is 1234.56 with
        // four decimals. TenDate and MoveOut are not given at all.
        const Tenancy t = addTenancy(conn, h.unitId, QStringLiteral("T0001"), QStringLiteral("Li"), QStringLiteral("Ann"), 2,
                                     {{QStringLiteral("MOReason"), QVariant()}, {QStringLiteral("FirstRent"), qint64(12345600)},
                                      {QStringLiteral("MoveIn"), QDate(2026, 2, 1)}});
        // Sets up two cases on the person row: a Null list value, and a flag stored as -1.
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Contact] SET [OWType]=NULL, [ODSP]=-1 WHERE [ID]=?;"), {t.contactId}));
        TenantInfo info;
        QCOMPARE(readTenant(conn, t.tenantId, h.unitId, &info), TenantRead::Found);
        QCOMPARE(info.Tenant_ID, t.tenantId);
        QCOMPARE(info.TenantNumber, QStringLiteral("T0001"));
        QCOMPARE(info.Applicant_ID, t.applicantId);
        QCOMPARE(info.AppNumber, QStringLiteral("A-T0001"));
        QCOMPARE(info.Contact_ID, t.contactId);
        QCOMPARE(info.Property_ID, h.propertyId);
        QCOMPARE(info.Name, QStringLiteral("Maple Court P1"));
        QCOMPARE(info.UnitNumber, QStringLiteral("101"));
        QCOMPARE(info.Status, 2);
        QCOMPARE(info.LastName, QStringLiteral("Li"));
        QCOMPARE(info.MoveIn, QDate(2026, 2, 1));
        // 1899-12-31 stands for "no date", so code that uses these fields must compare with that
        // day and not test for an invalid QDate.
        QCOMPARE(info.TenDate, QDate(1899, 12, 31));
        QCOMPARE(info.MoveOut, QDate(1899, 12, 31));
        // A list value of -1 means nothing chosen, which keeps it apart from a real entry numbered
        // 0.
        QCOMPARE(info.MOReason, -1);
        QCOMPARE(info.OWType, -1);
        // The stored -1 comes back as 1: a flag is brought to 0 or 1 whatever form of true the
        // column holds.
        QCOMPARE(info.ODSP, 1);
        QCOMPARE(info.MiddleName, QString());
        QCOMPARE(info.FirstRent, Currency::fromRaw(12345600));
        // This test sets no market rent; the 950.00 comes from the unit that home() creates.
        QCOMPARE(info.MarketRent, Currency::fromRaw(9500000));
        QVERIFY(!info.Exported);
        // The tenant exists, but not in that unit. Both ids have to match, otherwise the answer is
        // NotFound.
        QCOMPARE(readTenant(conn, t.tenantId, h.unitId + 1, &info), TenantRead::NotFound);
    }

    // A market-rent tenancy without a rent of its own pays the unit's market rent.
    void marketRentFillsAnEmptyRent_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("isMarket");
        QTest::addColumn<qint64>("rent");
        QTest::addColumn<qint64>("expected");
        // Three cases for each backend, with the backend in the row name so that a failure tells
        // which one broke.
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // The flag counts as set for -1 as well as for 1. With a rent of 0 the unit's raw
            // 9500000, or 950.00, takes its place.
            QTest::addRow("%s market, no rent", b.constData()) << backend << -1 << qint64(0) << qint64(9500000);
            // A rent of its own wins: 700.00 stays although the unit's market rent is 950.00.
            QTest::addRow("%s market, own rent", b.constData()) << backend << 1 << qint64(7000000) << qint64(7000000);
            // Without the flag a rent of 0 is a real answer and must not be filled.
            QTest::addRow("%s not market, no rent", b.constData()) << backend << 0 << qint64(0) << qint64(0);
        }
    }
    void marketRentFillsAnEmptyRent()
    {
        QFETCH(int, isMarket);
        QFETCH(qint64, rent);
        QFETCH(qint64, expected);
        DBTEST_OPEN(db);
        const Home h = home(conn, QStringLiteral("P1"), QStringLiteral("101"));
        const Tenancy t = addTenancy(conn, h.unitId, QStringLiteral("T1"), QStringLiteral("Li"), QStringLiteral("Ann"), 0,
                                     {{QStringLiteral("IsMarketRent"), isMarket}, {QStringLiteral("Rent"), rent}});
        TenantInfo info;
        QCOMPARE(readTenant(conn, t.tenantId, h.unitId, &info), TenantRead::Found);
        // Both -1 and 1 are read as 1, so callers can compare with 1.
        QCOMPARE(info.IsMarketRent, isMarket != 0 ? 1 : 0);
        QCOMPARE(info.Rent, Currency::fromRaw(expected));
    }

    // A unit's tenancies in the tree's order; past and cancelled ones only when asked for.
    void unitTenanciesWithAndWithoutPast_data() { TestDatabase::addBackendData(); }
    void unitTenanciesWithAndWithoutPast()
    {
        DBTEST_OPEN(db);
        const Home h = home(conn, QStringLiteral("P1"), QStringLiteral("101"));
        // The tenancies are added out of order and with four different statuses, so neither the
        // order nor the filter can come out right by accident.
        addTenancy(conn, h.unitId, QStringLiteral("T3"), QStringLiteral("Roy"), QStringLiteral("Cy"), 1);
        addTenancy(conn, h.unitId, QStringLiteral("T1"), QStringLiteral("Li"), QString(), 0);
        addTenancy(conn, h.unitId, QStringLiteral("T2"), QStringLiteral("Ng"), QStringLiteral("Bo"), 4);
        addTenancy(conn, h.unitId, QStringLiteral("T4"), QStringLiteral("Oz"), QStringLiteral("Di"), 3);
        QVector<TenancyNode> rows;
        // Statuses 0 and 3 remain, which are T1 and T4; status 1 (T3) and status 4 (T2) are left
        // out.
        QVERIFY2(readUnitTenancies(conn, h.unitId, false, &rows), qPrintable(dbtest::errorText(conn)));
        QStringList numbers;
        for (const TenancyNode &n : rows)
            numbers << n.tenantNumber;
        QCOMPARE(numbers, (QStringList{"T1", "T4"}));
        // T1 was added with an empty first name, which must neither drop the row nor read as
        // anything but empty text.
        QCOMPARE(rows.first().firstName, QString());
        // The same vector is passed again while it still holds two rows. The call replaces its
        // content: appending would give six numbers instead of four.
        QVERIFY(readUnitTenancies(conn, h.unitId, true, &rows));
        numbers.clear();
        for (const TenancyNode &n : rows)
            numbers << n.tenantNumber;
        // The order follows the tenant number. Sorting by last name would put Oz before Roy, and
        // so T4 before T3.
        QCOMPARE(numbers, (QStringList{"T1", "T2", "T3", "T4"}));
        QCOMPARE(rows.at(2).status, 1);
        QCOMPARE(rows.at(2).propertyId, h.propertyId);
    }

    // Jump To finds the first tenancy node whose text holds the entry, without reading the tree.
    void findsTheFirstTenancyNodeByItsText_data() { TestDatabase::addBackendData(); }
    void findsTheFirstTenancyNodeByItsText()
    {
        DBTEST_OPEN(db);
        // P2 is created before P1, so the order of the ids is the reverse of the order of the
        // property numbers.
        const Home b = home(conn, QStringLiteral("P2"), QStringLiteral("201"));
        const Home a = home(conn, QStringLiteral("P1"), QStringLiteral("101"));
        const Tenancy later = addTenancy(conn, b.unitId, QStringLiteral("T0001"), QStringLiteral("Smith"), QStringLiteral("Al"));
        const Tenancy first = addTenancy(conn, a.unitId, QStringLiteral("T0002"), QStringLiteral("Blacksmith"), QStringLiteral("Jo"));
        addTenancy(conn, a.unitId, QStringLiteral("T0003"), QStringLiteral("Gone"), QStringLiteral("Al"), 1);
        TenancyNode row;
        bool found = false;
        // Both Smith in P2 and Blacksmith in P1 hold the text, whatever the case of the letters.
        // Blacksmith wins because P1 comes first in the tree, although its tenant number is higher
        // and its row was added later.
        QVERIFY2(findTenancyNode(conn, QStringLiteral("smith"), false, &row, &found), qPrintable(dbtest::errorText(conn)));
        QVERIFY(found);
        QCOMPARE(row.tenantId, first.tenantId);
        QCOMPARE(row.propertyId, a.propertyId);
        // The entry runs across the number, the bracket and the start of the name, so it can match
        // only the whole text of the node and no single column.
        QVERIFY(findTenancyNode(conn, QStringLiteral("t0001 (sm"), false, &row, &found));
        QVERIFY(found);
        QCOMPARE(row.tenantId, later.tenantId);
        // A wildcard is a plain character; a past tenancy is found only with past shown.
        QVERIFY(findTenancyNode(conn, QStringLiteral("T%1"), false, &row, &found));
        // Read as a wildcard, the percent sign would have matched T0001.
        QVERIFY(!found);
        // This tenancy has status 1, which counts as past. The search runs without error both
        // times, and only found differs.
        QVERIFY(findTenancyNode(conn, QStringLiteral("gone"), false, &row, &found));
        QVERIFY(!found);
        QVERIFY(findTenancyNode(conn, QStringLiteral("gone"), true, &row, &found));
        QVERIFY(found);
    }

    // The unit's address, or its property's; Null lines are left out, the city line always shows.
    void addressLinesOfTheTenancy_data() { TestDatabase::addBackendData(); }
    void addressLinesOfTheTenancy()
    {
        DBTEST_OPEN(db);
        const int city = dbtest::optionRow(conn, QStringLiteral("City"), QStringLiteral("LDN"), QStringLiteral("London"));
        const int province = dbtest::optionRow(conn, QStringLiteral("Province"), QStringLiteral("ON"), QStringLiteral("Ontario"));
        // The blanks around the street are there on purpose: the line is expected trimmed.
        const int propertyAddress = dbtest::address(conn, QStringLiteral(" 12 Elm St "), city, province, QStringLiteral("N6A 1A1"));
        const int propertyId = dbtest::property(conn, QStringLiteral("P1"), propertyAddress);
        const int plain = addUnit(conn, propertyId, QStringLiteral("101"));
        // This unit has an address row of its own with nothing but a street, so the city, province
        // and postal code are all absent.
        const int own = dbtest::unit(conn, propertyId, QStringLiteral("102"),
                                     dbtest::insertRow(conn, QStringLiteral("Address"), {{QStringLiteral("Street1"), QStringLiteral("Unit 2")}}));
        const Tenancy a = addTenancy(conn, plain, QStringLiteral("T1"), QStringLiteral("Li"), QStringLiteral("Ann"));
        const Tenancy b = addTenancy(conn, own, QStringLiteral("T2"), QStringLiteral("Ng"), QStringLiteral("Bo"));
        QStringList lines;
        bool found = false;
        QVERIFY2(readTenantAddress(conn, a.tenantId, plain, &lines, &found), qPrintable(dbtest::errorText(conn)));
        QVERIFY(found);
        // Three lines come out: the street, the city and province joined by a comma, and the
        // postal code. An absent line leaves no gap.
        QCOMPARE(lines, (QStringList{"12 Elm St", "London, Ontario", "N6A 1A1"}));
        QVERIFY(readTenantAddress(conn, b.tenantId, own, &lines, &found));
        // The unit's own address is taken whole. Its missing city is not borrowed from the
        // property, so the city line shrinks to the comma and blank alone.
        QCOMPARE(lines, (QStringList{"Unit 2", ", "}));
        lines = QStringList{QStringLiteral("kept")};
        // The tenant does not live in this unit. The call still succeeds, reports found as false
        // and leaves the caller's lines as they were.
        QVERIFY(readTenantAddress(conn, b.tenantId, plain, &lines, &found));
        QVERIFY(!found);
        QCOMPARE(lines, QStringList{QStringLiteral("kept")});
    }

    // The address the tenant screen shows is the mailing address every document of the
    // tenancy is sent to, and the address the tenant applied from is neither.
    void theShownAddressIsTheDocumentsMailingAddress_data() { TestDatabase::addBackendData(); }
    void theShownAddressIsTheDocumentsMailingAddress()
    {
        DBTEST_OPEN(db);
        const int city = dbtest::optionRow(conn, QStringLiteral("City"), QStringLiteral("LDN"), QStringLiteral("London"));
        const int propertyId = dbtest::property(conn, QStringLiteral("P1"),
                                                dbtest::address(conn, QStringLiteral("12 Elm St"), city, 0, QStringLiteral("N6A 1A1")));
        const int plain = addUnit(conn, propertyId, QStringLiteral("101"));
        const int own = dbtest::unit(conn, propertyId, QStringLiteral("102"),
                                     dbtest::address(conn, QStringLiteral("102-12 Elm St"), city, 0, QStringLiteral("N6A 1A2")));
        const Tenancy a = addTenancy(conn, plain, QStringLiteral("T1"), QStringLiteral("Li"), QStringLiteral("Ann"));
        const Tenancy b = addTenancy(conn, own, QStringLiteral("T2"), QStringLiteral("Ng"), QStringLiteral("Bo"));
        // Where both lived before.
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Contact] SET [Address_ID] = ?;"),
                             {dbtest::address(conn, QStringLiteral("PO Box 5"), city, 0, QStringLiteral("N6B 2B2"))}));
        // The first case falls back to the property's address, the second uses the unit's own. In
        // both, the street the person applied from, PO Box 5, must not appear.
        for (const auto &[tenancy, unitId, street] : {std::tuple{a, plain, QStringLiteral("12 Elm St")},
                                                      std::tuple{b, own, QStringLiteral("102-12 Elm St")}}) {
            QStringList lines;
            bool found = false;
            QVERIFY(readTenantAddress(conn, tenancy.tenantId, unitId, &lines, &found));
            QVERIFY(found);
            // value(0) gives empty text for an empty list, so a missing line fails the comparison
            // instead of stopping the program.
            QCOMPARE(lines.value(0), street);
            // Joins the labels and the documents' source on the tenancy's row id, so both streets
            // are compared for the same tenancy.
            const data::Recordset labels = conn.query(
                QStringLiteral("SELECT [Labels].[Street1], [Labels].[City], [Who].[Street1] AS [DocumentStreet] "
                               "FROM [TenancyLabels] [Labels] "
                               "INNER JOIN [DocumentTenancy] [Who] ON [Who].[TenantUnit_ID] = [Labels].[TenantUnit_ID] "
                               "WHERE [Who].[Tenant_ID] = ? AND [Who].[Unit_ID] = ?;"),
                {tenancy.tenantId, unitId});
            // Exactly one row: more would mean that a join multiplies the tenancy, and the fields
            // below need a row to read from.
            QCOMPARE(labels.recordCount(), 1);
            QCOMPARE(labels[QStringLiteral("Street1")].toText(), street);
            QCOMPARE(labels[QStringLiteral("DocumentStreet")].toText(), street);
            QCOMPARE(labels[QStringLiteral("City")].toText(), QStringLiteral("London"));
        }
    }

    // The person, tenant and tenancy rows are written together; a failing one writes none.
    void saveWritesAllThreeRowsOrNone_data() { TestDatabase::addBackendData(); }
    void saveWritesAllThreeRowsOrNone()
    {
        DBTEST_OPEN(db);
        const Home h = home(conn, QStringLiteral("P1"), QStringLiteral("101"));
        const Tenancy t = addTenancy(conn, h.unitId, QStringLiteral("T1"), QStringLiteral("Li"), QStringLiteral("Ann"));
        TenantInfo info;
        QCOMPARE(readTenant(conn, t.tenantId, h.unitId, &info), TenantRead::Found);
        // A copy of the values as loaded. saveTenant takes these together with the edited ones, so
        // the copy has to be made before the first edit.
        const TenantInfo read = info;
        // The edits are spread over the three rows: the name belongs to Contact, the notes to
        // Tenant, and the dates and reason to the tenancy.
        info.LastName = QStringLiteral("Lee");
        info.Notes = QStringLiteral("quiet");
        info.TenDate = QDate(2026, 3, 1);
        // An invalid date clears the field; it is read back below as 1899-12-31.
        info.MoveOut = QDate();
        info.MOReason = 4;
        QVERIFY2(saveTenant(conn, read, info, QStringLiteral("a-very-long-login-name-here"), QDate::currentDate()).write
                     == TenancyWrite::Written,
                 qPrintable(dbtest::errorText(conn)));
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [LastName] FROM [Contact] WHERE [ID]=?"), {t.contactId}).toString(),
                 QStringLiteral("Lee"));
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [Notes] FROM [Tenant] WHERE [ID]=?"), {t.tenantId}).toString(),
                 QStringLiteral("quiet"));
        // The login has 27 characters and is stored cut to its first 20, so an overlong name does
        // not make the save fail.
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [MaintainedBy] FROM [Tenant] WHERE [ID]=?"), {t.tenantId}).toString(),
                 QStringLiteral("a-very-long-login-na"));
        TenantInfo back;
        QCOMPARE(readTenant(conn, t.tenantId, h.unitId, &back), TenantRead::Found);
        QCOMPARE(back.TenDate, QDate(2026, 3, 1));
        QCOMPARE(back.MoveOut, QDate(1899, 12, 31));
        QCOMPARE(back.MOReason, 4);

        // A tenancy row that no longer exists rolls the person and tenant rows back.
        info.LastName = QStringLiteral("Lost");
        info.Notes = QStringLiteral("lost");
        // The ids of the person and the tenant are still valid, so those two updates could succeed
        // alone; only the tenancy row has no match for this unit.
        info.Unit_ID = h.unitId + 99;
        QCOMPARE(saveTenant(conn, read, info, QStringLiteral("tester"), QDate::currentDate()).write, TenancyWrite::Failed);
        // The failure was expected, so whatever it left in the error list is dropped before the
        // connection is used again.
        conn.errors().clear();
        // The values of the first save, Lee and quiet, must still be there; Lost or lost would
        // mean that part of the failed save was kept.
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [LastName] FROM [Contact] WHERE [ID]=?"), {t.contactId}).toString(),
                 QStringLiteral("Lee"));
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [Notes] FROM [Tenant] WHERE [ID]=?"), {t.tenantId}).toString(),
                 QStringLiteral("quiet"));
    }
};

TENMORA_TEST(TestTenantProcedures)
#include "tst_TenantProcedures.moc"
