#pragma once

#include <QPushButton>

// The command button every screen uses.
class CommandButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CommandButton(const QString &text = QString(), QWidget *parent = nullptr);
};
