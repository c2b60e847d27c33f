#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The kinds of record the own-data finder looks up, as callers pass them.
enum MSFindWhat {
    eFindApplicant = 0,
    eFindTenant = 1,
    eFindUnit = 2,
    eFindProperty = 3,
    eFindContact = 4,
    eFindOfferProp = 5,
    eFindOfferUnit = 6,
    eFindMSDeductible = 7,
    eFindTenantPayment = 8,
    eFindApplyDocuments = 9,
    eFindPayment = 10,
    eFindPrePay = 11,
    eFindRent = 12,
    eFindCharge = 13,
    eFindCreditNote = 14,
    eFindOptPropFloor = 15,
    eFindChargeType = 16,
};

namespace finder {

bool isKnownKind(int kind);
bool isTenantKind(int kind);
bool isPropertyKind(int kind); // 2 and 3 share one list
bool hasSearch(int kind);      // 5, 7 and 9 show their criteria disabled

// Which entry a Find By item needs on the criteria row.
enum class ItemLayout { Text, Status, DateRange, DateFrom };

// What the dialog shows and remembers for one kind.
struct KindInfo
{
    QString caption;
    QStringList items;          // the Find By list, index 0 first
    QString settingPrefix;      // "Appl", "Tent", ...; empty: nothing remembered
    int defaultItem = 0;        // when nothing is remembered (-1: none)
    bool fixedItem = false;     // always opens on defaultItem, whatever was chosen last
    QString header;             // the grid's format string: "<" left, ">" right, "^" centred
    int hiddenColumns = 1;      // leading ID columns the user never sees
    QString emptyTitle;
    QString emptyThings;        // "<Things>" of "There are currently no <Things> in the database"
    bool closesWhenEmpty = true; // the first list of the kind found nothing: close the dialog
};

// Unknown kinds give the dialog's design caption and no items.
KindInfo kindInfo(int kind);
ItemLayout itemLayout(int kind, int item);

// The grid's column titles and the leading-blank widths of a format string.
struct HeaderColumn
{
    QString title;      // trailing blanks kept: they set the starting width
    Qt::Alignment alignment;
};
QList<HeaderColumn> parseHeader(const QString &formatString);

// The box shown when a query finds nothing: four lines, no blank line.
QString emptyResultText(int kind);

// Tenancy statuses of the status list, with the code each item stands for.
struct StatusItem
{
    QString text;
    int code;
};
QList<StatusItem> tenantStatuses(bool showPast);
QList<StatusItem> applicantStatuses();
QString applicantStatusWord(int code);
QString tenantStatusWord(int code);

}
