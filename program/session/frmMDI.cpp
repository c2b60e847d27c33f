/*
 * Builds the main window from command and button tables and keeps its menus, toolbar and status
 * bar in step with the signed-on user. The constructor makes icons, menus, toolbar and status bar,
 * and files the menu entries in m_actions under their table names, the keys that later steps look
 * up. MDIForm_Load then reads the settings and company defaults, and applyCommandState works out
 * from them which commands show and which are grey. A click on a menu item or toolbar button ends
 * in runCommand, which checks the level again before calling the handler. Closing asks the child
 * windows first and then ends the program.
 */
#include "program/session/frmMDI.h"

#include "common/DialogService.h"
#include "common/Messengers.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/WindowKeys.h"
#include "program/session/FiscalYears.h"
#include "program/session/LibraryCalls.h"
#include "program/session/MenuTable.h"
#include "program/session/modConnection.h"
#include "program/session/modDefaults.h"
#include "program/session/modGlobal.h"
#include "program/session/modShutdown.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>

namespace {

QPointer<frmMDI> &currentMain()
{
    // A QPointer turns null by itself when the window is destroyed, so a late caller gets null and
    // not a dangling pointer.
    static QPointer<frmMDI> window;
    return window;
}

// White, with the program's name faintly in the lower right corner.
class BackgroundArea : public QMdiArea
{
public:
    using QMdiArea::QMdiArea;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The base class paints the background first; in the other order its fill would cover the
        // name. The painter must open on the viewport, because that is the surface a scroll area
        // draws on.
        QMdiArea::paintEvent(event);
        QPainter painter(viewport());
        QFont font = painter.font();
        font.setPixelSize(48);
        font.setBold(true);
        painter.setFont(font);
        // The fourth value is the alpha: 40 of 255 leaves the name about 16 percent opaque.
        painter.setPen(QColor(0x1f, 0x4e, 0x79, 40));
        painter.drawText(viewport()->rect().adjusted(0, 0, -24, -16), Qt::AlignRight | Qt::AlignBottom, Program_Title());
    }
};

// The menu items that carry a picture, by the desktop theme's standard names.
const QHash<QString, QString> menuIcons = {
    {QStringLiteral("mnuPropertySub0"), QStringLiteral("go-home")},
    {QStringLiteral("mnuPropertySub2"), QStringLiteral("document-new")},
    {QStringLiteral("mnuPropertySub3"), QStringLiteral("edit-find")},
    {QStringLiteral("mnuUnitSub0"), QStringLiteral("user-home")},
    {QStringLiteral("mnuUnitSub2"), QStringLiteral("edit-find")},
    {QStringLiteral("mnuApplicantSub0"), QStringLiteral("contact-new")},
    {QStringLiteral("mnuApplicantSub2"), QStringLiteral("document-new")},
    {QStringLiteral("mnuApplicantSub3"), QStringLiteral("edit-find")},
    {QStringLiteral("mnuApplicantSub5"), QStringLiteral("edit-delete")},
    {QStringLiteral("mnuTenantSub0"), QStringLiteral("system-users")},
    {QStringLiteral("mnuTenantSub1"), QStringLiteral("edit-find")},
    {QStringLiteral("mnuTenantSub3"), QStringLiteral("view-refresh")},
    {QStringLiteral("mnuTenantSub10"), QStringLiteral("go-jump")},
    {QStringLiteral("mnuFileOffers"), QStringLiteral("document-send")},
    {QStringLiteral("mnuFileRents"), QStringLiteral("x-office-calendar")},
    {QStringLiteral("mnuFileChargeNew"), QStringLiteral("x-office-spreadsheet")},
    {QStringLiteral("mnuFilePaymentNew"), QStringLiteral("accessories-calculator")},
    {QStringLiteral("mnuFileLogin"), QStringLiteral("system-users")},
    {QStringLiteral("mnuFilePassword"), QStringLiteral("dialog-password")},
    {QStringLiteral("mnuFileExit"), QStringLiteral("application-exit")},
    {QStringLiteral("mnuReportSub17"), QStringLiteral("document-open")},
    {QStringLiteral("mnuReportSub19"), QStringLiteral("printer")},
    {QStringLiteral("mnuReportSub20"), QStringLiteral("printer")},
    {QStringLiteral("mnuConfigDefault"), QStringLiteral("preferences-system")},
    {QStringLiteral("mnuConfigSecurity"), QStringLiteral("system-users")},
    {QStringLiteral("mnuOptionsBank"), QStringLiteral("x-office-address-book")},
    {QStringLiteral("mnuWindowSub4"), QStringLiteral("window-close")},
    {QStringLiteral("mnuHelpSub0"), QStringLiteral("help-contents")},
    {QStringLiteral("mnuHelpSub2"), QStringLiteral("text-x-generic")},
    {QStringLiteral("mnuHelpSub4"), QStringLiteral("help-about")},
};

// These items need more than the user level: applyCommandState also hides them while
// m_exportDocumentsShown is false.
const QStringList exportDocumentItems = {QStringLiteral("mnuExportSub0"), QStringLiteral("mnuExportSub1"),
                                         QStringLiteral("mnuExportSub2"), QStringLiteral("mnuExportSub4")};

}

frmMDI *MainWindow()
{
    // Null before the window is constructed and again as soon as closeEvent accepts the close, so
    // callers must test the result.
    return currentMain().data();
}

frmMDI::frmMDI(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMDI"));
    // An accepted close deletes the window, so it must be created with new and not be deleted a
    // second time by its creator.
    setAttribute(Qt::WA_DeleteOnClose);
    FormKit::setProgramIcon(*this);
    currentMain() = this;
    m_area = new BackgroundArea(this);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    m_area->setBackground(Qt::white);
    // A window lying partly outside the workspace is reached by scrolling.
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A window that closes hands the front back to the one in front before it, the screen it
    // was opened from, so the next key acts where the clerk expects.
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_area);
    WindowKeys::menuBarFirst(*this);
    // The image lists come before the toolbar, which takes its pictures from imlMDI. The status
    // bar must be ready before the first status tip arrives, because event() writes to
    // m_panels[0].
    buildImageLists();
    buildMenus();
    buildToolbar();
    buildStatusBar();
    resize(1024, 720);
}

QMdiSubWindow *frmMDI::showChild(QWidget *form, FormKit::ChildSize size, bool followsOpenMaximized)
{
    // The check mark is read at each call, so a change counts from the next screen opened. A call
    // that leaves followsOpenMaximized false keeps its requested size even while the item is
    // checked.
    const QAction *max = m_actions.value(QStringLiteral("mnuFileMax"));
    if (followsOpenMaximized && max && max->isChecked())
        size = FormKit::ChildSize::Maximised;
    return FormKit::showMdiChild(*m_area, form, size);
}

// Pictures from the desktop theme by standard name, with the bundled drawings where it has none.
void frmMDI::buildImageLists()
{
    static const char *const grid[] = {"emblem-default", "process-stop", "go-next", "dialog-warning", "document-save",
                                       "emblem-important"};
    static const char *const tree[] = {"folder", "folder-open", "go-home", "user-home", "system-users", "contact-new",
                                       "text-x-generic"};
    // The order is part of the contract: Toolbar_Buttons() picks a picture by its position counted
    // from 1, so picture 5 is go-jump. A name inserted in the middle shifts the pictures of the
    // buttons after it.
    static const char *const toolbar[] = {"go-home", "user-home", "contact-new", "system-users", "go-jump",
                                          "document-send", "x-office-calendar", "x-office-spreadsheet",
                                          "accessories-calculator", "edit-find", "application-exit", "printer",
                                          "help-contents"};
    for (const char *name : grid)
        imlGridPic << Icons::themed(QLatin1String(name));
    for (const char *name : tree)
        imlTreeView << Icons::themed(QLatin1String(name));
    for (const char *name : toolbar)
        imlMDI << Icons::themed(QLatin1String(name));
}

void frmMDI::buildMenus()
{
    // One pass over the table, so a parent menu must stand before its entries. A menu whose parent
    // is not found goes on the menu bar; an item or separator has no such fallback and needs its
    // parent to exist already.
    for (const MenuCommand &command : Menu_Commands()) {
        const QString name = QLatin1String(command.name);
        const QString parentName = QLatin1String(command.parent);
        QMenu *parentMenu = m_menus.value(parentName);
        if (command.kind == MenuKind::Menu) {
            QMenu *menu = parentMenu ? parentMenu->addMenu(QString::fromLatin1(command.caption))
                                     : menuBar()->addMenu(QString::fromLatin1(command.caption));
            menu->setObjectName(name);
            // The menu's own action is filed in m_actions too, which lets applyCommandState hide
            // or grey a whole menu the same way as a single item.
            menu->menuAction()->setObjectName(name);
            m_menus.insert(name, menu);
            m_actions.insert(name, menu->menuAction());
            continue;
        }
        QAction *action = command.kind == MenuKind::Separator ? parentMenu->addSeparator()
                                                              : parentMenu->addAction(QString::fromLatin1(command.caption));
        action->setObjectName(name);
        if (menuIcons.contains(name))
            action->setIcon(Icons::themed(menuIcons.value(name)));
        if (command.kind == MenuKind::Item) {
            if (*command.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(command.shortcut)));
            // The name is captured by value because the loop's variable is gone by the time the
            // item is clicked.
            connect(action, &QAction::triggered, this, [this, name] { runCommand(name); });
        }
        // Separators are filed as well, though nothing is connected to them, so that a level can
        // hide them with their neighbours.
        m_actions.insert(name, action);
    }
    // Possible only after the loop has created the item; the table must therefore keep an entry
    // named mnuFileMax.
    m_actions.value(QStringLiteral("mnuFileMax"))->setCheckable(true);
    // The Window menu also lists the open child windows.
    QMenu *window = m_menus.value(QStringLiteral("mnuWindow"));
    // The list is rebuilt each time the menu opens. The childWindow property marks the entries
    // added here, separator included, so the next opening removes just those and leaves the
    // table's own items in place.
    connect(window, &QMenu::aboutToShow, this, [this, window] {
        // actions() returns a copy of the list, so removing entries does not disturb the loop.
        for (QAction *listed : window->actions()) {
            if (listed->property("childWindow").isValid())
                window->removeAction(listed);
        }
        const QList<QMdiSubWindow *> children = m_area->subWindowList();
        if (!children.isEmpty())
            window->addSeparator()->setProperty("childWindow", true);
        for (QMdiSubWindow *child : children) {
            QAction *pick = window->addAction(child->windowTitle());
            pick->setProperty("childWindow", true);
            pick->setCheckable(true);
            pick->setChecked(child == m_area->activeSubWindow());
            connect(pick, &QAction::triggered, m_area, [this, child] { m_area->setActiveSubWindow(child); });
        }
    });
}

void frmMDI::buildToolbar()
{
    tlbMDI = addToolBar(QStringLiteral("Toolbar"));
    tlbMDI->setObjectName(QStringLiteral("tlbMDI"));
    tlbMDI->setMovable(false);
    tlbMDI->setIconSize(QSize(32, 32));
    for (const ToolbarButton &button : Toolbar_Buttons()) {
        const QString key = QLatin1String(button.key);
        // An empty key marks a separator in the button table.
        if (key.isEmpty()) {
            tlbMDI->addSeparator();
            continue;
        }
        // Picture numbers count from 1 and the list from 0, so picture 1 is imlMDI[0]. value()
        // gives an empty icon for a number outside the list.
        QAction *action = tlbMDI->addAction(imlMDI.value(button.picture - 1), QLatin1String(button.tooltip));
        // applyCommandState finds the button again by this name, tlb followed by the key, so both
        // places must change together.
        action->setObjectName(QStringLiteral("tlb") + key);
        action->setToolTip(QLatin1String(button.tooltip));
        connect(action, &QAction::triggered, this, [this, key] { tlbMDI_ButtonClick(key); });
    }
    // Without tracking, Qt reports mouse moves only while a button is held down. Moves over a tool
    // button go to that button and not to the toolbar, so the children need tracking and the
    // filter too. This must follow the loop above, since it reaches only the widgets that exist by
    // now.
    tlbMDI->setMouseTracking(true);
    tlbMDI->installEventFilter(this);
    for (QWidget *child : tlbMDI->findChildren<QWidget *>()) {
        child->setMouseTracking(true);
        child->installEventFilter(this);
    }
}

void frmMDI::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("stbMDI"));
    // Panel names count from 1 and the list from 0: stbMDIPanel1 is m_panels[0], which panel(1)
    // returns.
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("stbMDIPanel%1").arg(i + 1));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        m_panels << label;
    }
    m_panels[1]->setText(QStringLiteral("Current User: "));
    m_panels[1]->setToolTip(QStringLiteral("Current User"));
    m_panels[2]->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    m_panels[2]->setToolTip(QStringLiteral("Today's Date"));
    // The stretch of 1 gives the tip panel all the spare width; the permanent widgets stay at the
    // right at their own size.
    bar->addWidget(m_panels[0], 1);
    bar->addPermanentWidget(m_panels[1]);
    bar->addPermanentWidget(m_panels[2]);
}

// The tips of the buttons under the pointer go to panel 1, as every screen expects.
bool frmMDI::event(QEvent *event)
{
    // Returning true keeps the tip from QMainWindow, which would show it as a temporary message
    // over panel 1. An empty tip clears the panel.
    if (event->type() == QEvent::StatusTip) {
        m_panels[0]->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void frmMDI::MDIForm_Load()
{
    // Most steps are noted just before they run, so after an early return the list ends with the
    // last one reached.
    m_loadSteps.clear();
    setWindowTitle(Program_Title());
    // The setting is stored as text. A missing entry reads as False, and text that Setting_Bool
    // cannot interpret also leaves the item unchecked.
    const QString max = UserSettings::value(QStringLiteral("ConnectInfo"), QStringLiteral("Max"), QStringLiteral("False"));
    m_actions.value(QStringLiteral("mnuFileMax"))->setChecked(Setting_Bool(max).value_or(false));
    m_loadSteps << QStringLiteral("Set_Security");
    Set_Security();
    m_loadSteps << QStringLiteral("Get_Defaults");
    Get_Defaults();
    std::optional<int> method = Defaults_AccMethod();
    // Without a defaults row the load stops here: the later steps do not run, and the commands
    // keep the state Set_Security gave them.
    if (!method) {
        ErrorMessenger(data::ItemNotFound, QStringLiteral("The company defaults hold no row."),
                       QStringLiteral("frmMDI.MDIForm_Load"));
        return;
    }
    // A method of -1 means the defaults still have to be set. They are read again after the
    // settings screen so that the steps below work with what was entered there.
    if (*method == -1) {
        m_loadSteps << QStringLiteral("Show_Defaults");
        if (Dialogs::message(QStringLiteral("Please set the Tenmora default settings."), Dialogs::Buttons::Ok,
                             Dialogs::Icon::Exclamation, QStringLiteral("Set Program Defaults"))
            == Dialogs::Answer::Ok) {
            LibraryCalls::Show_Defaults();
            m_loadSteps << QStringLiteral("Get_Defaults");
            Get_Defaults();
        }
    }
    m_loadSteps << QStringLiteral("Get_MSDeductible") << QStringLiteral("ChargeRevenueAccounts") << QStringLiteral("Get_Scales");
    RuleCalls::Get_MSDeductible();
    RuleCalls::ChargeRevenueAccounts();
    RuleCalls::Get_Scales();
    m_loadSteps << QStringLiteral("Check_RentsDoneFiscalYears");
    Check_RentsDoneFiscalYears();
    m_loadSteps << QStringLiteral("Record commands");
    // Forgets what earlier screens allowed, so commands that wait for a record stay grey until
    // setRecordCommandEnabled allows them again.
    m_recordAllows.clear();
    // Asked again because the settings screen may have changed it. If it is still -1, or there is
    // no row, the export document items are hidden; any other number lets them show. The final
    // applyCommandState is needed because these values changed after Set_Security ran.
    method = Defaults_AccMethod();
    m_loadSteps << QStringLiteral("Export items");
    m_exportDocumentsShown = method && *method != -1;
    applyCommandState();
}

void frmMDI::Set_Security()
{
    // Reads the global login, and applyCommandState reads the global level, so both must be set
    // before this call and it must be repeated when the user changes.
    m_panels[1]->setText(QStringLiteral(" Current user: ") + g_strLogin + QLatin1Char(' '));
    applyCommandState();
}

void frmMDI::setRecordCommandEnabled(const QString &name, bool enabled)
{
    // Remembered by name, so the answer survives later recalculations. It only permits: the level,
    // the handler and commandAvailable can still keep the command grey.
    m_recordAllows.insert(name, enabled);
    applyCommandState();
}

bool frmMDI::commandAvailable(const QString &name) const
{
    // The two items named here sit in other menus but depend on the same readiness as the
    // mnuConfig group. A name that matches none of the tests counts as available.
    if (name.startsWith(QLatin1String("mnuConfig")) || name == QLatin1String("mnuUnitSub4")
        || name == QLatin1String("mnuPropertySub5"))
        return LibraryCalls::Configure_Ready();
    if (name.startsWith(QLatin1String("mnuOptions")))
        return LibraryCalls::OptionEditor_Ready();
    if (name.startsWith(QLatin1String("mnuReportSub")))
        return LibraryCalls::Report_Ready(name);
    if (name == QLatin1String("mnuHelpSub2"))
        return !m_readMeBroken;
    return true;
}

// Every command's state follows from the level, its screen, its record and the company's
// accounting method, worked out afresh each time: nothing an earlier user's level did stays.
void frmMDI::applyCommandState()
{
    for (const MenuCommand &command : Menu_Commands()) {
        QAction *action = m_actions.value(QLatin1String(command.name));
        if (!action)
            continue;
        const QString name = QLatin1String(command.name);
        // Access has a middle case besides Hidden and Shown: the entry then stays visible but
        // grey, since visible is true and enabled is false.
        const Access access = Access_For(command.rule, g_intUserLevel);
        bool visible = access != Access::Hidden;
        if (exportDocumentItems.contains(name))
            visible = visible && m_exportDocumentsShown;
        bool enabled = access == Access::Shown;
        // Menus and separators follow the level alone; an item also needs a handler and a ready
        // screen. One that waits for a record is grey when m_recordAllows has no entry for it.
        if (command.kind == MenuKind::Item) {
            enabled = enabled && command.handler && commandAvailable(name);
            if (command.waitsForRecord)
                enabled = enabled && m_recordAllows.value(name, false);
        }
        action->setVisible(visible);
        action->setEnabled(enabled);
    }
    // Must come after the menu loop, because each button copies the enabled state just set there.
    // Only that state is copied: the button of a hidden command stays on the toolbar, greyed.
    for (const ToolbarButton &button : Toolbar_Buttons()) {
        if (!*button.key)
            continue;
        QAction *tool = tlbMDI->findChild<QAction *>(QStringLiteral("tlb") + QLatin1String(button.key));
        QAction *command = m_actions.value(QLatin1String(button.command));
        if (tool && command)
            tool->setEnabled(command->isEnabled());
    }
}

void frmMDI::runCommand(const QString &name)
{
    const MenuCommand *command = Find_Command(name);
    // An unknown name or a command without a handler is ignored silently.
    if (!command || !command->handler)
        return;
    // The level is asked again here: a menu state is not a permission.
    if (!Command_Allowed(name, g_intUserLevel) || !m_actions.value(name)->isEnabled())
        return;
    // Set around the call so that the handler can tell which command started it. A runCommand made
    // inside a handler clears it on return, so a handler that needs the name should read it first.
    m_running = name;
    (this->*(command->handler))();
    m_running.clear();
}

void frmMDI::tlbMDI_ButtonClick(const QString &key)
{
    // The button only names a menu command, so it passes through the same checks in runCommand as
    // the menu item.
    const QString command = Toolbar_Command(key);
    if (!command.isEmpty())
        runCommand(command);
}

void frmMDI::tlbMDI_MouseMove(int x)
{
    std::vector<HintButton> buttons;
    for (QAction *action : tlbMDI->actions()) {
        QWidget *widget = tlbMDI->widgetForAction(action);
        // Every action keeps its place in the walk: a hidden one counts with width 0, and a
        // separator keeps its width but has no hint.
        buttons.push_back({widget && widget->isVisible() ? widget->width() : 0,
                           action->isSeparator() ? QString() : action->toolTip()});
    }
    // The walk starts at the first button, not at the toolbar's own edge.
    int offset = 0;
    if (!tlbMDI->actions().isEmpty()) {
        if (QWidget *first = tlbMDI->widgetForAction(tlbMDI->actions().first()))
            offset = first->x();
    }
    // With the first button at 6, a pointer at 40 is looked up at 34.
    m_panels[0]->setText(Toolbar_Hint(buttons, x - offset));
}

bool frmMDI::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == tlbMDI || widget->parentWidget() == tlbMDI)) {
            // The event's position is relative to the widget that received it. A pointer 10 into a
            // button that starts at 100 becomes 110 on the toolbar. The event is then passed on,
            // so buttons still react to the mouse.
            const QPoint inToolbar = widget->mapTo(tlbMDI, static_cast<QMouseEvent *>(event)->position().toPoint());
            tlbMDI_MouseMove(inToolbar.x());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMDI::closeEvent(QCloseEvent *event)
{
    // Every screen asks about its own edits before the program ends; one kept open keeps the
    // program open. A shutdown already under way has nothing left to save with.
    if (!Shutdown_Running() && !Close_ChildWindows(*m_area)) {
        event->ignore();
        return;
    }
    event->accept();
    // Cleared before Close_Program, so MainWindow() already returns null while the program is
    // ending, although this object still exists until Qt deletes it.
    currentMain() = nullptr;
    Close_Program(this);
}
