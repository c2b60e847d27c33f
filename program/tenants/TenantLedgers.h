#pragma once

#include "program/tenants/TenantScreenRules.h"

#include "common/TenantBalance.h"
#include "platform/types/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace data { class Connection; class Recordset; }

// The tenancy's documents as its Charges and Payments pages list them, and what the pages do
// with them apart from the widgets. A Null column leaves its field at the default.
namespace tenants {

struct RentLedgerRow
{
    qint32 ID = 0;
    qint32 Tenant_ID = 0;
    qint32 Unit_ID = 0;
    QString RentNum;
    QString Code;
    QDate RentDate;
    Currency Amount;
    Currency Outstand;
    bool Paid = false;
    bool Printed = false;
    QString Comment;
    QString BaNumber;   // empty while not exported
};

struct ChargeLedgerRow
{
    qint32 ID = 0;
    QString ChargeNum;
    qint32 Tenant_ID = 0;
    qint32 Unit_ID = 0;
    QString Code;
    Currency Amount;
    Currency Outstand;
    bool Paid = false;
    QDate ChargeDate;
    QDate DueDate;
    bool Printed = false;
    QString Comment;
    QString BaNumber;
};

struct CreditNoteLedgerRow
{
    qint32 ID = 0;
    qint32 Tenant_ID = 0;
    qint32 Unit_ID = 0;
    QString CreditNumber;
    QDate CreditDate;
    Currency Amount;
    bool Applied = false;
    bool Printed = false;
    QString Comment;
    QString BaNumber;
};

struct PaymentLedgerRow
{
    qint32 ID = 0;
    qint32 Tenant_ID = 0;
    qint32 Unit_ID = 0;
    QString PaymentNum;
    QDate PayDate;
    QString Code;       // "Apply Doc" for a payment that spends an earlier document
    Currency Amount;    // for such a payment, what it applied of that document
    QString Comment;
    QString Payor;
    bool Printed = false;
    QString BaNumber;
};

struct PrepaymentLedgerRow
{
    qint32 ID = 0;
    qint32 Tenant_ID = 0;
    qint32 Unit_ID = 0;
    QString PrePayNumber;
    QString Code;
    Currency Amount;
    QDate PrePayDate;
    QString Comment;
    QString Payor;
    bool Complete = false;
    bool Printed = false;
};

// The tenancy's documents of one kind in the procedure's order; false with the connection's
// errors when the read failed (the list then holds nothing).
bool readRentLedger(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<RentLedgerRow> *rows);
bool readChargeLedger(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<ChargeLedgerRow> *rows);
bool readCreditNoteLedger(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<CreditNoteLedgerRow> *rows);
bool readPaymentLedger(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<PaymentLedgerRow> *rows);
// One row of the payments page from a row of that read.
void readPaymentLedgerRow(const data::Recordset &r, PaymentLedgerRow &row);
bool readPrepaymentLedger(data::Connection &connection, qint32 tenantId, qint32 unitId, QVector<PrepaymentLedgerRow> *rows);

// How a ledger page shows and handles its kind of document.
struct LedgerPage
{
    int kind = NoDocument;          // DocumentKind
    QString format;                 // the grid's header: "<" left, "^" centre, ">" right, then the padded caption
    int printedColumn = -1;
    int reportKind = 0;             // the invoice or credit-note report; receipts: receiptKind
    QString printedTable;           // the table whose Printed flag the report library sets
    QString noun;                   // "Rent", "Credit Note", ...
    QStringList deleteCauses;
    QString location;               // "frmTenant.Get_Rents", ...
};
// Null for a kind that is no ledger page.
const LedgerPage *ledgerPage(int documentKind);

// The page a tab's option button stands for: Charges 0..2, Payments 0..1.
int chargePageKind(int option);
int paymentPageKind(int option);

// A payment's or prepayment's receipt: with the statement when the user's "Printer" setting
// ("PaymentRecState" or "PrepayRecState") is a number other than 0, the plain receipt when it
// is 0 or absent (blank); none for a value that is not a number, which prints nothing.
std::optional<int> receiptKind(int documentKind, const QString &setting);
QString receiptSettingKey(int documentKind);
// Whether a report kind is one of the four receipts.
bool isReceiptReport(int reportKind);

// The balance list: its captions and amount texts, six rows.
QVector<std::pair<QString, QString>> balanceRows(const tenantbalance::Totals &totals);
// Beside the balance, a line for each other tenancy the tenant owes on:
// "Also owed on <property>/<unit>:" and the amount.
QVector<std::pair<QString, QString>> owedElsewhereRows(const QVector<tenantbalance::OwedElsewhere> &owed);

namespace texts {
extern const QString DeleteAbortedTitle;
QString deleteAborted(int documentKind);
extern const QString ApplyDocCode;
extern const QString PaymentGridTip;
}

}
