/*
 * Shows one document of a tenancy and lets its details be changed, removed or printed from the
 * same window. Loading fills m_view with the document as read and m_arrInvoices with a working
 * copy of its allocations; the labels, grids and buttons are then set from these two. Editing
 * swaps labels for entry fields, and m_editing decides how the shared Delete/Update button and the
 * amount handlers behave. Grid entries change the working copy, after which the unapplied money is
 * worked out again. An update checks the fields, hands m_view, the gathered changes and the
 * working copy to changeDocument, and reads the document again once it is written.
 */
#include "program/documents/frmDocument.h"

#include "common/AmountEntry.h"
#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "common/OptionLists.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormFields.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/WaitCursor.h"
#include "program/documents/DocumentDeletion.h"
#include "program/documents/DocumentScreens.h"
#include "program/documents/PaymentSave.h"
#include "program/rules/RecordLookups.h"
#include "program/rules/modAccpac.h"
#include "program/session/modGlobal.h"
#include "report/Report.h"
#include "report/core/pmrWhichReport.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace documents {

namespace {

// Option kinds handed to Load_Options by loadTypes: a charge takes the second, the other kinds
// that reach it take the first.
constexpr qint32 PaymentTypeKind = 14;
constexpr qint32 ChargeTypeKind = 20;
// Zero-based index of the one editable column of m_flgDocs2. It must follow the column order set
// in buildWindow; m_flgDocs has its applied amount at index 3 instead.
constexpr int ColApplied = 4;

QString decimals(Currency amount) { return Format_Decimals(QVariant::fromValue(amount), 2); }

// A document without a valid date shows an empty field, since the date is formatted only when it
// is valid.
QString shownDate(const QDate &date)
{
    return date.isValid() ? Display_Date(QVariant(date), companyDateFormat()) : QString();
}

}

// The order matters: m_preset is set first because Form_Load reads the document through it, and
// the widgets must exist before Form_Load fills them.
frmDocument::frmDocument(const Preset &preset, QWidget *parent) : QWidget(parent), m_preset(preset)
{
    buildWindow();
    Form_Load();
}

// Creates the fields of both modes at once, each a child of this window and so owned by it. Later
// mode changes only show and hide them; nothing is rebuilt.
void frmDocument::buildWindow()
{
    setObjectName(QStringLiteral("frmDocument"));
    setWindowTitle(QStringLiteral("Document Details"));
    setWindowIcon(Icons::program());

    m_lvwTenant = new QTreeWidget(this);
    m_lvwTenant->setObjectName(QStringLiteral("lvwTenant"));
    m_lvwTenant->setColumnCount(3);
    m_lvwTenant->setHeaderHidden(true);
    m_lvwTenant->setRootIsDecorated(false);
    m_lvwTenant->setFocusPolicy(Qt::NoFocus);
    m_lvwTenant->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FormKit::setMinimumChars(m_lvwTenant, 60);
    FormKit::setHeightInLines(m_lvwTenant, 2);

    m_lblPayNum = FormFields::shownValue(QStringLiteral("lblPayNum"), this);
    FormKit::setMinimumChars(m_lblPayNum, 18);
    m_chkPrinted = FormFields::checkBox(QStringLiteral("chkPrinted"), QString(), this);
    // Disabled so that the user cannot tick it. The code sets it, from the loaded document in
    // showDocument and after a receipt in qvbPrint_Click.
    m_chkPrinted->setEnabled(false);
    m_lblPayDate = FormFields::shownValue(QStringLiteral("lblPayDate"), this);
    FormKit::setMinimumChars(m_lblPayDate, 14);
    m_eqePayDate = FormFields::dateBox(QStringLiteral("eqePayDate"), this);
    m_qvbPayDate = FormFields::smallButton(QStringLiteral("qvbPayDate"), QStringLiteral("x-office-calendar"),
                                           QStringLiteral("Select Payment Date"), this);
    m_mvwPayment = new QCalendarWidget(this);
    m_mvwPayment->setObjectName(QStringLiteral("mvwPayment"));
    // The popup flag makes the calendar a window of its own although it has a parent. It therefore
    // stays out of the layouts below and has to be hidden explicitly when viewing resumes or the
    // screen closes.
    m_mvwPayment->setWindowFlags(Qt::Popup);
    m_mvwPayment->hide();
    m_lblPayType = FormFields::shownValue(QStringLiteral("lblPayType"), this);
    FormKit::setMinimumChars(m_lblPayType, 18);
    m_cboType = FormFields::list(QStringLiteral("cboType"), this, 18);
    m_lblAmount = FormFields::shownValue(QStringLiteral("lblAmount"), this);
    m_lblAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FormKit::setMinimumChars(m_lblAmount, 14);
    m_eqeAmount = new EditBox(QStringLiteral("eqeAmount"), this);
    m_eqeAmount->setEditType(EditBox::EditType::Amount);
    m_eqeAmount->setDecimals(2);
    m_eqeAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FormKit::setMinimumChars(m_eqeAmount, 14);
    m_lblUnapplied = new QLabel(QStringLiteral("Unapplied Amount"), this);
    m_lblUnapplied->setObjectName(QStringLiteral("lblUnapplied"));
    m_lblUnDist = FormFields::shownValue(QStringLiteral("lblUnDist"), this);
    m_lblUnDist->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FormKit::setMinimumChars(m_lblUnDist, 14);
    m_lblAPBatch = FormFields::shownValue(QStringLiteral("lblAPBatch"), this);
    FormKit::setMinimumChars(m_lblAPBatch, 14);
    m_lblpayor = FormFields::shownValue(QStringLiteral("lblpayor"), this);
    FormKit::setMinimumChars(m_lblpayor, 40);
    m_lblComment = FormFields::shownValue(QStringLiteral("lblComment"), this);
    FormKit::setMinimumChars(m_lblComment, 50);
    m_eqeComment = FormFields::textBox(QStringLiteral("eqeComment"), CommentSize, this, 50);

    auto right = [](const QString &title, int width) {
        grid::Column c = grid::Column::fixed(title, width);
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return c;
    };
    // The grid for viewing, with fixed columns throughout. It is filled from m_view.lines, while
    // m_flgDocs2 below is filled from the working copy in m_arrInvoices.
    m_flgDocs = new FlexGrid(QStringLiteral("flgDocs"), this);
    m_flgDocs->setColumns({grid::Column::fixed(QStringLiteral("Document Number"), 1800),
                           grid::Column::fixed(QStringLiteral("Type"), 1700), grid::Column::fixed(QStringLiteral("Document Date"), 1300),
                           right(QStringLiteral("Applied Amount"), 1500)});
    m_flgDocs2 = new FlexGrid(QStringLiteral("flgDocs2"), this);
    {
        // Of the six columns this is the one that takes typing; the others show values that
        // refreshRow writes from the allocation.
        grid::Column applied = grid::Column::text(QStringLiteral("Applied Amount"), 1500, 0, EditBox::EditType::Amount);
        applied.decimals = 2;
        applied.alignment = Qt::AlignRight | Qt::AlignVCenter;
        m_flgDocs2->setColumns({grid::Column::fixed(QStringLiteral("Document Number"), 1800),
                                grid::Column::fixed(QStringLiteral("Type"), 1200),
                                grid::Column::fixed(QStringLiteral("Document Date"), 1300),
                                right(QStringLiteral("Original Amount"), 1400), applied,
                                right(QStringLiteral("Outstanding Amount"), 1600)});
    }
    // Both grids occupy the same place in the layout. This one stays hidden until a payment is
    // edited, when qvbEdit_Click swaps the two.
    m_flgDocs2->hide();

    m_qvbEdit = new CommandButton(QStringLiteral("qvbEdit"), QStringLiteral("&Edit"), this);
    m_qvbDelete = new CommandButton(QStringLiteral("qvbDelete"), QStringLiteral("&Delete"), this);
    m_qvbDelete->installEventFilter(this);
    m_qvbPrint = new CommandButton(QStringLiteral("qvbPrint"), QStringLiteral("Pr&int"), this);
    m_qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("C&lose"), this);
    LeaveCheck::markWayOut(m_qvbClose);

    QFormLayout *form = FormKit::newForm();
    // The index in m_lbDoc matches the number in the object name. Captions 1 to 3 are placeholders
    // that showDocument replaces with the wording of the loaded document.
    m_lbDoc[1] = FormKit::addRow(*form, QStringLiteral("Payment Number"), m_lblPayNum, QStringLiteral("lbDoc1"));
    // A label and its entry fields share one row, so hiding one and showing the other swaps them
    // in place.
    m_lbDoc[2] = FormKit::addRow(*form, QStringLiteral("Payment Date"), {m_lblPayDate, m_eqePayDate, m_qvbPayDate},
                                 QStringLiteral("lbDoc2"));
    m_lbDoc[3] = FormKit::addRow(*form, QStringLiteral("Payment Type"), {m_lblPayType, m_cboType}, QStringLiteral("lbDoc3"));
    m_lbDoc[4] = FormKit::addRow(*form, QStringLiteral("Amount"), {m_lblAmount, m_eqeAmount, m_lblUnapplied, m_lblUnDist},
                                 QStringLiteral("lbDoc4"));
    m_lbDoc[5] = FormKit::addRow(*form, QStringLiteral("Accounting Batch"), m_lblAPBatch, QStringLiteral("lbDoc5"));
    m_lbDoc[6] = FormKit::addRow(*form, QStringLiteral("Payor"), m_lblpayor, QStringLiteral("lbDoc6"));
    QFormLayout *side = FormKit::newForm();
    m_lbDoc[8] = FormKit::addRow(*side, QStringLiteral("Printed"), m_chkPrinted, QStringLiteral("lbDoc8"));

    auto *top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addLayout(side);

    m_lbDoc[7] = new QLabel(QStringLiteral("Comment / Description"), this);
    m_lbDoc[7]->setObjectName(QStringLiteral("lbDoc7"));
    m_lbDoc[0] = new QLabel(QStringLiteral("Applied to"), this);
    m_lbDoc[0]->setObjectName(QStringLiteral("lbDoc0"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lvwTenant);
    layout->addLayout(top);
    layout->addWidget(m_lbDoc[7]);
    layout->addWidget(m_lblComment);
    layout->addWidget(m_eqeComment);
    layout->addWidget(m_lbDoc[0]);
    layout->addWidget(m_flgDocs, 1);
    layout->addWidget(m_flgDocs2, 1);
    layout->addLayout(FormKit::buttonRow({m_qvbEdit, m_qvbDelete, m_qvbPrint, m_qvbClose}, FormKit::Align::Left));

    // One chain serves both modes, because Qt passes over hidden or disabled widgets when Tab is
    // pressed. The loop links each widget to the one before it and so starts at 1.
    QWidget *order[] = {m_eqePayDate, m_qvbPayDate, m_cboType, m_eqeAmount, m_eqeComment, m_flgDocs2,
                        m_qvbEdit, m_qvbDelete, m_qvbPrint, m_qvbClose};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // textEdited fires for typing but not for setText. Dates written by the code, such as one
    // picked in the calendar, therefore do not mark the box as edited.
    connect(m_eqePayDate, &QLineEdit::textEdited, this, [this] { m_blnFieldEdited = true; });
    LeaveCheck::installEntry(m_eqePayDate, [this] { return eqePayDate_Leave(); });
    // textChanged, unlike textEdited, also fires for setText, so eqeAmount_Change runs again when
    // it corrects the text itself.
    connect(m_eqeAmount, &QLineEdit::textChanged, this, [this] { eqeAmount_Change(); });
    m_eqeAmount->installEventFilter(this);
    // A refusal as the box is left is the one box: the Update that click started shows no other.
    LeaveCheck::install(m_eqeAmount, [this] {
        if (!eqeAmount_Leave())
            LeaveCheck::refuse(m_eqeAmount);
    });
    // An Update takes the amount still being typed; the payment's re-division is its own step.
    LeaveCheck::setEntryChecks(this, [this](QWidget *field) { return field != m_eqeAmount || !m_editing || amountTaken().has_value(); });
    m_eqePayDate->installEventFilter(this);
    connect(m_flgDocs2, &FlexGrid::cellCommitted, this, [this](int row, int column, const QString &text) {
        if (column == ColApplied)
            flgDocs2_Commit(row, text);
    });
    connect(m_qvbPayDate, &QPushButton::clicked, this, [this] { qvbPayDate_Click(); });
    connect(m_eqePayDate, &EditBox::calendarRequested, this, [this] { qvbPayDate_Click(); });
    connect(m_mvwPayment, &QCalendarWidget::clicked, this, [this](const QDate &date) { mvwPayment_DateClick(date); });
    connect(m_qvbEdit, &QPushButton::clicked, this, [this] { qvbEdit_Click(); });
    connect(m_qvbDelete, &QPushButton::clicked, this, [this] { qvbDelete_Click(); });
    connect(m_qvbPrint, &QPushButton::clicked, this, [this] { qvbPrint_Click(); });
    connect(m_qvbClose, &QPushButton::clicked, this, [this] { FormKit::closeWindow(*this); });
    FormKit::closeOnEscape(*this);
}

void frmDocument::Form_Load()
{
    // The entry type follows the company's date format, the same format shownDate uses, so a shown
    // date can be put into the box as it stands.
    const EditBox::EditType dates = EditBox::dateType(companyDateFormat());
    m_eqePayDate->setEditType(dates);
    // The screen opens viewing: the header values in place of their entry fields.
    endEdit();
    // These labels have no entry field in their place, so endEdit leaves them alone and they are
    // shown once here.
    for (QLabel *shown : {m_lblPayNum, m_lblAPBatch, m_lblpayor})
        shown->show();
    showDocument();
    m_qvbClose->setFocus();
}

bool frmDocument::takePreset(const Preset &preset)
{
    // The question comes before anything is changed: a refusal leaves m_preset, the entry fields
    // and the working copy as they were.
    if (m_editing) {
        const Dialogs::Answer answer = Dialogs::message(
            QStringLiteral("The changes to the document shown have not been saved.") + CrLf
                + QStringLiteral("Do you want to drop them and show the other document?"),
            Dialogs::Buttons::YesNo, Dialogs::Icon::Question, windowTitle(), 2, this);
        if (answer != Dialogs::Answer::Yes)
            return false;
    }
    m_preset = preset;
    endEdit();
    showDocument();
    m_qvbClose->setFocus();
    return true;
}

// Reads the document of the preset and fills the screen.
void frmDocument::showDocument()
{
    // The keys are taken from the preset on each call, so a call after an update or a held
    // deletion reads the same document again.
    const DocumentKeys keys{m_preset.paymentId, m_preset.prepaymentId, m_preset.rentId, m_preset.chargeId,
                            m_preset.creditNoteId};
    QString failLocation;
    bool loaded = true;
    if (g_cnnDatabase)
        loaded = loadDocument(*g_cnnDatabase, keys, &m_view, &failLocation);
    else
        m_view = DocumentView();
    // Edits go to this copy while m_view.invoices keeps the allocations as read. Loading again
    // drops whatever was typed into the grid.
    m_arrInvoices = m_view.invoices;

    setWindowTitle(documentCaption(m_view.kind));
    m_lbDoc[1]->setText(m_view.numberCaption);
    m_lbDoc[2]->setText(m_view.dateCaption);
    m_lbDoc[3]->setText(m_view.typeCaption);
    m_lblPayNum->setText(m_view.number);
    m_lblPayDate->setText(shownDate(m_view.date));
    m_lblPayType->setText(m_view.type);
    // The amount is optional: a missing one shows as blank, which keeps it apart from an amount of
    // zero.
    m_lblAmount->setText(m_view.amount ? m_view.amount->toCurrencyString() : QString());
    m_lblAPBatch->setText(m_view.batch);
    m_lblpayor->setText(m_view.payor);
    m_lblComment->setText(m_view.comment);
    m_chkPrinted->setChecked(m_view.printed);

    m_lvwTenant->clear();
    for (const QStringList &line : m_view.tenantLines)
        m_lvwTenant->addTopLevelItem(new QTreeWidgetItem(line));

    m_flgDocs->setRows(m_view.lines.size());
    {
        FlexGrid::FillGuard guard(*m_flgDocs);
        for (int r = 0; r < m_view.lines.size(); ++r) {
            const AppliedLine &line = m_view.lines[r];
            m_flgDocs->setCellText(r, 0, line.number);
            m_flgDocs->setCellText(r, 1, line.type);
            m_flgDocs->setCellText(r, 2, shownDate(line.date));
            m_flgDocs->setCellText(r, 3, line.amount.toCurrencyString());
        }
    }
    Fill_InvoiceGrid();

    // Rents, charges and credit notes show no "Applied to" list. The empty kind counts with the
    // payments, so a screen without a document still shows the grid.
    const bool withList = m_view.kind == DocumentKind::Payment || m_view.kind == DocumentKind::Prepayment
        || m_view.kind == DocumentKind::None;
    m_lbDoc[0]->setVisible(withList);
    m_flgDocs->setVisible(withList);
    const bool typed = m_view.kind != DocumentKind::CreditNote;
    m_lbDoc[3]->setVisible(typed);
    m_lblPayType->setVisible(typed);
    showCommands();
    // Reported last, when the screen already shows what m_view holds. loaded can be false only
    // after loadDocument ran, so the connection is known to be set here.
    if (!loaded)
        ErrorADO(*g_cnnDatabase, failLocation);
}

// Also undoes what qvbEdit_Click did to the buttons: Edit and Print are enabled again and "Update"
// turns back into "Delete". Which of them show depends on the loaded document, so m_view must be
// filled first.
void frmDocument::showCommands()
{
    const DocumentCommands commands = documentCommands(m_view);
    m_qvbEdit->setVisible(commands.edit);
    m_qvbEdit->setEnabled(true);
    m_qvbDelete->setText(QStringLiteral("&Delete"));
    m_qvbDelete->setVisible(commands.remove);
    m_qvbPrint->setVisible(commands.print);
    m_qvbPrint->setEnabled(true);
}

// Back to viewing: the entry fields give way to the fields they came from.
void frmDocument::endEdit()
{
    m_editing = false;
    m_flgDocs2->clearCurrentCell();
    for (QWidget *w : std::initializer_list<QWidget *>{m_eqePayDate, m_qvbPayDate, m_cboType, m_eqeAmount, m_eqeComment,
                                                        m_lblUnapplied, m_lblUnDist, m_flgDocs2})
        w->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{m_lblPayDate, m_lblAmount, m_lblComment})
        w->show();
    // The type label cannot simply be shown with the others above, because a credit note has no
    // type.
    m_lblPayType->setVisible(m_view.kind != DocumentKind::CreditNote);
    m_flgDocs->setEnabled(true);
    m_mvwPayment->hide();
}

void frmDocument::Fill_InvoiceGrid()
{
    // While this is set, flgDocs2_Commit returns at once, so cell texts written here are not taken
    // for amounts the user typed.
    m_blnFilling = true;
    m_flgDocs2->setRows(m_arrInvoices.size());
    for (int r = 0; r < m_arrInvoices.size(); ++r)
        refreshRow(r);
    m_blnFilling = false;
}

// Writes the whole row from the allocation, so that the outstanding amount follows the applied one
// and a typed text gives way to the stored value.
void frmDocument::refreshRow(int row)
{
    const InvoiceAllocation &entry = m_arrInvoices.at(row);
    FlexGrid::FillGuard guard(*m_flgDocs2);
    m_flgDocs2->setCellText(row, 0, entry.documentNumber);
    m_flgDocs2->setCellText(row, 1, entry.typeText());
    m_flgDocs2->setCellText(row, 2, shownDate(entry.dueDate));
    m_flgDocs2->setCellText(row, 3, decimals(entry.amount));
    m_flgDocs2->setCellText(row, ColApplied, decimals(entry.applied));
    m_flgDocs2->setCellText(row, 5, decimals(owedAfter(entry)));
}

void frmDocument::qvbEdit_Click()
{
    // found is false after a deletion, so a screen emptied by emptyScreen cannot enter editing
    // even though its kind is still set.
    if (m_view.kind == DocumentKind::None || !m_view.found)
        return;
    // Set before the amount box is filled, because eqeAmount_Change returns at once outside
    // editing and the unapplied amount would not be worked out.
    m_editing = true;
    m_qvbEdit->setEnabled(false);
    m_lblPayDate->hide();
    m_lblAmount->hide();
    m_lblComment->hide();
    m_eqePayDate->setText(m_lblPayDate->text());
    // The date an update saves if the box is left untouched. It comes from the document rather
    // than from the shown text; eqePayDate_Leave and mvwPayment_DateClick replace it once a new
    // date is accepted.
    m_editDate = m_view.date;
    m_blnFieldEdited = false;
    m_eqeComment->setText(m_lblComment->text());
    m_eqePayDate->show();
    m_qvbPayDate->show();
    m_eqeComment->show();
    m_eqeAmount->show();
    if (m_view.kind != DocumentKind::CreditNote) {
        loadTypes();
        // The entry whose text is the type shown, or else the document's own type (the list
        // may show names); none when neither is listed.
        int index = m_cboType->findText(m_lblPayType->text().trimmed(), Qt::MatchExactly);
        // A type of 0 stands for none and is not looked up. If no entry matches, the index stays
        // -1 and Update_Document asks for a type before it saves.
        if (index < 0 && m_view.typeId != 0)
            index = m_cboType->findData(m_view.typeId);
        m_cboType->setCurrentIndex(index);
        m_lblPayType->hide();
        m_cboType->show();
    }
    // Only a payment can be divided anew among its documents; the other kinds keep the rest of the
    // screen as it was.
    if (m_view.kind == DocumentKind::Payment) {
        m_lblUnapplied->show();
        m_lblUnDist->show();
        m_flgDocs->hide();
        m_flgDocs->setEnabled(false);
        m_flgDocs2->show();
    }
    m_eqeAmount->setText(Remove_DollarSign(m_lblAmount->text()));
    // Called directly because setText emits nothing when the text stays the same. If the box still
    // holds 500.00 from an earlier edit and the amount is 500.00 again, the unapplied amount would
    // otherwise not be refreshed.
    eqeAmount_Change();
    // The same button serves both purposes; qvbDelete_Click tells them apart by m_editing. It is
    // shown explicitly since the document may not have offered Delete.
    m_qvbDelete->setText(QStringLiteral("Up&date"));
    m_qvbDelete->show();
    m_qvbPrint->setEnabled(false);
    m_qvbClose->setFocus();
}

void frmDocument::loadTypes()
{
    if (!g_cnnDatabase)
        return;
    const qint32 kind = m_view.kind == DocumentKind::Charge ? ChargeTypeKind : PaymentTypeKind;
    Load_Options(*m_cboType, *g_cnnDatabase, kind, true, false, companyDefault("G_Option"));
}

void frmDocument::eqeAmount_Change()
{
    if (!m_editing)
        return;
    // A text that amountBoxText alters is written back, which enters this handler again through
    // textChanged. The inner call does the recomputing, so the outer one returns. This relies on
    // amountBoxText leaving its own result unchanged.
    const QString kept = amountBoxText(m_eqeAmount->text());
    if (kept != m_eqeAmount->text()) {
        m_eqeAmount->setText(kept);
        return;
    }
    Check_Reallocation(false);
}

bool frmDocument::eqeAmount_Leave()
{
    // Outside editing the box is hidden and its content is not checked, so leaving is allowed.
    if (!m_editing)
        return true;
    if (!amountTaken())
        return false;
    // Rearmed before the check so that each leave can warn afresh. A cell committed in the grid
    // runs the same check without rearming.
    m_warning.rearm();
    Check_Reallocation(true);
    return true;
}

// An amount typed is one, and a rent, charge or credit note is never left at 0.00 or less.
std::optional<Currency> frmDocument::amountTaken()
{
    const auto amount = AmountEntry::read(m_eqeAmount);
    if (!amount)
        return std::nullopt;
    // An empty refusal means the amount is acceptable for this kind of document. Otherwise the
    // focus returns to the box with its text selected, so that typing replaces it.
    if (const QString refusal = detailsAmountRefusal(m_view.kind, *amount); !refusal.isEmpty()) {
        message(AmountEntry::NotAboveZeroTitle, refusal, Dialogs::Icon::Exclamation);
        m_eqeAmount->setFocus();
        m_eqeAmount->selectAll();
        return std::nullopt;
    }
    return amount;
}

// The money of the payment not applied to a document; a text that is no amount (a lone
// minus sign while typing) keeps the last one.
void frmDocument::Check_Reallocation(bool warn)
{
    // Other kinds have no money to divide, so m_unapplied and its label are left untouched for
    // them.
    if (m_view.kind != DocumentKind::Payment)
        return;
    const auto amount = Remove_Commas(m_eqeAmount->text());
    // Worked out from the typed amount and all allocations each time rather than adjusted step by
    // step, so it cannot drift after several edits.
    if (amount)
        m_unapplied = unappliedOf(m_view, *amount, m_arrInvoices);
    m_lblUnDist->setText(decimals(m_unapplied));
    // The order of the two conditions counts: with warn false, m_warning is not consulted, so a
    // key press neither opens a box nor uses up the warning.
    if (warn && m_warning.check(m_unapplied))
        message(RemoveFundsTitle, removeFundsText(), Dialogs::Icon::Critical);
}

void frmDocument::flgDocs2_Commit(int row, const QString &text)
{
    if (m_blnFilling || row < 0 || row >= m_arrInvoices.size())
        return;
    // A reference into the working copy. QVector shares its data until one side is changed, and
    // this access detaches it, so m_view.invoices keeps the values as read.
    InvoiceAllocation &entry = m_arrInvoices[row];
    const auto typed = Remove_Commas(text);
    // A text that is no amount is reported as invalid without reaching reallocate, which is given
    // the entry and the money still unapplied.
    const Reallocation result = typed ? reallocate(entry, m_unapplied, *typed) : Reallocation::Invalid;
    if (result != Reallocation::Accepted)
        message(result == Reallocation::Invalid ? QStringLiteral("Invalid Input") : InvalidAppliedTitle,
                reallocationText(entry.documentNumber, result), Dialogs::Icon::Exclamation);
    // Done for refused entries as well: the cell then shows the applied amount held in the
    // allocation instead of the text just typed.
    refreshRow(row);
    m_flgDocs2->markRowSaved(row);
    Check_Reallocation(true);
}

bool frmDocument::eqePayDate_Leave()
{
    // A date that was not typed has already been accepted, so it is not read back from its text.
    if (!m_blnFieldEdited)
        return true;
    const QDate date = m_eqePayDate->date();
    if (!date.isValid()) {
        message(QStringLiteral("Invalid Date"), invalidDateText(), Dialogs::Icon::Exclamation);
        m_eqePayDate->setFocus();
        m_eqePayDate->selectAll();
        return false;
    }
    // Cleared once the date is accepted, so leaving the box again does not repeat the check. The
    // setText below does not set it again, as it emits no textEdited.
    m_blnFieldEdited = false;
    m_editDate = date;
    m_eqePayDate->setText(shownDate(date));
    return true;
}

void frmDocument::qvbPayDate_Click()
{
    openCalendar(m_mvwPayment, m_eqePayDate, m_eqePayDate->date());
}

void frmDocument::mvwPayment_DateClick(const QDate &date)
{
    m_eqePayDate->setText(shownDate(date));
    m_editDate = date;
    // A picked date is valid by itself. Clearing the mark also drops an unfinished date typed
    // before, which would otherwise still be checked when the box is left.
    m_blnFieldEdited = false;
    m_mvwPayment->hide();
    m_eqePayDate->setFocus();
}

void frmDocument::qvbDelete_Click()
{
    if (m_editing) {
        Update_Document();
        return;
    }
    // A payment can be deleted here only if its applyDocument flag is set, a prepayment without
    // that condition. The remaining kinds end here without a question.
    const bool payment = m_view.kind == DocumentKind::Payment && m_view.applyDocument;
    if (!payment && m_view.kind != DocumentKind::Prepayment)
        return;
    const QString word = payment ? QStringLiteral("Payment") : QStringLiteral("Prepayment");
    const Dialogs::Answer answer =
        Dialogs::message(QStringLiteral("Are you sure that you want to delete") + CrLf + QStringLiteral("the selected ") + word
                             + QStringLiteral(" record?"),
                         Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation, QStringLiteral("Confirm Delete"), 2, this);
    if (answer != Dialogs::Answer::Yes)
        return;
    const Deletion deletion = Delete_Document(payment);
    if (!deletion) {
        // A document the accounting company holds stays, marked with the batch the box names,
        // which the screen then shows.
        message(DeleteAbortedTitle, deletion.held.isEmpty() ? deleteAbortedText(Program_Title(), payment) : deletion.held,
                Dialogs::Icon::Exclamation);
        // Read again because the batch mark was set during the attempt and m_view still holds the
        // document as it was before.
        if (!deletion.held.isEmpty())
            showDocument();
        return;
    }
    emptyScreen();
    message(word + QStringLiteral(" Deleted"), QStringLiteral("The ") + word.toLower() + QStringLiteral(" has been deleted."),
            Dialogs::Icon::Information);
}

// By the shown document's ID; a database failure has its own box before the refusal's.
Deletion frmDocument::Delete_Document(bool payment)
{
    if (!g_cnnDatabase)
        return {};
    const QString screen = QStringLiteral("frmDocument");
    const DocumentLedger ledger = documentLedger(g_objSession.get(), g_strLogin);
    return payment ? deletePayment(*g_cnnDatabase, ledger, m_view.tenantId, m_view.id, screen)
                   : deletePrepayment(*g_cnnDatabase, ledger, m_view.tenantId, m_view.id, screen);
}

// After a deletion only Close is left; the tenancy, the printed box and the caption stay.
void frmDocument::emptyScreen()
{
    m_flgDocs->setRows(0);
    for (QLabel *l : {m_lblPayNum, m_lblPayDate, m_lblPayType, m_lblAmount, m_lblAPBatch, m_lblpayor, m_lblComment})
        l->clear();
    m_qvbEdit->hide();
    m_qvbDelete->hide();
    m_qvbPrint->hide();
    // Makes qvbEdit_Click and qvbPrint_Click return at once, also when they are called directly
    // and not through their hidden buttons.
    m_view.found = false;
    m_arrInvoices.clear();
}

bool frmDocument::Update_Document()
{
    // Lets the field still being typed in be checked first. A date typed but not yet left would
    // otherwise be missing from m_editDate, which is read further down.
    if (!LeaveCheck::takeEntry(this))
        return false;
    if (m_view.kind == DocumentKind::Payment) {
        m_flgDocs2->clearCurrentCell();
        // The amount as typed counts, also when its box was not left.
        m_warning.rearm();
        Check_Reallocation(true);
        // No message of its own is needed, since the check just above has the over-allocation
        // warning. Together with the next test, only a fully divided payment goes on: at -25.00
        // the update stops here, at 25.00 it stops below as unused money, and at 0.00 it
        // continues.
        if (m_unapplied.isNegative())
            return false;
        const QString shown = m_lblUnDist->text().trimmed();
        const auto unapplied = Remove_Commas(shown);
        // Tests the amount as shown, with two decimals, so a remainder that reads 0.00 counts as
        // none. Text that cannot be read as an amount stops the update too.
        if (!shown.isEmpty() && (!unapplied || !unapplied->isZero())) {
            message(UnusedUnappliedTitle, unusedUnappliedText(), Dialogs::Icon::Exclamation);
            return false;
        }
    }
    DocumentChange change;
    change.date = m_editDate;
    // m_editDate is also invalid when the document was loaded without a date and none has been
    // entered since.
    if (!change.date.isValid()) {
        message(QStringLiteral("Invalid Date"), invalidDateText(), Dialogs::Icon::Exclamation);
        m_eqePayDate->setFocus();
        return false;
    }
    const auto amount = amountTaken();
    if (!amount)
        return false;
    // Applies to every kind, including those for which detailsAmountRefusal raised no objection:
    // -1.00 is turned down here, while 0.00 passes.
    if (amount->isNegative()) {
        AmountEntry::showInvalid(this, AmountEntry::fieldName(m_eqeAmount));
        m_eqeAmount->setFocus();
        return false;
    }
    change.amount = *amount;
    if (m_view.kind != DocumentKind::CreditNote) {
        // No selection and an entry without a numeric value both end as 0, since toInt gives 0
        // when it cannot convert. Both are then refused as a missing type.
        change.typeId = m_cboType->currentIndex() < 0 ? 0 : m_cboType->currentData().toInt();
        if (change.typeId == 0) {
            message(RequiredTitle, typeRequiredText(m_view.kind), Dialogs::Icon::Exclamation);
            m_cboType->setFocus();
            return false;
        }
    }
    change.comment = m_eqeComment->text().trimmed();
    if (!g_cnnDatabase)
        return false;
    QString held;
    QString failLocation;
    QString refused;
    Currency applied;
    const UnexportedChange changed = changeDocument(*g_cnnDatabase, documentLedger(g_objSession.get(), g_strLogin), m_view,
                                                    change, m_arrInvoices, g_strLogin, held, &failLocation, &refused,
                                                    &applied);
    // A non-empty refused text separates a refusal by the document's own state from a database
    // failure. For a rent or charge the amount is at fault and its box gets the focus; the other
    // kinds get the message alone. Editing goes on in each case.
    if (changed == UnexportedChange::WriteFailed) {
        if (!refused.isEmpty() && (m_view.kind == DocumentKind::Rent || m_view.kind == DocumentKind::Charge)) {
            message(AmountBelowAppliedTitle, amountBelowAppliedText(m_view.kind, refused, applied), Dialogs::Icon::Exclamation);
            m_eqeAmount->setFocus();
        } else if (!refused.isEmpty())
            message(DocumentSpentTitle, documentSpentText(refused), Dialogs::Icon::Exclamation);
        else
            ErrorADO(*g_cnnDatabase, failLocation);
        return false;
    }
    // Not written: what was typed stays on the screen.
    if (!changeWritten(changed, held, *g_cnnDatabase, QStringLiteral("frmDocument.Update_Document")))
        return false;
    // Editing ends only after the write has succeeded; each return above leaves the entry fields
    // and the working copy in place for another try.
    endEdit();
    showDocument();
    // Delete is not offered again until the screen is opened anew.
    m_qvbDelete->hide();
    m_qvbClose->setFocus();
    return true;
}

void frmDocument::qvbPrint_Click()
{
    if (m_view.kind != DocumentKind::Payment || !m_view.found || !g_cnnDatabase)
        return;
    // Lasts until the function returns, so it covers the report as well as the marking that
    // follows.
    WaitCursor wait;
    int type = eRptPaymentReceipt;
    reportLibrary().Print_Receipt(g_objSession.get(), g_cnnDatabase.get(), m_view.id, type, g_lngUserID);
    // A payment already ticked as printed is not marked a second time. For the others the box and
    // the opener's row change only when Check_Printed reports success.
    if (!m_chkPrinted->isChecked() && Check_Printed(*g_cnnDatabase, m_view.id, QStringLiteral("Payments"))) {
        m_chkPrinted->setChecked(true);
        markOpenerPrinted();
    }
}

// The tenant screen and the transaction lists mark the row of this payment printed.
void frmDocument::markOpenerPrinted()
{
    // opener is a QPointer and turns null when its object is destroyed, so a list closed in the
    // meantime is simply skipped.
    if (!m_preset.opener || (m_preset.callerCode != CallerTenant && m_preset.callerCode != CallerTransactions))
        return;
    QObject *opener = m_preset.opener.data();
    // Asks Qt's meta-object first, so an opener without this method is passed over quietly. The
    // text must match the normalized signature, and the method has to be invokable or a slot to be
    // found.
    if (opener->metaObject()->indexOfMethod("markPaymentPrinted(qint32)") < 0)
        return;
    QMetaObject::invokeMethod(opener, "markPaymentPrinted", Q_ARG(qint32, m_view.id));
}

void frmDocument::closeEvent(QCloseEvent *event)
{
    if (m_preset.callerCode == CallerTenant && m_preset.opener)
        m_preset.opener->setProperty("m_enmFromForm", RefreshDocumentClosed);
    // Opened from a list or the export, an update or deletion here still changes what an open
    // Tenant screen shows.
    tellTenantScreen(m_preset.opener, RefreshDocumentClosed);
    m_mvwPayment->hide();
    event->accept();
}

bool frmDocument::eventFilter(QObject *watched, QEvent *event)
{
    // Tab and Shift+Tab on Delete/Update go to Close.
    if (watched == m_qvbDelete && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(event)->key();
        if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
            // Returning true consumes the key, so Qt does not also move the focus along the tab
            // order, where Print comes next.
            m_qvbClose->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    // Entering the amount or date box gives up the current cell of the re-division grid. The event
    // itself is passed on, so the box takes the focus as usual.
    if ((watched == m_eqeAmount || watched == m_eqePayDate) && event->type() == QEvent::FocusIn)
        m_flgDocs2->clearCurrentCell();
    return QWidget::eventFilter(watched, event);
}

void frmDocument::message(const QString &title, const QString &text, Dialogs::Icon icon)
{
    Dialogs::message(text, Dialogs::Buttons::Ok, icon, title, 1, this);
}

frmDocument *showDocumentDetails(const frmDocument::Preset &preset)
{
    return showOneScreen<frmDocument>(preset, FormKit::ChildSize::Growing);
}

frmDocument *showDocumentDetails(DocumentKind kind, qint32 id, int callerCode, QObject *opener)
{
    // All keys start at 0 and only the one for the given kind is set, so the document is
    // unambiguous. With the kind None they all stay 0.
    frmDocument::Preset preset;
    preset.callerCode = callerCode;
    preset.opener = opener;
    switch (kind) {
    case DocumentKind::Payment: preset.paymentId = id; break;
    case DocumentKind::Prepayment: preset.prepaymentId = id; break;
    case DocumentKind::Rent: preset.rentId = id; break;
    case DocumentKind::Charge: preset.chargeId = id; break;
    case DocumentKind::CreditNote: preset.creditNoteId = id; break;
    case DocumentKind::None: break;
    }
    return showDocumentDetails(preset);
}

}
