/*
 * Runs the storing of rent schedules, payment plans, notices, first and last rents and status
 * changes against a test database, and judges it by what can be read back afterwards. A test
 * inserts a home and a tenancy, calls the store functions, then reads through the same functions
 * or with plain SQL where a row of another table matters. For status changes, accepted sets up
 * linked tenancy, unit, applicant and offer rows, stored reads the state before the change and
 * record makes the state to be written. The expected numbers therefore depend on the values
 * accepted writes, and changing those means changing the checks too.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/tenants/TenantTestSupport.h"

#include "program/tenants/TenancyStore.h"
#include "program/tenants/TenantStore.h"

#include "common/CurrentError.h"
#include "common/DateText.h"
#include "common/ProratedRent.h"
#include "platform/data/Connection.h"

#include <QTest>

using namespace tenants;
using namespace tenanttest;

namespace {

// Serves both ways: written as an end date it leaves a period open, and a date column that was
// never filled reads back equal to it.
const QDate None = DateText::emptyDate();

// The result of fromUnits is dereferenced without a check, so the argument must be an amount it
// can hold; the tests pass small whole numbers such as 500.
Currency units(qint64 u)
{
    return *Currency::fromUnits(u);
}

// A tenancy whose applicant accepted an offer of the unit, which is Occupied.
struct Accepted
{
    Home home;
    Tenancy t;
    // Stays 0 when accepted is called without an offer, and that 0 is then also what the
    // applicant's Offer_ID holds.
    int offerId = 0;
};

// Builds the starting point of the status change tests: tenancy Future, applicant Status 5, unit
// Status 1 and, unless withOffer is false, an offer with Status 1. The offersMade count is only
// stored on the applicant; no matching number of offer rows is created.
Accepted accepted(data::Connection &c, int offersMade, bool withOffer = true)
{
    Accepted a;
    a.home = home(c, QStringLiteral("P1"), QStringLiteral("101"));
    a.t = addTenancy(c, a.home.unitId, QStringLiteral("T0001"), QStringLiteral("Li"), QStringLiteral("Ann"), Future);
    // The offer has to be inserted before the applicant is updated, because the update below
    // writes the new offer's ID into the applicant.
    if (withOffer)
        a.offerId = dbtest::insertRow(c, QStringLiteral("Offer"),
                                      {{QStringLiteral("Applicant_ID"), a.t.applicantId},
                                       {QStringLiteral("Property_ID"), a.home.propertyId},
                                       {QStringLiteral("Unit_ID"), a.home.unitId}, {QStringLiteral("Status"), 1}});
    dbtest::exec(c, QStringLiteral("UPDATE [Applicant] SET [Status]=5,[OffersMade]=?,[Offer_ID]=? WHERE [ID]=?;"),
                 {offersMade, a.offerId, a.t.applicantId});
    dbtest::exec(c, QStringLiteral("UPDATE [Unit] SET [Status]=1 WHERE [ID]=?;"), {a.home.unitId});
    return a;
}

// The id is the only value bound, so the query must have exactly one placeholder and should pick a
// single value.
int number(data::Connection &c, const QString &sql, int id)
{
    return dbtest::scalar(c, sql, {id}).toInt();
}

// Callers pass a tenancy that accepted has just inserted, so the result of the read is not looked
// at.
TenantInfo stored(data::Connection &c, const Tenancy &t)
{
    TenantInfo info;
    readTenant(c, t.tenantId, t.unitId, &info);
    return info;
}

// Starts from the stored row so that only the status and its date differ from what the database
// holds. Nothing is written here; the result is what applyStatusChange is asked to store.
TenantInfo record(data::Connection &c, const Tenancy &t, int status)
{
    TenantInfo info = stored(c, t);
    info.Status = status;
    info.StatusChange = QDate::currentDate();
    return info;
}

}

// Qt Test calls the slot named like a test plus _data first and runs the test once for each row it
// adds, so the two names must stay in step. The databases are local to the tests, so no test
// relies on rows another one left.
class TestTenancyStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The schedule in its entered order, Null dates read as Null; rows written one at a time.
    void theRentSchedule_data() { TestDatabase::addBackendData(); }
    void theRentSchedule()
    {
        DBTEST_OPEN(db);
        const Home h = home(conn, QStringLiteral("P1"), QStringLiteral("101"));
        const Tenancy t = addTenancy(conn, h.unitId, QStringLiteral("T1"), QStringLiteral("Li"), QStringLiteral("Ann"));
        const Tenancy other = addTenancy(conn, h.unitId, QStringLiteral("T2"), QStringLiteral("Bo"), QStringLiteral("Bo"));
        // The ID is 0 before the insert; the check of rows[0].ID against first.ID below needs
        // insertRentRow to put the new ID into the row it is given.
        RentRow first{0, units(500), QDate(2026, 5, 15), QDate(2026, 5, 31)};
        RentRow blank;
        // Belongs to a second tenant of the same unit, so that a read filtered by unit alone would
        // return three rows instead of two.
        RentRow theirs{0, units(900), QDate(2026, 1, 1), None};
        QVERIFY(insertRentRow(conn, t.tenantId, h.unitId, &first));
        QVERIFY(insertRentRow(conn, t.tenantId, h.unitId, &blank));
        QVERIFY(insertRentRow(conn, other.tenantId, h.unitId, &theirs));
        QVector<RentRow> rows;
        QVERIFY(readRentSchedule(conn, t.tenantId, h.unitId, &rows));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].ID, first.ID);
        QCOMPARE(rows[0].Rent, units(500));
        QCOMPARE(rows[0].EndDate, QDate(2026, 5, 31));
        QVERIFY(!rows[1].StartDate.isValid());
        QVERIFY(!rows[1].EndDate.isValid());
        // Four decimal places show that the amount survives the round trip without being rounded
        // to cents.
        rows[1].Rent = *Currency::fromPlainString(QStringLiteral("1234.5678"));
        rows[1].StartDate = QDate(2026, 6, 1);
        rows[1].EndDate = None;
        QVERIFY(updateRentRow(conn, rows[1]));
        QVERIFY(deleteRentRow(conn, rows[0].ID));
        // The vector still holds two rows from the earlier read; a size of 1 afterwards also shows
        // that reading replaces the contents instead of appending.
        QVERIFY(readRentSchedule(conn, t.tenantId, h.unitId, &rows));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].Rent, *Currency::fromPlainString(QStringLiteral("1234.5678")));
        QCOMPARE(rows[0].EndDate, None);
        // An update of a row that is gone fails rather than writing nothing.
        RentRow gone = first;
        // The copy carries the ID of the row deleted above, which is how the update comes to
        // address a missing row.
        QVERIFY(!updateRentRow(conn, gone));
    }

    // Every write of a schedule checks it against what its writer read: a schedule changed
    // meanwhile at another workstation is given back as stored and nothing is written; an open
    // period ends the day before a later one by what is stored.
    void aScheduleWriteChecksWhatWasRead_data() { TestDatabase::addBackendData(); }
    void aScheduleWriteChecksWhatWasRead()
    {
        DBTEST_OPEN(db);
        const Home h = home(conn, QStringLiteral("P1"), QStringLiteral("101"));
        const Tenancy t = addTenancy(conn, h.unitId, QStringLiteral("T7"), QStringLiteral("Li"), QStringLiteral("Ann"));
        RentRow open{0, units(800), QDate(2020, 1, 1), None};
        QVERIFY(insertRentRow(conn, t.tenantId, h.unitId, &open));
        // Both connections must read before either writes. That makes this copy outdated once the
        // other connection has stored its change.
        QVector<RentRow> readByA;
        QVERIFY(readRentSchedule(conn, t.tenantId, h.unitId, &readByA));

        data::Connection other;
        QVERIFY(db.openAnother(other));
        QVector<RentRow> readByB;
        QVERIFY(readRentSchedule(other, t.tenantId, h.unitId, &readByB));
        QVector<RentRow> stored;
        // Adds a period without touching the open one before it, so the closing of that earlier
        // period has to come from writeSchedule.
        const auto raise = [](QVector<RentRow> *rows) {
            rows->append({0, units(900), QDate(2027, 1, 1), QDate()});
            return true;
        };
        // What B read is still what is stored, so the callback is applied and written. The
        // schedule handed back has both rows, including the end date that the callback did not
        // set.
        QCOMPARE(writeSchedule(other, t.tenantId, h.unitId, readByB, raise, &stored), ScheduleWrite::Written);
        QCOMPARE(stored.size(), 2);
        // The new period starts on 1 January 2027, so the open one from 2020 now ends one day
        // earlier, on 31 December 2026.
        QCOMPARE(stored[0].EndDate, QDate(2026, 12, 31));

        // Records whether the callback ran at all. On a conflict it must not, because its change
        // was meant for the schedule that was read and not for the one now stored.
        bool changed = false;
        const auto typeOver = [&changed](QVector<RentRow> *rows) {
            changed = true;
            (*rows)[0].Rent = units(850);
            return true;
        };
        QVector<RentRow> shown;
        // readByA has one open row while two rows are stored by now, so the result is Changed and
        // shown receives the stored schedule, equal to what B got back.
        QCOMPARE(writeSchedule(conn, t.tenantId, h.unitId, readByA, typeOver, &shown), ScheduleWrite::Changed);
        QVERIFY(!changed);
        QVERIFY(sameSchedule(shown, stored));
        QVector<RentRow> now;
        QVERIFY(readRentSchedule(conn, t.tenantId, h.unitId, &now));
        QVERIFY(sameSchedule(now, stored));

        // Read again, the same change is written over what is stored now.
        QCOMPARE(writeSchedule(conn, t.tenantId, h.unitId, now, typeOver, &shown), ScheduleWrite::Written);
        // Only the rent typed over, 800 to 850, differs from B's schedule: the first period keeps
        // its end and the second stays open.
        QCOMPARE(shown[0].Rent, units(850));
        QCOMPARE(shown[0].EndDate, QDate(2026, 12, 31));
        QVERIFY(isNoDate(shown[1].EndDate));

        // A schedule of no tenancy is not written.
        QCOMPARE(writeSchedule(conn, t.tenantId, h.unitId + 100, {}, raise, &shown), ScheduleWrite::Failed);
        QVERIFY(readRentSchedule(conn, t.tenantId, h.unitId + 100, &now));
        QVERIFY(now.isEmpty());
        // The failure above was expected, so its error is cleared and does not outlast this test.
        CurrentError::clear();
    }

    void thePaymentPlan_data() { TestDatabase::addBackendData(); }
    void thePaymentPlan()
    {
        DBTEST_OPEN(db);
        const Home h = home(conn, QStringLiteral("P1"), QStringLiteral("101"));
        const Tenancy t = addTenancy(conn, h.unitId, QStringLiteral("T1"), QStringLiteral("Li"), QStringLiteral("Ann"));
        PaymentRow row;
        // A row with default values can be stored as it is; it reads back with payment type 0 and
        // no start date.
        QVERIFY(insertPaymentRow(conn, t.tenantId, h.unitId, &row));
        QVector<PaymentRow> plan;
        QVERIFY(readPaymentPlan(conn, t.tenantId, h.unitId, &plan));
        QCOMPARE(plan.size(), 1);
        QCOMPARE(plan[0].PaymentType_ID, 0);
        QCOMPARE(plan[0].StartDate, None);
        // Type 6 is among the automatic types 5 and 6 given here, and with it the amount, pay day
        // and start date set below are kept on writing.
        plan[0] = withPaymentType(plan[0], 6, AutomaticTypes{5, 6});
        plan[0].Amount = units(725);
        plan[0].DueDay = 1;
        plan[0].PayDay = 3;
        plan[0].StartDate = QDate(2026, 1, 1);
        QVERIFY(updatePaymentRow(conn, plan[0]));
        QVERIFY(readPaymentPlan(conn, t.tenantId, h.unitId, &plan));
        QCOMPARE(plan[0].Amount, units(725));
        QCOMPARE(plan[0].PayDay, 3);
        QCOMPARE(plan[0].StartDate, QDate(2026, 1, 1));
        // Another type takes the amount, pay day and period away in the database at once.
        QVERIFY(updatePaymentRow(conn, withPaymentType(plan[0], 9, AutomaticTypes{5, 6})));
        // Type 9 is neither 5 nor 6, so withPaymentType hands over a row without them: the amount
        // 725, pay day 3 and the start date must be gone from the stored row, not just from the
        // one in memory.
        QVERIFY(readPaymentPlan(conn, t.tenantId, h.unitId, &plan));
        QCOMPARE(plan[0].Amount, Currency());
        QCOMPARE(plan[0].PayDay, 0);
        QCOMPARE(plan[0].StartDate, None);
        QVERIFY(deletePaymentRow(conn, plan[0].ID));
        QVERIFY(readPaymentPlan(conn, t.tenantId, h.unitId, &plan));
        QVERIFY(plan.isEmpty());
    }

    // A notice is stored with its unit; older notices without a unit still show.
    void notices_data() { TestDatabase::addBackendData(); }
    void notices()
    {
        DBTEST_OPEN(db);
        const Home h = home(conn, QStringLiteral("P1"), QStringLiteral("101"));
        const int otherUnit = addUnit(conn, h.propertyId, QStringLiteral("102"));
        const Tenancy t = addTenancy(conn, h.unitId, QStringLiteral("T1"), QStringLiteral("Li"), QStringLiteral("Ann"));
        // Has no Unit_ID and must still be listed for the tenancy, as list[0] below.
        dbtest::insertRow(conn, QStringLiteral("Notice"), {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("NoticeType_ID"), 1},
                                                           {QStringLiteral("Printed"), 1}});
        // Names another unit of the same tenant and must be left out: three notices are stored in
        // all, but the list has two.
        dbtest::insertRow(conn, QStringLiteral("Notice"), {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), otherUnit},
                                                           {QStringLiteral("NoticeType_ID"), 1}});
        NoticeInfo n = newNotice(t.tenantId, h.unitId, QDate(2026, 5, 1));
        n.NoticeType_ID = 2;
        // Longer than the column takes; the text read back must have exactly widths::NoticeComment
        // characters, so storing shortens it instead of failing.
        n.Comment = QString(260, QLatin1Char('c'));
        QVERIFY(storeNotice(conn, &n));
        QVERIFY(n.ID > 0);
        QVector<NoticeInfo> list;
        QVERIFY(readNotices(conn, t.tenantId, h.unitId, &list));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].Printed, 1);
        QCOMPARE(list[0].DateGiven, None);
        QCOMPARE(list[1].ID, n.ID);
        QCOMPARE(list[1].Unit_ID, h.unitId);
        QCOMPARE(list[1].Comment.size(), widths::NoticeComment);
        QCOMPARE(list[1].DateInEffect, None);
        list[1].DateInEffect = QDate(2026, 6, 1);
        // The notice now has an ID, so storing it changes the existing row: the ID stays the same
        // and the list still has two entries.
        QVERIFY(storeNotice(conn, &list[1]));
        QCOMPARE(list[1].ID, n.ID);
        QVERIFY(readNotices(conn, t.tenantId, h.unitId, &list));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[1].DateInEffect, QDate(2026, 6, 1));
    }

    // What each confirmed change writes at once, in one transaction.
    void statusChanges_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("offersMade");
        QTest::addColumn<int>("tenancyStatus");
        QTest::addColumn<int>("unitStatus");
        QTest::addColumn<int>("applicantStatus");
        QTest::addColumn<int>("offerStatus");
        for (const QString &backend : TestDatabase::backends()) {
            // Holds the Latin-1 bytes for as long as the addRow calls below use the pointer from
            // constData.
            const QByteArray b = backend.toLatin1();
            // Moving to Past frees the unit, Status 1 to 0, but leaves the applicant at 5 and the
            // offer at 1.
            QTest::addRow("%s past", b.constData()) << backend << int(StatusAction::ToPast) << int(Past) << 1 << int(Past) << 0 << 5 << 1;
            // Asks for Notice but expects Future: with ToNotice, applyStatusChange succeeds and
            // the database stays as accepted left it.
            QTest::addRow("%s notice writes nothing", b.constData())
                << backend << int(StatusAction::ToNotice) << int(Notice) << 1 << int(Future) << 1 << 5 << 1;
            QTest::addRow("%s future", b.constData()) << backend << int(StatusAction::ToFuture) << int(Future) << 1 << int(Future) << 1 << 5 << 1;
            // Cancelling frees the unit and sets the offer from 1 to 2. Where the applicant goes
            // depends on its OffersMade: with 1 it returns to 0, with 3 as in the next row it goes
            // to 3.
            QTest::addRow("%s cancelled after one offer", b.constData())
                << backend << int(StatusAction::ToCancelled) << int(Cancelled) << 1 << int(Cancelled) << 0 << 0 << 2;
            QTest::addRow("%s cancelled after three offers", b.constData())
                << backend << int(StatusAction::ToCancelled) << int(Cancelled) << 3 << int(Cancelled) << 0 << 3 << 2;
        }
    }
    void statusChanges()
    {
        QFETCH(QString, backend);
        QFETCH(int, action);
        QFETCH(int, status);
        QFETCH(int, offersMade);
        QFETCH(int, tenancyStatus);
        QFETCH(int, unitStatus);
        QFETCH(int, applicantStatus);
        QFETCH(int, offerStatus);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &conn = db.connection();
        const Accepted a = accepted(conn, offersMade);
        TenantInfo info = record(conn, a.t, status);
        // A field that has nothing to do with the status, used to show that the rest of the record
        // is written along with it.
        info.MOReason = 4;
        TransitionResult result;
        // Takes the tenancy as stored and the tenancy as wanted, together with the schedule read
        // just before the call. On failure the connection's error text is printed, since the false
        // result alone would not tell which write was refused.
        QVERIFY2(applyStatusChange(conn, stored(conn, a.t), info, StatusAction(action), scheduleOf(conn, a.t.tenantId, a.home.unitId), QStringLiteral("tester"), ProratedTable(),
                                   QDate::currentDate(), &result),
                 qPrintable(dbtest::errorText(conn)));
        QCOMPARE(number(conn, QStringLiteral("SELECT [Status] FROM [TenantUnit] WHERE [Tenant_ID]=?"), a.t.tenantId), tenancyStatus);
        QCOMPARE(number(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?"), a.home.unitId), unitStatus);
        QCOMPARE(number(conn, QStringLiteral("SELECT [Status] FROM [Applicant] WHERE [ID]=?"), a.t.applicantId), applicantStatus);
        QCOMPARE(number(conn, QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID]=?"), a.offerId), offerStatus);
        // A cancelled applicant must also let go of its offer, so the link that accepted wrote is
        // back to 0.
        if (action == int(StatusAction::ToCancelled))
            QCOMPARE(number(conn, QStringLiteral("SELECT [Offer_ID] FROM [Applicant] WHERE [ID]=?"), a.t.applicantId), 0);
        // Checked only where the requested status was stored. In the notice row Future is not
        // equal to Notice, so no record was written and there is no 4 to find.
        if (tenancyStatus == status)
            QCOMPARE(number(conn, QStringLiteral("SELECT [MOReason] FROM [TenantUnit] WHERE [Tenant_ID]=?"), a.t.tenantId), 4);
    }

    // An applicant that names no accepted offer is returned; its other offers stay as they are.
    void cancellationWithoutAnOffer_data() { TestDatabase::addBackendData(); }
    void cancellationWithoutAnOffer()
    {
        DBTEST_OPEN(db);
        // Without an offer the applicant's Offer_ID is 0. The count of 2 leads to applicant status
        // 0 below, the same as a count of 1 does.
        const Accepted a = accepted(conn, 2, false);
        // An offer of the same unit to the same applicant, still at Status 0. A cancellation that
        // looked for offers by applicant or unit, and not by the applicant's Offer_ID, would
        // change it.
        const int open = dbtest::insertRow(conn, QStringLiteral("Offer"),
                                           {{QStringLiteral("Applicant_ID"), a.t.applicantId},
                                            {QStringLiteral("Property_ID"), a.home.propertyId},
                                            {QStringLiteral("Unit_ID"), a.home.unitId}, {QStringLiteral("Status"), 0}});
        TransitionResult result;
        QVERIFY(applyStatusChange(conn, stored(conn, a.t), record(conn, a.t, Cancelled), StatusAction::ToCancelled, scheduleOf(conn, a.t.tenantId, a.home.unitId), QStringLiteral("tester"),
                                  ProratedTable(), QDate::currentDate(), &result));
        QCOMPARE(number(conn, QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID]=?"), open), 0);
        QCOMPARE(number(conn, QStringLiteral("SELECT [Status] FROM [Applicant] WHERE [ID]=?"), a.t.applicantId), 0);
        QCOMPARE(number(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?"), a.home.unitId), 0);
    }

    // A refused unit write takes the tenancy, applicant and offer writes back with it.
    void aRefusedWriteLeavesEverythingAsItWas()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        data::Connection &conn = db.connection();
        const Accepted a = accepted(conn, 1);
        // Must come after accepted, which updates the unit itself and would be refused as well.
        QVERIFY(refuseUnitWrites(db));
        TransitionResult result;
        QVERIFY(!applyStatusChange(conn, stored(conn, a.t), record(conn, a.t, Cancelled), StatusAction::ToCancelled, scheduleOf(conn, a.t.tenantId, a.home.unitId), QStringLiteral("tester"),
                                   ProratedTable(), QDate::currentDate(), &result));
        // Drops the errors of the expected refusal before the same connection is used for the
        // checks.
        conn.errors().clear();
        // The expected values from here on are exactly those accepted wrote: Future, 1, 5, the
        // offer's ID and 1. A single one that differs would mean part of the change was kept.
        QCOMPARE(number(conn, QStringLiteral("SELECT [Status] FROM [TenantUnit] WHERE [Tenant_ID]=?"), a.t.tenantId), int(Future));
        QCOMPARE(number(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?"), a.home.unitId), 1);
        QCOMPARE(number(conn, QStringLiteral("SELECT [Status] FROM [Applicant] WHERE [ID]=?"), a.t.applicantId), 5);
        QCOMPARE(number(conn, QStringLiteral("SELECT [Offer_ID] FROM [Applicant] WHERE [ID]=?"), a.t.applicantId), a.offerId);
        QCOMPARE(number(conn, QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID]=?"), a.offerId), 1);
    }

    // Becoming current starts the schedule today and stores the first month's rent.
    void becomingCurrent_data() { TestDatabase::addBackendData(); }
    void becomingCurrent()
    {
        DBTEST_OPEN(db);
        const Accepted a = accepted(conn, 1);
        ProratedTable table;
        const QDate today = QDate::currentDate();
        // The factor is set for today's day in a month of this length, so the first rent is 800
        // times 0.5, which is 400, on whatever day the test runs.
        table.setFactor(today.day(), true, today.daysInMonth(), 0.5);
        TenantInfo info = record(conn, a.t, Current);
        info.Rent = units(800);
        TransitionResult result;
        QVERIFY2(applyStatusChange(conn, info, info, StatusAction::ToCurrent, scheduleOf(conn, a.t.tenantId, a.home.unitId), QStringLiteral("tester"), table, today, &result),
                 qPrintable(dbtest::errorText(conn)));
        QVector<RentRow> rows;
        QVERIFY(readRentSchedule(conn, a.t.tenantId, a.home.unitId, &rows));
        // The row count depends on the day the test runs: one period on the first of a month, two
        // on any other day. In both cases the first one starts today.
        QCOMPARE(rows.size(), today.day() == 1 ? 1 : 2);
        QCOMPARE(rows[0].StartDate, today);
        QCOMPARE(result.schedule.size(), rows.size());
        QCOMPARE(*result.firstRent, units(400));
        // Compares the stored whole number with raw(), so the column is checked without going
        // through the store's own reading.
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [FirstRent] FROM [TenantUnit] WHERE [Tenant_ID]=?"), {a.t.tenantId})
                     .toLongLong(),
                 units(400).raw());
        // The tenancy row keeps its status until the screen is saved; the unit stays as the
        // acceptance let it.
        QCOMPARE(number(conn, QStringLiteral("SELECT [Status] FROM [TenantUnit] WHERE [Tenant_ID]=?"), a.t.tenantId), int(Future));
        QCOMPARE(number(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?"), a.home.unitId), 1);
    }

    // Becoming current again (a notice withdrawn, a move back) goes on at the amount in force
    // the day before, or the latest one: the older 500.00 never comes back and no second open
    // period is made.
    void becomingCurrentAgainContinuesTheLatestAmount_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("ended");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s, a notice withdrawn", qPrintable(b)) << b << false;
            QTest::addRow("%s, moving back after the schedule ended", qPrintable(b)) << b << true;
        }
    }
    void becomingCurrentAgainContinuesTheLatestAmount()
    {
        QFETCH(bool, ended);
        DBTEST_OPEN(db);
        const Accepted a = accepted(conn, 1);
        // A fixed day instead of the current date keeps it after the ended period, which closes on
        // 31 January 2026, whenever the test runs.
        const QDate today(2026, 4, 10);
        // Inserts straight into UnitRent, so the periods stand exactly as given and no schedule
        // check adjusts them; the rent goes in as its raw number.
        auto period = [&](qint64 rent, const QDate &start, const QDate &end) {
            return dbtest::insertRow(conn, QStringLiteral("UnitRent"),
                                     {{QStringLiteral("Unit_ID"), a.home.unitId}, {QStringLiteral("Tenant_ID"), a.t.tenantId},
                                      {QStringLiteral("Rent"), units(rent).raw()},
                                      {QStringLiteral("StartDate"), start},
                                      {QStringLiteral("EndDate"), end}});
        };
        period(500, QDate(2023, 1, 1), QDate(2023, 12, 31));
        // Either still open on 10 April 2026, as when a notice is withdrawn, or closed on 31
        // January, which leaves a gap before the move back.
        period(650, QDate(2024, 1, 1), ended ? QDate(2026, 1, 31) : None);
        TenantInfo info = record(conn, a.t, Current);
        // The tenancy's own rent is the old 500 while the latest period has 650, so the checks
        // below tell which of the two was carried on.
        info.Rent = units(500);
        TransitionResult result;
        QVERIFY2(applyStatusChange(conn, info, info, StatusAction::ToCurrent, scheduleOf(conn, a.t.tenantId, a.home.unitId), QStringLiteral("tester"), ProratedTable(), today,
                                   &result),
                 qPrintable(dbtest::errorText(conn)));
        QVector<RentRow> rows;
        QVERIFY(readRentSchedule(conn, a.t.tenantId, a.home.unitId, &rows));
        // The open period simply runs on, leaving two rows. After an ended schedule a third is
        // added: 650 from 10 April 2026 with no end.
        QCOMPARE(rows.size(), ended ? 3 : 2);
        QCOMPARE(rows[0].Rent, units(500));
        QCOMPARE(rows[0].StartDate, QDate(2023, 1, 1));
        QCOMPARE(rows[0].EndDate, QDate(2023, 12, 31));
        if (ended) {
            QCOMPARE(rows[2].Rent, units(650));
            QCOMPARE(rows[2].StartDate, today);
            QCOMPARE(rows[2].EndDate, None);
        }
        tenancyrent::Facts facts;
        QVERIFY(tenancyrent::readFacts(conn, a.t.tenantId, a.home.unitId, &facts));
        // Asks the rent calculation itself for the day of the change, the first of the next month
        // and a day in the next year. All must give 650, however many rows the schedule has.
        for (const QDate &day : {today, QDate(2026, 5, 1), QDate(2027, 1, 1)})
            QCOMPARE(tenancyrent::rentOnDay(facts, day, today, ProratedTable()).rent, units(650));
    }

    void firstAndLastRentStored_data() { TestDatabase::addBackendData(); }
    void firstAndLastRentStored()
    {
        DBTEST_OPEN(db);
        const Home h = home(conn, QStringLiteral("P1"), QStringLiteral("101"));
        const Tenancy t = addTenancy(conn, h.unitId, QStringLiteral("T1"), QStringLiteral("Li"), QStringLiteral("Ann"));
        // Has four decimal places, so a last rent rounded to cents on its way to the database
        // would not compare equal.
        const Currency last = *Currency::fromPlainString(QStringLiteral("567.7419"));
        QVERIFY(storeFirstRent(conn, t.tenantId, h.unitId, units(1234)));
        QVERIFY(storeLastRent(conn, t.tenantId, h.unitId, last));
        TenantInfo info;
        QCOMPARE(readTenant(conn, t.tenantId, h.unitId, &info), TenantRead::Found);
        QCOMPARE(info.FirstRent, units(1234));
        QCOMPARE(info.LastRent, last);
        // No tenancy row exists for this unit, and storing must report that as a failure instead
        // of updating nothing.
        QVERIFY(!storeFirstRent(conn, t.tenantId, h.unitId + 100, units(1)));
        conn.errors().clear();
        Currency p, m;
        // Starts as true so that the check below passes only if readUnitScales sets it to false
        // itself. An unknown unit is not an error there: the call succeeds and just reports that
        // nothing was found.
        bool found = true;
        QVERIFY(readUnitScales(conn, h.unitId + 100, &p, &m, &found));
        QVERIFY(!found);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so the include of its .moc below has to stay;
// without it the meta-object code for the slots would be missing.
TENMORA_TEST(TestTenancyStore)
#include "tst_TenancyStore.moc"
