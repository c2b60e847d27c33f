#include "tests/session/SessionFixture.h"

#include "program/session/PasswordField.h"
#include "program/session/frmAbout.h"
#include "program/session/frmChangePWD.h"
#include "program/session/modStart.h"

#include <QLineEdit>
#include <QPushButton>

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
        dialog.findChild<QLineEdit *>(QStringLiteral("txtNew"))->setText(QStringLiteral("NEW1"));
        dialog.findChild<QPushButton *>(QStringLiteral("qvbCancel"))->click();
        QCOMPARE(g_strPassword, QStringLiteral("OLD"));
        g_strPassword.clear();
    }

    void aboutBox()
    {
        TestEnvironment environment;
        ScriptedDialogs dialogs;
        QCOMPARE(About_VersionText(), QStringLiteral("Version ") + Program_Version());
        QVERIFY(About_Description().startsWith(QStringLiteral("Tenmora software with\r\nexporting of financial "
                                                               "information to Sage Accpac ERP.\r\n\r\n")));
        // Without a configured system-information program the button is not offered.
        frmAbout box;
        QVERIFY(box.findChild<QWidget *>(QStringLiteral("qvbSysInfo"))->isHidden());
        QCOMPARE(box.windowTitle(), QStringLiteral("About - Tenmora"));
        SetRegString(HKEY_LOCAL_MACHINE, QString::fromLatin1(MachineRegistry::ProgramKey),
                     QStringLiteral("SystemInfoProgram"), QStringLiteral("/nonexistent/sysinfo --all"));
        QCOMPARE(frmAbout::SystemInfoCommand(), (QStringList{QStringLiteral("/nonexistent/sysinfo"), QStringLiteral("--all")}));
        QVERIFY(!box.StartSysInfo());
        QCOMPARE(dialogs.last().title, QStringLiteral("Information Unavailable"));
    }
};

TENMORA_TEST(TestPasswordDialogs)
#include "tst_passworddialogs.moc"
