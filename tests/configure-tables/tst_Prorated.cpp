/*
 * Drives the prorated-rent dialog through its real grid editor and reads the ProratedRent table
 * back with SQL to see what was written. Each dialog test first builds a TablesFixture, prepares
 * rows if it needs them, and then opens the form on the fixture's connection. A grid row pairs two
 * days: columns 0 to 4 are the move-out half of day row + 1, columns 5 to 9 the move-in half of
 * day 31 - row. The IDs in the SQL checks follow from that pairing. Two tests check display and
 * parse alone, with no dialog.
 */
#include "configure/ProratedRules.h"
#include "configure/frmProrated.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "tests/configure-tables/TablesFixture.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace prorated;

namespace {

// Declare it after the fixture, since the form works on the fixture's connection and has to be
// destroyed first.
struct ProratedDialog
{
    explicit ProratedDialog(TablesFixture &f) : form(f.connection(), false)
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    FlexGrid *grid() { return form.grid(); }
    // Selecting all first makes the keys replace the cell's text. The editor stays open
    // afterwards, so the entry is pending until the test leaves the row, saves or closes. A
    // failing QVERIFY returns from this helper only, and the calling test runs on.
    void type(int row, int column, const QString &text)
    {
        QVERIFY(grid()->moveTo(row, column));
        grid()->editBox()->selectAll();
        QTest::keyClicks(grid()->editBox(), text);
    }

    frmProrated form;
};

// Every update of a day's row is logged, so a test can count the writes.
void logUpdates(TablesFixture &f)
{
    // The log table has to exist by the time the trigger first fires, or the update being logged
    // would fail with it.
    QVERIFY(f.run(QStringLiteral("CREATE TABLE [UpdateLog] ([DayID] INTEGER)")));
    // A trigger body holds a ';', which the data layer would split, so it goes in directly.
    {
        // The inner block destroys the database handle and the query before removeDatabase is
        // called; Qt warns that a connection is still in use while copies of it live.
        QSqlDatabase direct = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("triggers"));
        // It opens the fixture's own database file, so the trigger joins the schema that the
        // dialog's connection writes to.
        direct.setDatabaseName(QDir(f.database.folder()).filePath(QStringLiteral("TenmoraDB.db")));
        QVERIFY(direct.open());
        QSqlQuery query(direct);
        // SQLite fires the trigger once for each updated row, so one statement touching two days
        // leaves two log entries.
        QVERIFY(query.exec(QStringLiteral("CREATE TRIGGER LogProrated AFTER UPDATE ON ProratedRent BEGIN "
                                          "INSERT INTO UpdateLog (DayID) VALUES (NEW.ID); END")));
        direct.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("triggers"));
}

}

// Qt Test runs a _data slot to supply the rows for the test it is named after. Because Q_OBJECT
// stands in a source file, the .moc include at the end is required.
class TestProrated : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Zero shows as blank and exactly 1 as words. Other factors are cut to five decimals, so 1/31
    // = 0.032258... gives 0.03226, while a whole number keeps one decimal.
    void factorsShowByTheDisplayRule_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing") << 0.0 << "";
        QTest::newRow("full") << 1.0 << "Full Rate";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("a day of 31") << 1.0 / 31 << "0.03226";
        QTest::newRow("above one") << 2.0 << "2.0";
    }
    void factorsShowByTheDisplayRule()
    {
        QFETCH(double, factor);
        QFETCH(QString, shown);
        QCOMPARE(display(factor), shown);
    }

    // The words shown for a factor of 1 are cell text as well, so they must read back as 1; an
    // unknown word gives no value rather than 0.
    void fullRateReadsAsOne()
    {
        QCOMPARE(parse(QStringLiteral("Full Rate")).value(), 1.0);
        QVERIFY(!parse(QStringLiteral("half")).has_value());
    }

    // The halves run in opposite directions and meet on row 15, where 15 + 1 and 31 - 15 are both
    // day 16.
    void halvesAreMirrored()
    {
        TablesFixture f;
        ProratedDialog d(f);
        QCOMPARE(d.grid()->rowCount(), Days);
        QCOMPARE(d.grid()->cellText(0, 0), f.value(QStringLiteral("SELECT [MoveDay] FROM [ProratedRent] WHERE [ID] = 1")).toString());
        QCOMPARE(d.grid()->cellText(0, 5), f.value(QStringLiteral("SELECT [MoveDay] FROM [ProratedRent] WHERE [ID] = 31")).toString());
        QCOMPARE(d.grid()->cellText(15, 0), d.grid()->cellText(15, 5));
    }

    // 0.5 typed in the first row's move-in 28-day cell belongs to day 31; leaving the row
    // writes day 31's move-in factors and day 1's move-out factors, once each.
    void rowWritesBothHalvesOnce()
    {
        TablesFixture f;
        // The seeded values sit in columns the test does not type in, so the later checks show
        // that writing a half keeps its other factors.
        QVERIFY(f.run(QStringLiteral("UPDATE [ProratedRent] SET [In29Days] = 0.25, [Out30Days] = 1")));
        // Logging starts after the seeding update, which would otherwise add its own entries and
        // break the count of 0 below.
        logUpdates(f);
        ProratedDialog d(f);
        QCOMPARE(d.grid()->cellText(0, 3), QStringLiteral("Full Rate"));
        d.type(0, 6, QStringLiteral("0.5"));
        QCOMPARE(d.grid()->cellText(0, 6), QStringLiteral("0.5"));
        QVERIFY(child<CommandButton>(d.form, QStringLiteral("qvbSave"))->isEnabled());
        // Moving over cells changes none of them.
        d.grid()->moveTo(0, 3);
        d.grid()->moveTo(0, 7);
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [UpdateLog]")).toInt(), 0);
        d.grid()->moveTo(1, 6);
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [UpdateLog]")).toInt(), 2);
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [UpdateLog] WHERE [DayID] = 31")).toInt(), 1);
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [UpdateLog] WHERE [DayID] = 1")).toInt(), 1);
        QCOMPARE(f.value(QStringLiteral("SELECT [In28Days] FROM [ProratedRent] WHERE [ID] = 31")).toDouble(), 0.5);
        QCOMPARE(f.value(QStringLiteral("SELECT [In29Days] FROM [ProratedRent] WHERE [ID] = 31")).toDouble(), 0.25);
        QCOMPARE(f.value(QStringLiteral("SELECT [Out30Days] FROM [ProratedRent] WHERE [ID] = 1")).toDouble(), 1.0);
        // Day 1's move-in half is shown on row 30, so typing on row 0 must leave it alone.
        QCOMPARE(f.value(QStringLiteral("SELECT [In28Days] FROM [ProratedRent] WHERE [ID] = 1")).toDouble(), 0.0);
        QVERIFY(!child<CommandButton>(d.form, QStringLiteral("qvbSave"))->isEnabled());
    }

    void typedFactorsAreShownAndSaved_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("stored");
        QTest::newRow("one") << "1" << "Full Rate" << 1.0;
        QTest::newRow("quarter") << "0.25" << "0.25" << 0.25;
        QTest::newRow("two") << "2" << "2.0" << 2.0;
        QTest::newRow("zero") << "0" << "" << 0.0;
    }
    void typedFactorsAreShownAndSaved()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, stored);
        TablesFixture f;
        // 0.75 differs from each stored value in the data rows, so a save that wrote nothing would
        // fail. Row 4, column 2 is Out29Days of day 5.
        QVERIFY(f.run(QStringLiteral("UPDATE [ProratedRent] SET [Out29Days] = 0.75")));
        ProratedDialog d(f);
        d.type(4, 2, typed);
        QCOMPARE(d.grid()->cellText(4, 2), shown);
        QVERIFY(d.form.qvbSave_Click());
        QCOMPARE(f.value(QStringLiteral("SELECT [Out29Days] FROM [ProratedRent] WHERE [ID] = 5")).toDouble(), stored);
    }

    void typingIntoAFullRateCellReplacesIt()
    {
        TablesFixture f;
        QVERIFY(f.run(QStringLiteral("UPDATE [ProratedRent] SET [Out28Days] = 1 WHERE [ID] = 3")));
        ProratedDialog d(f);
        // There is no selectAll here: arriving on the cell must by itself let the first key
        // replace the words, or the digits would be mixed into them.
        QVERIFY(d.grid()->moveTo(2, 1));
        QCOMPARE(d.grid()->editBox()->text(), QStringLiteral("Full Rate"));
        QTest::keyClicks(d.grid()->editBox(), QStringLiteral("0.75"));
        QCOMPARE(d.grid()->cellText(2, 1), QStringLiteral("0.75"));
        // The form's table is indexed by day - 1 and holds the typed factor before any save;
        // Out[0] is the 28-day one.
        QCOMPARE(d.form.table()[2].Out[0], 0.75);
    }

    void closingSavesPendingChanges_data() { TestDatabase::addBackendData(); }
    void closingSavesPendingChanges()
    {
        QFETCH(QString, backend);
        TablesFixture f(backend);
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        ProratedDialog d(f);
        // Row 30, column 9 is the In31Days factor of day 31 - 30 = 1.
        d.type(30, 9, QStringLiteral("0.1"));
        d.form.close();
        QVERIFY(!d.form.isVisible());
        QCOMPARE(f.value(QStringLiteral("SELECT [In31Days] FROM [ProratedRent] WHERE [ID] = 1")).toDouble(), 0.1);
    }

    // A write the database refuses is reported and stays pending; the dialog does not close on it.
    void failedWriteStaysPending()
    {
        TablesFixture f;
        ProratedDialog d(f);
        d.type(3, 1, QStringLiteral("0.5"));
        // Renaming the table makes the write fail while the connection itself keeps working.
        QVERIFY(f.run(QStringLiteral("ALTER TABLE [ProratedRent] RENAME TO [ProratedAway]")));
        QVERIFY(!d.form.qvbSave_Click());
        QVERIFY(f.dialogs.count() >= 1);
        QVERIFY(d.grid()->isRowChanged(3));
        d.form.close();
        QVERIFY(d.form.isVisible());
        QVERIFY(f.run(QStringLiteral("ALTER TABLE [ProratedAway] RENAME TO [ProratedRent]")));
        // The same edit is written now without being typed again, which shows that the refused
        // save and the refused close both kept it.
        d.form.close();
        QVERIFY(!d.form.isVisible());
        QCOMPARE(f.value(QStringLiteral("SELECT [Out28Days] FROM [ProratedRent] WHERE [ID] = 4")).toDouble(), 0.5);
    }

    void daysWithoutARowCannotBeEdited()
    {
        TablesFixture f;
        QVERIFY(f.run(QStringLiteral("DELETE FROM [ProratedRent] WHERE [ID] > 29")));
        ProratedDialog d(f);
        // Row 0's move-in half would be day 31, which does not exist; its move-out half is day 1.
        QVERIFY(d.grid()->moveTo(0, 6));
        // Moving to the cell succeeds; what marks it as locked is that no editor opens on it.
        QVERIFY(!d.grid()->editingCell().isValid());
        QVERIFY(d.grid()->moveTo(0, 1));
        QVERIFY(d.grid()->editingCell().isValid());
    }
};
TENMORA_TEST(TestProrated)
#include "tst_Prorated.moc"
