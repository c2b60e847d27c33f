/*
 * Checks that user settings are kept apart by section, land in a file under the user's
 * configuration folder, and leave that file at mode 0600. Each test builds its own TestEnvironment
 * before it touches the static UserSettings functions, so what they store belongs to that test
 * alone. The mode is read after writes and removals, because these are what create or replace the
 * file.
 */
#include "platform/settings/UserSettings.h"
#include "tests/settings/FileMode.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QTest>

class TestUserSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void valuesKeepTheirSection()
    {
        TestEnvironment env;
        QCOMPARE(UserSettings::value("ConnectInfo", "APcompany", "SAMLTD"), QStringLiteral("SAMLTD"));
        QVERIFY(!UserSettings::contains("ConnectInfo", "APcompany"));
        QVERIFY(UserSettings::setValue("ConnectInfo", "APcompany", "OTHLTD"));
        // The comma must come back as part of one string and not split the value into a list.
        QVERIFY(UserSettings::setValue("Finder", "ApplDesc", "Last Name, First"));
        QCOMPARE(UserSettings::value("ConnectInfo", "APcompany", "SAMLTD"), QStringLiteral("OTHLTD"));
        QCOMPARE(UserSettings::value("Finder", "ApplDesc"), QStringLiteral("Last Name, First"));
        // The same key under another section: OTHLTD, stored for ConnectInfo, must not show
        // through here.
        QCOMPARE(UserSettings::value("Finder", "APcompany", "none"), QStringLiteral("none"));
        QVERIFY(UserSettings::remove("ConnectInfo", "APcompany"));
        QCOMPARE(UserSettings::value("ConnectInfo", "APcompany", "SAMLTD"), QStringLiteral("SAMLTD"));
    }

    void fileLivesInTheUsersConfigFolder()
    {
        TestEnvironment env;
        QVERIFY(UserSettings::setValue("AutoFind", "Appl", "1"));
        QCOMPARE(UserSettings::filePath(), env.userConfigDir() + "/Vantrel/Tenmora.conf");
        QVERIFY(QFile::exists(UserSettings::filePath()));
    }

    void fileIsOwnerOnly()
    {
        TestEnvironment env;
        QVERIFY(UserSettings::setValue("ConnectInfo", "DBPWD", "ddd"));
        QCOMPARE(fileMode(UserSettings::filePath()), 0600);
        // A rewrite replaces the file; the replacement must not open up.
        QVERIFY(UserSettings::setValue("ConnectInfo", "DBUser", "eee"));
        QVERIFY(UserSettings::remove("ConnectInfo", "DBUser"));
        QCOMPARE(fileMode(UserSettings::filePath()), 0600);
    }

    void looseFileIsClosedAtTheNextWrite()
    {
        TestEnvironment env;
        QVERIFY(UserSettings::setValue("Printer", "Receipt", "0"));
        // Leaves the file at 0604, readable by others, so that the next write has something to
        // close.
        QFile::setPermissions(UserSettings::filePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        QVERIFY(UserSettings::setValue("Printer", "Receipt", "1"));
        QCOMPARE(fileMode(UserSettings::filePath()), 0600);
    }
};

TENMORA_TEST(TestUserSettings)
#include "tst_UserSettings.moc"
