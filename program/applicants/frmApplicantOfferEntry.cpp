// Entering offers on the Offers page: a new offer typed into an empty column, edits of the
// open offers, and storing them with the applicant's Save.
#include "program/applicants/frmApplicant.h"

#include "program/applicants/ApplicantScreenRules.h"
#include "program/applicants/OfferScreenRules.h"
#include "program/household/ui/HouseholdPage.h"
#include "program/rules/OfferChecks.h"
#include "program/rules/RecordLookups.h"

#include "common/AmountEntry.h"
#include "common/DialogService.h"
#include "common/Messengers.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"

#include <QTimer>

namespace applicants {

// The date the context supplies wins over the system clock. Checks, default dates and saves in
// this class ask here, so an offer is judged and stored against the same notion of today.
QDate frmApplicant::offerToday() const
{
    return m_context.today ? m_context.today() : QDate::currentDate();
}

// Gives the record behind a column, or null for a column that cannot be edited: read-only, blocked
// or still empty. While a new offer is being entered the stored columns count as read-only, so
// they give null too. The pointer leads into m_storedOffers or to m_newOffer and must not be kept
// across a reload of the offers.
StoredOffer *frmApplicant::offerAt(int column)
{
    switch (offerColumnKind(column)) {
    case OfferColumn::Open:
        return &m_storedOffers[column];
    case OfferColumn::New:
        return &m_newOffer;
    default:
        return nullptr;
    }
}

// Status -1 means no status yet, which fillOfferColumn draws in the normal text colour like an
// open offer. Column -1 matches no grid column, so flag and column have to be reset together.
void frmApplicant::clearNewOffer()
{
    m_newOffer = StoredOffer{};
    m_newOffer.status = -1;
    m_bolNewOffer = false;
    m_intNewOfferCol = -1;
}

// A typed value is refused, and the cell keeps what it showed, unless it fits the field.
bool frmApplicant::offerCellCheck(int row, int column, const QString &text)
{
    // Without a connection the property and unit rules cannot be asked, so every entry is refused
    // here rather than taken unchecked.
    if (!m_context.connection)
        return false;
    data::Connection &c = *m_context.connection;
    const ApplicantInfo &a = m_udtApplicant;
    // The move-in date the eligibility rules work with comes from the applicant's wait list entry
    // and today, not from the move-in cell of this offer.
    const QDate moveIn = proposedMoveIn(a.WL_MoveIn, offerToday());
    const EditBox::EditType dateType = EditBox::dateType(m_context.dateFormat);
    switch (row) {
    case rowProperty:
        return Valid_OfferProperty(c, text, moveIn, a.WL_Property, a.WL_Municipality, a.WL_UnitType, a.WL_Floor,
                                   offerToday());
    case rowUnit: {
        // The offer's own property, for a stored offer as for the new one.
        const StoredOffer *offer = offerAt(column);
        return offer
               && Valid_OfferUnit(c, text, a.ID, moveIn, offer->propertyId, a.WL_UnitType, a.WL_Floor, offerToday());
    }
    case rowOffered:
    case rowMoveIn:
        return EditBox::parseDate(text, dateType).isValid();
    // The expiry is the one date that may be left empty. An empty offer date or move-in date does
    // not parse and is refused by the case above.
    case rowExpires:
        return text.isEmpty() || EditBox::parseDate(text, dateType).isValid();
    case rowRent:
        return offerRentEntry(text).has_value();
    default:
        return true;
    }
}

// Explains a refused entry by its row. The date rows share the default branch, since they fail for
// the same reason. Save_OfferInfo also calls this with rowUnit when a stored offer's unit does not
// belong to its property.
void frmApplicant::offerEntryRefused(int row)
{
    const auto box = [](const QString &text, const QString &title) {
        Dialogs::message(text, Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, title);
    };
    switch (row) {
    case rowProperty:
        box(QStringLiteral("The Property entered does not meet the selected Wait List criteria.\r\n"
                           "Please enter an eligible Property or use the finder."),
            texts::InvalidInputTitle);
        break;
    case rowUnit:
        box(QStringLiteral("The Unit entered does not meet the selected Wait List criteria and the\r\n"
                           "selected Property. Please enter an eligible Unit or use the finder."),
            texts::InvalidInputTitle);
        break;
    case rowRent:
        box(AmountEntry::invalidText(QStringLiteral("Proposed Rent")), texts::InvalidInputTitle);
        break;
    default:
        box(texts::invalidDate(), texts::InvalidDateTitle);
        break;
    }
}

// Takes a value that has passed offerCellCheck into the record behind the column, redraws the
// column from that record and marks the change. Property and unit go their own ways, because each
// brings further fields with it.
void frmApplicant::offerCellCommitted(int row, int column, const QString &text)
{
    if (!m_context.connection)
        return;
    data::Connection &c = *m_context.connection;
    // Has to be set before the property is fetched: Fetch_OfferProperty takes its target column
    // from m_offerColumn, not from a parameter.
    m_offerColumn = column;
    // Handled before offerAt is asked, because an empty column has no record yet and would give
    // null. Typing the property is what creates the new offer.
    if (row == rowProperty) {
        Fetch_OfferProperty(Return_PropertyID(c, text));
        return;
    }
    StoredOffer *offer = offerAt(column);
    if (!offer)
        return;
    if (row == rowUnit) {
        takeUnit(column, Return_UnitID(c, text, offer->propertyId));
        return;
    }
    const EditBox::EditType dateType = EditBox::dateType(m_context.dateFormat);
    switch (row) {
    case rowOffered:
        offer->offerDate = EditBox::parseDate(text, dateType);
        // A new offer date moves the expiry along when offerExpiry gives a date for the configured
        // number of days; otherwise the expiry already there stays. The date available depends on
        // the offer date as well and is worked out again next.
        if (const std::optional<QDate> expires = offerExpiry(offer->offerDate, m_context.offerDays))
            offer->expires = *expires;
        Set_OfferDateAvail(*offer);
        break;
    case rowExpires:
        offer->expires = text.isEmpty() ? QDate() : EditBox::parseDate(text, dateType);
        break;
    case rowMoveIn:
        offer->proMoveIn = EditBox::parseDate(text, dateType);
        break;
    case rowRent:
        // The check has already parsed this text once. Should it give no amount here, the rent
        // simply stays as it was.
        offer->rent = offerRentEntry(text).value_or(offer->rent);
        break;
    case rowComment:
        offer->comment = text.trimmed();
        break;
    default:
        return;
    }
    fillOfferColumn(column, *offer);
    // An edit of a stored offer and one of the new offer are flagged apart, so that Save_OfferInfo
    // writes the stored offers back just when one of them was touched.
    offerChanged(offerColumnKind(column) == OfferColumn::Open);
}

// Lets the user pick a property or a unit from a list. The unit finder needs an offer that already
// has a property, since it lists units of that property. The id stays 0 when no finder applies or
// nothing is chosen, and the cell is then left alone.
void frmApplicant::offerFinder(int row, int column)
{
    if (!m_context.connection)
        return;
    data::Connection &c = *m_context.connection;
    const StoredOffer *offer = offerAt(column);
    qint32 id = 0;
    if (row == rowProperty && m_context.findPropertyOffer)
        id = m_context.findPropertyOffer(this, m_udtApplicant);
    else if (row == rowUnit && offer && offer->propertyId > 0 && m_context.findUnitOffer)
        id = m_context.findUnitOffer(this, m_udtApplicant, offer->propertyId, offer->propertyName);
    if (id <= 0)
        return;
    // The choice goes into the cell as if typed; the finder lists only what may be offered.
    const QString number = row == rowProperty ? Return_PropertyNumber(c, id) : Return_UnitNumber(c, id);
    m_msfgOffer->applyFinderResult(row, column, number);
}

// Puts a property into the column in m_offerColumn. An empty column becomes the new offer, the new
// offer starts over if the property differs, and an open stored offer keeps its unit for the
// moment. That last case is why Save_OfferInfo compares unit and property before it writes.
void frmApplicant::Fetch_OfferProperty(qint32 propertyId)
{
    if (!m_context.connection || propertyId <= 0)
        return;
    OfferProperty property;
    bool found = false;
    if (!readOfferProperty(*m_context.connection, propertyId, &property, &found)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmApplicant.Fetch_OfferProperty"));
        return;
    }
    if (!found)
        return;
    const int column = m_offerColumn;
    // Read before clearNewOffer and the flags below change the answer: once m_bolNewOffer is set,
    // the same column is reported as New instead of Candidate.
    const OfferColumn kind = offerColumnKind(column);
    if (kind == OfferColumn::Candidate) {
        clearNewOffer();
        m_bolNewOffer = true;
        // From here on offerAt finds m_newOffer for this column, so the code below fills a fresh
        // offer and a stored one the same way.
        m_intNewOfferCol = column;
    } else if (kind == OfferColumn::New && m_newOffer.propertyId != property.id) {
        // Another property: the new offer's unit and what came with it no longer apply.
        m_newOffer = StoredOffer{};
        m_newOffer.status = -1;
    }
    StoredOffer *offer = offerAt(column);
    if (!offer)
        return;
    offer->propertyId = property.id;
    offer->propertyNumber = property.number;
    offer->propertyName = property.name;
    fillOfferColumn(column, *offer);
    offerChanged(kind == OfferColumn::Open);
    moveOfferCell(rowProperty, column, rowUnit);
}

// The unit as an offer takes it; false when there is none or the read failed (reported).
bool frmApplicant::offerUnit(qint32 unitId, OfferUnit *unit, const QString &location)
{
    bool found = false;
    // The connection is used without a test, so callers must have made sure that there is one.
    if (!readOfferUnit(*m_context.connection, unitId, unit, &found)) {
        ErrorADO(*m_context.connection, location);
        return false;
    }
    return found;
}

// Puts a chosen unit into an offer. For the new offer this also sets status, dates and rent,
// through Fetch_OfferPropUnit. A stored offer takes just the unit and its market rent; its dates
// and proposed rent stay until the user edits them or recalculates the rent.
void frmApplicant::takeUnit(int column, qint32 unitId)
{
    if (unitId <= 0 || !m_context.connection)
        return;
    if (offerColumnKind(column) == OfferColumn::New) {
        Fetch_OfferPropUnit(unitId);
        return;
    }
    StoredOffer *offer = offerAt(column);
    if (!offer)
        return;
    OfferUnit unit;
    if (!offerUnit(unitId, &unit, QStringLiteral("frmApplicant.msfgOffer_LeaveCell")))
        return;
    offer->unitId = unit.id;
    offer->unitNumber = unit.unitNumber;
    offer->marketRent = unit.rent;
    fillOfferColumn(column, *offer);
    offerChanged(true);
    // The offer's own id goes along so that the count can tell it from other offers on the unit.
    // The new offer passes 0, having no id before it is stored.
    warnUnitOffered(unit.id, offer->id);
}

// Offering a unit another applicant's open offer holds is allowed, with a word.
void frmApplicant::warnUnitOffered(qint32 unitId, qint32 offerId)
{
    qint32 others = 0;
    if (!openOffersOnUnit(*m_context.connection, unitId, offerId, &others)) {
        ErrorADO(*m_context.connection, QStringLiteral("frmApplicant.Fetch_OfferPropUnit"));
        return;
    }
    if (others > 0)
        Dialogs::message(unitOfferedElsewhere(), Dialogs::Buttons::Ok, Dialogs::Icon::Information,
                         QStringLiteral("Offer"));
}

// Works out the proposed rent for this household in this unit. The rent is written through the
// pointer after a successful calculation and not before, so on failure the caller's amount is
// untouched. qvbRecalcRent_Click relies on this, as it passes the stored offer's own rent field.
bool frmApplicant::offerRent(const OfferUnit &unit, Currency *rent, const QString &location)
{
    RentHousehold household = rentHouseholdOf(m_udtApplicant);
    // Dependants are taken from the household page as it stands now, so members entered but not
    // yet saved already count.
    household.hasDependants = !m_household->members().dependants.isEmpty();
    ListingOptions options;
    options.rentOptions = m_context.rentOptions;
    options.scales = m_context.rentScales;
    options.today = offerToday();
    ProposedRent result;
    if (!proposeRent(*m_context.connection, household, unit.rent, unit.pScale, unit.mScale, options, &result)) {
        ErrorADO(*m_context.connection, location);
        return false;
    }
    reportProposedRent(result, QStringLiteral("modGeneral.Return_ProposedRent"));
    *rent = result.rent;
    return true;
}

// m_bolOfferChanged covers both kinds of change, and m_storedOffersChanged narrows it to the
// stored offers. The first makes Save_OfferInfo run at all, the second makes it write the stored
// offers.
void frmApplicant::offerChanged(bool storedOffer)
{
    if (storedOffer)
        m_storedOffersChanged = true;
    m_bolOfferChanged = true;
    m_qvbSave->setEnabled(true);
}

// The user goes on with the next field, unless the grid was left meanwhile.
void frmApplicant::moveOfferCell(int fromRow, int column, int toRow)
{
    // The move waits until control is back in the event loop, because this is called while the
    // grid is still committing the cell. Moving at once would change the current cell in the
    // middle of that.
    QTimer::singleShot(0, this, [this, fromRow, column, toRow] {
        if (m_msfgOffer->currentRow() == fromRow && m_msfgOffer->currentColumn() == column)
            m_msfgOffer->moveTo(toRow, column);
    });
}

// Completes the new offer once its unit is known. Choosing another unit later runs through here
// again and replaces the dates and rent typed meanwhile, while the comment is kept.
void frmApplicant::Fetch_OfferPropUnit(qint32 unitId)
{
    if (!m_context.connection || !m_bolNewOffer)
        return;
    const QString location = QStringLiteral("frmApplicant.Fetch_OfferPropUnit");
    OfferUnit unit;
    if (!offerUnit(unitId, &unit, location))
        return;
    Currency rent;
    // Unit and rent are both obtained before the first field is set, so a failed read or
    // calculation leaves the new offer as it was.
    if (!offerRent(unit, &rent, location))
        return;
    const QDate today = offerToday();
    StoredOffer &o = m_newOffer;
    // A unit id above 0 is what makes offerCellRule open the remaining fields of the new offer's
    // column.
    o.unitId = unit.id;
    o.unitNumber = unit.unitNumber;
    o.status = offerOffered;
    o.offerDate = today;
    o.expires = offerExpiry(today, m_context.offerDays).value_or(QDate());
    o.statusChange = today;
    if (const QDate available = availableWhenRecorded(unit, today); available.isValid())
        o.dateAvail = available;
    o.proMoveIn = proposedMoveIn(m_udtApplicant.WL_MoveIn, today);
    o.rent = rent;
    o.marketRent = unit.rent;
    fillOfferColumn(m_intNewOfferCol, o);
    offerChanged(false);
    warnUnitOffered(unit.id, 0);
    moveOfferCell(rowUnit, m_intNewOfferCol, rowOffered);
}

// Stores the new offer as the column shows it, counted against the limit of three in the
// same transaction.
bool frmApplicant::Add_OfferRecord()
{
    // Nothing to store is a success. That includes a new offer with a property but no unit: it
    // stays in its column with m_bolNewOffer still set, and Save_OfferInfo goes on treating it as
    // waiting.
    if (!m_bolNewOffer || m_newOffer.propertyId <= 0 || m_newOffer.unitId <= 0 || !m_context.connection)
        return true;
    const StoredOffer &o = m_newOffer;
    if (!o.offerDate.isValid() || !o.proMoveIn.isValid()) {
        Dialogs::message(texts::invalidDate(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, texts::InvalidDateTitle);
        return false;
    }
    NewOffer offer;
    offer.applicantId = m_udtApplicant.ID;
    offer.propertyId = o.propertyId;
    offer.unitId = o.unitId;
    offer.rent = o.rent;
    offer.offerDate = o.offerDate;
    if (o.expires.isValid())
        offer.expires = o.expires;
    offer.dateAvail = o.dateAvail;
    offer.proMoveIn = o.proMoveIn;
    offer.comment = o.comment;
    offer.today = offerToday();
    qint32 id = 0;
    // Every outcome except Written returns with m_newOffer untouched, so the user can correct it
    // and save again.
    switch (insertOffer(*m_context.connection, offer, m_context.login, &id)) {
    case OfferWrite::Written:
        break;
    case OfferWrite::LimitReached:
        Dialogs::message(offerLimitReached(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, texts::InvalidInputTitle);
        return false;
    case OfferWrite::PropertyInactive:
        Dialogs::message(propertyInactive(o.propertyName), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         texts::InvalidInputTitle);
        return false;
    default:
        ErrorADO(*m_context.connection, QStringLiteral("frmApplicant.Add_OfferRecord"));
        return false;
    }
    clearNewOffer();
    return true;
}

// Stores edited offers first, then the new one, and reloads the page from the table. False means
// that something was refused, failed or was changed elsewhere, even if other offers were written.
bool frmApplicant::Save_OfferInfo()
{
    // Has to come before the change flag is tested: closing the editor can commit a last value and
    // so set the flag. A refused value stops the save.
    if (!m_msfgOffer->hideEditors())
        return false;
    if (!m_bolOfferChanged || !m_context.connection)
        return true;
    bool ok = true;
    OffersLeft left;
    if (m_storedOffersChanged) {
        // An offer moved to another property needs a unit of that property.
        for (const StoredOffer &offer : m_storedOffers) {
            // The unit number is looked up within the offer's present property and must lead back
            // to the same unit. Suppose an offer holds unit id 31, number 101, and its property is
            // changed: number 101 there gives another id or none, so the save stops until a unit
            // is chosen.
            if (offer.status == offerOffered
                && Return_UnitID(*m_context.connection, offer.unitNumber, offer.propertyId) != offer.unitId) {
                offerEntryRefused(rowUnit);
                return false;
            }
        }
        switch (saveOffers(*m_context.connection, m_storedOffers, m_context.login, offerToday(), &left)) {
        case OfferWrite::Written:
            m_storedOffersChanged = false;
            break;
        case OfferWrite::PropertyInactive:
            // Nothing was written; the edits wait for another unit.
            for (const StoredOffer &offer : m_storedOffers)
                if (offer.id == left.inactive)
                    Dialogs::message(propertyInactive(offer.propertyName), Dialogs::Buttons::Ok,
                                     Dialogs::Icon::Exclamation, texts::InvalidInputTitle);
            return false;
        default:
            ErrorADO(*m_context.connection, QStringLiteral("frmApplicant.Save_OfferInfo"));
            return false;
        }
        // The other offers are written; one answered elsewhere is named and shown as stored.
        for (const StoredOffer &offer : m_storedOffers)
            if (left.changedElsewhere.contains(offer.id))
                tellOfferChangedElsewhere(offer.propertyName, offer.unitNumber);
        ok = left.changedElsewhere.isEmpty();
    }
    // The new offer is tried even when a stored one was changed elsewhere. The call stands before
    // the && so that an earlier false cannot skip it.
    const bool added = Add_OfferRecord();
    ok = added && ok;
    // Still true when the new offer could not be stored or lacks its unit, so it is not forgotten
    // as an unsaved change.
    m_bolOfferChanged = m_storedOffersChanged || m_bolNewOffer;
    // Reloaded from the table; a new offer that still waits keeps its column.
    if (!m_bolNewOffer)
        Get_Offers(m_udtApplicant.ID);
    else if (!left.changedElsewhere.isEmpty())
        reloadStoredOffers();
    m_qvbRecalcRent->setEnabled(false);
    m_qvbOfferPrint->setEnabled(false);
    return ok;
}

// The stored offers as the table holds them now; a new offer still waiting keeps what was
// typed into it and moves to the first free column.
void frmApplicant::reloadStoredOffers()
{
    // Copied by value before the reload, so that what was typed does not depend on what Get_Offers
    // does to m_newOffer.
    const StoredOffer waiting = m_newOffer;
    const bool hadNew = m_bolNewOffer;
    Get_Offers(m_udtApplicant.ID);
    if (!hadNew || m_storedOffers.size() >= m_msfgOffer->columnCount())
        return;
    m_newOffer = waiting;
    m_bolNewOffer = true;
    // Stored offers fill the columns from 0, so their number is the index of the first free one:
    // with two stored offers in columns 0 and 1, the new offer goes to column 2.
    m_intNewOfferCol = static_cast<int>(m_storedOffers.size());
    fillOfferColumn(m_intNewOfferCol, m_newOffer);
    offerChanged(false);
}

// Recalculates the date available after the offer date was changed. If the unit cannot be read,
// the date stays as it is.
void frmApplicant::Set_OfferDateAvail(StoredOffer &offer)
{
    OfferUnit unit;
    if (offerUnit(offer.unitId, &unit, QStringLiteral("frmApplicant.Set_OfferDateAvail")))
        offer.dateAvail = availableFromOfferDate(unit, offer.offerDate, offer.dateAvail);
}

// Replaces the proposed rent of an open stored offer with a freshly calculated one. The market
// rent recorded with the offer is not touched.
void frmApplicant::qvbRecalcRent_Click()
{
    const int column = m_offerColumn;
    // A value still in the editor is taken first; the cell is entered again afterwards.
    if (offerColumnKind(column) != OfferColumn::Open || !m_context.connection || !m_msfgOffer->hideEditors())
        return;
    const QString location = QStringLiteral("frmApplicant.qvbRecalcRent_Click");
    // Taken after hideEditors, since the commit that may run there can itself change the record.
    StoredOffer &offer = m_storedOffers[column];
    OfferUnit unit;
    if (!offerUnit(offer.unitId, &unit, location) || !offerRent(unit, &offer.rent, location))
        return;
    fillOfferColumn(column, offer);
    offerChanged(true);
    if (m_msfgOffer->currentColumn() == column)
        m_msfgOffer->moveTo(m_msfgOffer->currentRow(), column);
}

}
