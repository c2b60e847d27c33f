#pragma once

#include <QString>

class QWidget;

// Adds a labelled control as the next row of a page's grid; an empty label lets the control
// span the label's column too.
void addRow(QWidget *frame, const QString &label, QWidget *control);

// Enables or disables an entry box or list and gives it the matching window or greyed back colour.
void setEditableLook(QWidget *control, bool enabled);
