// The main window's "Move A Tenant" and what the move screen takes from the program.
#include "program/tenants/frmMoveTenant.h"

#include "program/documents/DocumentScreens.h"
#include "program/rules/modAccpac.h"
#include "program/session/frmMDI.h"
#include "program/session/modGlobal.h"

#include "finder/own-data/VUVorevu.h"
#include "platform/data/Recordset.h"
#include "platform/ui/WaitCursor.h"

namespace tenants {

// Gathers the screen's dependencies from the program's globals. The connection is a borrowed
// pointer, null when no database is open, and the login and date format are copies taken now, so a
// screen already open does not see later changes to them.
MoveTenantContext MoveTenantContext::fromProgram()
{
    MoveTenantContext c;
    c.connection = g_cnnDatabase.get();
    c.login = g_strLogin;
    const auto format = g_rsDefaults[QStringLiteral("G_DateFormat")];
    c.dateFormat = format.isNull() ? 11 : static_cast<int>(format.toInt64());
    // Both finders test g_cnnDatabase when they are called, not when the context is built, and
    // give a default Choice without a connection. A tenant fills id and id2, whereas a property
    // fills only id.
    c.findTenant = [](QWidget *) {
        Choice choice;
        if (!g_cnnDatabase)
            return choice;
        VUVorevu finder;
        finder.Find_Tenant(g_objSession.get(), *g_cnnDatabase, g_blnXPStyle, eFindTenant, false);
        choice.id = finder.ResultID();
        choice.id2 = finder.ResultID2();
        choice.text = finder.Result1();
        return choice;
    };
    c.findProperty = [](QWidget *) {
        Choice choice;
        if (!g_cnnDatabase)
            return choice;
        VUVorevu finder;
        finder.Find_Property(g_objSession.get(), *g_cnnDatabase, g_blnXPStyle, eFindProperty);
        choice.id = finder.ResultID();
        choice.text = finder.Result1();
        return choice;
    };
    return c;
}

// Gives the screen already open if there is one, otherwise a new one. The result is null when the
// main window is not open or showNewScreen declines, so callers must test it before use.
frmMoveTenant *Show_MoveTenantScreen()
{
    if (auto *open = qobject_cast<frmMoveTenant *>(documents::activateOpenScreen(frmMoveTenant::staticMetaObject)))
        return open;
    if (!documents::mainWindowOpen())
        return nullptr;
    auto *screen = new frmMoveTenant(MoveTenantContext::fromProgram());
    return documents::showNewScreen(screen, FormKit::ChildSize::Fixed) ? screen : nullptr;
}

}

void frmMDI::mnuMoveTenant_Click()
{
    const WaitCursor busy;
    tenants::Show_MoveTenantScreen();
}
