#pragma once

#include <QString>
#include <optional>

// The keyed scramble behind Register. Nothing comes back on failure.
namespace modCryption {

inline constexpr char DefaultKey[] = "qelvad";

// Appends one space to text itself, then scrambles it.
std::optional<QString> EncryptPWD(QString &text, const QString &key);
std::optional<QString> DecryptPWD(const QString &scrambled, const QString &key);

}
