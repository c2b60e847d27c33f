/*
 * Checks the wait-list criteria of an applicant in two layers. The first tests call the rules
 * directly: how ticked entries become a stored list such as "3,7", how a stored list ticks entries
 * again, and how a floor is read from text. The rest open the applicant screen on its Wait List
 * page, where a tick or a field that loses the focus changes the screen's record, and Go lists the
 * units that fit. Fields are therefore left before the record is read or Go is clicked. In the
 * stored lists "0" stands for all, and it is also what remains when no entry is ticked.
 */
#include "program/applicants/WaitListRules.h"
#include "program/applicants/frmApplicant.h"
#include "program/rules/OfferChecks.h"
#include "common/DisplayHelpers.h"
#include "tests/applicants/ApplicantTestSupport.h"
#include "tests/database/DatabaseTestSupport.h"
#include "tests/offers/OfferTestSupport.h"
#include "tests/properties/PropertyTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace applicants;

namespace {

// Entries keep the order of ids, and ticked is only searched, so {7, 3} and {3, 7} give the same
// list. A ticked ID that is not in ids is dropped.
QVector<ListEntry> entries(const QList<qint32> &ids, const QList<qint32> &ticked)
{
    QVector<ListEntry> list;
    for (qint32 id : ids)
        list.append({id, ticked.contains(id)});
    return list;
}

// The applicant screen on the applicant, its Wait List page shown.
std::unique_ptr<frmApplicant> waitListPage(data::Connection &c, int applicantId)
{
    // Held by pointer because a QWidget can be neither copied nor moved out of the function. The
    // caller owns the screen, which must go before the database its connection belongs to; the
    // tests declare the database first.
    auto screen = std::make_unique<frmApplicant>(appltest::context(c));
    // The applicant tree is filled before an applicant is opened, and the window is on display by
    // then, so that focus and mouse events work on the page.
    screen->Get_TreeviewApplicant(0);
    screen->show();
    (void)QTest::qWaitForWindowActive(screen.get());
    screen->Get_AplicantInfo(applicantId);
    // Tabs count from 0, so this is the fifth. A tab put in before it would change the number.
    screen->tabs()->setCurrentIndex(4);
    return screen;
}

// An applicant on the wait list for every municipality, property and unit type, wanting to
// move in on June 1; 0 when it could not be stored.
int applicantTakingAll(data::Connection &c)
{
    // Stored in two steps: the helper makes the applicant, then the update sets the criteria.
    const int id = appltest::addApplicant(c, QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"));
    const bool set = dbtest::exec(c, QStringLiteral("UPDATE [Applicant] SET [WL_Municipality] = '0', [WL_Property] = '0', "
                                                    "[WL_UnitType] = '0', [WL_Floor] = 0, [WL_MoveIn] = ?, [MarketRent] = 1 "
                                                    "WHERE [ID] = ?;"),
                                  {QDate(2026, 6, 1), id});
    // QVERIFY returns without a value and cannot be used in a function that returns int. The
    // caller checks for an ID above 0 instead.
    return set ? id : 0;
}

// Matches the whole text, so a longer name that contains it is not taken. Null means the entry is
// not listed, and one test below uses just that as its check.
QListWidgetItem *entry(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

}

// The tests of the rules need no database. Those of the page each make their own and open a new
// screen on it.
class TestWaitList : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The dates typed and compared below are written month first, such as 07/01/2026 and 6/1/26.
    // Setting the locale keeps the machine's own from deciding how they read.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void listsFollowTheListOrder()
    {
        // Entries listed 3 then 7, ticked 7 first: stored "3,7".
        QCOMPARE(criteriaList(entries({0, 3, 7}, {7, 3})), QStringLiteral("3,7"));
        // Nothing ticked and All ticked are stored alike, as "0", so an applicant cannot end up
        // with no choice at all.
        QCOMPARE(criteriaList(entries({0, 3, 7}, {})), QStringLiteral("0"));
        QCOMPARE(criteriaList(entries({0, 3, 7}, {0})), QStringLiteral("0"));

        QVector<ListEntry> list = entries({0, 3, 7}, {3, 7});
        // The flag is set before the rule is called, because the rule is told of a click that has
        // already changed the entry. Here All joins 3 and 7 and must clear them both.
        list[0].ticked = true;
        applyListClick(list, 0);
        QCOMPARE(criteriaList(list), QStringLiteral("0"));
        QVERIFY(list[0].ticked && !list[1].ticked && !list[2].ticked);
        // The other direction: ticking 7 while All is on clears All and leaves "7" alone.
        list[2].ticked = true;
        applyListClick(list, 2);
        QVERIFY(!list[0].ticked);
        QCOMPARE(criteriaList(list), QStringLiteral("7"));
    }

    void storedListsTickTheirEntries_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("kept");
        QTest::newRow("all") << "0" << "0";
        QTest::newRow("blank is all") << "" << "0";
        // The list also holds 1 and 2, so a search for an ID inside the text would wrongly find
        // them in "11,12". The IDs have to be compared whole.
        QTest::newRow("only listed IDs") << "11,12" << "11,12";
        // 99 is not among the entries, so it is lost from what is kept, while 2 stays.
        QTest::newRow("an inactive entry drops out") << "2,99" << "2";
        // With both IDs unknown nothing is ticked, which means all, not none.
        QTest::newRow("nothing left is all") << "98,99" << "0";
    }
    void storedListsTickTheirEntries()
    {
        QFETCH(QString, stored);
        QFETCH(QString, kept);
        // The entries start unticked, so what is kept comes from the stored text alone.
        QVector<ListEntry> list = entries({0, 1, 2, 11, 12}, {});
        QCOMPARE(tickStored(list, stored), kept);
    }

    void floor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("floor");     // -1: refused
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("abc") << "abc" << 0;
        // A half goes to the even neighbour, so 2.5 falls to 2 and 3.5 rises to 4. Ordinary
        // rounding would make the first one 3.
        QTest::newRow("2.5 to even") << "2.5" << 2;
        QTest::newRow("3.5 to even") << "3.5" << 4;
        // The number at the front counts and the letters after it are ignored. Text with no number
        // at the front, like abc, reads as 0.
        QTest::newRow("leading blanks") << "  7th" << 7;
        QTest::newRow("300 is no floor") << "300" << -1;
        QTest::newRow("negative") << "-2" << -1;
    }
    void floor()
    {
        QFETCH(QString, text);
        QFETCH(int, floor);
        // An empty optional is a refusal. It can be turned into -1 without confusion because
        // negative floors are refused themselves.
        const std::optional<qint32> parsed = parseFloor(text);
        QCOMPARE(parsed.value_or(-1), floor);
    }

    // The page shows the stored criteria, narrows the properties to the ticked municipalities,
    // refuses a bad floor and date, and Go lists the units for the criteria as shown.
    void pageEditsTheCriteria_data() { TestDatabase::addBackendData(); }
    void pageEditsTheCriteria()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const offertest::Site east = offertest::site(c, QStringLiteral("P1"));
        const offertest::Site west = offertest::site(c, QStringLiteral("P2"));
        offertest::addUnit(c, east, QStringLiteral("101"));
        offertest::addUnit(c, west, QStringLiteral("201"), 0, QDate(), 2);
        const int id = appltest::addApplicant(c, QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"));
        // The applicant starts with the second site's municipality alone, so that the ticks shown
        // at first can be told from the default of All.
        dbtest::exec(c, QStringLiteral("UPDATE [Applicant] SET [WL_Municipality] = ?, [WL_Property] = '0', [WL_UnitType] = '0', "
                                       "[WL_Floor] = 0, [WL_MoveIn] = ?, [MarketRent] = 1 WHERE [ID] = ?;"),
                     {QString::number(west.municipality), QDate(2026, 6, 1), id});
        ScriptedDialogs dialogs;
        const std::unique_ptr<frmApplicant> page = waitListPage(c, id);
        frmApplicant &screen = *page;
        auto *municipalities = appltest::child<QListWidget>(screen, QStringLiteral("lstWLMunicipality"));
        auto *properties = appltest::child<QListWidget>(screen, QStringLiteral("lstWLProperty"));
        // The stored ID ticks its own entry and leaves All off.
        QCOMPARE(entry(municipalities, QStringLiteral("MP2"))->checkState(), Qt::Checked);
        QCOMPARE(entry(municipalities, QStringLiteral("All"))->checkState(), Qt::Unchecked);

        // Ticking the other municipality narrows nothing away: both properties are listed.
        entry(municipalities, QStringLiteral("MP1"))->setCheckState(Qt::Checked);
        // The smaller ID is expected first, whichever site was stored first and although MP1 was
        // ticked after MP2.
        QCOMPARE(screen.record().WL_Municipality,
                 QStringLiteral("%1,%2").arg(qMin(east.municipality, west.municipality)).arg(qMax(east.municipality, west.municipality)));
        // Three entries are All and the two properties. Once MP2 is unticked below, two are left:
        // All and Maple Court P1.
        QCOMPARE(properties->count(), 3);
        entry(municipalities, QStringLiteral("MP2"))->setCheckState(Qt::Unchecked);
        QCOMPARE(properties->count(), 2);
        QVERIFY(entry(properties, QStringLiteral("Maple Court P1")));
        entry(properties, QStringLiteral("Maple Court P1"))->setCheckState(Qt::Checked);
        QCOMPARE(screen.record().WL_Property, QString::number(east.propertyId));
        // Ticking All clears MP1 by itself, and the record goes back to "0".
        entry(municipalities, QStringLiteral("All"))->setCheckState(Qt::Checked);
        QCOMPARE(screen.record().WL_Municipality, QStringLiteral("0"));
        QCOMPARE(entry(municipalities, QStringLiteral("MP1"))->checkState(), Qt::Unchecked);

        auto *floor = appltest::child<QLineEdit>(screen, QStringLiteral("txtWLFloor"));
        auto *moveIn = appltest::child<QLineEdit>(screen, QStringLiteral("eqeWLMoveIn"));
        // The text is judged when the field loses the focus, so each try moves the focus away and
        // lets the events run before it looks.
        proptest::type(floor, QStringLiteral("300"));
        moveIn->setFocus();
        QApplication::processEvents();
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Invalid Input")});
        // A refused floor does not reach the record, which keeps 0.
        QCOMPARE(screen.record().WL_Floor, 0);
        proptest::type(floor, QStringLiteral("2.5"));
        moveIn->setFocus();
        QApplication::processEvents();
        QCOMPARE(screen.record().WL_Floor, 2);
        // The titles are compared as a whole list, so the floor's message has to go before the
        // date is tried.
        dialogs.clear();
        // February has no 31st. The date is refused and June 1 stays in the record.
        proptest::type(moveIn, QStringLiteral("02/31/2005"));
        floor->setFocus();
        QApplication::processEvents();
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("Invalid Date")});
        QCOMPARE(screen.record().WL_MoveIn, QDate(2026, 6, 1));
        proptest::type(moveIn, QStringLiteral("07/01/2026"));
        floor->setFocus();
        QApplication::processEvents();
        QCOMPARE(screen.record().WL_MoveIn, QDate(2026, 7, 1));

        // Floor 2 is no floor of Maple Court P1's unit: nothing fits, then the floor is cleared.
        dialogs.clear();
        // click() does not take the focus, so it is given to Go first, as a user's click would.
        // The field being edited is left before the search runs.
        appltest::child<QWidget>(screen, QStringLiteral("qvbGo"))->setFocus();
        static_cast<QAbstractButton *>(appltest::child<QWidget>(screen, QStringLiteral("qvbGo")))->click();
        QCOMPARE(dialogs.titles(), QStringList{QStringLiteral("No Units Available")});
        // An empty floor reads as 0, which puts no limit on the floor.
        proptest::type(floor, QString());
        moveIn->setFocus();
        QApplication::processEvents();
        dialogs.clear();
        static_cast<QAbstractButton *>(appltest::child<QWidget>(screen, QStringLiteral("qvbGo")))->click();
        auto *grid = appltest::child<QTableWidget>(screen, QStringLiteral("flgWaitList"));
        QCOMPARE(dialogs.count(), 0);
        // All municipalities are taken again, yet the other property's 201 is not listed: just the
        // unit of the property ticked earlier.
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("101"));
        QCOMPARE(grid->item(0, 4)->text(), QStringLiteral("Vacant"));
    }

    // A property saved without a municipality (none chosen, or the option row gone) still
    // offers its units when the applicant takes every municipality; a chosen municipality
    // keeps them out, as it keeps out every other municipality's.
    void unitsOfAPropertyWithoutAMunicipalityAreListed_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QVariant>("municipality");
        // Two rows for each backend, since a property without a municipality may hold NULL or 0
        // and both must act alike.
        for (const QString &backend : TestDatabase::backends()) {
            // A QVariant made from a type alone is null but still knows it is an int, so it is
            // bound as NULL. The 0 in the next row is a real value.
            QTest::addRow("%s, none stored", qPrintable(backend)) << backend << QVariant(QMetaType(QMetaType::Int));
            QTest::addRow("%s, 0 stored", qPrintable(backend)) << backend << QVariant(0);
        }
    }
    void unitsOfAPropertyWithoutAMunicipalityAreListed()
    {
        QFETCH(QString, backend);
        QFETCH(QVariant, municipality);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const offertest::Site east = offertest::site(c, QStringLiteral("P1"));
        const offertest::Site added = offertest::site(c, QStringLiteral("P2"));
        // Blanked after the site is stored, as the helper gives its property a municipality. P1
        // keeps its own for comparison.
        QVERIFY(dbtest::exec(c, QStringLiteral("UPDATE [Property] SET [Municipality_ID] = ? WHERE [ID] = ?;"),
                             {municipality, added.propertyId}));
        offertest::addUnit(c, east, QStringLiteral("101"));
        offertest::addUnit(c, added, QStringLiteral("201"));
        const int id = applicantTakingAll(c);
        QVERIFY(id > 0);
        ScriptedDialogs dialogs;
        const std::unique_ptr<frmApplicant> page = waitListPage(c, id);
        frmApplicant &screen = *page;
        auto *go = appltest::child<QAbstractButton>(screen, QStringLiteral("qvbGo"));
        auto *grid = appltest::child<QTableWidget>(screen, QStringLiteral("flgWaitList"));
        // Every criterion is at its widest here, so both units must appear.
        QTest::mouseClick(go, Qt::LeftButton);
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(grid->rowCount(), 2);
        // The blank municipality sorts first and says where it is set.
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("201"));
        QCOMPARE(grid->item(0, 1)->text(), QString());
        QVERIFY(grid->item(0, 1)->toolTip().contains(QStringLiteral("Property screen")));
        QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("101"));
        // The rule that checks a single property is asked with the same criteria as the page and
        // must agree with the list. Otherwise a unit could be listed and its property then turned
        // down.
        QVERIFY(Valid_OfferProperty(c, QStringLiteral("P2"), QDate(2026, 6, 1), QStringLiteral("0"), QStringLiteral("0"),
                                    QStringLiteral("0"), 0));

        auto *municipalities = appltest::child<QListWidget>(screen, QStringLiteral("lstWLMunicipality"));
        // Ticking MP1 takes the tick off All, so the property without a municipality no longer
        // fits.
        entry(municipalities, QStringLiteral("MP1"))->setCheckState(Qt::Checked);
        QTest::mouseClick(go, Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("101"));
    }

    // A property made inactive on the Property screen takes its units off the wait list; the
    // units of another property stay.
    void anInactivePropertysUnitsLeaveTheWaitList_data() { TestDatabase::addBackendData(); }
    void anInactivePropertysUnitsLeaveTheWaitList()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const offertest::Site east = offertest::site(c, QStringLiteral("P1"));
        const offertest::Site west = offertest::site(c, QStringLiteral("P2"));
        offertest::addUnit(c, east, QStringLiteral("101"));
        // Not vacant like the others, but its date of May 1 comes before the wanted June 1, so it
        // is listed as well. That makes two units to lose with the property.
        offertest::addUnit(c, east, QStringLiteral("102"), 2, QDate(2026, 5, 1));
        offertest::addUnit(c, west, QStringLiteral("201"));
        const int id = applicantTakingAll(c);
        QVERIFY(id > 0);
        ScriptedDialogs dialogs;
        const std::unique_ptr<frmApplicant> page = waitListPage(c, id);
        frmApplicant &screen = *page;
        auto *go = appltest::child<QAbstractButton>(screen, QStringLiteral("qvbGo"));
        auto *grid = appltest::child<QTableWidget>(screen, QStringLiteral("flgWaitList"));
        QTest::mouseClick(go, Qt::LeftButton);
        // All three are listed while both properties are active. Without this the single row at
        // the end would prove little.
        QCOMPARE(grid->rowCount(), 3);

        // Changed in the database while the page is open, so the grid still shows the old rows
        // until Go reads them again.
        QVERIFY(offertest::makeInactive(c, east.propertyId));
        // The page becomes the active window again before the click, as when the user comes back
        // from another screen.
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        dialogs.clear();
        QTest::mouseClick(go, Qt::LeftButton);
        QCOMPARE(dialogs.count(), 0);
        // Both units of the first property are gone and the second's remains. No message is due,
        // because the list is not empty.
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("Maple Court P2"));
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("201"));
    }

    // The wanted move-in shows and is typed in the company's date format, as every other date.
    void theMoveInFollowsTheCompanysDateFormat()
    {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        data::Connection &c = db.connection();
        const int id = appltest::addApplicant(c, QStringLiteral("A0001"), QStringLiteral("Smith"), QStringLiteral("Ann"));
        dbtest::exec(c, QStringLiteral("UPDATE [Applicant] SET [WL_MoveIn] = ? WHERE [ID] = ?;"), {QDate(2026, 6, 1), id});
        ScriptedDialogs dialogs;
        // The screen is built here and not by waitListPage, which takes the plain context. The
        // steps after it follow the same order as in that helper.
        ApplicantContext systemDates = appltest::context(c);
        systemDates.dateFormat = 11;
        frmApplicant screen(systemDates);
        screen.Get_TreeviewApplicant(0);
        screen.show();
        (void)QTest::qWaitForWindowActive(&screen);
        screen.Get_AplicantInfo(id);
        screen.tabs()->setCurrentIndex(4);
        auto *moveIn = appltest::child<QLineEdit>(screen, QStringLiteral("eqeWLMoveIn"));
        // Compared with the shared display function first, and then with the text written out. A
        // change in that function would pass the first check and fail the second.
        QCOMPARE(moveIn->text(), Display_Date(QVariant(QDate(2026, 6, 1)), 11));
        QCOMPARE(moveIn->text(), QStringLiteral("6/1/26"));
        // The year is typed in full although it is shown with two digits, and the entry is still
        // taken as July 1, 2026.
        proptest::type(moveIn, QStringLiteral("7/1/2026"));
        // Moving to the floor field is what makes the screen read the date.
        appltest::child<QLineEdit>(screen, QStringLiteral("txtWLFloor"))->setFocus();
        QApplication::processEvents();
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(screen.record().WL_MoveIn, QDate(2026, 7, 1));
    }
};

TENMORA_TEST(TestWaitList)
#include "tst_WaitList.moc"
