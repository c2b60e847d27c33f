/*
 * Checks that reading a query result in blocks gives what reading it value by value gives, and
 * that a read which cannot finish in blocks is repeated only where that is harmless. A temporary
 * PostgreSQL table is filled once and shared by the tests, some of which drive the two readers
 * directly on a Qt query while others go through the connection. The direct comparisons run the
 * same SQL twice and compare the outcome, the field names and then every value. Since the table
 * belongs to the database session, all of this relies on one connection staying open from the
 * first test to the last.
 */
#include "platform/data/BlockRead.h"
#include "platform/data/Connection.h"
#include "platform/data/ConnectionPrivate.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace data;

// Makes the enum known to Qt's metatype system, so that an expected outcome can be a column of the
// test data.
Q_DECLARE_METATYPE(data::BlockRead)

namespace {

// Every kind of column the company's tables hold, with room for the values of the cases.
const char *const Columns = "CREATE TEMPORARY TABLE block_kinds (k int, i int, b bigint, s smallint, n numeric(19,4), "
                            "w numeric, f double precision, v varchar(20), t text, d date, ts timestamp, tm time)";

// Text for a failure message. The type name comes first because two values of different types can
// print alike, and the null mark tells a null text from an empty one.
QString describe(const QVariant &v)
{
    // The three texts go in by one arg() call, so a value that itself contains "%1" is not taken
    // for a placeholder.
    return QStringLiteral("%1%2 %3").arg(QString::fromLatin1(v.metaType().name()),
                                         v.isNull() ? QStringLiteral(" null") : QString(), v.toString());
}

// The statement run and read value by value, then run again and read in blocks.
struct BothReads
{
    Recordset byValue, inBlocks;
    bool valueRead = false;
    // No test expects NotSuitable, so a block read that never took place cannot pass for a result.
    BlockRead blocks = BlockRead::NotSuitable;
    QString valueWhy, blockWhy;
};

// False means only that the statement did not run. A reader that refuses a value still gives true
// here, so callers must look at valueRead and blocks themselves.
bool readBoth(QSqlDatabase &db, const QString &sql, BothReads *both)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        qWarning() << query.lastError().text();
        return false;
    }
    both->valueRead = readRows(query, &both->byValue, &both->valueWhy);
    // Ends the first result before the same query object is executed again; the second reader
    // needs a fresh cursor, as a forward-only one cannot go back.
    query.finish();
    if (!query.exec(sql))
        return false;
    both->blocks = readRowsInBlocks(query, &both->inBlocks, &both->blockWhy);
    query.finish();
    return true;
}

}

// The fixture stays null where PostgreSQL is not among the backends, and init() then skips each
// test before it can reach db(), which uses the pointer unchecked.
class TestBlockRead : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;

    QSqlDatabase &db() { return m_db->connection().d_ptr()->db; }

private Q_SLOTS:
    // Skipped test by test, not here: a class skipped as a whole leaves Qt Test skipping every
    // class run after it in the same program.
    void initTestCase()
    {
        if (!TestDatabase::backends().contains(QStringLiteral("postgresql")))
            return;
        m_db = std::make_unique<TestDatabase>(QStringLiteral("postgresql"), TestDatabase::Start::Empty);
        QVERIFY2(m_db->isValid(), qPrintable(m_db->problem()));
        QSqlQuery q(db());
        QVERIFY2(q.exec(QString::fromLatin1(Columns)), qPrintable(q.lastError().text()));
        // Keys below 100 are the handmade rows: ordinary values, all nulls, lowest values with
        // empty texts, and zeros with a varchar filled to its 20 characters. The sign after "Zoë"
        // takes two UTF-16 units, so characters and units differ in count. Row 4 holds the 20000
        // character text that the long text tests depend on.
        QVERIFY(q.exec(QStringLiteral(
            "INSERT INTO block_kinds VALUES "
            "(1, 42, 7500000, 3, 1234.5600, 12, 2.5, 'Zoë 𝄞', 'a longer comment', '2026-02-28', "
            "'2026-12-15 13:45:07.250', '08:30:00'),"
            "(2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
            "(3, -2147483648, -9223372036854775807, -32768, -99999999999999.9999, 9223372036854775807, 3, '', '', "
            "'1900-01-01', '2099-12-31 23:59:59', '23:59:59'),"
            "(4, 0, 0, 0, 0, -0.5, -1e300, '12345678901234567890', repeat('x', 20000), '2000-02-29', "
            "'2000-02-29 00:00:00', '00:00:00')")));
        // Generated keys run from 101 to 3100, clear of the handmade ones, so "k < 100" always
        // picks 4 rows and the whole table has 3004.
        QVERIFY(q.exec(QStringLiteral(
            "INSERT INTO block_kinds SELECT 100 + g, g, g * 10000, g % 100, g / 7.0, g, g / 3.0, 'Tenant ' || g, "
            "'Comment ' || g, DATE '2026-01-01' + g, TIMESTAMP '2026-01-01' + g * INTERVAL '1 hour', TIME '00:00' "
            "FROM generate_series(1, 3000) g")));
    }

    // Whatever the columns and values, a read in blocks gives exactly what a read value by value gives.
    void blocksReadWhatValuesRead_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rows");
        QTest::addColumn<BlockRead>("outcome");
        const QString all = QStringLiteral("SELECT k, i, b, s, n, w, f, v, d, ts, tm FROM block_kinds ");
        QTest::newRow("every kind, values and nulls")
            << all + QStringLiteral("WHERE k < 100 ORDER BY k") << 4 << BlockRead::Read;
        QTest::newRow("many blocks") << all + QStringLiteral("ORDER BY k") << 3004 << BlockRead::Read;
        QTest::newRow("no rows") << all + QStringLiteral("WHERE k < 0") << 0 << BlockRead::Read;
        // Computed columns have no declared table column behind them. The lowest int in row 3
        // outweighs the rest, so SUM(i) is -2142982106, plus is one more, and flag takes the ELSE
        // branch.
        QTest::newRow("sums and expressions")
            << QStringLiteral("SELECT SUM(b) AS total, COUNT(*) AS n, MAX(v) AS most, COALESCE(SUM(i), 0) + 1 AS plus, "
                              "CASE WHEN SUM(i) > 0 THEN 1 ELSE 0 END AS flag FROM block_kinds")
            << 1 << BlockRead::Read;
        // A value standing again in the next row is given again, not made again: only the very
        // same bytes are.
        QTest::newRow("values again in the next row, or nearly")
            << QStringLiteral("SELECT k, v, n, ts FROM (VALUES "
                              "(1, CAST('Court 1' AS varchar(20)), CAST(1234.5600 AS numeric(19,4)), TIMESTAMP '2026-01-01'), "
                              "(2, 'Court 1', 1234.5600, TIMESTAMP '2026-01-01'), "
                              "(3, 'Court 2', 1234.5601, TIMESTAMP '2026-01-01 00:00:01'), "
                              "(4, 'Court ', 1234.56, TIMESTAMP '2026-01-01 00:00:00.001'), "
                              "(5, 'court 1', 234.5600, TIMESTAMP '2027-01-01'), "
                              "(6, NULL, NULL, NULL), "
                              "(7, 'court 1', 234.5600, TIMESTAMP '2027-01-01'), "
                              "(8, '', 0, TIMESTAMP '2027-01-01'), "
                              "(9, NULL, NULL, NULL), "
                              "(10, '', 0, NULL), "
                              "(11, 'Zoë', -0.5, TIMESTAMP '1900-01-01'), "
                              "(12, 'Zoe', -0.5, TIMESTAMP '1900-01-01')) AS x (k, v, n, ts) ORDER BY k")
            << 12 << BlockRead::Read;
        // Nothing kept yet to compare with: the first text of the column is empty, and so is the next.
        QTest::newRow("an empty text first, and again")
            << QStringLiteral("SELECT k, v FROM (VALUES (1, CAST('' AS varchar(20))), (2, ''), (3, 'Court 1')) AS x (k, v) "
                              "ORDER BY k")
            << 3 << BlockRead::Read;
        // Whole-number division gives runs of three equal values: g = 3, 4 and 5 all yield 1,
        // hence "Tenant 1" and 1.5. Over 3000 rows a repeat can fall on the far side of a block
        // boundary from the value it repeats.
        QTest::newRow("values again across blocks")
            << QStringLiteral("SELECT g AS k, 'Tenant ' || (g / 3) AS v, (g / 3) * 1.5 AS n, "
                              "TIMESTAMP '2026-01-01' + (g / 3) * INTERVAL '1 day' AS ts FROM generate_series(1, 3000) g "
                              "ORDER BY g")
            << 3000 << BlockRead::Read;
        // Row 4 brings the 20000 character text, and the reader answers Repeat instead of handing
        // over a shortened value.
        QTest::newRow("a text wider than its buffer is read again")
            << QStringLiteral("SELECT k, t FROM block_kinds WHERE k < 100 ORDER BY k") << 4 << BlockRead::Repeat;
    }
    void blocksReadWhatValuesRead()
    {
        QFETCH(QString, sql);
        QFETCH(int, rows);
        QFETCH(BlockRead, outcome);
        BothReads both;
        QVERIFY(readBoth(db(), sql, &both));
        // The read by value is the yardstick, so it has to succeed before the blocks are judged
        // against it.
        QVERIFY2(both.valueRead, qPrintable(both.valueWhy));
        QCOMPARE(both.blocks, outcome);
        QCOMPARE(both.byValue.recordCount(), rows);
        // After Repeat the block reader's rows are not a result to compare; the outcome itself is
        // what the case checks.
        if (outcome != BlockRead::Read)
            return;
        QCOMPARE(both.inBlocks.recordCount(), rows);
        QCOMPARE(both.inBlocks.fieldNames(), both.byValue.fieldNames());
        for (int r = 0; r < rows; ++r) {
            const QList<QVariant> a = both.byValue.rowValues(r), b = both.inBlocks.rowValues(r);
            QCOMPARE(b.size(), a.size());
            for (int c = 0; c < a.size(); ++c) {
                // Equality alone is too lenient: QVariant finds an int 1 equal to a 64-bit 1, and
                // a null text equal to an empty one. Type and null state are therefore compared
                // separately.
                const bool same = a[c].metaType() == b[c].metaType() && a[c].isNull() == b[c].isNull() && a[c] == b[c];
                // The first arg() fills %1 with the row number, and the second fills %2 to %4 in
                // one pass.
                QVERIFY2(same, qPrintable(QStringLiteral("row %1 %2: by value %3, in blocks %4")
                                              .arg(r).arg(both.byValue.fieldNames().at(c), describe(a[c]),
                                                          describe(b[c]))));
            }
        }
    }

    // Through the data layer the long text comes back whole, and the rows after it too.
    void aTextWiderThanItsBufferComesBackWhole()
    {
        bool ok = false;
        Recordset rows = m_db->connection().query(
            QStringLiteral("SELECT k, t FROM block_kinds WHERE k < 100 ORDER BY k"), {}, &ok);
        QVERIFY(ok);
        QCOMPARE(rows.recordCount(), 4);
        QCOMPARE(rows.rowValues(0).at(1).toString(), QStringLiteral("a longer comment"));
        QCOMPARE(rows.rowValues(3).at(1).toString(), QString(20000, QLatin1Char('x')));
    }

    // A query that may write is never run a second time to read a long value whole.
    void aWritingQueryRunsOnce_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("bumps");
        QTest::newRow("a read, run again for the long text")
            << QStringLiteral("WITH long_ones AS (SELECT k, t FROM block_kinds WHERE k = 4) SELECT k, t FROM long_ones") << 0;
        // Both statements begin with WITH and end in a SELECT, so only the UPDATE inside sets this
        // one apart. The 20000 character text it returns is what would call for a second run.
        QTest::newRow("a write, read value by value")
            << QStringLiteral("WITH bumped AS (UPDATE block_kinds SET i = i + 1 WHERE k = 4 RETURNING k, t) "
                              "SELECT k, t FROM bumped")
            << 1;
    }
    void aWritingQueryRunsOnce()
    {
        QFETCH(QString, sql);
        QFETCH(int, bumps);
        Connection &c = m_db->connection();
        bool ok = false;
        // Read afresh for each case because the update stays in the shared table. From 0, one run
        // leaves 1, while a repeated run would leave 2 and fail the last comparison.
        const int before = c.query(QStringLiteral("SELECT i FROM block_kinds WHERE k = 4"), {}, &ok).rowValues(0).at(0).toInt();
        QVERIFY(ok);
        const Recordset rows = c.query(sql, {}, &ok);
        QVERIFY(ok);
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.rowValues(0).at(1).toString().size(), 20000);
        QCOMPARE(c.query(QStringLiteral("SELECT i FROM block_kinds WHERE k = 4"), {}, &ok).rowValues(0).at(0).toInt(),
                 before + bumps);
    }

    // A whole number beyond 64 bits is refused on both roads, naming the field.
    void aNumberBeyondSixtyFourBitsIsRefused()
    {
        BothReads both;
        // Row 3 holds 9223372036854775807 in w, the largest signed 64-bit number, so ten times
        // that is certain to be out of range.
        QVERIFY(readBoth(db(), QStringLiteral("SELECT SUM(w) * 10 AS big FROM block_kinds WHERE k = 3"), &both));
        QVERIFY(!both.valueRead);
        QCOMPARE(both.blocks, BlockRead::Failed);
        QVERIFY2(both.blockWhy.startsWith(QStringLiteral("Field big: the value 92233720368547758070")),
                 qPrintable(both.blockWhy));
        // The same wording on both roads means a caller cannot tell from the message which reader
        // was used.
        QCOMPARE(both.blockWhy, both.valueWhy);
    }

    // After a read in blocks the statement reads one row a fetch again, as Qt's own reads expect.
    void theStatementIsLeftForTheNextRead()
    {
        QSqlQuery query(db());
        query.setForwardOnly(true);
        // Prepared once and executed twice, so that the second run uses the statement the block
        // reader has worked on.
        QVERIFY(query.prepare(QStringLiteral("SELECT k, v FROM block_kinds WHERE k >= ? ORDER BY k")));
        query.bindValue(0, 100);
        QVERIFY(query.exec());
        Recordset rows;
        QString why;
        QCOMPARE(readRowsInBlocks(query, &rows, &why), BlockRead::Read);
        QCOMPARE(rows.recordCount(), 3000);
        query.finish();
        // From key 3099 on just two rows remain, 3099 and 3100. Two are needed: the second next()
        // must land on "Tenant 3000", which shows that each step moves by a single row, and the
        // third must find the end.
        query.bindValue(0, 2999 + 100);
        QVERIFY(query.exec());
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 3099);
        QVERIFY(query.next());
        QCOMPARE(query.value(1).toString(), QStringLiteral("Tenant 3000"));
        QVERIFY(!query.next());
    }

    void init()
    {
        // Runs before each test, so the skip ends only the current one.
        if (!m_db)
            QSKIP("reading in blocks is the ODBC road; no PostgreSQL server is set up");
    }
    // Closing the connection also drops the temporary table. Where no database was set up the
    // pointer is already null and the reset does nothing.
    void cleanupTestCase() { m_db.reset(); }
};

TENMORA_TEST(TestBlockRead)
#include "tst_BlockRead.moc"
