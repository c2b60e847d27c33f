#pragma once

#include "program/documents/ChargeRules.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <utility>

class CommandButton;
class EditBox;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace documents {

// "Charges": one new charge, single rent or credit note for one tenancy at a time.
class frmCharge : public QWidget
{
    Q_OBJECT
public:
    // What an opener sets before the screen shows.
    struct Preset
    {
        ChargeKind kind = ChargeKind::Charge;
        qint32 tenantId = 0;
        qint32 unitId = 0;
        int callerCode = CallerNone;
        QPointer<QObject> opener;   // told to refresh after a save, when the caller code asks for it
        int monthIndex = -1;        // rent month and year list indexes, read for the rent run
        int yearIndex = -1;
    };

    explicit frmCharge(const Preset &preset, QWidget *parent = nullptr);

    // An open screen given a new preset: asks the close question first when there are
    // unsaved changes; false keeps the document shown (its save was refused or failed).
    bool takePreset(const Preset &preset);

    // The finder of the tenant button: tenant and unit ID, 0 when none was chosen.
    std::function<std::pair<qint32, qint32>()> findTenant;

    void optCharge_Click(ChargeKind kind);
    void qvbNew_Click();
    bool qvbSave_Click();
    void qvbPrint_Click();
    void qvbTent_Click();
    void qvbDate_Click(bool dueDate);
    void mvwCharge_DateClick(const QDate &date);
    void cboType_Click();
    void cboMonthYear_Click(QComboBox *list);

    // The leave checks of the entry boxes; each acts only after typing in the box.
    bool eqeTenant_Leave();
    bool eqeDate_Leave(bool dueDate);
    bool eqeAmount_Leave();
    bool txtCode_Leave();
    void txtComment_Leave();

    void Enable_Controls(bool enabled);
    void Clear_Form();
    void Load_Months();
    bool Get_TenantInfo(qint32 tenantId, qint32 unitId, const QString &tenantNumber);
    bool Get_RentTenantInfo(qint32 tenantId, qint32 unitId, const QString &tenantNumber);
    bool Save_Charge();
    bool Save_CreditNote();
    bool Save_Rent();

    ChargeKind kind() const { return m_kind; }
    bool isChanged() const { return m_blnChanged; }
    int callerCode() const { return m_preset.callerCode; }
    // The charge or credit note being entered (a credit note's date is its charge date).
    const ChargeRecord &charge() const { return m_charge; }
    const RentRecord &rent() const { return m_rent; }
    QDate monthFrom() const { return m_dteFrom; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    bool askToSave();
    void Form_Load();
    void applyKind();
    bool takeTenancy(qint32 tenantId, qint32 unitId, const QString &tenantNumber, const QString &location);
    void showTenancy(const TenancyInfo &info);
    void startNewDocument();
    bool setMonthWindow();
    void proposeMonthRent();
    void Set_DefaultpayType();
    void refreshOpener();
    void saved();
    void changed();
    void refuse(QLineEdit *box, const QString &title, const QString &text);
    bool amountStorable();
    // False after the "No rent in force" box for a month the tenancy owes without a rent.
    bool rentInForce(const RentProposal &proposal);
    void showNumber(const QString &number);
    bool numberAuto() const;
    qint32 chargeDays() const;

    Preset m_preset;
    ChargeKind m_kind = ChargeKind::Charge;
    ChargeRecord m_charge;
    RentRecord m_rent;
    TenancyInfo m_tenancy;          // rent mode: the tenancy looked up
    QDate m_dteFrom;
    QDate m_dteTo;
    int m_intListIndex = -1;

    bool m_blnChanged = false;
    bool m_blnEdited = false;
    bool m_blnFilling = false;
    bool m_blnDueDate = false;
    bool m_blnLoading = false;

    std::array<QRadioButton *, 3> m_optCharge{};
    std::array<QLabel *, 8> m_lblCharge{};
    QLineEdit *m_eqeTenant = nullptr;
    CommandButton *m_qvbTent = nullptr;
    QListWidget *m_lvwTenant = nullptr;
    EditBox *m_eqeChDate = nullptr;
    CommandButton *m_qvbChDate = nullptr;
    QComboBox *m_cboMonth = nullptr;
    EditBox *m_eqeDueDate = nullptr;
    CommandButton *m_qvbDueDate = nullptr;
    QComboBox *m_cboYear = nullptr;
    QCheckBox *m_chkPrinted = nullptr;
    QCalendarWidget *m_mvwCharge = nullptr;
    EditBox *m_eqeAmount = nullptr;
    QLabel *m_lblRent = nullptr;
    QComboBox *m_cboType = nullptr;
    QLineEdit *m_txtCode = nullptr;
    QLabel *m_lblShowCode = nullptr;
    QLineEdit *m_txtComment = nullptr;
    CommandButton *m_qvbNew = nullptr;
    CommandButton *m_qvbPrint = nullptr;
    CommandButton *m_qvbSave = nullptr;
    CommandButton *m_qvbClose = nullptr;
};

// Shows the one charge screen in the main window; an open one takes the new preset.
frmCharge *Show_ChargeScreen(const frmCharge::Preset &preset);

}
