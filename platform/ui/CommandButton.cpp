#include "platform/ui/CommandButton.h"

#include <QEvent>
#include <QShortcutEvent>

CommandButton::CommandButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    applyLook();
}

CommandButton::CommandButton(const QString &objectName, const QString &text, QWidget *parent)
    : CommandButton(text, parent)
{
    setObjectName(objectName);
}

void CommandButton::setButtonType(int type)
{
    if (type == m_type)
        return;
    m_type = type;
    applyLook();
}

void CommandButton::setMouseOver(const QColor &colour)
{
    m_mouseOver = colour;
    applyLook();
}

bool CommandButton::event(QEvent *event)
{
    // The button's Alt key clicks it at once, not after a moment's press: what the user types
    // next comes after it, as typed, and never goes ahead of it.
    if (event->type() == QEvent::Shortcut) {
        const auto *shortcut = static_cast<QShortcutEvent *>(event);
        if (!shortcut->isAmbiguous() && isEnabled() && QKeySequence::mnemonic(text()) == shortcut->key()) {
            click();
            return true;
        }
    }
    // Screens set the tooltip; the status bar shows the same text on hover.
    if (event->type() == QEvent::ToolTipChange)
        setStatusTip(toolTip());
    return QPushButton::event(event);
}

void CommandButton::applyLook()
{
    const bool finder = m_type == Finder || m_type == FinderXP;
    setAutoDefault(false);

    if (!isVisualStyle(m_type)) {
        setFlat(false);
        setStyleSheet(QString());
        return;
    }
    // The visual-style look: flat until the pointer is over it.
    setFlat(true);
    QString sheet = QStringLiteral("CommandButton { border: 1px solid palette(mid); border-radius: 3px;"
                                   " padding: %1; background: palette(button); }"
                                   "CommandButton:hover { border-color: palette(highlight); }"
                                   "CommandButton:pressed { background: palette(midlight); }")
                        .arg(finder ? QStringLiteral("0px") : QStringLiteral("2px 8px"));
    if (m_mouseOver.isValid())
        sheet += QStringLiteral("CommandButton:hover { color: %1; }").arg(m_mouseOver.name());
    setStyleSheet(sheet);
}
