#pragma once

#include "program/documents/ListGrid.h"
#include "program/documents/TransactionLists.h"

#include <QSet>
#include <QWidget>

#include <functional>

class CommandButton;
class EditBox;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QTableView;

namespace documents {

// The list of a period's charges, credit notes, payments or prepayments across all tenants.
// Several may be open at once, each with its own mode.
class frmShow : public QWidget
{
    Q_OBJECT
    // Written by the entry screen this list opened, after it saved (7 payments, 10 charges).
    Q_PROPERTY(int m_enmFromForm MEMBER m_enmFromForm)
public:
    explicit frmShow(ListKind kind, QWidget *parent = nullptr);

    ListKind mode() const { return m_enmSetup; }
    int m_enmFromForm = 0;

    // Prints the document of a row; the default asks the report library.
    std::function<void(qint32 documentId, int reportKind)> printDocument;

    void Form_Activate();
    void cboType_Click();
    void chkShowAll_Click();
    void eqeDate_Validate(bool fromBox);
    void qvbDate_Click(bool fromBox);
    void mvwCharge_DateClick(const QDate &date);
    void flgShow_Click();
    void flgShow_DblClick();
    // Opens the selected payment or prepayment for a change.
    void qvbEdit_Click();
    void qvbNew_Click();
    void qvbPrint_Click();

    // Reads the list of the window's mode for the period in the date boxes: its first rows at
    // once, the rest of a long list from the event loop.
    void reload();
    // True while the rest of a long list is still to be read.
    bool isFilling() const { return m_rest.pending(); }

    // Puts the printed picture into the row of that document, when it is listed.
    void markPrinted(qint32 documentId);
    // The document details screen opened from this list printed that payment's receipt.
    Q_INVOKABLE void markPaymentPrinted(qint32 paymentId) { markPrinted(paymentId); }

    // Grid rows counted with the header as row 0, as the handlers see them.
    int gridRows() const;
    int currentGridRow() const;
    void setCurrentGridRow(int row);
    // The records of the list, record i in grid row i + 1.
    int recordCount() const;
    qint32 recordId(int gridRow) const;
    const QVector<ChargeRow> &charges() const { return m_arrCharges; }
    const QVector<CreditNoteRow> &creditNotes() const { return m_arrCreditNotes; }
    const QVector<PaymentRow> &payments() const { return m_arrPayments; }
    QTableView *grid() const { return m_flgShow; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void Form_Load();
    // Reads the list into the records of the window's mode; firstRows > 0 reads only those;
    // afterRows > 0 adds the rows that follow the first ones read.
    bool readList(const ListPeriod &period, qint32 type, bool showAll, int firstRows, bool *more, int afterRows = 0);
    // Shows the records read; rest: they complete a list whose first rows are shown.
    void fillGrid(bool rest);
    QStringList rowCells(int record) const;
    bool rowPicture(int record, int column) const;
    void Fill_ChargeGrid(bool rest = false);
    void Fill_CreditNoteGrid();
    void Fill_PaymentGrid();
    bool readPeriod(ListPeriod *period) const;
    qint32 chosenType() const;
    void afterLoad();
    bool isDataRow(int gridRow) const;
    void correctPeriod(bool fromBox);
    void disableRowCommands();
    // The payment's details screen.
    void openDocumentDetails(qint32 paymentId);
    // The row's payment or prepayment may be changed (Edit).
    bool editAllowed(int gridRow) const;

    const ListKind m_enmSetup;
    const ListSetup &m_setup;
    QVector<GridColumnFormat> m_columns;
    QVector<ChargeRow> m_arrCharges;
    QVector<CreditNoteRow> m_arrCreditNotes;
    QVector<PaymentRow> m_arrPayments;     // payments or prepayments, by mode
    QVector<QStringList> m_chargeCells;    // a charge's type and outstanding amount are read with it
    QSet<int> m_printedMarks;              // records marked printed since they were read
    ListModel *m_model = nullptr;
    bool m_bolLoading = false;
    bool m_bolDateChanged = false;
    bool m_bolFromDate = false;
    ListRest m_rest;
    int m_filledCurrentRow = 0;    // where the last fill left the current row
    bool m_bolShowLast = false;    // bring the last record into view once the list is whole

    QLabel *m_lblType = nullptr;
    QComboBox *m_cboType = nullptr;
    EditBox *m_eqeFrom = nullptr;
    CommandButton *m_qvbFrom = nullptr;
    EditBox *m_eqeTo = nullptr;
    CommandButton *m_qvbTo = nullptr;
    QCalendarWidget *m_mvwCharge = nullptr;
    QTableView *m_flgShow = nullptr;
    QCheckBox *m_chkShowAll = nullptr;
    CommandButton *m_qvbEdit = nullptr;
    CommandButton *m_qvbNew = nullptr;
    CommandButton *m_qvbPrint = nullptr;
    CommandButton *m_qvbClose = nullptr;
};

// A new list window of that mode in the main window; null without a main window.
frmShow *Show_TransactionList(ListKind kind);

}
