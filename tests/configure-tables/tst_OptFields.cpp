/*
 * Checks the definitions of optional fields, which share one table and are told apart by
 * TableFrom, the record they belong to. Most tests store definitions, open the form for one such
 * record type, edit cells in its grid and read [OptionalFields] back; one uses load and write
 * directly to let two workstations collide. A row is written on entering another row, on Save, on
 * closing, or before the list is loaded again. Field type, data type and list depend on each
 * other, so a choice in one column can empty or refill the next.
 */
#include "configure/OptionalFieldRules.h"
#include "configure/frmOptFields.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "tests/configure-tables/TablesFixture.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>

using namespace optfields;

namespace {

// Grid columns from left to right. The values are used as column indexes, so their order has to
// match the form's grid.
enum { ColActive, ColOrder, ColRequired, ColName, ColFieldType, ColDataType, ColList };

// Stores an active, optional definition with order 1. A list of -1 means none. The table number
// comes last in the parameters because TableFrom is the last column, though it is the third
// argument here.
void addDefinition(TablesFixture &f, const QString &name, int table, int fieldType = 0, int dataType = 0, int list = -1)
{
    QVERIFY(f.run(QStringLiteral("INSERT INTO [OptionalFields] ([Name], [Active], [Required], [FieldType], [DataType], "
                                 "[optList], [optOrder], [TableFrom]) VALUES (?, 1, 0, ?, ?, ?, 1, ?)"),
                  {name, fieldType, dataType, list, table}));
}

// Opens the form for one record type, chosen by which, on the fixture's connection; the fixture
// must outlive it.
struct OptFieldsDialog
{
    OptFieldsDialog(TablesFixture &f, int which) : form(f.connection(), which, false)
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    FlexGrid *grid() { return form.grid(); }
    void typeName(int row, const QString &text)
    {
        // A name can only be typed once its cell has been entered, so a refused move fails the
        // test here.
        QVERIFY(grid()->moveTo(row, ColName));
        grid()->editBox()->selectAll();
        QTest::keyClicks(grid()->editBox(), text);
    }
    // Picks an entry by its visible text, so a test does not depend on the order of the list. The
    // text has to be present, otherwise the helper stops before changing the cell.
    void choose(int row, int column, const QString &text)
    {
        QVERIFY(grid()->moveTo(row, column));
        QComboBox *list = grid()->dropDown();
        const int index = list->findText(text);
        QVERIFY(index >= 0);
        list->setCurrentIndex(index);
        // Setting the index from code does not emit activated, so the signal is sent as a user's
        // choice would send it.
        Q_EMIT list->activated(index);
    }

    frmOptFields form;
};

// Reads one column of the definition with this name. The column is put into the SQL text because
// an identifier cannot be a bound parameter; the name is bound. An unknown name gives an empty
// QVariant, which toInt turns into 0.
QVariant stored(TablesFixture &f, const QString &column, const QString &name)
{
    return f.value(QStringLiteral("SELECT [%1] FROM [OptionalFields] WHERE [Name] = ?").arg(column), {name});
}

}

class TestOptFields : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void updateOverwroteAnotherWorkstationsChange_data() { TestDatabase::addBackendData(); }
    void updateOverwroteAnotherWorkstationsChange()
    {
        QFETCH(QString, backend);
        TablesFixture f(backend);
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        QVERIFY(f.run(QStringLiteral("DELETE FROM [OptionalFields]")));
        addDefinition(f, QStringLiteral("Heating"), eOFProperty);
        data::Connection other;
        QVERIFY(f.database.openAnother(other));
        QVector<OptionalFieldRow> here;
        QVector<OptionalFieldRow> there;
        QVERIFY(load(f.connection(), true, eOFProperty, &here));
        QVERIFY(load(other, true, eOFProperty, &there));
        QCOMPARE(here.size(), 1);

        // The two workstations change different columns, Required here and Name below. The second
        // write is still refused, since the whole row is compared and not just the edited column.
        there[0].Required = 1;
        QVERIFY(write(other, there[0]));
        here[0].Name = QStringLiteral("Heat Source");
        QVERIFY(!write(f.connection(), here[0]));
        QCOMPARE(f.dialogs.count(), 1);
        QVERIFY(f.dialogs.last().text.contains(QStringLiteral("changed on another workstation")));
        // Looked up under the old name: the refused rename has not reached the table, while the
        // other workstation's Required has.
        QCOMPARE(stored(f, QStringLiteral("Name"), QStringLiteral("Heating")).toString(), QStringLiteral("Heating"));
        QCOMPARE(stored(f, QStringLiteral("Required"), QStringLiteral("Heating")).toInt(), 1);
        // The edit is kept; saving it again, now knowingly, stores it.
        QCOMPARE(here[0].Name, QStringLiteral("Heat Source"));
        // Works the second time because the refusal left the row comparing against the values now
        // stored.
        QVERIFY(write(f.connection(), here[0]));
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [OptionalFields] WHERE [Name] = 'Heat Source'")).toInt(), 1);
    }

    // With nothing stored for units, the form says so once and offers a row with defaults: order
    // 1, Data, Text. Closing without touching that row must not store it.
    void emptyTableOffersOneNewDefinition()
    {
        TablesFixture f;
        OptFieldsDialog d(f, eOFUnit);
        QCOMPARE(d.form.windowTitle(), QStringLiteral("Tenmora - Unit Optional Fields"));
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("No Optional Fields Found"));
        QCOMPARE(f.dialogs.last().text, QStringLiteral("There are currently no Unit Optional Fields\r\nentered in the database."));
        QCOMPARE(d.grid()->rowCount(), 1);
        QCOMPARE(d.grid()->cellText(0, ColOrder), QStringLiteral("1"));
        QCOMPARE(d.grid()->cellText(0, ColFieldType), QStringLiteral("Data"));
        QCOMPARE(d.grid()->cellText(0, ColDataType), QStringLiteral("Text"));
        d.form.close();
        QVERIFY(!d.form.isVisible());
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [OptionalFields]")).toInt(), 0);
    }

    // The name still in the editor is taken over by closing.
    void nameTypedThenClosedIsStored_data() { TestDatabase::addBackendData(); }
    void nameTypedThenClosedIsStored()
    {
        QFETCH(QString, backend);
        TablesFixture f(backend);
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        OptFieldsDialog d(f, eOFUnit);
        // Nothing leaves the editor before the form closes, so closing has to take the text over,
        // trim it to Parking and write the row.
        d.typeName(0, QStringLiteral(" Parking "));
        d.form.close();
        QVERIFY(!d.form.isVisible());
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [OptionalFields]")).toInt(), 1);
        // Units are stored as 1 in TableFrom and properties as 0.
        QCOMPARE(stored(f, QStringLiteral("TableFrom"), QStringLiteral("Parking")).toInt(), 1);
        QCOMPARE(stored(f, QStringLiteral("optOrder"), QStringLiteral("Parking")).toInt(), 1);
        QCOMPARE(stored(f, QStringLiteral("Active"), QStringLiteral("Parking")).toInt(), 1);
        QCOMPARE(stored(f, QStringLiteral("optList"), QStringLiteral("Parking")).toInt(), -1);
    }

    void definitionWithoutANameIsRefused()
    {
        TablesFixture f;
        OptFieldsDialog d(f, eOFProperty);
        // Opening on an empty table has already shown a message; clearing it makes sure the one
        // examined below comes from closing.
        f.dialogs.clear();
        d.grid()->moveTo(0, ColRequired);
        // Space ticks Required, which turns the untouched row into an edited one that has to be
        // saved and so needs a name.
        QTest::keyClick(d.grid(), Qt::Key_Space);
        d.form.close();
        QVERIFY(d.form.isVisible());
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Missing Field Name"));
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [OptionalFields]")).toInt(), 0);
        d.typeName(0, QStringLiteral("Pool"));
        d.form.close();
        QVERIFY(!d.form.isVisible());
        // Required was ticked before the refused close, so finding 1 shows that the refusal kept
        // the entry.
        QCOMPARE(stored(f, QStringLiteral("Required"), QStringLiteral("Pool")).toInt(), 1);
    }

    void yesNoFieldHasNoDataTypeOrList()
    {
        TablesFixture f;
        // Data type 2 is List, and list 17 is shown as Heating Type.
        addDefinition(f, QStringLiteral("Heating"), eOFProperty, 0, 2, 17);
        OptFieldsDialog d(f, eOFProperty);
        QCOMPARE(d.grid()->cellText(0, ColList), QStringLiteral("Heating Type"));
        // A Yes/No field has neither data type nor list, so both cells go blank and are later
        // stored as 0 and -1.
        d.choose(0, ColFieldType, QStringLiteral("Yes/No"));
        QCOMPARE(d.grid()->cellText(0, ColDataType), QString());
        QCOMPARE(d.grid()->cellText(0, ColList), QString());
        d.grid()->moveTo(0, ColDataType);
        // The cell can be the current one, but no editor may open in it for a Yes/No field.
        QVERIFY(!d.grid()->editingCell().isValid());
        QVERIFY(d.form.qvbSave_Click());
        QCOMPARE(stored(f, QStringLiteral("FieldType"), QStringLiteral("Heating")).toInt(), 1);
        QCOMPARE(stored(f, QStringLiteral("DataType"), QStringLiteral("Heating")).toInt(), 0);
        QCOMPARE(stored(f, QStringLiteral("optList"), QStringLiteral("Heating")).toInt(), -1);
        d.choose(0, ColFieldType, QStringLiteral("Dual"));
        // Going back to a type that holds data starts again at Text; the earlier List is not
        // restored.
        QCOMPARE(d.grid()->cellText(0, ColDataType), QStringLiteral("Text"));
    }

    void listTypeNeedsItsListChosen_data() { TestDatabase::addBackendData(); }
    void listTypeNeedsItsListChosen()
    {
        QFETCH(QString, backend);
        TablesFixture f(backend);
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        addDefinition(f, QStringLiteral("Area"), eOFProperty, 0, 2, 7);
        // A second definition is needed so that there is another row to move to, which is what
        // writes the first.
        addDefinition(f, QStringLiteral("Other"), eOFProperty);
        OptFieldsDialog d(f, eOFProperty);
        d.choose(0, ColDataType, QStringLiteral("Text"));
        // Choosing Text leaves the list cell filled. Choosing List next empties it, so the user
        // has to pick a list and does not inherit the old one.
        QCOMPARE(d.grid()->cellText(0, ColList), QStringLiteral("Area"));
        d.choose(0, ColDataType, QStringLiteral("List"));
        QCOMPARE(d.grid()->cellText(0, ColList), QString());
        d.choose(0, ColList, QStringLiteral("Country"));
        // The row is written when another row is entered.
        d.grid()->moveTo(1, ColName);
        QCOMPARE(stored(f, QStringLiteral("DataType"), QStringLiteral("Area")).toInt(), 2);
        // Country is list 0, a real choice that must not be mistaken for the -1 of no list.
        QCOMPARE(stored(f, QStringLiteral("optList"), QStringLiteral("Area")).toInt(), 0);
    }

    void addedDefinitionTakesTheNextOrder()
    {
        TablesFixture f;
        addDefinition(f, QStringLiteral("Pool"), eOFProperty);
        // A unit definition must neither appear among the properties nor affect the next order:
        // after Pool with order 1 the new row gets 2.
        addDefinition(f, QStringLiteral("Unit thing"), eOFUnit);
        OptFieldsDialog d(f, eOFProperty);
        QCOMPARE(d.grid()->rowCount(), 1);
        d.grid()->moveTo(0, ColName);
        d.form.qvbAdd_Click();
        QCOMPARE(d.grid()->rowCount(), 2);
        QCOMPARE(d.grid()->cellText(1, ColOrder), QStringLiteral("2"));
        d.typeName(1, QStringLiteral("Garage"));
        QVERIFY(d.form.qvbSave_Click());
        QCOMPARE(stored(f, QStringLiteral("optOrder"), QStringLiteral("Garage")).toInt(), 2);
        QCOMPARE(stored(f, QStringLiteral("TableFrom"), QStringLiteral("Garage")).toInt(), 0);
    }

    void retiredDefinitionsShowOnlyOnRequest()
    {
        TablesFixture f;
        addDefinition(f, QStringLiteral("Pool"), eOFProperty);
        addDefinition(f, QStringLiteral("Old"), eOFProperty);
        QVERIFY(f.run(QStringLiteral("UPDATE [OptionalFields] SET [Active] = 0 WHERE [Name] = 'Old'")));
        OptFieldsDialog d(f, eOFProperty);
        QCOMPARE(d.grid()->rowCount(), 1);
        d.grid()->moveTo(0, ColActive);
        // Only the row in memory is changed here; Pool is not yet written as inactive.
        QTest::keyClick(d.grid(), Qt::Key_Space);
        QCOMPARE(d.form.rows().at(0).Active, 0);
        // Ticking the box loads the list again, so the pending change has to be written first or
        // it would be lost. Both definitions are then inactive and both are listed.
        QTest::mouseClick(child<QCheckBox>(d.form, QStringLiteral("chkShowInactive")), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(stored(f, QStringLiteral("Active"), QStringLiteral("Pool")).toInt(), 0);
        QCOMPARE(d.grid()->rowCount(), 2);
    }
};
TENMORA_TEST(TestOptFields)
#include "tst_OptFields.moc"
