// The main window's commands that do work of their own.
#include "program/session/frmMDI.h"

#include "common/DialogService.h"
#include "common/Messengers.h"
#include "common/NumberEntry.h"
#include "platform/settings/UserSettings.h"
#include "program/session/HelpWindow.h"
#include "program/session/LibraryCalls.h"
#include "program/session/frmAbout.h"
#include "program/session/frmPassword.h"
#include "program/session/modDefaults.h"
#include "program/session/modGlobal.h"
#include "program/session/modShutdown.h"
#include "report/Report.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QUrl>
#include "platform/ui/WaitCursor.h"

namespace {

// Counts digits back from the end of the name and reads them as a number, so "mnuReportSub12"
// gives 12. A name that ends in no digit gives 0, because the empty text does not convert; such a
// name therefore counts as item 0 in the handlers below.
int itemNumber(const QString &name)
{
    int digits = 0;
    while (digits < name.size() && name.at(name.size() - 1 - digits).isDigit())
        ++digits;
    return name.right(digits).toInt();
}

}

void frmMDI::mnuFileImputed_Click()
{
    // With no defaults row there is no field to read, so the prompt opens blank instead of showing
    // the present rate.
    const QString current = g_rsDefaults.isEmpty() ? QString()
                                                   : g_rsDefaults.field(QStringLiteral("G_Imputed")).toText();
    const std::optional<QString> answer = Dialogs::input(
        QStringLiteral("You have chosen to change the Imputed Rate of Interest for the entire program.\r\n\n"
                       "Please ensure your new value is correct and replace the current Imputed Rate of "
                       "Interest with the new value."),
        QStringLiteral("Imputed Rate of Interest"), current, this);
    // Cancel and a blank answer both leave the rate as it is, without a message. A typed "0" is
    // not blank and goes on to be read as a rate.
    if (!answer || answer->trimmed().isEmpty())
        return;
    const std::optional<double> rate = NumberEntry::readImputedRate(*answer);
    // Text that does not read as a rate ends the command after the message; the prompt is not
    // shown again and nothing is saved.
    if (!rate) {
        Dialogs::message(QStringLiteral("The Imputed Rate of Interest must be a number from 0 to 100."),
                         Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Invalid Input"), 1, this);
        return;
    }
    Save_ImputedRate(*rate);
}

void frmMDI::mnufinderReset_Click()
{
    // Pairs of setting name and value, written as text over whatever is stored. Other settings in
    // the group are left alone.
    static const char *const finder[][2] = {
        {"ApplDesc", "0"}, {"ApplCond", "0"}, {"TentDesc", "0"}, {"TentCond", "0"}, {"TentStat", "0"},
        {"PropDesc", "0"}, {"PropCond", "0"}, {"OfUnDesc", "0"}, {"OfUnCond", "0"}, {"OfPrDesc", "-1"},
        {"OfPrCond", "0"}, {"PaymDesc", "-1"}, {"PaymCond", "0"}, {"PrepDesc", "-1"}, {"PrepCond", "0"},
        {"RentDesc", "-1"}, {"RentCond", "0"}, {"CharDesc", "-1"}, {"CharCond", "0"}, {"CrNoDesc", "-1"},
        {"CrNoCond", "0"}};
    UserSettings::setValue(QStringLiteral("AutoFind"), QStringLiteral("VUVorevu"), QStringLiteral("0"));
    UserSettings::setValue(QStringLiteral("AutoFind"), QStringLiteral("MSAutoSize"), QStringLiteral("0"));
    for (const auto &entry : finder)
        UserSettings::setValue(QStringLiteral("Finder"), QLatin1String(entry[0]), QLatin1String(entry[1]));
}

void frmMDI::mnuFileLogin_Click()
{
    // Type 1 opens the window as a modal dialog over the main window, type 0 as a child window in
    // the workspace.
    openPasswordWindow(1);
}

void frmMDI::mnuFilePassword_Click()
{
    openPasswordWindow(0);
}

void frmMDI::openPasswordWindow(int type)
{
    // There is one password window at a time. One that is already open is brought forward whatever
    // its type, and the type asked for now is then ignored.
    if (frmPassword *open = frmPassword::instance()) {
        // In the workspace the window's parent is its MDI frame, and the frame is what must be
        // activated. The dialog form has the main window as parent, so the cast gives null and the
        // window is activated itself.
        if (auto *frame = qobject_cast<QMdiSubWindow *>(open->parentWidget()))
            m_area->setActiveSubWindow(frame);
        else
            open->activateWindow();
        return;
    }
    auto *window = new frmPassword(type);
    window->Form_Load();
    if (type == 1) {
        // The sign-on of another user stands over the main window, not among its screens: no
        // screen goes behind it, so each is asked its close question once, when the user signs on.
        window->setParent(this, Qt::Dialog);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Set before show(), because Qt does not apply a change of modality to a window that is
        // already visible.
        window->setWindowModality(Qt::WindowModal);
        FormKit::fixContentSize(*window);
        // Puts the two centres on one point, which needs the final size from the line above. A
        // main window at (100, 100) of 1000 x 800 has its centre at (599, 499); a 400 x 300 dialog
        // has (199, 149), so it moves to (400, 350).
        window->move(geometry().center() - window->rect().center());
        window->show();
        window->activateWindow();
    } else {
        showChild(window, FormKit::ChildSize::Fixed);
    }
    window->focusFirstField();
}

void frmMDI::mnuFileMax_Click()
{
    QAction *max = action(QStringLiteral("mnuFileMax"));
    // Only the choice is stored here, as the text "True" or "False"; this handler does not resize
    // the window.
    UserSettings::setValue(QStringLiteral("ConnectInfo"), QStringLiteral("Max"),
                           max->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
}

void frmMDI::mnuFileExit_Click()
{
    // close() sends a close event, which can be refused, so the program may still be running after
    // this call.
    close();
}

void frmMDI::mnuUnitOptional_Click()
{
    WaitCursor wait;
    LibraryCalls::Show_OptionalFields(1);
}

void frmMDI::mnuPropertyOptional_Click()
{
    WaitCursor wait;
    LibraryCalls::Show_OptionalFields(0);
}

void frmMDI::mnuReportSub_Click()
{
    // The item number is the index and the entry is the report group to open: item 7 opens group
    // 12 and item 10 opens group 11. An entry of -1 opens nothing, so a new menu item needs its
    // entry at exactly its own number.
    static const int groups[] = {0, 1, 2, 3, -1, 4, -1, 12, -1, 5, 11, 10, -1, 7, -1, 8, -1, 9};
    const int item = itemNumber(m_running);
    // Created by the first command of this menu, printer and export included, and kept in the
    // global for the later ones.
    if (!g_objReport)
        g_objReport = std::make_unique<Report>();
    if (item == 19 || item == 20) {
        LibraryCalls::Show_Printer(item == 19);
        return;
    }
    if (item == 21) {
        LibraryCalls::Show_Export();
        return;
    }
    // The range is tested before the table is read: item 18 lies past the last index, 17, and
    // opens nothing.
    if (item >= 0 && item < int(std::size(groups)) && groups[item] >= 0)
        LibraryCalls::Open_Reports(groups[item]);
}

void frmMDI::mnuConfig_Click()
{
    WaitCursor wait;
    const QString name = m_running;
    if (name == QLatin1String("mnuConfigDefault")) {
        LibraryCalls::Show_Defaults();
        // Read again after the call, so the program goes on with the defaults as they are now
        // stored.
        Get_Defaults();
    } else if (name == QLatin1String("mnuConfigConnect")) {
        LibraryCalls::Show_ConnectInfo();
    } else if (name == QLatin1String("mnuConfigAuto")) {
        LibraryCalls::Show_AutoNum();
    } else if (name == QLatin1String("mnuConfigIncome")) {
        LibraryCalls::Show_IncomeFields();
    } else if (name == QLatin1String("mnuConfigODSP")) {
        LibraryCalls::Show_Scales(0);
    } else if (name == QLatin1String("mnuConfigOWSingle")) {
        LibraryCalls::Show_Scales(1);
    } else if (name == QLatin1String("mnuConfigOWOther")) {
        LibraryCalls::Show_Scales(2);
    } else if (name == QLatin1String("mnuConfigProRated")) {
        LibraryCalls::Show_ProratedRent();
    } else if (name == QLatin1String("mnuConfigSecurity")) {
        LibraryCalls::Show_Security();
    }
}

void frmMDI::mnuOptions_Click()
{
    static const QHash<QString, int> kinds = {
        {"mnuOptionsLanguage", 13}, {"mnuOptionsMarital", 18}, {"mnuOptionsRelationships", 3},
        {"mnuOptionsSalutations", 2}, {"mnuOptionsClientType", 8}, {"mnuOptionsComplexType", 10},
        {"mnuOptionsHeating", 17}, {"mnuOptionsNoticeType", 19}, {"mnuOptionsProgramType", 9},
        {"mnuOptionsRentalType", 11}, {"mnuOptionsUnitType", 4}, {"mnuOptionsWater", 16},
        {"mnuOptionsBank", 12}, {"mnuOptionsPayment", 14}, {"mnuOptionsCharge", 20},
        {"mnuOptionsArea", 7}, {"mnuOptionsMunicipality", 6}, {"mnuOptionsCity", 5},
        {"mnuOptionsProvince", 1}, {"mnuOptionsCountry", 0}, {"mnuOptionsMaintType", 21}};
    // A lookup by value() would give 0 for an unknown name, and 0 is a real kind here
    // (mnuOptionsCountry). Testing against the end keeps an unknown name from opening that editor.
    const auto kind = kinds.constFind(m_running);
    if (kind != kinds.constEnd())
        LibraryCalls::Open_OptionEditor(*kind);
}

namespace {

// The open child windows that take part in Cascade and Tile, in window order.
QList<QMdiSubWindow *> arrangedChildren(QMdiArea &area)
{
    QList<QMdiSubWindow *> children;
    // Creation order does not change as windows are clicked, so repeating a command lays them out
    // in the same sequence.
    for (QMdiSubWindow *child : area.subWindowList(QMdiArea::CreationOrder)) {
        if (child->isVisible() && !child->isMinimized())
            children << child;
    }
    return children;
}

// A window is never made smaller than it can be drawn whole.
QSize drawableSize(const QMdiSubWindow &child, QSize size)
{
    // The maximum is applied last and wins. A window fixed at 320 x 240 that is offered 200 x 600
    // is first widened to 320 x 600, then cut back to 320 x 240.
    return size.expandedTo(child.minimumSize()).expandedTo(child.minimumSizeHint()).boundedTo(child.maximumSize());
}

// Each window keeps its own size, one title bar below and to the right of the one before, so
// every title stays in sight.
void cascadeChildren(QMdiArea &area)
{
    const QList<QMdiSubWindow *> children = arrangedChildren(area);
    int offset = 0;
    for (QMdiSubWindow *child : children) {
        // Leaves the maximized state first, so that the size read on the next line is the window's
        // normal one.
        child->showNormal();
        child->setGeometry(QRect(QPoint(offset, offset), drawableSize(*child, child->size())));
        child->raise();
        const int title = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
        // With a title bar of 24 and a frame of 4, the windows start at 0, 28 and 56. Raising them
        // in the same order puts each one over the one before.
        offset += title + child->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, child);
    }
    if (!children.isEmpty())
        area.setActiveSubWindow(children.last());
}

// The windows share the workspace; one that needs more room than its share takes it, and the
// next begins after it: tiles never cover each other, and the workspace scrolls to the rest.
void tileChildren(QMdiArea &area, bool stacked)
{
    const QList<QMdiSubWindow *> children = arrangedChildren(area);
    const QSize room = area.viewport()->size();
    const int count = static_cast<int>(children.size());
    int at = 0;
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *child = children.at(i);
        child->showNormal();
        // Divides the room still free among the windows still to place. In 900 pixels three
        // windows start with a share of 300; if the first needs 500, the next is offered (900 -
        // 500) / 2 = 200. Rounding is made up by the last window. Once the room is used up the
        // share is zero or negative, and drawableSize() raises it to the minimum.
        const int share = ((stacked ? room.height() : room.width()) - at) / (count - i);
        const QSize size = drawableSize(*child, stacked ? QSize(room.width(), share) : QSize(share, room.height()));
        child->setGeometry(stacked ? QRect(QPoint(0, at), size) : QRect(QPoint(at, 0), size));
        at += stacked ? size.height() : size.width();
    }
}

}

void frmMDI::mnuWindowSub_Click()
{
    switch (itemNumber(m_running)) {
    case 0:
        cascadeChildren(*m_area);
        break;
    case 1:
    case 2:
        // Stacked in one column (horizontal tiles) or side by side in one row (vertical tiles).
        tileChildren(*m_area, itemNumber(m_running) == 1);
        break;
    case 4:
        g_blnQuietUnload = true;
        Close_ChildWindows(*m_area);
        break;
    default:
        break;
    }
}

void frmMDI::mnuHelpSub_Click()
{
    switch (itemNumber(m_running)) {
    case 0: {
        const QString page = QDir(Program_Folder()).filePath(QStringLiteral("Help/Tenmora Help.htm"));
        // Only a missing file is reported here; any other result ends the command without a
        // message.
        if (HelpPages::open(page, this) == HelpPages::Shown::Missing)
            Dialogs::message(QStringLiteral("The help pages cannot be shown: the file ") + QDir::toNativeSeparators(page)
                                 + QStringLiteral(" is missing.\r\nPlease install ") + Program_Title()
                                 + QStringLiteral(" again to restore it."),
                             Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Help Unavailable"), 1, this);
        break;
    }
    case 1: {
        const QUrl site(QStringLiteral("https://www.vantrel.com/"));
        // When no browser takes the address, the message spells it out so that the user can still
        // copy it down.
        if (!HelpPages::openInBrowser(site))
            Dialogs::message(QStringLiteral("No web browser is set up on this computer, so the Vantrel website cannot be "
                                            "opened here.\r\nIts address is ")
                                 + site.toString() + QLatin1Char('.'),
                             Dialogs::Buttons::Ok, Dialogs::Icon::Information, QStringLiteral("Visit Vantrel Website"), 1,
                             this);
        break;
    }
    case 2:
        openReadMe();
        break;
    case 4:
        frmAbout::showOver(this);
        break;
    default:
        break;
    }
}

void frmMDI::openReadMe()
{
    const QString page = QDir(Program_Folder()).filePath(QStringLiteral("Read Me - Tenmora.htm"));
    if (HelpPages::open(page, this) != HelpPages::Shown::Missing)
        return;
    Dialogs::message(QStringLiteral("An error has occured. The Read Me file cannot\r\nbe displayed through ")
                         + Program_Title() + QLatin1Char('.'),
                     Dialogs::Buttons::Ok, Dialogs::Icon::Exclamation, QStringLiteral("Cannot Display Read Me File"), 1,
                     this);
    // The flag is set before applyCommandState() so that the refresh already finds it. Nothing
    // here clears it again.
    m_readMeBroken = true;
    applyCommandState();
}
