/*
 * Checks the stored procedures and the offer-expiry routine behind a tenant's move by calling them
 * directly, with no screen, and reading the rows back. Each test is a pair of slots: Qt Test runs
 * the _data slot first, then the slot of the same name once for each row it added. The lookup
 * tests open a database and build their own properties and units, while the move tests start from
 * a prepared office whose ids are in o. Moves go through move() and list results through column(),
 * both thin wrappers over call(). Dates are fixed, so the expected values can be written out.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/movetenant/MoveOffice.h"
#include "tests/support/TestRegistry.h"

#include "program/tenants/MoveTenant.h"

#include "common/DateText.h"

#include <QDate>
#include <QTest>

using namespace dbtest;
using namespace movetest;
using namespace tenanttest;

namespace {

// The four unit and property ids are plain ints that the compiler can't tell apart, and they don't
// come in pairs: new unit, move-in, old unit, then new property, old property. Returns whether the
// call succeeded; on false, callers print errorText(conn) to show why.
bool move(data::Connection &c, int tenantId, int unitId, const QDate &moveIn, int oldUnitId, int propertyId,
          int oldPropertyId)
{
    // Each move-in used in these tests (15 January, 1 February or 1 June 2027) falls after this
    // fixed MAINT date, so every move here is entered ahead of its day. The USER text is what the
    // MaintainedBy and EnteredBy checks look for.
    return call(c, QStringLiteral("updMoveTenant"),
                {intArg(QStringLiteral("TID"), tenantId), intArg(QStringLiteral("UID"), unitId),
                 {QStringLiteral("MI"), data::DataType::DateTime, moveIn},
                 {QStringLiteral("MAINT"), data::DataType::DateTime, QDate(2026, 12, 14)},
                 textArg(QStringLiteral("USER"), QStringLiteral("clerk"), 20), intArg(QStringLiteral("UIDOLD"), oldUnitId),
                 intArg(QStringLiteral("PID"), propertyId), intArg(QStringLiteral("PIDOLD"), oldPropertyId)});
}

// Reads one named field of each returned row as text, in the order the procedure gave them, so a
// comparison checks order and duplicates as well as content. No rows gives an empty list, which
// some tests expect; a failed call therefore returns a single "failed: ..." entry, so that an
// error can't pass for an empty result and its text shows in the test output.
QStringList column(data::Connection &c, const QString &procedure, const QList<Arg> &inputs, const QString &name)
{
    data::Recordset rows;
    QStringList values;
    if (!call(c, procedure, inputs, &rows))
        return {QStringLiteral("failed: ") + errorText(c)};
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        values << rows[name].toText();
    return values;
}

}

// A failed QCOMPARE or QVERIFY leaves the slot at once, so later checks can build on earlier ones.
// Status numbers belong to their table: 1 is a past tenancy in TenantUnit but an occupied unit in
// Unit.
class TestMoveProcedures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Case and surrounding blanks aside; an inactive property is not found.
    void propertyByNameIgnoresCaseAndBlanks_data() { TestDatabase::addBackendData(); }
    void propertyByNameIgnoresCaseAndBlanks()
    {
        DBTEST_OPEN(db);
        const int p1 = dbtest::property(conn, QStringLiteral("P1"));
        const int p2 = dbtest::property(conn, QStringLiteral("P2"));
        // P2 is looked up below by its exact name, so it is this flag and not the spelling that
        // keeps it out.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Property] SET [Active]=0 WHERE [ID]=?;"), {p2}));
        const auto byName = [&](const QString &name) {
            return column(conn, QStringLiteral("sprPropertyOneName"), {textArg(QStringLiteral("NAME"), name, 50)},
                          QStringLiteral("ID"));
        };
        QCOMPARE(byName(QStringLiteral("  maple COURT p1 ")), QStringList{QString::number(p1)});
        QCOMPARE(byName(QStringLiteral("Maple Court P2")), QStringList());
        // Part of a name must not match, even though P1 is active and its name begins this way.
        QCOMPARE(byName(QStringLiteral("Maple Court")), QStringList());
        // The apostrophe must reach the procedure as plain text: the result has to be an empty
        // list, not the "failed: ..." entry of a broken statement.
        QCOMPARE(byName(QStringLiteral("O'Neil House")), QStringList());
    }

    // Vacant and Offered units, in the property's order; Occupied, Unavailable, Deleted and
    // Inactive ones are not offered.
    void availableUnitsAreVacantOrOffered_data() { TestDatabase::addBackendData(); }
    void availableUnitsAreVacantOrOffered()
    {
        DBTEST_OPEN(db);
        const int p = dbtest::property(conn, QStringLiteral("P1"));
        // Status by unit index. Only 0 and 4 may be listed, which are U1 and U3.
        const int statuses[] = {1, 0, 2, 4, 3, 5};
        for (int i = 0; i < 6; ++i) {
            // Positions run against the order of insertion: U1 gets 9 and U3 gets 7, so U3 must
            // come first. Sorting by id or by unit number would give U1 first and fail.
            const int u = addUnit(conn, p, QStringLiteral("U%1").arg(i), 10 - i);
            QVERIFY(exec(conn, QStringLiteral("UPDATE [Unit] SET [Status]=? WHERE [ID]=?;"), {statuses[i], u}));
        }
        // A unit of another property, which must not turn up in P1's list.
        addUnit(conn, dbtest::property(conn, QStringLiteral("P2")), QStringLiteral("X1"));
        QCOMPARE(column(conn, QStringLiteral("sprUnitByPropID"), {intArg(QStringLiteral("PID"), p)}, QStringLiteral("UnitNumber")),
                 (QStringList{QStringLiteral("U3"), QStringLiteral("U1")}));
    }

    // A tenant number's tenancies, the current one first and a past one last.
    void tenancyByNumberCurrentFirst_data() { TestDatabase::addBackendData(); }
    void tenancyByNumberCurrentFirst()
    {
        DBTEST_OPEN(db);
        const Home h = home(conn, QStringLiteral("P1"), QStringLiteral("101"));
        const int other = addUnit(conn, h.propertyId, QStringLiteral("102"));
        const tenanttest::Tenancy t = addTenancy(conn, h.unitId, QStringLiteral("T0001"), QStringLiteral("Li"), QStringLiteral("Ann"), 1);
        // The current tenancy is inserted after the past one, so rows returned simply in order of
        // insertion would fail the check. Both rows share one tenant and applicant and differ in
        // unit and status.
        insertRow(conn, QStringLiteral("TenantUnit"),
                  {{QStringLiteral("Tenant_ID"), t.tenantId}, {QStringLiteral("Unit_ID"), other},
                   {QStringLiteral("Applicant_ID"), t.applicantId}, {QStringLiteral("Status"), 0}});
        // The number is passed with a leading blank, which must not prevent the match.
        QCOMPARE(column(conn, QStringLiteral("sprTenantInfoNum"), {textArg(QStringLiteral("TNum"), QStringLiteral(" T0001"), 20)},
                        QStringLiteral("Unit_ID")),
                 (QStringList{QString::number(other), QString::number(h.unitId)}));
    }

    // The old tenancy becomes Past; the new one starts on the move-in (the schedule, the
    // payment plan and the old tenancy's last day are the move's to write, not the procedure's);
    // the new unit is Occupied, the old one stays let while the move-in is still to come.
    void movingEndsTheOldTenancyAndStartsTheNew_data() { TestDatabase::addBackendData(); }
    void movingEndsTheOldTenancyAndStartsTheNew()
    {
        QFETCH(QString, backend);
        MOVE_OFFICE_ON(backend);
        const int oldUnit = o.from.unitId;
        const int newUnit = o.vacantUnit;
        QVERIFY2(move(conn, o.li.tenantId, newUnit, QDate(2027, 1, 15), oldUnit, o.toPropertyId, o.from.propertyId),
                 qPrintable(errorText(conn)));
        QCOMPARE(tenancyValue(conn, QStringLiteral("Status"), o.li.tenantId, oldUnit).toInt(), 1);
        QVERIFY(tenancyValue(conn, QStringLiteral("MoveOut"), o.li.tenantId, oldUnit).isNull());
        QCOMPARE(tenancyValue(conn, QStringLiteral("MaintainedBy"), o.li.tenantId, oldUnit).toString(), QStringLiteral("clerk"));
        QCOMPARE(tenancyValue(conn, QStringLiteral("Status"), o.li.tenantId, newUnit).toInt(), 0);
        QCOMPARE(tenancyValue(conn, QStringLiteral("MoveIn"), o.li.tenantId, newUnit).toDate(), QDate(2027, 1, 15));
        QCOMPARE(tenancyValue(conn, QStringLiteral("Applicant_ID"), o.li.tenantId, newUnit).toInt(), o.li.applicantId);
        QCOMPARE(tenancyValue(conn, QStringLiteral("Rent"), o.li.tenantId, newUnit).toLongLong(), qint64(6500000));
        QCOMPARE(tenancyValue(conn, QStringLiteral("EnteredBy"), o.li.tenantId, newUnit).toString(), QStringLiteral("clerk"));
        // Until the rest of the move is written, the tenant's two schedule rows and the payment
        // plan still belong to the old unit. Code that ran the procedure alone would leave them
        // there.
        QCOMPARE(value(conn, QStringLiteral("SELECT COUNT(*) FROM [UnitRent] WHERE [Unit_ID]=?;"), newUnit).toInt(), 0);
        QCOMPARE(value(conn, QStringLiteral("SELECT COUNT(*) FROM [UnitRent] WHERE [Unit_ID]=?;"), oldUnit).toInt(), 2);
        QCOMPARE(value(conn, QStringLiteral("SELECT [Unit_ID] FROM [UnitPayment] WHERE [Tenant_ID]=?;"), o.li.tenantId).toInt(),
                 oldUnit);
        QCOMPARE(value(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?;"), oldUnit).toInt(), 1);
        QCOMPARE(value(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?;"), newUnit).toInt(), 1);
    }

    // A Future tenancy stays Future in its new unit.
    void aFutureTenancyStaysFuture_data() { TestDatabase::addBackendData(); }
    void aFutureTenancyStaysFuture()
    {
        QFETCH(QString, backend);
        MOVE_OFFICE_ON(backend);
        // Set before the move, while the tenant has only the one tenancy row, so the procedure
        // meets a Future tenancy as the one to leave.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [Status]=3 WHERE [Tenant_ID]=?;"), {o.li.tenantId}));
        QVERIFY2(move(conn, o.li.tenantId, o.vacantUnit, QDate(2027, 2, 1), o.from.unitId, o.toPropertyId, o.from.propertyId),
                 qPrintable(errorText(conn)));
        QCOMPARE(tenancyValue(conn, QStringLiteral("Status"), o.li.tenantId, o.vacantUnit).toInt(), 3);
        // The tenancy left behind becomes Past even though it was still Future; only the new row
        // keeps status 3.
        QCOMPARE(tenancyValue(conn, QStringLiteral("Status"), o.li.tenantId, o.from.unitId).toInt(), 1);
    }

    // Back to a unit it left: its earlier tenancy row there is taken up again, not doubled.
    void movingBackTakesUpTheEarlierTenancy_data() { TestDatabase::addBackendData(); }
    void movingBackTakesUpTheEarlierTenancy()
    {
        QFETCH(QString, backend);
        MOVE_OFFICE_ON(backend);
        QVERIFY(move(conn, o.li.tenantId, o.vacantUnit, QDate(2027, 1, 15), o.from.unitId, o.toPropertyId, o.from.propertyId));
        // The same move with both pairs swapped: the unit just taken is now the old one, and the
        // first unit is the destination.
        QVERIFY2(move(conn, o.li.tenantId, o.from.unitId, QDate(2027, 6, 1), o.vacantUnit, o.from.propertyId, o.toPropertyId),
                 qPrintable(errorText(conn)));
        // Two moves, yet two rows: the first move adds one for the new unit, and the second reuses
        // the row of the original unit.
        QCOMPARE(value(conn, QStringLiteral("SELECT COUNT(*) FROM [TenantUnit] WHERE [Tenant_ID]=?;"), o.li.tenantId).toInt(), 2);
        QCOMPARE(tenancyValue(conn, QStringLiteral("Status"), o.li.tenantId, o.from.unitId).toInt(), 0);
        QCOMPARE(tenancyValue(conn, QStringLiteral("MoveIn"), o.li.tenantId, o.from.unitId).toDate(), QDate(2027, 6, 1));
        // An empty date and a null both count as having no last day, so either is accepted.
        QVERIFY(DateText::isEmptyDate(tenancyValue(conn, QStringLiteral("MoveOut"), o.li.tenantId, o.from.unitId).toDate())
                || tenancyValue(conn, QStringLiteral("MoveOut"), o.li.tenantId, o.from.unitId).isNull());
        QCOMPARE(tenancyValue(conn, QStringLiteral("Status"), o.li.tenantId, o.vacantUnit).toInt(), 1);
        QCOMPARE(value(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?;"), o.from.unitId).toInt(), 1);
        // Moved back ahead of the day: the unit left stays let until then.
        QCOMPARE(value(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?;"), o.vacantUnit).toInt(), 1);
        // The schedule rows stayed with this unit through both moves, neither copied nor removed.
        QCOMPARE(value(conn, QStringLiteral("SELECT COUNT(*) FROM [UnitRent] WHERE [Unit_ID]=?;"), o.from.unitId).toInt(), 2);
    }

    // The taken-up row carries the rent of the tenancy that moves back, not its own old one,
    // and none of the old stay's first and last month's rents.
    void movingBackBringsTheMovingRent_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<qint64>("oldRent");
        QTest::addColumn<int>("oldMarket");
        QTest::addColumn<qint64>("movingRent");
        QTest::addColumn<int>("movingMarket");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            // The two rows pull in opposite directions: here the moving rent is higher and the
            // flag goes from 0 to 1, below it is lower and the flag goes from 1 to 0. Keeping the
            // old values, or taking the larger rent, fails at least one of them.
            QTest::addRow("%s market rent now", b.constData()) << backend << qint64(5000000) << 0 << qint64(7250000) << 1;
            QTest::addRow("%s no longer market rent", b.constData()) << backend << qint64(9000000) << 1 << qint64(6100000) << 0;
        }
    }
    void movingBackBringsTheMovingRent()
    {
        QFETCH(QString, backend);
        QFETCH(qint64, oldRent);
        QFETCH(int, oldMarket);
        QFETCH(qint64, movingRent);
        QFETCH(int, movingMarket);
        MOVE_OFFICE_ON(backend);
        QVERIFY(move(conn, o.li.tenantId, o.vacantUnit, QDate(2027, 1, 15), o.from.unitId, o.toPropertyId, o.from.propertyId));
        // Planted between the two moves, when this row is the past tenancy about to be taken up.
        // The first and last rents are made non-zero so that the zeros checked later can only come
        // from the second move clearing them.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [Rent]=?,[IsMarketRent]=?,[FirstRent]=1230000,"
                                          "[LastRent]=4560000 WHERE [Tenant_ID]=? AND [Unit_ID]=?;"),
                     {oldRent, oldMarket, o.li.tenantId, o.from.unitId}));
        // The tenancy that moves back gets a different rent and flag, so the checks can tell which
        // row the values came from.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [Rent]=?,[IsMarketRent]=? WHERE [Tenant_ID]=? AND [Unit_ID]=?;"),
                     {movingRent, movingMarket, o.li.tenantId, o.vacantUnit}));
        QVERIFY2(move(conn, o.li.tenantId, o.from.unitId, QDate(2027, 6, 1), o.vacantUnit, o.from.propertyId, o.toPropertyId),
                 qPrintable(errorText(conn)));
        QCOMPARE(tenancyValue(conn, QStringLiteral("Rent"), o.li.tenantId, o.from.unitId).toLongLong(), movingRent);
        QCOMPARE(tenancyValue(conn, QStringLiteral("IsMarketRent"), o.li.tenantId, o.from.unitId).toInt(), movingMarket);
        QCOMPARE(tenancyValue(conn, QStringLiteral("FirstRent"), o.li.tenantId, o.from.unitId).toLongLong(), qint64(0));
        QCOMPARE(tenancyValue(conn, QStringLiteral("LastRent"), o.li.tenantId, o.from.unitId).toLongLong(), qint64(0));
        // The tenancy left behind keeps what it had.
        QCOMPARE(tenancyValue(conn, QStringLiteral("Rent"), o.li.tenantId, o.vacantUnit).toLongLong(), movingRent);
    }

    // A move to the unit it lives in changes nothing.
    void movingToItsOwnUnitChangesNothing_data() { TestDatabase::addBackendData(); }
    void movingToItsOwnUnitChangesNothing()
    {
        QFETCH(QString, backend);
        MOVE_OFFICE_ON(backend);
        // Old and new unit are the same, so ending the old tenancy would end the only one the
        // tenant has. The call must still report success, and the move-in must stay 1 March 2024
        // instead of becoming 15 January 2027.
        QVERIFY(move(conn, o.li.tenantId, o.from.unitId, QDate(2027, 1, 15), o.from.unitId, o.from.propertyId, o.from.propertyId));
        QCOMPARE(tenancyValue(conn, QStringLiteral("Status"), o.li.tenantId, o.from.unitId).toInt(), 0);
        QCOMPARE(tenancyValue(conn, QStringLiteral("MoveIn"), o.li.tenantId, o.from.unitId).toDate(), QDate(2024, 3, 1));
        QCOMPARE(value(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?;"), o.from.unitId).toInt(), 1);
    }

    // Only the destination's offers still Offered expire, with "Unit Occupied".
    void onlyOpenOffersOfTheUnitExpire_data() { TestDatabase::addBackendData(); }
    void onlyOpenOffersOfTheUnitExpire()
    {
        QFETCH(QString, backend);
        MOVE_OFFICE_ON(backend);
        // An open offer in the same property but for another unit: expiring by property alone
        // would catch it.
        const int elsewhere = insertRow(conn, QStringLiteral("Offer"),
                                        {{QStringLiteral("Applicant_ID"), o.li.applicantId}, {QStringLiteral("Property_ID"), o.toPropertyId},
                                         {QStringLiteral("Unit_ID"), o.occupiedUnit}, {QStringLiteral("Status"), 0}});
        // Called directly, with no move run first, so the offer changes checked below come from
        // this routine alone.
        QVERIFY2(tenants::moving::expireUnitOffers(conn, o.toPropertyId, o.vacantUnit, QStringLiteral("clerk"), QDate(2026, 12, 14)),
                 qPrintable(errorText(conn)));
        const QString status = QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID]=?;");
        const QString comment = QStringLiteral("SELECT [Comment] FROM [Offer] WHERE [ID]=?;");
        QCOMPARE(value(conn, status, o.openOffer).toInt(), 3);
        QCOMPARE(value(conn, comment, o.openOffer).toString(), QStringLiteral("Unit Occupied"));
        // The declined offer is for contrast: it keeps both its status and its own comment, so a
        // blanket update of the unit's offers would show up here.
        QCOMPARE(value(conn, status, o.declinedOffer).toInt(), 2);
        QCOMPARE(value(conn, comment, o.declinedOffer).toString(), QStringLiteral("too far"));
        QCOMPARE(value(conn, status, elsewhere).toInt(), 0);
    }
};

// The .moc include has to stay below the class: Q_OBJECT is used inside a .cpp, and that generated
// code holds the meta-object through which Qt Test finds the private slots.
TENMORA_TEST(TestMoveProcedures)
#include "tst_MoveProcedures.moc"
