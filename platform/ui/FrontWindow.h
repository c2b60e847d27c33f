#pragma once

class QWidget;

namespace FormKit {

// Shows a window of its own (a selector, a preview, the help pages) in front of the window the
// user works in: kept above it, and the first time centred over it and inside the screen, never
// at the screen's corner. One already open comes to the front where it is.
void showInFront(QWidget &window, bool maximised = false);

}
