/*
 * Runs SQL commands, stored procedures and plain value lists against live test databases and
 * checks what was stored, what came back and which error was recorded. A slot usually opens a
 * TestDatabase for the backend named in its data row, takes that database's Connection, creates
 * the TstItem table and then drives a Command or the Connection itself. Results are read through a
 * Recordset, failures through the connection's error list, so a refused call is judged by its
 * return value, its error entry and often by the table having stayed empty. Parameters are
 * appended in the order of the placeholders they fill, and a Command can be executed again after a
 * value or a row limit has been changed. One test needs no database, as it looks only at the
 * statements a procedure is turned into.
 */
#include "platform/data/Command.h"
#include "platform/data/ErrorKinds.h"
#include "platform/data/IdList.h"
#include "tests/data/DataTestTable.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/WorkstationZone.h"

#include <QTest>
#include <limits>

using namespace data;

namespace {

// The eight placeholders are filled by position, so the append calls of the test that uses this
// text must follow the column order given here. The closing SELECT returns the new key in a column
// named ID, which is how one execute both stores the row and yields a record set to read the key
// from.
const QString InsertText = QStringLiteral(
    "SET NOCOUNT ON;INSERT INTO [TstItem] ([Name],[Amount],[Qty],[Small],[Flag],[Rate],[Stamp],[Notes]) "
    "Values (?,?,?,?,?,?,?,?);SELECT @@IDENTITY AS ID;SET NOCOUNT OFF;");

// Selects by key and takes all columns, so one record set serves all the column checks of the
// round trip.
Recordset readBack(Connection &c, int id)
{
    return c.query(QStringLiteral("SELECT * FROM [TstItem] WHERE ([ID]=?);"), {id});
}

// Five items inserted out of order, and the command that lists them by name.
bool fiveItems(Connection &c, Command *list)
{
    // The command is only prepared here, not executed, so a caller can still set a limit or an
    // offset before its first run. On false the list command has not been touched yet.
    if (!createTestTable(c))
        return false;
    // Key order would be E, B, D, A, C. Tests that expect A to E therefore also prove that the
    // rows come in the procedure's own order and not in the order of insertion.
    for (const char *name : {"Row E", "Row B", "Row D", "Row A", "Row C"})
        if (!c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES (?)"), {QString::fromLatin1(name)}, nullptr))
            return false;
    list->setProcedure(QStringLiteral("tstItemsLike"));
    // The pattern matches all five names, so a smaller row count in a test can come only from its
    // limit or offset.
    list->appendText(QStringLiteral("Pattern"), QStringLiteral("Row%"), 30);
    return true;
}

}

// Qt Test calls each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Each run of a database test builds its own TestDatabase and table, so no test may
// count on rows another one left.
class TestCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The date expected back has a column of its own, because for some rows the stamp written is a
    // valid date and yet reads as no date. Amounts are raw 64-bit values, so the limits of the
    // type can be tried without any scaling.
    void insertTextGivesNewKeyAndValuesRoundTrip_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint32>("qty");
        QTest::addColumn<QDateTime>("stamp");
        QTest::addColumn<QDate>("readDate");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s plain", qPrintable(backend)) << backend << "Smith" << qint64(12345678) << 1 << QDateTime(QDate(2006, 3, 5), QTime(0, 0))
                << QDate(2006, 3, 5);
            // The smallest 32-bit integer is written as a subtraction because 2147483648 does not
            // fit an int: the plain negative literal would have a wider type, and Qt Test requires
            // the value's type to match the qint32 column. The name carries an apostrophe and both
            // LIKE wildcards, which must be stored as ordinary characters.
            QTest::addRow("%s apostrophe and percent", qPrintable(backend)) << backend << "O'Brien 100%_" << qint64(-1) << -2147483647 - 1
                << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << QDate(2024, 12, 31);
            QTest::addRow("%s largest amount", qPrintable(backend)) << backend << "Max" << std::numeric_limits<qint64>::max()
                << std::numeric_limits<qint32>::max() << QDateTime(QDate(1900, 1, 1), QTime(0, 0))
                << QDate(1900, 1, 1);
            // The stamp itself is valid, so the column holds a value and is not Null. Only its
            // reading as a date is empty, in contrast to 1900-01-01 in the row before, which reads
            // as a real date.
            QTest::addRow("%s smallest amount, empty date", qPrintable(backend)) << backend << "Min" << std::numeric_limits<qint64>::min() << 0
                << QDateTime(QDate(1899, 12, 31), QTime(0, 0)) << QDate();
            QTest::addRow("%s before 1900 reads empty", qPrintable(backend)) << backend << "Old" << qint64(0) << 7
                << QDateTime(QDate(1753, 1, 1), QTime(0, 0)) << QDate();
            // A default QDateTime is the one stamp in this table that ends as Null in the column.
            QTest::addRow("%s null date", qPrintable(backend)) << backend << "" << qint64(1) << 7 << QDateTime() << QDate();
        }
    }
    void insertTextGivesNewKeyAndValuesRoundTrip()
    {
        QFETCH(QString, backend);
        QFETCH(QString, name);
        QFETCH(qint64, amount);
        QFETCH(qint32, qty);
        QFETCH(QDateTime, stamp);
        QFETCH(QDate, readDate);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));

        // The eight append calls keep the column order of the insert text. Swapping two of them
        // would send a value to the wrong column, whatever names they carry, since the text holds
        // nothing but question marks.
        Command insert(c);
        insert.setText(InsertText);
        insert.appendText(QStringLiteral("Name"), name, 20);
        insert.appendCurrency(QStringLiteral("Amount"), Currency::fromRaw(amount));
        insert.appendInteger(QStringLiteral("Qty"), qty);
        insert.appendSmallInt(QStringLiteral("Small"), -32768);
        insert.appendFlag(QStringLiteral("Flag"), true);
        insert.appendDouble(QStringLiteral("Rate"), 5.25);
        insert.appendDateTime(QStringLiteral("Stamp"), stamp);
        // The text holds a comment mark, a semicolon and a question mark. Anything that scanned
        // the bound value as SQL would lose the tail, split the statement or count a ninth
        // placeholder.
        insert.appendText(QStringLiteral("Notes"), name + QStringLiteral(" -- not a comment; nor ? a placeholder"));
        Recordset created;
        // The record set receives the row of the closing SELECT. The failure message asks for the
        // first error only if there is one, so a failure without an entry still gives a plain test
        // failure.
        QVERIFY2(insert.execute(&created), qPrintable(c.errors().isEmpty() ? QString() : c.errors().item(0).description));
        QVERIFY(!created.eof());
        const int id = created.field(QStringLiteral("ID")).toInt();
        QVERIFY(id > 0);

        Recordset row = readBack(c, id);
        QCOMPARE(row.recordCount(), 1);
        // The column is asked for in lower case although it was created as Name, which holds the
        // record set to a lookup without regard to case.
        QCOMPARE(row.field(QStringLiteral("name")).toText(), name);
        QCOMPARE(row.field(QStringLiteral("Amount")).toCurrency(), Currency::fromRaw(amount));
        QCOMPARE(row.field(QStringLiteral("Qty")).toInt(), qty);
        QCOMPARE(row.field(QStringLiteral("Small")).toInt(), -32768);
        QVERIFY(row.field(QStringLiteral("Flag")).toFlag());
        QCOMPARE(row.field(QStringLiteral("Rate")).toDouble(), 5.25);
        QCOMPARE(row.field(QStringLiteral("Stamp")).toDate(), readDate);
        // Null depends on the stamp written, not on the date expected. For the 1899 and 1753 rows
        // the date is empty but the column must not be Null, while for the row without a stamp
        // both are empty.
        QCOMPARE(row.field(QStringLiteral("Stamp")).isNull(), !stamp.isValid());
        QCOMPARE(row.field(QStringLiteral("Notes")).toText(), name + QStringLiteral(" -- not a comment; nor ? a placeholder"));
        // The full date and time is compared only where the date is readable. The rows before 1900
        // and the one without a stamp have no matching value to compare with.
        if (readDate.isValid())
            QCOMPARE(row.field(QStringLiteral("Stamp")).toDateTime(), stamp);
    }

    // Regression: a text longer than its parameter was cut without a word on SQLite (and
    // refused by the server on PostgreSQL); a NUL made PostgreSQL drop what followed it.
    // Both backends now refuse such a text before it is sent, naming the parameter.
    void textThatDoesNotFitItsParameterIsRefused_data()
    {
        // The size column is what the caller passes to appendText. A size of 0 sets no limit of
        // the caller's own: the procedure row with 0 is still held to 20, which is the length the
        // procedure declares for Name.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("procedure");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("why"); // empty: stored whole
        const QString twenty(20, QLatin1Char('x'));
        for (const QString &backend : TestDatabase::backends()) {
            // The text is 35 characters long counting its two leading blanks, so the number in the
            // message also shows that the blanks are not trimmed before the length is taken.
            QTest::addRow("%s longer than its size", qPrintable(backend)) << backend << false << 20 << "  leading blanks kept, the rest cut"
                << "the text is 35 characters long; the parameter holds at most 20.";
            QTest::addRow("%s exactly its size", qPrintable(backend)) << backend << false << 20 << twenty << "";
            QTest::addRow("%s longer than the procedure declares", qPrintable(backend)) << backend << true << 0 << twenty + "y"
                << "the text is 21 characters long; the parameter holds at most 20.";
            // The caller allows 50 and the procedure 20, and the 21 characters are refused with
            // the limit of 20. The declared length thus holds even where the caller names a larger
            // one.
            QTest::addRow("%s procedure declares less than the caller", qPrintable(backend)) << backend << true << 50 << twenty + "y"
                << "the text is 21 characters long; the parameter holds at most 20.";
            QTest::addRow("%s exactly the procedure's size", qPrintable(backend)) << backend << true << 20 << twenty << "";
            // The text is put together around a QChar because a C string literal would end at the
            // NUL and the part after it would never reach the test.
            QTest::addRow("%s NUL inside", qPrintable(backend)) << backend << false << 0 << QStringLiteral("before") + QChar(0) + QStringLiteral("after")
                << "the text holds a NUL character.";
            // Two characters fit well within 20, so the NUL alone can be the reason for the
            // refusal. Here it stands first, where cutting the text at the NUL would leave nothing
            // at all.
            QTest::addRow("%s NUL to a procedure", qPrintable(backend)) << backend << true << 20 << QString(QChar(0)) + QStringLiteral("x")
                << "the text holds a NUL character.";
        }
    }
    void textThatDoesNotFitItsParameterIsRefused()
    {
        QFETCH(QString, backend);
        QFETCH(bool, procedure);
        QFETCH(int, size);
        QFETCH(QString, text);
        QFETCH(QString, why);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        Command insert(c);
        if (procedure) {
            // All five parameters, outputs included, are appended so that the call is complete.
            // With one left out it would fail over the number of parameters before the text was of
            // any interest.
            insert.setProcedure(QStringLiteral("tstInsItem"));
            insert.appendText(QStringLiteral("Name"), text, size);
            insert.appendCurrency(QStringLiteral("Amount"), Currency::fromRaw(1));
            insert.appendDate(QStringLiteral("Stamp"), std::nullopt);
            insert.appendOutput(QStringLiteral("ID"), DataType::Integer);
            insert.appendOutput(QStringLiteral("Auto"), DataType::VarChar);
        } else {
            insert.setText(QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES (?)"));
            insert.appendText(QStringLiteral("Name"), text, size);
        }
        // The result is kept and not checked at once, because whether success is right depends on
        // the row. The table is read in both cases: to compare the text, or to see that nothing
        // was stored.
        const bool done = insert.execute();
        Recordset rows = c.query(QStringLiteral("SELECT [Name] FROM [TstItem]"));
        // An empty reason marks the rows whose text just fits. The stored text must equal the one
        // given, after which the error checks do not apply.
        if (why.isEmpty()) {
            QVERIFY(done);
            QCOMPARE(rows.field(QStringLiteral("Name")).toText(), text);
            return;
        }
        QVERIFY(!done);
        QCOMPARE(rows.recordCount(), 0);
        // This is looked at after the SELECT above has run, so the test relies on a query that
        // succeeds leaving the entry of the failed execute in place.
        QCOMPARE(c.errors().count(), 1);
        QCOMPARE(c.errors().item(0).number, InvalidArgument);
        // The message begins with the name given to appendText, which is the same for the
        // statement and the procedure, so one expected text serves both.
        QCOMPARE(c.errors().item(0).description, "Parameter Name: " + why);
    }

    // Values bound without a Command (plain lists, record set writes) are guarded too.
    void nulInTextIsRefusedOnEveryRoad_data() { TestDatabase::addBackendData(); }
    void nulInTextIsRefusedOnEveryRoad()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        // The first value is harmless on purpose. A plain list has no names to report, so the
        // message gives the position counted from 1, and the text in second place must be reported
        // as parameter 2.
        QVERIFY(!c.execute(QStringLiteral("INSERT INTO [TstItem] ([Qty],[Name]) VALUES (?,?)"), {1, withNul}, nullptr));
        QCOMPARE(c.errors().item(0).number, InvalidArgument);
        QCOMPARE(c.errors().item(0).description, QStringLiteral("Parameter 2: the text holds a NUL character."));

        Recordset rows = c.query(QStringLiteral("SELECT * FROM [TstItem]"));
        // The rows come from a plain SELECT, so the record set is told which connection and table
        // update() is to write to. This has to happen before the new row is saved.
        rows.setUpdateTarget(c, QStringLiteral("TstItem"));
        rows.addNew();
        // Setting the value succeeds and the refusal comes only from update(). A caller who checks
        // setValue alone would not learn that the text cannot be stored.
        QVERIFY(rows.setValue(QStringLiteral("Notes"), withNul));
        QVERIFY(!rows.update());
        QCOMPARE(c.errors().item(0).number, InvalidArgument);
        // Neither the refused statement nor the refused new row may have left anything behind.
        QCOMPARE(c.query(QStringLiteral("SELECT COUNT(*) AS [N] FROM [TstItem]")).field(QStringLiteral("N")).toInt(), 0);
    }

    void updateReportsRowsAffected_data() { TestDatabase::addBackendData(); }
    void updateReportsRowsAffected()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES ('one')")));
        const int id = c.query(QStringLiteral("SELECT [ID] FROM [TstItem]")).field(QStringLiteral("ID")).toInt();

        Command update(c);
        update.setText(QStringLiteral("UPDATE [TstItem] SET [Name]=?,[Amount]=? WHERE ([ID]=?);"));
        update.appendText(QStringLiteral("Name"), QStringLiteral("two"), 20);
        update.appendCurrency(QStringLiteral("Amount"), Currency::fromRaw(25000));
        update.appendInteger(QStringLiteral("ID"), id);
        // Starting from -1 tells a count that was really reported from one that was never written,
        // since both 0 and 1 are results expected below.
        int affected = -1;
        QVERIFY(update.execute(nullptr, &affected));
        QCOMPARE(affected, 1);
        // Parameters are indexed from 0, so 2 is the ID of the WHERE clause. Changing its value
        // and executing again reuses the other two as they are. The table holds a single row, so
        // id + 1000 matches none, which is a success with 0 rows affected and not an error.
        update.parameter(2).value = id + 1000;
        QVERIFY(update.execute(nullptr, &affected));
        QCOMPARE(affected, 0);
    }

    // One prepared statement run over and over: a value bound again unchanged, text that is
    // null after empty (and the other way round), Null after 0: each run stores its own values.
    void aStatementRunAgainStoresEachRunsValues_data() { TestDatabase::addBackendData(); }
    void aStatementRunAgainStoresEachRunsValues()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        // Each row is chosen for what it follows. r2 repeats the text and number of r1, r3 goes to
        // empty text and 0, r4 to null text and Null, r5 keeps the null text but returns to 0, r6
        // swaps both again, and r7 is back at the values of r1. A value left over from the run
        // before would therefore show up in a named row. The names sort in the order of the runs,
        // which the comparison below depends on.
        const QList<QVariantList> runs = {
            {QStringLiteral("r1"), QStringLiteral("x"), 1},
            {QStringLiteral("r2"), QStringLiteral("x"), 1},
            {QStringLiteral("r3"), QStringLiteral(""), 0},
            {QStringLiteral("r4"), QString(), QVariant(QMetaType(QMetaType::Int))},
            {QStringLiteral("r5"), QString(), 0},
            {QStringLiteral("r6"), QStringLiteral(""), QVariant(QMetaType(QMetaType::Int))},
            {QStringLiteral("r7"), QStringLiteral("x"), 1},
        };
        // The statement text is the same for every run and only the values differ, which is what
        // allows a prepared statement to be used again.
        for (const QVariantList &run : runs)
            QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name],[Notes],[Qty]) VALUES (?,?,?)"), run, nullptr));
        Recordset stored = c.query(QStringLiteral("SELECT [Name],[Notes],[Qty] FROM [TstItem] ORDER BY [Name]"));
        QCOMPARE(stored.recordCount(), runs.size());
        for (const QVariantList &run : runs) {
            const QString name = run.at(0).toString();
            QCOMPARE(stored.field(QStringLiteral("Name")).toText(), name);
            const QString notes = run.at(1).toString();
            // Null is compared on its own because the text comparison that follows cannot see it:
            // QString treats a null and an empty string as equal. Without this line r3 and r4
            // could be mixed up unnoticed. The same holds for the number, where Null and 0 both
            // read as 0.
            QVERIFY2(stored.field(QStringLiteral("Notes")).isNull() == notes.isNull(), qPrintable(name));
            QCOMPARE(stored.field(QStringLiteral("Notes")).toText(), notes);
            QVERIFY2(stored.field(QStringLiteral("Qty")).isNull() == run.at(2).isNull(), qPrintable(name));
            QCOMPARE(stored.field(QStringLiteral("Qty")).toInt(), run.at(2).toInt());
            stored.moveNext();
        }
    }

    // The same for dates: a date given again, another date, no date, and a date again.
    void aStatementRunAgainStoresEachRunsDate_data() { TestDatabase::addBackendData(); }
    void aStatementRunAgainStoresEachRunsDate()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        // r2 repeats a date, r3 changes only the day, r4 only the year, r5 and r6 are without a
        // date twice in a row, and r7 returns to the first date. The names again sort in the order
        // of the runs.
        const QList<std::pair<QString, QDate>> runs = {
            {QStringLiteral("r1"), QDate(2025, 4, 1)},  {QStringLiteral("r2"), QDate(2025, 4, 1)},
            {QStringLiteral("r3"), QDate(2025, 4, 2)},  {QStringLiteral("r4"), QDate(2026, 4, 2)},
            {QStringLiteral("r5"), QDate()},            {QStringLiteral("r6"), QDate()},
            {QStringLiteral("r7"), QDate(2025, 4, 1)},
        };
        // An invalid day is passed as a typed null QVariant and not as an invalid QDate, so the
        // list says plainly that Null is wanted while still giving the kind of value.
        for (const auto &[name, day] : runs)
            QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name],[Stamp]) VALUES (?,?)"),
                              {name, day.isValid() ? QVariant(day) : QVariant(QMetaType(QMetaType::QDate))}, nullptr));
        Recordset stored = c.query(QStringLiteral("SELECT [Name],[Stamp] FROM [TstItem] ORDER BY [Name]"));
        QCOMPARE(stored.recordCount(), runs.size());
        for (const auto &[name, day] : runs) {
            QCOMPARE(stored.field(QStringLiteral("Name")).toText(), name);
            QVERIFY2(stored.field(QStringLiteral("Stamp")).isNull() == !day.isValid(), qPrintable(name));
            // For r5 and r6 the expected day is an invalid QDate, so a Null column must read back
            // as no date and not as some default day.
            QCOMPARE(stored.field(QStringLiteral("Stamp")).toDate(), day);
            stored.moveNext();
        }
    }

    // Each value reaches its own placeholder whatever text stands around them: a placeholder
    // run straight into a word, a colon or question mark in a literal; and again when the
    // statement runs a second time.
    void eachValueReachesItsPlaceholder_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("sql");
        for (const QString &backend : TestDatabase::backends()) {
            // The bytes are held in a variable because constData() points into them and is used by
            // several calls below.
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s plain", b.constData()) << backend << QStringLiteral("SELECT ? AS [A], ? AS [B], ? AS [C]");
            // SQLite reads a "?" before a word as a placeholder; PostgreSQL refuses it.
            if (backend == QLatin1String("sqlite"))
                QTest::addRow("%s placeholders run into words", b.constData())
                    << backend << QStringLiteral("SELECT ?AS [A], ?AS [B], ? AS [C]");
            // The two literals hold a question mark each and one of them a colon. Counted as
            // placeholders they would make five where only three values are given, and B or C
            // would receive the wrong value or none.
            QTest::addRow("%s colon and question mark in literals", b.constData())
                << backend << QStringLiteral("SELECT ? AS [A], 'a:b?' AS [L], ? AS [B], '?' AS [M], ? AS [C]");
        }
    }
    void eachValueReachesItsPlaceholder()
    {
        QFETCH(QString, backend);
        QFETCH(QString, sql);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        // The values depend on the run: the first gives 1, "two 1" and 301, the second 2, "two 2"
        // and 302. A value kept from the first run would be noticed in the second. Number, text
        // and 64-bit number also differ in type, so a mix-up between places shows too. No table is
        // needed, as the statement selects only its own values.
        for (const int run : {1, 2}) {
            bool ok = false;
            Recordset row = c.query(sql, {run, QStringLiteral("two %1").arg(run), qlonglong(300 + run)}, &ok);
            QVERIFY2(ok, qPrintable(c.errors().isEmpty() ? QString() : c.errors().item(0).description));
            QCOMPARE(row.recordCount(), 1);
            QCOMPARE(row.field(QStringLiteral("A")).toInt(), run);
            QCOMPARE(row.field(QStringLiteral("B")).toText(), QStringLiteral("two %1").arg(run));
            QCOMPARE(row.field(QStringLiteral("C")).toInt(), 300 + run);
        }
    }

    void procedureSetsOutputsAndReturnsRows_data() { TestDatabase::addBackendData(); }
    void procedureSetsOutputsAndReturnsRows()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        Command insert(c);
        insert.setProcedure(QStringLiteral("TSTINSITEM")); // names compare without case
        insert.appendText(QStringLiteral("Name"), QStringLiteral("Lee"), 20);
        insert.appendCurrency(QStringLiteral("Amount"), Currency::fromRaw(9999999));
        insert.appendDate(QStringLiteral("Stamp"), QDate(2010, 1, 31));
        // Outputs are appended without a value and filled by execute. They take their place after
        // the inputs, as the procedure expects them.
        insert.appendOutput(QStringLiteral("ID"), DataType::Integer);
        insert.appendOutput(QStringLiteral("Auto"), DataType::VarChar);
        Recordset rows;
        QVERIFY2(insert.execute(&rows), qPrintable(c.errors().isEmpty() ? QString() : c.errors().item(0).description));
        // Lookup by name gives a pointer, hence the arrow, and finds ID when asked for "id".
        const int first = insert.parameter(QStringLiteral("id"))->toInt();
        QVERIFY(first > 0);
        // The table is new, so this is the first item and its number ends in 1. The second execute
        // below must move it on to 2.
        QCOMPARE(insert.parameter(QStringLiteral("Auto"))->toText(), QStringLiteral("I-1"));
        // The same call that fills the outputs also returns a result set, and the ID in both must
        // be the same one.
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.field(QStringLiteral("ID")).toInt(), first);
        QCOMPARE(rows.field(QStringLiteral("Amount")).toCurrency(), Currency::fromRaw(9999999));

        // Only the name is replaced before the command runs again. The outputs still hold the
        // first item's results at this point, so the checks below show that each execute
        // overwrites them.
        insert.parameter(0).value = QStringLiteral("Lim");
        QVERIFY(insert.execute(&rows));
        QVERIFY(insert.value(QStringLiteral("ID")).toInt() > first);
        QCOMPARE(insert.value(QStringLiteral("Auto")).toString(), QStringLiteral("I-2"));
    }

    // What a measure of this layer sends without it: each statement with the parameters its
    // placeholders take, in order, and whether it hands back the key it created.
    void serverStatementsAreWhatTheProcedureSends_data()
    {
        // The backend travels through the data table as an int and is cast back to the enum in the
        // test.
        QTest::addColumn<int>("backend");
        QTest::addColumn<QStringList>("firstTakes");
        QTest::addColumn<bool>("givesKey");
        QTest::addColumn<QString>("endsWith");
        QTest::addColumn<int>("count");
        const QStringList insert = {QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("Stamp")};
        // SQLite needs no addition to the INSERT to hand back the key, so its text ends with the
        // closing bracket of the values. PostgreSQL must ask for it in the same statement, while
        // the row for ODBC expects no key from the INSERT and one statement more, 4 where the
        // others have 3.
        QTest::newRow("sqlite") << int(Backend::SQLite) << insert << true << QStringLiteral(")") << 3;
        QTest::newRow("postgresql") << int(Backend::PostgreSQL) << insert << true << QStringLiteral(" RETURNING lastval()") << 3;
        // Through ODBC the key is asked for by a statement of its own.
        QTest::newRow("odbc") << int(Backend::Odbc) << insert << false << QStringLiteral(")") << 4;
    }
    void serverStatementsAreWhatTheProcedureSends()
    {
        QFETCH(int, backend);
        QFETCH(QStringList, firstTakes);
        QFETCH(bool, givesKey);
        QFETCH(QString, endsWith);
        QFETCH(int, count);
        QString why;
        // The list is worked out from the procedure's name and the backend alone, so the ODBC row
        // can be tested without a connection of that kind.
        const QList<ServerStatement> statements = serverStatements(QStringLiteral("tstInsItem"), Backend(backend), &why);
        QCOMPARE(statements.size(), count);
        // The INSERT takes the three inputs only. The outputs ID and Auto belong to the
        // procedure's parameters but have no placeholder in this statement.
        QCOMPARE(statements.first().parameters, firstTakes);
        QCOMPARE(statements.first().givesKey, givesKey);
        QVERIFY2(statements.first().sql.endsWith(endsWith), qPrintable(statements.first().sql));
        // One question mark for each listed parameter, three here. Whoever sends these statements
        // binds by position, so a difference would shift the values.
        QCOMPARE(statements.first().sql.count(QLatin1Char('?')), firstTakes.size());
        // The result statement takes the key the INSERT handed back.
        QCOMPARE(statements.last().parameters, QStringList{QStringLiteral("ID")});

        // For an unknown name the answer is an empty list together with a reason, so a caller has
        // to check for emptiness before taking the first statement.
        QVERIFY(serverStatements(QStringLiteral("tstNoSuchProcedure"), Backend(backend), &why).isEmpty());
        QVERIFY(!why.isEmpty());
    }

    void likeIsCaseInsensitiveAndBound_data() { TestDatabase::addBackendData(); }
    void likeIsCaseInsensitiveAndBound()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        // The names come in pairs that differ in one respect: O'Brien and obrien by the
        // apostrophe, Smith and SMITHERS by case. The last one holds a single backslash.
        for (const char *name : {"O'Brien", "obrien", "Smith", "SMITHERS", "C:\\temp"})
            QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES (?)"), {QString::fromLatin1(name)}, nullptr));
        Command like(c);
        like.setProcedure(QStringLiteral("tstItemsLike"));
        like.appendText(QStringLiteral("Pattern"), QStringLiteral("smith%"), 30);
        Recordset rows;
        QVERIFY(like.execute(&rows));
        // Smith and SMITHERS both match the lower-case pattern. A comparison that minds case would
        // find neither.
        QCOMPARE(rows.recordCount(), 2);
        // The apostrophe is given as it is, without doubling, because the pattern is a bound value
        // and not part of the statement's text. It must also match literally, which leaves out
        // obrien and gives 1 row.
        like.parameter(0).value = QStringLiteral("o'%");
        QVERIFY(like.execute(&rows));
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.field(QStringLiteral("Name")).toText(), QStringLiteral("O'Brien"));
        // A backslash is an ordinary character of the pattern on every backend.
        like.parameter(0).value = QStringLiteral("c:\\t%");
        // The pattern sent is c:\t%. Taken as an escape, the backslash would vanish and the
        // pattern would ask for names starting with c:t, which none does.
        QVERIFY(like.execute(&rows));
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.field(QStringLiteral("Name")).toText(), QStringLiteral("C:\\temp"));
    }

    // A row limit reads a procedure's first rows in its order and says whether more were left;
    // the same command read again without it gets every row.
    void aRowLimitReadsTheFirstRowsAndTellsOfMore_data()
    {
        // With five items in the list, a limit of 3 leaves rows unread and a limit of 8 does not.
        // The limit of 5 is the delicate one: as many rows come back as were allowed, yet nothing
        // is left, so a full page alone must not be reported as more rows. A limit of 0 means no
        // limit.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("read");
        QTest::addColumn<bool>("more");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s fewer than the rows", qPrintable(backend)) << backend << 3 << 3 << true;
            QTest::addRow("%s exactly the rows", qPrintable(backend)) << backend << 5 << 5 << false;
            QTest::addRow("%s more than the rows", qPrintable(backend)) << backend << 8 << 5 << false;
            QTest::addRow("%s no limit", qPrintable(backend)) << backend << 0 << 5 << false;
        }
    }
    void aRowLimitReadsTheFirstRowsAndTellsOfMore()
    {
        QFETCH(QString, backend);
        QFETCH(int, limit);
        QFETCH(int, read);
        QFETCH(bool, more);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Command list(db.connection());
        QVERIFY(fiveItems(db.connection(), &list));
        // The limit is part of the command and must be set before execute. It stays in force for
        // later runs until it is changed.
        list.setRowLimit(limit);
        Recordset rows;
        QVERIFY(list.execute(&rows));
        QCOMPARE(rows.recordCount(), read);
        QCOMPARE(list.moreRows(), more);
        QStringList names;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            names << rows.field(QStringLiteral("Name")).toText();
        // The full list in order is cut to the number expected, so a limit of 3 must give exactly
        // Row A, Row B and Row C and not just any three rows.
        QCOMPARE(names, QStringList({QStringLiteral("Row A"), QStringLiteral("Row B"), QStringLiteral("Row C"),
                                     QStringLiteral("Row D"), QStringLiteral("Row E")}).mid(0, read));
        // Setting 0 lifts the limit on the same command. For the row with a limit of 3 this also
        // shows that moreRows() describes the latest run, as it has to change from true to false.
        list.setRowLimit(0);
        QVERIFY(list.execute(&rows));
        QCOMPARE(rows.recordCount(), 5);
        QVERIFY(!list.moreRows());
    }

    // An offset reads the rows that follow that many, alone or with a limit, so the rest of a
    // list is read without its first rows.
    void aRowOffsetReadsTheRowsAfterIt_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("names");
        QTest::addColumn<bool>("more");
        for (const QString &backend : TestDatabase::backends()) {
            // The offset counts rows to skip, so 2 passes over A and B and starts at C. With no
            // limit the rest is read and nothing remains.
            QTest::addRow("%s the rest", qPrintable(backend)) << backend << 2 << 0 << QStringLiteral("CDE") << false;
            // Skipping A and reading two rows gives B and C. D and E are still unread, so more is
            // true: the limit counts from the offset and not from the start of the list.
            QTest::addRow("%s a page inside", qPrintable(backend)) << backend << 1 << 2 << QStringLiteral("BC") << true;
            // An offset of 7 with five rows is not an error. The command succeeds with an empty
            // record set and no more rows.
            QTest::addRow("%s past the end", qPrintable(backend)) << backend << 7 << 0 << QString() << false;
        }
    }
    void aRowOffsetReadsTheRowsAfterIt()
    {
        QFETCH(QString, backend);
        QFETCH(int, offset);
        QFETCH(int, limit);
        QFETCH(QString, names);
        QFETCH(bool, more);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Command list(db.connection());
        QVERIFY(fiveItems(db.connection(), &list));
        list.setRowOffset(offset);
        list.setRowLimit(limit);
        Recordset rows;
        QVERIFY(list.execute(&rows));
        // The last letter of each name is joined into one text, so "BC" stands for Row B followed
        // by Row C and one comparison covers both the count and the order.
        QString read;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            read += rows.field(QStringLiteral("Name")).toText().right(1);
        QCOMPARE(read, names);
        QCOMPARE(list.moreRows(), more);
    }

    void badCallsFailWithAnErrorEntry_data()
    {
        // The pair procedure is called with 1 and with 3 parameters, and both are wrong in number.
        // An empty procedure name selects a plain statement with one placeholder, which then gets
        // two values.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("parameters");
        QTest::addColumn<qint32>("number");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::newRow(qPrintable(backend + QLatin1String(" unknown name"))) << backend << "sprNoSuchThing" << 0 << ErrorsInCommand;
            QTest::newRow(qPrintable(backend + QLatin1String(" too few"))) << backend << "tstInsItemPair" << 1 << ParameterMismatch;
            QTest::newRow(qPrintable(backend + QLatin1String(" too many"))) << backend << "tstInsItemPair" << 3 << ParameterMismatch;
            QTest::newRow(qPrintable(backend + QLatin1String(" text placeholders"))) << backend << "" << 2 << ParameterMismatch;
        }
    }
    void badCallsFailWithAnErrorEntry()
    {
        QFETCH(QString, backend);
        QFETCH(QString, procedure);
        QFETCH(int, parameters);
        QFETCH(qint32, number);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        Command command(c);
        if (procedure.isEmpty())
            command.setText(QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES (?)"));
        else
            command.setProcedure(procedure);
        // The names and values are arbitrary. Each is short enough for its size of 20, so the text
        // check cannot be what makes the call fail.
        for (int i = 0; i < parameters; ++i)
            command.appendText(QStringLiteral("P%1").arg(i), QStringLiteral("x%1").arg(i), 20);
        QVERIFY(!command.execute());
        // Exactly one entry is expected, so a caller who shows the first error shows the whole
        // problem.
        QCOMPARE(c.errors().count(), 1);
        QCOMPARE(c.errors().item(0).number, number);
        // Only the unknown procedure counts as missing; callers tell the user so by name.
        QCOMPARE(isMissingProcedure(c.errors().item(0)), procedure == QLatin1String("sprNoSuchThing"));
        // A call refused for its parameters must not have stored a part of its work, such as one
        // item of the pair.
        QCOMPARE(c.query(QStringLiteral("SELECT COUNT(*) AS [N] FROM [TstItem]")).field(QStringLiteral("N")).toInt(), 0);
    }

    // A statement the server refuses is an error in the command, never a missing procedure.
    void aFailingStatementIsNoMissingProcedure_data() { TestDatabase::addBackendData(); }
    void aFailingStatementIsNoMissingProcedure()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(!c.execute(QStringLiteral("SELECT [Nothing] FROM [NoSuchTable];")));
        QVERIFY(!c.errors().isEmpty());
        // This is the same number that an unknown procedure gets in the test above, so the number
        // alone cannot tell the two apart. isMissingProcedure has to look at more than that, and
        // callers should ask it and not compare numbers.
        QCOMPARE(c.errors().item(0).number, ErrorsInCommand);
        QVERIFY(!isMissingProcedure(c.errors().item(0)));
    }

    // Totals of money columns come back exact, beyond what a double holds.
    void sumsOfAmountsStayExact_data() { TestDatabase::addBackendData(); }
    void sumsOfAmountsStayExact()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        // At this size neighbouring doubles are 256 apart, so the final 1 would be lost in a
        // floating value. The sum of two, 3000000000000000002, still fits a signed 64-bit integer
        // and has to come back to the last digit.
        const qint64 big = 1500000000000000001LL;
        for (const char *name : {"a", "b"})
            QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name],[Amount],[Rate]) VALUES (?,?,?)"),
                              {QString::fromLatin1(name), big, 0.25}, nullptr));
        // The amounts are summed next to a floating column, so the exact handling of totals must
        // not change how an ordinary double is read. Two times 0.25 is exactly 0.5 in binary,
        // which is why a plain comparison will do.
        Recordset total = c.query(QStringLiteral("SELECT SUM([Amount]) AS [Total], SUM([Rate]) AS [Rates] FROM [TstItem]"));
        QCOMPARE(total.field(QStringLiteral("Total")).toCurrency(), Currency::fromRaw(2 * big));
        QCOMPARE(total.field(QStringLiteral("Rates")).toDouble(), 0.5);
    }

    void idListsBindOnePlaceholderEach_data() { TestDatabase::addBackendData(); }
    void idListsBindOnePlaceholderEach()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        // The list below names items by key, so the test counts on a new table giving these three
        // the keys 1 to 3.
        for (const char *name : {"a", "b", "c"})
            QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES (?)"), {QString::fromLatin1(name)}, nullptr));
        // The second text is null, which must parse to a valid empty list and not count as a
        // failure. The statement then has to remain valid SQL and find no rows.
        for (const QString &stored : {QStringLiteral("1, 3"), QString()}) {
            const auto ids = parseIdList(stored);
            QVERIFY(ids);
            bool ok = false;
            // Only placeholders are put into the text, never the numbers themselves. For "1, 3"
            // there are two placeholders and two bound values. Both are made from the same list,
            // which keeps their numbers equal.
            Recordset rows = c.query(QStringLiteral("SELECT [Name] FROM [TstItem] WHERE [ID] IN %1 ORDER BY [Name]")
                                         .arg(placeholderList(int(ids->size()))),
                                     idValues(*ids), &ok);
            QVERIFY(ok);
            QCOMPARE(rows.recordCount(), int(ids->size()));
        }
    }

    // Regression: tiny integers were let through up to 32,767; they hold 0-255. A
    // procedure's declared type limits what the caller appends as well.
    void integerOutsideItsTypeIsRefused_data()
    {
        // Each type is tried on its last valid value and on the first one beyond it, at both ends
        // for tiny and small integers. The "declared tiny" rows append a full integer and leave
        // the narrower limit to the procedure.
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("accepted");
        for (const QString &backend : TestDatabase::backends()) {
            QTest::addRow("%s tiny 0", qPrintable(backend)) << backend << "tiny" << qint64(0) << true;
            QTest::addRow("%s tiny 255", qPrintable(backend)) << backend << "tiny" << qint64(255) << true;
            QTest::addRow("%s tiny 256", qPrintable(backend)) << backend << "tiny" << qint64(256) << false;
            QTest::addRow("%s tiny -1", qPrintable(backend)) << backend << "tiny" << qint64(-1) << false;
            QTest::addRow("%s small -32768", qPrintable(backend)) << backend << "small" << qint64(-32768) << true;
            QTest::addRow("%s small 32767", qPrintable(backend)) << backend << "small" << qint64(32767) << true;
            QTest::addRow("%s small 32768", qPrintable(backend)) << backend << "small" << qint64(32768) << false;
            QTest::addRow("%s small -32769", qPrintable(backend)) << backend << "small" << qint64(-32769) << false;
            QTest::addRow("%s integer past 32 bits", qPrintable(backend)) << backend << "integer" << qint64(2147483648LL) << false;
            QTest::addRow("%s declared tiny 255", qPrintable(backend)) << backend << "declared tiny" << qint64(255) << true;
            QTest::addRow("%s declared tiny 300", qPrintable(backend)) << backend << "declared tiny" << qint64(300) << false;
        }
    }
    void integerOutsideItsTypeIsRefused()
    {
        QFETCH(QString, backend);
        QFETCH(QString, type);
        QFETCH(qint64, value);
        QFETCH(bool, accepted);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        Command insert(c);
        if (type == "declared tiny") {
            // Both 255 and 300 are fine for appendInteger, so if 300 is refused it is because of
            // the type the procedure declares for Small. The cast loses nothing, as these rows use
            // no larger values.
            insert.setProcedure(QStringLiteral("tstInsSmall"));
            insert.appendInteger(QStringLiteral("Small"), static_cast<qint32>(value));
        } else {
            insert.setText(QStringLiteral("INSERT INTO [TstItem] ([Small]) VALUES (?)"));
            const DataType kind = type == "tiny" ? DataType::TinyInt : type == "small" ? DataType::SmallInt : DataType::Integer;
            // The value is handed over as a 64-bit integer together with its type. Narrowing it
            // first would turn 2147483648 into another number, and the range check would never see
            // the one that was asked for.
            insert.append(QStringLiteral("Small"), kind, Direction::Input, value);
        }
        QCOMPARE(insert.execute(), accepted);
        const Recordset rows = c.query(QStringLiteral("SELECT [Small] FROM [TstItem]"));
        if (accepted) {
            // Read back as 64 bits, so a value that was changed on its way into the column cannot
            // look right through a second narrowing.
            QCOMPARE(rows.field(QStringLiteral("Small")).toInt64(), value);
        } else {
            QCOMPARE(rows.recordCount(), 0);
            QCOMPARE(c.errors().item(0).number, InvalidArgument);
            // The number in the message is the one the caller gave, not a wrapped or limited one.
            QCOMPARE(c.errors().item(0).description,
                     QStringLiteral("Parameter Small: the value %1 does not fit the parameter's type.").arg(value));
        }
    }

    // Regression: February 30th given to appendDate was stored as Null.
    void dateThatDoesNotExistIsRefused_data() { TestDatabase::addBackendData(); }
    void dateThatDoesNotExistIsRefused()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        Command insert(c);
        insert.setText(QStringLiteral("INSERT INTO [TstItem] ([Name],[Stamp]) VALUES (?,?)"));
        insert.appendText(QStringLiteral("Name"), QStringLiteral("a"), 20);
        // No such day exists, so fromString returns an invalid QDate. It still counts as a date
        // that was given, which is why it must be refused and not taken for Null.
        insert.appendDate(QStringLiteral("Stamp"), QDate::fromString(QStringLiteral("02/30/2026"), QStringLiteral("MM/dd/yyyy")));
        QVERIFY(!insert.execute());
        QCOMPARE(c.errors().item(0).number, InvalidArgument);
        QCOMPARE(c.errors().item(0).description, QStringLiteral("Parameter Stamp: not a date."));

        // Clearing removes the parameters but keeps the statement, so only the values are appended
        // again. Without it the command would have four parameters for two placeholders.
        insert.clearParameters();
        insert.appendText(QStringLiteral("Name"), QStringLiteral("b"), 20);
        // The day is impossible but the time is a real one, and this is refused. A default
        // QDateTime with neither is stored as Null in the round-trip test, so the two must not be
        // treated alike.
        insert.appendDateTime(QStringLiteral("Stamp"), QDateTime(QDate(2026, 2, 30), QTime(9, 0)));
        QVERIFY(!insert.execute());
        QCOMPARE(c.errors().item(0).description, QStringLiteral("Parameter Stamp: not a date."));
        QCOMPARE(c.query(QStringLiteral("SELECT COUNT(*) AS [N] FROM [TstItem]")).field(QStringLiteral("N")).toInt(), 0);

        // Null is asked for by giving no date at all.
        insert.clearParameters();
        insert.appendText(QStringLiteral("Name"), QStringLiteral("c"), 20);
        insert.appendDate(QStringLiteral("Stamp"), std::nullopt);
        QVERIFY(insert.execute());
        QVERIFY(c.query(QStringLiteral("SELECT [Stamp] FROM [TstItem]")).field(QStringLiteral("Stamp")).isNull());
    }

    // Regression: in a zone whose clocks skip that midnight, a date of the day was stored as
    // Null, a stamp at the midnight was refused, and on PostgreSQL a date kept at the midnight
    // read back as no date. Each is kept as the day, at its midnight, on both backends.
    void aDayWhoseMidnightIsSkippedIsStoredAndReadAsThatDay_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        for (const QString &backend : TestDatabase::backends()) {
            // On these two days the clocks jump forward at midnight, so 00:00 does not exist as a
            // local time there. The Havana row for the day before is the ordinary case to compare
            // with.
            QTest::addRow("%s, Havana", qPrintable(backend)) << backend << QByteArray("America/Havana") << QDate(2026, 3, 8);
            QTest::addRow("%s, Cairo", qPrintable(backend)) << backend << QByteArray("Africa/Cairo") << QDate(2026, 4, 24);
            QTest::addRow("%s, Havana the day before", qPrintable(backend))
                << backend << QByteArray("America/Havana") << QDate(2026, 3, 7);
        }
    }
    void aDayWhoseMidnightIsSkippedIsStoredAndReadAsThatDay()
    {
        QFETCH(QString, backend);
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        // Set up before the database and before any date and time is made, so that everything
        // below works in the row's zone. As it is declared first, it is also destroyed last, after
        // the database has been closed.
        WorkstationZone workstation(zone);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        Command insert(c);
        insert.setText(QStringLiteral("INSERT INTO [TstItem] ([Name],[Stamp]) VALUES (?,?)"));
        insert.appendText(QStringLiteral("Name"), QStringLiteral("date"), 20);
        // The day is stored three ways: as a plain date here, as a date with a midnight time next,
        // and as literal text in the statement last. The third is not bound at all and stands for
        // a value that is already in the table.
        insert.appendDate(QStringLiteral("Stamp"), day);
        QVERIFY2(insert.execute(), qPrintable(c.errors().isEmpty() ? QString() : c.errors().item(0).description));
        insert.clearParameters();
        insert.appendText(QStringLiteral("Name"), QStringLiteral("stamp"), 20);
        // On the skipped days this asks for a local time that does not exist. The command must
        // still store the day at midnight and neither refuse it nor move it by an hour.
        insert.appendDateTime(QStringLiteral("Stamp"), QDateTime(day, QTime(0, 0)));
        QVERIFY2(insert.execute(), qPrintable(c.errors().isEmpty() ? QString() : c.errors().item(0).description));
        QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name],[Stamp]) VALUES ('written', '%1')")
                              .arg(dialect::dateTimeText(day, QTime(0, 0)))));

        // A criterion of the day finds all three, and each is read back as the day.
        Recordset rows = c.query(QStringLiteral("SELECT [Name],[Stamp] FROM [TstItem] WHERE [Stamp] >= ? AND [Stamp] < ? "
                                                "ORDER BY [Name]"),
                                 {day, day.addDays(1)});
        // The range takes in the day itself and stops before the next one. A value that had
        // slipped an hour back would lie on the day before and be missed, making the count less
        // than 3.
        QCOMPARE(rows.recordCount(), 3);
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            QVERIFY(!rows[QStringLiteral("Stamp")].isNull());
            QCOMPARE(rows[QStringLiteral("Stamp")].toDate(), day);
            // Only the date part is compared, since on the skipped days the local time cannot be
            // 00:00.
            QCOMPARE(rows[QStringLiteral("Stamp")].toDateTime().date(), day);
        }
        // Each was kept at the day's midnight.
        QCOMPARE(c.query(QStringLiteral("SELECT COUNT(*) AS [N] FROM [TstItem] WHERE [Stamp] = ?"), {day})
                     .field(QStringLiteral("N")).toInt(),
                 3);
    }

    // Regression: on PostgreSQL a total beyond 64 bits came back as a floating value that
    // read as a rounded amount. Neither backend gives a total it cannot hold exactly.
    void sumBeyondAnAmountIsRefusedNotRounded_data() { TestDatabase::addBackendData(); }
    void sumBeyondAnAmountIsRefusedNotRounded()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        // Each amount is the largest a signed 64-bit integer holds, so a single one is valid and
        // only the sum goes too far: 3 x 9223372036854775807 = 27670116110564327421.
        for (const char *name : {"a", "b", "c"})
            QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name],[Amount]) VALUES (?,?)"),
                              {QString::fromLatin1(name), std::numeric_limits<qint64>::max()}, nullptr));
        // Starts as true so that the check below proves the query itself reported the failure.
        bool ok = true;
        const Recordset total = c.query(QStringLiteral("SELECT SUM([Amount]) AS [Total] FROM [TstItem]"), {}, &ok);
        QVERIFY(!ok);
        // No row is handed out, so a caller who ignores the flag finds an empty record set and not
        // a wrong total.
        QCOMPARE(total.recordCount(), 0);
        QCOMPARE(c.errors().count(), 1);
        // The wording is compared for PostgreSQL only, where the message names the field and gives
        // the total with all its digits. For SQLite it is enough that the query fails with no rows
        // and a single entry.
        if (backend == QLatin1String("postgresql"))
            QCOMPARE(c.errors().item(0).description,
                     QStringLiteral("Field Total: the value 27670116110564327421 is beyond the range of a whole number or amount."));
    }
};

// The moc output is included right after this because the class with Q_OBJECT is defined in a
// source file and not in a header.
TENMORA_TEST(TestCommand)
#include "tst_Command.moc"
