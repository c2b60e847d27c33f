/*
 * Runs the Units screen: a tree of properties with their units, and tabs that show and edit the
 * chosen unit. A click goes to nodeClicked, which settles unsaved edits, selects the property and
 * has Get_UnitInfo read the unit into m_edit and display it. List choices go into m_edit at once,
 * while most text boxes are read back by readControls when qvbSave_Click checks the entry and
 * hands m_edit to saveUnit. An ID of 0 in m_edit means a new unit or none at all. While m_loading
 * is set, changes to the controls don't count as edits. Refilling the tree deletes its nodes, so
 * nodes are looked up again by key afterwards.
 */
#include "program/properties/frmUnit.h"

#include "program/properties/BrowserFrame.h"
#include "program/properties/GLAccountRows.h"
#include "program/properties/OptionalFieldGrid.h"
#include "program/properties/PropertyRules.h"
#include "program/properties/PropertyStore.h"

#include "common/AmountEntry.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "common/OptionLists.h"
#include "platform/data/Connection.h"
#include "platform/ui/FieldLength.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/LeaveCheck.h"
#include "program/rules/RecordLookups.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QShortcut>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace properties {

namespace {

// Holds "P" plus the id on a property node and "U" plus the id on a unit node, such as P12 or
// U345. Taking mid(1) of the key gives the number back.
constexpr int KeyRole = Qt::UserRole;
// Set on unit nodes to the id of their property. Property nodes leave it unset, which reads as 0.
constexpr int ParentRole = Qt::UserRole + 1;
// Becomes true on a property node once its units have been read, so that opening the node again
// doesn't add them twice.
constexpr int FilledRole = Qt::UserRole + 2;

QComboBox *list(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    FormKit::setMinimumChars(combo, 16);
    return combo;
}

void showBox(const QString &text, const QString &title, QWidget *parent)
{
    Dialogs::message(text, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, title, 1, parent);
}

// An index of -1, the state Clear_UnitControls leaves, gives 0; otherwise the id stored with the
// chosen item.
qint32 chosenId(const QComboBox *combo) { return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt(); }

}

UnitTree::UnitTree(QWidget *parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("tvwUnit"));
    setHeaderHidden(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // Drags stay inside this tree; other widgets neither receive its nodes nor drop theirs here.
    setDragDropMode(QAbstractItemView::InternalMove);
    // The view scrolls by itself, on a timer, while a drag rests in a band at either edge.
    setAutoScroll(true);
    // The band is one text line high, so it grows with the font.
    setAutoScrollMargin(fontMetrics().height());
}

// A null node gives an empty key, and parentIdOf likewise gives 0, so callers can pass the result
// of a lookup directly.
QString UnitTree::keyOf(const QTreeWidgetItem *node) { return node ? node->data(0, KeyRole).toString() : QString(); }
qint32 UnitTree::parentIdOf(const QTreeWidgetItem *node) { return node ? node->data(0, ParentRole).toInt() : 0; }

// The base call keeps the scrolling and the drop indicator working. Its verdict on the position is
// then overridden, so the drop is let through everywhere and decideUnitDrop judges later whether
// it means a move.
void UnitTree::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeWidget::dragMoveEvent(event);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void UnitTree::dropEvent(QDropEvent *event)
{
    // The tree never rearranges itself: the screen writes the move and refills it.
    event->setDropAction(Qt::IgnoreAction);
    // The drag ends with a result other than MoveAction, for which the view would remove the
    // dragged row itself.
    event->accept();
    dropAt(event->position().toPoint());
}

// The dragged node is the current one, since pressing it to start the drag selects it. A drop on
// empty space has no target and a drop on itself changes nothing, so neither emits the signal.
void UnitTree::dropAt(const QPoint &point)
{
    QTreeWidgetItem *target = itemAt(point);
    QTreeWidgetItem *source = currentItem();
    if (source && target && source != target)
        Q_EMIT unitDropped(source, target);
}

// buildWindow has to come first: Form_Load fills and connects the widgets it creates.
frmUnit::frmUnit(const ScreenContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmUnit"));
    setWindowTitle(QStringLiteral("Units"));
    // An accepted close destroys the screen, so pointers to it don't outlive the window.
    setAttribute(Qt::WA_DeleteOnClose);
    m_edit.optionalFields.clear(RecordKind::Unit);
    buildWindow();
    Form_Load();
}

// The functions put into parts create the tree, the buttons and the pages while buildBrowserFrame
// runs. The connections use those widgets and so must stay after that call.
void frmUnit::buildWindow()
{
    BrowserParts parts;
    parts.captionName = QStringLiteral("lblUnit");
    parts.tabsName = QStringLiteral("sstUnit");
    parts.treeChars = 26;
    parts.makeTree = [this] {
        m_tree = new UnitTree(this);
        return m_tree;
    };
    parts.makeBottomLeft = [this] {
        m_qvbCollapse = new CommandButton(QStringLiteral("qvbCollapse"), QStringLiteral("Collapse"), this);
        m_qvbCollapse->setToolTip(QStringLiteral("Collapse the entire tree"));
        m_chkShowAll = new QCheckBox(QStringLiteral("Show All Units"), this);
        m_chkShowAll->setObjectName(QStringLiteral("chkShowAll"));
        return QList<QWidget *>{m_qvbCollapse, m_chkShowAll};
    };
    // The order of the pages matters, because other methods address them by number: 0 General, 1
    // Other, 2 Optional Fields, 3 History. Set_EntryControls and setPagesEnabled loop over 1 to 3,
    // and qvbSave_Click jumps to 2.
    parts.addTabs = [this](QTabWidget &tabs) {
        // The general page scrolls rather than push the window past the screen at large fonts.
        auto *general = new QScrollArea;
        general->setWidgetResizable(true);
        general->setFrameShape(QFrame::NoFrame);
        general->setWidget(buildGeneralTab());
        tabs.addTab(general, QStringLiteral("&General"));
        auto *other = new QWidget(this);
        auto *otherLayout = new QVBoxLayout(other);
        m_accounts = new GLAccountRows(m_context, GLAccountRows::UnusedRows::Greyed, other);
        otherLayout->addWidget(m_accounts);
        m_lblSuper = new QLabel(other);
        m_lblSuper->setObjectName(QStringLiteral("lblSuper"));
        auto *superLayout = new QVBoxLayout;
        superLayout->addWidget(m_lblSuper);
        otherLayout->addWidget(FormKit::group(QStringLiteral("Custodian Information"), superLayout, QStringLiteral("fraSuper"), other));
        otherLayout->addStretch(1);
        tabs.addTab(other, QStringLiteral("Oth&er"));
        m_optionalFields = new OptionalFieldGrid(m_context, this);
        tabs.addTab(m_optionalFields, QStringLiteral(" Opt&ional Fields"));
        m_flgHistory = new FlexGrid(QStringLiteral("flgHistory"), this);
        grid::Column rent = grid::Column::fixed(QStringLiteral("Rent"), 1700);
        rent.alignment = Qt::AlignRight | Qt::AlignVCenter;
        m_flgHistory->setColumns({grid::Column::fixed(QStringLiteral("Tenant"), 1300),
                                  grid::Column::fixed(QStringLiteral("Name"), 3200),
                                  grid::Column::fixed(QStringLiteral("Move In"), 1600),
                                  grid::Column::fixed(QStringLiteral("Move Out"), 1600), rent});
        tabs.addTab(m_flgHistory, QStringLiteral("Histor&y"));
    };
    m_frame = buildBrowserFrame(*this, parts);
    // The status text function in the context is optional, so it is tested here and before its
    // other calls.
    new JumpToWatcher(m_frame, *this, [this] { jumpTo(); }, [this] { qvbSearch_Click(); }, [this] {
        if (m_context.statusText)
            m_context.statusText(unitTexts::jumpToHint());
    });

    // Listening to clicks rather than to the current item means that setCurrentItem in jumpTo, the
    // search or a save just highlights a node, without loading a unit or asking about changes.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { nodeClicked(node); });
    // Opening a node, by hand or through setExpanded, is what reads its units.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) { fillChildren(node); });
    connect(m_tree, &UnitTree::unitDropped, this, &frmUnit::dropUnit);
    connect(m_qvbCollapse, &QAbstractButton::clicked, m_tree, &QTreeWidget::collapseAll);
    connect(m_chkShowAll, &QCheckBox::clicked, this, [this](bool on) {
        m_optionalFields->hideEditors();
        Get_TreeviewUnits(on ? 1 : 0);
    });
    connect(m_frame.qvbSearch, &QAbstractButton::clicked, this, [this] { qvbSearch_Click(); });
    connect(m_frame.qvbNew, &QAbstractButton::clicked, this, [this] { qvbNew_Click(); });
    connect(m_frame.qvbCancel, &QAbstractButton::clicked, this, [this] { qvbCancel_Click(); });
    connect(m_frame.qvbSave, &QAbstractButton::clicked, this, [this] { qvbSave_Click(); });
    // A unit being entered has ID 0 and the property that qvbNew_Click gave it, so closing needs a
    // confirmation. An empty screen has ID 0 as well but no property, and skips this question.
    connect(m_frame.qvbClose, &QAbstractButton::clicked, this, [this] {
        if (m_edit.info.ID == 0 && m_edit.info.Property_ID != 0
            && Dialogs::message(unitTexts::closeNew(), Dialogs::Buttons::YesNo, Dialogs::Icon::Information,
                                unitTexts::CloseNewTitle, 1, this) != Dialogs::Answer::Yes)
            return;
        FormKit::closeWindow(*this);
    });
    // Lets eventFilter see F5 before the date box handles it.
    m_eqeAvailDate->installEventFilter(this);
    // The date is checked as the box is left; a refused date keeps the box until it is mended.
    connect(m_eqeAvailDate, &QLineEdit::textEdited, this, [this] { m_dateEdited = true; });
    LeaveCheck::installEntry(m_eqeAvailDate, [this] { return leaveAvailDate(); });
    // m_changed is not set here, because isChanged asks the optional fields themselves.
    connect(m_optionalFields, &OptionalFieldGrid::changed, this, [this] { m_frame.qvbSave->setEnabled(true); });
    // Tab off the optional fields: saved first when changed, then back to the tabs or on to New.
    m_optionalFields->setTabWalk(m_frame.tabs, m_frame.qvbNew, [this] { return !isChanged() || qvbSave_Click(); });
    // The accounts are copied into m_edit with each change, which is why readControls doesn't read
    // them.
    connect(m_accounts, &GLAccountRows::changed, this, [this] {
        m_edit.info.Acc = m_accounts->accounts();
        markChanged();
    });
    connect(m_frame.tabs, &QTabWidget::currentChanged, this, [this](int) { m_optionalFields->hideEditors(); });
}

QWidget *frmUnit::buildGeneralTab()
{
    auto *page = new QWidget(this);
    QFormLayout *form = FormKit::newForm(page);
    m_lblProperty = new QLabel(page);
    m_lblProperty->setObjectName(QStringLiteral("lblProperty"));
    FormKit::addRow(*form, QStringLiteral("Property"), m_lblProperty, QStringLiteral("lblPCCode"));
    m_txtUnitNumber = new QLineEdit(page);
    m_txtUnitNumber->setObjectName(QStringLiteral("txtUnitNumber"));
    m_txtUnitNumber->setMaxLength(widths::UnitNumber);
    m_lblUnitNumber = FormKit::addRow(*form, QStringLiteral("Unit Number"), m_txtUnitNumber, QStringLiteral("lblUnitNumber"));
    m_cboFloor = list(QStringLiteral("cboFloor"), page);
    FormKit::addRow(*form, QStringLiteral("Floor"), m_cboFloor, QStringLiteral("lblFloor"));
    m_eqeRent = new EditBox(QStringLiteral("eqeRent"), page);
    m_eqePScale = new EditBox(QStringLiteral("eqePScale"), page);
    m_eqeMScale = new EditBox(QStringLiteral("eqeMScale"), page);
    for (EditBox *box : {m_eqeRent, m_eqePScale, m_eqeMScale}) {
        box->setEditType(EditBox::EditType::Currency);
        box->setAlignment(Qt::AlignRight);
        FormKit::setMinimumChars(box, 14);
        AmountEntry::checkOnLeave(box);
    }
    FormKit::addRow(*form, QStringLiteral("Market Rent"), m_eqeRent, QStringLiteral("lblRent"));
    FormKit::addRow(*form, QStringLiteral("P Scale"), m_eqePScale, QStringLiteral("lblPScale"));
    FormKit::addRow(*form, QStringLiteral("M Scale"), m_eqeMScale, QStringLiteral("lblMScale"));
    m_cboStatus = list(QStringLiteral("cboStatus"), page);
    FormKit::addRow(*form, QStringLiteral("Status"), m_cboStatus, QStringLiteral("lblStatus"));
    m_eqeAvailDate = new EditBox(QStringLiteral("eqeAvailDate"), page);
    FormKit::setMinimumChars(m_eqeAvailDate, 14);
    m_qvbAvailDate = new CommandButton(QStringLiteral("qvbAvailDate"), QString(), page);
    m_qvbAvailDate->setIcon(Icons::themed(QStringLiteral("x-office-calendar")));
    m_qvbAvailDate->setToolTip(QStringLiteral("Select Expiration Date"));
    m_lblAvailDate = FormKit::addRow(*form, QStringLiteral("Date Available"), {m_eqeAvailDate, m_qvbAvailDate}, QStringLiteral("lblAvailDate"));
    m_cboUnitType = list(QStringLiteral("cboUnitType"), page);
    m_lblUnitType = FormKit::addRow(*form, QStringLiteral("Unit Type"), m_cboUnitType, QStringLiteral("lblUnitType"));
    m_cboRentalType = list(QStringLiteral("cboRentalType"), page);
    m_lblRentalType = FormKit::addRow(*form, QStringLiteral("Rental Type"), m_cboRentalType, QStringLiteral("lblRentalType"));
    m_txtAddress1 = new QLineEdit(page);
    m_txtAddress1->setObjectName(QStringLiteral("txtAddress1"));
    m_txtAddress2 = new QLineEdit(page);
    m_txtAddress2->setObjectName(QStringLiteral("txtAddress2"));
    for (QLineEdit *b : {m_txtAddress1, m_txtAddress2})
        b->setMaxLength(widths::Street);
    m_cboCity = list(QStringLiteral("cboCity"), page);
    m_cboProvince = list(QStringLiteral("cboProvince"), page);
    m_mebPostal = new QLineEdit(page);
    m_mebPostal->setObjectName(QStringLiteral("mebPostal"));
    // The mask asks for letter, digit, letter, a space, then digit, letter, digit, and turns
    // letters to capitals: a1b2c3 becomes A1B 2C3. The space belongs to the mask and is there even
    // in an empty box, which readControls has to allow for.
    m_mebPostal->setInputMask(QStringLiteral(">A9A 9A9;_"));
    FormKit::setMinimumChars(m_mebPostal, 9);
    FormKit::addRow(*form, QStringLiteral("Address"), m_txtAddress1, QStringLiteral("lblAddress"));
    form->addRow(QString(), m_txtAddress2);
    form->addRow(QString(), FormKit::line({m_cboCity, m_cboProvince, m_mebPostal}));
    m_txtNotes = new QPlainTextEdit(page);
    m_txtNotes->setObjectName(QStringLiteral("txtNotes"));
    FieldLength::storedIn(m_txtNotes, QStringLiteral("Unit"), QStringLiteral("Notes"));
    // Tab moves on to the next field instead of putting a tab character into the notes.
    m_txtNotes->setTabChangesFocus(true);
    FormKit::addRow(*form, QStringLiteral("Notes"), m_txtNotes, QStringLiteral("lblNotes"));
    return page;
}

// Fills the tree and the option lists, connects the editing signals, and ends with no unit shown:
// boxes locked and Save, Cancel and New off. The option lists are read here once and serve each
// unit shown later, which is selected in them by id.
void frmUnit::Form_Load()
{
    m_loading = true;
    Get_TreeviewUnits(0);
    if (m_context.connection) {
        Load_Options(*m_cboCity, *m_context.connection, optCity, true, false, m_context.gOption);
        Load_Options(*m_cboProvince, *m_context.connection, optProvince, true, false, m_context.gOption);
        Load_Options(*m_cboUnitType, *m_context.connection, optUnitType, true, false, m_context.gOption);
        Load_Options(*m_cboRentalType, *m_context.connection, optRentalType, true, false, m_context.gOption);
    }
    m_eqeAvailDate->setEditType(EditBox::dateType(m_context.dateFormat));
    for (QComboBox *combo : {m_cboCity, m_cboProvince, m_cboUnitType, m_cboRentalType}) {
        combo->setCurrentIndex(-1);
        // activated is sent for a choice by the user and not for setCurrentIndex, so showing a
        // unit doesn't come through here. The captured combo tells which field of m_edit takes the
        // id, and a choice of unit or rental type also clears the red mark of a refused save.
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this, combo] {
            if (m_loading)
                return;
            UnitInfo &u = m_edit.info;
            const qint32 id = chosenId(combo);
            if (combo == m_cboCity)
                u.Address.City_ID = id;
            else if (combo == m_cboProvince)
                u.Address.Province_ID = id;
            else if (combo == m_cboUnitType) {
                u.UnitType_ID = id;
                setLabelRed(m_lblUnitType, false);
            } else {
                u.RentalType_ID = id;
                setLabelRed(m_lblRentalType, false);
            }
            markChanged();
        });
    }
    connect(m_cboFloor, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (m_loading)
            return;
        // The row number itself is the stored floor, so the order of floorItems decides what is
        // saved. Choosing the third row stores 2.
        m_edit.info.Floor = index;
        markChanged();
    });
    connect(m_cboStatus, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (m_loading)
            return;
        const qint32 old = m_edit.info.Status;
        // As with the floor, the row number is the stored status, so statusItems must list its
        // entries in the order of the status values.
        m_edit.info.Status = index;
        const bool unavailable = index == usUnavailable;
        // A new status drops the date entered before. It is needed again for an unavailable unit,
        // and for any other status m_edit gets 31 December 1899, the same date readControls writes
        // in that case.
        m_eqeAvailDate->clear();
        m_dateEdited = false;
        m_eqeAvailDate->setEnabled(unavailable);
        m_lblAvailDate->setEnabled(unavailable);
        m_qvbAvailDate->setEnabled(unavailable);
        if (!unavailable)
            m_edit.info.DateAvail = QDate(1899, 12, 31);
        // An inactive unit closes pages 1 to 3. Moving away from inactive opens them again for a
        // stored unit, while a new one keeps them closed until it has been saved.
        if (index == usInactive)
            setPagesEnabled(false);
        else if (old == usInactive && m_edit.info.ID != 0)
            setPagesEnabled(true);
        markChanged();
    });
    // textEdited reports typing and not setText, so filling these boxes from a record doesn't mark
    // the unit as changed.
    for (QLineEdit *box : {m_txtUnitNumber, m_txtAddress1, m_txtAddress2, m_mebPostal, static_cast<QLineEdit *>(m_eqeRent),
                           static_cast<QLineEdit *>(m_eqePScale), static_cast<QLineEdit *>(m_eqeMScale),
                           static_cast<QLineEdit *>(m_eqeAvailDate)})
        connect(box, &QLineEdit::textEdited, this, [this] { markChanged(); });
    // Unlike textEdited, textChanged also fires when the program sets or clears the notes. The
    // m_loading test in markChanged is what keeps those from counting as edits.
    connect(m_txtNotes, &QPlainTextEdit::textChanged, this, [this] { markChanged(); });
    connect(m_qvbAvailDate, &QAbstractButton::clicked, this, [this] { showCalendar(); });
    connect(m_eqeAvailDate, &EditBox::calendarRequested, this, [this] { showCalendar(); });
    m_loading = false;
    Clear_UnitControls();
    Set_EntryControls(false);
    m_frame.qvbSave->setEnabled(false);
    m_frame.qvbCancel->setEnabled(false);
    m_frame.qvbNew->setEnabled(false);
}

// Lists the properties alone; units follow in fillChildren, filtered by m_listAll as set here.
// Clearing deletes the nodes, so pointers taken before this call must not be used after it, and
// expanded nodes come back closed.
void frmUnit::Get_TreeviewUnits(int listAll)
{
    m_tree->clear();
    m_listAll = listAll == 1;
    if (!m_context.connection)
        return;
    QVector<TreeRow> properties;
    // After a failed read the tree stays empty, since it has been cleared already.
    if (!readPropertyTree(*m_context.connection, false, &properties)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmUnits.Get_TreeviewUnits"));
        return;
    }
    // A property's units are read when its node opens: a large company's tree opens at once.
    const QIcon propertyIcon = Icons::themed(QStringLiteral("go-home"));
    m_tree->setUpdatesEnabled(false);
    QList<QTreeWidgetItem *> nodes;
    nodes.reserve(properties.size());
    for (const TreeRow &row : properties) {
        auto *node = new QTreeWidgetItem({propertyCaption(row.number, row.name)});
        node->setData(0, KeyRole, QStringLiteral("P%1").arg(row.id));
        node->setIcon(0, propertyIcon);
        // Shows the expand arrow although the node has no children yet. Without it the user
        // couldn't open the node, and its units would not be read.
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        nodes.append(node);
    }
    m_tree->addTopLevelItems(nodes);
    m_tree->setUpdatesEnabled(true);
}

// Reads the units of a property node the first time they are needed. Unit nodes, recognised by
// having a parent, and nodes already filled return at once, so it can be called freely before
// searching the children.
void frmUnit::fillChildren(QTreeWidgetItem *node)
{
    if (!node || node->parent() || node->data(0, FilledRole).toBool() || !m_context.connection)
        return;
    const qint32 propertyId = node->data(0, KeyRole).toString().mid(1).toInt();
    QVector<TreeRow> units;
    // A failed read leaves FilledRole unset, so the next opening of the node tries again.
    if (!readPropertyUnits(*m_context.connection, propertyId, m_listAll, &units)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmUnits.Get_TreeviewUnits"));
        return;
    }
    node->setData(0, FilledRole, true);
    const QIcon unitIcon = Icons::themed(QStringLiteral("go-next"));
    QList<QTreeWidgetItem *> children;
    for (const TreeRow &row : units) {
        auto *child = new QTreeWidgetItem({row.number});
        child->setData(0, KeyRole, QStringLiteral("U%1").arg(row.id));
        child->setData(0, ParentRole, propertyId);
        child->setIcon(0, unitIcon);
        children.append(child);
    }
    node->addChildren(children);
    // The units are known now, so a property without any loses its expand arrow.
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem *frmUnit::propertyNode(qint32 propertyId) const
{
    const QString key = QStringLiteral("P%1").arg(propertyId);
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        if (m_tree->topLevelItem(i)->data(0, KeyRole).toString() == key)
            return m_tree->topLevelItem(i);
    }
    return nullptr;
}

// Gives null when the property or the unit is not in the list. The units are read first if
// necessary, because a node that was never opened has no children to search.
QTreeWidgetItem *frmUnit::unitNode(qint32 propertyId, qint32 unitId)
{
    QTreeWidgetItem *parent = propertyNode(propertyId);
    if (!parent)
        return nullptr;
    fillChildren(parent);
    const QString key = QStringLiteral("U%1").arg(unitId);
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->data(0, KeyRole).toString() == key)
            return parent->child(i);
    }
    return nullptr;
}

// Text still being typed in an optional field counts as a change even before it is taken into the
// values.
bool frmUnit::isChanged() const
{
    return m_changed || m_optionalFields->values().hasChanges() || m_optionalFields->isTyping();
}

// Does nothing while the program fills the controls. Otherwise showing a unit would enable Save
// and bring up the save question on the next click.
void frmUnit::markChanged()
{
    if (m_loading)
        return;
    m_changed = true;
    m_frame.qvbSave->setEnabled(true);
}

void frmUnit::setLabelRed(QLabel *label, bool red)
{
    label->setStyleSheet(red ? QStringLiteral("color: rgb(255, 0, 0);") : QString());
}

// Returns true when the caller may leave the unit: nothing was changed, the save succeeded, or the
// changes were dropped. nodeClicked asks without Cancel, and closeEvent asks with it.
bool frmUnit::askToSave(bool withCancel)
{
    if (!isChanged())
        return true;
    // With automatic saving, closing saves without a question, and a failed save keeps the window
    // open through the false result.
    if (m_context.autoSave && withCancel)
        return qvbSave_Click();
    const auto answer = Dialogs::message(texts::saveChangesUnit(), withCancel ? Dialogs::Buttons::YesNoCancel : Dialogs::Buttons::YesNo,
                                         Dialogs::Icon::Information, texts::SaveChangesTitle, 1, this);
    if (answer == Dialogs::Answer::Cancel)
        return false;
    if (answer == Dialogs::Answer::Yes || m_context.autoSave)
        return qvbSave_Click();
    m_changed = false;
    m_optionalFields->values().discardChanges();
    // Has to be cleared along with the changes, because nodeClicked and closeEvent refuse to go on
    // while it is set.
    m_ofMissing = false;
    return true;
}

// Expects a property node, as the key is read as a property id and the caption is split into
// number and name. These three members then describe the property for new units and captions.
void frmUnit::Select_TreeProperty(QTreeWidgetItem *node)
{
    m_lngCurPropID = node->data(0, KeyRole).toString().mid(1).toInt();
    splitPropertyCaption(node->text(0), &m_strCurPropNumber, &m_strCurPropName);
    // The floor list must be ready before Get_UnitInfo runs, since Display_UnitInfo selects the
    // unit's floor in it.
    Load_Floors(m_lngCurPropID);
}

// Handles a click in three steps: a return to the unit being edited, then the question about
// unsaved changes, then the new choice. A property enables or disables New; a unit is loaded into
// the tabs.
void frmUnit::nodeClicked(QTreeWidgetItem *node)
{
    if (!node)
        return;
    m_optionalFields->hideEditors();
    const QString key = UnitTree::keyOf(node);
    // Clicking the unit that is already open with changes keeps them and unlocks the controls,
    // which Form_Activate may have locked when the window came back. Reading the unit again would
    // lose the typing.
    if (key == QStringLiteral("U%1").arg(m_edit.info.ID) && isChanged()) {
        Set_EntryControls(true);
        setPagesEnabled(m_edit.info.ID != 0);
        return;
    }
    if (!askToSave(false) || m_ofMissing) {
        // The unit with the refused or incomplete entry stays open, so the highlight goes back
        // from the clicked node to it.
        if (QTreeWidgetItem *shown = unitNode(m_edit.info.Property_ID, m_edit.info.ID))
            m_tree->setCurrentItem(shown);
        return;
    }
    if (key.startsWith(QLatin1Char('P'))) {
        Select_TreeProperty(node);
        // Starts as true so that New also stays off when there is no connection to ask.
        bool single = true;
        if (m_context.connection && !isSingleUnitProperty(*m_context.connection, m_lngCurPropID, &single)) {
            ErrorADO(*m_context.connection, QStringLiteral("frmUnit.Check_SingleUnit"));
            single = true;
        }
        // Only a multiple-unit property takes new units; a failed check keeps New off.
        m_frame.qvbNew->setEnabled(!single);
        return;
    }
    // A key without "P" belongs to a unit, and unit nodes are created with a property as parent.
    // The property is selected before the unit is read because the caption and the floor list come
    // from it.
    Select_TreeProperty(node->parent());
    m_frame.qvbNew->setEnabled(false);
    Get_UnitInfo(key.mid(1).toInt());
}

// Without a connection the list is made for one floor. After a failed read it stays empty, and the
// unit then shows no floor.
void frmUnit::Load_Floors(qint32 propertyId)
{
    m_cboFloor->clear();
    qint32 floors = 1;
    if (m_context.connection && !propertyFloors(*m_context.connection, propertyId, &floors)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmUnit.Load_Floors"));
        return;
    }
    m_cboFloor->addItems(floorItems(floors));
}

// The choices depend on the stored status, so the list is rebuilt for each unit. The old value of
// m_loading is put back rather than false, because Display_UnitInfo calls this in the middle of
// its own filling.
void frmUnit::loadStatusList(qint32 storedStatus)
{
    const bool was = m_loading;
    m_loading = true;
    m_cboStatus->clear();
    m_cboStatus->addItems(statusItems(storedStatus));
    // A status beyond the list shows no choice and stays in m_edit until the user picks another.
    // With three items, a stored 2 selects the last one and a stored 3 selects none.
    m_cboStatus->setCurrentIndex(storedStatus < m_cboStatus->count() ? storedStatus : -1);
    m_loading = was;
}

// Reset m_edit before calling this, because the id in it decides which optional fields are loaded.
// On return m_loading is false whatever it was before, so a caller that goes on filling controls
// must set it again, as qvbNew_Click does.
void frmUnit::Clear_UnitControls()
{
    m_loading = true;
    for (QLineEdit *box : {m_txtUnitNumber, m_txtAddress1, m_txtAddress2, m_mebPostal, static_cast<QLineEdit *>(m_eqeRent),
                           static_cast<QLineEdit *>(m_eqePScale), static_cast<QLineEdit *>(m_eqeMScale),
                           static_cast<QLineEdit *>(m_eqeAvailDate)})
        box->clear();
    for (QComboBox *combo : {m_cboStatus, m_cboUnitType, m_cboRentalType, m_cboFloor, m_cboCity, m_cboProvince})
        combo->setCurrentIndex(-1);
    m_txtNotes->clear();
    m_lblProperty->clear();
    m_lblSuper->clear();
    m_optionalFields->hideEditors();
    m_loading = false;
    // With m_edit just reset, the id is 0 and the grid is loaded for no stored unit.
    m_optionalFields->load(RecordKind::Unit, m_edit.info.ID);
    FlexGrid::FillGuard guard(*m_flgHistory);
    m_flgHistory->setRows(0);
}

// Goes back to the General page and closes the other three even when enabling, so callers with a
// stored unit open them again through setPagesEnabled.
void frmUnit::Set_EntryControls(bool enabled)
{
    m_frame.tabs->setCurrentIndex(0);
    for (int i = 1; i <= 3; ++i)
        m_frame.tabs->setTabEnabled(i, false);
    QWidget *general = m_frame.tabs->widget(0);
    // Text boxes become read-only, which still lets the user select and copy from them, while
    // lists and buttons are disabled. Enabling treats the controls alike, so the floor and the
    // date, which have conditions of their own, must be set after this call.
    for (QWidget *w : general->findChildren<QWidget *>()) {
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setReadOnly(!enabled);
        else if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractButton *>(w))
            w->setEnabled(enabled);
    }
    // The notes are a QPlainTextEdit, which the loop over line edits and lists passes by.
    m_txtNotes->setReadOnly(!enabled);
    m_accounts->setEntryEnabled(enabled);
}

// Pages 1 to 3 are opened for a unit that has an ID and stay closed while a new one is being
// entered.
void frmUnit::setPagesEnabled(bool enabled)
{
    for (int i = 1; i <= 3; ++i)
        m_frame.tabs->setTabEnabled(i, enabled);
}

// Off while a new unit is entered, so the user can't move to another one before saving or
// cancelling. Form_Activate reads the state of the Jump To box to recognise that situation.
void frmUnit::setBrowsingEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(m_frame.lblJumpTo), static_cast<QWidget *>(m_frame.txtJumpTo),
                       static_cast<QWidget *>(m_frame.qvbSearch), static_cast<QWidget *>(m_tree)})
        w->setEnabled(enabled);
}

// Replaces m_edit with the stored unit and shows it. Unsaved changes are gone once this starts, so
// nodeClicked settles them first, and it has to select the property beforehand too.
void frmUnit::Get_UnitInfo(qint32 id)
{
    // Resetting first means that a failed read or a missing unit leaves an empty record on screen
    // and not parts of the previous one.
    m_edit = UnitEdit();
    m_edit.optionalFields.clear(RecordKind::Unit);
    Clear_UnitControls();
    if (!m_context.connection)
        return;
    data::Connection &c = *m_context.connection;
    bool found = false;
    if (!readUnit(c, id, QDate::currentDate(), &m_edit.info, &found)) {
        ErrorADO(c, QStringLiteral("frmUnits.Get_UnitInfo"));
        return;
    }
    if (!found) {
        showBox(unitTexts::notFound(), unitTexts::NotFoundTitle, this);
        return;
    }
    m_edit.addressStored = m_edit.info.Address_ID != 0;
    // A unit without an address of its own shows that of its property. addressStored was set
    // before this point, so the borrowed address doesn't count as a stored one.
    if (m_edit.info.Address_ID == 0) {
        bool copied = false;
        if (!readPropertyAddress(c, m_edit.info.Property_ID, &m_edit.info.Address, &copied))
            ErrorADO(c, QStringLiteral("frmUnit.Get_PropertyAddress"));
    }
    // Taken after the property's address may have been filled in, so this copy matches what the
    // user sees before editing.
    m_edit.storedAddress = m_edit.info.Address;
    Display_UnitInfo();
    m_optionalFields->load(RecordKind::Unit, id);
    Get_History(id);
    // Reset after filling, so the unit starts unchanged with Save off.
    m_changed = false;
    m_frame.qvbSave->setEnabled(false);
    m_txtUnitNumber->setFocus();
}

// Copies m_edit to the controls. It relies on Select_TreeProperty having set the property name for
// the caption and the floor list for the selection.
void frmUnit::Display_UnitInfo()
{
    m_loading = true;
    const UnitInfo &u = m_edit.info;
    // Comes before the floor and date controls are set below, since it enables them regardless of
    // the unit.
    Set_EntryControls(true);
    m_frame.caption->setText(unitCaption(m_strCurPropName, u.UnitNumber));
    m_lblProperty->setText(QLatin1Char(' ') + u.Property + QStringLiteral("  (") + u.PropNum + QLatin1Char(')'));
    m_txtUnitNumber->setText(u.UnitNumber);
    // A stored floor beyond the list shows no choice and is kept.
    m_cboFloor->setCurrentIndex(u.Floor < m_cboFloor->count() ? u.Floor : -1);
    // A property with a single floor leaves nothing to choose.
    m_cboFloor->setEnabled(u.PropFloors != 1);
    // Amounts of zero or less show as an empty box rather than as a figure.
    m_eqeRent->setText(u.Rent.raw() > 0 ? u.Rent.toCurrencyString() : QString());
    m_eqePScale->setText(u.PScale.raw() > 0 ? u.PScale.toCurrencyString() : QString());
    m_eqeMScale->setText(u.MScale.raw() > 0 ? u.MScale.toCurrencyString() : QString());
    loadStatusList(u.Status);
    const bool unavailable = u.Status == usUnavailable;
    m_eqeAvailDate->setText(unavailable ? Display_Date(QVariant(u.DateAvail), m_context.dateFormat) : QString());
    m_dateEdited = false;
    m_eqeAvailDate->setEnabled(unavailable);
    m_lblAvailDate->setEnabled(unavailable);
    m_qvbAvailDate->setEnabled(unavailable);
    m_cboUnitType->setCurrentIndex(Return_OptListIndex(*m_cboUnitType, u.UnitType_ID));
    m_cboRentalType->setCurrentIndex(Return_OptListIndex(*m_cboRentalType, u.RentalType_ID));
    m_cboCity->setCurrentIndex(Return_OptListIndex(*m_cboCity, u.Address.City_ID));
    m_cboProvince->setCurrentIndex(Return_OptListIndex(*m_cboProvince, u.Address.Province_ID));
    m_txtAddress1->setText(u.Address.Street1);
    m_txtAddress2->setText(u.Address.Street2);
    m_mebPostal->setText(u.Address.PostalCode.trimmed());
    m_txtNotes->setPlainText(u.Notes);
    QString custodian = u.Supervisor;
    // Puts the phone numbers under the custodian's name: both as "first or second", the first
    // alone, or the second alone when there is no first. With neither, just an empty line follows
    // the name.
    if (!u.MSPhone1.trimmed().isEmpty()) {
        custodian += QStringLiteral("\r\n ") + u.MSPhone1;
        if (!u.MSPhone2.trimmed().isEmpty())
            custodian += QStringLiteral(" or ") + u.MSPhone2;
    } else {
        custodian += QStringLiteral("\r\n ") + u.MSPhone2;
    }
    m_lblSuper->setText(custodian);
    m_accounts->display(u.Acc);
    setPagesEnabled(u.ID != 0);
    m_loading = false;
}

// The grid is emptied before reading, so after a failure it doesn't show the tenants of the unit
// opened before.
void frmUnit::Get_History(qint32 id)
{
    FlexGrid::FillGuard guard(*m_flgHistory);
    m_flgHistory->setRows(0);
    QVector<HistoryRow> rows;
    if (!m_context.connection || !readHistory(*m_context.connection, id, &rows)) {
        if (m_context.connection)
            ErrorADO(*m_context.connection, QStringLiteral("frmUnit.Get_History"));
        return;
    }
    m_flgHistory->setRows(static_cast<int>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const HistoryRow &r = rows.at(i);
        m_flgHistory->setCellText(i, 0, r.TenantNumber);
        m_flgHistory->setCellText(i, 1, r.FirstName + QLatin1Char(' ') + r.LastName);
        m_flgHistory->setCellText(i, 2, Display_Date(QVariant(r.MoveIn), m_context.dateFormat));
        m_flgHistory->setCellText(i, 3, Display_Date(QVariant(r.MoveOut), m_context.dateFormat));
        m_flgHistory->setCellText(i, 4, r.Rent.toCurrencyString());
    }
}

// Sets the controls for one of three situations: no properties at all, browsing, or a new unit in
// progress, recognised by the disabled Jump To box.
void frmUnit::Form_Activate()
{
    if (m_tree->topLevelItemCount() == 0) {
        for (QWidget *w : {static_cast<QWidget *>(m_frame.lblJumpTo), static_cast<QWidget *>(m_frame.txtJumpTo),
                           static_cast<QWidget *>(m_frame.qvbSearch), static_cast<QWidget *>(m_tree),
                           static_cast<QWidget *>(m_qvbCollapse)})
            w->setEnabled(false);
        if (m_context.statusText)
            m_context.statusText(unitTexts::noProperties());
        m_frame.qvbClose->setFocus();
    } else if (m_frame.txtJumpTo->isEnabled()) {
        // Coming back to the window locks the entry until a unit is clicked. Edits in progress are
        // kept, and clicking the same unit unlocks them through nodeClicked.
        Set_EntryControls(false);
        m_frame.txtJumpTo->setFocus();
    } else {
        Set_EntryControls(true);
        return;
    }
    m_frame.qvbNew->setEnabled(false);
}

// With automatic saving off, answering No doesn't drop the edits. m_changed stays set, so the
// question returns when another node is clicked or the window closes.
void frmUnit::Form_Deactivate()
{
    if (!m_changed)
        return;
    const auto answer = Dialogs::message(texts::saveChangesUnit(), Dialogs::Buttons::YesNo, Dialogs::Icon::Information,
                                         texts::SaveChangesTitle, 1, this);
    if (answer == Dialogs::Answer::Yes || m_context.autoSave)
        qvbSave_Click();
}

// Tries the property captions first and unit numbers second, and highlights the first match
// without opening a unit in the tabs.
void frmUnit::jumpTo()
{
    m_tree->collapseAll();
    const QString text = m_frame.txtJumpTo->text().trimmed().toUpper();
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = m_tree->topLevelItem(i);
        // The text may stand anywhere in the caption and case is ignored, so 12 finds both 120 and
        // 312. An empty box matches the first property.
        if (node->text(0).toUpper().contains(text)) {
            m_tree->setCurrentItem(node);
            node->setExpanded(true);
            return;
        }
    }
    // No property matched: the first unit whose number holds the text.
    if (!m_context.connection)
        return;
    TreeRow unit;
    bool found = false;
    // The database is asked because unopened properties have no unit nodes to search.
    if (!findUnitInTree(*m_context.connection, m_frame.txtJumpTo->text().trimmed(), m_listAll, &unit, &found)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmUnits.Get_TreeviewUnits"));
        return;
    }
    if (!found)
        return;
    if (QTreeWidgetItem *node = unitNode(unit.parentId, unit.id)) {
        node->parent()->setExpanded(true);
        m_tree->setCurrentItem(node);
    }
}

// An id of 0 or less, or a property that is not listed, just leaves the tree collapsed.
void frmUnit::qvbSearch_Click()
{
    if (!m_context.findProperty)
        return;
    const qint32 id = m_context.findProperty(this, 2);
    m_tree->collapseAll();
    if (id > 0) {
        if (QTreeWidgetItem *node = propertyNode(id)) {
            m_tree->setCurrentItem(node);
            node->setExpanded(true);
        }
    }
}

// Starts a unit in the property last selected in the tree, and does nothing if there has been
// none. The record takes its property, floor, status and address from here; the user fills in the
// rest.
void frmUnit::qvbNew_Click()
{
    if (m_lngCurPropID == 0)
        return;
    m_edit = UnitEdit();
    m_edit.optionalFields.clear(RecordKind::Unit);
    Clear_UnitControls();
    Set_EntryControls(true);
    // Stays off until qvbSave_Click stores the unit or qvbCancel_Click gives it up.
    setBrowsingEnabled(false);
    m_frame.qvbCancel->setEnabled(true);
    m_frame.caption->setText(m_strCurPropName + QStringLiteral(" - (New Unit)"));
    m_lblProperty->setText(QLatin1Char(' ') + m_strCurPropName + QStringLiteral(" (") + m_strCurPropNumber + QLatin1Char(')'));
    UnitInfo &u = m_edit.info;
    // readControls doesn't read the property, floor or status, and the floor and status handlers
    // run just for a choice by the user. Without these values, an untouched default would not
    // reach the record.
    u.Property_ID = m_lngCurPropID;
    u.Property = m_strCurPropName;
    u.PropNum = m_strCurPropNumber;
    u.Floor = 0;
    u.Status = usVacant;
    if (m_context.connection) {
        bool found = false;
        AddressFields address;
        if (readPropertyAddress(*m_context.connection, m_lngCurPropID, &address, &found) && found) {
            u.Address = address;
            m_edit.storedAddress = address;
            m_edit.addressStored = true;
        }
        u.Address_ID = Return_AddressID(*m_context.connection, m_lngCurPropID);
    }
    // Needed again because Clear_UnitControls has switched it off.
    m_loading = true;
    m_cboFloor->setCurrentIndex(m_cboFloor->count() > 0 ? 0 : -1);
    // With one floor the first row is selected and locked; with two or more the user can choose.
    m_cboFloor->setEnabled(m_cboFloor->count() > 1);
    m_txtAddress1->setText(u.Address.Street1);
    m_txtAddress2->setText(u.Address.Street2);
    m_cboCity->setCurrentIndex(Return_OptListIndex(*m_cboCity, u.Address.City_ID));
    m_cboProvince->setCurrentIndex(Return_OptListIndex(*m_cboProvince, u.Address.Province_ID));
    m_mebPostal->setText(u.Address.PostalCode.trimmed());
    loadStatusList(usVacant);
    m_eqeAvailDate->setEnabled(false);
    m_qvbAvailDate->setEnabled(false);
    m_loading = false;
    m_frame.tabs->setCurrentIndex(0);
    m_txtUnitNumber->setFocus();
    // A new unit counts as changed before anything is typed, so Save is available and leaving
    // brings up the question.
    markChanged();
}

// Gives up the new unit after a confirmation and returns to browsing.
void frmUnit::qvbCancel_Click()
{
    if (Dialogs::message(unitTexts::cancelNew(), Dialogs::Buttons::YesNo, Dialogs::Icon::Information, unitTexts::CancelNewTitle, 1,
                         this) != Dialogs::Answer::Yes)
        return;
    // Before clearing the controls, so that the optional fields are loaded for no unit.
    m_edit = UnitEdit();
    m_edit.optionalFields.clear(RecordKind::Unit);
    Clear_UnitControls();
    // The marks of a refused save would otherwise stay for the next unit.
    for (QLabel *l : {m_lblUnitNumber, m_lblUnitType, m_lblRentalType})
        setLabelRed(l, false);
    Set_EntryControls(false);
    // With no property listed, browsing stays disabled and the focus goes to Close, as in
    // Form_Activate.
    const bool any = m_tree->topLevelItemCount() > 0;
    setBrowsingEnabled(any);
    m_qvbCollapse->setEnabled(any);
    if (any) {
        m_frame.txtJumpTo->setFocus();
    } else {
        if (m_context.statusText)
            m_context.statusText(unitTexts::noProperties());
        m_frame.qvbClose->setFocus();
    }
    m_frame.qvbCancel->setEnabled(false);
    m_changed = false;
}

// Moves the text boxes into m_edit and returns false at the first entry that can't be read. Fields
// before that one have been written by then, so m_edit can hold part of the new entry after a
// refusal, while the database is untouched.
bool frmUnit::readControls()
{
    UnitInfo &u = m_edit.info;
    u.UnitNumber = m_txtUnitNumber->text().trimmed();
    // Returns false so that a check can report the problem and leave readControls in one
    // statement.
    const auto refuse = [this](QWidget *field, const QString &text, const QString &title) {
        showBox(text, title, this);
        field->setFocus();
        return false;
    };
    // The date box counts for an unavailable unit alone. For any other status its text is ignored
    // and the fixed date is stored.
    if (u.Status == usUnavailable) {
        const auto date = parseEntryDate(m_eqeAvailDate->text(), m_context.dateFormat);
        if (!date)
            return refuse(m_eqeAvailDate, texts::invalidDate(), texts::InvalidDateTitle);
        u.DateAvail = *date;
    } else {
        u.DateAvail = QDate(1899, 12, 31);
    }
    const std::pair<EditBox *, Currency *> amounts[] = {{m_eqeRent, &u.Rent}, {m_eqePScale, &u.PScale}, {m_eqeMScale, &u.MScale}};
    for (const auto &[box, field] : amounts) {
        // An amount that can't be read stops the save here, before its field in m_edit is
        // overwritten.
        const auto amount = AmountEntry::read(box);
        if (!amount)
            return false;
        *field = *amount;
    }
    u.Address.Street1 = m_txtAddress1->text().trimmed();
    u.Address.Street2 = m_txtAddress2->text().trimmed();
    static const QRegularExpression filled(QStringLiteral("[0-9A-Za-z]"));
    // The mask's own space makes the text of an unfilled box non-empty, so the code looks for a
    // letter or digit before taking it. An untouched box is stored as an empty string.
    u.Address.PostalCode = m_mebPostal->text().contains(filled) ? m_mebPostal->text().trimmed() : QString();
    u.Notes = m_txtNotes->toPlainText().trimmed();
    return true;
}

// Returns true when the unit has been stored. The checks run from the open entry to the record,
// the required fields and the optional fields, and the first failure ends the save with the user's
// entry still on screen.
bool frmUnit::qvbSave_Click()
{
    // Entries still open in a box or in the account rows are taken first, since the checks below
    // work on m_edit. The chain stops at the first refusal.
    if (!LeaveCheck::takeEntry(this) || !m_accounts->commitPending() || !readControls())
        return false;
    const MissingUnitInfo missing = missingUnitInfo(m_edit.info);
    if (missing.any()) {
        setLabelRed(m_lblUnitNumber, missing.number);
        setLabelRed(m_lblUnitType, missing.unitType);
        setLabelRed(m_lblRentalType, missing.rentalType);
        showBox(requiredUnitInfoText(missing), texts::RequiredTitle, this);
        m_frame.tabs->setCurrentIndex(0);
        return false;
    }
    // Noted before saving, because afterwards m_edit carries the ID of the stored row and a new
    // unit can't be told from an old one.
    const bool isNew = m_edit.info.ID == 0;
    if (!isNew) {
        // This check is for stored units. A new one has its optional fields page closed until it
        // is saved, so the user couldn't have filled them in.
        if (!m_optionalFields->commitEditor())
            return false;
        m_optionalFields->hideEditors();
        // firstMissing gives the position of an empty required field, 0 or higher; a negative
        // result means that none is missing.
        m_ofMissing = m_optionalFields->values().firstMissing() >= 0;
        if (m_ofMissing) {
            showBox(texts::optionalFieldsMissing(), texts::RequiredTitle, this);
            m_frame.tabs->setCurrentIndex(2);
            return false;
        }
    }
    if (!m_context.connection)
        return false;
    m_edit.optionalFields = m_optionalFields->values();
    const UnitSaveStep failed = saveUnit(*m_context.connection, m_edit, m_context.login);
    // m_changed stays set after a failure, so the entry is kept and can be saved again.
    if (failed != UnitSaveStep::None) {
        ErrorADO(*m_context.connection, unitSaveLocation(failed, isNew));
        return false;
    }
    // Puts the values back as they stand after the save, so the grid and m_edit agree.
    m_optionalFields->values() = m_edit.optionalFields;
    m_changed = false;
    m_frame.qvbSave->setEnabled(false);
    m_frame.caption->setText(unitCaption(m_strCurPropName, m_edit.info.UnitNumber));
    if (isNew) {
        m_frame.qvbCancel->setEnabled(false);
        setBrowsingEnabled(true);
        // The tree is read again so that the new unit appears, and its node is then found by id,
        // because the old nodes are gone.
        Get_TreeviewUnits(0);
        if (QTreeWidgetItem *node = unitNode(m_edit.info.Property_ID, m_edit.info.ID)) {
            node->parent()->setExpanded(true);
            m_tree->setCurrentItem(node);
        }
        // The unit has an ID now, so its optional fields can be loaded and their page opened
        // below.
        m_optionalFields->load(RecordKind::Unit, m_edit.info.ID);
    } else if (m_edit.info.Status == usInactive) {
        m_frame.caption->setText(m_strCurPropName);
        // A unit just made inactive may no longer belong in the list, so the tree is refilled with
        // the current choice of Show All Units.
        Get_TreeviewUnits(m_chkShowAll->isChecked() ? 1 : 0);
        if (QTreeWidgetItem *node = unitNode(m_edit.info.Property_ID, m_edit.info.ID)) {
            node->parent()->setExpanded(true);
            m_tree->setCurrentItem(node);
        } else {
            // The unit has left the list, so the screen is emptied rather than showing a unit
            // without a node. Returning here keeps the other pages closed.
            m_edit = UnitEdit();
            m_edit.optionalFields.clear(RecordKind::Unit);
            Clear_UnitControls();
            Set_EntryControls(false);
            m_frame.caption->clear();
            return true;
        }
    }
    setPagesEnabled(m_edit.info.ID != 0);
    return true;
}

// decideUnitDrop works from the keys and parent ids whether the drop is a move and which units it
// concerns. From then on just the ids in drop are used, since the refill deletes both nodes.
void frmUnit::dropUnit(QTreeWidgetItem *source, QTreeWidgetItem *target)
{
    const UnitDrop drop = decideUnitDrop(UnitTree::keyOf(source), UnitTree::parentIdOf(source), UnitTree::keyOf(target),
                                         UnitTree::parentIdOf(target));
    if (!drop.move || !m_context.connection)
        return;
    if (!rearrangeUnits(*m_context.connection, drop.propertyId, drop.sourceUnitId, drop.targetUnitId))
        ErrorADO(*m_context.connection, QStringLiteral("frmUnit.Rearrange_Units"));
    // Runs after a failed write as well, so the tree shows the order that is stored.
    Get_TreeviewUnits(0);
    if (QTreeWidgetItem *node = propertyNode(drop.propertyId)) {
        m_tree->setCurrentItem(node);
        node->setExpanded(true);
    }
}

// Checks the date as the user leaves the box. A valid one goes into m_edit at once; a refused one
// keeps m_dateEdited set, so it is checked again next time.
bool frmUnit::leaveAvailDate()
{
    // An untouched date, such as one shown from the record, passes without a check.
    if (!m_dateEdited)
        return true;
    const QString text = m_eqeAvailDate->text().trimmed();
    const auto date = parseEntryDate(text, m_context.dateFormat);
    if (!date) {
        showBox(texts::invalidDate(), texts::InvalidDateTitle, this);
        // The focus is in the middle of moving away here, so it is called back once the current
        // event has been handled.
        QMetaObject::invokeMethod(m_eqeAvailDate, [box = m_eqeAvailDate] { box->setFocus(); }, Qt::QueuedConnection);
        return false;
    }
    m_dateEdited = false;
    m_edit.info.DateAvail = *date;
    if (!text.isEmpty())
        m_frame.qvbSave->setEnabled(true);
    return true;
}

// Reached from the button, from F5 and from the box's own request. The test on the box matters for
// the status rule: a date can be picked just while the unit is unavailable.
void frmUnit::showCalendar()
{
    if (!m_eqeAvailDate->isEnabled())
        return;
    auto *calendar = new QCalendarWidget(this);
    calendar->setObjectName(QStringLiteral("mvwUnit"));
    // A popup closes when the user clicks outside it, and the attribute then deletes it, so each
    // opening creates a new calendar.
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    const auto typed = parseEntryDate(m_eqeAvailDate->text(), m_context.dateFormat);
    // Opens on the date in the box if it can be read and its year is 1753 or later, otherwise on
    // today. A box with 31 December 1600 therefore opens on today.
    calendar->setSelectedDate(typed && typed->year() >= 1753 ? *typed : QDate::currentDate());
    connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](const QDate &date) {
        // Setting the text doesn't send textEdited, so the record, the edited flag and the change
        // mark are handled here. The picked date needs no check on leaving.
        m_edit.info.DateAvail = date;
        m_eqeAvailDate->setText(Display_Date(QVariant(date), m_context.dateFormat));
        m_dateEdited = false;
        markChanged();
        calendar->close();
        m_eqeAvailDate->setFocus();
    });
    calendar->move(m_eqeAvailDate->mapToGlobal(QPoint(0, m_eqeAvailDate->height())));
    calendar->show();
}

// F5 in the date box opens the calendar and goes no further; other keys and events take their
// normal way.
bool frmUnit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_eqeAvailDate && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        showCalendar();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Changes are saved or dropped before the window goes. A refused save or a Cancel ignores the
// event, which keeps the window and its entry.
void frmUnit::closeEvent(QCloseEvent *event)
{
    m_closing = true;
    if (isChanged() && !askToSave(true)) {
        m_closing = false;
        event->ignore();
        return;
    }
    // Required optional fields found empty by the last save also hold the window open, even if
    // nothing else counts as changed.
    if (m_ofMissing) {
        m_closing = false;
        event->ignore();
        return;
    }
    event->accept();
}

}
