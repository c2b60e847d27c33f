#include "tests/database/DatabaseTestSupport.h"
#include "tests/movetenant/CarryOffice.h"
#include "tests/support/TestRegistry.h"

#include "program/documents/RentRun.h"
#include "program/tenants/MoveTenant.h"
#include "program/tenants/TenantScreenRules.h"

#include <QTest>
#include <algorithm>
#include <cmath>

using namespace carrytest;
using tenanttest::dayOf;
using tenanttest::dayShare;
using tenanttest::monthStart;

namespace {

const qint64 AddOn = 50;
const qint64 Plan = 650;

// One line of a month: the tenancy's unit, the days it holds and what they cost before the add-on.
struct Line
{
    QString unit;
    int days;
    qint64 rent;
};

// A tenancy holding days of a month at a monthly rent.
Line held(const QString &unit, int days, qint64 monthly, const QDate &month)
{
    return Line{unit, days, dayShare(monthly, days, month.daysInMonth())};
}

// The month as the Rent Charges screen lists it once accepted: one line per tenancy in the order
// they hold the month, numbered with the month and "-2", "-3" after the first; the add-on once,
// on the line with the month's own number. Then the one automatic payment of the plan's amount,
// allocated to the lines in number order ("*": not looked at), and every day held once.
QString monthOf(const QDate &month, const QVector<Line> &lines, const QString &payments = QString())
{
    QStringList shown;
    QStringList allocated;
    qint64 left = Plan;
    for (int i = 0; i < lines.size(); ++i) {
        const QString number = QStringLiteral("T0001-%1%2").arg(month.toString(QStringLiteral("MMyy")),
                                                                  i ? QStringLiteral("-%1").arg(i + 1) : QString());
        const qint64 charged = lines[i].rent + (i ? 0 : AddOn);
        shown << QStringLiteral("%1 %2 %3:%4").arg(number, amount(charged), lines[i].unit).arg(lines[i].days);
        const qint64 paid = std::min(left, charged);
        if (paid > 0)
            allocated << number + QLatin1Char(' ') + amount(paid);
        left -= paid;
    }
    return month.toString(QStringLiteral("yyyy-MM: ")) + shown.join(QStringLiteral(" | ")) + QStringLiteral(" || ")
        + (payments.isEmpty() ? amount(Plan) + QStringLiteral(" to ") + allocated.join(QStringLiteral(", ")) : payments)
        + QStringLiteral(" || held once");
}

// The month as above, then what Pre Rent PAP PDC lists for it before its acceptance and the
// prepayments its acceptance leaves.
QString foreseen(const QString &month, const QString &papPdc, const QString &prepaid = QStringLiteral("none"))
{
    return month + QStringLiteral(" || PAP PDC ") + papPdc + QStringLiteral(" || prepaid ") + prepaid;
}

// The tenancies holding a day from today, with the rent the tenant screen's header shows for each.
using Ahead = QVector<QPair<QString, qint64>>;

// A step after the moves: a single rent of a month stored for the tenancy of a unit
// ("single rent"), or a day typed into the tenant screen's "eqeMoveIn" or "eqeMoveOut" box of
// that tenancy and saved.
struct After
{
    QString what;
    QString unit;
    QDate day;
};

}

Q_DECLARE_METATYPE(carrytest::Move)
Q_DECLARE_METATYPE(QVector<carrytest::Move>)
Q_DECLARE_METATYPE(Ahead)
Q_DECLARE_METATYPE(After)
Q_DECLARE_METATYPE(QVector<After>)

class TestMoveCarry : public QObject
{
    Q_OBJECT

    // Every difference between what a reader shows and what it should, each named.
    struct Checks
    {
        QStringList failures;
        void operator()(const QString &what, const QString &actual, const QString &expected)
        {
            if (actual != expected)
                failures << QStringLiteral("%1\n    actual:   %2\n    expected: %3").arg(what, actual, expected);
        }
        QByteArray text() const { return failures.join(QLatin1Char('\n')).toUtf8(); }
    };

    // Each month accepted in turn, then read as the Rent Charges screen lists it; where the
    // expected month says so, Pre Rent PAP PDC printed before the acceptance and the
    // prepayments after.
    static void checkMonths(Office &o, const QStringList &months, Checks &check)
    {
        data::Connection &conn = o.c();
        for (const QString &expected : months) {
            const QDate month = QDate::fromString(expected.left(7) + QStringLiteral("-01"), Qt::ISODate);
            const QString named = month.toString(QStringLiteral("yyyy-MM"));
            const QStringList parts = expected.split(QStringLiteral(" || "));
            const QString papPdc = parts.size() > 3 ? carrytest::papPdc(o, month) : QString();
            if (documents::rentsDone(conn, month.year(), month.month()) != documents::MonthState::Done)
                check(named + QStringLiteral(" acceptance"), o.accept(month), QStringLiteral("accepted"));
            const QString payments = parts.value(1) == QLatin1String("*") ? QStringLiteral("*") : automaticPayments(o, month);
            QString actual = month.toString(QStringLiteral("yyyy-MM: ")) + monthLines(o, month) + QStringLiteral(" || ")
                + payments + QStringLiteral(" || ") + daysHeld(o, month);
            if (parts.size() > 3)
                actual = foreseen(actual, papPdc, prepaid(o, month));
            check(named + QStringLiteral(" lines || automatic payments || days held [|| PAP PDC || prepaid]"), actual,
                  expected);
        }
    }

private Q_SLOTS:
    // T0001 pays 650.00 through a pre-authorised plan of 650.00, has a 50.00 add-on and a
    // household, and moves through the Move A Tenant screen; each month around the move is then
    // accepted on the rent run. Everything the tenant carries follows the days as the rent does:
    // each month lists a line per tenancy holding its days, the add-on once on the line with the
    // month's own number, and one automatic payment of 650.00 allocated to the lines in number
    // order; the header of a tenancy moved into shows the rent of its first day held; Tenant
    // Rent Details prints each tenancy's rent and the add-on once; unit 101 is let until the
    // move-in and vacant from it.
    void everythingTheTenantCarriesFollowsTheMove_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("before");        // "accepted": this month accepted first; "single rent":
                                                    // next month's single rent stored first
        QTest::addColumn<QVector<Move>>("moves");
        QTest::addColumn<QStringList>("months");
        QTest::addColumn<Ahead>("ahead");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("oldUnit");
        const QDate m0 = monthStart(0), m1 = monthStart(1), m2 = monthStart(2), m3 = monthStart(3);
        const int n0 = m0.daysInMonth(), n1 = m1.daysInMonth(), n2 = m2.daysInMonth();
        const QDate today = QDate::currentDate();
        const QString let = QStringLiteral("Units screen Occupied; Vacant Units 102 Vacant");
        const QString left = QStringLiteral("Units screen Vacant; Vacant Units 101 Vacant, 102 Vacant");
        const QString addOnOnce = QStringLiteral("; add-ons: Parking 50.00");
        const auto to = [](const char *property, const char *unit, const QDate &day) {
            return Move{QString::fromLatin1(property), QString::fromLatin1(unit), day};
        };
        for (const QString &b : TestDatabase::backends()) {
            const QByteArray name = b.toLatin1();
            const auto row = [&](const char *kind, Start start, const char *before) -> QTestData & {
                return QTest::addRow("%s, %s", name.constData(), kind) << b << int(start) << QString::fromLatin1(before);
            };
            row("entered ahead for the 1st", Start::LongAgo, "")
                << QVector<Move>{to("P2", "201", m1)}
                << QStringList{monthOf(m0, {held("101", n0, 650, m0)}), monthOf(m1, {held("201", n1, 650, m1)}),
                               monthOf(m2, {held("201", n2, 650, m2)})}
                << Ahead{{"101", 650}, {"201", 650}} << QStringLiteral("101 650.00, 201 -") + addOnOnce << let;
            if (today.day() < n0) {
                const int d = std::max(15, today.day() + 1);
                row("entered ahead for later this month", Start::LongAgo, "")
                    << QVector<Move>{to("P2", "201", dayOf(0, d))}
                    << QStringList{monthOf(m0, {held("101", d - 1, 650, m0), held("201", n0 - d + 1, 650, m0)}),
                                   monthOf(m1, {held("201", n1, 650, m1)})}
                    << Ahead{{"101", 650}, {"201", 650}}
                    << QStringLiteral("101 %1, 201 %2").arg(amount(dayShare(650, d - 1, n0)), amount(dayShare(650, n0 - d + 1, n0)))
                           + addOnOnce
                    << let;
            }
            row("entered ahead for two months on", Start::LongAgo, "")
                << QVector<Move>{to("P2", "201", dayOf(2, 15))}
                << QStringList{monthOf(m0, {held("101", n0, 650, m0)}), monthOf(m1, {held("101", n1, 650, m1)}),
                               monthOf(m2, {held("101", 14, 650, m2), held("201", n2 - 14, 650, m2)}),
                               monthOf(m3, {held("201", m3.daysInMonth(), 650, m3)})}
                << Ahead{{"101", 650}, {"201", 650}} << QStringLiteral("101 650.00, 201 -") + addOnOnce << let;
            // This month's rent accepted before the move stands for the whole month; moved in today.
            {
                const int d = today.day();
                const QString number = QStringLiteral("T0001-") + m0.toString(QStringLiteral("MMyy"));
                row("entered after the month's acceptance", Start::LongAgo, "accepted")
                    << QVector<Move>{to("P2", "201", today)}
                    << QStringList{m0.toString(QStringLiteral("yyyy-MM: ")) + number + QLatin1Char(' ') + amount(700)
                                       + QStringLiteral(" 101:%1 || ").arg(d - 1) + amount(Plan) + QStringLiteral(" to ")
                                       + number + QLatin1Char(' ') + amount(Plan) + QStringLiteral(" || held once"),
                                   monthOf(m1, {held("201", n1, 650, m1)})}
                    << Ahead{{"201", 650}}
                    << (d > 1 ? QStringLiteral("101 %1, ").arg(amount(dayShare(650, d - 1, n0))) : QString())
                           + QStringLiteral("201 %1").arg(amount(dayShare(650, n0 - d + 1, n0))) + addOnOnce
                    << left;
            }
            {
                Line back = held("101", 9, 650, m1);
                back.days += n1 - 19;
                back.rent += dayShare(650, n1 - 19, n1);
                row("moved and back within a month", Start::LongAgo, "")
                    << QVector<Move>{to("P2", "201", dayOf(1, 10)), to("P1", "101", dayOf(1, 20))}
                    << QStringList{monthOf(m0, {held("101", n0, 650, m0)}),
                                   foreseen(monthOf(m1, {back, held("201", 10, 650, m1)}), QStringLiteral("101 650.00")),
                                   monthOf(m2, {held("101", n2, 650, m2)})}
                    << Ahead{{"101", 650}, {"201", 650}} << QStringLiteral("101 650.00, 201 -") + addOnOnce << let;
            }
            row("moved twice within a month", Start::LongAgo, "")
                << QVector<Move>{to("P2", "201", dayOf(1, 10)), to("P2", "202", dayOf(1, 20))}
                << QStringList{monthOf(m0, {held("101", n0, 650, m0)}),
                               monthOf(m1, {held("101", 9, 650, m1), held("201", 10, 650, m1), held("202", n1 - 19, 650, m1)}),
                               monthOf(m2, {held("202", n2, 650, m2)})}
                << Ahead{{"101", 650}, {"201", 650}, {"202", 650}}
                << QStringLiteral("101 650.00, 201 -, 202 -") + addOnOnce << let;
            // At market rent: unit 101's 800.00, then unit 201's 900.00.
            row("market rent", Start::MarketRent, "")
                << QVector<Move>{to("P2", "201", dayOf(1, 15))}
                << QStringList{monthOf(m0, {held("101", n0, 800, m0)}),
                               monthOf(m1, {held("101", 14, 800, m1), held("201", n1 - 14, 900, m1)}),
                               monthOf(m2, {held("201", n2, 900, m2)})}
                << Ahead{{"101", 800}, {"201", 900}} << QStringLiteral("101 800.00, 201 -") + addOnOnce << let;
            // Moved into 101 this month: its first month is what the days from the move-in cost.
            // The plan starts on the move-in, after the month's pay day: it pays from next month.
            {
                const QDate in = today.day() > 1 ? today : today.addDays(1);
                const qint64 firstMonth = dayShare(650, n0 - in.day() + 1, n0);
                row("a recorded first month", Start::FirstMonth, "")
                    << QVector<Move>{to("P2", "201", dayOf(1, 15))}
                    << QStringList{monthOf(m0, {Line{"101", n0 - in.day() + 1, firstMonth}}, QStringLiteral("none")),
                                   monthOf(m1, {held("101", 14, 650, m1), held("201", n1 - 14, 650, m1)}),
                                   monthOf(m2, {held("201", n2, 650, m2)})}
                    << Ahead{{"101", firstMonth}, {"201", 650}}
                    << QStringLiteral("101 %1, 201 -").arg(amount(firstMonth)) + addOnOnce << let;
            }
            // Next month's rent stored by the charge screen before the move was entered stands
            // as charged: the run adds nothing beside it.
            row("a single rent stored before the move", Start::LongAgo, "single rent")
                << QVector<Move>{to("P2", "201", dayOf(1, 15))}
                << QStringList{monthOf(m0, {held("101", n0, 650, m0)}),
                               foreseen(m1.toString(QStringLiteral("yyyy-MM: ")) + QStringLiteral("T0001-")
                                            + m1.toString(QStringLiteral("MMyy ")) + amount(700)
                                            + QStringLiteral(" 101:14 || * || held once"),
                                        QStringLiteral("none")),
                               monthOf(m2, {held("201", n2, 650, m2)})}
                << Ahead{{"101", 650}, {"201", 650}} << QStringLiteral("101 650.00, 201 -") + addOnOnce << let;
        }
    }
    void everythingTheTenantCarriesFollowsTheMove()
    {
        QFETCH(QString, backend);
        QFETCH(int, start);
        QFETCH(QString, before);
        QFETCH(QVector<Move>, moves);
        QFETCH(QStringList, months);
        QFETCH(Ahead, ahead);
        QFETCH(QString, details);
        QFETCH(QString, oldUnit);
        CARRY_OFFICE_ON(backend, Start(start));
        if (before == QLatin1String("accepted"))
            QCOMPARE(o.accept(monthStart(0)), QStringLiteral("accepted"));
        if (before == QLatin1String("single rent"))
            QVERIFY2(o.singleRent(monthStart(1), o.unit101), qPrintable(dbtest::errorText(conn)));

        for (const Move &m : moves)
            QCOMPARE(o.move(m), QStringList{QStringLiteral("Move Successful: ") + tenants::moving::texts::moved()});

        Checks check;
        QStringList headersExpected, householdsExpected;
        for (const auto &[unit, rent] : ahead) {
            // The header shows the rent with the add-ons.
            headersExpected << unit + QLatin1Char(' ') + tenants::currentRentCaption(tenanttest::wholeUnits(rent + AddOn));
            householdsExpected << unit + QStringLiteral(" Kim Li");
        }
        check(QStringLiteral("tenant screen headers"), headers(o), headersExpected.join(QStringLiteral(" | ")));
        check(QStringLiteral("households"), households(o), householdsExpected.join(QStringLiteral(" | ")));
        check(QStringLiteral("Tenant Rent Details"), rentDetails(o), details);
        check(QStringLiteral("unit 101 today"), carrytest::oldUnit(o), oldUnit);

        checkMonths(o, months, check);
        QVERIFY2(check.failures.isEmpty(), check.text().constData());
    }

    // T0001 moved to unit 201 from the 15th of next month. A rent stored stands for the days it
    // charged when it was stored: a single rent of the tenancy moved into, or one of the tenancy
    // left stored after the move, stands for that tenancy's days, and the run charges the other
    // its own (the add-on once, on the line with the month's own number; the plan's payment
    // once, its surplus prepaid to the tenancy living in a unit on the month's last day). A Move
    // In or Move Out typed on the tenant screen changes the move: every day is held once, and
    // the tenancy moved into is charged from its new move-in; a month accepted stands. Pre Rent
    // PAP PDC lists the one payment the run makes.
    void aStoredRentOrATypedMoveDateKeepsEveryDayChargedOnce_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QVector<After>>("after");
        QTest::addColumn<QStringList>("months");
        const QDate m1 = monthStart(1), m2 = monthStart(2);
        const int n1 = m1.daysInMonth();
        const QString own = QStringLiteral("T0001-") + m1.toString(QStringLiteral("MMyy"));
        const QString second = own + QStringLiteral("-2");
        const qint64 oldDays = dayShare(650, 14, n1), newDays = dayShare(650, n1 - 14, n1);
        const QString next = foreseen(monthOf(m2, {held("201", m2.daysInMonth(), 650, m2)}), QStringLiteral("201 650.00"));
        const QString paying = QStringLiteral("101 650.00");
        const auto paid = [](const QString &number, qint64 amountPaid) -> QString {
            return amount(amountPaid) + QStringLiteral(" to ") + number + QLatin1Char(' ') + amount(amountPaid);
        };
        const auto typed = [](const char *box, const char *unit, const QDate &day) {
            return After{QString::fromLatin1(box), QString::fromLatin1(unit), day};
        };
        for (const QString &b : TestDatabase::backends()) {
            const QByteArray name = b.toLatin1();
            QTest::addRow("%s, a single rent of the tenancy moved into", name.constData())
                << b << QVector<After>{{QStringLiteral("single rent"), QStringLiteral("201"), m1}}
                << QStringList{foreseen(monthOf(m1, {held("101", 14, 650, m1), held("201", n1 - 14, 650, m1)},
                                                paid(own, oldDays + AddOn)),
                                        paying, QStringLiteral("201 ") + amount(Plan - oldDays - AddOn)),
                               next};
            QTest::addRow("%s, a single rent of the tenancy left, stored after the move", name.constData())
                << b << QVector<After>{{QStringLiteral("single rent"), QStringLiteral("101"), m1}}
                << QStringList{foreseen(monthOf(m1, {held("101", 14, 650, m1), held("201", n1 - 14, 650, m1)},
                                                paid(second, newDays)),
                                        paying, QStringLiteral("201 ") + amount(Plan - newDays)),
                               next};
            QTest::addRow("%s, the Move In typed earlier", name.constData())
                << b << QVector<After>{typed("eqeMoveIn", "201", dayOf(1, 10))}
                << QStringList{foreseen(monthOf(m1, {held("101", 9, 650, m1), held("201", n1 - 9, 650, m1)}), paying),
                               next};
            QTest::addRow("%s, the Move In typed later", name.constData())
                << b << QVector<After>{typed("eqeMoveIn", "201", dayOf(1, 20))}
                << QStringList{foreseen(monthOf(m1, {held("101", 19, 650, m1), held("201", n1 - 19, 650, m1)}), paying),
                               next};
            QTest::addRow("%s, the old Move Out typed earlier, then the new Move In", name.constData())
                << b << QVector<After>{typed("eqeMoveOut", "101", dayOf(1, 9)), typed("eqeMoveIn", "201", dayOf(1, 10))}
                << QStringList{foreseen(monthOf(m1, {held("101", 9, 650, m1), held("201", n1 - 9, 650, m1)}), paying),
                               next};
            // The month's rents as accepted stand; the days follow the move.
            QTest::addRow("%s, the Move In typed earlier once its month is accepted", name.constData())
                << b << QVector<After>{{QStringLiteral("accept"), QString(), m1}, typed("eqeMoveIn", "201", dayOf(1, 10))}
                << QStringList{monthOf(m1, {Line{"101", 9, oldDays}, Line{"201", n1 - 9, newDays}}), next};
        }
    }
    void aStoredRentOrATypedMoveDateKeepsEveryDayChargedOnce()
    {
        QFETCH(QString, backend);
        QFETCH(QVector<After>, after);
        QFETCH(QStringList, months);
        CARRY_OFFICE_ON(backend, Start::LongAgo);
        QCOMPARE(o.move(Move{QStringLiteral("P2"), QStringLiteral("201"), dayOf(1, 15)}),
                 QStringList{QStringLiteral("Move Successful: ") + tenants::moving::texts::moved()});
        for (const After &step : after) {
            const int unit = o.units.key(step.unit);
            if (step.what == QLatin1String("single rent"))
                QVERIFY2(o.singleRent(step.day, unit), qPrintable(dbtest::errorText(conn)));
            else if (step.what == QLatin1String("accept"))
                QCOMPARE(o.accept(step.day), QStringLiteral("accepted"));
            else
                QCOMPARE(o.typeDate(unit, step.what, step.day), QStringList{QStringLiteral("saved")});
        }
        Checks check;
        checkMonths(o, months, check);
        QVERIFY2(check.failures.isEmpty(), check.text().constData());
    }

    // A move-in typed on the tenant screen, or the tenancy left's move-out, that would put the
    // move on or before the tenancy left's own move-in is refused as the move screen refuses it,
    // and nothing is written.
    void aTypedMoveDateOnOrBeforeTheTenancyLeftsMoveInIsRefused_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("daysAfterItsMoveIn");    // the day typed, from the tenancy left's move-in
        for (const QString &b : TestDatabase::backends()) {
            const QByteArray name = b.toLatin1();
            QTest::addRow("%s, the Move In on it", name.constData()) << b << "eqeMoveIn" << "201" << 0;
            QTest::addRow("%s, the old Move Out the day before it", name.constData()) << b << "eqeMoveOut" << "101" << -1;
        }
    }
    void aTypedMoveDateOnOrBeforeTheTenancyLeftsMoveInIsRefused()
    {
        QFETCH(QString, backend);
        QFETCH(QString, box);
        QFETCH(QString, unit);
        QFETCH(int, daysAfterItsMoveIn);
        CARRY_OFFICE_ON(backend, Start::LongAgo);
        QCOMPARE(o.move(Move{QStringLiteral("P2"), QStringLiteral("201"), dayOf(1, 15)}),
                 QStringList{QStringLiteral("Move Successful: ") + tenants::moving::texts::moved()});
        const QString stored = storedMoveRows(o);
        QCOMPARE(o.typeDate(o.units.key(unit), box, o.movedIn.addDays(daysAfterItsMoveIn)),
                 (QStringList{QStringLiteral("not saved"),
                              tenants::texts::InvalidInputTitle + QStringLiteral(": ")
                                  + tenants::moving::texts::moveInTooEarly(shown(o.movedIn))}));
        QCOMPARE(storedMoveRows(o), stored);
    }

    // T0001 moved to unit 201 from the 15th of next month; a second move, to unit 202, whose
    // move-in is on or before that day is refused with the day named, and nothing is written.
    void aSecondMoveOnOrBeforeTheFirstsMoveInIsRefused_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("day");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s, on the first move's move-in", qPrintable(b)) << b << 15;
            QTest::addRow("%s, before it", qPrintable(b)) << b << 10;
        }
    }
    void aSecondMoveOnOrBeforeTheFirstsMoveInIsRefused()
    {
        QFETCH(QString, backend);
        QFETCH(int, day);
        CARRY_OFFICE_ON(backend, Start::LongAgo);
        const QDate first = dayOf(1, 15);
        QCOMPARE(o.move(Move{QStringLiteral("P2"), QStringLiteral("201"), first}),
                 QStringList{QStringLiteral("Move Successful: ") + tenants::moving::texts::moved()});
        const QString stored = storedMoveRows(o);

        const QStringList boxes = o.move(Move{QStringLiteral("P2"), QStringLiteral("202"), dayOf(1, day)});
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().endsWith(QStringLiteral(": The Move In date must be after %1.").arg(shown(first))),
                 qPrintable(boxes.first()));
        QCOMPARE(storedMoveRows(o), stored);
    }

    // Unit 101 on the Units screen and in the Vacant Units report on the day before T0001's
    // move-in and on the move-in day: let, then vacant with nothing written by hand, whether the
    // move was entered on the Move A Tenant screen today or by the move's own road days ahead.
    void theUnitLeftTheDayBeforeAndOnTheMoveIn_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("enteredDaysAgo");   // 0: on the Move A Tenant screen today
        QTest::addColumn<int>("moveInFromToday");
        QTest::addColumn<QString>("expected");
        const QString let = QStringLiteral("Units screen Occupied; Vacant Units 102 Vacant");
        const QString left = QStringLiteral("Units screen Vacant; Vacant Units 101 Vacant, 102 Vacant");
        for (const QString &b : TestDatabase::backends()) {
            const QByteArray n = b.toLatin1();
            QTest::addRow("%s, the day before, entered today", n.constData()) << b << 0 << 1 << let;
            QTest::addRow("%s, on the move-in, entered today", n.constData()) << b << 0 << 0 << left;
            QTest::addRow("%s, the day before, entered ahead", n.constData()) << b << 20 << 1 << let;
            QTest::addRow("%s, on the move-in, entered ahead", n.constData()) << b << 20 << 0 << left;
        }
    }
    void theUnitLeftTheDayBeforeAndOnTheMoveIn()
    {
        QFETCH(QString, backend);
        QFETCH(int, enteredDaysAgo);
        QFETCH(int, moveInFromToday);
        QFETCH(QString, expected);
        CARRY_OFFICE_ON(backend, Start::LongAgo);
        const QDate today = QDate::currentDate();
        const QDate moveIn = today.addDays(moveInFromToday);
        if (enteredDaysAgo == 0) {
            QCOMPARE(o.move(Move{QStringLiteral("P2"), QStringLiteral("201"), moveIn}),
                     QStringList{QStringLiteral("Move Successful: ") + tenants::moving::texts::moved()});
        } else {
            QVERIFY2(o.moveEntered(o.p2, o.unit201, moveIn, today.addDays(-enteredDaysAgo)), qPrintable(dbtest::errorText(conn)));
        }
        QCOMPARE(carrytest::oldUnit(o), expected);
    }
};

TENMORA_TEST(TestMoveCarry)
#include "tst_MoveCarry.moc"
