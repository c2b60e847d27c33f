/*
 * Shows one option list in a grid window and writes the user's changes back row by row. open()
 * keeps one editor for each kind in a shared table; the constructor wires the grid's signals,
 * reads the rows into m_arrOptions and fills the grid from them. From then on a grid row and the
 * list entry at the same index must describe the same option, so rows are added and removed in
 * both. Typed text goes into m_arrOptions first, and save() has the grid pass its unwritten rows
 * to writeRow(). A click on the active column takes a shorter way and is written at once.
 */
#include "program/session/frmOption.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/FormLayout.h"
#include "platform/ui/LeaveCheck.h"
#include "common/DialogService.h"
#include "program/rules/OptionRows.h"
#include "common/Messengers.h"
#include "common/CurrentError.h"
#include "program/session/modGlobal.h"
#include "program/session/modShutdown.h"
#include "program/rules/modAccpac.h"
#include "finder/accounting/APFinder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Open editors by kind. The QPointer turns null when its editor is destroyed, so an entry left
// behind reads as "none open" instead of pointing at freed memory.
QHash<qint32, QPointer<frmOption>> &openEditors()
{
    static QHash<qint32, QPointer<frmOption>> editors;
    return editors;
}

// The G/L account lookup of the accounting finder, over the program's own session.
QString Find_GLAccount(QWidget *)
{
    APFinder finder;
    finder.FindAP_GLAccount(g_objSession.get(), g_blnXPStyle);
    return finder.Result1();
}

// Holds the lookup that all editors share. It is fetched anew for each search, so a replacement
// also reaches editors that are already open.
frmOption::GLAccountFinder &glAccountFinder()
{
    static frmOption::GLAccountFinder finder = Find_GLAccount;
    return finder;
}

// These positions must match the order in which Fill_OptionsGrid() appends its columns.
// colGLAccount exists only for charge types.
enum Column { colActive = 0, colCode = 1, colName = 2, colGLAccount = 3 };

}

// The connection is kept by reference and must outlive the editor. Loading comes last, because
// Get_Options() reads the check box and Fill_OptionsGrid() needs the grid.
frmOption::frmOption(data::Connection &connection, qint32 kind, QWidget *parent)
    : QWidget(parent), m_connection(connection), m_enmWhichOption(kind)
{
    setObjectName(QStringLiteral("frmOption"));
    setAttribute(Qt::WA_DeleteOnClose);
    const QString caption = OptionLists::editorCaption(kind);
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Options") : caption);
    FormKit::setProgramIcon(*this);

    m_grid = new FlexGrid(QStringLiteral("msfgOptions"), this);
    grid::KeyRules keys;
    keys.commitWhileTyping = true;
    m_grid->setKeyRules(keys);

    m_chkShowInactive = new QCheckBox(QStringLiteral("Show Inactive"), this);
    m_chkShowInactive->setObjectName(QStringLiteral("chkShowInactive"));
    m_qvbAdd = new CommandButton(QStringLiteral("qvbAdd"), QStringLiteral("A&dd"), this);
    m_qvbSave = new CommandButton(QStringLiteral("qvbSave"), QStringLiteral("&Save"), this);
    m_qvbSave->setEnabled(false);
    m_qvbClose = new CommandButton(QStringLiteral("qvbClose"), QStringLiteral("C&lose"), this);
    LeaveCheck::markWayOut(m_qvbClose);
    auto *buttons = FormKit::buttonRow({m_qvbAdd, m_qvbSave, m_qvbClose});
    buttons->insertWidget(0, m_chkShowInactive);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    setTabOrder(m_grid, m_chkShowInactive);
    setTabOrder(m_chkShowInactive, m_qvbAdd);
    setTabOrder(m_qvbAdd, m_qvbSave);
    setTabOrder(m_qvbSave, m_qvbClose);
    FormKit::closeOnEscape(*this);
    Set_Buttons(*this, g_blnXPStyle);

    // The result tells the grid whether the row was dealt with; false stands for a row that could
    // not be written.
    m_grid->setSaveHandler([this](int row, bool) { return writeRow(row); });
    connect(m_grid, &FlexGrid::pendingChanged, m_qvbSave, &QWidget::setEnabled);
    connect(m_grid, &FlexGrid::cellCommitted, this, [this](int row, int column, const QString &text, qint32) {
        if (row < 0 || row >= m_arrOptions.size())
            return;
        OptionRow &option = m_arrOptions[row];
        // The active column is not handled here, since its flag changes only through
        // toggleActive().
        if (column == colCode)
            option.code = text;
        else if (column == colName)
            option.name = text;
        else if (column == colGLAccount)
            option.glAccount = text;
    });
    // Leaving a row with edits writes them, as leaving the window does.
    connect(m_grid, &FlexGrid::rowLeft, this, [this](int) {
        if (m_grid->hasChanges())
            save();
        // Keeps the current row, so a new row the user has just arrived in is not taken away
        // before anything is typed.
        dropBlankRows(true);
    });
    connect(m_grid, &FlexGrid::plainCellClicked, this, [this](int row, int column) {
        if (column == colActive)
            toggleActive(row);
    });
    connect(m_grid, &FlexGrid::rowAdded, this, [this](int row) {
        OptionRow option;
        // The entry must be in the list before showActive() reads it at this index; inserting at
        // the grid's own position keeps later rows paired.
        m_arrOptions.insert(row, option);
        showActive(row);
    });
    connect(m_grid, &FlexGrid::finderRequested, this, &frmOption::findGLAccount);
    connect(m_chkShowInactive, &QCheckBox::toggled, this, &frmOption::showInactiveToggled);
    connect(m_qvbAdd, &QPushButton::clicked, this, &frmOption::addRow);
    // Rows left empty are never stored, so they go whether or not the others were written.
    connect(m_qvbSave, &QPushButton::clicked, this, [this] {
        save();
        dropBlankRows(false);
    });
    // The frame goes with the editor: nothing of it stays in the Window menu.
    connect(m_qvbClose, &QPushButton::clicked, this, [this] { FormKit::closeWindow(*this); });

    Get_Options();
    Fill_OptionsGrid();
}

frmOption::~frmOption()
{
    auto &editors = openEditors();
    // Removes the entry only if it is still this editor's. Qt deletes a closed window later, and
    // by then a new editor of the same kind may have taken the place.
    if (editors.value(m_enmWhichOption) == this)
        editors.remove(m_enmWhichOption);
}

frmOption *frmOption::open(qint32 kind, QMdiArea *area, data::Connection &connection)
{
    // An editor that is already open is reused as it stands, and the connection passed in is then
    // not used.
    frmOption *editor = openEditor(kind);
    if (!editor) {
        editor = new frmOption(connection, kind);
        openEditors().insert(kind, editor);
        if (area) {
            QMdiSubWindow *window = FormKit::showMdiChild(*area, editor, FormKit::ChildSize::Growing);
            // Turning to another window writes what was typed here. Closing every window brings
            // each to the front in turn and asks the editor its close question in its own turn.
            connect(area, &QMdiArea::subWindowActivated, editor, [editor, window](QMdiSubWindow *active) {
                // The signal carries null when no child window is active; that also differs from
                // this window, so it saves too. With the editor as the receiver, the connection
                // ends when the editor is destroyed.
                if (active != window && !Closing_ChildWindows())
                    editor->save();
            });
        } else {
            editor->show();
        }
    }
    if (area) {
        // Reached for new and reused editors alike. An editor shown without an area has no MDI
        // frame, so the cast gives null and only activateWindow() below applies.
        if (auto *window = qobject_cast<QMdiSubWindow *>(editor->parentWidget()))
            area->setActiveSubWindow(window);
    }
    editor->activateWindow();
    return editor;
}

frmOption *frmOption::openEditor(qint32 kind)
{
    // value() leaves the table unchanged for a kind that is not there, where operator[] would add
    // an empty entry.
    return openEditors().value(kind).data();
}

void frmOption::addMenuItems(QMenu &menu, QMdiArea *area, data::Connection &connection)
{
    struct Item
    {
        const char *name;
        qint32 kind;
    };
    // The menu's order; kind -1 stands for a separator.
    static const Item Items[] = {
        {"mnuOptionsLanguage", optLanguage}, {"mnuOptionsMarital", optMaritalStatus},
        {"mnuOptionsRelationships", optRelationship}, {"mnuOptionsSalutations", optSalutation},
        {"oh1", -1},
        {"mnuOptionsClientType", optClientType}, {"mnuOptionsComplexType", optComplexType},
        {"mnuOptionsHeating", optHeatingType}, {"mnuOptionsNoticeType", optNoticeType},
        {"mnuOptionsProgramType", optProgramType}, {"mnuOptionsRentalType", optRentalType},
        {"mnuOptionsUnitType", optUnitType}, {"mnuOptionsWater", optWaterSupply},
        {"oh2", -1},
        {"mnuOptionsBank", optBank}, {"mnuOptionsPayment", optPaymentType}, {"mnuOptionsCharge", optChargeType},
        {"oh3", -1},
        {"mnuOptionsArea", optArea}, {"mnuOptionsMunicipality", optMunicipality}, {"mnuOptionsCity", optCity},
        {"mnuOptionsProvince", optProvince}, {"mnuOptionsCountry", optCountry},
        {"oh4", -1},
        {"mnuOptionsMaintType", optMaintenanceType},
    };
    for (const Item &item : Items) {
        QAction *action = item.kind < 0 ? menu.addSeparator() : menu.addAction(OptionLists::menuText(item.kind));
        // Separators get their object names too, so they can be found by name like the items.
        action->setObjectName(QLatin1String(item.name));
        if (item.kind < 0)
            continue;
        const qint32 kind = item.kind;
        // The kind is copied into the handler, but the connection is held by reference and must
        // live as long as the menu.
        connect(action, &QAction::triggered, &menu, [kind, area, &connection] { open(kind, area, connection); });
    }
}

void frmOption::setGLAccountFinder(GLAccountFinder finder)
{
    // An empty function brings back the built-in accounting lookup, so the holder always has
    // something to call.
    glAccountFinder() = finder ? std::move(finder) : GLAccountFinder(Find_GLAccount);
}

void frmOption::Get_Options()
{
    const bool activeOnly = !m_chkShowInactive->isChecked();
    // Fill_OptionsGrid() chooses its columns by this flag, so the first read has to come before
    // the first fill.
    if (m_enmWhichOption == optChargeType)
        m_blnChargeType = true;
    QList<OptionRow> rows;
    if (!OptionLists::hasList(m_enmWhichOption)) {
        ErrorMessenger(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("frmOption.Get_Options"));
    } else if (!OptionLists::readRows(m_connection, m_enmWhichOption, activeOnly, &rows)) {
        ErrorADO(m_connection, QStringLiteral("frmOption.Get_Options"));
    }
    // Replaces the list after a failed read as well: a kind without a list leaves the editor empty
    // once the error has been shown.
    m_arrOptions = rows;
}

void frmOption::Fill_OptionsGrid()
{
    QVector<grid::Column> columns;
    grid::Column active = grid::Column::fixed(QStringLiteral("Active"), m_blnChargeType ? 1050 : 900);
    active.alignment = Qt::AlignCenter;
    columns << active;
    if (m_blnChargeType) {
        columns << grid::Column::text(QStringLiteral("Code"), 1300, OptionRows::CodeLength)
                << grid::Column::text(QStringLiteral("Name"), 1950, OptionRows::NameLength);
        grid::Column account = grid::Column::text(QStringLiteral("GL Account"), 1300, OptionRows::GLAccountLength);
        account.finder = true;
        account.finderTip = QStringLiteral("GL Account Finder");
        columns << account;
    } else {
        columns << grid::Column::text(QStringLiteral("Code"), 1800, OptionRows::CodeLength)
                << grid::Column::text(QStringLiteral("Name"), 3000, OptionRows::NameLength);
    }
    m_grid->setColumns(columns);
    // Needs the columns in place, since it adds up their widths.
    fitGridToColumns();
    FlexGrid::FillGuard guard(*m_grid);
    m_grid->setRows(static_cast<int>(m_arrOptions.size()));
    for (int row = 0; row < m_arrOptions.size(); ++row) {
        const OptionRow &option = m_arrOptions.at(row);
        showActive(row);
        m_grid->setCellText(row, colCode, option.code);
        m_grid->setCellText(row, colName, option.name);
        if (m_blnChargeType)
            m_grid->setCellText(row, colGLAccount, option.glAccount);
    }
}

// The grid opens wide enough for its columns, whose widths are stored values, and high
// enough for a few rows; the window can grow beyond that.
void frmOption::fitGridToColumns()
{
    // Room for the scroll bar is always counted, so its appearance does not cover a column. With a
    // frame of 1, a scroll bar of 17, no row header and columns of 60, 120 and 200, the minimum is
    // 2 + 17 + 380 = 399.
    int width = 2 * m_grid->frameWidth() + m_grid->verticalScrollBar()->sizeHint().width();
    if (m_grid->verticalHeader()->isVisible())
        width += m_grid->verticalHeader()->sizeHint().width();
    for (int column = 0; column < m_grid->columnCount(); ++column)
        width += m_grid->columnWidth(column);
    m_grid->setMinimumWidth(width);
    // Eight rows: with a header of 25, rows of 24 and a frame of 1 this gives 25 + 192 + 2 = 219.
    m_grid->setMinimumHeight(m_grid->horizontalHeader()->sizeHint().height() + 8 * m_grid->verticalHeader()->defaultSectionSize()
                             + 2 * m_grid->frameWidth());
}

void frmOption::showActive(int row)
{
    const bool active = m_arrOptions.at(row).active != 0;
    // Any stored value other than 0 counts as active and is shown as 1.
    m_grid->setCellId(row, colActive, active ? 1 : 0);
    if (QTableWidgetItem *item = m_grid->item(row, colActive)) {
        item->setIcon(style()->standardIcon(active ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
        item->setToolTip(active ? QStringLiteral("Active") : QStringLiteral("Inactive"));
    }
}

void frmOption::toggleActive(int row)
{
    if (row < 0 || row >= m_arrOptions.size())
        return;
    OptionRow &option = m_arrOptions[row];
    const qint32 was = option.active;
    option.active = was != 0 ? 0 : 1;
    // Written at once; a row not yet inserted takes the flag with its insert.
    if (!OptionRows::setActive(m_connection, m_enmWhichOption, option.id, option.active != 0)) {
        // Puts the old flag back when the write fails, so the list and the picture in the cell
        // still agree.
        option.active = was;
        return;
    }
    showActive(row);
    // Enabled directly; the next save() sets the button again from the grid's pending changes.
    m_qvbSave->setEnabled(true);
}

void frmOption::addRow()
{
    // Takes the focus off the Add button first, so that typing goes to the grid.
    m_grid->setFocus(Qt::OtherFocusReason);
    m_grid->addRow();
}

bool frmOption::writeRow(int row)
{
    if (row < 0 || row >= m_arrOptions.size())
        return false;
    OptionRow &option = m_arrOptions[row];
    // An added row left empty is not stored; the grid drops it after the save.
    if (option.id == 0 && OptionRows::isBlank(option))
        return true;
    // Checked ahead of inserts and updates alike. A refused row returns false and keeps its text
    // for the user to correct.
    if (OptionRows::codeTaken(m_connection, m_enmWhichOption, option)) {
        Dialogs::message(QStringLiteral("The code \"") + option.code.trimmed()
                             + QStringLiteral("\" is already in this list.\r\nPlease enter a code that is not used yet."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, windowTitle(), 1, this);
        return false;
    }
    // An id of 0 marks a row that has no stored record yet and is inserted; any other id, such as
    // 57, updates that record.
    return option.id == 0 ? OptionRows::addNew(m_connection, m_enmWhichOption, option)
                          : OptionRows::update(m_connection, m_enmWhichOption, option);
}

bool frmOption::save()
{
    // The user let these edits go as the editor closes: nothing is written after that.
    if (m_editsDropped)
        return true;
    const bool allWritten = m_grid->saveChanges();
    // Asked after the attempt, so the button stays enabled while a refused row is still waiting.
    m_qvbSave->setEnabled(m_grid->hasChanges());
    return allWritten;
}

void frmOption::dropBlankRows(bool keepCurrent)
{
    // Later: the grid may be moving its current cell right now.
    QMetaObject::invokeMethod(this, [this, keepCurrent] {
        // Goes from the bottom up because a removal shifts the rows below it: with rows 3 and 5
        // blank, taking out 5 first leaves 3 where it was. The current row is read when this
        // queued call runs, so it is the row the user has moved to.
        for (int row = static_cast<int>(m_arrOptions.size()) - 1; row >= 0; --row) {
            const OptionRow &option = m_arrOptions.at(row);
            if (option.id != 0 || !OptionRows::isBlank(option) || (keepCurrent && row == m_grid->currentRow()))
                continue;
            // List and grid lose the same index together; removing from only one would pair later
            // rows with the wrong options.
            m_arrOptions.removeAt(row);
            m_grid->removeGridRow(row);
        }
    }, Qt::QueuedConnection);
}

void frmOption::findGLAccount(int row, int column)
{
    if (!m_blnChargeType || column != colGLAccount)
        return;
    const QString account = glAccountFinder()(this).trimmed();
    // Empty text means nothing was chosen, and the cell keeps the account it had.
    if (!account.isEmpty())
        m_grid->applyFinderResult(row, column, account);
}

void frmOption::showInactiveToggled()
{
    // What was typed is written before the list is read again, so it is not lost; a row
    // that cannot be written keeps the list as it is.
    if (!save()) {
        // Without the blocker, setting the box back would emit toggled and run this method again.
        const QSignalBlocker block(m_chkShowInactive);
        m_chkShowInactive->setChecked(!m_chkShowInactive->isChecked());
        return;
    }
    Get_Options();
    Fill_OptionsGrid();
    m_qvbSave->setEnabled(m_grid->hasChanges());
}

void frmOption::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // An empty list has no cell to move to, so the focus goes to Add instead.
    if (m_grid->rowCount() > 0) {
        m_grid->setFocus(Qt::OtherFocusReason);
        m_grid->moveTo(0, colActive);
    } else {
        m_qvbAdd->setFocus(Qt::OtherFocusReason);
    }
}

// The tests run in order and stop early: without changes nothing is saved or asked, and the
// question comes only after a save that failed.
void frmOption::closeEvent(QCloseEvent *event)
{
    // Edits are written without asking. When they cannot be written the editor keeps its rows
    // unless the user chooses to lose them: nothing goes unasked, and the program can always end.
    if (m_grid->hasChanges() && !save() && !closeUnsaved()) {
        event->ignore();
        return;
    }
    // The entry goes now, since the object itself is deleted later; an open() in between then
    // creates a fresh editor instead of returning this closing one.
    auto &editors = openEditors();
    if (editors.value(m_enmWhichOption) == this)
        editors.remove(m_enmWhichOption);
    event->accept();
}

bool frmOption::closeUnsaved()
{
    // save() reads this flag and then reports success without writing, so a change of active
    // window during the close does not try the refused rows again. Any answer but Yes leaves it
    // false.
    m_editsDropped = Dialogs::message(QStringLiteral("These changes could not be saved. Close and lose them?"),
                                      Dialogs::Buttons::YesNo, Dialogs::Icon::Exclamation, windowTitle(), 2, this)
        == Dialogs::Answer::Yes;
    return m_editsDropped;
}
