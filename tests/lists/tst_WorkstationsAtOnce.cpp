#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "platform/data/Connection.h"
#include "platform/data/LockingTransaction.h"
#include "program/documents/DocumentWriters.h"
#include "program/documents/PaymentAllocation.h"
#include "program/documents/PaymentSave.h"

#include <QTest>
#include <QThread>

using namespace dbtest;
using namespace documents;

// Named, not anonymous: the area's tests are built as one unit.
namespace atonce {

qint64 dollars(int amount) { return qint64(amount) * 10000; }

// A workstation of its own, on its own connection and thread, running a fixed number of
// rounds; each round is one save as the program makes it, or one transaction of statements
// that holds its write a moment before it commits. The first failure ends it.
class Desk : public QThread
{
public:
    Desk(QString connectionString, int rounds, std::function<bool(data::Connection &, int)> round)
        : m_connectionString(std::move(connectionString)), m_rounds(rounds), m_round(std::move(round))
    {
    }
    QString failure;

protected:
    void run() override
    {
        data::Connection c;
        if (!c.open(m_connectionString)) {
            failure = QStringLiteral("not opened");
            return;
        }
        for (int i = 0; i < m_rounds && failure.isEmpty(); ++i) {
            if (!m_round(c, i))
                failure = QStringLiteral("round %1: %2").arg(i).arg(errorText(c));
        }
    }

private:
    QString m_connectionString;
    int m_rounds;
    std::function<bool(data::Connection &, int)> m_round;
};

// Statements in one transaction that waits a moment before it commits, so that the others' writes meet it.
bool held(data::Connection &c, const std::function<bool()> &statements)
{
    data::Transaction guard(c);
    return guard.isActive() && statements() && (QThread::msleep(3), guard.commit());
}

}

using namespace atonce;

class TestWorkstationsAtOnce : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Four workstations at once for a fixed number of rounds: one renames tenants (numbers and
    // last names) and units, one takes payments, one writes a month's rents a block at a time
    // as the rent run does and charges one by one, one moves tenancies between two units. No
    // write fails (no deadlock reaches anybody), and every copy of the names the documents
    // keep equals the names as they now stand.
    void writersAndRenamesNeverDeadlock()
    {
        if (!TestDatabase::backends().contains(QStringLiteral("postgresql")))
            QSKIP("needs a database server that several workstations write at once");
        TestDatabase db(QStringLiteral("postgresql"));
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &conn = db.connection();
        const int tenancies = 6;
        struct Let
        {
            int tenantId, contactId, unitId, spareUnitId;
        };
        QList<Let> let;
        for (int i = 0; i < tenancies; ++i) {
            const int propertyId = dbtest::property(conn, QStringLiteral("P%1").arg(i));
            const int unitId = dbtest::unit(conn, propertyId, QStringLiteral("1"));
            const int spareUnitId = dbtest::unit(conn, propertyId, QStringLiteral("2"));
            const int contactId = contact(conn, QStringLiteral("Name %1").arg(i), QStringLiteral("Pat"));
            const int tenantId = tenant(conn, QStringLiteral("T%1").arg(i));
            QVERIFY(tenancy(conn, tenantId, unitId, applicant(conn, QStringLiteral("A%1").arg(i), contactId)) > 0);
            let.append({tenantId, contactId, unitId, spareUnitId});
        }
        const int rounds = 18;
        const QString at = db.connectionString();

        Desk renames(at, rounds, [&let](data::Connection &c, int round) {
            const Let &t = let.at(round % tenancies);
            return held(c, [&] {
                switch (round % 3) {
                case 0:
                    return exec(c, QStringLiteral("UPDATE [Tenant] SET [TenantNumber] = ? WHERE [ID] = ?;"),
                                {QStringLiteral("N%1-%2").arg(round).arg(t.tenantId), t.tenantId});
                case 1:
                    return exec(c, QStringLiteral("UPDATE [Contact] SET [LastName] = ? WHERE [ID] = ?;"),
                                {QStringLiteral("Renamed %1").arg(round), t.contactId});
                default:
                    return exec(c, QStringLiteral("UPDATE [Unit] SET [UnitNumber] = ? WHERE [ID] = ?;"),
                                {QStringLiteral("U%1").arg(round), t.unitId});
                }
            });
        });
        Desk documents(at, rounds, [&let](data::Connection &c, int round) {
            return held(c, [&] {
                QVector<RentRecord> rents;
                for (const Let &t : let) {
                    const QString number = QStringLiteral("W-%1-%2").arg(round).arg(t.tenantId);
                    rents.append({0, t.tenantId, t.unitId, 0, number, QDate(2024, 3, 1), QDate(2024, 3, 1),
                                  Currency::fromRaw(atonce::dollars(100)), QString()});
                }
                if (!insertRents(c, rents, QStringLiteral("W")))
                    return false;
                const Let &t = let.at(round % tenancies);
                ChargeRecord charge{0, t.tenantId, t.unitId, 0, QStringLiteral("C-%1").arg(round), QDate(2024, 3, 2),
                                    QDate(2024, 3, 2), Currency::fromRaw(atonce::dollars(10)), QString()};
                return insertCharge(c, charge, QStringLiteral("W"));
            });
        });
        Desk payments(at, rounds, [&let](data::Connection &c, int round) {
            const Let &t = let.at(round % tenancies);
            QVector<InvoiceAllocation> rows;
            if (!loadOpenDocuments(c, t.tenantId, t.unitId, &rows))
                return false;
            PaymentRecord payment;
            payment.tenantId = t.tenantId;
            payment.unitId = t.unitId;
            payment.paymentTypeId = 5;
            payment.number = QStringLiteral("PAY-%1").arg(round);
            payment.payDate = QDate(2024, 3, 4);
            payment.payor = QStringLiteral("Pat");
            payment.bankCode = QStringLiteral("TD");
            if (rows.isEmpty())
                return true;
            PaymentAllocation allocation;
            allocation.setRows(rows);
            allocation.setBaseFunds(Currency::fromRaw(atonce::dollars(1000000)));
            for (int row = 0; row < allocation.count(); ++row)
                allocation.toggle(row);
            payment.amount = allocation.appliedTotal();
            allocation.setBaseFunds(payment.amount);
            SaveFailure failure;
            return saveNewPayment(c, payment, allocation, Currency(), {}, QStringLiteral("PAY"), nullptr, &failure);
        });
        Desk moves(at, rounds, [&let](data::Connection &c, int round) {
            const Let &t = let.at(round % tenancies);
            const bool away = (round / tenancies) % 2 == 0;
            return held(c, [&] {
                return exec(c, QStringLiteral("UPDATE [TenantUnit] SET [Unit_ID] = ? WHERE [Tenant_ID] = ?;"),
                            {away ? t.spareUnitId : t.unitId, t.tenantId});
            });
        });
        for (Desk *w : {&documents, &payments, &renames, &moves})
            w->start();
        for (Desk *w : {&documents, &payments, &renames, &moves})
            QVERIFY(w->wait(50000));
        QCOMPARE(renames.failure, QString());
        QCOMPARE(documents.failure, QString());
        QCOMPARE(payments.failure, QString());
        QCOMPARE(moves.failure, QString());
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Rents];")).toInt(), rounds * tenancies);
        const QStringList wrong = wrongSortKeys(conn);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 copies wrong: ").arg(wrong.size())
                                             + wrong.mid(0, 4).join(QStringLiteral("; "))));
    }
};

TENMORA_TEST(TestWorkstationsAtOnce)
#include "tst_WorkstationsAtOnce.moc"
