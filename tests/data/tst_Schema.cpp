/*
 * Runs applySchema on small sets of SQL steps held as resources and checks what each run leaves in
 * the database. The record of applied steps is the [SchemaVersion] table, which the tests read
 * before and after a run and compare. They cover steps applied in order and only once, a step with
 * wording for one backend, and a step that fails and must leave no trace. Every test runs on each
 * backend with a new database.
 */
#include "platform/data/Connection.h"
#include "platform/data/ConnectionPrivate.h"
#include "platform/data/Schema.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace data;

namespace {

// Probes by counting the table's rows: the query succeeds only if the table can be read. The name
// is put into the text because SQL takes no bound parameter for a table. The error list is emptied
// afterwards so that an expected miss leaves nothing behind, which means callers must look at
// earlier errors before they call this.
bool tableExists(Connection &c, const QString &table)
{
    bool ok = false;
    c.query(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table), {}, &ok);
    c.errors().clear();
    return ok;
}

// Gives the applied versions in rising order, so that two lists can be compared directly.
QList<int> versions(Connection &c)
{
    QList<int> found;
    Recordset rows = c.query(QStringLiteral("SELECT [Version] FROM [SchemaVersion] ORDER BY [Version]"));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        found.append(rows.field(QStringLiteral("Version")).toInt());
    return found;
}

}

// The steps a later release adds reach a database that is in use, once each.
class TestSchemaUpgrade : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void laterStepsAreAppliedOnce_data() { TestDatabase::addBackendData(); }
    void laterStepsAreAppliedOnce()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        // The new database may already list versions of its own, so the results are compared with
        // this list plus the new numbers, not with fixed lists.
        const QList<int> before = versions(c);

        // The message takes the first error only when there is one, since a failure need not have
        // left an entry.
        QVERIFY2(applySchema(*c.d_ptr(), QStringLiteral(":/schema-steps/good")),
                 qPrintable(c.errors().isEmpty() ? QString() : c.errors().item(0).description));
        QCOMPARE(versions(c), before + QList<int>({9001, 9002}));
        QVERIFY(tableExists(c, QStringLiteral("TstUpgradeB")));
        // The seeded text has a semicolon inside it. Reading it back whole shows that the step's
        // SQL was not cut at that point.
        QCOMPARE(c.query(QStringLiteral("SELECT [Name] FROM [TstUpgradeA]")).field(QStringLiteral("Name")).toText(),
                 QStringLiteral("seeded; with a semicolon"));

        // Run again (the next start of the program): nothing is applied twice.
        QVERIFY2(applySchema(*c.d_ptr(), QStringLiteral(":/schema-steps/good")),
                 qPrintable(c.errors().isEmpty() ? QString() : c.errors().item(0).description));
        // A second run of the seeding step would have added its row again and made this 2.
        QCOMPARE(c.query(QStringLiteral("SELECT COUNT(*) AS [N] FROM [TstUpgradeA]")).field(QStringLiteral("N")).toInt(), 1);
    }

    // A step may tell one backend something in its own words (a trigger): that file runs with
    // the step's common file, and a step no file of which speaks to this backend stops the upgrade.
    void aStepRunsInItsBackendsOwnWords_data() { TestDatabase::addBackendData(); }
    void aStepRunsInItsBackendsOwnWords()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        const QList<int> before = versions(c);
        QVERIFY2(applySchema(*c.d_ptr(), QStringLiteral(":/schema-steps/own-words")),
                 qPrintable(c.errors().isEmpty() ? QString() : c.errors().item(0).description));
        QCOMPARE(versions(c), before + QList<int>({9004}));
        // The step counts as one version although it can consist of several files, and it is
        // recorded under this one file name.
        QCOMPARE(c.query(QStringLiteral("SELECT [Name] FROM [SchemaVersion] WHERE [Version] = 9004"))
                     .field(QStringLiteral("Name")).toText(),
                 QStringLiteral("9004_counted.sql"));
        // Nothing in this test writes to [TstCount], so the total read next has to come from what
        // the step set up to react to these inserts.
        for (int n : {2, 3, 0})
            QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstCounted] ([N]) VALUES (?)"), {n}, nullptr));
        QCOMPARE(c.query(QStringLiteral("SELECT [Total] FROM [TstCount]")).field(QStringLiteral("Total")).toInt(), 105);

        // A step without a form for this backend must fail loudly and not be skipped or recorded:
        // the versions stay as they were after 9004.
        QVERIFY(!applySchema(*c.d_ptr(), QStringLiteral(":/schema-steps/elsewhere")));
        QVERIFY(c.errors().items().last().description.contains(QLatin1String("has no form for this database")));
        QCOMPARE(versions(c), before + QList<int>({9004}));
    }

    void aFailingStepLeavesNothingOfItself_data() { TestDatabase::addBackendData(); }
    void aFailingStepLeavesNothingOfItself()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        const QList<int> before = versions(c);
        QVERIFY(!applySchema(*c.d_ptr(), QStringLiteral(":/schema-steps/bad")));
        QVERIFY(!c.errors().isEmpty());
        // The last error names the file that failed. This has to be checked before tableExists,
        // which empties the error list.
        QVERIFY(c.errors().items().last().description.contains(QLatin1String("9003_broken.sql")));
        QVERIFY(!tableExists(c, QStringLiteral("TstUpgradeC")));
        QCOMPARE(versions(c), before);
        // Level 0 means that the failed step's transaction was closed. An open one would take in
        // whatever the connection ran next.
        QCOMPARE(c.transactionLevel(), 0);
    }
};

TENMORA_TEST(TestSchemaUpgrade)
#include "tst_Schema.moc"
