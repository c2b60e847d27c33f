#pragma once

#include <QString>

// The keyed scramble of the password scrambler library, one Register object per call.
// Empty text, after the error box, when the library fails.
QString Encrypt(QString &text);
