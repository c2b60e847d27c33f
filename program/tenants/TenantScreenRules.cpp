/*
 * Turns the numbers and names a tenancy holds into what the tenant screen shows and permits: list
 * entries, headings, tree pictures, status changes, the export warning and refresh work. The
 * functions take plain values and return a result, without reading the database or keeping state
 * between calls. A status pair, refresh code or document kind outside the known ones gets Nothing
 * or empty texts, so callers need no range check first. The user-visible wording sits in the texts
 * namespace at the end, where exportState also gets its warnings.
 */
#include "program/tenants/TenantScreenRules.h"

namespace tenants {

// The order has to match the TenantStatus enum and the rows and columns of the table in
// statusAction: entry 2, "Notice", is the status Notice = 2.
QStringList statusTexts()
{
    return {QStringLiteral("Current"), QStringLiteral("Past"), QStringLiteral("Notice"), QStringLiteral("Future"),
            QStringLiteral("Cancelled")};
}

// Add new reasons at the end only. Stored tenancies keep the position, so an entry put in before
// "Eviction" would make a stored 5 read as another reason.
QStringList moveOutReasons()
{
    return {QStringLiteral("Accommodation"), QStringLiteral("Bought House"), QStringLiteral("Deceased"),
            QStringLiteral("Domestic"), QStringLiteral("Employment / Education"), QStringLiteral("Eviction"),
            QStringLiteral("Health - long term care"), QStringLiteral("Left Municipality"),
            QStringLiteral("Left Without Notice / Abandoned"), QStringLiteral("Misrepresentation"),
            QStringLiteral("Moved to other subsidized Housing"), QStringLiteral("New Property"),
            QStringLiteral("None Given"), QStringLiteral("Notice to Vacate"), QStringLiteral("Other"),
            QStringLiteral("Private Rental"), QStringLiteral("Rent Change"),
            QStringLiteral("Signed lease but did not move in"), QStringLiteral("Transfer")};
}

// TenantInfo::OWType holds the position, 0 or 1, and -1 for no choice, so the order is fixed here
// too.
QStringList owTypes()
{
    return {QStringLiteral("Single + Dependants"), QStringLiteral("All Others")};
}

StatusAction statusAction(int current, int chosen)
{
    using A = StatusAction;
    // The row is the current status and the column the chosen one, both in enum order. From Future
    // (3), choosing Past (1) gives table[3][1], NotAllowed: a future tenancy can become only
    // current or cancelled. The diagonal is Nothing, since the status stays as it is.
    static const A table[5][5] = {
        {A::Nothing, A::ToPast, A::ToNotice, A::NotAllowed, A::NotAllowed},
        {A::ToCurrent, A::Nothing, A::ToNotice, A::NotAllowed, A::NotAllowed},
        {A::ToCurrent, A::ToPast, A::Nothing, A::NotAllowed, A::NotAllowed},
        {A::ToCurrent, A::NotAllowed, A::NotAllowed, A::Nothing, A::ToCancelled},
        {A::ToCurrent, A::NotAllowed, A::NotAllowed, A::ToFuture, A::Nothing},
    };
    // Keeps the table index in bounds. A list position of -1 counts as no change and not as a
    // refused one.
    if (current < 0 || current > 4 || chosen < 0 || chosen > 4)
        return A::Nothing;
    return table[current][chosen];
}

QString tenantHeading(const QString &last, const QString &first, const QString &middle)
{
    return last + QStringLiteral(", ") + first + QLatin1Char(' ') + middle;
}

QString tenancyNodeText(const TenancyNode &node)
{
    return node.tenantNumber + QStringLiteral(" (") + node.lastName + QStringLiteral(", ") + node.firstName
           + QLatin1Char(')');
}

int tenancyImage(int status)
{
    return status == Current || status == Notice || status == Future ? 3 : 7;
}

ExportState exportState(bool exported, qint32 accMethod, qint32 userLevel)
{
    ExportState s;
    // With an exported tenant or an accMethod other than 0 the defaults go back: no warning and a
    // disabled menu entry.
    if (exported || accMethod != 0)
        return s;
    s.warningShown = true;
    // The level is compared for equality, so every level other than 2 enables the entry. The same
    // test picks the warning, which keeps the text in line with what the user can do.
    s.entryEnabled = userLevel != StandardUserLevel;
    s.warning = s.entryEnabled ? texts::notExportedAdmin() : texts::notExportedStandard();
    return s;
}

bool exportAllowed(qint32 shownTenantId, qint32 userLevel)
{
    // A TenantInfo that was never loaded has a Tenant_ID of 0, so the first test refuses while no
    // tenancy is shown.
    return shownTenantId > 0 && userLevel != StandardUserLevel;
}

QString wholeRentText(const Currency &amount)
{
    // Tests the exact amount before rounding: 0 shows nothing, while 0.40 passes and shows as a
    // rounded zero.
    if (amount.raw() == 0)
        return QString();
    // Rounding can yield no value; the text is then empty, as for 0.
    const std::optional<Currency> whole = amount.rounded(0);
    return whole ? whole->toCurrencyString() : QString();
}

QString rentText(const Currency &amount)
{
    return amount.toCurrencyString();
}

QString currentRentCaption(const Currency &rent)
{
    return QStringLiteral("Rent: ") + rent.toCurrencyString();
}

RefreshAction refreshAction(qint32 fromForm)
{
    switch (fromForm) {
    case RefreshPlain:
        return RefreshAction::Plain;
    case RefreshPayments:
        return RefreshAction::BalanceAndPayments;
    case RefreshCharges:
        return RefreshAction::BalanceAndCharges;
    case RefreshDocument:
        return RefreshAction::RebuildDocumentList;
    default:
        return RefreshAction::Nothing;
    }
}

LedgerTexts ledgerTexts(int documentKind)
{
    switch (documentKind) {
    case PaymentDocument:
        return {QStringLiteral("Add New Payment"), QStringLiteral("Payments made by the current Tenant")};
    case PrepaymentDocument:
        return {QStringLiteral("Add New Prepayment"), QStringLiteral("Prepayments made by the current Tenant")};
    case RentDocument:
        return {QStringLiteral("Add New Rent"), QStringLiteral("Rent Charges for the current Tenant.")};
    case ChargeDocument:
        return {QStringLiteral("Add New Charge"), QStringLiteral("Other Charges for the current Tenant.")};
    case CreditNoteDocument:
        return {QStringLiteral("Add New Credit Note"), QStringLiteral("Credit Notes for the current Tenant.")};
    default:
        return {};
    }
}

namespace texts {

// A const at namespace scope is private to its file by default; the extern declarations in the
// header are what make these titles visible elsewhere, so a new title needs one as well.
const QString SaveChangesTitle = QStringLiteral("Save Changes");
const QString NotFoundTitle = QStringLiteral("Tenant Not Found");
const QString InvalidDateTitle = QStringLiteral("Invalid Date");
const QString NotAllowedTitle = QStringLiteral("Status Change Not Allowed");
const QString ExportRefusedTitle = QStringLiteral("Export Tenant");

QString saveChanges()
{
    return QStringLiteral("Changes have been made to the current Tenant.\nDo you want to save these changes?");
}

QString tenantNotFound()
{
    return QStringLiteral("The Tenant that you requested does not exist in the database.\n"
                          "Please select an Tenant from the list or use the Tenant Finder.");
}

QString jumpNotFound()
{
    return QStringLiteral("The entered Tenant could not be found.\nPlease try again.");
}

QString noTenants()
{
    return QStringLiteral("There are NO existing Tenants. An Applicant must accept an offer to create a new Tenant.");
}

QString jumpToHint()
{
    return QStringLiteral("Type All or part of the Tenant Number and press 'Enter'.");
}

QString invalidDate()
{
    return QStringLiteral("The date as entered is invalid.\nPlease re-enter the date.");
}

QString notAllowed()
{
    return QStringLiteral("This Tenants status change is not allowed based on the current Tenant status.");
}

// Asks the user to export by hand, so exportState picks it only when the export entry is enabled.
QString notExportedAdmin()
{
    return QStringLiteral("The current Tenant has not been exported to Accounting. Please export this Tenant manually.");
}

QString notExportedStandard()
{
    return QStringLiteral("The current Tenant has not been exported to Accounting. Please notify a Tenmora administrator.");
}

QString exportRefused()
{
    return QStringLiteral("Only an administrator or power user can export the Tenant shown on the Tenants screen.");
}

}

}
