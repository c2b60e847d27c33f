#pragma once

#include <QSize>
#include <QStringList>

class QWidget;
class ScriptedDialogs;

// The harness's checks. Each returns one line per fault, naming the widget by object name and
// class with the measurements; an empty list means the window is sound.
namespace ScreenChecks {

// "objectName (Class)", or the class alone.
QString describe(const QWidget *widget);

// Visible text that needs more room than the widget has, and controls cut off by their container.
QStringList clippedText(QWidget &form);

// Two visible controls of the form covering each other.
QStringList overlappingControls(QWidget &form);

// Editable text boxes that take more characters than they can store: a box limited to a
// column must have that column's declared length, and every other text box some limit.
QStringList unlimitedTextBoxes(QWidget &form);

// Two controls of the form reached by the same Alt+letter at once: the tab strip's tabs and,
// page by page, the buttons, group boxes and labelled fields that show.
QStringList clashingMnemonics(QWidget &form);

enum class Sizing { FixedContent, GrowsWithContent, Maximised };
// The window against its size hint and the desktop.
QStringList windowSize(QWidget &window, Sizing sizing);

// The desktop a window must fit: the screen, or a small office screen when drawn offscreen.
QSize desktopSize(const QWidget &window);

// A child window opened while another was maximised: maximised too, filling the workspace, and
// its form drawn whole in the frame (not a small panel under a maximised title).
QStringList wholeWhenMaximised(QWidget &window, QWidget &form);

enum class Way { Escape, Cancel, CloseBox };
QString wayName(Way way);
// The Cancel button of a form (object name qvbCancel or caption Cancel), if it shows one.
QWidget *cancelButton(QWidget &form);
// Leaves the window as a user would, with the boxes answered by script. Faults when it stays
// open (or leaves an empty frame behind), when a box or another window comes up on the way out
// (one Yes/No question allowed where the window asks before closing).
QStringList leave(QWidget &window, QWidget &form, Way way, ScriptedDialogs &dialogs, bool asksBeforeClosing);

}
