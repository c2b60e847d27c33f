#pragma once

#include <QStringList>

class QWidget;

// The keys a grid answers with nothing, for the walk over every window of the screen table:
// every grid the user reaches, the edit grids and the lists shown for reading alike.
namespace walk {

// A key typed on each cell without an editor: no cell changes, the current cell stays and no
// editor opens. The faults seen, one a line; `cells` counts the cells the key was typed on.
QStringList typeOnFixedCells(QWidget &form, int *cells);
// Down on the last row and Up on the first of each drop-down cell, its editor open: the choice
// and the cell stay as they were. The faults seen, one a line; `cells` counts the cells tried.
QStringList arrowsAtTheEnds(QWidget &form, int *cells);

}
