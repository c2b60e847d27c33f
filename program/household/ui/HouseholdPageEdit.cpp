// Editing on the household page: choosing a person, the detail cells, new members, the
// finder, writing and removing.
#include "program/household/ui/HouseholdPage.h"

#include "program/household/HouseholdStore.h"

#include "common/AmountEntry.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "platform/data/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormLayout.h"

#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

namespace household {

// Moves the page to another person. The outgoing one goes through Copy_DetailInfo and then
// Save_DetailInfo, in that order, because the save writes only what the records hold and would
// miss text still in an open editor. Entering the row already shown skips both.
void HouseholdPage::msfgName_EnterCell(int row)
{
    if (m_loading)
        return;
    // The person left is written first; a refused entry or a failed write keeps them shown.
    if (row != m_personRow && (!Copy_DetailInfo() || !Save_DetailInfo())) {
        // Putting the cursor back can enter this method again; m_loading makes that nested call
        // return at once.
        m_loading = true;
        m_msfgName->setCurrentCell(m_personRow, 0);
        m_loading = false;
        return;
    }
    Hide_Floaters();
    switch (m_category) {
    // The owner category has a single person, so whatever row was entered the cursor goes back to
    // row 0.
    case catOwner:
        m_loading = true;
        m_msfgName->setCurrentCell(0, 0);
        m_loading = false;
        return;
    case catIncome: {
        // Row 0 is the owner and row n is coApplicants[n - 1]. With two co-applicants rows 0 to 2
        // are people, and row 3 is ignored.
        if (row > m_members.coApplicants.size())
            return;
        m_personRow = row;
        highlightPerson(row);
        if (row == 0)
            Get_Income(m_host.ownerContactId(), m_host.ownerId());
        else
            Get_Income(m_members.coApplicants[row - 1].Contact_ID, m_host.ownerId());
        // A member not stored yet has no incomes to keep.
        m_msfgDetail->setEnabled(row == 0 || m_members.coApplicants[row - 1].Contact_ID != 0);
        // The settings are read for m_personRow, so this has to follow its assignment above.
        showBenefits(shownBenefits());
        Fill_DetailGrid();
        return;
    }
    default:
        break;
    }
    // Entering the list of an empty category begins its first member, so the detail grid has a
    // record to edit.
    if (memberCount(m_members, m_category) == 0) {
        startMember();
        return;
    }
    // A blank row below the last member leaves the person shown.
    if (row >= memberCount(m_members, m_category))
        return;
    m_personRow = row;
    highlightPerson(row);
    Fill_DetailGrid();
    placeFinder();
}

// Appends a blank member to the category shown and puts the cursor on its first value. The member
// is not marked as changed here: until a cell is committed, m_detailChanged stays as it was and
// leaving the person writes nothing for it.
void HouseholdPage::startMember()
{
    const int index = appendMember(m_members, m_category, m_host.ownerId(),
                                   defaultMoveIn(m_host.wantedMoveIn(), QDate::currentDate()));
    // A negative index means no member was appended, so the list and the person shown stay as they
    // are.
    if (index < 0)
        return;
    m_loading = true;
    // The list may already have a blank row below its last member. With two members the new index
    // is 2: a list of three rows is used as it is, one of two rows grows to three.
    if (m_msfgName->rowCount() <= index)
        m_msfgName->setRowCount(index + 1);
    m_msfgName->setItem(index, 0, new QTableWidgetItem(m_description.categories[m_category].newMember));
    m_msfgName->setCurrentCell(index, 0);
    m_loading = false;
    // Set by hand because the cursor move above ran under m_loading and so did not pass through
    // msfgName_EnterCell.
    m_personRow = index;
    highlightPerson(index);
    m_msfgDetail->setEnabled(true);
    Fill_DetailGrid();
    placeFinder();
    m_msfgDetail->moveTo(0, 1);
}

void HouseholdPage::insertMember()
{
    if (m_category == catOwner)
        return;
    // The people in Income come from the owner and the co-applicants, so nobody is added here; the
    // cursor just goes to the first amount.
    if (m_category == catIncome) {
        m_msfgDetail->moveTo(0, 1);
        return;
    }
    // The person shown is written before startMember changes m_personRow, since Save_DetailInfo
    // finds the member to write through that row.
    if (!Copy_DetailInfo() || !Save_DetailInfo())
        return;
    Hide_Floaters();
    startMember();
}

void HouseholdPage::Hide_Floaters()
{
    m_msfgDetail->hideEditors();
}

// Must come before Save_DetailInfo wherever a person or list is left: it moves pending entries
// from the widgets into the records, and only the records are written.
bool HouseholdPage::Copy_DetailInfo()
{
    if (!m_msfgDetail->commitEditor())
        return false;
    // The individual amount is normally taken when its field loses focus. Calling the handler here
    // includes text typed just before a save, while the field may still have the focus.
    if (m_indivChanged)
        txtIndiv_LostFocus();
    return true;
}

// Takes one committed cell into the record: converts the text by the row's kind, redraws the cell
// from the stored value, marks the change and, for a past move-out date, finally takes the member
// off the list.
void HouseholdPage::detailCommitted(int row, const QString &text, qint32 id)
{
    if (m_loading)
        return;
    const DetailRow r = detailRow(row);
    bool movedOut = false;
    switch (r.kind) {
    case RowKind::Option:
    case RowKind::RentCalculation:
    case RowKind::Gender:
        // These rows are chosen from a list, so the id is stored and the text is ignored.
        setValueAt(row, id);
        break;
    case RowKind::Date: {
        // The grid has already refused a text that is no date.
        const QDate date = EditBox::parseDate(text, EditBox::dateType(m_host.dateFormat()));
        if (!confirmMoveOut(row, date)) {
            // A No keeps the date the member had, in the cell and in an editor still open.
            {
                FlexGrid::FillGuard guard(*m_msfgDetail);
                fillDetailCell(row);
            }
            if (m_msfgDetail->editingCell().row == row && !m_msfgDetail->editBox()->isHidden())
                m_msfgDetail->editBox()->setText(m_msfgDetail->cellText(row, 1));
            return;
        }
        // An invalid date is stored as noDate().
        setValueAt(row, date.isValid() ? date : noDate());
        // Only a date before today counts as moved out. With today the 10th, a move-out on the 9th
        // removes the member from the list, while the 10th or later leaves them there.
        movedOut = row == moveOutRow(m_category) && date.isValid() && date < QDate::currentDate();
        break;
    }
    case RowKind::Amount:
        // Text that gives no amount once its commas are removed is stored as a default Currency.
        setValueAt(row, QVariant::fromValue(Remove_Commas(text).value_or(Currency())));
        break;
    case RowKind::None:
    // Checked rows change through checkedClicked, not through a committed text.
    case RowKind::Checked:
        return;
    default:
        setValueAt(row, text);
        break;
    }
    {
        FlexGrid::FillGuard guard(*m_msfgDetail);
        fillDetailCell(row);
    }
    // An editor still open shows the value as the cell now does, so it is not taken again.
    if (m_msfgDetail->editingCell().row == row && !m_msfgDetail->editBox()->isHidden())
        m_msfgDetail->editBox()->setText(m_msfgDetail->cellText(row, 1));
    // Income is written by row, so the row number is kept; saveIncomeRow uses it as the index into
    // m_incomes.
    if (m_category == catIncome)
        m_incomeRowsChanged.insert(row);
    markChanged();
    // A new name shows in the list at once.
    if (isMemberCategory(m_category) && row < 2 && m_personRow < m_msfgName->rowCount()) {
        const QString name = memberName(m_members, m_category, m_personRow);
        if (QTableWidgetItem *item = m_msfgName->item(m_personRow, 0); item && !name.trimmed().isEmpty())
            item->setText(name);
    }
    // Comes last because leaveMovedOut rebuilds the grids, after which this row and person are no
    // longer the ones shown.
    if (movedOut)
        leaveMovedOut();
}

// Answers true when there is nothing to ask: another row, an invalid date, no title for the
// question, or an empty question from the host. Otherwise only a Yes lets the date be stored.
bool HouseholdPage::confirmMoveOut(int row, const QDate &date)
{
    if (row != moveOutRow(m_category) || !date.isValid() || m_description.moveOutTitle.isEmpty())
        return true;
    const QString question = m_host.moveOutQuestion(memberName(m_members, m_category, m_personRow), date);
    if (question.isEmpty())
        return true;
    return Dialogs::message(question, Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation, m_description.moveOutTitle, 2,
                            this)
           == Dialogs::Answer::Yes;
}

// A member who has already moved out is written at once and leaves the list, which starts
// again at its first member.
void HouseholdPage::leaveMovedOut()
{
    const int category = m_category;
    // If the write fails the list is not read again, so the member and the date just entered stay
    // on the page.
    if (!saveMember(category, m_personRow))
        return;
    data::Connection *c = m_host.connection();
    if (!c)
        return;
    if (category == catCoApplicants)
        Get_CoAplicantInfo(*c, m_host.ownerId(), m_members.coApplicants, false);
    else
        Get_DependantInfo(*c, m_host.ownerId(), m_members.dependants, false);
    // The list was read without previous members, so the category must no longer be recorded as
    // showing them.
    m_previousShown.remove(category);
    Setup_DetailGrids();
}

// Only tells the user; the record keeps its former value. Date rows use the page's own wording,
// other rows the amount text with the row's caption.
void HouseholdPage::detailRefused(int row)
{
    const bool date = detailRow(row).kind == RowKind::Date;
    Dialogs::message(date ? m_description.invalidDateText : AmountEntry::invalidText(detailRow(row).caption.trimmed()),
                     Dialogs::Buttons::Ok,
                     Dialogs::Icon::Exclamation,
                     date ? m_description.invalidDateTitle : m_description.invalidAmountTitle);
}

void HouseholdPage::checkedClicked(int row)
{
    if (m_loading || m_category != catReferences || detailRow(row).kind != RowKind::Checked
        || m_personRow >= memberCount(m_members, m_category))
        return;
    // Any value other than 0 counts as checked, so a click turns it to 0, and 0 turns to 1.
    setValueAt(row, valueAt(row).toInt() == 0 ? 1 : 0);
    FlexGrid::FillGuard guard(*m_msfgDetail);
    fillDetailCell(row);
    markChanged();
}

void HouseholdPage::markChanged()
{
    if (m_category == catOwner)
        return;     // the owner's own record waits for the screen's save
    m_detailChanged = true;
    m_host.householdChanged(true);
}

// A member needs its owner stored: a new owner is saved through the screen first.
bool HouseholdPage::ownerStoredFirst()
{
    // A stored owner ends the test at once. Otherwise the save must succeed and also leave an id,
    // since members are written with that id.
    return m_host.ownerId() != 0 || (m_host.saveOwner() && m_host.ownerId() != 0);
}

// Writes one member of the given category, which need not be the one shown: saveBenefits calls
// this for co-applicants while Income is open. Without a connection or with an index outside the
// list it writes nothing and returns true.
bool HouseholdPage::saveMember(int category, int index)
{
    data::Connection *c = m_host.connection();
    if (!c || index < 0 || index >= memberCount(m_members, category))
        return true;
    if (!ownerStoredFirst())
        return false;
    // Read only after ownerStoredFirst, which may just have given a new owner its id. A member
    // begun while that id was 0 receives it below.
    const qint32 owner = m_host.ownerId();
    bool ok = true;
    bool stored = true;
    switch (category) {
    case catCoApplicants:
        if (m_members.coApplicants[index].Applicant_ID == 0)
            m_members.coApplicants[index].Applicant_ID = owner;
        ok = Save_CoApplicantMember(*c, m_members.coApplicants, index, m_host.login());
        // The social-assistance settings are part of the co-applicant's record, so this write
        // covers them and they need not wait any longer.
        if (ok)
            m_benefitsPending.remove(index);
        break;
    case catDependants:
        if (m_members.dependants[index].Applicant_ID == 0)
            m_members.dependants[index].Applicant_ID = owner;
        ok = Save_DependantMember(*c, m_members.dependants, index, m_host.login());
        break;
    case catReferences:
        if (m_members.references[index].Applicant_ID == 0)
            m_members.references[index].Applicant_ID = owner;
        ok = Save_ReferenceRow(*c, m_members.references, index, &stored);
        break;
    case catEmergContacts:
        if (m_members.emergContacts[index].Applicant_ID == 0)
            m_members.emergContacts[index].Applicant_ID = owner;
        ok = Save_EmergContactRow(*c, m_members.emergContacts, index, &stored);
        break;
    default:
        return true;
    }
    // A new reference or emergency contact without a name has nothing to store yet.
    if (ok && category == m_category)
        m_detailChanged = false;
    if (ok && stored && category == m_category && index < m_msfgName->rowCount()) {
        if (QTableWidgetItem *item = m_msfgName->item(index, 0))
            item->setText(memberName(m_members, category, index));
        if (index == m_personRow)
            placeFinder();
    }
    // Other co-applicants may still have settings waiting, so the screen is told the recomputed
    // state and not simply false.
    m_host.householdChanged(hasChanges());
    return ok;
}

bool HouseholdPage::saveIncomeRow(int row)
{
    data::Connection *c = m_host.connection();
    if (!c || row < 0 || row >= m_incomes.size())
        return true;
    if (!ownerStoredFirst())
        return false;
    IncomeInfo &e = m_incomes[row];
    if (e.Applicant_ID == 0)
        e.Applicant_ID = m_host.ownerId();
    // Only the owner's contact can be filled in here. A co-applicant who is not stored has none,
    // and the next test then leaves the row unwritten and still in the changed set.
    if (e.Contact_ID == 0 && incomeOwnerShown())
        e.Contact_ID = m_host.ownerContactId();
    if (e.Contact_ID == 0)
        return true;
    const bool ok = Save_IncomeRow(*c, m_incomes, row);
    if (ok)
        m_incomeRowsChanged.remove(row);
    // The page stays changed until the last row is written: with rows 0 and 3 changed, storing row
    // 0 leaves 3 in the set and the flag true.
    m_detailChanged = !m_incomeRowsChanged.isEmpty();
    Calculate_IncomeTotals();
    m_host.householdChanged(hasChanges());
    return ok;
}

bool HouseholdPage::saveBenefits()
{
    bool ok = true;
    // A copy of the set, because saveMember removes entries from m_benefitsPending while the loop
    // runs.
    const QList<int> pending = m_benefitsPending.values();
    for (int index : pending) {
        // An index past the present list has no co-applicant to write, so it is dropped instead of
        // staying pending.
        if (index < 0 || index >= m_members.coApplicants.size()) {
            m_benefitsPending.remove(index);
            continue;
        }
        if (saveMember(catCoApplicants, index))
            m_benefitsPending.remove(index);
        else
            ok = false;
    }
    return ok;
}

bool HouseholdPage::Save_DetailInfo()
{
    bool ok = true;
    if (m_detailChanged) {
        if (m_category == catIncome) {
            const QList<int> rows = m_incomeRowsChanged.values();
            // The call stands before "&& ok" so that the remaining rows are still written after
            // one fails.
            for (int row : rows)
                ok = saveIncomeRow(row) && ok;
        } else if (isMemberCategory(m_category)) {
            ok = saveMember(m_category, m_personRow);
        } else {
            // Reached in the owner category, whose record is stored by the screen, so the page has
            // nothing of its own to write.
            m_detailChanged = false;
        }
    }
    // Again called first, so waiting settings are tried even when the person's own write failed.
    ok = saveBenefits() && ok;
    m_host.householdChanged(hasChanges());
    return ok;
}

// Fills a member not stored yet from an existing contact. A member that already has a key is left
// alone, because the contact found replaces the entry at m_personRow.
void HouseholdPage::findMember()
{
    if (m_category != catCoApplicants && m_category != catDependants)
        return;
    if (m_personRow < 0 || m_personRow >= memberCount(m_members, m_category)
        || memberKey(m_members, m_category, m_personRow) != 0)
        return;
    data::Connection *c = m_host.connection();
    // The open editor is closed first; otherwise its text could be committed later over the
    // details of the contact found.
    if (!c || !m_msfgDetail->commitEditor())
        return;
    const qint32 contact = m_host.findContact(this);
    if (contact <= 0)
        return;
    const bool ok = m_category == catCoApplicants
        ? Get_NewCoApplicant(*c, contact, m_members.coApplicants, m_personRow, m_host.ownerId())
        : Get_NewDependant(*c, contact, m_members.dependants, m_personRow, m_host.ownerId());
    if (!ok)
        return;
    m_picFloat->hide();
    // The contact's details are only in the records so far; the mark makes the next save of the
    // page write them.
    markChanged();
    Fill_DetailGrid();
    if (QTableWidgetItem *item = m_msfgName->item(m_personRow, 0))
        item->setText(memberName(m_members, m_category, m_personRow));
}

// Removes the person shown after a confirmation. The grids are rebuilt only once the store has
// accepted the removal, so after a failure the member stays listed.
void HouseholdPage::deleteMember()
{
    const int category = m_category;
    const int index = m_personRow;
    if (!isMemberCategory(category) || index < 0 || index >= memberCount(m_members, category))
        return;
    if (!m_msfgDetail->commitEditor())
        return;
    const CategoryText &words = m_description.categories[category];
    if (Dialogs::message(QStringLiteral("Are you sure that you want to delete the\r\nselected ") + words.deleteNoun
                             + QLatin1Char('?'),
                         Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation, words.deleteTitle, 2, this)
        != Dialogs::Answer::Yes)
        return;
    data::Connection *c = m_host.connection();
    if (!c)
        return;
    // Other members' settings waiting to be written go first; the list is read again after.
    saveBenefits();
    Hide_Floaters();
    const qint32 owner = m_host.ownerId();
    const QString location = m_description.location + QLatin1Char('.');
    bool ok = true;
    // A member without a key was never stored, so there is nothing to delete; the fresh read in
    // afterDelete drops it from the list.
    if (memberKey(m_members, category, index) != 0) {
        switch (category) {
        case catCoApplicants:
            ok = Delete_CoApplicantMember(*c, owner, m_members.coApplicants[index],
                                          location + QStringLiteral("Delete_CoApplicant"));
            break;
        case catDependants:
            ok = Delete_DependantMember(*c, owner, m_members.dependants[index],
                                        location + QStringLiteral("Delete_Dependant"));
            break;
        case catReferences:
            ok = Delete_ReferenceRow(*c, owner, m_members.references[index], location + QStringLiteral("Delete_Reference"));
            break;
        default:
            ok = Delete_EmergContactRow(*c, owner, m_members.emergContacts[index],
                                        location + QStringLiteral("Delete_EmergContact"));
            break;
        }
    }
    if (!ok)
        return;
    // Pending edits belonged to the removed member. Left set, the flag would make the next save
    // write whoever takes the same row.
    m_detailChanged = false;
    afterDelete(category);
    m_host.householdChanged(hasChanges());
}

// Reads the category again and chooses a neighbour of the removed member. The caller has already
// checked the connection that is dereferenced here.
void HouseholdPage::afterDelete(int category)
{
    data::Connection &c = *m_host.connection();
    const qint32 owner = m_host.ownerId();
    m_previousShown.remove(category);
    switch (category) {
    case catCoApplicants: Get_CoAplicantInfo(c, owner, m_members.coApplicants, false); break;
    case catDependants: Get_DependantInfo(c, owner, m_members.dependants, false); break;
    case catReferences: Get_ReferenceInfo(c, owner, m_members.references); break;
    default: Get_EmergContactInfo(c, owner, m_members.emergContacts); break;
    }
    // Kept before Setup_DetailGrids, which goes back to the first person.
    const int before = m_personRow;
    Setup_DetailGrids();
    m_optDetail[category]->setFocus();
    const int last = memberCount(m_members, category) - 1;
    // With one member or none left, the first row chosen by the rebuild is already right.
    if (last > 0) {
        // The member who followed takes the place. Of four, removing index 1 selects index 1
        // again, while removing index 3 leaves last at 2 and selects 2.
        const int row = std::min(before, last);
        m_loading = true;
        m_msfgName->setCurrentCell(row, 0);
        m_loading = false;
        m_personRow = row;
        highlightPerson(row);
        Fill_DetailGrid();
        placeFinder();
    }
}

void HouseholdPage::reloadOwnerIncome()
{
    // Other categories show no incomes and read them when Income is next opened, so nothing is
    // rebuilt for them.
    if (m_category == catIncome)
        Setup_DetailGrids();
}

bool HouseholdPage::showPreviousMembers(int category, bool previous)
{
    data::Connection *c = m_host.connection();
    if ((category != catCoApplicants && category != catDependants) || !c || m_host.ownerId() == 0)
        return false;
    // Reading the list again replaces its records, so unsaved entries would be lost if they were
    // not written first.
    if (!Copy_DetailInfo() || !Save_DetailInfo())
        return false;
    const bool ok = category == catCoApplicants
        ? Get_CoAplicantInfo(*c, m_host.ownerId(), m_members.coApplicants, previous)
        : Get_DependantInfo(*c, m_host.ownerId(), m_members.dependants, previous);
    if (previous)
        m_previousShown.insert(category);
    else
        m_previousShown.remove(category);
    Setup_DetailGrids();
    return ok;
}

}
