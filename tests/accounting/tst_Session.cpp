/*
 * Exercises the ledger from sign-on to stored rows: sessions and their views, row-by-row reads and
 * nested write guards on a store, password rules, and the making of company files. Most tests
 * build a company of their own first and then open sessions or stores on it by its ID, so they
 * share no ledger data. A function ending in _data lists rows, and the function of the same name
 * runs once for each row with a new company. Two tests move the ledger folder through an
 * environment variable and put the earlier value back as their last step.
 */
#include "platform/accounting/AccountingCompanySetup.h"
#include "platform/accounting/LedgerStore.h"
#include "platform/accounting/xapiSession.h"
#include "platform/accounting/xapiView.h"
#include "tests/support/AccountingTestCompany.h"
#include "tests/settings/FileMode.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace accounting;

// Qt Test finds the tests through the meta-object, so Q_OBJECT, the private slots and the moc
// include at the end of the file depend on each other. A function moved out of the slots section
// would still compile but would no longer run.
class TestAccountingSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void signOnGivesUserProfileAndApplications()
    {
        AccountingTestCompany company;
        QVERIFY2(company.isValid(), qPrintable(company.error()));
        xapiSession session;
        // User IDs are not case-sensitive; the company ID is trimmed.
        QVERIFY(session.signOn("tester", company.password(), " tstltd ", QDate::currentDate(), 0));
        QVERIFY(session.isSignedOn());
        QCOMPARE(session.userId(), QStringLiteral("TESTER"));
        QCOMPARE(session.companyId(), QStringLiteral("TSTLTD"));
        CompanyProfile profile;
        QVERIFY(session.companyProfile(profile));
        QCOMPARE(profile.companyId, QStringLiteral("TSTLTD"));
        QCOMPARE(profile.name, QStringLiteral("Sample Housing Ltd."));
        QCOMPARE(profile.city, QStringLiteral("Halifax"));
        QCOMPARE(profile.currency, QStringLiteral("CAD"));
        QVERIFY(!profile.phoneFormat);
        // Stays null when no AR application is listed, so the comparison after the loop fails for
        // a missing application as well as for a wrong version.
        QString arVersion;
        for (const ActiveApplication &app : session.activeApplications()) {
            if (app.id == QLatin1String("AR"))
                arVersion = app.version;
        }
        QCOMPARE(arVersion, QStringLiteral("52A"));
        // A good sign-on must leave the list empty; even a mere warning added on the way would
        // fail here.
        QCOMPARE(session.errors().count(), 0);
    }

    // A read row by row may run other reads inside, its own text and many new ones among them,
    // without losing its place or its column names.
    void aReadMayRunOtherReadsInsideIt()
    {
        AccountingTestCompany company;
        QVERIFY2(company.isValid(), qPrintable(company.error()));
        LedgerStore store;
        QString error;
        QVERIFY2(store.open(company.companyId(), error), qPrintable(error));
        // The first row is 1 whatever is bound, and each further row adds one while x is below the
        // bound number: 3 gives 1, 2, 3 and 2 gives 1, 2. The one text can therefore serve both
        // the outer and the inner read with different lengths.
        const QString numbers = QStringLiteral(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) SELECT x FROM n");
        QList<int> outer;
        int inner = 0;
        const bool read = store.each(numbers, {3}, error, [&](const LedgerRow &row) {
            outer.append(row.value(0).toInt());
            // Checked before this row's inner reads start. From the second row on, it shows that
            // the inner statements of the row before, whose column is y, did not replace the outer
            // column name.
            if (row.name(0) != QLatin1String("x"))
                return false;
            // The inner reads get an error text of their own, so a failure in one of them is not
            // mixed up with the outer read's error.
            QString innerError;
            // The comma expression counts the row and then hands back true. This read has the very
            // text of the outer one, which is still in the middle of its rows, and adds 2 to the
            // count.
            store.each(numbers, {2}, innerError, [&](const LedgerRow &) { return ++inner, true; });
            // The number put into the text makes each statement new: 100 to 139 in the first outer
            // row, 200 to 239 in the second, 300 to 339 in the third. That is 120 different texts,
            // enough to press on any store that keeps statements by their text while the outer one
            // is in use.
            for (int i = 0; i < 40; ++i)
                store.each(QStringLiteral("SELECT ? + %1 AS y").arg(outer.size() * 100 + i), {1}, innerError,
                           [&](const LedgerRow &) { return ++inner, true; });
            return innerError.isEmpty();
        });
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(outer, (QList<int>{1, 2, 3}));
        // Three outer rows, each with 2 rows from the shared text and 40 single-row reads, make
        // 126. A lost or repeated row at either level changes the sum.
        QCOMPARE(inner, 3 * (2 + 40));
    }

    // A company made with the narrower document indexes of earlier releases gets the wider ones,
    // which also give the entries of a document in key order, when it is opened; the narrower
    // ones go.
    void aCompanyOpenedGetsTheDocumentIndexesOfThisRelease()
    {
        AccountingTestCompany company;
        QVERIFY2(company.isValid(), qPrintable(company.error()));
        // Sorted by name so that the whole list can be compared at once: an index too many fails
        // the test just as a missing one does.
        const auto indexes = [](LedgerStore &store) {
            QStringList names;
            QString error;
            store.each(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'AR00%' "
                                      "ORDER BY name"),
                       {}, error, [&](const LedgerRow &row) { return names.append(row.value(0).toString()), true; });
            return names;
        };
        QString error;
        {
            // The inner block ends this store, and the query on its connection before it, so that
            // the second store opens the company afresh. The indexes are brought up to date on
            // opening, so the changes made here must be finished by then.
            LedgerStore store;
            QVERIFY2(store.open(company.companyId(), error), qPrintable(error));
            QSqlQuery q(store.db());
            // There is no IF EXISTS, so a drop fails when the index is missing. This also shows
            // that a company just made already has all three.
            for (const char *old : {"AR0032_DOCUMENT", "AR0042_RECEIPT", "AR0042_RECEIPT_NUMBER"})
                QVERIFY(q.exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(old))));
            QVERIFY(q.exec(QStringLiteral("CREATE INDEX AR0032_DOC ON AR0032 (IDCUST, IDINVC)")));
            QVERIFY(q.exec(QStringLiteral("CREATE INDEX AR0042_RMIT ON AR0042 (IDCUST, IDRMIT)")));
            // Confirms that the company now looks like an old one. Without this check the last
            // comparison could pass although nothing had been converted.
            QCOMPARE(indexes(store), (QStringList{"AR0032_DOC", "AR0042_RMIT"}));
        }
        LedgerStore store;
        QVERIFY2(store.open(company.companyId(), error), qPrintable(error));
        QCOMPARE(indexes(store), (QStringList{"AR0032_DOCUMENT", "AR0042_RECEIPT", "AR0042_RECEIPT_NUMBER"}));
    }

    // A guard inside another keeps or drops its own writes only; the outer one decides for all.
    void aGuardInsideAnotherDropsOnlyItsOwnWrites()
    {
        AccountingTestCompany company;
        QVERIFY2(company.isValid(), qPrintable(company.error()));
        LedgerStore store;
        QString error;
        QVERIFY2(store.open(company.companyId(), error), qPrintable(error));
        QVERIFY2(store.run(QStringLiteral("CREATE TABLE HOLDS (N INTEGER)"), {}, error), qPrintable(error));
        // Writes and reads both go through the one store, so kept() also sees rows that an open
        // guard has written but not yet committed. That is what lets the test look at the table
        // before the outer guard commits.
        const auto add = [&](int n) { return store.run(QStringLiteral("INSERT INTO HOLDS VALUES (?)"), {n}, error); };
        const auto kept = [&] {
            QList<int> numbers;
            store.each(QStringLiteral("SELECT N FROM HOLDS ORDER BY N"), {}, error, [&](const LedgerRow &row) {
                numbers.append(row.value(0).toInt());
                return true;
            });
            return numbers;
        };
        {
            WriteTransaction outer(store);
            QVERIFY(outer.begun() && add(1));
            {
                // This guard is never committed, so leaving the block undoes the 2. The guard
                // opened after it does commit its 3, but only into this one, so the 3 goes as
                // well.
                WriteTransaction dropped(store);
                QVERIFY(dropped.begun() && add(2));
                WriteTransaction deeper(store);
                QVERIFY(deeper.begun() && add(3) && deeper.commit());
            }
            {
                // Comes after a dropped guard on purpose: the outer transaction must still be
                // usable. The 4 is passed on to the outer guard, which leaves 1 and 4.
                WriteTransaction taken(store);
                QVERIFY(taken.begun() && add(4) && taken.commit());
            }
            QCOMPARE(kept(), (QList<int>{1, 4}));
            QVERIFY2(outer.commit(), qPrintable(outer.error()));
        }
        {
            // The reverse case: the inner guard commits 5, but the outer one ends without a
            // commit. Locals are destroyed in reverse order, so the inner guard is gone before the
            // outer one undoes everything, and the table still holds 1 and 4.
            WriteTransaction outer(store);
            WriteTransaction inner(store);
            QVERIFY(outer.begun() && inner.begun() && add(5) && inner.commit());
        }
        QCOMPARE(kept(), (QList<int>{1, 4}));
    }

    // A refusal (the company answered no) is told from a failure (the company could not be
    // reached or read); both raise the generic failure.
    void refusedSignOnRaisesGenericFailure_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QDate>("date");
        // The value signOnRefused() must give afterwards. It is false just for the two rows whose
        // company file is missing or cannot be read as a database.
        QTest::addColumn<bool>("refused");
        QTest::newRow("wrong password") << "TESTER" << "wrong" << "TSTLTD" << QDate::currentDate() << true;
        QTest::newRow("unknown user") << "NOBODY" << AccountingTestCompany::password() << "TSTLTD" << QDate::currentDate()
                                      << true;
        QTest::newRow("empty user") << "" << AccountingTestCompany::password() << "TSTLTD" << QDate::currentDate() << true;
        QTest::newRow("company ID as a path") << "TESTER" << AccountingTestCompany::password() << "../TSTLTD"
                                              << QDate::currentDate() << true;
        QTest::newRow("invalid session date") << "TESTER" << AccountingTestCompany::password() << "TSTLTD" << QDate()
                                              << true;
        QTest::newRow("company file missing") << "TESTER" << AccountingTestCompany::password() << "OTHER"
                                              << QDate::currentDate() << false;
        QTest::newRow("company file unreadable") << "TESTER" << AccountingTestCompany::password() << "BROKEN"
                                                 << QDate::currentDate() << false;
    }

    void refusedSignOnRaisesGenericFailure()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, company);
        QFETCH(QDate, date);
        QFETCH(bool, refused);
        AccountingTestCompany fixture;
        QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
        // Written for every row, though only the BROKEN row names it. The 8192 letters lack the
        // header of an SQLite file, so the company is found but cannot be read, unlike OTHER,
        // which has no file at all. Closing the file before the sign-on makes sure the bytes are
        // on disk.
        QFile broken(LedgerStore::companyFile(QStringLiteral("BROKEN")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray(8192, 'x'));
        broken.close();
        xapiSession session;
        QVERIFY(!session.signOn(user, password, company, date, 0));
        QVERIFY(!session.isSignedOn());
        QCOMPARE(session.signOnRefused(), refused);
        QCOMPARE(session.lastError().number, data::GenericFailure);
        // Counted before the profile and view calls below, so that the single entry is the one
        // raised by the sign-on itself.
        QCOMPARE(session.errors().count(), 1);
        QCOMPARE(session.errors().item(0).priority, int(PriorityError));
        // A failed sign-on must not leave a half-open session: neither the company's profile nor a
        // view may be had from it.
        CompanyProfile profile;
        QVERIFY(!session.companyProfile(profile));
        QVERIFY(!session.openView("AR0024", "AR"));
    }

    // The accounting package compares passwords without case, as the program does.
    void passwordsIgnoreCase_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::newRow("stored mixed, typed small") << "Ledger-Test-1" << "ledger-test-1";
        QTest::newRow("stored small, typed capitals") << "sample1" << "SAMPLE1";
        // The blanks around the typed password must be dropped too, not just the difference in
        // case.
        QTest::newRow("stored capitals, typed mixed with blanks") << "SAMPLE1" << " Sample1 ";
    }
    void passwordsIgnoreCase()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        AccountingTestCompany company;
        QVERIFY(company.setup().addUser("CLERK", stored));
        xapiSession session;
        QVERIFY(session.signOn("CLERK", typed, company.companyId(), QDate::currentDate()));
    }

    void passwordChangeIsCheckedWithTheOldPassword()
    {
        AccountingTestCompany company;
        xapiSession session;
        // Even the right old password is no use before sign-on, since there is no user yet whose
        // password could change.
        QVERIFY(!session.changePassword(AccountingTestCompany::password(), "NEW-1"));
        QVERIFY(session.signOn(AccountingTestCompany::userId(), AccountingTestCompany::password(), company.companyId(),
                               QDate::currentDate()));
        QVERIFY(!session.changePassword("wrong", "NEW-1"));
        // A new password of blanks alone is refused although the old one is right. The change that
        // follows works only if both refusals left the stored password as it was.
        QVERIFY(!session.changePassword(AccountingTestCompany::password(), "  "));
        QVERIFY(session.changePassword("ledger-test-1", "new-1"));
        // A second session shows that the change reached the company and not just the session that
        // made it. The refused try comes first, so the test also proves that the same object can
        // sign on after a refusal.
        xapiSession again;
        QVERIFY(!again.signOn(AccountingTestCompany::userId(), AccountingTestCompany::password(), company.companyId(),
                              QDate::currentDate()));
        QVERIFY(again.signOnRefused());
        QVERIFY(again.signOn(AccountingTestCompany::userId(), "NEW-1", company.companyId(), QDate::currentDate()));
    }

    void unknownViewOrModuleIsRefused_data()
    {
        QTest::addColumn<QString>("viewId");
        QTest::addColumn<QString>("module");
        QTest::newRow("unknown view") << "AR9999" << "AR";
        // AR0024 opens under AR in other tests here, so in this row the module alone is the reason
        // for the refusal.
        QTest::newRow("wrong module") << "AR0024" << "GL";
        QTest::newRow("empty") << "" << "";
    }

    void unknownViewOrModuleIsRefused()
    {
        QFETCH(QString, viewId);
        QFETCH(QString, module);
        AccountingTestCompany company;
        auto session = company.signOn();
        QVERIFY(session);
        QVERIFY(!session->openView(viewId, module));
        QCOMPARE(session->lastError().number, data::GenericFailure);
        QCOMPARE(session->errors().count(), 1);
        QVERIFY(session->errors().item(0).description.contains(viewId));
    }

    void closeIsHarmlessTwiceAndLeavesViewsInert()
    {
        AccountingTestCompany company;
        auto session = company.signOn();
        QVERIFY(session);
        // The view is still held after its session closes. Its calls must then return false
        // instead of reaching for a closed company, and it can itself be closed late and more than
        // once.
        auto view = session->openView("AR0024", "AR");
        QVERIFY(view);
        session->close();
        session->close();
        QVERIFY(!session->isSignedOn());
        QVERIFY(!view->init());
        QVERIFY(!view->fetch());
        view->close();
        view->close();
    }

    void twoSessionsSeeEachOthersWrites()
    {
        AccountingTestCompany company;
        auto first = company.signOn();
        auto second = company.signOn();
        QVERIFY(first && second);
        // The entry goes back and forth: the first session inserts it, the second reads and
        // renames it, and the first reads it again by the key still in its view. The last
        // comparison fails if a view answers from its own earlier copy instead of the company.
        auto writer = first->openView("AR0024", "AR");
        auto reader = second->openView("AR0024", "AR");
        QVERIFY(writer->init());
        QVERIFY(writer->put("IDCUST", "T-100"));
        QVERIFY(writer->put("NAMECUST", "Ada Lovelace"));
        QVERIFY(writer->insert());
        QVERIFY(reader->putNoVerify("IDCUST", "T-100"));
        QVERIFY(reader->read());
        QCOMPARE(reader->value("NAMECUST").toString(), QStringLiteral("Ada Lovelace"));
        QVERIFY(reader->put("NAMECUST", "Ada King"));
        QVERIFY(reader->update());
        QVERIFY2(writer->read(), qPrintable(first->errors().count() ? first->errors().item(0).description : QString("no entry")));
        QCOMPARE(writer->value("NAMECUST").toString(), QStringLiteral("Ada King"));
    }

    void aCompanyLockedByAnotherTaskSaysSo()
    {
        AccountingTestCompany company;
        auto session = company.signOn();
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-task");
        {
            other.setDatabaseName(LedgerStore::companyFile(company.companyId()));
            QVERIFY(other.open());
            QSqlQuery lock(other);
            // BEGIN IMMEDIATE takes SQLite's write lock at once, without a write. The insert below
            // then meets a locked company although nothing in it has changed.
            QVERIFY(lock.exec("BEGIN IMMEDIATE"));
            auto view = session->openView("AR0016", "AR");
            QVERIFY(view->put("CODETERM", "NEW"));
            QVERIFY(!view->insert());
            QVERIFY(session->errors().item(0).description.contains("another task has locked the database"));
            QVERIFY(lock.exec("ROLLBACK"));
            // Once the other task lets go, the same insert goes through.
            QVERIFY(view->insert());
            other.close();
        }
        // Qt wants no QSqlDatabase or QSqlQuery left on a connection when it is removed by name.
        // The query ends with the block above, and this assignment lets go of the last handle.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("other-task");
    }

    void passwordsAreStoredAsHashesAndCanBeChanged()
    {
        AccountingTestCompany company;
        QVERIFY(company.setup().addUser("CLERK", "first-Pass"));
        // User IDs are compared without case when users are added as well, so clerk counts as the
        // CLERK just made.
        QVERIFY(!company.setup().addUser("clerk", "other"));
        QVERIFY(company.setup().error().contains("already exists"));
        // The set-up changes a password without asking for the old one, unlike changePassword() on
        // a session. The old password must stop working and the new one must work.
        QVERIFY(company.setup().setPassword("CLERK", "second-Pass"));
        xapiSession session;
        QVERIFY(!session.signOn("CLERK", "first-Pass", company.companyId(), QDate::currentDate()));
        QVERIFY(session.signOn("CLERK", "second-Pass", company.companyId(), QDate::currentDate()));
    }

    // A password the sign-on boxes cannot take is never set, by any of the three ways.
    void passwordLongerThanTheLimitIsRefused_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("taken");
        QTest::newRow("at the limit") << PasswordLength << true;
        QTest::newRow("one past the limit") << PasswordLength + 1 << false;
    }
    void passwordLongerThanTheLimitIsRefused()
    {
        QFETCH(int, length);
        QFETCH(bool, taken);
        const QString password = QString(length, QLatin1Char('P'));
        AccountingTestCompany company;
        // The blanks make the text two characters longer than the password, yet at the limit it
        // must still be taken. The length is therefore that of the password without the blanks
        // around it.
        QCOMPARE(company.setup().addUser("CLERK", " " + password + " "), taken);
        // This user starts with a short password, so the result of setPassword() below depends on
        // the length of the new one alone.
        QVERIFY(company.setup().addUser("TYPIST", "first"));
        QCOMPARE(company.setup().setPassword("TYPIST", password), taken);
        xapiSession session;
        QVERIFY(session.signOn(AccountingTestCompany::userId(), AccountingTestCompany::password(), company.companyId(),
                               QDate::currentDate()));
        QCOMPARE(session.changePassword(AccountingTestCompany::password(), password), taken);
        if (!taken)
            QVERIFY(session.errors().item(0).description.contains(QString::number(PasswordLength)));
    }

    void companyIsCreatedOnceAndNeverOverwritten()
    {
        AccountingTestCompany company;
        QString error;
        // The ID is taken but the user and password are new, so a set-up that wrote over the
        // company would lock out the first user. The sign-on below would then fail.
        QVERIFY(!AccountingCompanySetup::createSample(company.companyId(), "OTHER", "x-Pass-2", error));
        QVERIFY(error.contains("already exists"));
        // The first company and its user are untouched.
        QVERIFY(company.signOn());
        // An ID with a blank inside and one of nine characters are both turned down.
        QVERIFY(!AccountingCompanySetup::createSample("BAD ID", "U", "p", error));
        QVERIFY(!AccountingCompanySetup::createSample("TOOLONGID", "U", "p", error));
    }

    // A set-up stopped part way (a failure, or the tool killed) leaves no company under its
    // name, so the next run builds it whole instead of skipping it as already there.
    void companyStoppedPartWayIsBuiltAgain()
    {
        QTemporaryDir folder;
        // The variable belongs to the whole process, so its value is kept and put back for the
        // tests that run later.
        const QByteArray before = qgetenv("TENMORA_ACCOUNTING_DIR");
        qputenv("TENMORA_ACCOUNTING_DIR", QFile::encodeName(folder.path()));
        {
            // Destroyed at the end of the block without a finishing step, which stands for the
            // tool being stopped. The company must not exist under its name while it is being
            // built, nor after that.
            AccountingCompanySetup stopped;
            CompanyInfo info;
            info.companyId = QStringLiteral("HALF");
            QVERIFY(stopped.begin(info));
            QVERIFY(stopped.addUser("ADMIN", "SAMPLE1"));
            QVERIFY(stopped.addFiscalYear(2026));
            QVERIFY(!LedgerStore::companyExists("HALF"));
        }
        QVERIFY(!LedgerStore::companyExists("HALF"));
        QString error;
        QVERIFY2(AccountingCompanySetup::createSample("HALF", "ADMIN", "SAMPLE1", error), qPrintable(error));
        xapiSession session;
        QVERIFY(session.signOn("ADMIN", "sample1", "HALF", QDate::currentDate()));
        // Checked after the second, complete run: no file with .new added to the company's name
        // may stay behind.
        QVERIFY(!QFile::exists(LedgerStore::companyFile("HALF") + ".new"));
        qputenv("TENMORA_ACCOUNTING_DIR", before);
    }

    // Company data is its owner's alone: a new folder 0700, the company file 0600.
    void companyIsReadableByItsOwnerOnly()
    {
        QTemporaryDir folder;
        // Neither of the two folders exists yet, so the set-up has to make both, and both are
        // checked for the narrow mode. The folder above them is made by QTemporaryDir.
        const QString dir = folder.path() + QStringLiteral("/ledgers/accounting");
        const QByteArray before = qgetenv("TENMORA_ACCOUNTING_DIR");
        qputenv("TENMORA_ACCOUNTING_DIR", QFile::encodeName(dir));
        QString error;
        QVERIFY2(AccountingCompanySetup::createSample("MODES", "ADMIN", "SAMPLE1", error), qPrintable(error));
        QCOMPARE(fileMode(dir), 0700);
        QCOMPARE(fileMode(folder.path() + QStringLiteral("/ledgers")), 0700);
        QCOMPARE(fileMode(LedgerStore::companyFile("MODES")), 0600);
        xapiSession session;
        QVERIFY(session.signOn("ADMIN", "SAMPLE1", "MODES", QDate::currentDate()));
        // SQLite's write-ahead log and its shared-memory file can hold or describe company data,
        // so they need the same mode. They exist only in some states of the database, hence the
        // test for each; the session stays signed on so that its connection does not remove them
        // first.
        for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            if (QFile::exists(LedgerStore::companyFile("MODES") + suffix))
                QCOMPARE(fileMode(LedgerStore::companyFile("MODES") + suffix), 0600);
        }
        qputenv("TENMORA_ACCOUNTING_DIR", before);
    }
};

TENMORA_TEST(TestAccountingSession)
#include "tst_Session.moc"
