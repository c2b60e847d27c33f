#pragma once

#include <QFont>
#include <QIcon>
#include <QString>

#include <initializer_list>

class QAbstractScrollArea;
class QFormLayout;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QMdiArea;
class QMdiSubWindow;
class QScrollArea;
class QScrollBar;
class QTableWidget;
class QWidget;

// The one way every window is put together: labelled rows, button rows and groups in Qt
// layouts. A screen description's sizes and positions become minimums and order here,
// never geometry, so any font fits.
namespace FormKit {

// A form layout with labels beside their fields, fields growing across.
QFormLayout *newForm(QWidget *owner = nullptr);

// Adds "caption  field" to a form. The caption takes labelName as its object name and the
// field as its buddy, so the caption's & key reaches the field.
QLabel *addRow(QFormLayout &form, const QString &caption, QWidget *field,
               const QString &labelName = QString());
// A caption with several widgets after it on one line (a box and its finder button).
QLabel *addRow(QFormLayout &form, const QString &caption, std::initializer_list<QWidget *> fields,
               const QString &labelName = QString());
// Widgets side by side, in the given order.
QHBoxLayout *line(std::initializer_list<QWidget *> widgets);

enum class Align { Left, Centre, Right };
// Buttons in the given order, pushed to one side.
QHBoxLayout *buttonRow(std::initializer_list<QWidget *> buttons, Align align = Align::Right);

// A titled frame around a layout.
QGroupBox *group(const QString &title, QLayout *content, const QString &name = QString(),
                 QWidget *parent = nullptr);

// A read-only grid of whole rows in a thin box, with a vertical scroll bar of its own beside
// it instead of the grid's: the owner pages through a result with the bar. Rows are as high as
// the grid's font needs; the grid shows at least so many rows of so many characters.
struct PagedGrid
{
    QFrame *box;
    QTableWidget *grid;
    QScrollBar *bar;
};
PagedGrid pagedGrid(QWidget *owner, const QString &gridName, const QString &barName, int minChars, int minRows);
// The height of a grid row that holds a line of the widget's font.
int rowHeight(const QWidget &widget);

// A minimum width of so many average characters of the widget's own font, so it grows
// with the font instead of clipping.
void setMinimumChars(QWidget *widget, int chars);

// A box of several lines (a text box, a list) as high as so many lines of its own font: a
// window of fixed content then takes the room its text needs, not a box's default size.
void setHeightInLines(QAbstractScrollArea *box, int lines);

// The font so many times larger than the given one (titles and banners), whether the
// desktop gives its font in points or in pixels.
QFont scaledFont(const QFont &font, qreal factor);

// The part of a large window that scrolls when the window is smaller than it (a large font
// on a small screen, a tile), so the buttons laid out beside it stay in sight. It asks for
// the room its content needs and can be made much smaller.
QScrollArea *scrollingPart(QLayout *content, QWidget *owner, const QString &name);
// Set on a form that holds such a part: in the workspace it opens no larger than the workspace.
inline constexpr char ScrollsContentProperty[] = "tenmoraScrollsContent";

// A window whose content does not grow: it opens at its size hint and cannot be made
// smaller than that.
void fixContentSize(QWidget &window);

// Every top-level window and MDI child carries the program's icon.
void setProgramIcon(QWidget &window);

// Closes a form: the MDI frame holding it, or the form's own window.
void closeWindow(QWidget &form);
// Escape closes the form as its Cancel or Close button does.
void closeOnEscape(QWidget &form);

// How an MDI child is sized when it opens.
enum class ChildSize {
    Fixed,     // its content does not grow: at its size hint, centred, no maximise button
    Growing,   // it holds a growing grid or tree: at least its size hint, centred, resizable
    Maximised  // opened maximised
};
// Puts a form into the MDI area as a child window that is deleted when closed, with the
// program's icon, sized and placed as asked, shown and made the active child.
QMdiSubWindow *showMdiChild(QMdiArea &area, QWidget *form, ChildSize size);

}

namespace Icons {

// The desktop theme's icon of that standard name (document-new, edit-find, printer, ...),
// or the bundled drawing of the same name where no theme has it.
QIcon themed(const QString &name);
// The program's own icon.
QIcon program();

}
