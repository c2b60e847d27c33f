#pragma once

#include "platform/ui/EditBox.h"

#include <QString>
#include <QVector>
#include <Qt>

// The rules of the floating-editor grid, kept apart from the widget so they can be
// tested without a window. Rows and columns count from 0; the header is not a row.
namespace grid {

// The editor laid over a cell when it is entered.
enum class EditorKind {
    None,     // the cell is only marked
    EditBox,  // text, number, amount, code or date entry
    DropDown, // a list that cannot be typed into; items carry IDs
    Masked,   // fixed-pattern entry such as a phone number
};

inline const QString PhoneMask = QStringLiteral("(###) ###-#### x####");
inline const QString SinMask = QStringLiteral("###-###-###");

struct DropDownItem
{
    QString text;
    qint32 id = 0;
};

struct Column
{
    QString title;
    int widthTwips = 1215;
    EditorKind editor = EditorKind::EditBox;
    EditBox::EditType editType = EditBox::EditType::Text;
    int decimals = -1;
    int maxLength = 0; // 0: no limit of its own
    bool readOnly = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QVector<DropDownItem> items;
    QString inputMask;        // '#' digit, '?' letter, 'A'/'a' letter or digit, '&'/'C' any character
    bool finder = false;      // a finder button in the cell's right end; F5 asks for it too
    QString finderTip;        // "GL Account Finder"
    int descriptionColumn = -1; // where a finder's description lands

    static Column text(const QString &title, int widthTwips, int maxLength = 0,
                       EditBox::EditType type = EditBox::EditType::Text);
    static Column dropDown(const QString &title, int widthTwips, const QVector<DropDownItem> &items);
    static Column masked(const QString &title, int widthTwips, const QString &mask);
    static Column fixed(const QString &title, int widthTwips); // read-only, no editor

    // The editor actually used: none for read-only columns.
    EditorKind effectiveEditor() const { return readOnly ? EditorKind::None : editor; }
};

// A mask as the screens write it, in the form QLineEdit takes, with a blank as prompt.
QString toInputMask(const QString &mask);
// What an untouched masked cell reads, e.g. "(   )    -     x    " for the phone mask.
QString emptyMaskText(const QString &mask);

// What a grid does with the keys; screens switch rules on as their grid needs them.
struct KeyRules
{
    bool tabMovesCells = true;       // Tab / Shift+Tab walk the cells, wrapping rows, and leave past the ends
    bool enterMovesLikeTab = false;
    bool arrowsMoveColumns = true;   // Left / Right in an editor move a column at once
    bool upDownMoveRows = true;
    bool insertAddsRow = false;
    bool deleteRequestsRowDelete = false;
    // The edit box's value reaches the cell at every key, not only when the cell is left;
    // a screen's commit check then runs at every key as well.
    bool commitWhileTyping = false;
};

struct Cell
{
    int row = -1;
    int column = -1;
    bool isValid() const { return row >= 0 && column >= 0; }
    bool operator==(const Cell &other) const { return row == other.row && column == other.column; }
    bool operator!=(const Cell &other) const { return !(*this == other); }
};

struct KeyAction
{
    // Stay: the key is the grid's and does nothing (Down on the last row, Up on the first), so
    // that a drop-down open on the cell does not take it as a change of choice.
    enum Kind { None, MoveTo, LeaveForward, LeaveBackward, RequestFinder, AddRow, RequestDelete, Stay };
    Kind kind = None;
    Cell target;
    bool operator==(const KeyAction &other) const { return kind == other.kind && target == other.target; }
};

// What a key does at a cell of a grid with rows x columns. finderColumn says whether the
// current column has a finder (F5); inEditor whether the key came from a floating editor,
// where Delete keeps its meaning for the text. Keys with no rule give None.
KeyAction keyAction(const KeyRules &rules, int key, Qt::KeyboardModifiers modifiers, Cell current,
                    int rows, int columns, bool finderColumn, bool inEditor);

// A key that types a character (a letter, a digit, a blank), with no Ctrl, Alt or Meta held:
// it goes into the cell's editor, and where the cell has none it changes nothing and moves
// nowhere (no grid searches its cells for what was typed).
bool typesText(const QString &text, Qt::KeyboardModifiers modifiers);

// One change flag per row, kept in step with inserted and removed rows, so that a save
// writes only the rows changed since loading and the rows added.
class RowChanges
{
public:
    void reset(int rows);
    void insert(int row, bool isNew);
    void remove(int row);

    void markChanged(int row);
    void markSaved(int row);
    bool isChanged(int row) const;
    bool isNew(int row) const;
    bool any() const;
    QVector<int> pending() const;
    int count() const { return static_cast<int>(m_rows.size()); }

private:
    struct State
    {
        bool changed = false;
        bool isNew = false;
    };
    QVector<State> m_rows;
};

// The text a committed editor leaves in the cell: typed text without blanks at either
// end, masked text whole, as the pattern shows it.
QString committedText(EditorKind kind, const QString &text);

}
