/*
 * Drives the units screen against a test database and checks both what it shows and what it
 * stores. A typical test seeds rows with SQL helpers, builds the screen, calls its handlers or
 * sends key strokes and focus changes, then reads the rows, the tree or the screen's edit record
 * back. Tests that depend on focus or on a visible window go through proptest::Shown, which
 * carries the screen and its scripted dialogs together; the others declare ScriptedDialogs ahead
 * of the screen. Message boxes are checked by title, text or count, so an unexpected box fails a
 * test as surely as a missing one.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/properties/PropertyTestSupport.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include "program/properties/PropertyRules.h"
#include "program/properties/UnitRules.h"
#include "program/properties/frmUnit.h"

#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

using namespace dbtest;
using namespace properties;
using proptest::child;

namespace {

// Units A, B, an inactive X, C and D in places 0 to 4 of one property.
struct Street
{
    int propertyId = 0;
    int otherPropertyId = 0;
    // Ids by unit name. Besides the five units of the first property it holds O, which belongs to
    // otherPropertyId.
    QHash<QString, int> units;
};

// Seeds two properties, 1040 with five units and 1050 with the single unit O. Places and statuses
// are written by an UPDATE after each insert, so they don't depend on what the insert helper
// stores.
Street street(data::Connection &conn)
{
    Street s;
    s.propertyId = dbtest::property(conn, QStringLiteral("1040"));
    s.otherPropertyId = dbtest::property(conn, QStringLiteral("1050"));
    int place = 0;
    // The order of this list is the stored order: place counts up once per pass, giving A 0, B 1,
    // X 2, C 3 and D 4.
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("X"), QStringLiteral("C"), QStringLiteral("D")}) {
        const int id = unit(conn, s.propertyId, name);
        exec(conn, QStringLiteral("UPDATE [Unit] SET [UOrder]=?, [Status]=? WHERE [ID]=?;"),
             {place++, name == QLatin1String("X") ? 5 : 0, id});
        s.units.insert(name, id);
    }
    s.units.insert(QStringLiteral("O"), unit(conn, s.otherPropertyId, QStringLiteral("O")));
    return s;
}

// Joins the unit names in stored order into one string such as ABXCD, inactive units included. Two
// units sharing a place could still read correctly here, so callers check the range of the places
// as well.
QString order(data::Connection &conn, int propertyId)
{
    QString names;
    data::Recordset rows = conn.query(QStringLiteral("SELECT [UnitNumber] FROM [Unit] WHERE [Property_ID]=? ORDER BY [UOrder];"), {propertyId});
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        names += rows[QStringLiteral("UnitNumber")].toText();
    return names;
}

}

class TestUnitScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aDroppedUnitTakesItsPlace_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        for (const QString &backend : TestDatabase::backends()) {
            // Starts a row and fills its backend column, leaving the caller to stream source,
            // target and expected. The reference return type must be spelled out: a deduced type
            // would be a copy, and QTestData can't be copied.
            const auto row = [&backend](const char *name) -> QTestData & { return QTest::newRow(qPrintable(backend + QLatin1Char(' ') + QLatin1String(name))) << backend; };
            // A drop on the unit's own property means the first place: D goes from 4 to 0 and the
            // other four move down by one.
            row("last on its property goes first") << "D" << "property" << "DABXC";
            // The dragged unit takes the target's stored place. C is at 3, so A lands at 3 while
            // B, X and C move up to 0, 1 and 2. Counting only the visible nodes would skip X and
            // give a different place.
            row("down past the inactive unit") << "A" << "C" << "BXCAD";
            // Upwards the target's place is taken too, but the target then follows: C gets 0 and
            // A, B and X move to 1, 2 and 3.
            row("up past the inactive unit") << "C" << "A" << "CABXD";
            // From here on the drops must change nothing: a unit on itself, a unit on anything of
            // another property, and a property as the thing dragged.
            row("on itself") << "B" << "B" << "ABXCD";
            row("on another property's unit") << "A" << "O" << "ABXCD";
            row("on another property") << "A" << "other" << "ABXCD";
            row("a property dragged") << "property" << "A" << "ABXCD";
        }
    }
    void aDroppedUnitTakesItsPlace()
    {
        DBTEST_OPEN(db);
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, expected);
        const Street s = street(conn);
        ScriptedDialogs dialogs;
        frmUnit screen(proptest::context(conn));
        // Turns a name from the data table into a tree node. O has to be looked up under the other
        // property, since unitNode needs the parent's id as well as the unit's.
        const auto node = [&screen, property = s.propertyId, other = s.otherPropertyId,
                           &units = s.units](const QString &name) -> QTreeWidgetItem * {
            if (name == QLatin1String("property"))
                return screen.propertyNode(property);
            if (name == QLatin1String("other"))
                return screen.propertyNode(other);
            return screen.unitNode(name == QLatin1String("O") ? other : property, units.value(name));
        };
        // Both nodes have to be found before the drop; otherwise an unchanged order could merely
        // mean that a null node was passed.
        QVERIFY(node(source));
        QVERIFY(node(target));
        screen.dropUnit(node(source), node(target));
        QCOMPARE(order(conn, s.propertyId), expected);
        // Refused drops are silent too: none of the rows may raise a box.
        QCOMPARE(dialogs.count(), 0);
        // With five units, a lowest place of 0 and a highest of 4 show that the places were
        // renumbered from zero. Places 1 to 5 would pass the order check above and fail here.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT MIN([UOrder]) FROM [Unit] WHERE [Property_ID]=?;"), {s.propertyId}).toInt(), 0);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT MAX([UOrder]) FROM [Unit] WHERE [Property_ID]=?;"), {s.propertyId}).toInt(), 4);
        if (expected == QLatin1String("ABXCD"))
            return;
        // The tree shows the stored order of the active units under the expanded property.
        QTreeWidgetItem *parent = screen.propertyNode(s.propertyId);
        QVERIFY(parent->isExpanded());
        QString shown;
        for (int i = 0; i < parent->childCount(); ++i)
            shown += parent->child(i)->text(0);
        // The expected string is copied because remove() changes it in place; BXCAD becomes BCAD,
        // the nodes that should be visible.
        QCOMPARE(shown, QString(expected).remove(QLatin1Char('X')));
    }

    void aNewUnitIsSavedUnderItsProperty_data() { TestDatabase::addBackendData(); }
    // Takes one new unit through the whole path: New on a property, a save refused for missing
    // fields, one refused for a bad rent, then a good save that is checked in the database, the
    // caption and the tree.
    void aNewUnitIsSavedUnderItsProperty()
    {
        DBTEST_OPEN(db);
        const int city = optionRow(conn, QStringLiteral("City"), QStringLiteral("WAT"), QStringLiteral("Waterloo"));
        const int unitType = optionRow(conn, QStringLiteral("UnitType"), QStringLiteral("2BR"), QStringLiteral("Two bedroom"));
        const int rentalType = optionRow(conn, QStringLiteral("RentalType"), QStringLiteral("RGI"), QStringLiteral("Geared to income"));
        const int addressId = address(conn, QStringLiteral("1 Elm St"), city);
        const int maple = dbtest::property(conn, QStringLiteral("1040"), addressId);
        QVERIFY(exec(conn, QStringLiteral("UPDATE [Property] SET [Name]='Maple Court', [Floors]=3 WHERE [ID]=?;"), {maple}));
        // One unit is already there, so the new unit's expected place is 1. On an empty property,
        // going last and going first would look the same.
        unit(conn, maple, QStringLiteral("100"), addressId);
        proptest::Shown<frmUnit> f(conn);
        QVERIFY(f.active);
        // The click makes this property the current one. New takes its caption and its address
        // from it, so the click has to come first.
        f.screen.nodeClicked(f.screen.propertyNode(maple));
        QVERIFY(child(f.screen, QStringLiteral("qvbNew"))->isEnabled());
        f.screen.qvbNew_Click();
        QCOMPARE(f.screen.caption()->text(), QStringLiteral("Maple Court - (New Unit)"));
        QCOMPARE(child<QLineEdit>(f.screen, QStringLiteral("txtAddress1"))->text(), QStringLiteral("1 Elm St"));

        // Nothing chosen yet: the box lists what is missing and nothing is written.
        QVERIFY(!f.screen.qvbSave_Click());
        // One box reports all three missing entries together; the fields filled in next are the
        // unit number, the unit type and the rental type.
        QCOMPARE(f.dialogs.last().text, requiredUnitInfoText({true, true, true}));
        proptest::type(child(f.screen, QStringLiteral("txtUnitNumber")), QStringLiteral("101"));
        proptest::choose(child(f.screen, QStringLiteral("cboUnitType")), unitType);
        proptest::choose(child(f.screen, QStringLiteral("cboRentalType")), rentalType);
        proptest::type(child(f.screen, QStringLiteral("eqeRent")), QStringLiteral("abc"));
        // Earlier boxes are dropped so that titles() below holds only what the next save raises.
        f.dialogs.clear();
        QVERIFY(!f.screen.qvbSave_Click());
        QCOMPARE(f.dialogs.titles(), QStringList{texts::InvalidInputTitle});
        proptest::type(child(f.screen, QStringLiteral("eqeRent")), QStringLiteral("$1,200.50"));
        // If the save is refused, the failure message lists the titles of the boxes that stopped
        // it.
        QVERIFY2(f.screen.qvbSave_Click(), qPrintable(f.dialogs.titles().join(QLatin1Char('|'))));
        // The edit record has to carry the new row's id after the save; the queries below depend
        // on it.
        const qint32 id = f.screen.edit().info.ID;
        QVERIFY(id > 0);
        QCOMPARE(f.screen.caption()->text(), QStringLiteral("Maple Court - 101"));
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [UOrder] FROM [Unit] WHERE [ID]=?;"), {id}).toInt(), 1);
        // Money is stored in ten-thousandths: $1,200.50 times 10000 is 12005000. The dollar sign
        // and the comma are accepted on input.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Rent] FROM [Unit] WHERE [ID]=?;"), {id}).toLongLong(), qint64(12005000));
        // The unit points at the property's own address row, not at a copy of it.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Address_ID] FROM [Unit] WHERE [ID]=?;"), {id}).toInt(), addressId);
        // The shared address was not changed, so it was not rewritten.
        QVERIFY(scalar(conn, QStringLiteral("SELECT [MaintainedBy] FROM [Address] WHERE [ID]=?;"), {addressId}).isNull());
        QVERIFY(f.screen.tree()->currentItem());
        QCOMPARE(f.screen.tree()->currentItem()->text(0), QStringLiteral("101"));
        QVERIFY(f.screen.tabs()->isTabEnabled(3));
    }

    // The flag is set before the screen is built, so it is in place whenever the screen reads it.
    void aSingleUnitPropertyTakesNoNewUnit()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        const int id = dbtest::property(db.connection(), QStringLiteral("1040"));
        QVERIFY(exec(db.connection(), QStringLiteral("UPDATE [Property] SET [SingleUnit]=1 WHERE [ID]=?;"), {id}));
        ScriptedDialogs dialogs;
        frmUnit screen(proptest::context(db.connection()));
        screen.nodeClicked(screen.propertyNode(id));
        QVERIFY(!child(screen, QStringLiteral("qvbNew"))->isEnabled());
    }

    // No unit is inserted, so the id can't match. The screen must say so in exactly one box and
    // keep edit() at id 0, the state of having no stored unit loaded.
    void aMissingUnitIsReported()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        ScriptedDialogs dialogs;
        frmUnit screen(proptest::context(db.connection()));
        screen.Get_UnitInfo(424242);
        QCOMPARE(dialogs.titles(), QStringList{unitTexts::NotFoundTitle});
        QCOMPARE(screen.edit().info.ID, 0);
    }

    void theHistoryListsTheTenancies()
    {
        TestDatabase db;
        QVERIFY(db.isValid());
        const Tenancy t = sampleTenancy(db.connection());
        ScriptedDialogs dialogs;
        frmUnit screen(proptest::context(db.connection()));
        // A click on the unit's node both loads the unit and fills its history; no separate call
        // is made for the grid.
        screen.nodeClicked(screen.unitNode(t.propertyId, t.unitId));
        QCOMPARE(screen.edit().info.ID, t.unitId);
        auto *history = screen.findChild<QTableWidget *>(QStringLiteral("flgHistory"));
        QCOMPARE(history->rowCount(), 1);
        QCOMPARE(history->item(0, 0)->text(), QStringLiteral("T1"));
        QCOMPARE(history->item(0, 1)->text(), QStringLiteral("Ada Okafor"));
    }

    void captionsFollowTheUnitNumber_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("caption");
        QTest::newRow("ordinary") << "Elm Court" << "A1" << "Elm Court - A1";
        // Without a unit number the separator goes too, so no dangling dash is left after the
        // property's name.
        QTest::newRow("empty number") << "Elm Court" << "" << "Elm Court";
        // The unit number here is the first 20 characters of the property's name. It counts as the
        // same name cut short, so the caption shows the full property name once.
        QTest::newRow("single unit") << "Maple Court Residences West" << "Maple Court Residenc" << "Maple Court Residences West";
        QTest::newRow("same as the name") << "Elm Court" << "Elm Court" << "Elm Court";
    }
    void captionsFollowTheUnitNumber()
    {
        QFETCH(QString, property);
        QFETCH(QString, unit);
        QFETCH(QString, caption);
        QCOMPARE(unitCaption(property, unit), caption);
    }

    // Inactive may be chosen from statuses 0 and 2, and stays in the list for a unit that already
    // has status 5. Statuses 1, 3 and 4 must not offer it.
    void statusListOffersInactiveOnlyFromSomeStatuses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("inactive");
        QTest::newRow("vacant") << 0 << true;
        QTest::newRow("occupied") << 1 << false;
        QTest::newRow("unavailable") << 2 << true;
        QTest::newRow("deleted") << 3 << false;
        QTest::newRow("offered") << 4 << false;
        QTest::newRow("inactive") << 5 << true;
    }
    void statusListOffersInactiveOnlyFromSomeStatuses()
    {
        QFETCH(int, status);
        QFETCH(bool, inactive);
        QCOMPARE(statusItems(status).contains(QStringLiteral("Inactive")), inactive);
    }

    // Both rows type the same text and differ only in where the focus goes next: leaving for the
    // tree runs the search, leaving for Close must not.
    void jumpToFindsAgainWhenTheBoxIsLeft_data()
    {
        QTest::addColumn<QString>("focusTo");
        QTest::addColumn<bool>("found");
        QTest::newRow("left for the tree") << "tvwUnit" << true;
        QTest::newRow("left for Close") << "qvbClose" << false;
    }
    void jumpToFindsAgainWhenTheBoxIsLeft()
    {
        QFETCH(QString, focusTo);
        QFETCH(bool, found);
        TestDatabase db;
        QVERIFY(db.isValid());
        const Street s = street(db.connection());
        proptest::Shown<frmUnit> f(db.connection());
        QVERIFY(f.active);
        f.screen.Form_Activate();
        auto *jump = child<QLineEdit>(f.screen, QStringLiteral("txtJumpTo"));
        // Activating the form puts the focus in the jump box. Without that focus, leaving the box
        // below would be no focus change at all.
        QVERIFY(jump->hasFocus());
        QTest::keyClicks(jump, QStringLiteral("1050"));
        child(f.screen, focusTo)->setFocus();
        QApplication::processEvents();
        QTreeWidgetItem *other = f.screen.propertyNode(s.otherPropertyId);
        // One flag drives both checks: a find makes the property current and opens it, while no
        // find leaves it neither current nor open.
        QCOMPARE(f.screen.tree()->currentItem() == other, found);
        QCOMPARE(other->isExpanded(), found);
    }

    // Leaving the date-available box checks the date at once: no date is refused with
    // "Invalid Date" and the box keeps the focus; an empty box is no date.
    void leavingTheDateBoxChecksItAtOnce_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QDate>("stored");
        // The expected date is the one seeded for the unit, so a refused entry must leave the
        // record as it was.
        QTest::newRow("no such date") << "31/31/2005" << true << QDate(2027, 5, 4);
        // The text is read month first: 03/01/2027 is 1 March, not 3 January.
        QTest::newRow("a date") << "03/01/2027" << false << QDate(2027, 3, 1);
        // An emptied box is stored as 31 December 1899, the value that stands for no date.
        QTest::newRow("empty") << "" << false << QDate(1899, 12, 31);
    }
    void leavingTheDateBoxChecksItAtOnce()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        QFETCH(QDate, stored);
        TestDatabase db;
        QVERIFY(db.isValid());
        const Street s = street(db.connection());
        const int a = s.units.value(QStringLiteral("A"));
        // Status 2 is set before the unit is loaded, because the rest of the test needs the date
        // box enabled.
        QVERIFY(exec(db.connection(), QStringLiteral("UPDATE [Unit] SET [Status]=2, [DateAvail]=? WHERE [ID]=?;"),
                     {QDate(2027, 5, 4), a}));
        proptest::Shown<frmUnit> f(db.connection());
        QVERIFY(f.active);
        f.screen.nodeClicked(f.screen.unitNode(s.propertyId, a));
        QCOMPARE(f.screen.edit().info.Status, 2);
        auto *box = child<QLineEdit>(f.screen, QStringLiteral("eqeAvailDate"));
        QVERIFY(box->isEnabled());
        // For the empty row a 1 is typed and then cleared, so the box is emptied after a real
        // entry.
        proptest::type(box, text.isEmpty() ? QStringLiteral("1") : text);
        if (text.isEmpty())
            proptest::type(box, QString());
        child(f.screen, QStringLiteral("tvwUnit"))->setFocus();
        // Returning the focus may itself be queued, so events are run twice before hasFocus() is
        // asked.
        QApplication::processEvents();
        QApplication::processEvents();
        if (refused) {
            QCOMPARE(f.dialogs.titles(), QStringList{texts::InvalidDateTitle});
            QCOMPARE(f.dialogs.last().text, texts::invalidDate());
            QVERIFY(box->hasFocus());
        } else {
            QCOMPARE(f.dialogs.count(), 0);
        }
        // This reads the screen's record, not the table: nothing is saved here, and the check on
        // leaving the box already sets the date.
        QCOMPARE(f.screen.edit().info.DateAvail, stored);
    }

    void aPendingValueGoesToTheUnitItWasEnteredFor_data() { TestDatabase::addBackendData(); }
    void aPendingValueGoesToTheUnitItWasEnteredFor()
    {
        DBTEST_OPEN(db);
        // TableFrom 1 makes this an optional field of units. As the only definition it is row 0 of
        // the grid used below.
        const int colour = insertRow(conn, QStringLiteral("OptionalFields"),
                                     {{QStringLiteral("Name"), QStringLiteral("Colour")}, {QStringLiteral("TableFrom"), 1}});
        const Street s = street(conn);
        const int a = s.units.value(QStringLiteral("A"));
        proptest::Shown<frmUnit> f(conn);
        QVERIFY(f.active);
        f.screen.nodeClicked(f.screen.unitNode(s.propertyId, a));
        QCOMPARE(f.screen.edit().info.ID, a);
        f.screen.tabs()->setCurrentIndex(2);
        auto *grid = child<FlexGrid>(f.screen, QStringLiteral("flgOF"));
        QVERIFY(grid->moveTo(0, 2));
        QTest::keyClicks(grid->editBox(), QStringLiteral("Green"));
        // This ends the cell's editing only; Save is never clicked. The value is still waiting
        // when New replaces the unit, which is the moment under test.
        QVERIFY(grid->commitEditor());
        // New clears the screen for a unit not saved yet; the value typed belongs to A.
        f.screen.qvbNew_Click();
        // Id 0 shows that the screen has left A. A value written only after this change would no
        // longer know which unit it was entered for.
        QCOMPARE(f.screen.edit().info.ID, 0);
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [FieldData2] FROM [UnitOptionalFields] WHERE [OptionalFields_ID]=? AND [Unit_ID]=?;"),
                        {colour, a}).toString(),
                 QStringLiteral("Green"));
        // A single row in the whole table rules out a second copy stored under unit 0.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT COUNT(*) FROM [UnitOptionalFields];")).toInt(), 1);
    }

    // Letters in the rent are refused as soon as the box is left, naming the field, and the
    // focus stays in the box; the notes take no more than their column holds.
    void aRentWithLettersIsRefusedWhenTheBoxIsLeft_data() { TestDatabase::addBackendData(); }
    void aRentWithLettersIsRefusedWhenTheBoxIsLeft()
    {
        DBTEST_OPEN(db);
        const Street s = street(conn);
        proptest::Shown<frmUnit> f(conn);
        QVERIFY(f.active);
        f.screen.nodeClicked(f.screen.unitNode(s.propertyId, s.units.value(QStringLiteral("A"))));
        auto *notes = child<QPlainTextEdit>(f.screen, QStringLiteral("txtNotes"));
        notes->setFocus();
        // Ten characters more than fit are typed; the box must stop at 400 rather than leave the
        // cut to the database.
        QTest::keyClicks(notes, QString(410, QLatin1Char('n')));
        QCOMPARE(notes->toPlainText().size(), 400);

        auto *rent = child<QLineEdit>(f.screen, QStringLiteral("eqeRent"));
        // The last character is the letter O, not a zero. The box takes it while typing and
        // objects only when it is left.
        proptest::type(rent, QStringLiteral("85O"));
        QCOMPARE(rent->text(), QStringLiteral("85O"));
        QTest::keyClick(rent, Qt::Key_Tab);
        QCOMPARE(f.dialogs.titles(), QStringList{texts::InvalidInputTitle});
        QVERIFY2(f.dialogs.last().text.contains(QStringLiteral("Market Rent")), qPrintable(f.dialogs.last().text));
        // The focus may come back only after later events, so the check is retried instead of made
        // once.
        QTRY_VERIFY(rent->hasFocus());
    }
};

TENMORA_TEST(TestUnitScreen)
#include "tst_UnitScreen.moc"
