#include "tests/database/DatabaseTestSupport.h"
#include "tests/movetenant/CarryOffice.h"
#include "tests/support/TestRegistry.h"

#include "platform/data/Connection.h"

#include <QTest>

using namespace carrytest;

class TestMoveReaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // T0001, who carries an add-on, a plan and a household, moves from unit 101 of Maple Court
    // P1 to its unit 102, the move entered twenty days before the move-in. Every
    // reader of a unit's status shows 101 Occupied on the day before the move-in and Vacant on
    // the move-in: the applicant's finders list it and the property whose only free unit it is,
    // as the Wait List offers it. The stored status of 101 stays as it was written.
    void everyReaderShowsTheOldUnitLetUntilTheMoveIn_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("moveInFromToday");
        QTest::addColumn<QString>("shown");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s, the day before the move-in", qPrintable(b)) << b << 1 << QStringLiteral("Occupied");
            QTest::addRow("%s, on the move-in", qPrintable(b)) << b << 0 << QStringLiteral("Vacant");
        }
    }
    void everyReaderShowsTheOldUnitLetUntilTheMoveIn()
    {
        QFETCH(QString, backend);
        QFETCH(int, moveInFromToday);
        QFETCH(QString, shown);
        CARRY_OFFICE_ON(backend, Start::LongAgo);
        // The finders and the Wait List list units of a type, of an active property.
        const int unitType = dbtest::optionRow(conn, QStringLiteral("UnitType"), QStringLiteral("1B"), QStringLiteral("One bedroom"));
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Unit] SET [UnitType_ID] = ?;"), {unitType}));
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Property] SET [Active] = 1;")));
        const int applicantId =
            dbtest::applicant(conn, QStringLiteral("A-7"), dbtest::contact(conn, QStringLiteral("Oh"), QStringLiteral("Di")));

        // Entered twenty days ago through the move's own road, as the Move A Tenant screen
        // entered it on its day: the unit's row still holds the Occupied then written.
        const QDate today = QDate::currentDate();
        QVERIFY2(o.moveEntered(o.p1, o.unit102, today.addDays(moveInFromToday), today.addDays(-20)),
                 qPrintable(dbtest::errorText(conn)));

        QStringList expected;
        for (const char *reader : {"Offer Property Finder", "Offer Unit Finder", "Wait List", "Unit Details", "Unit List",
                                   "Vacant Units", "Property Units and Tenants", "Units screen"})
            expected << QLatin1String(reader) + QStringLiteral(": ") + shown;
        // Joined, so that a failure names every reader that differs.
        QCOMPARE(unitReaders(o, applicantId).join(QLatin1Char('\n')), expected.join(QLatin1Char('\n')));
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID] = ?;"), {o.unit101}).toInt(), 1);
    }
};

TENMORA_TEST(TestMoveReaders)
#include "tst_MoveReaders.moc"
