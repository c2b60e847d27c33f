#include "platform/ui/CommandButton.h"

CommandButton::CommandButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {}
