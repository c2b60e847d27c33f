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

        FlexGrid *onB = b.grid("flgRent");
        QVERIFY(onB->moveTo(0, 0));
        QTest::keyClick(onB->editBox(), Qt::Key_Insert);
        QVERIFY(typeInto(onB, 1, 0, QStringLiteral("900")));
        QVERIFY(typeInto(onB, 1, 1, dayTyped(january)));
        QVERIFY(onB->hideEditors());
        QVERIFY(b.screen.qvbSave_Click());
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
            QCOMPARE(dialogs.titles(), (QStringList{QStringLiteral("Change to Current"), texts::NotAllowedTitle}));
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
        QVERIFY2(applyStatusChange(conn, info, info, StatusAction::ToCurrent, QStringLiteral("tester"), table, moveIn, &started),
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
