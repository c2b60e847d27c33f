#pragma once

#include <QString>
#include <QtGlobal>

// The program's general error box ("Tenmora Error"), for the start-up and scrambling
// routines. The shared messengers show the same box; calls here move to them once they
// are in the tree.
void ShowProgramError(qint32 number, const QString &description, const QString &location);
