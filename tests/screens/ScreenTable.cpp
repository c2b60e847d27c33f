#include "tests/screens/ScreenTable.h"

#include "common/LongMessageBox.h"
#include "common/OptionLists.h"
#include "configure/Configure.h"
#include "platform/data/Connection.h"
#include "finder/accounting/APFinder.h"
#include "finder/own-data/VUVorevu.h"
#include "program/rules/CustomerExport.h"
#include "program/applicants/frmApplicant.h"
#include "program/applicants/frmOffer.h"
#include "program/documents/frmCharge.h"
#include "program/documents/frmDocument.h"
#include "program/documents/frmPayment.h"
#include "program/documents/frmRent.h"
#include "program/documents/frmRentDetail.h"
#include "program/documents/frmArrears.h"
#include "program/documents/frmShow.h"
#include "program/export/frmExport.h"
#include "program/properties/frmProperty.h"
#include "program/properties/frmUnit.h"
#include "program/session/HelpWindow.h"
#include "program/session/LibraryCalls.h"
#include "program/session/frmAbout.h"
#include "program/session/frmChangePWD.h"
#include "program/session/frmLogin.h"
#include "program/session/frmMDI.h"
#include "program/session/frmOption.h"
#include "program/session/frmPassword.h"
#include "program/tenants/frmMoveTenant.h"
#include "program/tenants/frmTenant.h"
#include "program/tenants/frmTax.h"
#include "report/Report.h"
#include "report/core/Pipeline.h"
#include "report/core/frmAdd.h"
#include "report/core/frmEmail.h"
#include "report/core/frmExport.h"
#include "report/core/frmPrinter.h"
#include "report/core/frmReport.h"
#include "report/core/frmViewer.h"
#include "report/core/modGlobal.h"
#include "platform/reportengine/ReportDocument.h"
#include "setup/Setup.h"
#include "tests/screens/ScreenFixture.h"

#include <QApplication>
#include <QMdiArea>

namespace {

// The windows of the main window's own commands open inside it, as the menu opens them.
template <typename Form>
void openFromMenu(ScreenFixture &f, const Inspect &inspect, const char *command)
{
    frmMDI &main = f.mainWindow();
    main.runCommand(QLatin1String(command));
    ScreenFixture::inspectShown(main.mdiArea()->findChild<Form *>(), inspect);
}

// A main-window command that opens a library window. The workstation keeps library dialogs
// away; the one the row is about is let through.
void runLibraryCommand(ScreenFixture &f, const char *command)
{
    frmMDI &main = f.mainWindow();
    LibraryCalls::Suppress_LibraryDialogs(false);
    main.runCommand(QLatin1String(command));
    LibraryCalls::Suppress_LibraryDialogs(true);
}

// The help pages on a desktop without a web browser, as the Help menu shows them.
void openHelp(ScreenFixture &f, const Inspect &inspect)
{
    HelpPages::setBrowserOpener([](const QUrl &) { return false; });
    frmMDI &main = f.mainWindow();
    main.runCommand(QStringLiteral("mnuHelpSub0"));
    HelpPages::setBrowserOpener(nullptr);
    ScreenFixture::inspectShown(main.findChild<HelpWindow *>(), inspect);
}

void openLogin(ScreenFixture &, const Inspect &inspect)
{
    // As the start of the run shows it.
    auto *login = new frmLogin;
    login->Form_Load();
    ScreenFixture::inspectShown(login, inspect);
}

// The report library's modeless windows are top-level windows of their class.
template <typename Form>
Form *shownWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<Form *>(w); form && form->isVisible())
            return form;
    return nullptr;
}

// A preview of a small list, as a report procedure opens one.
void openViewer(ScreenFixture &, const Inspect &inspect)
{
    reportengine::EngineError error;
    auto layout = reportengine::Layout::parse(
        "<layout name=\"Tenant List\"><title height=\"24\"><text width=\"300\">Tenant List</text></title>"
        "<detail><field name=\"Tenant\" width=\"200\"/></detail></layout>", error);
    data::Recordset rows({QStringLiteral("Tenant")}, {QMetaType::fromType<QString>()}, {{QStringLiteral("Ann Lee")}});
    std::shared_ptr<const reportengine::ReportDocument> doc = reportengine::ReportDocument::create(layout, rows, error);
    auto *viewer = new frmViewer;
    viewer->InitializeTTX(doc, QStringLiteral("Tenmora - Tenant List"));
    ScreenFixture::inspectShown(viewer, inspect);
}

// The e-mail of a report just exported, as the selector's Email command opens it: the user's
// server and sender, the copy to the sender and the exported file filled in.
void openEmail(ScreenFixture &f, const Inspect &inspect)
{
    modReport::m_cnnDatabase = &f.connection();
    modReport::Load_PrintingInfo(f.userNumber());
    f.connection().execute(QStringLiteral("UPDATE [UserPrintingInfo] SET [prSMTP] = ?, [prSender] = ?, [prSendEmail] = ?, "
                                          "[prAttach] = 1, [prCopyMe] = 1 WHERE [User_ID] = ?;"),
                           {QStringLiteral("smtp.vantrel.ca"), QStringLiteral("Pat Reed"), QStringLiteral("pat@vantrel.ca"),
                            f.userNumber()},
                           nullptr);
    modReport::Load_PrintingInfo(f.userNumber());
    modReport::m_strExportFile = QStringLiteral("/home/office/Reports/20240501 0900 - Rent Roll.pdf");
    modReport::m_blnExported = true;
    f.inspectNextModal(inspect);
    frmEmail().exec();
}

// The lowest key of a table of the company, 0 when it has no row: the record a window opened
// on "the first" is given.
int firstId(ScreenFixture &f, const char *table)
{
    bool ok = false;
    const data::Recordset first =
        f.connection().query(QStringLiteral("SELECT MIN([ID]) FROM [%1];").arg(QLatin1String(table)), {}, &ok);
    return ok && !first.isEmpty() ? first.field(0).value().toInt() : 0;
}

}

// A row per window class: its name, how the program opens it on the fixture's workstation, and
// what it is meant to be (ScreenTrait).
const std::vector<ScreenRow> &screenTable()
{
    static const std::vector<ScreenRow> rows = {
        // The program's own windows.
        {"frmLogin", openLogin, FixedContent},
        {"frmMDI", [](ScreenFixture &f, const Inspect &i) { ScreenFixture::inspectShown(&f.mainWindow(), i); },
         Maximised | NotADialog},
        {"frmPassword", [](ScreenFixture &f, const Inspect &i) { openFromMenu<frmPassword>(f, i, "mnuFilePassword"); },
         FixedContent | InWorkspace},
        {"frmChangePWD", [](ScreenFixture &f, const Inspect &i) { f.inspectNextModal(i); frmChangePWD::ask(); },
         FixedContent},
        // A modal box over the main window, never a window of its workspace.
        {"frmAbout",
         [](ScreenFixture &f, const Inspect &i) {
             frmMDI &main = f.mainWindow();
             f.inspectNextModal(i);
             main.runCommand(QStringLiteral("mnuHelpSub4"));
         },
         FixedContent},
        {"frmOption", [](ScreenFixture &f, const Inspect &i) { openFromMenu<frmOption>(f, i, "mnuOptionsCountry"); },
         GrowsWithContent | NotADialog | InWorkspace},
        {"HelpWindow", openHelp, GrowsWithContent},
        {"frmProperty", [](ScreenFixture &f, const Inspect &i) { openFromMenu<properties::frmProperty>(f, i, "mnuPropertySub0"); },
         GrowsWithContent | NotADialog | InWorkspace},
        {"frmUnit", [](ScreenFixture &f, const Inspect &i) { openFromMenu<properties::frmUnit>(f, i, "mnuUnitSub0"); },
         GrowsWithContent | NotADialog | InWorkspace},
        {"frmApplicant", [](ScreenFixture &f, const Inspect &i) { openFromMenu<applicants::frmApplicant>(f, i, "mnuApplicantSub0"); },
         GrowsWithContent | NotADialog | InWorkspace},
        {"frmOffer", [](ScreenFixture &f, const Inspect &i) { openFromMenu<applicants::frmOffer>(f, i, "mnuFileOffers"); },
         GrowsWithContent | NotADialog | InWorkspace},
        {"frmRent", [](ScreenFixture &f, const Inspect &i) { openFromMenu<documents::frmRent>(f, i, "mnuFileRents"); },
         GrowsWithContent | NotADialog | InWorkspace},
        {"frmTenant", [](ScreenFixture &f, const Inspect &i) { openFromMenu<tenants::frmTenant>(f, i, "mnuTenantSub0"); },
         GrowsWithContent | NotADialog | InWorkspace},
        {"frmMoveTenant",
         [](ScreenFixture &f, const Inspect &i) { openFromMenu<tenants::frmMoveTenant>(f, i, "mnuTenantSub10"); },
         FixedContent | InWorkspace},
        {"frmCharge", [](ScreenFixture &f, const Inspect &i) { openFromMenu<documents::frmCharge>(f, i, "mnuFileChargeNew"); },
         FixedContent | InWorkspace},
        {"frmPayment", [](ScreenFixture &f, const Inspect &i) { openFromMenu<documents::frmPayment>(f, i, "mnuFilePaymentNew"); },
         GrowsWithContent | NotADialog | InWorkspace},
        {"ledgerexport::frmExport",
         [](ScreenFixture &f, const Inspect &i) { openFromMenu<ledgerexport::frmExport>(f, i, "mnuExportSub0"); },
         GrowsWithContent | NotADialog | InWorkspace},
        // Payments add the payment-type filter to the screen.
        {"ledgerexport::frmExport payments",
         [](ScreenFixture &f, const Inspect &i) { openFromMenu<ledgerexport::frmExport>(f, i, "mnuExportSub3"); },
         GrowsWithContent | NotADialog | InWorkspace},
        // Opened by a double-click in the tenant screen's ledgers and the transaction lists: on
        // the company's first credit note, if any.
        {"frmDocument",
         [](ScreenFixture &f, const Inspect &i) {
             f.mainWindow();
             documents::frmDocument::Preset preset;
             preset.creditNoteId = firstId(f, "CreditNotes");
             ScreenFixture::inspectShown(documents::showDocumentDetails(preset), i);
         },
         GrowsWithContent | NotADialog | InWorkspace},
        {"frmShow", [](ScreenFixture &f, const Inspect &i) { openFromMenu<documents::frmShow>(f, i, "mnuFileChargeView"); },
         GrowsWithContent | NotADialog | InWorkspace},
        {"frmArrears", [](ScreenFixture &f, const Inspect &i) { openFromMenu<documents::frmArrears>(f, i, "mnuFileArrears"); },
         GrowsWithContent | NotADialog | InWorkspace},
        // A message of many lines: the rent run's tenancies without a rent in force.
        {"LongMessageBox",
         [](ScreenFixture &f, const Inspect &i) {
             QStringList lines;
             for (int n = 1; n <= 120; ++n)
                 lines << QStringLiteral("No rent in force for T%1 Ada Okafor on 04/01/2026").arg(n, 4, 10, QLatin1Char('0'));
             f.mainWindow();
             f.inspectNextModal(i);
             LongMessageBox(QMessageBox::Warning, QStringLiteral("No Rent In Force"), lines.join(QStringLiteral("\r\n")),
                            {QMessageBox::Ok}, QMessageBox::Ok, QMessageBox::Ok)
                 .exec();
         },
         GrowsWithContent},
        // Opened by the tenant screen's "Rent Details" for its tenant: the company's first, if any.
        {"frmRentDetail",
         [](ScreenFixture &f, const Inspect &i) {
             f.mainWindow();
             ScreenFixture::inspectShown(documents::Show_RentDetail(firstId(f, "Tenant"), Currency()), i);
         },
         FixedContent | InWorkspace},

        // The company setup library.
        {"frmAdmin",
         [](ScreenFixture &f, const Inspect &i) {
             bool xpStyle = false, configured = true;
             f.inspectNextModal(i);
             Setup().Database_Setup(xpStyle, configured);
         },
         FixedContent},
        {"frmSetup",
         [](ScreenFixture &f, const Inspect &i) {
             bool xpStyle = false, configured = false;
             f.inspectNextModal(i);
             Setup().Database_Setup(xpStyle, configured);
         },
         AsksBeforeClosing},
        {"DBSetup frmPassword",
         [](ScreenFixture &f, const Inspect &i) {
             bool xpStyle = false;
             QString company = f.companyId(), user = f.userId();
             f.inspectNextModal(i);
             Setup().Change_Password(xpStyle, company, user);
         },
         FixedContent},

        // The accounting tax settings and both finders.
        {"frmTax",
         [](ScreenFixture &f, const Inspect &i) {
             f.inspectNextModal(i);
             Show_TaxSettings(nullptr, CustomerDefaults());
         },
         FixedContent},
        {"frmVUVorevu",
         [](ScreenFixture &f, const Inspect &i) {
             // An empty list ends the lookup before it shows: one marital status to list.
             f.connection().execute(QStringLiteral("INSERT INTO [MaritalStatus] ([Code],[Name]) VALUES (?,?);"),
                                    {QStringLiteral("S"), QStringLiteral("Single")}, nullptr);
             f.inspectNextModal(i);
             VUVorevu().Find_MaritalStatus(f.session(), f.connection(), false);
         },
         GrowsWithContent},
        {"frmAPFinder",
         [](ScreenFixture &f, const Inspect &i) {
             f.inspectNextModal(i);
             APFinder().FindAP_TermsCode(f.session(), false);
         },
         GrowsWithContent},

        // The configuration library, as the Configuration menu calls it.
        {"frmDefaultNew",
         [](ScreenFixture &f, const Inspect &i) {
             f.inspectNextModal(i);
             Configure().Show_Defaults(f.session(), &f.connection(), false, 0);
         },
         GrowsWithContent},
        {"frmAutoNum",
         [](ScreenFixture &f, const Inspect &i) {
             f.inspectNextModal(i);
             Configure().Show_AutoNum(&f.connection(), false, 0);
         },
         FixedContent},
        {"frmSecurity",
         [](ScreenFixture &f, const Inspect &i) {
             f.inspectNextModal(i);
             Configure().Show_Security(&f.connection(), false, 0, f.userNumber());
         },
         GrowsWithContent},
        {"frmOptFields",
         [](ScreenFixture &f, const Inspect &i) {
             f.inspectNextModal(i);
             Configure().Show_OptionalFields(&f.connection(), false, Configure::eOFProperty, 0);
         },
         GrowsWithContent},
        {"frmIncome",
         [](ScreenFixture &f, const Inspect &i) {
             f.inspectNextModal(i);
             Configure().Show_IncomeFields(&f.connection(), false, 0);
         },
         GrowsWithContent},
        {"frmProrated",
         [](ScreenFixture &f, const Inspect &i) {
             f.inspectNextModal(i);
             Configure().Show_ProratedRent(&f.connection(), false, 0);
         },
         GrowsWithContent},
        {"frmScale",
         [](ScreenFixture &f, const Inspect &i) {
             f.inspectNextModal(i);
             Configure().Show_Scales(&f.connection(), false, Configure::eScODSP, 0);
         },
         GrowsWithContent},
        {"frmConnect",
         [](ScreenFixture &f, const Inspect &i) {
             f.inspectNextModal(i);
             Configure().Show_ConnectInfo(f.session(), &f.connection(), false, 0);
         },
         FixedContent},

        // The report library: the two settings dialogs as the Reports menu opens them, Add Report,
        // the e-mail of an exported report and the preview.
        {"frmPrinter",
         [](ScreenFixture &f, const Inspect &i) {
             runLibraryCommand(f, "mnuReportSub19");
             ScreenFixture::inspectShown(shownWindow<frmPrinter>(), i);
         },
         FixedContent},
        {"frmExport",
         [](ScreenFixture &f, const Inspect &i) {
             Report().Show_Export(&f.connection(), f.userNumber());
             ScreenFixture::inspectShown(shownWindow<frmExport>(), i);
         },
         FixedContent},
        {"frmAdd",
         [](ScreenFixture &f, const Inspect &i) {
             modReport::m_intReportGroup = 0;
             f.inspectNextModal(i);
             frmAdd().exec();
         },
         FixedContent},
        {"frmEmail", openEmail, FixedContent},
        {"frmViewer", openViewer, Maximised},
        {"frmReport",
         [](ScreenFixture &f, const Inspect &i) {
             // The Rent group, as the Reports menu's Rent item opens it.
             runLibraryCommand(f, "mnuReportSub9");
             ScreenFixture::inspectShown(shownWindow<frmReport>(), i);
             // The selector is a window of its own; later rows must not find it still open.
             Report().Close_Reports();
         },
         GrowsWithContent},
    };
    return rows;
}
