#pragma once

#include "common/DialogService.h"
#include "program/documents/PaymentAllocation.h"
#include "program/documents/PaymentSave.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <utility>

class CommandButton;
class EditBox;
class FlexGrid;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace documents {

// "Payments": one payment (spread over the tenancy's open rents and charges) or one
// prepayment for one tenancy at a time.
class frmPayment : public QWidget
{
    Q_OBJECT
public:
    enum Mode { PrepaymentMode = 0, PaymentMode = 1 };
    // What an opener sets before the screen shows.
    struct Preset
    {
        Mode mode = PaymentMode;
        qint32 tenantId = 0;
        qint32 unitId = 0;
        int callerCode = CallerNone;
        QPointer<QObject> opener;   // told to refresh after a save, when the caller code asks for it
    };

    explicit frmPayment(const Preset &preset, QWidget *parent = nullptr);

    // An open screen shown again: the preset is kept for the next mode switch and save.
    void takePreset(const Preset &preset);

    // The finders: tenant and unit ID (0 when none was chosen); the bank code and its
    // description (empty when none); the document to spend (no IDs when none).
    std::function<std::pair<qint32, qint32>(bool showPast)> findTenant;
    std::function<std::pair<QString, QString>()> findBank;
    std::function<SpendableDocument(qint32 tenantId)> findDocument;
    // The ledger's bank code check (its box shown when the code is unknown) and description.
    std::function<bool(const QString &code, QString &caption)> checkBankCode;
    std::function<QString(const QString &code)> bankDescription;

    void optPay_Click(Mode mode);
    void cboTrans_Click();
    void cboType_Click();
    void qvbTent_Click();
    void qvbBankCode_Click();
    void qvbDocument_Click();
    void qvbPayDate_Click();
    void mvwPayment_DateClick(const QDate &date);
    void chkAutoPrepay_Click();
    void qvbInvoices_Click();
    void qvbNew_Click();
    bool qvbSave_Click();
    void qvbPrint_Click();
    // A click on the Apply cell of grid row `row` (0 is the first document).
    void flgInvoice_Click(int row);
    // An applied amount typed for grid row `row`, committed as when its cell is left.
    void flgInvoice_Commit(int row, const QString &text);

    // The leave checks of the entry boxes; each acts only after typing in the box (an
    // emptied bank code box always takes the company's code back).
    bool txtTenant_Leave();
    bool eqePayDate_Leave();
    void txtPayor_Leave();
    bool eqeBankCode_Leave();
    bool txtDocument_Leave();
    bool eqeAmount_Leave();
    bool txtCode_Leave();
    void txtComment_Leave();

    void Enable_Controls(bool enabled);
    void Clear_Form(bool keepTenancy);
    bool Get_TenantInfo(qint32 tenantId, qint32 unitId, const QString &tenantNumber);
    void Get_Invoices();
    void Set_DefaultBank();
    bool Save_Payment();
    bool Save_Prepayment();

    Mode mode() const { return m_mode; }
    bool isChanged() const { return m_blnChanged; }
    const PaymentRecord &payment() const { return m_payment; }
    const PaymentAllocation &allocation() const { return m_allocation; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void Form_Load();
    void applyMode();
    void applyTrans();
    void Fill_InvoiceGrid();
    void refreshRow(int row);
    void Check_Redistribution();
    void updateSaveFromGrid();
    bool askPrepaymentNumber(QString *number);
    void refreshOpener();
    void changed();
    void edited();
    void message(const QString &title, const QString &text, Dialogs::Icon icon);
    // The box of an applied amount that is no amount.
    void appliedRefused();
    void showNumber(const QString &number);
    bool numberAuto() const;
    bool bankMulti() const;
    bool autoPrepayOption() const;
    qint32 prepaymentType() const;
    QString companyBank() const;
    PrepaymentRecord prepaymentRecord() const;

    Preset m_preset;
    Mode m_mode = PaymentMode;
    PaymentRecord m_payment;
    QString m_documentNumber;
    Currency m_documentRemaining;
    PaymentAllocation m_allocation;

    bool m_blnChanged = false;
    bool m_blnGridChanged = false;
    bool m_blnFieldEdited = false;
    bool m_blnLoading = false;
    bool m_blnResetting = false;
    bool m_blnSkipGridClick = false;

    std::array<QRadioButton *, 2> m_optPay{};
    std::array<QLabel *, 12> m_lblPayment{};
    QLineEdit *m_txtTenant = nullptr;
    CommandButton *m_qvbTent = nullptr;
    QListWidget *m_lvwTenant = nullptr;
    QComboBox *m_cboTrans = nullptr;
    EditBox *m_eqePayDate = nullptr;
    CommandButton *m_qvbPayDate = nullptr;
    QCalendarWidget *m_mvwPayment = nullptr;
    QCheckBox *m_chkPrinted = nullptr;
    QLineEdit *m_txtPayor = nullptr;
    QLabel *m_lblBankCode = nullptr;
    EditBox *m_eqeBankCode = nullptr;
    CommandButton *m_qvbBankCode = nullptr;
    QLabel *m_lblBankDesc = nullptr;
    QComboBox *m_cboType = nullptr;
    QLineEdit *m_txtDocument = nullptr;
    CommandButton *m_qvbDocument = nullptr;
    EditBox *m_eqeAmount = nullptr;
    QLabel *m_lblAppAmount = nullptr;
    QLabel *m_lblUnDist = nullptr;
    QCheckBox *m_chkAutoPrepay = nullptr;
    QLabel *m_lblPrepayNum = nullptr;
    QLabel *m_lblPrepayAmt = nullptr;
    QLineEdit *m_txtCode = nullptr;
    QLabel *m_lblShowCode = nullptr;
    QLineEdit *m_txtComment = nullptr;
    CommandButton *m_qvbInvoices = nullptr;
    FlexGrid *m_flgInvoice = nullptr;
    QCheckBox *m_chkShowPast = nullptr;
    CommandButton *m_qvbNew = nullptr;
    CommandButton *m_qvbPrint = nullptr;
    CommandButton *m_qvbSave = nullptr;
    CommandButton *m_qvbClose = nullptr;
};

// Shows the one payment screen in the main window; an open one is brought to the front and
// keeps its entry.
frmPayment *Show_PaymentScreen(const frmPayment::Preset &preset);

}
