/*
 * Runs one entry window for three kinds of document, with m_kind choosing the labels, the boxes
 * and the record in use. Rents are kept in m_rent, while charges and credit notes share m_charge.
 * Typed text reaches these records through the leave checks, which look at m_blnEdited and can
 * refuse an entry; m_blnChanged tells whether there is something to save. m_blnFilling and
 * m_blnLoading keep values set by the code from counting as the user's changes. Switching kind,
 * taking a preset, starting anew and closing go through askToSave() first.
 */
#include "program/documents/frmCharge.h"

#include "common/AmountEntry.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "common/OptionLists.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FormFields.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/WindowKeys.h"
#include "program/documents/DocumentScreens.h"
#include "program/documents/DocumentWriters.h"
#include "program/rules/Numbering.h"
#include "program/rules/RecordLookups.h"
#include "program/rules/modAccpac.h"
#include "program/session/frmMDI.h"
#include "program/session/modGlobal.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

namespace documents {

namespace {

// The plain Date type is only a start: Form_Load() replaces it with the type that matches the
// company's date format.
EditBox *dateBox(const QString &name, QWidget *parent)
{
    EditBox *box = FormFields::dateBox(name, parent);
    box->setEditType(EditBox::EditType::Date);
    return box;
}

}

frmCharge::frmCharge(const Preset &preset, QWidget *parent) : QWidget(parent), m_preset(preset)
{
    // The finder is held as a replaceable function. qvbTent_Click() also accepts an empty one and
    // treats it as nothing chosen.
    findTenant = [] { return findPaymentTenant(false); };
    buildWindow();
    Form_Load();
}

void frmCharge::buildWindow()
{
    setObjectName(QStringLiteral("frmCharge"));
    setWindowTitle(QStringLiteral("Charges"));
    const QStringList captions{QStringLiteral("Charge"), QStringLiteral("Rent"), QStringLiteral("Credit Note")};
    // The loop index is cast to ChargeKind, and m_kind is cast back to find its button. The order
    // of the captions must therefore match the values of that enum, whatever order the buttons
    // have on screen.
    for (int i = 0; i < 3; ++i) {
        m_optCharge[i] = new QRadioButton(captions.at(i), this);
        m_optCharge[i]->setObjectName(QStringLiteral("optCharge%1").arg(i));
        connect(m_optCharge[i], &QRadioButton::clicked, this, [this, i] { optCharge_Click(static_cast<ChargeKind>(i)); });
    }
    m_eqeTenant = new QLineEdit(this);
    m_eqeTenant->setObjectName(QStringLiteral("eqeTenant"));
    m_eqeTenant->setMaxLength(20);
    FormKit::setMinimumChars(m_eqeTenant, 12);
    m_qvbTent = FormFields::smallButton(QStringLiteral("qvbTent"), QStringLiteral("edit-find"), QStringLiteral("Tenant Finder"), this);
    m_lvwTenant = new QListWidget(this);
    m_lvwTenant->setObjectName(QStringLiteral("lvwTenant"));
    m_lvwTenant->setFocusPolicy(Qt::NoFocus);
    FormKit::setMinimumChars(m_lvwTenant, 30);
    FormKit::setHeightInLines(m_lvwTenant, 3);
    m_eqeChDate = dateBox(QStringLiteral("eqeChDate"), this);
    m_qvbChDate = FormFields::smallButton(QStringLiteral("qvbChDate"), QStringLiteral("x-office-calendar"),
                                QStringLiteral("Select Expiration Date"), this);
    m_cboMonth = new QComboBox(this);
    m_cboMonth->setObjectName(QStringLiteral("cboMonth"));
    FormKit::setMinimumChars(m_cboMonth, 12);
    m_eqeDueDate = dateBox(QStringLiteral("eqeDueDate"), this);
    m_qvbDueDate = FormFields::smallButton(QStringLiteral("qvbDueDate"), QStringLiteral("x-office-calendar"),
                                 QStringLiteral("Select Expiration Date"), this);
    m_cboYear = new QComboBox(this);
    m_cboYear->setObjectName(QStringLiteral("cboYear"));
    FormKit::setMinimumChars(m_cboYear, 8);
    m_chkPrinted = new QCheckBox(this);
    m_chkPrinted->setObjectName(QStringLiteral("chkPrinted"));
    // The box shows a state and is not for the user to change. Ignoring the mouse and refusing
    // focus achieves that without the greyed look of a disabled box.
    m_chkPrinted->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_chkPrinted->setFocusPolicy(Qt::NoFocus);
    m_mvwCharge = new QCalendarWidget(this);
    m_mvwCharge->setObjectName(QStringLiteral("mvwCharge"));
    // One popup calendar serves both date boxes. It cannot tell which one opened it, so
    // qvbDate_Click() notes that in m_blnDueDate.
    m_mvwCharge->setWindowFlags(Qt::Popup);
    m_mvwCharge->hide();
    m_eqeAmount = new EditBox(QStringLiteral("eqeAmount"), this);
    m_eqeAmount->setEditType(EditBox::EditType::Amount);
    m_eqeAmount->setDecimals(2);
    m_eqeAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FormKit::setMinimumChars(m_eqeAmount, 12);
    m_lblRent = new QLabel(QStringLiteral("Full month's rent."), this);
    m_lblRent->setObjectName(QStringLiteral("lblRent"));
    FormKit::setMinimumChars(m_lblRent, 26);
    m_cboType = new QComboBox(this);
    m_cboType->setObjectName(QStringLiteral("cboType"));
    FormKit::setMinimumChars(m_cboType, 24);
    m_txtCode = new QLineEdit(this);
    m_txtCode->setObjectName(QStringLiteral("txtCode"));
    m_txtCode->setMaxLength(NumberSize);
    FormKit::setMinimumChars(m_txtCode, 18);
    // Shares a form row with m_txtCode. applyKind() shows this label when numbers are given
    // automatically and the entry box when they are typed, never both.
    m_lblShowCode = new QLabel(this);
    m_lblShowCode->setObjectName(QStringLiteral("lblShowCode"));
    m_lblShowCode->setFrameShape(QFrame::StyledPanel);
    FormKit::setMinimumChars(m_lblShowCode, 18);
    m_txtComment = new QLineEdit(this);
    m_txtComment->setObjectName(QStringLiteral("txtComment"));
    m_txtComment->setMaxLength(CommentSize);
    FormKit::setMinimumChars(m_txtComment, 40);

    QFormLayout *form = FormKit::newForm();
    m_lblCharge[0] = FormKit::addRow(*form, QStringLiteral("Tenant"), {m_eqeTenant, m_qvbTent}, QStringLiteral("lblCharge0"));
    m_lblCharge[1] = FormKit::addRow(*form, QStringLiteral("Charge Date"), {m_eqeChDate, m_qvbChDate, m_cboMonth},
                                     QStringLiteral("lblCharge1"));
    m_lblCharge[2] = FormKit::addRow(*form, QStringLiteral("Due Date"), {m_eqeDueDate, m_qvbDueDate, m_cboYear},
                                     QStringLiteral("lblCharge2"));
    // The label indexes are identities, not positions: applyKind() changes labels by these numbers
    // and Enable_Controls() runs through 1 to 7. Rows may be moved on the form, but the index must
    // stay with its field.
    m_lblCharge[7] = FormKit::addRow(*form, QStringLiteral("Printed"), m_chkPrinted, QStringLiteral("lblCharge7"));
    m_lblCharge[3] = FormKit::addRow(*form, QStringLiteral("Charge Amount"), {m_eqeAmount, m_lblRent},
                                     QStringLiteral("lblCharge3"));
    m_lblCharge[4] = FormKit::addRow(*form, QStringLiteral("Charge Type"), m_cboType, QStringLiteral("lblCharge4"));
    m_lblCharge[5] = FormKit::addRow(*form, QStringLiteral("Charge Number"), {m_txtCode, m_lblShowCode},
                                     QStringLiteral("lblCharge5"));
    m_lblCharge[6] = FormKit::addRow(*form, QStringLiteral("Comment \\ Description"), m_txtComment,
                                     QStringLiteral("lblCharge6"));

    m_qvbNew = new CommandButton(QStringLiteral("qvbNew"), QStringLiteral("&New"), this);
    m_qvbPrint = new CommandButton(QStringLiteral("qvbPrint"), QStringLiteral("Pr&int"), this);
    m_qvbSave = new CommandButton(QStringLiteral("qvbSave"), QStringLiteral("&Save"), this);
    m_qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("C&lose"), this);
    LeaveCheck::markWayOut(m_qvbClose);

    auto *options = FormKit::line({m_optCharge[1], m_optCharge[0], m_optCharge[2]});
    options->addStretch(1);
    auto *middle = new QHBoxLayout;
    middle->addLayout(form, 1);
    middle->addWidget(m_lvwTenant, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(middle);
    layout->addStretch(1);
    layout->addLayout(FormKit::buttonRow({m_qvbNew, m_qvbPrint, m_qvbSave, m_qvbClose}));

    QWidget *order[] = {m_optCharge[1], m_optCharge[0], m_optCharge[2], m_eqeTenant, m_qvbTent, m_eqeChDate, m_qvbChDate,
                        m_cboMonth, m_eqeDueDate, m_qvbDueDate, m_cboYear, m_eqeAmount, m_cboType, m_txtCode,
                        m_txtComment, m_qvbNew, m_qvbPrint, m_qvbSave, m_qvbClose};
    // Tab order is set pairwise, so a new control belongs in the array at the place where the user
    // should reach it. It follows the screen, where Rent comes before Charge.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Typing marks the document changed and arms the box's leave check; entering a box disarms it.
    for (QLineEdit *box : {static_cast<QLineEdit *>(m_eqeTenant), static_cast<QLineEdit *>(m_eqeChDate),
                           static_cast<QLineEdit *>(m_eqeDueDate), static_cast<QLineEdit *>(m_eqeAmount), m_txtCode,
                           m_txtComment}) {
        // textEdited is emitted for typing but not for setText(), so filling a box from code does
        // not set m_blnEdited. Code that changes a value for the user must call changed() itself,
        // as the calendar does.
        connect(box, &QLineEdit::textEdited, this, [this] {
            m_blnEdited = true;
            changed();
        });
        box->installEventFilter(this);
    }
    m_cboMonth->installEventFilter(this);
    m_cboYear->installEventFilter(this);
    // A leave check answers false to refuse the entry and true to accept it. The comment box has
    // nothing to refuse, so its wrapper answers true in all cases.
    LeaveCheck::installEntry(m_eqeTenant, [this] { return eqeTenant_Leave(); });
    WindowKeys::enterMovesOn(m_eqeTenant);
    LeaveCheck::installEntry(m_eqeChDate, [this] { return eqeDate_Leave(false); });
    LeaveCheck::installEntry(m_eqeDueDate, [this] { return eqeDate_Leave(true); });
    LeaveCheck::installEntry(m_eqeAmount, [this] { return eqeAmount_Leave(); });
    LeaveCheck::installEntry(m_txtCode, [this] { return txtCode_Leave(); });
    LeaveCheck::installEntry(m_txtComment, [this] {
        txtComment_Leave();
        return true;
    });

    connect(m_qvbTent, &QPushButton::clicked, this, [this] { qvbTent_Click(); });
    connect(m_qvbChDate, &QPushButton::clicked, this, [this] { qvbDate_Click(false); });
    connect(m_qvbDueDate, &QPushButton::clicked, this, [this] { qvbDate_Click(true); });
    connect(m_eqeChDate, &EditBox::calendarRequested, this, [this] { qvbDate_Click(false); });
    connect(m_eqeDueDate, &EditBox::calendarRequested, this, [this] { qvbDate_Click(true); });
    connect(m_mvwCharge, &QCalendarWidget::clicked, this, [this](const QDate &date) { mvwCharge_DateClick(date); });
    // activated is emitted for a choice by the user only, so selecting an item from code does not
    // run these handlers.
    connect(m_cboType, qOverload<int>(&QComboBox::activated), this, [this] { cboType_Click(); });
    connect(m_cboMonth, qOverload<int>(&QComboBox::activated), this, [this] { cboMonthYear_Click(m_cboMonth); });
    connect(m_cboYear, qOverload<int>(&QComboBox::activated), this, [this] { cboMonthYear_Click(m_cboYear); });
    connect(m_qvbNew, &QPushButton::clicked, this, [this] { qvbNew_Click(); });
    connect(m_qvbPrint, &QPushButton::clicked, this, [this] { qvbPrint_Click(); });
    connect(m_qvbSave, &QPushButton::clicked, this, [this] { qvbSave_Click(); });
    connect(m_qvbClose, &QPushButton::clicked, this, [this] { FormKit::closeWindow(*this); });
    FormKit::closeOnEscape(*this);
}

qint32 frmCharge::chargeDays() const
{
    // With no defaults row loaded the period counts as 0 days, which makes the due date equal to
    // the date it is counted from.
    return g_rsDefaults.isEmpty() ? 0 : g_rsDefaults[QStringLiteral("C_ChargeDays")].toInt();
}

void frmCharge::Form_Load()
{
    // While this is set, applyKind() leaves the focus and the month lists alone, and changed()
    // does nothing. It must be cleared before the user can type.
    m_blnLoading = true;
    // The date boxes read and show dates in the company's date format.
    const EditBox::EditType dates = EditBox::dateType(companyDateFormat());
    m_eqeChDate->setEditType(dates);
    m_eqeDueDate->setEditType(dates);
    m_kind = m_preset.kind;
    m_optCharge[static_cast<int>(m_kind)]->setChecked(true);
    applyKind();
    // applyKind() skips its whole rent branch while loading, so the months are loaded here, ahead
    // of the tenant's rent details.
    if (m_kind == ChargeKind::Rent)
        Load_Months();
    // Both ids are needed to open on a tenancy. With either one at 0 the window waits for a
    // tenant, with the remaining entry boxes disabled.
    if (m_preset.tenantId != 0 && m_preset.unitId != 0) {
        if (m_kind == ChargeKind::Rent)
            Get_RentTenantInfo(m_preset.tenantId, m_preset.unitId, QString());
        else
            Get_TenantInfo(m_preset.tenantId, m_preset.unitId, QString());
    } else {
        Enable_Controls(false);
        m_eqeTenant->setFocus();
    }
    if (m_kind != ChargeKind::Rent) {
        m_charge.chargeDate = QDate::currentDate();
        m_eqeChDate->setText(Display_Date(QVariant(m_charge.chargeDate), companyDateFormat()));
        if (m_kind == ChargeKind::Charge) {
            m_charge.dueDate = m_charge.chargeDate.addDays(chargeDays());
            m_eqeDueDate->setText(Display_Date(QVariant(m_charge.dueDate), companyDateFormat()));
        }
    }
    m_blnLoading = false;
    // Get_TenantInfo() marks the document changed even while loading. Clearing the mark last keeps
    // a window just opened on a preset from asking to save when it is closed.
    m_blnChanged = false;
}

bool frmCharge::askToSave()
{
    // True means the caller may go on: nothing was changed, the user gave up the changes, or the
    // save worked. The mark is not cleared on No, so callers that stay open reset it when they
    // clear or load the form.
    if (!m_blnChanged)
        return true;
    if (Dialogs::message(saveQuestionText(m_kind), Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation,
                         saveQuestionTitle(m_kind), 1, this)
        == Dialogs::Answer::No)
        return true;
    return qvbSave_Click();
}

bool frmCharge::takePreset(const Preset &preset)
{
    if (!askToSave())
        return false;
    // The old preset is replaced only after the question is settled, so a refused or failed save
    // leaves the window on its document.
    m_preset = preset;
    Form_Load();
    return true;
}

void frmCharge::optCharge_Click(ChargeKind kind)
{
    // A click on the kind already shown would otherwise clear the form and lose what was entered.
    if (kind == m_kind && m_optCharge[static_cast<int>(kind)]->isChecked() && !m_blnLoading)
        return;
    if (!askToSave()) {
        // The radio button has already moved when its click arrives. The old one is checked again
        // so that the buttons agree with m_kind, which has not changed.
        m_optCharge[static_cast<int>(m_kind)]->setChecked(true);
        return;
    }
    // m_kind is set before applyKind() because Clear_Form(), the layout and the numbering rule all
    // read it.
    m_kind = kind;
    m_optCharge[static_cast<int>(kind)]->setChecked(true);
    applyKind();
}

void frmCharge::applyKind()
{
    Clear_Form();
    const KindLayout k = kindLayout(m_kind);
    setWindowTitle(k.caption);
    setWindowIcon(m_kind == ChargeKind::Rent ? Icons::themed(QStringLiteral("x-office-calendar"))
                                             : Icons::themed(QStringLiteral("document-new")));
    m_lblCharge[1]->setText(k.dateLabel);
    m_lblCharge[2]->setText(k.dueLabel);
    m_lblCharge[2]->setVisible(k.dueShown);
    m_lblCharge[3]->setText(k.amountLabel);
    m_lblCharge[4]->setText(k.typeLabel);
    m_lblCharge[4]->setVisible(k.typeShown);
    m_lblCharge[5]->setText(k.numberLabel);
    m_cboType->setVisible(k.typeShown);
    m_lblRent->setVisible(k.rentLabel);
    m_lblRent->clear();
    m_eqeChDate->setVisible(k.dateBoxes);
    m_qvbChDate->setVisible(k.dateBoxes);
    m_eqeDueDate->setVisible(k.dueBoxes);
    m_qvbDueDate->setVisible(k.dueBoxes);
    m_cboMonth->setVisible(k.monthLists);
    m_cboYear->setVisible(k.monthLists);
    // The types depend on the kind, so the list is filled on each switch. Filling may leave an
    // item selected; going back to -1 makes the user choose one.
    if (k.optionKind && g_cnnDatabase) {
        m_blnFilling = true;
        Load_Options(*m_cboType, *g_cnnDatabase, k.optionKind, true, false,
                     g_rsDefaults.isEmpty() ? QVariant() : g_rsDefaults[QStringLiteral("G_Option")].value());
        m_cboType->setCurrentIndex(-1);
        m_blnFilling = false;
    }
    const bool automatic = numberAuto();
    m_txtCode->setVisible(!automatic);
    m_lblShowCode->setVisible(automatic);

    const bool preset = m_preset.tenantId != 0;
    // A preset tenant is taken again after a switch of kind, since Clear_Form() has just emptied
    // the tenancy. Without a preset the user starts at the tenant box, except while loading, when
    // Form_Load() sees to the focus.
    if (m_kind != ChargeKind::Rent) {
        if (preset) {
            Get_TenantInfo(m_preset.tenantId, m_preset.unitId, QString());
        } else if (!m_blnLoading) {
            Enable_Controls(false);
            m_eqeTenant->setFocus();
        }
    } else if (!m_blnLoading) {
        if (m_cboMonth->count() == 0)
            Load_Months();
        if (!preset) {
            Enable_Controls(false);
            m_eqeTenant->setFocus();
        } else {
            // Only an empty month selection gets a default, so a month already chosen stays.
            // Months are listed from index 0: a date in March gives index 2. The year is looked up
            // by its text, and one not in the list leaves no year selected.
            if (m_cboMonth->currentIndex() < 0 && m_dteFrom.isValid()) {
                m_blnFilling = true;
                m_cboMonth->setCurrentIndex(m_dteFrom.month() - 1);
                m_cboYear->setCurrentIndex(m_cboYear->findText(QString::number(m_dteFrom.year())));
                m_blnFilling = false;
            }
            Get_RentTenantInfo(m_preset.tenantId, m_preset.unitId, QString());
        }
    }
    // Get_TenantInfo() above may have set the mark, but showing a preset tenant under a new kind
    // is not a change made by the user.
    m_blnChanged = false;
}

bool frmCharge::numberAuto() const
{
    // Rents have no typed number. Without a connection the rule cannot be read, and the answer is
    // automatic as well, which hides the entry box.
    if (m_kind == ChargeKind::Rent || !g_cnnDatabase)
        return true;
    return m_kind == ChargeKind::Charge ? Check_ChargeAutoNumber(*g_cnnDatabase) : Check_CreditAutoNumber(*g_cnnDatabase);
}

void frmCharge::Enable_Controls(bool enabled)
{
    // Starts at 1 because label 0 is the tenant's. The tenant box and its finder are left out of
    // the list below too, as they are the way to enable everything else.
    for (int i = 1; i <= 7; ++i)
        m_lblCharge[i]->setEnabled(enabled);
    for (QWidget *w : {static_cast<QWidget *>(m_eqeChDate), static_cast<QWidget *>(m_eqeDueDate),
                       static_cast<QWidget *>(m_eqeAmount), static_cast<QWidget *>(m_qvbChDate),
                       static_cast<QWidget *>(m_qvbDueDate), static_cast<QWidget *>(m_cboMonth),
                       static_cast<QWidget *>(m_cboYear), static_cast<QWidget *>(m_cboType),
                       static_cast<QWidget *>(m_txtCode), static_cast<QWidget *>(m_txtComment)})
        w->setEnabled(enabled);
}

void frmCharge::Clear_Form()
{
    // The flag makes changed() ignore whatever happens while the boxes are emptied, so that
    // clearing does not itself count as an edit.
    m_blnFilling = true;
    m_eqeTenant->clear();
    m_lvwTenant->clear();
    m_tenancy = TenancyInfo();
    // Only the record of the current kind is reset; the other one keeps its values until its own
    // kind is shown and cleared.
    if (m_kind == ChargeKind::Rent) {
        m_rent = RentRecord();
        m_cboMonth->setCurrentIndex(-1);
        m_cboYear->setCurrentIndex(-1);
        m_lblRent->clear();
    } else {
        m_charge = ChargeRecord();
        m_charge.chargeDate = QDate::currentDate();
        m_eqeChDate->setText(Display_Date(QVariant(m_charge.chargeDate), companyDateFormat()));
        // A charge dated 1 March with 30 charge days is due on 31 March. A credit note has no due
        // period, so both of its dates are the same.
        m_charge.dueDate = m_kind == ChargeKind::Charge ? m_charge.chargeDate.addDays(chargeDays()) : m_charge.chargeDate;
        m_eqeDueDate->setText(Display_Date(QVariant(m_charge.dueDate), companyDateFormat()));
    }
    m_cboType->setCurrentIndex(-1);
    m_eqeAmount->setText(QStringLiteral("0.00"));
    m_chkPrinted->setChecked(false);
    m_txtCode->clear();
    m_lblShowCode->clear();
    m_txtComment->clear();
    m_qvbPrint->setEnabled(false);
    m_qvbSave->setEnabled(false);
    markRequired(m_lblCharge[4], false);
    markRequired(m_lblCharge[5], false);
    m_blnFilling = false;
}

void frmCharge::qvbNew_Click()
{
    if (!askToSave())
        return;
    // Clear_Form() replaces the record, and its id with it, so the next save cannot write over the
    // document that was on screen.
    Clear_Form();
    Enable_Controls(false);
    m_blnChanged = false;
    m_eqeTenant->setFocus();
}

bool frmCharge::qvbSave_Click()
{
    // The entry in hand comes first, because the records and the changed mark depend on it. If it
    // is refused, the save stops before anything is written.
    if (!LeaveCheck::takeEntry(this))
        return false;
    // Nothing to save counts as success. A false answer here would keep the window open for
    // callers such as closeEvent().
    if (!m_blnChanged)
        return true;
    switch (m_kind) {
    case ChargeKind::Rent:
        return Save_Rent();
    case ChargeKind::CreditNote:
        return Save_CreditNote();
    case ChargeKind::Charge:
        break;
    }
    return Save_Charge();
}

void frmCharge::closeEvent(QCloseEvent *event)
{
    // A refused or failed save keeps the window open on its document.
    if (!askToSave()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool frmCharge::eventFilter(QObject *watched, QEvent *event)
{
    // Back from a menu, a box or another window, the entry being typed goes on.
    if (event->type() == QEvent::FocusIn
        && !LeaveCheck::comesBack(qobject_cast<QWidget *>(watched), *static_cast<QFocusEvent *>(event))) {
        // The lists have no typed text, so their index on entry is remembered in place of the
        // edited mark, which belongs to the text boxes.
        if (watched == m_cboMonth || watched == m_cboYear)
            m_intListIndex = static_cast<QComboBox *>(watched)->currentIndex();
        else
            m_blnEdited = false;
        // Queued so that it runs after the current event. A mouse press that brings the focus also
        // places the cursor, which would undo a selection made at once.
        if (watched == m_eqeTenant)
            QMetaObject::invokeMethod(m_eqeTenant, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void frmCharge::changed()
{
    // Checked here once so that handlers can call this freely, even when code rather than the user
    // set the value.
    if (m_blnFilling || m_blnLoading)
        return;
    m_blnChanged = true;
}

void frmCharge::refuse(QLineEdit *box, const QString &title, const QString &text)
{
    Dialogs::message(text, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, title, 1, this);
    // Gaining focus passes through eventFilter(), which clears m_blnEdited. The flag is therefore
    // set after this call, not before it.
    box->setFocus();
    // The refused text stays to be corrected, and is checked again when the box is left.
    m_blnEdited = true;
}

void frmCharge::showNumber(const QString &number)
{
    m_blnFilling = true;
    m_txtCode->setText(number.trimmed());
    // Both widgets get the number, so either can be the visible one. The label has a space in
    // front as a margin: "C100" is shown as " C100".
    m_lblShowCode->setText(QLatin1Char(' ') + number.trimmed());
    m_blnFilling = false;
}

void frmCharge::showTenancy(const TenancyInfo &info)
{
    m_blnFilling = true;
    m_eqeTenant->setText(info.tenantNumber);
    m_blnFilling = false;
    m_lvwTenant->clear();
    m_lvwTenant->addItems(info.lines());
}

// A document saved before stays as it was; what follows is a new one.
void frmCharge::startNewDocument()
{
    // An id of 0 marks a document not saved yet, and takeTenancy() tests for it. Both records lose
    // id and number, while date, amount and comment stay and carry over into the new document.
    m_charge.id = 0;
    m_charge.number.clear();
    m_rent.id = 0;
    m_rent.number.clear();
    m_blnFilling = true;
    m_txtCode->clear();
    m_lblShowCode->clear();
    m_blnFilling = false;
    m_chkPrinted->setChecked(false);
    m_qvbPrint->setEnabled(false);
}

bool frmCharge::takeTenancy(qint32 tenantId, qint32 unitId, const QString &tenantNumber, const QString &location)
{
    // Shared by the kinds: it looks the tenancy up and stores it, but shows nothing in the tenant
    // box. On a false answer the tenancy and the record are as they were, and only a failed read
    // is reported, not a tenancy that was not found.
    if (!g_cnnDatabase)
        return false;
    TenancyInfo info;
    switch (lookupTenancy(*g_cnnDatabase, tenantId, unitId, tenantNumber, &info)) {
    case Lookup::Failed:
        ErrorADO(*g_cnnDatabase, location);
        return false;
    case Lookup::NotFound:
        return false;
    case Lookup::Found:
        break;
    }
    const bool rent = m_kind == ChargeKind::Rent;
    // References to the fields of the record in use let the comparison and the assignment below
    // serve both records without a second branch.
    qint32 &documentTenant = rent ? m_rent.tenantId : m_charge.tenantId;
    qint32 &documentUnit = rent ? m_rent.unitId : m_charge.unitId;
    // Must run before the ids are assigned, as it compares old with new. A saved charge with id 7
    // for tenant 3, unit 5 keeps its id when the same tenancy is chosen again; tenant 4 sets the
    // id to 0, so the saved charge is not moved to another tenant.
    if ((rent ? m_rent.id : m_charge.id) != 0 && (info.tenantId != documentTenant || info.unitId != documentUnit))
        startNewDocument();
    Enable_Controls(true);
    m_tenancy = info;
    documentTenant = info.tenantId;
    documentUnit = info.unitId;
    return true;
}

bool frmCharge::Get_TenantInfo(qint32 tenantId, qint32 unitId, const QString &tenantNumber)
{
    if (!takeTenancy(tenantId, unitId, tenantNumber, QStringLiteral("frmCharge.Get_TenantInfo")))
        return false;
    showTenancy(m_tenancy);
    // Set directly and not through changed(), so it takes effect even while loading. Callers that
    // only show a preset clear it afterwards.
    m_blnChanged = true;
    m_qvbSave->setEnabled(true);
    return true;
}

bool frmCharge::eqeTenant_Leave()
{
    // A box merely passed through is not looked up again, which spares the database and keeps a
    // saved document from being touched.
    if (!m_blnEdited)
        return true;
    m_blnEdited = false;
    const QString number = m_eqeTenant->text().trimmed();
    // An empty number is accepted so that the user can leave the box, but the other entries are
    // disabled until a tenant is given.
    if (number.isEmpty()) {
        m_lvwTenant->clear();
        Enable_Controls(false);
        return true;
    }
    // Without a connection the number cannot be checked and is handled as an invalid one. A valid
    // number lets the focus go on even if reading the tenancy then fails.
    if (g_cnnDatabase && Valid_TenantNumber(*g_cnnDatabase, number)) {
        if (m_kind == ChargeKind::Rent)
            Get_RentTenantInfo(0, 0, number);
        else
            Get_TenantInfo(0, 0, number);
        return true;
    }
    Dialogs::message(invalidTenantText(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, InvalidEntryTitle, 1, this);
    m_lvwTenant->clear();
    Enable_Controls(false);
    m_eqeTenant->clear();
    m_eqeTenant->setFocus();
    // The box is empty again after a refusal. With the flag off, leaving it untouched does not
    // bring the same message a second time.
    m_blnEdited = false;
    return false;
}

void frmCharge::qvbTent_Click()
{
    std::pair<qint32, qint32> chosen;
    {
        // The inner block limits the wait cursor to the finder; it is restored before the tenancy
        // is read and shown.
        WaitCursor wait;
        chosen = findTenant ? findTenant() : std::make_pair(qint32(0), qint32(0));
    }
    // A tenant id of 0 means the finder was left without a choice, and the form stays as it was.
    if (chosen.first > 0) {
        if (m_kind == ChargeKind::Rent) {
            // The rent details need a month, so an empty selection gets the one of m_dteFrom
            // before they are read. A month the user has picked is left alone.
            if (m_cboMonth->currentIndex() < 0 && m_dteFrom.isValid()) {
                m_blnFilling = true;
                m_cboMonth->setCurrentIndex(m_dteFrom.month() - 1);
                m_cboYear->setCurrentIndex(m_cboYear->findText(QString::number(m_dteFrom.year())));
                m_blnFilling = false;
            }
            Get_RentTenantInfo(chosen.first, chosen.second, QString());
        } else {
            Get_TenantInfo(chosen.first, chosen.second, QString());
        }
    }
    activateWindow();
}

void frmCharge::qvbDate_Click(bool dueDate)
{
    // Noted before the calendar opens, because mvwCharge_DateClick() receives only the date.
    m_blnDueDate = dueDate;
    EditBox *box = dueDate ? m_eqeDueDate : m_eqeChDate;
    openCalendar(m_mvwCharge, box, box->date());
}

void frmCharge::mvwCharge_DateClick(const QDate &date)
{
    if (m_blnDueDate) {
        // The record is written here as well as the box, since setText() does not set the edited
        // mark and the leave check would pass the date by.
        m_charge.dueDate = date;
        m_eqeDueDate->setText(Display_Date(QVariant(date), companyDateFormat()));
        m_eqeDueDate->setFocus();
    } else {
        m_charge.chargeDate = date;
        m_eqeChDate->setText(Display_Date(QVariant(date), companyDateFormat()));
        // With 30 charge days and today 10 June, picking 1 June as charge date gives a due date of
        // 10 July, not 1 July. Credit notes keep their due date untouched.
        if (m_kind == ChargeKind::Charge) {
            // A picked charge date starts the due date afresh from today.
            m_charge.dueDate = QDate::currentDate().addDays(chargeDays());
            m_eqeDueDate->setText(Display_Date(QVariant(m_charge.dueDate), companyDateFormat()));
        }
        m_eqeChDate->setFocus();
    }
    changed();
    m_mvwCharge->hide();
}

bool frmCharge::eqeDate_Leave(bool dueDate)
{
    // Rents take their period from the month and year lists, and a due date is checked for charges
    // only, so the other cases pass without a look at the box.
    if (!m_blnEdited || m_kind == ChargeKind::Rent || (dueDate && m_kind != ChargeKind::Charge))
        return true;
    EditBox *box = dueDate ? m_eqeDueDate : m_eqeChDate;
    const QDate date = box->date();
    if (!date.isValid()) {
        refuse(box, QStringLiteral("Invalid Date"), invalidDateText());
        return false;
    }
    // Cleared only once the date is accepted. After a refusal it stays set, so the record keeps
    // its last valid date until the text is corrected.
    m_blnEdited = false;
    (dueDate ? m_charge.dueDate : m_charge.chargeDate) = date;
    return true;
}

bool frmCharge::eqeAmount_Leave()
{
    if (!m_blnEdited)
        return true;
    // Two separate tests: text that is no amount gets the general message, while a readable amount
    // can still be refused by the rule for this kind of document.
    const auto amount = typedAmount(m_eqeAmount->text());
    if (!amount) {
        refuse(m_eqeAmount, QStringLiteral("Invalid Input"), AmountEntry::invalidText(AmountEntry::fieldName(m_eqeAmount)));
        return false;
    }
    if (const QString refusal = amountRefusal(m_kind, *amount); !refusal.isEmpty()) {
        refuse(m_eqeAmount, InvalidAmountTitle, refusal);
        return false;
    }
    // The amount is stored after both tests, so the record never receives a refused one from here.
    m_blnEdited = false;
    (m_kind == ChargeKind::Rent ? m_rent.amount : m_charge.amount) = *amount;
    return true;
}

void frmCharge::cboType_Click()
{
    if (m_blnFilling || m_cboType->currentIndex() < 0)
        return;
    // Each item carries its id as data, so the stored value does not depend on the position or
    // wording of the entry. For a rent the id goes to the payment type, for the others to the
    // charge type.
    const qint32 id = m_cboType->currentData().toInt();
    if (m_kind == ChargeKind::Rent) {
        m_rent.paymentTypeId = id;
    } else {
        m_charge.chargeTypeId = id;
        markRequired(m_lblCharge[4], false);
    }
}

bool frmCharge::txtCode_Leave()
{
    if (!m_blnEdited || m_kind == ChargeKind::Rent || !g_cnnDatabase)
        return true;
    m_blnEdited = false;
    const QString number = m_txtCode->text().trimmed();
    // Charges and credit notes are looked up separately, so a number is compared only within the
    // document's own kind.
    const NumberUse use = m_kind == ChargeKind::Charge ? chargeNumberUse(*g_cnnDatabase, number)
                                                       : creditNumberUse(*g_cnnDatabase, number);
    if (use == NumberUse::Failed) {
        ErrorADO(*g_cnnDatabase, QStringLiteral("frmCharge.txtCode_LostFocus"));
        m_txtCode->setFocus();
        return false;
    }
    // A number in use is removed from the box, unlike a wrong date or amount, which stays there to
    // be corrected.
    if (use == NumberUse::Taken) {
        Dialogs::message(duplicateNumberText(m_kind), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         InvalidEntryTitle, 1, this);
        m_txtCode->clear();
        m_txtCode->setFocus();
        return false;
    }
    // Stored only after the look-up has answered neither Failed nor Taken; the required mark on
    // the label goes with it.
    m_charge.number = number;
    markRequired(m_lblCharge[5], false);
    return true;
}

void frmCharge::txtComment_Leave()
{
    // A comment that was not edited is left as the record has it. An edited one is stored trimmed,
    // so spaces alone become an empty comment.
    if (!m_blnEdited)
        return;
    m_blnEdited = false;
    (m_kind == ChargeKind::Rent ? m_rent.comment : m_charge.comment) = m_txtComment->text().trimmed();
}

frmCharge *Show_ChargeScreen(const frmCharge::Preset &preset)
{
    return showOneScreen<frmCharge>(preset, FormKit::ChildSize::Fixed);
}

}
