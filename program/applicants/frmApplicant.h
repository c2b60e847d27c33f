#pragma once

#include "program/applicants/ApplicantContext.h"
#include "program/applicants/ApplicantRecord.h"
#include "program/applicants/ApplicantStore.h"
#include "program/applicants/OfferRecords.h"
#include "program/applicants/OpeningDocuments.h"
#include "program/household/HouseholdRecords.h"
#include "program/household/ui/RecordHost.h"

#include "platform/data/Recordset.h"
#include "platform/ui/GridRules.h"

#include <QVector>
#include <QWidget>

class CommandButton;
class EditBox;
class FlexGrid;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QTreeView;

namespace household { class HouseholdPage; }

namespace applicants {

class ApplicantTreeModel;

// "Applicant": the applicants in a tree, one shown on six pages, with New, Cancel, Save and
// Close. The rules it applies live in ApplicantScreenRules, the reads and writes in the
// applicant records library.
class frmApplicant : public QWidget, private household::RecordHost<ApplicantContext, ApplicantInfo>
{
    Q_OBJECT
public:
    explicit frmApplicant(const ApplicantContext &context, QWidget *parent = nullptr);
    ~frmApplicant() override;

    // Entry points of the main window's Applicants menu.
    void New_Applicant();
    void qvbSearch_Click();
    void Delete_ApplicantInfo();
    void Delete_OfferOne();

    // Commands and events, public for the main window and the tests.
    void Form_Activate();
    void Form_Deactivate();
    void Get_TreeviewApplicant(int showAll);
    void Get_AplicantInfo(qint32 id);
    bool qvbSave_Click();
    void qvbCancel_Click();
    void qvbNew_Click();
    void qvbContact_Click();
    void qvbCustomer_Click();
    void qvbInvoices_Click();
    void tvwApplicant_NodeClick(const QModelIndex &node);
    void jumpTo();
    // A click (or the space bar) on a mark of the opening documents.
    void msfgOpen_Click(int row, int column);

    const ApplicantInfo &record() const { return m_udtApplicant; }
    bool isChanged() const { return m_bolChanged || m_bolDetailChanged || m_bolOfferChanged || m_bolOpeningChanged; }
    bool hasOffers() const { return !m_offers.isEmpty(); }
    bool hasNewOffer() const { return m_bolNewOffer; }
    const QVector<OpeningDocument> &openingDocuments() const { return m_openingDocs; }
    QTreeView *tree() const { return m_tvwApplicant; }
    ApplicantTreeModel *treeModel() const { return m_treeModel; }
    QTabWidget *tabs() const { return m_sstApplicant; }
    household::HouseholdPage *householdPage() const { return m_household; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Building (frmApplicantLayout.cpp)
    void buildWindow();
    QWidget *buildGeneralPage();
    QWidget *buildOtherPage();
    QWidget *buildOpeningPage();
    void connectFields();

    // Shell, tree and record (frmApplicant.cpp)
    void Form_Load();
    void Enable_ApplicantControls(bool enabled);
    void Enable_DetailTabs(bool disable);
    void Clear_Grids();
    void Clear_ApplicantInfo();
    void Display_ApplicantInfo();
    void Clear_TreeSelection();
    void selectNode(qint32 id);
    void setBrowsingEnabled(bool enabled);
    void loadStatusList(bool withInactive);
    void removeInactiveEntry();
    bool askToSave(bool withCancel);
    void setCommand(const QString &name, bool enabled);
    void showStatus(const QString &text);
    void showNoApplicantsHint();
    void afterSaved(bool inserted);
    void showDateTimeFields(bool editable);
    void markDateTimeWanting(bool dateValid, bool timeGiven);
    void sstApplicant_Click(int previous);

    // Fields of the General and Other pages (frmApplicantFields.cpp)
    void markChanged();
    bool leaveField(QWidget *field);
    void cboStatus_Click(int index);
    void chkMarketRent_Click(bool on);
    void showCalendar(int whichDate);
    void mvwAppl_DateClick(const QDate &date);
    void setLabelRed(QLabel *label, bool red);
    void SetUp_NewContact(qint32 contactId);

    // The Opening page (frmApplicantOpening.cpp)
    void Reset_OpeningGrid(bool enabled);
    void Display_OpeningInvoices();
    void Get_Invoices(const QString &customer);
    void fillOpeningGrid();
    void showMark(int row, int column, bool marked);
    void Check_OpenBalanceReady();
    bool Save_OpeningInfo();
    bool eqeCustomer_Validate();
    void Return_AccPacInfo(const QString &customer);
    void Clear_APCustomerInfo();
    void setMappingEnabled(bool enabled);

    // What the wait-list and offer pages supply (frmApplicantPages.cpp)
    void Load_WaitPropertyList();
    void Select_WaitListCriteria(bool propertyListOnly);
    void Get_Offers(qint32 applicantId);
    bool Save_OfferInfo();
    void clearNewOffer();

    // The Detail Info page: the household page and what it asks of this screen
    // (frmApplicantHousehold.cpp)
    QWidget *buildHouseholdPage();
    void Hide_Floaters();
    qint32 ownerId() const override;
    QDate wantedMoveIn() const override;
    void setOwnerValue(int row, const QVariant &value) override;
    void setOwnerBenefits(const household::Benefits &benefits) override;
    bool saveOwner() override;
    void householdChanged(bool pending) override;
    household::IncomeTotalTexts incomeTotals(bool ownerShown, qint32 contactId) override;

    // The Wait List page (frmApplicantWaitList.cpp)
    QWidget *buildWaitListPage();
    void connectWaitList();
    void loadWaitListOptions();
    void clearWaitList();
    void displayWaitList();
    void lstWaitList_Click(QListWidget *list, QListWidgetItem *item);
    void cboWLPriority_Click(int index);
    bool leaveWaitListField(QWidget *field, bool *handled);
    void Get_WaitList();
    void flgWaitList_Click();

    // The Offers page (frmApplicantOffers.cpp): one column per offer, one row per field.
    enum OfferGridRow { rowProperty, rowPropertyName, rowUnit, rowStatus, rowOffered, rowExpires, rowStatusChanged,
                        rowAvailable, rowMoveIn, rowRent, rowMarketRent, rowComment };
    // What a column of the offer grid holds: an open offer that can be edited, a stored offer
    // that cannot, the new offer being entered, an empty column a new offer can start in, or
    // an empty column that cannot be used while a new offer is pending.
    enum class OfferColumn { Open, ReadOnly, New, Candidate, Blocked };
    QWidget *buildOffersPage();
    void connectOffers();
    void fillOfferGrid();
    void fillOfferColumn(int column, const StoredOffer &offer);
    OfferColumn offerColumnKind(int column) const;
    grid::Column offerCellRule(int row, int column) const;
    void msfgOffer_EnterCell(int column);
    void offerStatusChosen(int column, qint32 status);
    void Accept_Offer(int column);
    void Decline_Offer(int column, qint32 status);
    void qvbOfferPrint_Click();

    // Entering and storing offers (frmApplicantOfferEntry.cpp)
    StoredOffer *offerAt(int column);
    bool offerCellCheck(int row, int column, const QString &text);
    void offerEntryRefused(int row);
    void offerCellCommitted(int row, int column, const QString &text);
    void offerFinder(int row, int column);
    bool offerUnit(qint32 unitId, OfferUnit *unit, const QString &location);
    void takeUnit(int column, qint32 unitId);
    void warnUnitOffered(qint32 unitId, qint32 offerId);
    bool offerRent(const OfferUnit &unit, Currency *rent, const QString &location);
    void offerChanged(bool storedOffer);
    void moveOfferCell(int fromRow, int column, int toRow);
    QDate offerToday() const;
    void Fetch_OfferProperty(qint32 propertyId);
    void Fetch_OfferPropUnit(qint32 unitId);
    bool Add_OfferRecord();
    void reloadStoredOffers();
    void Set_OfferDateAvail(StoredOffer &offer);
    void qvbRecalcRent_Click();

    ApplicantContext m_context;
    ApplicantInfo m_udtApplicant;
    data::Recordset m_rsIncomeField;
    QVector<OfferRow> m_offers;
    QVector<StoredOffer> m_storedOffers;
    int m_offerColumn = -1;
    // The new offer being entered in column m_intNewOfferCol: it has no Offer row until saved.
    StoredOffer m_newOffer;
    bool m_bolNewOffer = false;
    int m_intNewOfferCol = -1;
    bool m_storedOffersChanged = false;     // an edit of a stored offer waits for Save
    QVector<OpeningDocument> m_openingDocs;
    bool m_bolHasOffers = false;
    bool m_bolChanged = false;
    bool m_bolDetailChanged = false;
    bool m_bolOfferChanged = false;
    bool m_bolOpeningChanged = false;           // an opening document's mark not yet saved
    bool m_bolFieldChanged = false;
    bool m_bolLoading = false;
    bool m_closing = false;
    QWidget *m_refusedField = nullptr;      // a refused field the focus is put back into
    bool m_automaticNumbers = false;
    int m_intWhichDate = 0;
    qint16 m_intCustFindType = 0;
    int m_currentPage = 0;

    QLabel *m_lblJumpTo = nullptr;
    QLineEdit *m_txtJumpTo = nullptr;
    CommandButton *m_qvbSearch = nullptr;
    QTreeView *m_tvwApplicant = nullptr;
    ApplicantTreeModel *m_treeModel = nullptr;
    QCheckBox *m_chkShowAll = nullptr;
    QLabel *m_lblApplicant = nullptr;
    QTabWidget *m_sstApplicant = nullptr;
    CommandButton *m_qvbNew = nullptr;
    CommandButton *m_qvbCancel = nullptr;
    CommandButton *m_qvbSave = nullptr;
    CommandButton *m_qvbClose = nullptr;
    QCalendarWidget *m_mvwAppl = nullptr;

    // General
    QLabel *m_lblCode = nullptr;
    QLineEdit *m_txtCode = nullptr;
    QLabel *m_lblShowCode = nullptr;
    QLabel *m_lblAppDate = nullptr;
    EditBox *m_eqeAppDate = nullptr;
    CommandButton *m_qvbAppDate = nullptr;
    QLabel *m_lblShowDate = nullptr;
    QLabel *m_lblAppTime = nullptr;
    EditBox *m_eqeAppTime = nullptr;
    QLabel *m_lblShowTime = nullptr;
    QComboBox *m_cboStatus = nullptr;
    EditBox *m_eqeStatusChange = nullptr;
    CommandButton *m_qvbStatusChange = nullptr;
    QComboBox *m_cboSalutation = nullptr;
    CommandButton *m_qvbContact = nullptr;
    QLineEdit *m_txtLastName = nullptr;
    QLineEdit *m_txtFirstName = nullptr;
    QLineEdit *m_txtMiddleName = nullptr;
    EditBox *m_eqeDOB = nullptr;
    CommandButton *m_qvbDOB = nullptr;
    QComboBox *m_cboMarital = nullptr;
    QLineEdit *m_mebSIN = nullptr;
    QCheckBox *m_chkMarketRent = nullptr;
    QLineEdit *m_txtAddress1 = nullptr;
    QLineEdit *m_txtAddress2 = nullptr;
    QComboBox *m_cboCity = nullptr;
    QComboBox *m_cboProvince = nullptr;
    QLineEdit *m_mebPostal = nullptr;
    QComboBox *m_cboCountry = nullptr;
    QLineEdit *m_mebPhone1 = nullptr;
    QLineEdit *m_mebPhone2 = nullptr;
    QLineEdit *m_txtEmail = nullptr;

    // Other
    QCheckBox *m_chkModified = nullptr;
    QCheckBox *m_chkSupportive = nullptr;
    QCheckBox *m_chkAccessible = nullptr;
    QCheckBox *m_chkCitizen = nullptr;
    QCheckBox *m_chkPets = nullptr;
    QCheckBox *m_chkParking = nullptr;
    QComboBox *m_cboBank = nullptr;
    QLineEdit *m_txtBBranch = nullptr;
    QLineEdit *m_txtBAccount = nullptr;
    QLineEdit *m_txtBOwner = nullptr;
    QPlainTextEdit *m_txtNotes = nullptr;

    // Opening
    EditBox *m_eqeOpenBal = nullptr;
    QLabel *m_lblMapping = nullptr;
    EditBox *m_eqeCustomer = nullptr;
    CommandButton *m_qvbCustomer = nullptr;
    QLabel *m_lblCustDesc = nullptr;
    QLabel *m_lblOpenInv = nullptr;
    CommandButton *m_qvbInvoices = nullptr;
    QTableWidget *m_msfgOpen = nullptr;

    // Wait List
    QListWidget *m_lstWLMunicipality = nullptr;
    QListWidget *m_lstWLProperty = nullptr;
    QListWidget *m_lstWLUnitType = nullptr;
    QComboBox *m_cboWLPriority = nullptr;
    QLineEdit *m_txtWLFloor = nullptr;
    EditBox *m_eqeWLMoveIn = nullptr;
    CommandButton *m_qvbWLMoveIn = nullptr;
    CommandButton *m_qvbGo = nullptr;
    QTableWidget *m_flgWaitList = nullptr;

    // Detail Info
    household::HouseholdPage *m_household = nullptr;

    // Offers
    FlexGrid *m_msfgOffer = nullptr;
    CommandButton *m_qvbRecalcRent = nullptr;
    CommandButton *m_qvbOfferPrint = nullptr;
};

// Shows the one Applicant screen in the main window, creating it when it is not open.
frmApplicant *Show_ApplicantScreen();

}
