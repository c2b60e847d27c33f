#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

// Where a secret that must be read back lives (the database login of "ConnectInfo").
// Secrets are never logged, and no store puts one in clear text into a file.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // Nothing when there is no such secret or it cannot be read.
    virtual std::optional<QString> read(const QString &section, const QString &key) = 0;
    virtual bool write(const QString &section, const QString &key, const QString &secret) = 0;
    virtual bool remove(const QString &section, const QString &key) = 0;

    // The store of this run, chosen at first use: the desktop secret service when one
    // answers, the owner-only settings file otherwise.
    static SecretStore &instance();

    // Replaces the store of this run (tests install a MemorySecretStore).
    static void install(std::unique_ptr<SecretStore> store);
};

class MemorySecretStore : public SecretStore
{
public:
    std::optional<QString> read(const QString &section, const QString &key) override;
    bool write(const QString &section, const QString &key, const QString &secret) override;
    bool remove(const QString &section, const QString &key) override;

private:
    QHash<QString, QString> m_secrets;
};

// The per-user settings file, with the value scrambled by the keyless shift where a
// clear one would be; the file is owner-only. Used where no secret service answers.
// A secret is kept exactly as given: neither it nor its scrambled form is ever trimmed.
class SettingsSecretStore : public SecretStore
{
public:
    std::optional<QString> read(const QString &section, const QString &key) override;
    bool write(const QString &section, const QString &key, const QString &secret) override;
    bool remove(const QString &section, const QString &key) override;
};

// The desktop secret service through QtKeychain, under the service "Vantrel/Tenmora".
class KeychainSecretStore : public SecretStore
{
public:
    std::optional<QString> read(const QString &section, const QString &key) override;
    bool write(const QString &section, const QString &key, const QString &secret) override;
    bool remove(const QString &section, const QString &key) override;

    // True when a secret service answers a read (a missing entry counts as an answer).
    static bool available();
};
