#include "tests/database/DatabaseTestSupport.h"
#include "tests/movetenant/MoveOffice.h"
#include "tests/support/TestRegistry.h"
#include "tests/screens/ScreenFont.h"

#include "program/tenants/frmMoveTenant.h"
#include "program/tenants/frmTenant.h"

#include "platform/data/Connection.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>
#include <QLineEdit>
#include <QTreeWidget>

using namespace tenants;
using namespace movetest;
using namespace tenanttest;

namespace {

using Shown = MoveScreen;

struct Snapshot
{
    QVariantList values;
    bool operator==(const Snapshot &o) const { return values == o.values; }
};

// What a move would change.
Snapshot snapshot(data::Connection &c, const Office &o)
{
    Snapshot s;
    for (const char *sql : {"SELECT COUNT(*) FROM [TenantUnit] WHERE [Tenant_ID]=?;",
                            "SELECT [Status] FROM [TenantUnit] WHERE [Tenant_ID]=? AND [Status]=0;",
                            "SELECT MIN([Unit_ID]) FROM [UnitRent] WHERE [Tenant_ID]=?;",
                            "SELECT MAX([Unit_ID]) FROM [UnitRent] WHERE [Tenant_ID]=?;",
                            "SELECT MAX([Unit_ID]) FROM [UnitPayment] WHERE [Tenant_ID]=?;"})
        s.values << dbtest::scalar(c, QLatin1String(sql), {o.li.tenantId}).toString();
    for (int unit : {o.from.unitId, o.vacantUnit})
        s.values << dbtest::scalar(c, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?;"), {unit}).toInt();
    for (int offer : {o.openOffer, o.declinedOffer})
        s.values << dbtest::scalar(c, QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID]=?;"), {offer}).toInt();
    return s;
}

}

class TestMoveTenantScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Opening: the tenant side and Close only.
    void opensWithOnlyTheTenantSide()
    {
        MOVE_OFFICE_ON(QStringLiteral("sqlite"));
        Shown s(conn);
        QVERIFY(s.widget("eqeTenNum")->isEnabled());
        QVERIFY(s.widget("qvbTenantSearch")->isEnabled());
        QVERIFY(s.widget("qvbClose")->isEnabled());
        for (const char *name : {"eqeProperty", "qvbPropSearch", "cboUnits", "eqeMoveIn", "qvbMoveIn", "flgRent", "qvbUpdate"})
            QVERIFY2(!s.widget(name)->isEnabled(), name);
        QCOMPARE(s.screen->windowTitle(), QStringLiteral("Move A Tenant"));
    }

    // A known number fills the summary and opens the property step only.
    void aKnownNumberFillsTheSummary_data() { TestDatabase::addBackendData(); }
    void aKnownNumberFillsTheSummary()
    {
        QFETCH(QString, backend);
        MOVE_OFFICE_ON(backend);
        Shown s(conn);
        QVERIFY(s.enterTenant(QStringLiteral(" T0001 ")));
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(s.summary()->topLevelItemCount(), 6);
        QCOMPARE(s.summary()->topLevelItem(0)->text(1), QStringLiteral("Ann Li"));
        QCOMPARE(s.summary()->topLevelItem(2)->text(0), QStringLiteral("Property:"));
        QCOMPARE(s.summary()->topLevelItem(2)->text(1), QStringLiteral("Maple Court P1"));
        QCOMPARE(s.summary()->topLevelItem(4)->text(1), QStringLiteral("101"));
        QVERIFY(s.widget("eqeProperty")->isEnabled());
        QVERIFY(!s.widget("cboUnits")->isEnabled());
        QVERIFY(!s.updateEnabled());
    }

    // An unknown number asks "Invalid Input": No empties the box and keeps the focus there,
    // Yes opens the finder. A past tenancy's number is unknown here: only live tenancies move.
    void anUnknownNumberAsksForTheFinder_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("yes");
        QTest::newRow("unknown, No") << QStringLiteral("T9999") << false;
        QTest::newRow("unknown, Yes") << QStringLiteral("T9999") << true;
        QTest::newRow("past tenancy, No") << QStringLiteral("T0002") << false;
    }
    void anUnknownNumberAsksForTheFinder()
    {
        QFETCH(QString, number);
        QFETCH(bool, yes);
        MOVE_OFFICE_ON(QStringLiteral("sqlite"));
        addTenancy(conn, o.vacantUnit, QStringLiteral("T0002"), QStringLiteral("Gone"), QStringLiteral("Al"), 1);
        Shown s(conn);
        dialogs.answer(yes ? Dialogs::Answer::Yes : Dialogs::Answer::No);
        QCOMPARE(s.enterTenant(number), yes);
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Invalid Input")});
        QVERIFY(dialogs.last().text.startsWith(QStringLiteral("The Tenant number that you entered does not exist.")));
        QCOMPARE(s.tenantFinds, yes ? 1 : 0);
        QCOMPARE(s.box("eqeTenNum")->text(), yes ? number : QString());
        QCOMPARE(s.summary()->topLevelItemCount(), 0);
        QVERIFY(!s.widget("eqeProperty")->isEnabled());
    }

    // A blank number, or one not typed in since the box got the focus, runs no check.
    void aBlankNumberRunsNoCheck()
    {
        MOVE_OFFICE_ON(QStringLiteral("sqlite"));
        Shown s(conn);
        QVERIFY(s.enterTenant(QStringLiteral("   ")));
        QCOMPARE(dialogs.count(), 0);
        QVERIFY(!s.widget("eqeProperty")->isEnabled());
    }

    // A finder choice whose tenancy is gone: "Tenant Not Found", and nothing of it can move.
    void aVanishedTenancyClosesTheSteps()
    {
        MOVE_OFFICE_ON(QStringLiteral("sqlite"));
        Shown s(conn);
        QVERIFY(s.enterTenant(QStringLiteral("T0001")));
        s.tenantChoice = {o.li.tenantId, o.vacantUnit, QStringLiteral("T0001")};
        s.screen->qvbTenantSearch_Click();
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Tenant Not Found")});
        QCOMPARE(s.summary()->topLevelItemCount(), 0);
        QVERIFY(!s.widget("eqeProperty")->isEnabled());
        QVERIFY(!s.updateEnabled());
    }

    // A finder choice fills the number and the summary; closing the finder changes nothing.
    void theTenantFinderChoosesATenancy()
    {
        MOVE_OFFICE_ON(QStringLiteral("sqlite"));
        Shown s(conn);
        s.screen->qvbTenantSearch_Click();
        QCOMPARE(s.box("eqeTenNum")->text(), QString());
        s.tenantChoice = {o.li.tenantId, o.from.unitId, QStringLiteral("T0001")};
        s.screen->qvbTenantSearch_Click();
        QCOMPARE(s.tenantFinds, 2);
        QCOMPARE(s.box("eqeTenNum")->text(), QStringLiteral("T0001"));
        QCOMPARE(s.summary()->topLevelItemCount(), 6);
        QVERIFY(s.widget("eqeProperty")->isEnabled());
        QCOMPARE(dialogs.count(), 0);
    }

    // The destination: only vacant or offered units, never the tenancy's own; a property with
    // none warns and leaves the unit list closed; an unknown name asks for the finder.
    void theDestinationListsOnlyOtherFreeUnits_data() { TestDatabase::addBackendData(); }
    void theDestinationListsOnlyOtherFreeUnits()
    {
        QFETCH(QString, backend);
        MOVE_OFFICE_ON(backend);
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [Unit] SET [Status]=0 WHERE [ID]=?;"), {o.from.unitId}));
        Shown s(conn);
        QVERIFY(s.enterTenant(QStringLiteral("T0001")));
        QVERIFY(s.enterProperty(QStringLiteral("maple court p1")));
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Units For Selected Property Not Found")});
        QVERIFY(!s.units()->isEnabled());
        dialogs.clear();
        dialogs.answer(Dialogs::Answer::No);
        QVERIFY(!s.enterProperty(QStringLiteral("Nowhere")));
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Invalid Input")});
        QCOMPARE(s.box("eqeProperty")->text(), QString());
        dialogs.clear();
        QVERIFY(s.enterProperty(QStringLiteral("Maple Court P2")));
        QCOMPARE(dialogs.count(), 0);
        QVERIFY(s.units()->isEnabled());
        QCOMPARE(s.units()->count(), 1);
        QCOMPARE(s.units()->itemText(0), QStringLiteral("201"));
        QCOMPARE(s.units()->currentIndex(), -1);
        QVERIFY(!s.widget("eqeMoveIn")->isEnabled());
        QVERIFY(!s.updateEnabled());
    }

    // Choosing a unit puts today into an empty move-in date, shows the schedule and offers
    // Update; typing into the tenant number afterwards empties every later step.
    void aChangedTenantNumberEmptiesTheLaterSteps()
    {
        MOVE_OFFICE_ON(QStringLiteral("sqlite"));
        Shown s(conn);
        s.enterTenant(QStringLiteral("T0001"));
        s.propertyChoice = {o.toPropertyId, 0, QStringLiteral(" Maple Court P2 ")};
        s.screen->qvbPropSearch_Click();
        QCOMPARE(s.box("eqeProperty")->text(), QStringLiteral("Maple Court P2"));
        s.chooseUnit(0);
        QCOMPARE(s.box("eqeMoveIn")->text(), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
        QCOMPARE(s.grid()->rowCount(), 2);
        QCOMPARE(s.grid()->cellText(0, 0), Currency::fromRaw(6000000).toCurrencyString());
        QVERIFY(s.grid()->isEnabled());
        QVERIFY(s.updateEnabled());
        s.box("eqeMoveIn")->clear();
        QVERIFY(!s.updateEnabled());
        s.box("eqeTenNum")->setText(QStringLiteral("T000"));
        QCOMPARE(s.summary()->topLevelItemCount(), 0);
        QCOMPARE(s.box("eqeProperty")->text(), QString());
        QCOMPARE(s.units()->count(), 0);
        QCOMPARE(s.box("eqeMoveIn")->text(), QString());
        QCOMPARE(s.grid()->rowCount(), 1);
        QCOMPARE(s.grid()->cellText(0, 0), QString());
        QVERIFY(!s.grid()->isEnabled());
        QVERIFY(!s.widget("eqeProperty")->isEnabled());
        QVERIFY(!s.updateEnabled());
    }

    // Update takes only the move-in being typed: a key in the tenant or property box starts that
    // step again, so Update is off and its Alt key moves no one to what the box no longer says.
    void aTenantOrPropertyBeingTypedMovesNothing_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("box");
        for (const QString &backend : TestDatabase::backends()) {
            for (const char *box : {"eqeTenNum", "eqeProperty"})
                QTest::addRow("%s, %s", qPrintable(backend), box) << backend << QString::fromLatin1(box);
        }
    }
    void aTenantOrPropertyBeingTypedMovesNothing()
    {
        QFETCH(QString, backend);
        QFETCH(QString, box);
        MOVE_OFFICE_ON(backend);
        const Snapshot before = snapshot(conn, o);
        Shown s(conn);
        s.prepareMove(QStringLiteral("01/15/2027"));
        QVERIFY(s.updateEnabled());
        s.screen->activateWindow();
        EditBox *typed = s.box(qPrintable(box));
        typed->setFocus();
        QTest::keyClick(typed, Qt::Key_End);
        QTest::keyClick(typed, Qt::Key_2);
        QTest::keyClick(typed, Qt::Key_D, Qt::AltModifier);
        QTest::mouseClick(s.widget("qvbUpdate"), Qt::LeftButton);
        QCOMPARE(dialogs.titles(), QStringList());
        QVERIFY(snapshot(conn, o) == before);
        QVERIFY(!s.updateEnabled());
    }

    // Choosing a unit offers today as the move-in; however the box is reached, the day is
    // selected, so the date typed replaces it.
    void aDateTypedReplacesTheOfferedMoveIn_data()
    {
        QTest::addColumn<bool>("clicked");
        QTest::newRow("clicked into") << true;
        QTest::newRow("tabbed into") << false;
    }
    void aDateTypedReplacesTheOfferedMoveIn()
    {
        QFETCH(bool, clicked);
        MOVE_OFFICE_ON(QStringLiteral("sqlite"));
        Shown s(conn);
        QVERIFY(QTest::qWaitForWindowActive(s.screen.get()));
        // Each box is typed and left with Tab, so its check runs as the focus moves on.
        for (const auto &[box, text] : {std::pair{"eqeTenNum", "T0001"}, std::pair{"eqeProperty", "Maple Court P2"}}) {
            s.box(box)->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(s.box(box)->hasFocus());
            QTest::keyClicks(s.box(box), QLatin1String(text));
            QTest::keyClick(s.box(box), Qt::Key_Tab);
        }
        s.units()->setFocus(Qt::OtherFocusReason);
        s.chooseUnit(0);
        EditBox *moveIn = s.box("eqeMoveIn");
        QVERIFY(moveIn->isEnabled());
        QCOMPARE(moveIn->text(), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
        if (clicked)
            QTest::mouseClick(moveIn, Qt::LeftButton, {}, QPoint(moveIn->width() - 4, moveIn->height() / 2));
        else
            QTest::keyClick(s.units(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QVERIFY(moveIn->hasFocus());
        QTest::keyClicks(moveIn, QStringLiteral("03/01/2027"));
        QCOMPARE(moveIn->text(), QStringLiteral("03/01/2027"));
        QVERIFY(s.screen->eqeMoveIn_Validate());
        QCOMPARE(dialogs.count(), 0);
        QVERIFY(s.updateEnabled());
    }

    // A move-in text that is no date is refused; the bare pattern is no date for Update.
    void anInvalidMoveInDateIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("31 February") << QStringLiteral("02/31/2005") << true;
        QTest::newRow("letters") << QStringLiteral("soon") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("a date") << QStringLiteral("03/01/2027") << false;
    }
    void anInvalidMoveInDateIsRefused()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        MOVE_OFFICE_ON(QStringLiteral("sqlite"));
        Shown s(conn);
        s.prepareMove(text);
        QCOMPARE(s.screen->eqeMoveIn_Validate(), !refused);
        QCOMPARE(dialogs.titles(), refused ? QStringList{QStringLiteral("Invalid Date")} : QStringList());
        QCOMPARE(s.updateEnabled(), !refused && !text.isEmpty());
    }

    // The move: the database moves the tenancy, the unit's open offers expire, then the
    // success box; only Close stays usable and the greyed grid keeps the schedule.
    void aMoveIsWrittenAndExpiresTheOffers_data() { TestDatabase::addBackendData(); }
    void aMoveIsWrittenAndExpiresTheOffers()
    {
        QFETCH(QString, backend);
        MOVE_OFFICE_ON(backend);
        Shown s(conn);
        s.prepareMove(QStringLiteral("01/15/2027"));
        QVERIFY(s.updateEnabled());
        s.screen->qvbUpdate_Click();
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Move Successful")});
        QCOMPARE(dialogs.last().text, QStringLiteral("The tenant has been successfully moved."));
        QCOMPARE(tenancyValue(conn, QStringLiteral("Status"), o.li.tenantId, o.from.unitId).toInt(), 1);
        QCOMPARE(tenancyValue(conn, QStringLiteral("Status"), o.li.tenantId, o.vacantUnit).toInt(), 0);
        QCOMPARE(tenancyValue(conn, QStringLiteral("MoveIn"), o.li.tenantId, o.vacantUnit).toDate(), QDate(2027, 1, 15));
        QCOMPARE(tenancyValue(conn, QStringLiteral("EnteredBy"), o.li.tenantId, o.vacantUnit).toString(), QStringLiteral("clerk"));
        // Entered ahead of the move-in: the unit left stays let, its tenancy holding it until then.
        QCOMPARE(value(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?;"), o.from.unitId).toInt(), 1);
        QCOMPARE(tenancyValue(conn, QStringLiteral("MoveOut"), o.li.tenantId, o.from.unitId).toDate(), QDate(2027, 1, 14));
        QCOMPARE(value(conn, QStringLiteral("SELECT [Status] FROM [Unit] WHERE [ID]=?;"), o.vacantUnit).toInt(), 1);
        // The period running on the move-in is cut there; the one that ended stays behind.
        QCOMPARE(value(conn, QStringLiteral("SELECT COUNT(*) FROM [UnitRent] WHERE [Unit_ID]=?;"), o.vacantUnit).toInt(), 1);
        QCOMPARE(value(conn, QStringLiteral("SELECT COUNT(*) FROM [UnitRent] WHERE [Unit_ID]=?;"), o.from.unitId).toInt(), 2);
        QCOMPARE(value(conn, QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID]=?;"), o.openOffer).toInt(), 3);
        QCOMPARE(value(conn, QStringLiteral("SELECT [Comment] FROM [Offer] WHERE [ID]=?;"), o.openOffer).toString(),
                 QStringLiteral("Unit Occupied"));
        QCOMPARE(value(conn, QStringLiteral("SELECT [Status] FROM [Offer] WHERE [ID]=?;"), o.declinedOffer).toInt(), 2);
        for (const char *name : {"eqeTenNum", "qvbTenantSearch", "lvwTenant", "eqeProperty", "cboUnits", "eqeMoveIn",
                                 "flgRent", "qvbUpdate"})
            QVERIFY2(!s.widget(name)->isEnabled(), name);
        QVERIFY(s.widget("qvbClose")->isEnabled());
        QCOMPARE(s.grid()->rowCount(), 2);
    }

    // A tenant screen open on the tenancy shows it in its new unit after the move: the balance
    // is the new tenancy's, and beside it the 314.00 still owed on the unit left; edits made
    // there are settled before the move by the screen's own question.
    void anOpenTenantScreenFollowsTheMove_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("edited");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s unchanged", qPrintable(backend)) << backend << false;
            QTest::addRow("%s edited, saved first", qPrintable(backend)) << backend << true;
        }
    }
    void anOpenTenantScreenFollowsTheMove()
    {
        QFETCH(QString, backend);
        QFETCH(bool, edited);
        MOVE_OFFICE_ON(backend);
        QVERIFY(dbtest::rent(conn, o.li.tenantId, o.from.unitId, QStringLiteral("T0001-0125"), qint64(3140000)) > 0);
        frmTenant tenant(tenanttest::context(conn));
        tenant.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tenant));
        tenant.Get_TenantInfo(o.li.tenantId, o.from.unitId);
        auto *balance = child<QTreeWidget>(tenant, QStringLiteral("lvwBalance"));
        auto *shownUnit = child<QTreeWidget>(tenant, QStringLiteral("lvwProperty"));
        QCOMPARE(balance->topLevelItem(5)->text(1), Currency::fromRaw(3140000).toCurrencyString());
        QCOMPARE(shownUnit->topLevelItem(1)->text(1), QStringLiteral("101"));
        if (edited) {
            auto *email = child<QLineEdit>(tenant, QStringLiteral("txtEmail"));
            email->setFocus();
            QTest::keyClicks(email, QStringLiteral("ann@example.org"));
            QVERIFY(tenant.isChanged());
            dialogs.answer(Dialogs::Answer::Yes);
        }

        Shown s(conn);
        s.prepareMove(QStringLiteral("01/15/2027"));
        s.screen->qvbUpdate_Click();
        QCOMPARE(dialogs.titles(), edited ? (QStringList{QStringLiteral("Save Changes"), QStringLiteral("Move Successful")})
                                          : QStringList{QStringLiteral("Move Successful")});
        QCOMPARE(tenancyValue(conn, QStringLiteral("Status"), o.li.tenantId, o.from.unitId).toInt(), 1);
        QCOMPARE(tenant.record().Unit_ID, o.vacantUnit);
        QCOMPARE(shownUnit->topLevelItem(1)->text(1), QStringLiteral("201"));
        QCOMPARE(balance->topLevelItem(0)->text(1), Currency().toCurrencyString());
        QCOMPARE(balance->topLevelItem(5)->text(1), Currency().toCurrencyString());
        QCOMPARE(balance->topLevelItemCount(), 7);
        QCOMPARE(balance->topLevelItem(6)->text(0), QStringLiteral("Also owed on Maple Court P1/101:"));
        QCOMPARE(balance->topLevelItem(6)->text(1), Currency::fromRaw(3140000).toCurrencyString());
        QVERIFY(!tenant.isChanged());
        // Read back from the database with the moved tenancy: the edit was saved before the move.
        QCOMPARE(child<QLineEdit>(tenant, QStringLiteral("txtEmail"))->text().trimmed(),
                 edited ? QStringLiteral("ann@example.org") : QString());
    }

    // The tenancy moved into, with 314.00 still owed on the unit left: its Balance box shows each
    // of its seven lines whole, caption and amount, without a scroll bar, at the desktop's font
    // and at one and a half times it.
    void theBalanceBoxShowsEveryAmount_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<double>("font");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s, default font", qPrintable(backend)) << backend << 1.0;
            QTest::addRow("%s, font 1.5x", qPrintable(backend)) << backend << 1.5;
        }
    }
    void theBalanceBoxShowsEveryAmount()
    {
        QFETCH(QString, backend);
        QFETCH(double, font);
        MOVE_OFFICE_ON(backend);
        QVERIFY(dbtest::rent(conn, o.li.tenantId, o.from.unitId, QStringLiteral("T0001-0125"), qint64(3140000)) > 0);
        {
            Shown s(conn);
            s.prepareMove(QStringLiteral("01/15/2027"));
            s.screen->qvbUpdate_Click();
            QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Move Successful")});
        }
        const ScreenFont scaled(font);
        frmTenant tenant(tenanttest::context(conn));
        tenant.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tenant));
        tenant.Get_TenantInfo(o.li.tenantId, o.vacantUnit);
        QCoreApplication::processEvents();
        auto *balance = child<QTreeWidget>(tenant, QStringLiteral("lvwBalance"));
        QCOMPARE(balance->topLevelItemCount(), 7);
        QVERIFY(!balance->horizontalScrollBar()->isVisible());
        QVERIFY(!balance->verticalScrollBar()->isVisible());
        const QRect room = balance->viewport()->rect();
        const QAbstractItemView *view = balance;
        for (int column = 0; column < 2; ++column)
            QVERIFY2(balance->columnWidth(column) >= view->sizeHintForColumn(column),
                     qPrintable(QStringLiteral("column %1 is %2 px, its lines need %3")
                                    .arg(column).arg(balance->columnWidth(column)).arg(view->sizeHintForColumn(column))));
        for (int row = 0; row < 7; ++row) {
            QTreeWidgetItem *item = balance->topLevelItem(row);
            for (int column = 0; column < 2; ++column) {
                const QRect cell = balance->visualRect(balance->model()->index(row, column));
                QVERIFY2(room.contains(cell), qPrintable(QStringLiteral("line %1 \"%2\" is cut off").arg(row).arg(item->text(column))));
            }
        }
    }

    // A refused write leaves every row as it was, asks nothing of the offers and leaves the
    // tenant side usable.
    void aFailedMoveLeavesEverythingAsItWas()
    {
        MOVE_OFFICE_ON(QStringLiteral("sqlite"));
        Shown s(conn);
        s.prepareMove(QStringLiteral("01/15/2027"));
        const Snapshot before = snapshot(conn, o);
        QVERIFY(refuseUnitWrites(o.db));
        s.screen->qvbUpdate_Click();
        QCOMPARE(dialogs.count(), 1);
        QVERIFY(!dialogs.titles().contains(QStringLiteral("Move Successful")));
        QVERIFY(snapshot(conn, o) == before);
        QVERIFY(s.widget("eqeTenNum")->isEnabled());
        QVERIFY(!s.widget("eqeProperty")->isEnabled());
        QVERIFY(!s.updateEnabled());
    }

    // A tenancy that ended at another workstation after it was entered does not move.
    void aTenancyEndedMeanwhileDoesNotMove_data() { TestDatabase::addBackendData(); }
    void aTenancyEndedMeanwhileDoesNotMove()
    {
        QFETCH(QString, backend);
        MOVE_OFFICE_ON(backend);
        Shown s(conn);
        s.prepareMove(QStringLiteral("01/15/2027"));
        QVERIFY(dbtest::exec(conn, QStringLiteral("UPDATE [TenantUnit] SET [Status]=1 WHERE [Tenant_ID]=?;"), {o.li.tenantId}));
        const Snapshot before = snapshot(conn, o);
        s.screen->qvbUpdate_Click();
        QCOMPARE(dialogs.count(), 1);
        QVERIFY(dialogs.last().text.contains(QStringLiteral("can no longer be moved")));
        QVERIFY(snapshot(conn, o) == before);
    }

    // The schedule's cells are written as soon as they are left; a typed text that is no
    // amount is refused and the stored amount stays.
    void scheduleCellsAreWrittenAtOnce_data() { TestDatabase::addBackendData(); }
    void scheduleCellsAreWrittenAtOnce()
    {
        QFETCH(QString, backend);
        MOVE_OFFICE_ON(backend);
        Shown s(conn);
        s.prepareMove(QStringLiteral("01/15/2027"));
        FlexGrid *grid = s.grid();
        const QString rent = QStringLiteral("SELECT [Rent] FROM [UnitRent] WHERE [ID]=?;");
        QVERIFY(grid->moveTo(1, 0));
        grid->editBox()->setText(QStringLiteral("1,234.50"));
        QVERIFY(grid->moveTo(1, 2));
        QCOMPARE(value(conn, rent, o.secondPeriod).toLongLong(), qint64(12345000));
        grid->editBox()->setText(QStringLiteral("01/14/2027"));
        QVERIFY(grid->moveTo(0, 0));
        QCOMPARE(value(conn, QStringLiteral("SELECT [EndDate] FROM [UnitRent] WHERE [ID]=?;"), o.secondPeriod).toDate(),
                 QDate(2027, 1, 14));
        grid->editBox()->setText(QStringLiteral("12abc"));
        QVERIFY(!grid->moveTo(0, 1));
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Invalid Input")});
        QCOMPARE(value(conn, rent, o.firstPeriod).toLongLong(), qint64(6000000));
    }

    // Insert adds a period being entered, stored only once it is complete; Delete asks first and
    // removes a stored period at once.
    void insertAndDeleteWritePeriodsAtOnce()
    {
        MOVE_OFFICE_ON(QStringLiteral("sqlite"));
        Shown s(conn);
        s.prepareMove(QStringLiteral("01/15/2027"));
        FlexGrid *grid = s.grid();
        const QString count = QStringLiteral("SELECT COUNT(*) FROM [UnitRent] WHERE [Tenant_ID]=?;");
        QVERIFY(grid->moveTo(1, 0));
        QTest::keyClick(grid->editBox(), Qt::Key_Insert);
        QCOMPARE(value(conn, count, o.li.tenantId).toInt(), 2);
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->editingCell().row, 2);
        dialogs.answer(Dialogs::Answer::No);
        Q_EMIT grid->deleteRequested(0);
        QCOMPARE(value(conn, count, o.li.tenantId).toInt(), 2);
        dialogs.answer(Dialogs::Answer::Yes);
        Q_EMIT grid->deleteRequested(0);
        QCOMPARE(dialogs.titles(), (QStringList{QStringLiteral("Confirm Delete"), QStringLiteral("Confirm Delete")}));
        QCOMPARE(value(conn, count, o.li.tenantId).toInt(), 1);
        QVERIFY(!value(conn, QStringLiteral("SELECT [ID] FROM [UnitRent] WHERE [ID]=?;"), o.firstPeriod).isValid());
        QCOMPARE(grid->rowCount(), 2);
        // Nothing is deleted on a row without a period.
        Q_EMIT grid->deleteRequested(5);
        QCOMPARE(dialogs.count(), 2);
    }
};

TENMORA_TEST(TestMoveTenantScreen)
#include "tst_MoveTenantScreen.moc"
