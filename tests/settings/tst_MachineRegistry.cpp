/*
 * Checks the registry-style functions SetRegString and GetRegString against the INI files behind
 * them, by reading values back and by looking at the text and permission bits on disk. Each test
 * makes its own TestEnvironment, which gives the path of the machine file in use. Subkeys below
 * the program key become sections of that file, while secret values go to a second file named by
 * MachineRegistry. Methods ending in _data supply rows, and Qt Test runs the method of the same
 * name once for each row.
 */
#include "platform/settings/MachineRegistry.h"
#include "tests/settings/FileMode.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QSettings>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Carries no trailing backslash, so an appended part must bring its own: Program + "\\Database1"
// gives Software\Vantrel\Tenmora\Database1.
const QString Program = QStringLiteral("Software\\Vantrel\\Tenmora");

// A file that cannot be opened gives empty text. Rows without a secret can therefore look into a
// secrets file that need not exist and simply find nothing there.
QString fileText(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

}

// The class has no fields, so the tests share no state through it and each must write what it
// later reads.
class TestMachineRegistry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writtenTextReadsBack_data()
    {
        QTest::addColumn<QString>("subkey");
        QTest::addColumn<QString>("valueName");
        QTest::addColumn<QString>("data");
        QTest::newRow("program key") << Program << "Name" << "Tenmora";
        QTest::newRow("company slot") << Program + "\\Database1" << "APDB1" << "SAMLTD";
        QTest::newRow("key outside the program's")
            << "System\\CurrentControlSet\\Services\\Class\\System\\10416" << "004" << "x";
        // In an INI file an unquoted comma separates list items and outer blanks are dropped, so
        // this text survives only if it is quoted or escaped on the way out.
        QTest::newRow("spaces, comma and accents") << Program << "Note" << " a, b  Été €";
        // A stored empty text must come back empty. The read passes "default", so treating empty
        // as missing would show.
        QTest::newRow("empty text") << Program << "ConfiguredCompany" << "";
    }
    void writtenTextReadsBack()
    {
        QFETCH(QString, subkey);
        QFETCH(QString, valueName);
        QFETCH(QString, data);
        TestEnvironment env;
        QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, subkey, valueName, data));
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, subkey, valueName, QStringLiteral("default")), data);
    }

    void missingKeyOrValueGivesDefault()
    {
        TestEnvironment env;
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program, "Name", "none"), QStringLiteral("none"));
        // From here one value exists, and the reads below miss it in three ways: by value name, by
        // neighbouring slot and by parent key.
        QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, Program + "\\Database1", "DSN1", "Sample"));
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program + "\\Database1", "APDB1", "none"),
                 QStringLiteral("none"));
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program + "\\Database2", "DSN1", "none"),
                 QStringLiteral("none"));
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program, "DSN1", "none"), QStringLiteral("none"));
    }

    void valueOfAnotherTypeGivesDefault_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("list") << QVariant(QStringList{"a", "b"});
        QTest::newRow("bytes") << QVariant(QByteArray("\x01\x02", 2));
        QTest::newRow("point") << QVariant(QPoint(1, 2));
    }
    void valueOfAnotherTypeGivesDefault()
    {
        QFETCH(QVariant, stored);
        TestEnvironment env;
        {
            // The inner scope matters: QSettings writes its pending changes when destroyed, so the
            // value is on disk before GetRegString looks. A key without a group lands in
            // [General], where the program key's own values stand.
            QSettings file(env.machineSettingsFile(), QSettings::IniFormat);
            file.setValue("Odd", stored);
        }
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program, "Odd", "default"), QStringLiteral("default"));
    }

    void textStopsAtItsFirstZero()
    {
        TestEnvironment env;
        // The explicit length 7 counts a, b, c, the zero, d, e and f. Without it fromUtf16 would
        // itself stop at the zero, and the test would prove nothing about the registry functions.
        QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, Program, "Name", QString::fromUtf16(u"abc\0def", 7)));
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program, "Name", ""), QStringLiteral("abc"));
    }

    void onlyTheMachineRootExists()
    {
        TestEnvironment env;
        const qint32 currentUser = static_cast<qint32>(0x80000001u);
        QVERIFY(!SetRegString(currentUser, Program, "Name", "Tenmora"));
        // The same name is now stored under the machine root, so the last read shows that another
        // root does not fall back to it.
        QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, Program, "Name", "Tenmora"));
        QCOMPARE(GetRegString(currentUser, Program, "Name", "default"), QStringLiteral("default"));
    }

    // An administrator edits this file by hand: the program's values stand at its top and
    // each company slot is a section of its own.
    void programKeyIsTheTopOfTheFile()
    {
        TestEnvironment env;
        QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, Program, "ConfiguredCompany", "True"));
        QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, Program + "\\Database2", "DSN2", "Sample"));
        const QString text = fileText(env.machineSettingsFile());
        QVERIFY2(text.contains("[General]\nConfiguredCompany=True"), qPrintable(text));
        QVERIFY2(text.contains("[Database2]\nDSN2=Sample"), qPrintable(text));
    }

    void newFileIsReadableByEveryUser()
    {
        TestEnvironment env;
        // With this mask a newly created file would get at most 0600, so 0644 can come only from
        // the mode being set explicitly. The mask belongs to the whole process and is restored
        // before the checks, because a failing QVERIFY leaves the method at once.
        const mode_t old = umask(077);
        const bool written = SetRegString(HKEY_LOCAL_MACHINE, Program, "ConfiguredCompany", "True");
        umask(old);
        QVERIFY(written);
        QCOMPARE(fileMode(env.machineSettingsFile()), 0644);
    }

    // Passwords' hashes and the initial setup password go to a file only its owner can read;
    // the company list stays where every user reads it. A value named like a password outside
    // the setup keys is no secret.
    void secretValuesAreKeptToTheFilesOwner_data()
    {
        QTest::addColumn<QString>("subkey");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("secret");
        QTest::newRow("setup password") << Program + "\\Setup" << "004" << true;
        QTest::newRow("own passwords flag") << Program + "\\Setup" << "008" << true;
        QTest::newRow("setup user's password") << Program + "\\Database2\\Users" << "Password3" << true;
        QTest::newRow("setup user's own password") << Program + "\\Database2\\Users" << "XQPwd3" << true;
        // This secret stands directly under the program key, beside ordinary values such as
        // Version, so the value name decides here and not the key alone.
        QTest::newRow("initial setup password") << Program << "InitialSetupPassword" << true;
        QTest::newRow("company's data source") << Program + "\\Database2" << "DSN2" << false;
        QTest::newRow("password of a company's key") << Program + "\\Database2" << "Password3" << false;
        QTest::newRow("program version") << Program << "Version" << false;
        QTest::newRow("key of its own named Setup") << QString("Software\\Other\\Setup") << "004" << false;
    }
    void secretValuesAreKeptToTheFilesOwner()
    {
        QFETCH(QString, subkey);
        QFETCH(QString, value);
        QFETCH(bool, secret);
        TestEnvironment env;
        const mode_t old = umask(022);
        // The plain value goes first so that the machine file exists in secret rows too; fileMode
        // gives -1 for a missing file.
        const bool written = SetRegString(HKEY_LOCAL_MACHINE, Program, "Name", "Tenmora")
            && SetRegString(HKEY_LOCAL_MACHINE, subkey, value, "h4sh-of-a-secret");
        umask(old);
        QVERIFY(written);
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, subkey, value, "none"), QStringLiteral("h4sh-of-a-secret"));
        QCOMPARE(fileMode(env.machineSettingsFile()), 0644);
        QCOMPARE(fileText(env.machineSettingsFile()).contains("h4sh-of-a-secret"), !secret);
        const QString secrets = MachineRegistry::secretsFilePath();
        QCOMPARE(QFileInfo(secrets).absolutePath(), QFileInfo(env.machineSettingsFile()).absolutePath());
        QCOMPARE(fileText(secrets).contains("h4sh-of-a-secret"), secret);
        QCOMPARE(MachineRegistry::filePathFor(subkey, value), secret ? secrets : env.machineSettingsFile());
        // Only a secret row is certain to have created this file, so its mode is checked only
        // there.
        if (secret)
            QCOMPARE(fileMode(secrets), 0600);
    }

    // A machine file of an earlier release holds the setup hashes beside the company list: they
    // are read where they are, and the next write of the file moves them to the owner's file. A
    // secrets file opened to others by hand is closed again.
    void secretsInTheSharedFileMoveAtTheNextWrite()
    {
        TestEnvironment env;
        {
            QSettings earlier(env.machineSettingsFile(), QSettings::IniFormat);
            // QSettings takes the slash as a group separator, so this is value 004 of section
            // Setup, the place where Program + "\\Setup" is looked up.
            earlier.setValue("Setup/004", "old-h4sh");
            earlier.setValue("Database1/DSN1", "Company");
            earlier.setValue("Database1/Users/Password1", "user-h4sh");
        }
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program + "\\Setup", "004", "none"), QStringLiteral("old-h4sh"));
        QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, Program, "Version", "3.2.8"));
        const QString shared = fileText(env.machineSettingsFile());
        // Both old secrets contain "h4sh", so one search covers the setup hash and the user's
        // hash.
        QVERIFY2(!shared.contains("h4sh"), qPrintable(shared));
        QVERIFY(shared.contains("DSN1=Company"));
        QCOMPARE(fileMode(MachineRegistry::secretsFilePath()), 0600);
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program + "\\Setup", "004", "none"), QStringLiteral("old-h4sh"));
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program + "\\Database1\\Users", "Password1", "none"),
                 QStringLiteral("user-h4sh"));

        QFile::setPermissions(MachineRegistry::secretsFilePath(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, Program + "\\Setup", "004", "new-h4sh"));
        QCOMPARE(fileMode(MachineRegistry::secretsFilePath()), 0600);
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program + "\\Setup", "004", "none"), QStringLiteral("new-h4sh"));
    }

    void refusedWriteIsSkippedAndReported_data()
    {
        QTest::addColumn<bool>("readOnlyFile");
        QTest::newRow("folder cannot be made") << false;
        QTest::newRow("read-only file") << true;
    }
    void refusedWriteIsSkippedAndReported()
    {
        QFETCH(bool, readOnlyFile);
        TestEnvironment env;
        if (readOnlyFile) {
            // Permission bits do not stop root from writing, so the refusal could not be provoked.
            if (geteuid() == 0)
                QSKIP("root writes read-only files");
            QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, Program, "Name", "Old"));
            QFile::setPermissions(env.machineSettingsFile(), QFile::ReadOwner | QFile::ReadOther);
        } else {
            // A plain file stands where the settings folder would have to be.
            QFile blocker(env.path() + "/blocker");
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            qputenv("TENMORA_MACHINE_SETTINGS", (env.path() + "/blocker/machine.ini").toLocal8Bit());
        }
        QVERIFY(!SetRegString(HKEY_LOCAL_MACHINE, Program, "Name", "New"));
        // A refused write must leave the earlier state: the read-only file still holds "Old",
        // while the blocked path never held a value.
        const QString expected = readOnlyFile ? QStringLiteral("Old") : QStringLiteral("default");
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program, "Name", "default"), expected);
    }

    void fileIsLookedUpAtEveryAccess()
    {
        TestEnvironment env;
        QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, Program, "Name", "First"));
        const QByteArray first = qgetenv("TENMORA_MACHINE_SETTINGS");
        qputenv("TENMORA_MACHINE_SETTINGS", (env.path() + "/other.ini").toLocal8Bit());
        // The new path has no file yet, so "First" appearing here would mean that the earlier path
        // or its contents had been kept.
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program, "Name", "none"), QStringLiteral("none"));
        QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, Program, "Name", "Second"));
        qputenv("TENMORA_MACHINE_SETTINGS", first);
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program, "Name", "none"), QStringLiteral("First"));
    }

    void defaultFileIsSystemWide()
    {
        TestEnvironment env;
        qunsetenv("TENMORA_MACHINE_SETTINGS");
        // Only the path is compared; nothing is written to the system folder.
        QCOMPARE(MachineRegistry::filePath(), QStringLiteral("/etc/xdg/Vantrel/Tenmora.ini"));
    }
};

TENMORA_TEST(TestMachineRegistry)
#include "tst_MachineRegistry.moc"
