// The General page's editing, the page switch and the status list.
#include "program/tenants/frmTenant.h"
#include "platform/ui/LeaveCheck.h"

#include "program/tenants/TenantScreenRules.h"
#include "program/properties/BrowserFrame.h"
#include "program/properties/PropertyRules.h"

#include "common/DateText.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormKit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTreeWidget>

namespace tenants {

// Turns user input on the tenancy form into values in m_Tenant and decides when that input counts
// as a change. Signals wired here go to small handlers, while the typed boxes also pass through
// eventFilter, which calls leaveField when focus moves on. Two flags divide the work:
// m_blnTextChanged says the box being edited still has to be taken in, m_blnChanged says the
// tenancy has something to save. While m_blnLoading is set, markChanged and the status list ignore
// what happens, so code that fills controls sets it first. The widgets must exist before
// connectFields runs, and a second run would connect the handlers twice.
void frmTenant::connectFields()
{
    connect(m_qvbClose, &QPushButton::clicked, this, [this] { FormKit::closeWindow(*this); });
    connect(m_qvbSave, &QPushButton::clicked, this, [this] { qvbSave_Click(); });
    connect(m_qvbSearch, &QPushButton::clicked, this, [this] { qvbSearch_Click(); });
    connect(m_qvbCollapse, &QPushButton::clicked, this, [this] { qvbCollapse_Click(); });
    connect(m_qvbExpand, &QPushButton::clicked, this, [this] { qvbExpand_Click(); });
    connect(m_chkShowPast, &QCheckBox::toggled, this, [this] { Update_TreeDisplay(); });
    connect(m_tvwTenant, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) { fillChildren(node); });
    connect(m_tvwTenant, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) {
        tvwTenant_NodeClick(node);
        if (m_tvwTenant->currentItem() && !m_tvwTenant->currentItem()->text(0).trimmed().isEmpty())
            m_qvbExpand->setEnabled(true);
    });
    // currentIndexChanged also fires when code sets the index, as sstTenant_Click does with -1,
    // hence the loading test.
    connect(m_cboTentReport, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (!m_blnLoading)
            m_qvbPrint->setEnabled(index >= 0);
    });
    // The signal carries just the new page, so m_currentPage keeps the one being left. Going from
    // page 0 to page 4 calls sstTenant_Click(0) with m_currentPage already 4.
    connect(m_sstTenant, &QTabWidget::currentChanged, this, [this](int page) {
        const int previous = m_currentPage;
        m_currentPage = page;
        sstTenant_Click(previous);
    });
    // activated fires for a user's choice and not for setCurrentIndex, so restoreStatusList can
    // put the row back without coming round to this handler.
    connect(m_cboStatus, qOverload<int>(&QComboBox::activated), this, [this](int index) { cboStatus_Click(index); });
    connect(m_qvbTenDate, &QPushButton::clicked, this, [this] { showCalendar(1); });
    connect(m_qvbStatusChange, &QPushButton::clicked, this, [this] { showCalendar(2); });
    connect(m_qvbMoveIn, &QPushButton::clicked, this, [this] { showCalendar(5); });
    connect(m_qvbMoveOut, &QPushButton::clicked, this, [this] { showCalendar(6); });
    connect(m_mvwTent, &QCalendarWidget::clicked, this, [this](const QDate &date) { mvwTent_DateClick(date); });
    // activated adds the Enter key to the mouse click; both take the same path.
    connect(m_mvwTent, &QCalendarWidget::activated, this, [this](const QDate &date) { mvwTent_DateClick(date); });

    // Every edit marks the tenancy changed; boxes whose leaving stores a value remember the edit.
    for (QLineEdit *box : {m_txtLast, m_txtFirst, m_txtMiddle, m_mebPhone[0], m_mebPhone[1], m_mebPhone[2],
                           static_cast<QLineEdit *>(m_eqeTenDate), static_cast<QLineEdit *>(m_eqeStatusChange),
                           static_cast<QLineEdit *>(m_eqeMoveIn), static_cast<QLineEdit *>(m_eqeMoveOut), m_txtEmail,
                           m_txtMODetail, m_txtBBranch, m_txtBAccount, m_txtBOwner}) {
        // textEdited is silent on setText, so filling a box from code sets neither flag.
        connect(box, &QLineEdit::textEdited, this, [this] {
            m_blnTextChanged = true;
            markChanged();
        });
        box->installEventFilter(this);
    }
    // A save takes the entry still being typed; the jump box is no entry of the tenancy.
    LeaveCheck::setEntryChecks(this, [this](QWidget *field) { return field == m_txtJumpTo || leaveField(field); });
    // Unlike textEdited, textChanged also fires when code fills the notes; the loading test in
    // markChanged keeps such a fill from counting as an edit.
    connect(m_txtNotes, &QPlainTextEdit::textChanged, this, [this] { markChanged(); });
    // The row number itself is stored as the reason, so the order of the list's rows is part of
    // the data. The bank list below stores the row's item data instead, which gives 0 for a row
    // without a number.
    connect(m_cboMOReason, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        m_Tenant.MOReason = index;
        markChanged();
    });
    connect(m_cboBank, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        m_Tenant.Bank_ID = m_cboBank->itemData(index).toInt();
        markChanged();
    });

    properties::BrowserFrame frame;
    frame.txtJumpTo = m_txtJumpTo;
    frame.qvbClose = m_qvbClose;
    new properties::JumpToWatcher(frame, *this, [this] { jumpTo(); }, [this] { qvbSearch_Click(); },
                                  [this] { showStatus(texts::jumpToHint()); });
}

void frmTenant::markChanged()
{
    if (m_blnLoading)
        return;
    m_blnChanged = true;
    m_qvbSave->setEnabled(true);
}

// Runs after the tab has changed: previous is the page left, currentIndex() the page now shown.
// Values of the old page are taken over first, then the buttons are set for the new one. Pages
// without a case of their own keep the New button as it was.
void frmTenant::sstTenant_Click(int previous)
{
    if (previous == 0 && m_Tenant.Tenant_ID > 0 && !m_blnLoading) {
        // Leaving General carries the names and the work phone to the record and the heading.
        m_Tenant.LastName = m_txtLast->text().trimmed();
        m_Tenant.FirstName = m_txtFirst->text().trimmed();
        m_Tenant.MiddleName = m_txtMiddle->text().trimmed();
        m_Tenant.EmpPhone = m_mebPhone[2]->text();
        m_lblTenant->setText(headingText());
    }
    // Leaving the Other page commits the open cell of the rent schedule or the payment plan.
    if (previous == 1 && !m_blnLoading) {
        // Closing the editors comes before the loading flag is raised below, because under that
        // flag markChanged returns at once.
        m_flgRent->hideEditors();
        m_flgUnPay->hideEditors();
    }
    // Holds the flag until the method returns, then puts back its earlier value, so a switch made
    // during loading does not end the loading state.
    const QScopedValueRollback<bool> loading(m_blnLoading, true);
    switch (m_sstTenant->currentIndex()) {
    case 0:
        m_cboTentReport->setCurrentIndex(-1);
        break;
    case 1:
        m_qvbNew->setEnabled(false);
        break;
    case 2:
        m_txtNotes->setFocus();
        m_qvbPrint->setToolTip(QStringLiteral("Print Notice"));
        m_qvbNew->setEnabled(false);
        break;
    case 4: {
        // With neither of the first two buttons checked, the kind falls to the credit note. The
        // subtraction below turns the kind back into a button index, which needs the three kinds
        // numbered consecutively: a kind one above RentDocument gives button 1.
        const int kind = m_optCharge[0]->isChecked() ? RentDocument : m_optCharge[1]->isChecked() ? ChargeDocument
                                                                                                   : CreditNoteDocument;
        m_optCharge[kind - RentDocument]->setFocus();
        m_qvbNew->setToolTip(ledgerTexts(kind).newTip);
        m_qvbPrint->setToolTip(kind == CreditNoteDocument ? QStringLiteral("Print Credit Note") : QStringLiteral("Print Invoice"));
        m_qvbNew->setEnabled(true);
        break;
    }
    case 5: {
        const int kind = m_optPay[0]->isChecked() ? PaymentDocument : PrepaymentDocument;
        m_optPay[kind - PaymentDocument]->setFocus();
        m_qvbNew->setToolTip(ledgerTexts(kind).newTip);
        m_qvbPrint->setToolTip(QStringLiteral("Print Receipt"));
        m_qvbNew->setEnabled(true);
        break;
    }
    default:
        break;
    }
    // Printing starts disabled after each switch; choosing a row in the report list is one way it
    // comes on again.
    m_qvbPrint->setEnabled(false);
}

// Stores a left box's value in the record; false, with the box refused, for a date that is
// no date.
bool frmTenant::leaveField(QWidget *field)
{
    if (!m_blnTextChanged)
        return true;
    // Cleared before the work, so a further call for the same edit returns at once and an invalid
    // date is not reported twice. eventFilter sets it again when a refused box regains focus.
    m_blnTextChanged = false;
    if (field == m_txtLast || field == m_txtFirst || field == m_txtMiddle) {
        auto *box = static_cast<QLineEdit *>(field);
        (field == m_txtLast ? m_Tenant.LastName : field == m_txtFirst ? m_Tenant.FirstName : m_Tenant.MiddleName)
            = box->text().trimmed();
        m_lblTenant->setText(headingText());
        return true;
    }
    // Of the three phone boxes just this one is stored on leaving; the other two fall through to
    // the final return with nothing stored here.
    if (field == m_mebPhone[2]) {
        m_Tenant.EmpPhone = m_mebPhone[2]->text();
        return true;
    }
    // The two arrays are matched by position: index 2 pairs the move-in box with
    // TenantInfo::MoveIn. A new date needs an entry at the same place in both, and a larger loop
    // bound.
    EditBox *dates[] = {m_eqeTenDate, m_eqeStatusChange, m_eqeMoveIn, m_eqeMoveOut};
    QDate TenantInfo::*fields[] = {&TenantInfo::TenDate, &TenantInfo::StatusChange, &TenantInfo::MoveIn, &TenantInfo::MoveOut};
    for (int i = 0; i < 4; ++i) {
        if (field != dates[i])
            continue;
        const QString text = dates[i]->text().trimmed();
        std::optional<QDate> date = properties::parseEntryDate(text, m_context.dateFormat);
        // Text equal to the date format pattern counts as no date entered, and is stored as the
        // empty date instead of being refused.
        if (!date && text == Return_LocalDateFormat().trimmed())
            date = DateText::emptyDate();
        if (!date) {
            Dialogs::message(texts::invalidDate(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, texts::InvalidDateTitle,
                             1, this);
            // Remembered for eventFilter, so that leaving the box again without typing still
            // checks it. The record keeps its former date meanwhile.
            m_refusedField = field;
            LeaveCheck::refuse(field);
            return false;
        }
        m_Tenant.*fields[i] = *date;
        markChanged();
        return true;
    }
    return true;
}

// Returning true swallows the event, as F5 in a date box does. Focus events are merely observed
// and go on to the base class, so the widgets still handle them.
bool frmTenant::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->property("tenancyAccount").toBool())
        return accountKey(watched, event) || QWidget::eventFilter(watched, event);
    auto *field = qobject_cast<QWidget *>(watched);
    if (!field)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
        // F5 opens the calendar of a date box; a typed "t" is ordinary input.
        const QList<std::pair<QWidget *, int>> calendars = {
            {m_eqeTenDate, 1}, {m_eqeStatusChange, 2}, {m_eqeMoveIn, 5}, {m_eqeMoveOut, 6}};
        for (const auto &[box, target] : calendars) {
            if (field == box) {
                showCalendar(target);
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusIn && LeaveCheck::comesBack(field, *static_cast<QFocusEvent *>(event))) {
        // The focus is back from another window, a box or a menu: the entry goes on.
    } else if (event->type() == QEvent::FocusIn) {
        // Back at another field: the entry left behind is taken in as on moving on from it.
        if (QWidget *left = LeaveCheck::leftField(field); left && left != m_txtJumpTo)
            leaveField(left);
        // The entry left behind has been taken in by now; resetting the flag earlier would make
        // leaveField skip it. A refused box gets the flag back as true, any other starts unedited.
        if (field == m_refusedField) {
            m_refusedField = nullptr;
            m_blnTextChanged = true;
        } else {
            m_blnTextChanged = false;
            // Selecting is queued because the mouse press that brought the focus is handled
            // afterwards and would undo the selection. Date boxes of type EditBox are left out.
            if (auto *box = qobject_cast<QLineEdit *>(field); box && qobject_cast<EditBox *>(field) == nullptr)
                QMetaObject::invokeMethod(box, [box] { box->selectAll(); }, Qt::QueuedConnection);
        }
    } else if (event->type() == QEvent::FocusOut && !m_closing
               && LeaveCheck::applies(field, *static_cast<QFocusEvent *>(event))) {
        // The calendar fills the date box it was opened from: going there is not leaving it.
        QWidget *next = QApplication::focusWidget();
        // Qt has already set the new focus widget when FocusOut arrives. With the calendar as the
        // next one, leaveField is skipped, so a half-typed date raises no message before a day is
        // picked.
        if (next != m_mvwTent && !m_mvwTent->isAncestorOf(next))
            LeaveCheck::run([this, field] { leaveField(field); });
    }
    return QWidget::eventFilter(watched, event);
}

// The target number is kept for mvwTent_DateClick, which uses the same codes: 1, 2, 5 and 6. Both
// methods must change together if a date box is added.
void frmTenant::showCalendar(int target)
{
    m_intDateTarget = target;
    EditBox *box = target == 1 ? m_eqeTenDate : target == 2 ? m_eqeStatusChange : target == 5 ? m_eqeMoveIn : m_eqeMoveOut;
    const std::optional<QDate> date = properties::parseEntryDate(box->text().trimmed(), m_context.dateFormat);
    // Text that is no date, or a year before 1753, opens the calendar on today: an entry in 1700
    // shows the current date, one in 1753 shows itself.
    m_mvwTent->setSelectedDate(date && date->year() >= 1753 ? *date : QDate::currentDate());
    m_mvwTent->adjustSize();
    // Places the calendar's top left corner at the box's bottom left. These are screen
    // coordinates, which suit a widget that is a window of its own.
    m_mvwTent->move(box->mapToGlobal(QPoint(0, box->height())));
    m_mvwTent->show();
    m_mvwTent->setFocus();
}

// Stores the picked date straight in the record, without the parsing leaveField does. An unknown
// target just hides the calendar.
void frmTenant::mvwTent_DateClick(const QDate &date)
{
    EditBox *box = nullptr;
    switch (m_intDateTarget) {
    case 1:
        m_Tenant.TenDate = date;
        box = m_eqeTenDate;
        break;
    case 2:
        m_Tenant.StatusChange = date;
        box = m_eqeStatusChange;
        break;
    case 5:
        m_Tenant.MoveIn = date;
        box = m_eqeMoveIn;
        break;
    case 6:
        m_Tenant.MoveOut = date;
        box = m_eqeMoveOut;
        break;
    default:
        break;
    }
    m_mvwTent->hide();
    if (!box)
        return;
    showDate(box, date);
    // The record already holds the date, so leaving the box must not parse its text again.
    // markChanged is called by hand because filling the box from code raises no textEdited.
    m_blnTextChanged = false;
    markChanged();
    box->setFocus();
}

void frmTenant::restoreStatusList()
{
    const QScopedValueRollback<bool> loading(m_blnLoading, true);
    // Statuses 0 to 4 are used directly as row numbers, so status 3 selects row 3; a value
    // outside, such as 7, leaves the list with no selection.
    m_cboStatus->setCurrentIndex(m_Tenant.Status >= 0 && m_Tenant.Status <= 4 ? m_Tenant.Status : -1);
}

// By now the list already shows the chosen row while m_Tenant.Status still holds the old one.
// statusAction compares the two, and the outcomes that change nothing put the old row back.
void frmTenant::cboStatus_Click(int index)
{
    if (m_blnLoading)
        return;
    const StatusAction action = statusAction(m_Tenant.Status, index);
    switch (action) {
    case StatusAction::Nothing:
        restoreStatusList();
        break;
    case StatusAction::NotAllowed:
        Change_NotAllowed();
        break;
    default:
        changeStatus(action, index);
        break;
    }
}

// The refused choice stays visible in the list while the message is open and is reset once it is
// closed.
void frmTenant::Change_NotAllowed()
{
    Dialogs::message(texts::notAllowed(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, texts::NotAllowedTitle, 1, this);
    restoreStatusList();
}

}
