/*
 * Checks the income field list, both through the load and write functions and through the form
 * with its editable grid. The form tests fill [IncomeField], open the form and edit cells as a
 * user would, then compare the grid, the form's rows and the table. An edit first changes the row
 * in memory and reaches the table when another row is entered or the form closes, so the order of
 * moves and queries matters. The tests with two workstations use a second connection to the same
 * database.
 */
#include "configure/IncomeFieldRules.h"
#include "configure/frmIncome.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "tests/configure-tables/TablesFixture.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>

using namespace income;

namespace {

// Type is the number stored for the kind of income, counted from 1; active is 1 or 0. The ID is
// not supplied by the INSERT.
void addField(TablesFixture &f, const QString &name, int type, int active)
{
    QVERIFY(f.run(QStringLiteral("INSERT INTO [IncomeField] ([FieldName], [Type], [Active]) VALUES (?, ?, ?)"),
                  {name, type, active}));
}

// Drives the form through its grid, in which column 0 is Active, 1 the type and 2 the name. The
// form uses the fixture's connection, so the fixture must outlive it.
struct IncomeDialog
{
    explicit IncomeDialog(TablesFixture &f) : form(f.connection(), false)
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    FlexGrid *grid() { return form.grid(); }
    CommandButton *button(const char *name) { return child<CommandButton>(form, QString::fromLatin1(name)); }
    // A click on a cell, as the user makes it.
    void click(int row, int column)
    {
        const QRect rect = grid()->visualItemRect(grid()->item(row, column));
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the grid itself.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void typeName(int row, const QString &text)
    {
        grid()->moveTo(row, 2);
        // Selecting everything first makes the keys replace the old name and not add to it.
        grid()->editBox()->selectAll();
        QTest::keyClicks(grid()->editBox(), text);
    }
    void chooseType(int row, int type)
    {
        grid()->moveTo(row, 1);
        QComboBox *list = grid()->dropDown();
        // Types count from 1 and list entries from 0, so type 3 is entry 2.
        list->setCurrentIndex(type - 1);
        // Setting the index from code does not emit activated, which Qt keeps for a user's choice,
        // so it is sent by hand.
        Q_EMIT list->activated(type - 1);
    }

    frmIncome form;
};

}

class TestIncome : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyListShowsOnlyTheHeader()
    {
        TablesFixture f;
        QVERIFY(f.run(QStringLiteral("DELETE FROM [IncomeField]")));
        IncomeDialog d(f);
        // The header is not counted as a row, so an empty list gives 0.
        QCOMPARE(d.grid()->rowCount(), 0);
        QVERIFY(!d.button("qvbSave")->isEnabled());
        d.form.close();
        QVERIFY(!d.form.isVisible());
    }

    void addedFieldIsInsertedWhenItsRowIsLeft_data() { TestDatabase::addBackendData(); }
    void addedFieldIsInsertedWhenItsRowIsLeft()
    {
        QFETCH(QString, backend);
        TablesFixture f(backend);
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        QVERIFY(f.run(QStringLiteral("DELETE FROM [IncomeField]")));
        addField(f, QStringLiteral("Wages"), 1, 1);
        IncomeDialog d(f);
        d.form.qvbAdd_Click();
        QCOMPARE(d.grid()->rowCount(), 2);
        d.chooseType(1, 3);
        d.typeName(1, QStringLiteral("Savings  "));
        // The name reaches the row at every key, without its outer blanks.
        QCOMPARE(d.form.rows().at(1).FieldName, QStringLiteral("Savings"));
        // Still only Wages: the new row lives in memory while the cursor stays on it.
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [IncomeField]")).toInt(), 1);
        // Moving to row 0 leaves the new row, and that is what inserts it.
        d.grid()->moveTo(0, 2);
        QCOMPARE(f.value(QStringLiteral("SELECT [Type] FROM [IncomeField] WHERE [FieldName] = 'Savings'")).toInt(), 3);
        QCOMPARE(f.value(QStringLiteral("SELECT [Active] FROM [IncomeField] WHERE [FieldName] = 'Savings'")).toInt(), 1);
        // After the insert the row in memory carries its key; an ID of 0 would mean it was not
        // taken over.
        QVERIFY(d.form.rows().at(1).ID != 0);
        QCOMPARE(f.dialogs.count(), 0);
    }

    void updateOverwroteAnotherWorkstationsChange_data() { TestDatabase::addBackendData(); }
    // Both connections load the same row before either writes. The first write wins, and the
    // second must be refused because the stored row no longer matches what it loaded.
    void updateOverwroteAnotherWorkstationsChange()
    {
        QFETCH(QString, backend);
        TablesFixture f(backend);
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        QVERIFY(f.run(QStringLiteral("DELETE FROM [IncomeField]")));
        addField(f, QStringLiteral("Wages"), 1, 1);
        data::Connection other;
        QVERIFY(f.database.openAnother(other));
        QVector<IncomeFieldRow> here;
        QVector<IncomeFieldRow> there;
        QVERIFY(load(f.connection(), true, &here));
        QVERIFY(load(other, true, &there));
        QCOMPARE(here.size(), 1);

        there[0].FieldName = QStringLiteral("Salary");
        QVERIFY(write(other, there[0]));
        here[0].FieldName = QStringLiteral("Earnings");
        QVERIFY(!write(f.connection(), here[0]));
        QCOMPARE(f.dialogs.count(), 1);
        QVERIFY(f.dialogs.last().text.contains(QStringLiteral("changed on another workstation")));
        QCOMPARE(f.value(QStringLiteral("SELECT [FieldName] FROM [IncomeField]")).toString(), QStringLiteral("Salary"));
        // The edit is kept; saving it again, now knowingly, stores it.
        QCOMPARE(here[0].FieldName, QStringLiteral("Earnings"));
        // The same call now succeeds, so the refused write must also have brought the row's basis
        // for comparison up to date while keeping the edited name.
        QVERIFY(write(f.connection(), here[0]));
        QCOMPARE(f.value(QStringLiteral("SELECT [FieldName] FROM [IncomeField]")).toString(), QStringLiteral("Earnings"));
        // The other workstation's copy is now the stale one.
        there[0].Active = 0;
        // This copy last knew Salary, but the table now holds Earnings, so the write is refused
        // and Active stays 1.
        QVERIFY(!write(other, there[0]));
        QCOMPARE(f.value(QStringLiteral("SELECT [Active] FROM [IncomeField]")).toInt(), 1);
    }

    // A row that is gone gets a different message from one that was changed, so write has to tell
    // the two cases apart.
    void updateOfARemovedFieldIsReported()
    {
        TablesFixture f;
        QVERIFY(f.run(QStringLiteral("DELETE FROM [IncomeField]")));
        addField(f, QStringLiteral("Wages"), 1, 1);
        QVector<IncomeFieldRow> rows;
        QVERIFY(load(f.connection(), true, &rows));
        QVERIFY(f.run(QStringLiteral("DELETE FROM [IncomeField]")));
        rows[0].FieldName = QStringLiteral("Salary");
        QVERIFY(!write(f.connection(), rows[0]));
        QCOMPARE(f.dialogs.count(), 1);
        QVERIFY(f.dialogs.last().text.contains(QStringLiteral("may have been removed")));
    }

    // Adding a row is not yet an edit: closing at once must neither store a nameless field nor
    // hold the form open.
    void untouchedAddedRowIsNotWritten()
    {
        TablesFixture f;
        QVERIFY(f.run(QStringLiteral("DELETE FROM [IncomeField]")));
        IncomeDialog d(f);
        d.form.qvbAdd_Click();
        d.form.close();
        QVERIFY(!d.form.isVisible());
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [IncomeField]")).toInt(), 0);
    }

    void clickingActiveOfAnotherRowWritesThePendingRowFirst()
    {
        TablesFixture f;
        QVERIFY(f.run(QStringLiteral("DELETE FROM [IncomeField]")));
        addField(f, QStringLiteral("Wages"), 1, 1);
        addField(f, QStringLiteral("Pension"), 1, 1);
        IncomeDialog d(f);
        d.typeName(0, QStringLiteral(" Salary"));
        // One click does two things: leaving row 0 writes Salary, without its leading blank, and
        // the click itself turns Pension's Active from 1 to 0.
        d.click(1, 0);
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [IncomeField] WHERE [FieldName] = 'Salary'")).toInt(), 1);
        QCOMPARE(d.form.rows().at(1).Active, 0);
        // The row in memory and the mark in the cell must agree after the click.
        QCOMPARE(d.grid()->item(1, 0)->data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // Pension's change is still pending, which is why Save is enabled.
        QVERIFY(d.button("qvbSave")->isEnabled());
        // Closing writes without a question; the inactive field stays listed until reopened.
        d.form.close();
        QCOMPARE(f.dialogs.count(), 0);
        QCOMPARE(f.value(QStringLiteral("SELECT [Active] FROM [IncomeField] WHERE [FieldName] = 'Pension'")).toInt(), 0);
    }

    void showInactiveListsEveryField()
    {
        TablesFixture f;
        QVERIFY(f.run(QStringLiteral("DELETE FROM [IncomeField]")));
        addField(f, QStringLiteral("Wages"), 1, 1);
        addField(f, QStringLiteral("Old"), 2, 0);
        IncomeDialog d(f);
        QCOMPARE(d.grid()->rowCount(), 1);
        // Ticking the box loads the list again, now with the inactive field: one row becomes two,
        // and type 2 is shown as Allowance.
        QTest::mouseClick(child<QCheckBox>(d.form, QStringLiteral("chkShowInactive")), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(d.grid()->rowCount(), 2);
        QCOMPARE(d.grid()->cellText(1, 1), QStringLiteral("Allowance"));
        QCOMPARE(d.grid()->cellText(1, 2), QStringLiteral("Old"));
    }

    void nameLongerThanItsColumnIsRefusedAsTyped()
    {
        TablesFixture f;
        addField(f, QStringLiteral("Wages"), 1, 1);
        IncomeDialog d(f);
        // Sixty characters only prove the limit while NameLength is below 60. Existing fields are
        // not deleted here, so row 0 need not be Wages; the limit holds for whichever name is
        // edited.
        d.typeName(0, QString(60, QLatin1Char('x')));
        QCOMPARE(d.grid()->editBox()->text().size(), NameLength);
    }
};
TENMORA_TEST(TestIncome)
#include "tst_Income.moc"
