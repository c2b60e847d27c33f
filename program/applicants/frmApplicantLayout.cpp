// The Applicant screen's controls and how they are laid out.
#include "program/applicants/frmApplicant.h"

#include "program/applicants/ApplicantTreeModel.h"

#include "platform/ui/FieldLength.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormFields.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/GridRules.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/ListGridKeys.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace applicants {

using namespace FormFields;

// Builds the Applicant screen: a jump box and tree on the left, six tabs on the right and the
// command buttons along the bottom. buildWindow makes the frame and calls one build method per
// tab; each returns a finished page for addTab and leaves its controls in members for the rest of
// the form to use. Order matters: m_context must be filled beforehand because the tree images come
// from it, and m_sstApplicant must exist before buildHouseholdPage, which passes it on. The
// methods create and arrange controls but load no applicant data.
void frmApplicant::buildWindow()
{
    FormKit::setProgramIcon(*this);
    m_lblJumpTo = new QLabel(QStringLiteral("Jump To:"), this);
    m_lblJumpTo->setObjectName(QStringLiteral("lblJumpTo"));
    m_txtJumpTo = textBox(QStringLiteral("txtJumpTo"), 100, this, 12);
    // The caption has no ampersand, so the buddy adds no shortcut key. It still links the label to
    // the box for accessibility tools.
    m_lblJumpTo->setBuddy(m_txtJumpTo);
    m_qvbSearch = smallButton(QStringLiteral("qvbSearch"), QStringLiteral("edit-find"), QStringLiteral("Applicant Finder"), this);
    m_treeModel = new ApplicantTreeModel(this);
    m_treeModel->setImages(m_context.treeImages);
    m_tvwApplicant = new QTreeView(this);
    m_tvwApplicant->setObjectName(QStringLiteral("tvwApplicant"));
    m_tvwApplicant->setHeaderHidden(true);
    m_tvwApplicant->setRootIsDecorated(false);
    // Qt then measures one row and uses that height for the whole tree, which keeps long lists
    // quick. It holds only while the rows really are equally high, so a taller icon or a two-line
    // entry in some rows would need this removed.
    m_tvwApplicant->setUniformRowHeights(true);
    m_tvwApplicant->setModel(m_treeModel);
    // The width is counted in average characters so that it grows with the font. At an average of
    // 7 pixels the tree gets at least 182.
    m_tvwApplicant->setMinimumWidth(fontMetrics().averageCharWidth() * 26);
    m_chkShowAll = checkBox(QStringLiteral("chkShowAll"), QStringLiteral("Show All Applicants"), this);

    m_lblApplicant = new QLabel(this);
    m_lblApplicant->setObjectName(QStringLiteral("lblApplicant"));
    m_lblApplicant->setFont(FormKit::scaledFont(m_lblApplicant->font(), 1.5));
    m_sstApplicant = new QTabWidget(this);
    m_sstApplicant->setObjectName(QStringLiteral("sstApplicant"));
    // Tab indexes follow the order of these calls, from General at 0 to Offers at 5. Inserting a
    // page in the middle shifts the later ones, so code that uses an index must change with it.
    // The ampersands give Alt+G, Alt+E and Alt+D, and the buttons below use N, S and L, so a new
    // shortcut needs another letter.
    m_sstApplicant->addTab(buildGeneralPage(), QStringLiteral("&General"));
    m_sstApplicant->addTab(buildOtherPage(), QStringLiteral("Oth&er"));
    m_sstApplicant->addTab(buildHouseholdPage(), QStringLiteral("&Detail Info"));
    m_sstApplicant->addTab(buildOpeningPage(), QStringLiteral("Opening"));
    m_sstApplicant->addTab(buildWaitListPage(), QStringLiteral("Wait List"));
    m_sstApplicant->addTab(buildOffersPage(), QStringLiteral("Offers"));

    m_qvbNew = new CommandButton(QStringLiteral("qvbNew"), QStringLiteral("&New"), this);
    m_qvbCancel = new CommandButton(QStringLiteral("qvbCancel"), QStringLiteral("Cancel"), this);
    m_qvbSave = new CommandButton(QStringLiteral("qvbSave"), QStringLiteral("&Save"), this);
    m_qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("C&lose"), this);
    // Cancel and Close are registered with LeaveCheck as ways out of the form; New and Save are
    // not.
    LeaveCheck::markWayOut(m_qvbCancel);
    LeaveCheck::markWayOut(m_qvbClose);

    m_mvwAppl = new QCalendarWidget(this);
    m_mvwAppl->setObjectName(QStringLiteral("mvwAppl"));
    // The Popup flag turns the calendar into a window of its own, which can lie over other
    // controls and closes on a click outside it. It belongs to no layout, so the code that shows
    // it must also place it.
    m_mvwAppl->setWindowFlags(Qt::Popup);
    m_mvwAppl->hide();

    auto *left = new QVBoxLayout;
    left->addLayout(FormKit::line({m_lblJumpTo, m_txtJumpTo, m_qvbSearch}));
    left->addWidget(m_tvwApplicant, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(m_lblApplicant);
    right->addWidget(m_sstApplicant, 1);
    auto *top = new QHBoxLayout;
    // The stretch factors share the width one to three. With 1200 pixels to divide, the tree side
    // gets about 300 and the tabs about 900, as long as the minimum sizes allow it.
    top->addLayout(left, 1);
    top->addLayout(right, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_chkShowAll);
    // The stretch takes up the spare width, which holds the check box at the left edge and the
    // buttons at the right.
    bottom->addStretch(1);
    bottom->addLayout(FormKit::buttonRow({m_qvbNew, m_qvbCancel, m_qvbSave, m_qvbClose}));
    // At a large font on a small screen the pages scroll; the buttons stay in sight.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FormKit::scrollingPart(top, this, QStringLiteral("scrApplicant")), 1);
    layout->addLayout(bottom);
    FormKit::closeOnEscape(*this);
}

// Lays out the page as two forms side by side, the person on the left and the address on the
// right. The controls are made with the page as parent, and the layouts pass to the page when they
// are added to its own layout at the end.
QWidget *frmApplicant::buildGeneralPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgGeneral"));
    QFormLayout *person = FormKit::newForm();
    m_txtCode = textBox(QStringLiteral("txtCode"), widths::AppNumber, page, 12);
    // The number, date and time rows each hold an input box and a shownValue label next to it, and
    // their captions are kept in members too. This method does not choose which of the two is
    // visible, so code that switches between them has to handle the whole row, including the
    // calendar button of the date.
    m_lblShowCode = shownValue(QStringLiteral("lblShowCode"), page);
    m_lblCode = FormKit::addRow(*person, QStringLiteral("Applicant Number"), {m_txtCode, m_lblShowCode}, QStringLiteral("lblCode"));
    m_eqeAppDate = dateBox(QStringLiteral("eqeAppDate"), page);
    m_qvbAppDate = smallButton(QStringLiteral("qvbAppDate"), QStringLiteral("x-office-calendar"), QStringLiteral("Select Date received"), page);
    m_lblShowDate = shownValue(QStringLiteral("lblShowDate"), page);
    m_lblAppDate = FormKit::addRow(*person, QStringLiteral("Date Received"), {m_eqeAppDate, m_qvbAppDate, m_lblShowDate},
                                   QStringLiteral("lblAppDate"));
    m_eqeAppTime = new EditBox(QStringLiteral("eqeAppTime"), page);
    m_eqeAppTime->setEditType(EditBox::EditType::Time);
    FormKit::setMinimumChars(m_eqeAppTime, 10);
    m_lblShowTime = shownValue(QStringLiteral("lblShowTime"), page);
    m_lblAppTime = FormKit::addRow(*person, QStringLiteral("Time Received"), {m_eqeAppTime, m_lblShowTime}, QStringLiteral("lblAppTime"));
    m_cboStatus = list(QStringLiteral("cboStatus"), page, 12);
    FormKit::addRow(*person, QStringLiteral("Status"), m_cboStatus, QStringLiteral("lblStatus"));
    m_eqeStatusChange = dateBox(QStringLiteral("eqeStatusChange"), page);
    m_qvbStatusChange = smallButton(QStringLiteral("qvbStatusChange"), QStringLiteral("x-office-calendar"),
                                    QStringLiteral("Select Date changed"), page);
    FormKit::addRow(*person, QStringLiteral("Date Status Changed"), {m_eqeStatusChange, m_qvbStatusChange},
                    QStringLiteral("lblStatusChange"));
    m_cboSalutation = list(QStringLiteral("cboSalutation"), page, 10);
    m_qvbContact = smallButton(QStringLiteral("qvbContact"), QStringLiteral("edit-find"), QStringLiteral("Contact Finder"), page);
    FormKit::addRow(*person, QStringLiteral("Salutation"), {m_cboSalutation, m_qvbContact}, QStringLiteral("lblSalutation"));
    m_txtLastName = textBox(QStringLiteral("txtLastName"), widths::Name, page, 20);
    m_txtFirstName = textBox(QStringLiteral("txtFirstName"), widths::Name, page, 20);
    m_txtMiddleName = textBox(QStringLiteral("txtMiddleName"), widths::Name, page, 20);
    FormKit::addRow(*person, QStringLiteral("Last Name"), m_txtLastName, QStringLiteral("lblLastName"));
    FormKit::addRow(*person, QStringLiteral("First Name"), m_txtFirstName, QStringLiteral("lblFirstName"));
    FormKit::addRow(*person, QStringLiteral("Middle Name"), m_txtMiddleName, QStringLiteral("lblMiddleName"));
    m_eqeDOB = dateBox(QStringLiteral("eqeDOB"), page);
    m_qvbDOB = smallButton(QStringLiteral("qvbDOB"), QStringLiteral("x-office-calendar"), QStringLiteral("Select Date of Birth"), page);
    FormKit::addRow(*person, QStringLiteral("Date of Birth"), {m_eqeDOB, m_qvbDOB}, QStringLiteral("lblDOB"));
    m_cboMarital = list(QStringLiteral("cboMarital"), page, 12);
    FormKit::addRow(*person, QStringLiteral("Marital Status"), m_cboMarital, QStringLiteral("lblMarital"));
    // In Qt's mask syntax a 9 stands for a required digit and the part after the semicolon is the
    // character shown for blanks. The dashes are separators that QLineEdit::text() still returns,
    // so an empty box reads as "--" and a plain test for an empty string does not find it.
    m_mebSIN = maskedBox(QStringLiteral("mebSIN"), QStringLiteral("999-999-999;_"), 13, page);
    FormKit::addRow(*person, QStringLiteral("Social Insurance Num."), m_mebSIN, QStringLiteral("lblSIN"));
    m_chkMarketRent = checkBox(QStringLiteral("chkMarketRent"), QStringLiteral("Market Rent"), page);
    // The empty label puts the check box in the field column, in line with the boxes above it. The
    // second address line below is added in the same way.
    person->addRow(QString(), m_chkMarketRent);

    QFormLayout *address = FormKit::newForm();
    m_txtAddress1 = textBox(QStringLiteral("txtAddress1"), widths::Street, page, 24);
    m_txtAddress2 = textBox(QStringLiteral("txtAddress2"), widths::Street, page, 24);
    FormKit::addRow(*address, QStringLiteral("Address"), m_txtAddress1, QStringLiteral("lblAddress"));
    address->addRow(QString(), m_txtAddress2);
    m_cboCity = list(QStringLiteral("cboCity"), page);
    FormKit::addRow(*address, QStringLiteral("City"), m_cboCity, QStringLiteral("lblCity"));
    m_cboProvince = list(QStringLiteral("cboProvince"), page);
    // The leading > turns letters into capitals, A requires a letter and 9 a digit. Typing a1b2c3
    // therefore gives A1B 2C3, with the space supplied by the mask. As with the other masks, the
    // separator remains in the text when nothing has been typed.
    m_mebPostal = maskedBox(QStringLiteral("mebPostal"), QStringLiteral(">A9A 9A9;_"), 9, page);
    FormKit::addRow(*address, QStringLiteral("Province"), {m_cboProvince, m_mebPostal}, QStringLiteral("lblProvince"));
    m_cboCountry = list(QStringLiteral("cboCountry"), page);
    FormKit::addRow(*address, QStringLiteral("Country"), m_cboCountry, QStringLiteral("lblCountry"));
    // The mask is derived from the one the grids use, so a phone number has the same form here as
    // in a grid. Changing grid::PhoneMask changes both boxes.
    const QString phoneMask = grid::toInputMask(grid::PhoneMask);
    m_mebPhone1 = maskedBox(QStringLiteral("mebPhone1"), phoneMask, 22, page);
    m_mebPhone2 = maskedBox(QStringLiteral("mebPhone2"), phoneMask, 22, page);
    FormKit::addRow(*address, QStringLiteral("Phone 1"), m_mebPhone1, QStringLiteral("lblPhone1"));
    FormKit::addRow(*address, QStringLiteral("Phone 2"), m_mebPhone2, QStringLiteral("lblPhone2"));
    m_txtEmail = textBox(QStringLiteral("txtEmail"), widths::Name, page, 24);
    FormKit::addRow(*address, QStringLiteral("Email"), m_txtEmail, QStringLiteral("lblEmail"));

    auto *layout = new QHBoxLayout(page);
    layout->addLayout(person, 1);
    layout->addLayout(address, 1);
    return page;
}

// Puts the six check boxes beside the bank group and the notes beneath them. The notes row has the
// stretch, so extra height goes to the text and not to the boxes.
QWidget *frmApplicant::buildOtherPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgOther"));
    // This box is named chkModified but the user sees it as "Member", so look for it in the code
    // by its name and not by its caption.
    m_chkModified = checkBox(QStringLiteral("chkModified"), QStringLiteral("Member"), page);
    m_chkSupportive = checkBox(QStringLiteral("chkSupportive"), QStringLiteral("Supportive"), page);
    m_chkAccessible = checkBox(QStringLiteral("chkAccessible"), QStringLiteral("Accessible"), page);
    m_chkCitizen = checkBox(QStringLiteral("chkCitizen"), QStringLiteral("Canadian Citizen"), page);
    m_chkPets = checkBox(QStringLiteral("chkPets"), QStringLiteral("Pets"), page);
    m_chkParking = checkBox(QStringLiteral("chkParking"), QStringLiteral("Parking"), page);
    auto *flags = new QGridLayout;
    const QList<QCheckBox *> boxes = {m_chkModified, m_chkSupportive, m_chkAccessible, m_chkCitizen, m_chkPets, m_chkParking};
    // The boxes fill the grid downwards, three to a column, so their order in the list decides
    // their place. Pets, at index 4, lands in row 4 % 3 = 1 and column 4 / 3 = 1. A seventh box
    // would start a third column.
    for (int i = 0; i < boxes.size(); ++i)
        flags->addWidget(boxes.at(i), i % 3, i / 3);
    QFormLayout *bank = FormKit::newForm();
    m_cboBank = list(QStringLiteral("cboBank"), page);
    m_txtBBranch = textBox(QStringLiteral("txtBBranch"), widths::BkBranch, page, 12);
    m_txtBAccount = textBox(QStringLiteral("txtBAccount"), widths::BkAccount, page, 20);
    m_txtBOwner = textBox(QStringLiteral("txtBOwner"), widths::BkAccOwner, page, 24);
    FormKit::addRow(*bank, QStringLiteral("Bank"), m_cboBank, QStringLiteral("lblBank"));
    FormKit::addRow(*bank, QStringLiteral("Branch"), m_txtBBranch, QStringLiteral("lblBBranch"));
    FormKit::addRow(*bank, QStringLiteral("Account"), m_txtBAccount, QStringLiteral("lblBAccount"));
    FormKit::addRow(*bank, QStringLiteral("Account Owner(s)"), m_txtBOwner, QStringLiteral("lblBOwner"));
    QFormLayout *notes = FormKit::newForm();
    m_txtNotes = new QPlainTextEdit(page);
    m_txtNotes->setObjectName(QStringLiteral("txtNotes"));
    // QPlainTextEdit has no maximum length of its own, so the field is tied by name to Notes of
    // Applicant. Both names must follow any renaming there.
    FieldLength::storedIn(m_txtNotes, QStringLiteral("Applicant"), QStringLiteral("Notes"));
    // Tab moves on to the next control instead of putting a tab character into the notes, so
    // keyboard users are not caught in the field.
    m_txtNotes->setTabChangesFocus(true);
    FormKit::addRow(*notes, QStringLiteral("Notes"), m_txtNotes, QStringLiteral("lblNotes"));
    auto *top = new QHBoxLayout;
    top->addLayout(flags);
    top->addWidget(FormKit::group(QStringLiteral("Bank"), bank, QStringLiteral("fraBank"), page), 1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addLayout(notes, 1);
    return page;
}

// Stacks the opening balance, the customer mapping and the invoice grid. The mapping and invoice
// captions are kept in members, unlike most row labels, so that the form can reach them later.
QWidget *frmApplicant::buildOpeningPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgOpening"));
    QFormLayout *form = FormKit::newForm();
    m_eqeOpenBal = new EditBox(QStringLiteral("eqeOpenBal"), page);
    m_eqeOpenBal->setEditType(EditBox::EditType::Currency);
    m_eqeOpenBal->setAlignment(Qt::AlignRight);
    FormKit::setMinimumChars(m_eqeOpenBal, 14);
    FormKit::addRow(*form, QStringLiteral("Opening Balance"), m_eqeOpenBal, QStringLiteral("lblOpenBal"));
    m_lblMapping = new QLabel(QStringLiteral("Map to an existing Accounting customer."), page);
    m_lblMapping->setObjectName(QStringLiteral("lblMapping"));
    // A row added without a label spans both columns of the form, which gives the sentence the
    // full width. The customer line below uses the same call with a layout.
    form->addRow(m_lblMapping);
    m_eqeCustomer = new EditBox(QStringLiteral("eqeCustomer"), page);
    m_eqeCustomer->setEditType(EditBox::EditType::Code);
    // The typed code is held to the length defined in widths::AccpacID, so a longer customer code
    // needs that constant changed first.
    m_eqeCustomer->setMaxLength(widths::AccpacID);
    FormKit::setMinimumChars(m_eqeCustomer, 14);
    m_qvbCustomer = smallButton(QStringLiteral("qvbCustomer"), QStringLiteral("edit-find"), QStringLiteral("AR Customer Finder"), page);
    m_lblCustDesc = new QLabel(page);
    m_lblCustDesc->setObjectName(QStringLiteral("lblCustDesc"));
    m_lblCustDesc->setFrameShape(QFrame::StyledPanel);
    // An empty label would shrink to little more than its frame. The minimum of 24 average
    // characters keeps the description panel visible before a customer is chosen.
    m_lblCustDesc->setMinimumWidth(fontMetrics().averageCharWidth() * 24);
    form->addRow(FormKit::line({m_eqeCustomer, m_qvbCustomer, m_lblCustDesc}));
    m_lblOpenInv = new QLabel(QStringLiteral("Opening Invoices"), page);
    m_lblOpenInv->setObjectName(QStringLiteral("lblOpenInv"));
    m_qvbInvoices = smallButton(QStringLiteral("qvbInvoices"), QStringLiteral("go-next"),
                                QStringLiteral("Go button, Fetch outstanding Invoices."), page);
    // The grid starts with no rows and eight columns, one for each of the header labels below.
    // QTableWidget ignores labels beyond its column count, so a new column needs both the number
    // and the label changed.
    m_msfgOpen = new QTableWidget(0, 8, page);
    grid::keepTypedKeysOut(*m_msfgOpen);
    m_msfgOpen->setObjectName(QStringLiteral("msfgOpen"));
    m_msfgOpen->setHorizontalHeaderLabels({QStringLiteral("Transfer"), QStringLiteral("Rent"), QStringLiteral("Document Type"),
                                           QStringLiteral("Document Number"), QStringLiteral("Pending Balance"),
                                           QStringLiteral("Original Amount"), QStringLiteral("Document Date"),
                                           QStringLiteral("Due Date")});
    // This stops the user from typing into cells, while code can still set their contents.
    m_msfgOpen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_msfgOpen->setSelectionMode(QAbstractItemView::SingleSelection);
    m_msfgOpen->verticalHeader()->hide();
    // Column widths follow their contents and the user cannot drag them. Qt has to measure cells
    // for this, so filling the grid with very many rows costs time. The last column takes whatever
    // width is left.
    m_msfgOpen->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_msfgOpen->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(FormKit::line({m_lblOpenInv, m_qvbInvoices}));
    layout->addWidget(m_msfgOpen, 1);
    return page;
}

// Arranges three selection lists across the top, the remaining wishes and the Go button below
// them, and the grid of units at the bottom. The grid has the stretch and so takes the spare
// height.
QWidget *frmApplicant::buildWaitListPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgWaitList"));
    auto *lists = new QGridLayout;
    // Each entry holds the address of a member pointer, so the loop can create the list and store
    // it in the right member. Reading one of these members before the loop has run would give a
    // pointer that has not been set here.
    const QList<std::tuple<QListWidget **, const char *, const char *, const char *>> boxes = {
        {&m_lstWLMunicipality, "lstWLMunicipality", "lblWLMunicipality", "Municipality"},
        {&m_lstWLProperty, "lstWLProperty", "lbWLlProperty", "Property"},
        {&m_lstWLUnitType, "lstWLUnitType", "lblWLUnitType", "Unit Type"}};
    int column = 0;
    for (const auto &[box, name, labelName, caption] : boxes) {
        // One pass fills one grid column, with the caption in row 0 and its list in row 1.
        // Municipality goes to column 0, Property to 1 and Unit Type to 2, following the order of
        // the entries.
        auto *label = new QLabel(QLatin1String(caption), page);
        label->setObjectName(QLatin1String(labelName));
        *box = new QListWidget(page);
        (*box)->setObjectName(QLatin1String(name));
        FormKit::setMinimumChars(*box, 14);
        FormKit::setHeightInLines(*box, 5);
        label->setBuddy(*box);
        lists->addWidget(label, 0, column);
        lists->addWidget(*box, 1, column);
        ++column;
    }
    m_cboWLPriority = list(QStringLiteral("cboWLPriority"), page);
    // The entries are fixed here, with Special at index 0, Transfer at 1 and Chronological at 2.
    // Reordering them changes what an index means to code that stores or compares it. The other
    // combo boxes on these pages are given no entries by the build methods.
    m_cboWLPriority->addItems({QStringLiteral("Special"), QStringLiteral("Transfer"), QStringLiteral("Chronological")});
    m_txtWLFloor = textBox(QStringLiteral("txtWLFloor"), 5, page, 8);
    m_eqeWLMoveIn = dateBox(QStringLiteral("eqeWLMoveIn"), page);
    m_qvbWLMoveIn = smallButton(QStringLiteral("qvbWLMoveIn"), QStringLiteral("x-office-calendar"),
                                QStringLiteral("Select Move In Date"), page);
    m_qvbGo = smallButton(QStringLiteral("qvbGo"), QStringLiteral("go-next"), QStringLiteral("Go button, Fetch potential Units."),
                          page);
    QFormLayout *form = FormKit::newForm();
    FormKit::addRow(*form, QStringLiteral("Priority"), m_cboWLPriority, QStringLiteral("lblWLPriority"));
    FormKit::addRow(*form, QStringLiteral("Floor"), m_txtWLFloor, QStringLiteral("lblWLFloor"));
    FormKit::addRow(*form, QStringLiteral("Move In"), {m_eqeWLMoveIn, m_qvbWLMoveIn}, QStringLiteral("lblWLMoveIn"));
    form->addRow(FormKit::line({m_qvbGo}));

    // Ten columns match the ten labels below, and code that fills cells by number depends on the
    // same order, from Offered at 0 to Floor at 9.
    m_flgWaitList = new QTableWidget(0, 10, page);
    grid::keepTypedKeysOut(*m_flgWaitList);
    m_flgWaitList->setObjectName(QStringLiteral("flgWaitList"));
    m_flgWaitList->setHorizontalHeaderLabels({QStringLiteral("Offered"), QStringLiteral("Municipality"), QStringLiteral("Property"),
                                              QStringLiteral("Unit"), QStringLiteral("Status"), QStringLiteral("Available"),
                                              QStringLiteral("Proposed Rent"), QStringLiteral("Market Rent"),
                                              QStringLiteral("Unit Type"), QStringLiteral("Floor")});
    m_flgWaitList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows cannot be highlighted here, unlike in the invoice grid, so code must not look to the
    // selection to find a unit. Clicks on cells are still reported by the table.
    m_flgWaitList->setSelectionMode(QAbstractItemView::NoSelection);
    m_flgWaitList->verticalHeader()->hide();
    m_flgWaitList->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_flgWaitList->horizontalHeader()->setStretchLastSection(true);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(lists);
    layout->addLayout(form);
    layout->addWidget(m_flgWaitList, 1);
    return page;
}

// Shows the offers turned on their side: each column is one offer and each row one of its details.
// A cell is therefore found by detail first and offer second, so the Unit of the second offer is
// at row 2, column 1.
QWidget *frmApplicant::buildOffersPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("pgOffers"));
    m_msfgOffer = new FlexGrid(QStringLiteral("msfgOffer"), page);
    m_msfgOffer->setColumns({grid::Column::fixed(QStringLiteral("First Offer"), 2000),
                             grid::Column::fixed(QStringLiteral("Second Offer"), 2000),
                             grid::Column::fixed(QStringLiteral("Third Offer"), 2000)});
    // The twelve rows must exist before their labels are set, because a table widget applies
    // labels just to rows it already has. Adding a detail means raising this number and adding a
    // label at the same position.
    m_msfgOffer->setRows(12);
    m_msfgOffer->setVerticalHeaderLabels({QStringLiteral("Property "), QStringLiteral("Property Name"), QStringLiteral("Unit"),
                                          QStringLiteral("Status"), QStringLiteral("Date Offered"), QStringLiteral("Expiry Date"),
                                          QStringLiteral("Status Changed"), QStringLiteral("Date Available"),
                                          QStringLiteral("Proposed Move In"), QStringLiteral("Proposed Rent "),
                                          QStringLiteral("Market Rent"), QStringLiteral("Comments")});
    // The row header holds the names of the details, so it has to be visible here, while the other
    // two tables hide theirs.
    m_msfgOffer->verticalHeader()->show();
    m_qvbRecalcRent = new CommandButton(QStringLiteral("qvbRecalcRent"), QStringLiteral("Recalc Rent"), page);
    // Both buttons start disabled, and nothing in this method enables them. The code that fills
    // the grid has to do so once there is an offer to work on.
    m_qvbRecalcRent->setEnabled(false);
    // The member is m_qvbOfferPrint but the object name is qvbPrint, so a lookup by object name
    // must use the shorter one.
    m_qvbOfferPrint = new CommandButton(QStringLiteral("qvbPrint"), QStringLiteral("Pr&int"), page);
    m_qvbOfferPrint->setEnabled(false);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_msfgOffer, 1);
    layout->addLayout(FormKit::buttonRow({m_qvbRecalcRent, m_qvbOfferPrint}));
    return page;
}

}
