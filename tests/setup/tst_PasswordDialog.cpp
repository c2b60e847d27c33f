/*
 * Drives the password dialog through its boxes and buttons, and checks the messages raised, the
 * focus and the hashes left in the settings. A test builds the fixture, stores a setup password or
 * user entries, and only then builds Dialog, because the company's slot and the user's entry are
 * looked up at construction. The usual path is enterOld, enterNew, qvbOK_Click, then a look at the
 * stored hashes. Entry 0 means that the user has no entry in the slot, and the setup password
 * applies; a higher number selects that entry's own hash. The scripted dialogs record what the
 * user would have seen.
 */
#include "platform/security/PasswordHash.h"
#include "platform/settings/MachineRegistry.h"
#include "platform/ui/CommandButton.h"
#include "setup/CompanySlots.h"
#include "setup/Setup.h"
#include "setup/frmPassword.h"
#include "setup/modDBSetup.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QTest>

namespace {

QString usersKey(int slot)
{
    return CompanySlots::slotKey(slot) + QStringLiteral("\\Users");
}

// Fills one numbered entry of the slot's user list, storing passwords as hashes because the dialog
// verifies against hashes. With an empty own password, XQPwd is not written at all.
void storeUser(int slot, int entry, const QString &user, const QString &password, const QString &own = {})
{
    const QString n = QString::number(entry);
    QVERIFY(MachineRegistry::write(usersKey(slot), QStringLiteral("User") + n, user));
    QVERIFY(MachineRegistry::write(usersKey(slot), QStringLiteral("Password") + n, PasswordHash::hash(password)));
    if (!own.isEmpty())
        QVERIFY(MachineRegistry::write(usersKey(slot), QStringLiteral("XQPwd") + n, PasswordHash::hash(own)));
}

// Shows the form without running it modally, so the test keeps control and can act on the boxes
// step by step.
struct Dialog
{
    // The slot is resolved from the company here, so a company must be registered before this
    // object is built.
    Dialog(const QString &company, const QString &user) : form(company, user, Setup::slotOfCompany(company))
    {
        form.show();
    }
    QLineEdit *box(const char *name) { return form.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    CommandButton *ok() { return form.findChild<CommandButton *>(QStringLiteral("qvbOK")); }
    // Runs the check directly and returns its verdict, leaving out the focus change that triggers
    // it for a user.
    bool enterOld(const QString &text)
    {
        box("txtOld")->setText(text);
        return form.Check_OldPassword();
    }
    void enterNew(const QString &newText, const QString &verify)
    {
        box("txtNew")->setText(newText);
        box("txtVerify")->setText(verify);
        // setText() sends no key events. The End key gives the box one without altering its text,
        // as the last key of typing would.
        QTest::keyClick(box("txtVerify"), Qt::Key_End);
    }

    frmPassword form;
};

const QString InvalidPassword = QStringLiteral("Warning - Invalid Password");

}

class TestPasswordDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wrongOldPasswordIsRefused()
    {
        SetupFixture f;
        QVERIFY(Store_SetupPassword(QStringLiteral("TOBRU")));
        Dialog d(QStringLiteral("SAMLTD"), QStringLiteral("NOBODY"));
        // NOBODY has no stored entry, so the old password is compared with the setup password
        // TOBRU.
        QCOMPARE(d.form.currentEntry(), 0);
        QVERIFY(!d.box("txtNew")->isEnabled());
        QVERIFY(!d.enterOld(QStringLiteral("WRONG")));
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, InvalidPassword);
        QCOMPARE(f.dialogs.last().text, QStringLiteral("The password you entered does not match\r\n"
                                                       "your existing password. Please re-enter your password."));
        QCOMPARE(f.dialogs.last().icon, Dialogs::Icon::Exclamation);
        // The new password stays locked after a refusal; only an accepted old password opens both
        // boxes.
        QVERIFY(!d.box("txtNew")->isEnabled());
        QVERIFY(d.enterOld(QStringLiteral("TOBRU")));
        QVERIFY(d.box("txtNew")->isEnabled());
        QVERIFY(d.box("txtVerify")->isEnabled());
    }

    // A wrong old password once raised its box when the user clicked Cancel, pressed Escape or
    // closed the window: the way out never checks.
    void leavingCheckedTheOldPassword_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("cancel clicked") << 0;
        QTest::newRow("escape") << 1;
        QTest::newRow("close box") << 2;
    }
    void leavingCheckedTheOldPassword()
    {
        QFETCH(int, how);
        SetupFixture f;
        QVERIFY(Store_SetupPassword(QStringLiteral("TOBRU")));
        Dialog d(QStringLiteral("SAMLTD"), QStringLiteral("NOBODY"));
        // Focus changes need an active window. Without the wait, the box might not hold the focus
        // and leaving it would test nothing.
        QApplication::setActiveWindow(&d.form);
        QVERIFY(QTest::qWaitForWindowActive(&d.form));
        d.box("txtOld")->setFocus();
        QTest::keyClicks(d.box("txtOld"), QStringLiteral("wrong"));
        if (how == 0)
            QTest::mouseClick(d.form.findChild<CommandButton *>(QStringLiteral("qvbCancel")), Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(d.box("txtOld"), Qt::Key_Escape);
        else
            d.form.close();
        // Waits with events running, since the window may not be hidden by the time the click or
        // key returns.
        QTRY_VERIFY(!d.form.isVisible());
        // The old password is still the wrong one, so any check made on the way out would have
        // raised a box.
        QCOMPARE(f.dialogs.count(), 0);
        QCOMPARE(d.form.result(), int(QDialog::Rejected));
    }

    // Tab out of an accepted old password passes the disabled boxes and Cancel, and lands in New.
    void tabFromTheOldPasswordChecksIt()
    {
        SetupFixture f;
        QVERIFY(Store_SetupPassword(QStringLiteral("TOBRU")));
        Dialog d(QStringLiteral("SAMLTD"), QStringLiteral("NOBODY"));
        QApplication::setActiveWindow(&d.form);
        QVERIFY(QTest::qWaitForWindowActive(&d.form));
        d.box("txtOld")->setFocus();
        QTest::keyClicks(d.box("txtOld"), QStringLiteral("wrong"));
        QTest::keyClick(d.box("txtOld"), Qt::Key_Tab);
        // Polled, because the focus may return only once pending events have run. The cast gives
        // both sides the same type, which the comparison needs.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.box("txtOld")));
        QCOMPARE(f.dialogs.titles(), QStringList{InvalidPassword});
        // The keys were typed in lower case but the box holds capitals. The whole text is
        // selected, so that typing again replaces it.
        QCOMPARE(d.box("txtOld")->selectedText(), QStringLiteral("WRONG"));

        d.box("txtOld")->setText(QStringLiteral("TOBRU"));
        QTest::keyClick(d.box("txtOld"), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.box("txtNew")));
        // The one box is still that of the wrong attempt; the accepted password raised none.
        QCOMPARE(f.dialogs.count(), 1);
    }

    void unverifiedNewPasswordIsAskedAgain()
    {
        SetupFixture f;
        QVERIFY(Store_SetupPassword(QStringLiteral("TOBRU")));
        Dialog d(QStringLiteral("SAMLTD"), QStringLiteral("NOBODY"));
        QVERIFY(d.enterOld(QStringLiteral("TOBRU")));
        d.enterNew(QStringLiteral("ONE"), QStringLiteral("TWO"));
        // OK is enabled although ONE and TWO differ: the mismatch is found on the click, not while
        // typing.
        QVERIFY(d.ok()->isEnabled());
        d.form.qvbOK_Click();
        QCOMPARE(f.dialogs.titles(), QStringList{InvalidPassword});
        QCOMPARE(f.dialogs.last().text, QStringLiteral("The new password you entered could not be verified\r\n"
                                                       "correctly. Please re-enter yout new password."));
        // Both boxes are emptied and OK is disabled again, so the pair must be typed afresh. The
        // dialog stays open and the setup password is still TOBRU.
        QVERIFY(d.box("txtNew")->text().isEmpty());
        QVERIFY(d.box("txtVerify")->text().isEmpty());
        QVERIFY(!d.ok()->isEnabled());
        QVERIFY(Check_SetupPassword(QStringLiteral("TOBRU")));
        QVERIFY(d.form.isVisible());
    }

    void refusedSignOnChangesNothing()
    {
        SetupFixture f;
        // Only the administrator is added to the accounting company. CLERK exists in the slot's
        // user list alone, so the old password passes the first check and the sign-on then fails.
        AdminCompany company(QStringLiteral("SAMLTD"), QStringLiteral("ADMINPW"));
        f.registerCompany(1, "SAMLTD", "SamData");
        // The stored password is right, but the accounting package does not take it.
        storeUser(1, 1, QStringLiteral("CLERK"), QStringLiteral("STALE"));
        Dialog d(QStringLiteral("SAMLTD"), QStringLiteral("CLERK"));
        QCOMPARE(d.form.currentEntry(), 1);
        QVERIFY(d.enterOld(QStringLiteral("STALE")));
        d.enterNew(QStringLiteral("NEWPW"), QStringLiteral("NEWPW"));
        d.form.qvbOK_Click();
        QCOMPARE(f.dialogs.titles(), QStringList{"Warning - Invalid Connection"});
        QCOMPARE(f.dialogs.last().text, QStringLiteral("The information you entered cannot create a valid connection.\r\n"
                                                       "Please check your values carefully and try again."));
        // The stored hash must still match STALE: the new one may be saved only after the sign-on
        // has succeeded.
        QVERIFY(PasswordHash::verify(f.value(usersKey(1), "Password1"), QStringLiteral("STALE")));
        // The old password stays accepted for the next try.
        QVERIFY(d.box("txtNew")->isEnabled());
    }

    void changesTheUsersPasswordInItsOwnSlot()
    {
        SetupFixture f;
        AdminCompany company(QStringLiteral("SAMLTD"), QStringLiteral("ADMINPW"));
        QVERIFY(company.setup().addUser(QStringLiteral("CLERK"), QStringLiteral("SECRET1")));
        f.registerCompany(1, "OTHER", "OtherData");
        f.registerCompany(2, "SAMLTD", "SamData");
        // The older entry holds a different password, so picking entry 3 by mistake would also
        // fail the check of SECRET1 below.
        storeUser(2, 3, QStringLiteral("CLERK"), QStringLiteral("OLDER"));
        storeUser(2, 5, QStringLiteral("CLERK"), QStringLiteral("SECRET1"));
        Dialog d(QStringLiteral("SAMLTD"), QStringLiteral(" CLERK "));
        // Of two entries for one user, the higher-numbered one counts.
        QCOMPARE(d.form.currentEntry(), 5);
        QVERIFY(d.enterOld(QStringLiteral("SECRET1")));
        // Blanks at the ends are dropped before comparing and storing: "NEWPW1 " and " NEWPW1"
        // agree, and the hash is that of NEWPW1.
        d.enterNew(QStringLiteral("NEWPW1 "), QStringLiteral(" NEWPW1"));
        d.form.qvbOK_Click();
        QCOMPARE(f.dialogs.titles(), QStringList{"Password Changed"});
        QCOMPARE(f.dialogs.last().icon, Dialogs::Icon::Information);
        QCOMPARE(d.form.result(), int(QDialog::Accepted));
        const QString stored = f.value(usersKey(2), "Password5");
        QVERIFY(PasswordHash::isHash(stored));
        QVERIFY(PasswordHash::verify(stored, QStringLiteral("NEWPW1")));
        // Slot 1 belongs to OTHER. A value here would mean that the change went to the first slot
        // and not to the company's own.
        QCOMPARE(f.value(usersKey(1), "Password5"), QStringLiteral("<missing>"));
    }

    void ownPasswordOptionSkipsTheAccountingPackage()
    {
        SetupFixture f;
        // This setting switches the dialog to the user's own password, so XQPwd is checked and
        // changed in place of Password. No accounting company is built, so the change has to
        // succeed without one.
        QVERIFY(MachineRegistry::write(QString::fromLatin1(MachineRegistry::SetupKey), "008", "1"));
        f.registerCompany(1, "SAMLTD", "SamData");
        storeUser(1, 1, QStringLiteral("CLERK"), QStringLiteral("ACCOUNTING"), QStringLiteral("MINE"));
        Dialog d(QStringLiteral("SAMLTD"), QStringLiteral("CLERK"));
        QVERIFY(!d.enterOld(QStringLiteral("ACCOUNTING")));
        // Drops the box raised by the refused password, so that the titles compared below contain
        // the final message only.
        f.dialogs.clear();
        QVERIFY(d.enterOld(QStringLiteral("MINE")));
        d.enterNew(QStringLiteral("MINE2"), QStringLiteral("MINE2"));
        d.form.qvbOK_Click();
        QCOMPARE(f.dialogs.titles(), QStringList{"Password Changed"});
        // Just the own password may change; the accounting password beside it has to keep its old
        // hash.
        QVERIFY(PasswordHash::verify(f.value(usersKey(1), "XQPwd1"), QStringLiteral("MINE2")));
        QVERIFY(PasswordHash::verify(f.value(usersKey(1), "Password1"), QStringLiteral("ACCOUNTING")));
    }

    void administratorEntryChangesTheSetupPassword()
    {
        SetupFixture f;
        AdminCompany company(QStringLiteral("SAMLTD"), QStringLiteral("ADMINPW"));
        f.registerCompany(1, "SAMLTD", "SamData");
        // The setup password and the administrator's accounting password start out the same, so
        // the old password typed below satisfies either check.
        QVERIFY(Store_SetupPassword(QStringLiteral("ADMINPW")));
        Dialog d(QStringLiteral("SAMLTD"), QStringLiteral("ADMIN"));
        // ADMIN is not stored as a user of the slot, so the entry is 0 and OK replaces the setup
        // password, not a user's hash.
        QCOMPARE(d.form.currentEntry(), 0);
        QVERIFY(d.enterOld(QStringLiteral("ADMINPW")));
        d.enterNew(QStringLiteral("FRESH"), QStringLiteral("FRESH"));
        d.form.qvbOK_Click();
        QCOMPARE(f.dialogs.titles(), QStringList{"Password Changed"});
        QVERIFY(Check_SetupPassword(QStringLiteral("FRESH")));
        QVERIFY(!Check_SetupPassword(QStringLiteral("ADMINPW")));
    }

    void changePasswordOpensTheDialogForTheCompanysSlot()
    {
        SetupFixture f;
        f.registerCompany(1, "OTHER", "OtherData");
        f.registerCompany(2, "SAMLTD", "SamData");
        storeUser(2, 4, QStringLiteral("CLERK"), QStringLiteral("SECRET1"));
        // The starting value -1 is neither a slot nor an entry, so the checks fail if no dialog
        // came up.
        int slot = -1;
        int entry = -1;
        // Change_Password blocks while its modal dialog is open. The timer is set beforehand and
        // fires inside the dialog's event loop, where it notes slot and entry and then closes the
        // dialog; otherwise the test would hang. The locals captured by reference stay alive
        // because the call has not yet returned.
        QTimer::singleShot(0, this, [&] {
            if (auto *dialog = qobject_cast<frmPassword *>(QApplication::activeModalWidget())) {
                slot = dialog->m_intDB;
                entry = dialog->currentEntry();
                dialog->reject();
            }
        });
        bool xp = false;
        // Lower case and a trailing blank must still lead to SAMLTD in slot 2.
        QString company = QStringLiteral("samltd ");
        QString user = QStringLiteral("CLERK");
        Setup().Change_Password(xp, company, user);
        QCOMPARE(slot, 2);
        QCOMPARE(entry, 4);
        QCOMPARE(f.dialogs.count(), 0);
    }

    void refusedWriteIsReported()
    {
        SetupFixture f;
        // With the own-password option no accounting sign-on is involved, so the refused write is
        // the one thing that can fail here.
        QVERIFY(MachineRegistry::write(QString::fromLatin1(MachineRegistry::SetupKey), "008", "1"));
        f.registerCompany(1, "SAMLTD", "SamData");
        storeUser(1, 1, QStringLiteral("CLERK"), QStringLiteral("X"), QStringLiteral("MINE"));
        Dialog d(QStringLiteral("SAMLTD"), QStringLiteral("CLERK"));
        QVERIFY(d.enterOld(QStringLiteral("MINE")));
        d.enterNew(QStringLiteral("MINE2"), QStringLiteral("MINE2"));
        const QByteArray good = qgetenv("TENMORA_MACHINE_SETTINGS");
        // Switched after the old password was accepted, so that only the work done by OK meets the
        // refusing path. It is put back before the stored hash is read below.
        qputenv("TENMORA_MACHINE_SETTINGS", unwritableSettingsPath(f.env).toLocal8Bit());
        d.form.qvbOK_Click();
        qputenv("TENMORA_MACHINE_SETTINGS", good);
        QCOMPARE(f.dialogs.titles(), QStringList{"Company Setup Error"});
        QVERIFY(f.dialogs.last().text.contains(QStringLiteral("In Procedure: XQ DBSetup.frmPassword.qvbOK_Click.")));
        // A failed write must not close the dialog as accepted, and the hash of MINE has to remain
        // in force.
        QVERIFY(d.form.result() != QDialog::Accepted);
        QVERIFY(PasswordHash::verify(f.value(usersKey(1), "XQPwd1"), QStringLiteral("MINE")));
    }
};

TENMORA_TEST(TestPasswordDialog)
#include "tst_PasswordDialog.moc"
