/*
 * Holds the main window's menus and toolbar as two constant lists and answers questions about
 * them: which row has a name, whether a user level may run it, which command a toolbar key stands
 * for and which hint belongs to a mouse position. Menu rows name their parent by string, so the
 * tree exists only through those names, and Command_Allowed climbs it from a command up to the
 * menu bar. Toolbar buttons carry no rule or handler of their own; they name a menu command, whose
 * row supplies both.
 */
#include "program/session/MenuTable.h"

#include "program/session/frmMDI.h"

namespace {

// One-letter names let a rule be read as three columns in the order of LevelRule: admin, power,
// standard. {S, S, H} thus shows a command to levels 0 and 1 and hides it from the rest.
constexpr Access S = Access::Shown;
constexpr Access H = Access::Hidden;
constexpr Access G = Access::Greyed;
// Shown at each level as far as the row itself goes; a stricter menu above still wins.
// mnuConfigDefault has this rule but sits in mnuConfig, which is AdminOnly, so Command_Allowed
// refuses it to level 1.
constexpr LevelRule All{S, S, S};
// A separator that sets off a hidden command carries the same rule, as mnuApplicantSub4 does for
// mnuApplicantSub5; otherwise the other levels would see a line with nothing below it.
constexpr LevelRule AdminOnly{S, H, H};
// On a top menu such as mnuExport or mnuOptions this closes the whole menu to standard users,
// which is why the items inside can simply say All.
constexpr LevelRule NotStandard{S, S, H};
// Greyed differs from Hidden only in what the user sees: Command_Allowed accepts nothing but
// Shown, so a greyed command is refused just like a hidden one.
constexpr LevelRule AdminShown_OthersGreyed{S, G, G};
// Used on rows that also wait for a record. For levels 0 and 1 the command still depends on the
// record shown; for a standard user the rule alone already refuses it.
constexpr LevelRule StandardGreyed{S, S, G};

constexpr MenuKind M = MenuKind::Menu;
constexpr MenuKind I = MenuKind::Item;
constexpr MenuKind X = MenuKind::Separator;

using F = frmMDI;

// Columns follow the fields of MenuCommand. Order matters, since it is the menu order, and each
// menu stands before the rows that name it as parent. Names must be unique and spelled exactly
// alike wherever they are used, including the small f of mnufileCreditNew and mnufinderReset. The
// numbers in names such as mnuReportSub5 count separators too, so renumbering after an insertion
// would break the toolbar and other code that refers to a row by name. Handlers take no argument,
// so one shared by several rows has to learn the chosen row in another way.
const std::vector<MenuCommand> table = {
    {M, "", "mnuFile", "&File", "", All, nullptr, false},
    {I, "mnuFile", "mnuFileOffers", "Offers", "Ctrl+O", All, &F::mnuFileOffers_Click, false},
    {X, "mnuFile", "fh1", "-", "", All, nullptr, false},
    {I, "mnuFile", "mnuFileRents", "Rents", "Ctrl+R", All, &F::mnuFileRents_Click, false},
    {M, "mnuFile", "mnuFileCharges", "Charges", "", All, nullptr, false},
    {I, "mnuFileCharges", "mnuFileChargeNew", "New Charge", "Ctrl+H", All, &F::mnuFileChargeNew_Click, false},
    {I, "mnuFileCharges", "mnuFileChargeView", "View Existing", "", All, &F::mnuFileChargeView_Click, false},
    {M, "mnuFile", "mnuFileCredits", "Credit Notes", "", All, nullptr, false},
    {I, "mnuFileCredits", "mnufileCreditNew", "New Credit Note", "", All, &F::mnufileCreditNew_Click, false},
    {I, "mnuFileCredits", "mnuFileCreditView", "ViewExisting", "", All, &F::mnuFileCreditView_Click, false},
    {X, "mnuFile", "fh2", "-", "", All, nullptr, false},
    {M, "mnuFile", "mnuFilePayments", "Payments", "", All, nullptr, false},
    {I, "mnuFilePayments", "mnuFilePaymentNew", "New Payment", "Ctrl+P", All, &F::mnuFilePaymentNew_Click, false},
    {I, "mnuFilePayments", "mnuFilePaymentView", "View Existing", "", All, &F::mnuFilePaymentView_Click, false},
    {M, "mnuFile", "mnuFilePrepayments", "Prepayments", "", All, nullptr, false},
    {I, "mnuFilePrepayments", "mnuFilePrepayNew", "New Prepayment", "", All, &F::mnuFilePrepayNew_Click, false},
    {I, "mnuFilePrepayments", "mnuFilePrepayView", "View Existing", "", All, &F::mnuFilePrepayView_Click, false},
    {X, "mnuFile", "fh3", "-", "", All, nullptr, false},
    // Ctrl+A is Select All in every box and list: the Arrears list opens with Shift added.
    {I, "mnuFile", "mnuFileArrears", "Arrears", "Ctrl+Shift+A", All, &F::mnuFileArrears_Click, false},
    {X, "mnuFile", "fh4", "-", "", All, nullptr, false},
    {I, "mnuFile", "mnuFileImputed", "Imputed Rate of Interest", "", All, &F::mnuFileImputed_Click, false},
    {X, "mnuFile", "fh6", "-", "", All, nullptr, false},
    {I, "mnuFile", "mnufinderReset", "Reset Finder Defaults", "", All, &F::mnufinderReset_Click, false},
    {X, "mnuFile", "fh7", "-", "", All, nullptr, false},
    {I, "mnuFile", "mnuFileLogin", "Login as Different User", "", All, &F::mnuFileLogin_Click, false},
    {I, "mnuFile", "mnuFilePassword", "Change Password", "", All, &F::mnuFilePassword_Click, false},
    {I, "mnuFile", "mnuFileMax", "Open Forms Maximized", "", All, &F::mnuFileMax_Click, false},
    {X, "mnuFile", "fh5", "-", "", All, nullptr, false},
    {I, "mnuFile", "mnuFileExit", "Exit Program", "", All, &F::mnuFileExit_Click, false},

    {M, "", "mnuExport", "E&xport", "", NotStandard, nullptr, false},
    {I, "mnuExport", "mnuExportSub0", "Rents", "", All, &F::mnuExportSub_Click, false},
    {I, "mnuExport", "mnuExportSub1", "Charges", "", All, &F::mnuExportSub_Click, false},
    {I, "mnuExport", "mnuExportSub2", "Credit Notes", "", All, &F::mnuExportSub_Click, false},
    {I, "mnuExport", "mnuExportSub3", "Payments", "", All, &F::mnuExportSub_Click, false},
    {I, "mnuExport", "mnuExportSub4", "Prepayments", "", All, &F::mnuExportSub_Click, false},

    {M, "", "mnuApplicant", "&Applicants", "", All, nullptr, false},
    {I, "mnuApplicant", "mnuApplicantSub0", "Applicants", "", All, &F::mnuApplicants_Click, false},
    {X, "mnuApplicant", "mnuApplicantSub1", "-", "", All, nullptr, false},
    {I, "mnuApplicant", "mnuApplicantSub2", "Add Applicant", "", All, &F::mnuAddApplicant_Click, false},
    {I, "mnuApplicant", "mnuApplicantSub3", "Find Applicant", "", All, &F::mnuFindApplicant_Click, false},
    {X, "mnuApplicant", "mnuApplicantSub4", "-", "", AdminOnly, nullptr, false},
    {I, "mnuApplicant", "mnuApplicantSub5", "Delete Applicant", "", AdminOnly, &F::mnuDeleteApplicant_Click, true},
    {X, "mnuApplicant", "mnuApplicantSub6", "-", "", NotStandard, nullptr, false},
    {I, "mnuApplicant", "mnuApplicantSub7", "Remove Offer", "", NotStandard, &F::mnuRemoveOffer_Click, true},

    {M, "", "mnuTenant", "&Tenants", "", All, nullptr, false},
    {I, "mnuTenant", "mnuTenantSub0", "Tenants", "", All, &F::mnuTenants_Click, false},
    {I, "mnuTenant", "mnuTenantSub1", "Find Tenant", "", All, &F::mnuFindTenant_Click, false},
    {X, "mnuTenant", "mnuTenantSub2", "-", "", NotStandard, nullptr, false},
    {I, "mnuTenant", "mnuTenantSub3", "Recalculate Rent", "", StandardGreyed, &F::mnuRecalculateRent_Click, true},
    {X, "mnuTenant", "mnuTenantSub4", "-", "", All, nullptr, false},
    {I, "mnuTenant", "mnuTenantSub5", "Export Tenant", "", StandardGreyed, &F::mnuExportTenant_Click, true},
    {X, "mnuTenant", "mnuTenantSub6", "-", "", All, nullptr, false},
    {I, "mnuTenant", "mnuTenantSub7", "Show Previous Co-Tenants", "", All, &F::mnuPreviousCoTenants_Click, true},
    {I, "mnuTenant", "mnuTenantSub8", "Show Previous Dependants", "", All, &F::mnuPreviousDependants_Click, true},
    {X, "mnuTenant", "mnuTenantSub9", "-", "", All, nullptr, false},
    {I, "mnuTenant", "mnuTenantSub10", "Move A Tenant", "", All, &F::mnuMoveTenant_Click, false},

    {M, "", "mnuUnit", "&Units", "", All, nullptr, false},
    {I, "mnuUnit", "mnuUnitSub0", "Units", "", All, &F::mnuUnits_Click, false},
    {X, "mnuUnit", "mnuUnitSub1", "-", "", All, nullptr, false},
    {I, "mnuUnit", "mnuUnitSub2", "Find Unit", "", All, &F::mnuFindUnit_Click, false},
    {X, "mnuUnit", "mnuUnitSub3", "-", "", AdminOnly, nullptr, false},
    {I, "mnuUnit", "mnuUnitSub4", "Optional Fields", "", AdminShown_OthersGreyed, &F::mnuUnitOptional_Click, false},

    {M, "", "mnuProperty", "&Property", "", All, nullptr, false},
    {I, "mnuProperty", "mnuPropertySub0", "Properties", "", All, &F::mnuProperties_Click, false},
    {X, "mnuProperty", "mnuPropertySub1", "-", "", All, nullptr, false},
    {I, "mnuProperty", "mnuPropertySub2", "Add Property", "", All, &F::mnuAddProperty_Click, false},
    {I, "mnuProperty", "mnuPropertySub3", "Find Property", "", All, &F::mnuFindProperty_Click, false},
    {X, "mnuProperty", "mnuPropertySub4", "-", "", AdminOnly, nullptr, false},
    {I, "mnuProperty", "mnuPropertySub5", "Optional Fields", "", AdminShown_OthersGreyed, &F::mnuPropertyOptional_Click, false},

    {M, "", "mnuReport", "&Reports", "", All, nullptr, false},
    {I, "mnuReport", "mnuReportSub0", "Property", "", All, &F::mnuReportSub_Click, false},
    {I, "mnuReport", "mnuReportSub1", "Unit", "", All, &F::mnuReportSub_Click, false},
    {I, "mnuReport", "mnuReportSub2", "Applicant", "", All, &F::mnuReportSub_Click, false},
    {I, "mnuReport", "mnuReportSub3", "Tenant", "", All, &F::mnuReportSub_Click, false},
    {X, "mnuReport", "mnuReportSub4", "-", "", All, nullptr, false},
    {I, "mnuReport", "mnuReportSub5", "Arrears", "", All, &F::mnuReportSub_Click, false},
    {X, "mnuReport", "mnuReportSub6", "-", "", All, nullptr, false},
    {I, "mnuReport", "mnuReportSub7", "Wait List", "", All, &F::mnuReportSub_Click, false},
    {X, "mnuReport", "mnuReportSub8", "-", "", All, nullptr, false},
    {I, "mnuReport", "mnuReportSub9", "Rent", "", All, &F::mnuReportSub_Click, false},
    {I, "mnuReport", "mnuReportSub10", "Invoices", "", All, &F::mnuReportSub_Click, false},
    {I, "mnuReport", "mnuReportSub11", "Receipts", "", All, &F::mnuReportSub_Click, false},
    {X, "mnuReport", "mnuReportSub12", "-", "", All, nullptr, false},
    {I, "mnuReport", "mnuReportSub13", "Exported", "", All, &F::mnuReportSub_Click, false},
    {X, "mnuReport", "mnuReportSub14", "-", "", AdminOnly, nullptr, false},
    {I, "mnuReport", "mnuReportSub15", "Configuration", "", AdminOnly, &F::mnuReportSub_Click, false},
    {X, "mnuReport", "mnuReportSub16", "-", "", All, nullptr, false},
    {I, "mnuReport", "mnuReportSub17", "Custom Reports...", "", All, &F::mnuReportSub_Click, false},
    {X, "mnuReport", "mnuReportSub18", "-", "", All, nullptr, false},
    {I, "mnuReport", "mnuReportSub19", "Default Reports", "", All, &F::mnuReportSub_Click, false},
    {I, "mnuReport", "mnuReportSub20", "Select Printer", "", All, &F::mnuReportSub_Click, false},
    {I, "mnuReport", "mnuReportSub21", "Export / Email Defaults", "", All, &F::mnuReportSub_Click, false},

    {M, "", "mnuConfig", "&Configuration", "", AdminOnly, nullptr, false},
    {I, "mnuConfig", "mnuConfigDefault", "Defaults", "", All, &F::mnuConfig_Click, false},
    {I, "mnuConfig", "mnuConfigConnect", "Connections", "", All, &F::mnuConfig_Click, false},
    {I, "mnuConfig", "mnuConfigAuto", "Auto Numbers", "", All, &F::mnuConfig_Click, false},
    {I, "mnuConfig", "mnuConfigIncome", "Income Fields", "", All, &F::mnuConfig_Click, false},
    {M, "mnuConfig", "mnuConfigOption", "Optional Fields", "", All, nullptr, false},
    {I, "mnuConfigOption", "mnuConfigOptionProp", "Properties", "", All, &F::mnuPropertyOptional_Click, false},
    {I, "mnuConfigOption", "mnuConfigOptionUnit", "Units", "", All, &F::mnuUnitOptional_Click, false},
    {X, "mnuConfig", "ch2", "-", "", All, nullptr, false},
    {I, "mnuConfig", "mnuConfigODSP", "ODSP Scales", "", All, &F::mnuConfig_Click, false},
    {M, "mnuConfig", "mnuConfigOW", "OW Scales", "", All, nullptr, false},
    {I, "mnuConfigOW", "mnuConfigOWSingle", "Single + Dependants", "", All, &F::mnuConfig_Click, false},
    {I, "mnuConfigOW", "mnuConfigOWOther", "All Others", "", All, &F::mnuConfig_Click, false},
    {X, "mnuConfig", "ch3", "-", "", All, nullptr, false},
    {I, "mnuConfig", "mnuConfigProRated", "Prorated Housing Charge", "", All, &F::mnuConfig_Click, false},
    {X, "mnuConfig", "ch1", "-", "", All, nullptr, false},
    {I, "mnuConfig", "mnuConfigSecurity", "Security", "", All, &F::mnuConfig_Click, false},

    {M, "", "mnuOptions", "&Options", "", NotStandard, nullptr, false},
    {I, "mnuOptions", "mnuOptionsLanguage", "Language", "", All, &F::mnuOptions_Click, false},
    {I, "mnuOptions", "mnuOptionsMarital", "Marital Status", "", All, &F::mnuOptions_Click, false},
    {I, "mnuOptions", "mnuOptionsRelationships", "Relationships", "", All, &F::mnuOptions_Click, false},
    {I, "mnuOptions", "mnuOptionsSalutations", "Salutations", "", All, &F::mnuOptions_Click, false},
    {X, "mnuOptions", "oh1", "-", "", All, nullptr, false},
    {I, "mnuOptions", "mnuOptionsClientType", "Client Type", "", All, &F::mnuOptions_Click, false},
    {I, "mnuOptions", "mnuOptionsComplexType", "Complex Type", "", All, &F::mnuOptions_Click, false},
    {I, "mnuOptions", "mnuOptionsHeating", "Heating Type", "", All, &F::mnuOptions_Click, false},
    {I, "mnuOptions", "mnuOptionsNoticeType", "Notice Type", "", All, &F::mnuOptions_Click, false},
    {I, "mnuOptions", "mnuOptionsProgramType", "Program Type", "", All, &F::mnuOptions_Click, false},
    {I, "mnuOptions", "mnuOptionsRentalType", "Rental Type", "", All, &F::mnuOptions_Click, false},
    {I, "mnuOptions", "mnuOptionsUnitType", "Unit Type", "", All, &F::mnuOptions_Click, false},
    {I, "mnuOptions", "mnuOptionsWater", "Water Supply", "", All, &F::mnuOptions_Click, false},
    {X, "mnuOptions", "oh2", "-", "", All, nullptr, false},
    {I, "mnuOptions", "mnuOptionsBank", "Bank", "", All, &F::mnuOptions_Click, false},
    {I, "mnuOptions", "mnuOptionsPayment", "Payment Type", "", All, &F::mnuOptions_Click, false},
    {I, "mnuOptions", "mnuOptionsCharge", "Charge Type", "", All, &F::mnuOptions_Click, false},
    {X, "mnuOptions", "oh3", "-", "", All, nullptr, false},
    {I, "mnuOptions", "mnuOptionsArea", "Area", "", All, &F::mnuOptions_Click, false},
    {I, "mnuOptions", "mnuOptionsMunicipality", "Municipality", "", All, &F::mnuOptions_Click, false},
    {I, "mnuOptions", "mnuOptionsCity", "Town / City", "", All, &F::mnuOptions_Click, false},
    {I, "mnuOptions", "mnuOptionsProvince", "Province", "", All, &F::mnuOptions_Click, false},
    {I, "mnuOptions", "mnuOptionsCountry", "Country", "", All, &F::mnuOptions_Click, false},
    {X, "mnuOptions", "oh4", "-", "", All, nullptr, false},
    {I, "mnuOptions", "mnuOptionsMaintType", "Maintenance Type", "", All, &F::mnuOptions_Click, false},

    {M, "", "mnuWindow", "&Window", "", All, nullptr, false},
    {I, "mnuWindow", "mnuWindowSub0", "Cascade", "", All, &F::mnuWindowSub_Click, false},
    {I, "mnuWindow", "mnuWindowSub1", "Tile Horizontally", "", All, &F::mnuWindowSub_Click, false},
    {I, "mnuWindow", "mnuWindowSub2", "Tile Vertically", "", All, &F::mnuWindowSub_Click, false},
    {X, "mnuWindow", "mnuWindowSub3", "-", "", All, nullptr, false},
    {I, "mnuWindow", "mnuWindowSub4", "Close All", "", All, &F::mnuWindowSub_Click, false},

    {M, "", "mnuHelp", "&Help", "", All, nullptr, false},
    {I, "mnuHelp", "mnuHelpSub0", "Contents", "F1", All, &F::mnuHelpSub_Click, false},
    {I, "mnuHelp", "mnuHelpSub1", "Visit Vantrel Website", "", All, &F::mnuHelpSub_Click, false},
    {I, "mnuHelp", "mnuHelpSub2", "View 'Read Me' File", "", All, &F::mnuHelpSub_Click, false},
    {X, "mnuHelp", "mnuHelpSub3", "-", "", All, nullptr, false},
    {I, "mnuHelp", "mnuHelpSub4", "About", "", All, &F::mnuHelpSub_Click, false},
};

// Rows with an empty key are separators and have picture 0; the buttons use pictures 1 to 9. Each
// command must match a name in the menu table exactly, or a click finds no row. The Charge and
// Payments buttons go to the commands for a new entry, not to those that view existing ones.
const std::vector<ToolbarButton> toolbar = {
    {"", "", "", 0},
    {"Property", "Properties", "mnuPropertySub0", 1},
    {"Unit", "Units", "mnuUnitSub0", 2},
    {"", "", "", 0},
    {"Applicant", "Applicants", "mnuApplicantSub0", 3},
    {"Tenant", "Tenants", "mnuTenantSub0", 4},
    {"Move", "Move a tenant to a different unit.", "mnuTenantSub10", 5},
    {"", "", "", 0},
    {"Offer", "Offers", "mnuFileOffers", 6},
    {"", "", "", 0},
    {"Rent", "Rents", "mnuFileRents", 7},
    {"Charge", "Charges", "mnuFileChargeNew", 8},
    {"", "", "", 0},
    {"Payments", "Payments", "mnuFilePaymentNew", 9},
};

}

// Picks the column of one rule without looking at parent menus; Command_Allowed adds that. Levels
// other than 0 and 1, negative or unknown ones included, fall through to the standard column,
// which in the rules above never allows more than the other two.
Access Access_For(const LevelRule &rule, int level)
{
    if (level == 0)
        return rule.admin;
    if (level == 1)
        return rule.power;
    return rule.standard;
}

// The list is built during static initialisation, so code that runs at that stage in another
// source file must not ask for it: the order between files is not fixed.
const std::vector<MenuCommand> &Menu_Commands()
{
    return table;
}

// Searches from the top and returns a pointer into the constant table, which stays valid while the
// program runs and must not be deleted. An unknown name gives nullptr, and so does an empty one,
// as no row has an empty name.
const MenuCommand *Find_Command(const QString &name)
{
    for (const MenuCommand &command : table) {
        // The comparison is case-sensitive: mnuFinderReset would not find mnufinderReset.
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

// Checks the command and then each menu above it. For mnuConfigOWSingle at level 1 the row says
// Shown, its parent mnuConfigOW says Shown, but mnuConfig says Hidden, so the answer is false. At
// level 0 the climb reaches the menu bar and the answer is true.
bool Command_Allowed(const QString &name, int level)
{
    const MenuCommand *command = Find_Command(name);
    // An unknown name is refused, which also covers a parent that is misspelled in the table.
    // Neither waitsForRecord nor a missing handler is considered here, so true does not mean that
    // the action is enabled at the moment.
    if (!command || Access_For(command->rule, level) != Access::Shown)
        return false;
    // A command inside a menu the level hides is not allowed either.
    const QString parent = QLatin1String(command->parent);
    // The climb ends at the empty parent of a menu-bar row. It relies on the parent names never
    // forming a loop, which would recurse without end.
    return parent.isEmpty() || Command_Allowed(parent, level);
}

const std::vector<ToolbarButton> &Toolbar_Buttons()
{
    return toolbar;
}

// Translates a button's key into a menu command name; the caller still has to check the level and
// run the command. The key is not the tooltip: Move is the key of the button whose command is
// mnuTenantSub10.
QString Toolbar_Command(const QString &key)
{
    for (const ToolbarButton &button : toolbar) {
        // Separators have an empty key, so without the first test an empty key would match the
        // first of them instead of falling through to the end.
        if (!key.isEmpty() && key == QLatin1String(button.key))
            return QLatin1String(button.command);
    }
    return {};
}

// Works out each button's span by adding up the widths from the left edge. With a separator of 8
// and two buttons of 24, the spans are 0 to 8, 8 to 32 and 32 to 56: x = 20 gives the first
// button's hint, x = 60 gives an empty string.
QString Toolbar_Hint(const std::vector<HintButton> &buttons, int x)
{
    QString hint;
    int left = 0;
    for (const HintButton &button : buttons) {
        // Skipped before left moves on; a negative width would otherwise pull the later spans to
        // the left.
        if (button.width <= 0)
            continue;
        // Both ends belong to the span, so neighbours share one position. The loop does not stop
        // at a match, which lets the right-hand button win there: x = 32 in the example gives the
        // second button. A separator has no tooltip and never replaces a hint already found, so a
        // button's right edge keeps its hint.
        if (left <= x && x <= left + button.width && !button.tooltip.isEmpty())
            hint = button.tooltip;
        left += button.width;
    }
    return hint;
}
