#pragma once

#include "common/DialogService.h"
#include "program/documents/ChargeRules.h"
#include "program/documents/DocumentDeletion.h"
#include "program/documents/DocumentDetails.h"

#include <QPointer>
#include <QWidget>

#include <array>

class CommandButton;
class EditBox;
class FlexGrid;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace documents {

// The refresh code the tenant screen takes when the document screen closes.
constexpr qint32 RefreshDocumentClosed = 12;

// "Document Details": one payment, prepayment, rent, charge or credit note of one tenancy,
// with Edit/Update, Delete and Print as the document allows.
class frmDocument : public QWidget
{
    Q_OBJECT
public:
    // What an opener sets before the screen shows: one document key (the first that is not
    // 0 is shown), the caller code and the opener whose list row a print marks.
    struct Preset
    {
        qint32 paymentId = 0;
        qint32 prepaymentId = 0;
        qint32 rentId = 0;
        qint32 chargeId = 0;
        qint32 creditNoteId = 0;
        int callerCode = CallerNone;
        QPointer<QObject> opener{};   // none for an opener with no list to mark
    };

    explicit frmDocument(const Preset &preset, QWidget *parent = nullptr);

    // An open screen shown again shows the new preset's document; an edit in progress is
    // dropped only when the user agrees. False keeps the document shown.
    bool takePreset(const Preset &preset);

    void qvbEdit_Click();
    // Update while editing, otherwise Delete.
    void qvbDelete_Click();
    void qvbPrint_Click();
    void qvbPayDate_Click();
    void mvwPayment_DateClick(const QDate &date);
    // An applied amount typed into row `row` (0 is the first document) of the re-division,
    // committed as when its cell is left.
    void flgDocs2_Commit(int row, const QString &text);
    bool eqePayDate_Leave();
    // Leaving the amount box: false when it holds no amount, or one not above zero, its box
    // shown; else the over-allocation warning, once per leave.
    bool eqeAmount_Leave();

    bool isEditing() const { return m_editing; }
    const DocumentView &document() const { return m_view; }
    const QVector<InvoiceAllocation> &invoices() const { return m_arrInvoices; }
    int callerCode() const { return m_preset.callerCode; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void Form_Load();
    void showDocument();
    void showCommands();
    void endEdit();
    void emptyScreen();
    void Fill_InvoiceGrid();
    void refreshRow(int row);
    // warn: the over-allocation box may come (the amount box left, a grid cell committed, the
    // Update); a key press in the amount box only recomputes.
    void Check_Reallocation(bool warn);
    void eqeAmount_Change();
    // The amount typed; none when it is refused, its box shown.
    std::optional<Currency> amountTaken();
    bool Update_Document();
    Deletion Delete_Document(bool payment);
    void loadTypes();
    void markOpenerPrinted();
    void message(const QString &title, const QString &text, Dialogs::Icon icon);

    Preset m_preset;
    DocumentView m_view;
    QVector<InvoiceAllocation> m_arrInvoices;
    OverAllocationWarning m_warning;
    Currency m_unapplied;
    QDate m_editDate;       // the date box's date as last accepted
    bool m_editing = false;
    bool m_blnFieldEdited = false;
    bool m_blnFilling = false;

    std::array<QLabel *, 9> m_lbDoc{};
    QTreeWidget *m_lvwTenant = nullptr;
    QLabel *m_lblPayNum = nullptr;
    QCheckBox *m_chkPrinted = nullptr;
    QLabel *m_lblPayDate = nullptr;
    EditBox *m_eqePayDate = nullptr;
    CommandButton *m_qvbPayDate = nullptr;
    QCalendarWidget *m_mvwPayment = nullptr;
    QLabel *m_lblPayType = nullptr;
    QComboBox *m_cboType = nullptr;
    QLabel *m_lblAmount = nullptr;
    EditBox *m_eqeAmount = nullptr;
    QLabel *m_lblUnapplied = nullptr;
    QLabel *m_lblUnDist = nullptr;
    QLabel *m_lblAPBatch = nullptr;
    QLabel *m_lblpayor = nullptr;
    QLabel *m_lblComment = nullptr;
    QLineEdit *m_eqeComment = nullptr;
    FlexGrid *m_flgDocs = nullptr;
    FlexGrid *m_flgDocs2 = nullptr;
    CommandButton *m_qvbEdit = nullptr;
    CommandButton *m_qvbDelete = nullptr;
    CommandButton *m_qvbPrint = nullptr;
    CommandButton *m_qvbClose = nullptr;
};

// Shows the one document screen in the main window on the preset's document; an open one
// shows the new document.
frmDocument *showDocumentDetails(const frmDocument::Preset &preset);
// The same for one document of a kind. An opener with the caller code of the tenant screen
// takes the refresh code on closing (property "m_enmFromForm"); the tenant screen and the
// transaction lists mark a printed payment's row through their invokable
// markPaymentPrinted(qint32 paymentId).
frmDocument *showDocumentDetails(DocumentKind kind, qint32 id, int callerCode, QObject *opener);

}
