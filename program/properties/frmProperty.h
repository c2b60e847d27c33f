#pragma once

#include "program/properties/BrowserFrame.h"
#include "program/properties/PropertyRules.h"
#include "program/properties/PropertySave.h"
#include "program/properties/ScreenContext.h"

#include <QSet>
#include <QWidget>

class CommandButton;
class EditBox;
class FlexGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace properties {

class GLAccountRows;
class OptionalFieldGrid;

// "Property": the office's properties in a tree, one shown in five tabs, with New, Cancel,
// Save and Close. The rules it applies live in PropertyRules and PropertySave.
class frmProperty : public QWidget
{
    Q_OBJECT
public:
    explicit frmProperty(const ScreenContext &context, QWidget *parent = nullptr);

    void New_Property();
    void Search_Property();

    // Commands and events, public for the main window and the tests.
    void Get_TreeviewProperty(int showAll);
    void Get_PropertyInfo(qint32 id);
    bool qvbSave_Click();
    void qvbCancel_Click();
    void tvwProperty_NodeClick(QTreeWidgetItem *node);
    void jumpTo();
    void Form_Activate();
    void Form_Deactivate();

    const PropertyEdit &edit() const { return m_edit; }
    bool isChanged() const { return m_changed || anyGridChanges(); }
    bool optionalFieldsMissing() const { return m_ofMissing; }
    QTreeWidget *tree() const { return m_tree; }
    QTabWidget *tabs() const { return m_frame.tabs; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildGeneralTab();
    QWidget *buildOtherTab();
    QWidget *buildAssetsTab();
    void Form_Load();
    void Clear_PropertyControls();
    void Display_PropertyInfo();
    void Fill_AssetsGrid();
    void Set_EntryControls(bool enabled);
    void applyEntryRules();
    void setBrowsingEnabled(bool enabled);
    // With no active property listed, "Show Inactive" stays open while inactive ones exist.
    void offerInactive();
    void setDetailTabsEnabled(bool enabled);
    void markChanged();
    void hookLists();
    void loadOptionLists();
    // The leave check of a field; false keeps the focus there after its box.
    bool leaveField(QWidget *field);
    bool Minimun_RequiredInfo();
    bool Minimum_RequiredOptFields();
    // The save question; true when the caller may go on (saved, or changes dropped).
    bool askToSave(bool withCancel);
    bool anyGridChanges() const;
    void selectNode(qint32 id);
    void setLabelRed(QLabel *label, bool red);
    bool readAssetCell(int row, int column, const QString &text, qint32 id);
    // Writes one edited asset row; an all-empty new row is dropped. False after a reported failure.
    bool Save_AssetRow(int index);
    // Takes the open asset editor's value and writes every edited row.
    void savePendingAssets();

    ScreenContext m_context;
    BrowserFrame m_frame;
    PropertyEdit m_edit;
    bool m_automaticNumbers = false;
    bool m_changed = false;
    bool m_loading = false;
    bool m_edited = false;
    // The box whose entry was refused, until the focus is back in it.
    QWidget *m_refusedField = nullptr;
    bool m_ofMissing = false;
    bool m_unitsOccupied = false;
    // Asset rows edited and not yet written.
    QSet<int> m_changedAssets;
    bool m_closing = false;

    QTreeWidget *m_tree = nullptr;
    QCheckBox *m_chkShowInactive = nullptr;

    QLabel *m_lblCode = nullptr;
    QLineEdit *m_txtCode = nullptr;
    QLabel *m_lblShowCode = nullptr;
    QLabel *m_lblName = nullptr;
    QLineEdit *m_txtName = nullptr;
    QCheckBox *m_chkActive = nullptr;
    QRadioButton *m_optUnits[2] = {};
    QLabel *m_lblAddress = nullptr;
    QLineEdit *m_txtAddress1 = nullptr;
    QLineEdit *m_txtAddress2 = nullptr;
    QComboBox *m_cboCity = nullptr;
    QComboBox *m_cboProvince = nullptr;
    QLineEdit *m_mebPostal = nullptr;
    EditBox *m_eqeTakeover = nullptr;
    EditBox *m_eqeFloors = nullptr;
    EditBox *m_eqeValue = nullptr;
    EditBox *m_eqeAssessment = nullptr;
    QPlainTextEdit *m_txtNotes = nullptr;

    QComboBox *m_cboRentalType = nullptr;
    QComboBox *m_cboUnitType = nullptr;
    QComboBox *m_cboComplex = nullptr;
    QComboBox *m_cboProgram = nullptr;
    QComboBox *m_cboClient = nullptr;
    QComboBox *m_cboTown = nullptr;
    QComboBox *m_cboArea = nullptr;
    QComboBox *m_cboMunicipality = nullptr;
    QLineEdit *m_txtMSName = nullptr;
    QLineEdit *m_txtMSAddress1 = nullptr;
    QLineEdit *m_txtMSAddress2 = nullptr;
    QComboBox *m_cboMSCity = nullptr;
    QComboBox *m_cboMSProv = nullptr;
    QLineEdit *m_mebMSPostal = nullptr;
    QLineEdit *m_mebMSPhone1 = nullptr;
    QLineEdit *m_mebMSPhone2 = nullptr;
    QLineEdit *m_txtMSEmail = nullptr;

    OptionalFieldGrid *m_optionalFields = nullptr;
    FlexGrid *m_msfgAssets = nullptr;
    GLAccountRows *m_accounts = nullptr;
};

// Shows the one Property screen in the main window, creating it when it is not open.
frmProperty *Show_PropertyScreen();

}
