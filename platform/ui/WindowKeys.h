#pragma once

#include <QKeySequence>

class QMdiArea;
class QWidget;

// Keys of the workspace's windows: Alt+letter (mnemonics) and Ctrl+Tab.
namespace WindowKeys {

// The screen in front gets its own Alt+letter keys when the main window's menu bar (or another
// window) has the same letter: Alt+W reaches the applicant screen's "Wait List" tab, not the
// Window menu. Letters the screen does not use still open the menus.
void preferActiveScreen(QMdiArea &area);

// The control of the form a mnemonic reaches, among the visible and enabled ones: a tab of a
// tab strip, a button, a group box, or a label's buddy; nothing when none has it. The tab's
// index is given for a tab strip.
QWidget *target(QWidget &form, const QKeySequence &key, int *tabIndex = nullptr);

// Does what the mnemonic does to the control target() found.
void activate(QWidget *control, int tabIndex);

// Ctrl+Tab and Ctrl+Shift+Tab move to the next and the previous enabled tab of the form's
// tab strip (its outermost one). MDI children get them when they are shown.
void tabKeys(QWidget &form);

// Enter or Return in `field` moves on to the next control as Tab does, so the field's leave
// check runs (a box whose status text asks the user to press Enter).
void enterMovesOn(QWidget *field);

}
