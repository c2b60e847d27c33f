#include "platform/settings/ShiftScrambler.h"

namespace ShiftScrambler {

namespace {

std::optional<QString> shift(const QString &text, int direction)
{
    const qsizetype length = text.size();
    QString result;
    result.reserve(length);
    for (qsizetype p = 0; p < length; ++p) {
        const qint64 code = text.at(p).unicode();
        const qint64 moved = code + direction * (length - p);
        if (code > 255 || moved < 0 || moved > 255)
            return std::nullopt;
        result.append(QChar(static_cast<char16_t>(moved)));
    }
    return result;
}

}

std::optional<QString> scramble(const QString &text)
{
    return shift(text, +1);
}

std::optional<QString> unscramble(const QString &text)
{
    return shift(text, -1);
}

}
