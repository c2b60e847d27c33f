#pragma once

#include "program/export/LedgerBatches.h"

#include <QWidget>

class CommandButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;

namespace ledgerexport {

// The export screen of one document family: the documents still to export, the rows the user
// marks, the export into an accounting batch and the batch report. A new one opens for every
// pick of the Export menu; each keeps its own list and batch.
class frmExport : public QWidget
{
    Q_OBJECT
public:
    explicit frmExport(ExportKind kind, QWidget *parent = nullptr);

    const ExportKind m_enmSetup;

    void Form_Activate();
    void cboFilter_Click();
    void chkAll_Click();
    void flgExport_Click(int row, int column);
    void flgExport_DblClick(int row, int column);
    void qvbExport_Click();
    void qvbPrint_Click();
    void qvbRefresh_Click();

    // For the tests: the list and batch state behind the grid.
    ExportList &list() { return m_list; }
    const BatchState &batch() const { return m_batch; }
    // The receipt batches the last payment or prepayment export wrote into.
    const QVector<BatchState> &receiptBatches() const { return m_receiptBatches; }

private:
    void Form_Load();
    void loadList();
    void showRows();
    void showRow(int row);
    void Calc_ReadyToExport();
    void setAllBox(bool checked);
    ExportContext context();
    bool exportAllowed() const;
    // Export is there while a row is ready, or while a batch of the family waits for an export
    // to post it.
    void enableExport();
    // The payment's details screen; opened from a payment row once that screen can be reached
    // from here.
    void openPaymentDetails(qint32 paymentId);

    ExportList m_list;
    BatchState m_batch;
    QVector<BatchState> m_receiptBatches;
    bool m_blnFillingFilter = false;
    qint32 m_lngPayTenantID = 0;
    qint32 m_lngPayUnitID = 0;
    bool m_blnSkipChkAll = false;
    bool m_blnRefreshOnActivate = false;
    bool m_batchWaiting = false;    // a batch a stopped export left open waits to be posted

    QLabel *m_lblBatch = nullptr;
    QLabel *m_lblBatchNum = nullptr;
    QLabel *m_lblType = nullptr;
    QLabel *m_lblFilter = nullptr;
    QComboBox *m_cboFilter = nullptr;
    QLabel *m_lblTotal = nullptr;
    QLabel *m_lblExport = nullptr;
    QTableWidget *m_flgExport = nullptr;
    QCheckBox *m_chkAll = nullptr;
    CommandButton *m_qvbRefresh = nullptr;
    CommandButton *m_qvbPrint = nullptr;
    CommandButton *m_qvbExport = nullptr;
    CommandButton *m_qvbClose = nullptr;
};

// The Export menu item of a family.
QString exportCommand(ExportKind kind);
// Opens a new export screen of the family in the main window, when the user's level allows the
// command; null otherwise.
frmExport *Show_ExportScreen(ExportKind kind);

}
