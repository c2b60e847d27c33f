/*
 * Turns passwords into libsodium hash strings and checks typed ones against them. hashUser and
 * verifyUser bring the typed text into one form through userPassword before hash and verify, so
 * both must keep using it. Each string carries its own salt and limits, so verify needs nothing
 * else stored.
 */
#include "platform/security/PasswordHash.h"

#include <sodium.h>

#include <atomic>

namespace PasswordHash {

namespace {
bool sodiumReady()
{
    // sodium_init returns 1 when the library was already set up, so only a negative result is a
    // failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::atomic<int> g_checks{0};
thread_local int t_checks = 0;
}

int checksMade()
{
    return g_checks.load();
}

int checksMadeOnThisThread()
{
    return t_checks;
}

std::future<bool> verifyUserAside(const QString &encodedHash, const QString &typed)
{
    // sodium_init() is not safe to race with itself: it is done here, before the thread.
    sodiumReady();
    // The strings are captured by copy for the new thread; destroying the future waits for the
    // check to end.
    return std::async(std::launch::async, [encodedHash, typed] { return verifyUser(encodedHash, typed); });
}

QString hash(const QString &password)
{
    if (!sodiumReady())
        return {};
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Interactive limits keep a sign-on under a second on an office machine.
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool verify(const QString &encodedHash, const QString &password)
{
    if (!sodiumReady() || !isHash(encodedHash))
        return false;
    const QByteArray stored = encodedHash.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    ++g_checks;
    ++t_checks;
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

QString userPassword(const QString &typed)
{
    // A typed " abc1 " becomes "ABC1", when hashing and when checking alike.
    return typed.trimmed().toUpper();
}

QString hashUser(const QString &typed)
{
    const QString password = userPassword(typed);
    return password.isEmpty() ? QString() : hash(password);
}

bool verifyUser(const QString &encodedHash, const QString &typed)
{
    return verify(encodedHash.trimmed(), userPassword(typed));
}

}
