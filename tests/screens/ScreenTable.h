#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;
class ScreenFixture;

// One window the program can open, as the harness meets it.
struct OpenedScreen
{
    QWidget *window = nullptr;  // what the user sees as the window: a top-level or an MDI sub-window
    QWidget *form = nullptr;    // the form itself (the same widget for a top-level)
};

// Called once the window is up; it must leave the window closed or closable by the harness.
using Inspect = std::function<void(const OpenedScreen &)>;
// Opens the window the way the program does and hands it to the inspection.
using Opener = std::function<void(ScreenFixture &, const Inspect &)>;

// What a window is meant to be, from its description; the checks follow these.
enum ScreenTrait {
    FixedContent = 0,           // opens at its size hint: not smaller, nor more than 1.5x larger
    GrowsWithContent = 1 << 0,  // holds a grid or tree that grows with the window: no upper bound
    Maximised = 1 << 1,         // opens maximised
    NotADialog = 1 << 2,        // a main window: Escape and Cancel are not ways out of it
    AsksBeforeClosing = 1 << 3, // asks one Yes/No question before it closes, as it is meant to
    InWorkspace = 1 << 4,       // a child window of the main window's workspace
};

struct ScreenRow
{
    QString name;               // the window's class
    Opener open;
    int traits = FixedContent;
};

// Every window the program can open, one row per class.
const std::vector<ScreenRow> &screenTable();
