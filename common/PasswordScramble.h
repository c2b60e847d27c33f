#pragma once

#include <QString>

// The keyless password scramble of the users' passwords and the database login, shared by
// the program and the configuration library. Both trim the caller's variable in place,
// and give empty text after showing the error box when a code leaves 0-255 or a character
// lies outside the code page.
QString EncryptPWD(QString &text);
QString DecryptPWD(QString &text);
