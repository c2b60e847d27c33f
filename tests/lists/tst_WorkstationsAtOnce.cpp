/*
 * Runs four database workstations against one PostgreSQL database at the same time and checks that
 * none of their writes fails and that the names copied into documents still match afterwards.
 * Helper functions at the top load a record, change it and save it through the program's own
 * functions, and each returns false when a step fails. Each test fills a database on its own
 * connection, gives each workstation a function called with that workstation's connection and a
 * round number, starts all four, then waits for them. Results are read through the first
 * connection only after the waits succeed. The first test mostly uses plain SQL updates, the
 * second the program's save functions.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/database/Workstations.h"
#include "tests/documents/RentRunCompany.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "common/Messengers.h"
#include "platform/data/Connection.h"
#include "platform/data/LockingTransaction.h"
#include "program/documents/DocumentWriters.h"
#include "program/documents/PaymentAllocation.h"
#include "program/documents/PaymentSave.h"
#include "program/documents/RentRun.h"
#include "program/properties/PropertySave.h"
#include "program/properties/PropertyStore.h"
#include "program/properties/UnitStore.h"
#include "program/tenants/MoveTenant.h"
#include "program/tenants/TenancyStore.h"
#include "program/tenants/TenantStore.h"

#include <QTest>
#include <QThread>

using namespace dbtest;
using namespace documents;

// Named, not anonymous: the area's tests are built as one unit.
namespace atonce {

// Raw currency has four decimal places, so 100 dollars is 1000000. The amount is widened before
// multiplying because dollars(1000000), used below, gives 10000000000, which does not fit in a
// 32-bit int.
qint64 dollars(int amount) { return qint64(amount) * 10000; }

// A payment of everything the tenancy owes, saved as the payment screen saves it; nothing
// to pay is no payment.
bool payAllOwed(data::Connection &c, int tenantId, int unitId, const QString &number)
{
    QVector<InvoiceAllocation> rows;
    if (!loadOpenDocuments(c, tenantId, unitId, &rows))
        return false;
    // The payments workstation runs alongside the one that writes invoices, so it can arrive
    // before there is anything to pay. That round counts as a success.
    if (rows.isEmpty())
        return true;
    PaymentRecord payment;
    payment.tenantId = tenantId;
    payment.unitId = unitId;
    payment.paymentTypeId = 5;
    payment.number = number;
    payment.payDate = QDate(2024, 3, 4);
    payment.payor = QStringLiteral("Pat");
    payment.bankCode = QStringLiteral("TD");
    PaymentAllocation allocation;
    allocation.setRows(rows);
    // The amount to pay is not known until the rows are ticked, so the allocation starts with a
    // million dollars, enough to cover each row in turn.
    allocation.setBaseFunds(Currency::fromRaw(dollars(1000000)));
    for (int row = 0; row < allocation.count(); ++row)
        allocation.toggle(row);
    // The payment becomes exactly what was applied, and the funds are then lowered to the same
    // figure so that nothing is left over. With open rows of 100 and 10 dollars, both paid in
    // full, amount and funds are both 110. The order matters: the total has to be taken while the
    // large funds are still in place.
    payment.amount = allocation.appliedTotal();
    allocation.setBaseFunds(payment.amount);
    SaveFailure failure;
    return saveNewPayment(c, payment, allocation, Currency(), {}, QStringLiteral("PAY"), nullptr, &failure);
}

// A tenant's number or last name changed as the tenant screen saves it: read, changed, saved;
// read again when another workstation changed the tenancy in between, as the user would.
bool renameTenant(data::Connection &c, int tenantId, int unitId, const std::function<void(tenants::TenantInfo &)> &change)
{
    // Five tries bound the loop, so a tenancy that keeps changing under this workstation ends in
    // false instead of looping for good. Each try reads again and applies the change to the fresh
    // copy, so the other workstation's values are kept.
    for (int attempt = 0; attempt < 5; ++attempt) {
        tenants::TenantInfo read;
        if (tenants::readTenant(c, tenantId, unitId, &read) != tenants::TenantRead::Found)
            return false;
        // The record as read stays untouched beside the changed copy, because saveTenant is given
        // both: what the user saw and what the user wants.
        tenants::TenantInfo info = read;
        change(info);
        switch (tenants::saveTenant(c, read, info, QStringLiteral("NAMES"), QDate::currentDate()).write) {
        case tenants::TenancyWrite::Written:
            return true;
        case tenants::TenancyWrite::Failed:
            return false;
        // Any result other than Written or Failed leads to another read and another try. A plain
        // failure is not retried, so a database error reaches the caller at once.
        default:
            break;
        }
    }
    return false;
}

// A property's name or a unit's number changed as their screens save them, from a fresh read.
bool renameProperty(data::Connection &c, int propertyId, const QString &name)
{
    properties::PropertyEdit edit;
    bool found = false;
    if (!properties::readProperty(c, propertyId, &edit.info, &found) || !found)
        return false;
    // The address and custodian are remembered as read, before any change, because the edit
    // carries the stored values next to the new ones. The assets and optional fields are loaded
    // too, since the save receives the whole edit and not just the name.
    edit.storedAddress = edit.info.Address;
    edit.storedCustodian = edit.info.Custodian;
    if (!properties::readAssets(c, propertyId, &edit.assets)
        || !edit.optionalFields.load(c, properties::RecordKind::Property, propertyId))
        return false;
    edit.info.Name = name;
    return properties::saveProperty(c, edit, QStringLiteral("NAMES"), false) == properties::PropertySaveStep::None;
}

bool renameUnit(data::Connection &c, int unitId, const QString &number)
{
    properties::UnitEdit edit;
    bool found = false;
    if (!properties::readUnit(c, unitId, QDate::currentDate(), &edit.info, &found) || !found)
        return false;
    // A nonzero address ID means the unit already has an address of its own on record. This is set
    // from the fresh read, before the number is changed.
    edit.addressStored = edit.info.Address_ID != 0;
    edit.storedAddress = edit.info.Address;
    if (!edit.optionalFields.load(c, properties::RecordKind::Unit, unitId))
        return false;
    edit.info.UnitNumber = number;
    return properties::saveUnit(c, edit, QStringLiteral("NAMES")) == properties::UnitSaveStep::None;
}

// A month's rents calculated and accepted as the Rent Charges screen does it.
bool runMonth(data::Connection &c, const QDate &month, const RentRunDefaults &defaults)
{
    QVector<RentCalcRecord> lines;
    QString failedAt;
    // The lines calculated here are the ones accepted, with the same month and defaults. When the
    // calculation fails, accepting is skipped, and any outcome but Accepted makes the month a
    // failure.
    return calculateRents(c, month.year(), month.month(), ByTenantNumber, defaults, &lines, &failedAt)
        && acceptRents(c, month.year(), month.month(), lines, defaults, QStringLiteral("RUN"), &failedAt)
               == AcceptOutcome::Accepted;
}

// The boxes the screens would have shown for the failed writes of each workstation, each
// under the workstation's name.
QStringList boxesShown(const QList<std::pair<QString, const Workstation *>> &workstations)
{
    // Must exist before the first ErrorADO call, so that the boxes are caught as text and can be
    // returned. Call this function only after the workstations have finished, as it reads their
    // failure lists.
    ScriptedDialogs dialogs;
    for (const auto &[name, w] : workstations) {
        // Each failure is taken by value because ErrorADO wants a pointer to errors it may modify,
        // while the workstation is const here.
        for (Workstation::Failure failure : w->failures)
            ErrorADO(0, QString(), name, &failure.errors);
    }
    return dialogs.texts();
}

}

using namespace atonce;

// Each test builds its own database, so neither depends on the other or on their order. Both skip
// when no PostgreSQL backend is configured.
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
        // The functions below use this count without capturing it, which C++ allows only because
        // it is a const int with a constant initial value. The same value computed at run time
        // would no longer compile there.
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
        // Eighteen rounds over six tenancies visit each tenancy three times.
        const int rounds = 18;
        const QString at = db.connectionString();

        // The functions hold references to the list, so it is declared before the workstations and
        // outlives them. They read it with at(), which never detaches the shared list while other
        // threads are reading it.
        Workstation renames(at, rounds, [&let](data::Connection &c, int round) {
            const Let &t = let.at(round % tenancies);
            return heldWrite(c, [&] {
                // Six tenancies and three kinds of rename keep in step, so each tenancy always
                // gets the same kind: rounds 0, 6 and 12 all change the number of tenancy 0.
                // Tenancies 1 and 4 get last names, 2 and 5 unit numbers. Changing either count
                // alters this pairing.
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
        Workstation documents(at, rounds, [&let](data::Connection &c, int round) {
            return heldWrite(c, [&] {
                QVector<RentRecord> rents;
                for (const Let &t : let) {
                    // Round and tenant together make the number unique: each round writes one rent
                    // for each of the six tenancies.
                    const QString number = QStringLiteral("W-%1-%2").arg(round).arg(t.tenantId);
                    rents.append({0, t.tenantId, t.unitId, 0, number, QDate(2024, 3, 1), QDate(2024, 3, 1),
                                  Currency::fromRaw(atonce::dollars(100)), QString()});
                }
                // The rents and the charge share one heldWrite, and a failure in the rents returns
                // before the charge is tried.
                if (!insertRents(c, rents, QStringLiteral("W")))
                    return false;
                const Let &t = let.at(round % tenancies);
                ChargeRecord charge{0, t.tenantId, t.unitId, 0, QStringLiteral("C-%1").arg(round), QDate(2024, 3, 2),
                                    QDate(2024, 3, 2), Currency::fromRaw(atonce::dollars(10)), QString()};
                return insertCharge(c, charge, QStringLiteral("W"));
            });
        });
        Workstation payments(at, rounds, [&let](data::Connection &c, int round) {
            const Let &t = let.at(round % tenancies);
            return payAllOwed(c, t.tenantId, t.unitId, QStringLiteral("PAY-%1").arg(round));
        });
        Workstation moves(at, rounds, [&let](data::Connection &c, int round) {
            const Let &t = let.at(round % tenancies);
            // The direction flips after each full pass over the tenancies: rounds 0 to 5 move to
            // the spare unit, 6 to 11 move back, 12 to 17 move away again. Each update therefore
            // really changes the unit.
            const bool away = (round / tenancies) % 2 == 0;
            return heldWrite(c, [&] {
                return exec(c, QStringLiteral("UPDATE [TenantUnit] SET [Unit_ID] = ? WHERE [Tenant_ID] = ?;"),
                            {away ? t.spareUnitId : t.unitId, t.tenantId});
            });
        });
        // All four are started before the first wait; waiting inside this loop would run them one
        // after another and test nothing.
        for (Workstation *w : {&documents, &payments, &renames, &moves})
            w->start();
        for (Workstation *w : {&documents, &payments, &renames, &moves})
            QVERIFY(w->wait(50000));
        QCOMPARE(renames.failure(), QString());
        QCOMPARE(documents.failure(), QString());
        QCOMPARE(payments.failure(), QString());
        QCOMPARE(moves.failure(), QString());
        // Six rents in each of 18 rounds make 108. A lost or doubled block shows up here even if
        // no workstation reported a failure.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Rents];")).toInt(), rounds * tenancies);
        // Checked last, when no writer can still be changing a name. The message gives the full
        // count but only the first four differences, to stay readable.
        const QStringList wrong = wrongSortKeys(conn);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 copies wrong: ").arg(wrong.size())
                                             + wrong.mid(0, 4).join(QStringLiteral("; "))));
    }

    // Four workstations of one office at once, each through the program's own writers, for a
    // fixed number of rounds: one renames tenants' numbers and last names (the tenant screen),
    // a property's name and units' numbers (their screens); one takes payments; one adds
    // charges and runs a month's rents (calculate, then accept); one moves tenancies to other
    // units. Every write goes through, none of them shows a box, and every name a document
    // keeps equals the name as it now stands.
    void theProgramsWritersAtFourWorkstationsShowNoDeadlock()
    {
        if (!TestDatabase::backends().contains(QStringLiteral("postgresql")))
            QSKIP("needs a database server that several workstations write at once");
        TestDatabase db(QStringLiteral("postgresql"));
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &conn = db.connection();
        RentRunCompany co(conn);
        QVERIFY(co.fill());
        const int tenancies = 4;
        const int rounds = 60;
        QList<RentRunCompany::Tenancy> let;
        for (int i = 0; i < tenancies; ++i)
            let << co.tenancy(QStringLiteral("T%1").arg(i), RentRunCompany::raw("500.00"), QDate(2010, 1, 1), {},
                              QStringLiteral("Name %1").arg(i), QStringLiteral("Pat"));
        QList<int> spareUnits;
        // One spare unit for each round, so no two moves share a target. They are created after
        // the tenancies, in rising order, and the MAX([Unit_ID]) lookup below depends on that to
        // find the latest unit.
        for (int r = 0; r < rounds; ++r)
            spareUnits << dbtest::unit(conn, co.property, QStringLiteral("S-%1").arg(r));
        // Constant copies taken before the threads start; the workstations only read them and
        // never touch the company object.
        const RentRunDefaults defaults = co.defaults;
        const int propertyId = co.property;
        const QString at = db.connectionString();

        Workstation renames(at, rounds, [&](data::Connection &c, int round) {
            const RentRunCompany::Tenancy &t = let.at(round % tenancies);
            // The tenancy as the tenant screen finds it now: in the unit it moved to last.
            const int unitId = scalar(c, QStringLiteral("SELECT MAX([Unit_ID]) FROM [TenantUnit] WHERE [Tenant_ID] = ?;"),
                                      {t.tenantId}).toInt();
            // Four tenancies and four kinds of rename also keep in step: the first tenancy always
            // gets a new number (N0, N4, up to N56), the second a new last name. The third's
            // rounds rename the shared property, and the fourth's rename the unit it started in.
            switch (round % 4) {
            case 0:
                return renameTenant(c, t.tenantId, unitId, [round](tenants::TenantInfo &info) {
                    info.TenantNumber = QStringLiteral("N%1").arg(round);
                });
            case 1:
                return renameTenant(c, t.tenantId, unitId, [round](tenants::TenantInfo &info) {
                    info.LastName = QStringLiteral("Renamed %1").arg(round);
                });
            case 2:
                return renameProperty(c, propertyId, QStringLiteral("Court %1").arg(round));
            default:
                return renameUnit(c, t.unitId, QStringLiteral("U%1").arg(round));
            }
        }, Workstation::AfterFailure::GoOn);
        Workstation payments(at, rounds, [&](data::Connection &c, int round) {
            const RentRunCompany::Tenancy &t = let.at(round % tenancies);
            return payAllOwed(c, t.tenantId, t.unitId, QStringLiteral("PAY-%1").arg(round));
        }, Workstation::AfterFailure::GoOn);
        Workstation documents(at, rounds, [&](data::Connection &c, int round) {
            const RentRunCompany::Tenancy &t = let.at(round % tenancies);
            ChargeRecord charge{0, t.tenantId, t.unitId, 0, QStringLiteral("C-%1").arg(round), QDate(2023, 3, 2),
                                QDate(2023, 3, 2), Currency::fromRaw(dollars(10)), QString()};
            // The charge comes first, and the rent run is skipped if it fails. Round 0 runs
            // January 2015 and round 59 December 2019, so no month is run twice, and all of them
            // fall after the tenancies began in 2010.
            return insertCharge(c, charge, QStringLiteral("DOCS"))
                && runMonth(c, QDate(2015, 1, 1).addMonths(round), defaults);
        }, Workstation::AfterFailure::GoOn);
        // Each move a day later than the last, into a unit nobody holds.
        QHash<int, int> unitOf;
        // Filled before the threads start; from then on only the moves workstation uses it, so it
        // needs no lock.
        for (const RentRunCompany::Tenancy &t : let)
            unitOf.insert(t.tenantId, t.unitId);
        Workstation moves(at, rounds, [&](data::Connection &c, int round) {
            const int tenantId = let.at(round % tenancies).tenantId;
            tenants::moving::MoveRequest move;
            move.tenantId = tenantId;
            move.unitId = spareUnits.at(round);
            move.propertyId = propertyId;
            move.oldUnitId = unitOf.value(tenantId);
            move.oldPropertyId = propertyId;
            // Consecutive moves of one tenancy are four rounds apart: the first tenancy moves in
            // 10 days from today in round 0 and 14 days from today in round 4. All dates lie in
            // the future, well after the months being charged.
            move.moveIn = QDate::currentDate().addDays(10 + round);
            move.today = QDate::currentDate();
            move.login = QStringLiteral("MOVES");
            // The rent schedule is read for the unit being left, and must be in the request before
            // moveTenancy is called.
            if (!tenants::readRentSchedule(c, tenantId, move.oldUnitId, &move.read))
                return false;
            if (tenants::moving::moveTenancy(c, move) != tenants::moving::MoveResult::Moved)
                return false;
            // Updated only after a successful move, so the next move of this tenancy starts from
            // the unit it really holds. The first tenancy goes from its own unit to S-0, then from
            // S-0 to S-4.
            unitOf.insert(tenantId, move.unitId);
            return true;
        }, Workstation::AfterFailure::GoOn);

        for (Workstation *w : {&documents, &payments, &renames, &moves})
            w->start();
        for (Workstation *w : {&documents, &payments, &renames, &moves})
            QVERIFY(w->wait(60000));
        // Collected before the comparisons below, because QCOMPARE leaves the test at the first
        // mismatch. This way the message lists the boxes of all four workstations, each under its
        // name.
        const QStringList boxes = boxesShown({{QStringLiteral("renames"), &renames}, {QStringLiteral("payments"), &payments},
                                              {QStringLiteral("documents"), &documents}, {QStringLiteral("moves"), &moves}});
        QVERIFY2(boxes.isEmpty(), qPrintable(QStringLiteral("%1 boxes shown: ").arg(boxes.size())
                                             + boxes.join(QStringLiteral(" | "))));
        QCOMPARE(renames.failure(), QString());
        QCOMPARE(payments.failure(), QString());
        QCOMPARE(documents.failure(), QString());
        QCOMPARE(moves.failure(), QString());
        // Sixty months for four tenancies make 240 rents, one for each tenancy each month, however
        // the moves fell between the runs.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Rents];")).toInt(), rounds * tenancies);
        const QStringList wrong = wrongSortKeys(conn);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 copies wrong: ").arg(wrong.size())
                                             + wrong.mid(0, 4).join(QStringLiteral("; "))));
    }
};

// The moc file is included after the class because a Q_OBJECT class defined in a source file needs
// its generated code in the same unit.
TENMORA_TEST(TestWorkstationsAtOnce)
#include "tst_WorkstationsAtOnce.moc"
