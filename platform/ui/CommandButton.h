#pragma once

#include <QColor>
#include <QPushButton>

// The command button every screen uses. Give it the system's control name
// ("qvbOK", "qvbSave") as objectName. Its tooltip doubles as its status tip, so
// pointing at it inside a QMainWindow shows the tip in the status bar.
class CommandButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int buttonType READ buttonType WRITE setButtonType)
    Q_PROPERTY(QColor mouseOver READ mouseOver WRITE setMouseOver)
public:
    // The looks the screens use: ordinary command buttons and the small square
    // finder buttons, each in a classic and a visual-style ("XP") variant.
    enum Type { Command = 2, CommandXP = 3, Finder = 7, FinderXP = 9 };

    explicit CommandButton(const QString &text = QString(), QWidget *parent = nullptr);
    CommandButton(const QString &objectName, const QString &text, QWidget *parent = nullptr);

    int buttonType() const { return m_type; }
    void setButtonType(int type);

    // Text colour while the pointer is over a visual-style button; invalid means unchanged.
    QColor mouseOver() const { return m_mouseOver; }
    void setMouseOver(const QColor &colour);

    static bool isVisualStyle(int type) { return type == CommandXP || type == FinderXP; }

protected:
    bool event(QEvent *event) override;

private:
    void applyLook();

    int m_type = Command;
    QColor m_mouseOver;
};
