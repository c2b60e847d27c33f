/*
 * Builds the single entry widgets of a record screen: each function creates one under the given
 * parent, which then owns it, and sets its object name. Most minimum widths come from
 * FormKit::setMinimumChars, so they follow the widget's font rather than a pixel count. Placing
 * the widget and connecting its signals is left to the caller.
 */
#pragma once

#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FormKit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

// The entry fields record screens make the same way: named, limited to their column and
// wide enough for their text.
namespace FormFields {

inline QLineEdit *textBox(const QString &name, int maxLength, QWidget *parent, int chars = 0)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    // With chars at 0 the box keeps the minimum width of its style; maxLength limits the typing
    // but does not widen the box.
    if (chars > 0)
        FormKit::setMinimumChars(box, chars);
    return box;
}

inline QLineEdit *maskedBox(const QString &name, const QString &mask, int chars, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setInputMask(mask);
    FormKit::setMinimumChars(box, chars);
    return box;
}

inline QComboBox *list(const QString &name, QWidget *parent, int chars = 16)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    FormKit::setMinimumChars(combo, chars);
    return combo;
}

inline EditBox *dateBox(const QString &name, QWidget *parent)
{
    auto *box = new EditBox(name, parent);
    FormKit::setMinimumChars(box, 12);
    return box;
}

inline CommandButton *smallButton(const QString &name, const QString &icon, const QString &tip, QWidget *parent)
{
    // The caption is empty, so the tooltip is the only text that tells the user what the button
    // does.
    auto *button = new CommandButton(name, QString(), parent);
    button->setIcon(Icons::themed(icon));
    button->setToolTip(tip);
    return button;
}

// A bordered label showing a value; hidden until the screen shows it.
inline QLabel *shownValue(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 12);
    // Hidden explicitly, so showing the parent does not reveal it; the screen must show the label
    // itself.
    label->hide();
    return label;
}

inline QCheckBox *checkBox(const QString &name, const QString &caption, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

}
