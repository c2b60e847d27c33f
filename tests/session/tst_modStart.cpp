/*
 * Drives the program's start outside its normal run: it names the operating system, records a
 * start in the machine settings, opens the sign-on window and scrambles a password text. The start
 * tests share one path: Record_ProgramStart or Start_SignOn writes values, and the two small
 * readers at the top fetch them back for comparison. What a start writes depends on what it finds.
 * With no setup password stored it makes only the hash; with one present it leaves that alone and
 * writes name and version. Several tests therefore start the program twice, and the order of those
 * starts matters.
 */
#include "platform/security/PasswordHash.h"
#include "platform/settings/MachineRegistry.h"
#include "program/session/Encrypt.h"
#include "program/session/modGlobal.h"
#include "program/session/frmLogin.h"
#include "program/session/modStart.h"
#include "scrambler/Register.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/settings/FileMode.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>

namespace {

const QString Program = QStringLiteral("Software\\Vantrel\\Tenmora");

// The default "<missing>" lets a test tell a value that was never written from one stored as empty
// text.
QString machineValue(const QString &subkey, const QString &name)
{
    return GetRegString(HKEY_LOCAL_MACHINE, subkey, name, QStringLiteral("<missing>"));
}

QString setupPassword()
{
    return machineValue(MachineRegistry::SetupKey, MachineRegistry::SetupPasswordValue);
}

}

class TestProgramStart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Name and flag vary independently: 2/5/1 gives a name and sets the flag, 2/5/0 and 2/5/2 give
    // a name and leave it, and 2/10/0 gives an empty name and leaves it. For 2/6 the name is the
    // same for minor 0, 1 and 3, whereas 2/5 is told apart by its minor number.
    void versionTable_data()
    {
        QTest::addColumn<int>("platformId");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("setsFlag");
        QTest::newRow("Win32s") << 0 << 3 << 11 << "Microsoft Win32s" << false;
        QTest::newRow("95") << 1 << 4 << 0 << "Microsoft Windows 95" << false;
        QTest::newRow("98") << 1 << 4 << 10 << "Microsoft Windows 98" << false;
        QTest::newRow("Me") << 1 << 4 << 90 << "Microsoft Windows Millennium Edition" << false;
        QTest::newRow("9x, unknown minor") << 1 << 4 << 50 << "" << false;
        QTest::newRow("9x, major 5") << 1 << 5 << 0 << "" << false;
        QTest::newRow("Vista") << 2 << 6 << 0 << "Vista/Server 2008/Windows 7" << true;
        QTest::newRow("7") << 2 << 6 << 1 << "Vista/Server 2008/Windows 7" << true;
        QTest::newRow("later 6.x") << 2 << 6 << 3 << "Vista/Server 2008/Windows 7" << true;
        QTest::newRow("2000") << 2 << 5 << 0 << "Microsoft Windows 2000" << false;
        QTest::newRow("XP") << 2 << 5 << 1 << "Microsoft Windows XP" << true;
        QTest::newRow("Server 2003") << 2 << 5 << 2 << "Microsoft Windows Server 2003 family" << false;
        QTest::newRow("5.3") << 2 << 5 << 3 << "" << false;
        QTest::newRow("NT 4") << 2 << 4 << 0 << "Microsoft Windows NT" << false;
        QTest::newRow("NT 3.51") << 2 << 3 << 51 << "Microsoft Windows NT" << false;
        QTest::newRow("major 7") << 2 << 7 << 0 << "" << false;
        QTest::newRow("major 10") << 2 << 10 << 0 << "" << false;
        QTest::newRow("unknown platform") << 3 << 6 << 1 << "" << false;
    }
    void versionTable()
    {
        QFETCH(int, platformId);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, name);
        QFETCH(bool, setsFlag);
        // The flag starts false, so a true afterwards can only come from GetOS.
        bool flag = false;
        QCOMPARE(GetOS(platformId, major, minor, flag), name);
        QCOMPARE(flag, setsFlag);
        // "Unchanged" rows leave a flag that is already set alone.
        flag = true;
        QCOMPARE(GetOS(platformId, major, minor, flag), name);
        QVERIFY(flag);
    }

    void runningSystemGetsTheModernLook()
    {
        // The flag is a global that an earlier call may have set; lowering it first makes the
        // check below prove that this call raised it.
        g_blnXPStyle = false;
        QCOMPARE(GetOS(), QStringLiteral("Vista/Server 2008/Windows 7"));
        QVERIFY(g_blnXPStyle);
        QVERIFY(Init_CommonControls());
        // Lower case keeps the comparison free of how the style spells its own name.
        QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    }

    // The program is version 3.2.8, written without leading zeros.
    void programIsVersion328()
    {
        QCOMPARE(Program_Version(), QStringLiteral("3.2.8"));
    }

    void firstStartStoresOnlyTheSetupPasswordHash_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("expected");
        // A null QString marks "nothing configured", which the test asks with isNull(); an empty
        // text would count as a configured password.
        QTest::newRow("default") << QString() << "TOBRU";
        QTest::newRow("configured") << "Harbour 7" << "Harbour 7";
    }
    void firstStartStoresOnlyTheSetupPasswordHash()
    {
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        TestEnvironment env;
        ScriptedDialogs dialogs;
        if (!setting.isNull())
            QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, Program, "InitialSetupPassword", setting));

        Record_ProgramStart();

        const QString stored = setupPassword();
        // The stored text is never compared with a fixed hash. It must have the form of a hash and
        // verify against the expected password, so the test does not depend on how the hash is
        // written.
        QVERIFY(PasswordHash::isHash(stored));
        QVERIFY(PasswordHash::verify(stored, expected));
        if (expected != "TOBRU")
            QVERIFY(!PasswordHash::verify(stored, "TOBRU"));
        // Name and version stay unwritten on the first start; they appear from the second one on.
        QCOMPARE(machineValue(Program, "Name"), QStringLiteral("<missing>"));
        QCOMPARE(machineValue(Program, "Version"), QStringLiteral("<missing>"));
        // In the configured row the test itself has written the password in plain text as a
        // setting, so only the default row can search the files for it.
        if (setting.isNull()) {
            QFile file(MachineRegistry::secretsFilePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(!file.readAll().contains("TOBRU"));
            QFile shared(env.machineSettingsFile());
            // The shared file need not exist after a first start: if it cannot be opened the check
            // passes, otherwise its content must be free of the plain password.
            QVERIFY(!shared.open(QIODevice::ReadOnly) || !shared.readAll().contains("TOBRU"));
        }
        QCOMPARE(dialogs.count(), 0);
    }

    // The hash of a first start costs more than the window: the window is up before it is
    // made, and it is kept once it is done. A later start keeps name and version at once.
    void signOnWindowComesBeforeTheFirstStartsHash()
    {
        TestEnvironment env;
        ScriptedDialogs dialogs;
        QPointer<frmLogin> first = Start_SignOn();
        QVERIFY(first && first->isVisible());
        // This holds only because no events have been processed since Start_SignOn returned. The
        // retrying check on the next line runs the event loop, and the hash is made during that
        // time.
        QCOMPARE(setupPassword(), QStringLiteral("<missing>"));
        QTRY_VERIFY(PasswordHash::isHash(setupPassword()));
        QVERIFY(PasswordHash::verify(setupPassword(), "TOBRU"));
        QCOMPARE(machineValue(Program, "Version"), QStringLiteral("<missing>"));
        delete first;

        const QString stored = setupPassword();
        QPointer<frmLogin> later = Start_SignOn();
        QVERIFY(later && later->isVisible());
        QCOMPARE(machineValue(Program, "Version"), QStringLiteral("3.2.8"));
        // Any work the second start left for the event loop gets its turn here, so a hash made
        // anew would show in the comparison that follows.
        QCoreApplication::processEvents();
        QCOMPARE(setupPassword(), stored);
        delete later;
    }

    void laterStartsWriteNameAndVersionAndKeepThePassword()
    {
        TestEnvironment env;
        Record_ProgramStart();
        // The password changed in company setup between two starts.
        const QString changed = PasswordHash::hash("Changed 1");
        // The new hash belongs to a different password, so a start that put the first one back
        // could not pass unnoticed.
        QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, MachineRegistry::SetupKey,
                             MachineRegistry::SetupPasswordValue, changed));

        Record_ProgramStart();
        QCOMPARE(machineValue(Program, "Name"), QStringLiteral("Tenmora"));
        QCOMPARE(machineValue(Program, "Version"), QStringLiteral("3.2.8"));
        QCOMPARE(setupPassword(), changed);

        // Planting another version shows that a later start overwrites the value and does not
        // merely fill it in when it is absent.
        QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, Program, "Version", "0.9.1"));
        Record_ProgramStart();
        QCOMPARE(machineValue(Program, "Version"), QStringLiteral("3.2.8"));
        QCOMPARE(setupPassword(), changed);
    }

    // The first start's setup password hash is kept where only the machine file's owner reads
    // it; the file every user reads for the company list holds no hash.
    void setupPasswordHashIsKeptToItsOwner()
    {
        TestEnvironment env;
        ScriptedDialogs dialogs;
        // With this mask an ordinary new file, asked for as 0666, ends up as 0644. The 0600
        // expected of the secrets file therefore has to come from the program. The old mask is put
        // back before the first check, because a failing check leaves the function at once.
        const mode_t old = umask(022);
        Record_ProgramStart();
        // The first start makes the hash and the second writes name and version, so both files
        // have content to examine.
        Record_ProgramStart();
        umask(old);
        const QString stored = setupPassword();
        QVERIFY(PasswordHash::isHash(stored));
        QCOMPARE(machineValue(Program, "Version"), QStringLiteral("3.2.8"));
        QCOMPARE(fileMode(env.machineSettingsFile()), 0644);
        QFile shared(env.machineSettingsFile());
        QVERIFY(shared.open(QIODevice::ReadOnly));
        QVERIFY(!shared.readAll().contains(stored.toUtf8()));
        QCOMPARE(fileMode(MachineRegistry::secretsFilePath()), 0600);
        QCOMPARE(dialogs.count(), 0);
    }

    void refusedMachineFileLetsTheStartGoOn()
    {
        TestEnvironment env;
        ScriptedDialogs dialogs;
        // An ordinary file stands where the settings path needs a folder. Nothing can be created
        // below it, whatever rights the user running the tests has.
        QFile blocker(env.path() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("TENMORA_MACHINE_SETTINGS", (env.path() + "/blocker/machine.ini").toLocal8Bit());
        Record_ProgramStart();
        // The second start finds no password either and so meets the refused write again; it too
        // must return without a dialog.
        Record_ProgramStart();
        QCOMPARE(setupPassword(), QStringLiteral("<missing>"));
        QCOMPARE(dialogs.count(), 0);
    }

    void encryptHandsTheTextToTheScrambler()
    {
        TestEnvironment env;
        ScriptedDialogs dialogs;
        // Encrypt changes the text it is given, so it needs a variable: the five letters come back
        // as six characters, with a blank at the end. Decrypting yields the five letters without
        // that blank.
        QString text = QStringLiteral("TOBRU");
        const QString scrambled = Encrypt(text);
        QCOMPARE(text, QStringLiteral("TOBRU "));
        QVERIFY(scrambled.endsWith("20"));
        QString again = scrambled;
        QCOMPARE(Register().Get_DecryptPWD(again), QStringLiteral("TOBRU"));
        QCOMPARE(dialogs.count(), 0);
    }
};

TENMORA_TEST(TestProgramStart)
#include "tst_modStart.moc"
