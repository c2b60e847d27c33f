#pragma once

#include "program/tenants/TenantRecord.h"

#include <QString>
#include <QStringList>

// The rules of the tenant screen, apart from its widgets.
namespace tenants {

// The status list's entries; the list position is the tenancy status.
QStringList statusTexts();
// The move-out reasons in list order; the list position is what the tenancy stores.
QStringList moveOutReasons();
// The social-assistance types of the household page ("OW" type).
QStringList owTypes();

// What choosing a status in the list does for a tenancy of the current status.
enum class StatusAction { Nothing, ToCurrent, ToPast, ToNotice, ToFuture, ToCancelled, NotAllowed };
StatusAction statusAction(int current, int chosen);

// "Last, First Middle": the screen's heading (ends in a blank without a middle name).
QString tenantHeading(const QString &last, const QString &first, const QString &middle);
// A tenancy node's text: the tenant number, then " (Last, First)"; texts as stored.
QString tenancyNodeText(const TenancyNode &node);
// The tree picture of a tenancy node: 3 Current, Notice and Future, 7 past and cancelled.
int tenancyImage(int status);
constexpr int PropertyImage = 4;
constexpr int UnitImage = 1;

// The export warning and the Tenants menu's "Export Tenant" entry for a loaded tenant.
struct ExportState
{
    bool warningShown = false;
    bool entryEnabled = false;
    QString warning;
};
constexpr int StandardUserLevel = 2;
ExportState exportState(bool exported, qint32 accMethod, qint32 userLevel);

// Whether Export Tenant may run: a shown tenancy, not yet exported, for a user above Standard.
bool exportAllowed(qint32 shownTenantId, qint32 userLevel);

// Amounts as the pages show them: first and last rent in whole units (an amount of 0 shows
// nothing), the market rent with its cents, and "Rent: " and the rent in force.
QString wholeRentText(const Currency &amount);
QString rentText(const Currency &amount);
QString currentRentCaption(const Currency &rent);

// The household detail grid's Tenant rows the General page mirrors.
enum TenantDetailRow { LastNameRow = 0, FirstNameRow = 1, MiddleNameRow = 2, EmployerPhoneRow = 15 };

// What the screen's next activation does with the refresh code other windows leave.
enum RefreshCode { RefreshPlain = 0, RefreshPayments = 7, RefreshCharges = 10, RefreshDocument = 12 };
enum class RefreshAction { Plain, BalanceAndPayments, BalanceAndCharges, RebuildDocumentList, Nothing };
RefreshAction refreshAction(qint32 fromForm);

// The document kinds the ledger pages open.
enum DocumentKind { NoDocument = 0, PaymentDocument = 1, PrepaymentDocument = 2, RentDocument = 3, ChargeDocument = 4,
                    CreditNoteDocument = 5 };
// The New button's tooltip and the status-bar text for a ledger list of that kind.
struct LedgerTexts
{
    QString newTip;
    QString status;
};
LedgerTexts ledgerTexts(int documentKind);

namespace texts {
extern const QString SaveChangesTitle;
QString saveChanges();
extern const QString NotFoundTitle;
QString tenantNotFound();
QString jumpNotFound();
QString noTenants();
QString jumpToHint();
extern const QString InvalidDateTitle;
QString invalidDate();
extern const QString NotAllowedTitle;
QString notAllowed();
QString notExportedAdmin();
QString notExportedStandard();
extern const QString ExportRefusedTitle;
QString exportRefused();
}

}
