#include "platform/security/PasswordHash.h"

#include <sodium.h>

namespace PasswordHash {

namespace {
bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}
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
    return crypto_pwhash_str_verify(stored.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

QString userPassword(const QString &typed)
{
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
