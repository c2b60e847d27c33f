#pragma once

#include "program/properties/ScreenContext.h"

#include "tests/support/ScriptedDialogs.h"

#include <QString>
#include <QTest>
#include <QWidget>

class QWidget;
namespace data { class Connection; }

// The screens' context for tests: the test database, a login, no finders unless given.
namespace proptest {

properties::ScreenContext context(data::Connection &connection, qint32 provinceId = 0);

// Types into a field as a user does: focus, select all, type. The field left before
// runs its leave check.
void type(QWidget *field, const QString &text);

// Chooses the entry of a drop-down whose item data is id, as a click does.
void choose(QWidget *combo, qint32 id);

template <class T = QWidget>
T *child(QWidget &screen, const QString &name)
{
    return screen.findChild<T *>(name);
}

// A screen open on the company and active, with the boxes answered by script.
template <class Screen>
struct Shown
{
    explicit Shown(data::Connection &connection, qint32 provinceId = 0) : screen(context(connection, provinceId))
    {
        screen.show();
        active = QTest::qWaitForWindowActive(&screen);
    }
    ScriptedDialogs dialogs;
    Screen screen;
    bool active = false;
};

}
