// The General and Other pages' entry fields: marking the applicant changed, taking a typed
// value into the record when its field is left, the status and market-rent rules, the
// calendar and the Contact Finder.
#include "program/applicants/frmApplicant.h"
#include "platform/ui/LeaveCheck.h"
#include "program/applicants/WaitListRules.h"

#include "program/applicants/ApplicantScreenRules.h"
#include "program/applicants/ApplicantStore.h"
#include "program/household/ui/HouseholdPage.h"

#include "common/AmountEntry.h"
#include "common/DateText.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FormKit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeView>

namespace applicants {

namespace {

// A masked box's text as shown, or empty while it holds nothing but its mask.
QString maskedText(const QLineEdit *box)
{
    // One letter or digit is enough to count as filled, so a half-typed number is returned with
    // its mask punctuation, while blanks and punctuation alone give an empty string.
    static const QRegularExpression filled(QStringLiteral("[0-9A-Za-z]"));
    return box->text().contains(filled) ? box->text() : QString();
}

// The item data must hold the list row's id. No selection gives 0, which the record stores as no
// choice.
qint32 chosenId(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

void refuse(const QString &text, const QString &title, QWidget *parent)
{
    Dialogs::message(text, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, title, 1, parent);
}

}

// Must run once, after the pages are built: it dereferences the widgets, and a second run would
// connect each lambda again. It also keeps pointers to fields inside m_udtApplicant, so a new
// record has to be assigned into that member.
void frmApplicant::connectFields()
{
    connect(m_tvwApplicant, &QTreeView::clicked, this, [this](const QModelIndex &node) { tvwApplicant_NodeClick(node); });
    // Rebuilding the tree loses the selection, so the applicant on show is selected again. ID 0 is
    // an applicant not yet stored, which has no id to look for.
    connect(m_chkShowAll, &QCheckBox::clicked, this, [this](bool on) {
        Hide_Floaters();
        Get_TreeviewApplicant(on ? 1 : 0);
        if (m_udtApplicant.ID != 0)
            selectNode(m_udtApplicant.ID);
    });
    connect(m_qvbSearch, &QAbstractButton::clicked, this, [this] { qvbSearch_Click(); });
    connect(m_qvbNew, &QAbstractButton::clicked, this, [this] { qvbNew_Click(); });
    connect(m_qvbCancel, &QAbstractButton::clicked, this, [this] { qvbCancel_Click(); });
    connect(m_qvbSave, &QAbstractButton::clicked, this, [this] { qvbSave_Click(); });
    connect(m_qvbClose, &QAbstractButton::clicked, this, [this] { FormKit::closeWindow(*this); });
    // Sets the field flag without markChanged, so typing a search does not make the applicant look
    // edited or enable Save.
    connect(m_txtJumpTo, &QLineEdit::textEdited, this, [this] { m_bolFieldChanged = true; });
    connect(m_txtJumpTo, &QLineEdit::returnPressed, this, [this] { jumpTo(); });
    connect(m_sstApplicant, &QTabWidget::currentChanged, this, [this](int page) {
        // The page number is recorded even while loading, so that the next switch by the user
        // still passes the right previous page.
        const int previous = m_currentPage;
        m_currentPage = page;
        if (!m_bolLoading && previous != page)
            sstApplicant_Click(previous);
    });
    connect(m_qvbContact, &QAbstractButton::clicked, this, [this] { qvbContact_Click(); });
    connect(m_qvbCustomer, &QAbstractButton::clicked, this, [this] { qvbCustomer_Click(); });
    connect(m_qvbInvoices, &QAbstractButton::clicked, this, [this] { qvbInvoices_Click(); });
    // The number tells showCalendar and mvwAppl_DateClick which box is meant: 1 application date,
    // 2 date of birth, 3 status change, 4 wait-list move-in.
    connect(m_qvbAppDate, &QAbstractButton::clicked, this, [this] { showCalendar(1); });
    connect(m_qvbDOB, &QAbstractButton::clicked, this, [this] { showCalendar(2); });
    connect(m_qvbStatusChange, &QAbstractButton::clicked, this, [this] { showCalendar(3); });
    connect(m_eqeAppDate, &EditBox::calendarRequested, this, [this] { showCalendar(1); });
    connect(m_eqeDOB, &EditBox::calendarRequested, this, [this] { showCalendar(2); });
    connect(m_eqeStatusChange, &EditBox::calendarRequested, this, [this] { showCalendar(3); });
    connectWaitList();
    connectOffers();
    connect(m_mvwAppl, &QCalendarWidget::clicked, this, [this](const QDate &date) { mvwAppl_DateClick(date); });
    connect(m_msfgOpen, &QTableWidget::cellClicked, this, [this](int row, int column) { msfgOpen_Click(row, column); });

    // Every typed change marks the applicant; the value reaches the record when the field is left.
    const QList<QLineEdit *> typed = {m_txtCode, m_txtLastName, m_txtFirstName, m_txtMiddleName, m_eqeAppDate,
                                      m_eqeAppTime, m_eqeStatusChange, m_eqeDOB, m_mebSIN, m_txtAddress1,
                                      m_txtAddress2, m_mebPostal, m_mebPhone1, m_mebPhone2, m_txtEmail, m_txtBBranch,
                                      m_txtBAccount, m_txtBOwner, m_eqeCustomer, m_eqeOpenBal, m_txtWLFloor,
                                      m_eqeWLMoveIn};
    for (QLineEdit *box : typed) {
        // textEdited reports typing but not setText, so filling the boxes from code leaves the
        // applicant unmarked without a loading check.
        connect(box, &QLineEdit::textEdited, this, [this] {
            m_bolFieldChanged = true;
            markChanged();
        });
        box->installEventFilter(this);
    }
    // Unlike textEdited, textChanged also fires when the notes are filled from code, hence the
    // loading check.
    connect(m_txtNotes, &QPlainTextEdit::textChanged, this, [this] {
        if (m_bolLoading)
            return;
        m_bolFieldChanged = true;
        markChanged();
    });
    for (QWidget *w : {static_cast<QWidget *>(m_txtNotes), static_cast<QWidget *>(m_txtJumpTo),
                       static_cast<QWidget *>(m_cboSalutation), static_cast<QWidget *>(m_chkSupportive),
                       static_cast<QWidget *>(m_msfgOpen)})
        w->installEventFilter(this);
    // A save takes the entry still being typed; the jump box is no entry of the applicant.
    LeaveCheck::setEntryChecks(this, [this](QWidget *field) { return field == m_txtJumpTo || leaveField(field); });

    ApplicantInfo &a = m_udtApplicant;
    const QList<std::pair<QComboBox *, qint32 *>> lists = {
        {m_cboSalutation, &a.Salutation_ID}, {m_cboMarital, &a.MaritalStatus_ID}, {m_cboCity, &a.City_ID},
        {m_cboProvince, &a.Province_ID}, {m_cboCountry, &a.Country_ID}, {m_cboBank, &a.Bank_ID}};
    for (const auto &[combo, field] : lists) {
        // The structured bindings are copied into plain pointers for the lambda to capture by
        // value; the list itself is gone once this method returns.
        QComboBox *box = combo;
        qint32 *target = field;
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, box, target](int index) {
            // Clearing the marital status list (index -1) leaves the stored id alone; in the other
            // lists a cleared choice is stored as 0.
            if (m_bolLoading || (box == m_cboMarital && index < 0))
                return;
            *target = chosenId(box);
            markChanged();
        });
    }
    // activated fires for a choice made by the user and not for setCurrentIndex, so showing a
    // record does not stamp a new status date.
    connect(m_cboStatus, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { cboStatus_Click(index); });
    connect(m_chkMarketRent, &QCheckBox::toggled, this, [this](bool on) { chkMarketRent_Click(on); });
    const QList<std::pair<QCheckBox *, qint32 *>> flags = {
        {m_chkModified, &a.Modified}, {m_chkSupportive, &a.Supportive}, {m_chkAccessible, &a.Accessible},
        {m_chkCitizen, &a.Citizen}, {m_chkPets, &a.Pets}, {m_chkParking, &a.Parking}};
    for (const auto &[box, field] : flags) {
        qint32 *target = field;
        // toggled also fires when a box is set from code. The record then receives the state just
        // shown, and markChanged ignores the call while m_bolLoading is set.
        connect(box, &QCheckBox::toggled, this, [this, target](bool on) {
            *target = on ? 1 : 0;
            markChanged();
        });
    }
}

// Does nothing while m_bolLoading is set, so handlers triggered by filling the screen cannot turn
// a freshly shown record into an edited one.
void frmApplicant::markChanged()
{
    if (m_bolLoading)
        return;
    m_bolChanged = true;
    m_qvbSave->setEnabled(true);
}

// An empty style sheet removes the label's own colour and lets the inherited one show again.
void frmApplicant::setLabelRed(QLabel *label, bool red)
{
    label->setStyleSheet(red ? QStringLiteral("color: rgb(255, 0, 0);") : QString());
}

// The list index itself is stored as the status, so the order of the entries in the list must
// match the status numbers.
void frmApplicant::cboStatus_Click(int index)
{
    if (m_bolLoading || index < 0)
        return;
    // Read before the record is overwritten, because pagesAfterStatus weighs the old status
    // against the text of the new one.
    const int previous = m_udtApplicant.Status;
    m_udtApplicant.Status = index;
    m_udtApplicant.StatusChange = QDate::currentDate();
    {
        const bool was = m_bolLoading;
        m_bolLoading = true;
        m_eqeStatusChange->setText(Display_Date(QVariant(m_udtApplicant.StatusChange), m_context.dateFormat));
        m_bolLoading = was;
    }
    markChanged();
    switch (pagesAfterStatus(previous, m_cboStatus->itemText(index))) {
    case PagesChange::Disable:
        // Starts at 1, so page 0 is left as it is.
        for (int page = 1; page <= 5; ++page)
            m_sstApplicant->setTabEnabled(page, false);
        break;
    case PagesChange::Enable:
        // The order matters: the five pages are opened first, then Enable_DetailTabs(true), whose
        // argument means disable, closes the later ones again for an unsaved applicant.
        for (int page = 1; page <= 5; ++page)
            m_sstApplicant->setTabEnabled(page, true);
        // A new applicant keeps its later pages closed until its first save.
        if (m_udtApplicant.ID == 0)
            Enable_DetailTabs(true);
        break;
    case PagesChange::Keep:
        break;
    }
}

// Market rent and social assistance exclude each other: ticking the box withdraws the household
// page's permission for it, and clearing the box gives it back.
void frmApplicant::chkMarketRent_Click(bool on)
{
    m_udtApplicant.MarketRent = on ? 1 : 0;
    m_household->setSocialAssistanceAllowed(!on);
    markChanged();
}

// Takes the text of the field being left into the record. Returns true when nothing was typed or
// the value was accepted, false when it was refused. A refusal leaves m_bolFieldChanged set and
// the record's old value in place. Both the focus handling in eventFilter and the entry check
// registered in connectFields come through here.
bool frmApplicant::leaveField(QWidget *field)
{
    if (!m_bolFieldChanged)
        return true;
    ApplicantInfo &a = m_udtApplicant;
    // The refused text stays in the box and is checked again when the box is left next.
    const auto keep = [this, field](const QString &text, const QString &title) {
        refuse(text, title, this);
        // eventFilter looks for this field when the focus returns to it and sets the changed flag
        // again.
        m_refusedField = field;
        LeaveCheck::refuse(field);
        // Queued, so the text is selected after the focus events now being handled have finished.
        if (auto *box = qobject_cast<QLineEdit *>(field))
            QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
        return false;
    };
    const auto trimmed = [field] { return static_cast<QLineEdit *>(field)->text().trimmed(); };
    bool ok = true;
    bool waitList = false;
    // The wait-list fields are tried first. A false result means a refused value, and waitList
    // tells whether the field was one of theirs. Apart from the floor, a refusal is reported as an
    // invalid date.
    if (!leaveWaitListField(field, &waitList))
        return field == m_txtWLFloor
                   ? keep(QStringLiteral("The floor must be a number from 0 to %1.").arg(MaxFloor), texts::InvalidInputTitle)
                   : keep(texts::invalidDate(), texts::InvalidDateTitle);
    // Already stored by leaveWaitListField; the empty branch skips the rest but still reaches the
    // clearing of the flag below.
    if (waitList) {
    } else if (field == m_txtCode) {
        a.AppNumber = trimmed();
    } else if (field == m_txtLastName || field == m_txtFirstName || field == m_txtMiddleName) {
        (field == m_txtLastName ? a.LastName : field == m_txtFirstName ? a.FirstName : a.MiddleName) = trimmed();
        // The caption is built from the record, so the name must be stored first.
        m_lblApplicant->setText(applicantCaption(a));
    } else if (field == m_eqeAppDate) {
        // No value means unreadable text and is refused. An empty date is a valid result: it is
        // stored, but the label keeps its colour and the box its text.
        const auto date = parseReceivedDate(m_eqeAppDate->text(), m_context.dateFormat, Return_LocalDateFormat());
        if (!date)
            return keep(texts::invalidDate(), texts::InvalidDateTitle);
        a.AppDate = *date;
        if (!DateText::isEmptyDate(*date)) {
            setLabelRed(m_lblAppDate, false);
            m_eqeAppDate->setText(Display_Date(QVariant(*date), m_context.dateFormat));
        }
    } else if (field == m_eqeAppTime) {
        if (trimmed().isEmpty()) {
            // A blank box stores a null time and leaves the label's colour alone; a readable time
            // clears the red and is rewritten in the standard form.
            a.AppTime = QTime();
        } else {
            const auto time = parseEntryTime(m_eqeAppTime->text());
            if (!time)
                return keep(texts::invalidTime(), texts::InvalidTimeTitle);
            a.AppTime = *time;
            setLabelRed(m_lblAppTime, false);
            m_eqeAppTime->setText(timeText(*time));
        }
    } else if (field == m_eqeStatusChange || field == m_eqeDOB) {
        const auto date = parseEntryDate(static_cast<QLineEdit *>(field)->text(), m_context.dateFormat);
        if (!date)
            return keep(texts::invalidDate(), texts::InvalidDateTitle);
        (field == m_eqeDOB ? a.DOB : a.StatusChange) = *date;
        // Only the status date is rewritten in the display format; the date of birth stays as
        // typed.
        if (field == m_eqeStatusChange && !DateText::isEmptyDate(*date))
            m_eqeStatusChange->setText(Display_Date(QVariant(*date), m_context.dateFormat));
    } else if (field == m_mebSIN || field == m_mebPostal || field == m_mebPhone1 || field == m_mebPhone2) {
        // An untouched mask is stored as an empty string and not as its bare punctuation.
        const QString shown = maskedText(static_cast<QLineEdit *>(field));
        (field == m_mebSIN ? a.SIN : field == m_mebPostal ? a.PostalCode : field == m_mebPhone1 ? a.Phone1 : a.Phone2) = shown;
    } else if (field == m_txtAddress1 || field == m_txtAddress2) {
        (field == m_txtAddress1 ? a.Street1 : a.Street2) = trimmed();
    } else if (field == m_txtEmail) {
        // An empty address means none; anything else must be one.
        const QString email = trimmed();
        if (!email.isEmpty() && !IsValid_Email(email))
            return keep(texts::invalidEmail(), texts::InvalidInputTitle);
        a.Email = email;
    } else if (field == m_txtBBranch || field == m_txtBAccount || field == m_txtBOwner) {
        (field == m_txtBBranch ? a.BkBranch : field == m_txtBAccount ? a.BkAccount : a.BkAccOwner) = trimmed();
    } else if (field == m_txtNotes) {
        a.Notes = m_txtNotes->toPlainText().trimmed();
    } else if (field == m_eqeOpenBal) {
        const auto amount = Remove_Commas(m_eqeOpenBal->text());
        if (!amount)
            return keep(AmountEntry::invalidText(AmountEntry::fieldName(m_eqeOpenBal)), texts::InvalidInputTitle);
        a.OpenBal = *amount;
    } else if (field == m_eqeCustomer) {
        // Refused here with the same steps as keep, but without its message box.
        ok = eqeCustomer_Validate();
        if (!ok) {
            m_refusedField = field;
            LeaveCheck::refuse(m_eqeCustomer);
            QMetaObject::invokeMethod(m_eqeCustomer, &QLineEdit::selectAll, Qt::QueuedConnection);
            return false;
        }
    } else if (field == m_txtJumpTo) {
        // Leaving the jump box after typing in it runs the search, as Enter does.
        jumpTo();
    }
    // Reached when the value was accepted; the refusals above return earlier and keep the flag.
    m_bolFieldChanged = false;
    return ok;
}

// Handles keys and focus for the widgets registered in connectFields. Keys acted on are consumed
// by returning true; focus events are still passed on, since the widgets need them to draw and
// move the cursor. While the window is closing, losing the focus no longer checks a field.
bool frmApplicant::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QWidget *>(watched);
    if (!field)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_F5) {
            if (field == m_txtJumpTo) {
                qvbSearch_Click();
                return true;
            }
            if (field == m_cboSalutation || field == m_txtLastName || field == m_txtFirstName || field == m_txtMiddleName) {
                qvbContact_Click();
                return true;
            }
            if (field == m_eqeCustomer) {
                // Set before the finder opens: 0 for an empty box, 1 when there is text to start
                // from. Entering the box afresh puts it back to 0.
                m_intCustFindType = m_eqeCustomer->text().trimmed().isEmpty() ? 0 : 1;
                qvbCustomer_Click();
                return true;
            }
        }
        if (field == m_msfgOpen && key->key() == Qt::Key_Space) {
            // Space acts as a click on the current cell, so marks can be set without the mouse.
            msfgOpen_Click(m_msfgOpen->currentRow(), m_msfgOpen->currentColumn());
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && LeaveCheck::comesBack(field, *static_cast<QFocusEvent *>(event))) {
        // The focus is back from another window, a box or a menu: the entry goes on.
    } else if (event->type() == QEvent::FocusIn) {
        // Back at another field: the entry left behind is taken in as on moving on from it.
        if (QWidget *left = LeaveCheck::leftField(field); left && left != m_txtJumpTo)
            leaveField(left);
        // From here on m_bolFieldChanged is prepared for the field being entered. One flag serves
        // all the fields, so the field left behind has to be taken in before this point.
        if (field == m_chkSupportive) {
            Hide_Floaters();
        } else if (field == m_txtJumpTo) {
            Hide_Floaters();
            m_txtJumpTo->selectAll();
            m_bolFieldChanged = false;
            showStatus(texts::jumpToHint());
        } else if (field == m_refusedField) {
            m_refusedField = nullptr;
            // The refused text has not been edited since, so no signal would set the flag; without
            // this line the bad value could be left in the box unchecked.
            m_bolFieldChanged = true;
        } else if (field != m_msfgOpen && field != m_cboSalutation) {
            m_bolFieldChanged = false;
            if (field == m_eqeCustomer)
                m_intCustFindType = 0;
        }
    } else if (event->type() == QEvent::FocusOut && !m_closing && field != m_msfgOpen && field != m_cboSalutation
               && LeaveCheck::applies(field, *static_cast<QFocusEvent *>(event))) {
        // The calendar fills the date box it was opened from: going there is not leaving it.
        QWidget *next = QApplication::focusWidget();
        // The calendar's inner widgets can hold the focus as well, hence isAncestorOf. When no
        // widget has the focus, next is null and the field is checked as usual.
        if (next != m_mvwAppl && !m_mvwAppl->isAncestorOf(next))
            LeaveCheck::run([this, field] { leaveField(field); });
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the shared calendar under one date box and remembers which, for mvwAppl_DateClick. Numbers
// other than 1, 2 and 4 fall to the status date.
void frmApplicant::showCalendar(int whichDate)
{
    m_intWhichDate = whichDate;
    EditBox *box = whichDate == 1 ? m_eqeAppDate : whichDate == 2 ? m_eqeDOB : whichDate == 4 ? m_eqeWLMoveIn : m_eqeStatusChange;
    const auto date = parseEntryDate(box->text(), m_context.dateFormat);
    // Opens on the date in the box if it can be read and its year is 1753 or later. A date in 1980
    // is shown as it stands; one in 1700, a blank or unreadable text opens on today.
    m_mvwAppl->setSelectedDate(date && date->year() >= 1753 ? *date : QDate::currentDate());
    m_mvwAppl->adjustSize();
    m_mvwAppl->move(box->mapToGlobal(QPoint(0, box->height())));
    m_mvwAppl->show();
    m_mvwAppl->setFocus();
}

// Writes the picked date straight into the record, because setText does not raise textEdited and
// leaveField would not see a change. That is also why markChanged is called here.
void frmApplicant::mvwAppl_DateClick(const QDate &date)
{
    EditBox *box = nullptr;
    switch (m_intWhichDate) {
    case 1: m_udtApplicant.AppDate = date; box = m_eqeAppDate; setLabelRed(m_lblAppDate, false); break;
    case 2: m_udtApplicant.DOB = date; box = m_eqeDOB; break;
    case 3: m_udtApplicant.StatusChange = date; box = m_eqeStatusChange; break;
    case 4: m_udtApplicant.WL_MoveIn = date; box = m_eqeWLMoveIn; break;
    default: break;
    }
    m_mvwAppl->hide();
    // No known box was asked for, so the calendar is merely hidden.
    if (!box)
        return;
    box->setText(Display_Date(QVariant(date), m_context.dateFormat));
    markChanged();
    box->setFocus();
    // Must follow setFocus: entering a box that was refused earlier sets the flag again, although
    // the picked date is already stored.
    m_bolFieldChanged = false;
}

void frmApplicant::qvbContact_Click()
{
    // The finder is a callback supplied by the context; without it or a connection the command
    // does nothing.
    if (!m_context.findContact || !m_context.connection)
        return;
    qint32 id = -1;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        id = m_context.findContact(this);
        QApplication::restoreOverrideCursor();
    }
    // Zero or a negative id means nobody was chosen, and the applicant stays as it was.
    if (id <= 0)
        return;
    // Taking over a person who belongs to another record changes that record's person too.
    if (!confirmContactTakeover(*m_context.connection, id, m_udtApplicant.ID))
        return;
    SetUp_NewContact(id);
}

// Copies the chosen person into the current record and shows it again. If the copy fails, the
// database error is reported and the screen is not refreshed.
void frmApplicant::SetUp_NewContact(qint32 contactId)
{
    bool found = false;
    if (!copyContact(*m_context.connection, contactId, &m_udtApplicant, &found)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmApplicant.SetUp_NewContact"));
        return;
    }
    m_household->clear();
    const bool isNew = m_udtApplicant.ID == 0;
    Display_ApplicantInfo();
    if (isNew) {
        // With automatic numbering the code is shown as a label; otherwise it is typed into the
        // box. The two are never visible together.
        m_txtCode->setVisible(!m_automaticNumbers);
        m_lblShowCode->setVisible(m_automaticNumbers);
        Enable_DetailTabs(true);
    }
    // Set directly and after the redisplay, since markChanged would skip it if m_bolLoading were
    // set. The copied person is not stored until Save.
    m_bolChanged = true;
    m_qvbSave->setEnabled(true);
}

}
