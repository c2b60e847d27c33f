// The Wait List page: where and when the applicant wants to live, and the units that fit.
#include "program/applicants/frmApplicant.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/WaitCursor.h"
#include "program/household/ui/HouseholdPage.h"

#include "program/applicants/ApplicantScreenRules.h"
#include "program/applicants/OfferRecords.h"
#include "program/applicants/OfferScreenRules.h"
#include "program/applicants/WaitListRules.h"
#include "program/rules/OfferChecks.h"

#include "common/CurrentError.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "common/OptionLists.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

namespace applicants {

namespace {

// Reads the rows in list order, so entry i is row i. showTicks writes back by that position and
// not by id, so a list must not be refilled between the two calls.
QVector<ListEntry> entriesOf(const QListWidget *list)
{
    QVector<ListEntry> entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append({list->item(i)->data(Qt::UserRole).toInt(), list->item(i)->checkState() == Qt::Checked});
    return entries;
}

// Stops at the shorter of the two, so a vector of another length cannot index past either end.
// Each tick that changes raises itemChanged, which reaches lstWaitList_Click; a caller that does
// not want that handled sets m_bolLoading first.
void showTicks(QListWidget *list, const QVector<ListEntry> &entries)
{
    for (int i = 0; i < list->count() && i < entries.size(); ++i)
        list->item(i)->setCheckState(entries[i].ticked ? Qt::Checked : Qt::Unchecked);
}

// Qt draws a tick box only once an item holds a check state, so the flag alone is not enough and
// Unchecked is set explicitly.
void makeCheckable(QListWidget *list)
{
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

}

void frmApplicant::connectWaitList()
{
    // itemChanged reports ticks made by keyboard as well as by mouse, but also those set from
    // code, which is why lstWaitList_Click tests m_bolLoading.
    for (QListWidget *list : {m_lstWLMunicipality, m_lstWLProperty, m_lstWLUnitType})
        connect(list, &QListWidget::itemChanged, this, [this, list](QListWidgetItem *item) { lstWaitList_Click(list, item); });
    // activated is raised by the user's choice and not by setCurrentIndex, so showing a record
    // does not count as changing it.
    connect(m_cboWLPriority, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { cboWLPriority_Click(index); });
    connect(m_qvbWLMoveIn, &QAbstractButton::clicked, this, [this] { showCalendar(4); });
    connect(m_eqeWLMoveIn, &EditBox::calendarRequested, this, [this] { showCalendar(4); });
    connect(m_qvbGo, &QAbstractButton::clicked, this, [this] { Get_WaitList(); });
    connect(m_flgWaitList, &QTableWidget::cellClicked, this, [this] { flgWaitList_Click(); });
}

// The property list is not loaded here, because its content depends on the municipality ticks;
// Load_WaitPropertyList builds it. Without a connection the date style is still set and the lists
// are left as they are.
void frmApplicant::loadWaitListOptions()
{
    // One date style on every screen: the company's.
    m_eqeWLMoveIn->setEditType(EditBox::dateType(m_context.dateFormat));
    if (!m_context.connection)
        return;
    Load_OptionsList(*m_lstWLMunicipality, *m_context.connection, optMunicipality, true, true, m_context.gOption);
    Load_OptionsList(*m_lstWLUnitType, *m_context.connection, optUnitType, true, true, m_context.gOption);
    makeCheckable(m_lstWLMunicipality);
    makeCheckable(m_lstWLUnitType);
}

void frmApplicant::clearWaitList()
{
    // One default entry per row, so that showTicks reaches the end of each list.
    for (QListWidget *list : {m_lstWLMunicipality, m_lstWLProperty, m_lstWLUnitType})
        showTicks(list, QVector<ListEntry>(list->count()));
    m_txtWLFloor->clear();
    m_eqeWLMoveIn->clear();
    m_cboWLPriority->setCurrentIndex(-1);
    m_flgWaitList->setRowCount(0);
}

void frmApplicant::displayWaitList()
{
    const ApplicantInfo &a = m_udtApplicant;
    // The combo index is itself the stored value, as cboWLPriority_Click writes it back unchanged.
    // A value outside 0 to 2 shows as no choice.
    m_cboWLPriority->setCurrentIndex(a.WL_Priority >= 0 && a.WL_Priority <= 2 ? a.WL_Priority : -1);
    // A floor of zero or less shows as an empty box, while 3 shows as "3".
    m_txtWLFloor->setText(a.WL_Floor > 0 ? QString::number(a.WL_Floor) : QString());
    m_eqeWLMoveIn->setText(Display_Date(QVariant(a.WL_MoveIn), m_context.dateFormat));
}

// Rebuilds the property list from the ticks shown in the municipality list, not from the record,
// so those ticks must be up to date before the call. The new rows all start unticked;
// Select_WaitListCriteria(true) puts the stored ticks back.
void frmApplicant::Load_WaitPropertyList()
{
    // The earlier value is put back at the end instead of false, so a call made during a larger
    // load does not switch the handlers on too soon.
    const bool was = m_bolLoading;
    m_bolLoading = true;
    QList<qint32> municipalities;
    const QVector<ListEntry> ticked = entriesOf(m_lstWLMunicipality);
    // A tick on the first row sends an empty list to readWaitProperties, the same as no ticks at
    // all. With the first row clear and ids 4 and 7 ticked, the list sent is 4, 7.
    const bool all = !ticked.isEmpty() && ticked.first().ticked;
    if (!all)
        for (const ListEntry &e : ticked)
            if (e.ticked && e.id != 0)
                municipalities << e.id;
    m_lstWLProperty->clear();
    // "All" takes the first row with id 0 and is added before the read, so it is there even
    // without a connection.
    auto *first = new QListWidgetItem(QStringLiteral("All"), m_lstWLProperty);
    first->setData(Qt::UserRole, 0);
    QVector<std::pair<qint32, QString>> properties;
    if (m_context.connection && !readWaitProperties(*m_context.connection, municipalities, &properties))
        ErrorADO(*m_context.connection, QStringLiteral("frmApplicant.Load_WaitPropertyList"));
    for (const auto &[id, name] : properties) {
        auto *item = new QListWidgetItem(name, m_lstWLProperty);
        item->setData(Qt::UserRole, id);
    }
    makeCheckable(m_lstWLProperty);
    m_bolLoading = was;
}

// Ticks the lists from the record's stored text. What tickStored returns replaces that text, so
// the record itself can change here. With propertyListOnly the other two lists keep their ticks,
// which suits a call made after only the property list was rebuilt.
void frmApplicant::Select_WaitListCriteria(bool propertyListOnly)
{
    const bool was = m_bolLoading;
    m_bolLoading = true;
    ApplicantInfo &a = m_udtApplicant;
    const QList<std::pair<QListWidget *, QString *>> lists = {
        {m_lstWLMunicipality, &a.WL_Municipality}, {m_lstWLProperty, &a.WL_Property}, {m_lstWLUnitType, &a.WL_UnitType}};
    for (const auto &[list, field] : lists) {
        if (propertyListOnly && list != m_lstWLProperty)
            continue;
        QVector<ListEntry> entries = entriesOf(list);
        *field = tickStored(entries, *field);
        showTicks(list, entries);
    }
    m_bolLoading = was;
}

void frmApplicant::lstWaitList_Click(QListWidget *list, QListWidgetItem *item)
{
    if (m_bolLoading)
        return;
    const bool was = m_bolLoading;
    m_bolLoading = true;
    // Qt has already changed the clicked item when this runs, so the entries hold its new state
    // and applyListClick works from there.
    QVector<ListEntry> entries = entriesOf(list);
    const int clicked = list->row(item);
    applyListClick(entries, clicked);
    const QString ids = criteriaList(entries);
    // A list the column cannot hold whole is refused, never cut.
    if (ids.size() > WaitListWidth) {
        // Only the clicked row needs undoing: showTicks has not run and the record still holds its
        // earlier text. m_bolLoading is still set, so this change does not start the handler
        // again.
        item->setCheckState(Qt::Unchecked);
        m_bolLoading = was;
        Dialogs::message(QStringLiteral("Too many entries are selected: the list cannot be stored.") + QStringLiteral("\r\n")
                             + QStringLiteral("Please select fewer entries, or \"All\"."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Invalid Input"));
        return;
    }
    showTicks(list, entries);
    ApplicantInfo &a = m_udtApplicant;
    (list == m_lstWLMunicipality ? a.WL_Municipality : list == m_lstWLProperty ? a.WL_Property : a.WL_UnitType) = ids;
    m_bolLoading = was;
    // Another choice of municipalities changes which properties are listed. The rebuild reads the
    // ticks that showTicks has just set, then the ticks for the properties are restored from
    // WL_Property.
    if (list == m_lstWLMunicipality) {
        Load_WaitPropertyList();
        Select_WaitListCriteria(true);
    }
    markChanged();
}

void frmApplicant::cboWLPriority_Click(int index)
{
    if (m_bolLoading)
        return;
    m_udtApplicant.WL_Priority = index;
    markChanged();
}

// The floor and the move-in date reach the record when they are left; *handled says the
// field was one of them.
bool frmApplicant::leaveWaitListField(QWidget *field, bool *handled)
{
    *handled = field == m_txtWLFloor || field == m_eqeWLMoveIn;
    if (field == m_txtWLFloor) {
        const std::optional<qint32> floor = parseFloor(m_txtWLFloor->text());
        // On refusal the record keeps its previous floor. *handled is already true by then, so the
        // caller can tell a refused entry from a field that belongs to another page.
        if (!floor)
            return false;
        m_udtApplicant.WL_Floor = *floor;
    } else if (field == m_eqeWLMoveIn) {
        // An empty box is the empty date.
        const auto date = parseEntryDate(m_eqeWLMoveIn->text(), m_context.dateFormat);
        if (!date)
            return false;
        m_udtApplicant.WL_MoveIn = *date;
    }
    return true;
}

void frmApplicant::Get_WaitList()
{
    if (!m_context.connection)
        return;
    // A floor or date still being typed has to reach the record first, since the criteria below
    // are read from m_udtApplicant and not from the boxes.
    LeaveCheck::takeEntry(this);
    ListingOptions options;
    options.rentOptions = m_context.rentOptions;
    options.scales = m_context.rentScales;
    options.codes = OptionLists::showsCode(m_context.gOption);
    options.today = offerToday();
    QVector<UnitOffer> rows;
    ProposedRent warning;
    MatchOutcome outcome;
    {
        // The inner block ends the wait cursor before any of the messages below appears.
        const WaitCursor busy;
        const WaitListCriteria criteria = criteriaOf(m_udtApplicant);
        RentHousehold rentFor = rentHouseholdOf(m_udtApplicant);
        // Dependants are counted from the household page's own list, not from the applicant
        // record.
        rentFor.hasDependants = !m_household->members().dependants.isEmpty();
        outcome = listUnits(*m_context.connection, criteria, rentFor, options, &rows, &warning);
        // Cleared whatever the outcome, so the cases that return early leave no rows from an
        // earlier search.
        m_flgWaitList->setRowCount(0);
    }
    const QString location = QStringLiteral("frmApplicant.Get_WaitList");
    switch (outcome) {
    case MatchOutcome::NoUnits:
        Dialogs::message(QStringLiteral("There are no Units available that match the Applicants criteria.\r\n"
                                        "Please ensure that there are Units available and/or adjust\r\n"
                                        "the Applicant's criteria."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("No Units Available"));
        return;
    case MatchOutcome::ListRefused:
        ErrorMessenger(ErrorNumbers::TypeMismatch, QStringLiteral("The wait-list criteria are not lists of IDs."), location);
        return;
    case MatchOutcome::Failed:
        ErrorADO(*m_context.connection, location);
        return;
    case MatchOutcome::Listed:
        break;
    }
    m_flgWaitList->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const MatchedUnit &u = rows[r].unit;
        auto *picture = new QTableWidgetItem;
        // Picture numbers start at 1 and the images at 0, so picture 2 is image 1. value() gives
        // an empty icon when there is no such image.
        picture->setIcon(m_context.gridImages.value(offerPicture(rows[r]) - 1));
        m_flgWaitList->setItem(r, 0, picture);
        const QDate available = u.availableDate();
        // The order here is the column order, shifted by one because column 0 holds the picture.
        // Floors are stored from zero, so a stored 0 is shown as 1.
        const QStringList cells = {options.codes ? u.municipalityCode : u.municipalityName, u.propertyName, u.unitNumber,
                                   unitStatusWord(u.unitStatus),
                                   available.isValid() ? Display_Date(available, m_context.dateFormat) : QString(),
                                   rows[r].proposedRent.toCurrencyString(), u.rent.toCurrencyString(),
                                   options.codes ? u.unitTypeCode : u.unitTypeName, QString::number(u.floor + 1)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Entries 5 and 6 are the proposed rent and the unit's rent, which land in grid
            // columns 6 and 7.
            if (c == 5 || c == 6)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 0 && cells[c].isEmpty())
                item->setToolTip(QStringLiteral("The Property has no Municipality: set it on the Other page of the Property screen."));
            m_flgWaitList->setItem(r, c + 1, item);
        }
    }
    reportProposedRent(warning, location);
}

void frmApplicant::flgWaitList_Click()
{
    Dialogs::message(QStringLiteral("The Wait List is for a quick display of the\r\n"
                                    "Units available to the Applicant. To offer\r\n"
                                    "a Unit to the Applicant please use the Offers\r\n"
                                    "tab or the Offers form."),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Information, QStringLiteral("Display Only"));
}

}
