/*
 * Checks the rules behind a tenant's move as plain function calls, with no database or screen:
 * which entry steps are open, when an update is ready, and which rows the summary holds. The first
 * two checks are table-driven: Qt Test runs the _data slot, then the body once for each row.
 * QFETCH finds a column by its name and type, so both must agree between the two slots. Each row
 * carries its own starting state, so rows can be added or reordered freely.
 */
#include "tests/support/TestRegistry.h"

#include "program/tenants/MoveTenant.h"

#include <QTest>

using namespace tenants;
using namespace tenants::moving;

// Lets a QTest column hold MoveSteps; it has to stand at global scope, ahead of the first
// addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(tenants::moving::MoveSteps)

class TestMoveRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Setting a step sets it and closes every later one; a later step opens only by its own call.
    void settingAStepClosesTheLaterOnes_data()
    {
        QTest::addColumn<MoveSteps>("before");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("step");
        QTest::addColumn<MoveSteps>("after");
        const MoveSteps none;
        const MoveSteps all{true, true, true};
        QTest::newRow("opening") << none << false << 1 << none;
        QTest::newRow("tenancy found") << none << true << 1 << MoveSteps{true, false, false};
        QTest::newRow("tenant number typed") << all << false << 1 << none;
        QTest::newRow("tenancy found again") << all << true << 1 << MoveSteps{true, false, false};
        // Closing step 2 leaves step 1 open: {1,1,1} becomes {1,0,0}, so the property can still be
        // retyped.
        QTest::newRow("property typed") << all << false << 2 << MoveSteps{true, false, false};
        QTest::newRow("units listed") << MoveSteps{true, false, false} << true << 2 << MoveSteps{true, true, false};
        QTest::newRow("unit chosen") << MoveSteps{true, true, false} << true << 3 << all;
        // Steps run from 1 to 3; a number outside them changes nothing, even when it asks to
        // close.
        QTest::newRow("unknown step") << all << false << 4 << all;
        // Step 0 must not count as one before step 1, or closing the later steps would shut the
        // open property.
        QTest::newRow("step 0") << MoveSteps{true, false, false} << true << 0 << MoveSteps{true, false, false};
    }
    void settingAStepClosesTheLaterOnes()
    {
        QFETCH(MoveSteps, before);
        QFETCH(bool, enabled);
        QFETCH(int, step);
        QFETCH(MoveSteps, after);
        const MoveSteps got = enableMoveStep(before, enabled, step);
        // The message prints the three flags reached, such as "1 0 0", so a failing row shows
        // which step differs.
        QVERIFY2(got == after, qPrintable(QStringLiteral("%1 %2 %3").arg(got.property).arg(got.unit).arg(got.moveIn)));
    }

    // Update needs every input and a real move-in date: neither blank nor the bare pattern.
    void updateNeedsARealMoveInDate_data()
    {
        QTest::addColumn<QString>("tenant");
        QTest::addColumn<QString>("property");
        QTest::addColumn<bool>("unit");
        QTest::addColumn<QString>("moveIn");
        QTest::addColumn<bool>("ready");
        const QString t = QStringLiteral("T0001");
        const QString p = QStringLiteral("Maple Court P2");
        // The one ready row; every row below changes a single input of it, so a false result
        // points at that input.
        QTest::newRow("all given") << t << p << true << QStringLiteral("02/15/2027") << true;
        QTest::newRow("blank tenant") << QStringLiteral("  ") << p << true << QStringLiteral("02/15/2027") << false;
        QTest::newRow("blank property") << t << QString() << true << QStringLiteral("02/15/2027") << false;
        QTest::newRow("no unit chosen") << t << p << false << QStringLiteral("02/15/2027") << false;
        QTest::newRow("no move-in") << t << p << true << QStringLiteral(" ") << false;
        // Fits the pattern, but February 2005 has 28 days.
        QTest::newRow("31 February") << t << p << true << QStringLiteral("02/31/2005") << false;
        QTest::newRow("bare pattern") << t << p << true << QStringLiteral("MM/DD/YYYY") << false;
        // A real calendar day that stands for no date, so parsing successfully is not enough.
        QTest::newRow("empty date") << t << p << true << QStringLiteral("12/31/1899") << false;
        QTest::newRow("letters") << t << p << true << QStringLiteral("soon") << false;
    }
    void updateNeedsARealMoveInDate()
    {
        QFETCH(QString, tenant);
        QFETCH(QString, property);
        QFETCH(bool, unit);
        QFETCH(QString, moveIn);
        QFETCH(bool, ready);
        QCOMPARE(updateReady(tenant, property, unit, moveIn, 4), ready);
    }

    // A tenant without a first name shows a leading blank; the address is the line given.
    void summaryShowsNamePropertyAddressAndUnit()
    {
        TenantInfo t;
        t.LastName = QStringLiteral("Li");
        t.Name = QStringLiteral("Maple Court P1");
        t.UnitNumber = QStringLiteral("101");
        const auto rows = summaryRows(t, QStringLiteral("Toronto, ON"));
        // Checked first, because at() must not be called past the end.
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows.at(0), qMakePair(QStringLiteral("Name:"), QStringLiteral(" Li")));
        // Blank pairs are rows too and count towards the six.
        QCOMPARE(rows.at(1), qMakePair(QString(), QString()));
        QCOMPARE(rows.at(2), qMakePair(QStringLiteral("Property:"), QStringLiteral("Maple Court P1")));
        QCOMPARE(rows.at(3), qMakePair(QStringLiteral("Address:"), QStringLiteral("Toronto, ON")));
        QCOMPARE(rows.at(4), qMakePair(QStringLiteral("Unit:"), QStringLiteral("101")));
        QCOMPARE(rows.at(5), qMakePair(QString(), QString()));
    }
};

TENMORA_TEST(TestMoveRules)
#include "tst_MoveRules.moc"
