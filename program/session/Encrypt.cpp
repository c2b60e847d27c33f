#include "program/session/Encrypt.h"

#include "common/Messengers.h"
#include "platform/data/Errors.h"
#include "scrambler/Register.h"

QString Encrypt(QString &text)
{
    Register scrambler;
    const QString result = scrambler.Set_EncryptPWD(text);
    // A scrambled text is never empty, so empty text means the library failed.
    if (result.isEmpty()) {
        ErrorMessenger(data::GenericFailure, scrambler.errorText(), QStringLiteral("modGeneral.Encrypt"));
    }
    return result;
}
