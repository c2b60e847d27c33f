/*
 * Declares the selector window, whose controls are public so that the criteria rules and the
 * report dispatch can reach them by name. Setup_Form prepares a whole report group, Set_Criteria
 * adapts the window to one chosen report, and Print_Report runs it. The report type and the person
 * and document ids are fields that carry the user's choices from one step to the next. The control
 * pointers have no initial value, so the constructor has to build them before other methods run.
 */
#pragma once

#include "report/core/SelectorData.h"

#include <QMainWindow>

class CommandButton;
class EditBox;
class QAction;
class QComboBox;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QStackedWidget;

// The report selector: one report group's list of reports, the criteria of the chosen report,
// and the commands that preview, print, export or e-mail it.
class frmReport : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmReport(QWidget *parent = nullptr);

    // The open selector, if any; opening creates it on first use and shows it.
    static frmReport *instance();
    // Shows the group held in the shared group number, so a caller sets that number first.
    static void Open();
    static void CloseSelector();

    // Can be called repeatedly on the same window: it resets the frames, applies the user's rights
    // and refills the list for the current group.
    void Setup_Form();
    // Covers Print, Preview, Export and Email, in the menu and on the toolbar alike; Add and
    // Remove are handled apart.
    void Enable_Commands(bool enabled);
    void Refresh_Commands();
    // Preview passes true and false, Export and Email pass false and true. Print passes its
    // preview setting and false, so the two flags are not both true in calls from the menus.
    void Print_Report(bool preview, bool exportIt);
    // Relies on m_enmWhichReport, which lstReports_Click stores just before the call.
    void Set_Criteria();

    // The criteria lists.
    void Load_Properties(QComboBox *box, bool withAll);
    void Load_Batches(const QString &batchType);
    void Load_Units(qint32 propertyId);
    void Load_RentsFrom(QComboBox *box, bool withAll);
    void Load_RentsYear(QComboBox *box, bool withAll);
    void Load_PaymentType(QComboBox *box, bool withAll);
    void Load_RentOrders(QComboBox *box, bool shortForm);
    void Load_PAPMonths();
    void Load_PAPYears();
    void Load_Priorities(QComboBox *box, bool withAll);
    void Load_Arrears();
    void Get_OptionalFields();

    // The person and document look-ups.
    void Get_TenantInfo(qint32 tenantId);
    bool Get_TentInfoString(const QString &number);
    void Get_ApplicantInfo(qint32 applicantId);
    bool Get_ApplInfoString(const QString &number);
    void Get_ReceiptInfo(qint32 documentId);
    void Get_CreditInfo(qint32 documentId);

    // Keeps its last value when the selection is cleared or the group changes, so code that
    // depends on it should also check that a row is selected, as Export_Click does.
    qint32 m_enmWhichReport = 0;
    // Holds an applicant or a tenant depending on the group; 0 means nobody is chosen. Setup_Form
    // clears it for groups 2 and 3.
    qint32 m_lngPersonID = 0;
    qint32 m_lngDocumentID = 0;
    bool m_blnLabelsFrame = false;
    bool m_blnStatementFrame = false;
    // True while the code itself changes a box, as when Setup_Form clears the unit group's
    // property.
    bool m_blnLoading = false;
    bool m_blnNumberTyped = false;
    bool m_blnStartTenant = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Window, list and commands.
    void buildMenus();
    void buildFrames();
    QWidget *buildProperty();
    QWidget *buildUnit();
    QWidget *buildApplicant();
    QWidget *buildTenant();
    QWidget *buildTenantLabels();
    QWidget *buildTenantSOA();
    QWidget *buildArrears();
    QWidget *buildPost();
    QWidget *buildRent();
    QWidget *buildPreRent();
    QWidget *buildPreRentPAPPDC();
    QWidget *buildRentDetail();
    QWidget *buildReceipt();
    QWidget *buildInvoice();
    QGroupBox *buildDocumentFrame(bool receipt);
    QWidget *buildWaitList();
    void Reset_Frames();
    void Fill_ReportList();
    void lstReports_Click();
    // True opens the e-mail dialog after a successful export, false shows the name of the exported
    // file.
    void Export_Click(bool email);
    // Rewrites the saved report list without the selected entry, then refills the window from it.
    void Remove_Click();
    void Add_Click();
    // Takes a position in the Reports menu, separators included, not a group number.
    void Group_Click(int item);
    void Options_Click(int item);

    // Frames and boxes.
    void showFrame(QWidget *frame, bool shown);
    // Treats a box and its label as a pair, so they do not end up in different states.
    void setBox(QWidget *box, QWidget *label, bool enabled);
    // An index of -1 clears the choice.
    void select(QComboBox *box, int index);
    void fill(QComboBox *box, const QList<modReport::ListRow> &rows, bool withAll);
    void comboRule(QComboBox *box);
    void criteriaProperty();
    void criteriaUnit();
    void criteriaApplicant();
    void criteriaTenant();
    void criteriaArrears();
    void criteriaRent();
    void criteriaExport();
    void criteriaReceipt(QLabel *numberLabel, CommandButton *finder);

    // Click rules.
    void cboArrTenant_Click();
    void cboOpt_Click(int index);
    void cboTenant_Click();
    void cboTenants_Click();
    void cboTenOpt_Click();
    void cboUnitProperty_Click();
    void cboWL_Click();
    void dtpExport_CloseUp();
    void numberLabelChanged(QLabel *label, const QString &caption);

    // Entries.
    void watchNumberBox(QLineEdit *box);
    void validateNumberBox(QLineEdit *box);
    void routeTenant(const modReport::Found &found, bool fromNumber);
    void labelsFollowUp();
    void soaFollowUp();
    void finderClick(QWidget *button);
    void documentFinder(bool receipt);
    void validateDocumentBox(QLineEdit *box);
    // Looks up a document number typed and not yet checked; false when it is refused.
    bool typedDocumentChecked();
    void showDocument(const modReport::Found &found, bool receipt);
    void lookUpDocument(qint32 documentId, bool receipt);
    void rangeChanged();
    void yearChanged();
    QWidget *finderOf(QLineEdit *box) const;

    // The arguments of the chosen kind, in its procedure's order; false after reporting.
    bool readArguments(int kind, const QString &path, bool preview, bool exportIt, QVariantList *arguments,
                       bool *callNothing);

public:
    // Controls by their names, for the criteria rules and the dispatch.
    QListWidget *lstReports;
    QStackedWidget *stkFrames;
    // The stack's first page, put in front by Reset_Frames and kept by groups without criteria,
    // such as 8 and 9.
    QWidget *fraNone;
    QAction *mnuFilePrint, *mnuFilePreview, *mnuFileExport, *mnuFileEmail, *mnuFileAdd, *mnuFileRemove, *mnuFileExit;
    QMenu *mnuReports;
    CommandButton *qvbClose;

    // Reset_Frames names each of these frames to enable it again, so a new frame has to be added
    // there as well, or it could stay disabled after a change of group.
    QGroupBox *fraProperty, *fraUnit, *fraApplicant, *fraTenant, *fraTenantLabels, *fraTenantSOA, *fraArrears,
        *fraPost, *fraRent, *fraPreRent, *fraPreRentPAPPDC, *fraRentDetail, *fraReceipt, *fraInvoice, *fraWaitList;

    QLabel *lblPropProperty;
    QComboBox *cboPropProperty;
    QCheckBox *chkPropActive;

    QLabel *lblProperty, *lblUnit;
    QComboBox *cboUnitProperty;
    QListWidget *lstUnit;

    QLabel *lblApplStatus, *lblAppl, *lblApplDesc;
    QComboBox *cboApplStatus;
    QLineEdit *txtAppl;
    CommandButton *qvbAppl;

    QLabel *lblStatus, *lblTETent, *lblTETentDesc, *lblTentOrder, *lblTentRange;
    QComboBox *cboTentStatus, *cboTentOrder, *cboTentRange;
    QLineEdit *txtTETent;
    // One finder button for each group that looks up a tenant: 0 for tenants, 1 for arrears, 2 for
    // receipts and 3 for invoices.
    CommandButton *qvbTent[4];

    QLabel *lblTenants, *lblStartTenant, *lblStartTenDesc, *lblEndTenant, *lblEndTenDesc;
    QComboBox *cboTenants;
    QLineEdit *txtStartTenant, *txtEndTenant;
    CommandButton *qvbSearch[2];

    QLabel *lblSOATenant, *lblSOATenantDesc, *lblSOAMonth, *lblSOAYear;
    QLineEdit *txtSOATenant;
    CommandButton *qvbSOATenant;
    QComboBox *cboMonths;
    EditBox *eqeSOAYear;

    // Setup_Form hides the label at index 2 together with cboARProperty, and disables all four at
    // the start.
    QLabel *lblArrears[4];
    QComboBox *cboArrType, *cboArrTenant, *cboARProperty;
    QLineEdit *txtArTentNum;
    QLabel *lblArTentName;
    QDateEdit *dtpArrears;

    QLabel *lblPostFrom, *lblPostTo, *lblBatch;
    // The export period, with index 0 as the start and 1 as the end. Both start at today's date
    // and disabled.
    QDateEdit *dtpExport[2];
    QListWidget *lstBatch;

    QLabel *lblRentPayType, *lblRentProp, *lblRentFrom, *lblRentOrder;
    QComboBox *cboRentPayType, *cboRentProp, *cboRentFrom, *cboRentOrder;

    QLabel *Label1, *Label2, *lblPreRentTenName;
    QComboBox *cboTenant;
    EditBox *eqePreRentTenName;
    CommandButton *qvbPreRentTenName;
    QComboBox *cboOpt[8];

    QLabel *lblPAPMonth, *lblPAPYear;
    QComboBox *cboPAPMonth, *cboPAPYear;

    QLabel *lblRepOpt, *Label3, *lblTenOpt, *lblFromTenant, *lblToTenant;
    QComboBox *cboRepOpt, *cboRentDetProp, *cboTenOpt;
    QLineEdit *txtFromTenant, *txtToTenant;
    CommandButton *qvbFromTenant, *qvbToTenant;

    QLabel *lblTentRec, *lblRecTent, *lblReceipt, *lblRecDesc;
    QLineEdit *txtRecTent, *txtReceipt;
    CommandButton *qvbReceipt;

    QLabel *lblTentInv, *lblInvTent, *lblInvoice, *lblInvDesc;
    QLineEdit *txtInvTent, *txtInvoice;
    CommandButton *qvbInvoice;

    QLabel *lblWLProperty, *lblWLPriority;
    QComboBox *cboWLProperty, *cboWLPriority;

private:
    bool m_blnDocumentTyped = false;
};
