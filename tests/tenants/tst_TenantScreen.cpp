/*
 * Drives the real tenant screen against test databases, with scripted answers in place of a user
 * at the message boxes. A test usually builds an Office, makes a frmTenant from a context, acts
 * through the tree, fields or slots, and then compares three things: the screen's record, the
 * boxes that were raised, and the rows read back from the database. Context settings and callbacks
 * are filled in before the screen is constructed, and an answer is queued before the action that
 * asks for it. Tests with a _data slot run once for each backend or table row it adds; most others
 * use SQLite.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/properties/PropertyTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/tenants/TenantTestSupport.h"

#include "program/tenants/TenantScreenRules.h"
#include "program/tenants/TenantStore.h"
#include "program/tenants/frmTenant.h"

#include "platform/data/Connection.h"

#include <QAbstractButton>
#include <QPointer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace tenants;
using namespace tenanttest;

namespace {

// A company with two tenancies in one property, T0001 Li, Ann in 101 and T0002 Smith, Bo in
// 102, and the stand-ins for the user and the main window.
struct Office
{
    // A database that did not open ends the constructor early and leaves secondUnit at 0. The
    // failure is reported by OFFICE_ON, so an Office built without the macro needs its own isValid
    // check.
    explicit Office(const QString &backend) : db(backend)
    {
        if (!db.isValid())
            return;
        data::Connection &c = db.connection();
        home = tenanttest::home(c, QStringLiteral("P1"), QStringLiteral("101"));
        secondUnit = addUnit(c, home.propertyId, QStringLiteral("102"), 1);
        // FirstRent is a raw amount with four decimals: 12345600 is 1234.56, which the screen
        // shows as a whole 1235. LastRent is not given, so its label is expected to be empty.
        li = addTenancy(c, home.unitId, QStringLiteral("T0001"), QStringLiteral("Li"), QStringLiteral("Ann"), 0,
                        {{QStringLiteral("FirstRent"), qint64(12345600)}});
        smith = addTenancy(c, secondUnit, QStringLiteral("T0002"), QStringLiteral("Smith"), QStringLiteral("Bo"));
    }

    TestDatabase db;
    ScriptedDialogs dialogs;
    // Holds the enabled flag of a menu command under its name. Tests pass its address to the
    // context, so it lives in Office, which is declared before the local screens and destroyed
    // after them.
    QHash<QString, bool> commands;
    Home home;
    int secondUnit = 0;
    Tenancy li;
    Tenancy smith;
};

// This is a macro because QFAIL returns from the function it stands in; inside a helper it would
// end the helper and let the test run on. It also declares o, conn, dialogs and commands in the
// test's own scope, so it can be used once per scope and not as the body of an if. The Q_UNUSED
// lines cover tests that need neither of the last two.
#define OFFICE_ON(backendName)                                    \
    Office o(backendName);                                        \
    if (!o.db.isValid())                                          \
        QFAIL(qPrintable(o.db.problem()));                        \
    data::Connection &conn = o.db.connection();                   \
    ScriptedDialogs &dialogs = o.dialogs;                         \
    QHash<QString, bool> &commands = o.commands;                  \
    Q_UNUSED(dialogs);                                            \
    Q_UNUSED(commands)

// Units and tenancies get their nodes when a parent opens, so a test can't simply walk to one. The
// screen is asked to reveal it by tenant and unit ID, the same pair that a key such as "T12,U7"
// spells out.
QTreeWidgetItem *tenancyNode(frmTenant &screen, const Tenancy &t, int propertyId)
{
    return screen.revealNode(TenantTreeKey{QLatin1Char('T'), t.tenantId, t.unitId}, propertyId);
}

// Reads the row itself instead of the screen's record, so a test can tell a saved name from one
// that is merely typed. The name belongs to the contact, hence the contact ID and not the tenant
// ID.
QString lastNameStored(data::Connection &c, int contactId)
{
    return dbtest::scalar(c, QStringLiteral("SELECT [LastName] FROM [Contact] WHERE [ID]=?"), {contactId}).toString();
}

}

class TestTenantScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void withoutTenantsTheTreeIsDisabled()
    {
        // A bare TestDatabase is used here because Office would add two tenancies.
        TestDatabase db;
        QVERIFY(db.isValid());
        TenantContext context = tenanttest::context(db.connection());
        QString status;
        context.statusText = [&status](const QString &text) { status = text; };
        frmTenant screen(context);
        // The screen is never shown in this test, so the activation is called by hand.
        screen.Form_Activate();
        QCOMPARE(status, texts::noTenants());
        QVERIFY(!screen.tree()->isEnabled());
        QVERIFY(!child<QTabWidget>(screen, QStringLiteral("sstTenant"))->isEnabled());
    }

    // Properties at once, units and tenancies when their nodes open; a click loads the tenancy.
    void theTreeOpensAndAClickLoadsTheTenancy_data() { TestDatabase::addBackendData(); }
    void theTreeOpensAndAClickLoadsTheTenancy()
    {
        QFETCH(QString, backend);
        OFFICE_ON(backend);
        frmTenant screen(tenanttest::context(conn, &commands));
        QTreeWidget *tree = screen.tree();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("P1 (Maple Court P1)"));
        // The property starts without children and gets its two units on expanding, so child(0)
        // may be taken only after setExpanded.
        QCOMPARE(tree->topLevelItem(0)->childCount(), 0);
        tree->topLevelItem(0)->setExpanded(true);
        QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
        QTreeWidgetItem *unit = tree->topLevelItem(0)->child(0);
        QCOMPARE(unit->text(0), QStringLiteral("101"));
        unit->setExpanded(true);
        QCOMPARE(unit->child(0)->text(0), QStringLiteral("T0001 (Li, Ann)"));

        // A click on a unit is not a choice of tenancy: the record's Tenant_ID stays 0, the value
        // of an empty record.
        screen.tvwTenant_NodeClick(unit);
        QCOMPARE(screen.record().Tenant_ID, 0);
        screen.tvwTenant_NodeClick(unit->child(0));
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(screen.record().Tenant_ID, o.li.tenantId);
        QCOMPARE(screen.m_lngCurTentID, o.li.tenantId);
        QCOMPARE(child<QLabel>(screen, QStringLiteral("lblTenant"))->text(), QStringLiteral("Li, Ann "));
        QCOMPARE(child<QLabel>(screen, QStringLiteral("lblShowCode"))->text(), QStringLiteral(" T0001"));
        // The stored 1234.56 appears rounded to 1235, raw 12350000.
        QCOMPARE(child<QLabel>(screen, QStringLiteral("lblFirstRent"))->text(), Currency::fromRaw(12350000).toCurrencyString());
        QCOMPARE(child<QLabel>(screen, QStringLiteral("lblLastRent"))->text(), QString());
        QCOMPARE(child<QComboBox>(screen, QStringLiteral("cboStatus"))->currentIndex(), 0);
        QVERIFY(child<QTabWidget>(screen, QStringLiteral("sstTenant"))->isEnabled());
        // Loading fills the same fields a user types into. That must not count as an edit, or
        // leaving an untouched tenancy would raise the save question.
        QVERIFY(!child<QAbstractButton>(screen, QStringLiteral("qvbSave"))->isEnabled());
        QVERIFY(!screen.isChanged());
        QVERIFY(commands.value(QStringLiteral("mnuTenantSub3")));
        QVERIFY(commands.value(QStringLiteral("mnuTenantSub7")));
        QVERIFY(commands.value(QStringLiteral("mnuTenantSub8")));
        // An administrator is told to export the tenant, and may.
        QVERIFY(commands.value(QStringLiteral("mnuTenantSub5")));
        QCOMPARE(child<QLabel>(screen, QStringLiteral("lblExport"))->text(), texts::notExportedAdmin());
    }

    void aMissingTenancyEmptiesTheScreen()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        frmTenant screen(tenanttest::context(conn, &commands));
        screen.Get_TenantInfo(o.li.tenantId, o.li.unitId);
        // Both IDs exist, but Li has no tenancy in the second unit: a tenancy is found by the
        // pair, not by the tenant alone. The earlier successful load gives the screen something to
        // empty.
        screen.Get_TenantInfo(o.li.tenantId, o.secondUnit);
        QCOMPARE(dialogs.titles(), QStringList{texts::NotFoundTitle});
        QCOMPARE(dialogs.last().text, texts::tenantNotFound());
        QCOMPARE(screen.record().Tenant_ID, 0);
        // The current tenant ID still holds the requested tenant while the record is empty, so
        // this member alone does not prove that a tenancy is loaded; record().Tenant_ID does.
        QCOMPARE(screen.m_lngCurTentID, o.li.tenantId);
        QVERIFY(!commands.value(QStringLiteral("mnuTenantSub3")));
        QVERIFY(!commands.value(QStringLiteral("mnuTenantSub5")));
        QCOMPARE(child<QLineEdit>(screen, QStringLiteral("txtLast"))->text(), QString());
    }

    // A Standard User is told to ask an administrator and cannot export, even from the menu.
    void aStandardUserCannotExport()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        TenantContext context = tenanttest::context(conn, &commands);
        context.userLevel = StandardUserLevel;
        int exports = 0;
        // The callback would report success if it were reached, so a count of 0 at the end shows
        // that the refusal comes before the call.
        context.exportTenant = [&exports](qint32) { return ++exports > 0; };
        frmTenant screen(context);
        // The refusal is checked first with no tenancy loaded and again after a load, which makes
        // two boxes in all.
        screen.Export_Tenant();
        QCOMPARE(dialogs.titles(), QStringList{texts::ExportRefusedTitle});
        screen.Get_TenantInfo(o.li.tenantId, o.li.unitId);
        QVERIFY(!commands.value(QStringLiteral("mnuTenantSub5")));
        QCOMPARE(child<QLabel>(screen, QStringLiteral("lblExport"))->text(), texts::notExportedStandard());
        screen.Export_Tenant();
        QCOMPARE(dialogs.count(), 2);
        QCOMPARE(exports, 0);
    }

    void exportMarksTheShownTenant()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        TenantContext context = tenanttest::context(conn, &commands);
        qint32 exported = 0;
        // Returning true reports a successful export. The screen then has to disable the command
        // and hide the warning without loading the tenancy again.
        context.exportTenant = [&exported](qint32 id) { exported = id; return true; };
        frmTenant screen(context);
        // A child of a hidden window is never visible, so without show() the first check of the
        // label would fail and the last would prove nothing.
        screen.show();
        (void)QTest::qWaitForWindowActive(&screen);
        screen.Get_TenantInfo(o.smith.tenantId, o.smith.unitId);
        QVERIFY(child<QLabel>(screen, QStringLiteral("lblExport"))->isVisible());
        screen.Export_Tenant();
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(exported, o.smith.tenantId);
        QVERIFY(!commands.value(QStringLiteral("mnuTenantSub5")));
        QVERIFY(!child<QLabel>(screen, QStringLiteral("lblExport"))->isVisible());
    }

    // The person, tenant and tenancy are saved together; a failure keeps the edits and flags.
    void saveAndItsRollback_data() { TestDatabase::addBackendData(); }
    void saveAndItsRollback()
    {
        QFETCH(QString, backend);
        OFFICE_ON(backend);
        frmTenant screen(tenanttest::context(conn));
        screen.show();
        (void)QTest::qWaitForWindowActive(&screen);
        screen.Get_TenantInfo(o.li.tenantId, o.li.unitId);
        proptest::type(child(screen, QStringLiteral("txtLast")), QStringLiteral("Lee"));
        // The month comes first: 03/01/2026 is stored as 1 March 2026, not 3 January.
        proptest::type(child(screen, QStringLiteral("eqeTenDate")), QStringLiteral("03/01/2026"));
        proptest::type(child(screen, QStringLiteral("txtEmail")), QStringLiteral("ann@example.org"));
        QVERIFY(screen.isChanged());
        QVERIFY(child<QAbstractButton>(screen, QStringLiteral("qvbSave"))->isEnabled());
        // The heading follows the typing before any save. Its trailing blank is there because Ann
        // has no middle name.
        QCOMPARE(child<QLabel>(screen, QStringLiteral("lblTenant"))->text(), QStringLiteral("Lee, Ann "));
        QVERIFY(screen.qvbSave_Click());
        QCOMPARE(dialogs.count(), 0);
        QVERIFY(!screen.isChanged());
        QCOMPARE(lastNameStored(conn, o.li.contactId), QStringLiteral("Lee"));
        // The values are read into a fresh TenantInfo from the database, so the screen's own
        // record can't make the check pass.
        TenantInfo stored;
        QCOMPARE(readTenant(conn, o.li.tenantId, o.li.unitId, &stored), TenantRead::Found);
        QCOMPARE(stored.TenDate, QDate(2026, 3, 1));
        QCOMPARE(stored.Email, QStringLiteral("ann@example.org"));

        // The tenancy row went away behind the screen: nothing is written, the edit stays pending.
        proptest::type(child(screen, QStringLiteral("txtLast")), QStringLiteral("Loo"));
        // With the tenancy row gone, a save can't complete although the contact row is still
        // there. The name is the telling value: "Loo" would remain in Contact if the parts were
        // written separately, but "Lee" from the first save must still be found.
        QVERIFY(dbtest::exec(conn, QStringLiteral("DELETE FROM [TenantUnit] WHERE [Tenant_ID]=?;"), {o.li.tenantId}));
        QVERIFY(!screen.qvbSave_Click());
        QCOMPARE(dialogs.count(), 1);
        QVERIFY(screen.isChanged());
        // The record keeps "Loo" and the changed flag stays set, so the failed save does not cost
        // the user the edit.
        QCOMPARE(screen.record().LastName, QStringLiteral("Loo"));
        QCOMPARE(lastNameStored(conn, o.li.contactId), QStringLiteral("Lee"));
    }

    // "31/02/2005" is no date: refused before anything is written.
    void aBadDateStopsTheSaveBeforeAnyWrite()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        frmTenant screen(tenanttest::context(conn));
        screen.show();
        (void)QTest::qWaitForWindowActive(&screen);
        screen.Get_TenantInfo(o.li.tenantId, o.li.unitId);
        proptest::type(child(screen, QStringLiteral("txtLast")), QStringLiteral("Lee"));
        // No reading of this text gives a date: there is no month 31, and February has no day 31.
        proptest::type(child(screen, QStringLiteral("eqeStatusChange")), QStringLiteral("31/02/2005"));
        // Moving the focus away makes the date field complain, which is the first box. The save
        // then checks again and raises the second, so it does not rely on the field's own check
        // having stopped the user.
        child<QLineEdit>(screen, QStringLiteral("txtFirst"))->setFocus();
        QCOMPARE(dialogs.titles(), QStringList{texts::InvalidDateTitle});
        QVERIFY(!screen.qvbSave_Click());
        QCOMPARE(dialogs.count(), 2);
        QCOMPARE(dialogs.last().title, texts::InvalidDateTitle);
        QVERIFY(screen.isChanged());
        // The last name was valid and typed first, yet it is not stored: one bad field holds back
        // the whole save.
        QCOMPARE(lastNameStored(conn, o.li.contactId), QStringLiteral("Li"));
    }

    // Leaving the tenancy with edits asks first: No drops them, Yes saves, G_AutoSave saves unasked.
    void theSaveQuestionBeforeAnotherTenancy_data()
    {
        QTest::addColumn<bool>("autoSave");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no") << false << int(Dialogs::Answer::No) << 1 << QStringLiteral("Li");
        QTest::newRow("yes") << false << int(Dialogs::Answer::Yes) << 1 << QStringLiteral("Lee");
        // The answer in this row is a filler that is never queued, because no box is expected.
        QTest::newRow("auto save") << true << int(Dialogs::Answer::Ok) << 0 << QStringLiteral("Lee");
    }
    void theSaveQuestionBeforeAnotherTenancy()
    {
        QFETCH(bool, autoSave);
        QFETCH(int, answer);
        QFETCH(int, boxes);
        QFETCH(QString, stored);
        OFFICE_ON(QStringLiteral("sqlite"));
        TenantContext context = tenanttest::context(conn);
        context.autoSave = autoSave;
        frmTenant screen(context);
        screen.show();
        (void)QTest::qWaitForWindowActive(&screen);
        screen.Get_TenantInfo(o.li.tenantId, o.li.unitId);
        proptest::type(child(screen, QStringLiteral("txtLast")), QStringLiteral("Lee"));
        // The answer has to be waiting before the click, since the box comes up and is answered
        // while tvwTenant_NodeClick runs.
        if (!autoSave)
            dialogs.answer(static_cast<Dialogs::Answer>(answer));
        screen.tvwTenant_NodeClick(tenancyNode(screen, o.smith, o.home.propertyId));
        QCOMPARE(dialogs.count(), boxes);
        if (boxes)
            QCOMPARE(dialogs.last().title, texts::SaveChangesTitle);
        // Both No and Yes let the move to Smith go ahead; they differ in what is left in Li's row,
        // which is "Li" after No and "Lee" after Yes. The changed flag must be down either way, as
        // it now speaks for Smith.
        QCOMPARE(screen.record().Tenant_ID, o.smith.tenantId);
        QCOMPARE(lastNameStored(conn, o.li.contactId), stored);
        QVERIFY(!screen.isChanged());
    }

    void cancellingTheCloseKeepsTheScreen()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        // The screen is created on the heap because an accepted close deletes it; a local object
        // would then be destroyed twice. The QPointer turns null on deletion and is the one thing
        // about the screen that may be looked at afterwards.
        auto *screen = new frmTenant(tenanttest::context(conn));
        QPointer<frmTenant> alive(screen);
        screen->show();
        (void)QTest::qWaitForWindowActive(screen);
        screen->Get_TenantInfo(o.li.tenantId, o.li.unitId);
        proptest::type(child(*screen, QStringLiteral("txtLast")), QStringLiteral("Lee"));
        // Cancel makes close() return false and leaves both the edit and the field text as they
        // were. The second close is answered with No, which drops the edit, so "Li" is still
        // stored.
        dialogs.answer(Dialogs::Answer::Cancel);
        QVERIFY(!screen->close());
        QVERIFY(screen->isChanged());
        QCOMPARE(child<QLineEdit>(*screen, QStringLiteral("txtLast"))->text(), QStringLiteral("Lee"));
        dialogs.answer(Dialogs::Answer::No);
        QVERIFY(screen->close());
        QCOMPARE(lastNameStored(conn, o.li.contactId), QStringLiteral("Li"));
        // The deletion may wait for the event loop, so the check is repeated for a while instead
        // of made once.
        QTRY_VERIFY(!alive);
    }

    // Jump To searches tenancy nodes only, ignoring case and blanks; the tree shows the match.
    void jumpToFindsATenancy_data() { TestDatabase::addBackendData(); }
    void jumpToFindsATenancy()
    {
        QFETCH(QString, backend);
        OFFICE_ON(backend);
        frmTenant screen(tenanttest::context(conn));
        auto *jump = child<QLineEdit>(screen, QStringLiteral("txtJumpTo"));
        // Blanks alone count as no search: no box appears and nothing is loaded.
        jump->setText(QStringLiteral("   "));
        screen.jumpTo();
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(screen.record().Tenant_ID, 0);
        // The text is trimmed and put in capitals, so " smi " becomes "SMI", is left that way in
        // the field, and matches part of "Smith". The test opens no node beforehand, so the search
        // must also reach tenancies whose unit is still closed.
        jump->setText(QStringLiteral(" smi "));
        screen.jumpTo();
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(screen.record().Tenant_ID, o.smith.tenantId);
        QCOMPARE(jump->text(), QStringLiteral("SMI"));
        QCOMPARE(screen.tree()->currentItem()->text(0), QStringLiteral("T0002 (Smith, Bo)"));
        // A property's name holds "Maple", but only tenancies are searched.
        jump->setText(QStringLiteral("maple"));
        screen.jumpTo();
        QCOMPARE(dialogs.titles(), QStringList{texts::NotFoundTitle});
        QCOMPARE(dialogs.last().text, texts::jumpNotFound());
        // A failed search leaves the tenancy that was loaded before it on the screen.
        QCOMPARE(screen.record().Tenant_ID, o.smith.tenantId);
    }

    // F5 opens the finder; a typed "t" is ordinary input.
    void f5OpensTheFinderNotTheLetterT()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        TenantContext context = tenanttest::context(conn);
        int opened = 0;
        // The finder's answer is a pair of tenant ID and unit ID, in that order.
        const auto smith = std::make_pair(qint32(o.smith.tenantId), qint32(o.smith.unitId));
        context.findTenant = [&opened, smith](QWidget *, bool) {
            ++opened;
            return smith;
        };
        frmTenant screen(context);
        screen.show();
        (void)QTest::qWaitForWindowActive(&screen);
        auto *jump = child<QLineEdit>(screen, QStringLiteral("txtJumpTo"));
        jump->setFocus();
        // The letter has to reach the field as text and leave the finder closed; the count is
        // checked before F5 is pressed so that the two keys can't be confused.
        QTest::keyClicks(jump, QStringLiteral("t"));
        QCOMPARE(opened, 0);
        QCOMPARE(jump->text(), QStringLiteral("t"));
        QTest::keyClick(jump, Qt::Key_F5);
        QCOMPARE(opened, 1);
        QCOMPARE(screen.record().Tenant_ID, o.smith.tenantId);
        // After a finder choice the field shows the tenant number in place of the typed "t".
        QCOMPARE(jump->text(), QStringLiteral("T0002"));
        QCOMPARE(screen.tree()->currentItem()->text(0), QStringLiteral("T0002 (Smith, Bo)"));
    }

    // A finder choice loads by its IDs, also a past tenancy the tree does not show; a cancel loads nothing.
    void theFinderLoadsByItsIds()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        // The last argument is the status: 1 is past, as the check of record().Status below
        // confirms.
        const Tenancy past = addTenancy(conn, o.secondUnit, QStringLiteral("T0003"), QStringLiteral("Gone"), QStringLiteral("Al"), 1);
        TenantContext context = tenanttest::context(conn);
        // A first value of -1 stands for a cancelled finder. The callback captures the pair by
        // reference, so the same screen gets a cancel on the first click and a real choice on the
        // second.
        std::pair<qint32, qint32> choice{-1, 0};
        context.findTenant = [&choice](QWidget *, bool) { return choice; };
        frmTenant screen(context);
        screen.qvbSearch_Click();
        QCOMPARE(screen.record().Tenant_ID, 0);
        choice = {past.tenantId, past.unitId};
        screen.qvbSearch_Click();
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(screen.record().Tenant_ID, past.tenantId);
        QCOMPARE(screen.record().Status, 1);
        // The past tenancy is loaded although the tree has no node to select for it, so code that
        // follows a load must cope with a null current item.
        QVERIFY(!screen.tree()->currentItem());
    }

    // The status list goes through the transition table; a refused change puts the list back.
    void statusChoices()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        frmTenant screen(tenanttest::context(conn));
        screen.Get_TenantInfo(o.li.tenantId, o.li.unitId);
        // Current to Future is a refused pair in the table (0 to 3), so a box appears, the list
        // returns to Current and the record does not count as changed.
        chooseStatus(screen, Future);
        QCOMPARE(dialogs.titles(), QStringList{texts::NotAllowedTitle});
        QCOMPARE(child<QComboBox>(screen, QStringLiteral("cboStatus"))->currentIndex(), int(Current));
        QVERIFY(!screen.isChanged());
        dialogs.clear();
        // The earlier box is cleared so that the next comparison sees one title. No to the
        // question has the same effect as a refusal: list and record both stay at Current.
        dialogs.answer(Dialogs::Answer::No);
        chooseStatus(screen, Past);
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Change to Past")});
        QCOMPARE(child<QComboBox>(screen, QStringLiteral("cboStatus"))->currentIndex(), int(Current));
        QCOMPARE(screen.record().Status, int(Current));
        dialogs.answer(Dialogs::Answer::Yes);
        chooseStatus(screen, Notice);
        QCOMPARE(screen.record().Status, int(Notice));
        // An accepted change also sets the date of the status change to today, without the user
        // typing it.
        QCOMPARE(screen.record().StatusChange, QDate::currentDate());
        QVERIFY(screen.isChanged());
        // The save runs in its own statement so that a box it raises already exists when the
        // failure message is built. The count is tested first because last() has nothing to return
        // when no box was shown.
        const bool saved = screen.qvbSave_Click();
        QVERIFY2(saved, qPrintable(dialogs.count() ? dialogs.last().text : QString()));
        TenantInfo stored;
        QCOMPARE(readTenant(conn, o.li.tenantId, o.li.unitId, &stored), TenantRead::Found);
        QCOMPARE(stored.Status, int(Notice));
    }

    // The document screen's closing rebuilds the list of the kind it showed, and clears the code.
    void refreshAfterTheDocumentScreen()
    {
        OFFICE_ON(QStringLiteral("sqlite"));
        QString status;
        TenantContext context = tenanttest::context(conn);
        context.statusText = [&status](const QString &text) { status = text; };
        frmTenant screen(context);
        screen.Get_TenantInfo(o.li.tenantId, o.li.unitId);
        // Both members are set by hand, as if the document screen had just closed: the first says
        // why the screen is refreshed, the second which list to rebuild. Form_Activate uses the
        // pair and resets both, so that a later activation does not rebuild the list again.
        screen.m_enmFromForm = RefreshDocument;
        screen.m_enmWhatDocument = ChargeDocument;
        screen.Form_Activate();
        QCOMPARE(screen.m_enmFromForm, int(RefreshPlain));
        QCOMPARE(screen.m_enmWhatDocument, int(NoDocument));
        QVERIFY(child<QRadioButton>(screen, QStringLiteral("optCharge1"))->isChecked());
        QCOMPARE(child<QTableWidget>(screen, QStringLiteral("flgCharge"))->columnCount(), 10);
        QCOMPARE(child<QAbstractButton>(screen, QStringLiteral("qvbNew"))->toolTip(), QStringLiteral("Add New Charge"));
        QCOMPARE(status, QStringLiteral("Other Charges for the current Tenant."));
        // A payment or charge code stays until the screen next loses the focus.
        screen.m_enmFromForm = RefreshPayments;
        screen.Form_Activate();
        QCOMPARE(screen.m_enmFromForm, int(RefreshPayments));
        // Losing the focus is what resets the code here; the activation above had to leave it in
        // place.
        screen.Form_Deactivate();
        QCOMPARE(screen.m_enmFromForm, int(RefreshPlain));
    }
};

TENMORA_TEST(TestTenantScreen)
#include "tst_TenantScreen.moc"
