#pragma once

#include <QString>

class CommandButton;
class FlexGrid;
class QCheckBox;
class QDialog;
class QGridLayout;
class QWidget;
namespace data { class Connection; }

// What the configuration table dialogs share: their caption, window look and error boxes.
namespace tables {

// "Tenmora - " followed by the dialog's own name.
QString caption(const QString &name);
// What a dialog holds: fixed content opens at its size hint and keeps it; a grid grows with
// the window, which cannot be made smaller than its size hint.
enum class Content { Fixed, Grid };
// No minimise or maximise box, the program's icon, buttons styled; the dialog centres itself
// when shown.
void prepareDialog(QDialog &dialog, const QString &name, bool xpStyle, Content content = Content::Grid);
// The library's general box with a location inside the library.
void reportError(const QString &description, const QString &location);
// The connection's error collection, or the general box when it holds none.
void reportDatabaseError(data::Connection &connection, const QString &location);

// After an update keyed by ID and row version changed no row: says why, and while the row
// still exists takes its present version into *rowVersion, so that the user's edits, kept on
// screen, are stored over the other workstation's change when saved again. Always false.
bool rowVersionConflict(data::Connection &connection, const QString &table, qint32 id, qint32 *rowVersion,
                        const QString &what, const QString &location);

// The row under a list dialog's grid: "Show Inactive", Add, Save and Close.
struct ListButtons
{
    QCheckBox *showInactive = nullptr;
    CommandButton *add = nullptr;
    CommandButton *save = nullptr;
    CommandButton *close = nullptr;
};
ListButtons addListButtons(QGridLayout &layout, int row, QWidget *dialog);
// Save is offered as soon as a cell is typed in, before its editor hands the value to the cell.
void offerSaveOnTyping(FlexGrid &grid, CommandButton &save);

}
