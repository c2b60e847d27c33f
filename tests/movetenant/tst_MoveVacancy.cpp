#include "tests/applicants/ApplicantTestSupport.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/movetenant/MoveOffice.h"
#include "tests/offers/OfferTestSupport.h"
#include "tests/properties/PropertyTestSupport.h"
#include "tests/support/TestRegistry.h"

#include "program/applicants/OfferRecords.h"
#include "program/applicants/OfferScreenRules.h"
#include "program/applicants/frmApplicant.h"
#include "program/properties/PropertyStore.h"
#include "program/properties/frmUnit.h"
#include "program/tenants/MoveTenant.h"

#include "common/DateText.h"

#include "platform/data/Connection.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QDateTime>
#include <QTabWidget>
#include <QTest>

using namespace movetest;
using namespace tenanttest;

namespace {

const int NoFollower = -1;

// The rows of the applicant screen's offer grid that a new offer is typed into.
enum { rowProperty = 0, rowUnit = 2, rowOffered = 4 };

}

class TestMoveVacancy : public QObject
{
    Q_OBJECT

    // The units of Maple Court P1 the Offers screen and the Wait List list for the wanted day,
    // on `today`: each as "unit status available-from", or "none".
    static QString listed(data::Connection &c, int applicantId, int propertyId, const QDate &wanted, const QDate &today)
    {
        applicants::WaitListCriteria criteria;
        criteria.applicantId = applicantId;
        criteria.municipalities = QStringLiteral("0");
        criteria.properties = QString::number(propertyId);
        criteria.moveIn = wanted;
        applicants::RentHousehold household;
        household.applicantId = applicantId;
        household.args.marketRentFlag = true;
        applicants::ListingOptions options;
        options.today = today;
        QVector<applicants::UnitOffer> rows;
        switch (applicants::listUnits(c, criteria, household, options, &rows)) {
        case applicants::MatchOutcome::Listed: break;
        case applicants::MatchOutcome::NoUnits: return QStringLiteral("none");
        default: return QStringLiteral("failed ") + dbtest::errorText(c);
        }
        QStringList shown;
        for (const applicants::UnitOffer &r : rows)
            shown << QStringLiteral("%1 %2 %3").arg(r.unit.unitNumber.trimmed(), applicants::unitStatusWord(r.unit.unitStatus),
                                                    r.unit.availableDate().toString(Qt::ISODate));
        return shown.join(QStringLiteral(" | "));
    }

    // T0001 moved to unit 201 of Maple Court P2 through the Move A Tenant screen today, for moveIn.
    static bool movedOnTheScreen(data::Connection &conn, ScriptedDialogs &dialogs, const QDate &moveIn)
    {
        MoveScreen s(conn);
        s.prepareMove(dayTyped(moveIn));
        if (!s.updateEnabled())
            return false;
        dialogs.clear();
        s.screen->qvbUpdate_Click();
        s.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialogs.titles() == QStringList{QStringLiteral("Move Successful")};
    }

    // T0001 moved out of unit 101 through the Move A Tenant screen, entered today for the 15th
    // of next month; T0002 given a tenancy of 101 from then on, unless NoFollower.
    static bool moveAhead(Office &o, data::Connection &conn, ScriptedDialogs &dialogs, int follower)
    {
        if (!movedOnTheScreen(conn, dialogs, nextMonth(15))
            || value(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?;"), o.from.unitId).toInt() != 1)
            return false;
        if (follower != NoFollower)
            addTenancy(conn, o.from.unitId, QStringLiteral("T0002"), QStringLiteral("Ito"), QStringLiteral("Sam"), follower,
                       {{QStringLiteral("MoveIn"), nextMonth(15)}});
        return true;
    }

    // Unit 101's tenancy changed on a tenant screen of its own to `status`, answering Yes, with
    // moveOut typed into its Move Out box unless null.
    static bool madeOnTheTenantScreen(Office &o, data::Connection &conn, ScriptedDialogs &dialogs, int status,
                                      const QDate &moveOut)
    {
        ShownTenancy shown(conn, o.li);
        dialogs.answer(Dialogs::Answer::Yes);
        chooseStatus(shown.screen, status);
        if (moveOut.isValid())
            child<QLineEdit>(shown.screen, QStringLiteral("eqeMoveOut"))->setText(dayTyped(moveOut));
        return shown.screen.qvbSave_Click();
    }

    // T0001's move to unit 201 of Maple Court P2 on moveIn, entered on `entered` through the
    // move's own road, as the Move A Tenant screen enters it on its day.
    static bool movedOn(Office &o, data::Connection &conn, const QDate &entered, const QDate &moveIn)
    {
        tenants::moving::MoveRequest move;
        move.tenantId = o.li.tenantId;
        move.unitId = o.vacantUnit;
        move.propertyId = o.toPropertyId;
        move.oldUnitId = o.from.unitId;
        move.oldPropertyId = o.from.propertyId;
        move.moveIn = moveIn;
        move.today = entered;
        move.login = QStringLiteral("clerk");
        move.read = scheduleOf(conn, o.li.tenantId, o.from.unitId);
        return tenants::moving::moveTenancy(conn, move) == tenants::moving::MoveResult::Moved;
    }

    // The first column of a report's procedure for a property, or with `second` each row as
    // "first second" (a blank second as "-"), joined by " | ".
    static QString reported(data::Connection &conn, const QString &procedure, int propertyId, const QString &first,
                            const QString &second = QString())
    {
        data::Recordset rows;
        if (!dbtest::call(conn, procedure,
                          {dbtest::intArg(QStringLiteral("PID"), propertyId),
                           {QStringLiteral("TODAY"), data::DataType::DateTime, QDate::currentDate()}},
                          &rows))
            return QStringLiteral("failed ") + dbtest::errorText(conn);
        QStringList shown;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            QString line = rows[first].toText().trimmed();
            if (!second.isEmpty()) {
                const QString other = rows[second].toText().trimmed();
                line += QLatin1Char(' ') + (other.isEmpty() ? QStringLiteral("-") : other);
            }
            shown << line;
        }
        return shown.join(QStringLiteral(" | "));
    }

private Q_SLOTS:
    // T0001 moves out of unit 101 through the Move A Tenant screen, entered today for the 15th
    // of next month: the unit stays let until the 14th and comes free on the 15th, as a unit
    // whose tenancy has a move-out does, without anyone changing its status; it is free from
    // the move-in on, unless another tenancy holds it.
    void aUnitLeftByAMoveEnteredAheadComesFree_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QDate>("today");           // null: today
        QTest::addColumn<int>("follower");          // the status of T0002's tenancy in 101 from the 15th
        QTest::addColumn<QDate>("wanted");
        QTest::addColumn<QString>("expected");
        const QString comingFree = QStringLiteral("101 Occupied ") + nextMonth(15).toString(Qt::ISODate);
        const QString free = QStringLiteral("101 Vacant ");
        for (const QString &b : TestDatabase::backends()) {
            const QByteArray n = b.toLatin1();
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s, %s", n.constData(), name) << b; };
            row("before the move-in, wanted after it") << QDate() << NoFollower << nextMonth(20) << comingFree;
            row("before the move-in, wanted on the move-in") << QDate() << NoFollower << nextMonth(15) << comingFree;
            row("before the move-in, wanted on the last day let") << QDate() << NoFollower << nextMonth(14) << comingFree;
            row("before the move-in, wanted before it") << QDate() << NoFollower << nextMonth(10) << QStringLiteral("none");
            row("the last day let") << nextMonth(14) << NoFollower << nextMonth(20) << comingFree;
            row("on the move-in") << nextMonth(15) << NoFollower << nextMonth(15) << free;
            row("after the move-in, wanted before it") << nextMonth(20) << NoFollower << nextMonth(10) << free;
            row("after the move-in, no wanted day") << nextMonth(20) << NoFollower << QDate(1899, 12, 31) << free;
            row("let again from the move-in, before it") << QDate() << 3 << nextMonth(20) << QStringLiteral("none");
            row("let again from the move-in, after it") << nextMonth(20) << 0 << nextMonth(20) << QStringLiteral("none");
        }
    }
    void aUnitLeftByAMoveEnteredAheadComesFree()
    {
        QFETCH(QString, backend);
        QFETCH(QDate, today);
        QFETCH(int, follower);
        QFETCH(QDate, wanted);
        QFETCH(QString, expected);
        MOVE_OFFICE_ON(backend);
        // Beside 101, unit 102 marked Occupied that no tenancy ever left: it stays let.
        const int marked = addUnit(conn, o.from.propertyId, QStringLiteral("102"), 1);
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Unit] SET [Status]=1 WHERE [ID]=?;"), {marked}));
        const int unitType = dbtest::optionRow(conn, QStringLiteral("UnitType"), QStringLiteral("1B"), QStringLiteral("One bedroom"));
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Unit] SET [UnitType_ID]=?;"), {unitType}));
        const int applicantId = dbtest::applicant(conn, QStringLiteral("A-7"), dbtest::contact(conn, QStringLiteral("Oh"), QStringLiteral("Di")));

        QVERIFY(moveAhead(o, conn, dialogs, follower));
        QCOMPARE(listed(conn, applicantId, o.from.propertyId, wanted, today.isValid() ? today : QDate::currentDate()), expected);
        // Listing writes nothing: the unit keeps the status it was stored with.
        QCOMPARE(value(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?;"), o.from.unitId).toInt(), 1);
    }

    // The Move A Tenant screen's units of Maple Court P1 for another tenant: unit 101 once no
    // tenancy holds it.
    void aUnitLeftByAMoveEnteredAheadCanBeMovedInto_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("follower");
        QTest::addColumn<QStringList>("expected");
        for (const QString &b : TestDatabase::backends()) {
            const QByteArray n = b.toLatin1();
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s, %s", n.constData(), name) << b; };
            row("the last day let") << nextMonth(14) << NoFollower << QStringList();
            row("on the move-in") << nextMonth(15) << NoFollower << QStringList{QStringLiteral("101")};
            row("let again from the move-in") << nextMonth(15) << 3 << QStringList();
        }
    }
    // An applicant's Offers page on `today`, as a clerk makes an offer of a unit of Maple Court
    // P1 by typing the property and the unit into the empty column and saving: unit 101 once no
    // tenancy holds it is taken and marked Offered, as a vacant unit is; while the move leaves it
    // let, or another tenancy holds it, it is refused and stays Occupied. With `spare` P1 has a
    // vacant unit 103 too, so that the property is taken whatever becomes of 101.
    void anOfferTypedOnTheApplicantScreen_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QDate>("today");           // null: today
        QTest::addColumn<int>("follower");
        QTest::addColumn<bool>("spare");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("expected");      // "taken", "property refused" or "unit refused"
        QTest::addColumn<int>("statusAfter");       // of the unit typed, after the Save
        for (const QString &b : TestDatabase::backends()) {
            const QByteArray n = b.toLatin1();
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s, %s", n.constData(), name) << b; };
            row("before the move-in") << QDate() << NoFollower << false << "101" << "property refused" << 1;
            row("before the move-in, beside a vacant unit") << QDate() << NoFollower << true << "101" << "unit refused" << 1;
            row("the last day let, beside a vacant unit") << nextMonth(14) << NoFollower << true << "101" << "unit refused" << 1;
            row("on the move-in") << nextMonth(15) << NoFollower << false << "101" << "taken" << 4;
            row("after the move-in") << nextMonth(20) << NoFollower << false << "101" << "taken" << 4;
            row("after the move-in, beside a vacant unit") << nextMonth(20) << NoFollower << true << "101" << "taken" << 4;
            row("let again from the move-in, after it") << nextMonth(20) << 0 << true << "101" << "unit refused" << 1;
            row("marked Occupied, no tenancy left it") << nextMonth(20) << NoFollower << true << "102" << "unit refused" << 1;
        }
    }
    void anOfferTypedOnTheApplicantScreen()
    {
        QFETCH(QString, backend);
        QFETCH(QDate, today);
        QFETCH(int, follower);
        QFETCH(bool, spare);
        QFETCH(QString, unit);
        QFETCH(QString, expected);
        QFETCH(int, statusAfter);
        MOVE_OFFICE_ON(backend);
        const QDate day = today.isValid() ? today : QDate::currentDate();
        // Beside 101, unit 102 marked Occupied that no tenancy ever left.
        const int marked = addUnit(conn, o.from.propertyId, QStringLiteral("102"), 1);
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Unit] SET [Status]=1 WHERE [ID]=?;"), {marked}));
        if (spare)
            addUnit(conn, o.from.propertyId, QStringLiteral("103"), 2);
        const int unitType = dbtest::optionRow(conn, QStringLiteral("UnitType"), QStringLiteral("1B"), QStringLiteral("One bedroom"));
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Unit] SET [UnitType_ID]=?;"), {unitType}));
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Property] SET [Active]=1;")));
        const int typed = unit == QLatin1String("101") ? o.from.unitId : marked;
        QVERIFY(moveAhead(o, conn, dialogs, follower));
        const int applicantId = offertest::addApplicant(conn, QStringLiteral("A-7"), QStringLiteral("Oh"), QDate(),
                                                        {{QStringLiteral("AppTime"), QDateTime(QDate(1899, 12, 30), QTime(10, 30))}});

        applicants::ApplicantContext context = appltest::context(conn);
        context.today = [day] { return day; };
        applicants::frmApplicant screen(context);
        screen.Get_TreeviewApplicant(0);
        screen.Get_AplicantInfo(applicantId);
        screen.tabs()->setCurrentIndex(5);
        auto *grid = screen.findChild<FlexGrid *>(QStringLiteral("msfgOffer"));
        QVERIFY(grid);
        dialogs.clear();
        const auto type = [&](int row, const QString &text, int leaveTo) {
            const int boxes = dialogs.count();
            return grid->moveTo(row, 0) && (grid->editBox()->setText(text), grid->moveTo(leaveTo, 0)) && dialogs.count() == boxes;
        };
        QString outcome = QStringLiteral("taken");
        if (!type(rowProperty, QStringLiteral("P1"), rowUnit))
            outcome = QStringLiteral("property refused");
        else if (!type(rowUnit, unit, rowOffered))
            outcome = QStringLiteral("unit refused");
        QCOMPARE(outcome, expected);
        if (outcome != QLatin1String("taken")) {
            QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Invalid Input")});
            QVERIFY(!screen.hasNewOffer() || grid->cellText(rowUnit, 0).isEmpty());
        } else {
            QCOMPARE(grid->cellText(rowUnit, 0), unit);
            QVERIFY2(screen.qvbSave_Click(), qPrintable(dialogs.texts().join(QLatin1Char('|')) + dbtest::errorText(conn)));
            QCOMPARE(dialogs.titles(), QStringList());
            QCOMPARE(value(conn, QStringLiteral("SELECT [Unit_ID] FROM [Offer] WHERE [Applicant_ID]=?;"), applicantId).toInt(),
                     typed);
        }
        QCOMPARE(value(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?;"), typed).toInt(), statusAfter);
    }

    void aUnitLeftByAMoveEnteredAheadCanBeMovedInto()
    {
        QFETCH(QString, backend);
        QFETCH(QDate, today);
        QFETCH(int, follower);
        QFETCH(QStringList, expected);
        MOVE_OFFICE_ON(backend);
        QVERIFY(moveAhead(o, conn, dialogs, follower));
        const tenanttest::Tenancy other = addTenancy(conn, o.occupiedUnit, QStringLiteral("T0003"), QStringLiteral("Roe"),
                                         QStringLiteral("Al"), 0, {{QStringLiteral("MoveIn"), QDate(2024, 1, 1)}});
        QVector<tenants::moving::UnitChoice> units;
        QVERIFY2(tenants::moving::readAvailableUnits(conn, o.from.propertyId, other.tenantId, o.occupiedUnit, today, &units),
                 qPrintable(dbtest::errorText(conn)));
        QStringList numbers;
        for (const auto &u : units)
            numbers << u.UnitNumber.trimmed();
        QCOMPARE(numbers, expected);
    }

    // T0001's move out of unit 101 (stored Occupied), entered twenty days ago: the unit screen
    // shows 101 Occupied until the day before the move-in and Vacant from it, and Maple Court P1
    // has an occupied unit exactly as long; nothing is written to the unit's row.
    void theUnitScreenShowsAUnitLeftByAMove_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("moveInFromToday");
        QTest::addColumn<QString>("shown");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s, the day before the move-in", qPrintable(b)) << b << 1 << QStringLiteral("Occupied");
            QTest::addRow("%s, on the move-in", qPrintable(b)) << b << 0 << QStringLiteral("Vacant");
            QTest::addRow("%s, after the move-in", qPrintable(b)) << b << -3 << QStringLiteral("Vacant");
        }
    }
    void theUnitScreenShowsAUnitLeftByAMove()
    {
        QFETCH(QString, backend);
        QFETCH(int, moveInFromToday);
        QFETCH(QString, shown);
        MOVE_OFFICE_ON(backend);
        const QDate today = QDate::currentDate();
        QVERIFY2(movedOn(o, conn, today.addDays(-20), today.addDays(moveInFromToday)), qPrintable(dbtest::errorText(conn)));
        properties::frmUnit screen(proptest::context(conn));
        screen.Get_UnitInfo(o.from.unitId);
        QCOMPARE(child<QComboBox>(screen, QStringLiteral("cboStatus"))->currentText(), shown);
        bool occupied = false;
        QVERIFY(properties::unitsOccupied(conn, o.from.propertyId, &occupied));
        QCOMPARE(occupied, shown == QLatin1String("Occupied"));
        QCOMPARE(value(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?;"), o.from.unitId).toInt(), 1);
        QCOMPARE(dialogs.count(), 0);
    }

    // The Vacant Units report and Property Units and Tenants for Maple Court P1 today, after
    // T0001's tenancy of 101 was moved or changed: 101 is vacant exactly when no tenancy holds
    // it today, and the tenancy that holds it is the one listed beside it. Unit 102 has never
    // been let.
    void theReportsOfVacantAndLetUnits_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("change");    // "screen": the Move A Tenant screen today; "entered": the
                                                // move entered on `entered`; "past", "notice": the tenant screen
        QTest::addColumn<QDate>("entered");
        QTest::addColumn<QDate>("day");         // the move-in of a move, or the move-out typed on the tenant screen
        QTest::addColumn<QString>("vacant");
        QTest::addColumn<QString>("let");
        const QDate today = QDate::currentDate();
        const QString held = QStringLiteral("101 T0001 | 102 -");
        const QString left = QStringLiteral("101 - | 102 -");
        for (const QString &b : TestDatabase::backends()) {
            const QByteArray n = b.toLatin1();
            auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s, %s", n.constData(), name) << b; };
            row("current") << "none" << QDate() << QDate() << "102" << held;
            row("a move entered ahead") << "screen" << QDate() << nextMonth(15) << "102" << held;
            row("a move entered ahead, its last day let") << "entered" << today.addDays(-20) << today.addDays(1) << "102"
                                                          << held;
            row("a move entered ahead, on its move-in") << "entered" << today.addDays(-20) << today << "101 | 102" << left;
            row("a move entered for today") << "screen" << QDate() << today << "101 | 102" << left;
            row("a move entered for a day past") << "screen" << QDate() << today.addDays(-10) << "101 | 102" << left;
            row("made Past without a move-out") << "past" << QDate() << QDate() << "101 | 102" << left;
            row("made Past, its move-out to come") << "past" << QDate() << today.addDays(10) << "102" << held;
            row("made Past, its move-out today") << "past" << QDate() << today << "102" << held;
            row("made Past, its move-out passed") << "past" << QDate() << today.addDays(-1) << "101 | 102" << left;
            row("on Notice") << "notice" << QDate() << QDate() << "102" << held;
        }
    }
    void theReportsOfVacantAndLetUnits()
    {
        QFETCH(QString, backend);
        QFETCH(QString, change);
        QFETCH(QDate, entered);
        QFETCH(QDate, day);
        QFETCH(QString, vacant);
        QFETCH(QString, let);
        MOVE_OFFICE_ON(backend);
        addUnit(conn, o.from.propertyId, QStringLiteral("102"), 1);
        if (change == QLatin1String("screen")) {
            QVERIFY2(movedOnTheScreen(conn, dialogs, day), qPrintable(dialogs.texts().join(QLatin1Char('|'))));
        } else if (change == QLatin1String("entered")) {
            QVERIFY2(movedOn(o, conn, entered, day), qPrintable(dbtest::errorText(conn)));
        } else if (change != QLatin1String("none")) {
            const int status = change == QLatin1String("past") ? tenants::Past : tenants::Notice;
            QVERIFY2(madeOnTheTenantScreen(o, conn, dialogs, status, day),
                     qPrintable(dialogs.texts().join(QLatin1Char('|'))));
            QCOMPARE(tenancyValue(conn, QStringLiteral("Status"), o.li.tenantId, o.from.unitId).toInt(), status);
            QCOMPARE(tenancyValue(conn, QStringLiteral("MoveOut"), o.li.tenantId, o.from.unitId).toDate(),
                     day.isValid() ? day : DateText::emptyDate());
        }
        QCOMPARE(reported(conn, QStringLiteral("rptPropVacantUnit"), o.from.propertyId, QStringLiteral("UnitNumber")), vacant);
        QCOMPARE(reported(conn, QStringLiteral("rptPropUnitTenant"), o.from.propertyId, QStringLiteral("UnitNumber"),
                          QStringLiteral("TenantNumber")),
                 let);
    }
};

TENMORA_TEST(TestMoveVacancy)
#include "tst_MoveVacancy.moc"
