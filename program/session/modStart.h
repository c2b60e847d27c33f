#pragma once

#include <QString>

class frmLogin;

// Program start-up: runs the program and returns its exit code.
int Main(int argc, char *argv[]);

// The version table: the system's name for a platform identifier, major and minor version,
// or empty text. Sets xpStyle for the versions that draw the visual style; leaves it
// alone otherwise.
QString GetOS(int platformId, int major, int minor, bool &xpStyle);

// The name for the running system; sets g_blnXPStyle when its row says so.
QString GetOS();

// Gives the application its modern widget style; true when that worked.
bool Init_CommonControls();

// "<major>.<minor>.<revision>" of this build, without leading zeros.
QString Program_Version();

// The machine values kept at each start: at the first start on a machine the hash of the
// initial company-setup password (value "004"); at every later start "Name" and "Version".
void Record_ProgramStart();

// Shows the sign-on window and then keeps what Record_ProgramStart keeps; a first start's
// hash is made on another thread after the window is shown and stored once it is done.
frmLogin *Start_SignOn();
