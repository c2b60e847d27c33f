/*
 * Exercises connections, transactions, snapshots and error reporting of the data layer against
 * real databases reached through ODBC. The tests build their own TestDatabase and work on the
 * Connection it lends them, so the fixture has to stay in scope as long as that reference is used.
 * Where a slot has a twin ending in _data, Qt Test runs it once for each row the twin adds,
 * usually a backend. A second workstation is played by another Connection to the same database,
 * and special data sources are made by editing the fixture's odbc.ini before opening them.
 * Failures are judged by a false return together with the entries in errors().
 */
#include "platform/data/Command.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSource.h"
#include "platform/data/LazyCommits.h"
#include "platform/data/SnapshotTransaction.h"
#include "tests/data/DataTestTable.h"
#include "tests/settings/FileMode.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QSet>
#include <QElapsedTimer>
#include <QTest>

using namespace data;

namespace {

// Gives -1 when the query fails, so a failure cannot pass for an empty table. The table name is
// pasted into the text because SQL cannot bind an identifier as a parameter; pass fixed names
// only. The count runs on the given connection and so sees what that connection's open transaction
// sees.
int countRows(Connection &c, const QString &table)
{
    bool ok = false;
    Recordset rows = c.query(QStringLiteral("SELECT COUNT(*) AS [N] FROM [%1]").arg(table), {}, &ok);
    return ok ? rows.field(QStringLiteral("N")).toInt() : -1;
}

// Counts distinct prefixes before the first underscore: 0003_a.sql and 0003_b.sql both give 0003
// and count as one step. The folder is a Qt resource, so a folder that was not built in gives an
// empty list and 0.
int migrationCount()
{
    // A step may come as several files, one of them in a backend's own words.
    QSet<QString> steps;
    for (const QString &file : QDir(QStringLiteral(":/database/schema")).entryList({QStringLiteral("*.sql")}))
        steps.insert(file.section(QLatin1Char('_'), 0, 0));
    // QCOMPARE needs both sides to be of one type, and countRows gives an int.
    return static_cast<int>(steps.size());
}

}

// Qt Test finds its tests through the meta-object and runs the private slots as tests, so a helper
// added here must not be a slot.
class TestConnection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensByDsnAndAppliesSchemaOnce_data() { TestDatabase::addBackendData(); }
    void opensByDsnAndAppliesSchemaOnce()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend, TestDatabase::Start::Empty);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(c.isOpen());
        QCOMPARE(c.backend(), backend == QLatin1String("sqlite") ? Backend::SQLite : Backend::PostgreSQL);
        QCOMPARE(c.dataSourceName(), db.dsn());
        QVERIFY(!c.defaultDatabase().isEmpty());
        // SchemaVersion holds one row per step, not per file, which is why the expected number
        // comes from distinct prefixes.
        QCOMPARE(countRows(c, QStringLiteral("SchemaVersion")), migrationCount());
        // Compared as truth values, so the check makes no assumption about how versions are
        // numbered and also holds with no steps at all.
        QCOMPARE(c.schemaVersion() > 0, migrationCount() > 0);

        // A second workstation finds the schema in place and applies nothing again.
        Connection other;
        QVERIFY(db.openAnother(other));
        QCOMPARE(other.schemaVersion(), c.schemaVersion());
        // If the second opening had recorded the steps again, five steps would show here as ten
        // rows.
        QCOMPARE(countRows(other, QStringLiteral("SchemaVersion")), migrationCount());
    }

    void refusesBadConnectionStrings_data()
    {
        QTest::addColumn<QString>("text");
        // QFETCH must name the same type as the column, so this qint32 and the one in the test
        // change together.
        QTest::addColumn<qint32>("number");
        // The only row whose text is well formed: it gets past the parser and fails when the
        // source is looked up, hence a different number from the rows below.
        QTest::newRow("unknown dsn") << "DSN=NoSuchSource" << GenericFailure;
        QTest::newRow("semicolon smuggles an attribute") << "DSN=TenmoraTest;Database=/tmp/x" << InvalidArgument;
        QTest::newRow("brace in name") << "DSN=Tenmora{Test}" << InvalidArgument;
        QTest::newRow("empty name") << "DSN=" << InvalidArgument;
        QTest::newRow("no dsn") << "UID=a;PWD=b" << InvalidArgument;
    }
    void refusesBadConnectionStrings()
    {
        QFETCH(QString, text);
        QFETCH(qint32, number);
        TestDatabase db; // gives a valid TenmoraTest DSN, so only the text decides
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection c;
        QVERIFY(!c.open(text));
        QVERIFY(!c.isOpen());
        // One refusal must leave exactly one entry, so a caller can show the first item without
        // searching for the cause.
        QCOMPARE(c.errors().count(), 1);
        QCOMPARE(c.errors().item(0).number, number);
        QVERIFY(!c.errors().item(0).description.isEmpty());
    }

    // The password takes everything after PWD= up to the end of the text, so its semicolon and
    // equals sign survive: "se;cret=" comes back whole. This works only while PWD is the last part
    // of the string.
    void parsesLoginApartFromName()
    {
        QString why;
        const auto request = parseConnectionString(QStringLiteral("DSN=Company;UID=mary;PWD=se;cret="), &why);
        // Must come before the fields are read, because dereferencing an empty optional is
        // undefined; the reason filled in by the parser becomes the failure message.
        QVERIFY2(request.has_value(), qPrintable(why));
        QCOMPARE(request->dsn, QStringLiteral("Company"));
        QCOMPARE(request->user, QStringLiteral("mary"));
        QCOMPARE(request->password, QStringLiteral("se;cret="));
    }

    void unreachableServerIsGenericFailure()
    {
        TestDatabase db;
        // A PostgreSQL DSN on a port nobody listens on.
        QFile ini(db.folder() + QStringLiteral("/odbc.ini"));
        // Appending keeps the fixture's own sections. The file is closed before the connection
        // opens, since buffered text would not yet be visible to the ODBC driver manager.
        QVERIFY(ini.open(QIODevice::Append | QIODevice::Text));
        ini.write("[Nowhere]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\nServername=127.0.0.1\nPort=1\nDatabase=x\n");
        ini.close();
        Connection c;
        QVERIFY(!c.open(QStringLiteral("DSN=Nowhere;UID=u;PWD=p")));
        QCOMPARE(c.errors().item(0).number, GenericFailure);
    }

    // A new company database is readable by its owner only, whatever the umask.
    void newSqliteDatabaseIsOwnerOnly()
    {
        TestDatabase db;
        const QString file = db.folder() + QStringLiteral("/fresh.db");
        QFile ini(db.folder() + QStringLiteral("/odbc.ini"));
        QVERIFY(ini.open(QIODevice::Append | QIODevice::Text));
        ini.write(QStringLiteral("[Fresh]\nDriver=SQLite3\nDatabase=%1\n").arg(file).toUtf8());
        ini.close();
        Connection c;
        // The file does not exist yet; this opening creates it and applies the schema, which is
        // why the Defaults table can be updated below.
        QVERIFY(c.open(QStringLiteral("DSN=Fresh")));
        QCOMPARE(fileMode(file), 0600);
        // A write makes SQLite create its side files if the database uses write-ahead logging, so
        // their permissions can be checked while the connection is still open.
        QVERIFY(c.execute(QStringLiteral("UPDATE [Defaults] SET [FirstUser]=0;")));
        for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            // The side files exist only in write-ahead mode, so a missing one is not a failure.
            if (QFile::exists(file + suffix))
                QCOMPARE(fileMode(file + suffix), 0600);
        }
    }

    void unopenableSqliteFileIsGenericFailure_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("missing folder") << "/nonexistent/folder/x.db";
        QTest::newRow("not a database") << "garbage.db";
    }
    void unopenableSqliteFileIsGenericFailure()
    {
        QFETCH(QString, file);
        TestDatabase db;
        QFile garbage(db.folder() + QStringLiteral("/garbage.db"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // The content matters: SQLite accepts an empty file as a new database, but these bytes
        // lack its header. SQLite reads the header only on first access, so open() has to touch
        // the database to notice.
        garbage.write(QByteArray(8192, 'x'));
        garbage.close();
        QFile ini(db.folder() + QStringLiteral("/odbc.ini"));
        QVERIFY(ini.open(QIODevice::Append | QIODevice::Text));
        // An absolute path is used as it stands; "garbage.db" is placed in the fixture's folder,
        // where the file was just written.
        const QString path = file.startsWith(QLatin1Char('/')) ? file : db.folder() + QLatin1Char('/') + file;
        ini.write(QStringLiteral("[Lost]\nDriver=SQLite3\nDatabase=%1\n").arg(path).toUtf8());
        ini.close();
        Connection c;
        QVERIFY(!c.open(QStringLiteral("DSN=Lost")));
        QVERIFY(!c.isOpen());
        QCOMPARE(c.errors().item(0).number, GenericFailure);
    }

    void guardCommitsOnlyWhenTold_data() { TestDatabase::addBackendData(); }
    void guardCommitsOnlyWhenTold()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        const QString insert = QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES (?)");
        {
            // The inner block ends the guard's life before the count: leaving it without commit()
            // must roll the insert back.
            Transaction t(c);
            QVERIFY(c.execute(insert, {QStringLiteral("dropped")}, nullptr));
        }
        QCOMPARE(countRows(c, QStringLiteral("TstItem")), 0);
        {
            Transaction t(c);
            QVERIFY(c.execute(insert, {QStringLiteral("kept")}, nullptr));
            QVERIFY(t.commit());
        }
        QCOMPARE(countRows(c, QStringLiteral("TstItem")), 1);
        // Both guards, the one rolled back and the one committed, must have returned the nesting
        // count to zero.
        QCOMPARE(c.transactionLevel(), 0);
    }

    // Commits under the guard are kept like any other; the connection's own setting comes back after it.
    void lazyCommitsKeepWritesAndEndWithTheGuard_data() { TestDatabase::addBackendData(); }
    void lazyCommitsKeepWritesAndEndWithTheGuard()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        const bool sqlite = backend == QLatin1String("sqlite");
        const QString ask = sqlite ? QStringLiteral("PRAGMA synchronous") : QStringLiteral("SHOW synchronous_commit");
        // Asks the database itself rather than the guard. No row gives an empty string, which the
        // check on the first reading rejects.
        auto setting = [&] {
            Recordset rows = c.query(ask);
            rows.moveFirst();
            return rows.eof() ? QString() : rows.field(0).value().toString();
        };
        const QString before = setting();
        QVERIFY(!before.isEmpty());
        {
            LazyCommits lazy(c);
            // SQLite reports its NORMAL level as 1. PostgreSQL's off lets a commit return before
            // its log record reaches the disk; the row is visible to other statements all the
            // same.
            QCOMPARE(setting(), sqlite ? QStringLiteral("1") : QStringLiteral("off"));
            QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES (?)"), {QStringLiteral("kept")}, nullptr));
        }
        // Compared with the value read earlier, not with a fixed default, because the guard has to
        // restore whatever the connection had.
        QCOMPARE(setting(), before);
        QCOMPARE(countRows(c, QStringLiteral("TstItem")), 1);
    }

    // A snapshot's reads see the state its first read found, whatever another workstation
    // commits meanwhile; the state's name moves with the data, whoever changed it.
    void aSnapshotReadsOneState_data() { TestDatabase::addBackendData(); }
    void aSnapshotReadsOneState()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        Connection other;
        QVERIFY(db.openAnother(other));
        const QString insert = QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES (?)");
        QString first;
        {
            SnapshotTransaction snapshot(c, SnapshotTransaction::Reading);
            QVERIFY(snapshot.isActive());
            // Reading the mark is the first read in this transaction and so fixes the state it
            // sees. It has to come before the other connection's insert.
            first = snapshot.stateMark();
            QVERIFY(!first.isEmpty());
            QCOMPARE(countRows(c, QStringLiteral("TstItem")), 0);
            QVERIFY(other.execute(insert, {QStringLiteral("elsewhere")}, nullptr));
            // The other insert is already committed, yet the count stays 0. Only after this
            // snapshot ends does the same connection see 1.
            QCOMPARE(countRows(c, QStringLiteral("TstItem")), 0);
            QVERIFY(snapshot.commit());
        }
        QCOMPARE(countRows(c, QStringLiteral("TstItem")), 1);
        QString second;
        {
            SnapshotTransaction snapshot(c, SnapshotTransaction::Writing);
            QVERIFY(snapshot.isActive());
            second = snapshot.stateMark();
            // The data changed through the other connection, so the mark must differ although this
            // connection wrote nothing.
            QVERIFY(second != first);
            QVERIFY(c.execute(insert, {QStringLiteral("here")}, nullptr));
            QVERIFY(snapshot.commit());
        }
        SnapshotTransaction snapshot(c, SnapshotTransaction::Reading);
        // This time the change was the connection's own insert, made after the second mark was
        // taken.
        QVERIFY(snapshot.stateMark() != second);
        QVERIFY(snapshot.commit());
        // A later transaction reads committed data as before.
        QVERIFY(other.execute(insert, {QStringLiteral("later")}, nullptr));
        // Three rows: "elsewhere" and "later" from the other connection, "here" from this one.
        QCOMPARE(countRows(c, QStringLiteral("TstItem")), 3);
    }

    // On a server, a snapshot that writes a row another workstation changed after its first
    // read is refused as a conflict, to be run again.
    void aSnapshotWritingAChangedRowIsAConflict()
    {
        if (!TestDatabase::backends().contains(QStringLiteral("postgresql")))
            QSKIP("no PostgreSQL test server");
        TestDatabase db(QStringLiteral("postgresql"));
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES ('one')")));
        Connection other;
        QVERIFY(db.openAnother(other));
        SnapshotTransaction snapshot(c, SnapshotTransaction::Writing);
        // Also serves as the first read. Without it the snapshot could begin at the UPDATE below,
        // after the other change, and there would be no conflict.
        QVERIFY(!snapshot.stateMark().isEmpty());
        QVERIFY(other.execute(QStringLiteral("UPDATE [TstItem] SET [Name] = 'two'")));
        // PostgreSQL refuses to update a row that was changed and committed after the snapshot
        // began, instead of overwriting 'two' with 'three'.
        QVERIFY(!c.execute(QStringLiteral("UPDATE [TstItem] SET [Name] = 'three'")));
        QVERIFY(isConflict(c));
        // isConflict judges by the connection's error entries, so it must be asked before they are
        // cleared or replaced.
        c.errors().clear();
        QVERIFY(!isConflict(c));
    }

    void innerRollbackDoomsOuterCommit_data() { TestDatabase::addBackendData(); }
    void innerRollbackDoomsOuterCommit()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        const QString insert = QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES (?)");
        {
            Transaction outer(c);
            QVERIFY(c.execute(insert, {QStringLiteral("outer")}, nullptr));
            {
                // Nested guards share one database transaction, and the level counts them: 2 here.
                // Leaving this block without commit undoes the whole, not just the inner insert.
                Transaction inner(c);
                QVERIFY(inner.isActive());
                QCOMPARE(c.transactionLevel(), 2);
                QVERIFY(c.execute(insert, {QStringLiteral("inner")}, nullptr));
                // left without commit
            }
            // The outer commit has to return false and leave an error entry, or the caller would
            // believe its own row was stored.
            QVERIFY(!outer.commit());
            QVERIFY(!c.errors().isEmpty());
        }
        QCOMPARE(countRows(c, QStringLiteral("TstItem")), 0);
        {
            Transaction outer(c);
            // Declared after the outer guard and so destroyed before it. The commits below follow
            // the same inner-to-outer order.
            Transaction inner(c);
            QVERIFY(c.execute(insert, {QStringLiteral("both")}, nullptr));
            QVERIFY(inner.commit());
            QVERIFY(outer.commit());
        }
        QCOMPARE(countRows(c, QStringLiteral("TstItem")), 1);
    }

    // A report's read is planned for its own values and sorts in memory; every other statement
    // keeps the server's settings (a plan made for every run taxes each repeated insert), also
    // after a report was read on the same connection.
    void onlyAReportReadIsPlannedForItsValues()
    {
        if (!TestDatabase::backends().contains(QStringLiteral("postgresql")))
            QSKIP("no PostgreSQL test server");
        TestDatabase db(QStringLiteral("postgresql"));
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        // Gives plan mode and sort memory as one string, as in "force_custom_plan 64MB". A failed
        // read gives a sentence instead, which matches none of the expected values and explains
        // itself in the test output.
        auto settings = [&](bool report) -> QString {
            Command command(db.connection());
            command.setProcedure(QStringLiteral("tstServerSettings"));
            command.setReportRead(report);
            Recordset rows;
            if (!command.execute(&rows) || rows.recordCount() != 1)
                return QStringLiteral("the settings could not be read");
            return rows.field(QStringLiteral("PlanMode")).toText() + QLatin1Char(' ')
                   + rows.field(QStringLiteral("SortMemory")).toText();
        };
        const QString usual = settings(false);
        // Only the plan mode is fixed here; the amount of sort memory depends on how the server is
        // configured.
        QVERIFY2(usual.startsWith(QLatin1String("auto ")), qPrintable(usual));
        QCOMPARE(settings(true), QStringLiteral("force_custom_plan 64MB"));
        // The same connection is asked a third time to prove that the report's settings did not
        // outlast its read.
        QCOMPARE(settings(false), usual);
        QCOMPARE(db.connection().transactionLevel(), 0);
    }

    // The server fails a transaction with any statement of it (the driver is not asked to
    // wrap each statement in a savepoint, a round trip of its own): the commit says so.
    void failedStatementFailsItsTransactionOnTheServer()
    {
        if (!TestDatabase::backends().contains(QStringLiteral("postgresql")))
            QSKIP("no PostgreSQL test server");
        TestDatabase db(QStringLiteral("postgresql"));
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        const QString insert = QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES (?)");
        {
            Transaction t(c);
            QVERIFY(c.execute(insert, {QStringLiteral("first")}, nullptr));
            // The same name again is refused, and from then on PostgreSQL treats the transaction
            // as failed.
            QVERIFY(!c.execute(insert, {QStringLiteral("first")}, nullptr));
            // PostgreSQL answers COMMIT of a failed transaction by rolling back without raising an
            // error, so the guard has to detect this and return false.
            QVERIFY(!t.commit());
            QVERIFY(!c.errors().isEmpty());
        }
        QCOMPARE(countRows(c, QStringLiteral("TstItem")), 0);
        QCOMPARE(c.transactionLevel(), 0);
        {
            Transaction t(c);
            QVERIFY(c.execute(insert, {QStringLiteral("again")}, nullptr));
            QVERIFY(t.commit());
        }
        QCOMPARE(countRows(c, QStringLiteral("TstItem")), 1);
    }

    void constraintViolationRollsBackWholeProcedure_data() { TestDatabase::addBackendData(); }
    // The procedure gets A twice. Finding 0 rows afterwards, not 1, shows that the first insert
    // was undone along with the refused second one.
    void constraintViolationRollsBackWholeProcedure()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(createTestTable(c));
        Command pair(c);
        pair.setProcedure(QStringLiteral("tstInsItemPair"));
        pair.appendText(QStringLiteral("First"), QStringLiteral("A"), 20);
        pair.appendText(QStringLiteral("Second"), QStringLiteral("A"), 20);
        QVERIFY(!pair.execute());
        QCOMPARE(c.errors().count(), 1);
        // Checks the same as the next line, but prints the driver's description when it fails.
        QVERIFY2(c.errors().item(0).number == IntegrityViolation, qPrintable(c.errors().item(0).description));
        QCOMPARE(c.errors().item(0).number, IntegrityViolation);
        // Class 23 of the SQLSTATE codes stands for integrity constraint violations; the last
        // three characters are left open because they may differ between drivers.
        QCOMPARE(c.errors().item(0).sqlState.left(2), QStringLiteral("23"));
        QCOMPARE(countRows(c, QStringLiteral("TstItem")), 0);
        QCOMPARE(c.transactionLevel(), 0);

        // The connection stays usable after the failure.
        pair.parameter(1).value = QStringLiteral("B");
        // Parameters are indexed from zero, so the pair is now A and B, and the same Command
        // object can run again.
        QVERIFY(pair.execute());
        QCOMPARE(countRows(c, QStringLiteral("TstItem")), 2);
    }

    void failedStatementFillsErrors_data() { TestDatabase::addBackendData(); }
    void failedStatementFillsErrors()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        QVERIFY(!c.execute(QStringLiteral("SELECT [Nothing] FROM [NoSuchTable]")));
        QCOMPARE(c.errors().count(), 1);
        const Error &e = c.errors().item(0);
        // A statement the database rejects has its own number, apart from GenericFailure, which
        // these tests expect for a closed, lost or unreachable connection.
        QCOMPARE(e.number, ErrorsInCommand);
        QVERIFY(!e.description.isEmpty());
        QVERIFY(!e.source.isEmpty());
        QVERIFY(!e.sqlState.isEmpty());
    }

    void closedConnectionReportsInsteadOfCrashing()
    {
        TestDatabase db;
        Connection &c = db.connection();
        c.close();
        QVERIFY(!c.execute(QStringLiteral("SELECT 1")));
        QCOMPARE(c.errors().item(0).number, GenericFailure);
    }

    void answersTheDateOrderQuestionWithYearMonthDay_data() { TestDatabase::addBackendData(); }
    void answersTheDateOrderQuestionWithYearMonthDay()
    {
        QFETCH(QString, backend);
        TestDatabase db(backend);
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        bool ok = false;
        // sp_configure and sp_helplanguage are SQL Server procedures that neither backend has, so
        // the connection must answer them itself.
        Recordset language = c.query(QStringLiteral("sp_configure 'default language'"), {}, &ok);
        QVERIFY(ok);
        const int id = language.field(QStringLiteral("config_value")).toInt();
        Recordset languages = c.query(QStringLiteral("sp_helplanguage"), {}, &ok);
        QVERIFY(ok);
        // A caller looks up its configured language by this id, so the two answers have to agree.
        QCOMPARE(languages.field(QStringLiteral("langid")).toInt(), id);
        QCOMPARE(languages.field(QStringLiteral("dateformat")).toText(), QStringLiteral("ymd"));
        QCOMPARE(Connection::dateOrder(), QStringLiteral("ymd"));

        // A literal written in that order is read back as the same day on this backend.
        QVERIFY(createTestTable(c));
        QVERIFY(c.execute(QStringLiteral("INSERT INTO [TstItem] ([Name],[Stamp]) VALUES ('d','2005-12-01 00:00:00')")));
        Recordset rows = c.query(QStringLiteral("SELECT [Stamp] FROM [TstItem] WHERE [Stamp] < ?"),
                                 {QDate(2005, 12, 2)}, &ok);
        QVERIFY(ok);
        // With day and month swapped the value would be 12 January 2005. That still passes the
        // filter above, so this comparison is what catches it.
        QCOMPARE(rows.field(QStringLiteral("Stamp")).toDate(), QDate(2005, 12, 1));
    }

    void refusedLoginIsGenericFailure()
    {
        if (!TestDatabase::backends().contains(QStringLiteral("postgresql")))
            QSKIP("needs the PostgreSQL test server");
        TestDatabase db(QStringLiteral("postgresql"));
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection c;
        // A password holding ";" and "=" cannot smuggle attributes: it reaches the driver whole.
        QVERIFY(!c.open(QStringLiteral("DSN=%1;UID=%2;PWD=wrong;Database=postgres").arg(db.dsn(), qEnvironmentVariable("TENMORA_TEST_PG_UID"))));
        QCOMPARE(c.errors().item(0).number, GenericFailure);
        // The same object opens with the right password, which shows that the password alone
        // caused the refusal and that a failed open leaves the connection reusable.
        QVERIFY(c.open(db.dsn(), qEnvironmentVariable("TENMORA_TEST_PG_UID"), qEnvironmentVariable("TENMORA_TEST_PG_PWD")));
    }

    void lostServerGivesAnErrorEntry()
    {
        if (!TestDatabase::backends().contains(QStringLiteral("postgresql")))
            QSKIP("needs the PostgreSQL test server");
        TestDatabase db(QStringLiteral("postgresql"));
        QVERIFY2(db.isValid(), qPrintable(db.problem()));
        Connection &c = db.connection();
        Connection killer;
        QVERIFY(db.openAnother(killer));
        bool ok = false;
        // The id of the server process behind this connection, which the second connection then
        // ends.
        const int pid = c.query(QStringLiteral("SELECT pg_backend_pid() AS [P]"), {}, &ok).field(QStringLiteral("P")).toInt();
        QVERIFY(ok && pid > 0);
        QVERIFY(killer.query(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}, &ok).recordCount() == 1);
        // The first statement after the loss has to report it.
        QVERIFY(!c.execute(QStringLiteral("SELECT 1")));
        QVERIFY(!c.errors().isEmpty());
        QCOMPARE(c.errors().item(0).number, GenericFailure);
    }

    // Two workstations on one SQLite file: a reader is never blocked by a writer, a
    // second writer waits for the lock and then fails with an error entry.
    void secondWriterWaitsThenFailsCleanly()
    {
        TestDatabase db;
        QVERIFY(createTestTable(db.connection()));
        QFile ini(db.folder() + QStringLiteral("/odbc.ini"));
        QVERIFY(ini.open(QIODevice::Append | QIODevice::Text));
        // An appended key belongs to the last section of the file, so this relies on the fixture's
        // own data source standing there.
        ini.write("Timeout=200\n");
        ini.close();
        Connection writer;
        Connection other;
        // Both connections are opened after the edit, so that they pick up the shorter timeout.
        QVERIFY(writer.open(db.connectionString()));
        QVERIFY(other.open(db.connectionString()));
        Transaction open(writer);
        // The insert takes SQLite's single write lock and holds it until the commit below.
        QVERIFY(writer.execute(QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES ('first')")));

        bool ok = false;
        // The reader gets an answer at once and sees 0, because the first row is not committed
        // yet.
        QCOMPARE(other.query(QStringLiteral("SELECT COUNT(*) AS [N] FROM [TstItem]"), {}, &ok).field(QStringLiteral("N")).toInt(), 0);
        QVERIFY(ok);
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!other.execute(QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES ('second')")));
        // Set below the 200 ms timeout to leave room for timer inaccuracy, yet high enough to tell
        // waiting from an immediate refusal.
        QVERIFY(waited.elapsed() >= 150);
        QCOMPARE(other.errors().count(), 1);
        QVERIFY(!other.errors().item(0).description.isEmpty());

        QVERIFY(open.commit());
        QVERIFY(other.execute(QStringLiteral("INSERT INTO [TstItem] ([Name]) VALUES ('second')")));
        // Two rows, not three: the attempt that timed out left nothing behind.
        QCOMPARE(countRows(other, QStringLiteral("TstItem")), 2);
    }

    void listsDataSources()
    {
        TestDatabase db;
        QVERIFY(dataSourceNames().contains(db.dsn()));
        // The fixture's DSN is a user one; a system one is listed with its driver.
        QFile ini(db.folder() + QStringLiteral("/odbc.ini"));
        // The copy keeps the fixture's sources as the user's file, while the original is then
        // overwritten to play the system file. The copy must come first, because opening with
        // Truncate empties the original.
        QVERIFY(ini.copy(db.folder() + QStringLiteral("/user.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        ini.write("[ODBC Data Sources]\nCompanyA=PostgreSQL Unicode\n\n[CompanyA]\nDriver=PostgreSQL Unicode\n"
                  "Servername=127.0.0.1\n\n[CompanyB]\nDriver=SQLite3\nDatabase=/srv/b.db\n");
        ini.close();
        // unixODBC takes the user's file from this variable. It applies to the whole process, not
        // just to this test.
        qputenv("ODBCINI", QFile::encodeName(db.folder() + QStringLiteral("/user.ini")));
        const QList<DataSource> system = systemDataSources();
        // CompanyA appears both in the list and as a section but counts once; CompanyB has only a
        // section and is still found.
        QCOMPARE(system.size(), 2);
        QCOMPARE(system.at(0).name, QStringLiteral("CompanyA"));
        QCOMPARE(system.at(0).backend, Backend::PostgreSQL);
        QCOMPARE(system.at(1).backend, Backend::SQLite);
        // The file spells the key "Database", so this also checks that attributes are found
        // regardless of case.
        QCOMPARE(system.at(1).attribute(QStringLiteral("DATABASE")), QStringLiteral("/srv/b.db"));
    }
};

TENMORA_TEST(TestConnection)
#include "tst_Connection.moc"
