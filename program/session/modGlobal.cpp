/*
 * Defines the program-wide state that the session code shares, with empty or zero starting values,
 * and gives the program's title and folder.
 */
#include "program/session/modGlobal.h"

#include "report/Report.h"

#include <QCoreApplication>

bool g_blnXPStyle = false;
std::unique_ptr<data::Connection> g_cnnDatabase;
QString g_strLogin;
QString g_strPassword;
qint32 g_intUserLevel = 0;
qint32 g_lngUserID = 0;
bool g_blnQuietUnload = false;
data::Recordset g_rsDefaults;
std::unique_ptr<Report> g_objReport;
QProcess *g_objReadMe = nullptr;

QString Program_Title()
{
    return QStringLiteral("Tenmora");
}

QString Program_Folder()
{
    return QCoreApplication::applicationDirPath();
}
