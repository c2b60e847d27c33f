/*
 * Runs the rule functions for numbering, record lookups, rents and rent scales against a real test
 * database, on the backends TestDatabase lists. A typical test opens a database, inserts the few
 * rows it needs, calls the rule and compares the result, then checks how many message boxes the
 * rule raised through the scripted dialogs. Some rules load tables into globals such as
 * g_arrRevAccounts, g_arrODSPScale and g_rsDeductibles that later rules read, so loading must come
 * before use, and the tests empty these globals when they finish.
 */
#include "program/rules/Numbering.h"
#include "program/rules/OfferChecks.h"
#include "program/rules/ProposedRent.h"
#include "common/ProratedRent.h"
#include "program/rules/RecordLookups.h"
#include "common/TenantRent.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QSet>
#include <QTest>
#include <QThread>
#include <memory>

using namespace dbtest;

namespace {

// The parse result is dereferenced at once, so the text must be a valid plain amount.
Currency money(const char *text)
{
    return *Currency::fromPlainString(QLatin1String(text));
}

// Money columns hold the raw integer of a Currency, so amounts are bound to SQL in this form and
// read back by the rules as Currency.
qint64 raw(const char *text)
{
    return money(text).raw();
}

}

class TestRuleLookups : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each data row, so the count of boxes starts at
    // zero for each row and nothing carries over from the one before.
    void init() { m_dialogs = std::make_unique<ScriptedDialogs>(); }
    void cleanup() { m_dialogs.reset(); }

    void autoNumberFlagsAreTrueOnlyForOne_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QVariant>("flag");
        QTest::addColumn<bool>("expected");
        // Crosses the backends with four flag values. 2 and -1 are there because a plain
        // conversion to bool would take them for true.
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s 1", b.constData()) << backend << QVariant(1) << true;
            QTest::addRow("%s 0", b.constData()) << backend << QVariant(0) << false;
            QTest::addRow("%s 2", b.constData()) << backend << QVariant(2) << false;
            QTest::addRow("%s -1", b.constData()) << backend << QVariant(-1) << false;
        }
    }

    void autoNumberFlagsAreTrueOnlyForOne()
    {
        QFETCH(QVariant, flag);
        QFETCH(bool, expected);
        DBTEST_OPEN(db);
        // All four columns get the same flag, so one data row covers the four checks. There is no
        // WHERE, so the update does not depend on the row's ID.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [AutoNumber] SET [ANCharge] = ?, [ANPayment] = ?, [ANCredit] = ?, "
                                          "[ANPrepay] = ?;"), {flag, flag, flag, flag}));
        QCOMPARE(Check_ChargeAutoNumber(conn), expected);
        QCOMPARE(Check_PaymentAutoNumber(conn), expected);
        QCOMPARE(Check_CreditAutoNumber(conn), expected);
        QCOMPARE(Check_PrePayAutoNumber(conn), expected);
        QCOMPARE(m_dialogs->count(), 0);
    }

    void noNumberingRowMeansTypedNumbers_data() { TestDatabase::addBackendData(); }
    void noNumberingRowMeansTypedNumbers()
    {
        DBTEST_OPEN(db);
        // Without the row there is no flag to read; the checks must then answer false without
        // raising a box.
        QVERIFY(exec(conn, QStringLiteral("DELETE FROM [AutoNumber];")));
        QVERIFY(!Check_ChargeAutoNumber(conn));
        QVERIFY(!Check_PrePayAutoNumber(conn));
        QCOMPARE(m_dialogs->count(), 0);
    }

    void tenantNumbersAreFormatted_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("expected");
        // The blank after the prefix is dropped and the number is padded with zeros to four
        // digits. The width is a minimum: 10000 keeps its five digits.
        QTest::newRow("prefix and blank") << "T " << 5 << "T0005";
        QTest::newRow("no prefix") << "" << 5 << "0005";
        QTest::newRow("five digits stay") << "T" << 10000 << "T10000";
        QTest::newRow("worked") << "T" << 42 << "T0042";
    }

    void tenantNumbersAreFormatted()
    {
        QFETCH(QString, prefix);
        QFETCH(int, number);
        QFETCH(QString, expected);
        QCOMPARE(formatTenantNumber(prefix, number), expected);
    }

    // Two workstations drawing numbers at the same time never get the same one.
    void nextTenantNumberUnderTwoConnections_data() { TestDatabase::addBackendData(); }
    void nextTenantNumberUnderTwoConnections()
    {
        DBTEST_OPEN(db);
        QVERIFY(exec(conn, QStringLiteral("UPDATE [AutoNumber] SET [TentPrefix] = 'T', [TentNumber] = 7;")));
        constexpr int PerStation = 15;
        // Each thread writes only to its own index of these arrays, so no lock is needed. The main
        // thread reads them after both waits have succeeded.
        QStringList drawn[2];
        bool opened[2] = {false, false};
        auto station = [&db, &drawn, &opened](int index) {
            // The connection is opened inside the thread function, so the two threads never share
            // one and compete through the database as two workstations would.
            data::Connection own;
            opened[index] = db.openAnother(own);
            for (int i = 0; opened[index] && i < PerStation; ++i)
                drawn[index] << Get_NextTenantNumber(own);
        };
        std::unique_ptr<QThread> first(QThread::create(station, 0));
        std::unique_ptr<QThread> second(QThread::create(station, 1));
        first->start();
        second->start();
        // Waiting is bounded to a minute, so two draws that block each other fail the test instead
        // of hanging it.
        QVERIFY(first->wait(60000));
        QVERIFY(second->wait(60000));
        QVERIFY(opened[0] && opened[1]);
        const QStringList all = drawn[0] + drawn[1];
        QCOMPARE(all.size(), 2 * PerStation);
        // An empty entry stands for a draw that gave no number. It is looked for first, with the
        // list as the message, since the duplicate check below would not say what went wrong.
        QVERIFY2(!all.contains(QString()), qPrintable(all.join(QLatin1Char(','))));
        // A set drops duplicates, so equal sizes mean that the 30 numbers differ.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 2 * PerStation);
        QVERIFY(all.contains(QStringLiteral("T0007")));
        // Thirty draws starting at 7 end at 7 + 30 - 1 = 36. With both ends present and no
        // duplicates, a gap would show in the stored counter, which holds the next number to give
        // out, 37.
        QVERIFY(all.contains(QStringLiteral("T0036")));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [TentNumber] FROM [AutoNumber];")).toInt(), 7 + 2 * PerStation);
    }

    void validTenantNumber_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("expected");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s on file", b.constData()) << backend << "T0005" << true;
            QTest::addRow("%s between blanks", b.constData()) << backend << "  T0005 " << true;
            // Text that is blank or empty counts as valid, although no tenant has such a number.
            QTest::addRow("%s blank", b.constData()) << backend << "   " << true;
            QTest::addRow("%s empty", b.constData()) << backend << "" << true;
            // T000 is the beginning of T0005; it must fail because the whole number has to match.
            QTest::addRow("%s a shorter number", b.constData()) << backend << "T000" << false;
            // The text must be compared as a value. If it became part of the statement, the OR
            // would match any tenant and the result would be true.
            QTest::addRow("%s quotes match literally", b.constData()) << backend << "O'Neil' OR '1'='1" << false;
            QTest::addRow("%s a quote on file", b.constData()) << backend << "O'Neil" << true;
        }
    }

    void validTenantNumber()
    {
        QFETCH(QString, number);
        QFETCH(bool, expected);
        DBTEST_OPEN(db);
        QVERIFY(tenant(conn, QStringLiteral("T0005")));
        // Stored with its quote, so that the last data row finds it while the longer text that
        // starts the same way does not.
        QVERIFY(tenant(conn, QStringLiteral("O'Neil")));
        QCOMPARE(Valid_TenantNumber(conn, number), expected);
        QCOMPARE(m_dialogs->count(), 0);
    }

    void lookupsFindTheirRow_data() { TestDatabase::addBackendData(); }
    void lookupsFindTheirRow()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int other = dbtest::property(conn, QStringLiteral("P2"));
        // The second property gets a unit with the same number, 101, so Return_UnitID() can be
        // right for both only if it takes the property into account.
        const int sameNumber = unit(conn, other, QStringLiteral("101"));
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Property] SET [Name] = 'Elm Court', [Address_ID] = 12 WHERE [ID] = ?;"),
                     {t.propertyId}));
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Unit] SET [Rent] = ? WHERE [ID] = ?;"), {raw("812.50"), t.unitId}));
        QVERIFY(exec(conn, QStringLiteral("INSERT INTO [ChargeType] ([Code],[Name],[GLAccount]) VALUES ('L','Laundry','4100-20');")));

        QCOMPARE(Return_PropertyNumber(conn, t.propertyId), QStringLiteral("P1"));
        QCOMPARE(Return_PropertyName(conn, t.propertyId), QStringLiteral("Elm Court"));
        QCOMPARE(Return_PropertyID(conn, QStringLiteral("  P1 ")), t.propertyId);
        QCOMPARE(Return_UnitNumber(conn, t.unitId), QStringLiteral("101"));
        QCOMPARE(Return_UnitID(conn, QStringLiteral("101"), t.propertyId), t.unitId);
        QCOMPARE(Return_UnitID(conn, QStringLiteral("101"), other), sameNumber);
        QCOMPARE(Return_UnitRent(conn, t.unitId), money("812.50"));
        QCOMPARE(Return_TenantID(conn, QStringLiteral("T1")), t.tenantId);
        // Tenant numbers are matched here as given, leading blank included, while
        // Return_PropertyID() above ignores blanks around the property number.
        QCOMPARE(Return_TenantID(conn, QStringLiteral(" T1")), 0);
        QCOMPARE(Return_RentDetGLAcct(conn, QStringLiteral("Laundry")), QStringLiteral("4100-20"));
        QCOMPARE(Return_AddressID(conn, t.propertyId), 12);
        QVERIFY(Valid_Property(conn, QStringLiteral("P2")));
        QCOMPARE(m_dialogs->count(), 0);
    }

    void lookupsOfAMissingRowGiveTheEmptyResult_data() { TestDatabase::addBackendData(); }
    void lookupsOfAMissingRowGiveTheEmptyResult()
    {
        DBTEST_OPEN(db);
        // The fresh database has no rows with the IDs 99 and 98. Texts come back empty, IDs as 0
        // and amounts as zero, and none of these calls may raise a box.
        QCOMPARE(Return_PropertyNumber(conn, 99), QString());
        QCOMPARE(Return_PropertyName(conn, 99), QString());
        QCOMPARE(Return_PropertyID(conn, QStringLiteral("P9")), 0);
        QCOMPARE(Return_UnitNumber(conn, 99), QString());
        QCOMPARE(Return_UnitID(conn, QStringLiteral("101"), 99), 0);
        QCOMPARE(Return_UnitRent(conn, 99), Currency());
        QCOMPARE(Return_TenantID(conn, QStringLiteral("T'9")), 0);
        QCOMPARE(Return_RentDetGLAcct(conn, QStringLiteral("Nothing")), QString());
        QCOMPARE(Return_AddressID(conn, 99), 0);
        QVERIFY(!Valid_Property(conn, QStringLiteral("P9")));
        // Unlike Valid_TenantNumber(), which accepts blank text, a blank property number is not
        // valid.
        QVERIFY(!Valid_Property(conn, QStringLiteral("   ")));
        QVERIFY(!Check_Printed(conn, 99, QStringLiteral("Rents")));
        // With nothing paid against the charge, the full amount passed in remains.
        QCOMPARE(Return_AmountRemaining(conn, 99, money("100")), money("100"));
        QCOMPARE(Return_TenantUnitRent(conn, 99, 98), Currency());
        QCOMPARE(Load_RentDetailAmount(conn, 99), Currency());
        QCOMPARE(m_dialogs->count(), 0);
    }

    void checkPrintedReadsOnlyDocumentTables_data() { TestDatabase::addBackendData(); }
    void checkPrintedReadsOnlyDocumentTables()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int printed = charge(conn, t.tenantId, t.unitId, QStringLiteral("C1"), raw("10"));
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Charges] SET [Printed] = 1 WHERE [ID] = ?;"), {printed}));
        const int notPrinted = charge(conn, t.tenantId, t.unitId, QStringLiteral("C2"), raw("10"));
        // Blanks around the table name are ignored.
        QVERIFY(Check_Printed(conn, printed, QStringLiteral(" Charges ")));
        QVERIFY(!Check_Printed(conn, notPrinted, QStringLiteral("Charges")));
        QCOMPARE(m_dialogs->count(), 0);
        // A name outside the document tables gives false and raises one box, and so does the text
        // with a statement in it: two boxes in total. A printed flag that is merely 0, as above,
        // raises none.
        QVERIFY(!Check_Printed(conn, t.tenantId, QStringLiteral("Tenant")));
        QVERIFY(!Check_Printed(conn, printed, QStringLiteral("Charges]; DELETE FROM [Charges")));
        QCOMPARE(m_dialogs->count(), 2);
        // Both charges are still there, so the DELETE inside the table name was not carried out.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Charges];")).toInt(), 2);
    }

    void amountRemainingRoundsToCents_data() { TestDatabase::addBackendData(); }
    void amountRemainingRoundsToCents()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int chargeId = charge(conn, t.tenantId, t.unitId, QStringLiteral("C1"), raw("100"));
        // The payment keeps its third decimal in the database, so 100 - 33.333 = 66.667 and the
        // result has to be rounded to 66.67.
        const int paymentId = payment(conn, t.tenantId, t.unitId, QStringLiteral("PAY1"), raw("33.333"));
        QVERIFY(insertRow(conn, QStringLiteral("PaymentDetails"),
                          {{QStringLiteral("Payments_ID"), paymentId}, {QStringLiteral("Charges_ID"), chargeId},
                           {QStringLiteral("AMOUNT"), raw("33.333")}}));
        QCOMPARE(Return_AmountRemaining(conn, chargeId, money("100")), money("66.67"));
    }

    void chargeRevenueAccountsKeepNoneAsMinusOne_data() { TestDatabase::addBackendData(); }
    void chargeRevenueAccountsKeepNoneAsMinusOne()
    {
        DBTEST_OPEN(db);
        // The list is a global. A failing check returns from the test early and skips the clear at
        // the end, so the list is emptied here as well.
        g_arrRevAccounts.clear();
        ChargeRevenueAccounts(conn);
        QVERIFY(g_arrRevAccounts.isEmpty());
        const int laundry = optionRow(conn, QStringLiteral("ChargeType"), QStringLiteral("L"), QStringLiteral("Laundry"));
        const int repair = optionRow(conn, QStringLiteral("ChargeType"), QStringLiteral("R"), QStringLiteral("Repair"));
        // Only the repair type gets an account row. The laundry type must still appear in the
        // list, with -1 for having none, which revenueAccountColumn() turns into an empty column
        // name.
        QVERIFY(exec(conn, QStringLiteral("INSERT INTO [ChargeRevAccount] ([ChargeType_ID],[RevAccount]) VALUES (?, 1);"),
                     {repair}));
        ChargeRevenueAccounts(conn);
        QCOMPARE(g_arrRevAccounts.size(), 2);
        // The entries are expected in the order in which the charge types were inserted.
        QCOMPARE(g_arrRevAccounts[0].chargeTypeId, laundry);
        QCOMPARE(g_arrRevAccounts[0].revenueClass, -1);
        QCOMPARE(g_arrRevAccounts[1].revenueClass, 1);
        QCOMPARE(revenueAccountColumn(1), QStringLiteral("AccMaint"));
        QCOMPARE(revenueAccountColumn(-1), QString());
        g_arrRevAccounts.clear();
    }

    // The rent in force on a day: the period covering it, the first entered where several do;
    // nothing when none covers it; the tenancy's own rent when it has no schedule.
    void theRentInForceOnADay_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QStringList>("periods");   // "rent start end": "-" no end (Null), "e" the empty date
        QTest::addColumn<QString>("expected");
        for (const QString &backend : TestDatabase::backends()) {
            // Starts a data row named after the backend and the case and fills in the first
            // column; the caller streams in the periods and the expected rent.
            const auto row = [&backend](const char *tag) -> QTestData & {
                return QTest::addRow("%s, %s", qPrintable(backend), tag) << backend;
            };
            row("past then current") << QStringList{"600 2025-01-01 2025-12-31", "650 2026-01-01 -"} << "650";
            // The tenant has a schedule, so the answer is 0 and not the tenancy's own 720, which
            // applies only in the last case, without periods.
            row("only past periods") << QStringList{"600 2025-01-01 2025-12-31"} << "0";
            // The test asks for June 1, 2026. An end on that very day still counts, whereas a
            // start on June 2 does not.
            row("ends today still counts") << QStringList{"600 2025-01-01 2025-12-31", "640 2026-01-01 2026-06-01"} << "640";
            row("starts tomorrow does not") << QStringList{"600 2025-01-01 2026-06-01", "640 2026-06-02 e"} << "600";
            // The future period comes first in the table, so taking the first row without looking
            // at its dates would give 700.
            row("future listed first") << QStringList{"700 2026-09-01 e", "650 2026-01-01 -", "600 2025-01-01 2025-12-31"}
                                       << "650";
            row("only a future period") << QStringList{"600 2025-01-01 2025-12-31", "700 2026-09-01 e"} << "0";
            row("overlap: the first entered") << QStringList{"500 2026-01-01 -", "550 2026-05-01 -"} << "500";
            // The empty date is December 31, 1899, which as a start lies before the day asked for
            // and as an end means no end. A Null start compares with nothing, so the next case
            // finds no period.
            row("the empty start has begun") << QStringList{"580 e e"} << "580";
            row("a Null start is never in force") << QStringList{"580 - e"} << "0";
            row("no schedule: the tenancy's rent") << QStringList{} << "720";
        }
    }
    void theRentInForceOnADay()
    {
        QFETCH(QStringList, periods);
        QFETCH(QString, expected);
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        // 720 appears in none of the periods, so the result shows whether it came from the
        // schedule or from the tenancy.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [Rent] = ? WHERE [Tenant_ID] = ?;"), {raw("720"), t.tenantId}));
        for (const QString &p : periods) {
            const QStringList parts = p.split(QLatin1Char(' '));
            // Turns the shorthand into what is stored: an invalid QVariant for Null, December 31,
            // 1899 for the empty date, otherwise the ISO date.
            const auto date = [](const QString &text) -> QVariant {
                if (text == QLatin1String("-"))
                    return QVariant();
                return text == QLatin1String("e") ? QDate(1899, 12, 31) : QDate::fromString(text, Qt::ISODate);
            };
            QVERIFY(insertRow(conn, QStringLiteral("UnitRent"),
                              {{QStringLiteral("Unit_ID"), t.unitId}, {QStringLiteral("Tenant_ID"), t.tenantId},
                               {QStringLiteral("Rent"), raw(qPrintable(parts[0]))}, {QStringLiteral("StartDate"), date(parts[1])},
                               {QStringLiteral("EndDate"), date(parts[2])}}));
        }
        QCOMPARE(Return_TenantUnitRent(conn, t.tenantId, t.unitId, QDate(2026, 6, 1)), money(qPrintable(expected)));
    }

    void tenantUnitRentAndAddOns_data() { TestDatabase::addBackendData(); }
    void tenantUnitRentAndAddOns()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const QDate today(2026, 6, 1);
        // The end is a QVariant so that a period can be stored with Null as its end; the start is
        // always a date.
        auto period = [&](const char *rent, const QDate &start, const QVariant &end) {
            return insertRow(conn, QStringLiteral("UnitRent"),
                             {{QStringLiteral("Unit_ID"), t.unitId}, {QStringLiteral("Tenant_ID"), t.tenantId},
                              {QStringLiteral("Rent"), raw(rent)}, {QStringLiteral("StartDate"), start},
                              {QStringLiteral("EndDate"), end}});
        };
        QVERIFY(period("700", QDate(2026, 9, 1), QVariant()));
        QVERIFY(period("600", QDate(2025, 1, 1), QDate(2025, 12, 31)));
        // The one period covering June 1, 2026 is inserted last and ends with the empty date,
        // which must be read as open and not as long past.
        QVERIFY(period("650", QDate(2026, 1, 1), QDate(1899, 12, 31)));
        QCOMPARE(Return_TenantUnitRent(conn, t.tenantId, t.unitId, today), money("650"));
        QCOMPARE(Return_TenantUnitRent(conn, 0, t.unitId, today), Currency());

        // Without detail rows the sum is zero; afterwards it is 25.50 + 14.25 = 39.75.
        QCOMPARE(Load_RentDetailAmount(conn, t.tenantId), Currency());
        for (const char *amount : {"25.50", "14.25"}) {
            QVERIFY(insertRow(conn, QStringLiteral("RentDetail"),
                              {{QStringLiteral("TenantID"), t.tenantId}, {QStringLiteral("Amount"), raw(amount)}}));
        }
        QCOMPARE(Load_RentDetailAmount(conn, t.tenantId), money("39.75"));
        QCOMPARE(m_dialogs->count(), 0);
    }

    void firstAndLastRentFromTheTable_data() { TestDatabase::addBackendData(); }
    void firstAndLastRentFromTheTable()
    {
        DBTEST_OPEN(db);
        // The row's ID is the day of the month, so 17 is the row for a move on the 17th. April has
        // 30 days, which selects the In30Days and Out30Days columns.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [ProratedRent] SET [In30Days] = 0.4667, [Out30Days] = 0.6 WHERE [ID] = 17;")));
        // 750 * 0.4667 = 350.025, rounded to 350, and 750 * 0.6 = 450. The factor itself comes
        // back unrounded.
        QCOMPARE(Calculate_FirstRent(conn, QDate(2026, 4, 17), money("750")), money("350"));
        QCOMPARE(Calculate_LastRent(conn, QDate(2026, 4, 17), money("750")), money("450"));
        QCOMPARE(Return_ProratedRent(conn, QDate(2026, 4, 17), true), 0.4667);
        // May has 31 days, so May 3 meets this Null. The rent is then zero and one box names the
        // function that failed, where the pure functions report it through nullFactor.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [ProratedRent] SET [In31Days] = NULL WHERE [ID] = 3;")));
        QCOMPARE(Calculate_FirstRent(conn, QDate(2026, 5, 3), money("750")), Currency());
        QCOMPARE(m_dialogs->count(), 1);
        QVERIFY(m_dialogs->last().text.contains(QStringLiteral("frmRent.Calculate_FirstRent")));
    }

    void scalesKeepTheirRowsWhenTheTableIsEmpty_data() { TestDatabase::addBackendData(); }
    void scalesKeepTheirRowsWhenTheTableIsEmpty()
    {
        DBTEST_OPEN(db);
        // The row put in beforehand shows what Get_Scales() does with the caller's list: an empty
        // table leaves it alone, while a table with rows replaces it.
        RentScale scale{{9, QStringLiteral("1"), money("300"), money("1000")}};
        Get_Scales(conn, scale, scaleOWOther);
        QCOMPARE(scale.size(), 1);
        QVERIFY(exec(conn, QStringLiteral("INSERT INTO [OWOtherScale] ([Individuals],[Rent],[Income]) VALUES ('3', ?, NULL);"),
                     {raw("455.50")}));
        Get_Scales(conn, scale, scaleOWOther);
        QCOMPARE(scale.size(), 1);
        QCOMPARE(scale.first().Individuals, QStringLiteral("3"));
        QCOMPARE(scale.first().Rent, money("455.50"));
        // The Null income of the inserted row is read as zero.
        QCOMPARE(scale.first().Income, Currency());
        // 3 is not accepted as a scale here: one box appears and the list stays as it was.
        Get_Scales(conn, scale, 3);
        QCOMPARE(m_dialogs->count(), 1);
        QCOMPARE(scale.size(), 1);

        // Valid_MSDeductible() answers from the loaded list and not from the database, so
        // Get_MSDeductible() has to run again after the update below before the new status counts.
        Get_MSDeductible(conn);
        QVERIFY(!Valid_MSDeductible(1));
        const int widowed = optionRow(conn, QStringLiteral("MaritalStatus"), QStringLiteral("W"), QStringLiteral("Widowed"));
        QVERIFY(exec(conn, QStringLiteral("UPDATE [MaritalStatus] SET [SmallDed] = 1 WHERE [ID] = ?;"), {widowed}));
        Get_MSDeductible(conn);
        QVERIFY(Valid_MSDeductible(widowed));
        QVERIFY(!Valid_MSDeductible(widowed + 1));
        g_rsDeductibles.clear();
    }

    void proposedRentOverTheDatabase_data() { TestDatabase::addBackendData(); }
    void proposedRentOverTheDatabase()
    {
        DBTEST_OPEN(db);
        const int single = optionRow(conn, QStringLiteral("MaritalStatus"), QStringLiteral("S"), QStringLiteral("Single"));
        QVERIFY(exec(conn, QStringLiteral("UPDATE [MaritalStatus] SET [SmallDed] = 1 WHERE [ID] = ?;"), {single}));
        QVERIFY(exec(conn, QStringLiteral("INSERT INTO [ODSPScale] ([Individuals],[Rent],[Income]) VALUES ('2', ?, ?);"),
                     {raw("400"), raw("1500")}));
        // Indexed by income type, 1 to 4, so that income() can look up the field's ID directly;
        // element 0 stays unused.
        int fields[5] = {};
        for (int type = 1; type <= 4; ++type)
            fields[type] = insertRow(conn, QStringLiteral("IncomeField"),
                                     {{QStringLiteral("FieldName"), QStringLiteral("F%1").arg(type)},
                                      {QStringLiteral("Type"), type}});
        const int applicantContact = contact(conn, QStringLiteral("Okafor"), QStringLiteral("Ada"));
        const int applicantId = applicant(conn, QStringLiteral("A1"), applicantContact);
        const int memberContact = contact(conn, QStringLiteral("Okafor"), QStringLiteral("Ben"));
        // The second person reaches the calculation in two steps: this flag on the contact and the
        // CoApplicant row that ties the contact to the applicant.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Contact] SET [RentCalculation] = 1 WHERE [ID] = ?;"), {memberContact}));
        QVERIFY(insertRow(conn, QStringLiteral("CoApplicant"),
                          {{QStringLiteral("Applicant_ID"), applicantId}, {QStringLiteral("Contact_ID"), memberContact}}));
        auto income = [&](int contactId, int type, const char *amount) {
            return insertRow(conn, QStringLiteral("Income"),
                             {{QStringLiteral("Contact_ID"), contactId}, {QStringLiteral("IncomeField_ID"), fields[type]},
                              {QStringLiteral("IncomeData"), raw(amount)}, {QStringLiteral("Applicant_ID"), applicantId}});
        };
        // insertRow() gives the new row's ID, so a failed insert yields 0 and ends the chain. The
        // two amounts of type 1 belong to the same person.
        QVERIFY(income(applicantContact, 1, "700") && income(applicantContact, 1, "500"));
        QVERIFY(income(applicantContact, 3, "6000") && income(applicantContact, 4, "3000"));
        QVERIFY(income(memberContact, 2, "500"));

        // Loads the deductible statuses and the scales into the globals, so it has to follow the
        // inserts above; rows added later would not be seen.
        Load_RentTables(conn);
        QVERIFY(Valid_MSDeductible(single));
        QCOMPARE(g_arrODSPScale.size(), 1);

        // The imputed rate is stored as a plain number and read back as 5.0, while the other three
        // are amounts and are bound in raw form.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Defaults] SET [G_Imputed] = 5, [G_Ammortize] = ?, [G_DeducSingle] = ?, "
                                          "[G_DeducOther] = ? WHERE [ID] = 1;"),
                     {raw("500"), raw("100"), raw("75")}));
        data::Recordset defaults;
        QVERIFY(call(conn, QStringLiteral("sprDefaults"), {}, &defaults));
        const RentOptions options = RentOptions::fromDefaults(defaults);
        QCOMPARE(options.imputedRate, 5.0);
        QCOMPARE(options.deducOther, money("75"));
        ProposedRentArgs args;
        args.marketRent = money("900");
        args.pScale = money("10");
        args.mScale = money("5");
        // Counted back from today, so the reference date stays three years in the past whenever
        // the test runs.
        args.referenceDate = QDate::currentDate().addYears(-3);
        args.applicantMaritalStatus = single;
        QCOMPARE(Return_ProposedRent(conn, args, applicantId, applicantContact, options), money("494"));
        args.odsp = 1;
        // Matches the scale row inserted above for two individuals.
        args.individuals = QStringLiteral("2");
        QCOMPARE(Return_ProposedRent(conn, args, applicantId, applicantContact, options), money("555"));
        // The flag is reset so that the last call is made with ow alone. No OW scale rows were
        // inserted; the result is 900, the same as the market rent.
        args.odsp = 0;
        args.ow = 1;
        QCOMPARE(Return_ProposedRent(conn, args, applicantId, applicantContact, options), money("900"));
        // One box over the three calls, and its title says that a scale was empty.
        QCOMPARE(m_dialogs->count(), 1);
        QCOMPARE(m_dialogs->last().title, QStringLiteral("Rent Scale Empty"));
        g_arrODSPScale.clear();
        g_rsDeductibles.clear();
    }

private:
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

TENMORA_TEST(TestRuleLookups)
#include "tst_RuleLookups.moc"
