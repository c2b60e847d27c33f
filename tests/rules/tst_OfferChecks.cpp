/*
 * Checks which units and properties an offer may name, by storing a small property with one unit
 * and asking Valid_OfferUnit and Valid_OfferProperty about it. Data rows give the stored state and
 * the expected answer, site() writes that state, and the test body compares. ScriptedDialogs
 * exists before the calls so that dialogs are counted: an ordinary refusal stays silent, while an
 * unusable id list raises one. The parseCriteriaList tests need no database.
 */
#include "program/rules/OfferChecks.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace dbtest;

namespace {

const QDate MoveIn(2006, 6, 1);
// A valid date that is stored and compared as 1899. An invalid QDate() is different: site() stores
// it as NULL, and as a move-in it switches the date comparison off.
const QDate Empty(1899, 12, 31);

enum Tenancy_ { NoTenancy, WithoutMoveOut, MovesOut };

struct Site
{
    int municipality = 0;
    int unitType = 0;
    int propertyId = 0;
    int unitId = 0;
};

// One property "P1" in a municipality with one unit "101" of the given state.
Site site(data::Connection &c, int status, const QDate &available, int floor, Tenancy_ tenancy, bool active = true)
{
    Site s;
    s.municipality = optionRow(c, QStringLiteral("Municipality"), QStringLiteral("M"), QStringLiteral("Metro"));
    s.unitType = optionRow(c, QStringLiteral("UnitType"), QStringLiteral("2B"), QStringLiteral("Two bedrooms"));
    s.propertyId = property(c, QStringLiteral("P1"));
    exec(c, QStringLiteral("UPDATE [Property] SET [Municipality_ID] = ?, [Active] = ? WHERE [ID] = ?;"),
         {s.municipality, active ? 1 : 0, s.propertyId});
    s.unitId = unit(c, s.propertyId, QStringLiteral("101"));
    exec(c, QStringLiteral("UPDATE [Unit] SET [UnitType_ID] = ?, [Status] = ?, [DateAvail] = ?, [Floor] = ? WHERE [ID] = ?;"),
         {s.unitType, status, available.isValid() ? QVariant(available) : QVariant(), floor, s.unitId});
    if (tenancy != NoTenancy) {
        const int contactId = contact(c, QStringLiteral("Lee"), QStringLiteral("Sam"));
        const int applicantId = applicant(c, QStringLiteral("A9"), contactId);
        const int tenantId = tenant(c, QStringLiteral("T9"));
        // The qualifier is needed because the parameter named tenancy hides the helper function.
        const int tenancyId = dbtest::tenancy(c, tenantId, s.unitId, applicantId);
        // 31 May is the day before MoveIn, so a tenancy ending then frees the unit in time.
        // Without a move-out the column is NULL.
        exec(c, QStringLiteral("UPDATE [TenantUnit] SET [Status] = 0, [MoveOut] = ? WHERE [ID] = ?;"),
             {tenancy == MovesOut ? QVariant(QDate(2006, 5, 31)) : QVariant(), tenancyId});
    }
    return s;
}

}

class TestOfferChecks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unitCheck_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("status");
        QTest::addColumn<QDate>("available");
        QTest::addColumn<int>("tenancy");
        QTest::addColumn<QDate>("moveIn");
        QTest::addColumn<int>("floor");
        QTest::addColumn<bool>("expected");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s %s", b.constData(), name) << backend; };
            // With a valid move-in, a unit without a tenancy is judged by its availability date:
            // 15 June is after 1 June and fails, 15 May passes. A NULL date passes even with
            // status 2.
            row("vacant after the move-in") << 0 << QDate(2006, 6, 15) << int(NoTenancy) << MoveIn << 0 << false;
            row("vacant before the move-in") << 0 << QDate(2006, 5, 15) << int(NoTenancy) << MoveIn << 0 << true;
            row("unavailable, no date") << 2 << QDate() << int(NoTenancy) << MoveIn << 0 << true;
            // For an occupied unit the move-out decides instead. Both rows store 1899 as the
            // availability date, yet only the one with a move-out passes.
            row("occupied, moving out before") << 1 << Empty << int(MovesOut) << MoveIn << 0 << true;
            row("occupied, no move-out") << 1 << Empty << int(WithoutMoveOut) << MoveIn << 0 << false;
            // Here the move-in is 1899 itself, so anything dated 2006 comes too late, while a unit
            // with the same 1899 date still passes.
            row("empty move-in, no date") << 0 << Empty << int(NoTenancy) << Empty << 0 << true;
            row("empty move-in, dated unit") << 0 << QDate(2006, 5, 15) << int(NoTenancy) << Empty << 0 << false;
            row("empty move-in, moving out") << 1 << Empty << int(MovesOut) << Empty << 0 << false;
            // Without a move-in only the state counts: a vacant unit passes although dated 2030,
            // status 2 now fails, and an occupied unit needs a move-out.
            row("no move-in, dated vacant unit") << 0 << QDate(2030, 1, 1) << int(NoTenancy) << QDate() << 0 << true;
            row("no move-in, unavailable") << 2 << Empty << int(NoTenancy) << QDate() << 0 << false;
            row("no move-in, moving out") << 1 << Empty << int(MovesOut) << QDate() << 0 << true;
            row("no move-in, no move-out") << 1 << Empty << int(WithoutMoveOut) << QDate() << 0 << false;
            // The requested floor is one above the stored one: the test stores 2, so 3 matches and
            // 2 does not. A request of 0 accepts the unit whatever its floor.
            row("floor 3 is the second floor") << 0 << Empty << int(NoTenancy) << MoveIn << 3 << true;
            row("floor 2 is not") << 0 << Empty << int(NoTenancy) << MoveIn << 2 << false;
        }
    }

    void unitCheck()
    {
        QFETCH(int, status);
        QFETCH(QDate, available);
        QFETCH(int, tenancy);
        QFETCH(QDate, moveIn);
        QFETCH(int, floor);
        QFETCH(bool, expected);
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        const Site s = site(conn, status, available, 2, Tenancy_(tenancy));
        QCOMPARE(Valid_OfferUnit(conn, QStringLiteral("101"), 1, moveIn, s.propertyId, QStringLiteral("0"), floor),
                 expected);
        // Naming the unit's own type must give the same answer as "0", which accepts every type;
        // the trailing comma adds no entry.
        QCOMPARE(Valid_OfferUnit(conn, QStringLiteral("101"), 1, moveIn, s.propertyId,
                                 QStringLiteral("%1,").arg(s.unitType), floor),
                 expected);
        QCOMPARE(dialogs.count(), 0);
    }

    void unitCheckStaysInItsProperty_data() { TestDatabase::addBackendData(); }
    void unitCheckStaysInItsProperty()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        const Site s = site(conn, 0, Empty, 0, NoTenancy);
        // Inside a QObject subclass the bare name would find QObject::property. P2 has no unit, so
        // unit 101 of P1 must not be found through it.
        const int other = dbtest::property(conn, QStringLiteral("P2"));
        QVERIFY(!Valid_OfferUnit(conn, QStringLiteral("101"), 1, MoveIn, other, QStringLiteral("0"), 0));
        QVERIFY(!Valid_OfferUnit(conn, QStringLiteral("  "), 1, MoveIn, s.propertyId, QStringLiteral("0"), 0));
        QVERIFY(!Valid_OfferUnit(conn, QStringLiteral("101"), 1, MoveIn, s.propertyId,
                                 QString::number(s.unitType + 1), 0));
        QVERIFY(!Valid_OfferUnit(conn, QStringLiteral("101' OR '1'='1"), 1, MoveIn, s.propertyId, QStringLiteral("0"), 0));
        QCOMPARE(dialogs.count(), 0);
    }

    void propertyCheck_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QDate>("available");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("municipalities");
        QTest::addColumn<bool>("expected");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s %s", b.constData(), name) << backend; };
            // The property qualifies through its one vacant unit: dated 1 May it passes, dated 15
            // June it does not. A NULL or 1899 date passes too.
            row("available before the move-in") << QDate(2006, 5, 1) << true << "0" << true;
            row("available after the move-in") << QDate(2006, 6, 15) << true << "0" << false;
            row("no availability date") << QDate() << true << "0" << true;
            row("empty availability date") << Empty << true << "0" << true;
            row("inactive property") << Empty << false << "0" << false;
            // A well-formed list, space included, that leaves out the property's municipality; the
            // refusal therefore comes without a dialog.
            row("other municipalities") << Empty << true << "999, 998" << false;
        }
    }

    void propertyCheck()
    {
        QFETCH(QDate, available);
        QFETCH(bool, active);
        QFETCH(QString, municipalities);
        QFETCH(bool, expected);
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        site(conn, 0, available, 0, NoTenancy, active);
        QCOMPARE(Valid_OfferProperty(conn, QStringLiteral("P1"), MoveIn, QStringLiteral("0"), municipalities,
                                     QStringLiteral("0"), 0),
                 expected);
        QCOMPARE(dialogs.count(), 0);
    }

    void aListThatIsNotIdsIsRefused_data() { TestDatabase::addBackendData(); }
    void aListThatIsNotIdsIsRefused()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        const Site s = site(conn, 0, Empty, 0, NoTenancy);
        QVERIFY(!Valid_OfferProperty(conn, QStringLiteral("P1"), MoveIn, QStringLiteral("1) OR (1=1"),
                                     QStringLiteral("0"), QStringLiteral("0"), 0));
        QVERIFY(!Valid_OfferUnit(conn, QStringLiteral("101"), 1, MoveIn, s.propertyId, QString(), 0));
        // One dialog for each refused list, the last naming the unit check as its source.
        QCOMPARE(dialogs.count(), 2);
        QVERIFY(dialogs.last().text.contains(QStringLiteral("modGeneral.Valid_OfferUnit")));
    }

    void criteriaLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QList<qint32>>("ids");
        // A lone 0 is valid and yields no ids, meaning no restriction. That differs from a failed
        // parse, which returns no list at all.
        QTest::newRow("all") << " 0 " << true << QList<qint32>{};
        QTest::newRow("ids") << "3,7,12" << true << QList<qint32>{3, 7, 12};
        QTest::newRow("empty entries skipped") << "3,,7," << true << QList<qint32>{3, 7};
        // One bad entry rejects the whole list; the 3 before it is not kept.
        QTest::newRow("not a number") << "3,x" << false << QList<qint32>{};
        QTest::newRow("nothing") << "" << false << QList<qint32>{};
    }

    void criteriaLists()
    {
        QFETCH(QString, list);
        QFETCH(bool, valid);
        QFETCH(QList<qint32>, ids);
        const auto parsed = parseCriteriaList(list);
        QCOMPARE(parsed.has_value(), valid);
        // A failed QCOMPARE leaves the function, so at this point valid also guarantees that
        // parsed holds a list to dereference.
        if (valid)
            QCOMPARE(*parsed, ids);
    }
};

TENMORA_TEST(TestOfferChecks)
#include "tst_OfferChecks.moc"
