#pragma once

#include <QApplication>
#include <QFont>

// The application font scaled for one test: the desktop's default, or that times a factor.
// New windows take it; the default comes back when the scope ends.
class ScreenFont
{
public:
    explicit ScreenFont(double factor)
    {
        QFont font = base();
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * factor);
        else
            font.setPixelSize(qRound(font.pixelSize() * factor));
        QApplication::setFont(font);
    }
    ~ScreenFont() { QApplication::setFont(base()); }
    ScreenFont(const ScreenFont &) = delete;
    ScreenFont &operator=(const ScreenFont &) = delete;

private:
    static QFont base()
    {
        static const QFont font = QApplication::font();
        return font;
    }
};
