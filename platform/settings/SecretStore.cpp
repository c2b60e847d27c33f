/*
 * Keeps secrets under a section and key, behind one store that the whole process shares. The first
 * call of instance() probes the secret service and settles on the keychain or the settings file;
 * install() replaces that choice. The keychain store turns asynchronous jobs into plain calls by
 * running a local event loop, while the settings store scrambles the text and hands it to
 * UserSettings.
 */
#include "platform/settings/SecretStore.h"

#include "platform/settings/ShiftScrambler.h"
#include "platform/settings/UserSettings.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

std::unique_ptr<SecretStore> &current()
{
    // Empty until instance() or install() fills it; nothing here locks it, so calls from several
    // threads need their own order.
    static std::unique_ptr<SecretStore> store;
    return store;
}

QString entryName(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

const QString KeychainService = QStringLiteral("Vantrel/Tenmora");

// A secret service that never answers (a locked or hung daemon) must not hang the start.
constexpr int KeychainTimeoutMs = 10000;

// Runs a keychain job to its end; false when it did not finish in time.
bool runJob(QKeychain::Job &job)
{
    // The callers keep the job on their stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    // Without a secret service the job has to fail rather than fall back to plain text storage.
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // With the loop as its context, the timer is dropped when the loop goes out of scope.
    QTimer::singleShot(KeychainTimeoutMs, &loop, &QEventLoop::quit);
    job.start();
    // A job may finish inside start(); quit() then comes before exec() and has no effect, and the
    // loop would sit out the whole timeout.
    if (!finished)
        loop.exec();
    return finished;
}

}

SecretStore &SecretStore::instance()
{
    std::unique_ptr<SecretStore> &store = current();
    if (!store) {
        // The probe can block for up to KeychainTimeoutMs, so its answer is kept for later calls.
        if (KeychainSecretStore::available())
            store = std::make_unique<KeychainSecretStore>();
        else
            store = std::make_unique<SettingsSecretStore>();
    }
    return *store;
}

void SecretStore::install(std::unique_ptr<SecretStore> store)
{
    // Destroys the former store, so references from instance() dangle afterwards. Installing null
    // makes the next instance() probe again.
    current() = std::move(store);
}

std::optional<QString> MemorySecretStore::read(const QString &section, const QString &key)
{
    const auto found = m_secrets.constFind(entryName(section, key));
    if (found == m_secrets.constEnd())
        return std::nullopt;
    return *found;
}

bool MemorySecretStore::write(const QString &section, const QString &key, const QString &secret)
{
    m_secrets.insert(entryName(section, key), secret);
    return true;
}

bool MemorySecretStore::remove(const QString &section, const QString &key)
{
    m_secrets.remove(entryName(section, key));
    return true;
}

std::optional<QString> SettingsSecretStore::read(const QString &section, const QString &key)
{
    if (!UserSettings::contains(section, key))
        return std::nullopt;
    // Never trimmed: a scrambled character may be a space or another blank.
    return ShiftScrambler::unscramble(UserSettings::value(section, key));
}

bool SettingsSecretStore::write(const QString &section, const QString &key, const QString &secret)
{
    // A secret that cannot be scrambled is refused before the file is touched, so a value stored
    // earlier stays.
    const std::optional<QString> scrambled = ShiftScrambler::scramble(secret);
    if (!scrambled)
        return false;
    return UserSettings::setValue(section, key, *scrambled);
}

bool SettingsSecretStore::remove(const QString &section, const QString &key)
{
    return UserSettings::remove(section, key);
}

std::optional<QString> KeychainSecretStore::read(const QString &section, const QString &key)
{
    QKeychain::ReadPasswordJob job(KeychainService);
    job.setKey(entryName(section, key));
    // The job's error means something only once the job has finished, hence this order.
    if (!runJob(job) || job.error() != QKeychain::NoError)
        return std::nullopt;
    return job.textData();
}

bool KeychainSecretStore::write(const QString &section, const QString &key, const QString &secret)
{
    QKeychain::WritePasswordJob job(KeychainService);
    job.setKey(entryName(section, key));
    job.setTextData(secret);
    return runJob(job) && job.error() == QKeychain::NoError;
}

bool KeychainSecretStore::remove(const QString &section, const QString &key)
{
    QKeychain::DeletePasswordJob job(KeychainService);
    job.setKey(entryName(section, key));
    if (!runJob(job))
        return false;
    // An entry that was not there counts as removed, as in the other stores.
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

bool KeychainSecretStore::available()
{
    QKeychain::ReadPasswordJob job(KeychainService);
    // The entry need not exist: EntryNotFound also proves that a service answered.
    job.setKey(QStringLiteral("ConnectInfo/Probe"));
    if (!runJob(job))
        return false;
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}
