#pragma once

#include <QString>

#include <future>

// Passwords that are only ever checked are kept as salted Argon2id hashes.
namespace PasswordHash {

// The encoded hash (algorithm, parameters, salt and digest in one string); empty on failure.
QString hash(const QString &password);

// True when the password matches an encoded hash made by hash().
bool verify(const QString &encodedHash, const QString &password);

// The password checks made so far by this process, and by the calling thread alone. Each is
// a full-cost Argon2id computation, so a sign-on is judged by how many it makes in a row.
int checksMade();
int checksMadeOnThisThread();

// verifyUser() on a thread of its own, so that another check can run meanwhile.
std::future<bool> verifyUserAside(const QString &encodedHash, const QString &typed);

// True when the text looks like an encoded hash rather than some other stored value.
bool isHash(const QString &stored);

// A user's password carries no case, as in the accounting package: what is typed is trimmed
// and put into capitals once, and only that form is hashed, checked or handed on.
QString userPassword(const QString &typed);
// The hash of a user's password in that form; empty on failure.
QString hashUser(const QString &typed);
// True when the typed password, in that form, matches the stored hash: one comparison.
bool verifyUser(const QString &encodedHash, const QString &typed);

}
