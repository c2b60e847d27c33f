#pragma once

#include <QString>
#include <optional>

// The keyless character shift that keeps a password out of plain sight where it must be
// read back: the k-th character from the end moves by k. Works on single-byte codes 0-255;
// nothing comes back when a character lies outside them before or after the shift.
// Callers trim first; these do not.
namespace ShiftScrambler {

std::optional<QString> scramble(const QString &text);
std::optional<QString> unscramble(const QString &text);

}
