#include "tests/database/DatabaseTestSupport.h"
#include "tests/movetenant/MoveOffice.h"
#include "tests/support/TestRegistry.h"

#include "program/documents/RentRun.h"
#include "program/tenants/TenancyStore.h"

#include "common/TenantRent.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"
#include "platform/ui/EditBox.h"

#include <QComboBox>
#include <QTest>
#include <algorithm>
#include <cmath>

using namespace movetest;
using namespace tenanttest;

namespace {

// A day of this month still to come, from the 15th on; null on the month's last day.
QDate laterThisMonth()
{
    const QDate today = QDate::currentDate();
    if (today.day() == today.daysInMonth())
        return QDate();
    return dayOf(0, std::max(15, today.day() + 1));
}

// What a number of days of a month costs at a monthly rent, in whole units as rents are charged.
Currency daysOf(qint64 monthly, int days, int daysInMonth)
{
    return wholeUnits(dayShare(monthly, days, daysInMonth));
}

// A line as the test reads it: number, amount, the unit and the days its tenancy holds it.
QString line(const QDate &month, int place, Currency amount, const QString &unit, int days)
{
    const QString suffix = place > 1 ? QStringLiteral("-%1").arg(place) : QString();
    return QStringLiteral("T0001-%1%2 %3 %4:%5")
        .arg(month.toString(QStringLiteral("MMyy")), suffix, amount.toCurrencyString(), unit)
        .arg(days);
}

// A month whose tenancies hold the days given, one line each in the order they hold them.
struct Held
{
    QString unit;
    int days;
    qint64 monthly;
};
QString monthOf(const QDate &month, const QVector<Held> &held)
{
    QStringList lines;
    for (int i = 0; i < held.size(); ++i)
        lines << line(month, i + 1, daysOf(held[i].monthly, held[i].days, month.daysInMonth()), held[i].unit,
                      held[i].days);
    return month.toString(QStringLiteral("yyyy-MM: ")) + lines.join(QStringLiteral(" | "));
}

struct Move
{
    QString unit;   // "201" in Maple Court P2, "101" in Maple Court P1
    QDate moveIn;
};

}

Q_DECLARE_METATYPE(QVector<Move>)

class TestMoveRents : public QObject
{
    Q_OBJECT

    // The month's lines of T0001 as the run gives them: calculated in a month not accepted,
    // as the Rent Charges screen lists them in one already accepted.
    static QString monthLines(data::Connection &c, const QDate &month, const QHash<quint64, tenancyrent::Facts> &facts,
                              const QHash<int, QString> &units)
    {
        const documents::RentRunDefaults defaults =
            documents::RentRunDefaults::fromDefaults(c.query(QStringLiteral("SELECT * FROM [Defaults] WHERE [ID] = 1;")));
        QVector<documents::RentCalcRecord> lines;
        QString failedAt;
        const bool accepted = documents::rentsDone(c, month.year(), month.month()) == documents::MonthState::Done;
        if (accepted ? !documents::loadMonthRents(c, month.year(), month.month(), defaults, &lines)
                     : !documents::calculateRents(c, month.year(), month.month(), documents::ByTenantNumber, defaults,
                                                  &lines, &failedAt))
            return QStringLiteral("failed ") + failedAt + QLatin1Char(' ') + dbtest::errorText(c);
        QStringList shown;
        for (const documents::RentCalcRecord &l : lines) {
            if (l.TenantNumber.trimmed() != QLatin1String("T0001"))
                continue;
            const tenancyrent::Facts f = facts.value(tenancyrent::tenancyKey(l.Tenant_ID, l.Unit_ID));
            int days = 0;
            for (QDate d = month; d.month() == month.month(); d = d.addDays(1))
                days += tenancyrent::owesOn(f, d) ? 1 : 0;
            shown << QStringLiteral("%1 %2 %3:%4").arg(l.RentNum.trimmed(), l.Amount.toCurrencyString(),
                                                       units.value(l.Unit_ID)).arg(days);
        }
        std::sort(shown.begin(), shown.end());
        return month.toString(QStringLiteral("yyyy-MM: ")) + shown.join(QStringLiteral(" | "));
    }

    static bool accept(data::Connection &c, const QDate &month)
    {
        const documents::RentRunDefaults defaults =
            documents::RentRunDefaults::fromDefaults(c.query(QStringLiteral("SELECT * FROM [Defaults] WHERE [ID] = 1;")));
        QVector<documents::RentCalcRecord> lines;
        QString failedAt;
        return documents::calculateRents(c, month.year(), month.month(), documents::ByTenantNumber, defaults, &lines,
                                         &failedAt)
            && documents::acceptRents(c, month.year(), month.month(), lines, defaults, QStringLiteral("clerk"), &failedAt)
                   == documents::AcceptOutcome::Accepted;
    }

private Q_SLOTS:
    // T0001 pays 650.00 in unit 101 and moves through the Move A Tenant screen: every day of
    // each month around the move is held by one tenancy and charged once, the tenancy left
    // until the day before the move-in, the one moved into from then on under the month's
    // number with "-2"; a month accepted before the move keeps its rent and lists nothing
    // beside it. A move entered ahead leaves unit 101 let until the move-in.
    void eachDayIsChargedOnceAroundAMove_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QVector<Move>>("moves");
        QTest::addColumn<bool>("acceptedFirst");    // this month accepted before the moves
        QTest::addColumn<bool>("market");           // unit 101 lets at 800.00, 201 at 900.00
        QTest::addColumn<QStringList>("months");
        QTest::addColumn<int>("oldUnitStatus");     // unit 101 after the moves
        const QDate m0 = monthStart(0), m1 = monthStart(1), m2 = monthStart(2), m3 = monthStart(3);
        const int n0 = m0.daysInMonth(), n1 = m1.daysInMonth(), n2 = m2.daysInMonth();
        const QDate later = laterThisMonth();
        const int d = later.isValid() ? later.day() : 15;
        for (const QString &b : TestDatabase::backends()) {
            const QByteArray name = b.toLatin1();
            QTest::addRow("%s, entered ahead for the 1st", name.constData())
                << b << QVector<Move>{{QStringLiteral("201"), m1}} << false << false
                << QStringList{monthOf(m0, {{"101", n0, 650}}), monthOf(m1, {{"201", n1, 650}}),
                               monthOf(m2, {{"201", n2, 650}})}
                << 1;
            if (later.isValid())
                QTest::addRow("%s, entered ahead for later this month", name.constData())
                    << b << QVector<Move>{{QStringLiteral("201"), later}} << false << false
                    << QStringList{monthOf(m0, {{"101", d - 1, 650}, {"201", n0 - d + 1, 650}}),
                                   monthOf(m1, {{"201", n1, 650}})}
                    << 1;
            QTest::addRow("%s, entered ahead for two months on", name.constData())
                << b << QVector<Move>{{QStringLiteral("201"), dayOf(2, 15)}} << false << false
                << QStringList{monthOf(m0, {{"101", n0, 650}}), monthOf(m1, {{"101", n1, 650}}),
                               monthOf(m2, {{"101", 14, 650}, {"201", n2 - 14, 650}}), monthOf(m3, {{"201", m3.daysInMonth(), 650}})}
                << 1;
            // The month's rent accepted before the move stands for the whole month; the days
            // in the unit moved into are not charged again. Moved in today: 101 is Vacant.
            const QDate today = QDate::currentDate();
            QStringList accepted{m0.toString(QStringLiteral("yyyy-MM: "))
                                 + line(m0, 1, wholeUnits(650), QStringLiteral("101"), today.day() - 1),
                                 monthOf(m1, {{"201", n1, 650}})};
            QTest::addRow("%s, entered after the month's acceptance", name.constData())
                << b << QVector<Move>{{QStringLiteral("201"), today}} << true << false << accepted << 0;
            QTest::addRow("%s, moved and back within a month", name.constData())
                << b << QVector<Move>{{QStringLiteral("201"), dayOf(1, 10)}, {QStringLiteral("101"), dayOf(1, 20)}} << false
                << false
                << QStringList{monthOf(m0, {{"101", n0, 650}}),
                               m1.toString(QStringLiteral("yyyy-MM: "))
                                   + QStringList{line(m1, 1, daysOf(650, 9, n1) + daysOf(650, n1 - 19, n1), QStringLiteral("101"),
                                                      9 + n1 - 19),
                                                 line(m1, 2, daysOf(650, 10, n1), QStringLiteral("201"), 10)}
                                         .join(QStringLiteral(" | ")),
                               monthOf(m2, {{"101", n2, 650}})}
                << 1;
            QTest::addRow("%s, market rent", name.constData())
                << b << QVector<Move>{{QStringLiteral("201"), dayOf(1, 15)}} << false << true
                << QStringList{monthOf(m0, {{"101", n0, 800}}), monthOf(m1, {{"101", 14, 800}, {"201", n1 - 14, 900}}),
                               monthOf(m2, {{"201", n2, 900}})}
                << 1;
        }
    }
    void eachDayIsChargedOnceAroundAMove()
    {
        QFETCH(QString, backend);
        QFETCH(QVector<Move>, moves);
        QFETCH(bool, acceptedFirst);
        QFETCH(bool, market);
        QFETCH(QStringList, months);
        QFETCH(int, oldUnitStatus);
        MOVE_OFFICE_ON(backend);
        QVERIFY(evenProratedRows(conn));
        if (market) {
            QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [IsMarketRent]=1 WHERE [Tenant_ID]=?;"),
                                 {o.li.tenantId}));
            QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Unit] SET [Rent]=8000000 WHERE [ID]=?;"), {o.from.unitId}));
            QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Unit] SET [Rent]=9000000 WHERE [ID]=?;"), {o.vacantUnit}));
        }
        if (acceptedFirst)
            QVERIFY2(accept(conn, monthStart(0)), qPrintable(dbtest::errorText(conn)));

        for (const Move &m : moves) {
            MoveScreen s(conn);
            QVERIFY(s.enterTenant(QStringLiteral("T0001")));
            QVERIFY(s.enterProperty(m.unit == QLatin1String("201") ? QStringLiteral("Maple Court P2")
                                                                   : QStringLiteral("Maple Court P1")));
            const int index = s.units()->findText(m.unit);
            QVERIFY(index >= 0);
            s.chooseUnit(index);
            s.box("eqeMoveIn")->setText(dayTyped(m.moveIn));
            QVERIFY(s.updateEnabled());
            dialogs.clear();
            s.screen->qvbUpdate_Click();
            QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Move Successful")});
            s.close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }

        // Unit 101: let until the move-in that took the tenant out of it, held by that tenancy.
        QCOMPARE(value(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?;"), o.from.unitId).toInt(),
                 oldUnitStatus);
        const QDate left = moves.first().moveIn;
        const auto heldBy = [&](const QDate &day) {
            std::optional<tenants::UnitHolder> holder;
            if (!tenants::unitHolder(conn, o.from.unitId, day, 0, &holder))
                return QStringLiteral("failed");
            return holder ? holder->tenantNumber.trimmed() : QString();
        };
        QCOMPARE(heldBy(left.addDays(-1)), QStringLiteral("T0001"));
        QCOMPARE(heldBy(left), moves.size() > 1 ? QStringLiteral("T0001") : QString());

        QHash<quint64, tenancyrent::Facts> facts;
        QVERIFY(tenancyrent::readTenantFacts(conn, o.li.tenantId, &facts));
        const QHash<int, QString> units{{o.from.unitId, QStringLiteral("101")}, {o.vacantUnit, QStringLiteral("201")}};
        for (const QString &expected : months) {
            const QDate month = QDate::fromString(expected.left(7) + QStringLiteral("-01"), Qt::ISODate);
            // Every day of the month is held by one tenancy of T0001, never by two.
            for (QDate d = month; d.month() == month.month(); d = d.addDays(1)) {
                int holders = 0;
                for (const tenancyrent::Facts &f : facts)
                    holders += tenancyrent::owesOn(f, d) ? 1 : 0;
                QVERIFY2(holders == 1, qPrintable(d.toString(Qt::ISODate)));
            }
            QCOMPARE(monthLines(conn, month, facts, units), expected);
        }
    }
};

TENMORA_TEST(TestMoveRents)
#include "tst_MoveRents.moc"
