/*
 * Runs the modal lookup window on top of a Finder, which holds the current page of records; the
 * window copies that page into its table and turns clicks, keys and scroll moves into Finder
 * calls. A resize calls prepare(), which tells the Finder how much fits and refills the lists, and
 * the first show then applies the stored ticks. Finder rows count from 1 and table rows from 0, so
 * the code converts wherever one meets the other. The choice leaves through FinderResult1 and
 * FinderResult2, not through the dialog code.
 */
#include "finder/accounting/frmAPFinder.h"
#include "platform/ui/WaitCursor.h"

#include "finder/accounting/Finder.h"
#include "finder/accounting/FinderState.h"
#include "common/DialogService.h"
#include "common/Messengers.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString Section = QStringLiteral("AutoFind");
constexpr int PageRowsForKeys = 12;     // grids with more rows hand their edge keys to txtScroll
constexpr int DesignRowTwips = 255;     // the browser counts the rows that fit in rows of this height

// A missing key gives 0 and text that is no number converts to 0, so both leave the box unticked;
// 1 or -1 tick it.
bool storedTick(const QString &key)
{
    return UserSettings::value(Section, key, QStringLiteral("0")).trimmed().toInt() != 0;
}

}

// finderInstance must outlive the dialog's use of it: the handlers call it directly and the dialog
// never deletes it.
frmAPFinder::frmAPFinder(Finder *finderInstance, QWidget *parent) : QDialog(parent), m_finder(finderInstance)
{
    setObjectName(QStringLiteral("frmAPFinder"));
    setWindowTitle(QStringLiteral("Accounting Finder Form"));
    setModal(true);
    FormKit::setProgramIcon(*this);

    FindByLabel = new QLabel(QStringLiteral("Find By"), this);
    FindByLabel->setObjectName(QStringLiteral("FindByLabel"));
    cboFindDesc = new QComboBox(this);
    cboFindDesc->setObjectName(QStringLiteral("cboFindDesc"));
    FormKit::setMinimumChars(cboFindDesc, 24);
    FindByLabel->setBuddy(cboFindDesc);
    cboFindby = new QComboBox(this);
    cboFindby->setObjectName(QStringLiteral("cboFindby"));
    // Hidden twin of cboFindDesc: it holds the field names passed to FindNow(), the visible list
    // holds their descriptions, and equal positions belong together.
    cboFindby->setVisible(false);
    qvbFind = new CommandButton(QStringLiteral("qvbFind"), QStringLiteral("&Find"), this);
    qvbFind->setIcon(Icons::themed(QStringLiteral("edit-find")));
    txtScroll = new QLineEdit(this);
    txtScroll->setObjectName(QStringLiteral("txtScroll"));
    txtScroll->setFrame(false);
    // Only a receiver of paging keys: it shows nothing, takes no room and no text.
    txtScroll->setStyleSheet(QStringLiteral("background: transparent; color: transparent;"));
    txtScroll->setReadOnly(true);
    txtScroll->setFixedSize(4, txtScroll->sizeHint().height());
    cboCondition = new QComboBox(this);
    cboCondition->setObjectName(QStringLiteral("cboCondition"));
    chkAuto = new QCheckBox(QStringLiteral("&Auto Search"), this);
    chkAuto->setObjectName(QStringLiteral("chkAuto"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    const FormKit::PagedGrid paged = FormKit::pagedGrid(this, QStringLiteral("FinderGrid"), QStringLiteral("ScrollBar1"),
                                                        80, PageRowsForKeys);
    Shape1 = paged.box;
    FinderGrid = paged.grid;
    FinderGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ScrollBar1 = paged.bar;
    // A fixed scale, not a record count: 0 is the top, 100 the bottom, and updateScroll() parks
    // the bar at 50 for anywhere between.
    ScrollBar1->setRange(0, 100);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(10);
    chkSize = new QCheckBox(QStringLiteral("Auto Size column widths"), this);
    chkSize->setObjectName(QStringLiteral("chkSize"));
    qvbSelect = new CommandButton(QStringLiteral("qvbSelect"), QStringLiteral("&Select"), this);
    qvbCancel = new CommandButton(QStringLiteral("qvbCancel"), QStringLiteral("&Cancel"), this);

    auto *criteria = new QGridLayout;
    criteria->addWidget(FindByLabel, 0, 0);
    criteria->addWidget(cboFindDesc, 0, 1);
    criteria->addLayout(FormKit::line({qvbFind, txtScroll}), 0, 2, Qt::AlignLeft);
    criteria->addWidget(cboCondition, 1, 1);
    criteria->addWidget(chkAuto, 1, 2);
    criteria->addWidget(txtSearch, 2, 1, 1, 2);
    criteria->setColumnStretch(3, 1);

    auto *buttons = FormKit::buttonRow({qvbSelect, qvbCancel});
    buttons->insertWidget(0, chkSize);

    auto *whole = new QVBoxLayout(this);
    whole->addLayout(criteria);
    whole->addWidget(Shape1, 1);
    whole->addLayout(buttons);
    Set_Buttons(*this, APFinderGeneral::g_blnXPStyle);
    adjustSize();

    // activated fires only on a choice by the user, so prepare() has to set both lists itself.
    connect(cboFindDesc, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { cboFindby->setCurrentIndex(index); });
    // The search box takes what the field searched holds.
    connect(cboFindby, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { txtSearch->setMaxLength(m_finder->searchLength(index)); });
    connect(txtSearch, &QLineEdit::textChanged, this, [this] {
        if (chkAuto->isChecked())
            search();
    });
    connect(qvbFind, &QPushButton::clicked, this, &frmAPFinder::search);
    connect(chkAuto, &QCheckBox::clicked, this, &frmAPFinder::autoClicked);
    // Unticking changes no width at once; the next showRows() goes back to the widths of the
    // Finder's columns.
    connect(chkSize, &QCheckBox::clicked, this, [this] {
        if (chkSize->isChecked())
            Size_GridColumns();
    });
    connect(FinderGrid, &QTableWidget::cellClicked, this, [this] { qvbSelect->setEnabled(true); });
    connect(FinderGrid, &QTableWidget::cellDoubleClicked, this, [this] { select(); });
    connect(FinderGrid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &frmAPFinder::sizeColumn);
    // Moves the focus to txtScroll on the first or last row, because paging keys are handled there
    // and not in the table. Changes made by showRows() and markRow() are skipped through
    // m_showingRows, and so is row -1, which means no current cell.
    connect(FinderGrid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (m_showingRows || row < 0)
            return;
        if (ScrollBar1->hasFocus())
            return;
        const int gridRow = row + 1;
        // The heading counts as a row here: 12 data rows make 13 and pass the test, 11 make 12 and
        // do not.
        if (FinderGrid->rowCount() + 1 > PageRowsForKeys && (gridRow == 1 || gridRow == FinderGrid->rowCount()))
            txtScroll->setFocus();
    });
    connect(qvbSelect, &QPushButton::clicked, this, &frmAPFinder::select);
    connect(qvbCancel, &QPushButton::clicked, this, &frmAPFinder::cancel);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &frmAPFinder::scrollChanged);
    FinderGrid->installEventFilter(this);
    ScrollBar1->installEventFilter(this);
    txtScroll->installEventFilter(this);

    // Handed over last, when the widgets that updateScroll() uses all exist.
    m_finder->setDialog(this);
}

void frmAPFinder::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // closeFinder() and closeEvent() set m_closing, so a late resize starts no new lookup.
    if (m_closing)
        return;
    // Every resize starts the list again from the search text, the first layout included.
    prepare(txtSearch->text());
}

// At least 1, since prepare() divides by it.
int frmAPFinder::rowHeight() const
{
    return qMax(1, FinderGrid->verticalHeader()->defaultSectionSize());
}

void frmAPFinder::prepare(const QString &startText)
{
    // The browser counts rows in its own row height: tell it the height that holds as many
    // of its rows as the grid holds of the rows shown at this font.
    // Taken from the grid's own height: its viewport may not have followed the layout yet.
    const int inside = FinderGrid->height() - 2 * FinderGrid->frameWidth()
                       - FinderGrid->horizontalHeader()->sizeHint().height();
    // Whole rows only: 300 pixels inside and rows of 24 give 12, and the Finder is told 12 * 255 =
    // 3060 twips. A grid too low for its heading gives a negative height, which qMax turns into 0
    // rows.
    const int rows = qMax(0, inside) / rowHeight();
    m_finder->setGridSize(FinderGrid->width() * TwipsPerPixel, rows * DesignRowTwips);
    {
        // The lists are rebuilt as a whole; no search runs half way.
        const QSignalBlocker b1(txtSearch);
        // cboFindby is not blocked: its index change must still set the length limit of txtSearch,
        // and does so before setText() below, which would otherwise be cut to the limit of an
        // earlier field.
        const QSignalBlocker b2(cboFindDesc);
        txtSearch->clear();
        qvbFind->setEnabled(true);
        m_finder->PrepareFinder(startText, 0);
        cboFindby->clear();
        cboFindDesc->clear();
        cboFindby->addItems(m_finder->findByFields());
        cboFindDesc->addItems(m_finder->findByDescriptions());
        cboCondition->clear();
        cboCondition->addItems({QStringLiteral("Starts with"), QStringLiteral("Contains")});
        const Finder::Preset &p = m_finder->preset();
        cboFindDesc->setCurrentIndex(p.findBy);
        cboFindby->setCurrentIndex(p.findBy);
        cboCondition->setCurrentIndex(p.condition);
        txtSearch->setText(p.search);
    }
    if (chkAuto->isChecked())
        qvbFind->setEnabled(false);
    showRows();
}

void frmAPFinder::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show applies the stored ticks; a later one keeps what the user has set.
    if (m_activated)
        return;
    m_activated = true;
    // The resize that Qt delivers before the first show has already loaded the list, so this flag
    // keeps autoClicked() from searching again.
    m_activating = true;
    chkAuto->setChecked(storedTick(QStringLiteral("CheckBox")));
    // setChecked() emits no clicked signal, hence the direct call.
    autoClicked();
    chkSize->setChecked(storedTick(QStringLiteral("AutoSize")));
    if (chkSize->isChecked())
        Size_GridColumns();
    // Off until a cell is clicked or the table gets the focus, even though showRows() has marked a
    // row.
    qvbSelect->setEnabled(false);
    txtSearch->setFocus();
    m_activating = false;
}

// Automatic search needs a field name; while cboFindby is empty the tick has no effect here and
// the find button stays on.
void frmAPFinder::autoClicked()
{
    if (chkAuto->isChecked() && !cboFindby->currentText().isEmpty()) {
        qvbFind->setEnabled(false);
        resetScroll();
        if (!m_activating)
            m_finder->FindNow(cboFindby->currentText(), static_cast<qint16>(cboCondition->currentIndex()),
                              txtSearch->text());
    } else {
        qvbFind->setEnabled(true);
    }
}

// Copies the Finder's page into the table. The guard flag stays set throughout, because filling
// the table and marking a row change the current cell, and the handler for that could move the
// focus.
void frmAPFinder::showRows()
{
    const FinderGridRows &g = m_finder->grid();
    const QList<FinderColumn> &cols = m_finder->columns();
    m_showingRows = true;
    FinderGrid->setColumnCount(static_cast<int>(cols.size()));
    FinderGrid->setHorizontalHeaderLabels(g.heading);
    for (int c = 0; c < cols.size(); ++c) {
        // With the tick set the widths are left to Size_GridColumns(); otherwise a column gets at
        // least the width its heading needs.
        if (!chkSize->isChecked())
            FinderGrid->setColumnWidth(c, qMax(twipsToPixels(cols.at(c).ColWidth),
                                                FinderGrid->horizontalHeader()->sectionSizeHint(c)));
    }
    // Row 0 of the Finder's grid is not shown: a count of 13 gives 12 table rows, and grid row 1
    // lands in table row 0.
    FinderGrid->setRowCount(g.count() - 1);
    for (int r = 1; r < g.count(); ++r) {
        for (int c = 0; c < cols.size(); ++c) {
            auto *item = new QTableWidgetItem(g.text(r, c));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            FinderGrid->setItem(r - 1, c, item);
        }
    }
    markRow(g.currentRow);
    m_showingRows = false;
}

// Sets the row in the Finder and reads it back, so the table marks the row the Finder holds after
// the call. The flag returns to its old value, not to false, because showRows() calls this with
// its own guard still on.
void frmAPFinder::markRow(int row)
{
    m_finder->setCurrentRow(row);
    const int r = m_finder->grid().currentRow - 1;
    const bool was = m_showingRows;
    m_showingRows = true;
    FinderGrid->clearSelection();
    FinderGrid->setCurrentCell(r, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_showingRows = was;
}

// Must run before the Finder pages or a result is read, as the user may have moved in the table
// alone. Table row 4 becomes grid row 5; with no current cell the Finder keeps its row.
void frmAPFinder::syncCurrentRow()
{
    if (FinderGrid->currentRow() >= 0)
        m_finder->setCurrentRow(FinderGrid->currentRow() + 1);
}

void frmAPFinder::updateScroll()
{
    showRows();
    // Without the blocker, placing the bar would call scrollChanged() and page again.
    const QSignalBlocker block(ScrollBar1);
    // First and last record both in view: a range of 0 to 0 leaves the bar nowhere to go, and the
    // other branch restores 0 to 100.
    if (m_finder->atTop() && m_finder->atBot()) {
        ScrollBar1->setRange(0, 0);
        m_lastScroll = 0;
    } else {
        if (ScrollBar1->maximum() == 0)
            ScrollBar1->setRange(0, 100);
        const int v = m_finder->atTop() ? ScrollBar1->minimum()
                      : m_finder->atBot() ? ScrollBar1->maximum() : 50;
        m_lastScroll = v;
        ScrollBar1->setValue(v);
    }
    if (chkSize->isChecked())
        Size_GridColumns();
}

void frmAPFinder::resetScroll()
{
    // m_lastScroll moves along with the bar, so the next scroll is measured from the top.
    m_lastScroll = ScrollBar1->minimum();
    const QSignalBlocker block(ScrollBar1);
    ScrollBar1->setValue(ScrollBar1->minimum());
}

void frmAPFinder::search()
{
    resetScroll();
    // An empty cboCondition reports -1, which qMax turns into the first condition.
    m_finder->FindNow(cboFindby->currentText(), static_cast<qint16>(qMax(0, cboCondition->currentIndex())),
                      txtSearch->text());
}

void frmAPFinder::scrollChanged(int v)
{
    if (v != m_lastScroll) {
        syncCurrentRow();
        if (v == ScrollBar1->minimum()) {
            m_finder->GOTOTOP();
            m_lastScroll = v;
            showRows();
        } else if (v == ScrollBar1->maximum()) {
            m_finder->GOTOBOT();
            updateScroll();
        } else {
            // The distance moved picks the call. From 50, an arrow gives 51 and d = 1, one line
            // on; a page step gives 60 and d = 10, a batch on. 49 and 40 do the same backwards.
            // updateScroll() then parks the bar again.
            const int d = v - m_lastScroll;
            if (d == 1)
                m_finder->NEXTLINE();
            else if (d == -1)
                m_finder->PREVLINE();
            else if (d >= 2)
                m_finder->NEXTBATCH();
            else
                m_finder->PREVBATCH();
            updateScroll();
        }
    }
    if (chkSize->isChecked())
        Size_GridColumns();
    txtSearch->setFocus();
}

void frmAPFinder::selectEdgeRow(bool last)
{
    markRow(last ? FinderGrid->rowCount() : 1);
}

// Stays within the page shown; on an edge row the bound gives the same row back and nothing
// happens, the focus included.
void frmAPFinder::moveRow(bool up)
{
    const int row = FinderGrid->currentRow() + 1;
    const int to = qBound(1, up ? row - 1 : row + 1, qMax(1, FinderGrid->rowCount()));
    if (to != row) {
        markRow(to);
        FinderGrid->setFocus();
    }
}

// Handles the four paging keys from the bar or txtScroll. The table is synced first, since the
// Finder calls start from its current row or page.
void frmAPFinder::pagingKey(int key, bool fromScrollBar)
{
    syncCurrentRow();
    const int row = FinderGrid->currentRow() + 1;
    const bool first = row == 1;
    // A grid of one row counts as first, not last.
    const bool last = !first && row == FinderGrid->rowCount();
    // Keys from txtScroll act only on an edge row; the bar's act on any row.
    if (!fromScrollBar && !first && !last) {
        updateScroll();
        return;
    }
    switch (key) {
    // Off the last row the key only goes to the page's end: from row 5 of 20 it marks row 20, and
    // the next press fetches the next batch.
    case Qt::Key_PageDown:
        if (last)
            m_finder->NEXTBATCH();
        else
            selectEdgeRow(true);
        break;
    case Qt::Key_PageUp:
        if (first)
            m_finder->PREVBATCH();
        else
            selectEdgeRow(false);
        break;
    case Qt::Key_Up:
        // The Finder moves back one line, showRows() draws the result, and row 1 is marked again,
        // so repeated presses keep scrolling.
        if (first) {
            m_finder->PREVLINE();
            showRows();
            selectEdgeRow(false);
        } else {
            moveRow(true);
        }
        break;
    case Qt::Key_Down:
        if (last) {
            m_finder->NEXTLINE();
            showRows();
            selectEdgeRow(true);
        } else {
            moveRow(false);
        }
        break;
    default:
        break;
    }
    // The table takes the focus for rows in the middle, where its own arrow keys suffice; on an
    // edge row txtScroll takes it, so that the next key pages.
    FinderGrid->setFocus();
    const int now = FinderGrid->currentRow() + 1;
    if (now == 1 || now == FinderGrid->rowCount())
        txtScroll->setFocus();
    updateScroll();
}

bool frmAPFinder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const bool paging = key == Qt::Key_PageDown || key == Qt::Key_PageUp || key == Qt::Key_Up
                            || key == Qt::Key_Down;
        if (watched == FinderGrid && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            select();
            return true;
        }
        if ((watched == ScrollBar1 || watched == txtScroll) && paging) {
            pagingKey(key, watched == ScrollBar1);
            // Swallowed, or the bar would also move by itself and page a second time through
            // scrollChanged().
            return true;
        }
    } else if (watched == FinderGrid && event->type() == QEvent::FocusIn) {
        qvbSelect->setEnabled(true);
    }
    return QDialog::eventFilter(watched, event);
}

void frmAPFinder::select()
{
    const auto rows = FinderGrid->selectionModel()->selectedRows();
    if (rows.size() <= 1) {
        syncCurrentRow();
        const int row = m_finder->grid().currentRow;
        // The result fields name grid columns; text that is no number converts to column 0.
        m_finder->FinderResult1 = m_finder->grid().text(row, m_finder->ResultField1.toInt());
        m_finder->FinderResult2 = m_finder->grid().text(row, m_finder->ResultField2.toInt());
    } else {
        Dialogs::message(QStringLiteral("Please make only one selection."), Dialogs::Buttons::Ok,
                         Dialogs::Icon::Exclamation, QStringLiteral("Invalid Selection"), 1, this);
    }
    closeFinder();
}

void frmAPFinder::cancel()
{
    m_finder->FinderResult1.clear();
    m_finder->FinderResult2.clear();
    closeFinder();
}

void frmAPFinder::closeEvent(QCloseEvent *event)
{
    // Closing by the window frame is no choice: no result and no settings are kept.
    if (!m_closing) {
        // Set before QDialog::closeEvent(), which calls reject(): with the flag on, reject() goes
        // to the base class instead of cancel(), which would store the ticks.
        m_closing = true;
        m_finder->FinderResult1.clear();
        m_finder->FinderResult2.clear();
    }
    QDialog::closeEvent(event);
}

void frmAPFinder::reject()
{
    if (m_closing)
        QDialog::reject();
    else
        cancel();
}

// A choice and a cancel both end here with Accepted; empty results are the sign of a cancel.
// m_closing comes first, so that a close event leaves the results alone.
void frmAPFinder::closeFinder()
{
    m_closing = true;
    resetScroll();
    UserSettings::setValue(Section, QStringLiteral("CheckBox"), chkAuto->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    UserSettings::setValue(Section, QStringLiteral("AutoSize"), chkSize->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    done(QDialog::Accepted);
}

// The heading and the cells compete by number of characters, and only the winner is measured in
// pixels. A missing item counts as empty text.
void frmAPFinder::sizeColumn(int col)
{
    const QFontMetrics fm(FinderGrid->font());
    QString longest = FinderGrid->horizontalHeaderItem(col) ? FinderGrid->horizontalHeaderItem(col)->text() : QString();
    for (int r = 0; r < FinderGrid->rowCount(); ++r) {
        const QString t = FinderGrid->item(r, col) ? FinderGrid->item(r, col)->text() : QString();
        if (t.size() > longest.size())
            longest = t;
    }
    // A margin of two characters of the grid's font keeps the text clear of the column's edges.
    FinderGrid->setColumnWidth(col, fm.horizontalAdvance(longest.trimmed()) + 2 * fm.averageCharWidth());
}

void frmAPFinder::Size_GridColumns()
{
    const WaitCursor busy;
    for (int c = 0; c < FinderGrid->columnCount(); ++c) {
        // A first column of width 0 is out of view, and sizing it would show it.
        if (c == 0 && FinderGrid->columnWidth(0) == 0)
            continue;
        sizeColumn(c);
    }
}
