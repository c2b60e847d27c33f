#pragma once

#include "program/session/frmMDI.h"
#include "program/session/modShutdown.h"

#include <QLabel>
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
        // Closing every window asks each screen its close question, nothing more; a screen that
        // has closed (its question answered) is asked nothing on the way out.
        if (Closing_ChildWindows())
            was = now == sub;
        else if (now == sub && !was)
            screen->Form_Activate();
        else if (now != sub && was && screen->isVisible())
            screen->Form_Deactivate();
        was = now == sub;
    });
    screen->Form_Activate();
    return screen;
}

// What record screens hand their context for the main window: panel 1 of the status bar, and
// allowing or greying one of the record commands.
inline void showMainStatus(const QString &text)
{
    if (frmMDI *main = MainWindow(); main && main->panel(1))
        main->panel(1)->setText(text);
}

// Shows the text at once, for a long read that gives the event loop no turn.
inline void paintMainStatus(const QString &text)
{
    showMainStatus(text);
    if (frmMDI *main = MainWindow(); main && main->panel(1) && main->panel(1)->isVisible())
        main->panel(1)->repaint();
}

inline void setMainRecordCommand(const QString &command, bool enabled)
{
    if (frmMDI *main = MainWindow())
        main->setRecordCommandEnabled(command, enabled);
}
