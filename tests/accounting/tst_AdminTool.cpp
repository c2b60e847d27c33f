/*
 * Runs the accounting admin tool as a separate process and checks its exit codes, its error text
 * and the company it leaves behind. Each test gives the tool a temporary data folder through an
 * environment variable and feeds the password through standard input. Signing on from the test
 * process then proves that the company and its users really exist.
 */
#include "platform/accounting/xapiSession.h"
#include "tests/support/TestRegistry.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    // Stays -1 when the tool could not be started, which matches none of the exit codes the tests
    // expect.
    int exitCode = -1;
    QString errors;
};

Run runTool(const QString &dataDir, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TENMORA_ACCOUNTING_DIR", dataDir);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(TENMORA_ACCOUNTING_ADMIN), arguments);
    if (!tool.waitForStarted())
        return {};
    tool.write(input);
    // Closing the channel gives the tool an end of input, so a read for a missing password cannot
    // wait for more.
    tool.closeWriteChannel();
    tool.waitForFinished(60000);
    return {tool.exitCode(), QString::fromLocal8Bit(tool.readAllStandardError())};
}

}

class TestAccountingAdminTool : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void createsASampleCompanyWithThePasswordFromInput()
    {
        QTemporaryDir dir;
        const QByteArray old = qgetenv("TENMORA_ACCOUNTING_DIR");
        // runTool sets the folder for the tool alone; the session below runs in this process and
        // needs the same setting here.
        qputenv("TENMORA_ACCOUNTING_DIR", dir.path().toLocal8Bit());
        QCOMPARE(runTool(dir.path(), {"create-sample", "SAMLTD", "--user", "admin"}, "Sample-pass-1\n").exitCode, 0);
        accounting::xapiSession session;
        QVERIFY(session.signOn("ADMIN", "Sample-pass-1", "SAMLTD", QDate::currentDate()));
        session.close();

        // A second create with another password must fail with 1 and leave the company as it was,
        // so the first password still signs on.
        const Run again = runTool(dir.path(), {"create-sample", "SAMLTD", "--user", "admin"}, "other\n");
        QCOMPARE(again.exitCode, 1);
        QVERIFY(again.errors.contains("already exists"));
        QVERIFY(session.signOn("ADMIN", "Sample-pass-1", "SAMLTD", QDate::currentDate()));
        session.close();

        QCOMPARE(runTool(dir.path(), {"add-user", "SAMLTD", "clerk"}, "Clerk-pass-2\n").exitCode, 0);
        QVERIFY(session.signOn("CLERK", "Clerk-pass-2", "SAMLTD", QDate::currentDate()));
        qputenv("TENMORA_ACCOUNTING_DIR", old);
    }

    void refusesIncompleteCommands_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("no user") << QStringList{"create-sample", "SAMLTD"};
        QTest::newRow("unknown command") << QStringList{"drop", "SAMLTD"};
    }

    void refusesIncompleteCommands()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        // Exit code 2 marks a command line that was refused, as against 1 for a command that
        // failed. The folder must stay empty: the refusal comes before anything is written.
        QCOMPARE(runTool(dir.path(), arguments).exitCode, 2);
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

TENMORA_TEST(TestAccountingAdminTool)
#include "tst_AdminTool.moc"
