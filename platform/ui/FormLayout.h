#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

class QAbstractSpinBox;
class QComboBox;
class QLineEdit;
class QTableWidget;
class QWidget;

// Window sizes in the screen descriptions are in twips.
constexpr int TwipsPerPixel = 15;
int twipsToPixels(int twips);

// Colours are given as the old platform stored them: 0x00BBGGRR, or 0x800000nn for
// system colour nn, which follows the palette.
QColor vbColour(quint32 value);
// The back colour of the floating grid editors and of the grid cell they mark.
constexpr quint32 FloaterBackColour = 0x7BDCF9;
QColor floaterColour();

struct FormPlacement
{
    QPoint topLeft;
    bool maximise = false;
};

// Where a child window of the given size goes in a client area: centred, at 0 in a
// direction it fills, and maximised when it fills both.
FormPlacement centerPlacement(const QSize &form, const QSize &clientArea);
// Places a form in a client area of the given size (its parent's coordinates).
void Center_Form(QWidget &form, const QSize &clientArea);
// Places an MDI child in its main window's client area; does nothing outside an MDI area.
void Center_Form(QWidget &form);

// The visual-style button type for a designed one: ordinary 2 becomes 3, finder 7 becomes 9.
int visualStyleButtonType(int type);
// Restyles every command button of a window when the visual-style flag is set.
void Set_Buttons(QWidget &window, bool xpStyle);

// The grid's current cell in the coordinates of a widget of the same window.
QRect currentCellRect(const QTableWidget &grid, const QWidget *target);
// Lays a floating editor over the grid's current cell, shows it and focuses it when enabled.
// The edit box takes the cell's text; the drop-down's selection is left to the caller.
void Position_EditBox(QTableWidget &grid, QLineEdit &editBox);
void Position_ComboBox(QTableWidget &grid, QComboBox &comboBox);

// Selects the whole text of a field that gets the focus, so that typing replaces it.
void HighlightText(QLineEdit *field);
void HighlightText(QAbstractSpinBox *field);
void HighlightText(QComboBox *field);
