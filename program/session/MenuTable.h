#pragma once

#include <QString>
#include <vector>

class frmMDI;

// What a user level may do with a command.
enum class Access { Shown, Hidden, Greyed };

// The column of each level: Administrator (0), Power User (1), Standard User (2 and any other).
struct LevelRule
{
    Access admin = Access::Shown;
    Access power = Access::Shown;
    Access standard = Access::Shown;
};

Access Access_For(const LevelRule &rule, int level);

enum class MenuKind { Menu, Item, Separator };

// One row of the main window's menus: where it sits, what it shows, who may use it and
// what it runs. A row without a handler is a command whose screen is not built yet: it
// is shown as the level allows and stays disabled.
struct MenuCommand
{
    MenuKind kind;
    const char *parent;          // the menu it sits in; empty for the menu bar
    const char *name;            // the action's (or menu's) object name
    const char *caption;
    const char *shortcut;
    LevelRule rule;
    void (frmMDI::*handler)();
    bool waitsForRecord;         // greyed until a screen shows a record it applies to
};

// The one table, in menu order.
const std::vector<MenuCommand> &Menu_Commands();
const MenuCommand *Find_Command(const QString &name);

// True when the level may run the command: handlers ask again before they act.
bool Command_Allowed(const QString &name, int level);

// The toolbar: key, tooltip and the command a click runs; an empty key is a separator.
struct ToolbarButton
{
    const char *key;
    const char *tooltip;
    const char *command;
    int picture;                 // 1-based index in the toolbar's image list
};
const std::vector<ToolbarButton> &Toolbar_Buttons();

// The command of a toolbar key; empty for a key the toolbar does not know.
QString Toolbar_Command(const QString &key);

// The toolbar hint: the tooltip of the last button whose span holds x; "" over a separator
// or outside every button. Widths of 0 or less take no room.
struct HintButton
{
    int width;
    QString tooltip;
};
QString Toolbar_Hint(const std::vector<HintButton> &buttons, int x);
