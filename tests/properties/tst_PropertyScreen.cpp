/*
 * Tests frmProperty on its own, without the main window, by driving its widgets or calling its
 * handlers directly, and reads the results from the edit record, the widgets, the scripted dialogs
 * and the database. Boxes are checked when they are left, so a test types into a second box before
 * it looks at what became of the first. Asset and optional-field rows follow another path: they
 * are written when their grid row is left, without a Save of the property. Answers to dialogs are
 * queued before the step that opens them. Each test opens its own database, so row counts start
 * from nothing.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/properties/PropertyTestSupport.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/properties/frmProperty.h"
#include "program/properties/PropertyRules.h"
#include "program/rules/modAccpac.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormKit.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace dbtest;
using namespace properties;
using proptest::child;

namespace {

struct Options
{
    int city = 0;
    int province = 0;
};

Options options(data::Connection &conn)
{
    // The values must follow the order of the fields in Options. Both are plain integers, so the
    // compiler would accept them the wrong way round.
    return {optionRow(conn, QStringLiteral("City"), QStringLiteral("WAT"), QStringLiteral("Waterloo")),
            optionRow(conn, QStringLiteral("Province"), QStringLiteral("ON"), QStringLiteral("Ontario"))};
}

// Fills what a new property needs, as a user types it.
void fillNewProperty(frmProperty &screen, const Options &o, const QString &code, const QString &name)
{
    proptest::type(child(screen, QStringLiteral("txtCode")), code);
    proptest::type(child(screen, QStringLiteral("txtName")), name);
    // optUnits1 is the single-unit choice, with which the first save also creates the unit.
    child<QRadioButton>(screen, QStringLiteral("optUnits1"))->click();
    // An apostrophe is allowed in an address, though a property name with one is refused. It would
    // end a text literal if the value were pasted into an SQL statement.
    proptest::type(child(screen, QStringLiteral("txtAddress1")), QStringLiteral("12 King's Road"));
    proptest::choose(child(screen, QStringLiteral("cboCity")), o.city);
    proptest::choose(child(screen, QStringLiteral("cboProvince")), o.province);
}

// Types into a cell's floating editor as a user does; false when the cell takes no input.
bool typeInCell(FlexGrid *grid, int row, int column, const QString &text)
{
    // isHidden tells whether the editor itself was hidden, whatever the state of its parents.
    // Moving here may also leave another row, and that writes the row if it was changed.
    if (!grid->moveTo(row, column) || grid->editBox()->isHidden())
        return false;
    // With the old text selected the first key replaces it. Typing an empty text would send no key
    // at all, so Delete is pressed instead.
    grid->editBox()->selectAll();
    if (text.isEmpty())
        QTest::keyClick(grid->editBox(), Qt::Key_Delete);
    else
        QTest::keyClicks(grid->editBox(), text);
    // The new text may still be standing in the editor at this point. It reaches the database once
    // the row is left, so a caller has to move away before looking there.
    return true;
}

void clickCell(FlexGrid *grid, int row, int column)
{
    // visualRect is given in viewport coordinates, which is why the viewport gets the click and
    // not the grid.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, column)).center());
}

// The stored property shown with the tab of that grid in front.
FlexGrid *gridOnTab(frmProperty &screen, qint32 id, int tab, const QString &grid)
{
    // The property is loaded before its tab is shown, so the grid already holds that property's
    // rows. The tab must be in front for the grid to receive keys and clicks.
    screen.Get_PropertyInfo(id);
    screen.tabs()->setCurrentIndex(tab);
    return child<FlexGrid>(screen, grid);
}

// QIcon has no comparison of its own, so icons are compared as pixels, at one fixed size on both
// sides.
QImage picture(const QIcon &icon) { return icon.pixmap(16, 16).toImage(); }

}

class TestPropertyScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void withoutPropertiesOnlyNewIsOffered()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        ScreenContext context = proptest::context(db.connection());
        QString status;
        // The callback holds a reference to status. status is declared before the screen and so is
        // destroyed after it, which keeps the reference valid for as long as the screen can call
        // it.
        context.statusText = [&status](const QString &text) { status = text; };
        frmProperty screen(context);
        screen.show();
        // No main window is there to activate the screen, so its handler is called by hand.
        screen.Form_Activate();
        QVERIFY(!screen.tree()->isEnabled());
        QVERIFY(!child(screen, QStringLiteral("txtJumpTo"))->isEnabled());
        QCOMPARE(status, texts::noProperties());
    }

    // The rows come from TestDatabase, and the test below runs in full for each of them.
    void aNewSingleUnitPropertyIsSavedWithItsUnit_data() { TestDatabase::addBackendData(); }
    void aNewSingleUnitPropertyIsSavedWithItsUnit()
    {
        // The macro also declares conn, the connection used from here on.
        DBTEST_OPEN(db);
        const Options o = options(conn);
        proptest::Shown<frmProperty> f(conn, o.province);
        QVERIFY(f.active);
        f.screen.New_Property();
        // Tab 2 holds the optional fields. Their values are stored under the property's ID, which
        // a new property does not have until it is saved.
        QVERIFY(!f.screen.tabs()->isTabEnabled(2));
        fillNewProperty(f.screen, o, QStringLiteral("1040"), QStringLiteral("Maple Court"));
        proptest::type(child(f.screen, QStringLiteral("eqeValue")), QStringLiteral("$1,200.50"));
        proptest::type(child(f.screen, QStringLiteral("txtMSAddress1")), QStringLiteral("9 O'Connor St"));
        QVERIFY2(f.screen.qvbSave_Click(), qPrintable(f.dialogs.titles().join(QLatin1Char('|'))));
        QCOMPARE(f.dialogs.count(), 0);
        const qint32 id = f.screen.edit().info.ID;
        QVERIFY(id > 0);
        // The raw amount counts ten-thousandths: 1,200.50 times 10,000 is 12005000. The typed
        // dollar sign and the comma are dropped on the way.
        QCOMPARE(f.screen.edit().info.AssessedValue.raw(), qint64(12005000));
        // The space in front is part of the label's text.
        QCOMPARE(child<QLabel>(f.screen, QStringLiteral("lblShowCode"))->text(), QStringLiteral(" 1040"));
        QCOMPARE(child<QLabel>(f.screen, QStringLiteral("lblProperty"))->text(), QStringLiteral("Maple Court"));
        QVERIFY(f.screen.tree()->currentItem());
        QCOMPARE(f.screen.tree()->currentItem()->text(0), QStringLiteral("1040 (Maple Court)"));
        QVERIFY(f.screen.tabs()->isTabEnabled(2));
        // The save created this unit and named it after the property. With 11 characters the name
        // is short enough to be taken over whole.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [UnitNumber] FROM [Unit] WHERE [Property_ID]=?;"), {id}).toString(),
                 QStringLiteral("Maple Court"));
        // The mailing address has an Address row of its own, reached through MSAddress_ID, and its
        // apostrophe must come back unchanged.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Street1] FROM [Address] WHERE [ID]=?;"), {f.screen.edit().info.MSAddress_ID}).toString(),
                 QStringLiteral("9 O'Connor St"));
        QVERIFY(!f.screen.isChanged());
    }

    void theRequiredInformationIsListedInOrder()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        frmProperty screen(proptest::context(db.connection()));
        screen.show();
        screen.New_Property();
        // Another tab is put in front so that the failed save can be seen to bring back tab 0,
        // where the missing information belongs.
        screen.tabs()->setCurrentIndex(1);
        QVERIFY(!screen.qvbSave_Click());
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().title, QStringLiteral("Required Information Missing"));
        // The whole text is compared, line ends included, so a change to the message has to be
        // made here as well.
        QCOMPARE(dialogs.last().text,
                 QStringLiteral("Before this Property can be saved you must complete the following:\r\n\n"
                                "\t- enter a valid Property Code\r\n\t- enter an Property Name\r\n"
                                "\t- select Single or Multiple Unit\r\n\t- select a City for the Property address\r\n"
                                "\t- select a Province for the Property address\r\n\r\n"
                                "When the all required information has been entered you can\r\n"
                                "successfully save the Property. Information that needs to be added\r\nis labeled in red."));
        QCOMPARE(screen.tabs()->currentIndex(), 0);
        QVERIFY(child(screen, QStringLiteral("lblName"))->styleSheet().contains(QLatin1String("255, 0, 0")));
        // The save is refused before anything is written, so not even an address row is left over.
        QCOMPARE(scalar(db.connection(), QStringLiteral("SELECT COUNT(*) FROM [Address];")).toInt(), 0);
    }

    void refusedEntriesAreExplainedAndNotKept_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // An empty title marks an entry that is accepted, for which no dialog may appear.
        QTest::addColumn<QString>("title");
        QTest::newRow("duplicate code") << "txtCode" << "1040" << "Invalid Property Code";
        QTest::newRow("apostrophe in name") << "txtName" << "O'Hara Court" << "Invalid Property Name";
        QTest::newRow("empty name") << "txtName" << "" << "Invalid Property Name";
        // The month comes first, and February has no 31st day.
        QTest::newRow("impossible date") << "eqeTakeover" << "02/31/2005" << "Invalid Date";
        QTest::newRow("too many floors") << "eqeFloors" << "300" << "Invalid Input";
        QTest::newRow("no floors") << "eqeFloors" << "" << "Invalid Floors";
        QTest::newRow("value not an amount") << "eqeValue" << "abc" << "Invalid Input";
        QTest::newRow("bad e-mail") << "txtMSEmail" << "pat@" << "Invalid Input";
        // Clearing the e-mail is allowed, whereas clearing the name or the floors is refused.
        QTest::newRow("empty e-mail is none") << "txtMSEmail" << "" << "";
        QTest::newRow("amount with sign and separators") << "eqeValue" << "$1,200.50" << "";
    }
    void refusedEntriesAreExplainedAndNotKept()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, title);
        TestDatabase db;
        QVERIFY(db.isValid());
        QVERIFY(dbtest::property(db.connection(), QStringLiteral("1040")) > 0);
        proptest::Shown<frmProperty> f(db.connection());
        QVERIFY(f.active);
        f.screen.New_Property();
        // This is a copy, so it keeps the values from before the typing. The record is read again
        // further down by reference, which gives its state after the refusal.
        const PropertyInfo before = f.screen.edit().info;
        QWidget *box = child(f.screen, field);
        QVERIFY(box);
        // The e-mail box is on tab 1, which must be in front before the box can be typed into.
        if (field == QLatin1String("txtMSEmail"))
            f.screen.tabs()->setCurrentIndex(1);
        // For an empty entry a letter is typed first and then removed, so that the box has really
        // been edited before it is left empty.
        proptest::type(box, text.isEmpty() ? QStringLiteral("x") : text);
        if (text.isEmpty())
            proptest::type(box, QString());
        // Typing here takes the focus from the tested box and so sets off its check. The second
        // box has to be on the same tab, hence txtMSName for the e-mail and txtAddress1 for the
        // others.
        proptest::type(child(f.screen, field == QLatin1String("txtMSEmail") ? QStringLiteral("txtMSName") : QStringLiteral("txtAddress1")),
                       QStringLiteral("a"));
        // Work queued by the change of focus has to run before the dialogs are counted.
        QApplication::processEvents();
        if (title.isEmpty()) {
            QCOMPARE(f.dialogs.count(), 0);
            return;
        }
        // Comparing the whole list also shows that a refused entry is explained once and not a
        // second time.
        QCOMPARE(f.dialogs.titles(), QStringList{title});
        const PropertyInfo &after = f.screen.edit().info;
        QCOMPARE(after.Name, before.Name);
        QCOMPARE(after.Number, before.Number);
        QCOMPARE(after.TakeoverDate, before.TakeoverDate);
        QCOMPARE(after.AssessedValue.raw(), before.AssessedValue.raw());
        QCOMPARE(after.MSEmail, before.MSEmail);
        // Neither the 300 nor the emptied box may reach the record: the floors stand at 1, the
        // value expected for a new property.
        if (field == QLatin1String("eqeFloors"))
            QCOMPARE(after.Floors, 1);
    }

    // Floors typed with a part are rounded to the nearest whole number, a half to the even one.
    void partFloorsAreRoundedToTheEvenNeighbour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("floors");
        // 2.5 lies midway between 2 and 3 and goes to the even 2, while 3.5 goes to 4. Rounding
        // halves upwards would also give 4 for the second but 3 for the first, so this row tells
        // the two rules apart.
        QTest::newRow("a half rounds down to even") << "2.5" << 2;
        QTest::newRow("a half rounds up to even") << "3.5" << 4;
        QTest::newRow("below a half") << "4.4" << 4;
        QTest::newRow("above a half") << "4.6" << 5;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("whole") << "12" << 12;
    }
    void partFloorsAreRoundedToTheEvenNeighbour()
    {
        QFETCH(QString, text);
        QFETCH(int, floors);
        TestDatabase db;
        QVERIFY(db.isValid());
        proptest::Shown<frmProperty> f(db.connection());
        QVERIFY(f.active);
        f.screen.New_Property();
        auto *box = child<QLineEdit>(f.screen, QStringLiteral("eqeFloors"));
        proptest::type(box, text);
        // The text stays as typed while the box has the focus. The rounding comes when the box is
        // left: 4.6 is still shown here, and 5 at the end of the test.
        QCOMPARE(box->text(), text);
        proptest::type(child(f.screen, QStringLiteral("txtAddress1")), QStringLiteral("a"));
        QApplication::processEvents();
        QCOMPARE(f.dialogs.count(), 0);
        QCOMPARE(f.screen.edit().info.Floors, floors);
        QCOMPARE(box->text(), QString::number(floors));
    }

    void aFailedSaveKeepsTheNewPropertyOnScreen_data() { TestDatabase::addBackendData(); }
    void aFailedSaveKeepsTheNewPropertyOnScreen()
    {
        DBTEST_OPEN(db);
        const Options o = options(conn);
        proptest::Shown<frmProperty> f(conn, o.province);
        QVERIFY(f.active);
        f.screen.New_Property();
        fillNewProperty(f.screen, o, QStringLiteral("2000"), QStringLiteral("Oak Lane"));
        // Another workstation takes the code meanwhile.
        QVERIFY(dbtest::property(conn, QStringLiteral("2000")) > 0);
        // The failing save reports its error in a dialog, which needs an answer ready before the
        // save starts.
        f.dialogs.answer(Dialogs::Answer::Ok);
        QVERIFY(!f.screen.qvbSave_Click());
        QVERIFY(f.dialogs.count() >= 1);
        // Both IDs must be 0 after the failure. A leftover ID would make the next Save treat rows
        // that were never stored as existing ones.
        QCOMPARE(f.screen.edit().info.ID, 0);
        QCOMPARE(f.screen.edit().info.Address_ID, 0);
        // The entry still counts as unsaved, so the user can correct the code and save again, or
        // cancel.
        QVERIFY(f.screen.isChanged());
        QVERIFY(child(f.screen, QStringLiteral("qvbCancel"))->isEnabled());
        // The competing property was inserted without an address or a unit, so a row counted here
        // could only come from the failed save. That save has to leave nothing behind.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Address];")).toInt(), 0);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [Unit];")).toInt(), 0);
    }

    void closingWithChangesAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("cancel keeps it open") << int(Dialogs::Answer::Cancel) << false;
        QTest::newRow("no closes without saving") << int(Dialogs::Answer::No) << true;
        // Yes starts a save, but the new property is still empty. The save is refused and the
        // screen has to stay open.
        QTest::newRow("yes with missing information stays") << int(Dialogs::Answer::Yes) << false;
    }
    void closingWithChangesAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        // The screen is created on the heap because closing it may delete it. The guarded pointer
        // below tells whether that happened.
        auto *screen = new frmProperty(proptest::context(db.connection()));
        QPointer<frmProperty> alive(screen);
        screen->show();
        screen->New_Property();
        dialogs.answer(static_cast<Dialogs::Answer>(answer));
        // This second answer is for the message about missing information that follows a Yes.
        dialogs.answer(Dialogs::Answer::Ok);
        screen->close();
        // A deletion requested with deleteLater waits for the event loop, which is not running
        // here, so pending deletions are carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(dialogs.shown().first().title, texts::SaveChangesTitle);
        // A closed screen may be either deleted or just hidden, and both count as closed.
        QCOMPARE(alive.isNull() || !alive->isVisible(), closed);
        QCOMPARE(scalar(db.connection(), QStringLiteral("SELECT COUNT(*) FROM [Property];")).toInt(), 0);
        // If the screen is already gone the pointer is null, and deleting null does nothing.
        delete alive.data();
    }

    void accountsAreCheckedAgainstTheLedger()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        AccountingTestCompany company;
        QVERIFY2(company.isValid(), qPrintable(company.error()));
        // The session is global and not handed to the screen, so it has to be in place before the
        // first account is typed.
        g_objSession = company.signOn();
        QVERIFY(g_objSession);
        const int id = dbtest::property(db.connection(), QStringLiteral("1040"), address(db.connection(), QStringLiteral("1 Elm St"), 3, 4));
        proptest::Shown<frmProperty> f(db.connection());
        QVERIFY(f.active);
        f.screen.Get_PropertyInfo(id);
        f.screen.tabs()->setCurrentIndex(4);
        proptest::type(child(f.screen, QStringLiteral("txtAccount0")), QStringLiteral("4000100"));
        proptest::type(child(f.screen, QStringLiteral("txtAccount1")), QStringLiteral("9999"));
        // Typing into the third box takes the focus from the second, which sets off the check of
        // 9999. The third is left empty, and that is accepted.
        proptest::type(child(f.screen, QStringLiteral("txtAccount2")), QString());
        QApplication::processEvents();
        // One title for three boxes: the known account and the empty one raise no dialog, the
        // unknown one does.
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Invalid Entry")});
        // The account was typed as 4000100, without its separator. Once found in the ledger it is
        // shown, and later stored, as 4000-100.
        QCOMPARE(child<QLineEdit>(f.screen, QStringLiteral("txtAccount0"))->text(), QStringLiteral("4000-100"));
        QCOMPARE(child<QLabel>(f.screen, QStringLiteral("lblGLDesc0"))->text(), QStringLiteral(" Rent Revenue"));
        // The refused account shows the record's (empty) account again.
        QCOMPARE(child<QLineEdit>(f.screen, QStringLiteral("txtAccount1"))->text(), QString());
        QVERIFY(f.screen.qvbSave_Click());
        QCOMPARE(scalar(db.connection(), QStringLiteral("SELECT [AccRent] FROM [Property] WHERE [ID]=?;"), {id}).toString(),
                 QStringLiteral("4000-100"));
        // The refused account left the record empty, so the save has no value to store for it.
        QCOMPARE(scalar(db.connection(), QStringLiteral("SELECT [AccMaint] FROM [Property] WHERE [ID]=?;"), {id}).toString(), QString());
        // The global session is dropped while the company it came from still exists, and later
        // tests start without one.
        g_objSession.reset();
    }

    void aMissingRequiredOptionalFieldHoldsTheProperty()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        data::Connection &conn = db.connection();
        // A required field is defined, but no property is given a value for it, so a save of
        // either property has something missing.
        insertRow(conn, QStringLiteral("OptionalFields"),
                  {{QStringLiteral("Name"), QStringLiteral("Parking")}, {QStringLiteral("TableFrom"), 0}, {QStringLiteral("Required"), 1}});
        const int maple = dbtest::property(conn, QStringLiteral("1040"), address(conn, QStringLiteral("1 Elm St"), 3, 4));
        const int oak = dbtest::property(conn, QStringLiteral("1050"));
        proptest::Shown<frmProperty> f(conn);
        QVERIFY(f.active);
        f.screen.Get_PropertyInfo(maple);
        // A change on another tab gives the screen something to save. The missing optional value
        // then holds back the whole record, the notes included.
        child<QPlainTextEdit>(f.screen, QStringLiteral("txtNotes"))->setPlainText(QStringLiteral("Roof"));
        QVERIFY(!f.screen.qvbSave_Click());
        QCOMPARE(f.dialogs.last().text, texts::optionalFieldsMissing());
        // The refused save brings the tab with the optional fields to the front.
        QCOMPARE(f.screen.tabs()->currentIndex(), 2);
        QVERIFY(f.screen.optionalFieldsMissing());
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Notes] FROM [Property] WHERE [ID]=?;"), {maple}).toString(), QString());

        // Another property cannot be chosen while the value is missing...
        f.dialogs.answer(Dialogs::Answer::Yes);
        // Yes asks for a save, which fails again over the missing value. This second answer closes
        // the message about it.
        f.dialogs.answer(Dialogs::Answer::Ok);
        f.screen.tvwProperty_NodeClick(f.screen.tree()->topLevelItem(1));
        // The click on the second node had no effect on the record: the first property is still
        // the one being edited.
        QCOMPARE(f.screen.edit().info.ID, maple);
        // ...until the user drops the changes, which reloads the stored record.
        f.dialogs.answer(Dialogs::Answer::No);
        f.screen.tvwProperty_NodeClick(f.screen.tree()->topLevelItem(1));
        QCOMPARE(f.screen.edit().info.ID, oak);
        // The mark belongs to a save that was refused, not to the stored data. The second property
        // has no Parking value either, yet it opens without the mark.
        QVERIFY(!f.screen.optionalFieldsMissing());
    }

    void jumpToFindsAgainWhenTheBoxIsLeft_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("how");
        // An empty value here means that no property gets loaded, which is checked below as ID 0.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("finderCalls");
        QTest::newRow("empty text and Enter take the first") << "" << "enter" << "1040" << 0;
        QTest::newRow("part of a name in lower case") << "oak" << "enter" << "1050" << 0;
        QTest::newRow("part of a number") << "105" << "enter" << "1050" << 0;
        QTest::newRow("typed and left for the tree") << "oak" << "tree" << "1050" << 0;
        // Going to Close must not start a search: the text would match 1050, yet nothing is
        // loaded. The row above leaves for the tree with the same text and does find it.
        QTest::newRow("typed and left for Close") << "oak" << "close" << "" << 0;
        QTest::newRow("no match") << "zzz" << "tree" << "" << 0;
        QTest::newRow("F5 opens the finder") << "t" << "f5" << "" << 1;
    }
    void jumpToFindsAgainWhenTheBoxIsLeft()
    {
        QFETCH(QString, text);
        QFETCH(QString, how);
        QFETCH(QString, shown);
        QFETCH(int, finderCalls);
        TestDatabase db;
        QVERIFY(db.isValid());
        data::Connection &conn = db.connection();
        // The test rows name properties by code, because the IDs are not known until these inserts
        // have run.
        const QHash<QString, int> ids = {{QStringLiteral("1040"), dbtest::property(conn, QStringLiteral("1040"))},
                                         {QStringLiteral("1050"), dbtest::property(conn, QStringLiteral("1050"))}};
        // The names are set here so that a search for part of a name has something to match: "oak"
        // finds "Oak Lane" in spite of the capital letter.
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Property] SET [Name]='Maple Court' WHERE [ID]=?;"), {ids.value(QStringLiteral("1040"))}));
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Property] SET [Name]='Oak Lane' WHERE [ID]=?;"), {ids.value(QStringLiteral("1050"))}));
        ScriptedDialogs dialogs;
        ScreenContext context = proptest::context(conn);
        int calls = 0;
        // Stands in for the finder window. It counts its calls and returns -1, after which the
        // screen is expected to have no property loaded.
        context.findProperty = [&calls](QWidget *, int) {
            ++calls;
            return -1;
        };
        frmProperty screen(context);
        screen.show();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        screen.Form_Activate();
        auto *jump = child<QLineEdit>(screen, QStringLiteral("txtJumpTo"));
        // Activating the screen puts the focus in the jump box. The keys below are sent there, and
        // the search on leaving needs a focus that can be lost.
        QVERIFY(jump->hasFocus());
        if (!text.isEmpty())
            QTest::keyClicks(jump, text);
        if (how == QLatin1String("enter"))
            QTest::keyClick(jump, Qt::Key_Return);
        else if (how == QLatin1String("f5"))
            QTest::keyClick(jump, Qt::Key_F5);
        else
            child(screen, how == QLatin1String("tree") ? QStringLiteral("tvwProperty") : QStringLiteral("qvbClose"))->setFocus();
        QApplication::processEvents();
        QCOMPARE(screen.edit().info.ID, shown.isEmpty() ? 0 : ids.value(shown));
        QCOMPARE(calls, finderCalls);
        // The search leaves the typed text as it was, whether or not something was found.
        QCOMPARE(jump->text(), text);
        QCOMPARE(dialogs.count(), 0);
    }

    void theAssetGridKeepsEightEmptyRows_data()
    {
        QTest::addColumn<int>("assets");
        QTest::addColumn<int>("rows");
        // Rows below the header.
        QTest::newRow("no assets: twenty rows with the header") << 0 << 19;
        QTest::newRow("a few assets: still twenty") << 3 << 19;
        // The grid has the larger of 19 rows and the number of assets plus eight. With 3 assets
        // the sum is 11, so 19 rows stay; with 15 it is 23, and the grid grows.
        QTest::newRow("fifteen assets and eight empty rows") << 15 << 23;
    }
    void theAssetGridKeepsEightEmptyRows()
    {
        QFETCH(int, assets);
        QFETCH(int, rows);
        TestDatabase db;
        QVERIFY(db.isValid());
        data::Connection &conn = db.connection();
        const int id = dbtest::property(conn, QStringLiteral("1040"));
        for (int i = 0; i < assets; ++i)
            insertRow(conn, QStringLiteral("PropertyAssets"), {{QStringLiteral("Property_ID"), id}, {QStringLiteral("Asset"), QStringLiteral("Item %1").arg(i)}});
        proptest::Shown<frmProperty> f(conn);
        f.screen.Get_PropertyInfo(id);
        auto *grid = child<FlexGrid>(f.screen, QStringLiteral("msfgAssets"));
        QCOMPARE(grid->rowCount(), rows);
        // Names count from 0, so the last of 15 assets is "Item 14" in row 14. The header is not
        // among the counted rows.
        if (assets > 0)
            QCOMPARE(grid->cellText(assets - 1, 0), QStringLiteral("Item %1").arg(assets - 1));
    }

    void anAssetRowIsWrittenWhenTheRowIsLeft_data() { TestDatabase::addBackendData(); }
    void anAssetRowIsWrittenWhenTheRowIsLeft()
    {
        DBTEST_OPEN(db);
        const int id = dbtest::property(conn, QStringLiteral("1040"));
        proptest::Shown<frmProperty> f(conn);
        QVERIFY(f.active);
        FlexGrid *grid = gridOnTab(f.screen, id, 3, QStringLiteral("msfgAssets"));
        const QString count = QStringLiteral("SELECT COUNT(*) FROM [PropertyAssets] WHERE [Property_ID]=?;");

        // Rows below the next free one take no input; Insert goes to the next free row.
        QVERIFY(!typeInCell(grid, 3, 0, QStringLiteral("Fridge")));
        // The refused attempt above may have moved the current cell, so the row is checked after
        // Insert. With nothing stored yet the next free row is row 0.
        QTest::keyClick(grid, Qt::Key_Insert);
        QCOMPARE(grid->currentRow(), 0);

        // The spaces around the name are typed on purpose: both the stored and the shown name come
        // out trimmed.
        QVERIFY(typeInCell(grid, 0, 0, QStringLiteral("  Fridge  ")));
        QVERIFY(typeInCell(grid, 0, 2, QStringLiteral("1200.5")));
        // Moving from cell to cell within the row writes nothing. The row goes to the table when
        // the cursor moves to another one.
        QCOMPARE(scalar(conn, count, {id}).toInt(), 0);
        QVERIFY(grid->moveTo(1, 0));
        QCOMPARE(scalar(conn, count, {id}).toInt(), 1);
        // The ID is kept so that later checks read this very row, which shows that a second write
        // changed it and did not replace it.
        const QVariant assetId = scalar(conn, QStringLiteral("SELECT [ID] FROM [PropertyAssets] WHERE [Property_ID]=?;"), {id});
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Asset] FROM [PropertyAssets] WHERE [ID]=?;"), {assetId}).toString(), QStringLiteral("Fridge"));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Amount] FROM [PropertyAssets] WHERE [ID]=?;"), {assetId}).toLongLong(), qint64(12005000));
        QCOMPARE(grid->cellText(0, 0), QStringLiteral("Fridge"));
        // The expected text is made by Currency itself, so the test does not depend on how an
        // amount is formatted.
        const QString shownAmount = Currency::fromRaw(12005000).toCurrencyString();
        QCOMPARE(grid->cellText(0, 2), shownAmount);
        // Asset rows are written on their own and do not mark the property as changed, so no Save
        // is pending afterwards.
        QVERIFY(!f.screen.isChanged());

        // The next write of the row updates it; an emptied value keeps the amount.
        QVERIFY(typeInCell(grid, 0, 1, QStringLiteral("SN-1")));
        QVERIFY(typeInCell(grid, 0, 2, QString()));
        QVERIFY(grid->moveTo(1, 0));
        QCOMPARE(grid->cellText(0, 2), shownAmount);
        // Still one row: the second write found the stored asset and changed it.
        QCOMPARE(scalar(conn, count, {id}).toInt(), 1);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [SerialNum] FROM [PropertyAssets] WHERE [ID]=?;"), {assetId}).toString(), QStringLiteral("SN-1"));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Amount] FROM [PropertyAssets] WHERE [ID]=?;"), {assetId}).toLongLong(), qint64(12005000));

        // An empty row left is not stored; a row typed and then another tab shown is.
        QVERIFY(grid->moveTo(0, 0));
        QCOMPARE(scalar(conn, count, {id}).toInt(), 1);
        QVERIFY(typeInCell(grid, 1, 0, QStringLiteral("Stove")));
        // Showing another tab counts as leaving the row, so the stove is stored although the
        // cursor never moved within the grid.
        f.screen.tabs()->setCurrentIndex(0);
        QCOMPARE(scalar(conn, count, {id}).toInt(), 2);
        QVERIFY(!f.screen.isChanged());
        QCOMPARE(f.dialogs.count(), 0);
    }

    void anOptionalValueIsWrittenWhenItsRowIsLeft_data() { TestDatabase::addBackendData(); }
    void anOptionalValueIsWrittenWhenItsRowIsLeft()
    {
        DBTEST_OPEN(db);
        // optOrder fixes the order in the grid, Colour in row 0 and Parking in row 1, and the cell
        // positions below rely on it.
        const int colour = insertRow(conn, QStringLiteral("OptionalFields"),
                                     {{QStringLiteral("Name"), QStringLiteral("Colour")}, {QStringLiteral("TableFrom"), 0}, {QStringLiteral("optOrder"), 1}});
        const int parking = insertRow(conn, QStringLiteral("OptionalFields"),
                                      {{QStringLiteral("Name"), QStringLiteral("Parking")}, {QStringLiteral("TableFrom"), 0},
                                       {QStringLiteral("FieldType"), 2}, {QStringLiteral("optOrder"), 2}});
        const int id = dbtest::property(conn, QStringLiteral("1040"));
        proptest::Shown<frmProperty> f(conn);
        QVERIFY(f.active);
        FlexGrid *grid = gridOnTab(f.screen, id, 2, QStringLiteral("flgOF"));
        // The %1 chooses the column: text is kept in FieldData2, and a Yes/No value in FieldData1
        // as 1 or 0. The question marks stay in place for the bound IDs.
        const QString value = QStringLiteral("SELECT [FieldData%1] FROM [PropertyOptionalFields] WHERE [OptionalFields_ID]=? AND [Property_ID]=?;");
        // A Yes/No field without a stored value is shown with the same picture as No.
        QCOMPARE(picture(grid->item(1, 1)->icon()), picture(Icons::themed(QStringLiteral("process-stop"))));

        QVERIFY(typeInCell(grid, 0, 2, QStringLiteral("Blue")));
        // The text is still in the grid alone. With no row stored for this field the query gives a
        // null value.
        QVERIFY(scalar(conn, value.arg(2), {colour, id}).isNull());
        // The Yes/No click on the next row leaves the first: its value is written at once.
        clickCell(grid, 1, 1);
        QCOMPARE(scalar(conn, value.arg(2), {colour, id}).toString(), QStringLiteral("Blue"));
        QCOMPARE(picture(grid->item(1, 1)->icon()), picture(Icons::themed(QStringLiteral("emblem-default"))));
        // The click changed the picture straight away, but its own row has not been left yet, so
        // Parking is not stored.
        QVERIFY(scalar(conn, value.arg(1), {parking, id}).isNull());
        QVERIFY(grid->moveTo(0, 0));
        QCOMPARE(scalar(conn, value.arg(1), {parking, id}).toInt(), 1);
        // The second write of the row updates it.
        clickCell(grid, 1, 1);
        QCOMPARE(picture(grid->item(1, 1)->icon()), picture(Icons::themed(QStringLiteral("process-stop"))));
        QVERIFY(grid->moveTo(0, 0));
        QCOMPARE(scalar(conn, value.arg(1), {parking, id}).toInt(), 0);
        // Three values were written, Blue, Yes and No, but there is one row for each field, so two
        // rows remain.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [PropertyOptionalFields];")).toInt(), 2);
        QVERIFY(!f.screen.isChanged());
        QCOMPARE(f.dialogs.count(), 0);
    }

    // Tab walks the optional fields; going back from a row's first cell or on past the last
    // cell saves a changed record first, then leaves for the tabs or for New.
    void tabOffTheOptionalFieldsSavesFirst()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        data::Connection &conn = db.connection();
        insertRow(conn, QStringLiteral("OptionalFields"),
                  {{QStringLiteral("Name"), QStringLiteral("Colour")}, {QStringLiteral("TableFrom"), 0}, {QStringLiteral("optOrder"), 1}});
        insertRow(conn, QStringLiteral("OptionalFields"),
                  {{QStringLiteral("Name"), QStringLiteral("Roof")}, {QStringLiteral("TableFrom"), 0}, {QStringLiteral("optOrder"), 2}});
        const Options o = options(conn);
        proptest::Shown<frmProperty> f(conn, o.province);
        QVERIFY(f.active);
        f.screen.New_Property();
        fillNewProperty(f.screen, o, QStringLiteral("2000"), QStringLiteral("Oak Lane"));
        QVERIFY2(f.screen.qvbSave_Click(), qPrintable(f.dialogs.titles().join(QLatin1Char('|'))));
        const qint32 id = f.screen.edit().info.ID;
        // The name is read from the table at each call, so a check sees what was stored and not
        // what the screen shows.
        const auto storedName = [&] { return scalar(conn, QStringLiteral("SELECT [Name] FROM [Property] WHERE [ID]=?;"), {id}).toString(); };
        // Changes the name on the first tab and returns to the grid without saving. Moving the
        // focus on takes the name into the record, which leaves a pending change for the Tab key
        // to save.
        const auto rename = [&](FlexGrid *grid, const QString &name) {
            f.screen.tabs()->setCurrentIndex(0);
            proptest::type(child(f.screen, QStringLiteral("txtName")), name);
            f.screen.tabs()->setCurrentIndex(2);
            grid->setFocus();
            QApplication::processEvents();
        };
        FlexGrid *grid = gridOnTab(f.screen, id, 2, QStringLiteral("flgOF"));
        // Two fields give two rows, which makes row 1, column 2 the last cell of the grid.
        QCOMPARE(grid->rowCount(), 2);

        // Forwards off the last cell with a change: saved, then New has the focus.
        rename(grid, QStringLiteral("Oak Lane West"));
        QVERIFY(f.screen.isChanged());
        QVERIFY(typeInCell(grid, 1, 2, QStringLiteral("Slate")));
        // The editor has the focus while a cell is being filled in, so the key is sent there and
        // not to the grid.
        QTest::keyClick(grid->editBox(), Qt::Key_Tab);
        QCOMPARE(storedName(), QStringLiteral("Oak Lane West"));
        QVERIFY(!f.screen.isChanged());
        QCOMPARE(QApplication::focusWidget(), child(f.screen, QStringLiteral("qvbNew")));
        // Once Tab has left the grid no row is current, which is reported as -1.
        QCOMPARE(grid->currentRow(), -1);

        // Backwards from the first cell of a later row: saved, then the row above's last cell.
        rename(grid, QStringLiteral("Oak Lane East"));
        // Column 0 is the first cell of the row. Going back from there leaves the row, and that is
        // what brings on the save.
        QVERIFY(grid->moveTo(1, 0));
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still
        // set.
        QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(storedName(), QStringLiteral("Oak Lane East"));
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->currentColumn(), 2);

        // Nothing changed: back from the first row leaves for the tabs, asking nothing.
        QVERIFY(grid->moveTo(0, 0));
        QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
        // The focus is recognised by type, since the tab bar is an inner part of the tab widget
        // and is not looked up by name here.
        QVERIFY(qobject_cast<QTabBar *>(QApplication::focusWidget()));
        QCOMPARE(f.dialogs.count(), 0);
    }

    // Without optional fields, Tab in the grid goes on to New and Shift+Tab back to the tabs.
    void tabInAnEmptyOptionalGridLeavesIt()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        const int id = dbtest::property(db.connection(), QStringLiteral("1040"));
        proptest::Shown<frmProperty> f(db.connection());
        QVERIFY(f.active);
        FlexGrid *grid = gridOnTab(f.screen, id, 2, QStringLiteral("flgOF"));
        // With no rows there is no cell to walk through, so the grid has to pass the key on by
        // itself.
        QCOMPARE(grid->rowCount(), 0);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child(f.screen, QStringLiteral("qvbNew")));
        // The first Tab moved the focus to New, so it is brought back before the other direction
        // is tried.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(qobject_cast<QTabBar *>(QApplication::focusWidget()));
        QCOMPARE(f.dialogs.count(), 0);
    }

    void droppedOptionalChangesAreNotWritten()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        data::Connection &conn = db.connection();
        insertRow(conn, QStringLiteral("OptionalFields"), {{QStringLiteral("Name"), QStringLiteral("Colour")}, {QStringLiteral("TableFrom"), 0}});
        const int maple = dbtest::property(conn, QStringLiteral("1040"));
        const int oak = dbtest::property(conn, QStringLiteral("1050"));
        proptest::Shown<frmProperty> f(conn);
        QVERIFY(f.active);
        // The typed text is left standing in the open editor and its row is not left, so the
        // change has not been written when the other property is chosen.
        QVERIFY(typeInCell(gridOnTab(f.screen, maple, 2, QStringLiteral("flgOF")), 0, 2, QStringLiteral("Blue")));
        f.dialogs.answer(Dialogs::Answer::No);
        f.screen.tvwProperty_NodeClick(f.screen.tree()->topLevelItem(1));
        QCOMPARE(f.screen.edit().info.ID, oak);
        // Text in an open cell already counts as a change, so the screen asks before it goes on,
        // and asks once.
        QCOMPARE(f.dialogs.titles(), QStringList{texts::SaveChangesTitle});
        // Choosing another property also leaves the grid row, which would normally write it. After
        // the No that write must not happen.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [PropertyOptionalFields];")).toInt(), 0);
    }
};

TENMORA_TEST(TestPropertyScreen)
#include "tst_PropertyScreen.moc"
