/*
 * Shows a household as category buttons, a list of people and a two-column grid with the details
 * of the person chosen. The category and the person's row decide where a value lives: with the
 * host for the owner, in m_incomes for incomes, in m_members for the rest. Choosing a category
 * first writes what is held under the old one, then Setup_DetailGrids rebuilds both grids through
 * Fill_NameGrid and Fill_DetailGrid. Edits are reported to the host at once and written when their
 * row or category is left. m_loading is raised while code fills the widgets, so that their signals
 * are not taken for the user's edits.
 */
#include "program/household/ui/HouseholdPage.h"

#include "program/household/HouseholdStore.h"

#include "common/DisplayHelpers.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"
#include "platform/ui/ListGridKeys.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace household {

namespace {

// The category buttons in two rows of three, as the page has always shown them.
constexpr std::array<std::pair<int, int>, CategoryCount> ButtonPlaces{
    {{0, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}}};

QLabel *label(const QString &text, const QString &name, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLabel *totalLabel(const QString &name, QWidget *parent)
{
    auto *l = label(QString(), name, parent);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room is kept for a six-digit amount with cents plus 12 pixels, so the layout does not shift
    // as totals of up to that size change.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("$999,999.99")) + 12);
    return l;
}

}

// The widgets must exist before Setup_DetailGrids fills them. That first fill already asks the
// host for the owner's name and values, so the host has to be able to answer before the page is
// built, and it must outlive the page, which keeps a reference to it.
HouseholdPage::HouseholdPage(const PageDescription &description, HouseholdHost &host, QWidget *parent)
    : QWidget(parent), m_description(description), m_host(host)
{
    buildPage();
    Setup_DetailGrids();
}

HouseholdPage::~HouseholdPage() = default;

// Builds the widgets once and connects them; what they show is left to Setup_DetailGrids. Widgets
// get a parent here, which deletes them with the page.
void HouseholdPage::buildPage()
{
    auto *buttons = new QGridLayout;
    // The index is both button number and category. ButtonPlaces gives row, then column: category
    // 1 sits at row 1, column 0, directly below category 0, and category 2 starts the next column.
    for (int i = 0; i < CategoryCount; ++i) {
        m_optDetail[i] = new QRadioButton(m_description.categories[i].option, this);
        m_optDetail[i]->setObjectName(QStringLiteral("optDetail%1").arg(i));
        buttons->addWidget(m_optDetail[i], ButtonPlaces[i].first, ButtonPlaces[i].second);
        // clicked comes only from the user, not from setChecked, so code can move the mark without
        // running the save in optDetail_Click.
        connect(m_optDetail[i], &QRadioButton::clicked, this, [this, i] { optDetail_Click(i); });
    }
    m_optDetail[catOwner]->setChecked(true);

    m_msfgName = new QTableWidget(this);
    grid::keepTypedKeysOut(*m_msfgName);
    m_msfgName->setObjectName(QStringLiteral("msfgName"));
    m_msfgName->setColumnCount(1);
    m_msfgName->horizontalHeader()->hide();
    m_msfgName->verticalHeader()->hide();
    m_msfgName->horizontalHeader()->setStretchLastSection(true);
    m_msfgName->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_msfgName->setSelectionMode(QAbstractItemView::SingleSelection);
    FormKit::setMinimumChars(m_msfgName, 22);
    m_msfgName->installEventFilter(this);
    connect(m_msfgName, &QTableWidget::currentCellChanged, this, [this](int row) { nameCellChanged(row); });

    // The finder button is a child of the viewport, so the cell rectangle that placeFinder gets
    // from visualRect can be used without converting coordinates.
    m_picFloat = new QToolButton(m_msfgName->viewport());
    m_picFloat->setObjectName(QStringLiteral("picFloat"));
    m_picFloat->setText(QStringLiteral("..."));
    // Without a focus policy a click on the button leaves the focus where it was.
    m_picFloat->setFocusPolicy(Qt::NoFocus);
    QPalette finderColours = m_picFloat->palette();
    finderColours.setColor(QPalette::Button, floaterColour());
    m_picFloat->setPalette(finderColours);
    m_picFloat->hide();
    connect(m_picFloat, &QToolButton::clicked, this, [this] { findMember(); });

    // Besides the Insert key, a member is added from the list's context menu or the button below it.
    auto *addMember = new QAction(QStringLiteral("Add Member"), m_msfgName);
    addMember->setObjectName(QStringLiteral("mnuAddMember"));
    addMember->setShortcut(QKeySequence(Qt::Key_Insert));
    // The shortcut works only while the list itself has the focus. Insert typed in the detail
    // editor is handled by eventFilter.
    addMember->setShortcutContext(Qt::WidgetShortcut);
    addMember->setShortcutVisibleInContextMenu(true);
    m_msfgName->addAction(addMember);
    m_msfgName->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(addMember, &QAction::triggered, this, [this] { insertMember(); });
    m_qvbAddMember = new CommandButton(QStringLiteral("qvbAddMember"), QStringLiteral("Add Member"), this);
    m_qvbAddMember->setToolTip(QStringLiteral("Add a member to the household (Insert)"));
    connect(m_qvbAddMember, &QPushButton::clicked, this, [this] { insertMember(); });

    m_msfgDetail = new FlexGrid(QStringLiteral("msfgDetail"), this);
    m_msfgDetail->horizontalHeader()->hide();
    m_msfgDetail->horizontalHeader()->setStretchLastSection(true);
    FormKit::setMinimumChars(m_msfgDetail, 50);
    grid::KeyRules keys;
    keys.tabMovesCells = false;
    m_msfgDetail->setKeyRules(keys);
    m_msfgDetail->setColumns({grid::Column::fixed(QString(), 1700), grid::Column::fixed(QString(), 3540)});
    // Decides, cell by cell, which editor the grid offers. It runs after buildPage has ended and
    // reads m_category through detailRow, so the same grid serves each category without new rules.
    // Captions in column 0 stay fixed.
    m_msfgDetail->setCellRule([this](int row, int column) {
        // The width is taken from the columns now set, since Setup_DetailGrids uses other widths
        // for Income than for the rest.
        const int width = m_msfgDetail->columnDefinitions().value(column).widthTwips;
        if (column != 1)
            return grid::Column::fixed(QString(), width);
        const DetailRow r = detailRow(row);
        // This comes before the switch, so a read-only row is fixed whatever its kind.
        if (r.readOnly)
            return grid::Column::fixed(r.caption, width);
        switch (r.kind) {
        case RowKind::Text: return grid::Column::text(r.caption, width, r.maxLength);
        case RowKind::Code: return grid::Column::text(r.caption, width, r.maxLength, EditBox::EditType::Code);
        case RowKind::Date:
            return grid::Column::text(r.caption, width, 0, EditBox::dateType(m_host.dateFormat()));
        case RowKind::Amount: return grid::Column::text(r.caption, width, 0, EditBox::EditType::Amount);
        case RowKind::Phone: return grid::Column::masked(r.caption, width, grid::PhoneMask);
        case RowKind::SIN: return grid::Column::masked(r.caption, width, grid::SinMask);
        case RowKind::Option: {
            QVector<grid::DropDownItem> items;
            // The host's option style decides whether the list shows codes or names. optionText
            // makes the same choice, so the cell's text matches the entry picked; the id is the
            // option's own in both cases.
            const bool codes = OptionLists::showsCode(m_host.optionStyle());
            for (const OptionRow &o : optionRows(r.optionKind))
                items.append({(codes ? o.code : o.name).trimmed(), o.id});
            return grid::Column::dropDown(r.caption, width, items);
        }
        case RowKind::RentCalculation:
        case RowKind::Gender: {
            QVector<grid::DropDownItem> items;
            const QStringList entries = fixedEntries(r.kind);
            // These entries are fixed texts, and codeOfEntry turns the position in the list into
            // the code kept as the cell's id.
            for (int i = 0; i < entries.size(); ++i)
                items.append({entries[i], codeOfEntry(r.kind, i)});
            return grid::Column::dropDown(r.caption, width, items);
        }
        // A Checked row gets no editor: its mark is changed by a click, through plainCellClicked
        // and checkedClicked.
        case RowKind::None:
        case RowKind::Checked: break;
        }
        return grid::Column::fixed(r.caption, width);
    });
    // Amount is the only kind checked here. Its text passes when Remove_Commas can make a value of
    // it; text of other kinds passes unchecked.
    m_msfgDetail->setCommitCheck([this](int row, int, const QString &text) {
        return detailRow(row).kind != RowKind::Amount || Remove_Commas(text).has_value();
    });
    connect(m_msfgDetail, &FlexGrid::cellCommitted, this,
            [this](int row, int column, const QString &text, qint32 id) {
                if (column == 1)
                    detailCommitted(row, text, id);
            });
    connect(m_msfgDetail, &FlexGrid::entryRefused, this, [this](int row) { detailRefused(row); });
    // A key typed in a detail is an edit of the screen before the cell is left.
    connect(m_msfgDetail, &FlexGrid::edited, this, [this] {
        if (!m_loading)
            m_host.householdChanged(true);
    });
    connect(m_msfgDetail, &FlexGrid::plainCellClicked, this, [this](int row, int column) {
        if (column == 1)
            checkedClicked(row);
    });
    // Typed edits are written when their row is left.
    connect(m_msfgDetail, &FlexGrid::rowLeft, this, [this](int row) {
        // Rebuilding the grid clears the current cell. Without this test, that could write a
        // person while the category or row is being changed.
        if (m_loading)
            return;
        // An income is saved row by row, and only if that row was changed; a member is saved as a
        // whole. The owner has no branch because the screen keeps those changes until its own
        // save.
        if (m_category == catIncome && m_incomeRowsChanged.contains(row))
            saveIncomeRow(row);
        else if (isMemberCategory(m_category) && m_detailChanged)
            saveMember(m_category, m_personRow);
    });
    // The editor takes the keys while a cell is being edited, so it needs the filter as well for
    // Insert to add a member.
    m_msfgDetail->editBox()->installEventFilter(this);
    // A value being typed already counts as a change: Save is offered, and the save question
    // asked, before the cell is left.
    for (QLineEdit *editor : {static_cast<QLineEdit *>(m_msfgDetail->editBox()), m_msfgDetail->maskedEdit()}) {
        connect(editor, &QLineEdit::textEdited, this, [this] {
            if (!m_loading)
                m_host.householdChanged(true);
        });
    }

    // The Income category's settings and totals.
    m_incomeBox = new QFrame(this);
    m_incomeBox->setObjectName(QStringLiteral("fraIncome"));
    m_chkOW = new QCheckBox(QStringLiteral("OW"), m_incomeBox);
    m_chkOW->setObjectName(QStringLiteral("chkOW"));
    m_chkODSP = new QCheckBox(QStringLiteral("ODSP"), m_incomeBox);
    m_chkODSP->setObjectName(QStringLiteral("chkODSP"));
    m_cboOW = new QComboBox(m_incomeBox);
    m_cboOW->setObjectName(QStringLiteral("cboOW"));
    m_cboOW->addItems({QStringLiteral("Single + Dependants"), QStringLiteral("All Others")});
    m_lblIndiv = label(QStringLiteral("Number of Individuals"), QStringLiteral("lblIndiv"), m_incomeBox);
    m_txtIndiv = new QLineEdit(m_incomeBox);
    m_txtIndiv->setObjectName(QStringLiteral("txtIndiv"));
    m_txtIndiv->setMaxLength(widths::Indiv);
    FormKit::setMinimumChars(m_txtIndiv, 6);
    m_lblIndiv->setBuddy(m_txtIndiv);
    m_txtIndiv->installEventFilter(this);
    auto *line2 = new QFrame(m_incomeBox);
    line2->setObjectName(QStringLiteral("Line2"));
    line2->setFrameShape(QFrame::VLine);
    line2->setFrameShadow(QFrame::Sunken);
    auto *monthly = label(QStringLiteral("Monthly Income"), QStringLiteral("lblDMonthly"), m_incomeBox);
    QFont bigger = monthly->font();
    bigger.setPointSizeF(9.75);
    monthly->setFont(bigger);
    m_lblDMIncome = totalLabel(QStringLiteral("lblDMIncome"), m_incomeBox);
    m_lblDTIncome = totalLabel(QStringLiteral("lblDTIncome"), m_incomeBox);

    auto *settings = new QGridLayout;
    settings->addWidget(m_chkOW, 0, 0);
    settings->addWidget(m_cboOW, 0, 1, 1, 2);
    settings->addWidget(m_chkODSP, 1, 0);
    settings->addWidget(m_lblIndiv, 1, 1);
    settings->addWidget(m_txtIndiv, 1, 2);
    auto *totals = new QGridLayout;
    totals->addWidget(monthly, 0, 0, 2, 1, Qt::AlignTop);
    totals->addWidget(label(QStringLiteral("Individual"), QStringLiteral("lblDIndividual"), m_incomeBox), 0, 1);
    totals->addWidget(m_lblDMIncome, 0, 2);
    totals->addWidget(label(m_description.allCaption, QStringLiteral("lblDAll"), m_incomeBox), 1, 1);
    totals->addWidget(m_lblDTIncome, 1, 2);
    auto *incomeRow = new QHBoxLayout(m_incomeBox);
    incomeRow->setContentsMargins(0, 0, 0, 0);
    incomeRow->addLayout(settings);
    incomeRow->addWidget(line2);
    incomeRow->addLayout(totals);
    incomeRow->addStretch();
    // clicked, activated and textEdited all report the user's action only, so filling these
    // controls from code does not mark a change.
    connect(m_chkODSP, &QCheckBox::clicked, this, [this](bool on) { chkODSP_Click(on); });
    connect(m_chkOW, &QCheckBox::clicked, this, [this](bool on) { chkOW_Click(on); });
    connect(m_cboOW, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { cboOW_Click(index); });
    connect(m_txtIndiv, &QLineEdit::textEdited, this, [this] {
        // Typing only marks the number as changed; txtIndiv_LostFocus deals with it when the field
        // is left.
        m_indivChanged = true;
        m_host.householdChanged(true);
    });

    auto *grids = new QHBoxLayout;
    auto *names = new QVBoxLayout;
    names->addWidget(m_msfgName, 1);
    names->addWidget(m_qvbAddMember, 0, Qt::AlignLeft);
    grids->addLayout(names, 2);
    grids->addWidget(m_msfgDetail, 5);
    auto *page = new QVBoxLayout(this);
    page->addLayout(buttons);
    page->addLayout(grids, 1);
    page->addWidget(m_incomeBox);
    setTabOrder(m_optDetail[catCoApplicants], m_optDetail[catIncome]);
}

void HouseholdPage::showIncomeControls(bool visible)
{
    m_incomeBox->setVisible(visible);
}

// Income has no fixed rows of its own, as its rows come from m_incomes, so callers deal with that
// category before they ask here.
const QVector<DetailRow> &HouseholdPage::rowsOf(int category) const
{
    return category == catOwner ? m_description.ownerRows : memberRows(category);
}

// Describes a grid row for the current category. An income row is made up on the spot, with its
// field name as caption and Amount as kind. A row past the end gives an empty description instead
// of reading outside the list: with three incomes, rows 0 to 2 are described and row 3 is not.
DetailRow HouseholdPage::detailRow(int row) const
{
    if (m_category == catIncome) {
        if (row >= 0 && row < m_incomes.size())
            return {m_incomes[row].FieldName, RowKind::Amount, -1, 0};
        return {};
    }
    const QVector<DetailRow> &rows = rowsOf(m_category);
    return row >= 0 && row < rows.size() ? rows[row] : DetailRow{QString(), RowKind::None, -1, 0, true};
}

// Reads from wherever the category keeps its values. For a member, m_personRow picks the person
// and row the detail, so m_personRow must be right before the grid is filled.
QVariant HouseholdPage::valueAt(int row) const
{
    if (m_category == catOwner)
        return m_host.ownerValue(row);
    if (m_category == catIncome)
        return row >= 0 && row < m_incomes.size() ? QVariant::fromValue(m_incomes[row].IncomeData) : QVariant();
    return memberValue(m_members, m_category, m_personRow, row);
}

void HouseholdPage::setValueAt(int row, const QVariant &value)
{
    if (m_category == catOwner)
        m_host.setOwnerValue(row, value);
    else if (m_category == catIncome && row >= 0 && row < m_incomes.size())
        m_incomes[row].IncomeData = value.value<Currency>();
    else
        setMemberValue(m_members, m_category, m_personRow, row, value);
}

// Reads the options of a kind once and keeps them in m_options, because the cell rule and
// optionText ask for them again and again. The reference points into that cache, so don't hold it
// across loadMembers, which empties it.
const QList<OptionRow> &HouseholdPage::optionRows(qint32 kind)
{
    auto found = m_options.find(kind);
    if (found == m_options.end()) {
        QList<OptionRow> rows;
        // A failed read, or no connection, leaves an empty list, and that is cached as well: the
        // kind is not read again until loadMembers clears the cache.
        if (data::Connection *c = m_host.connection(); c && !OptionLists::readRows(*c, kind, true, &rows))
            rows.clear();
        found = m_options.insert(kind, rows);
    }
    return *found;
}

// An id that is not among the options gives an empty text, so the cell looks blank although its id
// is still set.
QString HouseholdPage::optionText(qint32 kind, qint32 id)
{
    const bool codes = OptionLists::showsCode(m_host.optionStyle());
    for (const OptionRow &o : optionRows(kind)) {
        if (o.id == id)
            return (codes ? o.code : o.name).trimmed();
    }
    return {};
}

// Replaces all members with those stored for the owner and returns to the owner category. Edits
// not yet written are dropped, not saved, since the category is set directly and optDetail_Click
// is not run. An ownerId of 0 or no connection gives an empty household and true.
bool HouseholdPage::loadMembers(qint32 ownerId)
{
    m_members = Members();
    m_previousShown.clear();
    m_options.clear();
    m_detailChanged = false;
    m_incomeRowsChanged.clear();
    m_benefitsPending.clear();
    bool ok = true;
    if (data::Connection *c = m_host.connection(); c && ownerId != 0) {
        ok = Get_CoAplicantInfo(*c, ownerId, m_members.coApplicants, false);
        // The call stands before "&& ok" so that each list is read even after an earlier one
        // failed. Written the other way round, one failure would skip the rest.
        ok = Get_DependantInfo(*c, ownerId, m_members.dependants, false) && ok;
        ok = Get_ReferenceInfo(*c, ownerId, m_members.references) && ok;
        ok = Get_EmergContactInfo(*c, ownerId, m_members.emergContacts) && ok;
    }
    m_category = catOwner;
    m_optDetail[catOwner]->setChecked(true);
    Setup_DetailGrids();
    return ok;
}

// Empties the page without saving pending edits. Unlike loadMembers it keeps the cached options,
// which do not depend on the household.
void HouseholdPage::clear()
{
    m_members = Members();
    m_previousShown.clear();
    m_incomes.clear();
    m_detailChanged = false;
    m_incomeRowsChanged.clear();
    m_benefitsPending.clear();
    m_category = catOwner;
    m_optDetail[catOwner]->setChecked(true);
    Setup_DetailGrids();
}

// The fields are only kept here; an Income grid already on show is not redrawn.
void HouseholdPage::setIncomeFields(const data::Recordset &fields)
{
    m_incomeFields = fields;
}

void HouseholdPage::optDetail_Click(int category)
{
    if (m_loading || category < 0 || category >= CategoryCount)
        return;
    // The person shown is written under the category that is left.
    if (!Copy_DetailInfo() || !Save_DetailInfo()) {
        m_loading = true;
        // The click has already moved the mark, so a refused change puts it back on the category
        // still shown.
        m_optDetail[m_category]->setChecked(true);
        m_loading = false;
        return;
    }
    m_category = category;
    m_optDetail[category]->setChecked(true);
    Setup_DetailGrids();
}

// Rebuilds the page for m_category, in an order that matters: the old cell is left, the person
// goes back to row 0, incomes are fetched, rows are counted, and the names are filled last, which
// fills the values. It ends with m_loading false whatever it was before, so it is not for use
// inside another load.
void HouseholdPage::Setup_DetailGrids()
{
    m_loading = true;
    m_picFloat->hide();
    m_msfgDetail->clearCurrentCell();
    showIncomeControls(m_category == catIncome);
    // Members can be added only in the member categories; the button and the list's actions are
    // switched together.
    const bool members = m_category != catOwner && m_category != catIncome;
    m_qvbAddMember->setEnabled(members);
    for (QAction *action : m_msfgName->actions())
        action->setEnabled(members);
    m_personRow = 0;
    // This must come before the count below, which takes the number of rows from m_incomes.
    if (m_category == catIncome)
        Get_Income(m_host.ownerContactId(), m_host.ownerId());
    const int rows = m_category == catIncome ? static_cast<int>(m_incomes.size())
                                             : static_cast<int>(rowsOf(m_category).size());
    m_msfgDetail->setColumns({grid::Column::fixed(QString(), m_category == catIncome ? 3300 : 1700),
                              grid::Column::fixed(QString(), m_category == catIncome ? 2000 : 3540)});
    m_msfgDetail->setRows(rows);
    for (int row = 0; row < rows; ++row)
        m_msfgDetail->setCellText(row, 0, detailRow(row).caption);
    Fill_NameGrid();
    m_loading = false;
}

// Lists the people of the category and shows the first of them. In the Income category row 0 is
// the owner and co-applicant i stands at row i + 1, so two co-applicants give rows 0 to 2; code
// that turns a row into a co-applicant has to take 1 off.
void HouseholdPage::Fill_NameGrid()
{
    QStringList names;
    if (m_category == catOwner || m_category == catIncome)
        names << m_host.ownerName();
    if (m_category == catIncome) {
        for (int i = 0; i < m_members.coApplicants.size(); ++i)
            names << memberName(m_members, catCoApplicants, i);
    } else if (isMemberCategory(m_category)) {
        for (int i = 0; i < memberCount(m_members, m_category); ++i) {
            const QString name = memberName(m_members, m_category, i);
            // A member without a name yet is listed by the words for a new one.
            names << (name.trimmed().isEmpty() ? m_description.categories[m_category].newMember : name);
        }
    }
    m_msfgName->clearContents();
    // One blank row at least, which starts a first member when entered.
    m_msfgName->setRowCount(std::max<int>(static_cast<int>(names.size()), 1));
    for (int row = 0; row < names.size(); ++row) {
        auto *item = new QTableWidgetItem(names[row]);
        m_msfgName->setItem(row, 0, item);
    }
    // With no one to show, or with a first name that is blank, the details are disabled and their
    // values emptied. Members without a name have already been given words above.
    const bool someone = !names.isEmpty() && !names.first().trimmed().isEmpty();
    m_msfgDetail->setEnabled(someone);
    if (someone) {
        // Called from Setup_DetailGrids, this has no effect through nameCellChanged, because
        // m_loading is set. The highlight, the details and the finder are therefore brought up to
        // date by hand below.
        m_msfgName->setCurrentCell(0, 0);
        highlightPerson(0);
        if (m_category == catIncome)
            showBenefits(shownBenefits());
        Fill_DetailGrid();
        placeFinder();
    } else {
        // No cell is left current, so that entering the blank row 0 counts as a change of cell and
        // reaches nameCellChanged.
        m_msfgName->setCurrentCell(-1, -1);
        for (int row = 0; row < m_msfgDetail->rowCount(); ++row)
            m_msfgDetail->setCellText(row, 1, QString());
    }
}

// Fills the value column for the person at m_personRow. The earlier m_loading is put back at the
// end, since this also runs inside Setup_DetailGrids, where the load must go on afterwards.
void HouseholdPage::Fill_DetailGrid()
{
    const bool was = m_loading;
    m_loading = true;
    {
        // The inner braces end the guard before the income totals are worked out.
        FlexGrid::FillGuard guard(*m_msfgDetail);
        m_msfgDetail->clearCurrentCell();
        for (int row = 0; row < m_msfgDetail->rowCount(); ++row)
            fillDetailCell(row);
    }
    if (m_category == catIncome)
        Calculate_IncomeTotals();
    m_loading = was;
}

void HouseholdPage::fillDetailCell(int row)
{
    const DetailRow r = detailRow(row);
    const QVariant value = valueAt(row);
    m_msfgDetail->setCellText(row, 1, cellText(r, value, m_host.dateFormat(),
                                               [this](qint32 kind, qint32 id) { return optionText(kind, id); }));
    // For these kinds the text is only what is seen; the id beside it carries the value.
    if (r.kind == RowKind::Option || r.kind == RowKind::RentCalculation || r.kind == RowKind::Gender)
        m_msfgDetail->setCellId(row, 1, value.toInt());
    if (QTableWidgetItem *item = m_msfgDetail->item(row, 1)) {
        if (r.kind == RowKind::Checked)
            item->setData(Qt::CheckStateRole, value.toInt() != 0 ? Qt::Checked : Qt::Unchecked);
        else
            item->setData(Qt::CheckStateRole, QVariant());
        // The check mark of other kinds is removed with an empty QVariant. Items can stay in the
        // grid when the category changes, and would otherwise keep a box from a Checked row.
        if (r.kind == RowKind::Amount)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Each other row gets an empty brush, which takes away the earlier highlight.
void HouseholdPage::highlightPerson(int row)
{
    for (int r = 0; r < m_msfgName->rowCount(); ++r) {
        if (QTableWidgetItem *item = m_msfgName->item(r, 0))
            item->setBackground(r == row ? QBrush(floaterColour()) : QBrush());
    }
}

// Shows the finder button only beside a co-applicant or dependant whose key is still 0. It is
// hidden first, so each early return leaves it hidden.
void HouseholdPage::placeFinder()
{
    m_picFloat->hide();
    const int category = m_category;
    if (category != catCoApplicants && category != catDependants)
        return;
    if (m_personRow < 0 || m_personRow >= memberCount(m_members, category)
        || memberKey(m_members, category, m_personRow) != 0)
        return;
    // A member not yet stored may be taken from the people already known.
    const QRect cell = m_msfgName->visualRect(m_msfgName->model()->index(m_personRow, 0));
    const int side = cell.height();
    // The button is a square at the right end of the cell. QRect::right() is the last pixel
    // inside, hence the + 1: a cell 200 wide from 0 and 20 high has right 199, so the button
    // starts at 180 and ends at 199.
    m_picFloat->setGeometry(cell.right() - side + 1, cell.top(), side, side);
    m_picFloat->setToolTip(m_description.categories[category].finderTip);
    m_picFloat->raise();
    m_picFloat->show();
}

// Row -1 means that no cell is current, as after Fill_NameGrid found no one, and there is no
// person to enter.
void HouseholdPage::nameCellChanged(int row)
{
    if (m_loading || row < 0)
        return;
    msfgName_EnterCell(row);
}

// Returning true uses up the key, so the list or editor does not act on it as well. The loss of
// focus is only noted on the way past and goes on to the base class, so the field still handles it
// itself.
bool HouseholdPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_msfgName) {
            switch (key->key()) {
            // Where adding a member is off (the Income list), Insert goes to the incomes.
            case Qt::Key_Insert: insertMember(); return true;
            case Qt::Key_Delete: deleteMember(); return true;
            case Qt::Key_F5: findMember(); return true;
            default: break;
            }
        } else if (watched == m_msfgDetail->editBox() && key->key() == Qt::Key_Insert) {
            insertMember();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_txtIndiv) {
        txtIndiv_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

}
