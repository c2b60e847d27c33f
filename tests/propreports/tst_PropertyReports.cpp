/*
 * Runs the property and unit reports against a filled test database and checks what comes out. In
 * the export tests PROP_FIXTURE opens and fills the backend named by the data row, dumpLayout
 * makes a layout with just the fields wanted, a modPrint routine prints it, and detailRows gives
 * the exported rows as text. The file name and the success flag come back through m_strExportFile
 * and m_blnExported, shared variables that tell of the latest print, so they are read right after
 * it. The last two tests use shipped layouts instead, to cover preview and printer.
 */
#include "PropFixture.h"
#include "tests/support/TestRegistry.h"

#include "report/core/Pipeline.h"
#include "report/core/frmViewer.h"
#include "report/printing/PropertyReports.h"

#include <QtTest>

using namespace modReport;

namespace {

using Row = QMap<QString, QString>;
const QMap<QString, QString> NoFormats;

// A macro rather than a function, because QFETCH, QFAIL and QVERIFY must return from the test slot
// itself and the fixture must live until that slot ends. The slot's data needs a "backend" column.
// The last line has no semicolon; the caller writes it.
#define PROP_FIXTURE(f)                                                           \
    QFETCH(QString, backend);                                                     \
    PropFixture f(backend);                                                       \
    if (!f.database.isValid())                                                    \
        QFAIL(qPrintable(f.database.problem()));                                  \
    QVERIFY2(f.fill(), qPrintable(dbtest::errorText(f.database.connection())));   \
    QVERIFY(f.exportAs(6))

// Takes the expected name from the ledger through the session instead of a literal, so the checks
// hold for whatever company each backend's ledger carries.
QString companyName(PropFixture &f)
{
    accounting::CompanyProfile profile;
    f.session->companyProfile(profile);
    return profile.name;
}

}

// The last two arguments of the print routines choose the output: false, true exports to a file,
// true, false opens a preview window, and false, false goes to the printer. An id of 0 asks for
// all properties or all units.
class tst_PropertyReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test and every data row, also after a failed one. Without it
    // a preview window left open would spoil the window count in stalePrinterNameBlocksNoPreview.
    void cleanup()
    {
        for (const auto &w : Preview_Windows())
            delete w.data();
        // Objects given to deleteLater are freed only when their deferred delete event is handled,
        // and no event loop runs between tests, so those events are delivered here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Maple Court is the active property and the Elm cottage the inactive one. With the flag at 1
    // only Maple is listed; with 0 both are, Elm first, and the order counts in the comparison.
    void propertyListFollowsTheActiveFlag_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("active");
        QTest::addColumn<QStringList>("names");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s active only", qPrintable(b)) << b << 1 << QStringList{"Maple Court"};
            QTest::addRow("%s all", qPrintable(b)) << b << 0 << QStringList{"Elm / Oak Cottage", "Maple Court"};
        }
    }
    void propertyListFollowsTheActiveFlag()
    {
        QFETCH(int, active);
        QFETCH(QStringList, names);
        PROP_FIXTURE(f);
        const QString path = f.dumpLayout({"Program", "Company Name", "Property Number", "Property Name", "City",
                                           "Municipality", "Area"});
        modPrint::Print_PropertyList(path, qint16(active), false, true);
        QCOMPARE(f.dialogs.count(), 0);
        // Only the end of the file name is compared; what stands before " - " is left open.
        QVERIFY(m_strExportFile.endsWith(QLatin1String(" - Property List.xml")));
        const QList<Row> rows = PropFixture::detailRows();
        QStringList shown;
        for (const Row &r : rows) {
            shown << r["Property Name"];
            QCOMPARE(r["Program"], QStringLiteral("Tenmora"));
            QCOMPARE(r["Company Name"], companyName(f));
        }
        QCOMPARE(shown, names);
        // Maple is the last row in both cases, as the only one or after Elm, so one set of checks
        // serves both.
        const Row maple = rows.last();
        QCOMPARE(maple["Property Number"], QStringLiteral("1040"));
        QCOMPARE(maple["City"], QStringLiteral("Waterloo"));
        QCOMPARE(maple["Area"], QStringLiteral("North"));
        // A property without an address keeps its row with the city empty.
        if (rows.size() == 2)
            QCOMPARE(rows.first()["City"], QString());
    }

    // The option decides how a list value prints: 0 shows its code "NTH" and 1 its name "North".
    // The rest of the report must be the same for both.
    void propertyDetailsMapEveryField_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("listValue");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s codes", qPrintable(b)) << b << 0 << "NTH";
            QTest::addRow("%s names", qPrintable(b)) << b << 1 << "North";
        }
    }
    void propertyDetailsMapEveryField()
    {
        QFETCH(int, option);
        QFETCH(QString, listValue);
        PROP_FIXTURE(f);
        // The print uses the loaded defaults, so the option has to be stored and loaded again
        // before the report runs.
        QVERIFY(f.run(QStringLiteral("UPDATE [Defaults] SET [G_Option] = ? WHERE [ID] = 1"), {option}));
        QVERIFY(Load_Defaults());
        // The second argument gives formats by field. As an "amount" the assessed value prints
        // with commas and two decimals, 250,000.00.
        const QString path = f.dumpLayout(
            {"Property Number", "Active", "Property Name", "Address1", "City", "Area", "Takeover Date", "Assessed Value",
             "Assess Date", "Rent Account", "Rent Account Desc", "Maint Account", "Maint Account Desc",
             "Bad Debt Account", "Bad Debt Account Desc", "Misc Account", "Misc Account Desc", "Other1 Account",
             "Other1 Account Desc", "Other1 Account Type", "Other2 Account", "Other2 Account Desc",
             "Other2 Account Type", "Optional Field Name", "Optional Field YesNo", "Optional Field Data",
             "Optional Field Type"},
            {{"Assessed Value", "amount"}});
        modPrint::Print_PropertyDetails(path, f.maple, false, true);
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(m_strExportFile.endsWith(QLatin1String(" - Maple Court Details.xml")));
        const QList<Row> rows = PropFixture::detailRows();
        // One row comes out for each optional field, and the property's own fields repeat on every
        // row, which is why the loop checks them on all four.
        QCOMPARE(rows.size(), 4);
        for (const Row &r : rows) {
            QCOMPARE(r["Property Number"], QStringLiteral("1040"));
            QCOMPARE(r["Active"], QStringLiteral("1"));
            QCOMPARE(r["Address1"], QStringLiteral("120 King St N"));
            QCOMPARE(r["Takeover Date"], QString());
            QCOMPARE(r["Assessed Value"], QStringLiteral("250,000.00"));
            QCOMPARE(r["Assess Date"], PropFixture::shown(2020, 6, 30));
            QCOMPARE(r["Rent Account Desc"], QStringLiteral("Rent Revenue"));
            QCOMPARE(r["Maint Account"], QStringLiteral("4100-100"));
            QCOMPARE(r["Maint Account Desc"], QStringLiteral("Maintenance Recoveries"));
            // A stored account that reads like a filter is no account: nothing is found.
            QCOMPARE(r["Bad Debt Account"], QStringLiteral("1000 OR ACCTID > 0"));
            QCOMPARE(r["Bad Debt Account Desc"], QString());
            QCOMPARE(r["Misc Account Desc"], QString());
            // This account is not in the ledger, so its description is empty, yet the number and
            // the type "Laundry" still print. An unknown account must not blank its neighbours.
            QCOMPARE(r["Other1 Account"], QStringLiteral("4600-100"));
            QCOMPARE(r["Other1 Account Desc"], QString());
            QCOMPARE(r["Other1 Account Type"], QStringLiteral("Laundry"));
            QCOMPARE(r["Other2 Account"], QString());
            QCOMPARE(r["Other2 Account Type"], QString());
        }
        QCOMPARE(rows[0]["Optional Field Name"], QStringLiteral("Heating"));
        QCOMPARE(rows[0]["Optional Field Data"], listValue);
        // This field's data stays "3" whichever option is set; the code or name choice touches
        // list values alone.
        QCOMPARE(rows[1]["Optional Field Data"], QStringLiteral("3"));
        QCOMPARE(rows[2]["Optional Field YesNo"], QStringLiteral("1"));
        QCOMPARE(rows[2]["Optional Field Type"], QStringLiteral("1"));
        // A list value whose option row is inactive shows nothing.
        QCOMPARE(rows[3]["Optional Field Name"], QStringLiteral("Retired"));
        QCOMPARE(rows[3]["Optional Field Data"], QString());
    }

    // A property with a "/" in its name and no assessed value: 0, and a file name without the slash.
    void propertyDetailsOfANameWithSlash_data() { TestDatabase::addBackendData(); }
    void propertyDetailsOfANameWithSlash()
    {
        PROP_FIXTURE(f);
        const QString path = f.dumpLayout({"Property Name", "Active", "Assessed Value", "Optional Field Name"},
                                          {{"Assessed Value", "amount"}});
        modPrint::Print_PropertyDetails(path, f.elm, false, true);
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY2(m_strExportFile.endsWith(QLatin1String(" - Elm _ Oak Cottage Details.xml")), qPrintable(m_strExportFile));
        // A slash left in the name would act as a folder separator and put the file in another
        // folder, so the folder is checked as well as the name.
        QVERIFY(QFileInfo(m_strExportFile).absolutePath() == QFileInfo(f.out.path()).absoluteFilePath());
        const QList<Row> rows = PropFixture::detailRows();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.first()["Active"], QStringLiteral("0"));
        // A missing assessed value prints as 0.00 here, while the assets report leaves the same
        // property's value empty.
        QCOMPARE(rows.first()["Assessed Value"], QStringLiteral("0.00"));
    }

    // The ledger refuses the read: its box, empty descriptions, and the report still comes out.
    void propertyDetailsGoOnWhenTheLedgerFails_data() { TestDatabase::addBackendData(); }
    void propertyDetailsGoOnWhenTheLedgerFails()
    {
        PROP_FIXTURE(f);
        // The ledger is broken only after the fixture is filled, so the property itself can still
        // be read and just the account descriptions fail.
        QVERIFY(f.breakLedger());
        const QString path = f.dumpLayout({"Rent Account", "Rent Account Desc", "Maint Account Desc"});
        modPrint::Print_PropertyDetails(path, f.maple, false, true);
        QVERIFY(f.dialogs.count() > 0);
        // The number of boxes is left open, since the report asks for several accounts; what
        // counts is that each box comes from the ledger.
        for (const auto &box : f.dialogs.shown())
            QCOMPARE(box.title, QStringLiteral("Accounting Error"));
        QVERIFY(m_blnExported);
        const QList<Row> rows = PropFixture::detailRows();
        QCOMPARE(rows.size(), 4);
        // The account number comes from the property, not the ledger, so it prints even though its
        // description cannot be read.
        QCOMPARE(rows.first()["Rent Account"], QStringLiteral("4000-100"));
        QCOMPARE(rows.first()["Rent Account Desc"], QString());
    }

    // The same four Maple units must come out the same way whether they are asked for alone or
    // among all properties.
    void unitListWordsAndFloors_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("all");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s one property", qPrintable(b)) << b << false;
            QTest::addRow("%s all", qPrintable(b)) << b << true;
        }
    }
    void unitListWordsAndFloors()
    {
        QFETCH(bool, all);
        PROP_FIXTURE(f);
        const QMap<QString, QString> amounts = {{"Rent", "amount"}, {"PScale", "amount"}, {"MScale", "amount"}};
        const QString path = f.dumpLayout({"Unit", "Property", "Status", "Unit Type", "Rental Type", "Rent", "PScale",
                                           "MScale", "Floor"},
                                          amounts);
        modPrint::Print_UnitList(path, all ? 0 : f.maple, false, true);
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(m_strExportFile.endsWith(QLatin1String(" - Unit List.xml")));
        QList<Row> rows = PropFixture::detailRows();
        // Maple has four units and Elm has one, E1, which sorts first when all are listed.
        QCOMPARE(rows.size(), all ? 5 : 4);
        if (all) {
            QCOMPARE(rows.first()["Unit"], QStringLiteral("E1"));
            QCOMPARE(rows.first()["Status"], QStringLiteral("Deleted"));
            // With Elm's unit gone, positions 0 to 3 mean the same Maple units in both cases, so
            // the checks below need no branch.
            rows.removeFirst();
        }
        QCOMPARE(rows[0]["Unit"], QStringLiteral("101"));
        QCOMPARE(rows[0]["Property"], QStringLiteral("Maple Court"));
        QCOMPARE(rows[0]["Unit Type"], QStringLiteral("One bedroom"));
        QCOMPARE(rows[0]["Rent"], QStringLiteral("850.00"));
        QCOMPARE(rows[0]["PScale"], QStringLiteral("25.00"));
        QCOMPARE(rows[0]["MScale"], QStringLiteral("0.00"));
        const QStringList words = {rows[0]["Status"], rows[1]["Status"], rows[2]["Status"], rows[3]["Status"]};
        QCOMPARE(words, (QStringList{"Vacant", "Occupied", "Offered", "Deleted"}));
        const QStringList floors = {rows[0]["Floor"], rows[1]["Floor"], rows[2]["Floor"], rows[3]["Floor"]};
        // The second unit has no floor to show and must print empty, not 0. The other floors print
        // as bare numbers.
        QCOMPARE(floors, (QStringList{"1", "", "2", "3"}));
    }

    // Here m_intOptCode makes the choice, not the option in Defaults. Only 0 gives codes; the row
    // with 7 shows that any other value gives names, so the test is against 0 and not for 1.
    void unitDetailsCodesOrNames_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("optCode");
        QTest::addColumn<QString>("unitType");
        QTest::addColumn<QString>("rentalType");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s codes", qPrintable(b)) << b << 0 << "1BR" << "RGI";
            QTest::addRow("%s names", qPrintable(b)) << b << 1 << "One bedroom" << "Geared to income";
            QTest::addRow("%s any other value names", qPrintable(b)) << b << 7 << "One bedroom" << "Geared to income";
        }
    }
    void unitDetailsCodesOrNames()
    {
        QFETCH(int, optCode);
        QFETCH(QString, unitType);
        QFETCH(QString, rentalType);
        PROP_FIXTURE(f);
        // A shared variable rather than an argument, so it has to be set before the print call
        // that reads it.
        m_intOptCode = optCode;
        const QString path = f.dumpLayout({"Unit", "Property", "Status", "Unit Type", "Rental Type", "Rent", "Floor",
                                           "City", "Date Avail", "Optional Field Name", "Optional Field YesNo",
                                           "Optional Field Data", "Optional Field Type"},
                                          {{"Rent", "amount"}});
        modPrint::Print_UnitDetails(path, f.u101, f.maple, false, true);
        // Put back before the first check, because a failing QCOMPARE returns at once and would
        // leave the value set for the tests that follow.
        m_intOptCode = 0;
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY2(m_strExportFile.endsWith(QLatin1String(" - 101 - Maple Court Details.xml")), qPrintable(m_strExportFile));
        const QList<Row> rows = PropFixture::detailRows();
        // One row again means one optional field: unit 101 has a single one, so the unit appears
        // once.
        QCOMPARE(rows.size(), 1);
        const Row r = rows.first();
        QCOMPARE(r["Unit"], QStringLiteral("101"));
        QCOMPARE(r["Status"], QStringLiteral("Vacant"));
        QCOMPARE(r["Unit Type"], unitType);
        QCOMPARE(r["Rental Type"], rentalType);
        QCOMPARE(r["Floor"], QStringLiteral("1"));
        QCOMPARE(r["Date Avail"], QString());
        QCOMPARE(r["Optional Field Name"], QStringLiteral("Parking"));
        QCOMPARE(r["Optional Field YesNo"], QStringLiteral("1"));
        QCOMPARE(r["Optional Field Data"], QStringLiteral("P-12"));
        QCOMPARE(r["Optional Field Type"], QStringLiteral("2"));
    }

    // "All" units of a property: each unit once beside the one unit field, the title from the last.
    void unitDetailsOfAllUnitsTakeTheLastTitle_data() { TestDatabase::addBackendData(); }
    void unitDetailsOfAllUnitsTakeTheLastTitle()
    {
        PROP_FIXTURE(f);
        // Unit 0 with a property given means every unit of that property. The file name has room
        // for one unit only, and 301, the last printed, is the one it carries.
        modPrint::Print_UnitDetails(f.dumpLayout({"Unit", "Status", "Floor"}), 0, f.maple, false, true);
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(m_strExportFile.endsWith(QLatin1String(" - 301 - Maple Court Details.xml")));
        const QList<Row> rows = PropFixture::detailRows();
        QCOMPARE(rows.size(), 4);
        // The unit without a floor prints empty here just as in the unit list.
        QCOMPARE(rows[1]["Floor"], QString());
        QCOMPARE(rows[3]["Status"], QStringLiteral("Deleted"));
    }

    // When all properties are printed the file name still holds just one, Maple Court, whose
    // assets come last. The active flag drops Elm and with it the shed, so three assets become
    // two.
    void propertyAssetsByActiveAndProperty_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("elmOnly");
        QTest::addColumn<QStringList>("assets");
        QTest::addColumn<QString>("title");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s all active", qPrintable(b)) << b << true << false << QStringList{"Boiler", "Fence"}
                                                           << "Maple Court Assests";
            QTest::addRow("%s all", qPrintable(b)) << b << false << false << QStringList{"Shed", "Boiler", "Fence"}
                                                    << "Maple Court Assests";
            QTest::addRow("%s one", qPrintable(b)) << b << false << true << QStringList{"Shed"}
                                                    << "Elm _ Oak Cottage Assests";
        }
    }
    void propertyAssetsByActiveAndProperty()
    {
        QFETCH(bool, active);
        QFETCH(bool, elmOnly);
        QFETCH(QStringList, assets);
        QFETCH(QString, title);
        PROP_FIXTURE(f);
        const QString path = f.dumpLayout({"Property Name", "Assessed Value", "Assess Date", "Asset Name",
                                           "Serial Number", "Asset Value", "Date Purchased", "Comments"},
                                          {{"Assessed Value", "amount"}, {"Asset Value", "amount"}});
        modPrint::Print_PropertyAssets(path, active, elmOnly ? f.elm : 0, false, true);
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY2(m_strExportFile.endsWith(QStringLiteral(" - ") + title + QStringLiteral(".xml")), qPrintable(m_strExportFile));
        const QList<Row> rows = PropFixture::detailRows();
        QStringList shown;
        for (const Row &r : rows)
            shown << r["Asset Name"];
        QCOMPARE(shown, assets);
        for (const Row &r : rows) {
            // The checks go by asset name, not by position, because the boiler is the first row in
            // one case, the second in another and absent in the third.
            if (r["Asset Name"] == QLatin1String("Boiler")) {
                QCOMPARE(r["Asset Value"], QStringLiteral("12,000.50"));
                QCOMPARE(r["Date Purchased"], PropFixture::shown(2019, 4, 2));
                QCOMPARE(r["Assessed Value"], QStringLiteral("250,000.00"));
            } else if (r["Asset Name"] == QLatin1String("Fence")) {
                // No amount stays empty, not 0; the empty date reads empty.
                QCOMPARE(r["Asset Value"], QString());
                QCOMPARE(r["Date Purchased"], QString());
            } else {
                // Only the shed gets here. Its property has no assessed value, and this report
                // leaves that empty where the property details print 0.00.
                QCOMPARE(r["Assessed Value"], QString());
            }
        }
    }

    void unitHistoryWordsAndNames_data() { TestDatabase::addBackendData(); }
    void unitHistoryWordsAndNames()
    {
        PROP_FIXTURE(f);
        const QString path = f.dumpLayout({"Unit Name", "Property Name", "Tenant Number", "Tenant Name", "Move In Date",
                                           "Move Out Date", "Move Out Reason", "Move Out Details",
                                           "Responsibility Date", "Rent", "Status"},
                                          {{"Rent", "amount"}});
        // Unit 0 asks for the history of all of Elm's units. E1 is its only unit, so the file name
        // carries E1.
        modPrint::Print_UnitHistory(path, 0, f.elm, false, true);
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY2(m_strExportFile.endsWith(QLatin1String(" - E1 - Elm _ Oak Cottage History.xml")), qPrintable(m_strExportFile));
        const QList<Row> rows = PropFixture::detailRows();
        // Two tenancies of the same unit: the first has ended and shows date, reason and details,
        // the second never had a move out and must leave those three empty.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]["Tenant Name"], QStringLiteral("Cy Dunn"));
        QCOMPARE(rows[0]["Move In Date"], PropFixture::shown(2019, 2, 1));
        QCOMPARE(rows[0]["Move Out Date"], PropFixture::shown(2023, 5, 31));
        QCOMPARE(rows[0]["Move Out Reason"], QStringLiteral("Private Rental"));
        QCOMPARE(rows[0]["Move Out Details"], QStringLiteral("bought a condo"));
        QCOMPARE(rows[0]["Rent"], QStringLiteral("1,200.00"));
        QCOMPARE(rows[0]["Status"], QStringLiteral("Past"));
        // A tenant with a single name prints as that name alone; the exact comparison would fail
        // on a stray blank or comma.
        QCOMPARE(rows[1]["Tenant Name"], QStringLiteral("Osei"));
        QCOMPARE(rows[1]["Move Out Date"], QString());
        QCOMPARE(rows[1]["Move Out Reason"], QString());
        QCOMPARE(rows[1]["Move Out Details"], QString());
        QCOMPARE(rows[1]["Status"], QStringLiteral("Cancelled"));
    }

    void unitsAndTenantsKeepUnitsWithoutTenant_data() { TestDatabase::addBackendData(); }
    // Each of the five units gives one row, with or without a tenant. Units without one keep their
    // own fields, and the tenant fields, rent and dates print empty rather than 0 or a default
    // date.
    void unitsAndTenantsKeepUnitsWithoutTenant()
    {
        PROP_FIXTURE(f);
        // A tenant moving in on the stored empty date: the date reads empty, never 12/31/1899.
        f.person(f.u201, QStringLiteral("T005"), QStringLiteral("Park"), QStringLiteral("Jo"),
                 QStringLiteral(" (519) 555-0199 x    "), 2, 9500000, PropFixture::at(1899, 12, 31), QVariant(), -1,
                 QVariant());
        const QString path = f.dumpLayout({"Company Name", "Property Name", "Property City", "Property Floors",
                                           "Unit Number", "Unit Rent", "Unit Status", "Tenant Number", "First Name",
                                           "Phone Number", "Tenant Notes", "Rent", "Move In Date",
                                           "Responsibility Date"},
                                          {{"Unit Rent", "amount"}, {"Rent", "amount"}, {"Move In Date", "date"},
                                           {"Responsibility Date", "date"}});
        modPrint::Print_PropDetailWithTenantsReport(path, 0, false, true);
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(m_strExportFile.endsWith(QLatin1String(" - Pre Rent Roll.xml")));
        const QList<Row> rows = PropFixture::detailRows();
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[0]["Unit Number"], QStringLiteral("E1"));
        QCOMPARE(rows[0]["Unit Status"], QStringLiteral("Deleted"));
        QCOMPARE(rows[0]["Tenant Number"], QString());
        QCOMPARE(rows[1]["Unit Number"], QStringLiteral("101"));
        QCOMPARE(rows[1]["Unit Status"], QStringLiteral("Vacant"));
        QCOMPARE(rows[1]["Property City"], QStringLiteral("Waterloo"));
        QCOMPARE(rows[1]["Property Floors"], QStringLiteral("3"));
        QCOMPARE(rows[1]["Rent"], QString());
        QCOMPARE(rows[1]["Move In Date"], QString());
        QCOMPARE(rows[2]["Tenant Number"], QStringLiteral("T002"));
        QCOMPARE(rows[2]["Unit Status"], QStringLiteral("Occupied"));
        QCOMPARE(rows[2]["Phone Number"], QString());
        // Move In Date has the "date" format in this layout, so the text is written out as
        // 06/01/2021. Dates without a format are compared through PropFixture::shown instead.
        QCOMPARE(rows[2]["Move In Date"], QStringLiteral("06/01/2021"));
        QCOMPARE(rows[2]["Rent"], QStringLiteral("900.00"));
        QCOMPARE(rows[3]["Unit Status"], QStringLiteral("Offered"));
        // An extension left blank adds no " x".
        QCOMPARE(rows[3]["Phone Number"], QStringLiteral("(519) 555-0199"));
        QCOMPARE(rows[3]["Move In Date"], QString());
        // The last unit reads "N/A" here but "Deleted" in the unit list. The lookup tests show the
        // same split between Unit_StatusText and Unit_StatusWord for codes such as 5 and null.
        QCOMPARE(rows[4]["Unit Status"], QStringLiteral("N/A"));
        for (const Row &r : rows) {
            QCOMPARE(r["Company Name"], companyName(f));
            QCOMPARE(r["Tenant Notes"], QString());
            QCOMPARE(r["Responsibility Date"], QString());
        }
    }

    // Of the five units only 101, vacant, and 201, offered, are listed. The occupied unit and the
    // deleted ones, Elm's E1 among them, must stay out.
    void vacantUnitsAreTheUnletUnitsInUse_data() { TestDatabase::addBackendData(); }
    void vacantUnitsAreTheUnletUnitsInUse()
    {
        PROP_FIXTURE(f);
        const QString path = f.dumpLayout({"Company Name", "Property Number", "Property Address 1", "Unit Number",
                                           "Unit Rent", "Unit Status", "Unit Type Name", "Unit Rental Type"},
                                          {{"Unit Rent", "amount"}});
        modPrint::Print_PropertyVacantUnitReport(path, 0, false, true);
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(m_strExportFile.endsWith(QLatin1String(" - Property Unit Vacancy.xml")));
        const QList<Row> rows = PropFixture::detailRows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]["Unit Number"], QStringLiteral("101"));
        QCOMPARE(rows[0]["Unit Status"], QStringLiteral("Vacant"));
        QCOMPARE(rows[0]["Unit Rent"], QStringLiteral("850.00"));
        QCOMPARE(rows[0]["Property Address 1"], QStringLiteral("120 King St N"));
        QCOMPARE(rows[0]["Unit Type Name"], QStringLiteral("One bedroom"));
        QCOMPARE(rows[1]["Unit Number"], QStringLiteral("201"));
        QCOMPARE(rows[1]["Unit Status"], QStringLiteral("Offered"));
    }

    // The two reports without "Program": a layout that asks for it is refused.
    void unitsAndTenantsAndVacantUnitsHaveNoProgramField_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("vacant");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s units and tenants", qPrintable(b)) << b << false;
            QTest::addRow("%s vacant", qPrintable(b)) << b << true;
        }
    }
    void unitsAndTenantsAndVacantUnitsHaveNoProgramField()
    {
        QFETCH(bool, vacant);
        PROP_FIXTURE(f);
        // "Unit Number" is a field both reports do have, so "Program" is the one reason for the
        // refusal, and the box must name it.
        const QString path = f.dumpLayout({"Program", "Unit Number"});
        if (vacant)
            modPrint::Print_PropertyVacantUnitReport(path, 0, false, true);
        else
            modPrint::Print_PropDetailWithTenantsReport(path, 0, false, true);
        QVERIFY(!m_blnExported);
        QCOMPARE(f.dialogs.count(), 1);
        QVERIFY(f.dialogs.last().text.contains(QLatin1String("Program")));
    }

    // No row: one box under the report's title and nothing written.
    void emptyResultsShowOneBoxAndExportNothing_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("title");
        for (const QString &b : TestDatabase::backends()) {
            const char *names[] = {"details", "unit list", "unit details", "assets", "history", "units and tenants",
                                   "vacant"};
            // The number picks the case in the switch of the test, while the names only label the
            // rows, so both lists must keep the same order. Report 6, the vacant units, has a box
            // title of its own.
            for (int r = 0; r < 7; ++r)
                QTest::addRow("%s %s", qPrintable(b), names[r])
                    << b << r << (r == 6 ? QStringLiteral("Vacant Unit Report Error") : QStringLiteral("Report Error"));
        }
    }
    void emptyResultsShowOneBoxAndExportNothing()
    {
        QFETCH(int, report);
        QFETCH(QString, title);
        PROP_FIXTURE(f);
        const QString path = f.dumpLayout({"Company Name"});
        // There are two ways to an empty result. 999 is an id that no property has. The others use
        // real ids with nothing to show: Elm is not active, so its assets drop out, unit 101 has
        // had no tenant, and Elm's only unit is deleted and so not vacant.
        switch (report) {
        case 0: modPrint::Print_PropertyDetails(path, 999, false, true); break;
        case 1: modPrint::Print_UnitList(path, 999, false, true); break;
        case 2: modPrint::Print_UnitDetails(path, 0, 999, false, true); break;
        case 3: modPrint::Print_PropertyAssets(path, true, f.elm, false, true); break;
        case 4: modPrint::Print_UnitHistory(path, f.u101, f.maple, false, true); break;
        case 5: modPrint::Print_PropDetailWithTenantsReport(path, 999, false, true); break;
        case 6: modPrint::Print_PropertyVacantUnitReport(path, f.elm, false, true); break;
        }
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, title);
        QVERIFY(f.dialogs.last().text.startsWith(QLatin1String("No Data can be found for the current report to display.")));
        QVERIFY(!m_blnExported);
        // The export folder must hold no file at all, not even an empty one begun before the
        // report found that it had no rows.
        QVERIFY(QDir(f.out.path()).entryList(QDir::Files).isEmpty());
    }

    // A saved printer name no printer has never blocks a preview or an export.
    void stalePrinterNameBlocksNoPreview()
    {
        PropFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fill());
        QVERIFY(f.settings({{QStringLiteral("prName"), QStringLiteral("Gone [Printer] #9")}}));
        modPrint::Print_PropertyVacantUnitReport(RentFixture::shipped(QStringLiteral("Vacant Units.rpt")), 0, true, false);
        // Preview is on and export off, with a shipped layout, so the report runs as it would for
        // a user who only wants to look at it.
        QCOMPARE(f.dialogs.count(), 0);
        QCOMPARE(Preview_Windows().size(), 1);
        // A preview must not reach any printer, so neither a notice nor a print job may come from
        // the saved name.
        QVERIFY(f.printers->printed().isEmpty());
    }

    // Printing with that name goes to the default printer after a notice.
    void stalePrinterNamePrintsOnTheDefault()
    {
        PropFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fill());
        QVERIFY(f.settings({{QStringLiteral("prName"), QStringLiteral("Gone")}}));
        // Neither preview nor export, so this goes to a printer, and only now does the saved name
        // matter.
        modPrint::Print_UnitList(RentFixture::shipped(QStringLiteral("Unit List.rpt")), 0, false, false);
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Printer Not Found"));
        // The whole list is compared, so the report must print exactly once, on the default
        // printer, and not at all under the missing name.
        QCOMPARE(f.printers->printed(), QStringList{QStringLiteral("System Default")});
    }
};

// The moc include that follows has to stay in this file, because the class with Q_OBJECT is
// declared here and its generated code must see that declaration.
TENMORA_TEST(tst_PropertyReports)
#include "tst_PropertyReports.moc"
