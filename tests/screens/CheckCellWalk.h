#pragma once

#include <QString>

class FlexGrid;
class QWidget;

// Cells without an editor that Space ticks and unticks (a payment's Apply, an option's Active),
// for the walk over every window of the screen table.
namespace walk {

struct Typed;

// What the cell shows of its tick: its check state, else its picture, else its text.
QString tickShown(const FlexGrid &grid, int row, int column);
// Presses Space at the first cell of the `nth` grid with such cells whose tick it changes, as a
// user does; the cell stays current. An invalid Typed when there is none.
Typed tickIn(QWidget &form, int nth);
// Ticks the row's cell by Space, as a user does; false when it did not change.
bool tickCell(FlexGrid *grid, int row, int column);

}
