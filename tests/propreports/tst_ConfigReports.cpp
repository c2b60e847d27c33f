/*
 * Checks the configuration reports by printing them to XML and comparing the detail rows read
 * back. ConfigFixture fills the configuration tables, loads the defaults and selects the export; a
 * test then prints through a layout from dumpLayout(), and reads the result with detailRows(). The
 * export path and the exported flag are globals of modReport that the tests inspect after
 * printing, so each check refers to the latest print. Two tests cover refusals, where a message
 * box is expected in place of a file.
 */
#include "PropFixture.h"
#include "tests/support/TestRegistry.h"

#include "report/printing/ConfigReports.h"

#include <QtTest>

using namespace modReport;

namespace {

using Row = QMap<QString, QString>;

// The configuration tables of a small company:
//   income fields Wages (1, active), Savings (3, inactive), Gifts (type 0) and Other (type Null);
//   ODSP scale 1 → 500.00/1,000.00 and 2 → Null/Null;
//   OW single scale 1, 2 (Null rent), 3; OW other scale 1, 2: line 3 has no other entry;
//   prorated day 1 (out 1.0 → "Full Rate", in 0.5) and day 31 (in 1/3, out 2.0);
//   users Pat Reed (administrator, the fixture's), Sam Hill (power user, last in 2024-03-05
//   14:30) and Lee Wu (level 2, never signed in).
struct ConfigFixture : PropFixture
{
    // The tables are not filled here, which lets a test print from the unfilled state.
    explicit ConfigFixture(const QString &backend) : PropFixture(backend) {}

    // Hides the fill() of PropFixture and doesn't call it, so the two properties and their units
    // are absent. The steps form one && chain: the first that yields 0 or false stops the rest,
    // and the macro below then reports the database error.
    bool fill()
    {
        using namespace dbtest;
        data::Connection &c = database.connection();
        // Returns the new row id, which the chain below reads as true when it is not 0. The type
        // is a variant because one field needs a Null type.
        auto income = [&](const char *name, const QVariant &type, int active) {
            return insertRow(c, QStringLiteral("IncomeField"), {{QStringLiteral("FieldName"), QLatin1String(name)},
                                                                {QStringLiteral("Type"), type},
                                                                {QStringLiteral("Active"), active}});
        };
        // One helper serves the three scale tables, since they share the columns Individuals, Rent
        // and Income. Amounts are in ten-thousandths, so 5000000 is 500.00.
        auto scale = [&](const char *table, const char *people, const QVariant &rent, const QVariant &incomeAmount) {
            return insertRow(c, QLatin1String(table), {{QStringLiteral("Individuals"), QLatin1String(people)},
                                                       {QStringLiteral("Rent"), rent},
                                                       {QStringLiteral("Income"), incomeAmount}});
        };
        const QVariant null;
        // The prorated lines are updated, not inserted, so rows 1 and 31 must already exist. A
        // third is bound as a parameter to keep its full precision. Load_Defaults() follows the
        // date format update, and exportAs(6) comes last, giving the .xml files the tests expect.
        return income(" Wages ", 1, 1) && income("Savings", 3, 0) && income("Gifts", 0, 1) && income("Other", null, 1)
            && scale("ODSPScale", "1", qint64(5000000), qint64(10000000)) && scale("ODSPScale", "2", null, null)
            && scale("OWSingleScale", "1", qint64(3000000), qint64(6000000))
            && scale("OWSingleScale", "2", null, qint64(7000000)) && scale("OWSingleScale", "3", qint64(4000000), null)
            && scale("OWOtherScale", "1", qint64(2500000), qint64(5500000))
            && scale("OWOtherScale", "2", qint64(2600000), qint64(5600000))
            && run(QStringLiteral("UPDATE [ProratedRent] SET [Out28Days] = 1, [In28Days] = 0.5 WHERE [ID] = 1"))
            && run(QStringLiteral("UPDATE [ProratedRent] SET [In31Days] = ?, [Out31Days] = 2 WHERE [ID] = 31"),
                   {1.0 / 3.0})
            && run(QStringLiteral("INSERT INTO [Users] ([UserName],[Login],[Password],[UserLevel],[LastLogin]) "
                                  "VALUES ('Sam Hill','SHILL','$argon2id$secret-hash',1,?)"),
                   {QDateTime(QDate(2024, 3, 5), QTime(14, 30))})
            && run(QStringLiteral("INSERT INTO [Users] ([UserName],[Login],[UserLevel]) VALUES ('Lee Wu','LWU',2)"))
            && run(QStringLiteral("UPDATE [Defaults] SET [G_DateFormat] = 4 WHERE [ID] = 1")) && Load_Defaults()
            && exportAs(6);
    }
};

// Declares the fixture in the scope of the caller, so it can't be wrapped in a block of its own.
// It has to stand directly in a test function with a backend data column: QFAIL and QVERIFY2 leave
// the function they are in, and QFETCH reads the current data row. The database is checked before
// fill() so that an unavailable backend reports its own problem.
#define CONFIG_FIXTURE(f)                                                         \
    QFETCH(QString, backend);                                                     \
    ConfigFixture f(backend);                                                     \
    if (!f.database.isValid())                                                    \
        QFAIL(qPrintable(f.database.problem()));                                  \
    QVERIFY2(f.fill(), qPrintable(dbtest::errorText(f.database.connection())))

}

// A function ending in _data supplies the backends for the test of the same name, which Qt Test
// then runs once for each row.
class tst_ConfigReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void incomeFieldsWordTheirTypes_data() { TestDatabase::addBackendData(); }
    void incomeFieldsWordTheirTypes()
    {
        CONFIG_FIXTURE(f);
        modPrint::Print_IncomeFields(f.dumpLayout({"Program", "Field Name", "Type", "Active"}), false, true);
        // No box may have appeared; this comes first because the path and rows below mean
        // something only after a successful print.
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(m_strExportFile.endsWith(QLatin1String(" - Income Fields.xml")));
        // Keyed by name, so the checks don't depend on the order in which the report prints the
        // fields. The keys come back sorted, and Wages is found without the blanks it was stored
        // with.
        QMap<QString, Row> byName;
        for (const Row &r : PropFixture::detailRows())
            byName.insert(r["Field Name"], r);
        QCOMPARE(byName.keys(), (QStringList{"Gifts", "Other", "Savings", "Wages"}));
        // Type 0 and a Null type both print as empty text, while 1 and 3 get words.
        QCOMPARE(byName["Gifts"]["Type"], QString());
        QCOMPARE(byName["Other"]["Type"], QString());
        QCOMPARE(byName["Savings"]["Type"], QStringLiteral("Income Producing Assets"));
        QCOMPARE(byName["Savings"]["Active"], QStringLiteral("0"));
        QCOMPARE(byName["Wages"]["Type"], QStringLiteral("Income"));
        QCOMPARE(byName["Wages"]["Active"], QStringLiteral("1"));
        QCOMPARE(byName["Wages"]["Program"], QStringLiteral("Tenmora"));
    }

    void odspScaleReadsNoAmountAsZero_data() { TestDatabase::addBackendData(); }
    void odspScaleReadsNoAmountAsZero()
    {
        CONFIG_FIXTURE(f);
        // The amount format turns the raw 10000000 into 1,000.00, with a thousands separator.
        modPrint::Print_ODSPScale(f.dumpLayout({"Individuals", "Rent", "Income"}, {{"Rent", "amount"}, {"Income", "amount"}}),
                                  false, true);
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(m_strExportFile.endsWith(QLatin1String(" - ODSP Scales.xml")));
        const QList<Row> rows = PropFixture::detailRows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0]["Rent"], QStringLiteral("500.00"));
        QCOMPARE(rows[0]["Income"], QStringLiteral("1,000.00"));
        // Both amounts of the second line are Null in the table, and the report shows them as
        // zero, not as blanks.
        QCOMPARE(rows[1]["Rent"], QStringLiteral("0.00"));
        QCOMPARE(rows[1]["Income"], QStringLiteral("0.00"));
    }

    void owScalesStandSideBySide_data() { TestDatabase::addBackendData(); }
    void owScalesStandSideBySide()
    {
        CONFIG_FIXTURE(f);
        // No format is given here, so the expected values are currency strings, not the text of
        // the amount format.
        modPrint::Print_OWScales(f.dumpLayout({"SiIndividuals", "SiRent", "SiIncome", "OtIndividuals", "OtRent", "OtIncome"}),
                                 false, true);
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(m_strExportFile.endsWith(QLatin1String(" - OW Scales.xml")));
        const QList<Row> rows = PropFixture::detailRows();
        QCOMPARE(rows.size(), 3);
        const QString rent = Currency::fromRaw(3000000).toCurrencyString();
        QCOMPARE(rows[0]["SiRent"], rent);
        QCOMPARE(rows[0]["OtIndividuals"], QStringLiteral("1"));
        QCOMPARE(rows[0]["OtRent"], Currency::fromRaw(2500000).toCurrencyString());
        // Unlike in the ODSP report, a Null rent stays blank here, and the other scale on the same
        // line is still shown.
        QCOMPARE(rows[1]["SiRent"], QString());
        QCOMPARE(rows[1]["OtIndividuals"], QStringLiteral("2"));
        QCOMPARE(rows[2]["SiIndividuals"], QStringLiteral("3"));
        QCOMPARE(rows[2]["SiIncome"], QString());
        // The other scale has only two entries, so the third line leaves its half blank; the line
        // itself is kept for the single scale.
        QCOMPARE(rows[2]["OtIndividuals"], QString());
        QCOMPARE(rows[2]["OtRent"], QString());
    }

    // Line k: the move-out factors of day k beside the move-in factors of day 32 - k.
    void proratedLinesMirrorTheDays_data() { TestDatabase::addBackendData(); }
    void proratedLinesMirrorTheDays()
    {
        CONFIG_FIXTURE(f);
        modPrint::Print_ProHousing(f.dumpLayout({"Move Out", "Out28Days", "Out31Days", "Move In", "In28Days", "In31Days"}),
                                   false, true);
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(m_strExportFile.endsWith(QLatin1String(" - Pro-rated Housing.xml")));
        const QList<Row> rows = PropFixture::detailRows();
        // One line for each day from 1 to 31, although the fixture changes only days 1 and 31.
        QCOMPARE(rows.size(), 31);
        QCOMPARE(rows.first()["Move Out"], QStringLiteral("1st"));
        // A factor of 1 is printed as words. Other factors print as numbers: 2 gives 2.0, and a
        // third is cut to five decimals.
        QCOMPARE(rows.first()["Out28Days"], QStringLiteral("Full Rate"));
        QCOMPARE(rows.first()["Move In"], QStringLiteral("31st"));
        QCOMPARE(rows.first()["In31Days"], QStringLiteral("0.33333"));
        QCOMPARE(rows.first()["In28Days"], QString());
        QCOMPARE(rows.last()["Move Out"], QStringLiteral("31st"));
        QCOMPARE(rows.last()["Out31Days"], QStringLiteral("2.0"));
        QCOMPARE(rows.last()["Move In"], QStringLiteral("1st"));
        QCOMPARE(rows.last()["In28Days"], QStringLiteral("0.5"));
        // The middle line, index 15, is day 16, and 32 - 16 = 16, so both sides name the same day.
        QCOMPARE(rows[15]["Move Out"], QStringLiteral("16th"));
        QCOMPARE(rows[15]["Move In"], QStringLiteral("16th"));
    }

    void userListWordsLevelsAndDates_data() { TestDatabase::addBackendData(); }
    void userListWordsLevelsAndDates()
    {
        CONFIG_FIXTURE(f);
        modPrint::Print_UserList(f.dumpLayout({"User Name", "Login", "User Level", "Last Login"}), false, true);
        QCOMPARE(f.dialogs.count(), 0);
        QVERIFY(m_strExportFile.endsWith(QLatin1String(" - User List.xml")));
        const QList<Row> rows = PropFixture::detailRows();
        QCOMPARE(rows.size(), 3);
        // The rows are in order of user name, not of insertion: the level 2 user was added last
        // but comes first.
        QCOMPARE(rows[0]["User Name"], QStringLiteral("Lee Wu"));
        QCOMPARE(rows[0]["User Level"], QStringLiteral("Standard User"));
        // A user who never signed in gets an empty text, not a placeholder date.
        QCOMPARE(rows[0]["Last Login"], QString());
        QCOMPARE(rows[1]["User Level"], QStringLiteral("Administrator"));
        QCOMPARE(rows[2]["Login"], QStringLiteral("SHILL"));
        QCOMPARE(rows[2]["User Level"], QStringLiteral("Power User"));
        // The stored value has a time of 14:30, but the report shows only the date.
        QCOMPARE(rows[2]["Last Login"], PropFixture::shown(2024, 3, 5));
        // Searches the raw bytes of the file, because detailRows() would miss a password written
        // outside the detail band.
        QFile file(m_strExportFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("secret-hash"));
    }

    // The dataset has no password to bind: a layout asking for one is refused.
    void userListHasNoPasswordField()
    {
        // The fixture is set up by hand because this test has no data function, so the macro would
        // find no backend to fetch.
        ConfigFixture f(QStringLiteral("sqlite"));
        QVERIFY(f.fill());
        modPrint::Print_UserList(f.dumpLayout({"User Name", "Password"}), false, true);
        QVERIFY(!m_blnExported);
        QCOMPARE(f.dialogs.count(), 1);
        QVERIFY(f.dialogs.last().text.contains(QLatin1String("Password")));
    }

    void emptyScaleShowsOneBox_data() { TestDatabase::addBackendData(); }
    void emptyScaleShowsOneBox()
    {
        QFETCH(QString, backend);
        ConfigFixture f(backend);
        QVERIFY(f.database.isValid());
        // fill() is left out so that the scale has no rows. The export has to be selected here,
        // since fill() would normally do it.
        QVERIFY(f.exportAs(6));
        modPrint::Print_ODSPScale(f.dumpLayout({"Individuals"}), false, true);
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Report Error"));
        // With no rows the report stops at the box, and nothing counts as exported.
        QVERIFY(!m_blnExported);
    }
};

// The moc include below is needed because a class with Q_OBJECT is defined in this source file;
// without it the meta-object code would be missing at link time.
TENMORA_TEST(tst_ConfigReports)
#include "tst_ConfigReports.moc"
