/*
 * Exercises the windows through which a password is typed, changed and used to sign on, together
 * with the rule for acceptable new passwords and the version texts. Small tests work on a single
 * field or dialog and read the outcome from the global g_strPassword. The long test strings the
 * real windows together: sign on, change the password from the menu, tear the session down, sign
 * on again. Since the login, session and connection are globals, the teardown between two sign-ons
 * has to clear them, and tests that set the password empty it again.
 */
#include "tests/session/SessionFixture.h"

#include "program/session/PasswordField.h"
#include "program/session/frmAbout.h"
#include "program/session/frmChangePWD.h"
#include "program/session/modStart.h"
#include "program/session/frmLogin.h"
#include "program/session/frmMDI.h"
#include "program/session/frmPassword.h"

#include <QComboBox>
#include <QLabel>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Typed key by key, then left, as a user does.
// As a user does: type, then Tab on to the next field of an active window.
void typeAndLeave(PasswordField *field, const QString &text)
{
    QWidget *window = field->window();
    window->show();
    window->activateWindow();
    // A QVERIFY that fails here leaves only this helper, and the calling test carries on. Tab
    // moves the focus only in an active window, hence the wait.
    QVERIFY(QTest::qWaitForWindowActive(window));
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(field, text);
    // Leaving the field is what sets off its check, so the text alone would not be enough.
    QTest::keyClick(field, Qt::Key_Tab);
}

// Form_Load has to run before a database is picked, as it prepares the window for use. The
// password goes in as key strokes so that the field's own key handling takes part, while the login
// is simply set. A failed check inside this helper does not stop the caller, which is why callers
// test MainWindow() afterwards.
void signOnThroughTheWindow(const QString &login, const QString &password)
{
    auto *window = new frmLogin;
    window->Form_Load();
    window->findChild<QComboBox *>(QStringLiteral("cboDatabase"))->setCurrentIndex(0);
    // A user must exist by now, so tests add one before calling this; the window must not be in
    // its first-use mode.
    QVERIFY(!window->firstUseMode());
    window->findChild<QLineEdit *>(QStringLiteral("eqeLogin"))->setText(login);
    QTest::keyClicks(window->findChild<QLineEdit *>(QStringLiteral("eqePassword")), password);
    window->qvbOK_Click();
}

// The first run's windows go, quietly, as after a restart of the program.
void resetForAnotherSignOn()
{
    // The flag is up only while the old windows and session go. It is lowered again at the end so
    // that the next sign-on's windows unload in the usual way.
    g_blnQuietUnload = true;
    delete MainWindow();
    g_objSession.reset();
    g_cnnDatabase.reset();
    g_blnQuietUnload = false;
}

}

class TestPasswordDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newPasswordRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("usable");
        QTest::newRow("ordinary") << "HOUSE42" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("generic") << "QTX" << false;
        // Blanks around the word and small letters make no difference: the text is refused just
        // like the bare word in capitals.
        QTest::newRow("generic in small letters") << " qtx " << false;
    }
    void newPasswordRule()
    {
        QFETCH(QString, typed);
        QFETCH(bool, usable);
        TestEnvironment environment;
        QCOMPARE(Usable_NewPassword(typed), usable);
    }

    void lettersBecomeCapitalsAsTyped()
    {
        PasswordField field(QStringLiteral("txtNew"), true);
        // Key strokes are needed here: the field turns "ab1c" into "AB1C" as the keys arrive,
        // leaving the digit as it is, and remembers that something was typed.
        QTest::keyClicks(&field, QStringLiteral("ab1c"));
        QCOMPARE(field.text(), QStringLiteral("AB1C"));
        QVERIFY(field.typed());
    }

    void changeDialog_data()
    {
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("verify");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("warned");
        QTest::newRow("matching") << "NEW1" << "NEW1" << "NEW1" << false;
        QTest::newRow("different") << "NEW1" << "NEW2" << "OLD" << true;
        // Both fields agree in this row, so the refusal comes from the password rule and not from
        // the comparison of the two.
        QTest::newRow("generic") << "QTX" << "QTX" << "OLD" << true;
    }
    void changeDialog()
    {
        QFETCH(QString, fresh);
        QFETCH(QString, verify);
        QFETCH(QString, result);
        QFETCH(bool, warned);
        TestEnvironment environment;
        ScriptedDialogs dialogs;
        g_strPassword = QStringLiteral("OLD");
        frmChangePWD dialog;
        dialog.findChild<QLineEdit *>(QStringLiteral("txtNew"))->setText(fresh);
        dialog.findChild<QLineEdit *>(QStringLiteral("txtVerify"))->setText(verify);
        dialog.qvbOK_Click();
        // On success the dialog hands its result over through this global; after a refusal the old
        // value must still be there.
        QCOMPARE(g_strPassword, result);
        QCOMPARE(dialogs.count() > 0, warned);
        if (warned) {
            QCOMPARE(dialogs.last().title, QStringLiteral("Warning - Invalid Password"));
            QVERIFY(dialog.findChild<QLineEdit *>(QStringLiteral("txtNew"))->text().isEmpty());
        }
        g_strPassword.clear();
    }

    void cancelLeavesThePasswordAlone()
    {
        TestEnvironment environment;
        g_strPassword = QStringLiteral("OLD");
        frmChangePWD dialog;
        // A usable password is entered first, so that Cancel has something to discard.
        dialog.findChild<QLineEdit *>(QStringLiteral("txtNew"))->setText(QStringLiteral("NEW1"));
        dialog.findChild<QPushButton *>(QStringLiteral("qvbCancel"))->click();
        QCOMPARE(g_strPassword, QStringLiteral("OLD"));
        g_strPassword.clear();
    }

    // A new user signs on in small letters, changes the password through File > Change
    // Password and signs on again with the new one, all through the real windows.
    void newUserChangesPasswordAndSignsOnWithIt()
    {
        SessionFixture fixture;
        fixture.addUser(AccountingTestCompany::userId(), AccountingTestCompany::password(), 2);
        signOnThroughTheWindow(QStringLiteral("tester"), QStringLiteral("ledger-test-1"));
        QVERIFY(MainWindow());
        QVERIFY(!fixture.dialogs.titles().contains(QStringLiteral("Invalid Entry")));
        // Emptying the record lets the checks below count only the boxes raised while the password
        // is being changed.
        fixture.dialogs.clear();

        MainWindow()->runCommand(QStringLiteral("mnuFilePassword"));
        frmPassword *change = frmPassword::instance();
        QVERIFY(change);
        auto *txtOld = change->findChild<PasswordField *>(QStringLiteral("txtOld"));
        auto *txtNew = change->findChild<PasswordField *>(QStringLiteral("txtNew"));
        auto *txtVerify = change->findChild<PasswordField *>(QStringLiteral("txtVerify"));
        typeAndLeave(txtOld, QStringLiteral("ledger-test-1"));
        QCOMPARE(fixture.dialogs.count(), 0);
        // The new field opens only after the old password has been accepted, which happened when
        // the old field was left.
        QVERIFY(txtNew->isEnabled());
        typeAndLeave(txtNew, QStringLiteral("new-pass-2"));
        typeAndLeave(txtVerify, QStringLiteral("new-pass-2"));
        auto *ok = change->findChild<QPushButton *>(QStringLiteral("qvbOK"));
        QVERIFY(ok->isEnabled());
        ok->click();
        QCOMPARE(fixture.dialogs.titles(), QStringList());
        // The window goes through the event loop after OK, so its disappearance is waited for.
        QTRY_VERIFY(!frmPassword::instance());

        resetForAnotherSignOn();
        // The capitals differ from those typed at the change, "new-pass-2". Both become
        // "NEW-PASS-2", so the sign-on must succeed.
        signOnThroughTheWindow(QStringLiteral("TESTER"), QStringLiteral("New-Pass-2"));
        QVERIFY(MainWindow());
        QVERIFY(!fixture.dialogs.titles().contains(QStringLiteral("Invalid Entry")));
        QVERIFY(!fixture.dialogs.titles().contains(QStringLiteral("Accounting Connection Error")));
        QCOMPARE(g_strPassword, QStringLiteral("NEW-PASS-2"));
        QVERIFY(g_objSession && g_objSession->isSignedOn());
        // Neither the change nor the teardown between the sign-ons may have asked the program to
        // end.
        QCOMPARE(fixture.programEnds, 0);
    }

    // The program is version 3.2.8 wherever it says so.
    void versionLabels()
    {
        SessionFixture fixture;
        frmAbout about;
        QCOMPARE(about.findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 3.2.8"));
        frmLogin login;
        // The sign-on window has two blanks before the number, the About box one.
        QCOMPARE(login.findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version  3.2.8"));
    }

    void aboutBox()
    {
        TestEnvironment environment;
        ScriptedDialogs dialogs;
        QCOMPARE(About_VersionText(), QStringLiteral("Version 3.2.8"));
        QVERIFY(About_Description().startsWith(QStringLiteral("Tenmora software with\r\nexporting of financial "
                                                               "information to Accounting.\r\n\r\n")));
        // Without a configured system-information program the button is not offered.
        frmAbout box;
        // The box is never shown, so isVisible() would be false for the button in either case.
        // isHidden() tells whether the button itself was hidden.
        QVERIFY(box.findChild<QWidget *>(QStringLiteral("qvbSysInfo"))->isHidden());
        QCOMPARE(box.windowTitle(), QStringLiteral("About - Tenmora"));
        SetRegString(HKEY_LOCAL_MACHINE, QString::fromLatin1(MachineRegistry::ProgramKey),
                     QStringLiteral("SystemInfoProgram"), QStringLiteral("/nonexistent/sysinfo --all"));
        // The stored line is split at the blank into the program and its argument, giving a list
        // of two.
        QCOMPARE(frmAbout::SystemInfoCommand(), (QStringList{QStringLiteral("/nonexistent/sysinfo"), QStringLiteral("--all")}));
        // The path names no existing program, so the launch fails: the call returns false and a
        // box tells the user.
        QVERIFY(!box.StartSysInfo());
        QCOMPARE(dialogs.last().title, QStringLiteral("Information Unavailable"));
    }
};

TENMORA_TEST(TestPasswordDialogs)
#include "tst_passworddialogs.moc"
