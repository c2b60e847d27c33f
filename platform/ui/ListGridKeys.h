#pragma once

class QAbstractItemView;

namespace grid {

// A grid shown for reading (a ledger, a document list, a finder's rows) answers a typed key as
// the edit grid does at a cell without an editor: nothing changes and the current cell stays,
// with no search for a cell whose text starts with the key; a cell the grid itself lets the user
// edit takes the key into its editor. Called where the grid is made, so a
// screen's own key handling, installed later, still comes first.
void keepTypedKeysOut(QAbstractItemView &grid);

}
