/*
 * Opens the property and unit screens from the main window's menu; the add and find items then
 * start their action on the screen they get back.
 */
#include "program/properties/frmProperty.h"
#include "program/properties/frmUnit.h"

#include "program/session/RecordScreens.h"

#include <QAction>
#include <QApplication>
#include "platform/ui/WaitCursor.h"

namespace properties {

namespace {

template <class Screen>
Screen *showScreen()
{
    // Passed as a factory, so a screen is constructed only if showRecordScreen calls it.
    return showRecordScreen<Screen>([] { return new Screen(ScreenContext::fromProgram()); });
}

}

frmProperty *Show_PropertyScreen() { return showScreen<frmProperty>(); }
frmUnit *Show_UnitScreen() { return showScreen<frmUnit>(); }

}

void frmMDI::mnuProperties_Click()
{
    WaitCursor wait;
    properties::Show_PropertyScreen();
}

void frmMDI::mnuAddProperty_Click()
{
    // Without a screen there is nothing to start the action on.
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
    WaitCursor wait;
    properties::Show_UnitScreen();
}

void frmMDI::mnuFindUnit_Click()
{
    if (auto *screen = properties::Show_UnitScreen())
        screen->qvbSearch_Click();
}
