/*
 * Checks how a Recordset is read, moved through, changed and written back, first on sets built in
 * memory and then on sets read through a Connection. The in-memory tests need no database, while
 * the others create the test table in a database of their own, so no test depends on rows left by
 * another. Tests with a matching _data method run once for each backend or value listed there.
 * Write tests follow one path: query, setUpdateTarget, setValue, then update, and some query again
 * to see what was really stored. Failures are expected as a false result, in several tests
 * together with an entry in the connection's error list.
 */
#include "platform/data/Command.h"
#include "tests/data/DataTestTable.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace data;

namespace {

// The connection of a fresh database that holds the test table; null when either failed.
Connection *withTestTable(TestDatabase &db)
{
    // The && keeps createTestTable from running on a database that did not open. The pointer
    // refers to the connection that db hands out, so it must not be used after db is gone.
    return db.isValid() && createTestTable(db.connection()) ? &db.connection() : nullptr;
}

}

class TestRecordset : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Pins down the edges of navigation: a new set stands on its first row, moving past either end
    // sets eof or bof, and column names match in any case.
    void navigatesBothWays()
    {
        Recordset rows({QStringLiteral("ID"), QStringLiteral("Name")}, {},
                       {{1, QStringLiteral("a")}, {2, QStringLiteral("b")}, {3, QStringLiteral("c")}});
        QCOMPARE(rows.recordCount(), 3);
        QVERIFY(!rows.eof() && !rows.bof());
        QCOMPARE(rows.field(QStringLiteral("name")).toText(), QStringLiteral("a"));
        rows.moveNext();
        rows.moveNext();
        QCOMPARE(rows.field(QStringLiteral("NAME")).toText(), QStringLiteral("c"));
        rows.moveNext();
        // Three moves from row 1 of 3 pass the last row. There is no current row now, so a known
        // column reads as null instead of giving the last row's value.
        QVERIFY(rows.eof());
        QVERIFY(rows.field(QStringLiteral("ID")).isNull());
        rows.moveNext(); // stays at the end
        // One step back lands on ID 3 because the extra moveNext above did not count. If moves
        // past the end added up, two steps back would be needed.
        rows.movePrevious();
        QCOMPARE(rows.field(QStringLiteral("ID")).toInt(), 3);
        rows.moveFirst();
        rows.movePrevious();
        QVERIFY(rows.bof());
        rows.moveLast();
        QCOMPARE(rows.field(1).toText(), QStringLiteral("c"));
        // A column the set does not have is told apart by exists(), not by isNull(), which is also
        // true for a known column when no row is current.
        QVERIFY(!rows.field(QStringLiteral("Missing")).exists());

        Recordset none;
        // Without rows both ends hold at once, so a loop that tests eof() first never enters its
        // body.
        QVERIFY(none.eof() && none.bof());
        QCOMPARE(none.recordCount(), 0);
    }

    // Two columns differ only in case, which makes them the same name for a lookup. Each spelling
    // gives index 1, even "name", which matches column 2 exactly, so the second column can be
    // reached by position only.
    void aNameGivenTwiceFindsItsFirstColumn()
    {
        Recordset rows({QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("name")}, {},
                       {{1, QStringLiteral("first"), QStringLiteral("second")}});
        for (const QString &asked : {QStringLiteral("Name"), QStringLiteral("name"), QStringLiteral("NAME")}) {
            QCOMPARE(rows.indexOf(asked), 1);
            QCOMPARE(rows.field(asked).toText(), QStringLiteral("first"));
        }
        QCOMPARE(rows.field(2).name(), QStringLiteral("name"));
        QCOMPARE(rows.field(2).toText(), QStringLiteral("second"));
        QCOMPARE(rows.indexOf(QStringLiteral("Missing")), -1);
    }

    // A report turning a long set into its own rows lets each go as it moves on; a copy taken
    // before keeps its values.
    void aOnePassReaderLetsGoOfTheRowsItLeaves()
    {
        Recordset rows({QStringLiteral("ID"), QStringLiteral("Name")}, {},
                       {{1, QStringLiteral("a")}, {2, QStringLiteral("b")}, {3, QStringLiteral("c")}});
        // The copy is taken before any row is let go. It must keep its own hold on the values, or
        // the loop below would empty it too.
        const Recordset copy = rows;
        QStringList read;
        for (rows.moveFirst(); !rows.eof(); rows.moveNextReleasing())
            read << rows.field(QStringLiteral("Name")).toText();
        QCOMPARE(read, QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        // Letting rows go drops their values, not their places: the count stays 3 and moveLast
        // still finds a row. Its columns exist but read as null, while row index 2 of the copy
        // still holds 3 and "c".
        QCOMPARE(rows.recordCount(), 3);
        rows.moveLast();
        QVERIFY(rows.field(QStringLiteral("ID")).exists());
        QVERIFY(rows.field(QStringLiteral("ID")).isNull());
        QVERIFY(rows.field(1).isNull());
        QCOMPARE(copy.rowValues(2), QList<QVariant>({3, QStringLiteral("c")}));
    }

    // Callers hand sets on with std::move and reuse the variable: what is left reads as empty.
    void aSetMovedFromIsEmptyAndReusable()
    {
        Recordset rows({QStringLiteral("ID")}, {}, {{1}});
        const Recordset taken = std::move(rows);
        QCOMPARE(taken.field(QStringLiteral("id")).toInt(), 1);
        // The columns have to leave together with the rows. If the names stayed behind, hasField
        // would still find ID in a set that has no data for it.
        QCOMPARE(rows.fieldCount(), 0);
        QVERIFY(rows.eof());
        QVERIFY(!rows.hasField(QStringLiteral("ID")));
        QVERIFY(!rows.field(0).exists());
        // The emptied set takes a new row even though it has no columns, and afterwards a whole
        // new set with other columns can be assigned to it.
        rows.addNew();
        QCOMPARE(rows.recordCount(), 1);
        rows = Recordset({QStringLiteral("Name")}, {}, {{QStringLiteral("b")}});
        QCOMPARE(rows.field(QStringLiteral("NAME")).toText(), QStringLiteral("b"));
    }

    // Flags come as numbers or as text. Any of the nonzero numbers here counts as true, -1 as well
    // as 1, null counts as false, and the texts True and False are read by their meaning, so
    // "False" is not true merely for being non-empty.
    void readsFlagsAndDatesAsTheSystemDoes_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("flag");
        QTest::newRow("1") << QVariant(1) << true;
        QTest::newRow("-1 from older rows") << QVariant(-1) << true;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("null") << QVariant() << false;
        QTest::newRow("text True") << QVariant(QStringLiteral("True")) << true;
        QTest::newRow("text False") << QVariant(QStringLiteral("False")) << false;
    }
    void readsFlagsAndDatesAsTheSystemDoes()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, flag);
        QCOMPARE(Field(QStringLiteral("Paid"), stored).toFlag(), flag);
    }

    void writesBackThroughTheBaseTable_data() { TestDatabase::addBackendData(); }
    // Takes one set through a delete, a change and an insert, then reads the table again to
    // compare what the set shows with what was stored.
    void writesBackThroughTheBaseTable()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name],[Flag],[Amount]) VALUES ('keep',1,5);"
                                         "INSERT INTO [TstItem] ([Name],[Flag],[Amount]) VALUES ('gone',1,6);")));

        Recordset rows = c.query(QStringLiteral("SELECT [ID],[Name],[Flag],[Amount],[Stamp] FROM [TstItem] ORDER BY [Name]"));
        // The set was read by a free SELECT, so the table its changes go to has to be named before
        // the first delete or update.
        rows.setUpdateTarget(c, QStringLiteral("TstItem"));
        QCOMPARE(rows.recordCount(), 2);
        // "gone" sorts first
        QVERIFY(rows.deleteCurrent());
        // After the delete the set already stands on "keep" without a move, so the setValue calls
        // below change that row.
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.field(QStringLiteral("Name")).toText(), QStringLiteral("keep"));
        // The flag is given as text on purpose: it has to arrive in the table as a false flag,
        // which the second query confirms.
        QVERIFY(rows.setValue(QStringLiteral("Flag"), QStringLiteral("False")));
        QVERIFY(rows.setValue(QStringLiteral("Amount"), Currency::fromRaw(123456)));
        QVERIFY(rows.update());

        rows.addNew();
        QVERIFY(rows.setValue(QStringLiteral("Name"), QStringLiteral("new")));
        QVERIFY(rows.setValue(QStringLiteral("Stamp"), QDate(2020, 2, 29)));
        QVERIFY(rows.update());
        // The key given by the database is readable from the added row straight after update(),
        // with no new query. The check further down compares it with the stored row's ID.
        const int newId = rows.field(QStringLiteral("ID")).toInt();
        QVERIFY(newId > 0);
        // An unknown column is refused at once by setValue, and the reason is put in the
        // connection's error list as ItemNotFound.
        QVERIFY(!rows.setValue(QStringLiteral("NoSuchField"), 1));
        QCOMPARE(c.errors().item(0).number, ItemNotFound);

        // A separate query, because rows would only show its own values. Sorted by name, "keep"
        // comes first and "new" second, and "gone" is no longer counted.
        Recordset stored = c.query(QStringLiteral("SELECT [ID],[Name],[Flag],[Amount],[Stamp] FROM [TstItem] ORDER BY [Name]"));
        QCOMPARE(stored.recordCount(), 2);
        QCOMPARE(stored.field(QStringLiteral("Name")).toText(), QStringLiteral("keep"));
        QVERIFY(!stored.field(QStringLiteral("Flag")).toFlag());
        QCOMPARE(stored.field(QStringLiteral("Amount")).toCurrency(), Currency::fromRaw(123456));
        stored.moveNext();
        QCOMPARE(stored.field(QStringLiteral("ID")).toInt(), newId);
        QCOMPARE(stored.field(QStringLiteral("Stamp")).toDate(), QDate(2020, 2, 29));
    }

    // A statement run again hands its column names on, but a column whose type follows the
    // first row's value (an expression on SQLite) must be read by this result's type.
    void aRepeatedQueryReadsEachResultByItsOwnColumns_data() { TestDatabase::addBackendData(); }
    void aRepeatedQueryReadsEachResultByItsOwnColumns()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        Connection *opened = withTestTable(db);
        QVERIFY2(opened, qPrintable(db.problem()));
        Connection &c = *opened;
        QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name],[Qty],[Rate]) VALUES ('whole',7,NULL);"
                                         "INSERT INTO [TstItem] ([Name],[Qty],[Rate]) VALUES ('part',NULL,1.5);")));
        // For 'whole' the rate is null, so the value is the quantity 7. For 'part' it is the rate
        // 1.5. The same text and column names thus give an integer in one run and a fraction in
        // the next.
        const QString sql = QStringLiteral("SELECT [ID], CASE WHEN [Rate] IS NULL THEN [Qty] ELSE [Rate] END AS [Value] "
                                           "FROM [TstItem] WHERE [Name] = ?");
        bool ok = false;
        Recordset whole = c.query(sql, {QStringLiteral("whole")}, &ok);
        QVERIFY(ok);
        QCOMPARE(whole.field(QStringLiteral("value")).toInt64(), 7);
        Recordset part = c.query(sql, {QStringLiteral("part")}, &ok);
        QVERIFY(ok);
        QCOMPARE(part.fieldNames(), whole.fieldNames());
        // The type is checked as well as the number: reading by the first run's integer type would
        // lose the half of 1.5.
        QCOMPARE(part.field(QStringLiteral("VALUE")).value().typeId(), QMetaType::Double);
        QCOMPARE(part.field(QStringLiteral("Value")).toDouble(), 1.5);
        // Going back to the first parameter shows that the second run's type does not stick
        // either, and the set read first still holds its 7.
        Recordset again = c.query(sql, {QStringLiteral("whole")}, &ok);
        QVERIFY(ok);
        QCOMPARE(again.field(QStringLiteral("Value")).toInt64(), 7);
        QCOMPARE(whole.field(QStringLiteral("Value")).toInt64(), 7);
    }

    // On SQLite an expression's column type is that of the first row's value, so it can differ
    // from one run of a statement to the next; writes through the set follow the type read.
    void anExpressionColumnTakesEachRunsType()
    {
        TestDatabase db;
        Connection *opened = withTestTable(db);
        QVERIFY2(opened, qPrintable(db.problem()));
        Connection &c = *opened;
        QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name],[Qty]) VALUES ('whole',7);"
                                         "INSERT INTO [TstItem] ([Name],[Qty]) VALUES ('named',NULL);")));
        const QString sql = QStringLiteral("SELECT [ID], CASE WHEN [Qty] IS NULL THEN [Name] ELSE [Qty] END AS [Value] "
                                           "FROM [TstItem] WHERE [Name] = ?");
        // The order goes from text to number and back to text, so a type kept from the run before
        // would show up in the second or the third pass.
        for (const QString &name : {QStringLiteral("named"), QStringLiteral("whole"), QStringLiteral("named")}) {
            bool ok = false;
            Recordset rows = c.query(sql, {name}, &ok);
            QVERIFY(ok);
            // No update target is set: setValue changes only the set in memory, and the conversion
            // to the column's type already happens there.
            QVERIFY(rows.setValue(QStringLiteral("Value"), QStringLiteral("True")));
            // A number column takes a flag as 1; a text column keeps the text.
            QCOMPARE(rows.field(QStringLiteral("Value")).value(),
                     name == QLatin1String("whole") ? QVariant(1) : QVariant(QStringLiteral("True")));
        }
    }

    // Sets read by one statement share its columns, never their rows or changes.
    void setsOfOneStatementChangeApart_data() { TestDatabase::addBackendData(); }
    void setsOfOneStatementChangeApart()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        Connection *opened = withTestTable(db);
        QVERIFY2(opened, qPrintable(db.problem()));
        Connection &c = *opened;
        QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name],[Flag]) VALUES ('x',0)")));
        const QString sql = QStringLiteral("SELECT [ID],[Name],[Flag] FROM [TstItem]");
        // Both sets are read before either is changed, so second keeps the name 'x' and the flag 0
        // even after first has stored 'y' and 1.
        Recordset first = c.query(sql);
        Recordset second = c.query(sql);
        first.setUpdateTarget(c, QStringLiteral("TstItem"));
        QVERIFY(first.setValue(QStringLiteral("Flag"), QStringLiteral("True")));
        QVERIFY(first.setValue(QStringLiteral("Name"), QStringLiteral("y")));
        QVERIFY(first.field(QStringLiteral("Flag")).toFlag());
        QCOMPARE(second.field(QStringLiteral("Name")).toText(), QStringLiteral("x"));
        QVERIFY(!second.field(QStringLiteral("Flag")).toFlag());
        QVERIFY(first.update());

        // An update writes only what changed since the last write.
        second.setUpdateTarget(c, QStringLiteral("TstItem"));
        // second still holds the old flag 0 but changes only the name. Writing its whole row would
        // set the stored flag back to 0, so the true flag read below proves that only [Name] was
        // sent.
        QVERIFY(second.setValue(QStringLiteral("Name"), QStringLiteral("z")));
        QVERIFY(second.update());
        Recordset stored = c.query(sql);
        QCOMPARE(stored.field(QStringLiteral("Name")).toText(), QStringLiteral("z"));
        QVERIFY(stored.field(QStringLiteral("Flag")).toFlag());
    }

    void updateOfAVanishedRowFails_data() { TestDatabase::addBackendData(); }
    void updateOfAVanishedRowFails()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES ('x')")));
        Recordset rows = c.query(QStringLiteral("SELECT [ID],[Name] FROM [TstItem]"));
        rows.setUpdateTarget(c, QStringLiteral("TstItem"));
        // The row is deleted past the set, which still shows it. setValue therefore works, and
        // only update() finds out that no stored row is left to change.
        QVERIFY(c.execute(QStringLiteral("DELETE FROM [TstItem]")));
        QVERIFY(rows.setValue(QStringLiteral("Name"), QStringLiteral("y")));
        QVERIFY(!rows.update());
        QVERIFY(!rows.deleteCurrent());
        // Both calls failed, yet the list holds one error at the end, not two.
        QCOMPARE(c.errors().count(), 1);
    }

    void cancelUpdateRestoresLoadedValues()
    {
        Recordset rows({QStringLiteral("ID"), QStringLiteral("Name")}, {}, {{1, QStringLiteral("a")}});
        QVERIFY(rows.setValue(QStringLiteral("Name"), QStringLiteral("b")));
        rows.cancelUpdate();
        QCOMPARE(rows.field(QStringLiteral("Name")).toText(), QStringLiteral("a"));
        // For an added row there are no loaded values to go back to, so cancelling takes the row
        // out and the count is 1 again.
        rows.addNew();
        rows.cancelUpdate();
        QCOMPARE(rows.recordCount(), 1);
    }

    void writeWithoutTargetIsRefused()
    {
        TestDatabase db;
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        Recordset rows = c.query(QStringLiteral("SELECT [ID],[Name] FROM [TstItem]"));
        // The target is not a plain table name. setUpdateTarget itself returns nothing to check
        // here, and the refusal comes at update() as InvalidArgument.
        rows.setUpdateTarget(c, QStringLiteral("TstItem; DROP TABLE x"));
        rows.addNew();
        QVERIFY(rows.setValue(QStringLiteral("Name"), QStringLiteral("z")));
        QVERIFY(!rows.update());
        QCOMPARE(c.errors().item(0).number, InvalidArgument);
    }

    void outlivesItsConnection()
    {
        // Declared outside the block, so the set lives on when db is destroyed at the closing
        // brace. Values already read stay usable and can be changed in memory, but update() has to
        // return false instead of reaching for a connection that is gone.
        Recordset rows;
        {
            TestDatabase db;
            Connection &c = db.connection();
            QVERIFY(createTestTable(c));
            QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES ('x')")));
            rows = c.query(QStringLiteral("SELECT [ID],[Name] FROM [TstItem]"));
            rows.setUpdateTarget(c, QStringLiteral("TstItem"));
        }
        QCOMPARE(rows.field(QStringLiteral("Name")).toText(), QStringLiteral("x"));
        QVERIFY(rows.setValue(QStringLiteral("Name"), QStringLiteral("y")));
        QVERIFY(!rows.update());
    }
};

// The moc file included after this is needed because a Q_OBJECT class defined in a .cpp file gets
// its meta-object code that way.
TENMORA_TEST(TestRecordset)
#include "tst_Recordset.moc"
