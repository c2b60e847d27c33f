/*
 * Shows arrears in a grid with a print mark on each row, and keeps the marks, the Print button and
 * the box for all rows in step. Choosing an order reads a first portion into m_arrArrears and,
 * when more rows follow, schedules the remainder through m_rest. The model fetches its cells and
 * marks from m_arrArrears through callbacks, so the vector has to change before the model is told
 * the new count. Code that sets marks completes a pending read first, because a mark for all must
 * cover the whole list. Printing only shows a message.
 */
#include "program/documents/frmArrears.h"

#include "common/DialogService.h"
#include "common/Messengers.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormFields.h"
#include "platform/ui/FormKit.h"
#include "program/documents/DocumentScreens.h"
#include "program/documents/ListGrid.h"
#include "program/session/RecordScreens.h"
#include "program/session/modGlobal.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTableView>

#include <algorithm>

namespace documents {

namespace {

// Column positions matter outside this string: counted from 0, Print is column 0 and Notice is
// column 10, the two numbers given to the ListModel in buildWindow(). A column added or moved here
// needs those numbers changed too.
const QString ArrearsFormat = QStringLiteral(
    "^Print |<Tenant Number  |<Name                            |<Phone                     |<Type           |<Invoice                  |>Amount        |>Outstanding   |<Date Issued           |<Date Due             |^Notice |<Notice Number       |<Notice Date         |<Unit                                       ");

}

frmArrears::frmArrears(QWidget *parent) : QWidget(parent), m_columns(parseGridFormat(ArrearsFormat))
{
    buildWindow();
    // The first order loads and shows the list.
    m_cboOrder->setCurrentIndex(0);
}

void frmArrears::buildWindow()
{
    setObjectName(QStringLiteral("frmArrears"));
    setWindowTitle(QStringLiteral("Tenant Arrears"));
    FormKit::setProgramIcon(*this);

    m_cboOrder = FormFields::list(QStringLiteral("cboOrder"), this, 20);
    m_cboOrder->addItems(arrearsOrders());
    // Filling an empty combo box selects its first item. Going back to -1 makes the constructor's
    // later setCurrentIndex(0) a real change, which is what emits the signal that loads the list.
    m_cboOrder->setCurrentIndex(-1);
    auto *lblOrder = new QLabel(QStringLiteral("Order Arrears by"), this);
    lblOrder->setObjectName(QStringLiteral("lblOrder"));
    lblOrder->setBuddy(m_cboOrder);
    auto *top = new QHBoxLayout;
    top->addWidget(lblOrder);
    top->addWidget(m_cboOrder);
    top->addStretch(1);

    // Columns 0 and 10 are the mark columns, so the second callback below needs to tell only these
    // two apart: 0 reads Print, anything else reads Notice.
    m_model = new ListModel(m_columns, {0, 10}, this);
    m_model->setSource([this](int record) { return arrearsCells(m_arrArrears.at(record), companyDateFormat()); },
                       [this](int record, int column) {
                           const ArrearsRow &r = m_arrArrears.at(record);
                           return column == 0 ? r.Print : r.Notice;
                       });
    m_msfgArrears = newListGrid(QStringLiteral("msfgArrears"), m_model, m_columns, this);

    m_chkPrintAll = FormFields::checkBox(QStringLiteral("chkPrintAll"), QStringLiteral("Print notices for all Arrears"), this);
    m_qvbPrint = new CommandButton(QStringLiteral("qvbPrint"), QStringLiteral("Pr&int"), this);
    m_qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("C&lose"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_chkPrintAll);
    buttons->addStretch(1);
    buttons->addWidget(m_qvbPrint);
    buttons->addWidget(m_qvbClose);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_msfgArrears, 1);
    layout->addLayout(buttons);
    setTabOrder(m_cboOrder, m_msfgArrears);
    setTabOrder(m_msfgArrears, m_chkPrintAll);
    setTabOrder(m_chkPrintAll, m_qvbPrint);
    setTabOrder(m_qvbPrint, m_qvbClose);

    connect(m_cboOrder, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cboOrder_Click(); });
    // The view counts data rows from 0 while msfgArrears_Click() counts the header as row 0, so a
    // click on the first record arrives there as 1.
    connect(m_msfgArrears, &QTableView::clicked, this, [this](const QModelIndex &index) { msfgArrears_Click(index.row() + 1); });
    // clicked is emitted for the user's click but not for setChecked(), so the grid code can set
    // this box without starting chkPrintAll_Click().
    connect(m_chkPrintAll, &QCheckBox::clicked, this, [this] { chkPrintAll_Click(); });
    connect(m_qvbPrint, &QPushButton::clicked, this, [this] { qvbPrint_Click(); });
    connect(m_qvbClose, &QPushButton::clicked, this, [this] { FormKit::closeWindow(*this); });
    FormKit::closeOnEscape(*this);
}

void frmArrears::cboOrder_Click()
{
    // A remainder still scheduled belongs to the previous order. It is dropped before the new
    // read, or its rows could be added to a list sorted differently.
    m_rest.cancel();
    bool more = false;
    const int order = m_cboOrder->currentIndex();
    const bool read = Get_ArrearsInfo(order, ListFirstRows, &more);
    Fill_ArrearsGrid();
    // `first` is captured by value as the number of rows already shown, and the later read starts
    // after that many. If it fails, Get_ArrearsInfo() has emptied the vector, so the grid is
    // filled anew and shows no rows instead of keeping the first ones.
    if (read && more) {
        // Only the rows that follow the first ones are read.
        m_rest.schedule(m_msfgArrears, [this, order, first = m_arrArrears.size()] {
            if (Get_ArrearsInfo(order, 0, nullptr, first))
                Fill_ArrearsGrid(true);
            else
                Fill_ArrearsGrid();
        });
    }
}

bool frmArrears::Get_ArrearsInfo(int order, int firstRows, bool *more, int afterRows)
{
    // The order is -1 while nothing is chosen. Returning early leaves the rows already held as
    // they are, unlike a failed read, which clears them.
    if (order < 0 || !g_cnnDatabase)
        return false;
    QVector<ArrearsRow> rows;
    if (!readArrears(*g_cnnDatabase, order, &rows, firstRows, more, afterRows)) {
        // The rows and marks of the last load are not shown as if they were still true.
        m_arrArrears.clear();
        ErrorADO(*g_cnnDatabase, QStringLiteral("frmArrears.Get_ArrearsInfo"));
        return false;
    }
    // Every load starts without marks; an empty result is an empty list.
    takeListRows(this, m_rest, &m_arrArrears, std::move(rows), afterRows > 0);
    return true;
}

void frmArrears::Fill_ArrearsGrid(bool rest)
{
    if (rest)
        m_model->appendRecords(m_arrArrears.size());
    else
        m_model->setRecords(m_arrArrears.size());
    // With rows present the last one becomes current: 40 rows select model index 39. An empty list
    // gets an invalid index, which currentGridRow() answers as 0.
    if (m_arrArrears.isEmpty())
        m_msfgArrears->setCurrentIndex(QModelIndex());
    else
        setCurrentRowInPlace(*m_msfgArrears, m_model->index(m_arrArrears.size() - 1, 0));
}

int frmArrears::currentGridRow() const
{
    const QModelIndex current = m_msfgArrears->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void frmArrears::showMark(int index)
{
    m_model->recordChanged(index);
}

void frmArrears::msfgArrears_Click(int gridRow)
{
    // A mark counts among every row: the list is made whole first, the clicked row kept.
    if (m_rest.pending()) {
        // Completing the list can fail and leave it empty, so the clicked row is checked against
        // the new size here and again before its mark is changed.
        m_rest.finish();
        if (gridRow >= 1 && gridRow <= m_arrArrears.size())
            m_msfgArrears->setCurrentIndex(m_model->index(gridRow - 1, 0));
    }
    m_qvbPrint->setEnabled(false);
    {
        QScopedValueRollback<bool> updating(m_bolUpdating, true);
        // The box is checked provisionally and cleared further down unless every row is marked.
        // With marks on, on, off, a click on the third row leaves it checked; a click on the first
        // row instead gives off, on, off, so the box is cleared while Print stays enabled.
        m_chkPrintAll->setChecked(true);
    }
    if (gridRow >= 1 && gridRow <= m_arrArrears.size()) {
        ArrearsRow &r = m_arrArrears[gridRow - 1];
        r.Print = !r.Print;
        showMark(gridRow - 1);
    }
    const bool any = std::any_of(m_arrArrears.cbegin(), m_arrArrears.cend(), [](const ArrearsRow &r) { return r.Print; });
    const bool all = std::all_of(m_arrArrears.cbegin(), m_arrArrears.cend(), [](const ArrearsRow &r) { return r.Print; });
    m_qvbPrint->setEnabled(any);
    // all_of answers true for an empty list, so emptiness is tested separately to keep the box
    // from staying checked over no rows.
    if (!all || m_arrArrears.isEmpty()) {
        QScopedValueRollback<bool> updating(m_bolUpdating, true);
        m_chkPrintAll->setChecked(false);
    }
}

void frmArrears::chkPrintAll_Click()
{
    if (m_bolUpdating)
        return;
    // The rows still to come are read before marking. Otherwise only the first portion would get
    // the mark, as new rows arrive unmarked.
    m_rest.finish();
    const bool on = m_chkPrintAll->isChecked();
    for (ArrearsRow &r : m_arrArrears)
        r.Print = on;
    if (!m_arrArrears.isEmpty()) {
        // Marks were changed directly in the vector, so the view must be told. Only column 0 is
        // named because Notice is untouched.
        Q_EMIT m_model->dataChanged(m_model->index(0, 0), m_model->index(m_arrArrears.size() - 1, 0));
        setCurrentRowInPlace(*m_msfgArrears, m_model->index(m_arrArrears.size() - 1, 0));
    }
    m_qvbPrint->setEnabled(on);
}

void frmArrears::qvbPrint_Click()
{
    // No arrears notice exists yet: say so rather than appear to print.
    Dialogs::message(QStringLiteral("Selected Report is not available at this time."), Dialogs::Buttons::Ok,
                     Dialogs::Icon::Critical, QStringLiteral("NotAvailable"), 1, this);
}

frmArrears *Show_ArrearsList()
{
    return showRecordScreen<frmArrears>([] { return new frmArrears; });
}

}
