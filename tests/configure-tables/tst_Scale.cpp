/*
 * Tests the one dialog that edits three scale tables, the table being chosen by the number given
 * to its constructor. Tests add or seed rows, type through the grid's editor, and commit by Save,
 * by leaving the row or cell, or by closing, then compare the table, the grid and the form's
 * entries. Amounts are stored as whole numbers of ten-thousandths, so 12.5 is 125000 in SQL.
 * Individuals is plain text, so a row may be labelled with a word.
 */
#include "configure/ScaleRules.h"
#include "configure/frmScale.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "tests/configure-tables/TablesFixture.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>

using namespace scales;

namespace {

// Declare it after the fixture, whose connection the form uses until it is destroyed.
struct ScaleDialog
{
    ScaleDialog(TablesFixture &f, int which) : form(f.connection(), which, false)
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    FlexGrid *grid() { return form.grid(); }
    // The typed text is left in the open editor, so each test decides what commits it: Save, a
    // move, Tab or closing.
    void type(int row, int column, const QString &text)
    {
        grid()->moveTo(row, column);
        grid()->editBox()->selectAll();
        QTest::keyClicks(grid()->editBox(), text);
    }

    frmScale form;
};

}

class TestScale : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The table name from each data row is also where the test inserts, so a form reading the
    // wrong table would show no row.
    void eachScaleHasItsTableAndCaption_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::newRow("ODSP") << int(eScODSP) << "ODSPScale" << "Tenmora - ODSP Scales" << "ODSP - Table 5";
        QTest::newRow("OW single") << int(eScOWSingle) << "OWSingleScale" << "Tenmora - OW Single + Dep Scales" << "OW - Table 3";
        QTest::newRow("OW other") << int(eScOWOther) << "OWOtherScale" << "Tenmora - OW Other Scales" << "OW - Table 4";
    }
    void eachScaleHasItsTableAndCaption()
    {
        QFETCH(int, which);
        QFETCH(QString, table);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        TablesFixture f;
        // A table name cannot be bound as an SQL parameter, so it is put into the statement text.
        // The raw rent of 1000000 stands for 100.
        QVERIFY(f.run(QStringLiteral("INSERT INTO [%1] ([Individuals], [Rent], [Income]) VALUES ('1', 1000000, 2000000)").arg(table)));
        ScaleDialog d(f, which);
        QCOMPARE(d.form.windowTitle(), caption);
        QCOMPARE(child<QLabel>(d.form, QStringLiteral("lblTable"))->text(), title);
        QCOMPARE(d.grid()->rowCount(), 1);
        QCOMPARE(d.grid()->cellText(0, 0), QStringLiteral("1"));
        // The expected text comes from Currency itself, so the check does not depend on how an
        // amount is formatted.
        QCOMPARE(d.grid()->cellText(0, 1), Currency::fromRaw(1000000).toCurrencyString());
    }

    void insertThenUpdateOnASecondSave_data() { TestDatabase::addBackendData(); }
    void insertThenUpdateOnASecondSave()
    {
        QFETCH(QString, backend);
        TablesFixture f(backend);
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        ScaleDialog d(f, eScOWOther);
        QCOMPARE(d.grid()->rowCount(), 0);
        // Add puts an empty row into the grid, which is row 0 here because the table starts empty.
        d.form.qvbAdd_Click();
        d.type(0, 0, QStringLiteral("2"));
        d.type(0, 1, QStringLiteral("12.5"));
        QVERIFY(d.form.qvbSave_Click());
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [OWOtherScale]")).toInt(), 1);
        // 12.5 times 10000 is 125000.
        QCOMPARE(f.value(QStringLiteral("SELECT [Rent] FROM [OWOtherScale]")).toLongLong(), 125000);
        // The first save has to bring the new row's ID back into the entry, because the second
        // save must address that same row instead of inserting another.
        const qint32 id = d.form.entries().at(0).ID;
        QVERIFY(id != 0);
        // A comma between thousands is accepted: 1,500 becomes 1500 times 10000, or 15000000.
        d.type(0, 2, QStringLiteral("1,500"));
        QVERIFY(d.form.qvbSave_Click());
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [OWOtherScale]")).toInt(), 1);
        QCOMPARE(f.value(QStringLiteral("SELECT [Income] FROM [OWOtherScale] WHERE [ID] = ?"), {id}).toLongLong(), 15000000);
        QCOMPARE(d.form.entries().at(0).ID, id);
    }

    void typedAmountReplacesTheShownOne()
    {
        TablesFixture f;
        QVERIFY(f.run(QStringLiteral("INSERT INTO [ODSPScale] ([Individuals], [Rent], [Income]) VALUES ('1', 6500000, 0)")));
        ScaleDialog d(f, eScODSP);
        // The cell shows 650 (6500000 raw) and nothing is selected by the test. The keys must
        // replace that amount, giving 700 and not a mix of both numbers.
        QVERIFY(d.grid()->moveTo(0, 1));
        QTest::keyClicks(d.grid()->editBox(), QStringLiteral("700"));
        QVERIFY(d.form.qvbSave_Click());
        QCOMPARE(f.value(QStringLiteral("SELECT [Rent] FROM [ODSPScale]")).toLongLong(), 7000000);
        QCOMPARE(d.grid()->cellText(0, 1), Currency::fromRaw(7000000).toCurrencyString());
    }

    // A new row holding only an amount does not block closing. It is dropped without an insert.
    void newRowWithoutIndividualsIsNotInserted()
    {
        TablesFixture f;
        ScaleDialog d(f, eScODSP);
        d.form.qvbAdd_Click();
        d.type(0, 1, QStringLiteral("100"));
        d.form.close();
        QVERIFY(!d.form.isVisible());
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [ODSPScale]")).toInt(), 0);
    }

    void movingToAnotherRowWritesTheRowLeft_data() { TestDatabase::addBackendData(); }
    void movingToAnotherRowWritesTheRowLeft()
    {
        QFETCH(QString, backend);
        TablesFixture f(backend);
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        QVERIFY(f.run(QStringLiteral("INSERT INTO [ODSPScale] ([Individuals], [Rent], [Income]) VALUES ('1', 0, 0)")));
        ScaleDialog d(f, eScODSP);
        d.form.qvbAdd_Click();
        d.type(1, 0, QStringLiteral("2"));
        // Leaving the new row 1 is what inserts it; no Save is called before the count.
        d.grid()->moveTo(0, 0);
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [ODSPScale]")).toInt(), 2);
        // This edit is still in the editor when the form closes, so closing has to commit the cell
        // as well as the row.
        d.type(0, 0, QStringLiteral("Single"));
        d.form.close();
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [ODSPScale] WHERE [Individuals] = 'Single'")).toInt(), 1);
    }

    // Individuals take no more than their column holds; an amount the parser cannot read stays
    // in the editor as typed and is refused when the cell is left, naming its column, instead
    // of being read as the number before the letters.
    void badInputIsRefusedAndKept_data()
    {
        // An empty refusedIn marks the row whose text is shortened and accepted; in the others it
        // is the column name expected in the message, which must match letter for letter.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("refusedIn");
        QTest::newRow("individuals over 20") << 0 << QString(25, QLatin1Char('a')) << QString(20, QLatin1Char('a')) << QString();
        QTest::newRow("letters in an amount") << 1 << "12x" << "12x" << "Base Rent";
        QTest::newRow("letter O for zeros in an income") << 2 << "3OO" << "3OO" << "Non-Benifit Income";
    }
    void badInputIsRefusedAndKept()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, refusedIn);
        TablesFixture f;
        QVERIFY(f.run(QStringLiteral("INSERT INTO [ODSPScale] ([Individuals], [Rent], [Income]) VALUES ('1', 50000, 70000)")));
        ScaleDialog d(f, eScODSP);
        // Taken before typing, so it can be compared with the cell after the refusal.
        const QString shown = d.grid()->cellText(0, column);
        d.type(0, column, typed);
        QCOMPARE(d.grid()->editBox()->text(), kept);
        // Tab leaves the cell, and leaving is when an amount is checked.
        QTest::keyClick(d.grid()->editBox(), Qt::Key_Tab);
        if (refusedIn.isEmpty()) {
            QCOMPARE(f.dialogs.count(), 0);
            QCOMPARE(d.grid()->cellText(0, column), kept);
            return;
        }
        QCOMPARE(f.dialogs.titles(), QStringList{QStringLiteral("Invalid Input")});
        QCOMPARE(f.dialogs.last().text,
                 QStringLiteral("The amount as entered in %1 is invalid.\r\nPlease re-enter the amount.").arg(refusedIn));
        // After a refusal the cell and its editor differ on purpose: the cell keeps the old
        // amount, the editor keeps the typed text and the cursor, and the entries below stay at 5
        // and 7.
        QCOMPARE(d.grid()->cellText(0, column), shown);
        QCOMPARE(d.grid()->editingCell(), (grid::Cell{0, column}));
        QCOMPARE(d.grid()->editBox()->text(), kept);
        QCOMPARE(d.form.entries().at(0).Rent, Currency::fromRaw(50000));
        QCOMPARE(d.form.entries().at(0).Income, Currency::fromRaw(70000));
    }
};
TENMORA_TEST(TestScale)
#include "tst_Scale.moc"
