#pragma once

#include "program/documents/DocumentDeletion.h"
#include "program/tenants/TenancyRules.h"
#include "program/tenants/TenancyStore.h"
#include "program/tenants/TenantLedgers.h"
#include "program/tenants/TenantContext.h"
#include "program/tenants/TenantRecord.h"
#include "program/tenants/TenantStore.h"
#include "program/household/HouseholdRecords.h"
#include "program/household/ui/RecordHost.h"

#include "common/ProratedRent.h"
#include "platform/data/Recordset.h"

#include <QVector>
#include <functional>
#include <QWidget>

class CommandButton;
class EditBox;
class FlexGrid;
class ProratedTable;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace household { class HouseholdPage; }

namespace tenants {

// "Tenants": properties, their units and tenancies in a tree; one tenancy shown on six
// pages, with New, Print, Save and Close. The rules it applies live in TenantScreenRules,
// the reads and writes in TenantStore.
class frmTenant : public QWidget, private household::RecordHost<TenantContext, TenantInfo>
{
    Q_OBJECT
    // The entry screens a save refreshes set it by name.
    Q_PROPERTY(qint32 m_enmFromForm MEMBER m_enmFromForm)
public:
    explicit frmTenant(const TenantContext &context, QWidget *parent = nullptr);
    ~frmTenant() override;

    // Set by the payment, charge and document screens; acted on at the next activation.
    qint32 m_enmFromForm = 0;
    qint32 m_enmWhatDocument = 0;
    qint32 m_lngCurTentID = 0;

    // Commands and events, public for the main window and the tests.
    void Form_Activate();
    void Form_Deactivate();
    void Get_TreeviewTenant(int showPast);
    void Update_TreeDisplay();
    void Get_TenantInfo(qint32 tenantId, qint32 unitId);
    bool qvbSave_Click();
    void qvbSearch_Click();
    void tvwTenant_NodeClick(QTreeWidgetItem *node);
    void jumpTo();
    void Export_Tenant();

    // The tenancy account (frmTenantAccount.cpp).
    void ReCalculate_Rent();
    Currency Return_CurrentRent();
    void Set_CurrentRent(Currency rent, bool recalculate);
    const QVector<RentRow> &rentSchedule() const { return m_rsUnitRent; }
    const QVector<PaymentRow> &paymentPlan() const { return m_rsUnitPayment; }
    const QVector<NoticeInfo> &notices() const { return m_arrNotices; }

    // A move of the tenancy (tenant, unit) to another unit: before it, the screen showing that
    // tenancy settles its edits with the save question (false: they could not be kept, so the
    // tenancy must not move); after it, that screen shows the tenancy in its new unit.
    bool settleTenancy(qint32 tenantId, qint32 unitId);
    void showMovedTenancy(qint32 tenantId, qint32 fromUnitId, qint32 toUnitId);

    // The Printed box of the shown page's row of that document is ticked.
    void markDocumentPrinted(int documentKind, qint32 id);

    const TenantInfo &record() const { return m_Tenant; }
    bool isChanged() const { return m_blnChanged || m_blnDetailChanged || m_blnNoticeChanged; }
    QTreeWidget *tree() const { return m_tvwTenant; }
    // The tree node of a key ("P1", "U3", "T5,U3"), its property and unit read first; null when none.
    QTreeWidgetItem *revealNode(const TenantTreeKey &key, qint32 propertyId);

    // The Details page: the household page and what it asks of this screen (frmTenantHousehold.cpp).
    household::HouseholdPage *householdPage() const { return m_household; }
    void Show_PreviousCoTenants();
    void Show_PreviousDependants();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building (frmTenantLayout.cpp)
    void buildWindow();
    QWidget *buildGeneralPage();
    QWidget *buildOtherPage();
    QWidget *buildNoticesPage();
    QWidget *buildChargesPage();
    QWidget *buildPaymentsPage();
    void connectFields();

    // Shell, record and saving (frmTenant.cpp)
    void Form_Load();
    bool askToSave(bool withCancel);
    void setCommand(const QString &name, bool enabled);
    void showStatus(const QString &text);
    void setBrowsingEnabled(bool enabled);
    void Clear_TheUDT();
    void Clear_TheForm();
    void Enable_Controls(bool enabled);
    void Display_TenantInfo();
    void showTenancyColumns();
    // The tenancy columns as stored after a write of the tenant and tenancy rows; false, with
    // the box that says why, when the write was refused or failed.
    bool settleTenancyWrite(const TenancyWritten &written, const QString &location);
    void Get_TenantAddress(qint32 tenantId, qint32 unitId);
    void Display_OtherInfo();
    void applyExportState();
    bool copyControlsToRecord(TenantInfo *info);

    // Tree (frmTenantTree.cpp)
    void fillChildren(QTreeWidgetItem *node);
    void selectTenancy(qint32 tenantId, qint32 unitId, qint32 propertyId);
    void loadNode(const TenantTreeKey &key);
    void qvbCollapse_Click();
    void qvbExpand_Click();

    // General page and tabs (frmTenantGeneral.cpp)
    void markChanged();
    void sstTenant_Click(int previous);
    bool leaveField(QWidget *field);
    void showCalendar(int target);
    void mvwTent_DateClick(const QDate &date);
    void cboStatus_Click(int index);
    void Change_NotAllowed();
    void restoreStatusList();
    QString headingText() const;
    static void showDate(EditBox *box, const QDate &date);

    // Tenancy account: status changes, rent schedule, payment plan, notices, market rent
    // (frmTenantAccount.cpp)
    FlexGrid *buildRentGrid(QWidget *page);
    FlexGrid *buildPlanGrid(QWidget *page);
    FlexGrid *buildNoticeGrid(QWidget *page);
    void connectAccount();
    bool accountKey(QObject *watched, QEvent *event);
    void changeStatus(StatusAction action, int chosen);
    bool loadProratedTable(ProratedTable *table, const QString &location);
    void Get_UnitRent(qint32 tenantId, qint32 unitId);
    void showRentSchedule();
    void showStoredSchedule();
    // After a write refused over another workstation's change: the switch as stored.
    void showStoredSwitch();
    void fillRentRow(int row);
    void fillRentRow(int row, const QVector<RentRow> &shown);
    void fillRentRows();
    void rentCellCommitted(int row, int column, const QString &text);
    void rentRefused(int column, const QString &text);
    void addRentRow();
    // True when the question was answered Yes; No leaves the key to the edit box.
    bool deleteRentRow(int row);
    void rentAmountTyped();
    void Calculate_FirstRent(const RentRow &first);
    void Calculate_LastRent(const QDate &end, const QDate &start, Currency amount);
    void storeMonthRent(bool first, const std::function<std::optional<Currency>(const ProratedTable &)> &compute);
    void showAddedRow(FlexGrid *grid, int gridRow, int column, const std::function<void(int)> &fill);
    void Get_UnitPayment(qint32 tenantId, qint32 unitId);
    void showPaymentPlan();
    void fillPlanRow(int row);
    void colourPlanRow(int row);
    void planCellCommitted(int row, int column, const QString &text, qint32 id);
    void planRefused(int column, const QString &text);
    bool planAmountsStorable();
    void addPlanRow();
    bool deletePlanRow(int row);
    void Get_Notices(qint32 tenantId, qint32 unitId);
    void fillNoticeRow(int row);
    void noticeCellCommitted(int row, int column, const QString &text, qint32 id);
    void addNotice();
    bool storeNoticeRow(int index);
    bool Save_NoticeInfo();
    void chkMarketRent_Click(bool checked);
    // The new rent of the market-rent switch or the recalculation: shown at once, written with
    // the tenancy at Save over the schedule as this screen read it, dropped by No at the close.
    struct PendingRepricing
    {
        Repricing what;
        bool recalculate = false;   // the first and last month's rents follow
        ProratedTable table;
    };
    std::optional<PendingRepricing> m_repricing;
    void stageRepricing(const Repricing &what, bool recalculate, const QString &location);
    // The schedule as the grid shows it: as stored with the pending new rent, then the periods
    // being entered.
    QVector<RentRow> shownSchedule() const;
    std::optional<ScheduleSave> repricingSave() const;
    void settleRepricing(const QVector<RentRow> &stored);
    void refuseStaleRepricing();
    void showUnitHeld(const UnitHolder &holder, int wanted);
    QVector<RentRow> m_rsUnitRent;
    QVector<PaymentRow> m_rsUnitPayment;
    QVector<NoticeInfo> m_arrNotices;
    Currency m_rentDetailBase;          // the base rent the add-on screen shows
    // The Charges and Payments pages, the balance and the document actions (frmTenantLedger.cpp)
    struct SelectedDocument
    {
        int kind = NoDocument;
        qint32 id = 0;
        bool printed = false;
    };
    void connectLedgers();
    int chargePage() const;
    int paymentPage() const;
    QTableWidget *ledgerGridOf(int documentKind) const;
    void optCharge_Click(int index);
    void optPay_Click(int index);
    void showLedgerPage(int documentKind);
    void resetLedgerGrid(QTableWidget *grid, int documentKind);
    void rebuildDocumentList(int documentKind);
    void loadLedger(int documentKind);
    void reloadLedgerPage(int documentKind);
    template <class Row, class Read, class Cells>
    void loadLedgerRows(int documentKind, qint32 tenantId, qint32 unitId, QVector<Row> &list, Read read, Cells cells);
    void Get_Rents(qint32 tenantId, qint32 unitId);
    void Get_Charges(qint32 tenantId, qint32 unitId);
    void Get_CreditNotes(qint32 tenantId, qint32 unitId);
    void Get_Payments(qint32 tenantId, qint32 unitId);
    void Get_Prepayments(qint32 tenantId, qint32 unitId);
    void Calc_Balance();
    void fitBalanceBox();
    // The Balance box's room without a tenancy: the balance's six lines, 24 characters wide.
    static constexpr int BalanceLines = 6;
    static constexpr int BalanceChars = 24;
    SelectedDocument selectedDocument(QTableWidget *grid) const;
    void openSelectedDocument(QTableWidget *grid);
    void openDocumentDetails(int documentKind, qint32 id);
    void qvbNew_Click();
    void qvbPrint_Click();
    void deleteSelectedDocument(QTableWidget *grid);
    documents::Deletion deleteDocument(int documentKind, qint32 id);
    QVector<RentLedgerRow> m_arrRents;
    QVector<ChargeLedgerRow> m_arrCharges;
    QVector<CreditNoteLedgerRow> m_arrCreditNotes;
    QVector<PaymentLedgerRow> m_arrPayments;
    QVector<PrepaymentLedgerRow> m_arrPrepayments;
    int m_intEditGrid = -1;
    // The Details page (frmTenantHousehold.cpp)
    QWidget *buildHouseholdPage();
    void loadHousehold();
    void clearHousehold();
    void Display_Occupants();
    bool copyHousehold();
    bool saveHousehold();
    qint32 ownerId() const override;
    QDate wantedMoveIn() const override;
    void setOwnerValue(int row, const QVariant &value) override;
    void setOwnerBenefits(const household::Benefits &benefits) override;
    bool saveOwner() override;
    void householdChanged(bool pending) override;
    household::IncomeTotalTexts incomeTotals(bool ownerShown, qint32 contactId) override;
    QString moveOutQuestion(const QString &memberName, const QDate &moveOut) const override;
    household::HouseholdPage *m_household = nullptr;

    TenantContext m_context;
    TenantInfo m_Tenant;
    // The tenancy as this screen last read or wrote it: a save writes what was changed since.
    TenantInfo m_tenancyRead;
    data::Recordset m_rsIncomeFields;
    bool m_blnLoading = false;
    bool m_blnChanged = false;
    bool m_blnDetailChanged = false;
    bool m_blnNoticeChanged = false;
    bool m_blnTextChanged = false;
    bool m_blnRentDetailOpen = false;
    bool m_closing = false;
    qint32 m_lngNodeTenantID = 0;
    int m_intDateTarget = 0;
    int m_currentPage = 0;
    QWidget *m_refusedField = nullptr;

    QLabel *m_lblJumpTo = nullptr;
    QLineEdit *m_txtJumpTo = nullptr;
    CommandButton *m_qvbSearch = nullptr;
    QLabel *m_lblTenant = nullptr;
    QLabel *m_lblTentRent = nullptr;
    QTreeWidget *m_tvwTenant = nullptr;
    QTabWidget *m_sstTenant = nullptr;
    QCalendarWidget *m_mvwTent = nullptr;
    CommandButton *m_qvbCollapse = nullptr;
    CommandButton *m_qvbExpand = nullptr;
    QCheckBox *m_chkShowPast = nullptr;
    CommandButton *m_qvbEdit = nullptr;
    CommandButton *m_qvbNew = nullptr;
    CommandButton *m_qvbPrint = nullptr;
    CommandButton *m_qvbSave = nullptr;
    CommandButton *m_qvbClose = nullptr;

    // General
    QLabel *m_lblShowCode = nullptr;
    QTreeWidget *m_lvwProperty = nullptr;
    QLineEdit *m_txtLast = nullptr;
    QLineEdit *m_txtFirst = nullptr;
    QLineEdit *m_txtMiddle = nullptr;
    QListWidget *m_lvwAddress = nullptr;
    QLineEdit *m_mebPhone[3] = {};
    QLineEdit *m_txtEmail = nullptr;
    QLabel *m_lblExport = nullptr;
    EditBox *m_eqeTenDate = nullptr;
    CommandButton *m_qvbTenDate = nullptr;
    QComboBox *m_cboStatus = nullptr;
    EditBox *m_eqeStatusChange = nullptr;
    CommandButton *m_qvbStatusChange = nullptr;
    QTreeWidget *m_lvwBalance = nullptr;
    QLabel *m_lblOccupants = nullptr;
    QListWidget *m_lvwOccupants = nullptr;
    QComboBox *m_cboTentReport = nullptr;
    QList<QLabel *> m_generalCaptions;

    // Other
    QLabel *m_lblOUnitDesc = nullptr;
    QCheckBox *m_chkMarketRent = nullptr;
    QLabel *m_lblMktRent = nullptr;
    EditBox *m_eqeMoveIn = nullptr;
    CommandButton *m_qvbMoveIn = nullptr;
    QLabel *m_lblFirstRent = nullptr;
    FlexGrid *m_flgRent = nullptr;
    CommandButton *m_qvbRentDetail = nullptr;
    EditBox *m_eqeMoveOut = nullptr;
    CommandButton *m_qvbMoveOut = nullptr;
    QLabel *m_lblLastRent = nullptr;
    QComboBox *m_cboMOReason = nullptr;
    QLineEdit *m_txtMODetail = nullptr;
    FlexGrid *m_flgUnPay = nullptr;
    QComboBox *m_cboBank = nullptr;
    QLineEdit *m_txtBBranch = nullptr;
    QLineEdit *m_txtBAccount = nullptr;
    QLineEdit *m_txtBOwner = nullptr;

    // Notices, Charges, Payments
    QPlainTextEdit *m_txtNotes = nullptr;
    FlexGrid *m_msfgNotice = nullptr;
    QRadioButton *m_optCharge[3] = {};
    QTableWidget *m_flgCharge = nullptr;
    QRadioButton *m_optPay[2] = {};
    QTableWidget *m_flgPayment = nullptr;
};

// Shows the one tenant screen in the main window, creating it when it is not open.
frmTenant *Show_TenantScreen();

}
