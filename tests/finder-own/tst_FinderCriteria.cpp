/*
 * Checks the search controls of the finder dialog: date boxes with their calendar, search while
 * typing, the status list and the page size. A test first queues its user actions with whenOpen()
 * and then calls a Find_ method, which shows the dialog modally; the queued actions run inside
 * that call and must end the dialog. They store what they see in local variables, which are
 * compared once the call has returned. Remembered choices travel through UserSettings, which some
 * tests set beforehand and others read afterwards.
 */
#include "common/DisplayHelpers.h"
#include "finder/own-data/VUVorevu.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/EditBox.h"
#include "tests/finder-own/FinderDialogDriver.h"
#include "tests/finder-own/FinderFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace finderdriver;

namespace {

// A QTableWidget keeps its header apart from the rows, so records start at row 0 here. Call it
// while the dialog is open, and only for columns whose cells are filled, since each item is used
// without a null check.
QStringList column(frmVUVorevu *f, int c)
{
    auto *grid = child<QTableWidget>(f, "flgFinder");
    QStringList values;
    for (int r = 0; r < grid->rowCount(); ++r)
        values << grid->item(r, c)->text();
    return values;
}

// Uses the display format of the date boxes, so the comparison does not depend on how dates are
// written.
QString today() { return Display_Date(QVariant(QDate::currentDate()), 0); }

}

class FinderCriteriaTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init() before and cleanup() after each test function, so settings and rows
    // changed by one test do not reach the next.
    void init();
    void cleanup();
    void dateItemShowsTodayInBothBoxes();
    void calendarKeepsTheRangeInOrder();
    void f5OpensTheCalendarAndTIsTyped();
    void unreadableDateSearchesToday();
    void autoSearchRunsOnEveryKeystroke();
    void statusItemFiltersOnTheCode();
    void tinyWindowKeepsAPageOfOneRow();

private:
    TestEnvironment *m_env = nullptr;
    TestDatabase *m_db = nullptr;
    ScriptedDialogs *m_boxes = nullptr;
};

void FinderCriteriaTest::init()
{
    m_env = new TestEnvironment;
    m_db = new TestDatabase;
    m_boxes = new ScriptedDialogs;
    QVERIFY(m_db->isValid());
    // The company object, and the IDs in it, may go at the end of init(): the rows stay in the
    // database, and these tests recognise them by their text.
    FinderCompany company;
    QVERIFY(company.build(m_db->connection()));
}

void FinderCriteriaTest::cleanup()
{
    // Torn down in the reverse order of init(), so the environment outlasts what was created after
    // it.
    delete m_boxes;
    delete m_db;
    delete m_env;
}

void FinderCriteriaTest::dateItemShowsTodayInBothBoxes()
{
    // Both flags start with the value the test must not end with. If the queued actions did not
    // run, the checks below would fail.
    bool textShown = true;
    bool conditionEnabled = true;
    QString from, to;
    // Capturing by reference works because Find_Invoice does not return until the dialog has
    // closed, so the locals outlive the actions.
    whenOpen([&](frmVUVorevu *f) {
        // An old date is put in first, to show that choosing the date item overwrites it with
        // today.
        child<EditBox>(f, "eqeFrom")->setText(QStringLiteral("01/01/2000"));
        child<QComboBox>(f, "cboDescription")->setCurrentIndex(1); // "Rent Date"
        textShown = child<QLineEdit>(f, "txtSearch")->isVisible();
        conditionEnabled = child<QComboBox>(f, "cboCondition")->isEnabled();
        from = child<EditBox>(f, "eqeFrom")->text();
        to = child<EditBox>(f, "eqeTo")->text();
        cancel(f);
    });
    VUVorevu finder;
    finder.Find_Invoice(nullptr, m_db->connection(), false, eFindRent, 0);
    QVERIFY(!textShown);
    QVERIFY(!conditionEnabled);
    QCOMPARE(from, today());
    QCOMPARE(to, today());
    // The chosen Find By item is remembered by its index, here 1.
    QCOMPARE(UserSettings::value(QStringLiteral("Finder"), QStringLiteral("RentDesc")), QStringLiteral("1"));
}

void FinderCriteriaTest::calendarKeepsTheRangeInOrder()
{
    const QDate early(2026, 3, 1);
    QString from;
    QStringList found;
    whenOpen([&](frmVUVorevu *f) {
        child<QComboBox>(f, "cboDescription")->setCurrentIndex(1);
        // A To date before the From date pulls the From date along.
        child<QPushButton>(f, "qvbTo")->click();
        auto *calendar = child<QCalendarWidget>(f, "mvwMSF");
        QVERIFY(calendar->isVisible());
        // Emitting the signal directly stands for a click on that day and needs no position inside
        // the calendar.
        calendar->clicked(early);
        QVERIFY(!calendar->isVisible());
        from = child<EditBox>(f, "eqeFrom")->text();
        f->qvbFind_Click();
        found = column(f, 1);
        cancel(f);
    });
    VUVorevu finder;
    finder.Find_Invoice(nullptr, m_db->connection(), false, eFindRent, 0);
    QCOMPARE(from, Display_Date(QVariant(early), 0));
    // The rent of 1 March, once for each tenancy of its tenant.
    QCOMPARE(found, (QStringList{"R-1", "R-1"}));
}

// F5 opens the calendar; the letter "t" is ordinary input in a date box.
void FinderCriteriaTest::f5OpensTheCalendarAndTIsTyped()
{
    bool shownByT = true;
    bool shownByF5 = false;
    whenOpen([&](frmVUVorevu *f) {
        child<QComboBox>(f, "cboDescription")->setCurrentIndex(1);
        auto *box = child<EditBox>(f, "eqeFrom");
        auto *calendar = child<QCalendarWidget>(f, "mvwMSF");
        box->setFocus();
        // The letter has to come before F5: once F5 has opened the calendar, its being visible
        // would say nothing about the letter.
        QTest::keyClick(box, Qt::Key_T);
        shownByT = calendar->isVisible();
        QTest::keyClick(box, Qt::Key_F5);
        shownByF5 = calendar->isVisible();
        cancel(f);
    });
    VUVorevu finder;
    finder.Find_Receipt(nullptr, m_db->connection(), false, eFindPayment, 0);
    QVERIFY(!shownByT);
    QVERIFY(shownByF5);
}

// A From box that cannot be read and an empty To box both count as today. The test also fixes what
// a search without results does to the open dialog.
void FinderCriteriaTest::unreadableDateSearchesToday()
{
    QStringList found;
    bool selectable = true;
    whenOpen([&](frmVUVorevu *f) {
        child<QComboBox>(f, "cboDescription")->setCurrentIndex(2); // "Due Date"
        child<EditBox>(f, "eqeFrom")->setText(QStringLiteral("not a date"));
        child<EditBox>(f, "eqeTo")->setText(QString());
        f->qvbFind_Click();
        found = column(f, 1);
        selectable = child<QPushButton>(f, "qvbSelect")->isEnabled();
        cancel(f);
    });
    VUVorevu finder;
    finder.Find_Invoice(nullptr, m_db->connection(), false, eFindCharge, 0);
    // Nothing is due today: the box, and the dialog stays with the earlier rows unchosen.
    QCOMPARE(m_boxes->titles(), QStringList{"No Charges Found"});
    // These are the rows from opening the dialog, CH-1 once for each of the tenant's two
    // tenancies; the failed search has not cleared them.
    QCOMPARE(found, (QStringList{"CH-1", "CH-1"}));
    QVERIFY(!selectable);
    QCOMPARE(finder.ResultID(), -1);
}

void FinderCriteriaTest::autoSearchRunsOnEveryKeystroke()
{
    // The setting has to be stored before the dialog opens, since it decides whether the automatic
    // search box starts out ticked.
    UserSettings::setValue(QStringLiteral("AutoFind"), QStringLiteral("VUVorevu"), QStringLiteral("1"));
    QStringList afterP, afterPerk;
    whenOpen([&](frmVUVorevu *f) {
        QVERIFY(child<QCheckBox>(f, "chkAuto")->isChecked());
        auto *search = child<QLineEdit>(f, "txtSearch");
        QTest::keyClicks(search, QStringLiteral("P"));
        afterP = column(f, 1);
        // Three keystrokes, so searches for "Pe" and "Per" run on the way to "Perk". None of them
        // may raise a message box, as the count at the end confirms.
        QTest::keyClicks(search, QStringLiteral("erk"));
        afterPerk = column(f, 1);
        cancel(f);
    });
    VUVorevu finder;
    finder.Find_Contact(nullptr, m_db->connection(), false);
    QCOMPARE(afterP, (QStringList{"Per%cent", "Perkins"}));
    QCOMPARE(afterPerk, QStringList{"Perkins"});
    QCOMPARE(m_boxes->count(), 0);
}

void FinderCriteriaTest::statusItemFiltersOnTheCode()
{
    // Item 3 is stored as the last choice, so the dialog opens with the status list already
    // showing.
    UserSettings::setValue(QStringLiteral("Finder"), QStringLiteral("TentDesc"), QStringLiteral("3"));
    UserSettings::setValue(QStringLiteral("AutoFind"), QStringLiteral("VUVorevu"), QStringLiteral("1"));
    bool statusShown = false;
    QStringList statuses;
    whenOpen([&](frmVUVorevu *f) {
        auto *status = child<QComboBox>(f, "cboStatus");
        statusShown = status->isVisible();
        // The entry is looked up by its stored code, not by its position in the list.
        const int future = status->findData(3);
        status->setCurrentIndex(future);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so the
        // test emits it itself. With automatic search on, this alone runs the search.
        status->activated(future);
        statuses = column(f, 5);
        cancel(f);
    });
    VUVorevu finder;
    finder.Find_Tenant(nullptr, m_db->connection(), false, eFindTenant, true);
    QVERIFY(statusShown);
    // Just one tenancy in the fixture has status 3, Smith's second one. The setting checked next
    // keeps the code, not the text.
    QCOMPARE(statuses, QStringList{"Future"});
    QCOMPARE(UserSettings::value(QStringLiteral("Finder"), QStringLiteral("TentStat")), QStringLiteral("3"));
}

void FinderCriteriaTest::tinyWindowKeepsAPageOfOneRow()
{
    int tinyRows = 0;
    int rowsShown = 0;
    int rowsAgain = 0;
    QSize smallest;
    whenOpen([&](frmVUVorevu *f) {
        // The window goes no smaller than its layout allows; its grid still shows a page.
        f->resize(40, 40);
        smallest = f->size();
        tinyRows = f->pageRows();
        rowsShown = child<QTableWidget>(f, "flgFinder")->rowCount();
        f->resize(900, 600);
        rowsAgain = child<QTableWidget>(f, "flgFinder")->rowCount();
        // Rows count from 0, so this picks the last record. It ends the dialog with a selection,
        // which the check for a positive ResultID needs.
        choose(f, rowsAgain - 1);
    });
    VUVorevu finder;
    finder.Find_Contact(nullptr, m_db->connection(), false);
    QVERIFY(smallest.width() > 40 && smallest.height() > 40);
    QVERIFY(tinyRows >= 1);
    // The fixture has six contacts, which caps the count: a step of 1 shows two rows, a step of 5
    // or more shows all six.
    QCOMPARE(rowsShown, qMin(tinyRows + 1, 6)); // a page shows one record more than a scroll step
    QCOMPARE(rowsAgain, 6);
    QVERIFY(finder.ResultID() > 0);
}

TENMORA_TEST(FinderCriteriaTest)
#include "tst_FinderCriteria.moc"
