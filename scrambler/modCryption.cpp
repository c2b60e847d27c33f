#include "scrambler/modCryption.h"

#include "platform/types/AnsiCodePage.h"

#include <QRegularExpression>
#include <cmath>
#include <utility>

namespace modCryption {

namespace {

// Lengths are held to a signed 16-bit count, as every stored value has been.
constexpr qsizetype MaxLength = 32767;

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

// Codes of the key letters; the key was checked to lie in the code page.
class KeyWalk
{
public:
    explicit KeyWalk(const QString &key) : m_key(key) {}
    int next()
    {
        m_position = m_position % m_key.size() + 1;
        return AnsiCodePage::code(m_key.at(m_position - 1)).value_or(0);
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

bool usableKey(const QString &key, QString *error)
{
    if (!key.isEmpty() && !AnsiCodePage::firstOutside(key))
        return true;
    if (error)
        *error = QStringLiteral("The scrambler key is empty or holds a character outside the code page.");
    return false;
}

}

std::optional<QString> EncryptPWD(QString &text, const QString &key, QString *error)
{
    text.append(QLatin1Char(' '));
    if (!usableKey(key, error))
        return std::nullopt;
    // A character the code page cannot hold is refused, never scrambled as something else.
    if (const std::optional<QString> outside = AnsiCodePage::firstOutside(text)) {
        if (error)
            *error = AnsiCodePage::refusal(*outside);
        return std::nullopt;
    }

    KeyWalk walk(key);
    QString numbers;
    for (const QChar c : std::as_const(text)) {
        // Half-sums are whole or end in one half; written with "." whatever the locale.
        const int sum = *AnsiCodePage::code(c) + walk.next();
        numbers += QLatin1Char(' ') + QString::number(sum / 2);
        if (sum % 2 != 0)
            numbers += QStringLiteral(".5");
        if (numbers.size() > MaxLength) {
            if (error)
                *error = QStringLiteral("The text is too long to be scrambled.");
            return std::nullopt;
        }
    }

    QString result;
    result.reserve(numbers.size() * 2);
    for (qsizetype i = numbers.size() - 1; i >= 0; --i)
        result += QStringLiteral("%1").arg(numbers.at(i).unicode(), 2, 16, QLatin1Char('0')).toUpper();
    return result.trimmed();
}

std::optional<QString> DecryptPWD(const QString &scrambled, const QString &key, QString *error)
{
    if (!usableKey(key, error))
        return std::nullopt;
    if (scrambled.size() > MaxLength) {
        if (error)
            *error = QStringLiteral("The text is too long to be a scrambled text.");
        return std::nullopt;
    }

    // The scramble wrote its number text backwards, so each decoded code goes in front.
    QString numbers;
    for (qsizetype i = 0; i < scrambled.size(); i += 2) {
        int code = 0;
        for (const QChar digit : scrambled.mid(i, 2)) {
            const int value = hexValue(digit);
            if (value < 0) {
                if (error)
                    *error = QStringLiteral("The text is not a scrambled text.");
                return std::nullopt;
            }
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
        if (code < 0 || code > 255) {
            if (error)
                *error = QStringLiteral("The text is not a scrambled text.");
            return std::nullopt;
        }
        result += AnsiCodePage::character(static_cast<int>(code));
        current.clear();
    }
    return result.trimmed();
}

}
