// The main window's Tenants menu and toolbar button, and what the screen takes from the program.
#include "program/tenants/frmTenant.h"

#include "program/documents/DocumentScreens.h"
#include "program/rules/CustomerExport.h"
#include "program/rules/modAccpac.h"
#include "program/session/MenuTable.h"
#include "program/session/RecordScreens.h"
#include "program/session/frmMDI.h"
#include "program/session/modGlobal.h"

#include "finder/own-data/VUVorevu.h"
#include "report/Report.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QLabel>

namespace tenants {

// Plain values such as the connection pointer, the login and the options are copied once, when
// this runs. The callbacks that need a global read it again at each call, so a later change of
// user level reaches exportPermitted but not the userLevel field.
TenantContext TenantContext::fromProgram()
{
    TenantContext c;
    c.connection = g_cnnDatabase.get();
    // A session that exists but is not signed on is passed as null, so a non-null pointer here
    // means signed on at this moment.
    c.session = g_objSession && g_objSession->isSignedOn() ? g_objSession.get() : nullptr;
    c.login = g_strLogin;
    c.userLevel = g_intUserLevel;
    const auto option = [](const char *name) { return g_rsDefaults[QLatin1String(name)]; };
    c.autoSave = option("G_AutoSave").toInt64() != 0;
    c.accMethod = static_cast<qint32>(option("G_AccMethod").toInt64());
    // Null is tested before the conversion so that an unset option gives 11, while a stored 0
    // stays 0.
    c.dateFormat = option("G_DateFormat").isNull() ? 11 : static_cast<int>(option("G_DateFormat").toInt64());
    c.gOption = option("G_Option").value();
    c.automaticTypes.pdc = static_cast<qint32>(option("P_PDCPayment_ID").toInt64());
    c.automaticTypes.pap = static_cast<qint32>(option("P_PAPPayment_ID").toInt64());
    c.rentOptions = RentOptions::fromDefaults(g_rsDefaults);
    if (frmMDI *main = MainWindow())
        c.treeImages = main->imlTreeView;
    // The connection is tested at the time of the search. Without one the pair (-1, 0) is
    // returned, which reads as no tenant chosen because a tenant ID of 0 or less means that.
    c.findTenant = [](QWidget *, bool showPast) {
        VUVorevu finder;
        if (!g_cnnDatabase)
            return std::make_pair(qint32(-1), qint32(0));
        finder.Find_Tenant(g_objSession.get(), *g_cnnDatabase, g_blnXPStyle, eFindTenant, showPast);
        return std::make_pair(finder.ResultID(), finder.ResultID2());
    };
    c.findContact = [](QWidget *) {
        VUVorevu finder;
        if (!g_cnnDatabase)
            return qint32(-1);
        finder.Find_Contact(g_objSession.get(), *g_cnnDatabase, g_blnXPStyle);
        return finder.ResultID();
    };
    c.rentScales = RentScales::loaded();
    c.statusText = showMainStatus;
    c.setCommandEnabled = setMainRecordCommand;
    c.exportPermitted = [] { return Command_Allowed(QStringLiteral("mnuTenantSub5"), g_intUserLevel); };
    c.exportTenant = [](qint32 tenantId) {
        if (!g_cnnDatabase)
            return false;
        // The tenant is marked only after the export succeeded, because && stops at the first
        // false. A false result can therefore also mean that the export succeeded and the marking
        // did not.
        return Export_ACCPACCustomer(tenantId, *g_cnnDatabase, g_objSession.get(), CustomerDefaults::fromDefaults(g_rsDefaults),
                                     showMainStatus)
               && Mark_TenantExported(tenantId, *g_cnnDatabase);
    };
    c.print = [](int reportKind, qint32 id) {
        if (!g_cnnDatabase)
            return;
        Report &report = documents::reportLibrary();
        accounting::xapiSession *session = g_objSession.get();
        // The ledger is tested first because its id is a tenant's, while the other branches take
        // it as a document's.
        if (reportKind == TenantLedgerReport) {
            report.Print_TenantLedger(session, g_cnnDatabase.get(), id, g_lngUserID);
        } else if (isReceiptReport(reportKind)) {
            int kind = reportKind;
            report.Print_Receipt(session, g_cnnDatabase.get(), id, kind, g_lngUserID);
        } else {
            // Whatever is neither the ledger nor a receipt lands here, credit notes included.
            report.Print_Invoice(session, g_cnnDatabase.get(), id, reportKind, g_lngUserID, QDate());
        }
    };
    return c;
}

frmTenant *Show_TenantScreen()
{
    // The context is gathered inside the factory, so the globals are read when showRecordScreen
    // makes a screen, not before.
    return showRecordScreen<frmTenant>([] { return new frmTenant(TenantContext::fromProgram()); });
}

}

void frmMDI::mnuTenants_Click()
{
    const WaitCursor busy;
    tenants::Show_TenantScreen();
}

void frmMDI::mnuFindTenant_Click()
{
    // A null screen ends the command without a search.
    if (auto *screen = tenants::Show_TenantScreen())
        screen->qvbSearch_Click();
}

void frmMDI::mnuRecalculateRent_Click()
{
    if (auto *screen = tenants::Show_TenantScreen()) {
        // Declared inside the block, after the screen has been obtained, so it lasts just for the
        // recalculation.
        const WaitCursor busy;
        screen->ReCalculate_Rent();
    }
}

void frmMDI::mnuExportTenant_Click()
{
    if (auto *screen = tenants::Show_TenantScreen())
        screen->Export_Tenant();
}

void frmMDI::mnuPreviousCoTenants_Click()
{
    if (auto *screen = tenants::Show_TenantScreen())
        screen->Show_PreviousCoTenants();
}

void frmMDI::mnuPreviousDependants_Click()
{
    if (auto *screen = tenants::Show_TenantScreen())
        screen->Show_PreviousDependants();
}
