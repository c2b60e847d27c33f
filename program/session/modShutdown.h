#pragma once

#include <functional>

class QMdiArea;
class QWidget;

// Closes the main window's child windows one by one in window order, each asking its own
// question, all but `keep`. Stops at the first that stays open (the user cancelled or its
// save failed): false then.
bool Close_ChildWindows(QMdiArea &area, const QWidget *keep = nullptr);
// True while Close_ChildWindows runs: screens coming to the front or going behind ask nothing then.
bool Closing_ChildWindows();

// Closes every window of the program that is open, all but `keep`.
void Close_TopLevelWindows(const QWidget *keep = nullptr);

// The one way the program ends: gives back the report library's state, the Read-Me viewer,
// the accounting session and the connection, closes every window and ends the run. Each
// step ignores its own failure, so the program always ends.
void Close_Program(QWidget *origin);

// True while Close_Program runs.
bool Shutdown_Running();

// What ends the run after the windows are closed; the event loop's exit unless replaced
// (tests count the calls instead).
void setProgramEnd(std::function<void()> end);
