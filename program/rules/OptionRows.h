#pragma once

#include "common/OptionLists.h"

namespace data { class Connection; }

// The writes of the option list editor. Each reports its own failure (under the editor's
// location texts) and returns false; the table comes from the fixed list of kinds.
namespace OptionRows {

constexpr int CodeLength = 20;
constexpr int NameLength = 50;
constexpr int GLAccountLength = 45;

// Whether the row's texts fit their columns; longer texts are refused, never cut.
bool fits(const OptionRow &row);

// A row with neither code nor name: an added row left empty, which is never stored.
bool isBlank(const OptionRow &row);
// Whether another row of the same list (active or not) already has the row's code; codes
// compare without case and surrounding blanks, as the database does. False when the list
// cannot be read: the write then reports its own failure.
bool codeTaken(data::Connection &connection, qint32 kind, const OptionRow &row);

// Inserts the row and stores its new ID in row.id.
bool addNew(data::Connection &connection, qint32 kind, OptionRow &row);
// Updates Code, Name, Active (and GLAccount for charge types) of the row with row.id;
// exactly one row must change.
bool update(data::Connection &connection, qint32 kind, const OptionRow &row);
// Writes the Active flag alone, at once; a row not yet inserted (ID 0) needs nothing.
bool setActive(data::Connection &connection, qint32 kind, qint32 id, bool active);

}
