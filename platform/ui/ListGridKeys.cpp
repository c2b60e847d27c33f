/*
 * Drops typed characters before the item view gets them, so its keyboard search cannot move the
 * current cell, unless that cell would open an editor.
 */
#include "platform/ui/ListGridKeys.h"

#include "platform/ui/GridRules.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>

namespace grid {

namespace {

// A cell the grid's own editor opens on at a typed key takes the key as its entry's first.
bool opensEditor(const QAbstractItemView &grid)
{
    const QModelIndex current = grid.currentIndex();
    // Both are needed: an editable cell in a grid that edits only on double-click still has its
    // typed keys dropped.
    return (grid.editTriggers() & QAbstractItemView::AnyKeyPressed) && current.isValid()
        && (current.flags() & Qt::ItemIsEditable);
}

class TypedKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (typesText(key->text(), key->modifiers()) && !opensEditor(*static_cast<QAbstractItemView *>(watched))) {
                // Accepted as well as filtered, so the key does not pass on to the parent widget.
                event->accept();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}

void keepTypedKeysOut(QAbstractItemView &grid)
{
    // The grid owns the filter as its parent and deletes it.
    grid.installEventFilter(new TypedKeyFilter(&grid));
}

}
