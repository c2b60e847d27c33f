/*
 * Runs the Applicant Offers window: applicants are paged in on the left, and the units that fit
 * the chosen one are listed on the right, to be offered, accepted and printed. Connection,
 * settings and defaults are gathered from the program's globals into one context, which the form
 * then works from. Choosing an applicant fills m_units, and the unit grid shows it row for row, so
 * a grid row is also an index into m_units. Edits and buttons write to the database, and m_units
 * follows only when the write has succeeded. The list must be loaded before Form_Activate chooses
 * its first applicant.
 */
#include "common/AmountEntry.h"
#include "program/applicants/frmOffer.h"
#include "platform/ui/WaitCursor.h"

#include "program/applicants/ApplicantScreenRules.h"
#include "program/applicants/OfferRecords.h"
#include "program/session/RecordScreens.h"
#include "program/session/modGlobal.h"
#include "program/rules/modAccpac.h"

#include "common/CurrentError.h"
#include "common/DateText.h"
#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "platform/accounting/xapiSession.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/ListGridKeys.h"
#include "report/Report.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace applicants {

namespace {

// Shared by both grids, for the chosen applicant and the chosen unit.
const QColor Highlight(249, 220, 123);

// The order must match the list given to setColumns in the frmOffer constructor, since these
// values are used directly as grid column numbers.
enum UnitColumn { colOffered, colMoveIn, colMunicipality, colProperty, colUnit, colStatus, colAvailable, colRent,
                  colMarket, colType, colFloor };

QString crlf() { return QStringLiteral("\r\n"); }

}

// Takes a snapshot of the program's globals. The form keeps its own copy, so a default changed
// later is not seen by a window that is already open.
OfferContext OfferContext::fromProgram()
{
    OfferContext c;
    c.connection = g_cnnDatabase.get();
    // A session that exists but is not signed on is handed over as null, so holders of the context
    // need test the pointer alone.
    c.session = g_objSession && g_objSession->isSignedOn() ? g_objSession.get() : nullptr;
    c.login = g_strLogin;
    c.offerDays = g_rsDefaults[QStringLiteral("A_OfferDays")].value();
    c.codes = g_rsDefaults[QStringLiteral("G_Option")].toInt64() == 0;
    const data::Field format = g_rsDefaults[QStringLiteral("G_DateFormat")];
    // A format that was never stored falls back to 11.
    c.dateFormat = format.isNull() ? 11 : format.toInt();
    c.settings = AcceptanceSettings::fromDefaults(g_rsDefaults);
    c.rentOptions = RentOptions::fromDefaults(g_rsDefaults);
    c.scales = RentScales::loaded();
    // Without a main window the image list stays empty, and the grid then shows empty icons.
    if (frmMDI *main = MainWindow())
        c.gridImages = main->imlGridPic;
    // The print routine travels in the context as a callable; qvbPrint_Click tests that it is set
    // before calling it.
    c.printOfferSheet = applicants::printOfferSheet;
    return c;
}

void printOfferSheet(qint32 offerId, int kind)
{
    // The report object is made at the first print and kept in g_objReport for the later ones.
    if (!g_objReport)
        g_objReport = std::make_unique<Report>();
    g_objReport->Print_OfferSheet(g_objSession.get(), g_cnnDatabase.get(), offerId, kind, g_lngUserID);
}

// Starts the list again with its first page. The connection is kept by pointer for fetchMore, so
// it must outlive the model's use. All of it happens inside one model reset, because every row
// number may now mean another applicant; the chosen row is dropped for the same reason.
bool OfferApplicantModel::reload(data::Connection &connection, const QDate &today)
{
    beginResetModel();
    m_connection = &connection;
    m_today = today;
    m_chosen = -1;
    const bool ok = readOfferApplicants(connection, today, nullptr, PageRows, &m_applicants);
    // A failed read may have left some rows behind, and part of a page must not pass for the list.
    if (!ok)
        m_applicants.clear();
    // A page shorter than PageRows is the last one. When the count is an exact multiple of
    // PageRows, one more read finds an empty page, which fetchMore accepts. A failure also ends
    // the paging.
    m_complete = !ok || m_applicants.size() < PageRows;
    endResetModel();
    return ok;
}

// Lets the caller alter one applicant in place and then tells the view to redraw its four columns.
// A row outside the list, such as the form's -1 for no choice, is ignored.
void OfferApplicantModel::update(int row, const std::function<void(OfferApplicant &)> &change)
{
    if (row < 0 || row >= m_applicants.size())
        return;
    change(m_applicants[row]);
    Q_EMIT dataChanged(index(row, 0), index(row, 3));
}

// Only the top level has rows to fetch, and nothing can be fetched until reload has supplied a
// connection.
bool OfferApplicantModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_complete && m_connection;
}

void OfferApplicantModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    QVector<OfferApplicant> page;
    // The last applicant held marks where the next page begins. constLast needs a row to be there:
    // an empty list is already marked complete by reload, so it does not get this far.
    if (!readOfferApplicants(*m_connection, m_today, &m_applicants.constLast(), PageRows, &page)) {
        // Marked complete so that the view, which asks again as it scrolls, does not raise the
        // same error over and over.
        m_complete = true;
        Q_EMIT readFailed();
        return;
    }
    m_complete = page.size() < PageRows;
    // Qt does not accept an insert whose last row comes before its first, so an empty page ends
    // here.
    if (page.isEmpty())
        return;
    const int first = static_cast<int>(m_applicants.size());
    // The range is inclusive: with 40 rows held and 25 read, rows 40 to 64 are added.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(page.size()) - 1);
    m_applicants += page;
    endInsertRows();
}

void OfferApplicantModel::setChosen(int row)
{
    // The new row is stored before the signals go out, because data() compares with m_chosen when
    // the view asks for the background. Both the old and the new row are redrawn; -1 fails the
    // range test and is skipped.
    const int was = m_chosen;
    m_chosen = row;
    for (int r : {was, row})
        if (r >= 0 && r < rowCount())
            Q_EMIT dataChanged(index(r, 0), index(r, 3), {Qt::BackgroundRole});
}

// A table has no rows beneath its cells, so a valid parent reports zero here and in columnCount.
int OfferApplicantModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_applicants.size());
}

int OfferApplicantModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant OfferApplicantModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_applicants.size())
        return QVariant();
    // The highlight comes from the model, since the view itself is set to NoSelection.
    if (role == Qt::BackgroundRole)
        return index.row() == m_chosen ? QVariant(Highlight) : QVariant();
    if (role != Qt::DisplayRole)
        return QVariant();
    const OfferApplicant &a = m_applicants.at(index.row());
    switch (index.column()) {
    case 0: return a.AppNumber;
    case 1: return QString(a.FirstName + QLatin1Char(' ') + a.LastName);
    case 2: return priorityWord(a.WL_Priority);
    default: return appliedText(a);
    }
}

QVariant OfferApplicantModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    static const char *titles[] = {"Applicant", "Name", "Priority", "Date Applied"};
    return section >= 0 && section < 4 ? QVariant(QLatin1String(titles[section])) : QVariant();
}

// Builds the two grids and the buttons, connects them, and loads the first page of applicants. No
// applicant is chosen yet; Form_Activate does that. The context must hold a connection, because
// the load uses it without a test.
frmOffer::frmOffer(const OfferContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmOffer"));
    setWindowTitle(QStringLiteral("Applicant Offers"));
    FormKit::setProgramIcon(*this);
    setAttribute(Qt::WA_DeleteOnClose);

    m_model = new OfferApplicantModel(this);
    connect(m_model, &OfferApplicantModel::readFailed, this,
            [this] { ErrorADO(*m_context.connection, QStringLiteral("frmOffer.Get_OffApplicants")); });
    m_appl = new QTableView(this);
    grid::keepTypedKeysOut(*m_appl);
    m_appl->setObjectName(QStringLiteral("msfgAppl"));
    m_appl->setModel(m_model);
    m_appl->setSelectionMode(QAbstractItemView::NoSelection);
    m_appl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_appl->verticalHeader()->hide();
    m_appl->verticalHeader()->setDefaultSectionSize(FormKit::rowHeight(*m_appl));
    m_appl->horizontalHeader()->setStretchLastSection(true);
    FormKit::setMinimumChars(m_appl, 48);

    m_unit = new FlexGrid(QStringLiteral("msfgUnit"), this);
    // Titles and widths stand in the order of UnitColumn.
    m_unit->setColumns({grid::Column::fixed(QStringLiteral("Offered"), 900),
                        grid::Column::fixed(QStringLiteral("Proposed Move In"), 1600),
                        grid::Column::fixed(QStringLiteral("Municipality"), 1700),
                        grid::Column::fixed(QStringLiteral("Property"), 2800),
                        grid::Column::fixed(QStringLiteral("Unit"), 1100),
                        grid::Column::fixed(QStringLiteral("Status"), 1500),
                        grid::Column::fixed(QStringLiteral("Available"), 1500),
                        grid::Column::fixed(QStringLiteral("Proposed Rent"), 1400),
                        grid::Column::fixed(QStringLiteral("Market Rent"), 1400),
                        grid::Column::fixed(QStringLiteral("Unit Type"), 1300),
                        grid::Column::fixed(QStringLiteral("Floor"), 800)});
    // Only the move-in date and the rent of the applicant's open offers are edited.
    m_unit->setCellRule([this](int row, int column) {
        // Starts from the fixed column and swaps in an editable one where the row has an open
        // offer. Since it reads m_units, clearing a row's offered flag is enough to close its
        // cells to editing.
        grid::Column c = m_unit->columnDefinitions().value(column);
        if (row >= 0 && row < m_units.size() && m_units[row].offered && (column == colMoveIn || column == colRent)) {
            c = grid::Column::text(c.title, c.widthTwips, 0,
                                   column == colMoveIn ? EditBox::dateType(m_context.dateFormat)
                                                       : EditBox::EditType::Amount);
            if (column == colRent)
                c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        return c;
    });
    // The check uses the same parsing as unitCellCommitted, which relies on the text having passed
    // it.
    m_unit->setCommitCheck([this](int row, int column, const QString &text) { return checkUnitCell(row, column, text); });
    connect(m_unit, &FlexGrid::entryRefused, this, [this](int, int column) { unitEntryRefused(column); });
    connect(m_unit, &FlexGrid::cellCommitted, this,
            [this](int row, int column, const QString &text, qint32) { unitCellCommitted(row, column, text); });
    // This signal also comes when only the column changes. The row test leaves the highlight and
    // the buttons alone then, which qvbOffer_Click depends on when it moves to the move-in cell.
    connect(m_unit, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (row != previous)
            chooseUnit(row);
    });
    // A click on the current row weighs its buttons again, as after making an offer.
    connect(m_unit, &QTableWidget::cellClicked, this, [this](int row) { chooseUnit(row); });
    connect(m_appl, &QTableView::clicked, this, [this](const QModelIndex &index) { chooseApplicant(index.row()); });
    // Arrow keys move the current row without a click, so the listing has to follow this signal
    // too. It is connected after setModel, because that call gives the view its selection model.
    connect(m_appl->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() != m_applicantRow)
                    chooseApplicant(current.row());
            });

    m_print = new CommandButton(QStringLiteral("qvbPrint"), QStringLiteral("Pr&int"), this);
    m_accept = new CommandButton(QStringLiteral("qvbAccept"), QStringLiteral("Acc&ept"), this);
    m_offer = new CommandButton(QStringLiteral("qvbOffer"), QStringLiteral("Offer"), this);
    m_refresh = new CommandButton(QStringLiteral("qvbRefresh"), QStringLiteral("Refre&sh"), this);
    m_close = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("C&lose"), this);
    m_close->setToolTip(QStringLiteral("Close the Offer form"));
    connect(m_print, &QPushButton::clicked, this, &frmOffer::qvbPrint_Click);
    connect(m_accept, &QPushButton::clicked, this, &frmOffer::qvbAccept_Click);
    connect(m_offer, &QPushButton::clicked, this, &frmOffer::qvbOffer_Click);
    connect(m_refresh, &QPushButton::clicked, this, &frmOffer::qvbRefresh_Click);
    connect(m_close, &QPushButton::clicked, this, [this] { FormKit::closeWindow(*this); });

    auto *grids = new QHBoxLayout;
    grids->addWidget(m_appl, 3);
    grids->addWidget(m_unit, 7);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grids, 1);
    layout->addLayout(FormKit::buttonRow({m_print, m_accept, m_offer, m_refresh, m_close}));
    setTabOrder(m_appl, m_unit);

    Get_OffApplicants();
    m_offer->setEnabled(false);
    m_accept->setEnabled(false);
    m_print->setEnabled(false);
}

// Hands out a copy, so the caller's applicant stays as it was while update or fetchMore changes
// the model's rows. It is empty when no applicant is chosen.
std::optional<OfferApplicant> frmOffer::applicant() const
{
    const QVector<OfferApplicant> &rows = m_model->applicants();
    if (m_applicantRow < 0 || m_applicantRow >= rows.size())
        return std::nullopt;
    return rows[m_applicantRow];
}

// Points into m_units, so it must not be held across a call that lists the units again.
const UnitOffer *frmOffer::currentUnit() const
{
    const int row = m_unit->currentRow();
    return row >= 0 && row < m_units.size() ? &m_units[row] : nullptr;
}

// Reloads the applicants and drops the chosen row, which counted into the old list. The units on
// show are not touched, so Form_Activate has to follow to bring the right side into line. The
// message about finding none is given only after a read that succeeded.
void frmOffer::Get_OffApplicants()
{
    m_applicantRow = -1;
    if (!m_model->reload(*m_context.connection, m_context.today())) {
        ErrorADO(*m_context.connection, QStringLiteral("frmOffer.Get_OffApplicants"));
        return;
    }
    if (m_model->applicants().isEmpty())
        Dialogs::message(QStringLiteral("No current Applicants can be found in the database.") + crlf()
                             + QStringLiteral("Please ensure that there are current Applicants."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Applicants Not Found"), 1, this);
}

void frmOffer::Form_Activate()
{
    if (m_model->applicants().isEmpty()) {
        // m_units and the grid rows are emptied together, so that no row is left without its unit.
        m_units.clear();
        m_unit->setRows(0);
        m_close->setFocus();
        return;
    }
    m_appl->setCurrentIndex(m_model->index(0, 0));
    // Called directly and not left to the signal, which is not raised when that row is already the
    // current one.
    chooseApplicant(0);
    m_appl->setFocus();
}

// Makes the row the chosen applicant and lists the units for them. The grid is refilled whatever
// the outcome, so it matches what m_units holds, and the outcome is reported after that. A row
// outside the list changes nothing.
void frmOffer::chooseApplicant(int row)
{
    if (row < 0 || row >= m_model->applicants().size())
        return;
    m_applicantRow = row;
    m_model->setChosen(row);
    ProposedRent warning;
    MatchOutcome outcome;
    {
        // The wait cursor ends with this block, before any message is shown.
        const WaitCursor busy;
        // A copy, because the listing may change the offer count in it. The new count goes back
        // through update, which also tells the view.
        OfferApplicant chosen = m_model->applicants()[row];
        outcome = listUnitOffers(*m_context.connection, chosen,
                                 ListingOptions{m_context.rentOptions, m_context.scales, m_context.codes, m_context.today()},
                                 &m_units, &warning);
        // The listing corrects a stored offer count that went stale.
        m_model->update(row, [&chosen](OfferApplicant &listed) { listed.OffersMade = chosen.OffersMade; });
    }
    fillUnitGrid();
    // Refilling leaves no current unit, so there is nothing for the buttons to act on until a row
    // is picked.
    m_offer->setEnabled(false);
    m_accept->setEnabled(false);
    m_print->setEnabled(false);
    switch (outcome) {
    case MatchOutcome::Listed:
        reportProposedRent(warning, QStringLiteral("frmOffer.Get_UnitsAvailable"));
        break;
    case MatchOutcome::NoUnits:
        Dialogs::message(QStringLiteral("There are no Units available that match the Applicants criteria.") + crlf()
                             + QStringLiteral("Ensure that there are Units available and/or return to the") + crlf()
                             + QStringLiteral("Applicant information and adjust their criteria."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("No Units Available"), 1, this);
        break;
    case MatchOutcome::ListRefused:
        ErrorMessenger(ErrorNumbers::TypeMismatch,
                       QStringLiteral("The applicant's wait-list criteria are not lists of IDs."),
                       QStringLiteral("frmOffer.Get_UnitsAvailable"));
        break;
    case MatchOutcome::Failed:
        ErrorADO(*m_context.connection, QStringLiteral("frmOffer.Get_UnitsAvailable"));
        break;
    }
}

void frmOffer::fillUnitGrid()
{
    FlexGrid::FillGuard guard(*m_unit);
    m_unit->setRows(static_cast<int>(m_units.size()));
    for (int row = 0; row < m_units.size(); ++row)
        fillUnitRow(row);
    // With no current cell, currentUnit() returns null until the user picks a row.
    m_unit->setCurrentCell(-1, -1);
}

// Rewrites one row entirely from m_units, so a change made there first needs only this call to
// show.
void frmOffer::fillUnitRow(int row)
{
    const UnitOffer &u = m_units[row];
    const MatchedUnit &m = u.unit;
    const auto dateText = [this](const QDate &date) {
        return date.isValid() ? Display_Date(date, m_context.dateFormat) : QString();
    };
    m_unit->setCellText(row, colOffered, QString());
    const int picture = offerPicture(u);
    // Picture numbers start at 1, the images at 0.
    if (QTableWidgetItem *item = m_unit->item(row, colOffered))
        item->setIcon(m_context.gridImages.value(picture - 1));
    // A proposed move-in belongs to an open offer, so other rows leave the cell empty.
    m_unit->setCellText(row, colMoveIn, u.offered ? dateText(m.proMoveIn) : QString());
    m_unit->setCellText(row, colMunicipality, m_context.codes ? m.municipalityCode : m.municipalityName);
    m_unit->setCellText(row, colProperty, m.propertyName);
    m_unit->setCellText(row, colUnit, m.unitNumber);
    // An accepted offer takes precedence over the unit's own status, which would otherwise be
    // shown.
    m_unit->setCellText(row, colStatus, m.offerStatus == offerAccepted ? offerStatusText(offerAccepted)
                                                                       : unitStatusWord(m.unitStatus));
    m_unit->setCellText(row, colAvailable, dateText(m.availableDate()));
    m_unit->setCellText(row, colRent, u.proposedRent.toCurrencyString());
    m_unit->setCellText(row, colMarket, m.rent.toCurrencyString());
    m_unit->setCellText(row, colType, m_context.codes ? m.unitTypeCode : m.unitTypeName);
    // Floors are stored from zero: 0 is shown as 1.
    m_unit->setCellText(row, colFloor, QString::number(m.floor + 1));
    for (int column : {colRent, colMarket})
        if (QTableWidgetItem *item = m_unit->item(row, column))
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Paints the whole row and resets all the others with an empty brush. Row -1 matches none, so it
// clears the highlight altogether.
void frmOffer::chooseUnit(int row)
{
    for (int r = 0; r < m_unit->rowCount(); ++r)
        for (int c = 0; c < m_unit->columnCount(); ++c)
            if (QTableWidgetItem *item = m_unit->item(r, c))
                item->setBackground(r == row ? QBrush(Highlight) : QBrush());
    // Goes by the grid's current row and not by the row passed in, so the two should agree.
    setButtons();
}

void frmOffer::setButtons()
{
    const std::optional<OfferApplicant> a = applicant();
    const UnitOffer *u = currentUnit();
    // The default buttons stand when either the applicant or the unit is missing. Accept and Print
    // share one flag.
    OfferButtons buttons;
    if (a && u)
        buttons = offerButtons(*u, *a);
    m_offer->setEnabled(buttons.offer);
    m_accept->setEnabled(buttons.acceptAndPrint);
    m_print->setEnabled(buttons.acceptAndPrint);
}

std::optional<QDate> frmOffer::typedMoveIn(const QString &text) const
{
    // Typed in the company's date format; an offer always keeps a real move-in date.
    const auto date = parseEntryDate(text, m_context.dateFormat);
    // An empty box parses as the empty date and not as a failure, so it needs its own test to be
    // refused.
    if (!date || DateText::isEmptyDate(*date))
        return std::nullopt;
    return date;
}

bool frmOffer::checkUnitCell(int row, int column, const QString &text) const
{
    // Repeats the rule for editable cells, so text for a row without an open offer is refused even
    // when it is a good date or amount.
    if (row < 0 || row >= m_units.size() || !m_units[row].offered)
        return false;
    if (column == colMoveIn)
        return typedMoveIn(text).has_value();
    if (column == colRent)
        return offerRentEntry(text).has_value();
    return false;
}

// A refused entry is said as the applicant screen says it; the cell keeps its editor.
void frmOffer::unitEntryRefused(int column)
{
    if (column == colRent)
        Dialogs::message(AmountEntry::invalidText(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         texts::InvalidInputTitle, 1, this);
    else if (column == colMoveIn)
        Dialogs::message(texts::invalidDate(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, texts::InvalidDateTitle, 1, this);
}

// The offer as it is stored now, in its own row only: the other rows keep what was typed.
void frmOffer::reloadUnitRow(int row)
{
    const std::optional<OfferApplicant> a = applicant();
    if (!a || row < 0 || row >= m_units.size())
        return;
    // The listing may change the applicant passed to it, and it covers all the units, so both
    // results go into locals and only the one row is taken over.
    OfferApplicant chosen = *a;
    QVector<UnitOffer> listed;
    ProposedRent warning;
    // Only a failed read stops here. If the listing finds no units, the row falls through and is
    // shown without an open offer.
    if (listUnitOffers(*m_context.connection, chosen,
                       ListingOptions{m_context.rentOptions, m_context.scales, m_context.codes, m_context.today()},
                       &listed, &warning)
        == MatchOutcome::Failed) {
        ErrorADO(*m_context.connection, QStringLiteral("frmOffer.Get_UnitsAvailable"));
        return;
    }
    const qint32 unitId = m_units[row].unit.unitId;
    UnitOffer now = m_units[row];
    // This is what remains when the unit is no longer listed: the row stays in place, so the
    // others keep their numbers, but its offer counts as closed and its cells can no longer be
    // edited.
    now.offered = false;
    for (const UnitOffer &u : listed)
        if (u.unit.unitId == unitId)
            now = u;
    m_units[row] = now;
    FlexGrid::FillGuard guard(*m_unit);
    fillUnitRow(row);
    setButtons();
}

// Writes one edited cell to the stored offer as soon as it is committed. m_units takes the new
// value only if the write succeeded. If the offer is no longer open, the clerk is told and the row
// is read again; another failure is reported as a database error.
void frmOffer::unitCellCommitted(int row, int column, const QString &text)
{
    UnitOffer &u = m_units[row];
    OfferWrite written = OfferWrite::Failed;
    if (column == colMoveIn) {
        // Dereferenced without a test, because checkUnitCell has already accepted this text.
        const QDate date = *typedMoveIn(text);
        written = setOfferMoveIn(*m_context.connection, u.unit.offerId, date);
        if (written == OfferWrite::Written)
            u.unit.proMoveIn = date;
        FlexGrid::FillGuard guard(*m_unit);
        // Replaces what was typed with the same date in the company's format.
        m_unit->setCellText(row, colMoveIn, Display_Date(date, m_context.dateFormat));
    } else if (column == colRent) {
        const Currency rent = offerRentEntry(text).value_or(u.proposedRent);
        written = setOfferRent(*m_context.connection, u.unit.offerId, rent);
        if (written == OfferWrite::Written)
            u.proposedRent = rent;
        FlexGrid::FillGuard guard(*m_unit);
        m_unit->setCellText(row, colRent, rent.toCurrencyString());
    }
    m_unit->markRowSaved(row);
    if (written == OfferWrite::NotOpen) {
        tellOfferChangedElsewhere(u.unit.propertyName, u.unit.unitNumber);
        reloadUnitRow(row);
    } else if (written == OfferWrite::Failed) {
        ErrorADO(*m_context.connection, QStringLiteral("frmOffer.msfgUnit_LeaveCell"));
    }
}

void frmOffer::qvbOffer_Click()
{
    const std::optional<OfferApplicant> a = applicant();
    const int row = m_unit->currentRow();
    // Weighs the offer again at the click and does not rely on the button's state.
    if (!a || row < 0 || row >= m_units.size() || !offerButtons(m_units[row], *a).offer)
        return;
    UnitOffer &u = m_units[row];
    const QString location = QStringLiteral("frmOffer.qvbOffer_Click");
    qint32 others = 0;
    if (!openOffersOnUnit(*m_context.connection, u.unit.unitId, 0, &others)) {
        ErrorADO(*m_context.connection, location);
        return;
    }
    QString text = QStringLiteral("Are you sure that you want to Offer ") + crlf() + u.unit.propertyName
                   + QStringLiteral(" - ") + u.unit.unitNumber + QStringLiteral(" to ") + a->FirstName
                   + QLatin1Char(' ') + a->LastName + QLatin1Char('.') + crlf()
                   + QStringLiteral("The Proposed Rent is ") + u.proposedRent.toCurrencyString() + QLatin1Char('.');
    // Open offers on the same unit do not prevent a new one; they add a warning to the question.
    if (others > 0)
        text += crlf() + crlf() + unitOfferedElsewhere();
    if (Dialogs::message(text, Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation, QStringLiteral("Confirm Offer"), 2, this)
        != Dialogs::Answer::Yes)
        return;

    // Read once, after the question is answered, so that the offer date, expiry and move-in are
    // all worked out from the same day even if midnight passes.
    const QDate today = m_context.today();
    NewOffer offer;
    offer.applicantId = a->ID;
    offer.propertyId = u.unit.propertyId;
    offer.unitId = u.unit.unitId;
    offer.rent = u.proposedRent;
    offer.offerDate = today;
    offer.expires = offerExpiry(today, m_context.offerDays);
    offer.proMoveIn = proposedMoveIn(a->WL_MoveIn, today);
    offer.today = today;
    qint32 id = 0;
    // Nothing in m_units or the grid has changed yet, so each refusal can simply report and
    // return.
    switch (insertOffer(*m_context.connection, offer, m_context.login, &id)) {
    case OfferWrite::Written:
        break;
    case OfferWrite::LimitReached:
        Dialogs::message(offerLimitReached(), Dialogs::Buttons::Ok,
                         Dialogs::Icon::Exclamation, QStringLiteral("Confirm Offer"), 1, this);
        return;
    case OfferWrite::PropertyInactive:
        Dialogs::message(propertyInactive(u.unit.propertyName), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation,
                         QStringLiteral("Confirm Offer"), 1, this);
        return;
    default:
        ErrorADO(*m_context.connection, QStringLiteral("frmOffer.AddNew_Offer"));
        return;
    }
    qint32 count = 0;
    // The count is read back from the database and not raised by one, so offers made elsewhere are
    // included. If the read fails, the count on show stays.
    if (countOffers(*m_context.connection, a->ID, &count))
        m_model->update(m_applicantRow, [count](OfferApplicant &made) { made.OffersMade = count; });
    // Brings the row up to date without listing all the units again. It must come before
    // chooseUnit, which weighs the buttons from these values.
    u.offered = true;
    u.unit.offerId = id;
    u.unit.offerStatus = offerOffered;
    u.unit.offerRent = u.proposedRent;
    u.unit.proMoveIn = offer.proMoveIn;
    u.unit.offerDateAvail = today;
    // An occupied unit keeps that status even while it is on offer.
    if (u.unit.unitStatus != unitOccupied)
        u.unit.unitStatus = unitOffered;
    {
        FlexGrid::FillGuard guard(*m_unit);
        fillUnitRow(row);
        // Put in after the row is filled, since fillUnitRow writes this cell from availableDate().
        m_unit->setCellText(row, colAvailable, Display_Date(today, m_context.dateFormat));
    }
    // Must come before the button settings below, because it ends in setButtons and would overrule
    // them. The later move to the move-in cell stays in this row, so it does not weigh the buttons
    // again.
    chooseUnit(row);
    // The new offer's sheet can be printed at once; it is accepted after the next click on its row.
    m_offer->setEnabled(false);
    m_accept->setEnabled(false);
    m_print->setEnabled(true);
    // The proposed move-in is the applicant's wanted day: the clerk goes on to confirm or change it.
    m_unit->moveTo(row, colMoveIn);
}

void frmOffer::qvbAccept_Click()
{
    const std::optional<OfferApplicant> a = applicant();
    const int row = m_unit->currentRow();
    // Tested again at the click, as in qvbOffer_Click.
    if (!a || row < 0 || row >= m_units.size() || !offerButtons(m_units[row], *a).acceptAndPrint)
        return;
    UnitOffer &u = m_units[row];
    // The session is null when the program was not signed on as the form was opened.
    AcceptanceContext context{m_context.connection, m_context.session, m_context.login, m_context.settings,
                              m_context.today()};
    AcceptanceRequest request;
    request.offerId = u.unit.offerId;
    request.firstName = a->FirstName;
    request.lastName = a->LastName;
    request.accpacId = a->AccpacID;
    request.property = u.unit.propertyName;
    request.unit = u.unit.unitNumber;
    // Takes in a rent edited in the grid, since a written edit updates proposedRent.
    request.proposedRent = u.proposedRent;
    request.location = QStringLiteral("frmOffer.qvbAccept_Click");
    const AcceptOutcome outcome = Accept_Offer(context, request);
    // Any other outcome leaves the applicant, the unit and the buttons as they were.
    if (outcome.status != AcceptStatus::Accepted)
        return;
    m_model->update(m_applicantRow, [](OfferApplicant &accepted) { accepted.Status = 1; });
    // Closes the move-in and rent cells to editing through the cell rule, and makes fillUnitRow
    // empty the move-in. The status cell then shows the accepted text.
    u.offered = false;
    u.unit.offerStatus = offerAccepted;
    u.unit.unitStatus = unitOccupied;
    {
        FlexGrid::FillGuard guard(*m_unit);
        fillUnitRow(row);
    }
    m_accept->setEnabled(false);
    m_print->setEnabled(false);
}

void frmOffer::qvbPrint_Click()
{
    const std::optional<OfferApplicant> a = applicant();
    const UnitOffer *u = currentUnit();
    // Asks whether the unit has an offer at all, and that a print routine was supplied.
    if (!a || !u || !u->unit.hasOffer() || !m_context.printOfferSheet)
        return;
    m_context.printOfferSheet(u->unit.offerId, offerSheetKind(*a));
}

void frmOffer::qvbRefresh_Click()
{
    Get_OffApplicants();
    // Switched off here because Form_Activate returns without touching the buttons when no
    // applicants are found.
    m_offer->setEnabled(false);
    m_accept->setEnabled(false);
    m_print->setEnabled(false);
    Form_Activate();
}

// Closing leaves the cell being typed in, so its entry is written as leaving it would; a
// refused entry keeps the window open with the cell's editor on it.
void frmOffer::closeEvent(QCloseEvent *event)
{
    // The window is deleted once the close is accepted, so the entry has to be taken before that.
    if (!LeaveCheck::takeEntry(this)) {
        event->ignore();
        return;
    }
    event->accept();
}

frmOffer *Show_OfferScreen()
{
    // The form uses its connection without testing it, so it is not opened when there is none.
    if (!g_cnnDatabase)
        return nullptr;
    // The context is gathered inside the lambda, so it reflects the globals at the moment a form
    // is built.
    return showRecordScreen<frmOffer>([] { return new frmOffer(OfferContext::fromProgram()); });
}

}

void frmMDI::mnuFileOffers_Click()
{
    // Covers the building of the form, which includes reading the first page of applicants.
    const WaitCursor busy;
    applicants::Show_OfferScreen();
}
