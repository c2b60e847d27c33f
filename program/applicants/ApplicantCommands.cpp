// The main window's Applicants menu and toolbar button, and what the screen takes from the program.
#include "program/applicants/frmApplicant.h"
#include "program/applicants/frmOffer.h"

#include "program/applicants/ApplicantScreenRules.h"
#include "program/rules/modAccpac.h"
#include "program/session/MenuTable.h"
#include "program/session/RecordScreens.h"
#include "program/session/frmMDI.h"
#include "program/session/modGlobal.h"

#include "common/DialogService.h"
#include "finder/accounting/APFinder.h"
#include "finder/own-data/VUVorevu.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QLabel>

namespace applicants {

// Two kinds of members are filled here. Plain values such as the login, user level and options are
// copied once and keep the value they had at this call, while the lambdas read the globals each
// time the screen calls them. The connection and session are borrowed raw pointers: the globals
// still own them, so they must outlive the screen that uses this context.
ApplicantContext ApplicantContext::fromProgram()
{
    ApplicantContext c;
    c.connection = g_cnnDatabase.get();
    // Null unless a session exists and is signed on, so a non-null pointer means signed on at the
    // time of this call.
    c.session = g_objSession && g_objSession->isSignedOn() ? g_objSession.get() : nullptr;
    c.login = g_strLogin;
    c.userLevel = g_intUserLevel;
    const auto option = [](const char *name) { return g_rsDefaults[QLatin1String(name)]; };
    c.autoSave = option("G_AutoSave").toInt64() != 0;
    c.autoDate = option("A_AutoDate").toInt64() != 0;
    c.editDateTime = option("A_EditDT").toInt64() != 0;
    c.mapping = option("A_Mapping").toInt64() != 0;
    c.accMethod = static_cast<qint32>(option("G_AccMethod").toInt64());
    // Null and 0 differ here: a Null option gives 11, while a stored 0 stays 0. Converting without
    // the isNull test could not tell them apart.
    c.dateFormat = option("G_DateFormat").isNull() ? 11 : static_cast<int>(option("G_DateFormat").toInt64());
    c.gOption = option("G_Option").value();
    c.provinceId = static_cast<qint32>(option("G_Province_ID").toInt64());
    c.countryId = static_cast<qint32>(option("G_Country_ID").toInt64());
    c.rentOptions = RentOptions::fromDefaults(g_rsDefaults);
    c.rentScales = RentScales::loaded();
    c.acceptance = AcceptanceSettings::fromDefaults(g_rsDefaults);
    c.offerDays = option("A_OfferDays").value();
    c.printOfferSheet = applicants::printOfferSheet;
    // Without a main window both picture lists stay empty, so the screen must not count on an icon
    // being there.
    if (frmMDI *main = MainWindow()) {
        c.treeImages = main->imlTreeView;
        c.gridImages = main->imlGridPic;
    }
    // The connection is tested when the finder runs, not when the context is built, since it may
    // have gone by then. Having no connection gives the same -1 as choosing nobody.
    c.findApplicant = [](QWidget *) {
        VUVorevu finder;
        if (!g_cnnDatabase)
            return qint32(-1);
        finder.Find_Applicant(g_objSession.get(), *g_cnnDatabase, g_blnXPStyle);
        return finder.ResultID();
    };
    c.findContact = [](QWidget *) {
        VUVorevu finder;
        if (!g_cnnDatabase)
            return qint32(-1);
        finder.Find_Contact(g_objSession.get(), *g_cnnDatabase, g_blnXPStyle);
        return finder.ResultID();
    };
    c.findPropertyOffer = [](QWidget *, const ApplicantInfo &a) {
        VUVorevu finder;
        if (!g_cnnDatabase)
            return qint32(-1);
        finder.Find_PropertyOffer(g_objSession.get(), *g_cnnDatabase, g_blnXPStyle, a.ID, a.WL_Property,
                                  a.WL_Municipality, a.WL_UnitType, a.WL_MoveIn, a.WL_Floor);
        return finder.ResultID();
    };
    // The property is already chosen at this point, so its ID and name are passed in place of the
    // applicant's property and municipality criteria; unit type, move-in date and floor still
    // narrow the list.
    c.findUnitOffer = [](QWidget *, const ApplicantInfo &a, qint32 propertyId, const QString &propertyName) {
        VUVorevu finder;
        if (!g_cnnDatabase)
            return qint32(-1);
        finder.Find_UnitOffer(g_objSession.get(), *g_cnnDatabase, g_blnXPStyle, a.ID, propertyId, propertyName,
                              a.WL_UnitType, a.WL_MoveIn, a.WL_Floor);
        return finder.ResultID();
    };
    c.findCustomer = [](QWidget *, qint16 type, const QString &seed) {
        APFinder finder;
        finder.FindAP_Customer(g_objSession.get(), g_blnXPStyle, type, seed);
        return std::make_pair(finder.Result1(), finder.Result2());
    };
    c.customerExists = [](const QString &number) { return Check_APCustNumber(number); };
    c.customerName = [](const QString &number) { return Return_AccPacName(number); };
    c.statusText = showMainStatus;
    // Asks with the current g_intUserLevel at every call, unlike the userLevel copied above.
    c.deletePermitted = [] { return Command_Allowed(QStringLiteral("mnuApplicantSub5"), g_intUserLevel); };
    c.removeOfferPermitted = [] { return Command_Allowed(QStringLiteral("mnuApplicantSub7"), g_intUserLevel); };
    c.setCommandEnabled = setMainRecordCommand;
    return c;
}

// The context is built inside the factory, so the globals are read only when showRecordScreen
// actually creates a form. The result can be null, and the handlers below that use it test for
// that first.
frmApplicant *Show_ApplicantScreen()
{
    return showRecordScreen<frmApplicant>([] { return new frmApplicant(ApplicantContext::fromProgram()); });
}

}

void frmMDI::mnuApplicants_Click()
{
    const WaitCursor busy;
    applicants::Show_ApplicantScreen();
}

void frmMDI::mnuAddApplicant_Click()
{
    if (auto *screen = applicants::Show_ApplicantScreen())
        screen->New_Applicant();
}

// Runs the screen's own search handler, so the menu and the screen's search share one path.
void frmMDI::mnuFindApplicant_Click()
{
    if (auto *screen = applicants::Show_ApplicantScreen())
        screen->qvbSearch_Click();
}

// The screen is obtained before the question because the removal is carried out by that screen;
// without one, nothing is asked.
void frmMDI::mnuRemoveOffer_Click()
{
    auto *screen = applicants::Show_ApplicantScreen();
    if (!screen)
        return;
    if (Dialogs::message(QStringLiteral("Are you sure that you want to remove the current Offer?"), Dialogs::Buttons::YesNo,
                         Dialogs::Icon::Exclamation, applicants::texts::ConfirmDeleteTitle, 2, this)
        != Dialogs::Answer::Yes)
        return;
    screen->Delete_OfferOne();
}

void frmMDI::mnuDeleteApplicant_Click()
{
    auto *screen = applicants::Show_ApplicantScreen();
    if (!screen)
        return;
    if (Dialogs::message(applicants::texts::confirmDelete(), Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation,
                         applicants::texts::ConfirmDeleteTitle, 2, this) != Dialogs::Answer::Yes)
        return;
    // Created after the confirmation, so a declined deletion returns before any wait cursor is
    // set.
    const WaitCursor busy;
    screen->Delete_ApplicantInfo();
}
