#include "platform/settings/MachineRegistry.h"
#include "tests/settings/FileMode.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QPoint>
#include <QSettings>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Program = QStringLiteral("Software\\Vantrel\\Tenmora");

QString fileText(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

}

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
        QTest::newRow("spaces, comma and accents") << Program << "Note" << " a, b  Été €";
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
            QSettings file(env.machineSettingsFile(), QSettings::IniFormat);
            file.setValue("Odd", stored);
        }
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program, "Odd", "default"), QStringLiteral("default"));
    }

    void textStopsAtItsFirstZero()
    {
        TestEnvironment env;
        QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, Program, "Name", QString::fromUtf16(u"abc\0def", 7)));
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program, "Name", ""), QStringLiteral("abc"));
    }

    void onlyTheMachineRootExists()
    {
        TestEnvironment env;
        const qint32 currentUser = static_cast<qint32>(0x80000001u);
        QVERIFY(!SetRegString(currentUser, Program, "Name", "Tenmora"));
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
        const mode_t old = umask(077);
        const bool written = SetRegString(HKEY_LOCAL_MACHINE, Program, "ConfiguredCompany", "True");
        umask(old);
        QVERIFY(written);
        QCOMPARE(fileMode(env.machineSettingsFile()), 0644);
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
        const QString expected = readOnlyFile ? QStringLiteral("Old") : QStringLiteral("default");
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program, "Name", "default"), expected);
    }

    void fileIsLookedUpAtEveryAccess()
    {
        TestEnvironment env;
        QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, Program, "Name", "First"));
        const QByteArray first = qgetenv("TENMORA_MACHINE_SETTINGS");
        qputenv("TENMORA_MACHINE_SETTINGS", (env.path() + "/other.ini").toLocal8Bit());
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program, "Name", "none"), QStringLiteral("none"));
        QVERIFY(SetRegString(HKEY_LOCAL_MACHINE, Program, "Name", "Second"));
        qputenv("TENMORA_MACHINE_SETTINGS", first);
        QCOMPARE(GetRegString(HKEY_LOCAL_MACHINE, Program, "Name", "none"), QStringLiteral("First"));
    }

    void defaultFileIsSystemWide()
    {
        TestEnvironment env;
        qunsetenv("TENMORA_MACHINE_SETTINGS");
        QCOMPARE(MachineRegistry::filePath(), QStringLiteral("/etc/xdg/Vantrel/Tenmora.ini"));
    }
};

TENMORA_TEST(TestMachineRegistry)
#include "tst_MachineRegistry.moc"
