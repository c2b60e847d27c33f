/*
 * Creates the criteria widgets of the report form, lays them out on grids and connects them to the
 * form's rules. buildFrames calls one build method per frame and adds the result to stkFrames,
 * which must exist by then because it is the parent of the frames. The small helpers at the top
 * give the widgets their object names, sizes and starting state. Combo changes go to comboRule,
 * finder buttons to finderClick or documentFinder, and number boxes to the leave checks. The
 * widgets are kept in members, since those handlers recognise a control by comparing pointers.
 */
#include "report/core/frmReport.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/LeaveCheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>

// The fifteen criteria frames. They share one place beside the report list; the set-up shows
// one at a time. Rows that share a place in a frame are laid out on the same grid row.
namespace {

// The name and text are copied into QStrings, so a caller may pass the buffer of a temporary, as
// buildArrears does for its numbered names. Both are read as Latin-1, so other characters would
// come out wrong.
QLabel *label(QWidget *owner, const char *name, const char *text)
{
    auto *l = new QLabel(QLatin1String(text), owner);
    l->setObjectName(QLatin1String(name));
    return l;
}

// A looked-up name or description: an empty bordered label wide enough for a name.
QLabel *described(QWidget *owner, const char *name, int chars = 36)
{
    auto *l = new QLabel(owner);
    l->setObjectName(QLatin1String(name));
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FormKit::setMinimumChars(l, chars);
    return l;
}

QComboBox *combo(QWidget *owner, const char *name, const QStringList &items, int chars = 18)
{
    auto *c = new QComboBox(owner);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    // Adding items to an empty combo box selects the first one, so the choice is taken back to -1,
    // "nothing chosen". Tests such as currentIndex() >= 0 in soaFollowUp and routeTenant depend on
    // this. The callers connect their signals afterwards, so this change does not set off a rule.
    c->setCurrentIndex(-1);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FormKit::setMinimumChars(c, chars);
    return c;
}

// Limits the entry to 20 characters; a caller that needs another length sets it afterwards, as
// buildDocumentFrame does. Without a tip the box gets no tooltip.
QLineEdit *textBox(QWidget *owner, const char *name, const char *tip = nullptr)
{
    auto *t = new QLineEdit(owner);
    t->setObjectName(QLatin1String(name));
    t->setMaxLength(20);
    FormKit::setMinimumChars(t, 16);
    if (tip)
        t->setToolTip(QLatin1String(tip));
    return t;
}

CommandButton *finderButton(QWidget *owner, const QString &name, const char *tip)
{
    auto *b = new CommandButton(name, QString(), owner);
    b->setButtonType(CommandButton::Finder);
    b->setIcon(Icons::themed(QStringLiteral("edit-find")));
    b->setToolTip(QLatin1String(tip));
    return b;
}

// The date starts as the day on which the frame is built; nothing here moves it on if the form
// stays open past midnight.
QDateEdit *datePicker(QWidget *owner, const QString &name)
{
    auto *d = new QDateEdit(QDate::currentDate(), owner);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    return d;
}

// Returns the group box and hands its grid back through the last argument. The group box owns the
// grid. Column 3 takes the spare width, so a widget spanning columns 1 to 3 grows with the form
// while labels, boxes and finder buttons before it keep their size.
QGroupBox *frame(QWidget *owner, const char *name, const char *caption, QGridLayout **grid)
{
    auto *g = new QGroupBox(QLatin1String(caption), owner);
    g->setObjectName(QLatin1String(name));
    *grid = new QGridLayout(g);
    (*grid)->setColumnStretch(3, 1);
    return g;
}

// Each combo box copies these items, so refilling one combo changes neither this list nor the
// other combos. The order fixes the index of an entry, from "All" at 0 to "Cancelled" at 5.
const QStringList StatusDesign = {QStringLiteral("All"), QStringLiteral("Current"), QStringLiteral("Past"),
                                  QStringLiteral("Notice"), QStringLiteral("Future"), QStringLiteral("Cancelled")};

}

// A braced list is evaluated from left to right, so the frames are built and stacked in the order
// written. In a stack that starts empty, fraProperty gets index 0, fraReceipt 12 and fraWaitList
// 14; a frame inserted in the middle shifts the indexes after it.
void frmReport::buildFrames()
{
    for (QWidget *f : {buildProperty(), buildUnit(), buildApplicant(), buildTenant(), buildTenantLabels(),
                       buildTenantSOA(), buildArrears(), buildPost(), buildRent(), buildPreRent(),
                       buildPreRentPAPPDC(), buildRentDetail(), buildReceipt(), buildInvoice(), buildWaitList()})
        stkFrames->addWidget(f);
}

QWidget *frmReport::buildProperty()
{
    QGridLayout *g;
    fraProperty = frame(stkFrames, "fraProperty", "Property Criteria", &g);
    lblPropProperty = label(fraProperty, "lblPropProperty", "Property");
    cboPropProperty = combo(fraProperty, "cboPropProperty", StatusDesign, 30);
    chkPropActive = new QCheckBox(QStringLiteral("Active Properties only"), fraProperty);
    chkPropActive->setObjectName(QStringLiteral("chkPropActive"));
    g->addWidget(lblPropProperty, 0, 0);
    g->addWidget(cboPropProperty, 0, 1, 1, 3);
    g->addWidget(chkPropActive, 1, 1, 1, 3);
    // The empty row under the last widget takes the spare height, which keeps the rows together at
    // the top. A row added to the frame must move this stretch down with it.
    g->setRowStretch(2, 1);
    // qOverload picks the signal that carries the index, needed where QComboBox also has one that
    // carries the text. The rule gets the combo itself, so one method can serve several frames by
    // comparing pointers.
    connect(cboPropProperty, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { comboRule(cboPropProperty); });
    return fraProperty;
}

QWidget *frmReport::buildUnit()
{
    QGridLayout *g;
    fraUnit = frame(stkFrames, "fraUnit", "Unit Criteria", &g);
    lblProperty = label(fraUnit, "lblProperty", "Property");
    cboUnitProperty = combo(fraUnit, "cboUnitProperty", StatusDesign, 28);
    lblUnit = label(fraUnit, "lblUnit", "Unit");
    lstUnit = new QListWidget(fraUnit);
    lstUnit->setObjectName(QStringLiteral("lstUnit"));
    FormKit::setMinimumChars(lstUnit, 18);
    g->addWidget(lblProperty, 0, 0);
    g->addWidget(cboUnitProperty, 0, 1, 1, 3);
    g->addWidget(lblUnit, 1, 0, Qt::AlignTop);
    // No stretch row follows, so the list itself takes the height left in the frame.
    g->addWidget(lstUnit, 1, 1, 1, 2);
    connect(cboUnitProperty, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { comboRule(cboUnitProperty); });
    // Clearing the list reports row -1, which must not count as a choice. The handler only
    // switches the commands on; losing the selection does not switch them off here.
    connect(lstUnit, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            Enable_Commands(true);
    });
    return fraUnit;
}

QWidget *frmReport::buildApplicant()
{
    QGridLayout *g;
    fraApplicant = frame(stkFrames, "fraApplicant", "Applicant Criteria", &g);
    lblApplStatus = label(fraApplicant, "lblApplStatus", "Status");
    cboApplStatus = combo(fraApplicant, "cboApplStatus",
                          {QStringLiteral("All"), QStringLiteral("Applied"), QStringLiteral("Rented"),
                           QStringLiteral("Cancelled"), QStringLiteral("Rejected"), QStringLiteral("Refusal"),
                           QStringLiteral("Arrears")});
    lblAppl = label(fraApplicant, "lblAppl", "Applicant");
    txtAppl = textBox(fraApplicant, "txtAppl");
    qvbAppl = finderButton(fraApplicant, QStringLiteral("qvbAppl"), "Tenant Finder");
    lblApplDesc = described(fraApplicant, "lblApplDesc");
    g->addWidget(lblApplStatus, 0, 0);
    g->addWidget(cboApplStatus, 0, 1, 1, 2);
    g->addWidget(lblAppl, 1, 0);
    g->addWidget(txtAppl, 1, 1);
    g->addWidget(qvbAppl, 1, 2, Qt::AlignLeft);
    g->addWidget(lblApplDesc, 2, 1, 1, 3);
    g->setRowStretch(3, 1);
    // txtAppl has to be set before the box receives its first event, because eventFilter and
    // validateNumberBox find out which box they serve by comparing it with the members.
    watchNumberBox(txtAppl);
    // The click and the F5 key in txtAppl both end in finderClick with this button, which is how
    // it knows to search applicants instead of tenants.
    connect(qvbAppl, &QPushButton::clicked, this, [this] { finderClick(qvbAppl); });
    return fraApplicant;
}

QWidget *frmReport::buildTenant()
{
    QGridLayout *g;
    fraTenant = frame(stkFrames, "fraTenant", "Tenant Criteria", &g);
    lblStatus = label(fraTenant, "lblStatus", "Status");
    cboTentStatus = combo(fraTenant, "cboTentStatus", StatusDesign);
    lblTETent = label(fraTenant, "lblTETent", "Tenant");
    txtTETent = textBox(fraTenant, "txtTETent");
    // The qvbTent buttons are spread over four frames: 0 is here, 1 in the arrears frame, 2 in the
    // receipt frame and 3 in the invoice frame.
    qvbTent[0] = finderButton(fraTenant, QStringLiteral("qvbTent0"), "Tenant Finder");
    lblTETentDesc = described(fraTenant, "lblTETentDesc");
    lblTentOrder = label(fraTenant, "lblTentOrder", "Order by");
    cboTentOrder = combo(fraTenant, "cboTentOrder",
                         {QStringLiteral("Tenant Number"), QStringLiteral("Last Name"), QStringLiteral("Tenant Date")});
    lblTentRange = label(fraTenant, "lblTentRange", "Dates within");
    // "All" is index 0 and so counts as a choice; only -1 does not. For the tenant ledger,
    // routeTenant enables the commands once a tenant is found and this index is 0 or more.
    cboTentRange = combo(fraTenant, "cboTentRange",
                         {QStringLiteral("All"), QStringLiteral("One Month"), QStringLiteral("Three Months"),
                          QStringLiteral("Six Months"), QStringLiteral("One Year")});
    // The status row and the tenant row share a place.
    g->addWidget(lblStatus, 0, 0);
    g->addWidget(cboTentStatus, 0, 1, 1, 2);
    g->addWidget(lblTETent, 1, 0);
    g->addWidget(txtTETent, 1, 1);
    g->addWidget(qvbTent[0], 1, 2, Qt::AlignLeft);
    g->addWidget(lblTETentDesc, 2, 1, 1, 3);
    g->addWidget(lblTentOrder, 3, 0);
    g->addWidget(cboTentOrder, 3, 1, 1, 2);
    g->addWidget(lblTentRange, 4, 0);
    g->addWidget(cboTentRange, 4, 1, 1, 2);
    g->setRowStretch(5, 1);
    watchNumberBox(txtTETent);
    connect(qvbTent[0], &QPushButton::clicked, this, [this] { finderClick(qvbTent[0]); });
    connect(cboTentRange, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { comboRule(cboTentRange); });
    return fraTenant;
}

QWidget *frmReport::buildTenantLabels()
{
    QGridLayout *g;
    fraTenantLabels = frame(stkFrames, "fraTenantLabels", "Tenant Criteria (Mailing Labels)", &g);
    lblTenants = label(fraTenantLabels, "lblTenants", "Tenant");
    // labelsFollowUp tests for index 1, "Single", so an entry inserted before it would break the
    // rule that a single tenant needs no end number.
    cboTenants = combo(fraTenantLabels, "cboTenants",
                       {QStringLiteral("All Current"), QStringLiteral("Single"), QStringLiteral("Range")});
    lblStartTenant = label(fraTenantLabels, "lblStartTenant", "Start Tenant Number");
    txtStartTenant = textBox(fraTenantLabels, "txtStartTenant", "Tenant Number");
    qvbSearch[0] = finderButton(fraTenantLabels, QStringLiteral("qvbSearch0"), "Tenant Finder");
    lblStartTenDesc = described(fraTenantLabels, "lblStartTenDesc");
    lblEndTenant = label(fraTenantLabels, "lblEndTenant", "End Tenant Number");
    txtEndTenant = textBox(fraTenantLabels, "txtEndTenant", "Tenant Number");
    qvbSearch[1] = finderButton(fraTenantLabels, QStringLiteral("qvbSearch1"), "Tenant Finder");
    lblEndTenDesc = described(fraTenantLabels, "lblEndTenDesc");
    g->addWidget(lblTenants, 0, 0);
    g->addWidget(cboTenants, 0, 1, 1, 2);
    g->addWidget(lblStartTenant, 1, 0);
    g->addWidget(txtStartTenant, 1, 1);
    g->addWidget(qvbSearch[0], 1, 2, Qt::AlignLeft);
    // The description starts in column 0 and covers the four columns, under both the long caption
    // and the box.
    g->addWidget(lblStartTenDesc, 2, 0, 1, 4);
    g->addWidget(lblEndTenant, 3, 0);
    g->addWidget(txtEndTenant, 3, 1);
    g->addWidget(qvbSearch[1], 3, 2, Qt::AlignLeft);
    g->addWidget(lblEndTenDesc, 4, 0, 1, 4);
    g->setRowStretch(5, 1);
    watchNumberBox(txtStartTenant);
    watchNumberBox(txtEndTenant);
    // The pointer b is captured by value because the loop variable is gone when the button is
    // clicked. finderClick then tells the start button from the end button by that pointer.
    for (CommandButton *b : qvbSearch)
        connect(b, &QPushButton::clicked, this, [this, b] { finderClick(b); });
    connect(cboTenants, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { comboRule(cboTenants); });
    return fraTenantLabels;
}

QWidget *frmReport::buildTenantSOA()
{
    QGridLayout *g;
    fraTenantSOA = frame(stkFrames, "fraTenantSOA", "Tenant Criteria (Statement Of Account)", &g);
    lblSOATenant = label(fraTenantSOA, "lblSOATenant", "Tenant");
    txtSOATenant = textBox(fraTenantSOA, "txtSOATenant", "Tenant Number");
    qvbSOATenant = finderButton(fraTenantSOA, QStringLiteral("qvbSOATenant"), "Rent Finder");
    lblSOATenantDesc = described(fraTenantSOA, "lblSOATenantDesc");
    lblSOAMonth = label(fraTenantSOA, "lblSOAMonth", "Month");
    // The month starts unchosen at -1, and soaFollowUp and yearChanged keep the commands off until
    // it is 0 or more. Index 0, the first name in the list, is a valid month.
    cboMonths = combo(fraTenantSOA, "cboMonths", modReport::Month_Names(), 12);
    lblSOAYear = label(fraTenantSOA, "lblSOAYear", "Year");
    // The year is a number field without decimals. The rules in this form ask only that it is not
    // empty, so they accept a single digit as soon as it is typed.
    eqeSOAYear = new EditBox(QStringLiteral("eqeSOAYear"), fraTenantSOA);
    eqeSOAYear->setEditType(EditBox::EditType::Number);
    eqeSOAYear->setDecimals(0);
    FormKit::setMinimumChars(eqeSOAYear, 6);
    g->addWidget(lblSOATenant, 0, 0);
    g->addWidget(txtSOATenant, 0, 1, 1, 2);
    g->addWidget(qvbSOATenant, 0, 3, Qt::AlignLeft);
    g->addWidget(lblSOATenantDesc, 1, 1, 1, 4);
    g->addWidget(lblSOAMonth, 2, 0);
    g->addWidget(cboMonths, 2, 1);
    g->addWidget(lblSOAYear, 2, 2, Qt::AlignRight);
    g->addWidget(eqeSOAYear, 2, 3);
    g->setRowStretch(3, 1);
    watchNumberBox(txtSOATenant);
    // textChanged also fires when code sets the year, unlike textEdited, so the commands follow a
    // year filled in by the form as well as one that is typed.
    connect(eqeSOAYear, &QLineEdit::textChanged, this, [this] { yearChanged(); });
    connect(qvbSOATenant, &QPushButton::clicked, this, [this] { finderClick(qvbSOATenant); });
    return fraTenantSOA;
}

QWidget *frmReport::buildArrears()
{
    QGridLayout *g;
    fraArrears = frame(stkFrames, "fraArrears", "Arrears Criteria", &g);
    const char *captions[] = {"Type", "Tenant", "Property", "Date as of"};
    // The captions and lblArrears share the index, so label 1 is "Tenant" and label 3 "Date as
    // of"; the grid below relies on that. The temporary made by toLatin1 lives until the whole
    // statement ends, long enough for label to copy the name.
    for (int i = 0; i < 4; ++i)
        lblArrears[i] = label(fraArrears, QStringLiteral("lblArrears%1").arg(i).toLatin1().constData(), captions[i]);
    // Created without items, so its index stays -1 until it is filled. While it is -1, routeTenant
    // keeps the commands off after a finder pick, though not after a typed number.
    cboArrType = combo(fraArrears, "cboArrType", {});
    cboArrTenant = combo(fraArrears, "cboArrTenant", {});
    txtArTentNum = textBox(fraArrears, "txtArTentNum");
    qvbTent[1] = finderButton(fraArrears, QStringLiteral("qvbTent1"), "Tenant Finder");
    lblArTentName = described(fraArrears, "lblArTentName");
    cboARProperty = combo(fraArrears, "cboARProperty", StatusDesign, 24);
    dtpArrears = datePicker(fraArrears, QStringLiteral("dtpArrears"));
    g->addWidget(lblArrears[0], 0, 0);
    g->addWidget(cboArrType, 0, 1, 1, 2);
    g->addWidget(lblArrears[1], 1, 0);
    g->addWidget(cboArrTenant, 1, 1, 1, 2);
    // The tenant row and the property row share a place.
    g->addWidget(txtArTentNum, 2, 1);
    g->addWidget(qvbTent[1], 2, 2, Qt::AlignLeft);
    g->addWidget(lblArrears[2], 3, 0);
    g->addWidget(cboARProperty, 3, 1, 1, 3);
    g->addWidget(lblArTentName, 4, 1, 1, 3);
    g->addWidget(lblArrears[3], 5, 0);
    g->addWidget(dtpArrears, 5, 1);
    g->setRowStretch(6, 1);
    watchNumberBox(txtArTentNum);
    connect(qvbTent[1], &QPushButton::clicked, this, [this] { finderClick(qvbTent[1]); });
    // The arrears type has no rule connected here; of the combos in this frame, only the tenant
    // choice calls comboRule.
    connect(cboArrTenant, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { comboRule(cboArrTenant); });
    return fraArrears;
}

QWidget *frmReport::buildPost()
{
    QGridLayout *g;
    fraPost = frame(stkFrames, "fraPost", "Exporting Report Criteria", &g);
    lblPostFrom = label(fraPost, "lblPostFrom", "From");
    lblPostTo = label(fraPost, "lblPostTo", "To");
    lblBatch = label(fraPost, "lblBatch", "Batch");
    // Index 0 is the "From" date and 1 the "To" date. Both are connected, so a change at either
    // end relists the batches. editingFinished also fires when the box merely loses the focus, so
    // dtpExport_CloseUp must cope with dates that did not change.
    for (int i = 0; i < 2; ++i) {
        dtpExport[i] = datePicker(fraPost, QStringLiteral("dtpExport%1").arg(i));
        // The calendar closing, or a date typed, relists the batches.
        connect(dtpExport[i], &QDateEdit::editingFinished, this, [this] { dtpExport_CloseUp(); });
    }
    lstBatch = new QListWidget(fraPost);
    lstBatch->setObjectName(QStringLiteral("lstBatch"));
    FormKit::setMinimumChars(lstBatch, 18);
    g->addWidget(lblPostFrom, 0, 0);
    g->addWidget(dtpExport[0], 0, 1);
    g->addWidget(lblPostTo, 1, 0);
    g->addWidget(dtpExport[1], 1, 1);
    g->addWidget(lblBatch, 0, 2, Qt::AlignTop);
    // The list covers rows 0 to 2. Row 2 holds nothing else and gets the stretch, so the list
    // grows with the frame while the two dates stay at the top.
    g->addWidget(lstBatch, 0, 3, 3, 1);
    g->setRowStretch(2, 1);
    // Relisting can leave no current row, reported as -1. That is ignored here, so this handler
    // alone does not switch the commands off when the chosen batch disappears.
    connect(lstBatch, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            Enable_Commands(true);
    });
    return fraPost;
}

QWidget *frmReport::buildRent()
{
    QGridLayout *g;
    fraRent = frame(stkFrames, "fraRent", "Rent Criteria", &g);
    lblRentPayType = label(fraRent, "lblRentPayType", "Payment Type");
    cboRentPayType = combo(fraRent, "cboRentPayType", {});
    lblRentProp = label(fraRent, "lblRentProp", "Property");
    cboRentProp = combo(fraRent, "cboRentProp", {}, 26);
    lblRentFrom = label(fraRent, "lblRentFrom", "Rents From");
    cboRentFrom = combo(fraRent, "cboRentFrom", {});
    lblRentOrder = label(fraRent, "lblRentOrder", "Order by");
    cboRentOrder = combo(fraRent, "cboRentOrder",
                         {QStringLiteral("Tenant Number"), QStringLiteral("Last Name"), QStringLiteral("Rent Amount"),
                          QStringLiteral("Payment Date")});
    // Counts the grid rows as they are filled: the four pairs take rows 0 to 3, and row ends at 4,
    // the empty row that gets the stretch.
    int row = 0;
    // The first pair spells out its type so that the type of the list can be deduced; the others
    // are converted to it. A further criterion needs just one more pair, and the stretch row moves
    // by itself.
    for (auto [l, c] : {std::pair<QLabel *, QComboBox *>{lblRentPayType, cboRentPayType}, {lblRentProp, cboRentProp},
                        {lblRentFrom, cboRentFrom}, {lblRentOrder, cboRentOrder}}) {
        g->addWidget(l, row, 0);
        // row is raised here, after the label was placed, so label and combo land on the same row.
        g->addWidget(c, row++, 1, 1, 3);
    }
    g->setRowStretch(row, 1);
    connect(cboRentFrom, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { comboRule(cboRentFrom); });
    return fraRent;
}

QWidget *frmReport::buildPreRent()
{
    QGridLayout *g;
    fraPreRent = frame(stkFrames, "fraPreRent", "Pre-Rent Roll Criteria", &g);
    Label1 = label(fraPreRent, "Label1", "Tenant");
    cboTenant = combo(fraPreRent, "cboTenant", {QStringLiteral("All"), QStringLiteral("Single")}, 10);
    // This is an EditBox and not made by textBox, so the same limit of 20 characters and width of
    // 16 are set by hand.
    eqePreRentTenName = new EditBox(QStringLiteral("eqePreRentTenName"), fraPreRent);
    eqePreRentTenName->setMaxLength(20);
    FormKit::setMinimumChars(eqePreRentTenName, 16);
    qvbPreRentTenName = finderButton(fraPreRent, QStringLiteral("qvbPreRentTenName"), "Rent Finder");
    lblPreRentTenName = described(fraPreRent, "lblPreRentTenName", 28);
    Label2 = label(fraPreRent, "Label2", "Optional Fields");
    g->addWidget(Label1, 0, 0);
    g->addWidget(cboTenant, 0, 1);
    g->addWidget(eqePreRentTenName, 0, 2);
    g->addWidget(qvbPreRentTenName, 0, 3, Qt::AlignLeft);
    g->addWidget(lblPreRentTenName, 1, 2, 1, 3);
    g->addWidget(Label2, 2, 0, 1, 2);
    // Places eight combos in two columns of four, filled downwards. For i = 5 the row is 3 + 5 % 4
    // = 4 and the column 2, so the sixth combo stands beside the second. Rows 3 to 6 are used,
    // which is why the stretch below is on row 7.
    for (int i = 0; i < 8; ++i) {
        // Object names count from 1 and the array from 0: cboOpt[0] is named "cboOpt1". Code that
        // finds these combos by name must allow for the difference.
        cboOpt[i] = combo(fraPreRent, QStringLiteral("cboOpt%1").arg(i + 1).toLatin1().constData(), {}, 16);
        // Only the first combo starts enabled, so the optional fields cannot be filled from the
        // middle when the frame opens.
        cboOpt[i]->setEnabled(i == 0);
        g->addWidget(cboOpt[i], 3 + i % 4, i < 4 ? 0 : 2, 1, 2);
        // The last combo, i = 7, has none after it and is left unconnected. i is captured by
        // value, so each handler keeps its own index.
        if (i < 7)
            connect(cboOpt[i], qOverload<int>(&QComboBox::currentIndexChanged), this, [this, i] { cboOpt_Click(i); });
    }
    // The number box and its finder start hidden, and the layout gives hidden widgets no room. The
    // combo has no choice yet at this point either.
    eqePreRentTenName->hide();
    qvbPreRentTenName->hide();
    g->setRowStretch(7, 1);
    // An EditBox can be watched like the other boxes because it is a QLineEdit; finderOf pairs it
    // with qvbPreRentTenName.
    watchNumberBox(eqePreRentTenName);
    connect(cboTenant, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { comboRule(cboTenant); });
    connect(qvbPreRentTenName, &QPushButton::clicked, this, [this] { finderClick(qvbPreRentTenName); });
    return fraPreRent;
}

QWidget *frmReport::buildPreRentPAPPDC()
{
    QGridLayout *g;
    fraPreRentPAPPDC = frame(stkFrames, "fraPreRentPAPPDC", "Pre-Rent PAP/PDC Criteria", &g);
    lblPAPMonth = label(fraPreRentPAPPDC, "lblPAPMonth", "Month");
    cboPAPMonth = combo(fraPreRentPAPPDC, "cboPAPMonth", {QStringLiteral("All"), QStringLiteral("Single")}, 12);
    lblPAPYear = label(fraPreRentPAPPDC, "lblPAPYear", "Year");
    cboPAPYear = combo(fraPreRentPAPPDC, "cboPAPYear", {}, 8);
    // Rows 0 and 3 are empty and share the spare height equally, so the two criteria stand in the
    // middle of the frame instead of at the top.
    g->setRowStretch(0, 1);
    g->addWidget(lblPAPMonth, 1, 1);
    g->addWidget(cboPAPMonth, 1, 2);
    g->addWidget(lblPAPYear, 2, 1);
    g->addWidget(cboPAPYear, 2, 2);
    g->setRowStretch(3, 1);
    return fraPreRentPAPPDC;
}

QWidget *frmReport::buildRentDetail()
{
    QGridLayout *g;
    fraRentDetail = frame(stkFrames, "fraRentDetail", "Rent Detail Criteria", &g);
    lblRepOpt = label(fraRentDetail, "lblRepOpt", "Report Options");
    cboRepOpt = combo(fraRentDetail, "cboRepOpt",
                      {QStringLiteral("1 Tenant Per Page"), QStringLiteral("Multiple Tenants Per Page")}, 24);
    Label3 = label(fraRentDetail, "Label3", "Property");
    cboRentDetProp = combo(fraRentDetail, "cboRentDetProp", {}, 24);
    lblTenOpt = label(fraRentDetail, "lblTenOpt", "Tenant Options");
    // "Range" must stay at index 1: rangeChanged does nothing at another index, so the two tenant
    // boxes affect the commands only when a range is chosen.
    cboTenOpt = combo(fraRentDetail, "cboTenOpt", {QStringLiteral("All Tenants"), QStringLiteral("Range")}, 24);
    lblFromTenant = label(fraRentDetail, "lblFromTenant", "From Tenant");
    // These two boxes are not given to watchNumberBox, so a number typed here gets no lookup,
    // capitals or F5 from this form. For rangeChanged it is enough that both hold something other
    // than spaces.
    txtFromTenant = textBox(fraRentDetail, "txtFromTenant", "Tenant Number");
    qvbFromTenant = finderButton(fraRentDetail, QStringLiteral("qvbFromTenant"), "Rent Finder");
    lblToTenant = label(fraRentDetail, "lblToTenant", "To Tenant");
    txtToTenant = textBox(fraRentDetail, "txtToTenant", "Tenant Number");
    qvbToTenant = finderButton(fraRentDetail, QStringLiteral("qvbToTenant"), "Rent Finder");
    g->addWidget(lblRepOpt, 0, 0);
    g->addWidget(cboRepOpt, 0, 1, 1, 3);
    g->addWidget(Label3, 1, 0);
    g->addWidget(cboRentDetProp, 1, 1, 1, 3);
    g->addWidget(lblTenOpt, 2, 0);
    g->addWidget(cboTenOpt, 2, 1, 1, 3);
    g->addWidget(lblFromTenant, 3, 0);
    g->addWidget(txtFromTenant, 3, 1);
    g->addWidget(qvbFromTenant, 3, 2, Qt::AlignLeft);
    g->addWidget(lblToTenant, 4, 0);
    g->addWidget(txtToTenant, 4, 1);
    g->addWidget(qvbToTenant, 4, 2, Qt::AlignLeft);
    g->setRowStretch(5, 1);
    connect(cboTenOpt, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { comboRule(cboTenOpt); });
    // finderClick fills these boxes with setText, which raises textChanged but not textEdited.
    // Listening to textEdited would miss a tenant picked with the finder.
    connect(txtFromTenant, &QLineEdit::textChanged, this, [this] { rangeChanged(); });
    connect(txtToTenant, &QLineEdit::textChanged, this, [this] { rangeChanged(); });
    connect(qvbFromTenant, &QPushButton::clicked, this, [this] { finderClick(qvbFromTenant); });
    connect(qvbToTenant, &QPushButton::clicked, this, [this] { finderClick(qvbToTenant); });
    return fraRentDetail;
}

// The receipt and invoice frames: a tenant to narrow the finder, then the document.
QGroupBox *frmReport::buildDocumentFrame(bool receipt)
{
    QGridLayout *g;
    // Builds with local pointers first and stores them in the receipt or invoice members at the
    // end, so both frames share one layout. Object names are chosen by the same flag and match the
    // members, apart from the numbered finder buttons.
    QGroupBox *box = receipt ? frame(stkFrames, "fraReceipt", "Receipt Criteria", &g)
                             : frame(stkFrames, "fraInvoice", "Invoice Criteria", &g);
    QLabel *tenantLabel = label(box, receipt ? "lblTentRec" : "lblTentInv", "Tenant");
    QLineEdit *tenantBox = textBox(box, receipt ? "txtRecTent" : "txtInvTent");
    CommandButton *tenantFinder = finderButton(box, QStringLiteral("qvbTent%1").arg(receipt ? 2 : 3), "Tenant Finder");
    QLabel *tenantName = described(box, receipt ? "lblRecTent" : "lblInvTent");
    QLabel *numberLabel = label(box, receipt ? "lblReceipt" : "lblInvoice",
                                receipt ? "Prepayment Number" : "Credit Note Number");
    QLineEdit *numberBox = textBox(box, receipt ? "txtReceipt" : "txtInvoice");
    // Replaces the limit of 20 set by textBox, as document numbers may be up to 30 characters long
    // here.
    numberBox->setMaxLength(30);
    // The local name must differ from documentFinder, or it would hide the method that the click
    // handler calls.
    CommandButton *documentFinderButton = finderButton(box, QLatin1String(receipt ? "qvbReceipt" : "qvbInvoice"),
                                                       "Rent Finder");
    QLabel *description = described(box, receipt ? "lblRecDesc" : "lblInvDesc");
    g->addWidget(tenantLabel, 0, 0);
    g->addWidget(tenantBox, 0, 1);
    g->addWidget(tenantFinder, 0, 2, Qt::AlignLeft);
    g->addWidget(tenantName, 1, 1, 1, 3);
    g->addWidget(numberLabel, 2, 0);
    g->addWidget(numberBox, 2, 1);
    g->addWidget(documentFinderButton, 2, 2, Qt::AlignLeft);
    g->addWidget(description, 3, 1, 1, 3);
    g->setRowStretch(4, 1);
    // receipt is captured by value, so the button remembers which frame it belongs to;
    // documentFinder compares it with the document kind of the current report.
    connect(documentFinderButton, &QPushButton::clicked, this, [this, receipt] { documentFinder(receipt); });
    connect(tenantFinder, &QPushButton::clicked, this, [this, tenantFinder] { finderClick(tenantFinder); });
    // The number box does not go through watchNumberBox, so its three parts are set up here: the
    // filter resets m_blnDocumentTyped on entry, typing sets it, and leaving the box runs
    // validateDocumentBox if it is set.
    numberBox->installEventFilter(this);
    connect(numberBox, &QLineEdit::textEdited, this, [this] { m_blnDocumentTyped = true; });
    LeaveCheck::install(numberBox, [this, numberBox] { validateDocumentBox(numberBox); });
    (receipt ? lblTentRec : lblTentInv) = tenantLabel;
    (receipt ? txtRecTent : txtInvTent) = tenantBox;
    // The members must be filled before the user reaches the frame: eventFilter and
    // validateDocumentBox compare the box with txtReceipt and txtInvoice, and routeTenant writes
    // to the tenant box and label.
    qvbTent[receipt ? 2 : 3] = tenantFinder;
    (receipt ? lblRecTent : lblInvTent) = tenantName;
    (receipt ? lblReceipt : lblInvoice) = numberLabel;
    (receipt ? txtReceipt : txtInvoice) = numberBox;
    (receipt ? qvbReceipt : qvbInvoice) = documentFinderButton;
    (receipt ? lblRecDesc : lblInvDesc) = description;
    return box;
}

QWidget *frmReport::buildReceipt()
{
    // buildDocumentFrame fills the inner members but not the frame itself, so the frame pointer is
    // stored here from its return value.
    fraReceipt = buildDocumentFrame(true);
    return fraReceipt;
}

QWidget *frmReport::buildInvoice()
{
    fraInvoice = buildDocumentFrame(false);
    return fraInvoice;
}

QWidget *frmReport::buildWaitList()
{
    QGridLayout *g;
    fraWaitList = frame(stkFrames, "fraWaitList", "Wait List Criteria", &g);
    lblWLProperty = label(fraWaitList, "lblWLProperty", "Property");
    cboWLProperty = combo(fraWaitList, "cboWLProperty", StatusDesign, 26);
    lblWLPriority = label(fraWaitList, "lblWLPriority", "Priority");
    cboWLPriority = combo(fraWaitList, "cboWLPriority", StatusDesign, 26);
    // As in the PAP/PDC frame, equal stretch above and below keeps the two rows in the middle.
    g->setRowStretch(0, 1);
    g->addWidget(lblWLProperty, 1, 0);
    g->addWidget(cboWLProperty, 1, 1, 1, 3);
    g->addWidget(lblWLPriority, 2, 0);
    g->addWidget(cboWLPriority, 2, 1, 1, 3);
    g->setRowStretch(3, 1);
    // Both combos call the same rule and pass themselves, so a change of either one has the
    // commands judged again.
    connect(cboWLProperty, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { comboRule(cboWLProperty); });
    connect(cboWLPriority, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { comboRule(cboWLPriority); });
    return fraWaitList;
}
