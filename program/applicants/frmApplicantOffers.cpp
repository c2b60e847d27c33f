// The Offers page: the applicant's offers side by side, answered or removed here, accepted
// through the one acceptance both screens share.
#include "program/applicants/frmApplicant.h"

#include "program/applicants/ApplicantScreenRules.h"
#include "program/applicants/OfferAcceptance.h"
#include "program/applicants/OfferScreenRules.h"

#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QPalette>

namespace applicants {

namespace {

// Builds the choices by counting from offerOffered to offerRefused, so the status values in
// between must stay consecutive. Each entry carries its status as its id, which comes back with
// cellCommitted and reaches offerStatusChosen.
QVector<grid::DropDownItem> statusItems()
{
    QVector<grid::DropDownItem> items;
    for (qint32 status = offerOffered; status <= offerRefused; ++status)
        items.append({offerStatusText(status), status});
    return items;
}

}

// Ties the grid to this class: the cell rule picks the editor, the commit check accepts or refuses
// its text, and cellCommitted then takes the value over. While m_bolLoading is set, values pass
// the check unexamined and commits and edits are ignored, so filling the page does not count as
// the user's work.
void frmApplicant::connectOffers()
{
    m_msfgOffer->setCellRule([this](int row, int column) { return offerCellRule(row, column); });
    m_msfgOffer->setCommitCheck([this](int row, int column, const QString &text) {
        return m_bolLoading || offerCellCheck(row, column, text);
    });
    connect(m_msfgOffer, &FlexGrid::entryRefused, this, [this](int row) { offerEntryRefused(row); });
    connect(m_msfgOffer, &FlexGrid::cellCommitted, this, [this](int row, int column, const QString &text, qint32 id) {
        if (m_bolLoading)
            return;
        // The status is split off because it acts at once, with a question and a write of its own,
        // whereas the other fields wait for Save. It also needs the id of the choice, not its
        // text.
        if (row == rowStatus)
            offerStatusChosen(column, id);
        else
            offerCellCommitted(row, column, text);
    });
    // A key typed in an offer's field is an edit of the applicant before the cell is left.
    connect(m_msfgOffer, &FlexGrid::edited, this, [this](int, int column) {
        if (!m_bolLoading)
            offerChanged(offerColumnKind(column) == OfferColumn::Open);
    });
    connect(m_msfgOffer, &FlexGrid::finderRequested, this, [this](int row, int column) { offerFinder(row, column); });
    connect(m_msfgOffer, &QTableWidget::currentCellChanged, this, [this](int, int column) { msfgOffer_EnterCell(column); });
    connect(m_qvbRecalcRent, &QAbstractButton::clicked, this, [this] { qvbRecalcRent_Click(); });
    connect(m_qvbOfferPrint, &QAbstractButton::clicked, this, [this] { qvbOfferPrint_Click(); });
}

// Decides what may be done with a column; editors, buttons and entry all follow from it. Take two
// open stored offers and no new one: columns 0 and 1 are Open and column 2 is Candidate. Once a
// property is entered in column 2 it becomes New, columns 0 and 1 turn ReadOnly, and a column 3
// would be Blocked.
frmApplicant::OfferColumn frmApplicant::offerColumnKind(int column) const
{
    if (column < 0 || column >= m_msfgOffer->columnCount())
        return OfferColumn::Blocked;
    // An offer is open for edits while its status is still offered and no new offer is being
    // entered. This keeps the user on one of the two at a time.
    if (column < m_storedOffers.size())
        return !m_bolNewOffer && m_storedOffers[column].status == offerOffered ? OfferColumn::Open : OfferColumn::ReadOnly;
    if (m_bolNewOffer)
        return column == m_intNewOfferCol ? OfferColumn::New : OfferColumn::Blocked;
    return OfferColumn::Candidate;
}

// The editor of each field of an offer column; the new offer's fields past its unit wait for
// the unit, and it has no status to choose until it is stored.
grid::Column frmApplicant::offerCellRule(int row, int column) const
{
    const grid::Column base = m_msfgOffer->columnDefinitions().value(column);
    const OfferColumn kind = offerColumnKind(column);
    const bool open = kind == OfferColumn::Open;
    // The fields past the unit open for a stored open offer, or for the new offer as soon as it
    // has a unit, because Fetch_OfferPropUnit sets their first values at that moment.
    const bool ready = open || (kind == OfferColumn::New && m_newOffer.unitId > 0);
    // Builds an editor with the title and width of the column it stands in, so a change of editor
    // does not alter how the column looks.
    const auto entry = [&base](EditBox::EditType type, int maxLength = 0) {
        return grid::Column::text(base.title, base.widthTwips, maxLength, type);
    };
    const auto finder = [&entry](const QString &tip) {
        grid::Column c = entry(EditBox::EditType::Text);
        c.finder = true;
        c.finderTip = tip;
        return c;
    };
    switch (row) {
    case rowProperty:
        // The one row an empty column lets the user type in: the property has to come first, since
        // units are checked against it.
        if (open || kind == OfferColumn::New || kind == OfferColumn::Candidate)
            return finder(QStringLiteral("Property Finder"));
        break;
    case rowUnit:
        if (open || (kind == OfferColumn::New && m_newOffer.propertyId > 0))
            return finder(QStringLiteral("Unit Finder"));
        break;
    case rowStatus:
        if (open)
            return grid::Column::dropDown(base.title, base.widthTwips, statusItems());
        break;
    case rowOffered:
    case rowExpires:
    case rowMoveIn:
        if (ready)
            return entry(EditBox::dateType(m_context.dateFormat));
        break;
    case rowRent:
        if (ready) {
            grid::Column c = entry(EditBox::EditType::Currency);
            // Matches the alignment fillOfferColumn gives the rent, so the amount does not jump
            // when its editor opens.
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            return c;
        }
        break;
    case rowComment:
        if (ready)
            return entry(EditBox::EditType::Text, OfferCommentWidth);
        break;
    default:
        break;
    }
    // Rows and column kinds that are not open for entry fall through to the grid's own column
    // definition.
    return base;
}

// Redraws the whole page from m_storedOffers and m_newOffer. Since a chosen status is not written
// into m_storedOffers, calling this also puts an abandoned status choice back to what it was.
void frmApplicant::fillOfferGrid()
{
    FlexGrid::FillGuard guard(*m_msfgOffer);
    // One row for each of the twelve texts that fillOfferColumn lists; the two have to be changed
    // together.
    m_msfgOffer->setRows(12);
    for (int column = 0; column < m_storedOffers.size() && column < m_msfgOffer->columnCount(); ++column)
        fillOfferColumn(column, m_storedOffers[column]);
    if (m_bolNewOffer)
        fillOfferColumn(m_intNewOfferCol, m_newOffer);
    // No column is current after a fill. The value -1 counts as Blocked, so recalculating,
    // removing and printing do nothing until a cell is entered again.
    m_offerColumn = -1;
    m_qvbRecalcRent->setEnabled(false);
    m_qvbOfferPrint->setEnabled(false);
}

// Writes one offer into its column. The order of the texts below is the order of the grid's rows,
// so it has to agree with the row constants used elsewhere in this class.
void frmApplicant::fillOfferColumn(int column, const StoredOffer &o)
{
    FlexGrid::FillGuard guard(*m_msfgOffer);
    // Dates before 1900 are shown as blank, like missing ones: 30 December 1899 gives an empty
    // cell, 1 January 1900 is displayed.
    const auto date = [this](const QDate &d) { return d.isValid() && d.year() >= 1900 ? Display_Date(d, m_context.dateFormat) : QString(); };
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    // Without a unit the two amounts are left blank, so that a rent not yet worked out is not read
    // as a rent of zero.
    const bool unit = o.unitId > 0;
    const QStringList cells = {o.propertyNumber, o.propertyName, o.unitNumber, offerStatusText(o.status),
                               date(o.offerDate), date(o.expires), date(o.statusChange), date(o.dateAvail),
                               date(o.proMoveIn), unit ? o.rent.toCurrencyString() : QString(),
                               unit ? o.marketRent.toCurrencyString() : QString(), o.comment};
    for (int row = 0; row < cells.size(); ++row) {
        m_msfgOffer->setCellText(row, column, cells[row]);
        if (QTableWidgetItem *item = m_msfgOffer->item(row, column)) {
            // Closed offers are greyed. An open offer and a new one, whose status is -1 until it
            // has a unit, keep the normal colour.
            item->setForeground(o.status == offerOffered || o.status < 0 ? palette().color(QPalette::Text) : grey);
            if (row == rowRent || row == rowMarketRent)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

// Remembers the column that the buttons and the remove command act on, and enables them for it.
// Filling the grid clears that column, so the buttons come back when a cell is entered.
void frmApplicant::msfgOffer_EnterCell(int column)
{
    if (m_bolLoading)
        return;
    m_offerColumn = column;
    const OfferColumn kind = offerColumnKind(column);
    const bool open = kind == OfferColumn::Open;
    // Nothing acts on the new offer before it is stored.
    setCommand(QStringLiteral("mnuApplicantSub7"), open);
    m_qvbRecalcRent->setEnabled(open && m_storedOffers[column].unitId > 0);
    // An open offer can be printed once it has a unit, a read-only one in any case. The new offer
    // and the empty columns have no stored offer to print.
    m_qvbOfferPrint->setEnabled(open ? m_storedOffers[column].unitId > 0 : kind == OfferColumn::ReadOnly);
}

// Acts on a status chosen in an open column. Choosing the offered status again changes nothing, as
// the offer already has it.
void frmApplicant::offerStatusChosen(int column, qint32 status)
{
    if (offerColumnKind(column) != OfferColumn::Open)
        return;
    // Edits of the other offers are stored before the answer reloads them.
    if (status != offerOffered && m_storedOffersChanged && !Save_OfferInfo()) {
        // The save was refused, so the answer is dropped and the cell goes back to the offered
        // status.
        fillOfferGrid();
        return;
    }
    if (status == offerAccepted)
        Accept_Offer(column);
    else if (status >= offerDeclined && status <= offerRefused)
        Decline_Offer(column, status);
}

// Runs in a fixed order: confirm, save the applicant, choose the tenant number, accept. Each step
// can end the attempt, and the column is then redrawn with its offered status.
void frmApplicant::Accept_Offer(int column)
{
    // A copy, because the save below can reload m_storedOffers and leave a reference into it
    // dangling.
    const StoredOffer offer = m_storedOffers[column];
    AcceptanceRequest request;
    request.offerId = offer.id;
    request.firstName = m_udtApplicant.FirstName;
    request.lastName = m_udtApplicant.LastName;
    request.accpacId = m_udtApplicant.AccpacID;
    request.property = offer.propertyNumber;
    request.unit = offer.unitNumber;
    request.location = QStringLiteral("frmApplicant.Accept_Offer");
    const auto backToOffered = [this] { fillOfferGrid(); };
    if (Dialogs::message(QStringLiteral("Are you sure that ") + request.firstName + QLatin1Char(' ') + request.lastName
                             + QStringLiteral(" has accepted\r\nthe Offer for ") + request.property + QStringLiteral(" - ")
                             + request.unit + QLatin1Char('.'),
                         Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation, QStringLiteral("Accept Offer"), 2)
        != Dialogs::Answer::Yes) {
        backToOffered();
        return;
    }
    // The tenant is made from the applicant as stored.
    if (isChanged() && !qvbSave_Click()) {
        backToOffered();
        return;
    }
    // No number means that none was chosen or found; acceptance is not started without one.
    const std::optional<QString> number = chooseTenantNumber(*m_context.connection, m_udtApplicant.AccpacID);
    if (!number) {
        backToOffered();
        return;
    }
    AcceptanceContext context{m_context.connection, m_context.session, m_context.login, m_context.acceptance,
                              offerToday()};
    const AcceptOutcome outcome = acceptOffer(context, offer.id, *number, request.location);
    // Nothing on the screen is changed to rented unless the acceptance reports success.
    if (outcome.status != AcceptStatus::Accepted) {
        backToOffered();
        return;
    }
    const bool was = m_bolLoading;
    // The screen now follows what acceptance has done. With the loading flag set, the status list
    // and date are not taken for edits by the user. The former value is put back afterwards
    // instead of false, in case a load was already under way.
    m_bolLoading = true;
    m_udtApplicant.Status = Rented;
    // The day handed to acceptOffer is used again, so screen and acceptance agree even if midnight
    // passes in between.
    m_udtApplicant.StatusChange = context.today;
    m_cboStatus->setCurrentIndex(1);
    m_eqeStatusChange->setText(Display_Date(QVariant(context.today), m_context.dateFormat));
    m_bolLoading = was;
    Get_Offers(m_udtApplicant.ID);
    // Cleared after the reload, so that whatever it set is not left over as an unsaved change. The
    // controls are then locked, as the applicant is now rented.
    m_bolChanged = false;
    m_bolOfferChanged = false;
    m_qvbSave->setEnabled(false);
    Enable_ApplicantControls(false);
}

// Closes an open offer as declined, expired or refused after a question. The status picks both the
// wording and the value that is stored.
void frmApplicant::Decline_Offer(int column, qint32 status)
{
    const StoredOffer offer = m_storedOffers[column];
    const QString word = offerStatusText(status);
    const QString phrase = status == offerDeclined   ? QStringLiteral("has declined the Offer")
                           : status == offerExpired ? QStringLiteral("let the offer expire")
                                                    : QStringLiteral("was refused the offer");
    const Dialogs::Answer answer = Dialogs::message(
        QStringLiteral("Are you sure that ") + m_udtApplicant.FirstName + QLatin1Char(' ') + m_udtApplicant.LastName
            + QLatin1Char(' ') + phrase + QStringLiteral("\r\nfor ") + offer.propertyName + QStringLiteral(" - ")
            + offer.unitNumber + QLatin1Char('.'),
        Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation, word + QStringLiteral(" Offer"), 2);
    if (answer == Dialogs::Answer::Yes) {
        switch (closeOffer(*m_context.connection, offer.id, status, m_context.login)) {
        case OfferWrite::Written:
            break;
        // The offer was answered elsewhere in the meantime; the user is told, and the reload below
        // shows its present state.
        case OfferWrite::NotOpen:
            Dialogs::message(offerChangedElsewhere(), Dialogs::Buttons::Ok,
                             Dialogs::Icon::Exclamation, word + QStringLiteral(" Offer"));
            break;
        default:
            ErrorADO(*m_context.connection, QStringLiteral("frmApplicant.Decline_Offer"));
            break;
        }
    }
    // Reloads after every outcome, a No included: the status cell still shows the user's choice
    // and has to return to what the table holds.
    Get_Offers(m_udtApplicant.ID);
}

void frmApplicant::Delete_OfferOne()
{
    // Switched off at once, so the command cannot be given again during the removal. Entering an
    // open offer's column switches it on again.
    setCommand(QStringLiteral("mnuApplicantSub7"), false);
    // The level is asked again here: the menu is not the only way in.
    if (m_context.removeOfferPermitted && !m_context.removeOfferPermitted()) {
        const QString command = QStringLiteral("Remove Offer");
        Dialogs::message(texts::levelRefused(command), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, command, 1, this);
        return;
    }
    if (offerColumnKind(m_offerColumn) != OfferColumn::Open || !m_context.connection)
        return;
    const StoredOffer offer = m_storedOffers[m_offerColumn];
    switch (removeOffer(*m_context.connection, offer.id)) {
    case OfferWrite::Written:
        break;
    case OfferWrite::NotOpen:
        Dialogs::message(QStringLiteral("Only an open offer can be removed."), Dialogs::Buttons::Ok,
                         Dialogs::Icon::Exclamation, QStringLiteral("Remove Offer"));
        break;
    default:
        ErrorADO(*m_context.connection, QStringLiteral("frmApplicant.Delete_OfferOne"));
        // A failed removal leaves the page as it is. An offer that was no longer open goes on to
        // the reload instead, so its real status appears.
        return;
    }
    qint32 count = 0;
    // The number of offers made is counted afresh from the table instead of being reduced by one,
    // because nothing may have been removed. If the count fails, the old number stays.
    if (countOffers(*m_context.connection, m_udtApplicant.ID, &count))
        m_udtApplicant.OffersMade = count;
    Get_Offers(m_udtApplicant.ID);
}

void frmApplicant::qvbOfferPrint_Click()
{
    const OfferColumn kind = offerColumnKind(m_offerColumn);
    if ((kind != OfferColumn::Open && kind != OfferColumn::ReadOnly) || !m_context.printOfferSheet)
        return;
    // The sheet is printed from the offer as stored.
    const int column = m_offerColumn;
    if (m_bolOfferChanged && !Save_OfferInfo())
        return;
    m_offerColumn = column;
    // Tested again, since the reload may have brought fewer offers than the page showed before.
    if (m_offerColumn < 0 || m_offerColumn >= m_storedOffers.size())
        return;
    // The kind of sheet follows from the applicant's market rent, ODSP and OW values, not from the
    // offer.
    m_context.printOfferSheet(m_storedOffers[m_offerColumn].id,
                              offerSheetKind(m_udtApplicant.MarketRent, m_udtApplicant.ODSP, m_udtApplicant.OW));
}

}
