#pragma once

#include "program/rules/ProposedRent.h"
#include "program/tenants/TenancyRules.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;
namespace accounting { class xapiSession; }
namespace data { class Connection; }

namespace tenants {

// What the tenant screen takes from the program: the connection, the accounting session,
// the user, the company options, the finder and the main window's pictures and menu items.
// Tests give their own.
constexpr int TenantLedgerReport = 0;

struct TenantContext
{
    data::Connection *connection = nullptr;
    accounting::xapiSession *session = nullptr;
    QString login;
    qint32 userLevel = 0;               // 0 Administrator, 2 Standard User
    bool autoSave = false;              // G_AutoSave
    qint32 accMethod = 0;               // G_AccMethod, 0 accrual
    int dateFormat = 11;                // G_DateFormat
    QVariant gOption;                   // G_Option: option lists show codes or names
    QList<QIcon> treeImages;            // the main window's tree pictures, from picture 1
    AutomaticTypes automaticTypes;      // P_PDCPayment_ID, P_PAPPayment_ID
    RentOptions rentOptions;            // what the proposed rent reads of the company options

    // The tenant finder, past tenancies too when asked: the chosen tenant and unit IDs,
    // a tenant ID of 0 or less when none was chosen.
    std::function<std::pair<qint32, qint32>(QWidget *parent, bool showPast)> findTenant;
    // The contact finder over every person: the chosen contact's key, 0 or less when none.
    std::function<qint32(QWidget *parent)> findContact;
    // The marital statuses that take the single deduction, for the household's income totals.
    RentScales rentScales;
    // Panel 1 of the main window's status bar.
    std::function<void(const QString &text)> statusText;
    // Allows or greys one of the main window's record commands ("mnuTenantSub3", ...).
    std::function<void(const QString &command, bool enabled)> setCommandEnabled;
    // Whether the signed-on user may export a tenant, asked at the moment of the export.
    std::function<bool()> exportPermitted;
    // Creates the tenant as an accounting customer and marks it exported; true when both
    // happened.
    std::function<bool(qint32 tenantId)> exportTenant;

    // Prints a document's invoice, credit note or receipt by its report kind and ID, or with
    // TenantLedgerReport the ledger of the tenant ID.
    std::function<void(int reportKind, qint32 id)> print;

    // The program's own: g_cnnDatabase, g_objSession, g_strLogin, g_rsDefaults, the finder.
    static TenantContext fromProgram();
};

}
