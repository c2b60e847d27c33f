#pragma once

#include "program/properties/BrowserFrame.h"
#include "program/properties/PropertyStore.h"
#include "program/properties/ScreenContext.h"
#include "program/properties/UnitRules.h"
#include "program/properties/UnitStore.h"

#include <QHash>
#include <QTreeWidget>
#include <QWidget>

class CommandButton;
class EditBox;
class FlexGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace properties {

class GLAccountRows;
class OptionalFieldGrid;

// The unit tree: properties with their units, a unit dragged onto its own property or a
// sibling reports the drop; the view scrolls while a drag rests at its top or bottom edge.
class UnitTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit UnitTree(QWidget *parent = nullptr);
    static QString keyOf(const QTreeWidgetItem *node);
    static qint32 parentIdOf(const QTreeWidgetItem *node);
    // The drop of the current node at a point of the view.
    void dropAt(const QPoint &point);

Q_SIGNALS:
    void unitDropped(QTreeWidgetItem *source, QTreeWidgetItem *target);

protected:
    void dropEvent(QDropEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
};

// "Units": the active properties with their units, one unit shown in four tabs.
class frmUnit : public QWidget
{
    Q_OBJECT
public:
    explicit frmUnit(const ScreenContext &context, QWidget *parent = nullptr);

    void Get_TreeviewUnits(int listAll);
    void nodeClicked(QTreeWidgetItem *node);
    void qvbSearch_Click();
    void qvbNew_Click();
    void qvbCancel_Click();
    bool qvbSave_Click();
    void jumpTo();
    void Form_Activate();
    void Form_Deactivate();
    void Get_UnitInfo(qint32 id);
    // A unit node dropped on another node.
    void dropUnit(QTreeWidgetItem *source, QTreeWidgetItem *target);
    // The unit node, creating its property's children first.
    QTreeWidgetItem *unitNode(qint32 propertyId, qint32 unitId);
    QTreeWidgetItem *propertyNode(qint32 propertyId) const;

    const UnitEdit &edit() const { return m_edit; }
    bool isChanged() const;
    UnitTree *tree() const { return m_tree; }
    QTabWidget *tabs() const { return m_frame.tabs; }
    QLabel *caption() const { return m_frame.caption; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildGeneralTab();
    void Form_Load();
    void fillChildren(QTreeWidgetItem *propertyNode);
    void Select_TreeProperty(QTreeWidgetItem *node);
    void Load_Floors(qint32 propertyId);
    void loadStatusList(qint32 storedStatus);
    void Clear_UnitControls();
    void Display_UnitInfo();
    void Get_History(qint32 id);
    void Set_EntryControls(bool enabled);
    void setBrowsingEnabled(bool enabled);
    void setPagesEnabled(bool enabled);
    void markChanged();
    bool readControls();
    bool askToSave(bool withCancel);
    void showCalendar();
    bool leaveAvailDate();
    void setLabelRed(QLabel *label, bool red);

    ScreenContext m_context;
    BrowserFrame m_frame;
    UnitEdit m_edit;
    bool m_listAll = false;                      // the tree lists inactive units too
    bool m_changed = false;
    bool m_loading = false;
    bool m_ofMissing = false;
    bool m_closing = false;
    bool m_dateEdited = false;                   // the date was typed since it was last taken
    qint32 m_lngCurPropID = 0;
    QString m_strCurPropName;
    QString m_strCurPropNumber;

    UnitTree *m_tree = nullptr;
    CommandButton *m_qvbCollapse = nullptr;
    QCheckBox *m_chkShowAll = nullptr;

    QLabel *m_lblProperty = nullptr;
    QLabel *m_lblUnitNumber = nullptr;
    QLineEdit *m_txtUnitNumber = nullptr;
    QComboBox *m_cboFloor = nullptr;
    EditBox *m_eqeRent = nullptr;
    EditBox *m_eqePScale = nullptr;
    EditBox *m_eqeMScale = nullptr;
    QComboBox *m_cboStatus = nullptr;
    QLabel *m_lblAvailDate = nullptr;
    EditBox *m_eqeAvailDate = nullptr;
    CommandButton *m_qvbAvailDate = nullptr;
    QLabel *m_lblUnitType = nullptr;
    QComboBox *m_cboUnitType = nullptr;
    QLabel *m_lblRentalType = nullptr;
    QComboBox *m_cboRentalType = nullptr;
    QLineEdit *m_txtAddress1 = nullptr;
    QLineEdit *m_txtAddress2 = nullptr;
    QComboBox *m_cboCity = nullptr;
    QComboBox *m_cboProvince = nullptr;
    QLineEdit *m_mebPostal = nullptr;
    QPlainTextEdit *m_txtNotes = nullptr;
    QLabel *m_lblSuper = nullptr;
    GLAccountRows *m_accounts = nullptr;
    OptionalFieldGrid *m_optionalFields = nullptr;
    FlexGrid *m_flgHistory = nullptr;
};

frmUnit *Show_UnitScreen();

}
