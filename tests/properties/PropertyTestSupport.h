#pragma once

#include "program/properties/ScreenContext.h"

#include <QString>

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

}
