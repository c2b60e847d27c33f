#include "tests/database/DatabaseTestSupport.h"
#include "tests/movetenant/MoveOffice.h"
#include "tests/support/TestRegistry.h"

#include "program/tenants/MoveTenant.h"

#include "common/DisplayHelpers.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/ui/EditBox.h"

#include <QComboBox>
#include <QTest>

using namespace movetest;
using namespace tenanttest;

namespace {

// Every row a move writes, of the tenant and of the units, as text.
QString stored(data::Connection &c, int tenantId)
{
    QStringList lines;
    const QList<QPair<QString, QVariantList>> reads = {
        {QStringLiteral("SELECT [Unit_ID],[Status],[MoveIn],[MoveOut],[StartDate] FROM [TenantUnit] WHERE [Tenant_ID]=? ORDER BY [ID];"),
         {tenantId}},
        {QStringLiteral("SELECT [Unit_ID],[Rent],[StartDate],[EndDate] FROM [UnitRent] WHERE [Tenant_ID]=? ORDER BY [ID];"), {tenantId}},
        {QStringLiteral("SELECT [Unit_ID],[PaymentType_ID] FROM [UnitPayment] WHERE [Tenant_ID]=? ORDER BY [ID];"), {tenantId}},
        {QStringLiteral("SELECT [ID],[Status] FROM [Unit] ORDER BY [ID];"), {}}};
    for (const auto &read : reads) {
        bool ok = false;
        data::Recordset r = c.query(read.first, read.second, &ok);
        if (!ok)
            return QStringLiteral("failed ") + dbtest::errorText(c);
        for (r.moveFirst(); !r.eof(); r.moveNext()) {
            QStringList fields;
            for (int k = 0; k < r.fieldCount(); ++k)
                fields << r.field(k).toText();
            lines << fields.join(QLatin1Char(' '));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// T0001 entered on a Move A Tenant screen to go to unit 204 on the given day of next month,
// ready for Update.
bool toSpareUnit(MoveScreen &screen, int day)
{
    if (!screen.enterTenant(QStringLiteral("T0001")) || !screen.enterProperty(QStringLiteral("Maple Court P2")))
        return false;
    const int index = screen.units()->findText(QStringLiteral("204"), Qt::MatchStartsWith);
    if (index < 0)
        return false;
    screen.chooseUnit(index);
    screen.box("eqeMoveIn")->setText(dayTyped(nextMonth(day)));
    return screen.updateEnabled();
}

}

class TestMoveInOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // T0001 moved from 101 to 201 for the 15th of next month, then moved on from 201 to 204
    // on a second day, through the Move A Tenant screen or by the move's own road as a stale
    // screen would reach it: a second move-in on or before the first one is refused with the
    // first move-in named, and nothing is written; a later one is taken.
    void aSecondMoveOnOrBeforeTheFirstMoveInIsRefused_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("road");      // "screen" or "writer"
        QTest::addColumn<int>("secondDay");     // of next month
        QTest::addColumn<bool>("refused");
        for (const QString &b : TestDatabase::backends()) {
            const QByteArray n = b.toLatin1();
            for (const char *road : {"screen", "writer"}) {
                auto row = [&](const char *name) -> QTestData & {
                    return QTest::addRow("%s, %s, %s", n.constData(), road, name) << b << QString::fromLatin1(road);
                };
                row("before the first move-in") << 10 << true;
                row("on the first move-in") << 15 << true;
                row("the day after it") << 16 << false;
            }
        }
    }
    void aSecondMoveOnOrBeforeTheFirstMoveInIsRefused()
    {
        QFETCH(QString, backend);
        QFETCH(QString, road);
        QFETCH(int, secondDay);
        QFETCH(bool, refused);
        MOVE_OFFICE_ON(backend);
        const int spare = addUnit(conn, o.toPropertyId, QStringLiteral("204"), 4);
        {
            MoveScreen first(conn);
            first.prepareMove(dayTyped(nextMonth(15)));
            first.screen->qvbUpdate_Click();
            QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Move Successful")});
        }
        dialogs.clear();
        const QString before = stored(conn, o.li.tenantId);

        if (road == QLatin1String("screen")) {
            MoveScreen second(conn);
            QVERIFY(toSpareUnit(second, secondDay));
            second.screen->qvbUpdate_Click();
        } else {
            tenants::moving::MoveRequest move;
            move.tenantId = o.li.tenantId;
            move.unitId = spare;
            move.propertyId = o.toPropertyId;
            move.oldUnitId = o.vacantUnit;
            move.oldPropertyId = o.toPropertyId;
            move.moveIn = nextMonth(secondDay);
            move.today = QDate::currentDate();
            move.login = QStringLiteral("clerk");
            move.read = scheduleOf(conn, o.li.tenantId, o.vacantUnit);
            QDate firstMoveIn;
            const auto result = tenants::moving::moveTenancy(conn, move, &firstMoveIn);
            QCOMPARE(result, refused ? tenants::moving::MoveResult::TooEarly : tenants::moving::MoveResult::Moved);
            if (refused)
                QCOMPARE(firstMoveIn, nextMonth(15));
        }

        if (refused) {
            if (road == QLatin1String("screen"))
                QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("The Move In date must be after %1.")
                                                          .arg(Display_Date(QVariant(nextMonth(15)), 4))});
            QCOMPARE(stored(conn, o.li.tenantId), before);
        } else {
            QCOMPARE(tenancyValue(conn, QStringLiteral("MoveIn"), o.li.tenantId, spare).toDate(), nextMonth(secondDay));
            QCOMPARE(tenancyValue(conn, QStringLiteral("MoveOut"), o.li.tenantId, o.vacantUnit).toDate(),
                     nextMonth(secondDay - 1));
        }
    }

    // Two workstations open Move A Tenant for T0001 in 101. The first moves it to 201 for the
    // 15th of next month; the second, its screen still showing 101, then moves it to 204 on a
    // day before, on or after that move-in. The tenancy it shows has ended by then: the second
    // move is refused, nothing of it is written, and the first stands.
    void aStaleScreenDoesNotMoveAgain_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("secondDay");
        for (const QString &b : TestDatabase::backends()) {
            const QByteArray n = b.toLatin1();
            for (const int day : {10, 15, 20})
                QTest::addRow("%s, second move-in on the %d", n.constData(), day) << b << day;
        }
    }
    void aStaleScreenDoesNotMoveAgain()
    {
        QFETCH(QString, backend);
        QFETCH(int, secondDay);
        MOVE_OFFICE_ON(backend);
        const int spare = addUnit(conn, o.toPropertyId, QStringLiteral("204"), 4);
        data::Connection other;
        QVERIFY(o.db.openAnother(other));

        MoveScreen first(conn);
        first.prepareMove(dayTyped(nextMonth(15)));
        MoveScreen second(other);
        QVERIFY(toSpareUnit(second, secondDay));

        first.screen->qvbUpdate_Click();
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Move Successful")});
        dialogs.clear();
        const QString afterFirst = stored(conn, o.li.tenantId);
        second.screen->qvbUpdate_Click();
        QCOMPARE(dialogs.count(), 1);
        QVERIFY2(!dialogs.titles().contains(QStringLiteral("Move Successful")), qPrintable(dialogs.texts().join(QLatin1Char('|'))));
        QCOMPARE(stored(conn, o.li.tenantId), afterFirst);
        QVERIFY(!tenancyValue(conn, QStringLiteral("MoveIn"), o.li.tenantId, spare).isValid());
        QCOMPARE(tenancyValue(conn, QStringLiteral("MoveIn"), o.li.tenantId, o.vacantUnit).toDate(), nextMonth(15));
    }
};

TENMORA_TEST(TestMoveInOrder)
#include "tst_MoveInOrder.moc"
