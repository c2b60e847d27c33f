#include "program/properties/frmProperty.h"
#include "program/properties/frmUnit.h"

#include "program/session/frmMDI.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace properties {

namespace {

template <class Screen>
Screen *showScreen()
{
    frmMDI *main = MainWindow();
    if (!main)
        return nullptr;
    QMdiArea *area = main->mdiArea();
    for (QMdiSubWindow *sub : area->subWindowList()) {
        if (auto *screen = qobject_cast<Screen *>(sub->widget())) {
            area->setActiveSubWindow(sub);
            return screen;
        }
    }
    auto *screen = new Screen(ScreenContext::fromProgram());
    // Opened at its size hint (or maximised as the user chose), the frame closing with it.
    QMdiSubWindow *sub = main->showChild(screen, FormKit::ChildSize::Growing, true);
    QObject::connect(area, &QMdiArea::subWindowActivated, screen,
                     [screen, sub, was = area->activeSubWindow() == sub](QMdiSubWindow *now) mutable {
        if (now == sub && !was)
            screen->Form_Activate();
        else if (now != sub && was)
            screen->Form_Deactivate();
        was = now == sub;
    });
    screen->Form_Activate();
    return screen;
}

struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}

frmProperty *Show_PropertyScreen() { return showScreen<frmProperty>(); }
frmUnit *Show_UnitScreen() { return showScreen<frmUnit>(); }

}

void frmMDI::mnuProperties_Click()
{
    properties::WaitCursor wait;
    properties::Show_PropertyScreen();
}

void frmMDI::mnuAddProperty_Click()
{
    if (auto *screen = properties::Show_PropertyScreen())
        screen->New_Property();
}

void frmMDI::mnuFindProperty_Click()
{
    if (auto *screen = properties::Show_PropertyScreen())
        screen->Search_Property();
}

void frmMDI::mnuUnits_Click()
{
    properties::WaitCursor wait;
    properties::Show_UnitScreen();
}

void frmMDI::mnuFindUnit_Click()
{
    if (auto *screen = properties::Show_UnitScreen())
        screen->qvbSearch_Click();
}
