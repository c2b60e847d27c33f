/*
 * Runs the monthly rent screen, on which a month's rents are loaded or calculated, shown in a
 * grid, accepted into the database and printed. The chosen month and year become a period; a month
 * that is already done has its stored rents loaded, any other waits for the calculate button. Both
 * paths fill m_arrRents, which the grid, the accept step and the printout before acceptance work
 * from. A calculation also fills m_calculated, which goes back into acceptRents so that changes
 * made in between can be reported. Button states depend on one another, so the order in which they
 * are set matters.
 */
#include "program/documents/frmRent.h"

#include "common/DialogService.h"
#include "common/DisplayHelpers.h"
#include "common/EntryLists.h"
#include "common/Messengers.h"
#include "platform/data/Connection.h"
#include "platform/data/ErrorKinds.h"
#include "platform/data/Recordset.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"
#include "platform/ui/ListGridKeys.h"
#include "program/documents/DocumentScreens.h"
#include "program/documents/frmCharge.h"
#include "program/rules/modAccpac.h"
#include "program/session/RecordScreens.h"
#include "program/session/frmMDI.h"
#include "program/session/modGlobal.h"
#include "report/Report.h"
#include "report/core/pmrWhichReport.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>

namespace documents {

namespace {

// Header texts and the widths their padding asked for, in characters.
struct GridColumn
{
    const char *header;
    // Multiplied by the grid font's average character width to get pixels; the header text's own
    // width can override it.
    int chars;
    Qt::Alignment align;
};
// The order is fixed by position: Fill_RentGrid writes its cells by literal index and
// PaymentTypeColumn points into this table. Moving or adding an entry means changing those, and
// the count of 12 in buildWindow, together.
const GridColumn Columns[12] = {
    {"Paid", 6, Qt::AlignCenter},
    {"Tenant Number", 14, Qt::AlignLeft | Qt::AlignVCenter},
    {"Name", 30, Qt::AlignLeft | Qt::AlignVCenter},
    {"Phone", 16, Qt::AlignLeft | Qt::AlignVCenter},
    {"Rent Number", 14, Qt::AlignLeft | Qt::AlignVCenter},
    {"Rent Date", 12, Qt::AlignLeft | Qt::AlignVCenter},
    {"Rent", 12, Qt::AlignRight | Qt::AlignVCenter},
    {"Payment", 12, Qt::AlignRight | Qt::AlignVCenter},
    {"Payment Type", 14, Qt::AlignLeft | Qt::AlignVCenter},
    {"Printed", 8, Qt::AlignCenter},
    {"Comment \\ Description", 30, Qt::AlignLeft | Qt::AlignVCenter},
    {"Unit", 34, Qt::AlignLeft | Qt::AlignVCenter},
};
// Index of "Payment Type" in Columns and of cell 8 in Fill_RentGrid; qvbAccept_Click rewrites just
// this column after a save.
constexpr int PaymentTypeColumn = 8;

// The flags leave out ItemIsEditable, so the text stays read-only whatever the edit triggers are.
// The item has no owner until setItem hands it to the table.
QTableWidgetItem *cell(const QString &text, Qt::Alignment align)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// What the run names, a line per tenancy: many lines scroll in a window that fits the screen.
void showNamed(const QStringList &texts, const QString &title, QWidget *parent)
{
    // Callers have a WaitCursor in scope, so the override is dropped to keep the box from
    // appearing under a busy pointer. It is not set again here, which is why callers show these
    // boxes at the end of their work.
    QApplication::restoreOverrideCursor();
    Dialogs::longMessage(texts.join(QStringLiteral("\r\n")), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, title, 1,
                         parent);
}


// Built anew from the shared defaults at each call, so a load, a calculation and an acceptance
// each use the defaults as they stand at that moment.
RentRunDefaults runDefaults()
{
    return RentRunDefaults::fromDefaults(g_rsDefaults);
}

}

// The widgets must exist before Form_Load, which fills the lists and sets button states.
frmRent::frmRent(QWidget *parent) : QWidget(parent)
{
    buildWindow();
    Form_Load();
}

// Takes the larger of the layout's wish and the designed size in each direction, so larger fonts
// can widen the window but nothing makes the hint smaller. At 96 dpi, where 15 twips make a pixel,
// the design comes to about 777 x 468 pixels.
QSize frmRent::sizeHint() const
{
    return QWidget::sizeHint().expandedTo(QSize(twipsToPixels(11660), twipsToPixels(7020)));
}

void frmRent::buildWindow()
{
    setObjectName(QStringLiteral("frmRent"));
    setWindowTitle(QStringLiteral("Rents"));
    FormKit::setProgramIcon(*this);

    m_cboMonth = new QComboBox(this);
    m_cboMonth->setObjectName(QStringLiteral("cboMonth"));
    m_cboYear = new QComboBox(this);
    m_cboYear->setObjectName(QStringLiteral("cboYear"));
    m_cboRentOrder = new QComboBox(this);
    m_cboRentOrder->setObjectName(QStringLiteral("cboRentOrder"));
    FormKit::setMinimumChars(m_cboMonth, 12);
    FormKit::setMinimumChars(m_cboYear, 11);
    FormKit::setMinimumChars(m_cboRentOrder, 16);
    const auto label = [this](const QString &caption, const QString &name, QWidget *buddy) {
        auto *l = new QLabel(caption, this);
        l->setObjectName(name);
        l->setBuddy(buddy);
        return l;
    };
    auto *top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("Month"), QStringLiteral("lblMonth"), m_cboMonth));
    top->addWidget(m_cboMonth);
    top->addSpacing(12);
    top->addWidget(label(QStringLiteral("Year"), QStringLiteral("lblYear"), m_cboYear));
    top->addWidget(m_cboYear);
    top->addStretch(1);
    top->addWidget(label(QStringLiteral("Order by"), QStringLiteral("lblRentOrder"), m_cboRentOrder));
    top->addWidget(m_cboRentOrder);

    m_flgRent = new QTableWidget(0, 12, this);
    grid::keepTypedKeysOut(*m_flgRent);
    m_flgRent->setObjectName(QStringLiteral("flgRent"));
    m_flgRent->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_flgRent->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_flgRent->verticalHeader()->hide();
    QStringList headers;
    const QFontMetrics metrics(m_flgRent->font());
    for (int c = 0; c < 12; ++c)
        headers << QLatin1String(Columns[c].header);
    m_flgRent->setHorizontalHeaderLabels(headers);
    // A column is as wide as its padded caption asked, and never narrower than the caption.
    const QFontMetrics captions(m_flgRent->horizontalHeader()->font());
    // Both widths are in pixels, measured with different fonts: cells with the grid's, captions
    // with the header's. With 7-pixel average characters "Paid" asks for 6 * 7 = 42; if its
    // caption measures 26, then 26 + 21 = 47 wins.
    for (int c = 0; c < 12; ++c)
        m_flgRent->setColumnWidth(c, qMax(metrics.averageCharWidth() * Columns[c].chars,
                                          captions.horizontalAdvance(headers.at(c)) + 3 * captions.averageCharWidth()));
    // The designed grid (11295 x 5415 twips): about 108 characters by 20 lines, one line a row.
    m_flgRent->setWordWrap(false);
    m_flgRent->setMinimumSize(metrics.averageCharWidth() * 108, metrics.height() * 20);
    m_flgRent->installEventFilter(this);

    m_qvbInvBatch = new CommandButton(QStringLiteral("qvbInvBatch"), QStringLiteral("Print Rent In&voices"), this);
    m_qvbAccept = new CommandButton(QStringLiteral("qvbAccept"), QStringLiteral("Acc&ept"), this);
    m_qvbNew = new CommandButton(QStringLiteral("qvbNew"), QStringLiteral("&New"), this);
    m_qvbRefresh = new CommandButton(QStringLiteral("qvbRefresh"), QStringLiteral("Calc Rent&s"), this);
    m_qvbPrint = new CommandButton(QStringLiteral("qvbPrint"), QStringLiteral("Pr&int"), this);
    m_qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("C&lose"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_qvbInvBatch);
    buttons->addStretch(1);
    for (CommandButton *b : {m_qvbAccept, m_qvbNew, m_qvbRefresh, m_qvbPrint, m_qvbClose})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_flgRent, 1);
    layout->addLayout(buttons);

    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(m_cboMonth, m_cboYear);
    setTabOrder(m_cboYear, m_cboRentOrder);
    setTabOrder(m_cboRentOrder, m_flgRent);
    setTabOrder(m_flgRent, m_qvbInvBatch);
    setTabOrder(m_qvbInvBatch, m_qvbAccept);
    setTabOrder(m_qvbAccept, m_qvbNew);
    setTabOrder(m_qvbNew, m_qvbRefresh);
    setTabOrder(m_qvbRefresh, m_qvbPrint);
    setTabOrder(m_qvbPrint, m_qvbClose);

    // The activated signal fires only on a user's choice, so filling the lists in code does not
    // reload the month. It also fires when the same entry is picked again, which reloads it.
    connect(m_cboMonth, qOverload<int>(&QComboBox::activated), this, [this] { cboMonth_Click(); });
    connect(m_cboYear, qOverload<int>(&QComboBox::activated), this, [this] { cboYear_Click(); });
    // Unlike activated, this signal also fires when code changes the index, hence the signal
    // blocker in Load_RentOrder.
    connect(m_cboRentOrder, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cboRentOrder_Click(); });
    connect(m_qvbRefresh, &QPushButton::clicked, this, [this] { qvbRefresh_Click(); });
    connect(m_qvbAccept, &QPushButton::clicked, this, [this] { qvbAccept_Click(); });
    connect(m_qvbNew, &QPushButton::clicked, this, [this] { qvbNew_Click(); });
    connect(m_qvbPrint, &QPushButton::clicked, this, [this] { qvbPrint_Click(); });
    connect(m_qvbInvBatch, &QPushButton::clicked, this, [this] { qvbInvBatch_Click(); });
    connect(m_qvbClose, &QPushButton::clicked, this, [this] { FormKit::closeWindow(*this); });
    FormKit::closeOnEscape(*this);
}

void frmRent::Form_Load()
{
    // While this is set newPeriod does nothing; the first load is done step by step below. The
    // lists have to be filled before setPeriod reads them, and the period set before the database
    // is asked about it.
    m_blnLoading = true;
    Load_MonthsYears(m_cboMonth, m_cboYear, [](QComboBox *years) {
        years->addItems(Load_FiscalYears(QDate::currentDate().year()));
    });
    setPeriod();
    Load_RentOrder();
    setWindowTitle(QStringLiteral("Rent Charges"));
    refreshCaption(Check_RentsDone());
    Get_RentCharges();
    // Get_RentCharges turns Accept off only when the month has rents, so an empty month needs it
    // done here. Enable_InvBatch follows because it reads the state of Accept.
    m_qvbAccept->setEnabled(false);
    Enable_InvBatch();
    m_blnLoading = false;
}

// Without a year (the ledger gave none) there is no month to run.
bool frmRent::periodChosen() const
{
    // setPeriod sets or clears both dates and both numbers together, so this one date answers for
    // all four.
    return m_dteFrom.isValid();
}

int frmRent::chosenYear() const
{
    return m_periodYear;
}

int frmRent::chosenMonth() const
{
    return m_periodMonth;
}

// Turns the two lists into the period the rest of the screen works with. A year that is no number
// or lies before 1900, or a month list without a selection, clears the whole period, so no
// half-valid one can remain.
void frmRent::setPeriod()
{
    bool ok = false;
    const int year = m_cboYear->currentText().trimmed().toInt(&ok);
    // List positions count from 0: position 2 gives month 3. No selection is -1, which gives 0 and
    // is refused below.
    const int month = m_cboMonth->currentIndex() + 1;
    if (!ok || year < 1900 || month < 1) {
        m_periodYear = m_periodMonth = 0;
        m_dteFrom = m_dteTo = QDate();
    } else {
        m_periodYear = year;
        m_periodMonth = month;
        m_dteFrom = monthFrom(year, month);
        m_dteTo = monthTo(year, month);
    }
    // Only these two buttons follow the period here; the print, accept and invoice handlers test
    // periodChosen themselves.
    for (CommandButton *b : {m_qvbRefresh, m_qvbNew})
        b->setEnabled(periodChosen());
}

// One button has two jobs: reload a month that is done, or calculate one that is not. Both
// captions keep Alt+S. The caption only informs, since qvbRefresh_Click asks the database again
// before it chooses.
void frmRent::refreshCaption(bool done)
{
    m_qvbRefresh->setText(done ? QStringLiteral("Refre&sh") : QStringLiteral("Calc Rent&s"));
}

// Without a main window or its panel the text is simply dropped, so callers need no check.
void frmRent::status(const QString &text)
{
    if (frmMDI *main = MainWindow()) {
        if (QLabel *panel = main->panel(1))
            panel->setText(text);
    }
}

void frmRent::Load_RentOrder()
{
    // With nothing stored the order is "2", the third entry, "Property / Unit".
    const int order = validRentOrder(UserSettings::value(QStringLiteral("AutoFind"), QStringLiteral("RentOrder"), QStringLiteral("2")));
    {
        // Refilling would otherwise select the first entry in passing and store it as the user's
        // order.
        const QSignalBlocker filling(m_cboRentOrder);
        m_cboRentOrder->clear();
        m_cboRentOrder->addItems({QStringLiteral("Tenant Number"), QStringLiteral("Last Name"), QStringLiteral("Property / Unit")});
        m_cboRentOrder->setCurrentIndex(order);
    }
    // Called by hand because the blocker held the signal back; it writes the checked order to the
    // settings.
    cboRentOrder_Click();
}

// Only remembers the choice. The grid is not sorted again; the new order is passed on at the next
// calculation. An index of -1, as after clearing the list, is not stored.
void frmRent::cboRentOrder_Click()
{
    if (m_cboRentOrder->currentIndex() >= 0)
        UserSettings::setValue(QStringLiteral("AutoFind"), QStringLiteral("RentOrder"),
                               QString::number(m_cboRentOrder->currentIndex()));
}

// Drops the lines on screen, including a calculation not yet accepted, and loads what is stored
// for the new month. setPeriod has to come first because the two calls after it read the period
// from the members.
void frmRent::newPeriod()
{
    if (m_blnLoading)
        return;
    setPeriod();
    refreshCaption(Check_RentsDone());
    Get_RentCharges();
}

void frmRent::cboMonth_Click()
{
    newPeriod();
}

void frmRent::cboYear_Click()
{
    newPeriod();
}

// m_blnRentsDone changes only on a definite answer from the database. Without a period or
// connection, or after a failed query, the result is false and the member keeps its earlier value.
bool frmRent::Check_RentsDone()
{
    if (!periodChosen() || !g_cnnDatabase)
        return false;
    switch (rentsDone(*g_cnnDatabase, chosenYear(), chosenMonth())) {
    case MonthState::Done:
        m_blnRentsDone = true;
        return true;
    case MonthState::NotDone:
        m_blnRentsDone = false;
        return false;
    case MonthState::Failed:
        ErrorADO(*g_cnnDatabase, QStringLiteral("frmRent.Check_RentsDone"));
        return false;
    }
    return false;
}

// Replaces the lines with the stored rents of the period. A failed load is reported and the method
// then goes on with whatever lines it was given, so the grid and m_arrRents still agree.
void frmRent::Get_RentCharges()
{
    m_arrRents.clear();
    if (!periodChosen() || !g_cnnDatabase) {
        m_flgRent->setRowCount(0);
        m_qvbPrint->setEnabled(false);
        Enable_InvBatch();
        return;
    }
    WaitCursor wait;
    status(QStringLiteral("Fetching Rents..."));
    QVector<RentCalcRecord> lines;
    const bool loaded = loadMonthRents(*g_cnnDatabase, chosenYear(), chosenMonth(), runDefaults(), &lines);
    if (!loaded)
        ErrorADO(*g_cnnDatabase, QStringLiteral("frmRent.Get_RentCharges"));
    m_arrRents = lines;
    if (m_arrRents.isEmpty()) {
        m_flgRent->clearContents();
        m_flgRent->setRowCount(0);
        m_qvbPrint->setEnabled(false);
    } else {
        Fill_RentGrid();
        // These rents are already stored, so there is nothing to accept.
        m_qvbAccept->setEnabled(false);
    }
    // Has to follow both branches, because it looks at the row count and at Accept.
    Enable_InvBatch();
    status(QStringLiteral("Loading of Rents complete."));
}

// Writes one row per entry of m_arrRents, in the same order, so row i and entry i belong together;
// qvbAccept_Click relies on that when it updates cells by index.
void frmRent::Fill_RentGrid()
{
    m_flgRent->clearContents();
    // clearContents empties the cells but keeps the rows. A caller that may have no lines
    // therefore sets the row count to 0 itself.
    if (m_arrRents.isEmpty())
        return;
    const QLocale locale;
    const int format = companyDateFormat();
    // Painting is held back until the rows are filled, so the table is not redrawn for each of the
    // twelve cells in a row.
    m_flgRent->setUpdatesEnabled(false);
    m_flgRent->setRowCount(static_cast<int>(m_arrRents.size()));
    for (int i = 0; i < m_arrRents.size(); ++i) {
        const RentCalcRecord &r = m_arrRents.at(i);
        const auto align = [](int c) { return Columns[c].align; };
        m_flgRent->setItem(i, 0, gridPicture(r.Paid));
        m_flgRent->setItem(i, 1, cell(r.TenantNumber, align(1)));
        m_flgRent->setItem(i, 2, cell(r.FirstName + QLatin1Char(' ') + r.LastName, align(2)));
        m_flgRent->setItem(i, 3, cell(r.Phone1, align(3)));
        m_flgRent->setItem(i, 4, cell(r.RentNum, align(4)));
        m_flgRent->setItem(i, 5, cell(Display_Date(QVariant(r.RentDate), format, locale), align(5)));
        m_flgRent->setItem(i, 6, cell(r.Amount.toCurrencyString(locale), align(6)));
        m_flgRent->setItem(i, 7, cell(r.PayAmount.toCurrencyString(locale), align(7)));
        m_flgRent->setItem(i, 8, cell(r.PayType, align(8)));
        m_flgRent->setItem(i, 9, gridPicture(r.Printed));
        m_flgRent->setItem(i, 10, cell(r.Comment, align(10)));
        m_flgRent->setItem(i, 11, cell(r.Name + QStringLiteral(" - ") + r.UnitNumber, align(11)));
    }
    m_flgRent->setUpdatesEnabled(true);
    m_flgRent->setCurrentCell(0, 0);
}

// Invoices can be printed only for rents that are stored, and an enabled Accept means the grid
// shows a calculation that is not. After calculating 40 lines Accept is on and this button off;
// accepting them reverses both. Call it after any change to the rows or to Accept.
void frmRent::Enable_InvBatch()
{
    m_qvbInvBatch->setEnabled(m_flgRent->rowCount() > 0 && !m_qvbAccept->isEnabled());
}

// Asks the database instead of going by the caption, so a month accepted elsewhere in the meantime
// is loaded and not calculated again.
void frmRent::qvbRefresh_Click()
{
    if (Check_RentsDone())
        Get_RentCharges();
    else
        Calc_RentCharges();
}

// Calculates the month into memory for the user to look over; storing the lines is left to
// qvbAccept_Click. The lines go to m_arrRents, and m_calculated keeps the record that acceptRents
// later receives with them.
void frmRent::Calc_RentCharges()
{
    if (!periodChosen() || !g_cnnDatabase)
        return;
    // Lets waiting events, such as the repaint of the pressed button, run before the long work
    // starts.
    QApplication::processEvents();
    m_arrRents.clear();
    WaitCursor wait;
    QVector<RentCalcRecord> lines;
    QString failedAt;
    int tenancies = 0;
    QVector<MissingRent> missing;
    QStringList unheld;
    if (!calculateRents(*g_cnnDatabase, chosenYear(), chosenMonth(), m_cboRentOrder->currentIndex(), runDefaults(),
                        &lines, &failedAt, &tenancies, [this](const QString &text) { status(text); }, &missing,
                        &m_calculated, &unheld)) {
        status(QStringLiteral("Rent calculations error..."));
        // There are two kinds of failure: with no names in unheld it is a database error, reported
        // with the place in failedAt; with names, the user is shown them and the calculation is
        // withdrawn.
        if (unheld.isEmpty()) {
            ErrorADO(*g_cnnDatabase, failedAt);
            return;
        }
        // Nothing of the month is shown that an acceptance could store.
        m_calculated = CalculatedMonth();
        m_flgRent->clearContents();
        m_flgRent->setRowCount(0);
        m_qvbAccept->setEnabled(false);
        Enable_InvBatch();
        showNamed({unheldRentsText(unheld)}, UnheldRentsTitle, this);
        return;
    }
    m_arrRents = lines;
    // With a count of 0 the grid and Accept are left as they are.
    if (tenancies > 0) {
        status(QStringLiteral("Loading Rent calculations..."));
        Fill_RentGrid();
        // Accept goes on before Enable_InvBatch, which then turns invoice printing off for these
        // unsaved lines.
        m_qvbAccept->setEnabled(true);
        Enable_InvBatch();
    }
    status(QStringLiteral("Rent calculations complete."));
    // Unsaved lines can be printed too: qvbPrint_Click takes them from m_arrRents.
    m_qvbPrint->setEnabled(true);
    if (!missing.isEmpty()) {
        QStringList texts;
        for (const MissingRent &m : missing)
            texts << missingRentText(m, companyDateFormat());
        showNamed(texts, QStringLiteral("No Rent In Force"), this);
    }
}

// Stores the calculated lines and brings the screen in step with the result. acceptRents works on
// m_arrRents itself, so afterwards the grid is refreshed from that array without another load.
void frmRent::qvbAccept_Click()
{
    if (!periodChosen() || !g_cnnDatabase)
        return;
    QApplication::processEvents();
    WaitCursor wait;
    QString failedAt;
    QVector<UnpaidPlan> unpaid;
    QVector<ChangedRent> changed;
    QStringList unheld;
    const AcceptOutcome outcome = acceptRents(*g_cnnDatabase, chosenYear(), chosenMonth(), m_arrRents, runDefaults(),
                                              g_strLogin, &failedAt, [this](const QString &text) { status(text); }, &unpaid,
                                              &m_calculated, &changed, &unheld);
    // The grid and Accept stay as they were, so the user can try again.
    if (outcome == AcceptOutcome::Failed) {
        status(QStringLiteral("Rent saving error..."));
        if (unheld.isEmpty())
            ErrorADO(*g_cnnDatabase, failedAt);
        else
            showNamed({unheldRentsText(unheld)}, UnheldRentsTitle, this);
        return;
    }
    if (outcome == AcceptOutcome::AlreadyDone) {
        // The busy pointer is lifted for the box and put back afterwards, because the WaitCursor
        // is still in scope and a load follows.
        QApplication::restoreOverrideCursor();
        Dialogs::message(QStringLiteral("The rents of %1 %2 have already been accepted on another workstation.\r\n"
                                        "Nothing was saved; the stored rents of the month are shown.")
                             .arg(m_cboMonth->currentText(), m_cboYear->currentText().trimmed()),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Information, QStringLiteral("Rents Already Accepted"), 1, this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_blnRentsDone = true;
        refreshCaption(true);
        // Must come before Get_RentCharges, whose own Enable_InvBatch call would otherwise still
        // see Accept enabled.
        m_qvbAccept->setEnabled(false);
        Get_RentCharges();
        return;
    }
    // The record belongs to the calculation just stored; clearing it keeps it from being matched
    // against a later one.
    m_calculated = CalculatedMonth();
    if (!changed.isEmpty()) {
        // The month changed since it was calculated: the grid shows what was stored.
        m_flgRent->setRowCount(0);
        Fill_RentGrid();
    } else {
        // Lines outside their plan now carry the default payment type.
        for (int i = 0; i < m_arrRents.size() && i < m_flgRent->rowCount(); ++i) {
            if (QTableWidgetItem *item = m_flgRent->item(i, PaymentTypeColumn))
                item->setText(m_arrRents.at(i).PayType);
        }
    }
    refreshCaption(true);
    m_qvbAccept->setEnabled(false);
    Enable_InvBatch();
    status(QStringLiteral("Rent have been saved."));
    // From here on Print takes the stored month instead of the lines in memory.
    m_blnRentsDone = true;
    // The boxes wait for the user, so they come after the buttons, the caption and the flags have
    // their final state.
    if (!changed.isEmpty()) {
        QStringList texts;
        for (const ChangedRent &c : changed)
            texts << changedRentText(c);
        showNamed(texts, ChangedRentsTitle, this);
    }
    if (!unpaid.isEmpty()) {
        QStringList texts;
        for (const UnpaidPlan &u : unpaid)
            texts << unpaidPlanText(u);
        showNamed(texts, UnpaidPlanTitle, this);
    }
}

void frmRent::qvbNew_Click()
{
    if (!periodChosen())
        return;
    // Set before the signal, so that whatever the charge screen reports back afterwards is not
    // overwritten.
    m_enmFromForm = FromChargeOpened;
    // Sends list positions, not calendar values: March goes out as 2, and the year as its place in
    // the list.
    Q_EMIT newRentRequested(m_cboMonth->currentIndex(), m_cboYear->currentIndex());
}

// Offers a refresh once after a new charge was saved; in any other state activation does nothing.
void frmRent::Form_Activate()
{
    if (m_enmFromForm != FromChargeSaved)
        return;
    // Put back before the box opens, so that closing it and returning to this window does not ask
    // again.
    m_enmFromForm = FromChargeOpened;
    // For a month not yet done a refresh would mean a calculation, so nothing is offered.
    if (!Check_RentsDone())
        return;
    if (Dialogs::message(QStringLiteral("New Rents have been created. Do you wish\r\nto refresh the Rents at this time?"),
                         Dialogs::Buttons::YesNo, Dialogs::Icon::Information, QStringLiteral("New Rents Added"), 1, this)
        == Dialogs::Answer::Yes)
        qvbRefresh_Click();
}

// A month that is done is printed from the database by its month text; otherwise the calculated
// lines are turned into a recordset and printed from that. With no lines, no report opens.
void frmRent::qvbPrint_Click()
{
    if (!periodChosen() || !g_cnnDatabase)
        return;
    WaitCursor wait;
    Report &library = reportLibrary();
    const QString month = monthText(chosenYear(), chosenMonth());
    if (m_blnRentsDone) {
        library.Print_RentMonth(g_objSession.get(), g_cnnDatabase.get(), month, g_lngUserID);
        return;
    }
    // The lines of the calculation, as the Accept will write them.
    data::Recordset rows = rentsBeforeAccept(m_arrRents);
    if (!rows.isEmpty())
        library.Print_RentMonthRS(g_objSession.get(), g_cnnDatabase.get(), month, rows, g_lngUserID);
}

// Prints the invoices for the stored rents of the month. The recordset only shows whether there is
// anything to print; the report itself is given the start date of the period.
void frmRent::qvbInvBatch_Click()
{
    if (!periodChosen() || !g_cnnDatabase)
        return;
    WaitCursor wait;
    Report &library = reportLibrary();
    data::Recordset rows;
    if (!rentInvoiceBatch(*g_cnnDatabase, chosenYear(), chosenMonth(), &rows)) {
        const data::Errors &errors = g_cnnDatabase->errors();
        // A missing stored procedure gets its own explanation; every other failure goes to the
        // general error box.
        if (!errors.isEmpty() && data::isMissingProcedure(errors.item(0))) {
            // Cleared because the error is explained here and should not turn up again in a later
            // report.
            g_cnnDatabase->errors().clear();
            QApplication::restoreOverrideCursor();
            Dialogs::message(QStringLiteral("The SQL stored procedure 'rptInvoiceRentBatch'\r\ncould not be found.\r\n\n"
                                            "Please ensure that the latest Tenmora\r\nservice pack is installed.\r\n\n"
                                            "Please contact Vantrel if the error occurs frequently."),
                             Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Printing Rent Invoices Error"),
                             1, this);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            ErrorADO(*g_cnnDatabase, QStringLiteral("frmRent.qvbInvBatch_Click"));
        }
        return;
    }
    if (!rows.isEmpty())
        library.Print_Invoice(g_objSession.get(), g_cnnDatabase.get(), 0, eRptRentInvoiceBatch, g_lngUserID, m_dteFrom);
}

// Insert in the grid works like the New button. Returning true keeps the key from the table, even
// when qvbNew_Click does nothing for want of a period.
bool frmRent::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_flgRent && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Insert) {
        qvbNew_Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

frmRent *Show_RentScreen()
{
    return showRecordScreen<frmRent>([] {
        auto *screen = new frmRent;
        // Connected where the screen is created, so each screen is connected once and one request
        // opens one charge screen. Using the screen as context ends the connection when it is
        // destroyed.
        QObject::connect(screen, &frmRent::newRentRequested, screen, [screen](int monthIndex, int yearIndex) {
            frmCharge::Preset preset;
            preset.kind = ChargeKind::Rent;
            preset.callerCode = CallerRentRun;
            // Together with the caller code this tells the charge screen which rent screen it was
            // opened from.
            preset.opener = screen;
            preset.monthIndex = monthIndex;
            preset.yearIndex = yearIndex;
            Show_ChargeScreen(preset);
        });
        return screen;
    });
}

}
