/*
 * Tests user administration: creating, changing and deleting users through frmSecurity, and which
 * of these steps it refuses. Users are seeded with addUser, the form is opened as one of them, and
 * its boxes, level list and handlers are driven directly; results are read back from the Users
 * table or tried with signsOn. The rows appear in the order the users were added, and tests pick
 * them by that index. Message boxes are answered through the fixture, so an answer has to be set
 * before the action that raises the question.
 */
#include "configure/SecurityRules.h"
#include "configure/frmSecurity.h"
#include "platform/data/Command.h"
#include "platform/security/PasswordHash.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "tests/configure-tables/TablesFixture.h"
#include "tests/support/TestRegistry.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

using namespace security;

namespace {

// Adds a user through saveUser, the same rules the form relies on, and returns the new ID. All
// users made here have the password PW, which later sign-on checks depend on.
qint32 addUser(TablesFixture &f, const QString &name, const QString &login, int level)
{
    UserEntry e;
    e.userName = name;
    e.login = login;
    e.password = QStringLiteral("PW");
    e.level = level;
    qint32 id = 0;
    // QCOMPARE contains a bare return, which a function returning a value cannot hold, so it runs
    // inside a lambda. A failure is recorded and the function still goes on to return id.
    [&] { QCOMPARE(saveUser(f.connection(), e, &id), Refusal::None); }();
    return id;
}

// Opens the form as an Administrator whatever level userId has in the table; userId only tells the
// form which row is the signed-on user's own. Widgets are looked up by object name, so renaming
// one in the form breaks these tests.
struct SecurityDialog
{
    SecurityDialog(TablesFixture &f, qint32 userId) : form(f.connection(), userId, Administrator, false)
    {
        form.show();
    }
    QLineEdit *box(const char *name) { return child<QLineEdit>(form, QString::fromLatin1(name)); }
    QComboBox *level() { return child<QComboBox>(form, QStringLiteral("cboLevel")); }
    FlexGrid *grid() { return child<FlexGrid>(form, QStringLiteral("flgSecurity")); }
    CommandButton *button(const char *name) { return child<CommandButton>(form, QString::fromLatin1(name)); }
    // Changing the current cell is what makes the form load another user, or ask first when
    // changes are pending.
    void select(int row) { grid()->setCurrentCell(row, 0); }

    frmSecurity form;
};

// What the sign-on checks: the login found without regard to case, the typed password by the
// one rule every password follows.
bool signsOn(TablesFixture &f, const QString &login, const QString &typedPassword)
{
    data::Command command(f.connection());
    command.setProcedure(QStringLiteral("sprUserLoginOne"));
    command.appendText(QStringLiteral("Login"), login, 50);
    data::Recordset rows;
    // A failed query and an unknown login both count as not signed on.
    if (!command.execute(&rows) || rows.isEmpty())
        return false;
    // The stored value is passed with the password as typed; any treatment of case is left to
    // verifyUser.
    return PasswordHash::verifyUser(rows[QStringLiteral("Password")].toText(), typedPassword);
}

}

class TestSecurity : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void createdUserCanSignOn_data() { TestDatabase::addBackendData(); }
    void createdUserCanSignOn()
    {
        QFETCH(QString, backend);
        TablesFixture f(backend);
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        const qint32 admin = addUser(f, QStringLiteral("Ann Admin"), QStringLiteral("ANN"), Administrator);
        SecurityDialog d(f, admin);
        QCOMPARE(d.box("txtUser")->text(), QStringLiteral("Ann Admin"));
        // The password box stays blank for an existing user, so a stored hash is not put on
        // screen.
        QVERIFY(d.box("txtPwd")->text().isEmpty());
        d.form.qvbNew_Click();
        QCOMPARE(d.level()->currentText(), QStringLiteral("Standard User"));
        // The spaces around the name are typed on purpose: the grid must show it trimmed.
        typeInto(d.box("txtUser"), QStringLiteral("  Bob Brown "));
        typeInto(d.box("txtLogin"), QStringLiteral("bob"));
        typeInto(d.box("txtPwd"), QStringLiteral("secret"));
        // The login box turns letters into capitals as they are typed, before any save.
        QCOMPARE(d.box("txtLogin")->text(), QStringLiteral("BOB"));
        QVERIFY(d.form.qvbSave_Click());
        QCOMPARE(f.dialogs.count(), 0);
        QCOMPARE(d.grid()->rowCount(), 2);
        QCOMPARE(d.grid()->cellText(1, 0), QStringLiteral("Bob Brown"));
        QCOMPARE(d.grid()->cellText(1, 2), QStringLiteral("Standard User"));
        const QString stored = f.value(QStringLiteral("SELECT [Password] FROM [Users] WHERE [Login] = 'BOB'")).toString();
        QVERIFY(PasswordHash::isHash(stored));
        // The user was entered as bob with secret, so this passes only if case matters in neither
        // the login nor the password.
        QVERIFY(signsOn(f, QStringLiteral("bob"), QStringLiteral("SECRET")));
        QVERIFY(!signsOn(f, QStringLiteral("bob"), QStringLiteral("other")));
    }

    void changingTheLevelKeepsThePassword()
    {
        TablesFixture f;
        const qint32 admin = addUser(f, QStringLiteral("Ann"), QStringLiteral("ANN"), Administrator);
        addUser(f, QStringLiteral("Carl"), QStringLiteral("CARL"), StandardUser);
        SecurityDialog d(f, admin);
        d.select(1);
        QCOMPARE(d.box("txtLogin")->text(), QStringLiteral("CARL"));
        // The list index equals the level's value, so the enum serves as the index. Reordering the
        // list without the enum would store wrong levels.
        d.level()->setCurrentIndex(PowerUser);
        QVERIFY(d.form.isPending());
        QVERIFY(d.form.qvbSave_Click());
        QCOMPARE(f.value(QStringLiteral("SELECT [UserLevel] FROM [Users] WHERE [Login] = 'CARL'")).toInt(), int(PowerUser));
        // The password box was left blank. For an existing user that means keep the old password,
        // while for a new user a blank one is refused.
        QVERIFY(signsOn(f, QStringLiteral("CARL"), QStringLiteral("PW")));
    }

    // The duplicate row types carl against the stored CARL, so logins differing only in case count
    // as the same.
    void refusedEntriesWriteNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("title");
        QTest::newRow("blank name") << "   " << "NEW" << "PW" << MissingTitle;
        QTest::newRow("no password") << "New User" << "NEW" << "" << MissingTitle;
        QTest::newRow("duplicate login") << "New User" << "carl" << "PW" << QStringLiteral("Duplicate Login");
    }
    void refusedEntriesWriteNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, title);
        TablesFixture f;
        const qint32 admin = addUser(f, QStringLiteral("Ann"), QStringLiteral("ANN"), Administrator);
        addUser(f, QStringLiteral("Carl"), QStringLiteral("CARL"), StandardUser);
        SecurityDialog d(f, admin);
        d.form.qvbNew_Click();
        typeInto(d.box("txtUser"), name);
        typeInto(d.box("txtLogin"), login);
        typeInto(d.box("txtPwd"), password);
        QVERIFY(!d.form.qvbSave_Click());
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, title);
        // Only the two seeded users remain, so the refusal came before any insert.
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [Users]")).toInt(), 2);
        // The entry stays for correction.
        QCOMPARE(d.box("txtLogin")->text(), login.toUpper());
        QVERIFY(d.form.isPending());
    }

    void lastAdministratorIsKept_data() { TestDatabase::addBackendData(); }
    void lastAdministratorIsKept()
    {
        QFETCH(QString, backend);
        TablesFixture f(backend);
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        // Carl is added first so that the only Administrator lands on row 1, which the test then
        // selects.
        addUser(f, QStringLiteral("Carl"), QStringLiteral("CARL"), StandardUser);
        const qint32 admin = addUser(f, QStringLiteral("Ann"), QStringLiteral("ANN"), Administrator);
        // Signed on as an Administrator the table does not list: only the last-Administrator rule applies.
        SecurityDialog d(f, 9999);
        d.select(1);
        // Taking the level away from the only Administrator is the first way to end up with none;
        // deleting that user, tried below, is the second.
        d.level()->setCurrentIndex(StandardUser);
        QVERIFY(!d.form.qvbSave_Click());
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Security"));
        QVERIFY(f.dialogs.last().text.startsWith(QStringLiteral("At least one user must remain an Administrator.")));
        QCOMPARE(f.value(QStringLiteral("SELECT [UserLevel] FROM [Users] WHERE [ID] = ?"), {admin}).toInt(), int(Administrator));

        // Puts the level back, so that the delete is tried on an unchanged entry and not on the
        // refused one.
        d.level()->setCurrentIndex(Administrator);
        // Yes is set in case a confirmation is asked: the user must survive because of the rule
        // and not because of the answer.
        f.dialogs.answer(Dialogs::Answer::Yes);
        d.form.qvbDelete_Click();
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Security"));
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [Users]")).toInt(), 2);
    }

    void ownRowIsNotDeletedAndDeletesAreConfirmed_data() { TestDatabase::addBackendData(); }
    void ownRowIsNotDeletedAndDeletesAreConfirmed()
    {
        QFETCH(QString, backend);
        TablesFixture f(backend);
        QVERIFY2(f.database.isValid(), qPrintable(f.database.problem()));
        // A second Administrator keeps the last-Administrator rule out of play, leaving the
        // own-row rule as the one that refuses.
        addUser(f, QStringLiteral("Ann"), QStringLiteral("ANN"), Administrator);
        const qint32 me = addUser(f, QStringLiteral("Me"), QStringLiteral("ME"), Administrator);
        addUser(f, QStringLiteral("Carl"), QStringLiteral("CARL"), StandardUser);
        SecurityDialog d(f, me);
        QVERIFY(!d.button("qvbDelete")->isEnabled());
        d.select(1);
        f.dialogs.answer(Dialogs::Answer::Yes);
        // Calling the handler bypasses the button's enabled state, so the refusal has to come from
        // the handler itself.
        d.form.qvbDelete_Click();
        QCOMPARE(f.dialogs.last().text, QStringLiteral("You cannot delete the user you are signed on as."));
        d.select(2);
        // The No round comes first and must leave all three users. The Yes round then removes Carl
        // from both the table and the grid.
        f.dialogs.answer(Dialogs::Answer::No);
        d.form.qvbDelete_Click();
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Delete User"));
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [Users]")).toInt(), 3);
        f.dialogs.answer(Dialogs::Answer::Yes);
        d.form.qvbDelete_Click();
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [Users]")).toInt(), 2);
        QCOMPARE(d.grid()->rowCount(), 2);
    }

    void rowChangeAsksToSavePendingChanges()
    {
        TablesFixture f;
        const qint32 admin = addUser(f, QStringLiteral("Ann"), QStringLiteral("ANN"), Administrator);
        addUser(f, QStringLiteral("Carl"), QStringLiteral("CARL"), StandardUser);
        SecurityDialog d(f, admin);
        d.box("txtUser")->selectAll();
        typeInto(d.box("txtUser"), QStringLiteral("Ann Smith"));
        // Cancel must undo the move: the form stays on row 0 with the edited name still in its
        // box.
        f.dialogs.answer(Dialogs::Answer::Cancel);
        d.select(1);
        QCOMPARE(f.dialogs.last().text, QStringLiteral("Save changes?"));
        QCOMPARE(d.form.selectedRow(), 0);
        QCOMPARE(d.box("txtUser")->text(), QStringLiteral("Ann Smith"));
        f.dialogs.answer(Dialogs::Answer::Yes);
        // The same move again, now answered Yes: the pending name is saved to the old row first,
        // and only then does the form go on to row 1.
        d.select(1);
        QCOMPARE(f.value(QStringLiteral("SELECT [UserName] FROM [Users] WHERE [ID] = ?"), {admin}).toString(),
                 QStringLiteral("Ann Smith"));
        QCOMPARE(d.form.selectedRow(), 1);
        QCOMPARE(d.grid()->currentRow(), 1);
        QCOMPARE(d.box("txtLogin")->text(), QStringLiteral("CARL"));
    }

    void closingWithAnIncompleteNewUserAsks()
    {
        TablesFixture f;
        const qint32 admin = addUser(f, QStringLiteral("Ann"), QStringLiteral("ANN"), Administrator);
        SecurityDialog d(f, admin);
        d.form.qvbNew_Click();
        // A new user with nothing filled in already counts as pending. Ok returns to the entry and
        // keeps the dialog open; Cancel, below, drops it and closes.
        f.dialogs.answer(Dialogs::Answer::Ok);
        d.form.close();
        QCOMPARE(f.dialogs.last().title, MissingTitle);
        QVERIFY(d.form.isVisible());
        f.dialogs.answer(Dialogs::Answer::Cancel);
        d.form.close();
        QVERIFY(!d.form.isVisible());
        QCOMPARE(f.value(QStringLiteral("SELECT COUNT(*) FROM [Users]")).toInt(), 1);
    }

    void emptyTableKeepsTheEntryClosedUntilNew()
    {
        TablesFixture f;
        QVERIFY(f.run(QStringLiteral("DELETE FROM [Users]")));
        // No row can match ID 1, as the table is empty. With nobody to edit, the entry boxes stay
        // disabled until New, which then disables itself while the new user is being entered.
        SecurityDialog d(f, 1);
        QCOMPARE(d.grid()->rowCount(), 0);
        QVERIFY(!d.box("txtUser")->isEnabled());
        QVERIFY(!d.level()->isEnabled());
        QVERIFY(!d.form.isPending());
        d.form.qvbNew_Click();
        QVERIFY(d.box("txtUser")->isEnabled());
        QVERIFY(!d.button("qvbNew")->isEnabled());
    }

    void onlyAnAdministratorOpensIt()
    {
        TablesFixture f;
        const qint32 carl = addUser(f, QStringLiteral("Carl"), QStringLiteral("CARL"), PowerUser);
        // Built directly because SecurityDialog passes Administrator. The level given here
        // decides, and exec must return Rejected at once instead of waiting in a modal loop.
        frmSecurity form(f.connection(), carl, PowerUser, false);
        QCOMPARE(form.exec(), int(QDialog::Rejected));
        QCOMPARE(f.dialogs.count(), 1);
        QVERIFY(!form.isVisible());
    }

    void descriptionIsShownReadOnly()
    {
        TablesFixture f;
        const qint32 admin = addUser(f, QStringLiteral("Ann"), QStringLiteral("ANN"), Administrator);
        SecurityDialog d(f, admin);
        // Removed here and again at the end, so the test neither depends on a description file nor
        // leaves one behind. Without the file the button gives one message and opens no viewer.
        QFile::remove(frmSecurity::descriptionFile());
        d.form.qvbSecurity_Click();
        QCOMPARE(f.dialogs.count(), 1);
        QVERIFY(!d.form.descriptionViewer());

        // The folder may not exist yet, and opening a file for writing does not create it.
        QVERIFY(QDir().mkpath(QFileInfo(frmSecurity::descriptionFile()).path()));
        QFile file(frmSecurity::descriptionFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Administrator: everything.\n");
        // Closing flushes the text to disk before the form reads it.
        file.close();
        d.form.qvbSecurity_Click();
        QVERIFY(d.form.descriptionViewer());
        QVERIFY(d.form.descriptionViewer()->isReadOnly());
        QCOMPARE(d.form.descriptionViewer()->toPlainText(), QStringLiteral("Administrator: everything.\n"));
        QFile::remove(frmSecurity::descriptionFile());
    }
};
TENMORA_TEST(TestSecurity)
#include "tst_Security.moc"
