/*
 * Checks that undoing a payment's allocations is all or nothing. Each test stores a tenancy, a
 * payment and, where needed, rents, charges and PaymentDetails rows linking them, then runs the
 * deletion and reads back the Paid flags and the remaining rows. deletePaymentDetails reports
 * Deleted, Refused or NoAllocations, while Delete_PaymentDetails gives callers a plain yes or no.
 * Neither removes the payment itself: the caller does that afterwards, inside one transaction with
 * the allocations.
 */
#include "program/rules/PaymentDeletion.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace dbtest;

namespace {

// Links a payment to one document; the id of the other kind is passed as 0. The amount is the same
// for each row because these tests look at flags and row counts, not sums. Callers put the
// returned row id into QVERIFY, where 0 counts as failure.
int allocate(data::Connection &c, int paymentId, int rentId, int chargeId)
{
    return insertRow(c, QStringLiteral("PaymentDetails"),
                     {{QStringLiteral("Payments_ID"), paymentId}, {QStringLiteral("Rents_ID"), rentId},
                      {QStringLiteral("Charges_ID"), chargeId}, {QStringLiteral("AMOUNT"), 1000000}});
}

int paidFlag(data::Connection &c, const QString &table, int id)
{
    // A table name cannot be bound as a parameter, so it is placed in the text and only the id is
    // bound.
    return scalar(c, QStringLiteral("SELECT [Paid] FROM [%1] WHERE [ID] = ?;").arg(table), {id}).toInt();
}

int allocations(data::Connection &c, int paymentId)
{
    return scalar(c, QStringLiteral("SELECT COUNT(*) FROM [PaymentDetails] WHERE [Payments_ID] = ?;"), {paymentId}).toInt();
}

}

class TestPaymentDeletion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unexportedDocumentsAreUnmarked_data() { TestDatabase::addBackendData(); }
    void unexportedDocumentsAreUnmarked()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        const Tenancy t = sampleTenancy(conn);
        const int rentId = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0626"), 6500000, 0, true);
        const int chargeId = charge(conn, t.tenantId, t.unitId, QStringLiteral("C1"), 250000, 0, true);
        // This rent is unpaid from the start and shared with a second payment. Deleting the first
        // payment must leave its flag at 0 and must not touch the other payment's allocation.
        const int unpaidRent = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0726"), 6500000, 0, false);
        const int paymentId = payment(conn, t.tenantId, t.unitId, QStringLiteral("PAY1"), 13250000);
        QVERIFY(allocate(conn, paymentId, rentId, 0) && allocate(conn, paymentId, 0, chargeId)
                && allocate(conn, paymentId, unpaidRent, 0));
        const int otherPayment = payment(conn, t.tenantId, t.unitId, QStringLiteral("PAY2"), 10000);
        QVERIFY(allocate(conn, otherPayment, unpaidRent, 0));

        QCOMPARE(deletePaymentDetails(conn, paymentId), DetailDeletion::Deleted);
        QCOMPARE(paidFlag(conn, QStringLiteral("Rents"), rentId), 0);
        QCOMPARE(paidFlag(conn, QStringLiteral("Charges"), chargeId), 0);
        QCOMPARE(paidFlag(conn, QStringLiteral("Rents"), unpaidRent), 0);
        QCOMPARE(allocations(conn, paymentId), 0);
        QCOMPARE(allocations(conn, otherPayment), 1);
        QCOMPARE(dialogs.count(), 0);
    }

    void refusedWhenAnyDocumentIsExportedOrUnreadable_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("fault");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s exported rent", b.constData()) << backend << "exported";
            QTest::addRow("%s rent gone", b.constData()) << backend << "missing";
            QTest::addRow("%s allocation without a document", b.constData()) << backend << "nodocument";
        }
    }

    // Nothing may be half-undone: the unexported charge stays paid and every allocation stays.
    void refusedWhenAnyDocumentIsExportedOrUnreadable()
    {
        QFETCH(QString, fault);
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        const Tenancy t = sampleTenancy(conn);
        // The charge could be undone on its own and its allocation is stored before the faulty
        // one. Code that undid documents one by one could clear its flag before meeting the fault,
        // which the Paid check below would catch.
        const int chargeId = charge(conn, t.tenantId, t.unitId, QStringLiteral("C1"), 250000, 0, true);
        const int rentId = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0626"), 6500000,
                                fault == QLatin1String("exported") ? 4 : 0, true);
        const int paymentId = payment(conn, t.tenantId, t.unitId, QStringLiteral("PAY1"), 6750000);
        QVERIFY(allocate(conn, paymentId, 0, chargeId));
        // The three faults: a rent id for which no rent was created here, an allocation with both
        // ids 0, and a rent whose export value is 4 instead of 0.
        if (fault == QLatin1String("missing"))
            QVERIFY(allocate(conn, paymentId, rentId + 100, 0));
        else if (fault == QLatin1String("nodocument"))
            QVERIFY(allocate(conn, paymentId, 0, 0));
        else
            QVERIFY(allocate(conn, paymentId, rentId, 0));

        QCOMPARE(deletePaymentDetails(conn, paymentId), DetailDeletion::Refused);
        // The second call meets the same data because the first refusal changed nothing. Each call
        // shows its own dialog, hence the count of 2.
        QVERIFY(!Delete_PaymentDetails(conn, paymentId));
        QCOMPARE(paidFlag(conn, QStringLiteral("Charges"), chargeId), 1);
        QCOMPARE(paidFlag(conn, QStringLiteral("Rents"), rentId), 1);
        QCOMPARE(allocations(conn, paymentId), 2);
        QCOMPARE(dialogs.count(), 2);
        QCOMPARE(dialogs.last().title, QStringLiteral("Delete Payment"));
    }

    void callerDeletesThePaymentInTheSameTransaction_data() { TestDatabase::addBackendData(); }
    void callerDeletesThePaymentInTheSameTransaction()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        const Tenancy t = sampleTenancy(conn);
        const int rentId = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0626"), 6500000, 0, true);
        const int paymentId = payment(conn, t.tenantId, t.unitId, QStringLiteral("PAY1"), 6500000);
        QVERIFY(allocate(conn, paymentId, rentId, 0));
        {
            // The deletion runs inside the caller's transaction, so its work must not become
            // permanent by itself. If it did, the flag would read 0 and the allocation would be
            // gone after the rollback.
            data::Transaction transaction(conn);
            QVERIFY(Delete_PaymentDetails(conn, paymentId));
            QVERIFY(exec(conn, QStringLiteral("DELETE FROM [Payments] WHERE [ID] = ?;"), {paymentId}));
            // Leaving without commit: the whole deletion is undone.
        }
        // These reads come after the closing brace because the rollback happens when the
        // transaction object is destroyed.
        QCOMPARE(paidFlag(conn, QStringLiteral("Rents"), rentId), 1);
        QCOMPARE(allocations(conn, paymentId), 1);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Payments];")).toInt(), 1);
    }

    void nothingToUndo_data() { TestDatabase::addBackendData(); }
    void nothingToUndo()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        const Tenancy t = sampleTenancy(conn);
        const int paymentId = payment(conn, t.tenantId, t.unitId, QStringLiteral("PAY1"), 10000);
        // Id 0 gives the same result as a real payment without allocations, and neither shows a
        // dialog.
        QCOMPARE(deletePaymentDetails(conn, 0), DetailDeletion::NoAllocations);
        data::Transaction transaction(conn);
        // Finding nothing to undo must leave the caller's transaction usable: the payment is still
        // deleted and the commit succeeds.
        QCOMPARE(deletePaymentDetails(conn, paymentId), DetailDeletion::NoAllocations);
        QVERIFY(exec(conn, QStringLiteral("DELETE FROM [Payments] WHERE [ID] = ?;"), {paymentId}));
        QVERIFY(transaction.commit());
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Payments];")).toInt(), 0);
        QCOMPARE(dialogs.count(), 0);
    }
};

TENMORA_TEST(TestPaymentDeletion)
#include "tst_PaymentDeletion.moc"
