/*
 * Checks how an accepted offer turns an applicant into a tenant, from the rent schedule alone up
 * to the confirmed acceptance. Most tests that store anything run once per database backend on a
 * fresh TestDatabase, build a household, call acceptOffer and then read the tables back.
 * ScriptedDialogs has to exist before the call under test, since it records each message and
 * supplies the scripted answers. The common thread is all or nothing: a refusal or failure leaves
 * offers, units, applicant and tenancies as they were, while a ledger refusal after the commit
 * leaves the tenant in place.
 */
#include "program/applicants/OfferAcceptance.h"
#include "program/applicants/OfferRecords.h"
#include "program/rules/modAccpac.h"
#include "tests/acctlink/AcctLinkFixture.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/offers/OfferTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace applicants;
using namespace offertest;

namespace {

// Fixed, so that move-ins fall before, on or after it whatever day the tests run. The tenancy
// status expected of an acceptance depends on this comparison.
const QDate Today(2026, 4, 10);

// Dereferences the parse result unchecked, so pass only literals that are valid amounts.
Currency money(const char *text) { return *Currency::parse(QLatin1String(text)); }

// An applicant holding an open offer on unit 101 (accepted by the tests), another open offer
// on 102, an expired one on 103 and a unit 104 declined long ago.
struct Household
{
    // Kept so that a test can add further offers on the same property, as the rival applicant's
    // offer does.
    Site site;
    int applicantId = 0;
    int accepted = 0;
    int other = 0;
    int expired = 0;
    int unit101 = 0;
    int unit102 = 0;
    int unit103 = 0;
    // Has no offer ID beside it: its declined offer is not read back, only the unit's status is.
    int unit104 = 0;
};

// The move-in goes to the applicant and to all four offers. Only day 16 gets a prorating factor
// here, so a test that moves in on another day, except the 1st, must set that day's factor itself
// or the acceptance is refused.
Household household(data::Connection &c, const QDate &moveIn, const QVariantMap &applicant = {})
{
    Household h;
    h.site = site(c);
    // Status 4 goes with an open offer. Acceptance must move 101 to 1 and 102 back to 0, so both
    // start from a value that is neither result.
    h.unit101 = addUnit(c, h.site, QStringLiteral("101"), 4);
    h.unit102 = addUnit(c, h.site, QStringLiteral("102"), 4);
    // Status 2 on 103 and 104 has to survive the acceptance, because their offers are no longer
    // open.
    h.unit103 = addUnit(c, h.site, QStringLiteral("103"), 2);
    h.unit104 = addUnit(c, h.site, QStringLiteral("104"), 2);
    h.applicantId = addApplicant(c, QStringLiteral("A1"), QStringLiteral("Lee"), moveIn, applicant);
    // Raw amounts carry four decimals: 10000000 is 1000.00, the rent later expected on the
    // tenancy. The other offers keep the default 8000000, or 800.00, so a rent taken from the
    // wrong offer shows.
    h.accepted = addOffer(c, h.applicantId, h.site, h.unit101, 0, moveIn, 10000000);
    h.other = addOffer(c, h.applicantId, h.site, h.unit102, 0, moveIn);
    h.expired = addOffer(c, h.applicantId, h.site, h.unit103, 3, moveIn);
    // Already declined (2), the same status the other open offer receives during the acceptance.
    // Code that released units by looking for declined offers afterwards would free 104 as well;
    // the check on unit 104 catches that.
    addOffer(c, h.applicantId, h.site, h.unit104, 2, moveIn);
    // Half the monthly rent for a move-in on the 16th, in months of 28 to 31 days alike.
    setMoveInFactor(c, 16, 0.5);
    return h;
}

// A null QVariant converts to 0, so a comparison with 0 cannot tell NULL from a stored zero.
int intOf(data::Connection &c, const QString &sql, const QVariantList &parameters)
{
    return value(c, sql, parameters).toInt();
}

// Nothing the acceptance writes is left behind.
void verifyNothingWritten(data::Connection &c, const Household &h)
{
    // Expects empty tables, not unchanged ones. A test that puts in a tenant or tenancy of its own
    // cannot call this and has to compare counts instead.
    QCOMPARE(count(c, QStringLiteral("Tenant")), 0);
    QCOMPARE(count(c, QStringLiteral("TenantUnit")), 0);
    QCOMPARE(count(c, QStringLiteral("UnitRent")), 0);
    // Both offers must still be open, the one being accepted and the one that would have been
    // declined along with it.
    QCOMPARE(intOf(c, QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {h.accepted}), 0);
    QCOMPARE(intOf(c, QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {h.other}), 0);
    QCOMPARE(intOf(c, QStringLiteral("SELECT [Status] FROM [Applicant] WHERE [ID] = ?;"), {h.applicantId}), 0);
    QCOMPARE(intOf(c, QStringLiteral("SELECT [Offer_ID] FROM [Applicant] WHERE [ID] = ?;"), {h.applicantId}), 0);
    // Still 4, so neither unit was let or released on the way to the refusal.
    QCOMPARE(intOf(c, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {h.unit101}), 4);
    QCOMPARE(intOf(c, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {h.unit102}), 4);
}

}

// QTest runs each slot once for every row of the slot with the same name plus _data, so no row may
// rely on what an earlier one stored.
class TestAcceptance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Expected rows are written as text, so one comparison covers amounts, dates, order and number
    // of rows.
    void schedule_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QStringList>("rows");   // "rent start end", and the monthly rent a first month records
        // A start on the 1st pays the whole month, so there is a single open-ended row, shown by
        // "-", and no monthly rent recorded beside it.
        QTest::newRow("first of the month: one row")
            << QDate(2026, 3, 1) << "1000" << QStringList{"1000.00 2026-03-01 -"};
        // 1000 x 0.5 = 500 for 16 to 30 April, with the full 1000 noted on that row, then 1000
        // from 1 May without an end.
        QTest::newRow("16 April at half")
            << QDate(2026, 4, 16) << "1000" << QStringList{"500.00 2026-04-16 2026-04-30 1000.00", "1000.00 2026-05-01 -"};
        // 1625 x 0.5 = 812.50, which becomes 813. Rounding to even would give 812, so this amount
        // tells the two rules apart.
        QTest::newRow("a half unit rounds away from zero")
            << QDate(2026, 4, 16) << "1625" << QStringList{"813.00 2026-04-16 2026-04-30 1625.00", "1625.00 2026-05-01 -"};
        // The full rent must start in the next year, not in month 13 or in January of the same
        // year.
        QTest::newRow("20 December runs into January")
            << QDate(2026, 12, 20) << "1000" << QStringList{"500.00 2026-12-20 2026-12-31 1000.00", "1000.00 2027-01-01 -"};
        // The start is also the last day of its month, so the prorated row begins and ends on 31
        // January and the full rent follows on 1 February.
        QTest::newRow("31 January ends the same day")
            << QDate(2026, 1, 31) << "900" << QStringList{"450.00 2026-01-31 2026-01-31 900.00", "900.00 2026-02-01 -"};
    }
    void schedule()
    {
        QFETCH(QDate, start);
        QFETCH(QString, rent);
        QFETCH(QStringList, rows);
        ProratedTable table;
        // Covers the start days used above in each month length, so no row depends on which length
        // column the schedule reads.
        for (int day : {16, 20, 31})
            for (int length = 28; length <= 31; ++length)
                table.setFactor(day, true, length, 0.5);
        const auto schedule = rentSchedule(table, start, *Currency::parse(rent));
        QVERIFY(schedule);
        QStringList got;
        // The monthly rent is appended only where the row carries one. An expected text without a
        // fourth part therefore also checks that proratedFrom is unset.
        for (const ScheduleRow &r : *schedule)
            got << (QStringLiteral("%1 %2 %3").arg(r.rent.toString(2, QLocale::c(), false), r.start.toString(Qt::ISODate),
                                                   r.end.isValid() ? r.end.toString(Qt::ISODate) : QStringLiteral("-"))
                    + (r.proratedFrom ? QLatin1Char(' ') + r.proratedFrom->toString(2, QLocale::c(), false) : QString()));
        QCOMPARE(got, rows);
    }

    // The table stays empty throughout. A start on 16 April needs a factor and gets no schedule; 1
    // April needs none and still gets one. A null date and the empty date 1899-12-31 yield no
    // schedule either.
    void scheduleRefusedWithoutFactorOrDate()
    {
        ProratedTable table;
        QVERIFY(!rentSchedule(table, QDate(2026, 4, 16), money("1000")));
        QVERIFY(!rentSchedule(table, QDate(1899, 12, 31), money("1000")));
        QVERIFY(!rentSchedule(table, QDate(), money("1000")));
        QVERIFY(rentSchedule(table, QDate(2026, 4, 1), money("1000")));
    }

    void acceptanceWritesEverything_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QDate>("moveIn");
        QTest::addColumn<int>("tenancyStatus");
        QTest::addColumn<int>("scheduleRows");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // 10 April is Today, so the tenancy is current (0). It is mid-month, so the schedule
            // has a prorated row and a full one.
            QTest::addRow("%s moving in today", b.constData()) << backend << Today << 0 << 2;
            // Earlier than Today is current as well, and a start on the 1st needs only one
            // schedule row.
            QTest::addRow("%s moved in earlier", b.constData()) << backend << QDate(2026, 4, 1) << 0 << 1;
            // Later than Today makes a future tenancy (3). The unit is still marked let at once,
            // as the shared checks below show.
            QTest::addRow("%s moving in later", b.constData()) << backend << QDate(2026, 5, 16) << 3 << 2;
        }
    }
    void acceptanceWritesEverything()
    {
        QFETCH(QString, backend);
        QFETCH(QDate, moveIn);
        QFETCH(int, tenancyStatus);
        QFETCH(int, scheduleRows);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        // Needed by the row that moves in on the 10th; household() sets the factor for the 16th
        // only.
        setMoveInFactor(c, 10, 0.75);
        // Values the new tenant must take over from the applicant. The account number has leading
        // zeros, which would be lost if it passed through a number.
        const Household h = household(c, moveIn, {{QStringLiteral("ClientType_ID"), 7}, {QStringLiteral("Bank_ID"), 3},
                                                  {QStringLiteral("BkAccount"), QStringLiteral("00123")}});
        ScriptedDialogs dialogs;
        AcceptanceContext context = acceptance(c, Today);
        // Goes straight to acceptOffer, which does not ask for confirmation; a successful
        // acceptance shows no dialog at all.
        const AcceptOutcome outcome = acceptOffer(context, h.accepted, QStringLiteral("T0042"), QStringLiteral("test"));
        QCOMPARE(outcome.status, AcceptStatus::Accepted);
        QCOMPARE(dialogs.count(), 0);
        QVERIFY(outcome.tenantId > 0);
        QCOMPARE(outcome.current, tenancyStatus == 0);

        auto offer = [&](int id) { return intOf(c, QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {id}); };
        auto unit = [&](int id) { return intOf(c, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {id}); };
        QCOMPARE(offer(h.accepted), 1);
        // The applicant's other open offer is declined with the acceptance, and its unit 102 goes
        // back to 0. The expired offer keeps its 3.
        QCOMPARE(offer(h.other), 2);
        QCOMPARE(offer(h.expired), 3);
        QCOMPARE(unit(h.unit101), 1);
        QCOMPARE(unit(h.unit102), 0);
        QCOMPARE(unit(h.unit103), 2);
        QCOMPARE(unit(h.unit104), 2);
        const data::Recordset applicant = c.query(
            QStringLiteral("SELECT [Status],[Offer_ID],[MaintainedBy] FROM [Applicant] WHERE [ID] = ?;"), {h.applicantId});
        QCOMPARE(applicant[QStringLiteral("Status")].toInt(), 1);
        QCOMPARE(applicant[QStringLiteral("Offer_ID")].toInt(), h.accepted);
        // Expects the user the context works for, not the "test" passed as the last argument.
        QCOMPARE(applicant[QStringLiteral("MaintainedBy")].toText(), QStringLiteral("clerk"));
        const data::Recordset tenant = c.query(
            QStringLiteral("SELECT [TenantNumber],[ClientType_ID],[Bank_ID],[BkAccount],[PaymentType_ID],[Exported] "
                           "FROM [Tenant] WHERE [ID] = ?;"),
            {outcome.tenantId});
        QCOMPARE(tenant[QStringLiteral("TenantNumber")].toText(), QStringLiteral("T0042"));
        QCOMPARE(tenant[QStringLiteral("ClientType_ID")].toInt(), 7);
        QCOMPARE(tenant[QStringLiteral("Bank_ID")].toInt(), 3);
        QCOMPARE(tenant[QStringLiteral("BkAccount")].toText(), QStringLiteral("00123"));
        QCOMPARE(tenant[QStringLiteral("PaymentType_ID")].toInt(), 2);
        // The cash method is in force and the applicant has no mapped customer, so the tenant is
        // not marked exported.
        QCOMPARE(tenant[QStringLiteral("Exported")].toInt(), 0);
        const data::Recordset tenancy = c.query(
            QStringLiteral("SELECT [Status],[StartDate],[MoveIn],[Rent],[Applicant_ID] FROM [TenantUnit] WHERE [Tenant_ID] = ?;"),
            {outcome.tenantId});
        QCOMPARE(tenancy.recordCount(), 1);
        QCOMPARE(tenancy[QStringLiteral("Status")].toInt(), tenancyStatus);
        QCOMPARE(tenancy[QStringLiteral("StartDate")].toDate(), moveIn);
        // The tenancy holds the full monthly rent even when the first month is prorated; the
        // reduced amount belongs to the schedule rows.
        QCOMPARE(tenancy[QStringLiteral("Rent")].toCurrency(), money("1000"));
        QCOMPARE(tenancy[QStringLiteral("Applicant_ID")].toInt(), h.applicantId);
        // Filtered by both tenant and unit, so rows attached to the wrong unit would be missing
        // from the count.
        QCOMPARE(intOf(c, QStringLiteral("SELECT COUNT(*) FROM [UnitRent] WHERE [Tenant_ID] = ? AND [Unit_ID] = ?;"),
                       {outcome.tenantId, h.unit101}),
                 scheduleRows);
    }

    // Each case spoils one step; the acceptance refuses or fails and leaves nothing behind.
    void refusedOrFailedAcceptanceWritesNothing_data()
    {
        // The title column also carries the expected status: a text means Refused with that dialog
        // title, an empty one means Failed.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QString>("title");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // Hands back the QTestData with the backend already streamed in, so each case adds
            // just its SQL and title.
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s %s", b.constData(), name) << backend; };
            row("no proposed move-in") << "UPDATE [Offer] SET [ProMoveIn] = NULL;" << "Offer Not Accepted";
            // The empty date must count as no date, just like NULL in the case before.
            row("empty proposed move-in") << "UPDATE [Offer] SET [ProMoveIn] = '1899-12-31 00:00:00';" << "Offer Not Accepted";
            row("no rent") << "UPDATE [Offer] SET [OfferRent] = NULL;" << "Offer Not Accepted";
            // The household moves in on 16 April, a month of 30 days, so this clears exactly the
            // factor that the schedule looks up.
            row("no prorating factor") << "UPDATE [ProratedRent] SET [In30Days] = NULL WHERE [ID] = 16;" << "Offer Not Accepted";
            row("offer closed meanwhile") << "UPDATE [Offer] SET [Status] = 4 WHERE [Unit_ID] IN (SELECT [ID] FROM [Unit] WHERE [UnitNumber] = '101');"
                                          << "Offer Not Accepted";
            // The cross join picks some unit, tenant and applicant; the test then points the
            // tenancy at unit 101. Status 3 shows that a future tenancy already blocks the unit.
            row("unit let meanwhile") << "INSERT INTO [Tenant] ([TenantNumber]) VALUES ('T1');"
                                         "INSERT INTO [TenantUnit] ([Tenant_ID],[Unit_ID],[Applicant_ID],[Status]) "
                                         "SELECT MAX([Tenant].[ID]), MIN([Unit].[ID]), MIN([Applicant].[ID]), 3 "
                                         "FROM [Tenant], [Unit], [Applicant];"
                                      << "Offer Not Accepted";
            // acceptOffer does not refuse this beforehand; it fails on the way, so the outcome is
            // Failed and everything has to be undone.
            row("tenant number taken") << "INSERT INTO [Tenant] ([TenantNumber]) VALUES ('T0042');" << "";
            // Out of the way for the acceptance only; views over it follow it on both backends.
            row("rent schedule refused") << "ALTER TABLE [UnitRent] RENAME TO [UnitRentAway];" << "";
        }
    }
    void refusedOrFailedAcceptanceWritesNothing()
    {
        QFETCH(QString, backend);
        QFETCH(QString, spoil);
        QFETCH(QString, title);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Household h = household(c, QDate(2026, 4, 16));
        // Two cases put in one tenant themselves, the let unit and the taken number. That tenant
        // must still be there afterwards, and no second one.
        const int tenantsBefore = spoil.contains(QLatin1String("INSERT INTO [Tenant]")) ? 1 : 0;
        // A case may hold several statements; they run one at a time with the semicolon put back.
        // None of the texts may contain a semicolon inside a literal.
        for (const QString &statement : spoil.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            QVERIFY2(dbtest::exec(c, statement + QLatin1Char(';')), qPrintable(dbtest::errorText(c)));
        // MIN([Unit].[ID]) need not be the offered unit, so the tenancy is moved to 101 to make
        // the clash certain.
        if (spoil.contains(QLatin1String("TenantUnit")))
            dbtest::exec(c, QStringLiteral("UPDATE [TenantUnit] SET [Unit_ID] = ?;"), {h.unit101});
        // Counts tenancies, not units: 1 in the let-unit case, otherwise 0.
        const int unitsBefore = count(c, QStringLiteral("TenantUnit"));
        const bool offerClosed = spoil.contains(QLatin1String("[Status] = 4"));
        ScriptedDialogs dialogs;
        AcceptanceContext context = acceptance(c, Today);
        const AcceptOutcome outcome = acceptOffer(context, h.accepted, QStringLiteral("T0042"), QStringLiteral("test"));
        QVERIFY(outcome.status == AcceptStatus::Refused || outcome.status == AcceptStatus::Failed);
        QCOMPARE(outcome.status == AcceptStatus::Refused, !title.isEmpty());
        // Both a refusal and a failure tell the clerk exactly once.
        QCOMPARE(dialogs.count(), 1);
        if (!title.isEmpty())
            QCOMPARE(dialogs.last().title, title);
        if (spoil.contains(QLatin1String("[UnitRentAway]"))) {
            // It failed at the rent schedule's write, not before it.
            QVERIFY2(dialogs.last().text.contains(QLatin1String("UnitRent")), qPrintable(dialogs.last().text));
            // Has to come before the counts below, which read UnitRent under its own name.
            QVERIFY2(dbtest::exec(c, QStringLiteral("ALTER TABLE [UnitRentAway] RENAME TO [UnitRent];")),
                     qPrintable(dbtest::errorText(c)));
        }
        QCOMPARE(count(c, QStringLiteral("Tenant")), tenantsBefore);
        QCOMPARE(count(c, QStringLiteral("TenantUnit")), unitsBefore);
        QCOMPARE(count(c, QStringLiteral("UnitRent")), 0);
        // Skipped where the spoiling itself left a tenant or tenancy, or set the offer to 4, since
        // the helper expects empty tables and an open offer. The counts above and the two checks
        // below cover those cases.
        if (!offerClosed && unitsBefore == 0 && tenantsBefore == 0)
            verifyNothingWritten(c, h);
        QCOMPARE(intOf(c, QStringLiteral("SELECT [Status] FROM [Applicant] WHERE [ID] = ?;"), {h.applicantId}), 0);
        QCOMPARE(intOf(c, QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {h.other}), 0);
    }

    // Another workstation accepted an offer of the same unit first.
    void secondWorkstationCannotLetTheSameUnit_data() { TestDatabase::addBackendData(); }
    void secondWorkstationCannotLetTheSameUnit()
    {
        // A move-in on the 1st keeps prorating out of this test.
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Household h = household(c, QDate(2026, 5, 1));
        const int rival = addApplicant(c, QStringLiteral("A2"), QStringLiteral("Ray"), QDate(2026, 5, 1));
        // A different applicant but the same unit 101. Accepting the first offer declines only its
        // own applicant's other offers, so this one stays open and reaches the check on the unit.
        const int rivalOffer = addOffer(c, rival, h.site, h.unit101, 0, QDate(2026, 5, 1));
        data::Connection other;
        // A second connection to the same database stands for the other workstation, so it has to
        // notice what the first one committed.
        QVERIFY(db.openAnother(other));
        ScriptedDialogs dialogs;
        AcceptanceContext first = acceptance(c, Today);
        QCOMPARE(acceptOffer(first, h.accepted, QStringLiteral("T1"), QStringLiteral("test")).status,
                 AcceptStatus::Accepted);
        AcceptanceContext second = acceptance(other, Today);
        QCOMPARE(acceptOffer(second, rivalOffer, QStringLiteral("T2"), QStringLiteral("test")).status,
                 AcceptStatus::Refused);
        QCOMPARE(count(c, QStringLiteral("Tenant")), 1);
        // The refusal leaves the rival's offer open and the rival still on the wait list.
        QCOMPARE(intOf(c, QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {rivalOffer}), 0);
        QCOMPARE(intOf(c, QStringLiteral("SELECT [Status] FROM [Applicant] WHERE [ID] = ?;"), {rival}), 0);
        // The same offer accepted twice makes one tenant.
        QCOMPARE(acceptOffer(second, h.accepted, QStringLiteral("T3"), QStringLiteral("test")).status,
                 AcceptStatus::Refused);
        QCOMPARE(count(c, QStringLiteral("Tenant")), 1);
    }

    // The unit stays with another tenancy on or after the move-in: the acceptance refuses and
    // writes nothing. A tenancy on notice, or Past with a move-out, lets the unit go only when
    // it moves out before.
    void aUnitHeldOnTheMoveInRefusesTheAcceptance_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("status");       // of the tenancy already on the unit
        QTest::addColumn<QDate>("moveIn");
        QTest::addColumn<QDate>("moveOut");
        QTest::addColumn<bool>("accepted");
        const QDate none;
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s %s", b.constData(), name) << backend; };
            // A current tenancy holds the unit whatever its move-out says, so 30 April does not
            // free it for 1 May; the next case but one shows the same date freeing it under
            // notice.
            row("current without a move-out") << 0 << QDate(2025, 1, 1) << none << false;
            row("current with a move-out before") << 0 << QDate(2025, 1, 1) << QDate(2026, 4, 30) << false;
            // The household moves in on 1 May. Moving out on 30 April is before that and frees the
            // unit; moving out on 1 May itself does not.
            row("notice moving out the day before") << 2 << QDate(2025, 1, 1) << QDate(2026, 4, 30) << true;
            row("notice moving out on the move-in") << 2 << QDate(2025, 1, 1) << QDate(2026, 5, 1) << false;
            row("notice moving out later") << 2 << QDate(2025, 1, 1) << QDate(2026, 6, 15) << false;
            row("notice without a move-out") << 2 << QDate(2025, 1, 1) << none << false;
            // Compared as a plain date, 1899-12-31 lies before 1 May 2026 and would free the unit.
            // It has to count as no move-out, so the notice still holds.
            row("notice with the empty date") << 2 << QDate(2025, 1, 1) << QDate(1899, 12, 31) << false;
            // Refused although it starts two months after the offer's move-in, because the new
            // tenancy has no end date that would clear the unit by then.
            row("future moving in later") << 3 << QDate(2026, 7, 1) << none << false;
            // A Past tenancy moved out to a date still to come (a move entered ahead) holds the
            // unit until then.
            row("past moving out later") << 1 << QDate(2025, 1, 1) << QDate(2026, 6, 30) << false;
            row("past moving out the day before") << 1 << QDate(2025, 1, 1) << QDate(2026, 4, 30) << true;
            // The opposite of a notice without a move-out: a Past tenancy with no date no longer
            // holds the unit.
            row("past without a move-out") << 1 << QDate(2025, 1, 1) << none << true;
            // A cancelled tenancy holds nothing, even with the very same move-in date as the
            // offer.
            row("cancelled") << 4 << QDate(2026, 5, 1) << none << true;
        }
    }
    void aUnitHeldOnTheMoveInRefusesTheAcceptance()
    {
        QFETCH(QString, backend);
        QFETCH(int, status);
        QFETCH(QDate, moveIn);
        QFETCH(QDate, moveOut);
        QFETCH(bool, accepted);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Household h = household(c, QDate(2026, 5, 1));
        const int held = occupy(c, h.unit101, moveOut, QStringLiteral("T9"));
        // occupy() makes a current tenancy, so the status and move-in of the case are written over
        // it. A null move-in or move-out is stored as the case gives it.
        QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [TenantUnit] SET [Status] = ?, [MoveIn] = ? WHERE [ID] = ?;"),
                     {status, moveIn, held}));
        ScriptedDialogs dialogs;
        AcceptanceContext context = acceptance(c, Today);
        const AcceptOutcome outcome = acceptOffer(context, h.accepted, QStringLiteral("T0042"), QStringLiteral("test"));
        QCOMPARE(outcome.status, accepted ? AcceptStatus::Accepted : AcceptStatus::Refused);
        // The tenancy already on the unit stays in both outcomes, so an acceptance brings the
        // count to 2 and a refusal leaves it at 1.
        QCOMPARE(count(c, QStringLiteral("TenantUnit")), accepted ? 2 : 1);
        if (accepted)
            return;
        QCOMPARE(dialogs.count(), 1);
        // The exact text shows that the refusal came from the unit being held and not from another
        // check.
        QCOMPARE(dialogs.last().text, QStringLiteral("The unit of this offer has already been let to another tenant."));
        // The one tenant is T9, who came with the tenancy already on the unit.
        QCOMPARE(count(c, QStringLiteral("Tenant")), 1);
        QCOMPARE(count(c, QStringLiteral("UnitRent")), 0);
        QCOMPARE(intOf(c, QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {h.accepted}), 0);
        QCOMPARE(intOf(c, QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {h.other}), 0);
        QCOMPARE(intOf(c, QStringLiteral("SELECT [Status] FROM [Applicant] WHERE [ID] = ?;"), {h.applicantId}), 0);
    }

    void tenantNumber_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("accpacId");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<QString>("typed");     // "<cancel>" cancels the input box
        QTest::addColumn<QString>("expected");  // empty: refused
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s %s", b.constData(), name) << backend; };
            // Automatic numbering is on as well, yet the mapped number wins, with its blanks
            // trimmed.
            row("mapped customer number first") << " C-7  " << true << "" << "C-7";
            row("automatic number") << "" << true << "" << "T0001";
            row("typed number") << "" << false << "N-5" << "N-5";
            row("cancelled input") << "" << false << "<cancel>" << "";
            // Blanks alone are no number, so this ends like a cancelled input.
            row("blank input") << "" << false << "   " << "";
            row("number already used") << "" << false << "USED" << "";
            // A mapped number is checked for duplicates too, and the clerk is not asked for
            // another one.
            row("mapped number already used") << "USED" << false << "" << "";
            // Together with the next case this fixes the limit: 20 characters are accepted, 21 are
            // refused rather than cut.
            row("21 characters") << "" << false << "ABCDEFGHIJKLMNOPQRSTU" << "";
            row("20 characters") << "" << false << "ABCDEFGHIJKLMNOPQRST" << "ABCDEFGHIJKLMNOPQRST";
        }
    }
    void tenantNumber()
    {
        QFETCH(QString, backend);
        QFETCH(QString, accpacId);
        QFETCH(bool, automatic);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        // Holds the number that the two duplicate cases run into.
        dbtest::tenant(c, QStringLiteral("USED"));
        QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [AutoNumber] SET [ANTenant] = ?, [TentPrefix] = 'T';"),
                             {automatic ? 1 : 0}));
        ScriptedDialogs dialogs;
        // Mapped cases get an input queued as well, although none should be asked for; the check
        // on the dialog titles proves that it was not. Automatic numbering without a mapping gets
        // no input.
        if (typed == QLatin1String("<cancel>"))
            dialogs.cancelInput();
        else if (!accpacId.trimmed().isEmpty() || !automatic)
            dialogs.type(typed);
        const std::optional<QString> number = chooseTenantNumber(c, accpacId);
        // A refusal is an empty optional and is compared as an empty text. The check for the
        // cancellation dialog below confirms that it really was a refusal.
        QCOMPARE(number.value_or(QString()), expected);
        // The clerk is asked only when there is neither a mapped number nor automatic numbering.
        const bool asked = accpacId.trimmed().isEmpty() && !automatic;
        QCOMPARE(dialogs.titles().contains(QStringLiteral("Tenant Number Required")), asked);
        QCOMPARE(dialogs.titles().contains(QStringLiteral("Invalid Input - Offer Cancelled")), expected.isEmpty());
    }

    // The mapped customer is the tenant: marked exported, no customer created.
    void mappedCustomerIsMarkedExported_data() { TestDatabase::addBackendData(); }
    void mappedCustomerIsMarkedExported()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        // The mapped ID is stored with blanks around it and the number passed in has none; the two
        // must still match for the tenant to count as that customer.
        const Household h = household(c, QDate(2026, 5, 1), {{QStringLiteral("AccpacID"), QStringLiteral(" C-100 ")}});
        ScriptedDialogs dialogs;
        // Accrual method, but this test gives the context no ledger session. The tenant still ends
        // up exported, as the customer already exists there.
        AcceptanceContext context = acceptance(c, Today, 0);
        const AcceptOutcome outcome = acceptOffer(context, h.accepted, QStringLiteral("C-100"), QStringLiteral("test"));
        QCOMPARE(outcome.status, AcceptStatus::Accepted);
        QVERIFY(outcome.exported);
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(intOf(c, QStringLiteral("SELECT [Exported] FROM [Tenant] WHERE [ID] = ?;"), {outcome.tenantId}), 1);
    }

    // Under the accrual method the ledger receives the customer after the commit; when it
    // refuses, the tenant stays, not exported.
    void customerExportedAfterCommit_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("customerExists");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s ledger receives", b.constData()) << backend << false;
            QTest::addRow("%s ledger refuses", b.constData()) << backend << true;
        }
    }
    void customerExportedAfterCommit()
    {
        QFETCH(QString, backend);
        QFETCH(bool, customerExists);
        // Declared before the context, so the session the context points to outlives it.
        AcctLinkCompany ledger;
        QVERIFY(ledger.isValid());
        // A customer of the same number is already in the ledger, which makes it refuse the new
        // one.
        if (customerExists)
            QVERIFY(ledger.company().addCustomer(QStringLiteral("T0042"), QStringLiteral("Someone Else")));
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Household h = household(c, QDate(2026, 5, 1));
        ScriptedDialogs dialogs;
        AcceptanceContext context = acceptance(c, Today, 0);
        // A plain pointer: the context does not own the session.
        context.session = g_objSession.get();
        context.settings.customer.groupCode = QStringLiteral("RES");
        context.settings.customer.accountSet = QStringLiteral("TENANT");
        context.settings.customer.termsCode = QStringLiteral("NET30");
        context.settings.customer.taxGroup = QStringLiteral("RESIDENT");
        const AcceptOutcome outcome = acceptOffer(context, h.accepted, QStringLiteral("T0042"), QStringLiteral("test"));
        // Accepted in both cases. The ledger comes after the commit, so its refusal shows only in
        // the exported flag and in one dialog.
        QCOMPARE(outcome.status, AcceptStatus::Accepted);
        QCOMPARE(outcome.exported, !customerExists);
        QCOMPARE(count(c, QStringLiteral("Tenant")), 1);
        QCOMPARE(intOf(c, QStringLiteral("SELECT [Exported] FROM [Tenant] WHERE [ID] = ?;"), {outcome.tenantId}),
                 customerExists ? 0 : 1);
        QCOMPARE(dialogs.count(), customerExists ? 1 : 0);
    }

    // The opening balance becomes a charge; under the accrual method the documents marked for
    // transfer become rents and charges; a refused document undoes the whole acceptance.
    void openingBalanceAndDocuments_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("accMethod");
        QTest::addColumn<bool>("autoCharges");
        QTest::addColumn<bool>("clash");        // a rent of the same number exists already
        QTest::addColumn<QStringList>("charges");
        QTest::addColumn<QStringList>("rents");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s %s", b.constData(), name) << backend; };
            // The opening balance is charged under "OB-" plus the tenant number. INV-1 is marked
            // as rent and INV-2 is not, so they part into rents and charges; INV-3 is not marked
            // for transfer and must appear in neither list.
            row("accrual") << 0 << false << false << QStringList{"OB-C-100 250.00", "INV-2 40.00"} << QStringList{"INV-1 600.00"};
            // Automatic numbering applies to the opening balance only; INV-2 keeps the number of
            // its document.
            row("numbered charges") << 0 << true << false << QStringList{"C0001 250.00", "INV-2 40.00"} << QStringList{"INV-1 600.00"};
            // The opening balance is charged under the cash method too, but the documents are left
            // alone.
            row("cash: no documents") << 1 << false << false << QStringList{"OB-C-100 250.00"} << QStringList{};
            // The only rent left is the earlier INV-1 of 1.00. No charge remains, so the opening
            // balance is undone along with the refused document.
            row("a document refused") << 0 << false << true << QStringList{} << QStringList{"INV-1 1.00"};
        }
    }
    void openingBalanceAndDocuments()
    {
        QFETCH(QString, backend);
        QFETCH(int, accMethod);
        QFETCH(bool, autoCharges);
        QFETCH(bool, clash);
        QFETCH(QStringList, charges);
        QFETCH(QStringList, rents);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const Household h = household(c, QDate(2026, 5, 1), {{QStringLiteral("AccpacID"), QStringLiteral("C-100")},
                                                             {QStringLiteral("OpenBal"), money("250").raw()}});
        QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [AutoNumber] SET [ANCharge] = ?, [ChaPrefix] = 'C';"), {autoCharges ? 1 : 0}));
        // Number, amount, transfer mark and rent mark, in that order.
        const QList<std::tuple<const char *, const char *, int, int>> documents = {
            {"INV-1", "600", 1, 1}, {"INV-2", "40", 1, 0}, {"INV-3", "75", 0, 0}};
        for (const auto &[number, amount, transfer, rent] : documents)
            QVERIFY(dbtest::insertRow(c, QStringLiteral("OpeningInvoices"),
                                      {{QStringLiteral("Applicant_ID"), h.applicantId},
                                       {QStringLiteral("DocumentNum"), QLatin1String(number)},
                                       {QStringLiteral("DocDate"), QDate(2026, 3, 1)},
                                       {QStringLiteral("DueDate"), QDate(2026, 3, 31)},
                                       {QStringLiteral("Amount"), money(amount).raw()},
                                       {QStringLiteral("Transfer"), transfer},
                                       {QStringLiteral("IsRent"), rent}}) > 0);
        // The clashing rent belongs to another tenant, so document numbers have to be unique
        // across tenants, not just within one.
        if (clash) {
            const dbtest::Tenancy other = dbtest::sampleTenancy(c, QStringLiteral("9"));
            dbtest::rent(c, other.tenantId, other.unitId, QStringLiteral("INV-1"), money("1").raw());
        }
        ScriptedDialogs dialogs;
        AcceptanceContext context = acceptance(c, Today, accMethod);
        const AcceptOutcome outcome = acceptOffer(context, h.accepted, QStringLiteral("C-100"), QStringLiteral("test"));
        QCOMPARE(outcome.status, clash ? AcceptStatus::Failed : AcceptStatus::Accepted);
        // Table and column names cannot be bound as parameters, so they are put into the text;
        // pass only literals. Sorting by ID lists rows in the order written, which is why the
        // opening balance comes first in the expected charges.
        auto documentsOf = [&](const char *table, const char *number) {
            QStringList got;
            data::Recordset r = c.query(QStringLiteral("SELECT [%1] AS [N],[Amount] FROM [%2] ORDER BY [ID];")
                                            .arg(QLatin1String(number), QLatin1String(table)));
            for (r.moveFirst(); !r.eof(); r.moveNext())
                got << r[QStringLiteral("N")].toText() + QLatin1Char(' ') + r[QStringLiteral("Amount")].toCurrency().toString(2, QLocale::c(), false);
            return got;
        };
        QCOMPARE(documentsOf("Charges", "ChargeNum"), charges);
        QCOMPARE(documentsOf("Rents", "RentNum"), rents);
        if (clash) {
            // The one tenant belongs to the sample tenancy that holds the clashing rent; the
            // household's new tenant is gone.
            QCOMPARE(count(c, QStringLiteral("Tenant")), 1);
            QCOMPARE(count(c, QStringLiteral("UnitRent")), 0);
            QCOMPARE(intOf(c, QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID] = ?;"), {h.accepted}), 0);
            QCOMPARE(intOf(c, QStringLiteral("SELECT [Status] FROM [Applicant] WHERE [ID] = ?;"), {h.applicantId}), 0);
        } else {
            // The first charge by ID is the opening balance. Its comment is compared to the
            // letter.
            QCOMPARE(value(c, QStringLiteral("SELECT [Comment] FROM [Charges] ORDER BY [ID];")).toString(),
                     QStringLiteral("Opening Balance, due immediatly."));
            // Holds in the cash case too, because the mapped customer decides it and not the
            // accounting method.
            QCOMPARE(intOf(c, QStringLiteral("SELECT [Exported] FROM [Tenant] WHERE [ID] = ?;"), {outcome.tenantId}), 1);
        }
    }

    void confirmationNoWritesNothing_data() { TestDatabase::addBackendData(); }
    void confirmationNoWritesNothing()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        // The factor for the 16th is set, so a Yes would have gone through; that nothing is
        // written is due to the answer alone.
        const Household h = household(c, QDate(2026, 4, 16));
        ScriptedDialogs dialogs;
        // Must be scripted before the call, which asks at once.
        dialogs.answer(Dialogs::Answer::No);
        AcceptanceContext context = acceptance(c, Today);
        AcceptanceRequest request;
        request.offerId = h.accepted;
        request.firstName = QStringLiteral("Ada");
        request.lastName = QStringLiteral("Lee");
        request.property = QStringLiteral("Maple Court P1");
        request.unit = QStringLiteral("101");
        // Differs from the 1000.00 stored on the offer; the request supplies the wording of the
        // question.
        request.proposedRent = money("650");
        QCOMPARE(Accept_Offer(context, request).status, AcceptStatus::NotConfirmed);
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().title, QStringLiteral("Accept Offer"));
        // Only the beginning is compared, so the format of the rent is left open. The line breaks
        // are part of the expected text.
        QVERIFY(dialogs.last().text.startsWith(QStringLiteral("Are you sure that Ada Lee has accepted\r\n"
                                                              "the Offer for Maple Court P1 - 101.\r\nThe Proposed Rent is ")));
        verifyNothingWritten(c, h);
    }
};

// The class with Q_OBJECT is declared in this source file, so the .moc include below is needed;
// without it the meta-object would be undefined when linking.
TENMORA_TEST(TestAcceptance)
#include "tst_Acceptance.moc"
