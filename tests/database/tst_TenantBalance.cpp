/*
 * Checks the four open balances of one tenancy and the single figure drawn from them. Documents
 * are written through the dbtest helpers and read back by the Return_ functions over the same
 * connection, by tenant and unit together. The results go into tenantbalance::Totals, whose
 * balance() adds rents and charges and takes off credits and prepayments. Amounts are raw currency
 * with four decimals, so 10000000 is 1000.00. The two tests that use the database also require
 * that no dialog came up.
 */
#include "common/TenantBalance.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace dbtest;

class TestTenantBalance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each total is what is still owed or still to spend, of that tenancy only.
    void totalsCountWhatIsLeftOfTheTenancysDocuments_data() { TestDatabase::addBackendData(); }
    void totalsCountWhatIsLeftOfTheTenancysDocuments()
    {
        // The macro also brings conn into scope, which the helpers below write through.
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        const Tenancy t = sampleTenancy(conn);
        const Tenancy other = sampleTenancy(conn, QStringLiteral("2"));

        const int partlyPaid = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0601"), 10000000);
        QVERIFY(rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0701"), 6000000));
        const int receipt = payment(conn, t.tenantId, t.unitId, QStringLiteral("RCP1"), 5000000);
        // 400.00 of the 500.00 receipt goes to the first rent and leaves 600.00 of it owed; 30.00
        // more goes to the charge below and leaves 50.00. The receipt's last 70.00 is allocated to
        // nothing and enters none of the totals.
        QVERIFY(allocation(conn, receipt, partlyPaid, 0, 4000000));
        const int fee = charge(conn, t.tenantId, t.unitId, QStringLiteral("CH1"), 800000);
        QVERIFY(allocation(conn, receipt, 0, fee, 300000));
        const int credit = creditNote(conn, t.tenantId, t.unitId, QStringLiteral("CN1"), 500000);
        const int spentCredit = payment(conn, t.tenantId, t.unitId, QStringLiteral("RCP2"), 300000);
        // This payment is funded by the credit note, so it uses up 30.00 of the 50.00 and leaves
        // 20.00. The prepayment is drawn on the same way further down: 150.00 less 50.00.
        QVERIFY(spends(conn, spentCredit, 0, credit));
        const int prepaid = prepayment(conn, t.tenantId, t.unitId, QStringLiteral("PP1"), 1500000);
        const int spentPrepaid = payment(conn, t.tenantId, t.unitId, QStringLiteral("RCP3"), 500000);
        QVERIFY(spends(conn, spentPrepaid, prepaid, 0));
        // Another tenancy's documents count for it alone.
        QVERIFY(rent(conn, other.tenantId, other.unitId, QStringLiteral("T2-0601"), 9990000));
        QVERIFY(prepayment(conn, other.tenantId, other.unitId, QStringLiteral("PP2"), 70000));
        // Same tenant, other unit: a query that filtered by tenant alone would add these 123.00 to
        // the rents.
        QVERIFY(rent(conn, t.tenantId, other.unitId, QStringLiteral("T1-0602"), 1230000));

        const QString where = QStringLiteral("frmTenant");
        tenantbalance::Totals totals;
        totals.rents = tenantbalance::Return_RentBalance(conn, t.tenantId, t.unitId, where);
        totals.charges = tenantbalance::Return_ChargeBalance(conn, t.tenantId, t.unitId, where);
        totals.credits = tenantbalance::Return_CreditBalance(conn, t.tenantId, t.unitId, where);
        totals.prepayments = tenantbalance::Return_PrepaymentBalance(conn, t.tenantId, t.unitId, where);
        QCOMPARE(totals.rents, Currency::fromRaw(12000000));
        QCOMPARE(totals.charges, Currency::fromRaw(500000));
        QCOMPARE(totals.credits, Currency::fromRaw(200000));
        QCOMPARE(totals.prepayments, Currency::fromRaw(1000000));
        // 1200.00 + 50.00 - 20.00 - 100.00 = 1130.00. The result is optional because the sum can
        // leave the currency range.
        QCOMPARE(totals.balance(), std::optional<Currency>(Currency::fromRaw(11300000)));
        QCOMPARE(dialogs.count(), 0);
    }

    void aTenancyWithoutDocumentsHasNothingOnEveryLine_data() { TestDatabase::addBackendData(); }
    void aTenancyWithoutDocumentsHasNothingOnEveryLine()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        const Tenancy t = sampleTenancy(conn);
        const QString where = QStringLiteral("modReceipt");
        QCOMPARE(tenantbalance::Return_RentBalance(conn, t.tenantId, t.unitId, where), Currency());
        QCOMPARE(tenantbalance::Return_ChargeBalance(conn, t.tenantId, t.unitId, where), Currency());
        QCOMPARE(tenantbalance::Return_CreditBalance(conn, t.tenantId, t.unitId, where), Currency());
        QCOMPARE(tenantbalance::Return_PrepaymentBalance(conn, t.tenantId, t.unitId, where), Currency());
        QCOMPARE(dialogs.count(), 0);
    }

    void aBalanceOutsideTheCurrencyRangeIsEmpty()
    {
        tenantbalance::Totals totals;
        // The largest amount plus the smallest step of 0.0001 no longer fits, so balance() must
        // come back empty rather than wrapped or clipped.
        totals.rents = Currency::max();
        totals.charges = Currency::fromRaw(1);
        QVERIFY(!totals.balance());
        totals.charges = Currency();
        totals.prepayments = Currency::fromRaw(10000);
        QCOMPARE(totals.balance(), std::optional<Currency>(Currency::max() - Currency::fromRaw(10000)));
    }
};

TENMORA_TEST(TestTenantBalance)
#include "tst_TenantBalance.moc"
