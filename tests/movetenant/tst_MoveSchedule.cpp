#include "tests/database/DatabaseTestSupport.h"
#include "tests/movetenant/MoveOffice.h"
#include "tests/support/TestRegistry.h"

#include "program/tenants/MoveTenant.h"
#include "program/tenants/TenancyStore.h"
#include "program/tenants/TenantScreenRules.h"
#include "program/tenants/TenantStore.h"
#include "program/tenants/frmMoveTenant.h"
#include "program/tenants/frmTenant.h"

#include "common/DateText.h"
#include "common/ProratedRent.h"
#include "platform/data/Connection.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

using namespace tenants;
using namespace movetest;
using namespace tenanttest;

namespace {

// Types the part of a period the entry names into a period being entered.
void enterPart(FlexGrid *grid, int row, const QString &entry, const QDate &start)
{
    if (entry == QLatin1String("start only")) {
        QVERIFY(typeInto(grid, row, 1, dayTyped(start)));
    } else if (entry == QLatin1String("amount only")) {
        QVERIFY(typeInto(grid, row, 0, QStringLiteral("700")));
    } else if (entry == QLatin1String("ends before its start")) {
        // 900.00 to the 5th, then a start on the 15th.
        QVERIFY(typeInto(grid, row, 0, QStringLiteral("900")));
        QVERIFY(typeInto(grid, row, 2, dayTyped(start.addDays(4))));
        QVERIFY(!typeInto(grid, row, 1, dayTyped(start.addDays(14))));
        grid->cancelEdit();
    } else {
        QVERIFY(typeInto(grid, row, 1, dayTyped(start)));
        QVERIFY(!typeInto(grid, row, 0, QStringLiteral("0.00")));
        grid->cancelEdit();
    }
}

// Chooses the plan row's payment type and types the part of it the entry names.
void enterPlanPart(FlexGrid *grid, int row, const QString &entry, int type, const QDate &start)
{
    QVERIFY(grid->moveTo(row, 0));
    QComboBox *list = grid->dropDown();
    list->setCurrentIndex(list->findData(type));
    Q_EMIT list->activated(list->currentIndex());
    if (entry == QLatin1String("plan type and amount"))
        QVERIFY(typeInto(grid, row, 2, QStringLiteral("700")));
    else if (entry == QLatin1String("plan type and start"))
        QVERIFY(typeInto(grid, row, 4, dayTyped(start)));
    QVERIFY(grid->hideEditors());
}

}

class TestMoveSchedule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A period begun on either grid and left without a start or an amount above 0.00, or whose
    // start was refused for coming after its end, changes nothing that is charged: it is not
    // stored and ends no period, Save (the tenant screen) and Update (the move screen) refuse it,
    // and closing the screen leaves the schedule and next January's run as they were. A payment
    // plan row begun on the tenant screen (a pre-authorised payment without an amount or a
    // start) is not stored either.
    void aHalfEnteredPeriodChangesNothing_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("refusal");
        const int no = int(Dialogs::Answer::No);
        const int yes = int(Dialogs::Answer::Yes);
        for (const QString &b : TestDatabase::backends()) {
            for (const char *entry : {"start only", "amount only", "0.00", "ends before its start"}) {
                const QString refusal = QLatin1String(entry) == QLatin1String("amount only")
                                                || QLatin1String(entry) == QLatin1String("ends before its start")
                                            ? texts::periodStartMissing()
                                            : texts::periodAmountRefused();
                QTest::addRow("%s, tenant screen, %s, closed with No", qPrintable(b), entry) << b << "tenant" << entry << no << refusal;
                QTest::addRow("%s, tenant screen, %s, closed with Yes", qPrintable(b), entry) << b << "tenant" << entry << yes << refusal;
                QTest::addRow("%s, move screen, %s", qPrintable(b), entry) << b << "move" << entry << no << refusal;
            }
            for (const char *entry : {"plan type only", "plan type and amount", "plan type and start"}) {
                const QString refusal = QLatin1String(entry) == QLatin1String("plan type and amount") ? texts::planStartMissing()
                                                                                                      : texts::planAmountRefused();
                QTest::addRow("%s, payment plan, %s, closed with No", qPrintable(b), entry) << b << "plan" << entry << no << refusal;
                QTest::addRow("%s, payment plan, %s, closed with Yes", qPrintable(b), entry) << b << "plan" << entry << yes << refusal;
            }
        }
    }
    void aHalfEnteredPeriodChangesNothing()
    {
        QFETCH(QString, backend);
        QFETCH(QString, grid);
        QFETCH(QString, entry);
        QFETCH(int, answer);
        QFETCH(QString, refusal);
        MOVE_OFFICE_ON(backend);
        const QDate january(QDate::currentDate().year() + 1, 1, 1);
        // The schedule and the payment plan as stored and what next January's run charges.
        const auto state = [&]() -> QString {
            QVector<PaymentRow> plan;
            if (!readPaymentPlan(conn, o.li.tenantId, o.from.unitId, &plan))
                return QStringLiteral("plan not read");
            QStringList planText;
            for (const PaymentRow &p : plan)
                planText << QStringLiteral("%1 %2 %3").arg(p.PaymentType_ID).arg(p.Amount.toCurrencyString(), p.StartDate.toString(Qt::ISODate));
            return periodsText(scheduleOf(conn, o.li.tenantId, o.from.unitId)) + QStringLiteral(" | ")
                   + planText.join(QStringLiteral(", ")) + QStringLiteral(" | ")
                   + runCharge(conn, QStringLiteral("T0001"), january.year(), 1);
        };
        const QString before = state();
        QVERIFY(before.endsWith(wholeUnits(650).toCurrencyString()));

        if (grid == QLatin1String("move")) {
            MoveScreen s(conn);
            s.prepareMove(dayTyped(january));
            QVERIFY(s.grid()->moveTo(1, 0));
            QTest::keyClick(s.grid()->editBox(), Qt::Key_Insert);
            enterPart(s.grid(), 2, entry, january);
            if (QTest::currentTestFailed())
                return;
            if (entry == QLatin1String("ends before its start"))
                QCOMPARE(dialogs.last().text, texts::endBeforeStart());
            QCOMPARE(state(), before);
            dialogs.clear();
            s.screen->qvbUpdate_Click();
            QCOMPARE(dialogs.count(), 1);
            QCOMPARE(dialogs.last().text, refusal);
            QCOMPARE(tenancyValue(conn, QStringLiteral("Status"), o.li.tenantId, o.from.unitId).toInt(), int(Current));
            QCOMPARE(state(), before);
            s.close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(state(), before);
            return;
        }

        const int pap = dbtest::optionRow(conn, QStringLiteral("PaymentType"), QStringLiteral("PAP"), QStringLiteral("Pre-authorised"));
        TenantContext context = tenanttest::context(conn);
        context.automaticTypes = AutomaticTypes{0, pap};
        QPointer<frmTenant> screen = new frmTenant(context);
        screen->show();
        screen->Get_TenantInfo(o.li.tenantId, o.from.unitId);
        child<QTabWidget>(*screen, QStringLiteral("sstTenant"))->setCurrentIndex(1);
        if (grid == QLatin1String("plan")) {
            FlexGrid *g = child<FlexGrid>(*screen, QStringLiteral("flgUnPay"));
            QVERIFY(g->moveTo(0, 0));
            QTest::keyClick(g->dropDown(), Qt::Key_Insert);
            enterPlanPart(g, 1, entry, pap, january);
        } else {
            FlexGrid *g = child<FlexGrid>(*screen, QStringLiteral("flgRent"));
            QVERIFY(g->moveTo(1, 0));
            QTest::keyClick(g->editBox(), Qt::Key_Insert);
            enterPart(g, 2, entry, january);
            if (entry == QLatin1String("ends before its start"))
                QCOMPARE(dialogs.last().text, texts::endBeforeStart());
        }
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(state(), before);
        dialogs.clear();
        QVERIFY(!screen->qvbSave_Click());
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().text, refusal);
        QCOMPARE(state(), before);

        dialogs.clear();
        dialogs.answer(Dialogs::Answer(answer));
        screen->close();
        QCOMPARE(dialogs.titles().first(), texts::SaveChangesTitle);
        if (answer == int(Dialogs::Answer::Yes)) {
            // Yes saves, the save is refused again and the screen stays with the period.
            QCOMPARE(dialogs.count(), 2);
            QCOMPARE(dialogs.last().text, refusal);
            QVERIFY(screen->isVisible());
            QCOMPARE(state(), before);
            dialogs.answer(Dialogs::Answer::No);
            screen->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(screen.isNull());
        QCOMPARE(state(), before);
    }

    // The move screen shows T0001's 650.00 open since 03/2025; another workstation raises it to
    // 700.00 from the move-in, or moves T0001 itself elsewhere, before Update. The move is refused
    // ("changed at another workstation" or "can no longer be moved") and nothing moves; after a
    // raise the greyed grid shows the schedule as stored, and with the tenant entered again the
    // screen shows the raised rent from the move-in and Update moves with it.
    void aMoveOverAScheduleChangedElsewhereIsRefused_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("movedElsewhere");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s, raised elsewhere", qPrintable(b)) << b << false;
            QTest::addRow("%s, moved elsewhere", qPrintable(b)) << b << true;
        }
    }
    void aMoveOverAScheduleChangedElsewhereIsRefused()
    {
        QFETCH(QString, backend);
        QFETCH(bool, movedElsewhere);
        MOVE_OFFICE_ON(backend);
        const QDate nextMonth = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1).addMonths(1);
        MoveScreen s(conn);
        s.prepareMove(dayTyped(nextMonth));
        auto *newRent = child<QLabel>(*s.screen, QStringLiteral("lblNewRent"));
        QCOMPARE(newRent->text(), QStringLiteral("Rent from %1: 650.00").arg(dayTyped(nextMonth)));

        data::Connection other;
        QVERIFY2(o.db.openAnother(other), qPrintable(dbtest::errorText(other)));
        if (movedElsewhere) {
            QVERIFY(movedToANewUnit(other, o.li, o.from.propertyId, nextMonth));
        } else {
            QVector<RentRow> stored;
            QCOMPARE(writeSchedule(other, o.li.tenantId, o.from.unitId, scheduleOf(other, o.li.tenantId, o.from.unitId),
                                   [&](QVector<RentRow> *rows) {
                                       rows->append(RentRow{0, wholeUnits(700), nextMonth, DateText::emptyDate()});
                                       return true;
                                   },
                                   &stored),
                     ScheduleWrite::Written);
        }
        const QString before = periodsText(scheduleOf(conn, o.li.tenantId, o.from.unitId));

        s.screen->qvbUpdate_Click();
        QCOMPARE(dialogs.count(), 1);
        if (movedElsewhere)
            QVERIFY2(dialogs.last().text.contains(moving::texts::notMovable()), qPrintable(dialogs.last().text));
        else
            QCOMPARE(dialogs.last().text, texts::scheduleChanged());
        QCOMPARE(periodsText(scheduleOf(conn, o.li.tenantId, o.from.unitId)), before);
        QCOMPARE(scheduleOf(conn, o.li.tenantId, o.vacantUnit).size(), 0);
        QCOMPARE(tenancyValue(conn, QStringLiteral("Status"), o.li.tenantId, o.vacantUnit), QVariant());
        if (movedElsewhere)
            return;
        QCOMPARE(tenancyValue(conn, QStringLiteral("Status"), o.li.tenantId, o.from.unitId).toInt(), int(Current));
        // The greyed grid shows the schedule as stored; the tenant entered again opens the steps.
        QCOMPARE(s.grid()->rowCount(), 3);
        QCOMPARE(s.grid()->cellText(2, 0), wholeUnits(700).toCurrencyString());
        dialogs.clear();
        s.prepareMove(dayTyped(nextMonth));
        QCOMPARE(newRent->text(), QStringLiteral("Rent from %1: 700.00").arg(dayTyped(nextMonth)));
        s.screen->qvbUpdate_Click();
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Move Successful")});
        const QVector<RentRow> moved = scheduleOf(conn, o.li.tenantId, o.vacantUnit);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved[0].Rent, wholeUnits(700));
        QCOMPARE(runCharge(conn, QStringLiteral("T0001"), nextMonth.year(), nextMonth.month()), wholeUnits(700).toCurrencyString());
    }

    // T0020 moved into unit 301 (765.00) on a day after the 1st, so its schedule records a
    // first month, then moves to unit 302 (800.00) from the 1st or the 15th of next month. The
    // first month and the days before the move stay with 301; the period running on the move-in
    // is cut there. What the move screen shows as the rent from the move-in is what the run
    // charges for the first whole month there: the schedule's 765.00, or for a market-rent
    // tenancy 302's 800.00, said as such. The tenant screen then shows 302's rent, no share of it.
    void aMoveKeepsTheDaysBeforeIt_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("moveDay");
        QTest::addColumn<bool>("market");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s, on the 1st", qPrintable(b)) << b << 1 << false;
            QTest::addRow("%s, mid-month", qPrintable(b)) << b << 15 << false;
            QTest::addRow("%s, market rent, on the 1st", qPrintable(b)) << b << 1 << true;
            QTest::addRow("%s, market rent, mid-month", qPrintable(b)) << b << 15 << true;
        }
    }
    void aMoveKeepsTheDaysBeforeIt()
    {
        QFETCH(QString, backend);
        QFETCH(int, moveDay);
        QFETCH(bool, market);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &conn = db.connection();
        ScriptedDialogs dialogs;
        QVERIFY(evenProratedRows(conn));
        const Home home = tenanttest::home(conn, QStringLiteral("P3"), QStringLiteral("301"));
        const int newUnit = addUnit(conn, home.propertyId, QStringLiteral("302"), 2);
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Unit] SET [Rent]=? WHERE [ID]=?;"), {wholeUnits(765).raw(), home.unitId}));
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Unit] SET [Rent]=? WHERE [ID]=?;"), {wholeUnits(800).raw(), newUnit}));
        const Tenancy t = addTenancy(conn, home.unitId, QStringLiteral("T0020"), QStringLiteral("Roy"), QStringLiteral("Cy"),
                                     Future, {{QStringLiteral("Rent"), wholeUnits(765).raw()}, {QStringLiteral("IsMarketRent"), market ? 1 : 0}});

        // Made Current on its move-in day, as the status list does, and saved.
        const QDate today = QDate::currentDate();
        const QDate movedIn = today.day() > 1 ? today : today.addDays(1);
        ProratedTable table;
        QVERIFY(table.load(conn));
        TenantInfo info;
        QCOMPARE(readTenant(conn, t.tenantId, t.unitId, &info), TenantRead::Found);
        info.Status = Current;
        info.MoveIn = movedIn;
        TransitionResult started;
        QVERIFY2(applyStatusChange(conn, info, info, StatusAction::ToCurrent, scheduleOf(conn, t.tenantId, t.unitId),
                                   QStringLiteral("tester"), table, movedIn, &started),
                 qPrintable(dbtest::errorText(conn)));
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [Status]=0,[MoveIn]=? WHERE [Tenant_ID]=?;"),
                             {movedIn, t.tenantId}));
        const QVector<RentRow> before = scheduleOf(conn, t.tenantId, home.unitId);
        QCOMPARE(before.size(), 2);
        QVERIFY(before[0].ProratedFrom);

        const QDate nextMonth = QDate(today.year(), today.month(), 1).addMonths(1);
        const QDate moveIn = nextMonth.addDays(moveDay - 1);
        const QDate wholeMonth = moveDay == 1 ? moveIn : nextMonth.addMonths(1);
        const Currency charged = wholeUnits(market ? 800 : 765);

        MoveScreen s(conn);
        s.enterTenant(QStringLiteral("T0020"));
        s.enterProperty(QStringLiteral("Maple Court P3"));
        s.chooseUnit(s.units()->findText(QStringLiteral("302")));
        s.box("eqeMoveIn")->setText(dayTyped(moveIn));
        const QString shown = child<QLabel>(*s.screen, QStringLiteral("lblNewRent"))->text();
        QCOMPARE(shown, QStringLiteral("Rent from %1: %2").arg(dayTyped(moveIn), charged.toCurrencyString())
                            + (market ? QStringLiteral(", the market rent of unit 302") : QString()));
        s.screen->qvbUpdate_Click();
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Move Successful")});

        QVector<RentRow> kept = {before[0]};
        if (moveDay != 1) {
            kept.append(before[1]);
            kept[1].EndDate = moveIn.addDays(-1);
        }
        QCOMPARE(periodsText(scheduleOf(conn, t.tenantId, home.unitId)), periodsText(kept));
        const QVector<RentRow> moved = scheduleOf(conn, t.tenantId, newUnit);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved[0].Rent, wholeUnits(765));
        QCOMPARE(moved[0].StartDate, moveIn);
        QVERIFY(isNoDate(moved[0].EndDate));
        QVERIFY(!moved[0].ProratedFrom);
        QCOMPARE(runCharge(conn, QStringLiteral("T0020"), wholeMonth.year(), wholeMonth.month()), charged.toCurrencyString());

        ShownTenancy after(conn, Tenancy{t.contactId, t.applicantId, t.tenantId, newUnit});
        // Before its move-in the tenancy moved into shows the rent its first day is charged.
        QCOMPARE(child<QLabel>(after.screen, QStringLiteral("lblTentRent"))->text(), currentRentCaption(charged));
    }
};

TENMORA_TEST(TestMoveSchedule)
#include "tst_MoveSchedule.moc"
