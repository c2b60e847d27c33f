/*
 * Adds rows to a page's grid and switches controls between their editable and greyed look.
 */
#include "configure/DialogLayout.h"

#include "platform/ui/FormLayout.h"

#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QWidget>

void addRow(QWidget *frame, const QString &label, QWidget *control)
{
    // The frame must already have a QGridLayout; with another layout or none the cast gives null,
    // which the next line would dereference.
    auto *grid = qobject_cast<QGridLayout *>(frame->layout());
    const int row = grid->rowCount();
    if (label.isEmpty()) {
        grid->addWidget(control, row, 1, 1, 3);
        return;
    }
    grid->addWidget(new QLabel(label, frame), row, 0);
    grid->addWidget(control, row, 1, 1, 2);
}

void setEditableLook(QWidget *control, bool enabled)
{
    control->setEnabled(enabled);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, vbColour(enabled ? 0x80000005u : 0x8000000Fu));
    control->setPalette(palette);
}
