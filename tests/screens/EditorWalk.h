#pragma once

#include "platform/ui/EditBox.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class QAbstractButton;
class FlexGrid;
class QLineEdit;

// Finding a window's editors of each kind and typing a valid value into one as a user does,
// for the walk over every window of the screen table.
namespace walk {

enum class Kind { Text, Date, Number, Combo, Check, Cell, DateCell, AmountCell, DropCell, CheckCell };
const std::vector<Kind> &kinds();
const char *kindName(Kind kind);
// A kind typed into a grid's cell.
bool isCell(Kind kind);

// Where the walker typed: an editor, or a cell of a grid, found again by name in the window
// opened again, with what it must show there.
struct Typed
{
    QPointer<QWidget> editor;
    Kind kind = Kind::Text;
    QString name;       // the editor's, or the grid's
    int row = -1;
    int column = -1;
    EditBox::EditType type = EditBox::EditType::Text;
    QString text;       // what was typed
    QString expected;   // as readBack() gives it once stored
    QString choice;     // a drop-down's choice as a record stores it

    bool isValid() const { return !editor.isNull(); }
    QString where() const;
    QString readBack(QWidget &form) const;
};

// Types a value of the kind into the form's first editor of that kind on its `nth` page (a box),
// or into its `nth` grid with a cell of that kind, the cursor left in it; the page comes forward
// as the user brings it. A grid whose cells open only once the user is in it (a blank row that
// entering stores) is entered by a click on its first cell. `turn` makes each value another. An
// invalid Typed when there is none.
Typed typeIn(QWidget &form, Kind kind, int turn, int nth = 0);
// An editor the user reaches: shown, or on a page behind another whose tab can be clicked.
bool reachable(const QWidget *editor);
// A grid the walk types in: reachable, enabled and named.
bool usableGrid(const FlexGrid *grid);
// Brings the editor's pages forward as the user does, by clicking their tabs; false when one
// did not come forward.
bool showPage(QWidget *editor);
void typeInto(QLineEdit *box, const QString &text);
// Types into the grid's cell as a user does: the cell made current, its editor closed, and the
// first key opening it. False when the editor did not open on the cell with all the keys in it.
bool typeIntoCell(FlexGrid *grid, int row, int column, const QString &text);

// An empty list: the user adds a row to type in, by the window's Add (or New); false when it has
// none, or when a row names a record through a finder (a charge type), which an empty company lacks.
bool addRow(QWidget &form);
// A record screen of a list (tenants, properties, applicants) shows its first record, as a
// click on it in the list does; with none listed the screen's Show Inactive is ticked first, as
// the user does to find a record made inactive. False when the form has no list of records.
bool pickFirstRecord(QWidget &form);
// A list that leaves inactive records out shows them too, its Show Inactive ticked as the user
// does; false when it has none to tick or it is ticked already.
bool showInactive(QWidget &form);
// The tenant the walk's company has, by its number.
QString seededTenant();
// A window of one tenant's documents (a charge, a payment, a move) opened on none is given the
// seeded tenant, typed in its tenant box and left as the user does; false when it has no such box.
bool nameTheTenant(QWidget &form);

// The button that stores what the window holds (Save, or an OK or Update that saves), enabled or
// not yet; null when it has none.
QAbstractButton *saveButton(QWidget &form, const QString &screen);
// The window asks before it closes with an edit (it has a Save of its own).
bool asksToSave(QWidget &form);
// What a window with a Save of its own does with an edit when it is closed.
enum class OnClose { Asks, WritesUnasked, DropsUnasked };
OnClose onClose(const QString &screen);
QLineEdit *firstDateBox(QWidget &form);

}
