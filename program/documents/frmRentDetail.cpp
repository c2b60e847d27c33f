/*
 * Keeps one tenant's rent add-ons in an editable grid, under a fixed first row with the base rent,
 * and shows the sums beside the buttons. The constructor builds the widgets and then fills the
 * grid from the database; from there the grid itself holds the entries. Committed cells lead to a
 * recount, typing switches Save on, and saving reads the rows back out of the grid, checks them
 * together and writes them. Closing with unsaved changes goes through the same save. Grid row 0 is
 * the base rent, so add-on i of a list sits in grid row i + 1 throughout.
 */
#include "program/documents/frmRentDetail.h"

#include "common/AmountEntry.h"
#include "common/DialogService.h"
#include "common/Messengers.h"
#include "finder/own-data/VUVorevu.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/LeaveCheck.h"
#include "program/documents/ChargeRules.h"
#include "program/rules/modAccpac.h"
#include "program/session/frmMDI.h"
#include "program/session/modGlobal.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace documents {

namespace {

// Positions in the list buildWindow passes to setColumns. The hidden id column carries the record
// id; deleteRow takes 0 as a row with nothing stored.
constexpr int IdColumn = 0;
constexpr int ItemColumn = 1;
constexpr int AmountColumn = 2;

QLabel *amountLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FormKit::setMinimumChars(label, 14);
    return label;
}

}

frmRentDetail::frmRentDetail(qint32 tenantId, Currency rent, QWidget *parent)
    : QWidget(parent), m_lngTenantID(tenantId), m_dblRent(rent)
{
    // Held in a member so that another finder can be put in its place. Without a connection it
    // returns an empty name, which picFloat_Click reads as nothing chosen.
    findChargeType = [] {
        VUVorevu finder;
        if (!g_cnnDatabase)
            return QString();
        finder.Find_ChargeType(g_objSession.get(), *g_cnnDatabase, g_blnXPStyle);
        return finder.Result1().trimmed();
    };
    buildWindow();
    Fill_OptionsGrid();
    // Cleared last, so that nothing done while building and filling counts as an entry to save.
    m_blnChanged = false;
}

void frmRentDetail::buildWindow()
{
    setObjectName(QStringLiteral("frmRentDetail"));
    setWindowTitle(QStringLiteral("Rent Detail (Add-ons)"));
    m_flgRentDetail = new FlexGrid(QStringLiteral("flgRentDetail"), this);
    grid::Column item = grid::Column::text(QStringLiteral("Rent Item"), 4200, 50);
    item.finder = true;
    item.finderTip = QStringLiteral("Detail Item Finder");
    grid::Column amount = grid::Column::text(QStringLiteral("Amount"), 1500, 0, EditBox::EditType::Currency);
    amount.decimals = 2;
    amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_flgRentDetail->setColumns({grid::Column::fixed(QStringLiteral("ID"), 0), item, amount});
    m_flgRentDetail->setColumnHidden(IdColumn, true);
    // The base rent's row is shown, never edited.
    m_flgRentDetail->setCellRule([this](int row, int column) {
        // Rows below the first get the column as defined. Row 0 gets a fixed column of the same
        // title and width, with the alignment copied so that the rent lines up with the amounts
        // under it.
        const grid::Column &c = m_flgRentDetail->columnDefinitions().at(column);
        if (row > 0)
            return c;
        grid::Column fixed = grid::Column::fixed(c.title, c.widthTwips);
        fixed.alignment = c.alignment;
        return fixed;
    });
    // Insert adds a row directly, but Delete only asks: the request comes back to deleteRow, which
    // must remove the record before the grid row goes.
    grid::KeyRules keys;
    keys.insertAddsRow = true;
    keys.deleteRequestsRowDelete = true;
    m_flgRentDetail->setKeyRules(keys);
    m_flgRentDetail->verticalHeader()->hide();
    const QFontMetrics metrics(font());
    m_flgRentDetail->setMinimumSize(metrics.averageCharWidth() * 60, metrics.height() * 9);

    m_qvbAdd = new CommandButton(QStringLiteral("qvbAdd"), QStringLiteral("A&dd"), this);
    m_qvbSave = new CommandButton(QStringLiteral("qvbSave"), QStringLiteral("&Save"), this);
    m_qvbPrint = new CommandButton(QStringLiteral("qvbPrint"), QStringLiteral("Pr&int"), this);
    m_qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("C&lose"), this);
    m_qvbPrint->setEnabled(false);
    m_qvbSave->setEnabled(false);
    LeaveCheck::markWayOut(m_qvbClose);

    m_lblRentAmt = amountLabel(QStringLiteral("lblRentAmt"), this);
    m_lblDetAmt = amountLabel(QStringLiteral("lblDetAmt"), this);
    m_lblTotalAmt = amountLabel(QStringLiteral("lblTotalAmt"), this);
    QFormLayout *totals = FormKit::newForm();
    FormKit::addRow(*totals, QStringLiteral("Rent:"), m_lblRentAmt, QStringLiteral("lblRent"));
    FormKit::addRow(*totals, QStringLiteral("Rent Detail:"), m_lblDetAmt, QStringLiteral("lblDet"));
    FormKit::addRow(*totals, QStringLiteral("Total Rent:"), m_lblTotalAmt, QStringLiteral("lvlTotRent"));

    auto *bottom = new QHBoxLayout;
    auto *buttons = FormKit::buttonRow({m_qvbAdd, m_qvbSave, m_qvbPrint, m_qvbClose}, FormKit::Align::Left);
    bottom->addLayout(buttons, 1);
    bottom->addLayout(totals);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_flgRentDetail, 1);
    layout->addLayout(bottom);

    // The totals follow committed cells, not single keystrokes.
    connect(m_flgRentDetail, &FlexGrid::cellCommitted, this, [this] { recount(); });
    // What is no amount stays in the amount's box, refused: one box says why.
    connect(m_flgRentDetail, &FlexGrid::entryRefused, this, [this](int, int column) {
        if (column == AmountColumn)
            AmountEntry::showInvalid(this, m_flgRentDetail->columnDefinitions().at(column).title);
    });
    connect(m_flgRentDetail, &FlexGrid::finderRequested, this, [this](int row, int) { picFloat_Click(row); });
    connect(m_flgRentDetail, &FlexGrid::deleteRequested, this, [this](int row) { deleteRow(row); });
    // textEdited reports typing and not text set by code, so Save comes on with the first
    // keystroke, before the cell is committed.
    connect(m_flgRentDetail->editBox(), &QLineEdit::textEdited, this, [this] {
        if (!m_blnLoading)
            setChanged();
    });
    connect(m_qvbAdd, &QPushButton::clicked, this, [this] { qvbAdd_Click(); });
    connect(m_qvbSave, &QPushButton::clicked, this, [this] { qvbSave_Click(); });
    connect(m_qvbClose, &QPushButton::clicked, this, [this] { FormKit::closeWindow(*this); });
    FormKit::closeOnEscape(*this);
}

void frmRentDetail::Fill_OptionsGrid()
{
    // Held during the whole fill so that the edit box cannot mark the screen as changed.
    m_blnLoading = true;
    const QLocale locale;
    m_lblRentAmt->setText(m_dblRent.toCurrencyString(locale));
    QVector<RentAddOn> rows;
    const bool loaded = g_cnnDatabase && loadAddOns(*g_cnnDatabase, m_lngTenantID, &rows);
    // Row 0 exists even when nothing could be read, so the base rent shows in any case.
    m_flgRentDetail->setRows(1 + static_cast<int>(rows.size()));
    m_flgRentDetail->setCellText(0, IdColumn, QStringLiteral("0"));
    m_flgRentDetail->setCellText(0, ItemColumn, QStringLiteral("Rent"));
    m_flgRentDetail->setCellText(0, AmountColumn, m_dblRent.toCurrencyString(locale));
    for (int i = 0; i < rows.size(); ++i) {
        m_flgRentDetail->setCellText(i + 1, IdColumn, QString::number(rows.at(i).id));
        // The id is stored as text and as cell id; saving and deleting read the cell id.
        m_flgRentDetail->setCellId(i + 1, IdColumn, rows.at(i).id);
        m_flgRentDetail->setCellText(i + 1, ItemColumn, rows.at(i).item);
        m_flgRentDetail->setCellText(i + 1, AmountColumn, rows.at(i).amountText);
    }
    if (!rows.isEmpty())
        recount();
    else
        m_lblTotalAmt->setText(m_dblRent.toCurrencyString(locale));
    // A failed read is reported after the base rent is on screen. A missing connection gives no
    // message.
    if (!loaded && g_cnnDatabase)
        ErrorADO(*g_cnnDatabase, QStringLiteral("frmRentDetail.Fill_OptionsGrid"));
    m_blnLoading = false;
}

// Sums from row 1, since the base rent is added separately. With a rent of 900 and add-ons of 50
// and 25, the detail shows 75 and the total 975.
void frmRentDetail::recount()
{
    QStringList amounts;
    for (int row = 1; row < m_flgRentDetail->rowCount(); ++row)
        amounts << m_flgRentDetail->cellText(row, AmountColumn);
    const QLocale locale;
    const Currency detail = addOnTotal(amounts, locale);
    m_lblDetAmt->setText(detail.toCurrencyString(locale));
    m_lblTotalAmt->setText((m_dblRent + detail).toCurrencyString(locale));
}

void frmRentDetail::setChanged()
{
    m_blnChanged = true;
    m_qvbSave->setEnabled(true);
}

void frmRentDetail::qvbAdd_Click()
{
    m_flgRentDetail->addRow();
}

// Row 0 is the base rent and takes no finder result. The change is recorded here because
// textEdited does not answer text set by code.
void frmRentDetail::picFloat_Click(int row)
{
    if (row < 1 || !findChargeType)
        return;
    const QString name = findChargeType().trimmed();
    if (name.isEmpty())
        return;
    setChanged();
    m_flgRentDetail->applyFinderResult(row, ItemColumn, name);
}

// Returns true when the entries are stored or there were none. On false the change flag stays as
// it was and m_blnSaveFailed is set; closeEvent relies on the result. The open editor is closed
// first, so that its entry is in the grid before the rows are read, and a refusal there ends the
// save.
bool frmRentDetail::qvbSave_Click()
{
    m_blnSaveFailed = false;
    if (!m_flgRentDetail->hideEditors()) {
        m_blnSaveFailed = true;
        return false;
    }
    QVector<RentAddOn> rows;
    for (int row = 1; row < m_flgRentDetail->rowCount(); ++row)
        rows.append({m_flgRentDetail->cellId(row, IdColumn), m_flgRentDetail->cellText(row, ItemColumn),
                     m_flgRentDetail->cellText(row, AmountColumn)});
    // With no add-on left there is nothing to check or write; stored rows the user removed were
    // already deleted by deleteRow.
    if (!rows.isEmpty()) {
        // All rows are checked before the first is written, so one invalid entry stops the whole
        // save.
        if (firstInvalidAddOn(rows) >= 0) {
            Dialogs::message(invalidAddOnText(), Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, InvalidEntryTitle, 1,
                             this);
            m_blnSaveFailed = true;
            return false;
        }
        if (!g_cnnDatabase || !saveAddOns(*g_cnnDatabase, m_lngTenantID, rows)) {
            if (g_cnnDatabase)
                ErrorADO(*g_cnnDatabase, QStringLiteral("frmRentDetail.qvbSave_Click"));
            m_blnSaveFailed = true;
            return false;
        }
        FlexGrid::FillGuard filling(*m_flgRentDetail);
        // The ids held after saving go back into the grid, where a later delete looks for them.
        for (int i = 0; i < rows.size(); ++i) {
            m_flgRentDetail->setCellText(i + 1, IdColumn, QString::number(rows.at(i).id));
            m_flgRentDetail->setCellId(i + 1, IdColumn, rows.at(i).id);
            m_flgRentDetail->markRowSaved(i + 1);
        }
    }
    m_blnChanged = false;
    m_qvbSave->setEnabled(false);
    return true;
}

// The record goes first and the grid row second, so after a failed delete the row is still shown.
void frmRentDetail::deleteRow(int row)
{
    if (row < 1 || row >= m_flgRentDetail->rowCount())
        return;
    const qint32 id = m_flgRentDetail->cellId(row, IdColumn);
    if (id != 0 && g_cnnDatabase && !deleteAddOn(*g_cnnDatabase, id)) {
        ErrorADO(*g_cnnDatabase, QStringLiteral("frmRentDetail.eqeFloat_KeyDown"));
        return;
    }
    m_flgRentDetail->removeGridRow(row);
    recount();
    // Removing a stored row saves the remaining rows at once, pending edits included. A row added
    // and removed again with nothing else changed has id 0 and Save still off, so no save runs.
    if (id != 0 || m_qvbSave->isEnabled())
        qvbSave_Click();
}

// The conditions run in order: the question comes only with unsaved changes, and the save only
// after Yes. Any other answer closes and drops the entries.
void frmRentDetail::closeEvent(QCloseEvent *event)
{
    if (m_blnChanged
        && Dialogs::message(saveConfirmationText(), Dialogs::Buttons::YesNo, Dialogs::Icon::Information,
                            SaveConfirmationTitle, 1, this)
            == Dialogs::Answer::Yes
        && !qvbSave_Click()) {
        // A refused or failed save keeps the screen open so the entry can be corrected.
        event->ignore();
        return;
    }
    event->accept();
}

// Keeps one screen per tenant: an open one is brought to the front as it stands, unsaved entries
// included. Returns null without a main window.
frmRentDetail *Show_RentDetail(qint32 tenantId, Currency rent)
{
    frmMDI *main = MainWindow();
    if (!main)
        return nullptr;
    QMdiArea *area = main->mdiArea();
    for (QMdiSubWindow *sub : area->subWindowList()) {
        auto *screen = qobject_cast<frmRentDetail *>(sub->widget());
        if (screen && screen->property("tenantId").toInt() == tenantId) {
            area->setActiveSubWindow(sub);
            return screen;
        }
    }
    auto *screen = new frmRentDetail(tenantId, rent);
    // This property is what the loop above compares, so it must be set for the screen to be found
    // again.
    screen->setProperty("tenantId", tenantId);
    main->showChild(screen, FormKit::ChildSize::Fixed);
    return screen;
}

}
