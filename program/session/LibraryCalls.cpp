/*
 * Passes the program's calls on to the configuration, setup, report and rent-rule code, filling in
 * the session, database, display style and user values from the shared globals. The library
 * dialogs first look at one suppression flag and return false while it is set; the report dialogs
 * also need the report object and an open database. True means that the library was called, not
 * that the user changed anything. The rent-rule loads return quietly when no database is open.
 */
#include "program/session/LibraryCalls.h"

#include "configure/Configure.h"
#include "program/rules/RecordLookups.h"
#include "program/rules/RentScales.h"
#include "program/rules/modAccpac.h"
#include "program/session/frmMDI.h"
#include "program/session/frmOption.h"
#include "program/session/modGlobal.h"
#include "report/Report.h"
#include "setup/Setup.h"

// Each call creates the library's object for the one call and releases it, as the program does.
namespace LibraryCalls {

namespace {
// Stays as last set for the whole process, so a test that turns it on must turn it off again.
bool s_suppressed = false;
}

void Suppress_LibraryDialogs(bool suppress)
{
    s_suppressed = suppress;
}

bool Configure_Ready() { return true; }
// Every item of the Reports menu opens one of the report library's windows.
bool Report_Ready(const QString &command)
{
    // Only the prefix counts: mnuReportSub0 and mnuReportSub21 both pass, while mnuReport, the
    // menu itself, does not.
    return command.startsWith(QLatin1String("mnuReportSub"));
}
bool Setup_Ready() { return true; }
bool OptionEditor_Ready() { return true; }

bool Open_OptionEditor(int kind)
{
    frmMDI *main = MainWindow();
    // Both are dereferenced below. The suppression flag plays no part here, since this window
    // belongs to the program and not to a library.
    if (!main || !g_cnnDatabase)
        return false;
    // The editor itself keeps one window per kind and brings an open one to the front.
    return frmOption::open(kind, main->mdiArea(), *g_cnnDatabase) != nullptr;
}

bool Database_Setup(bool &xpStyle, bool &configuredCompany, QString *addedCompany)
{
    // While suppressed, addedCompany is left untouched rather than emptied, so the caller's string
    // keeps what it held.
    if (s_suppressed)
        return false;
    Setup setup;
    const QString added = setup.Database_Setup(xpStyle, configuredCompany);
    if (addedCompany)
        *addedCompany = added;
    return true;
}

bool Show_ConnectInfo()
{
    if (s_suppressed)
        return false;
    // Before the main window exists nobody is signed on yet: the sign-on road asks for the settings.
    const int level = MainWindow() ? g_intUserLevel : Configure::NotSignedOn;
    Configure().Show_ConnectInfo(g_objSession.get(), g_cnnDatabase.get(), g_blnXPStyle, level);
    return true;
}

bool Show_Defaults()
{
    if (s_suppressed)
        return false;
    Configure().Show_Defaults(g_objSession.get(), g_cnnDatabase.get(), g_blnXPStyle, g_intUserLevel);
    return true;
}

bool Show_AutoNum()
{
    if (s_suppressed)
        return false;
    Configure().Show_AutoNum(g_cnnDatabase.get(), g_blnXPStyle, g_intUserLevel);
    return true;
}

bool Show_IncomeFields()
{
    if (s_suppressed)
        return false;
    Configure().Show_IncomeFields(g_cnnDatabase.get(), g_blnXPStyle, g_intUserLevel);
    return true;
}

bool Show_OptionalFields(int which)
{
    if (s_suppressed)
        return false;
    // The cast checks no range, so the caller must pass a number that WhichFields defines.
    Configure().Show_OptionalFields(g_cnnDatabase.get(), g_blnXPStyle, static_cast<Configure::WhichFields>(which),
                                    g_intUserLevel);
    return true;
}

bool Show_Scales(int which)
{
    if (s_suppressed)
        return false;
    Configure().Show_Scales(g_cnnDatabase.get(), g_blnXPStyle, static_cast<Configure::WhichScale>(which),
                            g_intUserLevel);
    return true;
}

bool Show_ProratedRent()
{
    if (s_suppressed)
        return false;
    Configure().Show_ProratedRent(g_cnnDatabase.get(), g_blnXPStyle, g_intUserLevel);
    return true;
}

bool Show_Security()
{
    if (s_suppressed)
        return false;
    Configure().Show_Security(g_cnnDatabase.get(), g_blnXPStyle, g_intUserLevel, g_lngUserID);
    return true;
}

bool Open_Reports(int group)
{
    if (s_suppressed || !g_objReport || !g_cnnDatabase)
        return false;
    // Read at each opening, so the chooser gets the value g_rsDefaults holds at that moment,
    // narrowed to int.
    const int optCode = static_cast<int>(g_rsDefaults[QStringLiteral("G_Option")].toInt64());
    g_objReport->Open_Reports(g_objSession.get(), g_cnnDatabase.get(), group, g_blnXPStyle, g_intUserLevel, optCode,
                              g_lngUserID);
    return true;
}

bool Show_Printer(bool defaults)
{
    if (s_suppressed || !g_objReport || !g_cnnDatabase)
        return false;
    g_objReport->Show_Printer(g_cnnDatabase.get(), defaults, g_lngUserID);
    return true;
}

bool Show_Export()
{
    if (s_suppressed || !g_objReport || !g_cnnDatabase)
        return false;
    g_objReport->Show_Export(g_cnnDatabase.get(), g_lngUserID);
    return true;
}

void Close_Reports()
{
    // Runs even while dialogs are suppressed; without a report object there is nothing to close.
    if (g_objReport)
        g_objReport->Close_Reports();
}

}

namespace RuleCalls {

void Get_MSDeductible()
{
    // The leading :: is needed, as the function of the same name in this namespace hides the
    // global one.
    if (g_cnnDatabase)
        ::Get_MSDeductible(*g_cnnDatabase);
}

void ChargeRevenueAccounts()
{
    if (g_cnnDatabase)
        ::ChargeRevenueAccounts(*g_cnnDatabase);
}

void Get_Scales()
{
    if (!g_cnnDatabase)
        return;
    ::Get_Scales(*g_cnnDatabase, g_arrODSPScale, scaleODSP);
    ::Get_Scales(*g_cnnDatabase, g_arrOWSingleScale, scaleOWSingle);
    ::Get_Scales(*g_cnnDatabase, g_arrOWOtherScale, scaleOWOther);
}

}
