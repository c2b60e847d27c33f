#include "program/documents/ListGrid.h"

#include "program/documents/DocumentScreens.h"

#include <QHeaderView>
#include <QIcon>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace documents {

ListModel::ListModel(QVector<GridColumnFormat> columns, QVector<int> pictureColumns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)), m_pictureColumns(std::move(pictureColumns))
{
}

void ListModel::setSource(Cells cells, Picture picture)
{
    beginResetModel();
    m_cells = std::move(cells);
    m_picture = std::move(picture);
    m_cachedRecord = -1;
    endResetModel();
}

void ListModel::setRecords(int records, int rows)
{
    beginResetModel();
    m_records = records;
    m_rows = qMax(records, rows);
    m_cachedRecord = -1;
    endResetModel();
}

void ListModel::appendRecords(int records)
{
    m_cachedRecord = -1;
    if (records <= m_rows) {
        // Blank rows below the records take the new ones.
        const int first = m_records;
        m_records = records;
        if (records > first)
            Q_EMIT dataChanged(index(first, 0), index(records - 1, columnCount() - 1));
        return;
    }
    const int oldRecords = m_records;
    if (m_rows > oldRecords)
        Q_EMIT dataChanged(index(oldRecords, 0), index(m_rows - 1, columnCount() - 1));
    beginInsertRows(QModelIndex(), m_rows, records - 1);
    m_records = records;
    m_rows = records;
    endInsertRows();
}

void ListModel::recordChanged(int record)
{
    if (record < 0 || record >= m_records)
        return;
    if (record == m_cachedRecord)
        m_cachedRecord = -1;
    Q_EMIT dataChanged(index(record, 0), index(record, columnCount() - 1));
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

const QStringList &ListModel::cellsOf(int record) const
{
    if (record != m_cachedRecord) {
        m_cached = m_cells ? m_cells(record) : QStringList();
        m_cachedRecord = record;
    }
    return m_cached;
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns.size())
        return {};
    const int column = index.column();
    const bool picture = m_pictureColumns.contains(column);
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(picture ? Qt::Alignment(Qt::AlignCenter) : m_columns[column].alignment | Qt::AlignVCenter);
    // Blank rows hold nothing, not even an empty box.
    const int record = index.row();
    if (record >= m_records)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return picture ? QString() : cellsOf(record).value(column);
    case Qt::DecorationRole:
        return picture && m_picture ? QVariant(gridPictureIcon(m_picture(record, column))) : QVariant();
    case Qt::UserRole:
        return picture && m_picture ? QVariant(m_picture(record, column)) : QVariant();
    default:
        return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns[section].header;
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(m_columns[section].alignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QTableView *newListGrid(const QString &name, ListModel *model, const QVector<GridColumnFormat> &columns,
                        QWidget *parent)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    const QFontMetrics metrics(grid->font());
    grid->setMinimumSize(metrics.averageCharWidth() * 90, metrics.height() * 14);
    const QFontMetrics captions(grid->horizontalHeader()->font());
    for (int c = 0; c < columns.size(); ++c) {
        // As wide as the header with its blanks in the grid's font, never narrower than the caption.
        grid->setColumnWidth(c, qMax(metrics.horizontalAdvance(columns[c].widthText),
                                     captions.horizontalAdvance(columns[c].header) + 2 * captions.averageCharWidth()));
    }
    return grid;
}

QString gridText(const QTableView &grid, int row, int column)
{
    return grid.model()->index(row, column).data().toString();
}

bool gridPictureSet(const QTableView &grid, int row, int column)
{
    return grid.model()->index(row, column).data(Qt::UserRole).toBool();
}

int gridRowCount(const QTableView &grid)
{
    return grid.model()->rowCount();
}

void ListRest::schedule(QObject *context, std::function<void()> read)
{
    cancel();
    m_read = std::move(read);
    // A short timer rather than a queued call: the first rows' paint, posted as the window
    // shows, runs before it.
    QTimer::singleShot(10, context, [this, generation = m_generation] {
        if (generation == m_generation)
            finish();
    });
}

void ListRest::cancel()
{
    m_read = nullptr;
    ++m_generation;
}

void ListRest::finish()
{
    std::function<void()> read = std::move(m_read);
    cancel();
    if (read)
        read();
}

}
