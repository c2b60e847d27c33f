#pragma once

#include <QString>

// Passwords that are only ever checked are kept as salted Argon2id hashes.
namespace PasswordHash {

// The encoded hash (algorithm, parameters, salt and digest in one string); empty on failure.
QString hash(const QString &password);

// True when the password matches an encoded hash made by hash().
bool verify(const QString &encodedHash, const QString &password);

// True when the text looks like an encoded hash rather than some other stored value.
bool isHash(const QString &stored);

}
