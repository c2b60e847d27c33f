/*
 * Wraps the shared shift scrambler for passwords: each routine trims the caller's text, converts
 * it, and turns a failed conversion into an error box and an empty result.
 */
#include "common/PasswordScramble.h"

#include "common/Messengers.h"
#include "platform/settings/ShiftScrambler.h"

namespace {

// The number and text the platform gives for a character code it cannot convert.
constexpr qint32 InvalidCallNumber = 5;
const char InvalidCallText[] = "Invalid procedure call or argument";

}

QString EncryptPWD(QString &text)
{
    text = text.trimmed();
    QString why;
    // On failure the scrambler may explain itself in why, which is then shown; without a reason
    // the general text stands in.
    const std::optional<QString> scrambled = ShiftScrambler::scramble(text, &why);
    if (!scrambled) {
        ErrorMessenger(InvalidCallNumber, why.isEmpty() ? QString::fromLatin1(InvalidCallText) : why,
                         QStringLiteral("modGeneral.EncryptPWD"));
        return QString();
    }
    return *scrambled;
}

QString DecryptPWD(QString &text)
{
    text = text.trimmed();
    const std::optional<QString> clear = ShiftScrambler::unscramble(text);
    if (!clear) {
        ErrorMessenger(InvalidCallNumber, QString::fromLatin1(InvalidCallText),
                         QStringLiteral("modGeneral.DecryptPWD"));
        return QString();
    }
    return *clear;
}
