#pragma once

#include "program/session/frmMDI.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// Shows the one screen of its class in the main window, creating it when it is not open:
// opened at its size hint (or maximised as the user chose), the frame closing with it, and
// told when it becomes or stops being the active child window.
template <class Screen, class Create>
Screen *showRecordScreen(Create create)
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
    Screen *screen = create();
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
