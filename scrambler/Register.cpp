/*
 * Encrypts and decrypts password text with a key looked up again on each call, falling back to a
 * built-in key when the registry gives an empty one.
 */
#include "scrambler/Register.h"

#include "platform/settings/MachineRegistry.h"
#include "scrambler/modCryption.h"

Register::Register(QObject *parent) : QObject(parent) {}

QString Register::key()
{
    const QString key = GetRegString(HKEY_LOCAL_MACHINE, QString::fromLatin1(MachineRegistry::ProgramKey),
                                     QStringLiteral("ScramblerKey"), QString());
    return key.isEmpty() ? QString::fromLatin1(modCryption::DefaultKey) : key;
}

QString Register::Set_EncryptPWD(QString &pValue)
{
    // Clearing first drops an earlier call's error. When no value comes back the result is an
    // empty string; otherwise its outer blanks are trimmed.
    m_error.clear();
    return modCryption::EncryptPWD(pValue, key(), &m_error).value_or(QString()).trimmed();
}

QString Register::Get_DecryptPWD(QString &pValue)
{
    m_error.clear();
    return modCryption::DecryptPWD(pValue, key(), &m_error).value_or(QString()).trimmed();
}
