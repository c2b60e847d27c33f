/*
 * Runs the entry screen for a tenant's payment or prepayment, from choosing the tenant to saving
 * and printing a receipt. Typed text reaches m_payment through the leave handlers of the boxes,
 * while ticks and applied amounts go into m_allocation; Check_Redistribution then brings the grid,
 * the undistributed amount and Save back in line with both. A tenancy has to be loaded by
 * Get_TenantInfo before Get_Invoices can list its open documents. Saving first takes the entry
 * still being typed, then checks for reasons to refuse, then writes. m_blnResetting and
 * m_blnLoading mark changes made by code, so that they do not count as the user's.
 */
#include "program/documents/frmPayment.h"

#include "common/AmountEntry.h"
#include "common/AccountingCodes.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "common/OptionLists.h"
#include "finder/accounting/APFinder.h"
#include "finder/own-data/VUVorevu.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormFields.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/WindowKeys.h"
#include "program/documents/DocumentScreens.h"
#include "program/documents/UnexportedWrite.h"
#include "program/documents/DocumentWriters.h"
#include "program/rules/Numbering.h"
#include "program/rules/RecordLookups.h"
#include "program/rules/modAccpac.h"
#include "program/session/frmMDI.h"
#include "program/session/modGlobal.h"
#include "report/Report.h"
#include "report/core/pmrWhichReport.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

namespace documents {

namespace {

// Handed to Load_Options in Form_Load to choose the option list that fills cboType.
constexpr qint32 PaymentTypeKind = 14;
// These positions must match the column order given to setColumns in buildWindow. refreshRow fills
// the columns between and after them by plain numbers, so inserting a column means changing all
// three places.
constexpr int ColApply = 0, ColApplied = 4;

QString money(Currency amount) { return amount.toString(2); }

}

// The lookups are assigned before buildWindow and Form_Load because loading already uses them:
// Form_Load reaches Set_DefaultBank, which calls bankDescription. The handlers go through these
// members instead of opening a finder themselves, so replacing a member replaces the finder or
// check behind its button or box.
frmPayment::frmPayment(const Preset &preset, QWidget *parent) : QWidget(parent), m_preset(preset)
{
    findTenant = [](bool showPast) { return findPaymentTenant(showPast); };
    findBank = [] {
        APFinder finder;
        finder.FindAP_BankCode(g_objSession.get(), g_blnXPStyle);
        return std::make_pair(finder.Result1().trimmed(), finder.Result2().trimmed());
    };
    // The finder supplies only the choice; the amount that may be spent comes from
    // findApplyDocument. Without a database, or when nothing was chosen, the document goes back as
    // constructed, and qvbDocument_Click acts only on one with an id above 0.
    findDocument = [](qint32 tenantId) {
        SpendableDocument document;
        if (!g_cnnDatabase)
            return document;
        VUVorevu finder;
        finder.Find_ApplyDocuments(g_objSession.get(), *g_cnnDatabase, g_blnXPStyle, tenantId);
        // The remaining amount is read again exactly, by the number the finder chose.
        if (finder.ResultID() > 0 || finder.ResultID2() > 0)
            findApplyDocument(*g_cnnDatabase, tenantId, finder.Result1(), &document);
        return document;
    };
    checkBankCode = [](const QString &code, QString &caption) { return ProgramCodes().Check_BankCode(code, caption); };
    bankDescription = [](const QString &code) { return ProgramCodes().Return_BankCodeDesc(code); };
    buildWindow();
    Form_Load();
}

void frmPayment::buildWindow()
{
    setObjectName(QStringLiteral("frmPayment"));
    setWindowTitle(QStringLiteral("Payments"));
    setWindowIcon(Icons::themed(QStringLiteral("wallet-open")));
    m_optPay[PaymentMode] = new QRadioButton(QStringLiteral("Payment (Rent or Charge)"), this);
    m_optPay[PaymentMode]->setObjectName(QStringLiteral("optPay1"));
    m_optPay[PrepaymentMode] = new QRadioButton(QStringLiteral("Prepayment (to be applied at a later date)"), this);
    m_optPay[PrepaymentMode]->setObjectName(QStringLiteral("optPay0"));
    // The clicked signal comes from the user and not from setChecked, so Form_Load and
    // optPay_Click can set the buttons without starting another mode switch.
    for (Mode m : {PaymentMode, PrepaymentMode})
        connect(m_optPay[m], &QRadioButton::clicked, this, [this, m] { optPay_Click(m); });

    m_txtTenant = FormFields::textBox(QStringLiteral("txtTenant"), 20, this, 12);
    m_qvbTent = FormFields::smallButton(QStringLiteral("qvbTent"), QStringLiteral("edit-find"), QStringLiteral("Tenant Finder"), this);
    m_lvwTenant = new QListWidget(this);
    m_lvwTenant->setObjectName(QStringLiteral("lvwTenant"));
    m_lvwTenant->setFocusPolicy(Qt::NoFocus);
    FormKit::setMinimumChars(m_lvwTenant, 30);
    FormKit::setHeightInLines(m_lvwTenant, 3);
    m_cboTrans = FormFields::list(QStringLiteral("cboTrans"), this, 16);
    // applyTrans compares the position in this list with ApplyDocument, not the item's data. The
    // items therefore have to stay at the positions that equal their enum values, and a new type
    // cannot simply be put in front.
    m_cboTrans->addItem(QStringLiteral("Receipt"), Receipt);
    m_cboTrans->addItem(QStringLiteral("Apply Document"), ApplyDocument);
    m_eqePayDate = FormFields::dateBox(QStringLiteral("eqePayDate"), this);
    // Only a first setting: Form_Load replaces it with the edit type that fits the company's date
    // format.
    m_eqePayDate->setEditType(EditBox::EditType::Date);
    m_qvbPayDate = FormFields::smallButton(QStringLiteral("qvbPayDate"), QStringLiteral("x-office-calendar"),
                                           QStringLiteral("Select Payment Date"), this);
    m_mvwPayment = new QCalendarWidget(this);
    m_mvwPayment->setObjectName(QStringLiteral("mvwPayment"));
    // As a popup the calendar is a window of its own above the form, and Qt closes it when the
    // user clicks elsewhere. It is in no layout for that reason.
    m_mvwPayment->setWindowFlags(Qt::Popup);
    m_mvwPayment->hide();
    // Has no caption and cannot be clicked, because it reports a state: qvbPrint_Click ticks it
    // once the database says the receipt was printed.
    m_chkPrinted = FormFields::checkBox(QStringLiteral("chkPrinted"), QString(), this);
    m_chkPrinted->setEnabled(false);
    m_txtPayor = FormFields::textBox(QStringLiteral("txtPayor"), PayorSize, this, 30);
    m_eqeBankCode = new EditBox(QStringLiteral("eqeBankCode"), this);
    m_eqeBankCode->setEditType(EditBox::EditType::Code);
    m_eqeBankCode->setMaxLength(BankCodeSize);
    FormKit::setMinimumChars(m_eqeBankCode, 12);
    m_qvbBankCode = FormFields::smallButton(QStringLiteral("qvbBankCode"), QStringLiteral("edit-find"),
                                            QStringLiteral("Bank Code Finder"), this);
    m_lblBankDesc = new QLabel(this);
    m_lblBankDesc->setObjectName(QStringLiteral("lblBankDesc"));
    m_lblBankDesc->setFrameShape(QFrame::StyledPanel);
    FormKit::setMinimumChars(m_lblBankDesc, 30);
    m_cboType = FormFields::list(QStringLiteral("cboType"), this, 24);
    m_txtDocument = FormFields::textBox(QStringLiteral("txtDocument"), NumberSize, this, 18);
    m_qvbDocument = FormFields::smallButton(QStringLiteral("qvbDocument"), QStringLiteral("edit-find"),
                                            QStringLiteral("Document Finder"), this);
    m_eqeAmount = new EditBox(QStringLiteral("eqeAmount"), this);
    m_eqeAmount->setEditType(EditBox::EditType::Amount);
    m_eqeAmount->setDecimals(2);
    m_eqeAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FormKit::setMinimumChars(m_eqeAmount, 14);
    m_lblAppAmount = FormFields::shownValue(QStringLiteral("lblAppAmount"), this);
    m_lblAppAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblAppAmount->setText(QStringLiteral("0.00"));
    m_lblUnDist = FormFields::shownValue(QStringLiteral("lblUnDist"), this);
    m_lblUnDist->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblUnDist->show();
    m_chkAutoPrepay = FormFields::checkBox(QStringLiteral("chkAutoPrepay"),
                                           QStringLiteral("Create Prepayment from the Undistributed amount."), this);
    m_lblPrepayNum = FormFields::shownValue(QStringLiteral("lblPrepayNum"), this);
    m_lblPrepayNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FormKit::setMinimumChars(m_lblPrepayNum, 18);
    m_lblPrepayAmt = FormFields::shownValue(QStringLiteral("lblPrepayAmt"), this);
    m_lblPrepayAmt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_txtCode = FormFields::textBox(QStringLiteral("txtCode"), NumberSize, this, 18);
    m_lblShowCode = FormFields::shownValue(QStringLiteral("lblShowCode"), this);
    FormKit::setMinimumChars(m_lblShowCode, 18);
    m_txtComment = FormFields::textBox(QStringLiteral("txtComment"), CommentSize, this, 40);
    m_qvbInvoices = FormFields::smallButton(QStringLiteral("qvbInvoices"), QStringLiteral("view-refresh"),
                                            QStringLiteral("Refresh and reset the Invoices."), this);
    m_flgInvoice = new FlexGrid(QStringLiteral("flgInvoice"), this);
    {
        // Applied is the one column built as an entry column; the others are fixed and only show
        // what m_allocation holds. The cell rule below narrows typing further, row by row.
        grid::Column applied = grid::Column::text(QStringLiteral("Applied"), 1250, 0, EditBox::EditType::Amount);
        applied.decimals = 2;
        applied.alignment = Qt::AlignRight | Qt::AlignVCenter;
        auto right = [](const QString &title, int width) {
            grid::Column c = grid::Column::fixed(title, width);
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            return c;
        };
        grid::Column apply = grid::Column::fixed(QStringLiteral("Apply"), 600);
        apply.alignment = Qt::AlignCenter;
        m_flgInvoice->setColumns({apply, grid::Column::fixed(QStringLiteral("Type"), 1500),
                                  grid::Column::fixed(QStringLiteral("Number"), 1500), right(QStringLiteral("Amount"), 1300),
                                  applied, right(QStringLiteral("Outstanding"), 1300),
                                  grid::Column::fixed(QStringLiteral("Date Due"), 1300),
                                  grid::Column::fixed(QStringLiteral("Comment / Description"), 4000)});
        // Only the applied amount of a ticked rent or charge is typed.
        m_flgInvoice->setCellRule([this](int row, int column) {
            // A copy of the column definition is changed, so readOnly applies to the asked cell
            // and not to the whole column. The row is checked against the allocation because the
            // two can differ for a moment: Clear_Form empties m_allocation before it takes the
            // rows out of the grid. With 2 allocation rows, a question about row 2 gives a
            // read-only cell instead of reading past the end.
            grid::Column c = m_flgInvoice->columnDefinitions().at(column);
            const auto &rows = m_allocation.rows();
            if (column == ColApplied && !(row >= 0 && row < rows.size() && rows[row].apply && !rows[row].isFunds()))
                c.readOnly = true;
            return c;
        });
    }
    m_chkShowPast = FormFields::checkBox(QStringLiteral("chkShowPast"), QStringLiteral("Show Past Tenants"), this);

    m_qvbNew = new CommandButton(QStringLiteral("qvbNew"), QStringLiteral("&New"), this);
    m_qvbPrint = new CommandButton(QStringLiteral("qvbPrint"), QStringLiteral("Pr&int"), this);
    m_qvbSave = new CommandButton(QStringLiteral("qvbSave"), QStringLiteral("&Save"), this);
    m_qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("C&lose"), this);
    LeaveCheck::markWayOut(m_qvbClose);

    QFormLayout *left = FormKit::newForm();
    // The index of a label matters. Enable_Controls switches 1 to 11 in a loop and leaves 0, the
    // tenant row, alone; 4 is renamed with the mode and the transaction type and carries the
    // required mark; 10 and 11 are shown and hidden with the prepayment tick box.
    m_lblPayment[0] = FormKit::addRow(*left, QStringLiteral("Tenant"), {m_txtTenant, m_qvbTent}, QStringLiteral("lblPayment0"));
    m_lblPayment[9] = FormKit::addRow(*left, QStringLiteral("Transaction Type"), m_cboTrans, QStringLiteral("lblPayment9"));
    m_lblPayment[1] = FormKit::addRow(*left, QStringLiteral("Payment Date"), {m_eqePayDate, m_qvbPayDate},
                                      QStringLiteral("lblPayment1"));
    m_lblPayment[2] = FormKit::addRow(*left, QStringLiteral("Payor"), m_txtPayor, QStringLiteral("lblPayment2"));
    m_lblBankCode = FormKit::addRow(*left, QStringLiteral("Bank Code"), {m_eqeBankCode, m_qvbBankCode, m_lblBankDesc},
                                    QStringLiteral("lblBankCode"));
    m_lblPayment[4] = FormKit::addRow(*left, QStringLiteral("Payment Type"), {m_cboType, m_txtDocument, m_qvbDocument},
                                      QStringLiteral("lblPayment4"));
    m_lblPayment[3] = FormKit::addRow(*left, QStringLiteral("Payment Amount"), {m_eqeAmount, m_lblAppAmount},
                                      QStringLiteral("lblPayment3"));
    m_lblPayment[6] = FormKit::addRow(*left, QStringLiteral("Payment Number"), {m_txtCode, m_lblShowCode},
                                      QStringLiteral("lblPayment6"));
    m_lblPayment[7] = FormKit::addRow(*left, QStringLiteral("Comment / Description"), m_txtComment,
                                      QStringLiteral("lblPayment7"));

    QFormLayout *right = FormKit::newForm();
    m_lblPayment[8] = FormKit::addRow(*right, QStringLiteral("Printed"), m_chkPrinted, QStringLiteral("lblPayment8"));
    m_lblPayment[5] = FormKit::addRow(*right, QStringLiteral("Undistributed Amount"), m_lblUnDist,
                                      QStringLiteral("lblPayment5"));
    right->addRow(m_chkAutoPrepay);
    m_lblPayment[10] = FormKit::addRow(*right, QStringLiteral("Prepayment Number"), m_lblPrepayNum,
                                       QStringLiteral("lblPayment10"));
    m_lblPayment[11] = FormKit::addRow(*right, QStringLiteral("Prepayment Amount"), m_lblPrepayAmt,
                                       QStringLiteral("lblPayment11"));

    auto *options = FormKit::line({m_optPay[PaymentMode], m_optPay[PrepaymentMode]});
    options->addStretch(1);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(m_lvwTenant);
    side->addWidget(m_chkShowPast);
    side->addLayout(right);
    side->addStretch(1);
    top->addLayout(side);
    auto *gridLine = FormKit::line({m_qvbInvoices});
    gridLine->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(top);
    layout->addLayout(gridLine);
    layout->addWidget(m_flgInvoice, 1);
    layout->addLayout(FormKit::buttonRow({m_qvbNew, m_qvbPrint, m_qvbSave, m_qvbClose}));

    // Each setTabOrder call places one control after the one before it, so the chain is built from
    // front to back. A new control has to be put into this array at its place, or Tab reaches it
    // out of turn.
    QWidget *order[] = {m_optPay[PaymentMode], m_optPay[PrepaymentMode], m_txtTenant, m_qvbTent, m_chkShowPast, m_cboTrans,
                        m_eqePayDate, m_qvbPayDate, m_txtPayor, m_eqeBankCode, m_qvbBankCode, m_cboType, m_txtDocument,
                        m_qvbDocument, m_eqeAmount, m_txtCode, m_txtComment, m_chkAutoPrepay, m_qvbInvoices,
                        m_flgInvoice, m_qvbNew, m_qvbPrint, m_qvbSave, m_qvbClose};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Qt sends textEdited for typing and not for setText, so filling a box from code does not mark
    // it as edited. The filter on the same boxes resets that mark when one of them gets the focus.
    // The casts give the list one element type.
    for (QLineEdit *box : {m_txtTenant, static_cast<QLineEdit *>(m_eqePayDate), m_txtPayor,
                           static_cast<QLineEdit *>(m_eqeBankCode), m_txtDocument, static_cast<QLineEdit *>(m_eqeAmount),
                           m_txtCode, m_txtComment}) {
        connect(box, &QLineEdit::textEdited, this, [this] { edited(); });
        box->installEventFilter(this);
    }
    // A prepayment may be saved once its amount is above 0.
    connect(m_eqeAmount, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_mode != PrepaymentMode)
            return;
        // Text that is no amount, an empty box and 0.00 turn Save off, while 0.01 turns it on at
        // once, before the box is left. Payment mode returns above because there Save depends on
        // the ticked rows, through updateSaveFromGrid.
        const auto amount = typedAmount(text);
        m_qvbSave->setEnabled(!text.trimmed().isEmpty() && amount && *amount > Currency());
    });
    // The result of a leave handler says whether the user may go on: false means the entry was
    // refused. Payor and comment take any text, so their entries return true whatever was typed.
    LeaveCheck::installEntry(m_txtTenant, [this] { return txtTenant_Leave(); });
    WindowKeys::enterMovesOn(m_txtTenant);
    LeaveCheck::installEntry(m_eqePayDate, [this] { return eqePayDate_Leave(); });
    LeaveCheck::installEntry(m_txtPayor, [this] {
        txtPayor_Leave();
        return true;
    });
    LeaveCheck::installEntry(m_eqeBankCode, [this] { return eqeBankCode_Leave(); });
    LeaveCheck::installEntry(m_txtDocument, [this] { return txtDocument_Leave(); });
    LeaveCheck::installEntry(m_eqeAmount, [this] { return eqeAmount_Leave(); });
    LeaveCheck::installEntry(m_txtCode, [this] { return txtCode_Leave(); });
    LeaveCheck::installEntry(m_txtComment, [this] {
        txtComment_Leave();
        return true;
    });

    connect(m_cboTrans, qOverload<int>(&QComboBox::activated), this, [this] { cboTrans_Click(); });
    connect(m_cboType, qOverload<int>(&QComboBox::activated), this, [this] { cboType_Click(); });
    connect(m_qvbTent, &QPushButton::clicked, this, [this] { qvbTent_Click(); });
    connect(m_qvbBankCode, &QPushButton::clicked, this, [this] { qvbBankCode_Click(); });
    connect(m_qvbDocument, &QPushButton::clicked, this, [this] { qvbDocument_Click(); });
    connect(m_qvbPayDate, &QPushButton::clicked, this, [this] { qvbPayDate_Click(); });
    connect(m_eqePayDate, &EditBox::calendarRequested, this, [this] { qvbPayDate_Click(); });
    connect(m_mvwPayment, &QCalendarWidget::clicked, this, [this](const QDate &date) { mvwPayment_DateClick(date); });
    connect(m_chkAutoPrepay, &QCheckBox::clicked, this, [this] { chkAutoPrepay_Click(); });
    connect(m_qvbInvoices, &QPushButton::clicked, this, [this] { qvbInvoices_Click(); });
    // A click on any other column drops the skip flag set by qvbTent_Click. Otherwise the flag
    // would wait and swallow a later, intended click on a tick.
    connect(m_flgInvoice, &FlexGrid::plainCellClicked, this, [this](int row, int column) {
        if (column == ColApply)
            flgInvoice_Click(row);
        else
            m_blnSkipGridClick = false;
    });
    connect(m_flgInvoice, &FlexGrid::cellCommitted, this, [this](int row, int column, const QString &text) {
        if (column == ColApplied)
            flgInvoice_Commit(row, text);
    });
    // What is no amount stays in the applied amount's box, refused: one box says why.
    connect(m_flgInvoice, &FlexGrid::entryRefused, this, [this](int, int column) {
        if (column == ColApplied)
            appliedRefused();
    });
    connect(m_qvbNew, &QPushButton::clicked, this, [this] { qvbNew_Click(); });
    connect(m_qvbPrint, &QPushButton::clicked, this, [this] { qvbPrint_Click(); });
    connect(m_qvbSave, &QPushButton::clicked, this, [this] { qvbSave_Click(); });
    connect(m_qvbClose, &QPushButton::clicked, this, [this] { FormKit::closeWindow(*this); });
    FormKit::closeOnEscape(*this);
}

// These read the company's settings anew at each call. A setting that is missing or not a number
// converts to 0, so the option counts as off and the type as not set.
bool frmPayment::bankMulti() const { return companyDefault("R_BaMulti").toInt() != 0; }
bool frmPayment::autoPrepayOption() const { return companyDefault("P_AutoPrepay").toInt() != 0; }
// Serves two cases in which the user picks no type: a payment made from an existing document, set
// in applyTrans, and the prepayment made from the rest of a receipt, set in Save_Payment.
qint32 frmPayment::prepaymentType() const { return companyDefault("P_RentPrepay").toInt(); }
QString frmPayment::companyBank() const { return companyDefault("R_BaBank").toString().trimmed(); }

// Payments and prepayments have separate numbering settings, so m_mode must be set before this is
// asked. Without a database the answer is false, which makes applyMode show the box for typing a
// number.
bool frmPayment::numberAuto() const
{
    if (!g_cnnDatabase)
        return false;
    return m_mode == PaymentMode ? Check_PaymentAutoNumber(*g_cnnDatabase) : Check_PrePayAutoNumber(*g_cnnDatabase);
}

// The order counts. The mode comes first because applyMode clears the form, then the transaction
// type, which clears the amounts again, and the preset tenancy last so that it survives both.
// m_blnLoading stays up throughout, which keeps changed() quiet and stops applyMode from preparing
// an empty form that is prepared here anyway.
void frmPayment::Form_Load()
{
    m_blnLoading = true;
    const EditBox::EditType dates = EditBox::dateType(companyDateFormat());
    m_eqePayDate->setEditType(dates);
    if (g_cnnDatabase) {
        m_blnResetting = true;
        Load_Options(*m_cboType, *g_cnnDatabase, PaymentTypeKind, true, false, companyDefault("G_Option"));
        m_cboType->setCurrentIndex(-1);
        m_blnResetting = false;
    }
    m_mode = m_preset.mode;
    m_optPay[m_mode]->setChecked(true);
    applyMode();
    m_cboTrans->setCurrentIndex(0);
    applyTrans();
    Set_DefaultBank();
    // Both ids are needed to load a tenancy here. With either at 0 the entry controls go off and
    // the user starts at the tenant box.
    if (m_preset.tenantId != 0 && m_preset.unitId != 0) {
        Get_TenantInfo(m_preset.tenantId, m_preset.unitId, QString());
        if (m_mode == PaymentMode)
            Get_Invoices();
    } else {
        Enable_Controls(false);
        m_txtTenant->setFocus();
    }
    m_payment.payDate = QDate::currentDate();
    m_eqePayDate->setText(Display_Date(QVariant(m_payment.payDate), companyDateFormat()));
    m_qvbPrint->setEnabled(false);
    // Get_TenantInfo has turned Save on for a preset tenancy, but nothing has been entered yet, so
    // it goes off again here. This has to stay after the tenancy is loaded.
    m_qvbSave->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(m_lblPayment[10]), static_cast<QWidget *>(m_lblPrepayNum),
                       static_cast<QWidget *>(m_lblPayment[11]), static_cast<QWidget *>(m_lblPrepayAmt)})
        w->hide();
    // Both flags drop last, because loading the tenancy set m_blnChanged directly. A window opened
    // and closed untouched then asks nothing.
    m_blnLoading = false;
    m_blnChanged = false;
}

void frmPayment::takePreset(const Preset &preset)
{
    // The values wait for the next mode switch and save; the entry stays as it is.
    m_preset = preset;
}

// m_mode is set first because Clear_Form and numberAuto read it. A click clears the whole entry,
// even a click on the button that is already on, since Qt sends clicked in that case too.
void frmPayment::optPay_Click(Mode mode)
{
    m_mode = mode;
    m_optPay[mode]->setChecked(true);
    applyMode();
}

// Clears first and dresses the form afterwards, because Clear_Form also sets the label of the type
// row and shows or hides controls. A preset tenancy is then loaded again; without one the form
// waits for a tenant, unless Form_Load is running and does that itself.
void frmPayment::applyMode()
{
    Clear_Form(false);
    const bool payment = m_mode == PaymentMode;
    const QString kind = payment ? QStringLiteral("Payment") : QStringLiteral("Prepayment");
    setWindowTitle(kind);
    m_lblPayment[1]->setText(kind + QStringLiteral(" Date"));
    m_lblPayment[3]->setText(kind + QStringLiteral(" Amount"));
    m_lblPayment[4]->setText(kind + QStringLiteral(" Type"));
    m_lblPayment[6]->setText(kind + QStringLiteral(" Number"));
    // The two number fields share one row and take turns: a label when the database gives the
    // number, a box when the user types it.
    const bool automatic = numberAuto();
    m_lblShowCode->setVisible(automatic);
    m_txtCode->setVisible(!automatic);
    // The prepayment tick box needs both payment mode and the company option. The four fields next
    // to it are only hidden here, not shown, since chkAutoPrepay_Click shows them when the box is
    // ticked.
    const bool offered = payment && autoPrepayOption();
    m_chkAutoPrepay->setVisible(offered);
    if (!offered) {
        for (QWidget *w : {static_cast<QWidget *>(m_lblPayment[10]), static_cast<QWidget *>(m_lblPrepayNum),
                           static_cast<QWidget *>(m_lblPayment[11]), static_cast<QWidget *>(m_lblPrepayAmt)})
            w->hide();
    }
    m_chkShowPast->setVisible(payment);
    for (QWidget *w : {static_cast<QWidget *>(m_flgInvoice), static_cast<QWidget *>(m_qvbInvoices),
                       static_cast<QWidget *>(m_lblPayment[9]), static_cast<QWidget *>(m_cboTrans)})
        w->setVisible(payment);
    m_txtDocument->hide();
    m_qvbDocument->hide();
    m_cboType->show();
    if (m_preset.tenantId != 0) {
        Get_TenantInfo(m_preset.tenantId, m_preset.unitId, QString());
    } else if (!m_blnLoading) {
        for (QWidget *w : {static_cast<QWidget *>(m_lblPayment[0]), static_cast<QWidget *>(m_txtTenant),
                           static_cast<QWidget *>(m_qvbTent)})
            w->setEnabled(true);
        Enable_Controls(false);
        m_blnChanged = false;
        m_txtTenant->setFocus();
    }
}

void frmPayment::cboTrans_Click()
{
    if (m_blnResetting)
        return;
    applyTrans();
}

// Clear_Form(true) keeps the tenancy and the chosen list entry, so the index can still be read
// after it. It also puts back the receipt's controls, which is why visibility and payment type are
// set afterwards. Going from a receipt of 500.00 to Apply Document leaves an amount of 0.00, hides
// the amount box and shows the document box.
void frmPayment::applyTrans()
{
    Clear_Form(true);
    const bool apply = m_cboTrans->currentIndex() == ApplyDocument;
    if (apply) {
        m_lblPayment[4]->setText(QStringLiteral("Document Number"));
        // No type list is shown for an applied document, so the type comes from the company's
        // settings. Clear_Form has just set it to 0, so this cannot move above that call.
        m_payment.paymentTypeId = prepaymentType();
    } else {
        m_lblPayment[4]->setText(m_mode == PaymentMode ? QStringLiteral("Payment Type") : QStringLiteral("Prepayment Type"));
        m_payment.paymentTypeId = 0;
        m_blnResetting = true;
        m_cboType->setCurrentIndex(-1);
        m_blnResetting = false;
    }
    m_cboType->setVisible(!apply);
    m_eqeAmount->setVisible(!apply);
    m_txtDocument->setVisible(apply);
    m_qvbDocument->setVisible(apply);
    m_lblAppAmount->setVisible(apply);
    // From here on transType decides where the funds come from: Check_Redistribution reads it for
    // the base amount and Save_Payment for the question about a prepayment number.
    m_payment.transType = apply ? ApplyDocument : Receipt;
    // The rest of an Apply Document payment never becomes a prepayment.
    m_allocation.setAutoPrepayOffered(autoPrepayOption() && !apply);
    if (m_mode == PaymentMode)
        Get_Invoices();
}

// The item data, not the position, is the type that is saved. Choosing one also removes the
// required mark that a refused save left on the label.
void frmPayment::cboType_Click()
{
    if (m_blnResetting || m_cboType->currentIndex() < 0)
        return;
    m_payment.paymentTypeId = m_cboType->currentData().toInt();
    markRequired(m_lblPayment[4], false);
    changed();
}

// Leaves out the tenant box, its finder and label 0, so that a tenant can still be entered while
// everything else is off. Callers that want the tenant row on or off switch it themselves.
void frmPayment::Enable_Controls(bool enabled)
{
    for (int i = 1; i <= 11; ++i)
        m_lblPayment[i]->setEnabled(enabled);
    for (QWidget *w : {static_cast<QWidget *>(m_cboTrans), static_cast<QWidget *>(m_eqePayDate),
                       static_cast<QWidget *>(m_qvbPayDate), static_cast<QWidget *>(m_txtPayor),
                       static_cast<QWidget *>(m_cboType), static_cast<QWidget *>(m_eqeAmount),
                       static_cast<QWidget *>(m_lblUnDist), static_cast<QWidget *>(m_txtCode),
                       static_cast<QWidget *>(m_txtComment), static_cast<QWidget *>(m_chkAutoPrepay),
                       static_cast<QWidget *>(m_qvbInvoices), static_cast<QWidget *>(m_flgInvoice)})
        w->setEnabled(enabled);
    // With one bank only the company's bank code is shown and never changed.
    const bool bank = enabled && bankMulti();
    for (QWidget *w : {static_cast<QWidget *>(m_lblBankCode), static_cast<QWidget *>(m_eqeBankCode),
                       static_cast<QWidget *>(m_qvbBankCode), static_cast<QWidget *>(m_lblBankDesc)})
        w->setEnabled(bank);
    // Works in one direction only: switching the controls on does not turn Save on, because that
    // depends on what has been entered.
    if (!enabled)
        m_qvbSave->setEnabled(false);
}

// With keepTenancy the tenant, unit, payor, comment and transaction type stay and only the
// amounts, document and number go; without it the record starts afresh. The resetting flag is a
// plain bool, not a counter: it is down when this returns, so a caller that needs it must raise it
// after this call.
void frmPayment::Clear_Form(bool keepTenancy)
{
    m_blnResetting = true;
    m_allocation.clear();
    m_documentNumber.clear();
    m_documentRemaining = Currency();
    if (keepTenancy) {
        m_payment.amount = Currency();
        m_payment.creditNoteId = 0;
        m_payment.prepaymentId = 0;
        m_payment.number.clear();
        m_payment.paymentTypeId = 0;
    } else {
        // A fresh record also drops the id of a saved one. Save_Payment and Save_Prepayment test
        // that id to tell a new entry from a stored one.
        m_payment = PaymentRecord();
        m_txtTenant->clear();
        m_lvwTenant->clear();
        m_cboTrans->setCurrentIndex(0);
        m_txtPayor->clear();
        m_txtComment->clear();
        m_chkPrinted->setChecked(false);
        m_allocation.setAutoPrepayOffered(autoPrepayOption());
    }
    m_allocation.setBaseFunds(Currency());
    m_payment.payDate = QDate::currentDate();
    m_eqePayDate->setText(Display_Date(QVariant(m_payment.payDate), companyDateFormat()));
    m_cboType->setCurrentIndex(-1);
    m_txtDocument->clear();
    m_lblAppAmount->setText(QStringLiteral("0.00"));
    m_eqeAmount->setText(QStringLiteral("0.00"));
    m_lblUnDist->setText(QStringLiteral("0.00"));
    m_txtCode->clear();
    m_lblShowCode->clear();
    // setChecked does not send clicked, so the handler is called by hand to hide the prepayment
    // fields and to tell m_allocation. As the resetting flag is up, it returns before
    // Check_Redistribution, which would work on a half-cleared form.
    if (m_chkAutoPrepay->isChecked()) {
        m_chkAutoPrepay->setChecked(false);
        chkAutoPrepay_Click();
    }
    m_flgInvoice->setRows(0);
    m_qvbPrint->setEnabled(false);
    m_qvbSave->setEnabled(false);
    // Goes back to the controls of a receipt. applyTrans swaps them again afterwards when a
    // document is to be applied.
    m_cboType->show();
    m_eqeAmount->show();
    m_txtDocument->hide();
    m_qvbDocument->hide();
    m_lblAppAmount->hide();
    if (m_mode == PaymentMode)
        m_lblPayment[4]->setText(QStringLiteral("Payment Type"));
    markRequired(m_lblPayment[4], false);
    Set_DefaultBank();
    m_blnResetting = false;
}

// Puts the company's bank code into the box whatever stood there, with its description after one
// blank. An empty code gives an empty description and no lookup.
void frmPayment::Set_DefaultBank()
{
    m_eqeBankCode->setText(companyBank());
    const QString code = m_eqeBankCode->text().trimmed();
    m_lblBankDesc->setText(code.isEmpty() || !bankDescription ? QString() : QLatin1Char(' ') + bankDescription(code).trimmed());
}

// Finds the tenancy by ids or, with ids of 0, by the tenant number. The form is cleared before the
// lookup, so nothing of the previous tenant remains if it fails. The result is true only when a
// tenancy was found; a failed query is reported here, while not finding one gives no message.
bool frmPayment::Get_TenantInfo(qint32 tenantId, qint32 unitId, const QString &tenantNumber)
{
    Clear_Form(false);
    if (!g_cnnDatabase)
        return false;
    TenancyInfo info;
    // A tenant id below 1 is passed as 0, so that a negative value counts as no id.
    const Lookup found = lookupTenancy(*g_cnnDatabase, tenantId < 1 ? 0 : tenantId, unitId, tenantNumber, &info, TenancyFor::Payment);
    if (found == Lookup::Failed) {
        ErrorADO(*g_cnnDatabase, QStringLiteral("frmPayment.Get_TenantInfo"));
        return false;
    }
    if (found == Lookup::Found) {
        Enable_Controls(true);
        m_payment.tenantId = info.tenantId;
        m_payment.unitId = info.unitId;
        const QString name = info.firstName.trimmed() + QLatin1Char(' ') + info.lastName.trimmed();
        m_payment.payor = name;
        m_blnResetting = true;
        m_txtTenant->setText(info.tenantNumber.trimmed());
        m_txtPayor->setText(name);
        m_blnResetting = false;
        // Must follow Enable_Controls(true), which has just switched this box on. It stays off
        // until Check_Redistribution asks m_allocation whether a prepayment can be made.
        m_chkAutoPrepay->setEnabled(false);
        m_lvwTenant->clear();
        m_lvwTenant->addItems(info.lines());
    }
    m_blnChanged = true;
    // Where the caller goes on to Get_Invoices, Save is turned off again there until a row is
    // ticked.
    m_qvbSave->setEnabled(true);
    return found == Lookup::Found;
}

// An unedited box is left without any lookup, which keeps ticks and amounts when the user only
// tabs through. An emptied box clears the form and switches it off. An unknown number is refused
// with a message and the box is emptied.
bool frmPayment::txtTenant_Leave()
{
    if (!m_blnFieldEdited)
        return true;
    m_blnFieldEdited = false;
    const QString number = m_txtTenant->text().trimmed();
    if (number.isEmpty()) {
        Clear_Form(false);
        Enable_Controls(false);
        m_qvbSave->setEnabled(false);
        m_qvbPrint->setEnabled(false);
        return true;
    }
    if (g_cnnDatabase && Valid_TenantNumber(*g_cnnDatabase, number)) {
        Set_DefaultBank();
        Get_TenantInfo(0, 0, number);
        if (m_mode == PaymentMode)
            Get_Invoices();
        markRequired(m_lblPayment[0], false);
        return true;
    }
    message(InvalidEntryTitle, invalidTenantText(), (Dialogs::Icon::Exclamation));
    Clear_Form(false);
    Enable_Controls(false);
    m_txtTenant->clear();
    m_txtTenant->setFocus();
    // The box is now empty and counts as unedited, so the user can leave it afterwards without a
    // second message.
    m_blnFieldEdited = false;
    return false;
}

void frmPayment::qvbTent_Click()
{
    // Makes flgInvoice_Click ignore the next click in the Apply column, also when the finder was
    // cancelled.
    m_blnSkipGridClick = true;
    std::pair<qint32, qint32> chosen;
    {
        // The block ends the wait cursor as soon as the finder returns, before any message from
        // loading the tenancy.
        WaitCursor wait;
        chosen = findTenant ? findTenant(m_chkShowPast->isChecked()) : std::make_pair(qint32(0), qint32(0));
    }
    // An id of 0 means that nothing was chosen, and the current entry stays untouched.
    if (chosen.first > 0) {
        Set_DefaultBank();
        Get_TenantInfo(chosen.first, chosen.second, QString());
        if (m_mode == PaymentMode)
            Get_Invoices();
    }
    activateWindow();
}

// Reads the open documents anew and replaces the allocation, so ticks and applied amounts made
// before are lost. Without a tenant the list becomes empty. Save goes off because no new row has
// been ticked yet.
void frmPayment::Get_Invoices()
{
    m_blnResetting = true;
    QVector<InvoiceAllocation> rows;
    if (g_cnnDatabase && m_payment.tenantId != 0
        && !loadOpenDocuments(*g_cnnDatabase, m_payment.tenantId, m_payment.unitId, &rows)) {
        ErrorADO(*g_cnnDatabase, QStringLiteral("frmPayment.Get_Invoices"));
        // Rows read before the failure are dropped, so that the user cannot distribute money over
        // an incomplete list.
        rows.clear();
    }
    m_allocation.setRows(rows);
    if (m_chkAutoPrepay->isChecked()) {
        m_chkAutoPrepay->setChecked(false);
        chkAutoPrepay_Click();
    }
    // Lowered before Fill_InvoiceGrid, which raises and lowers the same flag itself.
    m_blnResetting = false;
    Fill_InvoiceGrid();
    m_qvbSave->setEnabled(false);
}

// The row count is set before the cells, as refreshRow writes into rows that must exist. Grid row
// and allocation row have the same index, and the click and commit handlers rely on that.
void frmPayment::Fill_InvoiceGrid()
{
    m_blnResetting = true;
    FlexGrid::FillGuard guard(*m_flgInvoice);
    m_flgInvoice->setRows(m_allocation.count());
    for (int i = 0; i < m_allocation.count(); ++i)
        refreshRow(i);
    m_blnResetting = false;
}

// Writes a row wholly from m_allocation, so a typed amount that was refused is replaced by the one
// that counts. It takes its own FillGuard because it is also called for single rows, outside
// Fill_InvoiceGrid. A document without a valid due date shows an empty cell.
void frmPayment::refreshRow(int row)
{
    const InvoiceAllocation &r = m_allocation.rows().at(row);
    FlexGrid::FillGuard guard(*m_flgInvoice);
    m_flgInvoice->setItem(row, ColApply, gridPicture(r.apply));
    m_flgInvoice->setCellText(row, 1, r.typeText());
    m_flgInvoice->setCellText(row, 2, r.documentNumber);
    m_flgInvoice->setCellText(row, 3, money(r.amount));
    m_flgInvoice->setCellText(row, ColApplied, money(r.applied));
    m_flgInvoice->setCellText(row, 5, money(r.outstandingShown()));
    m_flgInvoice->setCellText(row, 6, r.dueDate.isValid() ? Display_Date(QVariant(r.dueDate), companyDateFormat()) : QString());
    m_flgInvoice->setCellText(row, 7, r.comment);
}

// Needs at least one ticked row and no more applied than there are funds. Money left over does not
// turn Save off; Save_Payment decides about that through paymentRefusal.
void frmPayment::updateSaveFromGrid()
{
    m_qvbSave->setEnabled(m_allocation.anyTicked() && !m_allocation.overAllocated());
}

// To be called after any change to the funds, ticks or applied amounts. It hands the base funds to
// m_allocation and then redraws everything that follows from them.
void frmPayment::Check_Redistribution()
{
    // With a document that has 120.00 remaining, the base is 120.00 and the payment amount, which
    // applyTrans has cleared to 0.00, plays no part. For a receipt the typed amount is the base.
    m_allocation.setBaseFunds(m_payment.transType == ApplyDocument ? m_documentRemaining : m_payment.amount);
    // New funds can make the allocation drop its automatic prepayment, and the tick box then
    // follows. The handler called here runs Check_Redistribution once more, but the box is
    // unticked by then, so it does not go round again.
    if (m_chkAutoPrepay->isChecked() && !m_allocation.autoPrepayTicked()) {
        m_chkAutoPrepay->setChecked(false);
        chkAutoPrepay_Click();
    }
    m_chkAutoPrepay->setEnabled(m_allocation.autoPrepayEnabled());
    if (m_allocation.autoPrepayTicked())
        m_lblPrepayAmt->setText(QLatin1Char(' ') + money(m_allocation.autoPrepayAmount()));
    for (int i = 0; i < m_allocation.count(); ++i)
        refreshRow(i);
    m_lblUnDist->setText(money(m_allocation.undistributed()));
    // The applied amounts are left as they are for the user to reduce. Save stays off until the
    // allocation fits again.
    if (m_allocation.overAllocated()) {
        message(RemoveFundsTitle, removeFundsText(), (Dialogs::Icon::Critical));
        m_qvbSave->setEnabled(false);
    }
}

// toggle decides whether the row may change and does the change; this method only reacts. Without
// funds the user is told and nothing is redistributed. A real change sets m_blnGridChanged, which
// closeEvent looks at in payment mode.
void frmPayment::flgInvoice_Click(int row)
{
    if (m_blnSkipGridClick) {
        m_blnSkipGridClick = false;
        return;
    }
    if (m_blnResetting || m_allocation.count() == 0)
        return;
    switch (m_allocation.toggle(row)) {
    case PaymentAllocation::Tick::NoFunds:
        message(NoFundsTitle, noFundsText(), (Dialogs::Icon::Information));
        break;
    case PaymentAllocation::Tick::Ticked:
    case PaymentAllocation::Tick::Unticked:
        m_blnGridChanged = true;
        Check_Redistribution();
        break;
    case PaymentAllocation::Tick::NotARow:
        return;
    }
    // Comes after Check_Redistribution, since the new funds and the prepayment can change the
    // answer.
    updateSaveFromGrid();
}

// Text that is no amount goes to refuseText and an amount to enter, and both answer with an Entry.
// A refused amount is explained and then runs on into the same redraw as an accepted one, so the
// cell shows what the allocation holds. NotEditable only restores the row and changes no flag or
// button.
void frmPayment::flgInvoice_Commit(int row, const QString &text)
{
    if (m_blnResetting || row < 0 || row >= m_allocation.count())
        return;
    const auto typed = typedAmount(text);
    // Taken before the entry is made, for use in the messages below.
    const QString type = m_allocation.rows().at(row).typeText();
    const PaymentAllocation::Entry entry = typed ? m_allocation.enter(row, *typed) : m_allocation.refuseText(row);
    switch (entry) {
    case PaymentAllocation::Entry::NotEditable:
        refreshRow(row);
        return;
    case PaymentAllocation::Entry::Invalid:
        appliedRefused();
        break;
    case PaymentAllocation::Entry::OverLimit:
        message(InvalidAppliedTitle, invalidAppliedText(type), (Dialogs::Icon::Exclamation));
        break;
    case PaymentAllocation::Entry::OverOutstanding:
        message(InvalidAppliedTitle, overOutstandingText(type), (Dialogs::Icon::Exclamation));
        break;
    case PaymentAllocation::Entry::Accepted:
        break;
    }
    m_flgInvoice->markRowSaved(row);
    m_blnGridChanged = true;
    // Only a first setting: Check_Redistribution can turn Save off, and updateSaveFromGrid then
    // decides from the resulting allocation.
    m_qvbSave->setEnabled(true);
    Check_Redistribution();
    updateSaveFromGrid();
}

// Runs on the user's click and also by hand after setChecked, which sends no clicked signal. The
// allocation is told before the amount is read back from it. While the form is being reset it
// stops after that, since the caller finishes the redraw.
void frmPayment::chkAutoPrepay_Click()
{
    const bool ticked = m_chkAutoPrepay->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_lblPayment[10]), static_cast<QWidget *>(m_lblPrepayNum),
                       static_cast<QWidget *>(m_lblPayment[11]), static_cast<QWidget *>(m_lblPrepayAmt)})
        w->setVisible(ticked);
    m_allocation.setAutoPrepay(ticked);
    if (!ticked) {
        m_lblPrepayAmt->clear();
        m_lblPrepayNum->clear();
    }
    if (m_blnResetting)
        return;
    if (ticked)
        m_lblPrepayAmt->setText(QLatin1Char(' ') + money(m_allocation.autoPrepayAmount()));
    Check_Redistribution();
}

void frmPayment::qvbInvoices_Click()
{
    // Both ids are needed, so without a loaded tenancy the button does nothing.
    if (m_payment.tenantId == 0 || m_payment.unitId == 0)
        return;
    Get_Invoices();
    // Get_Invoices has dropped the ticks, so the undistributed amount has to be worked out again
    // from the funds, which stay as typed.
    Check_Redistribution();
}

// Starts the next entry after a save. Save_Payment switches the tenant row off and Enable_Controls
// does not touch it, so it is switched on here by name.
void frmPayment::qvbNew_Click()
{
    Clear_Form(false);
    Enable_Controls(false);
    for (QWidget *w : {static_cast<QWidget *>(m_lblPayment[0]), static_cast<QWidget *>(m_txtTenant),
                       static_cast<QWidget *>(m_qvbTent)})
        w->setEnabled(true);
    m_blnChanged = false;
    m_blnGridChanged = false;
    m_txtTenant->setFocus();
}

// An empty box, or one that still shows the local date format, is accepted and stored as 31
// December 1899. Anything else must be a valid date; it is then written back in the company's
// format, so a differently typed date looks the same as the others.
bool frmPayment::eqePayDate_Leave()
{
    if (!m_blnFieldEdited)
        return true;
    const QString text = m_eqePayDate->text().trimmed();
    if (text.isEmpty() || text == Return_LocalDateFormat().trimmed()) {
        m_payment.payDate = QDate(1899, 12, 31);
        m_blnFieldEdited = false;
        return true;
    }
    const QDate date = m_eqePayDate->date();
    if (!date.isValid()) {
        message(QStringLiteral("Invalid Date"), invalidDateText(), (Dialogs::Icon::Exclamation));
        m_eqePayDate->setFocus();
        m_eqePayDate->selectAll();
        return false;
    }
    m_blnFieldEdited = false;
    m_payment.payDate = date;
    m_eqePayDate->setText(Display_Date(QVariant(date), companyDateFormat()));
    return true;
}

void frmPayment::qvbPayDate_Click()
{
    openCalendar(m_mvwPayment, m_eqePayDate, m_eqePayDate->date());
}

void frmPayment::mvwPayment_DateClick(const QDate &date)
{
    // Stored here directly: filling the box by setText does not count as an edit, so
    // eqePayDate_Leave would not take the date over.
    m_payment.payDate = date;
    m_eqePayDate->setText(Display_Date(QVariant(date), companyDateFormat()));
    m_eqePayDate->setFocus();
    m_mvwPayment->hide();
    // For the same reason the change has to be reported by hand, or closing the window would not
    // ask about it.
    changed();
}

// The payor reaches m_payment only here or from Get_TenantInfo. A save therefore has to run this
// for a box still being typed in, which qvbSave_Click does through LeaveCheck.
void frmPayment::txtPayor_Leave()
{
    if (!m_blnFieldEdited)
        return;
    m_blnFieldEdited = false;
    m_payment.payor = m_txtPayor->text().trimmed();
}

void frmPayment::txtComment_Leave()
{
    if (!m_blnFieldEdited)
        return;
    m_blnFieldEdited = false;
    m_payment.comment = m_txtComment->text().trimmed();
}

// The empty case is tested before the edited flag, so a blank box gets the company's bank back
// even if nothing was typed since it got the focus. The code itself is not kept in m_payment; both
// saves read it from the box.
bool frmPayment::eqeBankCode_Leave()
{
    const QString code = m_eqeBankCode->text().trimmed();
    if (code.isEmpty()) {
        m_lblBankDesc->clear();
        Set_DefaultBank();
        return true;
    }
    if (!m_blnFieldEdited)
        return true;
    QString caption;
    if (checkBankCode && checkBankCode(code, caption)) {
        m_blnFieldEdited = false;
        m_lblBankDesc->setText(caption);
        return true;
    }
    // Refused once: left again unchanged, the code stays with an empty description.
    m_lblBankDesc->clear();
    m_blnFieldEdited = false;
    m_eqeBankCode->setFocus();
    m_eqeBankCode->selectAll();
    return false;
}

void frmPayment::qvbBankCode_Click()
{
    std::pair<QString, QString> chosen;
    {
        WaitCursor wait;
        if (findBank)
            chosen = findBank();
    }
    // An empty code means that the finder was cancelled, and the old code and description stay.
    if (!chosen.first.isEmpty()) {
        m_eqeBankCode->setText(chosen.first);
        m_lblBankDesc->setText(QLatin1Char(' ') + chosen.second);
        changed();
    }
    activateWindow();
}

void frmPayment::qvbDocument_Click()
{
    SpendableDocument document;
    {
        WaitCursor wait;
        if (findDocument)
            document = findDocument(m_payment.tenantId);
    }
    // A document is either a prepayment or a credit note, and one id above 0 shows that something
    // was chosen. Ids, number and remaining amount belong together and are replaced as one set;
    // txtDocument_Leave does the same for a typed number.
    if (document.prepaymentId > 0 || document.creditNoteId > 0) {
        m_payment.prepaymentId = document.prepaymentId;
        m_payment.creditNoteId = document.creditNoteId;
        m_documentNumber = document.number;
        m_documentRemaining = document.remaining;
        m_blnResetting = true;
        m_txtDocument->setText(document.number);
        m_blnResetting = false;
        m_lblAppAmount->setText(money(document.remaining));
        Check_Redistribution();
        if (m_mode == PaymentMode)
            Get_Invoices();
        changed();
    }
    activateWindow();
}

// The typed counterpart of qvbDocument_Click. A failed query keeps the typed number in the box,
// while a number that is not found empties it; both refuse the leave. m_payment and the remaining
// amount change only after a document was found.
bool frmPayment::txtDocument_Leave()
{
    const QString number = m_txtDocument->text().trimmed();
    if (!m_blnFieldEdited || number.isEmpty() || !g_cnnDatabase)
        return true;
    m_blnFieldEdited = false;
    SpendableDocument document;
    switch (findApplyDocument(*g_cnnDatabase, m_payment.tenantId, number, &document)) {
    case Lookup::Failed:
        ErrorADO(*g_cnnDatabase, QStringLiteral("frmPayment.Valid_ApplDoc"));
        m_txtDocument->setFocus();
        return false;
    case Lookup::NotFound:
        message(InvalidEntryTitle, invalidDocumentText(), (Dialogs::Icon::Exclamation));
        m_txtDocument->clear();
        m_txtDocument->setFocus();
        return false;
    case Lookup::Found:
        break;
    }
    m_payment.prepaymentId = document.prepaymentId;
    m_payment.creditNoteId = document.creditNoteId;
    m_documentNumber = document.number;
    m_documentRemaining = document.remaining;
    m_lblAppAmount->setText(money(document.remaining));
    // Passes the new remaining amount on as the base funds, so ticks already made are measured
    // against this document.
    Check_Redistribution();
    return true;
}

// Accepts 0 and refuses negative amounts and text that is no amount. Typing 1200 stores 1200,
// shows 1200.00 and makes it the base funds. m_payment.amount has to be set before
// Check_Redistribution, which reads it from there.
bool frmPayment::eqeAmount_Leave()
{
    if (!m_blnFieldEdited)
        return true;
    const auto amount = typedAmount(m_eqeAmount->text());
    if (!amount || amount->isNegative()) {
        AmountEntry::showInvalid(this, AmountEntry::fieldName(m_eqeAmount));
        m_eqeAmount->setFocus();
        m_eqeAmount->selectAll();
        return false;
    }
    m_blnFieldEdited = false;
    m_payment.amount = *amount;
    m_blnResetting = true;
    m_eqeAmount->setText(money(*amount));
    m_blnResetting = false;
    Check_Redistribution();
    if (m_mode == PrepaymentMode && *amount > Currency())
        m_qvbSave->setEnabled(true);
    return true;
}

// Looks the number up among prepayments or payments, depending on the mode, so the same number may
// exist once in each. A failed query and a taken number both refuse the leave, but only the taken
// one empties the box.
bool frmPayment::txtCode_Leave()
{
    if (!m_blnFieldEdited || !g_cnnDatabase)
        return true;
    m_blnFieldEdited = false;
    const QString number = m_txtCode->text().trimmed();
    const bool prepayment = m_mode == PrepaymentMode;
    const NumberUse use = prepayment ? prepaymentNumberUse(*g_cnnDatabase, number) : paymentNumberUse(*g_cnnDatabase, number);
    if (use == NumberUse::Failed) {
        ErrorADO(*g_cnnDatabase, prepayment ? QStringLiteral("frmPayment.Exists_PrepaymentNumber")
                                            : QStringLiteral("frmPayment.Exists_PaymentNumber"));
        m_txtCode->setFocus();
        return false;
    }
    if (use == NumberUse::Taken) {
        message(InvalidEntryTitle, paymentDuplicateNumberText(prepayment), (Dialogs::Icon::Exclamation));
        m_txtCode->clear();
        m_txtCode->setFocus();
        return false;
    }
    m_payment.number = number;
    return true;
}

// The text being typed reaches m_payment through its leave handler, so it is taken before either
// save reads the record. The result tells closeEvent whether the window may close: false when the
// box refuses or the save does not succeed.
bool frmPayment::qvbSave_Click()
{
    if (!LeaveCheck::takeEntry(this))
        return false;
    return m_mode == PaymentMode ? Save_Payment() : Save_Prepayment();
}

// Gives true with an empty number when the database does the numbering, and false when the typed
// one cannot be used. It uses the connection without testing it, so the caller must have done
// that, as Save_Payment does.
bool frmPayment::askPrepaymentNumber(QString *number)
{
    number->clear();
    if (Check_PrePayAutoNumber(*g_cnnDatabase))
        return true;
    // An empty answer, or Cancel, lets the database number the prepayment.
    if (const auto typed = Dialogs::input(QStringLiteral("Please enter a unique Prepayment number."),
                                          QStringLiteral("Information Required"), QString(), this))
        *number = typed->trimmed();
    // The length is tested before the lookup, so a number that could not be stored causes no
    // query.
    if (number->size() > NumberSize) {
        message(InvalidEntryTitle, prepaymentNumberTooLongText(), (Dialogs::Icon::Exclamation));
        return false;
    }
    const NumberUse use = prepaymentNumberUse(*g_cnnDatabase, *number);
    if (use == NumberUse::Failed) {
        ErrorADO(*g_cnnDatabase, QStringLiteral("frmPayment.Save_AutoPrepayment"));
        return false;
    }
    if (use == NumberUse::Taken) {
        message(InvalidEntryTitle, prepaymentNumberTakenText(), (Dialogs::Icon::Exclamation));
        return false;
    }
    return true;
}

// A payment is written once. If it already has an id, a second call writes nothing and reports
// success; without a database and an id it reports failure. Each refusal below returns before
// anything is written.
bool frmPayment::Save_Payment()
{
    if (!g_cnnDatabase || m_payment.id != 0)
        return m_payment.id != 0;
    // An applied amount still being typed counts.
    if (!m_flgInvoice->commitEditor())
        return false;
    // Must follow commitEditor, because an amount committed there goes through flgInvoice_Commit
    // and changes m_allocation.
    switch (paymentRefusal(m_payment, m_allocation, Check_PaymentAutoNumber(*g_cnnDatabase))) {
    case PaymentRefusal::Undistributed:
        message(UndistributedTitle, undistributedText(), (Dialogs::Icon::Exclamation));
        return false;
    case PaymentRefusal::TypeMissing:
        markRequired(m_lblPayment[4], true);
        message(RequiredTitle, missingPaymentInfo(false), (Dialogs::Icon::Exclamation));
        return false;
    case PaymentRefusal::NoInvoices:
        message(UndistributedTitle, noInvoicesText(), (Dialogs::Icon::Exclamation));
        return false;
    case PaymentRefusal::NumberRequired:
        message(numberRequiredTitle(false), numberRequiredText(false), (Dialogs::Icon::Critical));
        m_txtCode->setFocus();
        return false;
    case PaymentRefusal::None:
        break;
    }
    // Tested here as well as on the button, since the commit above can have changed the allocation
    // after Save was clicked.
    if (m_allocation.overAllocated()) {
        message(RemoveFundsTitle, removeFundsText(), (Dialogs::Icon::Critical));
        return false;
    }
    RestPrepayment rest;
    rest.paymentTypeId = prepaymentType();
    rest.bankCode = m_eqeBankCode->text();
    // The number is asked for only if a receipt leaves something for a prepayment: with 50.00 left
    // the user may be asked, with 0.00 not. It is asked before the save, so an unusable number
    // stops everything and no payment is left without its prepayment.
    if (m_payment.transType == Receipt && m_allocation.autoPrepayAmount() > Currency()
        && !askPrepaymentNumber(&rest.number))
        return false;
    const QString bank = m_eqeBankCode->text().trimmed();
    // A blank box falls back to the company's bank at this last moment, so the record does not
    // depend on the leave handler having refilled it.
    m_payment.bankCode = bank.isEmpty() ? companyBank() : bank;
    QString restNumber;
    SaveFailure failure;
    if (!saveNewPayment(*g_cnnDatabase, m_payment, m_allocation, m_documentRemaining, rest, g_strLogin, &restNumber,
                        &failure)) {
        // A document spent in the meantime gets a message of its own instead of a database error.
        // For this kind failure.location carries the document number; if it is empty, the number
        // chosen on this screen is named.
        if (failure.kind == SaveFailure::Kind::DocumentSpent)
            message(DocumentSpentTitle,
                    documentSpentText(failure.location.isEmpty() ? m_documentNumber : failure.location),
                    (Dialogs::Icon::Exclamation));
        else
            ErrorADO(*g_cnnDatabase, failure.location);
        return false;
    }
    showNumber(m_payment.number);
    if (!restNumber.isEmpty())
        m_lblPrepayNum->setText(restNumber.trimmed() + QLatin1Char(' '));
    m_blnChanged = false;
    m_blnGridChanged = false;
    m_qvbPrint->setEnabled(true);
    refreshOpener();
    // Locks the saved payment against changes and turns Save off. The tenant row is named
    // separately because Enable_Controls leaves it out; qvbNew_Click switches it on again.
    Enable_Controls(false);
    for (QWidget *w : {static_cast<QWidget *>(m_lblPayment[0]), static_cast<QWidget *>(m_txtTenant),
                       static_cast<QWidget *>(m_qvbTent)})
        w->setEnabled(false);
    return true;
}

// Copies the shared entry into the form that savePrepayment takes. The id goes along, so a second
// save changes the stored record instead of adding one. The bank is read from the box, since
// m_payment gets its code only in Save_Payment.
PrepaymentRecord frmPayment::prepaymentRecord() const
{
    PrepaymentRecord p;
    p.id = m_payment.id;
    p.tenantId = m_payment.tenantId;
    p.unitId = m_payment.unitId;
    p.paymentTypeId = m_payment.paymentTypeId;
    p.number = m_payment.number;
    p.date = m_payment.payDate;
    p.amount = m_payment.amount;
    p.payor = m_payment.payor;
    p.comment = m_payment.comment;
    const QString bank = m_eqeBankCode->text().trimmed();
    p.bankCode = bank.isEmpty() ? companyBank() : bank;
    return p;
}

// Unlike a payment, a prepayment stays open after saving and can be saved again. Type and number
// are checked each time, before anything is written.
bool frmPayment::Save_Prepayment()
{
    if (!g_cnnDatabase)
        return false;
    PrepaymentRecord prepayment = prepaymentRecord();
    switch (prepaymentRefusal(prepayment, Check_PrePayAutoNumber(*g_cnnDatabase))) {
    case PrepaymentRefusal::TypeMissing:
        markRequired(m_lblPayment[4], true);
        message(RequiredTitle, missingPaymentInfo(true), (Dialogs::Icon::Exclamation));
        return false;
    case PrepaymentRefusal::NumberRequired:
        message(numberRequiredTitle(true), numberRequiredText(true), (Dialogs::Icon::Critical));
        m_txtCode->setFocus();
        return false;
    case PrepaymentRefusal::None:
        break;
    }
    SaveFailure failure;
    // The write and its failure report are kept as two functions so that the first save and the
    // update of a stored record share them. Both work on the same failure, which the write fills
    // and the report reads.
    const auto save = [&] { return savePrepayment(*g_cnnDatabase, prepayment, g_strLogin, &failure); };
    const auto saveFailed = [&] {
        if (failure.kind == SaveFailure::Kind::DocumentSpent)
            message(DocumentSpentTitle, documentSpentText(failure.location), (Dialogs::Icon::Exclamation));
        else
            ErrorADO(*g_cnnDatabase, failure.location);
    };
    // One saved before is changed only while it is not exported.
    if (prepayment.id != 0) {
        if (!updateSavedDocument(ledgerexport::ExportKind::Prepayments, prepayment.id,
                                 QStringLiteral("frmPayment.Update_Prepayment"), save, saveFailed))
            return false;
    } else if (!save()) {
        saveFailed();
        return false;
    }
    // The local record is written back so that the next save finds the id and takes the update
    // path.
    m_payment.id = prepayment.id;
    m_payment.number = prepayment.number;
    showNumber(prepayment.number);
    m_qvbPrint->setEnabled(true);
    refreshOpener();
    m_blnChanged = false;
    return true;
}

// Works for a saved record only. The id belongs to the table of the current mode; this holds
// because a mode switch clears m_payment and turns Print off.
void frmPayment::qvbPrint_Click()
{
    if (m_payment.id == 0 || !g_cnnDatabase)
        return;
    WaitCursor wait;
    int type = m_mode == PaymentMode ? eRptPaymentReceipt : eRptPrepayReceipt;
    reportLibrary().Print_Receipt(g_objSession.get(), g_cnnDatabase.get(), m_payment.id, type, g_lngUserID);
    const QString table = m_mode == PaymentMode ? QStringLiteral("Payments") : QStringLiteral("Prepayments");
    // The tick comes from the database and not from the call above, so a receipt that was not
    // recorded as printed leaves the box empty. A box already ticked is not asked about again.
    if (!m_chkPrinted->isChecked() && Check_Printed(*g_cnnDatabase, m_payment.id, table))
        m_chkPrinted->setChecked(true);
}

// The property is set only for callers whose code asks for it and while the opener still exists.
// tellTenantScreen is called in either case.
void frmPayment::refreshOpener()
{
    // An opener that has closed meanwhile is not told.
    if (paymentRefreshesOpener(m_preset.callerCode) && m_preset.opener)
        m_preset.opener->setProperty("m_enmFromForm", RefreshPaymentSaved);
    tellTenantScreen(m_preset.opener, RefreshPaymentSaved);
}

void frmPayment::closeEvent(QCloseEvent *event)
{
    const bool payment = m_mode == PaymentMode;
    // Asks only if there is something that could be saved and something has changed; grid changes
    // count in payment mode alone. When the answer is yes, qvbSave_Click takes the entry being
    // typed itself, so it is not taken here first. Answering no closes the window and drops the
    // entry.
    const bool ask = m_qvbSave->isEnabled() && (m_blnChanged || (payment && m_blnGridChanged));
    // An entry that cannot be stored yet (nothing applied, no amount) closes unasked, but an
    // entry being typed that its box refuses still keeps the user there.
    if (!ask && !LeaveCheck::takeEntry(this)) {
        event->ignore();
        return;
    }
    if (ask) {
        const QString kind = payment ? QStringLiteral("Payment") : QStringLiteral("Prepayment");
        const Dialogs::Answer answer =
            Dialogs::message(QStringLiteral("Do you want to save changes to the current ") + kind + QLatin1Char('?'),
                             Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation, QStringLiteral("Save ") + kind, 1, this);
        // A refused or failed save keeps the window open on its entry.
        if (answer == Dialogs::Answer::Yes && !qvbSave_Click()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

// Watches the text boxes listed in buildWindow. They share the one flag m_blnFieldEdited, which
// speaks for the box that has the focus, so it is reset when another box gets it. Without the
// reset, a leave handler would treat text typed in the previous box as its own.
bool frmPayment::eventFilter(QObject *watched, QEvent *event)
{
    // Back from a menu, a box or another window, the entry being typed goes on.
    if (event->type() == QEvent::FocusIn) {
        if (LeaveCheck::comesBack(qobject_cast<QWidget *>(watched), *static_cast<QFocusEvent *>(event)))
            return QWidget::eventFilter(watched, event);
        m_blnFieldEdited = false;
        // The selection is queued because Qt handles a mouse press after the focus change and
        // would undo a selection made at once. Date, number and comment boxes are left out and
        // keep their cursor.
        if (auto *box = qobject_cast<QLineEdit *>(watched);
            box && box != m_eqePayDate && box != m_txtCode && box != m_txtComment)
            QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    } else if (event->type() == QEvent::KeyRelease && watched == m_eqeBankCode
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        // Handled when the key is released, and the event ends here.
        qvbBankCode_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Marks both the box, for its leave handler, and the whole entry, for the question on closing. A
// choice from a finder or the calendar calls changed() alone, since it needs no check on leaving.
void frmPayment::edited()
{
    if (m_blnResetting || m_blnLoading)
        return;
    m_blnFieldEdited = true;
    changed();
}

void frmPayment::changed()
{
    if (m_blnResetting || m_blnLoading)
        return;
    m_blnChanged = true;
}

void frmPayment::appliedRefused()
{
    AmountEntry::showInvalid(this, QStringLiteral("Applied"));
}

void frmPayment::message(const QString &title, const QString &text, Dialogs::Icon icon)
{
    Dialogs::message(text, Dialogs::Buttons::Ok, icon, title, 1, this);
}

// Fills both number fields, as applyMode decides which one is visible. The flag keeps a number set
// by the save from counting as a change.
void frmPayment::showNumber(const QString &number)
{
    m_blnResetting = true;
    m_txtCode->setText(number.trimmed());
    m_lblShowCode->setText(number.trimmed() + QLatin1Char(' '));
    m_blnResetting = false;
}

// For a newly built screen the preset sets the starting mode and, if both tenant and unit ids are
// given, the tenancy that is loaded at once; with ids of 0 it opens at the empty tenant box.
frmPayment *Show_PaymentScreen(const frmPayment::Preset &preset)
{
    return showOneScreen<frmPayment>(preset, FormKit::ChildSize::Growing);
}

}
