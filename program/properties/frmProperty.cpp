/*
 * Shows, edits and saves one property at a time, picked from a tree or found by jump text or
 * search. m_edit is the working copy: Get_PropertyInfo fills it from the database and the boxes
 * from it, the handlers set up in hookLists and the checks in leaveField carry entries back into
 * it, and qvbSave_Click passes it to saveProperty. Choosing, finding or adding a property goes
 * through askToSave first. While m_loading is set the form is being filled by code, and
 * markChanged ignores what happens. Asset rows are the exception to saving as a whole: a changed
 * row is written as soon as it is left.
 */
#include "program/properties/frmProperty.h"
#include "platform/ui/LeaveCheck.h"

#include "program/properties/BrowserFrame.h"
#include "program/properties/GLAccountRows.h"
#include "program/properties/OptionalFieldGrid.h"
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
#include "program/rules/RecordLookups.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QRegularExpression>
#include <QShortcut>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace properties {

namespace {

// The mask turns letters into capitals and shows an underscore for each open place: typing k1a0b1
// gives K1A 0B1.
const QString PostalMask = QStringLiteral(">A9A 9A9;_");

QLineEdit *textBox(const QString &name, int maxLength, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}

// The object name matters beyond lookup: Clear_PropertyControls resets just those combos whose
// name starts with "cbo", so a new list needs that prefix.
QComboBox *list(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    FormKit::setMinimumChars(combo, 18);
    return combo;
}

QLineEdit *maskedBox(const QString &name, const QString &mask, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setInputMask(mask);
    return box;
}

// A masked box's text without the prompt characters, as it is stored.
QString maskedText(const QLineEdit *box)
{
    // An untouched masked box still returns the fixed characters of its mask, for the postal mask
    // a single space. Text without one letter or digit therefore counts as empty, while a
    // half-filled box is returned with its separators.
    static const QRegularExpression filled(QStringLiteral("[0-9A-Za-z]"));
    return box->text().contains(filled) ? box->text() : QString();
}

void selectId(QComboBox *combo, qint32 id)
{
    combo->setCurrentIndex(Return_OptListIndex(*combo, id));
}

// Gives 0 when nothing is chosen. hookLists stores that in the id field, where its address check
// reads 0 as missing.
qint32 chosenId(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

void showBox(const QString &text, const QString &title, QWidget *parent)
{
    Dialogs::message(text, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, title, 1, parent);
}

}

frmProperty::frmProperty(const ScreenContext &context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmProperty"));
    setWindowTitle(QStringLiteral("Property"));
    // The window deletes itself once a close is accepted, so whoever opened it must not delete it
    // again or keep using a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    m_edit.optionalFields.clear(RecordKind::Property);
    // Form_Load fills and connects the widgets that buildWindow creates, so the two cannot change
    // places.
    buildWindow();
    Form_Load();
}

// The frame asks for the tree, the check box and the tabs through callbacks, and these callbacks
// set the member pointers. Everything that connects to those widgets therefore has to come after
// buildBrowserFrame.
void frmProperty::buildWindow()
{
    BrowserParts parts;
    parts.captionName = QStringLiteral("lblProperty");
    parts.tabsName = QStringLiteral("sstProperty");
    parts.treeChars = 24;
    parts.makeTree = [this] {
        m_tree = new QTreeWidget(this);
        m_tree->setObjectName(QStringLiteral("tvwProperty"));
        m_tree->setHeaderHidden(true);
        m_tree->setRootIsDecorated(false);
        return m_tree;
    };
    parts.makeBottomLeft = [this] {
        m_chkShowInactive = new QCheckBox(QStringLiteral("Show Inactive"), this);
        m_chkShowInactive->setObjectName(QStringLiteral("chkShowInactive"));
        return QList<QWidget *>{m_chkShowInactive};
    };
    // Other methods rely on the order of the tabs by number: Minimum_RequiredOptFields opens tab
    // 2, the optional fields, and setDetailTabsEnabled switches tabs 2 to 4. Inserting a tab
    // before those means changing both.
    parts.addTabs = [this](QTabWidget &tabs) {
        tabs.addTab(buildGeneralTab(), QStringLiteral("&General"));
        tabs.addTab(buildOtherTab(), QStringLiteral("Oth&er"));
        m_optionalFields = new OptionalFieldGrid(m_context, this);
        tabs.addTab(m_optionalFields, QStringLiteral(" Opt&ional Fields"));
        tabs.addTab(buildAssetsTab(), QStringLiteral("Assets"));
        m_accounts = new GLAccountRows(m_context, GLAccountRows::UnusedRows::Hidden, this);
        auto *accountsPage = new QWidget(this);
        auto *accountsLayout = new QVBoxLayout(accountsPage);
        accountsLayout->addWidget(m_accounts);
        tabs.addTab(accountsPage, QStringLiteral("Accounts"));
    };
    m_frame = buildBrowserFrame(*this, parts);
    new JumpToWatcher(m_frame, *this, [this] { jumpTo(); }, [this] { Search_Property(); }, [this] {
        if (m_context.statusText)
            m_context.statusText(texts::jumpToHint());
    });

    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { tvwProperty_NodeClick(node); });
    connect(m_chkShowInactive, &QCheckBox::clicked, this, [this](bool on) {
        Get_TreeviewProperty(on ? 1 : 0);
        // Every property inactive: the list opens to browsing once they are shown.
        setBrowsingEnabled(m_tree->topLevelItemCount() > 0);
        // With an empty list, setBrowsingEnabled has just disabled this check box along with the
        // rest; it is opened again when there are inactive properties to show.
        offerInactive();
    });
    connect(m_frame.qvbSearch, &QAbstractButton::clicked, this, [this] { Search_Property(); });
    connect(m_frame.qvbNew, &QAbstractButton::clicked, this, [this] { New_Property(); });
    connect(m_frame.qvbCancel, &QAbstractButton::clicked, this, [this] { qvbCancel_Click(); });
    connect(m_frame.qvbSave, &QAbstractButton::clicked, this, [this] { qvbSave_Click(); });
    connect(m_frame.qvbClose, &QAbstractButton::clicked, this, [this] { FormKit::closeWindow(*this); });
    // Save is enabled without setting m_changed, because anyGridChanges reads the grid's changes
    // from the grid itself.
    connect(m_optionalFields, &OptionalFieldGrid::changed, this, [this] { m_frame.qvbSave->setEnabled(true); });
    // Tab off the optional fields: saved first when changed, then back to the tabs or on to New.
    m_optionalFields->setTabWalk(m_frame.tabs, m_frame.qvbNew, [this] { return !isChanged() || qvbSave_Click(); });
    // The account rows report a change as a whole, so all accounts are copied into the working
    // copy each time rather than a single one.
    connect(m_accounts, &GLAccountRows::changed, this, [this] {
        m_edit.info.Acc = m_accounts->accounts();
        markChanged();
    });
    // Leaving a tab counts as leaving the asset row in hand: open editors are closed and changed
    // rows are written without waiting for Save.
    connect(m_frame.tabs, &QTabWidget::currentChanged, this, [this](int) {
        m_optionalFields->hideEditors();
        savePendingAssets();
    });
}

QWidget *frmProperty::buildGeneralTab()
{
    auto *page = new QWidget(this);
    QFormLayout *form = FormKit::newForm(page);
    m_txtCode = textBox(QStringLiteral("txtCode"), widths::Number, page);
    // Shares a row with m_txtCode, and one of the two is visible at a time: the box for typing the
    // code of a new property, this label for a saved one or for a number that is given
    // automatically.
    m_lblShowCode = new QLabel(page);
    m_lblShowCode->setObjectName(QStringLiteral("lblShowCode"));
    m_lblShowCode->setFrameShape(QFrame::StyledPanel);
    m_lblShowCode->hide();
    m_lblCode = FormKit::addRow(*form, QStringLiteral("Code"), {m_txtCode, m_lblShowCode}, QStringLiteral("lblCode"));
    m_txtName = textBox(QStringLiteral("txtName"), widths::Name, page);
    m_lblName = FormKit::addRow(*form, QStringLiteral("Name"), m_txtName, QStringLiteral("lblName"));
    m_chkActive = new QCheckBox(QStringLiteral("Active"), page);
    m_chkActive->setObjectName(QStringLiteral("chkActive"));
    // The index in m_optUnits is the value stored in SingleUnit: 0 for multiple units, 1 for a
    // single one. The row shows them the other way round, so go by the index and not by the
    // position.
    m_optUnits[0] = new QRadioButton(QStringLiteral("Multiple Units"), page);
    m_optUnits[0]->setObjectName(QStringLiteral("optUnits0"));
    m_optUnits[1] = new QRadioButton(QStringLiteral("Single Unit"), page);
    m_optUnits[1]->setObjectName(QStringLiteral("optUnits1"));
    form->addRow(FormKit::line({m_chkActive, m_optUnits[1], m_optUnits[0]}));
    m_txtAddress1 = textBox(QStringLiteral("txtAddress1"), widths::Street, page);
    m_txtAddress2 = textBox(QStringLiteral("txtAddress2"), widths::Street, page);
    m_cboCity = list(QStringLiteral("cboCity"), page);
    m_cboProvince = list(QStringLiteral("cboProvince"), page);
    m_mebPostal = maskedBox(QStringLiteral("mebPostal"), PostalMask, page);
    FormKit::setMinimumChars(m_mebPostal, 9);
    m_lblAddress = FormKit::addRow(*form, QStringLiteral("Address"), m_txtAddress1, QStringLiteral("lblAddress"));
    form->addRow(QString(), m_txtAddress2);
    form->addRow(QString(), FormKit::line({m_cboCity, m_cboProvince, m_mebPostal}));
    m_eqeTakeover = new EditBox(QStringLiteral("eqeTakeover"), page);
    m_eqeFloors = new EditBox(QStringLiteral("eqeFloors"), page);
    // A part floor may be typed; leaving the box rounds it to a whole number.
    m_eqeFloors->setEditType(EditBox::EditType::Number);
    m_eqeValue = new EditBox(QStringLiteral("eqeValue"), page);
    m_eqeValue->setAlignment(Qt::AlignRight);
    m_eqeAssessment = new EditBox(QStringLiteral("eqeAssessment"), page);
    for (EditBox *box : {m_eqeTakeover, m_eqeFloors, m_eqeValue, m_eqeAssessment})
        FormKit::setMinimumChars(box, 14);
    FormKit::addRow(*form, QStringLiteral("Takeover Date"), m_eqeTakeover, QStringLiteral("lblTakeover"));
    FormKit::addRow(*form, QStringLiteral("Floors"), m_eqeFloors, QStringLiteral("lblFloors"));
    FormKit::addRow(*form, QStringLiteral("Assessed Value"), m_eqeValue, QStringLiteral("lblValue"));
    FormKit::addRow(*form, QStringLiteral("Assessment Date"), m_eqeAssessment, QStringLiteral("lblAssessment"));
    m_txtNotes = new QPlainTextEdit(page);
    m_txtNotes->setObjectName(QStringLiteral("txtNotes"));
    FieldLength::storedIn(m_txtNotes, QStringLiteral("Property"), QStringLiteral("Notes"));
    // Tab moves on to the next field instead of typing a tab character into the notes.
    m_txtNotes->setTabChangesFocus(true);
    FormKit::addRow(*form, QStringLiteral("Notes"), m_txtNotes, QStringLiteral("lblNotes"));
    return page;
}

QWidget *frmProperty::buildOtherTab()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    QFormLayout *form = FormKit::newForm();
    m_cboRentalType = list(QStringLiteral("cboRentalType"), page);
    m_cboUnitType = list(QStringLiteral("cboUnitType"), page);
    m_cboComplex = list(QStringLiteral("cboComplex"), page);
    m_cboProgram = list(QStringLiteral("cboProgram"), page);
    m_cboClient = list(QStringLiteral("cboClient"), page);
    m_cboTown = list(QStringLiteral("cboTown"), page);
    m_cboArea = list(QStringLiteral("cboArea"), page);
    m_cboMunicipality = list(QStringLiteral("cboMunicipality"), page);
    FormKit::addRow(*form, QStringLiteral("Primary Rental Type"), m_cboRentalType);
    FormKit::addRow(*form, QStringLiteral("Primary Unit Type"), m_cboUnitType);
    FormKit::addRow(*form, QStringLiteral("Building Complex"), m_cboComplex);
    FormKit::addRow(*form, QStringLiteral("Program Type"), m_cboProgram);
    FormKit::addRow(*form, QStringLiteral("Client Type"), m_cboClient);
    FormKit::addRow(*form, QStringLiteral("City / Town"), m_cboTown);
    FormKit::addRow(*form, QStringLiteral("Area"), m_cboArea);
    FormKit::addRow(*form, QStringLiteral("Municipality"), m_cboMunicipality);
    layout->addLayout(form);
    QFormLayout *custodian = FormKit::newForm();
    m_txtMSName = textBox(QStringLiteral("txtMSName"), widths::Supervisor, page);
    m_txtMSAddress1 = textBox(QStringLiteral("txtMSAddress1"), widths::Street, page);
    m_txtMSAddress2 = textBox(QStringLiteral("txtMSAddress2"), widths::Street, page);
    m_cboMSCity = list(QStringLiteral("cboMSCity"), page);
    m_cboMSProv = list(QStringLiteral("cboMSProv"), page);
    m_mebMSPostal = maskedBox(QStringLiteral("mebMSPostal"), PostalMask, page);
    FormKit::setMinimumChars(m_mebMSPostal, 9);
    // The phone mask comes from the grids' definition, converted for a line edit, so a change
    // there reaches these two boxes as well.
    const QString phoneMask = grid::toInputMask(grid::PhoneMask);
    m_mebMSPhone1 = maskedBox(QStringLiteral("mebMSPhone1"), phoneMask, page);
    m_mebMSPhone2 = maskedBox(QStringLiteral("mebMSPhone2"), phoneMask, page);
    FormKit::setMinimumChars(m_mebMSPhone1, 22);
    FormKit::setMinimumChars(m_mebMSPhone2, 22);
    m_txtMSEmail = textBox(QStringLiteral("txtMSEmail"), widths::Email, page);
    FormKit::addRow(*custodian, QStringLiteral("Name"), m_txtMSName);
    FormKit::addRow(*custodian, QStringLiteral("Address"), m_txtMSAddress1, QStringLiteral("lblMSAddress"));
    custodian->addRow(QString(), m_txtMSAddress2);
    custodian->addRow(QString(), FormKit::line({m_cboMSCity, m_cboMSProv, m_mebMSPostal}));
    FormKit::addRow(*custodian, QStringLiteral("Phones"), {m_mebMSPhone1, m_mebMSPhone2});
    FormKit::addRow(*custodian, QStringLiteral("E-mail"), m_txtMSEmail);
    layout->addWidget(FormKit::group(QStringLiteral("Custodian Information"), custodian, QStringLiteral("fraCustodian"), page));
    layout->addStretch(1);
    return page;
}

// Row n of the grid is m_edit.assets[n], and the row after the last asset stands for one not yet
// created. The column numbers 0 to 4 in the rules below, in readAssetCell and in Fill_AssetsGrid
// follow the order of this list of columns.
QWidget *frmProperty::buildAssetsTab()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    m_msfgAssets = new FlexGrid(QStringLiteral("msfgAssets"), page);
    grid::Column value = grid::Column::text(QStringLiteral("Value"), 1500, 0, EditBox::EditType::Amount);
    value.alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_msfgAssets->setColumns({grid::Column::text(QStringLiteral("Asset"), 3000, widths::Asset),
                              grid::Column::text(QStringLiteral("Serial Number"), 2600, widths::SerialNum), value,
                              grid::Column::text(QStringLiteral("Date Purchased"), 1800, 0,
                                                 EditBox::dateType(m_context.dateFormat)),
                              grid::Column::text(QStringLiteral("Comments"), 4000, widths::AssetComment)});
    // Only the stored assets and the row below the last one take input: a new asset goes
    // directly below the last.
    m_msfgAssets->setCellRule([this](int row, int column) {
        // With three assets, rows 0 to 2 hold them and row 3 takes a new one; from row 4 down the
        // cells are read-only, so no gap can arise between grid rows and list indexes.
        grid::Column c = m_msfgAssets->columnDefinitions().value(column);
        if (row > m_edit.assets.size())
            c.readOnly = true;
        return c;
    });
    // Must keep using the same two parsers as readAssetCell, which uses their results without
    // testing them again and depends on this check having passed.
    m_msfgAssets->setCommitCheck([this](int, int column, const QString &text) {
        return (column != 2 || Remove_Commas(text)) && (column != 3 || parseEntryDate(text, m_context.dateFormat));
    });
    // Refused by the check above or by the cell's own box (a letter in a value or a date): one box says why.
    connect(m_msfgAssets, &FlexGrid::entryRefused, this, [this](int, int column) {
        if (column == 2)
            showBox(AmountEntry::invalidText(QStringLiteral("Value")), texts::InvalidInputTitle, this);
        else if (column == 3)
            showBox(texts::invalidDate(), texts::InvalidDateTitle, this);
    });
    connect(m_msfgAssets, &FlexGrid::edited, this, [this] { m_frame.qvbSave->setEnabled(true); });
    connect(m_msfgAssets, &FlexGrid::cellCommitted, this,
            [this](int row, int column, const QString &text, qint32 id) { readAssetCell(row, column, text, id); });
    // The row left is written at once: its first write inserts it, later ones update it.
    connect(m_msfgAssets, &FlexGrid::rowLeft, this, [this](int row) { Save_AssetRow(row); });
    auto *insert = new QShortcut(QKeySequence(Qt::Key_Insert), m_msfgAssets);
    // The key also has to work while a cell's editor, a child of the grid, has the focus.
    insert->setContext(Qt::WidgetWithChildrenShortcut);
    connect(insert, &QShortcut::activated, this, [this] {
        // The number of assets is also the index of the first free row. A row is added only when
        // the grid ends right after the last asset; otherwise the cursor just moves to the free
        // one.
        const int row = static_cast<int>(m_edit.assets.size());
        if (row >= m_msfgAssets->rowCount())
            m_msfgAssets->addRow();
        else
            m_msfgAssets->moveTo(row, 0);
    });
    layout->addWidget(m_msfgAssets);
    return page;
}

// Takes a committed cell into m_edit.assets and marks its row for Save_AssetRow. The result is
// false when nothing was taken: while the form is loading, for a row past the first free one, or
// for an emptied value.
bool frmProperty::readAssetCell(int row, int column, const QString &text, qint32)
{
    if (m_loading || row < 0 || row > m_edit.assets.size())
        return false;
    // The first entry in the free row creates its asset, which makes the row below it the new free
    // one under the grid's cell rule.
    if (row == m_edit.assets.size()) {
        AssetInfo asset;
        asset.Property_ID = m_edit.info.ID;
        m_edit.assets.append(asset);
    }
    // The reference is taken after the append, because appending may move the elements of the
    // list.
    AssetInfo &asset = m_edit.assets[row];
    const QString value = text.trimmed();
    FlexGrid::FillGuard guard(*m_msfgAssets);
    switch (column) {
    case 0: asset.Asset = value; break;
    case 1: asset.SerialNum = value; break;
    case 2:
        if (value.isEmpty()) {
            // A cleared value keeps the amount it had.
            m_msfgAssets->setCellText(row, 2, asset.Amount.raw() > 0 ? asset.Amount.toCurrencyString() : QString());
            // The amount is as it was, so the row is not marked for saving.
            return false;
        }
        // An amount of 0 is kept as 0 but shown as an empty cell.
        asset.Amount = *Remove_Commas(value);
        m_msfgAssets->setCellText(row, 2, asset.Amount.raw() > 0 ? asset.Amount.toCurrencyString() : QString());
        break;
    case 3:
        asset.DatePurchase = *parseEntryDate(value, m_context.dateFormat);
        m_msfgAssets->setCellText(row, 3, Display_Date(QVariant(asset.DatePurchase), m_context.dateFormat));
        break;
    default: asset.Comment = value; break;
    }
    // Columns 2 and 3 already show their formatted text, which the raw entry must not overwrite;
    // the others show the entry without its outer spaces.
    if (column != 2 && column != 3)
        m_msfgAssets->setCellText(row, column, value);
    // The rows are held as a set, so several changed cells in one row still lead to one write.
    m_changedAssets.insert(row);
    m_frame.qvbSave->setEnabled(true);
    return true;
}

// Writes one asset row if it is marked as changed. True also means there was nothing to write;
// only a failed write gives false, and the row then stays marked so that a later attempt picks it
// up.
bool frmProperty::Save_AssetRow(int index)
{
    if (index < 0 || index >= m_edit.assets.size() || !m_changedAssets.contains(index) || !m_context.connection)
        return true;
    AssetInfo &asset = m_edit.assets[index];
    // A row that was never stored and holds nothing is dropped from the marks without a write, so
    // trying out the free row leaves no blank record behind.
    if (asset.ID == 0 && asset.isEmpty()) {
        m_changedAssets.remove(index);
        return true;
    }
    if (asset.Property_ID == 0)
        asset.Property_ID = m_edit.info.ID;
    // Noted before the write, because the error location depends on whether the asset was new when
    // the write began.
    const bool isNew = asset.ID == 0;
    if (!writeAsset(*m_context.connection, asset)) {
        ErrorADO(*m_context.connection, propertySaveLocation(PropertySaveStep::Assets, isNew));
        return false;
    }
    m_changedAssets.remove(index);
    return true;
}

void frmProperty::savePendingAssets()
{
    // While an open editor cannot be closed, nothing is written; the marks stay for the next
    // attempt.
    if (!m_msfgAssets->hideEditors())
        return;
    // Works on a copy, since Save_AssetRow removes entries from m_changedAssets during the loop. A
    // row that fails reports its own error and the rows after it are still tried.
    const QList<int> pending = m_changedAssets.values();
    for (int index : pending)
        Save_AssetRow(index);
}

void frmProperty::Form_Load()
{
    // Held through the filling and the connecting of the lists, so that none of it counts as an
    // entry by the user. Clear_PropertyControls sets and resets the flag itself and is called
    // afterwards.
    m_loading = true;
    Get_TreeviewProperty(0);
    if (m_context.connection) {
        bool ok = propertyNumbersAutomatic(*m_context.connection, &m_automaticNumbers);
        Q_UNUSED(ok);
        loadOptionLists();
    }
    for (EditBox *box : {m_eqeTakeover, m_eqeAssessment})
        box->setEditType(EditBox::dateType(m_context.dateFormat));
    hookLists();
    m_loading = false;
    Clear_PropertyControls();
    m_frame.tabs->setCurrentIndex(0);
    Set_EntryControls(false);
    m_frame.qvbSave->setEnabled(false);
    m_frame.qvbCancel->setEnabled(false);
    m_frame.caption->clear();
    // These are exactly the boxes that leaveField knows how to check. A box given a rule there
    // must be added here too, or moving off it will not trigger the check.
    for (QWidget *w : {static_cast<QWidget *>(m_txtCode), static_cast<QWidget *>(m_txtName),
                       static_cast<QWidget *>(m_eqeTakeover), static_cast<QWidget *>(m_eqeFloors),
                       static_cast<QWidget *>(m_eqeValue), static_cast<QWidget *>(m_eqeAssessment),
                       static_cast<QWidget *>(m_txtMSEmail)})
        w->installEventFilter(this);
    // Registers leaveField with LeaveCheck as well, so that the takeEntry call at the start of
    // qvbSave_Click can check a box that still has the focus.
    LeaveCheck::setEntryChecks(this, [this](QWidget *field) { return leaveField(field); });
}

void frmProperty::hookLists()
{
    // The handlers below keep pointers into m_edit.info for as long as the window lives. That
    // holds because m_edit is a member which is only assigned to, as in m_edit = PropertyEdit(),
    // so its fields keep their addresses. Replacing the object itself would leave the pointers
    // dangling.
    PropertyInfo &p = m_edit.info;
    const QList<std::pair<QComboBox *, qint32 *>> lists = {
        {m_cboRentalType, &p.RentalType_ID}, {m_cboUnitType, &p.UnitType_ID}, {m_cboComplex, &p.ComplexType_ID},
        {m_cboProgram, &p.ProgramType_ID}, {m_cboClient, &p.ClientType_ID}, {m_cboTown, &p.Town_ID},
        {m_cboArea, &p.Area_ID}, {m_cboMunicipality, &p.Municipality_ID}, {m_cboMSCity, &p.Custodian.City_ID},
        {m_cboMSProv, &p.Custodian.Province_ID}, {m_cboCity, &p.Address.City_ID}, {m_cboProvince, &p.Address.Province_ID}};
    for (const auto &[combo, field] : lists) {
        // Copied into plain variables because a lambda cannot capture structured bindings before
        // C++20.
        QComboBox *box = combo;
        qint32 *target = field;
        // The activated signal comes from a choice by the user, not from setCurrentIndex, so
        // showing a record does not write back into it.
        connect(box, QOverload<int>::of(&QComboBox::activated), this, [this, box, target] {
            if (m_loading)
                return;
            *target = chosenId(box);
            // City and province share the address label, so its red goes only when both have been
            // chosen.
            if ((box == m_cboCity || box == m_cboProvince) && m_edit.info.Address.City_ID && m_edit.info.Address.Province_ID)
                setLabelRed(m_lblAddress, false);
            markChanged();
        });
    }
    const QList<std::pair<QLineEdit *, QString *>> texts = {
        {m_txtAddress1, &p.Address.Street1}, {m_txtAddress2, &p.Address.Street2}, {m_txtMSName, &p.Supervisor},
        {m_txtMSAddress1, &p.Custodian.Street1}, {m_txtMSAddress2, &p.Custodian.Street2}};
    for (const auto &[box, field] : texts) {
        QLineEdit *b = box;
        QString *target = field;
        // Each keystroke goes straight into the working copy, since these fields have no rule that
        // could refuse the text.
        connect(b, &QLineEdit::textEdited, this, [this, b, target] {
            *target = b->text().trimmed();
            m_edited = true;
            markChanged();
        });
    }
    const QList<std::pair<QLineEdit *, QString *>> masked = {
        {m_mebPostal, &p.Address.PostalCode}, {m_mebMSPostal, &p.Custodian.PostalCode},
        {m_mebMSPhone1, &p.MSPhone1}, {m_mebMSPhone2, &p.MSPhone2}};
    for (const auto &[box, field] : masked) {
        QLineEdit *b = box;
        QString *target = field;
        connect(b, &QLineEdit::textEdited, this, [this, b, target] {
            *target = maskedText(b);
            markChanged();
        });
    }
    // These boxes only note that something was typed. Their text reaches m_edit through
    // leaveField, which checks it first and relies on m_edited to tell a typed entry from one
    // merely passed through.
    for (QLineEdit *b : {m_txtCode, m_txtName, static_cast<QLineEdit *>(m_eqeTakeover), static_cast<QLineEdit *>(m_eqeFloors),
                         static_cast<QLineEdit *>(m_eqeValue), static_cast<QLineEdit *>(m_eqeAssessment), m_txtMSEmail})
        connect(b, &QLineEdit::textEdited, this, [this] {
            m_edited = true;
            markChanged();
        });
    // Unlike textEdited, this signal also fires when code sets the text, so the m_loading test is
    // needed to keep a freshly shown property unchanged.
    connect(m_txtNotes, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        m_edit.info.Notes = m_txtNotes->toPlainText().trimmed();
        markChanged();
    });
    connect(m_chkActive, &QCheckBox::clicked, this, [this](bool on) {
        if (m_loading)
            return;
        m_edit.info.Active = on ? 1 : 0;
        markChanged();
    });
    for (int i = 0; i < 2; ++i) {
        connect(m_optUnits[i], &QRadioButton::clicked, this, [this, i] {
            // The button's index is the stored value, 0 or 1; the -1 of a new property is replaced
            // here by the first choice.
            m_edit.info.SingleUnit = i;
            setLabelRed(nullptr, false);
            for (QRadioButton *b : m_optUnits)
                b->setStyleSheet(QString());
            markChanged();
        });
    }
}

// Called by the entry handlers. m_loading keeps a form that is being filled from appearing as
// edited.
void frmProperty::markChanged()
{
    if (m_loading)
        return;
    m_changed = true;
    m_frame.qvbSave->setEnabled(true);
}

void frmProperty::setLabelRed(QLabel *label, bool red)
{
    if (label)
        label->setStyleSheet(red ? QStringLiteral("color: rgb(255, 0, 0);") : QString());
}

// Rebuilds the list from nothing, which also loses the current node; a caller that wants one
// selected calls selectNode afterwards. If the read fails, the list stays empty.
void frmProperty::Get_TreeviewProperty(int showAll)
{
    m_tree->clear();
    if (!m_context.connection)
        return;
    QVector<TreeRow> rows;
    if (!readPropertyTree(*m_context.connection, showAll == 1, &rows)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmProperty.Get_TreeviewProperty"));
        return;
    }
    const QIcon icon = Icons::themed(QStringLiteral("go-home"));
    for (const TreeRow &row : rows) {
        auto *node = new QTreeWidgetItem(m_tree, {propertyCaption(row.number, row.name)});
        // The node carries its property as "P" and the id, for example P12. Readers drop the first
        // character to get 12 back, and selectNode compares the whole key.
        node->setData(0, Qt::UserRole, QStringLiteral("P%1").arg(row.id));
        node->setIcon(0, icon);
    }
}

// Only moves the highlight: loading hangs on itemClicked, which a change made in code does not
// emit. An id that is not listed, such as a hidden inactive property or the 0 of a new one, leaves
// nothing highlighted.
void frmProperty::selectNode(qint32 id)
{
    const QString key = QStringLiteral("P%1").arg(id);
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        if (m_tree->topLevelItem(i)->data(0, Qt::UserRole).toString() == key) {
            m_tree->setCurrentItem(m_tree->topLevelItem(i));
            return;
        }
    }
    m_tree->setCurrentItem(nullptr);
}

// Empties the widgets but not the record, so callers reset m_edit first. The optional fields are
// loaded for m_edit.info.ID, which would otherwise still be that of the previous property.
void frmProperty::Clear_PropertyControls()
{
    m_loading = true;
    for (QLineEdit *box : {m_txtCode, m_txtName, m_txtAddress1, m_txtAddress2, m_mebPostal, m_txtMSName, m_txtMSAddress1,
                           m_txtMSAddress2, m_mebMSPostal, m_mebMSPhone1, m_mebMSPhone2, m_txtMSEmail,
                           static_cast<QLineEdit *>(m_eqeTakeover), static_cast<QLineEdit *>(m_eqeFloors),
                           static_cast<QLineEdit *>(m_eqeValue), static_cast<QLineEdit *>(m_eqeAssessment)})
        box->clear();
    m_lblShowCode->clear();
    m_chkActive->setChecked(false);
    for (QRadioButton *b : m_optUnits) {
        // In an exclusive group the checked button cannot be unchecked, so the exclusivity is
        // lifted for a moment to leave both buttons off.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    for (QComboBox *c : findChildren<QComboBox *>()) {
        if (c->objectName().startsWith(QLatin1String("cbo")))
            c->setCurrentIndex(-1);
    }
    m_txtNotes->clear();
    m_accounts->display({});
    m_loading = false;
    m_optionalFields->load(RecordKind::Property, m_edit.info.ID);
    m_edit.optionalFields = m_optionalFields->values();
    FlexGrid::FillGuard guard(*m_msfgAssets);
    m_msfgAssets->setRows(1);
    m_changedAssets.clear();
}

// Opens or closes the whole entry and returns to the first tab. All lists and buttons on the tabs
// are treated alike, which also undoes the locks on "Active" and the choice of units;
// applyEntryRules sets those.
void frmProperty::Set_EntryControls(bool enabled)
{
    m_frame.tabs->setCurrentIndex(0);
    for (int i = 0; i < m_frame.tabs->count(); ++i) {
        QWidget *page = m_frame.tabs->widget(i);
        for (QWidget *w : page->findChildren<QWidget *>()) {
            // Line edits become read-only rather than disabled, so their text can still be
            // selected and copied.
            if (auto *edit = qobject_cast<QLineEdit *>(w))
                edit->setReadOnly(!enabled);
            else if (qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractButton *>(w))
                w->setEnabled(enabled);
        }
    }
    // The notes are a plain text edit and not a line edit, so the loop above passes them by; the
    // account rows and the two grids have switches of their own.
    m_txtNotes->setReadOnly(!enabled);
    m_accounts->setEntryEnabled(enabled);
    m_optionalFields->grid()->setEnabled(enabled);
    m_msfgAssets->setEnabled(enabled);
}

// Off while a new property is being entered. With a filled list, Form_Activate reads a disabled
// jump box as the sign of such an entry, so the state of that box carries meaning.
void frmProperty::setBrowsingEnabled(bool enabled)
{
    for (QWidget *w : {static_cast<QWidget *>(m_frame.lblJumpTo), static_cast<QWidget *>(m_frame.txtJumpTo),
                       static_cast<QWidget *>(m_frame.qvbSearch), static_cast<QWidget *>(m_chkShowInactive),
                       static_cast<QWidget *>(m_tree)})
        w->setEnabled(enabled);
}

void frmProperty::offerInactive()
{
    // The only road back to a property made inactive when no active one is left.
    QVector<TreeRow> all;
    if (m_context.connection && readPropertyTree(*m_context.connection, true, &all) && !all.isEmpty())
        m_chkShowInactive->setEnabled(true);
}

void frmProperty::setDetailTabsEnabled(bool enabled)
{
    // Optional fields, assets and accounts. Asset rows, for one, are written with the property's
    // ID, which a new property gets only with its first save.
    for (int i = 2; i <= 4; ++i)
        m_frame.tabs->setTabEnabled(i, enabled);
}

void frmProperty::Get_PropertyInfo(qint32 id)
{
    // Reset before the read, so that a failed read or a missing row leaves an empty form and not
    // the data of the property shown before.
    m_edit = PropertyEdit();
    m_edit.optionalFields.clear(RecordKind::Property);
    Clear_PropertyControls();
    if (!m_context.connection)
        return;
    data::Connection &c = *m_context.connection;
    bool found = false;
    if (!readProperty(c, id, &m_edit.info, &found)) {
        ErrorADO(c, QStringLiteral("frmProperty.Get_PropertyInfo"));
        return;
    }
    if (!found)
        return;
    // The boxes change only the addresses inside info; these two copies keep them as loaded.
    m_edit.storedAddress = m_edit.info.Address;
    m_edit.storedCustodian = m_edit.info.Custodian;
    Display_PropertyInfo();
    if (!readAssets(c, id, &m_edit.assets))
        ErrorADO(c, QStringLiteral("frmProperty.Get_AssetInfo"));
    Fill_AssetsGrid();
    // Clear_PropertyControls loaded the optional fields while the ID was still reset, so they are
    // loaded again for the property now shown.
    m_optionalFields->load(RecordKind::Property, id);
    m_edit.optionalFields = m_optionalFields->values();
    // Comes last, so that nothing set off by the filling above is left counting as a change by the
    // user.
    m_changed = false;
    m_changedAssets.clear();
    m_frame.qvbSave->setEnabled(false);
    m_txtName->setFocus();
}

// Copies the working record into the boxes with m_loading set. The entry is opened first and the
// locks of applyEntryRules come after it, since Set_EntryControls would lift them again.
void frmProperty::Display_PropertyInfo()
{
    m_loading = true;
    const PropertyInfo &p = m_edit.info;
    Set_EntryControls(true);
    setDetailTabsEnabled(true);
    m_txtCode->setText(p.Number);
    m_lblShowCode->setText(codeCaption(p.Number));
    m_txtName->setText(p.Name);
    // The code of a saved property is shown as a label and can no longer be typed.
    m_txtCode->hide();
    m_lblShowCode->show();
    m_frame.caption->setText(p.Name);
    m_chkActive->setChecked(p.Active != 0);
    // Occupied is assumed until the check answers, so without a connection "Active" stays locked
    // too.
    m_unitsOccupied = true;
    if (m_context.connection && !unitsOccupied(*m_context.connection, p.ID, &m_unitsOccupied))
        ErrorADO(*m_context.connection, QStringLiteral("frmProperty.Check_UnitsOccupied"));
    // Any other value, such as the -1 of an open choice, leaves both buttons off and must not be
    // used as an index into the two-element array.
    if (p.SingleUnit == 0 || p.SingleUnit == 1)
        m_optUnits[p.SingleUnit]->setChecked(true);
    applyEntryRules();
    m_txtAddress1->setText(p.Address.Street1);
    m_txtAddress2->setText(p.Address.Street2);
    selectId(m_cboCity, p.Address.City_ID);
    selectId(m_cboProvince, p.Address.Province_ID);
    m_mebPostal->setText(p.Address.PostalCode.trimmed());
    m_eqeTakeover->setText(Display_Date(QVariant(p.TakeoverDate), m_context.dateFormat));
    m_eqeFloors->setText(QString::number(p.Floors));
    // An assessed value of 0 is shown as an empty box.
    m_eqeValue->setText(p.AssessedValue.raw() > 0 ? p.AssessedValue.toCurrencyString() : QString());
    m_eqeAssessment->setText(Display_Date(QVariant(p.AssessDate), m_context.dateFormat));
    m_txtNotes->setPlainText(p.Notes);
    selectId(m_cboRentalType, p.RentalType_ID);
    selectId(m_cboUnitType, p.UnitType_ID);
    selectId(m_cboComplex, p.ComplexType_ID);
    selectId(m_cboProgram, p.ProgramType_ID);
    selectId(m_cboTown, p.Town_ID);
    selectId(m_cboClient, p.ClientType_ID);
    selectId(m_cboArea, p.Area_ID);
    selectId(m_cboMunicipality, p.Municipality_ID);
    m_txtMSName->setText(p.Supervisor);
    m_txtMSAddress1->setText(p.Custodian.Street1);
    m_txtMSAddress2->setText(p.Custodian.Street2);
    selectId(m_cboMSCity, p.Custodian.City_ID);
    selectId(m_cboMSProv, p.Custodian.Province_ID);
    m_mebMSPostal->setText(p.Custodian.PostalCode.trimmed());
    m_mebMSPhone1->setText(p.MSPhone1.trimmed());
    m_mebMSPhone2->setText(p.MSPhone2.trimmed());
    m_txtMSEmail->setText(p.MSEmail);
    m_accounts->display(p.Acc);
    m_loading = false;
}

// The boxes with a rule of their own, once the entry is open: an occupied unit (or a check
// that failed) keeps "Active" locked, and a saved property's choice of units is final.
void frmProperty::applyEntryRules()
{
    const PropertyInfo &p = m_edit.info;
    m_chkActive->setEnabled(p.ID == 0 || !m_unitsOccupied);
    // A saved property with SingleUnit 1 has both buttons locked. A new one, or a saved one that
    // holds neither 0 nor 1, keeps them open so that the choice can still be made.
    const bool chosen = p.ID != 0 && (p.SingleUnit == 0 || p.SingleUnit == 1);
    for (QRadioButton *b : m_optUnits)
        b->setEnabled(!chosen);
}

void frmProperty::Fill_AssetsGrid()
{
    m_loading = true;
    FlexGrid::FillGuard guard(*m_msfgAssets);
    // Sets the size of the grid below: up to 11 assets give 19 rows, 12 give 20 and 15 give 23.
    const int count = static_cast<int>(m_edit.assets.size());
    // The header is not a row here: the assets and eight empty rows, twenty rows in all at least.
    m_msfgAssets->setRows(qMax(count + 8, 19));
    for (int i = 0; i < count; ++i) {
        const AssetInfo &a = m_edit.assets.at(i);
        m_msfgAssets->setCellText(i, 0, a.Asset);
        m_msfgAssets->setCellText(i, 1, a.SerialNum);
        m_msfgAssets->setCellText(i, 2, a.Amount.toCurrencyString());
        m_msfgAssets->setCellText(i, 3, Display_Date(QVariant(a.DatePurchase), m_context.dateFormat));
        m_msfgAssets->setCellText(i, 4, a.Comment);
    }
    m_loading = false;
}

void frmProperty::loadOptionLists()
{
    if (!m_context.connection)
        return;
    const QList<std::pair<QComboBox *, qint32>> lists = {
        {m_cboCity, optCity}, {m_cboProvince, optProvince}, {m_cboRentalType, optRentalType},
        {m_cboUnitType, optUnitType}, {m_cboComplex, optComplexType}, {m_cboClient, optClientType},
        {m_cboProgram, optProgramType}, {m_cboArea, optArea}, {m_cboTown, optCity},
        {m_cboMunicipality, optMunicipality}, {m_cboMSCity, optCity}, {m_cboMSProv, optProvince}};
    // Puts back the former value instead of clearing the flag, because Form_Load calls this with
    // m_loading already set and needs it to stay set.
    const QScopedValueRollback<bool> loading(m_loading, true);
    for (const auto &[combo, kind] : lists) {
        // The choice shown stays chosen; rows added to the list meanwhile appear.
        const qint32 chosen = combo->currentIndex() < 0 ? -1 : combo->currentData().toInt();
        Load_Options(*combo, *m_context.connection, kind, true, false, m_context.gOption);
        // -1 means that nothing was chosen, as distinct from an entry whose id is 0.
        if (chosen < 0)
            combo->setCurrentIndex(-1);
        else
            selectId(combo, chosen);
    }
}

// Runs each time the window comes to the front. It reloads the option lists and works out again
// whether the entry is open, from what is shown and not from what was open before.
void frmProperty::Form_Activate()
{
    // Option rows may have been added in the option editor while another window was in front.
    loadOptionLists();
    if (m_tree->topLevelItemCount() > 0) {
        // A property on show stays open to editing when the user comes back to it, saved or
        // not; with none shown the entry is read-only until one is chosen.
        const bool shown = m_edit.info.ID != 0 || !m_frame.txtJumpTo->isEnabled();
        // Treats all boxes alike, so for a property on show the locks on "Active" and the units
        // are set again right after.
        Set_EntryControls(shown);
        if (shown)
            applyEntryRules();
        if (m_frame.txtJumpTo->isEnabled())
            m_frame.txtJumpTo->setFocus();
        return;
    }
    // An enabled Cancel button means a new property is being entered. With an empty list that is
    // the normal way to the first one, so the form is then left as it is.
    if (!m_frame.qvbCancel->isEnabled()) {
        setBrowsingEnabled(false);
        offerInactive();
        if (m_context.statusText)
            m_context.statusText(texts::noProperties());
        m_frame.qvbNew->setFocus();
    }
}

// Looks only at m_changed, not at the grids. A No drops nothing: the changes stay in the form and
// the question returns the next time. With autoSave on, the form is saved whatever the answer.
void frmProperty::Form_Deactivate()
{
    if (!m_changed)
        return;
    const auto answer = Dialogs::message(texts::saveChangesProperty(), Dialogs::Buttons::YesNo, Dialogs::Icon::Information,
                                         texts::SaveChangesTitle, 1, this);
    if (answer == Dialogs::Answer::Yes || m_context.autoSave)
        qvbSave_Click();
}

bool frmProperty::anyGridChanges() const
{
    // isTyping covers text in an open cell editor that has not been committed yet and so appears
    // in no change list.
    return !m_changedAssets.isEmpty() || m_optionalFields->values().hasChanges() || m_optionalFields->isTyping()
        || m_msfgAssets->isTyping();
}

// True means the caller may go on, because there was nothing to save, the save succeeded or the
// changes were dropped. With autoSave and withCancel it saves without asking; without withCancel
// it asks in either case.
bool frmProperty::askToSave(bool withCancel)
{
    if (!isChanged())
        return true;
    if (!m_context.autoSave || !withCancel) {
        const auto answer = Dialogs::message(texts::saveChangesProperty(),
                                             withCancel ? Dialogs::Buttons::YesNoCancel : Dialogs::Buttons::YesNo,
                                             Dialogs::Icon::Information, texts::SaveChangesTitle, 1, this);
        if (answer == Dialogs::Answer::Cancel)
            return false;
        // With autoSave on, a No does not drop the changes but falls through to the save below.
        if (answer == Dialogs::Answer::No && !m_context.autoSave) {
            // Dropping the changes also drops a failed optional-field check.
            m_changed = false;
            m_changedAssets.clear();
            m_optionalFields->values().discardChanges();
            m_ofMissing = false;
            return true;
        }
    }
    return qvbSave_Click();
}

void frmProperty::tvwProperty_NodeClick(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // Closes the editors and writes the asset rows first, so that the tests below see what is
    // really left unsaved.
    m_optionalFields->hideEditors();
    savePendingAssets();
    const qint32 id = node->data(0, Qt::UserRole).toString().mid(1).toInt();
    // A click on the property already shown must not load it again while it has unsaved changes,
    // as that would overwrite them.
    if (id == m_edit.info.ID && id != 0 && isChanged()) {
        Set_EntryControls(true);
        return;
    }
    if (!askToSave(false) || m_ofMissing) {
        // The click has already moved the highlight, so it goes back to the property that stays on
        // show; for a new one, with ID 0, nothing is highlighted.
        selectNode(m_edit.info.ID);
        return;
    }
    Get_PropertyInfo(id);
}

// Takes the first node from the top whose caption contains the text, regardless of case. An empty
// box therefore leads to the first property, and an inactive one that is not listed cannot be
// found this way.
void frmProperty::jumpTo()
{
    const QString text = m_frame.txtJumpTo->text().trimmed().toUpper();
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = m_tree->topLevelItem(i);
        if (node->text(0).toUpper().contains(text)) {
            if (!askToSave(false) || m_ofMissing)
                return;
            m_tree->setCurrentItem(node);
            Get_PropertyInfo(node->data(0, Qt::UserRole).toString().mid(1).toInt());
            return;
        }
    }
}

void frmProperty::Search_Property()
{
    if (!m_context.findProperty)
        return;
    const qint32 id = m_context.findProperty(this, 3);
    // An id of 0 or less means no property was picked, and is tested first so that closing the
    // search never leads to the question about saving.
    if (id <= 0 || !askToSave(false) || m_ofMissing)
        return;
    Get_PropertyInfo(id);
    // Comes after the load and does not affect it: a property missing from the list is still
    // shown, only without a highlighted node.
    selectNode(id);
}

// Starts an unsaved record with ID 0, which is how qvbSave_Click knows it as new. Browsing and the
// detail tabs stay closed until it is saved or cancelled.
void frmProperty::New_Property()
{
    if (!askToSave(false) || m_ofMissing)
        return;
    m_edit = PropertyEdit();
    m_edit.optionalFields.clear(RecordKind::Property);
    m_unitsOccupied = false;
    Clear_PropertyControls();
    Set_EntryControls(true);
    setBrowsingEnabled(false);
    m_frame.qvbCancel->setEnabled(true);
    m_frame.tabs->setCurrentIndex(0);
    setDetailTabsEnabled(false);
    PropertyInfo &p = m_edit.info;
    p.Active = 1;
    // -1 is neither of the two choices, so both buttons start off and the user has to decide.
    p.SingleUnit = -1;
    // The starting values are set here and in the widgets further down, because a selection made
    // in code does not trigger the handlers that would store it.
    p.Address.Province_ID = m_context.provinceId;
    p.Custodian.Province_ID = m_context.provinceId;
    p.Floors = 1;
    m_loading = true;
    m_chkActive->setChecked(true);
    selectId(m_cboProvince, p.Address.Province_ID);
    selectId(m_cboMSProv, p.Custodian.Province_ID);
    m_eqeFloors->setText(QStringLiteral("1"));
    m_loading = false;
    FlexGrid::FillGuard guard(*m_msfgAssets);
    m_msfgAssets->setRows(1);
    m_frame.caption->setText(QStringLiteral("(New Property)"));
    // Asked again for each new property, so a numbering setting changed since the window opened is
    // followed.
    if (m_context.connection)
        propertyNumbersAutomatic(*m_context.connection, &m_automaticNumbers);
    m_txtCode->setVisible(!m_automaticNumbers);
    m_lblShowCode->setVisible(m_automaticNumbers);
    m_lblShowCode->setText(m_automaticNumbers ? QStringLiteral(" ** New Property **") : QString());
    (m_automaticNumbers ? static_cast<QWidget *>(m_txtName) : m_txtCode)->setFocus();
    // A new property counts as changed from the start, so moving away asks about saving even
    // before anything has been typed.
    markChanged();
}

void frmProperty::qvbCancel_Click()
{
    if (Dialogs::message(texts::cancelNewProperty(), Dialogs::Buttons::YesNo, Dialogs::Icon::Information,
                         texts::CancelNewPropertyTitle, 1, this) != Dialogs::Answer::Yes)
        return;
    // The record is reset before the widgets, because Clear_PropertyControls loads the optional
    // fields by the ID it finds in m_edit.
    m_edit = PropertyEdit();
    m_edit.optionalFields.clear(RecordKind::Property);
    Clear_PropertyControls();
    Set_EntryControls(false);
    for (QLabel *l : {m_lblCode, m_lblName, m_lblAddress})
        setLabelRed(l, false);
    // With an empty list, browsing stays closed as New_Property left it, and only "Show Inactive"
    // may be offered.
    if (m_tree->topLevelItemCount() > 0) {
        setBrowsingEnabled(true);
        m_frame.caption->clear();
        m_frame.txtJumpTo->setFocus();
    } else {
        offerInactive();
        if (m_context.statusText)
            m_context.statusText(texts::noProperties());
        m_frame.qvbNew->setFocus();
    }
    setDetailTabsEnabled(true);
    m_frame.qvbCancel->setEnabled(false);
    m_frame.qvbSave->setEnabled(false);
    m_changed = false;
}

// True means something is missing and the save must stop. It checks m_edit.info and not the boxes,
// so entries still being typed have to be taken in beforehand, as qvbSave_Click does.
bool frmProperty::Minimun_RequiredInfo()
{
    const MissingPropertyInfo missing = missingPropertyInfo(m_edit.info, m_automaticNumbers);
    if (!missing.any())
        return false;
    setLabelRed(m_lblCode, missing.code);
    setLabelRed(m_lblName, missing.name);
    for (QRadioButton *b : m_optUnits)
        b->setStyleSheet(missing.units ? QStringLiteral("color: rgb(255, 0, 0);") : QString());
    // One label stands for both parts of the address, so either one missing turns it red.
    setLabelRed(m_lblAddress, missing.city || missing.province);
    showBox(requiredPropertyInfoText(missing), texts::RequiredTitle, this);
    m_frame.tabs->setCurrentIndex(0);
    return true;
}

// Like the check above, true means a required field is empty. The result stays in m_ofMissing,
// which the methods that switch to another property and closeEvent test before they go on.
bool frmProperty::Minimum_RequiredOptFields()
{
    m_ofMissing = m_optionalFields->values().firstMissing() >= 0;
    if (m_ofMissing) {
        showBox(texts::optionalFieldsMissing(), texts::RequiredTitle, this);
        m_frame.tabs->setCurrentIndex(2);
    }
    return m_ofMissing;
}

// Saves the working copy and gives false when anything stops it, leaving the form and its changes
// in place. The order matters: the entry in hand is taken in first, then required fields are
// checked, and the database is touched only after that.
bool frmProperty::qvbSave_Click()
{
    if (!LeaveCheck::takeEntry(this) || !m_accounts->commitPending())
        return false;
    if (Minimun_RequiredInfo())
        return false;
    const bool isNew = m_edit.info.ID == 0;
    // A new property skips these steps, since its optional fields and assets tabs are still
    // closed.
    if (!isNew) {
        // Commits before closing the editors, so a cell entry that is refused stops the save
        // instead of being lost.
        if (!m_optionalFields->commitEditor() || !m_msfgAssets->commitEditor())
            return false;
        m_optionalFields->hideEditors();
        m_msfgAssets->hideEditors();
        if (Minimum_RequiredOptFields())
            return false;
    }
    if (!m_context.connection)
        return false;
    // The grid holds the current optional values; they are brought into m_edit because
    // saveProperty sees only that.
    m_edit.optionalFields = m_optionalFields->values();
    const PropertySaveStep failed = saveProperty(*m_context.connection, m_edit, m_context.login, m_automaticNumbers);
    if (failed != PropertySaveStep::None) {
        ErrorADO(*m_context.connection, propertySaveLocation(failed, isNew));
        return false;
    }
    // values() gives access to the grid's own data, so this assignment puts the state after the
    // save back into the grid.
    m_optionalFields->values() = m_edit.optionalFields;
    m_changed = false;
    m_changedAssets.clear();
    m_frame.qvbSave->setEnabled(false);
    if (isNew) {
        m_txtCode->hide();
        m_lblShowCode->setText(codeCaption(m_edit.info.Number));
        m_lblShowCode->show();
        m_frame.caption->setText(m_edit.info.Name);
        setBrowsingEnabled(true);
        // The list is rebuilt to include the new property, with the same choice about inactive
        // ones as before, and only then can its node be selected.
        Get_TreeviewProperty(m_chkShowInactive->isChecked() ? 1 : 0);
        selectNode(m_edit.info.ID);
        m_frame.qvbCancel->setEnabled(false);
        setDetailTabsEnabled(true);
        // The record now has an ID, so the choice of units becomes final from here on.
        applyEntryRules();
        m_optionalFields->load(RecordKind::Property, m_edit.info.ID);
        m_edit.optionalFields = m_optionalFields->values();
    }
    return true;
}

// Checks the box being left and takes its value into m_edit.info; false means the entry was
// refused and m_edit was not given the typed text. Most boxes are checked only if they were typed
// into, so passing through an empty name brings no message.
bool frmProperty::leaveField(QWidget *field)
{
    PropertyInfo &p = m_edit.info;
    const auto refuse = [this, field](const QString &text, const QString &title) {
        showBox(text, title, this);
        // The refused entry is still the one being typed: the next leave or save checks it again.
        m_refusedField = field;
        LeaveCheck::refuse(field);
        return false;
    };
    if (field == m_txtCode && m_edited) {
        const QString code = m_txtCode->text().trimmed();
        // Valid_Property answers whether a property with this code exists, so a yes here means a
        // duplicate. An empty code passes at this point and is left to the required-fields check
        // on saving.
        if (!code.isEmpty() && m_context.connection && Valid_Property(*m_context.connection, code)) {
            m_txtCode->clear();
            return refuse(texts::duplicateCode(), texts::DuplicateCodeTitle);
        }
        p.Number = code;
        m_lblShowCode->setText(codeCaption(code));
        setLabelRed(m_lblCode, false);
    } else if (field == m_txtName && m_edited) {
        switch (checkPropertyName(m_txtName->text())) {
        case NameCheck::Empty:
            return refuse(texts::nameRequired(), texts::InvalidNameTitle);
        case NameCheck::Apostrophe:
            return refuse(texts::invalidName(), texts::InvalidNameTitle);
        case NameCheck::Ok:
            p.Name = m_txtName->text().trimmed();
            setLabelRed(m_lblName, false);
            break;
        }
    } else if ((field == m_eqeTakeover || field == m_eqeAssessment) && m_edited) {
        const auto date = parseEntryDate(static_cast<QLineEdit *>(field)->text(), m_context.dateFormat);
        if (!date)
            return refuse(texts::invalidDate(), texts::InvalidDateTitle);
        (field == m_eqeTakeover ? p.TakeoverDate : p.AssessDate) = *date;
    } else if (field == m_eqeFloors && m_edited) {
        qint32 floors = 0;
        switch (checkFloors(m_eqeFloors->text(), &floors)) {
        // An emptied box is set to 1, in the record too, yet still refused, so the user sees the
        // replaced value selected before moving on.
        case FloorsCheck::Empty:
            m_eqeFloors->setText(QStringLiteral("1"));
            p.Floors = 1;
            m_eqeFloors->selectAll();
            return refuse(texts::invalidFloors(), texts::InvalidFloorsTitle);
        case FloorsCheck::Invalid:
            return refuse(texts::floorsTooMany(), texts::InvalidInputTitle);
        case FloorsCheck::Ok:
            p.Floors = floors;
            // Shows the number as taken in, so a typed part floor is replaced by the whole number
            // that will be stored.
            m_eqeFloors->setText(QString::number(floors));
            break;
        }
    } else if (field == m_eqeValue) {
        // The one box read without looking at m_edited, so its value is parsed again each time it
        // is left.
        const auto amount = Remove_Commas(m_eqeValue->text());
        if (!amount)
            return refuse(AmountEntry::invalidText(AmountEntry::fieldName(m_eqeValue)), texts::InvalidInputTitle);
        p.AssessedValue = *amount;
    } else if (field == m_txtMSEmail && m_edited) {
        const QString email = m_txtMSEmail->text().trimmed();
        // An empty address is allowed and clears the stored one.
        if (!email.isEmpty() && !IsValid_Email(email))
            return refuse(texts::invalidEmail(), texts::InvalidInputTitle);
        p.MSEmail = email;
    }
    return true;
}

bool frmProperty::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::FocusIn && field && LeaveCheck::comesBack(field, *static_cast<QFocusEvent *>(event))) {
        // The focus is back from another window, a box or a menu: the entry goes on.
    } else if (event->type() == QEvent::FocusIn) {
        // Back at another field: the entry left behind is taken in as on moving on from it.
        if (QWidget *left = LeaveCheck::leftField(field))
            leaveField(left);
        // Entering a field starts with nothing typed, except on return to a refused one: its text
        // still counts as typed, so it is checked again even if the user changes nothing.
        m_edited = field == m_refusedField;
        if (m_edited)
            m_refusedField = nullptr;
    } else if (event->type() == QEvent::FocusOut && field && !m_closing
               && LeaveCheck::applies(field, *static_cast<QFocusEvent *>(event))) {
        // The result of leaveField is not needed here, since a refusal shows its message and calls
        // LeaveCheck::refuse by itself.
        LeaveCheck::run([this, field] { leaveField(field); });
    }
    // The filter only watches: the event goes on to the base class in each case, so the boxes keep
    // their normal focus behaviour.
    return QWidget::eventFilter(watched, event);
}

void frmProperty::closeEvent(QCloseEvent *event)
{
    // Stops the focus checks in eventFilter while the window closes. It is taken back when the
    // close is refused, or later entries would go unchecked.
    m_closing = true;
    if (isChanged()) {
        bool goOn = true;
        if (m_context.autoSave) {
            // With autoSave the form is saved without a question, and a save that fails keeps the
            // window open.
            goOn = qvbSave_Click();
        } else {
            const auto answer = Dialogs::message(texts::saveChangesProperty(), Dialogs::Buttons::YesNoCancel,
                                                 Dialogs::Icon::Information, texts::SaveChangesTitle, 1, this);
            if (answer == Dialogs::Answer::Cancel)
                goOn = false;
            else if (answer == Dialogs::Answer::Yes)
                goOn = qvbSave_Click();
            else
                m_ofMissing = false;
        }
        // A required optional field found empty also holds the window open, which is why answering
        // No has to reset m_ofMissing first.
        if (!goOn || m_ofMissing) {
            m_closing = false;
            event->ignore();
            return;
        }
    }
    event->accept();
}

}
