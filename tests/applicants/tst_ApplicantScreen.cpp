/*
 * Tests the applicant screen as a whole against a fresh database: the tree and its paging,
 * searching, statuses, deletion rights, the save question, new applicants and the contact finder.
 * A test stores its rows first, then builds the screen from a context whose settings and callbacks
 * stand for the rest of the program. It acts through the screen's methods or typed text and checks
 * the record, the widgets, the recorded boxes and often the stored rows. Typed text reaches the
 * record when its box loses the focus, so many tests move to another box before they look.
 */
#include "tests/applicants/ApplicantTestSupport.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/properties/PropertyTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/applicants/ApplicantScreenRules.h"
#include "program/applicants/ApplicantTreeModel.h"
#include "program/applicants/frmApplicant.h"

#include "common/DateText.h"
#include "platform/data/Connection.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

using namespace applicants;
using namespace appltest;

namespace {

// Returns the entries in their order, so that a missing, doubled or misplaced status shows up in
// one comparison.
QStringList statusEntries(frmApplicant &screen)
{
    QStringList entries;
    auto *status = child<QComboBox>(screen, QStringLiteral("cboStatus"));
    for (int i = 0; i < status->count(); ++i)
        entries << status->itemText(i);
    return entries;
}

// Qt emits activated only when a user picks an entry, not for setCurrentIndex, so it is emitted by
// hand. The tests pass a status value as the index, which relies on the entries standing in the
// order of the status numbers.
void chooseStatus(frmApplicant &screen, int index)
{
    auto *status = child<QComboBox>(screen, QStringLiteral("cboStatus"));
    status->setCurrentIndex(index);
    Q_EMIT status->activated(index);
}

// Goes by way of revealNode, which turns an applicant ID into its row and gives a negative number
// if there is none. A failed check here leaves only this helper; the calling test runs on, already
// marked as failed.
void clickNode(frmApplicant &screen, qint32 id)
{
    const int row = screen.treeModel()->revealNode(id);
    QVERIFY(row >= 0);
    screen.tvwApplicant_NodeClick(screen.treeModel()->index(row));
}

}

class TestApplicantScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With an empty database there is nothing to select or edit, so both the tree and the pages
    // are disabled and the status line carries the hint.
    void withoutApplicantsOnlyNewIsOffered()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        ApplicantContext context = appltest::context(db.connection());
        QString status;
        // The lambda writes to a local string that is declared before the screen and so outlives
        // it.
        context.statusText = [&status](const QString &text) { status = text; };
        frmApplicant screen(context);
        screen.show();
        screen.Form_Activate();
        QVERIFY(!screen.tree()->isEnabled());
        QVERIFY(!screen.tabs()->isEnabled());
        QCOMPARE(status, texts::noApplicants());
        // Cancelling a new applicant shows the same hint.
        screen.New_Applicant();
        // Cleared so that the hint checked below must have been shown again by the cancel, not
        // left over from the activation.
        status.clear();
        dialogs.answer(Dialogs::Answer::Yes);
        screen.qvbCancel_Click();
        QCOMPARE(dialogs.last().title, QStringLiteral("Cancel New Applicant"));
        QCOMPARE(status, texts::noApplicants());
        QVERIFY(!screen.tabs()->isEnabled());
    }

    void theTreeListsActiveApplicantsUnlessShowAll_data() { TestDatabase::addBackendData(); }
    // Of the three applicants, the applied and the rented one count as active, which gives 2
    // nodes. The cancelled one joins them when the tree is read with 1, which gives 3.
    void theTreeListsActiveApplicantsUnlessShowAll()
    {
        DBTEST_OPEN(db);
        addApplicant(conn, QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"));
        addApplicant(conn, QStringLiteral("A0002"), QStringLiteral("Lee"), QStringLiteral("Bo"), Cancelled);
        addApplicant(conn, QStringLiteral("A0003"), QStringLiteral("Roy"), QStringLiteral("Cy"), Rented);
        frmApplicant screen(appltest::context(conn));
        ApplicantTreeModel &tree = *screen.treeModel();
        QCOMPARE(tree.nodeCount(), 2);
        QCOMPARE(tree.nodeText(0), QStringLiteral("A0001 (Smith, Ann)"));
        QCOMPARE(tree.index(0).data(ApplicantTreeModel::KeyRole).toString(), treeKey(tree.node(0).id));
        screen.Get_TreeviewApplicant(1);
        QCOMPARE(tree.nodeCount(), 3);
        // The picture follows from the status: 2 for the applied Smith in the first node, 5 for
        // rented and 6 for cancelled.
        QCOMPARE(treeImage(tree.node(0).status), 2);
        QCOMPARE(treeImage(Rented), 5);
        QCOMPARE(treeImage(Cancelled), 6);
    }

    void aLargeTreeIsReadAPageAtATime_data() { TestDatabase::addBackendData(); }
    // Checks that the tree loads in pages and that a search still reaches an applicant beyond the
    // pages already read.
    void aLargeTreeIsReadAPageAtATime()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        // Two full pages and a remainder. N0201 is expected below at row PageSize, so a page holds
        // 200 and 410 applicants are stored.
        const int count = ApplicantTreeModel::PageSize * 2 + 10;
        {
            // One transaction around the inserts spares a commit for each row. It must be
            // committed before the screen is built, as the screen reads the rows in its
            // constructor.
            data::Transaction transaction(conn);
            for (int i = 1; i <= count; ++i)
                addApplicant(conn, QStringLiteral("N%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Last%1").arg(i),
                             QStringLiteral("First"));
            QVERIFY(transaction.commit());
        }
        frmApplicant screen(appltest::context(conn));
        ApplicantTreeModel &tree = *screen.treeModel();
        QCOMPARE(tree.nodeCount(), int(ApplicantTreeModel::PageSize));
        QVERIFY(tree.canFetchMore(QModelIndex()));
        tree.fetchMore(QModelIndex());
        // One fetchMore adds one page, so 200 rows become 400 and the last 10 stay unread.
        QCOMPARE(tree.rowCount(), 2 * ApplicantTreeModel::PageSize);
        // Rows count from 0, so the row numbered 200 is the first of the second page and holds the
        // 201st applicant.
        QCOMPARE(tree.nodeText(ApplicantTreeModel::PageSize), QStringLiteral("N0201 (Last201, First)"));
        // A node not read yet is found all the same.
        child<QLineEdit>(screen, QStringLiteral("txtJumpTo"))->setText(QStringLiteral("last%1,").arg(count));
        screen.jumpTo();
        QCOMPARE(tree.nodeCount(), count);
        QCOMPARE(screen.record().LastName, QStringLiteral("Last%1").arg(count));
        QCOMPARE(screen.tree()->currentIndex().row(), count - 1);
    }

    void theJumpToBoxFindsTextAnywhereInTheNode()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        addApplicant(db.connection(), QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"));
        const int second = addApplicant(db.connection(), QStringLiteral("A0002"), QStringLiteral("O'Neil"), QStringLiteral("Pat"));
        frmApplicant screen(appltest::context(db.connection()));
        screen.show();
        auto *jump = child<QLineEdit>(screen, QStringLiteral("txtJumpTo"));
        // The surrounding blanks must be trimmed, as the node reads "(O'Neil, Pat)" with no blank
        // before the name. The different case and the apostrophe must not hinder the match either.
        jump->setText(QStringLiteral("  o'neil "));
        screen.jumpTo();
        QCOMPARE(screen.record().ID, second);
        QCOMPARE(screen.tree()->currentIndex().row(), screen.treeModel()->revealNode(second));
        // Nothing found: nothing loaded and nothing said.
        jump->setText(QStringLiteral("nobody"));
        screen.jumpTo();
        QCOMPARE(screen.record().ID, second);
        QCOMPARE(dialogs.count(), 0);
    }

    void aMissingApplicantIsReported()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        frmApplicant screen(appltest::context(db.connection()));
        // The database holds no applicants, so this ID cannot be found; the screen reports it and
        // its record stays empty.
        screen.Get_AplicantInfo(4242);
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Applicant Not Found")});
        QCOMPARE(screen.record().ID, 0);
    }

    // The Inactive entry belongs to applicants without offers, so the status list changes with the
    // applicant shown. Leaving the free applicant and coming back shows that the entry is not
    // added a second time.
    void inactiveIsOfferedOnceAndOnlyWithoutOffers()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        data::Connection &conn = db.connection();
        const int free = addApplicant(conn, QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"));
        const int offered = addApplicant(conn, QStringLiteral("A0002"), QStringLiteral("Lee"), QStringLiteral("Bo"));
        addOffer(conn, offered, 2);
        frmApplicant screen(appltest::context(conn));
        screen.show();
        clickNode(screen, free);
        clickNode(screen, offered);
        clickNode(screen, free);
        QCOMPARE(statusEntries(screen), statusTexts() + QStringList{inactiveText()});
        // Making the applicant inactive closes pages 1 to 5 and sets the status date to today. The
        // status can still be changed back, and Applied opens the same pages again.
        chooseStatus(screen, Inactive);
        for (int page = 1; page <= 5; ++page)
            QVERIFY(!screen.tabs()->isTabEnabled(page));
        QCOMPARE(screen.record().StatusChange, QDate::currentDate());
        chooseStatus(screen, Applied);
        for (int page = 1; page <= 5; ++page)
            QVERIFY(screen.tabs()->isTabEnabled(page));
        // The status is back where it started, yet the two choices still count as a pending
        // change, so moving to the other node asks. No drops the change and lets the move go on.
        dialogs.answer(Dialogs::Answer::No);
        clickNode(screen, offered);
        QCOMPARE(dialogs.last().title, QStringLiteral("Save Changes"));
        QCOMPARE(statusEntries(screen), statusTexts());
    }

    void deleteApplicantFollowsTheStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("applied") << int(Applied) << true;
        QTest::newRow("rented") << int(Rented) << false;
        QTest::newRow("cancelled") << int(Cancelled) << true;
        QTest::newRow("arrears") << int(Arrears) << false;
        QTest::newRow("inactive") << int(Inactive) << true;
    }
    // Loading an applicant sets the delete command by status: rented and arrears forbid it, the
    // other three allow it.
    void deleteApplicantFollowsTheStatus()
    {
        QFETCH(int, status);
        QFETCH(bool, allowed);
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        const int id = addApplicant(db.connection(), QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"), status);
        QHash<QString, bool> commands;
        frmApplicant screen(appltest::context(db.connection(), &commands));
        // Preset to true, because a name missing from the hash would read as false as well; the
        // false below then shows that loading the applicant greyed this command.
        commands.insert(QStringLiteral("mnuApplicantSub7"), true);
        screen.Get_AplicantInfo(id);
        QCOMPARE(commands.value(QStringLiteral("mnuApplicantSub5")), allowed);
        QCOMPARE(commands.value(QStringLiteral("mnuApplicantSub7")), false);
    }

    // A user whose level may not delete applicants is told so and the applicant stays.
    void deleteApplicantRefusedByTheLevelSaysSo()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        const int id = addApplicant(db.connection(), QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"), Applied);
        ApplicantContext context = appltest::context(db.connection());
        context.deletePermitted = [] { return false; };
        frmApplicant screen(context);
        screen.Get_AplicantInfo(id);
        // Only boxes raised by the deletion itself are to be counted.
        dialogs.clear();
        screen.Delete_ApplicantInfo();
        // Exactly one title means that the refusal comes in place of the confirm question, not
        // after it.
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Delete Applicant")});
        QCOMPARE(dialogs.last().text, texts::levelRefused(QStringLiteral("Delete Applicant")));
        QCOMPARE(dbtest::scalar(db.connection(), QStringLiteral("SELECT COUNT(*) FROM [Applicant] WHERE [ID]=?;"), {id}).toInt(), 1);
        QCOMPARE(screen.record().ID, id);
    }

    // In a row, buttons -1 means that no question may appear and answer 0 that none is queued.
    // Leaving the screen or picking another node offers Yes and No; closing offers Cancel too,
    // which leaves the change unsaved and the screen open. With autoSave the change is stored
    // without asking.
    void theSaveQuestion_data()
    {
        QTest::addColumn<QString>("when");
        QTest::addColumn<bool>("autoSave");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("stillOpen");
        const int none = -1;
        const int yesNo = int(Dialogs::Buttons::YesNo);
        const int yesNoCancel = int(Dialogs::Buttons::YesNoCancel);
        QTest::newRow("deactivate yes") << "deactivate" << false << int(Dialogs::Answer::Yes) << yesNo << true << true;
        QTest::newRow("deactivate no") << "deactivate" << false << int(Dialogs::Answer::No) << yesNo << false << true;
        QTest::newRow("deactivate auto") << "deactivate" << true << 0 << none << true << true;
        QTest::newRow("tree no") << "tree" << false << int(Dialogs::Answer::No) << yesNo << false << true;
        QTest::newRow("tree yes") << "tree" << false << int(Dialogs::Answer::Yes) << yesNo << true << true;
        QTest::newRow("close yes") << "close" << false << int(Dialogs::Answer::Yes) << yesNoCancel << true << false;
        QTest::newRow("close no") << "close" << false << int(Dialogs::Answer::No) << yesNoCancel << false << false;
        QTest::newRow("close cancel") << "close" << false << int(Dialogs::Answer::Cancel) << yesNoCancel << false << true;
        QTest::newRow("close auto") << "close" << true << 0 << none << true << false;
    }
    // Makes one unsaved change to the first applicant, leaves it in the way the row names, then
    // checks the question, the stored name and whether the screen is still there.
    void theSaveQuestion()
    {
        QFETCH(QString, when);
        QFETCH(bool, autoSave);
        QFETCH(int, answer);
        QFETCH(int, buttons);
        QFETCH(bool, saved);
        QFETCH(bool, stillOpen);
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        data::Connection &conn = db.connection();
        const int first = addApplicant(conn, QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"));
        const int second = addApplicant(conn, QStringLiteral("A0002"), QStringLiteral("Lee"), QStringLiteral("Bo"));
        ApplicantContext context = appltest::context(conn);
        context.autoSave = autoSave;
        // Closing can destroy the screen, so it is created on the heap and watched through a
        // QPointer, which turns null in that case.
        QPointer<frmApplicant> screen = new frmApplicant(context);
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen));
        clickNode(*screen, first);
        proptest::type(child(*screen, QStringLiteral("txtFirstName")), QStringLiteral("Anna"));
        // The typed name becomes a pending change when its box is left; without this move there
        // would be nothing to ask about.
        child(*screen, QStringLiteral("txtLastName"))->setFocus();
        QVERIFY(screen->isChanged());
        // Rows with answer 0 expect no question, so nothing is queued for them.
        if (answer)
            dialogs.answer(Dialogs::Answer(answer));
        if (when == QLatin1String("deactivate"))
            screen->Form_Deactivate();
        else if (when == QLatin1String("tree"))
            clickNode(*screen, second);
        else
            screen->close();
        QApplication::processEvents();
        // Keeps title and text for the failure message. The count is tested first because last()
        // needs a box to exist.
        const QString shown = dialogs.count() ? dialogs.last().title + QLatin1Char(':') + dialogs.last().text : QString();
        if (buttons < 0) {
            QVERIFY2(dialogs.count() == 0, qPrintable(shown));
        } else {
            QVERIFY2(dialogs.count() == 1, qPrintable(shown));
            QCOMPARE(dialogs.last().title, QStringLiteral("Save Changes"));
            QCOMPARE(int(dialogs.last().buttons), buttons);
        }
        // Reads the name through the first applicant's contact link, since after a click in the
        // tree the screen already shows the second applicant. Anna means saved, Ann means dropped.
        const QString stored = dbtest::scalar(conn, QStringLiteral("SELECT [FirstName] FROM [Contact] WHERE [ID]="
                                                                   "(SELECT [Contact_ID] FROM [Applicant] WHERE [ID]=?);"),
                                              {first}).toString();
        QCOMPARE(stored, saved ? QStringLiteral("Anna") : QStringLiteral("Ann"));
        // The null test must come first, as a destroyed screen cannot be asked whether it is
        // visible.
        QCOMPARE(!screen.isNull() && screen->isVisible(), stillOpen);
        // Removes a screen that is still there; for one already destroyed the pointer is null and
        // delete does nothing.
        delete screen.data();
    }

    void aStoredApplicantWithoutTimeOpensTheTimeForCorrection()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        const int id = addApplicant(db.connection(), QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"));
        // addApplicant stores a time of 10:30, so it is taken out again to get an applicant with a
        // date but no time.
        dbtest::exec(db.connection(), QStringLiteral("UPDATE [Applicant] SET [AppTime]=NULL WHERE [ID]=?;"), {id});
        frmApplicant screen(appltest::context(db.connection()));
        screen.show();
        screen.Get_AplicantInfo(id);
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Incorrect Applicant Information")});
        // The missing value is marked by red in its label's style and its box opens for typing.
        // The date is complete, so its label is not red and its box stays hidden.
        QVERIFY(child(screen, QStringLiteral("lblAppTime"))->styleSheet().contains(QLatin1String("255, 0, 0")));
        QVERIFY(!child(screen, QStringLiteral("lblAppDate"))->styleSheet().contains(QLatin1String("255, 0, 0")));
        QVERIFY(child(screen, QStringLiteral("eqeAppTime"))->isVisible());
        QVERIFY(!child(screen, QStringLiteral("eqeAppDate"))->isVisible());
        QCOMPARE(child<QLabel>(screen, QStringLiteral("lblShowCode"))->text(), QStringLiteral(" A0001"));
    }

    void administratorsMayCorrectTheDateReceivedWhenAllowed_data()
    {
        QTest::addColumn<bool>("editDT");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("editable");
        QTest::newRow("allowed, administrator") << true << 0 << true;
        QTest::newRow("allowed, power user") << true << 1 << false;
        QTest::newRow("not allowed") << false << 0 << false;
    }
    // The date can be edited only when the setting allows it and the user level is 0; level 1 with
    // the setting on is still refused. Box and label take turns, so one is visible exactly when
    // the other is not, and the number box stays hidden in all three rows.
    void administratorsMayCorrectTheDateReceivedWhenAllowed()
    {
        QFETCH(bool, editDT);
        QFETCH(int, level);
        QFETCH(bool, editable);
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        const int id = addApplicant(db.connection(), QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"));
        ApplicantContext context = appltest::context(db.connection());
        context.editDateTime = editDT;
        context.userLevel = level;
        frmApplicant screen(context);
        screen.show();
        screen.Get_AplicantInfo(id);
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(child(screen, QStringLiteral("eqeAppDate"))->isVisible(), editable);
        QCOMPARE(child(screen, QStringLiteral("lblShowDate"))->isVisible(), !editable);
        QVERIFY(!child(screen, QStringLiteral("txtCode"))->isVisible());
    }

    // Covers what New fills in, what it locks and what happens to edits that were pending. The
    // applicant stored first gives the screen something to edit.
    void aNewApplicantTakesTheDefaultsAndLocksNavigation()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        data::Connection &conn = db.connection();
        const int ontario = dbtest::optionRow(conn, QStringLiteral("Province"), QStringLiteral("ON"), QStringLiteral("Ontario"));
        const int canada = dbtest::optionRow(conn, QStringLiteral("Country"), QStringLiteral("CA"), QStringLiteral("Canada"));
        const int id = addApplicant(conn, QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"));
        ApplicantContext context = appltest::context(conn);
        context.provinceId = ontario;
        context.countryId = canada;
        // With autoDate the new applicant gets the current date and time by itself; without it
        // both start empty and a save is refused until they are typed.
        context.autoDate = true;
        frmApplicant screen(context);
        screen.show();
        screen.Get_AplicantInfo(id);
        proptest::type(child(screen, QStringLiteral("txtFirstName")), QStringLiteral("Anna"));
        child(screen, QStringLiteral("txtLastName"))->setFocus();
        // Pending edits are asked about before the new applicant replaces them.
        dialogs.answer(Dialogs::Answer::No);
        screen.New_Applicant();
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Save Changes")});
        const ApplicantInfo &a = screen.record();
        QCOMPARE(a.ID, 0);
        QCOMPARE(a.AppDate, QDate::currentDate());
        // Only validity is checked, because the clock moves on between New_Applicant and this
        // line.
        QVERIFY(a.AppTime.isValid());
        QCOMPARE(a.Status, int(Applied));
        QCOMPARE(a.StatusChange, QDate::currentDate());
        QCOMPARE(a.Province_ID, ontario);
        QCOMPARE(a.Country_ID, canada);
        QCOMPARE(a.WL_Priority, 2);
        QCOMPARE(a.WL_MoveIn, QDate::currentDate());
        // The default here is the text "0", not an empty string.
        QCOMPARE(a.WL_Municipality, QStringLiteral("0"));
        QCOMPARE(child<QComboBox>(screen, QStringLiteral("cboProvince"))->currentData().toInt(), ontario);
        QCOMPARE(child<QLabel>(screen, QStringLiteral("lblApplicant"))->text(), QStringLiteral("(New Applicant)"));
        // Jump box, search button, show-all box and tree would each lead away from the unsaved
        // applicant, so they are locked. The widget name serves as the failure message.
        for (const char *locked : {"txtJumpTo", "qvbSearch", "chkShowAll", "tvwApplicant"})
            QVERIFY2(!child(screen, QLatin1String(locked))->isEnabled(), locked);
        QVERIFY(child(screen, QStringLiteral("qvbCancel"))->isEnabled());
        // Pages 3 to 5 stay closed until the applicant has been saved.
        for (int page = 3; page <= 5; ++page)
            QVERIFY(!screen.tabs()->isTabEnabled(page));
        // Cancel answered No changes nothing.
        dialogs.answer(Dialogs::Answer::No);
        screen.qvbCancel_Click();
        QCOMPARE(screen.record().AppDate, QDate::currentDate());
        QVERIFY(child(screen, QStringLiteral("qvbCancel"))->isEnabled());
    }

    void aNewApplicantIsSavedAndBecomesAnExistingOne_data() { TestDatabase::addBackendData(); }
    // Follows an applicant from New through the first save to a later change, on each backend. The
    // first save must insert and the second update.
    void aNewApplicantIsSavedAndBecomesAnExistingOne()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        frmApplicant screen(appltest::context(conn));
        screen.show();
        // Boxes are read when they lose the focus, and Qt moves the focus only within an active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        screen.New_Applicant();
        proptest::type(child(screen, QStringLiteral("txtCode")), QStringLiteral("B-7"));
        proptest::type(child(screen, QStringLiteral("eqeAppDate")), QStringLiteral("03/15/2026"));
        proptest::type(child(screen, QStringLiteral("eqeAppTime")), QStringLiteral("3:45 PM"));
        proptest::type(child(screen, QStringLiteral("txtLastName")), QStringLiteral("O'Brien"));
        proptest::type(child(screen, QStringLiteral("txtFirstName")), QStringLiteral("Siobhan"));
        proptest::type(child(screen, QStringLiteral("txtEmail")), QString());
        // A refused save would explain itself in a box, so the recorded titles are joined into the
        // failure message.
        QVERIFY2(screen.qvbSave_Click(), qPrintable(dialogs.titles().join(QLatin1Char('|'))));
        const qint32 id = screen.record().ID;
        QVERIFY(id > 0);
        // The apostrophe must arrive in the database as typed, neither doubled nor breaking the
        // statement.
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [LastName] FROM [Contact] WHERE [ID]=?;"),
                                {screen.record().Contact_ID}).toString(), QStringLiteral("O'Brien"));
        QCOMPARE(screen.record().AppTime, QTime(15, 45));
        // Once saved, the number is shown in a label, with a leading blank, and its box is hidden.
        // The tree is unlocked, and Save and Cancel are greyed because nothing is pending.
        QCOMPARE(child<QLabel>(screen, QStringLiteral("lblShowCode"))->text(), QStringLiteral(" B-7"));
        QVERIFY(!child(screen, QStringLiteral("txtCode"))->isVisible());
        QVERIFY(child(screen, QStringLiteral("tvwApplicant"))->isEnabled());
        QVERIFY(!child(screen, QStringLiteral("qvbCancel"))->isEnabled());
        QVERIFY(!child(screen, QStringLiteral("qvbSave"))->isEnabled());
        QVERIFY(screen.tabs()->isTabEnabled(3));
        QCOMPARE(screen.tree()->currentIndex().data().toString(), QStringLiteral("B-7 (O'Brien, Siobhan)"));
        // An existing applicant's change is an update of the same rows.
        proptest::type(child(screen, QStringLiteral("txtMiddleName")), QStringLiteral("Mary"));
        child(screen, QStringLiteral("txtLastName"))->setFocus();
        QVERIFY(screen.qvbSave_Click());
        // The same ID and a count of 1 show that the second save inserted no further applicant.
        QCOMPARE(screen.record().ID, id);
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Applicant];")).toInt(), 1);
        QCOMPARE(child<QLabel>(screen, QStringLiteral("lblApplicant"))->text(), QStringLiteral("O'Brien, Siobhan Mary"));
    }

    // An applicant received at 12:00 AM is saved, and later opens with its time, without a
    // word, and saves again: 12:00 AM is a time like any other.
    void anApplicantReceivedAtMidnightOpensAndSavesAgain_data() { TestDatabase::addBackendData(); }
    void anApplicantReceivedAtMidnightOpensAndSavesAgain()
    {
        DBTEST_OPEN(db);
        ScriptedDialogs dialogs;
        qint32 id = 0;
        {
            frmApplicant screen(appltest::context(conn));
            screen.show();
            QVERIFY(QTest::qWaitForWindowActive(&screen));
            screen.New_Applicant();
            proptest::type(child(screen, QStringLiteral("txtCode")), QStringLiteral("M-1"));
            proptest::type(child(screen, QStringLiteral("eqeAppDate")), QStringLiteral("03/15/2026"));
            proptest::type(child(screen, QStringLiteral("eqeAppTime")), QStringLiteral("12:00 AM"));
            proptest::type(child(screen, QStringLiteral("txtLastName")), QStringLiteral("Night"));
            proptest::type(child(screen, QStringLiteral("txtFirstName")), QStringLiteral("Nora"));
            QVERIFY2(screen.qvbSave_Click(), qPrintable(dialogs.titles().join(QLatin1Char('|'))));
            id = screen.record().ID;
            QVERIFY(id > 0);
        }
        frmApplicant screen(appltest::context(conn));
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        screen.Get_AplicantInfo(id);
        QCOMPARE(dialogs.titles(), QStringList());
        // QTime(0, 0) is a valid time and differs from the null QTime that stands for no time, so
        // a midnight lost on the way would fail here.
        QCOMPARE(screen.record().AppTime, QTime(0, 0));
        QCOMPARE(child<QLabel>(screen, QStringLiteral("lblShowTime"))->text(), QStringLiteral(" 12:00 AM"));
        QVERIFY(!child(screen, QStringLiteral("lblAppTime"))->styleSheet().contains(QLatin1String("255, 0, 0")));
        proptest::type(child(screen, QStringLiteral("txtMiddleName")), QStringLiteral("Jane"));
        child(screen, QStringLiteral("txtLastName"))->setFocus();
        QVERIFY2(screen.qvbSave_Click(), qPrintable(dialogs.titles().join(QLatin1Char('|'))));
        QCOMPARE(dialogs.titles(), QStringList());
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [MiddleName] FROM [Contact] WHERE [ID] = ?;"),
                                {screen.record().Contact_ID})
                     .toString(),
                 QStringLiteral("Jane"));
        // Checks the column as well as the screen: the second save must write midnight back, not
        // an empty time.
        QCOMPARE(DateText::storedTime(dbtest::scalar(conn, QStringLiteral("SELECT [AppTime] FROM [Applicant] WHERE [ID] = ?;"), {id})),
                 QTime(0, 0));
    }

    void aSaveWithoutDateAndTimeWritesNothing()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        frmApplicant screen(appltest::context(db.connection()));
        screen.show();
        screen.New_Applicant();
        // Only the last name is entered. The context leaves autoDate off, so date and time remain
        // empty.
        proptest::type(child(screen, QStringLiteral("txtLastName")), QStringLiteral("Smith"));
        QVERIFY(!screen.qvbSave_Click());
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Cannot Save Applicant Information")});
        QVERIFY(child(screen, QStringLiteral("lblAppDate"))->styleSheet().contains(QLatin1String("255, 0, 0")));
        QVERIFY(child(screen, QStringLiteral("lblAppTime"))->styleSheet().contains(QLatin1String("255, 0, 0")));
        // The person is a separate row from the applicant, so a count of 0 shows that the refusal
        // came before the first write. The entry stays on the screen as a pending change.
        QCOMPARE(dbtest::scalar(db.connection(), QStringLiteral("SELECT COUNT(*) FROM [Contact];")).toInt(), 0);
        QVERIFY(screen.isChanged());
    }

    void theContactFinderCopiesThePersonAndAsksWhenTheyBelongElsewhere_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("taken");
        QTest::newRow("free person") << false << 0 << true;
        QTest::newRow("linked, yes") << true << int(Dialogs::Answer::Yes) << true;
        QTest::newRow("linked, no") << true << int(Dialogs::Answer::No) << false;
    }
    // Picking a person copies name and address into the new applicant. If the person already
    // belongs to another applicant, a question comes first, and No leaves the record as it was.
    void theContactFinderCopiesThePersonAndAsksWhenTheyBelongElsewhere()
    {
        QFETCH(bool, linked);
        QFETCH(int, answer);
        QFETCH(bool, taken);
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        data::Connection &conn = db.connection();
        const int street = dbtest::address(conn, QStringLiteral("9 King St"));
        const int person = dbtest::contact(conn, QStringLiteral("Roy"), QStringLiteral("Cy"), street);
        if (linked)
            dbtest::applicant(conn, QStringLiteral("A0009"), person);
        ApplicantContext context = appltest::context(conn);
        // Stands for the finder dialog and returns the chosen contact's ID at once.
        context.findContact = [person](QWidget *) { return qint32(person); };
        frmApplicant screen(context);
        screen.show();
        screen.New_Applicant();
        // Noted before the pick, because the salutation must come out the same whether the person
        // is taken or not.
        const int salutation = screen.record().Salutation_ID;
        if (answer)
            dialogs.answer(Dialogs::Answer(answer));
        screen.qvbContact_Click();
        QCOMPARE(dialogs.count(), linked ? 1 : 0);
        QCOMPARE(screen.record().Contact_ID, taken ? person : 0);
        QCOMPARE(screen.record().LastName, taken ? QStringLiteral("Roy") : QString());
        QCOMPARE(screen.record().Street1, taken ? QStringLiteral("9 King St") : QString());
        QCOMPARE(screen.record().Salutation_ID, salutation);
        // Taking over a person stores nothing yet: the applicant is still new, with ID 0.
        QCOMPARE(screen.record().ID, 0);
    }
};

TENMORA_TEST(TestApplicantScreen)
#include "tst_ApplicantScreen.moc"
