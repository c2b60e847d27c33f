/*
 * Drives the applicant screen from the main window, as a user does through menus, buttons and
 * keys. The first test carries one applicant through adding, finding and deleting, each step
 * building on the rows and screen state left by the one before. The other two send real key events
 * to check the length of the notes, the tab shortcuts and the order in which Escape closes things.
 * Scripted dialog answers are queued before the action that asks, and the recorded boxes show
 * whether a question came up.
 */
#include "tests/applicants/ApplicantTestSupport.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/finder-own/FinderDialogDriver.h"
#include "tests/properties/PropertyTestSupport.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/session/SessionFixture.h"

#include "program/applicants/ApplicantTreeModel.h"
#include "program/applicants/frmApplicant.h"
#include "program/session/frmMDI.h"
#include "program/household/HouseholdFields.h"
#include "program/household/ui/HouseholdPage.h"
#include "program/session/modDefaults.h"
#include "platform/ui/FlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeView>

using namespace applicants;
using namespace appltest;

class TestApplicantMenu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A new user adds an applicant, saves, finds and deletes it through the Applicants menu.
    void addSaveFindAndDeleteThroughTheMenu_data() { TestDatabase::addBackendData(); }
    void addSaveFindAndDeleteThroughTheMenu()
    {
        QFETCH(QString, backend);
        SessionFixture f(backend);
        if (!f.database.isValid())
            QFAIL(qPrintable(f.database.problem()));
        // Date format 4 reads the month first, so the 03/02/2026 typed below must arrive as 2
        // March, which the record check confirms.
        f.database.connection().execute(QStringLiteral("UPDATE [Defaults] SET [G_AccMethod]=0, [G_DateFormat]=4;"));
        g_lngUserID = f.addUser(AccountingTestCompany::userId(), AccountingTestCompany::password(), 0);
        QVERIFY(f.connect());
        g_objSession = std::make_unique<accounting::xapiSession>();
        QVERIFY(Accpac_SignOn(*g_objSession, AccountingTestCompany::userId(), AccountingTestCompany::password(),
                              f.company.companyId()));
        g_strLogin = AccountingTestCompany::userId();
        g_intUserLevel = 0;
        // This refers to the global connection itself, so it can be taken only after connect() has
        // succeeded.
        data::Connection &conn = *g_cnnDatabase;
        auto *main = new frmMDI;
        main->MDIForm_Load();
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main));

        // This command opens the screen on a new applicant, which has ID 0 until it is saved.
        main->runCommand(QStringLiteral("mnuApplicantSub2"));
        auto *screen = main->mdiArea()->findChild<frmApplicant *>();
        QVERIFY(screen);
        QCOMPARE(screen->record().ID, 0);
        proptest::type(child(*screen, QStringLiteral("txtCode")), QStringLiteral("W-12"));
        proptest::type(child(*screen, QStringLiteral("eqeAppDate")), QStringLiteral("03/02/2026"));
        proptest::type(child(*screen, QStringLiteral("eqeAppTime")), QStringLiteral("9:30 AM"));
        proptest::type(child(*screen, QStringLiteral("txtLastName")), QStringLiteral("Nguyen"));
        proptest::type(child(*screen, QStringLiteral("txtFirstName")), QStringLiteral("Lan"));
        child<QAbstractButton>(*screen, QStringLiteral("qvbSave"))->click();
        // The message shows the text of the first unexpected box. The count is tested there too,
        // because first() must not be called on an empty list.
        QVERIFY2(f.dialogs.count() == 0, qPrintable(f.dialogs.count() ? f.dialogs.shown().first().text : QString()));
        const qint32 id = screen->record().ID;
        QVERIFY(id > 0);
        QCOMPARE(screen->record().AppDate, QDate(2026, 3, 2));

        // Applicants shows the same screen; New and Find go through the finder.
        main->runCommand(QStringLiteral("mnuApplicantSub0"));
        // The command must bring back the open screen; a second one in the MDI area would make
        // this 2.
        QCOMPARE(main->mdiArea()->findChildren<frmApplicant *>().size(), 1);
        child<QAbstractButton>(*screen, QStringLiteral("qvbNew"))->click();
        QCOMPARE(screen->record().ID, 0);
        // The tree is locked while a new applicant is pending and is given back once the cancel
        // question is answered Yes.
        QVERIFY(!screen->tree()->isEnabled());
        f.dialogs.answer(Dialogs::Answer::Yes);
        child<QAbstractButton>(*screen, QStringLiteral("qvbCancel"))->click();
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Cancel New Applicant")});
        QVERIFY(screen->tree()->isEnabled());
        // The row is changed behind the screen's back, so the notes can read 'seen' later only if
        // Find loads the applicant from the database again.
        dbtest::exec(conn, QStringLiteral("UPDATE [Applicant] SET [Notes]='seen' WHERE [ID]=?;"), {id});
        // The choice of the first row has to be arranged beforehand, as the record is checked
        // directly after runCommand and the finder must be finished by then.
        finderdriver::whenOpen([](frmVUVorevu *finder) { finderdriver::choose(finder, 0); });
        main->runCommand(QStringLiteral("mnuApplicantSub3"));
        QCOMPARE(screen->record().ID, id);
        QCOMPARE(screen->record().Notes, QStringLiteral("seen"));
        QCOMPARE(screen->tree()->currentIndex().data().toString(), QStringLiteral("W-12 (Nguyen, Lan)"));

        // Delete Applicant asks first, then removes it and logs it.
        QVERIFY(main->action(QStringLiteral("mnuApplicantSub5"))->isEnabled());
        // Drops the cancel question recorded earlier, so that the first title below belongs to the
        // deletion.
        f.dialogs.clear();
        f.dialogs.answer(Dialogs::Answer::Yes);
        main->runCommand(QStringLiteral("mnuApplicantSub5"));
        // value(0) gives an empty string when no box was shown, so a missing question fails the
        // comparison and does not read past the list.
        QCOMPARE(f.dialogs.titles().value(0), QStringLiteral("Confirm Delete"));
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Applicant];")).toInt(), 0);
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [ApplNumber] FROM [DeletedApplicants];")).toString(), QStringLiteral("W-12"));
        QCOMPARE(screen->record().ID, 0);
        QCOMPARE(screen->treeModel()->nodeCount(), 0);

        // Closing greys the applicant commands.
        main->setRecordCommandEnabled(QStringLiteral("mnuApplicantSub5"), true);
        main->mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        QVERIFY(!main->action(QStringLiteral("mnuApplicantSub5"))->isEnabled());
        QVERIFY(!main->action(QStringLiteral("mnuApplicantSub7"))->isEnabled());
        delete main;
    }

    // Tried as a clerk would: notes longer than their column stop at its length and save without
    // a technical box; Alt+W opens the Window menu, not the Wait List tab; Ctrl+Tab and
    // Ctrl+Shift+Tab step through the tabs.
    void notesStopAtTheirLengthAndTheKeysReachTheTabs()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        data::Connection &conn = f.connection();
        QVERIFY(conn.execute(QStringLiteral("UPDATE [Defaults] SET [G_AccMethod]=0, [G_DateFormat]=4;")));
        // Get_Defaults has to follow the update, so that the settings just written are the ones
        // the screen works with.
        Get_Defaults();
        frmMDI *main = &f.mainWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        main->runCommand(QStringLiteral("mnuApplicantSub2"));
        auto *screen = main->mdiArea()->findChild<frmApplicant *>();
        QVERIFY(screen);
        proptest::type(child(*screen, QStringLiteral("txtCode")), QStringLiteral("W-13"));
        proptest::type(child(*screen, QStringLiteral("eqeAppDate")), QStringLiteral("03/02/2026"));
        proptest::type(child(*screen, QStringLiteral("eqeAppTime")), QStringLiteral("9:30 AM"));
        proptest::type(child(*screen, QStringLiteral("txtLastName")), QStringLiteral("Okafor"));
        proptest::type(child(*screen, QStringLiteral("txtFirstName")), QStringLiteral("Ada"));
        auto *notes = child<QPlainTextEdit>(*screen, QStringLiteral("txtNotes"));
        auto *tabs = child<QTabWidget>(*screen, QStringLiteral("sstApplicant"));
        // setCurrentWidget needs the page itself, so this relies on the notes box being a direct
        // child of its page.
        tabs->setCurrentWidget(notes->parentWidget());
        notes->setFocus();
        // Real key presses try the limit as a user meets it: of 250 letters typed the box keeps
        // 200, and the same 200 must be found in the column after saving.
        QTest::keyClicks(notes, QString(250, QLatin1Char('n')));
        QCOMPARE(notes->toPlainText().size(), 200);
        child<QAbstractButton>(*screen, QStringLiteral("qvbSave"))->click();
        QVERIFY2(f.dialogs().count() == 0, qPrintable(f.dialogs().count() ? f.dialogs().shown().first().text : QString()));
        const qint32 id = screen->record().ID;
        QVERIFY(id > 0);
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [Notes] FROM [Applicant] WHERE [ID]=?;"), {id}).toString(),
                 QString(200, QLatin1Char('n')));

        tabs->setCurrentIndex(0);
        QWidget *field = child(*screen, QStringLiteral("txtLastName"));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_W, Qt::AltModifier);
        // The menu opens through the event loop, so the check is repeated until the popup is
        // there. The page index then shows that the key did not also switch tabs.
        QTRY_COMPARE(QApplication::activePopupWidget(), main->menu(QStringLiteral("mnuWindow")));
        QCOMPARE(tabs->currentIndex(), 0);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // After its popup closes the menu bar can still hold the keyboard, and a second Escape
        // releases it. The field must have the focus back before the tab keys are sent to the
        // focused widget.
        if (main->menuBar()->hasFocus())
            QTest::keyClick(main->menuBar(), Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), field);
        // The page is looked up by its title without the shortcut mark. If it is not found,
        // waitList ends at count() and the check below fails; that check also needs one more page
        // to the right for Ctrl+Tab to reach.
        int waitList = 0;
        while (waitList < tabs->count() && tabs->tabText(waitList).remove(QLatin1Char('&')) != QStringLiteral("Wait List"))
            ++waitList;
        QVERIFY(waitList + 1 < tabs->count());
        tabs->setCurrentIndex(waitList);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs->currentIndex(), waitList + 1);
        // Qt reports Shift+Tab as Key_Backtab, so that is the key to send along with the
        // modifiers.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(tabs->currentIndex(), waitList);
    }

    // Escape while a grid's drop-down list is open closes that list only; the next Escape ends
    // the cell's edit and the one after it closes the screen, with no question on the way.
    void escapeClosesTheOpenListFirst_data()
    {
        QTest::addColumn<bool>("household");
        QTest::newRow("household Salutation") << true;
        QTest::newRow("offer Status") << false;
    }
    // Both rows share the key sequence and differ in the grid and the cell. The household cell is
    // searched for by its title, while the offer cell is taken at row 3, column 0.
    void escapeClosesTheOpenListFirst()
    {
        QFETCH(bool, household);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        data::Connection &conn = f.connection();
        QVERIFY(conn.execute(QStringLiteral("UPDATE [Defaults] SET [G_DateFormat]=4;")));
        Get_Defaults();
        // Gives the Salutation list an entry to show.
        dbtest::optionRow(conn, QStringLiteral("Salutation"), QStringLiteral("MS"), QStringLiteral("Ms."));
        const int id = addApplicant(conn, QStringLiteral("A0001"), QStringLiteral("Lee"), QStringLiteral("Ann"));
        dbtest::insertRow(conn, QStringLiteral("CoApplicant"),
                          {{QStringLiteral("Applicant_ID"), id},
                           {QStringLiteral("Contact_ID"), dbtest::contact(conn, QStringLiteral("Lee"), QStringLiteral("Sam"))},
                           {QStringLiteral("Dependant"), 0}});
        addOffer(conn, id, 0);
        frmMDI &main = f.mainWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        main.runCommand(QStringLiteral("mnuApplicantSub0"));
        // A QPointer turns null when the screen is destroyed, which is how the end of the test
        // sees that the last Escape closed it.
        QPointer<frmApplicant> screen = main.mdiArea()->findChild<frmApplicant *>();
        QVERIFY(screen);
        screen->Get_AplicantInfo(id);
        // Boxes from opening the applicant do not count; from here on none may appear.
        f.dialogs().clear();
        auto *tabs = child<QTabWidget>(*screen, QStringLiteral("sstApplicant"));
        FlexGrid *grid = nullptr;
        int row = 0;
        int column = 0;
        if (household) {
            tabs->setCurrentIndex(2);
            screen->householdPage()->optDetail_Click(household::catCoApplicants);
            grid = screen->householdPage()->detailGrid();
            // Starts at -1 so that a grid without a Salutation row fails the check below. The loop
            // stops at the first match, because row is then no longer negative.
            row = -1;
            for (int r = 0; r < grid->rowCount() && row < 0; ++r)
                if (grid->columnFor(r, 1).title == QLatin1String("Salutation"))
                    row = r;
            column = 1;
        } else {
            tabs->setCurrentIndex(5);
            grid = child<FlexGrid>(*screen, QStringLiteral("msfgOffer"));
            row = 3;
        }
        QVERIFY(grid && row >= 0);
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // grid around it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, column)).center());
        QComboBox *list = grid->dropDown();
        QVERIFY(list->isVisible());
        QVERIFY(list->hasFocus());
        // F4 is the Qt combo box key that opens its list; the click alone has only put the box
        // over the cell.
        QTest::keyClick(list, Qt::Key_F4);
        QVERIFY(list->view()->isVisible());

        // The open list is a popup with its own view, so the first Escape goes there. The box over
        // the cell must stay, still in edit.
        QTest::keyClick(list->view(), Qt::Key_Escape);
        QVERIFY(!list->view()->isVisible());
        QVERIFY(screen);
        QVERIFY(screen->isVisible());
        QVERIFY(list->isVisible());
        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(!list->isVisible());
        // A close that the second Escape had wrongly posted would take effect here and be caught
        // by the next two checks.
        QCoreApplication::processEvents();
        QVERIFY(screen);
        QVERIFY(screen->isVisible());
        QCOMPARE(f.dialogs().count(), 0);
        // The headless platform leaves the closed list as the active window; a desktop does not.
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        grid->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Escape);
        // Destruction of the closed screen may come later through the event loop, so the check is
        // repeated until the pointer is null.
        QTRY_VERIFY(!screen);
        QCOMPARE(f.dialogs().count(), 0);
    }
};

TENMORA_TEST(TestApplicantMenu)
#include "tst_ApplicantMenu.moc"
