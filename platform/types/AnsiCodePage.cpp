/*
 * Translates between UTF-16 characters and single-byte codes, and finds the first character that
 * has no code. Codes outside 0x80-0x9F equal their Unicode number; only that range goes through
 * the table, which code() searches and character() indexes.
 */
#include "platform/types/AnsiCodePage.h"

#include <array>

namespace AnsiCodePage {

namespace {

// Codes 0x80-0x9F; the unused ones stand for themselves.
constexpr std::array<char16_t, 32> Upper = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}

std::optional<int> code(QChar c)
{
    const char16_t u = c.unicode();
    // Characters numbered 0x80-0x9F are left to the table, since only some of them stand for
    // themselves.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < int(Upper.size()); ++i) {
        // The euro sign is entry 0, which gives 0x80 + 0 = 128.
        if (Upper[i] == u)
            return 0x80 + i;
    }
    return std::nullopt;
}

QChar character(int code)
{
    if (code >= 0x80 && code <= 0x9F)
        return QChar(Upper[code - 0x80]);
    // The range is not checked here; callers must pass 0-255.
    return QChar(static_cast<char16_t>(code));
}

std::optional<QString> firstOutside(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (code(text.at(i)))
            continue;
        // A character beyond 16 bits takes two units, and half of one could not be shown in the
        // refusal. An unpaired surrogate is returned alone.
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        return text.mid(i, pair ? 2 : 1);
    }
    return std::nullopt;
}

QString refusal(const QString &character)
{
    return QStringLiteral("The character \"%1\" cannot be used here: passwords and logins may only hold the "
                          "letters, digits and signs of the Western European character set.")
        .arg(character);
}

}
