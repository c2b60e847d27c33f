#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableView>

// What a list grid's rows look like beside the same rows drawn by the style's own item
// painter: empty when every pixel is the same, else how many differ and where the first is.
// The grid keeps the style's painter afterwards.
inline QString differenceFromTheStyle(QTableView *grid)
{
    const QImage own = grid->viewport()->grab().toImage();
    grid->setItemDelegate(new QStyledItemDelegate(grid));
    const QImage style = grid->viewport()->grab().toImage();
    if (own.size() != style.size())
        return QStringLiteral("the grid drew %1x%2, the style %3x%4")
            .arg(own.width()).arg(own.height()).arg(style.width()).arg(style.height());
    int differ = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            if (own.pixel(x, y) != style.pixel(x, y) && differ++ == 0)
                first = QPoint(x, y);
        }
    }
    return differ == 0 ? QString()
                       : QStringLiteral("%1 pixels differ, the first at %2,%3").arg(differ).arg(first.x()).arg(first.y());
}
