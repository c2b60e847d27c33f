/*
 * Shifts each character by its distance from the end of the text, up in scramble() and down in
 * unscramble(), using AnsiCodePage to turn clear characters into codes and back. The length sets
 * every shift, so a text that lost or gained a character no longer reads back.
 */
#include "platform/settings/ShiftScrambler.h"

#include "platform/types/AnsiCodePage.h"

namespace ShiftScrambler {

std::optional<QString> scramble(const QString &text, QString *error)
{
    if (const std::optional<QString> outside = AnsiCodePage::firstOutside(text)) {
        if (error)
            *error = AnsiCodePage::refusal(*outside);
        return std::nullopt;
    }
    const qsizetype length = text.size();
    QString result;
    result.reserve(length);
    for (qsizetype p = 0; p < length; ++p) {
        // "ab" becomes "cc": 97 + 2 and 98 + 1 are both 99. The code exists because firstOutside()
        // found nothing above.
        const qint64 moved = *AnsiCodePage::code(text.at(p)) + (length - p);
        if (moved > 255)
            return std::nullopt;
        result.append(QChar(static_cast<char16_t>(moved)));
    }
    return result;
}

std::optional<QString> unscramble(const QString &text)
{
    const qsizetype length = text.size();
    QString result;
    result.reserve(length);
    for (qsizetype p = 0; p < length; ++p) {
        const qint64 code = text.at(p).unicode();
        // The reverse: "cc" gives 99 - 2 = 97 and 99 - 1 = 98, so "ab".
        const qint64 moved = code - (length - p);
        if (code > 255 || moved < 0)
            return std::nullopt;
        result.append(AnsiCodePage::character(static_cast<int>(moved)));
    }
    return result;
}

}
