#pragma once

#include <QKeySequence>
#include <QList>
#include <QStringList>

class QDialog;
class QMainWindow;
class QMenuBar;
class QPushButton;
class QWidget;

// Keys of the program's windows: Alt+letter (mnemonics), the keys that step through pages,
// and Enter in a dialog. Every window of the program gets them as it is first shown.
namespace WindowKeys {

// The menu bar owns its Alt letters: in the main window an Alt key a menu shares with a control
// of a screen opens the menu. Anywhere, an Alt+letter nothing enabled takes types nothing.
void menuBarFirst(QMainWindow &main);

// The Alt letters of the menu bar's menus, hidden ones too.
QList<QKeySequence> menuLetters(const QMenuBar &bar);

// The captions of the form's tabs, buttons, groups and labelled boxes whose Alt letter is one of
// `taken`, shown or not: a screen of the main window has none over the menu bar's letters.
QStringList sharedLetters(QWidget &form, const QList<QKeySequence> &taken);

// Ctrl+PgDown and Ctrl+PgUp move to the next and the previous enabled tab of the form's tab strip
// (its outermost one); in a window of the workspace Ctrl+Tab and Ctrl+Shift+Tab do as well, before
// the workspace takes them to go to the next window.
void pageKeys(QWidget &form, bool ctrlTab);

// Every tab of the form has a letter of its caption that no menu (`taken`) and no other control of
// the window uses: a tab with none, or with one that is taken, gets the first free letter of its
// caption (the caption stays, only the & moves); a tab whose every letter is taken has none, and
// Ctrl+PgDown reaches it. A command button or a dialog's default button with no letter gets one.
void giveLetters(QWidget &form, const QList<QKeySequence> &taken);

// The button Enter presses in a dialog: the one marked default, else its OK; null when none.
QPushButton *defaultButton(QDialog &dialog);

// All of the above for a form, and Tab leaving its list grids: MDI children get them with the main window's menu letters as they
// are shown; a top-level window gets them with its own menu bar's as it is first shown.
void windowKeys(QWidget &form, const QList<QKeySequence> &taken, bool ctrlTab);

// Enter or Return in `field` moves on to the next control as Tab does, so the field's leave
// check runs (a box whose status text asks the user to press Enter).
void enterMovesOn(QWidget *field);

}
