/*
 * Checks that saving payments and prepayments writes all of its rows or none, against real
 * databases and once for each backend. A typical test creates a tenancy with documents, lists them
 * into a PaymentAllocation, ticks and types amounts, saves, and then reads the tables back with
 * plain SQL. What was listed is a snapshot, so a test can let a second connection or thread spend
 * the same document first and see the stale save refused. The records passed to a save are checked
 * as well, since a save fills in their ids and numbers and must leave them unchanged when it
 * fails.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/documents/DocumentWriters.h"
#include "program/documents/PaymentSave.h"
#include "platform/data/LockingTransaction.h"

#include <QDateTime>
#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

using namespace dbtest;
using namespace documents;

namespace {

// The text must be a plain number, as the parse result is dereferenced directly.
Currency money(const char *text) { return *Currency::fromPlainString(QString::fromLatin1(text)); }
// The integer form in which amounts are stored, for the insert helpers and for comparing columns
// read as 64-bit integers.
qint64 raw(const char *text) { return money(text).raw(); }

// A table name can't be a bound parameter, so it is put into the statement text; callers pass
// literals.
int count(data::Connection &c, const QString &table)
{
    return scalar(c, QStringLiteral("SELECT COUNT(*) FROM [%1];").arg(table)).toInt();
}

// Read as an int because the mark is compared with 1 and 0 on every backend.
int paidOf(data::Connection &c, const QString &table, int id)
{
    return scalar(c, QStringLiteral("SELECT [Paid] FROM [%1] WHERE [ID] = ?;").arg(table), {id}).toInt();
}

// Open documents are listed by due date, so a test that ticks unlike documents by row index sets
// their dates first to fix which row is which.
void setDue(data::Connection &c, const QString &table, int id, const QDate &due)
{
    exec(c, QStringLiteral("UPDATE [%1] SET [DueDate] = ? WHERE [ID] = ?;").arg(table),
         {due, id});
}

// A payment not saved yet, with its id left unset. For a payment that spends a document the caller
// also sets transType to ApplyDocument and either prepaymentId or creditNoteId.
PaymentRecord receipt(const Tenancy &t, const char *amount, const QString &number = QStringLiteral("R-1"))
{
    PaymentRecord p;
    p.tenantId = t.tenantId;
    p.unitId = t.unitId;
    p.paymentTypeId = 5;
    p.number = number;
    p.payDate = QDate(2024, 3, 4);
    p.amount = money(amount);
    p.payor = QStringLiteral("Ada Okafor");
    p.bankCode = QStringLiteral("TD");
    return p;
}

// The tenancy's open documents as the grid lists them, with the funds of the payment.
PaymentAllocation listed(data::Connection &c, const Tenancy &t, Currency funds, bool prepayOffered = false)
{
    QVector<InvoiceAllocation> rows;
    // Uses the loader under test, so the allocation holds what was owed at this moment. Payments
    // saved later do not change it, and the tests of competing saves rely on that.
    loadOpenDocuments(c, t.tenantId, t.unitId, &rows);
    PaymentAllocation allocation;
    allocation.setRows(rows);
    allocation.setBaseFunds(funds);
    allocation.setAutoPrepayOffered(prepayOffered);
    return allocation;
}

// A workstation of its own: it opens its own connection on its own thread and saves the
// payment it was given, as prepared before any of the others saved.
class SavingWorkstation : public QThread
{
public:
    // Everything is taken by value and moved in, so each thread works on its own payment and
    // allocation and shares none with the test or the other threads.
    SavingWorkstation(QString connectionString, PaymentRecord payment, PaymentAllocation allocation, Currency remaining)
        : payment(std::move(payment)), allocation(std::move(allocation)),
          m_connectionString(std::move(connectionString)), m_remaining(remaining)
    {
    }

    // Written by the thread without a lock; read these results only after wait() has returned
    // true.
    bool opened = false;
    bool saved = false;
    SaveFailure failure;
    PaymentRecord payment;
    PaymentAllocation allocation;

protected:
    void run() override
    {
        // The connection is created here because run() is what executes on the new thread; the
        // constructor still runs on the thread of the test.
        data::Connection connection;
        opened = connection.open(m_connectionString);
        if (opened)
            saved = saveNewPayment(connection, payment, allocation, m_remaining, {}, QStringLiteral("DESK"), nullptr, &failure);
    }

private:
    QString m_connectionString;
    Currency m_remaining;
};

// For sums of raw amounts, read as 64-bit so that they compare directly with raw().
qint64 sumOf(data::Connection &c, const QString &sql, const QVariantList &values)
{
    return scalar(c, sql, values).toLongLong();
}

}

// DBTEST_OPEN gives a test its database as db and the connection as conn, for the backend named in
// the data row. A data function that adds its own columns must therefore still supply one called
// backend.
class TestPaymentSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theOpenDocumentsOfATenancy_data() { TestDatabase::addBackendData(); }
    void theOpenDocumentsOfATenancy()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const Tenancy other = sampleTenancy(conn, QStringLiteral("2"));
        // May is inserted before April, so a list in order of insertion would fail the check of
        // the due date order below.
        const int may = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0524"), raw("600"));
        const int april = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0424"), raw("600"));
        const int key = charge(conn, t.tenantId, t.unitId, QStringLiteral("C-9"), raw("25"));
        // Marked paid on insertion, so it must not be listed as open, although no payment detail
        // covers it.
        rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0324"), raw("600"), 0, true);
        // The opposite case: it carries no paid mark, but the detail below covers its 10.00 in
        // full, and that alone must keep it off the list.
        const int settled = charge(conn, t.tenantId, t.unitId, QStringLiteral("C-8"), raw("10"));
        rent(conn, other.tenantId, other.unitId, QStringLiteral("T2-0524"), raw("700"));
        setDue(conn, QStringLiteral("Rents"), may, QDate(2024, 5, 1));
        setDue(conn, QStringLiteral("Rents"), april, QDate(2024, 4, 1));
        setDue(conn, QStringLiteral("Charges"), key, QDate(2024, 4, 15));
        const int pay = payment(conn, t.tenantId, t.unitId, QStringLiteral("P-1"), raw("210"));
        // The second value is the charge id and the third the rent id, so 200.00 goes to April's
        // rent here and 10.00 to the charge on the next line.
        QVERIFY(insertPaymentDetail(conn, {pay, 0, april, 0, 0, money("200")}));
        QVERIFY(insertPaymentDetail(conn, {pay, settled, 0, 0, 0, money("10")}));

        QVector<InvoiceAllocation> rows;
        QVERIFY2(loadOpenDocuments(conn, t.tenantId, t.unitId, &rows), qPrintable(errorText(conn)));
        // Six documents were inserted. The rent marked paid, the charge settled by its detail and
        // the other tenant's rent drop out, which leaves April, the charge C-9 and May.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].documentNumber, QStringLiteral("T1-0424"));
        QCOMPARE(rows[0].rentId, april);
        // The amount stays the full 600.00; only outstanding is reduced, to 600.00 - 200.00 =
        // 400.00.
        QCOMPARE(rows[0].amount, money("600"));
        QCOMPARE(rows[0].outstanding, money("400"));
        QCOMPARE(rows[0].dueDate, QDate(2024, 4, 1));
        QCOMPARE(rows[1].chargeId, key);
        QCOMPARE(rows[1].rentId, 0);
        QCOMPARE(rows[1].typeText(), QStringLiteral("Charge"));
        QCOMPARE(rows[2].rentId, may);

        // The re-division of a saved payment sees paid documents too.
        data::Recordset all;
        QVERIFY2(call(conn, QStringLiteral("sprPaymentInvoicesChanges"),
                      {intArg(QStringLiteral("TID"), t.tenantId), intArg(QStringLiteral("UID"), t.unitId)}, &all),
                 qPrintable(errorText(conn)));
        // All five documents of this tenancy, including the paid rent T1-0324 and the settled
        // charge C-8; the other tenant's rent is still excluded.
        QCOMPARE(all.recordCount(), 5);
        QStringList numbers;
        for (all.moveFirst(); !all.eof(); all.moveNext()) {
            // Trimmed so that padding in the number column does not affect the comparison.
            numbers << all[QStringLiteral("Invoice")].toText().trimmed();
            if (numbers.last() == QLatin1String("C-8"))
                QCOMPARE(all[QStringLiteral("AmtOutstanding")].toCurrency(), Currency());
        }
        QVERIFY(numbers.contains(QStringLiteral("T1-0324")));
        QVERIFY(!numbers.contains(QStringLiteral("T2-0524")));
    }

    void aDocumentToSpendIsFoundByNumberAmongTheTenantsOwn_data() { TestDatabase::addBackendData(); }
    void aDocumentToSpendIsFoundByNumberAmongTheTenantsOwn()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const Tenancy other = sampleTenancy(conn, QStringLiteral("2"));
        PrepaymentRecord pre{0, t.tenantId, t.unitId, 9, QStringLiteral("PP-1"), QDate(2024, 1, 2), money("300"), {}, {}, {}};
        QVERIFY2(insertPrepayment(conn, pre, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
        CreditNoteRecord note{0, other.tenantId, other.unitId, QStringLiteral("CN-1"), QDate(2024, 1, 2), money("50"), {}};
        QVERIFY2(insertCreditNote(conn, note, QStringLiteral("ADMIN")), qPrintable(errorText(conn)));
        // A payment of 120.00 drawn on the prepayment. What is left is worked out from such
        // payments: 300.00 - 120.00 = 180.00.
        PaymentRecord spend = receipt(t, "120", QStringLiteral("AD-1"));
        spend.transType = ApplyDocument;
        spend.prepaymentId = pre.id;
        QVERIFY(insertPayment(conn, spend, QStringLiteral("ADMIN")));

        SpendableDocument found;
        // The spaces around the number are deliberate: they must not prevent a match.
        QCOMPARE(findApplyDocument(conn, t.tenantId, QStringLiteral(" PP-1 "), &found), Lookup::Found);
        QCOMPARE(found.prepaymentId, pre.id);
        // A found document sets one of the two ids and leaves the other 0, which tells the caller
        // what kind it is. The same variable is reused below, so the ids must be reset by each
        // lookup.
        QCOMPARE(found.creditNoteId, 0);
        QCOMPARE(found.remaining, money("180"));
        QCOMPARE(findApplyDocument(conn, other.tenantId, QStringLiteral("CN-1"), &found), Lookup::Found);
        QCOMPARE(found.creditNoteId, note.id);
        QCOMPARE(found.remaining, money("50"));
        // Another tenant's document, or an unknown one, is not there to spend.
        QCOMPARE(findApplyDocument(conn, t.tenantId, QStringLiteral("CN-1"), &found), Lookup::NotFound);
        // The quotes are part of the number looked for, and no document has that number, so
        // nothing is found.
        QCOMPARE(findApplyDocument(conn, t.tenantId, QStringLiteral("PP-1' OR 'x'='x"), &found), Lookup::NotFound);
    }

    // 1,000.00 received: 600.00 pays the rent in full, 300.00 goes to a charge of 500.00,
    // and the 100.00 left becomes a prepayment.
    void aReceiptWithItsRestAsAPrepayment_data() { TestDatabase::addBackendData(); }
    void aReceiptWithItsRestAsAPrepayment()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int rentId = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0324"), raw("600"));
        const int chargeId = charge(conn, t.tenantId, t.unitId, QStringLiteral("C-1"), raw("500"));
        // With the charge due in April and the rent in March, row 0 is the rent and row 1 the
        // charge.
        setDue(conn, QStringLiteral("Charges"), chargeId, QDate(2024, 4, 1));
        setDue(conn, QStringLiteral("Rents"), rentId, QDate(2024, 3, 1));
        PaymentRecord payment = receipt(t, "1000");
        PaymentAllocation allocation = listed(conn, t, payment.amount, true);
        allocation.toggle(0);
        // The tick gives the charge all that is left, 1,000.00 - 600.00 = 400.00. The 300.00 typed
        // next is within that limit and frees 100.00 for the prepayment.
        allocation.toggle(1);
        QCOMPARE(allocation.enter(1, money("300")), PaymentAllocation::Entry::Accepted);
        allocation.setAutoPrepay(true);
        QCOMPARE(allocation.autoPrepayAmount(), money("100"));

        QString restNumber;
        SaveFailure failure;
        // The payment type and number of the prepayment that takes the rest, separate from those
        // of the payment itself.
        const RestPrepayment rest{42, QStringLiteral("PP-R1"), QString()};
        QVERIFY2(saveNewPayment(conn, payment, allocation, Currency(), rest, QStringLiteral("ADMIN"), &restNumber, &failure),
                 qPrintable(errorText(conn)));
        QVERIFY(payment.id > 0);
        // The payment is reduced by the rest, 1,000.00 - 100.00 = 900.00, in the record as well as
        // in the table. Otherwise the 100.00 would be counted both as payment and as prepayment.
        QCOMPARE(payment.amount, money("900"));
        QCOMPARE(restNumber, QStringLiteral("PP-R1"));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Amount] FROM [Payments] WHERE [ID] = ?;"), {payment.id}).toLongLong(),
                 raw("900"));
        QCOMPARE(count(conn, QStringLiteral("PaymentDetails")), 2);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [AMOUNT] FROM [PaymentDetails] WHERE [Charges_ID] = ?;"), {chargeId})
                     .toLongLong(),
                 raw("300"));
        // The rent got its whole 600.00 and is marked; the charge got 300.00 of 500.00 and stays
        // open.
        QCOMPARE(paidOf(conn, QStringLiteral("Rents"), rentId), 1);
        QCOMPARE(paidOf(conn, QStringLiteral("Charges"), chargeId), 0);
        data::Recordset pre = conn.query(QStringLiteral("SELECT * FROM [Prepayments];"));
        QCOMPARE(pre.recordCount(), 1);
        QCOMPARE(pre[QStringLiteral("Amount")].toCurrency(), money("100"));
        QCOMPARE(pre[QStringLiteral("PaymentType_ID")].toInt(), 42);
        QCOMPARE(pre[QStringLiteral("Comment")].toText(), QStringLiteral("Undistributed amount from payment number R-1."));
        // The payor is carried over from the payment but its bank code TD is not.
        QCOMPARE(pre[QStringLiteral("BankCode")].toText().trimmed(), QString());
        QCOMPARE(pre[QStringLiteral("Payor")].toText(), QStringLiteral("Ada Okafor"));
    }

    // A document is paid when what it owes minus what is applied is exactly 0.
    void paidOnlyWhenNothingIsLeft_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("applied");
        QTest::addColumn<int>("paid");
        for (const QString &backend : TestDatabase::backends()) {
            // The backend is part of the row name to keep the names distinct, as the same cases
            // are repeated for each backend.
            QTest::newRow(qPrintable(backend + QStringLiteral(" all of it"))) << backend << QStringLiteral("250") << 1;
            QTest::newRow(qPrintable(backend + QStringLiteral(" a cent short"))) << backend << QStringLiteral("249.99") << 0;
        }
    }
    void paidOnlyWhenNothingIsLeft()
    {
        DBTEST_OPEN(db);
        QFETCH(QString, applied);
        const Tenancy t = sampleTenancy(conn);
        const int rentId = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0324"), raw("250"));
        const int chargeId = charge(conn, t.tenantId, t.unitId, QStringLiteral("C-1"), raw("250"));
        PaymentRecord payment = receipt(t, "500");
        PaymentAllocation allocation = listed(conn, t, payment.amount);
        // Both documents owe 250.00 and get the same treatment, so it does not matter which one is
        // row 0. This checks the rule for rents and charges at once.
        for (int row = 0; row < 2; ++row) {
            allocation.toggle(row);
            allocation.enter(row, *Currency::fromPlainString(applied));
        }
        // The payment is brought down to what was applied, 499.98 in the short case, so that no
        // money is left undistributed. The base funds have to follow it, or the allocation would
        // still hold 0.02 to distribute.
        payment.amount = allocation.appliedTotal();
        allocation.setBaseFunds(payment.amount);
        SaveFailure failure;
        QVERIFY2(saveNewPayment(conn, payment, allocation, Currency(), {}, QStringLiteral("ADMIN"), nullptr, &failure),
                 qPrintable(errorText(conn)));
        QTEST(paidOf(conn, QStringLiteral("Rents"), rentId), "paid");
        QTEST(paidOf(conn, QStringLiteral("Charges"), chargeId), "paid");
    }

    // Whatever step of the save fails, nothing of it is left: no payment, no allocation
    // row, no mark, no prepayment, no number used up.
    void aFailedSaveLeavesNothing_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("failingRow");  // -1: the prepayment of the rest fails
        for (const QString &backend : TestDatabase::backends()) {
            // 0 to 2 break the marking of that row after the rows before it were already handled,
            // so there is earlier work to undo. -1 fails last, when all three rents have been
            // dealt with.
            for (int k : {0, 1, 2, -1})
                QTest::newRow(qPrintable(backend + QStringLiteral(" at step %1").arg(k))) << backend << k;
        }
    }
    void aFailedSaveLeavesNothing()
    {
        DBTEST_OPEN(db);
        QFETCH(int, failingRow);
        // Automatic numbering is on and the next number is 7. Together with the empty number given
        // to the payment below, this makes the save draw a number before it fails.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [AutoNumber] SET [ANPayment] = 1, [PayPrefix] = 'P', [PayNumber] = 7;")));
        const Tenancy t = sampleTenancy(conn);
        QVector<int> rents;
        for (int i = 0; i < 3; ++i) {
            rents << rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0%1").arg(i + 1), raw("100"));
            // Due dates one month apart make row i of the list the rent rents[i], so failingRow
            // can index both.
            setDue(conn, QStringLiteral("Rents"), rents.last(), QDate(2024, i + 1, 1));
        }
        // Occupies the number that the last case gives to the prepayment of the rest, so that
        // inserting it fails as a duplicate.
        PrepaymentRecord taken{0, t.tenantId, t.unitId, 9, QStringLiteral("PP-TAKEN"), QDate(2024, 1, 2), money("1"), {}, {}, {}};
        QVERIFY(insertPrepayment(conn, taken, QStringLiteral("ADMIN")));
        PaymentRecord payment = receipt(t, "350", QString());
        PaymentAllocation allocation = listed(conn, t, payment.amount, true);
        QCOMPARE(allocation.count(), 3);
        for (int row = 0; row < 3; ++row)
            allocation.toggle(row);
        allocation.setAutoPrepay(true);
        // 350.00 - 3 x 100.00 = 50.00, so every case has a prepayment still to write after the
        // rows.
        QCOMPARE(allocation.autoPrepayAmount(), money("50"));
        // The failing row's rent has gone meanwhile, so marking it paid reaches no row.
        if (failingRow >= 0)
            QVERIFY(exec(conn, QStringLiteral("DELETE FROM [Rents] WHERE [ID] = ?;"), {rents[failingRow]}));
        // Only the -1 case uses the number already taken; the others have a free one, so their
        // failure can come only from the deleted rent.
        const RestPrepayment rest{9, failingRow < 0 ? QStringLiteral("PP-TAKEN") : QStringLiteral("PP-NEW"), QString()};

        SaveFailure failure;
        QString restNumber;
        QVERIFY(!saveNewPayment(conn, payment, allocation, Currency(), rest, QStringLiteral("ADMIN"), &restNumber, &failure));
        // A rent that no longer exists counts as a database failure here, not as a document spent
        // elsewhere.
        QCOMPARE(failure.kind, SaveFailure::Kind::Database);
        // The location tells which step failed: the prepayment of the rest or the payment with its
        // rows.
        QCOMPARE(failure.location, failingRow < 0 ? QStringLiteral("frmPayment.AddNew_AutoPrepayment")
                                                  : QStringLiteral("frmPayment.Save_Payment"));
        // The record goes back to what the caller passed in: no id, no drawn number, and 350.00
        // instead of the 300.00 left after taking off the rest. The same record can then be saved
        // again.
        QCOMPARE(payment.id, 0);
        QCOMPARE(payment.number, QString());
        QCOMPARE(payment.amount, money("350"));
        QVERIFY(restNumber.isEmpty());
        // The failed save left its errors on the connection; they are cleared before the same
        // connection is used for the checks.
        conn.errors().clear();
        QCOMPARE(count(conn, QStringLiteral("Payments")), 0);
        QCOMPARE(count(conn, QStringLiteral("PaymentDetails")), 0);
        // The one row is PP-TAKEN, which was there before the save.
        QCOMPARE(count(conn, QStringLiteral("Prepayments")), 1);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Rents] WHERE [Paid] <> 0;")).toInt(), 0);
        // Still 7: drawing the number was undone with the rest, so the next payment leaves no gap.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [PayNumber] FROM [AutoNumber];")).toInt(), 7);
    }

    // An Apply Document payment spends a prepayment: complete only when all of what was
    // left is applied. The payment carries what it applied.
    void spendingAPrepayment_data()
    {
        // The prepayment is 300.00 and the rent 500.00. Applying 300.00 uses it up, while 200.00
        // leaves 100.00 to spend another time.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("applied");
        QTest::addColumn<int>("complete");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QStringLiteral(" all"))) << backend << QStringLiteral("300") << 1;
            QTest::newRow(qPrintable(backend + QStringLiteral(" part"))) << backend << QStringLiteral("200") << 0;
        }
    }
    void spendingAPrepayment()
    {
        DBTEST_OPEN(db);
        QFETCH(QString, applied);
        const Tenancy t = sampleTenancy(conn);
        const int rentId = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0324"), raw("500"));
        PrepaymentRecord pre{0, t.tenantId, t.unitId, 9, QStringLiteral("PP-1"), QDate(2024, 1, 2), money("300"), {}, {}, {}};
        QVERIFY(insertPrepayment(conn, pre, QStringLiteral("ADMIN")));
        SpendableDocument doc;
        QCOMPARE(findApplyDocument(conn, t.tenantId, QStringLiteral("PP-1"), &doc), Lookup::Found);
        // The amount is 0 because no new money comes in; the funds of the allocation are what is
        // left of the prepayment.
        PaymentRecord payment = receipt(t, "0", QStringLiteral("AD-1"));
        payment.transType = ApplyDocument;
        payment.prepaymentId = doc.prepaymentId;
        PaymentAllocation allocation = listed(conn, t, doc.remaining);
        // The tick alone applies 300.00 of the 500.00 owed. The entry after it keeps that or
        // lowers it to 200.00.
        allocation.toggle(0);
        allocation.enter(0, *Currency::fromPlainString(applied));
        SaveFailure failure;
        // The amount left when the document was chosen is passed along, where an ordinary receipt
        // passes a zero amount.
        QVERIFY2(saveNewPayment(conn, payment, allocation, doc.remaining, {}, QStringLiteral("ADMIN"), nullptr, &failure),
                 qPrintable(errorText(conn)));
        QTEST(scalar(conn, QStringLiteral("SELECT [Complete] FROM [Prepayments];")).toInt(), "complete");
        // The record went in with 0 and the row holds what was applied. This is what later lookups
        // subtract from the prepayment.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Amount] FROM [Payments];")).toLongLong(),
                 Currency::fromPlainString(applied)->raw());
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Prepayments_ID] FROM [Payments];")).toInt(), pre.id);
        // 300.00 at most reaches a rent of 500.00, so it stays open in both cases.
        QCOMPARE(paidOf(conn, QStringLiteral("Rents"), rentId), 0);
        // The 100.00 not applied in the second case stays on the old prepayment and is not turned
        // into a new one.
        QCOMPARE(count(conn, QStringLiteral("Prepayments")), 1);
    }

    void spendingACreditNoteInFullMarksItApplied_data() { TestDatabase::addBackendData(); }
    void spendingACreditNoteInFullMarksItApplied()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int chargeId = charge(conn, t.tenantId, t.unitId, QStringLiteral("C-1"), raw("50"));
        CreditNoteRecord note{0, t.tenantId, t.unitId, QStringLiteral("CN-1"), QDate(2024, 1, 2), money("50"), {}};
        QVERIFY(insertCreditNote(conn, note, QStringLiteral("ADMIN")));
        SpendableDocument doc;
        QCOMPARE(findApplyDocument(conn, t.tenantId, QStringLiteral("CN-1"), &doc), Lookup::Found);
        PaymentRecord payment = receipt(t, "0", QStringLiteral("AD-1"));
        payment.transType = ApplyDocument;
        payment.creditNoteId = doc.creditNoteId;
        PaymentAllocation allocation = listed(conn, t, doc.remaining);
        allocation.toggle(0);
        SaveFailure failure;
        QVERIFY2(saveNewPayment(conn, payment, allocation, doc.remaining, {}, QStringLiteral("ADMIN"), nullptr, &failure),
                 qPrintable(errorText(conn)));
        // A credit note is closed through its own Applied mark, where a prepayment has Complete.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Applied] FROM [CreditNotes];")).toInt(), 1);
        QCOMPARE(paidOf(conn, QStringLiteral("Charges"), chargeId), 1);
        // Once it is used up, the same lookup that found the credit note no longer offers it.
        QCOMPARE(findApplyDocument(conn, t.tenantId, QStringLiteral("CN-1"), &doc), Lookup::NotFound);
    }

    // Another workstation spent part of the prepayment after it was chosen here.
    void aDocumentSpentMeanwhileIsRefusedWithNothingWritten_data() { TestDatabase::addBackendData(); }
    void aDocumentSpentMeanwhileIsRefusedWithNothingWritten()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        const int rentId = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0324"), raw("300"));
        PrepaymentRecord pre{0, t.tenantId, t.unitId, 9, QStringLiteral("PP-1"), QDate(2024, 1, 2), money("300"), {}, {}, {}};
        QVERIFY(insertPrepayment(conn, pre, QStringLiteral("ADMIN")));
        SpendableDocument doc;
        QCOMPARE(findApplyDocument(conn, t.tenantId, QStringLiteral("PP-1"), &doc), Lookup::Found);
        // Listed with the full 300.00 as funds, before the other payment is written. The order
        // matters, as the allocation must be out of date when it is saved.
        PaymentAllocation allocation = listed(conn, t, doc.remaining);
        allocation.toggle(0);
        PaymentRecord elsewhere = receipt(t, "200", QStringLiteral("AD-0"));
        elsewhere.transType = ApplyDocument;
        elsewhere.prepaymentId = pre.id;
        // 200.00 is drawn directly on the prepayment, which leaves 100.00 while the allocation
        // still applies 300.00.
        QVERIFY(insertPayment(conn, elsewhere, QStringLiteral("OTHER")));

        PaymentRecord payment = receipt(t, "0", QStringLiteral("AD-1"));
        payment.transType = ApplyDocument;
        payment.prepaymentId = pre.id;
        SaveFailure failure;
        QVERIFY(!saveNewPayment(conn, payment, allocation, doc.remaining, {}, QStringLiteral("ADMIN"), nullptr, &failure));
        QCOMPARE(failure.kind, SaveFailure::Kind::DocumentSpent);
        // For a spent document the location holds its number, to name it to the user, and not the
        // name of a step.
        QCOMPARE(failure.location, QStringLiteral("PP-1"));
        QCOMPARE(payment.id, 0);
        // The one payment is the other workstation's AD-0.
        QCOMPARE(count(conn, QStringLiteral("Payments")), 1);
        QCOMPARE(count(conn, QStringLiteral("PaymentDetails")), 0);
        QCOMPARE(paidOf(conn, QStringLiteral("Rents"), rentId), 0);
        // The refused save must not close the prepayment either: 100.00 of it can still be spent.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Complete] FROM [Prepayments];")).toInt(), 0);
    }

    // Two payment screens opened on one tenant before either saved, each paying the one rent
    // of 700.00: the second save finds what the first paid and is refused whole unless what
    // it applies is still owed; a second payment that pays the rest marks the rent paid.
    void twoScreensPayingOneRent_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("secondSaved");
        QTest::addColumn<int>("paid");
        for (const QString &backend : TestDatabase::backends()) {
            // The last two columns are whether the second save succeeds and whether the rent is
            // marked paid afterwards. Here the first payment leaves 0.00 owing, so the second is
            // refused.
            QTest::addRow("%s both pay all", qPrintable(backend)) << backend << "700" << "700" << false << 1;
            // After 400.00 only 300.00 is owed. The second payment applies 700.00 and is refused
            // whole, not cut to 300.00, so the rent stays unpaid.
            QTest::addRow("%s a part, then all", qPrintable(backend)) << backend << "400" << "700" << false << 0;
            // 400.00 + 300.00 = 700.00. The second screen listed the rent with all 700.00 owing,
            // so the paid mark is right only if the save counts the first payment too.
            QTest::addRow("%s a part, then the rest", qPrintable(backend)) << backend << "400" << "300" << true << 1;
            // 100.00 + 200.00 = 300.00 of 700.00: a stale list alone is no reason to refuse, as
            // long as the amount is still owed.
            QTest::addRow("%s two small parts", qPrintable(backend)) << backend << "100" << "200" << true << 0;
        }
    }
    void twoScreensPayingOneRent()
    {
        DBTEST_OPEN(db);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, secondSaved);
        const Tenancy t = sampleTenancy(conn);
        const int rentId = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0324"), raw("700"));
        data::Connection other;
        QVERIFY(db.openAnother(other));
        // Both screens list the rent before either saves.
        PaymentRecord payA = receipt(t, qPrintable(first), QStringLiteral("R-A"));
        PaymentAllocation allocA = listed(conn, t, payA.amount);
        PaymentRecord payB = receipt(t, qPrintable(second), QStringLiteral("R-B"));
        // Listed through the second connection and before the first save, so this allocation also
        // believes that all 700.00 is owed.
        PaymentAllocation allocB = listed(other, t, payB.amount);
        // Each tick applies the whole payment, as none is larger than the 700.00 listed.
        QCOMPARE(allocA.toggle(0), PaymentAllocation::Tick::Ticked);
        QCOMPARE(allocB.toggle(0), PaymentAllocation::Tick::Ticked);

        SaveFailure failure;
        QVERIFY2(saveNewPayment(conn, payA, allocA, Currency(), {}, QStringLiteral("ADMIN"), nullptr, &failure),
                 qPrintable(errorText(conn)));
        QCOMPARE(saveNewPayment(other, payB, allocB, Currency(), {}, QStringLiteral("OTHER"), nullptr, &failure), secondSaved);
        if (!secondSaved) {
            QCOMPARE(failure.kind, SaveFailure::Kind::DocumentSpent);
            // Here the document named is the rent being paid, since a receipt spends no prepayment
            // or credit note.
            QCOMPARE(failure.location, QStringLiteral("T1-0324"));
            QCOMPARE(payB.id, 0);
            QCOMPARE(payB.number, QStringLiteral("R-B"));
        }
        QCOMPARE(count(conn, QStringLiteral("Payments")), secondSaved ? 2 : 1);
        const qint64 applied = sumOf(conn, QStringLiteral("SELECT SUM([AMOUNT]) FROM [PaymentDetails] WHERE [Rents_ID] = ?;"), {rentId});
        // The rule behind all four cases: payments never add up to more than the rent.
        QVERIFY(applied <= raw("700"));
        QCOMPARE(applied, money(qPrintable(first)).raw() + (secondSaved ? money(qPrintable(second)).raw() : 0));
        QTEST(paidOf(conn, QStringLiteral("Rents"), rentId), "paid");
    }

    // Several workstations save at the same moment, each with what it listed before any of
    // them saved: one prepayment or credit note of 300.00 spent in full, or one rent of 700.00
    // paid in full. Exactly one save goes through; the others are refused whole.
    void simultaneousSavesSpendOneDocumentOnce_data()
    {
        // The spends column picks the document the workstations compete for and is compared as
        // text further down.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("spends");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *spends : {"prepayment", "credit note", "rent"})
                QTest::addRow("%s %s", qPrintable(backend), spends) << backend << spends;
        }
    }
    void simultaneousSavesSpendOneDocumentOnce()
    {
        DBTEST_OPEN(db);
        QFETCH(QString, spends);
        constexpr int Workstations = 4;
        const Tenancy t = sampleTenancy(conn);
        const int rentId = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0324"), raw("700"));
        int prepaymentId = 0;
        int creditNoteId = 0;
        // Left untouched in the rent case, where no document is spent, so its default remaining
        // amount is what gets passed to the save.
        SpendableDocument doc;
        if (spends == QLatin1String("prepayment")) {
            PrepaymentRecord pre{0, t.tenantId, t.unitId, 9, QStringLiteral("PP-1"), QDate(2024, 1, 2), money("300"), {}, {}, {}};
            QVERIFY(insertPrepayment(conn, pre, QStringLiteral("ADMIN")));
            prepaymentId = pre.id;
            QCOMPARE(findApplyDocument(conn, t.tenantId, QStringLiteral("PP-1"), &doc), Lookup::Found);
        } else if (spends == QLatin1String("credit note")) {
            CreditNoteRecord note{0, t.tenantId, t.unitId, QStringLiteral("CN-1"), QDate(2024, 1, 2), money("300"), {}};
            QVERIFY(insertCreditNote(conn, note, QStringLiteral("ADMIN")));
            creditNoteId = note.id;
            QCOMPARE(findApplyDocument(conn, t.tenantId, QStringLiteral("CN-1"), &doc), Lookup::Found);
        }
        std::vector<std::unique_ptr<SavingWorkstation>> desks;
        for (int i = 0; i < Workstations; ++i) {
            const bool applying = spends != QLatin1String("rent");
            // The numbers differ, AD-0 to AD-3, so a save can't fail because of a duplicate
            // number, and only the shared document decides.
            PaymentRecord payment = receipt(t, applying ? "0" : "700", QStringLiteral("AD-%1").arg(i));
            if (applying) {
                payment.transType = ApplyDocument;
                // One of the two ids is 0, depending on which document was created above.
                payment.prepaymentId = prepaymentId;
                payment.creditNoteId = creditNoteId;
            }
            // All allocations are listed before a thread is started, so each of the four believes
            // that the full amount is available.
            PaymentAllocation allocation = listed(conn, t, applying ? doc.remaining : payment.amount);
            allocation.toggle(0);
            desks.push_back(std::make_unique<SavingWorkstation>(db.connectionString(), payment, allocation, doc.remaining));
        }
        // Starting is kept apart from preparing so that the saves overlap as far as possible.
        for (auto &desk : desks)
            desk->start();
        // Joins all threads before a result is read. The limit of 60 seconds for each keeps a
        // deadlock from hanging the run.
        for (auto &desk : desks)
            QVERIFY(desk->wait(60000));

        int saved = 0;
        for (const auto &desk : desks) {
            // Checked first, because a workstation that could not connect would otherwise look
            // like one that was refused.
            QVERIFY(desk->opened);
            if (desk->saved) {
                ++saved;
                continue;
            }
            // The losers must be refused because the document is spent. A lock timeout or deadlock
            // reported as a database failure would not do.
            QCOMPARE(desk->failure.kind, SaveFailure::Kind::DocumentSpent);
            QCOMPARE(desk->payment.id, 0);
        }
        QCOMPARE(saved, 1);
        QCOMPARE(count(conn, QStringLiteral("Payments")), 1);
        QCOMPARE(count(conn, QStringLiteral("PaymentDetails")), 1);
        // Spending 300.00 on the rent of 700.00 leaves it open, so it is marked paid only when the
        // rent itself was paid in full.
        QCOMPARE(paidOf(conn, QStringLiteral("Rents"), rentId), spends == QLatin1String("rent") ? 1 : 0);
        if (prepaymentId) {
            // Four saves of 300.00 were tried. The sum must be 300.00, which shows that one of
            // them drew on the prepayment.
            QCOMPARE(sumOf(conn, QStringLiteral("SELECT SUM([Amount]) FROM [Payments] WHERE [Prepayments_ID] = ?;"), {prepaymentId}),
                     raw("300"));
            QCOMPARE(scalar(conn, QStringLiteral("SELECT [Complete] FROM [Prepayments];")).toInt(), 1);
        }
        if (creditNoteId) {
            QCOMPARE(sumOf(conn, QStringLiteral("SELECT SUM([Amount]) FROM [Payments] WHERE [CreditNotes_ID] = ?;"), {creditNoteId}),
                     raw("300"));
            QCOMPARE(scalar(conn, QStringLiteral("SELECT [Applied] FROM [CreditNotes];")).toInt(), 1);
        }
    }

    // A save that has to wait for another workstation's open save reads what that one wrote
    // once it commits: the prepayment it meant to spend is gone, and it writes nothing.
    void aSaveWaitingForAnotherReadsWhatThatOneWrote_data() { TestDatabase::addBackendData(); }
    void aSaveWaitingForAnotherReadsWhatThatOneWrote()
    {
        DBTEST_OPEN(db);
        const Tenancy t = sampleTenancy(conn);
        rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0324"), raw("300"));
        PrepaymentRecord pre{0, t.tenantId, t.unitId, 9, QStringLiteral("PP-1"), QDate(2024, 1, 2), money("300"), {}, {}, {}};
        QVERIFY(insertPrepayment(conn, pre, QStringLiteral("ADMIN")));
        SpendableDocument doc;
        QCOMPARE(findApplyDocument(conn, t.tenantId, QStringLiteral("PP-1"), &doc), Lookup::Found);
        PaymentRecord waiting = receipt(t, "0", QStringLiteral("AD-2"));
        waiting.transType = ApplyDocument;
        waiting.prepaymentId = pre.id;
        // Prepared while all 300.00 is still there, so the waiting save can learn of the other
        // payment only by reading again.
        PaymentAllocation allocation = listed(conn, t, doc.remaining);
        allocation.toggle(0);

        // The other workstation is in the middle of its save, the prepayment locked.
        data::Connection other;
        QVERIFY(db.openAnother(other));
        {
            // Holds the lock until commit() below. The inner block limits its lifetime, so it is
            // gone before the tables are counted.
            data::LockingTransaction open(other);
            QVERIFY(open.isActive());
            LockedDocument held;
            // The 0 is the credit note id: a prepayment is being locked.
            QVERIFY(lockSpendableDocument(other, pre.id, 0, &held));
            QCOMPARE(held.left, money("300"));
            // Written straight with insertPayment, so it carries its 300.00 from the start. That
            // uses up the whole prepayment while the transaction is still open.
            PaymentRecord first = receipt(t, "300", QStringLiteral("AD-1"));
            first.transType = ApplyDocument;
            first.prepaymentId = pre.id;
            QVERIFY(insertPayment(other, first, QStringLiteral("OTHER")));

            SavingWorkstation desk(db.connectionString(), waiting, allocation, doc.remaining);
            desk.start();
            // wait() returning false after 500 ms means that the thread is still running. Had the
            // save not respected the lock, it would have finished by now.
            QVERIFY(!desk.wait(500));   // it waits for the lock
            // Committing releases the lock, so it has to come before the long wait, or the two
            // would block each other.
            QVERIFY(open.commit());
            QVERIFY(desk.wait(60000));
            QVERIFY(desk.opened);
            QVERIFY(!desk.saved);
            QCOMPARE(desk.failure.kind, SaveFailure::Kind::DocumentSpent);
            QCOMPARE(desk.failure.location, QStringLiteral("PP-1"));
        }
        // The one payment is AD-1 from the other workstation; the waiting save added none.
        QCOMPARE(count(conn, QStringLiteral("Payments")), 1);
        QCOMPARE(count(conn, QStringLiteral("PaymentDetails")), 0);
    }

    // A prepayment saved here and then partly spent at another workstation: changing it here
    // may not take it below what has been spent of it.
    void aPrepaymentChangedAfterItWasSpentElsewhere_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("saved");
        for (const QString &backend : TestDatabase::backends()) {
            // 100.00 has been spent. A cent less is refused, and exactly 100.00 is allowed, which
            // leaves nothing more to spend.
            QTest::addRow("%s below what was spent", qPrintable(backend)) << backend << "99.99" << false;
            QTest::addRow("%s to what was spent", qPrintable(backend)) << backend << "100" << true;
        }
    }
    void aPrepaymentChangedAfterItWasSpentElsewhere()
    {
        DBTEST_OPEN(db);
        QFETCH(QString, amount);
        QFETCH(bool, saved);
        const Tenancy t = sampleTenancy(conn);
        PrepaymentRecord pre{0, t.tenantId, t.unitId, 9, QStringLiteral("PP-1"), QDate(2024, 1, 2), money("300"), {}, {}, {}};
        SaveFailure failure;
        // The first save inserts the row and gives pre its id, which the spending payment and the
        // second save below both need.
        QVERIFY2(savePrepayment(conn, pre, QStringLiteral("ADMIN"), &failure), qPrintable(errorText(conn)));
        data::Connection other;
        QVERIFY(db.openAnother(other));
        PaymentRecord spending = receipt(t, "100", QStringLiteral("AD-1"));
        spending.transType = ApplyDocument;
        spending.prepaymentId = pre.id;
        // Goes through another connection, so pre in memory knows nothing of the 100.00 spent.
        QVERIFY(insertPayment(other, spending, QStringLiteral("OTHER")));

        pre.amount = money(qPrintable(amount));
        QCOMPARE(savePrepayment(conn, pre, QStringLiteral("ADMIN"), &failure), saved);
        if (!saved) {
            QCOMPARE(failure.kind, SaveFailure::Kind::DocumentSpent);
            QCOMPARE(failure.location, QStringLiteral("PP-1"));
        }
        // After a refusal the row still holds the original 300.00.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Amount] FROM [Prepayments];")).toLongLong(), saved ? raw("100") : raw("300"));
    }

    // A prepayment is stored whole and stays editable: the next save changes the same row.
    void aPrepaymentSavedTwiceIsOneRow_data() { TestDatabase::addBackendData(); }
    void aPrepaymentSavedTwiceIsOneRow()
    {
        DBTEST_OPEN(db);
        // Next number 3 with prefix PP becomes PP0003: the number is padded to four digits.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [AutoNumber] SET [ANPrepay] = 1, [PrepayPrefix] = 'PP', [PrePayNumber] = 3;")));
        const Tenancy t = sampleTenancy(conn);
        PrepaymentRecord pre{0, t.tenantId, t.unitId, 9, QString(), QDate(2024, 1, 2), money("100000.01"),
                             QStringLiteral("Ada"), QStringLiteral("Deposit"), QStringLiteral("TD")};
        SaveFailure failure;
        QVERIFY2(savePrepayment(conn, pre, QStringLiteral("ADMIN"), &failure), qPrintable(errorText(conn)));
        QCOMPARE(pre.number, QStringLiteral("PP0003"));
        // pre now has an id, so the second save updates that row and draws no new number.
        pre.amount = money("250");
        QVERIFY2(savePrepayment(conn, pre, QStringLiteral("ADMIN"), &failure), qPrintable(errorText(conn)));
        QCOMPARE(count(conn, QStringLiteral("Prepayments")), 1);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Amount] FROM [Prepayments];")).toLongLong(), raw("250"));

        // The same number on a record without an id, so this save tries to insert a second row and
        // fails on the duplicate.
        PrepaymentRecord twin{0, t.tenantId, t.unitId, 9, QStringLiteral("PP0003"), QDate(2024, 1, 2), money("1"), {}, {}, {}};
        QVERIFY(!savePrepayment(conn, twin, QStringLiteral("ADMIN"), &failure));
        QCOMPARE(failure.location, QStringLiteral("frmPayment.AddNew_Prepayment"));
        // After the failure the record has no id, so it still counts as unsaved, and the typed
        // number is kept.
        QCOMPARE(twin.id, 0);
        QCOMPARE(twin.number, QStringLiteral("PP0003"));
    }

    void aPrepaymentsRefusals()
    {
        PrepaymentRecord pre;
        // An empty record lacks both type and number, but automatic numbering is on, so the type
        // is the only thing to complain about.
        QCOMPARE(prepaymentRefusal(pre, true), PrepaymentRefusal::TypeMissing);
        pre.paymentTypeId = 3;
        // With the type set, the missing number matters only while automatic numbering is off. A
        // typed number satisfies the rule in that case too.
        QCOMPARE(prepaymentRefusal(pre, false), PrepaymentRefusal::NumberRequired);
        QCOMPARE(prepaymentRefusal(pre, true), PrepaymentRefusal::None);
        pre.number = QStringLiteral("PP-1");
        QCOMPARE(prepaymentRefusal(pre, false), PrepaymentRefusal::None);
    }
};

// As in the allocation tests, the .moc include must follow the class, because its Q_OBJECT is in a
// .cpp. SavingWorkstation has no Q_OBJECT and does not depend on it.
TENMORA_TEST(TestPaymentSave)
#include "tst_PaymentSave.moc"
