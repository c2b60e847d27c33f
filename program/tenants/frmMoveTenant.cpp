/*
 * Moves one tenancy to another unit: a tenant number leads to the tenancy, a property name to its
 * available units, a chosen unit to the move-in date and rent schedule, and Update performs the
 * move. A change in an earlier box empties the later ones and closes their steps. m_lngTenantID
 * and m_lngUnitID name the tenancy being left, m_lngPropertyID and the unit list its destination,
 * and m_rsRent holds the periods behind the grid. m_blnEdited lets the leave checks skip a value
 * that a finder has already loaded; m_blnBusy holds off grid writes and clearing while rows are
 * filled or a move is being finished.
 */
#include "program/tenants/frmMoveTenant.h"

#include "program/tenants/TenancyGrids.h"
#include "program/tenants/TenancyStore.h"
#include "program/tenants/TenantScreenRules.h"
#include "program/tenants/TenantStore.h"
#include "program/tenants/frmTenant.h"
#include "program/household/RowRules.h"

#include "common/AmountEntry.h"
#include "common/CurrentError.h"
#include "common/DateText.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormFields.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iterator>

namespace tenants {

using namespace tenancygrid;

namespace {

// The parent owns the label, so callers keep the pointer without deleting it.
QLabel *caption(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}

// The order matters: buildWindow creates the widgets and already needs m_context for the date
// format, connectControls attaches handlers to them, and Form_Load then sets the first step
// through those widgets. The argument has been moved from, so the body must use m_context and not
// context.
frmMoveTenant::frmMoveTenant(MoveTenantContext context, QWidget *parent)
    : QWidget(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmMoveTenant"));
    setWindowTitle(QStringLiteral("Move A Tenant"));
    // Closing the window also deletes it, so it has to be created on the heap and no pointer to it
    // may be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    connectControls();
    Form_Load();
}

void frmMoveTenant::buildWindow()
{
    FormKit::setProgramIcon(*this);

    m_lblTenNum = caption(QStringLiteral("lblTenNum"), QStringLiteral("Tenant Number"), this);
    m_eqeTenNum = new EditBox(QStringLiteral("eqeTenNum"), this);
    m_eqeTenNum->setMaxLength(widths::TenantNumber);
    FormKit::setMinimumChars(m_eqeTenNum, 14);
    m_qvbTenantSearch = FormFields::smallButton(QStringLiteral("qvbTenantSearch"), QStringLiteral("edit-find"),
                                                QStringLiteral("Tenant Finder"), this);
    m_lvwTenant = new QTreeWidget(this);
    m_lvwTenant->setObjectName(QStringLiteral("lvwTenant"));
    m_lvwTenant->setColumnCount(2);
    m_lvwTenant->setHeaderHidden(true);
    m_lvwTenant->setRootIsDecorated(false);
    m_lvwTenant->setFocusPolicy(Qt::ClickFocus);
    m_lvwTenant->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FormKit::setMinimumChars(m_lvwTenant, 40);
    FormKit::setHeightInLines(m_lvwTenant, 6);

    auto *tenantSide = new QVBoxLayout;
    tenantSide->addLayout(FormKit::line({m_lblTenNum, m_eqeTenNum, m_qvbTenantSearch}));
    tenantSide->addWidget(m_lvwTenant);
    tenantSide->addStretch();

    auto *line1 = new QFrame(this);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setFrameShape(QFrame::VLine);
    line1->setFrameShadow(QFrame::Sunken);
    line1->setLineWidth(2);

    m_eqeProperty = new EditBox(QStringLiteral("eqeProperty"), this);
    m_eqeProperty->setMaxLength(50);
    FormKit::setMinimumChars(m_eqeProperty, 16);
    m_qvbPropSearch = FormFields::smallButton(QStringLiteral("qvbPropSearch"), QStringLiteral("edit-find"),
                                              QStringLiteral("Property Finder"), this);
    m_cboUnits = FormFields::list(QStringLiteral("cboUnits"), this, 16);
    m_eqeMoveIn = FormFields::dateBox(QStringLiteral("eqeMoveIn"), this);
    m_eqeMoveIn->setEditType(EditBox::dateType(m_context.dateFormat));
    m_qvbMoveIn = FormFields::smallButton(QStringLiteral("qvbMoveIn"), QStringLiteral("x-office-calendar"),
                                          QStringLiteral("Select Expiration Date"), this);
    QFormLayout *form = FormKit::newForm();
    m_lblProperty = FormKit::addRow(*form, QStringLiteral("Property"), {m_eqeProperty, m_qvbPropSearch},
                                    QStringLiteral("lblProperty"));
    m_lblUnits = FormKit::addRow(*form, QStringLiteral("Available Units"), m_cboUnits, QStringLiteral("lblUnits"));
    m_lblUnits->setWordWrap(true);
    m_lblMoveIn = FormKit::addRow(*form, QStringLiteral("Move In"), {m_eqeMoveIn, m_qvbMoveIn}, QStringLiteral("lblMoveIn"));

    m_lblRent = caption(QStringLiteral("lblRent"), QStringLiteral("Rent"), this);
    m_flgRent = new FlexGrid(QStringLiteral("flgRent"), this);
    m_flgRent->setColumns(rentColumns(m_context.dateFormat));
    grid::KeyRules keys;
    keys.enterMovesLikeTab = true;
    keys.deleteRequestsRowDelete = true;
    m_flgRent->setKeyRules(keys);
    // The blank row of an empty schedule has no period behind it to edit.
    m_flgRent->setCellRule([this](int row, int column) {
        grid::Column c = m_flgRent->columnDefinitions().value(column);
        if (row >= m_rsRent.size())
            c.readOnly = true;
        return c;
    });
    // Uses the same periods and date format as the entryRefused handler, so an entry is judged and
    // its refusal explained from the same data.
    m_flgRent->setCommitCheck([this](int row, int column, const QString &text) {
        return periodEntryTaken(m_rsRent, row, column, text, m_context.dateFormat);
    });
    prepareGrid(m_flgRent, this, 3);
    // Wide enough for all columns plus the row header, both frame edges and a vertical scroll bar,
    // so no sideways scrolling is needed. The header length is the sum of the column widths, so
    // this must come after the columns are set.
    m_flgRent->setMinimumWidth(m_flgRent->horizontalHeader()->length() + m_flgRent->verticalHeader()->width()
                               + 2 * m_flgRent->frameWidth() + m_flgRent->style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    m_mvwTent = new QCalendarWidget(this);
    m_mvwTent->setObjectName(QStringLiteral("mvwTent"));
    // As a popup the calendar is a window of its own that closes on a click outside it, although
    // this form still owns it. That is why showCalendar places it in global coordinates.
    m_mvwTent->setWindowFlags(Qt::Popup);
    m_mvwTent->hide();

    m_qvbUpdate = new CommandButton(QStringLiteral("qvbUpdate"), QStringLiteral("Up&date"), this);
    m_qvbUpdate->setMouseOver(QColor(0, 128, 0));
    m_qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("C&lose"), this);
    m_qvbClose->setMouseOver(QColor(192, 0, 0));
    LeaveCheck::markWayOut(m_qvbClose);

    // What the run will charge from the move-in, as the tenancy will stand in the new unit.
    m_lblNewRent = caption(QStringLiteral("lblNewRent"), QString(), this);
    m_lblNewRent->setWordWrap(true);

    auto *moveSide = new QVBoxLayout;
    moveSide->addLayout(form);
    moveSide->addWidget(m_lblRent);
    moveSide->addWidget(m_flgRent, 1);
    moveSide->addWidget(m_lblNewRent);

    auto *sides = new QHBoxLayout;
    sides->addLayout(tenantSide);
    sides->addWidget(line1);
    sides->addLayout(moveSide, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sides, 1);
    layout->addLayout(FormKit::buttonRow({m_qvbUpdate, m_qvbClose}));

    QWidget *order[] = {m_eqeTenNum, m_qvbTenantSearch, m_eqeProperty, m_qvbPropSearch, m_cboUnits,
                        m_eqeMoveIn, m_qvbMoveIn, m_flgRent, m_qvbUpdate, m_qvbClose};
    // Links each widget to the one before it, starting at index 1: the ten entries give nine
    // links. A new control belongs in the array at its place in the Tab sequence.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmMoveTenant::connectControls()
{
    for (EditBox *box : {m_eqeTenNum, m_eqeProperty, m_eqeMoveIn})
        box->installEventFilter(this);
    connect(m_eqeTenNum, &QLineEdit::textChanged, this, [this] { eqeTenNum_Change(); });
    connect(m_eqeProperty, &QLineEdit::textChanged, this, [this] { eqeProperty_Change(); });
    // Runs for dates set by code as well as typed ones, so clear() and showMoveIn also raise
    // m_blnEdited and refresh both the Update button and the rent line.
    connect(m_eqeMoveIn, &QLineEdit::textChanged, this, [this] {
        m_blnEdited = true;
        Check_UpdateReady();
        showRentFromMoveIn();
    });
    LeaveCheck::install(m_eqeTenNum, [this] { eqeTenNum_Validate(); });
    LeaveCheck::install(m_eqeProperty, [this] { eqeProperty_Validate(); });
    // Update takes the move-in date still being typed, checked as leaving its box would.
    LeaveCheck::installEntry(m_eqeMoveIn, [this] { return eqeMoveIn_Validate(); });
    connect(m_qvbTenantSearch, &QPushButton::clicked, this, [this] { qvbTenantSearch_Click(); });
    connect(m_qvbPropSearch, &QPushButton::clicked, this, [this] { qvbPropSearch_Click(); });
    // The activated signal comes from a choice by the user and not from clear, addItem or
    // setCurrentIndex, so Load_Units can refill the list without starting the move-in step.
    connect(m_cboUnits, qOverload<int>(&QComboBox::activated), this, [this] { cboUnits_Click(); });
    connect(m_qvbMoveIn, &QPushButton::clicked, this, [this] { showCalendar(); });
    connect(m_eqeMoveIn, &EditBox::calendarRequested, this, [this] { showCalendar(); });
    connect(m_mvwTent, &QCalendarWidget::clicked, this, [this](const QDate &date) {
        m_mvwTent->hide();
        showMoveIn(date);
        m_eqeMoveIn->setFocus();
    });
    // Enter on a day raises activated; passing it on as clicked lets a keyboard choice take the
    // same path as the mouse.
    connect(m_mvwTent, &QCalendarWidget::activated, m_mvwTent, &QCalendarWidget::clicked);

    connect(m_flgRent, &FlexGrid::cellCommitted, this,
            [this](int row, int column, const QString &text, qint32) { rentCellCommitted(row, column, text); });
    connect(m_flgRent, &FlexGrid::entryRefused, this,
            [this](int row, int column, const QString &text) {
                refusePeriodEntry(m_rsRent, row, column, text, m_context.dateFormat, this);
            });
    connect(m_flgRent, &FlexGrid::deleteRequested, this, [this](int row) { deleteRentRow(row); });
    // Shift+Tab before the first cell goes back to the move-in date; Tab past the last to
    // Update when it is offered, else to Close.
    connect(m_flgRent, &FlexGrid::leftGrid, this, [this](bool forward) {
        if (!forward)
            m_eqeMoveIn->setFocus(Qt::BacktabFocusReason);
        else
            (m_qvbUpdate->isEnabled() ? m_qvbUpdate : m_qvbClose)->setFocus(Qt::TabFocusReason);
    });

    connect(m_qvbUpdate, &QPushButton::clicked, this, [this] { qvbUpdate_Click(); });
    connect(m_qvbClose, &QPushButton::clicked, this, [this] { FormKit::closeWindow(*this); });
    FormKit::closeOnEscape(*this);
}

void frmMoveTenant::Form_Load()
{
    // Starts with the property step shut, so a tenancy has to be loaded before a destination can
    // be entered.
    Enable_MoveStep(false, moving::PropertyStep);
    Check_UpdateReady();
    m_eqeTenNum->setFocus();
}

bool frmMoveTenant::eventFilter(QObject *watched, QEvent *event)
{
    // The day shown is only a proposal: typing replaces it, however the box was reached. Queued,
    // so that a click's caret does not undo it.
    if (event->type() == QEvent::FocusIn && watched == m_eqeMoveIn)
        QMetaObject::invokeMethod(m_eqeMoveIn, &QLineEdit::selectAll, Qt::QueuedConnection);
    // A focus event ends here too: it is passed on, not consumed, so the box still takes the focus
    // in the normal way.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // For the tenant and property boxes F5 opens the finder and Enter checks the entry at once.
    // Both keys are consumed; other keys return false so that the box itself handles them.
    if (watched == m_eqeTenNum || watched == m_eqeProperty) {
        const bool tenant = watched == m_eqeTenNum;
        if (key->key() == Qt::Key_F5) {
            tenant ? qvbTenantSearch_Click() : qvbPropSearch_Click();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            tenant ? eqeTenNum_Validate() : eqeProperty_Validate();
            return true;
        }
        return false;
    }
    const bool inGrid = watched == m_flgRent || watched == m_flgRent->editBox();
    if (inGrid && key->key() == Qt::Key_Insert) {
        addRentRow();
        return true;
    }
    // In the editor, Delete asks to delete the period, as it does on the grid.
    if (watched == m_flgRent->editBox() && key->key() == Qt::Key_Delete) {
        deleteRentRow(m_flgRent->currentRow());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the tenancy

void frmMoveTenant::eqeTenNum_Change()
{
    // Raised before the clears below, which set off the handlers of their own boxes. Everything
    // after the tenant number depends on it, so a single changed character drops the property,
    // units, date and schedule entered for the earlier number.
    m_blnEdited = true;
    m_lvwTenant->clear();
    m_eqeProperty->clear();
    m_cboUnits->clear();
    m_eqeMoveIn->clear();
    Enable_MoveStep(false, moving::PropertyStep);
    Check_UpdateReady();
}

// Gives false when the number is refused and the box emptied, and true in the other cases,
// including an empty box, an unedited one, and a switch to the finder whatever comes of it.
bool frmMoveTenant::eqeTenNum_Validate()
{
    const QString number = m_eqeTenNum->text().trimmed();
    if (number.isEmpty() || !m_blnEdited)
        return true;
    if (Check_TenantNumber(number)) {
        // The property step opens after the record has loaded, not merely because the number was
        // found, since the move later needs the record's property and move-in date.
        if (Get_TenantInfo(m_lngTenantID, m_lngUnitID))
            Enable_MoveStep(true, moving::PropertyStep);
        Check_UpdateReady();
        return true;
    }
    // Without a connection the number could not be looked up, so it is not called unknown.
    if (!m_context.connection)
        return true;
    if (Dialogs::message(moving::texts::tenantNumberUnknown(), Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation,
                         texts::InvalidInputTitle, 1, this)
        == Dialogs::Answer::Yes) {
        qvbTenantSearch_Click();
        return true;
    }
    // Clearing runs eqeTenNum_Change when there was text, which also empties the later boxes and
    // shuts their steps.
    m_eqeTenNum->clear();
    m_lvwTenant->clear();
    m_eqeTenNum->setFocus();
    return false;
}

// Sets m_lngTenantID and m_lngUnitID when a tenancy is found and otherwise leaves them alone. A
// failed read is reported here and gives false, just as an unknown number does.
bool frmMoveTenant::Check_TenantNumber(const QString &number)
{
    if (!m_context.connection)
        return false;
    bool found = false;
    qint32 tenantId = 0;
    qint32 unitId = 0;
    // Only a tenancy that has not ended moves.
    if (!moving::findMovableTenancy(*m_context.connection, number, &tenantId, &unitId, &found)) {
        household::reportFailure(*m_context.connection, QStringLiteral("frmMoveTenant.Check_TenantNumber"));
        return false;
    }
    if (found) {
        m_lngTenantID = tenantId;
        m_lngUnitID = unitId;
    }
    return found;
}

// Loads the tenancy into m_recTenant and the summary list. The form is cleared before the read, so
// a failure does not leave an earlier property or unit on show. True means the record is loaded;
// callers open the property step on that alone.
bool frmMoveTenant::Get_TenantInfo(qint32 tenantId, qint32 unitId)
{
    Clear_TheForm();
    if (!m_context.connection)
        return false;
    data::Connection &c = *m_context.connection;
    TenantInfo info;
    const TenantRead read = readTenant(c, tenantId, unitId, &info);
    if (read == TenantRead::Failed) {
        household::reportFailure(c, QStringLiteral("frmMoveTenant.Get_TenantInfo"));
        return false;
    }
    if (read == TenantRead::NotFound) {
        // Nothing of an earlier tenancy may be moved in its place.
        m_recTenant = TenantInfo();
        m_lngTenantID = 0;
        m_lngUnitID = 0;
        Enable_MoveStep(false, moving::PropertyStep);
        Dialogs::message(moving::texts::tenantNotFound(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         moving::texts::TenantNotFoundTitle, 1, this);
        return false;
    }
    m_recTenant = info;
    QStringList address;
    bool found = false;
    // The address is only for display: a failed read is reported and the load goes on without it.
    // value(0) gives an empty string for an empty list, where indexing would be out of range.
    if (!readTenantAddress(c, tenantId, unitId, &address, &found)) {
        household::reportFailure(c, QStringLiteral("frmMoveTenant.Get_TenantAddress"));
        address.clear();
    }
    m_lvwTenant->clear();
    for (const auto &row : moving::summaryRows(m_recTenant, address.value(0)))
        new QTreeWidgetItem(m_lvwTenant, {row.first, row.second});
    return true;
}

// Emptying a filled property box runs eqeProperty_Change, which clears the units and the date and
// shuts the unit step. An already empty box sends no signal, so the units are cleared here as
// well.
void frmMoveTenant::Clear_TheForm()
{
    m_lvwTenant->clear();
    m_eqeProperty->clear();
    m_cboUnits->clear();
}

void frmMoveTenant::qvbTenantSearch_Click()
{
    if (!m_context.findTenant)
        return;
    MoveTenantContext::Choice choice;
    {
        // The inner block ends the wait cursor before the choice is used, so messages from the
        // load appear under the normal cursor.
        const WaitCursor busy;
        choice = m_context.findTenant(this);
    }
    activateWindow();
    // An id of zero or less means nothing was chosen, and the screen stays as it was.
    if (choice.id <= 0)
        return;
    // Setting a different text runs eqeTenNum_Change, which raises m_blnEdited and shuts the
    // steps. It therefore has to come before the flag is lowered and the tenancy loaded;
    // afterwards it would undo both.
    m_eqeTenNum->setText(choice.text);
    // The chosen tenancy is loaded here: leaving the box need not check it again.
    m_blnEdited = false;
    m_lngTenantID = choice.id;
    m_lngUnitID = choice.id2;
    if (Get_TenantInfo(choice.id, choice.id2))
        Enable_MoveStep(true, moving::PropertyStep);
    Check_UpdateReady();
}

// ---- the destination

void frmMoveTenant::eqeProperty_Change()
{
    // The units and the date belong to the property named before, so both go. The tenancy and the
    // property step stay, and another property can be entered straight away.
    m_blnEdited = true;
    m_cboUnits->clear();
    m_eqeMoveIn->clear();
    Enable_MoveStep(false, moving::UnitStep);
    Check_UpdateReady();
}

// Works as eqeTenNum_Validate does: false when the name is refused and the box emptied, otherwise
// true. A known name leads straight to its units, using the id that Check_PropertyName has just
// put in m_lngPropertyID.
bool frmMoveTenant::eqeProperty_Validate()
{
    const QString name = m_eqeProperty->text().trimmed();
    if (name.isEmpty() || !m_blnEdited)
        return true;
    if (Check_PropertyName(name)) {
        Load_Units(m_lngPropertyID);
        Check_UpdateReady();
        return true;
    }
    if (!m_context.connection)
        return true;
    if (Dialogs::message(moving::texts::propertyNameUnknown(), Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation,
                         texts::InvalidInputTitle, 1, this)
        == Dialogs::Answer::Yes) {
        qvbPropSearch_Click();
        return true;
    }
    m_eqeProperty->clear();
    m_cboUnits->clear();
    m_eqeProperty->setFocus();
    return false;
}

// m_lngPropertyID changes when the name is found and keeps its old value otherwise, so callers
// must go by the result before using it.
bool frmMoveTenant::Check_PropertyName(const QString &name)
{
    if (!m_context.connection)
        return false;
    bool found = false;
    qint32 id = 0;
    if (!moving::findPropertyByName(*m_context.connection, name, &id, &found)) {
        household::reportFailure(*m_context.connection, QStringLiteral("frmMoveTenant.Check_PropertyName"));
        return false;
    }
    if (found)
        m_lngPropertyID = id;
    return found;
}

void frmMoveTenant::qvbPropSearch_Click()
{
    if (!m_context.findProperty)
        return;
    MoveTenantContext::Choice choice;
    {
        const WaitCursor busy;
        choice = m_context.findProperty(this);
    }
    activateWindow();
    if (choice.id <= 0)
        return;
    m_lngPropertyID = choice.id;
    // As with the tenant finder, the text comes first: its change handler clears the units and
    // raises m_blnEdited, so the flag is lowered and the units loaded after it.
    m_eqeProperty->setText(choice.text.trimmed());
    m_blnEdited = false;
    Load_Units(choice.id);
    Check_UpdateReady();
}

void frmMoveTenant::Load_Units(qint32 propertyId)
{
    if (!m_context.connection)
        return;
    QVector<moving::UnitChoice> units;
    // The ids passed are those of the tenancy that is moving and the unit it leaves; today is the
    // day availability is asked for.
    if (!moving::readAvailableUnits(*m_context.connection, propertyId, m_lngTenantID, m_lngUnitID, QDate::currentDate(),
                                    &units)) {
        household::reportFailure(*m_context.connection, QStringLiteral("frmMoveTenant.Load_Units"));
        return;
    }
    if (units.isEmpty()) {
        Dialogs::message(moving::texts::noUnits(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         moving::texts::NoUnitsTitle, 1, this);
        return;
    }
    m_cboUnits->clear();
    for (const moving::UnitChoice &u : units)
        m_cboUnits->addItem(u.UnitNumber, u.ID);
    // Adding to an empty list selects its first item. Dropping that selection makes the user pick
    // a unit, and Update needs an index other than -1.
    m_cboUnits->setCurrentIndex(-1);
    Enable_MoveStep(true, moving::UnitStep);
}

void frmMoveTenant::cboUnits_Click()
{
    // Must come first. Setting the date below runs showRentFromMoveIn, which shows nothing while
    // m_steps.moveIn is false, and the schedule read afterwards would be cleared again by a step
    // that was still shut.
    Enable_MoveStep(true, moving::MoveInStep);
    // Proposes today only for an empty box, so choosing another unit keeps a date already entered.
    if (m_eqeMoveIn->text().trimmed().isEmpty())
        showMoveIn(QDate::currentDate());
    // Reads the schedule of the unit being left, not of the unit just chosen: these are the
    // periods that the tenancy brings to the move.
    Get_UnitRent(m_lngTenantID, m_lngUnitID);
    Check_UpdateReady();
    // Called outright because a date that was already there sends no change signal, yet the rent
    // depends on the unit chosen.
    showRentFromMoveIn();
}

// Recomputes the rent line from the tenancy, the chosen unit and the typed date. It runs on every
// change of the date, so a half-typed one is normal: the line is simply emptied, without a
// message, until the date reads and the step and unit are set.
void frmMoveTenant::showRentFromMoveIn()
{
    const std::optional<QDate> moveIn = typedDate(m_eqeMoveIn->text().trimmed(), m_context.dateFormat);
    // With no unit selected the id becomes 0, which the check below treats as nothing to show.
    const qint32 toUnitId = m_cboUnits->currentIndex() >= 0 ? m_cboUnits->currentData().toInt() : 0;
    if (!m_context.connection || !m_steps.moveIn || !moveIn || isNoDate(*moveIn) || toUnitId <= 0) {
        m_lblNewRent->clear();
        return;
    }
    moving::MoveInRent rent;
    if (!moving::rentFromMoveIn(*m_context.connection, m_lngTenantID, m_lngUnitID, toUnitId, *moveIn, QDate::currentDate(),
                                &rent)) {
        household::reportFailure(*m_context.connection, QStringLiteral("frmMoveTenant.Show_NewRent"));
        m_lblNewRent->clear();
        return;
    }
    m_lblNewRent->setText(moving::texts::rentFromMoveIn(rent, Display_Date(*moveIn, m_context.dateFormat),
                                                        m_recTenant.FirstName + QLatin1Char(' ') + m_recTenant.LastName));
}

// ---- steps

void frmMoveTenant::Enable_MoveStep(bool enabled, int step)
{
    // m_steps is the record of which steps are open; the widgets are set from it, all of them on
    // each call, so they cannot drift from it.
    m_steps = moving::enableMoveStep(m_steps, enabled, step);
    // The casts give the braced list a single element type, which the loop needs because the
    // pointers are of different classes.
    for (QWidget *w : {static_cast<QWidget *>(m_lblProperty), static_cast<QWidget *>(m_eqeProperty),
                       static_cast<QWidget *>(m_qvbPropSearch)})
        w->setEnabled(m_steps.property);
    m_lblUnits->setEnabled(m_steps.unit);
    m_cboUnits->setEnabled(m_steps.unit);
    for (QWidget *w : {static_cast<QWidget *>(m_lblMoveIn), static_cast<QWidget *>(m_eqeMoveIn),
                       static_cast<QWidget *>(m_qvbMoveIn), static_cast<QWidget *>(m_lblRent)})
        w->setEnabled(m_steps.moveIn);
    Enable_RentGrid(m_steps.moveIn);
    showRentFromMoveIn();
}

void frmMoveTenant::Check_UpdateReady()
{
    // Judges the current texts and the unit selection rather than m_steps, so it has to be called
    // again after any change to one of them.
    m_qvbUpdate->setEnabled(moving::updateReady(m_eqeTenNum->text(), m_eqeProperty->text(), m_cboUnits->currentIndex() != -1,
                                                m_eqeMoveIn->text(), m_context.dateFormat));
}

// ---- move-in date

bool frmMoveTenant::eqeMoveIn_Validate()
{
    // An empty date may be left behind; a text that does not read as a date is refused and the
    // focus goes back to the box. False also stops qvbUpdate_Click, which runs this check through
    // takeEntry.
    if (!m_blnEdited)
        return true;
    const QString text = m_eqeMoveIn->text().trimmed();
    if (!text.isEmpty() && !typedDate(text, m_context.dateFormat)) {
        Dialogs::message(texts::invalidDate(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, texts::InvalidDateTitle, 1,
                         this);
        m_eqeMoveIn->setFocus();
        return false;
    }
    Check_UpdateReady();
    return true;
}

// A date in the box's own pattern, so that what it shows reads back as the same date.
void frmMoveTenant::showMoveIn(const QDate &date)
{
    m_eqeMoveIn->setText(QLocale().toString(date, EditBox::dateFormat(m_eqeMoveIn->editType())));
}

void frmMoveTenant::showCalendar()
{
    if (!m_eqeMoveIn->isEnabled())
        return;
    const std::optional<QDate> date = typedDate(m_eqeMoveIn->text().trimmed(), m_context.dateFormat);
    // Opens on the typed date when it reads and lies in 1753 or later, otherwise on today: a date
    // in 1700 or an empty box both open on today.
    m_mvwTent->setSelectedDate(date && date->year() >= 1753 ? *date : QDate::currentDate());
    m_mvwTent->adjustSize();
    m_mvwTent->move(m_eqeMoveIn->mapToGlobal(QPoint(0, m_eqeMoveIn->height())));
    m_mvwTent->show();
    m_mvwTent->setFocus();
}

// ---- rent schedule

void frmMoveTenant::Get_UnitRent(qint32 tenantId, qint32 unitId)
{
    // The periods are emptied before and again after a failed read, so the grid shows either a
    // complete schedule or none, not rows from another tenancy.
    m_rsRent.clear();
    if (m_context.connection && !readRentSchedule(*m_context.connection, tenantId, unitId, &m_rsRent)) {
        household::reportFailure(*m_context.connection, QStringLiteral("frmMoveTenant.Get_UnitRent"));
        m_rsRent.clear();
    }
    showRentSchedule();
}

void frmMoveTenant::showRentSchedule()
{
    // While set, this makes rentCellCommitted return at once, so filling the grid is not taken for
    // typing and written back. The rollback restores the earlier value, which matters when a
    // caller had already set it.
    const QScopedValueRollback<bool> busy(m_blnBusy, true);
    FlexGrid::FillGuard guard(*m_flgRent);
    // An empty schedule still gets one row: 0 periods give 1 row, 3 periods give 3. The cell rule
    // keeps that blank row read-only, since 0 is not below a size of 0.
    m_flgRent->setRows(std::max<int>(1, static_cast<int>(m_rsRent.size())));
    for (int row = 0; row < m_rsRent.size(); ++row)
        fillRentRow(row);
    m_flgRent->scrollToBottom();
    m_flgRent->setCurrentCell(-1, -1);
}

void frmMoveTenant::Enable_RentGrid(bool enabled)
{
    m_flgRent->setEnabled(enabled);
    // Disabling the grid also drops the periods in m_rsRent, unless m_blnBusy is set. Opening the
    // step again therefore needs a fresh Get_UnitRent, while the end of qvbUpdate_Click sets the
    // flag to keep the rows.
    if (!enabled && !m_blnBusy)
        Clear_RentGrid();
}

void frmMoveTenant::Clear_RentGrid()
{
    m_rsRent.clear();
    FlexGrid::FillGuard guard(*m_flgRent);
    m_flgRent->setRows(1);
    m_flgRent->setCurrentCell(-1, -1);
}

void frmMoveTenant::fillRentRow(int row)
{
    if (row < 0 || row >= m_rsRent.size())
        return;
    const RentRow &r = m_rsRent[row];
    // A period still being entered shows a blank amount instead of a zero one; any other period
    // with a zero rent shows it as currency.
    m_flgRent->setCellText(row, colAmount, beingEntered(r) && r.Rent.isZero() ? QString() : r.Rent.toCurrencyString());
    m_flgRent->setCellText(row, colStart, Display_Date(r.StartDate, m_context.dateFormat));
    m_flgRent->setCellText(row, colEnd, Display_Date(r.EndDate, m_context.dateFormat));
}

// Hands the typed value to storeTypedPeriod at once, under the tenancy and unit of the loaded
// record, without waiting for Update. The row is built as a copy, so m_rsRent[row] still holds the
// earlier value if the entry is not taken.
void frmMoveTenant::rentCellCommitted(int row, int column, const QString &text)
{
    if (m_blnBusy || !m_context.connection || row < 0 || row >= m_rsRent.size())
        return;
    const RentRow updated = withTypedCell(m_rsRent[row], column, text, m_context.dateFormat);
    if (!settleScheduleWrite(storeTypedPeriod(*m_context.connection, m_recTenant.Tenant_ID, m_recTenant.Unit_ID, row,
                                              updated, &m_rsRent),
                             *m_context.connection, QStringLiteral("frmMoveTenant.flgRent_LeaveCell"), this,
                             [this] { showStoredSchedule(); })) {
        // Puts the row back to what m_rsRent holds, replacing the text that was not taken.
        // fillRentRow checks the range again, which covers a list that has become shorter.
        fillRentRow(row);
        return;
    }
    // All rows are redrawn because storeTypedPeriod is given the whole list and may change more
    // than the typed row.
    for (int r = 0; r < m_rsRent.size(); ++r)
        fillRentRow(r);
    showRentFromMoveIn();
}

void frmMoveTenant::showStoredSchedule()
{
    showRentSchedule();
    showRentFromMoveIn();
}

void frmMoveTenant::addRentRow()
{
    // commitEditor stands last, so an open entry is committed only when a row can be added, and
    // before the list grows. If the entry is refused, nothing is appended.
    if (!m_context.connection || !m_flgRent->isEnabled() || m_recTenant.Tenant_ID <= 0 || !m_flgRent->commitEditor())
        return;
    // The new period lives on the screen until it has a start and an amount.
    m_rsRent.append(RentRow{});
    // The new row's index is the size less one: with two periods before, the third gets index 2;
    // on an empty schedule it is index 0, the place of the blank row.
    showAddedRow(m_flgRent, static_cast<int>(m_rsRent.size()) - 1, colAmount, [this](int r) {
        const QScopedValueRollback<bool> busy(m_blnBusy, true);
        fillRentRow(r);
    });
}

void frmMoveTenant::deleteRentRow(int row)
{
    // Nothing is removed on the header, the blank row or below the periods.
    if (!m_context.connection || row < 0 || row >= m_rsRent.size())
        return;
    if (Dialogs::message(texts::confirmDelete(QStringLiteral("Rent")), Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation,
                         texts::ConfirmDeleteTitle, 2, this)
        != Dialogs::Answer::Yes)
        return;
    // The callback and the success branch redraw the same way, so the grid and the rent line
    // follow m_rsRent in both cases.
    if (settleScheduleWrite(removePeriod(*m_context.connection, m_recTenant.Tenant_ID, m_recTenant.Unit_ID, row, &m_rsRent),
                            *m_context.connection, QStringLiteral("frmMoveTenant.flgRent_KeyDown"), this,
                            [this] { showStoredSchedule(); }))
        showStoredSchedule();
}

// ---- the move

namespace {

// Every open tenant screen, in the workspace or on its own.
QList<frmTenant *> openTenantScreens()
{
    // Top-level windows are tested themselves and then searched at every depth, because
    // findChildren does not include the widget it is called on.
    QList<frmTenant *> screens;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *screen = qobject_cast<frmTenant *>(top))
            screens.append(screen);
        screens.append(top->findChildren<frmTenant *>());
    }
    return screens;
}

}

void frmMoveTenant::qvbUpdate_Click()
{
    // Takes in what is still being typed before anything is decided: first the entry box, then the
    // grid's open cell. If either refuses its text, the move does not start.
    if (!m_qvbUpdate->isEnabled() || !LeaveCheck::takeEntry(this) || !m_flgRent->clearCurrentCell())
        return;
    // A period being entered moves nothing until it is complete.
    if (refuseUnfinishedPeriod(m_flgRent, m_rsRent, this))
        return;
    // A text that does not read becomes an invalid QDate, which is then put to moveInAllowed like
    // any other date.
    const QDate moveIn = typedDate(m_eqeMoveIn->text().trimmed(), m_context.dateFormat).value_or(QDate());
    if (!moving::moveInAllowed(moveIn, m_recTenant.MoveIn)) {
        refuseMoveIn(m_recTenant.MoveIn);
        return;
    }
    // Edits of the tenancy on a tenant screen belong to the unit it leaves: saved or dropped first.
    const qint32 fromUnitId = m_lngUnitID;
    for (frmTenant *screen : openTenantScreens()) {
        // The first screen that does not settle stops the move before anything of it is written;
        // screens settled earlier in the loop stay settled.
        if (!screen->settleTenancy(m_lngTenantID, fromUnitId))
            return;
    }
    m_qvbUpdate->setEnabled(false);
    if (Move_Tenant()) {
        const qint32 toUnitId = m_cboUnits->currentData().toInt();
        // The screens are gathered afresh, so no screen pointer is held from before the move.
        for (frmTenant *screen : openTenantScreens())
            screen->showMovedTenancy(m_lngTenantID, fromUnitId, toUnitId);
        // After a successful move the tenant side is shut too, leaving Close as the way on. After
        // a failed one it stays open, so a tenancy can be entered again.
        for (QWidget *w : {static_cast<QWidget *>(m_lblTenNum), static_cast<QWidget *>(m_eqeTenNum),
                           static_cast<QWidget *>(m_qvbTenantSearch), static_cast<QWidget *>(m_lvwTenant)})
            w->setEnabled(false);
        Verify_UnitOffered(m_lngPropertyID, m_cboUnits->currentData().toInt());
        Dialogs::message(moving::texts::moved(), Dialogs::Buttons::Ok, Dialogs::Icon::Information,
                         moving::texts::MovedTitle, 1, this);
    }
    // The greyed grid keeps the schedule the tenancy moved with.
    const QScopedValueRollback<bool> busy(m_blnBusy, true);
    Enable_MoveStep(false, moving::PropertyStep);
    // Repeated because readiness goes by the texts, which are still filled: a Check_UpdateReady
    // run since the first disabling would have offered Update again.
    m_qvbUpdate->setEnabled(false);
}

// Collects the request from the fields set by the earlier steps and turns each outcome into its
// message. Only Moved gives true, and the caller updates the open tenant screens on that.
bool frmMoveTenant::Move_Tenant()
{
    if (!m_context.connection)
        return false;
    moving::MoveRequest request;
    request.tenantId = m_lngTenantID;
    request.unitId = m_cboUnits->currentData().toInt();
    request.propertyId = m_lngPropertyID;
    request.oldUnitId = m_lngUnitID;
    request.oldPropertyId = m_recTenant.Property_ID;
    request.moveIn = typedDate(m_eqeMoveIn->text().trimmed(), m_context.dateFormat).value_or(QDate());
    request.today = QDate::currentDate();
    request.login = m_context.login;
    // Sends along the periods this screen holds, so that a schedule changed elsewhere is noticed
    // and comes back as ScheduleChanged instead of being moved unseen.
    request.read = storedPeriods(m_rsRent);
    const QString location = QStringLiteral("frmMoveTenant.Move_Tenant");
    QDate tenancyMoveIn;
    switch (moving::moveTenancy(*m_context.connection, request, &tenancyMoveIn)) {
    case moving::MoveResult::Moved:
        return true;
    case moving::MoveResult::TooEarly:
        // Shows the date moveTenancy gave back, not the one in m_recTenant, which had already
        // passed the check in qvbUpdate_Click.
        refuseMoveIn(tenancyMoveIn);
        return false;
    case moving::MoveResult::NotMovable:
        ErrorMessenger(ErrorNumbers::InvalidCall, moving::texts::notMovable(), location);
        return false;
    case moving::MoveResult::ScheduleChanged:
        // The callback reads the schedule of the unit being left again, so the grid and the rent
        // line show the periods as they now stand.
        settleScheduleWrite(ScheduleWrite::Changed, *m_context.connection, location, this, [this] {
            Get_UnitRent(m_lngTenantID, m_lngUnitID);
            showRentFromMoveIn();
        });
        return false;
    case moving::MoveResult::Failed:
        household::reportFailure(*m_context.connection, location);
        return false;
    }
    return false;
}

void frmMoveTenant::refuseMoveIn(const QDate &tenancyMoveIn)
{
    Dialogs::message(moving::texts::moveInTooEarly(Display_Date(tenancyMoveIn, m_context.dateFormat)),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, texts::InvalidInputTitle, 1, this);
    m_eqeMoveIn->setFocus();
}

// Runs after the move has succeeded, so a failure here is reported but does not undo it. The
// connection is used unchecked: a successful Move_Tenant has already proved there is one, and
// another caller would have to ensure the same.
void frmMoveTenant::Verify_UnitOffered(qint32 propertyId, qint32 unitId)
{
    if (!moving::expireUnitOffers(*m_context.connection, propertyId, unitId, m_context.login, QDate::currentDate()))
        household::reportFailure(*m_context.connection, QStringLiteral("frmMoveTenant.Verify_UnitOffered"));
}

}
