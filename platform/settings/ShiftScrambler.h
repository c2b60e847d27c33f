#pragma once

#include <QString>
#include <optional>

// The keyless character shift that keeps a password out of plain sight where it must be
// read back: the k-th character from the end moves by k. Clear characters are taken by
// their code in the system's code page (the euro sign is 128), both ways; the scrambled
// text holds the shifted codes 0-255 as the characters of the same number. Nothing comes
// back when a character lies outside the code page or a code leaves 0-255; *error then
// says why when it is a character the code page cannot hold. Callers trim first; these do not.
namespace ShiftScrambler {

std::optional<QString> scramble(const QString &text, QString *error = nullptr);
std::optional<QString> unscramble(const QString &text);

}
