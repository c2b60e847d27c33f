#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/tenants/TenantTestSupport.h"

#include "program/tenants/TenancyRules.h"
#include "program/tenants/TenancyStore.h"
#include "program/tenants/TenantScreenRules.h"
#include "program/tenants/TenantStore.h"
#include "program/tenants/frmTenant.h"

#include "common/DateText.h"
#include "common/ProratedRent.h"
#include "platform/data/Connection.h"
#include "platform/ui/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace tenants;
using namespace tenanttest;

namespace {

// The office of these tests: T0007 Li, Ann in unit 101 of P1, whose rent is 765.00.
struct Office
{
    explicit Office(const QString &backend, int status) : db(backend)
    {
        if (!db.isValid())
            return;
        data::Connection &c = db.connection();
        home = tenanttest::home(c, QStringLiteral("P1"), QStringLiteral("101"));
        dbtest::exec(c, QStringLiteral("UPDATE [Unit] SET [Rent]=? WHERE [ID]=?;"), {wholeUnits(765).raw(), home.unitId});
        li = addTenancy(c, home.unitId, QStringLiteral("T0007"), QStringLiteral("Li"), QStringLiteral("Ann"), status,
                        {{QStringLiteral("Rent"), wholeUnits(765).raw()}});
    }

    RentRow addPeriod(qint64 rent, const QDate &start, const QDate &end)
    {
        RentRow row{0, wholeUnits(rent), start, end};
        insertRentRow(db.connection(), li.tenantId, li.unitId, &row);
        return row;
    }
    int unitStatus() { return dbtest::scalar(db.connection(), QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?"), {home.unitId}).toInt(); }
    QVariant tenancy(const QString &column)
    {
        return dbtest::scalar(db.connection(),
                              QStringLiteral("SELECT [%1] FROM [TenantUnit] WHERE [Tenant_ID]=? AND [Unit_ID]=?").arg(column),
                              {li.tenantId, li.unitId});
    }

    TestDatabase db;
    ScriptedDialogs dialogs;
    Home home;
    Tenancy li;
};

// A raise to 900.00 from the day added below the schedule's one open period and saved.
void raiseOn(ShownTenancy &screen, const QDate &from)
{
    FlexGrid *g = screen.grid("flgRent");
    QVERIFY(g->moveTo(0, 0));
    QTest::keyClick(g->editBox(), Qt::Key_Insert);
    QVERIFY(typeInto(g, 1, 0, QStringLiteral("900")));
    QVERIFY(typeInto(g, 1, 1, dayTyped(from)));
    QVERIFY(g->hideEditors());
    QVERIFY(screen.screen.qvbSave_Click());
}

#define OFFICE_ON(backend, status)                                \
    Office o(backend, status);                                    \
    if (!o.db.isValid())                                          \
        QFAIL(qPrintable(o.db.problem()));                        \
    data::Connection &conn = o.db.connection();                   \
    ScriptedDialogs &dialogs = o.dialogs

}

class TestScheduleWriters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Two workstations: A opens the Rent tab on the 800.00 running since 2020; B adds 900.00
    // from next January and saves; A types 850 over the 800 it shows and saves. A's write is
    // refused and A is shown the schedule as stored; January charges B's raise.
    void aScheduleChangedElsewhereIsNotOverwritten_data() { TestDatabase::addBackendData(); }
    void aScheduleChangedElsewhereIsNotOverwritten()
    {
        QFETCH(QString, backend);
        OFFICE_ON(backend, Current);
        o.addPeriod(800, QDate(2020, 1, 1), DateText::emptyDate());
        data::Connection other;
        QVERIFY2(o.db.openAnother(other), qPrintable(dbtest::errorText(other)));
        ShownTenancy a(conn, o.li);
        ShownTenancy b(other, o.li);
        const QDate january(QDate::currentDate().year() + 1, 1, 1);

        raiseOn(b, january);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(dialogs.count(), 0);

        FlexGrid *onA = a.grid("flgRent");
        QVERIFY(typeInto(onA, 0, 0, QStringLiteral("850")));
        QVERIFY(onA->hideEditors());
        QCOMPARE(dialogs.titles(), QStringList{texts::ScheduleChangedTitle});
        QCOMPARE(dialogs.last().text, QStringLiteral("The rent schedule was changed at another workstation"));
        QVERIFY(a.screen.qvbSave_Click());
        QCOMPARE(dialogs.count(), 1);

        const QString stored = QStringLiteral("800.0000 2020-01-01-%1, 900.0000 %2-")
                                   .arg(january.addDays(-1).toString(Qt::ISODate), january.toString(Qt::ISODate));
        QCOMPARE(periodsText(scheduleOf(conn, o.li.tenantId, o.li.unitId), false), stored);
        QCOMPARE(periodsText(a.screen.rentSchedule(), false), stored);
        QCOMPARE(onA->cellText(0, 0), wholeUnits(800).toCurrencyString());
        QCOMPARE(onA->cellText(1, 0), wholeUnits(900).toCurrencyString());
        QCOMPARE(runCharge(conn, QStringLiteral("T0007"), january.year(), 1), wholeUnits(900).toCurrencyString());
        QCOMPARE(runCharge(other, QStringLiteral("T0007"), january.year(), 1), wholeUnits(900).toCurrencyString());
    }

    // T0007 pays 650.00 since 2020; the unit's rent is 765.00 and its scale proposes 700.00.
    // The Market Rent switch and Recalculate
    // Rent show their new rent at once and write it with the save, over the schedule as the
    // screen read it: a raise to 900.00 from next January, saved at another workstation before
    // or after the click, refuses A's save with the box and stands; answered No at the close,
    // schedule and switch stay as they were and the run charges what it charged before.
    void theSwitchAndTheRecalculationTakeTheScheduleRoad_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("order");
        for (const QString &b : TestDatabase::backends()) {
            for (const char *command : {"market rent", "recalculate"}) {
                QTest::addRow("%s, %s, raised elsewhere first", qPrintable(b), command) << b << command << "raised first";
                QTest::addRow("%s, %s, raised elsewhere after the click", qPrintable(b), command) << b << command << "raised after";
                QTest::addRow("%s, %s, closed answered No", qPrintable(b), command) << b << command << "closed No";
                QTest::addRow("%s, %s, saved", qPrintable(b), command) << b << command << "saved";
            }
        }
    }
    void theSwitchAndTheRecalculationTakeTheScheduleRoad()
    {
        QFETCH(QString, backend);
        QFETCH(QString, command);
        QFETCH(QString, order);
        OFFICE_ON(backend, Current);
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [MoveIn]=?,[Rent]=? WHERE [Tenant_ID]=?;"),
                             {QDate(2020, 1, 1), wholeUnits(650).raw(), o.li.tenantId}));
        const bool switched = command == QLatin1String("market rent");
        // The unit's scale puts the proposed rent at 700.00.
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Unit] SET [PScale]=? WHERE [ID]=?;"),
                             {wholeUnits(700).raw(), o.home.unitId}));
        const Currency newRent = wholeUnits(switched ? 765 : 700);
        o.addPeriod(650, QDate(2020, 1, 1), DateText::emptyDate());
        data::Connection other;
        QVERIFY2(o.db.openAnother(other), qPrintable(dbtest::errorText(other)));
        const QDate today = QDate::currentDate();
        const QDate january(today.year() + 1, 1, 1);
        const int flagBefore = o.tenancy(QStringLiteral("IsMarketRent")).toInt();
        const QString thisMonth = runCharge(conn, QStringLiteral("T0007"), today.year(), today.month());
        const QString nextJanuary = runCharge(conn, QStringLiteral("T0007"), january.year(), 1);
        QCOMPARE(thisMonth, wholeUnits(650).toCurrencyString());
        const auto raiseElsewhere = [&] {
            ShownTenancy b(other, o.li);
            raiseOn(b, january);
        };
        const QString before = periodsText(scheduleOf(conn, o.li.tenantId, o.li.unitId), false);

        QPointer<frmTenant> a = new frmTenant(tenanttest::context(conn));
        a->show();
        a->Get_TenantInfo(o.li.tenantId, o.li.unitId);
        if (order == QLatin1String("raised first"))
            raiseElsewhere();
        if (QTest::currentTestFailed())
            return;
        const QString raised = periodsText(scheduleOf(conn, o.li.tenantId, o.li.unitId), false);
        if (switched)
            child<QCheckBox>(*a, QStringLiteral("chkMarketRent"))->click();
        else
            a->ReCalculate_Rent();
        // The new rent is shown, not yet written.
        QCOMPARE(child<QLabel>(*a, QStringLiteral("lblTentRent"))->text(), currentRentCaption(newRent));
        QCOMPARE(child<FlexGrid>(*a, QStringLiteral("flgRent"))->cellText(0, 0), newRent.toCurrencyString());
        QCOMPARE(periodsText(scheduleOf(conn, o.li.tenantId, o.li.unitId), false), raised);
        QVERIFY(a->isChanged());
        if (order == QLatin1String("raised after"))
            raiseElsewhere();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(dialogs.count(), 0);

        if (order == QLatin1String("closed No")) {
            dialogs.answer(Dialogs::Answer::No);
            QVERIFY(a->close());
            QCOMPARE(dialogs.titles(), QStringList{texts::SaveChangesTitle});
            QCOMPARE(periodsText(scheduleOf(conn, o.li.tenantId, o.li.unitId), false), before);
            QCOMPARE(o.tenancy(QStringLiteral("IsMarketRent")).toInt(), flagBefore);
            QCOMPARE(runCharge(conn, QStringLiteral("T0007"), today.year(), today.month()), thisMonth);
            QCOMPARE(runCharge(conn, QStringLiteral("T0007"), january.year(), 1), nextJanuary);
            return;
        }
        if (order == QLatin1String("saved")) {
            QVERIFY(a->qvbSave_Click());
            QCOMPARE(dialogs.count(), 0);
            QCOMPARE(periodsText(scheduleOf(conn, o.li.tenantId, o.li.unitId), false),
                     QStringLiteral("%1 2020-01-01-").arg(newRent.toString(4)));
            QCOMPARE(o.tenancy(QStringLiteral("IsMarketRent")).toInt(), switched ? 1 : 0);
            QCOMPARE(runCharge(conn, QStringLiteral("T0007"), january.year(), 1), newRent.toCurrencyString());
            dialogs.answer(Dialogs::Answer::No);
            a->close();
            return;
        }
        // A stale screen's save is refused with the box and shows the schedule as stored.
        QVERIFY(!a->qvbSave_Click());
        QCOMPARE(dialogs.titles(), QStringList{texts::ScheduleChangedTitle});
        QCOMPARE(dialogs.last().text, QStringLiteral("The rent schedule was changed at another workstation"));
        const QString stored = QStringLiteral("650.0000 2020-01-01-%1, 900.0000 %2-")
                                   .arg(january.addDays(-1).toString(Qt::ISODate), january.toString(Qt::ISODate));
        QCOMPARE(periodsText(scheduleOf(conn, o.li.tenantId, o.li.unitId), false), stored);
        QCOMPARE(periodsText(a->rentSchedule(), false), stored);
        QCOMPARE(o.tenancy(QStringLiteral("IsMarketRent")).toInt(), flagBefore);
        QCOMPARE(child<QCheckBox>(*a, QStringLiteral("chkMarketRent"))->isChecked(), flagBefore != 0);
        QCOMPARE(runCharge(conn, QStringLiteral("T0007"), january.year(), 1), wholeUnits(900).toCurrencyString());
        dialogs.clear();
        dialogs.answer(Dialogs::Answer::No);
        a->close();
        QCOMPARE(periodsText(scheduleOf(conn, o.li.tenantId, o.li.unitId), false), stored);
    }

    // B switches T0007 (650.00 since 2020) to market rent and saves; A, opened before, types an
    // amount over the period it shows. A's edit is refused with the box and A shows the switch
    // on, as stored; taking it off and adding a raise from next January, A's save stores the
    // switch off and January charges the raise.
    void aStaleScreensRefusedEditShowsTheStoredSwitch_data() { TestDatabase::addBackendData(); }
    void aStaleScreensRefusedEditShowsTheStoredSwitch()
    {
        QFETCH(QString, backend);
        OFFICE_ON(backend, Current);
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [MoveIn]=?,[Rent]=? WHERE [Tenant_ID]=?;"),
                             {QDate(2020, 1, 1), wholeUnits(650).raw(), o.li.tenantId}));
        o.addPeriod(650, QDate(2020, 1, 1), DateText::emptyDate());
        data::Connection other;
        QVERIFY2(o.db.openAnother(other), qPrintable(dbtest::errorText(other)));
        const QDate january(QDate::currentDate().year() + 1, 1, 1);
        ShownTenancy a(conn, o.li);
        {
            ShownTenancy b(other, o.li);
            dialogs.answer(Dialogs::Answer::Yes);
            child<QCheckBox>(b.screen, QStringLiteral("chkMarketRent"))->click();
            QVERIFY(b.screen.qvbSave_Click());
        }
        QCOMPARE(o.tenancy(QStringLiteral("IsMarketRent")).toInt(), 1);
        dialogs.clear();

        FlexGrid *onA = a.grid("flgRent");
        QVERIFY(typeInto(onA, 0, 0, QStringLiteral("700")));
        QVERIFY(onA->hideEditors());
        QCOMPARE(dialogs.titles(), QStringList{texts::ScheduleChangedTitle});
        auto *market = child<QCheckBox>(a.screen, QStringLiteral("chkMarketRent"));
        QVERIFY(market->isChecked());
        dialogs.clear();

        market->click();
        raiseOn(a, january);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(o.tenancy(QStringLiteral("IsMarketRent")).toInt(), 0);
        QCOMPARE(runCharge(conn, QStringLiteral("T0007"), january.year(), 1), wholeUnits(900).toCurrencyString());
    }

    // B switches T0007 to market rent and saves; A, opened before, types a raise over the period
    // that ended, is told the schedule changed and shows the switch on. Typed again over the ended
    // period, the amount is refused with one "Market Rent" box whichever way the cell is left,
    // the stored amount shows in the cell and in its editor, and the save asks nothing more.
    void aStaleMarketRentRaiseShowsOneBox_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("byClick");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s, a click on another cell", qPrintable(backend)) << backend << true;
            QTest::addRow("%s, Save clicked", qPrintable(backend)) << backend << false;
        }
    }
    void aStaleMarketRentRaiseShowsOneBox()
    {
        QFETCH(QString, backend);
        QFETCH(bool, byClick);
        OFFICE_ON(backend, Current);
        const QDate today = QDate::currentDate();
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [MoveIn]=?,[Rent]=? WHERE [Tenant_ID]=?;"),
                             {QDate(2020, 1, 1), wholeUnits(650).raw(), o.li.tenantId}));
        o.addPeriod(500, QDate(2020, 1, 1), today.addDays(-40));
        o.addPeriod(650, today.addDays(-39), DateText::emptyDate());
        data::Connection other;
        QVERIFY2(o.db.openAnother(other), qPrintable(dbtest::errorText(other)));
        ShownTenancy a(conn, o.li);
        a.screen.show();
        {
            ShownTenancy b(other, o.li);
            dialogs.answer(Dialogs::Answer::Yes);
            child<QCheckBox>(b.screen, QStringLiteral("chkMarketRent"))->click();
            QVERIFY(b.screen.qvbSave_Click());
        }
        dialogs.clear();
        FlexGrid *g = a.grid("flgRent");
        const auto typeOverTheEndedPeriod = [&](const QString &amount) {
            QVERIFY(g->moveTo(0, 0));
            g->editBox()->setFocus();
            QTest::keyClicks(g->editBox(), amount);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 1)).center());
        };
        typeOverTheEndedPeriod(QStringLiteral("900"));
        QCOMPARE(dialogs.titles(), QStringList{texts::ScheduleChangedTitle});
        QVERIFY(child<QCheckBox>(a.screen, QStringLiteral("chkMarketRent"))->isChecked());
        dialogs.clear();

        QVERIFY(g->moveTo(0, 0));
        g->editBox()->setFocus();
        QTest::keyClicks(g->editBox(), QStringLiteral("950"));
        if (byClick)
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, 1)).center());
        else
            a.screen.qvbSave_Click();
        QCOMPARE(dialogs.titles(), QStringList{texts::PastPeriodTitle});
        const QString stored = wholeUnits(500).toCurrencyString();
        QCOMPARE(g->cellText(0, 0), stored);
        if (g->editingCell() == grid::Cell{0, 0})
            QCOMPARE(g->editBox()->text(), stored);
        dialogs.clear();
        QVERIFY(g->hideEditors());
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [Rent] FROM [UnitRent] WHERE [Tenant_ID]=? AND [EndDate] < ?"),
                                {o.li.tenantId, today})
                     .toLongLong(),
                 wholeUnits(500).raw());
    }

    // A tenant screen opened before another workstation changed the tenancy (moved it, made it
    // Past, switched it to market rent) saves a name typed meanwhile and leaves what the other
    // workstation did as it stands: the tenancy it moved out of or made Past never becomes
    // Current again on a vacant unit, the switch stays on. A status chosen on both screens is
    // refused with a box, the tenancy shown as stored; the next save writes the name.
    void aSaveKeepsWhatAnotherWorkstationChanged_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("noticeHere");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s, moved to another unit", qPrintable(b)) << b << "move" << false;
            QTest::addRow("%s, made Past", qPrintable(b)) << b << "past" << false;
            QTest::addRow("%s, switched to market rent", qPrintable(b)) << b << "market" << false;
            QTest::addRow("%s, made Past, Notice chosen here", qPrintable(b)) << b << "past" << true;
        }
    }
    void aSaveKeepsWhatAnotherWorkstationChanged()
    {
        QFETCH(QString, backend);
        QFETCH(QString, change);
        QFETCH(bool, noticeHere);
        OFFICE_ON(backend, Current);
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Unit] SET [Status]=1 WHERE [ID]=?;"), {o.home.unitId}));
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [MoveIn]=? WHERE [Tenant_ID]=?;"),
                             {QDate(2020, 1, 1), o.li.tenantId}));
        o.addPeriod(800, QDate(2020, 1, 1), DateText::emptyDate());
        data::Connection other;
        QVERIFY2(o.db.openAnother(other), qPrintable(dbtest::errorText(other)));
        ShownTenancy a(conn, o.li);
        const QDate today = QDate::currentDate();

        if (change == QLatin1String("move")) {
            QVERIFY(movedToANewUnit(other, o.li, o.home.propertyId, today));
        } else {
            ShownTenancy b(other, o.li);
            dialogs.answer(Dialogs::Answer::Yes);
            if (change == QLatin1String("past"))
                chooseStatus(b.screen, Past);
            else
                child<QCheckBox>(b.screen, QStringLiteral("chkMarketRent"))->click();
            QVERIFY(b.screen.qvbSave_Click());
        }
        const int status = change == QLatin1String("market") ? int(Current) : int(Past);
        const int unit = o.unitStatus();
        const QString moveOut = o.tenancy(QStringLiteral("MoveOut")).toString().left(10);
        dialogs.clear();

        child<QLineEdit>(a.screen, QStringLiteral("txtLast"))->setText(QStringLiteral("Lee"));
        if (noticeHere) {
            dialogs.answer(Dialogs::Answer::Yes);
            chooseStatus(a.screen, Notice);
            QVERIFY(!a.screen.qvbSave_Click());
            QCOMPARE(dialogs.titles(), (QStringList{QStringLiteral("Change to Notice"), texts::TenancyChangedTitle}));
            QVERIFY(dialogs.last().text.startsWith(QStringLiteral("The tenancy was changed at another workstation.")));
            QCOMPARE(o.tenancy(QStringLiteral("Status")).toInt(), status);
            QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [LastName] FROM [Contact] WHERE [ID]=?"), {o.li.contactId})
                         .toString(),
                     QStringLiteral("Li"));
            QVERIFY(a.screen.isChanged());
            dialogs.clear();
        }
        QVERIFY(a.screen.qvbSave_Click());
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(o.tenancy(QStringLiteral("Status")).toInt(), status);
        QCOMPARE(o.tenancy(QStringLiteral("MoveOut")).toString().left(10), moveOut);
        if (change == QLatin1String("move"))
            QCOMPARE(moveOut, QDate::currentDate().addDays(-1).toString(Qt::ISODate));
        QCOMPARE(o.tenancy(QStringLiteral("IsMarketRent")).toInt() != 0, change == QLatin1String("market"));
        QCOMPARE(o.unitStatus(), unit);
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [LastName] FROM [Contact] WHERE [ID]=?"), {o.li.contactId}).toString(),
                 QStringLiteral("Lee"));
        QCOMPARE(a.screen.record().Status, status);
        QCOMPARE(child<QComboBox>(a.screen, QStringLiteral("cboStatus"))->currentIndex(), status);
        QCOMPARE(child<QCheckBox>(a.screen, QStringLiteral("chkMarketRent"))->isChecked(), change == QLatin1String("market"));
    }

    // A tenancy made Current on the screen lets its unit when the status is saved: answered No
    // at the close, the change is dropped and the unit stays vacant; let meanwhile to another
    // tenancy, the save is refused naming it and nothing is written.
    void theUnitIsLetWithTheSavedStatus_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("letMeanwhile");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s, closed answered No", qPrintable(b)) << b << false;
            QTest::addRow("%s, let meanwhile", qPrintable(b)) << b << true;
        }
    }
    void theUnitIsLetWithTheSavedStatus()
    {
        QFETCH(QString, backend);
        QFETCH(bool, letMeanwhile);
        OFFICE_ON(backend, Past);
        o.addPeriod(650, QDate(2024, 1, 1), QDate::currentDate().addMonths(-2));
        auto *screen = new frmTenant(tenanttest::context(conn));
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
        screen->Get_TenantInfo(o.li.tenantId, o.li.unitId);
        dialogs.answer(Dialogs::Answer::Yes);
        chooseStatus(*screen, Current);
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Change to Current")});
        QCOMPARE(o.unitStatus(), 0);
        if (letMeanwhile) {
            addTenancy(conn, o.home.unitId, QStringLiteral("T0008"), QStringLiteral("Ng"), QStringLiteral("Bo"), Current);
            QVERIFY(!screen->qvbSave_Click());
            QCOMPARE(dialogs.titles(), (QStringList{QStringLiteral("Change to Current"), texts::NotAllowedTitle}));
            QVERIFY2(dialogs.last().text.contains(QStringLiteral("T0008 Bo Ng")), qPrintable(dialogs.last().text));
        }
        dialogs.answer(Dialogs::Answer::No);
        QVERIFY(screen->close());
        QCOMPARE(o.tenancy(QStringLiteral("Status")).toInt(), int(Past));
        QCOMPARE(o.unitStatus(), 0);
    }

    // Past made Current through the status list: the unit becomes Occupied, with the status, when
    // it is free; when another tenancy holds it since, the change is refused naming that tenancy,
    // and nothing is written. A tenancy that moved out on notice before today holds it no longer.
    void becomingCurrentLetsTheUnit_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("otherStatus");   // -1: no other tenancy
        QTest::addColumn<int>("otherMovedOut"); // days before today, 0: no move-out
        QTest::addColumn<bool>("refused");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s, the unit free", qPrintable(b)) << b << -1 << 0 << false;
            QTest::addRow("%s, let since to a Current tenancy", qPrintable(b)) << b << int(Current) << 0 << true;
            QTest::addRow("%s, let since to a Future tenancy", qPrintable(b)) << b << int(Future) << 0 << true;
            QTest::addRow("%s, let on notice, still there", qPrintable(b)) << b << int(Notice) << -5 << true;
            QTest::addRow("%s, let on notice, moved out", qPrintable(b)) << b << int(Notice) << 3 << false;
            QTest::addRow("%s, let once, Past now", qPrintable(b)) << b << int(Past) << 3 << false;
        }
    }
    void becomingCurrentLetsTheUnit()
    {
        QFETCH(QString, backend);
        QFETCH(int, otherStatus);
        QFETCH(int, otherMovedOut);
        QFETCH(bool, refused);
        OFFICE_ON(backend, Past);
        const QDate today = QDate::currentDate();
        o.addPeriod(650, QDate(2024, 1, 1), today.addMonths(-2));
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [FirstRent]=? WHERE [Tenant_ID]=?;"),
                             {wholeUnits(321).raw(), o.li.tenantId}));
        if (otherStatus >= 0) {
            QVariantMap more;
            if (otherMovedOut != 0)
                more.insert(QStringLiteral("MoveOut"), today.addDays(-otherMovedOut));
            addTenancy(conn, o.home.unitId, QStringLiteral("T0008"), QStringLiteral("Ng"), QStringLiteral("Bo"), otherStatus, more);
        }
        if (refused)
            QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Unit] SET [Status]=1 WHERE [ID]=?;"), {o.home.unitId}));
        const int unitBefore = o.unitStatus();
        const QString scheduleBefore = periodsText(scheduleOf(conn, o.li.tenantId, o.li.unitId), false);
        ShownTenancy s(conn, o.li);
        dialogs.answer(Dialogs::Answer::Yes);
        chooseStatus(s.screen, Current);
        if (refused) {
            // Refused before it is asked for.
            QCOMPARE(dialogs.titles(), QStringList{texts::NotAllowedTitle});
            QVERIFY2(dialogs.last().text.contains(QStringLiteral("T0008 Bo Ng")), qPrintable(dialogs.last().text));
            QCOMPARE(s.screen.record().Status, int(Past));
            QCOMPARE(o.unitStatus(), unitBefore);
            QCOMPARE(periodsText(scheduleOf(conn, o.li.tenantId, o.li.unitId), false), scheduleBefore);
            QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [FirstRent] FROM [TenantUnit] WHERE [Tenant_ID]=?"), {o.li.tenantId})
                         .toLongLong(),
                     wholeUnits(321).raw());
            QVERIFY(!s.screen.isChanged());
            return;
        }
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Change to Current")});
        // The unit is let with the status, when the screen is saved.
        QCOMPARE(o.unitStatus(), unitBefore);
        QVERIFY(s.screen.qvbSave_Click());
        QCOMPARE(o.unitStatus(), 1);
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [Status] FROM [TenantUnit] WHERE [Tenant_ID]=?"), {o.li.tenantId}).toInt(),
                 int(Current));
        QCOMPARE(scheduleOf(conn, o.li.tenantId, o.li.unitId).last().StartDate, today);
    }

    // A Past tenancy put on Notice, moving out next January 31st, holds its unit again: saved,
    // the unit is Occupied with the status. Let meanwhile to another tenancy, the choice is
    // refused at once naming it, without the question; let after the choice, the save is
    // refused naming it and nothing is written.
    void aNoticeFromPastLetsTheUnit_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("let");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s, the unit free", qPrintable(b)) << b << "free";
            QTest::addRow("%s, let before the choice", qPrintable(b)) << b << "before";
            QTest::addRow("%s, let after the choice", qPrintable(b)) << b << "after";
        }
    }
    void aNoticeFromPastLetsTheUnit()
    {
        QFETCH(QString, backend);
        QFETCH(QString, let);
        OFFICE_ON(backend, Past);
        const QDate today = QDate::currentDate();
        const QDate moveOut(today.year() + 1, 1, 31);
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [MoveIn]=? WHERE [Tenant_ID]=?;"),
                             {QDate(2020, 1, 1), o.li.tenantId}));
        o.addPeriod(800, QDate(2020, 1, 1), DateText::emptyDate());
        const auto letElsewhere = [&] {
            addTenancy(conn, o.home.unitId, QStringLiteral("T0008"), QStringLiteral("Ng"), QStringLiteral("Bo"), Current);
        };
        if (let == QLatin1String("before"))
            letElsewhere();
        const int unitBefore = o.unitStatus();
        ShownTenancy s(conn, o.li);
        dialogs.answer(Dialogs::Answer::Yes);
        chooseStatus(s.screen, Notice);
        if (let == QLatin1String("before")) {
            QCOMPARE(dialogs.titles(), QStringList{texts::NotAllowedTitle});
            QVERIFY2(dialogs.last().text.contains(QStringLiteral("T0008 Bo Ng")), qPrintable(dialogs.last().text));
            QCOMPARE(s.screen.record().Status, int(Past));
            QCOMPARE(child<QComboBox>(s.screen, QStringLiteral("cboStatus"))->currentIndex(), int(Past));
            QVERIFY(!s.screen.isChanged());
            return;
        }
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Change to Notice")});
        child<QLineEdit>(s.screen, QStringLiteral("eqeMoveOut"))->setText(dayTyped(moveOut));
        if (let == QLatin1String("after")) {
            letElsewhere();
            QVERIFY(!s.screen.qvbSave_Click());
            QCOMPARE(dialogs.titles(), (QStringList{QStringLiteral("Change to Notice"), texts::NotAllowedTitle}));
            QVERIFY2(dialogs.last().text.contains(QStringLiteral("T0008 Bo Ng")), qPrintable(dialogs.last().text));
            QCOMPARE(o.tenancy(QStringLiteral("Status")).toInt(), int(Past));
            QCOMPARE(o.unitStatus(), unitBefore);
            return;
        }
        QVERIFY(s.screen.qvbSave_Click());
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(o.tenancy(QStringLiteral("Status")).toInt(), int(Notice));
        QCOMPARE(o.tenancy(QStringLiteral("MoveOut")).toDate(), moveOut);
        QCOMPARE(o.unitStatus(), 1);
        std::optional<UnitHolder> holder;
        QVERIFY(unitHolder(conn, o.home.unitId, today, 0, &holder));
        QVERIFY(holder);
        QCOMPARE(holder->tenantId, o.li.tenantId);
    }

    // A tenancy at 800.00 made Current on December 10th has a recorded first month of 568.00
    // (22 of 31 days, whole units) from the 10th to the 31st. First Rent, the schedule and the
    // run agree on it whatever is typed: an amount typed over it is the month's amount; moving
    // its start prorates it again from 800.00, and says so when a typed amount is replaced; an
    // amount with cents is refused; a raise starting inside it is refused with a box and stored
    // nowhere.
    void aFirstMonthIsOneAmount_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("typed");      // the first month's amount typed, or none
        QTest::addColumn<int>("startDay");      // the first month's start moved to, 0: kept
        QTest::addColumn<qint64>("firstMonth"); // stored, as First Rent and charged; 0: refused
        QTest::addColumn<QString>("box");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s, as computed", qPrintable(b)) << b << QString() << 0 << qint64(568) << QString();
            QTest::addRow("%s, 600 typed", qPrintable(b)) << b << "600" << 0 << qint64(600) << QString();
            QTest::addRow("%s, start moved to the 12th", qPrintable(b)) << b << QString() << 12 << qint64(516) << QString();
            QTest::addRow("%s, 600 typed, start moved to the 12th", qPrintable(b))
                << b << "600" << 12 << qint64(516) << texts::FirstMonthTitle;
            QTest::addRow("%s, 600.50 typed", qPrintable(b)) << b << "600.50" << 0 << qint64(0) << texts::FirstMonthTitle;
            QTest::addRow("%s, a raise from the 20th", qPrintable(b)) << b << "raise" << 0 << qint64(0) << texts::FirstMonthTitle;
        }
    }
    void aFirstMonthIsOneAmount()
    {
        QFETCH(QString, backend);
        QFETCH(QString, typed);
        QFETCH(int, startDay);
        QFETCH(qint64, firstMonth);
        QFETCH(QString, box);
        OFFICE_ON(backend, Future);
        QVERIFY(evenProratedRows(conn));
        ProratedTable table;
        QVERIFY(table.load(conn));
        const QDate moveIn(QDate::currentDate().year() + 1, 12, 10);
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [Rent]=? WHERE [Tenant_ID]=?;"),
                             {wholeUnits(800).raw(), o.li.tenantId}));
        TenantInfo info;
        QCOMPARE(readTenant(conn, o.li.tenantId, o.li.unitId, &info), TenantRead::Found);
        info.Status = Current;
        info.MoveIn = moveIn;
        TransitionResult started;
        QVERIFY2(applyStatusChange(conn, info, info, StatusAction::ToCurrent, {}, QStringLiteral("tester"), table, moveIn, &started),
                 qPrintable(dbtest::errorText(conn)));
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [Status]=0,[MoveIn]=? WHERE [Tenant_ID]=?;"),
                             {moveIn, o.li.tenantId}));
        const QString before = periodsText(scheduleOf(conn, o.li.tenantId, o.li.unitId), false);
        QCOMPARE(before, QStringLiteral("568.0000 %1-%2 of 800.0000, 800.0000 %3-")
                             .arg(moveIn.toString(Qt::ISODate), QDate(moveIn.year(), 12, 31).toString(Qt::ISODate),
                                  QDate(moveIn.year() + 1, 1, 1).toString(Qt::ISODate)));
        const auto firstRent = [&] { return o.tenancy(QStringLiteral("FirstRent")).toLongLong(); };
        QCOMPARE(firstRent(), wholeUnits(568).raw());

        ShownTenancy s(conn, o.li);
        FlexGrid *g = s.grid("flgRent");
        if (typed == QLatin1String("raise")) {
            QVERIFY(g->moveTo(1, 0));
            QTest::keyClick(g->editBox(), Qt::Key_Insert);
            QVERIFY(typeInto(g, 2, 0, QStringLiteral("900")));
            QVERIFY(!typeInto(g, 2, 1, dayTyped(QDate(moveIn.year(), 12, 20))));
        } else if (!typed.isEmpty()) {
            QCOMPARE(typeInto(g, 0, 0, typed), firstMonth != 0);
        }
        if (startDay != 0) {
            QVERIFY(typeInto(g, 0, 1, dayTyped(QDate(moveIn.year(), 12, startDay))));
            child<QLineEdit>(s.screen, QStringLiteral("eqeMoveIn"))->setText(dayTyped(QDate(moveIn.year(), 12, startDay)));
        }
        QCOMPARE(dialogs.titles(), box.isEmpty() ? QStringList() : QStringList{box});
        if (firstMonth == 0) {
            QCOMPARE(dialogs.last().text, typed == QLatin1String("raise")
                                              ? texts::startInsideFirstMonth(dayTyped(moveIn), dayTyped(QDate(moveIn.year(), 12, 31)),
                                                                             dayTyped(QDate(moveIn.year() + 1, 1, 1)))
                                              : texts::firstMonthInWholeUnits());
            g->cancelEdit();
            dialogs.clear();
            dialogs.answer(Dialogs::Answer::No);
            s.screen.close();
            QCOMPARE(periodsText(scheduleOf(conn, o.li.tenantId, o.li.unitId), false), before);
            QCOMPARE(firstRent(), wholeUnits(568).raw());
            QCOMPARE(runCharge(conn, QStringLiteral("T0007"), moveIn.year(), 12), wholeUnits(568).toCurrencyString());
            return;
        }
        if (!box.isEmpty())
            QCOMPARE(dialogs.last().text, texts::firstMonthProratedAgain(dayTyped(QDate(moveIn.year(), 12, startDay)),
                                                                         wholeUnits(800).toCurrencyString(),
                                                                         wholeUnits(firstMonth).toCurrencyString(),
                                                                         wholeUnits(600).toCurrencyString()));
        QVERIFY(g->hideEditors());
        QVERIFY(s.screen.qvbSave_Click());
        QCOMPARE(scheduleOf(conn, o.li.tenantId, o.li.unitId).first().Rent, wholeUnits(firstMonth));
        QCOMPARE(g->cellText(0, 0), wholeUnits(firstMonth).toCurrencyString());
        QCOMPARE(firstRent(), wholeUnits(firstMonth).raw());
        QCOMPARE(child<QLabel>(s.screen, QStringLiteral("lblFirstRent"))->text(), wholeRentText(wholeUnits(firstMonth)));
        QCOMPARE(runCharge(conn, QStringLiteral("T0007"), moveIn.year(), 12), wholeUnits(firstMonth).toCurrencyString());
    }

    // A notice withdrawn on the move-in day, the day after or later keeps the first month as
    // recorded: First Rent, the header and the run all show the month the tenancy moved in.
    void aWithdrawnNoticeKeepsTheFirstMonth_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("daysAgo");
        for (const QString &b : TestDatabase::backends()) {
            QTest::addRow("%s, on the move-in day", qPrintable(b)) << b << 0;
            QTest::addRow("%s, the day after the move-in", qPrintable(b)) << b << 1;
            QTest::addRow("%s, ten days after the move-in", qPrintable(b)) << b << 10;
        }
    }
    void aWithdrawnNoticeKeepsTheFirstMonth()
    {
        QFETCH(QString, backend);
        QFETCH(int, daysAgo);
        OFFICE_ON(backend, Future);
        QVERIFY(evenProratedRows(conn));
        ProratedTable table;
        QVERIFY(table.load(conn));
        const QDate today = QDate::currentDate();
        const QDate moveIn = today.addDays(-daysAgo);
        // Made Current on its move-in day, as the status list does, and saved.
        TenantInfo info;
        QCOMPARE(readTenant(conn, o.li.tenantId, o.li.unitId, &info), TenantRead::Found);
        info.Status = Current;
        info.MoveIn = moveIn;
        TransitionResult started;
        QVERIFY2(applyStatusChange(conn, info, info, StatusAction::ToCurrent, scheduleOf(conn, o.li.tenantId, o.li.unitId),
                                       QStringLiteral("tester"), table, moveIn, &started),
                 qPrintable(dbtest::errorText(conn)));
        QVERIFY(started.firstRent);
        const Currency firstMonth = *started.firstRent;
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [Status]=0,[MoveIn]=? WHERE [Tenant_ID]=?;"),
                             {moveIn, o.li.tenantId}));

        ShownTenancy s(conn, o.li);
        for (int status : {int(Notice), int(Current)}) {
            dialogs.answer(Dialogs::Answer::Yes);
            chooseStatus(s.screen, status);
            QVERIFY(s.screen.qvbSave_Click());
        }
        QCOMPARE(dialogs.titles(), (QStringList{QStringLiteral("Change to Notice"), QStringLiteral("Change to Current")}));
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [FirstRent] FROM [TenantUnit] WHERE [Tenant_ID]=?"), {o.li.tenantId})
                     .toLongLong(),
                 firstMonth.raw());
        QCOMPARE(child<QLabel>(s.screen, QStringLiteral("lblFirstRent"))->text(), wholeRentText(firstMonth));
        QCOMPARE(runCharge(conn, QStringLiteral("T0007"), moveIn.year(), moveIn.month()), firstMonth.toCurrencyString());
        if (moveIn.month() == today.month() && moveIn.day() > 1)
            QCOMPARE(child<QLabel>(s.screen, QStringLiteral("lblTentRent"))->text(), currentRentCaption(firstMonth));
    }
};

TENMORA_TEST(TestScheduleWriters)
#include "tst_ScheduleWriters.moc"
