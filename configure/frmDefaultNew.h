#pragma once

#include "configure/AccountingLookups.h"
#include "configure/FinderCalls.h"
#include "platform/data/Recordset.h"

#include <QDialog>
#include <QList>

#include <initializer_list>

class CommandButton;
class EditBox;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

// The editor of the company defaults: thirteen pages over the library's working copy of the one
// Defaults row, written back in one update when the dialog closes with changes. At first start
// (no accounting method yet) OK stays disabled until a method is picked.
class frmDefaultNew : public QDialog
{
    Q_OBJECT
public:
    explicit frmDefaultNew(QWidget *parent = nullptr);
    ~frmDefaultNew() override;

    bool isDirty() const { return m_bolDirty; }
    // The frame the page list shows (0 to 12).
    int currentFrame() const;
    // Runs the leave check of an entry box as the focus leaves it; false when leaving is refused
    // (the focus then stays in the box with its text selected).
    bool validate(QWidget *box);
    // A finder button's click, by the button's name ("qvbGroupCode").
    void runFinder(const QString &buttonName);
    // OK and Cancel; each closes the dialog unless a save failed and the user kept it open.
    void qvbOK_Click();
    void qvbCancel_Click();
    void lstDefault_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct CodeRow
    {
        EditBox *box = nullptr;
        CommandButton *finder = nullptr;
        QLabel *description = nullptr;
        QString column;
        enum Kind { Group, AccountSet, Terms, TaxGroup } kind = Group;
        bool vendor = false;
    };
    struct BatchPage
    {
        QRadioButton *batch[2] = {nullptr, nullptr};
        QCheckBox *post = nullptr;
        bool postFollowsBatch = false;   // append clears and disables posting
        QLineEdit *description = nullptr;
        EditBox *bank = nullptr;
        CommandButton *bankFinder = nullptr;
        QLabel *bankName = nullptr;
        QRadioButton *duplicates[2] = {nullptr, nullptr};
        QString batchColumn, postColumn, descriptionColumn, bankColumn, duplicatesColumn;
    };

    // Building (frmDefaultFrame.cpp, frmDefaultPages.cpp)
    void buildFrame();
    QGroupBox *addFrame(int index, const QString &caption);
    // A row of a page: a caption beside its control, or without a caption a control across
    // the page; several controls after one caption stand one below the other.
    static void addRow(QWidget *frame, const QString &caption, QWidget *control);
    static void addStacked(QWidget *frame, const QString &caption, std::initializer_list<QWidget *> controls);
    // A finder button of a page: the find image, the given tip.
    CommandButton *addFinder(const QString &name, const QString &tip, QWidget *frame);
    void buildGeneral();
    void buildApplicant();
    void buildUnitProperty();
    void buildRentsCharges();
    void buildPayments();
    void buildIncome();
    void buildBatchPage(int frame, BatchPage &page, const QString &heading, const QString &documents,
                        bool withPost, bool postFollowsBatch, bool jobCaptions, const QString &prefix);
    void buildMaintenance();
    void buildCodeRows(QGroupBox *frame, QList<CodeRow> &rows, bool vendor);
    void buildTenant();
    void buildVendors();
    QCheckBox *addCheck(QWidget *frame, const QString &name, const QString &caption, const QString &column,
                        bool integerFlag);
    QComboBox *addOptionList(QWidget *frame, const QString &name, const QString &column);
    EditBox *addDayCount(QWidget *frame, const QString &name, const QString &column);
    EditBox *addAmount(QWidget *frame, const QString &name, const QString &column);
    QComboBox *addRevenueList(QWidget *frame, const QString &name, const QString &column);
    void watchEntry(QLineEdit *box);

    // Loading and showing
    void Form_Load();
    void Fill_PageList();
    void Display_Defaults();
    void showCodes(const QList<CodeRow> &rows);
    void showBatchPage(BatchPage &page, bool loadPost);
    void Enable_GeneralOptions(bool enabled);
    void Load_RevenueAccounts(QComboBox *list);
    void Load_MSDeductible();
    void Fill_RevenueAccountGrid();

    // Writing the working copy
    void setColumn(const QString &column, const QVariant &value);
    QVariant column(const QString &column) const;
    bool flagColumn(const QString &column) const;

    // Pages' handlers
    void optAccMeth_Click(int index);
    bool codeRowLeave(CodeRow &row);
    bool taxGroupLeave(CodeRow &row);
    void taxGroupFitCheck(QList<CodeRow> &rows, bool typed);
    void fetchGroupDefaults(QList<CodeRow> &rows, const QString &group);
    void codeRowFinder(CodeRow &row);
    void clearTenantTaxClasses();
    void loadTaxGroup(const QString &taxGroup);
    void Set_TaxClasses();
    void Fill_TaxGrid(bool longHeader = true);
    void flgTax_CellChanged(int row, int column);
    // Tab and Enter walk the grid's cells and leave it for the customer type list or OK.
    bool flgTax_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void taxClassFinder();
    bool bankLeave(BatchPage &page);
    void bankFinder(BatchPage &page);
    void batchClick(BatchPage &page);
    bool dayCountLeave(EditBox *box);
    bool amountLeave(EditBox *box);
    bool imputedLeave();
    void chkOAcc_Click(int index);
    void cboFloat_Click();
    void msfgDefault_EnterCell(int row, int column);
    void qvbMaritalStatus_Click();
    void qvbRemove_Click();
    CodeRow *codeRowOf(QWidget *box);
    BatchPage *batchPageOf(QWidget *box);
    bool takeBox(QWidget *box);
    bool saveOnClose();

    QListWidget *lstDefault = nullptr;
    QStackedWidget *m_frames = nullptr;
    QList<QGroupBox *> fraDefault;
    CommandButton *qvbRemove = nullptr;
    CommandButton *qvbOK = nullptr;
    CommandButton *qvbCancel = nullptr;

    // General
    QRadioButton *optAccMeth[2] = {nullptr, nullptr};
    QRadioButton *optOptionCode[2] = {nullptr, nullptr};
    QComboBox *cboDateFormat = nullptr;
    QCheckBox *chkAutoSave = nullptr;
    QComboBox *cboProvince = nullptr;
    QComboBox *cboCountry = nullptr;
    QCheckBox *chkExport = nullptr;
    QList<QWidget *> m_generalOptions;
    // Applicant, Unit / Property, Rents / Charges, Payments
    EditBox *eqeOffer = nullptr;
    QCheckBox *chkOAcc[2] = {nullptr, nullptr};
    QLineEdit *txtOAcc[2] = {nullptr, nullptr};
    QRadioButton *optGLAcc[2] = {nullptr, nullptr};
    EditBox *eqeRentDays = nullptr;
    EditBox *eqeChargeDays = nullptr;
    QComboBox *cboRentRevAcct = nullptr;
    QComboBox *cboRevAccount = nullptr;
    QComboBox *cboCreditAcc = nullptr;
    QComboBox *cboFloat = nullptr;
    QTableWidget *msfgDefault = nullptr;
    // Income
    EditBox *eqeDedSingle = nullptr;
    EditBox *eqeDedOther = nullptr;
    EditBox *eqeImpuded = nullptr;
    EditBox *eqeAmmortize = nullptr;
    QListWidget *lstMaritalStatus = nullptr;
    CommandButton *qvbMaritalStatus = nullptr;
    // Tenant and Vendors
    QList<CodeRow> m_tenantRows;
    QList<CodeRow> m_vendorRows;
    QComboBox *cboCustType = nullptr;
    QTableWidget *flgTax = nullptr;
    CommandButton *picFloat = nullptr;
    TaxAuthorities m_arrTaxAuthorities;
    int m_intAuthorityCount = 0;
    // Batch pages
    BatchPage m_invoices, m_receipts, m_jobInvoices, m_jobPayments;
    QCheckBox *chkMultiBankCode = nullptr;

    // The checks, option lists, day counts and amounts each write one column.
    QList<QPair<QCheckBox *, QPair<QString, bool>>> m_checks;
    QList<QPair<QCheckBox *, QLabel *>> m_wrappedCaptions;
    QList<QPair<QComboBox *, QString>> m_optionLists;
    QList<QPair<QComboBox *, QString>> m_revenueLists;
    QList<QPair<EditBox *, QString>> m_dayCounts;
    QList<QPair<EditBox *, QString>> m_amounts;

    data::Recordset m_loaded;   // the row as read, against which the save is checked
    bool m_bolDirty = false;
    bool m_bolEdited = false;
    bool m_bolLoading = false;
    bool m_validating = false;
    bool m_leaving = false;    // Cancel, or a close that was accepted: no leave check runs any more
    bool m_reportedNoRow = false;
};
