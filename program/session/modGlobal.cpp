#include "program/session/modGlobal.h"

bool g_blnXPStyle = false;
