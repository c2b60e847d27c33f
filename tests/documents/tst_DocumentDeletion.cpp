/*
 * Checks when rents, charges, credit notes, payments and prepayments may be deleted, and what a
 * deletion does to the documents tied to them. The tests create documents with SQL helpers in a
 * test database, open an accounting session through Ledger, call the delete functions, then read
 * rows and flags back to compare them. Two thread classes play a second workstation on a
 * connection of their own: DeletingWorkstation runs a deletion while the test holds an uncommitted
 * save, and CrossingWrite locks rows in the opposite order to a deletion. The threads' result
 * fields are read only after wait() has returned true.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "platform/data/LockingTransaction.h"
#include "program/documents/DocumentDeletion.h"

#include <QTest>
#include <QSemaphore>
#include <QThread>

using namespace dbtest;
using namespace documents;

namespace {

const QString Screen = QStringLiteral("frmTenant");

// The accounting company every deletion asks first; it holds none of these documents.
class Ledger
{
public:
    // Signs on through m_company, so m_company must stay declared before m_session: members are
    // built in declaration order and destroyed in reverse, which also ends the session before the
    // company goes.
    Ledger() : m_session(m_company.signOn()) {}
    // An empty string means the sign-on gave a session; otherwise the text carries the company's
    // own error, which LEDGER_OPEN turns into the test's failure message.
    QString problem() const { return m_session ? QString() : QStringLiteral("no ledger: ") + m_company.error(); }
    // Hands out a DocumentLedger holding a bare pointer to the session, so the result must not be
    // kept longer than this Ledger.
    DocumentLedger operator()() const { return of(m_session.get()); }
    // Static and fed with a session from outside, so that DeletingWorkstation can wrap the session
    // it signed on itself and still use the same options and login as the tests.
    static DocumentLedger of(accounting::xapiSession *session)
    {
        DocumentLedger ledger;
        ledger.session = session;
        ledger.options.accrual = true;
        ledger.login = QStringLiteral("CLERK");
        return ledger;
    }
    const AccountingTestCompany &company() const { return m_company; }

private:
    AccountingTestCompany m_company;
    std::unique_ptr<accounting::xapiSession> m_session;
};

// A macro and not a function because QFAIL returns from the function it stands in: here that must
// be the test itself. It also declares the variable in the test's scope, so it expands to several
// statements and can't be the body of an if without braces.
#define LEDGER_OPEN(ledger)    \
    Ledger ledger;             \
    if (!ledger.problem().isEmpty()) \
        QFAIL(qPrintable(ledger.problem()))

// The table name is put into the text with arg() because SQL can't bind an identifier as a
// parameter; the ID is bound as usual. A missing row counts 0 and gives false.
bool exists(data::Connection &c, const QString &table, int id)
{
    return scalar(c, QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [ID] = ?;").arg(table), {id}).toInt() == 1;
}

// Reads one column of one row as an integer, so that a yes/no column such as Paid compares as 0 or
// 1.
int flag(data::Connection &c, const QString &table, const QString &column, int id)
{
    return scalar(c, QStringLiteral("SELECT [%1] FROM [%2] WHERE [ID] = ?;").arg(column, table), {id}).toInt();
}

// Counts the rows tying a payment to what it paid. It needs no Payments row, so it also shows
// allocations left behind after the payment is gone.
int allocationsOf(data::Connection &c, int paymentId)
{
    return scalar(c, QStringLiteral("SELECT COUNT(*) FROM [PaymentDetails] WHERE [Payments_ID] = ?;"), {paymentId}).toInt();
}


// A deletion at another workstation, on its own connection.
class DeletingWorkstation : public QThread
{
public:
    // The company is kept by reference and run() signs on to it from the new thread, so it must
    // outlive the thread. The strings are moved into members and don't depend on the caller.
    DeletingWorkstation(QString connectionString, const AccountingTestCompany &company, QString table, int tenantId,
                        int id)
        : m_connectionString(std::move(connectionString)), m_company(company), m_table(std::move(table)),
          m_tenantId(tenantId), m_id(id)
    {
    }

    // Written by run() without a lock. Read these two only once wait() has returned true; opened
    // tells a failed connection or sign-on apart from a refused deletion, as both leave deleted
    // false.
    bool opened = false;
    bool deleted = false;

protected:
    void run() override
    {
        // The connection and session are made inside run(), so they belong to the new thread and
        // share nothing with the test's connection but the database. Both end when run() returns.
        data::Connection c;
        const auto session = m_company.signOn();
        opened = c.open(m_connectionString) && session;
        if (!opened)
            return;
        const DocumentLedger ledger = Ledger::of(session.get());
        // Picks the delete function by table name; a name not tested for falls through to the
        // credit note. Only payments and prepayments are given the tenant, the other three go by
        // ID alone.
        if (m_table == QLatin1String("Payments"))
            deleted = bool(deletePayment(c, ledger, m_tenantId, m_id, Screen));
        else if (m_table == QLatin1String("Prepayments"))
            deleted = bool(deletePrepayment(c, ledger, m_tenantId, m_id, Screen));
        else if (m_table == QLatin1String("Rents"))
            deleted = bool(deleteRent(c, ledger, m_id, Screen));
        else if (m_table == QLatin1String("Charges"))
            deleted = bool(deleteCharge(c, ledger, m_id, Screen));
        else
            deleted = bool(deleteCreditNote(c, ledger, m_id, Screen));
    }

private:
    QString m_connectionString;
    const AccountingTestCompany &m_company;
    QString m_table;
    int m_tenantId = 0;
    int m_id = 0;
};
// Another workstation's write that holds a rent and then asks for a payment. A deletion of
// that payment holds it from its start and then asks for the rent: the two meet in a deadlock,
// which the server breaks by stopping the one that waited first, the deletion.
class CrossingWrite : public QThread
{
public:
    CrossingWrite(QString connectionString, int rentId, int paymentId)
        : m_connectionString(std::move(connectionString)), m_rentId(rentId), m_paymentId(paymentId)
    {
    }

    // Released once on each path through run(), also when the connection or the first update
    // fails, so the test's acquire() can't wait forever. It therefore means "the attempt is over";
    // whether the write worked is told by wrote.
    QSemaphore rentHeld;
    bool wrote = false;

protected:
    void run() override
    {
        data::Connection c;
        if (!c.open(m_connectionString)) {
            rentHeld.release();
            return;
        }
        data::Transaction transaction(c);
        // Setting Paid to itself changes no value but makes the server lock the rent's row until
        // the transaction ends, which is what the deletion must run into.
        const bool held = transaction.isActive()
                          && c.execute(QStringLiteral("UPDATE [Rents] SET [Paid] = [Paid] WHERE [ID] = ?;"), {m_rentId},
                                       nullptr);
        rentHeld.release();
        if (!held)
            return;
        // Until the deletion waits for the rent.
        for (int i = 0; i < 500 && !anotherWaits(c); ++i)
            QThread::msleep(10);
        // Asks for the payment's row while still holding the rent's, which closes the circle. The
        // loop before it gives up after 500 pauses of 10 ms, about 5 seconds, and the update is
        // then tried anyway. The commit runs only if the update succeeded, so wrote means both
        // went through.
        wrote = c.execute(QStringLiteral("UPDATE [Payments] SET [Amount] = [Amount] WHERE [ID] = ?;"), {m_paymentId},
                          nullptr)
                && transaction.commit();
    }

private:
    // Asks PostgreSQL for sessions other than this one that are waiting for a lock. The view
    // covers the whole server and the query doesn't single out the deletion, so any other waiting
    // session ends the loop too.
    static bool anotherWaits(data::Connection &c)
    {
        return c.query(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                      "AND pid <> pg_backend_pid();"))
                   .recordCount()
               > 0;
    }

    QString m_connectionString;
    int m_rentId = 0;
    int m_paymentId = 0;
};

}

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. The tests build their own documents, so none relies on what another left behind
// or on their order.
class TestDocumentDeletion : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A rent, charge or credit note goes only while nothing exported, pays or spends it.
    void anInvoiceGoesOnlyWhileNothingDependsOnIt_data()
    {
        // Gives 12 rows for each backend: three tables times four states. Only "free" expects the
        // document to go.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("deleted");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *table : {"Rents", "Charges", "CreditNotes"}) {
                QTest::addRow("%s %s free", qPrintable(backend), table) << backend << table << "free" << true;
                QTest::addRow("%s %s exported", qPrintable(backend), table) << backend << table << "exported" << false;
                QTest::addRow("%s %s used", qPrintable(backend), table) << backend << table << "used" << false;
                // Unlike "exported", this document is created with batch 0 and gets its batch by a
                // separate UPDATE afterwards.
                QTest::addRow("%s %s exported since loaded", qPrintable(backend), table)
                    << backend << table << "exported later" << false;
            }
        }
    }
    void anInvoiceGoesOnlyWhileNothingDependsOnIt()
    {
        QFETCH(QString, table);
        QFETCH(QString, state);
        QFETCH(bool, deleted);
        DBTEST_OPEN(db);
        LEDGER_OPEN(ledger);
        ScriptedDialogs dialogs;
        const Tenancy t = sampleTenancy(conn);
        // A batch other than 0 stands for an exported document. "exported later" starts with 0
        // here like the free one and is changed below.
        const int batch = state == QLatin1String("exported") ? 7 : 0;
        int id = 0;
        if (table == QLatin1String("Rents"))
            id = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0601"), 5000000, batch);
        else if (table == QLatin1String("Charges"))
            id = charge(conn, t.tenantId, t.unitId, QStringLiteral("CH1"), 5000000, batch);
        else
            id = creditNote(conn, t.tenantId, t.unitId, QStringLiteral("CN1"), 5000000, batch);
        QVERIFY(id);
        if (state == QLatin1String("exported later"))
            QVERIFY(exec(conn, QStringLiteral("UPDATE [%1] SET [APBatch_ID] = 3 WHERE [ID] = ?;").arg(table), {id}));
        if (state == QLatin1String("used")) {
            // The payment covers only a part, 1000000 of 5000000, so the rows expect even a partly
            // paid rent or charge to stay. A credit note isn't paid but spent, hence spends() in
            // place of allocation().
            const int paid = payment(conn, t.tenantId, t.unitId, QStringLiteral("RCP1"), 1000000);
            if (table == QLatin1String("Rents"))
                QVERIFY(allocation(conn, paid, id, 0, 1000000));
            else if (table == QLatin1String("Charges"))
                QVERIFY(allocation(conn, paid, 0, id, 1000000));
            else
                QVERIFY(spends(conn, paid, 0, id));
        }

        // The delete functions get just the ID and no copy of the document, so a batch set after
        // creation can be noticed only by reading the database.
        const bool result = table == QLatin1String("Rents")     ? bool(deleteRent(conn, ledger(), id, Screen))
                            : table == QLatin1String("Charges") ? bool(deleteCharge(conn, ledger(), id, Screen))
                                                                : bool(deleteCreditNote(conn, ledger(), id, Screen));
        QCOMPARE(result, deleted);
        // The row must be gone exactly when the call reported success; a refusal that still
        // removed it, or a success that left it, fails here.
        QCOMPARE(exists(conn, table, id), !deleted);
        // Refusals count as well: they come back in the result, and no box may be shown for them.
        QCOMPARE(dialogs.count(), 0);
    }

    // Another workstation commits a save while a deletion here is under way: the deletion waits
    // for it, as saves wait for each other, and then goes ("database is locked" before).
    void aDeletionWaitsForASaveInProgress_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("table");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *table : {"Payments", "Prepayments", "Rents", "Charges", "CreditNotes"})
                QTest::addRow("%s %s", qPrintable(backend), table) << backend << table;
        }
    }
    void aDeletionWaitsForASaveInProgress()
    {
        QFETCH(QString, table);
        DBTEST_OPEN(db);
        LEDGER_OPEN(ledger);
        ScriptedDialogs dialogs;
        const Tenancy t = sampleTenancy(conn);
        int id = 0;
        if (table == QLatin1String("Payments")) {
            // The last argument marks the rent as paid, matching the full allocation of 5000000
            // made below. The deletion then has a rent and an allocation to change besides the
            // payment itself.
            const int rentId = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0601"), 5000000, 0, true);
            id = payment(conn, t.tenantId, t.unitId, QStringLiteral("RCP1"), 5000000);
            QVERIFY(allocation(conn, id, rentId, 0, 5000000));
        } else if (table == QLatin1String("Prepayments")) {
            id = prepayment(conn, t.tenantId, t.unitId, QStringLiteral("PP1"), 1000000);
        } else if (table == QLatin1String("Rents")) {
            id = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0601"), 5000000);
        } else if (table == QLatin1String("Charges")) {
            id = charge(conn, t.tenantId, t.unitId, QStringLiteral("CH1"), 2000000);
        } else {
            id = creditNote(conn, t.tenantId, t.unitId, QStringLiteral("CN1"), 1000000);
        }
        QVERIFY(id > 0);

        data::Connection other;
        QVERIFY(db.openAnother(other));
        {
            // The other workstation is saving a charge of its own.
            data::LockingTransaction saving(other);
            QVERIFY(saving.isActive());
            // Written before the thread starts and left uncommitted, so the deletion is sure to
            // begin while this save is still open.
            QVERIFY(charge(other, t.tenantId, t.unitId, QStringLiteral("CH-OTHER"), 1000000) > 0);
            DeletingWorkstation desk(db.connectionString(), ledger.company(), table, t.tenantId, id);
            desk.start();
            // SQLite locks the whole database for a write; a server only the rows written.
            const bool ended = desk.wait(500);
            if (db.backend() == QLatin1String("sqlite"))
                QVERIFY(!ended);
            // The commit must come before the long wait: on SQLite the deletion can't go on until
            // this transaction ends. A thread that has already finished makes the second wait()
            // return true at once.
            QVERIFY(saving.commit());
            QVERIFY(desk.wait(60000));
            QVERIFY(desk.opened);
            // On failure the message shows the last box's text if there was one, which tells why
            // the deletion didn't go through.
            QVERIFY2(desk.deleted, qPrintable(dialogs.shown().isEmpty() ? QString() : dialogs.last().text));
        }
        QVERIFY(!exists(conn, table, id));
        // The deletion had to wait for the other save, not push it aside: the charge committed
        // there must still be present.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Charges] WHERE [ChargeNum] = 'CH-OTHER';")).toInt(), 1);
        QCOMPARE(dialogs.count(), 0);
    }

    // A receipt takes its allocations with it and leaves what it paid unpaid.
    void aReceiptGoesWithItsAllocations_data() { TestDatabase::addBackendData(); }
    void aReceiptGoesWithItsAllocations()
    {
        DBTEST_OPEN(db);
        LEDGER_OPEN(ledger);
        ScriptedDialogs dialogs;
        const Tenancy t = sampleTenancy(conn);
        const int rentId = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0601"), 5000000, 0, true);
        const int chargeId = charge(conn, t.tenantId, t.unitId, QStringLiteral("CH1"), 2000000);
        // The receipt is split over two documents: 5000000 settles the rent and 1000000 covers
        // half of the charge, 6000000 together. Both allocations must go with it.
        const int receipt = payment(conn, t.tenantId, t.unitId, QStringLiteral("RCP1"), 6000000);
        QVERIFY(allocation(conn, receipt, rentId, 0, 5000000));
        QVERIFY(allocation(conn, receipt, 0, chargeId, 1000000));

        QVERIFY(deletePayment(conn, ledger(), t.tenantId, receipt, Screen));
        QVERIFY(!exists(conn, QStringLiteral("Payments"), receipt));
        QCOMPARE(allocationsOf(conn, receipt), 0);
        // The rent was created as paid, so 0 here shows that the deletion changed the flag; the
        // next check shows that the rent itself was kept.
        QCOMPARE(flag(conn, QStringLiteral("Rents"), QStringLiteral("Paid"), rentId), 0);
        QVERIFY(exists(conn, QStringLiteral("Rents"), rentId));
        // With its allocation gone the rent can go too.
        QVERIFY(deleteRent(conn, ledger(), rentId, Screen));
        QCOMPARE(dialogs.count(), 0);
    }

    // A deletion the server stops as a deadlock with another workstation's write is run again
    // once that write is through: the payment goes and no box is shown.
    void aDeletionStoppedAsADeadlockIsRunAgain()
    {
        // Needs row locks held by two writers at once. SQLite lets one connection write at a time,
        // so these two could never each hold a row the other wants.
        if (!TestDatabase::backends().contains(QStringLiteral("postgresql")))
            QSKIP("needs a database server that several workstations write at once");
        // Opened by hand because this test has no data rows to name a backend.
        TestDatabase db(QStringLiteral("postgresql"));
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &conn = db.connection();
        LEDGER_OPEN(ledger);
        ScriptedDialogs dialogs;
        const Tenancy t = sampleTenancy(conn);
        const int rentId = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0601"), 5000000, 0, true);
        const int receipt = payment(conn, t.tenantId, t.unitId, QStringLiteral("RCP1"), 5000000);
        QVERIFY(allocation(conn, receipt, rentId, 0, 5000000));

        CrossingWrite other(db.connectionString(), rentId, receipt);
        other.start();
        // Waits until the other thread has tried to lock the rent. Starting the deletion sooner
        // could let it take both rows first, and no deadlock would arise.
        other.rentHeld.acquire();
        const Deletion deletion = deletePayment(conn, ledger(), t.tenantId, receipt, Screen);
        // The thread must have ended before wrote is read. A true value shows that the crossing
        // write got through, so it wasn't the side the server stopped.
        QVERIFY(other.wait(30000));
        QVERIFY(other.wrote);
        // Compared before the result of the deletion, so that if a box did appear the failure
        // prints its text and not just a false value.
        QCOMPARE(dialogs.texts(), QStringList());
        QVERIFY(deletion);
        QVERIFY(!exists(conn, QStringLiteral("Payments"), receipt));
        QCOMPARE(allocationsOf(conn, receipt), 0);
        QCOMPARE(flag(conn, QStringLiteral("Rents"), QStringLiteral("Paid"), rentId), 0);
    }

    // Whatever keeps a payment, nothing of it is touched: not its allocations, not what it
    // paid, not what it spent.
    void aRefusedPaymentKeepsEverything_data()
    {
        // Each row sets up one single reason to refuse, so a rule that stops working fails its own
        // row and isn't hidden by another.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("fault");
        for (const QString &backend : TestDatabase::backends()) {
            // The test body searches these texts for parts such as "exported prepayment" or
            // "credit note" to decide what to set up. Rewording one can silently turn its row into
            // a different case.
            for (const char *fault : {"payment exported", "pays an exported rent", "spent an exported prepayment",
                                      "spent an exported credit note", "another tenant's", "no allocations",
                                      "spent another tenant's prepayment", "spent another tenant's credit note"})
                QTest::addRow("%s %s", qPrintable(backend), fault) << backend << fault;
        }
    }
    void aRefusedPaymentKeepsEverything()
    {
        QFETCH(QString, fault);
        DBTEST_OPEN(db);
        LEDGER_OPEN(ledger);
        ScriptedDialogs dialogs;
        const Tenancy t = sampleTenancy(conn);
        const Tenancy other = sampleTenancy(conn, QStringLiteral("2"));
        const int freeRent = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0601"), 5000000, 0, true);
        const int exportedRent = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0701"), 5000000, 9, true);
        const bool spendsOthers = fault == QLatin1String("spent another tenant's prepayment");
        // For "spent another tenant's prepayment" the document belongs to the second tenant and
        // has no batch, so ownership is the only thing wrong with it. Otherwise it is the tenant's
        // own, with batch 4 only for "spent an exported prepayment".
        const int prepaid = spendsOthers ? prepayment(conn, other.tenantId, other.unitId, QStringLiteral("PP2"), 5000000)
                                         : prepayment(conn, t.tenantId, t.unitId, QStringLiteral("PP1"), 5000000,
                                                      fault.contains(QLatin1String("exported prepayment")) ? 4 : 0);
        const bool spendsOthersCredit = fault == QLatin1String("spent another tenant's credit note");
        const int credit = spendsOthersCredit
            ? creditNote(conn, other.tenantId, other.unitId, QStringLiteral("CN2"), 5000000)
            : creditNote(conn, t.tenantId, t.unitId, QStringLiteral("CN1"), 5000000,
                         fault.contains(QLatin1String("exported credit")) ? 4 : 0);
        // There is no WHERE, so this marks whatever prepayments the database holds, even if the
        // payment doesn't spend them. The checks at the end can then expect 1 in each row; a 0
        // would mean the refused deletion re-opened something.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Prepayments] SET [Complete] = 1;")));
        QVERIFY(exec(conn, QStringLiteral("UPDATE [CreditNotes] SET [Applied] = 1;")));
        const int paid = payment(conn, t.tenantId, t.unitId, QStringLiteral("RCP1"), 5000000);
        // "no allocations" leaves the payment without any, and that alone must keep it from being
        // deleted.
        if (fault != QLatin1String("no allocations"))
            QVERIFY(allocation(conn, paid, fault == QLatin1String("pays an exported rent") ? exportedRent : freeRent, 0,
                               5000000));
        if (fault == QLatin1String("payment exported"))
            QVERIFY(exec(conn, QStringLiteral("UPDATE [Payments] SET [APBatch_ID] = 2 WHERE [ID] = ?;"), {paid}));
        // Matches both prepayment faults, the exported one and the other tenant's; the credit note
        // test below does the same for its two.
        if (fault.contains(QLatin1String("prepayment")))
            QVERIFY(spends(conn, paid, prepaid, 0));
        if (fault.contains(QLatin1String("credit note")))
            QVERIFY(spends(conn, paid, 0, credit));
        // Taken before the attempt because the number depends on the row: 0 for "no allocations",
        // 1 for the others.
        const int allocationsBefore = allocationsOf(conn, paid);

        // The payment always belongs to the first tenant. Only for "another tenant's" is the call
        // made with the second one's ID, which must not reach it.
        const qint32 tenant = fault == QLatin1String("another tenant's") ? other.tenantId : t.tenantId;
        QVERIFY(!deletePayment(conn, ledger(), tenant, paid, Screen));
        QVERIFY(exists(conn, QStringLiteral("Payments"), paid));
        QCOMPARE(allocationsOf(conn, paid), allocationsBefore);
        QCOMPARE(flag(conn, QStringLiteral("Rents"), QStringLiteral("Paid"), freeRent), 1);
        QCOMPARE(flag(conn, QStringLiteral("Prepayments"), QStringLiteral("Complete"), prepaid), 1);
        QCOMPARE(flag(conn, QStringLiteral("CreditNotes"), QStringLiteral("Applied"), credit), 1);
        QCOMPARE(dialogs.count(), 0);
    }

    // Deleting a payment that spent a prepayment or a credit note lets that be spent again.
    void aPaymentThatSpentADocumentReopensIt_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("prepaymentSpent");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s prepayment", qPrintable(backend)) << backend << true;
            QTest::addRow("%s credit note", qPrintable(backend)) << backend << false;
        }
    }
    void aPaymentThatSpentADocumentReopensIt()
    {
        QFETCH(bool, prepaymentSpent);
        DBTEST_OPEN(db);
        LEDGER_OPEN(ledger);
        const Tenancy t = sampleTenancy(conn);
        const int rentId = rent(conn, t.tenantId, t.unitId, QStringLiteral("T1-0601"), 3000000, 0, true);
        const int prepaid = prepayment(conn, t.tenantId, t.unitId, QStringLiteral("PP1"), 3000000);
        const int credit = creditNote(conn, t.tenantId, t.unitId, QStringLiteral("CN1"), 3000000);
        // Both documents are marked as used up though the payment spends only one of them. The
        // other is the control: its flag must stay 1.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Prepayments] SET [Complete] = 1;")));
        QVERIFY(exec(conn, QStringLiteral("UPDATE [CreditNotes] SET [Applied] = 1;")));
        const int applied = payment(conn, t.tenantId, t.unitId, QStringLiteral("RCP1"), 3000000);
        // spends() takes the prepayment and then the credit note, with 0 for the one not used.
        QVERIFY(spends(conn, applied, prepaymentSpent ? prepaid : 0, prepaymentSpent ? 0 : credit));
        QVERIFY(allocation(conn, applied, rentId, 0, 3000000));

        QVERIFY(deletePayment(conn, ledger(), t.tenantId, applied, Screen));
        QVERIFY(!exists(conn, QStringLiteral("Payments"), applied));
        QCOMPARE(flag(conn, QStringLiteral("Rents"), QStringLiteral("Paid"), rentId), 0);
        // With the prepayment spent, Complete goes from 1 to 0 and Applied stays 1; with the
        // credit note spent it is the other way round.
        QCOMPARE(flag(conn, QStringLiteral("Prepayments"), QStringLiteral("Complete"), prepaid), prepaymentSpent ? 0 : 1);
        QCOMPARE(flag(conn, QStringLiteral("CreditNotes"), QStringLiteral("Applied"), credit), prepaymentSpent ? 1 : 0);
        // Re-opened, the credit note is no longer spent by anything and can itself go.
        if (!prepaymentSpent)
            QVERIFY(deleteCreditNote(conn, ledger(), credit, Screen));
    }

    // A prepayment goes while it is unexported, not complete and unspent; and only the
    // tenant's own.
    void aPrepaymentGoesOnlyWhileUnspent_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("deleted");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s free", qPrintable(backend)) << backend << "free" << true;
            QTest::addRow("%s exported", qPrintable(backend)) << backend << "exported" << false;
            QTest::addRow("%s complete", qPrintable(backend)) << backend << "complete" << false;
            QTest::addRow("%s partly spent", qPrintable(backend)) << backend << "partly spent" << false;
            QTest::addRow("%s another tenant's", qPrintable(backend)) << backend << "another tenant's" << false;
        }
    }
    void aPrepaymentGoesOnlyWhileUnspent()
    {
        QFETCH(QString, state);
        QFETCH(bool, deleted);
        DBTEST_OPEN(db);
        LEDGER_OPEN(ledger);
        const Tenancy t = sampleTenancy(conn);
        const Tenancy other = sampleTenancy(conn, QStringLiteral("2"));
        const int prepaid = prepayment(conn, t.tenantId, t.unitId, QStringLiteral("PP1"), 3000000,
                                       state == QLatin1String("exported") ? 5 : 0);
        // Only the flag is set and no payment spends the prepayment, so the flag by itself must be
        // enough to refuse.
        if (state == QLatin1String("complete"))
            QVERIFY(exec(conn, QStringLiteral("UPDATE [Prepayments] SET [Complete] = 1;")));
        // The reverse case: 1000000 of 3000000 is spent while Complete is left alone, so the link
        // to the payment must be enough to refuse.
        if (state == QLatin1String("partly spent"))
            QVERIFY(spends(conn, payment(conn, t.tenantId, t.unitId, QStringLiteral("RCP1"), 1000000), prepaid, 0));

        // The prepayment is free in this state and just the tenant passed in is wrong, so a
        // refusal can come only from the ownership check.
        const qint32 tenant = state == QLatin1String("another tenant's") ? other.tenantId : t.tenantId;
        QCOMPARE(bool(deletePrepayment(conn, ledger(), tenant, prepaid, Screen)), deleted);
        QCOMPARE(exists(conn, QStringLiteral("Prepayments"), prepaid), !deleted);
    }
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code wouldn't be compiled in and linking would fail.
TENMORA_TEST(TestDocumentDeletion)
#include "tst_DocumentDeletion.moc"
