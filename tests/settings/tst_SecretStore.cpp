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

    // The configuration library writes these values with the same scramble, so the
    // fallback store must read what it wrote and write what it reads.
    void settingsFileHoldsTheScrambledFormOnly()
    {
        TestEnvironment env;
        SettingsSecretStore store;
        QVERIFY(store.write("ConnectInfo", "DBPWD", "  abc "));
        QCOMPARE(UserSettings::value("ConnectInfo", "DBPWD"), QStringLiteral("ddd"));
        QCOMPARE(store.read("ConnectInfo", "DBPWD"), std::optional<QString>("abc"));

        QVERIFY(store.write("ConnectInfo", "DBUser", "TenmoraLogin"));
        QFile file(UserSettings::filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("TenmoraLogin"));
        QCOMPARE(fileMode(UserSettings::filePath()), 0600);
    }

    void settingsFileRefusesWhatCannotBeScrambled()
    {
        TestEnvironment env;
        SettingsSecretStore store;
        QVERIFY(!store.write("ConnectInfo", "DBPWD", QStringLiteral("pass€")));
        QVERIFY(!UserSettings::contains("ConnectInfo", "DBPWD"));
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
