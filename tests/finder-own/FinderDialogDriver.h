#pragma once

#include "finder/own-data/frmVUVorevu.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

// Plays the user at the finder dialog that a Find_ method shows modally.
namespace finderdriver {

inline frmVUVorevu *openFinder()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<frmVUVorevu *>(w); f && f->isVisible() && f->isActivated())
            return f;
    return nullptr;
}

// Acts on the finder once it has opened and laid out its first page; the action
// ends the dialog as a user would.
inline void whenOpen(std::function<void(frmVUVorevu *)> action)
{
    QTimer::singleShot(0, [action] {
        frmVUVorevu *finder = nullptr;
        for (int i = 0; i < 500 && !(finder = openFinder()); ++i)
            QTest::qWait(10);
        QVERIFY2(finder, "the finder did not open");
        action(finder);
    });
}

template <typename T>
T *child(frmVUVorevu *f, const char *name)
{
    return f->findChild<T *>(QLatin1String(name));
}

inline void choose(frmVUVorevu *f, int row)
{
    auto *grid = child<QTableWidget>(f, "flgFinder");
    grid->setFocus();
    grid->setCurrentCell(row, grid->columnCount() - 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, grid->columnCount() - 1)).center());
    child<QPushButton>(f, "qvbSelect")->click();
}

inline void cancel(frmVUVorevu *f) { child<QPushButton>(f, "qvbCancel")->click(); }

}

