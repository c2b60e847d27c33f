/*
 * Checks the password gate in front of company setup: what frmAdmin accepts or refuses, and what
 * then happens to the stored setup password. The form tests store a password, show frmAdmin
 * without a modal loop and let signIn() type into it, then judge by the dialog result, the
 * recorded messages and the stored hash. The last two tests call Database_Setup instead, which
 * blocks in its modal windows, so they queue a timer beforehand to act from inside. The
 * SetupFixture has to exist before a password is stored or a company registered.
 */
#include "platform/security/PasswordHash.h"
#include "platform/settings/MachineRegistry.h"
#include "platform/ui/CommandButton.h"
#include "setup/Setup.h"
#include "setup/frmAdmin.h"
#include "setup/frmSetup.h"
#include "setup/modDBSetup.h"
#include "tests/setup/SetupFixture.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

const QString InvalidText = QStringLiteral("The 'ADMIN' password that was entered is not correct.\r\n"
                                           "Please check your values carefully and try again.");

// Reads the stored value itself, so that a test can tell an untouched hash from a rewritten one.
// With nothing stored it gives the fixture's marker text for a missing value.
QString storedSetupHash()
{
    return SetupFixture::value(QString::fromLatin1(MachineRegistry::SetupKey),
                               QString::fromLatin1(MachineRegistry::SetupPasswordValue));
}

// Types into the sign-in and presses Enter; true when the sign-in was accepted.
bool signIn(frmAdmin &form, const QString &typed)
{
    auto *box = form.findChild<QLineEdit *>(QStringLiteral("txtPWD"));
    // keyClicks adds to what the box holds, so leftover text would become part of the password.
    box->clear();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
    // Return is handled before keyClick comes back, so the result is settled here; a refused form
    // still has the Rejected it started with.
    return form.result() == QDialog::Accepted;
}

}

class TestSignIn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initialPasswordOpensWithoutTheAccountingPackage()
    {
        SetupFixture f;
        QVERIFY(Store_SetupPassword(QStringLiteral("TOBRU")));
        const QString before = storedSetupHash();
        frmAdmin form;
        form.show();
        // Typed in lower case, it arrives in capitals.
        QVERIFY(signIn(form, QStringLiteral("tobru")));
        QCOMPARE(f.dialogs.count(), 0);
        // The setup password itself was typed, so there was nothing to replace.
        QCOMPARE(storedSetupHash(), before);
    }

    void administratorPasswordBecomesTheSetupPassword()
    {
        SetupFixture f;
        AdminCompany company(QStringLiteral("SAMLTD"), QStringLiteral("ADMINPW"));
        QVERIFY2(company.isValid(), qPrintable(company.error()));
        f.registerCompany(1, QStringLiteral("SAMLTD"), QStringLiteral("SamData"));
        QVERIFY(Store_SetupPassword(QStringLiteral("TOBRU")));

        frmAdmin first;
        first.show();
        // ADMINPW is not the stored TOBRU; it gets in as the ADMIN password of the registered
        // company SAMLTD.
        QVERIFY(signIn(first, QStringLiteral("adminpw")));
        QVERIFY(PasswordHash::isHash(storedSetupHash()));
        QVERIFY(Check_SetupPassword(QStringLiteral("ADMINPW")));

        frmAdmin second;
        second.show();
        QVERIFY(!signIn(second, QStringLiteral("TOBRU")));
        // One title for both forms: the first sign-in showed no message, the refusal of the old
        // password did.
        QCOMPARE(f.dialogs.titles(), QStringList{"Warning - Invalid Password"});
    }

    void refusedPasswordAsksAgain_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("wrong") << "WRONG";
        // The stored password is compared case-sensitively; typing cannot make lower case.
        QTest::newRow("case of the stored one") << "tobru";
    }
    void refusedPasswordAsksAgain()
    {
        QFETCH(QString, typed);
        SetupFixture f;
        AdminCompany company(QStringLiteral("SAMLTD"), QStringLiteral("ADMINPW"));
        f.registerCompany(1, QStringLiteral("SAMLTD"), QStringLiteral("SamData"));
        // Stored in lower case on purpose: a typed tobru arrives as TOBRU and matches neither this
        // nor ADMINPW.
        QVERIFY(Store_SetupPassword(QStringLiteral("tobru")));
        const QString before = storedSetupHash();
        frmAdmin form;
        form.show();
        QVERIFY(!signIn(form, typed));
        QCOMPARE(f.dialogs.count(), 1);
        QCOMPARE(f.dialogs.last().title, QStringLiteral("Warning - Invalid Password"));
        QCOMPARE(f.dialogs.last().text, InvalidText);
        QCOMPARE(f.dialogs.last().icon, Dialogs::Icon::None);
        QVERIFY(form.findChild<QLineEdit *>("txtPWD")->text().isEmpty());
        QVERIFY(!form.findChild<CommandButton *>("qvbOK")->isEnabled());
        QCOMPARE(storedSetupHash(), before);
    }

    void blankEntryKeepsOkDisabled()
    {
        SetupFixture f;
        QVERIFY(Store_SetupPassword(QStringLiteral("TOBRU")));
        frmAdmin form;
        form.show();
        auto *ok = form.findChild<CommandButton *>("qvbOK");
        QVERIFY(!ok->isEnabled());
        // Enter on three blanks is ignored rather than refused: unlike a wrong password, it brings
        // up no message.
        QVERIFY(!signIn(form, QStringLiteral("   ")));
        QVERIFY(!ok->isEnabled());
        QCOMPARE(f.dialogs.count(), 0);
    }

    void notConfiguredOpensTheWizardAtOnce()
    {
        SetupFixture f;
        f.dialogs.answer(Dialogs::Answer::Yes);
        QString seen;
        int state = -1;
        // Queued before Database_Setup, whose modal loop then runs it. After the call it would be
        // too late, since the wizard has to be closed for the call to return.
        QTimer::singleShot(0, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            seen = modal ? modal->objectName() : QString();
            if (auto *wizard = qobject_cast<frmSetup *>(modal)) {
                state = wizard->state();
                wizard->findChild<CommandButton *>("qvbExit")->click();
            }
        });
        bool xp = false;
        bool configured = false;
        Setup().Database_Setup(xp, configured);
        QCOMPARE(seen, QStringLiteral("frmSetup"));
        QCOMPARE(state, int(frmSetup::NewCompany));
        QCOMPARE(f.dialogs.titles(), QStringList{"Exit Company Setup"});
        QCOMPARE(storedSetupHash(), QStringLiteral("<missing>"));
    }

    void configuredSignsInThenOpensTheWizard()
    {
        SetupFixture f;
        QVERIFY(Store_SetupPassword(QStringLiteral("TOBRU")));
        f.registerCompany(1, QStringLiteral("SAMLTD"), QStringLiteral("SamData"));
        f.dialogs.answer(Dialogs::Answer::Yes);
        QStringList seen;
        int wizardState = -1;
        QTimer::singleShot(0, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            seen.append(modal ? modal->objectName() : QString());
            auto *box = modal ? modal->findChild<QLineEdit *>("txtPWD") : nullptr;
            if (!box)
                return;
            QTest::keyClicks(box, QStringLiteral("TOBRU"));
            // Queued before Return is pressed, so that it is waiting when the sign-in closes and
            // the wizard's modal loop starts. Both lambdas refer to locals of the test, which stay
            // alive because Database_Setup has not returned yet.
            QTimer::singleShot(0, this, [&] {
                QWidget *next = QApplication::activeModalWidget();
                seen.append(next ? next->objectName() : QString());
                if (auto *wizard = qobject_cast<frmSetup *>(next)) {
                    wizardState = wizard->state();
                    wizard->close();
                }
            });
            QTest::keyClick(box, Qt::Key_Return);
        });
        bool xp = true;
        bool configured = true;
        Setup().Database_Setup(xp, configured);
        QCOMPARE(seen, (QStringList{"frmAdmin", "frmSetup"}));
        // With a company registered the wizard starts at the choice between adding and removing,
        // not at the New Company page.
        QCOMPARE(wizardState, int(frmSetup::OptionPage));
        QVERIFY(m_blnXPStyle);
    }
};

TENMORA_TEST(TestSignIn)
#include "tst_SignIn.moc"
