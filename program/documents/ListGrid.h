#pragma once

#include "program/documents/TransactionLists.h"

#include <QStringList>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <utility>

class QObject;
class QTableWidget;
class QWidget;

// The read-only grids of the list windows: one header row above the rows, laid out by a
// format string, each row a record.
namespace documents {

QTableWidget *newListGrid(const QString &name, QWidget *parent);

// Sets the columns, their header texts and alignment, each as wide as its header text with
// its blanks; never removes rows. Cells are cleared.
void applyGridFormat(QTableWidget &grid, const QVector<GridColumnFormat> &columns);

// Writes one row's texts in the columns' alignment; the columns named in pictures get the
// ticked or empty box instead of text.
void writeGridRow(QTableWidget &grid, int row, const QStringList &cells, const QVector<GridColumnFormat> &columns,
                  std::initializer_list<std::pair<int, bool>> pictures);

// The picture state of a cell written by writeGridRow.
bool gridPictureSet(const QTableWidget &grid, int row, int column);

// The rest of a list whose first rows are shown: read from the event loop once the first
// screenful has been drawn, or at once when an action needs every row.
class ListRest
{
public:
    // Reads the rest soon after the event loop drew the first rows; a later schedule or a
    // cancel replaces it. context owns the timer and outlives this.
    void schedule(QObject *context, std::function<void()> read);
    // A new load began: the rest of the old one is never read.
    void cancel();
    // Reads the rest now, when it is still to come.
    void finish();
    bool pending() const { return static_cast<bool>(m_read); }

private:
    std::function<void()> m_read;
    quint64 m_generation = 0;
};

}
