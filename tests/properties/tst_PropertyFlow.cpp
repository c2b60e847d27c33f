/*
 * Drives the property and unit screens through the main window with mouse clicks and key strokes,
 * then checks the trees, the edit records, the dialogs shown and the stored rows. Each test builds
 * its own ScreenFixture, which supplies the main window, the connection and the scripted dialogs,
 * and stops at once if it reports a problem. Tests that save records insert their option rows
 * before opening a screen, so that the city, province and type lists have something to choose. The
 * add helpers return the new record's ID, or 0 while the screen still counts as changed after
 * Save, which is how a refused save is told from a stored one.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/properties/PropertyTestSupport.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestRegistry.h"

#include "program/properties/frmProperty.h"
#include "program/properties/frmUnit.h"
#include "program/session/frmMDI.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

using namespace dbtest;
using namespace properties;
using proptest::child;

namespace {

// IDs of the option rows. Entries are picked from the lists by these IDs and not by their text.
struct Lists
{
    int city = 0;
    int province = 0;
    int unitType = 0;
    int rentalType = 0;
};

// The four option lists a property and its units choose from, one row each.
Lists optionLists(data::Connection &conn)
{
    Lists l;
    l.city = optionRow(conn, QStringLiteral("City"), QStringLiteral("WAT"), QStringLiteral("Waterloo"));
    l.province = optionRow(conn, QStringLiteral("Province"), QStringLiteral("ON"), QStringLiteral("Ontario"));
    l.unitType = optionRow(conn, QStringLiteral("UnitType"), QStringLiteral("2BR"), QStringLiteral("Two bedroom"));
    l.rentalType = optionRow(conn, QStringLiteral("RentalType"), QStringLiteral("RGI"), QStringLiteral("Geared to income"));
    return l;
}

// Sends a mouse event to the middle of the button instead of calling its slot, so a disabled
// button ignores it, as it would for a user.
void click(QWidget &screen, const QString &button)
{
    QTest::mouseClick(child<QAbstractButton>(screen, button), Qt::LeftButton);
}

void clickNode(QTreeWidget *tree, QTreeWidgetItem *node)
{
    // The rectangle of a node that is scrolled out of view lies outside the viewport, and a click
    // there would miss it, so the tree scrolls first.
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

// New, the fields a property needs, Save: the new property's ID.
qint32 addProperty(frmProperty &screen, const Lists &l, const QString &code, const QString &name, bool singleUnit)
{
    click(screen, QStringLiteral("qvbNew"));
    // A hidden code box is skipped, and the code argument then goes unused.
    if (child(screen, QStringLiteral("txtCode"))->isVisible())
        proptest::type(child(screen, QStringLiteral("txtCode")), code);
    proptest::type(child(screen, QStringLiteral("txtName")), name);
    // The choice between one and several units has to be made before the first Save, which locks
    // it.
    click(screen, singleUnit ? QStringLiteral("optUnits1") : QStringLiteral("optUnits0"));
    proptest::type(child(screen, QStringLiteral("txtAddress1")), QStringLiteral("12 King St"));
    proptest::choose(child(screen, QStringLiteral("cboCity")), l.city);
    proptest::choose(child(screen, QStringLiteral("cboProvince")), l.province);
    click(screen, QStringLiteral("qvbSave"));
    // A refused Save leaves the screen changed and gives 0. Callers test for an ID above 0 and
    // print the dialog titles when that fails.
    return screen.isChanged() ? 0 : screen.edit().info.ID;
}

// A click on the property, New, the unit's number and types, Save: the new unit's ID.
qint32 addUnit(frmUnit &screen, const Lists &l, qint32 propertyId, const QString &number)
{
    // New depends on the selected node, so the property is clicked again before each unit; after a
    // save the selection may be elsewhere.
    clickNode(screen.tree(), screen.propertyNode(propertyId));
    click(screen, QStringLiteral("qvbNew"));
    proptest::type(child(screen, QStringLiteral("txtUnitNumber")), number);
    proptest::choose(child(screen, QStringLiteral("cboUnitType")), l.unitType);
    proptest::choose(child(screen, QStringLiteral("cboRentalType")), l.rentalType);
    click(screen, QStringLiteral("qvbSave"));
    return screen.isChanged() ? 0 : screen.edit().info.ID;
}

// A screen opened from the main window's menu, as a user opens it.
template <class Screen>
Screen *openScreen(frmMDI &main, const char *command)
{
    // The screen is looked up as soon as the command returns, so the command has to open it before
    // that. The result is null when no such screen exists, and with two of one type open it would
    // not be certain which one is found.
    main.runCommand(QLatin1String(command));
    return main.mdiArea()->findChild<Screen *>();
}

// Joins the first column of the direct children in tree order, so that one comparison checks
// names, number and order together. A node without children gives an empty string.
QString childNames(QTreeWidgetItem *node)
{
    QStringList names;
    for (int i = 0; i < node->childCount(); ++i)
        names << node->child(i)->text(0);
    return names.join(QLatin1Char(','));
}

}

// Qt Test calls a slot ending in _data first and then runs the slot it is named after once for
// each row; a slot without such a partner runs once.
class TestPropertyFlow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // As a new user: Property > Add Property twice (one single-unit property, one with several
    // units), Units > Units to add three units, then a unit dragged to the top of its property.
    // Close, clicked or by its Alt key, closes the window itself: no empty frame stays behind in the
    // workspace or in the Window menu.
    void closeLeavesNoEmptyFrame_data()
    {
        // Column names and types must match the QFETCH lines of the test, because Qt compares them
        // when the test runs and not when it is compiled.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("byKey");
        QTest::addRow("Properties, clicked") << "mnuPropertySub0" << false;
        QTest::addRow("Properties, Alt+L") << "mnuPropertySub0" << true;
        QTest::addRow("Units, clicked") << "mnuUnitSub0" << false;
        QTest::addRow("Units, Alt+L") << "mnuUnitSub0" << true;
    }
    void closeLeavesNoEmptyFrame()
    {
        QFETCH(QString, command);
        QFETCH(bool, byKey);
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        frmMDI &main = f.mainWindow();
        main.runCommand(command);
        // The guarded pointer turns null when the frame is destroyed, which tells a deleted frame
        // from one that is merely hidden.
        QPointer<QMdiSubWindow> frame = main.mdiArea()->activeSubWindow();
        QVERIFY(frame && frame->widget());
        // Qt has a focus widget only while one of the application's windows is active, and the key
        // press below is aimed at that widget.
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QWidget &form = *frame->widget();
        if (byKey)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_L, Qt::AltModifier);
        else
            click(form, QStringLiteral("qvbClose"));
        // The frame may be deleted later from the event loop, so the check is repeated, with
        // events processed in between, until it holds or time runs out.
        QTRY_VERIFY(frame.isNull());
        QVERIFY(main.mdiArea()->subWindowList().isEmpty());
        // Nothing was entered, so closing must not ask about saving.
        QCOMPARE(f.dialogs().count(), 0);
    }

    void aNewUserAddsPropertiesAndUnitsAndOrdersThem()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        data::Connection &conn = f.connection();
        const Lists l = optionLists(conn);
        frmMDI &main = f.mainWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));

        auto *property = openScreen<frmProperty>(main, "mnuPropertySub0");
        QVERIFY(property);
        const qint32 maple = addProperty(*property, l, QStringLiteral("1040"), QStringLiteral("Maple Court Residences"), true);
        QVERIFY2(maple > 0, qPrintable(f.dialogs().titles().join(QLatin1Char('|'))));
        const qint32 oak = addProperty(*property, l, QStringLiteral("1050"), QStringLiteral("Oak Lane"), false);
        QVERIFY2(oak > 0, qPrintable(f.dialogs().titles().join(QLatin1Char('|'))));
        QCOMPARE(property->tree()->topLevelItemCount(), 2);

        auto *units = openScreen<frmUnit>(main, "mnuUnitSub0");
        QVERIFY(units);
        // The single-unit property came with its one unit, named after it.
        QTreeWidgetItem *mapleNode = units->propertyNode(maple);
        QVERIFY(mapleNode);
        mapleNode->setExpanded(true);
        // The property name has 22 characters and the unit number made from it keeps the first 20,
        // so the final "es" is cut off.
        QCOMPARE(childNames(mapleNode), QStringLiteral("Maple Court Residenc"));
        clickNode(units->tree(), mapleNode);
        // A single-unit property already has its one unit, so New is off while its node is
        // selected.
        QVERIFY(!child(*units, QStringLiteral("qvbNew"))->isEnabled());

        for (const QString &number : {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")})
            QVERIFY2(addUnit(*units, l, oak, number) > 0, qPrintable(f.dialogs().titles().join(QLatin1Char('|'))));
        QTreeWidgetItem *oakNode = units->propertyNode(oak);
        oakNode->setExpanded(true);
        QCOMPARE(childNames(oakNode), QStringLiteral("101,102,103"));

        // 103 dragged onto 101 takes its place.
        clickNode(units->tree(), oakNode->child(2));
        // dropAt below is given only a target position. The click before this check is what makes
        // 103 the unit to move.
        QCOMPARE(units->edit().info.UnitNumber, QStringLiteral("103"));
        // Qt's drag runs its own event loop; the drop lands where the mouse lets go.
        units->tree()->dropAt(units->tree()->visualItemRect(oakNode->child(0)).center());
        // The node is looked up again because a tree rebuilt after the drop would leave the old
        // pointer dangling.
        oakNode = units->propertyNode(oak);
        QVERIFY(oakNode->isExpanded());
        QCOMPARE(childNames(oakNode), QStringLiteral("103,101,102"));
        QString stored;
        // Reading the rows by UOrder shows that the new order was stored and is not just a matter
        // of the tree. 103 went from the third place to the first, and 101 and 102 each moved down
        // by one.
        data::Recordset rows = conn.query(QStringLiteral("SELECT [UnitNumber] FROM [Unit] WHERE [Property_ID]=? ORDER BY [UOrder];"), {oak});
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            stored += rows[QStringLiteral("UnitNumber")].toText() + QLatin1Char(' ');
        // The text ends in a space because the loop adds one after each number, the last included.
        QCOMPARE(stored, QStringLiteral("103 101 102 "));
        QCOMPARE(f.dialogs().count(), 0);
    }

    // After a Save the shown property stays editable with its lists following their rules, and
    // an option added while another window was in front is listed once the screen is back.
    void afterASaveTheListsStayUsableAndTakeNewOptions()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        data::Connection &conn = f.connection();
        const Lists l = optionLists(conn);
        frmMDI &main = f.mainWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto *property = openScreen<frmProperty>(main, "mnuPropertySub0");
        QVERIFY(property);
        const qint32 maple = addProperty(*property, l, QStringLiteral("1040"), QStringLiteral("Maple Court"), false);
        QVERIFY2(maple > 0, qPrintable(f.dialogs().titles().join(QLatin1Char('|'))));
        auto *city = child<QComboBox>(*property, QStringLiteral("cboCity"));
        QVERIFY(city->isEnabled());
        QCOMPARE(city->currentData().toInt(), l.city);
        QVERIFY(!child(*property, QStringLiteral("optUnits0"))->isEnabled());

        proptest::type(child(*property, QStringLiteral("txtName")), QStringLiteral("Maple Court North"));
        click(*property, QStringLiteral("qvbSave"));
        QVERIFY(!property->isChanged());
        // This second Save updates a stored property where the first inserted one, and it must
        // leave the lists just as usable.
        QVERIFY(city->isEnabled());
        QVERIFY(child(*property, QStringLiteral("cboProvince"))->isEnabled());

        QMdiSubWindow *propertyWindow = main.mdiArea()->activeSubWindow();
        main.runCommand(QStringLiteral("mnuUnitSub0"));
        // The units window has to be in front by now. Otherwise activating the property window
        // would change nothing, and its lists would get no reason to refresh.
        QVERIFY(main.mdiArea()->activeSubWindow() != propertyWindow);
        // The row goes straight into the table, so the open property screen hears nothing of it
        // until it is activated again.
        const int kitchener = optionRow(conn, QStringLiteral("City"), QStringLiteral("KIT"), QStringLiteral("Kitchener"));
        main.mdiArea()->setActiveSubWindow(propertyWindow);
        QVERIFY(city->findData(kitchener) >= 0);
        // Refreshing the list must keep the selection: Kitchener has been added, yet Waterloo is
        // still the current entry.
        QCOMPARE(city->currentData().toInt(), l.city);
        QCOMPARE(f.dialogs().count(), 0);

        // Back on the screen the saved property is still open to editing, each box by its rule:
        // the lists and Active usable, the choice of units final.
        for (const char *name : {"cboCity", "cboProvince", "cboMunicipality", "chkActive"})
            QVERIFY2(child(*property, QLatin1String(name))->isEnabled(), name);
        QVERIFY(!child<QLineEdit>(*property, QStringLiteral("txtName"))->isReadOnly());
        QVERIFY(!child(*property, QStringLiteral("optUnits0"))->isEnabled());
        QVERIFY(!child(*property, QStringLiteral("optUnits1"))->isEnabled());
        proptest::choose(city, kitchener);
        click(*property, QStringLiteral("qvbSave"));
        QVERIFY(!property->isChanged());
        // The city is kept in the property's Address row, so it is reached through Address_ID.
        QCOMPARE(dbtest::scalar(conn, QStringLiteral("SELECT [City_ID] FROM [Address] WHERE [ID] = ?;"),
                                {property->edit().info.Address_ID}).toInt(), kitchener);
    }

    // With no property chosen, coming back to the screen leaves its boxes read-only.
    void withNoPropertyShownTheEntryStaysReadOnly()
    {
        ScreenFixture f;
        QVERIFY2(f.problem().isEmpty(), qPrintable(f.problem()));
        data::Connection &conn = f.connection();
        const Lists l = optionLists(conn);
        frmMDI &main = f.mainWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto *property = openScreen<frmProperty>(main, "mnuPropertySub0");
        QVERIFY(property);
        QVERIFY(addProperty(*property, l, QStringLiteral("1040"), QStringLiteral("Maple Court"), false) > 0);
        // The answer is queued before the clicks, since a dialog they open has to be answered
        // while the click is still being handled.
        f.dialogs().answer(Dialogs::Answer::Yes);
        click(*property, QStringLiteral("qvbNew"));
        click(*property, QStringLiteral("qvbCancel"));
        // Cancelling the new entry leaves no property chosen although one is stored. Going to
        // another window and back must not unlock the boxes.
        QMdiSubWindow *propertyWindow = main.mdiArea()->activeSubWindow();
        main.runCommand(QStringLiteral("mnuUnitSub0"));
        main.mdiArea()->setActiveSubWindow(propertyWindow);
        // A combo box has no read-only state in Qt, so the list is disabled where the text box is
        // made read-only.
        QVERIFY(!child(*property, QStringLiteral("cboCity"))->isEnabled());
        QVERIFY(child<QLineEdit>(*property, QStringLiteral("txtName"))->isReadOnly());
    }
};

TENMORA_TEST(TestPropertyFlow)
#include "tst_PropertyFlow.moc"
