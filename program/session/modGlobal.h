#pragma once

// Program-wide state of the main program.

// The visual-style flag: decided once at start-up, read by every window as it loads and
// handed to the libraries as pWinXP.
extern bool g_blnXPStyle;
