/*
 * Runs one list screen in four modes, charges, credit notes, payments and prepayments, with
 * captions, columns and print settings taken from the setup of the mode. A load checks the period,
 * reads and shows the first rows, and schedules a second read for those that follow. The grid's
 * model asks rowCells and rowPicture for its content, so the mode's record array must be filled
 * before the model is told the count. Methods count grid rows from 1, with 0 for none, while
 * arrays and model count from 0. m_bolLoading is held while code moves the current row or fills
 * the type list, so that those signals do not act as user choices.
 */
#include "program/documents/frmShow.h"

#include "common/DisplayHelpers.h"
#include "common/Messengers.h"
#include "common/OptionLists.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/EditBox.h"
#include "platform/ui/FormFields.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/WaitCursor.h"
#include "program/documents/DocumentScreens.h"
#include "program/documents/ListGrid.h"
#include "program/documents/frmCharge.h"
#include "program/documents/frmDocument.h"
#include "program/documents/frmPayment.h"
#include "program/rules/RecordLookups.h"
#include "program/rules/modAccpac.h"
#include "program/session/RecordScreens.h"
#include "program/session/modGlobal.h"
#include "report/Report.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QTableView>

#include <iterator>
#include <utility>

namespace documents {

namespace {

// The charge grid opens with 35 rows, the header included.
constexpr int ChargeGridRows = 35;

// Gives a null variant while no company defaults are loaded, so callers need no test of their own.
QVariant companyOption()
{
    return g_rsDefaults.isEmpty() ? QVariant() : g_rsDefaults[QStringLiteral("G_Option")].value();
}

QString today()
{
    return Display_Date(QVariant(QDate::currentDate()), companyDateFormat());
}

// The columns that show a ticked or empty box, by mode.
QVector<int> pictureColumns(ListKind kind)
{
    // These numbers must agree with rowPicture, which picks the flag by column number.
    switch (kind) {
    case ListKind::Charges:
        return {5, 10};
    case ListKind::CreditNotes:
        return {6, 7};
    case ListKind::Payments:
        return {7};
    case ListKind::Prepayments:
        return {7, 8};
    }
    // Reached only by a value outside the four modes.
    return {};
}

}

// m_columns is parsed from m_setup.format, so m_setup must be declared before it in the class:
// members are initialised in order of declaration. The model is created before buildWindow, which
// puts the grid on it.
frmShow::frmShow(ListKind kind, QWidget *parent)
    : QWidget(parent), m_enmSetup(kind), m_setup(listSetup(kind)), m_columns(parseGridFormat(m_setup.format))
{
    // qvbPrint_Click prints through this member, so the choice between invoice and receipt is made
    // in one place, from the setup.
    printDocument = [this](qint32 id, int reportKind) {
        if (m_setup.invoice) {
            reportLibrary().Print_Invoice(g_objSession.get(), g_cnnDatabase.get(), id, reportKind, g_lngUserID, QDate());
        } else {
            int kindAsked = reportKind;
            reportLibrary().Print_Receipt(g_objSession.get(), g_cnnDatabase.get(), id, kindAsked, g_lngUserID);
        }
    };
    m_model = new ListModel(m_columns, pictureColumns(kind), this);
    // The callbacks read the record arrays at the moment the model asks, not a copy. An array that
    // shrinks without a new count in the model would be read past its end.
    m_model->setSource([this](int record) { return rowCells(record); },
                       [this](int record, int column) { return rowPicture(record, column); });
    buildWindow();
    Form_Load();
}

// Creates the widgets for all modes alike; Form_Load then sets the texts and hides what the mode
// does not use.
void frmShow::buildWindow()
{
    setObjectName(QStringLiteral("frmShow"));
    m_eqeFrom = FormFields::dateBox(QStringLiteral("eqeFrom"), this);
    m_eqeTo = FormFields::dateBox(QStringLiteral("eqeTo"), this);
    m_eqeFrom->setAccessibleName(QStringLiteral("From"));
    m_eqeTo->setAccessibleName(QStringLiteral("To"));
    m_qvbFrom = FormFields::smallButton(QStringLiteral("qvbFrom"), QStringLiteral("x-office-calendar"),
                                        QStringLiteral("Select Expiration Date"), this);
    m_qvbTo = FormFields::smallButton(QStringLiteral("qvbTo"), QStringLiteral("x-office-calendar"),
                                      QStringLiteral("Select Expiration Date"), this);
    m_cboType = FormFields::list(QStringLiteral("cboType"), this, 18);
    m_lblType = new QLabel(this);
    m_lblType->setObjectName(QStringLiteral("lblType"));
    m_lblType->setBuddy(m_cboType);
    m_mvwCharge = new QCalendarWidget(this);
    m_mvwCharge->setObjectName(QStringLiteral("mvwCharge"));
    // As a popup the calendar floats above the screen instead of taking part in its layout, and a
    // click outside closes it.
    m_mvwCharge->setWindowFlags(Qt::Popup);
    m_mvwCharge->hide();

    // The period's captions are kept but never shown.
    const auto hiddenCaption = [this](const QString &text, const QString &name, QWidget *buddy) {
        auto *label = new QLabel(text, this);
        label->setObjectName(name);
        label->setBuddy(buddy);
        label->hide();
        return label;
    };
    auto *top = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(hiddenCaption(QStringLiteral("From"), QStringLiteral("lblFrom"), m_eqeFrom)),
                       static_cast<QWidget *>(m_eqeFrom), static_cast<QWidget *>(m_qvbFrom)})
        top->addWidget(w);
    top->addSpacing(12);
    for (QWidget *w : {static_cast<QWidget *>(hiddenCaption(QStringLiteral("To"), QStringLiteral("lblTo"), m_eqeTo)),
                       static_cast<QWidget *>(m_eqeTo), static_cast<QWidget *>(m_qvbTo)})
        top->addWidget(w);
    top->addStretch(1);
    top->addWidget(m_lblType);
    top->addWidget(m_cboType);

    m_flgShow = newListGrid(QStringLiteral("flgShow"), m_model, m_columns, this);
    // Two filters are needed: key events reach the table itself, mouse events its viewport.
    // Without tracking, moves would be reported only while a button is held down.
    m_flgShow->installEventFilter(this);
    m_flgShow->viewport()->setMouseTracking(true);
    m_flgShow->viewport()->installEventFilter(this);

    m_chkShowAll = FormFields::checkBox(QStringLiteral("chkShowAll"), QString(), this);
    m_qvbEdit = new CommandButton(QStringLiteral("qvbEdit"), QStringLiteral("&Edit"), this);
    m_qvbEdit->setToolTip(QStringLiteral("Add New Payment"));
    m_qvbNew = new CommandButton(QStringLiteral("qvbNew"), QStringLiteral("&New"), this);
    m_qvbPrint = new CommandButton(QStringLiteral("qvbPrint"), QStringLiteral("Pr&int"), this);
    m_qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("C&lose"), this);
    m_qvbClose->setToolTip(QStringLiteral("Close the form"));
    LeaveCheck::markWayOut(m_qvbClose);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_chkShowAll);
    buttons->addStretch(1);
    for (CommandButton *b : {m_qvbEdit, m_qvbNew, m_qvbPrint, m_qvbClose})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_flgShow, 1);
    layout->addLayout(buttons);

    QWidget *order[] = {m_eqeFrom, m_qvbFrom, m_eqeTo, m_qvbTo, m_cboType, m_flgShow,
                        m_chkShowAll, m_qvbEdit, m_qvbNew, m_qvbPrint, m_qvbClose};
    // Each call places the second widget right after the first, so the pairs have to be chained
    // from front to back.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    for (EditBox *box : {m_eqeFrom, m_eqeTo}) {
        // Captured by value in the handlers below, which run long after this loop has ended.
        const bool from = box == m_eqeFrom;
        box->installEventFilter(this);
        // Raised by typing only; dates written with setText leave the flag alone, and their
        // callers reload themselves where needed.
        connect(box, &QLineEdit::textEdited, this, [this] { m_bolDateChanged = true; });
        connect(box, &EditBox::calendarRequested, this, [this, from] { qvbDate_Click(from); });
        LeaveCheck::install(box, [this, from] { eqeDate_Validate(from); });
    }
    connect(m_qvbFrom, &QPushButton::clicked, this, [this] { qvbDate_Click(true); });
    connect(m_qvbTo, &QPushButton::clicked, this, [this] { qvbDate_Click(false); });
    connect(m_mvwCharge, &QCalendarWidget::clicked, this, [this](const QDate &date) { mvwCharge_DateClick(date); });
    // Enter in the calendar emits activated without clicked, so both signals lead to the same
    // handler.
    connect(m_mvwCharge, &QCalendarWidget::activated, this, [this](const QDate &date) { mvwCharge_DateClick(date); });
    connect(m_cboType, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cboType_Click(); });
    connect(m_chkShowAll, &QCheckBox::clicked, this, [this] { chkShowAll_Click(); });
    // Covers moves by keyboard. The connection belongs to the present selection model and would be
    // lost if the grid were given another model.
    connect(m_flgShow->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!m_bolLoading)
            flgShow_Click();
    });
    // Needed beside currentChanged, because a click on the row that is already current changes no
    // index.
    connect(m_flgShow, &QTableView::clicked, this, [this] { flgShow_Click(); });
    connect(m_flgShow, &QTableView::doubleClicked, this, [this] { flgShow_DblClick(); });
    connect(m_qvbEdit, &QPushButton::clicked, this, [this] { qvbEdit_Click(); });
    connect(m_qvbNew, &QPushButton::clicked, this, [this] { qvbNew_Click(); });
    connect(m_qvbPrint, &QPushButton::clicked, this, [this] { qvbPrint_Click(); });
    connect(m_qvbClose, &QPushButton::clicked, this, [this] { FormKit::closeWindow(*this); });
    FormKit::closeOnEscape(*this);
}

void frmShow::Form_Load()
{
    // The date boxes read and show dates in the company's date format.
    const EditBox::EditType dates = EditBox::dateType(companyDateFormat());
    m_eqeFrom->setEditType(dates);
    m_eqeTo->setEditType(dates);
    // The period starts as the last 30 days up to today: on 31 March it runs from 1 March. The
    // edit types are set first, so the boxes already know the format of the text they receive.
    m_eqeTo->setText(today());
    m_eqeFrom->setText(Display_Date(QVariant(QDate::currentDate().addDays(-30)), companyDateFormat()));

    setWindowTitle(m_setup.caption);
    setWindowIcon(m_setup.icon.isEmpty() ? Icons::program() : Icons::themed(m_setup.icon));
    m_lblType->setText(m_setup.typeCaption);
    // An empty caption means that the mode has no type list; chosenType then answers 0.
    m_lblType->setVisible(!m_setup.typeCaption.isEmpty());
    m_cboType->setVisible(!m_setup.typeCaption.isEmpty());
    m_chkShowAll->setText(m_setup.showAllCaption);
    m_chkShowAll->setVisible(!m_setup.showAllCaption.isEmpty());
    m_qvbNew->setToolTip(m_setup.newTip);
    m_qvbPrint->setToolTip(m_setup.printTip);
    m_flgShow->setToolTip(m_setup.gridTip);
    // Only the grid writes a hint into the main window's status bar here, not the buttons.
    for (CommandButton *b : {m_qvbFrom, m_qvbTo, m_qvbEdit, m_qvbNew, m_qvbPrint, m_qvbClose})
        b->setStatusTip(QString());
    // Shown only if the setup allows editing and the user level is 0. Later checks ask for this
    // visibility instead of testing the level again.
    m_qvbEdit->setVisible(m_setup.editForAdministrators && g_intUserLevel == 0);
    disableRowCommands();

    {
        // Filling the list changes its index, which would start a reload through cboType_Click for
        // every change. The guard ends with this block, before the one reload that is wanted.
        QScopedValueRollback<bool> loading(m_bolLoading, true);
        // Before the first read the charge grid shows 34 blank rows: 35 less the header, which the
        // model does not count.
        if (m_enmSetup == ListKind::Charges)
            m_model->setRecords(0, ChargeGridRows - 1);
        if (m_setup.optionKind > 0 && g_cnnDatabase) {
            Load_Options(*m_cboType, *g_cnnDatabase, m_setup.optionKind, true, true, companyOption());
            m_cboType->setCurrentIndex(m_cboType->count() > 0 ? 0 : -1);
        }
    }
    reload();
}

// Starts the list anew. The scheduled second read is cancelled first, since its rows belong to the
// previous period and would otherwise be added to the new list. If the period is invalid or the
// read fails, the rows on screen stay.
void frmShow::reload()
{
    m_rest.cancel();
    // The request to show the end is taken out here and put back only after a successful read, so
    // a failed load does not leave it behind for some later one.
    const bool showLast = std::exchange(m_bolShowLast, false);
    ListPeriod period;
    if (!g_cnnDatabase || !readPeriod(&period))
        return;
    // The credit note query takes no type, so 0 is passed on for it.
    const qint32 type = m_enmSetup == ListKind::CreditNotes ? 0 : chosenType();
    const bool showAll = m_chkShowAll->isChecked();
    bool more = false;
    if (!readList(period, type, showAll, ListFirstRows, &more))
        return;
    m_bolShowLast = showLast;
    fillGrid(false);
    // The rest asks for what the first rows were read for, whatever the boxes hold by then,
    // and reads only the rows that follow them.
    if (more) {
        m_rest.schedule(m_flgShow, [this, period, type, showAll, first = recordCount()] {
            if (readList(period, type, showAll, 0, nullptr, first))
                fillGrid(true);
        });
    }
}

// Reads into a local list and hands it to the mode's array only on success, so a failed read
// leaves the old records in place and is reported. afterRows above 0 marks the second read, whose
// rows follow those already held; 0 starts a new list.
bool frmShow::readList(const ListPeriod &period, qint32 type, bool showAll, int firstRows, bool *more, int afterRows)
{
    bool read = false;
    const bool rest = afterRows > 0;
    switch (m_enmSetup) {
    case ListKind::Charges: {
        QVector<ChargeRow> rows;
        read = readCharges(*g_cnnDatabase, period, type, showAll, &rows, firstRows, more, afterRows);
        // An empty result leaves no old charge behind a blank row.
        if (read)
            takeListRows(this, m_rest, &m_arrCharges, std::move(rows), rest);
        break;
    }
    case ListKind::CreditNotes: {
        QVector<CreditNoteRow> rows;
        read = readCreditNotes(*g_cnnDatabase, period, showAll, &rows, firstRows, more, afterRows);
        if (read)
            takeListRows(this, m_rest, &m_arrCreditNotes, std::move(rows), rest);
        break;
    }
    case ListKind::Payments:
    // Both payment modes share one row type and one array; the mode passed to the query tells them
    // apart.
    case ListKind::Prepayments: {
        QVector<PaymentRow> rows;
        read = readPayments(*g_cnnDatabase, m_enmSetup, period, type, &rows, firstRows, more, afterRows);
        if (read)
            takeListRows(this, m_rest, &m_arrPayments, std::move(rows), rest);
        break;
    }
    }
    // Printed marks are record indexes, so a new list must drop them. The second read adds behind
    // the first rows and leaves those indexes valid, so the marks stay.
    if (!read)
        ErrorADO(*g_cnnDatabase, m_setup.loadLocation);
    else if (!rest)
        m_printedMarks.clear();
    return read;
}

// Shows what readList has stored and settles the current row and the commands. For the second
// read, rest is true and a row the user has picked meanwhile is put back.
void frmShow::fillGrid(bool rest)
{
    // Read before filling, because filling moves the current row.
    const int current = currentGridRow();
    // A row the user chose among the first rows stays chosen when the rest arrives.
    const bool userRow = rest && current != m_filledCurrentRow;
    // Charges take the other branch even for the second read, because their texts are prepared and
    // their blank rows counted in Fill_ChargeGrid.
    if (rest && m_enmSetup != ListKind::Charges) {
        // The rows that follow the first ones are added below them; the view keeps its row.
        QScopedValueRollback<bool> loading(m_bolLoading, true);
        m_model->appendRecords(recordCount());
    } else {
        switch (m_enmSetup) {
        case ListKind::Charges:
            Fill_ChargeGrid(rest);
            break;
        case ListKind::CreditNotes:
            Fill_CreditNoteGrid();
            break;
        default:
            Fill_PaymentGrid();
            break;
        }
    }
    if (userRow) {
        QScopedValueRollback<bool> loading(m_bolLoading, true);
        setCurrentGridRow(current);
    } else if (m_enmSetup == ListKind::Charges) {
        // Fill_ChargeGrid has already chosen the last charge as current, so only the commands
        // remain to be switched off.
        disableRowCommands();
    } else {
        afterLoad();
    }
    // Must come after all moves above, or the next fill would take the program's own move for a
    // choice of the user.
    m_filledCurrentRow = currentGridRow();
    if (m_bolShowLast && !m_rest.pending()) {
        m_bolShowLast = false;
        // Aims at the last record rather than the last row, since a charge grid has blank rows
        // below its records.
        if (recordCount() > 0)
            m_flgShow->scrollTo(m_model->index(recordCount() - 1, 0), QAbstractItemView::PositionAtBottom);
    }
}

// On false the message has been shown and the caller only has to stop.
bool frmShow::readPeriod(ListPeriod *period) const
{
    period->from = m_eqeFrom->date();
    period->to = m_eqeTo->date();
    if (period->valid())
        return true;
    // A box that is empty or holds no date is the type mismatch of the date conversion.
    ErrorMessenger(13, QStringLiteral("Type mismatch"), m_setup.loadLocation);
    return false;
}

// The first entry and an empty list both give 0. isVisible is false until the window is shown, as
// during the load in the constructor, so the empty caption must hold as well before the list is
// ignored.
qint32 frmShow::chosenType() const
{
    if (!m_cboType->isVisible() && m_setup.typeCaption.isEmpty())
        return 0;
    return m_cboType->currentIndex() <= 0 ? 0 : m_cboType->currentData().toInt();
}

// Prepares the cell texts of the charges ahead, because each needs database lookups that would be
// too frequent if made whenever the model asks for a row.
void frmShow::Fill_ChargeGrid(bool rest)
{
    QScopedValueRollback<bool> loading(m_bolLoading, true);
    const int n = m_arrCharges.size();
    // The first rows of the list keep the texts made when they were read.
    if (!rest || n < m_chargeCells.size())
        m_chargeCells.clear();
    if (n == 0) {
        // Keeps the number of rows and only empties them, so the grid does not collapse when no
        // charge is found.
        m_model->setRecords(0, m_model->rowCount());
        setCurrentGridRow(0);
        return;
    }
    // One lookup per charge type in a fill; further charges of the same type reuse the text.
    QHash<qint32, QString> typeTexts;
    const QVariant option = companyOption();
    m_chargeCells.reserve(n);
    // Goes on behind the texts already held: with 50 prepared and 120 charges now in the array,
    // records 50 to 119 are added.
    for (int i = m_chargeCells.size(); i < n; ++i) {
        const ChargeRow &r = m_arrCharges[i];
        auto type = typeTexts.find(r.ChargeType_ID);
        if (type == typeTexts.end())
            type = typeTexts.insert(r.ChargeType_ID, Return_OptCode(*g_cnnDatabase, r.ChargeType_ID, optChargeType, option));
        const Currency outstanding = Return_AmountRemaining(*g_cnnDatabase, r.ID, r.Amount);
        m_chargeCells.append(chargeCells(r, *type, outstanding, companyDateFormat()));
    }
    // The grid grows to the charges and three blank rows; it never shrinks.
    const int rows = m_model->rowCount();
    // With 34 rows, 10 charges need 13 and the grid stays at 34; 40 charges need 43, so it grows.
    m_model->setRecords(n, rows < n + 3 ? n + 3 : rows);
    // Grid rows count from 1, so row n is the last charge.
    setCurrentGridRow(n);
}

void frmShow::Fill_CreditNoteGrid()
{
    QScopedValueRollback<bool> loading(m_bolLoading, true);
    m_model->setRecords(m_arrCreditNotes.size());
}

void frmShow::Fill_PaymentGrid()
{
    QScopedValueRollback<bool> loading(m_bolLoading, true);
    m_model->setRecords(m_arrPayments.size());
}

// Charges return the prepared texts, or an empty list for a record without any. The other modes
// build theirs on request, and at() needs a record below recordCount().
QStringList frmShow::rowCells(int record) const
{
    switch (m_enmSetup) {
    case ListKind::Charges:
        return m_chargeCells.value(record);
    case ListKind::CreditNotes:
        return creditNoteCells(m_arrCreditNotes.at(record), companyDateFormat());
    default:
        return paymentCells(m_arrPayments.at(record), m_enmSetup == ListKind::Prepayments, companyDateFormat());
    }
}

bool frmShow::rowPicture(int record, int column) const
{
    // A print shows in its column without changing what was read.
    if (column == m_setup.printedColumn && m_printedMarks.contains(record))
        return true;
    // Where a mode has two box columns, one test tells them apart: the first shows its own flag
    // and any other column the second. A new column in pictureColumns therefore needs a branch
    // here.
    switch (m_enmSetup) {
    case ListKind::Charges: {
        const ChargeRow &r = m_arrCharges.at(record);
        return column == 5 ? r.Paid != 0 : r.Printed;
    }
    case ListKind::CreditNotes: {
        const CreditNoteRow &r = m_arrCreditNotes.at(record);
        return column == 6 ? r.Printed : r.Applied;
    }
    default: {
        const PaymentRow &r = m_arrPayments.at(record);
        return column == 7 ? r.Printed : r.Complete;
    }
    }
}

// Leaves no row chosen, so Print and Edit stay off until the user picks one. The guard keeps the
// move from being handled as a click.
void frmShow::afterLoad()
{
    QScopedValueRollback<bool> loading(m_bolLoading, true);
    setCurrentGridRow(0);
    disableRowCommands();
}

void frmShow::disableRowCommands()
{
    m_qvbPrint->setEnabled(false);
    m_qvbEdit->setEnabled(false);
}

// The header counts as a row here, but not in the model.
int frmShow::gridRows() const
{
    return m_model->rowCount() + 1;
}

// Turns the model's row into a grid row: model row 0 is grid row 1, and no current row is 0.
int frmShow::currentGridRow() const
{
    const QModelIndex current = m_flgShow->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

// Row 0 or less clears both current index and selection. Otherwise the column is kept; qMax
// replaces the -1 that an invalid index reports.
void frmShow::setCurrentGridRow(int row)
{
    if (row <= 0) {
        m_flgShow->setCurrentIndex(QModelIndex());
        m_flgShow->clearSelection();
    } else {
        m_flgShow->setCurrentIndex(m_model->index(row - 1, qMax(0, m_flgShow->currentIndex().column())));
    }
}

int frmShow::recordCount() const
{
    switch (m_enmSetup) {
    case ListKind::Charges:
        return m_arrCharges.size();
    case ListKind::CreditNotes:
        return m_arrCreditNotes.size();
    default:
        return m_arrPayments.size();
    }
}

// Answers 0 for the header and the blank rows, so callers get no id from a row without a record.
qint32 frmShow::recordId(int gridRow) const
{
    if (!isDataRow(gridRow))
        return 0;
    switch (m_enmSetup) {
    case ListKind::Charges:
        return m_arrCharges[gridRow - 1].ID;
    case ListKind::CreditNotes:
        return m_arrCreditNotes[gridRow - 1].ID;
    default:
        return m_arrPayments[gridRow - 1].ID;
    }
}

// The test to make before using gridRow - 1 as an array index. With 10 charges in a grid of 34
// rows, row 10 passes and the blank row 11 does not.
bool frmShow::isDataRow(int gridRow) const
{
    return gridRow >= 1 && gridRow <= recordCount();
}

// Runs when the screen becomes active. A refresh code left in m_enmFromForm means something was
// saved: the period is then extended to today, the list read again and its end shown. With or
// without a reload, the current row is cleared and New takes the focus.
void frmShow::Form_Activate()
{
    const int code = m_enmFromForm;
    if (code == RefreshPaymentSaved || code == RefreshSaved) {
        // Handled once: a later activation does not reload again.
        m_enmFromForm = 0;
        m_eqeTo->setText(today());
        m_bolShowLast = true;
        reload();
    }
    disableRowCommands();
    {
        QScopedValueRollback<bool> loading(m_bolLoading, true);
        setCurrentGridRow(0);
    }
    m_qvbNew->setFocus();
}

void frmShow::cboType_Click()
{
    if (m_bolLoading)
        return;
    reload();
}

void frmShow::chkShowAll_Click()
{
    // The check box is connected through clicked, which setChecked does not emit, so no loading
    // test is needed.
    reload();
}

// Keeps From no later than To, and the box just changed wins: if From becomes 10 May while To is 1
// May, To is set to 10 May. With an empty or invalid date nothing is moved, and readPeriod reports
// it on the reload.
void frmShow::correctPeriod(bool fromBox)
{
    const QDate from = m_eqeFrom->date();
    const QDate to = m_eqeTo->date();
    if (!from.isValid() || !to.isValid())
        return;
    if (fromBox && from > to)
        m_eqeTo->setText(m_eqeFrom->text());
    else if (!fromBox && to < from)
        m_eqeFrom->setText(m_eqeTo->text());
}

// Leaving a box in which nothing was typed must not read the list again. The flag is reset when
// the box next gets the focus.
void frmShow::eqeDate_Validate(bool fromBox)
{
    if (!m_bolDateChanged)
        return;
    correctPeriod(fromBox);
    reload();
}

void frmShow::qvbDate_Click(bool fromBox)
{
    // One calendar serves both boxes, so mvwCharge_DateClick has to know which one asked.
    m_bolFromDate = fromBox;
    EditBox *box = fromBox ? m_eqeFrom : m_eqeTo;
    openCalendar(m_mvwCharge, box, box->date());
}

void frmShow::mvwCharge_DateClick(const QDate &date)
{
    EditBox *box = m_bolFromDate ? m_eqeFrom : m_eqeTo;
    box->setText(Display_Date(QVariant(date), companyDateFormat()));
    // The picked date has to be in its box before the period is corrected, and the period
    // corrected before the list is read.
    correctPeriod(m_bolFromDate);
    reload();
    m_mvwCharge->hide();
    // The list has just been read for this date, so leaving the box after typing and then picking
    // does not read it a second time.
    m_bolDateChanged = false;
}

// Runs for clicks and for moves by keyboard, and sets the commands to suit the current row. A row
// without a record switches them off.
void frmShow::flgShow_Click()
{
    const int row = currentGridRow();
    if (!isDataRow(row)) {
        disableRowCommands();
        return;
    }
    m_qvbPrint->setEnabled(true);
    // isVisibleTo(this) asks whether Edit is offered in this mode, even while the window itself is
    // not shown.
    if (m_qvbEdit->isVisibleTo(this))
        m_qvbEdit->setEnabled(editAllowed(row));
}

// Reads m_arrPayments, so editForAdministrators may be set only for the two payment modes; in the
// others the array is empty.
bool frmShow::editAllowed(int gridRow) const
{
    if (!m_setup.editForAdministrators || !isDataRow(gridRow))
        return false;
    const PaymentRow &r = m_arrPayments[gridRow - 1];
    // An exported payment or a used-up prepayment is no longer changed.
    return m_enmSetup == ListKind::Payments ? r.APBatch_ID == 0 : !r.Complete;
}

void frmShow::flgShow_DblClick()
{
    const int row = currentGridRow();
    if (m_enmSetup != ListKind::Payments || !isDataRow(row))
        return;
    const PaymentRow &r = m_arrPayments[row - 1];
    openDocumentDetails(r.ID);
}

void frmShow::qvbEdit_Click()
{
    const int row = currentGridRow();
    // Tested again at the moment of the call, so the rule holds even if the button's state is out
    // of step with the row.
    if (!m_qvbEdit->isVisibleTo(this) || !editAllowed(row))
        return;
    const PaymentRow &r = m_arrPayments[row - 1];
    const DocumentKind kind = m_enmSetup == ListKind::Payments ? DocumentKind::Payment : DocumentKind::Prepayment;
    // The details screen opens on the document with its own change begun, as its Edit would.
    frmDocument *details = showDocumentDetails(kind, r.ID, CallerTransactions, this);
    // The edit is begun only if the screen returned really shows this document, no edit is running
    // in it, and the document's own commands permit one.
    if (details && details->document().kind == kind && details->document().id == r.ID && !details->isEditing()
        && documentCommands(details->document()).edit)
        details->qvbEdit_Click();
}

// The document details screen for this payment; its Print marks the row here.
void frmShow::openDocumentDetails(qint32 paymentId)
{
    showDocumentDetails(DocumentKind::Payment, paymentId, CallerTransactions, this);
}

// Opens the entry screen that suits the mode, with tenant and unit taken from the current row;
// without a record there both go out as 0. The guard lasts to the end, so the column move at the
// bottom is not handled as a click.
void frmShow::qvbNew_Click()
{
    QScopedValueRollback<bool> loading(m_bolLoading, true);
    const int row = currentGridRow();
    qint32 tenantId = 0, unitId = 0;
    if (isDataRow(row)) {
        switch (m_enmSetup) {
        case ListKind::Charges:
            tenantId = m_arrCharges[row - 1].Tenant_ID;
            unitId = m_arrCharges[row - 1].Unit_ID;
            break;
        case ListKind::CreditNotes:
            tenantId = m_arrCreditNotes[row - 1].Tenant_ID;
            unitId = m_arrCreditNotes[row - 1].Unit_ID;
            break;
        default:
            tenantId = m_arrPayments[row - 1].Tenant_ID;
            unitId = m_arrPayments[row - 1].Unit_ID;
            break;
        }
    }
    if (m_enmSetup == ListKind::Charges || m_enmSetup == ListKind::CreditNotes) {
        frmCharge::Preset preset;
        preset.kind = m_enmSetup == ListKind::Charges ? ChargeKind::Charge : ChargeKind::CreditNote;
        preset.tenantId = tenantId;
        preset.unitId = unitId;
        preset.callerCode = CallerTransactions;
        // The opener and the caller code tell the entry screen which screen asked for it.
        preset.opener = this;
        Show_ChargeScreen(preset);
    } else {
        frmPayment::Preset preset;
        preset.mode = m_enmSetup == ListKind::Payments ? frmPayment::PaymentMode : frmPayment::PrepaymentMode;
        preset.tenantId = tenantId;
        preset.unitId = unitId;
        preset.callerCode = CallerTransactions;
        preset.opener = this;
        Show_PaymentScreen(preset);
    }
    // Returns to the first column of the same row.
    if (const QModelIndex current = m_flgShow->currentIndex(); current.isValid())
        m_flgShow->setCurrentIndex(m_model->index(current.row(), 0));
}

void frmShow::qvbPrint_Click()
{
    const int row = currentGridRow();
    if (!isDataRow(row) || !g_cnnDatabase)
        return;
    const qint32 id = recordId(row);
    // Read before printing: a document already marked when the list was read needs neither the
    // check nor a new mark.
    bool printed = false;
    switch (m_enmSetup) {
    case ListKind::Charges:
        printed = m_arrCharges[row - 1].Printed;
        break;
    case ListKind::CreditNotes:
        printed = m_arrCreditNotes[row - 1].Printed;
        break;
    default:
        printed = m_arrPayments[row - 1].Printed;
        break;
    }
    WaitCursor wait;
    printDocument(id, m_setup.printKind);
    // The mark follows what the database says, not the request to print.
    if (!printed && Check_Printed(*g_cnnDatabase, id, m_setup.printedTable))
        markPrinted(id);
}

// Finds the record by its id, so the caller need not know the row; an id not in the list changes
// nothing. The mark is kept beside the record and lasts until a new list is read.
void frmShow::markPrinted(qint32 documentId)
{
    for (int i = 0; i < recordCount(); ++i) {
        if (recordId(i + 1) == documentId) {
            m_printedMarks.insert(i);
            m_model->recordChanged(i);
            return;
        }
    }
}

bool frmShow::eventFilter(QObject *watched, QEvent *event)
{
    // Entering a date box starts a new check for typing. If LeaveCheck counts the focus as coming
    // back, the flag is kept, so what was typed before is still validated.
    if ((watched == m_eqeFrom || watched == m_eqeTo) && event->type() == QEvent::FocusIn
        && !LeaveCheck::comesBack(static_cast<QWidget *>(watched), *static_cast<QFocusEvent *>(event)))
        m_bolDateChanged = false;
    // Insert in the grid works like New. Returning true ends the event here, so the table does not
    // handle it as well.
    if (watched == m_flgShow && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Insert) {
        qvbNew_Click();
        return true;
    }
    // The grid writes its own hint into the main window's status bar.
    if (watched == m_flgShow->viewport() && event->type() == QEvent::MouseMove) {
        // The text is compared first, because moves arrive in quick succession and would otherwise
        // set the same hint each time.
        if (frmMDI *main = MainWindow(); main && main->panel(1) && main->panel(1)->text() != m_setup.gridTip)
            main->panel(1)->setText(m_setup.gridTip);
    }
    return QWidget::eventFilter(watched, event);
}

// Opens a new list on every call and returns null without a main window.
frmShow *Show_TransactionList(ListKind kind)
{
    frmMDI *main = MainWindow();
    if (!main)
        return nullptr;
    QMdiArea *area = main->mdiArea();
    auto *screen = new frmShow(kind);
    QMdiSubWindow *sub = main->showChild(screen, FormKit::ChildSize::Growing, true);
    // Form_Activate should run only when the screen goes from inactive to active. The lambda keeps
    // the last state in was, starting from the state after showChild, so a repeated signal for the
    // same window does nothing. With screen as context, the connection ends when the screen is
    // destroyed.
    QObject::connect(area, &QMdiArea::subWindowActivated, screen,
                     [screen, sub, was = area->activeSubWindow() == sub](QMdiSubWindow *now) mutable {
        if (now == sub && !was)
            screen->Form_Activate();
        was = now == sub;
    });
    // The connection is made after the window was shown, so the first activation is called
    // directly.
    screen->Form_Activate();
    return screen;
}

}
