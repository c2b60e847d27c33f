#include "scrambler/modCryption.h"

#include <QRegularExpression>
#include <cmath>
#include <utility>

namespace modCryption {

namespace {

// Lengths are held to a signed 16-bit count, as every stored value has been.
constexpr qsizetype MaxLength = 32767;

// A character that has no single-byte code counts as "?".
int ansiCode(QChar c)
{
    return c.unicode() <= 255 ? c.unicode() : '?';
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

class KeyWalk
{
public:
    explicit KeyWalk(const QString &key) : m_key(key) {}
    int next()
    {
        m_position = m_position % m_key.size() + 1;
        return ansiCode(m_key.at(m_position - 1));
    }

private:
    const QString &m_key;
    qsizetype m_position = 0;
};

// The longest leading part that reads as a decimal number, with "." as the only separator.
double leadingNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).toDouble() : 0.0;
}

}

std::optional<QString> EncryptPWD(QString &text, const QString &key)
{
    text.append(QLatin1Char(' '));
    if (key.isEmpty())
        return std::nullopt;

    KeyWalk walk(key);
    QString numbers;
    for (const QChar c : std::as_const(text)) {
        // Half-sums are whole or end in one half; written with "." whatever the locale.
        const int sum = ansiCode(c) + walk.next();
        numbers += QLatin1Char(' ') + QString::number(sum / 2);
        if (sum % 2 != 0)
            numbers += QStringLiteral(".5");
        if (numbers.size() > MaxLength)
            return std::nullopt;
    }

    QString result;
    result.reserve(numbers.size() * 2);
    for (qsizetype i = numbers.size() - 1; i >= 0; --i)
        result += QStringLiteral("%1").arg(numbers.at(i).unicode(), 2, 16, QLatin1Char('0')).toUpper();
    return result.trimmed();
}

std::optional<QString> DecryptPWD(const QString &scrambled, const QString &key)
{
    if (scrambled.size() > MaxLength || key.isEmpty())
        return std::nullopt;

    // The scramble wrote its number text backwards, so each decoded code goes in front.
    QString numbers;
    for (qsizetype i = 0; i < scrambled.size(); i += 2) {
        int code = 0;
        for (const QChar digit : scrambled.mid(i, 2)) {
            const int value = hexValue(digit);
            if (value < 0)
                return std::nullopt;
            code = code * 16 + value;
        }
        numbers.prepend(QChar(static_cast<char16_t>(code)));
    }

    KeyWalk walk(key);
    QString result;
    QString current;
    // The leading space opens the first number; the last number, made for the appended
    // space, has no space after it and is never turned back.
    for (qsizetype i = 1; i < numbers.size(); ++i) {
        const QChar c = numbers.at(i);
        if (c != QLatin1Char(' ')) {
            current += c;
            continue;
        }
        const double code = std::round(2.0 * leadingNumber(current) - walk.next());
        if (code < 0 || code > 255)
            return std::nullopt;
        result += QChar(static_cast<char16_t>(code));
        current.clear();
    }
    return result.trimmed();
}

}
