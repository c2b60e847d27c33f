#pragma once

#include <QChar>
#include <QString>
#include <optional>

// The system's single-byte (ANSI) code page, Windows-1252: codes 0-255, where 0x80-0x9F
// hold the euro sign, curly quotes, dashes and the like. Its five unused codes stand
// for the control characters of the same number, as the platform reads them.
namespace AnsiCodePage {

// The code of c; nothing when the code page has no such character.
std::optional<int> code(QChar c);
// The character of a code 0-255.
QChar character(int code);

// The first character of text (a whole character, even outside the 16-bit plane) that
// the code page cannot hold; nothing when every one fits.
std::optional<QString> firstOutside(const QString &text);
// What a user is told when such a character is refused in a password or login.
QString refusal(const QString &character);

}
