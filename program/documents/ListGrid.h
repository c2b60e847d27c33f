#pragma once

#include "program/documents/TransactionLists.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <QVector>

#include <functional>
#include <utility>

class QAbstractScrollArea;
class QObject;
class QTableView;
class QWidget;

// The read-only grids of the list windows: one header row above the rows, laid out by a
// format string, each row a record. The grid is a view over the records the window read;
// a cell's text is made only when the view asks for it.
namespace documents {

class ListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The texts of a record's cells in grid order.
    using Cells = std::function<QStringList(int record)>;
    // The state of a record's picture column (ticked or empty box).
    using Picture = std::function<bool(int record, int column)>;

    ListModel(QVector<GridColumnFormat> columns, QVector<int> pictureColumns, QObject *parent);

    void setSource(Cells cells, Picture picture);
    // The records shown from now on; rows beyond them (at least `rows`) stay blank.
    void setRecords(int records, int rows = 0);
    // More records read after the first ones: rows are added, the current row kept.
    void appendRecords(int records);
    // A record's cells changed (a mark, a print).
    void recordChanged(int record);
    int records() const { return m_records; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const QStringList &cellsOf(int record) const;

    QVector<GridColumnFormat> m_columns;
    QVector<int> m_pictureColumns;
    Cells m_cells;
    Picture m_picture;
    int m_records = 0;
    int m_rows = 0;
    // The last record's texts: a view asks for every column and role of a row in turn.
    mutable int m_cachedRecord = -1;
    mutable QStringList m_cached;
};

// A grid over that model, each column as wide as its header text with its blanks in the
// grid's font.
QTableView *newListGrid(const QString &name, ListModel *model, const QVector<GridColumnFormat> &columns,
                        QWidget *parent);

// What the grid shows, read through its model: a cell's text, whether a picture cell holds
// the ticked box, the rows below the header.
QString gridText(const QTableView &grid, int row, int column);
bool gridPictureSet(const QTableView &grid, int row, int column);
int gridRowCount(const QTableView &grid);

// Makes a row current (and chosen) where the view stands: a list that leaves its last row
// current still shows the rows the user looks at, and is not drawn again to show the last.
void setCurrentRowInPlace(QTableView &grid, const QModelIndex &index);

// The rest of a list whose first rows are shown: read from the event loop once the first
// screenful has been drawn, or at once when an action needs every row.
class ListRest
{
public:
    // Reads the rest from the event loop once the grid drew the first rows; a later schedule
    // or a cancel replaces it. The grid's pending calls reach this, so this lives as long as
    // the grid.
    void schedule(QAbstractScrollArea *grid, std::function<void()> read);
    // A new load began: the rest of the old one is never read.
    void cancel();
    // Reads the rest now, when it is still to come.
    void finish();
    bool pending() const { return static_cast<bool>(m_read); }
    // Frees what a new list replaced once its first rows are drawn: before the rest is read,
    // which then reuses the memory, or after a short while. context owns the timer, whose call
    // reaches this, so this lives as long as context.
    void freeLater(QObject *context, std::function<void()> free);

private:
    void freeNow();

    std::function<void()> m_read;
    QVector<std::function<void()>> m_frees;
    quint64 m_generation = 0;
    QPointer<QObject> m_afterPaint;
};

// The rows read become the list, or follow its first rows. A replaced list is freed from the
// event loop after the new first rows are drawn: freeing tens of thousands of rows takes longer
// than reading a screenful, and the user waits for neither.
template <class Row>
void takeListRows(QObject *context, ListRest &rest, QVector<Row> *list, QVector<Row> &&rows, bool appended)
{
    if (appended) {
        *list += std::move(rows);
        return;
    }
    QVector<Row> old = std::exchange(*list, std::move(rows));
    if (old.size() > ListFirstRows)
        rest.freeLater(context, [old = std::move(old)]() mutable { old = QVector<Row>(); });
}

}
