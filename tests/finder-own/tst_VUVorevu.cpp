/*
 * Drives the finder dialog through VUVorevu, the class its callers use, and checks what they get
 * back. A test first hands whenOpen a function that works on the open dialog, then calls one of
 * the Find_ methods, which returns once the dialog has closed, and last reads the results. That
 * order matters, since after the call there is no dialog left to act on. The function must also
 * choose or cancel, except where the dialog closes by itself. Values it notes down are captured by
 * reference and compared after the call.
 */
#include "finder/own-data/VUVorevu.h"
#include "finder/own-data/frmVUVorevu.h"
#include "platform/settings/UserSettings.h"
#include "tests/finder-own/FinderDialogDriver.h"
#include "tests/finder-own/FinderFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace finderdriver;

class VUVorevuTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void selectionHandsBackTheRow_data();
    void selectionHandsBackTheRow();
    void cancelGivesMinusOneAndEmpty();
    void chargeTypeChoiceIsTheNameOnly();
    void creditNoteComesBackAsTheSecondID();
    void emptyListClosesTheDialog();
    void rememberedItemAndCondition_data();
    void rememberedItemAndCondition();
    void rememberedDateItemStillListsEverything();
    void pagingMovesThroughEveryRow();
    void emptySearchLeavesNoStaleChoice();
    void tenantStatusListWithoutPast();
    void unknownKindOpensEmpty();
    void enterAndDoubleClickChoose_data();
    void enterAndDoubleClickChoose();
    void finderMaxOpensMaximised();
    void companyOptionChoosesUnitTypeCodeOrName_data();
    void companyOptionChoosesUnitTypeCodeOrName();
    void searchBoxFollowsTheFindByItem();

private:
    // Owned by the test object: made in init() and deleted in cleanup(), so they are valid only
    // between the two.
    TestEnvironment *m_env = nullptr;
    TestDatabase *m_db = nullptr;
    // Collects the message boxes shown during a test, which lets a test assert that there were
    // none or check their titles and text.
    ScriptedDialogs *m_boxes = nullptr;
    FinderCompany m_company;
};

// Qt Test calls this before every test function and again before every data row, so each starts
// with a new database and its own company.
void VUVorevuTest::init()
{
    m_env = new TestEnvironment;
    m_db = new TestDatabase;
    m_boxes = new ScriptedDialogs;
    QVERIFY(m_db->isValid());
    // Clears the IDs left from the row before, which belonged to a database that is gone.
    m_company = FinderCompany();
    QVERIFY(m_company.build(m_db->connection()));
}

// Deletes in the reverse order of creation, so that the environment outlives the database and the
// message-box script.
void VUVorevuTest::cleanup()
{
    delete m_boxes;
    delete m_db;
    delete m_env;
}

// Rows are counted from 0, so row 1 of the properties is the second one, Birch Row. An applicant
// hands back its ID and leaves the text empty.
void VUVorevuTest::selectionHandsBackTheRow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("result1");
    QTest::newRow("property") << 3 << 1 << "Birch Row";
    QTest::newRow("unit screen's property") << 2 << 0 << "Maple Court";
    QTest::newRow("tenant") << 1 << 0 << "T001";
    QTest::newRow("applicant: only the ID") << 0 << 1 << "";
}

void VUVorevuTest::selectionHandsBackTheRow()
{
    QFETCH(int, kind);
    QFETCH(int, row);
    QFETCH(QString, result1);
    int shownID = 0;
    // Column 0 of the grid holds the record's ID as text. It is read before choosing, while the
    // grid still exists, and serves as the expected result.
    whenOpen([&](frmVUVorevu *f) {
        shownID = child<QTableWidget>(f, "flgFinder")->item(row, 0)->text().toInt();
        choose(f, row);
    });
    VUVorevu finder;
    // Applicants and tenants have lookups of their own; kinds 2 and 3 are both property lists and
    // differ only in the kind passed on.
    if (kind == 0)
        finder.Find_Applicant(nullptr, m_db->connection(), false);
    else if (kind == 1)
        finder.Find_Tenant(nullptr, m_db->connection(), true, eFindTenant);
    else
        finder.Find_Property(nullptr, m_db->connection(), false, static_cast<MSFindWhat>(kind));
    // Proves that the dialog opened and showed a real record. Without it, a shownID left at 0
    // could equal a result that was never filled.
    QVERIFY(shownID > 0);
    QCOMPARE(finder.ResultID(), shownID);
    QCOMPARE(finder.Result1(), result1);
    // A tenant choice also tells which tenancy unit the row stood for, needed because one tenancy
    // can have several rows. The other kinds leave the second ID at 0.
    QCOMPARE(finder.ResultID2(), kind == 1 ? m_company.smithTenancyUnit : 0);
    QCOMPARE(finder.Result2(), QString());
    QCOMPARE(finder.ResultAmt(), 0.0f);
}

void VUVorevuTest::cancelGivesMinusOneAndEmpty()
{
    whenOpen(cancel);
    VUVorevu finder;
    // An old result must not survive a cancelled lookup, so one is planted before the call and
    // expected to be empty afterwards.
    finder.setResult1(QStringLiteral("stale"));
    finder.Find_Tenant(nullptr, m_db->connection(), false, eFindTenantPayment);
    // After a cancel the first ID is -1 while the second is 0. Callers tell the two outcomes apart
    // by the first.
    QCOMPARE(finder.ResultID(), -1);
    QCOMPARE(finder.ResultID2(), 0);
    QCOMPARE(finder.Result1(), QString());
    QCOMPARE(finder.ResultDbl(), 0.0);
    QCOMPARE(m_boxes->count(), 0);
}

void VUVorevuTest::chargeTypeChoiceIsTheNameOnly()
{
    whenOpen([](frmVUVorevu *f) { choose(f, 0); });
    VUVorevu finder;
    finder.Find_ChargeType(nullptr, m_db->connection(), true);
    QCOMPARE(finder.Result1(), QStringLiteral("Parking"));
    // The ID stays 0 even though a row was chosen, which still differs from the -1 of a cancel.
    // Callers of this lookup have to use the name.
    QCOMPARE(finder.ResultID(), 0);
}

// Row 1 is the credit note, after the prepayment in row 0. The search box is disabled because this
// kind offers nothing to search by.
void VUVorevuTest::creditNoteComesBackAsTheSecondID()
{
    whenOpen([](frmVUVorevu *f) {
        QVERIFY(!child<QLineEdit>(f, "txtSearch")->isEnabled());
        choose(f, 1);
    });
    VUVorevu finder;
    finder.Find_ApplyDocuments(nullptr, m_db->connection(), false, m_company.smithTenant);
    // The first ID is -1 here just as after a cancel, so for this lookup a caller must look at the
    // second ID to learn that a credit note was chosen.
    QCOMPARE(finder.ResultID(), -1);
    QCOMPARE(finder.ResultID2(), m_company.creditNoteId);
    QCOMPARE(finder.Result1(), QStringLiteral("CN-1"));
    QCOMPARE(finder.ResultDbl(), 50.0);
}

void VUVorevuTest::emptyListClosesTheDialog()
{
    // Nobody has documents to apply: the box is shown and the dialog closes by itself.
    VUVorevu finder;
    // No whenOpen is set up, so nothing would press a button: the call can return only because the
    // dialog closes on its own.
    finder.Find_ApplyDocuments(nullptr, m_db->connection(), false, m_company.obrienTenant);
    QCOMPARE(finder.ResultID(), -1);
    QCOMPARE(finder.ResultID2(), 0);
    QCOMPARE(m_boxes->titles(), QStringList{QStringLiteral("No Documents Found")});
    QCOMPARE(m_boxes->last().text,
             QStringLiteral("There are currently no Documents in the database\r\nthat match the search criteria you have given.\r\n"
                            "Check your criteria and try again. Remember to\r\nuse the correct case for all letters."));
}

// Stored choices are text and may hold anything. One that is not a number or lies past the end of
// the list falls back to entry 0; a null storedDesc means that nothing is stored at all.
void VUVorevuTest::rememberedItemAndCondition_data()
{
    QTest::addColumn<QString>("storedDesc");
    QTest::addColumn<QString>("storedCond");
    QTest::addColumn<int>("openItem");
    QTest::addColumn<int>("openCondition");
    QTest::newRow("nothing stored") << QString() << QString() << 0 << 0;
    QTest::newRow("stored choice") << "2" << "1" << 2 << 1;
    QTest::newRow("index past the list") << "42" << "7" << 0 << 0;
    QTest::newRow("not a number") << "abc" << "" << 0 << 0;
}

void VUVorevuTest::rememberedItemAndCondition()
{
    QFETCH(QString, storedDesc);
    QFETCH(QString, storedCond);
    QFETCH(int, openItem);
    QFETCH(int, openCondition);
    // Tests for null rather than empty, because the "abc" row has an empty condition that should
    // be written as it is.
    if (!storedDesc.isNull()) {
        UserSettings::setValue(QStringLiteral("Finder"), QStringLiteral("PropDesc"), storedDesc);
        UserSettings::setValue(QStringLiteral("Finder"), QStringLiteral("PropCond"), storedCond);
    }
    // -2 is a value currentIndex() cannot return, as an empty selection gives -1. A function that
    // never ran is thus told from a combo box without a choice.
    int item = -2;
    int condition = -2;
    whenOpen([&](frmVUVorevu *f) {
        item = child<QComboBox>(f, "cboDescription")->currentIndex();
        condition = child<QComboBox>(f, "cboCondition")->currentIndex();
        // Both boxes are changed after their opening state has been noted, and the dialog is then
        // cancelled. The settings must hold 1 and 1 afterwards, so the choice is remembered
        // without a row being chosen.
        child<QComboBox>(f, "cboDescription")->setCurrentIndex(1);
        child<QComboBox>(f, "cboCondition")->setCurrentIndex(1);
        cancel(f);
    });
    VUVorevu finder;
    finder.Find_Property(nullptr, m_db->connection(), false, eFindProperty);
    QCOMPARE(item, openItem);
    QCOMPARE(condition, openCondition);
    QCOMPARE(UserSettings::value(QStringLiteral("Finder"), QStringLiteral("PropDesc")), QStringLiteral("1"));
    QCOMPARE(UserSettings::value(QStringLiteral("Finder"), QStringLiteral("PropCond")), QStringLiteral("1"));
    QCOMPARE(m_boxes->count(), 0);
}

void VUVorevuTest::rememberedDateItemStillListsEverything()
{
    // Item 4 of the tenant list is the date item. Remembering it must not filter the first
    // listing, which would have no dates from the user to go by.
    UserSettings::setValue(QStringLiteral("Finder"), QStringLiteral("TentDesc"), QStringLiteral("4"));
    int rows = 0;
    whenOpen([&](frmVUVorevu *f) {
        rows = child<QTableWidget>(f, "flgFinder")->rowCount();
        cancel(f);
    });
    VUVorevu finder;
    finder.Find_Tenant(nullptr, m_db->connection(), false, eFindTenant);
    // Both rows are T001, one for each of its units; the past tenancy is left out.
    QCOMPARE(rows, 2);
    QCOMPARE(m_boxes->count(), 0);
}

// Adds 60 contacts to the six of the fixture, 66 in all, so that the list needs a scroll bar. How
// many rows fit depends on the dialog's size, so the expected positions are worked out from
// pageRows().
void VUVorevuTest::pagingMovesThroughEveryRow()
{
    data::Transaction t(m_db->connection());
    for (int i = 1; i <= 60; ++i)
        dbtest::insertRow(m_db->connection(), QStringLiteral("Contact"),
                          {{QStringLiteral("LastName"), QStringLiteral("Zed%1").arg(i, 2, 10, QLatin1Char('0'))}});
    QVERIFY(t.commit());
    QStringList firstCells;
    int pageRows = 0;
    whenOpen([&](frmVUVorevu *f) {
        auto *grid = child<QTableWidget>(f, "flgFinder");
        auto *bar = child<QScrollBar>(f, "vsbFinder");
        pageRows = f->pageRows();
        QCOMPARE(f->recordCount(), 66);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->pageStep(), pageRows);
        // The bar counts from 0 and startPos() from 1. The steps go from the top to the second
        // page, to the end and back to the top, so pages are read in both directions.
        for (int value : {0, pageRows, bar->maximum(), 0}) {
            bar->setValue(value);
            QCOMPARE(f->startPos(), value + 1);
            firstCells << grid->item(0, 1)->text();
        }
        // The last page ends with the last record.
        bar->setValue(bar->maximum());
        QCOMPARE(grid->item(grid->rowCount() - 1, 1)->text(), QStringLiteral("Zed60"));
        choose(f, grid->rowCount() - 1);
    });
    VUVorevu finder;
    finder.Find_Contact(nullptr, m_db->connection(), false);
    QVERIFY(pageRows >= 1);
    // Six fixture contacts come before the Zed rows.
    QCOMPARE(firstCells.first(), QStringLiteral("O'Brien"));
    QCOMPARE(firstCells.last(), QStringLiteral("O'Brien"));
    // The second page starts at record pageRows + 1, and six fixture contacts come first, so its
    // Zed number is pageRows + 1 - 6. With 20 rows to a page, record 21 is Zed15. Pages of fewer
    // than 6 rows still start on a fixture contact, so no Zed name is expected for them.
    QCOMPARE(firstCells.at(1), pageRows < 6 ? firstCells.at(1) : QStringLiteral("Zed%1").arg(pageRows - 5, 2, 10, QLatin1Char('0')));
    QVERIFY(finder.ResultID() > 0);
}

void VUVorevuTest::emptySearchLeavesNoStaleChoice()
{
    // Starts as true, the opposite of what is expected, so the test fails if the function never
    // runs.
    bool selectAfter = true;
    int rowsAfter = 0;
    whenOpen([&](frmVUVorevu *f) {
        auto *grid = child<QTableWidget>(f, "flgFinder");
        child<QComboBox>(f, "cboDescription")->setCurrentIndex(0);
        child<QLineEdit>(f, "txtSearch")->setText(QStringLiteral("NO-SUCH"));
        f->qvbFind_Click();
        rowsAfter = grid->rowCount();
        grid->setFocus();
        selectAfter = child<QPushButton>(f, "qvbSelect")->isEnabled();
        choose(f, 0); // refused: the rows are the previous search's
        // A refused choice leaves the dialog open, and it has to be closed for Find_Receipt to
        // return.
        if (f->isVisible())
            cancel(f);
    });
    VUVorevu finder;
    finder.Find_Receipt(nullptr, m_db->connection(), false, eFindPayment, 0);
    QCOMPARE(m_boxes->titles(), QStringList{QStringLiteral("No Payments Found")});
    // The fruitless search keeps the four rows of the opening list, two payments with two rows
    // each. They are only for looking at: Select is off and nothing can be chosen.
    QCOMPARE(rowsAfter, 4);
    QVERIFY(!selectAfter);
    QCOMPARE(finder.ResultID(), -1);
}

void VUVorevuTest::tenantStatusListWithoutPast()
{
    // Stores status code 1, past, which the list does not offer when past tenancies are left out.
    UserSettings::setValue(QStringLiteral("Finder"), QStringLiteral("TentStat"), QStringLiteral("1"));
    QStringList items;
    int selected = -2;
    int notice = -1;
    whenOpen([&](frmVUVorevu *f) {
        auto *status = child<QComboBox>(f, "cboStatus");
        for (int i = 0; i < status->count(); ++i)
            items << status->itemText(i);
        selected = status->currentIndex();
        // The code travels as item data. With Past missing, Notice moves up to index 1 but keeps
        // code 2, so an index must not be used as a code.
        notice = status->itemData(1).toInt();
        cancel(f);
    });
    VUVorevu finder;
    finder.Find_Tenant(nullptr, m_db->connection(), false, eFindTenant);
    QCOMPARE(items, (QStringList{"Current", "Notice", "Future", "Cancelled"}));
    // The stored code 1 finds no entry, and so nothing is selected. Taken as an index it would
    // have picked Notice.
    QCOMPARE(selected, -1);
    QCOMPARE(notice, 2);
    // Closing without a status keeps what was stored.
    QCOMPARE(UserSettings::value(QStringLiteral("Finder"), QStringLiteral("TentStat")), QStringLiteral("1"));
}

void VUVorevuTest::unknownKindOpensEmpty()
{
    QString caption;
    whenOpen([&](frmVUVorevu *f) {
        caption = f->windowTitle();
        cancel(f);
    });
    VUVorevu finder;
    // 42 is no finder kind. The dialog must still open, with a general title, and stay open until
    // it is cancelled.
    finder.Find_Property(nullptr, m_db->connection(), false, static_cast<MSFindWhat>(42));
    QCOMPARE(caption, QStringLiteral("Database Finder"));
    QCOMPARE(finder.ResultID(), -1);
}

void VUVorevuTest::enterAndDoubleClickChoose_data()
{
    QTest::addColumn<bool>("enter");
    QTest::newRow("Enter on the grid") << true;
    QTest::newRow("double-click on a row") << false;
}

void VUVorevuTest::enterAndDoubleClickChoose()
{
    QFETCH(bool, enter);
    int shownID = 0;
    // Works on row 1 rather than row 0, so a dialog that simply returned its first row would fail.
    whenOpen([&](frmVUVorevu *f) {
        auto *grid = child<QTableWidget>(f, "flgFinder");
        grid->setFocus();
        grid->setCurrentCell(1, 1);
        shownID = grid->item(1, 0)->text().toInt();
        if (enter) {
            QTest::keyClick(grid, Qt::Key_Return);
        } else {
            // visualItemRect() gives viewport coordinates, so the mouse events go to the viewport
            // and not to the grid. An ordinary click comes first, as it does when a user
            // double-clicks.
            const QPoint at = grid->visualItemRect(grid->item(1, 1)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        }
        // If the key or the double-click did not choose, cancelling keeps the test from hanging,
        // and the -1 it produces fails the comparison below.
        if (f->isVisible())
            cancel(f);
    });
    VUVorevu finder;
    finder.Find_Contact(nullptr, m_db->connection(), false);
    QVERIFY(shownID > 0);
    QCOMPARE(finder.ResultID(), shownID);
}

void VUVorevuTest::finderMaxOpensMaximised()
{
    UserSettings::setValue(QStringLiteral("ConnectInfo"), QStringLiteral("FinderMax"), QStringLiteral("True"));
    bool maximised = false;
    whenOpen([&](frmVUVorevu *f) {
        // The window state is a set of flags, so the maximised bit is tested by itself instead of
        // comparing the whole value.
        maximised = f->windowState() & Qt::WindowMaximized;
        cancel(f);
    });
    VUVorevu finder;
    finder.Find_Contact(nullptr, m_db->connection(), false);
    QVERIFY(maximised);
}

// Option 0 shows the unit type's code and option 1 its name. The two texts differ in the fixture,
// so the cell tells which was used.
void VUVorevuTest::companyOptionChoosesUnitTypeCodeOrName_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("shown");
    QTest::newRow("codes") << 0 << "1BR";
    QTest::newRow("names") << 1 << "1BR name";
}

void VUVorevuTest::companyOptionChoosesUnitTypeCodeOrName()
{
    QFETCH(int, option);
    QFETCH(QString, shown);
    // Every lookup reads the company options again.
    QVERIFY(dbtest::exec(m_db->connection(), QStringLiteral("UPDATE [Defaults] SET [G_Option] = ? WHERE [ID] = 1"), {option}));
    QString cell;
    QString caption;
    whenOpen([&](frmVUVorevu *f) {
        cell = child<QTableWidget>(f, "flgFinder")->item(0, 4)->text();
        caption = f->windowTitle();
        cancel(f);
    });
    VUVorevu finder;
    finder.Find_UnitOffer(nullptr, m_db->connection(), false, m_company.smithApplicant, m_company.mapleId,
                          QStringLiteral("P100 Maple Court"), QStringLiteral("0"), QDate(), 0);
    QCOMPARE(cell, shown);
    // The title is the property text handed in by the caller followed by the finder's own words.
    QCOMPARE(caption, QStringLiteral("P100 Maple Court Offer Unit Finder"));
    QCOMPARE(finder.ResultID(), -1);
}

// Typing stops at the length of the column searched, and a change of Find By item changes it.
void VUVorevuTest::searchBoxFollowsTheFindByItem()
{
    QList<int> typed;
    whenOpen([&](frmVUVorevu *f) {
        auto *items = child<QComboBox>(f, "cboDescription");
        auto *box = child<QLineEdit>(f, "txtSearch");
        // One dialog serves all three items, which shows that the limit is set again at each
        // change and not just on opening.
        for (int item : {0, 1, 2}) {
            items->setCurrentIndex(item);
            // Text left from the item before would use up part of the new limit.
            box->clear();
            // 80 characters are more than any of the three limits, 20, 50 and 60, so the length
            // that remains is the box's own. Sending keys tests typing itself.
            QTest::keyClicks(box, QString(80, QLatin1Char('x')));
            typed << int(box->text().size());
        }
        cancel(f);
    });
    VUVorevu finder;
    finder.Find_Property(nullptr, m_db->connection(), false, eFindProperty);
    // Property number, property name, street.
    QCOMPARE(typed, (QList<int>{20, 50, 60}));
}

TENMORA_TEST(VUVorevuTest)
#include "tst_VUVorevu.moc"
