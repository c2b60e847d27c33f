/*
 * Checks the lookups behind the rent reports: the rent of a tenancy, its loaded rent details, the
 * title of a month, the search for an optional field and the printed phone text. The database
 * slots build a fresh RentFixture for the backend of their data row, write the rows they need and
 * then ask a RentLookups on the same connection. The other slots call free functions on values
 * held in memory. Today is passed in as the fixed date 20 April 2024, so the expected rents do not
 * move with the calendar.
 */
#include "RentFixture.h"
#include "tests/support/TestRegistry.h"

#include "report/printing/RentLookups.h"

#include <QtTest>

using namespace modReport;
using namespace modPrint;

namespace {

// The text must be a plain amount such as "438" or "45.00", since the parsed result is
// dereferenced at once. A number without decimals counts as whole currency units.
Currency money(const char *text)
{
    return *Currency::fromPlainString(QLatin1String(text));
}

}

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
// row. The column names there must match the QFETCH names, type included.
class tst_RentLookups : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rent of today's month as the rent run charges it, whatever day of it today is: the
    // days owed from the move-in to the move-out, prorated once; a market-rent tenancy pays the
    // unit's rent.
    void rentOfTheCurrentMonth_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<bool>("market");
        QTest::addColumn<QString>("expected");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s long running", b.constData()) << backend << QDate(2020, 1, 1) << QDate() << false << "875";
            // The slot sets In30Days of row 10 to 0.5, so 875 x 0.5 = 437.50 comes back as the
            // whole amount 438.
            QTest::addRow("%s moved in on the 10th", b.constData()) << backend << QDate(2024, 4, 10) << QDate() << false << "438";
            // Out30Days of row 10 is 0.1: 875 x 0.1 = 87.50, rounded to 88. The move-out uses the
            // other factor of the row that the move-in on the 10th uses.
            QTest::addRow("%s moves out on the 10th", b.constData()) << backend << QDate(2020, 1, 1) << QDate(2024, 4, 10) << false << "88";
            // Three days of the month.
            QTest::addRow("%s in and out this month", b.constData()) << backend << QDate(2024, 4, 10) << QDate(2024, 4, 12) << false << "88";
            // A tenancy that ended on 31 March owes no day of April, so nothing is charged.
            QTest::addRow("%s moved out last month", b.constData()) << backend << QDate(2020, 1, 1) << QDate(2024, 3, 31) << false << "0";
            // The move-in lies one day after the 20 April passed as today, yet in the same month,
            // so it is charged: 875 x 0.3333 = 291.64, rounded to 292.
            QTest::addRow("%s moves in after today", b.constData()) << backend << QDate(2024, 4, 21) << QDate() << false << "292";
            // The date 31 December 1899 counts as an empty one. Taken as a real move-out it would
            // lie before the month and give 0.
            QTest::addRow("%s empty end is open", b.constData()) << backend << QDate(2020, 1, 1) << QDate(1899, 12, 31) << false << "875";
            QTest::addRow("%s no start", b.constData()) << backend << QDate() << QDate() << false << "875";
            QTest::addRow("%s market rent", b.constData()) << backend << QDate(2020, 1, 1) << QDate() << true << "950";
        }
    }
    void rentOfTheCurrentMonth()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(bool, market);
        QFETCH(QString, expected);
        QFETCH(QString, backend);
        RentFixture f(backend);
        QVERIFY(f.fill());
        // April has 30 days, so the 30-day columns apply. The factors are written here so that the
        // expected amounts rest on known numbers; a stay from the 10th to the 12th takes its
        // factor from row 3, the number of its days.
        QVERIFY(f.run(QStringLiteral("UPDATE [ProratedRent] SET [In30Days] = 0.5, [Out30Days] = 0.1 WHERE [ID] = 10")));
        QVERIFY(f.run(QStringLiteral("UPDATE [ProratedRent] SET [Out30Days] = 0.1 WHERE [ID] = 3")));
        QVERIFY(f.run(QStringLiteral("UPDATE [ProratedRent] SET [In30Days] = 0.3333 WHERE [ID] = 21")));
        QVERIFY(f.run(QStringLiteral("UPDATE [Unit] SET [Rent] = 9500000 WHERE [ID] = ?"), {f.unit101}));
        // An invalid QDate is stored as NULL, which is how the rows without a start or an end
        // reach the lookup.
        QVERIFY(f.run(QStringLiteral("UPDATE [TenantUnit] SET [MoveIn] = ?, [MoveOut] = ?, [IsMarketRent] = ? WHERE [Tenant_ID] = ?"),
                      {start.isValid() ? QVariant(start) : QVariant(),
                       end.isValid() ? QVariant(end) : QVariant(), market ? 1 : 0, f.t1}));
        // The schedule: an earlier period, the current one and one still to come.
        for (const auto &[from, to, amount] : {std::tuple{QDate(2020, 1, 1), QDate(2023, 12, 31), qint64(8000000)},
                                               std::tuple{QDate(2024, 1, 1), QDate(), qint64(8750000)},
                                               std::tuple{QDate(2024, 6, 1), QDate(), qint64(9990000)}})
            dbtest::insertRow(f.database.connection(), QStringLiteral("UnitRent"),
                              {{QStringLiteral("Tenant_ID"), f.t1}, {QStringLiteral("Unit_ID"), f.unit101},
                               {QStringLiteral("Rent"), amount}, {QStringLiteral("StartDate"), from},
                               {QStringLiteral("EndDate"), to.isValid() ? QVariant(to) : QVariant()}});
        RentLookups lookups(f.database.connection());
        const QDate today(2024, 4, 20);
        // Of the three scheduled rents, 800.00 has ended by April and 999.00 starts in June,
        // leaving 875.00. Two of them have no end date, so the start date has to decide between
        // them.
        QCOMPARE(lookups.Get_RentTenantInfo(f.t1, f.unit101, QString(), today), money(qPrintable(expected)));
        QCOMPARE(f.dialogs.count(), 0);
    }

    // Both IDs find the tenancy; otherwise the number does, and the report's empty number finds nothing.
    void tenancyLookupByIdsOrNumber_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("useIds");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("expected");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s ids", b.constData()) << backend << true << "" << "900";
            // The blanks around the number have to be trimmed for T002 to be found.
            QTest::addRow("%s number", b.constData()) << backend << false << " T002 " << "900";
            QTest::addRow("%s empty number", b.constData()) << backend << false << "" << "0";
            // Quotes and the percent sign are plain characters of the number. If they reached the
            // SQL as syntax or as a pattern, a tenancy would match and the rent would not be 0.
            QTest::addRow("%s quotes", b.constData()) << backend << false << "T002' OR '1'='1" << "0";
            QTest::addRow("%s percent", b.constData()) << backend << false << "T00%" << "0";
        }
    }
    void tenancyLookupByIdsOrNumber()
    {
        QFETCH(bool, useIds);
        QFETCH(QString, number);
        QFETCH(QString, expected);
        QFETCH(QString, backend);
        RentFixture f(backend);
        QVERIFY(f.fill());
        RentLookups lookups(f.database.connection());
        // The tenant ID 0 makes the lookup fall back on the number, although a unit ID is given as
        // well.
        const Currency rent = useIds ? lookups.Get_RentTenantInfo(f.t2, f.unit102, QString(), QDate(2024, 4, 20))
                                     : lookups.Get_RentTenantInfo(0, f.unit102, number, QDate(2024, 4, 20));
        QCOMPARE(rent, money(qPrintable(expected)));
        QCOMPARE(f.dialogs.count(), 0);
    }

    // Each load holds only that tenant's rows, even after a tenant with rows.
    void rentDetailsAreClearedForEveryTenant_data() { TestDatabase::addBackendData(); }
    void rentDetailsAreClearedForEveryTenant()
    {
        QFETCH(QString, backend);
        RentFixture f(backend);
        QVERIFY(f.fill());
        // Raw amounts carry four decimals: 450049 is 45.0049, which the load has to bring to
        // 45.00.
        dbtest::insertRow(f.database.connection(), QStringLiteral("RentDetail"),
                          {{QStringLiteral("TenantID"), f.t1}, {QStringLiteral("ChargeTypeName"), QStringLiteral("Parking")},
                           {QStringLiteral("Amount"), qint64(450049)}});
        RentLookups lookups(f.database.connection());
        QVERIFY(lookups.Load_RentDetailInfo(f.t1));
        QCOMPARE(lookups.rentDetails().size(), 1);
        QCOMPARE(lookups.rentDetails().first().ChargeTypeName, QStringLiteral("Parking"));
        QCOMPARE(lookups.rentDetails().first().Amount, money("45.00"));
        // T002 has no details. The load still succeeds and has to empty the list left by T001, or
        // Parking would be charged to the wrong tenant.
        QVERIFY(lookups.Load_RentDetailInfo(f.t2));
        QVERIFY(lookups.rentDetails().isEmpty());
    }

    void rentMonthText_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("expected");
        QTest::newRow("january") << 200701 << "January 2007";
        QTest::newRow("december") << 202412 << "December 2024";
        // A month outside 1 to 12 has no name, but the blank and the year stay.
        QTest::newRow("month 00") << 202400 << " 2024";
        QTest::newRow("month 13") << 202413 << " 2024";
    }
    void rentMonthText()
    {
        QFETCH(int, month);
        QFETCH(QString, expected);
        QCOMPARE(Return_RentMonth(month), expected);
    }

    void optionalFieldsQualifyByTypeAndTick()
    {
        // Type 0 counts without a tick, type 1 needs one, and the unknown type 7 does not count
        // even when ticked.
        data::Recordset rows({QStringLiteral("Name"), QStringLiteral("FieldType"), QStringLiteral("YesNo"), QStringLiteral("Value")}, {},
                             {{QStringLiteral("Pets"), 1, QStringLiteral("False"), QVariant()},
                              {QStringLiteral("Parking"), 0, QStringLiteral("False"), QStringLiteral("P1")},
                              {QStringLiteral("Pets"), 1, QStringLiteral("True"), QVariant()},
                              {QStringLiteral("Odd"), 7, QStringLiteral("True"), QVariant()}});
        QVERIFY(Locate_OptionalField(rows, QStringLiteral("Parking")));
        QCOMPARE(rows.field(QStringLiteral("Value")).toText(), QStringLiteral("P1"));
        QVERIFY(Locate_OptionalField(rows, QStringLiteral("Pets")));
        // Position 2 is the third row: the search passes over the first Pets row because that one
        // is not ticked.
        QCOMPARE(rows.position(), 2);
        // Names must match exactly, in their case and in a trailing blank. A search that fails
        // leaves the rows at their end, so no field may be read after it.
        QVERIFY(!Locate_OptionalField(rows, QStringLiteral("pets")));
        QVERIFY(!Locate_OptionalField(rows, QStringLiteral("Parking ")));
        QVERIFY(!Locate_OptionalField(rows, QStringLiteral("Odd")));
        QVERIFY(rows.eof());
    }

    void blankPhoneMaskIsNoPhone_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("printed");
        QTest::newRow("blank mask") << QVariant(QStringLiteral("(   )    -     x    ")) << QString();
        QTest::newRow("Null") << QVariant() << QString();
        QTest::newRow("mask trimmed") << QVariant(QStringLiteral("(   )    -     x")) << QString();
        // Without an extension the "x" of the mask goes as well, along with the outer blanks.
        QTest::newRow("no extension") << QVariant(QStringLiteral(" (519) 555-0101 x    "))
                                      << QStringLiteral("(519) 555-0101");
        QTest::newRow("extension") << QVariant(QStringLiteral("(519) 555-0101 x 42 ")) << QStringLiteral("(519) 555-0101 x 42");
        QTest::newRow("plain digits") << QVariant(QStringLiteral("5195550101")) << QStringLiteral("5195550101");
    }
    void blankPhoneMaskIsNoPhone()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, printed);
        QCOMPARE(Phone_Text(stored), printed);
    }
};

// The class with Q_OBJECT is defined in a source file, so the code moc generates for it has to be
// included after the class.
TENMORA_TEST(tst_RentLookups)
#include "tst_RentLookups.moc"
