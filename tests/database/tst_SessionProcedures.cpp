/*
 * Exercises the procedures used at sign-on, for listing users and for finding the latest rent-run
 * year. Tests insert their own rows through user or plain SQL, call a procedure, and read the
 * result from a Recordset or straight from the table. Each test opens its database first, since
 * conn comes from DBTEST_OPEN, and the _data companions choose the backends. The user tests share
 * SampleHash as a realistic long password value.
 */
#include "tests/database/DatabaseTestSupport.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

using namespace dbtest;

namespace {

// Inserts one user and returns what insertRow gives, which the tests use as the new user's id. The
// password is stored exactly as passed, with no hashing here.
int user(data::Connection &c, const QString &name, const QString &login, int level, const QString &password)
{
    return insertRow(c, QStringLiteral("Users"),
                     {{QStringLiteral("UserName"), name}, {QStringLiteral("Login"), login},
                      {QStringLiteral("UserLevel"), level}, {QStringLiteral("Password"), password}});
}

// An Argon2id hash is longer than any password column of old; it must be kept whole.
const QString SampleHash = QStringLiteral(
    "$argon2id$v=19$m=65536,t=2,p=1$c29tZXNhbHRzb21lc2FsdA$"
    "qLml5cbuFfAKaVTpYvaLWGQ8RYU5ZDpVNxyX0C0ozKI");

}

class TestSessionProcedures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The login must match whatever its case, yet only as a whole: JSMIT is a mere prefix. JSMIT_
    // would find JSMITH if the underscore acted as a LIKE wildcard.
    void signOnFindsTheUserByLogin_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("found");
        for (const QString &backend : TestDatabase::backends()) {
            const QByteArray b = backend.toLatin1();
            QTest::addRow("%s as stored", b.constData()) << backend << "JSMITH" << true;
            QTest::addRow("%s other case", b.constData()) << backend << "jsmith" << true;
            QTest::addRow("%s unknown", b.constData()) << backend << "JSMIT" << false;
            QTest::addRow("%s pattern characters match literally", b.constData()) << backend << "JSMIT_" << false;
        }
    }

    void signOnFindsTheUserByLogin()
    {
        QFETCH(QString, typed);
        QFETCH(bool, found);
        DBTEST_OPEN(db);
        const int id = user(conn, QStringLiteral("Jo Smith"), QStringLiteral("JSMITH"), 1, SampleHash);
        QVERIFY2(id > 0, qPrintable(errorText(conn)));
        // A second user makes the count below meaningful, since a look-up that ignored the login
        // would return two records.
        QVERIFY(user(conn, QStringLiteral("Other"), QStringLiteral("OTHER"), 2, QString()));

        data::Recordset rows;
        QVERIFY2(call(conn, QStringLiteral("sprUserLoginOne"), {textArg(QStringLiteral("Login"), typed, 20)}, &rows),
                 qPrintable(errorText(conn)));
        QCOMPARE(rows.recordCount(), found ? 1 : 0);
        // The remaining checks read fields of the found record, so the cases without one end here.
        if (!found)
            return;
        QCOMPARE(rows[QStringLiteral("ID")].toInt(), id);
        // The login comes back as stored, even when jsmith was typed.
        QCOMPARE(rows[QStringLiteral("Login")].toText(), QStringLiteral("JSMITH"));
        QCOMPARE(rows[QStringLiteral("Password")].toText(), SampleHash);
        QCOMPARE(rows[QStringLiteral("UserLevel")].toInt(), 1);
        // No login has been stamped in this test, so only the presence of the field is checked,
        // not its value.
        QVERIFY(rows.hasField(QStringLiteral("LastLogin")));
    }

    void signOnStampsTheLoginAndStoresANewPassword_data() { TestDatabase::addBackendData(); }
    // Runs both updates for one user, then reads them back through the sign-on look-up. The second
    // user is there to show that the updates stay with the given id.
    void signOnStampsTheLoginAndStoresANewPassword()
    {
        DBTEST_OPEN(db);
        const int id = user(conn, QStringLiteral("Jo Smith"), QStringLiteral("JSMITH"), 0, QStringLiteral("old"));
        const int other = user(conn, QStringLiteral("Other"), QStringLiteral("OTHER"), 2, QStringLiteral("theirs"));
        const QDate today(2026, 12, 13);
        // The argument is built by hand to give it the DateTime type, although the value is a
        // plain date. It is read back with toDate, so a time part plays no role.
        QVERIFY2(call(conn, QStringLiteral("updUserLastLogin"),
                      {intArg(QStringLiteral("UID"), id), Arg{QStringLiteral("LastLogin"), data::DataType::DateTime, today}}),
                 qPrintable(errorText(conn)));
        QVERIFY2(call(conn, QStringLiteral("updUserPassword"),
                      {intArg(QStringLiteral("UID"), id), textArg(QStringLiteral("Password"), SampleHash, 255)}),
                 qPrintable(errorText(conn)));

        data::Recordset rows;
        QVERIFY(call(conn, QStringLiteral("sprUserLoginOne"), {textArg(QStringLiteral("Login"), QStringLiteral("JSMITH"), 20)}, &rows));
        QCOMPARE(rows[QStringLiteral("LastLogin")].toDate(), today);
        QCOMPARE(rows[QStringLiteral("Password")].toText(), SampleHash);
        // Read straight from the table, so the check on the other user's row does not depend on a
        // procedure under test.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [Password] FROM [Users] WHERE [ID] = ?;"), {other}).toString(),
                 QStringLiteral("theirs"));
    }

    void userListNeverHandsOutPasswords_data() { TestDatabase::addBackendData(); }
    // Both users are stored with a hash, so an empty Password in the list can only be the
    // procedure's doing. The field itself must still exist in the result.
    void userListNeverHandsOutPasswords()
    {
        DBTEST_OPEN(db);
        const int first = user(conn, QStringLiteral("Admin"), QStringLiteral("ADMIN"), 0, SampleHash);
        const int second = user(conn, QStringLiteral("Clerk"), QStringLiteral("CLERK"), 2, SampleHash);
        data::Recordset rows;
        QVERIFY2(call(conn, QStringLiteral("sprUsersAll"), {}, &rows), qPrintable(errorText(conn)));
        QCOMPARE(rows.recordCount(), 2);
        // A filled recordset stands on its first record after the call. Admin comes before Clerk
        // by id, name and level alike.
        QCOMPARE(rows[QStringLiteral("ID")].toInt(), first);
        QCOMPARE(rows[QStringLiteral("UserName")].toText(), QStringLiteral("Admin"));
        QCOMPARE(rows[QStringLiteral("Login")].toText(), QStringLiteral("ADMIN"));
        QCOMPARE(rows[QStringLiteral("UserLevel")].toInt(), 0);
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            QCOMPARE(rows[QStringLiteral("Password")].toText(), QString());
        // The loop has run past the end, so the cursor must be put back on a record before a field
        // is read.
        rows.moveLast();
        QCOMPARE(rows[QStringLiteral("ID")].toInt(), second);
    }

    void latestFiscalYearOfTheRentRun_data() { TestDatabase::addBackendData(); }
    void latestFiscalYearOfTheRentRun()
    {
        DBTEST_OPEN(db);
        data::Recordset rows;
        QVERIFY2(call(conn, QStringLiteral("sprRentsDonelatestYear"), {}, &rows), qPrintable(errorText(conn)));
        QCOMPARE(rows.recordCount(), 1);
        // With no years stored, the procedure still returns one record holding null, as an SQL
        // maximum over no rows does. Callers must test for null, not for an empty result.
        QVERIFY(rows[QStringLiteral("LatestYear")].isNull());

        // The years go in out of order, so neither the first inserted (2025) nor the last (2026)
        // passes for the latest.
        for (const char *year : {"2025", "2027", "2026"})
            QVERIFY(exec(conn, QStringLiteral("INSERT INTO [RentsDone] ([PMYear]) VALUES (?);"), {QString::fromLatin1(year)}));
        QVERIFY(call(conn, QStringLiteral("sprRentsDonelatestYear"), {}, &rows));
        QCOMPARE(rows[QStringLiteral("LatestYear")].toText(), QStringLiteral("2027"));
        // A new year's months start as not done.
        QCOMPARE(scalar(conn, QStringLiteral("SELECT [March] FROM [RentsDone] WHERE [PMYear] = '2027';")).toInt(), 0);
    }
};

TENMORA_TEST(TestSessionProcedures)
#include "tst_SessionProcedures.moc"
