#pragma once

#include "platform/data/Recordset.h"
#include "platform/types/Currency.h"
#include "program/rules/RecordLookups.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>
#include <utility>

namespace data { class Connection; }

// The widget-free rules of the export screen: families, options, the list of documents
// still to export, row states and the totals.
namespace ledgerexport {

// The document family of one export screen; the numbers are the ones the screen keeps.
enum class ExportKind : int { Rents = 0, Charges = 1, Payments = 2, Prepayments = 3, CreditNotes = 4 };

QString windowCaption(ExportKind kind);
QString batchCaption(ExportKind kind);      // "AR Invoice Batch" or "AR Receipt Batch"
// The register's batch type of a family; empty text for a number outside 0-4.
QString batchType(int kind);
int reportKind(ExportKind kind);            // the report library's export report of the family
bool isInvoiceFamily(ExportKind kind);

enum class RowStatus { DontExport, Ready, Failed, Exported };
int rowPicture(RowStatus status);           // 1-based picture of the main window's grid pictures
QString rowStatusText(RowStatus status);

// The company options the export reads; a Null option is empty here and equals nothing.
struct ExportOptions
{
    std::optional<int> batch;               // I_Batch: 1 appends to the last open invoice batch
    std::optional<int> batchPost;           // I_BaPost
    std::optional<int> batchDuplicate;      // I_BaDup: 0 treats a document already there as a failure
    QString batchDescription;               // I_BaDesc
    std::optional<int> receiptBatch;        // R_Batch
    std::optional<int> receiptPost;         // R_BaPost
    QString receiptDescription;             // R_BaDesc
    QString receiptBank;                    // R_BaBank
    std::optional<int> receiptMulti;        // R_BaMulti
    bool accrual = false;                   // G_AccMethod 0; Null counts as cash
    bool printExport = false;               // G_PrintExport
    bool usePropertyAccounts = false;       // B_UsePropGL; Null counts as the unit's
    std::optional<int> rentRevenueClass;    // P_RentRevAcct
    std::optional<int> chargeRevenueClass;  // C_RevAccount
    std::optional<int> creditRevenueClass;  // C_CreditRevAcct
    qint32 rentOpeningType = 0;             // P_OpenBal
    qint32 chargeOpeningType = 0;           // C_OpenBal
    int dateFormat = 0;                     // G_DateFormat

    static ExportOptions fromDefaults(const data::Recordset &defaults);
    bool postsInvoiceBatches() const { return batch == 0 && batchPost == 1; }
    bool postsReceiptBatches() const { return receiptBatch == 0 && receiptPost == 1; }
};

// The account column of a revenue class read from a document row; empty outside 0-5.
QString accountOf(const data::Recordset &row, std::optional<int> revenueClass);
// The revenue account of a charge: the last entry of the charge-type table for its type that
// names a non-empty account, else the company's default class.
QString chargeAccount(const data::Recordset &row, const QVector<RevAccount> &revAccounts,
                      std::optional<int> defaultClass);

struct ColumnSpec
{
    QString caption;
    Qt::Alignment alignment;
    int chars;                              // the width the heading asks for, in characters
};
// The grid's columns of a family; payments head their date column by the accounting method.
QVector<ColumnSpec> listColumns(ExportKind kind, bool accrual = true);
// The loader procedure of a family: payments by method, G/L source and payment-type filter
// (0 for "All"), prepayments always the one procedure.
QString loaderProcedure(ExportKind kind, const ExportOptions &options, qint32 paymentType);

// The documents of one family still to export, as the screen lists them: record r is grid
// row r + 1; every row starts as "Don't Export".
class ExportList
{
public:
    ExportKind kind() const { return m_kind; }
    // Loads the family's list; false (reported under "frmExport.<loader>") on a database failure.
    // Payments keep to one payment type when `paymentType` is not 0.
    // `progress` gets the rent and payment lists' text for each row as it is listed.
    bool load(ExportKind kind, data::Connection &connection, const ExportOptions &options,
              const QVector<RevAccount> &revAccounts, qint32 paymentType = 0,
              const std::function<void(const QString &)> &progress = {});
    void clear();

    int count() const { return m_status.size(); }
    bool isEmpty() const { return m_status.isEmpty(); }
    data::Recordset &records() { return m_rows; }
    const data::Recordset &records() const { return m_rows; }
    // Positions the records on row r (from 0).
    void moveTo(int row) { m_rows.move(row); }
    const QStringList &cells(int row) const { return m_cells.at(row); }
    Currency amount(int row) const { return m_amounts.at(row); }
    Currency total() const { return m_total; }
    // A column of row r (from 0), the cursor left where it is; Null when there is no such column.
    QVariant value(int row, const QString &column) const;
    qint32 documentId(int row) const;
    qint32 batchId(int row) const;

    RowStatus status(int row) const { return m_status.at(row); }
    void setStatus(int row, RowStatus status);
    // A document that reached the ledger: its batch row is kept so the row cannot be chosen again.
    void markExported(int row, qint32 batchId);
    // The same for a document exported meanwhile by another screen or workstation than the one
    // writing it on `connection`; counted for one message.
    void markExportedElsewhere(int row, qint32 batchId, const data::Connection &connection);
    // How many were marked so since the last call: those another export screen of this
    // workstation stamped, and those another workstation did.
    struct Elsewhere
    {
        int here = 0;
        int away = 0;
    };
    Elsewhere takeExportedElsewhere() { return std::exchange(m_elsewhere, {}); }
    // A document deleted since the list was loaded: the row failed, its number kept for the
    // run's one message.
    void markDeleted(int row);
    // The numbers of those marked so since the last call, as the list shows them.
    QStringList takeDeleted() { return std::exchange(m_deleted, {}); }

    // A click on the picture column: a row not exported switches between "Ready to Export" and
    // "Don't Export" (a failed row becomes ready). False when the row cannot change.
    bool toggle(int row);
    // Every row not exported becomes ready (on) or "Don't Export" (off).
    void selectAll(bool on);
    bool anyReady() const;
    // No row shows the "Don't Export" picture: true for an empty list too.
    bool allSelected() const;
    Currency readyTotal() const;

private:
    ExportKind m_kind = ExportKind::Rents;
    data::Recordset m_rows;
    QVector<RowStatus> m_status;
    QVector<QStringList> m_cells;
    QVector<Currency> m_amounts;
    Currency m_total;
    Elsewhere m_elsewhere;
    QStringList m_deleted;
};

// The distinct bank codes of the listed payments in first-seen order, compared exactly; a Null
// code is the company's default bank.
QStringList totalBankCodes(const data::Recordset &rows, const QString &defaultBank);
// The bank whose batch takes row r (from 0): its own code, or the default bank when it has none.
QString bankCodeOf(const data::Recordset &rows, int row, const QString &defaultBank);

// The tenant and unit of a payment; false (the IDs unchanged) when there is no such payment or
// the lookup failed (reported under "frmExport.Get_TenantIDAndUnitID").
bool tenantAndUnitOfPayment(data::Connection &connection, qint32 paymentId, qint32 &tenantId, qint32 &unitId);

}
