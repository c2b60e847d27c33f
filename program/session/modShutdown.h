#pragma once

#include <functional>

class QWidget;

// The one way the program ends: gives back the report library's state, the Read-Me viewer,
// the accounting session and the connection, closes every window and ends the run. Each
// step ignores its own failure, so the program always ends.
void Close_Program(QWidget *origin);

// What ends the run after the windows are closed; the event loop's exit unless replaced
// (tests count the calls instead).
void setProgramEnd(std::function<void()> end);
