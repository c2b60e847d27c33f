#include "platform/data/Command.h"
#include "platform/data/IdList.h"
#include "tests/data/DataTestTable.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QTest>
#include <limits>

using namespace data;

namespace {

const QString InsertText = QStringLiteral(
    "SET NOCOUNT ON;INSERT INTO [TstItem] ([Name],[Amount],[Qty],[Small],[Flag],[Rate],[Stamp],[Notes]) "
    "Values (?,?,?,?,?,?,?,?);SELECT @@IDENTITY AS ID;SET NOCOUNT OFF;");

Recordset readBack(Connection &c, int id)
{
    return c.query(QStringLiteral("SELECT * FROM [TstItem] WHERE ([ID]=?);"), {id});
}

}

class TestCommand : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void insertTextGivesNewKeyAndValuesRoundTrip_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint32>("qty");
        QTest::addColumn<QDateTime>("stamp");
        QTest::addColumn<QDate>("readDate");
        for (const QString &backend : TestDatabase::backends()) {
            auto row = [&](const char *tag) { return &QTest::newRow(qPrintable(backend + QLatin1Char(' ') + QLatin1String(tag))); };
            *row("plain") << backend << "Smith" << qint64(12345678) << 1 << QDateTime(QDate(2006, 3, 5), QTime(0, 0))
                          << QDate(2006, 3, 5);
            *row("apostrophe and percent") << backend << "O'Brien 100%_" << qint64(-1) << -2147483647 - 1
                                           << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << QDate(2024, 12, 31);
            *row("largest amount") << backend << "Max" << std::numeric_limits<qint64>::max()
                                   << std::numeric_limits<qint32>::max() << QDateTime(QDate(1900, 1, 1), QTime(0, 0))
                                   << QDate(1900, 1, 1);
            *row("smallest amount, empty date") << backend << "Min" << std::numeric_limits<qint64>::min() << 0
                                                << QDateTime(QDate(1899, 12, 31), QTime(0, 0)) << QDate();
            *row("before 1900 reads empty") << backend << "Old" << qint64(0) << 7
                                            << QDateTime(QDate(1753, 1, 1), QTime(0, 0)) << QDate();
            *row("null date") << backend << "" << qint64(1) << 7 << QDateTime() << QDate();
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

        Command insert(c);
        insert.setText(InsertText);
        insert.appendText(QStringLiteral("Name"), name, 20);
        insert.appendCurrency(QStringLiteral("Amount"), Currency::fromRaw(amount));
        insert.appendInteger(QStringLiteral("Qty"), qty);
        insert.appendSmallInt(QStringLiteral("Small"), -32768);
        insert.appendFlag(QStringLiteral("Flag"), true);
        insert.appendDouble(QStringLiteral("Rate"), 5.25);
        insert.appendDateTime(QStringLiteral("Stamp"), stamp);
        insert.appendText(QStringLiteral("Notes"), name + QStringLiteral(" -- not a comment; nor ? a placeholder"));
        Recordset created;
        QVERIFY2(insert.execute(&created), qPrintable(c.errors().isEmpty() ? QString() : c.errors().item(0).description));
        QVERIFY(!created.eof());
        const int id = created.field(QStringLiteral("ID")).toInt();
        QVERIFY(id > 0);

        Recordset row = readBack(c, id);
        QCOMPARE(row.recordCount(), 1);
        QCOMPARE(row.field(QStringLiteral("name")).toText(), name);
        QCOMPARE(row.field(QStringLiteral("Amount")).toCurrency(), Currency::fromRaw(amount));
        QCOMPARE(row.field(QStringLiteral("Qty")).toInt(), qty);
        QCOMPARE(row.field(QStringLiteral("Small")).toInt(), -32768);
        QVERIFY(row.field(QStringLiteral("Flag")).toFlag());
        QCOMPARE(row.field(QStringLiteral("Rate")).toDouble(), 5.25);
        QCOMPARE(row.field(QStringLiteral("Stamp")).toDate(), readDate);
        QCOMPARE(row.field(QStringLiteral("Stamp")).isNull(), !stamp.isValid());
        QCOMPARE(row.field(QStringLiteral("Notes")).toText(), name + QStringLiteral(" -- not a comment; nor ? a placeholder"));
        if (readDate.isValid())
            QCOMPARE(row.field(QStringLiteral("Stamp")).toDateTime(), stamp);
    }

    void textIsCutToParameterSize_data() { TestDatabase::addBackendData(); }
    void textIsCutToParameterSize()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        Command insert(c);
        insert.setText(QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES (?)"));
        insert.appendText(QStringLiteral("Name"), QStringLiteral("  leading blanks kept, the rest cut"), 20);
        QVERIFY(insert.execute());
        Recordset rows = c.query(QStringLiteral("SELECT [Name] FROM [TstItem]"));
        QCOMPARE(rows.field(QStringLiteral("Name")).toText(), QStringLiteral("  leading blanks kep"));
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
        int affected = -1;
        QVERIFY(update.execute(nullptr, &affected));
        QCOMPARE(affected, 1);
        update.parameter(2).value = id + 1000;
        QVERIFY(update.execute(nullptr, &affected));
        QCOMPARE(affected, 0);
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
        insert.appendOutput(QStringLiteral("ID"), DataType::Integer);
        insert.appendOutput(QStringLiteral("Auto"), DataType::VarChar);
        Recordset rows;
        QVERIFY2(insert.execute(&rows), qPrintable(c.errors().isEmpty() ? QString() : c.errors().item(0).description));
        const int first = insert.parameter(QStringLiteral("id"))->toInt();
        QVERIFY(first > 0);
        QCOMPARE(insert.parameter(QStringLiteral("Auto"))->toText(), QStringLiteral("I-1"));
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.field(QStringLiteral("ID")).toInt(), first);
        QCOMPARE(rows.field(QStringLiteral("Amount")).toCurrency(), Currency::fromRaw(9999999));

        insert.parameter(0).value = QStringLiteral("Lim");
        QVERIFY(insert.execute(&rows));
        QVERIFY(insert.value(QStringLiteral("ID")).toInt() > first);
        QCOMPARE(insert.value(QStringLiteral("Auto")).toString(), QStringLiteral("I-2"));
    }

    void likeIsCaseInsensitiveAndBound_data() { TestDatabase::addBackendData(); }
    void likeIsCaseInsensitiveAndBound()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        for (const char *name : {"O'Brien", "obrien", "Smith", "SMITHERS", "C:\\temp"})
            QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES (?)"), {QString::fromLatin1(name)}, nullptr));
        Command like(c);
        like.setProcedure(QStringLiteral("tstItemsLike"));
        like.appendText(QStringLiteral("Pattern"), QStringLiteral("smith%"), 30);
        Recordset rows;
        QVERIFY(like.execute(&rows));
        QCOMPARE(rows.recordCount(), 2);
        like.parameter(0).value = QStringLiteral("o'%");
        QVERIFY(like.execute(&rows));
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.field(QStringLiteral("Name")).toText(), QStringLiteral("O'Brien"));
        // A backslash is an ordinary character of the pattern on every backend.
        like.parameter(0).value = QStringLiteral("c:\\t%");
        QVERIFY(like.execute(&rows));
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.field(QStringLiteral("Name")).toText(), QStringLiteral("C:\\temp"));
    }

    void badCallsFailWithAnErrorEntry_data()
    {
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
        for (int i = 0; i < parameters; ++i)
            command.appendText(QStringLiteral("P%1").arg(i), QStringLiteral("x%1").arg(i), 20);
        QVERIFY(!command.execute());
        QCOMPARE(c.errors().count(), 1);
        QCOMPARE(c.errors().item(0).number, number);
        QCOMPARE(c.query(QStringLiteral("SELECT COUNT(*) AS [N] FROM [TstItem]")).field(QStringLiteral("N")).toInt(), 0);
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
        const qint64 big = 1500000000000000001LL;
        for (const char *name : {"a", "b"})
            QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name],[Amount],[Rate]) VALUES (?,?,?)"),
                              {QString::fromLatin1(name), big, 0.25}, nullptr));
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
        for (const char *name : {"a", "b", "c"})
            QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES (?)"), {QString::fromLatin1(name)}, nullptr));
        for (const QString &stored : {QStringLiteral("1, 3"), QString()}) {
            const auto ids = parseIdList(stored);
            QVERIFY(ids);
            bool ok = false;
            Recordset rows = c.query(QStringLiteral("SELECT [Name] FROM [TstItem] WHERE [ID] IN %1 ORDER BY [Name]")
                                         .arg(placeholderList(int(ids->size()))),
                                     idValues(*ids), &ok);
            QVERIFY(ok);
            QCOMPARE(rows.recordCount(), int(ids->size()));
        }
    }

    void outOfRangeIntegerIsRefused()
    {
        TestDatabase db;
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        Command insert(c);
        insert.setText(QStringLiteral("INSERT INTO [TstItem] ([Small]) VALUES (?)"));
        insert.appendSmallInt(QStringLiteral("Small"), 40000);
        QVERIFY(!insert.execute());
        QCOMPARE(c.errors().item(0).number, InvalidArgument);
    }
};

TENMORA_TEST(TestCommand)
#include "tst_Command.moc"
