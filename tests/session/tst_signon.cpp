/*
 * Drives the sign-on from outside: finding the chosen company's database, first use, checking a
 * user, the generic password, and ending the run after too many failures. Tests work at two
 * levels, either calling the connection and user check functions with a filled LoginForm, or
 * loading a real frmLogin and setting its child widgets by object name before pressing OK. Results
 * are read from program-wide state, such as g_cnnDatabase, g_objSession and g_lngUserID, and from
 * the settings, the Users table and the dialogs the fixture recorded. A SessionFixture therefore
 * comes first in each test that touches a session, and users or company slots are set up before
 * the connection or form that reads them.
 */
#include "tests/session/SessionFixture.h"

#include "program/session/UserCheck.h"
#include "program/session/frmLogin.h"
#include "program/session/frmMDI.h"
#include "program/session/modConnection.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const QString Accpac = QStringLiteral("Accounting Connection Error");

// Adds a data source to the workstation's own data source file.
void addDataSource(const QString &name, const QStringList &lines)
{
    // ODBCINI must name a writable file. QVERIFY leaves only this helper when the open fails: the
    // failure is recorded, but the calling test carries on to its next line.
    QFile ini(qEnvironmentVariable("ODBCINI"));
    QVERIFY(ini.open(QIODevice::Append | QIODevice::Text));
    // The leading newline keeps the section header on its own line even if the file does not end
    // in one. Name and lines go in with a single arg call, so a percent sign inside them is not
    // taken for a place marker. For 'Elsewhere' with two lines the file gains an empty line,
    // [Elsewhere], and then the two lines.
    ini.write(QStringLiteral("\n[%1]\n%2\n").arg(name, lines.join(QLatin1Char('\n'))).toUtf8());
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller that must
// tell them apart has to know by other means that the file exists.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Spoils the first page of a table in a closed SQLite company file, as a disk fault would: the
// page no longer reads as a page of a table. The rest of the file is left as it was.
bool damageTable(const QString &path, const QString &table)
{
    qint64 pageSize = 0;
    // Both numbers stay 0 if their query fails or finds no row, and the range check further down
    // turns that into a false return before the file is touched.
    qint64 root = 0;
    {
        QSqlDatabase bare = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
        bare.setDatabaseName(path);
        if (!bare.open())
            return false;
        QSqlQuery q(bare);
        // Moves whatever is still in a write-ahead log into the main file and empties the log.
        // Otherwise a good copy of the page in the log could be read in place of the spoilt one.
        q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        if (q.exec(QStringLiteral("PRAGMA page_size")) && q.next())
            pageSize = q.value(0).toLongLong();
        q.prepare(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"));
        q.addBindValue(table);
        if (q.exec() && q.next())
            root = q.value(0).toLongLong();
        q.finish();
        bare.close();
    }
    // The inner block has ended by now, so the query and the database handle are gone. Qt requires
    // that before a connection is removed, and warns that the connection is still in use if a
    // handle is left.
    QSqlDatabase::removeDatabase(QStringLiteral("damage"));
    QFile file(path);
    // SQLite numbers pages from 1, so the offset is one page less than the number: with pages of
    // 4096 bytes, root page 5 starts at 4 * 4096 = 16384. Page 1 is refused because it holds the
    // file header and the schema table, and spoiling it would damage the whole file instead of one
    // table. A root of 0 means the table was not found.
    if (pageSize <= 0 || root <= 1 || !file.open(QIODevice::ReadWrite) || !file.seek((root - 1) * pageSize))
        return false;
    // The first byte of a table's root page gives the kind of page, and 0xff is none of the kinds
    // SQLite knows. Sixteen bytes cover the page header and leave the file's length unchanged.
    return file.write(QByteArray(16, '\xff')) == 16;
}

// The folder seen read-only by this process alone, as a read-only mount shows it: a mount
// namespace of the process's own, with the folder bound over itself read-only. Undone at the end.
class ReadOnlyMount
{
public:
    explicit ReadOnlyMount(const QString &folder) : m_path(QFile::encodeName(folder))
    {
        // The order matters. The process first gets its own mount namespace, then every mount in
        // it is made private so that nothing done here spreads to the rest of the system, and only
        // then is the folder bound over itself. The chain stops at the first failure, so m_made is
        // true only when the bind exists. Without the right to unshare, nothing is mounted and
        // made() returns false.
        m_made = unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) == 0;
        // Linux ignores the read-only flag on the call that creates a bind mount, so it takes this
        // second, remounting call. If that is refused, the writable bind is taken off again and
        // the object reports that it made nothing.
        if (m_made && mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            umount2(m_path.constData(), MNT_DETACH);
            m_made = false;
        }
    }
    // Unmounts only what the constructor left in place. MNT_DETACH lets the unmount succeed even
    // while a file in the folder is still open; the mount then goes away once it is no longer in
    // use.
    ~ReadOnlyMount()
    {
        if (m_made)
            umount2(m_path.constData(), MNT_DETACH);
    }
    bool made() const { return m_made; }

private:
    QByteArray m_path;
    bool m_made = false;
};

// Fills only the three fields a user would type or choose. The failure count and the visibility of
// the company list keep the defaults of LoginForm, so a new form also means a new count of
// attempts.
LoginForm formFor(const SessionFixture &fixture, const QString &login, const QString &password)
{
    LoginForm form;
    form.login = login;
    form.password = password;
    form.company = fixture.company.companyId();
    return form;
}

}

// Qt Test runs each private slot as a test, and a slot with the same name plus _data supplies its
// rows, the test running once for each row. A failed QVERIFY or QCOMPARE returns from the function
// at once, so the lines after it do not run.
class TestSignOn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void truthValuesOfSettings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1: not a truth value
        QTest::newRow("True") << "True" << 1;
        QTest::newRow("false, small letters") << "false" << 0;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("-1") << "-1" << 1;
        QTest::newRow("word") << "Maybe" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void truthValuesOfSettings()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const std::optional<bool> value = Setting_Bool(text);
        // An absent value is folded into -1 so that one integer column can hold all three
        // outcomes. The text '-1' is a different matter: it reads as true and is expected to give
        // 1.
        QCOMPARE(value.has_value() ? int(*value) : -1, expected);
    }

    void firstUseEndToEnd()
    {
        SessionFixture fixture;
        auto *login = new frmLogin;
        login->Form_Load();
        // Choosing the company is what makes the form look at its database. The Users table is
        // still empty here, so the form goes into first use, fills in the accounting user's login
        // and locks that field.
        login->findChild<QComboBox *>(QStringLiteral("cboDatabase"))->setCurrentIndex(0);
        QVERIFY(login->firstUseMode());
        QVERIFY(fixture.dialogs.titles().contains(QStringLiteral("Initial User Required")));
        auto *eqeLogin = login->findChild<QLineEdit *>(QStringLiteral("eqeLogin"));
        QCOMPARE(eqeLogin->text(), AccountingTestCompany::userId());
        QVERIFY(!eqeLogin->isEnabled());

        login->findChild<QLineEdit *>(QStringLiteral("txtUser"))->setText(QStringLiteral("Pat Keeper"));
        login->findChild<QLineEdit *>(QStringLiteral("eqePassword"))->setText(AccountingTestCompany::password());
        login->qvbOK_Click();

        QVERIFY(MainWindow());
        const QString user = AccountingTestCompany::userId();
        QVERIFY(PasswordHash::verifyUser(fixture.userValue(user, QStringLiteral("Password")).toString(),
                                     AccountingTestCompany::password()));
        QCOMPARE(fixture.userValue(user, QStringLiteral("UserLevel")).toInt(), 0);
        QCOMPARE(fixture.userValue(user, QStringLiteral("UserName")).toString(), QStringLiteral("Pat Keeper"));
        QCOMPARE(g_lngUserID, fixture.userValue(user, QStringLiteral("ID")).toInt());
        // toInt gives 0 for a missing value, so the comparison above would also hold if no user
        // had been stored and the global were still 0. This line rules that out.
        QVERIFY(g_lngUserID > 0);
        data::Recordset defaults = fixture.database.connection().query(QStringLiteral("SELECT [FirstUser] FROM [Defaults];"));
        QCOMPARE(defaults.field(QStringLiteral("FirstUser")).toInt(), 1);
        QCOMPARE(UserSettings::value(QStringLiteral("ConnectInfo"), QStringLiteral("User")), user);
        QCOMPARE(fixture.programEnds, 0);
    }

    void firstUseNeedsAnEmptyUserTable_data() { TestDatabase::addBackendData(); }
    // A company that already has users never runs first use, whatever FirstUser says.
    void firstUseNeedsAnEmptyUserTable()
    {
        QFETCH(QString, backend);
        SessionFixture fixture(backend);
        QVERIFY2(fixture.database.isValid(), qPrintable(fixture.database.problem()));
        fixture.addUser(QStringLiteral("CLERK"), QStringLiteral("PW1"), 2);
        // FirstUser stays at 0 through both checks and only the rows of Users change. The first
        // check must say no with CLERK present and the second yes once the table is empty, so the
        // answer is seen to follow the table.
        fixture.database.connection().execute(QStringLiteral("UPDATE [Defaults] SET [FirstUser]=0;"));
        QVERIFY(fixture.connect());
        QVERIFY(!Check_FirstUse());
        fixture.database.connection().execute(QStringLiteral("DELETE FROM [Users];"));
        QVERIFY(Check_FirstUse());
    }

    void newUserIsRecordedOnEachBackend_data() { TestDatabase::addBackendData(); }
    void newUserIsRecordedOnEachBackend()
    {
        QFETCH(QString, backend);
        SessionFixture fixture(backend);
        QVERIFY2(fixture.database.isValid(), qPrintable(fixture.database.problem()));
        QVERIFY(fixture.connect());
        LoginForm form = formFor(fixture, AccountingTestCompany::userId(), AccountingTestCompany::password());
        form.userName = QStringLiteral("Pat Keeper");
        QVERIFY(Check_FirstUseLogin(form).signedOn);
        QCOMPARE(g_lngUserID, fixture.userValue(AccountingTestCompany::userId(), QStringLiteral("ID")).toInt());
        QVERIFY(!Check_FirstUse());
        // The sign-on functions can change the form they are given, as they do with the failure
        // count and a changed password. The password is set again so that the ordinary sign-on
        // starts from known text.
        form.password = AccountingTestCompany::password();
        QCOMPARE(Check_UserInfo(form), int(UserSignedOn));
        QCOMPARE(fixture.dialogs.count(), 0);
    }

    void firstUseFourthFailureEndsTheProgram()
    {
        SessionFixture fixture;
        QVERIFY(fixture.connect());
        LoginForm form = formFor(fixture, AccountingTestCompany::userId(), QStringLiteral("wrong"));
        // First use allows one failure more than the ordinary sign-on: the count goes 1, 2, 3 with
        // the program still running, and the fourth call asks for the end. The same form is passed
        // each time because it carries the count.
        for (int attempt = 1; attempt <= 3; ++attempt) {
            const LoginOutcome outcome = Check_FirstUseLogin(form);
            QVERIFY(!outcome.signedOn && !outcome.endProgram);
            QCOMPARE(form.failedAttempts, attempt);
        }
        // Drops the boxes of the first three failures, so that the count of 1 below belongs to the
        // fourth alone.
        fixture.dialogs.clear();
        QVERIFY(Check_FirstUseLogin(form).endProgram);
        QCOMPARE(fixture.dialogs.count(), 1);
        QVERIFY(fixture.dialogs.last().text.startsWith(QStringLiteral("Your Maximun number of Login attempts")));
        QVERIFY(!g_objSession);
    }

    // Passwords carry no case: whatever case a password was stored or is typed in, one
    // comparison of its capitals decides, and the accounting package agrees.
    void passwordCaseIsIgnored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("as given") << "Ledger-Test-1";
        QTest::newRow("small letters") << "ledger-test-1";
        QTest::newRow("capitals") << "LEDGER-TEST-1";
    }
    void passwordCaseIsIgnored()
    {
        QFETCH(QString, typed);
        SessionFixture fixture;
        fixture.addUser(QStringLiteral("TESTER"), AccountingTestCompany::password(), 1);
        QVERIFY(fixture.connect());
        LoginForm form = formFor(fixture, QStringLiteral("TESTER"), typed);
        QCOMPARE(Check_UserInfo(form), int(UserSignedOn));
        // The global keeps the password in capitals whatever was typed, so 'ledger-test-1' ends up
        // as 'LEDGER-TEST-1' in each of the three rows.
        QCOMPARE(g_strPassword, QStringLiteral("LEDGER-TEST-1"));
        QVERIFY(g_objSession && g_objSession->isSignedOn());
    }

    void normalSignOnCodes_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fields");
        // The enum is stored as an int because the column is declared as int; the test casts the
        // outcome the same way before comparing. An empty title and text mark rows where no box
        // may appear.
        QTest::newRow("signed on") << "TESTER" << "Ledger-Test-1" << 0 << "" << "" << int(LoginFields::Unchanged);
        QTest::newRow("login in small letters") << "tester" << "Ledger-Test-1" << 0 << "" << "" << int(LoginFields::Unchanged);
        QTest::newRow("unknown login") << "NOBODY" << "Ledger-Test-1" << 1 << "Invalid Entry"
                                       << "Invalid User Name, Please try again." << int(LoginFields::ClearPasswordFocusLogin);
        QTest::newRow("wrong password") << "TESTER" << "Ledger-Test-2" << 2 << "Invalid Entry"
                                        << "Invalid Password, Please try again." << int(LoginFields::FocusPassword);
        // The password given is the one stored for OTHER, so the check against Users passes and
        // the refusal can come only from the accounting package. That is why the row expects code
        // 3 and not 2.
        QTest::newRow("refused by the accounting package") << "OTHER" << "Other-1" << 3 << Accpac
                                        << "Tenmora has failed to make a valid connection to Accounting." << int(LoginFields::ClearPasswordFocusLogin);
    }
    void normalSignOnCodes()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(int, code);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, fields);
        SessionFixture fixture;
        const qint32 testerId = fixture.addUser(QStringLiteral("TESTER"), AccountingTestCompany::password(), 1);
        // Known here but not to the accounting package.
        fixture.addUser(QStringLiteral("OTHER"), QStringLiteral("Other-1"), 2);
        QVERIFY(fixture.connect());

        LoginForm form = formFor(fixture, login, password);
        QCOMPARE(Check_UserInfo(form), code);
        // Check_UserInfo is called first for its bare code, then Check_Connection for the boxes
        // and fields built on it. A new form and an empty dialog list keep the first call from
        // adding to the failure count or the boxes checked below.
        form = formFor(fixture, login, password);
        fixture.dialogs.clear();
        const LoginOutcome outcome = Check_Connection(form);
        QCOMPARE(outcome.signedOn, code == 0);
        QCOMPARE(int(outcome.fields), fields);
        QVERIFY(!outcome.endProgram);
        if (code == 0) {
            QCOMPARE(fixture.dialogs.count(), 0);
            QCOMPARE(g_lngUserID, testerId);
            QCOMPARE(g_intUserLevel, 1);
            QVERIFY(g_objSession && g_objSession->isSignedOn());
            QCOMPARE(UserSettings::value(QStringLiteral("ConnectInfo"), QStringLiteral("APcompany")), fixture.company.companyId());
            QCOMPARE(fixture.userValue(QStringLiteral("TESTER"), QStringLiteral("LastLogin")).toDate(), QDate::currentDate());
        } else {
            QCOMPARE(fixture.dialogs.count(), 1);
            QCOMPARE(fixture.dialogs.last().title, title);
            QVERIFY(fixture.dialogs.last().text.startsWith(text));
            QCOMPARE(form.failedAttempts, 1);
        }
    }

    // The user's check and the accounting package's sign-on each make a full password hash;
    // OK makes them at once, so the window's thread waits for one of them, not two in a row.
    void okWaitsForOnePasswordCheckNotTwo()
    {
        SessionFixture fixture;
        fixture.addUser(QStringLiteral("TESTER"), AccountingTestCompany::password(), 1);
        auto *login = new frmLogin;
        login->Form_Load();
        login->findChild<QComboBox *>(QStringLiteral("cboDatabase"))->setCurrentIndex(0);
        login->findChild<QLineEdit *>(QStringLiteral("eqeLogin"))->setText(QStringLiteral("TESTER"));
        login->findChild<QLineEdit *>(QStringLiteral("eqePassword"))->setText(AccountingTestCompany::password());
        // Both counters are running totals, so they are read after the user has been added and the
        // form loaded, just before OK. A rise of 2 overall with only 1 on this thread means the
        // other check ran on another thread; two checks in a row here would raise the second
        // counter by 2.
        const int made = PasswordHash::checksMade();
        const int madeHere = PasswordHash::checksMadeOnThisThread();
        login->qvbOK_Click();
        QVERIFY(MainWindow());
        QCOMPARE(PasswordHash::checksMade() - made, 2);
        QCOMPARE(PasswordHash::checksMadeOnThisThread() - madeHere, 1);
    }

    // With company changes locked, a sign-on never moves the company this user starts on.
    void lockedCompanyIsNotRemembered()
    {
        SessionFixture fixture;
        fixture.addUser(QStringLiteral("TESTER"), AccountingTestCompany::password(), 0);
        QVERIFY(fixture.connect());
        UserSettings::setValue(QStringLiteral("ConnectInfo"), QStringLiteral("APcompany"), QStringLiteral("OLDCO"));
        LoginForm form = formFor(fixture, QStringLiteral("TESTER"), AccountingTestCompany::password());
        // The hidden company list is how the form tells Check_Connection that the company is
        // locked. The sign-on itself still uses the fixture's company, while the remembered one
        // must stay OLDCO.
        form.companyListVisible = false;
        QVERIFY(Check_Connection(form).signedOn);
        QCOMPARE(UserSettings::value(QStringLiteral("ConnectInfo"), QStringLiteral("APcompany")), QStringLiteral("OLDCO"));
    }

    void threeFailuresEndTheProgram()
    {
        SessionFixture fixture;
        fixture.addUser(QStringLiteral("TESTER"), AccountingTestCompany::password(), 0);
        QVERIFY(fixture.connect());
        LoginForm form = formFor(fixture, QStringLiteral("TESTER"), QStringLiteral("nope"));
        QVERIFY(!Check_Connection(form).endProgram);
        // The second and third attempts fail for another reason than the first, an unknown login
        // instead of a wrong password. The end on the third call shows that both kinds add to one
        // count, kept in the form.
        form.login = QStringLiteral("NOBODY");
        QVERIFY(!Check_Connection(form).endProgram);
        fixture.dialogs.clear();
        const LoginOutcome third = Check_Connection(form);
        QVERIFY(third.endProgram);
        // The last failure shows two boxes in this order: the usual one for the bad entry, then
        // the closing one.
        QCOMPARE(fixture.dialogs.titles(), (QStringList{QStringLiteral("Invalid Entry"), Accpac}));
        QVERIFY(fixture.dialogs.last().text.endsWith(QStringLiteral("Contact Vantrel if the problem persists.")));
    }

    void thirdFailureClosesTheSignOnWindowAndEndsTheRun()
    {
        SessionFixture fixture;
        fixture.addUser(QStringLiteral("TESTER"), AccountingTestCompany::password(), 0);
        auto *login = new frmLogin;
        login->Form_Load();
        login->findChild<QComboBox *>(QStringLiteral("cboDatabase"))->setCurrentIndex(0);
        QVERIFY(!login->firstUseMode());
        login->findChild<QLineEdit *>(QStringLiteral("eqeLogin"))->setText(QStringLiteral("TESTER"));
        // The password is entered again before each click, so every attempt is a complete wrong
        // entry. The form is not touched after the loop, since the third click closes it.
        for (int attempt = 0; attempt < 3; ++attempt) {
            login->findChild<QLineEdit *>(QStringLiteral("eqePassword"))->setText(QStringLiteral("bad"));
            login->qvbOK_Click();
        }
        QCOMPARE(fixture.programEnds, 1);
        QVERIFY(!g_cnnDatabase);
        QVERIFY(!MainWindow());
    }

    // The new password goes to the accounting package's user first, then to Users.
    void genericPasswordIsOfferedAChange()
    {
        SessionFixture fixture;
        fixture.addUser(QStringLiteral("TESTER"), QStringLiteral("QTX"), 2);
        // The accounting user must have the generic password too. The change is made there first,
        // starting from the old password, and would be refused if the two differed.
        QVERIFY(fixture.company.setup().setPassword(QStringLiteral("TESTER"), QStringLiteral("QTX")));
        QVERIFY(fixture.connect());
        // Stands in for the password window: it only puts the new text into g_strPassword, where
        // the check picks it up. The prompt is held outside the fixture, so it is cleared after
        // use to keep it out of later tests.
        setPasswordChangePrompt([] { g_strPassword = QStringLiteral("new-pass-1"); });
        LoginForm form = formFor(fixture, QStringLiteral("TESTER"), QStringLiteral("qtx"));
        fixture.dialogs.answer(Dialogs::Answer::Yes);
        QCOMPARE(Check_UserInfo(form), int(UserSignedOn));
        setPasswordChangePrompt({});
        QCOMPARE(fixture.dialogs.titles(), QStringList{QStringLiteral("Warning: Generic Password")});
        QCOMPARE(form.password, QStringLiteral("NEW-PASS-1"));
        QVERIFY(PasswordHash::verifyUser(fixture.userValue(QStringLiteral("TESTER"), QStringLiteral("Password")).toString(),
                                         QStringLiteral("NEW-PASS-1")));
        accounting::xapiSession ledger;
        // Signing on with both passwords shows that the accounting side really changed: the old
        // one must now fail and the new one work, in the capitals that were also stored in Users.
        QVERIFY(!Accpac_SignOn(ledger, QStringLiteral("TESTER"), QStringLiteral("QTX"), fixture.company.companyId()));
        QVERIFY(Accpac_SignOn(ledger, QStringLiteral("TESTER"), QStringLiteral("NEW-PASS-1"), fixture.company.companyId()));
    }

    // When the accounting package refuses the change (its user does not have the generic
    // password), nothing is stored and its refusal is told.
    void genericPasswordChangeRefusedStoresNothing()
    {
        SessionFixture fixture;
        fixture.addUser(QStringLiteral("TESTER"), QStringLiteral("QTX"), 2);
        // Unlike the test above, the accounting user keeps its own password here, and that makes
        // the package refuse a change that starts from QTX.
        QVERIFY(fixture.connect());
        const QString before = fixture.userValue(QStringLiteral("TESTER"), QStringLiteral("Password")).toString();
        setPasswordChangePrompt([] { g_strPassword = QStringLiteral("NEW-PASS-1"); });
        LoginForm form = formFor(fixture, QStringLiteral("TESTER"), QStringLiteral("QTX"));
        fixture.dialogs.answer(Dialogs::Answer::Yes);
        QCOMPARE(Check_UserInfo(form), int(UserAccpacRefused));
        setPasswordChangePrompt({});
        QVERIFY(fixture.dialogs.titles().contains(QStringLiteral("Accounting Error")));
        QCOMPARE(fixture.userValue(QStringLiteral("TESTER"), QStringLiteral("Password")).toString(), before);
        QVERIFY(fixture.company.signOn());
        QVERIFY(!g_objSession);
    }

    void genericPasswordIsASetting()
    {
        SessionFixture fixture;
        // With nothing set, the generic password is QTX. The value written next is picked up by
        // the very next call, so no restart or reload is needed.
        QCOMPARE(Generic_Password(), QStringLiteral("QTX"));
        SetRegString(HKEY_LOCAL_MACHINE, QString::fromLatin1(MachineRegistry::ProgramKey),
                     QStringLiteral("GenericPassword"), QStringLiteral("START1"));
        QCOMPARE(Generic_Password(), QStringLiteral("START1"));
    }

    void unreachableDatabaseIsTriedTwiceThenReported()
    {
        SessionFixture fixture;
        SessionFixture::registerSlot(2, QStringLiteral("GONE"), QStringLiteral("NoSuchSource"));
        UserSettings::setValue(QStringLiteral("ConnectInfo"), QStringLiteral("ConnectDB"), QStringLiteral("1"));
        QVERIFY(!Open_Connection(2));
        QCOMPARE(fixture.dialogs.titles(), (QStringList{QStringLiteral("Program Connection Required"),
                                                        QStringLiteral("Program Connection Required"),
                                                        QStringLiteral("Database Connection Failed")}));
        QVERIFY(fixture.dialogs.last().text.startsWith(QStringLiteral("Tenmora was unable to connect")));
        QVERIFY(!g_cnnDatabase);
    }

    // Where the company database cannot be opened, the box says what to check in the words of
    // the backend the data source uses, and names no database product.
    void connectionFailureAdvisesForTheBackendInUse_data()
    {
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QStringList>("advice");
        QTest::newRow("no such data source") << QStringList()
                                             << QStringList{"has an ODBC data source\r\nnamed 'Elsewhere' for the company database."};
        QTest::newRow("company file in a missing folder")
            << QStringList{"Driver=SQLite3", "Database=/nonexistent/folder/acme.db"}
            << QStringList{"the data source 'Elsewhere' names the company\r\ndatabase file /nonexistent/folder/acme.db\r\n"};
        // Port 1 on the local machine normally has no listener, so the connection is refused at
        // once instead of running into a long wait.
        QTest::newRow("server not running")
            << QStringList{"Driver=PostgreSQL Unicode", "Servername=127.0.0.1", "Port=1", "Database=acme"}
            << QStringList{"the database server 127.0.0.1:1 is running,", "the data source 'Elsewhere' names the company database 'acme'"};
    }
    void connectionFailureAdvisesForTheBackendInUse()
    {
        QFETCH(QStringList, source);
        QFETCH(QStringList, advice);
        SessionFixture fixture;
        // An empty list means that no section is written, and the slot then names a data source
        // that does not exist.
        if (!source.isEmpty())
            addDataSource(QStringLiteral("Elsewhere"), source);
        SessionFixture::registerSlot(1, fixture.company.companyId(), QStringLiteral("Elsewhere"));
        auto *login = new frmLogin;
        // No company is chosen by hand. Loading the form already tries the only registered one, so
        // the box is there as soon as Form_Load returns.
        login->Form_Load();
        QCOMPARE(fixture.dialogs.titles(), QStringList{QStringLiteral("Database Connection Failed")});
        const QString text = fixture.dialogs.last().text;
        QVERIFY2(text.startsWith(QLatin1String("Tenmora was unable to connect to the company database.\r\n\n")), qPrintable(text));
        QVERIFY2(text.endsWith(QLatin1String("\r\n\nThe program will now terminate. Call Vantrel for technical assistance.")),
                 qPrintable(text));
        for (const QString &part : advice)
            QVERIFY2(text.contains(part), qPrintable(text));
        for (const char *product : {"SQL Server", "TenmoraDB", "Windows"})
            QVERIFY2(!text.contains(QLatin1String(product)), qPrintable(text));
        QVERIFY(!g_cnnDatabase);
    }

    // A company file with a damaged page is named as damaged, with its path, when the company is
    // chosen, before anything is read from it or written to it.
    void damagedCompanyFileIsNamedWithItsPath()
    {
        SessionFixture fixture;
        const QString file = QDir(fixture.database.folder()).filePath(QStringLiteral("TenmoraDB.db"));
        // The file has to be closed before it is spoilt, so that no open connection writes to it
        // afterwards or answers from pages it has already read.
        fixture.database.connection().close();
        QVERIFY(damageTable(file, QStringLiteral("Property")));
        const QByteArray damaged = fileBytes(file);
        auto *login = new frmLogin;
        login->Form_Load();
        QCOMPARE(fixture.dialogs.titles(), QStringList{QStringLiteral("Database Connection Failed")});
        const QString text = fixture.dialogs.last().text;
        QVERIFY2(text.contains(QStringLiteral("The company database file \"%1\" is damaged").arg(file)), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Please restore it from the latest backup.")), qPrintable(text));
        QVERIFY(!g_cnnDatabase);
        // The copy was taken after the damage was done, so equal bytes show that the failed
        // opening neither repaired nor changed the file.
        QCOMPARE(fileBytes(file), damaged);
    }

    // A company file that cannot be written is named as read-only, with its path, instead of as
    // a server that cannot be reached.
    void readOnlyCompanyFileIsNamedWithItsPath_data()
    {
        QTest::addColumn<bool>("onMount");
        QTest::newRow("read-only mount") << true;
        QTest::newRow("read-only file") << false;
    }
    void readOnlyCompanyFileIsNamedWithItsPath()
    {
        QFETCH(bool, onMount);
        SessionFixture fixture;
        const QString file = QDir(fixture.database.folder()).filePath(QStringLiteral("TenmoraDB.db"));
        fixture.database.connection().close();
        // Declared after the fixture and so destroyed before it: the folder is writable again by
        // the time the fixture's own destructor runs.
        std::optional<ReadOnlyMount> readOnly;
        if (onMount) {
            // Builds the mount object in place. A temporary copied into the optional would unmount
            // the folder in its destructor and leave the test with a writable one.
            readOnly.emplace(fixture.database.folder());
            if (!readOnly->made())
                QSKIP("this process may not mount a folder read-only");
        } else {
            // Permission bits do not stop root from writing, so this row would show nothing when
            // run as root.
            if (geteuid() == 0)
                QSKIP("root writes read-only files");
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        auto *login = new frmLogin;
        login->Form_Load();
        QCOMPARE(fixture.dialogs.titles(), QStringList{QStringLiteral("Database Connection Failed")});
        const QString text = fixture.dialogs.last().text;
        QVERIFY2(text.contains(QStringLiteral("The company database file \"%1\" is read-only.").arg(file)), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("Please ensure that you may write the file and its folder.")), qPrintable(text));
        QVERIFY(!g_cnnDatabase);
        // The form goes first, while the file is still read-only, and write permission is given
        // back after that. In the mount row the last call fails because the mount is still in
        // place; its result is not checked, as the file's own permissions were never changed
        // there.
        delete login;
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }

    void slotWithoutDataSourceFailsSilently()
    {
        SessionFixture fixture;
        // A working connection is opened first, so that the final check has something to prove: a
        // failed attempt on another slot must also drop the connection that was there.
        QVERIFY(Open_Connection(1));
        const QString key = QString::fromLatin1(MachineRegistry::ProgramKey) + QStringLiteral("\\Database3");
        // Only the company name is written for slot 3, with no data source beside it.
        // Open_Connection returns false for such a slot without showing a box.
        SetRegString(HKEY_LOCAL_MACHINE, key, QStringLiteral("APDB3"), QStringLiteral("NODSN"));
        QVERIFY(!Open_Connection(3));
        QCOMPARE(fixture.dialogs.count(), 0);
        QVERIFY(!g_cnnDatabase);
    }

    void successfulConnectionSavesItsSource()
    {
        SessionFixture fixture;
        QVERIFY(Open_Connection(1));
        QVERIFY(g_cnnDatabase->isOpen());
        QCOMPARE(UserSettings::value(QStringLiteral("ConnectInfo"), QStringLiteral("DSN")), fixture.database.dsn());
    }

    // Slot 1 empty, slot 2 registered: one item, numbered 2, and the company stays selected.
    void listSkipsEmptySlotsAndPreselects()
    {
        SessionFixture fixture;
        SessionFixture::registerSlot(1, QString(), QString());
        SessionFixture::registerSlot(2, fixture.company.companyId(), fixture.database.dsn());
        fixture.addUser(QStringLiteral("TESTER"), AccountingTestCompany::password(), 0);
        UserSettings::setValue(QStringLiteral("ConnectInfo"), QStringLiteral("APcompany"), fixture.company.companyId());
        UserSettings::setValue(QStringLiteral("ConnectInfo"), QStringLiteral("User"), QStringLiteral("TESTER"));
        auto *login = new frmLogin;
        login->Form_Load();
        auto *list = login->findChild<QComboBox *>(QStringLiteral("cboDatabase"));
        QCOMPARE(list->count(), 1);
        // The item's data is the slot number, not its place in the list. Here row 0 carries 2, so
        // code that opens a company must use the data and not the index.
        QCOMPARE(list->itemData(0).toInt(), 2);
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(login->findChild<QLineEdit *>(QStringLiteral("eqeLogin"))->text(), QStringLiteral("TESTER"));
        QVERIFY(g_cnnDatabase && g_cnnDatabase->isOpen());
    }

    // After Company Setup added a company, the sign-on list showed it with nothing chosen.
    void companySetupLeftTheAddedCompanyUnchosen()
    {
        SessionFixture fixture;
        SessionFixture::registerSlot(1, QString(), QString());
        QVERIFY(fixture.company.setup().addUser(QStringLiteral("ADMIN"), QStringLiteral("ADMINPW")));
        fixture.addUser(QStringLiteral("TESTER"), AccountingTestCompany::password(), 0);
        auto *login = new frmLogin;
        login->Form_Load();
        QString registered;
        // Queued before the menu call below, which does not return while the wizard is open. The
        // timer fires inside the wizard's own event loop and works it from there, and the locals
        // captured by reference are still alive because this function is waiting in that call.
        QTimer::singleShot(0, login, [&] {
            auto *wizard = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!wizard)
                return;
            QTest::keyClicks(wizard->findChild<QLineEdit *>(QStringLiteral("txtNewDB")), fixture.company.companyId());
            QTest::keyClicks(wizard->findChild<QLineEdit *>(QStringLiteral("txtNewDBPwd")), QStringLiteral("ADMINPW"));
            auto *next = wizard->findChild<QPushButton *>(QStringLiteral("qvbNext"));
            next->click();
            wizard->findChild<QRadioButton *>(QStringLiteral("optXQDB"))->click();
            next->click();
            auto *sources = wizard->findChild<QListWidget *>(QStringLiteral("lstODBC"));
            const QList<QListWidgetItem *> found = sources->findItems(fixture.database.dsn(), Qt::MatchExactly);
            if (!found.isEmpty()) {
                sources->setCurrentItem(found.first());
                // Setting the current item in code does not emit itemClicked, so the signal is
                // sent by hand to act as a user's click.
                Q_EMIT sources->itemClicked(found.first());
                next->click();
            }
            registered = GetRegString(HKEY_LOCAL_MACHINE, QString::fromLatin1(MachineRegistry::ProgramKey)
                                          + QStringLiteral("\\Database1"), QStringLiteral("APDB1"), QString());
            // Runs whether or not the data source was found, because the menu call returns only
            // when the wizard closes. If a step failed, the test then fails on the registered name
            // instead of hanging.
            wizard->done(QDialog::Accepted);
        });
        // Dialogs are normally suppressed in these tests. The wizard must really open here, so
        // they are allowed for this one call and suppressed again straight after it.
        LibraryCalls::Suppress_LibraryDialogs(false);
        login->mnuFileSub_Click(0);
        LibraryCalls::Suppress_LibraryDialogs(true);
        QCOMPARE(registered, fixture.company.companyId());
        auto *list = login->findChild<QComboBox *>(QStringLiteral("cboDatabase"));
        QCOMPARE(list->count(), 1);
        // A combo box with nothing chosen has index -1, so 0 shows that the added company was
        // selected, and the open connection below shows that the selection took effect.
        QCOMPARE(list->currentIndex(), 0);
        QVERIFY(g_cnnDatabase && g_cnnDatabase->isOpen());
    }

    void noCompanyLeavesOkDisabled()
    {
        SessionFixture fixture;
        SessionFixture::registerSlot(1, QString(), QString());
        auto *login = new frmLogin;
        login->Form_Load();
        QCOMPARE(login->findChild<QComboBox *>(QStringLiteral("cboDatabase"))->count(), 0);
        QVERIFY(!login->findChild<QLineEdit *>(QStringLiteral("eqePassword"))->isEnabled());
        QVERIFY(!login->findChild<QWidget *>(QStringLiteral("qvbOK"))->isEnabled());
    }

    // Escape with the company list open closes the list only: the sign-on stays and the run
    // goes on. With the list shut, Escape leaves the sign-on as Exit does.
    void escapeClosesTheCompanyListOnly()
    {
        SessionFixture fixture;
        fixture.addUser(QStringLiteral("TESTER"), AccountingTestCompany::password(), 0);
        auto *login = new frmLogin;
        login->Form_Load();
        login->show();
        // A widget gets keyboard focus only in an active window, so the test waits for that before
        // it sets the focus and sends keys.
        QVERIFY(QTest::qWaitForWindowActive(login));
        auto *list = login->findChild<QComboBox *>(QStringLiteral("cboDatabase"));
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_F4);
        QVERIFY(list->view()->isVisible());
        // The key goes to the open list's view, which holds the keyboard while the list is shown.
        // The second Escape below goes to the combo box itself, and that one reaches the sign-on.
        QTest::keyClick(list->view(), Qt::Key_Escape);
        QVERIFY(!list->view()->isVisible());
        QVERIFY(login->isVisible());
        QCOMPARE(fixture.programEnds, 0);

        // The headless platform leaves the closed list as the active window; a desktop does not.
        login->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(login));
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!login->isVisible());
        QCOMPARE(fixture.programEnds, 1);
    }

    void exitBeforeAnyCompanyEndsTheRun()
    {
        SessionFixture fixture;
        SessionFixture::registerSlot(1, QString(), QString());
        auto *login = new frmLogin;
        login->Form_Load();
        login->show();
        // Entry 2 of the File menu is Exit, while entry 0, used further up, opens Company Setup.
        // No company is registered here, so leaving must work without a connection ever having
        // been opened.
        login->mnuFileSub_Click(2);
        QCOMPARE(fixture.programEnds, 1);
    }
};

// The moc include has to stay below the class. Q_OBJECT is used in a source file here, so the
// generated code must be compiled in this same file, after the class is declared.
TENMORA_TEST(TestSignOn)
#include "tst_signon.moc"
