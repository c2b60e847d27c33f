#include "platform/settings/SecretStore.h"
#include "platform/settings/UserSettings.h"
#include "tests/settings/FileMode.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QTest>

class TestSecretStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void storesKeepAndForgetSecrets_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("memory") << "memory";
        QTest::newRow("settings file") << "settings";
    }
    void storesKeepAndForgetSecrets()
    {
        QFETCH(QString, kind);
        TestEnvironment env;
        std::unique_ptr<SecretStore> store;
        if (kind == "memory")
            store = std::make_unique<MemorySecretStore>();
        else
            store = std::make_unique<SettingsSecretStore>();
        QCOMPARE(store->read("ConnectInfo", "DBPWD"), std::nullopt);
        QVERIFY(store->write("ConnectInfo", "DBPWD", "s3cret pass"));
        QVERIFY(store->write("ConnectInfo", "DBUser", "sa"));
        QCOMPARE(store->read("ConnectInfo", "DBPWD"), std::optional<QString>("s3cret pass"));
        QCOMPARE(store->read("ConnectInfo", "DBUser"), std::optional<QString>("sa"));
        QVERIFY(store->remove("ConnectInfo", "DBPWD"));
        QCOMPARE(store->read("ConnectInfo", "DBPWD"), std::nullopt);
        QCOMPARE(store->read("ConnectInfo", "DBUser"), std::optional<QString>("sa"));
    }

    void settingsFileHoldsTheScrambledFormOnly()
    {
        TestEnvironment env;
        SettingsSecretStore store;
        QVERIFY(store.write("ConnectInfo", "DBPWD", "abc"));
        QCOMPARE(UserSettings::value("ConnectInfo", "DBPWD"), QStringLiteral("ddd"));
        QCOMPARE(store.read("ConnectInfo", "DBPWD"), std::optional<QString>("abc"));

        QVERIFY(store.write("ConnectInfo", "DBUser", "TenmoraLogin"));
        QFile file(UserSettings::filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("TenmoraLogin"));
        QCOMPARE(fileMode(UserSettings::filePath()), 0600);
    }

    // Regression: the fallback trimmed the scrambled text, so a password whose scrambled
    // form began with a blank lost characters (ten characters starting with "{" scramble
    // to a first character U+0085, eight starting with "}" too). No secret is trimmed:
    // each printable character comes back in every place, outer spaces included.
    void settingsFileKeepsEveryCharacterInEveryPlace_data()
    {
        QTest::addColumn<QChar>("character");
        for (char16_t c = 0x20; c <= 0x7E; ++c)
            QTest::newRow(qPrintable(QStringLiteral("%1 U+%2").arg(QChar(c)).arg(int(c), 4, 16, QLatin1Char('0'))))
                << QChar(c);
    }
    void settingsFileKeepsEveryCharacterInEveryPlace()
    {
        QFETCH(QChar, character);
        TestEnvironment env;
        SettingsSecretStore store;
        auto roundTrips = [&](const QString &secret) {
            return store.write("ConnectInfo", "DBPWD", secret)
                && store.read("ConnectInfo", "DBPWD") == std::optional<QString>(secret);
        };
        // Repeated, the character stands in every place of the text, at every shift up to
        // its length; these lengths shift its first copy onto the blanks U+0085 and U+00A0.
        for (int length : {1, 0x85 - character.unicode(), 0xA0 - character.unicode()})
            QVERIFY2(roundTrips(QString(length, character)), qPrintable(QStringLiteral("length %1").arg(length)));
        const QString mixed = character + QStringLiteral("Pass") + character + QStringLiteral("word") + character;
        QVERIFY(roundTrips(mixed));
    }

    // Outside the code page nothing is stored; the euro sign and curly quotes are inside it.
    void settingsFileRefusesWhatCannotBeScrambled()
    {
        TestEnvironment env;
        SettingsSecretStore store;
        QVERIFY(!store.write("ConnectInfo", "DBPWD", QStringLiteral("passΩ")));
        QVERIFY(!UserSettings::contains("ConnectInfo", "DBPWD"));
        QVERIFY(store.write("ConnectInfo", "DBPWD", QStringLiteral("€5 “quoted” – ok")));
        QCOMPARE(store.read("ConnectInfo", "DBPWD"), std::optional<QString>(QStringLiteral("€5 “quoted” – ok")));
    }

    // Whichever store this machine offers, the run keeps it and it keeps a secret.
    void storeOfTheRunIsChosenOnce()
    {
        TestEnvironment env;
        SecretStore::install(nullptr);
        SecretStore &store = SecretStore::instance();
        QCOMPARE(&SecretStore::instance(), &store);
        QVERIFY(store.write("ConnectInfo", "TenmoraTestProbe", "pw"));
        QCOMPARE(store.read("ConnectInfo", "TenmoraTestProbe"), std::optional<QString>("pw"));
        QVERIFY(store.remove("ConnectInfo", "TenmoraTestProbe"));
        QCOMPARE(store.read("ConnectInfo", "TenmoraTestProbe"), std::nullopt);
        SecretStore::install(nullptr);
    }

    void installedStoreServesTheRun()
    {
        TestEnvironment env;
        SecretStore::install(std::make_unique<MemorySecretStore>());
        SecretStore &store = SecretStore::instance();
        QCOMPARE(&SecretStore::instance(), &store);
        QVERIFY(store.write("ConnectInfo", "DBPWD", "pw"));
        QCOMPARE(SecretStore::instance().read("ConnectInfo", "DBPWD"), std::optional<QString>("pw"));
        QVERIFY(!QFile::exists(UserSettings::filePath()));
        SecretStore::install(nullptr);
    }
};

TENMORA_TEST(TestSecretStore)
#include "tst_SecretStore.moc"
