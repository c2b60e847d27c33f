#pragma once

#include <QString>
#include <optional>

// The keyed scramble behind Register. Characters are taken by their code in the system's
// code page, both ways. Nothing comes back on failure, and *error says why.
namespace modCryption {

inline constexpr char DefaultKey[] = "qelvad";

// Appends one space to text itself, then scrambles it.
std::optional<QString> EncryptPWD(QString &text, const QString &key, QString *error = nullptr);
std::optional<QString> DecryptPWD(const QString &scrambled, const QString &key, QString *error = nullptr);

}
