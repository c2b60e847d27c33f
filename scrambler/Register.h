#pragma once

#include <QObject>
#include <QString>

// The password scrambler library's one public class: a keyed, deterministic scramble of a
// password into upper-case hexadecimal digits, and back. Callers make one object per call;
// it keeps only why its call failed. The key is the machine setting "ScramblerKey" of the
// program's key.
class Register : public QObject
{
    Q_OBJECT
public:
    explicit Register(QObject *parent = nullptr);

    // The scrambled form of pValue, trimmed; pValue gets one trailing space. Empty text
    // when it cannot be scrambled, such as a character outside the code page.
    QString Set_EncryptPWD(QString &pValue);

    // The clear text, trimmed; pValue is left as it was. Empty text when pValue is not a
    // scrambled text.
    QString Get_DecryptPWD(QString &pValue);

    // Why the last call failed, for the user; empty after a call that worked.
    QString errorText() const { return m_error; }

    // The key in force: the machine setting, or the built-in default when it is unset.
    static QString key();

private:
    QString m_error;
};
