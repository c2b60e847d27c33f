#pragma once

#include <QKeySequence>
#include <QList>
#include <QStringList>

class QWidget;

// A window walked by keys alone, as a user without a mouse goes through it.
namespace keywalk {

// From the window's first control, Tab round each page, Ctrl+PgDown to the next page and
// Ctrl+PgUp back, and each tab's Alt letter: every page, grid and enabled push button of the
// window must be reached. In each grid reached, a key typed on each cell with no editor must
// change nothing and move nowhere. One fault a line, naming what was not reached.
QStringList walk(QWidget &form);

// The window's letters against each other: no tab or push button has a letter of the menus
// (`menus`) or of another control shown with it; every page has a letter; a dialog's default
// button has a letter and answers Enter. One fault a line.
QStringList letters(QWidget &form, const QList<QKeySequence> &menus);

}
