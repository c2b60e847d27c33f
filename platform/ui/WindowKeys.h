#pragma once

#include <QKeySequence>
#include <QList>
#include <QStringList>

class QMainWindow;
class QMenuBar;
class QWidget;

// Keys of the workspace's windows: Alt+letter (mnemonics) and Ctrl+Tab.
namespace WindowKeys {

// The menu bar owns its Alt letters: in the main window an Alt key a menu shares with a control
// of a screen opens the menu. Anywhere, an Alt+letter nothing enabled takes types nothing.
void menuBarFirst(QMainWindow &main);

// The Alt letters of the menu bar's menus, hidden ones too.
QList<QKeySequence> menuLetters(const QMenuBar &bar);

// The captions of the form's tabs, buttons, groups and labelled boxes whose Alt letter is one of
// `taken`, shown or not: a screen of the main window has none over the menu bar's letters.
QStringList sharedLetters(QWidget &form, const QList<QKeySequence> &taken);

// Ctrl+Tab and Ctrl+Shift+Tab move to the next and the previous enabled tab of the form's
// tab strip (its outermost one). MDI children get them when they are shown.
void tabKeys(QWidget &form);

// Enter or Return in `field` moves on to the next control as Tab does, so the field's leave
// check runs (a box whose status text asks the user to press Enter).
void enterMovesOn(QWidget *field);

}
