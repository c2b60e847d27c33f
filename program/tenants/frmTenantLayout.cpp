// The tenant screen's controls and how they are laid out.
#include "program/tenants/frmTenant.h"

#include "program/tenants/TenantScreenRules.h"

#include "platform/ui/FieldLength.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormFields.h"
#include "platform/ui/GridRules.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/ListGridKeys.h"

#include <QCalendarWidget>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tenants {

using namespace FormFields;

namespace {

// Creates the tenant screen's controls and arranges them: the search box and tree on the left, the
// heading and six tab pages on the right, the buttons below. buildWindow calls one method per
// page; each creates its controls, keeps those needed later in members and returns the page for
// its tab. The small helpers give ledger grids, flat lists and amounts the same look. No tenancy
// data is read here, and the ledger signals are attached by connectLedgers, which needs these
// controls to exist. The order of the tabs matters beyond this code, because the New and Print
// handlers test tab numbers.
QTableWidget *ledgerGrid(const QString &name, QWidget *parent, int rows = 6)
{
    auto *grid = new QTableWidget(parent);
    grid::keepTypedKeysOut(*grid);
    grid->setObjectName(name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    FormKit::setHeightInLines(grid, rows);
    return grid;
}

// Gives a flat list on a tree widget, used where rows need columns but no caption line, such as
// the balance with its caption and amount. The height is set in text lines, so it follows the
// font.
QTreeWidget *listView(const QString &name, int columns, QWidget *parent, int lines)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setColumnCount(columns);
    list->setHeaderHidden(true);
    // The rows have no children, so the space for expand arrows would only indent them.
    list->setRootIsDecorated(false);
    FormKit::setHeightInLines(list, lines);
    FormKit::setMinimumChars(list, 24);
    return list;
}

// A read-only amount, set to the right so that figures of different length end at the same edge.
QLabel *amountLabel(const QString &name, QWidget *parent)
{
    QLabel *label = shownValue(name, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->show();
    return label;
}

}

// Builds the whole window in dependency order: the controls first, then the tab pages, and the
// layouts last, since they take up widgets that must already exist.
void frmTenant::buildWindow()
{
    FormKit::setProgramIcon(*this);
    m_lblJumpTo = new QLabel(QStringLiteral("Jump To:"), this);
    m_lblJumpTo->setObjectName(QStringLiteral("lblJumpTo"));
    m_txtJumpTo = textBox(QStringLiteral("txtJumpTo"), 100, this, 12);
    m_txtJumpTo->setToolTip(texts::jumpToHint());
    m_lblJumpTo->setBuddy(m_txtJumpTo);
    m_qvbSearch = smallButton(QStringLiteral("qvbSearch"), QStringLiteral("edit-find"), QStringLiteral("Tenant Finder"), this);
    m_tvwTenant = new QTreeWidget(this);
    m_tvwTenant->setObjectName(QStringLiteral("tvwTenant"));
    m_tvwTenant->setHeaderHidden(true);
    // The width is measured in characters, so it grows with the font: at an average of 7 pixels
    // the tree gets at least 30 × 7 = 210 pixels.
    m_tvwTenant->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
    m_qvbCollapse = new CommandButton(QStringLiteral("qvbCollapse"), QStringLiteral("Collapse"), this);
    m_qvbCollapse->setToolTip(QStringLiteral("Collapse the entire tree"));
    m_qvbExpand = new CommandButton(QStringLiteral("qvbExpand"), QStringLiteral("Expand"), this);
    m_qvbExpand->setToolTip(QStringLiteral("Fully expand the current Property."));
    m_chkShowPast = checkBox(QStringLiteral("chkShowPast"), QStringLiteral("Show Past Tenants"), this);

    m_lblTenant = new QLabel(this);
    m_lblTenant->setObjectName(QStringLiteral("lblTenant"));
    m_lblTenant->setFont(FormKit::scaledFont(m_lblTenant->font(), 1.5));
    m_lblTentRent = new QLabel(this);
    m_lblTentRent->setObjectName(QStringLiteral("lblTentRent"));
    // The font is copied because the label hands out a read-only reference; the bold copy takes
    // effect only when it is set back.
    QFont bold = m_lblTentRent->font();
    bold.setBold(true);
    m_lblTentRent->setFont(bold);
    m_lblTentRent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The tab widget must exist before the pages are built, because buildHouseholdPage passes it
    // on to the household page.
    m_sstTenant = new QTabWidget(this);
    m_sstTenant->setObjectName(QStringLiteral("sstTenant"));
    // The order of these calls fixes the tab numbers: General 0, Other 1, Notices 2, Details 3,
    // Charges 4 and Payments 5. qvbNew_Click acts on 4 and 5, and qvbPrint_Click treats 0 apart,
    // so a tab inserted or moved here must be matched there.
    m_sstTenant->addTab(buildGeneralPage(), QStringLiteral("&General"));
    m_sstTenant->addTab(buildOtherPage(), QStringLiteral("Other"));
    m_sstTenant->addTab(buildNoticesPage(), QStringLiteral("&Notices"));
    m_sstTenant->addTab(buildHouseholdPage(), QStringLiteral("&Details"));
    m_sstTenant->addTab(buildChargesPage(), QStringLiteral("Charges"));
    m_sstTenant->addTab(buildPaymentsPage(), QStringLiteral("Pa&yments"));

    m_qvbEdit = new CommandButton(QStringLiteral("qvbEdit"), QStringLiteral("&Edit"), this);
    m_qvbEdit->setToolTip(QStringLiteral("Add New Payment"));
    // The button is hidden but still joins the button row below; a Qt layout gives no room to a
    // hidden widget, so no gap shows.
    m_qvbEdit->hide();
    m_qvbNew = new CommandButton(QStringLiteral("qvbNew"), QStringLiteral("&New"), this);
    m_qvbNew->setToolTip(QStringLiteral("Add New Payment"));
    m_qvbPrint = new CommandButton(QStringLiteral("qvbPrint"), QStringLiteral("Pr&int"), this);
    m_qvbSave = new CommandButton(QStringLiteral("qvbSave"), QStringLiteral("&Save"), this);
    m_qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("C&lose"), this);
    LeaveCheck::markWayOut(m_qvbClose);

    m_mvwTent = new QCalendarWidget(this);
    m_mvwTent->setObjectName(QStringLiteral("mvwTent"));
    // The popup flag makes the calendar a window of its own that closes on a click outside it.
    // That is why it appears in none of the layouts below.
    m_mvwTent->setWindowFlags(Qt::Popup);
    m_mvwTent->hide();

    auto *left = new QVBoxLayout;
    left->addLayout(FormKit::line({m_lblJumpTo, m_txtJumpTo, m_qvbSearch}));
    // The stretch of 1 gives the tree all the spare height, while the search line and the buttons
    // keep their own.
    left->addWidget(m_tvwTenant, 1);
    left->addLayout(FormKit::line({m_qvbCollapse, m_qvbExpand, m_chkShowPast}));
    auto *heading = new QHBoxLayout;
    // The tenant's name takes the spare width, which pushes the rent label to the right edge.
    heading->addWidget(m_lblTenant, 1);
    heading->addWidget(m_lblTentRent);
    auto *right = new QVBoxLayout;
    right->addLayout(heading);
    right->addWidget(m_sstTenant, 1);
    // The tree takes 30 % of the width, the pages the rest. At a large font on a small screen
    // both scroll; the buttons stay in sight.
    auto *top = new QHBoxLayout;
    // The shares apply only as far as the minimum widths allow. Of 1000 free pixels the tree gets
    // 300 and the pages 700, but the tree never drops below its 30 characters.
    top->addLayout(left, 3);
    top->addLayout(right, 7);
    auto *layout = new QVBoxLayout(this);
    // Only this part stretches and scrolls; the button row is added to the outer layout, outside
    // the scrolling part.
    layout->addWidget(FormKit::scrollingPart(top, this, QStringLiteral("scrTenant")), 1);
    layout->addLayout(FormKit::buttonRow({m_qvbEdit, m_qvbNew, m_qvbPrint, m_qvbSave, m_qvbClose}));
    FormKit::closeOnEscape(*this);
}

// Builds two forms side by side, the person on the left and the tenancy on the right. Each
// captioned row adds its label to m_generalCaptions in the order of the rows, left form first;
// rows without a caption, such as the property list, add nothing.
QWidget *frmTenant::buildGeneralPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgGeneral"));
    QFormLayout *person = FormKit::newForm();
    m_lblShowCode = shownValue(QStringLiteral("lblShowCode"), page);
    m_lblShowCode->show();
    m_generalCaptions << FormKit::addRow(*person, QStringLiteral("Tenant Number"), m_lblShowCode, QStringLiteral("lblCode"));
    m_lvwProperty = listView(QStringLiteral("lvwProperty"), 2, page, 4);
    // Added without a caption, the list spans both the caption and the field column.
    person->addRow(m_lvwProperty);
    m_txtLast = textBox(QStringLiteral("txtLast"), widths::Name, page, 20);
    m_txtFirst = textBox(QStringLiteral("txtFirst"), widths::Name, page, 20);
    m_txtMiddle = textBox(QStringLiteral("txtMiddle"), widths::Name, page, 20);
    m_generalCaptions << FormKit::addRow(*person, QStringLiteral("Last Name"), m_txtLast, QStringLiteral("lblLastName"));
    m_generalCaptions << FormKit::addRow(*person, QStringLiteral("First Name"), m_txtFirst, QStringLiteral("lblFirstName"));
    m_generalCaptions << FormKit::addRow(*person, QStringLiteral("Middle Name"), m_txtMiddle, QStringLiteral("lblMiddleName"));
    m_lvwAddress = new QListWidget(page);
    m_lvwAddress->setObjectName(QStringLiteral("lvwAddress"));
    FormKit::setHeightInLines(m_lvwAddress, 3);
    FormKit::setMinimumChars(m_lvwAddress, 20);
    m_generalCaptions << FormKit::addRow(*person, QStringLiteral("Address"), m_lvwAddress, QStringLiteral("lblAddress"));
    // The mask is converted once and shared by the three phone boxes.
    const QString phoneMask = grid::toInputMask(grid::PhoneMask);
    const QStringList phoneCaptions = {QStringLiteral("Phone 1"), QStringLiteral("Phone 2"), QStringLiteral("Work")};
    // The index ties box, caption and object names together: 2 gives mebPhone2, lblPhone2 and the
    // caption Work. setOwnerValue writes the employer's phone into box 2, so the order of the
    // captions must not change.
    for (int i = 0; i < 3; ++i) {
        m_mebPhone[i] = maskedBox(QStringLiteral("mebPhone%1").arg(i), phoneMask, 22, page);
        m_generalCaptions << FormKit::addRow(*person, phoneCaptions.at(i), m_mebPhone[i], QStringLiteral("lblPhone%1").arg(i));
    }
    m_txtEmail = textBox(QStringLiteral("txtEmail"), widths::Name, page, 24);
    m_generalCaptions << FormKit::addRow(*person, QStringLiteral("Email"), m_txtEmail, QStringLiteral("lblEmail"));

    m_lblExport = new QLabel(page);
    m_lblExport->setObjectName(QStringLiteral("lblExport"));
    m_lblExport->setWordWrap(true);
    m_lblExport->setFrameShape(QFrame::Box);
    // The text takes the window's background colour from the palette, so on red it follows the
    // desktop theme instead of a fixed colour.
    m_lblExport->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 0); color: palette(window);"));
    m_lblExport->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
    // The notice stays hidden until other code has something to report. It is added to the form
    // all the same, so it appears at the top of the tenancy column.
    m_lblExport->hide();
    QFormLayout *tenancy = FormKit::newForm();
    tenancy->addRow(m_lblExport);
    m_eqeTenDate = dateBox(QStringLiteral("eqeTenDate"), page);
    m_qvbTenDate = smallButton(QStringLiteral("qvbTenDate"), QStringLiteral("x-office-calendar"),
                               QStringLiteral("Select Expiration Date"), page);
    // The date box and its calendar button form one field, so they stay next to each other under a
    // single caption.
    m_generalCaptions << FormKit::addRow(*tenancy, QStringLiteral("Tenant Date"), {m_eqeTenDate, m_qvbTenDate},
                                         QStringLiteral("lblTenDate"));
    m_cboStatus = list(QStringLiteral("cboStatus"), page, 12);
    m_cboStatus->addItems(statusTexts());
    m_generalCaptions << FormKit::addRow(*tenancy, QStringLiteral("Status"), m_cboStatus, QStringLiteral("lblStatus"));
    m_eqeStatusChange = dateBox(QStringLiteral("eqeStatusChange"), page);
    m_qvbStatusChange = smallButton(QStringLiteral("qvbStatusChange"), QStringLiteral("x-office-calendar"),
                                    QStringLiteral("Select Expiration Date"), page);
    m_generalCaptions << FormKit::addRow(*tenancy, QStringLiteral("Status Changed"), {m_eqeStatusChange, m_qvbStatusChange},
                                         QStringLiteral("lblStatusChange"));
    m_lvwBalance = listView(QStringLiteral("lvwBalance"), 2, page, BalanceLines);
    // The list is still empty here, so this reserves the room for BalanceLines lines and replaces
    // the height given by listView. Calc_Balance fits the box again once it has rows.
    fitBalanceBox();
    m_generalCaptions << FormKit::addRow(*tenancy, QStringLiteral("Balance"), m_lvwBalance, QStringLiteral("lblBalance"));
    m_lvwOccupants = new QListWidget(page);
    m_lvwOccupants->setObjectName(QStringLiteral("lvwOccupants"));
    FormKit::setHeightInLines(m_lvwOccupants, 4);
    FormKit::setMinimumChars(m_lvwOccupants, 20);
    // This caption is also kept in a member of its own, because Display_Occupants rewrites it from
    // the names it lists.
    m_lblOccupants = FormKit::addRow(*tenancy, QStringLiteral("Occupants"), m_lvwOccupants, QStringLiteral("lblOccupants"));
    m_generalCaptions << m_lblOccupants;
    // The list is left empty here. Whatever fills it must put the tenant ledger first, because
    // qvbPrint_Click prints that report for entry 0 and nothing for the others.
    m_cboTentReport = list(QStringLiteral("cboTentReport"), page, 16);
    m_generalCaptions << FormKit::addRow(*tenancy, QStringLiteral("Tenant Reports"), m_cboTentReport,
                                         QStringLiteral("lblTentReport"));

    auto *layout = new QHBoxLayout(page);
    // Equal stretches split the spare width evenly between the two forms.
    layout->addLayout(person, 1);
    layout->addLayout(tenancy, 1);
    return page;
}

// Builds a single form for the unit, the move in and move out, the rent, the unpaid plan grid and
// the bank details. Several rows hold more than one control, with a plain label in the middle as a
// second caption.
QWidget *frmTenant::buildOtherPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgOther"));
    QFormLayout *form = FormKit::newForm();
    m_lblOUnitDesc = shownValue(QStringLiteral("lblOUnitDesc"), page);
    m_lblOUnitDesc->show();
    FormKit::setMinimumChars(m_lblOUnitDesc, 24);
    m_chkMarketRent = checkBox(QStringLiteral("chkMarketRent"), QStringLiteral("Market Rent"), page);
    m_lblMktRent = amountLabel(QStringLiteral("lblMktRent"), page);
    FormKit::addRow(*form, QStringLiteral("Unit"), {m_lblOUnitDesc, m_chkMarketRent, m_lblMktRent}, QStringLiteral("lblOUnit"));
    m_eqeMoveIn = dateBox(QStringLiteral("eqeMoveIn"), page);
    m_qvbMoveIn = smallButton(QStringLiteral("qvbMoveIn"), QStringLiteral("x-office-calendar"), QStringLiteral("Select Move In Date"), page);
    m_lblFirstRent = amountLabel(QStringLiteral("lblFirstRent"), page);
    // The inner caption is not needed later, so only a local pointer holds it; the page is its
    // parent and deletes it.
    auto *firstRent = new QLabel(QStringLiteral("First Rent"), page);
    firstRent->setObjectName(QStringLiteral("lblOFirstRent"));
    FormKit::addRow(*form, QStringLiteral("Move In"), {m_eqeMoveIn, m_qvbMoveIn, firstRent, m_lblFirstRent},
                    QStringLiteral("lblMoveIn"));
    m_flgRent = buildRentGrid(page);
    m_qvbRentDetail = new CommandButton(QStringLiteral("qvbRentDetail"), QStringLiteral("Rent Details"), page);
    // No tenancy is loaded while the page is being built, so the button starts disabled and later
    // code has to enable it.
    m_qvbRentDetail->setEnabled(false);
    FormKit::addRow(*form, QStringLiteral("Rent"), {m_flgRent, m_qvbRentDetail}, QStringLiteral("lblRent"));
    m_eqeMoveOut = dateBox(QStringLiteral("eqeMoveOut"), page);
    m_qvbMoveOut = smallButton(QStringLiteral("qvbMoveOut"), QStringLiteral("x-office-calendar"), QStringLiteral("Select Move Out Date"), page);
    m_lblLastRent = amountLabel(QStringLiteral("lblLastRent"), page);
    auto *lastRent = new QLabel(QStringLiteral("Last Rent"), page);
    lastRent->setObjectName(QStringLiteral("lblOLastRent"));
    FormKit::addRow(*form, QStringLiteral("Move Out"), {m_eqeMoveOut, m_qvbMoveOut, lastRent, m_lblLastRent},
                    QStringLiteral("lblMoveOut"));
    m_cboMOReason = list(QStringLiteral("cboMOReason"), page, 30);
    m_cboMOReason->addItems(moveOutReasons());
    FormKit::addRow(*form, QStringLiteral("MO Reason"), m_cboMOReason, QStringLiteral("lblMOReason"));
    m_txtMODetail = textBox(QStringLiteral("txtMODetail"), widths::MODetail, page, 30);
    // The empty caption keeps the detail box in the field column, right under the reason it
    // belongs to. The grid added next has no caption argument and so spans both columns.
    form->addRow(QString(), m_txtMODetail);
    m_flgUnPay = buildPlanGrid(page);
    form->addRow(m_flgUnPay);
    m_cboBank = list(QStringLiteral("cboBank"), page, 16);
    FormKit::addRow(*form, QStringLiteral("Bank"), m_cboBank, QStringLiteral("lblBank"));
    m_txtBBranch = textBox(QStringLiteral("txtBBranch"), widths::BkBranch, page, 12);
    m_txtBAccount = textBox(QStringLiteral("txtBAccount"), widths::BkAccount, page, 16);
    auto *account = new QLabel(QStringLiteral("Account"), page);
    account->setObjectName(QStringLiteral("lblAccount"));
    FormKit::addRow(*form, QStringLiteral("Branch"), {m_txtBBranch, account, m_txtBAccount}, QStringLiteral("lblBranch"));
    m_txtBOwner = textBox(QStringLiteral("txtBOwner"), widths::BkAccOwner, page, 30);
    FormKit::addRow(*form, QStringLiteral("Account Owner(s)"), m_txtBOwner, QStringLiteral("lblBOwner"));
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    // The stretch takes the spare height, which keeps the form at the top instead of spreading its
    // rows.
    layout->addStretch(1);
    return page;
}

// Puts the notes above the notice grid. The notes keep their four lines, and the grid takes the
// remaining height through its stretch of 1.
QWidget *frmTenant::buildNoticesPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgNotices"));
    QFormLayout *form = FormKit::newForm();
    m_txtNotes = new QPlainTextEdit(page);
    m_txtNotes->setObjectName(QStringLiteral("txtNotes"));
    // A plain text box has no maximum length of its own, unlike a line edit, so it is told which
    // table and column its text is stored in.
    FieldLength::storedIn(m_txtNotes, QStringLiteral("Tenant"), QStringLiteral("Notes"));
    FormKit::setHeightInLines(m_txtNotes, 4);
    FormKit::addRow(*form, QStringLiteral("Notes"), m_txtNotes, QStringLiteral("lblNotes"));
    m_msfgNotice = buildNoticeGrid(page);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(m_msfgNotice, 1);
    return page;
}

// Builds one grid shared by three kinds of document, with a radio button for each. Only the kind
// that is checked is in the grid at a time.
QWidget *frmTenant::buildChargesPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgCharges"));
    const QStringList captions = {QStringLiteral("Rents"), QStringLiteral("Charges"), QStringLiteral("Credit Notes")};
    auto *options = new QHBoxLayout;
    // The index is passed on as it stands: optCharge_Click turns it into a document kind, and
    // showLedgerPage turns the kind back into an index. The captions must therefore stay in the
    // order rents, charges, credit notes.
    for (int i = 0; i < 3; ++i) {
        // Radio buttons with the same parent exclude each other, so the page as parent is enough
        // and no button group is needed.
        m_optCharge[i] = new QRadioButton(captions.at(i), page);
        m_optCharge[i]->setObjectName(QStringLiteral("optCharge%1").arg(i));
        options->addWidget(m_optCharge[i]);
    }
    options->addStretch(1);
    // Checking a button from code does not send the clicked signal, so this sets the starting
    // choice without reading any documents.
    m_optCharge[0]->setChecked(true);
    // The documents are listed by the tenancy account.
    m_flgCharge = ledgerGrid(QStringLiteral("flgCharge"), page);
    // Sets only the columns, for the same kind as the button checked above. The rows come later
    // through loadLedger.
    resetLedgerGrid(m_flgCharge, RentDocument);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(options);
    layout->addWidget(m_flgCharge, 1);
    return page;
}

// Works like the Charges page with two kinds. Its buttons have a different parent, so choosing
// here leaves the choice on the Charges page alone.
QWidget *frmTenant::buildPaymentsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgPayments"));
    const QStringList captions = {QStringLiteral("Payments"), QStringLiteral("Prepayments")};
    auto *options = new QHBoxLayout;
    // Index 0 stands for payments and 1 for prepayments, the same order that paymentPage and
    // showLedgerPage count on.
    for (int i = 0; i < 2; ++i) {
        m_optPay[i] = new QRadioButton(captions.at(i), page);
        m_optPay[i]->setObjectName(QStringLiteral("optPay%1").arg(i));
        options->addWidget(m_optPay[i]);
    }
    options->addStretch(1);
    m_optPay[0]->setChecked(true);
    m_flgPayment = ledgerGrid(QStringLiteral("flgPayment"), page);
    // The columns match the Payments button checked above, so grid and option agree before the
    // first load.
    resetLedgerGrid(m_flgPayment, PaymentDocument);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(options);
    layout->addWidget(m_flgPayment, 1);
    return page;
}

}
