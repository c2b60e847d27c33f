#pragma once

#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <QString>
#include <array>
#include <memory>

class QProcess;
class Report;

// Program-wide state of the main program. The accounting session g_objSession lives in
// program/rules/modAccpac.h.

// The visual-style flag: decided once at start-up, read by every window as it loads and
// handed to the libraries as pWinXP.
extern bool g_blnXPStyle;

// The one company database connection; replaced at each company choice, closed at shutdown.
extern std::unique_ptr<data::Connection> g_cnnDatabase;

// The signed-on user. The clear password lives only in memory: it is what signs on to the
// accounting package.
extern QString g_strLogin;
extern QString g_strPassword;
extern qint32 g_intUserLevel;
extern qint32 g_lngUserID;

// Set before code closes windows, so the sign-on window's closing does not start the shutdown.
extern bool g_blnQuietUnload;

// The read-only copy of the company Defaults row (Get_Defaults replaces it whole).
extern data::Recordset g_rsDefaults;

// The report object, created by the first command that prints and kept to the end.
extern std::unique_ptr<Report> g_objReport;

// The Read-Me viewer started from the Help menu; ended at shutdown.
extern QProcess *g_objReadMe;

// The program's title, as every caption and box shows it.
QString Program_Title();

// The folder the program runs from; the help pages and the Read-Me page lie beside it.
QString Program_Folder();
